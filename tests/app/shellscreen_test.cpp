// What the shell's client area shows: the logo over the middle, or the
// information screen laid out by the screen's width.
#include <gtest/gtest.h>

#include "app/appid.h"
#include "app/globalconst.h"
#include "app/mainwindow.h"
#include "settings/constants.h"
#include "ui/windows/bitmaps.h"

namespace {

using namespace quim;

class ShellScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    id_ = rt::make_ref<app::APPLICATIONID>();
    id_->CVERINFO = "release 13.1 oct 2013";
    global_ = rt::make_ref<app::GLOBALCONSTCLASS>(id_);
    settings::set_globalconst(global_);
  }
  void TearDown() override { settings::set_globalconst({}); }
  rt::Ref<app::APPLICATIONID> id_;
  rt::Ref<app::GLOBALCONSTCLASS> global_;
  app::MAINWINDOW shell_;
};

TEST_F(ShellScreen, LogoCoversTheMiddleHalfOfTheClientAreaOnceACompanyIsCurrent) {
  id_->DISPLAYQUIMSCREEN = false;
  struct Case {
    gui::Dimension client;
    int x, y, w, h;
  } cases[] = {{{1280, 757}, 320, 189, 640, 378}, {{801, 603}, 200, 150, 400, 301}, {{3, 2}, 0, 0, 1, 1}};
  for (const Case& c : cases) {
    const auto b = shell_.backdrop({1280, 800}, c.client);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->picture, "QUIMBMP2");
    EXPECT_EQ(b->fill, (gui::Colour{222, 181, 139}));
    EXPECT_EQ((std::array{b->picture_x, b->picture_y, b->picture_width, b->picture_height}),
              (std::array{c.x, c.y, c.w, c.h}))
        << c.client.width << "x" << c.client.height;
    EXPECT_TRUE(b->texts.empty());
  }
}

TEST_F(ShellScreen, InformationScreenIsPlacedByTheScreenWidthAboveTheClientAreasFoot) {
  ASSERT_TRUE(id_->DISPLAYQUIMSCREEN) << "shown from the start";
  // A window narrower than the screen: the right half is the screen's, so
  // the lines run past the window's edge and are cut there.
  const auto b = shell_.backdrop({1280, 800}, {700, 757});
  ASSERT_TRUE(b);
  ASSERT_EQ(b->texts.size(), 7u);
  const auto& name = b->texts[0];
  EXPECT_EQ(name.text, "Quillmere (India) Pvt. Ltd.");
  EXPECT_EQ((std::array{name.left, name.top, name.right, name.bottom}), (std::array{640, 757 - 115, 1280, 757 - 92}));
  EXPECT_EQ(name.point_size, 17);
  EXPECT_TRUE(name.bold);
  EXPECT_EQ(name.face, "Times New Roman");
  for (std::size_t i = 1; i < 6; ++i) {
    EXPECT_EQ(b->texts[i].text, app::maker_lines()[i]);
    EXPECT_EQ(b->texts[i].top, b->texts[i - 1].bottom) << "lines follow each other";
    EXPECT_EQ(b->texts[i].left, 640);
  }
  EXPECT_EQ(b->texts[4].point_size, 10);
  EXPECT_TRUE(b->texts[4].bold);
  const auto& release = b->texts[6];
  EXPECT_EQ(release.text, "Release 13.1 Oct 2013");
  EXPECT_EQ((std::array{release.left, release.top, release.right, release.bottom}),
            (std::array{0, 757 - 296, 1280, 757 - 276}));
  EXPECT_EQ(b->text_colour, (gui::Colour{64, 42, 123}));
  ASSERT_EQ(b->lines.size(), 2u);
  EXPECT_EQ((std::array{b->lines[0].x0, b->lines[0].y0, b->lines[0].x1, b->lines[0].y1}),
            (std::array{0, 757 - 256, 1280, 757 - 256}));
  EXPECT_EQ((std::array{b->lines[1].x0, b->lines[1].y0, b->lines[1].x1, b->lines[1].y1}),
            (std::array{650, 757 - 256, 650, 800}));
  // The mark beside the lines, where the odd screen width rounds down.
  EXPECT_EQ(b->picture, "QUIMBMPONLY");
  EXPECT_EQ((std::array{b->picture_x, b->picture_y, b->picture_width, b->picture_height}),
            (std::array{640 + 270 - 10, 757 - 245, 132, 127}));
  const auto odd = shell_.backdrop({1023, 768}, {1023, 700});
  EXPECT_EQ(odd->picture_x, 511 + (511 - 100) / 2 - 10);
}

TEST_F(ShellScreen, WithoutTheGlobalConstantsTheLogoIsShown) {
  settings::set_globalconst({});
  const auto b = shell_.backdrop({800, 600}, {800, 560});
  ASSERT_TRUE(b);
  EXPECT_EQ(b->picture, "QUIMBMP2");
  EXPECT_TRUE(b->texts.empty());
}

TEST(ShellPictures, EveryPictureClassOfTheShellHoldsItsOwnPicture) {
  for (const char* name : {"QUIMBMP2", "QUIMBMPONLY", "ZORINBMP30", "VXBMP30", "QUIMBMP1", "CMPLOGO", "QUIMBMP4"}) {
    rt::Ref<ui::BITMAP> b = ui::make_bitmap(rt::Symbol(name));
    ASSERT_TRUE(b) << name;
    ASSERT_TRUE(b->has_picture()) << name;
    EXPECT_EQ(b->class_info().name().name(), name);
    EXPECT_GT(b->width(), 20) << name;
    EXPECT_GT(b->height(), 20) << name;
    // Drawn, not blank: more than one colour in the picture.
    const ui::BitmapResource& r = *b->picture();
    const std::uint32_t first = ui::bitmap_pixel(r, 0, 0);
    bool varied = false;
    for (int y = 0; y < r.height && !varied; y += 3)
      for (int x = 0; x < r.width && !varied; x += 3) varied = ui::bitmap_pixel(r, x, y) != first;
    EXPECT_TRUE(varied) << name;
  }
  // The logo of the background keeps the workspace colour in its corners.
  EXPECT_EQ(ui::bitmap_pixel(*ui::find_bitmap_resource("QUIMBMP2"), 0, 0), 0xDEB58Bu);
}

}  // namespace
