// The fringe-benefit-tax heads: the rules of a head and of its account
// lines, the code proposed for a new head, the head form and its line
// form through the list (a head stored with its first account, a duplicate
// code or account refused, the code fixed once stored, a head removed with
// its accounts), and the tax report printed into the capture device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/statutory/fbtheads.h"
#include "accounting/statutory/fbtreport.h"
#include "accounting/statutory/registration.h"
#include "data/accounting/grledger.h"
#include "data/opened_table.h"
#include "platform/gui/controls.h"
#include "ui/forms/form.h"

#include "accounting_masters/masters_support.h"
#include "report/report_support.h"

namespace {

using namespace quim;
using namespace quim::accounting::statutory;
using rt::Date;
using rt::Symbol;
using rt::Usual;
using test::str;

// ---- the rules ------------------------------------------------------------------------

TEST(FbtHeadRules, RefuseInTheFormsFieldOrder) {
  const auto taken = [](long code) { return code == 4; };
  struct Case {
    FbtHead head;
    const char* message;  // empty: accepted
    const char* control;
  };
  const Case cases[] = {
      {{1, "Conveyance", 20}, "", nullptr},
      {{1, "Conveyance", -5}, "", nullptr},  // only 0 is refused
      {{0, "Conveyance", 20}, "Empty Code", "FBTCODE"},
      {{0, "", 0}, "Empty Code", "FBTCODE"},
      {{2, "   ", 20}, "Empty Description", "FBTDESC"},
      {{2, "Travel", 0}, "FBT Rate should not be Zero", "FBTRATE"},
      {{1000, "Travel", 20}, "Head Code Cannot Exceed 999", "FBTCODE"},
      {{1000, "", 20}, "Empty Description", "FBTDESC"},  // the form's own checks first
      {{999, "Travel", 20}, "", nullptr},
      {{4, "Travel", 20}, "Head Code Already Exists", "FBTCODE"},
      {{4, "Travel", 0}, "FBT Rate should not be Zero", "FBTRATE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.head.code) + " '" + c.head.description + "' " + std::to_string(c.head.rate));
    const FbtRefusal r = head_refusal(c.head, taken);
    EXPECT_EQ(r.message, c.message);
    if (c.control) EXPECT_STREQ(r.control, c.control);
  }
}

TEST(FbtHeadRules, AnAccountLineNeedsAnAccountNotYetInTheHead) {
  struct Case {
    const char* code;
    const char* name;
    bool listed;
    const char* message;
  };
  const Case cases[] = {
      {"C1", "CASH IN HAND", false, ""},
      {"", "CASH IN HAND", false, "Empty A/c"},
      {"C1", "  ", false, "Empty A/c"},
      {"       ", "", true, "Empty A/c"},
      {"C1", "CASH IN HAND", true, "Account Already in Head"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + "/" + c.name);
    EXPECT_EQ(account_refusal(c.code, c.name, [&c] { return c.listed; }).message, c.message);
  }
}

TEST(FbtReportRules, FiguresOfAHeadLine) {
  struct Case {
    double total, rate, value, tax;
  };
  const Case cases[] = {
      {-1000, 20, -200, -67},  // -67.32
      {750, 20, 150, 50},      // 50.49
      {755, 20, 151, 51},      // 50.8266
      {0, 20, 0, 0},
      {100, 50, 50, 17},       // 16.83
      {-297.09, 50, -148.545, -50},  // -49.99...
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.total) + " at " + std::to_string(c.rate));
    const FbtFigures f = fbt_figures(c.total, c.rate);
    EXPECT_NEAR(f.value, c.value, 1e-9);
    EXPECT_DOUBLE_EQ(f.tax, c.tax);
  }
}

