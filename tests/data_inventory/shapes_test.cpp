// Every master table is created through the catalogue's check step with the
// layout and keys that existing company folders hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/dbfcreate.h"
#include "platform/runtime/symbol.h"
#include "util/strings.h"

#include "master_fixture.h"

namespace {

using namespace quim;
using namespace quim::data;
using rt::Array;
using rt::Symbol;
using rt::Usual;

struct Shape {
  const char* klass;
  const char* prefix;
  const char* file;   // data file as created (upper case)
  const char* index;  // index file, "" for none
  int record_length;
  const char* fields;  // NAME TYPE WIDTH.DEC, comma-separated
  const char* tags;    // TAG=KEY|TAG=KEY as the index holds them
};

std::string structure_text(DBFSERVER& s) {
  std::string out;
  Array st = s.DBSTRUCT();
  for (std::size_t i = 1; i <= st.size(); ++i) {
    Array r = st[i].as_array();
    if (!out.empty()) out += ',';
    out += r[1].str() + ' ' + r[2].str() + std::to_string(r[3].as_long()) + '.' + std::to_string(r[4].as_long());
  }
  return out;
}

int record_length(DBFSERVER& s) {
  int n = 1;
  Array st = s.DBSTRUCT();
  for (std::size_t i = 1; i <= st.size(); ++i) n += static_cast<int>(st[i].as_array()[3].as_long());
  return n;
}

const Shape kShapes[] = {
    {"DISCMAS", "A", "ADISCMAS.DBF", "ADISCMAS.CDX", 62,
     "MDGPCODE C7.0,MDPDCODE C12.0,MDCUCODE C7.0,MDMINAMT F9.2,MDCASH F5.2,MDCREDIT F5.2,MDSCHDISC F5.2,"
     "MDLESS F3.0,MDSPCOMRT F5.2,MDCATCODE C3.0",
     "MD_CD=MDCUCODE+MDCATCODE+MDGPCODE+MDPDCODE+Str(MDMINAMT,9,2)"},
    {"DISCSUP", "A", "ADISCSUP.DBF", "ADISCSUP.CDX", 47,
     "MDGPCODE C7.0,MDPDCODE C12.0,MDCUCODE C7.0,MDMINAMT F9.2,MDCREDIT F5.2,MDLESS F3.0,MDCATCODE C3.0",
     "MD_CD=MDCUCODE+MDCATCODE+MDGPCODE+MDPDCODE+Str(MDMINAMT,9,2)"},
    {"LOCKDTL", "A", "ALOCKDTL.DBF", "ALOCKDTL.CDX", 47,
     "ILCUCODE C7.0,ILCATCODE C3.0,ILMGCODE C7.0,ILGPCODE C7.0,ILPDCODE C12.0,ILBHNO C10.0",
     "IL_CD=ILCUCODE+ILCATCODE+ILGPCODE+ILPDCODE+PADL(ALLTRIM(ILBHNO),10)"},
    {"ITEMRT", "A", "AITEMRT.DBF", "AITEMRT.CDX", 47,
     "IRPDCODE C12.0,IRCUCODE C7.0,IRDATE D8.0,IRRATE F8.2,IRBOXSIZE N3.0,IRSICMSR C1.0,IRSICMNO N6.0,"
     "IRSICMSERI C1.0",
     "Ir_pd=IRPDCODE+IRCUCODE"},
    {"CURATES", "A", "ACURATES.DBF", "ACURATES.CDX", 44,
     "CUCODE C7.0,PDCODE C12.0,MRP F8.2,SPRICE F8.2,TPRICE F8.2", "CU_RT=CUCODE+PDCODE+PadL(MRP,10)"},
    {"SCHMAS", "A", "ASCHMAS.DBF", "ASCHMAS.CDX", 80,
     "SMSR C1.0,SMPDCODE C12.0,SMIDATE D8.0,SMFDATE D8.0,SMBASEQTY N4.0,SMFREEQTY F6.1,SMBHNO C10.0,"
     "SMSDISCOUN F7.2,SMSDISCTYP C1.0,SMSTOCKIST C7.0,SMCATEGORY C3.0,SMFRPDCODE C12.0",
     "SM_CD=SMSR+SMPDCODE+SMBHNO+DToS(SMIDATE)+Str(SMBASEQTY,4)|"
     "SM_SI=SMSTOCKIST+SMSR+SMPDCODE+SMBHNO+DToS(SMIDATE)+Str(SMBASEQTY,4)"},
    {"PRODDTL", "A", "APRODDTL.DBF", "APRODDTL.CDX", 55, "PLCD C2.0,PLPDCODE C12.0,PLPDDESC C40.0",
     "Pl_cd=PLPDCODE+PLCD"},
    {"ATTRIBS", "A", "AATTRIBS.DBF", "AATTRIBS.CDX", 299, "ATCODE C3.0,ATNAME C40.0,ATDESC C255.0", "AT_CD=ATCODE"},
    {"ATLIST", "A", "AATLIST.DBF", "AATLIST.CDX", 16, "ALATCODE C3.0,ALPDCODE C12.0",
     "AL_ATPD=ALATCODE+ALPDCODE|AL_PDAT=ALPDCODE+ALATCODE"},
    {"GENMAST", "A", "AGENMAST.DBF", "AGENMAST.CDX", 59, "GENCODE C5.0,GENNAME C50.0,GENCATCD C3.0",
     "GEN_CD=GENCODE|GEN_NM=Upper(GENNAME)"},
    {"MSGROUP", "A", "AMSGROUP.DBF", "AMSGROUP.CDX", 38, "MGCODE C7.0,MGNAME C30.0", "MG_CD=MGCODE"},
    {"LOG", "A", "ALOG.DBF", "", 265,
     "USERNAME C30.0,DTOFCHANGE D8.0,TMOFCHANGE C8.0,PDCODE C12.0,BHNO C10.0,OBHOPQTY F13.2,OBHCURQTY F13.2,"
     "OPDOPQTY F13.2,OPDCURQTY F13.2,OEXPIRY D8.0,OMRP F8.2,OSPRICE F8.2,OPPRICE F8.2,OTPRICE F8.2,OIPRICE F8.2,"
     "OEXDUTY F8.2,NBHOPQTY N7.0,NBHCURQTY N7.0,NPDOPQTY N7.0,NPDCURQTY N7.0,NEXPIRY D8.0,NMRP F8.2,NSPRICE F8.2,"
     "NPPRICE F8.2,NTPRICE F8.2,NIPRICE F8.2,NEXDUTY F8.2,FLAG C2.0,OBHLTI L1.0,NBHLTI L1.0",
     ""},
    {"PCOMPANY", "", "PCOMPANY.DBF", "PCOMPANY.CDX", 188,
     "PCNAME C30.0,PCCODE C1.0,PCADDR1 C30.0,PCADDR2 C30.0,PCDIR C10.0,PCREMARKS C80.0,PCALIAS C5.0,PCDCFLAG C1.0",
     "PC_NM=UPPER(PCNAME)|PC_CD=PCCODE"},
    {"PURMAS", "", "PURMAS.DBF", "PURMAS.CDX", 52,
     "PMNAME C10.0,PMEXFLAG C1.0,PMTDFLAG C1.0,PMTPFLAG L1.0,PMSPFLAG C1.0,PMTXFLAG L1.0,PMIPFLAG L1.0,"
     "PMFREIGHTA C7.0,PMOTHADJAC C7.0,PMDIFFAC C7.0,PMTXDIFFAC C7.0,PMDISCAC C7.0",
     "PM_NM=UPPER(PMNAME)"},
    {"SPMAS", "", "SPMAS.DBF", "SPMAS.CDX", 338,
     "SPCODE C5.0,SPNAME C30.0,SPACISNO C7.0,SPADDRESS1 C30.0,SPADDRESS2 C30.0,SPADDRESS3 C30.0,SPCREDITDY N3.0,"
     "SPCRLIMIT F9.2,SPCOMBASIS C1.0,SPDTBASIS C1.0,SPVALBASIS C1.0,SPDAYS1 N3.0,SPCOMRT1 F5.2,SPDAYS2 N3.0,"
     "SPCOMRT2 F5.2,SPDAYS3 N3.0,SPCOMRT3 F5.2,SPDAYS4 N3.0,SPCOMRT4 F5.2,SPCOMRTN F5.2,SPCRLOCKDY N3.0,"
     "SPEMAIL C100.0,SPMOBILE C50.0",
     "Sp_cd=SPCODE"},
    {"HLSPMAS", "", "HLSPMAS.DBF", "HLSPMAS.CDX", 83,
     "HLSPCODE C5.0,HLSPNAME C30.0,HLDATE D8.0,HLCLMADE N4.0,HLCLPROD N4.0,HLLINESD N6.0,HLBEAT C15.0,"
     "HLSVALUE N10.0",
     "HLSp_cd=HLSPCODE"},
    {"MSR", "A", "AMSR.DBF", "AMSR.CDX", 643,
     "MRCODE C5.0,MRNAME C30.0,MRPRNCODE C10.0,MRHEADQTR C30.0,MRDM C5.0,MRMGCODE C5.0,MRADDRESS1 C30.0,"
     "MRADDRESS2 C30.0,MRADDRESS3 C30.0,MRSTATION C15.0,MRPINCODE C7.0,MRPHONE1 C20.0,MRPHONE2 C20.0,"
     "MREMAIL C100.0,MRMOBILE C50.0,MRGPCODE C255.0",
     "MR_CD=MRCODE|MR_NM=UPPER(MRNAME)|MR_DM=MRDM"},
    {"DM", "A", "ADM.DBF", "ADM.CDX", 294,
     "DMCODE C5.0,DMNAME C30.0,DMRM C30.0,DMDIVISION C20.0,DMDIVCODE C8.0,DMREGION C20.0,DMSM C30.0,"
     "DMEMAIL C100.0,DMMOBILE C50.0",
     "DM_CD=DMCODE|DM_NM=UPPER(DMNAME)"},
    {"MS", "A", "AMS.DBF", "AMS.CDX", 39, "MSCUCODE C7.0,MSMRCODE C5.0,MSRATIO F6.2,MSSTCODE C15.0,MSMGCODE C5.0",
     "MS_CU=MSCUCODE|MS_MR=MSMRCODE|MSMRCU=MSMRCODE+MSCUCODE|MSCUMG=MSCUCODE+MSMGCODE|MSSTMG=MSSTCODE+MSMGCODE"},
    {"MP", "A", "AMP.DBF", "AMP.CDX", 47,
     "MPPDCODE C12.0,MPMRCODE C5.0,MPMONTH D8.0,MPMTARGET N7.0,MPATARGET N7.0,MPPRGSALE N7.0",
     "MP_PD=MPMRCODE+MPPdCODE+PADL(MONTH(MpMONTH),2,\"0\")|Mp_mr=MPMRCODE"},
    {"TRANMAS", "", "TRANMAS.DBF", "TRANMAS.CDX", 136,
     "TRANNAME C30.0,TRANADD1 C30.0,TRANADD2 C30.0,TRANADD3 C30.0,TRANSTN C15.0", "TR_NM=TRANNAME"},
    {"BANKMAS", "", "BANKMAS.DBF", "BANKMAS.CDX", 136,
     "BANKNAME C30.0,BANKADD1 C30.0,BANKADD2 C30.0,BANKADD3 C30.0,BANKSTN C15.0", "BK_NM=BANKNAME"},
    {"TCSINFO", "", "TCSINFO.DBF", "TCSINFO.CDX", 23, "TCSCUCODE C7.0,TCSRATE F5.2,TCSSCRATE F5.2,TCSEDUCES F5.2",
     "TC_CU=TCSCUCODE"},
    {"REPOHDR", "", "REPOHDR.DBF", "REPOHDR.CDX", 2160,
     "RPHSEQNO C5.0,RPHREPONM C40.0,RPHBASIS N1.0,RPHPRNGPNM L1.0,RPHPGSKIP L1.0,RPHCOMPFL C1.0,RPHRTBASIS C1.0,"
     "RPHBHSPCOL L1.0,RPHBOXTYPE N1.0,RPHBLNKLN N1.0,RPHLINE L1.0,RPHQTYSUM L1.0,RPHPDQTSUM L1.0,RPHAMTSUM L1.0,"
     "RPHTOPLINE C300.0,RPHHDLINE1 C300.0,RPHHDLINE2 C300.0,RPHMIDLINE C300.0,RPHULINE C300.0,RPHBLKLINE C300.0,"
     "RPHTOTLINE C300.0,RPHTWOCOL L1.0,RPHNILSTK L1.0",
     "RPH_CD=RPHSEQNO|RPH_NM=UPPER(RPHREPONM)"},
    {"REPODTL", "", "REPODTL.DBF", "REPODTL.CDX", 576,
     "RPDSEQNO C5.0,RPDSNO C2.0,RPDCODE C5.0,RPDDESC C40.0,RPDDESC1 C40.0,RPDLEN N2.0,RPDPRNFLAG L1.0,"
     "RPDBLK C240.0,RPDWBLK C240.0",
     "Repod_cd=RPDSEQNO+RPDSNO"},
    {"REMIND", "", "REMIND.DBF", "REMIND.CDX", 104,
     "CUCODE C7.0,SUCODE C7.0,TIMEOFR C11.0,CTCD C20.0,INVNO C9.0,REMARKS C40.0,EFLAG C1.0,RDAY N2.0,"
     "RMONTH N2.0,RYEAR N4.0",
     "RM_DT=PadL(RDAY,2,'0')+PadL(RMONTH,2,'0')+PadL(RYEAR,4,'0')+TIMEOFR|RM_CU=CUCODE|RM_SU=SUCODE"},
    {"MSGINFO", "A", "AMSGINFO.DBF", "AMSGINFO.CDX", 85, "MSGSR C2.0,MSGISNO N2.0,MESSAGE C80.0",
     "MSG_SR=MSGSR+PadL(MSGISNO,2,'0')|MSG_MSG=UPPER(MESSAGE)"},
    {"QUIMREP", "A", "AQUIMREP.DBF", "AQUIMREP.CDX", 319,
     "REPTYPE C1.0,REPNAME C50.0,REPPART C10.0,REPSRNO N2.0,REPQRY C255.0", "RT_NM=REPTYPE+REPNAME"},
    {"USER", "A", "AUSER.DBF", "AUSER.CDX", 386,
     "URCODE C5.0,URNAME C25.0,URPASSWORD C64.0,URADDRESS1 C30.0,URADDRESS2 C30.0,URSTATION C15.0,URPHONE C15.0,"
     "URDESIG C20.0,URSUPER L1.0,URLOCKDATE D8.0,URLOCKDAYS N3.0,URSSR C1.0,URMACHINE C15.0,URMENUHIDE L1.0,"
     "URSSRP C1.0,URMOBILE C50.0,UREMAIL C100.0,URSHOWEXP L1.0",
     "UR_CD=URCODE|UR_NM=Upper(URNAME)"},
    {"URFILE", "A", "AURFILE.DBF", "AURFILE.CDX", 109, "URCODE C5.0,URFILENAME C20.0,URDESCISNO N3.0,URDESC C80.0",
     "UR_CN=URCODE+Upper(URFILENAME)+Padl(URDESCISNO,3,'0')"},
    {"URMENU", "A", "AURMENU.DBF", "AURMENU.CDX", 86, "UMURCODE C5.0,UMMENUID C80.0", "UM_CD=UMURCODE"},
};

class Shapes : public test::MasterTest {};

TEST_F(Shapes, EachTableIsCreatedWithItsLayoutAndKeys) {
  for (const Shape& sh : kShapes) {
    SCOPED_TRACE(sh.klass);
    check_tables({{sh.klass, sh.prefix}}, false);
    EXPECT_TRUE(std::filesystem::exists(path(sh.file)));
    if (*sh.index) EXPECT_TRUE(std::filesystem::exists(path(sh.index)));
    rt::Ref<DBFSERVER> s = create_table(Symbol(sh.klass));
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->USED());
    EXPECT_EQ(structure_text(*s), sh.fields);
    EXPECT_EQ(record_length(*s), sh.record_length);
    std::string tags = sh.tags;
    while (!tags.empty()) {
      const auto bar = tags.find('|');
      const std::string one = tags.substr(0, bar);
      tags = bar == std::string::npos ? "" : tags.substr(bar + 1);
      const auto eq = one.find('=');
      EXPECT_TRUE(s->SETORDER(Usual(one.substr(0, eq)))) << one;
      EXPECT_EQ(rt::upper_ascii(s->INDEXKEY()), rt::upper_ascii(one.substr(eq + 1))) << one;
    }
    s->CLOSE();
  }
}

// The files read back by an independent reader with the same fields.
TEST_F(Shapes, AnotherReaderSeesTheSameFields) {
  if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0) GTEST_SKIP() << "python3-dbfread missing";
  for (const Shape& sh : kShapes) {
    SCOPED_TRACE(sh.klass);
    check_tables({{sh.klass, sh.prefix}}, false);
    const std::string cmd = "/usr/bin/python3 -c \"import sys, dbfread; t = dbfread.DBF(sys.argv[1]); "
                            "print(','.join(f.name + ' ' + f.type + str(f.length) + '.' + str(f.decimal_count) "
                            "for f in t.fields)); print(len(t))\" " +
                            path(sh.file) + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
    EXPECT_EQ(out, std::string(sh.fields) + "\n0\n");
  }
}

}  // namespace
