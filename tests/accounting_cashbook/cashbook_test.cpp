// The cash book: its rules as plain functions, its entries written and
// removed through the ledger, two stations entering one day at once, the
// day form and its line form through their windows, and the print's blocks.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "accounting/cashbook/cashbookprint.h"
#include "accounting/cashbook/cashbookwindows.h"
#include "accounting/cashbook/cashentry.h"
#include "data/accounting/fields.h"
#include "data/accounting/vntype.h"
#include "data/opened_table.h"
#include "settings/globalvalues.h"
#include "util/dates.h"
#include "util/seqno.h"

#include "accounting_masters/masters_support.h"
#include "support/ledger_invariants.h"

namespace {

using namespace quim;
using namespace quim::accounting::cashbook;
using data::accounting::ACCOUNT;
using data::accounting::GRLEDGER;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Symbol;
using rt::Usual;

const Date kDay = Date::from_ymd(2014, 5, 12);

std::string serial(int a, int b) { return std::string{static_cast<char>(a), static_cast<char>(b)}; }

TEST(CashBookRules, SerialsFollowTheDaysHighestAndStopWhenUsedUp) {
  struct Case {
    std::string highest;
    std::optional<Serials> next;
  };
  const Case cases[] = {
      {"", Serials{serial(128, 130), serial(128, 131)}},
      {serial(128, 131), Serials{serial(128, 132), serial(128, 133)}},
      {serial(128, 253), Serials{serial(128, 254), serial(129, 128)}},
      // A serial below the cash book's first counts as none.
      {serial(128, 128), Serials{serial(128, 130), serial(128, 131)}},
      // The last pair of a day: the cash line would wrap round.
      {serial(254, 253), std::nullopt},
      {serial(254, 254), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.highest));
    const auto got = next_serials(c.highest);
    ASSERT_EQ(got.has_value(), c.next.has_value());
    if (got) {
      EXPECT_EQ(got->other, c.next->other);
      EXPECT_EQ(got->cash, c.next->cash);
    }
  }
  // 8,063 entries fit in a day: counting from the start, the 8,064th is refused.
  std::string highest;
  int entries = 0;
  while (auto s = next_serials(highest)) {
    highest = s->cash;
    ++entries;
  }
  EXPECT_EQ(entries, 8063);
}

TEST(CashBookRules, SidesAndRefusals) {
  const std::string cash = "CASH   ";
  EXPECT_TRUE(receipt_side("CASH", -100, cash));   // the cash line of a receipt
  EXPECT_TRUE(receipt_side("X1", 100, cash));      // its other line
  EXPECT_FALSE(receipt_side("CASH", 250, cash));   // the cash line of a payment
  EXPECT_FALSE(receipt_side("Y1", -250, cash));
  EXPECT_FALSE(receipt_side("CASHX", -5, cash));   // codes compare whole
  EXPECT_EQ(day_number(kDay), "140512");

  data::PeriodLock lock{Date::from_ymd(2014, 5, 12), Date::from_ymd(2014, 4, 1), Date::from_ymd(2015, 3, 31), true};
  struct Case {
    const char* account;
    double amount;
    Date day;
    bool applies;
    const char* refusal;
  };
  const Case cases[] = {
      {"", 10, kDay + 1, true, "Empty Account Code"},
      {"X1", 0, kDay + 1, true, "Nil Amount"},
      {"X1", 0.004, kDay + 1, true, "Nil Amount"},
      {"CASH", 10, kDay + 1, true, "Please Change Account"},
      {"X1", 10, kDay, true, "Invalid Date.  Date <= Data Lock Date."},
      {"X1", 10, kDay - 30, true, "Invalid Date.  Date <= Data Lock Date."},
      // The super user without a user code is not held by the lock date.
      {"X1", 10, kDay, false, ""},
      {"X1", 10, kDay + 1, true, ""},
      {"X1", 12345678901.0, kDay + 1, true, "The amount is too large for the ledger."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.account) + " " + std::to_string(c.amount));
    lock.applies = c.applies;
    EntryInput e{c.day, true, c.account, c.amount, "", ""};
    EXPECT_EQ(entry_refusal(e, cash, lock), c.refusal);
  }
}

