#include "platform/qt/qt_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>

#include "platform/gui/window.h"
#include "platform/qt/window_view.h"

namespace quim::qt {

namespace {

QString to_q(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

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

QWidget* parent_for(gui::Window*) {
  // Boxes are application-modal and centred on the active window.
  return QApplication::activeWindow();
}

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
  for (const Button& b : buttons)
    if (b.answer == gui::id::CANCEL || buttons.size() == 1) box->setEscapeButton(box->button(b.qt));
  return box;
}

int answer_of(const QMessageBox& box) {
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

int QtHost::message_box(gui::Window* owner, std::string_view text, std::string_view caption, int style) {
  return message_box(owner, text, caption, style, {}, {});
}

int QtHost::message_box(gui::Window* owner, std::string_view text, std::string_view caption, int style,
                        std::string_view first_label, std::string_view second_label) {
  QMessageBox* raw = make_message_box(parent_for(owner), text, caption, style);
  std::unique_ptr<QMessageBox> box(raw);
  const auto order = buttons_of(style);
  if (order.size() == 2) {
    if (!first_label.empty()) box->button(order[0].qt)->setText(to_q(first_label));
    if (!second_label.empty()) box->button(order[1].qt)->setText(to_q(second_label));
  }
  box->exec();
  return answer_of(*box);
}

rt::Usual QtHost::run_modal(gui::Window& w) {
  rt::Ref<gui::Window> keep(&w);
  w.SHOW();
  if (w.destroyed()) return {};
  WindowView view(keep, nullptr);
  QWidget* top = view.widget();
  top->setWindowFlag(Qt::Dialog);
  top->setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  view.set_on_closed([&loop] { loop.quit(); });
  top->show();
  view.sync();
  if (!w.destroyed()) loop.exec();
  // The loop also ends when the program quits: no window is left up
  // without its widgets.
  if (!w.destroyed()) w.DESTROY();
  return {};
}

void QtHost::status_text(std::string_view text) {
  status_ = std::string(text);
  if (shell_) shell_->statusBar()->showMessage(to_q(text));
}

}  // namespace quim::qt
