// The barred menu items of each user: lists cut into rows, read back in
// order, replaced and removed, and the rows of an older table taken over.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/dbfcreate.h"
#include "data/inventory/masters/usertables.h"
#include "util/messages.h"
#include "util/scramble.h"

#include "master_fixture.h"

namespace {

using namespace quim;
using namespace quim::data;
using namespace quim::data::inventory;
using rt::Usual;

class MenuRights : public test::MasterTest {
 protected:
  MenuRights() { vx_->PCOMP = "1"; }
  rt::Ref<URMENU> rights() {
    auto t = open_table<URMENU>(InitArgs{.order = Usual("UM_CD")});
    EXPECT_TRUE(t->USED());
    return t;
  }
  // The ids of a list as one text.
  static std::string joined(const rt::Array& ids) {
    std::string s;
    for (const Usual& e : ids.items()) {
      EXPECT_TRUE(e.as_array()[2].as_logic());
      s += e.as_array()[1].str();
    }
    return s;
  }
  // The rows of a user as stored (scrambled code), counting deleted ones out.
  int rows_of(URMENU& t, std::string_view code) {
    int n = 0;
    const std::string key = util::ENCRYPT(code, "TXOB");
    for (t.GOTOP(); !t.EOF_(); t.SKIP())
      if (t.FIELDGET(Usual("UMURCODE")).str() == key) ++n;
    return n;
  }
  static std::string ids(int from, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
      std::string id = std::to_string(from + i);
      s += std::string(5 - id.size(), '0') + id;
    }
    return s;
  }
};

TEST_F(MenuRights, ListsAreCutIntoRowsOfSixteenAndReadBackInOrder) {
  auto t = rights();
  ASSERT_FALSE(std::filesystem::exists(path("USERMENU.DBF")));
  const std::string seventeen = ids(1833, 17);
  ASSERT_TRUE(t->save_menu_ids("ACCNT", seventeen));
  ASSERT_TRUE(t->save_menu_ids("ADMIN", ids(24181, 2)));
  EXPECT_EQ(rows_of(*t, "ACCNT"), 2);
  t->SETORDER(Usual("UM_CD"));
  const rt::Array back = t->GETMENUID("ACCNT");
  EXPECT_EQ(back.size(), 17u);
  EXPECT_EQ(joined(back), seventeen);
  EXPECT_EQ(back[1].as_array()[1].str(), "01833");
  // The rows hold the scrambled list, 80 characters to a row.
  t->SEEK(Usual(util::ENCRYPT("ACCNT", "TXOB")));
  EXPECT_EQ(t->FIELDGET(Usual("UMMENUID")).str(), util::ENCRYPT(seventeen.substr(0, 80), "TXOB"));

  // A shorter list rewrites the first row and deletes the second; the other
  // user's rows stay.
  ASSERT_TRUE(t->save_menu_ids("ACCNT", ids(1850, 3)));
  EXPECT_EQ(rows_of(*t, "ACCNT"), 1);
  t->SETORDER(Usual("UM_CD"));
  EXPECT_EQ(joined(t->GETMENUID("ACCNT")), ids(1850, 3));
  EXPECT_EQ(joined(t->GETMENUID("ADMIN")), ids(24181, 2));

  // An empty list removes the user's rows.
  ASSERT_TRUE(t->save_menu_ids("ACCNT", ""));
  EXPECT_EQ(rows_of(*t, "ACCNT"), 0);
  t->SETORDER(Usual("UM_CD"));
  EXPECT_EQ(t->GETMENUID("ACCNT").size(), 0u);
  EXPECT_EQ(t->GETMENUID("ADMIN").size(), 2u);
  t->CLOSE();
}

TEST_F(MenuRights, CodesAreComparedWholeAfterScrambling) {
  auto t = rights();
  ASSERT_TRUE(t->save_menu_ids("AB   ", ids(7, 1)));
  ASSERT_TRUE(t->save_menu_ids("ABC  ", ids(8, 1)));
  struct Case {
    const char* code;
    const char* want;
  } cases[] = {{"AB   ", "00007"}, {"ABC  ", "00008"}, {"AB", ""}, {"ab   ", ""}, {"NOONE", ""}};
  for (const Case& c : cases) EXPECT_EQ(joined(t->GETMENUID(c.code)), c.want) << '"' << c.code << '"';
  t->CLOSE();
}

// The list is read by name from the menus and the rights editor.
TEST_F(MenuRights, OperationsAreReachedByName) {
  auto t = rights();
  ASSERT_TRUE(t->save_menu_ids("ADMIN", "0012300456"));
  const Usual got = t->send(rt::Symbol("GETMENUID"), {Usual("ADMIN")});
  ASSERT_TRUE(got.is_array());
  EXPECT_EQ(joined(got.as_array()), "0012300456");
  t->CLOSE();
}

TEST_F(MenuRights, ANewTableTakesOverTheRowsOfTheOlderOne) {
  // The older table of the same layout, without principal prefix.
  {
    auto seed = rights();
    ASSERT_TRUE(seed->save_menu_ids("ACCNT", ids(1833, 17)));
    ASSERT_TRUE(seed->save_menu_ids("ADMIN", ids(5, 1)));
    seed->CLOSE();
  }
  std::filesystem::rename(path("URMENU.DBF"), path("USERMENU.DBF"));
  std::filesystem::rename(path("URMENU.CDX"), path("USERMENU.CDX"));
  const auto old_size = std::filesystem::file_size(path("USERMENU.DBF"));

  auto t = rights();  // created anew
  ASSERT_TRUE(std::filesystem::exists(path("URMENU.DBF")));
  EXPECT_EQ(t->LASTREC(), 3);
  t->SETORDER(Usual("UM_CD"));
  EXPECT_EQ(joined(t->GETMENUID("ACCNT")), ids(1833, 17));
  EXPECT_EQ(joined(t->GETMENUID("ADMIN")), ids(5, 1));
  t->CLOSE();
  // The old file is left as it was.
  EXPECT_EQ(std::filesystem::file_size(path("USERMENU.DBF")), old_size);
  // An existing table is not filled again.
  auto again = rights();
  EXPECT_EQ(again->LASTREC(), 3);
  again->CLOSE();
}

TEST_F(MenuRights, AListHeldByAnotherStationIsNotHalfWritten) {
  auto t = rights();
  ASSERT_TRUE(t->save_menu_ids("ACCNT", ids(1, 2)));
  auto other = rights();
  ASSERT_TRUE(other->FLOCK());
  util::BoxRecorder boxes;
  std::string failure;
  EXPECT_FALSE(t->save_menu_ids("ACCNT", ids(40, 20), &failure));
  EXPECT_EQ(failure, "The menu rights of user ACCNT were not saved: URMENU.DBF is in use by another user.");
  EXPECT_TRUE(boxes.boxes().empty());  // the table itself shows nothing
  other->UNLOCK();
  t->SETORDER(Usual("UM_CD"));
  EXPECT_EQ(joined(t->GETMENUID("ACCNT")), ids(1, 2));
  other->CLOSE();
  t->CLOSE();
}

}  // namespace
