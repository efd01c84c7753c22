// The program's pictures by name, for renderers that draw toolbar buttons
// and menu check marks. The window framework owns the pictures and installs
// the provider at start; the model only hands the bytes on.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace quim::gui {

// A picture as a Windows device-independent bitmap: the 40-byte information
// header, the colour table and the pixel rows. Empty when there is none.
using BitmapBytes = std::span<const std::uint8_t>;
// Answers the picture of a name (a picture class such as "BMPTBADD" or a
// resource name); the bytes must stay valid for the whole run.
using BitmapProvider = std::function<BitmapBytes(std::string_view name)>;

// Installs the provider (may be empty); returns the one it replaces.
BitmapProvider set_bitmap_provider(BitmapProvider p);
// The picture named; empty for an empty name, an unknown one or when no
// provider is installed.
BitmapBytes bitmap_bytes(std::string_view name);

}  // namespace quim::gui
