// The ordering-service codes of the branch parties: one party per code, long
// codes refused, a party held by another station leaving everything as it
// was, the link list's Remove clearing a code (never the party), and the
// mapping form editing a row of the link and mapping lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maintenance/masterupd/partylink.h"
#include "platform/gui/window.h"
#include "settings/globalvalues.h"
#include "ui/controls/lookupedit.h"
#include "ui/windows/navigation.h"
#include "util/messages.h"
#include "util/strings.h"

#include "repost_fixture.h"

namespace quim::maintenance::reposting {
namespace {

using masterupd::PartySide;
using masterupd::set_party_link;

struct Party {
  std::string code, link;
};

// The parties of one side as the file holds them, deleted ones left out.
std::vector<Party> parties(const std::string& folder, PartySide side) {
  const masterupd::PartyNames& n = masterupd::party_names(side);
  std::vector<Party> out;
  dbf::Table t;
  EXPECT_TRUE(t.open(folder + n.table + ".DBF", {.shared = true, .read_only = true}));
  for (t.go_top(); !t.eof(); t.skip())
    if (!t.deleted()) out.push_back({util::trim(t.field_get(n.code).str()), util::trim(t.field_get(n.link).str())});
  return out;
}

std::string link_of(const std::string& folder, PartySide side, const std::string& code) {
  for (const Party& p : parties(folder, side))
    if (p.code == code) return p.link;
  ADD_FAILURE() << "no party " << code;
  return {};
}

class PartyLinks : public RepostSample {
 protected:
  void SetUp() override {
    RepostSample::SetUp();
    masterupd::register_party_link_classes();
  }
};

TEST_F(PartyLinks, ACodeIsTakenFromThePartyThatHeldItOnBothSides) {
  for (PartySide side : {PartySide::Customer, PartySide::Supplier}) {
    SCOPED_TRACE(masterupd::party_names(side).noun);
    const std::vector<Party> before = parties(company_.folder, side);
    ASSERT_GE(before.size(), 2u);
    const std::string a = before[0].code, b = before[1].code;
    ASSERT_TRUE(set_party_link(side, a, "EV-0001").written);
    const masterupd::LinkOutcome moved = set_party_link(side, b, "EV-0001");
    ASSERT_TRUE(moved.written) << moved.reason;
    EXPECT_EQ(moved.cleared, std::vector<std::string>{a});
    EXPECT_EQ(link_of(company_.folder, side, a), "");
    EXPECT_EQ(link_of(company_.folder, side, b), "EV-0001");
    EXPECT_EQ(parties(company_.folder, side).size(), before.size());
  }
}

TEST_F(PartyLinks, RefusalsWriteNothing) {
  const std::string a = parties(company_.folder, PartySide::Customer)[0].code;
  ASSERT_TRUE(set_party_link(PartySide::Customer, a, "KEEP").written);
  struct Case {
    std::string party, code, reason_has;
  } cases[] = {
      {a, std::string(21, 'X'), "longer than 20"},
      {"NOSUCH", "EV-9", "is not in the Customer table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const masterupd::LinkOutcome r = set_party_link(PartySide::Customer, c.party, c.code);
    EXPECT_FALSE(r.written);
    EXPECT_NE(r.reason.find(c.reason_has), std::string::npos) << r.reason;
    EXPECT_EQ(link_of(company_.folder, PartySide::Customer, a), "KEEP");
  }
  // Exactly the field's width is taken.
  EXPECT_TRUE(set_party_link(PartySide::Customer, a, std::string(20, 'Y')).written);
  EXPECT_EQ(link_of(company_.folder, PartySide::Customer, a), std::string(20, 'Y'));
}

TEST_F(PartyLinks, AHolderLockedByAnotherStationLeavesBothPartiesAsTheyWere) {
  const std::vector<Party> before = parties(company_.folder, PartySide::Customer);
  const std::string a = before[0].code, b = before[1].code;
  ASSERT_TRUE(set_party_link(PartySide::Customer, a, "EV-7").written);
  {
    OtherStation other(company_.folder, "CUSTOMER", "CU_CD", a);
    ASSERT_TRUE(other.held());
    const masterupd::LinkOutcome r = set_party_link(PartySide::Customer, b, "EV-7");
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.not_locked, std::vector<std::string>{a});
    EXPECT_EQ(link_of(company_.folder, PartySide::Customer, a), "EV-7");
    EXPECT_EQ(link_of(company_.folder, PartySide::Customer, b), before[1].link);
  }
  EXPECT_TRUE(set_party_link(PartySide::Customer, b, "EV-7").written);
}

TEST_F(PartyLinks, TheLinkListRemovesACodeOnlyAfterYes) {
  const std::vector<Party> before = parties(company_.folder, PartySide::Customer);
  const std::string a = before[0].code;
  ASSERT_TRUE(set_party_link(PartySide::Customer, a, "EV-3").written);
  auto owner = rt::make_ref<gui::Window>();
  owner->set_geometry({0, 0}, {800, 600});
  auto list = rt::make_ref<masterupd::CULINKBROWSER>();
  ui::TBTABLE::construct(*list, owner, Usual(), {}, Usual());
  ASSERT_TRUE(list->parties() && list->parties()->USED());
  EXPECT_EQ(list->caption(), "Customer Link List");
  list->parties()->GOTOP();
  if (list->ODCBROWSER) list->ODCBROWSER->FOLLOWSERVER();
  EXPECT_FALSE(list->TBADD());

  host_.answer_box(gui::id::NO, "Remove the ordering-service code");
  EXPECT_FALSE(list->TBREMOVE());
  EXPECT_EQ(link_of(company_.folder, PartySide::Customer, a), "EV-3");

  host_.answer_box(gui::id::YES, "Remove the ordering-service code");
  EXPECT_TRUE(list->TBREMOVE());
  EXPECT_EQ(link_of(company_.folder, PartySide::Customer, a), "");
  EXPECT_EQ(parties(company_.folder, PartySide::Customer).size(), before.size());
  list->DESTROY();
}

// Stands for an importer of ordering-service documents: it hands its rows
// to a mapping list, takes them back, and counts how often it was told to go on.
class TestImporter final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    auto self = [](rt::Object& o) -> TestImporter& { return static_cast<TestImporter&>(o); };
    static const rt::ClassInfo c =
        rt::ClassInfo("TESTORDERIMPORTER")
            .access("MCUARRAY", [self](rt::Object& o) { return Usual(self(o).MCUARRAY); })
            .assign("MCUARRAY", [self](rt::Object& o, const Usual& v) { self(o).MCUARRAY = v.as_array(); })
            .access("MSUARRAY", [self](rt::Object& o) { return Usual(self(o).MSUARRAY); })
            .assign("MSUARRAY", [self](rt::Object& o, const Usual& v) { self(o).MSUARRAY = v.as_array(); })
            .method("RUN", [self](rt::Object& o, std::span<const Usual>) {
              ++self(o).runs;
              return Usual();
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Array rows(std::initializer_list<const char*> outside) {
    rt::Array a;
    for (const char* code : outside) a.add(Usual(rt::Array{Usual(code), Usual(""), Usual("")}));
    return a;
  }
  rt::Array MCUARRAY, MSUARRAY;
  int runs = 0;
};

// A mapping list opened by the importer, as the importer opens it.
template <class List>
rt::Ref<List> open_mapping(rt::Ref<gui::Window> owner, rt::Ref<TestImporter> importer) {
  auto list = rt::make_ref<List>();
  ui::TBTABLE::construct(*list, owner, Usual(), {}, Usual(rt::Ref<rt::Object>(importer)));
  list->SHOW();
  return list;
}

void on_row(ui::TBTABLE& list, long row) {
  list.server()->GOTO(row);
  if (list.ODCBROWSER) list.ODCBROWSER->FOLLOWSERVER();
}

// Modify on the list's current row: the mapping form it opened, shown,
// with the list disabled beside it (not hidden).
masterupd::PartyCodeForm* modify(ui::TBTABLE& list) {
  EXPECT_TRUE(list.TBMODIFY());
  auto* form = dynamic_cast<masterupd::PartyCodeForm*>(list.TBWINDOW.get());
  EXPECT_NE(form, nullptr);
  if (!form) return nullptr;
  EXPECT_TRUE(form->visible());
  EXPECT_TRUE(list.visible());
  EXPECT_FALSE(list.enabled());
  return form;
}

std::string text(const gui::Window& w, const char* control) {
  return util::trim(rt::text_or_empty(ui::control_value(w, control)));
}

// Types into a look-up field and leaves it as the field would: it seeks the
// text and, when found, runs the form's hook of that field.
bool enter(masterupd::PartyCodeForm& form, const char* control, const char* value) {
  ui::set_control_value(form, control, Usual(value));
  auto* field = dynamic_cast<ui::TBTABLESLE*>(form.control(rt::Symbol(control)));
  if (!field || !field->TBSEEK()) return false;
  return form.send(rt::Symbol(std::string("TbSLEValid_") + control)).as_logic();
}

// The form's OK as the user presses it: true when the form handed back to
// its list.
bool ok(ui::TBTABLE& list, masterupd::PartyCodeForm& form) {
  form.TBOK();
  return !form.visible() && list.enabled();
}

std::vector<std::string> row(masterupd::PartyMappingBrowser& list, long n) {
  list.rows()->GOTO(n);
  return {util::trim(rt::text_or_empty(list.rows()->FIELDGET(Usual("ECUST")))),
          util::trim(rt::text_or_empty(list.rows()->FIELDGET(Usual("CUCODE")))),
          util::trim(rt::text_or_empty(list.rows()->FIELDGET(Usual("CUNAME"))))};
}

std::string name_of(const std::string& folder, const std::string& code) {
  dbf::Table t;
  EXPECT_TRUE(t.open(folder + "CUSTOMER.DBF", {.shared = true, .read_only = true}));
  for (t.go_top(); !t.eof(); t.skip())
    if (util::trim(t.field_get("CUCODE").str()) == code) return util::trim(t.field_get("CUNAME").str());
  return {};
}

TEST_F(PartyLinks, TheCustomerMappingStoresTheRowsAndLetsTheImporterGoOn) {
  const std::vector<Party> before = parties(company_.folder, PartySide::Customer);
  const std::string a = before[0].code, b = before[1].code;
  auto owner = rt::make_ref<gui::Window>();
  owner->set_geometry({0, 0}, {800, 600});
  auto importer = rt::make_ref<TestImporter>();
  importer->MCUARRAY = TestImporter::rows({"EV-A", "EV-B", "EV-C", "EV-D"});
  auto list = open_mapping<masterupd::CHANGECUCODEBROWSER>(owner, importer);
  EXPECT_FALSE(list->TBADD());
  EXPECT_FALSE(list->TBREMOVE());
  EXPECT_FALSE(list->TBTOOLBARISACTIVE(rt::Symbol("TBADD")));
  EXPECT_FALSE(list->TBTOOLBARISACTIVE(rt::Symbol("TBREMOVE")));

  // Row 1 by code: the name field shows the customer.
  on_row(*list, 1);
  masterupd::PartyCodeForm* form = modify(*list);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->caption(), "Change Customert Code");
  EXPECT_EQ(text(*form, "MCUCD"), "EV-A");
  EXPECT_FALSE(form->control(rt::Symbol("MCUCD"))->enabled());
  EXPECT_EQ(text(*form, "MCUNAME"), "");
  ASSERT_TRUE(enter(*form, "MNEWCUCD", a.c_str()));
  EXPECT_EQ(text(*form, "MNEWCUNAME"), name_of(company_.folder, a));
  ASSERT_TRUE(ok(*list, *form));
  EXPECT_EQ(row(*list, 1), (std::vector<std::string>{"EV-A", a, name_of(company_.folder, a)}));

  // Row 2 by name, the same customer: the later row wins.
  on_row(*list, 2);
  form = modify(*list);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(text(*form, "MNEWCUCD"), "");
  ASSERT_TRUE(enter(*form, "MNEWCUNAME", name_of(company_.folder, a).c_str()));
  EXPECT_EQ(text(*form, "MNEWCUCD"), a);
  ASSERT_TRUE(ok(*list, *form));

  // Row 3 opened again shows what it holds.
  on_row(*list, 3);
  form = modify(*list);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(enter(*form, "MNEWCUCD", b.c_str()));
  ASSERT_TRUE(ok(*list, *form));
  form = modify(*list);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(text(*form, "MCUCD"), "EV-C");
  EXPECT_EQ(text(*form, "MNEWCUCD"), b);
  EXPECT_EQ(text(*form, "MNEWCUNAME"), name_of(company_.folder, b));
  form->TBCANCEL();

  // Row 4: no branch code, or one that names no customer, is refused and
  // the form stays with the row unchanged; Cancel leaves it unmapped.
  on_row(*list, 4);
  form = modify(*list);
  ASSERT_NE(form, nullptr);
  for (const char* typed : {"", "NOSUCH"}) {
    SCOPED_TRACE(typed);
    ui::set_control_value(*form, "MNEWCUCD", Usual(typed));
    host_.answer_box(gui::id::OK, *typed ? "is not in the Customer table" : "Empty Customer Code");
    EXPECT_FALSE(ok(*list, *form));
    EXPECT_TRUE(form->visible());
    EXPECT_EQ(row(*list, 4)[1], "");
  }
  form->TBCANCEL();
  EXPECT_TRUE(list->enabled());

  EXPECT_TRUE(list->TBEXIT());
  EXPECT_EQ(host_.pending(), 0u);
  EXPECT_EQ(importer->runs, 1);
  EXPECT_EQ(link_of(company_.folder, PartySide::Customer, a), "EV-B");
  EXPECT_EQ(link_of(company_.folder, PartySide::Customer, b), "EV-C");
  const std::vector<masterupd::MappingRow> back = masterupd::mapping_rows(importer->MCUARRAY);
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[2].branch, b);
  EXPECT_EQ(back[3].branch, "");
}

TEST_F(PartyLinks, TheSupplierMappingWantsEveryRowMappedBeforeStoringAny) {
  const std::vector<Party> before = parties(company_.folder, PartySide::Supplier);
  const std::string a = before[0].code;
  auto owner = rt::make_ref<gui::Window>();
  owner->set_geometry({0, 0}, {800, 600});
  auto importer = rt::make_ref<TestImporter>();
  importer->MSUARRAY = TestImporter::rows({"EV-S1", "EV-S2"});
  auto list = open_mapping<masterupd::CHANGESUCODEBROWSER>(owner, importer);
  auto map_row = [&](long n, const std::string& code) {
    on_row(*list, n);
    masterupd::PartyCodeForm* form = modify(*list);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->caption(), "Change Supplier Code");
    ASSERT_TRUE(enter(*form, "MNEWSUCD", code.c_str()));
    EXPECT_NE(text(*form, "MNEWSUNAME"), "");
    ASSERT_TRUE(ok(*list, *form));
  };
  map_row(1, a);
  host_.answer_box(gui::id::OK, "Specify Branch Supplier Code for All Suppliers");
  EXPECT_FALSE(list->TBEXIT());
  EXPECT_FALSE(list->destroyed());
  EXPECT_EQ(link_of(company_.folder, PartySide::Supplier, a), before[0].link);
  map_row(2, before[1].code);
  // Closed by its close box, the list stores the rows as its Exit does.
  EXPECT_TRUE(list->QUERYCLOSE());
  EXPECT_EQ(link_of(company_.folder, PartySide::Supplier, a), "EV-S1");
  EXPECT_EQ(link_of(company_.folder, PartySide::Supplier, before[1].code), "EV-S2");
  EXPECT_EQ(importer->runs, 0);
}

