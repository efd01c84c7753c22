// The balance inquiry window on a small company, worked through the window
// model: the list and its footers, Change, the drill-down hand-off, and the
// print's balance list run into the capture device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/inquiry/balinquiry.h"
#include "accounting/inquiry/balprint.h"
#include "accounting/inquiry/balregistration.h"
#include "accounting/vocabulary.h"
#include "data/accounting/account.h"
#include "data/accounting/schedule.h"
#include "platform/gui/host.h"
#include "ui/controls/edits.h"
#include "ui/grid/grid.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/navigation.h"
#include "util/strings.h"
#include "report/report.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"

namespace {

using namespace quim;
using test::line_of;
using namespace quim::accounting::inquiry;
using rt::Usual;

class BalanceInquiry : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    ui::register_framework_classes();
    accounting::register_accounting_functions();
    register_balance_inquiry_classes();
    make({"ACCOUNT", "SCHEDULE", "GRLEDGER", "GLPART", "VHEADER", "VNTYPE"});
    folder_.rows<data::accounting::SCHEDULE>({{{"SCISNO", Usual(3L)}, {"SCNAME", Usual("SUNDRY DEBTORS")}},
                                              {{"SCISNO", Usual(4L)}, {"SCNAME", Usual("DEBTORS OF PUNE")},
                                               {"SCMISNO", Usual(3L)}}});
    auto acc = [](const char* code, const char* name, long sched, const char* station, double op, double cur) {
      return test::Values{{"ACISNO", Usual(code)},    {"ACNAME", Usual(name)},     {"ACPNAME", Usual(name)},
                          {"ACSCISNO", Usual(sched)}, {"ACSTATION", Usual(station)}, {"ACOPBAL", Usual(op)},
                          {"ACCURBAL", Usual(cur)}};
    };
    folder_.rows<data::accounting::ACCOUNT>({
        acc("ASHA", "ASHA MEDICALS", 3, "Kolhapur", -1250.5, -4310),
        acc("BALA", "BALAJI STORES", 4, "PUNE", 200, 0),
        acc("CITY", "CITY CHEMISTS", 3, "Kolhapur East", 0, 950.25),
        acc("ORPH", "ORPHAN ACCOUNT", 77, "", -10, -99.5),
    });
    shell_ = rt::make_ref<gui::Window>();
  }
  void TearDown() override {
    if (w_ && !w_->destroyed()) w_->DESTROY();
    AccountingTables::TearDown();
  }
  INQUIREBALANCEWINDOW& open_window() {
    w_ = rt::ref_cast<INQUIREBALANCEWINDOW>(gui::Window::create(rt::Symbol("INQUIREBALANCEWINDOW"), shell_));
    EXPECT_TRUE(w_);
    w_->SHOW();
    return *w_;
  }
  std::vector<std::string> listed() {
    std::vector<std::string> out;
    SCACCOUNT* s = w_->accounts();
    for (s->GOTOP(); !s->EOF_(); s->SKIP()) out.push_back(util::trim(test::text(*s, "ACISNO")));
    return out;
  }
  std::vector<std::string> footers() {
    std::vector<std::string> out;
    for (int n = 1; n <= 5; ++n) out.push_back(w_->footer(n));
    return out;
  }
  void type(const char* name, const Usual& v) { ui::set_control_value(*w_, name, v); }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  rt::Ref<gui::Window> shell_;
  rt::Ref<INQUIREBALANCEWINDOW> w_;
};

TEST_F(BalanceInquiry, StartsEmptyListsEveryAccountWithTotalsAndChangeClears) {
  INQUIREBALANCEWINDOW& w = open_window();
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(footers(), (std::vector<std::string>{"Total :     0", "0.00", "0.00", "0.00", "0.00"}));
  EXPECT_FALSE(w.control(rt::Symbol("INQUIRE"))->enabled());
  EXPECT_FALSE(w.control(rt::Symbol("MACISNO"))->visible());

  ASSERT_TRUE(w.SHOWDETAILS());
  // The grid stands on the last listed account.
  EXPECT_EQ(util::trim(test::text(*w.accounts(), "ACISNO")), "ORPH");
  // An account whose schedule is not in the table names none.
  EXPECT_EQ(util::trim(w.accounts()->ACSCNAME()), "");
  EXPECT_EQ(listed(), (std::vector<std::string>{"ASHA", "BALA", "CITY", "ORPH"}));
  // Current: 4310 + 99.50 Dr, 950.25 Cr (the zero adds nothing); opening:
  // 1250.50 + 10 Dr, 200 Cr.
  EXPECT_EQ(footers(), (std::vector<std::string>{"Total :     4", "4409.50", "950.25", "1260.50", "200.00"}));
  EXPECT_EQ(w.control(rt::Symbol("SHOWDETAILS"))->caption(), "C&hange");
  EXPECT_TRUE(w.control(rt::Symbol("INQUIRE"))->enabled());
  EXPECT_FALSE(w.control(rt::Symbol("MDRBAL1"))->enabled());

  ASSERT_TRUE(w.SHOWDETAILS());
  EXPECT_EQ(w.control(rt::Symbol("SHOWDETAILS"))->caption(), "S&how Details");
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(footers()[0], "Total :     0");
  EXPECT_TRUE(w.control(rt::Symbol("MDRBAL1"))->enabled());
}

