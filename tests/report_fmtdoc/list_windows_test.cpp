// The format list and its windows on a scripted screen over a company's
// print-format table: adding, withdrawing and recalling a format, copying
// one, its default lines, the format field's master for a report, the block
// editor storing (or refusing) a format, the line editor, and the export to
// a table or a text file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "report/fmtdoc/formatdesc.h"
#include "report/fmtdoc/formateditor.h"
#include "report/fmtdoc/formatexport.h"
#include "report/fmtdoc/formatlist.h"
#include "report/fmtdoc/lineeditor.h"
#include "report/formats/format.h"
#include "ui/windows/navigation.h"
#include "util/strings.h"

#include "support/company.h"
#include "support/format_checks.h"
#include "support/temp_dir.h"

namespace quim {
namespace {

using namespace quim::report::fmtdoc;
using report::formats::FORMAT;
using rt::Array;
using rt::Symbol;
using rt::Usual;

std::string trimmed(const Usual& v) {
  std::string s = v.is_string() ? v.str() : std::string();
  s.erase(s.find_last_not_of(' ') + 1);
  s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
  return s;
}

long number(const Usual& v) { return v.is_number() ? static_cast<long>(v.as_long()) : 0; }

struct Master {
  long id;
  std::string type, description, file;
  long print_type;
  bool active;
};

struct Detail {
  std::string block;
  long line, part;
  std::string text;
};

class FormatListWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    test::register_format_vocabulary();
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    co_.make({"FORMAT"});
    owner_ = rt::make_ref<gui::Window>();
    gui::Window::construct(*owner_, {});
    owner_->set_geometry({0, 0}, {1200, 800});
  }
  void TearDown() override {
    if (list_ && !list_->destroyed()) list_->DESTROY();
    owner_->DESTROY();
    data::server_services().lock_pause = nullptr;
  }

  FORMATDESCBROWSER& open_list() {
    list_ = rt::ref_cast<FORMATDESCBROWSER>(ui::TBTABLE::create(Symbol("FORMATDESCBROWSER"), owner_));
    EXPECT_TRUE(list_);
    list_->SHOW();
    return *list_;
  }
  template <class F>
  F& window(FORMATDESCBROWSER& l) {
    auto* f = dynamic_cast<F*>(l.TBWINDOW.get());
    EXPECT_NE(f, nullptr);
    return *f;
  }
  void go_to(FORMATDESCBROWSER& l, long id) {
    util::TableServer* s = l.server();
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
      if (number(s->FIELDGET(Usual("FMTID"))) == id) break;
    if (l.ODCBROWSER) l.ODCBROWSER->FOLLOWSERVER();
  }

  long new_format(const char* type, const char* description, long print_type = 0, const char* file = "") {
    data::OpenedTable<FORMAT> t;
    return t->APPENDRECORD(type, description, file, print_type);
  }
  void store(const char* type, long id, const Array& blocks) { ASSERT_TRUE(report::formats::UPDATEFORMAT(type, id, blocks)); }

  std::vector<Master> masters() {
    data::OpenedTable<FORMAT> t({.order = Usual("FMT_MST")});
    std::vector<Master> out;
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1))
      out.push_back({number(t->FIELDGET(Usual("FMTID"))), trimmed(t->FIELDGET(Usual("FMTSR"))),
                     t->FIELDGET(Usual("FMTBLOCK")).str(), trimmed(t->FIELDGET(Usual("FMTLINE"))),
                     number(t->FIELDGET(Usual("FMTLINEINO"))), t->FIELDGET(Usual("FMTACTIVE")).as_logic()});
    return out;
  }
  std::vector<Detail> details(long id) {
    data::OpenedTable<FORMAT> t({.order = Usual("FMT_CD")});
    std::vector<Detail> out;
    const std::string key = std::string(id < 10 ? "00" : id < 100 ? "0" : "") + std::to_string(id);
    for (t->SEEK(Usual(key), Usual(true)); !t->EOF_() && number(t->FIELDGET(Usual("FMTID"))) == id; t->SKIP(1))
      out.push_back({trimmed(t->FIELDGET(Usual("FMTBLOCK"))), number(t->FIELDGET(Usual("FMTLINENO"))),
                     number(t->FIELDGET(Usual("FMTLINEINO"))), trimmed(t->FIELDGET(Usual("FMTLINE")))});
    return out;
  }
  bool box_said(std::string_view text) const {
    for (const util::Box& b : co_.boxes())
      if (b.text.find(text) != std::string::npos) return true;
    return false;
  }

  static Array lines(std::initializer_list<std::pair<long, std::string>> l) {
    Array a;
    for (const auto& [n, t] : l) a.add(Usual(Array{Usual(static_cast<std::int64_t>(n)), Usual(t)}));
    return a;
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  test::Company co_;
  rt::Ref<gui::Window> owner_;
  rt::Ref<FORMATDESCBROWSER> list_;
};

