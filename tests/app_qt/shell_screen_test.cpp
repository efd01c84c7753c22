// The shell's client area as the user sees it behind the windows: the
// information screen while the company list is up, the logo once a company
// is open.
#include <QGuiApplication>
#include <QMdiArea>

#include "program_support.h"

namespace {

using namespace quim::apptest;

const QColor kWorkspace(222, 181, 139);

// The client area as painted behind the child windows (the windows left
// out, so what they cover is seen too).
QImage backdrop() {
  auto* area = shell() ? shell()->findChild<QMdiArea*>("client") : nullptr;
  if (!area) return {};
  QWidget* vp = area->viewport();
  QImage img(vp->size(), QImage::Format_RGB32);
  img.fill(Qt::black);
  vp->render(&img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  return img;
}

// Pixels of the box in the information screen's ink (smoothed edges aside).
int inked(const QImage& img, QRect box) {
  box &= img.rect();
  int n = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const QColor c = img.pixelColor(x, y);
      n += std::abs(c.red() - 64) + std::abs(c.green() - 42) + std::abs(c.blue() - 123) < 60;
    }
  return n;
}

struct Seen {
  QImage list, open;
};

TEST_F(Program, ClientAreaShowsTheInformationScreenWhileTheListIsUpAndTheLogoOnceACompanyIsOpen) {
  FirstStart first;
  Seen at_first;
  first_start(script_, first, prog_.path(), [&at_first] {
    at_first.open = backdrop();
    shell()->close();
  });
  ASSERT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();

  // A later start: the list comes up over the information screen.
  Script second;
  Seen seen;
  pick_the_company(second, [&seen] { seen.list = backdrop(); });
  second.then("the company open", [] { return is_open("Alpha Traders"); }, [&seen] {
    seen.open = backdrop();
    shell()->close();
  });
  second.start();
  ASSERT_EQ(app::run_qt_program({}), 0);
  ASSERT_TRUE(second.finished()) << "steps done: " << second.done();

  const int W = QGuiApplication::primaryScreen()->size().width();
  const QImage& info = seen.list;
  ASSERT_FALSE(info.isNull());
  const int B = info.height();
  const QRect maker(QPoint(W / 2, B - 115), QPoint(W - 1, B - 93));
  const QRect contact(QPoint(W / 2, B - 92), QPoint(W - 1, B - 28));
  const QRect release(QPoint(0, B - 296), QPoint(W - 1, B - 277));
  EXPECT_EQ(info.pixelColor(3, 3), kWorkspace);
  EXPECT_GT(inked(info, maker), 60) << "the maker's name";
  EXPECT_GT(inked(info, contact), 60) << "the address and contact lines";
  EXPECT_GT(inked(info, release), 30) << "the release";
  EXPECT_EQ(info.pixelColor(5, B - 256), QColor(64, 42, 123)) << "the separator";
  // No logo over the middle while the screen is up.
  EXPECT_EQ(info.pixelColor(info.width() / 2, info.height() / 2), kWorkspace);

  for (const QImage* open : {&at_first.open, &seen.open}) {
    ASSERT_FALSE(open->isNull());
    const int w = open->width(), h = open->height();
    EXPECT_EQ(inked(*open, maker), 0) << "the information screen is gone";
    EXPECT_EQ(open->pixelColor(3, 3), kWorkspace);
    EXPECT_EQ(open->pixelColor(w / 4 - 3, h / 2), kWorkspace);
    // The logo: a dark card over the middle half.
    const QColor mid = open->pixelColor(w / 4 + 8, h / 2);
    EXPECT_LT(mid.lightness(), 100) << "the logo's card";
    EXPECT_NE(open->pixelColor(w / 2, h / 2), kWorkspace);
  }
}

}  // namespace
