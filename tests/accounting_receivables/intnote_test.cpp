// Interest on late payments: the figures, the cheque reference of a
// receipt's narration, the collection run over a small ledger with bill
// links, and the debit notes posted from the collected rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "accounting/ledger_support.h"
#include "accounting/receivables/intnotecalc.h"
#include "accounting/receivables/intnotelist.h"
#include "accounting/receivables/intnoterules.h"
#include "accounting/postingtools.h"
#include "accounting/vocabulary.h"
#include "data/dbfcreate.h"
#include "data/nodetable.h"
#include "platform/dbf/cdx.h"
#include "platform/os/file_io.h"
#include "settings/globalvalues.h"
#include "support/fault_loop.h"
#include "platform/gui/host.h"
#include "ui/browse/table.h"
#include "ui/controls/lookupedit.h"
#include "ui/windows/navigation.h"
#include "ui/windows/datawindow.h"
#include "util/dates.h"
#include "util/savedparams.h"
#include "util/tablestate.h"
#include "data/inventory/masters/usertables.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::accounting::receivables;
using rt::Date;
using rt::Usual;
using test::L1;
using test::L2;

Date ymd(int y, int m, int d) { return Date::from_ymd(y, m, d); }

// The settings the notes read: the interest account and rate.
class NoteGlobals final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("TESTNOTEGLOBALS")
                                       .access("INTRAC", [](rt::Object& o) { return Usual(self(o).account); })
                                       .access("INTRATE", [](rt::Object&) { return Usual(18.0); })
                                       .access("MACHINEID", [](rt::Object&) { return Usual("WNOTES         "); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::string account = "INTREST";

 private:
  static NoteGlobals& self(rt::Object& o) { return static_cast<NoteGlobals&>(o); }
};

TEST(InterestFigures, ProductRoundedToRupeesThenInterestToPaise) {
  struct Case {
    double amount;
    long days;
    double rate, interest;
  } cases[] = {
      {10000.00, 30, 18, 147.95},  // product 300,000
      {1234.50, 1, 24, 0.81},      // product 1,234.5 rounds up to 1,235
      {5000.00, 0, 18, 0.00},
      {10000.00, 10, 0, 0.00},
      {10000.00, 365, 12, 1200.00},  // 365 days in every year
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(CALCINTAMT(c.amount, c.days, c.rate), c.interest) << c.amount << " for " << c.days;
}

TEST(InterestFigures, ChequeReferenceOnlyWhenTheMarkersStandInOrder) {
  struct Case {
    const char* narration;
    const char* number;
    Date date;
  } cases[] = {
      {"Cheque No. 123456 Dt.15/04/2024 of STATE BANK", " 123456 ", ymd(2024, 4, 15)},
      {"Recd. Cheque No. 778899 Dt.01/05/2024 of CITY BANK", " 778899 ", ymd(2024, 5, 1)},
      {"Cash received", "", Date()},
      {"Cheque No. 123456 of STATE BANK Dt.15/04/2024", "", Date()},  // "of" before "Dt."
      {"Cheque No. 123456 Dt.15/04/2024", "", Date()},                // no "of" behind "Dt."
      {"Dt.15/04/2024 Cheque No. 1 of X", "", Date()},                // "Dt." before the number
  };
  for (const Case& c : cases) {
    const ChequeReference r = cheque_from_narration(c.narration);
    EXPECT_EQ(r.number, c.number) << c.narration;
    EXPECT_EQ(r.date, c.date) << c.narration;
  }
}

TEST(InterestFigures, NoteTextAndRefusals) {
  InterestRow row;
  row.entry = 7;
  row.customer = "C1";
  row.invoice = "S1 000001";
  row.invoice_date = ymd(2024, 4, 1);
  row.received = 4000;
  row.due = 10000;
  row.days = 30;
  row.interest = 147.95;
  EXPECT_EQ(debit_note_text(row),
            "Interest for payment delayed by   30 days Of Invoice No. S1 000001 dated " + ymd(2024, 4, 1).dtoc() +
                " Recd. Rs.       4000.00 Amount Due Rs.     10000.00");
  const auto v = debit_note_voucher(row, "DN", "INTREST", ymd(2024, 6, 1));
  EXPECT_EQ(v.reference, "INT-000007");
  ASSERT_EQ(v.lines.size(), 2u);
  EXPECT_EQ(v.lines[0].item, std::string("\x80\x80"));
  EXPECT_EQ(v.lines[1].item, std::string("\x80\x81"));
  EXPECT_EQ(v.lines[0].reference, "000007");
  EXPECT_DOUBLE_EQ(v.lines[0].amount, -147.95);
  EXPECT_DOUBLE_EQ(v.lines[1].amount, 147.95);

  auto none = +[](std::string_view) { return false; };
  auto all = +[](std::string_view) { return true; };
  EXPECT_EQ(debit_note_refusal("   ", "INTREST", all), "Debit Note Voucher Type Empty");
  EXPECT_EQ(debit_note_refusal("DN ", "", all), "Interest A/c Empty");
  EXPECT_EQ(debit_note_refusal("DN ", "INTREST", none), "Interest A/c INTREST Not Found in Account Master");
  EXPECT_EQ(debit_note_refusal("DN ", "INTREST", all), "");
  EXPECT_EQ(late_days(ymd(2024, 4, 10), ymd(2024, 4, 5)), 0);
  EXPECT_EQ(late_days(ymd(2024, 4, 10), ymd(2024, 4, 12)), 2);
}

// A customer C1 with bills of the sales series and receipts linked to them.
class InterestBooks : public test::PostingBooks {
 protected:
  void SetUp() override {
    PostingBooks::SetUp();
    make({"INTCRDR", "VHEADER", "VNTYPE"});
    {
      auto a = open<data::accounting::ACCOUNT>();
      test::add(*a, {{"ACISNO", Usual("INTREST")}, {"ACNAME", Usual("INTEREST RECEIVED")}, {"ACSCISNO", Usual(9L)}});
      a->CLOSE();
    }
    globals_ = rt::make_ref<NoteGlobals>();
    settings::set_globalconst(globals_);
    ASSERT_TRUE(data::GLOBALOPEN());
  }
  void TearDown() override {
    data::GLOBALCLOSE();
    settings::set_globalconst({});
    PostingBooks::TearDown();
  }

  // A bill to C1 of `amount`, dated and due as given.
  void bill(const char* number, Date date, Date due, double amount) {
    accounting::Voucher v = voucher("S1", number, {"C1", "S1"}, {-amount, amount});
    v.date = date;
    v.dues = std::vector<Date>{due, Date()};
    ASSERT_TRUE(accounting::LEDGERPOST(v));
  }
  // A receipt from C1 of `amount` on `date`, linked on its line `line` to the bill.
  void receipt(const char* number, Date date, double amount, const char* bill_no, const std::string& line = L1) {
    accounting::Voucher v = voucher("RC", number, {"C1", "B1"}, {amount, -amount});
    v.date = date;
    ASSERT_TRUE(accounting::LEDGERPOST(v));
    link("RC " + std::string(number) + line, "S1 " + std::string(bill_no) + L1, -amount);
  }
  InterestOutcome run(Date from = ymd(2024, 4, 1), Date upto = ymd(2025, 3, 31), double threshold = 100) {
    InterestRun r;
    r.from = from;
    r.upto = upto;
    r.series = "RC/";
    r.threshold = threshold;
    r.rate = 18;
    return collect_interest_rows(r);
  }
  struct Row {
    long entry;
    std::string receipt, invoice;
    Date due;
    double received, still_due;
    long days;
    double interest;
    bool operator==(const Row&) const = default;
  };
  friend std::ostream& operator<<(std::ostream& o, const Row& r) {
    return o << "{" << r.entry << " " << r.receipt << " " << r.invoice << " " << r.due.dtos() << " " << r.received
             << " " << r.still_due << " " << r.days << " " << r.interest << "}";
  }
  std::vector<Row> rows() {
    auto s = data::accounting::open_declared("INTCRDR");
    s->SETORDER(Usual("ENTRYNO"));
    std::vector<Row> out;
    for (s->GOTOP(); !s->EOF_(); s->SKIP())
      out.push_back({static_cast<long>(test::number(*s, "ENTRYNO")), test::text(*s, "RCPTNO"),
                     test::text(*s, "INVNO"), s->FIELDGET(Usual("DUEDT")).as_date(), test::number(*s, "RECDAMT"),
                     test::number(*s, "DUEAMT"), static_cast<long>(test::number(*s, "LTPDAYS")),
                     test::number(*s, "INTAMT")});
    s->CLOSE();
    return out;
  }

  rt::Ref<NoteGlobals> globals_;
};

TEST_F(InterestBooks, LatePaymentsOfABillGiveOneRowEach) {
  bill("000001", ymd(2024, 4, 1), ymd(2024, 4, 10), 10000);
  receipt("000001", ymd(2024, 4, 20), 4000, "000001");  // 10 days late
  receipt("000002", ymd(2024, 5, 1), 6000, "000001");   // the rest, 11 days after that
  const InterestOutcome r = run();
  EXPECT_EQ(r.reason, "");
  EXPECT_EQ(r.added, 2);
  EXPECT_EQ(rows(), (std::vector<Row>{
                        {1, "RC 000001", "S1 000001", ymd(2024, 4, 10), 4000, 10000, 10, 49.32},
                        {2, "RC 000002", "S1 000001", ymd(2024, 4, 20), 6000, 6000, 11, 32.55},
                    }));
  // Running the same period again collects nothing more.
  EXPECT_EQ(run().added, 0);
  EXPECT_EQ(rows().size(), 2u);
}

TEST_F(InterestBooks, WhatIsLeftOut) {
  bill("000001", ymd(2024, 4, 1), ymd(2024, 4, 10), 10000);
  receipt("000001", ymd(2024, 4, 10), 10000, "000001");  // on the due date
  bill("000002", ymd(2024, 4, 1), ymd(2024, 4, 5), 100);
  receipt("000002", ymd(2024, 5, 1), 100, "000002");  // not above the threshold
  bill("000003", ymd(2024, 4, 1), ymd(2024, 4, 5), 5000);
  receipt("000003", ymd(2024, 5, 1), 5000, "000003", L2);  // linked on another line of the receipt
  // A link whose bill line is not in the ledger.
  accounting::Voucher v = voucher("RC", "000004", {"C1", "B1"}, {300, -300});
  v.date = ymd(2024, 5, 1);
  ASSERT_TRUE(accounting::LEDGERPOST(v));
  {
    auto links = data::accounting::open_declared("LINK");
    test::add(*links, {{"LINKGLSR", Usual("RC ")},
                       {"LINKGLVN", Usual("000004")},
                       {"LINKGLIS", Usual(L1)},
                       {"LINKEDGLSR", Usual("S1 ")},
                       {"LINKEDGLVN", Usual("000099")},
                       {"LINKEDGLIS", Usual(L1)},
                       {"LINKAMOUNT", Usual(-300.0)}});
    links->CLOSE();
  }
  EXPECT_EQ(run().added, 0);
  EXPECT_TRUE(rows().empty());
}

TEST_F(InterestBooks, OnePaisaAboveTheThresholdAndOneDayLateCounts) {
  bill("000001", ymd(2024, 4, 1), ymd(2024, 4, 10), 100.01);
  receipt("000001", ymd(2024, 4, 11), 100.01, "000001");
  EXPECT_EQ(run().added, 1);
  // The amount due is worked out for a payment one day late too.
  EXPECT_EQ(rows(), (std::vector<Row>{{1, "RC 000001", "S1 000001", ymd(2024, 4, 10), 100.01, 100.01, 1, 0.05}}));
}

TEST_F(InterestBooks, RunsThatCannotStartAreRefused) {
  InterestRun r;
  r.from = ymd(2024, 4, 1);
  r.upto = ymd(2024, 5, 1);
  EXPECT_EQ(interest_run_refusal(r), "Series Empty");
  r.series = "RC/";
  EXPECT_EQ(interest_run_refusal(r), "");
  r.from = ymd(2024, 5, 2);
  EXPECT_EQ(interest_run_refusal(r), "Invalid Date Range");
  EXPECT_EQ(collect_interest_rows(r).reason, "Invalid Date Range");
}

// Rows as the run leaves them, for the notes.
class InterestNotes : public InterestBooks {
 protected:
  void row(long entry, double interest, bool create, const char* state = "00000000") {
    auto s = data::accounting::open_declared("INTCRDR");
    test::add(*s, {{"ENTRYNO", Usual(static_cast<double>(entry))},
                   {"RCPTNO", Usual("RC 000001")},
                   {"ACISNO", Usual("C1")},
                   {"INVNO", Usual("S1 000001")},
                   {"INVDT", Usual(ymd(2024, 4, 1))},
                   {"DUEDT", Usual(ymd(2024, 4, 10))},
                   {"RCPTDT", Usual(ymd(2024, 5, 10))},
                   {"RECDAMT", Usual(10000.0)},
                   {"DUEAMT", Usual(10000.0)},
                   {"LTPDAYS", Usual(30.0)},
                   {"INTRATE", Usual(18.0)},
                   {"INTAMT", Usual(interest)},
                   {"CREATE", Usual(create)},
                   {"CRDRNO", Usual(state)}});
    s->CLOSE();
  }
  NotesOutcome post(const char* series = "DN ") {
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol("INTCRDR"), data::unopened()),
                                         accounting::open_in("ENTRYNO", data::Access::Exclusive));
    EXPECT_TRUE(t);
    return post_interest_notes(*t, series, ymd(2024, 6, 1));
  }
  std::vector<std::string> states() {
    auto s = data::accounting::open_declared("INTCRDR");
    s->SETORDER(Usual("ENTRYNO"));
    std::vector<std::string> out;
    for (s->GOTOP(); !s->EOF_(); s->SKIP()) out.push_back(test::text(*s, "CRDRNO"));
    s->CLOSE();
    return out;
  }
  long headers() {
    auto s = data::accounting::open_declared("VHEADER");
    long n = 0;
    for (s->GOTOP(); !s->EOF_(); s->SKIP()) ++n;
    s->CLOSE();
    return n;
  }
};

