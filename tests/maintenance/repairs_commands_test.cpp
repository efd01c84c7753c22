// The data-utility commands of the main window: the task commands while
// their tasks are not in this version, the launchers' defaults with a task
// that notes what it is asked, and the password-guarded bar-code run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "accounting/edition/mainmenu.h"
#include "app/startup.h"
#include "data/dbfcheck.h"
#include "data/inventory/registry.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "maintenance/repairs/commands.h"
#include "platform/gui/driver.h"
#include "platform/gui/menu.h"
#include "platform/os/process.h"
#include "platform/os/secrets.h"
#include "settings/dialogs/settingsdlg.h"
#include "settings/globalvalues.h"
#include "settings/sysconst.h"
#include "support/company.h"
#include "support/shell_fixture.h"

namespace quim::test {
namespace {

using rt::Symbol;
using rt::Usual;

class RepairCommands : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    app::register_program_vocabulary();
    os::set_secrets_file(secrets_.path() + "/SECRETS");
  }
  void TearDown() override {
    data::GLOBALCLOSE();
    os::set_secrets_file("");
    ShellFixture::TearDown();
  }
  Usual send(const char* command, std::initializer_list<Usual> args = {}) {
    return shell_->send(Symbol(command), args);
  }

  TempDir secrets_{"repair_secrets"};
};

TEST_F(RepairCommands, EveryTaskCommandWithoutItsTaskSaysNotAvailableUnderItsCaptionAndAnswersFalse) {
  // Each command with the task class it opens; a task that is in this
  // version opens its window instead and is left to its own tests.
  const std::pair<const char*, const char*> commands[] = {
      {"UPDATENETRATE", "UPDATENETRATE"},
      {"BALVALID", "BALVALID"},
      {"POBALVALID", "POBALVALID"},
      {"RHREPOST", "RHREPOST"},
      {"DELPOSTING", "DELPOSTING"},
      {"UPDATEBATCH", "UPDATEBATCH"},
      {"UPDATEINSTRATE", "UPDATEINSTRATE"},
      {"UPDATEBATCHPART", "UPDATEBATCHPART"},
      {"CREATEMASTERGROUPDISCOUNT", "CREATEMASTERGROUPDISCOUNT"},
      {"OLDDISTINVPOSTING", "SALESPOST"},
      {"OLDTHIRDINVPOSTING", "SALESPOST"},
      {"OLDTRANSFEROUTPOSTING", "SALESPOST"},
      {"OLDCRDRNOTEPOSTING", "CRDRREPOSTING"},
      {"OLDREPLNOTEPOSTING", "CRDRREPOSTING"},
      {"CHKPKINTEGRITY", "PACKINGREPOSTING"},
      {"CHKCHLNINTEGRITY", "PCHALLANREPOSTING"}};
  for (const auto& [command, task] : commands) {
    if (rt::find_class(Symbol(task))) continue;
    SCOPED_TRACE(command);
    const std::string caption = maintenance::repairs::menu_caption(command, "");
    ASSERT_FALSE(caption.empty());
    const std::size_t before = host_.boxes().size();
    host_.answer_box(gui::id::OK);
    const Usual answer = send(command);
    EXPECT_TRUE(answer.is_logic() && !answer.as_logic());
    ASSERT_EQ(host_.boxes().size(), before + 1);
    EXPECT_EQ(host_.boxes().back().caption, "Not Available");
    EXPECT_EQ(host_.boxes().back().text, accounting::edition::not_available_text(caption));
    EXPECT_EQ(host_.boxes().back().text.find("Completed"), std::string::npos);
  }
  // A launcher asked to run unattended shows nothing; it notes the run it could not make.
  if (rt::find_class(Symbol("PCHALLANREPOSTING"))) return;  // the run is in this version
  const std::size_t before = host_.boxes().size();
  EXPECT_FALSE(send("PCHALLANREPOST").as_logic());
  EXPECT_EQ(host_.boxes().size(), before);
}

