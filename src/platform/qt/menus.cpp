#include "platform/qt/menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "platform/gui/event_fault.h"
#include "platform/qt/latin1.h"
#include "platform/qt/pictures.h"

namespace quim::qt {

namespace {


QAction* make_action(QObject* parent, gui::Menu& top, const gui::MenuItem& it) {
  auto* a = new QAction(to_q(it.caption), parent);
  a->setEnabled(it.enabled);
  a->setStatusTip(to_q(it.description));
  a->setCheckable(it.checked);
  a->setChecked(it.checked);
  if (it.checked && !it.check_bitmap.empty()) {
    // The item's own picture stands in place of the standard check mark.
    const QPixmap mark = picture(it.check_bitmap);
    if (!mark.isNull()) {
      a->setCheckable(false);
      a->setIcon(QIcon(mark));
      a->setIconVisibleInMenu(true);
    }
  }
  a->setProperty("menu_id", it.id);
  a->setProperty("command", to_q(it.name.name()));
  rt::Ref<gui::Menu> keep(&top);
  const int id = it.id;
  const rt::Symbol name = it.name;
  QObject::connect(a, &QAction::triggered, a, [keep, id, name, a](bool) {
    // The item is found again by id or name: the model may have changed
    // the menu since it was drawn.
    const gui::MenuItem* item = id != 0 ? keep->item(id) : keep->item(name);
    if (!item) return;
    // The model owns the check mark: Qt's own toggle is put back, and the
    // command may set it anew (the menu is then drawn again).
    a->setChecked(item->checked);
    gui::run_event([&] { choose(*keep, *item); });
  });
  return a;
}

void fill_into(QWidget& target, gui::Menu& top, gui::Menu& m, bool bar) {
  for (const auto& p : m.items()) {
    const gui::MenuItem& it = *p;
    if (it.separator) {
      if (auto* qm = qobject_cast<QMenu*>(&target)) qm->addSeparator();
      continue;
    }
    if (it.submenu) {
      QMenu* sub = bar ? static_cast<QMenuBar&>(target).addMenu(to_q(it.caption))
                       : static_cast<QMenu&>(target).addMenu(to_q(it.caption));
      sub->setEnabled(it.enabled);
      sub->menuAction()->setStatusTip(to_q(it.description));
      fill_into(*sub, top, *it.submenu, false);
      continue;
    }
    target.addAction(make_action(&target, top, it));
  }
}

}  // namespace

bool choose(gui::Menu& top, const gui::MenuItem& item) {
  if (item.id != 0 && top.item(item.id) == &item) return top.choose(item.id);
  if (!item.name.empty()) return top.choose(item.name);
  return false;
}

void fill_menu(QMenu& qm, gui::Menu& m) {
  qm.clear();
  fill_into(qm, m, m, false);
}

void fill_menu_bar(QMenuBar& bar, gui::Menu& m) {
  bar.clear();
  fill_into(bar, m, m, true);
}

void fill_toolbar(QToolBar& bar, gui::Toolbar& t) {
  bar.clear();
  rt::Ref<gui::Toolbar> keep(&t);
  for (const gui::ToolbarButton& b : t.buttons()) {
    if (b.separator) {
      bar.addSeparator();
      continue;
    }
    QAction* a = bar.addAction(to_q(b.caption));
    if (const QPixmap p = picture(b.bitmap); !p.isNull()) a->setIcon(QIcon(p));
    a->setEnabled(b.enabled);
    a->setToolTip(to_q(b.tooltip.empty() ? b.caption : b.tooltip));
    a->setProperty("command", to_q(b.name.name()));
    const rt::Symbol name = b.name;
    QObject::connect(a, &QAction::triggered, a, [keep, name] { gui::run_event([&] { keep->press(name); }); });
  }
}

}  // namespace quim::qt
