#include "app/globalconst.h"

#include <unistd.h>

#include <array>
#include <functional>
#include <unordered_map>

#include "data/nodetable.h"
#include "platform/runtime/error.h"
#include "platform/runtime/error_context.h"
#include "settings/constants.h"
#include "util/strings.h"
#include "util/winsize.h"

namespace quim::app {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

std::string padded(std::string_view s, std::size_t n) {
  std::string t(s);
  t.resize(n, ' ');
  return t;
}

Usual colour(int r, int g, int b) { return Usual(rt::Ref<rt::Object>(rt::make_ref<COLOR>(r, g, b))); }

struct Field {
  const char* name;
  // The default; given the identity for the few that depend on it.
  std::function<Usual(APPLICATIONID&)> make;
};

Usual today(APPLICATIONID&) { return Usual(rt::Date::today()); }

template <class T>
std::function<Usual(APPLICATIONID&)> is(T v) {
  return [v](APPLICATIONID&) { return Usual(v); };
}
std::function<Usual(APPLICATIONID&)> text(std::string_view s, std::size_t width = 0) {
  std::string t = width ? padded(s, width) : std::string(s);
  return [t](APPLICATIONID&) { return Usual(t); };
}
std::function<Usual(APPLICATIONID&)> blanks(std::size_t n) { return text("", n); }
std::function<Usual(APPLICATIONID&)> rgb(int r, int g, int b) {
  return [r, g, b](APPLICATIONID&) { return colour(r, g, b); };
}
// Widths that follow the second product's version text.
std::function<Usual(APPLICATIONID&)> product_width(int normal, int zn) {
  return [normal, zn](APPLICATIONID& id) { return Usual(!id.CVERSION.empty() && id.CVERSION[0] == 'Z' ? zn : normal); };
}

const std::vector<Field>& fields() {
  static const std::vector<Field> f = [] {
    std::vector<Field> v = {
        // run environment
        {"APPID", [](APPLICATIONID& id) { return Usual(rt::Ref<rt::Object>(&id)); }},
        {"EPSILON", is(0.01)},
        {"INDEXDRIVE", text("C")},
        {"DATADRIVE", text("C")},
        {"MACHINEID", [](APPLICATIONID&) { return Usual(default_machine_id()); }},
        {"SCREENWIDTH", [](APPLICATIONID&) { return Usual(util::FULLWINSIZE().width); }},
        {"SCREENHEIGHT", [](APPLICATIONID&) { return Usual(util::FULLWINSIZE().height); }},
        {"LSETRESOLUTION", is(true)},
        {"MAINARRAY", [](APPLICATIONID&) { return Usual(Array()); }},
        {"MAINCOUNTER", is(1)},
        {"WAITINSECONDS", is(4)},
        {"ETIMER", is(0)},
        {"SYSCONSTARRAY", [](APPLICATIONID&) { return Usual(Array()); }},
        {"CURPRINCIPLE", text("1")},
        {"COMDATAVXZN", is(false)},
        {"ISZNRUNNING", is(false)},
        {"ISVXRUNNING", is(false)},
        {"EVORANFLAG", is(true)},
    };
    for (const char* d : {"IDATE", "SDATE", "STARTFY", "ENDFY", "STMTDATE", "TDATE", "LDATE", "FDATE", "CURRENTDATE"})
      v.push_back({d, today});
    v.push_back({"LOCKDATE", is(rt::Date())});
    v.push_back({"LOCKDAYS", is(0)});
    v.push_back({"LOCKDATEFORTRAN", is(rt::Date())});
    // user and rights
    v.push_back({"CUSERCODE", blanks(5)});
    for (const char* n : {"SUPERPWD", "ALLOWALL", "USERSUPER"}) v.push_back({n, is(true)});
    for (const char* n : {"USERSHOWEXP", "URMENUHIDE", "USERCODEASMACHINEID"}) v.push_back({n, is(false)});
    for (const char* n : {"FLAGG", "CFLAGG"}) v.push_back({n, is(true)});
    // printer
    for (const char* n : {"USEZEROTEAR", "HWFEATURE", "SINGLREVLF", "MSP_IBM", "DESKJET", "BUBBLEJET"})
      v.push_back({n, is(false)});
    for (const char* n : {"PRINTPAGE", "PRINTCOMP", "PRINTDATE", "ISMASTER", "CHECKPRINTER", "LUSEDOTMATRIX"})
      v.push_back({n, is(true)});
    for (const char* n : {"SIXINCHLEN", "TWELVEINCHLEN", "REVLF", "PARTREVLF", "PRNSETUPSTR", "PRNRESETSTR",
                          "PRINTERPORT", "F2PRINTERPORT"})
      v.push_back({n, text("")});
    v.push_back({"REVLFNOS", is(0)});
    v.push_back({"FWDLFNOS", is(0)});
    v.push_back({"PRINTERTYPEN", is(9)});
    v.push_back({"PRINTERCOL", is(132)});
    v.push_back({"PGMARGIN", is(10)});
    v.push_back({"HEADERFILE", blanks(15)});
    v.push_back({"FOOTERFILE", blanks(15)});
    v.push_back({"PRINTMODE", text("D")});
    v.push_back({"PRINTERTYPE", text("D")});
    v.push_back({"UNDERCHAR", text(std::string(1, static_cast<char>(196)))});
    v.push_back({"DELLPTPORT", blanks(80)});
    v.push_back({"ADDLPTPORT", blanks(80)});
    // accounting
    v.push_back({"SOUND", text("ON ")});
    v.push_back({"MSG_TIME", is(5)});
    v.push_back({"HELPFILE", text("PRAX\\READ.ME", 20)});
    v.push_back({"GETCOLOR", text("R/W")});
    v.push_back({"AGETCOLOR", text("W/N")});
    v.push_back({"CASH", text("CASH", 7)});
    v.push_back({"SUSOB", text("ZZZZZZZ")});
    v.push_back({"CLSTKSNO", is(15)});
    v.push_back({"OPSTKSNO", is(14)});
    v.push_back({"PURCHSNO", is(12)});
    v.push_back({"SALESNO", is(13)});
    v.push_back({"EXPSNO", is(16)});
    for (const char* n : {"PRINTVNO", "CHECKSD", "WITHCODES", "SHOWCASHBOOK", "SHOWDISCRCPT", "SHOWOPBALDIFF",
                          "ENABLEMAIL", "SHOWMAILWIN"})
      v.push_back({n, is(false)});
    v.push_back({"DIRECTADDMODE", is(true)});
    v.push_back({"INTRATE", is(24.0)});
    v.push_back({"TAXRATE1", is(1.0)});
    v.push_back({"TAXRATE4", is(4.0)});
    v.push_back({"TAXRATE12", is(12.5)});
    v.push_back({"COMMODITY", text("Drugs and Medicines")});
    v.push_back({"REBATEAC", text("REBATE ")});
    v.push_back({"INTRAC", text("INTREST")});
    v.push_back({"EDUCESSAC", text("EDUCAC")});
    v.push_back({"HEDUCESSAC", text("HECAC")});
    for (const char* n : {"LASTYEARCOIS", "SECLASTYEARCOIS", "THILASTYEARCOIS", "FOULASTYEARCOIS", "FIVLASTYEARCOIS"})
      v.push_back({n, blanks(5)});
    for (const char* n : {"SLASTYEARCO", "SSECLASTYEARCO", "STHILASTYEARCO", "SFOULASTYEARCO", "SFIVLASTYEARCO"})
      v.push_back({n, blanks(10)});
    v.push_back({"VATSCHNAME", blanks(10)});
    v.push_back({"VATSCHSRNO", blanks(10)});
    v.push_back({"ACTRNLOGSR", blanks(20)});
    v.push_back({"TRANSERIES", text("")});
    v.push_back({"TRANRETSR", text("")});
    // inventory widths and options
    v.push_back({"GPCDWIDTH", product_width(5, 7)});
    v.push_back({"TXCDWIDTH", product_width(5, 7)});
    v.push_back({"PARTYNAMEWIDTH", product_width(30, 35)});
    v.push_back({"PDCDWIDTH", is(7)});
    v.push_back({"BHNOWIDTH", is(10)});
    v.push_back({"STRATEWIDTH", is(8)});
    v.push_back({"STQTYWIDTH", is(5)});
    v.push_back({"PDBOXWIDTH", is(3)});
    v.push_back({"DISCWIDTH", is(0)});
    v.push_back({"DISCTYPE", text("%")});
    v.push_back({"EDTDISCTYPE", is(false)});
    v.push_back({"INVREMWIDTH", is(0)});
    v.push_back({"CARGOWIDTH", is(0)});
    v.push_back({"INVREMPROMPT", text("Batch to Print", 15)});
    v.push_back({"PR3DECIMAL", is(2)});
    v.push_back({"STOCKBASIS", is(1)});
    v.push_back({"SALESINBOX", is(false)});
    v.push_back({"PURCHINBOX", is(false)});
    // sales and stock statement options
    for (const char* n : {"INCLCHLNQTY", "INCLFREEQTY", "INCLRPLQTY", "LESSDISC"}) v.push_back({n, is(true)});
    for (const char* n : {"ADDTAX", "ADDABT", "LESSRTN", "LESSEXPBRK", "PRINTZEROQTY", "PRINTFREEQTY", "PRINTREPLQTY",
                          "NILTRANPROD"})
      v.push_back({n, is(false)});
    // colours: each working colour and its DEF twin
    struct Rgb {
      const char* name;
      int r, g, b;
    };
    const Rgb colours[] = {{"APPBKGND", 222, 181, 139},   {"DTLWINBKGND", 222, 181, 139},
                           {"HLGHTBKGND", 222, 181, 139}, {"WINBKGND", 238, 220, 202},
                           {"MENUBKGND", 238, 220, 202},  {"WINTEXT", 54, 0, 108},
                           {"BUTTONTEXT", 54, 0, 108},    {"DISABLETEXT", 54, 0, 108},
                           {"ACTIVEBKGND", 128, 0, 0},    {"ACTIVETEXT", 240, 232, 216},
                           {"INACTIVEBKGND", 141, 137, 97}, {"INACTIVETEXT", 225, 224, 210},
                           {"MENUTEXT", 83, 0, 0},        {"HLGHTTEXT", 0, 50, 50}};
    static std::vector<std::string> def_names;
    def_names.reserve(std::size(colours));
    for (const Rgb& c : colours) {
      v.push_back({c.name, rgb(c.r, c.g, c.b)});
      def_names.push_back(std::string("DEF") + c.name);
      v.push_back({def_names.back().c_str(), rgb(c.r, c.g, c.b)});
    }
    v.push_back({"CURCTRLBKGND", rgb(214, 214, 214)});
    v.push_back({"OTHCTRLBKGND", rgb(230, 200, 160)});
    return v;
  }();
  return f;
}

const std::unordered_map<Symbol, std::size_t>& positions() {
  static const std::unordered_map<Symbol, std::size_t> m = [] {
    std::unordered_map<Symbol, std::size_t> p;
    for (std::size_t i = 0; i < fields().size(); ++i) p.emplace(Symbol(fields()[i].name), i);
    return p;
  }();
  return m;
}

GLOBALCONSTCLASS& self(rt::Object& o) { return static_cast<GLOBALCONSTCLASS&>(o); }

bool same_kind(const Usual& held, const Usual& given) {
  if (held.is_number() && given.is_number()) return true;
  if (held.is_object() || held.is_nil()) return given.is_object() || given.is_nil();
  return held.type() == given.type();
}

}  // namespace