// A task that notes the messages it is sent.
struct Noted {
  std::string task, message;
  std::vector<Usual> args;
};
std::vector<Noted>& noted() {
  static std::vector<Noted> n;
  return n;
}
class NOTINGTASK : public rt::Object {
 public:
  explicit NOTINGTASK(std::string name) : name_(std::move(name)) {}
  const rt::ClassInfo& class_info() const override { return *rt::find_class(Symbol(name_)); }
  std::string name_;
};
void register_noting_task(const char* name) {
  static std::vector<std::unique_ptr<rt::ClassInfo>> kept;
  auto note = [name = std::string(name)](const char* message) {
    return [name, message = std::string(message)](rt::Object&, std::span<const Usual> a) {
      noted().push_back({name, message, std::vector<Usual>(a.begin(), a.end())});
      return Usual(true);
    };
  };
  const std::string n = name;
  auto c = std::make_unique<rt::ClassInfo>(
      rt::ClassInfo(name)
          .factory([n] { return rt::Ref<rt::Object>(rt::make_ref<NOTINGTASK>(n)); })
          .method("PBOK", note("PBOK"))
          .method("SHOW", note("SHOW")));
  rt::register_class(*c);
  kept.push_back(std::move(c));
}

bool same_usual(const Usual& a, const Usual& b) {
  if (a.is_nil() || b.is_nil()) return a.is_nil() && b.is_nil();
  if (a.is_string() && b.is_string()) return a.str() == b.str();
  if (a.is_date() && b.is_date()) return a.as_date() == b.as_date();
  if (a.is_logic() && b.is_logic()) return a.as_logic() == b.as_logic();
  if (a.is_object() && b.is_object()) return a.as_object().get() == b.as_object().get();
  return false;
}