// A company with the cash account, two parties and the ledger.
class CashBook : public test::MasterWindows {
 protected:
  void SetUp() override {
    test::MasterWindows::SetUp();
    for (const char* t : {"GRLEDGER", "GLPART", "VHEADER", "LINK"}) {
      auto s = data::accounting::open_declared(t, data::InitArgs{.open_mode = rt::Usual(false)});
      ASSERT_TRUE(data::DBFCREATE(*s) && data::CREATEALLINDEX(*s)) << t;
    }
    add_row("ACCOUNT", {{"ACISNO", Usual("CASH")}, {"ACNAME", Usual("CASH IN HAND")},
                        {"ACOPBAL", Usual(-1000.0)}, {"ACCURBAL", Usual(-1000.0)}});
    add_row("ACCOUNT", {{"ACISNO", Usual("X1")}, {"ACNAME", Usual("XAVIER STORES")}, {"ACPNAME", Usual("Xavier Stores")},
                        {"ACSTATION", Usual("PUNE")}});
    add_row("ACCOUNT", {{"ACISNO", Usual("Y1")}, {"ACNAME", Usual("YAMUNA TRADERS")}, {"ACPNAME", Usual("Yamuna Traders")}});
    add_row("ACCOUNT", {{"ACISNO", Usual("Z1")}, {"ACNAME", Usual("ZEST AGENCIES")}, {"ACPNAME", Usual("Zest Agencies")}});
  }
  static EntryInput entry(bool receipt, const char* account, double amount, const char* narration = "Cash",
                          Date day = kDay) {
    return {day, receipt, account, amount, "", narration};
  }
  static data::PeriodLock no_lock() { return {}; }
  double balance(const char* code) {
    data::OpenedTable<ACCOUNT> a({.order = Usual("AC_SR")});
    return a->SEEK(Usual(padded(code, 7))) ? number_at(*a, "ACCURBAL") : 0;
  }
  // The day's lines as "serial-bytes account amount".
  std::vector<std::string> lines(Date day = kDay) {
    data::OpenedTable<GRLEDGER> g({.order = Usual("GL_SR")});
    std::vector<std::string> out;
    const std::string key = std::string("CB ") + day_number(day);
    for (g->SEEK(Usual(key), Usual(true)); !g->EOF_() && text_at(*g, "GLVTSERIES") + text_at(*g, "GLVHNO") == key;
         g->SKIP(1)) {
      const std::string s = text_at(*g, "GLISNO");
      out.push_back(std::to_string(static_cast<unsigned char>(s[0])) + "." +
                    std::to_string(static_cast<unsigned char>(s[1])) + " " + util::trim(text_at(*g, "GLACISNO")) +
                    " " + util::trim(util::TRANS(Usual(number_at(*g, "GLAMOUNT")), "99999.99")));
    }
    return out;
  }
};

TEST_F(CashBook, EntriesArePairsOfLinesThatMoveBothBalances) {
  ASSERT_EQ(add_entry(entry(true, "X1", 100), no_lock()), "");
  ASSERT_EQ(add_entry(entry(false, "Y1", 250), no_lock()), "");
  // An amount typed negative counts by its side.
  ASSERT_EQ(add_entry(entry(true, "Z1", -50), no_lock()), "");
  EXPECT_EQ(lines(), (std::vector<std::string>{"128.130 X1 100.00", "128.131 CASH -100.00", "128.132 Y1 -250.00",
                                               "128.133 CASH 250.00", "128.134 Z1 50.00", "128.135 CASH -50.00"}));
  EXPECT_DOUBLE_EQ(balance("X1"), 100);
  EXPECT_DOUBLE_EQ(balance("Y1"), -250);
  EXPECT_DOUBLE_EQ(balance("CASH"), -1000 - 100 + 250 - 50);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
  // A refused entry writes nothing.
  EXPECT_EQ(add_entry(entry(true, "CASH", 10), no_lock()), "Please Change Account");
  EXPECT_EQ(add_entry(entry(true, "NOSUCH", 10), no_lock()), "The account NOSUCH is not in the account list.");
  EXPECT_EQ(lines().size(), 6u);

  // The day's balances count the cash account's lines of every series.
  add_row("GRLEDGER", {{"GLVTSERIES", Usual("RC ")}, {"GLVHNO", Usual("000001")}, {"GLISNO", Usual("\x80\x81")},
                       {"GLDATE", Usual(kDay - 3)}, {"GLACISNO", Usual("CASH")}, {"GLAMOUNT", Usual(-40.0)}});
  data::OpenedTable<ACCOUNT> a({.order = Usual("AC_SR")});
  data::OpenedTable<GRLEDGER> g({.order = Usual("GL_AC")});
  const DayBalances b = day_balances(*a, *g, cash_code(), kDay);
  EXPECT_DOUBLE_EQ(b.opening, 1040);
  EXPECT_DOUBLE_EQ(b.closing, 1040 + 100 - 250 + 50);
  const DayBalances before = day_balances(*a, *g, cash_code(), kDay - 5);
  EXPECT_DOUBLE_EQ(before.opening, before.closing);
}

