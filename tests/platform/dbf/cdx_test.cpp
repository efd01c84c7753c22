// Compound index files: the fixtures of another xBase implementation read
// exactly, the same tags built by us, random changes against a model,
// damaged files, and two processes on one file.
#include "platform/dbf/cdx.h"
#include "platform/dbf/cdx_format.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "platform/runtime/date.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/record.h"
#include "platform/runtime/settings.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace quim::dbf;
using quim::rt::Usual;

#include "support/fixture_records.h"

namespace {

using Walk = std::vector<std::pair<std::string, std::uint32_t>>;

std::string data_path(const std::string& name) { return std::string(QUIM_TEST_DATA) + "/" + name; }
// The PARTY record list and tag orders live beside the expression tests.
std::string runtime_data(const std::string& name) {
  return std::string(QUIM_TEST_DATA) + "/../../runtime/data/" + name;
}

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::uint32_t> read_order(const std::string& path) {
  return quim::test::read_fixture_order<std::uint32_t>(path);
}

class TempDir : public quim::test::TempDir {
 public:
  TempDir() : quim::test::TempDir("cdxtest") {}
};

Walk walk(CdxTag& tag, bool backwards = false) {
  Walk out;
  CdxCursor c(tag);
  for (bool ok = backwards ? c.last() : c.first(); ok; ok = backwards ? c.prev() : c.next())
    out.emplace_back(c.key(), c.recno());
  if (backwards) std::reverse(out.begin(), out.end());
  return out;
}

std::vector<std::uint32_t> recnos(const Walk& w) {
  std::vector<std::uint32_t> r;
  for (auto& e : w) r.push_back(e.second);
  return r;
}

struct FixtureTag {
  const char* name;
  const char* key;
  const char* for_;
  std::uint16_t key_length;
  bool unique;
  bool descending;
};

const FixtureTag kPartyTags[] = {
    {"PT_CD", "PTCODE", "", 6, false, false},
    {"PT_NM", "Upper( PTNAME ) + DToS( PTDATE )", "", 38, false, false},
    {"PT_AMT", "Str( PTAMT, 12, 2 )", "", 12, false, false},
    {"PT_FOR", "PTCODE", "Left( PTCODE, 2 ) <> Chr( 128 ) + Chr( 128 )", 6, false, false},
    {"PT_DT", "DToS( PTDATE ) + PTCODE", "", 14, false, true},
    {"PT_TWN", "PTTOWN", "", 12, true, false},
    {"PT_TC", "PTTOWN + StrZero( PTCOUNT, 5 )", "", 17, false, false},
};

std::string party_order_file(const std::string& tag) { return runtime_data("PARTY." + tag + ".order"); }

// --- the records of PARTY, for computing keys with our expression compiler ---

class PartyRows : public quim::rt::RecordSource {
 public:
  PartyRows() {
    for (const char* n : {"PTCODE", "PTNAME", "PTTOWN", "PTQTY", "PTAMT", "PTCOUNT", "PTDATE"})
      names_.push_back(quim::rt::Symbol(n));
    for (const auto& f : quim::test::read_fixture_records(runtime_data("PARTY.records.txt"))) {
      if (f.size() < 9) continue;
      rows_.push_back({Usual(quim::test::unescape_fixture_text(f[2])), Usual(quim::test::unescape_fixture_text(f[3])), Usual(quim::test::unescape_fixture_text(f[4])),
                       Usual::number(std::stod(f[5]), 8, 2), Usual::number(std::stod(f[6]), 12, 2),
                       Usual(std::int64_t(std::stoll(f[7]))), Usual(quim::rt::Date::stod(f[8]))});
    }
  }
  std::size_t count() const { return rows_.size(); }
  void go(std::size_t r) { pos_ = r; }
  int field_pos(quim::rt::Symbol name) const override {
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) return int(i + 1);
    return 0;
  }
  int field_count() const override { return int(names_.size()); }
  quim::rt::Symbol field_name(int pos) const override { return names_[std::size_t(pos - 1)]; }
  Usual field_get(int pos) override { return rows_[pos_ - 1][std::size_t(pos - 1)]; }
  void field_put(int, const Usual&) override {}
  std::int64_t recno() const override { return std::int64_t(pos_); }
  std::int64_t lastrec() const override { return std::int64_t(rows_.size()); }

 private:
  std::vector<quim::rt::Symbol> names_;
  std::vector<std::vector<Usual>> rows_;
  std::size_t pos_ = 1;
};

