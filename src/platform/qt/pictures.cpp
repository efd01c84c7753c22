#include "platform/qt/pictures.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace quim::qt {

namespace {

std::uint32_t read_u32(gui::BitmapBytes b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t read_u16(gui::BitmapBytes b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

QImage dib_image(gui::BitmapBytes dib) {
  // The header is checked here rather than left to the decoder: a picture
  // whose rows run past its bytes is refused, never read beyond its end.
  constexpr std::size_t kHeader = 40;
  if (dib.size() < kHeader || read_u32(dib, 0) != kHeader) return {};
  const auto width = static_cast<std::int32_t>(read_u32(dib, 4));
  const auto height = static_cast<std::int32_t>(read_u32(dib, 8));
  const int bpp = read_u16(dib, 14);
  const std::uint32_t compression = read_u32(dib, 16);
  std::uint32_t colours = read_u32(dib, 32);
  if (width <= 0 || height == 0 || width > 4096 || std::abs(height) > 4096 || compression != 0) return {};
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return {};
  if (bpp <= 8 && colours == 0) colours = 1u << bpp;
  if (bpp > 8) colours = 0;
  if (colours > 256) return {};
  const std::size_t pixels_at = kHeader + std::size_t(colours) * 4;
  const std::size_t stride = ((std::size_t(width) * std::size_t(bpp) + 31) / 32) * 4;
  if (dib.size() < pixels_at + stride * std::size_t(std::abs(height))) return {};

  // A file header in front makes it a BMP file, which Qt reads.
  std::vector<std::uint8_t> file(14, 0);
  file[0] = 'B', file[1] = 'M';
  const std::uint32_t total = static_cast<std::uint32_t>(14 + dib.size());
  const std::uint32_t offset = static_cast<std::uint32_t>(14 + pixels_at);
  for (int i = 0; i < 4; ++i) {
    file[2 + i] = static_cast<std::uint8_t>(total >> (8 * i));
    file[10 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
  }
  file.insert(file.end(), dib.begin(), dib.end());
  QImage img;
  if (!img.loadFromData(file.data(), static_cast<int>(file.size()), "BMP")) return {};
  return img;
}

QPixmap picture(std::string_view name) {
  const QImage img = dib_image(gui::bitmap_bytes(name));
  return img.isNull() ? QPixmap() : QPixmap::fromImage(img);
}

}  // namespace quim::qt