TEST_F(CashBook, AChangeKeepsTheSerialsAndAFullDayOrAHeldCashLineRefuses) {
  ASSERT_EQ(add_entry(entry(true, "X1", 100), no_lock()), "");
  data::OpenedTable<ACCOUNT> accounts({.order = Usual("AC_SR")});
  data::OpenedTable<GRLEDGER> own({.order = Usual("GL_SR")});
  data::OpenedTable<GRLEDGER> line({.order = Usual("GL_SR")});
  ASSERT_TRUE(line->SEEK(Usual("CB 140512" + serial(128, 130))));
  {
    // The receipt of 100 from X1 becomes 80 from Z1.
    ASSERT_TRUE(line->RECLOCK());
    DayHold hold(*own, kDay);
    ASSERT_TRUE(hold.held());
    EntryWriter w(*accounts, *own);
    ASSERT_EQ(w.prepare(entry(true, "Z1", 80), line.get()), "");
    EXPECT_DOUBLE_EQ(w.write(*line), 20);  // the cash line's amount: -100 to -80
    line->COMMITANDUNLOCK();
  }
  EXPECT_EQ(lines(), (std::vector<std::string>{"128.130 Z1 80.00", "128.131 CASH -80.00"}));
  EXPECT_DOUBLE_EQ(balance("X1"), 0);
  EXPECT_DOUBLE_EQ(balance("Z1"), 80);
  EXPECT_DOUBLE_EQ(balance("CASH"), -1080);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});

  // Another station holds the cash line: the change is refused before anything moves.
  {
    data::OpenedTable<GRLEDGER> other({.order = Usual("GL_SR")});
    ASSERT_TRUE(other->SEEK(Usual("CB 140512" + serial(128, 131))));
    ASSERT_TRUE(other->RLOCK());
    ASSERT_TRUE(line->SEEK(Usual("CB 140512" + serial(128, 130))));
    ASSERT_TRUE(line->RECLOCK());
    EntryWriter w(*accounts, *own);
    host_.answer_box(gui::id::OK);  // the lock's "not saved" box
    host_.answer_box(gui::id::OK);
    EXPECT_NE(w.prepare(entry(true, "X1", 500), line.get()).find("is in use at another station"), std::string::npos);
    double change = 0;
    EXPECT_NE(delete_entry(*accounts, *own, *line, no_lock(), [] {}, &change).find("in use"), std::string::npos);
    line->UNLOCK();
  }
  EXPECT_DOUBLE_EQ(balance("Z1"), 80);
  EXPECT_EQ(lines().size(), 2u);

  // A day whose serials are used up takes no more entries.
  add_row("GRLEDGER", {{"GLVTSERIES", Usual("CB ")}, {"GLVHNO", Usual("140513")}, {"GLISNO", Usual(serial(254, 253))},
                       {"GLDATE", Usual(kDay + 1)}, {"GLACISNO", Usual("Z1")}, {"GLAMOUNT", Usual(0.0)}});
  EXPECT_NE(add_entry(entry(true, "X1", 5, "", kDay + 1), no_lock()).find("is full"), std::string::npos);
  EXPECT_EQ(lines(kDay + 1).size(), 1u);
}

