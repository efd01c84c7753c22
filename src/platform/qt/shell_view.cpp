#include "platform/qt/shell_view.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPaintEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "platform/gui/host.h"
#include "platform/gui/menu.h"
#include "platform/qt/latin1.h"
#include "platform/qt/menus.h"
#include "platform/qt/pictures.h"
#include "platform/qt/placement.h"

namespace quim::qt {

namespace {


// The menu bar takes the keyboard as a lone Alt gives it on the platform's
// own terms: its first pull-down highlighted, unopened; the arrows move
// along the bar, Down or Enter opens the pull-down and Esc gives the
// keyboard back. The bar's own Alt handling is asked for it with the
// events of a lone Alt, sent to the main window.
void take_keyboard_to_menu_bar(QMainWindow& main) {
  QMenuBar* bar = main.menuBar();
  if (!bar || !bar->isVisible() || bar->actions().isEmpty() || !main.isActiveWindow()) return;
  QKeyEvent offer(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
  QCoreApplication::sendEvent(&main, &offer);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  QCoreApplication::sendEvent(&main, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  QCoreApplication::sendEvent(&main, &release);
}

// The main window asks the shell model before it closes, and tells it of
// its new size.
class MainWindow : public QMainWindow {
 public:
  explicit MainWindow(gui::ShellWindow& m) : model_(&m) {}

 protected:
  // F10 takes the keyboard to the menu bar in every window of the shell.
  // It gets here only when no window took it: a window that gives F10 a
  // meaning of its own has it first (the window views offer it to their
  // model before any shortcut).
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride) {
      auto* k = static_cast<QKeyEvent*>(e);
      const auto mods = k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier);
      if (k->key() == Qt::Key_F10 && mods == Qt::NoModifier && !k->isAutoRepeat()) {
        // Once the key is over: the window it was pressed in is done with it.
        QTimer::singleShot(0, this, [this] { take_keyboard_to_menu_bar(*this); });
        e->accept();
        return true;
      }
    }
    return QMainWindow::event(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    QMainWindow::resizeEvent(e);
    const gui::Dimension d{e->size().width(), e->size().height()};
    if (!model_->destroyed() && model_->size() != d) {
      rt::Ref<gui::ShellWindow> keep = model_;
      model_->resize(d);
    }
  }
  void closeEvent(QCloseEvent* e) override {
    rt::Ref<gui::ShellWindow> keep = model_;
    if (!model_->destroyed()) model_->dispatch(gui::Event{gui::EventKind::Close});
    if (model_->destroyed())
      e->accept();
    else
      e->ignore();
  }

 private:
  rt::Ref<gui::ShellWindow> model_;
};

QColor to_qcolor(const gui::Colour& c) { return QColor(c.red, c.green, c.blue); }

// The client area paints what the shell model asks for behind the child
// windows; a shell that asks for nothing gets the area's own background.
class ClientArea : public QMdiArea {
 public:
  ClientArea(gui::ShellWindow& m, QWidget* parent) : QMdiArea(parent), model_(&m) {}

