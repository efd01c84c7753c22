#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixture.h"
#include "platform/runtime/error.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/settings.h"
#include "util/memfile.h"

using namespace quim;
using namespace quim::settings;
using quim::settings::testing::SettingsTest;

namespace {

std::string pair_text(const rt::Array& kinds) {
  std::string out;
  for (const rt::Usual& k : kinds.items()) {
    rt::Array p = k.as_array();
    out += p[1].str() + "=" + p[2].str() + ";";
  }
  return out;
}

}  // namespace

TEST(Sysconst, FreshObjectHasTheDocumentedDefaults) {
  auto s = rt::make_ref<SYSCONSTCLASS>();
  EXPECT_TRUE(s->STOCKBYBATCH);
  EXPECT_FALSE(s->MULTIPCOMP);
  EXPECT_EQ(s->EXPLIMIT, 93);
  EXPECT_EQ(s->OVERDUEDAYS, 60);
  EXPECT_EQ(s->STQTYWIDTH, 5);
  EXPECT_EQ(s->STRATEWIDTH, 8);
  EXPECT_EQ(s->BHNOWIDTH, 10);
  EXPECT_EQ(s->FIRSTLOTNO.value, 999000000001.0);
  EXPECT_EQ(rt::str_number(s->FIRSTLOTNO.usual()), "   999000000001");
  EXPECT_EQ(s->STD_MSG, std::string(80, ' '));
  ASSERT_EQ(s->TRNLOGSERIES.size(), 60u);
  EXPECT_EQ(s->TRNLOGSERIES.substr(0, 51), "/S/C/A/O/K/P/I/p/o/m/t/H/U/B/L/D/TX/PD/CU/Rc/FO/FH/");
  EXPECT_EQ(s->TRNLOGSERIES.find_first_not_of(' ', 51), std::string::npos);
  // Padded captions keep their widths.
  EXPECT_EQ(s->INVREMPROMPT, "Batch to Print ");
  EXPECT_EQ(s->BTNAME, "Batch No. ");
  EXPECT_EQ(s->DRUGLICNO, "DL No.       ");
  EXPECT_EQ(s->MSRRT, "MSR   ");
  EXPECT_EQ(s->PKINVNAME, std::string(15, ' '));
  EXPECT_EQ(s->ROUND_AC, "ROA    ");
  EXPECT_EQ(s->TCS_SCAC, "TCS_SC");
  EXPECT_TRUE(s->ROUNDDT.empty() && s->ROUNDDTCR.empty() && s->HISTORYDT.empty());
  EXPECT_EQ(s->SCRATE, 0.0f);
  EXPECT_TRUE(s->VATINVTXSEQNO.empty());
  EXPECT_FALSE(s->CASHCOUNTER);
  EXPECT_EQ(s->REPPRODLISTOPT, "ATT");
  EXPECT_EQ(s->REPAGEINGBYDATE, "GLDATE");
}

TEST(Sysconst, InvoiceKindsFollowMenuItemsPackingNameAndTransferSwitch) {
  struct Case {
    const char* menu;
    const char* packing;
    bool transfer;
    const char* expected;
  } cases[] = {
      {"B", "", false, "Wholesale=C;Distribution=S;"},
      {"B", "  Packing Inv  ", false, "Wholesale=C;Distribution=S;Packing Inv=A;"},
      {"B", "", true, "Wholesale=C;Distribution=S;Transfer=O;"},
      {"W", "", false, "Wholesale=C;"},
      {"D", "", true, "Distribution=S;Transfer=O;"},
      {"X", "", false, ""},
  };
  for (const Case& c : cases) {
    auto s = rt::make_ref<SYSCONSTCLASS>();
    s->MENUITEMS = c.menu;
    if (*c.packing) s->PKINVNAME = c.packing;
    EXPECT_EQ(pair_text(s->GETINVSRARRAY(c.transfer)), c.expected) << c.menu << "/" << c.packing;
  }
  // Reached by name, the switch defaults to FALSE.
  auto s = rt::make_ref<SYSCONSTCLASS>();
  EXPECT_EQ(pair_text(s->send(rt::Symbol("GETINVSRARRAY")).as_array()), "Wholesale=C;Distribution=S;");
}

TEST(Sysconst, ReportConstantsAndProductListCaption) {
  auto s = rt::make_ref<SYSCONSTCLASS>();
  EXPECT_EQ(s->get(rt::Symbol("PBATTRIBLISTPROMPT")).str(), "Attributes List");
  s->REPPRODLISTOPT = "GEN";
  EXPECT_EQ(s->PBATTRIBLISTPROMPT(), "Generic List");
  s->REPPRODLISTOPT = "gen";
  EXPECT_EQ(s->PBATTRIBLISTPROMPT(), "Attributes List");

  s->REPCUSTLISTOPT = "XX";
  s->REPUSERRATECB = "RATE*2";
  s->INCLFREEQTY = true;
  s->NILTRANPROD = true;
  rt::Usual self = s->send(rt::Symbol("INITREPCONST"));
  EXPECT_TRUE(self.is_object());
  EXPECT_EQ(s->REPCUSTLISTOPT, "SC");
  EXPECT_EQ(s->REPPRODLISTOPT, "ATT");
  EXPECT_TRUE(s->REPUSERRATECB.empty());
  EXPECT_TRUE(s->INCLFREEQTY);  // the logical report constants are left alone
  EXPECT_TRUE(s->NILTRANPROD);
}

