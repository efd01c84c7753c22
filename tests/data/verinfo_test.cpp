#include "data/verinfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/settings.h"
#include "util/messages.h"

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace quim;
using namespace quim::data;
using rt::Array;
using rt::Date;
using rt::Ref;
using rt::Usual;

TEST(VersionId, FromVersionText) {
  struct Case {
    const char* text;
    const char* id;
    const char* prefix;
    const char* shown;
  };
  const Case cases[] = {{"VX 13.1.4", "013001004", "VX ", "VX 13.1.4"},
                        {"VX 12.4", "012004000", "VX ", "VX 12.4"},
                        {"VX 12.4.0", "012004000", "VX ", "VX 12.4"},
                        {"VX  14. 2 ", "014002000", "VX  ", "VX  14.2"},
                        {"12.4", "012004000", "", "12.4"},
                        {"VX 13", "", "VX ", ""},
                        {"Version", "000000000", "Version", ""},
                        {"", "000000000", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string prefix = "stale";
    EXPECT_EQ(CVERSION2CVERID(c.text, prefix), c.id);
    EXPECT_EQ(prefix, c.prefix);
    EXPECT_EQ(display_version_id(prefix, c.id), c.shown);
  }
}

class TempDir : public quim::test::TempDir {
 public:
  TempDir() : quim::test::TempDir("verinfotest") {}
};

struct VerRow {
  const char* version;  // version text; its id goes to VERID
  bool windows;
  const char* package;
};

class VerInfoTest : public ::testing::Test {
 protected:
  VerInfoTest() : dir_guard_(&rt::RunSettings::default_dir, dir_.path() + "/") {
    shell_.quit = [this] { ++quits_; };
    shell_.verify = [this] { ++verifies_; };
    shell_.reindex = [this] { ++reindexes_; };
  }

  void seed(const std::vector<VerRow>& rows) {
    Ref<VERINFO> t = open_table<VERINFO>();
    ASSERT_TRUE(t->USED());
    for (const auto& r : rows) {
      std::string prefix;
      ASSERT_TRUE(t->APPEND());
      t->FIELDPUT(Usual("VERNAME"), Usual(r.version));
      t->FIELDPUT(Usual("VERID"), Usual(CVERSION2CVERID(r.version, prefix)));
      t->FIELDPUT(Usual("VERWINFLAG"), Usual(r.windows));
      t->FIELDPUT(Usual("VERFLAG"), Usual(r.windows ? "W" : "D"));
      t->FIELDPUT(Usual("VERPKFLAG"), Usual(r.package));
      t->FIELDPUT(Usual("VERDATE"), Usual(Date::from_ymd(2020, 1, 1)));
      t->COMMITANDUNLOCK();
    }
  }

  // The check table: empty means fresh data.
  std::string check_table(int records) {
    std::string path = dir_.path() + "/ATEST.DBF";
    dbf::Table::create(path, Array{Usual(Array{"CODE", "C", 5, 0})});
    dbf::Table t;
    EXPECT_TRUE(t.open(path, {false, false, false}));
    for (int i = 0; i < records; ++i) t.append();
    t.close();
    return path;
  }

  bool run(const std::string& version, const std::string& check) {
    return UPDATEVERINFO("Vendra " + version, version, Date::from_ymd(2024, 3, 1), check, "", "VX",
                         Date::from_ymd(2024, 4, 5), shell_);
  }

  std::int64_t rows() {
    Ref<VERINFO> t = open_table<VERINFO>();
    return t->LASTREC();
  }

  TempDir dir_;
  rt::SettingGuard<std::string> dir_guard_;
  VersionShell shell_;
  int quits_ = 0, verifies_ = 0, reindexes_ = 0;
};

TEST_F(VerInfoTest, FreshDataRecordsWithoutAsking) {
  util::BoxRecorder boxes;
  EXPECT_TRUE(run("VX 13.1.4", check_table(0)));
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(verifies_ + reindexes_ + quits_, 0);
  EXPECT_TRUE(fs::exists(dir_.path() + "/VERINFO.DBF"));
  EXPECT_TRUE(fs::exists(dir_.path() + "/VERINFO.CDX"));

  Ref<VERINFO> t = open_table<VERINFO>();
  EXPECT_EQ(t->INDEXKEY(), "VERID+DTOS(VERDATE)+VERPKFLAG");
  ASSERT_EQ(t->LASTREC(), 1);
  t->GOTOP();
  EXPECT_EQ(t->FIELDGET(Usual("VERID")).str(), "013001004   ");
  EXPECT_EQ(t->FIELDGET(Usual("VERNAME")).str().substr(0, 16), "Vendra VX 13.1.4");
  EXPECT_TRUE(t->FIELDGET(Usual("VERWINFLAG")).as_logic());
  EXPECT_EQ(t->FIELDGET(Usual("VERFLAG")).str(), "W");
  EXPECT_EQ(t->FIELDGET(Usual("VERPCCODE")).str(), "1");
  EXPECT_EQ(t->FIELDGET(Usual("VERPKFLAG")).str(), "VX");
  EXPECT_EQ(t->FIELDGET(Usual("VERINSTDT")).as_date(), Date::from_ymd(2024, 4, 5));
  EXPECT_EQ(t->FIELDGET(Usual("VERDATE")).as_date(), Date::from_ymd(2024, 3, 1));
  t->CLOSE();

  // The same version again: nothing is asked or written.
  EXPECT_FALSE(run("VX 13.1.4", check_table(3)));
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(rows(), 1);
}

TEST_F(VerInfoTest, Outcomes) {
  const std::string warn = std::string(38, '_');
  struct Case {
    const char* name;
    std::vector<VerRow> before;
    const char* version;
    bool answer;
    bool result;
    // Expected box: kind and a piece of its text; empty for none.
    util::BoxKind kind;
    std::string text;
    bool warning;
  };
  const Case cases[] = {
      {"older than a Windows run",
       {{"VX 13.1.4", true, "VX"}},
       "VX 13.1.3",
       true,
       false,
       util::BoxKind::Error,
       "You are trying to run\r\nWindows version VX 13.1.3\r\n\r\nYou have already run a\r\nlater windows version VX "
       "13.1.4\r\n\r\nYou may face problems\r\nCan't continue",
       false},
      {"text-mode 12.4 before a first Windows 13.4",
       {{"VX 12.4", false, "VX"}},
       "VX 13.4",
       true,
       true,
       util::BoxKind::YesNo,
       "You are also Using Dos version VX 12.4",
       true},
      {"text-mode 13.1 and Windows 13.1.4",
       {{"VX 13.1", false, "VX"}, {"VX 13.1.2", true, "VX"}},
       "VX 13.1.4",
       true,
       true,
       util::BoxKind::YesNo,
       "New Windows Version VX 13.1.4\r\nIs Running for first time\r\nIt will take time. Do you want to continue ? ",
       false},
      {"later text-mode run",
       {{"VX 14.0", false, "VX"}},
       "VX 13.1.4",
       true,
       false,
       util::BoxKind::Error,
       "later Dos version VX 14.0",
       false},
      {"other packages ignored",
       {{"VX 14.0", false, "ZN"}, {"VX 15.0", true, "AC"}},
       "VX 13.1.4",
       true,
       true,
       util::BoxKind::YesNo,
       "New Windows Version VX 13.1.4",
       false},
      {"declined", {}, "VX 13.1.4", false, false, util::BoxKind::YesNo, "New Windows Version VX 13.1.4", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_.path() + "/VERINFO.DBF");
    fs::remove(dir_.path() + "/VERINFO.CDX");
    seed(c.before);
    quits_ = verifies_ = reindexes_ = 0;
    util::BoxRecorder boxes({c.answer});
    EXPECT_EQ(run(c.version, check_table(2)), c.result);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const auto& box = boxes.boxes()[0];
    EXPECT_EQ(box.kind, c.kind);
    EXPECT_NE(box.text.find(c.text), std::string::npos) << box.text;
    EXPECT_EQ(box.text.find(warn) != std::string::npos, c.warning);
    if (c.kind == util::BoxKind::YesNo) EXPECT_EQ(box.caption, "New Version");
    EXPECT_EQ(rows(), static_cast<std::int64_t>(c.before.size() + (c.result ? 1 : 0)));
    EXPECT_EQ(quits_, c.result ? 0 : 1);
    EXPECT_EQ(verifies_, c.result ? 1 : 0);
    EXPECT_EQ(reindexes_, c.result ? 1 : 0);
  }
}

TEST_F(VerInfoTest, PostChangeFillsPrincipalAndFlag) {
  seed({{"VX 12.4", false, "VX"}, {"VX 13.1", true, "VX"}});
  {
    Ref<VERINFO> t = open_table<VERINFO>();
    t->GOTOP();
    t->FIELDPUT(Usual("VERFLAG"), Usual(" "));
    t->COMMITANDUNLOCK();
  }
  InitArgs closed;
  closed.open_mode = Usual(false);
  Ref<VERINFO> hook = open_table<VERINFO>(closed);

  // A structure that has the field already: nothing changes.
  Array with{Usual(Array{"VERPCCODE ", "C", 1, 0})};
  EXPECT_TRUE(hook->POSTCHANGE(Usual(with), Usual()));
  {
    Ref<VERINFO> t = open_table<VERINFO>();
    t->SETORDER(Usual(0));
    t->GOTOP();
    EXPECT_EQ(t->FIELDGET(Usual("VERPCCODE")).str(), " ");
  }

  Array without{Usual(Array{"VERNAME", "C", 25, 0}), Usual(Array{"VERID", "C", 12, 0})};
  EXPECT_TRUE(hook->POSTCHANGE(Usual(without), Usual()));
  Ref<VERINFO> t = open_table<VERINFO>();
  t->SETORDER(Usual(0));
  std::vector<std::string> got;
  for (t->GOTOP(); !t->EOF_(); t->SKIP())
    got.push_back(t->FIELDGET(Usual("VERPCCODE")).str() + t->FIELDGET(Usual("VERFLAG")).str());
  EXPECT_EQ(got, (std::vector<std::string>{"1D", "1W"}));
}

}  // namespace
