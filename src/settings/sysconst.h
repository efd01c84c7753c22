// The system constants object: the inventory and trade settings of the open
// company.
//
// One instance lives for the whole run (see constants.h). Its fields start at
// the defaults below, are refilled from the parameter table whenever the
// constants of a company or principal are restored (params.h), and are
// written directly by the settings dialog and the built-in principal
// set-ups. Every other part of the program reads the fields by name, in C++
// directly and from stored text through the instance variables of the class
// (rt::Object get/set). A field holds whatever its last writer gave it: no
// value is validated here.
//
// Codes are letters compared exactly (upper and lower case apart).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::settings {

// A decimal setting: a double with the display width and decimals it is
// shown and stored with (width 0: the run time's default width).
struct Decimal {
  double value = 0;
  int width = 0;
  int dec = 0;

  constexpr Decimal() = default;
  constexpr Decimal(double v, int w = 0, int d = 0) : value(v), width(w), dec(d) {}
  constexpr operator double() const { return value; }
  rt::Usual usual() const { return rt::Usual::number(value, width, dec); }
  // A number keeps its own width and decimals; anything else is an argument error.
  static Decimal from(const rt::Usual& v);
  friend constexpr bool operator==(const Decimal& a, const Decimal& b) {
    return a.value == b.value && a.width == b.width && a.dec == b.dec;
  }
};

// The text followed by blanks up to the width (never cut).
std::string padded(std::string_view text, std::size_t width);

// The kinds of fields the settings objects hold.
enum class FieldKind : unsigned char { Logical, Integer, Unsigned, Text, Date, Decimal, Single, Array };

class SYSCONSTCLASS final : public rt::Object {
 public:
  // Gives every field its default (INITREPCONST first, then the defaults
  // declared below).
  SYSCONSTCLASS();

  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // The kind of an instance variable, by name; false when the class has none of that name.
  static bool field_kind(rt::Symbol name, FieldKind& kind);

  // Resets the six report-list texts; the twelve logical report constants
  // keep their values.
  SYSCONSTCLASS& INITREPCONST();
  // {caption, series code} of every invoice kind in use: wholesale "C" and
  // distribution "S" by MENUITEMS, the packing-slip invoice "A" when it has a
  // name, and the transfer out "O" when asked for.
  rt::Array GETINVSRARRAY(bool transfer_out = false) const;
  // "Generic List" when REPPRODLISTOPT is "GEN", else "Attributes List".
  std::string PBATTRIBLISTPROMPT() const;

  // Trade, stock and widths
  bool MULTIPCOMP = false;
  bool MEDICAL = false;
  bool STOCKBYBATCH = true;
  bool AUTOBATCHSEL = false;
  bool USEEXPIRY = true;
  bool SALESINBOX = false;
  bool PURCHINBOX = false;
  bool USENEGATIVEACTQTY = false;
  std::int32_t BOTHSTKCTRL = 0;
  bool MULTISERIES = false;
  bool MULTIGODOWN = false;
  std::string DEFLOCATION = "01";
  std::string STOCKCTRL = "1";
  std::string MENUITEMS = "B";
  std::int32_t STOCKBASIS = 2;
  std::string DISCBASIS = "B";
  std::string DISCTYPE = "%";
  bool DISCLESSEX = false;
  std::int32_t ONLYTPDISC = 2;
  std::int32_t REPORTSTYLE = 1;
  std::string BRKGRT = "S";
  std::string EXPIRYRT = "M";
  std::int32_t OVERDUEWARN = 0;
  Decimal OVERDUEAMT = Decimal(100, 0, 1);
  std::int32_t OVERDUEDAYS = 60;
  std::int32_t EXPLIMIT = 93;
  std::int32_t LOCKEXMONTH = 180;
  std::int32_t PDBOXWIDTH = 3;
  std::int32_t STQTYWIDTH = 5;
  std::int32_t STRATEWIDTH = 8;
  std::int32_t DISCWIDTH = 0;
  std::int32_t CARGOWIDTH = 0;
  std::int32_t CMNOWIDTH = 6;
  std::int32_t PRODUCTNAMEWIDTH = 20;
  std::int32_t BHNOWIDTH = 10;
  std::int32_t PDCODEWIDTH = 5;
  std::string INVREMPROMPT = padded("Batch to Print", 15);
  std::int32_t INVREMWIDTH = 0;
  bool INVREMSELECT = false;

