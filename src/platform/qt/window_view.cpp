#include "platform/qt/window_view.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

namespace quim::qt {

using gui::Control;
using gui::ControlKind;

namespace {

// Program text is single-byte and shown as Latin-1.
QString to_q(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
std::string from_q(const QString& s) { return s.toLatin1().toStdString(); }

QString value_text(const rt::Usual& v) {
  if (v.is_string()) return to_q(v.as_string());
  if (v.is_number()) return to_q(rt::str_number(v));
  return {};
}

bool is_clicked_kind(ControlKind k) {
  return k == ControlKind::PushButton || k == ControlKind::CheckBox || k == ControlKind::RadioButton;
}

}  // namespace

int virtual_key(int k) {
  switch (k) {
    case Qt::Key_Backspace: return gui::vk::BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return gui::vk::TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return gui::vk::RETURN;
    case Qt::Key_Escape: return gui::vk::ESCAPE;
    case Qt::Key_PageUp: return gui::vk::PRIOR;
    case Qt::Key_PageDown: return gui::vk::NEXT;
    case Qt::Key_End: return gui::vk::END;
    case Qt::Key_Home: return gui::vk::HOME;
    case Qt::Key_Left: return gui::vk::LEFT;
    case Qt::Key_Up: return gui::vk::UP;
    case Qt::Key_Right: return gui::vk::RIGHT;
    case Qt::Key_Down: return gui::vk::DOWN;
    case Qt::Key_Insert: return gui::vk::INSERT;
    case Qt::Key_Delete: return gui::vk::DELETE_;
    default: break;
  }
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return gui::vk::F1 + (k - Qt::Key_F1);
  // Letters and digits carry their upper-case character code.
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k;
  return 0;
}

unsigned modifiers_of(unsigned m) {
  unsigned r = gui::ModNone;
  if (m & Qt::ShiftModifier) r |= gui::ModShift;
  if (m & Qt::ControlModifier) r |= gui::ModControl;
  if (m & Qt::AltModifier) r |= gui::ModAlt;
  return r;
}

// Watches the widgets for focus, keys and the window's close button.
class WindowView::Filter : public QObject {
 public:
  explicit Filter(WindowView& v) : view_(v) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::FocusIn: {
        const Item* item = view_.item_for(o);
        if (item && !view_.syncing_ && is_clicked_kind(item->control->kind()) &&
            static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason) {
          // A mouse press on a button: the click that follows moves the
          // model's focus itself; moving it here too would check the field
          // being left twice. Without a click the widgets go back to the
          // model's focus.
          QTimer::singleShot(0, view_.widget_, [v = &view_] { v->sync(); });
          return false;
        }
        if (item && !view_.syncing_) {
          rt::Ref<Control> c = item->control;
          view_.from_user([&] {
            view_.model_->set_focus(c.get());
            view_.model_->drain_posted();
          });
        }
        return false;
      }
      case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        return view_.on_key(view_.item_for(o), k->key(), static_cast<unsigned>(k->modifiers()));
      }
      case QEvent::Close:
        if (o == view_.widget_ && !view_.syncing_ && !view_.on_close_request()) {
          e->ignore();
          return true;
        }
        return false;
      default:
        return false;
    }
  }

 private:
  WindowView& view_;
};

WindowView::WindowView(rt::Ref<gui::Window> model, QWidget* parent) : model_(std::move(model)) {
  if (!model_) throw std::invalid_argument("WindowView: no window");
  if (parent) {
    widget_ = new QWidget(parent);
  } else {
    owned_ = std::make_unique<QWidget>();
    widget_ = owned_.get();
  }
  filter_ = std::make_unique<Filter>(*this);
  widget_->installEventFilter(filter_.get());
  build();
  sync();
}

WindowView::~WindowView() {
  // The widgets go before the filter they report to.
  for (auto& it : items_) it.widget->removeEventFilter(filter_.get());
  widget_->removeEventFilter(filter_.get());
  if (!owned_) delete widget_;
  owned_.reset();
}

QWidget* WindowView::widget() const { return widget_; }

QWidget* WindowView::widget_for(const Control& c) const {
  for (auto& it : items_)
    if (it.control.get() == &c) return it.widget;
  return nullptr;
}

const WindowView::Item* WindowView::item_for(const QObject* w) const {
  for (auto& it : items_)
    if (it.widget == w) return &it;
  return nullptr;
}