TEST_F(FormatListWindows, AFormatIsAddedWithTheNextNumberAndItsSeriesStaysFixed) {
  FORMATDESCBROWSER& l = open_list();
  EXPECT_EQ(l.caption(), "Format Desc List");
  l.TBADD();
  FORMATDESC& f = window<FORMATDESC>(l);
  EXPECT_TRUE(f.ODCMFMTSR->enabled());
  // Nothing is stored without a series and a description.
  ui::set_control_value(f, "MFMTDESC", Usual("PACKING SLIP"));
  host_.answer_box(gui::id::OK, "Blank Format Series");
  EXPECT_FALSE(f.TBOK());
  ui::set_control_value(f, "MFMTSR", Usual("PK"));
  ui::set_control_value(f, "MFMTTYPE", Usual(static_cast<std::int64_t>(1)));
  EXPECT_TRUE(f.TBOK());
  EXPECT_TRUE(box_said("Completed"));
  std::vector<Master> m = masters();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].id, 1);
  EXPECT_EQ(m[0].type, "PK");
  EXPECT_EQ(trimmed(Usual(m[0].description)), "PACKING SLIP");
  EXPECT_EQ(m[0].print_type, 1);
  EXPECT_TRUE(m[0].active);

  // Modify shows the series and keeps it.
  go_to(l, 1);
  l.TBMODIFY();
  EXPECT_FALSE(f.ODCMFMTSR->enabled());
  ui::set_control_value(f, "MFMTSR", Usual("SI"));
  ui::set_control_value(f, "MFMTDESC", Usual("PACKING"));
  EXPECT_TRUE(f.TBOK());
  m = masters();
  EXPECT_EQ(m[0].type, "PK");
  EXPECT_EQ(trimmed(Usual(m[0].description)), "PACKING");
}

TEST_F(FormatListWindows, NoFormatIsAddedPastTheLastNumber) {
  co_.rows<FORMAT>({{{"FMTID", Usual(999.0)}, {"FMTSR", Usual("PK")}, {"FMTBLOCK", Usual("LAST")},
                     {"FMTLINENO", Usual(-1.0)}, {"FMTACTIVE", Usual(true)}}});
  FORMATDESCBROWSER& l = open_list();
  l.TBADD();
  FORMATDESC& f = window<FORMATDESC>(l);
  ui::set_control_value(f, "MFMTSR", Usual("PK"));
  ui::set_control_value(f, "MFMTDESC", Usual("ONE MORE"));
  host_.answer_box(gui::id::OK, "No format number is left");
  EXPECT_FALSE(f.TBOK());
  EXPECT_EQ(masters().size(), 1u);
}

TEST_F(FormatListWindows, AVatSummaryGetsNoDefaultLinesHere) {
  FORMATDESCBROWSER& l = open_list();
  l.TBADD();
  FORMATDESC& f = window<FORMATDESC>(l);
  ui::set_control_value(f, "MFMTSR", Usual("VS"));
  ui::set_control_value(f, "MFMTDESC", Usual("VAT SUMMARY"));
  EXPECT_TRUE(f.TBOK());
  EXPECT_TRUE(box_said("Unable to Create Default Format"));
  EXPECT_TRUE(box_said("Completed"));
  EXPECT_TRUE(details(1).empty());
}

