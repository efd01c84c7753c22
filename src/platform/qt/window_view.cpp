#include "platform/qt/window_view.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <QWindow>

#include "platform/gui/controls.h"
#include "platform/gui/event_fault.h"
#include "platform/gui/menu.h"
#include "platform/qt/grid_view.h"
#include "platform/qt/latin1.h"
#include "platform/qt/page_canvas_view.h"
#include "platform/qt/menus.h"
#include "platform/qt/pictures.h"
#include "platform/qt/placement.h"

namespace quim::qt {

using gui::Control;
using gui::ControlKind;

namespace {

// Program text is single-byte and shown as Latin-1.

QString value_text(const rt::Usual& v) {
  if (v.is_string()) return to_q(v.as_string());
  if (v.is_number() || v.is_date() || v.is_logic()) return GridView::cell_text(v);
  return {};
}

bool is_clicked_kind(ControlKind k) {
  return k == ControlKind::PushButton || k == ControlKind::CheckBox || k == ControlKind::RadioButton;
}

bool is_line_edit_kind(ControlKind k) { return k == ControlKind::Edit || k == ControlKind::ButtonEdit; }

// A line edit's text as the user sees it: a masked edit shows blanks in
// the places not yet typed, which its text() leaves out.
QString shown_text(const QLineEdit& e) { return e.inputMask().isEmpty() ? e.text() : e.displayText(); }

// Qt's input mask of a model entry mask: digits and characters may be left
// blank, the marks stand as they are, and a blank place shows a blank.
QString input_mask(const std::string& mask) {
  if (mask.empty()) return {};
  QString out;
  for (char ch : mask) {
    if (ch == '9') {
      out += QLatin1Char('0');
    } else if (ch == 'X') {
      out += QLatin1Char('x');
    } else {
      if (std::string_view("AaNnXx90Dd#HhBb><!{}[]\\;").find(ch) != std::string_view::npos) out += QLatin1Char('\\');
      out += QLatin1Char(ch);
    }
  }
  return out + QStringLiteral("; ");
}

// The caret or selection from `start` to `end`, inside the text.
void select_in(QLineEdit& e, int start, int end) {
  const int n = static_cast<int>(shown_text(e).size());
  start = std::clamp(start, 0, n);
  end = std::clamp(end, 0, n);
  if (start == end)
    e.setCursorPosition(start);
  else
    e.setSelection(start, end - start);
}

// The length of a text without the blanks that pad it.
int trimmed_length(const QString& t) {
  int n = static_cast<int>(t.size());
  while (n > 0 && t[n - 1] == QLatin1Char(' ')) --n;
  return n;
}

// An empty field with a picture shows only blanks and the picture's marks
// ("  /    ").
bool unfilled(const QString& t) {
  bool blank = false;
  for (QChar ch : t) {
    if (ch.isLetterOrNumber()) return false;
    blank = blank || ch == QLatin1Char(' ');
  }
  return blank;
}

// How far in from a field's right edge a press on its picker button lands.
constexpr int kPickerInset = 8;

// Qt's tree and list widgets tell items apart by this role.
constexpr int kIdRole = Qt::UserRole + 1;

// Qt's item views search their items for typed text, Space included, and
// move the current item before the model hears of the key: a tick list
// would then tick the item after the one the user meant. Blanks search
// nothing; letters and digits still find an item as a list box does.
template <class View>
class ItemView : public View {
 public:
  using View::View;
  void keyboardSearch(const QString& search) override {
    if (!search.trimmed().isEmpty()) View::keyboardSearch(search);
  }
};

}  // namespace

int virtual_key(int k, bool keypad) {
  if (keypad && k >= Qt::Key_0 && k <= Qt::Key_9) return gui::vk::NUMPAD0 + (k - Qt::Key_0);
  if (keypad) {
    switch (k) {
      case Qt::Key_Asterisk: return gui::vk::MULTIPLY;
      case Qt::Key_Plus: return gui::vk::ADD;
      case Qt::Key_Minus: return gui::vk::SUBTRACT;
      case Qt::Key_Period: return gui::vk::DECIMAL;
      case Qt::Key_Slash: return gui::vk::DIVIDE;
      default: break;
    }
  }
  switch (k) {
    case Qt::Key_Backspace: return gui::vk::BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return gui::vk::TAB;
    case Qt::Key_Clear: return gui::vk::CLEAR;
    case Qt::Key_Return:
    case Qt::Key_Enter: return gui::vk::RETURN;
    case Qt::Key_Shift: return gui::vk::SHIFT;
    case Qt::Key_Control: return gui::vk::CONTROL;
    case Qt::Key_Alt: return gui::vk::MENU;
    case Qt::Key_Pause: return gui::vk::PAUSE;
    case Qt::Key_CapsLock: return gui::vk::CAPITAL;
    case Qt::Key_Escape: return gui::vk::ESCAPE;
    case Qt::Key_Space: return gui::vk::SPACE;
    case Qt::Key_PageUp: return gui::vk::PRIOR;
    case Qt::Key_PageDown: return gui::vk::NEXT;
    case Qt::Key_End: return gui::vk::END;
    case Qt::Key_Home: return gui::vk::HOME;
    case Qt::Key_Left: return gui::vk::LEFT;
    case Qt::Key_Up: return gui::vk::UP;
    case Qt::Key_Right: return gui::vk::RIGHT;
    case Qt::Key_Down: return gui::vk::DOWN;
    case Qt::Key_Print: return gui::vk::SNAPSHOT;
    case Qt::Key_Insert: return gui::vk::INSERT;
    case Qt::Key_Delete: return gui::vk::DELETE_;
    case Qt::Key_NumLock: return gui::vk::NUMLOCK;
    case Qt::Key_ScrollLock: return gui::vk::SCROLL;
    default: break;
  }
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return gui::vk::F1 + (k - Qt::Key_F1);
  // Letters and digits carry their upper-case character code.
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k;
  return 0;
}

Qt::WindowFlags frame_flags(const gui::Window& w, bool sub, bool modal) {
  Qt::WindowFlags base;
  bool boxes = false;
  if (sub) {
    base = Qt::SubWindow;
    boxes = true;
  } else {
    switch (w.window_kind()) {
      // Drop-down lists and the start-up picture stay above the windows
      // opened meanwhile.
      case gui::WindowKind::BorderlessPopup: return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
      case gui::WindowKind::Dialog:
      case gui::WindowKind::Popup: base = Qt::Dialog; break;
      case gui::WindowKind::Child:
      case gui::WindowKind::Shell:
        // A window run modally is drawn as a dialog.
        base = modal ? Qt::Dialog : Qt::Window;
        boxes = !modal;
        break;
    }
  }
  const gui::FrameStyle& s = w.frame_style();
  if (!s.border || !s.caption) return base | Qt::FramelessWindowHint;
  if (s.system_menu && (!boxes || (s.min_box && s.max_box))) return base;
  // Only the parts the model leaves on are asked for.
  Qt::WindowFlags f = base | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (s.system_menu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (boxes && s.min_box) f |= Qt::WindowMinimizeButtonHint;
  if (boxes && s.max_box) f |= Qt::WindowMaximizeButtonHint;
  return f;
}

unsigned modifiers_of(unsigned m) {
  unsigned r = gui::ModNone;
  if (m & Qt::ShiftModifier) r |= gui::ModShift;
  if (m & Qt::ControlModifier) r |= gui::ModControl;
  if (m & Qt::AltModifier) r |= gui::ModAlt;
  return r;
}

// Drops the press of a key (Alt and a letter, F10) a window has used
// before Qt's shortcuts.
// The press follows to whichever widget has the keyboard once the key has
// been handled: a window or a form the key opened (a line form inside its
// day form included) would take the letter as typed into its first field.
// Watching the whole program, it sees the press wherever it lands; the
// press comes straight after the check, so any other press ends the wait.
namespace {

// The keys offered to a window before Qt's shortcuts: Alt and a letter, and
// F10. A plain letter of the same key is typing, never the offered press.
bool offered_kind(const QKeyEvent& k) { return (k.modifiers() & Qt::AltModifier) || k.key() == Qt::Key_F10; }

class SpentPress : public QObject {
 public:
  static void spend(int key, quint64 time) {
    // One watcher a program, going with the application that holds it.
    static QPointer<SpentPress> one;
    if (!one) {
      one = new SpentPress(qApp);
      qApp->installEventFilter(one);
    }
    one->key_ = key;
    one->time_ = time;
    one->pending_ = true;
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !pending_) return false;
    pending_ = false;
    auto* k = static_cast<QKeyEvent*>(e);
    return k->key() == key_ && k->timestamp() == time_ && offered_kind(*k);
  }

 private:
  using QObject::QObject;
  int key_ = 0;
  quint64 time_ = 0;
  bool pending_ = false;
};

void spend_press(int key, quint64 time) { SpentPress::spend(key, time); }

// Counts the windows that come up or go, boxes and sub-windows of the shell
// included, over the whole program: a key during whose handling one did
// was acted on, even when the box it showed is gone again by the time the
// handling is over and the keyboard is back where it was.
class WindowTraffic : public QObject {
 public:
  static unsigned count() {
    static QPointer<WindowTraffic> one;
    if (!one) {
      one = new WindowTraffic(qApp);
      qApp->installEventFilter(one);
    }
    return one->count_;
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && o->isWidgetType()) {
      auto* w = static_cast<QWidget*>(o);
      if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w)) ++count_;
    }
    return false;
  }

 private:
  using QObject::QObject;
  unsigned count_ = 0;
};

