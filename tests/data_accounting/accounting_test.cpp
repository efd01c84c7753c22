// The accounting tables: each is made by the catalogue's check run in the
// shape its users read, and the operations of the accounts, ledger,
// narrations, schedules and voucher types keep their rules, also while
// another station holds a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/accounting/account.h"
#include "data/accounting/glpart.h"
#include "data/accounting/grledger.h"
#include "data/accounting/registry.h"
#include "data/accounting/schedule.h"
#include "data/accounting/tables.h"
#include "data/accounting/vntype.h"
#include "data/catalog.h"
#include "data/inventory/registry.h"
#include "data/dbfcheck.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/record.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "data_inventory/stockrecords_support.h"

namespace {

using namespace quim;
using namespace quim::data::accounting;
using test::AccountingTables;
using test::number;
using test::OtherStation;
using test::text;
using rt::Symbol;
using rt::Usual;
using test::ymd;

// Each table's columns (name, type, width and decimals) and tags, as the
// programs that share the files expect them.
struct Shape {
  const char* table;
  const char* fields;
  const char* tags;
};
// clang-format off
const Shape kShapes[] = {
    {"ACCOUNT",
     "ACISNO C7.0,ACNAME C40.0,ACSTATION C20.0,ACOPBAL F15.2,ACCURBAL F15.2,ACSCISNO N3.0,ACREPBAL F15.2,ACCREDITDY N3.0,ACPNAME C80.0",
     "AC_NM=UPPER(ACNAME)|AC_SR=ACISNO|AC_SC=PADL(ACSCISNO,3,\"0\")+UPPER(ACNAME)"},
    {"CLDTL",
     "ACDATE D8.0,ACISNO C7.0,ACBAL F15.2",
     "CL_DT=DTOS(ACDATE)+ACISNO|CL_AC=ACISNO+DTOS(ACDATE)"},
    {"SCHEDULE",
     "SCISNO N3.0,SCNAME C40.0,SCCODE C1.0,SCGLFLAG L1.0,SCSDFLAG L1.0,SCMISNO N3.0,SCCURBAL F15.2,SCREPBAL F15.2,SCBSFLAG C1.0,SCBSISNO N3.0,SMBSFLAG C1.0",
     "SC_NM=UPPER(SCNAME)|SC_SR=SCISNO|SC_SC=SCMISNO|SC_BS=SCBSFLAG"},
    {"VNTYPE",
     "VTSERIES C3.0,VTNAME C20.0,VTSTDPART C80.0,VTSTDEPART C80.0,VTACISNO C7.0,VTACDRCRFL L1.0,VTACEDITFL L1.0,VTPARTCONT L1.0,VTBKCODE C2.0,VTPRNPART L1.0,VTPRNEPART L1.0,VTCREDITDY N3.0,VTBLOCK C255.0,VTPRNBLOCK C255.0,VTRVPROMPT C10.0,VTRVTYPE C1.0,VTRVDEC N1.0,VTTALLYID C4.0,VTWBLOCK C255.0,VTWPRNBLOC C255.0",
     "VT_NM=UPPER(VTNAME)|VT_SR=VTSERIES"},
    {"STDPART",
     "SPVTSERIES C3.0,SPACISNO C7.0,SPPART C80.0",
     "SP_VAP=SPPART|SP_SR=SPVTSERIES+SPACISNO"},
    {"GRLEDGER",
     "GLVTSERIES C3.0,GLVHNO C6.0,GLISNO C2.0,GLDATE D8.0,GLACISNO C7.0,GLAMOUNT F13.2,GLREFVNO C12.0,GLLINK F13.2,GLLINKED F13.2,GLDUEDATE D8.0,GLEXPORTED C1.0,GLPRTOLD C1.0",
     "GL_SR=GLVTSERIES+GLVHNO+GLISNO|GL_AC=GLACISNO+DTOS(GLDATE)|GL_DT=GLVTSERIES+DTOS(GLDATE)+GLVHNO|GL_DV=DTOS(GLDATE)+GLVTSERIES+GLVHNO"},
    {"GLPART",
     "GPVTSERIES C3.0,GPVHNO C6.0,GPISNO C2.0,GPSEQNO C3.0,GPPART C40.0",
     "GP_SR=GPVTSERIES+GPVHNO+GPISNO+GPSEQNO"},
    {"VHEADER",
     "VHDATE D8.0,VHVTSERIES C3.0,VHNO C6.0,VHACISNO C7.0,VHAMOUNT F13.2,VHREFVNO C10.0,VHREFDATE D8.0,VHPRTOLD C1.0",
     "VH_SR=VHVTSERIES+VHNO|VH_DT=DTOS(VHDATE)+VHVTSERIES+VHNO"},
    {"LINK",
     "LINKGLSR C3.0,LINKGLVN C6.0,LINKGLIS C2.0,LINKEDGLSR C3.0,LINKEDGLVN C6.0,LINKEDGLIS C2.0,LINKAMOUNT F13.2,LINKREMARK C40.0",
     "LINK_SR=LINKGLSR+LINKGLVN+LINKGLIS|LINKD_SR=LINKEDGLSR+LINKEDGLVN+LINKEDGLIS"},
    {"GLLINK",
     "GLVHSR C3.0,GLVHNO C6.0,GLISNO C2.0,GLLINKDATA C255.0",
     "GL_LKNO=GLVHSR+GLVHNO+GLISNO"},
    {"BLEDGER",
     "GLVTSERIES C3.0,GLVHNO C6.0,GLISNO C2.0,GLDATE D8.0,GLACISNO C7.0,GLPART C80.0,GLAMOUNT F13.2,GLREFVNO C12.0,GLLINK F13.2,GLLINKED F13.2,GLDUEDATE D8.0,GLEXPORTED C1.0,GLBDATE D8.0",
     "BGL_SR=GLVTSERIES+GLVHNO+GLISNO|BGL_AC=GLACISNO+DTOS(GLDATE)|BGL_DT=GLVTSERIES+DTOS(GLDATE)+GLVHNO|BGL_DV=DTOS(GLDATE)+GLVTSERIES+GLVHNO|BGL_ACB=GLACISNO+DTOS(GLBDATE)"},
    {"BKTYPE",
     "BKISNO C2.0,BKNAME C30.0,BKTYPE C1.0,BKACISNO C7.0,BKVTSERIES C255.0,BKDRAMT C12.0,BKCRAMT C12.0,BKPAGESKIP L1.0,BKBLOCK C255.0,BKPRNDATE L1.0,BKPRNVNO L1.0,BKPRNREFNO L1.0,BKPRNREFDT L1.0,BKPRNDREF L1.0,BKPRNACNM L1.0,BKPRNACST L1.0,BKPRNSTLEN N2.0,BKPRNACLEN N2.0,BKPRNPART L1.0,BKPRNNET L1.0,BKPRNNETFL L1.0,BKPRNNETCW N2.0,BKDTCD C6.0,BKVNOCD C6.0,BKREFCD C10.0,BKDREFCD C10.0,BKREFDTCD C6.0,BKACCD C30.0,BKSTCD C20.0,BKPARTCD C40.0,BKPARTFL L1.0,BKNETCD C20.0,BKPREBLOCK C255.0,BKENDBLOCK C255.0,BKRECBLOCK C255.0,BKWBLOCK C255.0,BKWPREBLOC C255.0,BKWENDBLOC C255.0,BKWRECBLOC C255.0,BKPRNCODE L1.0",
     "BK_NM=UPPER(BKNAME)|BK_SR=BKISNO"},
    {"BKDETAIL",
     "BDBKISNO C2.0,BDISNO C2.0,BDTYPE C1.0,BDACISNO C7.0,BDSCISNO N3.0,BDDRFLAG C1.0,BDCRFLAG C1.0,BDCOLDESC C20.0,BDCOLWIDTH N2.0,BDCOND C255.0,BDWCOND C255.0",
     "BD_SR=BDBKISNO+BDISNO"},
    {"PDCHDR",
     "PDCSR C3.0,PDCSEQNO N6.0,PDCDATE D8.0,PDCACISNO C7.0,PDCAMTRECD F10.2,PDCREBATE F8.2,PDCINTR F8.2,PDCCHQNO C10.0,PDCCHQDT D8.0,PDCBANK C40.0,PDCPRESENT L1.0,PDCTYPE C1.0,PDCGLVTSR C3.0,PDCGLVHNO C6.0,PDCGLISNO C2.0",
     "PDC_NO=PDCSR+PadL(PDCSEQNO,6,'0')|PDC_DT=DToS(PDCDATE)|PDC_CHDT=DToS(PDCCHQDT)|PDC_SR=PDCGLVTSR+PDCGLVHNO+PDCGLISNO|PDC_AC=PDCACISNO"},
    {"PDCDTL",
     "PD2SR C3.0,PD2SEQNO N6.0,PD2BILLSR C3.0,PD2BILLNO N6.0,PD2BILLAMT F10.2,PD2DUEAMT F10.2,PD2AMTRECD F10.2,PD2REBATE F8.2,PD2INTR F8.2,PD2GLVHNO C6.0,PD2GLISNO C2.0,PD2SHSSR C1.0,PD2BILLDT D8.0,PD2ISNO C2.0",
     "PD2_NO=PD2SR+PadL(PD2SEQNO,6,'0')+PD2ISNO|PD2_SR=PD2BILLSR+PD2GLVHNO+PD2GLISNO"},
    {"IHEADER",
     "IHNO N5.0,IHDATE D8.0,IHBASIS C1.0,IHSCISNO N3.0,IHACISNO C7.0,IHDATEFROM D8.0,IHDATEUPTO D8.0,IHRATE F7.2,IHPRODUCT F14.0,IHINTEREST F14.2,IHETYPE C1.0",
     "IH_SR=IHNO"},
    {"IDETAIL",
     "IDIHNO N5.0,IDGLSERIES C3.0,IDGLVHNO C6.0,IDGLISNO C2.0,IDGLDATE D8.0,IDGLAMOUNT F15.2,IDDATE D8.0,IDPART C80.0,IDAMOUNT F15.2,IDBALANCE F15.2,IDDAYS N7.0,IDRATE F7.2,IDREFVNO C10.0",
     "ID_DT=PADL(IDIHNO,5,\"0\")+DTOS(IDGLDATE)|ID_SR=PADL(IDIHNO,5,\"0\")+DTOS(IDDATE)"},
    {"INTCRDR",
     "ENTRYNO N6.0,RCPTNO C9.0,RCPTDT D8.0,ACISNO C7.0,INVNO C9.0,INVDT D8.0,DUEDT D8.0,NETAMT F13.2,RECDAMT F13.2,CHQNO C20.0,CHQDT D8.0,LTPDAYS N4.0,INTRATE F5.2,INTAMT F13.2,CREATE L1.0,CRDRNO C9.0,DUEAMT F13.2",
     "ENTRYNO=ENTRYNO|RCPTNO=RCPTNO+INVNO+DToS(INVDT)|INVNO=ACISNO+INVNO+DToS(INVDT)|INVRCPT=INVNO+DToS(RCPTDT)"},
    {"CHQISSUE",
     "CHQSEQNO N6.0,CHQRECDDT D8.0,CHQNO C10.0,CHQDATE D8.0,CHQBACISNO C7.0,CHQPACISNO C7.0,CHQAMOUNT F15.2,CHQFORPDC L1.0,CHQREMARK C80.0,CHQVHSR C3.0,CHQVHNO C6.0,CHQPAYEE C80.0",
     "CH_SQ=CHQSEQNO|CH_NO=CHQNO"},
    {"STATION",
     "SNNAME C15.0,SNSTDCODE C7.0,SNARNAME C15.0,SNRGNAME C15.0,SNOCTRT F5.2,SNOCTTYPE C1.0,SNSTATE C20.0",
     "Sn_nm=UPPER(SNNAME)"},
    {"AREA",
     "ARNAME C15.0",
     "AR_nm=UPPER(ARNAME)"},
    {"REGION",
     "RGNAME C15.0",
     "Rg_nm=UPPER(RGNAME)"},
    {"LOCALITY",
     "LOCNAME C20.0,LOCREMARK C255.0",
     "LOC_NM=UPPER(LOCNAME)"},
    {"ACADDRES",
     "ACISNO C7.0,ACPERSON C40.0,ACADDRESS1 C30.0,ACADDRESS2 C30.0,ACADDRESS3 C30.0,ACSTATION C15.0,ACPINCODE C7.0,ACLOCNAME C20.0,ACPHONE1 C20.0,ACPHONE2 C20.0,ACMOBILE C20.0,ACFAX C20.0,ACPAGER C20.0,ACEMAIL C30.0,ACWEB C30.0,ACREMARK C40.0,ACTIN C20.0,ACTINDT D8.0,ACCSTNO C20.0,ACPAN C10.0,ACCRLIMIT F12.2,ACDESC C80.0",
     "ACADD_SR=ACISNO|ACADD_NM=UPPER(ACPERSON)"},
    {"TDSDTL",
     "TDSSEQNO N6.0,TDSDATE D8.0,ACISNO C7.0,TAXACISNO C7.0,TDSAMT F12.2,TDSSCCODE C7.0,TDSSCAMT F12.2,TDSEDUCODE C7.0,TDSEDUCESS F12.2,WDACISNO C7.0,WDAMOUNT F12.2,CHEQUENO C20.0,BSRCODE C20.0,DEPOSITDT D8.0,TRNCHLNNO C20.0,REMARK C80.0,TDSVHVTSR C3.0,TDSVHNO C6.0,TFRMSEQNO N6.0",
     "TDS_NO=PadL(TDSSEQNO,6,'0')|TDS_AC=ACISNO+DToS(TDSDATE)|TDS_FR=PadL(TFRMSEQNO,6,'0')|TDS_SR=TDSVHVTSR+TDSVHNO"},
    {"TFRMHDR",
     "TFRMSEQNO N6.0,TFRMACISNO C7.0,FRTACKOW C20.0,SECACKOW C20.0,TRDACKOW C20.0,FTHACKOW C20.0,NATURE C20.0,TFRISDATE D8.0,TFRPLACE C30.0,TFRNAME C50.0,TFRDESIG C30.0",
     "TFR_NO=PadL(TFRMSEQNO,6,'0')|TFR_AC=TFRMACISNO"},
    {"VATPAY",
     "VPSEQNO N6.0,VPFRDATE D8.0,VPTODATE D8.0,VPDUEDATE D8.0,VPTAXDUE F12.2,VPDPAMT F12.2,VPDPDATE D8.0,VPDELAY N4.0,VPINTPAY F12.2,VPINTDATE D8.0,VPREMARK C255.0,VPCHLNNO C10.0,VPBACISNO C7.0,VPBRANCH C30.0,VPTNAME C30.0,VPLTFEE F12.2,VPVHVTSR C3.0,VPVHNO C6.0",
     "VP_SR=VPSEQNO|VP_DT=DTOS(VPFRDATE)+DTOS(VPTODATE)"},
    {"ITCDTL",
     "ITCBILLSR C3.0,ITCBILLNO N6.0,ITCBILLDT D8.0,ITCACISNO C7.0,ITCNETAMT F12.2,ITCTAXABLE F12.2,ITCVATAMT F12.2,ITCAMT F12.2,ITCTAXPAY F12.2,ITCFORMNO C20.0",
     "ITC_SR=ITCBILLSR+PadL(ITCBILLNO,6,'0')|ITC_DT=DToS(ITCBILLDT)+ITCACISNO"},
    {"FBTMAST",
     "FBTCODE N3.0,FBTDESC C40.0,FBTATE F7.2",
     "FBT_CD=PadL(FBTCODE,3,'0')"},
    {"FBTAC",
     "FBTCODE N3.0,FBTACISNO C7.0",
     "FBT_CD=PadL(FBTCODE,3,'0')+FBTACISNO"},
    {"DEPHDR",
     "DPHSR C2.0,DPHNO N6.0,DPHDATE D8.0,DPHFRDATE D8.0,DPHTODATE D8.0",
     "DPH_NO=DPHSR+PadL(DPHNO,6,'0')|DPH_DT=DPHSR+DTOS(DPHFRDATE)+DTOS(DPHTODATE)"},
    {"DEPDTL",
     "DPDSR C2.0,DPDNO N6.0,DPDACISNO C7.0,DEPACISNO C7.0,DPDOPBAL F15.2,DPDDR F13.2,DPDCR F13.2,DPDBALAMT F15.2,DPDDPOPBAL F15.2,DPDDPPROV F13.2,DPDDEDADJ F13.2,DPDTDPAMT F15.2,DPDCURBAL F15.2,DPDLCURBAL F15.2,DPDDPRATE F6.2,DPDVHSR C3.0,DPDVHNO C6.0",
     "DPD_NO=DPDSR+PadL(DPDNO,6,'0')"},
    {"DLYEXHDR",
     "DLYENTRYNO N6.0,DLYENTRYDT D8.0,DLYACISNO C7.0,DLYTOTAMT F12.2,DLYREMARK C255.0,DLYCRDR C1.0",
     "DLY_NO=PadL(DLYENTRYNO,6,'0')|DLY_DT=DTOS(DLYENTRYDT)+DLYACISNO"},
    {"DLYEXDTL",
     "EXENTRYNO N6.0,EXACISNO C7.0,EXAMOUNT F12.2,EXREMARK C80.0",
     "DEX_NO=PadL(EXENTRYNO,6,'0')"},
    {"CASHREG",
     "ENTRYNO N4.0,USERCD C5.0,UDATE D8.0,UTIME C15.0,ACISNO C40.0,NARRATION C255.0,AMTRCD F14.2,AMTPAID F14.2,OPBAL F14.2,CLBAL F14.2,SESSION N4.0",
     "CA_CD=DTOS(UDATE)+USERCD+PADL(SESSION,4)+PadL(ENTRYNO,4)|CA_SE=DTOS(UDATE)+PADL(SESSION,4,'0')"},
    {"POSTDUE",
     "PPSR C1.0,PPDATE D8.0",
     "Pp_sr=PPSR+dtos(PPDATE)"},
    {"DXIHDR",
     "SPFLAG C1.0,SEQNO N6.0,FRDT D8.0,TODT D8.0,SLNO C10.0,BOOKNO C10.0,SRNO N5.0,STOCKIST C7.0,SIGNPER C40.0,FILEDT D8.0,TRNTYPE C2.0,TINNO C20.0,TXCDSTR C255.0",
     "DXH_SR=SPFLAG+PadL(SEQNO,6,'0')|DXH_FR=SPFLAG+DTOS(FRDT)+DTOS(TODT)+STOCKIST"},
    {"DXIDTL",
     "SPFLAG C1.0,SEQNO N6.0,BILLDT D8.0,BILLSR C3.0,BILLNO C6.0,SALEAMT F13.2,TAXABLE F13.2,TAXAMT F13.2,NETAMT F13.2,TRNTYPE C2.0",
     "DXD_NO=SPFLAG+PadL(SEQNO ,6,'0')"},
    {"GLHDR",
     "GLVTSERIES C3.0,GLVHNO C6.0,GLACISNO C7.0,GLAMOUNT F13.2,GLCASHCR C1.0,GLDATE D8.0,GLREFNO C20.0,GLREFDT D8.0,GLTINNO C20.0,GLPART C255.0",
     "GLHDV=DToS(GLDATE)+GLVTSERIES+GLVHNO|GLHAD=GLACISNO+DToS(GLDATE)+GLVTSERIES+GLVHNO|GLHVD=GLVTSERIES+DToS(GLDATE)|GLHNO=GLVTSERIES+GLVHNO"},
    {"GLDTL",
     "GLVTSERIES C3.0,GLVHNO C6.0,GLACISNO C10.0,GLAMOUNT F13.2",
     "GLDNO=GLVTSERIES+GLVHNO|GLDAC=GLACISNO"},
    {"VATHDR",
     "GLTRNTYPE C2.0,GLVTSERIES C3.0,GLVHNO C6.0,GLACISNO C7.0,GLACNAME C40.0,GLSTATION C20.0,GLAMOUNT F13.2,GLCASHCR C1.0,GLDATE D8.0,GLREFNO C20.0,GLREFDT D8.0,GLINVNO C20.0,GLINVDT D8.0,GLTINNO C20.0,GLPERMITNO C20.0,GLPART C255.0",
     "VATHDV=DToS(GLDATE)+GLVTSERIES+GLVHNO|VATHAD=GLACISNO+DToS(GLDATE)+GLVTSERIES+GLVHNO|VATHVD=GLVTSERIES+DToS(GLDATE)|VATHNO=GLVTSERIES+GLVHNO|VATHTD=GLTRNTYPE+DToS(GLDATE)"},
    {"VATDTL",
     "GLVTSERIES C3.0,GLVHNO C6.0,GLTXSEQNO C7.0,GLPOSTAMT F13.2,GLTAXAMT F13.2,GLTAXABLE F13.2,GLTAXRATE F8.4",
     "VATDNO=GLVTSERIES+GLVHNO|VATDTX=GLTXSEQNO"},
};
// clang-format on

std::string structure_text(data::DBFSERVER& s) {
  std::string out;
  rt::Array st = s.DBSTRUCT();
  for (std::size_t i = 1; i <= st.size(); ++i) {
    rt::Array r = st[i].as_array();
    if (!out.empty()) out += ',';
    out += r[1].str() + ' ' + r[2].str() + std::to_string(r[3].as_long()) + '.' + std::to_string(r[4].as_long());
  }
  return out;
}

TEST_F(AccountingTables, MixedCaseTagsAnswerTheirUpperCaseNames) {
  make({"STATION", "AREA", "REGION"});
  std::vector<data::CatalogueEntry> marks{{"POSTDUE", "2"}};
  ASSERT_TRUE(data::check_tables(marks, false));
  for (auto [table, tag] : {std::pair{"STATION", "SN_NM"}, std::pair{"AREA", "AR_NM"}, std::pair{"REGION", "RG_NM"},
                            std::pair{"POSTDUE", "PP_SR"}}) {
    rt::Ref<data::DBFSERVER> s = data::create_table(Symbol(table));
    EXPECT_TRUE(s->SETORDER(Usual(tag))) << table;
    EXPECT_EQ(s->INDEXORD(), 1) << table;
  }
}

TEST_F(AccountingTables, EveryTableIsMadeInItsDeclaredShapeThroughItsClass) {
  std::vector<data::CatalogueEntry> list;
  for (const Shape& s : kShapes) list.push_back({s.table, table_decl(s.table).per_principal ? "2" : ""});
  ASSERT_TRUE(data::check_tables(list, false));
  // A second run finds them in shape.
  ASSERT_TRUE(data::check_tables(list, false));
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.table);
    ASSERT_TRUE(rt::find_class(Symbol(shape.table)));
    ASSERT_TRUE(folder_.exists(std::string(table_decl(shape.table).per_principal ? "2" : "") + shape.table + ".DBF"))
        << (folder_.boxes().empty() ? std::string() : folder_.boxes().back().text);
    rt::Ref<data::DBFSERVER> s = data::create_table(Symbol(shape.table));
    ASSERT_TRUE(s && s->USED());
    EXPECT_EQ(structure_text(*s), shape.fields);
    EXPECT_EQ(test::tags_text(*s), shape.tags);
    s->CLOSE();
  }
  // The pending-posting marks are kept per principal company.
  EXPECT_TRUE(folder_.exists("2POSTDUE.DBF"));
  EXPECT_TRUE(folder_.exists("ACCOUNT.DBF"));
  // Other programs read the account table as written.
  EXPECT_EQ(test::dbfread_fields(folder_.path("ACCOUNT.DBF")),
            "ACISNO C7.0,ACNAME C40.0,ACSTATION C20.0,ACOPBAL F15.2,ACCURBAL F15.2,ACSCISNO N3.0,ACREPBAL F15.2,"
            "ACCREDITDY N3.0,ACPNAME C80.0\n0\n");
  for (const std::string& line : folder_.log()) ADD_FAILURE() << line;
}

