// Printer code sets, fonts and brushes.
//
// `FONTCONSTCLASS` holds the printer control codes that text-mode reports
// put into their lines; `SETFONTS` fills them for a print mode and printer
// type, `RESETFONTS` empties them for output that takes no codes. `TBFONT`
// and `COLORBRUSH` keep what a font and a brush are made from; the renderer
// draws them.
#pragma once

#include <string>
#include <string_view>

#include "app/globalconst.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::app {

class FONTCONSTCLASS : public rt::Object {
 public:
  FONTCONSTCLASS() { RESETFONTS(); }
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  std::string NORMAL, BIGGEST, BNORMAL, PICA, FIFTEEN, ELITE, ELITE_OFF, COMPRESS, COMP_OFF, STDCOMPRESS,
      STDCNORMAL, EXP, EXP_OFF, EXP_COMP, EXP_C_OFF, DS, DS_OFF, DS_EXP, DS_EXP_OFF, EMPH, EMPH_OFF, EMPH_DS,
      EM_DS_OFF, UL, UL_OFF, OS, OS_OFF, NLQ_ON, NLQ_OFF, HISPD_ON, HISPD_OFF, SSCOMPRESS, SSNORMAL, SUB_COMP,
      SUB_COMP_OFF, EL_EMPH_UL, E_EM_U_OFF, DS_EMPH_UL, D_E_U_OFF, COMP_DS_UL, C_DS_UL_OFF, EL_CM_HS, EL_CM_HS_OFF,
      EL_SB_COMP, EL_SB_C_OFF, EL_SS_COMP, EL_SS_C_OFF, HEIGHTHALF, HEIGHTNORMAL;

  bool RESETFONTS();
  // print_mode "S" standard or "D" draft; printer_type "D" dot matrix, "H"
  // DeskJet (PCL), "B" BubbleJet.
  bool SETFONTS(std::string_view print_mode = "D", std::string_view printer_type = "D", bool ibm_mode = true,
                bool master_command = true);
};

class TBFONT : public rt::Object {
 public:
  TBFONT(int family = 0, int point_size = 0, std::string face = {}, int charset = -1, bool bold = false,
         bool underline = false, bool fixed_pitch = false);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  int family = 0;
  int point_size = 0;
  std::string face;
  int charset = -1;  // -1: the platform's default
  bool LBOLD = false;
  bool LUNDERLINE = false;
  bool LFIXEDPITCH = false;
  // What RESET last applied to the font.
  bool bold_applied = false;
  bool underline_applied = false;
  bool fixed_applied = false;
  // Set when the renderer must build the font again.
  bool changed = true;

  void RESET();
  void SETORIENTATION(int angle) { IROTATION(angle); }
  int IROTATION() const { return orientation_; }
  void IROTATION(int angle);
  int IORIENTATION() const { return orientation_; }
  void IORIENTATION(int angle);
  int IESCAPEMENT() const { return escapement_; }
  void IESCAPEMENT(int angle);

 private:
  std::int16_t orientation_ = 0;  // tenths of a degree
  std::int16_t escapement_ = 0;
};

class COLORBRUSH : public rt::Object {
 public:
  // The colour must be a COLOR object; anything else is the run time's
  // argument error.
  COLORBRUSH(const rt::Usual& colour, int style = 0);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Ref<COLOR> OCOLOR;
  int style = 0;
};

}  // namespace quim::app
