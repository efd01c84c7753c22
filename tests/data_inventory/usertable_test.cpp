// The user table: the standard users, the stored password form, and the
// conversion of a table written by an older version.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/dbfcreate.h"
#include "data/inventory/masters/usertables.h"
#include "util/messages.h"
#include "util/scramble.h"
#include "util/strings.h"

#include "master_fixture.h"

namespace {

using namespace quim;
using namespace quim::data;
using namespace quim::data::inventory;
using rt::Array;
using rt::Usual;

class UserTable : public test::MasterTest {
 protected:
  UserTable() {
    vx_->PCOMP = "1";
    saved_iterations_ = user_table_settings().hash_iterations;
    user_table_settings().hash_iterations = 1000;
  }
  ~UserTable() override { user_table_settings().hash_iterations = saved_iterations_; }

  rt::Ref<USER> open_users(const char* order = nullptr, bool shared = true) {
    InitArgs a;
    if (order) a.order = Usual(order);
    a.shared = Usual(shared);
    return open_table<USER>(a);
  }
  std::string stored(USER& t, const char* code) {
    t.SETORDER(Usual("UR_CD"));
    if (!t.SEEK(Usual(desc::pad(code, 5))) || t.EOF_()) return "<missing>";
    return t.FIELDGET(Usual("URPASSWORD")).str();
  }
  std::string file_bytes(const std::string& name) {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // USER.DBF as an older version wrote it: the password field 8 wide with
  // the scrambled password, and no purchase series.
  // With `purchase_series`, the file has URSSRP already, holding "P".
  void write_old_table(bool purchase_series = false) {
    Array structure{Usual(Array{"URCODE", "C", 5, 0}),   Usual(Array{"URNAME", "C", 25, 0}),
                    Usual(Array{"URPASSWORD", "C", 8, 0}), Usual(Array{"URSUPER", "L", 1, 0}),
                    Usual(Array{"URSSR", "C", 1, 0}),      Usual(Array{"URMACHINE", "C", 15, 0})};
    if (purchase_series) structure.add(Usual(Array{"URSSRP", "C", 1, 0}));
    ASSERT_TRUE(create_table_file(path("USER.DBF"), structure));
    auto t = desc::open_by_file(dir_.path() + "/", "USER", true);
    ASSERT_TRUE(t);
    struct Row {
      const char *code, *password, *series;
    };
    for (const Row& r : {Row{"ADMIN", "SECRET", "A"}, Row{"RAVI", "TIGER", "B"}, Row{"MEENA", "", ""}}) {
      ASSERT_TRUE(t->APPEND());
      t->FIELDPUT(Usual("URCODE"), Usual(r.code));
      t->FIELDPUT(Usual("URNAME"), Usual(r.code));
      t->FIELDPUT(Usual("URPASSWORD"), Usual(util::ENCRYPT(desc::pad(r.password, 8), "TXOB")));
      t->FIELDPUT(Usual("URSUPER"), Usual(true));
      t->FIELDPUT(Usual("URSSR"), Usual(r.series));
      if (purchase_series) t->FIELDPUT(Usual("URSSRP"), Usual("P"));
      ASSERT_TRUE(t->COMMITANDUNLOCK());
    }
    t->CLOSE();
  }

  int saved_iterations_ = 0;
};

TEST_F(UserTable, StoredFormIsASaltedHashAndBlankMeansNoPassword) {
  EXPECT_EQ(user_password_form("ADMIN", ""), std::string(8, ' '));
  EXPECT_EQ(user_password_form("ADMIN", "   "), std::string(8, ' '));
  const std::string a = user_password_form("ADMIN", "SECRET");
  EXPECT_EQ(a.rfind("$p$1000$", 0), 0u) << a;
  EXPECT_LE(a.size(), kUserPasswordWidth);
  EXPECT_EQ(a.find("SECRET"), std::string::npos);
  // A random salt: the same password never gives the same form twice.
  EXPECT_NE(a, user_password_form("ADMIN", "SECRET"));
  EXPECT_FALSE(user_password_is_old_form(a));
  struct Case {
    const char* typed;
    bool matches;
  };
  for (const Case& c : {Case{"SECRET", true}, Case{" secret  ", true}, Case{"SECRE", false}, Case{"SECRETS", false},
                        Case{"", false}}) {
    EXPECT_EQ(user_password_matches(a, "ADMIN", c.typed), c.matches) << c.typed;
  }
  // A user without a password matches nothing, not even an empty entry.
  EXPECT_FALSE(user_password_matches(std::string(8, ' '), "ADMIN", ""));
  EXPECT_FALSE(user_password_matches(std::string(64, ' '), "ADMIN", ""));
  // A damaged form matches nothing and is not taken for an older one.
  for (std::string bad : {a.substr(0, a.size() - 3), std::string("$p$99$AAAA$AAAA"), std::string("$p$1000$%%$%%"),
                          std::string("$p$999999999999$AAAA$") + std::string(32, 'A')}) {
    EXPECT_FALSE(user_password_matches(bad, "ADMIN", "SECRET")) << bad;
  }
}

TEST_F(UserTable, OlderScrambledPasswordsAreStillUnderstoodAndResealed) {
  const std::string old = util::ENCRYPT(desc::pad("TIGER", 8), "TXOB");
  EXPECT_TRUE(user_password_is_old_form(old));
  EXPECT_TRUE(user_password_is_old_form(old + std::string(56, ' ')));
  EXPECT_FALSE(user_password_is_old_form(std::string(8, ' ')));
  EXPECT_TRUE(user_password_matches(old, "RAVI", "tiger "));
  EXPECT_FALSE(user_password_matches(old, "RAVI", "TIGRE"));
  const auto sealed = user_password_resealed(old + std::string(56, ' '));
  ASSERT_TRUE(sealed);
  EXPECT_TRUE(user_password_matches(*sealed, "RAVI", "TIGER"));
  EXPECT_FALSE(user_password_resealed(*sealed));
  EXPECT_FALSE(user_password_resealed(std::string(8, ' ')));
}

TEST_F(UserTable, ANewTableHoldsTheTwoStandardUsersAndADeletedOneComesBack) {
  auto t = open_users();
  ASSERT_TRUE(t->USED());
  EXPECT_EQ(t->LASTREC(), 2);
  EXPECT_EQ(rt::upper_ascii(t->INDEXKEY()), "URCODE");  // no order asked: UR_CD
  for (const char* code : kStandardUsers) {
    ASSERT_TRUE(t->SEEK(Usual(desc::pad(code, 5))));
    EXPECT_EQ(util::trim(t->FIELDGET(Usual("URNAME")).str()), code);
    EXPECT_TRUE(t->FIELDGET(Usual("URSUPER")).as_logic());
    EXPECT_TRUE(user_needs_password(t->FIELDGET(Usual("URPASSWORD")).str()));
  }
  // ACCNT given a password keeps it; ADMIN deleted comes back without one.
  const std::string form = user_password_form("ACCNT", "BOOKS");
  ASSERT_TRUE(t->SEEK(Usual(desc::pad("ACCNT", 5))));
  ASSERT_TRUE(t->RECLOCK(Usual(1)));
  t->FIELDPUT(Usual("URPASSWORD"), Usual(form));
  t->COMMITANDUNLOCK();
  ASSERT_TRUE(t->SEEK(Usual(desc::pad("ADMIN", 5))));
  ASSERT_TRUE(t->RECLOCK(Usual(1)));
  t->DELETE_();
  t->COMMITANDUNLOCK();
  t->CLOSE();
  auto again = open_users("UR_NM");
  EXPECT_EQ(rt::upper_ascii(again->INDEXKEY()), "UPPER(URNAME)");
  EXPECT_TRUE(user_password_matches(stored(*again, "ACCNT"), "ACCNT", "BOOKS"));
  EXPECT_TRUE(user_needs_password(stored(*again, "ADMIN")));
  again->CLOSE();
}

TEST_F(UserTable, AnOlderFileOpenedSharedIsWidenedAndItsPasswordsResealed) {
  write_old_table();
  const std::string old_admin = util::ENCRYPT("SECRET  ", "TXOB");
  ASSERT_NE(file_bytes("USER.DBF").find(old_admin), std::string::npos);
  auto t = open_users("UR_NM");
  ASSERT_TRUE(t->USED());
  EXPECT_EQ(desc::field_width(Usual(t->DBSTRUCT()), "URPASSWORD"), 64);
  EXPECT_EQ(rt::upper_ascii(t->INDEXKEY()), "UPPER(URNAME)");
  struct Case {
    const char *code, *password, *series;
  };
  for (const Case& c : {Case{"ADMIN", "SECRET", "A"}, Case{"RAVI", "TIGER", "B"}}) {
    const std::string s = stored(*t, c.code);
    EXPECT_EQ(s.rfind("$p$", 0), 0u) << c.code;
    EXPECT_TRUE(user_password_matches(s, c.code, c.password)) << c.code;
    // The purchase series the older file lacked is the sales series.
    EXPECT_EQ(t->FIELDGET(Usual("URSSRP")).str(), c.series) << c.code;
  }
  EXPECT_TRUE(user_needs_password(stored(*t, "MEENA")));
  t->CLOSE();
  // Neither the table nor anything kept beside it holds the older form.
  EXPECT_EQ(file_bytes("USER.DBF").find(old_admin), std::string::npos);
  for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.find(old_admin), std::string::npos) << e.path();
  }
}