// ---- narrations ------------------------------------------------------------------------

class Narrations : public AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"GLPART"});
    parts_ = open<GLPART>("GP_SR");
  }
  // The pieces of a key as "SEQ:text|...".
  std::string pieces(const char* item) {
    std::string out;
    parts_->SETORDER(Usual("GP_SR"));
    parts_->SEEK(Usual(line_key("JV", "000001", item)), Usual(true));
    while (!parts_->EOF_() && text(*parts_, "GPISNO") == std::string(item).append(2 - std::string(item).size(), ' ') &&
           text(*parts_, "GPVHNO") == "000001") {
      out += text(*parts_, "GPSEQNO") + ":" + util::rtrim(text(*parts_, "GPPART")) + "|";
      parts_->SKIP(1);
    }
    return out;
  }
  rt::Ref<GLPART> parts_;
};

TEST_F(Narrations, PiecesAreRewrittenCutAndJoined) {
  const std::string long_text = std::string(40, 'a') + std::string(40, 'b') + std::string(15, 'c');
  ASSERT_TRUE(parts_->PUTPART("JV", "000001", "\x80\x80", long_text));
  EXPECT_EQ(pieces("\x80\x80"), "001:" + std::string(40, 'a') + "|002:" + std::string(40, 'b') + "|003:ccccccccccccccc|");
  EXPECT_EQ(parts_->GETPART("JV", "000001", "\x80\x80"), long_text + std::string(25, ' '));

  // A shorter text overwrites the first rows and removes the rest.
  ASSERT_TRUE(parts_->PUTPART("JV", "000001", "\x80\x80", "first line\r\nsecond   "));
  EXPECT_EQ(pieces("\x80\x80"), "001:first linesecond|");
  // Blanks only remove the narration.
  ASSERT_TRUE(parts_->PUTPART("JV", "000001", "\x80\x80", "   "));
  EXPECT_EQ(pieces("\x80\x80"), "");

  // The common narration answers for an item without its own, only when asked;
  // the data after a character 26 is read only in the whole text.
  ASSERT_TRUE(parts_->PUTPART("JV", "000001", "  ", "Paid\x1aInv.Disc.Amt:12.50"));
  EXPECT_EQ(parts_->GETPART("JV", "000001", "\x80\x81", true), "Paid");
  EXPECT_EQ(parts_->GETPART("JV", "000001", "\x80\x81", false), "");
  EXPECT_EQ(util::rtrim(parts_->GETPART("JV", "000001", "  ", false, true)), "Paid\x1aInv.Disc.Amt:12.50");

  // A text beyond what three-digit pieces can number is refused whole.
  EXPECT_FALSE(parts_->PUTPART("JV", "000001", "  ", std::string(kNarrationLimit + 1, 'x')));
  EXPECT_EQ(parts_->GETPART("JV", "000001", "  "), "Paid");
  ASSERT_EQ(folder_.log().size(), 1u);
}

