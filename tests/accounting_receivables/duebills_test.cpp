// The bill-wise outstanding report: the figures of a line (open amount,
// due date, variant), and its runs over a small ledger with bill links,
// post-dated cheques and an on-account payment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/receivables/duebills.h"
#include "accounting/accounts/registry.h"
#include "accounting/masters/masters.h"
#include "data/inventory/masters/usertables.h"
#include "data/dbfcreate.h"
#include "data/nodetable.h"
#include "util/dates.h"
#include "inventory/lookupfields.h"
#include "settings/globalvalues.h"
#include "ui/controls/lookupedit.h"
#include "util/messages.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/usual.h"
#include "util/savedparams.h"
#include "util/strings.h"

#include "platform/gui/host.h"
#include "platform/gui/window.h"
#include "report/gridwindow.h"
#include "data_accounting/accounting_support.h"
#include "support/global_standin.h"
#include "report/report_support.h"

namespace {

using namespace quim;
using namespace quim::accounting::receivables;
using data::accounting::GRLEDGER;
using rt::Array;
using rt::Date;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

TEST(DueBillsRules, VariantsCaptionsAndTheDueTest) {
  EXPECT_EQ(due_caption(due_variant(true, true)), "Due Including OverDue");
  EXPECT_EQ(due_caption(due_variant(true, false)), "Due Excluding OverDue");
  EXPECT_EQ(due_caption(due_variant(false, true)), "OverDue");
  EXPECT_EQ(due_caption(due_variant(false, false)), "Total OutStanding");
  EXPECT_EQ(due_title(DueVariant::Overdue, d(2024, 3, 31)).rfind("Over Due Outstanding As on ", 0), 0u);

  const Date on = d(2024, 3, 31);
  struct Case {
    DueVariant v;
    Date due;
    bool listed;
  } cases[] = {
      {DueVariant::IncludingOverdue, on, true},         {DueVariant::IncludingOverdue, on - 1, true},
      {DueVariant::IncludingOverdue, on + 1, false},    {DueVariant::ExcludingOverdue, on, true},
      {DueVariant::ExcludingOverdue, on - 1, false},    {DueVariant::ExcludingOverdue, on + 1, false},
      {DueVariant::Overdue, on, false},                 {DueVariant::Overdue, on - 1, true},
      {DueVariant::Overdue, on + 1, false},             {DueVariant::Total, on + 400, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(due_passes(c.v, c.due, on), c.listed) << due_caption(c.v) << " due " << c.due.dtoc();
}

TEST(DueBillsRules, DueDatesOpenAmountsAndSeries) {
  // Without a stored due date the series' credit days count from the bill.
  EXPECT_EQ(bill_due_date(d(2024, 3, 1), Date(), 30), d(2024, 3, 31));
  EXPECT_EQ(bill_due_date(d(2024, 3, 1), d(2024, 3, 5), 30), d(2024, 3, 5));
  EXPECT_EQ(bill_due_date(d(2024, 3, 1), Date(), 0), d(2024, 3, 1));

  struct Case {
    LineFigures f;
    double open, net;
    bool listed;
  } cases[] = {
      {{-1000, 0, 0, 0}, -1000, -1000, true},      // a bill nothing settled
      {{-1000, 0, 600, 0}, -400, -1000, true},     // partly settled
      {{-1000, 0, 1000, 0}, 0, -1000, false},      // settled
      {{-1000, 0, 500, -500}, -1000, -1000, true}, // half settled by a post-dated cheque
      {{800, -500, 0, 0}, 300, 300, true},         // a receipt with an unsettled part
      {{200, 0, 0, 0}, 200, 200, true},            // on account: listed Cr
      {{-100.01, 0, 100, 0}, -0.01, -100.01, false},
      {{-100.02, 0, 100, 0}, -0.02, -100.02, true},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.f.open(), c.open, 1e-9);
    EXPECT_NEAR(c.f.net(), c.net, 1e-9);
    EXPECT_EQ(open_enough(c.f.open()), c.listed) << c.f.open();
  }

  EXPECT_TRUE(series_chosen("JV ", "JV/DP/"));
  EXPECT_TRUE(series_chosen("1SS", "JV/1SS/"));
  EXPECT_FALSE(series_chosen("SS ", "1SS/"));
  EXPECT_FALSE(series_chosen("J  ", "JV/"));
  EXPECT_FALSE(series_chosen("JV ", ""));
}

class DueBillsBooks : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "GLPART", "LINK", "ACADDRES", "SCHEDULE", "VNTYPE", "VHEADER", "URFILE"});
    inventory::register_lookup_field_classes();
    accounting::masters::register_master_classes();
    accounting::register_account_master_classes();
    util::services().open_user_param_table = []() -> rt::Ref<util::TableServer> {
      return data::open_made_table<data::inventory::URFILE>("UR_CN");
    };
    util::services().user_code = [] { return std::string("U7"); };
    ASSERT_TRUE(data::GLOBALOPEN());
    folder_.rows<data::accounting::ACCOUNT>({
        {{"ACISNO", Usual("ASHA")}, {"ACNAME", Usual("ASHA MEDICALS")}, {"ACPNAME", Usual("Asha Medicals")},
         {"ACSTATION", Usual("PUNE")}, {"ACSCISNO", Usual(7L)}},
        {{"ACISNO", Usual("BALA")}, {"ACNAME", Usual("BALA STORES")}, {"ACPNAME", Usual("Bala Stores")},
         {"ACSTATION", Usual("SATARA")}, {"ACSCISNO", Usual(7L)}},
        {{"ACISNO", Usual("CASH")}, {"ACNAME", Usual("CASH")}, {"ACPNAME", Usual("Cash")}, {"ACSCISNO", Usual(2L)}},
    });
    folder_.rows<data::accounting::SCHEDULE>({{{"SCISNO", Usual(7L)}, {"SCNAME", Usual("SUNDRY DEBTORS")}},
                                               {{"SCISNO", Usual(2L)}, {"SCNAME", Usual("CASH IN HAND")}}});
    // ASHA: a bill due on the as-on date, one due the day before and partly
    // settled, one settled only after the date, one half covered by a
    // post-dated cheque, an on-account payment, and lines that never show.
    line("JV ", "000001", "01", "ASHA", d(2024, 3, 1), -1000, 0, 300);   // settled by DP 4 on 5 April
    line("JV ", "000002", "01", "ASHA", d(2024, 3, 28), -500, 0, 400, d(2024, 3, 30));
    line("DP ", "000003", "01", "ASHA", d(2024, 3, 31), 400, -400, 0);
    line("JV ", "000006", "01", "ASHA", d(2024, 3, 10), -600, 0, 250);
    line("Rp ", "000001", "01", "ASHA", d(2024, 3, 20), 250, -250, 0);
    line("DP ", "000005", "01", "ASHA", d(2024, 3, 15), 200, 0, 0);     // on account
    line("SI ", "000009", "01", "ASHA", d(2024, 3, 12), -999, 0, 0);    // a series not chosen
    line("JV ", "000010", "01", "ASHA", d(2024, 2, 20), -77, 0, 0);     // before the first date
    line("DP ", "000004", "01", "ASHA", d(2024, 4, 5), 300, -300, 0);   // after the as-on date
    link("DP ", "000003", "01", "JV ", "000002", "01", -400);
    link("DP ", "000004", "01", "JV ", "000001", "01", -300);
    link("Rp ", "000001", "01", "JV ", "000006", "01", -250);
    // BALA: one overdue bill, and a bill and a credit note that net to zero.
    line("JV ", "000011", "01", "BALA", d(2024, 3, 2), -150, 0, 0, d(2024, 3, 5));
    line("JV ", "000012", "01", "BALA", d(2024, 3, 3), -90, 0, 0, d(2024, 3, 5));
    line("JV ", "000013", "01", "BALA", d(2024, 3, 4), 240, 0, 0, d(2024, 3, 5));
    line("JV ", "000014", "01", "CASH", d(2024, 3, 4), -55, 0, 0);
  }
  void TearDown() override {
    data::GLOBALCLOSE();
    util::services().open_user_param_table = nullptr;
    util::services().user_code = nullptr;
    AccountingTables::TearDown();
  }
  void line(const char* series, const char* no, const char* item, const char* account, Date date, double amount,
            double own, double settled, Date due = {}) {
    folder_.rows<GRLEDGER>({{{"GLVTSERIES", Usual(series)}, {"GLVHNO", Usual(no)}, {"GLISNO", Usual(item)},
                             {"GLDATE", Usual(date)}, {"GLACISNO", Usual(account)}, {"GLAMOUNT", Usual(amount)},
                             {"GLLINK", Usual(own)}, {"GLLINKED", Usual(settled)}, {"GLDUEDATE", Usual(due)}}});
  }
  void link(const char* s, const char* n, const char* i, const char* ls, const char* ln, const char* li, double a) {
    folder_.rows<data::accounting::LINK>({{{"LINKGLSR", Usual(s)}, {"LINKGLVN", Usual(n)}, {"LINKGLIS", Usual(i)},
                                           {"LINKEDGLSR", Usual(ls)}, {"LINKEDGLVN", Usual(ln)},
                                           {"LINKEDGLIS", Usual(li)}, {"LINKAMOUNT", Usual(a)}}});
  }
  rt::Ref<DUEBILLS> report(bool due, bool overdue) {
    auto r = rt::make_ref<DUEBILLS>();
    r->INIT(nullptr, false, true, false);
    r->LREADPARAM = false;
    r->LDUE = due;
    r->LOVERDUE = overdue;
    r->LTOTAL = !due && !overdue;
    r->FRDATE = d(2024, 3, 1);
    r->LDATE = r->FDATE = d(2024, 3, 31);
    r->CSERIES = "JV/DP/";
    r->ASERIES = Array{Usual(Array{Usual("JV "), Usual(true), Usual(30L), Usual("Journal")}),
                       Usual(Array{Usual("DP "), Usual(true), Usual(0L), Usual("Deposit")})};
    r->PARAMFILENAME = "WM20006.REP";
    EXPECT_TRUE(r->OPENDB());
    return r;
  }
  void for_account(DUEBILLS& r, const char* code, const char* name) {
    r.MACISNO = data::accounting::padded(code, 7);
    r.MACNAME = name;
  }
  std::vector<std::string> run(const rt::Ref<DUEBILLS>& r) {
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    EXPECT_TRUE(r->DIRECTRUN());
    std::vector<std::string> out = test::plain_lines(*capture_);
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  // The totals row: its text starts with the word.
  static int total_row(const std::vector<std::string>& lines, const std::string& word, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
      if (util::trim(lines[static_cast<std::size_t>(i)]).rfind(word, 0) == 0) return i;
    return -1;
  }
  static bool shows(const std::vector<std::string>& lines, const std::string& t) {
    return test::line_of(lines, t) >= 0;
  }
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
};