TEST_F(InterestNotes, TickedRowsGetTheirNoteTheOthersAreMarked) {
  row(1, 100, true);
  row(2, 50, false);
  row(3, 0, true);  // nothing to charge
  const double customer = balance("C1"), interest = balance("INTREST");
  const NotesOutcome r = post();
  EXPECT_EQ(r.reason, "");
  EXPECT_EQ(r.posted, 1);
  EXPECT_EQ(r.declined, 1);
  EXPECT_EQ(states(), (std::vector<std::string>{"DN 000001", "_NO_INT  ", "00000000 "}));
  EXPECT_EQ(lines("DN", "000001"),
            (std::vector<test::LedgerLine>{{"\x80\x80", "C1", -100}, {"\x80\x81", "INTREST", 100}}));
  EXPECT_DOUBLE_EQ(balance("C1"), customer - 100);
  EXPECT_DOUBLE_EQ(balance("INTREST"), interest + 100);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});

  // Ticked later, the declined row is charged in the next number.
  {
    auto s = data::accounting::open_declared("INTCRDR");
    s->SETORDER(Usual("ENTRYNO"));
    ASSERT_TRUE(s->SEEK(Usual(2.0)));
    ASSERT_TRUE(s->RECLOCK());
    s->FIELDPUT(Usual("CREATE"), Usual(true));
    ASSERT_TRUE(s->COMMITANDUNLOCK());
    s->CLOSE();
  }
  EXPECT_EQ(post().posted, 1);
  EXPECT_EQ(states()[1], "DN 000002");
  {
    data::OpenedTable<data::accounting::GRLEDGER> g;
    EXPECT_EQ(g->GETNARRATION("DN ", "000002", "\x80\x80", true).substr(0, 38),
              "Interest for payment delayed by   30 d");
  }
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(InterestNotes, NoSeriesOrInterestAccountWritesNothing) {
  row(1, 100, true);
  row(2, 50, false);
  EXPECT_EQ(post("   ").reason, "Debit Note Voucher Type Empty");
  globals_->account = "NOSUCH";
  EXPECT_EQ(post().reason, "Interest A/c NOSUCH Not Found in Account Master");
  EXPECT_EQ(states(), (std::vector<std::string>{"00000000 ", "00000000 "}));
  EXPECT_EQ(headers(), 0);
}