TEST_F(BalanceInquiry, ConditionsNarrowTheList) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, Usual>> typed;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {"a debit lower bound", {{"MDRBAL1", Usual(100.0)}}, {"ASHA"}},
      {"a credit upper bound takes the zero balance", {{"MCRBAL2", Usual(100.0)}}, {"BALA"}},
      {"debit and credit bounds exclude each other", {{"MDRBAL1", Usual(1.0)}, {"MCRBAL1", Usual(1.0)}}, {}},
      {"the schedule itself, not those under it", {{"MSCISNO", Usual(3L)}}, {"ASHA", "CITY"}},
      {"the station without case, not a prefix", {{"MSTATION", Usual(" kolhapur ")}}, {"ASHA"}},
      {"the account chosen", {{"MACISNO", Usual("BALA   ")}}, {"BALA"}},
      {"an opening debit range", {{"MDROPBAL1", Usual(5.0)}, {"MDROPBAL2", Usual(100.0)}}, {"ORPH"}},
  };
  for (const Case& c : cases) {
    INQUIREBALANCEWINDOW& w = open_window();
    for (const auto& [name, v] : c.typed) type(name, v);
    ASSERT_TRUE(w.SHOWDETAILS()) << c.what;
    EXPECT_EQ(listed(), c.listed) << c.what;
    EXPECT_EQ(footers()[0], "Total :     " + std::to_string(c.listed.size())) << c.what;
    w.DESTROY();
  }
}

TEST_F(BalanceInquiry, EscapeClosesOnlyWithoutModifiers) {
  INQUIREBALANCEWINDOW& w = open_window();
  w.dispatch(gui::Event(gui::EventKind::KeyUp, nullptr, 27, gui::ModControl));
  EXPECT_FALSE(w.destroyed());
  w.dispatch(gui::Event(gui::EventKind::KeyUp, nullptr, 27));
  EXPECT_TRUE(w.destroyed());
}

