// Walking the menu bar as a user does: every pull-down and sub-menu opened,
// every item chosen, and what it brought up noted and closed.
#pragma once

#include <set>
#include <string>

#include "app_qt/program_support.h"
#include "platform/runtime/object.h"

namespace quim::apptest {

// The program's windows that are up, the shell and its option panel aside
// (the views name a window's widget after its class), and its boxes.
inline std::set<QWidget*> windows_up() {
  std::set<QWidget*> out;
  for (QWidget* w : QApplication::allWidgets()) {
    if (!w->isVisible()) continue;
    if (qobject_cast<QMessageBox*>(w)) {
      out.insert(w);
      continue;
    }
    if (w->objectName().isEmpty()) continue;
    const std::string name = w->objectName().toStdString();
    if (name == "MAINWINDOW" || name == "MAINOPTIONWINDOW") continue;
    const rt::ClassInfo* c = rt::find_class(rt::Symbol(name));
    if (c && c->is_a(rt::Symbol("WINDOW"))) out.insert(w);
  }
  return out;
}

inline QString text_of_box(QWidget* w) {
  if (auto* box = qobject_cast<QMessageBox*>(w)) return box->windowTitle() + ": " + box->text();
  return w->windowTitle() + ": " + box_text(w);
}

// What is up, as "window CLASS;" or "box title: text;" entries.
inline QString seen_of(const std::set<QWidget*>& ws) {
  QString seen;
  for (QWidget* w : ws)
    seen += (qobject_cast<QMessageBox*>(w) || w->objectName() == "TBINFOBOX" ? "box " + text_of_box(w)
                                                                             : "window " + w->objectName()) +
            ";";
  return seen;
}

inline void close_all(const std::set<QWidget*>& ws) {
  for (QWidget* w : ws) {
    if (auto* box = qobject_cast<QMessageBox*>(w))
      box->accept();
    else
      w->close();
  }
}

// The pull-downs and sub-menus of the bar that do not open when the user
// goes to them: one without an item to choose, or one that does not come
// up. Each is opened as the bar opens it and closed again.
inline QStringList menus_that_do_not_open(QMenuBar* bar) {
  QStringList out;
  std::function<void(const QList<QAction*>&, const QString&)> walk = [&](const QList<QAction*>& actions,
                                                                       const QString& path) {
    for (QAction* a : actions) {
      QMenu* sub = a->menu();
      if (!sub || !a->isVisible()) continue;
      const QString here = path + a->text().remove('&') + " > ";
      bool items = false;
      for (QAction* in : sub->actions()) items = items || (!in->isSeparator() && in->isVisible());
      sub->popup(bar->mapToGlobal(QPoint(0, bar->height())));
      const bool up = sub->isVisible();
      sub->hide();
      if (!items || !up) out << here;
      walk(sub->actions(), here);
    }
  };
  walk(bar->actions(), "");
  return out;
}

// The commands of the bar's items, sub-menus' items included, in menu order.
inline QStringList bar_commands(QMenuBar* bar) {
  QStringList out;
  std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
    for (QAction* a : actions) {
      if (QMenu* sub = a->menu())
        walk(sub->actions());
      else if (!a->isSeparator() && !a->property("command").toString().isEmpty())
        out << a->property("command").toString();
    }
  };
  walk(bar->actions());
  return out;
}

}  // namespace quim::apptest
