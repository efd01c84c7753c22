// Qt menus and toolbars drawn from the window model's menus and toolbars.
// Captions keep their "&" mnemonics ("&&" is a plain "&"); choosing an item
// or pressing a button sends its command through the model, which checks
// the enabled state again.
#pragma once

#include "platform/gui/menu.h"

class QMenu;
class QMenuBar;
class QToolBar;

namespace quim::qt {

// Fills `qm` with the items of `m` (sub-menus as Qt sub-menus), replacing
// what it held.
void fill_menu(QMenu& qm, gui::Menu& m);
// Fills a menu bar with the pull-downs of `m`; an item without a sub-menu
// becomes a command on the bar itself.
void fill_menu_bar(QMenuBar& bar, gui::Menu& m);
// Fills a toolbar with the buttons of `t`.
void fill_toolbar(QToolBar& bar, gui::Toolbar& t);

// Sends the command of `item`, taken from the menu tree whose top is
// `top`, as the user choosing it would.
bool choose(gui::Menu& top, const gui::MenuItem& item);

}  // namespace quim::qt
