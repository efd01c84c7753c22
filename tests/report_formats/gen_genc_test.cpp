// The default order form, packing slip and purchase invoice: the blocks and
// lines each variant writes, that every statement compiles at the user
// level, and what the lines print, measured through stand-ins of the
// statement set that record every row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/opened_table.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/memvar.h"
#include "report/formats/format.h"
#include "report/formats/gen_packing.h"
#include "report/formats/generators.h"
#include "report/formats/registration.h"
#include "util/formats.h"
#include "util/strings.h"

#include "support/company.h"
#include "support/format_checks.h"

namespace quim {
namespace {

namespace fmt = report::formats;

struct Variant {
  const char* name;
  std::function<bool()> generate;
  // {block name as stored, stored lines}, in the order written.
  std::vector<std::pair<std::string, int>> blocks;
};

const std::vector<Variant>& variants() {
  static const std::vector<std::pair<std::string, int>> order_blocks = {
      {"FirstLine", 3}, {"ffHeader", 11}, {"HeaderLine", 2}, {"SubHeader", 4}, {"PageHeader", 8},
      {"PageFooter", 3}, {"DetailLine", 2}, {"ffFooter", 8}, {"FooterLine", 3}};
  static const std::vector<std::pair<std::string, int>> purchase_blocks = {
      {"FirstLine", 2}, {"PiHeader", 15}, {"DtlLine", 3}, {"PIReturn", 3}, {"PIRetDtl", 4},
      {"crHLine", 4},   {"crDLine", 1},   {"crFLine", 4}, {"PiFooter", 6}};
  static const std::vector<Variant> v = {
      {"order form", [] { return fmt::CREATEFMTORD(); }, order_blocks},
      {"packing slip, plain", [] { return fmt::CREATEPKFMT(0L); },
       {{"FirstLine", 3}, {"Lines", 10}, {"PKFooter", 6}, {"PKDetail", 2}, {"PKRtnHeader", 3}, {"PKRtnDetail", 2}}},
      {"packing slip, pre-printed", [] { return fmt::CREATEPKFMT(1L); },
       {{"FirstLine", 3}, {"lines", 10}, {"PKFooter", 6}, {"PKDetail", 2}, {"PKRtnHeader", 3}, {"PKRtnDetail", 2}}},
      {"purchase invoice, purchase", [] { return fmt::CREATEPRFMT(rt::Usual("P")); }, purchase_blocks},
      {"purchase invoice, transfer in", [] { return fmt::CREATEPRFMT(rt::Usual("I")); }, purchase_blocks},
  };
  return v;
}

rt::Array lines_of(const rt::Array& format, std::string_view block) {
  for (std::size_t b = 1; b <= format.size(); ++b)
    if (format[b].as_array()[1].str() == block) return format[b].as_array()[2].as_array();
  ADD_FAILURE() << "no block " << block;
  return {};
}

std::string text_of(const rt::Array& lines, std::size_t n) { return lines[n].as_array()[2].str(); }

TEST(OrderPackingPurchaseFormats, EveryVariantWritesItsBlocksInOrderWithTheirLineCounts) {
  for (const Variant& v : variants()) {
    SCOPED_TRACE(v.name);
    bool answered = false;
    const rt::Array format = test::generated_format([&] { return answered = v.generate(); });
    EXPECT_TRUE(answered);
    ASSERT_EQ(format.size(), v.blocks.size());
    for (std::size_t b = 1; b <= format.size(); ++b) {
      const rt::Array block = format[b].as_array();
      EXPECT_EQ(block[1].str(), v.blocks[b - 1].first);
      const rt::Array lines = block[2].as_array();
      EXPECT_EQ(static_cast<int>(lines.size()), v.blocks[b - 1].second) << block[1].str();
      for (std::size_t l = 1; l <= lines.size(); ++l) {
        const std::string text = text_of(lines, l);
        EXPECT_EQ(lines[l].as_array()[1].as_long(), static_cast<long>(l));
        // Every line is complete: joined when continued, closed with CR LF.
        ASSERT_GE(text.size(), 3u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << block[1].str() << " / " << l;
        EXPECT_NE(text.substr(text.size() - 3), ";\r\n") << block[1].str() << " / " << l;
      }
    }
  }
}

TEST(OrderPackingPurchaseFormats, EveryStatementCompilesAtTheUserLevel) {
  test::register_format_vocabulary();
  for (const Variant& v : variants()) {
    SCOPED_TRACE(v.name);
    const rt::Array format = test::generated_format(v.generate);
    const std::vector<std::string> failing = test::statements_failing_at_user_trust(format);
    for (const std::string& f : failing) ADD_FAILURE() << f;
  }
}

// A text without the table's fill and a line end that a piece boundary
// left unstored.
std::string without_fill(std::string text) {
  text.erase(text.find_last_not_of(" \r\n") + 1);
  return text;
}

class StoredDefault : public ::testing::Test {
 protected:
  StoredDefault() {
    test::register_format_vocabulary();
    co_.make({"FORMAT"});
    old_ = fmt::set_kind_question([this](const fmt::KindQuestion&) { return answer_; });
  }
  ~StoredDefault() override { fmt::set_kind_question(std::move(old_)); }

  test::Company co_;
  fmt::AskKind old_;
  std::string answer_;
};

TEST_F(StoredDefault, CreateFmtStoresAndTheLoaderReadsBackWhatWasGenerated) {
  struct Case {
    const char* type;
    long stationery;
    const char* kind;
    std::size_t variant;  // in variants()
  };
  const Case cases[] = {{"OF", 0, "", 0}, {"PK", 0, "", 1}, {"PK", 1, "", 2}, {"PK", 3, "", 2},
                        {"PI", 0, "P", 3}, {"PI", 1, "I", 4}};
  for (const Case& c : cases) {
    const Variant& v = variants()[c.variant];
    SCOPED_TRACE(testing::Message() << c.type << " " << c.stationery << " " << v.name);
    answer_ = c.kind;
    long id = 0;
    {
      data::OpenedTable<fmt::FORMAT> t;
      id = t->APPENDRECORD(c.type, v.name, "", c.stationery);
      ASSERT_GT(id, 0);
      EXPECT_TRUE(t->CREATEFMT());
    }
    const rt::Array generated = test::generated_format(v.generate);
    const rt::Array stored = util::LOADONEFORMAT(rt::Usual(), id, nullptr, false);
    ASSERT_EQ(stored.size(), generated.size());
    for (std::size_t b = 1; b <= generated.size(); ++b) {
      const std::string name = generated[b].as_array()[1].str();
      const rt::Array want = generated[b].as_array()[2].as_array();
      const rt::Array* got = nullptr;
      rt::Array found;
      for (std::size_t k = 1; k <= stored.size(); ++k)
        if (util::trim(stored[k].as_array()[1].str()) == name) {
          found = stored[k].as_array()[2].as_array();
          got = &found;
        }
      ASSERT_NE(got, nullptr) << "block " << name << " stored under its name as written";
      ASSERT_EQ(got->size(), want.size()) << name;
      for (std::size_t l = 1; l <= want.size(); ++l)
        EXPECT_EQ(without_fill((*got)[l].str()), without_fill(text_of(want, l))) << name << " / " << l;
    }
    // The block loader compiles every statement of every block at the user
    // level, a plain statement line as a code block of its statements.
    for (std::size_t b = 1; b <= generated.size(); ++b) {
      const std::string name = generated[b].as_array()[1].str();
      const rt::Array lines = generated[b].as_array()[2].as_array();
      std::size_t statements = 0;
      for (std::size_t l = 1; l <= lines.size(); ++l) statements += text_of(lines, l).front() != '*';
      const rt::Array compiled = util::LOADONEBLOCK(rt::Usual(), id, name, nullptr, true);
      EXPECT_EQ(compiled.size(), statements) << name;
      for (std::size_t k = 1; k <= compiled.size(); ++k) EXPECT_TRUE(compiled[k].is_block()) << name << " / " << k;
    }
  }
  EXPECT_TRUE(co_.boxes().empty()) << co_.boxes().front().text;
}

TEST_F(StoredDefault, AStatementWhoseLineEndMeetsAPieceBoundaryStillLoads) {
  long id = 0;
  {
    data::OpenedTable<fmt::FORMAT> t;
    id = t->APPENDRECORD("PK", "Boundary", "", 0);
  }
  // Statements of 254 to 258 characters with their CR LF: the CR LF before,
  // across and after the first piece's end.
  rt::Array lines;
  for (long length = 254; length <= 258; ++length) {
    const std::string head = "{||ROut(\"";
    const std::string tail = "\")}\r\n";
    const std::string text = head + std::string(static_cast<std::size_t>(length) - head.size() - tail.size(), 'x') + tail;
    lines.add(rt::Usual(rt::Array{rt::Usual(length - 253), rt::Usual(text)}));
  }
  ASSERT_TRUE(fmt::UPDATEFORMAT("PK", id, rt::Array{rt::Usual(rt::Array{rt::Usual("Lines"), rt::Usual(lines)})}));
  const rt::Array compiled = util::LOADONEBLOCK(rt::Usual(), id, "Lines", nullptr, true);
  EXPECT_EQ(compiled.size(), 5u);
  EXPECT_TRUE(co_.boxes().empty()) << co_.boxes().front().text;
}

// ---------------------------------------------------------------------------
// A printout through stand-ins of the statement set: each row is the list of
// its items (text, width in the item's characters, attribute); a rule counts
// the page width. Columns follow the format's measure: 1.7 compressed
// characters or half an expanded one fill one column, an elite character
// ten twelfths of one.

struct Item {
  std::string text;
  double chars = 0;
  std::string attr = "NORMAL";
  bool bar = false;
  double columns() const {
    if (attr.find("COMPRESS") != std::string::npos) return chars / 1.7;
    if (attr.find("EXP") != std::string::npos) return chars * 2;
    if (attr.find("ELITE") != std::string::npos) return chars * 10 / 12;
    return chars;
  }
};

struct Row {
  std::vector<Item> items;
  bool rule = false;
};

struct Printout {
  std::vector<Row> rows;
  double page_width = 80;
  long page_count = 1;
  std::map<std::string, rt::Usual> fields;  // "TABLE.FIELD" (upper case)
  std::vector<std::string> unknown_fields;
};

Printout* g_out = nullptr;

double columns(const Row& r) {
  if (r.rule) return g_out->page_width;
  double c = 0;
  for (const Item& i : r.items) c += i.columns();
  return c;
}

// The column (0-based) where the item begins.
double column_of(const Row& r, std::size_t item) {
  double c = 0;
  for (std::size_t i = 0; i < item; ++i) c += r.items[i].columns();
  return c;
}

const Item* find_item(const Row& r, std::string_view starting) {
  for (const Item& i : r.items)
    if (i.text.rfind(starting, 0) == 0) return &i;
  return nullptr;
}

std::string as_text(const rt::Usual& v) {
  if (v.is_string()) return v.str();
  if (v.is_number()) return rt::str_number(v);
  return {};
}

void add_item(std::span<rt::Usual> a) {
  Item i;
  i.text = as_text(rt::arg(a, 0));
  const rt::Usual& width = rt::arg(a, 1);
  i.chars = width.is_number() ? std::max(0.0, width.as_double()) : static_cast<double>(i.text.size());
  if (rt::arg(a, 3).is_string()) i.attr = rt::arg(a, 3).str();
  g_out->rows.back().items.push_back(i);
}

rt::Usual st_rout(std::span<rt::Usual> a) {
  g_out->rows.emplace_back();
  if (!a.empty()) add_item(a);
  return {};
}
rt::Usual st_rrout(std::span<rt::Usual> a) {
  if (g_out->rows.empty()) g_out->rows.emplace_back();
  add_item(a);
  return {};
}
rt::Usual st_barout(std::span<rt::Usual> a) {
  if (g_out->rows.empty()) g_out->rows.emplace_back();
  Item i;
  const long n = rt::arg(a, 1).is_number() ? static_cast<long>(rt::arg(a, 1).as_double()) : 1;
  for (long k = 0; k < n; ++k) i.text += rt::arg(a, 0).str();
  i.chars = static_cast<double>(i.text.size());
  i.bar = true;
  g_out->rows.back().items.push_back(i);
  return {};
}
rt::Usual st_underline(std::span<rt::Usual>) {
  g_out->rows.emplace_back();
  g_out->rows.back().rule = true;
  return {};
}
rt::Usual st_pagewidth(std::span<rt::Usual>) { return rt::Usual(g_out->page_width); }
rt::Usual st_pagecount(std::span<rt::Usual>) { return rt::Usual(g_out->page_count); }
rt::Usual st_fv(std::span<rt::Usual> a) {
  std::string key = rt::arg(a, 0).str() + "." + rt::arg(a, 1).str();
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto it = g_out->fields.find(key);
  if (it != g_out->fields.end()) return it->second;
  g_out->unknown_fields.push_back(key);
  return rt::Usual("");
}
rt::Usual st_accountname(std::span<rt::Usual> a) { return rt::Usual("ACCOUNT " + rt::arg(a, 0).str()); }

// The stand-ins replace the statement set for the scope (what was
// registered comes back at the end); the program's vocabulary stays.
class PrintoutScope {
 public:
  PrintoutScope() {
    test::register_format_vocabulary();
    struct StandIn {
      const char* name;
      rt::BuiltinFn fn;
    };
    for (const StandIn& s : {StandIn{"ROUT", st_rout}, StandIn{"RROUT", st_rrout}, StandIn{"BAROUT", st_barout},
                             StandIn{"ROUTUNDERLINE", st_underline}, StandIn{"PAGEWIDTH", st_pagewidth},
                             StandIn{"PAGECOUNT", st_pagecount}, StandIn{"FV", st_fv},
                             StandIn{"ACCOUNTNAME", st_accountname}}) {
      if (const rt::FunctionInfo* f = rt::find_function(rt::Symbol(s.name), rt::Trust::Program)) saved_.push_back(*f);
      rt::register_function(s.name, 0, 7, s.fn);
    }
    g_out = &out_;
    set_common_variables();
  }
  ~PrintoutScope() {
    for (const rt::FunctionInfo& f : saved_) rt::register_function(f.name.name(), f.min_args, f.max_args, f.fn, f.trust);
    g_out = nullptr;
  }
  PrintoutScope(const PrintoutScope&) = delete;
  PrintoutScope& operator=(const PrintoutScope&) = delete;

  Printout& out() { return out_; }
  void set(const char* name, rt::Usual value) {
    const rt::Symbol sym(name);
    if (rt::memvar::exists(sym))
      rt::memvar::set(sym, std::move(value));
    else
      rt::memvar::declare_private(sym, std::move(value));
  }
  // A field of one of the document's tables; the table's alias variable
  // names it.
  void field(const std::string& key, rt::Usual value) {
    const std::string table = key.substr(0, key.find('.'));
    set(table.c_str(), table);
    out_.fields[key] = std::move(value);
  }

  // Runs the statements of a block (comments skipped) and gives the rows
  // they printed.
  std::vector<Row> run(const rt::Array& format, std::string_view block) {
    out_.rows.clear();
    const rt::Array lines = lines_of(format, block);
    for (std::size_t l = 1; l <= lines.size(); ++l) {
      const std::string text = test::statement_of(text_of(lines, l));
      if (text.empty() || text.front() == '*') continue;
      if (text.front() == '{') {
        rt::Ref<rt::CodeBlock> b = rt::macro_eval(text).as_block();
        b->eval({});
      } else {
        rt::Expression::compile(text).eval();
      }
    }
    EXPECT_TRUE(out_.unknown_fields.empty()) << out_.unknown_fields.front();
    return out_.rows;
  }

 private:
  void set_common_variables() {
    set("mname", "QUIM PHARMA DISTRIBUTORS");
    set("maddress", "12 STATION ROAD, PUNE");
    set("mphone1", "2345678");
    set("mresphone", "8765432");
    set("mrstno", "RST/123");
    set("mcstno", "CST/456");
    set("mlicno", "DL/789");
    set("msignauth", "R. K. SIGNER");
    set("RSTPRMPT", "R.S.T.");
    set("DRUGLICNO", "D.L.No.");
    set("BTNAME", "Batch");
    set("OTHPRICE", "Inst.Rate");
    set("_LEFT", 1L);
    set("_RIGHT", 2L);
    set("_CENTER", 3L);
    for (const char* a : {"NORMAL", "EXP", "COMPRESS", "UL", "DS", "ELITE", "ELITE_UL", "EMPH_DS_UL"})
      set((std::string("_") + a).c_str(), a);
    for (const char* b : {"_TLCBAR", "_TRCBAR", "_BLCBAR", "_BRCBAR", "_TBAR", "_INVTBAR", "_LMCONNECT", "_RMCONNECT"})
      set(b, "+");
    set("_HZBAR", "-");
    set("_BAR", "|");
  }

  rt::memvar::PrivateFrame frame_;
  Printout out_;
  std::vector<rt::FunctionInfo> saved_;
};

// ---------------------------------------------------------------------------
// Order form

class OrderForm : public ::testing::Test {
 protected:
  void SetUp() override {
    format_ = test::generated_format([] { return fmt::CREATEFMTORD(); });
    p_.field("FHTBL.FHDOCNAME", "PURCHASE ORDER");
    p_.field("FHTBL.FHSEQNO", 17L);
    p_.field("FHTBL.FHDATE", rt::Date::from_ymd(2026, 4, 2));
    p_.field("FHTBL.FHADDR1", "MG ROAD");
    p_.field("FHTBL.FHADDR2", "NASHIK");
    p_.field("FHTBL.FHREFNO", "R-9");
    p_.field("FHTBL.FHREFDATE", rt::Date::from_ymd(2026, 3, 30));
    p_.field("ACCOUNTTBL.ACNAME", "ALPHA PHARMA");
    p_.field("PRODTBL.PDQZVCODE", "P0001");
    p_.field("PRODTBL.PDNAME", "PARACETAMOL 500");
    p_.field("FDTBL.FDCASES", 3L);
    p_.field("FDTBL.FDRATE", 12.5);
    for (const char* v : {"PrintCompCode", "mTotQty", "mOrdQty1", "mOrdQty2", "mOrdQty3"}) p_.set(v, false);
    p_.set("hinstr", "DELIVER BEFORE THE FIFTH");
    p_.set("hlines", 0L);
    p_.set("curline", 1L);
    p_.set("finstr", "ONE\r\nTWO\r\nTHREE\r\nFOUR");
    p_.set("Sno", 1L);
    p_.set("mpack", "10 TAB");
    p_.set("mTFdqty1", "100");
    p_.set("mTFdqty2", "10");
    for (const char* q : {"m1Fdqty", "m2Fdqty", "m3Fdqty"}) p_.set(q, "5");
    p_.set("mamt", 37.5);
    p_.set("mwamt", "RUPEES THIRTY SEVEN ONLY");
    p_.set("tamt", 37.5);
    p_.set("mline1", "ADD: FREIGHT");
    p_.set("mamt1", 0.0);
    p_.set("mline2", "LESS: ROUNDING");
    p_.set("mamt2", 0.0);
  }

  rt::Array format_;
  PrintoutScope p_;
};

TEST_F(OrderForm, FirstLineCommentsAndBlockSizes) {
  const rt::Array lines = lines_of(format_, "FirstLine");
  EXPECT_EQ(text_of(lines, 1), "* Header Part : Order Form\r\n");
  EXPECT_EQ(text_of(lines, 3),
            "{||ffHeader:=11,HeaderLine:=1,SubHeader:=3,PageFooter:=2,PageHeader:=7,ffFooter:=8,FooterLine:=1,"
            "DetailLine:=1,SortedItems:=.f.}\r\n");
  EXPECT_EQ(lines_of(format_, "FooterLine")[3].as_array()[2].str(), "* End of File\r\n");
  // The product row outgrows one table line and is stored in pieces.
  EXPECT_GT(text_of(lines_of(format_, "DetailLine"), 2).size(), 255u);
}

TEST_F(OrderForm, HeadingBoxFillsThePageWithTheInnerLineAtWidthLess43) {
  for (const double width : {80.0, 136.0}) {
    SCOPED_TRACE(width);
    p_.out().page_width = width;
    const std::vector<Row> rows = p_.run(format_, "ffHeader");
    // The title, the blank row its last item begins, then the ten box rows.
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_NE(find_item(rows[0], "PURCHASE ORDER"), nullptr);
    for (std::size_t r = 2; r < rows.size(); ++r) EXPECT_NEAR(columns(rows[r]), width, 1e-9) << "box row " << r - 1;
    for (std::size_t r = 7; r < rows.size(); ++r) {
      const Row& row = rows[r];
      std::vector<std::size_t> bars;
      for (std::size_t i = 0; i < row.items.size(); ++i)
        if (row.items[i].bar && row.items[i].chars == 1) bars.push_back(i);
      ASSERT_EQ(bars.size(), 3u) << "box row " << r - 1;
      EXPECT_NEAR(column_of(row, bars[1]) + 1, width - 43, 1e-9) << "box row " << r - 1;
    }
  }
}

TEST_F(OrderForm, ParticularsColumnGivesWayToEachSwitchedOnColumn) {
  struct Case {
    bool code, tot, q1, q2, q3;
    double taken;  // from PageWidth()*1.7-51
  };
  const Case cases[] = {{false, false, false, false, false, 0}, {true, false, false, false, false, 10},
                        {false, true, false, false, false, 12}, {false, false, true, true, false, 24},
                        {true, true, true, true, true, 58}};
  p_.set("hlines", 2L);
  for (const Case& c : cases) {
    p_.set("PrintCompCode", c.code);
    p_.set("mTotQty", c.tot);
    p_.set("mOrdQty1", c.q1);
    p_.set("mOrdQty2", c.q2);
    p_.set("mOrdQty3", c.q3);
    const double expected = 136 * 1.7 - 51 - c.taken;
    p_.out().page_width = 136;
    const std::vector<Row> caption = p_.run(format_, "SubHeader");
    ASSERT_EQ(caption.size(), 3u);
    const Item* particulars = find_item(caption[1], "PARTICULARS");
    ASSERT_NE(particulars, nullptr);
    EXPECT_NEAR(particulars->chars, expected, 1e-9);
    EXPECT_EQ(find_item(caption[1], "CODE") != nullptr, c.code);
    EXPECT_EQ(find_item(caption[1], "QTY+FREE") != nullptr, c.tot);
    EXPECT_EQ(find_item(caption[1], "Order3") != nullptr, c.q3);
    // Header instructions present: the row joining them to the captions.
    EXPECT_NEAR(columns(caption[0]), 136, 1e-9);

    const std::vector<Row> detail = p_.run(format_, "DetailLine");
    ASSERT_EQ(detail.size(), 1u);
    const Item* name = find_item(detail[0], "PARACETAMOL 500");
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(name->chars, expected, 1e-9);
    EXPECT_EQ(find_item(detail[0], "P0001") != nullptr, c.code);
    EXPECT_EQ(find_item(detail[0], "+") != nullptr, c.tot);
  }
}

TEST_F(OrderForm, WithoutHeaderInstructionsTheCaptionsFollowTheHeadingBox) {
  p_.set("hlines", 0L);
  const std::vector<Row> rows = p_.run(format_, "SubHeader");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(find_item(rows[0], "SNO. "), nullptr);
}

TEST_F(OrderForm, TotalsBoxPrintsByItsGuards) {
  struct Case {
    double tamt, mamt1, mamt2;
    std::vector<std::string> rows;  // first item text of each row ("" box line, "=" rule)
  };
  const Case cases[] = {
      {37.5, 0, 0, {"+", "|", "|", "+", "For "}},
      {37.5, 5, 0, {"+", "|", "|", "|", "+", "For "}},
      {37.5, 5, 2, {"+", "|", "|", "|", "|", "+", "For "}},
      {0, 5, 0, {"|", "=", "For "}},  // the net amount alone, then the rule
      {0, 0, 0, {"=", "For "}},
  };
  for (const double width : {80.0, 136.0}) {
    p_.out().page_width = width;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << width << " " << c.tamt << " " << c.mamt1 << " " << c.mamt2);
      p_.set("tamt", c.tamt);
      p_.set("mamt1", c.mamt1);
      p_.set("mamt2", c.mamt2);
      const std::vector<Row> rows = p_.run(format_, "ffFooter");
      ASSERT_EQ(rows.size(), c.rows.size());
      for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        if (c.rows[r] == "=") {
          EXPECT_TRUE(row.rule) << r;
          continue;
        }
        ASSERT_FALSE(row.items.empty()) << r;
        // Each box row begins with the empty ROut item and then its side.
        const std::string first = row.items[0].text.empty() && row.items.size() > 1 ? row.items[1].text : row.items[0].text;
        EXPECT_EQ(first.substr(0, c.rows[r].size()), c.rows[r]) << r;
        EXPECT_NEAR(columns(row), width, 1e-9) << r;
      }
      EXPECT_NE(find_item(rows.back(), "For QUIM PHARMA DISTRIBUTORS"), nullptr);
    }
  }
}

