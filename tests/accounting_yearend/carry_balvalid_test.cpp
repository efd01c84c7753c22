// The balance validation over a small ledger with faults planted in it:
// after the repair the ledger's invariants hold; the cash book is corrected
// only when the user says so, never in a voucher that balances; the
// reserved opening-difference account is never there twice.
#include "accounting/datatransfer/balvalid_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "accounting/datatransfer/balvalid.h"
#include "accounting/ledger_support.h"
#include "platform/gui/host.h"
#include "data/accounting/books.h"
#include "platform/runtime/settings.h"

namespace {

using namespace quim;
using namespace quim::test;
using namespace quim::accounting::datatransfer;
using rt::Usual;

bool has(const std::vector<std::string>& v, const std::string& part) {
  return std::any_of(v.begin(), v.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; });
}

class BalanceValidation : public PostingBooks {
 protected:
  void SetUp() override {
    PostingBooks::SetUp();
    make({"VHEADER"});
    settings_.set("SDATE", Usual(ymd(2024, 4, 1)));
    settings_.set("EPSILON", Usual(0.01));
    settings_.set("CLSTKSNO", Usual(15L));
    settings_.set("CASH", Usual("CASH   "));
    settings_.set("SUSOB", Usual("ZZZZZZZ"));
    account("CASH", 0);
  }

  void account(const char* code, double opening, long schedule = 9, long credit_days = 0, const char* name = nullptr) {
    auto a = open<data::accounting::ACCOUNT>();
    add(*a, {{"ACISNO", Usual(code)},
             {"ACNAME", Usual(name ? std::string(name) : std::string("ACCOUNT ") + code)},
             {"ACSCISNO", Usual(schedule)},
             {"ACCREDITDY", Usual(credit_days)},
             {"ACOPBAL", Usual(opening)},
             {"ACCURBAL", Usual(opening)}});
    a->CLOSE();
  }
  // A ledger line written as it stands, balances untouched.
  void line(const char* series, const char* number, const std::string& item, rt::Date date, const char* account,
            double amount) {
    auto g = open<data::accounting::GRLEDGER>();
    add(*g, {{"GLVTSERIES", Usual(series)},
             {"GLVHNO", Usual(number)},
             {"GLISNO", Usual(item)},
             {"GLDATE", Usual(date)},
             {"GLACISNO", Usual(account)},
             {"GLAMOUNT", Usual(amount)}});
    g->CLOSE();
  }
  void header(const char* series, const char* number, double amount) {
    auto h = open<data::accounting::VHEADER>();
    add(*h, {{"VHVTSERIES", Usual(series)}, {"VHNO", Usual(number)}, {"VHAMOUNT", Usual(amount)}});
    h->CLOSE();
  }
  template <class F>
  void with_account(const char* code, F&& f) {
    auto a = open<data::accounting::ACCOUNT>("AC_SR");
    ASSERT_TRUE(a->SEEK(Usual(data::accounting::padded(code, 7)))) << code;
    f(*a);
    a->CLOSE();
  }
  double field(const char* code, const char* f) {
    double v = 0;
    with_account(code, [&](data::DBFSERVER& a) { v = number(a, f); });
    return v;
  }
  void set(const char* code, const char* f, double v) {
    with_account(code, [&](data::DBFSERVER& a) {
      a.FIELDPUT(Usual(f), Usual(v));
      ASSERT_TRUE(a.COMMITANDUNLOCK());
    });
  }
  // How many rows of the account table carry the code, deleted ones too.
  int rows_with(const char* code) {
    rt::SettingGuard shown(&rt::RunSettings::deleted, false);
    auto a = open<data::accounting::ACCOUNT>();
    int n = 0;
    for (a->GOTOP(); !a->EOF_(); a->SKIP(1))
      if (util::trim(text(*a, "ACISNO")) == code) ++n;
    a->CLOSE();
    return n;
  }
  int lines_of(const std::string& series, const std::string& voucher) { return static_cast<int>(lines(series, voucher).size()); }

