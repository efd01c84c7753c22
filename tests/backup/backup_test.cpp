// The backups and the restore of a company, below the windows: the names of
// the archives, what goes into one, an archive read back by unzip as well
// as by our reader, and a restore that puts back all of its tables or none,
// also when a file call fails half-way and while another station works.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "backup/backup_files.h"
#include "backup/restoredata.h"
#include "data/nodetable.h"
#include "platform/archive/zip.h"
#include "platform/dbf/table.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "util/strings.h"
#include "sample/sample.h"
#include "support/fault_layer.h"
#include "support/program_sample.h"
#include "support/fault_loop.h"
#include "support/temp_dir.h"

#include "backup/backup_support.h"

namespace quim::backup {
namespace {

namespace fs = std::filesystem;
using rt::Array;
using rt::Usual;

TEST(BackupNames, FollowTheWorkingDateAndKeepDottedFolders) {
  EXPECT_EQ(date_stamp(ymd(2008, 4, 5)), "050408");
  EXPECT_EQ(archive_of_day(ymd(2008, 4, 5), ".ZIP"), "BK050408.ZIP");
  EXPECT_EQ(archive_of_day(ymd(2008, 3, 31), ".ZIP"), "BK310308.ZIP");
  EXPECT_EQ(monthly_name("VxData", ymd(2013, 3, 5), ".Zip"), "VxData03.Zip");
  EXPECT_EQ(set_name("VxData", ".Zip"), "VxData.Zip");
  // Only the file name's extension is replaced, whatever the folders hold.
  const std::pair<const char*, const char*> bkf[] = {
      {"/data.08/CO1/BK050408.ZIP", "/data.08/CO1/BK050408.BKF"},
      {"C:\\DATA.08\\CO1\\BK050408.ZIP", "C:\\DATA.08\\CO1\\BK050408.BKF"},
      {"/bk/VxData04.Zip", "/bk/VxData04.BKF"},
      {"/bk/VxData", "/bk/VxData.BKF"},
  };
  for (const auto& [in, out] : bkf) EXPECT_EQ(with_bkf_extension(in), out) << in;
  EXPECT_EQ(last_name("C:\\APP\\CO1"), "CO1");
  EXPECT_EQ(last_name("/srv/data/COMP01/"), "COMP01");
  EXPECT_EQ(last_name("COMP01"), "COMP01");
  EXPECT_EQ(local_folder("COMP01", "/opt/quim"), "/opt/quim/COMP01");
  EXPECT_EQ(local_folder("D:\\DATA\\COMP01", "/opt/quim"), "/DATA/COMP01");
  EXPECT_EQ(local_folder("  ", "/opt/quim"), "");
}

TEST(BackupNames, MonthEndRemindersOfTheDailyBackup) {
  EXPECT_NE(month_end_reminder(ymd(2013, 4, 1)).find("It's first April."), std::string::npos);
  EXPECT_NE(month_end_reminder(ymd(2013, 3, 31)).find("It's the last day of March month."), std::string::npos);
  EXPECT_NE(month_end_reminder(ymd(2013, 3, 30)).find("It's Second last day of March month."), std::string::npos);
  EXPECT_NE(month_end_reminder(ymd(2012, 2, 28)).find("Second last day of February"), std::string::npos);
  EXPECT_NE(month_end_reminder(ymd(2012, 2, 29)).find("last day of February"), std::string::npos);
  EXPECT_EQ(month_end_reminder(ymd(2013, 3, 15)), "");
}

class BackupFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    program = root.path() + "/prog";
    company = program + "/COMP01";
    fs::create_directories(company);
    make_products(program + "/COMPANY.DBF", {"AB1"});
    make_products(company + "/PRODUCT.DBF", {"P1", "P2"});
    write(company + "/acst.rep", "saved");
    write(company + "/Layout.PRN", "printer");
    write(company + "/notes.txt", "not backed up");
    write(company + "/Old.zip", "an older archive");
  }
  std::set<std::string> names(const std::vector<archive::Member>& m) {
    std::set<std::string> out;
    for (const auto& x : m) out.insert(x.name);
    return out;
  }
  test::TempDir root{"backup_folders"};
  std::string program, company;
};

TEST_F(BackupFolders, ProgramTablesAtTheRootCompanyFilesUnderItsLastName) {
  std::string why;
  const auto m = backup_members(program, company, &why);
  EXPECT_EQ(why, "");
  EXPECT_EQ(names(m), (std::set<std::string>{"COMPANY.DBF", "COMPANY.FPT", "COMPANY.CDX", "COMP01/PRODUCT.DBF",
                                             "COMP01/PRODUCT.FPT", "COMP01/PRODUCT.CDX", "COMP01/acst.rep",
                                             "COMP01/Layout.PRN"}));
  // Without a company: the program folder with its folders.
  EXPECT_TRUE(names(backup_members(program, "", &why)).count("COMP01/PRODUCT.DBF"));
  EXPECT_TRUE(backup_members(program, company + "/gone", &why).empty());
  EXPECT_NE(why.find("cannot be read"), std::string::npos);
}

