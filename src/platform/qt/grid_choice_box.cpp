#include "platform/qt/grid_choice_box.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include "platform/qt/latin1.h"

namespace quim::qt {

namespace {
std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
bool is_enter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
bool is_tab(int key) { return key == Qt::Key_Tab || key == Qt::Key_Backtab; }
}  // namespace

CellChoiceBox::CellChoiceBox(QWidget* parent, Ends ends) : QComboBox(parent), ends_(std::move(ends)) {
  setObjectName("cell choices");
  setEditable(false);
  setFrame(false);
  hide();
  // A pick in the opened list ends the edit; moving through the entries
  // with Up and Down does not.
  QObject::connect(this, &QComboBox::activated, this, [this](int) {
    if (!from_list_) return;
    from_list_ = false;
    if (ends_.editing()) ends_.finish(true, 0);
  });
}

void CellChoiceBox::start(const std::vector<std::string>& choices, const std::string& text) {
  clear();
  int chosen = -1;
  const std::string wanted = rtrim(text);
  for (std::size_t i = 0; i < choices.size(); ++i) {
    addItem(to_q(choices[i]));
    if (chosen < 0 && rtrim(choices[i]) == wanted) chosen = static_cast<int>(i);
  }
  if (chosen < 0) chosen = 0;
  setCurrentIndex(choices.empty() ? -1 : chosen);
}

std::string CellChoiceBox::chosen() const { return from_q(currentText()); }

void CellChoiceBox::hidePopup() {
  // A pick closes the opened list before it is reported as activated.
  from_list_ = view() && view()->isVisible();
  QComboBox::hidePopup();
  QTimer::singleShot(0, this, [this] { from_list_ = false; });
}

bool CellChoiceBox::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    if (is_enter(k) || k == Qt::Key_Escape || is_tab(k)) {
      e->accept();
      return true;
    }
  }
  // Tab would move Qt's focus before reaching keyPressEvent.
  if (e->type() == QEvent::KeyPress && is_tab(static_cast<QKeyEvent*>(e)->key())) {
    keyPressEvent(static_cast<QKeyEvent*>(e));
    return true;
  }
  return QComboBox::event(e);
}

void CellChoiceBox::keyPressEvent(QKeyEvent* e) {
  const int k = e->key();
  e->accept();
  if (is_enter(k) || k == Qt::Key_Escape) {
    ends_.finish(k != Qt::Key_Escape, k);
    return;
  }
  if (is_tab(k)) {
    QPointer<CellChoiceBox> self(this);
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (ends_.finish(true, 0) && self) ends_.pass_on(k, mods);
    return;
  }
  QComboBox::keyPressEvent(e);
  e->accept();  // nothing reaches the grid while it is being edited
}

void CellChoiceBox::keyReleaseEvent(QKeyEvent* e) {
  QComboBox::keyReleaseEvent(e);
  e->accept();
}

void CellChoiceBox::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  // The list opening, or another window coming up, leaves the edit open;
  // the focus going elsewhere in the window offers the entry chosen.
  if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
  if (isHidden()) return;
  QTimer::singleShot(0, this, [this] {
    if (!isHidden() && !hasFocus() && !view()->isVisible() && ends_.editing()) ends_.finish(true, 0);
  });
}

}  // namespace quim::qt