// Alt with a printable character and no Control (Control and Alt together
// type a character on some keyboards).
bool is_alt_letter(const QKeyEvent& k) {
  const auto mods = k.modifiers();
  if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::MetaModifier))) return false;
  const QString t = k.text();
  return t.size() == 1 && t.front().isPrint();
}

}  // namespace

// Watches the widgets for focus, keys, mouse presses, the context menu and
// the window's close button, activation and resizing.
class WindowView::Filter : public QObject {
 public:
  explicit Filter(WindowView& v) : view_(v) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::FocusIn: {
        const Item* item = view_.item_for(o);
        if (item && !view_.syncing_ &&
            (is_clicked_kind(item->control->kind()) || is_line_edit_kind(item->control->kind())) &&
            static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason) {
          // A mouse press on a button: the click that follows moves the
          // model's focus itself; moving it here too would check the field
          // being left twice. A press on a line edit moves it once the
          // model has seen the press on a field it has not yet focused.
          // Without a click the widgets go back to the model's focus.
          QTimer::singleShot(0, view_.widget_, [v = &view_] { v->sync_focus(); });
          return false;
        }
        if (item && !view_.syncing_ && view_.model_->focused() != item->control.get()) {
          rt::Ref<Control> c = item->control;
          view_.from_user([&] {
            view_.model_->set_focus(c.get());
            view_.model_->drain_posted();
          });
        }
        return false;
      }
      case QEvent::ShortcutOverride: {
        // Alt and a letter, and F10, go to the model before Qt's own
        // shortcuts (the buttons' and labels' marked letters, the menu
        // bar's, F10 to the menu bar): the window may give them a meaning
        // of its own. What the model leaves goes on to Qt's shortcuts.
        auto* k = static_cast<QKeyEvent*>(e);
        const Item* item = view_.item_for(o);
        if ((!item && o != view_.widget_) || view_.syncing_) return false;
        const auto mods = k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
        const bool alt_key = mods == Qt::AltModifier && virtual_key(k->key()) != 0;
        const bool menu_key = mods == Qt::NoModifier && k->key() == Qt::Key_F10;
        if (!alt_key && !menu_key) return false;
        const Seen seen{k, e->type(), k->key(), k->timestamp()};
        // Left unaccepted, the event goes on to the parents: offered once.
        if (seen == offered_ && offered_receiver_ && o != offered_receiver_ && o->isWidgetType() &&
            static_cast<QWidget*>(o)->isAncestorOf(offered_receiver_))
          return offered_used_;
        offered_ = seen;
        offered_receiver_ = qobject_cast<QWidget*>(o);
        offered_pending_ = true;
        const QPointer<QWidget> had = QApplication::focusWidget();
        const unsigned traffic = WindowTraffic::count();
        offered_used_ = view_.on_key(item, k->key(), static_cast<unsigned>(k->modifiers()), k->text(), false,
                                     k->isAutoRepeat());
        // A key that took the keyboard to another window (a form it opened
        // inside this one or beside it), or that brought a window or a box
        // up or closed one, was used, whatever that window's owner reports:
        // the menu bar's letter must not act on it a second time.
        if (!offered_used_ && (QApplication::focusWidget() != had.data() || WindowTraffic::count() != traffic))
          offered_used_ = true;
        if (offered_used_) {
          // The press itself follows to whichever widget has the keyboard
          // by then: a window the key opened gets it, and its field would
          // take the letter as typed. The key was spent here.
          spend_press(k->key(), k->timestamp());
          e->accept();
        }
        return offered_used_;
      }
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        const Item* item = view_.item_for(o);
        // The frame around the window sees only keys the window left.
        if (!item && o != view_.widget_) return false;
        const Seen seen{k, e->type(), k->key(), k->timestamp()};
        // A key a widget leaves unused goes on to its parents (a combo
        // box's edit to the combo box, a control to the window's canvas):
        // the model has had it already.
        if (seen == last_key_ && last_receiver_ && o != last_receiver_ && o->isWidgetType() &&
            static_cast<QWidget*>(o)->isAncestorOf(last_receiver_))
          return false;
        last_key_ = seen;
        last_receiver_ = qobject_cast<QWidget*>(o);
        // The press that follows a key the model has had already.
        if (e->type() == QEvent::KeyPress && offered_pending_ && k->key() == offered_.key &&
            k->timestamp() == offered_.time && offered_kind(*k)) {
          offered_pending_ = false;
          return offered_used_ || is_alt_letter(*k);
        }
        const bool used = view_.on_key(item, k->key(), static_cast<unsigned>(k->modifiers()), k->text(),
                                       e->type() == QEvent::KeyRelease, k->isAutoRepeat());
        // Alt and a letter is a command, never typing: one no window and no
        // shortcut took leaves the field as it was.
        if (!used && e->type() == QEvent::KeyPress && is_alt_letter(*k)) return true;
        return used;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        return on_mouse(o, static_cast<QMouseEvent*>(e));
      case QEvent::ContextMenu: {
        auto* c = static_cast<QContextMenuEvent*>(e);
        const Item* item = view_.item_for(o);
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || view_.syncing_) return false;
        view_.on_context_menu(item, w, c->globalPos().x(), c->globalPos().y());
        return true;
      }
      case QEvent::Close:
        if (o == view_.widget_ && !view_.syncing_ && !view_.on_close_request()) {
          e->ignore();
          return true;
        }
        return false;
      case QEvent::WindowActivate:
        if (o == view_.widget_ && view_.widget_->isWindow())
          view_.from_user([v = &view_] { v->model_->activate(); });
        return false;
      case QEvent::WindowDeactivate:
        if (o == view_.widget_ && view_.widget_->isWindow())
          view_.from_user([v = &view_] { v->model_->deactivate(); });
        return false;
      case QEvent::Move:
      case QEvent::Resize:
        if (o == view_.frame_ && !view_.syncing_ && view_.frame_->parentWidget()) {
          // The user (or the area arranging its children) moved or sized
          // the frame: the model hears of its new place, measured from the
          // lower-left corner of the area holding it, and of the size
          // inside the frame. Both come from the frame as it is now: the
          // move arrives before the resize that goes with it, and placing
          // the frame by the model's old size would undo the new one.
          const QRect r = view_.frame_->geometry();
          const QMargins m = view_.frame_margins();
          const gui::Point at{r.x(), view_.frame_->parentWidget()->height() - r.y() - r.height()};
          const gui::Dimension d{std::max(0, r.width() - m.left() - m.right()),
                                 std::max(0, r.height() - m.top() - m.bottom())};
          if (view_.model_->origin() != at || view_.model_->size() != d)
            view_.from_user([&] { view_.model_->set_geometry(at, d); });
        }
        if (e->type() == QEvent::Resize && o == view_.widget_) {
          const QSize s = static_cast<QResizeEvent*>(e)->size();
          const gui::Dimension d{s.width(), s.height()};
          if (!view_.syncing_ && view_.model_->size() != d)
            view_.from_user([&] { view_.model_->resize(d); });
          // Controls keep their distance from the lower edge.
          view_.place_all();
        }
        return false;
      default:
        return false;
    }
  }

 private:
  // Hands a click to the model once, from the widget Qt delivers it to:
  // the control's own widget, a list's viewport or a combo box's edit.
  // Item views (list boxes, tree and list views) select the row under the
  // press themselves, so the model hears of their click at the release,
  // once the row is current; every other control at the press. The second
  // press of a double click is a double click; the grid reports its own.
  // Hands a mouse event to the model; true when the event is done with
  // (a press into a line edit, which the view lets Qt handle itself first).
  bool on_mouse(QObject* o, QMouseEvent* m) {
    const Item* item = view_.item_for(o);
    if (!item || view_.syncing_ || !delivers_mouse(*item, o)) return false;
    const bool item_view = qobject_cast<QAbstractItemView*>(item->widget) != nullptr;
    bool twice = false;
    switch (m->type()) {
      case QEvent::MouseButtonPress:
        after_double_ = false;
        if (item_view) return false;
        break;
      case QEvent::MouseButtonRelease:
        // The release ending a double click was reported with it.
        if (!item_view || std::exchange(after_double_, false)) return false;
        break;
      default:
        if (dynamic_cast<GridView*>(item->widget)) return false;
        after_double_ = item_view;
        twice = true;
        break;
    }
    QWidget* w = item->widget;
    QPoint at = m->position().toPoint();
    if (o != w) at = static_cast<QWidget*>(o)->mapTo(w, at);
    const int x = at.x();
    const int y = w->height() - 1 - at.y();
    const gui::MouseButton b = m->button() == Qt::RightButton    ? gui::MouseButton::Right
                               : m->button() == Qt::MiddleButton ? gui::MouseButton::Middle
                                                                 : gui::MouseButton::Left;
    rt::Ref<Control> c = item->control;
    const unsigned mods = modifiers_of(static_cast<unsigned>(m->modifiers()));
    if (!twice && b == gui::MouseButton::Left && o == w && qobject_cast<QLineEdit*>(w))
      return view_.on_edit_press(*item, *m, x, y, mods);
    view_.from_user([&] {
      if (twice)
        view_.model_->mouse_double_click(c.get(), x, y, b, mods);
      else
        view_.model_->mouse_down(c.get(), x, y, b, mods);
    });
    return false;
  }
  static bool delivers_mouse(const Item& item, const QObject* o) {
    if (o == item.widget) return true;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(item.widget)) return o == area->viewport();
    if (auto* combo = qobject_cast<QComboBox*>(item.widget)) return combo->lineEdit() && o == combo->lineEdit();
    return false;
  }
  bool after_double_ = false;

  struct Seen {
    const QKeyEvent* event = nullptr;
    QEvent::Type type = QEvent::None;
    int key = 0;
    quint64 time = 0;
    friend bool operator==(const Seen&, const Seen&) = default;
  };
  WindowView& view_;
  Seen last_key_;
  QPointer<QWidget> last_receiver_;
  // The last key offered to the model before Qt's shortcuts, whether
  // the model used it, and whether its press is still to come.
  Seen offered_;
  QPointer<QWidget> offered_receiver_;
  bool offered_used_ = false;
  bool offered_pending_ = false;
};

