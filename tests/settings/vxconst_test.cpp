#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "platform/runtime/error.h"
#include "util/paths.h"

using namespace quim;
using namespace quim::settings;
using quim::settings::testing::SettingsTest;

TEST_F(SettingsTest, CompanyConstantsDefaultsCopyTheScheduleNumbers) {
  EXPECT_EQ(vx->PCOMP, "1");
  EXPECT_EQ(vx->CONSTDBF, "WVCONST.DBF");
  EXPECT_TRUE(vx->WITHSTOCK);
  EXPECT_EQ(vx->FREEBASIS1, "Q");
  EXPECT_EQ(vx->REPSCISNO, 9u);
  EXPECT_EQ(vx->REPSSCISNO, 10u);
  EXPECT_TRUE(vx->CUARRAY.empty() && vx->SURNGARRAY.empty());
  EXPECT_EQ(vx->APPLYCASHDISCON, "N");
  EXPECT_TRUE(vx->EDITCDDISC && vx->ALLOWCDADJININV);
  EXPECT_FALSE(vx->ORXSALETRANSFER || vx->CNFFLAG || vx->GZQFLAG);
  EXPECT_EQ(vx->PRETTYPESET, "B/E/N/P/C/D/T/");
  EXPECT_EQ(vx->CINVPLNFMT, "CINWPLN.DBF");

  // Construction reads the system constants as they stand.
  sys->SCH_CUST = 21;
  sys->SUPSCISNO = 22;
  auto v2 = rt::make_ref<VXCONSTCLASS>();
  EXPECT_EQ(v2->REPSCISNO, 21u);
  EXPECT_EQ(v2->REPSSCISNO, 22u);
  // Without a system constants object it takes the fresh defaults.
  set_sysconst({});
  auto v3 = rt::make_ref<VXCONSTCLASS>();
  EXPECT_EQ(v3->REPSCISNO, 9u);
}

TEST_F(SettingsTest, CompanySelectionStartsTheSameObjectOverKeepingTheStartsSwitches) {
  vx->ORXSALETRANSFER = true;
  vx->CNFFLAG = true;
  vx->HOVEXFLAG = true;
  vx->PCOMP = "B";
  vx->INITFILENAME(rt::Usual("B"));
  vx->WITHSTOCK = false;
  vx->CUARRAY = rt::Array{rt::Usual("C001")};
  sys->SCH_CUST = 31;
  vx->INIT(*sys);
  EXPECT_TRUE(vx->ORXSALETRANSFER && vx->CNFFLAG && vx->HOVEXFLAG);
  EXPECT_EQ(vx->PCOMP, "1");
  EXPECT_EQ(vx->CONSTDBF, "WVCONST.DBF");
  EXPECT_TRUE(vx->WITHSTOCK);
  EXPECT_TRUE(vx->CUARRAY.empty());
  EXPECT_EQ(vx->REPSCISNO, 31u);
}

TEST_F(SettingsTest, InitFileNameDropsTheMainPrincipalPrefix) {
  struct Case {
    rt::Usual code;
    const char* constdbf;
    const char* purcfmt;
  } cases[] = {
      {rt::Usual("1"), "WVCONST.DBF", "PIWPLN.DBF"},   {rt::Usual(""), "WVCONST.DBF", "PIWPLN.DBF"},
      {rt::Usual(" "), "WVCONST.DBF", "PIWPLN.DBF"},   {rt::Usual(), "WVCONST.DBF", "PIWPLN.DBF"},
      {rt::Usual("B"), "BWVCONST.DBF", "BPIWPLN.DBF"}, {rt::Usual("2"), "2WVCONST.DBF", "2PIWPLN.DBF"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(vx->send(rt::Symbol("INITFILENAME"), {c.code}).as_logic());
    EXPECT_EQ(vx->CONSTDBF, c.constdbf) << c.code.to_text();
    EXPECT_EQ(vx->PURCFMT, c.purcfmt) << c.code.to_text();
  }
  vx->INITFILENAME(rt::Usual("2"));
  EXPECT_EQ(vx->CINVPLNFMT, "2CINWPLN.DBF");
  EXPECT_EQ(vx->FFORDFMT, "2ORDWPLN.DBF");
  EXPECT_EQ(vx->RCDPLNFMT, "2RCDWPLN.DBF");
  EXPECT_EQ(vx->CHQPPRFMT, "2CHQWPPR.DBF");
}

TEST_F(SettingsTest, FileNameKeepsPrincipalOneWithSeveralPrincipals) {
  vx->PCOMP = "B";
  EXPECT_EQ(vx->FILENAME("X.DBF"), "X.DBF");
  sys->MULTIPCOMP = true;
  EXPECT_EQ(vx->FILENAME("X.DBF"), "BX.DBF");
  vx->PCOMP = "1";
  EXPECT_EQ(vx->send(rt::Symbol("FILENAME"), {rt::Usual("X.DBF")}).str(), "1X.DBF");
  rt::SettingGuard guard(&rt::RunSettings::default_dir, std::string("/data/co1"));
  EXPECT_EQ(vx->DEFAULTDIRFILENAME("SINV.DBF"), util::DEFAULTDIR("1SINV.DBF"));
  EXPECT_NE(vx->DEFAULTDIRFILENAME("SINV.DBF").find("1SINV.DBF"), std::string::npos);
}

TEST(Vxconst, SeriesSetsAreFixedAndCaseSensitive) {
  EXPECT_EQ(VXCONSTCLASS::ISSUESERIES(), "CSAOKHBLDrMwdblvEei");
  EXPECT_EQ(VXCONSTCLASS::RECEIPTSERIES(), "PpIUNTtjRcsakomu");
  for (char c : VXCONSTCLASS::ISSUESERIES())
    EXPECT_EQ(VXCONSTCLASS::RECEIPTSERIES().find(c), std::string::npos) << c;
  EXPECT_NE(VXCONSTCLASS::RECEIPTSERIES().find('c'), std::string::npos);
  EXPECT_EQ(VXCONSTCLASS::RECEIPTSERIES().find('C'), std::string::npos);
  for (char c : std::string("HBLD")) EXPECT_NE(VXCONSTCLASS::ISSUESERIES().find(c), std::string::npos);
  EXPECT_NE(VXCONSTCLASS::RECEIPTSERIES().find('U'), std::string::npos);
  auto v = rt::make_ref<VXCONSTCLASS>();
  EXPECT_EQ(v->get(rt::Symbol("F5SRETSERIES")).str(), "csau");
  EXPECT_EQ(v->get(rt::Symbol("ADJSERIES")).str(), "HUBLD");
}