TEST_F(DueBillsBooks, EachVariantListsTheBillsItsDueTestKeeps) {
  struct Case {
    bool due, overdue;
    std::vector<const char*> listed, left_out;
  } cases[] = {
      {true, true, {"JV -000001", "JV -000002", "DP -000005"}, {"JV -000006"}},
      {true, false, {"JV -000001"}, {"JV -000002", "DP -000005", "JV -000006"}},
      {false, true, {"JV -000002", "DP -000005"}, {"JV -000001", "JV -000006"}},
      {false, false, {"JV -000001", "JV -000002", "DP -000005", "JV -000006"}, {}},
  };
  for (const Case& c : cases) {
    auto r = report(c.due, c.overdue);
    for_account(*r, "ASHA", "ASHA MEDICALS");
    const auto lines = run(r);
    const std::string all = test::joined_lines(lines);
    for (const char* v : c.listed) EXPECT_TRUE(shows(lines, v)) << due_caption(r->variant()) << ": " << v << "\n" << all;
    for (const char* v : c.left_out) EXPECT_FALSE(shows(lines, v)) << due_caption(r->variant()) << ": " << v;
    // Never: settled lines, other series, lines outside the dates.
    for (const char* v : {"DP -000003", "SI -000009", "JV -000010", "DP -000004", "Rp -000001"})
      EXPECT_FALSE(shows(lines, v)) << v << "\n" << all;
  }
}