TEST_F(FormatListWindows, RemoveWithdrawsAndTheSecondRemoveOffersToRecall) {
  const long id = new_format("PK", "PACKING");
  FORMATDESCBROWSER& l = open_list();
  go_to(l, id);
  l.TBREMOVE();
  window<FORMATDESC>(l).TBDEL();
  ASSERT_EQ(masters().size(), 1u) << "never erased";
  EXPECT_FALSE(masters()[0].active);
  {
    util::BoxRecorder yes({true});
    go_to(l, id);
    l.TBREMOVE();
    window<FORMATDESC>(l).TBDEL();
    ASSERT_EQ(yes.boxes().size(), 1u);
    EXPECT_EQ(yes.boxes()[0].caption, "Delete Format");
  }
  EXPECT_TRUE(masters()[0].active);
}

TEST_F(FormatListWindows, ACopyGetsANewNumberAndLinesNumberedOneUp) {
  const std::string long_line = "{||ROUT('" + std::string(590, 'x') + "')}";
  const long id = new_format("PK", std::string(40, 'D').c_str(), 1, "PKFMT");
  store("PK", id,
        Array{Usual(Array{Usual("ItemLine"), Usual(lines({{5, "{||ROUT(1)}"}, {10, long_line}, {20, "* end"}}))})});
  FORMATDESCBROWSER& l = open_list();
  go_to(l, id);
  EXPECT_TRUE(l.COPYFORMAT());
  const std::vector<Master> m = masters();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1].id, 2);
  EXPECT_EQ(m[1].type, "PK");
  EXPECT_EQ(m[1].description, "Copy of " + std::string(32, 'D'));
  EXPECT_EQ(m[1].file, "");
  EXPECT_EQ(m[1].print_type, 1);
  const std::vector<Detail> d = details(2);
  ASSERT_EQ(d.size(), 5u);  // the long line in three parts
  EXPECT_EQ(d[0].line, 1);
  EXPECT_EQ(d[1].line, 2);
  EXPECT_EQ(d[1].part, 1);
  EXPECT_EQ(d[3].part, 3);
  EXPECT_EQ(d[4].line, 3);
  EXPECT_EQ(d[1].text + d[2].text + d[3].text, long_line);
  EXPECT_EQ(l.current_id(), id) << "the list stays on the copied row";
}

TEST_F(FormatListWindows, DefaultAsksBeforeReplacingLines) {
  const long id = new_format("PK", "PACKING");
  store("PK", id, Array{Usual(Array{Usual("ItemLine"), Usual(lines({{1, "{||ROUT(1)}"}}))})});
  FORMATDESCBROWSER& l = open_list();
  go_to(l, id);
  {
    util::BoxRecorder no({false});
    EXPECT_FALSE(l.DEFAULTFMT());
    ASSERT_EQ(no.boxes().size(), 1u);
    EXPECT_EQ(no.boxes()[0].caption, "Default Format");
  }
  ASSERT_EQ(details(id).size(), 1u);
  EXPECT_EQ(details(id)[0].text, "{||ROUT(1)}");
  // A format without lines is not asked about.
  const long empty = new_format("RC", "RECEIPT");
  l.ODCBROWSER->refresh();
  go_to(l, empty);
  util::BoxRecorder none;
  EXPECT_TRUE(l.DEFAULTFMT());
  EXPECT_TRUE(none.boxes().empty());
}

TEST_F(FormatListWindows, TheFormatFieldAddsAMasterOnlyForANewFileKey) {
  new_format("RL", "REMINDER", 0, "remlet");
  auto field = rt::make_ref<EFORMATDESCSLE>("MFMTDESC");
  ui::TBTABLESLE::construct(*field, *owner_);
  data::OpenedTable<FORMAT> t({.order = Usual("FMT_MST")});
  field->TBSERVER = rt::Ref<rt::Object>(t.get());
  ui::set_control_value(*owner_, "MFMTDESC", Usual("AS IT WAS"));
  field->VALUE(Usual("AS IT WAS"));
  long id = -1;
  EXPECT_TRUE(field->APPENDRECORD("RL", "OTHER NAME", " REMLET ", 1, &id));
  EXPECT_EQ(id, 0);
  EXPECT_EQ(masters().size(), 1u);
  EXPECT_EQ(trimmed(field->VALUE()), "AS IT WAS");
  EXPECT_TRUE(field->APPENDRECORD("VS", "VAT SUMMARY", "REMLET", 0, &id));
  EXPECT_EQ(id, 2);
  EXPECT_EQ(masters().size(), 2u);
  EXPECT_EQ(rt::text_or_empty(field->VALUE()), "VAT SUMMARY" + std::string(29, ' '));
}

