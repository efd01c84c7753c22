// The principal entry form and its rules: which codes a principal may take,
// how a code is compared with those kept, and when a principal may be
// removed, with the form driven through the scripted host.
#include "app/principalform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/dbfcreate.h"
#include "data/inventory/masters/pcompany.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/stock/stock.h"
#include "data/nodetable.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/messages.h"
#include "util/strings.h"

#include "support/global_standin.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using app::PCOMPANYWINDOW;
using app::PrincipalCodeFault;
using app::PrincipalRemoval;
using data::inventory::PCOMPANY;
using rt::Usual;

template <class T>
void create_empty(const std::string& principal = {}) {
  data::InitArgs closed;
  closed.open_mode = Usual(false);
  if (!principal.empty()) closed.principal = Usual(principal);
  auto t = data::open_table<T>(closed);
  ASSERT_TRUE(data::DBFCREATE(*t));
  ASSERT_TRUE(data::CREATEALLINDEX(*t));
}

template <class T>
void add_row(const std::string& principal, const char* field, const char* value) {
  data::InitArgs a;
  a.principal = Usual(principal);
  auto t = data::open_table<T>(a);
  ASSERT_TRUE(t->USED());
  ASSERT_TRUE(t->APPEND());
  t->FIELDPUT(Usual(field), Usual(value));
  ASSERT_TRUE(t->COMMITANDUNLOCK());
  t->CLOSE();
}

class PrincipalForm : public ::testing::Test {
 protected:
  void SetUp() override {
    app::register_principal_form_class();
    old_boxes_ = util::set_box_handler([](const util::Box& b) {
      return gui::host().message_box(nullptr, b.text, b.caption, gui::mb::OK) == gui::id::OK;
    });
    settings::set_globalconst(rt::make_ref<test::StandInGlobals>());
    settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
    auto vx = rt::make_ref<settings::VXCONSTCLASS>();
    vx->PCOMP = "A";
    settings::set_vxconst(vx);
    create_empty<PCOMPANY>();
    add("Acme Pharma", "A");
    add("Bolt Laboratories", "b");  // kept lower-case by an older program
    owner_ = rt::make_ref<gui::Window>();
    gui::Window::construct(*owner_, {});
    owner_->set_geometry({0, 0}, {800, 600});
  }
  void TearDown() override {
    if (form_) form_->DESTROY();
    owner_->DESTROY();
    data::GLOBALCLOSE();
    settings::set_vxconst({});
    settings::set_sysconst({});
    settings::set_globalconst({});
    util::set_box_handler(std::move(old_boxes_));
  }
  void add(const char* name, const char* code) {
    auto t = data::open_table<PCOMPANY>();
    ASSERT_TRUE(t->APPEND());
    t->FIELDPUT(Usual("PCNAME"), Usual(name));
    t->FIELDPUT(Usual("PCCODE"), Usual(code));
    t->FIELDPUT(Usual("PCALIAS"), Usual("ALIAS"));
    t->FIELDPUT(Usual("PCDCFLAG"), Usual("D"));
    ASSERT_TRUE(t->COMMITANDUNLOCK());
    t->CLOSE();
  }
  PCOMPANYWINDOW& open(bool append, const char* code = nullptr) {
    list_ = data::open_table<PCOMPANY>();
    std::int64_t rec = 0;
    if (code) {
      list_->SETORDER(Usual("PC_CD"));
      EXPECT_TRUE(list_->SEEK(Usual(code)));
      rec = list_->RECNO();
      list_->SETORDER(Usual("PC_NM"));
      list_->GOTO(rec);
    }
    form_ = rt::make_ref<PCOMPANYWINDOW>();
    ui::TBFORM::construct(*form_, owner_, Usual(), list_, Usual());
    form_->TBDISPLAY(append, false, rec, false);
    return *form_;
  }
  // The boxes shown since the `from`th.
  std::vector<std::string> box_texts(std::size_t from = 0) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < host_.boxes().size(); ++i) out.push_back(host_.boxes()[i].text);
    return out;
  }
  // The code and name of every row, in name order.
  std::vector<std::string> rows() {
    auto t = data::open_table<PCOMPANY>();
    t->SETORDER(Usual("PC_NM"));
    std::vector<std::string> out;
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1))
      out.push_back(t->FIELDGET(Usual("PCCODE")).str() + " " + util::trim(t->FIELDGET(Usual("PCNAME")).str()) +
                    " " + util::trim(t->FIELDGET(Usual("PCALIAS")).str()) + " " + t->FIELDGET(Usual("PCDCFLAG")).str());
    t->CLOSE();
    return out;
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  test::TempDir dir_{"principalform"};
  rt::SettingGuard<std::string> folder_{&rt::RunSettings::default_dir, dir_.path() + "/"};
  rt::Ref<gui::Window> owner_;
  rt::Ref<PCOMPANY> list_;
  rt::Ref<PCOMPANYWINDOW> form_;
  util::BoxHandler old_boxes_;
};