TEST_F(DueBillsBooks, AmountsAsOnTheDateWithChequesAndCredits) {
  auto r = report(false, false);
  for_account(*r, "ASHA", "ASHA MEDICALS");
  r->CONSPDC = true;
  const auto lines = run(r);
  const std::string all = test::joined_lines(lines);
  auto row = [&](const char* v) {
    const int at = test::line_of(lines, v);
    return at >= 0 ? lines[static_cast<std::size_t>(at)] : std::string();
  };
  // Settled only after the date: the whole bill is due.
  EXPECT_NE(row("JV -000001").find("1000.00 Dr"), std::string::npos) << all;
  // Settled on or before the date: what is left.
  EXPECT_NE(row("JV -000002").find("100.00 Dr"), std::string::npos) << all;
  // Half covered by a post-dated cheque: the whole amount, the cheque's share apart.
  EXPECT_NE(row("JV -000006").find("600.00 Dr"), std::string::npos) << all;
  EXPECT_NE(row("JV -000006").find("250.00"), std::string::npos) << all;
  // On account: a credit, netted in the total.
  EXPECT_NE(row("DP -000005").find("200.00 Cr"), std::string::npos) << all;
  const int total = total_row(lines, "Total");
  ASSERT_GE(total, 0) << all;
  EXPECT_NE(lines[static_cast<std::size_t>(total)].find("1500.00 Dr"), std::string::npos) << all;
  EXPECT_FALSE(shows(lines, "Grand Total"));
  // The due date from the series' credit days: 1 March + 30.
  EXPECT_NE(row("JV -000001").find(util::DTOC2(d(2024, 3, 31))), std::string::npos) << all;
}