  // Standard values
  std::string DEFAULTBATCH = std::string(10, ' ');
  std::string STD_TXTYPE = std::string(5, ' ');
  std::string STD_SP = std::string(5, ' ');
  std::int32_t TAXPERIOD = 6;
  std::string CDTAXOPT = "TTTT";
  std::string BOXLOOSEFLAG = "L";
  std::int32_t SCH_CUST = 9;
  std::int32_t SUPSCISNO = 10;
  std::string PKPYTOPT = "R";
  std::string STD_MSG = std::string(80, ' ');
  std::string VATINVTXSEQNO;
  std::string DEFAULTSSR = "A";
  std::string SALESINVSR = "A";
  std::string PURCHINVSR = "A";
  std::string WILDBHNO = "***";
  Decimal FIRSTLOTNO = Decimal(999000000001.0, 15, 0);
  rt::Date HISTORYDT;
  std::int32_t HISTNODAYS = 3;
  std::string TRNLOGSERIES = padded("/S/C/A/O/K/P/I/p/o/m/t/H/U/B/L/D/TX/PD/CU/Rc/FO/FH/", 60);
  std::string DUESERIES = "C";
  std::string REPLADJSR = "CSAO";
  Decimal REPLADJPR = Decimal(90, 0, 1);
  std::string EXPDATEFORMAT = "MM/YYYY";
  std::string WPOSTMETHOD = "B";
  std::string SINVTYPE = "D";
  std::string PKINVTYPE = "D";
  std::string TOINVTYPE = "D";

  // Entry behaviour, locks and messages
  bool INVEDIT = false;
  bool EDTCDBYDD = false;
  bool PKTOINV = false;
  bool PKCRLIMIT = false;
  bool CHECKPKTOSALE = false;
  bool AUTORCPOST = true;
  bool EDTPIVOUCHER = true;
  bool RECALLRATES = false;
  bool HISTPURCH = false;
  bool LYHISTORY = true;
  bool HISTLOCKSALE = true;
  bool UPDTXINBATCH = false;
  bool CASHCOUNTER = false;
  bool CUDLBILLLOCK = false;
  bool LOCKPRINTEDINVOICE = false;
  bool LOCKINVDATE = false;
  bool SHOWDISCRCPT = false;
  bool RCPTCUSPWISE = false;
  bool SPCUFLAG = false;
  bool ASKUPDSCHEME = false;
  bool TRNLAST3PDTL = true;
  bool TRNLAST3SDTL = true;
  bool ANYSUP = false;
  bool ANYCUST = false;
  bool DISPNETSALERATE = false;
  bool SHORTKEYONVIEW = true;
  bool EDTBHINSALE = false;
  bool SHOWHOLDMSG = false;
  bool SCHNOTISSUE = false;
  bool MSGBLNKSCH = false;
  bool MSGSCHDIFF = false;
  bool DIFFTAXMSG = false;
  bool STFALLOW = false;
  bool POSTINSPAC = false;
  bool MDRTINCRNOTE = true;
  bool ITEMBYCODE = false;
  bool LINKPO = true;
  bool CMASCASH = false;
  bool POSTTRANSFEROUT = false;
  bool SPOUTSTANDING = false;

  // Which invoice and note fields may be edited
  bool EDTPRICE = false;
  bool EDTBATCH = true;
  bool EDTSCHDISC = false;
  bool EDTSCHDISCP = false;
  bool EDTBILLINGRATE = false;
  bool EDTFREEQTY = true;
  bool EDTEXDUTY = false;
  bool EDTTAXTYPE = false;
  bool EDTREPLQTY = false;
  bool EDTCDISC = false;
  bool EDTCASHRECD = true;
  bool EDTDISCTYPE = false;
  bool EDTCDISCON = false;
  bool EDTDISCOUNT = true;
  bool EDTLOTDISC = false;
  bool EDTLOTDISCP = false;
  bool EDTDDINFO = false;
  bool EDTHDRDISC = true;
  bool EDTPDOPSTK = false;
  bool EDTCDPRICE = true;
  bool ROUNDIT = true;
  rt::Date ROUNDDT;
  bool ROUNDITCR = true;
  rt::Date ROUNDDTCR;
  bool SHOWDISCPD = false;
  bool SHOWDISCCU = false;
  bool SHOWDISCSU = false;
  bool FOCUSONOK = false;

