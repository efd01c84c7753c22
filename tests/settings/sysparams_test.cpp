#include "settings/sysparams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "platform/runtime/error.h"
#include "util/strings.h"

using namespace quim;
using namespace quim::settings;
using quim::settings::testing::SettingsTest;

namespace {

const char* const kEmptyDate = nullptr;  // the empty date's text in the run-wide format

struct Expected {
  const char* name;
  char type;
  const char* text;  // CONVERTINTOSTR of the initial value
};

// Every parameter in the order the parameter list gathers them, with the
// text a fresh set of settings objects stores for it.
const Expected kAll[] = {
    {"MULTIPCOMP", 'L', "F"},
    {"MEDICAL", 'L', "F"},
    {"STOCKBYBATCH", 'L', "T"},
    {"USEEXPIRY", 'L', "T"},
    {"SALESINBOX", 'L', "F"},
    {"PURCHINBOX", 'L', "F"},
    {"PDBOXWIDTH", 'N', "3"},
    {"USENEGATIVEACTQTY", 'L', "F"},
    {"BOTHSTKCTRL", 'N', "0"},
    {"INVREMPROMPT", 'S', "Batch to Print"},
    {"INVREMWIDTH", 'N', "0"},
    {"INVREMSELECT", 'L', "F"},
    {"CARGOWIDTH", 'N', "0"},
    {"CMNOWIDTH", 'N', "6"},
    {"STRATEWIDTH", 'N', "8"},
    {"STQTYWIDTH", 'N', "5"},
    {"DISCWIDTH", 'N', "0"},
    {"EXPLIMIT", 'N', "93"},
    {"MENUITEMS", 'S', "B"},
    {"REPORTSTYLE", 'N', "1"},
    {"STOCKBASIS", 'N', "2"},
    {"DISCBASIS", 'S', "B"},
    {"DISCLESSEX", 'L', "F"},
    {"DISCTYPE", 'S', "%"},
    {"OVERDUEWARN", 'N', "0"},
    {"ONLYTPDISC", 'N', "2"},
    {"BRKGRT", 'S', "S"},
    {"EXPIRYRT", 'S', "M"},
    {"STOCKCTRL", 'S', "1"},
    {"OVERDUEAMT", 'N', "100.0"},
    {"OVERDUEDAYS", 'N', "60"},
    {"AUTOBATCHSEL", 'L', "F"},
    {"VATINVTXSEQNO", 'S', ""},
    {"PRODUCTNAMEWIDTH", 'N', "20"},
    {"MULTIGODOWN", 'L', "F"},
    {"MULTISERIES", 'L', "F"},
    {"DEFLOCATION", 'S', "01"},
    {"DEFAULTSSR", 'S', "A"},
    {"DEFAULTBATCH", 'S', ""},
    {"STD_TXTYPE", 'S', ""},
    {"STD_SP", 'S', ""},
    {"SUPSCISNO", 'N', "10"},
    {"SCH_CUST", 'N', "9"},
    {"PDCODEWIDTH", 'N', "5"},
    {"STD_MSG", 'S', ""},
    {"TAXPERIOD", 'N', "6"},
    {"CDTAXOPT", 'S', "TTTT"},
    {"BOXLOOSEFLAG", 'S', "L"},
    {"INVEDIT", 'L', "F"},
    {"AUTORCPOST", 'L', "T"},
    {"EDTPIVOUCHER", 'L', "T"},
    {"RECALLRATES", 'L', "F"},
    {"EDTCDBYDD", 'L', "F"},
    {"PKTOINV", 'L', "F"},
    {"PKDUELOCKED", 'L', "F"},
    {"CHECKPKTOSALE", 'L', "F"},
    {"HISTORYDT", 'D', kEmptyDate},
    {"HISTNODAYS", 'N', "3"},
    {"HISTPURCH", 'L', "F"},
    {"LYHISTORY", 'L', "T"},
    {"HISTLOCKSALE", 'L', "T"},
    {"UPDTXINBATCH", 'L', "F"},
    {"SHOWDISCRCPT", 'L', "F"},
    {"CASHCOUNTER", 'L', "F"},
    {"RCPTCUSPWISE", 'L', "F"},
    {"CUDLBILLLOCK", 'L', "F"},
    {"PKPYTOPT", 'S', "R"},
    {"ASKUPDSCHEME", 'L', "F"},
    {"MSGBLNKSCH", 'L', "F"},
    {"TRNLAST3PDTL", 'L', "T"},
    {"TRNLAST3SDTL", 'L', "T"},
    {"SCHNOTISSUE", 'L', "F"},
    {"LOCKSPRINT", 'L', "F"},
    {"SHOWNPRICE", 'L', "F"},
    {"SHORTKEYONVIEW", 'L', "T"},
    {"LOCKINVDATE", 'L', "F"},
    {"EDTBHINSALE", 'L', "F"},
    {"MSGSCHDIFF", 'L', "F"},
    {"ANYSUP", 'L', "F"},
    {"ANYCUST", 'L', "F"},
    {"ROUNDDT", 'D', kEmptyDate},
    {"ROUNDIT", 'L', "T"},
    {"ROUNDDTCR", 'D', kEmptyDate},
    {"ROUNDITCR", 'L', "T"},
    {"EDTDISCTYPE", 'L', "F"},
    {"EDTREPLQTY", 'L', "F"},
    {"EDTFREEQTY", 'L', "T"},
    {"EDTBATCH", 'L', "T"},
    {"EDTDISCOUNT", 'L', "T"},
    {"EDTCASHRECD", 'L', "T"},
    {"EDTTAXTYPE", 'L', "F"},
    {"EDTPRICE", 'L', "F"},
    {"EDTBILLINGRATE", 'L', "F"},
    {"EDTLOTDISC", 'L', "F"},
    {"EDTSCHDISC", 'L', "F"},
    {"EDTEXDUTY", 'L', "F"},
    {"EDTCDISC", 'L', "F"},
    {"EDTCDISCON", 'L', "F"},
    {"EDTDDINFO", 'L', "F"},
    {"EDTCDPRICE", 'L', "T"},
    {"EDTHDRDISC", 'L', "T"},
    {"EDTPDOPSTK", 'L', "F"},
    {"SHOWHOLDMSG", 'L', "F"},
    {"FIRSTLOTNO", 'N', "999000000001"},
    {"SHOWDISCPD", 'L', "F"},
    {"SHOWDISCCU", 'L', "F"},
    {"SHOWDISCSU", 'L', "F"},
    {"PR3DECIMAL", 'N', "2"},
    {"EDTLOTDISCP", 'L', "F"},
    {"EDTSCHDISCP", 'L', "F"},
    {"DISC_AC", 'S', "DISCOUN"},
    {"CDISC_AC", 'S', "REBATE"},
    {"ROUND_AC", 'S', "ROA"},
    {"OTH_AC", 'S', "FRGHT-O"},
    {"FREIGHT_AC", 'S', "FREIGHT"},
    {"OCT_AC", 'S', "OCTROI"},
    {"TXDIFAC", 'S', "TXDIFAC"},
    {"BTNAME", 'S', "Batch No."},
    {"MSRRT", 'S', "MSR"},
    {"RSTPRMPT", 'S', "TIN"},
    {"TAXPRMPT", 'S', "VAT"},
    {"OTHPRICE", 'S', "INST."},
    {"DRUGLICNO", 'S', "DL No."},
    {"PKINVNAME", 'S', ""},
    {"TOINVNAME", 'S', "Transfer"},
    {"WSALEPRMPT", 'S', "Wholesale"},
    {"DISTPRMPT", 'S', "Distribution"},
    {"MSRPRMPT", 'S', "MSR"},
    {"DMPRMPT", 'S', "DM"},
    {"RMPRMPT", 'S', "RM"},
    {"ZMPRMPT", 'S', "ZM"},
    {"PURPRMPT", 'S', "Purchase Invoice"},
    {"TRNINPRMPT", 'S', "Transfer In"},
    {"SALEPRMPT", 'S', "Sale Rate"},
    {"TRADEPRMPT", 'S', "Trade Rate"},
    {"SALESINVSR", 'S', "A"},
    {"PURCHINVSR", 'S', "A"},
    {"WILDBHNO", 'S', "***"},
    {"REPLADJSR", 'S', "CSAO"},
    {"MDRTINCRNOTE", 'L', "T"},
    {"STFALLOW", 'L', "F"},
    {"POSTINSPAC", 'L', "F"},
    {"REPLADJPR", 'N', "90.0"},
    {"TRNLOGSERIES", 'S', "/S/C/A/O/K/P/I/p/o/m/t/H/U/B/L/D/TX/PD/CU/Rc/FO/FH/"},
    {"DUESERIES", 'S', "C"},
    {"EXPDATEFORMAT", 'S', "MM/YYYY"},
    {"HIDEREPARAM", 'L', "F"},
    {"HIDEMENUWINDOW", 'L', "T"},
    {"SPCUFLAG", 'L', "F"},
    {"SINVPDFOCUS", 'S', "N"},
    {"SINVTYPE", 'S', "D"},
    {"PKINVTYPE", 'S', "D"},
    {"TOINVTYPE", 'S', "D"},
    {"WPOSTMETHOD", 'S', "B"},
    {"WSCASH", 'L', "F"},
    {"LINKPO", 'L', "T"},
    {"LOCKEXMONTH", 'N', "180"},
    {"POSTTFROUT", 'L', "F"},
    {"SPOUTSTANDING", 'L', "F"},
    {"DIFFTAXMSG", 'L', "F"},
    {"BHNOWIDTH", 'N', "10"},
    {"REBATEAC", 'S', "REBATE"},
    {"INTRAC", 'S', "INTREST"},
    {"LASTYEARCOIS", 'S', ""},
    {"LAST2YEARCOIS", 'S', ""},
    {"LAST3YEARCOIS", 'S', ""},
    {"LAST4YEARCOIS", 'S', ""},
    {"LAST5YEARCOIS", 'S', ""},
    {"SLASTYEARCO", 'S', ""},
    {"SSECLASTYEARCO", 'S', ""},
    {"STHILASTYEARCO", 'S', ""},
    {"SFOULASTYEARCO", 'S', ""},
    {"SFIVLASTYEARCO", 'S', ""},
    {"TXRATE1", 'N', "1.0"},
    {"TXRATE4", 'N', "4.0"},
    {"TXRATE12", 'N', "12.5"},
    {"GPCDWIDTH", 'N', "5"},
    {"SCRATE", 'N', "0.00"},
    {"CLEANTAX", 'L', "T"},
    {"GENCOMSRNO", 'L', "F"},
    {"GENRETCOMSRNO", 'L', "F"},
    {"JZQPRINTINVOICE", 'L', "T"},
    {"UPDATETAXTYPE", 'L', "F"},
    {"HIDEMODRCPT", 'L', "T"},
    {"LRNOTMODIFICATION", 'L', "T"},
    {"SHOWDISCMAST", 'L', "F"},
};

// The order in which the loader seeks the settings.
const char* const kLoadOrder =
    "MEDICAL, STOCKBYBATCH, USEEXPIRY, SALESINBOX, PURCHINBOX, PDBOXWIDTH, USENEGATIVEACTQTY, BOTHSTKCTRL, "
    "INVREMPROMPT, INVREMWIDTH, INVREMSELECT, CARGOWIDTH, CMNOWIDTH, STRATEWIDTH, STQTYWIDTH, DISCWIDTH, "
    "EXPLIMIT, MENUITEMS, REPORTSTYLE, STOCKBASIS, DISCBASIS, DISCLESSEX, DISCTYPE, OVERDUEWARN, ONLYTPDISC, "
    "BRKGRT, EXPIRYRT, STOCKCTRL, OVERDUEAMT, OVERDUEDAYS, AUTOBATCHSEL, VATINVTXSEQNO, PRODUCTNAMEWIDTH, "
    "MULTIGODOWN, MULTISERIES, DEFLOCATION, DEFAULTSSR, DEFAULTBATCH, STD_TXTYPE, STD_SP, SUPSCISNO, "
    "SCH_CUST, PDCODEWIDTH, STD_MSG, TAXPERIOD, CDTAXOPT, BOXLOOSEFLAG, INVEDIT, AUTORCPOST, EDTPIVOUCHER, "
    "RECALLRATES, EDTCDBYDD, PKTOINV, PKDUELOCKED, CHECKPKTOSALE, HISTORYDT, HISTNODAYS, HISTPURCH, "
    "LYHISTORY, HISTLOCKSALE, UPDTXINBATCH, SHOWDISCRCPT, CASHCOUNTER, RCPTCUSPWISE, CUDLBILLLOCK, PKPYTOPT, "
    "ASKUPDSCHEME, MSGBLNKSCH, TRNLAST3PDTL, TRNLAST3SDTL, SCHNOTISSUE, LOCKSPRINT, SHOWNPRICE, "
    "SHORTKEYONVIEW, LOCKINVDATE, EDTBHINSALE, MSGSCHDIFF, ANYSUP, ANYCUST, ROUNDDT, ROUNDIT, ROUNDDTCR, "
    "ROUNDITCR, EDTDISCTYPE, EDTREPLQTY, EDTFREEQTY, EDTBATCH, EDTDISCOUNT, EDTCASHRECD, EDTTAXTYPE, "
    "EDTPRICE, EDTBILLINGRATE, EDTLOTDISC, EDTSCHDISC, EDTEXDUTY, EDTCDISC, EDTCDISCON, EDTDDINFO, "
    "EDTCDPRICE, EDTHDRDISC, EDTPDOPSTK, SHOWHOLDMSG, FIRSTLOTNO, SHOWDISCPD, SHOWDISCCU, SHOWDISCSU, "
    "PR3DECIMAL, EDTLOTDISCP, EDTSCHDISCP, DISC_AC, CDISC_AC, ROUND_AC, OTH_AC, FREIGHT_AC, OCT_AC, TXDIFAC, "
    "BTNAME, MSRRT, RSTPRMPT, TAXPRMPT, OTHPRICE, DRUGLICNO, PKINVNAME, TOINVNAME, WSALEPRMPT, DISTPRMPT, "
    "MSRPRMPT, DMPRMPT, RMPRMPT, ZMPRMPT, PURPRMPT, TRNINPRMPT, SALEPRMPT, TRADEPRMPT, SALESINVSR, "
    "PURCHINVSR, WILDBHNO, REPLADJSR, MDRTINCRNOTE, STFALLOW, POSTINSPAC, REPLADJPR, TRNLOGSERIES, "
    "DUESERIES, EXPDATEFORMAT, HIDEREPARAM, HIDEMENUWINDOW, SPCUFLAG, SINVPDFOCUS, SINVTYPE, PKINVTYPE, "
    "TOINVTYPE, WPOSTMETHOD, WSCASH, LINKPO, LOCKEXMONTH, POSTTFROUT, SPOUTSTANDING, DIFFTAXMSG, BHNOWIDTH, "
    "REBATEAC, INTRAC, LASTYEARCOIS, LAST2YEARCOIS, LAST3YEARCOIS, LAST4YEARCOIS, LAST5YEARCOIS, "
    "SLASTYEARCO, SSECLASTYEARCO, STHILASTYEARCO, SFOULASTYEARCO, SFIVLASTYEARCO, TXRATE1, TXRATE4, "
    "TXRATE12, GPCDWIDTH, SCRATE, CLEANTAX, GENCOMSRNO, GENRETCOMSRNO, JZQPRINTINVOICE, UPDATETAXTYPE, "
    "HIDEMODRCPT, LRNOTMODIFICATION, SHOWDISCMAST";

}  // namespace

