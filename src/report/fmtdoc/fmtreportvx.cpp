#include "report/fmtdoc/fmtreportvx.h"

#include "data/fieldspecs.h"
#include "platform/runtime/memvar.h"
#include "report/fmtdoc/createdefault.h"
#include "report/fmtdoc/services.h"
#include "settings/constants.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"
#include "util/savedparams.h"
#include "util/strings.h"

namespace quim::report::fmtdoc {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

using util::trim;

Usual spec(rt::Ref<rt::Object> s) { return Usual(std::move(s)); }

Usual setting_of(rt::Object& o, const char* name) {
  const Symbol s(name);
  return o.has_access(s) ? o.get(s) : Usual();
}

}  // namespace

const std::vector<std::string>& format_variable_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {"OTBR",     "MSTATION", "MNAME",     "MADDRESS", "MADDRESS1", "MADDRESS2", "MPHONE1",
                                  "MPHONE2",  "MTELEX",   "MFAX",      "MSIGNAUTH", "MRSTNO",   "MCSTNO",    "MLICNO",
                                  "MLICNO2",  "MMOBILE",  "MEMAIL",    "MRESPHONE", "MPIN",     "FIRST",     "LAST",
                                  "COPIES"};
    for (int i = 1; i <= 20; ++i) n.push_back("CARGO" + std::to_string(i));
    for (const char* s : {"OFONT", "USEDOSLENGTH", "LDOSBASED", "PCOALIAS", "PREMARKS", "PADDRESS1", "PADDRESS2",
                          "GCONST", "SCONST", "CCOMPANY", "VCONST", "CPCOMPANY", "_LEFT", "_RIGHT", "_CENTER"})
      n.emplace_back(s);
    for (const char* s : attribute_names()) n.emplace_back(s);
    for (const char* s : sysconst_variable_names()) n.emplace_back(s);
    n.emplace_back("INTRATE");
    n.emplace_back("NCMNOWIDTH");
    for (const char* s : {"_TLCBAR", "_HZBAR", "_TBAR", "_TRCBAR", "_BAR", "_LMCONNECT", "_PLUSBAR", "_RMCONNECT",
                          "_BLCBAR", "_INVTBAR", "_BRCBAR"})
      n.emplace_back(s);
    for (const CodeName& c : dos_code_names()) n.emplace_back(c.variable);
    n.emplace_back("_USELESS");
    n.emplace_back("_ZIPBARFONT");
    return n;
  }();
  return names;
}

const std::vector<const char*>& sysconst_variable_names() {
  static const std::vector<const char*> names = {
      "MULTIPCOMP", "MEDICAL",  "USEEXPIRY",   "BTNAME",     "MSRRT",     "RSTPRMPT",   "TAXPRMPT",    "MSRPRMPT",
      "OTHPRICE",   "DRUGLICNO", "DISCTYPE",   "EDTDISCTYPE", "ROUNDIT",  "PDCODEWIDTH", "SCRATE",     "SALESINBOX",
      "PDBOXWIDTH", "CARGOWIDTH", "STD_MSG",   "STD_SP",     "STD_TXTYPE", "STRATEWIDTH", "ROUNDDT"};
  return names;
}

std::string default_format_description(std::string_view type) {
  static constexpr std::pair<const char*, const char*> kNames[] = {
      {"PI", "Purchase Invoice"}, {"OF", "Order Form"}, {"SH", "Scheme Circular"},
      {"PR", "Return To Supplier"}, {"SR", "Cr/Dr Note"}, {"CH", "Issue Cheque"}};
  const std::string t = trim(type);
  for (const auto& [code, name] : kNames)
    if (t == code) return name;
  return {};
}

const std::vector<const char*>& TBWINFMTREPORTVX::saved_parameter_names() {
  static const std::vector<const char*> names = {
      "MSTATIONARY", "PSTATIONARY", "MFMTFILE", "PFMTFILE", "PAGEWIDTH",  "PAGELENGTH", "DOSBASED", "FONTFACE",
      "FONTFAMILY",  "FONTSIZE",    "LPRNPROMOLINE", "NOOFCOPIES", "MFMTDESC", "MFMTID", "MPORT"};
  return names;
}

