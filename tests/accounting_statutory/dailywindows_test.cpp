// The daily-expense template windows worked through the window model: a
// template typed in its form with its lines, its running total, the form's
// refusals, and the voucher generation opened from the list by Alt+G.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/masters/masterprotocol.h"
#include "accounting/statutory/dailydialog.h"
#include "accounting/statutory/dailytemplates.h"
#include "accounting/vocabulary.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "ui/dialogs/selectwin.h"
#include "ui/grid/grid.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/navigation.h"
#include "util/dates.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "support/ledger_invariants.h"

namespace {

using namespace quim;
using namespace quim::accounting::statutory;
using rt::Date;
using rt::Symbol;
using rt::Usual;
using test::ymd;

void put(gui::Window& w, const char* name, const Usual& v) { ui::set_control_value(w, name, v); }

class DailyWindows : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "GLPART", "VHEADER", "VNTYPE", "LINK", "GLLINK", "DLYEXHDR", "DLYEXDTL"});
    saved_ = util::working_dates();
    util::working_dates().STARTFY = ymd(2024, 4, 1);
    util::working_dates().SDATE = ymd(2024, 4, 1);
    util::working_dates().ENDFY = ymd(2025, 3, 31);
    util::working_dates().CURRENTDATE = ymd(2024, 7, 10);
    settings_.set("STARTFY", Usual(ymd(2024, 4, 1)));
    auto a = open<data::accounting::ACCOUNT>();
    for (const char* code : {"CASH", "TEA", "PHONE"})
      test::add(*a, {{"ACISNO", Usual(code)},
                     {"ACNAME", Usual(std::string("ACCOUNT ") + code)},
                     {"ACSCISNO", Usual(9L)},
                     {"ACOPBAL", Usual(0.0)},
                     {"ACCURBAL", Usual(0.0)}});
    a->CLOSE();
    auto types = accounting::masters::open_master_table("VNTYPE", "VT_SR");
    test::add(*types, {{"VTSERIES", Usual("JV ")}, {"VTNAME", Usual("JOURNAL VOUCHER")}});
    types->CLOSE();
    ui::register_framework_classes();
    accounting::register_accounting_functions();
    ASSERT_TRUE(data::GLOBALOPEN());
    shell_ = rt::make_ref<gui::Window>();
  }
  void TearDown() override {
    if (list_ && !list_->destroyed()) list_->DESTROY();
    data::GLOBALCLOSE();
    util::working_dates() = saved_;
    AccountingTables::TearDown();
  }
  DLYBROWSER& open_list() {
    list_ = rt::ref_cast<DLYBROWSER>(rt::create_object(Symbol("DLYBROWSER")));
    EXPECT_TRUE(list_);
    list_->send(Symbol("INIT"), {Usual(rt::Ref<rt::Object>(shell_)), Usual(), Usual(), Usual()});
    list_->SHOW();
    return *list_;
  }
  DLYHDRWINDOW& form() {
    auto* f = dynamic_cast<DLYHDRWINDOW*>(list_->TBWINDOW.get());
    EXPECT_NE(f, nullptr);
    return *f;
  }
  DLYDTLWINDOW& line(DLYHDRWINDOW& f) {
    auto* l = dynamic_cast<DLYDTLWINDOW*>(f.TBDETAILWINDOW.get());
    EXPECT_NE(l, nullptr);
    return *l;
  }
  // A line typed into the line form and confirmed.
  void type_line(DLYDTLWINDOW& l, const char* account, double amount, const char* remark = "") {
    l.value("EXACISNO", Usual(account));
    l.TBSLEVALID_EXACISNO();
    l.value("EXAMOUNT", Usual(amount));
    l.value("EXREMARK", Usual(remark));
    EXPECT_TRUE(l.TBOK()) << account;
  }
  double shown_total(DLYHDRWINDOW& f) { return rt::number_or_zero(f.value("DLYTOTAMT")); }
  struct Stored {
    long number;
    std::string account;
    double total;
    std::string flag;
  };
  std::vector<Stored> headers() {
    std::vector<Stored> out;
    auto h = accounting::masters::open_master_table("DLYEXHDR", "DLY_NO", true);
    for (h->GOTOP(); !h->EOF_(); h->SKIP(1))
      out.push_back({static_cast<long>(test::number(*h, "DLYENTRYNO")), util::trim(test::text(*h, "DLYACISNO")),
                     test::number(*h, "DLYTOTAMT"), test::text(*h, "DLYCRDR")});
    h->CLOSE();
    return out;
  }
  std::vector<std::pair<long, double>> lines() {
    std::vector<std::pair<long, double>> out;
    auto l = accounting::masters::open_master_table("DLYEXDTL", "DEX_NO", true);
    for (l->GOTOP(); !l->EOF_(); l->SKIP(1))
      out.emplace_back(static_cast<long>(test::number(*l, "EXENTRYNO")), test::number(*l, "EXAMOUNT"));
    l->CLOSE();
    return out;
  }
  // A template 1 of lines 100 (TEA) and 200 (PHONE) entered in the form.
  void enter_template() {
    list_->TBADD();
    DLYHDRWINDOW& f = form();
    f.value("DLYACISNO", Usual("CASH"));
    f.TBSLEVALID_DLYACISNO();
    f.value("DLYREMARK", Usual("Office expenses"));
    f.TBADD();
    DLYDTLWINDOW& l = line(f);
    type_line(l, "TEA", 100, "Tea");
    type_line(l, "PHONE", 200, "Phone");
    l.TBCANCEL();
    EXPECT_TRUE(f.TBOK());
    form().TBCANCEL();
  }

  util::WorkingDates saved_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  rt::Ref<gui::Window> shell_;
  rt::Ref<DLYBROWSER> list_;
};

