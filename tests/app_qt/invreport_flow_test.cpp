// An inventory report's group pick from the running program: the report's
// parameter window in the shell, its "Group List..." button, a group
// ticked in the list and OK, then a second opening left by Cancel, which
// keeps the first choice.
#include <QAbstractItemView>

#include "app/mainwindow.h"
#include "data/inventory/masters/group.h"
#include "data_inventory/inventory_support.h"
#include "invreport/groupstock.h"
#include "program_support.h"
#include "util/strings.h"

namespace {

using namespace quim::apptest;

std::vector<std::string> chosen(const rt::Array& range) {
  std::vector<std::string> k;
  for (const std::string& s : invreport::selected_keys(range)) k.push_back(util::trim(s));
  return k;
}

TEST_F(Program, AnInventoryReportPicksProductGroupsFromItsParameterWindow) {
  FirstStart first;
  rt::Ref<test::GROUPSTOCK> report;
  int lists = 0;
  first_start(script_, first, prog_.path(), [&report] {
    // Two product groups in the company just made.
    data::check_tables({{"GROUP", ""}}, false);
    data::InitArgs a;
    rt::Ref<data::inventory::GROUP> t = data::open_table<data::inventory::GROUP>(a);
    ASSERT_TRUE(t && t->USED());
    test::add(*t, {{"GPCODE", rt::Usual("G2")}, {"GPNAME", rt::Usual("VITAMINS")}});
    test::add(*t, {{"GPCODE", rt::Usual("G1")}, {"GPNAME", rt::Usual("ANALGESICS")}});
    t->CLOSE();
    report = rt::make_ref<test::GROUPSTOCK>();
    report->INIT(app::main_window(), false, false);
    report->EXPOSE(rt::Usual("Chosen Groups"));
  });
  script_.then("the parameter window", [] { return shown("PARAMETERDATAWINDOW"); },
               [] { click(part(shown("PARAMETERDATAWINDOW"), "PBGROUPLIST")); });
  script_.then("the group list", [] { return shown("SELECTIONWINDOW"); }, [&lists] {
    ++lists;
    QWidget* w = shown("SELECTIONWINDOW");
    EXPECT_EQ(w->windowTitle().toStdString(), "Group List");
    click(part(w, "PBSELECT"));  // the first row: ANALGESICS, by name
    click(part(w, "PBOK"));
  });
  script_.then("the parameter window again", [] { return !shown("SELECTIONWINDOW") && shown("PARAMETERDATAWINDOW"); },
               [] { click(part(shown("PARAMETERDATAWINDOW"), "PBGROUPLIST")); });
  script_.then("the group list again", [] { return shown("SELECTIONWINDOW"); }, [&lists] {
    ++lists;
    QWidget* w = shown("SELECTIONWINDOW");
    click(part(w, "PBSELECTALL"));
    click(part(w, "PBEXIT"));
  });
  script_.then("back to the parameters", [] { return !shown("SELECTIONWINDOW") && shown("PARAMETERDATAWINDOW"); },
               [] { click(part(shown("PARAMETERDATAWINDOW"), "PUSHREPEXITBUTTON")); });
  script_.then("the shell", [] { return !shown("PARAMETERDATAWINDOW") && shell(); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(lists, 2);
  ASSERT_TRUE(report);
  EXPECT_EQ(chosen(report->GPRNGARRAY), (std::vector<std::string>{"G1"}));
  EXPECT_EQ(report->GPRNGARRAY.size(), 2u);
}

}  // namespace
