#include "settings/sysparams.h"

#include <array>
#include <string>

#include "settings/constants.h"

namespace quim::settings {

namespace {

constexpr ParamDef sys(std::string_view name, char type) { return {name, type, name}; }
// Stored under a name of its own.
constexpr ParamDef sys_as(std::string_view name, char type, std::string_view field) {
  return {name, type, field};
}
// Loaded into the system constants and their mirror in the global constants.
constexpr ParamDef both(std::string_view name, char type, std::string_view field = {}) {
  return {name, type, field.empty() ? name : field, ParamHome::Both};
}
// Kept in the global constants; the table reads it there.
constexpr ParamDef global_both(std::string_view name, char type, std::string_view field = {}) {
  return {name, type, field.empty() ? name : field, ParamHome::Both, true};
}
constexpr ParamDef global_only(std::string_view name, char type, std::string_view field, FieldKind kind) {
  return {name, type, field, ParamHome::GlobalOnly, true, kind};
}

constexpr std::array kSystem = {
    sys("MULTIPCOMP", 'L'),       sys("MEDICAL", 'L'),           sys("STOCKBYBATCH", 'L'),
    sys("USEEXPIRY", 'L'),        both("SALESINBOX", 'L'),       both("PURCHINBOX", 'L'),
    both("PDBOXWIDTH", 'N'),      sys("USENEGATIVEACTQTY", 'L'), sys("BOTHSTKCTRL", 'N'),
    sys("INVREMPROMPT", 'S'),     both("INVREMWIDTH", 'N'),      sys("INVREMSELECT", 'L'),
    both("CARGOWIDTH", 'N'),      sys("CMNOWIDTH", 'N'),         sys("STRATEWIDTH", 'N'),
    both("STQTYWIDTH", 'N'),      both("DISCWIDTH", 'N'),        sys("EXPLIMIT", 'N'),
    sys("MENUITEMS", 'S'),        sys("REPORTSTYLE", 'N'),       sys("STOCKBASIS", 'N'),
    sys("DISCBASIS", 'S'),        sys("DISCLESSEX", 'L'),        both("DISCTYPE", 'S'),
    sys("OVERDUEWARN", 'N'),      sys("ONLYTPDISC", 'N'),        sys("BRKGRT", 'S'),
    sys("EXPIRYRT", 'S'),         sys("STOCKCTRL", 'S'),         sys("OVERDUEAMT", 'N'),
    sys("OVERDUEDAYS", 'N'),      sys("AUTOBATCHSEL", 'L'),      sys("VATINVTXSEQNO", 'S'),
    sys("PRODUCTNAMEWIDTH", 'N'), sys("MULTIGODOWN", 'L'),       sys("MULTISERIES", 'L'),
    sys("DEFLOCATION", 'S'),      sys("DEFAULTSSR", 'S'),
};

constexpr std::array kDefault = {
    sys("DEFAULTBATCH", 'S'),
    sys("STD_TXTYPE", 'S'),
    sys("STD_SP", 'S'),
    sys("SUPSCISNO", 'N'),
    sys("SCH_CUST", 'N'),
    sys("PDCODEWIDTH", 'N'),
    sys("STD_MSG", 'S'),
    sys("TAXPERIOD", 'N'),
    sys("CDTAXOPT", 'S'),
    sys("BOXLOOSEFLAG", 'S'),
    sys("INVEDIT", 'L'),
    sys("AUTORCPOST", 'L'),
    sys("EDTPIVOUCHER", 'L'),
    sys("RECALLRATES", 'L'),
    sys("EDTCDBYDD", 'L'),
    sys("PKTOINV", 'L'),
    sys_as("PKDUELOCKED", 'L', "PKCRLIMIT"),
    sys("CHECKPKTOSALE", 'L'),
    sys("HISTORYDT", 'D'),
    sys("HISTNODAYS", 'N'),
    sys("HISTPURCH", 'L'),
    sys("LYHISTORY", 'L'),
    sys("HISTLOCKSALE", 'L'),
    sys("UPDTXINBATCH", 'L'),
    sys("SHOWDISCRCPT", 'L'),
    sys("CASHCOUNTER", 'L'),
    sys("RCPTCUSPWISE", 'L'),
    sys("CUDLBILLLOCK", 'L'),
    sys("PKPYTOPT", 'S'),
    sys("ASKUPDSCHEME", 'L'),
    sys("MSGBLNKSCH", 'L'),
    sys("TRNLAST3PDTL", 'L'),
    sys("TRNLAST3SDTL", 'L'),
    sys("SCHNOTISSUE", 'L'),
    sys_as("LOCKSPRINT", 'L', "LOCKPRINTEDINVOICE"),
    sys_as("SHOWNPRICE", 'L', "DISPNETSALERATE"),
    sys("SHORTKEYONVIEW", 'L'),
    sys("LOCKINVDATE", 'L'),
    sys("EDTBHINSALE", 'L'),
    sys("MSGSCHDIFF", 'L'),
    sys("ANYSUP", 'L'),
    sys("ANYCUST", 'L'),
};

constexpr std::array kEdit = {
    sys("ROUNDDT", 'D'),        sys("ROUNDIT", 'L'),
    sys("ROUNDDTCR", 'D'),      sys("ROUNDITCR", 'L'),
    both("EDTDISCTYPE", 'L'),   sys("EDTREPLQTY", 'L'),
    sys("EDTFREEQTY", 'L'),     sys("EDTBATCH", 'L'),
    sys("EDTDISCOUNT", 'L'),    sys("EDTCASHRECD", 'L'),
    sys("EDTTAXTYPE", 'L'),     sys("EDTPRICE", 'L'),
    sys("EDTBILLINGRATE", 'L'), sys("EDTLOTDISC", 'L'),
    sys("EDTSCHDISC", 'L'),     sys("EDTEXDUTY", 'L'),
    sys("EDTCDISC", 'L'),       sys("EDTCDISCON", 'L'),
    sys("EDTDDINFO", 'L'),      sys("EDTCDPRICE", 'L'),
    sys("EDTHDRDISC", 'L'),     sys("EDTPDOPSTK", 'L'),
    sys("SHOWHOLDMSG", 'L'),    sys("FIRSTLOTNO", 'N'),
    sys("SHOWDISCPD", 'L'),     sys("SHOWDISCCU", 'L'),
    sys("SHOWDISCSU", 'L'),     global_only("PR3DECIMAL", 'N', "PR3DECIMAL", FieldKind::Integer),
    sys("EDTLOTDISCP", 'L'),    sys("EDTSCHDISCP", 'L'),
};

constexpr std::array kPosting = {
    sys("DISC_AC", 'S'),    sys("CDISC_AC", 'S'), sys("ROUND_AC", 'S'), sys("OTH_AC", 'S'),
    sys("FREIGHT_AC", 'S'), sys("OCT_AC", 'S'),   sys("TXDIFAC", 'S'),
};

constexpr std::array kPrompt = {
    sys("BTNAME", 'S'),     sys("MSRRT", 'S'),      sys("RSTPRMPT", 'S'),   sys("TAXPRMPT", 'S'),
    sys("OTHPRICE", 'S'),   sys("DRUGLICNO", 'S'),  sys("PKINVNAME", 'S'),  sys("TOINVNAME", 'S'),
    sys("WSALEPRMPT", 'S'), sys("DISTPRMPT", 'S'),  sys("MSRPRMPT", 'S'),   sys("DMPRMPT", 'S'),
    sys("RMPRMPT", 'S'),    sys("ZMPRMPT", 'S'),    sys("PURPRMPT", 'S'),   sys("TRNINPRMPT", 'S'),
    sys("SALEPRMPT", 'S'),  sys("TRADEPRMPT", 'S'), sys("SALESINVSR", 'S'), sys("PURCHINVSR", 'S'),
    sys("WILDBHNO", 'S'),
};

constexpr std::array kOthers = {
    sys("REPLADJSR", 'S'),
    sys("MDRTINCRNOTE", 'L'),
    sys("STFALLOW", 'L'),
    sys("POSTINSPAC", 'L'),
    sys("REPLADJPR", 'N'),
    sys("TRNLOGSERIES", 'S'),
    sys("DUESERIES", 'S'),
    sys("EXPDATEFORMAT", 'S'),
    sys("HIDEREPARAM", 'L'),
    sys("HIDEMENUWINDOW", 'L'),
    sys("SPCUFLAG", 'L'),
    sys_as("SINVPDFOCUS", 'S', "ITEMBYCODE"),
    sys("SINVTYPE", 'S'),
    sys("PKINVTYPE", 'S'),
    sys("TOINVTYPE", 'S'),
    sys("WPOSTMETHOD", 'S'),
    sys_as("WSCASH", 'L', "CMASCASH"),
    sys("LINKPO", 'L'),
    sys("LOCKEXMONTH", 'N'),
    sys_as("POSTTFROUT", 'L', "POSTTRANSFEROUT"),
    sys("SPOUTSTANDING", 'L'),
    sys("DIFFTAXMSG", 'L'),
};

constexpr std::array kPraxvx = {
    global_both("BHNOWIDTH", 'N'),
    global_both("REBATEAC", 'S'),
    global_both("INTRAC", 'S'),
    global_both("LASTYEARCOIS", 'S'),
    global_both("LAST2YEARCOIS", 'S', "SECLASTYEARCOIS"),
    global_both("LAST3YEARCOIS", 'S', "THILASTYEARCOIS"),
    global_both("LAST4YEARCOIS", 'S', "FOULASTYEARCOIS"),
    global_both("LAST5YEARCOIS", 'S', "FIVLASTYEARCOIS"),
    global_both("SLASTYEARCO", 'S'),
    global_both("SSECLASTYEARCO", 'S'),
    global_both("STHILASTYEARCO", 'S'),
    global_both("SFOULASTYEARCO", 'S'),
    global_both("SFIVLASTYEARCO", 'S'),
    global_only("TXRATE1", 'N', "TAXRATE1", FieldKind::Decimal),
    global_only("TXRATE4", 'N', "TAXRATE4", FieldKind::Decimal),
    global_only("TXRATE12", 'N', "TAXRATE12", FieldKind::Decimal),
    global_only("GPCDWIDTH", 'N', "GPCDWIDTH", FieldKind::Integer),
};

constexpr std::array kExtra = {
    sys("SCRATE", 'N'),        sys("CLEANTAX", 'L'),          sys("GENCOMSRNO", 'L'),
    sys("GENRETCOMSRNO", 'L'), sys("JZQPRINTINVOICE", 'L'),   sys_as("UPDATETAXTYPE", 'L', "UPDATETAX"),
    sys("HIDEMODRCPT", 'L'),   sys("LRNOTMODIFICATION", 'L'), sys("SHOWDISCMAST", 'L'),
};

static_assert(kSystem.size() == 38 && kDefault.size() == 42 && kEdit.size() == 30 && kPosting.size() == 7 &&
              kPrompt.size() == 21 && kOthers.size() == 22 && kPraxvx.size() == 17 && kExtra.size() == 9);

const std::vector<ParamDef>& all_defs() {
  static const std::vector<ParamDef> all = [] {
    std::vector<ParamDef> v;
    for (std::span<const ParamDef> t :
         {std::span<const ParamDef>(kSystem), std::span<const ParamDef>(kDefault),
          std::span<const ParamDef>(kEdit), std::span<const ParamDef>(kPosting),
          std::span<const ParamDef>(kPrompt), std::span<const ParamDef>(kOthers),
          std::span<const ParamDef>(kPraxvx), std::span<const ParamDef>(kExtra)})
      v.insert(v.end(), t.begin(), t.end());
    return v;
  }();
  return all;
}

}  // namespace

std::span<const ParamDef> system_params() { return kSystem; }
std::span<const ParamDef> default_params() { return kDefault; }
std::span<const ParamDef> edit_params() { return kEdit; }
std::span<const ParamDef> posting_params() { return kPosting; }
std::span<const ParamDef> prompt_params() { return kPrompt; }
std::span<const ParamDef> others_params() { return kOthers; }
std::span<const ParamDef> praxvx_params() { return kPraxvx; }
std::span<const ParamDef> extra_params() { return kExtra; }
std::span<const ParamDef> all_params() { return all_defs(); }

const ParamDef* find_param(std::string_view name) {
  for (const ParamDef& d : all_defs())
    if (d.name == name) return &d;
  return nullptr;
}

rt::Usual param_current_value(const ParamDef& def) {
  if (def.name == "SINVPDFOCUS") return rt::Usual(sysconst().ITEMBYCODE ? "C" : "N");
  rt::Symbol field(def.field);
  return def.from_global ? globalconst().get(field) : sysconst().get(field);
}

rt::Array build_param_row(const ParamDef& def) {
  rt::Usual v = param_current_value(def);
  const VXCONSTCLASS& vx = vxconst();
  return rt::Array{
      rt::Usual(def.name),   v, v, v, rt::Usual(std::string_view(&def.type, 1)), rt::Usual(vx.PCOMP),
      rt::Usual(vx.CONSTDBF)};
}

rt::Array build_param_rows(std::span<const ParamDef> defs) {
  rt::Array rows;
  for (const ParamDef& d : defs) rows.add(build_param_row(d));
  return rows;
}

rt::Array SYSTEMTABARRAY() { return build_param_rows(kSystem); }
rt::Array DEFAULTTABARRAY() { return build_param_rows(kDefault); }
rt::Array EDITTABARRAY() { return build_param_rows(kEdit); }
rt::Array POSTINGTABARRAY() { return build_param_rows(kPosting); }
rt::Array PROMPTTABARRAY() { return build_param_rows(kPrompt); }
rt::Array OTHERSTABARRAY() { return build_param_rows(kOthers); }
rt::Array PRAXVXTABARRAY() { return build_param_rows(kPraxvx); }

bool ADDSYSPARAMETERS() {
  rt::Object& global = globalconst();
  rt::Array list;
  for (rt::Array table : {SYSTEMTABARRAY(), DEFAULTTABARRAY(), EDITTABARRAY(), POSTINGTABARRAY(),
                          PROMPTTABARRAY(), OTHERSTABARRAY(), PRAXVXTABARRAY()}) {
    for (const rt::Usual& row : table.items()) list.add(rt::Usual(row.as_array().copy()));
  }
  for (const ParamDef& d : kExtra) list.add(rt::Usual(build_param_row(d)));
  global.set(rt::Symbol("SYSCONSTARRAY"), rt::Usual(list));
  return true;
}

}  // namespace quim::settings
