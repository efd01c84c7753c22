// Printing a browse list: the entries, the conditions and their heading,
// the font by width, a run into the capture device, and the parameter and
// condition windows worked as a user would.
#include "report/browserprint.h"

#include <gtest/gtest.h>

#include "platform/gui/driver.h"
#include "platform/runtime/settings.h"
#include "report/preview.h"
#include "report_support.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"

namespace {

using namespace quim;
using namespace quim::test;
using report::TBBROWSERPRINT;
using rt::Array;
using rt::Symbol;
using rt::Usual;

// ------------------------------------------------------------ rules

TEST(BrowserPrintRules, ColumnsPastTheWidestLineStartUnselected) {
  long width = 0;
  const Array e = report::printable_entries(
      {{"A", "C", 30, 0}, {"B", "C", 40, 0}, {"C", "C", 100, 0}, {"D", "N", 100, 2}, {"Long caption here", "C", 3, 0}},
      &width);
  ASSERT_EQ(e.size(), 5u);
  const bool printed[] = {true, true, true, false, false};  // running 37, 78, 179, 280, 298
  for (std::size_t i = 1; i <= 5; ++i) EXPECT_EQ(e[i].as_array()[2].as_logic(), printed[i - 1]) << i;
  EXPECT_EQ(e[5].as_array()[4].as_long(), 17);  // the caption is wider than the data
  EXPECT_EQ(e[4].as_array()[5].as_long(), 2);
  EXPECT_TRUE(e[4].as_array()[6].is_nil());
  EXPECT_FALSE(e[4].as_array()[8].as_logic());
  EXPECT_EQ(width, 298);
}

TEST(BrowserPrintRules, FontByDataWidth) {
  const struct {
    long w;
    bool elite, compress;
    const char* font;
  } cases[] = {{79, false, false, "FONTNORMAL"}, {80, true, false, "FONTSMALL"},     {94, true, false, "FONTSMALL"},
               {95, false, true, "FONTSMALL"},   {134, false, true, "FONTSMALL"},    {135, true, true, "FONTVERYSMALL"},
               {161, true, true, "FONTVERYSMALL"}, {162, false, true, "FONTSMALL"},  {224, false, true, "FONTSMALL"},
               {225, true, true, "FONTVERYSMALL"}};
  for (const auto& c : cases) {
    const report::FontForWidth f = report::font_for_width(c.w);
    EXPECT_EQ(f.elite, c.elite) << c.w;
    EXPECT_EQ(f.compress, c.compress) << c.w;
    EXPECT_STREQ(f.font, c.font) << c.w;
  }
}

Array entry(const char* caption, const char* type, Usual lower = {}, Usual upper = {}, bool total = false) {
  return Array{Usual(caption), Usual(true), Usual(type), Usual(10L), Usual(0L), lower, upper, Usual(total)};
}

TEST(BrowserPrintRules, ConditionsAndTheirHeading) {
  Array entries{Usual(entry("Code", "C")), Usual(entry("Qty  ", "N", Usual(100L), Usual(500L))),
                Usual(entry("Rate", "N", Usual(100L), Usual(100L))), Usual(entry("Done", "L", Usual(true))),
                Usual(entry("Upto", "N", {}, Usual(7L), true))};
  const report::ConditionSet s = report::add_conditions(entries, 200);
  ASSERT_EQ(s.count, 4);
  ASSERT_EQ(s.lines.size(), 1u);
  EXPECT_EQ(s.lines[0], "For Qty >= 100 and  <= 500, Rate = 100, Done = .T., Upto <= 7");
  EXPECT_TRUE(s.total);
  const Array& last = s.conditions[4].as_array();
  EXPECT_EQ(last[1].as_long(), 5);
  EXPECT_TRUE(last[2].is_nil());
  EXPECT_EQ(last[3].as_long(), 7);
  EXPECT_EQ(s.conditions[1].as_array()[3].as_long(), 500);

  // A narrow report wraps before the text that would pass its width.
  const report::ConditionSet narrow = report::add_conditions(entries, 30);
  EXPECT_EQ(narrow.lines,
            (std::vector<std::string>{"For Qty >= 100 and  <= 500", "Rate = 100, Done = .T.", "Upto <= 7"}));

  // No conditions: no heading line and no totals.
  const report::ConditionSet none = report::add_conditions(Array{Usual(entry("Code", "C"))}, 80);
  EXPECT_EQ(none.count, 0);
  EXPECT_TRUE(none.lines.empty());
  EXPECT_FALSE(none.total);
}

TEST(BrowserPrintRules, ARowMustMeetEveryCondition) {
  const Array conditions{Usual(Array{Usual(1L), Usual(100L), Usual(500L)}), Usual(Array{Usual(2L), Usual(true), Usual()}),
                         Usual(Array{Usual(3L), Usual("B"), Usual()})};
  const struct {
    long qty;
    bool done;
    const char* name;
    bool meets;
  } rows[] = {{100, true, "BOLT", true},  {500, true, "C", true},   {99, true, "BOLT", false},
              {501, true, "BOLT", false}, {300, false, "BOLT", false}, {300, true, "A", false}};
  rt::SettingGuard<bool> inexact{&rt::RunSettings::exact, false};
  for (const auto& r : rows) {
    auto value = [&](std::size_t c) {
      return c == 1 ? Usual(r.qty) : c == 2 ? Usual(r.done) : Usual(std::string(r.name));
    };
    EXPECT_EQ(report::row_meets_conditions(conditions, value), r.meets) << r.qty << " " << r.done << " " << r.name;
  }
  // Values of another kind than the bound never meet it.
  EXPECT_FALSE(report::row_meets_conditions(conditions, [](std::size_t) { return Usual("text"); }));
}

// ------------------------------------------------------------ runs

class BrowserPrintRun : public ReportTest {
 protected:
  BrowserPrintRun() {
    owner->set_caption("Item List");
    owner->set_geometry({0, 0}, {600, 400});
    server->USE(Array{row("A1", "BOLT", 50, true), row("A2", "NUT", 120, false), row("A3", "SCREW", 300, true),
                      row("A4", "WASHER", 800, true), row("A5", "RIVET", 450, true)});
    grid->INIT(*owner, {0, 0}, {400, 200});
    grid->USEWITHFS(server, {}, {}, {},
                    Array{Usual(Array{"Code", Symbol("CODE"), 6L}), Usual(Array{"Name", Symbol("NAME"), 10L}),
                          Usual(Array{"Qty", Symbol("QTY"), 6L}), Usual(Array{"Done", Symbol("DONE"), 4L})});
  }
  ~BrowserPrintRun() override {
    grid->USEWITHFS(nullptr);
    owner->DESTROY();
  }
  static Usual row(const char* code, const char* name, long qty, bool done) {
    return Usual(Array{Usual(code), Usual(name), Usual(qty), Usual(done)});
  }
  // A report over the grid without its parameter window, entries built.
  rt::Ref<TBBROWSERPRINT> report() {
    auto r = rt::make_ref<TBBROWSERPRINT>();
    r->INIT(nullptr, false, true, false);
    r->COMPANY = "KAVYADHARA PHARMA";
    r->PRINTOPT = report::kScreen;
    r->use_device(capture);
    r->OTBBROWSER = grid;
    r->NCOLS = static_cast<std::uint32_t>(grid->COLUMNOPENCOUNT());
    r->PAGEWIDTH = 6;
    r->INITPRINTABLECOLS();
    r->REPONAME = "Item List";
    return r;
  }
  static Array entry_of(TBBROWSERPRINT& r, std::size_t i) { return r.PRINTABLECOLS[i].as_array(); }
  std::vector<std::string> lines() const { return plain_lines(*capture); }