TEST_F(DailyWindows, ATemplateWithTwoLinesIsTypedAndStoredWithItsTotal) {
  open_list();
  list_->TBADD();
  DLYHDRWINDOW& f = form();
  EXPECT_EQ(f.number(), 1);
  EXPECT_EQ(util::trim(rt::text_or_empty(f.value("DLYCRDR"))), "C");
  EXPECT_EQ(f.value("DLYENTRYDATE").as_date(), ymd(2024, 7, 10));
  EXPECT_DOUBLE_EQ(shown_total(f), 0);
  EXPECT_TRUE(f.control(Symbol("DLYENTRYNO"))->enabled());
  f.value("DLYACISNO", Usual("CASH"));
  f.TBSLEVALID_DLYACISNO();
  EXPECT_EQ(util::trim(rt::text_or_empty(f.value("DLYACNAME"))), "ACCOUNT CASH");
  f.value("DLYCRDR", Usual("D"));
  f.TBADD();
  DLYDTLWINDOW& l = line(f);
  type_line(l, "TEA", 100, "Tea");
  // The first line stored the template: its number is fixed now.
  EXPECT_FALSE(f.control(Symbol("DLYENTRYNO"))->enabled());
  type_line(l, "PHONE", 200, "Phone");
  EXPECT_DOUBLE_EQ(shown_total(f), 300);
  l.TBCANCEL();
  EXPECT_TRUE(f.TBOK());
  // The form goes on with the next template.
  EXPECT_EQ(form().number(), 2);
  form().TBCANCEL();
  const auto h = headers();
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0].number, 1);
  EXPECT_EQ(h[0].account, "CASH");
  EXPECT_DOUBLE_EQ(h[0].total, 300);
  EXPECT_EQ(h[0].flag, "D");
  EXPECT_EQ(lines(), (std::vector<std::pair<long, double>>{{1, 100}, {1, 200}}));
}

