// The order, adjustment, valuation, location, note, statement, history,
// declaration-form and transfer tables: created through the catalogue's
// check step with the layouts and keys existing company folders hold, and
// with widths and keys that follow the settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/inventory/registry.h"
#include "data_inventory/global_settings.h"
#include "master_fixture.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "stockrecords_support.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::data;
using rt::Array;
using rt::Symbol;
using rt::Usual;

struct Shape {
  const char* klass;
  const char* prefix;
  const char* file;
  const char* index;
  int record_length;
  const char* fields;  // NAME TYPEWIDTH.DEC, comma-separated
  const char* tags;    // TAG=KEY|TAG=KEY
};

const Shape kShapes[] = {
    {"FRFMHDR", "A", "AFRFMHDR.DBF", "AFRFMHDR.CDX", 253,
     "FHSR C1.0,FHSERIES C1.0,FHLOCCODE C2.0,FHDOCNAME C40.0,FHSEQNO N6.0,FHDATE D8.0,FHREFNO "
     "C10.0,FHREFDATE D8.0,FHSPCD C7.0,FHADDR1 C30.0,FHADDR2 C30.0,FHRTTYPE C1.0,FHAL1TYPE C1.0,FHAL1DESC "
     "C30.0,FHAL1AMT F8.2,FHAL1RSPER C1.0,FHAL2TYPE C1.0,FHAL2DESC C30.0,FHAL2AMT F8.2,FHAL2RSPER "
     "C1.0,FHORDPER1 F6.2,FHORDPER2 F5.2,FHORDPER3 F5.2,FHCASELOT L1.0,FHURCODE C5.0,FHTIME C5.0,FHPRINTED "
     "L1.0",
     "FH_NO=FHSR+FHSERIES+PADL(FHSEQNO,6,\"0\")|FH_ST=FHSPCD+FHSR+FHSERIES+PADL(FHSEQNO,6,\"0\")"},
    {"FRFMDTL", "A", "AFRFMDTL.DBF", "AFRFMDTL.CDX", 179,
     "FDSR C1.0,FDSERIES C1.0,FDLOCCODE C2.0,FDSEQNO N6.0,FDPDCODE C12.0,FDQTY N5.0,FDFREEQTY N5.0,FDCASES "
     "N5.0,FDQTY1 N5.0,FDQTY2 N5.0,FDQTY3 N5.0,FDSCHDT1 D8.0,FDSCHDT2 D8.0,FDRATE F8.2,FDREMARK C40.0,FDDISC "
     "F7.3,FDBOXSIZE N3.0,FDISEQNO N6.0,FDSPCD C7.0,FDDATE D8.0,FDDUEQTY N5.0,FDCANCLQTY N5.0,FDTXSEQNO "
     "C7.0,FDESR C1.0,FDESSR C1.0,FDESEQNO N6.0,FDEISEQNO N6.0",
     "FD_NO=FDSR+FDSERIES+PADL(FDSEQNO,6,\"0\")+PadL(FDISEQNO,6,\"0\")|FD_IN=FDSR+FDSERIES+PadL(FDISEQNO,6,"
     "\"0\")|FD_PD=FDSR+FDSERIES+FDSPCD+FDPDCODE|FD_ST=FDSPCD+DTOS(FDDATE)"},
    {"PORDER", "A", "APORDER.DBF", "APORDER.CDX", 96,
     "POSEQNO N6.0,POORDNO C10.0,POINVSR C2.0,POINVNO N6.0,PODATE D8.0,POCUCODE C7.0,POPDCODE C12.0,POORDQTY "
     "N7.0,PODUEQTY N7.0,POCANCLQTY N7.0,POBOXSIZE N3.0,POTKORDNO C20.0",
     "PO_IN=POSEQNO|PO_CU=POCUCODE+DTOS(PODATE)+PADL(POSEQNO,6,\"0\")"},
    {"ADJHDR", "A", "AADJHDR.DBF", "AADJHDR.CDX", 76,
     "ADSR C1.0,ADSERIES C1.0,ADLOCCODE C2.0,ADSEQNO N6.0,ADDATE D8.0,ADDOCNO C10.0,ADDOCDATE D8.0,ADACCD "
     "C7.0,ADPURCHAC C7.0,ADTAXAC C7.0,ADTAXAMT F8.2,ADNETAMT F10.2",
     "Ad_no=ADSR+ADSERIES+PADL(ADSEQNO,6,\"0\")|AD_DT=DTOS(ADDATE)+ADSR+ADSERIES+PADL(ADSEQNO,6,'0')"},
    {"SHORTSTK", "", "SHORTSTK.DBF", "SHORTSTK.CDX", 49,
     "SSSR C2.0,SSINVNO N6.0,SSDATE D8.0,SSPDCODE C12.0,SSCUCODE C7.0,SSINVQTY N6.0,SSSTKQTY N6.0,SSINVSR "
     "C1.0",
     "SS_NO=SSSR+SSINVSR+PADL(SSINVNO,6,'0')"},
    {"SPOSDTL", "A", "ASPOSDTL.DBF", "ASPOSDTL.CDX", 77,
     "SPNO N6.0,SPSPCODE C5.0,SPSTOCKIST C7.0,SPSR C1.0,SPINVNO N6.0,SPDATE D8.0,SPNETAMT F12.2,SPCASHAMT "
     "F12.2,SPOTHADJ F10.2,SPCASHDT D8.0,SPINVSR C1.0",
     "SPOS_NO=SPNO|SPOS_DT=DTOS(SPDATE)+Str(SPINVNO)|SPOS_CD=SPSPCODE+DTOS(SPDATE)"},
    {"STPART", "A", "ASTPART.DBF", "ASTPART.CDX", 11, "STPNAME C10.0", "STP_NM=STPNAME"},
    {"TGOOD", "A", "ATGOOD.DBF", "ATGOOD.CDX", 34, "GTDOCNO N6.0,GTDATE D8.0,GTPDCODE C12.0,GTQTY N7.0",
     "Gt_pd=GTPDCODE+DTOS(GTDATE)"},
    {"SVHDR", "A", "ASVHDR.DBF", "ASVHDR.CDX", 112,
     "SHSEQNO N6.0,SHDATE D8.0,SHSTKVAL F13.2,SHGPCODE C7.0,SHPMNAME C10.0,SHPURVAL F13.2,SHDISCVAL "
     "F13.2,SHEXVAL F13.2,SHTPRVAL F13.2,SHTAXVAL F13.2,SHVALRATE C1.0,SHSERIES C1.0",
     "Sh_no=SHSERIES+PADL(SHSEQNO,6,'0')"},
    {"SVDTL1", "A", "ASVDTL1.DBF", "ASVDTL1.CDX", 137,
     "SV1SEQNO N6.0,SV1ISEQNO C2.0,SV1PDCODE C12.0,SV1QTY N7.0,SV1BASEQTY N7.0,SV1FREEQTY N7.0,SV1NPRICE "
     "F10.4,SV1PURVAL F14.2,SV1DISCVAL F14.2,SV1EXVAL F14.2,SV1TPRVAL F14.2,SV1TAXVAL F14.2,SV1AMOUNT "
     "F14.2,SV1FLAG C1.0",
     "Sv1_no=padl(SV1SEQNO,6,\"0\")+SV1ISEQNO"},
    {"SVDTL2", "A", "ASVDTL2.DBF", "ASVDTL2.CDX", 168,
     "SV2SEQNO N6.0,SV2ISEQNO C2.0,SV2SR C1.0,SV2PISEQNO N6.0,SV2PMNAME C10.0,SV2PDCODE C12.0,SV2BHNO "
     "C10.0,SV2QTY N9.0,SV2BASEQTY N10.0,SV2FREEQTY N10.0,SV2PPRICE F8.2,SV2NPRICE F10.4,SV2DISC "
     "F8.4,SV2DDISC F6.2,SV2EXDUTY F9.2,SV2TPR F7.2,SV2TXSEQNO C7.0,SV2AMOUNT F13.2,SV2TAXVAL "
     "F13.2,SV2LOCCODE C2.0,SV2STXCODE C7.0,SV2PISSR C1.0",
     "Sv2_no=padl(SV2SEQNO,6,\"0\")+SV2ISEQNO"},
    {"LOCATION", "", "LOCATION.DBF", "LOCATION.CDX", 308, "LOCCODE C2.0,LOCNAME C50.0,LOCREMARK C255.0",
     "LC_CD=LOCCODE|LC_NM=UPPER(LOCNAME)"},
    {"SERIES", "", "SERIES.DBF", "SERIES.CDX", 84, "SRSERIES C1.0,SRLOCCODE C2.0,SRDESC C80.0",
     "SR_SR=SRSERIES+SRLOCCODE"},
    {"NOTE", "A", "ANOTE.DBF", "ANOTE.CDX", 89, "NTSR C1.0,NTSERIES C1.0,NTNO N6.0,NTNOTE C80.0",
     "Nt_no=NTSR+NTSERIES+PADL(NTNO,6,\"0\")"},
    {"FREE", "A", "AFREE.DBF", "AFREE.CDX", 33, "FRPDCODE C12.0,FRDATE D8.0,FRQTY F12.2",
     "FR_PD=FRPDCODE+DTOS(FRDATE)"},
    {"CSVMSG", "A", "ACSVMSG.DBF", "ACSVMSG.CDX", 264,
     "CSVSERIES C1.0,CSVSR C1.0,CSVSEQNO N6.0,REMARK C255.0", "CSV_SR=CSVSR+CSVSERIES+PADL(CSVSEQNO,6,'0')"},
    {"STHIST", "A", "ASTHIST.DBF", "ASTHIST.CDX", 206,
     "STSR C1.0,STSERIES C1.0,STLOCCODE C2.0,STSEQNO N6.0,STDATE D8.0,STOSEQNO N6.0,STPDCODE C12.0,STBHNO "
     "C10.0,STRATE F8.2,STEXTDON F11.4,STQTYOUT N5.0,STQTYIN N5.0,STFREEQTY F8.2,STSCHBASE N4.0,STSCHFREE "
     "N3.0,STREPLQTY N5.0,STTXSEQNO C7.0,STBOXSIZE N3.0,STDISCOUNT F6.2,STDISCTPR F6.2,STDISCTYPE "
     "C1.0,STSDISCTYP C1.0,STSDISCOUN F7.2,STLOTDISC F8.2,STPART C10.0,STCARGO C10.0,STSTOCKIST C7.0,STMRP "
     "F8.2,STPOSEQNO N6.0,STOSERIES C1.0,STOSSR C1.0,STOISEQNO N6.0,STCHSERIES C1.0,STCHSEQNO N6.0,STLOTNO "
     "F15.0",
     "StL_St=STSTOCKIST+STPDCODE+DToS(STDATE)|StL_Pb=STPDCODE+STBHNO+STSR+DToS(STDATE)|StL_DT=STPDCODE+DToS("
     "STDATE)"},
    {"HISTORY", "A", "AHISTORY.DBF", "AHISTORY.CDX", 78,
     "HTCUCODE C7.0,HTPDCODE C12.0,HTBHNO C10.0,HTSALEQTY F12.2,HTRTNQTY F12.2,HTBKGQTY F12.2,HTEXPQTY F12.2",
     "HT_CUPD=HTCUCODE+HTPDCODE+HTBHNO"},
    {"SMTHDR", "", "SMTHDR.DBF", "SMTHDR.CDX", 50,
     "STMTNO N6.0,STMTDT D8.0,STMTFRDT D8.0,STMTTODT D8.0,STOCKIST C7.0,STNETAMT F12.2",
     "STM_SR=STMTNO|STM_FR=DTOS(STMTFRDT)+DTOS(STMTTODT)+STOCKIST"},
    {"SMTDTL", "", "SMTDTL.DBF", "SMTDTL.CDX", 299,
     "STMTNO N6.0,BILLDT D8.0,BILLSR C3.0,BILLNO N6.0,BILLAMT F10.2,BILLDUEAMT F10.2,REMARK C255.0",
     "STM_NO=STMTNO"},
    {"FORMHDR", "", "FORMHDR.DBF", "FORMHDR.CDX", 46,
     "FHSR C10.0,FHSEQNO C10.0,FHRDATE D8.0,FHIDATE D8.0,FHTYPE C1.0,FHACISNO C7.0,FHSTATUS C1.0",
     "FH_NO=FHSR+FHSEQNO|FH_DT=FHSR+DTOS(FHIDATE)"},
    {"FORMDTL", "", "FORMDTL.DBF", "FORMDTL.CDX", 71,
     "FDSR C10.0,FDSEQNO C10.0,FDEINVNO C10.0,FDINVNO C20.0,FDDATE D8.0,FDAMOUNT F12.2",
     "FD_NO=FDSR+FDSEQNO|FD_INO=FDSR+FDEINVNO"},
    {"STKLOC", "A", "ASTKLOC.DBF", "ASTKLOC.CDX", 96,
     "LCPDCODE C12.0,LCBHNO C10.0,LCLOCCODE C2.0,OPQTY N8.0,OPFRQTY F12.4,OPQTY2 N7.0,CURQTY N8.0,CURFRQTY "
     "F12.4,CURQTY2 N5.0,LCBHMRP F8.2,LCBBOXSIZE N3.0,LCBHEXPIRY D8.0",
     "STK_PD=LCPDCODE+PADL(ALLTRIM(LCBHNO),10)|STK_LC=LCLOCCODE+LCPDCODE+PADL(ALLTRIM(LCBHNO),10)"},
    {"STTFHDR", "A", "ASTTFHDR.DBF", "ASTTFHDR.CDX", 273,
     "TOSERIES C1.0,TOSEQNO N6.0,TODATE D8.0,TOLOCCODE C2.0,TOREMARK C255.0",
     "STK_TO=TOSERIES+PadL(TOSEQNO,6,\"0\")"},
    {"STTFDTL", "A", "ASTTFDTL.DBF", "ASTTFDTL.CDX", 326,
     "STKSERIES C1.0,STKSEQNO N6.0,STKDATE D8.0,STKLOCCODE C2.0,STKPDCODE C12.0,STKBHNO C10.0,STKTRNQTY "
     "N5.0,STKTRNQTY2 N5.0,STKBHMRP F8.2,STKBOXSIZE N3.0,CONVFACTOR F8.3,STKREMARK C255.0,STKFRLOCCD C2.0",
     "STK_NO=STKSERIES+PADL(STKSEQNO,6,\"0\")|STK_PB=STKPDCODE+PADL(ALLTRIM(STKBHNO),10)|STK_LC=STKFRLOCCD"},
    {"TTRAN", "A", "ATTRAN.DBF", "ATTRAN.CDX", 115,
     "SRNO N6.0,TRANSR C2.0,TRANNAME C40.0,TRANNO N6.0,PARYTCD C7.0,PARYTNAME C40.0,AMOUNT F13.2",
     "TTR_NO=PadL(SRNO,6,'0')+TRANSR+PadL(TRANNO,6,'0')"},
};