TEST_F(Narrations, DeletingAndRenumberingKeepTheVoucherTogether) {
  ASSERT_TRUE(parts_->PUTPART("JV", "000001", "  ", "common"));
  ASSERT_TRUE(parts_->PUTPART("JV", "000001", "\x80\x80", "first"));
  ASSERT_TRUE(parts_->PUTPART("JV", "000001", "\x80\x81", "second"));
  ASSERT_TRUE(parts_->DELETEPART("JV", "000001", "\x80\x80"));
  EXPECT_EQ(pieces("  "), "001:common|");  // another item still has one
  ASSERT_TRUE(parts_->CHANGEVOUCHERNO("JV", "000001", "000007"));
  EXPECT_EQ(pieces("  "), "");
  EXPECT_EQ(util::rtrim(parts_->GETPART("JV", "000007", "\x80\x81", true)), "second");
  EXPECT_EQ(util::rtrim(parts_->GETPART("JV", "000007", "  ")), "common");
  ASSERT_TRUE(parts_->DELETEPART("JV", "000007", "\x80\x81", false));
  EXPECT_EQ(util::rtrim(parts_->GETPART("JV", "000007", "  ")), "common");
  ASSERT_TRUE(parts_->PUTPART("JV", "000007", "\x80\x81", "again"));
  ASSERT_TRUE(parts_->DELETEPART("JV", "000007", "\x80\x81"));
  EXPECT_EQ(parts_->GETPART("JV", "000007", "  "), "");
}

