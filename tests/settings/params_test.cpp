#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fixture.h"
#include "platform/runtime/error.h"
#include "settings/sysparams.h"
#include "util/strings.h"

using namespace quim;
using namespace quim::settings;
using quim::settings::testing::FakeParamTable;
using quim::settings::testing::SettingsTest;

namespace {

// A company folder of its own, made the default folder for the test.
class CompanyFolder {
 public:
  CompanyFolder()
      : dir_(std::filesystem::temp_directory_path() /
             ("quim_settings_co_" + std::to_string(::getpid()) + "_" + std::to_string(++count_))),
        guard_(&rt::RunSettings::default_dir, (std::filesystem::create_directories(dir_), dir_.string())) {}
  ~CompanyFolder() { std::filesystem::remove_all(dir_); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

 private:
  static inline int count_ = 0;
  std::filesystem::path dir_;
  rt::SettingGuard<std::string> guard_;
};

}  // namespace

TEST(ParamValues, TextsByTypeLetterAndBackByKind) {
  rt::SettingGuard century(&rt::RunSettings::century, false);
  struct Case {
    rt::Usual value;
    const char* type;
    std::string text;
  } out[] = {
      {rt::Usual(true), "L", "T"},
      {rt::Usual(false), "L", "F"},
      {rt::Usual(93), "N", "93"},
      {rt::Usual::number(999000000001.0, 15, 0), "N", "999000000001"},
      {rt::Usual::number(12.5, 0, 1), "N", "12.5"},
      {rt::Usual("  ROA    "), "S", "ROA"},
      {rt::Usual(rt::Date::from_ymd(2007, 4, 15)), "D", "15/04/07"},
      {rt::Usual("X"), "Q", ""},  // an unknown letter stores blanks
      {rt::Usual(std::string(300, 'x')), "S", std::string(255, 'x')},
  };
  for (const Case& c : out) EXPECT_EQ(param_text(c.value, c.type), c.text) << c.value.to_text();

  EXPECT_TRUE(param_value("T", FieldKind::Logical).as_logic());
  for (const char* f : {"F", "t", "", "TRUE"})
    EXPECT_FALSE(param_value(f, FieldKind::Logical).as_logic()) << f;
  EXPECT_EQ(param_value("12", FieldKind::Integer).as_long(), 12);
  EXPECT_EQ(param_value("12.9", FieldKind::Integer).as_long(), 12);
  EXPECT_EQ(param_value("abc", FieldKind::Integer).as_long(), 0);
  EXPECT_EQ(param_value("99999999999", FieldKind::Integer).as_long(), 2147483647);
  rt::Usual d = param_value("150.25", FieldKind::Decimal);
  EXPECT_EQ(d.as_double(), 150.25);
  EXPECT_EQ(d.decimals(), 2);
  EXPECT_EQ(param_value("2.5", FieldKind::Single).as_double(), 2.5);
  EXPECT_EQ(param_value("15/04/07", FieldKind::Date).as_date(), rt::Date::from_ymd(2007, 4, 15));
  EXPECT_TRUE(param_value("31/02/07", FieldKind::Date).as_date().empty());
  EXPECT_TRUE(param_value("/  /", FieldKind::Date).as_date().empty());
  EXPECT_EQ(param_value("Batch", FieldKind::Text).str(), "Batch");
}

TEST(ParamValues, ScrambledValuesReadBackUnchanged) {
  for (std::string plain :
       {std::string("T"), std::string("/S/C/A/O/K/P/I/p/o/m/t/H/U/B/L/D/TX/PD/CU/Rc/FO/FH/"),
        std::string("999000000001"), std::string("Batch to Print"), std::string("DL No."),
        std::string("a b  c"), std::string()}) {
    std::optional<std::string> stored = scramble_param(plain);
    ASSERT_TRUE(stored) << plain;
    EXPECT_EQ(stored->size(), plain.size());
    if (!plain.empty()) EXPECT_NE(*stored, plain);
    // As the field holds it: padded with blanks to its width.
    std::string field = *stored + std::string(255 - stored->size(), ' ');
    EXPECT_EQ(unscramble_param(field), plain);
  }
  // A byte that scrambles to a blank at an edge would be trimmed away on
  // reading: such a value is refused rather than stored damaged.
  std::string edge(1, static_cast<char>(0xA0));  // last byte, length 1: 0xA0 + 1 - 1 + 128 = 0x20
  EXPECT_FALSE(scramble_param(edge));
  // Long values are cut before scrambling, so the part kept reads back.
  std::string long_text(300, 'm');
  std::string cut = param_text(rt::Usual(long_text), "S");
  std::optional<std::string> stored = scramble_param(cut);
  ASSERT_TRUE(stored);
  EXPECT_EQ(unscramble_param(*stored), std::string(255, 'm'));
}

TEST(ParamKeys, WholeKeyMatchOnly) {
  EXPECT_EQ(param_key("1", "rounddt"), "1ROUNDDT" + std::string(43, ' '));
  EXPECT_EQ(param_key("", "X").size(), 51u);
  EXPECT_EQ(param_key("AB", std::string(60, 'N')), "A" + std::string(50, 'N'));

  FakeParamTable t;
  t.put("1", "ROUNDDTCR", "01/04/07");
  t.put("1", "ROUNDITCR", "F");
  t.put("B", "ROUNDDT", "02/04/07");
  EXPECT_FALSE(seek_param(t, "1", "ROUNDDT"));  // the longer name's row is not taken
  EXPECT_FALSE(seek_param(t, "1", "ROUNDIT"));
  ASSERT_TRUE(seek_param(t, "1", "ROUNDDTCR"));
  EXPECT_EQ(unscramble_param(t.current().PVALUE), "01/04/07");
  ASSERT_TRUE(seek_param(t, "B", "rounddt"));
  EXPECT_EQ(unscramble_param(t.current().PVALUE), "02/04/07");
  EXPECT_TRUE(seek_principal(t, "B"));
  EXPECT_FALSE(seek_principal(t, "C"));
}

TEST_F(SettingsTest, LoadReadsThePrincipalChosenByTheMainRow) {
  FakeParamTable t;
  t.put("1", "MULTIPCOMP", "T");
  t.put("1", "EXPLIMIT", "100");
  t.put("B", "EXPLIMIT", "120");
  t.put("B", "BHNOWIDTH", "12");
  t.put("B", "TXRATE4", "5.0");
  t.put("B", "LAST2YEARCOIS", "00007");
  t.put("B", "PKDUELOCKED", "T");
  t.put("B", "SINVPDFOCUS", "C");
  t.put("B", "FIRSTLOTNO", "123");
  t.put("B", "OVERDUEAMT", "250.50");
  t.put("B", "ROUNDDT", "01/04/07");
  t.put("B", "SCRATE", "1.25");
  t.put("B", "UNKNOWNSETTING", "x");
  vx->PCOMP = "B";
  LoadResult r = load_parameters(t);
  EXPECT_TRUE(r.main_row_found);
  EXPECT_EQ(r.principal, "B");
  EXPECT_TRUE(sys->MULTIPCOMP);
  EXPECT_EQ(sys->EXPLIMIT, 120);
  EXPECT_EQ(sys->BHNOWIDTH, 12);
  EXPECT_EQ(g("BHNOWIDTH").as_long(), 12);    // mirrored
  EXPECT_EQ(g("TAXRATE4").as_double(), 5.0);  // global only
  EXPECT_EQ(sys->SECLASTYEARCOIS, "00007");
  EXPECT_EQ(g("SECLASTYEARCOIS").str(), "00007");
  EXPECT_TRUE(sys->PKCRLIMIT);
  EXPECT_TRUE(sys->ITEMBYCODE);
  EXPECT_EQ(sys->FIRSTLOTNO, Decimal(123, 15, 0));
  EXPECT_EQ(sys->OVERDUEAMT.value, 250.5);
  EXPECT_EQ(rt::str_number(sys->OVERDUEAMT.usual(), -1, -1).find("250.50") != std::string::npos, true);
  EXPECT_EQ(sys->ROUNDDT, rt::Date::from_ymd(2007, 4, 1));
  EXPECT_EQ(sys->SCRATE, 1.25f);
  EXPECT_EQ(r.loaded, 10);
  // Settings not in the table keep their values.
  EXPECT_EQ(sys->STQTYWIDTH, 5);
  EXPECT_TRUE(r.notes.empty());
}

TEST_F(SettingsTest, LoadWithoutSeveralPrincipalsReadsPrincipalOne) {
  FakeParamTable t;
  t.put("1", "MULTIPCOMP", "F");
  t.put("1", "EXPLIMIT", "100");
  t.put("B", "EXPLIMIT", "120");
  vx->PCOMP = "B";
  sys->MULTIPCOMP = true;
  LoadResult r = load_parameters(t);
  EXPECT_FALSE(sys->MULTIPCOMP);
  EXPECT_EQ(sys->EXPLIMIT, 100);
  EXPECT_EQ(r.principal, "1");
}

TEST_F(SettingsTest, LoadWithoutTheMainRowReadsPrincipalOneAndSaysSo) {
  FakeParamTable t;
  t.put("1", "EXPLIMIT", "100");
  t.put(" ", "EXPLIMIT", "77");  // a row without a code is never read
  sys->MULTIPCOMP = true;
  vx->PCOMP = "B";
  LoadResult r = load_parameters(t);
  EXPECT_FALSE(r.main_row_found);
  EXPECT_TRUE(sys->MULTIPCOMP);  // kept
  EXPECT_EQ(sys->EXPLIMIT, 100);
  ASSERT_EQ(r.notes.size(), 1u);
  EXPECT_NE(r.notes[0].find("1MULTIPCOMP"), std::string::npos);
}

TEST_F(SettingsTest, LoadSpecialRules) {
  struct Case {
    const char* godown;  // nullptr: no row
    const char* series;  // nullptr: no row
    const char* vat;     // nullptr: no row
    bool multiseries;
    const char* vat_after;
  } cases[] = {
      {"T", nullptr, "", true, kDefaultVatSeries},
      {"F", "F", nullptr, false, ""},
      {"T", "F", "/V1/", true, "/V1/"},
      {"F", nullptr, nullptr, false, ""},
      {nullptr, "T", nullptr, true, ""},
  };
  for (const Case& c : cases) {
    auto s = rt::make_ref<SYSCONSTCLASS>();
    s->MULTISERIES = !c.multiseries;
    set_sysconst(s);
    FakeParamTable t;
    t.put("1", "MULTIPCOMP", "F");
    if (c.godown) t.put("1", "MULTIGODOWN", c.godown);
    if (c.series) t.put("1", "MULTISERIES", c.series);
    if (c.vat) t.put("1", "VATINVTXSEQNO", c.vat);
    load_parameters(t);
    EXPECT_EQ(s->MULTISERIES, c.multiseries) << (c.godown ? c.godown : "-") << (c.series ? c.series : "-");
    EXPECT_EQ(s->VATINVTXSEQNO, c.vat_after);
  }
}

TEST_F(SettingsTest, InvoiceMessageFromItsFile) {
  CompanyFolder co;
  std::string hundred(100, 'm');
  co.write("MSG.DBF", hundred);
  co.write("BMSG.DBF", "Principal B");
  ASSERT_TRUE(load_invoice_message());
  EXPECT_EQ(sys->STD_MSG, std::string(80, 'm'));
  vx->WITHSTOCK = false;
  ASSERT_TRUE(load_invoice_message());
  EXPECT_EQ(sys->STD_MSG, hundred);
  sys->MULTIPCOMP = true;
  vx->PCOMP = "B";
  ASSERT_TRUE(load_invoice_message());
  EXPECT_EQ(sys->STD_MSG, "Principal B");
  vx->PCOMP = "1";  // 1MSG.DBF is missing
  ASSERT_TRUE(load_invoice_message());
  EXPECT_EQ(sys->STD_MSG, "");
  vx->WITHSTOCK = true;
  ASSERT_TRUE(load_invoice_message());
  EXPECT_EQ(sys->STD_MSG, std::string(80, ' '));
}

TEST_F(SettingsTest, StoringRowsInAFilledTable) {
  CompanyFolder co;
  FakeParamTable t;
  t.put("1", "ROUNDDTCR", "01/04/07");
  t.put("1", "EXPLIMIT", "100");
  t.put("1", "EXPLIMIT", "200");  // a duplicate: the first is used
  sys->EXPLIMIT = 95;
  vx->PCOMP = "B";  // one principal only: stored under "1"
  rt::Array rows = SYSTEMTABARRAY();
  rt::Array edit = EDITTABARRAY();
  for (const rt::Usual& r : edit.items()) rows.add(r);
  StoreResult r = update_filled_table(t, rows, true);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.found, 2);
  EXPECT_EQ(r.added, 38 + 30 - 2);
  EXPECT_EQ(t.plain_of("1", "EXPLIMIT"), (std::vector<std::string>{"95", "200"}));
  // Element 4 holds what was stored before.
  rt::Array explimit = rows[18].as_array();
  ASSERT_EQ(explimit[1].str(), "EXPLIMIT");
  EXPECT_EQ(explimit[4].str(), "100");
  // ROUNDDT is added as a row of its own; ROUNDDTCR keeps its value.
  EXPECT_EQ(t.plain_of("1", "ROUNDDT").size(), 1u);
  EXPECT_EQ(t.plain_of("1", "ROUNDDTCR"), (std::vector<std::string>{util::trim(rt::Date().dtoc())}));
  EXPECT_TRUE(t.plain_of("B", "EXPLIMIT").empty());