WindowView::WindowView(rt::Ref<gui::Window> model, QWidget* parent) : WindowView(std::move(model), parent, {}) {}

WindowView::WindowView(rt::Ref<gui::Window> model, TopLevel top) : WindowView(std::move(model), nullptr, top) {}

WindowView::WindowView(rt::Ref<gui::Window> model, QWidget* parent, TopLevel top) : model_(std::move(model)) {
  if (!model_) throw std::invalid_argument("WindowView: no window");
  use_program_faces();
  if (parent) {
    widget_ = new QWidget(parent);
  } else {
    owned_ = std::make_unique<QWidget>();
    widget_ = owned_.get();
  }
  widget_->setObjectName(to_q(model_->class_info().name().name()));
  set_canvas(*model_, widget_);
  // A window of its own: the frame follows the model's kind and style, and
  // a modal run's frame is a dialog's from the start.
  if (!parent) {
    flags_top_ = widget_;
    asked_flags_ = frame_flags(*model_, false, top.modal);
    widget_->setWindowFlags(asked_flags_);
    if (top.modal) widget_->setWindowModality(Qt::ApplicationModal);
    if (top.above) keep_above(top.above);
  }
  filter_ = std::make_unique<Filter>(*this);
  syncing_ = true;
  widget_->installEventFilter(filter_.get());
  const gui::Dimension size = model_->size();
  widget_->resize(size.width, size.height);
  for (auto& c : model_->controls()) add_item(*c);
  syncing_ = false;
  model_->add_observer(this);
  observing_ = true;
  sync();
}

WindowView::~WindowView() {
  *alive_ = false;
  forget_canvas(*model_, widget_);
  if (observing_) model_->remove_observer(this);
  // The widgets go before the filter they report to.
  syncing_ = true;
  for (auto& it : items_) it->pages.clear();
  purge_retired();
  if (frame_) frame_->removeEventFilter(filter_.get());
  widget_->removeEventFilter(filter_.get());
  for (auto& it : items_)
    for (QWidget* w : it->widget->findChildren<QWidget*>()) w->removeEventFilter(filter_.get());
  for (auto& it : items_) it->widget->removeEventFilter(filter_.get());
  if (!owned_) delete widget_;
  owned_.reset();
}

QWidget* WindowView::widget() const { return widget_; }

QWidget* WindowView::widget_for(const Control& c) const {
  for (auto& it : items_)
    if (it->control.get() == &c) return it->widget;
  return nullptr;
}

WindowView* WindowView::page_view(const gui::Window& page) const {
  for (auto& it : items_)
    for (auto& p : it->pages)
      if (&p->model() == &page) return p.get();
  return nullptr;
}

WindowView::Item* WindowView::item_of(const Control* c) {
  for (auto& it : items_)
    if (it->control.get() == c) return it.get();
  return nullptr;
}

const WindowView::Item* WindowView::item_for(const QObject* o) const {
  // Events of a control's inner widgets (a combo box's edit, a list's
  // viewport) count as the control's.
  for (; o; o = o->parent()) {
    if (o == widget_) return nullptr;
    for (auto& it : items_)
      if (it->widget == o) return it.get();
  }
  return nullptr;
}

void WindowView::watch(QWidget* w) {
  w->installEventFilter(filter_.get());
  for (QWidget* inner : w->findChildren<QWidget*>()) {
    // Tab pages hold windows with views of their own.
    if (inner->property("quim_page").toBool()) continue;
    bool in_page = false;
    for (QWidget* p = inner->parentWidget(); p && p != w; p = p->parentWidget())
      in_page = in_page || p->property("quim_page").toBool();
    if (!in_page) inner->installEventFilter(filter_.get());
  }
}