TEST_F(SettingsTest, FreshParameterListHoldsEveryInitialValueInOrder) {
  ASSERT_TRUE(ADDSYSPARAMETERS());
  rt::Array list = g("SYSCONSTARRAY").as_array();
  ASSERT_EQ(list.size(), std::size(kAll));
  std::string empty_date = util::trim(rt::Date().dtoc());
  for (std::size_t i = 0; i < std::size(kAll); ++i) {
    const Expected& e = kAll[i];
    rt::Array row = list[i + 1].as_array();
    ASSERT_EQ(row.size(), 7u);
    EXPECT_EQ(row[1].str(), e.name);
    EXPECT_EQ(row[5].str(), std::string(1, e.type)) << e.name;
    std::string expected = e.text ? e.text : empty_date;
    for (int el = 2; el <= 4; ++el)
      EXPECT_EQ(util::CONVERTINTOSTR(row[el], row[5].str()), expected) << e.name << " element " << el;
    EXPECT_EQ(row[6].str(), "1");
    EXPECT_EQ(row[7].str(), "WVCONST.DBF");
  }
}

TEST(SysParams, TablesHaveTheirSizesAndTheLoadOrder) {
  EXPECT_EQ(system_params().size(), 38u);
  EXPECT_EQ(default_params().size(), 42u);
  EXPECT_EQ(edit_params().size(), 30u);
  EXPECT_EQ(posting_params().size(), 7u);
  EXPECT_EQ(prompt_params().size(), 21u);
  EXPECT_EQ(others_params().size(), 22u);
  EXPECT_EQ(praxvx_params().size(), 17u);
  EXPECT_EQ(extra_params().size(), 9u);
  std::string order;
  for (const ParamDef& d : all_params()) {
    if (d.name == "MULTIPCOMP") continue;
    if (!order.empty()) order += ", ";
    order += d.name;
  }
  EXPECT_EQ(order, kLoadOrder);
  // Names are unique.
  for (const ParamDef& d : all_params()) EXPECT_EQ(find_param(d.name), &d) << d.name;
  // Every field the tables name exists in the system constants object.
  for (const ParamDef& d : all_params()) {
    if (d.home == ParamHome::GlobalOnly) continue;
    FieldKind k{};
    EXPECT_TRUE(SYSCONSTCLASS::field_kind(rt::Symbol(d.field), k)) << d.field;
  }
}

