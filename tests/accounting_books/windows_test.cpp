// The voucher-type and day-book windows through their lists: what a new and
// an existing row show, the series reservations, the guards of a series in
// use, and a design deleted with its columns.
#include "accounting/books/daybookwindows.h"
#include "accounting/books/registration.h"
#include "accounting/books/vntypewindows.h"
#include "data/accounting/books.h"
#include "platform/gui/driver.h"

#include "accounting_masters/masters_support.h"
#include "data_accounting/accounting_support.h"

namespace {

using namespace quim;
using accounting::books::DAYBOOKWINDOW;
using accounting::books::VNTYPEWINDOW;
using rt::Symbol;
using rt::Usual;
using test::str;

class BookWindows : public test::MasterWindows {
 protected:
  void SetUp() override {
    test::MasterWindows::SetUp();
    accounting::books::register_book_classes();
    for (const char* t : {"SCHEDULE", "VHEADER", "GRLEDGER", "GLPART", "BKTYPE", "BKDETAIL"}) {
      auto s = data::accounting::open_declared(t, data::InitArgs{.open_mode = rt::Usual(false)});
      ASSERT_TRUE(data::DBFCREATE(*s) && data::CREATEALLINDEX(*s)) << t;
    }
    add_row("ACCOUNT", {{"ACISNO", Usual("C1")}, {"ACNAME", Usual("CASH IN HAND")}});
  }
  // The node table's rows of a series: kind and value.
  std::vector<std::string> marks(const char* series) {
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
  bool enabled(gui::Window& w, const char* name) {
    gui::Control* c = w.control(Symbol(name));
    EXPECT_NE(c, nullptr) << name;
    return c && c->enabled();
  }
};

TEST_F(BookWindows, ANewVoucherTypeStartsWithItsDefaultsAndHoldsItsCodeApartFromItsName) {
  ui::TBTABLE& list = open_list("VNTYPEBROWSER");
  EXPECT_EQ(list.caption(), "Voucher Types Browser");
  list.TBADD();
  VNTYPEWINDOW& f = form<VNTYPEWINDOW>(list);
  ASSERT_TRUE(f.visible());
  EXPECT_TRUE(f.value("MVTACDRCRFL").as_logic());
  EXPECT_FALSE(f.value("MVTACEDITFL").as_logic());
  EXPECT_TRUE(f.value("MVTPRNPART").as_logic());
  EXPECT_EQ(f.text("MVTRVPROMPT"), "Ref.V.No  ");
  EXPECT_EQ(f.text("MVTRVTYPE"), "C");
  EXPECT_FALSE(enabled(f, "MVTRVDEC"));
  EXPECT_TRUE(enabled(f, "MVTACDRCRFL"));
  EXPECT_FALSE(enabled(f, "MVTACEDITFL"));
  EXPECT_TRUE(enabled(f, "MVTSERIES"));
  // The post-dated cheques' series is refused; another code and the name
  // are each held under their own series.
  host_.answer_box(gui::id::OK);
  EXPECT_FALSE(f.TBVALID_MVTSERIES(Usual("Rp "), f.control(Symbol("MVTSERIES"))));
  EXPECT_EQ(box_texts().back(), "Voucher Code Rp is kept for the post-dated cheques. Please Change it");
  f.value("MVTSERIES", Usual("PC "));
  ASSERT_TRUE(f.TBVALID_MVTSERIES(Usual("PC "), f.control(Symbol("MVTSERIES"))));
  f.value("MVTNAME", Usual("petty cash"));
  ASSERT_TRUE(f.check_key(Usual("petty cash"), f.control(Symbol("MVTNAME"))));
  EXPECT_EQ(marks("VTSR"), std::vector<std::string>{"A PC"});
  EXPECT_EQ(marks("VTCD"), std::vector<std::string>{"A PETTY CASH"});
  // A picked master account opens its flags.
  f.value("MVTACISNO", Usual("C1"));
  f.send(Symbol("TBVALID_MVTACISNO"), {Usual("C1"), Usual()});
  EXPECT_EQ(util::trim(f.text("MVTACNAME")), "CASH IN HAND");
  EXPECT_TRUE(enabled(f, "MVTACEDITFL"));
  EXPECT_TRUE(f.TBOK());
  EXPECT_EQ(column("VNTYPE", "VTNAME"), std::vector<std::string>{"PETTY CASH"});
  EXPECT_EQ(column("VNTYPE", "VTACISNO"), std::vector<std::string>{"C1"});
  EXPECT_EQ(marks("VTSR"), std::vector<std::string>{"C PC"});
  f.TBCANCEL();
}

// What the status line says of each control of the voucher-type form.
TEST_F(BookWindows, TheVoucherTypeFormsControlsDescribeThemselves) {
  ui::TBTABLE& list = open_list("VNTYPEBROWSER");
  list.TBADD();
  VNTYPEWINDOW& f = form<VNTYPEWINDOW>(list);
  const std::pair<const char*, const char*> cases[] = {
      {"MVTNAME", "Voucher Type (Master)"},
      {"MVTSERIES", "Voucher Type Code"},
      {"MVTACISNO", "Master A/c (Voucher Type)"},
      {"MVTACNAME", "Master A/c (Voucher Type)"},
      {"MVTSTDPART", "Default Narration (Voucher Type)"},
      {"MVTSTDEPART", "Entry Narration (Voucher Type)"},
      {"MVTACDRCRFL", "Debit Master A/c (Voucher Type)"},
      {"MVTACEDITFL", "Edit Master A/c (Voucher Type)"},
      {"MVTPARTCONT", "Carry Narration"},
      {"MVTCREDITDY", "Credit Days (Voucher Type)"},
      {"GROUPBOX1", "Print Narration"},
      {"MVTPRNPART", "Print Narration"},
      {"MVTPRNEPART", "Print Narration"},
      {"MVTWBLOCK", "Code Block"},
      {"MVTRVPROMPT", "Reference Voucher No (Voucher Type)"},
      {"MVTRVTYPEC", "Reference Voucher No (Voucher Type)"},
      {"MVTRVTYPEN", "Reference Voucher No (Voucher Type)"},
      {"MVTRVDEC", "Reference Voucher No (Voucher Type)"},
  };
  for (const auto& [name, text] : cases) {
    gui::Control* c = f.control(Symbol(name));
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->description(), text) << name;
  }
  f.TBCANCEL();
}

TEST_F(BookWindows, ASeriesInUseKeepsItsDebitFlagAndCannotBeDeleted) {
  add_row("VNTYPE", {{"VTSERIES", Usual("RC ")}, {"VTNAME", Usual("RECEIPT")}, {"VTACISNO", Usual("C1")},
                     {"VTACDRCRFL", Usual(true)}, {"VTRVTYPE", Usual("C")}});
  add_row("VNTYPE", {{"VTSERIES", Usual("JV ")}, {"VTNAME", Usual("JOURNAL")}, {"VTRVTYPE", Usual("N")}});
  add_row("VNTYPE", {{"VTSERIES", Usual("XX ")}, {"VTNAME", Usual("UNUSED")}, {"VTRVTYPE", Usual("C")}});
  add_row("VHEADER", {{"VHVTSERIES", Usual("RC ")}, {"VHNO", Usual("000001")}});
  add_row("GRLEDGER", {{"GLVTSERIES", Usual("JV ")}, {"GLVHNO", Usual("000001")}, {"GLISNO", Usual("\x80\x81")}});
  ui::TBTABLE& list = open_list("VNTYPEBROWSER");

  go_to(list, "VTNAME", "RECEIPT");
  list.TBMODIFY();
  VNTYPEWINDOW& f = form<VNTYPEWINDOW>(list);
  ASSERT_TRUE(f.visible());
  EXPECT_FALSE(enabled(f, "MVTSERIES"));
  EXPECT_FALSE(enabled(f, "MVTACDRCRFL"));  // vouchers of the series exist
  EXPECT_TRUE(enabled(f, "MVTACEDITFL"));
  EXPECT_EQ(marks("VTSR"), std::vector<std::string>{"M RC"});
  f.TBCANCEL();

  go_to(list, "VTNAME", "JOURNAL");
  list.TBMODIFY();
  EXPECT_TRUE(enabled(f, "MVTACDRCRFL"));  // ledger lines alone leave it
  EXPECT_TRUE(enabled(f, "MVTRVDEC"));
  f.TBCANCEL();

  // Neither a series with vouchers nor one with ledger lines goes.
  for (const char* name : {"RECEIPT", "JOURNAL"}) {
    go_to(list, "VTNAME", name);
    list.TBREMOVE();
    host_.answer_box(gui::id::OK);
    f.TBDEL();
    EXPECT_EQ(box_texts().back(), "Transaction Exist for this Voucher, Can't Delete") << name;
    f.TBCANCEL();
  }
  go_to(list, "VTNAME", "UNUSED");
  list.TBREMOVE();
  host_.answer_box(gui::id::YES);
  f.TBDEL();
  EXPECT_EQ(column("VNTYPE", "VTSERIES"), (std::vector<std::string>{"RC", "JV"}));
}

TEST_F(BookWindows, ABookTypeSwitchesTheDesignsControlsAndKeepsTheirValues) {
  ui::TBTABLE& list = open_list("DAYBOOKBROWSER");
  EXPECT_EQ(list.caption(), "Day Books");
  list.TBADD();
  DAYBOOKWINDOW& f = form<DAYBOOKWINDOW>(list);
  ASSERT_TRUE(f.visible());
  EXPECT_EQ(f.text("MBKTYPE"), "A");
  EXPECT_EQ(f.text("MBKDRAMT"), "Dr. Amount  ");
  EXPECT_EQ(f.value("MBKPRNACLEN").as_long(), 40);
  EXPECT_TRUE(enabled(f, "MBKACISNO"));
  EXPECT_FALSE(enabled(f, "MBKVTSERIES"));
  EXPECT_FALSE(enabled(f, "MBKPRNDATE"));
  EXPECT_FALSE(enabled(f, "EDITCODEBLOCK"));

  f.value("MBKTYPE", Usual("M"));
  f.CHANGECONTROL();
  EXPECT_EQ(f.control(Symbol("MBKPAGESKIP"))->caption(), "Include Other Account");
  EXPECT_TRUE(enabled(f, "MBKPRNDATE"));
  EXPECT_TRUE(enabled(f, "MBKDTCD"));
  EXPECT_TRUE(enabled(f, "EDITCODEBLOCK"));
  EXPECT_FALSE(enabled(f, "MBKACISNO"));
  EXPECT_FALSE(enabled(f, "MBKWPREBLOC"));  // the block texts stay hidden and off
  // Ticking a print choice fills an empty heading only.
  f.value("MBKPRNDATE", Usual(true));
  f.dispatch(gui::Event{gui::EventKind::ButtonClick, f.control(Symbol("MBKPRNDATE"))});
  EXPECT_EQ(f.text("MBKDTCD"), "Date");
  f.value("MBKNETCD", Usual("Net"));
  f.value("MBKPRNNET", Usual(true));
  f.dispatch(gui::Event{gui::EventKind::ButtonClick, f.control(Symbol("MBKPRNNET"))});
  EXPECT_EQ(f.text("MBKNETCD"), "Net");

  f.value("MBKTYPE", Usual("J"));
  f.CHANGECONTROL();
  EXPECT_EQ(f.control(Symbol("MBKPAGESKIP"))->caption(), "Page Skip On Each Date");
  EXPECT_FALSE(enabled(f, "MBKPRNDATE"));
  EXPECT_TRUE(f.value("MBKPRNDATE").as_logic());
  EXPECT_TRUE(enabled(f, "MBKVTSERIES"));
  f.value("MBKTYPE", Usual("C"));
  f.CHANGECONTROL();
  EXPECT_TRUE(enabled(f, "MBKACISNO"));
  EXPECT_FALSE(enabled(f, "MBKVTSERIES"));
  f.TBCANCEL();
}

TEST_F(BookWindows, ADesignIsSavedAsTypedAndDeletedWithItsColumns) {
  ui::TBTABLE& list = open_list("DAYBOOKBROWSER");
  list.TBADD();
  DAYBOOKWINDOW& f = form<DAYBOOKWINDOW>(list);
  ASSERT_TRUE(f.visible());
  f.value("MBKNAME", Usual("Sales Book"));
  ASSERT_TRUE(f.check_key(Usual("Sales Book"), f.control(Symbol("MBKNAME"))));
  f.value("MBKISNO", Usual("SB"));
  ASSERT_TRUE(f.check_key(Usual("SB"), f.control(Symbol("MBKISNO"))));
  EXPECT_EQ(marks("BKCD"), std::vector<std::string>{"A SB"});
  EXPECT_EQ(marks("BKNM"), std::vector<std::string>{"A SALES BOOK"});
  // An account code that names no account keeps the design from being saved.
  f.value("MBKACISNO", Usual("ZZ"));
  f.account_from_code();
  host_.answer_box(gui::id::OK);
  f.TBOK();
  EXPECT_EQ(box_texts().back(), "Invalid Account Code");
  EXPECT_EQ(column("BKTYPE", "BKISNO"), std::vector<std::string>{});
  f.value("MBKACISNO", Usual("C1"));
  f.account_from_code();
  f.value("MBKTYPE", Usual("M"));
  EXPECT_TRUE(f.TBOK());
  f.TBCANCEL();
  EXPECT_EQ(column("BKTYPE", "BKNAME"), std::vector<std::string>{"Sales Book"});  // as typed
  // Its columns, and another book's.
  {
    auto d = data::accounting::open_declared("BKDETAIL");
    auto& columns = static_cast<data::accounting::BKDETAIL&>(*d);
    ASSERT_TRUE(columns.APPENDRECORD("SB", "01", "A", "C1", 0, "B", "Y", "Cash", 10, ""));
    ASSERT_TRUE(columns.APPENDRECORD("PB", "01", "A", "C1", 0, "B", "Y", "Cash", 10, ""));
    ASSERT_TRUE(columns.APPENDRECORD("SB", "02", "C", "", 0, "Y", "B", "Twice", 10, "GLAMOUNT*2"));
    d->CLOSE();
  }
  go_to(list, "BKNAME", "Sales Book");
  list.TBMODIFY();
  ASSERT_TRUE(f.visible());
  EXPECT_FALSE(enabled(f, "MBKISNO"));
  EXPECT_EQ(f.NDETAILCOUNT, 2);
  EXPECT_EQ(util::trim(f.columns()->DESCRIPTION()), "CASH IN HAND");
  f.TBCANCEL();
  go_to(list, "BKNAME", "Sales Book");
  list.TBREMOVE();
  host_.answer_box(gui::id::YES);
  f.TBDEL();
  EXPECT_EQ(column("BKTYPE", "BKISNO"), std::vector<std::string>{});
  EXPECT_EQ(column("BKDETAIL", "BDBKISNO"), std::vector<std::string>{"PB"});
}

TEST_F(BookWindows, TheSeriesPickAndTheCodeBlockEditorFillTheirFields) {
  add_row("VNTYPE", {{"VTSERIES", Usual("RC ")}, {"VTNAME", Usual("RECEIPT")}});
  add_row("VNTYPE", {{"VTSERIES", Usual("JV ")}, {"VTNAME", Usual("JOURNAL")}});
  add_row("VNTYPE", {{"VTSERIES", Usual("PY ")}, {"VTNAME", Usual("PAYMENT")}});
  ui::TBTABLE& list = open_list("DAYBOOKBROWSER");
  list.TBADD();
  DAYBOOKWINDOW& f = form<DAYBOOKWINDOW>(list);
  ASSERT_TRUE(f.visible());
  f.value("MBKTYPE", Usual("M"));
  f.CHANGECONTROL();
  // A list typed without its last comma opens with both ticked (JOURNAL and
  // RECEIPT, in name order); JOURNAL off and PAYMENT on is stored picked.
  f.value("MBKVTSERIES", Usual("RC,JV"));
  host_.answer_modal([](gui::Window& w) {
    gui::Driver(w).click("PBSELECT").click("PBSELECT").click("PBOK");
    return Usual();
  });
  f.TBSELECTMBKVTSERIES();
  EXPECT_EQ(f.text("MBKVTSERIES"), "PY,RC,");
  host_.answer_modal([](gui::Window& w) {
    gui::Driver(w).click("PBSELECT").click("PBEXIT");
    return Usual();
  });
  f.TBSELECTMBKVTSERIES();
  EXPECT_EQ(f.text("MBKVTSERIES"), "PY,RC,");  // cancelled: kept

  host_.answer_modal([](gui::Window& w) {
    EXPECT_EQ(w.caption(), "Edit Code Blocks");
    gui::Driver(w).type("PREBLOCK", "OPENBOOK()").type("RECBLOCK", "GLAMOUNT<>0").click("PUSHOKBUTTON");
    return Usual();
  });
  f.EDITCODEBLOCK();
  EXPECT_EQ(util::trim(f.text("MBKWPREBLOC")), "OPENBOOK()");
  EXPECT_EQ(util::trim(f.text("MBKWRECBLOC")), "GLAMOUNT<>0");
  host_.answer_modal([](gui::Window& w) {
    gui::Driver(w).type("PREBLOCK", "OTHER()").click("PUSHEXITBUTTON");
    return Usual();
  });
  f.EDITCODEBLOCK();
  EXPECT_EQ(util::trim(f.text("MBKWPREBLOC")), "OPENBOOK()");
  // The texts reach the design when it is saved, stored as typed.
  f.value("MBKNAME", Usual("Cash Columns"));
  f.value("MBKISNO", Usual("CC"));
  EXPECT_TRUE(f.TBOK());
  f.TBCANCEL();
  EXPECT_EQ(column("BKTYPE", "BKWPREBLOC"), std::vector<std::string>{"OPENBOOK()"});
  EXPECT_EQ(column("BKTYPE", "BKVTSERIES"), std::vector<std::string>{"PY,RC,"});
}

TEST_F(BookWindows, ANewSeriesCodeStaysHeldAgainstAnotherFormOnceItsNameIsTyped) {
  ui::TBTABLE& first = open_list("VNTYPEBROWSER");
  ui::TBTABLE& second = open_list("VNTYPEBROWSER", true);
  first.TBADD();
  VNTYPEWINDOW& f1 = form<VNTYPEWINDOW>(first);
  ASSERT_TRUE(f1.TBVALID_MVTSERIES(Usual("PC "), f1.control(Symbol("MVTSERIES"))));
  ASSERT_TRUE(f1.check_key(Usual("PETTY CASH"), f1.control(Symbol("MVTNAME"))));
  second.TBADD();
  VNTYPEWINDOW& f2 = form<VNTYPEWINDOW>(second);
  host_.answer_box(gui::id::OK);
  EXPECT_FALSE(f2.TBVALID_MVTSERIES(Usual("PC "), f2.control(Symbol("MVTSERIES"))));
  EXPECT_EQ(box_texts().back(), "Same Voucher Code: is being used at other node/Option.\r\n Please Change it");
  f2.value("MVTSERIES", Usual("   "));
  f2.TBCANCEL();
  f1.value("MVTSERIES", Usual("   "));
  f1.TBCANCEL();
}

}  // namespace
