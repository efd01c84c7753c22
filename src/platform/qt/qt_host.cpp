#include "platform/qt/qt_host.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QStatusBar>
#include <QTimer>

#include "platform/gui/event_fault.h"
#include "platform/gui/timer.h"
#include "platform/gui/window.h"
#include "platform/os/process.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/latin1.h"
#include "platform/qt/placement.h"
#include "platform/qt/shell_view.h"
#include "platform/qt/window_view.h"

namespace quim::qt {

namespace {


struct Button {
  QMessageBox::StandardButton qt;
  int answer;
};

std::vector<Button> buttons_of(int style) {
  using B = QMessageBox;
  switch (style & 0x0F) {
    case gui::mb::OKCANCEL: return {{B::Ok, gui::id::OK}, {B::Cancel, gui::id::CANCEL}};
    case gui::mb::ABORTRETRYIGNORE:
      return {{B::Abort, gui::id::ABORT}, {B::Retry, gui::id::RETRY}, {B::Ignore, gui::id::IGNORE}};
    case gui::mb::YESNOCANCEL:
      return {{B::Yes, gui::id::YES}, {B::No, gui::id::NO}, {B::Cancel, gui::id::CANCEL}};
    case gui::mb::YESNO: return {{B::Yes, gui::id::YES}, {B::No, gui::id::NO}};
    case gui::mb::RETRYCANCEL: return {{B::Retry, gui::id::RETRY}, {B::Cancel, gui::id::CANCEL}};
    default: return {{B::Ok, gui::id::OK}};
  }
}

QMessageBox::Icon icon_of(int style) {
  switch (style & 0xF0) {
    case gui::mb::ICONSTOP: return QMessageBox::Critical;
    case gui::mb::ICONQUESTION: return QMessageBox::Question;
    case gui::mb::ICONEXCLAMATION: return QMessageBox::Warning;
    case gui::mb::ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// Esc in a box without a Cancel button (Yes and No) closes it with the
// answer Cancel, so the caller decides what Esc means there; Qt would
// press No.
class EscapeAnswersCancel : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    auto* box = qobject_cast<QMessageBox*>(o);
    if (!box || k->key() != Qt::Key_Escape || (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
      return false;
    box->setProperty("escaped", true);
    box->done(QDialog::Rejected);
    return true;
  }
};

}  // namespace

QMessageBox* make_message_box(QWidget* parent, std::string_view text, std::string_view caption, int style) {
  auto* box = new QMessageBox(parent);
  box->setWindowTitle(to_q(caption));
  box->setText(to_q(text));
  box->setIcon(icon_of(style));
  box->setWindowModality(Qt::ApplicationModal);
  const auto buttons = buttons_of(style);
  for (const Button& b : buttons) {
    QAbstractButton* qb = box->addButton(b.qt);
    qb->setProperty("answer", b.answer);
  }
  box->setDefaultButton(static_cast<QPushButton*>(box->button(buttons.front().qt)));
  bool escape = false;
  for (const Button& b : buttons)
    if (b.answer == gui::id::CANCEL || buttons.size() == 1) {
      box->setEscapeButton(box->button(b.qt));
      escape = true;
    }
  if (!escape) box->installEventFilter(new EscapeAnswersCancel(box));
  // The box is sized by its text, and the window manager cuts a title wider
  // than the box ("Completed" left "Information" as "In...n"): it is kept
  // wide enough for its title and the frame's icon and buttons beside it.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    QFont title = box->font();
    title.setBold(true);
    constexpr int kFrameButtons = 120;
    const int need = QFontMetrics(title).horizontalAdvance(box->windowTitle()) + kFrameButtons;
    grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  return box;
}

int answer_of(const QMessageBox& box) {
  if (box.property("escaped").toBool()) return gui::id::CANCEL;
  if (QAbstractButton* b = box.clickedButton()) {
    const QVariant v = b->property("answer");
    if (v.isValid()) return v.toInt();
  }
  int last = gui::id::CANCEL;
  for (QAbstractButton* b : box.buttons()) {
    const int a = b->property("answer").toInt();
    if (a == gui::id::CANCEL) return a;
    last = a;
  }
  return last;
}

QtHost::QtHost(QMainWindow* shell) : shell_(shell) {
  // Windows measure in the program's own faces, never the desktop's.
  use_program_faces();
}

QtHost::~QtHost() {
  // Timers and wait pointers end with the host.
  timers_.clear();
  retired_.clear();
  shown_.clear();
  for (auto& [w, n] : waits_)
    while (n-- > 0) set_wait_cursor(false);
}

QWidget* QtHost::parent_for(gui::Window* owner) const {
  // Boxes and dialogs are application-modal: they go above the modal
  // window that is up, else above their owner's window, else the active
  // one, else the shell; never above a window that is not on the screen
  // (one hidden or closing meanwhile), which the window manager would not
  // stack them over. Qt's active window is what the window manager last
  // reported, which may lag behind what the program has just shown.
  auto up = [](QWidget* w) -> QWidget* { return w && w->window()->isVisible() ? w->window() : nullptr; };
  if (QWidget* w = up(QApplication::activeModalWidget())) return w;
  if (owner) {
    if (WindowView* v = window_view(*owner); v && !v->closed())
      if (QWidget* w = up(v->widget())) return w;
    if (QWidget* w = up(canvas_of(*owner))) return w;
  }
  if (QWidget* w = up(QApplication::activeWindow())) return w;
  return up(shell_);
}

int QtHost::message_box(gui::Window* owner, std::string_view text, std::string_view caption, int style) {
  return message_box(owner, text, caption, style, {}, {});
}

int QtHost::message_box(gui::Window* owner, std::string_view text, std::string_view caption, int style,
                        std::string_view first_label, std::string_view second_label) {
  // The box goes with its parent if that window is destroyed while the box
  // is up (the program closing it from a timer): it is deleted here only
  // when it is still there.
  QPointer<QMessageBox> box = make_message_box(parent_for(owner), text, caption, style);
  const auto order = buttons_of(style);
  if (order.size() == 2) {
    if (!first_label.empty()) box->button(order[0].qt)->setText(to_q(first_label));
    if (!second_label.empty()) box->button(order[1].qt)->setText(to_q(second_label));
  }
  box->exec();
  if (!box) return gui::id::CANCEL;
  const int answer = answer_of(*box);
  delete box.data();
  return answer;
}

rt::Usual QtHost::run_modal(gui::Window& w) {
  rt::Ref<gui::Window> keep(&w);
  w.SHOW();
  if (w.destroyed()) return {};
  // A window already drawn modeless is taken over by the modal run.
  shown_.erase(&w);
  QWidget* above = parent_for(w.owner().get());
  // Run modally, the window is drawn as a dialog from the start, above the
  // window it was opened from.
  WindowView view(keep, WindowView::TopLevel{true, above});
  QWidget* top = view.widget();
  QEventLoop loop;
  view.set_on_closed([&loop] { loop.quit(); });
  view.sync();
  top->show();
  top->raise();
  // The dialog takes the keyboard: what is typed goes to its focused
  // control, not to the window behind it.
  top->activateWindow();
  if (!w.destroyed()) loop.exec();
  // The loop also ends when the program quits: no window is left up
  // without its widgets.
  if (!w.destroyed()) w.DESTROY();
  return w.result();
}

void QtHost::arrange_children(gui::ShellWindow& shell, gui::Arrangement how) {
  if (shell_view_ && &shell_view_->model() == &shell) shell_view_->arrange(how);
}

void QtHost::show_window(gui::Window& w) {
  if (w.destroyed() || w.embedded()) return;
  if (shell_view_ && w.window_kind() == gui::WindowKind::Child && w.owner().get() == &shell_view_->model()) {
    shell_view_->show_child(w);
    return;
  }
  if (w.window_kind() == gui::WindowKind::Shell) return;
  auto it = shown_.find(&w);
  if (it == shown_.end()) {
    // A window of its own stays above its owner's window (or the modal
    // window up when it opens), as an owned window does.
    auto view = std::make_unique<WindowView>(rt::Ref<gui::Window>(&w),
                                             WindowView::TopLevel{false, parent_for(w.owner().get())});
    const gui::Window* key = &w;
    // The view goes once the model is destroyed, after the event that did it.
    view->set_on_closed([this, key, alive = std::weak_ptr<bool>(alive_)] {
      QTimer::singleShot(0, [this, key, alive] {
        if (!alive.expired()) shown_.erase(key);
      });
    });
    it = shown_.emplace(&w, std::move(view)).first;
  }
  it->second->sync();
  if (w.visible()) {
    it->second->widget()->show();
    it->second->widget()->raise();
    // A window that appears takes the keyboard, unless it never takes the
    // focus (a progress or wait window showing how a run goes on).
    const auto& cs = w.controls();
    if (std::any_of(cs.begin(), cs.end(), [](const auto& c) { return c->can_take_focus(); }))
      it->second->widget()->activateWindow();
  }
}

void QtHost::status_text(std::string_view text) {
  status_ = std::string(text);
  if (shell_) shell_->statusBar()->showMessage(to_q(text));
}

std::optional<gui::FileChoice> QtHost::file_open_dialog(gui::Window* owner, const gui::FileDialogRequest& r) {
  return qt::open_file_dialog(parent_for(owner), r);
}

std::optional<gui::FileChoice> QtHost::file_save_dialog(gui::Window* owner, const gui::FileDialogRequest& r) {
  return qt::save_file_dialog(parent_for(owner), r);
}

std::optional<std::string> QtHost::folder_dialog(gui::Window* owner, const gui::FolderDialogRequest& r) {
  return qt::folder_dialog(parent_for(owner), r);
}

std::optional<gui::Colour> QtHost::colour_dialog(gui::Window* owner, const gui::Colour& initial) {
  return qt::colour_dialog(parent_for(owner), initial);
}

std::optional<gui::FontChoice> QtHost::font_dialog(gui::Window* owner, const gui::FontChoice& initial) {
  return qt::font_dialog(parent_for(owner), initial);
}

std::optional<gui::PrintChoice> QtHost::print_dialog(gui::Window* owner, const gui::PrintChoice& initial) {
  return qt::print_dialog(parent_for(owner), initial);
}

std::optional<gui::PrinterSetup> QtHost::printer_setup_dialog(gui::Window* owner,
                                                              const gui::PrinterSetup& initial) {
  return qt::printer_setup_dialog(parent_for(owner), initial);
}

gui::Dimension QtHost::font_base_units(const gui::Font& f) const {
  const QFontMetrics m(font_for(f, QApplication::font()));
  // The average width of the letters, as dialog units were always taken.
  static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const int width = (m.horizontalAdvance(letters) / 26 + 1) / 2;
  return gui::Dimension{std::max(1, width), std::max(1, m.height())};
}

gui::Dimension QtHost::text_extent(const gui::Font& f, std::string_view text) const {
  const QFontMetrics m(font_for(f, QApplication::font()));
  const QString t = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  return gui::Dimension{m.horizontalAdvance(t), m.height()};
}

int QtHost::screen_width() const { return screen_size().width; }
int QtHost::screen_height() const { return screen_size().height; }

void QtHost::flush_key_input() {
  if (!QCoreApplication::instance()) return;
  for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease, QEvent::ShortcutOverride})
    QCoreApplication::removePostedEvents(nullptr, t);
}

void QtHost::process_events() { pump_events(); }

void QtHost::process_paint_events() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool QtHost::start_calculator() {
  if (calculator_) return calculator_();
  const auto& argv = os::outside_commands().calculator;
  if (argv.empty()) return false;
  return os::start_program(argv) == 0;
}

bool QtHost::open_document(const std::string& path) {
  // Tests and headless runs have no desktop to show it on, and must never
  // wait for a program that would.
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return true;
  std::vector<std::string> argv = os::outside_commands().document_viewer;
  if (argv.empty()) return false;
  argv.push_back(path);
  return os::start_program(argv) == 0;
}

void QtHost::wait_pointer(gui::Window* w, bool on) {
  // One pointer for the whole program: Qt has no per-window override that
  // survives the pointer moving between windows of a busy program.
  int& n = waits_[w];
  if (on) {
    ++n;
    set_wait_cursor(true);
  } else if (n > 0) {
    --n;
    set_wait_cursor(false);
  }
  if (n == 0) waits_.erase(w);
}

void QtHost::current_window(gui::Window* w) {
  if (!shell_view_) return;
  if (w) shell_view_->show_child(*w);
  // A child that left the shell (closed while current) loses its frame.
  shell_view_->sync_children();
}

void QtHost::timer_started(int id, std::chrono::milliseconds interval) {
  if (firing_ == 0) retired_.clear();
  timer_stopped(id);
  auto t = std::make_unique<QTimer>();
  t->setInterval(std::max<std::chrono::milliseconds::rep>(interval.count(), 1));
  QObject::connect(t.get(), &QTimer::timeout, [this, id] {
    // The timer's window may be gone, or a one-shot timer is done: the
    // model drops it and the Qt timer stops with it.
    ++firing_;
    gui::run_event([id] { gui::fire_timer(id); });
    --firing_;
    bool live = false;
    for (const gui::TimerInfo& i : gui::timers()) live = live || i.id == id;
    if (!live) timer_stopped(id);
  });
  t->start();
  timers_[id] = std::move(t);
}

void QtHost::timer_stopped(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second->stop();
  // The timer may be stopping itself from its own timeout: it is deleted
  // at the next start or with the host, never inside its own signal.
  retired_.push_back(std::move(it->second));
  timers_.erase(it);
}

}  // namespace quim::qt