class RecordShapes : public test::StockRecordTest {};

TEST_F(RecordShapes, EachTableIsCreatedWithItsLayoutAndKeys) {
  for (const Shape& sh : kShapes) {
    SCOPED_TRACE(sh.klass);
    check_tables({{sh.klass, sh.prefix}}, false);
    EXPECT_TRUE(std::filesystem::exists(path(sh.file)));
    EXPECT_TRUE(std::filesystem::exists(path(sh.index)));
    rt::Ref<DBFSERVER> s = create_table(Symbol(sh.klass));
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->USED());
    EXPECT_EQ(test::structure_text(*s), sh.fields);
    EXPECT_EQ(test::record_length(*s), sh.record_length);
    EXPECT_EQ(test::tags_text(*s), sh.tags);
    s->CLOSE();
  }
}

TEST_F(RecordShapes, AnotherReaderSeesTheSameFields) {
  if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-dbfread missing";
  for (const Shape& sh : kShapes) {
    SCOPED_TRACE(sh.klass);
    check_tables({{sh.klass, sh.prefix}}, false);
    EXPECT_EQ(test::dbfread_fields(path(sh.file)), std::string(sh.fields) + "\n0\n");
  }
}

// The browsing classes read the files of their bases.
TEST_F(RecordShapes, TheBrowsingClassesOpenTheOrderFormFiles) {
  check_tables({{"FRFMHDR", "A"}, {"FRFMDTL", "A"}}, false);
  struct Case {
    const char* klass;
    const char* file;
    const char* tag;
  } cases[] = {{"ORDERFORMBROWSERDETAIL_FRFMHDR", "AFRFMHDR.DBF", "FH_ST"},
               {"ORDERFORMDETAIL_FRFMDTL", "AFRFMDTL.DBF", "FD_ST"}};
  for (const Case& c : cases) {
    rt::Ref<DBFSERVER> s = create_table(Symbol(c.klass));
    ASSERT_TRUE(s && s->USED()) << c.klass;
    EXPECT_NE(s->full_name().find(c.file), std::string::npos) << s->full_name();
    EXPECT_TRUE(s->SETORDER(Usual(c.tag))) << c.klass;
  }
}