TEST_F(SettingsTest, RowsReadTheirFieldsWhereNamesDiffer) {
  sys->PKCRLIMIT = true;
  sys->LOCKPRINTEDINVOICE = true;
  sys->DISPNETSALERATE = true;
  sys->CMASCASH = true;
  sys->POSTTRANSFEROUT = true;
  sys->UPDATETAX = true;
  global->values[rt::Symbol("THILASTYEARCOIS")] = rt::Usual("00042");
  global->values[rt::Symbol("TAXRATE4")] = rt::Usual::number(5.0, 0, 1);
  global->values[rt::Symbol("PR3DECIMAL")] = rt::Usual(3);
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"PKDUELOCKED", "T"}, {"LOCKSPRINT", "T"},    {"SHOWNPRICE", "T"},        {"WSCASH", "T"},
      {"POSTTFROUT", "T"},  {"UPDATETAXTYPE", "T"}, {"LAST3YEARCOIS", "00042"}, {"TXRATE4", "5.0"},
      {"PR3DECIMAL", "3"},  {"SINVPDFOCUS", "N"},
  };
  for (const Case& c : cases) {
    rt::Array row = build_param_row(*find_param(c.name));
    EXPECT_EQ(util::CONVERTINTOSTR(row[3], row[5].str()), c.text) << c.name;
  }
  sys->ITEMBYCODE = true;
  EXPECT_EQ(build_param_row(*find_param("SINVPDFOCUS"))[3].str(), "C");
  // ITEMBYCODE is stored only as SINVPDFOCUS.
  EXPECT_EQ(find_param("ITEMBYCODE"), nullptr);
}