TEST_F(Narrations, ARowHeldElsewhereLeavesTheWholeNarrationAsItWas) {
  ASSERT_TRUE(parts_->PUTPART("JV", "000001", "  ", std::string(40, 'a') + std::string(40, 'b')));
  {
    OtherStation other(folder_.path("GLPART.DBF"), 2);
    ASSERT_TRUE(other.holding());
    // The first row is free, the second is not: neither changes.
    EXPECT_FALSE(parts_->PUTPART("JV", "000001", "  ", "short"));
    EXPECT_FALSE(parts_->DELETEPART("JV", "000001", "  "));
    EXPECT_EQ(pieces("  "), "001:" + std::string(40, 'a') + "|002:" + std::string(40, 'b') + "|");
  }
  EXPECT_TRUE(parts_->PUTPART("JV", "000001", "  ", "short"));
  EXPECT_EQ(pieces("  "), "001:short|");
}

TEST_F(Narrations, FilterTextReadsThemByTheWorkAreaOrTheLedger) {
  ASSERT_TRUE(parts_->PUTPART("JV", "000001", "  ", "Common"));
  ASSERT_TRUE(parts_->PUTPART("JV", "000002", "AB", "Own\x1akept"));
  const std::int64_t where = parts_->RECNO();
  // The inquiry makes its narration work area reachable by an alias.
  const std::string alias = "NARR";
  rt::AliasScope reachable(Symbol(alias), &data::work_area(*parts_));
  auto read = [&](const char* voucher, const char* item) {
    return util::rtrim(rt::macro_eval("GETNARRATION('" + alias + "', 'JV ', '" + voucher + "', '" + item + "')").str());
  };
  EXPECT_EQ(read("000001", "CD"), "Common");   // the voucher's narration for a line without one
  EXPECT_EQ(read("000002", "AB"), "Own\x1akept");  // whole through the work area
  EXPECT_EQ(read("000003", "AB"), "");
  EXPECT_EQ(parts_->RECNO(), where);
}

