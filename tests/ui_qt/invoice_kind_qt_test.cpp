// The invoice-kind question of the default sales-invoice format, answered
// through the real widgets: the kind picked in the drop-down is the format
// written, and a box closed without Ok gives the plain invoice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/host.h"
#include "platform/qt/qt_host.h"
#include "report/formats/fmtarray.h"
#include "report/formats/gen_sales.h"
#include "report/formats/generators.h"
#include "ui/windows/datawindow.h"

#include "support/qt_app.h"

namespace {

using namespace quim;
namespace fm = report::formats;

class InvoiceKindQt : public test::QtAppTest<> {
 protected:
  static void SetUpTestSuite() { ui::register_framework_classes(); }

  // Runs CREATESIFMT while `answer` works the box once it is up.
  rt::Array generate(const std::function<void(QWidget&)>& answer) {
    bool answered = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QWidget* m = QApplication::activeModalWidget();
      if (answered || !m || m->windowTitle() != "Invoice Format") return;
      answered = true;
      answer(*m);
    });
    watch.start(10);
    fm::FmtArrayScope scope;
    fm::CREATESIFMT(rt::Usual("S"));
    watch.stop();
    EXPECT_TRUE(answered);
    return scope.array();
  }

  static rt::Array expected(char kind) {
    fm::FmtArrayScope scope;
    fm::write_sales_invoice_format({'S', kind, false, false, false});
    return scope.array();
  }

  qt::QtHost host_;
  gui::HostGuard guard_{host_};
};

// Every stored text of a format array, with its block.
std::vector<std::string> texts(const rt::Array& fmt) {
  std::vector<std::string> out;
  for (std::size_t b = 1; b <= fmt.size(); ++b) {
    const rt::Array block = fmt[b].as_array();
    for (std::size_t l = 1; l <= block[2].as_array().size(); ++l)
      out.push_back(block[1].str() + "|" + block[2].as_array()[l].as_array()[2].str());
  }
  return out;
}

QPushButton* ok_button(QWidget& box) {
  for (QPushButton* b : box.findChildren<QPushButton*>())
    if (b->isVisible() && b->text().remove('&').compare("Ok", Qt::CaseInsensitive) == 0) return b;
  return nullptr;
}

TEST_F(InvoiceKindQt, TheKindPickedInTheBoxIsTheFormatWritten) {
  QStringList items;
  const rt::Array vat = generate([&](QWidget& box) {
    auto* combo = box.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    for (int i = 0; i < combo->count(); ++i) items.append(combo->itemText(i));
    EXPECT_EQ(combo->currentIndex(), 0);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QPushButton* ok = ok_button(box);
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  EXPECT_EQ(items, (QStringList{"INVOICE", "VAT INVOICE", "MRP INVOICE"}));
  EXPECT_EQ(texts(vat), texts(expected('V')));

  const rt::Array closed = generate([](QWidget& box) {
    if (auto* combo = box.findChild<QComboBox*>()) {
      combo->setFocus();
      QTest::keyClick(combo, Qt::Key_Down);
      QTest::keyClick(combo, Qt::Key_Down);
    }
    box.close();
  });
  EXPECT_EQ(texts(closed), texts(expected('I')));
}

}  // namespace
