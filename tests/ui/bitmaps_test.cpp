#include "ui/windows/bitmaps.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace quim::ui;
using quim::rt::Ref;
using quim::rt::Symbol;

std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

TEST(Bitmaps, EveryClassLoadsItsPictureButTheViewButtonsNumberFindsNone) {
  register_bitmap_classes();
  // Key caps, toolbar pictures, logos and the option panel's pictures.
  EXPECT_EQ(bitmap_classes().size(), 56u + 17u + 7u + 39u);
  std::set<std::string> names;
  for (const BitmapClass& c : bitmap_classes()) {
    SCOPED_TRACE(c.class_name);
    names.insert(c.class_name);
    auto b = quim::rt::ref_cast<BITMAP>(quim::rt::create_object(Symbol(c.class_name)));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->class_name(), Symbol(c.class_name));
    EXPECT_EQ(b->has_picture(), std::string(c.class_name) != "BMPTBVIEW");
  }
  EXPECT_EQ(names.size(), bitmap_classes().size());
  EXPECT_FALSE(make_bitmap(Symbol("BMPTBVIEW"))->has_picture());
  EXPECT_EQ(make_bitmap(Symbol("BMPTBVIEW"))->HANDLE(), 0u);
  EXPECT_FALSE(make_bitmap(Symbol("NOSUCHPICTURE")));
}

TEST(Bitmaps, ResourcesAreUncompressedDibsOfTheGivenSizesAndDepths) {
  struct Case {
    const char* name;
    int w, h, bpp;
  };
  const Case cases[] = {{"BmpTbADD", 16, 16, 8},        {"nshiftf12", 16, 16, 4},   {"BMPOK", 16, 16, 4},
                        {"BmpTbZorin", 13, 12, 24},      {"BmpTbGraph", 16, 16, 4},  {"BmpTbEmail", 24, 22, 4},
                        {"BmpDisableMenu", 17, 16, 24},  {"ENTRYRIBBON", 176, 16, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BitmapResource* r = find_bitmap_resource(c.name);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, quim::rt::upper_ascii(c.name));
    EXPECT_EQ(read32(r->dib, 0), 40u);
    EXPECT_EQ(read32(r->dib, 4), std::uint32_t(c.w));
    EXPECT_EQ(read32(r->dib, 8), std::uint32_t(c.h));
    EXPECT_EQ(r->dib[14], c.bpp);
    EXPECT_EQ(read32(r->dib, 16), 0u);  // no compression
    const std::size_t row = std::size_t(((c.w * c.bpp + 31) / 32) * 4);
    EXPECT_EQ(r->dib.size(), 40 + read32(r->dib, 32) * 4 + row * std::size_t(c.h));
  }
  EXPECT_EQ(find_bitmap_resource(132), nullptr);
}

TEST(Bitmaps, KeyCapsAreBlackOnLightGreyAndTheRibbonRepeatsTheToolbarPictures) {
  const BitmapResource& key = *find_bitmap_resource("NALTF6");
  int black = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const std::uint32_t p = bitmap_pixel(key, x, y);
      EXPECT_TRUE(p == 0xC0C0C0 || p == 0) << x << "," << y;
      black += p == 0;
    }
  EXPECT_GT(black, 20);
  EXPECT_NE(key.dib, find_bitmap_resource("NCTRLF6")->dib);

  const char* strip[] = {"BMPTBADD", "BMPTBMODIFY", "BMPTBREMOVE", "BMPTBPRINT", "BMPTBEXIT",  "BMPTBOK",
                         "BMPTBCANCEL", "BMPTBDEL", "BMPTBORDER", "BMPTBSEARCH", "BMPTBSELECT"};
  const BitmapResource& ribbon = *find_bitmap_resource("ENTRYRIBBON");
  for (int k = 0; k < 11; ++k) {
    const BitmapResource& one = *find_bitmap_resource(strip[k]);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(bitmap_pixel(ribbon, 16 * k + x, y), bitmap_pixel(one, x, y)) << strip[k];
  }
  EXPECT_EQ(bitmap_pixel(*find_bitmap_resource("BMPTBZORIN"), 0, 0), 0xFF00FFu);
}

TEST(Bitmaps, TwoInstancesOfOneClassLiveIndependently) {
  Ref<BITMAP> a = make_bitmap(Symbol("BMPTBADD"));
  Ref<BITMAP> b = make_bitmap(Symbol("BMPTBADD"));
  EXPECT_NE(a->HANDLE(), b->HANDLE());
  a = nullptr;
  ASSERT_TRUE(b->has_picture());
  EXPECT_EQ(b->width(), 16);
}

}  // namespace