TEST_F(DueBillsBooks, AChequeDatedAfterTheDateNeverRaisesTheBill) {
  // The cheque against JV 6 moves after the as-on date: it settles nothing
  // yet, so nothing of it is added back either.
  auto gl = open<GRLEDGER>("GL_SR");
  ASSERT_TRUE(gl->SEEK(Usual(std::string("Rp 00000101"))));
  gl->RLOCK();
  gl->FIELDPUT(Usual("GLDATE"), Usual(d(2024, 4, 2)));
  gl->COMMITANDUNLOCK();
  gl->close_with_narrations();
  auto r = report(false, false);
  for_account(*r, "ASHA", "ASHA MEDICALS");
  const auto lines = run(r);
  const int at = test::line_of(lines, "JV -000006");
  ASSERT_GE(at, 0);
  EXPECT_NE(lines[static_cast<std::size_t>(at)].find("600.00 Dr"), std::string::npos) << test::joined_lines(lines);
  EXPECT_EQ(lines[static_cast<std::size_t>(at)].find("850.00"), std::string::npos) << test::joined_lines(lines);
}

TEST_F(DueBillsBooks, AScheduleRunGoesPartyByPartyWithTotals) {
  auto r = report(false, false);
  r->MSCISNO = 7;
  r->MSCNAME = "SUNDRY DEBTORS";
  const auto lines = run(r);
  const std::string all = test::joined_lines(lines);
  const int asha = test::line_of(lines, "Asha Medicals"), bala = test::line_of(lines, "Bala Stores");
  ASSERT_GE(asha, 0) << all;
  ASSERT_GE(bala, 0) << all;
  EXPECT_LT(asha, bala);
  EXPECT_FALSE(shows(lines, "JV -000014")) << "an account of another schedule";
  // Running numbers go on from one party to the next.
  EXPECT_GE(test::line_of(lines, "   5. 02/03/24 JV -000011", bala), 0) << all;
  // BALA's rows net to 0: no Total of its own, straight on to the Grand Total.
  EXPECT_LT(total_row(lines, "Total", bala), 0) << all;
  const int grand = total_row(lines, "Grand Total", bala);
  ASSERT_GE(grand, 0) << all;
  EXPECT_NE(lines[static_cast<std::size_t>(grand)].find("1500.00 Dr"), std::string::npos) << all;
}

TEST_F(DueBillsBooks, ADateWiseRunListsTheScheduleByDate) {
  auto r = report(false, false);
  r->MSCISNO = 7;
  r->MSCNAME = "SUNDRY DEBTORS";
  r->DATEWISE = true;
  const auto lines = run(r);
  const std::string all = test::joined_lines(lines);
  EXPECT_FALSE(shows(lines, "Grand Total")) << all;
  ASSERT_GE(total_row(lines, "Total"), 0) << all;
  // 1 March (ASHA), 2 March (BALA), 3 March, 4 March (BALA), 10 March (ASHA).
  const int first = test::line_of(lines, "Asha Medicals,PUNE");
  const int second = test::line_of(lines, "Bala Stores,SATARA");
  ASSERT_GE(first, 0) << all;
  ASSERT_GE(second, 0) << all;
  EXPECT_LT(first, second);
  EXPECT_GE(test::line_of(lines, "Asha Medicals,PUNE", second), 0) << all;
  // A run for an account keeps the party layout even with DATEWISE ticked.
  for_account(*r, "ASHA", "ASHA MEDICALS");
  const auto one = run(r);
  EXPECT_TRUE(shows(one, "Transaction Id")) << test::joined_lines(one);
  EXPECT_FALSE(shows(one, "Name of Party"));
}