TEST_F(RepairCommands, TheLaunchersRunAtOnceOrShowTheWindowWithTheirDefaultDates) {
  for (const char* t : {"SALESPOST", "CRDRREPOSTING", "PACKINGREPOSTING", "PCHALLANREPOSTING"})
    register_noting_task(t);
  settings::set_global("CURRENTDATE", Usual(ymd(2013, 6, 10)));
  settings::set_global("LOCKDATE", Usual(ymd(2013, 6, 30)));
  settings::set_global("STARTFY", Usual(ymd(2013, 4, 1)));
  settings::set_global("ENDFY", Usual(ymd(2014, 3, 31)));
  const Usual shell(rt::Ref<rt::Object>(shell_.get()));
  struct Case {
    const char* what;
    std::function<void()> run;
    Noted expected;
  };
  const std::vector<Case> cases = {
      {"SALEPOST with a kind only runs after the lock date to the year end",
       [&] { send("SALEPOST", {Usual("S")}); },
       {"SALESPOST",
        "PBOK",
        {Usual("S"), Usual(ymd(2013, 7, 1)), Usual(ymd(2014, 3, 31)), Usual(), Usual("")}}},
      {"the working date when it is later",
       [&] {
         settings::set_global("LOCKDATE", Usual(ymd(2013, 5, 1)));
         send("CRDRREPOST", {Usual("o"), Usual(true), Usual(), Usual(), Usual("B")});
       },
       {"CRDRREPOSTING", "PBOK", {Usual("o"), Usual(ymd(2013, 6, 10)), Usual(ymd(2014, 3, 31)), Usual("B")}}},
      {"a menu command shows the window of its kind",
       [&] { send("OLDTHIRDINVPOSTING"); },
       {"SALESPOST", "SHOW", {shell, Usual("A")}}},
      {"a note kind", [&] { send("OLDREPLNOTEPOSTING"); }, {"CRDRREPOSTING", "SHOW", {shell, Usual("m")}}},
      {"PACKINGREPOST without arguments shows the window",
       [&] { send("PACKINGREPOST"); },
       {"PACKINGREPOSTING", "SHOW", {shell}}},
      {"PACKINGREPOST run at once over the financial year",
       [&] { send("PACKINGREPOST", {Usual(true)}); },
       {"PACKINGREPOSTING", "PBOK", {Usual(ymd(2013, 4, 1)), Usual(ymd(2014, 3, 31)), Usual()}}},
      {"PCHALLANREPOST without arguments runs at once for series A",
       [&] { send("PCHALLANREPOST"); },
       {"PCHALLANREPOSTING", "PBOK", {Usual(ymd(2013, 4, 1)), Usual(ymd(2014, 3, 31)), Usual("A")}}},
      {"the challan command shows its window",
       [&] { send("CHKCHLNINTEGRITY"); },
       {"PCHALLANREPOSTING", "SHOW", {shell}}},
      {"the packing-slip command run at once for its series",
       [&] {
         send("CHKPKINTEGRITY", {Usual(true), Usual("B")});
       },
       {"PACKINGREPOSTING", "PBOK", {Usual(ymd(2013, 4, 1)), Usual(ymd(2014, 3, 31)), Usual("B")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    noted().clear();
    c.run();
    ASSERT_EQ(noted().size(), 1u);
    EXPECT_EQ(noted()[0].task, c.expected.task);
    EXPECT_EQ(noted()[0].message, c.expected.message);
    ASSERT_EQ(noted()[0].args.size(), c.expected.args.size());
    for (std::size_t i = 0; i < c.expected.args.size(); ++i)
      EXPECT_TRUE(same_usual(noted()[0].args[i], c.expected.args[i])) << "argument " << i + 1;
  }
  EXPECT_TRUE(host_.boxes().empty());
}

TEST_F(RepairCommands, TheBarCodeRunAsksTheMaintenancePasswordAndTheQuestion) {
  data::inventory::register_inventory_tables();
  ASSERT_TRUE(data::check_tables({{"BATCH", ""}, {"STOCK", ""}}, false));
  {
    data::OpenedTable<data::DBFSERVER> b(data::create_table(Symbol("BATCH"), data::unopened()), {});
    ASSERT_TRUE(b);
    add(*b, {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B1")}, {"LOTNO", Usual(5L)}});
  }
  settings::sysconst().FIRSTLOTNO = settings::Decimal(1000, 15, 0);
  ASSERT_TRUE(os::set_password(ui::kMaintenancePassword, "FIX", nullptr, 1000));
  auto lot = [] {
    data::OpenedTable<data::DBFSERVER> b(data::create_table(Symbol("BATCH"), data::unopened()), {});
    return b ? std::llround(b->FIELDGET(Usual("LOTNO")).as_double()) : -1;
  };
  auto typed = [this](const char* password) {
    host_.answer_modal([password](gui::Window& w) {
      EXPECT_EQ(w.caption(), "Enter PassWord");
      gui::Driver(w).type("MPASSWORD", password).click("OK");
      return Usual();
    });
  };
  // A wrong password: nothing asked further, nothing changed.
  typed("WRONG");
  host_.answer_box(gui::id::CANCEL, "Invalid PassWord");
  EXPECT_TRUE(send("RESEQUENCEBARCODE").as_logic());
  EXPECT_EQ(lot(), 5);
  // No to the question.
  typed("fix");
  host_.answer_box(gui::id::NO, "Are You Sure To Resequence Barcode?");
  send("RESEQUENCEBARCODE");
  EXPECT_EQ(lot(), 5);
  // Yes.
  typed("fix");
  host_.answer_box(gui::id::YES, "Are You Sure To Resequence Barcode?");
  host_.answer_box(gui::id::OK, "Completed");
  send("RESEQUENCEBARCODE");
  EXPECT_EQ(lot(), 1000);
  EXPECT_EQ(host_.boxes().back().caption, "Information");
  EXPECT_EQ(host_.boxes().back().text, "Completed");
}

TEST_F(RepairCommands, TheNoteRenumberingWarnsAsksThePasswordAndRefusesASecondRun) {
  data::inventory::register_inventory_tables();
  ASSERT_TRUE(data::check_tables({{"CRDRHDR", ""}, {"CRDRDTL", ""}, {"STOCK", ""}}, false));
  {
    data::OpenedTable<data::DBFSERVER> h(data::create_table(Symbol("CRDRHDR"), data::unopened()), {});
    ASSERT_TRUE(h);
    add(*h, {{"CHSERIES", Usual("o")},
             {"CHSEQNO", Usual(12L)},
             {"CHDATE", Usual(ymd(2011, 7, 1))},
             {"CHSTOCKIST", Usual("P1")},
             {"CHREFNO", Usual("OLD")}});
  }
  settings::set_global("STARTFY", Usual(ymd(2013, 4, 1)));
  ASSERT_TRUE(os::set_password(ui::kMaintenancePassword, "FIX", nullptr, 1000));
  auto number = [] {
    data::OpenedTable<data::DBFSERVER> h(data::create_table(Symbol("CRDRHDR"), data::unopened()), {});
    return h ? std::llround(h->FIELDGET(Usual("CHSEQNO")).as_double()) : 0;
  };
  auto typed = [this] {
    host_.answer_modal([](gui::Window& w) {
      gui::Driver(w).type("MPASSWORD", "FIX").click("OK");
      return Usual();
    });
  };
  host_.answer_box(gui::id::OK, "Please take a proper backup before run this option");
  typed();
  EXPECT_TRUE(send("CHECKDUPCRNOTE").as_logic());
  EXPECT_EQ(number(), -90001);
  EXPECT_EQ(host_.boxes().back().caption, "!!! WARNING !!!");  // a complete run says nothing more
  host_.answer_box(gui::id::OK, "Please take a proper backup before run this option");
  typed();
  host_.answer_box(gui::id::OK, "Data is corrected ,Can't Continue");
  EXPECT_FALSE(send("CHECKDUPCRNOTE").as_logic());
  EXPECT_EQ(host_.boxes().back().caption, "Info");
  EXPECT_EQ(number(), -90001);
}

TEST_F(RepairCommands, ThePackingSlipRepairListsTheLinesInAFileShownInTheViewerThenAsks) {
  data::inventory::register_inventory_tables();
  ASSERT_TRUE(data::check_tables({{"PACKING", ""}, {"STOCK", ""}}, false));
  {
    data::OpenedTable<data::DBFSERVER> p(data::create_table(Symbol("PACKING"), data::unopened()), {});
    ASSERT_TRUE(p);
    add(*p, {{"PKSERIES", Usual("A")},
             {"PKSEQNO", Usual(4L)},
             {"PKISEQNO", Usual(1L)},
             {"PKSTSR", Usual("S")},
             {"PKSTSERIES", Usual("A")},
             {"PKSTSEQNO", Usual(40L)},
             {"PKPDCODE", Usual("PROD9")}});
  }
  ASSERT_TRUE(os::set_password(ui::kMaintenancePassword, "FIX", nullptr, 1000));
  // The viewer copies the file it is given, so that the test sees what it showed.
  const std::string shown = company_.path() + "/shown.txt";
  const std::vector<std::string> old_viewer = os::outside_commands().text_viewer;
  os::outside_commands().text_viewer = {"/bin/sh", "-c", "cp \"$0\" '" + shown + "'"};
  auto typed = [this] {
    host_.answer_modal([](gui::Window& w) {
      gui::Driver(w).type("MPASSWORD", "FIX").click("OK");
      return Usual();
    });
  };
  typed();
  host_.answer_box(gui::id::YES, "Do you Really want to Change Following Entries ?");
  host_.answer_box(gui::id::OK, "Completed");
  EXPECT_TRUE(send("UPDPACKINGSLIP").as_logic());
  os::outside_commands().text_viewer = old_viewer;
  std::string report;
  {
    std::ifstream in(company_.path() + "/PackErr.Txt", std::ios::binary);
    report.assign(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_NE(report.find("PROD9"), std::string::npos) << report;
  for (int i = 0; i < 50 && !std::filesystem::exists(shown); ++i) ::usleep(20000);
  std::ifstream in(shown, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), report);
  data::OpenedTable<data::DBFSERVER> p(data::create_table(Symbol("PACKING"), data::unopened()), {});
  EXPECT_EQ(std::llround(p->FIELDGET(Usual("PKSTSEQNO")).as_double()), 0);
}

}  // namespace
}  // namespace quim::test
