// The general ledger and the voucher check list run on a small company into
// the capture device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/ledger/checklist.h"
#include "accounting/ledger/ledgerreport.h"
#include "accounting/accounts/registry.h"
#include "accounting/masters/masters.h"
#include "accounting/vocabulary.h"
#include "data/dbfcreate.h"
#include "data/inventory/masters/usertables.h"
#include "data/nodetable.h"
#include "util/savedparams.h"
#include "util/tablestate.h"
#include "inventory/lookupfields.h"
#include "ui/controls/lookupedit.h"
#include "util/messages.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "data/accounting/vntype.h"
#include "platform/gui/host.h"
#include "util/dates.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"

namespace {

using namespace quim;
using test::joined_lines;
using test::line_of;
using namespace quim::accounting::ledger;
using data::accounting::GRLEDGER;
using rt::Array;
using rt::Date;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

class SmallBooks : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "GLPART", "LINK", "VHEADER", "VNTYPE", "SCHEDULE", "BKTYPE", "BKDETAIL"});
    report_settings_["EPSILON"] = Usual(0.01);
    report_settings_["CASH"] = Usual("CASH");
    report_settings_["PRINTVNO"] = Usual(true);
    folder_.rows<data::accounting::ACCOUNT>({
        {{"ACISNO", Usual("BANK")}, {"ACNAME", Usual("STATE BANK")}, {"ACPNAME", Usual("State Bank")},
         {"ACSTATION", Usual("PUNE")}, {"ACOPBAL", Usual(-10000.0)}},
        {{"ACISNO", Usual("CASH")}, {"ACNAME", Usual("CASH")}, {"ACPNAME", Usual("Cash")}, {"ACOPBAL", Usual(-500.0)}},
        {{"ACISNO", Usual("RMS")}, {"ACNAME", Usual("RAMESH MEDICAL")}, {"ACPNAME", Usual("Ramesh Medical")},
         {"ACOPBAL", Usual(2500.0)}},
        {{"ACISNO", Usual("ASHA")}, {"ACNAME", Usual("ASHA STORES")}, {"ACPNAME", Usual("Asha Stores")}},
        {{"ACISNO", Usual("ZEN")}, {"ACNAME", Usual("ZENITH")}, {"ACPNAME", Usual("Zenith")}},
        {{"ACISNO", Usual("RENT")}, {"ACNAME", Usual("RENT")}, {"ACPNAME", Usual("Rent")}},
    });
    folder_.rows<data::accounting::VNTYPE>({
        {{"VTSERIES", Usual("RC ")}, {"VTNAME", Usual("Receipt")}},
        {{"VTSERIES", Usual("JV ")}, {"VTNAME", Usual("Journal")}},
        {{"VTSERIES", Usual("CB ")}, {"VTNAME", Usual("Cash Book")}},
    });
  }
  void line(const char* series, const char* no, const char* item, const char* account, Date date, double amount,
            const char* narration = "", const char* reference = "") {
    auto gl = open<GRLEDGER>("GL_SR");
    ASSERT_TRUE(gl->UPDATERECORD(true, series, no, item, date, account, amount, narration, reference, {}));
    gl->CLOSE();
  }
  void header(const char* series, const char* no, Date date, const char* narration) {
    auto h = open<data::accounting::VHEADER>("VH_SR");
    ASSERT_TRUE(h->UPDATERECORD(true, series, no, date, "", {}, 0, "", std::optional<std::string>(narration)));
    h->CLOSE();
  }
  static Array rows_of(std::initializer_list<std::pair<const char*, double>> accounts) {
    Array rows;
    for (const auto& [code, opening] : accounts) rows.add(Usual(Array{Usual(code), Usual(true), Usual(opening)}));
    return rows;
  }
  std::vector<std::string> pages() {
    std::vector<std::string> out;
    for (std::size_t p = 0; p < capture_->pages().size(); ++p)
      for (const std::string& l : report::CaptureDevice::lines(capture_->pages()[p])) out.push_back(util::rtrim(l));
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  // The ledger of the accounts as the balance inquiry's print hands them.
  std::vector<std::string> ledger(const Array& rows, Date from, Date to, std::function<void(LEDGER&)> options = {}) {
    auto r = rt::make_ref<LEDGER>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    Array texts;
    for (std::size_t i = 1; i <= rows.size(); ++i) texts.add(Usual(Array{Usual("x")}));
    EXPECT_TRUE(r->EXPOSE(Usual(), Usual(), Usual(false), Usual(texts), Usual(rows)));
    r->DATEFROM = from;
    r->DATEUPTO = to;
    r->PRINTBALCOL = false;
    if (options) options(*r);
    EXPECT_TRUE(r->DIRECTRUN());
    EXPECT_FALSE(r->last_run().failed) << r->last_run().error;
    r->DESTROY(nullptr);
    return pages();
  }

  test::ReportSettings report_settings_;
  test::CodeLoaderScope codes_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
};

