// The day books: the rules they share, the journal-form and multi-column
// books run into the capture device on a small company, and the
// dispatcher's choice of printer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "accounting/books/registration.h"
#include "accounting/daybook/bookprint.h"
#include "accounting/daybook/bookrules.h"
#include "accounting/daybook/columnbook.h"
#include "accounting/daybook/journalbook.h"
#include "accounting/daybook/registration.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/grledger.h"
#include "platform/gui/host.h"
#include "platform/runtime/functions.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"

namespace {

using namespace quim;
using namespace quim::accounting::daybook;
using data::accounting::GRLEDGER;
using rt::Date;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

// ============================================================ the rules

TEST(DayBookRules, ASeriesListHoldsWholeCodesOnly) {
  struct Case {
    const char* series;
    const char* list;
    bool taken;
  } cases[] = {
      {"SI ", "ASIP", false}, {"AS ", "ASIP", true}, {"IP ", "ASIP", true},  {"CB ", "CBJV", true},
      {"JV ", "CBJV", true},  {"BJ ", "CBJV", false}, {"WD ", "", true},     {"S  ", "JVS", true},
      {"JV ", "JV ", true},   {"J  ", "J", true},     {"JV ", "J", false},   {"DP ", "WDDP", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(book_takes_series(c.series, c.list), c.taken) << "'" << c.series << "' in '" << c.list << "'";
  EXPECT_EQ(series_units("CBJV "), (std::vector<std::string>{"CB", "JV"}));
  EXPECT_EQ(book_series_list("JVD"), "JVD ");
  EXPECT_EQ(series_key("CB"), "CB ");
  EXPECT_EQ(series_key("J"), "J  ");
}

TEST(DayBookRules, CellTexts) {
  EXPECT_EQ(caption_lines("Cash", 10), (std::pair<std::string, std::string>{"Cash", ""}));
  EXPECT_EQ(caption_lines("Receipts Cash", 8), (std::pair<std::string, std::string>{"Receipt-", "s Cash"}));
  EXPECT_EQ(day_text(d(2024, 4, 5)), "Apr 05");
  EXPECT_EQ(month_label(d(2007, 4, 30)), "Apr 07");
  EXPECT_EQ(shown_voucher_number("JV", "JV ", "000123"), "000123");
  EXPECT_EQ(shown_voucher_number("JVSI", "JV ", "000123"), "JV0123");
  EXPECT_EQ(shown_voucher_number("", "CB ", "240503"), "CB0503");
  EXPECT_EQ(centred_book_name("  JOURNAL "), std::string(11, ' ') + "JOURNAL" + std::string(12, ' '));
  EXPECT_EQ(journal_particulars("Rent", 0, 500, "To ", "", 6), "To Rent  ");
  EXPECT_EQ(journal_particulars("Rent", 500, 0, "To ", "", 6), "Rent  Dr.");
  EXPECT_EQ(journal_particulars("Rent", 0, 500, "", "Cr.", 6), "Rent  Cr.");
}

TEST(DayBookRules, TheContraLineIsAdjacentOnlyWhenItBelongsToTheVoucherOnTheOtherSide) {
  const LedgerSide master{"JV ", "000001", -500};
  EXPECT_TRUE(adjacent_is_contra(master, {"JV ", "000001", 500}));
  EXPECT_FALSE(adjacent_is_contra(master, {"JV ", "000002", 500}));  // another voucher
  EXPECT_FALSE(adjacent_is_contra(master, {"JV ", "000001", -20}));  // the same side
  const std::vector<LedgerSide> voucher = {
      {"JV ", "000001", -500}, {"JV ", "000001", -20}, {"JV ", "000001", 300}, {"JV ", "000001", 220}};
  EXPECT_EQ(first_other_side(master, voucher), std::optional<std::size_t>(2));
  EXPECT_EQ(first_other_side({"JV ", "000001", 300}, voucher), std::optional<std::size_t>(0));
  EXPECT_EQ(first_other_side(master, std::vector<LedgerSide>{{"JV ", "000001", -500}}), std::nullopt);
}

TEST(DayBookRules, BillRuns) {
  const std::vector<BillLine> lines = {{"SI ", "101"}, {"SI ", "101"}, {"SI ", "102"}, {"SI ", "103"},
                                       {"AS ", "7"},   {"SI ", "107"}, {"AS ", "X9"},  {"AS ", "X10"},
                                       {"AS ", "8"}};
  EXPECT_EQ(bill_list_rows(lines),
            (std::vector<std::string>{"Bills For Series (SI )  Are:101-103,107",
                                      // a number that is not all digits stands alone
                                      "Bills For Series (AS )  Are:7-7,X9-X9,X10-X10,8"}));
  std::vector<BillLine> many;
  for (int i = 0; i < 40; i += 2) many.push_back({"SI ", std::to_string(1000 + i)});
  const std::vector<std::string> rows = bill_list_rows(many);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0].size(), 75u);
  std::string joined;
  for (const std::string& r : rows) joined += r;
  EXPECT_EQ(joined, "Bills For Series (SI )  Are:" + [] {
    std::string s;
    for (int i = 0; i < 38; i += 2) s += std::to_string(1000 + i) + "-" + std::to_string(1000 + i) + ",";
    return s + "1038";
  }());
}

// The design of the multi-column tests: a cash column (account), a sales
// column (schedule 20) and a "C" column.
std::vector<DesignColumn> design() {
  return {{"A", "CASH", 0, "Y", "Y", false}, {"S", "", 20, "Y", "Y", false}, {"C", "", 0, "Y", "Y", true}};
}

TEST(DayBookRules, VoucherSums) {
  const auto cols = design();
  const bool by_schedule = takes_by_schedule(cols);
  EXPECT_FALSE(by_schedule);  // the last decisive row is "C"
  // Cash sale: cash debit, sales credit; rent outside the design.
  const std::vector<BookLine> sale = {{"CASH", 9, -1000, "cash sale", "", {Usual(), Usual(), Usual("a")}},
                                      {"SALES", 20, 1000, "", "", {Usual(), Usual(), Usual("b")}}};
  VoucherSums v = sum_voucher(cols, sale, by_schedule, true, false);
  EXPECT_TRUE(v.matched);
  EXPECT_DOUBLE_EQ(v.amounts[0], -1000);
  EXPECT_DOUBLE_EQ(v.amounts[1], 1000);
  EXPECT_EQ(v.block_values[2].str(), "b");  // the voucher's last line decides
  ASSERT_EQ(v.rows.size(), 1u);             // the sales line opens the row (schedule column, name printed)
  EXPECT_EQ(v.rows[0].account, "SALES");

  // Outside the design: not printed even with other accounts included.
  const std::vector<BookLine> rent = {{"RENT", 30, -500, "", "", {}}, {"BANK", 9, 500, "", "", {}}};
  EXPECT_FALSE(sum_voucher(cols, rent, by_schedule, true, true).matched);

  // Lines outside the columns: one row with their sum, or a row each when
  // other accounts are included with the name printed.
  const std::vector<BookLine> mixed = {{"CASH", 9, 800, "", "", {}},
                                       {"RENT", 30, -500, "rent", "R1", {}},
                                       {"WAGES", 31, -300, "wages", "", {}}};
  v = sum_voucher(cols, mixed, by_schedule, true, false);
  ASSERT_EQ(v.rows.size(), 1u);
  EXPECT_EQ(v.rows[0].account, "RENT");
  EXPECT_DOUBLE_EQ(v.rows[0].amount, -800);
  EXPECT_EQ(v.rows[0].reference, "R1");
  v = sum_voucher(cols, mixed, by_schedule, true, true);
  ASSERT_EQ(v.rows.size(), 2u);
  EXPECT_EQ(v.rows[1].account, "WAGES");

  // A matched voucher without a row of its own prints one blank row.
  v = sum_voucher(cols, std::vector<BookLine>{{"CASH", 9, 800, "", "", {}}}, by_schedule, true, false);
  ASSERT_EQ(v.rows.size(), 1u);
  EXPECT_EQ(v.rows[0].account, std::string(7, ' '));
  EXPECT_DOUBLE_EQ(v.rows[0].amount, 0);

  // One line in two columns counts in both; a side flagged "N" is not taken.
  std::vector<DesignColumn> twice = {{"A", "CASH", 0, "Y", "Y", false}, {"S", "", 9, "N", "Y", false}};
  v = sum_voucher(twice, std::vector<BookLine>{{"CASH", 9, 400, "", "", {}}}, false, false, false);
  EXPECT_DOUBLE_EQ(v.amounts[0], 400);
  EXPECT_DOUBLE_EQ(v.amounts[1], 400);
  v = sum_voucher(twice, std::vector<BookLine>{{"CASH", 9, -400, "", "", {}}}, false, false, false);
  EXPECT_DOUBLE_EQ(v.amounts[0], -400);
  EXPECT_DOUBLE_EQ(v.amounts[1], 0);

  EXPECT_TRUE(bracketed_net(100, true, 2));
  EXPECT_FALSE(bracketed_net(100, true, 1));
  EXPECT_TRUE(bracketed_net(-100, false, 3));
}

// ============================================================ a small company

class DayBooks : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    old_boxes_ = util::set_box_handler([this](const util::Box& b) {
      boxes_.push_back(b.caption + ": " + b.text);
      return true;
    });
    make({"ACCOUNT", "SCHEDULE", "VHEADER", "GRLEDGER", "GLPART", "BKTYPE", "BKDETAIL"});
    accounting::books::register_book_classes();
    register_day_book_classes();
    folder_.rows<data::accounting::ACCOUNT>({
        {{"ACISNO", Usual("CASH")}, {"ACNAME", Usual("CASH IN HAND")}, {"ACPNAME", Usual("Cash")},
         {"ACSCISNO", Usual(9L)}, {"ACOPBAL", Usual(-1000.0)}},
        {{"ACISNO", Usual("BANK")}, {"ACNAME", Usual("STATE BANK")}, {"ACPNAME", Usual("State Bank")},
         {"ACSCISNO", Usual(9L)}},
        {{"ACISNO", Usual("SALES")}, {"ACNAME", Usual("SALES A/C")}, {"ACPNAME", Usual("Sales")},
         {"ACSCISNO", Usual(20L)}},
        {{"ACISNO", Usual("RENT")}, {"ACNAME", Usual("RENT")}, {"ACPNAME", Usual("Rent")}, {"ACSCISNO", Usual(30L)}},
        {{"ACISNO", Usual("ASHA")}, {"ACNAME", Usual("ASHA MEDICALS")}, {"ACPNAME", Usual("Asha Medicals")},
         {"ACSCISNO", Usual(40L)}, {"ACSTATION", Usual("PUNE")}},
    });
    // Records in this order: the rent voucher's contra line is not the
    // record next to the cash line.
    line("JV ", "000001", "01", d(2024, 5, 3), "RENT", -500, "Rent for May");
    line("JV ", "000002", "01", d(2024, 5, 3), "ASHA", -200, "Advance");
    line("JV ", "000001", "02", d(2024, 5, 3), "CASH", 500, "");
    line("JV ", "000002", "02", d(2024, 5, 3), "BANK", 200, "");
    line("SI ", "000003", "01", d(2024, 5, 10), "CASH", -1000, "Cash sale", "101");
    line("SI ", "000003", "02", d(2024, 5, 10), "SALES", 1000, "", "101");
    line("AS ", "000004", "01", d(2024, 6, 2), "ASHA", -300, "Credit sale", "102");
    line("AS ", "000004", "02", d(2024, 6, 2), "SALES", 300, "", "102");
    line("CB ", "240604", "01", d(2024, 6, 4), "CASH", 0.005, "tiny");
    line("JV ", "000005", "01", d(2024, 4, 20), "CASH", -100, "Before the period");
    line("JV ", "000005", "02", d(2024, 4, 20), "RENT", 100, "");
  }
  void TearDown() override {
    util::set_box_handler(old_boxes_);
    AccountingTables::TearDown();
  }
  // The boxes shown since the last call.
  std::vector<std::string> take_boxes() { return std::exchange(boxes_, {}); }
  void line(const char* series, const char* no, const char* item, Date date, const char* account, double amount,
            const char* narration, const char* reference = "") {
    folder_.rows<GRLEDGER>({{{"GLVTSERIES", Usual(series)}, {"GLVHNO", Usual(no)}, {"GLISNO", Usual(item)},
                             {"GLDATE", Usual(date)}, {"GLACISNO", Usual(account)}, {"GLAMOUNT", Usual(amount)},
                             {"GLREFVNO", Usual(reference)}}});
    if (*narration) {
      auto gl = open<GRLEDGER>("GL_SR");
      gl->PUTNARRATION(series, no, item, narration);
      gl->CLOSE();
    }
  }
  void book(const char* code, const char* name, const char* type, const char* link,
            std::initializer_list<std::pair<const char*, Usual>> more = {}) {
    test::Values v = {{"BKISNO", Usual(code)}, {"BKNAME", Usual(name)},   {"BKTYPE", Usual(type)},
                      {"BKDRAMT", Usual("Dr.Amount")}, {"BKCRAMT", Usual("Cr.Amount")}};
    v.push_back({std::string(type) == "A" || std::string(type) == "C" ? "BKACISNO" : "BKVTSERIES", Usual(link)});
    for (const auto& [f, x] : more) v.push_back({f, x});
    folder_.rows<data::accounting::BKTYPE>({v});
  }
  void column(const char* book, const char* no, const char* type, const char* account, long schedule,
              const char* heading, const char* block = "") {
    folder_.rows<data::accounting::BKDETAIL>({{{"BDBKISNO", Usual(book)}, {"BDISNO", Usual(no)},
                                               {"BDTYPE", Usual(type)}, {"BDACISNO", Usual(account)},
                                               {"BDSCISNO", Usual(schedule)}, {"BDDRFLAG", Usual("Y")},
                                               {"BDCRFLAG", Usual("Y")}, {"BDCOLDESC", Usual(heading)},
                                               {"BDCOLWIDTH", Usual(10L)}, {"BDWCOND", Usual(block)}}});
  }
  // The lines of every page of the last run, trimmed on the right.
  std::vector<std::string> take_lines() {
    std::vector<std::string> out;
    for (const std::string& p : capture_->pages())
      for (const std::string& l : report::CaptureDevice::lines(p)) out.push_back(util::rtrim(l));
    last_ = capture_;
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  // The rows between the column heading's rule and the end, without rules
  // and blank rows: what a reader compares.
  static std::vector<std::string> body(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
      const std::string t = util::trim(l);
      if (t.empty() || t.find_first_not_of("-=+|") == std::string::npos) continue;
      out.push_back(t);
    }
    return out;
  }
  static bool has(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  static std::string squeezed(std::string s) {
    std::string out;
    for (char c : s)
      if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    return util::trim(out);
  }
  template <class R>
  void prepare(R& r, Date from, Date to) {
    r.INIT(nullptr, false, true, false);
    r.PRINTOPT = report::kScreen;
    r.use_device(capture_);
    r.DATEFROM = from;
    r.DATEUPTO = to;
  }
  std::vector<std::string> run_journal(const char* code, const char* type, const char* link, Date from, Date to,
                                       bool blank_line = false, bool separate = false) {
    auto r = rt::make_ref<BK_PRINTACJ>();
    prepare(*r, from, to);
    r->MBKISNO = code;
    r->MBKNAME = centred_book_name(code);
    r->MBKTYPE = type;
    r->MBKLINK = std::string(type) == "A" || std::string(type) == "C" ? std::string(link) : book_series_list(link);
    r->MBKDRAMT = "Dr.Amount";
    r->MBKCRAMT = "Cr.Amount";
    r->LPAGESKIP = std::string(type) == "C";
    r->LPRINTBLANKLINE = blank_line;
    r->PRINTSEPARATE = separate;
    EXPECT_TRUE(r->DIRECTRUN());
    EXPECT_FALSE(r->last_run().failed) << r->last_run().error;
    r->DESTROY(nullptr);
    return take_lines();
  }
  std::vector<std::string> run_columns(const char* code, const char* series, long mode, Date from, Date to,
                                       bool others = false, bool* failed = nullptr,
                                       std::function<void(BK_PRINTCOLLINK&)> choose = {}) {
    auto r = rt::make_ref<BK_PRINTCOL>();
    prepare(*r, from, to);
    auto e = rt::make_ref<BK_PRINTCOLLINK>();
    e->UPDATEVARS(Usual(code), Usual(code), Usual("M"), Usual(series), Usual("Dr"), Usual("Cr"), Usual(others),
                  Usual(true), r.get());
    e->MBKMODE = mode;
    if (choose) choose(*e);
    r->set_engine(e);
    r->DIRECTRUN();
    if (failed) *failed = r->last_run().failed;
    else
      EXPECT_FALSE(r->last_run().failed) << r->last_run().error;
    r->DESTROY(nullptr);
    return take_lines();
  }

  test::ReportSettings report_settings_;
  test::CodeLoaderScope codes_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
  std::shared_ptr<report::CaptureDevice> last_;  // the device of the last run
  std::vector<std::string> boxes_;
  util::BoxHandler old_boxes_;
};