TBWINFMTREPORTVX::TBWINFMTREPORTVX() = default;

// --- Window flow -------------------------------------------------------------------------

namespace {
void set_printing_device(TBWINFMTREPORTVX& d) { d.OPRINTINGDEVICE.landscape = d.NORIENTATION == 2; }
}  // namespace

bool TBWINFMTREPORTVX::EXPOSE(const Usual& caption, const Usual& origin, const Usual& help, const Usual& width,
                              const Usual& length, const Usual&) {
  DOSBASED = true;
  const Usual w = width.is_nil() ? Usual(PAGEWIDTH) : width;
  const Usual l = length.is_nil() ? Usual(PAGELENGTH) : length;
  if (LDIRECTRUN) {
    if (ASKFILENAME) RESTOREFORMATNAME();
    LOADFMT();
    set_printing_device(*this);
    return DIRECTRUN();
  }
  return TBWINFMTREPORT::EXPOSE(caption, origin, help, w, l);
}

bool TBWINFMTREPORTVX::POSTINIT(ui::ParamWindowBase* window) {
  if (gui::Control* ok = GETCONTROL(Symbol("PUSHREPOKBUTTON"))) {
    if (gui::Window* w = param_window_as_window()) w->set_focus(ok);
    set_printing_device(*this);
  }
  return TBWINFMTREPORT::POSTINIT(window);
}

Usual TBWINFMTREPORTVX::UPDATEPARAM(ui::ParamWindowBase* window) {
  set_printing_device(*this);
  LKEEPPARAMWINDOW = false;
  return TBWINFMTREPORT::UPDATEPARAM(window);
}

long TBWINFMTREPORTVX::DRAWFMTWINDOW(bool ask_file_name, long row) {
  if (STANDPLAIN.empty()) STANDPLAIN = "FMTPLN.DBF";
  if (STANDPRINTED.empty()) STANDPRINTED = "FMTPPR.DBF";
  if (MPROMPT.empty()) MPROMPT = "EntryNo.";
  ASKFILENAME = ask_file_name;
  if (ask_file_name) {
    RESTOREFORMATNAME();
    ADDPARAM(row, 2, "Format", 10, Symbol("MFMTDESC"), 20, Usual(MFMTDESC),
             spec(rt::make_ref<data::CHARACTER40>()), Symbol("TBSINGLELINEEDIT"), {}, {}, {},
             Usual(Symbol("EFORMATDESCSLE")), Usual("Report Parameters, Format File Desc"));
    ADDPARAM(row, 34, "Stationary", 9, Symbol("TSTATIONARY"), 13, Usual(TSTATIONARY),
             spec(rt::make_ref<data::NUMERIC1>()), Symbol("TBCOMBOBOX"),
             Usual(Array{Usual(Array{Usual("Plain"), Usual(0L)}), Usual(Array{Usual("Pre-Printed"), Usual(1L)})}),
             Usual(2L), {}, {}, Usual("Report PARAMETERS, Printing Format"));
    ++row;
  }
  ADDPARAM(row, 2, "No.of Copies", 10, Symbol("NOOFCOPIES"), 6, Usual(NOOFCOPIES),
           spec(rt::make_ref<data::NUMERIC6>()), Symbol("TBSINGLELINEEDIT"), {}, {}, {}, {},
           Usual("Report Parameters, No of Copies"));
  ++row;
  if (asks_series()) {
    ADDPARAM(row, 2, Usual(MPROMPT + " From:"), 10, Symbol("MSERIES"), 4, Usual(MSERIES),
             spec(rt::make_ref<data::CHARACTER1>()), Symbol("TBSINGLELINEEDIT"), {}, {}, {}, {},
             Usual("Report Parameters, Range"));
    ADDPARAM(row, 18, Usual(""), 1, Symbol("FIRSTNO"), 6, FIRSTNO, spec(rt::make_ref<data::NUMERIC6>()),
             Symbol("TBSINGLELINEEDIT"), {}, {}, {}, {}, Usual("Report Parameters, Range"));
  } else {
    ADDPARAM(row, 2, Usual(MPROMPT + " From:"), 10, Symbol("FIRSTNO"), 6, FIRSTNO,
             spec(rt::make_ref<data::NUMERIC6>()), Symbol("TBSINGLELINEEDIT"), {}, {}, {}, {},
             Usual("Report Parameters, Range"));
  }
  ADDPARAM(row, 34, "Upto:", 9, Symbol("LASTNO"), 6, LASTNO, spec(rt::make_ref<data::NUMERIC6>()),
           Symbol("TBSINGLELINEEDIT"), {}, {}, {}, {}, Usual("Report Parameters, Range"));
  ++row;
  ADDPARAM(row, 2, "Page Width", 10, Symbol("PAGEWIDTH"), 5, Usual(PAGEWIDTH), spec(rt::make_ref<data::NUMERIC3>()),
           Symbol("TBSINGLELINEEDIT"), {}, {}, {}, {}, Usual("Report Parameters, PageWidth"));
  ADDPARAM(row, 19, "(Chrs)", 6, Symbol("FMTCHRSLABEL"), 5, {}, {}, Symbol("TBFIXEDTEXT"), {}, {}, {}, {},
           Usual("Report Parameters, PageWidth"));
  ADDPARAM(row, 34, "Page Length", 9, Symbol("PAGELENGTH"), 5, Usual(PAGELENGTH),
           spec(rt::make_ref<data::NUMERIC3>()), Symbol("TBSINGLELINEEDIT"), {}, {}, {}, {},
           Usual("Report Parameters, PageLength"));
  ADDPARAM(row, 50, "(Lines)", 6, Symbol("FMTLINESLABEL"), 5, {}, {}, Symbol("TBFIXEDTEXT"), {}, {}, {}, {},
           Usual("Report Parameters, PageWidth"));
  return row;
}

