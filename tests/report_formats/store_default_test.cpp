#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/opened_table.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "report/formats/fmtarray.h"
#include "report/formats/format.h"
#include "report/formats/generators.h"
#include "report/formats/registration.h"
#include "util/formats.h"

#include "support/company.h"
#include "support/format_checks.h"

namespace quim {
namespace {

using report::formats::FORMAT;
using report::formats::KindQuestion;
using rt::Array;
using rt::Usual;
namespace f = report::formats;

class DefaultFormat : public ::testing::Test {
 protected:
  DefaultFormat() {
    f::register_format_store();
    co_.make({"FORMAT"});
    // The first question is the kind's; a generator may ask its own after it.
    old_ = f::set_kind_question([this](const KindQuestion& q) {
      if (!asked_) asked_ = q;
      return answer_;
    });
  }
  ~DefaultFormat() override { f::set_kind_question(std::move(old_)); }

  // CREATEFMT on a new master row of the type; its number.
  long create(const char* type, const Usual& argument = {}) {
    data::OpenedTable<FORMAT> t;
    const long id = t->APPENDRECORD(type, "Default", "", 0);
    t->CREATEFMT(argument);
    return id;
  }

  test::Company co_;
  f::AskKind old_;
  std::optional<KindQuestion> asked_;
  std::string answer_;
};

// The lines of a format as the loader reads them back, per block (texts
// without the field's fill).
std::vector<std::pair<std::string, std::vector<std::string>>> stored(long id) {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  const Array fmt = util::LOADONEFORMAT(Usual(), id, nullptr, false);
  for (std::size_t b = 1; b <= fmt.size(); ++b) {
    const Array block = fmt[b].as_array();
    std::string name = block[1].str();
    name.erase(name.find_last_not_of(' ') + 1);
    std::vector<std::string> lines;
    for (std::size_t l = 1; l <= block[2].as_array().size(); ++l) {
      std::string text = block[2].as_array()[l].str();
      text.erase(text.find_last_not_of(' ') + 1);
      lines.push_back(text);
    }
    out.emplace_back(name, lines);
  }
  return out;
}

// The generated array in the same form: blocks in upper-case name order (the
// order they are read back in), blank lines left out, each text as a row
// keeps it (a line end at a piece boundary is not stored).
std::vector<std::pair<std::string, std::vector<std::string>>> generated(const std::function<bool()>& gen) {
  const Array fmt = test::generated_format(gen);
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  for (std::size_t b = 1; b <= fmt.size(); ++b) {
    const Array block = fmt[b].as_array();
    std::vector<std::string> lines;
    for (std::size_t l = 1; l <= block[2].as_array().size(); ++l) {
      std::string text = block[2].as_array()[l].as_array()[2].str();
      if (text.find_first_not_of(" \t\r\n") == std::string::npos) continue;
      std::size_t keep = text.size();
      while (keep > 255 && text.substr(keep - (keep % 255 ? keep % 255 : 255)).find_first_not_of(" \t\r\n") ==
                               std::string::npos)
        keep -= keep % 255 ? keep % 255 : 255;
      text.resize(keep);
      text.erase(text.find_last_not_of(' ') + 1);
      lines.push_back(text);
    }
    if (!lines.empty()) out.emplace_back(block[1].str(), lines);
  }
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    std::string x = a.first, y = b.first;
    for (char& c : x) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : y) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return x < y;
  });
  return out;
}

