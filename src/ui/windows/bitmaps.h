// The program's pictures: key caps handed to toolbar buttons, toolbar
// pictures, the close mark, the menu's "not allowed" mark, the picture strip
// and the logos of the shell's background (logos.h). Each picture class
// loads one bitmap resource of the program when it is built; the resources
// are drawn by the program itself (see bitmaps.cpp and logos.cpp)
// and kept as Windows device-independent bitmaps (40-byte information
// header, no compression).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/object.h"

namespace quim::ui {

// One bitmap resource: its decoded size and depth and the whole DIB (the
// 40-byte information header, the colour table and the pixel rows).
struct BitmapResource {
  std::string name;  // upper case
  int width = 0;
  int height = 0;
  int bits_per_pixel = 0;
  std::vector<std::uint8_t> dib;
};

// The program's bitmap resources. A name is matched without regard to case;
// a number names the resource stored under that number (there are none, so
// a number finds nothing). Null when not found.
const BitmapResource* find_bitmap_resource(std::string_view name);
const BitmapResource* find_bitmap_resource(int number);
// Every resource, in a fixed order.
const std::vector<BitmapResource>& bitmap_resources();

// The colour of one pixel (x from the left, y from the top) as 0xRRGGBB.
std::uint32_t bitmap_pixel(const BitmapResource& r, int x, int y);

// A loaded picture. Every picture class (BMPTBADD, NF2, ...) is a BITMAP
// whose construction asks for its own resource; a resource that is missing
// leaves the object without a picture and raises nothing.
class BITMAP : public rt::Object {
 public:
  BITMAP(const rt::ClassInfo& cls, const BitmapResource* resource);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return *class_; }

  // The picture held; null when the resource was not found.
  const BitmapResource* picture() const { return picture_; }
  bool has_picture() const { return picture_ != nullptr; }
  // The picture's handle: a number unique to this object while it lives;
  // 0 without picture.
  std::uintptr_t HANDLE() const { return picture_ ? reinterpret_cast<std::uintptr_t>(this) : 0; }
  int width() const { return picture_ ? picture_->width : 0; }
  int height() const { return picture_ ? picture_->height : 0; }

 private:
  const rt::ClassInfo* class_;
  const BitmapResource* picture_;
};

// The picture classes and the resource each asks for (a name, or "#132"
// for a number).
struct BitmapClass {
  const char* class_name;
  const char* resource;
};
const std::vector<BitmapClass>& bitmap_classes();

// Builds the picture class `class_name` (BMPTBADD, NF2 ...); empty when no
// such class. The classes are also registered for creation by name.
rt::Ref<BITMAP> make_bitmap(rt::Symbol class_name);
void register_bitmap_classes();

}  // namespace quim::ui
