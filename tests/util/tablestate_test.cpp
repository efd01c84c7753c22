#include "util/tablestate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/runtime/codeblock.h"
#include "platform/runtime/functions.h"
#include "platform/os/secrets.h"
#include "platform/runtime/settings.h"
#include "support/temp_dir.h"
#include "tablestate_fake.h"
#include "util/formats.h"
#include "util/messages.h"
#include "util/savedparams.h"
#include "util/seqno.h"
#include "util/winsize.h"

namespace {

using namespace quim;
using quim::rt::Array;
using quim::rt::Usual;
using quim::util::testing::FakeTable;

rt::Ref<FakeTable> companies() {
  auto t = rt::make_ref<FakeTable>(
      std::vector<std::string>{"COISNO", "CONAME", "CODIR", "COSTARTDT", "COENDDT"},
      std::vector<Usual>{Usual("     "), Usual(std::string(40, ' ')), Usual(std::string(10, ' ')),
                         Usual(rt::Date()), Usual(rt::Date())});
  auto row = [&](const char* no, const char* name, const char* dir, int y) {
    std::string n = name;
    n.resize(40, ' ');
    t->add_row({Usual(no), Usual(n), Usual(dir), Usual(rt::Date::from_ymd(y, 4, 1)),
                Usual(rt::Date::from_ymd(y + 1, 3, 31))});
  };
  row("00002", "Beta Pharma", "BETA", 2023);
  row("00001", "Alpha Traders", "ALPHA", 2024);
  t->add_order("CO_SR", [](const FakeTable::Row& r) { return r[0].str(); });
  return t;
}

TEST(Openit, KeepsAndPutsBackACallersServer) {
  auto t = companies();
  t->SETORDER(Usual("CO_SR"));
  t->set_filter("X");
  t->GOTO(2);
  Usual state;
  auto s = util::OPENIT(Usual(rt::Ref<rt::Object>(t)), Usual(), Usual(), Usual(), state);
  ASSERT_EQ(s.get(), t.get());
  EXPECT_EQ(t->INDEXORD(), 1);
  EXPECT_EQ(t->filter_text(), "X");
  EXPECT_EQ(t->recno(), 2);  // the first record in the order CO_SR
  Array st = state.as_array();
  EXPECT_FALSE(st[1].as_logic());
  EXPECT_EQ(st[2].as_long(), 1);
  EXPECT_EQ(st[3].as_long(), 2);
  EXPECT_EQ(st[4].str(), "X");

  t->SETORDER(Usual(0));
  t->set_filter("");
  t->GOTO(1);
  EXPECT_TRUE(util::CLOSEIT(*t, state));
  EXPECT_EQ(t->INDEXORD(), 1);
  EXPECT_EQ(t->recno(), 2);
  EXPECT_EQ(t->filter_text(), "X");
  EXPECT_FALSE(t->closed);

  // Order, filter and record given.
  util::OPENIT(Usual(rt::Ref<rt::Object>(t)), Usual(0), Usual("Y"), Usual(1), state);
  EXPECT_EQ(t->INDEXORD(), 0);
  EXPECT_EQ(t->filter_text(), "Y");
  EXPECT_EQ(t->recno(), 1);

  // Without a state the server is closed.
  EXPECT_TRUE(util::CLOSEIT(*t));
  EXPECT_TRUE(t->closed);
}

TEST(Openit, TableClassesByName) {
  auto t = companies();
  util::services().open_table = [&](rt::Symbol c) -> rt::Ref<util::TableServer> {
    return c == rt::Symbol("COMPANY") ? rt::Ref<util::TableServer>(t) : nullptr;
  };
  Usual state;
  auto s = util::OPENIT(Usual(rt::Symbol("COMPANY")), Usual("CO_SR"), Usual(), Usual(), state);
  ASSERT_TRUE(s);
  EXPECT_TRUE(state.as_array()[1].as_logic());
  EXPECT_TRUE(util::CLOSEIT(*s, state));
  EXPECT_TRUE(t->closed);

  util::BoxRecorder boxes;
  EXPECT_FALSE(util::OPENIT(Usual(rt::Symbol("NOSUCHTABLE")), {}, {}, {}, state));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Server Not Defined");
  util::services().open_table = nullptr;

  // Through the run time's classes: only DBSERVER and its descendants.
  static rt::ClassInfo dbserver("DBSERVER");
  static rt::ClassInfo good = rt::ClassInfo("TESTDBSERVER", &dbserver).factory([] {
    return rt::Ref<rt::Object>(companies());
  });
  static rt::ClassInfo other = rt::ClassInfo("TESTNOTASERVER").factory([] {
    return rt::Ref<rt::Object>(companies());
  });
  rt::register_class(good);
  rt::register_class(other);
  EXPECT_TRUE(util::open_table_class(rt::Symbol("TESTDBSERVER")));
  EXPECT_FALSE(util::open_table_class(rt::Symbol("TESTNOTASERVER")));
}

class Rows : public util::ListControl {
 public:
  void fill_rows(const std::vector<std::pair<std::string, Usual>>& r) override { rows = r; }
  std::vector<std::pair<std::string, Usual>> rows;
};

TEST(Fillusingcompany, RowsOfNameAndYears) {
  auto t = companies();
  util::services().open_company_table = [&] { return rt::Ref<util::TableServer>(t); };
  util::services().program_folder = [] { return std::string("/prog"); };
  rt::settings().default_dir = "/company";
  Rows list;
  EXPECT_TRUE(util::FILLUSINGCOMPANY(list, Usual(), true));
  ASSERT_EQ(list.rows.size(), 3u);
  EXPECT_EQ(list.rows[0].first, std::string(40, ' '));  // the blank row
  EXPECT_EQ(list.rows[0].second.str(), "     ");
  EXPECT_EQ(list.rows[1].first, "Beta Pharma" + std::string(29, ' ') + " 2023-2024");
  EXPECT_EQ(list.rows[2].second.str(), "00001");
  EXPECT_TRUE(t->closed);
  EXPECT_EQ(rt::settings().default_dir, "/company");

  // Own value and selection blocks, given the company server.
  auto value = rt::make_block([](std::span<const Usual> a) {
    return util::as_table_server(a[0])->FIELDGET(rt::Symbol("CODIR"));
  });
  auto only_alpha = rt::make_block([](std::span<const Usual> a) {
    return Usual(util::as_table_server(a[0])->FIELDGET(rt::Symbol("CODIR")).str() == "ALPHA");
  });
  util::FILLUSINGCOMPANY(list, Usual(value), false, Usual(only_alpha));
  ASSERT_EQ(list.rows.size(), 1u);
  EXPECT_EQ(list.rows[0].second.str(), "ALPHA");
  rt::settings().default_dir.clear();

  Usual dir, start, end;
  EXPECT_TRUE(util::SETCOMPANY(Usual("00001"), dir, start, end));
  EXPECT_EQ(dir.str(), "ALPHA");
  EXPECT_EQ(end.as_date(), rt::Date::from_ymd(2025, 3, 31));
  EXPECT_TRUE(util::SETCOMPANY(Usual("00009"), dir, start, end));
  EXPECT_EQ(dir.str(), "");
  EXPECT_TRUE(start.as_date().empty());
  util::services().open_company_table = nullptr;
  util::services().program_folder = nullptr;
}

TEST(Access, PasswordsMenuLocksAndTheDayCode) {
  EXPECT_EQ(util::GETPWD("", "        "), "        ");
  int asked = 0;
  int answer = 0;
  util::services().password_dialog = [&](std::string_view, std::string_view, const Usual&,
                                         std::string_view caption) {
    ++asked;
    EXPECT_EQ(caption, "Company Password");
    return answer;
  };
  answer = 1;
  EXPECT_EQ(util::GETPWD("secret", "super", Usual(), "Company Password"), "secret");
  answer = 2;
  EXPECT_EQ(util::GETPWD("secret", "super", Usual(), "Company Password"), "super");
  answer = 0;
  EXPECT_EQ(util::GETPWD("secret", "super", Usual(), "Company Password"), "        ");
  EXPECT_EQ(asked, 3);
  util::services().password_dialog = nullptr;

  EXPECT_EQ(util::menu_lock_id(7), "00007");
  EXPECT_EQ(util::menu_lock_id(42), "00042");
  std::string seen_user;
  util::services().user_code = [] { return std::string("ADMIN"); };
  util::services().locked_menu_ids = [&](std::string_view u) {
    seen_user = u;
    return Array{Usual(Array{Usual("00007"), Usual("x")}), Usual(Array{Usual("00100")})};
  };
  EXPECT_TRUE(util::CHECKMENUFORLOCK(7));
  EXPECT_FALSE(util::CHECKMENUFORLOCK(70));
  EXPECT_TRUE(util::CHECKMENUFORLOCK(100));
  EXPECT_EQ(seen_user, "ADMIN");
  util::services().locked_menu_ids = nullptr;
  util::services().user_code = nullptr;

  EXPECT_FALSE(util::GETMAINMENU());
}

// Points the installation's secrets file into a folder of the test.
struct Installation {
  test::TempDir dir{"quim_install"};
  Installation() { os::set_secrets_file(dir / "SECRETS"); }
  ~Installation() { os::set_secrets_file(""); }
};

TEST(Access, TheDayCodeIsKeyedByTheInstallation) {
  const rt::Date d = rt::Date::from_ymd(2024, 5, 17);
  std::string code;
  {
    Installation one;
    code = util::DATELOCKPASSWORD(d);
    ASSERT_EQ(code.size(), 5u);
    EXPECT_TRUE(code[0] >= 'A' && code[0] <= 'Z');
    EXPECT_EQ(code.find_first_not_of("0123456789", 1), std::string::npos);
    EXPECT_EQ(util::DATELOCKPASSWORD(d), code);
    EXPECT_EQ(util::DATELOCKPASSWORD(), util::DATELOCKPASSWORD());
    int differ = 0;
    for (int i = 1; i <= 20; ++i) differ += util::DATELOCKPASSWORD(d + i) != code;
    EXPECT_GE(differ, 19);
    // The code is the keyed hash of DTOS under the key the file keeps.
    auto key = os::maintenance_key();
    ASSERT_TRUE(key);
    const std::string mac = os::hmac_sha256(*key, "20240517");
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | static_cast<unsigned char>(mac[static_cast<std::size_t>(i)]);
    char expect[8];
    std::snprintf(expect, sizeof expect, "%c%04u", static_cast<char>('A' + v % 26),
                  static_cast<unsigned>((v / 26) % 10000));
    EXPECT_EQ(code, expect);
  }
  // Other installations, other codes for the same day.
  int differ = 0;
  for (int i = 0; i < 5; ++i) {
    Installation other;
    differ += util::DATELOCKPASSWORD(d) != code;
  }
  EXPECT_GE(differ, 4);
  // A key of one's own gives its own code, stable for the day.
  EXPECT_EQ(util::date_lock_code("test key", d), util::date_lock_code("test key", d));
  EXPECT_NE(util::date_lock_code("test key", d), util::date_lock_code("test key 2", d));
}

TEST(Access, NoInstallationKeyLocksTheUtilities) {
  Installation inst;
  { std::ofstream(inst.dir / "SECRETS") << "MAINTKEY=damaged\n"; }
  util::BoxRecorder boxes;
  const rt::Date d = rt::Date::from_ymd(2024, 5, 17);
  const std::string code = util::DATELOCKPASSWORD(d);
  EXPECT_EQ(code.size(), 5u);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("damaged"), std::string::npos) << boxes.boxes()[0].text;
  // Not the code of any key a reader of the program could know.
  EXPECT_NE(code, util::date_lock_code("", d));
  EXPECT_NE(code, util::date_lock_code("QUIM-MAINT", d));
}