TEST_F(OrderForm, AmountInWordsPrintsCompressedOnlyWhenLongerThanItsColumn) {
  p_.out().page_width = 80;
  for (const std::size_t length : {62u, 63u, 90u}) {
    SCOPED_TRACE(length);
    p_.set("mwamt", std::string(length, 'W'));
    const std::vector<Row> rows = p_.run(format_, "ffFooter");
    const Item* words = find_item(rows[1], "W");
    ASSERT_NE(words, nullptr);
    const bool compressed = length > 62;
    EXPECT_EQ(words->attr, compressed ? "COMPRESS" : "NORMAL");
    EXPECT_NEAR(words->chars, compressed ? 62 * 1.7 : 62, 1e-9);
    EXPECT_NEAR(columns(rows[1]), 80, 1e-9);
  }
}

TEST_F(OrderForm, FooterInstructionsCarryTheSignatoryOnTheFourthLine) {
  for (const long line : {1L, 4L}) {
    p_.set("CurLine", line);
    const std::vector<Row> rows = p_.run(format_, "FooterLine");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].items[0].chars, 54);
    EXPECT_EQ(rows[0].items[0].text.substr(0, 5), line == 1 ? "ONE  " : "FOUR ");
    EXPECT_EQ(find_item(rows[0], "R. K. SIGNER") != nullptr, line == 4);
  }
}