TEST_F(InterestNotes, AFailedWriteLeavesNoHalfNote) {
  test::FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  // A disk that stays full cannot take a note out again either; the
  // faults here pass.
  static const test::FaultMode modes[] = {{test::FaultLayer::Kind::Eio, false, "EIO once"},
                                          {test::FaultLayer::Kind::ShortWrite, false, "short write"}};
  long before = 0;
  std::string why;
  auto repair = [&] {
        // An index whose update the fault broke off asks to be rebuilt, as
        // after a station that stopped midway: the open reports it and
        // REINDEX repairs it.
        data::GLOBALCLOSE();
        auto previous = rt::set_error_block([](rt::ErrorInfo&) { return Usual(); });
        for (const char* t : {"ACCOUNT", "VHEADER", "GRLEDGER", "GLPART", "INTCRDR", "LINK", "GLLINK"}) {
          data::OpenAs alone;
          alone.access = data::Access::Exclusive;
          data::OpenedTable<data::DBFSERVER> x(data::create_table(rt::Symbol(t), data::unopened()), alone);
          EXPECT_TRUE(x && x->REINDEX()) << t;
        }
        rt::set_error_block(std::move(previous));
        // The node table holds no reservation between runs; it starts afresh.
        std::filesystem::remove(folder_.path("GLOBAL.CDX"));
        std::filesystem::remove(folder_.path("GLOBAL.DBF"));
  };
  test::for_each_fault(
      faults,
      [&] {
        // Each run starts from fresh books: one ticked row and no voucher.
        data::GLOBALCLOSE();
        for (const auto& e : std::filesystem::directory_iterator(folder_.path("")))
          std::filesystem::remove(e.path());
        make({"ACCOUNT", "GRLEDGER", "GLPART", "LINK", "GLLINK", "INTCRDR", "VHEADER"});
        auto a = open<data::accounting::ACCOUNT>();
        for (const char* code : {"C1", "INTREST"})
          test::add(*a, {{"ACISNO", Usual(code)}, {"ACNAME", Usual(code)}, {"ACSCISNO", Usual(9L)}});
        a->CLOSE();
        row(1, 100, true);
        ASSERT_TRUE(data::GLOBALOPEN());
        before = 0;
      },
      [&] {
        try {
          why = post().reason;
          if (!why.empty() && !faults.fired()) ADD_FAILURE() << why;
          return why.empty();
        } catch (const rt::RuntimeError& e) {
          why = e.what();
          if (!faults.fired()) ADD_FAILURE() << why;
          return false;
        }
      },
      [&](const test::FaultRun& r) {
        SCOPED_TRACE(why);
        // A write of an index's own pages that failed leaves that index
        // asking to be rebuilt, as after a station that stopped midway; the
        // run must then have reported its failure. Every other failure is
        // undone by the table driver and the writer, indexes included.
        bool index_lost = false;
        std::string lost_names;
        for (const char* t : {"ACCOUNT", "VHEADER", "GRLEDGER", "GLPART", "INTCRDR", "LINK", "GLLINK"}) {
          try {
            (void)dbf::CdxFile::open(folder_.path(std::string(t) + ".CDX"), true);
          } catch (const rt::RuntimeError&) {
            index_lost = true;
            lost_names += std::string(t) + " ";
          }
        }
        repair();
        ASSERT_TRUE(data::GLOBALOPEN());
        if (index_lost) {
          EXPECT_FALSE(r.reported) << "a run that damaged an index reported success: " << lost_names;
          return;
        }
        const std::string state = states().at(0);
        if (state != "00000000 ") {
          EXPECT_EQ(headers(), before + 1);
          EXPECT_EQ(lines("DN", state.substr(3)).size(), 2u) << state;
        } else {
          EXPECT_FALSE(r.reported);
          EXPECT_EQ(headers(), before) << "a note's header stayed behind";
        }
        // Every note's lines are whole, and no line is without its header.
        auto h = data::accounting::open_declared("VHEADER");
        std::set<std::string> numbers;
        for (h->GOTOP(); !h->EOF_(); h->SKIP()) numbers.insert(test::text(*h, "VHNO"));
        h->CLOSE();
        auto g = data::accounting::open_declared("GRLEDGER");
        std::map<std::string, int> counted;
        for (g->GOTOP(); !g->EOF_(); g->SKIP())
          if (util::trim(test::text(*g, "GLVTSERIES")) == "DN") ++counted[test::text(*g, "GLVHNO")];
        g->CLOSE();
        for (const auto& [number, n] : counted) {
          EXPECT_EQ(n, 2) << number;
          EXPECT_TRUE(numbers.count(number)) << number << " has lines without its header";
        }
        // Failed or not, every balance agrees with the ledger lines.
        EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
      },
      modes);
}

}  // namespace