void WindowView::add_item(Control& c) {
  auto item = std::make_unique<Item>();
  item->control = rt::Ref<Control>(&c);
  Item& it = *item;
  items_.push_back(std::move(item));
  it.widget = make_widget(c);
  it.widget->setObjectName(to_q(c.name().name()));
  // Only the model moves the focus between controls: Qt's tab chain is
  // not used, but a click still puts the focus on a control.
  it.widget->setFocusPolicy(c.can_take_focus() ? Qt::ClickFocus : Qt::NoFocus);
  for (QWidget* inner : it.widget->findChildren<QWidget*>())
    if (inner->focusPolicy() != Qt::NoFocus) inner->setFocusPolicy(c.can_take_focus() ? Qt::ClickFocus : Qt::NoFocus);
  sync_items(it);
  watch(it.widget);
  place(it);
  sync_control(it);
  it.widget->show();
  // Frames sit behind the controls they enclose.
  if (qobject_cast<QGroupBox*>(it.widget)) it.widget->lower();
}

QWidget* WindowView::field_after(const Control& label) const {
  const auto& all = model_->controls();
  auto at = std::find_if(all.begin(), all.end(), [&](const rt::Ref<Control>& r) { return r.get() == &label; });
  if (at == all.end()) return nullptr;
  for (++at; at != all.end(); ++at)
    if ((*at)->can_take_focus()) return widget_for(**at);
  return nullptr;
}

void WindowView::remove_item(const Control& c) {
  for (auto i = items_.begin(); i != items_.end(); ++i) {
    if ((*i)->control.get() != &c) continue;
    // The widget may be the one whose signal is running (a button removing
    // itself): it is hidden now and deleted by Qt once the event is over.
    retire_pages(**i);
    QWidget* w = (*i)->widget;
    for (QWidget* inner : w->findChildren<QWidget*>()) inner->removeEventFilter(filter_.get());
    w->removeEventFilter(filter_.get());
    w->hide();
    w->deleteLater();
    items_.erase(i);
    return;
  }
}

void WindowView::place(const Item& it) {
  const gui::Point o = it.control->origin();
  const gui::Dimension s = it.control->size();
  // The model's canvas height: the window's own until the user resizes
  // it, when the model hears of the new size first.
  QRect r(o.x, flip_y(o.y, s.height, model_->size().height), s.width, s.height);
  // A combo box's height is that of its dropped-down list, as templates
  // give it; closed, it is one entry line of its font high (at most what
  // the style asks) at the top of that space.
  if (qobject_cast<QComboBox*>(it.widget)) {
    const int line = it.widget->fontMetrics().height() + 8;
    r.setHeight(std::min({r.height(), it.widget->sizeHint().height(), line}));
  }
  // A check box or radio button never cuts its own box or circle: one
  // lower than the style draws them grows about its middle.
  if (qobject_cast<QCheckBox*>(it.widget) || qobject_cast<QRadioButton*>(it.widget)) {
    const int need = it.widget->sizeHint().height();
    if (r.height() < need) r.adjust(0, -(need - r.height()) / 2, 0, need - r.height() - (need - r.height()) / 2);
  }
  if (it.widget->geometry() != r) it.widget->setGeometry(r);
}

void WindowView::place_all() {
  for (auto& it : items_) place(*it);
}

QWidget* WindowView::make_widget(Control& c) {
  rt::Ref<Control> ref(&c);
  switch (c.kind()) {
    case ControlKind::FixedText:
      return new QLabel(widget_);
    case ControlKind::Edit:
    case ControlKind::ButtonEdit: {
      auto* e = new QLineEdit(widget_);
      // textEdited fires for the user's changes only, never for setText.
      QObject::connect(e, &QLineEdit::textEdited, e, [this, ref, e] {
        from_user([&] { model_->type_text(*ref, from_q(shown_text(*e))); });
      });
      if (c.kind() == ControlKind::ButtonEdit) {
        // The picker button sits inside the field's frame at its right end,
        // where the model's field keeps its button area: a press on it is a
        // press on the field there, and the model opens the picker.
        QAction* pick = e->addAction(e->style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
        pick->setObjectName("picker");
        QObject::connect(pick, &QAction::triggered, e, [this, ref] {
          from_user([&] {
            const gui::Dimension s = ref->size();
            model_->mouse_down(ref.get(), s.width - kPickerInset, s.height / 2, gui::MouseButton::Left);
          });
        });
      }
      return e;
    }
    case ControlKind::MultiLineEdit: {
      auto* e = new QPlainTextEdit(widget_);
      QObject::connect(e, &QPlainTextEdit::textChanged, e, [this, ref, e] {
        from_user([&] { model_->type_text(*ref, from_q(e->toPlainText())); });
      });
      return e;
    }
    case ControlKind::RichEdit: {
      auto* e = new QTextEdit(widget_);
      e->setAcceptRichText(false);
      e->setUndoRedoEnabled(true);
      QObject::connect(e, &QTextEdit::textChanged, e, [this, ref, e] {
        from_user([&] { model_->type_text(*ref, from_q(e->toPlainText())); });
      });
      return e;
    }
    case ControlKind::ComboBox: {
      auto* e = new QComboBox(widget_);
      // A drop-down list offers its items only; an editable box takes
      // typing too.
      e->setEditable(c.editable());
      e->setMaxVisibleItems(15);
      QObject::connect(e, &QComboBox::editTextChanged, e, [this, ref, e](const QString& t) {
        if (e->isEditable()) from_user([&] { model_->type_text(*ref, from_q(t)); });
      });
      QObject::connect(e, qOverload<int>(&QComboBox::activated), e, [this, ref](int i) {
        from_user([&] { model_->select(*ref, i); });
      });
      return e;
    }
    case ControlKind::ListBox: {
      auto* e = new ItemView<QListWidget>(widget_);
      QObject::connect(e, &QListWidget::currentRowChanged, e, [this, ref](int i) {
        from_user([&] { model_->select(*ref, i); });
      });
      return e;
    }
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
      QAbstractButton* b;
      if (c.kind() == ControlKind::CheckBox)
        b = new QCheckBox(widget_);
      else
        b = new QRadioButton(widget_);
      // The model owns the state: Qt's own toggle is undone by the sync.
      if (auto* r = qobject_cast<QRadioButton*>(b)) r->setAutoExclusive(false);
      QObject::connect(b, &QAbstractButton::clicked, b, [this, ref](bool checked) {
        from_user([&] {
          if (ref->kind() == ControlKind::CheckBox) ref->set_value(rt::Usual(checked));
          model_->click(*ref);
        });
      });
      return b;
    }
    case ControlKind::PushButton: {
      auto* b = new QPushButton(widget_);
      b->setAutoDefault(false);
      QObject::connect(b, &QPushButton::clicked, b, [this, ref] { from_user([&] { model_->click(*ref); }); });
      return b;
    }
    case ControlKind::RadioGroup:
    case ControlKind::GroupBox:
      return new QGroupBox(widget_);
    case ControlKind::TabControl: {
      auto* t = new QTabWidget(widget_);
      // Tabs as narrow as their captions allow, as the program's tab rows
      // were laid out for: a row of many pages then shows every caption.
      t->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
      QObject::connect(t, &QTabWidget::currentChanged, t, [this, ref](int i) {
        auto* tab = static_cast<gui::TabControl*>(ref.get());
        if (i >= 0 && tab->current_page() != i) from_user([&] { model_->select(*ref, i); });
      });
      return t;
    }
    case ControlKind::TreeView: {
      auto* t = new ItemView<QTreeWidget>(widget_);
      t->setHeaderHidden(true);
      t->setRootIsDecorated(true);
      QObject::connect(t, &QTreeWidget::currentItemChanged, t, [this, ref](QTreeWidgetItem* cur, QTreeWidgetItem*) {
        if (!cur) return;
        const int id = cur->data(0, kIdRole).toInt();
        if (static_cast<gui::TreeView*>(ref.get())->selected() != id) from_user([&] { model_->select(*ref, id); });
      });
      auto expand = [this, ref](QTreeWidgetItem* i, bool on) {
        from_user([&] { static_cast<gui::TreeView*>(ref.get())->expand(i->data(0, kIdRole).toInt(), on); });
      };
      QObject::connect(t, &QTreeWidget::itemExpanded, t, [expand](QTreeWidgetItem* i) { expand(i, true); });
      QObject::connect(t, &QTreeWidget::itemCollapsed, t, [expand](QTreeWidgetItem* i) { expand(i, false); });
      return t;
    }
    case ControlKind::ListView: {
      auto* t = new ItemView<QTreeWidget>(widget_);
      t->setRootIsDecorated(false);
      t->setSelectionBehavior(QAbstractItemView::SelectRows);
      t->setAllColumnsShowFocus(true);
      QObject::connect(t, &QTreeWidget::currentItemChanged, t, [this, ref, t](QTreeWidgetItem* cur, QTreeWidgetItem*) {
        if (!cur) return;
        const int row = t->indexOfTopLevelItem(cur);
        if (ref->selection() != row) from_user([&] { model_->select(*ref, row); });
      });
      return t;
    }
    case ControlKind::ProgressBar: {
      auto* p = new QProgressBar(widget_);
      p->setTextVisible(false);
      return p;
    }
    case ControlKind::Grid:
      return new GridView(static_cast<gui::Grid&>(c), *this, widget_);
    case ControlKind::PageCanvas:
      return new PageCanvasView(static_cast<gui::PageCanvas&>(c), widget_);
  }
  return new QWidget(widget_);
}

