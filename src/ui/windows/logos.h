// The program's large pictures: the logo behind the shell's windows, the
// logo alone, the package badges and the maker's mark. Drawn by the program
// itself with smooth edges, as 24-bit pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quim::ui {

// A drawn picture: rows from the top, each pixel 0xRRGGBB.
struct Painting {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// QUIMBMP2, QUIMBMPONLY, ZORINBMP30, VXBMP30, QUIMBMP1, CMPLOGO, QUIMBMP4, and
// the start-up picture as MAINSPLASHBMP and as 1113.
std::vector<Painting> logo_paintings();

}  // namespace quim::ui
