// The cheque registers and the entry form on a scripted screen: the
// register's series, the entry numbers, the save of a cheque of type
// "Others", the confirmation and refusals of Cancel and Remove, and the
// deletion through the form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/ledgerpost.h"
#include "accounting/pdc/pdcform.h"
#include "accounting/pdc/pdcregister.h"
#include "accounting/pdc/pdcwrite.h"
#include "data/accounting/registry.h"
#include "data/accounting/tables.h"
#include "data/dbfcreate.h"
#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/strings.h"

#include "support/company.h"
#include "support/global_standin.h"
#include "support/ledger_invariants.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using namespace quim::accounting::pdc;
using rt::Usual;
using test::ymd;

std::string str(const Usual& v) { return v.is_string() ? util::trim(v.str()) : std::string(); }

class ChequeRegisters : public ::testing::Test {
 protected:
  void SetUp() override {
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    data::accounting::register_accounting_tables();
    register_cheque_classes();
    old_boxes_ = util::set_box_handler([](const util::Box& b) {
      const int style = b.kind == util::BoxKind::YesNo ? gui::mb::YESNO : gui::mb::OK;
      const int answer = gui::host().message_box(nullptr, b.text, b.caption, style);
      return answer == gui::id::OK || answer == gui::id::YES;
    });
    for (const char* t : {"ACCOUNT", "GRLEDGER", "GLPART", "LINK", "GLLINK", "PDCHDR", "PDCDTL", "CHQISSUE", "VNTYPE"}) {
      auto s = data::accounting::open_declared(t, data::InitArgs{.open_mode = Usual(false)});
      ASSERT_TRUE(data::DBFCREATE(*s) && data::CREATEALLINDEX(*s)) << t;
    }
    util::WorkingDates& w = util::working_dates();
    dates_ = w;
    w.STARTFY = ymd(2024, 4, 1);
    w.ENDFY = ymd(2025, 3, 31);
    w.LOCKDATE = {};
    add("ACCOUNT", {{"ACISNO", Usual("R12")}, {"ACNAME", Usual("RAMESH STORES")}, {"ACSCISNO", Usual(3L)}});
    add("ACCOUNT", {{"ACISNO", Usual("S1")}, {"ACNAME", Usual("SALES")}, {"ACSCISNO", Usual(13L)}});
    accounting::Voucher v;
    v.series = "SS";
    v.number = "10";
    v.date = ymd(2024, 5, 1);
    v.accounts = {"R12", "S1"};
    v.amounts = {-1000, 1000};
    ASSERT_TRUE(accounting::LEDGERPOST(v));
    owner_ = rt::make_ref<gui::Window>();
    gui::Window::construct(*owner_, {});
    owner_->set_geometry({0, 0}, {1000, 700});
  }
  void TearDown() override {
    EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
    for (auto& l : lists_)
      if (l && !l->destroyed()) l->DESTROY();
    owner_->DESTROY();
    util::working_dates() = dates_;
    util::set_box_handler(std::move(old_boxes_));
    data::server_services().lock_pause = nullptr;
  }
  void add(const char* table, std::initializer_list<std::pair<const char*, Usual>> fields) {
    auto s = data::accounting::open_declared(table);
    ASSERT_TRUE(s->APPEND());
    for (const auto& [f, val] : fields) s->FIELDPUT(Usual(f), val);
    ASSERT_TRUE(s->COMMITANDUNLOCK());
    s->CLOSE();
  }
  void cheque(const char* series, long entry, bool presented = false, const char* type = "B", double rebate = 0,
              double interest = 0) {
    add("PDCHDR", {{"PDCSR", Usual(series)}, {"PDCSEQNO", Usual(entry)}, {"PDCDATE", Usual(ymd(2024, 6, 1))},
                   {"PDCACISNO", Usual("R12")}, {"PDCAMTRECD", Usual(600.0)}, {"PDCCHQNO", Usual("123456")},
                   {"PDCCHQDT", Usual(ymd(2024, 7, 1))}, {"PDCBANK", Usual("STATE BANK")}, {"PDCTYPE", Usual(type)},
                   {"PDCREBATE", Usual(rebate)}, {"PDCINTR", Usual(interest)}, {"PDCPRESENT", Usual(presented)}});
  }
  // A line of 600.00 of the receipt against the bill SS 10, saved as the form saves it.
  void allocate(long entry, double rebate = 0, double interest = 0) {
    data::OpenedTable<data::accounting::GRLEDGER> ledger(data::OpenAs{.order = Usual("GL_SR")});
    data::OpenedTable<data::DBFSERVER> links(data::create_table(rt::Symbol("LINK"), data::unopened()),
                                             data::OpenAs{.order = Usual("LINK_SR")});
    ChequeLine l;
    l.bill_series = "SS ";
    l.bill_number = "000010";
    l.bill_line = accounting::kMainLine;
    l.bill_no = 10;
    l.received = 600;
    l.rebate = rebate;
    l.interest = interest;
    BillHold held(*ledger);
    ASSERT_EQ(held.take({bill_key(l)}), "");
    ASSERT_TRUE(write_cheque_lines("Rp ", entry, {l}, *ledger, held, *links));
  }
  double linked() {
    data::OpenedTable<data::accounting::GRLEDGER> g(data::OpenAs{.order = Usual("GL_SR")});
    g->SEEK(Usual(std::string("SS 000010") + accounting::kMainLine));
    return g->FIELDGET(Usual("GLLINKED")).as_double();
  }
  std::vector<std::string> headers(const char* field) {
    auto s = data::accounting::open_declared("PDCHDR");
    std::vector<std::string> out;
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1)) {
      const Usual v = s->FIELDGET(Usual(field));
      out.push_back(v.is_number() ? std::to_string(static_cast<long>(v.as_double())) : str(v));
    }
    s->CLOSE();
    return out;
  }
  PDCBROWSER& open(const char* klass) {
    rt::Ref<ui::TBTABLE> l = ui::TBTABLE::create(rt::Symbol(klass), owner_);
    EXPECT_TRUE(l) << klass;
    l->SHOW();
    lists_.push_back(l);
    return static_cast<PDCBROWSER&>(*l);
  }
  void stand_on(PDCBROWSER& list, long entry) {
    data::DBFSERVER* s = list.headers();
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
      if (static_cast<long>(s->FIELDGET(Usual("PDCSEQNO")).as_double()) == entry) {
        list.ODCBROWSER->FOLLOWSERVER();
        return;
      }
    ADD_FAILURE() << entry << " is not listed";
  }
  std::string last_box() const { return host_.boxes().empty() ? std::string() : host_.boxes().back().text; }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  test::TempDir dir_{"chequeregisters"};
  rt::SettingGuard<std::string> folder_{&rt::RunSettings::default_dir, dir_.path() + "/"};
  test::InstalledGlobals globals_{{{"CURRENTDATE", Usual(ymd(2024, 6, 10))}, {"SUPERUSER", Usual(false)},
                                   {"MACHINEID", Usual("DESK01")}}};
  util::WorkingDates dates_;
  util::BoxHandler old_boxes_;
  rt::Ref<gui::Window> owner_;
  std::vector<rt::Ref<ui::TBTABLE>> lists_;
};