TEST_F(PartyLinks, NoMappingIsStoredWhileTheFormIsOpen) {
  const std::string a = parties(company_.folder, PartySide::Customer)[0].code;
  auto owner = rt::make_ref<gui::Window>();
  owner->set_geometry({0, 0}, {800, 600});
  auto importer = rt::make_ref<TestImporter>();
  importer->MCUARRAY = TestImporter::rows({"EV-OPEN"});
  auto list = open_mapping<masterupd::CHANGECUCODEBROWSER>(owner, importer);
  on_row(*list, 1);
  masterupd::PartyCodeForm* form = modify(*list);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(enter(*form, "MNEWCUCD", a.c_str()));
  EXPECT_FALSE(list->TBEXIT());
  EXPECT_FALSE(list->QUERYCLOSE());
  EXPECT_EQ(importer->runs, 0);
  EXPECT_NE(link_of(company_.folder, PartySide::Customer, a), "EV-OPEN");
  ASSERT_TRUE(ok(*list, *form));
  EXPECT_TRUE(list->TBEXIT());
  EXPECT_EQ(importer->runs, 1);
  EXPECT_EQ(link_of(company_.folder, PartySide::Customer, a), "EV-OPEN");
}

TEST_F(PartyLinks, AMappedCustomerAnotherStationHoldsIsListedAndTheListStays) {
  const std::vector<Party> before = parties(company_.folder, PartySide::Customer);
  const std::string a = before[0].code, b = before[1].code;
  auto owner = rt::make_ref<gui::Window>();
  owner->set_geometry({0, 0}, {800, 600});
  auto importer = rt::make_ref<TestImporter>();
  importer->MCUARRAY = rt::Array{Usual(rt::Array{Usual("EV-H1"), Usual(a), Usual("")}),
                                 Usual(rt::Array{Usual("EV-H2"), Usual(b), Usual("")})};
  auto list = open_mapping<masterupd::CHANGECUCODEBROWSER>(owner, importer);
  {
    OtherStation other(company_.folder, "CUSTOMER", "CU_CD", a);
    ASSERT_TRUE(other.held());
    host_.answer_box(gui::id::OK, "These codes were not stored:\nEV-H1: Locked by another station: " + a);
    EXPECT_FALSE(list->TBEXIT());
    EXPECT_FALSE(list->destroyed());
    EXPECT_EQ(importer->runs, 0);
    EXPECT_EQ(link_of(company_.folder, PartySide::Customer, a), before[0].link);
    EXPECT_EQ(link_of(company_.folder, PartySide::Customer, b), "EV-H2");
  }
  // Once the other station lets go, Exit stores every row and goes on.
  EXPECT_TRUE(list->TBEXIT());
  EXPECT_EQ(importer->runs, 1);
  EXPECT_EQ(link_of(company_.folder, PartySide::Customer, a), "EV-H1");
  EXPECT_EQ(link_of(company_.folder, PartySide::Customer, b), "EV-H2");
  EXPECT_EQ(host_.pending(), 0u);
}

