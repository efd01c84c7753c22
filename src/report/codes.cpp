#include "report/codes.h"

#include <utility>

namespace quim::report {

namespace {
PrinterCodeLoader& loader() {
  static PrinterCodeLoader l;
  return l;
}
std::string b(int byte) { return std::string(1, static_cast<char>(byte)); }
}  // namespace

bool PrinterCodes::empty() const {
  for (const std::string* s : {&DS, &DS_OFF, &DS_EXP, &DS_EXP_OFF, &ELITE, &ELITE_OFF, &COMPRESS, &COMP_OFF, &UL,
                               &UL_OFF, &DS_EMPH_UL, &D_E_U_OFF})
    if (!s->empty()) return false;
  return true;
}

PrinterCodeLoader set_printer_code_loader(PrinterCodeLoader l) { return std::exchange(loader(), std::move(l)); }
bool has_printer_code_loader() { return static_cast<bool>(loader()); }

PrinterCodes load_printer_codes(std::string_view mode, std::string_view type, bool ibm, bool master) {
  if (!loader()) return {};
  return loader()(mode, type, ibm, master);
}

Bars text_bars(std::string_view horizontal, std::string_view underchar, bool grid_or_export, bool mail) {
  Bars r;
  if (grid_or_export || underchar.empty())
    r.HZBAR = "-";
  else
    r.HZBAR = std::string(!horizontal.empty() ? horizontal : underchar);
  if (r.HZBAR != std::string(1, kBoxHorizontal)) {
    r.BAR = mail ? "," : "|";
    r.TBAR = r.PLUSBAR = r.INVTBAR = r.TLCBAR = r.TRCBAR = r.LMCONNECT = r.RMCONNECT = r.BLCBAR = r.BRCBAR = r.HZBAR;
  } else {
    r.BAR = mail ? "," : b(179);
    r.TBAR = b(194);
    r.PLUSBAR = b(197);
    r.INVTBAR = b(193);
    r.TLCBAR = b(218);
    r.TRCBAR = b(191);
    r.LMCONNECT = b(195);
    r.RMCONNECT = b(180);
    r.BLCBAR = b(192);
    r.BRCBAR = b(217);
  }
  for (int i = 0; i < 79; ++i) r.UNDERLINESTR += r.HZBAR;
  for (int i = 0; i < 132; ++i) r.LARGEUNDERSTR += r.HZBAR;
  return r;
}

}  // namespace quim::report
