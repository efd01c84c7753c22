// The Form 16A certificate printed into the capture device: one certificate
// straight from its header, and a date range over the parties ticked in
// the account list.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "accounting/statutory/form16a.h"
#include "accounting/statutory/registration.h"
#include "accounting/vocabulary.h"
#include "data/accounting/account.h"
#include "data/accounting/addresses.h"
#include "data/accounting/fields.h"
#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "report/services.h"
#include "ui/dialogs/selectwin.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"

namespace {

using namespace quim;
using namespace quim::accounting::statutory;
using rt::Array;
using rt::Date;
using rt::Symbol;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

data::OpenedTable<data::DBFSERVER> table(const char* name, const char* order) {
  data::OpenAs how;
  how.order = Usual(order);
  return data::OpenedTable<data::DBFSERVER>(data::create_table(Symbol(name), data::unopened()), how);
}

class Form16A : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    accounting::register_accounting_functions();
    register_statutory_classes();
    saved_ = util::working_dates();
    util::working_dates().STARTFY = d(2024, 4, 1);
    util::working_dates().ENDFY = d(2025, 3, 31);
    util::working_dates().CURRENTDATE = d(2025, 3, 31);
    report_settings_["LUSEDOTMATRIX"] = Usual(true);
    old_company_ = report::report_services().company_value;
    report::report_services().company_value = [](std::string_view f) -> std::string {
      static const std::map<std::string, std::string, std::less<>> co = {
          {"NAME", "QUIM PHARMA DISTRIBUTORS"}, {"ADDRESS1", "12 MG ROAD"}, {"STATION", "PUNE"},
          {"STATE", "MAHARASHTRA"},           {"PIN", "411001"},         {"TDSACNO", "PNEQ01234A"},
          {"PANNO", "AAACQ9876L"}};
      const auto it = co.find(f);
      return it == co.end() ? std::string() : it->second;
    };
    make({"ACCOUNT", "ACADDRES", "TDSDTL", "TFRMHDR"});
    folder_.rows<data::accounting::ACCOUNT>({
        {{"ACISNO", Usual("SHAH")}, {"ACNAME", Usual("SHAH CONTRACTORS")}, {"ACPNAME", Usual("SHAH CONTRACTORS")},
         {"ACSTATION", Usual("NASIK")}},
        {{"ACISNO", Usual("RAO")}, {"ACNAME", Usual("RAO TRANSPORT")}, {"ACPNAME", Usual("RAO TRANSPORT")}},
    });
    folder_.rows<data::accounting::ACADDRES>({{{"ACISNO", Usual("SHAH")},
                                               {"ACADDRESS1", Usual("4 STATION ROAD")},
                                               {"ACSTATION", Usual("NASIK")},
                                               {"ACPINCODE", Usual("422001")},
                                               {"ACPAN", Usual("AAAPS1234K")}}});
  }
  void TearDown() override {
    report::report_services().company_value = old_company_;
    util::working_dates() = saved_;
    AccountingTables::TearDown();
  }

  void entry(long no, const char* party, Date date, double paid, double tds, double higher, double cess,
             long certificate, const char* challan = "CH-1") {
    auto t = table("TDSDTL", "TDS_NO");
    ASSERT_TRUE(t);
    test::add(*t, {{"TDSSEQNO", Usual(no)},    {"ACISNO", Usual(party)},     {"TDSDATE", Usual(date)},
                   {"WDAMOUNT", Usual(paid)},  {"TDSAMT", Usual(tds)},       {"TDSSCAMT", Usual(higher)},
                   {"TDSEDUCESS", Usual(cess)}, {"TFRMSEQNO", Usual(certificate)}, {"TRNCHLNNO", Usual(challan)},
                   {"BSRCODE", Usual("0510308")}, {"DEPOSITDT", Usual(date + 7)}});
  }
  void header(long no, const char* party, const char* first_ack, const char* place) {
    auto t = table("TFRMHDR", "TFR_NO");
    ASSERT_TRUE(t);
    test::add(*t, {{"TFRMSEQNO", Usual(no)},
                   {"TFRMACISNO", Usual(party)},
                   {"FRTACKOW", Usual(first_ack)},
                   {"NATURE", Usual("CONTRACT")},
                   {"TFRPLACE", Usual(place)},
                   {"TFRNAME", Usual("R K SHARMA")},
                   {"TFRDESIG", Usual("ACCOUNTANT")},
                   {"TFRISDATE", Usual(d(2025, 4, 30))}});
  }

  // The pages of one run, each as its lines with the blanks on the right cut.
  std::vector<std::vector<std::string>> pages() {
    std::vector<std::vector<std::string>> out;
    for (const std::string& page : capture_->pages()) {
      out.emplace_back();
      for (const std::string& l : report::CaptureDevice::lines(page)) out.back().push_back(util::rtrim(l));
    }
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  std::vector<std::vector<std::string>> direct(const char* party, long certificate) {
    auto r = rt::make_ref<FORMTDS16A>();
    r->INIT(nullptr, true, true, false);
    r->use_device(capture_);
    EXPECT_TRUE(r->EXPOSE(Usual(true), Usual(party), Usual(certificate)));
    EXPECT_FALSE(r->last_run().failed) << r->last_run().error;
    last_ = r;
    return pages();
  }
  std::vector<std::vector<std::string>> range(std::vector<const char*> parties, Date from, Date upto) {
    auto r = rt::make_ref<FORMTDS16A>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    for (const char* p : parties)
      r->ACFLGARRAY.add(Usual(Array{Usual(data::accounting::padded(p, 7)), Usual(true), Usual(0.0)}));
    r->DATEFROM = from;
    r->DATEUPTO = upto;
    EXPECT_TRUE(r->DIRECTRUN());
    EXPECT_FALSE(r->last_run().failed) << r->last_run().error;
    r->DESTROY(nullptr);
    last_ = r;
    return pages();
  }
  static std::string all(const std::vector<std::vector<std::string>>& pages) {
    std::string s;
    for (const auto& p : pages)
      for (const auto& l : p) s += l + "\n";
    return s;
  }
  static const std::string* line_with(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return &l;
    return nullptr;
  }

  test::ReportSettings report_settings_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::BoxRecorder boxes_;
  util::WorkingDates saved_;
  std::function<std::string(std::string_view)> old_company_;
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
  rt::Ref<FORMTDS16A> last_;
};