TEST_F(DayBooks, AJournalBookPrintsEachVoucherOfItsSeriesWithToAndDr) {
  report_settings_["PRINTVNO"] = Usual(true);
  const auto out = body(run_journal("JB", "J", "JV", d(2024, 5, 1), d(2024, 5, 31)));
  std::vector<std::string> rows;
  bool started = false;
  for (const std::string& l : out) {
    if (l.find("Particulars") != std::string::npos) {
      started = true;
      continue;
    }
    if (started) rows.push_back(squeezed(l));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "May 3 JV -000001 Rent Dr. 500.00",
                      "To Cash 500.00",
                      "[ Rent for May ]",
                      "May 3 JV -000002 Asha Medicals Dr. 200.00",
                      "To State Bank 200.00",
                      "[ Advance ]",
                  }));
}

TEST_F(DayBooks, AnOthersBookOfSeveralSeriesTakesWholeCodesAndWritesCr) {
  // "ASIP": the credit sale of AS is printed, the cash sale of SI is not.
  const auto out = body(run_journal("OB", "O", "ASIP", d(2024, 4, 1), d(2024, 6, 30)));
  EXPECT_TRUE(has(out, "Credit sale"));
  EXPECT_FALSE(has(out, "Cash sale"));
  bool cr = false;
  for (const std::string& l : out)
    if (squeezed(l).find("Sales Cr. 300.00") != std::string::npos) cr = true;
  EXPECT_TRUE(cr);
  EXPECT_FALSE(has(out, "To Sales"));
}

