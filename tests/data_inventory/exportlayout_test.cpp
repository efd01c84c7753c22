// The declared shape of the export copies: columns, widths that follow the
// settings, captions, tags and key texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/inventory/exports/exportcopy.h"
#include "data_inventory/export_support.h"
#include "settings/constants.h"

namespace {

using namespace quim;
using quim::test::closed;
using quim::test::Column;
using quim::test::column_of;
using quim::test::Globals;
using quim::test::record_length;
using rt::Array;
using rt::Usual;

// A setting's value as a test message shows it.
std::string shown(const Usual& v) {
  if (v.is_string()) return "\"" + v.str() + "\"";
  if (v.is_logic()) return v.as_logic() ? ".T." : ".F.";
  if (v.is_number()) return std::to_string(v.as_long());
  return "NIL";
}

struct Tag {
  std::string name, key;
  bool block;
};

std::vector<Tag> tags_of(const Array& list, std::string* bag = nullptr) {
  std::vector<Tag> out;
  EXPECT_EQ(list.size(), 1u);
  const Array entry = list[1].as_array();
  if (bag) *bag = entry[1].str();
  EXPECT_EQ(entry[2].str(), "");
  const Array tags = entry[3].as_array();
  for (std::size_t i = 1; i <= tags.size(); ++i) {
    const Array t = tags[i].as_array();
    // Duplicates allowed, no FOR condition, on every tag of every copy.
    EXPECT_TRUE(t[2].as_logic() && t[3].as_logic()) << t[1].str();
    EXPECT_EQ(t[5].str(), "") << t[1].str();
    out.push_back({t[1].str(), t[4].str(), t.size() >= 6 && !t[6].is_nil()});
  }
  return out;
}

// Every copy at the initial settings: count, record length, first and last
// columns, the declared bag and the tags with their key texts as written.
TEST(ExportCopyLayout, EveryCopyAtTheInitialSettings) {
  quim::test::CompanyFolder company;
  Globals g;
  struct Case {
    const char* cls;
    std::size_t columns;
    long length;
    const char *first, *last, *bag;
    std::vector<Tag> tags;
  } cases[] = {
      {"BHEXPORT", 36, 296, "BHNO", "BHMFGCD", "BATCH.CDX",
       {{"BH_PX", "BHPDCODE+DTOS(BHEXPIRY)+PADL(ALLTRIM(BHNO),10)", false},
        {"BH_PB", "BHPDCODE+PADL(ALLTRIM(BHNO),10)", false},
        {"BH_NO", "BHNO", false},
        {"BH_BP", "BHNO+PADR(ALLTRIM(BHPDCODE),12)", false},
        {"BH_LN", "LOTNO", false}}},
      {"EXBHEXPO", 36, 296, "BHNO", "BHMFGCD", "BATCH.CDX",
       {{"BH_PX", "BHPDCODE+DTOS(BHEXPIRY)+PADL(ALLTRIM(BHNO),10)", false},
        {"BH_PB", "BHPDCODE+PADL(ALLTRIM(BHNO),10)", false},
        {"BH_NO", "BHNO", false},
        {"BH_BP", "BHNO+PADR(ALLTRIM(BHPDCODE),12)", false},
        {"BH_LN", "LOTNO", false}}},
      {"CMEXPORT", 41, 376, "CMLOCCODE", "CMCRDRNO", "CMHDREx.CDX",
       {{"CM_NO", "CMSERIES+PadL(CMNO,6,'0')", true},
        {"CM_ST", "CMSTOCKIST+DTOS(CMDATE)", true},
        {"CM_DT", "DTOS(CMDATE)+CMSERIES+STR(CMNO,6)", true}}},
      {"CD2EXPORT", 43, 293, "CDSSR", "CDLOTNO", "CR2DTLEx.CDX",
       {{"CD2_NO", "CDSERIES+CDSSR+PADL(CDSEQNO,6,\"0\")", true},
        {"CD2_DT", "CDPDCODE+DTOS(CDDATE)", false},
        {"CD2_SINO", "CDSICMSR+CDSICMSERI+PADL(CDSICMNO,6,\"0\")", true},
        {"CD2_ST", "CDSTOCKIST+CDSERIES+CDSSR+PADL(CDSEQNO,6,\"0\")", true}}},
      {"CDEXPORT", 43, 293, "CDSERIES", "CDLOTNO", "CRDRDTLEX.CDX",
       {{"CD_NO", "CDSERIES+CDSSR+PADL(CDSEQNO,6,\"0\")", true},
        {"CD_DT", "CDPDCODE+DTOS(CDDATE)", false},
        {"CD_SINO", "CDSICMSR+CDSICMSERI+PADL(CDSICMNO,6,\"0\")", true},
        {"CD_ST", "CDSTOCKIST+CDSERIES+CDSSR+PADL(CDSEQNO,6,\"0\")", true}}},
      {"CH2EXPORT", 30, 449, "CHSERIES", "CHPHSSR", "CR2HDREX.CDX",
       {{"Ch2_no", "CHSERIES+CHSSR+PADL(CHSEQNO,6,\"0\")", true},
        {"Ch2_st", "CHSTOCKIST+DTOS(CHDATE)", true},
        {"Ch2_dt", "DTOS(CHDATE)+CHSERIES+CHSSR+STR(CHSEQNO,6)", true}}},
      {"CHEXPORT", 30, 449, "CHSERIES", "CHPHSSR", "CRDRHDREX.CDX",
       {{"CH_NO", "CHSERIES+CHSSR+PADL(CHSEQNO,6,\"0\")", true},
        {"CH_ST", "CHSTOCKIST+DTOS(CHDATE)", true},
        {"CH_DT", "DTOS(CHDATE)+CHSERIES+CHSSR+STR(CHSEQNO,6)", true}}},
      {"PDEXPORT", 42, 364, "PDCODE", "LTRT", "PRODUCTEX.CDX",
       {{"PD_CD", "PDCODE", false},
        {"PD_NM", "UPPER(PDNAME)", true},
        {"PD_GP", "PDGPCODE+PadL(PDPRINTORD,2,\"0\")+PDNAME", false},
        {"PD_SH", "PDSHELFID", true}}},
      {"STEXPORT", 35, 206, "STSR", "STLOTNO", "STOCKEX.CDX",
       {{"St_no", "STSERIES+STSR+PADL(STSEQNO,6,\"0\")", true},
        {"St_pb", "STPDCODE+STBHNO+STSERIES+STSR+DTOS(STDATE)", false},
        {"St_dt", "STPDCODE+DTOS(STDATE)", false},
        {"St_Lc", "STLOCCODE+STPDCODE+STBHNO", false}}},
      {"PEXPORT", 31, 264, "PISEQNO", "PISERIES", "PIHDREX.CDX",
       {{"PI_NO", "PISERIES+PadL(PISEQNO,6,'0')", true},
        {"PI_DT", "DTOS(PIDATE)+PISERIES+STR(PISEQNO,6)", true},
        {"PI_SUP", "PISPCD+PADL(UPPER(ALLTRIM(PIINVNO)),20,'0')", true}}},
      {"TIEXPORT", 32, 265, "PISEQNO", "PISERIES", "TIHDREX.CDX",
       {{"TI_NO", "PISERIES+PadL(PISEQNO,6,'0')", true},
        {"TI_DT", "DTOS(PIDATE)+PISERIES+STR(PISEQNO,6)", true},
        {"TI_SUP", "PISPCD+PADL(UPPER(ALLTRIM(PIINVNO)),20,'0')", true}}},
      {"S2EXPORT", 41, 376, "SILOCCODE", "SICRDRNO", "SI2HDREX.CDX",
       {{"S2_NO", "SISERIES+PadL(SINO,6,'0')", true},
        {"S2_ST", "SISTOCKIST+DTOS(SIDATE)", true},
        {"S2_DT", "DTOS(SIDATE)+SISERIES+STR(SINO,6)", true}}},
      {"SIEXPORT", 41, 376, "SILOCCODE", "SICRDRNO", "SIHDREX.CDX",
       {{"SI_NO", "SISERIES+PadL(SINO,6,'0')", true},
        {"SI_ST", "SISTOCKIST+DTOS(SIDATE)", true},
        {"SI_DT", "DTOS(SIDATE)+SISERIES+STR(SINO,6)", true}}},
      {"TOEXPORT", 42, 377, "SILOCCODE", "SICRDRNO", "TOHDR.CDX",
       {{"TO_NO", "SISERIES+PadL(SINO,6,'0')", true},
        {"TO_ST", "SISTOCKIST+DTOS(SIDATE)", true},
        {"TO_DT", "DTOS(SIDATE)+SISERIES+STR(SINO,6)", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    auto s = closed(c.cls);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->is_instance_of(rt::Symbol("PDBFSERVER")));  // one file per company folder
    const Array desc = s->FIELDDESC();
    ASSERT_EQ(desc.size(), c.columns);
    EXPECT_EQ(record_length(desc), c.length);
    EXPECT_EQ(column_of(desc, 1).name, c.first);
    EXPECT_EQ(column_of(desc, desc.size()).name, c.last);
    std::string bag;
    const std::vector<Tag> tags = tags_of(s->INDEXLIST(), &bag);
    EXPECT_EQ(bag, c.bag);
    ASSERT_EQ(tags.size(), c.tags.size());
    for (std::size_t i = 0; i < tags.size(); ++i) {
      EXPECT_EQ(tags[i].name, c.tags[i].name);
      EXPECT_EQ(tags[i].key, c.tags[i].key) << c.tags[i].name;
      EXPECT_EQ(tags[i].block, c.tags[i].block) << c.tags[i].name;
    }
  }
}

// Columns whose place, name, spec or caption a reader relies on.
TEST(ExportCopyLayout, ColumnsThatDifferBetweenCopies) {
  quim::test::CompanyFolder company;
  Globals g;
  struct Case {
    const char* cls;
    std::size_t pos;
    Column want;
  } cases[] = {
      {"BHEXPORT", 7, {"BHPPRICE", "BHPPRICE", "F", 8, 2, "Purchase Price"}},
      {"BHEXPORT", 12, {"BHOPQTY", "BHOPQTY", "N", 8, 0, "Opening Qty."}},
      {"BHEXPORT", 14, {"BHTRANSFER", "BHTRANSFER", "N", 7, 0, "Transfer"}},
      {"BHEXPORT", 35, {"LOTNO", "LOTNO", "F", 15, 0, "BarCode"}},
      // The cash-memo copy: "CM" columns under "SI" symbols, no posting column.
      {"CMEXPORT", 21, {"SIDISCOUNT", "CMDISCOUNT", "F", 8, 4, "Discount"}},
      {"CMEXPORT", 40, {"SICRDRSR", "CMCRDRSR", "C", 1, 0, "CR DR SR"}},
      {"TOEXPORT", 40, {"SIPOSTING", "SIPOSTING", "L", 1, 0, "Posting in A/c"}},
      {"SIEXPORT", 40, {"SICRDRSR", "SICRDRSR", "C", 1, 0, "CR DR SR"}},
      // The two note-line orders.
      {"CDEXPORT", 41, {"CDSSR", "CDSSR", "C", 1, 0, "CdSsr"}},
      {"CD2EXPORT", 31, {"CDPHSEQNO", "CDPHSEQNO", "N", 6, 0, "Converted Entry No."}},
      {"CDEXPORT", 29, {"CDPHSEQNO", "CDPHSEQNO", "N", 6, 0, "Converted Entry No."}},
      {"CDEXPORT", 7, {"CDPART", "CDPART", "C", 10, 0, "Batch to Print "}},
      {"CDEXPORT", 19, {"CDAMOUNT", "CDAMOUNT", "F", 10, 2, "Amount"}},
      {"CH2EXPORT", 28, {"CHTXSEQNO", "CHTXSEQNO", "C", 7, 0, "Tax Type"}},
      {"CHEXPORT", 23, {"CHTXSEQNO", "CHTXSEQNO", "C", 7, 0, "Tax Type"}},
      {"CHEXPORT", 19, {"CHPMNAME", "CHPMNAME", "C", 10, 0, "Purchase Method "}},
      {"CHEXPORT", 28, {"CHREMARK", "CHREMARK", "C", 255, 0, "Remark"}},
      // The product copy's narrower quantities.
      {"PDEXPORT", 5, {"PDOPQTY", "PDOPQTY", "N", 7, 0, "Opening Qty."}},
      {"PDEXPORT", 6, {"PDOPFRQTY", "PDOPFRQTY", "F", 10, 2, "Op. Free Qty."}},
      {"PDEXPORT", 22, {"PDQZVRATE", "PDQZVRATE", "F", 10, 4, "QZV Rate"}},
      {"PDEXPORT", 24, {"PDBOXSIZE", "PDBOXSIZE", "N", 3, 0, "Box size"}},
      {"STEXPORT", 8, {"STBHNO", "STBHNO", "C", 10, 0, "Batch No."}},
      {"STEXPORT", 9, {"STRATE", "STRATE", "F", 8, 2, "Rate"}},
      {"STEXPORT", 11, {"STQTYOUT", "STQTYOUT", "N", 5, 0, "Order Qty."}},
      {"STEXPORT", 12, {"STQTYIN", "STQTYIN", "N", 5, 0, "Charged Qty. "}},
      {"STEXPORT", 19, {"STDISCOUNT", "STDISCOUNT", "F", 6, 2, "Net Discount"}},
      {"STEXPORT", 25, {"STPART", "STPART", "C", 10, 0, "Part"}},
      {"STEXPORT", 26, {"STCARGO", "STCARGO", "C", 10, 0, "Cargo"}},
      {"STEXPORT", 28, {"STMRP", "STMRP", "F", 8, 2, "M.R.P."}},
      // The purchase copies: location and series last, narrower amounts.
      {"PEXPORT", 7, {"PINETAMT", "PINETAMT", "F", 10, 2, "Net Amount"}},
      {"PEXPORT", 9, {"PIFREIGHT", "PIFREIGHT", "F", 9, 2, "Freight"}},
      {"PEXPORT", 30, {"PILOCCODE", "PILOCCODE", "C", 2, 0, "Location"}},
      {"TIEXPORT", 25, {"PIPOSTING", "PIPOSTING", "L", 1, 0, "Posting in A/c"}},
      {"TIEXPORT", 26, {"PIURCODE", "PIURCODE", "C", 5, 0, "User CODE"}},
  };
  for (const Case& c : cases) {
    const Array desc = closed(c.cls)->FIELDDESC();
    ASSERT_GE(desc.size(), c.pos) << c.cls;
    const Column got = column_of(desc, c.pos);
    const std::string where = std::string(c.cls) + " #" + std::to_string(c.pos);
    EXPECT_EQ(got.symbol, c.want.symbol) << where;
    EXPECT_EQ(got.name, c.want.name) << where;
    EXPECT_EQ(got.type, c.want.type) << where;
    EXPECT_EQ(got.width, c.want.width) << where;
    EXPECT_EQ(got.decimals, c.want.decimals) << where;
    EXPECT_EQ(got.caption, c.want.caption) << where;
  }
}

// Widths read anew from the settings each time a field list is built.
TEST(ExportCopyLayout, WidthsFollowTheSettings) {
  quim::test::CompanyFolder company;
  struct Setting {
    const char* name;
    Usual value;
  };
  struct Case {
    std::vector<Setting> settings;
    const char* cls;
    const char* column;
    const char* type;
    long width, decimals;
  } cases[] = {
      {{{"STQTYWIDTH", Usual(6)}}, "PDEXPORT", "PDOPQTY", "N", 9, 0},
      {{{"STQTYWIDTH", Usual(8)}}, "STEXPORT", "STQTYIN", "N", 7, 0},
      {{{"STQTYWIDTH", Usual(6)}}, "BHEXPORT", "BHOPQTY", "N", 10, 0},
      {{{"STQTYWIDTH", Usual(6)}}, "BHEXPORT", "BHCURQTY2", "N", 9, 0},
      {{{"PR3DECIMAL", Usual(3)}}, "STEXPORT", "STRATE", "F", 9, 3},
      {{{"PR3DECIMAL", Usual(0)}, {"STRATEWIDTH", Usual(10)}}, "BHEXPORT", "BHPPRICE", "F", 11, 3},
      {{{"STRATEWIDTH", Usual(10)}}, "BHEXPORT", "BHPPRICE", "F", 10, 2},
      {{{"STRATEWIDTH", Usual(10)}}, "PDEXPORT", "PDQZVRATE", "F", 12, 4},
      {{{"PR3DECIMAL", Usual(3)}}, "CDEXPORT", "CDAMOUNT", "F", 11, 3},
      {{{"PR3DECIMAL", Usual(3)}}, "CD2EXPORT", "CDPRICE", "F", 11, 3},
      {{{"DISCTYPE", Usual("R")}}, "STEXPORT", "STDISCOUNT", "F", 7, 2},
      {{{"EDTDISCTYPE", Usual(true)}}, "CDEXPORT", "CDDISCOUNT", "F", 7, 2},
      {{{"DISCWIDTH", Usual(1)}}, "STEXPORT", "STDISCOUNT", "F", 8, 4},
      {{{"DISCWIDTH", Usual(1)}, {"DISCTYPE", Usual("W")}}, "STEXPORT", "STDISCOUNT", "F", 9, 4},
      {{{"INVREMWIDTH", Usual(25)}}, "STEXPORT", "STPART", "C", 25, 0},
      {{{"INVREMWIDTH", Usual(6)}}, "CDEXPORT", "CDPART", "C", 10, 0},
      {{{"INVREMWIDTH", Usual(25)}}, "CD2EXPORT", "CDPART", "C", 25, 0},
      {{{"CARGOWIDTH", Usual(12)}}, "STEXPORT", "STCARGO", "C", 12, 0},
      {{{"PDBOXWIDTH", Usual(5)}}, "STEXPORT", "STBOXSIZE", "N", 5, 0},
      {{{"BHNOWIDTH", Usual(15)}}, "BHEXPORT", "BHNO", "C", 15, 0},
      {{{"BHNOWIDTH", Usual(15)}}, "CDEXPORT", "CDBHNO", "C", 15, 0},
      // Settings the driver could not make a field of keep their initial value.
      {{{"PDBOXWIDTH", Usual(0)}}, "BHEXPORT", "BHBOXSIZE", "N", 3, 0},
      {{{"DISCWIDTH", Usual(-2)}}, "STEXPORT", "STDISCOUNT", "F", 6, 2},
      {{{"STQTYWIDTH", Usual("5")}}, "STEXPORT", "STQTYIN", "N", 5, 0},
  };
  for (const Case& c : cases) {
    Globals g;
    std::string where = std::string(c.cls) + "." + c.column + " with";
    for (const Setting& s : c.settings) {
      g.set(s.name, s.value);
      where += std::string(" ") + s.name + "=" + shown(s.value);
    }
    const Array desc = closed(c.cls)->FIELDDESC();
    bool found = false;
    for (std::size_t i = 1; i <= desc.size(); ++i) {
      const Column col = column_of(desc, i);
      if (col.name != c.column) continue;
      found = true;
      EXPECT_EQ(col.type, c.type) << where;
      EXPECT_EQ(col.width, c.width) << where;
      EXPECT_EQ(col.decimals, c.decimals) << where;
    }
    EXPECT_TRUE(found) << where;
  }
}

// The remark column's caption is the user's name for it, read when the
// field list is built.
TEST(ExportCopyLayout, RemarkCaptionFromTheSystemSettings) {
  quim::test::CompanyFolder company;
  auto sys = rt::make_ref<settings::SYSCONSTCLASS>();
  sys->INVREMPROMPT = "Doctor         ";
  settings::set_sysconst(sys);
  const Array desc = closed("CDEXPORT")->FIELDDESC();
  settings::set_sysconst({});
  EXPECT_EQ(column_of(desc, 7).caption, "Doctor         ");
}

// Keys built from settings: the batch width is written as digits only,
// whatever the setting holds.
TEST(ExportCopyLayout, BatchKeysFromTheSettings) {
  quim::test::CompanyFolder company;
  struct Case {
    Usual width, basis;
    const char* px;
    const char* pb;
  } cases[] = {
      {Usual(15), Usual(1), "BHPDCODE+DTOS(BHEXPIRY)+PADL(ALLTRIM(BHNO),15)", "BHPDCODE+PADL(ALLTRIM(BHNO),15)"},
      {Usual(12), Usual(0), "BHPDCODE+DTOS(BHSTOCKDT)+PADL(ALLTRIM(BHNO),12)", "BHPDCODE+PADL(ALLTRIM(BHNO),12)"},
      {Usual(10), Usual(2), "BHPDCODE+DTOS(BHSTOCKDT)+PADL(ALLTRIM(BHNO),10)", "BHPDCODE+PADL(ALLTRIM(BHNO),10)"},
      {Usual(), Usual(), "BHPDCODE+DTOS(BHEXPIRY)+PADL(ALLTRIM(BHNO),10)", "BHPDCODE+PADL(ALLTRIM(BHNO),10)"},
      // A setting that is no whole number in range never reaches the key.
      {Usual("10)+CHR(65"), Usual(1), "BHPDCODE+DTOS(BHEXPIRY)+PADL(ALLTRIM(BHNO),10)",
       "BHPDCODE+PADL(ALLTRIM(BHNO),10)"},
      {Usual(0), Usual(1), "BHPDCODE+DTOS(BHEXPIRY)+PADL(ALLTRIM(BHNO),10)", "BHPDCODE+PADL(ALLTRIM(BHNO),10)"},
      {Usual(-4), Usual(1), "BHPDCODE+DTOS(BHEXPIRY)+PADL(ALLTRIM(BHNO),10)", "BHPDCODE+PADL(ALLTRIM(BHNO),10)"},
      {Usual(400), Usual(1), "BHPDCODE+DTOS(BHEXPIRY)+PADL(ALLTRIM(BHNO),10)", "BHPDCODE+PADL(ALLTRIM(BHNO),10)"},
      {Usual("B"), Usual("1"), "BHPDCODE+DTOS(BHEXPIRY)+PADL(ALLTRIM(BHNO),10)", "BHPDCODE+PADL(ALLTRIM(BHNO),10)"},
  };
  for (const Case& c : cases) {
    Globals g;
    g.set("BHNOWIDTH", c.width).set("STOCKBASIS", c.basis);
    for (const char* cls : {"BHEXPORT", "EXBHEXPO"}) {
      const std::vector<Tag> tags = tags_of(closed(cls)->INDEXLIST());
      ASSERT_EQ(tags.size(), 5u);
      EXPECT_EQ(tags[0].key, c.px) << cls << " width " << shown(c.width);
      EXPECT_EQ(tags[1].key, c.pb) << cls << " width " << shown(c.width);
    }
  }
}

// In the program the settings live in the global constants object; the
// widths follow it when no reader was installed.
TEST(ExportCopyLayout, WidthsFromTheGlobalConstantsObject) {
  class Constants final : public rt::Object {
   public:
    static const rt::ClassInfo& klass() {
      static const rt::ClassInfo c = rt::ClassInfo("EXPORTTESTCONSTANTS")
                                         .access("BHNOWIDTH", [](rt::Object&) { return Usual(14); })
                                         .access("STQTYWIDTH", [](rt::Object&) { return Usual(6); })
                                         .access("DISCTYPE", [](rt::Object&) { return Usual("W"); });
      return c;
    }
    const rt::ClassInfo& class_info() const override { return klass(); }
  };
  quim::test::CompanyFolder company;
  settings::set_globalconst(rt::Ref<rt::Object>(rt::make_ref<Constants>()));
  const Array st = closed("STEXPORT")->FIELDDESC();
  const std::vector<Tag> tags = tags_of(closed("BHEXPORT")->INDEXLIST());
  settings::set_globalconst({});
  EXPECT_EQ(column_of(st, 8).width, 14);   // STBHNO
  EXPECT_EQ(column_of(st, 11).width, 7);   // STQTYOUT
  EXPECT_EQ(column_of(st, 19).width, 7);   // STDISCOUNT
  EXPECT_EQ(column_of(st, 9).width, 8);    // STRATE: not set there, the initial 8
  EXPECT_EQ(tags[1].key, "BHPDCODE+PADL(ALLTRIM(BHNO),14)");
}

}  // namespace
