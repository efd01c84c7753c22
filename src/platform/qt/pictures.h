// The program's pictures (toolbar buttons, check marks) as Qt images, from
// the device-independent bitmaps the model's picture provider hands out.
#pragma once

#include <string_view>

#include <QImage>
#include <QPixmap>

#include "platform/gui/bitmap.h"

namespace quim::qt {

// Decodes a device-independent bitmap (40-byte information header, colour
// table, pixel rows; no compression); a null image when the bytes are not
// one.
QImage dib_image(gui::BitmapBytes dib);
// The picture named, through the installed provider; null when there is
// none.
QPixmap picture(std::string_view name);

}  // namespace quim::qt
