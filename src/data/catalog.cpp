#include "data/catalog.h"

#include <initializer_list>
#include <span>
#include <string>
#include <utility>

#include "data/dbfserver.h"
#include "settings/constants.h"
#include "util/strings.h"

namespace quim::data {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

// The areas of the catalogue in the order their entries are appended; a
// leading '*' marks a table kept per principal company.
constexpr std::initializer_list<const char*> kInventoryArea = {
    "*PRODUCT",  "*BATCH",    "*FREE",     "*PRODDTL",  "*GROUP",    "*MSGROUP",  "*EXBATCH",  "*DISCMAS",
    "*DISCSUP",  "*SCHMAS",   "*MSR",      "*DM",       "*MS",       "*MP",       "*POSTDUE",  "*SIHDR",
    "*SI2HDR",   "*TOHDR",    "*CMHDR",    "*NOTE",     "*FRFMHDR",  "*FRFMDTL",  "*SVHDR",    "*SVDTL1",
    "*SVDTL2",   "*CHLNHDR",  "*CHLNDTL",  "*CRDRHDR",  "*CRDRDTL",  "*CR2HDR",   "*CR2DTL",   "*ADJHDR",
    "*PIHDR",    "*TIHDR",    "*TAXTYPE",  "*PKHDR",    "*STOCK",    "*STHIST",   "*PACKING",  "*PORDER",
    "*TGOOD",    "*ITEMRT",   "*STPART",   "*ATLIST",   "*ATTRIBS",  "*GENMAST",  "*CURATES",  "PCOMPANY",
    "CUSTOMER",  "SUPPLIER",  "PURMAS",    "BANKLET",   "SPMAS",     "RCHDR",     "RCDTL1",    "RCDTL2",
    "REPOHDR",   "REPODTL",   "SHORTSTK",  "BANKMAS",   "TRANMAS",   "*PDLINK",   "DOCEXPO",   "FORMAT",
    "*VINVHDR",  "FORMHDR",   "FORMDTL",   "TCSINFO",   "CASHREG",   "CASHDTL",   "*HISTORY",  "*CSVMSG",
    "*SPOSDTL",  "LOCATION",  "*STTFHDR",  "*STTFDTL",  "*STKLOC",   "*CATMST",   "C_FDDTL",   "REMIND",
    "SMTHDR",    "SMTDTL",    "VXPARAM",   "*MSGINFO",  "SERIES",    "IMCSVHDR",  "IMCSVDTL",  "*QUIMREP",
    "*LOCKDTL",  "*SSALEDTL", "CMEXPORT",  "SIEXPORT",  "S2EXPORT",  "TOEXPORT",  "STEXPORT",  "CHEXPORT",
    "CDEXPORT",  "PDEXPORT",  "BHEXPORT",  "CUEXPORT",  "EXBHEXPO",  "CH2EXPORT", "CD2EXPORT", "PEXPORT",
    "TIEXPORT",  "SUEXPORT"};

constexpr std::initializer_list<const char*> kAccountArea = {
    "VNTYPE",  "BKTYPE",  "BKDETAIL", "SCHEDULE", "ACCOUNT",  "VHEADER",  "GRLEDGER", "GLPART",   "STDPART",
    "VATSUM",  "IHEADER", "IDETAIL",  "LINK",     "BLEDGER",  "ACADDRES", "STATION",  "AREA",     "REGION",
    "LOCALITY", "PDCHDR", "PDCDTL",   "GLHDR",    "GLDTL",    "VATHDR",   "VATDTL",   "FBTMAST",  "FBTAC",
    "INTCRDR", "CLDTL",   "CHQISSUE", "TDSDTL",   "TFRMHDR",  "VATPAY",   "ITCDTL",   "DLYEXHDR", "DLYEXDTL",
    "MAILSCH", "QUIMMAIL", "QUIMSMS", "MAILLINK", "INV_DTL",  "GLLINK",   "DXIHDR",   "DXIDTL",   "DEPHDR",
    "DEPDTL"};

constexpr std::initializer_list<const char*> kSystemArea = {"*USER", "*URMENU", "*URFILE", "VERINFO", "COMPANY",
                                                            "TRNLOG"};

constexpr std::initializer_list<const char*> kUtilityArea = {"REPMAST", "REPDTL", "REPFILES", "REPPARAM", "REPNOTE",
                                                             "QRYMAST", "QRYDTL", "QRYFILES", "QRYPARAM", "QRYNOTE"};

constexpr std::initializer_list<const char*> kPaArea = {"NAMEEXT", "NAME", "PLACE", "PROF", "LETHDR", "LETDTL",
                                                        "LETMAST"};

void append_area(Array& list, std::initializer_list<const char*> area, const std::string& prefix) {
  for (const char* item : area) {
    if (*item == '*')
      list.add(catalogue_entry(item + 1, prefix));
    else
      list.add(catalogue_entry(item));
  }
}

Array list_of(const Usual& list) { return list.is_array() ? list.as_array() : Array(); }


bool logic_of(const Usual& v, bool fallback) { return v.is_logic() ? v.as_logic() : fallback; }

using rt::arg;

TBFILESYSTEM& self(rt::Object& o) { return static_cast<TBFILESYSTEM&>(o); }

}  // namespace