// Stands in for the voucher list: notes the voucher it is asked to show.
class VoucherList final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("VOUCHERBROWSER")
                                       .factory([] { return rt::Ref<rt::Object>(rt::make_ref<VoucherList>()); })
                                       .method("SEEK", [](rt::Object&, std::span<const Usual> a) {
                                         asked.push_back(rt::text_or_empty(rt::arg(a, 0)));
                                         return Usual(true);
                                       });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  static inline std::vector<std::string> asked;
};

TEST_F(DueBillsBooks, ABillRowOfTheGridOpensItsVoucherAndATotalRowNothing) {
  auto owner = rt::make_ref<gui::Window>();
  auto r = rt::make_ref<DUEBILLS>();
  r->INIT(owner.get(), false, true, false);
  r->LREADPARAM = false;
  r->FRDATE = d(2024, 3, 1);
  r->LDATE = r->FDATE = d(2024, 3, 31);
  r->CSERIES = "JV/";
  r->ASERIES = Array{Usual(Array{Usual("JV "), Usual(true), Usual(30L), Usual("Journal")})};
  for_account(*r, "ASHA", "ASHA MEDICALS");
  ASSERT_TRUE(r->OPENDB());
  r->PRINTOPT = report::kGrid;
  ASSERT_TRUE(r->DIRECTRUN());
  auto* grid = dynamic_cast<report::GRIDWINDOW*>(r->grid_window());
  ASSERT_NE(grid, nullptr);
  util::TableServer& rows = *grid->server();
  auto go_to = [&rows](const char* text) {
    for (rows.GOTOP(); !rows.EOF_(); rows.SKIP(1)) {
      const Usual v = rows.FIELDGET(rt::Symbol("TRANSIDCOL"));
      if (v.is_string() && v.str().find(text) != std::string::npos) return true;
    }
    return false;
  };
  std::vector<std::string>& asked = VoucherList::asked;
  asked.clear();
  if (!rt::find_class(rt::Symbol("VOUCHERBROWSER"))) rt::register_class(VoucherList::klass());
  ASSERT_TRUE(go_to("Total"));
  r->GRIDCELLDOUBLECLICK(rows);
  EXPECT_TRUE(asked.empty());
  ASSERT_TRUE(go_to("JV -000002"));
  r->GRIDCELLDOUBLECLICK(rows);
  EXPECT_EQ(asked, std::vector<std::string>{"JV 000002"});
  grid->DESTROY();
}

TEST_F(DueBillsBooks, AnUnknownAccountGivesHeadingsOnlyAndTheRunSavesItsParameters) {
  auto r = report(true, true);
  for_account(*r, "NOBODY", "NOBODY");
  r->CONSPDC = true;
  const auto lines = run(r);
  EXPECT_TRUE(shows(lines, "Bill Wise Outstanding (Including OverDue)")) << test::joined_lines(lines);
  EXPECT_LT(total_row(lines, "Total"), 0);
  // The next window starts from what the run saved.
  auto next = rt::make_ref<DUEBILLS>();
  next->INIT(nullptr, false, false);
  next->EXPOSE(Usual(false), Usual(false));
  ASSERT_NE(next->PARAMWINDOW(), nullptr);
  EXPECT_EQ(next->FDATE, d(2024, 3, 31));
  EXPECT_EQ(next->LDATE, d(2024, 3, 31));
  EXPECT_EQ(util::trim(next->MACISNO), "NOBODY");
  EXPECT_TRUE(next->CONSPDC);
  EXPECT_TRUE(next->LTOTAL);
  EXPECT_NE(next->FRDATE, d(2024, 3, 1)) << "the first date is not kept";
  next->PARAMWINDOW()->PUSHEXITBUTTON();
}

}  // namespace