TEST_F(BackupFolders, TheArchiveIsWholeForUnzipAndLeavesTheUsersFilesAlone) {
  const std::string dest = root.path() + "/usb/Backup/COMP01";
  write(dest + "/Company.Dbf", "the user's own file");
  write(dest + "/CONTROL", "the user's own file too");
  std::string why;
  const auto members = backup_members(program, company, &why);
  const BackupOutcome out = make_backup(dest + "/BK050408.Zip", members);
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_EQ(std::system(("unzip -tqq '" + out.archive + "' >/dev/null").c_str()), 0);
  EXPECT_TRUE(archive::verify(out.archive, members).ok);
  EXPECT_EQ(bytes_of(dest + "/Company.Dbf"), "the user's own file");
  EXPECT_EQ(bytes_of(dest + "/CONTROL"), "the user's own file too");
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(dest)) left.insert(e.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"BK050408.Zip", "CONTROL", "Company.Dbf"}));
}

TEST_F(BackupFolders, AFailedBackupLeavesNoArchiveAndTheOlderOneAsItWas) {
  std::string why;
  auto members = backup_members(program, company, &why);
  // A folder that cannot be made: a file stands where it would go.
  write(root.path() + "/blocked", "a file");
  BackupOutcome out = make_backup(root.path() + "/blocked/Backup/BK050408.ZIP", members);
  EXPECT_FALSE(out.ok);
  EXPECT_NE(out.message.find("Can not create the folder"), std::string::npos) << out.message;
  // A member gone while packing: the older archive of the day stays.
  const std::string dest = root.path() + "/bk/BK050408.ZIP";
  write(dest, "yesterday's archive");
  members.push_back({company + "/VANISHED.REP", "COMP01/VANISHED.REP"});
  out = make_backup(dest, members);
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(bytes_of(dest), "yesterday's archive");
  EXPECT_EQ(std::distance(fs::directory_iterator(root.path() + "/bk"), fs::directory_iterator{}), 1);
  // Nothing to back up is said so.
  EXPECT_FALSE(make_backup(dest, {}).ok);
}

// Every file call of a backup failing in turn (a medium that fills up, a
// write or a sync that fails): either the new archive is in place and
// whole, or yesterday's archive of the name is as it was and nothing else
// is left beside it.
TEST_F(BackupFolders, AFailedFileCallAnywhereLeavesYesterdaysArchiveAndNoPartialFile) {
  std::string why;
  const auto members = backup_members(program, company, &why);
  const std::string dest = root.path() + "/medium";
  const std::string zip = dest + "/BK050408.ZIP";
  std::string message;
  test::FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  auto prepare = [&] {
    fs::remove_all(dest);
    write(zip, "yesterday's archive");
  };
  auto run = [&] {
    const BackupOutcome out = make_backup(zip, members);
    message = out.message;
    return out.ok;
  };
  auto check = [&](const test::FaultRun& r) {
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dest)) left.insert(e.path().filename().string());
    EXPECT_EQ(left, std::set<std::string>{"BK050408.ZIP"}) << message;
    if (r.reported) {
      EXPECT_TRUE(archive::verify(zip, members).ok);
    } else {
      EXPECT_FALSE(message.empty());
      EXPECT_EQ(bytes_of(zip), "yesterday's archive") << message;
    }
  };
  EXPECT_GT(test::for_each_fault(faults, prepare, run, check), 2);
  // A read of a table, or of the archive read back, that fails.
  EXPECT_GT(test::for_each_fault(faults, prepare, run, check, test::kReadAndCloseFaults), 2);
}