const rt::ClassInfo& COLOR::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("COLOR")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<COLOR>()); })
          .ivar("RED", [](rt::Object& o) { return Usual(static_cast<COLOR&>(o).RED); },
                [](rt::Object& o, const Usual& v) { static_cast<COLOR&>(o).RED = static_cast<int>(v.as_long()); })
          .ivar("GREEN", [](rt::Object& o) { return Usual(static_cast<COLOR&>(o).GREEN); },
                [](rt::Object& o, const Usual& v) { static_cast<COLOR&>(o).GREEN = static_cast<int>(v.as_long()); })
          .ivar("BLUE", [](rt::Object& o) { return Usual(static_cast<COLOR&>(o).BLUE); },
                [](rt::Object& o, const Usual& v) { static_cast<COLOR&>(o).BLUE = static_cast<int>(v.as_long()); });
  return c;
}

rt::Ref<rt::Object> globals_for_folder(const std::string& program_folder) {
  auto identity = rt::make_ref<APPLICATIONID>();
  identity->EXECUTABLEDIR(program_folder);
  return rt::Ref<rt::Object>(rt::make_ref<GLOBALCONSTCLASS>(identity));
}

std::string default_machine_id() {
  std::array<char, 256> host{};
  if (::gethostname(host.data(), host.size() - 1) != 0) host[0] = '\0';
  return data::station_identity(host.data());
}