  // The cash book with one fault of each kind and a voucher that balances
  // although its lines do not pair.
  void faulty_cash_book() {
    const rt::Date d = ymd(2024, 6, 1);
    line("CB ", "000001", L1, d, "R12", 100);  // its cash line says -90
    line("CB ", "000001", L2, d, "CASH", -90);
    line("CB ", "000002", L1, ymd(2024, 6, 2), "R13", 50);  // no cash line
    line("CB ", "000003", L1, ymd(2024, 6, 3), "R12", 100);  // balances: left alone
    line("CB ", "000003", L2, ymd(2024, 6, 3), "R13", 50);
    line("CB ", "000003", L3, ymd(2024, 6, 3), "CASH", -150);
    line("CB ", "000004", L1, ymd(2024, 6, 4), "CASH", -70);  // a cash line first
  }
};

TEST_F(BalanceValidation, AfterTheRepairTheLedgerInvariantsHold) {
  account("R14", 0, 9, 30);  // kept bill by bill
  // Its opening bills add up to -300 though ACOPBAL says 0.
  line("SA ", " 00001", L1, ymd(2024, 3, 10), "R14", -200);
  line("SA ", " 00002", L1, ymd(2024, 3, 20), "R14", -100);
  ASSERT_TRUE(accounting::LEDGERPOST(voucher("SA ", "000001", {"R12", "S1"}, {-400, 400})));
  header("SA ", "000001", 123);  // its credits are 400
  faulty_cash_book();
  set("R12", "ACCURBAL", 999);  // no line explains it
  BalValidReport report;
  int asked = 0;
  std::vector<std::string> captions;
  report.list = [&](const std::string& caption, const std::string&, const std::vector<std::string>&) {
    captions.push_back(caption);
  };
  report.correct_cash_book = [&] {
    ++asked;
    return true;
  };
  const BalValidResult r = validate_balances(report);

  EXPECT_EQ(r.problems, std::vector<std::string>{});
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(r.cash_corrected);
  EXPECT_EQ(r.cash_faults.size(), 3u);
  EXPECT_TRUE(has(captions, "Cashbook"));
  EXPECT_TRUE(has(captions, "List of Accounts having Wrong Current Balances"));
  EXPECT_DOUBLE_EQ(field("R14", "ACOPBAL"), -300);
  EXPECT_TRUE(has(r.messages, "Inconsistency removed in Op. Bal. of ACCOUNT R14"));
  // C1 500, B1 -2000, R14 -300: the reserved account takes the other side.
  EXPECT_DOUBLE_EQ(r.opening_total, -1800);
  EXPECT_DOUBLE_EQ(field("ZZZZZZZ", "ACOPBAL"), 1800);
  EXPECT_TRUE(has(r.messages, "Difference in Opening Balance Rs."));
  EXPECT_EQ(lines("CB ", "000001")[1].amount, -100);
  EXPECT_EQ(lines_of("CB ", "000002"), 0);
  EXPECT_EQ(lines_of("CB ", "000003"), 3);
  EXPECT_EQ(lines_of("CB ", "000004"), 0);
  {
    auto h = open<data::accounting::VHEADER>("VH_SR");
    ASSERT_TRUE(h->SEEK(Usual("SA 000001")));
    EXPECT_DOUBLE_EQ(number(*h, "VHAMOUNT"), 400);
    h->CLOSE();
  }
  EXPECT_TRUE(has(r.messages, "No Difference in Trial Balances Totals"));
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{});

  // A second run finds nothing left to do.
  const BalValidResult again = validate_balances(report);
  EXPECT_TRUE(again.cash_faults.empty());
  EXPECT_TRUE(again.wrong_balances.empty());
  EXPECT_TRUE(has(again.messages, "Balances were already OK."));
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
}

