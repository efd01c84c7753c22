// The file runs over all principals: what the pick list offers, a
// cancelled pick, and the current principal put back when a run fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "data/dbfcreate.h"
#include "data/filesystem.h"
#include "data/inventory/masters/pcompany.h"
#include "data/settings_store.h"
#include "maintenance/startup/principals.h"

#include "maintenance/prep_support.h"

namespace {

using namespace quim;
using namespace quim::maintenance::startup;
using rt::Usual;

class AllPrincipals : public test::PreparedShell {
 protected:
  void SetUp() override {
    PreparedShell::SetUp();
    saved_dialog_ = data::settings_store_services().settings_dialog;
    data::settings_store_services().settings_dialog = nullptr;
    saved_fs_ = data::file_system_services();
    settings::sysconst().MULTIPCOMP = true;
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<data::inventory::PCOMPANY>(closed);
    ASSERT_TRUE(data::DBFCREATE(*t));
    ASSERT_TRUE(data::CREATEALLINDEX(*t));
    auto pc = data::open_table<data::inventory::PCOMPANY>();
    for (const char* code : {"3", "1", "2"}) {
      ASSERT_TRUE(pc->APPEND());
      pc->FIELDPUT(Usual("PCCODE"), Usual(code));
      ASSERT_TRUE(pc->COMMITANDUNLOCK());
    }
    pc->CLOSE();
    settings::vxconst().PCOMP = "2";
  }
  void TearDown() override {
    data::settings_store_services().settings_dialog = saved_dialog_;
    data::file_system_services() = saved_fs_;
    PreparedShell::TearDown();
  }
  std::function<bool(const rt::Usual&, bool)> saved_dialog_;
  data::FileSystemServices saved_fs_;
};

TEST_F(AllPrincipals, EachCompanyWideTableIsOfferedOnceAndEachPrincipalsTablesForEveryPrincipal) {
  const std::vector<std::string> codes = all_principal_codes();
  ASSERT_EQ(codes, (std::vector<std::string>{"1", "2", "3"}));
  const std::vector<OfferedFile> files = files_of_all_principals(codes);
  auto count = [&files](const std::string& row) {
    return std::count_if(files.begin(), files.end(), [&row](const OfferedFile& f) { return f.row() == row; });
  };
  EXPECT_EQ(count("CUSTOMER"), 1);
  EXPECT_EQ(count("1PRODUCT"), 1);
  EXPECT_EQ(count("2PRODUCT"), 1);
  EXPECT_EQ(count("3PRODUCT"), 1);
  EXPECT_EQ(count("REPMAST"), 0);  // no table of this program
}

TEST_F(AllPrincipals, ACancelledPickChangesNoPrincipal) {
  bool asked = false;
  data::file_system_services().pick_files = [&asked](const data::FilePick& p) -> std::optional<std::vector<bool>> {
    asked = true;
    EXPECT_EQ(p.title, "Select Files to Repair");
    EXPECT_FALSE(p.preselected);
    return std::nullopt;
  };
  EXPECT_FALSE(ALLPCFILESYSTEMCREATE(*shell_, "R", false, true));
  EXPECT_TRUE(asked);
  EXPECT_EQ(settings::vxconst().PCOMP, "2");
}

TEST_F(AllPrincipals, ThePrincipalComesBackWhenARunFails) {
  std::vector<std::string> seen;
  data::file_system_services().progress_window = [&seen](std::string_view, bool,
                                                         const std::function<void(const Usual&)>&) {
    seen.push_back(settings::vxconst().PCOMP);
    if (seen.size() == 2) throw std::runtime_error("the disk went away");
  };
  data::file_system_services().pick_files = [](const data::FilePick& p) -> std::optional<std::vector<bool>> {
    return std::vector<bool>(p.rows.size(), true);
  };
  EXPECT_THROW(ALLPCFILESYSTEMCREATE(*shell_, "I", true, true), std::runtime_error);
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(settings::vxconst().PCOMP, "2");
  EXPECT_EQ(settings::vxconst().CONSTDBF, "2WVCONST.DBF");

  // The structure check of every principal puts it back as well.
  seen.clear();
  data::file_system_services().progress_window = [&seen](std::string_view, bool,
                                                         const std::function<void(const Usual&)>&) {
    seen.push_back(settings::vxconst().PCOMP);
    if (seen.size() == 3) throw std::runtime_error("the disk went away");
  };
  EXPECT_THROW(STRUCTUREVERIFYFORALLPRINCIPLES(*shell_), std::runtime_error);
  EXPECT_EQ(settings::vxconst().PCOMP, "2");
}

}  // namespace