Usual catalogue_entry(std::string name, std::string prefix) {
  return Usual(Array{Usual(std::move(name)), Usual(std::move(prefix))});
}

TBFILESYSTEM::TBFILESYSTEM(const Usual& source, const Usual& argument) {
  Usual from;
  if (source.is_array())
    from = source;
  else if (source.is_symbol())
    from = send(source.as_symbol(), {argument});
  else if (source.is_string())
    from = send(Symbol(util::trim(source.str())), {argument});
  else
    from = Usual(FILELIST(argument));
  if (!from.is_array()) return;
  const Array& items = from.as_array();
  for (std::size_t i = 1; i <= items.size(); ++i) {
    const Usual& item = items[i];
    if (item.is_array())
      AFILELIST.add(Usual(item.as_array().clone()));
    else
      AFILELIST.add(catalogue_entry(item.is_string() ? item.str() : std::string()));
  }
}

const rt::ClassInfo& TBFILESYSTEM::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBFILESYSTEM")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<TBFILESYSTEM>()); })
          .method("FILELIST",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(self(o).FILELIST(arg(a, 0), arg(a, 1)));
                  })
          .method("FILELISTOFVELMORIX",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(self(o).FILELISTOFVELMORIX(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4)));
                  })
          .method("FILELISTOFACCOUNT",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(self(o).FILELISTOFACCOUNT(arg(a, 0), arg(a, 1)));
                  })
          .method("FILELISTOFWINSYSTEM",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(self(o).FILELISTOFWINSYSTEM(arg(a, 0), arg(a, 1)));
                  })
          .method("FILELISTOFUTILITY",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(self(o).FILELISTOFUTILITY(arg(a, 0), arg(a, 1)));
                  })
          .method("FILELISTOFPA",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(self(o).FILELISTOFPA(arg(a, 0), arg(a, 1), arg(a, 2)));
                  })
          .method("SHOW",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(self(o).SHOW(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5)));
                  })
          .method("RUN",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(self(o).RUN(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3)));
                  })
          .ivar(
              "AFILELIST", [](rt::Object& o) { return Usual(self(o).AFILELIST); },
              [](rt::Object& o, const Usual& v) { self(o).AFILELIST = list_of(v); })
          .ivar(
              "LREPFLAG", [](rt::Object& o) { return Usual(self(o).LREPFLAG); },
              [](rt::Object& o, const Usual& v) { self(o).LREPFLAG = logic_of(v, false); })
          .ivar(
              "OSCROLLBARPROCESS", [](rt::Object& o) { return self(o).OSCROLLBARPROCESS; },
              [](rt::Object& o, const Usual& v) { self(o).OSCROLLBARPROCESS = v; });
  return c;
}

Array TBFILESYSTEM::FILELIST(const Usual& prefix, const Usual& list) {
  return FILELISTOFVELMORIX(prefix, list, Usual(true), Usual(false), Usual(true));
}

Array TBFILESYSTEM::FILELISTOFVELMORIX(const Usual& prefix, const Usual& list, const Usual& with_accounts,
                                       const Usual&, const Usual& with_other_areas) {
  Array out = list_of(list);
  const bool multi = settings::has_sysconst() && settings::sysconst().MULTIPCOMP;
  std::string p;
  if (multi) {
    p = util::trim(rt::text_or_empty(prefix));
    if (p.empty()) p = util::trim(current_principal());
  }
  append_area(out, kInventoryArea, p);
  if (logic_of(with_accounts, true)) FILELISTOFACCOUNT(Usual(p), Usual(out));
  FILELISTOFUTILITY(Usual(p), Usual(out));
  if (logic_of(with_other_areas, true)) FILELISTOFPA(Usual(out), Usual(p), Usual(false));
  return out;
}

Array TBFILESYSTEM::FILELISTOFACCOUNT(const Usual& prefix, const Usual& list) {
  Array out = list_of(list);
  append_area(out, kAccountArea, rt::text_or_empty(prefix));
  return FILELISTOFWINSYSTEM(prefix, Usual(out));
}

Array TBFILESYSTEM::FILELISTOFWINSYSTEM(const Usual& prefix, const Usual& list) {
  Array out = list_of(list);
  append_area(out, kSystemArea, rt::text_or_empty(prefix));
  return out;
}

Array TBFILESYSTEM::FILELISTOFUTILITY(const Usual&, const Usual& list) {
  Array out = list_of(list);
  append_area(out, kUtilityArea, {});
  return out;
}

Array TBFILESYSTEM::FILELISTOFPA(const Usual& list, const Usual& prefix, const Usual& with_system) {
  Array out = list_of(list);
  append_area(out, kPaArea, {});
  if (logic_of(with_system, false)) FILELISTOFWINSYSTEM(prefix, Usual(out));
  return out;
}

}  // namespace quim::data