bool TBWINFMTREPORTVX::UPDATEFMTPARAM() {
  auto number = [this](const char* name, long fallback) {
    const Usual v = GETPARAMVALUE(Symbol(name));
    return v.is_number() ? static_cast<long>(v.as_long()) : fallback;
  };
  if (ASKFILENAME) {
    TSTATIONARY = number("TSTATIONARY", TSTATIONARY);
    const Usual d = GETPARAMVALUE(Symbol("MFMTDESC"));
    if (d.is_string()) MFMTDESC = trim(d.str());
  }
  if (asks_series()) {
    const Usual s = GETPARAMVALUE(Symbol("MSERIES"));
    if (s.is_string()) MSERIES = s.str();
  }
  if (const Usual v = GETPARAMVALUE(Symbol("FIRSTNO")); !v.is_nil()) FIRSTNO = v;
  if (const Usual v = GETPARAMVALUE(Symbol("LASTNO")); !v.is_nil()) LASTNO = v;
  NOOFCOPIES = std::max(1L, number("NOOFCOPIES", NOOFCOPIES));
  PAGEWIDTH = number("PAGEWIDTH", PAGEWIDTH);
  PAGELENGTH = number("PAGELENGTH", PAGELENGTH);
  NORIENTATION = OPRINTINGDEVICE.landscape ? 2 : 1;
  SAVEFORMATNAME();
  return LOADFMT();
}

bool TBWINFMTREPORTVX::SAVEFORMATNAME() {
  if (PARAMFILENAME.empty()) return true;
  if (settings::has_globalconst()) MPORT = rt::text_or_empty(setting_of(settings::globalconst(), "F2PRINTERPORT"));
  std::vector<Usual> values;
  for (const char* n : saved_parameters()) values.push_back(get(Symbol(n)));
  return util::SAVEPARAMSUSER(PARAMFILENAME, values);
}