TEST_F(CashBook, DeletingRemovesBothLinesAndTheirNarrationsUnlessTheDayIsLocked) {
  ASSERT_EQ(add_entry(entry(true, "X1", 100, "FROM XAVIER"), no_lock()), "");
  data::OpenedTable<ACCOUNT> accounts({.order = Usual("AC_SR")});
  data::OpenedTable<GRLEDGER> own({.order = Usual("GL_SR")});
  data::OpenedTable<GRLEDGER> line({.order = Usual("GL_SR")});
  ASSERT_TRUE(line->SEEK(Usual("CB 140512" + serial(128, 130))));
  EXPECT_EQ(util::trim(line->GLNARRATIONDTL()), "FROM XAVIER");
  const data::PeriodLock locked{kDay, {}, {}, true};
  EXPECT_EQ(delete_entry(*accounts, *own, *line, locked, [] {}), "Security Check Failed, Can't Delete");
  EXPECT_EQ(lines().size(), 2u);

  ASSERT_TRUE(line->RECLOCK());
  double change = 0;
  auto remove = [&] {
    line->DELETE_();
    line->COMMITANDUNLOCK();
  };
  EXPECT_EQ(delete_entry(*accounts, *own, *line, no_lock(), remove, &change), "");
  EXPECT_DOUBLE_EQ(change, 100);  // the cash line of -100 is gone
  EXPECT_TRUE(lines().empty());
  EXPECT_DOUBLE_EQ(balance("X1"), 0);
  EXPECT_DOUBLE_EQ(balance("CASH"), -1000);
  data::OpenedTable<data::accounting::GLPART> parts({.order = Usual("GP_SR")});
  parts->GOTOP();
  EXPECT_TRUE(parts->EOF_());
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(CashBook, TheDayIsHeldByOneStationAtATime) {
  data::OpenedTable<GRLEDGER> a({.order = Usual("GL_SR")});
  data::OpenedTable<GRLEDGER> b({.order = Usual("GL_SR")});
  {
    DayHold first(*a, kDay);
    ASSERT_TRUE(first.held());
    DayHold second(*b, kDay, 1);
    EXPECT_FALSE(second.held());
    DayHold other_day(*b, kDay + 1, 1);
    EXPECT_TRUE(other_day.held());
  }
  DayHold again(*b, kDay, 1);
  EXPECT_TRUE(again.held());
}

// The company's files may be named in any case on disk, as the tables
// themselves are found: the hold finds the ledger's file the same way.
TEST_F(CashBook, TheDayIsHeldWhateverTheCaseOfTheLedgersFileName) {
  data::GLOBALCLOSE();
  namespace fs = std::filesystem;
  const fs::path dir = rt::settings().default_dir;
  fs::path ledger;
  for (const auto& e : fs::directory_iterator(dir))
    if (rt::upper_ascii(e.path().filename().string()) == "GRLEDGER.DBF") ledger = e.path();
  ASSERT_FALSE(ledger.empty());
  const bool upper = ledger.filename() == "GRLEDGER.DBF";
  fs::rename(ledger, dir / (upper ? "grLedger.dbf" : "GRLEDGER.DBF"));
  data::OpenedTable<GRLEDGER> g({.order = Usual("GL_SR")});
  ASSERT_TRUE(g->USED());
  {
    DayHold hold(*g, kDay, 1);
    EXPECT_TRUE(hold.held());
    EXPECT_EQ(hold.refusal(), "");
  }
  EXPECT_EQ(add_entry(entry(true, "X1", 40, "CASE"), no_lock()), "");
  EXPECT_EQ(lines(), (std::vector<std::string>{"128.130 X1 40.00", "128.131 CASH -40.00"}));
}

// One station's run: `count` receipts of 1.00 into the day.
int entering_station(int start_fd, int count, const std::string& account) {
  try {
    // A station waits for the other one's hold as a real station does; the
    // fixture's instant retries would give up while the other one writes.
    data::server_services().lock_pause = nullptr;
    char c;
    if (::read(start_fd, &c, 1) != 1) return 3;
    for (int i = 0; i < count; ++i)
      if (!add_entry({kDay, true, account, 1.0, "", "STATION"}, {}).empty()) return 4;
    return 0;
  } catch (...) {
    return 5;
  }
}

TEST_F(CashBook, TwoStationsEnteringOneDayAtOnceNeverShareSerials) {
  data::GLOBALCLOSE();
  constexpr int kEach = 30;
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> pids;
  for (const char* account : {"X1", "Y1"}) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(start[1]);
      ::_exit(entering_station(start[0], kEach, account));
    }
    pids.push_back(pid);
  }
  ::close(start[0]);
  ASSERT_EQ(::write(start[1], "gg", 2), 2);
  ::close(start[1]);
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  const std::vector<std::string> day = lines();
  ASSERT_EQ(day.size(), 4u * kEach);
  std::set<std::string> serials;
  for (const std::string& l : day) serials.insert(l.substr(0, l.find(' ')));
  EXPECT_EQ(serials.size(), day.size());
  EXPECT_DOUBLE_EQ(balance("X1"), kEach);
  EXPECT_DOUBLE_EQ(balance("Y1"), kEach);
  EXPECT_DOUBLE_EQ(balance("CASH"), -1000 - 2 * kEach);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
  ASSERT_TRUE(data::GLOBALOPEN());
}