TEST_F(DayBooks, AnAccountBookCarriesTheBalanceAndNamesTheContraOfTheVoucher) {
  const auto out = body(run_journal("CA", "A", "CASH", d(2024, 5, 1), d(2024, 6, 30)));
  std::vector<std::string> rows;
  for (const std::string& l : out) rows.push_back(squeezed(l));
  auto find = [&](const std::string& t) {
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].find(t) != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  // b/f: the opening 1000 Dr and the April line 100 Dr.
  const int bf = find("To Balance b/f");
  ASSERT_GE(bf, 0);
  EXPECT_NE(rows[bf].find("1100.00"), std::string::npos) << rows[bf];
  // The rent voucher's contra is Rent, found within the voucher, not the
  // adjacent record of the other voucher.
  const int rent = find("By RENT");
  ASSERT_GE(rent, 0) << ::testing::PrintToString(rows);
  EXPECT_NE(rows[rent].find("500.00"), std::string::npos);
  EXPECT_EQ(find("By ASHA"), -1);
  EXPECT_EQ(find("By STATE BANK"), -1);
  // The day's total and the carried balance agree: 1100 - 500 = 600 Dr.
  const int cf = find("By Balance c/f");
  ASSERT_GT(cf, rent);
  EXPECT_NE(rows[cf].find("600.00"), std::string::npos) << rows[cf];
  EXPECT_NE(rows[find("Total for date 03/05/24")].find("1100.00 1100.00"), std::string::npos);
  // The run spans two months: its grand total and last balance, dated the
  // day after the last date. 600 + 1000 = 1600 Dr, the tiny cash-book line
  // counted in the balance but printing nothing.
  const int grand = find("Grand Total");
  ASSERT_GE(grand, 0);
  EXPECT_GE(find("Total for Month May"), 0);
  const int last = find("Balance c/f");
  EXPECT_GT(find("Balance c/f"), -1);
  EXPECT_NE(rows.back().find("1599.99"), std::string::npos) << rows.back();
  (void)last;
}