TEST_F(UserTable, ARebuildOfAFileThatHadThePurchaseSeriesKeepsIt) {
  write_old_table(true);
  auto t = open_users();
  ASSERT_TRUE(t->USED());
  EXPECT_EQ(desc::field_width(Usual(t->DBSTRUCT()), "URPASSWORD"), 64);
  EXPECT_TRUE(user_password_matches(stored(*t, "RAVI"), "RAVI", "TIGER"));
  EXPECT_EQ(t->FIELDGET(Usual("URSSRP")).str(), "P");
  t->CLOSE();
}

TEST_F(UserTable, AnOlderFileOpenedExclusivelyKeepsItsStructureAndStillLogsIn) {
  write_old_table();
  {
    InitArgs a;
    a.open_mode = Usual(false);
    auto unopened = open_table<USER>(a);
    ASSERT_TRUE(CREATEALLINDEX(*unopened));
  }
  auto t = open_users(nullptr, false);
  ASSERT_TRUE(t->USED());
  EXPECT_EQ(desc::field_width(Usual(t->DBSTRUCT()), "URPASSWORD"), 8);
  EXPECT_EQ(desc::field_width(Usual(t->DBSTRUCT()), "URSSRP"), -1);
  // The narrow field cannot take the sealed form: the old one stays and is
  // understood.
  const std::string s = stored(*t, "RAVI");
  EXPECT_TRUE(user_password_is_old_form(s));
  EXPECT_TRUE(user_password_matches(s, "RAVI", "TIGER"));
  t->CLOSE();
}

}  // namespace