GLOBALCONSTCLASS::GLOBALCONSTCLASS(rt::Ref<APPLICATIONID> identity) {
  if (!identity) identity = rt::make_ref<APPLICATIONID>();
  values_.reserve(fields().size());
  for (const Field& f : fields()) values_.push_back(f.make(*identity));
  // The detail windows share the application background's colour object.
  const Usual app_bk = values_[positions().at(Symbol("APPBKGND"))];
  values_[positions().at(Symbol("DTLWINBKGND"))] = app_bk;
  values_[positions().at(Symbol("DEFDTLWINBKGND"))] = app_bk;
  share_screen_scaling();
}

void GLOBALCONSTCLASS::share_screen_scaling() {
  const Usual on = values_[positions().at(Symbol("LSETRESOLUTION"))];
  const Usual w = values_[positions().at(Symbol("SCREENWIDTH"))];
  const Usual h = values_[positions().at(Symbol("SCREENHEIGHT"))];
  util::ScreenScaling& s = util::screen_scaling();
  if (on.is_logic()) s.LSETRESOLUTION = on.as_logic();
  if (w.is_number()) s.SCREENWIDTH = w.as_long();
  if (h.is_number()) s.SCREENHEIGHT = h.as_long();
}

APPLICATIONID& GLOBALCONSTCLASS::APPID() {
  return static_cast<APPLICATIONID&>(*values_[positions().at(Symbol("APPID"))].as_object());
}