TEST_F(Form16A, OneCertificatePrintsItsOwnHeaderAndOnlyItsEntries) {
  header(4, "SHAH", "ACK-FIRST-A", "NASIK");
  header(6, "SHAH", "ACK-FIRST-B", "MUMBAI");
  entry(1, "SHAH", d(2024, 5, 10), 10000, 100, 0, 0, 4);
  entry(2, "SHAH", d(2024, 6, 10), 100000, 1000, 30, 60, 6);
  entry(3, "SHAH", d(2024, 9, 20), 50000, 500, 0, 15, 6);
  const auto p = direct("SHAH", 6);
  ASSERT_EQ(p.size(), 1u);
  const auto& lines = p[0];
  const std::string text = all(p);
  EXPECT_TRUE(line_with(lines, "FORM NO. 16A          Certificate No. 6")) << text;
  EXPECT_FALSE(line_with(lines, "Certificate No. 57")) << text;
  EXPECT_TRUE(line_with(lines, "ACK-FIRST-B")) << text;
  EXPECT_FALSE(line_with(lines, "ACK-FIRST-A")) << "the other certificate's header";
  EXPECT_TRUE(line_with(lines, "QUIM PHARMA DISTRIBUTORS")) << text;
  const std::string* ids = line_with(lines, "PNEQ01234A");
  ASSERT_TRUE(ids) << text;
  EXPECT_NE(ids->find("CONTRACT"), std::string::npos);
  EXPECT_NE(ids->find("AAAPS1234K"), std::string::npos) << "the payee's PAN";
  EXPECT_TRUE(line_with(lines, d(2024, 6, 10).dtoc() + " To " + d(2024, 9, 20).dtoc()))
      << "the period runs from the first entry to the latest: " << text;
  EXPECT_FALSE(line_with(lines, d(2024, 5, 10).dtoc())) << "entry 1 belongs to certificate 4";

  // The cess row: surcharge 0, both cesses together, the total with them.
  const std::string* cess_row = line_with(lines, "100000.00");
  ASSERT_TRUE(cess_row) << text;
  EXPECT_NE(cess_row->find("1000.00"), std::string::npos);
  EXPECT_NE(cess_row->find("0.00"), std::string::npos);
  EXPECT_NE(cess_row->find("90.00"), std::string::npos) << *cess_row;
  EXPECT_NE(cess_row->find("1090.00"), std::string::npos) << *cess_row;
  ASSERT_EQ(last_->printed_totals().size(), 1u);
  EXPECT_DOUBLE_EQ(last_->printed_totals()[0], 1605);
  EXPECT_TRUE(line_with(lines, "[ ONE THOUSAND SIX HUNDRED FIVE ONLY]")) << text;
  EXPECT_TRUE(line_with(lines, "Place:MUMBAI")) << text;
  EXPECT_EQ(line_with(lines, "Place:MUMBAI")->rfind("Place:", 0), 0u) << "the signature block starts at the margin";
  EXPECT_TRUE(line_with(lines, "Full Name   :R K SHARMA")) << text;
  EXPECT_TRUE(line_with(lines, "Designation :ACCOUNTANT")) << text;
}