std::vector<CdxEntry> party_entries(PartyRows& rows, const FixtureTag& t) {
  auto key = quim::rt::Expression::compile(t.key);
  std::optional<quim::rt::Expression> cond;
  if (*t.for_) cond = quim::rt::Expression::compile(t.for_);
  quim::rt::RecordScope scope(&rows);
  std::vector<CdxEntry> out;
  for (std::size_t r = rows.count(); r >= 1; --r) {  // any order: the build sorts
    rows.go(r);
    if (cond && !cond->eval().as_logic()) continue;
    out.push_back({key.eval().str(), std::uint32_t(r)});
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------

TEST(CdxFixture, TagsListedWithTheirTextsInCreationOrder) {
  TempDir dir;
  dir.copy(data_path("PARTY.CDX"), "PARTY.CDX");
  auto f = CdxFile::open(dir.file("Party.Cdx"), true);
  EXPECT_EQ(f->path(), dir.file("PARTY.CDX"));
  auto tags = f->tags();
  ASSERT_EQ(tags.size(), std::size(kPartyTags));
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const FixtureTag& want = kPartyTags[i];
    SCOPED_TRACE(want.name);
    const CdxTagInfo& info = tags[i]->info();
    EXPECT_EQ(info.name, want.name);
    EXPECT_EQ(info.key_expr, want.key);
    EXPECT_EQ(info.for_expr, want.for_);
    EXPECT_EQ(info.key_length, want.key_length);
    EXPECT_EQ(info.unique, want.unique);
    EXPECT_EQ(info.descending, want.descending);
  }
  EXPECT_EQ(f->tag("pt_twn"), tags[5]);
  EXPECT_EQ(f->tag("NOSUCH"), nullptr);
}

TEST(CdxFixture, EveryTagWalksInTheRecordedOrderBothWays) {
  TempDir dir;
  struct Case {
    const char* file;
    std::vector<std::pair<std::string, std::string>> tags;  // tag, order file
  };
  std::vector<Case> cases = {
      {"PARTY.CDX", {}},
      {"BIGLINE.CDX",
       {{"BL_KEY", data_path("BIGLINE.BL_KEY.order")}, {"BL_DT", data_path("BIGLINE.BL_DT.order")}}},
  };
  for (const FixtureTag& t : kPartyTags) cases[0].tags.emplace_back(t.name, party_order_file(t.name));
  for (const Case& c : cases) {
    auto f = CdxFile::open(dir.copy(data_path(c.file), c.file), true);
    for (const auto& [name, order] : c.tags) {
      SCOPED_TRACE(std::string(c.file) + " " + name);
      CdxTag* tag = f->tag(name);
      ASSERT_NE(tag, nullptr);
      std::vector<std::uint32_t> want = read_order(order);
      Walk fwd = walk(*tag);
      EXPECT_EQ(recnos(fwd), want);
      EXPECT_EQ(walk(*tag, true), fwd);
      EXPECT_EQ(tag->count(), want.size());
      // Keys stand in the tag's order.
      for (std::size_t i = 1; i < fwd.size(); ++i) {
        int cmp = std::memcmp(fwd[i - 1].first.data(), fwd[i].first.data(), tag->key_length());
        EXPECT_TRUE(tag->info().descending ? cmp >= 0 : cmp <= 0) << i;
      }
    }
  }
}

// Seeks compared with what the walked order says they must find: the first
// (or last) entry whose key starts with the given bytes, else the entry that
// follows the key in the tag's order.
TEST(CdxFixture, SeeksAgreeWithTheWalkedOrder) {
  TempDir dir;
  auto f = CdxFile::open(dir.copy(data_path("PARTY.CDX"), "PARTY.CDX"), true);
  for (const char* name : {"PT_CD", "PT_DT", "PT_TWN", "PT_NM"}) {
    SCOPED_TRACE(name);
    CdxTag& tag = *f->tag(name);
    const bool desc = tag.info().descending;
    Walk w = walk(tag);
    std::vector<std::string> probes = {"", " ", "A", "A0", "\x80", "\x80\x80", "\xff", "\xff\xff", "ZZZZ",
                                       "2024", "20250", "        ", "BHOPAL", "BHOPAL\xe9", "PUNE  "};
    for (std::size_t i = 0; i < w.size(); i += 97) {
      probes.push_back(w[i].first);                              // exact
      probes.push_back(w[i].first.substr(0, 3));                 // partial
      std::string after = w[i].first;
      after.back() = char(std::uint8_t(after.back()) + 1);       // between keys
      probes.push_back(after);
    }
    CdxCursor c(tag);
    for (const std::string& p : probes) {
      for (bool last : {false, true}) {
        SCOPED_TRACE("probe \"" + p + "\"" + (last ? " last" : ""));
        auto starts = [&](const std::string& k) { return k.compare(0, p.size(), p) == 0; };
        std::optional<std::size_t> want;
        CdxCursor::Seek want_result = CdxCursor::Seek::Eof;
        for (std::size_t i = 0; i < w.size(); ++i)
          if (starts(w[i].first) && (!want || last)) want = i;
        if (want) {
          want_result = CdxCursor::Seek::Found;
        } else {
          for (std::size_t i = 0; i < w.size(); ++i) {
            int cmp = std::memcmp(w[i].first.data(), p.data(), std::min(p.size(), w[i].first.size()));
            if (desc ? cmp < 0 : cmp > 0) {
              want = i;
              want_result = CdxCursor::Seek::After;
              break;
            }
          }
        }
        EXPECT_EQ(c.seek(p, last), want_result);
        ASSERT_EQ(c.valid(), want.has_value());
        if (want) {
          EXPECT_EQ(c.recno(), w[*want].second);
          // The cursor goes on from where the seek left it.
          if (*want + 1 < w.size()) {
            EXPECT_TRUE(c.next());
            EXPECT_EQ(c.recno(), w[*want + 1].second);
          }
        }
      }
    }
    ASSERT_GE(w.size(), 2u);
    const std::size_t mid = w.size() / 2;
    EXPECT_TRUE(c.seek_entry(w[mid].first, w[mid].second));
    EXPECT_TRUE(c.prev());
    EXPECT_EQ(c.recno(), w[mid - 1].second);
    EXPECT_FALSE(c.seek_entry(w[mid].first, 999999));
    EXPECT_FALSE(c.valid());
  }
}

TEST(CdxBuild, PartyTagsBuiltFromOurKeysMatchTheOtherImplementation) {
  quim::rt::SettingGuard deleted(&quim::rt::RunSettings::deleted, false);
  PartyRows rows;
  ASSERT_EQ(rows.count(), 3000u);
  TempDir dir;
  auto fixture = CdxFile::open(dir.copy(data_path("PARTY.CDX"), "FIX.CDX"), true);
  {
    auto f = CdxFile::create(dir.file("party.cdx"));
    EXPECT_EQ(f->path(), dir.file("PARTY.CDX"));
    for (const FixtureTag& t : kPartyTags) {
      CdxTagSpec spec{t.name, t.key, t.for_, t.key_length, t.unique, t.descending};
      f->add_tag(spec, party_entries(rows, t));
    }
  }
  auto f = CdxFile::open(dir.file("PARTY.CDX"));
  auto tags = f->tags();
  ASSERT_EQ(tags.size(), std::size(kPartyTags));
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const FixtureTag& t = kPartyTags[i];
    SCOPED_TRACE(t.name);
    EXPECT_EQ(tags[i]->info().name, t.name);
    EXPECT_EQ(tags[i]->info().key_expr, t.key);
    EXPECT_EQ(tags[i]->info().for_expr, t.for_);
    EXPECT_EQ(tags[i]->info().unique, t.unique);
    EXPECT_EQ(tags[i]->info().descending, t.descending);
    Walk ours = walk(*tags[i]);
    EXPECT_EQ(recnos(ours), read_order(party_order_file(t.name)));
    EXPECT_EQ(ours, walk(*fixture->tag(t.name)));  // the same key bytes too
  }
}