TEST_F(FormatListWindows, TheFormatFieldFindsADescriptionInTheFormatList) {
  new_format("PK", "PACKING");
  new_format("SI", "BILL");
  auto field = rt::make_ref<EFORMATDESCSLE>("MFMTDESC");
  ui::TBTABLESLE::construct(*field, *owner_);
  ASSERT_TRUE(field->CREATETABLE());
  auto* list = dynamic_cast<FORMATDESCBROWSER*>(field->TBTABLE.get());
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->is_lookup());
  auto* formats = dynamic_cast<FORMAT*>(field->TBSERVER.get());
  ASSERT_NE(formats, nullptr);
  field->VALUE(Usual("BILL"));
  EXPECT_TRUE(field->TBSEEK());
  EXPECT_EQ(number(formats->FIELDGET(Usual("FMTID"))), 2);
  field->DESTROY();
}

// ---- the block editor ------------------------------------------------------------------

class FormatEditorWindows : public FormatListWindows {
 protected:
  // The editor of a format, opened from the list on screen (a second Edit
  // comes from the same list, as the user's does).
  FORMATEDITOR& edit(long id) {
    FORMATDESCBROWSER& l = list_ && !list_->destroyed() ? *list_ : open_list();
    go_to(l, id);
    l.EDITFORMAT();
    return window<FORMATEDITOR>(l);
  }
  std::vector<std::pair<long, std::string>> grid_lines(FORMATEDITOR& e) {
    std::vector<std::pair<long, std::string>> out;
    ui::BARRAYSERVER* s = e.line_server();
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
      out.emplace_back(number(s->FIELDGET(Usual("FMTLINENO"))), rt::text_or_empty(s->FIELDGET(Usual("FMTLINE"))));
    return out;
  }
  long id_ = 0;
  void SetUp() override {
    FormatListWindows::SetUp();
    id_ = new_format("PK", "PACKING");
    store("PK", id_,
          Array{Usual(Array{Usual("FirstLine"), Usual(lines({{1, "* packing slip"}, {2, "{||Lines:=9,PkDetail:=9}"}}))}),
                Usual(Array{Usual("PkDetail"), Usual(lines({{1, "{||ROUT(1,2)}"}, {2, "{||ROUT(3)}"}}))})});
  }
};

TEST_F(FormatEditorWindows, AChangedLineIsStoredOnOk) {
  FORMATEDITOR& e = edit(id_);
  EXPECT_NE(e.caption().find("(PACKING)"), std::string::npos);
  EXPECT_TRUE(e.TBVALID_MFMTBLOCK(Usual("PkDetail")));
  ASSERT_EQ(grid_lines(e).size(), 2u);
  // The second line changed through the line window, a new line numbered 0.
  ui::BARRAYSERVER* s = e.line_server();
  s->GOTOP();
  s->SKIP(1);
  ASSERT_TRUE(e.TBDETAILDISPLAY(false, false));
  FORMATDETAIL* d = e.line_window();
  ASSERT_NE(d, nullptr);
  ui::set_control_value(*d, "MFMTLINE", Usual("{||ROUT(30)}"));
  EXPECT_TRUE(d->save());
  ASSERT_TRUE(e.TBDETAILDISPLAY(true, false));
  ui::set_control_value(*e.line_window(), "MFMTLINENO", Usual(static_cast<std::int64_t>(0)));
  ui::set_control_value(*e.line_window(), "MFMTLINE", Usual("* first of all"));
  EXPECT_TRUE(e.line_window()->save());
  EXPECT_TRUE(e.TBOK());
  const std::vector<Detail> stored = details(id_);
  ASSERT_EQ(stored.size(), 5u);
  EXPECT_EQ(stored[2].block, "PkDetail");
  EXPECT_EQ(stored[2].text, "* first of all");
  EXPECT_EQ(stored[3].text, "{||ROUT(1,2)}");
  EXPECT_EQ(stored[4].text, "{||ROUT(30)}");
  EXPECT_EQ(stored[4].line, 3);
  EXPECT_EQ(list_->TBWINDOWSYM, Symbol("FORMATDESC")) << "the list is back on its description form";
}