 protected:
  void paintEvent(QPaintEvent* e) override {
    const QSize size = viewport()->size();
    const gui::Dimension client{size.width(), size.height()};
    std::optional<gui::Backdrop> b;
    if (!model_->destroyed()) b = model_->backdrop(screen_size(), client);
    if (!b) return QMdiArea::paintEvent(e);
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), to_qcolor(b->fill));
    p.setPen(to_qcolor(b->text_colour));
    p.setBackgroundMode(Qt::TransparentMode);
    for (const gui::BackdropText& t : b->texts) {
      p.setFont(font_for(gui::Font{t.face, t.point_size, t.bold}, font()));
      const QRect box(QPoint(t.left, t.top), QPoint(t.right - 1, t.bottom - 1));
      p.save();
      p.setClipRect(box);
      p.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, to_q(t.text));
      p.restore();
    }
    for (const gui::BackdropLine& l : b->lines) p.drawLine(l.x0, l.y0, l.x1, l.y1);
    if (!b->picture.empty() && b->picture_width > 0 && b->picture_height > 0) {
      const QPixmap& pic = picture_of(b->picture);
      if (!pic.isNull())
        p.drawPixmap(QRect(b->picture_x, b->picture_y, b->picture_width, b->picture_height), pic);
    }
  }

 private:
  // The screen's size as the program's host reports it, which is what the
  // shell's own layout is measured against.
  gui::Dimension screen_size() const {
    if (gui::has_host()) return {gui::host().screen_width(), gui::host().screen_height()};
    const QSize s = screen() ? screen()->size() : QSize(800, 600);
    return {s.width(), s.height()};
  }
  // Pictures are decoded once and kept; one that cannot be had stays null
  // and draws nothing.
  const QPixmap& picture_of(const std::string& name) {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) it = pictures_.emplace(name, picture(name)).first;
    return it->second;
  }

  gui::ShellWindow* model_;
  std::map<std::string, QPixmap> pictures_;
};

}  // namespace

class ShellView::AreaFilter : public QObject {
 public:
  explicit AreaFilter(ShellView& v) : view_(v) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize)
      for (auto& [w, c] : view_.children_)
        if (c.view && !c.view->closed()) c.view->sync();
    return false;
  }

 private:
  ShellView& view_;
};

// Keeps the keyboard with the program. A window of the program that goes
// (a box, a prompt, a modal window run
// before the shell had any child) may leave no window with the keyboard:
// the window manager need not give it to the shell, which has no window
// of its own over it. The keyboard goes back to the modal window still up,
// else to the shell, when no window of the program has it a moment later.
class ShellView::KeyboardKeeper : public QObject {
 public:
  explicit KeyboardKeeper(QMainWindow& main) : main_(&main), alive_(&main) { qApp->installEventFilter(this); }
  ~KeyboardKeeper() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    watch_lone_alt(o, e);
    if (e->type() != QEvent::Hide || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (!alive_ || !w->isWindow() || w == alive_.data() || (w->windowType() & Qt::Popup) == Qt::Popup ||
        w->windowType() == Qt::ToolTip)
      return false;
    // The window manager's word on the keyboard comes after the window has
    // gone: it is waited for a moment.
    QTimer::singleShot(150, main_, [m = main_] {
      const QWidget* active = QApplication::activeWindow();
      if (!m->isVisible() || (active && active->isVisible()) || QApplication::activePopupWidget()) return;
      QWidget* next = QApplication::activeModalWidget();
      if (!next || !next->isVisible()) next = m;
      next->activateWindow();
    });
    return false;
  }

 private:
  // A lone Alt (pressed and released with nothing between) that no window
  // took takes the keyboard to the menu bar, where the bar's own handling
  // of it has not already done so.
  void watch_lone_alt(QObject* o, QEvent* e) {
    if (taking_ || !alive_) return;
    switch (e->type()) {
      case QEvent::ShortcutOverride: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == main_ && k->key() == Qt::Key_Alt && (k->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier)
          lone_alt_ = true;
        else if (k->key() != Qt::Key_Alt)
          lone_alt_ = false;
        break;
      }
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() != Qt::Key_Alt) lone_alt_ = false;
        break;
      case QEvent::MouseButtonPress:
      case QEvent::Wheel:
        lone_alt_ = false;
        break;
      case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Alt || !std::exchange(lone_alt_, false)) break;
        QMenuBar* bar = main_->menuBar();
        if (bar && !bar->activeAction() && !QApplication::activePopupWidget()) {
          taking_ = true;
          take_keyboard_to_menu_bar(*main_);
          taking_ = false;
        }
        break;
      }
      default:
        break;
    }
  }
  // The main window outlives the keeper (the shell view drops the keeper
  // first); the guard covers a main window deleted by other hands.
  QMainWindow* main_;
  QPointer<QWidget> alive_;
  bool lone_alt_ = false;
  bool taking_ = false;
};