TEST(CdxBuild, DeepTreeRebuiltFromTheFixtureKeys) {
  TempDir dir;
  auto fixture = CdxFile::open(dir.copy(data_path("BIGLINE.CDX"), "BIGLINE.CDX"), true);
  std::vector<CdxFile::TagBuild> builds;
  std::vector<Walk> want;
  for (CdxTag* t : fixture->tags()) {
    want.push_back(walk(*t));
    CdxFile::TagBuild b{t->info(), {}};
    for (auto& [k, r] : want.back()) b.entries.push_back({k, r});
    std::shuffle(b.entries.begin(), b.entries.end(), std::mt19937(7));
    builds.push_back(std::move(b));
  }
  ASSERT_EQ(want.size(), 2u);
  ASSERT_EQ(want[0].size(), 60000u);
  CdxFile::rebuild(dir.file("NEW.CDX"), std::move(builds));
  auto f = CdxFile::open(dir.file("NEW.CDX"));
  auto tags = f->tags();
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(walk(*tags[0]), want[0]);
  EXPECT_EQ(walk(*tags[1], true), want[1]);
  // Packed as tightly as the other implementation packs its pages.
  EXPECT_LE(fs::file_size(dir.file("NEW.CDX")), fs::file_size(dir.file("BIGLINE.CDX")));
}

// ---------------------------------------------------------------------------

struct ModelCase {
  const char* name;
  std::uint16_t key_length;
  bool unique;
  bool descending;
  char pad;
  int alphabet;  // distinct key bytes: small gives many equal keys
};

class CdxModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(CdxModel, RandomInsertsAndRemovesMatchAModel) {
  const ModelCase& mc = GetParam();
  TempDir dir;
  std::mt19937 rng(1234);
  auto f = CdxFile::create(dir.file("M.CDX"));
  CdxTagSpec spec{"T", "KEYTEXT", "", mc.key_length, mc.unique, mc.descending, mc.pad};
  f->add_tag(spec, {});
  std::set<std::pair<std::string, std::uint32_t>> model;
  auto random_key = [&] {
    std::string k;
    std::size_t len = 1 + rng() % mc.key_length;
    for (std::size_t i = 0; i < len; ++i) k += char('A' + rng() % mc.alphabet);
    if (rng() % 5 == 0) k.push_back('\x80' + char(rng() % 4));
    if (k.size() > mc.key_length) k.resize(mc.key_length);
    k.resize(mc.key_length, mc.pad);
    return k;
  };
  auto expect_same = [&](CdxFile& file, const std::string& when) {
    SCOPED_TRACE(when);
    Walk want(model.begin(), model.end());
    if (mc.descending) std::reverse(want.begin(), want.end());
    CdxTag& tag = *file.tag("T");
    tag.set_pad(mc.pad);  // a file does not say how its keys are padded
    ASSERT_EQ(walk(tag), want);
    ASSERT_EQ(walk(tag, true), want);
  };
  std::uint32_t next_rec = 1;
  std::size_t peak_entries = 0;
  for (int round = 0; round < 6; ++round) {
    CdxTag& tag = *f->tag("T");
    {
      CdxFile::LockGuard lock(*f);
      for (int i = 0; i < 2500; ++i) {
        std::string k = random_key();
        std::uint32_t r = next_rec++;
        bool fresh = true;
        if (mc.unique)
          for (auto it = model.lower_bound({k, 0}); it != model.end() && it->first == k; ++it) fresh = false;
        EXPECT_EQ(tag.insert(k, r), fresh);
        if (fresh) model.insert({k, r});
      }
      lock.release();
    }
    peak_entries = std::max(peak_entries, model.size());
    expect_same(*f, "after inserts of round " + std::to_string(round));
    // Remove about half, some absent entries among them.
    std::vector<std::pair<std::string, std::uint32_t>> all(model.begin(), model.end());
    std::shuffle(all.begin(), all.end(), rng);
    all.resize(all.size() / 2);
    for (auto& [k, r] : all) {
      EXPECT_TRUE(tag.remove(k, r));
      model.erase({k, r});
    }
    EXPECT_FALSE(tag.remove(random_key(), next_rec + 5));
    expect_same(*f, "after removes of round " + std::to_string(round));
    auto again = CdxFile::open(dir.file("M.CDX"), true);  // what reached the disk
    expect_same(*again, "reopened after round " + std::to_string(round));
  }
  // Emptied, the tag works on; freed pages are used again before the file grows.
  for (auto [k, r] : std::vector(model.begin(), model.end())) {
    ASSERT_TRUE(f->tag("T")->remove(k, r));
    model.erase({k, r});
  }
  expect_same(*f, "emptied");
  const auto emptied_size = fs::file_size(dir.file("M.CDX"));
  while (model.size() < peak_entries / 2) {
    std::string k = random_key();
    if (f->tag("T")->insert(k, next_rec)) model.insert({k, next_rec});
    ++next_rec;
  }
  expect_same(*f, "refilled");
  EXPECT_EQ(fs::file_size(dir.file("M.CDX")), emptied_size);
}

