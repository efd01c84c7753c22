// The transfer program's menus walked as a new user walks them: the first
// menu of the sample company, then each kind of transfer it leads to (the
// sales, purchase, MRP/PTR and Dravune menus), each reached again through
// "&Change Company". Every pull-down opens, and every item opens a window or
// says why it cannot.
#include <map>
#include <set>

#include "app_qt/menu_walk_support.h"
#include "app_qt/program_support.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim::apptest;

// Items that act on the program rather than open a window: leaving it,
// changing the company (the walk's own way back), arranging the windows,
// and "&No" under "Ex&it", which only closes the menu.
const std::set<QString> kActing = {"DESTROY",          "ENDWINDOW",           "EXIT_NO",
                                   "CHANGECOMPANY",    "WINDOWCASCADE",       "WINDOWTILEHORIZONTAL",
                                   "WINDOWTILEVERTICAL", "CLOSEALLWINDOW"};
// The first menu's items that put a transfer menu on the bar.
const QStringList kKinds = {"SETMENUFORSALES", "SETMENUFORPURCHASE", "SETMENUFORMRPPTR", "SETMENUFORDRAVUNESALE"};

struct Walk {
  std::map<QString, QString> outcome;  // menu/command -> what came up
  std::map<QString, QStringList> closed_menus;
  Clock::time_point chosen_at;
};

bool first_menu_up() {
  return is_open(quim::sample::kSampleName) && !shown("COMPANYBROWSER") && menu_command(shell(), "SETMENUFORSALES");
}

// Chooses each item of the bar now shown in turn (found again by its
// command each time: a window with a menu of its own draws the bar anew),
// notes what came up and closes it; `menu` names the bar in the notes.
void walk_items(Script& script, Walk& walk, const QString& menu, const QStringList& commands) {
  for (const QString& command : commands) {
    if (kActing.count(command) || kKinds.contains(command)) continue;
    const QString key = menu + "/" + command;
    script.then("choosing " + key.toStdString(), [command] {
      return windows_up().empty() && menu_command(shell(), command.toLatin1().constData());
    }, [&walk, command] {
      walk.chosen_at = Clock::now();
      menu_command(shell(), command.toLatin1().constData())->trigger();
    });
    script.then("what " + key.toStdString() + " opened", [&walk, key] {
      const std::set<QWidget*> now = windows_up();
      if (now.empty()) {
        if (Clock::now() - walk.chosen_at < std::chrono::seconds(3)) return false;
        walk.outcome[key] = "nothing";
        return true;
      }
      walk.outcome[key] += seen_of(now);
      close_all(now);
      walk.chosen_at = Clock::now();
      return true;
    });
    // What closing it brought up (a box on leaving a prompt) is closed too.
    script.then("after " + key.toStdString(), [&walk, key] {
      const std::set<QWidget*> now = windows_up();
      if (now.empty()) return Clock::now() - walk.chosen_at > std::chrono::milliseconds(300);
      walk.outcome[key] += seen_of(now);
      close_all(now);
      walk.chosen_at = Clock::now();
      return false;
    });
  }
}

// The transfer menus from `from` on, each put on the bar from the first
// menu, walked, and left through "&Change Company"; then the run ends. Each
// kind's steps are added once the one before is under way, so that they
// follow it.
void walk_kinds(Script& script, Walk& walk, QStringList& boxes, int from) {
  if (from == static_cast<int>(kKinds.size())) {
    script.then("the end", [&boxes] {
      answer_boxes(boxes);
      return windows_up().empty() && first_menu_up();
    }, [] { shell()->close(); });
    return;
  }
  const QString kind = kKinds[from];
  script.then("choosing " + kind.toStdString(), [] { return windows_up().empty() && first_menu_up(); }, [kind] {
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    menu_command(shell(), kind.toLatin1().constData())->trigger();
  });
  // The stockist code is asked for once, the first time.
  script.then("the menu of " + kind.toStdString(), [] {
    if (QWidget* box = shown("STOCKISTCODEBOX"); box && box->isActiveWindow()) {
      type_into(box, "MSTKCODE", "12K");
      click(part(box, "PBOK"));
      return false;
    }
    return !shown("STOCKISTCODEBOX") && windows_up().empty() && menu_command(shell(), "CHANGECOMPANY");
  }, [&script, &walk, &boxes, kind, from] {
    walk.closed_menus[kind] = menus_that_do_not_open(shell()->menuBar());
    walk_items(script, walk, kind, bar_commands(shell()->menuBar()));
    // Back to the first menu, as the user goes back.
    script.then("changing the company after " + kind.toStdString(), [] {
      return windows_up().empty() && menu_command(shell(), "CHANGECOMPANY");
    }, [] { menu_command(shell(), "CHANGECOMPANY")->trigger(); });
    script.then("the company list after " + kind.toStdString(), [] { return shown("COMPANYBROWSER"); }, [] {
      QWidget* list = shown("COMPANYBROWSER");
      QWidget* grid = part(list, "BROWSER");
      QTest::keyClick(grid ? grid : list, Qt::Key_Return);
    });
    walk_kinds(script, walk, boxes, from + 1);
  });
}

TEST_F(Program, EveryTransferMenuOpensAndEachOfItsItemsOpensAWindowOrSaysWhy) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QStringList boxes;
  Walk walk;

  pick_the_company(script_);
  script_.then("the first transfer menu", [&boxes] {
    answer_boxes(boxes);
    return first_menu_up();
  }, [&] {
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    walk.closed_menus["first"] = menus_that_do_not_open(shell()->menuBar());
    const QStringList first = bar_commands(shell()->menuBar());
    walk_items(script_, walk, "first", first);
    walk_kinds(script_, walk, boxes, 0);
  });

  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  for (const QString& kind : QStringList{"first"} + kKinds) {
    ASSERT_TRUE(walk.closed_menus.count(kind)) << kind.toStdString();
    EXPECT_TRUE(walk.closed_menus[kind].isEmpty())
        << kind.toStdString() << ": menus that open nothing: " << walk.closed_menus[kind].join(" | ").toStdString();
  }
  // Each kind's menu had its export, its view and its transfer.
  for (const char* item : {"SETMENUFORSALES/ORXEXPORTSALESFILES", "SETMENUFORPURCHASE/VIEWPURCHTRANSFILE",
                           "SETMENUFORMRPPTR/TRANSFERMRPPTRFILES", "SETMENUFORDRAVUNESALE/VIEWSALESCUSTFILE",
                           "first/TELVAEXPORT"})
    EXPECT_TRUE(walk.outcome.count(item)) << item;
  for (const auto& [item, seen] : walk.outcome)
    EXPECT_TRUE(seen.startsWith("window ") || seen.startsWith("box ")) << item.toStdString() << ": " << seen.toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