// ---------------------------------------------------------------------------
// Packing slip

class PackingSlip : public ::testing::Test {
 protected:
  void SetUp() override {
    plain_ = test::generated_format([] { return fmt::CREATEPKFMT(0L); });
    preprinted_ = test::generated_format([] { return fmt::CREATEPKFMT(1L); });
    p_.field("CUSTTBL.CUNAME", "ALPHA MEDICALS");
    p_.field("CUSTTBL.CUDLNO", "DL-CUST");
    p_.field("CUSTTBL.CUADDRESS1", "4 MARKET YARD");
    p_.field("CUSTTBL.CUSTNO", "RST-CUST");
    p_.field("CUSTTBL.CUADDRESS2", "NEAR BUS STAND");
    p_.field("CUSTTBL.CUSTATION", "SATARA");
    p_.field("PHTBL.PHSEQNO", 42L);
    p_.field("PACKTBL.PKDATE", rt::Date::from_ymd(2026, 5, 9));
    p_.field("PACKTBL.PKBHNO", "B77");
    p_.field("PRODTBL.PDCODE", "P0001");
    p_.field("PRODTBL.PDNAME", "PARACETAMOL 500");
    p_.field("CDTBL.CDTYPE", "B");
    p_.field("CDTBL.CDPOSTAC", "SL0012");
    p_.field("CDTBL.CDREMARKS", "RATE DIFF");
    p_.field("CDTBL.CDQTY", 4L);
    p_.field("CDTBL.CDBHNO", "B12");
    p_.field("CDTBL.CDAMOUNT", 88.0);
    p_.set("NewStart", true);
    p_.set("Finished", false);
    p_.set("PrintDuplicate", false);
    p_.set("mqty", "100+10");
    p_.set("mqtyfont", "NORMAL");
    p_.set("mpack", "10 TAB");
    p_.set("mrp", "25.00");
    p_.set("mrate", 22.0);
    p_.set("mremark", "DAMAGED");
  }