TEST_F(SmallBooks, BroughtForwardEntriesTotalsAndTheClosingFooter) {
  line("JV ", "000001", "\x80\x81", "RMS", d(2024, 4, 10), -1000, "Goods sent");  // before the period
  line("RC ", "000002", "\x80\x81", "RMS", d(2024, 5, 3), 700, "Cheque received", "R-7");
  line("JV ", "000003", "\x80\x81", "RMS", d(2024, 5, 20), -250, "Returned cheque charges");
  line("JV ", "000004", "\x80\x81", "RMS", d(2024, 5, 21), 0, "nothing");          // zero: never printed
  line("1SA", " 00005", "\x80\x81", "RMS", d(2024, 5, 22), -90, "opening bill");  // opening bill: never printed
  line("JV ", "000006", "\x80\x81", "RMS", d(2024, 7, 1), 55, "after the period");
  const auto out = ledger(rows_of({{"RMS", 2500}}), d(2024, 5, 1), d(2024, 5, 31));
  // 2500 Cr opening and 1000 debited before the period: 1500.00 Cr b/f;
  // the totals count it; zero, opening-bill and later lines stay out.
  const std::vector<std::string> expected = {
      "Date     V.No.      Particulars                         Dr.Amount     Cr.Amount",
      "--------------------------------------------------------------------------------",
      "01/05/24            By Balance b/f                                      1500.00",
      "03/05/24 RC  000002 By Cheque received                                   700.00",
      "20/05/24 JV  000003 To Returned cheque charges             250.00",
      "--------------------------------------------------------------------------------",
      "                    Total                                  250.00       2200.00",
      "--------------------------------------------------------------------------------",
      "Balance as on May 31,2024 :      1950.00 Cr",
  };
  const int head = line_of(out, "Date     V.No.");
  ASSERT_GE(head, 0) << joined_lines(out);
  ASSERT_GE(out.size(), head + expected.size()) << joined_lines(out);
  EXPECT_EQ(
      std::vector<std::string>(out.begin() + head, out.begin() + head + static_cast<int>(expected.size())),
      expected)
      << joined_lines(out);
  EXPECT_GE(line_of(out, "Ramesh Medical(RMS)"), 0) << "the account's heading";
}

TEST_F(SmallBooks, WithTheBalanceColumnTheLastEntryCarriesTheClosingAndNoFooterPrints) {
  line("JV ", "000003", "\x80\x81", "RMS", d(2024, 5, 20), -3000, "Goods sent");
  const auto out = ledger(rows_of({{"RMS", 2500}}), d(2024, 5, 1), d(2024, 5, 31), [](LEDGER& r) {
    r.PRINTBALCOL = true;
  });
  SCOPED_TRACE(joined_lines(out));
  const int jv = line_of(out, "JV  000003");
  ASSERT_GE(jv, 0);
  EXPECT_NE(out[jv].find("500.00 Dr"), std::string::npos);
  EXPECT_EQ(line_of(out, "Balance as on "), -1);
}

TEST_F(SmallBooks, AnAccountWithNothingInTheRangeAndNoOpeningPrintsNothing) {
  line("JV ", "000001", "\x80\x81", "RENT", d(2024, 7, 1), -100, "later");
  line("JV ", "000002", "\x80\x81", "ZEN", d(2024, 5, 2), -100, "in range");
  const auto out = ledger(rows_of({{"RENT", 0}, {"ZEN", 0}}), d(2024, 5, 1), d(2024, 5, 31));
  SCOPED_TRACE(joined_lines(out));
  EXPECT_EQ(line_of(out, "Rent"), -1);
  EXPECT_GE(line_of(out, "JV  000002"), 0);
  // No b/f line below EPSILON, and only one account's totals.
  EXPECT_EQ(line_of(out, "Balance b/f"), -1);
  const int total = line_of(out, "Total");
  EXPECT_EQ(line_of(out, "Total", total + 1), -1);
}