TEST_F(DefaultFormat, EachTypeAndKindStoresWhatItsGeneratorWrites) {
  struct Case {
    const char* type;
    const char* answer;  // "" stands for the box left without Ok
    const char* prompt;  // nullptr: nothing is asked
    std::vector<std::string> choices;
    std::function<bool()> generator;
  };
  const std::vector<std::string> sales{"Wholesale", "Distribution", "Transfer Out"};
  const std::vector<std::string> purchase{"Purchase", "Transfer In"};
  const std::vector<std::string> notes{"Cr/Dr Note", "Replacement Note"};
  const std::vector<Case> cases = {
      {"SI", "C", "Invoice Type", sales, [] { return f::CREATECMFMT(); }},
      {"SI", "", "Invoice Type", sales, [] { return f::CREATECMFMT(); }},
      {"SI", "S", "Invoice Type", sales, [] { return f::CREATESIFMT(Usual("S")); }},
      {"SI", "O", "Invoice Type", sales, [] { return f::CREATESIFMT(Usual("O")); }},
      {"PI", "P", "Invoice Type", purchase, [] { return f::CREATEPRFMT(Usual("P")); }},
      {"PI", "I", "Invoice Type", purchase, [] { return f::CREATEPRFMT(Usual("I")); }},
      {"SR", "o", "Cr/Dr Note Type", notes, [] { return f::CREATECNFMT(Usual("o")); }},
      {"SR", "m", "Cr/Dr Note Type", notes, [] { return f::CREATECNFMT(Usual("m")); }},
      {"PR", "", nullptr, {}, [] { return f::CREATECNFMT(Usual("t")); }},
      {"PK", "", nullptr, {}, [] { return f::CREATEPKFMT(); }},
      {"OF", "", nullptr, {}, [] { return f::CREATEFMTORD(); }},
      {"SH", "", nullptr, {}, [] { return f::CREATEFMTSCH(); }},
      {"RC", "", nullptr, {}, [] { return f::CREATERCFMT(); }},
      {"RL", "", nullptr, {}, [] { return f::CREATEREMLETFMT(); }},
      {"CH", "", nullptr, {}, [] { return f::CREATECHQUEFMT(); }},
      {"LC", "", nullptr, {}, [] { return f::CREATESTKLOCFMT(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " kind " + c.answer);
    asked_.reset();
    answer_ = c.answer;
    const long id = create(c.type);
    if (c.prompt) {
      ASSERT_TRUE(asked_);
      EXPECT_EQ(asked_->caption, "Default Format");
      EXPECT_EQ(asked_->prompt, c.prompt);
      EXPECT_EQ(asked_->prompt_width, std::string(c.type) == "SR" ? 100 : 80);
      std::vector<std::string> texts;
      for (const auto& [text, kind] : asked_->choices) texts.push_back(text);
      EXPECT_EQ(texts, c.choices);
    } else {
      EXPECT_FALSE(asked_);
    }
    EXPECT_FALSE(stored(id).empty());
    EXPECT_EQ(stored(id), generated(c.generator));
  }
}

TEST_F(DefaultFormat, AFormatReadsBackAsItWasWritten) {
  const auto written = [] {
    f::FWRITEFMTARR("Lines", "{||ROut(\"No. : \",6),;\r\n");
    f::FWRITEFMTARR("Lines", "   RROut(DToC(mdate),10)}\r\n");
    f::FWRITEFMTARR("FirstLine", "{||Lines:=3}\r\n");
    f::FWRITEFMTARR("abtline", "{||ROut(\"" + std::string(290, 'a') + "\")}\r\n");
    f::FWRITEFMTARR("Lines", "  \r\n");
    f::FWRITEFMTARR("Lines", "***End Of File\r\n");
    f::FWRITEFMTARR("lines", "{||ROut(\"" + std::string(243, 'b') + "\")}\r\n");
    return true;
  };
  data::OpenedTable<FORMAT> t;
  const long id = t->APPENDRECORD("SI", "Written", "", 0);
  ASSERT_TRUE(f::UPDATEFORMAT("SI", id, test::generated_format(written)));
  const auto back = stored(id);
  EXPECT_EQ(back, generated(written));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[2].first, "Lines");
  EXPECT_EQ(back[2].second.size(), 3u);
}

TEST_F(DefaultFormat, TheKindIsAskedInTheDropDownBox) {
  f::set_kind_question({});
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  // The invoice generators ask for their own invoice kind afterwards: Ok.
  const auto invoice_kind_ok = [&host] {
    host.answer_modal([](gui::Window& w) {
      EXPECT_EQ(w.caption(), "Invoice Format");
      gui::Driver(w).click("PBOK");
      return Usual();
    });
  };
  // "Transfer Out" chosen with Ok; then the same chosen and the box closed.
  host.answer_modal([](gui::Window& w) {
    gui::Driver d(w);
    EXPECT_EQ(w.caption(), "Default Format");
    EXPECT_EQ(d.caption("CTEXT"), "Invoice Type");
    EXPECT_FALSE(d.visible("PBEXIT"));
    EXPECT_EQ(d.control("CONTROL").selection(), 0);
    d.select("CONTROL", 2);
    d.click("PBOK");
    return Usual();
  });
  invoice_kind_ok();
  const long out = create("SI");
  invoice_kind_ok();
  EXPECT_EQ(stored(out), generated([] { return f::CREATESIFMT(Usual("O")); }));
  host.answer_modal([](gui::Window& w) {
    EXPECT_EQ(w.caption(), "Default Format");
    gui::Driver(w).select("CONTROL", 2);
    w.CLOSE();
    return Usual();
  });
  invoice_kind_ok();
  const long closed = create("SI");
  invoice_kind_ok();
  EXPECT_EQ(stored(closed), generated([] { return f::CREATECMFMT(); }));
  host.answer_modal([](gui::Window& w) {
    gui::Driver d(w);
    EXPECT_EQ(d.caption("CTEXT"), "Cr/Dr Note Type");
    d.select("CONTROL", 1);
    d.click("PBOK");
    return Usual();
  });
  const long replacement = create("SR");
  EXPECT_EQ(host.pending(), 0u);
  EXPECT_EQ(stored(replacement), generated([] { return f::CREATECNFMT(Usual("m")); }));
  // The three kinds made three different layouts.
  EXPECT_NE(stored(out), stored(closed));
  EXPECT_NE(stored(closed), stored(replacement));
}

TEST_F(DefaultFormat, TheSaleKindsFollowTheirSettings) {
  co_.sys().WSALEPRMPT = "Retail";
  co_.sys().DISTPRMPT = "";
  answer_ = "C";
  create("SI");
  ASSERT_TRUE(asked_);
  ASSERT_EQ(asked_->choices.size(), 3u);
  EXPECT_EQ(asked_->choices[0], (std::pair<std::string, std::string>{"Retail", "C"}));
  EXPECT_EQ(asked_->choices[1], (std::pair<std::string, std::string>{"Distribution", "S"}));
  EXPECT_EQ(asked_->choices[2], (std::pair<std::string, std::string>{"Transfer Out", "O"}));
}

TEST_F(DefaultFormat, AGeneratorThatWritesNothingLeavesTheFormatsLines) {
  data::OpenedTable<FORMAT> t;
  const long vs = t->APPENDRECORD("VS", "Summary", "", 0);
  const long other = t->APPENDRECORD("XX", "Unknown type", "", 0);
  const Array kept{Usual(Array{Usual("HeadLines"), Usual(Array{Usual(Array{Usual(1L), Usual("{||ROut()}\r\n")})})})};
  ASSERT_TRUE(f::UPDATEFORMAT("VS", vs, kept));
  ASSERT_TRUE(f::UPDATEFORMAT("XX", other, kept));
  // The VAT summary without its variables, and a type no generator knows.
  t->SETORDER(Usual("FMT_MST"));
  ASSERT_TRUE(t->SEEK(Usual(f::format_key(vs))));
  EXPECT_TRUE(t->CREATEFMT(Usual(Array())));
  ASSERT_TRUE(t->SEEK(Usual(f::format_key(other))));
  EXPECT_TRUE(t->CREATEFMT());
  EXPECT_FALSE(asked_);
  for (long id : {vs, other}) {
    const auto lines = stored(id);
    ASSERT_EQ(lines.size(), 1u) << id;
    EXPECT_EQ(lines[0].second, std::vector<std::string>{"{||ROut()}\r\n"}) << id;
  }
}

// ---------------------------------------------------------------- conversion from older structures

class OlderFormatTable : public ::testing::Test {
 protected:
  OlderFormatTable() { f::register_format_store(); }

  // FORMAT.DBF as an earlier release wrote it, rows of types SI and PK.
  void older_table(bool with_id) {
    Array st{test::col("FMTSR", "C", 2)};
    if (with_id) st.add(test::col("FMTID", "N", 3));
    for (const Usual& c : {test::col("FMTBLOCK", "C", 40), test::col("FMTLINENO", "N", 3),
                           test::col("FMTLINEINO", "N", 3), test::col("FMTLINE", "C", 200),
                           test::col("FMTACTIVE", "L", 1)})
      st.add(c);
    std::vector<std::vector<std::pair<std::string, Usual>>> rows;
    long n = 40;
    for (const char* type : {"SI", "PK", "SI", "PK", "SI"}) {
      std::vector<std::pair<std::string, Usual>> r{{"FMTSR", Usual(type)}, {"FMTBLOCK", Usual("Lines")},
                                                   {"FMTLINENO", Usual(-1L)}};
      if (with_id) r.push_back({"FMTID", Usual(++n)});
      rows.push_back(r);
    }
    co_.make_table("FORMAT.DBF", st, rows);
  }

  std::vector<std::pair<std::string, long>> ids() {
    data::OpenedTable<FORMAT> t({.order = Usual(0)});
    std::vector<std::pair<std::string, long>> out;
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1))
      out.emplace_back(t->FIELDGET(Usual("FMTSR")).str(), static_cast<long>(t->FIELDGET(Usual("FMTID")).as_long()));
    return out;
  }

  test::Company co_;
};

