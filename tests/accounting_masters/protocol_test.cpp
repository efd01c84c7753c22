// The reservations of master values in the node table, the key values they
// are made under, and the delete guards' look into a using table.
#include "accounting/masters/masterprotocol.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data/accounting/registry.h"
#include "data/accounting/tables.h"
#include "data/dbfcreate.h"
#include "data/dbfserver.h"
#include "data/nodetable.h"
#include "platform/runtime/settings.h"
#include "util/messages.h"

#include "support/temp_dir.h"

namespace {

using namespace quim;
using namespace quim::accounting::masters;
using rt::Symbol;
using rt::Usual;

// A control as far as a reservation reads it: its caption.
class Caption final : public rt::Object {
 public:
  explicit Caption(std::string c) : caption(std::move(c)) {}
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("TESTKEYCAPTION").access("CAPTION", [](rt::Object& o) {
      return Usual(static_cast<Caption&>(o).caption);
    });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::string caption;
};

struct Row {
  std::string kind, sr, no, holder;
  bool operator==(const Row&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Row& r) {
  return o << r.kind << "/" << r.sr << "/" << r.no << "/" << r.holder;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class Reservations : public ::testing::Test {
 protected:
  void SetUp() override {
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    data::accounting::register_accounting_tables();
    ASSERT_TRUE(data::GLOBALOPEN());
  }
  void TearDown() override {
    data::GLOBALCLOSE();
    data::server_services().lock_pause = nullptr;
  }
  // The node table's rows, the value without its leading "0"s and trailing
  // blanks.
  std::vector<Row> rows() {
    data::GLOBALTABLE* g = data::global_table();
    std::vector<Row> out;
    g->SETORDER(Usual(0));
    for (g->GOTOP(); !g->EOF_(); g->SKIP(1)) {
      if (trimmed(g->FIELDGET(Usual("SR")).str()) == "GLBMI") continue;
      std::string no = g->FIELDGET(Usual("NO")).str();
      no.erase(0, std::min(no.find_first_not_of('0'), no.size()));
      out.push_back({g->FIELDGET(Usual("TRNID")).str(), trimmed(g->FIELDGET(Usual("SR")).str()), trimmed(no),
                     trimmed(g->FIELDGET(Usual("USERID")).str())});
    }
    return out;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& b : boxes_.boxes()) out.push_back(b.text);
    return out;
  }

  test::TempDir dir_{"masterprotocol"};
  rt::SettingGuard<std::string> folder_{&rt::RunSettings::default_dir, dir_.path() + "/"};
  util::BoxRecorder boxes_;
  rt::Ref<Caption> area_ = rt::make_ref<Caption>(" Area Name ");
};

TEST(KeyValue, NamesAreUpperCasedAndEveryValueFillsItsField) {
  const struct {
    const char* typed;
    bool name;
    std::size_t width;
    const char* want;
  } cases[] = {
      {"north", true, 15, "NORTH          "},
      {"North   ", true, 15, "NORTH          "},
      {"  ", true, 15, ""},
      {"", false, 7, ""},
      {"a1", false, 7, "a1     "},  // a code stays as typed
      {"ABCDEFGHIJ", true, 5, "ABCDEFGHIJ"},
  };
  for (const auto& c : cases) EXPECT_EQ(key_value(c.typed, c.name, c.width), c.want) << c.typed;
}

TEST_F(Reservations, ANameHeldByOneFormIsRefusedToAnotherWhateverItsCase) {
  EXPECT_TRUE(reserve_key("WFORM1", true, "ARNM", key_value("NORTH", true, 15), area_.get()));
  EXPECT_FALSE(reserve_key("WFORM2", true, "ARNM", key_value("north", true, 15), area_.get()));
  EXPECT_EQ(texts(), std::vector<std::string>{"Same Area Name is being used at other node/Option.\r\n Please Change it"});
  // The holder itself may reserve it again; nothing more is written.
  EXPECT_TRUE(reserve_key("WFORM1", true, "ARNM", key_value("North", true, 15), area_.get()));
  EXPECT_EQ(rows(), (std::vector<Row>{{"A", "ARNM", "NORTH", "WFORM1"}}));

  // A row held for change refuses with the change wording.
  EXPECT_TRUE(reserve_key("WFORM1", false, "ARNM", key_value("EAST", true, 15), area_.get()));
  EXPECT_FALSE(reserve_key("WFORM2", false, "ARNM", key_value("east", true, 15), area_.get()));
  EXPECT_EQ(texts().back(), "Same Area Name is being used at other node/Option.\r\n Can not edit/delete it");
  // Another series is another value.
  EXPECT_TRUE(reserve_key("WFORM2", true, "RGNM", key_value("NORTH", true, 15), area_.get()));
  // An empty value is never reserved.
  EXPECT_TRUE(reserve_key("WFORM2", true, "ARNM", key_value("   ", true, 15), area_.get()));
  EXPECT_EQ(rows().size(), 3u);
}

TEST_F(Reservations, ANodeTableThatCannotBeWrittenRefusesWithAReason) {
  ASSERT_TRUE(data::GLOBALOPEN(Usual(true), Usual(true)));
  EXPECT_FALSE(reserve_key("WFORM1", true, "ARNM", key_value("NORTH", true, 15), area_.get()));
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_NE(texts()[0].find("GLOBAL.DBF cannot be written"), std::string::npos);
  // Without a node table at all there is nobody to share with.
  data::GLOBALCLOSE();
  EXPECT_TRUE(reserve_key("WFORM1", true, "ARNM", key_value("NORTH", true, 15), area_.get()));
}

TEST_F(Reservations, TypingAnotherValueMovesTheReservationAndFreesTheFirst) {
  ASSERT_TRUE(reserve_key("WFORM1", true, "ARNM", key_value("NORTH", true, 15), area_.get()));
  ASSERT_TRUE(reserve_key("WFORM1", true, "ARNM", key_value("SOUTH", true, 15), area_.get()));
  EXPECT_EQ(rows(), (std::vector<Row>{{"A", "ARNM", "SOUTH", "WFORM1"}}));
  EXPECT_TRUE(reserve_key("WFORM2", true, "ARNM", key_value("NORTH", true, 15), area_.get()));
  EXPECT_FALSE(reserve_key("WFORM2", true, "ARNM", key_value("SOUTH", true, 15), area_.get()));
}

TEST_F(Reservations, LeavingReleasesByHolderModeAndSeriesWhateverTheControlHolds) {
  // Form 1 changes EAST; its control now holds a value it never reserved.
  ASSERT_TRUE(reserve_key("WFORM1", false, "ARNM", key_value("EAST", true, 15), area_.get()));
  ASSERT_TRUE(reserve_key("WFORM1", true, "ARNM", key_value("WEST", true, 15), area_.get()));
  EXPECT_TRUE(release_key("WFORM1", false, "ARNM", false));
  // Only its change mark went; its add mark stays until it leaves that mode.
  EXPECT_EQ(rows(), (std::vector<Row>{{"C", "ARNM", "EAST", "WFORM1"}, {"A", "ARNM", "WEST", "WFORM1"}}));
  EXPECT_TRUE(reserve_key("WFORM2", false, "ARNM", key_value("EAST", true, 15), area_.get()));

  // A saved add frees its value for reuse, a cancelled one leaves it pending.
  EXPECT_TRUE(release_key("WFORM1", true, "ARNM", true));
  ASSERT_TRUE(reserve_key("WFORM3", true, "ARNM", key_value("SOUTH", true, 15), area_.get()));
  EXPECT_TRUE(release_key("WFORM3", true, "ARNM", false));
  const auto r = rows();
  EXPECT_NE(std::find(r.begin(), r.end(), Row{"P", "ARNM", "SOUTH", "WFORM3"}), r.end());
  EXPECT_EQ(std::count_if(r.begin(), r.end(), [](const Row& x) { return x.kind == "A" || x.kind == "M"; }), 1);
  // Releasing what is not held changes nothing.
  EXPECT_TRUE(release_key("WFORM9", true, "ARNM", true));
  EXPECT_EQ(rows(), r);
}

// One station: waits for the start, reserves each name and writes what it got.
int reserving_station(const std::string& me, int start_fd, const std::vector<std::string>& names,
                      const std::string& out) {
  try {
    util::BoxRecorder quiet;
    data::server_services().lock_pause = [](std::chrono::milliseconds) { ::usleep(20000); };
    rt::settings().lock_tries = 100;
    if (!data::GLOBALOPEN()) return 2;
    char c;
    if (::read(start_fd, &c, 1) != 1) return 3;
    std::ofstream file(out);
    // Each name is typed into a form of its own, which keeps what it gets.
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string form = me + std::to_string(i);
      file << names[i] << ' ' << reserve_key(form, true, "ARNM", key_value(names[i], true, 15), nullptr) << '\n';
    }
    data::GLOBALCLOSE();
    return file ? 0 : 4;
  } catch (...) {
    return 5;
  }
}

TEST_F(Reservations, TwoStationsTypingTheSameNamesAtOnceGetEachNameOnce) {
  data::GLOBALCLOSE();
  std::vector<std::string> names;
  for (int i = 0; i < 25; ++i) names.push_back("place" + std::to_string(i));
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> pids;
  for (int i = 0; i < 2; ++i) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(start[1]);
      ::_exit(reserving_station("WST" + std::to_string(i) + "F", start[0], names, dir_ / ("out" + std::to_string(i))));
    }
    pids.push_back(pid);
  }
  ::close(start[0]);
  ASSERT_EQ(::write(start[1], "gg", 2), 2);
  ::close(start[1]);
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  std::map<std::string, int> holders;
  int stations_with_a_name = 0;
  for (int i = 0; i < 2; ++i) {
    std::ifstream in(dir_ / ("out" + std::to_string(i)));
    std::string n;
    int got = 0, mine = 0;
    while (in >> n >> got) holders[n] += got, mine += got;
    stations_with_a_name += mine > 0;
  }
  ASSERT_EQ(holders.size(), names.size());
  for (const auto& [n, count] : holders) EXPECT_EQ(count, 1) << n;
  // The node table holds each name once (the first open after the
  // stations turned their unsaved adds into pending rows).
  ASSERT_TRUE(data::GLOBALOPEN());
  int held = 0;
  for (const Row& r : rows()) held += r.kind == "P";
  EXPECT_EQ(held, static_cast<int>(names.size()));
  EXPECT_GE(stations_with_a_name, 1);
}