INSTANTIATE_TEST_SUITE_P(Cases, CdxModel,
                         ::testing::Values(ModelCase{"short_keys", 4, false, false, ' ', 3},
                                           ModelCase{"long_keys", 120, false, false, ' ', 2},
                                           ModelCase{"descending", 10, false, true, ' ', 4},
                                           ModelCase{"unique", 6, true, false, ' ', 3},
                                           ModelCase{"binary_pad", 8, false, false, '\0', 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys handed over back to back build the same tags as one string per key:
// long keys equal in their first 24 bytes, exact twins, unique tags.
TEST(CdxBuild, KeysBackToBackBuildTheSameTagsAsEntries) {
  TempDir dir;
  auto f = CdxFile::create(dir.file("F.CDX"));
  std::mt19937 rng(5);
  const std::uint16_t kl = 30;
  std::vector<CdxEntry> entries;
  CdxEntries flat;
  for (std::uint32_t i = 0; i < 5000; ++i) {
    std::string k(24, 'A');  // the same first 24 bytes everywhere
    k += std::to_string(rng() % 700);
    const std::uint32_t r = 1 + rng() % 4000;  // some (key, record) twins
    entries.push_back({k, r});
    k.resize(kl, ' ');
    flat.keys += k;
    flat.recnos.push_back(r);
  }
  for (bool unique : {false, true}) {
    const std::string a = unique ? "UA" : "A", b = unique ? "UB" : "B";
    f->add_tag({a, "K", "", kl, unique}, entries);
    f->add_tag_flat({b, "K", "", kl, unique}, flat);
    // Sorted beforehand (as a rebuild does on another thread), and entries
    // that only claim to be sorted: the build checks and sorts them.
    CdxEntries pre = flat;
    sort_cdx_entries(pre, kl, unique);
    f->add_tag_flat({"S" + a, "K", "", kl, unique}, pre);
    CdxEntries claims = flat;
    claims.sorted = claims.sorted_unique = true;
    f->add_tag_flat({"C" + a, "K", "", kl, unique}, claims);
    Walk wa = walk(*f->tag(a)), wb = walk(*f->tag(b));
    EXPECT_EQ(wa, wb) << (unique ? "unique" : "plain");
    EXPECT_EQ(walk(*f->tag("S" + a)), wa);
    EXPECT_EQ(walk(*f->tag("C" + a)), wa);
    EXPECT_TRUE(std::is_sorted(wb.begin(), wb.end()));
    EXPECT_TRUE(std::adjacent_find(wb.begin(), wb.end(), [&](auto& x, auto& y) {
                  return unique ? x.first == y.first : x == y;
                }) == wb.end());
  }
  // A buffer that does not match the key length is refused.
  CdxEntries bad{"ABC", {1}};
  EXPECT_THROW(f->add_tag_flat({"BAD", "K", "", 4}, bad), CdxError);
  EXPECT_EQ(f->tag("BAD"), nullptr);
}

// A peek ahead names the entry that the moves will reach, or nothing; never
// a wrong one while the file stands still.
TEST(CdxBuild, PeekAheadNamesTheEntryTheMovesReach) {
  TempDir dir;
  auto f = CdxFile::create(dir.file("P.CDX"));
  std::vector<CdxEntry> e;
  for (std::uint32_t r = 1; r <= 600; ++r) e.push_back({"K" + std::to_string(1000 + r * 37 % 600), r});
  for (bool descending : {false, true}) {
    const std::string name = descending ? "D" : "A";
    f->add_tag({name, "K", "", 6, false, descending}, e);
    CdxTag& tag = *f->tag(name);
    const Walk w = walk(tag);
    std::vector<std::uint32_t> seen;
    for (auto& x : w) seen.push_back(x.second);  // in the order next() takes
    CdxCursor c(tag);
    std::size_t found = 0;
    std::size_t i = 0;
    for (bool ok = c.first(); ok; ok = c.next(), ++i) {
      for (std::ptrdiff_t steps : {-9, -1, 1, 8, 30}) {
        const std::ptrdiff_t at = std::ptrdiff_t(i) + steps;
        const std::uint32_t r = c.peek_recno(steps);
        if (r == 0) continue;
        ++found;
        ASSERT_TRUE(at >= 0 && at < std::ptrdiff_t(seen.size())) << name << " " << i << " " << steps;
        EXPECT_EQ(r, seen[std::size_t(at)]) << name << " " << i << " " << steps;
      }
    }
    EXPECT_EQ(i, seen.size());
    EXPECT_GT(found, seen.size() * 3);  // most peeks within a leaf or its neighbour answer
  }
}

TEST(CdxTags, AddReplaceDeleteAndLimits) {
  TempDir dir;
  auto f = CdxFile::create(dir.file("t.cdx"));
  EXPECT_THROW(CdxFile::create(dir.file("T.CDX")), CdxError);  // never overwritten
  f->add_tag({"b_one", "F1", "", 4}, {{"BBBB", 2}, {"AAAA", 1}});
  f->add_tag({"A_TWO", "F2", "F2 > 1", 3}, {{"X", 1}});
  auto names = [&] {
    std::vector<std::string> n;
    for (auto* t : f->tags()) n.push_back(t->name());
    return n;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"B_ONE", "A_TWO"}));
  EXPECT_EQ(walk(*f->tag("b_one")), (Walk{{"AAAA", 1}, {"BBBB", 2}}));
  EXPECT_EQ(walk(*f->tag("A_TWO")), (Walk{{"X  ", 1}}));
  // Same name: replaced, and listed last like any new tag.
  f->add_tag({"B_ONE", "F3", "", 2}, {{"ZZ", 3}});
  EXPECT_EQ(names(), (std::vector<std::string>{"A_TWO", "B_ONE"}));
  EXPECT_EQ(f->tag("B_ONE")->info().key_expr, "F3");
  CdxTag* gone = f->tag("A_TWO");
  EXPECT_TRUE(f->delete_tag("a_two"));
  EXPECT_FALSE(f->delete_tag("A_TWO"));
  EXPECT_FALSE(gone->exists());
  EXPECT_THROW(gone->insert("Y", 2), CdxError);
  EXPECT_EQ(names(), (std::vector<std::string>{"B_ONE"}));
  for (CdxTagSpec bad : {CdxTagSpec{"", "K", "", 4}, CdxTagSpec{"ELEVENCHARS", "K", "", 4},
                         CdxTagSpec{"K0", "K", "", 0}, CdxTagSpec{"K241", "K", "", 241},
                         CdxTagSpec{"KTEXT", std::string(600, 'K'), "", 4}})
    EXPECT_THROW(f->add_tag(bad, {}), CdxError) << bad.name;
  EXPECT_EQ(names(), (std::vector<std::string>{"B_ONE"}));
  // Many tags: the tag directory itself grows beyond one page.
  for (int i = 0; i < 60; ++i) f->add_tag({"TAG" + std::to_string(i), "K", "", 5}, {{"K", std::uint32_t(i + 1)}});
  auto again = CdxFile::open(dir.file("T.CDX"), true);
  EXPECT_EQ(again->tags().size(), 61u);
  EXPECT_EQ(walk(*again->tag("TAG59")), (Walk{{"K    ", 60}}));
  EXPECT_THROW(again->tag("TAG1")->insert("A", 1), CdxError);  // read-only
}

TEST(CdxTags, MissingFileIsAnOpenErrorNamingIt) {
  TempDir dir;
  try {
    CdxFile::open(dir.file("NONE.CDX"));
    FAIL();
  } catch (const CdxError& e) {
    EXPECT_EQ(e.info().GENCODE, quim::rt::EG_OPEN);
    EXPECT_EQ(e.info().OSCODE, ENOENT);
    EXPECT_NE(e.info().DESCRIPTION.find("NONE.CDX"), std::string::npos);
  }
}

// ---------------------------------------------------------------------------
// Damaged files: an error naming the file, never a crash, never a write.

namespace {

// Opens, lists, walks and seeks everything; true when no error came.
bool use_everything(const std::string& path) {
  try {
    auto f = CdxFile::open(path, true);
    for (CdxTag* t : f->tags()) {
      walk(*t);
      walk(*t, true);
      CdxCursor c(*t);
      c.seek("A");
      c.seek("2", true);
      t->count();
    }
    return true;
  } catch (const CdxError& e) {
    EXPECT_EQ(e.info().FILENAME, path);
    EXPECT_NE(e.info().DESCRIPTION.find(path), std::string::npos);
    return false;
  }
}

}  // namespace

TEST(CdxDamage, TargetedFaultsAreReportedWithTheFileAndPage) {
  TempDir dir;
  const std::string good = read_bytes(data_path("PARTY.CDX"));
  auto put32 = [](std::string& s, std::size_t at, std::uint32_t v) { std::memcpy(&s[at], &v, 4); };
  // Offsets from the fixture: file header 0, tag directory leaf 1024, PT_CD
  // header 1536 with root 22528 (interior, children big-endian at 12+6+4).
  struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
    bool on_insert_path = true;  // the probe insert below reads the damaged page
  };
  const std::vector<Damage> damages = {
      {"truncated file", [](std::string& s) { s.resize(1000); }},
      {"file cut in the middle", [](std::string& s) { s.resize(30000); }},
      {"root beyond the end", [&](std::string& s) { put32(s, 1536, 0x7FFFFE00); }},
      {"root not on a page", [&](std::string& s) { put32(s, 1536, 22529); }},
      {"key length zero", [](std::string& s) { s[1536 + 12] = 0; s[1536 + 13] = 0; }},
      {"directory leaf claims many keys", [](std::string& s) { s[1024 + 2] = char(0xFF); }},
      {"interior child points at the header", [](std::string& s) { std::memset(&s[22528 + 12 + 10], 0, 4); }},
      {"interior child points at itself", [&](std::string& s) {
         s[22528 + 12 + 10] = 0; s[22528 + 12 + 11] = 0; s[22528 + 12 + 12] = 0x58; s[22528 + 12 + 13] = 0; }},
      {"leaf entry layout impossible", [](std::string& s) { s[2560 + 20] = 60; }},
      {"leaf sibling loop", [&](std::string& s) { put32(s, 3072 + 8, 2560); }, false},
      {"page kind unknown", [](std::string& s) { s[2560] = 9; }},
      {"interrupted update", [](std::string& s) { s[0x100] = 1; }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    std::string bytes = good;
    d.apply(bytes);
    std::string path = dir.file("D.CDX");
    write_bytes(path, bytes);
    EXPECT_FALSE(use_everything(path));
    EXPECT_TRUE(read_bytes(path) == bytes);
    if (!d.on_insert_path) continue;
    // A change that meets the damage is refused and writes nothing.
    try {
      auto f = CdxFile::open(path);
      if (CdxTag* t = f->tag("PT_CD")) t->insert("A00012", 4000);
      ADD_FAILURE() << "change accepted";
    } catch (const CdxError& e) {
      EXPECT_EQ(e.info().FILENAME, path);
    }
    EXPECT_TRUE(read_bytes(path) == bytes);
  }
}

TEST(CdxDamage, RandomByteFlipsNeverCrash) {
  TempDir dir;
  const std::string good = read_bytes(data_path("PARTY.CDX"));
  std::mt19937 rng(99);
  std::string path = dir.file("F.CDX");
  int failures = 0;
  for (int round = 0; round < 150; ++round) {
    std::string bytes = good;
    // Flips concentrated on page heads, where the structure is.
    int flips = 1 + int(rng() % 6);
    for (int i = 0; i < flips; ++i) {
      std::size_t page = rng() % (bytes.size() / 512);
      std::size_t at = page * 512 + (rng() % 3 == 0 ? rng() % 512 : rng() % 32);
      bytes[at] = char(bytes[at] ^ (1 << (rng() % 8)));
    }
    write_bytes(path, bytes);
    if (!use_everything(path)) ++failures;
    ASSERT_TRUE(read_bytes(path) == bytes);
  }
  EXPECT_GT(failures, 0);
}

TEST(CdxDamage, InterruptedUpdateIsReportedAndARebuildRepairsIt) {
  TempDir dir;
  std::string path = dir.copy(data_path("PARTY.CDX"), "PARTY.CDX");
  Walk cd;
  {
    auto f = CdxFile::open(path);
    cd = walk(*f->tag("PT_CD"));
  }
  std::string bytes = read_bytes(path);
  bytes[0x100] = 1;
  write_bytes(path, bytes);
  try {
    auto f = CdxFile::open(path);
    f->tag("PT_CD")->insert("ZZZZZZ", 1);
    FAIL();
  } catch (const CdxError& e) {
    EXPECT_EQ(e.info().GENCODE, quim::rt::EG_CORRUPTION);
    EXPECT_NE(e.info().DESCRIPTION.find("rebuilt"), std::string::npos);
  }
  std::vector<CdxFile::TagBuild> builds(1);
  builds[0].spec = {"PT_CD", "PTCODE", "", 6};
  for (auto& [k, r] : cd) builds[0].entries.push_back({k, r});
  CdxFile::rebuild(dir.file("party.cdx"), std::move(builds));
  auto f = CdxFile::open(path);
  EXPECT_EQ(walk(*f->tag("PT_CD")), cd);
  EXPECT_EQ(f->tags().size(), 1u);
  EXPECT_EQ(fs::directory_iterator(dir.path())->path().filename(), "PARTY.CDX");  // no leftovers
}

// ---------------------------------------------------------------------------
// Two processes on one file.

namespace {

// Runs `fn` in a child process; returns its exit status (0 = success).
template <class F>
int in_child(F fn) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int rc = 1;
    try {
      rc = fn() ? 0 : 2;
    } catch (...) {
      rc = 3;
    }
    ::_exit(rc);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

}  // namespace

TEST(CdxShared, AnotherProcessSeesChangesAfterTheyAreWritten) {
  TempDir dir;
  std::string path = dir.file("S.CDX");
  {
    auto f = CdxFile::create(path);
    std::vector<CdxEntry> e;
    for (std::uint32_t r = 1; r <= 3000; ++r) e.push_back({"K" + std::to_string(r * 7 % 3001), r});
    f->add_tag({"T", "K", "", 6}, e);
  }
  auto f = CdxFile::open(path);
  CdxTag& tag = *f->tag("T");
  Walk before = walk(tag);  // pages now cached here
  CdxCursor c(tag);
  ASSERT_EQ(c.seek("K1000"), CdxCursor::Seek::Found);
  const std::uint32_t stood_on = c.recno();

  ASSERT_EQ(in_child([&] {
              auto g = CdxFile::open(path);
              CdxTag& t = *g->tag("T");
              for (std::uint32_t r = 5000; r < 5400; ++r) t.insert("K1000" + std::to_string(r), r);
              t.remove("K7", 1);
              g->add_tag({"NEWTAG", "X", "", 2}, {{"XY", 9}});
              return true;
            }),
            0);
  Walk after = walk(tag);
  EXPECT_EQ(after.size(), before.size() + 400 - 1);
  EXPECT_EQ(std::count_if(after.begin(), after.end(), [](auto& e) { return e.second >= 5000; }), 400);
  // The cursor finds its entry again and steps into the new keys.
  EXPECT_EQ(c.recno(), stood_on);
  ASSERT_TRUE(c.next());
  EXPECT_EQ(c.key(), "K10005");
  ASSERT_NE(f->tag("NEWTAG"), nullptr);
  EXPECT_EQ(walk(*f->tag("NEWTAG")), (Walk{{"XY", 9}}));
}

// A writer whose own change was the last one keeps its file header between
// locks; once another process changed the file it must take up the new one:
// here the pages the other process freed, which splits use before the file
// grows.
TEST(CdxShared, AWriterTakesUpTheFileHeaderAnotherProcessChanged) {
  TempDir dir;
  std::string path = dir.file("H.CDX");
  {
    auto f = CdxFile::create(path);
    std::vector<CdxEntry> e;
    for (std::uint32_t r = 1; r <= 3000; ++r) e.push_back({"K" + std::to_string(r * 7 % 3001), r});
    f->add_tag({"T", "K", "", 6}, e);
    f->add_tag({"U", "K", "", 6}, e);
  }
  auto f = CdxFile::open(path);
  CdxTag& t = *f->tag("T");
  ASSERT_TRUE(t.insert("A0", 9000));
  ASSERT_TRUE(t.insert("A1", 9001));
  ASSERT_EQ(in_child([&] { return CdxFile::open(path)->delete_tag("U"); }), 0);
  const auto size = fs::file_size(path);
  for (std::uint32_t r = 10000; r < 10600; ++r) ASSERT_TRUE(t.insert("B" + std::to_string(r), r));
  EXPECT_EQ(fs::file_size(path), size);
  EXPECT_EQ(f->tag("U"), nullptr);
  auto again = CdxFile::open(path, true);
  EXPECT_EQ(again->tag("U"), nullptr);
  EXPECT_EQ(walk(*again->tag("T")).size(), 3000u + 2 + 600);
}

// A reader that has read pages ahead of its walk (but not yet used them)
// must not use them once another process changed the file.
TEST(CdxShared, PagesReadAheadAreDroppedWhenAnotherProcessChangesThem) {
  TempDir dir;
  std::string path = dir.file("A.CDX");
  {
    auto f = CdxFile::create(path);
    std::vector<CdxEntry> e;
    for (std::uint32_t r = 1; r <= 3000; ++r) e.push_back({"K" + std::to_string(100000 + r), r});
    f->add_tag({"T", "K", "", 8}, e);
  }
  auto f = CdxFile::open(path);
  CdxTag& tag = *f->tag("T");
  CdxCursor c(tag);
  ASSERT_TRUE(c.first());  // the first leaf read, the following pages with it
  ASSERT_EQ(in_child([&] {
              auto g = CdxFile::open(path);
              CdxTag& t = *g->tag("T");
              // Changes spread over every leaf of the tag.
              for (std::uint32_t r = 1; r <= 3000; r += 10) t.remove("K" + std::to_string(100000 + r), r);
              for (std::uint32_t r = 1; r <= 3000; r += 10) t.insert("K" + std::to_string(100000 + r) + "Z", r + 5000);
              return true;
            }),
            0);
  Walk after = walk(tag);
  ASSERT_EQ(after.size(), 3000u);
  EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));
  EXPECT_EQ(std::count_if(after.begin(), after.end(), [](auto& e) { return e.second > 5000; }), 300);
  EXPECT_EQ(std::count_if(after.begin(), after.end(), [](auto& e) { return e.first.back() == 'Z'; }), 300);
}

