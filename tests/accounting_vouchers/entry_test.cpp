// Voucher entry through the list, the voucher form and its line form: a
// bank withdrawal with its master line, a journal refused while unbalanced,
// a new voucher given up after its lines were saved, a voucher changed and
// one deleted, and the guards on linked lines and tax-deducted vouchers.
// The ledger invariants hold after every save.
#include <gtest/gtest.h>

#include <algorithm>

#include "accounting/accounts/registry.h"
#include "accounting/vouchers/voucherlineform.h"
#include "accounting/vouchers/voucherlist.h"
#include "accounting/vouchers/voucherwindow.h"
#include "data/accounting/books.h"
#include "data/nodetable.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/inputbox.h"

#include "accounting_masters/masters_support.h"
#include "support/company.h"
#include "support/global_standin.h"
#include "support/ledger_invariants.h"

namespace {

using namespace quim;
using accounting::vouchers::VOUCHERDETAILWINDOW;
using accounting::vouchers::VOUCHERDETAILWINDOWNARRATION;
using accounting::vouchers::VOUCHERWINDOW;
using rt::Symbol;
using rt::Usual;
using test::str;

void put(gui::Window& w, const char* name, const Usual& v) {
  gui::Control* c = w.control(Symbol(name));
  ASSERT_NE(c, nullptr) << name;
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c))
    t->VALUE(v);
  else
    c->set_value(v);
}

double num(gui::Window& w, const char* name) {
  gui::Control* c = w.control(Symbol(name));
  return c && c->value().is_number() ? c->value().as_double() : -12345;
}

class VoucherEntry : public test::MasterWindows {
 protected:
  void SetUp() override {
    test::MasterWindows::SetUp();
    accounting::register_account_master_classes();
    accounting::vouchers::register_voucher_entry_classes();
    for (const char* t : {"VHEADER", "GRLEDGER", "GLPART", "LINK", "GLLINK", "TDSDTL", "CHQISSUE", "PDCHDR"}) {
      auto s = data::accounting::open_declared(t, data::InitArgs{.open_mode = rt::Usual(false)});
      ASSERT_TRUE(data::DBFCREATE(*s) && data::CREATEALLINDEX(*s)) << t;
    }
    for (auto [code, name] : {std::pair{"BANK", "STATE BANK"}, {"C1", "RAMA TRADERS"}, {"C2", "GOPAL STORES"}})
      add_row("ACCOUNT", {{"ACISNO", Usual(code)}, {"ACNAME", Usual(name)}, {"ACPNAME", Usual(name)}});
    add_row("VNTYPE", {{"VTSERIES", Usual("WD ")}, {"VTNAME", Usual("BANK WITHDRAWALS")}, {"VTACISNO", Usual("BANK")},
                       {"VTACDRCRFL", Usual(false)}, {"VTACEDITFL", Usual(true)}, {"VTRVPROMPT", Usual("Ref.V.No. ")},
                       {"VTRVTYPE", Usual("N")}, {"VTSTDPART", Usual("CHEQUE")}});
    add_row("VNTYPE", {{"VTSERIES", Usual("JV ")}, {"VTNAME", Usual("JOURNAL VOUCHER")},
                       {"VTACDRCRFL", Usual(true)}, {"VTACEDITFL", Usual(true)}, {"VTRVPROMPT", Usual("Ref.V.No. ")},
                       {"VTRVTYPE", Usual("C")}});
  }