ShellView::ShellView(rt::Ref<gui::ShellWindow> model) : model_(std::move(model)) {
  if (!model_) throw std::invalid_argument("ShellView: no shell window");
  use_program_faces();
  main_ = std::make_unique<MainWindow>(*model_);
  main_->setObjectName(to_q(model_->class_info().name().name()));
  mdi_ = new ClientArea(*model_, main_.get());
  mdi_->setObjectName("client");
  main_->setCentralWidget(mdi_);
  // Windows the shell owns are placed in its client area.
  set_canvas(*model_, mdi_);
  // Children keep their distance from the lower edge of the client area.
  area_filter_ = std::make_unique<AreaFilter>(*this);
  mdi_->viewport()->installEventFilter(area_filter_.get());
  keeper_ = std::make_unique<KeyboardKeeper>(*main_);
  toolbar_ = main_->addToolBar(QStringLiteral("Toolbar"));
  toolbar_->setObjectName("toolbar");
  toolbar_->setMovable(false);
  QObject::connect(mdi_, &QMdiArea::subWindowActivated, mdi_, [this](QMdiSubWindow* sub) {
    if (building_ || !sub) return;
    for (auto& [w, c] : children_) {
      if (c.sub != sub) continue;
      // The child active again takes the keyboard where its model has it.
      c.view->sync_focus();
      gui::Window* child = const_cast<gui::Window*>(w);
      if (!child->destroyed() && model_->active_child() != child) {
        rt::Ref<gui::Window> keep(child);
        c.view->from_user([&] { model_->activate_child(*child); });
        schedule_menu();
      }
      return;
    }
  });
  const gui::Dimension s = model_->size();
  main_->resize(s.width > 0 ? s.width : 800, s.height > 0 ? s.height : 600);
  // A shell as big as the screen covers it as a maximised frame does: the
  // window manager fits its frame, title bar and all, into the screen's
  // free area, so the status bar at its foot stays on the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize whole = screen->size();
    if (s.width >= whole.width() && s.height >= whole.height()) main_->setWindowState(Qt::WindowMaximized);
  }
  main_->statusBar()->showMessage(QStringLiteral("Ready"));
  sync_frame();
  rebuild_menu();
  rebuild_toolbar();
  sync_status();
  model_->add_observer(this);
  observing_ = true;
  sync_children();
}

ShellView::~ShellView() {
  keeper_.reset();
  forget_canvas(*model_, mdi_);
  if (observing_) model_->remove_observer(this);
  mdi_->viewport()->removeEventFilter(area_filter_.get());
  // The children's views own their widgets: they go before the frames
  // around them and the main window.
  for (auto& [w, c] : children_) {
    const_cast<gui::Window*>(w)->remove_observer(this);
    c.view.reset();
    delete c.sub;
  }
  children_.clear();
  main_.reset();
}

WindowView* ShellView::child_view(const gui::Window& child) const {
  auto it = children_.find(&child);
  return it == children_.end() ? nullptr : it->second.view.get();
}

QMdiSubWindow* ShellView::sub_window(const gui::Window& child) const {
  auto it = children_.find(&child);
  return it == children_.end() ? nullptr : it->second.sub;
}

