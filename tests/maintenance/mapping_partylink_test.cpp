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

}  // namespace
}  // namespace quim::maintenance::reposting