TEST(CdxShared, TheIndexLockKeepsOtherWritersWaiting) {
  TempDir dir;
  std::string path = dir.file("L.CDX");
  CdxFile::create(path)->add_tag({"T", "K", "", 4}, {});
  auto f = CdxFile::open(path);
  int pipefd[2];
  ASSERT_EQ(::pipe(pipefd), 0);
  f->lock();
  f->tag("T")->insert("MINE", 1);
  pid_t pid = ::fork();
  if (pid == 0) {
    int rc = 0;
    try {
      auto g = CdxFile::open(path);
      g->tag("T")->insert("CHLD", 2);  // waits for the parent's lock
      Walk w = walk(*g->tag("T"));
      rc = w == Walk{{"CHLD", 2}, {"MINE", 1}} ? 0 : 2;
      char b = 'x';
      if (::write(pipefd[1], &b, 1) != 1) rc = 4;
    } catch (...) {
      rc = 3;
    }
    ::_exit(rc);
  }
  ::usleep(200 * 1000);
  ::fcntl(pipefd[0], F_SETFL, O_NONBLOCK);
  char b;
  EXPECT_EQ(::read(pipefd[0], &b, 1), -1);  // still waiting
  f->unlock();
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(walk(*f->tag("T")), (Walk{{"CHLD", 2}, {"MINE", 1}}));
  ::close(pipefd[0]);
  ::close(pipefd[1]);
}