  // Posting accounts (account codes of the default chart)
  std::string DISC_AC = "DISCOUN";
  std::string CDISC_AC = "REBATE ";
  std::string ROUND_AC = "ROA    ";
  std::string OTH_AC = "FRGHT-O";
  std::string FREIGHT_AC = "FREIGHT";
  std::string OCT_AC = "OCTROI ";
  std::string TXDIFAC = "TXDIFAC";
  std::string REBATEAC = "REBATE ";
  std::string INTRAC = "INTREST";
  std::string TCS_TCSAC = "TCS_TCS";
  std::string TCS_SCAC = "TCS_SC";
  std::string TCS_EDUAC = "TCS_EDU";

  // Captions of invoice kinds, prices and sales-force levels
  std::string WSALEPRMPT = "Wholesale";
  std::string DISTPRMPT = "Distribution";
  std::string PKINVNAME = std::string(15, ' ');
  std::string TOINVNAME = "Transfer";
  std::string PURPRMPT = "Purchase Invoice";
  std::string TRNINPRMPT = "Transfer In";
  std::string SALEPRMPT = "Sale Rate";
  std::string TRADEPRMPT = "Trade Rate";
  std::string MSRPRMPT = "MSR";
  std::string DMPRMPT = "DM";
  std::string RMPRMPT = "RM";
  std::string ZMPRMPT = "ZM";
  std::string BTNAME = padded("Batch No.", 10);
  std::string RSTPRMPT = padded("TIN", 8);
  std::string TAXPRMPT = padded("VAT", 8);
  std::string MSRRT = padded("MSR", 6);
  std::string OTHPRICE = padded("INST.", 8);
  std::string DRUGLICNO = padded("DL No.", 13);

  // Head-office options, previous years and document variables
  bool GENCOMSRNO = false;
  bool GENRETCOMSRNO = false;
  bool SHOWDISCMAST = false;
  bool JZQPRINTINVOICE = true;
  bool HIDEMODRCPT = true;
  bool LRNOTMODIFICATION = true;
  bool UPDATETAX = false;
  bool CLEANTAX = true;
  float SCRATE = 0.0f;
  bool HIDEREPARAM = false;
  bool HIDEMENUWINDOW = true;
  std::string LASTYEARCOIS = std::string(5, ' ');
  std::string SECLASTYEARCOIS = std::string(5, ' ');
  std::string THILASTYEARCOIS = std::string(5, ' ');
  std::string FOULASTYEARCOIS = std::string(5, ' ');
  std::string FIVLASTYEARCOIS = std::string(5, ' ');
  std::string SLASTYEARCO = std::string(10, ' ');
  std::string SSECLASTYEARCO = std::string(10, ' ');
  std::string STHILASTYEARCO = std::string(10, ' ');
  std::string SFOULASTYEARCO = std::string(10, ' ');
  std::string SFIVLASTYEARCO = std::string(10, ' ');

  // Report constants (INITREPCONST resets the six texts)
  std::string REPCUSTLISTOPT = "SC";
  std::string REPSUPLISTOPT = "SC";
  std::string REPPRODLISTOPT = "ATT";
  std::string REPAGEINGBYDATE = "GLDATE";
  std::string REPUSERRATEPROMPT;
  std::string REPUSERRATECB;
  bool INCLCHLNQTY = false;
  bool INCLFREEQTY = false;
  bool INCLRPLQTY = false;
  bool ADDTAX = false;
  bool ADDABT = false;
  bool LESSRTN = false;
  bool LESSEXPBRK = false;
  bool LESSDISC = false;
  bool PRINTZEROQTY = false;
  bool PRINTFREEQTY = false;
  bool PRINTREPLQTY = false;
  bool NILTRANPROD = false;
};

}  // namespace quim::settings