TEST_F(DailyWindows, TheTotalFollowsEveryLineChangedOrRemoved) {
  open_list();
  enter_template();
  list_->TBMODIFY();
  DLYHDRWINDOW& f = form();
  EXPECT_FALSE(f.control(Symbol("DLYENTRYNO"))->enabled());
  EXPECT_DOUBLE_EQ(shown_total(f), 300);
  auto* grid = dynamic_cast<gui::Grid*>(f.TBDETAILBROWSER.get());
  ASSERT_NE(grid, nullptr);
  // The 100 line becomes 120.
  grid->go_top();
  f.TBMODIFY();
  DLYDTLWINDOW& l = line(f);
  EXPECT_DOUBLE_EQ(rt::number_or_zero(l.value("EXAMOUNT")), 100);
  l.value("EXAMOUNT", Usual(120.0));
  EXPECT_TRUE(l.TBOK());
  EXPECT_DOUBLE_EQ(shown_total(f), 320);
  // Opened and left with Cancel: nothing changes.
  grid->go_top();
  f.TBMODIFY();
  line(f).value("EXAMOUNT", Usual(999.0));
  line(f).TBCANCEL();
  EXPECT_DOUBLE_EQ(shown_total(f), 320);
  // The 200 line goes.
  grid->go_top();
  grid->down();
  f.TBREMOVE();
  host_.answer_box(gui::id::YES);
  line(f).TBDEL();
  EXPECT_DOUBLE_EQ(shown_total(f), 120);
  // A line of -50 is taken.
  f.TBADD();
  type_line(line(f), "PHONE", -50);
  line(f).TBCANCEL();
  EXPECT_DOUBLE_EQ(shown_total(f), 70);
  EXPECT_TRUE(f.TBOK());
  EXPECT_DOUBLE_EQ(headers()[0].total, 70);
  EXPECT_EQ(lines(), (std::vector<std::pair<long, double>>{{1, 120}, {1, -50}}));
}

TEST_F(DailyWindows, RemovingATemplateRemovesItsLines) {
  open_list();
  enter_template();
  // A second template keeps its line.
  list_->TBADD();
  form().value("DLYACISNO", Usual("CASH"));
  form().TBADD();
  type_line(line(form()), "TEA", 40);
  line(form()).TBCANCEL();
  EXPECT_TRUE(form().TBOK());
  form().TBCANCEL();
  ASSERT_EQ(lines().size(), 3u);
  list_->templates()->GOTOP();
  if (auto* g = dynamic_cast<gui::Grid*>(list_->ODCBROWSER.get())) g->go_top();
  list_->TBREMOVE();
  host_.answer_box(gui::id::YES);
  form().TBDEL();
  const auto h = headers();
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0].number, 2);
  EXPECT_EQ(lines(), (std::vector<std::pair<long, double>>{{2, 40}}));
}

TEST_F(DailyWindows, TheFormsRefusalsStoreNothing) {
  open_list();
  list_->TBADD();
  DLYHDRWINDOW& f = form();
  // No account: the first line is refused with the header.
  host_.answer_box(gui::id::OK, "Empty Account");
  f.TBADD();
  EXPECT_FALSE(f.TBDETAILVISIBLE());
  f.value("DLYACISNO", Usual("CASH"));
  // OK without lines.
  host_.answer_box(gui::id::OK, "No Detail Record Exist");
  EXPECT_FALSE(f.TBOK());
  f.TBADD();
  DLYDTLWINDOW& l = line(f);
  host_.answer_box(gui::id::OK, "Empty Account");
  EXPECT_FALSE(l.TBOK());
  l.value("EXACISNO", Usual("TEA"));
  l.value("EXAMOUNT", Usual(0.0));
  host_.answer_box(gui::id::OK, "Invalid Amount");
  EXPECT_FALSE(l.TBOK());
  // Leaving what was typed asks first.
  host_.answer_box(gui::id::YES, "Quit");
  l.TBCANCEL();
  f.TBCANCEL();
  EXPECT_TRUE(headers().empty());
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(host_.pending(), 0u);
}