// ---- accounts, ledger and schedules --------------------------------------------------------

class Books : public AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "GLPART", "SCHEDULE", "ACADDRES", "LINK"});
    settings_.set("CLSTKSNO", Usual(40L));
    settings_.set("OPSTKSNO", Usual(41L));
    settings_.set("CASH", Usual("C1"));
    auto a = open<ACCOUNT>("AC_SR");
    for (auto [code, name, schedule, opening, current] :
         std::vector<std::tuple<const char*, const char*, long, double, double>>{
             {"R12", "ABC TRADERS", 9, -100, 0}, {"R13", "XYZ", 9, 0, 0}, {"C1", "CASH", 12, 0, 0},
             {"S1", "CLOSING STOCK", 40, 500, 500}, {"D21", "DELHI", 21, 50, 50}, {"D22", "AGRA", 22, -20, -20}})
      test::add(*a, {{"ACISNO", Usual(code)},
                     {"ACNAME", Usual(name)},
                     {"ACPNAME", Usual(name)},
                     {"ACSCISNO", Usual(schedule)},
                     {"ACOPBAL", Usual(opening)},
                     {"ACCURBAL", Usual(current)}});
    a->CLOSE();
    auto g = open<GRLEDGER>();
    // R12: an opening bill, a bill and a receipt; the stock account has a line too.
    for (auto [series, voucher, day, account, amount] :
         std::vector<std::tuple<const char*, const char*, int, const char*, double>>{
             {"SS ", " 00045", 1, "R12", -100},
             {"SS ", "000010", 5, "R12", -1000},
             {"CR ", "000011", 10, "R12", 600},
             {"CB ", " 00001", 2, "R12", -7},
             {"JV ", "000012", 6, "S1", 90}})
      ASSERT_TRUE(g->UPDATERECORD(true, series, voucher, "\x80\x80", ymd(2024, 4, day), account, amount, "", "", {}));
    g->CLOSE();
  }
};

TEST_F(Books, CurrentBalancePostingIsLockedAndReportsWhatHappened) {
  auto a = open<ACCOUNT>();  // opens by name
  a->SETORDER(Usual("AC_NM"));
  a->GOTOP();
  const std::int64_t where = a->RECNO();
  EXPECT_TRUE(a->post_to_balance("R13", 250));
  EXPECT_TRUE(a->post_to_balance("R13", -400.5));
  EXPECT_EQ(a->RECNO(), where);  // the caller's row and order are left alone
  EXPECT_EQ(a->INDEXORD(), 1);
  a->SETORDER(Usual("AC_SR"));
  ASSERT_TRUE(a->SEEK(Usual("R13    ")));
  EXPECT_DOUBLE_EQ(number(*a, "ACCURBAL"), -150.5);
  EXPECT_DOUBLE_EQ(a->get(Symbol("ACDRCURBAL")).as_double(), 150.5);
  EXPECT_DOUBLE_EQ(a->get(Symbol("ACCRCURBAL")).as_double(), 0);
  EXPECT_EQ(a->get(Symbol("ACCRDRCURBAL")).str(), util::ACTTRANS(-150.5, "9999999999.99"));
  EXPECT_EQ(a->get(Symbol("ACCRDRCURBAL")).str().substr(14), "Dr");

  // A code that is no account is refused, not stored at the end of the file.
  EXPECT_FALSE(a->post_to_balance("NOPE", 10));

  // A credit left on the cash account is shown when asked for.
  std::string cash;
  EXPECT_TRUE(a->post_to_balance("C1", 10, true, &cash));
  EXPECT_EQ(cash, "Negative Cash Balance " + util::ACTTRANS(10, "99999999999.99"));  // a credit of 10
  cash.clear();
  EXPECT_TRUE(a->post_to_balance("C1", -20, true, &cash));
  EXPECT_EQ(cash, "");  // a debit balance on the cash account is no notice
  EXPECT_TRUE(a->post_to_balance("C1", 30, false, &cash));
  EXPECT_EQ(cash, "");  // not asked for
  EXPECT_TRUE(a->post_to_balance("C1", -20));
  EXPECT_TRUE(folder_.boxes().empty());  // the table itself shows nothing

  // Held at another station: nothing stored, and the answer says so.
  ASSERT_TRUE(a->SEEK(Usual("R13    ")));
  {
    OtherStation other(folder_.path("ACCOUNT.DBF"), a->RECNO());
    ASSERT_TRUE(other.holding());
    EXPECT_FALSE(a->post_to_balance("R13", 1000));
  }
  ASSERT_TRUE(a->SEEK(Usual("R13    ")));
  EXPECT_DOUBLE_EQ(number(*a, "ACCURBAL"), -150.5);
}