  rt::Ref<gui::Window> owner = rt::make_ref<gui::Window>();
  rt::Ref<ui::BARRAYSERVER> server = rt::make_ref<ui::BARRAYSERVER>(
      Array{Usual(Array{"CODE", "C", 6, 0}), Usual(Array{"NAME", "C", 10, 0}), Usual(Array{"QTY", "N", 6, 0}),
            Usual(Array{"DONE", "L", 1, 0})});
  rt::Ref<ui::TBBROWSER> grid = rt::make_ref<ui::TBBROWSER>("BROWSER");
};

TEST_F(BrowserPrintRun, PrintsTheRowsThatMeetTheConditionsNumberedWithoutGaps) {
  auto r = report();
  entry_of(*r, 3)[report::kEntryLower] = Usual(100L);
  entry_of(*r, 3)[report::kEntryUpper] = Usual(500L);
  entry_of(*r, 3)[report::kEntryTotal] = Usual(true);
  entry_of(*r, 4)[report::kEntryLower] = Usual(true);
  r->LPRINTSNO = true;
  r->LGOTOP = true;
  server->GOTO(4);
  ASSERT_TRUE(r->DIRECTRUN()) << r->last_run().error;
  const auto out = lines();
  const int heading = line_of(out, "For Qty >= 100 and  <= 500, Done = .T.");
  ASSERT_GE(heading, 0) << joined_lines(out);
  // SCREW (300) and RIVET (450): NUT is not done, WASHER too many.
  const int screw = line_of(out, "SCREW");
  const int rivet = line_of(out, "RIVET");
  ASSERT_GT(screw, heading) << joined_lines(out);
  ASSERT_GT(rivet, screw);
  EXPECT_EQ(line_of(out, "NUT"), -1);
  EXPECT_EQ(line_of(out, "WASHER"), -1);
  EXPECT_EQ(line_of(out, "BOLT"), -1);
  EXPECT_EQ(util::trim(out[static_cast<std::size_t>(screw)]).substr(0, 1), "1") << out[screw];
  EXPECT_EQ(util::trim(out[static_cast<std::size_t>(rivet)]).substr(0, 1), "2") << out[rivet];
  const int total = line_of(out, "Total", rivet);
  ASSERT_GT(total, rivet) << joined_lines(out);
  EXPECT_NE(out[static_cast<std::size_t>(total)].find("750"), std::string::npos) << out[total];
  // The grid is back on the record it stood on.
  EXPECT_EQ(server->RECNO(), 4);
}

TEST_F(BrowserPrintRun, FromTheCurrentRecordToTheEndWithTheFooterOnlyFromTheTop) {
  grid->FOOTERHEIGHT = 20;
  grid->GETOPENCOLUMN(2)->FOOTER = Usual("5 items");
  auto r = report();
  server->GOTO(3);
  ASSERT_TRUE(r->DIRECTRUN()) << r->last_run().error;
  auto out = lines();
  EXPECT_EQ(line_of(out, "NUT"), -1) << joined_lines(out);
  EXPECT_GE(line_of(out, "SCREW"), 0);
  EXPECT_GE(line_of(out, "RIVET"), 0);
  EXPECT_EQ(line_of(out, "5 items"), -1);  // not from the first record
  EXPECT_EQ(line_of(out, "For "), -1);      // no conditions, no heading line
  EXPECT_EQ(server->RECNO(), 3);

  capture = std::make_shared<report::CaptureDevice>();
  r->use_device(capture);
  r->LGOTOP = true;
  ASSERT_TRUE(r->DIRECTRUN());
  out = lines();
  EXPECT_GE(line_of(out, "BOLT"), 0);
  EXPECT_GT(line_of(out, "5 items"), line_of(out, "RIVET")) << joined_lines(out);
}

TEST_F(BrowserPrintRun, NoRowMeetingTheConditionsPrintsNoHeadingButTheClosingRule) {
  auto r = report();
  entry_of(*r, 3)[report::kEntryLower] = Usual(5000L);
  r->LGOTOP = true;
  ASSERT_TRUE(r->DIRECTRUN());
  const auto out = lines();
  EXPECT_EQ(line_of(out, "Item List"), -1) << joined_lines(out);
  EXPECT_EQ(line_of(out, "Code"), -1);
  EXPECT_GE(line_of(out, "---"), 0) << joined_lines(out);
}

TEST_F(BrowserPrintRun, ColumnSelectionKeepsTheEntriesSettingsAndRefusesAnEmptyChoice) {
  auto r = report();
  entry_of(*r, 3)[report::kEntryLower] = Usual(100L);
  util::BoxRecorder boxes;
  // Every column taken away and confirmed: refused, the entries as they were.
  host.answer_modal([](gui::Window& w) {
    gui::Driver(w).click("PBDESELECTALL").click("PBOK");
    return Usual();
  });
  EXPECT_TRUE(r->SELECTCOLUMNS(nullptr));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Select Atleast One Column");
  for (std::size_t i = 1; i <= 4; ++i) EXPECT_TRUE(entry_of(*r, i)[report::kEntryPrint].as_logic()) << i;
  // The code alone: the others off, the quantity's bound still there.
  host.answer_modal([](gui::Window& w) {
    gui::Driver d(w);
    d.click("PBDESELECTALL");
    d.focus("SELECTIONLIST").click("PBSELECT");
    d.click("PBOK");
    return Usual();
  });
  EXPECT_TRUE(r->SELECTCOLUMNS(nullptr));
  EXPECT_EQ(boxes.boxes().size(), 1u);
  const bool printed[] = {true, false, false, false};
  for (std::size_t i = 1; i <= 4; ++i) EXPECT_EQ(entry_of(*r, i)[report::kEntryPrint].as_logic(), printed[i - 1]) << i;
  EXPECT_EQ(entry_of(*r, 3)[report::kEntryLower].as_long(), 100);
  r->LGOTOP = true;
  ASSERT_TRUE(r->DIRECTRUN());
  const auto out = lines();
  const int screw = line_of(out, "A3");
  ASSERT_GE(screw, 0) << joined_lines(out);
  EXPECT_EQ(out[static_cast<std::size_t>(screw)].find("SCREW"), std::string::npos) << out[screw];
  EXPECT_EQ(line_of(out, "A1"), -1);  // the condition holds on the unprinted column
}

TEST_F(BrowserPrintRun, TheListsPrintOpensTheParameterWindowAndTheConditionWindow) {
  report::register_browser_print();
  std::string previewed;
  // The parameter window: the two checks, then the conditions.
  host.answer_modal([&](gui::Window& w) {
    gui::Driver d(w);
    d.set_value("LPRINTSNO", Usual(true));
    d.set_value("LGOTOP", Usual(true));
    host.answer_modal([&](gui::Window& c) {
      EXPECT_EQ(c.caption(), "Set Condition for the columns to Print");
      // Just right of the parameter window.
      EXPECT_EQ(c.origin().x, w.origin().x + w.size().width);
      gui::Driver cd(c);
      cd.select("COLUMNLIST", 2);  // Qty
      EXPECT_EQ(cd.value("MTYPE").str(), "N");
      EXPECT_TRUE(c.control(Symbol("PRINTTOTAL"))->enabled());
      EXPECT_FALSE(c.control(Symbol("VAL1"))->enabled());
      cd.set_value("APPLY1", Usual(true));
      EXPECT_TRUE(c.control(Symbol("VAL1"))->enabled());
      cd.type("VAL1", "300");
      cd.click("PBSAVE");
      cd.select("COLUMNLIST", 3);  // Done: an equality value only
      EXPECT_FALSE(c.control(Symbol("APPLY2"))->enabled());
      EXPECT_FALSE(c.control(Symbol("PRINTTOTAL"))->enabled());
      cd.click("PBEXIT");
      return Usual();
    });
    d.click("SETCONDITIONS");
    // The entry the window saved is the report's own.
    host.answer_modal([&](gui::Window& preview) {
      auto* p = dynamic_cast<report::PREVIEWWINDOW*>(&preview);
      EXPECT_NE(p, nullptr) << preview.class_name().name();
      if (p) previewed = p->text();
      if (!preview.destroyed()) preview.end_dialog();
      return Usual();
    });
    d.click("PUSHREPOKBUTTON");
    return Usual();
  });
  grid->TBBROWSERPRINT(Usual(rt::Ref<rt::Object>(owner)), Usual("Item List"));
  EXPECT_EQ(host.pending(), 0u);
  EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
  // The rows of 300 and more, numbered, under the condition's heading.
  EXPECT_NE(previewed.find("For Qty >= 300"), std::string::npos) << previewed;
  EXPECT_NE(previewed.find("S.No."), std::string::npos) << previewed;
  EXPECT_NE(previewed.find("SCREW"), std::string::npos) << previewed;
  EXPECT_NE(previewed.find("WASHER"), std::string::npos) << previewed;
  EXPECT_EQ(previewed.find("BOLT"), std::string::npos) << previewed;
  EXPECT_EQ(previewed.find("NUT "), std::string::npos) << previewed;
}

}  // namespace