TEST_F(DayBooks, ACashBookShowsACashVoucherWithSeveralContrasAsOneEntryOrOneRowEach) {
  line("CB ", "240515", "01", d(2024, 5, 15), "CASH", -700, "Collections of the day");
  line("CB ", "240515", "02", d(2024, 5, 15), "ASHA", 400, "Bill 101");
  line("CB ", "240515", "03", d(2024, 5, 15), "RENT", 300, "Sublet");
  std::vector<std::string> rows;
  const auto all = run_journal("CK", "C", "CASH", d(2024, 5, 15), d(2024, 5, 15));
  for (const std::string& l : body(all)) rows.push_back(squeezed(l));
  // A page of the day, named by it; no date column.
  EXPECT_TRUE(has(rows, "CK for Wednesday, May 15,2024")) << ::testing::PrintToString(rows);
  EXPECT_TRUE(has(rows, "V.No. Particulars Dr.Amount Cr.Amount"));
  auto after = [&](const std::string& first) {
    std::vector<std::string> out;
    bool on = false;
    for (const std::string& r : rows) {
      if (r.find(first) != std::string::npos) on = true;
      if (on) out.push_back(r);
    }
    return out;
  };
  const std::vector<std::string> entry = after("Collections of the day");
  ASSERT_GE(entry.size(), 5u) << ::testing::PrintToString(rows);
  EXPECT_NE(entry[0].find("To Collections of the day 700.00"), std::string::npos) << entry[0];
  EXPECT_EQ(entry[1], "Asha Medicals 400.00 Cr");
  EXPECT_EQ(entry[2], "[Bill 101]");
  EXPECT_EQ(entry[3], "Rent 300.00 Cr");
  EXPECT_EQ(entry[4], "[Sublet]");

  rows.clear();
  for (const std::string& l : body(run_journal("CK", "C", "CASH", d(2024, 5, 15), d(2024, 5, 15), false, true)))
    rows.push_back(squeezed(l));
  const std::vector<std::string> separate = after("To Asha Medicals");
  ASSERT_GE(separate.size(), 3u) << ::testing::PrintToString(rows);
  EXPECT_NE(separate[0].find("400.00"), std::string::npos) << separate[0];
  EXPECT_EQ(separate[1], "[ Bill 101 ]");
  EXPECT_NE(separate[2].find("To Rent"), std::string::npos) << separate[2];
  EXPECT_NE(separate[2].find("300.00"), std::string::npos) << separate[2];
  EXPECT_FALSE(has(rows, "Collections of the day 700.00"));
}