// A table held under its file lock by another station (a long save) is
// waited for a moment and then named: no archive is made of it half-way.
TEST_F(BackupFolders, ATableLockedAtAnotherStationIsWaitedForAndNamed) {
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int rc = 1;
    {
      dbf::Table t;
      if (t.open(company + "/PRODUCT.DBF") && t.flock()) {
        char c = 'r';
        if (::write(ready[1], &c, 1) == 1 && ::read(done[0], &c, 1) == 1) rc = 0;
      }
    }
    ::_exit(rc);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  std::string why;
  const auto members = backup_members(program, company, &why);
  const std::string zip = root.path() + "/bk/BK050408.ZIP";
  const BackupOutcome out = make_backup(zip, members);
  EXPECT_FALSE(out.ok);
  EXPECT_NE(out.message.find("PRODUCT.DBF is being changed at another station"), std::string::npos) << out.message;
  EXPECT_FALSE(fs::exists(zip));
  c = 'd';
  ASSERT_EQ(::write(done[1], &c, 1), 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
  // Once it is free, the backup is made.
  EXPECT_TRUE(make_backup(zip, members).ok);
}

// ---------------------------------------------------------------- restore

class Restore : public BackupFolders {
 protected:
  void SetUp() override {
    BackupFolders::SetUp();
    make_products(company + "/BATCH.DBF", {"B1"});
    std::string why;
    const BackupOutcome out = make_backup(root.path() + "/bk/BK040408.ZIP", backup_members(program, company, &why));
    ASSERT_TRUE(out.ok) << out.message;
    zip = out.archive;
    archived_products = products(company + "/PRODUCT.DBF");
    archived_batch = products(company + "/BATCH.DBF");
    // The day's work after the backup.
    make_products(company + "/PRODUCT.DBF", {"P9", "P1", "P2", "P3"});
    make_products(company + "/BATCH.DBF", {"B7", "B8"});
    today_products = products(company + "/PRODUCT.DBF");
    today_batch = products(company + "/BATCH.DBF");
  }
  std::vector<std::string> leftovers() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(company))
      if (e.path().filename().string().rfind(".restore-", 0) == 0) out.push_back(e.path().string());
    return out;
  }
  std::string zip, archived_products, archived_batch, today_products, today_batch;
};

TEST_F(Restore, ChosenTablesComeBackWithTheirMemosAndAWorkingIndex) {
  const RestoreOutcome r = restore_tables(zip, company, {"PRODUCT", "batch"});
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.restored, (std::vector<std::string>{"PRODUCT", "BATCH"}));
  EXPECT_EQ(products(company + "/PRODUCT.DBF"), archived_products);
  EXPECT_EQ(products(company + "/BATCH.DBF"), archived_batch);
  EXPECT_NE(archived_products, today_products);
  // The program folder's own tables stay as they are.
  EXPECT_EQ(products(program + "/COMPANY.DBF"), "AB1=note of AB1;");
  EXPECT_TRUE(leftovers().empty());
  // A table chosen that the archive lacks is named; the others come back.
  make_products(company + "/BATCH.DBF", {"B7", "B8"});
  const RestoreOutcome some = restore_tables(zip, company, {"CUSTOMER", "BATCH"});
  ASSERT_TRUE(some.ok) << some.message;
  EXPECT_EQ(some.restored, std::vector<std::string>{"BATCH"});
  EXPECT_EQ(some.not_in_archive, std::vector<std::string>{"CUSTOMER"});
  EXPECT_EQ(products(company + "/BATCH.DBF"), archived_batch);
}

TEST_F(Restore, ATableTheArchiveLacksOrADamagedOneChangesNothing) {
  RestoreOutcome r = restore_tables(zip, company, {"CUSTOMER", "SUPPLIER"});
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("None of the tables chosen is in the backup file"), std::string::npos) << r.message;
  // An archive whose table is cut short.
  const std::string bad = root.path() + "/bk/BK030408.ZIP";
  const std::string head = bytes_of(company + "/BATCH.DBF").substr(0, 40);
  write(root.path() + "/cut/BATCH.DBF", head);
  ASSERT_TRUE(archive::pack(bad, {{root.path() + "/cut/BATCH.DBF", "COMP01/BATCH.DBF"},
                                  {company + "/PRODUCT.DBF", "COMP01/PRODUCT.DBF"},
                                  {company + "/PRODUCT.FPT", "COMP01/PRODUCT.FPT"}})
                  .ok);
  r = restore_tables(bad, company, {"PRODUCT", "BATCH"});
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("BATCH is not sound"), std::string::npos) << r.message;
  EXPECT_FALSE(restore_tables(root.path() + "/bk/none.zip", company, {"PRODUCT"}).ok);
  EXPECT_FALSE(restore_tables(zip, company, {}).ok);
  EXPECT_EQ(products(company + "/PRODUCT.DBF"), today_products);
  EXPECT_EQ(products(company + "/BATCH.DBF"), today_batch);
  EXPECT_TRUE(leftovers().empty());
}