TEST_F(ChequeRegisters, EachRegisterListsItsSeriesAndNumbersItsOwnEntries) {
  cheque("Rp ", 41);
  cheque("Ip ", 77);
  cheque("Rp ", 3);
  PDCBROWSER& receipts = open("PDCRECEIPTBROWSER");
  EXPECT_EQ(receipts.caption(), "Post Dated Cheques Receipts");
  // The newest entry is at hand; the other register's cheque is not listed.
  EXPECT_EQ(static_cast<long>(receipts.headers()->FIELDGET(Usual("PDCSEQNO")).as_double()), 41);
  long listed = 0;
  for (receipts.headers()->GOTOP(); !receipts.headers()->EOF_(); receipts.headers()->SKIP(1)) ++listed;
  EXPECT_EQ(listed, 2);
  receipts.TBADD();
  auto* form = dynamic_cast<PDCHDRWINDOW*>(receipts.TBWINDOW.get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->caption(), "Post Dated Cheque Receipt");
  EXPECT_EQ(form->value("PDCSEQNO").as_long(), 42);
  // A number this register holds is refused; the issue register's is not.
  EXPECT_FALSE(form->GLOBALUNIQUECHECK(Usual(3L), form->control(rt::Symbol("PDCSEQNO")), false));
  EXPECT_TRUE(form->GLOBALUNIQUECHECK(Usual(77L), form->control(rt::Symbol("PDCSEQNO")), false));
  form->TBCANCEL();

  PDCBROWSER& issues = open("PDCISSUEBROWSER");
  issues.TBADD();
  auto* issue = dynamic_cast<PDCHDRWINDOW*>(issues.TBWINDOW.get());
  ASSERT_NE(issue, nullptr);
  EXPECT_EQ(issue->caption(), "Post Dated Cheque Issue");
  EXPECT_EQ(issue->value("PDCSEQNO").as_long(), 78);
  issue->TBCANCEL();
}