TEST_F(DayBooks, AMultiColumnBookSumsItsColumnsPerVoucher) {
  book("MC", "SALES BOOK", "M", "",
       {{"BKPRNDATE", Usual(true)}, {"BKDTCD", Usual("Date")}, {"BKPRNVNO", Usual(true)}, {"BKVNOCD", Usual("V.No")},
        {"BKPRNACNM", Usual(true)}, {"BKACCD", Usual("Account")}, {"BKPRNNET", Usual(true)},
        {"BKNETCD", Usual("Net")}, {"BKPRNNETCW", Usual(10L)}});
  column("MC", "01", "A", "CASH", 0, "Cash");
  column("MC", "02", "S", "", 20, "Sales");
  column("MC", "03", "C", "", 0, "Twice", "GLAMOUNT*2");
  column("MC", "04", "C", "", 0, "Thrice", "{|| GLAMOUNT*3}");
  const auto out = body(run_columns("MC", "", 1, d(2024, 5, 1), d(2024, 6, 30)));
  std::vector<std::string> rows;
  for (const std::string& l : out) rows.push_back(squeezed(l));
  auto find = [&](const std::string& t) {
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].find(t) != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  // The heading of the columns.
  EXPECT_GE(find("Date V.No Account Net Cash Sales Twice Thrice"), 0) << ::testing::PrintToString(rows);
  // The cash sale: the sales line opens the row; the cash column shows the
  // debit in brackets-free "Y" form, the block its last line's value.
  const int sale = find("May 10 SI0003 Sales");
  ASSERT_GE(sale, 0) << ::testing::PrintToString(rows);
  // Net, cash (the debit printed plain), sales, and the block's value.
  EXPECT_NE(rows[sale].find("Sales 1000.00 1000.00 1000.00 2000 3000"), std::string::npos) << rows[sale];
  // The rent voucher takes the cash column; its other lines give one row.
  const int rent = find("May 03 JV0001");
  ASSERT_GE(rent, 0);
  // The advance to Asha through the bank touches no column: not printed.
  EXPECT_EQ(find("JV0002"), -1);
  // The credit sale of June (Asha, sales).
  EXPECT_GE(find("Jun 02 AS0004"), 0);
  // Month lines and the run total.
  EXPECT_GE(find("May 24"), 0);
  EXPECT_GE(find("Jun 24"), 0);
  const int total = find("Total");
  ASSERT_GE(total, 0);
  EXPECT_NE(rows[total].find("1300.00"), std::string::npos) << rows[total];
}