  rt::Array plain_, preprinted_;
  PrintoutScope p_;
};

TEST_F(PackingSlip, StationeryChangesOnlyTheHeadingAndTheFooter) {
  EXPECT_EQ(lines_of(plain_, "Lines").size(), 10u);
  for (const char* block : {"FirstLine", "PKDetail", "PKRtnHeader", "PKRtnDetail"}) {
    const rt::Array a = lines_of(plain_, block), b = lines_of(preprinted_, block);
    ASSERT_EQ(a.size(), b.size()) << block;
    for (std::size_t l = 1; l <= a.size(); ++l) EXPECT_EQ(text_of(a, l), text_of(b, l)) << block << " / " << l;
  }
  EXPECT_NE(text_of(lines_of(plain_, "PKFooter"), 2), text_of(lines_of(preprinted_, "PKFooter"), 2));
  EXPECT_EQ(text_of(lines_of(plain_, "FirstLine"), 3), "{||lines:=10,PKFooter:=5,PkDetail:=1,PkRtn:=3,Printed:=.t.}\r\n");
  EXPECT_EQ(text_of(lines_of(plain_, "PKRtnDetail"), 2), "* End of File\r\n");
  // The return row outgrows one table line and is stored in pieces.
  EXPECT_GT(text_of(lines_of(plain_, "PKRtnDetail"), 1).size(), 255u);
  // Any stationery other than plain is pre-printed.
  const rt::Array other = test::generated_format([] { return fmt::CREATEPKFMT(7L); });
  EXPECT_EQ(text_of(lines_of(other, "lines"), 1), "ROut()\r\n");
  const rt::Array unasked = test::generated_format([] { return fmt::CREATEPKFMT(); });
  EXPECT_EQ(text_of(lines_of(unasked, "Lines"), 1), text_of(lines_of(plain_, "Lines"), 1));
}

