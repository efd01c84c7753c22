// The settings dialog's system-parameter pages through the real widgets:
// what is typed on the Prompt and System pages reaches the parameter table
// on OK; Cancel writes none of it.
#include <QTabWidget>

#include <map>

#include "program_support.h"

namespace {

using namespace quim::apptest;

// The plain values of the principal "1" rows of the parameter table.
std::map<std::string, std::string> system_rows(const fs::path& folder) {
  std::map<std::string, std::string> rows;
  dbf::Table t;
  if (!fs::exists(folder / "VXPARAM.DBF")) return rows;
  if (!t.open((folder / "VXPARAM.DBF").string(), {.shared = true, .read_only = true})) return rows;
  for (t.go_top(); !t.eof(); t.skip())
    if (t.field_get("PPCODE").str() == "1")
      rows.emplace(util::trim(t.field_get("PNAME").str()), settings::unscramble_param(t.field_get("PVALUE").str()));
  return rows;
}

void type_values(QWidget* dialog) {
  QWidget* prompt = bring_up(dialog, "Prompt");
  ASSERT_NE(prompt, nullptr);
  retype(prompt, "MDISTPRMPT", "Dist Bills");
  QWidget* system = bring_up(dialog, "System");
  ASSERT_NE(system, nullptr);
  retype(system, "MINVREMPROMPT", "Lot Remark");
  retype(system, "MSTRATEWIDTH", "9");  // leaving the field makes it 10
}

void through_settings(Script& script, bool saves, std::function<void(QWidget*)> at_dialog) {
  script.then("Select Package", [] { return shown("ORXFIRSTWIN"); }, [] {
    click(part(shown("ORXFIRSTWIN"), "MVELMORIX"));
    click(part(shown("ORXFIRSTWIN"), "PBSELECT"));
  });
  script.then("the new-company form", [] { return shell() && shown("COMPANYWINDOW"); },
              [] { type_into(shown("COMPANYWINDOW"), "MCONAME", "Alpha Traders"); });
  script.then("the alias proposed", [] { return !text_of(shown("COMPANYWINDOW"), "MCOISNO").trimmed().isEmpty(); },
              [] {
                type_into(shown("COMPANYWINDOW"), "MCOADDRESS", "12 Market Road, Pune");
                click(part(shown("COMPANYWINDOW"), "TBOK"));
              });
  script.then("the company list", [] { return !shown("COMPANYWINDOW") && shown("COMPANYBROWSER"); },
              [] { click(part(shown("COMPANYBROWSER"), "TBSELECT")); });
  script.then("System Parameters", [] { return shown("DEFVXCONST"); }, [at_dialog] { at_dialog(shown("DEFVXCONST")); });
  if (saves)
    script.then("the password prompt", [] { return shown("PASSWORDDIALOG"); }, [] {
      QWidget* d = shown("PASSWORDDIALOG");
      auto* e = qobject_cast<QLineEdit*>(part(d, "MPASSWORD"));
      ASSERT_NE(e, nullptr);
      click(e);
      QTest::keyClicks(e, "SECRET7");
      click(part(d, "OK"));
    });
  script.then("the company open in the shell", [] { return is_open("Alpha Traders"); }, [] { shell()->close(); });
}

TEST_F(Program, WhatIsTypedOnTheSystemPagesIsStoredOnOk) {
  QString rate;
  through_settings(script_, true, [&rate](QWidget* d) {
    type_values(d);
    auto* e = qobject_cast<QLineEdit*>(part(bring_up(d, "System"), "MSTRATEWIDTH"));
    if (e) rate = e->text().trimmed();
    click(part(d, "SYSTEMPARAMOK"));
  });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(rate, "10");
  const auto rows = system_rows(prog_ / first_alias());
  ASSERT_TRUE(rows.count("DISTPRMPT"));
  EXPECT_EQ(rows.at("DISTPRMPT"), "Dist Bills");
  EXPECT_EQ(rows.at("INVREMPROMPT"), "Lot Remark");
  EXPECT_EQ(rows.at("STRATEWIDTH"), "10");
}

TEST_F(Program, CancelOnTheSystemPagesStoresNoneOfIt) {
  through_settings(script_, false, [](QWidget* d) {
    type_values(d);
    click(part(d, "CANCELVXCONST"));
  });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  const auto rows = system_rows(prog_ / first_alias());
  EXPECT_FALSE(rows.count("DISTPRMPT") && rows.at("DISTPRMPT") == "Dist Bills");
  EXPECT_FALSE(rows.count("INVREMPROMPT") && rows.at("INVREMPROMPT") == "Lot Remark");
  EXPECT_FALSE(rows.count("STRATEWIDTH") && rows.at("STRATEWIDTH") == "10");
}

}  // namespace
