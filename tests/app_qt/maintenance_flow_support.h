// A maintenance run from the accounting menu as the user goes through it:
// the log-ins hashed lightly for the flows' pace, the run's parameter
// window filled in and confirmed, the boxes answered until the closing one.
//
//   QuickLogins quick;
//   open_parameter_window(script_, "OLDDISTINVPOSTING", "the reposting window", title,
//                         [](QWidget* w) { type_range_and_ok(w, "01/10/25", "31/10/25"); });
//   until_closing_box(script_, boxes, "Completed");
//   EXPECT_EQ(run({"/PRAX"}), 0);
#pragma once

#include <functional>

#include <QString>
#include <QStringList>
#include <QWidget>

#include "app_qt/program_support.h"

namespace quim::apptest {

// After the first log-in `command` is chosen from the accounting menu; once
// its parameter window is up (the step `step`), its title goes to `title`
// and `fill` does the user's part there.
inline void open_parameter_window(Script& script, const char* command, const char* step, QString& title,
                                  std::function<void(QWidget*)> fill) {
  open_from_accounting_menu(script, command);
  script.then(
      step, [] { return shown("PARAMETERWINDOW"); },
      [&title, fill = std::move(fill)] {
        QWidget* w = shown("PARAMETERWINDOW");
        title = w->windowTitle();
        fill(w);
      });
}

// The window's OK.
inline void press_ok(QWidget* window) { click(part(window, "PUSHOKBUTTON")); }

// The range typed into a run's date rows, then OK.
inline void type_range_and_ok(QWidget* window, const QString& from, const QString& to) {
  retype(window, "IDATE", from);
  retype(window, "LDATE", to);
  press_ok(window);
}

// The boxes answered until one says `closing` and the parameter window is
// gone; the program is closed then. `answer` takes the questions of the run
// (a Yes/No, an OK/Cancel) before the information boxes are closed.
inline void until_closing_box(Script& script, QStringList& boxes, const QString& closing,
                              std::function<void(QStringList&)> answer = {}) {
  script.then(
      closing.toStdString(),
      [&boxes, closing, answer = std::move(answer)] {
        if (answer) answer(boxes);
        answer_boxes(boxes);
        return boxes.filter(closing).size() > 0 && !shown("PARAMETERWINDOW");
      },
      [] { shell()->close(); });
}

}  // namespace quim::apptest
