// Printer control codes and line-drawing characters of text reports.
//
// A text report writes its lines into a print file in the printer's own
// character set: the codes below switch fonts on the printer, and the bar
// characters draw rules and column bars. The code set is loaded from the
// printer settings (print mode, printer type) by a loader the program
// installs (the program's own code tables); without a loader, or when a run
// takes no codes (the screen, a file written without codes), every code is
// empty.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quim::report {

// The codes the report engine itself puts into lines; report classes may
// ask the loader for others by name through `code()`.
struct PrinterCodes {
  std::string DS, DS_OFF, DS_EXP, DS_EXP_OFF, ELITE, ELITE_OFF, COMPRESS, COMP_OFF, UL, UL_OFF, DS_EMPH_UL,
      D_E_U_OFF;
  // The further codes that print formats send (attributes and raw codes).
  std::string EXP, EXP_OFF, EMPH, EMPH_OFF, EMPH_DS, EM_DS_OFF, EXP_COMP, EXP_C_OFF, NLQ_ON, NLQ_OFF, EL_EMPH_UL,
      E_EM_U_OFF, NORMAL;
  bool empty() const;
};

// Fills the codes of a print mode ("S" standard, "D" draft) and printer type
// ("D" dot matrix, "H" ink jet, "B" bubble jet), IBM mode and master command
// flags. Installed by the program.
using PrinterCodeLoader = std::function<PrinterCodes(std::string_view print_mode, std::string_view printer_type,
                                                     bool ibm_mode, bool master_command)>;
PrinterCodeLoader set_printer_code_loader(PrinterCodeLoader loader);
bool has_printer_code_loader();
PrinterCodes load_printer_codes(std::string_view print_mode, std::string_view printer_type, bool ibm_mode,
                                bool master_command);

// The eleven line-drawing characters and the two ready-made rules.
struct Bars {
  std::string TLCBAR, HZBAR, TBAR, TRCBAR, BAR, LMCONNECT, PLUSBAR, RMCONNECT, BLCBAR, INVTBAR, BRCBAR;
  std::string UNDERLINESTR, LARGEUNDERSTR;
};

// The box-drawing byte of code page 437 that selects the box set.
inline constexpr char kBoxHorizontal = static_cast<char>(196);

// The characters of a text, grid or export run. `horizontal` is the
// argument of the call (empty: none given), `underchar` the printer's
// underline setting, `mail` output made for e-mail.
Bars text_bars(std::string_view horizontal, std::string_view underchar, bool grid_or_export, bool mail);

}  // namespace quim::report