namespace {

// The list of collected rows worked through the window model.
class InterestList : public InterestNotes {
 protected:
  void SetUp() override {
    InterestNotes::SetUp();
    ui::register_framework_classes();
    register_interest_list_class();
    shell_ = rt::make_ref<gui::Window>();
  }
  void TearDown() override {
    if (list_ && !list_->destroyed()) list_->DESTROY();
    list_ = nullptr;
    InterestNotes::TearDown();
  }
  INTCRDRBROWSER& open_list() {
    list_ = rt::make_ref<INTCRDRBROWSER>();
    ui::TBTABLE::construct(*list_, shell_, Usual(), {}, Usual());
    if (!list_->destroyed()) list_->SHOW(0, "DN ");
    return *list_;
  }
  void go_to(long entry) {
    data::DBFSERVER& s = *list_->OINTCRDR;
    for (s.GOTOP(); !s.EOF_(); s.SKIP())
      if (static_cast<long>(test::number(s, "ENTRYNO")) == entry) return;
    ADD_FAILURE() << entry;
  }
  void put(const char* field, const Usual& v) {
    data::DBFSERVER& s = *list_->OINTCRDR;
    ASSERT_TRUE(s.RECLOCK());
    s.FIELDPUT(Usual(field), v);
    ASSERT_TRUE(s.COMMITANDUNLOCK());
  }
  static int column(const char* field) {
    const char* fields[] = {"ENTRYNO", "ACISNO", "RCPTNO", "RCPTDT",  "INVNO",   "INVDT",  "DUEDT",   "NETAMT", "RECDAMT",
                            "DUEAMT",  "CHQNO",  "CHQDT",  "LTPDAYS", "INTRATE", "INTAMT", "CREATE", "CRDRNO"};
    for (int i = 0; i < 17; ++i)
      if (std::string(fields[i]) == field) return i + 1;
    return 0;
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  rt::Ref<gui::Window> shell_;
  rt::Ref<INTCRDRBROWSER> list_;
};

TEST_F(InterestList, EditsOfRateAndChequeDateRecomputeTheInterest) {
  row(1, 0, false);
  INTCRDRBROWSER& l = open_list();
  ASSERT_FALSE(l.destroyed());
  EXPECT_EQ(l.caption(), "Interest Debit Calculation List");
  go_to(1);
  put("INTRATE", Usual(18.0));
  l.CELLEDIT(ui::kCellEditAccepted, 1, column("INTRATE"));
  EXPECT_DOUBLE_EQ(test::number(*l.OINTCRDR, "INTAMT"), 147.95);  // 10,000 for 30 days
  // A cheque date counts the late days from the due date (10/04/2024).
  put("CHQDT", Usual(ymd(2024, 4, 20)));
  l.CELLEDIT(ui::kCellEditAccepted, 1, column("CHQDT"));
  EXPECT_DOUBLE_EQ(test::number(*l.OINTCRDR, "LTPDAYS"), 10);
  EXPECT_DOUBLE_EQ(test::number(*l.OINTCRDR, "INTAMT"), 49.32);
  // Cleared, the receipt date (10/05/2024) counts; a date before the due date gives 0, never less.
  put("CHQDT", Usual(Date()));
  l.CELLEDIT(ui::kCellEditAccepted, 1, column("CHQDT"));
  EXPECT_DOUBLE_EQ(test::number(*l.OINTCRDR, "LTPDAYS"), 30);
  put("CHQDT", Usual(ymd(2024, 4, 1)));
  l.CELLEDIT(ui::kCellEditAccepted, 1, column("CHQDT"));
  EXPECT_DOUBLE_EQ(test::number(*l.OINTCRDR, "LTPDAYS"), 0);
  EXPECT_DOUBLE_EQ(test::number(*l.OINTCRDR, "INTAMT"), 0);
}

TEST_F(InterestList, OnlyTheThreeColumnsOfAnOpenRowMayBeEditedAndRemoved) {
  row(1, 100, true, "DN 000001");
  row(2, 50, false);
  INTCRDRBROWSER& l = open_list();
  go_to(2);
  EXPECT_FALSE(rt::is_true(l.CELLEDIT(ui::kCellEditAsk, 1, column("ACISNO"))));
  go_to(1);
  EXPECT_FALSE(rt::is_true(l.CELLEDIT(ui::kCellEditAsk, 1, column("CREATE"))));
  // A row with its note stays; the last open row goes and the list stands on the first.
  auto count = [&] {
    const std::int64_t at = l.OINTCRDR->RECNO();
    long n = 0;
    for (l.OINTCRDR->GOTOP(); !l.OINTCRDR->EOF_(); l.OINTCRDR->SKIP()) ++n;
    l.OINTCRDR->GOTO(at);
    return n;
  };
  l.TBREMOVE();
  EXPECT_EQ(count(), 2);
  go_to(2);
  l.TBREMOVE();
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(static_cast<long>(test::number(*l.OINTCRDR, "ENTRYNO")), 1);
  EXPECT_EQ(test::text(*l.OINTCRDR, "CRDRNO"), "DN 000001");
}

TEST_F(InterestList, OpenedFromTheMenuItPostsInTheSavedDebitNoteType) {
  row(1, 100, true);
  make({"URFILE"});
  struct UserParams {
    UserParams() {
      util::services().open_user_param_table = []() -> rt::Ref<util::TableServer> {
        return data::open_made_table<data::inventory::URFILE>("UR_CN");
      };
    }
    ~UserParams() { util::services().open_user_param_table = nullptr; }
  } params;
  const Usual saved[] = {Usual("C  "), Usual("DN "), Usual(0.0), Usual(18.0)};
  ASSERT_TRUE(util::SAVEPARAMSUSER("INTCRDR.REP", saved));
  // The menu opens the list without a series.
  list_ = rt::make_ref<INTCRDRBROWSER>();
  ui::TBTABLE::construct(*list_, shell_, Usual(), {}, Usual());
  ASSERT_FALSE(list_->destroyed());
  list_->SHOW();
  EXPECT_EQ(list_->VNTYPE, "DN ");
  EXPECT_TRUE(list_->PBOK());
  list_->DESTROY();
  EXPECT_EQ(states(), (std::vector<std::string>{"DN 000001"}));
  EXPECT_EQ(lines("DN", "000001").size(), 2u);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(InterestList, ATableInUseElsewhereKeepsTheListClosed) {
  row(1, 100, true);
  data::OpenAs alone;
  alone.access = data::Access::Exclusive;
  data::OpenedTable<data::DBFSERVER> held(data::create_table(rt::Symbol("INTCRDR"), data::unopened()), alone);
  ASSERT_TRUE(held);
  host_.answer_box(gui::id::OK, "Interest table is in use by another user");
  INTCRDRBROWSER& l = open_list();
  EXPECT_TRUE(l.destroyed());
}

}  // namespace

namespace {

// The calculation window: its defaults, and OK running, keeping the
// choices and handing over to the list.
class InterestWindow : public InterestList {
 protected:
  void SetUp() override {
    InterestList::SetUp();
    register_interest_run_class();
    saved_dates_ = util::working_dates();
    util::working_dates().STARTFY = ymd(2024, 4, 1);
    util::working_dates().CURRENTDATE = ymd(2024, 6, 30);
    saved_main_ = ui::framework_services().main_window;
    ui::framework_services().main_window = [this]() -> rt::Object* { return shell_.get(); };
  }
  void TearDown() override {
    if (win_ && !win_->destroyed()) win_->DESTROY();
    if (win_)
      if (auto* l = dynamic_cast<INTCRDRBROWSER*>(win_->opened_list().get()); l && !l->destroyed()) l->DESTROY();
    win_ = nullptr;
    ui::framework_services().main_window = saved_main_;
    util::working_dates() = saved_dates_;
    InterestList::TearDown();
  }
  INTCRDRWIN& open_window() {
    win_ = rt::ref_cast<INTCRDRWIN>(gui::Window::create(rt::Symbol("INTCRDRWIN"), shell_));
    EXPECT_TRUE(win_);
    win_->SHOW();
    return *win_;
  }
  static Usual value(gui::Window& w, const char* name) { return ui::control_value(w, name); }

