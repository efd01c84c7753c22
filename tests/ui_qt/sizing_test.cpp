// A window fitted to the screen, drawn by Qt on an offscreen screen of
// 1024 x 768: the screen's size reaches the global constants through the
// program's window services, and the window and its controls' fonts really
// change on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <fstream>
#include <memory>

#include "app/globalconst.h"
#include "app/ui_services.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/window_view.h"
#include "support/temp_dir.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/sizing.h"

namespace {

using namespace quim;
using rt::make_ref;
using rt::Ref;

class SizingQtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string config = dir_ / "screen.json";
    std::ofstream(config) << R"({"screens":[{"name":"main","x":0,"y":0,"width":1024,"height":768,)"
                             R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(config));
    app_ = std::make_unique<QApplication>(argc_, argv_);
    qt::use_program_faces();
    ui::register_framework_classes();
  }
  void TearDown() override {
    app_.reset();
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }

  test::TempDir dir_{"quim_screen"};
  int argc_ = 1;
  char name_[5] = "quim";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

TEST_F(SizingQtTest, AWindowFittedToA1024By768ScreenGrowsAndItsControlsTakeTheNewFont) {
  qt::QtHost host;
  gui::HostGuard guard{host};
  const app::UiServicesGuard services = app::install_ui_services();
  EXPECT_EQ(util::FULLWINSIZE(), (util::Dimension{1024, 768}));
  auto constants = make_ref<app::GLOBALCONSTCLASS>();
  EXPECT_EQ(constants->get(rt::Symbol("SCREENWIDTH")).as_long(), 1024);
  EXPECT_EQ(util::screen_scaling().SCREENHEIGHT, 768);

  auto w = make_ref<ui::TBDATAWINDOW>();
  gui::Window::construct(*w, nullptr);
  w->set_geometry({0, 0}, {400, 300});
  gui::Control& label = w->add_control(make_ref<gui::Control>(gui::ControlKind::FixedText, "LABEL", "Name"));
  gui::Control& field = w->add_control(make_ref<gui::Control>(gui::ControlKind::Edit, "NAME"));
  label.set_geometry({10, 260}, {90, 20});
  field.set_geometry({100, 260}, {200, 20});
  qt::WindowView view{w};
  view.sync();
  auto* edit = qobject_cast<QLineEdit*>(view.widget_for(field));
  ASSERT_NE(edit, nullptr);
  const int font_before = edit->font().pointSize();
  const int edit_width_before = edit->width();

  ui::SETCONTROLSIZE(w.get());
  ui::MYWINDOWSIZE(w.get());
  view.sync();
  EXPECT_EQ(view.widget()->size(), QSize(512, 384));
  EXPECT_EQ(edit->width(), 256);
  EXPECT_GT(edit->width(), edit_width_before);
  EXPECT_EQ(edit->font().pointSize(), 10);
  EXPECT_NE(edit->font().pointSize(), font_before);
  auto* text = qobject_cast<QLabel*>(view.widget_for(label));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->font().pointSize(), 10);
  w->DESTROY();
}

}  // namespace
