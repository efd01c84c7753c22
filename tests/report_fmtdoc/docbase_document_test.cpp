// A format document through the report engine: the same small format as
// text and as drawn pages, the parameter rows of the format base, the saved
// format name and the copies.
#include <gtest/gtest.h>

#include "docbase_support.h"
#include "platform/gui/controls.h"
#include "report/drawn.h"
#include "report/pages.h"
#include "ui/dialogs/paramwindow.h"

namespace quim {
namespace {

using report::fmtdoc::TBWINFMTREPORTVX;
using rt::Array;
using rt::Symbol;
using rt::Usual;
using namespace quim::test;

const std::vector<std::pair<std::string, std::vector<std::string>>> kSmallFormat = {
    {"HEADER", {"ROUT(MNAME, 30, _CENTER, _EXP)", "ROUT(OTBR:UNDERLINE(30, '-'))"}},
    {"DETAIL",
     {"ROUT(_BAR, 1)", "RROUT('AMOXY 250', 12)", "BAROUT(_BAR, 1)", "RROUT(STR(120, 5), 5, _RIGHT)",
      "BAROUT(_BAR, 1)", "ROUT()"}},
    {"FOOTER", {"ROUT('Copies ' + LTRIM(STR(COPIES)), 12)"}},
};

class FormatDocument : public FormatDocTest {
 protected:
  FormatDocument() {
    report::page_device_services().printer = [this](const gui::PrinterSetup&, const std::string&,
                                                    std::string&) -> std::unique_ptr<report::Plotter> {
      auto p = std::make_unique<report::CapturePlotter>(640, 900, 72);
      logs.push_back(p->log());
      return p;
    };
  }
  ~FormatDocument() override { report::page_device_services() = saved; }
  report::PageDeviceServices saved = report::page_device_services();
  std::vector<std::shared_ptr<std::vector<std::vector<std::string>>>> logs;
};

TEST_F(FormatDocument, ASmallFormatPrintsAsTextAndAsDrawnPages) {
  auto text = document();
  text->blocks = kSmallFormat;
  text->NOOFCOPIES = 3;
  ASSERT_TRUE(text->DIRECTRUN()) << text->last_run().error;
  ASSERT_TRUE(text->reached_end) << text->format_error();
  const auto l = lines();
  EXPECT_NE(line_of(l, "<X>      KAVYADHARA PHARMA"), -1) << joined_lines(l);
  EXPECT_NE(line_of(l, "<DS>" + std::string(30, '-') + "</DS>"), -1) << joined_lines(l);
  const int detail = line_of(l, "AMOXY 250");
  ASSERT_NE(detail, -1) << joined_lines(l);
  EXPECT_EQ(l[detail].find("AMOXY 250   "), 1u) << l[detail];
  EXPECT_NE(l[detail].find("  120"), std::string::npos) << l[detail];
  // Text output makes one copy; the format sees the number asked for.
  EXPECT_NE(line_of(l, "Copies 3"), -1) << joined_lines(l);
  EXPECT_EQ(text->NCOPIES, 1);

  settings["LUSEDOTMATRIX"] = Usual(false);
  auto drawn = rt::make_ref<TESTFMTDOC>();
  drawn->INIT(nullptr, false, true, false);
  drawn->COMPANY = "KAVYADHARA PHARMA";
  drawn->PRINTOPT = report::kPrinter;
  drawn->DOSBASED = false;
  drawn->PAGELENGTH = 66;
  drawn->NOOFCOPIES = 2;
  drawn->blocks = kSmallFormat;
  ASSERT_TRUE(drawn->DIRECTRUN()) << drawn->last_run().error;
  ASSERT_TRUE(drawn->reached_end) << drawn->format_error();
  ASSERT_EQ(logs.size(), 1u);
  const auto& sheets = *logs[0];
  ASSERT_FALSE(sheets.empty());
  auto has = [&](const std::string& t) {
    for (const auto& sheet : sheets)
      for (const std::string& s : sheet)
        if (s.find(t) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("KAVYADHARA PHARMA"));
  EXPECT_TRUE(has("AMOXY 250"));
  EXPECT_FALSE(has("<X>")) << "drawn pages carry no printer codes";
  // The print job makes the copies; the format sees one.
  EXPECT_EQ(drawn->NCOPIES, 2);
  EXPECT_EQ(drawn->NOOFCOPIES, 1);
  EXPECT_TRUE(has("Copies 1"));
}

TEST_F(FormatDocTest, TheFormatsNamesLiveOnlyForTheRun) {
  auto d = document();
  d->blocks = {{"BODY", {"CARGO1 := 'kept'", "ROUT(CARGO1, 4)", "ROUT(IIF(USEDOSLENGTH, 'dos', 'win'), 3)"}}};
  ASSERT_TRUE(d->DIRECTRUN());
  ASSERT_TRUE(d->reached_end) << d->format_error();
  const auto l = lines();
  EXPECT_NE(line_of(l, "kept"), -1);
  EXPECT_NE(line_of(l, "dos"), -1);
  for (const std::string& n : report::fmtdoc::format_variable_names())
    EXPECT_FALSE(rt::memvar::exists(Symbol(n))) << n;
}

TEST(FormatNames, DefaultDescriptionsOfTheDocumentTypes) {
  const std::pair<const char*, const char*> cases[] = {{"PI", "Purchase Invoice"}, {"OF", "Order Form"},
                                                       {"SH", "Scheme Circular"},  {"PR", "Return To Supplier"},
                                                       {"SR", "Cr/Dr Note"},       {"CH", "Issue Cheque"},
                                                       {"SI", ""},                 {"PK", ""}};
  for (const auto& [type, name] : cases) EXPECT_EQ(report::fmtdoc::default_format_description(type), name) << type;
  EXPECT_EQ(TBWINFMTREPORTVX::saved_parameter_names().size(), 15u);
}

TEST_F(FormatDocTest, TheSavedStationeryCodeIsConvertedOnce) {
  struct Case {
    const char* code;
    long stationery;
  };
  for (const Case c : {Case{"P", 0}, Case{"R", 1}}) {
    // The code as the older stationery dialog left it among the saved values.
    auto again = document();
    again->PARAMFILENAME = "TESTFMTDOC";
    again->MSTATIONARY = c.code;
    again->MFMTSR = "SI";
    again->TSTATIONARY = 7;
    again->RESTOREFORMATNAME();
    EXPECT_EQ(again->TSTATIONARY, c.stationery) << c.code;
    EXPECT_TRUE(again->MSTATIONARY.empty());
    EXPECT_TRUE(again->MFMTDESC.empty()) << "a sales invoice without a saved name stays without";
    again->TSTATIONARY = 5;
    again->RESTOREFORMATNAME();
    EXPECT_EQ(again->TSTATIONARY, 5) << "the code is converted once";
  }
}

TEST_F(FormatDocTest, TheStandardRowsStartWhereTheDocumentSays) {
  long returned = 0;
  struct Rows : TESTFMTDOC {
    long* out = nullptr;
    bool DRAWWINDOW(const Usual& row, const Usual& col) override {
      *out = DRAWFMTWINDOW(false, 5);
      return TESTFMTDOC::DRAWWINDOW(row, col);
    }
  };
  auto r = rt::make_ref<Rows>();
  r->out = &returned;
  r->INIT(nullptr, false, false);
  r->EXPOSE(Usual("Test Document"));
  EXPECT_EQ(returned, 7);
  EXPECT_TRUE(r->GETCONTROL(Symbol("NOOFCOPIES")));
  EXPECT_TRUE(r->GETCONTROL(Symbol("FIRSTNO")));
  EXPECT_TRUE(r->GETCONTROL(Symbol("LASTNO")));
  EXPECT_TRUE(r->GETCONTROL(Symbol("PAGEWIDTH")));
  EXPECT_FALSE(r->GETCONTROL(Symbol("MFMTDESC"))) << "no format row without asking for the file";
  EXPECT_FALSE(r->ASKFILENAME);
  if (gui::Window* w = r->param_window_as_window()) w->DESTROY();
}

}  // namespace
}  // namespace quim

namespace quim {
namespace {

using rt::Symbol;
using rt::Usual;
using namespace quim::test;

TEST_F(FormatDocTest, ADirectRunWithoutTheFormatRowsKeepsTheSavedValuesAsTheyAre) {
  auto d = document();
  d->blocks = {{"BODY", {"ROUT('direct', 6)"}}};
  d->LDIRECTRUN = true;
  d->ASKFILENAME = false;
  d->PARAMFILENAME = "TESTFMTDOC";
  d->MSTATIONARY = "P";
  d->EXPOSE(Usual("Test Document"));
  EXPECT_EQ(d->MSTATIONARY, "P") << "nothing was restored";
  EXPECT_TRUE(d->last_run().ran);
  EXPECT_NE(line_of(lines(), "direct"), -1);
  // This company had no print-format table: it is made on first use, and
  // the format without lines gets its default lines without a word.
  EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
}

TEST_F(FormatDocTest, TheCreateFmtPlaceholderSaysWhenItHasNothing) {
  auto d = document();
  d->CREATEFMT();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Error");
  EXPECT_EQ(boxes.boxes()[0].text, "Invalid Method Call CreateFmt()");
  d->PRINTARRAY.add(Usual("{|| ROUT()}"));
  d->CREATEFMT();
  EXPECT_EQ(boxes.boxes().size(), 1u);
}

}  // namespace
}  // namespace quim

namespace quim {
namespace {

using rt::Symbol;
using rt::Usual;
using namespace quim::test;

TEST_F(FormatDocTest, TheBarCodeFontIsNamedWithoutALabelDevice) {
  auto d = document();
  ASSERT_FALSE(d->OBLD);
  const rt::Array z = d->_ZIPBARFONT();
  EXPECT_EQ(z[1].str(), "");
  EXPECT_EQ(z[2].str(), "");
  EXPECT_EQ(z[3].as_symbol().name(), "ZIPBARFONT");
  // A field in it takes its width as given and sends no codes.
  d->blocks = {{"BODY", {"ROUT('*123*', 5, 1, _ZIPBARFONT)", "ROUT('x', 1, 1, 'ZIPBARFONT')"}}};
  ASSERT_TRUE(d->DIRECTRUN());
  ASSERT_TRUE(d->reached_end) << d->format_error();
  EXPECT_NE(line_of(lines(), "*123*"), -1);
}

}  // namespace
}  // namespace quim

namespace quim {
namespace {

using rt::Symbol;
using rt::Usual;
using namespace quim::test;

// A bar-code label device: the font its labels print in.
class LabelDevice final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("TESTLABELDEVICE")
            .access("BARFONTSIZE", [](rt::Object&) { return Usual(14L); })
            .access("BARFONTNAME", [](rt::Object&) { return Usual("Code 39"); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

TEST_F(FormatDocument, ALabelDocumentRegistersTheBarCodeFontOfItsDevice) {
  settings["LUSEDOTMATRIX"] = Usual(false);
  for (bool with_device : {false, true}) {
    auto d = rt::make_ref<TESTFMTDOC>();
    d->INIT(nullptr, false, true, false);
    d->PRINTOPT = report::kPrinter;
    d->DOSBASED = false;
    if (with_device) d->OBLD = rt::make_ref<LabelDevice>();
    d->blocks = {{"BODY", {"ROUT('*123*', 5, 1, _ZIPBARFONT)"}}};
    ASSERT_TRUE(d->DIRECTRUN()) << d->last_run().error;
    const report::PlotFont* bar = nullptr;
    for (const report::PlotFont& f : d->drawn().AFONTARR)
      if (f.name == "ZIPBARFONT") bar = &f;
    if (!with_device) {
      EXPECT_EQ(bar, nullptr);
      continue;
    }
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->size, 14);
    EXPECT_EQ(bar->face, "Code 39");
    EXPECT_GT(d->drawn().AFONTARR.size(), 1u) << "the standard fonts come first";
  }
}

}  // namespace
}  // namespace quim