TEST_F(Books, ReportBalancesStayInTheRunAndNeverReachTheTable) {
  auto a = open<ACCOUNT>("AC_SR");
  // As at 6 April: opening -100 plus the bill -1000; the opening bill
  // counts only through the opening balance, the cash-book opening line counts.
  ASSERT_TRUE(a->UPDATEREPBAL(0, ymd(2024, 4, 6)));
  ASSERT_TRUE(a->SEEK(Usual("R12    ")));
  EXPECT_DOUBLE_EQ(a->get(Symbol("ACREPBAL")).as_double(), -100 - 1000 - 7);
  EXPECT_DOUBLE_EQ(a->get(Symbol("ACREPDRBAL")).as_double(), 1107);
  EXPECT_DOUBLE_EQ(number(*a, "ACREPBAL"), 0);  // the shared column is untouched
  {
    auto other = open<ACCOUNT>("AC_SR");  // another run sees nothing of it
    ASSERT_TRUE(other->SEEK(Usual("R12    ")));
    EXPECT_DOUBLE_EQ(other->get(Symbol("ACREPBAL")).as_double(), 0);
  }
  // The closing-stock account keeps its value in the all-accounts run,
  // and is computed when its schedule is named.
  ASSERT_TRUE(a->SEEK(Usual("S1     ")));
  EXPECT_DOUBLE_EQ(a->get(Symbol("ACREPBAL")).as_double(), 0);
  ASSERT_TRUE(a->UPDATEREPBAL(40, ymd(2024, 4, 30)));
  ASSERT_TRUE(a->SEEK(Usual("S1     ")));
  EXPECT_DOUBLE_EQ(a->get(Symbol("ACREPBAL")).as_double(), 590);

  // A period: kind 2 is the movement alone, kind 3 adds the opening balance.
  for (auto [kind, expected] : std::vector<std::pair<int, double>>{{2, -400}, {3, -500}}) {
    ASSERT_TRUE(a->UPDATEREPBALFROM(0, ymd(2024, 4, 10), nullptr, ymd(2024, 4, 5), kind));
    a->SETORDER(Usual("AC_SR"));
    ASSERT_TRUE(a->SEEK(Usual("R12    ")));
    EXPECT_DOUBLE_EQ(a->get(Symbol("ACREPBAL")).as_double(), expected) << kind;
  }
  // Credits, debits and the balance brought forward: the opening bill
  // stands in for the opening balance.
  ACCOUNT::Activity r = a->CALCCRDRAMT("R12", ymd(2024, 4, 30), nullptr, ymd(2024, 4, 5));
  EXPECT_DOUBLE_EQ(r.credits, 600);
  EXPECT_DOUBLE_EQ(r.debits, -1000);
  EXPECT_DOUBLE_EQ(r.brought_forward, -107);
}

TEST_F(Books, SchedulesRollUpTheirSubtreesAndStopAtACycle) {
  auto s = open<SCHEDULE>();
  ASSERT_TRUE(s->APPENDRECORD(9, "DEBTORS", "B", false, true, 0, "S"));
  ASSERT_TRUE(s->APPENDRECORD(21, "DEBTORS DELHI", "P", false, true, 9, "S"));
  ASSERT_TRUE(s->APPENDRECORD(22, "DEBTORS AGRA", "B", false, true, 9, "S"));
  ASSERT_TRUE(s->APPENDRECORD(30, "LOOP A", "B", false, true, 31, "S"));
  ASSERT_TRUE(s->APPENDRECORD(31, "LOOP B", "B", false, true, 30, "S"));
  auto a = open<ACCOUNT>();
  for (auto [code, balance] : std::vector<std::pair<const char*, double>>{{"R12", 100}, {"R13", -300}}) {
    a->SETORDER(Usual("AC_SR"));
    ASSERT_TRUE(a->SEEK(Usual(code)));
    ASSERT_TRUE(a->post_to_balance(code, balance));
  }
  ASSERT_TRUE(a->UPDATEREPBALWITHCUR(0));
  ASSERT_TRUE(s->UPDATEREPBALWITHACBAL(a.get(), true));
  ASSERT_TRUE(s->UPDATECURBALWITHREPBAL());
  s->SETORDER(Usual("SC_SR"));
  auto at = [&](long n) {
    EXPECT_TRUE(s->SEEK(Usual(n)));
    return std::make_tuple(s->get(Symbol("SCREPBAL")).as_double(), s->get(Symbol("SCCURBAL")).as_double(),
                           s->get(Symbol("SCCODE")).str());
  };
  EXPECT_EQ(at(9), std::make_tuple(-200.0, -170.0, std::string("B")));
  EXPECT_EQ(at(21), std::make_tuple(50.0, 50.0, std::string("B")));  // takes its top schedule's code
  EXPECT_EQ(at(22), std::make_tuple(-20.0, -20.0, std::string("B")));
  // The table itself keeps what it had.
  ASSERT_TRUE(s->SEEK(Usual(21L)));
  EXPECT_EQ(text(*s, "SCCODE"), "P");
  EXPECT_DOUBLE_EQ(number(*s, "SCCURBAL"), 0);
  bool cycle_logged = false;
  for (const std::string& line : folder_.log())
    cycle_logged |= line.find("schedule master cycle at 30") != std::string::npos;
  EXPECT_TRUE(cycle_logged);
}

TEST_F(Books, AccountsAreAddedOnceAndAddressedOnOneLine) {
  auto a = open<ACCOUNT>("AC_SR");
  ASSERT_TRUE(a->ADDONEREC("SALES TAX 4%", "", "R1", 15));
  ASSERT_TRUE(a->ADDONEREC("OTHER NAME", "", "R1", 15));
  ASSERT_TRUE(a->ADDONEREC("LONGER CODE", "", "R1X", 15));  // a code it is a prefix of is another account
  EXPECT_EQ(a->COUNT(), 8);
  ASSERT_TRUE(a->SEEK(Usual("R1     ")));
  EXPECT_EQ(util::trim(text(*a, "ACPNAME")), "SALES TAX 4%");

  rt::Ref<data::DBFSERVER> ad = open_declared("ACADDRES", test::in_order(Usual("ACADD_SR")));
  test::add(*ad, {{"ACISNO", Usual("R12")}, {"ACADDRESS1", Usual("A")}, {"ACADDRESS3", Usual("C")}});
  test::add(*ad, {{"ACISNO", Usual("R13")}, {"ACADDRESS2", Usual("B")}});
  a->set_address_server(ad);
  for (auto [code, expected] : std::vector<std::pair<const char*, const char*>>{
           {"R12", "A,C"}, {"R13", ",B"}, {"C1", ""}}) {
    ASSERT_TRUE(a->SEEK(Usual(code)));
    EXPECT_EQ(a->ADDRESS(), expected) << code;
  }
  // The heading of an account that is no customer: print name, code, station.
  ASSERT_TRUE(a->SEEK(Usual("R12")));
  rt::Array heading = a->ACCOUNTHEADING(Usual(), true);
  EXPECT_EQ(heading[1].str(), "ABC TRADERS(R12)");
  EXPECT_EQ(heading[2].str(), "A()");
  // A code that is also a customer's is headed from the customer master,
  // printed expanded by the report's font codes.
  ASSERT_TRUE(data::check_tables({{"CUSTOMER", ""}}, false));
  rt::Ref<data::DBFSERVER> customers = data::create_table(Symbol("CUSTOMER"));
  test::add(*customers, {{"CUCODE", Usual("R12")}, {"CUNAME", Usual("ABC TRADING CO")}, {"CUSTATION", Usual("KOTA")},
                         {"CUPHONE", Usual("223344")}});
  customers->CLOSE();
  auto font = rt::make_ref<test::ReportFont>();
  auto report = rt::make_ref<test::ReportFont>();
  report->font = Usual(rt::Ref<rt::Object>(font));
  heading = a->ACCOUNTHEADING(Usual(rt::Ref<rt::Object>(report)));
  ASSERT_EQ(heading.size(), 1u);
  EXPECT_EQ(heading[1].str(), "<E>ABC TRADING CO(R12),KOTA, Ph. 223344</E>");
  // A report without a font of its own gets the heading plain, and no error.
  heading = a->ACCOUNTHEADING(Usual(rt::Ref<rt::Object>(customers)));
  ASSERT_EQ(heading.size(), 1u);
  EXPECT_EQ(heading[1].str(), "ABC TRADING CO(R12),KOTA, Ph. 223344");
  // The mailing-list record carries the code, schedule and address.
  rt::Ref<data::inventory::PAIMPORT> record = a->PAIMPORT();
  EXPECT_EQ(util::trim(record->field("CSCD")), "R12");
  EXPECT_EQ(record->field("CSPFCD"), "00009");
  EXPECT_EQ(util::trim(record->field("CSADDR3")), "C");
  EXPECT_EQ(record->field("CSPFNAME"), "");
}