TEST_F(PackingSlip, PlainHeadingBoxFillsThePageWithTheInnerLineAtWidthLess18) {
  for (const double width : {80.0, 136.0}) {
    SCOPED_TRACE(width);
    p_.out().page_width = width;
    const std::vector<Row> rows = p_.run(plain_, "Lines");
    ASSERT_EQ(rows.size(), 10u);
    for (const std::size_t r : {0u, 1u, 8u}) EXPECT_NEAR(columns(rows[r]), width - 1, 1e-9) << "row " << r + 1;
    for (std::size_t r = 3; r <= 7; ++r) {
      EXPECT_NEAR(columns(rows[r]), width, 1e-9) << "box row " << r + 1;
      // The inner line: the second of the box's three upright pieces.
      std::vector<std::size_t> uprights;
      for (std::size_t i = 0; i < rows[r].items.size(); ++i)
        if (rows[r].items[i].bar && rows[r].items[i].chars == 1 && rows[r].items[i].text != "-") uprights.push_back(i);
      ASSERT_EQ(uprights.size(), 3u) << "box row " << r + 1;
      EXPECT_NEAR(column_of(rows[r], uprights[1]) + 1, width - 18, 1e-9) << "box row " << r + 1;
    }
    EXPECT_TRUE(rows[9].rule);
    const std::vector<Row> item = p_.run(plain_, "PKDetail");
    ASSERT_EQ(item.size(), 1u);
    EXPECT_NEAR(columns(item[0]), width - 2, 1e-9);
  }
  EXPECT_TRUE(rt::memvar::get(rt::Symbol("PrintDuplicate")).as_logic());
}