void WindowView::from_user(const std::function<void()>& action) {
  if (syncing_ || closed_) return;
  rt::Ref<gui::Window> keep = model_;
  const std::shared_ptr<bool> alive = alive_;
  // An exception that leaves the model's handlers goes to the program's
  // fault hook here: it never unwinds through Qt's event loop.
  gui::run_event(action);
  if (!*alive) return;
  // The model reported its changes as they happened; the focus is put
  // where the model left it once the event is over.
  sync_focus();
}

bool WindowView::on_key(const Item* item, int qt_key, unsigned qt_modifiers, const QString& text, bool release,
                        bool autorepeat) {
  if (syncing_ || closed_) return false;
  if (release && autorepeat) return false;
  const bool keypad = qt_modifiers & Qt::KeypadModifier;
  const int vk = virtual_key(qt_key, keypad);
  unsigned mods = modifiers_of(qt_modifiers);
  if (qt_key == Qt::Key_Backtab) mods |= gui::ModShift;
  // A release whose press this window did not see (the press closed a
  // message box or another window, or opened this one) is not the
  // window's: passing it on would act on a key the user meant elsewhere.
  if (vk != 0 && release) {
    auto seen = std::find(pressed_.begin(), pressed_.end(), vk);
    if (seen == pressed_.end()) return false;
    pressed_.erase(seen);
  } else if (vk != 0 && std::find(pressed_.begin(), pressed_.end(), vk) == pressed_.end()) {
    pressed_.push_back(vk);
  }
  bool used = false;
  bool moved_by_key = false;
  // The model gets the key on the control that has its focus; a key
  // pressed on a widget the model has not focused moves the focus there
  // first. A release only reports the key: it may arrive at the control
  // the pressed key left.
  from_user([&] {
    if (release) {
      if (vk != 0) model_->key_up(vk, mods);
      return;
    }
    if (item && model_->focused() != item->control.get()) model_->set_focus(item->control.get());
    const Control* at = model_->focused();
    if (vk != 0) used = model_->key_down(vk, mods);
    moved_by_key = !model_->destroyed() && model_->focused() != at;
    // A printable character also arrives as a character, in the program's
    // single-byte text; so does Backspace, as character 8, which a list's
    // typed search takes back by.
    if (!model_->destroyed() && !(mods & (gui::ModControl | gui::ModAlt))) {
      int code = -1;
      if (qt_key == Qt::Key_Backspace) {
        code = 8;
      } else if (text.size() == 1) {
        const char16_t u = text.front().unicode();
        if (u >= 0x20 && u < 0x100 && u != 0x7F) code = u;
      }
      if (code >= 0) {
        rt::Ref<Control> field(model_->focused());
        const rt::Usual before = field ? field->value() : rt::Usual();
        model_->key_char(static_cast<char>(code), mods);
        // A window that types characters into its field itself (a password
        // or search field) has put this one there: the widget must not
        // insert it a second time.
        if (field && field.get() == model_->focused() && !rt::same_value(before, field->value())) used = true;
      }
    }
  });
  // The model moves the focus itself, so Qt never learns that the keyboard
  // did: without the mark, check boxes and buttons reached by Tab or Enter
  // draw no focus frame and the user cannot see where the next key goes.
  if (moved_by_key && !closed_) widget_->window()->setAttribute(Qt::WA_KeyboardFocusChange, true);
  // A key the model used (Tab moves, a key that moved the focus or that a
  // handler took) stops here; every other key also reaches the widget.
  return used || vk == gui::vk::TAB || closed_;
}

bool WindowView::on_close_request() {
  if (closed_) return true;
  from_user([&] { model_->dispatch(gui::Event{gui::EventKind::Close}); });
  return model_->destroyed();
}

void WindowView::on_context_menu(const Item* item, QWidget* at, int x, int y) {
  gui::Menu* m = model_->context_menu_for(item ? item->control.get() : nullptr);
  if (!m) return;
  rt::Ref<gui::Menu> keep(m);
  QMenu qm(at);
  fill_menu(qm, *m);
  qm.exec(QPoint(x, y));
  sync_focus();
}

namespace {

// The item of a list or combo box that carries the control's value: the
// selected one when it does, else the first that does; -1 for none.
int shown_item(const Control& c) {
  const std::vector<gui::ListItem>& items = c.items();
  // Texts match also when only trailing blanks differ (a padded field).
  auto trimmed = [](std::string_view t) { return t.substr(0, t.find_last_not_of(' ') + 1); };
  auto carries = [&](int i) {
    const gui::ListItem& it = items[static_cast<std::size_t>(i)];
    const rt::Usual v = it.value.is_nil() ? rt::Usual(it.text) : it.value;
    if (v.is_string() && c.value().is_string()) return trimmed(v.as_string()) == trimmed(c.value().as_string());
    return rt::same_value(v, c.value());
  };
  const int n = static_cast<int>(items.size());
  if (c.selection() >= 0 && c.selection() < n && carries(c.selection())) return c.selection();
  for (int i = 0; i < n; ++i)
    if (carries(i)) return i;
  return -1;
}

// A text that changes whenever the items a widget shows change.
QString shape_of(Control& c) {
  QString s;
  auto add = [&s](std::string_view t) { s += to_q(t) + QChar(0x1F); };
  for (const gui::ListItem& i : c.items()) add(i.text);
  if (auto* tab = dynamic_cast<gui::TabControl*>(&c)) {
    for (const auto& p : tab->pages()) {
      add(p.name.name());
      s += QString::number(reinterpret_cast<quintptr>(p.window.get()), 16);
    }
  } else if (auto* tree = dynamic_cast<gui::TreeView*>(&c)) {
    std::function<void(int)> walk = [&](int id) {
      const gui::TreeView::Node* n = tree->node(id);
      if (!n) return;
      s += QString::number(id) + '<' + QString::number(n->parent);
      add(n->caption);
      for (int ch : n->children) walk(ch);
    };
    for (int r : tree->roots()) walk(r);
  } else if (auto* lv = dynamic_cast<gui::ListView*>(&c)) {
    for (const auto& col : lv->columns()) {
      add(col.caption);
      s += QString::number(col.width);
    }
    s += '|';
    for (std::size_t r = 0; r < lv->row_count(); ++r)
      for (const std::string& cell : lv->row(r)) add(cell);
  }
  return s;
}

}  // namespace