// An archive of an older version: names with "\", other letter case, the
// tables of another company beside ours.
TEST_F(Restore, AnOlderArchiveMadeByAnotherZipWriterIsRead) {
  const std::string older = root.path() + "/bk/older.zip";
  make_products(root.path() + "/other/PRODUCT.DBF", {"X1"});
  const std::string script =
      "import zipfile,sys\n"
      "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n"
      "z.write(sys.argv[2]+'/PRODUCT.DBF','OTHER\\\\product.dbf')\n"
      "z.write(sys.argv[3]+'/PRODUCT.DBF','comp01\\\\product.dbf')\n"
      "z.write(sys.argv[3]+'/PRODUCT.FPT','comp01\\\\Product.Fpt')\n"
      "z.close()\n";
  write(root.path() + "/mk.py", script);
  // The archived state is what the older writer packs.
  fs::create_directories(root.path() + "/then");
  ASSERT_TRUE(archive::verify(zip).ok);
  for (const char* f : {"PRODUCT.DBF", "PRODUCT.FPT"}) {
    std::string b;
    ASSERT_TRUE(archive::read(zip, std::string("COMP01/") + f, b).ok);
    write(root.path() + "/then/" + f, b);
  }
  ASSERT_EQ(std::system(("python3 '" + root.path() + "/mk.py' '" + older + "' '" + root.path() + "/other' '" +
                         root.path() + "/then'")
                            .c_str()),
            0);
  const RestoreOutcome r = restore_tables(older, company, {"PRODUCT"});
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(products(company + "/PRODUCT.DBF"), archived_products);
}

// Every file call of the restore failing in turn: the company holds all of
// the archive's tables or all of today's, each one whole and readable.
TEST_F(Restore, AFailedFileCallAnywhereLeavesAllOldOrAllNew) {
  test::FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  const std::string before_p = bytes_of(company + "/PRODUCT.DBF"), before_b = bytes_of(company + "/BATCH.DBF");
  std::string message;
  const long faulted = test::for_each_fault(
      faults,
      [&] {
        for (const std::string& d : leftovers()) fs::remove_all(d);
        make_products(company + "/PRODUCT.DBF", {"P9", "P1", "P2", "P3"});
        make_products(company + "/BATCH.DBF", {"B7", "B8"});
      },
      [&] {
        const RestoreOutcome r = restore_tables(zip, company, {"PRODUCT", "BATCH"});
        message = r.message;
        return r.ok;
      },
      [&](const test::FaultRun& r) {
        const std::string p = products(company + "/PRODUCT.DBF"), b = products(company + "/BATCH.DBF");
        if (r.reported) {
          EXPECT_EQ(p, archived_products);
          EXPECT_EQ(b, archived_batch);
          return;
        }
        EXPECT_FALSE(message.empty());
        if (!r.mode->sticky) {
          EXPECT_EQ(p, today_products) << message;
          EXPECT_EQ(b, today_batch) << message;
          EXPECT_TRUE(leftovers().empty() || message.find("kept in") != std::string::npos) << message;
          return;
        }
        // A disk that refuses every later call: every table is readable
        // as one of its two states, and what could not go back is kept.
        // or, when it could not go back, is kept aside and named.
        const bool kept = message.find("kept in") != std::string::npos;
        EXPECT_TRUE(p == today_products || p == archived_products || kept) << p << " / " << message;
        EXPECT_TRUE(b == today_batch || b == archived_batch || kept) << b << " / " << message;
        if (p != today_products || b != today_batch) EXPECT_TRUE(kept) << message;
      });
  EXPECT_GT(faulted, 10);
}

// A second station with the company open: the restore is refused and the
// tables stay as they are; once it has gone, the restore may begin.
TEST_F(Restore, IsRefusedWhileAnotherStationHasTheCompanyOpen) {
  rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, company + "/"};
  data::GLOBALCLOSE();
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int rc = 1;
    if (data::GLOBALOPEN()) {
      char c = 'r';
      if (::write(ready[1], &c, 1) == 1 && ::read(done[0], &c, 1) == 1) rc = 0;
    }
    data::GLOBALCLOSE();
    ::_exit(rc);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_NE(restore_refusal().find("open at another station"), std::string::npos);
  c = 'd';
  ASSERT_EQ(::write(done[1], &c, 1), 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(restore_refusal(), "");
  data::GLOBALCLOSE();
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
  EXPECT_EQ(products(company + "/PRODUCT.DBF"), today_products);
}

}  // namespace
}  // namespace quim::backup

namespace quim::backup {
namespace {

// The sample company as the program writes it: backed up whole and read
// back, one table restored.
TEST(SampleCompany, IsBackedUpWholeAndATableRestored) {
  test::TempDir prog{"backup_sample"};
  const sample::Summary written = test::write_program_sample(prog.path());
  ASSERT_TRUE(written.ok) << written.error;
  const std::string company = prog.path() + "/" + sample::kSampleAlias;
  std::string why;
  const auto members = backup_members(prog.path(), company, &why);
  ASSERT_EQ(why, "");
  const BackupOutcome out = make_backup(prog.path() + "/bk/BK010425.ZIP", members);
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_EQ(std::system(("unzip -tqq '" + out.archive + "' >/dev/null").c_str()), 0);
  const RestoreOutcome r = restore_tables(out.archive, company, {"PRODUCT"});
  EXPECT_TRUE(r.ok) << r.message;
}

}  // namespace
}  // namespace quim::backup
