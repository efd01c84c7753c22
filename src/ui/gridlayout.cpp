// Column layouts of grids saved per window in the settings file.
#include "ui/grid.h"

namespace quim::ui {

std::string TBBROWSER::CSECTIONNAME() const { return {}; }
std::string TBBROWSER::INISECTIONNAME() const { return {}; }
bool TBBROWSER::ISCOLUMNPOSSAVED() const { return false; }
bool TBBROWSER::COLUMNPOSWIDTHSAVE(bool, int) { return true; }
bool TBBROWSER::COLUMNPOSWIDTHRESTORE(int* frozen) {
  if (frozen) *frozen = 0;
  return false;
}
bool TBBROWSER::COLUMNPOSWIDTHSELECT() { return true; }
bool TBBROWSER::SETDEFAULTCOLUMNPOSOLS(bool) { return true; }

}  // namespace quim::ui