  // Without the update flag found rows are only read.
  sys->EXPLIMIT = 50;
  rt::Array again = SYSTEMTABARRAY();
  update_filled_table(t, again, false);
  EXPECT_EQ(t.plain_of("1", "EXPLIMIT")[0], "95");
  EXPECT_EQ(again[18].as_array()[4].str(), "95");

  // What was written loads back into fresh objects unchanged.
  sys->EXPLIMIT = 95;
  t.put("1", "MULTIPCOMP", "F");
  auto fresh = rt::make_ref<SYSCONSTCLASS>();
  fresh->EXPLIMIT = 1;
  set_sysconst(fresh);
  load_parameters(t);
  EXPECT_EQ(fresh->EXPLIMIT, 95);
}

TEST_F(SettingsTest, NewRowsTakeTheCarriedValueWhenTheConstantsFileExists) {
  CompanyFolder co;
  FakeParamTable t;
  t.put("1", "MULTIPCOMP", "T");
  sys->MULTIPCOMP = true;
  vx->PCOMP = "1";
  rt::Array rows{rt::Usual(
      rt::Array{rt::Usual("NEWPARAM"), rt::Usual("old"), rt::Usual("new"), rt::Usual(), rt::Usual("S")})};
  update_filled_table(t, rows, true);
  EXPECT_EQ(t.plain_of("1", "NEWPARAM"), (std::vector<std::string>{"new"}));
  co.write("1WVCONST.DBF", "x");  // with several principals, principal 1's file carries the prefix
  rt::Array rows2{rt::Usual(
      rt::Array{rt::Usual("OTHERPARAM"), rt::Usual("old"), rt::Usual("new"), rt::Usual(), rt::Usual("S")})};
  update_filled_table(t, rows2, true);
  EXPECT_EQ(t.plain_of("1", "OTHERPARAM"), (std::vector<std::string>{"old"}));
  EXPECT_EQ(rows2[1].as_array()[4].str(), "old");
}

