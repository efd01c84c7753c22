// The accounting edition as a user starts it: "/PRAX" asks no package, the
// sample company is picked from the list, the administrator logs in, and
// the accounting menu is on the bar with Masters first. Every pull-down and
// sub-menu opens, and every item of the menu, chosen through the bar, opens
// its window or says that it is not available in this version.
#include <map>
#include <set>

#include "accounting/edition/mainmenu.h"
#include "app_qt/menu_walk_support.h"
#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "platform/runtime/object.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim::apptest;

// The menu bar's entries that run a command, in menu order.
void leaves(const QList<QAction*>& actions, std::vector<QAction*>& out) {
  for (QAction* a : actions) {
    if (QMenu* sub = a->menu())
      leaves(sub->actions(), out);
    else if (!a->isSeparator() && !a->property("command").toString().isEmpty())
      out.push_back(a);
  }
}

// The window class an item of the accounting menu opens by name ("" for a
// shell command).
std::string opens_of(const std::string& command) {
  for (auto groups : {quim::accounting::edition::groups_before_reports(), quim::accounting::edition::groups_after_reports()})
    for (const auto& g : groups)
      for (const auto& it : g.items)
        if (it.id != 0 && command == it.command) return it.opens;
  return {};
}

// Commands of the shell that act rather than open a window: the company,
// user and data-file commands, whose own flows are tested elsewhere.
const std::set<std::string> kActing = {"ENDWINDOW",        "CHANGECOMPANY",     "CHANGEUSER", "CHANGEUSERPASSWORD",
                                       "ADDDEFAULTCB",  // asks, then fills the empty code blocks
                                       "USEROPTIONSELECTION", "CHECKDBFFORREPAIR", "CREATENTX",  "UPDATEGLLINK",
                                       // the company's maintenance runs
                                       "UPDATEMONTHYEAR", "ALLPCCHECKDBFFORVARIFY", "ALLPCCHECKDBFFORREPAIR",
                                       "ALLPCCREATENTX", "CONVERTPACKINGCRDREXIST",
                                       // Runs at once; shows a window only when last year differs.
                                       "BAL_VALIDUPDLINK", "OPBALDIFFWIN"};
// The repairs of the Maintenance menu, which ask, run and report; their
// flows are tested with the repairs.
const std::set<std::string> kRepairs = {"RESEQUENCEBARCODE", "UPDPACKINGSLIP", "CHECKDUPCRNOTE", "CHECKDUPRETTOSUP",
                                        "UPDATECUSTLOCALITY"};