// The link list's Modify: the form on the highlighted party edits its code.
class LinkListForm : public PartyLinks {
 protected:
  void SetUp() override {
    PartyLinks::SetUp();
    before_ = parties(company_.folder, PartySide::Customer);
    ASSERT_GE(before_.size(), 3u);
    owner_->set_geometry({0, 0}, {800, 600});
    ui::TBTABLE::construct(*list_, owner_, Usual(), {}, Usual());
    ASSERT_TRUE(list_->parties() && list_->parties()->USED());
    list_->SHOW();
  }
  void TearDown() override {
    list_->DESTROY();
    PartyLinks::TearDown();
  }
  // The form on the party `n` (1-based in code order), the code typed.
  masterupd::PartyCodeForm* form_on(std::size_t n, const std::string& code) {
    list_->parties()->GOTOP();
    list_->parties()->SKIP(static_cast<long>(n) - 1);
    if (list_->ODCBROWSER) list_->ODCBROWSER->FOLLOWSERVER();
    masterupd::PartyCodeForm* form = modify(*list_);
    if (!form) return nullptr;
    EXPECT_EQ(text(*form, "MNEWCUCD"), before_[n - 1].code);
    EXPECT_FALSE(form->control(rt::Symbol("MNEWCUCD"))->enabled());
    EXPECT_TRUE(form->control(rt::Symbol("MCUCD"))->enabled());
    ui::set_control_value(*form, "MCUCD", Usual(code));
    return form;
  }
  std::vector<Party> before_;
  rt::Ref<gui::Window> owner_ = rt::make_ref<gui::Window>();
  rt::Ref<masterupd::CULINKBROWSER> list_ = rt::make_ref<masterupd::CULINKBROWSER>();
};