void WindowView::build() {
  const gui::Dimension size = model_->size();
  widget_->setWindowTitle(to_q(model_->caption()));
  widget_->resize(size.width, size.height);
  if (widget_->parentWidget()) {
    const int canvas = widget_->parentWidget()->height();
    const gui::Point o = model_->origin();
    widget_->move(o.x, flip_y(o.y, size.height, canvas));
  }
  for (auto& c : model_->controls()) {
    QWidget* w = make_widget(*c);
    w->setObjectName(to_q(c->name().name()));
    const gui::Point o = c->origin();
    const gui::Dimension s = c->size();
    w->setGeometry(o.x, flip_y(o.y, s.height, size.height), s.width, s.height);
    // Only the model moves the focus between controls: Qt's tab chain is
    // not used, but a click still puts the focus on a control.
    w->setFocusPolicy(c->can_take_focus() ? Qt::ClickFocus : Qt::NoFocus);
    w->installEventFilter(filter_.get());
    items_.push_back({c, w});
  }
  // Frames sit behind the controls they enclose.
  for (auto& it : items_)
    if (qobject_cast<QGroupBox*>(it.widget)) it.widget->lower();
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
      QObject::connect(e, &QLineEdit::textEdited, e, [this, ref](const QString& t) {
        from_user([&] { model_->type_text(*ref, from_q(t)); });
      });
      return e;
    }
    case ControlKind::MultiLineEdit: {
      auto* e = new QPlainTextEdit(widget_);
      QObject::connect(e, &QPlainTextEdit::textChanged, e, [this, ref, e] {
        from_user([&] { model_->type_text(*ref, from_q(e->toPlainText())); });
      });
      return e;
    }
    case ControlKind::ComboBox: {
      auto* e = new QComboBox(widget_);
      e->setEditable(true);
      QObject::connect(e, &QComboBox::editTextChanged, e, [this, ref](const QString& t) {
        from_user([&] { model_->type_text(*ref, from_q(t)); });
      });
      return e;
    }
    case ControlKind::ListBox:
      return new QListWidget(widget_);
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
  }
  return new QWidget(widget_);
}

void WindowView::from_user(const std::function<void()>& action) {
  if (syncing_ || closed_) return;
  rt::Ref<gui::Window> keep = model_;
  action();
  sync();
}

bool WindowView::on_key(const Item* item, int qt_key, unsigned qt_modifiers) {
  if (syncing_ || closed_) return false;
  const int vk = virtual_key(qt_key);
  if (vk == 0) return false;
  unsigned mods = modifiers_of(qt_modifiers);
  if (qt_key == Qt::Key_Backtab) mods |= gui::ModShift;
  // The model gets the key on the control that has its focus; a key on a
  // widget the model has not focused is moved there first.
  from_user([&] {
    if (item && model_->focused() != item->control.get()) model_->set_focus(item->control.get());
    model_->key_down(vk, mods);
  });
  // Tab moves are the model's; every other key also reaches the widget.
  return vk == gui::vk::TAB;
}

bool WindowView::on_close_request() {
  if (closed_) return true;
  from_user([&] { model_->dispatch(gui::Event{gui::EventKind::Close}); });
  return model_->destroyed();
}

void WindowView::sync_control(const Item& it) {
  Control& c = *it.control;
  QWidget* w = it.widget;
  w->setEnabled(c.enabled());
  w->setVisible(c.visible());
  const QString caption = to_q(c.caption());
  if (auto* l = qobject_cast<QLabel*>(w)) {
    // A fixed text shows its value once one is set, else its caption.
    const QString t = c.value().is_nil() ? caption : value_text(c.value());
    if (l->text() != t) l->setText(t);
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    const QString t = value_text(c.value());
    if (e->text() != t) e->setText(t);
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    const QString t = value_text(c.value());
    if (e->toPlainText() != t) e->setPlainText(t);
  } else if (auto* e = qobject_cast<QComboBox*>(w)) {
    const QString t = value_text(c.value());
    if (e->currentText() != t) e->setEditText(t);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    if (b->text() != caption) b->setText(caption);
    if (b->isCheckable()) b->setChecked(c.value().is_logic() && c.value().as_logic());
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    if (g->title() != caption) g->setTitle(caption);
  }
}

void WindowView::sync() {
  if (closed_) return;
  syncing_ = true;
  if (model_->destroyed()) {
    closed_ = true;
    widget_->hide();
    syncing_ = false;
    if (on_closed_) on_closed_();
    return;
  }
  const QString title = to_q(model_->caption());
  if (widget_->windowTitle() != title) widget_->setWindowTitle(title);
  widget_->setEnabled(model_->enabled());
  for (auto& it : items_) sync_control(it);
  widget_->setVisible(model_->visible());
  if (Control* f = model_->focused()) {
    if (QWidget* w = widget_for(*f); w && w->focusPolicy() != Qt::NoFocus) w->setFocus(Qt::OtherFocusReason);
  }
  syncing_ = false;
}

}  // namespace quim::qt