void WindowView::sync_items(Item& it) {
  Control& c = *it.control;
  QWidget* w = it.widget;
  const bool was = syncing_;
  syncing_ = true;
  const bool lists = qobject_cast<QListWidget*>(w) || qobject_cast<QComboBox*>(w) ||
                     qobject_cast<QTabWidget*>(w) || qobject_cast<QTreeWidget*>(w);
  if (lists) {
    QString shape = shape_of(c);
    if (it.filled && shape == it.shape) {
      syncing_ = was;
      return;
    }
    it.shape = std::move(shape);
    it.filled = true;
  }
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    l->clear();
    for (const gui::ListItem& i : c.items()) l->addItem(to_q(i.text));
  } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
    // The item shown is chosen again from the model's value afterwards.
    cb->clear();
    for (const gui::ListItem& i : c.items()) cb->addItem(to_q(i.text));
  } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
    auto* tab = static_cast<gui::TabControl*>(&c);
    retire_pages(it);
    for (const gui::TabControl::Page& page : tab->pages()) {
      auto* holder = new QWidget;
      holder->setProperty("quim_page", true);
      holder->setObjectName(to_q(page.name.name()));
      t->addTab(holder, to_q(page.caption));
      if (page.window) {
        // The page's window fills the page from its lower-left corner.
        holder->resize(page.window->size().width, page.window->size().height);
        it.pages.push_back(std::make_unique<WindowView>(page.window, holder));
      }
    }
  } else if (auto* tw = qobject_cast<QTreeWidget*>(w)) {
    tw->clear();
    if (auto* tree = dynamic_cast<gui::TreeView*>(&c)) {
      std::function<void(QTreeWidgetItem*, int)> add = [&](QTreeWidgetItem* parent, int id) {
        const gui::TreeView::Node* n = tree->node(id);
        if (!n) return;
        auto* qi = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tw);
        qi->setText(0, to_q(n->caption));
        qi->setData(0, kIdRole, id);
        for (int child : n->children) add(qi, child);
        qi->setExpanded(n->expanded);
      };
      for (int r : tree->roots()) add(nullptr, r);
    } else if (auto* lv = dynamic_cast<gui::ListView*>(&c)) {
      QStringList headers;
      for (const auto& col : lv->columns()) headers << to_q(col.caption);
      tw->setColumnCount(static_cast<int>(headers.size()));
      tw->setHeaderLabels(headers);
      for (std::size_t i = 0; i < lv->columns().size(); ++i)
        tw->setColumnWidth(static_cast<int>(i), lv->columns()[i].width);
      for (std::size_t r = 0; r < lv->row_count(); ++r) {
        QStringList cells;
        for (const std::string& s : lv->row(r)) cells << to_q(s);
        new QTreeWidgetItem(tw, cells);
      }
    }
  } else if (auto* p = qobject_cast<QProgressBar*>(w)) {
    auto* bar = static_cast<gui::ProgressBar*>(&c);
    // Qt's bar counts in int; the model's range is kept in proportion.
    const long span = std::max(1L, bar->high() - bar->low());
    const int scale = span > 1000000 ? static_cast<int>(span / 1000000 + 1) : 1;
    p->setRange(0, static_cast<int>(span / scale));
    p->setValue(static_cast<int>((bar->position() - bar->low()) / scale));
  } else if (auto* g = dynamic_cast<GridView*>(w)) {
    g->refresh();
  } else if (auto* pc = dynamic_cast<PageCanvasView*>(w)) {
    pc->refresh();
  }
  syncing_ = was;
}

void WindowView::sync_control(Item& it) {
  Control& c = *it.control;
  QWidget* w = it.widget;
  const bool was = syncing_;
  syncing_ = true;
  // The control's own switch, not isEnabled(): under a disabled window every
  // child reads as disabled, and a control switched off meanwhile would come
  // back on with its window.
  if (w->testAttribute(Qt::WA_ForceDisabled) == c.enabled()) w->setEnabled(c.enabled());
  if (w->isHidden() == c.visible()) w->setVisible(c.visible());
  const QString tip = to_q(c.tooltip());
  if (w->toolTip() != tip) w->setToolTip(tip);
  // The status line says what the model has it say (a field's description
  // when it takes the focus); a control the pointer passes over adds none
  // of its own.
  if (!w->statusTip().isEmpty()) w->setStatusTip({});
  // The look first: a combo box's height follows its font.
  sync_look(it);
  place(it);
  const QString caption = to_q(c.caption());
  if (auto* l = qobject_cast<QLabel*>(w); l && !c.bitmap().empty()) {
    // A fixed text with a picture is a picture control: the picture fills it.
    if (l->property("bitmap").toString() != to_q(c.bitmap())) {
      l->setProperty("bitmap", to_q(c.bitmap()));
      l->setScaledContents(true);
      l->setPixmap(picture(c.bitmap()));
    }
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    // A fixed text shows its value once one is set, else its caption.
    const QString t = c.value().is_nil() ? caption : value_text(c.value());
    if (l->text() != t) l->setText(t);
    // A fixed text of one paragraph laid out two or more lines high wraps
    // its words, as the platform's static texts always did; a text with
    // lines of its own keeps them.
    const bool wrap = !t.contains(QLatin1Char('\n')) && c.size().height >= 2 * l->fontMetrics().height();
    if (l->wordWrap() != wrap) l->setWordWrap(wrap);
    // A caption with a marked letter shows it underlined: Qt draws the
    // mark on a label that leads to a field (the model moves the focus).
    QWidget* buddy = c.value().is_nil() && c.mnemonic() ? field_after(c) : nullptr;
    if (l->buddy() != buddy) l->setBuddy(buddy);
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    const auto echo = c.password() ? QLineEdit::Password : QLineEdit::Normal;
    if (e->echoMode() != echo) e->setEchoMode(echo);
    // While the user types, the field shows what was typed (a half-typed
    // date is no date yet); once it is left, the value's own text.
    const QString mask = input_mask(c.entry_mask());
    if (it.input_mask != mask) {
      it.input_mask = mask;
      e->setInputMask(mask);
    }
    QString t = c.typed_text() ? to_q(*c.typed_text()) : value_text(c.value());
    // A masked edit shows the places the text leaves as blanks.
    if (!mask.isEmpty()) t = t.leftJustified(static_cast<int>(c.entry_mask().size()));
    if (shown_text(*e) != t) {
      // The model's own change of what was typed (capitals, a cut, a
      // refusal) leaves the caret where the user was typing.
      const int at = e->cursorPosition();
      e->setText(t);
      if (e->window()->focusWidget() == e) e->setCursorPosition(std::min(at, static_cast<int>(t.size())));
    }
    show_selection(it);
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    const auto wrap = c.word_wrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
    if (e->lineWrapMode() != wrap) e->setLineWrapMode(wrap);
    const QString t = value_text(c.value());
    if (e->toPlainText() != t) e->setPlainText(t);
  } else if (auto* e = qobject_cast<QTextEdit*>(w)) {
    const auto wrap = c.word_wrap() ? QTextEdit::WidgetWidth : QTextEdit::NoWrap;
    if (e->lineWrapMode() != wrap) e->setLineWrapMode(wrap);
    const QString t = value_text(c.value());
    if (e->toPlainText() != t) e->setPlainText(t);
  } else if (auto* e = qobject_cast<QComboBox*>(w)) {
    if (e->isEditable() != c.editable()) {
      e->setEditable(c.editable());
      if (QLineEdit* edit = e->lineEdit()) {
        edit->setFocusPolicy(w->focusPolicy());
        edit->installEventFilter(filter_.get());
      }
    }
    // The box shows the text of the item carrying the model's value, never
    // the value itself (a code); an editable box shows a value no item
    // carries as typed (while typing, what was typed).
    const int shown = shown_item(c);
    if (e->currentIndex() != shown) e->setCurrentIndex(shown);
    if (e->isEditable()) {
      const QString t = c.typed_text() ? to_q(*c.typed_text())
                        : shown >= 0   ? e->itemText(shown)
                                       : value_text(c.value());
      if (e->currentText() != t) e->setEditText(t);
    }
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    if (l->currentRow() != c.selection()) l->setCurrentRow(c.selection());
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    if (b->text() != caption) b->setText(caption);
    if (b->property("bitmap").toString() != to_q(c.bitmap())) {
      // A button with a picture shows it beside (or, captionless, instead
      // of) its caption.
      b->setProperty("bitmap", to_q(c.bitmap()));
      const QPixmap p = picture(c.bitmap());
      b->setIcon(p.isNull() ? QIcon() : QIcon(p));
      if (!p.isNull()) b->setIconSize(p.size());
    }
    if (b->isCheckable()) b->setChecked(c.value().is_logic() && c.value().as_logic());
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    if (g->title() != caption) g->setTitle(caption);
  } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
    auto* tab = static_cast<gui::TabControl*>(&c);
    syncing_ = was;
    sync_items(it);
    syncing_ = true;
    for (int i = 0; i < t->count(); ++i) {
      const QString cap = to_q(tab->pages()[static_cast<std::size_t>(i)].caption);
      if (t->tabText(i) != cap) t->setTabText(i, cap);
    }
    if (tab->current_page() >= 0 && t->currentIndex() != tab->current_page()) t->setCurrentIndex(tab->current_page());
  } else if (auto* tw = qobject_cast<QTreeWidget*>(w)) {
    if (auto* tree = dynamic_cast<gui::TreeView*>(&c)) {
      QTreeWidgetItemIterator i(tw);
      for (; *i; ++i) {
        const int id = (*i)->data(0, kIdRole).toInt();
        if (const gui::TreeView::Node* n = tree->node(id)) {
          if ((*i)->isExpanded() != n->expanded) (*i)->setExpanded(n->expanded);
          if (id == tree->selected() && tw->currentItem() != *i) tw->setCurrentItem(*i);
        }
      }
    } else if (c.selection() >= 0 && c.selection() < tw->topLevelItemCount()) {
      if (tw->currentItem() != tw->topLevelItem(c.selection())) tw->setCurrentItem(tw->topLevelItem(c.selection()));
    }
  } else if (qobject_cast<QProgressBar*>(w)) {
    syncing_ = was;
    sync_items(it);
    syncing_ = true;
  } else if (auto* g = dynamic_cast<GridView*>(w)) {
    g->refresh();
  }
  syncing_ = was;
}