TEST_F(SmallBooks, AccountNamesShareAReceiptOverItsPartiesAndPrintWhatTheyDoNotCover) {
  // One bank line against three parties.
  line("RC ", "000001", "\x80\x81", "BANK", d(2024, 5, 3), -1000, "Collection");
  line("RC ", "000001", "\x80\x82", "RMS", d(2024, 5, 3), 500, "Ramesh");
  line("RC ", "000001", "\x80\x83", "ASHA", d(2024, 5, 3), 300, "Asha");
  line("RC ", "000001", "\x80\x84", "ZEN", d(2024, 5, 3), 200, "Zenith");
  // A voucher whose other line covers only part of the bank's amount.
  line("JV ", "000002", "\x80\x81", "BANK", d(2024, 5, 9), -800, "Transfer", "T-1");
  line("JV ", "000002", "\x80\x82", "RENT", d(2024, 5, 9), 600, "Rent part");
  const auto out = ledger(rows_of({{"BANK", -10000}}), d(2024, 5, 1), d(2024, 5, 31), [](LEDGER& r) {
    r.PRINTACNAME = true;
    r.PRINTBALCOL = true;
  });
  SCOPED_TRACE(joined_lines(out));
  const int ramesh = line_of(out, "RAMESH MEDICAL");
  const int asha = line_of(out, "ASHA STORES");
  const int zen = line_of(out, "ZENITH");
  ASSERT_GE(ramesh, 0);
  ASSERT_GT(asha, ramesh);
  ASSERT_GT(zen, asha);
  EXPECT_NE(out[ramesh].find("10500.00 Dr"), std::string::npos);
  EXPECT_NE(out[asha].find("10800.00 Dr"), std::string::npos);
  EXPECT_NE(out[zen].find("11000.00 Dr"), std::string::npos);
  const int rent = line_of(out, "To  RENT");
  ASSERT_GT(rent, zen);
  EXPECT_NE(out[rent].find("11600.00 Dr"), std::string::npos);
  // The 200.00 no line covers: one entry under the voucher type's name.
  const int rest = line_of(out, "To  Journal T-1");
  ASSERT_GT(rest, rent) << "the uncovered part is printed";
  EXPECT_NE(out[rest].find("200.00"), std::string::npos);
  EXPECT_NE(out[rest].find("11800.00 Dr"), std::string::npos);
}

TEST_F(SmallBooks, ACashBookEntryNamesTheCashAccountOrInTheCashLedgerTheOtherLineOfItsPair) {
  line("CB ", "240506", "\x80\x82", "RENT", d(2024, 5, 6), -400, "Shop rent");
  line("CB ", "240506", "\x80\x83", "CASH", d(2024, 5, 6), 400, "Shop rent");
  auto names = [](LEDGER& r) { r.PRINTACNAME = true; };
  auto rent = ledger(rows_of({{"RENT", 0}}), d(2024, 5, 1), d(2024, 5, 31), names);
  SCOPED_TRACE(joined_lines(rent));
  const int in_rent = line_of(rent, "To CASH");
  ASSERT_GE(in_rent, 0);
  auto cash = ledger(rows_of({{"CASH", -500}}), d(2024, 5, 1), d(2024, 5, 31), names);
  SCOPED_TRACE(joined_lines(cash));
  EXPECT_GE(line_of(cash, "By RENT"), 0);
  EXPECT_NE(cash[line_of(cash, "Balance as on ")].find("100.00 Dr"), std::string::npos);
}

TEST_F(SmallBooks, AReportFlagOnAndOneAccountNamedPrintsOnlyThatAccount) {
  line("JV ", "000001", "\x80\x81", "RMS", d(2024, 5, 2), -10, "one");
  line("JV ", "000002", "\x80\x81", "ZEN", d(2024, 5, 2), -20, "two");
  const auto out = ledger(rows_of({{"RMS", 0}, {"ZEN", 0}}), d(2024, 5, 1), d(2024, 5, 31), [](LEDGER& r) {
    r.REPFLAG = true;
    r.MACISNO = "ZEN    ";
  });
  SCOPED_TRACE(joined_lines(out));
  EXPECT_EQ(line_of(out, "JV  000001"), -1);
  EXPECT_GE(line_of(out, "JV  000002"), 0);
}