bool TBWINFMTREPORTVX::RESTOREFORMATNAME() {
  if (PARAMFILENAME.empty()) return true;
  if (settings::has_globalconst()) MPORT = rt::text_or_empty(setting_of(settings::globalconst(), "PRINTERPORT"));
  std::vector<Usual> symbols;
  for (const char* n : saved_parameters()) symbols.emplace_back(Symbol(n));
  util::RESTPARAMSOFCLASSUSER(*this, PARAMFILENAME, symbols);
  if (settings::has_globalconst() && settings::globalconst().has_assign(Symbol("F2PRINTERPORT")))
    settings::globalconst().set(Symbol("F2PRINTERPORT"), Usual(MPORT));
  if (!MSTATIONARY.empty()) {
    TSTATIONARY = MSTATIONARY[0] == 'P' ? 0 : 1;
    MSTATIONARY.clear();
  }
  if (trim(MFMTDESC).empty()) MFMTDESC = !trim(MFMTFILE).empty() ? MFMTFILE : default_format_description(MFMTSR);
  return true;
}

bool TBWINFMTREPORTVX::asks_series() const { return settings::has_sysconst() && settings::sysconst().MULTISERIES; }

bool TBWINFMTREPORTVX::LOADFMT() { return DEFINEFMT(); }

bool TBWINFMTREPORTVX::DEFINEFMT() {
  CREATEDEFAULTFMTVX(MFMTID, MFMTSR, MFMTDESC);
  return true;
}

bool TBWINFMTREPORTVX::CREATEFMT() {
  if (PRINTARRAY.empty()) util::info_box("Error", "Invalid Method Call CreateFmt()");
  return true;
}

// --- The run ------------------------------------------------------------------------------

bool TBWINFMTREPORTVX::STARTPRINTING() {
  rt::memvar::PrivateFrame frame;
  for (const std::string& n : format_variables()) rt::memvar::declare_private(Symbol(n));
  rt::memvar::set(Symbol("USEDOSLENGTH"), Usual(true));
  rt::memvar::set(Symbol("LDOSBASED"), Usual(true));
  rt::memvar::set(Symbol("_USELESS"), Usual(0L));
  return START();
}

void TBWINFMTREPORTVX::publish_settings_objects() {
  using rt::memvar::set;
  rt::Ref<rt::Object> sconst = settings::has_sysconst() ? rt::Ref<rt::Object>(&settings::sysconst()) : nullptr;
  rt::Ref<rt::Object> vconst = settings::has_vxconst() ? rt::Ref<rt::Object>(&settings::vxconst()) : nullptr;
  FmtDocServices& svc = fmtdoc_services();
  rt::Ref<rt::Object> principal = svc.principal_company ? svc.principal_company() : nullptr;
  set(Symbol("SCONST"), sconst ? Usual(sconst) : Usual());
  set(Symbol("VCONST"), vconst ? Usual(vconst) : Usual());
  set(Symbol("CPCOMPANY"), principal ? Usual(principal) : Usual());
  readable_object(sconst);
  readable_object(vconst);
  readable_object(principal);
}

bool TBWINFMTREPORTVX::UPDATEFORFORMAT(bool keep_paging) {
  using rt::memvar::set;
  TBWINFMTREPORT::UPDATEFORFORMAT(keep_paging);
  UPDATEFORDOSFORMAT();
  UPDATESYSCONST();
  if (DOSBASED) {
    NCOPIES = 1;
  } else {
    NCOPIES = NOOFCOPIES;
    NOOFCOPIES = 1;
  }
  set(Symbol("COPIES"), Usual(NOOFCOPIES));
  set(Symbol("FIRST"), FIRSTNO);
  set(Symbol("LAST"), LASTNO);
  publish_settings_objects();
  set(Symbol("_ZIPBARFONT"), Usual(_ZIPBARFONT()));

  std::string alias, addr1, addr2, remarks;
  if (const std::optional<Usual> p = rt::memvar::find(Symbol("CPCOMPANY")); p && p->is_object()) {
    rt::Object& o = *p->as_object();
    alias = rt::text_or_empty(setting_of(o, "ALIAS"));
    addr1 = rt::text_or_empty(setting_of(o, "ADDR1"));
    addr2 = rt::text_or_empty(setting_of(o, "ADDR2"));
  }
  const bool cnf = settings::has_vxconst() && rt::is_true(setting_of(settings::vxconst(), "CNFFLAG"));
  if (cnf)
    if (const std::optional<Usual> c = rt::memvar::find(Symbol("CCOMPANY")); c && c->is_object())
      remarks = rt::text_or_empty(setting_of(*c->as_object(), "REMARKS"));
  if (trim(remarks).empty())
    if (const std::optional<Usual> p = rt::memvar::find(Symbol("CPCOMPANY")); p && p->is_object())
      remarks = rt::text_or_empty(setting_of(*p->as_object(), "REMARKS"));
  set(Symbol("PCOALIAS"), Usual(alias));
  set(Symbol("PADDRESS1"), Usual(addr1));
  set(Symbol("PADDRESS2"), Usual(addr2));
  set(Symbol("PREMARKS"), Usual(remarks));
  return true;
}