TEST_F(BalanceValidation, TheCashBookChangesOnlyWhenTheUserSaysYes) {
  struct Case {
    const char* name;
    bool ask, answer;
  };
  for (const Case c : {Case{"a run without the window", false, false}, Case{"the user says No", true, false}}) {
    SCOPED_TRACE(c.name);
    faulty_cash_book();
    BalValidReport report;
    if (c.ask) report.correct_cash_book = [&] { return c.answer; };
    const BalValidResult r = validate_balances(report);
    EXPECT_EQ(r.cash_faults.size(), 3u);
    EXPECT_FALSE(r.cash_corrected);
    EXPECT_EQ(lines("CB ", "000001")[1].amount, -90);
    EXPECT_EQ(lines_of("CB ", "000002"), 1);
    EXPECT_EQ(lines_of("CB ", "000004"), 1);
    EXPECT_FALSE(has(r.messages, "Correction done in Cashbook"));
    EXPECT_EQ(has(r.messages, "Cashbook entry needs correction"), !c.ask);
    // The same lines for the next case.
    auto g = open<data::accounting::GRLEDGER>();
    for (g->GOTOP(); !g->EOF_(); g->SKIP(1)) {
      ASSERT_TRUE(g->RECLOCK());
      g->DELETE_();
      g->COMMITANDUNLOCK();
    }
    g->CLOSE();
  }
}

TEST_F(BalanceValidation, TheReservedAccountIsRecalledOrRemovedAndNeverTwice) {
  // The accounts open with C1 500 and B1 -2000: a difference of -1500.
  struct Case {
    const char* name;
    bool deleted_before;  // a deleted row of the code is there
    double other;         // an opening that makes the total
    const char* message;
    int live_rows;
  };
  for (const Case c : {Case{"a difference, a deleted row recalled", true, 0, "Difference in Opening Balance Rs.", 1},
                       Case{"below a cent, the row goes", false, 1500.004, "No Difference in Opening Balance", 0}}) {
    SCOPED_TRACE(c.name);
    account("ZZZZZZZ", 777);
    if (c.deleted_before)
      with_account("ZZZZZZZ", [](data::DBFSERVER& a) {
        ASSERT_TRUE(a.RECLOCK());
        a.DELETE_();
        a.COMMITANDUNLOCK();
      });
    if (c.other != 0) {
      account("OTHER", c.other);
      set("ZZZZZZZ", "ACOPBAL", 0);
    }
    const BalValidResult r = validate_balances();
    EXPECT_TRUE(has(r.messages, c.message));
    if (c.deleted_before) EXPECT_EQ(rows_with("ZZZZZZZ"), 1);  // recalled, not added beside it
    auto a = open<data::accounting::ACCOUNT>("AC_SR");
    EXPECT_EQ(a->SEEK(Usual("ZZZZZZZ")) ? 1 : 0, c.live_rows);
    if (c.live_rows) {
      EXPECT_DOUBLE_EQ(number(*a, "ACOPBAL"), 1500);  // recalled at zero, then the difference
      EXPECT_EQ(util::trim(text(*a, "ACNAME")), "Opening Balance Difference A/c");
    }
    a->CLOSE();
    EXPECT_TRUE(rt::settings().deleted);  // deleted rows hidden again
    // Clear the accounts added for the next case.
    auto t = open<data::accounting::ACCOUNT>();
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
      const std::string code = util::trim(text(*t, "ACISNO"));
      if (code == "ZZZZZZZ" || code == "OTHER") {
        ASSERT_TRUE(t->RECLOCK());
        t->DELETE_();
        t->COMMITANDUNLOCK();
      }
    }
    t->CLOSE();
  }
}