TEST(FbtReportRules, PostingsWithoutAVoucherNumberCountOnlyInTheCashBook) {
  struct Case {
    double amount;
    const char* voucher;
    const char* series;
    bool counts;
  };
  const Case cases[] = {
      {-100, "000012", "JV ", true}, {-100, " 00012", "JV ", false}, {-100, "", "JV ", false},
      {-100, " ", "CB ", true},      {-100, "", "CB", true},          {0.009, "000012", "JV ", false},
      {0.01, "000012", "JV ", true}, {-0.01, "000012", "JV ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.voucher + "' " + c.series + " " + std::to_string(c.amount));
    EXPECT_EQ(fbt_posting_counts(c.amount, c.voucher, c.series), c.counts);
  }
}

// ---- the windows ----------------------------------------------------------------------

class FbtWindows : public test::MasterWindows {
 protected:
  void SetUp() override {
    test::MasterWindows::SetUp();
    register_statutory_classes();
    for (const char* t : {"FBTMAST", "FBTAC", "GRLEDGER", "SCHEDULE"}) {
      auto s = data::accounting::open_declared(t, data::InitArgs{.open_mode = rt::Usual(false)});
      ASSERT_TRUE(data::DBFCREATE(*s) && data::CREATEALLINDEX(*s)) << t;
    }
    add_row("ACCOUNT", {{"ACISNO", Usual("C1")}, {"ACNAME", Usual("CASH IN HAND")}});
    add_row("ACCOUNT", {{"ACISNO", Usual("TRV")}, {"ACNAME", Usual("TRAVELLING")}});
  }
  void add_head(long code, const char* description, double rate) {
    add_row("FBTMAST", {{"FBTCODE", Usual(code)}, {"FBTDESC", Usual(description)}, {"FBTRATE", Usual(rate)}});
  }
  void add_account(long code, const char* account) {
    add_row("FBTAC", {{"FBTCODE", Usual(code)}, {"FBTACISNO", Usual(account)}});
  }
  // The head's accounts as "code account", in key order.
  std::vector<std::string> accounts() {
    std::vector<std::string> out;
    auto s = data::accounting::open_declared("FBTAC", data::InitArgs{.order = Usual("FBT_CD")});
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
      out.push_back(std::to_string(static_cast<long>(s->FIELDGET(Usual("FBTCODE")).as_double())) + " " +
                    util::trim(str(s->FIELDGET(Usual("FBTACISNO")))));
    s->CLOSE();
    return out;
  }
  static std::vector<std::string> grid_rows(ui::TBFORM& f) {
    std::vector<std::string> out;
    auto* g = dynamic_cast<gui::Grid*>(f.TBDETAILBROWSER.get());
    if (!g) return out;
    for (const auto& r : g->rows()) {
      std::string row;
      for (const Usual& c : r.cells) row += (row.empty() ? "" : "|") + util::trim(str(c));
      out.push_back(row);
    }
    return out;
  }
  // Adds a line to the head form for the account code, as the user types
  // it and presses OK.
  bool add_line(FBTMASTWINDOW& f, const char* code) {
    f.TBDETAILDISPLAY(true);
    auto* line = dynamic_cast<FBTACWINDOW*>(f.TBDETAILWINDOW.get());
    if (!line) return false;
    ui::set_control_value(*line, "FBTACISNO", Usual(code));
    line->TBSLEVALID_FBTACISNO(Usual(code));
    return line->TBOK();
  }
};

TEST_F(FbtWindows, TheNextCodeFollowsTheHighestHead) {
  auto heads = data::accounting::open_declared("FBTMAST", data::InitArgs{.order = Usual("FBT_CD")});
  EXPECT_EQ(next_head_code(*heads), 1) << "an empty table";
  heads->CLOSE();
  add_head(2, "B", 10);
  add_head(7, "C", 10);
  add_head(1, "A", 10);
  heads = data::accounting::open_declared("FBTMAST", data::InitArgs{.order = Usual("FBT_CD")});
  heads->GOTOP();
  const std::int64_t at = heads->RECNO();
  EXPECT_EQ(next_head_code(*heads), 8);
  EXPECT_EQ(heads->RECNO(), at) << "the server stays where it stood";
  EXPECT_TRUE(head_code_taken(*heads, 7, 0));
  EXPECT_FALSE(head_code_taken(*heads, 7, 2)) << "its own row";
  EXPECT_FALSE(head_code_taken(*heads, 3, 0));
  heads->CLOSE();
}

TEST_F(FbtWindows, AHeadIsStoredWithItsFirstAccountAndKeepsItsCode) {
  ui::TBTABLE& list = open_list("FBTMASTBROWSER");
  EXPECT_EQ(list.caption(), "FBT Information");
  list.TBADD();
  FBTMASTWINDOW& f = form<FBTMASTWINDOW>(list);
  ASSERT_TRUE(f.visible());
  EXPECT_EQ(f.code(), 1);
  f.value("FBTDESC", Usual("Conveyance"));
  f.value("FBTRATE", Usual(20.0));
  ASSERT_TRUE(add_line(f, "C1"));
  EXPECT_EQ(column("FBTMAST", "FBTDESC"), std::vector<std::string>{"Conveyance"}) << "the head first";
  EXPECT_EQ(accounts(), std::vector<std::string>{"1 C1"});
  EXPECT_EQ(grid_rows(f), std::vector<std::string>{"C1|CASH IN HAND"});
  EXPECT_FALSE(f.control(Symbol("FBTCODE"))->enabled()) << "the head is stored: its code stays";
  // The same account again is refused and nothing is written.
  host_.answer_box(gui::id::OK);
  EXPECT_FALSE(add_line(f, "C1"));
  EXPECT_EQ(box_texts().back(), "Account Already in Head");
  EXPECT_EQ(accounts(), std::vector<std::string>{"1 C1"});
  auto* line = dynamic_cast<FBTACWINDOW*>(f.TBDETAILWINDOW.get());
  ASSERT_NE(line, nullptr);
  ui::set_control_value(*line, "FBTACISNO", Usual("TRV"));
  line->TBSLEVALID_FBTACISNO(Usual("TRV"));
  EXPECT_TRUE(line->TBOK());
  line->TBCANCEL();
  EXPECT_EQ(accounts(), (std::vector<std::string>{"1 C1", "1 TRV"}));
  EXPECT_TRUE(f.TBOK());
  // The next head is offered the next code; typing a used one is refused.
  EXPECT_EQ(f.code(), 2);
  f.value("FBTCODE", Usual(1L));
  f.value("FBTDESC", Usual("Travel"));
  f.value("FBTRATE", Usual(5.0));
  host_.answer_box(gui::id::OK);
  EXPECT_FALSE(f.TBOK());
  EXPECT_EQ(box_texts().back(), "Head Code Already Exists");
  f.TBCANCEL();
  EXPECT_EQ(column("FBTMAST", "FBTDESC"), std::vector<std::string>{"Conveyance"});
  // Shown again, the code cannot change and the accounts are listed.
  go_to(list, "FBTDESC", "Conveyance");
  list.TBMODIFY();
  ASSERT_TRUE(f.visible());
  EXPECT_FALSE(f.control(Symbol("FBTCODE"))->enabled());
  EXPECT_EQ(grid_rows(f), (std::vector<std::string>{"C1|CASH IN HAND", "TRV|TRAVELLING"}));
  f.TBCANCEL();
}

TEST_F(FbtWindows, AHeadIsRemovedWithItsAccountsOnly) {
  add_head(1, "Conveyance", 20);
  add_head(2, "Travel", 10);
  add_account(1, "C1");
  add_account(1, "TRV");
  add_account(2, "TRV");
  ui::TBTABLE& list = open_list("FBTMASTBROWSER");
  go_to(list, "FBTDESC", "Conveyance");
  list.TBREMOVE();
  FBTMASTWINDOW& f = form<FBTMASTWINDOW>(list);
  ASSERT_TRUE(f.visible());
  host_.answer_box(gui::id::YES);
  f.TBDEL();
  EXPECT_EQ(column("FBTMAST", "FBTDESC"), std::vector<std::string>{"Travel"});
  EXPECT_EQ(accounts(), std::vector<std::string>{"2 TRV"});
}

TEST_F(FbtWindows, AHeadOpenOnOneFormIsRefusedToAnotherByCodeOrDescription) {
  add_head(1, "Conveyance", 20);
  add_head(2, "CONVEYANCE", 10);  // the same description but for letter case
  ui::TBTABLE& first = open_list("FBTMASTBROWSER");
  ui::TBTABLE& second = open_list("FBTMASTBROWSER", true);
  go_to(first, "FBTDESC", "Conveyance");
  first.TBMODIFY();
  auto& f1 = form<FBTMASTWINDOW>(first);
  ASSERT_TRUE(f1.visible());
  EXPECT_EQ(f1.GLOBALSRSR(), "FBTCD");
  EXPECT_EQ(f1.GLOBALSRNM(), "FBTNM");
  go_to(second, "FBTDESC", "Conveyance");
  host_.answer_box(gui::id::OK);
  second.TBVIEW();
  EXPECT_EQ(box_texts().back(), "Same Code is being used at other node/Option.\r\n Can not edit/delete it");
  EXPECT_FALSE(form<FBTMASTWINDOW>(second).visible());
  go_to(second, "FBTDESC", "CONVEYANCE");
  host_.answer_box(gui::id::OK);
  second.TBMODIFY();
  EXPECT_EQ(box_texts().back(), "Same Description is being used at other node/Option.\r\n Can not edit/delete it");
  EXPECT_FALSE(form<FBTMASTWINDOW>(second).visible());
  // Closed, the head is free again.
  f1.TBCANCEL();
  const std::size_t before = box_texts().size();
  second.TBMODIFY();
  EXPECT_TRUE(form<FBTMASTWINDOW>(second).visible());
  EXPECT_EQ(box_texts().size(), before);
  form<FBTMASTWINDOW>(second).TBCANCEL();
}

// ---- the report ---------------------------------------------------------------------------

class FbtReport : public FbtWindows {
 protected:
  void post(const char* series, const char* voucher, const char* item, const char* account, Date date, double amount) {
    auto gl = data::accounting::open_declared("GRLEDGER", data::InitArgs{.order = Usual("GL_SR")});
    auto* g = dynamic_cast<data::accounting::GRLEDGER*>(gl.get());
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->UPDATERECORD(true, series, voucher, item, date, account, amount, "", "", {}));
    gl->CLOSE();
  }
  std::vector<std::string> run(bool detail, rt::Ref<FBTREPORT>* kept = nullptr) {
    auto r = rt::make_ref<FBTREPORT>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    EXPECT_TRUE(r->EXPOSE());
    r->DATEFROM = Date::from_ymd(2025, 4, 1);
    r->DATEUPTO = Date::from_ymd(2025, 6, 30);
    r->PRINTDTL = detail;
    EXPECT_TRUE(r->DIRECTRUN());
    EXPECT_FALSE(r->last_run().failed) << r->last_run().error;
    EXPECT_TRUE(r->tables_open());
    if (kept) *kept = r;
    r->DESTROY(nullptr);
    EXPECT_FALSE(r->tables_open()) << "the tables close with the report";
    std::vector<std::string> out;
    for (const std::string& page : capture_->pages())
      for (const std::string& l : report::CaptureDevice::lines(page)) out.push_back(util::rtrim(l));
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  static const std::string* find(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return &l;
    return nullptr;
  }
  static std::string dump(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
};

TEST_F(FbtReport, EachHeadAddsUpItsAccountsOfThePeriod) {
  add_head(1, "Conveyance", 20);
  add_head(2, "Gifts", 50);
  add_head(3, "Staff welfare", 30);  // no accounts: a line of zeros
  add_account(1, "TRV");
  add_account(2, "C1");
  const Date in = Date::from_ymd(2025, 5, 10), last = Date::from_ymd(2025, 6, 30);
  post("JV ", "000001", "\x80\x81", "TRV", in, -600);
  post("JV ", "000002", "\x80\x81", "TRV", last, -400);                     // the last day counts
  post("JV ", "000003", "\x80\x81", "TRV", Date::from_ymd(2025, 7, 1), -999);  // after the period
  post("JV ", "000004", "\x80\x81", "TRV", Date::from_ymd(2025, 3, 31), -999); // before it
  post("JV ", " 00005", "\x80\x81", "TRV", in, -999);                       // no voucher number
  post("CB ", " 00006", "\x80\x81", "C1", in, -100);                        // the cash book's
  post("JV ", "000007", "\x80\x81", "C1", in, 100);                         // cancels it out
  const auto lines = run(true);
  const std::string all = dump(lines);
  const std::string* conveyance = find(lines, "Conveyance");
  ASSERT_TRUE(conveyance) << all;
  EXPECT_NE(conveyance->find("-1000.00"), std::string::npos) << *conveyance;
  EXPECT_NE(conveyance->find("-200.00"), std::string::npos) << *conveyance;
  EXPECT_NE(conveyance->find("-67.00"), std::string::npos) << *conveyance;
  const std::string* gifts = find(lines, "Gifts");
  ASSERT_TRUE(gifts) << all;
  EXPECT_EQ(util::trim(gifts->substr(0, 8)), "2") << *gifts;
  const std::string* welfare = find(lines, "Staff welfare");
  ASSERT_TRUE(welfare) << all;
  EXPECT_EQ(util::trim(welfare->substr(0, 8)), "3") << "every head takes its number: " << *welfare;
  EXPECT_TRUE(find(lines, "Total")) << all;
  // The detail part lists the travelling account under its head, and not
  // the cash account whose postings cancel out, nor its head.
  const std::string* travelling = find(lines, "TRAVELLING");
  ASSERT_TRUE(travelling) << all;
  EXPECT_NE(travelling->find("-1000.00"), std::string::npos) << *travelling;
  EXPECT_FALSE(find(lines, "CASH IN HAND")) << all;
  int conveyance_lines = 0, gift_lines = 0;
  for (const auto& l : lines) {
    conveyance_lines += l.find("Conveyance") != std::string::npos;
    gift_lines += l.find("Gifts") != std::string::npos;
  }
  EXPECT_EQ(conveyance_lines, 2) << "the head line and its detail heading";
  EXPECT_EQ(gift_lines, 1) << all;
}

TEST_F(FbtReport, NothingPrintsWithoutHeads) {
  for (bool detail : {false, true}) {
    const auto lines = run(detail);
    EXPECT_FALSE(find(lines, "Nature of Expenditure")) << "no heading: " << dump(lines);
    EXPECT_FALSE(find(lines, "Total")) << "no totals: " << dump(lines);
  }
}

}  // namespace