TEST(PrincipalCode, OneCapitalLetterOrDigitOtherThanTheReservedOnes) {
  const struct {
    const char* typed;
    PrincipalCodeFault fault;
  } cases[] = {
      {"", PrincipalCodeFault::Blank},        {" ", PrincipalCodeFault::Blank},
      {"D", PrincipalCodeFault::Reserved},    {"d", PrincipalCodeFault::Reserved},
      {"R", PrincipalCodeFault::Reserved},    {"r", PrincipalCodeFault::Reserved},
      {"1", PrincipalCodeFault::Reserved},    {"A", PrincipalCodeFault::None},
      {"z", PrincipalCodeFault::None},        {"0", PrincipalCodeFault::None},
      {"9", PrincipalCodeFault::None},        {"*", PrincipalCodeFault::NotLetterOrDigit},
      {".", PrincipalCodeFault::NotLetterOrDigit}, {"/", PrincipalCodeFault::NotLetterOrDigit},
      {"\x82", PrincipalCodeFault::NotLetterOrDigit},
  };
  for (const auto& c : cases) EXPECT_EQ(app::principal_code_fault(c.typed), c.fault) << "'" << c.typed << "'";
  EXPECT_EQ(app::principal_code_message(PrincipalCodeFault::Reserved), "Code ' D ' , ' R ' and ' 1 ' are not Allowed");
}

TEST_F(PrincipalForm, ACodeIsTakenWhateverCaseItWasKeptIn) {
  auto t = data::open_table<PCOMPANY>();
  t->SETORDER(Usual("PC_NM"));
  t->GOTOP();
  const std::int64_t acme = t->RECNO();
  EXPECT_TRUE(app::principal_code_taken(*t, "a", 0));
  EXPECT_TRUE(app::principal_code_taken(*t, "B", 0));
  EXPECT_FALSE(app::principal_code_taken(*t, "C", 0));
  // A row's own code is not a clash with itself.
  EXPECT_FALSE(app::principal_code_taken(*t, "A", acme));
  // The list stays where it was, in its order.
  EXPECT_EQ(t->RECNO(), acme);
  EXPECT_EQ(t->INDEXORD(), 1);
}

TEST_F(PrincipalForm, ANewPrincipalIsStoredWithItsCodeInCapitals) {
  PCOMPANYWINDOW& f = open(true);
  gui::Driver d(f);
  EXPECT_EQ(d.focus(), "MPCNAME");
  EXPECT_TRUE(f.control(rt::Symbol("MPCCODE"))->enabled());
  EXPECT_EQ(f.text("MPCDCFLAG"), "D");
  f.value("MPCNAME", Usual("Cobalt Remedies"));
  f.value("MPCCODE", Usual("c"));
  f.value("MPCALIAS", Usual("COB"));
  f.value("MPCDCFLAG", Usual("C"));
  EXPECT_TRUE(f.TBVALID_MPCCODE(f.value("MPCCODE")));
  EXPECT_EQ(f.text("MPCCODE"), "C");
  EXPECT_TRUE(f.TBOK());
  EXPECT_TRUE(box_texts().empty()) << ::testing::PrintToString(box_texts());
  EXPECT_EQ(rows(), (std::vector<std::string>{"A Acme Pharma ALIAS D", "b Bolt Laboratories ALIAS D",
                                              "C Cobalt Remedies COB C"}));
}