void WindowView::show_selection(Item& it) {
  const Control::SelectionRequest& r = it.control->selection_request();
  if (r.serial == it.selection_shown) return;
  it.selection_shown = r.serial;
  if (auto* e = qobject_cast<QLineEdit*>(it.widget)) select_in(*e, r.start, r.end);
}

bool WindowView::on_edit_press(const Item& item, QMouseEvent& press, int x, int y, unsigned modifiers) {
  rt::Ref<Control> c = item.control;
  QPointer<QLineEdit> edit = qobject_cast<QLineEdit*>(item.widget);
  const unsigned before = c->selection_request().serial;
  std::optional<Control::SelectionRequest> asked;
  from_user([&] {
    model_->mouse_down(c.get(), x, y, gui::MouseButton::Left, modifiers);
    if (c->selection_request().serial != before) asked = c->selection_request();
    if (!model_->destroyed() && c->owner() == model_.get() && model_->focused() != c.get()) {
      model_->set_focus(c.get());
      model_->drain_posted();
    }
    // What gaining the focus asked for gives way to the click.
    if (Item* live = item_of(c.get())) live->selection_shown = c->selection_request().serial;
  });
  // A field the model did not let have the focus takes no press.
  if (!edit || closed_ || model_->destroyed() || model_->focused() != c.get()) return true;
  // Qt's own handling of the press puts the caret where it landed; what the
  // model asked for follows it, or else the caret goes no further than the
  // end of the text: the blanks that pad a field are no place to type.
  static_cast<QObject*>(edit.data())->event(&press);
  if (!edit) return true;
  if (asked) {
    select_in(*edit, asked->start, asked->end);
  } else if (unfilled(shown_text(*edit))) {
    // What is typed takes the place of the empty picture, as when the
    // field is reached with Tab.
    edit->selectAll();
  } else if (!edit->hasSelectedText()) {
    const int end = trimmed_length(shown_text(*edit));
    if (edit->cursorPosition() > end) edit->setCursorPosition(end);
  }
  return true;
}

void WindowView::sync_look(Item& it) {
  const Control& c = *it.control;
  QWidget* w = it.widget;
  if (c.font() != it.font) {
    it.font = c.font();
    // Without a font of its own the widget takes its parent's again.
    w->setFont(it.font ? font_for(*it.font, widget_->font()) : QFont());
  }
  if (c.alignment() != it.alignment) {
    it.alignment = c.alignment();
    Qt::Alignment across = Qt::AlignLeft;
    if (it.alignment == gui::TextAlignment::Right) across = Qt::AlignRight;
    if (it.alignment == gui::TextAlignment::Centre) across = Qt::AlignHCenter;
    if (auto* l = qobject_cast<QLabel*>(w))
      l->setAlignment(across | Qt::AlignVCenter);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
      e->setAlignment(across | Qt::AlignVCenter);
  }
  if (c.background_colour() != it.background || c.text_colour() != it.text_colour) {
    if (c.background_colour() && !it.background) it.own_fill = w->autoFillBackground();
    it.background = c.background_colour();
    it.text_colour = c.text_colour();
    // Only the roles a colour was given for are set; the others, and all
    // of them once both colours are gone, come from the parent again.
    QPalette p;
    if (it.background) {
      const QColor b(it.background->red, it.background->green, it.background->blue);
      for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) p.setColor(role, b);
    }
    if (it.text_colour) {
      const QColor t(it.text_colour->red, it.text_colour->green, it.text_colour->blue);
      for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(role, t);
    }
    w->setPalette(p);
    // Fixed texts, group boxes and check boxes draw on the window's colour
    // and only fill their area when told to.
    w->setAutoFillBackground(it.background ? true : it.own_fill);
  }
}