bool TBWINFMTREPORTVX::UPDATESYSCONST() {
  using rt::memvar::set;
  for (const char* n : sysconst_variable_names())
    set(Symbol(n), settings::has_sysconst() ? setting_of(settings::sysconst(), n) : Usual());
  set(Symbol("INTRATE"), settings::has_globalconst() ? setting_of(settings::globalconst(), "INTRATE") : Usual());
  set(Symbol("NCMNOWIDTH"), Usual(6L));
  return true;
}

bool TBWINFMTREPORTVX::ADDDEFAULTFONTS() {
  TBWINFMTREPORT::ADDDEFAULTFONTS();
  return ADDBARFONT();
}

bool TBWINFMTREPORTVX::ADDBARFONT() {
  // Label documents name their bar-code device; others have no bar-code font.
  if (!OBLD) return true;
  const Usual size = setting_of(*OBLD, "BARFONTSIZE");
  const Usual face = setting_of(*OBLD, "BARFONTNAME");
  return ADDTBFONT(Symbol("ZIPBARFONT"), FONTFAMILY, size.is_number() ? static_cast<long>(size.as_long()) : FONTSIZE,
                   trim(rt::text_or_empty(face)));
}

std::optional<Array> TBWINFMTREPORTVX::attribute(std::string_view name) const {
  if (name.size() == 11 && trim(name) == "_ZIPBARFONT") return _ZIPBARFONT();
  return TBWINFMTREPORT::attribute(name);
}

Array TBWINFMTREPORTVX::_ZIPBARFONT() const { return Array{Usual(""), Usual(""), Usual(Symbol("ZIPBARFONT"))}; }

// --- Class table ----------------------------------------------------------------------------