  ui::TBTABLE& open_vouchers(const char* series) {
    rt::Ref<ui::TBTABLE> l = ui::TBTABLE::create(Symbol("VOUCHERBROWSER"), owner_, {}, {}, Usual(series));
    EXPECT_TRUE(l);
    l->SHOW();
    lists_.push_back(l);
    return *l;
  }
  VOUCHERWINDOW& add_voucher(ui::TBTABLE& list) {
    list.TBADD();
    auto* f = dynamic_cast<VOUCHERWINDOW*>(list.TBWINDOW.get());
    EXPECT_NE(f, nullptr);
    EXPECT_TRUE(f && f->visible());
    return *f;
  }
  // Enters one line through the line form and confirms it with its narration.
  void enter_line(VOUCHERWINDOW& f, const char* account, double debit, double credit, const char* narration = "") {
    if (!f.TBDETAILVISIBLE()) f.TBADD();
    auto* d = dynamic_cast<VOUCHERDETAILWINDOW*>(f.TBDETAILWINDOW.get());
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->visible());
    put(*d, "MGLACISNO", Usual(account));
    d->code_picked();
    put(*d, "MDRAMT", Usual(debit));
    put(*d, "MCRAMT", Usual(credit));
    const std::string text = narration;
    host_.answer_modal([text](gui::Window& w) {
      auto& n = dynamic_cast<VOUCHERDETAILWINDOWNARRATION&>(w);
      n.text(text);
      n.PBOK();
      return Usual();
    });
    EXPECT_TRUE(d->TBOK());
  }
  void end_lines(VOUCHERWINDOW& f) {
    if (f.TBDETAILVISIBLE()) f.TBDETAILWINDOW->TBCANCEL();
  }
  double balance(const char* code) {
    auto s = data::accounting::open_declared("ACCOUNT");
    s->SETORDER(Usual("AC_SR"));
    const double v = s->SEEK(Usual(data::accounting::padded(code, 7))) ? s->FIELDGET(Usual("ACCURBAL")).as_double() : 0;
    s->CLOSE();
    return v;
  }
  // The ledger lines: series, number, serial as bytes, account, amount.
  struct Line {
    std::string key, account;
    double amount;
  };
  std::vector<Line> ledger() {
    auto s = data::accounting::open_declared("GRLEDGER");
    s->SETORDER(Usual("GL_SR"));
    std::vector<Line> out;
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
      out.push_back({str(s->FIELDGET(Usual("GLVTSERIES"))) + str(s->FIELDGET(Usual("GLVHNO"))) +
                         str(s->FIELDGET(Usual("GLISNO"))),
                     util::trim(str(s->FIELDGET(Usual("GLACISNO")))), s->FIELDGET(Usual("GLAMOUNT")).as_double()});
    s->CLOSE();
    return out;
  }
  std::vector<std::string> node_rows(const char* series) {
    data::GLOBALTABLE* g = data::global_table();
    std::vector<std::string> out;
    g->SETORDER(Usual(0));
    for (g->GOTOP(); !g->EOF_(); g->SKIP(1)) {
      if (util::trim(str(g->FIELDGET(Usual("SR")))) != series) continue;
      std::string no = str(g->FIELDGET(Usual("NO")));
      no.erase(0, std::min(no.find_first_not_of('0'), no.size()));
      out.push_back(str(g->FIELDGET(Usual("TRNID"))) + " " + util::trim(no));
    }
    return out;
  }
};

TEST_F(VoucherEntry, ABankWithdrawalIsBalancedByItsMasterLineOnTheBankAccount) {
  ui::TBTABLE& list = open_vouchers("WD");
  EXPECT_EQ(list.caption(), "Voucher Information");
  VOUCHERWINDOW& f = add_voucher(list);
  EXPECT_EQ(f.series(), "WD ");
  EXPECT_EQ(f.number(), 1);
  EXPECT_EQ(util::trim(str(f.control(Symbol("MVHMACISNO"))->value())), "BANK");
  EXPECT_EQ(util::trim(str(f.control(Symbol("MVHDRPART"))->value())), "CHEQUE");
  EXPECT_EQ(node_rows("WD"), std::vector<std::string>{"A 1"});

  enter_line(f, "C1", 300, 0, "RENT");
  enter_line(f, "C2", 200, 0);
  end_lines(f);
  EXPECT_DOUBLE_EQ(num(f, "MVHMCRAMOUNT"), 500);
  EXPECT_DOUBLE_EQ(num(f, "MDRTOTAL"), 500);
  EXPECT_DOUBLE_EQ(num(f, "MCRTOTAL"), 500);
  ASSERT_TRUE(f.TBOK());

  EXPECT_EQ(column("VHEADER", "VHNO"), std::vector<std::string>{"000001"});
  EXPECT_EQ(column("VHEADER", "VHAMOUNT").size(), 1u);
  const auto lines = ledger();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].key, std::string("WD 000001\x80\x80"));
  EXPECT_EQ(lines[0].account, "BANK");
  EXPECT_DOUBLE_EQ(lines[0].amount, 500);
  EXPECT_EQ(lines[1].key, std::string("WD 000001\x80\x81"));
  EXPECT_DOUBLE_EQ(lines[1].amount, -300);
  EXPECT_DOUBLE_EQ(balance("BANK"), 500);
  EXPECT_DOUBLE_EQ(balance("C1"), -300);
  EXPECT_DOUBLE_EQ(balance("C2"), -200);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
  // The next voucher is prepared with the number after it; giving it up
  // hands that number back.
  EXPECT_EQ(f.number(), 2);
  f.cancel();
  EXPECT_EQ(node_rows("WD"), std::vector<std::string>{"P 2"});
}

