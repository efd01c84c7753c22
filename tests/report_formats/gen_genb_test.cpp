// The default formats of the scheme circular, the reminder letter, the cash
// memo and the goods-return notes: what each variant writes, that every
// statement compiles at the user level, and the layout figures the lines
// promise (block sizes, column widths against the page width).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "data/inventory/masters/taxtype.h"
#include "platform/gui/host.h"
#include "platform/gui/window.h"
#include "platform/runtime/expr.h"
#include "report/formats/gen_cashmemo.h"
#include "report/formats/format.h"
#include "report/formats/gen_context.h"
#include "report/formats/gen_note.h"
#include "report/formats/generators.h"
#include "report/formats/registration.h"
#include "util/formats.h"
#include "support/company.h"
#include "support/format_checks.h"

namespace quim {
namespace {

using report::formats::CashMemoTaxes;
using report::formats::GeneratedFormat;
using rt::Usual;

// ---- reading a generated format ----------------------------------------------------

struct Block {
  std::string name;
  std::vector<std::string> texts;  // every line as stored, line end included
  std::vector<std::string> statements() const {
    std::vector<std::string> s;
    for (const std::string& t : texts)
      if (!t.empty() && t.front() != '*') s.push_back(test::statement_of(t));
    return s;
  }
  int comments() const {
    int n = 0;
    for (const std::string& t : texts) n += !t.empty() && t.front() == '*';
    return n;
  }
};

std::vector<Block> blocks_of(const rt::Array& fmt) {
  std::vector<Block> out;
  for (std::size_t b = 1; b <= fmt.size(); ++b) {
    const rt::Array block = fmt[b].as_array();
    Block x{block[1].str(), {}};
    const rt::Array lines = block[2].as_array();
    for (std::size_t l = 1; l <= lines.size(); ++l) {
      EXPECT_EQ(lines[l].as_array()[1].as_long(), static_cast<long>(l)) << x.name;
      x.texts.push_back(lines[l].as_array()[2].str());
    }
    out.push_back(std::move(x));
  }
  return out;
}

const Block& block(const std::vector<Block>& blocks, const std::string& name) {
  for (const Block& b : blocks)
    if (b.name == name) return b;
  static const Block none;
  ADD_FAILURE() << "no block " << name;
  return none;
}

std::vector<std::string> names_of(const std::vector<Block>& blocks) {
  std::vector<std::string> n;
  for (const Block& b : blocks) n.push_back(b.name);
  return n;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The sizes a FirstLine statement assigns: {name (upper case) -> value}.
std::map<std::string, long> sizes_assigned(const std::string& statement) {
  std::map<std::string, long> out;
  static const std::regex assign(R"~(([A-Za-z_]+):=([0-9]+))~");
  for (std::sregex_iterator it(statement.begin(), statement.end(), assign), end; it != end; ++it)
    out[upper((*it)[1])] = std::stol((*it)[2]);
  return out;
}

// ---- the items of a printed row ----------------------------------------------------

// One ROut / RROut / BarOut call of a statement with its argument texts.
struct Item {
  std::string call;  // upper case
  std::vector<std::string> args;
};

std::vector<Item> items_of(const std::string& s) {
  std::vector<Item> items;
  auto skip_string = [&](std::size_t i) {
    const char close = s[i] == '[' ? ']' : s[i];
    const std::size_t e = s.find(close, i + 1);
    return e == std::string::npos ? s.size() : e + 1;
  };
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == '"' || s[i] == '\'') {
      i = skip_string(i);
      continue;
    }
    if (!(std::isalpha(static_cast<unsigned char>(s[i])) || s[i] == '_')) {
      ++i;
      continue;
    }
    std::size_t e = i;
    while (e < s.size() && (std::isalnum(static_cast<unsigned char>(s[e])) || s[e] == '_')) ++e;
    const std::string name = upper(s.substr(i, e - i));
    if (e < s.size() && s[e] == '(' && (name == "ROUT" || name == "RROUT" || name == "BAROUT")) {
      Item item{name, {}};
      int depth = 0;
      std::string arg;
      std::size_t j = e + 1;
      for (; j < s.size(); ++j) {
        const char c = s[j];
        if (c == '"' || c == '\'') {
          const std::size_t k = skip_string(j);
          arg += s.substr(j, k - j);
          j = k - 1;
          continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && depth-- == 0) break;
        if (c == ',' && depth == 0) {
          item.args.push_back(arg);
          arg.clear();
          continue;
        }
        arg += c;
      }
      if (!arg.empty() || !item.args.empty()) item.args.push_back(arg);
      items.push_back(item);
      i = j + 1;
      continue;
    }
    i = e;
  }
  return items;
}

double eval_width(std::string text, long page_width) {
  static const std::regex pw(R"~(pagewidth\(\))~", std::regex::icase);
  text = std::regex_replace(text, pw, std::to_string(page_width));
  return rt::Expression::compile(text, rt::Trust::User).eval().as_double();
}

// The width of an item in the characters of its own font (a compressed
// item's count as written), or in page columns when `columns` is set
// (1.7 compressed characters or half an expanded one fill a column).
double width_of(const Item& it, long page_width, bool columns) {
  auto arg = [&](std::size_t i) { return i < it.args.size() ? it.args[i] : std::string(); };
  if (it.call == "BAROUT") return arg(0) == "_HZBAR" ? eval_width(arg(1), page_width) : 1;
  double w;
  if (!arg(1).empty())
    w = eval_width(arg(1), page_width);
  else if (arg(0).size() >= 2 && arg(0).front() == '"' && arg(0).back() == '"')
    w = static_cast<double>(arg(0).size() - 2);
  else
    w = 0;  // an empty row or a value without width: no fixed share of the row
  if (!columns) return w;
  const std::string attr = upper(arg(3));
  if (attr.find("COMP") != std::string::npos) return w / 1.7;
  if (attr.find("EXP") != std::string::npos) return w * 2;
  return w;
}

double row_width(const std::string& statement, long page_width, bool columns = true) {
  double sum = 0;
  for (const Item& it : items_of(statement)) sum += width_of(it, page_width, columns);
  return std::round(sum * 1000) / 1000;
}

// The running end of each item of a row, in the items' own characters.
std::vector<double> item_ends(const std::string& statement, long page_width) {
  std::vector<double> ends;
  double at = 0;
  for (const Item& it : items_of(statement)) ends.push_back(at += width_of(it, page_width, false));
  return ends;
}

// ---- the variants ------------------------------------------------------------------

rt::Array cash_memo(long stationery, const char* kind, CashMemoTaxes taxes = {}) {
  return test::generated_format([&] {
    report::formats::write_cash_memo_format(stationery, kind, taxes);
    return true;
  });
}

rt::Array note(long stationery, const char* code) {
  return test::generated_format([&] {
    GeneratedFormat being(stationery);
    return report::formats::CREATECNFMT(Usual(code));
  });
}

rt::Array scheme(long stationery = 0) {
  return test::generated_format([&] {
    GeneratedFormat being(stationery);
    return report::formats::CREATEFMTSCH();
  });
}

rt::Array reminder(long stationery = 0) {
  return test::generated_format([&] {
    GeneratedFormat being(stationery);
    return report::formats::CREATEREMLETFMT();
  });
}

const CashMemoTaxes kAllTaxes{true, true, true};

struct Variant {
  const char* what;
  std::function<rt::Array()> make;
};

std::vector<Variant> every_variant() {
  return {
      {"scheme circular", [] { return scheme(); }},
      {"reminder letter", [] { return reminder(); }},
      {"cash memo plain I", [] { return cash_memo(0, "I", kAllTaxes); }},
      {"cash memo plain V", [] { return cash_memo(0, "V", kAllTaxes); }},
      {"cash memo plain M", [] { return cash_memo(0, "M"); }},
      {"cash memo pre-printed I", [] { return cash_memo(1, "I", kAllTaxes); }},
      {"cash memo pre-printed V", [] { return cash_memo(1, "V"); }},
      {"note t plain", [] { return note(0, "t"); }},
      {"note o plain", [] { return note(0, "o"); }},
      {"note m plain", [] { return note(0, "m"); }},
      {"note t pre-printed", [] { return note(1, "t"); }},
      {"note o pre-printed", [] { return note(1, "o"); }},
      {"note m pre-printed", [] { return note(1, "m"); }},
  };
}

TEST(LetterNoteCashMemoFormats, EveryStatementCompilesAtTheUserLevelAndEveryTextEndsItsLine) {
  test::register_format_vocabulary();
  for (const Variant& v : every_variant()) {
    SCOPED_TRACE(v.what);
    const rt::Array fmt = v.make();
    ASSERT_FALSE(fmt.empty());
    for (const std::string& f : test::statements_failing_at_user_trust(fmt)) ADD_FAILURE() << f;
    for (const Block& b : blocks_of(fmt))
      for (const std::string& t : b.texts) {
        // Every line is closed: no statement is left open at a block's end.
        EXPECT_TRUE(t.size() >= 3 && t.substr(t.size() - 2) == "\r\n" && t.substr(t.size() - 3) != ";\r\n")
            << b.name << ": " << t;
      }
  }
}

// Blocks in the order written, with their statements and comment lines; and
// every block whose size the FirstLine statement assigns holds that many
// statements.
TEST(LetterNoteCashMemoFormats, BlocksAndSizesAreThoseTheFirstLineDeclares) {
  struct Case {
    const char* what;
    std::function<rt::Array()> make;
    std::vector<std::tuple<std::string, int, int>> blocks;  // name, statements, comments
  };
  const std::vector<Case> cases = {
      {"scheme circular",
       [] { return scheme(); },
       {{"FirstLine", 1, 1},
        {"ffHeader", 4, 0},
        {"HeaderLine", 1, 1},
        {"SubHeader", 3, 1},
        {"PageHeader", 5, 1},
        {"PageFooter", 2, 1},
        {"DetailLine", 1, 1},
        {"ffFooter", 2, 1},
        {"FooterLine", 1, 2}}},
      {"reminder letter",
       [] { return reminder(); },
       {{"FirstLine", 1, 1}, {"Lines", 24, 0}, {"RemFooter", 18, 1}, {"ItemLines", 1, 1}}},
      {"cash memo plain, no tax flag",
       [] { return cash_memo(0, "I"); },
       {{"FirstLine", 1, 13},
        {"TopLine", 11, 0},
        {"ItemLine", 1, 1},
        {"SiRetHLine", 0, 3},
        {"SiRetDtl", 0, 3},
        {"SiRetFLine", 0, 1},
        {"BottomLine", 11, 2}}},
      {"cash memo pre-printed, kind I, every flag",
       [] { return cash_memo(1, "I", kAllTaxes); },
       {{"FirstLine", 1, 13},
        {"TopLine", 11, 0},
        {"ItemLine", 1, 1},
        {"SiRetHLine", 0, 3},
        {"SiRetDtl", 0, 3},
        {"SiRetFLine", 0, 1},
        {"BottomLine", 14, 2}}},
      {"note plain",
       [] { return note(0, "o"); },
       {{"FirstLine", 1, 2},
        {"lines", 13, 1},
        {"RecdHdr", 1, 1},
        {"RecdFooter", 3, 1},
        {"ReplHdr", 1, 1},
        {"CnFooter", 5, 1},
        {"CnFootNote", 6, 1},
        {"RPFooter", 3, 1},
        {"CrHLine", 4, 1},
        {"CrDLine", 1, 0},
        {"CrFLine", 2, 0},
        {"ItemLines", 3, 2}}},
      {"note pre-printed",
       [] { return note(1, "t"); },
       {{"FirstLine", 1, 2},
        {"lines", 13, 0},
        {"RecdHdr", 1, 1},
        {"RecdFooter", 3, 1},
        {"ReplHdr", 1, 1},
        {"CnFooter", 5, 1},
        {"CnFootNote", 6, 1},
        {"RPFooter", 3, 1},
        {"CrHLine", 4, 1},
        {"CrDLine", 1, 0},
        {"CrFLine", 2, 0},
        {"ItemLines", 3, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Block> blocks = blocks_of(c.make());
    std::vector<std::string> want_names;
    for (const auto& [name, s, k] : c.blocks) want_names.push_back(name);
    ASSERT_EQ(names_of(blocks), want_names);
    for (const auto& [name, s, k] : c.blocks) {
      EXPECT_EQ(block(blocks, name).statements().size(), static_cast<std::size_t>(s)) << name;
      EXPECT_EQ(block(blocks, name).comments(), k) << name;
    }
    const std::map<std::string, long> sizes = sizes_assigned(block(blocks, "FirstLine").statements().at(0));
    for (const Block& b : blocks)
      if (auto it = sizes.find(upper(b.name)); it != sizes.end()) {
        EXPECT_EQ(static_cast<long>(b.statements().size()), it->second) << b.name;
      }
  }
}

TEST(LetterNoteCashMemoFormats, FirstLineSizesAsDeclared) {
  const auto first = [](const rt::Array& fmt) { return sizes_assigned(block(blocks_of(fmt), "FirstLine").statements()[0]); };
  EXPECT_EQ(first(scheme()), (std::map<std::string, long>{{"FFHEADER", 4},
                                                           {"HEADERLINE", 1},
                                                           {"SUBHEADER", 3},
                                                           {"PAGEHEADER", 5},
                                                           {"PAGEFOOTER", 2},
                                                           {"DETAILLINE", 1},
                                                           {"FFFOOTER", 2},
                                                           {"FOOTERLINE", 1}}));
  EXPECT_EQ(first(reminder()), (std::map<std::string, long>{{"LINES", 24}, {"REMFOOTER", 18}}));
  // The notes declare FooterLines although no such block is written, and the
  // other adjustments as one size for their three blocks.
  const std::map<std::string, long> n = first(note(0, "o"));
  EXPECT_EQ(n.at("LINES"), 13);
  EXPECT_EQ(n.at("CRLINE"), 7);
  EXPECT_EQ(n.at("FOOTERLINES"), 3);
  const std::vector<Block> nb = blocks_of(note(0, "o"));
  EXPECT_EQ(block(nb, "CrHLine").statements().size() + block(nb, "CrDLine").statements().size() +
                block(nb, "CrFLine").statements().size(),
            7u);
  const std::map<std::string, long> cm = first(cash_memo(0, "V"));
  EXPECT_EQ(cm.at("TOPLINE"), 11);
  EXPECT_EQ(cm.at("ITEMLINE"), 1);
  for (const char* zero : {"CFLINE", "BFLINE", "SIRETURN", "SIRETDTL", "SIREPL", "CNLINE", "DISCLINE", "TAXLINE",
                           "FRTLINE", "REPLLINE", "CRLINE", "NETLINE", "MSGLINE"})
    EXPECT_EQ(cm.at(zero), 0) << zero;
}

// The texts the layouts give word for word.
TEST(LetterNoteCashMemoFormats, TextsGivenWordForWord) {
  struct Case {
    const char* what;
    std::function<rt::Array()> make;
    const char* block;
    std::size_t line;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"scheme sizes", [] { return scheme(); }, "FirstLine", 2,
       "{||ffHeader:=4,HeaderLine:=1,SubHeader:=3,PageHeader:=5,PageFooter:=2,DetailLine:=1,ffFooter:=2,FooterLine:=1}"
       "\r\n"},
      {"scheme footer instructions", [] { return scheme(); }, "FooterLine", 2,
       "{||ROut(nMemoLine(finstr,PageWidth()-24,CurLine),54,_LEFT,_DS),;\r\n"
       "iif(CurLine==4,RROut(AllTrim(msignauth),24,_RIGHT),NIL)}\r\n"},
      {"scheme end", [] { return scheme(); }, "FooterLine", 3, "* End of File\r\n"},
      {"scheme header instructions", [] { return scheme(); }, "HeaderLine", 2,
       "{||ROut(nMemoLine(hinstr,PageWidth(),curline),,,_DS)}\r\n"},
      {"reminder firm", [] { return reminder(); }, "Lines", 1, "{||Rout(mname   ,PageWidth()/2,_CENTER,_EXP)}\r\n"},
      {"reminder address", [] { return reminder(); }, "Lines", 2, "{||Rout(maddress,PageWidth()  ,_CENTER)}\r\n"},
      {"reminder subject, a tab before its parenthesis", [] { return reminder(); }, "Lines", 11,
       "{||Rout(\"Sub: Outstanding bills as on \"+dtoc(MREMDATE)\t)}\r\n"},
      {"reminder sizes", [] { return reminder(); }, "FirstLine", 2, "{||Lines:=24,RemFooter:=18}\r\n"},
      {"note sizes", [] { return note(0, "t"); }, "FirstLine", 3,
       "{||lines:=13,RecdHdr:=1,RecdFooter:=3,ReplHdr:=1,CNFooter:=5,RPfooter:=3,CNFootNote:=6,CrLine:=7,"
       "SortedItems:=.f.,FooterLines:=3}\r\n"},
      {"received goods, return", [] { return note(0, "t"); }, "RecdHdr", 2,
       "{||ROut(\"DETAILS OF GOODS ISSUED\",25,_LEFT,_EXP_UL) }\r\n"},
      {"received goods, note", [] { return note(0, "o"); }, "RecdHdr", 2,
       "{||ROut(\"DETAILS OF GOODS RECEIVED\",25,_LEFT,_EXP_UL) }\r\n"},
      {"replacement, return", [] { return note(0, "t"); }, "ReplHdr", 2,
       "{||ROut(\"DETAILS OF REPLACEMENT RECEIVED\",32,_LEFT,_EXP_UL)}\r\n"},
      {"replacement, note", [] { return note(1, "m"); }, "ReplHdr", 2,
       "{||ROut(\"DETAILS OF GOODS REPLACED\",25,_LEFT,_EXP_UL)}\r\n"},
      {"replacement header comment", [] { return note(0, "o"); }, "ReplHdr", 1, "** Repl. Hdr 1 \r\n"},
      {"note signatory", [] { return note(0, "o"); }, "CnFootNote", 7,
       "{||ROut(alltrim(msignauth)+\"  \",Pagewidth(),_RIGHT)}\r\n"},
      {"note end", [] { return note(0, "o"); }, "ItemLines", 5, "* End of File\r\n"},
      {"cash memo sizes, nothing extra", [] { return cash_memo(0, "I"); }, "FirstLine", 14,
       "{||topline:=11,itemline:=1,CFline:=0,BFLine:=0,Sireturn:=0,SiRetDtl:=0,SiRepl:=0,CnLine:=0,DiscLine:=0,"
       "taxline:=0,frtline:=0,;\r\n \treplline:=0,crline:=0,netline:=0,Bottomline:=11,msgline:=0,SortedItems:=.f.,"
       "RateLen:=7,QtyLen:=8}\r\n"},
      {"cash memo tab comment", [] { return cash_memo(0, "I"); }, "FirstLine", 12,
       "*\tVTaxString,RTaxString,CTaxString,ETaxString\r\n"},
      {"cash memo bottom comment", [] { return cash_memo(0, "I", kAllTaxes); }, "BottomLine", 1,
       "* BottomLine         14    (Total Variables:TotItems,TotQty,TotFqty, Expiry Date:mdt, ChallanNo:mChallanNo)"
       "\r\n"},
      {"cash memo end", [] { return cash_memo(1, "M"); }, "BottomLine", 13, "* End of File\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Block> all = blocks_of(c.make());
    const Block& b = block(all, c.block);
    ASSERT_GE(b.texts.size(), c.line);
    EXPECT_EQ(b.texts[c.line - 1], c.text);
  }
}

// ---- widths ------------------------------------------------------------------------

TEST(LetterNoteCashMemoFormats, FramedAndTotalRowsFillThePageWidth) {
  struct Row {
    const char* what;
    std::function<rt::Array()> make;
    const char* block;
    std::size_t statement;  // 1-based, comments not counted
  };
  const std::vector<Row> rows = {
      {"scheme box top", [] { return scheme(); }, "SubHeader", 1},
      {"scheme captions", [] { return scheme(); }, "SubHeader", 2},
      {"scheme box bottom", [] { return scheme(); }, "SubHeader", 3},
      {"scheme continuation captions", [] { return scheme(); }, "PageHeader", 4},
      {"note title row", [] { return note(0, "o"); }, "lines", 3},
      {"note title rule", [] { return note(0, "t"); }, "lines", 4},
      {"note frame top", [] { return note(0, "o"); }, "lines", 5},
      {"note party and number", [] { return note(0, "t"); }, "lines", 6},
      {"note party and number, replacement", [] { return note(0, "m"); }, "lines", 6},
      {"note address and date", [] { return note(0, "o"); }, "lines", 7},
      {"note phones and GR number", [] { return note(0, "o"); }, "lines", 8},
      {"note transport and GR date", [] { return note(0, "o"); }, "lines", 9},
      {"note reference and replacement date", [] { return note(0, "o"); }, "lines", 10},
      {"note joint frame", [] { return note(0, "o"); }, "lines", 11},
      {"note column headings", [] { return note(0, "o"); }, "lines", 12},
      {"note frame bottom", [] { return note(0, "o"); }, "lines", 13},
      {"cash memo heading, VAT", [] { return cash_memo(0, "V"); }, "TopLine", 1},
      {"cash memo address row, VAT", [] { return cash_memo(0, "V"); }, "TopLine", 2},
      {"cash memo column headings", [] { return cash_memo(0, "I"); }, "TopLine", 9},
      {"cash memo overheads", [] { return cash_memo(0, "I", kAllTaxes); }, "BottomLine", 4},
      {"cash memo surcharge", [] { return cash_memo(0, "I", kAllTaxes); }, "BottomLine", 7},
      {"cash memo net amount", [] { return cash_memo(0, "M"); }, "BottomLine", 7},
      {"cash memo jurisdiction", [] { return cash_memo(0, "M"); }, "BottomLine", 9},
      {"cash memo pre-printed overheads", [] { return cash_memo(1, "I", kAllTaxes); }, "BottomLine", 4},
      {"cash memo pre-printed net amount", [] { return cash_memo(1, "V"); }, "BottomLine", 7},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const std::string s = block(blocks_of(r.make()), r.block).statements().at(r.statement - 1);
    for (long p : {80L, 136L}) EXPECT_DOUBLE_EQ(row_width(s, p), static_cast<double>(p)) << "page " << p << "\n" << s;
  }
}

// The reminder letter's table is counted in compressed characters: 125 a
// row, 134 with the interest column; the totals end where the bill row's
// amount columns end.
TEST(LetterNoteCashMemoFormats, ReminderTableColumnsLineUp) {
  const std::vector<Block> b = blocks_of(reminder());
  const std::string captions = block(b, "Lines").statements().at(22);
  const std::string bill = block(b, "ItemLines").statements().at(0);
  const std::string totals = block(b, "RemFooter").statements().at(1);
  for (const std::string* s : {&captions, &bill, &totals}) EXPECT_DOUBLE_EQ(row_width(*s, 136, false), 134) << *s;
  EXPECT_NE(captions.find(R"~(iif(lPrintInterest,RRout("Interest",9,_RIGHT,_COMPRESS),NIL))~"), std::string::npos);
  // Without the interest column (its last item): 125.
  for (const std::string* s : {&captions, &bill, &totals}) {
    const std::vector<double> ends = item_ends(*s, 136);
    ASSERT_GE(ends.size(), 2u);
    EXPECT_DOUBLE_EQ(ends[ends.size() - 2], 125) << *s;
  }
  // The first 47 hold the bill; the five period columns and the net end
  // alike in all three rows.
  const std::vector<double> c = item_ends(captions, 136), i = item_ends(bill, 136), t = item_ends(totals, 136);
  auto has = [](const std::vector<double>& v, double x) { return std::find(v.begin(), v.end(), x) != v.end(); };
  for (double end : {47.0, 60.0, 73.0, 86.0, 99.0, 112.0, 125.0}) {
    EXPECT_TRUE(has(c, end)) << end;
    EXPECT_TRUE(has(i, end)) << end;
    EXPECT_TRUE(has(t, end)) << end;
  }
}

TEST(LetterNoteCashMemoFormats, SchemeRowsKeepTheProductColumnsForTheFirstSchemeOfAProduct) {
  const std::string d = block(blocks_of(scheme()), "DetailLine").statements().at(0);
  // Compressed code and name fill the columns of short ones.
  EXPECT_NE(d.find(R"~(RROut(y,5*iif(Len(y)>5,1.7,1),_LEFT,iif(Len(y)>5,_COMPRESS,_NORMAL)))~"), std::string::npos);
  EXPECT_NE(d.find(R"~(RROut(z,20*iif(Len(z)>20,1.7,1),_LEFT,iif(Len(z)>20,_COMPRESS,_NORMAL)))~"), std::string::npos);
  // A further scheme of the same product: one blank in place of the product
  // columns, as wide as they are (serial, code, name, packing, group and
  // their blanks) less two.
  EXPECT_NE(d.find(R"~(iif(PPDCODE==x,ROut("",PageWidth()-28),NIL))~"), std::string::npos);
  const std::vector<Item> items = items_of(d);
  // Serial, code (company's or own), blank, name, blank, packing, group,
  // blank; the blank of a further scheme; seven scheme items.
  ASSERT_EQ(items.size(), 17u);
  EXPECT_EQ(items[9].args.at(1), "PageWidth()-28");
  double product = 5 + 20;  // the code and the name, in columns whether compressed or not
  for (std::size_t k : {0u, 3u, 5u, 6u, 7u, 8u}) product += width_of(items[k], 136, true);
  double scheme_part = 0;
  for (std::size_t k = 10; k < items.size(); ++k) scheme_part += width_of(items[k], 136, true);
  EXPECT_DOUBLE_EQ(product, 136 - 30);
  EXPECT_DOUBLE_EQ(scheme_part, 33);
}

// ---- variants ----------------------------------------------------------------------

TEST(LetterNoteCashMemoFormats, LettersIgnoreTheStationery) {
  EXPECT_EQ(blocks_of(scheme(0)).size(), blocks_of(scheme(1)).size());
  const auto texts = [](const rt::Array& fmt) {
    std::vector<std::string> all;
    for (const Block& b : blocks_of(fmt))
      for (const std::string& t : b.texts) all.push_back(b.name + "|" + t);
    return all;
  };
  EXPECT_EQ(texts(scheme(0)), texts(scheme(1)));
  EXPECT_EQ(texts(reminder(0)), texts(reminder(1)));
}

std::map<std::string, std::vector<std::string>> by_block(const rt::Array& fmt) {
  std::map<std::string, std::vector<std::string>> m;
  for (const Block& b : blocks_of(fmt)) m[b.name] = b.texts;
  return m;
}

// Blocks whose texts differ between two formats.
std::vector<std::string> differing(const rt::Array& a, const rt::Array& b) {
  std::vector<std::string> out;
  const auto x = by_block(a), y = by_block(b);
  for (const auto& [name, texts] : x)
    if (!y.count(name) || y.at(name) != texts) out.push_back(name);
  return out;
}

TEST(LetterNoteCashMemoFormats, NoteCodesAndStationeriesChangeOnlyTheirBlocks) {
  struct Case {
    const char* what;
    rt::Array a, b;
    std::vector<std::string> blocks;
  };
  const std::vector<Case> cases = {
      {"o against m", note(0, "o"), note(0, "m"), {"lines"}},
      {"o against an unknown code", note(0, "o"), note(0, "x"), {}},
      {"o against upper-case T", note(0, "o"), note(0, "T"), {}},
      {"o against t",
       note(0, "o"),
       note(0, "t"),
       {"CnFootNote", "RecdFooter", "RecdHdr", "ReplHdr", "lines"}},
      {"plain against pre-printed", note(0, "o"), note(7, "o"), {"CnFooter", "lines"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(differing(c.a, c.b), c.blocks);
  }
  // Between "o" and "m" only the number caption of header line 6 differs.
  const auto o = by_block(note(0, "o")).at("lines"), m = by_block(note(0, "m")).at("lines");
  ASSERT_EQ(o.size(), m.size());
  for (std::size_t i = 0; i < o.size(); ++i)
    if (o[i] != m[i]) {
      EXPECT_EQ(i, 6u);  // after the comment
      EXPECT_NE(o[i].find("\"Cr/Dr Note No:\""), std::string::npos);
      EXPECT_NE(m[i].find("\"Repl. Note No:\""), std::string::npos);
    }
  const auto t = by_block(note(0, "t"));
  EXPECT_NE(t.at("lines")[3].find("\"Return to Supplier\""), std::string::npos);
  EXPECT_NE(t.at("lines")[4].find("\"==================\""), std::string::npos);
  EXPECT_NE(t.at("lines")[6].find("mPartySTNO"), std::string::npos);
  EXPECT_NE(t.at("lines")[6].find("\"Ret.to Supp.No:\""), std::string::npos);
  EXPECT_NE(t.at("RecdFooter")[2].find("\"Total Issued Items \""), std::string::npos);
  EXPECT_NE(t.at("CnFootNote")[2].find("N:PurcRtn T:Repl.Recd."), std::string::npos);
  // Pre-printed: the series between alias and number, the replacement date's
  // caption kept, the captions of the footer blank but " Total".
  const auto pre = by_block(note(1, "o"));
  EXPECT_NE(pre.at("lines")[5].find("AllTrim(pCOALIAS)+mCHSSR+AllTrim(Trans(mCHSEQNO,\"99999\"))"), std::string::npos);
  EXPECT_NE(pre.at("lines")[7].find("\"Repl.Dt.:\""), std::string::npos);
  EXPECT_EQ(pre.at("CnFooter")[5].find("Credit Note"), std::string::npos);
  EXPECT_NE(pre.at("CnFooter")[5].find("+\" Total\""), std::string::npos);
}

// A credit or debit line prints the first detail statement only, a goods
// line the second, a price difference the second and the third: each item
// is guarded by the type.
TEST(LetterNoteCashMemoFormats, NoteDetailStatementsAreGuardedByTheLineType) {
  const std::vector<std::string> d = block(blocks_of(note(0, "o")), "ItemLines").statements();
  ASSERT_EQ(d.size(), 3u);
  const std::vector<std::string> guards = {R"~(iif(mCDTYPE=="C".or.mCDTYPE=="D",)~",
                                           R"~(iif(!(mCDTYPE=="C".or.mCDTYPE=="D"),)~", R"~(iif(mCDTYPE=="P",)~"};
  const std::vector<std::size_t> counts = {2, 9, 5};
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_EQ(items_of(d[k]).size(), counts[k]);
    std::size_t guarded = 0;
    for (std::size_t at = 0; (at = d[k].find(guards[k], at)) != std::string::npos; ++at) ++guarded;
    EXPECT_EQ(guarded, counts[k]);
  }
  // The goods line's last column is what the page leaves.
  EXPECT_DOUBLE_EQ(row_width(d[2], 136), 136 - 11);
}

TEST(LetterNoteCashMemoFormats, CashMemoExtraBottomLinesFollowKindAndTaxes) {
  struct Case {
    const char* kind;
    CashMemoTaxes taxes;
    int extra;
  };
  const std::vector<Case> cases = {
      {"I", {}, 0},
      {"I", {true, false, false}, 1},
      {"I", {false, true, false}, 1},
      {"I", {false, true, true}, 2},
      {"I", {true, true, true}, 3},
      {"V", {false, true, true}, 0},
      {"V", {true, true, true}, 1},
      {"M", {true, false, true}, 1},
  };
  for (const Case& c : cases)
    for (long stationery : {0L, 1L}) {
      SCOPED_TRACE(std::string(c.kind) + " extra " + std::to_string(c.extra) + " stationery " +
                   std::to_string(stationery));
      EXPECT_EQ(report::formats::cash_memo_extra_lines(c.kind, c.taxes), c.extra);
      const std::vector<Block> b = blocks_of(cash_memo(stationery, c.kind, c.taxes));
      EXPECT_EQ(block(b, "BottomLine").statements().size(), static_cast<std::size_t>(11 + c.extra));
      EXPECT_EQ(sizes_assigned(block(b, "FirstLine").statements()[0]).at("BOTTOMLINE"), 11 + c.extra);
      const std::string all = [&] {
        std::string s;
        for (const std::string& t : block(b, "BottomLine").statements()) s += t + "\n";
        return s;
      }();
      EXPECT_EQ(all.find("abtamt") != std::string::npos, c.taxes.incidental);
      EXPECT_EQ(all.find("mscamt") != std::string::npos, std::string(c.kind) == "I" && c.taxes.surcharge);
      EXPECT_EQ(all.find("madscamt") != std::string::npos, std::string(c.kind) == "I" && c.taxes.additional);
    }
}

TEST(LetterNoteCashMemoFormats, CashMemoKindsChangeOnlyThePlainHeading) {
  EXPECT_EQ(differing(cash_memo(1, "I"), cash_memo(1, "V")), std::vector<std::string>{});
  EXPECT_EQ(differing(cash_memo(1, "I"), cash_memo(1, "M")), std::vector<std::string>{});
  EXPECT_EQ(differing(cash_memo(0, "V"), cash_memo(0, "M")), std::vector<std::string>{});
  EXPECT_EQ(differing(cash_memo(0, "I"), cash_memo(0, "V")), std::vector<std::string>{"TopLine"});
  EXPECT_EQ(differing(cash_memo(0, "I"), cash_memo(1, "I")), (std::vector<std::string>{"BottomLine", "TopLine"}));
  const std::vector<std::string> vat = block(blocks_of(cash_memo(0, "V")), "TopLine").statements();
  const std::vector<std::string> inv = block(blocks_of(cash_memo(0, "I")), "TopLine").statements();
  EXPECT_EQ(vat[0].rfind("{||PrintDuplicate:=.t.,ROut(INVHEADING,22,_LEFT),", 0), 0u) << vat[0];
  EXPECT_EQ(inv[0].find("PrintDuplicate"), std::string::npos);
  EXPECT_NE(vat[6].find(R"~("TIN:"+AllTrim(FV(CUSTTBL,"CUSTNO")))~"), std::string::npos);
  EXPECT_NE(inv[6].find(R"~("("+AllTrim(INVCUCODE)+")")~"), std::string::npos);
  // The address over two lines when the two parts are longer than 135.
  EXPECT_NE(inv[2].find("iif(Len(maddress1+maddress2)<=135,ROut(maddress1+maddress2,"), std::string::npos);
  EXPECT_NE(inv[3].find("iif(Len(maddress1+maddress2)<=135,ROut(),ROut(maddress2,"), std::string::npos);
}

// The return samples are comments in every part, so that a format exported
// as text and read back keeps them as comments.
TEST(LetterNoteCashMemoFormats, SalesReturnSamplesAreCommentsThroughout) {
  for (const char* name : {"SiRetHLine", "SiRetDtl", "SiRetFLine"}) {
    SCOPED_TRACE(name);
    const std::vector<Block> all = blocks_of(cash_memo(0, "I"));
    const Block& b = block(all, name);
    ASSERT_FALSE(b.texts.empty());
    for (const std::string& t : b.texts)
      for (std::size_t at = 0; at < t.size(); at = t.find("\r\n", at) + 2) {
        EXPECT_EQ(t[at], '*') << t;
        if (t.find("\r\n", at) == std::string::npos) break;
      }
  }
  EXPECT_EQ(block(blocks_of(cash_memo(0, "I")), "SiRetFLine").texts.size(), 1u);  // four texts, one line
}

// ---- what the cash memo asks and reads -------------------------------------------

TEST(LetterNoteCashMemoFormats, CashMemoTaxFlagsComeFromTheSaleTaxTypes) {
  test::Company co;
  EXPECT_FALSE(report::formats::cash_memo_taxes().incidental);  // no table: nothing in use
  co.make({"TAXTYPE"});
  co.rows<data::inventory::TAXTYPE>({
      {{"TXSEQNO", Usual("01")}, {"TXFLAG", Usual("P")}, {"TXABTRATE", Usual(2.0)}, {"TXSCHRG", Usual(5.0)}},
      {{"TXSEQNO", Usual("02")}, {"TXFLAG", Usual("S")}, {"TXADSCHRG", Usual(1.5)}},
      {{"TXSEQNO", Usual("03")}, {"TXFLAG", Usual("S")}},
  });
  const CashMemoTaxes t = report::formats::cash_memo_taxes();
  EXPECT_FALSE(t.incidental);
  EXPECT_FALSE(t.surcharge);
  EXPECT_TRUE(t.additional);
}

// A damaged tax-type table stops the generator with an error that names
// the file, before anything is written.
TEST(LetterNoteCashMemoFormats, ADamagedTaxTypeTableIsReportedNotRead) {
  test::Company co;
  co.make({"TAXTYPE"});
  std::string file;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(co.path("")).parent_path()))
    if (upper(e.path().filename().string()).find("TAXTYPE.DBF") != std::string::npos) file = e.path().string();
  ASSERT_FALSE(file.empty());
  {
    std::FILE* f = std::fopen(file.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    const char junk[32] = "not a table at all, only junk..";
    std::fwrite(junk, 1, sizeof junk, f);
    std::fclose(f);
  }
  rt::Array written;
  try {
    written = test::generated_format([] { return report::formats::CREATECMFMT(); });
    ADD_FAILURE() << "the damaged table was read";
  } catch (const rt::RuntimeError& e) {
    EXPECT_NE(upper(e.what()).find("TAXTYPE"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(written.empty());
}

TEST(LetterNoteCashMemoFormats, CashMemoAsksTheInvoiceKindAndLaysOutTheStationery) {
  test::Company co;
  gui::ScriptedHost host;
  gui::HostGuard guard(host);
  struct Case {
    const char* what;
    std::optional<int> choose;  // nothing: the box is closed without Ok
    long stationery;
    const char* heading;        // what TopLine's first statement holds
  };
  const std::vector<Case> cases = {
      {"VAT invoice on plain paper", 1, 0, "INVHEADING"},
      {"MRP invoice on plain paper", 2, 0, "INVHEADING"},
      {"closed without Ok: invoice", std::nullopt, 0, "RSTPRMPT"},
      {"pre-printed", 0, 1, "{||ROut()}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string caption, label;
    host.answer_modal([&](gui::Window& w) {
      caption = std::string(w.caption());
      label = w.control(rt::Symbol("CTEXT"))->value().str();
      if (c.choose) {
        w.control(rt::Symbol("CONTROL"))->set_selection(*c.choose);
        w.send(rt::Symbol("PBOK"));
      } else {
        w.send(rt::Symbol("PBEXIT"));
      }
      return Usual();
    });
    const rt::Array fmt = test::generated_format([&] {
      GeneratedFormat being(c.stationery);
      return report::formats::CREATECMFMT();
    });
    EXPECT_EQ(caption, "Invoice Format");
    EXPECT_EQ(label, "Invoice Type");
    const std::string first = block(blocks_of(fmt), "TopLine").statements().at(0);
    EXPECT_NE(first.find(c.heading), std::string::npos) << first;
  }
  EXPECT_EQ(host.pending(), 0u);
}

// ---- stored and read back ----------------------------------------------------------

// {block name in upper case -> texts}, as generated.
std::map<std::string, std::vector<std::string>> generated_lines(const rt::Array& fmt) {
  std::map<std::string, std::vector<std::string>> m;
  for (const Block& b : blocks_of(fmt)) m[upper(b.name)] = b.texts;
  return m;
}

// The same, as the loader reads the stored format (the last piece of a line
// comes back with the field's fill, which is not part of the line).
std::map<std::string, std::vector<std::string>> stored_lines(const char* type, long id) {
  std::map<std::string, std::vector<std::string>> m;
  const rt::Array read = util::LOADONEFORMAT(Usual(type), id, nullptr, false);
  for (std::size_t b = 1; b <= read.size(); ++b) {
    const rt::Array block = read[b].as_array();
    std::string name = block[1].str();
    name.erase(name.find_last_not_of(' ') + 1);
    std::vector<std::string>& texts = m[upper(name)];
    const rt::Array items = block[2].as_array();
    for (std::size_t i = 1; i <= items.size(); ++i) {
      std::string t = items[i].str();
      t.erase(t.find_last_not_of(' ') + 1);
      texts.push_back(t);
    }
  }
  return m;
}

class LetterNoteCashMemoStored : public ::testing::Test {
 protected:
  LetterNoteCashMemoStored() {
    report::formats::register_format_store();
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    co_.make({"FORMAT"});
  }
  ~LetterNoteCashMemoStored() override {
    data::server_services().lock_pause = nullptr;
    report::formats::set_kind_question({});
  }
  test::Company co_;
};

// CREATEFMT on a master row of each type stores exactly the generated
// lines; the kinds are answered as a user would.
TEST_F(LetterNoteCashMemoStored, CreateFmtStoresTheDefaultFormatAsGenerated) {
  struct Case {
    const char* type;
    const char* kind;  // the answer to the kind question; "" when none is asked
    std::function<rt::Array()> expected;
  };
  const std::vector<Case> cases = {
      {"SH", "", [] { return scheme(); }},
      {"RL", "", [] { return reminder(); }},
      {"PR", "", [] { return note(0, "t"); }},
      {"SR", "o", [] { return note(0, "o"); }},
      {"SR", "m", [] { return note(0, "m"); }},
      {"SI", "C", [] { return cash_memo(0, "I"); }},  // no tax types; no box: the invoice kind
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.kind);
    int asked = 0;
    report::formats::set_kind_question([&](const report::formats::KindQuestion&) {
      ++asked;
      return std::string(c.kind);
    });
    data::OpenedTable<report::formats::FORMAT> t;
    const long id = t->APPENDRECORD(c.type, "Default", "", 0);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(t->CREATEFMT());
    EXPECT_EQ(asked, *c.kind ? 1 : 0);
    EXPECT_EQ(stored_lines(c.type, id), generated_lines(c.expected()));
  }
}

// The pre-printed layouts and the longest variants keep every text whole
// when stored (lines longer than a row are cut into pieces and joined
// again).
TEST_F(LetterNoteCashMemoStored, PrePrintedVariantsReadBackAsGenerated) {
  struct Case {
    const char* type;
    std::function<rt::Array()> make;
  };
  const std::vector<Case> cases = {
      {"SR", [] { return note(1, "m"); }},
      {"PR", [] { return note(1, "t"); }},
      {"SI", [] { return cash_memo(1, "I", kAllTaxes); }},
      {"SI", [] { return cash_memo(0, "V", kAllTaxes); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    data::OpenedTable<report::formats::FORMAT> t;
    const long id = t->APPENDRECORD(c.type, "Stored", "", 1);
    ASSERT_GT(id, 0);
    const rt::Array fmt = c.make();
    ASSERT_TRUE(report::formats::UPDATEFORMAT(c.type, id, fmt));
    EXPECT_EQ(stored_lines(c.type, id), generated_lines(fmt));
  }
}

}  // namespace
}  // namespace quim