TEST_F(Form16A, ARangeGivesEachPartyItsCertificateOnAPageOfItsOwn) {
  header(4, "SHAH", "ACK-FIRST-A", "NASIK");
  header(6, "SHAH", "ACK-FIRST-B", "MUMBAI");
  entry(1, "SHAH", d(2024, 5, 10), 10000, 100, 0, 0, 4);
  entry(2, "SHAH", d(2024, 6, 10), 20000, 200, 0, 0, 0);   // in no certificate: printed all the same
  entry(3, "SHAH", d(2025, 4, 1), 33333, 300, 0, 0, 6);    // after the range
  entry(4, "RAO", d(2024, 7, 1), 40000, 400, 0, 0, 0);
  const auto p = range({"SHAH", "RAO"}, d(2024, 4, 1), d(2025, 3, 31));
  ASSERT_EQ(p.size(), 2u) << all(p);
  const std::string first = all({p[0]}), second = all({p[1]});
  EXPECT_NE(first.find("Certificate No. 4"), std::string::npos) << "the party's first header: " << first;
  EXPECT_NE(first.find("ACK-FIRST-A"), std::string::npos);
  EXPECT_EQ(first.find("ACK-FIRST-B"), std::string::npos);
  EXPECT_NE(first.find("10000.00"), std::string::npos);
  EXPECT_NE(first.find("20000.00"), std::string::npos);
  EXPECT_EQ(first.find("33333.00"), std::string::npos);
  EXPECT_NE(first.find("30000.00"), std::string::npos) << "the total paid";
  EXPECT_NE(first.find(d(2024, 4, 1).dtoc() + " To " + d(2025, 3, 31).dtoc()), std::string::npos);
  // The party without a header or address still gets its certificate.
  EXPECT_NE(second.find("RAO TRANSPORT"), std::string::npos) << second;
  EXPECT_NE(second.find("40000.00"), std::string::npos);
  EXPECT_EQ(second.find("Certificate No. 4"), std::string::npos);
  // Both certificates have one layout: the payment heading only above the payments.
  for (const auto& page : p) {
    std::size_t deductor = 0, heading = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
      if (page[i].find("Name and address of the person deducting tax") != std::string::npos && !deductor) deductor = i;
      if (page[i].find("Details of payment, tax deduction") != std::string::npos) heading = i;
    }
    EXPECT_GT(deductor, 0u);
    EXPECT_GT(heading, deductor);
  }
  ASSERT_EQ(last_->printed_totals().size(), 2u);
  EXPECT_DOUBLE_EQ(last_->printed_totals()[0], 300);
  EXPECT_DOUBLE_EQ(last_->printed_totals()[1], 400);
}