TEST_F(DailyWindows, AltGOpensTheVoucherGenerationForTheTemplateUnderTheCursor) {
  open_list();
  enter_template();
  long opened_for = -1;
  std::string first_run, second_run;
  host_.answer_modal([&](gui::Window& w) -> Usual {
    auto& d = dynamic_cast<CREATEVOUCHERWIN&>(w);
    opened_for = static_cast<long>(d.MENTRYNO);
    // Monthly by default: the day and the month list are open, the dates not.
    EXPECT_TRUE(d.control(Symbol("MDAY"))->enabled());
    EXPECT_FALSE(d.control(Symbol("MDATEFROM"))->enabled());
    EXPECT_EQ(rt::date_or_empty(d.control(Symbol("MDATEFROM"))->value()), ymd(2024, 7, 1));
    EXPECT_EQ(rt::date_or_empty(d.control(Symbol("MDATEUPTO"))->value()), ymd(2024, 7, 31));
    // No voucher type and day 0: the day is refused first.
    host_.answer_box(gui::id::OK, "Days Should Be 1 to 31");
    EXPECT_FALSE(d.PBCREATEVOUCHER());
    put(d, "MDAY", Usual(15L));
    host_.answer_box(gui::id::OK, "Select Voucher Type");
    EXPECT_FALSE(d.PBCREATEVOUCHER());
    put(d, "MVHVTNAME", Usual("JOURNAL VOUCHER"));
    // Daily over a week with a Sunday.
    dynamic_cast<ui::TEXTCONTROL*>(d.control(Symbol("MBASIS")))->VALUE(Usual("D"));
    d.apply_basis();
    EXPECT_FALSE(d.control(Symbol("MDAY"))->enabled());
    EXPECT_TRUE(d.control(Symbol("MDATEFROM"))->enabled());
    put(d, "MDATEFROM", Usual(ymd(2024, 7, 8)));
    put(d, "MDATEUPTO", Usual(ymd(2024, 7, 14)));
    EXPECT_EQ(d.request().from, ymd(2024, 7, 8)) << rt::text_or_empty(d.control(Symbol("MDATEFROM"))->value());
    EXPECT_EQ(d.request().upto, ymd(2024, 7, 14));
    EXPECT_EQ(d.request().basis, "D");
    host_.answer_box(gui::id::OK, "Completed");
    EXPECT_TRUE(d.PBCREATEVOUCHER());
    EXPECT_EQ(rt::text_or_empty(d.control(Symbol("MVHVTSERIES"))->value()), "JV ");
    // Date From now stands after Upto: a second press is refused.
    EXPECT_EQ(rt::date_or_empty(d.control(Symbol("MDATEFROM"))->value()), ymd(2024, 7, 15));
    host_.answer_box(gui::id::OK, "Invalid Date Range");
    EXPECT_FALSE(d.PBCREATEVOUCHER());
    // Monthly on day 31 over the months the list leaves ticked: all but
    // the first ten, unticked in the pick list.
    dynamic_cast<ui::TEXTCONTROL*>(d.control(Symbol("MBASIS")))->VALUE(Usual("M"));
    d.apply_basis();
    put(d, "MDAY", Usual(31L));
    host_.answer_modal([](gui::Window& pick) {
      auto& p = dynamic_cast<ui::SELECTIONWINDOW&>(pick);
      p.list().go_record(1);
      for (int i = 1; i <= 10; ++i) {
        p.list().go_record(i);
        p.list().PBSELECT();
      }
      p.PBOK();
      return Usual(true);
    });
    d.PBMONTHLIST();
    EXPECT_EQ(d.MNTHRNGARRAY.size(), 12u);
    EXPECT_FALSE(d.months()[0].ticked);
    EXPECT_TRUE(d.months()[11].ticked);
    EXPECT_EQ(d.request().basis, "M") << rt::text_or_empty(d.control(Symbol("MBASIS"))->value());
    host_.answer_box(gui::id::OK, "Completed");
    EXPECT_TRUE(d.PBCREATEVOUCHER());
    d.PBEXIT();
    return Usual();
  });
  list_->KEYDOWN('G', gui::ModAlt);
  EXPECT_EQ(opened_for, 1);
  EXPECT_EQ(host_.pending(), 0u);
  // Six daily vouchers (8 to 13 July) and two monthly (February, March).
  data::OpenedTable<data::accounting::VHEADER> h;
  std::vector<std::string> dates;
  for (h->GOTOP(); !h->EOF_(); h->SKIP(1)) dates.push_back(h->FIELDGET(Usual("VHDATE")).as_date().dtos());
  EXPECT_EQ(dates, (std::vector<std::string>{"20240708", "20240709", "20240710", "20240711", "20240712", "20240713",
                                             "20250228", "20250331"}));
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

}  // namespace