TEST_F(Books, LedgerLinesKeepTheirNarrationsAndDueAmounts) {
  auto g = open<GRLEDGER>("GL_SR");
  ASSERT_TRUE(g->SEEK(Usual(line_key("SS", "000010", "\x80\x80"))));
  ASSERT_TRUE(g->PUTNARRATION("SS", "000010", "  ", "Sales Invoice"));
  EXPECT_EQ(util::rtrim(g->GLNARRATION()), "Sales Invoice");
  EXPECT_EQ(g->GLNARRATIONDTL(), "");
  g->set(Symbol("GLNARRATION"), Usual("Bill 10"));
  EXPECT_EQ(util::rtrim(g->GLNARRATIONDTL()), "Bill 10");
  EXPECT_EQ(g->GLPREFIX(), "To");
  EXPECT_DOUBLE_EQ(g->GLDRAMOUNT(), 1000);
  EXPECT_EQ(g->GLVOUCHERNO(), "SS -000010");
  EXPECT_EQ(g->GLREFVNOELSEVNO(), "SS -000010    ");

  // The receipt settles 600 of the bill.
  auto links = open_declared("LINK");
  test::add(*links, {{"LINKGLSR", Usual("CR ")},
                     {"LINKGLVN", Usual("000011")},
                     {"LINKGLIS", Usual("\x80\x80")},
                     {"LINKEDGLSR", Usual("SS ")},
                     {"LINKEDGLVN", Usual("000010")},
                     {"LINKEDGLIS", Usual("\x80\x80")},
                     {"LINKAMOUNT", Usual(-600.0)}});
  ASSERT_TRUE(g->SEEK(Usual(line_key("SS", "000010", "\x80\x80"))));
  g->FIELDPUT(Usual("GLLINKED"), Usual(600.0));
  g->COMMITANDUNLOCK();
  EXPECT_DOUBLE_EQ(g->GLDUEAMT(), -400);
  EXPECT_TRUE(g->ISPENDING());
  EXPECT_DOUBLE_EQ(g->GLDUEAMT(ymd(2024, 4, 9), links.get()), -1000);  // before the receipt
  EXPECT_DOUBLE_EQ(g->GLDUEAMT(ymd(2024, 4, 10), links.get()), -400);

  // Deleting the line with its narration; the common narration goes too.
  ASSERT_TRUE(g->DELETEWITHPART());
  EXPECT_EQ(g->GETNARRATION("SS", "000010", "  ", false), "");
  g->CLOSE();
}

TEST_F(Books, PendingBillsAndChequesReceivedAgainstThem) {
  make({"PDCHDR", "PDCDTL"});
  auto g = open<GRLEDGER>("GL_AC");
  rt::Array bills;
  // The opening bill, the bill and the unapplied receipt; not the cash book's line.
  EXPECT_DOUBLE_EQ(g->PREPBILLARRAY(bills, "", "R12", "", {}, {}, false), -100 - 1000 + 600);
  ASSERT_EQ(bills.size(), 3u);
  std::vector<double> numbers;
  for (std::size_t i = 1; i <= bills.size(); ++i) {
    ASSERT_EQ(bills[i].as_array().size(), 16u);
    numbers.push_back(bills[i].as_array()[10].as_double());
  }
  EXPECT_EQ(numbers, (std::vector<double>{45, 10, 11}));
  EXPECT_EQ(util::trim(bills[1].as_array()[9].str()), "ABC TRADERS");  // the name from the account table
  // A series list picks whole codes only.
  bills = rt::Array();
  EXPECT_DOUBLE_EQ(g->PREPBILLARRAY(bills, "CR ,JV", "R12", "X"), 600);
  bills = rt::Array();
  EXPECT_DOUBLE_EQ(g->PREPBILLARRAY(bills, "S", "R12", "X"), 0);

  // Two cheques received against the bill, one presented.
  rt::Ref<data::DBFSERVER> headers = data::create_table(Symbol("PDCHDR"));
  rt::Ref<data::DBFSERVER> details = data::create_table(Symbol("PDCDTL"));
  for (auto [cheque, presented, amount] : std::vector<std::tuple<long, bool, double>>{{12, false, 300}, {13, true, 200}}) {
    test::add(*headers, {{"PDCSR", Usual("Rp ")},
                         {"PDCSEQNO", Usual(cheque)},
                         {"PDCDATE", Usual(ymd(2024, 4, 20))},
                         {"PDCPRESENT", Usual(presented)}});
    test::add(*details, {{"PD2SR", Usual("Rp ")},
                         {"PD2SEQNO", Usual(cheque)},
                         {"PD2BILLSR", Usual("SS ")},
                         {"PD2GLVHNO", Usual("000010")},
                         {"PD2GLISNO", Usual("\x80\x80")},
                         {"PD2AMTRECD", Usual(amount)}});
  }
  g->SETORDER(Usual("GL_SR"));
  ASSERT_TRUE(g->SEEK(Usual(line_key("SS", "000010", "\x80\x80"))));
  EXPECT_DOUBLE_EQ(g->GETPDCAMT(*headers, *details), 300);
  EXPECT_DOUBLE_EQ(g->CALCPDCAMT(ymd(2024, 4, 20)), 0);
  EXPECT_DOUBLE_EQ(g->CALCPDCAMT(ymd(2024, 4, 20), true), 300);
  EXPECT_DOUBLE_EQ(narration_discount("Sales\x1aInv.Disc.Amt:   1234.505 more"), 1234.5);  // ten characters read
  EXPECT_DOUBLE_EQ(narration_discount("Sales"), 0);
}