TEST_F(DayBooks, PageSkipAndTheBillList) {
  book("MC", "SALES BOOK", "M", "",
       {{"BKPRNDATE", Usual(true)}, {"BKPRNVNO", Usual(true)}, {"BKPRNNET", Usual(true)}, {"BKNETCD", Usual("Net")},
        {"BKPRNNETCW", Usual(10L)}});
  column("MC", "01", "A", "CASH", 0, "Cash");
  column("MC", "02", "S", "", 20, "Sales");
  const auto out = run_columns("MC", "", 1, d(2024, 5, 1), d(2024, 6, 30), false, nullptr, [](BK_PRINTCOLLINK& e) {
    e.MPAGEBREAK = true;
    e.MPRINTBILLNO = true;
  });
  // A page per day that has a net total; the tiny cash-book day of June 4
  // has none and runs on with the next output.
  int headings = 0;
  for (const std::string& l : out)
    if (l.find("Page No.") != std::string::npos) ++headings;
  EXPECT_EQ(headings, 4) << ::testing::PrintToString(out);
  // No month or run lines with a page a day; the bills of the sales and
  // credit-sale kinds ("CSAO" second letters: AS is one, SI is not).
  EXPECT_FALSE(has(body(out), "May 24"));
  EXPECT_TRUE(has(out, "Bills For Series (AS )  Are:102")) << ::testing::PrintToString(out);
  EXPECT_FALSE(has(out, "Bills For Series (SI )"));
}

TEST_F(DayBooks, TheSummariesLabelTheirLinesInThePeriodColumn) {
  book("MC", "SALES BOOK", "M", "",
       {{"BKPRNDATE", Usual(true)}, {"BKDTCD", Usual("Date")}, {"BKPRNNET", Usual(true)}, {"BKNETCD", Usual("Net")},
        {"BKPRNNETCW", Usual(10L)}});
  column("MC", "01", "S", "", 20, "Sales");
  const auto daily = body(run_columns("MC", "", 2, d(2024, 5, 1), d(2024, 6, 30)));
  std::vector<std::string> rows;
  for (const std::string& l : daily) rows.push_back(squeezed(l));
  EXPECT_TRUE(has(rows, "Period Net Sales")) << ::testing::PrintToString(rows);
  EXPECT_TRUE(has(rows, "May 10")) << ::testing::PrintToString(rows);
  EXPECT_TRUE(has(rows, "May 24")) << ::testing::PrintToString(rows);
  EXPECT_TRUE(has(rows, "Total")) << ::testing::PrintToString(rows);
  const auto monthly = body(run_columns("MC", "", 3, d(2024, 5, 1), d(2024, 6, 30)));
  EXPECT_FALSE(has(monthly, "May 10"));
  EXPECT_TRUE(has(monthly, "Jun 24"));
}

TEST_F(DayBooks, AColumnBlockThatDoesNotCompileEndsTheRunNamingTheBook) {
  book("MC", "SALES BOOK", "M", "", {{"BKPRNDATE", Usual(true)}, {"BKPRNNET", Usual(true)}});
  column("MC", "01", "C", "", 0, "Bad", "GLAMOUNT *");
  bool failed = false;
  run_columns("MC", "", 1, d(2024, 5, 1), d(2024, 6, 30), false, &failed);
  EXPECT_TRUE(failed);
  const auto boxes = take_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Day Book MC (MC)"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find("GLAMOUNT *"), std::string::npos) << boxes[0];
  EXPECT_TRUE(last_->abandoned());  // nothing delivered as if complete
}

// ============================================================ the dispatcher