TEST_F(SmallBooks, TheMonthlySummaryFoldsADayBooksSeriesIntoOneLinePerMonth) {
  folder_.rows<data::accounting::BKTYPE>({{{"BKISNO", Usual("D1")}, {"BKNAME", Usual("RECEIPTS")},
                                           {"BKTYPE", Usual("M")}, {"BKVTSERIES", Usual("RC ")}}});
  folder_.rows<data::accounting::BKDETAIL>(
      {{{"BDBKISNO", Usual("D1")}, {"BDISNO", Usual("01")}, {"BDACISNO", Usual("BANK")}}});
  line("RC ", "000001", "\x80\x81", "BANK", d(2024, 5, 3), -100, "first");
  line("RC ", "000002", "\x80\x81", "BANK", d(2024, 5, 17), -250, "second");
  line("JV ", "000003", "\x80\x81", "BANK", d(2024, 5, 20), 40, "charges");
  line("RC ", "000004", "\x80\x81", "BANK", d(2024, 6, 2), -5, "june");
  const auto out = ledger(rows_of({{"BANK", 0}}), d(2024, 5, 1), d(2024, 6, 30), [](LEDGER& r) {
    r.PRINTSUMMARY = true;
    r.PRINTBALCOL = true;
  });
  SCOPED_TRACE(joined_lines(out));
  EXPECT_EQ(line_of(out, "000001"), -1);
  EXPECT_EQ(line_of(out, "000002"), -1);
  EXPECT_GE(line_of(out, "JV  000003"), 0) << "another series prints entry by entry";
  const int may = line_of(out, "May : Receipt");
  ASSERT_GE(may, 0);
  EXPECT_EQ(out[may].substr(0, 8), d(2024, 5, 17).dtoc()) << "dated with the last summarised entry";
  EXPECT_NE(out[may].find("350.00"), std::string::npos);
  EXPECT_NE(out[may].find("310.00 Dr"), std::string::npos) << "the balance takes the month's sum";
  const int june = line_of(out, "Jun : Receipt");
  ASSERT_GT(june, may);
  EXPECT_NE(out[june].find("315.00 Dr"), std::string::npos);
}

TEST_F(SmallBooks, EveryLinkOfALineIsNamedInItsParticulars) {
  line("SA ", "000012", "\x80\x81", "RMS", d(2024, 5, 3), -900, "Bill 12");
  line("RC ", "000004", "\x80\x81", "RMS", d(2024, 5, 9), 500, "Part one");
  line("RC ", "000005", "\x80\x81", "RMS", d(2024, 5, 10), 400, "Part two");
  folder_.rows<data::accounting::LINK>({
      {{"LINKGLSR", Usual("RC ")}, {"LINKGLVN", Usual("000004")}, {"LINKGLIS", Usual("\x80\x81")},
       {"LINKEDGLSR", Usual("SA ")}, {"LINKEDGLVN", Usual("000012")}, {"LINKEDGLIS", Usual("\x80\x81")},
       {"LINKAMOUNT", Usual(500.0)}},
      {{"LINKGLSR", Usual("RC ")}, {"LINKGLVN", Usual("000005")}, {"LINKGLIS", Usual("\x80\x81")},
       {"LINKEDGLSR", Usual("SA ")}, {"LINKEDGLVN", Usual("000012")}, {"LINKEDGLIS", Usual("\x80\x81")},
       {"LINKAMOUNT", Usual(400.0)}},
  });
  const auto out = ledger(rows_of({{"RMS", 0}}), d(2024, 5, 1), d(2024, 5, 31), [](LEDGER& r) {
    r.PRINTLINK = true;
    r.PRINTLINKED = true;
    r.PRINTBALCOL = true;
  });
  SCOPED_TRACE(joined_lines(out));
  // Beside the balance column the link's first 51 characters print.
  EXPECT_GE(line_of(out, "     Adjusted by : RC 000004 (500.00), RC 000005"), 0);
  EXPECT_GE(line_of(out, "Adjusted in : SA 000012 (500.00)"), 0);
  EXPECT_GE(line_of(out, "Adjusted in : SA 000012 (400.00)"), 0);
}

// ---- the parameter window ------------------------------------------------------------------