TEST_F(PrincipalForm, RefusedCodesAndNamesStoreNothing) {
  const struct {
    const char* name;
    const char* code;
    const char* box;  // the first box shown
  } cases[] = {
      {"Delta Drugs", "D", "Code ' D ' , ' R ' and ' 1 ' are not Allowed"},
      {"Delta Drugs", "r", "Code ' D ' , ' R ' and ' 1 ' are not Allowed"},
      {"Delta Drugs", "1", "Code ' D ' , ' R ' and ' 1 ' are not Allowed"},
      {"Delta Drugs", "-", "The code must be a letter from A to Z or a digit"},
      {"Delta Drugs", "B", "Duplicate Code:\r\nNot Allowed"},
      {"ACME PHARMA", "E", "Duplicate Name:\r\nNot Allowed"},
      {"Delta Drugs", " ", "Blank Code"},
      {"", "E", "Empty Name:\r\n Not Allowed"},
  };
  for (const auto& c : cases) {
    const std::size_t before = host_.boxes().size();
    for (int i = 0; i < 3; ++i) host_.answer_box(gui::id::OK);
    PCOMPANYWINDOW& f = open(true);
    f.value("MPCNAME", Usual(c.name));
    f.value("MPCCODE", Usual(c.code));
    f.TBOK();
    const auto shown = box_texts(before);
    ASSERT_FALSE(shown.empty()) << c.code;
    EXPECT_EQ(shown[0], c.box) << c.name << " / " << c.code;
    EXPECT_TRUE(f.visible());
    f.TBCANCEL();
    form_->DESTROY();
    form_ = {};
    list_->CLOSE();
    EXPECT_EQ(rows().size(), 2u) << c.code;
  }
  EXPECT_EQ(host_.pending(), 3u * std::size(cases) - host_.boxes().size());
}

TEST_F(PrincipalForm, AChangedPrincipalKeepsItsCodeAndALongerPrintingCode) {
  PCOMPANYWINDOW& f = open(false, "A");
  EXPECT_FALSE(f.control(rt::Symbol("MPCCODE"))->enabled());
  EXPECT_EQ(f.text("MPCALIAS"), "ALI");
  // Its own name is no clash.
  EXPECT_TRUE(f.TBVALID_MPCNAME(f.value("MPCNAME")));
  f.value("MPCADDR1", Usual("Plot 4, MIDC"));
  EXPECT_TRUE(f.TBOK());
  EXPECT_TRUE(box_texts().empty()) << ::testing::PrintToString(box_texts());
  EXPECT_EQ(rows()[0], "A Acme Pharma ALIAS D");
}

TEST_F(PrincipalForm, RemovalLooksAtEachFileOfThePrincipalThatExists) {
  // B has only a stock file, with a row; E only a product file, with a row;
  // F both, each with a row; G both, empty; H no files at all.
  create_empty<data::inventory::STOCK>("B");
  add_row<data::inventory::STOCK>("B", "STPDCODE", "P1");
  create_empty<data::inventory::PRODUCT>("E");
  add_row<data::inventory::PRODUCT>("E", "PDNAME", "PARACETAMOL");
  create_empty<data::inventory::STOCK>("F");
  add_row<data::inventory::STOCK>("F", "STPDCODE", "P1");
  create_empty<data::inventory::PRODUCT>("F");
  add_row<data::inventory::PRODUCT>("F", "PDNAME", "PARACETAMOL");
  create_empty<data::inventory::STOCK>("G");
  create_empty<data::inventory::PRODUCT>("G");
  data::GLOBALCLOSE();
  const struct {
    const char* code;
    PrincipalRemoval verdict;
  } cases[] = {
      {"A", PrincipalRemoval::Current},         {"B", PrincipalRemoval::HasTransactions},
      {"E", PrincipalRemoval::HasProducts},     {"F", PrincipalRemoval::HasTransactions},
      {"G", PrincipalRemoval::Allowed},         {"H", PrincipalRemoval::Allowed},
  };
  for (const auto& c : cases) EXPECT_EQ(app::principal_removal(c.code), c.verdict) << c.code;
  // The current principal stays as it was.
  EXPECT_EQ(settings::vxconst().PCOMP, "A");
}

TEST_F(PrincipalForm, AStockFileThatCannotBeReadKeepsThePrincipal) {
  std::FILE* f = std::fopen((dir_ / "BSTOCK.DBF").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("not a table", f);
  std::fclose(f);
  std::string file;
  EXPECT_EQ(app::principal_removal("B", &file), PrincipalRemoval::Unreadable);
  EXPECT_EQ(file, "BStock.dbf");
}

TEST_F(PrincipalForm, DeletingAPrincipalWithTransactionsShowsWhyAndKeepsIt) {
  add("Cobalt Remedies", "C");
  create_empty<data::inventory::STOCK>("C");
  add_row<data::inventory::STOCK>("C", "STPDCODE", "P1");
  data::GLOBALCLOSE();
  PCOMPANYWINDOW& f = open(false, "C");
  host_.answer_box(gui::id::OK, "Transactions Exist For This Principle, Can't delete");
  f.TBDEL();
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Transactions Exist For This Principle, Can't delete"}));
  list_->CLOSE();
  EXPECT_EQ(rows().size(), 3u);
}

}  // namespace