void WindowView::sync_window() {
  const bool was = syncing_;
  syncing_ = true;
  const QString title = to_q(model_->caption());
  if (widget_->windowTitle() != title) widget_->setWindowTitle(title);
  if (widget_->isEnabled() != model_->enabled()) widget_->setEnabled(model_->enabled());
  if (model_->font() != window_font_) {
    // The window's font is what its controls are drawn in unless they have
    // their own; Qt passes it on to the children.
    window_font_ = model_->font();
    widget_->setFont(window_font_ ? font_for(*window_font_, QApplication::font()) : QFont());
  }
  const gui::Dimension s = model_->size();
  // The frame drawn as the model asks, set again only when what is asked
  // changes: changing the flags hides a window, which is shown again below.
  if (QWidget* top = frame_ ? frame_ : (widget_->isWindow() ? widget_ : nullptr)) {
    const Qt::WindowFlags flags = frame_flags(*model_, frame_ != nullptr, widget_->windowModality() != Qt::NonModal);
    if (top != flags_top_ || flags != asked_flags_) {
      flags_top_ = top;
      asked_flags_ = flags;
      top->setWindowFlags(flags);
    }
  }
  if (frame_) {
    const QMargins m = frame_margins();
    const int h = s.height + m.top() + m.bottom();
    const int y = frame_->parentWidget() ? flip_y(model_->origin().y, h, frame_->parentWidget()->height()) : 0;
    QRect r(model_->origin().x, y, s.width + m.left() + m.right(), h);
    // A child is drawn inside the area holding it, whatever its origin: it
    // goes back to the model's place when the area grows again.
    if (QWidget* area = frame_->parentWidget()) r = inside(r, area->size());
    if (frame_->geometry() != r) frame_->setGeometry(r);
    if (widget_->size() != QSize(s.width, s.height)) widget_->resize(s.width, s.height);
  } else if (widget_->isWindow() && model_->is_dialog()) {
    // A dialog keeps the size its program gives it, as a dialog frame
    // does: the window manager offers no resizing and draws no sizing
    // handle under it.
    const QSize want(s.width, s.height);
    if (widget_->minimumSize() != want || widget_->maximumSize() != want || widget_->size() != want)
      widget_->setFixedSize(want);
  } else if (widget_->size() != QSize(s.width, s.height)) {
    widget_->resize(s.width, s.height);
  }
  if (QWidget* p = widget_->parentWidget(); p && !frame_ && !widget_->isWindow()) {
    const gui::Point o = model_->origin();
    widget_->move(o.x, flip_y(o.y, s.height, p->height()));
  } else if (widget_->isWindow() && (!placed_ || *placed_ != model_->origin())) {
    // A window of its own: centred on its owner until the program places
    // it, then from the lower-left corner of its owner's client area (or
    // of the screen), kept on the screen. Moved only when the model moves
    // it, so a window the user dragged stays where it was put.
    placed_ = model_->origin();
    const bool framed = widget_->frameGeometry().size() != widget_->size();
    const bool frameless = widget_->windowFlags().testFlag(Qt::FramelessWindowHint);
    widget_->move(top_level_place(*model_, widget_->frameGeometry().size(), frameless || framed));
  }
  place_all();
  QWidget* shown = frame_ ? frame_ : widget_;
  if (shown->isHidden() == model_->visible()) shown->setVisible(model_->visible());
  if (frame_ && widget_->isHidden()) widget_->show();
  syncing_ = was;
}

void WindowView::retire_pages(Item& it) {
  // The pages' windows may be the ones reporting the change: they are taken
  // off the control now and deleted once the event is over.
  for (auto& v : it.pages) retired_views_.push_back(std::move(v));
  it.pages.clear();
  if (auto* t = qobject_cast<QTabWidget*>(it.widget)) {
    while (t->count() > 0) {
      QWidget* p = t->widget(0);
      t->removeTab(0);
      p->hide();
      p->setParent(nullptr);
      retired_holders_.push_back(p);
    }
  }
  if (!retired_holders_.empty() || !retired_views_.empty())
    QTimer::singleShot(0, widget_, [this] { purge_retired(); });
}

void WindowView::purge_retired() {
  retired_views_.clear();
  for (QWidget* w : retired_holders_) delete w;
  retired_holders_.clear();
}

QMargins WindowView::frame_margins() const {
  // A sub-window keeps its title bar and border in its own contents
  // margins; a frame with a layout may add the layout's.
  if (!frame_) return {};
  QMargins m = frame_->contentsMargins();
  if (frame_->layout()) m += frame_->layout()->contentsMargins();
  return m;
}

void WindowView::set_frame(QWidget* frame) {
  if (frame_) frame_->removeEventFilter(filter_.get());
  frame_ = frame;
  if (frame_) frame_->installEventFilter(filter_.get());
  sync_window();
}

void WindowView::keep_above(QWidget* above) {
  if (!widget_->isWindow() || frame_) return;
  QWidget* over = above ? above->window() : nullptr;
  if (over == widget_) over = nullptr;
  // The native window is made here if it is not yet: its transient parent
  // goes to the window manager when it is mapped.
  widget_->winId();
  if (QWindow* h = widget_->windowHandle()) h->setTransientParent(over ? over->windowHandle() : nullptr);
}

void WindowView::sync_focus() {
  if (closed_ || model_->destroyed()) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame_);
      sub && (!widget_->isVisible() || (sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)))
    return;
  const bool was = syncing_;
  syncing_ = true;
  if (Control* f = model_->focused()) {
    if (QWidget* w = widget_for(*f); w && w->focusPolicy() != Qt::NoFocus) {
      // A control drawn by several widgets (a combo box and its edit) has
      // the focus when any of them has it.
      QWidget* now = w->window()->focusWidget();
      if (now != w && !w->isAncestorOf(now)) w->setFocus(Qt::OtherFocusReason);
    }
  }
  syncing_ = was;
}

void WindowView::sync() {
  if (closed_) return;
  if (model_->destroyed()) {
    closed_ = true;
    if (observing_) model_->remove_observer(this);
    observing_ = false;
    syncing_ = true;
    widget_->hide();
    if (frame_) frame_->hide();
    syncing_ = false;
    if (on_closed_) on_closed_();
    return;
  }
  sync_window();
  for (auto& it : items_) sync_control(*it);
  // The bar is drawn once here; a change of the menu draws it again later.
  if (!menu_bar_ && model_->menu_bar_top() >= 0) sync_menu_bar();
  sync_focus();
}

void WindowView::sync_menu_bar() {
  menu_bar_pending_ = false;
  const int top = model_->menu_bar_top();
  gui::Menu* m = model_->menu().get();
  const bool wanted = top >= 0 && m && model_->window_kind() != gui::WindowKind::Shell &&
                      model_->window_kind() != gui::WindowKind::Child;
  if (!wanted) {
    if (menu_bar_) menu_bar_->hide();
    return;
  }
  if (!menu_bar_) {
    menu_bar_ = new QMenuBar(widget_);
    menu_bar_->setObjectName("quim_menu_bar");
    menu_bar_->setNativeMenuBar(false);
  }
  // The pull-downs of the last drawing go with it.
  for (QMenu* old : menu_bar_->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) old->deleteLater();
  fill_menu_bar(*menu_bar_, *m);
  const int h = menu_bar_->sizeHint().height();
  menu_bar_->setGeometry(0, top, widget_->width(), h);
  menu_bar_->show();
}

void WindowView::schedule_menu_bar() {
  if (menu_bar_pending_) return;
  menu_bar_pending_ = true;
  QTimer::singleShot(0, widget_, [this] {
    if (!closed_ && menu_bar_pending_) sync_menu_bar();
  });
}

void WindowView::model_changed(const gui::Change& c) {
  if (closed_) return;
  using K = gui::ChangeKind;
  switch (c.kind) {
    case K::Destroyed:
      // The model drops its observers after this call.
      observing_ = false;
      sync();
      return;
    case K::ControlAdded:
      if (c.control && !item_of(c.control)) {
        const bool was = syncing_;
        syncing_ = true;
        add_item(*c.control);
        syncing_ = was;
      }
      return;
    case K::ControlRemoved:
      if (c.control) remove_item(*c.control);
      return;
    case K::Focus:
      sync_focus();
      return;
    case K::Items:
      if (Item* it = item_of(c.control)) {
        sync_items(*it);
        sync_control(*it);
      }
      return;
    case K::Value:
    case K::Caption:
    case K::Enabled:
    case K::Visible:
    case K::Geometry:
      if (Item* it = item_of(c.control)) sync_control(*it);
      return;
    case K::WindowCaption:
    case K::WindowGeometry:
    case K::WindowVisible:
    case K::WindowEnabled:
      sync_window();
      if (c.kind == K::WindowVisible) sync_focus();
      return;
    case K::Menu:
      // A window with a menu bar of its own; the shell view draws the
      // shell's and its children's.
      if (model_->menu_bar_top() >= 0 || menu_bar_) schedule_menu_bar();
      return;
    case K::Toolbar:
    case K::Children:
      // Drawn by the shell view for the shell; other windows show their
      // commands through their own controls and context menus.
      return;
  }
}

}  // namespace quim::qt
