// Keys written straight from the record bytes must equal what the key
// expression gives through the evaluator, record for record; shapes the
// writer does not know are left to the evaluator.
#include "platform/dbf/key_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dbf/dbf_file.h"
#include "platform/dbf/table.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/record.h"
#include "support/temp_dir.h"

using quim::dbf::DbfFile;
using quim::dbf::KeyWriter;
using quim::dbf::Table;
using quim::rt::Array;
using quim::rt::Usual;

namespace {

std::string data(const std::string& name) { return std::string(QUIM_TEST_DATA) + "/" + name; }

// Every record's key through the writer and through the evaluator.
void expect_same_keys(const std::string& path, const std::vector<std::string>& texts) {
  auto file = DbfFile::open(path, {.shared = false, .read_only = true});
  std::vector<std::pair<std::string, KeyWriter>> writers;
  for (const std::string& text : texts) {
    auto w = KeyWriter::compile(text, file->fields());
    ASSERT_TRUE(w) << text;
    writers.emplace_back(text, *w);
  }
  std::vector<std::string> records;
  for (std::uint32_t r = 1; r <= file->record_count(); ++r) records.emplace_back(file->record(r));
  file.reset();
  Table t;
  ASSERT_TRUE(t.open(path, {.shared = false, .read_only = true, .production_index = false}));
  for (auto& [text, w] : writers) {
    auto expr = quim::rt::Expression::compile(text);
    for (std::uint32_t r = 1; r <= records.size(); ++r) {
      t.go_to(r);
      Usual v;
      {
        quim::rt::RecordScope scope(&t);
        v = expr.eval();
      }
      ASSERT_TRUE(v.is_string()) << text;
      std::string key(w.length(), '?');
      w.write(records[r - 1].data(), key.data());
      ASSERT_EQ(key, std::string(v.as_string())) << text << " at record " << r;
    }
  }
}

TEST(KeyWriter, AgreesWithTheEvaluatorOverTheFixtureTable) {
  quim::test::TempDir dir("quim_keywriter");
  const std::string path = dir.copy(data("PARTY.DBF"), "PARTY.DBF");
  dir.copy(data("PARTY.FPT"), "PARTY.FPT");
  expect_same_keys(path, {"PTCODE", "UPPER(PTNAME)+DTOS(PTDATE)", "ptTown + upper( ptname )", "DTOS(PTDATE)",
                          "LEFT(PTNAME, 5)+PTCODE", "UPPER(LEFT(PTNAME,100))", "PTLONG", "UPPER(PTLONG)+PTCODE"});
}

TEST(KeyWriter, EdgeValuesAgreeWithTheEvaluator) {
  quim::test::TempDir dir("quim_keywriter");
  const std::string path = Table::create(
      dir / "EDGE.DBF", Array{Usual(Array{Usual("NAME"), Usual("C"), Usual(12), Usual(0)}),
                              Usual(Array{Usual("DT"), Usual("D"), Usual(8), Usual(0)})});
  const char* const dates[] = {"        ", "20240229", "20230229", "20241301", "20240100", "00000101",
                               "2024ab01", "99991231", "00010101", "20240431", "\xff\xff\xff\xff\xff\xff\xff\xff"};
  // The last names put every byte next to a letter's bounds in each place
  // of an eight-byte word.
  const char* const names[] = {"abc\xe9\xff", "\x80\x81zZ", "", "      ", "m\xe0n", "a\tb",
                               "`az{@AZ[\x7f\x80\xe1\xfa", "\xfa\xe1\x80\x7f[ZA@{za`"};
  {
    auto f = DbfFile::open(path, {.shared = false});
    std::string rec = f->blank_record();
    for (const char* d : dates)
      for (const char* n : names) {
        std::string name(n);
        name.resize(12, ' ');
        rec.replace(1, 12, name);
        rec.replace(13, 8, d);
        f->append(rec);
      }
  }
  expect_same_keys(path, {"UPPER(NAME)+DTOS(DT)", "DTOS(DT)+NAME", "LEFT(NAME,2)+UPPER(LEFT(NAME,0))+NAME"});
}

TEST(KeyWriter, LeavesOtherShapesToTheEvaluator) {
  const std::vector<quim::dbf::FieldDesc> fields = {
      {"NAME", 'C', 6, 0, 1}, {"DT", 'D', 8, 0, 7}, {"AMT", 'N', 8, 2, 15}, {"OK", 'L', 1, 0, 23}};
  for (const char* text : {"STR(AMT,8,2)", "AMT", "DT", "UPPER(DT)", "DTOS(NAME)", "TRIM(NAME)", "NAME-NAME",
                           "X->NAME", "NAME+", "NOSUCH", "LEFT(NAME,-1)", "LEFT(NAME,2.5)", "UPPER(NAME",
                           "NAME()", "OK", "LEFT(NAME,0)", "NAME+\"A\"", "M->NAME"})
    EXPECT_FALSE(KeyWriter::compile(text, fields)) << text;
  auto w = KeyWriter::compile("upper ( name ) + dtos(DT)", fields);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->length(), 14u);
}

}  // namespace