// A stand-in transaction inquiry that records what it was given.
class FakeTransactionInquiry : public ui::TBDATAWINDOW {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("INQUIRETRANWINDOW", &ui::TBDATAWINDOW::klass())
            .factory([] { return rt::Ref<rt::Object>(rt::make_ref<FakeTransactionInquiry>()); })
            .method("SHOW", [](rt::Object& o, std::span<const Usual> a) {
              auto& self = static_cast<FakeTransactionInquiry&>(o);
              self.calling = rt::arg(a, 1).is_object() ? rt::arg(a, 1).as_object() : rt::Ref<rt::Object>();
              self.ui::TBDATAWINDOW::SHOW();
              return Usual(true);
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override {
    for (const char* n : {"MACNAME", "MACISNO", "MOPBAL", "MCURBAL"})
      add_control(rt::make_ref<ui::TBSINGLELINEEDIT>(n));
  }
  rt::Ref<rt::Object> calling;
};

TEST_F(BalanceInquiry, InquireHandsTheCurrentAccountToTheTransactionInquiry) {
  // The program's transaction inquiry when this build has it, else a
  // stand-in that only records what it is given.
  const bool real = rt::find_class(rt::Symbol("INQUIRETRANWINDOW")) != nullptr;
  if (!real) rt::register_class(FakeTransactionInquiry::klass());
  INQUIREBALANCEWINDOW& w = open_window();
  type("MDRBAL1", Usual(1000.0));
  ASSERT_TRUE(w.SHOWDETAILS());
  ASSERT_TRUE(w.INQUIRE());
  rt::Ref<gui::Window> t(w.inquiry());
  ASSERT_TRUE(t);
  EXPECT_EQ(util::trim(rt::text_or_empty(ui::control_value(*t, "MACISNO"))), "ASHA");
  EXPECT_EQ(util::trim(rt::text_or_empty(ui::control_value(*t, "MACNAME"))), "ASHA MEDICALS");
  EXPECT_FALSE(t->control(rt::Symbol("MACNAME"))->enabled());
  EXPECT_EQ(util::trim(rt::text_or_empty(ui::control_value(*t, "MOPBAL"))), "1250.50 Dr");
  EXPECT_EQ(util::trim(rt::text_or_empty(ui::control_value(*t, "MCURBAL"))), "4310.00 Dr");
  if (!real) EXPECT_EQ(static_cast<FakeTransactionInquiry&>(*t).calling.get(), &w);
  EXPECT_FALSE(w.control(rt::Symbol("INQUIRE"))->enabled());
  // Closing it tells the inquiry, which turns Inquire on again.
  if (real)
    t->DESTROY();
  else
    w.INQUIRYCLOSE();
  EXPECT_TRUE(w.control(rt::Symbol("INQUIRE"))->enabled());
  EXPECT_EQ(w.inquiry(), nullptr);
  if (!t->destroyed()) t->DESTROY();
}

TEST_F(BalanceInquiry, PrintCollectsTheListedAccountsAndItsHeading) {
  INQUIREBALANCEWINDOW& w = open_window();
  type("MDRBAL1", Usual(1000.0));
  EXPECT_EQ(w.print_heading(), "For Dr. Balance :>=      1000.00");
  ASSERT_TRUE(w.SHOWDETAILS());
  const AccountRows r = collect_account_rows(*w.accounts());
  ASSERT_EQ(r.rows.size(), 1u);
  const rt::Array& row = r.rows[1].as_array();
  EXPECT_EQ(util::trim(row[1].str()), "ASHA");
  EXPECT_TRUE(row[2].as_logic());
  EXPECT_DOUBLE_EQ(row[3].as_double(), -1250.5);
  EXPECT_DOUBLE_EQ(row[4].as_double(), -4310);
  EXPECT_EQ(util::trim(row[5].str()), "ASHA MEDICALS");
  EXPECT_EQ(util::rtrim(r.names[1].as_array()[1].str()), "ASHA MEDICALS,Kolhapur");
}

class BalanceList : public BalanceInquiry {
 protected:
  std::vector<std::string> run(const rt::Array& rows, const std::string& heading) {
    auto r = rt::make_ref<ACBAL>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    r->ACARRAY = rows;
    r->HEADERLINE = heading;
    r->POSTINIT(nullptr);
    EXPECT_TRUE(r->DIRECTRUN());
    r->DESTROY(nullptr);
    std::vector<std::string> out;
    for (std::size_t p = 0; p < capture_->pages().size(); ++p)
      for (const std::string& l : report::CaptureDevice::lines(capture_->pages()[p])) out.push_back(l);
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  static Usual row(const char* code, double op, double cur, const char* name) {
    return Usual(rt::Array{Usual(code), Usual(true), Usual(op), Usual(cur), Usual(name)});
  }
  test::ReportSettings report_settings_;
  test::CodeLoaderScope codes_;
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
};

TEST_F(BalanceList, PrintsSignedBalancesAndNetTotals) {
  const auto out = run(rt::Array{row("ASHA", -1250.5, -500, "ASHA MEDICALS"), row("CITY", 0, 950.25, "CITY CHEMISTS")},
                       "For Station :KOLHAPUR");
  EXPECT_GE(line_of(out, "For Station :KOLHAPUR"), 0) << ::testing::PrintToString(out);
  const int asha = line_of(out, "ASHA MEDICALS");
  ASSERT_GE(asha, 0) << ::testing::PrintToString(out);
  EXPECT_NE(out[asha].find("500.00Dr"), std::string::npos) << out[asha];
  EXPECT_NE(out[asha].find("1250.50Dr"), std::string::npos) << out[asha];
  const int city = line_of(out, "CITY CHEMISTS");
  ASSERT_GT(city, asha);
  EXPECT_NE(out[city].find("950.25Cr"), std::string::npos) << out[city];
  // Totals net debits against credits: 450.25 Cr current, 1250.50 Dr opening.
  const int total = line_of(out, "450.25Cr");
  ASSERT_GT(total, city) << ::testing::PrintToString(out);
  EXPECT_NE(out[total].find("1250.50Dr"), std::string::npos) << out[total];
}

TEST_F(BalanceList, NoAccountsPrintNoRowsAndNoTotals) {
  const auto out = run(rt::Array{}, "");
  EXPECT_EQ(line_of(out, "Dr "), -1) << ::testing::PrintToString(out);
  EXPECT_EQ(line_of(out, "Cr "), -1) << ::testing::PrintToString(out);
}

}  // namespace

namespace {

// The calls the stand-in reports received.
std::vector<std::pair<std::string, std::vector<Usual>>>& calls() {
  static std::vector<std::pair<std::string, std::vector<Usual>>> c;
  return c;
}

// A stand-in report that records how it was created and exposed.
template <int N>
class RecordedReport : public rt::Object {
 public:
  static const char* name() { return N == 0 ? "ACST" : "LEDGER"; }
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo(name())
            .factory([] { return rt::Ref<rt::Object>(rt::make_ref<RecordedReport>()); })
            .method("INIT",
                    [](rt::Object&, std::span<const Usual> a) {
                      calls().emplace_back(std::string(name()) + ":INIT", std::vector<Usual>(a.begin(), a.end()));
                      return Usual(true);
                    })
            .method("EXPOSE", [](rt::Object&, std::span<const Usual> a) {
              calls().emplace_back(std::string(name()) + ":EXPOSE", std::vector<Usual>(a.begin(), a.end()));
              return Usual(true);
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class BalancePrintChoice : public BalanceInquiry {
 protected:
  rt::Ref<INQBALPRINT> dialog(INQUIREBALANCEWINDOW& w) {
    auto p = rt::make_ref<INQBALPRINT>();
    gui::Window::construct(*p, shell_);
    p->SHOW(Usual(rt::Ref<rt::Object>(w.accounts())), w.print_heading());
    return p;
  }
  static void choose(INQBALPRINT& p, const char* name) {
    for (const char* n : {"BAL", "STMNT", "LEDGER"}) ui::set_control_value(p, n, Usual(std::string(n) == name));
  }
};

TEST_F(BalancePrintChoice, AReportThisVersionLacksIsSaidAndNothingElse) {
  if (rt::find_class(rt::Symbol("ACST"))) GTEST_SKIP() << "the statement report is registered";
  INQUIREBALANCEWINDOW& w = open_window();
  auto p = dialog(w);
  choose(*p, "STMNT");
  host_.answer_box(gui::id::OK, "is not available");
  p->PUSHOKBUTTON();
  EXPECT_FALSE(p->started());
  EXPECT_EQ(host_.boxes().size(), 1u);
  p->DESTROY();
}

TEST_F(BalancePrintChoice, StatementAndLedgerGetTheListedAccountsByName) {
  // The program's reports where this build has them, else stand-ins that
  // record how they were created and exposed.
  const bool real_acst = rt::find_class(rt::Symbol("ACST")) != nullptr;
  const bool real_ledger = rt::find_class(rt::Symbol("LEDGER")) != nullptr;
  if (!real_acst) rt::register_class(RecordedReport<0>::klass());
  if (!real_ledger) rt::register_class(RecordedReport<1>::klass());
  calls().clear();
  INQUIREBALANCEWINDOW& w = open_window();
  type("MSCISNO", Usual(3L));
  ASSERT_TRUE(w.SHOWDETAILS());
  for (const char* choice : {"STMNT", "LEDGER"}) {
    const bool statement = std::string(choice) == "STMNT";
    auto p = dialog(w);
    choose(*p, choice);
    p->PUSHOKBUTTON();
    ASSERT_TRUE(p->started()) << choice;
    EXPECT_EQ(p->started()->class_info().name(), rt::Symbol(statement ? "ACST" : "LEDGER"));
    if (auto* r = dynamic_cast<report::TBWINREPORT*>(p->started().get())) {
      // The program's report shows its parameters.
      gui::Window* params = r->param_window_as_window();
      EXPECT_NE(params, nullptr) << choice;
      if (params) params->DESTROY();
    }
    p->DESTROY();
  }
  EXPECT_TRUE(host_.boxes().empty());
  const auto& c = calls();
  auto recorded = [&c](const std::string& what) -> const std::vector<Usual>* {
    for (const auto& [name, args] : c)
      if (name == what) return &args;
    return nullptr;
  };
  if (!real_acst) {
    const auto* init = recorded("ACST:INIT");
    ASSERT_NE(init, nullptr);
    EXPECT_FALSE(init->at(1).as_logic());
    EXPECT_FALSE(init->at(2).as_logic());
    const auto* expose = recorded("ACST:EXPOSE");
    ASSERT_NE(expose, nullptr);
    EXPECT_TRUE(expose->at(0).is_nil());
    EXPECT_FALSE(expose->at(1).as_logic());
    EXPECT_FALSE(expose->at(2).as_logic());
    EXPECT_EQ(expose->at(3).as_array().size(), 2u);  // ASHA and CITY of schedule 3
  }
  if (!real_ledger) {
    const auto* expose = recorded("LEDGER:EXPOSE");
    ASSERT_NE(expose, nullptr);
    EXPECT_TRUE(expose->at(0).is_nil());
    EXPECT_TRUE(expose->at(1).is_nil());
    EXPECT_EQ(expose->at(3).as_array().size(), 2u);
    EXPECT_EQ(expose->at(4).as_array().size(), 2u);
  }
}

}  // namespace