// A change that meets a damaged page half way (here: the right neighbour of
// a leaf that must split) writes nothing of its lock's changes and leaves the
// file marked for a rebuild, so the table and its index never silently part.
TEST(CdxDamage, AChangeFailingHalfWayMarksTheIndexForRebuild) {
  TempDir dir;
  std::string path = dir.file("H.CDX");
  std::vector<CdxEntry> entries;
  for (std::uint32_t r = 1; r <= 3000; ++r) {
    char k[16];
    std::snprintf(k, sizeof k, "K%05u", r * 10);
    entries.push_back({k, r});
  }
  CdxFile::create(path)->add_tag({"T", "K", "", 8}, entries);
  // Find the first leaf and its right neighbour through the page layouts.
  std::string bytes = read_bytes(path);
  namespace cx = quim::dbf::cdx;
  auto u8 = [&](std::size_t off) { return reinterpret_cast<const std::uint8_t*>(bytes.data()) + off; };
  cx::TagHeader fh = cx::decode_header(u8(0), path, 0);
  cx::Node n;
  cx::decode_node(u8(fh.root), fh.root, fh.key_length, ' ', n, path);
  cx::TagHeader th = cx::decode_header(u8(n.recnos[0]), path, n.recnos[0]);
  std::uint32_t page = th.root;
  for (cx::decode_node(u8(page), page, 8, ' ', n, path); !n.leaf(); cx::decode_node(u8(page), page, 8, ' ', n, path))
    page = n.children[0];
  std::uint32_t right = n.right;
  ASSERT_NE(right, quim::dbf::cdx::kNoPage);
  bytes[right] = 9;  // the neighbour's page kind is garbage
  write_bytes(path, bytes);

  auto f = CdxFile::open(path);
  CdxTag& t = *f->tag("T");
  bool failed = false;
  {
    CdxFile::LockGuard lock(*f);
    for (int i = 0; i < 500 && !failed; ++i) {
      try {
        t.insert("K0000" + std::to_string(i % 10) + std::string(1, char('a' + i / 10)), 5000 + i);
      } catch (const CdxError&) {
        failed = true;
      }
    }
  }
  ASSERT_TRUE(failed);
  std::string after = read_bytes(path);
  EXPECT_EQ(after[0x100], 1);
  after[0x100] = 0;
  EXPECT_TRUE(after == bytes);  // nothing else written
  try {
    CdxFile::open(path);
    ADD_FAILURE() << "a file marked for rebuild opened";
  } catch (const CdxError& e) {
    EXPECT_NE(e.info().DESCRIPTION.find("rebuilt"), std::string::npos) << e.info().DESCRIPTION;
  }
}