void ShellView::show_child(gui::Window& child) {
  if (child.destroyed() || child.owner().get() != model_.get() || child.window_kind() != gui::WindowKind::Child)
    return;
  building_ = true;
  auto it = children_.find(&child);
  if (it == children_.end()) {
    Child c;
    c.view = std::make_unique<WindowView>(rt::Ref<gui::Window>(&child), nullptr);
    c.sub = mdi_->addSubWindow(c.view->widget());
    // The model decides when a child is gone; the sub-window is deleted by
    // this view, never by Qt on closing.
    c.sub->setAttribute(Qt::WA_DeleteOnClose, false);
    c.sub->setObjectName(c.view->widget()->objectName());
    c.sub->setWindowTitle(to_q(child.caption()));
    QObject::connect(c.view->widget(), &QWidget::windowTitleChanged, c.sub,
                     [sub = c.sub](const QString& t) { sub->setWindowTitle(t); });
    c.view->set_on_closed([this] { sync_children(); });
    c.view->set_frame(c.sub);
    // A child with a menu bar of its own shows it in the frame while it
    // is the active one.
    child.add_observer(this);
    it = children_.emplace(&child, std::move(c)).first;
  }
  if (model_->active_child() == &child) schedule_menu();
  if (child.visible()) {
    it->second.sub->show();
    // The frame's margins are known once it is shown.
    it->second.view->sync();
    if (model_->active_child() == &child) {
      mdi_->setActiveSubWindow(it->second.sub);
      it->second.view->sync_focus();
      // A window that appears takes the keyboard, as a top-level one does:
      // the shell is made active unless a modal window holds the keyboard.
      if (!QApplication::activeModalWidget()) main_->activateWindow();
    }
  }
  building_ = false;
  sync_children();
}

void ShellView::sync_children() {
  const std::vector<gui::Window*> live = model_->children();
  bool dead = false;
  for (auto& [w, c] : children_) {
    const bool alive = std::find(live.begin(), live.end(), w) != live.end() && !w->destroyed();
    if (alive) continue;
    // The view may be the one reporting the change: its frame is hidden
    // now and deleted once the event is over.
    dead = true;
    if (c.sub && c.sub->isVisible()) {
      building_ = true;
      c.sub->hide();
      building_ = false;
    }
  }
  if (dead && !purge_pending_) {
    purge_pending_ = true;
    QTimer::singleShot(0, mdi_, [this] { purge(); });
  }
  // Children shown by the program before this view knew them.
  for (gui::Window* w : live)
    if (!children_.count(w) && w->visible() && !w->destroyed()) show_child(*w);
  if (gui::Window* a = model_->active_child()) {
    auto it = children_.find(a);
    if (it != children_.end() && mdi_->activeSubWindow() != it->second.sub) {
      building_ = true;
      mdi_->setActiveSubWindow(it->second.sub);
      building_ = false;
    }
  }
}

void ShellView::purge() {
  purge_pending_ = false;
  const std::vector<gui::Window*> live = model_->children();
  for (auto it = children_.begin(); it != children_.end();) {
    const bool alive = std::find(live.begin(), live.end(), it->first) != live.end() && !it->first->destroyed();
    if (alive) {
      ++it;
      continue;
    }
    building_ = true;
    const_cast<gui::Window*>(it->first)->remove_observer(this);
    it->second.view.reset();
    mdi_->removeSubWindow(it->second.sub);
    delete it->second.sub;
    building_ = false;
    it = children_.erase(it);
  }
}

void ShellView::cascade() { mdi_->cascadeSubWindows(); }
void ShellView::tile() { mdi_->tileSubWindows(); }

void ShellView::arrange(gui::Arrangement how) {
  if (how == gui::Arrangement::Cascade) return cascade();
  std::vector<QMdiSubWindow*> subs;
  for (QMdiSubWindow* s : mdi_->subWindowList(QMdiArea::CreationOrder))
    if (s->isVisible() && !s->isMinimized()) subs.push_back(s);
  if (subs.empty()) return;
  const QRect area = mdi_->viewport()->rect();
  const int n = static_cast<int>(subs.size());
  building_ = true;
  for (int i = 0; i < n; ++i) {
    if (subs[i]->isMaximized()) subs[i]->showNormal();
    if (how == gui::Arrangement::TileVertical) {
      const int x0 = area.width() * i / n, x1 = area.width() * (i + 1) / n;
      subs[i]->setGeometry(x0, 0, x1 - x0, area.height());
    } else {
      const int y0 = area.height() * i / n, y1 = area.height() * (i + 1) / n;
      subs[i]->setGeometry(0, y0, area.width(), y1 - y0);
    }
  }
  building_ = false;
}