TEST_F(LinkListForm, OkStoresTheCodeAndTakesItFromThePartyThatHeldIt) {
  const std::string a = before_[0].code, b = before_[1].code;
  masterupd::PartyCodeForm* form = form_on(1, "EV-55");
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(ok(*list_, *form));
  EXPECT_EQ(link_of(company_.folder, PartySide::Customer, a), "EV-55");
  EXPECT_EQ(util::trim(list_->parties()->FIELDGET(Usual("ECUST")).str()), "EV-55");

  form = form_on(2, "EV-55");
  ASSERT_NE(form, nullptr);
  host_.answer_box(gui::id::OK, "taken from " + a);
  ASSERT_TRUE(ok(*list_, *form));
  EXPECT_EQ(link_of(company_.folder, PartySide::Customer, a), "");
  EXPECT_EQ(link_of(company_.folder, PartySide::Customer, b), "EV-55");
  // The list stands where it stood, on the party just changed.
  EXPECT_EQ(util::trim(list_->parties()->FIELDGET(Usual("CUCODE")).str()), b);
  EXPECT_EQ(parties(company_.folder, PartySide::Customer).size(), before_.size());
  EXPECT_EQ(host_.pending(), 0u);
}

TEST_F(LinkListForm, ACodeAnotherStationStandsInTheWayOfIsRefusedAndTheFormStays) {
  const std::string a = before_[0].code, b = before_[1].code;
  ASSERT_TRUE(set_party_link(PartySide::Customer, a, "EV-88").written);
  OtherStation other(company_.folder, "CUSTOMER", "CU_CD", a);
  ASSERT_TRUE(other.held());
  masterupd::PartyCodeForm* form = form_on(2, "EV-88");
  ASSERT_NE(form, nullptr);
  host_.answer_box(gui::id::OK, "Locked by another station: " + a);
  EXPECT_FALSE(ok(*list_, *form));
  EXPECT_TRUE(form->visible());
  EXPECT_EQ(text(*form, "MCUCD"), "EV-88");  // what was typed stays
  EXPECT_EQ(link_of(company_.folder, PartySide::Customer, a), "EV-88");
  EXPECT_EQ(link_of(company_.folder, PartySide::Customer, b), before_[1].link);
  // Another code goes through; the held party is not touched.
  ui::set_control_value(*form, "MCUCD", Usual("EV-89"));
  ASSERT_TRUE(ok(*list_, *form));
  EXPECT_EQ(link_of(company_.folder, PartySide::Customer, b), "EV-89");
  EXPECT_EQ(link_of(company_.folder, PartySide::Customer, a), "EV-88");
}

TEST_F(LinkListForm, AnEmptyCodeIsRefusedAndALockDateDoesNotStopTheEdit) {
  // An operator the data-lock date holds, with every entry locked.
  settings::set_global("SUPERUSER", Usual(false));
  settings::set_global("ALLOWALL", Usual(false));
  settings::set_global("CUSERCODE", Usual("RAVI "));
  settings::set_global("LOCKDATE", Usual(kYearEnd));
  masterupd::PartyCodeForm* form = form_on(3, "");
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->lock_date_used());
  EXPECT_TRUE(form->LALLOWALL);
  host_.answer_box(gui::id::OK, "Empty EVoran Customer Code");
  EXPECT_FALSE(ok(*list_, *form));
  EXPECT_EQ(link_of(company_.folder, PartySide::Customer, before_[2].code), before_[2].link);
  ui::set_control_value(*form, "MCUCD", Usual("EV-3"));
  ASSERT_TRUE(ok(*list_, *form));
  EXPECT_EQ(link_of(company_.folder, PartySide::Customer, before_[2].code), "EV-3");
  EXPECT_EQ(host_.pending(), 0u);
}

}  // namespace
}  // namespace quim::maintenance::reposting