TEST_F(SettingsTest, SavingAllParametersAndAFailedWrite) {
  CompanyFolder co;
  FakeParamTable t;
  t.put("1", "MULTIPCOMP", "F");
  t.put("1", "SCRATE", "9");
  t.locked.insert("EXPLIMIT");
  sys->UPDATETAX = true;
  StoreResult r = save_parameters(t);
  EXPECT_EQ(r.failed, (std::vector<std::string>{"EXPLIMIT"}));
  EXPECT_EQ(r.found, 2);
  EXPECT_EQ(r.added, 186 - 2 - 1);
  EXPECT_EQ(t.plain_of("1", "SCRATE"), (std::vector<std::string>{"0.00"}));
  EXPECT_EQ(t.plain_of("1", "UPDATETAXTYPE"), (std::vector<std::string>{"T"}));
  EXPECT_EQ(t.plain_of("1", "PR3DECIMAL"), (std::vector<std::string>{"2"}));

  // An empty rows array stores every parameter of the current principal.
  sys->UPDATETAX = false;
  FakeParamTable t2;
  t2.put("1", "MULTIPCOMP", "F");
  rt::Array none;
  StoreResult r2 = update_filled_table(t2, none, true);
  EXPECT_EQ(none.size(), 186u);
  EXPECT_EQ(r2.found + r2.added, 186);

  // Every value of a fresh set of objects loads back unchanged, but for the
  // empty VAT series, which loads as the default series.
  auto fresh = rt::make_ref<SYSCONSTCLASS>();
  fresh->EXPLIMIT = 1;
  fresh->MULTIGODOWN = true;
  fresh->FIRSTLOTNO = Decimal(5);
  set_sysconst(fresh);
  LoadResult lr = load_parameters(t2);
  EXPECT_EQ(lr.loaded, 185);
  auto reference = rt::make_ref<SYSCONSTCLASS>();
  reference->VATINVTXSEQNO = kDefaultVatSeries;
  for (rt::Symbol s : SYSCONSTCLASS::klass().ivars())
    EXPECT_TRUE(rt::same_value(fresh->get(s), reference->get(s)) ||
                util::trim(fresh->get(s).to_text()) == util::trim(reference->get(s).to_text()))
        << s.name() << " " << fresh->get(s).to_text() << " " << reference->get(s).to_text();
}