TEST_F(FormatEditorWindows, ALineThatDoesNotCompileStaysInTheLineWindow) {
  FORMATEDITOR& e = edit(id_);
  e.TBVALID_MFMTBLOCK(Usual("PkDetail"));
  ASSERT_TRUE(e.TBDETAILDISPLAY(false, false));
  ui::set_control_value(*e.line_window(), "MFMTLINE", Usual("{||ROUT(1,}"));
  EXPECT_FALSE(e.line_window()->save());
  EXPECT_TRUE(box_said("Syntex Error"));
  EXPECT_NE(e.line_window(), nullptr);
  e.line_window()->cancel();
  EXPECT_EQ(grid_lines(e)[0].second, "{||ROUT(1,2)}");
}

TEST_F(FormatEditorWindows, AFormatNamingAFunctionUsersMayNotCallIsNotStored) {
  FORMATEDITOR& e = edit(id_);
  e.TBVALID_MFMTBLOCK(Usual("PkDetail"));
  // A line that came in some other way than the line window.
  ui::BARRAYSERVER* s = e.line_server();
  s->GOTOP();
  s->FIELDPUT(Usual("FMTLINE"), Usual("{||FERASE('C:\\COMPANY\\FORMAT.DBF')}"));
  s->COMMIT();
  EXPECT_FALSE(e.TBOK());
  EXPECT_TRUE(box_said("Block PkDetail, line 1"));
  EXPECT_EQ(details(id_)[2].text, "{||ROUT(1,2)}") << "nothing stored";
  EXPECT_TRUE(e.visible());
}

TEST_F(FormatEditorWindows, ANewBlockAndAllBlocks) {
  FORMATEDITOR& e = edit(id_);
  e.TBVALID_MFMTBLOCK(Usual("PkFooter"));
  EXPECT_EQ(grid_lines(e), (std::vector<std::pair<long, std::string>>{{1, "***Footer Lines***"}}));
  e.TBVALID_MFMTBLOCK(Usual("AllBlocks"));
  EXPECT_TRUE(e.all_blocks_shown());
  EXPECT_FALSE(e.TBTOOLBARISACTIVE(Symbol("TBOK")));
  EXPECT_FALSE(e.TBDETAILDISPLAY(true, false));
  EXPECT_EQ(grid_lines(e).size(), 5u);
  // The list cannot close while the editor shows.
  EXPECT_TRUE(e.visible());
  EXPECT_FALSE(list_->TBEXIT());
  // Cancel forgets the new block.
  e.TBCANCEL();
  std::vector<Detail> d = details(id_);
  EXPECT_EQ(d.size(), 4u);
}

TEST_F(FormatEditorWindows, TheEditorOpensAgainAfterCancel) {
  FORMATEDITOR* first = &edit(id_);
  first->TBVALID_MFMTBLOCK(Usual("PkFooter"));
  first->TBCANCEL();
  FORMATEDITOR& again = edit(id_);
  EXPECT_TRUE(again.visible());
  again.TBCANCEL();
  EXPECT_EQ(details(id_).size(), 4u);
}