TEST(SeriesLists, CodesAreComparedWholeNeverAsPartOfAnother) {
  struct Case {
    const char* series;
    const char* list;
    bool listed;
  } const cases[] = {
      {"1S", "1SS,JV", false}, {"JV", "1SS,JV", true},  {"CB ", "CB JV 1SS", true},
      {"B J", "CB JV 1SS", false}, {"JV", "", false}, {"SS", "1SS\\2SS\\", false},
  };
  for (const Case& c : cases) EXPECT_EQ(series_listed(c.series, c.list), c.listed) << c.series << " in " << c.list;

  struct Widen {
    const char* series;
    const char* expected;
  } const widen[] = {{"1S", "1SS"}, {"1o", "1oA"}, {"JV", ""}, {"S", ""}, {"BC", "BCC"}};
  for (const Widen& w : widen) EXPECT_EQ(widened_series(w.series, "1S\\BC\\11S\\", "1o\\"), w.expected) << w.series;
}

TEST_F(AccountingTables, AVoucherTypesWindowBlockOpensOnlyARegisteredWindow) {
  static const rt::ClassInfo window("CASHVOUCHER");
  rt::register_class(window);
  struct Case {
    const char* block;
    bool opens;
  } const cases[] = {
      {"CASHVOUCHER", true},
      {"{|o,a,b,c,l,w| CashVoucher{o}:Show()}", true},
      {"{|o| FErase('ACCOUNT.DBF')}", false},
      {"{|o| NOSUCHWINDOW{o}}", false},
      {"CASHVOUCHER; FErase('x')", false},
  };
  for (const Case& c : cases) EXPECT_EQ(window_command(c.block, "JV").has_value(), c.opens) << c.block;
  EXPECT_EQ(folder_.log().size(), 3u);
  EXPECT_FALSE(window_command("  ", "JV"));
  EXPECT_EQ(folder_.log().size(), 3u);

  make({"GRLEDGER", "GLPART", "VNTYPE"});
  auto g = open<GRLEDGER>();
  test::add(*g, {{"GLVHNO", Usual("000001")}});
  EXPECT_FALSE(g->OPENBROWSER());  // a line without series opens nothing
}

TEST_F(AccountingTables, VoucherTypesAreCompletedNotOverwrittenAndTheirBlocksCompiledAsUserText) {
  make({"VNTYPE"});
  auto v = open<VNTYPE>();
  VoucherTypeArgs a;
  a.series = "JV ";
  a.name = "Journal";
  EXPECT_FALSE(v->APPENDRECORD(a));
  ASSERT_TRUE(v->SETORDER(Usual("VT_SR")));
  ASSERT_TRUE(v->SEEK(Usual("JV ")));
  EXPECT_EQ(util::trim(text(*v, "VTRVPROMPT")), "Ref.V.No.");
  EXPECT_EQ(text(*v, "VTRVTYPE"), "C");
  for (const char* flag : {"VTACDRCRFL", "VTACEDITFL", "VTPARTCONT", "VTPRNPART"})
    EXPECT_TRUE(v->FIELDGET(Usual(flag)).as_logic()) << flag;
  EXPECT_FALSE(v->FIELDGET(Usual("VTPRNEPART")).as_logic());

  a.name = "Renamed";
  a.block = "{|| 1 }";
  EXPECT_TRUE(v->APPENDRECORD(a));  // a blank block takes the block and the name
  ASSERT_TRUE(v->SEEK(Usual("JV ")));
  EXPECT_EQ(util::trim(text(*v, "VTNAME")), "Renamed");
  a.name = "Again";
  a.block = "{|| 2 }";
  EXPECT_TRUE(v->APPENDRECORD(a));  // a filled block leaves the type alone
  ASSERT_TRUE(v->SEEK(Usual("JV ")));
  EXPECT_EQ(util::trim(text(*v, "VTNAME")), "Renamed");
  EXPECT_EQ(util::trim(text(*v, "VTBLOCK")), "{|| 1 }");

  EXPECT_TRUE(stored_block("{|| 1 + 1 }", "VNTYPE JV").is_block());
  EXPECT_TRUE(stored_block("{|| 1 + }", "VNTYPE JV").is_nil());
  EXPECT_TRUE(stored_block("", "VNTYPE JV").is_nil());
  ASSERT_EQ(folder_.log().size(), 1u);
  EXPECT_NE(folder_.log()[0].find("VNTYPE JV"), std::string::npos);
}

}  // namespace

namespace {

// The orders the accounting tables are read in, by their servers and by
// readers that open the file on its own (exports, pick lists, reports).
struct OrdersInUse {
  const char* table;
  std::vector<const char*> orders;
};
const std::vector<OrdersInUse> kOrdersInUse = {
    {"ACCOUNT", {"AC_NM", "AC_SR", "AC_SC"}},
    {"SCHEDULE", {"SC_NM", "SC_SR", "SC_SC", "SC_BS"}},
    {"GRLEDGER", {"GL_SR", "GL_AC", "GL_DT", "GL_DV"}},
    {"GLPART", {"GP_SR"}},
    {"VNTYPE", {"VT_NM", "VT_SR"}},
    {"VHEADER", {"VH_SR", "VH_DT"}},
    {"LINK", {"LINK_SR", "LINKD_SR"}},
    {"BKTYPE", {"BK_NM", "BK_SR"}},
    {"BKDETAIL", {"BD_SR"}},
    {"ACADDRES", {"ACADD_SR", "ACADD_NM"}},
    {"PDCDTL", {"PD2_NO", "PD2_SR"}},
    {"STATION", {"SN_NM"}},
    {"CLDTL", {"CL_DT", "CL_AC"}},
};

// The whole catalogue's create run, as a new company gets it: every
// accounting table it makes carries every order its server and its other
// readers use, whether opened through its class or as a plain file with
// its compound index.
TEST_F(AccountingTables, TheCreateRunGivesEveryTableTheOrdersItIsReadIn) {
  data::inventory::register_inventory_tables();
  data::TBFILESYSTEM catalogue;
  const rt::Array all = catalogue.FILELIST();
  std::vector<data::CatalogueEntry> list;
  for (std::size_t i = 1; i <= all.size(); ++i)
    list.push_back({all[i].as_array()[1].str(), all[i].as_array()[2].str()});
  ASSERT_TRUE(data::check_tables(list, false));
  for (const OrdersInUse& use : kOrdersInUse) {
    SCOPED_TRACE(use.table);
    const TableDecl& decl = table_decl(use.table);
    // Each order read is one the table declares.
    for (const char* order : use.orders)
      EXPECT_TRUE(std::any_of(decl.tags.begin(), decl.tags.end(),
                              [&](const TagDecl& t) { return rt::iequals(t.name, order); }))
          << order;
    rt::Ref<data::DBFSERVER> server = data::create_table(Symbol(use.table));
    ASSERT_TRUE(server && server->USED());
    dbf::Table plain;
    ASSERT_TRUE(plain.open(folder_.path(std::string(use.table) + ".DBF"), dbf::TableOpen{true, true, true}));
    for (const TagDecl& tag : decl.tags) {
      EXPECT_TRUE(server->SETORDER(Usual(tag.name))) << tag.name;
      EXPECT_TRUE(plain.set_order(tag.name)) << tag.name;
    }
    server->CLOSE();
  }
  for (const std::string& line : folder_.log()) ADD_FAILURE() << line;
}

}  // namespace