TEST_F(ChequeRegisters, AnOthersChequeSavesItsHeaderOnlyAndABillByBillOneNeedsALine) {
  PDCBROWSER& receipts = open("PDCRECEIPTBROWSER");
  receipts.TBADD();
  auto* form = dynamic_cast<PDCHDRWINDOW*>(receipts.TBWINDOW.get());
  ASSERT_NE(form, nullptr);
  form->value("PDCACISNO", Usual("R12    "));
  form->value("PDCAMTRECD", Usual(500.0));
  form->value("PDCCHQNO", Usual("445566"));
  form->value("PDCCHQDT", Usual(ymd(2024, 7, 15)));
  form->value("PDCBANK", Usual("STATE BANK"));
  form->value("PDCAMTCR", Usual(500.0));
  // Bill by Bill without a line is refused at OK and nothing is written.
  host_.answer_box(gui::id::OK);
  form->ok_cheque();
  EXPECT_EQ(last_box(), "No Detail Record Exist");
  EXPECT_TRUE(form->visible());
  EXPECT_TRUE(headers("PDCSEQNO").empty());
  // Others: the header alone, no alert, no line.
  form->value("PDCTYPE", Usual("O"));
  form->HIDESHOW();
  const std::size_t boxes = host_.boxes().size();
  EXPECT_TRUE(form->ok_cheque());
  EXPECT_EQ(host_.boxes().size(), boxes);
  EXPECT_EQ(headers("PDCSEQNO"), std::vector<std::string>{"1"});
  EXPECT_EQ(headers("PDCTYPE"), std::vector<std::string>{"O"});
  EXPECT_EQ(headers("PDCACISNO"), std::vector<std::string>{"R12"});
  if (form->visible()) form->TBCANCEL();
}

TEST_F(ChequeRegisters, CancelAsksFirstAndRefusesAPresentedCheque) {
  cheque("Rp ", 1);
  cheque("Rp ", 2, true);
  allocate(1);
  EXPECT_EQ(linked(), 600);
  PDCBROWSER& receipts = open("PDCRECEIPTBROWSER");

  stand_on(receipts, 1);
  host_.answer_box(gui::id::NO);
  EXPECT_FALSE(receipts.CANCELPDC());
  EXPECT_EQ(linked(), 600);
  EXPECT_EQ(headers("PDCACISNO"), (std::vector<std::string>{"R12", "R12"}));

  stand_on(receipts, 2);
  host_.answer_box(gui::id::OK);
  EXPECT_FALSE(receipts.CANCELPDC());
  EXPECT_EQ(last_box(), "Can Not Cancel ,Cheque Presented");
  host_.answer_box(gui::id::OK);
  EXPECT_FALSE(receipts.TBREMOVE());
  EXPECT_EQ(last_box(), "Can Not Delete ,Entry Exist");

  stand_on(receipts, 1);
  host_.answer_box(gui::id::YES);
  EXPECT_TRUE(receipts.CANCELPDC());
  EXPECT_EQ(linked(), 0);
  EXPECT_EQ(headers("PDCACISNO"), (std::vector<std::string>{"CANCL", "R12"}));
  EXPECT_EQ(headers("PDCSEQNO"), (std::vector<std::string>{"1", "2"}));
  stand_on(receipts, 1);
  host_.answer_box(gui::id::OK);
  EXPECT_FALSE(receipts.CANCELPDC());
  EXPECT_EQ(last_box(), "PDC Already Canceled");
}

