// The corruption check's question as a user meets it, through the real Qt
// widgets offscreen: the run stops at a faulty customer and asks, and the
// button the user clicks decides whether the program goes on.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <deque>
#include <functional>

#include "data/accounting/registry.h"
#include "maintenance/corruption/corruption.h"
#include "platform/gui/host.h"
#include "platform/gui/window.h"
#include "platform/qt/qt_host.h"
#include "ui/dialogs/msgbox.h"
#include "ui/windows/datawindow.h"
#include "util/messages.h"

#include "support/company.h"
#include "support/file_bytes.h"
#include "support/qt_app.h"

namespace quim::maintenance::corruption {
namespace {

using rt::Usual;

// Runs each step once the screen is ready for it, in order, while the run
// waits in the question's modal loop.
class Steps {
 public:
  Steps() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (steps_.empty() || !steps_.front().ready()) return;
      Step s = std::move(steps_.front());
      steps_.pop_front();
      s.act();
    });
    timer_.start(10);
  }
  Steps& then(std::string what, std::function<bool()> ready, std::function<void()> act) {
    steps_.push_back({std::move(what), std::move(ready), std::move(act)});
    return *this;
  }
  std::string left() const { return steps_.empty() ? std::string() : steps_.front().what; }

 private:
  struct Step {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> act;
  };
  QTimer timer_;
  std::deque<Step> steps_;
};

QWidget* question() {
  QWidget* m = QApplication::activeModalWidget();
  return m && m->windowTitle() == QLatin1String("Corruption Check") ? m : nullptr;
}

QString label_text(QWidget* w) {
  QStringList out;
  for (QLabel* l : w->findChildren<QLabel*>())
    if (!l->text().trimmed().isEmpty()) out.append(l->text().trimmed());
  return out.join('|');
}

void click_button(QWidget* w, const char* caption) {
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
    if (b->text() == QLatin1String(caption)) return b->click();
  ADD_FAILURE() << "no button " << caption;
}

class CorruptionQuestionQt : public test::QtAppTest<> {
 protected:
  static void SetUpTestSuite() { ui::register_framework_classes(); }
  void SetUp() override {
    QtAppTest::SetUp();
    boxes_before_ = ui::install_message_boxes();
    data::accounting::register_accounting_tables();
    co_.make({"PRODUCT", "BATCH", "EXBATCH", "CUSTOMER", "SUPPLIER", "ACCOUNT"});
    add("PRODUCT", {{"PDCODE", Usual("P1")}, {"PDNAME", Usual("Aspirin")}});
    // A customer without a name.
    add("CUSTOMER", {{"CUCODE", Usual("C1")}, {"CUADDRESS1", Usual("Main Rd")}, {"CUADDRESS2", Usual("Ward 2")},
                     {"CUSTATION", Usual("Pune")}});
    gui::Window::construct(*shell_, nullptr);
  }
  void TearDown() override {
    if (!shell_->destroyed()) shell_->DESTROY();
    util::set_box_handler(std::move(boxes_before_));
    QtAppTest::TearDown();
  }
  static void add(const char* table, const test::Values& v) {
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol(table), data::unopened()), {});
    ASSERT_TRUE(t) << table;
    test::add(*t, v);
  }

  test::Company co_;
  qt::QtHost host_;
  gui::HostGuard guard_{host_};
  util::BoxHandler boxes_before_;
  rt::Ref<gui::Window> shell_ = rt::make_ref<gui::Window>();
};

TEST_F(CorruptionQuestionQt, NoStopsTheProgramAndYesGoesOn) {
  QString asked;
  Steps steps;
  steps.then("the question", [] { return question() != nullptr; }, [&] {
    asked = label_text(question());
    click_button(question(), "&No");
  });
  EXPECT_TRUE(CHECKCORRUPTION(*shell_));
  EXPECT_EQ(steps.left(), "");
  EXPECT_EQ(asked.toStdString(), "Data Of file May Be Corrupted .Do you wish to continue with corrupted data?");
  const std::string report = test::read_file_bytes(co_.path("Corruption.txt"));
  EXPECT_NE(report.find("Length of Customer Name or Customer Code May be zero\r\nCorruption in Customer"),
            std::string::npos)
      << report;

  steps.then("the question", [] { return question() != nullptr; }, [] { click_button(question(), "&Yes"); });
  EXPECT_FALSE(CHECKCORRUPTION(*shell_));
  EXPECT_EQ(steps.left(), "");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace quim::maintenance::corruption