TEST_F(VoucherEntry, AJournalIsSavedOnlyWhenItsSidesAgree) {
  ui::TBTABLE& list = open_vouchers("JV");
  VOUCHERWINDOW& f = add_voucher(list);
  EXPECT_EQ(f.series(), "JV ");
  enter_line(f, "C1", 100, 0);
  // The next line proposes the amount that balances the journal.
  auto* d = dynamic_cast<VOUCHERDETAILWINDOW*>(f.TBDETAILWINDOW.get());
  ASSERT_TRUE(d && d->visible());
  EXPECT_DOUBLE_EQ(num(*d, "MCRAMT"), 100);
  EXPECT_DOUBLE_EQ(num(*d, "MDRAMT"), 0);
  enter_line(f, "C2", 0, 60);
  end_lines(f);
  host_.answer_box(gui::id::OK);
  EXPECT_FALSE(f.TBOK());
  EXPECT_EQ(box_texts().back(), "Voucher is UnBalanced by 40.00 Dr");
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(f.number(), 1);
  enter_line(f, "BANK", 0, 40);
  end_lines(f);
  ASSERT_TRUE(f.TBOK());
  f.TBCANCEL();
  EXPECT_EQ(column("VHEADER", "VHACISNO"), std::vector<std::string>{""});
  EXPECT_EQ(ledger().size(), 3u);  // no master line
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(VoucherEntry, GivingUpANewVoucherWithSavedLinesAsksAndYesTakesEverythingBack) {
  ui::TBTABLE& list = open_vouchers("WD");
  VOUCHERWINDOW& f = add_voucher(list);
  enter_line(f, "C1", 250, 0);
  end_lines(f);
  EXPECT_DOUBLE_EQ(balance("C1"), -250);
  ASSERT_EQ(column("VHEADER", "VHNO").size(), 1u);
  // Saving the line left the voucher's Cancel on: quitting has to ask.
  EXPECT_TRUE(f.TBTOOLBARISACTIVE(Symbol("TBCANCEL")));

  host_.answer_box(gui::id::NO);
  EXPECT_FALSE(f.cancel());
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(ledger().size(), 1u);

  host_.answer_box(gui::id::YES);
  f.send(Symbol("TBCANCEL"));
  EXPECT_FALSE(f.visible());
  EXPECT_EQ(column("VHEADER", "VHNO"), std::vector<std::string>{});
  EXPECT_TRUE(ledger().empty());
  EXPECT_DOUBLE_EQ(balance("C1"), 0);
  EXPECT_EQ(node_rows("WD"), std::vector<std::string>{"P 1"});
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(VoucherEntry, WithDirectAddTheListStartsWithANewVoucherAndComesUpWhenItHandsBack) {
  test::InstalledGlobals globals({{"DIRECTADDMODE", Usual(true)}});
  rt::Ref<ui::TBTABLE> list = ui::TBTABLE::create(Symbol("VOUCHERBROWSER"), owner_, {}, {}, Usual("JV"));
  ASSERT_TRUE(list);
  lists_.push_back(list);
  list->SHOW();
  auto* f = dynamic_cast<VOUCHERWINDOW*>(list->TBWINDOW.get());
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->visible());
  EXPECT_FALSE(list->visible());
  EXPECT_EQ(f->series(), "JV ");
  EXPECT_TRUE(f->cancel());
  EXPECT_FALSE(f->visible());
  EXPECT_TRUE(list->visible());
  EXPECT_FALSE(list->TBDIRECTADDFLAG);
}

TEST_F(VoucherEntry, TheNumberSearchTakesTwoLettersOfSeriesAndSixDigits) {
  ui::TBTABLE& list = open_vouchers("WD");
  for (int i = 0; i < 2; ++i) {
    VOUCHERWINDOW& f = add_voucher(list);
    enter_line(f, "C1", 100 + i, 0);
    end_lines(f);
    ASSERT_TRUE(f.TBOK());
    f.cancel();
  }
  ASSERT_EQ(column("VHEADER", "VHNO"), (std::vector<std::string>{"000001", "000002"}));
  list.server()->GOTOP();
  std::string picture, mask, start;
  host_.answer_modal([&](gui::Window& w) {
    auto& box = dynamic_cast<ui::INPUTBOX&>(w);
    auto* edit = dynamic_cast<ui::TBSINGLELINEEDIT*>(box.ODCCONTROL);
    if (edit) {
      picture = edit->PICTURE();
      mask = edit->entry_mask();
      start = str(edit->value());
      edit->VALUE(Usual("WD2     "));
    }
    box.PBOK();
    return Usual();
  });
  list.send(Symbol("TBSEARCH"));
  EXPECT_EQ(picture, "XX999999");
  EXPECT_EQ(mask, "XX999999");
  EXPECT_EQ(start, "WD000001");
  EXPECT_EQ(str(list.server()->FIELDGET(Symbol("VHNO"))), "000002");
}

TEST_F(VoucherEntry, AChangedVoucherReplacesItsMasterAmountAndADeletedOneTakesItsLinesAlong) {
  ui::TBTABLE& list = open_vouchers("WD");
  VOUCHERWINDOW& f = add_voucher(list);
  enter_line(f, "C1", 300, 0);
  end_lines(f);
  ASSERT_TRUE(f.TBOK());
  f.TBCANCEL();
  go_to(list, "VHNO", "000001");

  list.TBMODIFY();
  ASSERT_TRUE(f.visible());
  {
    auto rows = node_rows("WD");
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"M 1", "P 2"}));
  }
  EXPECT_FALSE(f.control(Symbol("MVHNO"))->enabled());
  EXPECT_DOUBLE_EQ(num(f, "MVHMCRAMOUNT"), 300);
  enter_line(f, "C2", 120, 0);
  end_lines(f);
  const rt::Date moved = test::ymd(2026, 4, 2);
  put(f, "MVHDATE", Usual(moved));
  ASSERT_TRUE(f.TBOK());
  EXPECT_DOUBLE_EQ(balance("BANK"), 420);
  for (const Line& l : ledger()) EXPECT_NE(l.key.find("WD 000001"), std::string::npos);
  {
    // Every line, the master line too, takes the new date.
    auto g = data::accounting::open_declared("GRLEDGER");
    std::size_t n = 0;
    for (g->GOTOP(); !g->EOF_(); g->SKIP(1), ++n) EXPECT_EQ(g->FIELDGET(Usual("GLDATE")).as_date(), moved);
    EXPECT_EQ(n, 3u);
    g->CLOSE();
  }
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});

  // A voucher a tax entry belongs to stays.
  add_row("TDSDTL", {{"TDSVHVTSR", Usual("WD ")}, {"TDSVHNO", Usual("000001")}});
  go_to(list, "VHNO", "000001");
  host_.answer_box(gui::id::OK);
  EXPECT_FALSE(list.TBREMOVE());
  EXPECT_EQ(box_texts().back(), "TDS Entry Exist,First Remove Entry");
  {
    auto t = data::accounting::open_declared("TDSDTL");
    t->GOTOP();
    t->RECLOCK();
    t->DELETE_();
    t->COMMITANDUNLOCK();
    t->CLOSE();
  }
  go_to(list, "VHNO", "000001");
  ASSERT_TRUE(list.TBREMOVE());
  ASSERT_TRUE(f.visible());
  f.TBDEL();
  EXPECT_EQ(column("VHEADER", "VHNO"), std::vector<std::string>{});
  EXPECT_TRUE(ledger().empty());
  for (const char* a : {"BANK", "C1", "C2"}) EXPECT_DOUBLE_EQ(balance(a), 0) << a;
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(VoucherEntry, ALinkedLineCannotBeChanged) {
  ui::TBTABLE& list = open_vouchers("JV");
  VOUCHERWINDOW& f = add_voucher(list);
  enter_line(f, "C1", 100, 0);
  enter_line(f, "C2", 0, 100);
  end_lines(f);
  ASSERT_TRUE(f.TBOK());
  f.TBCANCEL();
  {
    auto g = data::accounting::open_declared("GRLEDGER");
    g->GOTOP();
    g->RECLOCK();
    g->FIELDPUT(Usual("GLLINKED"), Usual(10.0));
    g->COMMITANDUNLOCK();
    g->CLOSE();
  }
  go_to(list, "VHNO", "000001");
  list.TBMODIFY();
  ASSERT_TRUE(f.visible());
  auto* grid = dynamic_cast<data::DBFSERVER*>(f.lines());
  ASSERT_NE(grid, nullptr);
  grid->GOTOP();
  host_.answer_box(gui::id::OK);
  EXPECT_FALSE(f.line_modify());
  EXPECT_EQ(box_texts().back(), "Voucher already Linked");
  f.TBCANCEL();
}

}  // namespace