TEST_F(SettingsTest, EachBuildIsANewArrayAndCarriesThePrincipal) {
  rt::Array a = EDITTABARRAY();
  rt::Array b = EDITTABARRAY();
  ASSERT_EQ(a.size(), 30u);
  EXPECT_FALSE(a.same(b));
  EXPECT_FALSE(a[1].as_array().same(b[1].as_array()));
  a[1].as_array()[4] = rt::Usual("changed");
  EXPECT_TRUE(b[1].as_array()[4].is_date());
  // The nine parameters of no table are in the list only.
  for (auto build : {&SYSTEMTABARRAY, &DEFAULTTABARRAY, &EDITTABARRAY, &POSTINGTABARRAY, &PROMPTTABARRAY,
                     &OTHERSTABARRAY, &PRAXVXTABARRAY}) {
    rt::Array rows = build();
    for (const rt::Usual& r : rows.items()) EXPECT_NE(r.as_array()[1].str(), "SCRATE");
  }

  vx->PCOMP = "B";
  vx->INITFILENAME(rt::Usual("B"));
  rt::Array p = POSTINGTABARRAY();
  EXPECT_EQ(p[1].as_array()[6].str(), "B");
  EXPECT_EQ(p[1].as_array()[7].str(), "BWVCONST.DBF");
}

TEST(SysParams, MissingSettingsObjectIsARuntimeError) {
  set_sysconst({});
  EXPECT_THROW(SYSTEMTABARRAY(), rt::RuntimeError);
  EXPECT_THROW(ADDSYSPARAMETERS(), rt::RuntimeError);
}