TEST(Vocabulary, RegisteredNamesAndTrust) {
  util::register_formats_functions();
  util::register_seqno_functions();
  util::register_winsize_functions();
  util::register_tablestate_functions();
  util::register_savedparams_functions();
  for (const char* name : {"LOADFMT", "LOADFORMAT", "PARSING", "GENSEQNO", "NEXTISNO",
                           "UNIQUECHECKNEW", "CHECKCODE", "CANCELED", "WAITSECONDS", "COLORSTRING",
                           "COLOROBJECT", "FULLWINSIZE", "OPENBROWSER", "GETPWD", "OPENIT",
                           "CLOSEIT", "FILLUSINGCOMPANY", "GETMAINMENU", "RESTPARAMSREP"})
    EXPECT_NE(rt::find_function(rt::Symbol(name), rt::Trust::User), nullptr) << name;
  // Writing the company file is for the program's own text only.
  EXPECT_EQ(rt::find_function(rt::Symbol("SAVEPARAMSREP"), rt::Trust::User), nullptr);
  EXPECT_NE(rt::find_function(rt::Symbol("SAVEPARAMSREP"), rt::Trust::Program), nullptr);
  for (const char* name : {"DATELOCKPASSWORD", "GENSEQNONEW", "NEXTOPISNO", "CHECKACCODE"})
    EXPECT_EQ(rt::find_function(rt::Symbol(name), rt::Trust::Program), nullptr) << name;

  // PARSING passes the rest of the text back by reference.
  Usual args[] = {Usual("a;b"), Usual(";")};
  const rt::FunctionInfo* parsing = rt::find_function(rt::Symbol("PARSING"), rt::Trust::User);
  EXPECT_EQ(parsing->fn(std::span<Usual>(args)).str(), "a");
  EXPECT_EQ(args[0].str(), "b");
  Usual c[] = {Usual("255000128")};
  Usual col = rt::find_function(rt::Symbol("COLOROBJECT"))->fn(std::span<Usual>(c));
  Usual back[] = {col};
  EXPECT_EQ(rt::find_function(rt::Symbol("COLORSTRING"))->fn(std::span<Usual>(back)).str(),
            "255000128");
}

}  // namespace
