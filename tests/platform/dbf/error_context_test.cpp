// Errors about damaged files say which check failed and at which offset; an
// index expression that fails while a record is saved names its tag and
// index file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/dbf/dbf_file.h"
#include "platform/dbf/fpt.h"
#include "platform/dbf/table.h"
#include "platform/runtime/error.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

using quim::dbf::DbfFile;
using quim::dbf::Table;
using quim::dbf::TableOpen;
using quim::rt::Array;
using quim::rt::RuntimeError;
using quim::rt::Usual;

void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string open_error(const std::string& path) {
  try {
    DbfFile::open(path);
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.info().GENCODE, quim::rt::EG_CORRUPTION) << e.info().DESCRIPTION;
    EXPECT_EQ(e.info().FILENAME, path);
    return e.info().DESCRIPTION;
  }
  return "opened";
}

TEST(ErrorContext, DamagedHeaderNamesTheCheckAndTheOffset) {
  quim::test::TempDir dir("errctx");
  const std::string path =
      DbfFile::create(dir / "T.DBF", {{"CODE", 'C', 6, 0}, {"QTY", 'N', 8, 0}, {"DT", 'D', 8, 0}});
  {
    auto f = DbfFile::open(path, {.shared = false});
    f->append();
    f->append();
  }
  const std::string good = quim::test::read_file_bytes(path);
  struct Case {
    const char* what;
    std::size_t at;
    std::string bytes;  // written at `at`; empty: the file cut there
    const char* expected;
  };
  const Case cases[] = {
      {"unknown version", 0, "\x7F", "(header, offset 0)"},
      {"short header", 20, "", "(header, offset 20)"},
      {"record length", 10, std::string("\x05\x00", 2), "(record length, offset 10)"},
      {"second field's name", 64, std::string(1, '\0'), "(field descriptor, offset 64)"},
      {"numeric width", 64 + 16, std::string(1, '\0'), "(field descriptor, offset 80)"},
      {"date width", 96 + 16, "\x09", "(field descriptor, offset 112)"},
      {"field type", 96 + 11, "X", "(field descriptor, offset 107)"},
      {"record count", 4, std::string("\x09\x00\x00\x00", 4), "(record count, offset 4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    if (c.bytes.empty())
      bytes.resize(c.at);
    else
      bytes.replace(c.at, c.bytes.size(), c.bytes);
    write_bytes(path, bytes);
    EXPECT_NE(open_error(path).find(c.expected), std::string::npos) << open_error(path);
  }
}

TEST(ErrorContext, DamagedMemoNamesTheBlockOffset) {
  quim::test::TempDir dir("errctx");
  const std::string fpt = dir / "M.FPT";
  quim::dbf::FptFile::create(fpt);
  quim::dbf::FptFile m;
  m.open(fpt, false);
  const std::uint32_t block = m.write(0, "a memo");
  std::string bytes = quim::test::read_file_bytes(fpt);
  bytes[block * 64 + 4] = '\x7F';  // a length far beyond the file
  write_bytes(fpt, bytes);
  try {
    m.read(block);
    ADD_FAILURE() << "damaged memo read";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.info().GENCODE, quim::rt::EG_CORRUPTION);
    EXPECT_NE(e.info().DESCRIPTION.find("(memo block, offset 512)"), std::string::npos) << e.info().DESCRIPTION;
  }
}

TEST(ErrorContext, KeyThatFailsOnSaveNamesTagAndIndexFile) {
  quim::test::TempDir dir("errctx");
  const std::string path = Table::create(
      dir / "T.DBF", Array{Usual(Array{Usual("NAME"), Usual("C"), Usual(10), Usual(0)}),
                           Usual(Array{Usual("QTY"), Usual("N"), Usual(5), Usual(0)})});
  Table t;
  ASSERT_TRUE(t.open(path));
  ASSERT_TRUE(t.append());
  t.field_put("NAME", Usual("A"));
  t.commit();
  // Fine for the records there are; a quantity over 100 adds text to a number.
  t.create_order({"ODD", "IIF(QTY > 100, NAME + QTY, NAME)", "", false, false, "", false});
  ASSERT_TRUE(t.rlock());
  t.field_put("QTY", Usual(500LL));
  try {
    t.commit();
    ADD_FAILURE() << "the key was evaluated";
  } catch (const RuntimeError& e) {
    EXPECT_NE(e.info().DESCRIPTION.find("tag ODD in index file " + dir.path() + "/T.CDX"), std::string::npos)
        << e.info().DESCRIPTION;
  }
}

}  // namespace
