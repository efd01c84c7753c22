#include "platform/gui/bitmap.h"

#include <utility>

namespace quim::gui {

namespace {
BitmapProvider& provider() {
  static BitmapProvider p;
  return p;
}
}  // namespace

BitmapProvider set_bitmap_provider(BitmapProvider p) { return std::exchange(provider(), std::move(p)); }

BitmapBytes bitmap_bytes(std::string_view name) {
  if (name.empty() || !provider()) return {};
  return provider()(name);
}

}  // namespace quim::gui
