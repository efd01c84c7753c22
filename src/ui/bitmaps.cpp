#include "ui/bitmaps.h"

#include <deque>
#include <map>

namespace quim::ui {

using rt::Ref;
using rt::Symbol;

const std::vector<BitmapResource>& bitmap_resources() {
  static const std::vector<BitmapResource> r;
  return r;
}

const BitmapResource* find_bitmap_resource(std::string_view name) {
  const std::string up = rt::upper_ascii(name);
  for (auto& r : bitmap_resources())
    if (r.name == up) return &r;
  return nullptr;
}

const BitmapResource* find_bitmap_resource(int) { return nullptr; }

std::uint32_t bitmap_pixel(const BitmapResource&, int, int) { return 0; }

BITMAP::BITMAP(const rt::ClassInfo& cls, const BitmapResource* resource) : class_(&cls), picture_(resource) {}

const rt::ClassInfo& BITMAP::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("BITMAP");
  return c;
}

const std::vector<BitmapClass>& bitmap_classes() {
  static const std::vector<BitmapClass> v;
  return v;
}

Ref<BITMAP> make_bitmap(Symbol) { return Ref<BITMAP>(); }
void register_bitmap_classes() {}

}  // namespace quim::ui
