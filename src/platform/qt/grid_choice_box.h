// The drop-down list that lies over a grid cell whose column offers a list
// of values (the model's cell editor has choices). Only an entry of the
// list can be chosen: Enter, a pick in the opened list and the focus
// leaving the box offer the entry to the model, Escape abandons the edit,
// Tab and Shift+Tab offer it and then go on to the grid as keys. Up and
// Down move through the entries, F4 and Alt+Down open the list.
#pragma once

#include <QComboBox>

#include <functional>
#include <string>
#include <vector>

namespace quim::qt {

class CellChoiceBox : public QComboBox {
 public:
  // What the box asks of its grid: `finish` offers the chosen entry
  // (accept) or abandons the edit, told the key that ended it (0 for none),
  // and answers whether the edit is closed; `pass_on` hands a key that
  // ended an accepted edit on to the grid.
  struct Ends {
    std::function<bool(bool accept, int qt_key)> finish;
    std::function<void(int qt_key, Qt::KeyboardModifiers mods)> pass_on;
    // Whether the grid still shows an edit in this box.
    std::function<bool()> editing;
  };
  CellChoiceBox(QWidget* parent, Ends ends);

  // Fills the entries and chooses the one equal to `text` (trailing
  // blanks ignored); the first entry when none is.
  void start(const std::vector<std::string>& choices, const std::string& text);
  // The chosen entry as the model takes it.
  std::string chosen() const;

  void hidePopup() override;

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  Ends ends_;
  bool from_list_ = false;  // the list was just closed by a pick or Escape
};

}  // namespace quim::qt