class LedgerParameters : public SmallBooks {
 protected:
  void SetUp() override {
    SmallBooks::SetUp();
    inventory::register_lookup_field_classes();
    accounting::masters::register_master_classes();
    accounting::register_account_master_classes();
    ASSERT_TRUE(data::GLOBALOPEN());
  }
  void TearDown() override {
    data::GLOBALCLOSE();
    SmallBooks::TearDown();
  }
  rt::Ref<LEDGER> shown(long kind, bool report_flag = true) {
    auto r = rt::make_ref<LEDGER>();
    r->INIT(nullptr, false, false);
    r->EXPOSE(Usual(""), Usual(kind), Usual(report_flag));
    EXPECT_NE(r->PARAMWINDOW(), nullptr);
    return r;
  }
  // OK pressed: what UPDATEPARAM answers and the boxes it showed.
  std::pair<bool, std::vector<std::string>> ok(LEDGER& r) {
    util::BoxRecorder boxes;
    const Usual v = r.UPDATEPARAM(r.PARAMWINDOW());
    std::vector<std::string> texts;
    for (const auto& b : boxes.boxes()) texts.push_back(b.text);
    return {!(v.is_logic() && !v.as_logic()), texts};
  }
};

TEST_F(LedgerParameters, TheRowsOfEachKindAndWhatOkRefuses) {
  auto general = shown(1);
  EXPECT_EQ(general->GETCONTROL(rt::Symbol("MSCNAME")), nullptr);
  ASSERT_NE(general->GETCONTROL(rt::Symbol("MACNAME")), nullptr);
  ASSERT_NE(general->GETCONTROL(rt::Symbol("PBACLIST")), nullptr);
  EXPECT_TRUE(general->GETCONTROL(rt::Symbol("PBACLIST"))->enabled());
  for (const char* box : {"PRINTSUMMARY", "PRINTZERO", "LPAGESKIP", "PRINTNARRATION", "PRINTACNAME", "PRINTREFNO",
                          "PRINTLINK", "PRINTLINKED", "PRINTBALCOL"})
    EXPECT_NE(general->GETCONTROL(rt::Symbol(box)), nullptr) << box;
  EXPECT_EQ(general->GETCONTROL(rt::Symbol("PRINTSUMMARY"))->description(),
            "Effective when multi-column daybooks are designed.");
  EXPECT_EQ(ok(*general), (std::pair<bool, std::vector<std::string>>{false, {"Select Account Name From Account List"}}));
  // A ticked account in the list is enough: the run goes on to the output.
  general->ACFLGARRAY = Array{Usual(Array{Usual("RMS"), Usual(true), Usual(0.0)})};
  EXPECT_EQ(ok(*general).second, std::vector<std::string>{});
  EXPECT_TRUE(general->last_run().ran);
  general->PARAMWINDOW()->PUSHEXITBUTTON();

  auto sub = shown(2);
  ASSERT_NE(sub->GETCONTROL(rt::Symbol("MSCNAME")), nullptr);
  sub->ACFLGARRAY = Array{Usual(Array{Usual("RMS"), Usual(true), Usual(0.0)})};
  EXPECT_EQ(ok(*sub), (std::pair<bool, std::vector<std::string>>{false, {"Empty Schedule Name"}}));
  sub->PARAMWINDOW()->PUSHEXITBUTTON();

  // The balance inquiry's print: the options and the period only, no check.
  auto handed = shown(1, false);
  EXPECT_EQ(handed->GETCONTROL(rt::Symbol("MACNAME")), nullptr);
  EXPECT_EQ(handed->GETCONTROL(rt::Symbol("PBACLIST")), nullptr);
  EXPECT_NE(handed->GETCONTROL(rt::Symbol("PRINTBALCOL")), nullptr);
  EXPECT_EQ(ok(*handed).second, std::vector<std::string>{});
  handed->PARAMWINDOW()->PUSHEXITBUTTON();
}