TEST_F(Program, TheAccountingEditionStartsOnTheSampleAndEveryMenuItemOpensItsWindowOrSaysItIsNotThere) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;

  bool package_asked = false;
  QString caption, first_pulldown;
  bool masters_has_accounts = false;
  std::map<std::string, QString> outcome;  // command -> what came up
  std::map<std::string, bool> forms_only;  // command -> only entry forms came up
  std::vector<QAction*> items;
  std::set<QWidget*> before;
  Clock::time_point chosen_at;
  QStringList closed_menus;

  script_.then("the company list", [&package_asked] {
    package_asked |= shown("ORXFIRSTWIN") != nullptr;
    return shown("COMPANYBROWSER") != nullptr;
  }, [] {
    QWidget* list = shown("COMPANYBROWSER");
    QWidget* grid = part(list, "BROWSER");
    QTest::keyClick(grid ? grid : list, Qt::Key_Return);
  });
  script_.then("the administrator's first password", [] { return shown("ADMINPASSWORDWIN"); }, [] {
    QWidget* d = shown("ADMINPASSWORDWIN");
    type_into(d, "MNEWPWD", "lotus9");
    type_into(d, "MCONFIRMPWD", "lotus9");
    click(part(d, "PBOK"));
  });
  script_.then("the accounting menu", [] {
    return !shown("ADMINPASSWORDWIN") && menu_command(shell(), "ACCOUNTBROWSER");
  }, [&] {
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    caption = shell()->windowTitle();
    const QList<QAction*> bar = shell()->menuBar()->actions();
    if (!bar.isEmpty()) first_pulldown = bar.first()->text();
    if (!bar.isEmpty() && bar.first()->menu())
      for (QAction* a : bar.first()->menu()->actions())
        masters_has_accounts |= a->property("command").toString() == "ACCOUNTBROWSER";
    leaves(bar, items);
    closed_menus = menus_that_do_not_open(shell()->menuBar());
    // Each item in turn: chosen from the bar, then what came up noted and
    // closed.
    for (QAction* a : items) {
      const std::string command = a->property("command").toString().toStdString();
      if (kActing.count(command) || kRepairs.count(command) || !a->isEnabled()) continue;
      script_.then("choosing " + command, [] { return windows_up().empty(); }, [&, a] {
        before = windows_up();
        chosen_at = Clock::now();
        a->trigger();
      });
      script_.then("what " + command + " opened", [&, command] {
        const std::set<QWidget*> now = windows_up();
        if (now.empty()) {
          if (Clock::now() - chosen_at < std::chrono::seconds(5)) return false;
          outcome[command] = "nothing";
          return true;
        }
        outcome[command] = seen_of(now);
        bool forms = true;
        for (QWidget* w : now) {
          const rt::ClassInfo* c = rt::find_class(rt::Symbol(w->objectName().toStdString()));
          forms = forms && c && c->is_a(rt::Symbol("TBFORM"));
        }
        forms_only[command] = forms;
        close_all(now);
        chosen_at = Clock::now();
        return true;
      });
      // A list whose direct-add setting opens its entry form first comes up
      // once that form is closed: it is noted and closed too.
      script_.then("what " + command + " handed back", [&, command] {
        if (!forms_only[command]) return true;
        const std::set<QWidget*> now = windows_up();
        if (now.empty()) return Clock::now() - chosen_at > std::chrono::seconds(2);
        for (QWidget* w : now) outcome[command] += "window " + w->objectName() + ";";
        close_all(now);
        return true;
      });
    }
    script_.then("the end", [] { return windows_up().empty(); }, [] { shell()->close(); });
  });

  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_FALSE(package_asked);
  EXPECT_TRUE(caption.startsWith("ACCOUNTING SYSTEM")) << caption.toStdString();
  EXPECT_EQ(first_pulldown, "&Masters");
  EXPECT_TRUE(masters_has_accounts);
  ASSERT_GT(items.size(), 100u);
  EXPECT_TRUE(closed_menus.isEmpty()) << "menus that open nothing: " << closed_menus.join(" | ").toStdString();
  // The report families of Reports hold their reports.
  for (const char* report : {"VNPRINT", "DUEBILLS_INCLOVERDUE", "FORMTDS16A", "STATEMENT_TRIALBAL"})
    EXPECT_TRUE(outcome.count(report)) << report;
  // Direct add is on in the sample company: a voucher list starts with a new voucher.
  EXPECT_TRUE(outcome["VOUCHERBROWSERWD"].startsWith("window VOUCHERWINDOW;")) << outcome["VOUCHERBROWSERWD"].toStdString();
  if (getenv("EDITION_OUTCOMES"))
    for (const auto& [command, seen] : outcome) std::fprintf(stderr, "%s => %s\n", command.c_str(), qPrintable(seen));
  for (const auto& [command, seen] : outcome) {
    std::string opens = opens_of(command);
    // The cash book's list is never on screen: its day form is what comes up.
    if (opens == "CASHBOOKBROWSER") opens = "CASHBOOKWINDOW";
    const rt::ClassInfo* c = opens.empty() ? nullptr : rt::find_class(rt::Symbol(opens));
    if (c && c->is_a(rt::Symbol("WINDOW")))
      EXPECT_TRUE(seen.contains(QString::fromStdString("window " + opens))) << command << ": " << seen.toStdString();
    else
      EXPECT_TRUE(seen.startsWith("window ") || seen.contains("not available in this version"))
          << command << ": " << seen.toStdString();
  }
  EXPECT_EQ(visible_windows(), 0);
}

// The account master from the accounting menu: Masters, "Account List",
// Add, a new account typed in and saved; it is in the company's ACCOUNT
// table afterwards.
TEST_F(Program, TheAccountingEditionAddsAnAccountFromItsMastersMenu) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  open_from_accounting_menu(script_, "ACCOUNTBROWSER");
  script_.then("Account List", [] { return shown("ACCOUNTBROWSER"); },
               [] { click(part(shown("ACCOUNTBROWSER"), "TBADD")); });
  script_.then("the new account's form", [] { return shown("ACCOUNTWINDOW"); }, [] {
    QWidget* form = shown("ACCOUNTWINDOW");
    type_into(form, "MACNAME", "kiran medical hall");
    retype(form, "MACSCISNO", "3");
    retype(form, "MACOPBAL", "500");
    click(part(form, "MCRDRFLAGDR"));
    click(part(form, "TBOK"));
  });
  script_.then("saved; the form waits for the next account", [] {
    QWidget* form = shown("ACCOUNTWINDOW");
    return form && text_of(form, "MACNAME").trimmed().isEmpty();
  }, [] { click(part(shown("ACCOUNTWINDOW"), "TBCANCEL")); });
  script_.then("the list again", [] { return shown("ACCOUNTBROWSER") && !shown("ACCOUNTWINDOW"); },
               [] { click(part(shown("ACCOUNTBROWSER"), "TBEXIT")); });
  script_.then("the list closed", [] { return !shown("ACCOUNTBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  bool found = false;
  for (const auto& e : fs::recursive_directory_iterator(prog_.path())) {
    if (e.path().filename() != "ACCOUNT.DBF") continue;
    dbf::Table t;
    ASSERT_TRUE(t.open(e.path().string(), {.shared = true, .read_only = true}));
    for (t.go_top(); !t.eof(); t.skip())
      if (!t.deleted() && util::trim(t.field_get("ACNAME").str()) == "kiran medical hall") {
        found = true;
        EXPECT_DOUBLE_EQ(t.field_get("ACOPBAL").as_double(), -500);
      }
  }
  EXPECT_TRUE(found);
}

}  // namespace