// A printer that records what reached it.
struct Reached {
  std::string klass;
  std::vector<Usual> expose;
};
Reached& reached() {
  static Reached r;
  return r;
}
template <const char* Name>
class FakePrinter final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo(Name)
            .factory([] { return rt::Ref<rt::Object>(rt::make_ref<FakePrinter>()); })
            .method("INIT", [](rt::Object& o, std::span<const Usual>) { return Usual(rt::Ref<rt::Object>(&o)); })
            .method("EXPOSE",
                    [](rt::Object&, std::span<const Usual> a) {
                      reached().klass = Name;
                      reached().expose.assign(a.begin(), a.end());
                      return Usual(true);
                    })
            .method("UPDATEVARS",
                    [](rt::Object&, std::span<const Usual> a) {
                      reached().klass = Name;
                      reached().expose.assign(a.begin(), a.end());
                      return Usual(true);
                    })
            .method("DEFINECOLUMNS", [](rt::Object&, std::span<const Usual>) { return Usual(true); })
            .method("START", [](rt::Object&, std::span<const Usual>) { return Usual(true); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};
constexpr char kCol[] = "BK_PRINTCOL";
constexpr char kAcj[] = "BK_PRINTACJ";
constexpr char kLink[] = "BK_PRINTCOLLINK";

class Dispatch : public DayBooks {
 protected:
  void SetUp() override {
    DayBooks::SetUp();
    rt::register_class(FakePrinter<kCol>::klass());
    rt::register_class(FakePrinter<kAcj>::klass());
    rt::register_class(FakePrinter<kLink>::klass());
    reached() = {};
  }
  void TearDown() override {
    register_day_book_classes();
    DayBooks::TearDown();
  }
};

std::vector<Usual>& block_calls() {
  static std::vector<Usual> v;
  return v;
}

TEST_F(Dispatch, EachBookTypeReachesItsPrinter) {
  rt::register_function("DAYBOOKTESTBLOCK", 0, -1, [](std::span<Usual> a) {
    block_calls().assign(a.begin(), a.end());
    return Usual(true);
  });
  book("JB", "JOURNAL", "J", "JV", {{"BKPAGESKIP", Usual(false)}});
  book("CB", "CASH BOOK", "C", "CASH", {{"BKPAGESKIP", Usual(false)}});
  book("AB", "ACCOUNT BOOK", "A", "BANK", {{"BKPAGESKIP", Usual(true)}});
  book("OB", "OTHERS", "O", "ASIP");
  book("XB", "ODD", "X", "JV");
  book("MC", "COLUMNS", "M", "SIAS", {{"BKPAGESKIP", Usual(true)}});
  book("MB", "REGISTER", "M", "SI",
       {{"BKWBLOCK", Usual("{|a,b,c,d,e,oowner| DayBookTestBlock(a,b,c,d,e,oowner)}")}});
  book("BB", "BROKEN", "M", "SI", {{"BKWBLOCK", Usual("{|a| a +}")}});
  book("FB", "FAILS", "M", "SI", {{"BKWBLOCK", Usual("{|a| a + 1}")}});

  struct Case {
    const char* code;
    bool host;
    bool run_block;
    bool result;
    const char* printer;  // "" none, "block" the stored block
    int link_arg;         // the position of the link value in what reached the printer
    const char* link;
    bool page_skip;
  } cases[] = {
      {"JB", false, true, true, kAcj, 3, "JV", false},
      {"JB", true, true, true, kAcj, 3, "JV", false},  // a host does not change a journal book's printer
      {"CB", false, true, true, kAcj, 3, "CASH", true},  // a cash book always skips pages
      {"AB", false, true, true, kAcj, 3, "BANK", true},
      {"OB", false, true, true, kAcj, 3, "ASIP", false},
      {"XB", false, true, true, kAcj, 3, "JV", false},
      {"MC", false, true, true, kCol, 3, "SIAS", true},
      {"MC", true, true, true, kLink, 3, "SIAS", true},
      {"MB", false, true, true, "block", 2, "SI", false},
      {"MB", false, false, true, kCol, 3, "SI", false},  // blocks not to run: the columnar report
      {"MB", true, false, true, kLink, 3, "SI", false},
      {"", false, true, false, "", 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    reached() = {};
    block_calls().clear();
    rt::Ref<rt::Object> host;
    if (c.host) host = rt::make_ref<BK_PRINTACJ>();
    EXPECT_EQ(BK_PRINT(c.code, {}, host, c.run_block), c.result);
    const std::string p = c.printer;
    if (p.empty()) {
      EXPECT_TRUE(reached().klass.empty());
      EXPECT_TRUE(block_calls().empty());
    } else if (p == "block") {
      EXPECT_TRUE(reached().klass.empty());
      ASSERT_EQ(block_calls().size(), 6u);
      EXPECT_EQ(util::trim(block_calls()[0].str()), "REGISTER");
      EXPECT_EQ(util::trim(block_calls()[1].str()), c.code);
      EXPECT_EQ(util::trim(block_calls()[c.link_arg].str()), c.link);
      EXPECT_TRUE(block_calls()[4].is_nil());
    } else {
      EXPECT_EQ(reached().klass, p);
      ASSERT_GE(reached().expose.size(), 8u);
      EXPECT_EQ(util::trim(reached().expose[0].str()), c.code);
      EXPECT_EQ(util::trim(reached().expose[c.link_arg].str()), c.link);
      EXPECT_EQ(reached().expose[6].as_logic(), c.page_skip);
      EXPECT_EQ(reached().expose[7].as_logic(), p != kLink);  // the engine in a host asks nothing
    }
  }
  EXPECT_TRUE(take_boxes().empty());

  // An unknown code is said; a block that does not compile or fails is an
  // error box naming the book, and the answer is false.
  EXPECT_FALSE(BK_PRINT("ZZ", {}));
  EXPECT_FALSE(BK_PRINT("BB", {}));
  EXPECT_FALSE(BK_PRINT("FB", {}));
  const auto boxes = take_boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0], "Information: Please Create User Defined Report from Day Book with Code as : ZZ");
  EXPECT_NE(boxes[1].find("Day Book BB (BROKEN)"), std::string::npos) << boxes[1];
  EXPECT_NE(boxes[1].find("could not be compiled"), std::string::npos) << boxes[1];
  EXPECT_NE(boxes[2].find("Day Book FB (FAILS)"), std::string::npos) << boxes[2];
  EXPECT_NE(boxes[2].find("failed"), std::string::npos) << boxes[2];
  EXPECT_TRUE(reached().klass.empty());
}