TEST_F(PackingSlip, TopLineAndFooterFollowThePages) {
  struct Case {
    bool new_start, finished;
    long page;
    const char* top;     // the right part of the box's top line
    const char* footer;  // the footer's third row
  };
  const Case cases[] = {{true, false, 1, "----------------", "Continued on   2 "},
                        {false, false, 3, "Continued From 2", "Continued on   4 "},
                        {false, true, 4, "Continued From 3", ""},
                        {false, false, 10, "Continued From 9", "Continued on  11 "},
                        {false, false, 12, "Continued From11", "Continued on  13 "}};
  p_.out().page_width = 80;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    p_.set("NewStart", c.new_start);
    p_.set("Finished", c.finished);
    p_.out().page_count = c.page;
    const std::vector<Row> heading = p_.run(plain_, "Lines");
    const Row& top = heading[3];
    ASSERT_EQ(top.items.size(), 7u);
    EXPECT_EQ(top.items[4].text, c.top);
    EXPECT_NEAR(columns(top), 80, 1e-9);
    const std::vector<Row> footer = p_.run(plain_, "PKFooter");
    ASSERT_EQ(footer.size(), 5u);
    EXPECT_EQ(footer[2].items[0].text, c.footer);
    EXPECT_EQ(footer[4].items[0].text, "R. K. SIGNER");
  }
}

TEST_F(PackingSlip, PrePrintedHeadingPrintsTheDataWhereThePlainOneDoes) {
  p_.out().page_width = 96;
  const std::vector<Row> plain = p_.run(plain_, "Lines");
  p_.set("PrintDuplicate", false);
  const std::vector<Row> pre = p_.run(preprinted_, "lines");
  ASSERT_EQ(pre.size(), 10u);
  EXPECT_FALSE(rt::memvar::get(rt::Symbol("PrintDuplicate")).as_logic());
  for (const std::size_t r : {0u, 1u, 2u, 3u, 7u, 8u, 9u}) EXPECT_TRUE(pre[r].items.empty()) << "row " << r + 1;
  // Where a data text begins, in columns.
  const auto at = [](const Row& row, const std::string& data) {
    for (std::size_t i = 0; i < row.items.size(); ++i) {
      const std::size_t k = row.items[i].text.find(data);
      if (k != std::string::npos) {
        Item part = row.items[i];
        part.chars = static_cast<double>(k);
        return column_of(row, i) + part.columns();
      }
    }
    return -1.0;
  };
  const std::vector<std::pair<std::size_t, std::string>> data = {
      {4, "ALPHA MEDICALS"}, {4, "DL-CUST"}, {4, "42"}, {5, "4 MARKET YARD"}, {5, "RST-CUST"}, {5, "09/05/26"},
      {6, "NEAR BUS STAND SATARA"}};
  for (const auto& [r, text] : data) {
    SCOPED_TRACE(text);
    EXPECT_GE(at(plain[r], text), 0);
    EXPECT_NEAR(at(pre[r], text), at(plain[r], text), 1e-9);
  }
  const std::vector<Row> footer = p_.run(preprinted_, "PKFooter");
  ASSERT_EQ(footer.size(), 5u);
  for (const Row& row : footer) EXPECT_TRUE(row.items.empty());
}

TEST_F(PackingSlip, ReturnRowsAreEightyFourEliteCharactersForGoodsAndAdjustments) {
  const std::vector<Row> heading = p_.run(plain_, "PKRtnHeader");
  ASSERT_EQ(heading.size(), 2u);
  double chars = 0;
  for (const Item& i : heading[1].items) chars += i.chars;
  EXPECT_EQ(chars, 84);

  for (const char* type : {"C", "D", "B", "T"}) {
    SCOPED_TRACE(type);
    p_.field("CDTBL.CDTYPE", type);
    const std::vector<Row> rows = p_.run(plain_, "PKRtnDetail");
    ASSERT_EQ(rows.size(), 1u);
    const bool adjustment = std::string_view("CD").find(type) != std::string_view::npos;
    ASSERT_EQ(rows[0].items.size(), adjustment ? 2u : 7u);
    double width = 0;
    for (const Item& i : rows[0].items) {
      width += i.chars;
      EXPECT_EQ(i.attr, "ELITE");
    }
    EXPECT_EQ(width, 84);
    if (adjustment)
      EXPECT_EQ(rows[0].items[0].text.substr(0, 27), std::string(type) + ":ACCOUNT SL0012:RATE DIFF ");
    else
      EXPECT_EQ(rows[0].items[0].text, "PARACETAMOL 500");
    EXPECT_EQ(rows[0].items.back().text, "     88.00");
  }
}

// ---------------------------------------------------------------------------
// Purchase invoice