const rt::ClassInfo& GLOBALCONSTCLASS::klass() {
  static const rt::ClassInfo c = [] {
    rt::ClassInfo k("GLOBALCONSTCLASS");
    for (std::size_t i = 0; i < fields().size(); ++i) {
      const std::string name = fields()[i].name;
      std::move(k).ivar(
          name, [i](rt::Object& o) { return self(o).values()[i]; },
          [i, name](rt::Object& o, const Usual& v) {
            Usual& held = self(o).values()[i];
            if (!same_kind(held, v)) {
              rt::ErrorInfo e = rt::fault(rt::EG_DATATYPE, "Data type error", std::string(name));
              e.ARG = v;
              e.ARGTYPE = v.type();
              e.ARGTYPEREQ = held.type();
              rt::raise_fatal(e);
            }
            held = v;
            if (global_constants() == &self(o)) self(o).share_screen_scaling();
          });
    }
    std::move(k).access("SUPERUSER", [](rt::Object& o) { return Usual(self(o).SUPERUSER()); });
    return k;
  }();
  return c;
}

GLOBALCONSTCLASS* global_constants() {
  if (!settings::has_globalconst()) return nullptr;
  rt::Object& g = settings::globalconst();
  if (&g.class_info() != &GLOBALCONSTCLASS::klass()) return nullptr;
  return static_cast<GLOBALCONSTCLASS*>(&g);
}

}  // namespace quim::app
