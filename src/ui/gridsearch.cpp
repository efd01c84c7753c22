// The grid's column search and its filter, order and find commands.
#include "ui/grid.h"

namespace quim::ui {

bool TBBROWSER::SEEKCOLVALUE(const rt::Usual&, const rt::Usual&, const rt::Usual&, const rt::Usual&,
                             const rt::Usual&, const rt::Usual&) {
  return false;
}
bool TBBROWSER::SEEKCOLVALUEOLD(const rt::Usual&, const rt::Usual&, const rt::Usual&, const rt::Usual&,
                                const rt::Usual&) {
  return false;
}
bool TBBROWSER::TBBROWSERFILTER() { return true; }
bool TBBROWSER::TBBROWSERORDER() { return true; }
bool TBBROWSER::TBBROWSERSEARCH() { return true; }
bool TBBROWSER::TBFILTER() { return true; }
bool TBBROWSER::TBORDER() { return true; }
rt::Usual TBBROWSER::TBSEARCH() { return {}; }

}  // namespace quim::ui