class PurchaseInvoice : public ::testing::Test {
 protected:
  void SetUp() override {
    purchase_ = test::generated_format([] { return fmt::CREATEPRFMT(rt::Usual("P")); });
    transfer_ = test::generated_format([] { return fmt::CREATEPRFMT(rt::Usual("I")); });
    const rt::Date d = rt::Date::from_ymd(2026, 6, 1);
    p_.field("HDRTBL.PISEQNO", 311L);
    for (const char* f : {"PIDATE", "PIINVDATE", "PIORDDT", "PIGRDATE", "PIPACKDATE", "PIDUEDATE"})
      p_.field(std::string("HDRTBL.") + f, d);
    p_.field("HDRTBL.PIINVNO", "INV-77");
    p_.field("HDRTBL.PINETAMT", 12345.5);
    p_.field("HDRTBL.PIORDNO", "ORD-5");
    p_.field("HDRTBL.PIGRNO", "GR-1");
    p_.field("HDRTBL.PIFREIGHT", 150.0);
    p_.field("HDRTBL.PIPACKNO", "CH-3");
    p_.field("HDRTBL.PIOTHADJ", -20.0);
    p_.field("HDRTBL.PIPMNAME", "STANDARD");
    p_.field("STOCKTBL.STPDCODE", "P0001");
    p_.field("STOCKTBL.STBHNO", "B77");
    p_.field("STOCKTBL.STRATE", 240.0);
    p_.field("STOCKTBL.STBOXSIZE", 0L);
    p_.field("STOCKTBL.STDISCOUNT", 5.0);
    p_.field("STOCKTBL.STEXTDON", 24.0);
    p_.field("STOCKTBL.STREPLQTY", 2L);
    p_.field("STOCKTBL.STTXSEQNO", "T1");
    p_.field("STOCKTBL.STDISCTPR", 1.0);
    p_.field("PRODTBL.PDNAME", "PARACETAMOL 500");
    for (const char* f : {"BHTPRICE", "BHSPRICE", "BHMRP", "BHIPRICE", "BHNPRICE"}) p_.field(std::string("BATCHTBL.") + f, 30.0);
    p_.field("BATCHTBL.BHBOXSIZE", 10L);
    p_.set("USEEXPIRY", true);
    p_.set("SR", "P");
    p_.set("Detailed", true);
    p_.set("msupplier", "BETA LABS");
    p_.set("mSupStation", "MUMBAI");
    p_.set("mEXFlag", "I");
    p_.set("mTDFlag", "R");
    p_.set("mTPFlag", true);
    p_.set("mpack", "10 TAB");
    p_.set("mPack", "10 TAB");
    p_.set("mQty1", "100");
    p_.set("mQty2", "10");
    p_.set("mQTY", "100+10");
    p_.set("mqtyfont", "NORMAL");
    p_.set("mDt", "06/27");
    p_.set("mamt", 2280.0);
    p_.set("totmQty", "110");
    p_.set("totamt", 2280.0);
    p_.set("mnetamt", 2394.0);
    p_.set("mdate", rt::Date::from_ymd(2026, 5, 20));
    p_.set("mremark", "RATE DIFFERENCE");
    p_.set("crdramt", 0.0);
  }

  rt::Array purchase_, transfer_;
  PrintoutScope p_;
};

TEST_F(PurchaseInvoice, FirstLineReturnCommentsAndEndOfFile) {
  const rt::Array first = lines_of(purchase_, "FirstLine");
  EXPECT_EQ(text_of(first, 1), "{||Piheader:=15,Dtlline:=2,PiReturn:=0,PiRetDtl:=0,CrLine:=8,PiFooter:=5}\r\n");
  EXPECT_EQ(text_of(first, 2), "**Header\r\n");
  EXPECT_EQ(text_of(lines_of(purchase_, "PIReturn"), 1),
            "* PIReturn 5 * 2 Lines for Header, Line for Detail depend on PIRETDTL (Default 2 It Must be 2 to print "
            "CDTYPE = \"C\" or \"D\" ), 1 Line FOR Total\r\n");
  for (const char* block : {"PIReturn", "PIRetDtl"}) {
    const rt::Array lines = lines_of(purchase_, block);
    for (std::size_t l = 1; l <= lines.size(); ++l) EXPECT_EQ(text_of(lines, l).front(), '*') << block << " / " << l;
  }
  EXPECT_EQ(text_of(lines_of(purchase_, "crFLine"), 4), "**Footer\r\n");
  EXPECT_EQ(text_of(lines_of(purchase_, "PiFooter"), 6), "***End Of File\r\n");
  // The detailed caption rows and item row outgrow one table line.
  for (const std::size_t l : {12u, 13u}) EXPECT_GT(text_of(lines_of(purchase_, "PiHeader"), l).size(), 255u);
  EXPECT_GT(text_of(lines_of(purchase_, "DtlLine"), 2).size(), 255u);
}

TEST_F(PurchaseInvoice, ReturnLinesTakenOverFromTheirCommentsCompileAtTheUserLevel) {
  for (const char* block : {"PIReturn", "PIRetDtl"}) {
    const rt::Array lines = lines_of(purchase_, block);
    for (std::size_t l = 1; l <= lines.size(); ++l) {
      const std::string text = test::statement_of(text_of(lines, l));
      if (text.rfind("*{||", 0) != 0) continue;
      std::string error;
      EXPECT_TRUE(rt::Expression::try_compile(text.substr(1), rt::Trust::User, &error)) << block << " / " << l << ": " << error;
    }
  }
}

TEST_F(PurchaseInvoice, KindDecidesOnlyTheFreightAndAdjustmentColumns) {
  const rt::Array a = lines_of(purchase_, "PiHeader"), b = lines_of(transfer_, "PiHeader");
  for (std::size_t l = 1; l <= a.size(); ++l)
    if (l != 9 && l != 10) EXPECT_EQ(text_of(a, l), text_of(b, l)) << l;
  for (const char* block : {"DtlLine", "crHLine", "crDLine", "crFLine", "PiFooter"})
    EXPECT_EQ(text_of(lines_of(purchase_, block), 1), text_of(lines_of(transfer_, block), 1)) << block;

  p_.out().page_width = 96;
  const std::vector<Row> p = p_.run(purchase_, "PiHeader"), t = p_.run(transfer_, "PiHeader");
  ASSERT_EQ(p.size(), 14u);
  ASSERT_EQ(t.size(), 14u);
  struct Expect {
    std::size_t row;
    const char* caption;
    const char* amount;
    const char* right;
  };
  for (const Expect& e : {Expect{8, "Freight  : ", "    150.00", " ChallanNo : "},
                          Expect{9, "Oth.Adj. : ", "    -20.00", " METHOD    : "}}) {
    EXPECT_EQ(p[e.row].items[0].text, e.caption);
    EXPECT_EQ(p[e.row].items[1].text, e.amount);
    EXPECT_EQ(t[e.row].items[0].text, "");
    EXPECT_EQ(t[e.row].items[1].text, "");
    for (const auto* rows : {&p, &t}) {
      EXPECT_EQ((*rows)[e.row].items[0].chars, 11);
      EXPECT_EQ((*rows)[e.row].items[1].chars, 96 - 53);
      EXPECT_EQ((*rows)[e.row].items[2].text, e.right);
    }
  }
  // Rows 1, 2 and 5 to 10 fill the page.
  for (const std::size_t r : {0u, 1u, 4u, 5u, 6u, 7u, 8u, 9u}) {
    EXPECT_NEAR(columns(p[r]), 96, 1e-9) << r + 1;
    EXPECT_NEAR(columns(t[r]), 96, 1e-9) << r + 1;
  }
  // An unchosen kind keeps the purchase.
  const rt::Array unchosen = test::generated_format([] { return fmt::CREATEPRFMT(rt::Usual()); });
  EXPECT_EQ(text_of(lines_of(unchosen, "PiHeader"), 9), text_of(a, 9));
}