TEST_F(Form16A, AWidePrinterWidensTheCertificate) {
  entry(1, "SHAH", d(2024, 5, 10), 10000, 100, 0, 0, 0);
  report_settings_["PRINTERCOL"] = Usual(132);
  range({"SHAH"}, d(2024, 4, 1), d(2025, 3, 31));
  EXPECT_GE(last_->PAGEWIDTH, 85);
  report_settings_["PRINTERCOL"] = Usual(80);
  range({"SHAH"}, d(2024, 4, 1), d(2025, 3, 31));
  EXPECT_GE(last_->PAGEWIDTH, 79);
}

TEST_F(Form16A, OkWithoutATickedPartyIsRefused) {
  auto r = rt::make_ref<FORMTDS16A>();
  r->INIT(nullptr, false, true, false);
  r->ACFLGARRAY.add(Usual(Array{Usual("SHAH   "), Usual(false), Usual(0.0)}));
  EXPECT_FALSE(rt::is_true(r->UPDATEPARAM(nullptr)));
  ASSERT_FALSE(boxes_.boxes().empty());
  EXPECT_EQ(boxes_.boxes().back().text, "Please Select Account From Account List");
  EXPECT_FALSE(r->last_run().ran);
  r->DESTROY(nullptr);
}

TEST_F(Form16A, TheAccountListIsBuiltAfreshAndCancelKeepsTheEarlierChoice) {
  auto r = rt::make_ref<FORMTDS16A>();
  r->INIT(nullptr, false, true, false);
  std::vector<std::string> shown;
  host_.answer_modal([&shown](gui::Window& w) {
    auto& list = dynamic_cast<ui::SELECTIONWINDOW&>(w);
    for (const Usual& row : list.list().server()->DATA().items()) shown.push_back(util::rtrim(row.as_array()[1].str()));
    list.PBSELECT();  // the first account ticked
    list.PBOK();
    return Usual(true);
  });
  r->PBACLIST();
  ASSERT_EQ(shown.size(), 2u) << "no schedule: every account";
  EXPECT_EQ(shown[0], "RAO TRANSPORT") << "in name order";
  EXPECT_EQ(shown[1], "SHAH CONTRACTORS,NASIK") << "the station after the print name";
  ASSERT_EQ(r->ACFLGARRAY.size(), 2u);
  EXPECT_TRUE(rt::is_true(r->ACFLGARRAY[1].as_array()[2]));
  EXPECT_EQ(util::trim(r->ACFLGARRAY[1].as_array()[1].str()), "RAO");
  // Again: nothing ticked in the new list, and Cancel keeps the first choice.
  bool any_ticked = true;
  host_.answer_modal([&any_ticked, &r](gui::Window& w) {
    auto& list = dynamic_cast<ui::SELECTIONWINDOW&>(w);
    any_ticked = false;
    for (const Usual& row : list.list().server()->ARETURN.items()) any_ticked = any_ticked || rt::is_true(row.as_array()[2]);
    list.PBEXIT();
    return Usual(false);
  });
  r->PBACLIST();
  EXPECT_FALSE(any_ticked);
  EXPECT_TRUE(rt::is_true(r->ACFLGARRAY[1].as_array()[2])) << "the earlier choice stays";
  r->DESTROY(nullptr);
}

TEST_F(Form16A, ACertificateStartedFromItsListPrintsAtOnceAndLetsGoOfItsWindow) {
  header(6, "SHAH", "ACK-FIRST-B", "MUMBAI");
  entry(1, "SHAH", d(2024, 6, 10), 100000, 1000, 0, 0, 6);
  auto shell = rt::make_ref<gui::Window>();
  auto r = rt::make_ref<FORMTDS16A>();
  r->INIT(shell.get(), true);
  r->use_device(capture_);
  ASSERT_TRUE(r->PARAMWINDOW());
  EXPECT_TRUE(r->EXPOSE(Usual(true), Usual("SHAH"), Usual(6L)));
  EXPECT_TRUE(r->last_run().ran);
  EXPECT_FALSE(r->last_run().failed) << r->last_run().error;
  EXPECT_EQ(r->PARAMWINDOW(), nullptr) << "no parameter window is kept";
  const std::string text = all(pages());
  EXPECT_NE(text.find("Certificate No. 6"), std::string::npos) << text;
  EXPECT_NE(text.find("100000.00"), std::string::npos);
}

}  // namespace
