// The key expressions of the fixture tables, compiled by our expression
// compiler and evaluated on each record, give exactly the key bytes the other
// implementation stored in its index, entry by entry.
#include <gtest/gtest.h>

#include <string>

#include "platform/dbf/cdx.h"
#include "platform/dbf/table.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/record.h"
#include "platform/runtime/settings.h"
#include "support/temp_dir.h"

using namespace quim;

namespace {

std::string data(const std::string& name) { return std::string(QUIM_TEST_DATA) + "/" + name; }

struct FixtureKey {
  const char* tag;
  const char* key;  // as the fixture's description writes it
};

TEST(FixtureKeys, BigLineKeysEvaluateToTheStoredBytes) {
  test::TempDir dir("quim_fixture_keys");
  std::string dbf = dir.copy(data("BIGLINE.DBF"), "BIGLINE.DBF");
  std::string cdx = dir.copy(data("BIGLINE.CDX"), "BIGLINE.CDX");
  rt::SettingGuard deleted(&rt::RunSettings::deleted, false);

  dbf::Table table;
  ASSERT_TRUE(table.open(dbf, {.shared = true, .read_only = true, .production_index = false}));
  auto index = dbf::CdxFile::open(cdx, true);
  rt::RecordScope on_table(&table);

  for (FixtureKey fk : {FixtureKey{"BL_KEY", "BLKEY"}, FixtureKey{"BL_DT", "DToS( BLDATE ) + Str( BLNO, 7 )"}}) {
    SCOPED_TRACE(fk.tag);
    dbf::CdxTag* tag = index->tag(fk.tag);
    ASSERT_NE(tag, nullptr);
    rt::Expression key = rt::Expression::compile(fk.key);
    dbf::CdxCursor cursor(*tag);
    std::size_t entries = 0, mismatches = 0;
    for (bool ok = cursor.first(); ok; ok = cursor.next()) {
      table.go_to(cursor.recno());
      std::string ours = key.eval().str();
      ours.resize(cursor.key().size(), ' ');
      if (ours != cursor.key() && ++mismatches <= 3)
        ADD_FAILURE() << "record " << cursor.recno() << ": ours [" << ours << "] stored [" << cursor.key() << "]";
      ++entries;
    }
    EXPECT_EQ(entries, 60000u);
    EXPECT_EQ(mismatches, 0u);
  }
}

}  // namespace