// The sales check list's way: a host report whose run prints a columnar
// book inside its own output, after setting the engine's period and form.
class HostReport final : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("DAYBOOKTESTHOST", &report::TBWINREPORT::klass())
            .method("UPDATEBKPRINT", [](rt::Object& o, std::span<const Usual> a) {
              auto& self = static_cast<HostReport&>(o);
              auto* e = dynamic_cast<BK_PRINTCOLLINK*>(rt::arg(a, 0).as_object().get());
              e->DATEFROM = self.DATEFROM;
              e->DATEUPTO = self.DATEUPTO;
              e->MBKMODE = 3;
              self.took = true;
              return Usual(true);
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool DEFINECOLUMNS() override { return true; }
  bool START() override {
    QOUTROW(Usual("Sales check list"));
    printed = BK_PRINT("MC", {}, rt::Ref<rt::Object>(this), false);
    return true;
  }
  bool took = false;
  bool printed = false;
};

TEST_F(DayBooks, AHostReportPrintsAColumnarBookInItsOwnOutput) {
  book("MC", "SALES SUMMARY", "M", "SI",
       {{"BKPRNDATE", Usual(true)}, {"BKPRNNET", Usual(true)}, {"BKNETCD", Usual("Net")},
        {"BKPRNNETCW", Usual(10L)}, {"BKWBLOCK", Usual("{|a| a}")}});
  column("MC", "01", "S", "", 20, "Sales");
  auto host = rt::make_ref<HostReport>();
  prepare(*host, d(2024, 5, 1), d(2024, 6, 30));
  EXPECT_TRUE(host->DIRECTRUN());
  EXPECT_TRUE(host->took);
  EXPECT_TRUE(host->printed);
  const auto out = body(take_lines());
  ASSERT_FALSE(out.empty());
  EXPECT_TRUE(has(out, "Sales check list"));
  // Only the SI series, month by month.
  EXPECT_TRUE(has(out, "May 24")) << ::testing::PrintToString(out);
  EXPECT_FALSE(has(out, "Jun 24")) << ::testing::PrintToString(out);
  host->DESTROY(nullptr);

  // A column block that fails stops the book, not the host's run.
  column("MC", "02", "C", "", 0, "Bad", "GLAMOUNT +");
  auto again = rt::make_ref<HostReport>();
  prepare(*again, d(2024, 5, 1), d(2024, 6, 30));
  EXPECT_TRUE(again->DIRECTRUN());
  EXPECT_FALSE(again->printed);
  EXPECT_FALSE(again->last_run().failed);
  const auto boxes = take_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Day Book MC (SALES SUMMARY)"), std::string::npos) << boxes[0];
  again->DESTROY(nullptr);
}

}  // namespace

namespace {

TEST_F(Dispatch, TheMainWindowsCommandPrintsTheBookItIsGiven) {
  book("JB", "JOURNAL", "J", "JV");
  auto shell = rt::make_ref<gui::Window>();
  book_print_command(*shell, Usual(false), Usual("JB"));
  EXPECT_EQ(reached().klass, kAcj);
  ASSERT_GE(reached().expose.size(), 8u);
  EXPECT_EQ(util::trim(reached().expose[1].str()), "JOURNAL");
  shell->DESTROY();
}

// The parameter windows as a user works them.
TEST_F(DayBooks, ChoosingASummaryClearsAndDisablesThePageSkip) {
  auto r = rt::make_ref<BK_PRINTCOL>();
  r->INIT(nullptr, false, false);
  r->EXPOSE_BOOK(Usual("MC"), Usual("SALES BOOK"), Usual("M"), Usual(""), Usual("Dr"), Usual("Cr"), Usual(false),
                 Usual(true));
  gui::Control* skip = r->GETCONTROL(rt::Symbol("MPAGEBREAK"));
  ASSERT_NE(skip, nullptr);
  EXPECT_TRUE(skip->enabled());
  skip->set_value(Usual(true));
  for (const char* summary : {"MDSUMMARY", "MMSUMMARY"}) {
    r->BUTTONCLICK(r->GETCONTROL(rt::Symbol(summary)), r->PARAMWINDOW());
    EXPECT_FALSE(skip->enabled()) << summary;
    EXPECT_FALSE(skip->value().is_logic() && skip->value().as_logic()) << summary;
  }
  r->BUTTONCLICK(r->GETCONTROL(rt::Symbol("MDETAIL")), r->PARAMWINDOW());
  EXPECT_TRUE(skip->enabled());
  EXPECT_FALSE(skip->value().is_logic() && skip->value().as_logic());  // enabled, not ticked
  if (gui::Window* w = r->param_window_as_window()) w->DESTROY();
}

TEST_F(DayBooks, AnAccountBookWithoutItsAccountKeepsTheWindowOpen) {
  auto r = rt::make_ref<BK_PRINTACJ>();
  r->INIT(nullptr, false, false);
  r->EXPOSE_BOOK(Usual("AB"), Usual("ACCOUNT BOOK"), Usual("A"), Usual(""), Usual("Dr"), Usual("Cr"), Usual(true),
                 Usual(true));
  ASSERT_NE(r->GETCONTROL(rt::Symbol("MACNAME")), nullptr);
  const Usual ok = r->UPDATEPARAM(r->PARAMWINDOW());
  EXPECT_TRUE(ok.is_logic() && !ok.as_logic());
  EXPECT_EQ(take_boxes(), (std::vector<std::string>{"Error: Empty Account"}));
  EXPECT_NE(r->param_window_as_window(), nullptr);
  if (gui::Window* w = r->param_window_as_window()) w->DESTROY();
}

}  // namespace