TEST_F(OlderFormatTable, RowsWithoutNumbersAreNumberedPerType) {
  older_table(false);
  co_.make({"FORMAT"});
  const std::vector<std::pair<std::string, long>> want{{"SI", 1}, {"PK", 1}, {"SI", 2}, {"PK", 2}, {"SI", 3}};
  EXPECT_EQ(ids(), want);
  EXPECT_TRUE(co_.exists("FORMAT.IMP") || co_.exists("format.imp") || co_.exists("FORMAT.imp"));
}

TEST_F(OlderFormatTable, RowsThatHaveNumbersKeepThem) {
  older_table(true);
  co_.make({"FORMAT"});
  const std::vector<std::pair<std::string, long>> want{{"SI", 41}, {"PK", 42}, {"SI", 43}, {"PK", 44}, {"SI", 45}};
  EXPECT_EQ(ids(), want);
}

TEST_F(OlderFormatTable, NumberingThatCannotHaveTheTableSaysSo) {
  co_.make({"FORMAT"});
  data::OpenedTable<FORMAT> other;
  ASSERT_TRUE(other);
  FORMAT closed;
  closed.INIT(data::unopened());
  const Array old{test::col("FMTSR", "C", 2), test::col("FMTLINE", "C", 200)};
  EXPECT_FALSE(closed.POSTCHANGE(Usual(old), Usual()));
  ASSERT_FALSE(co_.log().empty());
  EXPECT_NE(co_.log().back().find("number its formats"), std::string::npos);
}

}  // namespace
}  // namespace quim
