// The accounting document base: the default reminder letter printed from
// the print-format table, the standard rows through the real parameter
// window, the copies rule and the values saved per user.
#include <gtest/gtest.h>

#include "ac_doc_support.h"
#include "data/opened_table.h"
#include "platform/gui/driver.h"
#include "report/fmtdoc/fmtimportac.h"
#include "report/fmtdoc/services.h"
#include "report/formats/format.h"
#include "settings/constants.h"

namespace quim {
namespace {

using rt::Symbol;
using rt::Usual;
using namespace quim::test;

// The current company as the format sees it.
class TestCompany final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("ACTESTCOMPANY").access("REMARKS", [](rt::Object&) { return Usual("Subject to Pune courts"); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class AccountingDocument : public FormatDocTest {
 protected:
  AccountingDocument() {
    report::fmtdoc::fmtdoc_services().company = [this] { return company; };
  }
  ~AccountingDocument() override { report::fmtdoc::fmtdoc_services() = saved_services; }

  rt::Ref<TESTACDOC> accounting_document(long option = report::kFile) {
    auto d = rt::make_ref<TESTACDOC>();
    d->INIT(nullptr, false, true, false);
    d->COMPANY = "KAVYADHARA PHARMA";
    d->PRINTOPT = option;
    d->use_device(capture);
    return d;
  }
  long new_format(const char* type, const char* description) {
    data::OpenedTable<report::formats::FORMAT> t;
    return t->APPENDRECORD(type, description, "", 0);
  }

  report::fmtdoc::FmtDocServices saved_services = report::fmtdoc::fmtdoc_services();
  rt::Ref<rt::Object> company = rt::make_ref<TestCompany>();
};

TEST_F(AccountingDocument, TheDefaultReminderLetterPrintsFromTheFormatTable) {
  const long id = new_format("RL", "Reminder Letter");
  auto d = accounting_document();
  d->LDIRECTRUN = true;
  d->MFMTSR = "RL";
  d->MFMTID = id;
  d->MFMTDESC = "Reminder Letter";
  d->PAGEWIDTH = 136;
  d->run_blocks = {"FirstLine", "Lines", "RemFooter"};
  d->own_vars = {{"LINES", Usual()},
                 {"REMFOOTER", Usual()},
                 {"MACNAME", Usual("ASHA MEDICALS")},
                 {"MACSTATION", Usual("PUNE")},
                 {"MREMDATE", Usual(rt::Date::from_ymd(2026, 3, 31))},
                 {"LPRINTINTEREST", Usual(false)},
                 {"MTOTAMOUNT", Usual(1250.0)},
                 {"MTOTDUEAMT", Usual(1250.0)},
                 {"INTERESTTOTAL", Usual(0.0)},
                 {"MREMAMT", Usual(1250.0)},
                 {"MREMDAYS", Usual(30L)}};
  for (int i = 1; i <= 5; ++i) {
    d->own_vars.emplace_back("MCOL" + std::to_string(i) + "CAPTION", Usual(std::to_string(i * 30) + " Days"));
    d->own_vars.emplace_back("MCOL" + std::to_string(i) + "TOTAL", Usual(i == 1 ? 1250.0 : 0.0));
  }
  d->tables["CUSTTBL"] = rt::make_ref<FieldTable>(std::map<std::string, Usual>{
      {"CUADDRESS1", Usual("14 STATION ROAD")}, {"CUADDRESS2", Usual("SHIVAJI NAGAR")}, {"CUPINCODE", Usual("411005")}});
  d->tables["ACCOUNTTBL"] = rt::make_ref<FieldTable>(std::map<std::string, Usual>{{"ACCURBAL", Usual(1250.0)}});

  // No lines yet and no text file of its name: the default letter is made.
  ASSERT_TRUE(d->EXPOSE(Usual("Reminder Letter")));
  ASSERT_TRUE(d->reached_end) << d->format_error();
  const auto l = lines();
  for (const char* text : {"KAVYADHARA PHARMA", "M/s ASHA MEDICALS", "14 STATION ROAD", "PUNE-411005",
                           "Sub: Outstanding bills as on 31/03/26", "30 Days", "A/C BALANCE",
                           "Please note that a sum of Rs. 1250.00 is outstanding for more than 30 days.",
                           "For KAVYADHARA PHARMA", "Authorised Signatory"})
    EXPECT_NE(line_of(l, text), -1) << text << "\n" << joined_lines(l);
  EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
}

TEST_F(AccountingDocument, TheStandardRowsRunTheDocumentThroughTheParameterWindow) {
  auto d = rt::make_ref<TESTACDOC>();
  d->INIT(nullptr, false, false);
  d->COMPANY = "KAVYADHARA PHARMA";
  d->PRINTOPT = report::kFile;
  d->use_device(capture);
  d->PARAMFILENAME = "ACTESTDOC";
  d->MFMTSR = "OF";
  d->MFMTID = new_format("OF", "Order Form");
  d->run_blocks = {"FirstLine"};
  // Several series in the settings do not give the accounting range a
  // series field.
  auto sys = rt::make_ref<settings::SYSCONSTCLASS>();
  sys->MULTISERIES = true;
  settings::set_sysconst(sys);
  struct Unset {
    ~Unset() { settings::set_sysconst({}); }
  } unset;
  d->EXPOSE(Usual("Order Form"));
  gui::Window* w = d->param_window_as_window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(d->last_row, 4);
  gui::Driver drive(*w);
  EXPECT_EQ(rt::text_or_empty(drive.control("MFMTDESC").value()), "Order Form");
  EXPECT_FALSE(w->control(Symbol("MSERIES")));
  EXPECT_EQ(d->GETPARAMVALUE(Symbol("TSTATIONARY")).as_long(), 0);
  EXPECT_EQ(d->GETPARAMVALUE(Symbol("FIRSTNO")).as_long(), 1);
  EXPECT_EQ(d->GETPARAMVALUE(Symbol("LASTNO")).as_long(), 1);
  drive.type("NOOFCOPIES", "3");
  drive.type("FIRSTNO", "4");
  drive.type("LASTNO", "9");
  drive.click("PUSHREPOKBUTTON");
  ASSERT_EQ(d->runs, 1);
  EXPECT_TRUE(d->reached_end) << d->format_error();
  // Text mode: the engine prints once and the format repeats the copies.
  EXPECT_EQ(d->seen_copies.as_long(), 3);
  EXPECT_EQ(d->NCOPIES, 1);
  EXPECT_EQ(d->FIRSTNO.as_long(), 4);
  EXPECT_EQ(d->LASTNO.as_long(), 9);
  // The principal company is the current one, with its remarks; the
  // settings objects are the document's to fill.
  ASSERT_TRUE(d->seen_cpcompany.is_object());
  EXPECT_EQ(d->seen_cpcompany.as_object().get(), company.get());
  EXPECT_EQ(rt::text_or_empty(d->seen_premarks), "Subject to Pune courts");
  EXPECT_TRUE(d->seen_sconst.is_nil());
  for (const char* n : {"_ZIPBARFONT", "COPIES", "CPCOMPANY"}) EXPECT_FALSE(rt::memvar::exists(Symbol(n))) << n;
  if (!w->destroyed()) w->DESTROY();

  // The orientation is saved with the other values, before the copies.
  const auto& saved = report::fmtdoc::TBWINFMTREPORTAC::accounting_saved_parameter_names();
  ASSERT_EQ(saved.size(), 16u);
  EXPECT_STREQ(saved[11], "NORIENTATION");
  EXPECT_STREQ(saved[12], "NOOFCOPIES");
}

TEST_F(AccountingDocument, DrawnPagesGetTheCopiesFromThePrintJob) {
  rt::memvar::PrivateFrame frame;
  for (const std::string& n : report::fmtdoc::accounting_format_variable_names())
    rt::memvar::declare_private(Symbol(n));
  auto d = accounting_document();
  d->DOSBASED = false;
  d->NOOFCOPIES = 3;
  d->UPDATEFORFORMAT();
  EXPECT_EQ(d->NCOPIES, 3);
  EXPECT_EQ(d->NOOFCOPIES, 1);
  auto text = accounting_document();
  text->DOSBASED = true;
  text->NOOFCOPIES = 3;
  text->UPDATEFORFORMAT();
  EXPECT_EQ(text->NCOPIES, 1);
  EXPECT_EQ(text->NOOFCOPIES, 3);
}

TEST_F(AccountingDocument, WithoutTheFormatRowsThePageSizeEndsOnRowThree) {
  auto d = rt::make_ref<TESTACDOC>();
  d->ask_format = false;
  d->INIT(nullptr, false, false);
  d->EXPOSE(Usual("Cheque"));
  EXPECT_EQ(d->last_row, 3);
  EXPECT_FALSE(d->GETCONTROL(Symbol("MFMTDESC")));
  EXPECT_TRUE(d->GETCONTROL(Symbol("PAGELENGTH")));
  if (gui::Window* w = d->param_window_as_window()) w->DESTROY();
}

}  // namespace
}  // namespace quim