namespace {

class DueBillsWindow : public DueBillsBooks {
 protected:
  rt::Ref<DUEBILLS> shown(bool due, bool overdue) {
    auto r = rt::make_ref<DUEBILLS>();
    r->INIT(nullptr, false, false);
    r->EXPOSE(Usual(due), Usual(overdue));
    EXPECT_NE(r->PARAMWINDOW(), nullptr);
    return r;
  }
  // OK pressed: what UPDATEPARAM answers and the boxes it showed.
  std::pair<bool, std::vector<std::string>> ok(DUEBILLS& r) {
    util::BoxRecorder boxes;
    const Usual v = r.UPDATEPARAM(r.PARAMWINDOW());
    std::vector<std::string> texts;
    for (const auto& b : boxes.boxes()) texts.push_back(b.text);
    return {!(v.is_logic() && !v.as_logic()), texts};
  }
  static void tick(DUEBILLS& r) {
    r.CSERIES = "JV/DP/";
    r.ASERIES = Array{Usual(Array{Usual("JV "), Usual(true), Usual(30L), Usual("Journal")}),
                      Usual(Array{Usual("DP "), Usual(false), Usual(0L), Usual("Deposit")})};
  }
  gui::Control* control(DUEBILLS& r, const char* name) { return r.GETCONTROL(rt::Symbol(name)); }
};

TEST_F(DueBillsWindow, OkNeedsASeriesAndThenAScheduleOrAnAccount) {
  auto r = shown(false, false);
  EXPECT_EQ(r->param_window_as_window()->caption(), "Total OutStanding");
  control(*r, "MACNAME")->set_value(Usual("ASHA MEDICALS"));
  EXPECT_EQ(ok(*r), (std::pair<bool, std::vector<std::string>>{false, {"Select Series"}}));
  // Series listed but none ticked is no selection either.
  r->ASERIES = Array{Usual(Array{Usual("JV "), Usual(false), Usual(30L), Usual("Journal")})};
  EXPECT_EQ(ok(*r).second, std::vector<std::string>{"Select Series"});
  tick(*r);
  control(*r, "MACNAME")->set_value(Usual(""));
  EXPECT_EQ(ok(*r), (std::pair<bool, std::vector<std::string>>{false, {"Select Account Name"}}));
  control(*r, "MSCNAME")->set_value(Usual("SUNDRY DEBTORS"));
  r->use_device(capture_);
  EXPECT_EQ(ok(*r).second, std::vector<std::string>{});
  EXPECT_EQ(r->MSCNAME, "SUNDRY DEBTORS");
  EXPECT_EQ(r->MSCISNO, 7);
  EXPECT_TRUE(r->last_run().ran);
  EXPECT_TRUE(shows(test::plain_lines(*capture_), "Asha Medicals(ASHA)")) << test::joined_lines(test::plain_lines(*capture_));
  r->PARAMWINDOW()->PUSHEXITBUTTON();
}

TEST_F(DueBillsWindow, AScheduleAndAnAccountExcludeEachOther) {
  auto r = shown(true, true);
  EXPECT_EQ(r->param_window_as_window()->caption(), "Due Including OverDue");
  gui::Control* schedule = control(*r, "MSCNAME");
  gui::Control* name = control(*r, "MACNAME");
  gui::Control* date_wise = control(*r, "DATEWISE");
  ASSERT_TRUE(schedule && name && date_wise);
  name->set_value(Usual("ASHA MEDICALS"));
  schedule->set_value(Usual("SUNDRY DEBTORS"));
  r->TBSLEVALID_MSCNAME(Usual("SUNDRY DEBTORS"));
  EXPECT_FALSE(name->enabled());
  EXPECT_EQ(util::trim(rt::text_or_empty(name->value())), "");
  EXPECT_TRUE(date_wise->enabled());
  date_wise->set_value(Usual(true));
  // Choosing an account clears the schedule and leaves DATEWISE ticked but off.
  r->TBSLEVALID_MSCNAME(Usual(""));
  EXPECT_TRUE(name->enabled());
  name->set_value(Usual("ASHA MEDICALS"));
  r->TBSLEVALID_MACNAME(Usual("ASHA MEDICALS"));
  EXPECT_EQ(util::trim(rt::text_or_empty(schedule->value())), "");
  EXPECT_FALSE(date_wise->enabled());
  EXPECT_TRUE(rt::is_true(date_wise->value()));
  r->PARAMWINDOW()->PUSHEXITBUTTON();
}

TEST_F(DueBillsWindow, TheAccountRowWithAndWithoutCodes) {
  for (bool codes : {false, true}) {
    test::InstalledGlobals globals{{{"WITHCODES", Usual(codes)}}};
    auto r = shown(false, true);
    EXPECT_EQ(control(*r, "MACISNO") != nullptr, codes);
    ASSERT_NE(control(*r, "MACNAME"), nullptr);
    for (const char* n : {"FRDATE", "LDATE", "FDATE", "PBSERIES", "MSCNAME", "DATEWISE", "PRINTCUADDRESS", "CONSPDC",
                          "PRINTDISCOUNT"})
      EXPECT_NE(control(*r, n), nullptr) << n;
    EXPECT_EQ(r->param_window_as_window()->caption(), "OverDue");
    r->PARAMWINDOW()->PUSHEXITBUTTON();
  }
}

}  // namespace
