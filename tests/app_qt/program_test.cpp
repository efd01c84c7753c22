// The whole program through Qt: the package choice, the first start and
// later starts.
#include "program_support.h"

namespace {

using namespace quim::apptest;

TEST_F(Program, ExitInThePackageChoiceEndsWithoutCreatingAnything) {
  QString title;
  script_.then("Select Package", [] { return shown("ORXFIRSTWIN"); }, [&] {
    title = shown("ORXFIRSTWIN")->windowTitle();
    click(part(shown("ORXFIRSTWIN"), "PBEXIT"));
  });
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(script_.finished());
  EXPECT_EQ(title, "Select Package");
  EXPECT_FALSE(exists("QUIMTEMP"));
  EXPECT_FALSE(exists("PADATA"));
  EXPECT_FALSE(exists("COMPANY.DBF"));
  EXPECT_EQ(visible_windows(), 0);
}

TEST_F(Program, ChoosesVxCreatesTheFirstCompanyOpensItAndQuits) {
  FirstStart seen;
  first_start(script_, seen, prog_.path(), [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();

  EXPECT_EQ(seen.package_title, "Select Package");
  EXPECT_TRUE(seen.package_centred);
  EXPECT_TRUE(seen.folders_made);
  EXPECT_EQ(seen.start_caption, "O.R.X. : Quillmere (India) Pvt. Ltd.");
  EXPECT_EQ(seen.form_title, "Company Information");
  EXPECT_EQ(seen.list_title, "Company List");
  EXPECT_EQ(seen.settings_title, "System Parameters ");
  EXPECT_TRUE(seen.open_caption.startsWith("O.R.X. : ")) << seen.open_caption.toStdString();
  EXPECT_TRUE(seen.open_status.contains("ORX 13.1")) << seen.open_status.toStdString();
  EXPECT_EQ(seen.locks_while_open, 1);

  // The company list holds the new company, its folder exists.
  dbf::Table t;
  ASSERT_TRUE(t.open((prog_ / "COMPANY.DBF"), {.shared = true, .read_only = true}));
  t.go_top();
  ASSERT_FALSE(t.eof());
  EXPECT_EQ(util::trim(t.field_get("CONAME").str()), "Alpha Traders");
  EXPECT_EQ(util::trim(t.field_get("COISNO").str()), first_alias());
  EXPECT_EQ(util::trim(t.field_get("CODIR").str()), first_alias());
  EXPECT_EQ(t.field_get("COSTARTDT").as_date(), company::financial_year_start(rt::Date::today()));
  t.skip();
  EXPECT_TRUE(t.eof());
  t.close();
  EXPECT_TRUE(fs::is_directory(prog_ / first_alias()));

  // The program has ended: no window is left and the folder is free again.
  EXPECT_EQ(visible_windows(), 0);
  EXPECT_EQ(held_locks(locks()), 0);
}

TEST_F(Program, QuitThroughTheMenuEndsTheRunCleanly) {
  FirstStart seen;
  first_start(script_, seen, prog_.path(), [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();

  // The company's transaction log, which keeps the mark of a run in it
  // (made with the company's missing tables when it was first opened).
  if (!fs::exists(fs::path(prog_ / first_alias()) / "TRNLOG.DBF")) {
    const std::string saved = rt::settings().default_dir;
    rt::settings().default_dir = prog_ / first_alias();
    data::InitArgs closed;
    closed.open_mode = rt::Usual(false);
    auto log = data::open_table<data::TRNLOG>(closed);
    ASSERT_TRUE(data::DBFCREATE(*log));
    ASSERT_TRUE(data::CREATEALLINDEX(*log));
    rt::settings().default_dir = saved;
  }

  // The second start ends through the shell's menu: Exit, Yes.
  Script second;
  QStringList boxes;
  bool quit_offered = false;
  later_start(second, boxes, [&quit_offered] {
    QAction* yes = menu_command(shell(), "DESTROY");
    quit_offered = yes != nullptr;
    if (yes)
      yes->trigger();
    else
      shell()->close();
  });
  second.start();
  EXPECT_EQ(app::run_qt_program({}), 0);
  ASSERT_TRUE(second.finished()) << "steps done: " << second.done();
  EXPECT_TRUE(quit_offered);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(", ").toStdString();
  EXPECT_EQ(visible_windows(), 0);
  EXPECT_EQ(held_locks(locks()), 0);

  // The third start finds no sign of an abnormal end.
  Script third;
  later_start(third, boxes, [] { shell()->close(); });
  third.start();
  EXPECT_EQ(app::run_qt_program({}), 0);
  ASSERT_TRUE(third.finished()) << "steps done: " << third.done();
  EXPECT_FALSE(boxes.contains("Abnormal Shut Down")) << boxes.join(", ").toStdString();
}

}  // namespace