  util::WorkingDates saved_dates_;
  std::function<rt::Object*()> saved_main_;
  rt::Ref<INTCRDRWIN> win_;
};

TEST_F(InterestWindow, OkCollectsKeepsTheChoicesAndOpensTheList) {
  bill("000001", ymd(2024, 4, 1), ymd(2024, 4, 10), 10000);
  receipt("000001", ymd(2024, 5, 10), 10000, "000001");
  INTCRDRWIN& w = open_window();
  EXPECT_EQ(w.caption(), "Interest Debit Note");
  EXPECT_EQ(rt::date_or_empty(value(w, "MDATEFROM")), ymd(2024, 4, 1));
  EXPECT_EQ(rt::date_or_empty(value(w, "MDATEUPTO")), ymd(2024, 6, 30));
  EXPECT_DOUBLE_EQ(rt::number_or_zero(value(w, "MINTRATE")), 18);
  EXPECT_DOUBLE_EQ(rt::number_or_zero(value(w, "CONDUEAMT")), 100);
  // Without a receipt series nothing is collected.
  host_.answer_box(gui::id::OK, "Series Empty");
  EXPECT_FALSE(w.PBOK());
  EXPECT_TRUE(rows().empty());

  w.MVTSERIES = "RC/";
  ui::set_control_value(w, "MVHVTSERIES", Usual("DN "));
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(w.control(rt::Symbol("MVHVTNAME")))) f->RETURNVALUE(Usual("DN "));
  EXPECT_TRUE(w.PBOK());
  EXPECT_TRUE(w.destroyed());
  auto* list = dynamic_cast<INTCRDRBROWSER*>(w.opened_list().get());
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->destroyed());
  EXPECT_EQ(util::trim(list->VNTYPE), "DN");
  ASSERT_TRUE(list->OINTCRDR);
  long collected = 0;
  for (list->OINTCRDR->GOTOP(); !list->OINTCRDR->EOF_(); list->OINTCRDR->SKIP()) ++collected;
  EXPECT_EQ(collected, 1);
  list->DESTROY();
}

}  // namespace