TEST_F(CashBook, ThePrintCarriesEveryCashLineSoEachClosingIsTheDayForms) {
  ASSERT_EQ(add_entry(entry(true, "X1", 100, std::string(120, 'N').c_str()), no_lock()), "");
  ASSERT_EQ(add_entry(entry(false, "Y1", 30, ""), no_lock()), "");
  ASSERT_EQ(add_entry(entry(false, "Z1", 0.5, "", kDay + 3), no_lock()), "");
  // Another voucher on the cash account inside the range, and one before it.
  add_row("GRLEDGER", {{"GLVTSERIES", Usual("PY ")}, {"GLVHNO", Usual("000007")}, {"GLISNO", Usual("\x80\x81")},
                       {"GLDATE", Usual(kDay + 3)}, {"GLACISNO", Usual("CASH")}, {"GLAMOUNT", Usual(20.0)}});
  add_row("GRLEDGER", {{"GLVTSERIES", Usual("RC ")}, {"GLVHNO", Usual("000001")}, {"GLISNO", Usual("\x80\x81")},
                       {"GLDATE", Usual(kDay - 1)}, {"GLACISNO", Usual("CASH")}, {"GLAMOUNT", Usual(-40.0)}});
  data::OpenedTable<ACCOUNT> a({.order = Usual("AC_SR")});
  data::OpenedTable<GRLEDGER> g({.order = Usual("GL_AC")});
  const auto blocks = cash_book_blocks(*a, *g, cash_code(), kDay, kDay + 5);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_DOUBLE_EQ(blocks[0].opening, 1040);
  EXPECT_DOUBLE_EQ(blocks[1].opening, blocks[0].closing);
  for (const DayBlock& b : blocks) {
    SCOPED_TRACE(b.day.dtos());
    EXPECT_DOUBLE_EQ(b.closing, day_balances(*a, *g, cash_code(), b.day).closing);
  }
  // The receipt's narration in pieces of 50, the payment on the By side.
  const auto& to = blocks[0].to;
  ASSERT_EQ(to.size(), 5u);
  EXPECT_EQ(to[1].text, "To Xavier Stores,PUNE");
  EXPECT_EQ(to[2].text, "[" + std::string(50, 'N') + "]");
  EXPECT_EQ(to[4].text, "[" + std::string(20, 'N') + "]");
  EXPECT_EQ(blocks[0].by[0].text, "By Yamuna Traders");
  EXPECT_EQ(blocks[0].by.back().text, "By Closing Balance");
  EXPECT_TRUE(blocks[1].by[1].text.find("PY -000007") != std::string::npos);
  EXPECT_EQ(util::trim(block_heading(kDay)), "CASH BOOK for Monday, May 12,2014");
}

// ---------------------------------------------------------------- the windows

