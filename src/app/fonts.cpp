#include "app/fonts.h"

#include "platform/runtime/error.h"

namespace quim::app {

using rt::Usual;

namespace {

std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

const std::string kEsc = "\x1b";

}  // namespace

bool FONTCONSTCLASS::RESETFONTS() {
  for (std::string* f :
       {&NORMAL,     &BIGGEST,    &BNORMAL,     &PICA,        &FIFTEEN,      &ELITE,      &ELITE_OFF,   &COMPRESS,
        &COMP_OFF,   &STDCOMPRESS, &STDCNORMAL, &EXP,         &EXP_OFF,      &EXP_COMP,   &EXP_C_OFF,   &DS,
        &DS_OFF,     &DS_EXP,     &DS_EXP_OFF,  &EMPH,        &EMPH_OFF,     &EMPH_DS,    &EM_DS_OFF,   &UL,
        &UL_OFF,     &OS,         &OS_OFF,      &NLQ_ON,      &NLQ_OFF,      &HISPD_ON,   &HISPD_OFF,   &SSCOMPRESS,
        &SSNORMAL,   &SUB_COMP,   &SUB_COMP_OFF, &EL_EMPH_UL, &E_EM_U_OFF,   &DS_EMPH_UL, &D_E_U_OFF,   &COMP_DS_UL,
        &C_DS_UL_OFF, &EL_CM_HS,  &EL_CM_HS_OFF, &EL_SB_COMP, &EL_SB_C_OFF,  &EL_SS_COMP, &EL_SS_C_OFF, &HEIGHTHALF,
        &HEIGHTNORMAL})
    f->clear();
  return true;
}

bool FONTCONSTCLASS::SETFONTS(std::string_view print_mode, std::string_view printer_type, bool ibm_mode,
                              bool master_command) {
  const bool standard = print_mode == "S";
  const std::string type = printer_type.empty() ? "D" : std::string(printer_type);

  // 1. quality and weight
  NLQ_ON = NLQ_OFF = DS = DS_OFF = EMPH = EMPH_OFF = "";
  if (standard) {
    if (type == "H") {
      NLQ_ON = kEsc + "(s2Q";
      NLQ_OFF = kEsc + "(s1Q";
      DS = kEsc + "(s3B";
      DS_OFF = kEsc + "(s0B";
      EMPH = DS;
      EMPH_OFF = DS_OFF;
    } else {
      if (type != "B") {
        NLQ_ON = kEsc + "x1";
        NLQ_OFF = kEsc + "x0";
      }
      DS = kEsc + "G";
      DS_OFF = kEsc + "H";
      EMPH = kEsc + "E";
      EMPH_OFF = kEsc + "F";
    }
  }

  if (type == "H") {
    // 2. PCL codes
    NORMAL = kEsc + "(s10H";
    BIGGEST = kEsc + "(s5H";
    BNORMAL = COMP_OFF = STDCNORMAL = PICA = EXP_OFF = NORMAL;
    UL = kEsc + "&d1D";
    UL_OFF = kEsc + "&d@";
    OS = UL;
    OS_OFF = UL_OFF;
    COMPRESS = kEsc + "(s16.67H";
    STDCOMPRESS = FIFTEEN = COMPRESS;
    ELITE = kEsc + "(s6T" + kEsc + "(s12H";
    ELITE_OFF = kEsc + "(s3T" + kEsc + "(s10H";
    EXP = BIGGEST;
    HISPD_ON = ELITE;
    HISPD_OFF = ELITE_OFF;
    SUB_COMP = COMPRESS + kEsc + "(s6V";
    SUB_COMP_OFF = NORMAL + kEsc + "(s12V";
    SSCOMPRESS = SUB_COMP;
    SSNORMAL = SUB_COMP_OFF;
    EL_SB_COMP = kEsc + "(s20H" + kEsc + "(s6V";
    EL_SB_C_OFF = kEsc + "(s10H" + kEsc + "(s12V";
    EL_SS_COMP = EL_SB_COMP;
    EL_SS_C_OFF = EL_SB_C_OFF;
    EL_CM_HS = kEsc + "(s6T" + kEsc + "(s24H";
    EL_CM_HS_OFF = kEsc + "(s3T" + kEsc + "(s10H";
    EXP_COMP = EMPH;
    EXP_C_OFF = EMPH_OFF;
  } else {
    // 3. dot-matrix codes
    UL = kEsc + "-1";
    UL_OFF = kEsc + "-0";
    if (standard) {
      OS = kEsc + "_1";
      OS_OFF = kEsc + "_0";
    } else {
      OS = UL;
      OS_OFF = UL_OFF;
    }
    NORMAL = kEsc + "!" + bytes({0});
    BIGGEST = kEsc + "p1" + kEsc + "W1" + kEsc + "~11" + bytes({0x0E});
    // Ten bytes: a lone ESC after them would swallow the first character of
    // the text that follows on the printer.
    BNORMAL = kEsc + "~10" + kEsc + "W0" + kEsc + "p0";
    FIFTEEN = kEsc + "g";
    PICA = kEsc + "P";
    ELITE = kEsc + "M";
    ELITE_OFF = ibm_mode ? bytes({0x12}) : kEsc + "P";
    STDCOMPRESS = kEsc + bytes({0x0F});
    STDCNORMAL = kEsc + "P";
    COMPRESS = kEsc + bytes({0x0F});
    COMP_OFF = type == "B" ? bytes({0x12}) : (master_command ? NORMAL : PICA);
    EXP = kEsc + "W1";
    EXP_OFF = kEsc + "W0";
    HISPD_ON = kEsc + "~81";
    HISPD_OFF = kEsc + "~80";
    SSCOMPRESS = COMPRESS + kEsc + "S0";
    SSNORMAL = kEsc + "T" + COMP_OFF;
    SUB_COMP = COMPRESS + kEsc + "S1";
    SUB_COMP_OFF = kEsc + "T" + COMP_OFF;
    EL_SB_COMP = ELITE + SUB_COMP;
    EL_SB_C_OFF = SUB_COMP_OFF + ELITE_OFF;
    EL_SS_COMP = ELITE + SSCOMPRESS;
    EL_SS_C_OFF = SSNORMAL + ELITE_OFF;
    if (ibm_mode) {
      EL_CM_HS = kEsc + "!" + bytes({5}) + HISPD_ON;
      EL_CM_HS_OFF = kEsc + "!" + bytes({0}) + HISPD_OFF;
    } else {
      EL_CM_HS = kEsc + "g" + kEsc + bytes({0x0F});
      EL_CM_HS_OFF = kEsc + bytes({0x12}) + kEsc + "P";
    }
    EXP_COMP = COMPRESS + EXP;
    EXP_C_OFF = EXP_OFF + COMP_OFF;
  }

  // 4. combined codes, undone in reverse order
  HEIGHTHALF = kEsc + "A" + bytes({6});
  HEIGHTNORMAL = kEsc + "A" + bytes({12});
  DS_EXP = DS + EXP;
  DS_EXP_OFF = EXP_OFF + DS_OFF;
  EMPH_DS = EMPH + DS;
  EM_DS_OFF = DS_OFF + EMPH_OFF;
  EL_EMPH_UL = ELITE + EMPH + UL;
  E_EM_U_OFF = UL_OFF + EMPH_OFF + ELITE_OFF;
  DS_EMPH_UL = DS + EMPH + UL;
  D_E_U_OFF = UL_OFF + EMPH_OFF + DS_OFF;
  COMP_DS_UL = COMPRESS + DS + UL;
  C_DS_UL_OFF = UL_OFF + DS_OFF + COMP_OFF;
  return true;
}

// ============================================================ fonts and brushes

TBFONT::TBFONT(int family_, int point_size_, std::string face_, int charset_, bool bold, bool underline,
               bool fixed_pitch)
    : family(family_), point_size(point_size_), face(std::move(face_)), charset(charset_), LBOLD(bold),
      LUNDERLINE(underline), LFIXEDPITCH(fixed_pitch) {
  RESET();
}

void TBFONT::RESET() {
  underline_applied = LUNDERLINE;
  bold_applied = LBOLD;
  fixed_applied = LFIXEDPITCH;
  changed = true;
}

void TBFONT::IROTATION(int angle) {
  orientation_ = static_cast<std::int16_t>(angle);
  escapement_ = static_cast<std::int16_t>(angle);
  changed = true;
}

void TBFONT::IORIENTATION(int angle) {
  orientation_ = static_cast<std::int16_t>(angle);
  changed = true;
}

void TBFONT::IESCAPEMENT(int angle) {
  escapement_ = static_cast<std::int16_t>(angle);
  changed = true;
}

COLORBRUSH::COLORBRUSH(const Usual& colour, int style_) : style(style_) {
  if (!colour.is_object() || !colour.as_object()->is_instance_of(rt::Symbol("COLOR")))
    rt::arg_error("COLORBRUSH:INIT", 1, colour, rt::Type::Object, "Argument must be a colour");
  OCOLOR = rt::Ref<COLOR>(static_cast<COLOR*>(colour.as_object().get()));
}

// ============================================================ by name

namespace {

FONTCONSTCLASS& fc(rt::Object& o) { return static_cast<FONTCONSTCLASS&>(o); }

struct CodeField {
  const char* name;
  std::string FONTCONSTCLASS::*member;
};

#define QUIM_CODE(n) {#n, &FONTCONSTCLASS::n}
const CodeField kCodes[] = {
    QUIM_CODE(NORMAL),     QUIM_CODE(BIGGEST),     QUIM_CODE(BNORMAL),      QUIM_CODE(PICA),
    QUIM_CODE(FIFTEEN),    QUIM_CODE(ELITE),       QUIM_CODE(ELITE_OFF),    QUIM_CODE(COMPRESS),
    QUIM_CODE(COMP_OFF),   QUIM_CODE(STDCOMPRESS), QUIM_CODE(STDCNORMAL),   QUIM_CODE(EXP),
    QUIM_CODE(EXP_OFF),    QUIM_CODE(EXP_COMP),    QUIM_CODE(EXP_C_OFF),    QUIM_CODE(DS),
    QUIM_CODE(DS_OFF),     QUIM_CODE(DS_EXP),      QUIM_CODE(DS_EXP_OFF),   QUIM_CODE(EMPH),
    QUIM_CODE(EMPH_OFF),   QUIM_CODE(EMPH_DS),     QUIM_CODE(EM_DS_OFF),    QUIM_CODE(UL),
    QUIM_CODE(UL_OFF),     QUIM_CODE(OS),          QUIM_CODE(OS_OFF),       QUIM_CODE(NLQ_ON),
    QUIM_CODE(NLQ_OFF),    QUIM_CODE(HISPD_ON),    QUIM_CODE(HISPD_OFF),    QUIM_CODE(SSCOMPRESS),
    QUIM_CODE(SSNORMAL),   QUIM_CODE(SUB_COMP),    QUIM_CODE(SUB_COMP_OFF), QUIM_CODE(EL_EMPH_UL),
    QUIM_CODE(E_EM_U_OFF), QUIM_CODE(DS_EMPH_UL),  QUIM_CODE(D_E_U_OFF),    QUIM_CODE(COMP_DS_UL),
    QUIM_CODE(C_DS_UL_OFF), QUIM_CODE(EL_CM_HS),   QUIM_CODE(EL_CM_HS_OFF), QUIM_CODE(EL_SB_COMP),
    QUIM_CODE(EL_SB_C_OFF), QUIM_CODE(EL_SS_COMP), QUIM_CODE(EL_SS_C_OFF),  QUIM_CODE(HEIGHTHALF),
    QUIM_CODE(HEIGHTNORMAL)};
#undef QUIM_CODE

std::string text_or(const Usual& v, const char* d) { return v.is_string() ? v.str() : std::string(d); }
bool logic_or(const Usual& v, bool d) { return v.is_logic() ? v.as_logic() : d; }
using rt::arg;

}  // namespace

const rt::ClassInfo& FONTCONSTCLASS::klass() {
  static const rt::ClassInfo c = [] {
    rt::ClassInfo k("FONTCONSTCLASS");
    std::move(k).factory([] { return rt::Ref<rt::Object>(rt::make_ref<FONTCONSTCLASS>()); });
    for (const CodeField& f : kCodes) {
      auto m = f.member;
      std::move(k).ivar(
          f.name, [m](rt::Object& o) { return Usual(fc(o).*m); },
          [m](rt::Object& o, const Usual& v) { fc(o).*m = v.is_string() ? v.str() : std::string(); });
    }
    std::move(k)
        .method("RESETFONTS", [](rt::Object& o, std::span<const Usual>) { return Usual(fc(o).RESETFONTS()); })
        .method("SETFONTS", [](rt::Object& o, std::span<const Usual> a) {
          return Usual(fc(o).SETFONTS(text_or(arg(a, 0), "D"), text_or(arg(a, 1), "D"), logic_or(arg(a, 2), true),
                                      logic_or(arg(a, 3), true)));
        });
    return k;
  }();
  return c;
}

const rt::ClassInfo& TBFONT::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBFONT")
          .method("RESET",
                  [](rt::Object& o, std::span<const Usual>) {
                    static_cast<TBFONT&>(o).RESET();
                    return Usual(true);
                  })
          .method("SETORIENTATION",
                  [](rt::Object& o, std::span<const Usual> a) {
                    static_cast<TBFONT&>(o).SETORIENTATION(static_cast<int>(arg(a, 0).as_long()));
                    return Usual(true);
                  })
          .access("IROTATION", [](rt::Object& o) { return Usual(static_cast<TBFONT&>(o).IROTATION()); })
          .assign("IROTATION",
                  [](rt::Object& o, const Usual& v) { static_cast<TBFONT&>(o).IROTATION(static_cast<int>(v.as_long())); })
          .access("IORIENTATION", [](rt::Object& o) { return Usual(static_cast<TBFONT&>(o).IORIENTATION()); })
          .assign("IORIENTATION",
                  [](rt::Object& o, const Usual& v) {
                    static_cast<TBFONT&>(o).IORIENTATION(static_cast<int>(v.as_long()));
                  })
          .access("IESCAPEMENT", [](rt::Object& o) { return Usual(static_cast<TBFONT&>(o).IESCAPEMENT()); })
          .assign("IESCAPEMENT", [](rt::Object& o, const Usual& v) {
            static_cast<TBFONT&>(o).IESCAPEMENT(static_cast<int>(v.as_long()));
          });
  return c;
}

const rt::ClassInfo& COLORBRUSH::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("COLORBRUSH").access("OCOLOR", [](rt::Object& o) {
    return Usual(rt::Ref<rt::Object>(static_cast<COLORBRUSH&>(o).OCOLOR));
  });
  return c;
}

}  // namespace quim::app
