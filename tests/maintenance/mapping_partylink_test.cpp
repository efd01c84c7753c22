// The ordering-service codes of the branch parties: one party per code, long
// codes refused, a party held by another station leaving everything as it
// was, and the link list's Remove clearing a code (never the party).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maintenance/masterupd/partylink.h"
#include "platform/gui/window.h"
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

class PartyLinks : public RepostSample {};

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
  return list;
}

void on_row(masterupd::PartyMappingBrowser& list, long row) {
  list.rows()->GOTO(row);
  if (list.ODCBROWSER) list.ODCBROWSER->FOLLOWSERVER();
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
  on_row(*list, 1);
  EXPECT_TRUE(list->assign_branch(a));
  on_row(*list, 2);
  EXPECT_TRUE(list->assign_branch(a));  // the later row wins for the same customer
  on_row(*list, 3);
  EXPECT_TRUE(list->assign_branch(b));
  host_.answer_box(gui::id::OK, "is not in the Customer table");
  on_row(*list, 4);
  EXPECT_FALSE(list->assign_branch("NOSUCH"));
  EXPECT_TRUE(list->TBEXIT());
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
  on_row(*list, 1);
  EXPECT_TRUE(list->assign_branch(a));
  host_.answer_box(gui::id::OK, "Specify Branch Supplier Code for All Suppliers");
  EXPECT_FALSE(list->TBEXIT());
  EXPECT_FALSE(list->destroyed());
  EXPECT_EQ(link_of(company_.folder, PartySide::Supplier, a), before[0].link);
  on_row(*list, 2);
  EXPECT_TRUE(list->assign_branch(before[1].code));
  EXPECT_TRUE(list->TBEXIT());
  EXPECT_EQ(link_of(company_.folder, PartySide::Supplier, a), "EV-S1");
  EXPECT_EQ(link_of(company_.folder, PartySide::Supplier, before[1].code), "EV-S2");
  EXPECT_EQ(importer->runs, 0);
}

}  // namespace
}  // namespace quim::maintenance::reposting