class CashBookWindows : public CashBook {
 protected:
  void SetUp() override {
    CashBook::SetUp();
    register_cash_book_classes();
    globals_.emplace(test::GlobalConstants::Fields{{"CURRENTDATE", Usual(kDay)},
                                                    {"MACHINEID", Usual("WDESK07")},
                                                    {"SUPERUSER", Usual(true)},
                                                    {"STARTFY", Usual(Date::from_ymd(2014, 4, 1))},
                                                    {"ENDFY", Usual(Date::from_ymd(2015, 3, 31))},
                                                    {"LOCKDATE", Usual(Date())},
                                                    {"FLAGG", Usual(false)},
                                                    {"LSETRESOLUTION", Usual(false)}});
    saved_dates_ = util::working_dates();
    util::working_dates() = {Date::from_ymd(2014, 4, 1), Date::from_ymd(2015, 3, 31), Date::from_ymd(2014, 4, 1), kDay,
                             Date()};
  }
  void TearDown() override {
    util::working_dates() = saved_dates_;
    globals_.reset();
    CashBook::TearDown();
  }
  CASHBOOKWINDOW& open() {
    ui::TBTABLE& list = open_list("CASHBOOKBROWSER");
    auto* f = dynamic_cast<CASHBOOKWINDOW*>(list.TBWINDOW.get());
    EXPECT_NE(f, nullptr);
    EXPECT_FALSE(list.visible());
    return *f;
  }
  CASHBOOKDETAILWINDOW& line_form(CASHBOOKWINDOW& f) {
    auto* d = dynamic_cast<CASHBOOKDETAILWINDOW*>(f.TBDETAILWINDOW.get());
    EXPECT_NE(d, nullptr);
    return *d;
  }
  std::optional<test::InstalledGlobals> globals_;
  util::WorkingDates saved_dates_;
};

TEST_F(CashBookWindows, AReceiptAndAPaymentEnteredOnTheDayForm) {
  CASHBOOKWINDOW& f = open();
  ASSERT_TRUE(f.visible());
  EXPECT_TRUE(rt::is_true(settings::global_value("FLAGG")));
  EXPECT_EQ(f.day(), kDay);
  EXPECT_EQ(rt::text_or_empty(f.control(Symbol("MCBFINALBAL"))->value()), "     1000.00 Dr");
  EXPECT_DOUBLE_EQ(f.closing(), 1000);

  f.TBADD();
  CASHBOOKDETAILWINDOW& d = line_form(f);
  ASSERT_TRUE(d.visible());
  EXPECT_EQ(d.caption(), "Cash Book Detail => Receipt / Jama Paksha");
  EXPECT_EQ(f.control(Symbol("TXTCASHBOOK"))->caption(), d.caption());
  EXPECT_EQ(util::trim(d.text("MVDTLPART")), "Cash");
  // Nothing or the cash account is refused with its text.
  host_.answer_box(gui::id::OK);
  EXPECT_FALSE(d.TBOK());
  EXPECT_EQ(box_texts().back(), "Empty Account Code");
  d.value("MGLACISNO", Usual("CASH   "));
  d.value("MGLAMOUNT", Usual(10.0));
  host_.answer_box(gui::id::OK);
  d.TBOK();
  EXPECT_EQ(box_texts().back(), "Please Change Account");
  EXPECT_TRUE(lines().empty());

  d.value("MGLACISNO", Usual("X1     "));
  EXPECT_TRUE(d.TBSLEVALID_MGLACISNO());
  EXPECT_EQ(util::trim(d.text("MGLACNAME")), "XAVIER STORES");
  EXPECT_EQ(util::trim(d.text("MACSTATION")), "PUNE");
  d.value("MGLAMOUNT", Usual(-100.0));
  d.TBVALID_MGLAMOUNT();
  d.value("MVDTLPART", Usual("FROM XAVIER"));
  EXPECT_TRUE(d.TBOK());
  EXPECT_EQ(lines(), (std::vector<std::string>{"128.130 X1 100.00", "128.131 CASH -100.00"}));
  EXPECT_DOUBLE_EQ(f.closing(), 1100);
  EXPECT_EQ(rt::text_or_empty(f.control(Symbol("MCBFINALBAL"))->value()), "     1100.00 Dr");
  // The form stays for the next entry; cancelling it puts the heading back.
  ASSERT_TRUE(d.visible());
  d.TBCANCEL();
  EXPECT_EQ(f.control(Symbol("TXTCASHBOOK"))->caption(), "CASH BOOK");
  // Leaving an add moves the focus on, as Tab would: to the payments.
  EXPECT_FALSE(f.ISRECEIPTBROWSER);
  f.CHANGEBROWSER("R");
  EXPECT_EQ(f.DETAILCOUNT(), 1);

  // The payment side.
  f.CHANGEBROWSER("P");
  EXPECT_EQ(f.DETAILCOUNT(), 0);
  f.TBADD();
  EXPECT_EQ(d.caption(), "Cash Book Detail => Payment / Nama Paksha");
  d.value("MGLACISNO", Usual("Y1     "));
  d.value("MGLAMOUNT", Usual(250.0));
  EXPECT_TRUE(d.TBOK());
  d.TBCANCEL();
  EXPECT_DOUBLE_EQ(f.closing(), 850);
  f.CHANGEBROWSER("P");
  EXPECT_EQ(f.DETAILCOUNT(), 1);
  EXPECT_DOUBLE_EQ(balance("Y1"), -250);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});

  // Removing the receipt.
  f.CHANGEBROWSER("R");
  f.TBREMOVE();
  ASSERT_TRUE(d.visible());
  host_.answer_box(gui::id::YES);
  d.TBDEL();
  EXPECT_EQ(lines(), (std::vector<std::string>{"128.132 Y1 -250.00", "128.133 CASH 250.00"}));
  EXPECT_DOUBLE_EQ(f.closing(), 750);
  EXPECT_EQ(f.DETAILCOUNT(), 0);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});

  // The entries are saved: Cancel stays on to end the cash book.
  EXPECT_TRUE(f.TBTOOLBARISACTIVE(Symbol("TBCANCEL")));
  f.TBCANCEL();
  EXPECT_TRUE(lists_.back()->destroyed());
}