class UsingTable : public Reservations {};

TEST_F(UsingTable, AGuardFindsTheValueWhateverItsCaseAndRefusesOnAnUnreadableFile) {
  EXPECT_EQ(table_uses_value("STATION", "SNARNAME", "NORTH"), ValueUse::Unused);  // no file yet
  {
    auto s = data::accounting::open_declared("STATION", data::InitArgs{.open_mode = Usual(false)});
    ASSERT_TRUE(data::DBFCREATE(*s) && data::CREATEALLINDEX(*s));
    s = data::accounting::open_declared("STATION");
    ASSERT_TRUE(s->APPEND());
    s->FIELDPUT(Usual("SNNAME"), Usual("Kota"));
    s->FIELDPUT(Usual("SNARNAME"), Usual("North"));
    ASSERT_TRUE(s->COMMITANDUNLOCK());
    s->CLOSE();
  }
  EXPECT_EQ(table_uses_value("STATION", "SNARNAME", "NORTH          "), ValueUse::Used);
  EXPECT_EQ(table_uses_value("STATION", "SNARNAME", "NORTHERN"), ValueUse::Unused);
  EXPECT_EQ(table_uses_value("STATION", "SNRGNAME", "NORTH"), ValueUse::Unused);

  // A file that is no table: the guard is told, and says so.
  {
    std::ofstream damaged(dir_ / "STATION.DBF", std::ios::trunc);
    damaged << "not a table";
  }
  std::string why;
  EXPECT_EQ(table_uses_value("STATION", "SNARNAME", "NORTH", &why), ValueUse::Unreadable);
  EXPECT_FALSE(why.empty());
}

}  // namespace
