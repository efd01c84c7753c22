// The fringe-benefit-tax heads and the reminder letters as a user works
// them in the accounting edition: Statutory, "FBT Information", a head
// added with its description and rate, an account added on its line form
// by code (the name follows), the head saved and shown in the list; and
// Receivables, "Ageing Reminder Letter", refused without an account or
// schedule, then the debtors' schedule picked and OK reaching the letters
// in the preview.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app_qt/grid_flow_support.h"
#include "app_qt/program_support.h"
#include "data/accounting/fields.h"
#include "data/accounting/tables.h"
#include "data/inventory/masters/usertables.h"
#include "data/opened_table.h"
#include "platform/qt/grid_view.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::apptest;
using rt::Usual;

QString preview_pages(QWidget* preview) {
  if (auto* e = preview->findChild<QTextEdit*>()) return e->toPlainText();
  if (auto* e = preview->findChild<QPlainTextEdit*>()) return e->toPlainText();
  return {};
}

QStringList grid_rows(QWidget* window, const char* grid_name) {
  QStringList out;
  auto* grid = dynamic_cast<qt::GridView*>(part(window, grid_name));
  if (!grid) return out;
  for (const auto& row : grid->grid().rows()) {
    QStringList cells;
    for (const auto& c : row.cells) cells << qt::GridView::cell_text(c).trimmed();
    out << cells.join("|");
  }
  return out;
}

// The control of that name that is on screen.
QWidget* visible_part(QWidget* window, const char* name) {
  if (!window) return nullptr;
  for (QWidget* w : window->findChildren<QWidget*>(QLatin1String(name)))
    if (w->isVisible()) return w;
  return nullptr;
}

// The stored heads as "code|description|rate" and their accounts as
// "code|account".
struct StoredFbt {
  std::vector<std::string> heads, accounts;
};
StoredFbt stored_fbt(const fs::path& prog) {
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, (prog / sample::kSampleAlias).string() + "/"};
  data::accounting::register_accounting_tables();
  StoredFbt out;
  using data::accounting::number_at;
  using data::accounting::text_at;
  {
    data::OpenedTable<data::DBFSERVER> h(data::accounting::open_declared("FBTMAST", data::unopened()),
                                         {.order = Usual("FBT_CD"), .optional = true});
    if (h)
      for (h->GOTOP(); !h->EOF_(); h->SKIP(1))
        out.heads.push_back(std::to_string(static_cast<long>(number_at(*h, "FBTCODE"))) + "|" +
                            util::trim(text_at(*h, "FBTDESC")) + "|" + util::TRANS(h->FIELDGET(Usual("FBTRATE")), "99.99"));
  }
  data::OpenedTable<data::DBFSERVER> a(data::accounting::open_declared("FBTAC", data::unopened()),
                                       {.order = Usual("FBT_CD"), .optional = true});
  if (a)
    for (a->GOTOP(); !a->EOF_(); a->SKIP(1))
      out.accounts.push_back(std::to_string(static_cast<long>(number_at(*a, "FBTCODE"))) + "|" +
                             util::trim(text_at(*a, "FBTACISNO")));
  return out;
}

