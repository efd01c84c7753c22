#include "settings/sysconst.h"

#include <string>

#include "platform/runtime/error.h"
#include "settings/fieldbind.h"
#include "util/strings.h"

namespace quim::settings {

Decimal Decimal::from(const rt::Usual& v) {
  if (!v.is_number()) rt::arg_error("DECIMAL", 1, v, rt::Type::Float);
  return Decimal(v.as_double(), v.width(), v.decimals());
}

std::string padded(std::string_view text, std::size_t width) {
  std::string s(text);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

namespace {

detail::KindMap& sys_kinds() {
  static detail::KindMap kinds;
  return kinds;
}

// Every field, in the order the class declares them.
#define QUIM_SYSCONST_FIELDS(X) \
  X(MULTIPCOMP)                 \
  X(MEDICAL)                    \
  X(STOCKBYBATCH)               \
  X(AUTOBATCHSEL)               \
  X(USEEXPIRY)                  \
  X(SALESINBOX)                 \
  X(PURCHINBOX)                 \
  X(USENEGATIVEACTQTY)          \
  X(BOTHSTKCTRL)                \
  X(MULTISERIES)                \
  X(MULTIGODOWN)                \
  X(DEFLOCATION)                \
  X(STOCKCTRL)                  \
  X(MENUITEMS)                  \
  X(STOCKBASIS)                 \
  X(DISCBASIS)                  \
  X(DISCTYPE)                   \
  X(DISCLESSEX)                 \
  X(ONLYTPDISC)                 \
  X(REPORTSTYLE)                \
  X(BRKGRT)                     \
  X(EXPIRYRT)                   \
  X(OVERDUEWARN)                \
  X(OVERDUEAMT)                 \
  X(OVERDUEDAYS)                \
  X(EXPLIMIT)                   \
  X(LOCKEXMONTH)                \
  X(PDBOXWIDTH)                 \
  X(STQTYWIDTH)                 \
  X(STRATEWIDTH)                \
  X(DISCWIDTH)                  \
  X(CARGOWIDTH)                 \
  X(CMNOWIDTH)                  \
  X(PRODUCTNAMEWIDTH)           \
  X(BHNOWIDTH)                  \
  X(PDCODEWIDTH)                \
  X(INVREMPROMPT)               \
  X(INVREMWIDTH)                \
  X(INVREMSELECT)               \
  X(DEFAULTBATCH)               \
  X(STD_TXTYPE)                 \
  X(STD_SP)                     \
  X(TAXPERIOD)                  \
  X(CDTAXOPT)                   \
  X(BOXLOOSEFLAG)               \
  X(SCH_CUST)                   \
  X(SUPSCISNO)                  \
  X(PKPYTOPT)                   \
  X(STD_MSG)                    \
  X(VATINVTXSEQNO)              \
  X(DEFAULTSSR)                 \
  X(SALESINVSR)                 \
  X(PURCHINVSR)                 \
  X(WILDBHNO)                   \
  X(FIRSTLOTNO)                 \
  X(HISTORYDT)                  \
  X(HISTNODAYS)                 \
  X(TRNLOGSERIES)               \
  X(DUESERIES)                  \
  X(REPLADJSR)                  \
  X(REPLADJPR)                  \
  X(EXPDATEFORMAT)              \
  X(WPOSTMETHOD)                \
  X(SINVTYPE)                   \
  X(PKINVTYPE)                  \
  X(TOINVTYPE)                  \
  X(INVEDIT)                    \
  X(EDTCDBYDD)                  \
  X(PKTOINV)                    \
  X(PKCRLIMIT)                  \
  X(CHECKPKTOSALE)              \
  X(AUTORCPOST)                 \
  X(EDTPIVOUCHER)               \
  X(RECALLRATES)                \
  X(HISTPURCH)                  \
  X(LYHISTORY)                  \
  X(HISTLOCKSALE)               \
  X(UPDTXINBATCH)               \
  X(CASHCOUNTER)                \
  X(CUDLBILLLOCK)               \
  X(LOCKPRINTEDINVOICE)         \
  X(LOCKINVDATE)                \
  X(SHOWDISCRCPT)               \
  X(RCPTCUSPWISE)               \
  X(SPCUFLAG)                   \
  X(ASKUPDSCHEME)               \
  X(TRNLAST3PDTL)               \
  X(TRNLAST3SDTL)               \
  X(ANYSUP)                     \
  X(ANYCUST)                    \
  X(DISPNETSALERATE)            \
  X(SHORTKEYONVIEW)             \
  X(EDTBHINSALE)                \
  X(SHOWHOLDMSG)                \
  X(SCHNOTISSUE)                \
  X(MSGBLNKSCH)                 \
  X(MSGSCHDIFF)                 \
  X(DIFFTAXMSG)                 \
  X(STFALLOW)                   \
  X(POSTINSPAC)                 \
  X(MDRTINCRNOTE)               \
  X(ITEMBYCODE)                 \
  X(LINKPO)                     \
  X(CMASCASH)                   \
  X(POSTTRANSFEROUT)            \
  X(SPOUTSTANDING)              \
  X(EDTPRICE)                   \
  X(EDTBATCH)                   \
  X(EDTSCHDISC)                 \
  X(EDTSCHDISCP)                \
  X(EDTBILLINGRATE)             \
  X(EDTFREEQTY)                 \
  X(EDTEXDUTY)                  \
  X(EDTTAXTYPE)                 \
  X(EDTREPLQTY)                 \
  X(EDTCDISC)                   \
  X(EDTCASHRECD)                \
  X(EDTDISCTYPE)                \
  X(EDTCDISCON)                 \
  X(EDTDISCOUNT)                \
  X(EDTLOTDISC)                 \
  X(EDTLOTDISCP)                \
  X(EDTDDINFO)                  \
  X(EDTHDRDISC)                 \
  X(EDTPDOPSTK)                 \
  X(EDTCDPRICE)                 \
  X(ROUNDIT)                    \
  X(ROUNDDT)                    \
  X(ROUNDITCR)                  \
  X(ROUNDDTCR)                  \
  X(SHOWDISCPD)                 \
  X(SHOWDISCCU)                 \
  X(SHOWDISCSU)                 \
  X(FOCUSONOK)                  \
  X(DISC_AC)                    \
  X(CDISC_AC)                   \
  X(ROUND_AC)                   \
  X(OTH_AC)                     \
  X(FREIGHT_AC)                 \
  X(OCT_AC)                     \
  X(TXDIFAC)                    \
  X(REBATEAC)                   \
  X(INTRAC)                     \
  X(TCS_TCSAC)                  \
  X(TCS_SCAC)                   \
  X(TCS_EDUAC)                  \
  X(WSALEPRMPT)                 \
  X(DISTPRMPT)                  \
  X(PKINVNAME)                  \
  X(TOINVNAME)                  \
  X(PURPRMPT)                   \
  X(TRNINPRMPT)                 \
  X(SALEPRMPT)                  \
  X(TRADEPRMPT)                 \
  X(MSRPRMPT)                   \
  X(DMPRMPT)                    \
  X(RMPRMPT)                    \
  X(ZMPRMPT)                    \
  X(BTNAME)                     \
  X(RSTPRMPT)                   \
  X(TAXPRMPT)                   \
  X(MSRRT)                      \
  X(OTHPRICE)                   \
  X(DRUGLICNO)                  \
  X(GENCOMSRNO)                 \
  X(GENRETCOMSRNO)              \
  X(SHOWDISCMAST)               \
  X(JZQPRINTINVOICE)            \
  X(HIDEMODRCPT)                \
  X(LRNOTMODIFICATION)          \
  X(UPDATETAX)                  \
  X(CLEANTAX)                   \
  X(SCRATE)                     \
  X(HIDEREPARAM)                \
  X(HIDEMENUWINDOW)             \
  X(LASTYEARCOIS)               \
  X(SECLASTYEARCOIS)            \
  X(THILASTYEARCOIS)            \
  X(FOULASTYEARCOIS)            \
  X(FIVLASTYEARCOIS)            \
  X(SLASTYEARCO)                \
  X(SSECLASTYEARCO)             \
  X(STHILASTYEARCO)             \
  X(SFOULASTYEARCO)             \
  X(SFIVLASTYEARCO)             \
  X(REPCUSTLISTOPT)             \
  X(REPSUPLISTOPT)              \
  X(REPPRODLISTOPT)             \
  X(REPAGEINGBYDATE)            \
  X(REPUSERRATEPROMPT)          \
  X(REPUSERRATECB)              \
  X(INCLCHLNQTY)                \
  X(INCLFREEQTY)                \
  X(INCLRPLQTY)                 \
  X(ADDTAX)                     \
  X(ADDABT)                     \
  X(LESSRTN)                    \
  X(LESSEXPBRK)                 \
  X(LESSDISC)                   \
  X(PRINTZEROQTY)               \
  X(PRINTFREEQTY)               \
  X(PRINTREPLQTY)               \
  X(NILTRANPROD)

}  // namespace

SYSCONSTCLASS::SYSCONSTCLASS() {
  // The member initialisers hold the defaults; the report texts come from
  // INITREPCONST so that both agree.
  INITREPCONST();
}

const rt::ClassInfo& SYSCONSTCLASS::klass() {
  static const rt::ClassInfo c = [] {
    rt::ClassInfo k = rt::ClassInfo("SYSCONSTCLASS").factory([] {
      return rt::Ref<rt::Object>(rt::make_ref<SYSCONSTCLASS>());
    });
#define QUIM_BIND(name) detail::bind(k, sys_kinds(), #name, &SYSCONSTCLASS::name);
    QUIM_SYSCONST_FIELDS(QUIM_BIND)
#undef QUIM_BIND
    std::move(k)
        .method("INITREPCONST",
                [](rt::Object& o, std::span<const rt::Usual>) {
                  static_cast<SYSCONSTCLASS&>(o).INITREPCONST();
                  // Objects reached by name are always held by a Ref.
                  return o.ref_count() > 0 ? rt::Usual(rt::Ref<rt::Object>(&o)) : rt::Usual();
                })
        .method("GETINVSRARRAY",
                [](rt::Object& o, std::span<const rt::Usual> args) {
                  bool to = !args.empty() && args[0].is_logic() && args[0].as_logic();
                  return rt::Usual(static_cast<SYSCONSTCLASS&>(o).GETINVSRARRAY(to));
                })
        .access("PBATTRIBLISTPROMPT",
                [](rt::Object& o) { return rt::Usual(static_cast<SYSCONSTCLASS&>(o).PBATTRIBLISTPROMPT()); });
    return k;
  }();
  return c;
}

bool SYSCONSTCLASS::field_kind(rt::Symbol name, FieldKind& kind) {
  klass();
  auto it = sys_kinds().find(name);
  if (it == sys_kinds().end()) return false;
  kind = it->second;
  return true;
}

SYSCONSTCLASS& SYSCONSTCLASS::INITREPCONST() {
  REPCUSTLISTOPT = "SC";
  REPSUPLISTOPT = "SC";
  REPPRODLISTOPT = "ATT";
  REPAGEINGBYDATE = "GLDATE";
  REPUSERRATEPROMPT.clear();
  REPUSERRATECB.clear();
  return *this;
}

rt::Array SYSCONSTCLASS::GETINVSRARRAY(bool transfer_out) const {
  rt::Array kinds;
  // MENUITEMS is looked for within the texts, as the $ operator does: an
  // empty code occurs in both.
  auto within = [this](std::string_view set) { return set.find(MENUITEMS) != std::string_view::npos; };
  if (within("W/B")) kinds.add(rt::Array{rt::Usual(WSALEPRMPT), rt::Usual("C")});
  if (within("D/B")) kinds.add(rt::Array{rt::Usual(DISTPRMPT), rt::Usual("S")});
  std::string pk = util::trim(PKINVNAME);
  if (!pk.empty()) kinds.add(rt::Array{rt::Usual(pk), rt::Usual("A")});
  if (transfer_out) kinds.add(rt::Array{rt::Usual(util::trim(TOINVNAME)), rt::Usual("O")});
  return kinds;
}

std::string SYSCONSTCLASS::PBATTRIBLISTPROMPT() const {
  return REPPRODLISTOPT == "GEN" ? "Generic List" : "Attributes List";
}

}  // namespace quim::settings
