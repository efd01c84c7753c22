#include "settings/vxconst.h"

#include <string>

#include "settings/constants.h"
#include "settings/fieldbind.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::settings {

namespace {

detail::KindMap& vx_kinds() {
  static detail::KindMap kinds;
  return kinds;
}

#define QUIM_VXCONST_FIELDS(X) \
  X(PCOMP)                     \
  X(CONSTDBF)                  \
  X(WITHSTOCK)                 \
  X(PACKINGOCTROI)             \
  X(FREEBASIS1)                \
  X(REPSCISNO)                 \
  X(CUARRAY)                   \
  X(CURNGARRAY)                \
  X(REPSSCISNO)                \
  X(SUARRAY)                   \
  X(SURNGARRAY)                \
  X(DBLINVOPT)                 \
  X(USETCSINV)                 \
  X(HISTORY)                   \
  X(SYSADMIN)                  \
  X(ORXSALETRANSFER)           \
  X(CINVPLNFMT)                \
  X(CINVPPRFMT)                \
  X(SINVPLNFMT)                \
  X(SINVPPRFMT)                \
  X(PKPLNFMT)                  \
  X(PKPPRFMT)                  \
  X(TOPLNFMT)                  \
  X(TOPPRFMT)                  \
  X(TINVPLNFMT)                \
  X(TINVPPRFMT)                \
  X(CNPLNFMT)                  \
  X(CNPPRFMT)                  \
  X(PRPLNFMT)                  \
  X(PRPPRFMT)                  \
  X(CHQPLNFMT)                 \
  X(CHQPPRFMT)                 \
  X(LOCPLNFMT)                 \
  X(LOCPPRFMT)                 \
  X(FFORDFMT)                  \
  X(FFSCHFMT)                  \
  X(PURCFMT)                   \
  X(TINFMT)                    \
  X(RCDPLNFMT)                 \
  X(CNFFLAG)                   \
  X(CNFHOFLAG)                 \
  X(CNFDIVISION)               \
  X(YIZFLAG)                   \
  X(ZUFFLAG)                   \
  X(HOVEXFLAG)                 \
  X(QOJFLAG)                   \
  X(XOQFLAG)                   \
  X(WYQFLAG)                   \
  X(KJWFLAG)                   \
  X(JZQFLAG)                   \
  X(GZQFLAG)                   \
  X(CNFPREFIXARRAY)            \
  X(CNFNAMEARRAY)              \
  X(CNFLOCARRAY)               \
  X(CNFLOCADDARRAY)            \
  X(CNFDEPOADDRARRAY)          \
  X(CNFHOABBRIV)               \
  X(CNFLOC)                    \
  X(DEPOADDR1)                 \
  X(DEPOADDR2)                 \
  X(DEPOADDR3)                 \
  X(DEPOADDR4)                 \
  X(USECASHDISCBYDD)           \
  X(EDITDDINFO)                \
  X(APPLYCASHDISCON)           \
  X(EDITCASHDISCON)            \
  X(EDITCASHDISC)              \
  X(EDITFREIGHT)               \
  X(EDITOCTROI)                \
  X(EDITCASHCR)                \
  X(EDITHDRDISC)               \
  X(EDITCDRTTYPE)              \
  X(ALLOWCDADJININV)           \
  X(EDITCDDISC)                \
  X(CRDRTYPESET)               \
  X(REPLTYPESET)               \
  X(PRETTYPESET)               \
  X(LOCKINVOICE)

// The print-format fields and their unprefixed file names, in the order
// INITFILENAME sets them.
struct FormatFile {
  std::string VXCONSTCLASS::*field;
  const char* file;
};
const FormatFile kFormatFiles[] = {
    {&VXCONSTCLASS::CINVPLNFMT, "CINWPLN.DBF"}, {&VXCONSTCLASS::CINVPPRFMT, "CINWPPR.DBF"},
    {&VXCONSTCLASS::SINVPLNFMT, "SINWPLN.DBF"}, {&VXCONSTCLASS::SINVPPRFMT, "SINWPPR.DBF"},
    {&VXCONSTCLASS::PKPLNFMT, "PKWPLN.DBF"},    {&VXCONSTCLASS::PKPPRFMT, "PKWPPR.DBF"},
    {&VXCONSTCLASS::TOPLNFMT, "TOWPLN.DBF"},    {&VXCONSTCLASS::TOPPRFMT, "TOWPPR.DBF"},
    {&VXCONSTCLASS::TINVPLNFMT, "TINWPLN.DBF"}, {&VXCONSTCLASS::TINVPPRFMT, "TINWPPR.DBF"},
    {&VXCONSTCLASS::CNPLNFMT, "CNWPLN.DBF"},    {&VXCONSTCLASS::CNPPRFMT, "CNWPPR.DBF"},
    {&VXCONSTCLASS::PRPLNFMT, "PRWPLN.DBF"},    {&VXCONSTCLASS::PRPPRFMT, "PRWPPR.DBF"},
    {&VXCONSTCLASS::CHQPLNFMT, "CHQWPLN.DBF"},  {&VXCONSTCLASS::CHQPPRFMT, "CHQWPPR.DBF"},
    {&VXCONSTCLASS::LOCPLNFMT, "LOCWPLN.DBF"},  {&VXCONSTCLASS::LOCPPRFMT, "LOCWPPR.DBF"},
    {&VXCONSTCLASS::FFORDFMT, "ORDWPLN.DBF"},   {&VXCONSTCLASS::FFSCHFMT, "SCHWPLN.DBF"},
    {&VXCONSTCLASS::PURCFMT, "PIWPLN.DBF"},     {&VXCONSTCLASS::TINFMT, "TIWPLN.DBF"},
    {&VXCONSTCLASS::RCDPLNFMT, "RCDWPLN.DBF"},
};

}  // namespace