TEST_F(PurchaseInvoice, TitleFollowsTheSeriesWhenPrinting) {
  for (const auto& [series, title] : std::vector<std::pair<const char*, const char*>>{
           {"P", "P U R C H A S E     I N V O I C E"}, {"T", "T R A N S F E R    I N"}}) {
    p_.set("SR", series);
    const std::vector<Row> rows = p_.run(transfer_, "PiHeader");
    EXPECT_EQ(rows[2].items[0].text, title);
    EXPECT_EQ(rows[2].items[0].chars, 80);
  }
}

TEST_F(PurchaseInvoice, DetailedAndSummaryLayoutsPrintTheirOwnLines) {
  for (const bool detailed : {true, false}) {
    SCOPED_TRACE(detailed);
    p_.set("Detailed", detailed);
    const std::vector<Row> heading = p_.run(purchase_, "PiHeader");
    // Eleven rows, then two caption rows (detailed) or one (summary), then the rule.
    ASSERT_EQ(heading.size(), detailed ? 14u : 13u);
    EXPECT_EQ(heading[11].items[0].text, detailed ? "Product " : "PARTICULARS");
    EXPECT_TRUE(heading.back().rule);
    const std::vector<Row> items = p_.run(purchase_, "DtlLine");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].items[0].text, detailed ? "P0001   " : "PARACETAMOL 500      ");
    for (const Item& i : items[0].items) EXPECT_EQ(i.attr, detailed ? "COMPRESS" : "NORMAL");
    const std::vector<Row> totals = p_.run(purchase_, "PiFooter");
    ASSERT_EQ(totals.size(), 5u);
    EXPECT_EQ(totals[1].items[0].text, detailed ? " T O T A L " : " T O T A L");
    if (!detailed) {
      EXPECT_NEAR(columns(totals[1]), 80, 1e-9);
      EXPECT_NEAR(columns(heading[11]), 80, 1e-9);  // with expiry dates in use
      // The rate and the sales rate per unit; a box size below 1 counts as 1.
      EXPECT_EQ(items[0].items[5].text, "  240.00");
      EXPECT_EQ(items[0].items[7].text, "    3.00");
    }
  }
}

TEST_F(PurchaseInvoice, DetailedCaptionsFollowTheMethodAndTheOptionalColumns) {
  struct Case {
    const char* ex;
    const char* td;
    bool expiry, tpr;
    double width;  // of each caption row, compressed characters
    const char* unit1;
    const char* unit2;
  };
  const Case cases[] = {
      {"I", "R", true, true, 152, "     Unit ", "   Excise "},
      {"E", "A", true, true, 152, " Net Amt. ", " FOR T.D. "},
      {"N", "R", true, true, 142, "", ""},
      {"N", "I", false, false, 141, "     Unit ", "   Excise "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ex << c.td << c.expiry << c.tpr);
    p_.set("mEXFlag", c.ex);
    p_.set("mTDFlag", c.td);
    p_.set("USEEXPIRY", c.expiry);
    p_.set("mTPFlag", c.tpr);
    const std::vector<Row> heading = p_.run(purchase_, "PiHeader");
    for (const std::size_t r : {11u, 12u}) {
      ASSERT_EQ(heading[r].items.size(), 19u);
      double chars = 0;
      for (const Item& i : heading[r].items) chars += i.chars;
      EXPECT_EQ(chars, c.width) << "caption row " << r - 10;
      EXPECT_EQ(heading[r].items[8].text, r == 11 ? c.unit1 : c.unit2);
    }
    const std::vector<Row> items = p_.run(purchase_, "DtlLine");
    // The excise per unit, a box size below 1 counting as 1.
    EXPECT_EQ(items[0].items[8].text, std::string(c.unit1).empty() ? "" : "    24.00");
    EXPECT_EQ(items[0].items[6].text, "  240.00");
  }
}

TEST_F(PurchaseInvoice, NoteListAddsOrLessensAndEndsOneBeforeThePageEdge) {
  for (const double width : {80.0, 136.0}) {
    p_.out().page_width = width;
    const std::vector<Row> heading = p_.run(purchase_, "crHLine");
    ASSERT_EQ(heading.size(), 3u);
    EXPECT_EQ(columns(heading[1]), 61);
    EXPECT_EQ(columns(heading[2]), 62);
    const std::vector<Row> entry = p_.run(purchase_, "crDLine");
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_EQ(columns(entry[0]), 62);
    for (const auto& [amount, caption] :
         std::vector<std::pair<double, const char*>>{{-75.5, "Less : Rs."}, {0.0, "Add  : Rs."}, {12.0, "Add  : Rs."}}) {
      SCOPED_TRACE(amount);
      p_.set("crdramt", amount);
      const std::vector<Row> total = p_.run(purchase_, "crFLine");
      ASSERT_EQ(total.size(), 2u);
      EXPECT_NEAR(columns(total[0]), width - 1, 1e-9);
      EXPECT_NEAR(columns(total[1]), width - 1, 1e-9);
      EXPECT_EQ(total[1].items[1].text, caption);
      EXPECT_EQ(total[1].items[2].text.find('-'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace quim