TEST_F(LedgerParameters, TheSubLedgerOffersOtherSchedulesAndNarrowsTheAccountsToTheChosenOne) {
  folder_.rows<data::accounting::SCHEDULE>({
      {{"SCISNO", Usual(3L)}, {"SCNAME", Usual("SUNDRY DEBTORS")}, {"SCGLFLAG", Usual(false)}},
      {{"SCISNO", Usual(9L)}, {"SCNAME", Usual("CASH AND BANK")}, {"SCGLFLAG", Usual(true)}},
  });
  folder_.rows<data::accounting::ACCOUNT>({
      {{"ACISNO", Usual("D1")}, {"ACNAME", Usual("DEBTOR ONE")}, {"ACSCISNO", Usual(3L)}},
      {{"ACISNO", Usual("D2")}, {"ACNAME", Usual("DEBTOR TWO")}, {"ACSCISNO", Usual(3L)}},
  });
  auto r = shown(2);
  auto* schedule = dynamic_cast<ui::TBTABLESLE*>(r->GETCONTROL(rt::Symbol("MSCNAME")));
  auto* account = dynamic_cast<ui::TBTABLESLE*>(r->GETCONTROL(rt::Symbol("MACNAME")));
  ASSERT_TRUE(schedule && account);
  auto rows_of_field = [](ui::TBTABLESLE& f, const char* field) {
    std::vector<std::string> out;
    auto* s = dynamic_cast<data::DBFSERVER*>(f.TBSERVER.get());
    if (!s) return out;
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1)) out.push_back(util::trim(rt::text_or_empty(s->FIELDGET(Usual(field)))));
    return out;
  };
  EXPECT_EQ(rows_of_field(*schedule, "SCNAME"), std::vector<std::string>{"SUNDRY DEBTORS"});
  EXPECT_EQ(rows_of_field(*account, "ACISNO").size(), 8u) << "every account before a schedule is chosen";
  schedule->set_value(Usual("SUNDRY DEBTORS"));
  EXPECT_TRUE(r->TBSLEVALID_MSCNAME());
  EXPECT_EQ(r->MSCISNO, 3);
  EXPECT_EQ(rows_of_field(*account, "ACISNO"), (std::vector<std::string>{"D1", "D2"}));
  // An account typed closes the list button; cleared, it opens again.
  account->set_value(Usual("DEBTOR TWO"));
  EXPECT_TRUE(r->TBSLEVALID_MACNAME());
  EXPECT_EQ(r->MACISNO, "D2     ");
  EXPECT_FALSE(r->GETCONTROL(rt::Symbol("PBACLIST"))->enabled());
  account->set_value(Usual(""));
  EXPECT_TRUE(r->TBSLEVALID_MACNAME());
  EXPECT_EQ(r->MACISNO, std::string(7, ' '));
  EXPECT_TRUE(r->GETCONTROL(rt::Symbol("PBACLIST"))->enabled());
  r->PARAMWINDOW()->PUSHEXITBUTTON();
}

TEST_F(LedgerParameters, TheOptionsAreKeptPerUserButNotThePeriod) {
  make({"URFILE"});
  util::services().open_user_param_table = []() -> rt::Ref<util::TableServer> {
    return data::open_made_table<data::inventory::URFILE>("UR_CN");
  };
  util::services().user_code = [] { return std::string("U7"); };
  line("JV ", "000001", "\x80\x81", "RMS", d(2024, 5, 2), -10, "one");
  {
    auto r = shown(1);
    r->ACFLGARRAY = Array{Usual(Array{Usual("RMS"), Usual(true), Usual(0.0)})};
    r->use_device(capture_);
    for (const char* box : {"PRINTSUMMARY", "LPAGESKIP", "PRINTACNAME", "PRINTLINKED"})
      r->GETCONTROL(rt::Symbol(box))->set_value(Usual(true));
    for (const char* box : {"PRINTZERO", "PRINTNARRATION"}) r->GETCONTROL(rt::Symbol(box))->set_value(Usual(false));
    r->GETCONTROL(rt::Symbol("ZZDATEFROM"))->set_value(Usual(d(2024, 5, 1)));
    r->GETCONTROL(rt::Symbol("ZZDATEUPTO"))->set_value(Usual(d(2024, 5, 31)));
    EXPECT_EQ(ok(*r).second, std::vector<std::string>{});
    EXPECT_TRUE(r->last_run().ran);
    r->PARAMWINDOW()->PUSHEXITBUTTON();
  }
  // Twelve values: the eight options around the period and two blank texts.
  std::vector<Usual> stored(12);
  ASSERT_TRUE(util::RESTPARAMSUSER("WM20002.REP", stored));
  ASSERT_TRUE(stored[4].is_date() && stored[5].is_date());
  EXPECT_EQ(stored[4].as_date(), d(2024, 5, 1));
  EXPECT_EQ(stored[5].as_date(), d(2024, 5, 31));
  EXPECT_EQ(rt::text_or_empty(stored[6]), std::string(30, ' '));
  EXPECT_TRUE(rt::is_true(stored[11]));
  auto again = shown(1);
  EXPECT_TRUE(again->PRINTSUMMARY);
  EXPECT_FALSE(again->PRINTZERO);
  EXPECT_TRUE(again->LPAGESKIP);
  EXPECT_FALSE(again->PRINTNARRATION);
  EXPECT_TRUE(again->PRINTACNAME);
  EXPECT_FALSE(again->PRINTLINK);
  EXPECT_TRUE(again->PRINTLINKED);
  EXPECT_NE(again->DATEFROM, d(2024, 5, 1)) << "the period is not restored";
  EXPECT_TRUE(rt::is_true(again->GETPARAMVALUE(rt::Symbol("PRINTACNAME"))));
  again->PARAMWINDOW()->PUSHEXITBUTTON();
  util::services().open_user_param_table = nullptr;
  util::services().user_code = nullptr;
}

