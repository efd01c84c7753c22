// A repair as a user runs it in the accounting edition: Maintenance,
// "Update Customer Localities" on the sample company, whose customers have
// no locality yet; the run says "Updation Completed" and each customer whose
// address names a listed locality has it.
#include "app_qt/program_support.h"
#include "data/accounting/registry.h"
#include "data/dbfcheck.h"
#include "data/opened_table.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::apptest;
using rt::Usual;

struct InCompany {
  explicit InCompany(const fs::path& prog)
      : dir{&rt::RunSettings::default_dir, (prog / sample::kSampleAlias).string() + "/"} {
    data::accounting::register_accounting_tables();
  }
  rt::SettingGuard<std::string> dir;
};

// "address|locality" of every customer.
std::vector<std::string> customers(const fs::path& prog) {
  InCompany in(prog);
  std::vector<std::string> out;
  data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol("CUSTOMER"), data::unopened()),
                                       {.access = data::Access::ReadOnly, .order = Usual(0L)});
  if (t)
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1))
      out.push_back(util::rtrim(t->FIELDGET(Usual("CUADDRESS1")).str()) + "|" +
                    util::rtrim(t->FIELDGET(Usual("CULOCALITY")).str()));
  return out;
}

TEST_F(Program, CustomerLocalitiesAreFilledFromTheLocalityListThroughTheMaintenanceMenu) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  {
    InCompany in(prog_.path());
    ASSERT_TRUE(data::check_tables({{"LOCALITY", ""}}, false));
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol("LOCALITY"), data::unopened()), {});
    ASSERT_TRUE(t);
    for (const char* name : {"Market Yard", "Tilak Chowk"}) {
      ASSERT_TRUE(t->APPEND());
      t->FIELDPUT(Usual("LOCNAME"), Usual(name));
      ASSERT_TRUE(t->COMMITANDUNLOCK());
    }
  }
  const std::vector<std::string> before = customers(prog_.path());
  ASSERT_FALSE(before.empty());
  QStringList boxes;
  open_from_accounting_menu(script_, "UPDATECUSTLOCALITY");
  script_.then(
      "Updation Completed",
      [&boxes] {
        answer_boxes(boxes);
        return boxes.filter("Updation Completed").size() > 0;
      },
      [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " " << boxes.join("|").toStdString();
  EXPECT_TRUE(boxes.contains("Information: Updation Completed")) << boxes.join("|").toStdString();
  int filled = 0;
  for (const std::string& c : customers(prog_.path())) {
    const std::string address = c.substr(0, c.find('|')), locality = c.substr(c.find('|') + 1);
    const bool market = address.find("Market Yard") != std::string::npos;
    const bool chowk = address.find("Tilak Chowk") != std::string::npos;
    EXPECT_EQ(locality, market ? "MARKET YARD" : chowk ? "TILAK CHOWK" : "") << c;
    filled += !locality.empty();
  }
  EXPECT_GT(filled, 0);
}

}  // namespace