TEST_F(CashBookWindows, AWorkingDateOutsideTheYearOpensOnTheNearerEndOfTheYear) {
  struct Case {
    Date working;
    Date opened;
  } cases[] = {{Date::from_ymd(2016, 12, 19), Date::from_ymd(2015, 3, 31)},
               {Date::from_ymd(2013, 1, 2), Date::from_ymd(2014, 4, 1)},
               {kDay, kDay}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.working.dtoc());
    settings::set_global("CURRENTDATE", Usual(c.working));
    CASHBOOKWINDOW& f = open();
    EXPECT_EQ(f.day(), c.opened);
    EXPECT_TRUE(f.TBVALID_MCBDATE());
    f.TBCANCEL();
  }
}

TEST_F(CashBookWindows, OpenedFromALedgerLineTheDayFormComesUpOnItsDayAndSide) {
  ASSERT_EQ(add_entry(entry(false, "Y1", 250, "PAID", kDay - 2), no_lock()), "");
  data::OpenedTable<GRLEDGER> g({.order = Usual("GL_SR")});
  ASSERT_TRUE(g->SEEK(Usual("CB 140510" + serial(128, 131))));  // the cash line of the payment
  // The ledger's open-voucher operation finds the cash book in the block
  // the default accounting data gives the series, and opens it as this does.
  EXPECT_EQ(data::accounting::window_command("{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('CashBookBrowser',p1,p2,p3,p4,"
                                             "{GL:FIELDGET('GlDate'), GL:FIELDGET('GLACISNO'), "
                                             "GL:FIELDGET('GLAMOUNT')},oWindow)}",
                                             "test"),
            Symbol("CASHBOOKBROWSER"));
  rt::Ref<rt::Object> list = rt::create_object(Symbol("CASHBOOKBROWSER"));
  ASSERT_TRUE(list);
  list->send(Symbol("INIT"), {Usual(rt::Ref<rt::Object>(owner_)), {}, {}, Usual(rt::Ref<rt::Object>(g.get()))});
  list->send(Symbol("TBVIEW"));
  auto* t = dynamic_cast<CASHBOOKBROWSER*>(list.get());
  ASSERT_NE(t, nullptr);
  lists_.push_back(rt::Ref<ui::TBTABLE>(t));
  EXPECT_FALSE(t->visible());
  auto* f = dynamic_cast<CASHBOOKWINDOW*>(t->TBWINDOW.get());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->day(), kDay - 2);
  EXPECT_FALSE(f->ISRECEIPTBROWSER);
  EXPECT_EQ(f->DETAILCOUNT(), 1);
  EXPECT_EQ(util::trim(rt::text_or_empty(f->control(Symbol("MCBNARRATION"))->value())), "PAID");
  f->TBCANCEL();
}

}  // namespace