// ---- the voucher check list --------------------------------------------------------------

class CheckList : public SmallBooks {
 protected:
  std::vector<std::string> run(Date from, Date to, const std::string& series = {}, const std::string& name = {}) {
    auto r = rt::make_ref<VNPRINT>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    r->DATEFROM = from;
    r->DATEUPTO = to;
    r->MVTSERIES = series;
    r->MVTNAME = name;
    EXPECT_TRUE(r->open_tables());
    EXPECT_TRUE(r->DIRECTRUN());
    r->DESTROY(nullptr);
    return pages();
  }
};

TEST_F(CheckList, EachVoucherWithItsLinesNarrationAndAnEmptyRowInDateOrder) {
  line("RC ", "000002", "\x80\x81", "BANK", d(2024, 4, 2), -1000, "line narration");
  line("RC ", "000002", "\x80\x82", "RMS", d(2024, 4, 2), 600, "");
  line("RC ", "000002", "\x80\x83", "ASHA", d(2024, 4, 2), 400, "");
  header("RC ", "000002", d(2024, 4, 2), "Collections of the second");
  line("JV ", "000001", "\x80\x81", "RENT", d(2024, 4, 1), -50, "Rent of the first, no header");
  line("JV ", "000001", "\x80\x82", "CASH", d(2024, 4, 1), 50, "");
  line("JV ", "000009", "\x80\x81", "RENT", d(2024, 4, 5), -50, "later");
  const auto out = run(d(2024, 4, 1), d(2024, 4, 3));
  SCOPED_TRACE(joined_lines(out));
  const int first = line_of(out, "JV -000001");
  const int second = line_of(out, "RC -000002");
  ASSERT_GE(first, 0);
  ASSERT_GT(second, first);
  EXPECT_NE(out[first + 2].find("Rent of the first, no header"), std::string::npos);
  EXPECT_NE(out[second].find("State Bank,PUNE"), std::string::npos);
  EXPECT_NE(out[second].find("1000.00 Dr"), std::string::npos);
  EXPECT_EQ(out[second + 1].substr(0, 20), std::string(20, ' ').substr(0, out[second + 1].find_first_not_of(' ')));
  EXPECT_NE(out[second + 1].find("Ramesh Medical"), std::string::npos);
  EXPECT_NE(out[second + 1].find("600.00 Cr"), std::string::npos);
  EXPECT_NE(out[second + 2].find("400.00 Cr"), std::string::npos);
  EXPECT_NE(out[second + 3].find("Collections of the second"), std::string::npos);
  EXPECT_TRUE(util::trim(out[second + 4]).empty());
  EXPECT_EQ(line_of(out, "000009"), -1);
  EXPECT_EQ(line_of(out, "Voucher Type:"), -1);
}

TEST_F(CheckList, OneTypeListsOnlyItsSeriesUnderItsName) {
  line("RC ", "000002", "\x80\x81", "BANK", d(2024, 4, 2), -100, "r");
  line("RC ", "000002", "\x80\x82", "RMS", d(2024, 4, 2), 100, "");
  line("JV ", "000001", "\x80\x81", "RENT", d(2024, 4, 1), -50, "j");
  line("JV ", "000001", "\x80\x82", "CASH", d(2024, 4, 1), 50, "");
  const auto out = run(d(2024, 4, 1), d(2024, 4, 3), "RC", "Receipt");
  SCOPED_TRACE(joined_lines(out));
  const int head = line_of(out, "Voucher Type: Receipt");
  ASSERT_GE(head, 0);
  EXPECT_GT(out[head].find("Voucher Type"), 20u) << "centred";
  EXPECT_GE(line_of(out, "RC -000002"), 0);
  EXPECT_EQ(line_of(out, "JV -000001"), -1);
}

}  // namespace