// Wider settings widen the quantity, rate and batch columns and the batch
// part of the location keys.
TEST_F(RecordShapes, WidthsAndKeysFollowTheSettings) {
  test::GlobalSettings globals;
  globals.set("STQTYWIDTH", Usual(6));
  globals.set("STRATEWIDTH", Usual(10));
  globals.set("BHNOWIDTH", Usual(12));
  globals.set("PR3DECIMAL", Usual(3));
  globals.set("PDBOXWIDTH", Usual(4));
  globals.set("INVREMWIDTH", Usual(25));
  struct Case {
    const char* klass;
    const char* field;
    const char* shape;
  } cases[] = {
      {"FRFMDTL", "FDQTY", "N7.0"},       {"FRFMDTL", "FDRATE", "F10.2"},
      {"FRFMDTL", "FDBOXSIZE", "N4.0"},   {"SVDTL1", "SV1QTY", "N9.0"},
      {"SVDTL1", "SV1NPRICE", "F12.4"},   {"SVDTL2", "SV2QTY", "N11.0"},
      {"SVDTL2", "SV2PPRICE", "F11.3"},   {"SVDTL2", "SV2BHNO", "C12.0"},
      {"STKLOC", "OPQTY", "N10.0"},       {"STKLOC", "CURQTY2", "N7.0"},
      {"STTFDTL", "STKBHNO", "C12.0"},    {"STPART", "STPNAME", "C25.0"},
      {"SSALEDTL", "SSLISQTY07", "N7.0"}, {"SSALEDTL", "SSLBOXSZ03", "N4.0"},
      {"STHIST", "STRATE", "F11.3"},
  };
  for (const Case& c : cases) {
    rt::Ref<DBFSERVER> s = create_table(Symbol(c.klass), test::closed());
    ASSERT_TRUE(s);
    EXPECT_EQ(test::declared_shape(*s, c.field), c.shape) << c.klass << " " << c.field;
  }
  check_tables({{"STKLOC", "A"}, {"STTFDTL", "A"}}, false);
  auto loc = create_table(Symbol("STKLOC"));
  EXPECT_EQ(test::tags_text(*loc),
            "STK_PD=LCPDCODE+PADL(ALLTRIM(LCBHNO),12)|STK_LC=LCLOCCODE+LCPDCODE+PADL(ALLTRIM(LCBHNO),12)");
  auto moves = create_table(Symbol("STTFDTL"));
  EXPECT_NE(test::tags_text(*moves).find("STK_PB=STKPDCODE+PADL(ALLTRIM(STKBHNO),12)"), std::string::npos);
}