TEST_F(BalanceValidation, ListsOfWhatCannotBeRepaired) {
  account("STK", 250, 15);  // a closing-stock account with an opening balance
  account("DUP", 0);
  account("DUP", 0, 9, 0, "SECOND DUP");
  account("DUP", 0, 9, 0, "THIRD DUP");
  // Lines naming an account the table lacks, in a voucher that balances.
  ASSERT_TRUE(accounting::LEDGERPOST(voucher("JV ", "000001", {"R12", "S1"}, {-60, 60})));
  line("JV ", "000002", L1, ymd(2024, 5, 3), "GONE", -40);
  line("JV ", "000002", L2, ymd(2024, 5, 3), "S1", 40);
  std::map<std::string, std::vector<std::string>> shown;
  BalValidReport report;
  report.list = [&](const std::string& caption, const std::string&, const std::vector<std::string>& lines) {
    shown[caption] = lines;
  };
  BalValidResult r = validate_balances(report);
  EXPECT_TRUE(has(r.messages, "Op.Bal. in Closing Stock A/c :STK"));
  // Left out of the openings: C1 500 and B1 -2000 only.
  EXPECT_DOUBLE_EQ(r.opening_total, -1500);
  EXPECT_EQ(shown["List of Accounts having Same Account Code"].size(), 4u);
  ASSERT_EQ(shown["Missing Account Codes List"].size(), 1u);
  EXPECT_EQ(shown["Missing Account Codes List"][0], "GONE    in Voucher No.:JV -000002");
  EXPECT_TRUE(has(r.messages, "Difference in Trial Balances Totals Rs."));

  // With an unbalanced voucher the codes are not looked for.
  line("JV ", "000003", L1, ymd(2024, 5, 4), "S1", 0.01);
  shown.clear();
  r = validate_balances(report);
  ASSERT_EQ(shown["List of Vouchers having Wrong (Unbalanced) Posting"].size(), 1u);
  EXPECT_TRUE(has(shown["List of Vouchers having Wrong (Unbalanced) Posting"], "Difference In JV 000003"));
  EXPECT_EQ(shown.count("Missing Account Codes List"), 0u);
}

}  // namespace

// ---- the windows -----------------------------------------------------------------------

namespace {

class BalanceValidationWindow : public BalanceValidation {
 protected:
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
};

TEST_F(BalanceValidationWindow, TheDialogAsksThenListsAndCorrectsTheCashBookOnYes) {
  faulty_cash_book();
  set("R12", "ACCURBAL", 999);
  std::vector<std::string> lists;
  auto close_list = [&](gui::Window& w) {
    lists.push_back(std::string(w.caption()));
    auto& l = dynamic_cast<BALVALIDWINDOW&>(w);
    l.DESTROY();
    return Usual();
  };
  bool checked_stays = false;
  host_.answer_modal([&](gui::Window& w) {
    auto& dialog = dynamic_cast<BAL_VALID&>(w);
    dialog.PUSHOKBUTTON();  // nothing ticked
    gui::Control* box = dialog.GETCONTROL(rt::Symbol("UPDATEBAL"));
    EXPECT_NE(box, nullptr);
    if (!box) return Usual();
    box->set_value(Usual(true));
    dialog.PUSHOKBUTTON();  // not confirmed
    checked_stays = !dialog.destroyed();
    dialog.PUSHOKBUTTON();  // confirmed: the run
    return Usual();
  });
  host_.answer_modal(close_list);  // the cash-book faults
  host_.answer_modal(close_list);  // the wrong balances
  // No to "It will take time", Yes to it, Yes to "Correct these entries ?".
  util::BoxRecorder boxes({false, true, true});
  auto shell = rt::make_ref<gui::Window>();
  EXPECT_TRUE(run_bal_valid(*shell, false, false, false));
  EXPECT_TRUE(checked_stays);
  std::vector<std::string> texts;
  for (const util::Box& b : boxes.boxes()) texts.push_back(b.caption + ": " + b.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Error: Please Select Option",
                                             "Balance Validation: It will take time. Do you want to Continue ? ",
                                             "Balance Validation: It will take time. Do you want to Continue ? ",
                                             "Cashbook: Correct these entries ?"}));
  EXPECT_EQ(lists, (std::vector<std::string>{"Cashbook", "List of Accounts having Wrong Current Balances"}));
  EXPECT_EQ(host_.pending(), 0u);
  EXPECT_EQ(lines_of("CB ", "000002"), 0);
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
}

TEST_F(BalanceValidationWindow, RunAtOnceItNeverChangesTheCashBook) {
  faulty_cash_book();
  auto shell = rt::make_ref<gui::Window>();
  host_.answer_modal([](gui::Window& w) {  // the wrong balances
    w.DESTROY();
    return Usual();
  });
  EXPECT_TRUE(run_bal_valid(*shell, true, false, false));
  EXPECT_EQ(host_.pending(), 0u);
  EXPECT_EQ(lines_of("CB ", "000002"), 1);
  // The links alone: no balance step runs, no list is shown.
  EXPECT_TRUE(run_bal_valid(*shell, true, false, true));
  EXPECT_EQ(host_.pending(), 0u);
}

}  // namespace
