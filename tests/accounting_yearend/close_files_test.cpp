// The closing's file lists and copies: names as the lists hold them, and a
// copy that is whole, brings its memo file, or fails naming the file.
#include "accounting/yearend/closefiles.h"
#include "accounting_yearend/close_support.h"

namespace quim::test {
namespace {

using accounting::yearend::FileEntry;

void write(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

TEST(ClosingFiles, ATableArrivesWithItsMemoOrTheStepFailsNamingTheFile) {
  TempDir from("close_from"), to("close_to");
  write(from.path() + "/NOTE.DBF", std::string(300, 'd'));
  write(from.path() + "/NOTE.FPT", std::string(700, 'm'));
  const auto ok = accounting::yearend::copy_whole_file(from.path() + "/NOTE.DBF", to.path() + "/NOTE.DBF",
                                                       "Copying File NOTE.DBF");
  ASSERT_TRUE(ok) << ok.reason;
  EXPECT_EQ(file_bytes(to.path() + "/NOTE.DBF"), std::string(300, 'd'));
  EXPECT_EQ(file_bytes(to.path() + "/NOTE.FPT"), std::string(700, 'm'));

  const auto gone = accounting::yearend::copy_whole_file(from.path() + "/GONE.DBF", to.path() + "/GONE.DBF",
                                                         "Copying File GONE.DBF");
  EXPECT_FALSE(gone);
  EXPECT_EQ(gone.step, "Copying File GONE.DBF");
  EXPECT_EQ(gone.file, from.path() + "/GONE.DBF");
  EXPECT_FALSE(fs::exists(to.path() + "/GONE.DBF"));
}

TEST(ClosingFiles, ACopyThatCannotBeWrittenLeavesNoFileLookingComplete) {
  TempDir from("close_from"), to("close_to");
  write(from.path() + "/ACCOUNT.DBF", std::string(5000, 'a'));
  FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  for_each_fault(
      faults, [&] { fs::remove(to.path() + "/ACCOUNT.DBF"); },
      [&] {
        return static_cast<bool>(accounting::yearend::copy_whole_file(
            from.path() + "/ACCOUNT.DBF", to.path() + "/ACCOUNT.DBF", "Copying File ACCOUNT.DBF"));
      },
      [&](const FaultRun& r) {
        expect_old_or_new(r, to.path() + "/ACCOUNT.DBF", std::nullopt,
                          [](const std::string& b) { return b == std::string(5000, 'a'); }, {});
      });
}

TEST(ClosingFiles, TheListsNameTheirFilesAsTheClosingLooksForThem) {
  EXPECT_EQ(accounting::yearend::list_file_name(" INV_DTL "), "INV_DTL.DBF");
  EXPECT_EQ(accounting::yearend::list_file_name("WPRNTYPE.DBF"), "WPRNTYPE.DBF");
  accounting::yearend::ClosingContext ctx;
  ctx.PCOMP = "B";
  const accounting::yearend::FileList data = accounting::yearend::GETDATAFILES(ctx);
  auto has = [&](const std::string& name, int mode) {
    for (const FileEntry& e : data)
      if (e.name == name) return e.mode == mode;
    return false;
  };
  EXPECT_TRUE(has("BPRODUCT", 1));
  EXPECT_TRUE(has("BSTOCK", 0));
  EXPECT_TRUE(has("FORMAT", 1)) << "shared files keep their own name";
  EXPECT_TRUE(has("BSSALEDT", 2)) << "the sales detail's name is cut to eight characters";
  EXPECT_TRUE(has("SUEXPORT", 2));
  const accounting::yearend::FileList master = accounting::yearend::GETMASTERFILES();
  ASSERT_FALSE(master.empty());
  EXPECT_EQ(master.front().name, "PCOMPANY");
  EXPECT_EQ(master.back().name, "LOCKDTL");
}

}  // namespace
}  // namespace quim::test