TEST(Sysconst, FieldsAreReachedByNameWithTheirKinds) {
  register_settings_classes();
  rt::Ref<rt::Object> o = rt::create_object(rt::Symbol("sysconstclass"));
  ASSERT_TRUE(o);
  EXPECT_EQ(o->get(rt::Symbol("EXPLIMIT")).as_long(), 93);
  EXPECT_TRUE(o->get(rt::Symbol("EXPLIMIT")).is_long());
  EXPECT_TRUE(o->get(rt::Symbol("OVERDUEAMT")).is_float());
  EXPECT_TRUE(o->get(rt::Symbol("ROUNDDT")).is_date());
  o->set(rt::Symbol("DISCTYPE"), rt::Usual("R"));
  o->set(rt::Symbol("OVERDUEAMT"), rt::Usual::number(250.5, 8, 2));
  auto& s = static_cast<SYSCONSTCLASS&>(*o);
  EXPECT_EQ(s.DISCTYPE, "R");
  EXPECT_EQ(s.OVERDUEAMT, Decimal(250.5, 8, 2));
  // A value of the wrong kind is refused, not stored.
  EXPECT_THROW(o->set(rt::Symbol("STOCKBYBATCH"), rt::Usual("T")), rt::RuntimeError);
  EXPECT_TRUE(s.STOCKBYBATCH);
  // An integer field keeps a number beyond 32 bits within range.
  o->set(rt::Symbol("EXPLIMIT"), rt::Usual(1LL << 40));
  EXPECT_EQ(s.EXPLIMIT, 2147483647);

  FieldKind k{};
  EXPECT_TRUE(SYSCONSTCLASS::field_kind(rt::Symbol("SCRATE"), k));
  EXPECT_EQ(k, FieldKind::Single);
  EXPECT_FALSE(SYSCONSTCLASS::field_kind(rt::Symbol("SINVPDFOCUS"), k));
  EXPECT_EQ(SYSCONSTCLASS::klass().ivars().size(), 203u);
}

TEST_F(SettingsTest, SettingsObjectsSurviveAMemoryVariableFile) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("quim_settings_mem_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  rt::SettingGuard guard(&rt::RunSettings::default_dir, dir.string());

  sys->OVERDUEAMT = Decimal(150.25, 10, 2);
  sys->ROUNDDT = rt::Date::from_ymd(2007, 4, 1);
  sys->SCRATE = 2.5f;
  sys->STD_MSG = "Goods once sold";
  vx->PCOMP = "B";
  vx->INITFILENAME(rt::Usual("B"));
  vx->CNFNAMEARRAY.add(rt::Usual("Depot 1"));
  rt::memvar::set(rt::Symbol("MSYS"), rt::Usual(rt::Ref<rt::Object>(sys)));
  rt::memvar::set(rt::Symbol("MVX"), rt::Usual(rt::Ref<rt::Object>(vx)));
  util::_MEMSAVE("SETTINGS.MEM", "M*", true);
  rt::memvar::release_all();
  util::_MEMRESTORE("SETTINGS.MEM", false);

  auto s2 = rt::ref_cast<SYSCONSTCLASS>(rt::memvar::get(rt::Symbol("MSYS")).as_object());
  auto v2 = rt::ref_cast<VXCONSTCLASS>(rt::memvar::get(rt::Symbol("MVX")).as_object());
  ASSERT_TRUE(s2 && v2);
  EXPECT_NE(s2.get(), sys.get());
  EXPECT_EQ(s2->OVERDUEAMT, Decimal(150.25, 10, 2));
  EXPECT_EQ(s2->ROUNDDT, rt::Date::from_ymd(2007, 4, 1));
  EXPECT_EQ(s2->SCRATE, 2.5f);
  EXPECT_EQ(s2->STD_MSG, "Goods once sold");
  EXPECT_EQ(s2->FIRSTLOTNO, sys->FIRSTLOTNO);
  EXPECT_EQ(v2->PCOMP, "B");
  EXPECT_EQ(v2->CONSTDBF, "BWVCONST.DBF");
  ASSERT_EQ(v2->CNFNAMEARRAY.size(), 1u);
  EXPECT_EQ(v2->CNFNAMEARRAY[1].str(), "Depot 1");
  rt::memvar::release_all();
  fs::remove_all(dir);
}
