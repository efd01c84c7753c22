// The shell's client area paints what the shell model describes behind its
// children: a fill, texts, lines and a stretched picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>

#include <cstdint>
#include <vector>

#include "platform/gui/bitmap.h"
#include "platform/gui/shell_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/shell_view.h"

namespace {

using namespace quim::gui;
using quim::qt::QtHost;
using quim::qt::ShellView;
using quim::rt::make_ref;
using quim::rt::Ref;

constexpr Colour kFill{222, 181, 139}, kInk{64, 42, 123};

// A 2 by 2 picture, one colour, as a 24-bit device-independent bitmap.
std::vector<std::uint8_t> solid_dib(Colour c) {
  std::vector<std::uint8_t> b(40, 0);
  b[0] = 40, b[4] = 2, b[8] = 2, b[12] = 1, b[14] = 24;
  for (int row = 0; row < 2; ++row) {
    for (int x = 0; x < 2; ++x) b.insert(b.end(), {c.blue, c.green, c.red});
    b.insert(b.end(), {0, 0});  // rows end on four bytes
  }
  return b;
}

// A shell that shows a picture over the middle half of its client area, or
// a text, a line and a small picture when `screen` is on.
class PaintedShell : public ShellWindow {
 public:
  std::optional<Backdrop> backdrop(Dimension screen, Dimension client) const override {
    Backdrop b;
    b.fill = kFill;
    b.text_colour = kInk;
    if (!info) {
      b.picture = "RED";
      b.picture_x = client.width / 4, b.picture_y = client.height / 4;
      b.picture_width = client.width / 2, b.picture_height = client.height / 2;
      return b;
    }
    b.texts.push_back({"Quillmere (India) Pvt. Ltd.", "Times New Roman", 17, true, screen.width / 2,
                       client.height - 115, screen.width, client.height - 92});
    b.lines.push_back({0, client.height - 256, screen.width, client.height - 256});
    b.picture = missing_picture ? "NOSUCHPICTURE" : "RED";
    b.picture_x = 10, b.picture_y = 10, b.picture_width = 20, b.picture_height = 20;
    return b;
  }
  bool info = false;
  bool missing_picture = false;
};

class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

class BackdropTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
  void SetUp() override {
    app_ = std::make_unique<QApplication>(argc_, argv_);
    previous_ = set_bitmap_provider([this](std::string_view n) -> BitmapBytes {
      return n == "RED" ? BitmapBytes(red_) : BitmapBytes();
    });
    shell_ = make_ref<PaintedShell>();
    Window::construct(*shell_, {});
    shell_->set_geometry({0, 0}, {800, 600});
    shell_->SHOW();
    view_ = std::make_unique<ShellView>(shell_);
    host_ = std::make_unique<QtHost>(view_->main_window());
    guard_ = std::make_unique<HostGuard>(*host_);
    view_->main_window()->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    if (!shell_->destroyed()) shell_->DESTROY();
    guard_.reset();
    host_.reset();
    view_.reset();
    set_bitmap_provider(previous_);
    app_.reset();
  }
  QImage client() const { return view_->client_area()->viewport()->grab().toImage(); }
  static Colour at(const QImage& img, int x, int y) {
    const QColor c = img.pixelColor(x, y);
    return Colour{std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())};
  }
  // Pixels in the box drawn in a colour near the ink (text is smoothed at
  // its edges, its strokes are not).
  static int inked(const QImage& img, QRect box) {
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) {
        const QColor c = img.pixelColor(x, y);
        n += std::abs(c.red() - kInk.red) + std::abs(c.green() - kInk.green) + std::abs(c.blue() - kInk.blue) < 60;
      }
    return n;
  }

  int argc_ = 1;
  char name_[5] = "quim";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
  std::vector<std::uint8_t> red_ = solid_dib(Colour{200, 0, 0});
  BitmapProvider previous_;
  Ref<PaintedShell> shell_;
  std::unique_ptr<ShellView> view_;
  std::unique_ptr<QtHost> host_;
  std::unique_ptr<HostGuard> guard_;
};

TEST_F(BackdropTest, FillAndPictureStretchedOverTheMiddleFollowTheClientArea) {
  for (QSize frame : {QSize(800, 600), QSize(640, 420), QSize(1000, 700)}) {
    view_->main_window()->resize(frame);
    QApplication::processEvents();
    const QImage img = client();
    const int w = img.width(), h = img.height();
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    ASSERT_GT(w, 100);
    EXPECT_EQ(at(img, 2, 2), kFill);
    EXPECT_EQ(at(img, w - 3, h - 3), kFill);
    // The picture covers the rectangle from a quarter to three quarters.
    const Colour red{200, 0, 0};
    EXPECT_EQ(at(img, w / 4 + 1, h / 4 + 1), red);
    EXPECT_EQ(at(img, w / 2, h / 2), red);
    EXPECT_EQ(at(img, w / 4 + w / 2 - 2, h / 4 + h / 2 - 2), red);
    EXPECT_EQ(at(img, w / 4 - 2, h / 2), kFill);
    EXPECT_EQ(at(img, w / 2, h / 4 + h / 2 + 2), kFill);
  }
}

TEST_F(BackdropTest, TextsAndLinesAreDrawnInTheInkAndTheScreenRepaintsWhenTold) {
  PaintCounter counter;
  view_->client_area()->viewport()->installEventFilter(&counter);
  shell_->info = true;
  shell_->invalidate_backdrop();
  QApplication::processEvents();
  EXPECT_GT(counter.paints, 0) << "the client area was not painted again";

  const QImage img = client();
  const int B = img.height(), W = quim::gui::host().screen_width();
  // The name is inked inside its box and nowhere above the line's row.
  EXPECT_GT(inked(img, QRect(QPoint(W / 2, B - 115), QPoint(std::min(W, img.width()) - 1, B - 93))), 40);
  EXPECT_EQ(inked(img, QRect(0, 40, img.width(), B - 256 - 45)), 0);
  EXPECT_EQ(at(img, 5, B - 256), kInk);
  EXPECT_EQ(at(img, 15, 15), (Colour{200, 0, 0}));

  // A picture that cannot be had leaves its place in the fill colour.
  shell_->missing_picture = true;
  EXPECT_EQ(at(client(), 15, 15), kFill);
}

TEST_F(BackdropTest, AShellWithoutABackdropKeepsTheAreasOwnBackground) {
  auto plain = make_ref<ShellWindow>();
  Window::construct(*plain, {});
  plain->set_geometry({0, 0}, {400, 300});
  ShellView v(plain);
  v.main_window()->show();
  QApplication::processEvents();
  const QImage img = v.client_area()->viewport()->grab().toImage();
  const Colour c = at(img, img.width() / 2, img.height() / 2);
  EXPECT_NE(c, kFill);
  EXPECT_TRUE(c.red == c.green && c.green == c.blue) << "the area's own grey";
  plain->DESTROY();
}

}  // namespace