TEST_F(FormatEditorWindows, TheLineEditorHandsTheJoinedLineBack) {
  FORMATEDITOR& e = edit(id_);
  e.TBVALID_MFMTBLOCK(Usual("PkDetail"));
  e.line_server()->GOTOP();
  EXPECT_TRUE(e.KEYF2());
  EDITFORMAT* ed = e.line_editor();
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(ed->caption(), "Expression");
  ASSERT_EQ(ed->rows().size(), 1u);
  EXPECT_EQ(ed->rows()[0].type, "ROUT");
  EXPECT_FALSE(e.enabled());
  // F2 on the call row opens its arguments; change the second one.
  ed->row_server()->GOTOP();
  EXPECT_TRUE(ed->KEYF2());
  EDITFORMAT* args = ed->nested();
  ASSERT_NE(args, nullptr);
  EXPECT_EQ(args->caption(), "Function -> ROUT");
  args->row_server()->GOTOP();
  args->row_server()->SKIP(1);
  args->row_server()->FIELDPUT(Usual("EXP"), Usual("20"));
  args->row_server()->COMMIT();
  EXPECT_TRUE(args->PBOK());
  EXPECT_TRUE(ed->PBOK());
  EXPECT_TRUE(e.enabled());
  EXPECT_EQ(grid_lines(e)[0].second, "{||ROUT(1,20)}");
}

TEST_F(FormatEditorWindows, EscOrAltCLeaveTheLineAsItWasAndF2WithAModifierOpensNothing) {
  FORMATEDITOR& e = edit(id_);
  e.TBVALID_MFMTBLOCK(Usual("PkDetail"));
  e.line_server()->GOTOP();
  auto key = [](gui::Window& w, gui::EventKind kind, int k, unsigned mods) {
    gui::Event ev(kind, nullptr, k, mods);
    w.dispatch(ev);
  };
  for (unsigned mods : {unsigned(gui::ModShift), unsigned(gui::ModControl), unsigned(gui::ModAlt)}) {
    key(e, gui::EventKind::KeyDown, gui::vk::F2, mods);
    EXPECT_EQ(e.line_editor(), nullptr) << mods;
  }
  struct Close {
    gui::EventKind kind;
    int key;
    unsigned mods;
  };
  for (const Close& c : {Close{gui::EventKind::KeyUp, gui::vk::ESCAPE, gui::ModNone},
                         Close{gui::EventKind::KeyDown, gui::vk::of_char('C'), gui::ModAlt}}) {
    e.line_server()->GOTOP();
    key(e, gui::EventKind::KeyDown, gui::vk::F2, gui::ModNone);
    EDITFORMAT* ed = e.line_editor();
    ASSERT_NE(ed, nullptr);
    ed->row_server()->GOTOP();
    key(*ed, gui::EventKind::KeyDown, gui::vk::F2, gui::ModShift);
    EXPECT_EQ(ed->nested(), nullptr);
    ed->row_server()->FIELDPUT(Usual("EXP"), Usual("(9,9)"));
    ed->row_server()->COMMIT();
    key(*ed, c.kind, c.key, c.mods);
    EXPECT_EQ(e.line_editor(), nullptr) << c.key;
    EXPECT_TRUE(e.enabled());
    EXPECT_EQ(grid_lines(e)[0].second, "{||ROUT(1,2)}");
  }
  // Alt+O hands the text back.
  e.line_server()->GOTOP();
  key(e, gui::EventKind::KeyDown, gui::vk::F2, gui::ModNone);
  ASSERT_NE(e.line_editor(), nullptr);
  e.line_editor()->row_server()->GOTOP();
  e.line_editor()->row_server()->FIELDPUT(Usual("EXP"), Usual("(9,9)"));
  e.line_editor()->row_server()->COMMIT();
  key(*e.line_editor(), gui::EventKind::KeyDown, gui::vk::of_char('O'), gui::ModAlt);
  EXPECT_EQ(grid_lines(e)[0].second, "{||ROUT(9,9)}");
}