VXCONSTCLASS::VXCONSTCLASS() : VXCONSTCLASS(has_sysconst() ? sysconst() : SYSCONSTCLASS()) {}

VXCONSTCLASS::VXCONSTCLASS(const SYSCONSTCLASS& sys) { INIT(sys); }

void VXCONSTCLASS::INIT(const SYSCONSTCLASS& sys) {
  PCOMP = "1";
  WITHSTOCK = true;
  PACKINGOCTROI = false;
  FREEBASIS1 = "Q";
  REPSCISNO = sys.SCH_CUST < 0 ? 0u : static_cast<std::uint32_t>(sys.SCH_CUST);
  REPSSCISNO = sys.SUPSCISNO < 0 ? 0u : static_cast<std::uint32_t>(sys.SUPSCISNO);
  CUARRAY = rt::Array();
  CURNGARRAY = rt::Array();
  SUARRAY = rt::Array();
  SURNGARRAY = rt::Array();
  INITFILENAME(rt::Usual(""));
}

const rt::ClassInfo& VXCONSTCLASS::klass() {
  static const rt::ClassInfo c = [] {
    rt::ClassInfo k = rt::ClassInfo("VXCONSTCLASS").factory([] {
      return rt::Ref<rt::Object>(rt::make_ref<VXCONSTCLASS>());
    });
#define QUIM_BIND(name) detail::bind(k, vx_kinds(), #name, &VXCONSTCLASS::name);
    QUIM_VXCONST_FIELDS(QUIM_BIND)
#undef QUIM_BIND
#define QUIM_SERIES(name) \
  std::move(k).access(#name, [](rt::Object&) { return rt::Usual(VXCONSTCLASS::name()); });
    QUIM_SERIES(ISSUESERIES)
    QUIM_SERIES(RECEIPTSERIES)
    QUIM_SERIES(SRETSERIES)
    QUIM_SERIES(REPLISUSERIES)
    QUIM_SERIES(PRETSERIES)
    QUIM_SERIES(REPLRECDSERIES)
    QUIM_SERIES(ADJSERIES)
    QUIM_SERIES(F5SRETSERIES)
    QUIM_SERIES(F5REPLISUSERIES)
#undef QUIM_SERIES
    std::move(k)
        .method("INITFILENAME",
                [](rt::Object& o, std::span<const rt::Usual> args) {
                  return rt::Usual(
                      static_cast<VXCONSTCLASS&>(o).INITFILENAME(args.empty() ? rt::Usual() : args[0]));
                })
        .method("FILENAME",
                [](rt::Object& o, std::span<const rt::Usual> args) {
                  std::string f = args.empty() || !args[0].is_string() ? std::string() : args[0].str();
                  return rt::Usual(static_cast<VXCONSTCLASS&>(o).FILENAME(f));
                })
        .method("DEFAULTDIRFILENAME", [](rt::Object& o, std::span<const rt::Usual> args) {
          std::string f = args.empty() || !args[0].is_string() ? std::string() : args[0].str();
          return rt::Usual(static_cast<VXCONSTCLASS&>(o).DEFAULTDIRFILENAME(f));
        });
    return k;
  }();
  return c;
}

bool VXCONSTCLASS::field_kind(rt::Symbol name, FieldKind& kind) {
  klass();
  auto it = vx_kinds().find(name);
  if (it == vx_kinds().end()) return false;
  kind = it->second;
  return true;
}

bool VXCONSTCLASS::INITFILENAME(const rt::Usual& code) {
  std::string prefix = code.is_string() ? code.str() : std::string();
  if (prefix == "1" || util::trim(prefix).empty()) prefix.clear();
  CONSTDBF = prefix + "WVCONST.DBF";
  for (const FormatFile& f : kFormatFiles) this->*f.field = prefix + f.file;
  return true;
}

std::string VXCONSTCLASS::FILENAME(std::string_view file) const {
  return (sysconst().MULTIPCOMP ? PCOMP : std::string()) + std::string(file);
}

std::string VXCONSTCLASS::DEFAULTDIRFILENAME(std::string_view file) const {
  return util::DEFAULTDIR(FILENAME(file));
}

}  // namespace quim::settings