// A writer killed at any moment leaves a file that either reads whole, with
// exactly the changes it finished, or says it must be rebuilt.
TEST(CdxShared, AWriterKilledAtAnyMomentLeavesAReadableOrMarkedFile) {
  TempDir dir;
  std::string path = dir.file("K.CDX");
  auto key_of = [](std::uint32_t i) {
    char k[16];
    std::snprintf(k, sizeof k, "%08u", (i * 2654435761u) % 100000000u);
    return std::string(k);
  };
  int marked = 0, whole = 0;
  for (int round = 0; round < 8; ++round) {
    fs::remove(path);
    CdxFile::create(path)->add_tag({"T", "K", "", 8}, {});
    pid_t pid = ::fork();
    if (pid == 0) {
      try {
        auto f = CdxFile::open(path);
        CdxTag& t = *f->tag("T");
        for (std::uint32_t i = 1;; ++i) t.insert(key_of(i), i);
      } catch (...) {
      }
      ::_exit(1);
    }
    ::usleep(useconds_t(20000 + round * 7000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    try {
      auto f = CdxFile::open(path, true);
      Walk w = walk(*f->tag("T"));
      // Exactly the first k inserts, for some k.
      std::vector<std::pair<std::string, std::uint32_t>> want;
      for (std::uint32_t i = 1; i <= w.size(); ++i) want.emplace_back(key_of(i), i);
      std::sort(want.begin(), want.end());
      ASSERT_EQ(w, want) << "round " << round;
      ++whole;
    } catch (const CdxError& e) {
      EXPECT_NE(e.info().DESCRIPTION.find("rebuilt"), std::string::npos) << e.info().DESCRIPTION;
      ++marked;
    }
  }
  EXPECT_GT(whole, 0);
}

// A write the system refuses (here: the file may not grow) is reported as a
// failure, and the file is left marked for a rebuild rather than half right.
TEST(CdxDamage, AFailedWriteIsReportedAndLeavesTheFileMarked) {
  TempDir dir;
  std::string path = dir.file("W.CDX");
  CdxFile::create(path)->add_tag({"T", "K", "", 20}, {});
  const auto limit = fs::file_size(path) + 4 * 512;
  int rc = in_child([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit rl{rlim_t(limit), rlim_t(limit)};
    if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) return false;
    auto f = CdxFile::open(path);
    CdxTag& t = *f->tag("T");
    try {
      for (std::uint32_t i = 1; i < 100000; ++i) {
        CdxFile::LockGuard lock(*f);
        t.insert("KEY" + std::to_string(i * 7919), i);
      }
    } catch (const CdxError& e) {
      return e.info().GENCODE == quim::rt::EG_WRITE && e.info().OSCODE == EFBIG;
    }
    return false;
  });
  ASSERT_EQ(rc, 0);
  try {
    CdxFile::open(path);
    ADD_FAILURE() << "a file whose write failed opened as sound";
  } catch (const CdxError& e) {
    EXPECT_NE(e.info().DESCRIPTION.find("rebuilt"), std::string::npos) << e.info().DESCRIPTION;
  }
}