// A batch width that is no whole number in range never reaches key text.
TEST_F(RecordShapes, ABadBatchWidthSettingGivesTheBuiltInKeyWidth) {
  test::GlobalSettings globals;
  for (Usual bad : {Usual("10)+CHR(65"), Usual(0), Usual(500)}) {
    globals.set("BHNOWIDTH", bad);
    {
      auto s = create_table(Symbol("STKLOC"), test::closed());
      const std::string keys = test::declared_keys(*s);
      EXPECT_NE(keys.find("PADL(ALLTRIM(LCBHNO),10)"), std::string::npos) << keys;
    }
  }
}

TEST_F(RecordShapes, TheStatementTableHasSeventyFiveColumnsMonthByMonth) {
  check_tables({{"SSALEDTL", "A"}}, false);
  auto s = create_table(Symbol("SSALEDTL"));
  ASSERT_TRUE(s->USED());
  const std::string text = test::structure_text(*s);
  EXPECT_EQ(s->FCOUNT(), 75);
  EXPECT_EQ(text.substr(0, 80),
            "SSLCUCODE C7.0,SSLPDCODE C12.0,SSLOPQTY00 N5.0,SSLRCQTY04 N5.0,SSLISQTY04 N5.0,S");
  EXPECT_EQ(text.substr(text.size() - 15), "SSLBOXSZ03 N3.0");
  EXPECT_EQ(test::tags_text(*s), "SSL_CP=SSLCUCODE+SSLPDCODE");
}

TEST_F(RecordShapes, TheStatementTableOfAPrincipalNamedIsThatPrincipals) {
  // The main principal current: its files carry no prefix.
  ASSERT_TRUE(settings::has_vxconst());
  struct Main {
    std::string was = settings::vxconst().PCOMP;
    Main() { settings::vxconst().PCOMP = "1"; }
    ~Main() { settings::vxconst().PCOMP = was; }
  } main_principal;
  InitArgs a = test::closed();
  a.principal = Usual("2");
  rt::Ref<DBFSERVER> s = create_table(Symbol("SSALEDTL"), a);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->PCOMP(), "2");
  EXPECT_EQ(create_table(Symbol("SSALEDTL"), test::closed())->PCOMP(), "");
}

}  // namespace