TEST_F(Program, AFringeBenefitHeadIsAddedWithAnAccountThroughItsForms) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString list_title, form_title, proposed_code, account_name;
  QStringList lines, listed, boxes;
  bool code_fixed = false;
  open_from_accounting_menu(script_, "FBTMASTBROWSER");
  script_.then("the head list", [] { return shown("FBTMASTBROWSER"); }, [&] {
    QWidget* list = shown("FBTMASTBROWSER");
    list_title = list->windowTitle();
    click(part(list, "TBADD"));
  });
  script_.then("the head form", [] { return shown("FBTMASTWINDOW"); }, [&] {
    QWidget* f = shown("FBTMASTWINDOW");
    form_title = f->windowTitle();
    proposed_code = text_of(f, "FBTCODE").trimmed();
    type_into(f, "FBTDESC", "Conveyance and travel");
    retype(f, "FBTRATE", "20");
    auto* rate = qobject_cast<QLineEdit*>(part(f, "FBTRATE"));
    ASSERT_NE(rate, nullptr);
    click(rate);
    QTest::keyClick(rate, Qt::Key_A, Qt::AltModifier);
  });
  // Tab from the code, the line's last field, saves the line: the head is
  // stored first, and the grid shows the account with its name.
  script_.then("the account line", [] { return shown("FBTACWINDOW"); }, [] {
    type_into(shown("FBTACWINDOW"), "FBTACISNO", "CASH");
  });
  script_.then("the line saved", [&boxes] {
    answer_boxes(boxes);
    QWidget* f = shown("FBTMASTWINDOW");
    return f && !grid_rows(f, "FBTACBROWSER").isEmpty();
  }, [&] {
    QWidget* f = shown("FBTMASTWINDOW");
    lines = grid_rows(f, "FBTACBROWSER");
    if (QWidget* d = shown("FBTACWINDOW")) {
      account_name = text_of(d, "FBTACISNO");
      click(visible_part(d, "TBCANCEL"));
    }
  });
  script_.then("back on the head", [] { return !shown("FBTACWINDOW") && shown("FBTMASTWINDOW"); }, [&] {
    QWidget* f = shown("FBTMASTWINDOW");
    code_fixed = !part(f, "FBTCODE")->isEnabled();
    click(visible_part(f, "TBOK"));
  });
  script_.then("the next head offered", [&boxes] {
    answer_boxes(boxes);
    QWidget* f = shown("FBTMASTWINDOW");
    return f && text_of(f, "FBTCODE").trimmed() == "2";
  }, [] { click(visible_part(shown("FBTMASTWINDOW"), "TBCANCEL")); });
  script_.then("the list again", [] { return !shown("FBTMASTWINDOW") && shown("FBTMASTBROWSER"); }, [&] {
    QWidget* list = shown("FBTMASTBROWSER");
    listed = grid_rows(list, "BROWSER");
    click(part(list, "TBEXIT"));
  });
  script_.then("the list closed", [] { return !shown("FBTMASTBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " " << boxes.join("|").toStdString();
  EXPECT_EQ(list_title, "FBT Information");
  EXPECT_EQ(form_title, "Fringe Benefit Tax Information");
  EXPECT_EQ(proposed_code, "1");
  EXPECT_EQ(account_name.trimmed(), "") << "the next line starts blank";
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines.front().startsWith("CASH|CASH")) << lines.front().toStdString();
  EXPECT_TRUE(code_fixed) << "the head was stored with its first account";
  ASSERT_EQ(listed.size(), 1);
  EXPECT_TRUE(listed.front().contains("Conveyance and travel")) << listed.front().toStdString();
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
  const StoredFbt stored = stored_fbt(prog_.path());
  EXPECT_EQ(stored.heads, std::vector<std::string>{"1|Conveyance and travel|20.00"});
  EXPECT_EQ(stored.accounts, std::vector<std::string>{"1|CASH"});
  EXPECT_EQ(visible_windows(), 0);
}

// In the schedule list the F4 of the schedule field opened: down the list
// to the debtors, and Return.
void pick_debtors(Script& script, int& debtors_row) {
  script.then("the schedule list", [] { return shown("SCHEDULEBROWSER"); }, [&debtors_row] {
    debtors_row = down_to(shown("SCHEDULEBROWSER"), "SUNDRY DEBTORS", 60);
    ASSERT_GE(debtors_row, 0);
  });
}

TEST_F(Program, TheReminderLettersOfTheDebtorsReachThePreview) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString title, no_account, bad_periods, pages;
  bool account_off = false;
  int debtors_row = -1;
  open_from_accounting_menu(script_, "AGEINGREM");
  script_.then("the reminder's parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    title = p->windowTitle();
    click(part(p, "ZZONSCREEN"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("no account yet", [] { return shown("TBERRORBOX"); }, [&] {
    no_account = box_text(shown("TBERRORBOX"));
    press(Qt::Key_Return);
  });
  script_.then("the parameters again", [] { return !shown("TBERRORBOX") && shown("PARAMETERDATAWINDOW"); }, [] {
    QWidget* field = part(shown("PARAMETERDATAWINDOW"), "MSCNAME");
    click(field);
    QTest::keyClick(field, Qt::Key_F4);
  });
  pick_debtors(script_, debtors_row);
  script_.then("the schedule taken", [] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    return !shown("SCHEDULEBROWSER") && p && text_of(p, "MSCNAME").trimmed() == "SUNDRY DEBTORS";
  }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    account_off = !part(p, "MACNAME")->isEnabled();
    retype(p, "MPERIOD", "30,60,90");
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("the periods refused", [] { return shown("TBERRORBOX"); }, [&] {
    bad_periods = box_text(shown("TBERRORBOX"));
    press(Qt::Key_Return);
  });
  script_.then("the parameters once more", [] { return !shown("TBERRORBOX") && shown("PARAMETERDATAWINDOW"); }, [] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    retype(p, "MPERIOD", "121,91,61,31,0,30");
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("the letters", [] { return shown("PREVIEWWINDOW"); }, [&] {
    QWidget* p = shown("PREVIEWWINDOW");
    pages = preview_pages(p);
    click(part(p, "PREVIEWDESTROY"));
  });
  script_.then("the preview closed", [] { return !shown("PREVIEWWINDOW"); }, [] {
    if (QWidget* p = shown("PARAMETERDATAWINDOW")) click(part(p, "PUSHREPEXITBUTTON"));
  });
  script_.then("the parameters closed", [] { return !shown("PARAMETERDATAWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(title, "Reminder");
  EXPECT_TRUE(no_account.contains("Please Enter Account")) << no_account.toStdString();
  EXPECT_TRUE(account_off) << "a schedule chosen turns the account field off";
  EXPECT_TRUE(bad_periods.contains("Ageing Periods Must Be In Descending Order")) << bad_periods.toStdString();
  EXPECT_TRUE(pages.contains("M/s ")) << pages.left(2000).toStdString();
  EXPECT_TRUE(pages.contains("Sub: Outstanding bills as on ")) << pages.left(2000).toStdString();
  EXPECT_TRUE(pages.contains("121  or More")) << pages.left(2000).toStdString();
  EXPECT_TRUE(pages.contains("A/C BALANCE ")) << pages.left(3000).toStdString();
  EXPECT_TRUE(pages.contains("Authorised Signatory"));
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
