#include "platform/dbf/dbf_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "platform/runtime/error.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using quim::dbf::DbfFile;
using quim::dbf::FieldSpec;
using quim::dbf::OpenOptions;
using quim::rt::Date;
using quim::rt::RuntimeError;
using quim::rt::Usual;

#include "support/file_bytes.h"

namespace {

class TempDir : public quim::test::TempDir {
 public:
  TempDir() : quim::test::TempDir("quim_dbffile") {}
};

RuntimeError error_of(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const RuntimeError& e) {
    return e;
  }
  ADD_FAILURE() << "no error raised";
  return RuntimeError(quim::rt::ErrorInfo{});
}

// The fixture's own line format (see the fixture README): text with bytes
// outside printable ASCII, "\" and "|" as \xHH; numbers as Str() without the
// leading blanks; dates as DTOS(); logicals T/F; the memo's text.
std::string escape(std::string_view s) {
  std::string r;
  char buf[8];
  for (unsigned char c : s) {
    if (c < 32 || c > 126 || c == '\\' || c == '|') {
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      r += buf;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

std::string fixture_line(DbfFile& t, std::uint32_t recno) {
  std::string rec(t.record(recno));
  std::string line = std::to_string(recno) + "|" + (rec[0] == '*' ? "*" : " ");
  for (std::size_t i = 0; i < t.field_count(); ++i) {
    const auto& f = t.fields()[i];
    Usual v = t.get_field(rec, i);
    std::string text;
    switch (f.type) {
      case 'C':
        text = escape(v.as_string());
        break;
      case 'N':
      case 'F': {
        text = quim::rt::str_number(v.as_double(), f.length, f.decimals);
        text.erase(0, text.find_first_not_of(' '));
        break;
      }
      case 'D':
        text = v.as_date().dtos();
        break;
      case 'L':
        text = v.as_logic() ? "T" : "F";
        break;
      case 'M':
        text = escape(t.read_memo(rec, i));
        break;
    }
    line += "|" + text;
  }
  return line;
}

const std::vector<FieldSpec> kAllTypes = {
    {"CODE", 'C', 6, 0}, {"LONGTEXT", 'C', 300, 0}, {"AMT", 'F', 12, 2}, {"QTY", 'N', 8, 3},
    {"CNT", 'N', 5, 0},  {"DT", 'D', 8, 0},         {"OK", 'L', 1, 0},   {"NOTE", 'M', 10, 0},
};

// Fills one record of the kAllTypes table, the memo included.
std::uint32_t add_row(DbfFile& t, const std::string& code, double amt, int cnt, Date dt, bool ok,
                      const std::string& note, const std::string& longtext = {}) {
  std::string rec = t.blank_record();
  t.put_field(rec, 0, Usual(code));
  t.put_field(rec, 1, Usual(longtext.empty() ? std::string(300, 'x') : longtext));
  t.put_field(rec, 2, Usual(amt));
  t.put_field(rec, 3, Usual(-amt / 1000.0));
  t.put_field(rec, 4, Usual(cnt));
  t.put_field(rec, 5, Usual(dt));
  t.put_field(rec, 6, Usual(ok));
  if (!note.empty()) t.write_memo(rec, 7, note);
  std::uint32_t recno = t.append(rec);
  t.unlock_record(recno);
  return recno;
}

}  // namespace

TEST(DbfFile, ReadsEveryFixtureRecordExactly) {
  TempDir dir;
  // Names in another letter case than asked for are found.
  fs::copy_file(std::string(QUIM_TEST_DATA) + "/PARTY.DBF", dir / "Party.Dbf");
  fs::copy_file(std::string(QUIM_TEST_DATA) + "/PARTY.FPT", dir / "party.fpt");
  auto t = DbfFile::open(dir / "PARTY.DBF", {.shared = true, .read_only = true});
  EXPECT_EQ(t->path(), dir / "Party.Dbf");
  EXPECT_TRUE(t->has_memo());
  EXPECT_EQ(t->last_update().year(), 2026);
  ASSERT_EQ(t->record_count(), 3000u);

  std::ifstream expected(std::string(QUIM_TEST_DATA) + "/../../runtime/data/PARTY.records.txt", std::ios::binary);
  ASSERT_TRUE(expected.good());
  std::string line;
  std::uint32_t recno = 0, deleted = 0, memos = 0;
  while (std::getline(expected, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++recno;
    ASSERT_EQ(fixture_line(*t, recno), line);
    deleted += t->is_deleted(recno);
    memos += !t->read_memo(std::string(t->record(recno)), 8).empty();
  }
  EXPECT_EQ(recno, 3000u);
  EXPECT_EQ(deleted, 3000u / 13);
  EXPECT_EQ(memos, 3000u / 7);
  // Numbers carry their field's width and decimals.
  Usual amt = t->get_field(t->record(1), 4);
  EXPECT_EQ(amt.width(), 12);
  EXPECT_EQ(amt.decimals(), 2);
  EXPECT_EQ(t->field_index(" ptamt "), 4);
  EXPECT_EQ(t->field_index("NOPE"), -1);
}

TEST(DbfFile, CreatesEveryTypeAndReadsItBack) {
  TempDir dir;
  const std::string path = DbfFile::create(dir / "Company.Dbf", kAllTypes, 0x64);
  EXPECT_EQ(path, dir / "COMPANY.DBF");
  EXPECT_TRUE(fs::exists(dir / "COMPANY.FPT"));
  std::string longtext(300, ' ');
  for (int i = 0; i < 300; ++i) longtext[i] = static_cast<char>(i % 256);  // every byte, 0 included
  {
    auto t = DbfFile::open(dir / "company.dbf", {.shared = false});
    EXPECT_EQ(t->version(), 0xF5);
    EXPECT_EQ(t->code_page(), 0x64);
    add_row(*t, "A1", 1234.5, 42, Date::from_ymd(2024, 7, 16), true, "memo text\r\nline 2", longtext);
    add_row(*t, "\x80\x80Z", -0.005, -9999, Date(), false, "");
    add_row(*t, "C3", 0, 0, Date::from_ymd(2000, 2, 29), true, std::string(5000, 'm'));
    t->set_deleted(2, true);
    t->set_production_index_flag(true);
  }
  auto t = DbfFile::open(dir / "COMPANY.DBF", {.shared = true, .read_only = true});
  EXPECT_EQ(t->table_flags(), quim::dbf::kFlagProductionIndex);
  EXPECT_EQ(t->last_update(), Date::today());
  ASSERT_EQ(t->record_count(), 3u);
  std::string r1(t->record(1));
  EXPECT_EQ(t->get_field(r1, 0).as_string(), "A1    ");
  EXPECT_EQ(t->get_field(r1, 1).as_string(), longtext);
  EXPECT_DOUBLE_EQ(t->get_field(r1, 2).as_double(), 1234.5);
  EXPECT_DOUBLE_EQ(t->get_field(r1, 3).as_double(), -1.235);  // -1.2345 rounded half away
  EXPECT_DOUBLE_EQ(t->get_field(r1, 4).as_double(), 42);
  EXPECT_EQ(t->get_field(r1, 5).as_date(), Date::from_ymd(2024, 7, 16));
  EXPECT_TRUE(t->get_field(r1, 6).as_logic());
  EXPECT_EQ(t->read_memo(r1, 7), "memo text\r\nline 2");
  std::string r2(t->record(2));
  EXPECT_TRUE(t->is_deleted(2));
  EXPECT_EQ(t->get_field(r2, 0).as_string(), "\x80\x80Z   ");
  EXPECT_EQ(std::string(r2.substr(t->fields()[2].offset, 12)), "       -0.01");
  EXPECT_TRUE(t->get_field(r2, 5).as_date().empty());
  EXPECT_EQ(t->read_memo(r2, 7), "");
  EXPECT_EQ(t->read_memo(std::string(t->record(3)), 7), std::string(5000, 'm'));
  // The structure reads back as created.
  std::vector<FieldSpec> s = t->structure();
  ASSERT_EQ(s.size(), kAllTypes.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    EXPECT_EQ(s[i].name, kAllTypes[i].name);
    EXPECT_EQ(s[i].type, kAllTypes[i].type);
    EXPECT_EQ(s[i].length, kAllTypes[i].length);
    EXPECT_EQ(s[i].decimals, kAllTypes[i].decimals);
  }
  // Header, records and the end-of-file byte add up.
  const std::string bytes = quim::test::read_file_bytes(path);
  EXPECT_EQ(bytes.size(), t->header_length() + 3u * t->record_length() + 1);
  EXPECT_EQ(bytes.back(), 0x1A);
}

TEST(DbfFile, WritesThatWouldLoseDataAreRefused) {
  TempDir dir;
  DbfFile::create(dir / "T.DBF", {{"N", 'N', 4, 1}, {"C", 'C', 3, 0}});
  auto t = DbfFile::open(dir / "T.DBF", {.shared = true});
  std::string rec = t->blank_record();
  RuntimeError e = error_of([&] { t->put_field(rec, 0, Usual(123.45)); });
  EXPECT_EQ(e.info().GENCODE, quim::rt::EG_DATAWIDTH);
  EXPECT_EQ(e.info().FILENAME, dir / "T.DBF");
  std::uint32_t r = t->append(rec);
  t->unlock_record(r);
  // A shared open writes only what it has locked.
  EXPECT_EQ(error_of([&] { t->write_record(r, rec); }).info().GENCODE, quim::rt::EG_UNLOCKED);
  EXPECT_EQ(error_of([&] { t->set_deleted(r, true); }).info().GENCODE, quim::rt::EG_UNLOCKED);
  ASSERT_TRUE(t->lock_record(r));
  t->set_deleted(r, true);
  EXPECT_TRUE(t->is_deleted(r));
  EXPECT_EQ(error_of([&] { t->pack(); }).info().GENCODE, quim::rt::EG_SHARED);
  EXPECT_EQ(error_of([&] { t->zap(); }).info().GENCODE, quim::rt::EG_SHARED);
  EXPECT_EQ(error_of([&] { t->record(2); }).info().GENCODE, quim::rt::EG_READ);
  t->close();
  auto ro = DbfFile::open(dir / "T.DBF", {.shared = true, .read_only = true});
  EXPECT_EQ(error_of([&] { ro->append(); }).info().GENCODE, quim::rt::EG_READONLY);
}

TEST(DbfFile, PackAndZapRebuildTheFileInPlace) {
  TempDir dir;
  DbfFile::create(dir / "P.DBF", kAllTypes);
  auto t = DbfFile::open(dir / "P.DBF", {.shared = false});
  for (int i = 1; i <= 10; ++i)
    add_row(*t, "R" + std::to_string(i), i, i, Date::from_ymd(2024, 1, i), i % 2 == 0, "note " + std::to_string(i));
  for (std::uint32_t r : {3u, 5u, 10u}) t->set_deleted(r, true);
  t->pack();
  ASSERT_EQ(t->record_count(), 7u);
  std::vector<int> left;
  for (std::uint32_t r = 1; r <= 7; ++r) {
    std::string rec(t->record(r));
    int n = static_cast<int>(t->get_field(rec, 4).as_long());
    left.push_back(n);
    EXPECT_EQ(t->read_memo(rec, 7), "note " + std::to_string(n));
  }
  EXPECT_EQ(left, (std::vector<int>{1, 2, 4, 6, 7, 8, 9}));
  EXPECT_EQ(fs::file_size(dir / "P.DBF"), t->header_length() + 7u * t->record_length() + 1);
  // No temporary file is left beside.
  int entries = 0;
  for (auto& e : fs::directory_iterator(dir.path())) entries += e.path().filename().string()[0] == '.';
  EXPECT_EQ(entries, 0);
  // The packed file still belongs to this open alone.
  EXPECT_EQ(error_of([&] { DbfFile::open(dir / "P.DBF"); }).info().OSCODE, quim::dbf::kOsSharingViolation);

  t->zap();
  EXPECT_EQ(t->record_count(), 0u);
  EXPECT_EQ(fs::file_size(dir / "P.DBF"), t->header_length() + 1u);
  EXPECT_EQ(fs::file_size(dir / "P.FPT"), 512u);
  add_row(*t, "NEW", 1, 1, Date(), true, "after zap");
  t->close();
  auto again = DbfFile::open(dir / "P.DBF");
  ASSERT_EQ(again->record_count(), 1u);
  EXPECT_EQ(again->read_memo(std::string(again->record(1)), 7), "after zap");
}

TEST(DbfFile, CreateReplacesOnlyAFileNoOneHasOpen) {
  TempDir dir;
  DbfFile::create(dir / "X.DBF", {{"A", 'C', 2, 0}});
  {
    auto t = DbfFile::open(dir / "x.dbf");
    RuntimeError e = error_of([&] { DbfFile::create(dir / "x.DBF", {{"B", 'N', 3, 0}}); });
    EXPECT_EQ(e.info().GENCODE, quim::rt::EG_CREATE);
    EXPECT_EQ(e.info().OSCODE, quim::dbf::kOsSharingViolation);
  }
  EXPECT_EQ(DbfFile::create(dir / "x.dbf", {{"B", 'N', 3, 0}}), dir / "X.DBF");
  EXPECT_EQ(DbfFile::open(dir / "X.DBF")->fields()[0].name, "B");
  EXPECT_EQ(error_of([&] { DbfFile::create(dir / "NOFOLDER/Y.DBF", {{"A", 'C', 1, 0}}); }).info().GENCODE,
            quim::rt::EG_CREATE);
  EXPECT_EQ(error_of([&] { DbfFile::create(dir / "Y.DBF", {{"TOOLONGNAME", 'C', 1, 0}}); }).info().GENCODE,
            quim::rt::EG_CREATE);
  EXPECT_FALSE(fs::exists(dir / "Y.DBF"));
}

TEST(DbfFile, DamagedFilesGiveAClearErrorAndStayUntouched) {
  TempDir dir;
  const std::string good = DbfFile::create(dir / "GOOD.DBF", kAllTypes);
  {
    auto t = DbfFile::open(good, {.shared = false});
    for (int i = 1; i <= 3; ++i) add_row(*t, "R", i, i, Date(), true, "memo");
  }
  const std::string table = quim::test::read_file_bytes(good);
  const std::string memo = quim::test::read_file_bytes(dir / "GOOD.FPT");
  const std::size_t header_len = static_cast<unsigned char>(table[8]) | (static_cast<unsigned char>(table[9]) << 8);

  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    int gencode;
  } cases[] = {
      {"truncated header", [](std::string& b) { b.resize(20); }, quim::rt::EG_CORRUPTION},
      {"count beyond the file", [](std::string& b) { b[4] = 5; }, quim::rt::EG_CORRUPTION},
      {"truncated record", [&](std::string& b) { b.resize(b.size() - 50); }, quim::rt::EG_CORRUPTION},
      {"bad descriptor", [](std::string& b) { b[32 + 11] = 'Q'; }, quim::rt::EG_CORRUPTION},
      {"descriptor lengths", [](std::string& b) { b[32 + 16] = 7; }, quim::rt::EG_CORRUPTION},
      {"plain text", [](std::string& b) { b = "THIS IS A MESSAGE FILE\r\nSECOND LINE OF TEXT\r\n"; },
       quim::rt::EG_CORRUPTION},
      {"empty file", [](std::string& b) { b.clear(); }, quim::rt::EG_CORRUPTION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = table;
    c.damage(bytes);
    const std::string path = dir / "BAD.DBF";
    quim::test::write_file_bytes(path, bytes);
    fs::copy_file(dir / "GOOD.FPT", dir / "BAD.FPT", fs::copy_options::overwrite_existing);
    RuntimeError e = error_of([&] { DbfFile::open(path); });
    EXPECT_EQ(e.info().GENCODE, c.gencode);
    EXPECT_EQ(e.info().SUBSYSTEM, "DBFCDX");
    EXPECT_EQ(e.info().FILENAME, path);
    EXPECT_FALSE(e.info().DESCRIPTION.empty());
    EXPECT_EQ(quim::test::read_file_bytes(path), bytes);
  }

  // Memo pointers out of range, and a memo longer than its file.
  std::string bad = table;
  const std::size_t memo_at = header_len + 1 + 6 + 300 + 12 + 8 + 5 + 8 + 1;
  bad.replace(memo_at, 10, "  99999999");
  quim::test::write_file_bytes(dir / "BAD.DBF", bad);
  std::string bad_memo = memo;
  bad_memo[576 + 4] = 0x7F;  // the second memo's length
  quim::test::write_file_bytes(dir / "BAD.FPT", bad_memo);
  {
    auto t = DbfFile::open(dir / "BAD.DBF");
    RuntimeError e = error_of([&] { t->read_memo(std::string(t->record(1)), 7); });
    EXPECT_EQ(e.info().GENCODE, quim::rt::EG_CORRUPTION);
    EXPECT_EQ(e.info().FILENAME, dir / "BAD.FPT");
    e = error_of([&] { t->read_memo(std::string(t->record(2)), 7); });
    EXPECT_EQ(e.info().GENCODE, quim::rt::EG_CORRUPTION);
    std::string rec(t->record(3));
    rec.replace(t->fields()[7].offset, 10, "         3");  // inside the header
    EXPECT_EQ(error_of([&] { t->read_memo(rec, 7); }).info().GENCODE, quim::rt::EG_CORRUPTION);
  }
  EXPECT_EQ(quim::test::read_file_bytes(dir / "BAD.DBF"), bad);
  EXPECT_EQ(quim::test::read_file_bytes(dir / "BAD.FPT"), bad_memo);

  // A table with memo fields whose memo file is gone names the memo file.
  fs::remove(dir / "BAD.FPT");
  RuntimeError e = error_of([&] { DbfFile::open(dir / "BAD.DBF"); });
  EXPECT_EQ(e.info().GENCODE, quim::rt::EG_OPEN);
  EXPECT_EQ(e.info().FILENAME, dir / "BAD.FPT");
  e = error_of([&] { DbfFile::open(dir / "MISSING.DBF"); });
  EXPECT_EQ(e.info().GENCODE, quim::rt::EG_OPEN);
  EXPECT_EQ(e.info().OSCODE, ENOENT);
}

TEST(DbfFile, AnotherXbaseReaderReadsWhatWeWrite) {
  const char* python = "/usr/bin/python3";
  if (::access(python, X_OK) != 0 || std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3 with dbfread is not installed";
  TempDir dir;
  const std::string path = DbfFile::create(dir / "peer.dbf", kAllTypes);
  {
    auto t = DbfFile::open(path, {.shared = false});
    add_row(*t, "A1", 1234.5, 42, Date::from_ymd(2024, 7, 16), true, "memo text\r\nline 2", std::string(300, 'L'));
    add_row(*t, "GONE", 1, 1, Date(), false, "");
    add_row(*t, "B2", -7.25, -3, Date::from_ymd(1999, 12, 31), false, "second");
    t->set_deleted(2, true);
  }
  const std::string script = dir / "read.py";
  quim::test::write_file_bytes(script,
            "import sys, dbfread\n"
            "t = dbfread.DBF(sys.argv[1], encoding='latin-1', load=True)\n"
            "for f in t.fields: print(f.name, f.type, f.length, f.decimal_count)\n"
            "for r in t.records: print(repr(list(r.values())))\n"
            "print('deleted', [r['CODE'] for r in t.deleted])\n");
  const std::string out_path = dir / "out.txt";
  ASSERT_EQ(std::system((std::string(python) + " " + script + " " + path + " > " + out_path + " 2>&1").c_str()), 0)
      << quim::test::read_file_bytes(out_path);
  const std::string expected =
      "CODE C 6 0\n"
      "LONGTEXT C 300 0\n"
      "AMT F 12 2\n"
      "QTY N 8 3\n"
      "CNT N 5 0\n"
      "DT D 8 0\n"
      "OK L 1 0\n"
      "NOTE M 10 0\n"
      "['A1', '" + std::string(300, 'L') + "', 1234.5, -1.235, 42, datetime.date(2024, 7, 16), True, "
      "'memo text\\r\\nline 2']\n"
      "['B2', '" + std::string(300, 'x') + "', -7.25, 0.007, -3, datetime.date(1999, 12, 31), False, 'second']\n"
      "deleted ['GONE']\n";
  EXPECT_EQ(quim::test::read_file_bytes(out_path), expected);
}

// A writer killed at any moment leaves a table that opens with every
// counted record whole.
TEST(DbfFile, KilledAppenderLeavesAnIntactTable) {
  TempDir dir;
  const std::string path = DbfFile::create(dir / "KILL.DBF", {{"TAG", 'C', 10, 0}, {"NO", 'N', 10, 0}});
  std::mt19937 rng(20261217);
  std::uint32_t last_count = 0;
  for (int round = 0; round < 30; ++round) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      try {
        auto t = DbfFile::open(path);
        for (int i = 0; i < 200000; ++i) {
          std::string rec = t->blank_record();
          const std::uint32_t next = t->refresh_count() + 1;
          char tag[16];
          std::snprintf(tag, sizeof tag, "R%09u", next);
          t->put_field(rec, 0, Usual(tag));
          t->put_field(rec, 1, Usual(static_cast<long long>(next)));
          t->unlock_record(t->append(rec));
        }
      } catch (...) {
        ::_exit(3);
      }
      ::_exit(0);
    }
    ::usleep(std::uniform_int_distribution<int>(500, 15000)(rng));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended early with " << WEXITSTATUS(status);

    auto t = DbfFile::open(path, {.shared = true, .read_only = true});
    const std::uint32_t n = t->record_count();
    EXPECT_GE(n, last_count);
    for (std::uint32_t r = 1; r <= n; ++r) {
      std::string rec(t->record(r));
      char tag[16];
      std::snprintf(tag, sizeof tag, "R%09u", r);
      ASSERT_EQ(rec[0], ' ') << "round " << round << " record " << r;
      ASSERT_EQ(t->get_field(rec, 0).as_string(), tag) << "round " << round;
      ASSERT_EQ(t->get_field(rec, 1).as_long(), r) << "round " << round;
    }
    last_count = n;
  }
  EXPECT_GT(last_count, 0u);
}