const rt::ClassInfo& TBWINFMTREPORTVX::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> TBWINFMTREPORTVX& { return static_cast<TBWINFMTREPORTVX&>(o); };
  static const rt::ClassInfo c = [self] {
    rt::ClassInfo k("TBWINFMTREPORTVX", &TBWINFMTREPORT::klass());
    auto str = [&](const char* name, std::string TBWINFMTREPORTVX::*f) {
      std::move(k).ivar(
          name, [self, f](rt::Object& o) { return Usual(self(o).*f); },
          [self, f](rt::Object& o, const Usual& v) { self(o).*f = rt::text_or_empty(v); });
    };
    auto num = [&](const char* name, long TBWINFMTREPORTVX::*f) {
      std::move(k).ivar(
          name, [self, f](rt::Object& o) { return Usual(self(o).*f); },
          [self, f](rt::Object& o, const Usual& v) {
            if (v.is_number()) self(o).*f = static_cast<long>(v.as_long());
          });
    };
    auto logic = [&](const char* name, bool TBWINFMTREPORTVX::*f) {
      std::move(k).ivar(
          name, [self, f](rt::Object& o) { return Usual(self(o).*f); },
          [self, f](rt::Object& o, const Usual& v) {
            if (v.is_logic()) self(o).*f = v.as_logic();
          });
    };
    logic("ASKQUESTION", &TBWINFMTREPORTVX::ASKQUESTION);
    logic("DIRECTRUN", &TBWINFMTREPORTVX::LDIRECTRUN);
    std::move(k).ivar("FIRSTNO", [self](rt::Object& o) { return self(o).FIRSTNO; },
                      [self](rt::Object& o, const Usual& v) { self(o).FIRSTNO = v; });
    std::move(k).ivar("LASTNO", [self](rt::Object& o) { return self(o).LASTNO; },
                      [self](rt::Object& o, const Usual& v) { self(o).LASTNO = v; });
    num("NOOFCOPIES", &TBWINFMTREPORTVX::NOOFCOPIES);
    logic("LPRNPROMOLINE", &TBWINFMTREPORTVX::LPRNPROMOLINE);
    logic("ASKFILENAME", &TBWINFMTREPORTVX::ASKFILENAME);
    std::move(k).access("PRINTARRAY", [self](rt::Object& o) { return Usual(self(o).PRINTARRAY); });
    str("MSTATIONARY", &TBWINFMTREPORTVX::MSTATIONARY);
    str("PSTATIONARY", &TBWINFMTREPORTVX::PSTATIONARY);
    str("MFMTFILE", &TBWINFMTREPORTVX::MFMTFILE);
    str("PFMTFILE", &TBWINFMTREPORTVX::PFMTFILE);
    num("MFMTID", &TBWINFMTREPORTVX::MFMTID);
    str("MPROMPT", &TBWINFMTREPORTVX::MPROMPT);
    str("STANDPLAIN", &TBWINFMTREPORTVX::STANDPLAIN);
    str("STANDPRINTED", &TBWINFMTREPORTVX::STANDPRINTED);
    str("MFMTDESC", &TBWINFMTREPORTVX::MFMTDESC);
    str("MFMTSR", &TBWINFMTREPORTVX::MFMTSR);
    num("NORIENTATION", &TBWINFMTREPORTVX::NORIENTATION);
    num("TSTATIONARY", &TBWINFMTREPORTVX::TSTATIONARY);
    str("MPORT", &TBWINFMTREPORTVX::MPORT);
    str("MSERIES", &TBWINFMTREPORTVX::MSERIES);
    std::move(k)
        .ivar("FONTFACE", [self](rt::Object& o) { return Usual(self(o).FONTFACE); },
              [self](rt::Object& o, const Usual& v) {
                if (v.is_string()) self(o).FONTFACE = v.str();
              })
        .ivar("FONTFAMILY", [self](rt::Object& o) { return Usual(self(o).FONTFAMILY); },
              [self](rt::Object& o, const Usual& v) {
                if (v.is_string()) self(o).FONTFAMILY = v.str();
              })
        .ivar("FONTSIZE", [self](rt::Object& o) { return Usual(self(o).FONTSIZE); },
              [self](rt::Object& o, const Usual& v) {
                if (v.is_number()) self(o).FONTSIZE = static_cast<long>(v.as_long());
              })
        .access("_ZIPBARFONT", [self](rt::Object& o) { return Usual(self(o)._ZIPBARFONT()); })
        .method("LOADFMT", [self](rt::Object& o, Args) { return Usual(self(o).LOADFMT()); })
        .method("UPDATEFMTPARAM", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEFMTPARAM()); })
        .method("RESTOREFORMATNAME", [self](rt::Object& o, Args) { return Usual(self(o).RESTOREFORMATNAME()); })
        .method("CREATEFMT", [self](rt::Object& o, Args) { return Usual(self(o).CREATEFMT()); })
        .method("DRAWFMTWINDOW", [self](rt::Object& o, Args a) {
          const Usual ask = rt::arg(a, 0), row = rt::arg(a, 1);
          return Usual(self(o).DRAWFMTWINDOW(ask.is_logic() ? ask.as_logic() : true,
                                             row.is_number() ? static_cast<long>(row.as_long()) : 1));
        });
    return k;
  }();
  return c;
}

}  // namespace quim::report::fmtdoc