void ShellView::rebuild_menu() {
  menu_pending_ = false;
  QMenuBar* bar = main_->menuBar();
  gui::Menu* m = model_->menu().get();
  if (gui::Window* active = model_->active_child(); active && active->menu()) m = active->menu().get();
  if (m)
    fill_menu_bar(*bar, *m);
  else
    bar->clear();
}

void ShellView::schedule_menu() {
  // A command chosen from the menu may change the menu: Qt's menus are
  // drawn again once the choice is over, never under its feet.
  if (menu_pending_) return;
  menu_pending_ = true;
  QTimer::singleShot(0, main_.get(), [this] {
    if (menu_pending_) rebuild_menu();
  });
}

void ShellView::rebuild_toolbar() {
  if (const auto& t = model_->toolbar()) {
    fill_toolbar(*toolbar_, *t);
    toolbar_->setVisible(true);
  } else {
    toolbar_->clear();
    toolbar_->setVisible(false);
  }
}

void ShellView::sync_status() {
  QStatusBar* sb = main_->statusBar();
  const QString text = to_q(model_->status_message_text());
  if (!text.isEmpty()) {
    sb->showMessage(text);
  } else if (!shown_status_.isEmpty() && sb->currentMessage() == shown_status_) {
    sb->clearMessage();
  }
  shown_status_ = text;
  for (const gui::StatusItem& i : model_->status_items()) {
    QLabel*& l = status_items_[i.name];
    if (!l) {
      l = new QLabel(sb);
      l->setObjectName(to_q(i.name.name()));
      l->setFrameShape(QFrame::Panel);
      l->setFrameShadow(QFrame::Sunken);
      sb->addPermanentWidget(l);
    }
    if (l->text() != to_q(i.text)) l->setText(to_q(i.text));
    // An empty panel takes no room: the bar's messages ("Posting Invoice
    // No. ...") are shown in what the panels leave, and a wide empty panel
    // would cut them short.
    l->setVisible(!i.text.empty());
    // The panel's own width, or more where its text needs it: a date or a
    // user name is never cut.
    const QFontMetrics m = l->fontMetrics();
    const int frame = l->width() - l->contentsRect().width();
    const int indent = l->indent() >= 0 ? l->indent() : (l->frameWidth() > 0 ? m.horizontalAdvance(QLatin1Char('x')) / 2 : 0);
    const int need = m.horizontalAdvance(l->text()) + frame + indent + 2;
    const int width = std::max(i.width, need);
    if (l->width() != width || l->minimumWidth() != width) l->setFixedWidth(width);
  }
}

void ShellView::sync_frame() {
  const QString title = to_q(model_->caption());
  if (main_->windowTitle() != title) main_->setWindowTitle(title);
  main_->setEnabled(model_->enabled());
}

void ShellView::model_changed(const gui::Change& c) {
  using K = gui::ChangeKind;
  if (c.window && c.window != model_.get()) {
    // A child's change: its menu bar, or its leaving.
    if (c.kind == K::Menu && c.window == model_->active_child()) schedule_menu();
    if (c.kind == K::Destroyed) schedule_menu();
    return;
  }
  switch (c.kind) {
    case K::Menu:
      schedule_menu();
      break;
    case K::Toolbar:
      QTimer::singleShot(0, main_.get(), [this] { rebuild_toolbar(); });
      break;
    case K::Items:
      sync_status();
      sync_children();
      break;
    case K::Children:
      sync_children();
      break;
    case K::Backdrop:
      mdi_->viewport()->update();
      break;
    case K::WindowCaption:
    case K::WindowEnabled:
      sync_frame();
      break;
    case K::WindowVisible:
      main_->setVisible(model_->visible());
      break;
    case K::Destroyed:
      observing_ = false;
      sync_children();
      main_->hide();
      break;
    default:
      break;
  }
}

}  // namespace quim::qt