// ---- the export ------------------------------------------------------------------------

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(FormatEditorWindows, ExportsAsATableOrAsText) {
  test::TempDir out("fmt_export");
  const std::string folder = out.path() + "/deeper/level";
  FORMATDESCBROWSER& l = open_list();
  go_to(l, id_);
  l.MPATH = folder;
  EXPECT_TRUE(l.EXPORTSTART());
  ASSERT_TRUE(std::filesystem::exists(folder + "/EXFORMAT.DBF"));
  {
    data::OpenedTable<FORMAT> x({.order = Usual(0)}, data::InitArgs{.file = Usual(folder + "/EXFORMAT.DBF")});
    ASSERT_TRUE(x);
    std::vector<std::string> rows;
    for (x->GOTOP(); !x->EOF_(); x->SKIP(1)) rows.push_back(trimmed(x->FIELDGET(Usual("FMTLINE"))));
    EXPECT_EQ(rows, (std::vector<std::string>{"* packing slip", "{||Lines:=9,PkDetail:=9}", "{||ROUT(1,2)}",
                                              "{||ROUT(3)}"}));
  }
  l.MFILENAME = "PACK";
  EXPECT_TRUE(l.EXPORTSTART());
  const std::string text = read_all(folder + "/PACK.PRN");
  auto line = [](std::string s) {
    s.resize(255, ' ');
    return s + "\r\n";
  };
  // Comments, a blank line, the settings with each section's count, a
  // blank line, the sections in catalogue order.
  EXPECT_EQ(text, line("* packing slip") + "\r\n" + line("{||Lines:=0,PkDetail:=2}").substr(0, 24) +
                      std::string(231, ' ') + "\r\n" + "\r\n" + line("{||ROUT(1,2)}") + line("{||ROUT(3)}"));
  for (const auto& e : std::filesystem::directory_iterator(folder))
    EXPECT_EQ(e.path().filename().string().find('$'), std::string::npos) << "no temporary file left";
}

TEST_F(FormatListWindows, TheTableExportHoldsEveryPartOfEveryLineAndNoMaster) {
  const long id = new_format("PK", "LONG LINES");
  const std::string long_line = "{||ROUT('" + std::string(590, 'y') + "')}";
  store("PK", id, Array{Usual(Array{Usual("PkDetail"), Usual(lines({{1, long_line}, {2, "{||ROUT(2)}"}}))})});
  test::TempDir out("fmt_export_table");
  FORMATDESCBROWSER& l = open_list();
  go_to(l, id);
  l.MPATH = out.path() + "/";
  ASSERT_TRUE(l.EXPORTSTART());
  data::OpenedTable<FORMAT> x({.order = Usual(0)}, data::InitArgs{.file = Usual(out.path() + "/EXFORMAT.DBF")});
  ASSERT_TRUE(x);
  std::vector<std::pair<long, long>> rows;
  std::string joined;
  for (x->GOTOP(); !x->EOF_(); x->SKIP(1)) {
    rows.emplace_back(number(x->FIELDGET(Usual("FMTLINENO"))), number(x->FIELDGET(Usual("FMTLINEINO"))));
    EXPECT_EQ(number(x->FIELDGET(Usual("FMTID"))), id);
    if (rows.back().first == 1) joined += x->FIELDGET(Usual("FMTLINE")).str();
  }
  EXPECT_EQ(rows, (std::vector<std::pair<long, long>>{{1, 1}, {1, 2}, {1, 3}, {2, 1}}));
  EXPECT_EQ(util::rtrim(joined), long_line);
}

TEST_F(FormatEditorWindows, AnExportThatCannotWriteSaysSoAndNotCompleted) {
  test::TempDir out("fmt_export_bad");
  const std::string blocker = out.path() + "/file";
  std::ofstream(blocker) << "x";
  FORMATDESCBROWSER& l = open_list();
  go_to(l, id_);
  l.MPATH = blocker + "/sub";  // a folder below a file cannot be made
  EXPECT_FALSE(l.EXPORTSTART());
  EXPECT_FALSE(box_said("Completed"));
  EXPECT_FALSE(std::filesystem::exists(blocker + "/sub"));
  // An empty path is refused in the dialog.
  EXPECT_TRUE(l.EXPORTFORMAT());
  ASSERT_TRUE(l.OPARAMWINDOW);
  if (gui::Control* p = l.OPARAMWINDOW->GETCONTROL(Symbol("MPATH"))) p->set_value(Usual(""));
  EXPECT_FALSE(l.EXPORTUPDATEPARAM(Usual(rt::Ref<rt::Object>(l.OPARAMWINDOW.get()))));
  EXPECT_TRUE(box_said("Please Specify Path"));
}

}  // namespace
}  // namespace quim