TEST_F(ChequeRegisters, ChangingASavedChequeRewritesItsHeaderOnly) {
  cheque("Rp ", 1);
  allocate(1);
  PDCBROWSER& receipts = open("PDCRECEIPTBROWSER");
  stand_on(receipts, 1);
  receipts.TBMODIFY();
  auto* form = dynamic_cast<PDCHDRWINDOW*>(receipts.TBWINDOW.get());
  ASSERT_NE(form, nullptr);
  // Entry number, party and amount are fixed; no line may be added.
  EXPECT_FALSE(form->control(rt::Symbol("PDCSEQNO"))->enabled());
  EXPECT_FALSE(form->control(rt::Symbol("PDCACISNO"))->enabled());
  EXPECT_FALSE(form->control(rt::Symbol("PDCAMTRECD"))->enabled());
  EXPECT_FALSE(form->add_line());
  EXPECT_TRUE(form->lines_to_write().empty());
  form->value("PDCCHQDT", Usual(ymd(2024, 8, 1)));
  form->ok_cheque();
  auto s = data::accounting::open_declared("PDCHDR");
  s->GOTOP();
  EXPECT_EQ(s->FIELDGET(Usual("PDCCHQDT")).as_date(), ymd(2024, 8, 1));
  s->CLOSE();
  EXPECT_EQ(linked(), 600);
  auto d = data::accounting::open_declared("PDCDTL");
  long lines = 0;
  for (d->GOTOP(); !d->EOF_(); d->SKIP(1)) ++lines;
  d->CLOSE();
  EXPECT_EQ(lines, 1);
}

// The form is kept between entries: the bill lines shown for one cheque must
// not reach the rebate and interest of an "Others" cheque opened next.
TEST_F(ChequeRegisters, AnOthersChequeKeepsItsStoredRebateAndInterestAfterABillByBillOne) {
  cheque("Rp ", 1, false, "B", 20, 5);
  allocate(1, 20, 5);
  cheque("Rp ", 2, false, "O", 7, 3);
  PDCBROWSER& receipts = open("PDCRECEIPTBROWSER");
  stand_on(receipts, 1);
  receipts.TBMODIFY();
  auto* form = dynamic_cast<PDCHDRWINDOW*>(receipts.TBWINDOW.get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->lines()->COUNT(), 1);
  EXPECT_EQ(form->value("PDCREBATE").as_double(), 20);
  host_.answer_box(gui::id::YES);
  form->TBCANCEL();

  stand_on(receipts, 2);
  receipts.TBMODIFY();
  ASSERT_EQ(receipts.TBWINDOW.get(), form);
  EXPECT_EQ(form->lines()->COUNT(), 0);
  EXPECT_EQ(form->TOTREBATE, 0);
  EXPECT_EQ(form->value("PDCREBATE").as_double(), 7);
  EXPECT_EQ(form->value("PDCINTR").as_double(), 3);
  EXPECT_EQ(form->value("PDCAMTCR").as_double(), 604);
  form->value("PDCCHQDT", Usual(ymd(2024, 8, 1)));
  EXPECT_TRUE(form->ok_cheque());
  EXPECT_EQ(headers("PDCREBATE"), (std::vector<std::string>{"20", "7"}));
  EXPECT_EQ(headers("PDCINTR"), (std::vector<std::string>{"5", "3"}));
  EXPECT_EQ(linked(), 600 + 20 - 5);  // the first cheque's line, rebate and interest as they were
}

TEST_F(ChequeRegisters, DeletingThroughTheFormGivesTheBillItsAmountBack) {
  cheque("Rp ", 1);
  allocate(1);
  PDCBROWSER& receipts = open("PDCRECEIPTBROWSER");
  stand_on(receipts, 1);
  host_.answer_box(gui::id::YES, "Delete this Entry");
  receipts.TBREMOVE();
  auto* form = dynamic_cast<PDCHDRWINDOW*>(receipts.TBWINDOW.get());
  ASSERT_NE(form, nullptr);
  // The stored line is shown and counts as the cheque's detail.
  EXPECT_EQ(form->lines()->COUNT(), 1);
  EXPECT_EQ(form->TOTRECDAMT, 600);
  form->TBDEL();
  EXPECT_TRUE(headers("PDCSEQNO").empty());
  EXPECT_EQ(linked(), 0);
}

}  // namespace
