#include "util/notelines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

using quim::rt::Date;
using quim::rt::Usual;
using namespace quim::util;

NoteLine line(std::string type, std::string series, std::string ssr, std::int64_t no, double qty,
              double price, std::string rate_type = "P", double amount = 0) {
  NoteLine l;
  l.CDTYPE = std::move(type);
  l.CDSERIES = std::move(series);
  l.CDSSR = std::move(ssr);
  l.CDSEQNO = no;
  l.CDQTY = qty;
  l.CDLOWUNIT = 10;
  l.CDPRICE = price;
  l.CDRTTYPE = std::move(rate_type);
  l.CDAMOUNT = amount;
  l.CDTXSEQNO = "VAT5   ";
  return l;
}

// Note lines in record order; the order CD_NO sorts them by key.
class FakeLines : public NoteLineTable {
 public:
  explicit FakeLines(std::vector<NoteLine> rows) : rows_(std::move(rows)) {}
  NoteLine current() override { return rows_.at(static_cast<std::size_t>(rec_ - 1)); }
  bool eof() override { return rec_ == 0; }
  void skip() override {
    auto seq = sequence();
    auto it = std::find(seq.begin(), seq.end(), rec_);
    rec_ = (it == seq.end() || it + 1 == seq.end()) ? 0 : *(it + 1);
  }
  bool seek(std::string_view key) override {
    for (std::int64_t r : sequence())
      if (key_of(r) == key) {
        rec_ = r;
        return true;
      }
    rec_ = 0;
    return false;
  }
  std::string order() override { return order_; }
  void set_order(std::string_view tag) override { order_ = tag; }
  std::int64_t recno() override { return rec_; }
  void go_to(std::int64_t r) override { rec_ = r; }
  void suspend_notification() override { ++suspended_; }
  void reset_notification() override { --suspended_; }

  std::int64_t rec_ = 1;
  std::string order_ = "CD_PD";
  int suspended_ = 0;

 private:
  std::string key_of(std::int64_t r) {
    const NoteLine& l = rows_.at(static_cast<std::size_t>(r - 1));
    return note_key(l.CDSERIES, l.CDSSR, l.CDSEQNO);
  }
  std::vector<std::int64_t> sequence() {
    std::vector<std::int64_t> seq;
    for (std::size_t i = 0; i < rows_.size(); ++i) seq.push_back(static_cast<std::int64_t>(i + 1));
    if (order_ == "CD_NO")
      std::stable_sort(seq.begin(), seq.end(), [&](auto a, auto b) { return key_of(a) < key_of(b); });
    return seq;
  }
  std::vector<NoteLine> rows_;
};

struct Header {
  std::string series, ssr;
  std::int64_t no;
  Date date;
};

class FakeHeaders : public NoteHeaderTable {
 public:
  explicit FakeHeaders(std::vector<Header> rows) : rows_(std::move(rows)) {}
  std::string CHSERIES() override { return cur().series; }
  std::int64_t CHSEQNO() override { return cur().no; }
  Date CHDATE() override { return cur().date; }
  bool seek(std::string_view key) override {
    ++seeks_;
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (note_key(rows_[i].series, rows_[i].ssr, rows_[i].no) == key) {
        rec_ = static_cast<std::int64_t>(i + 1);
        return true;
      }
    rec_ = 0;
    return false;
  }
  std::int64_t recno() override { return rec_; }
  void go_to(std::int64_t r) override { rec_ = r; }

  std::int64_t rec_ = 1;
  int seeks_ = 0;

 private:
  const Header& cur() {
    static const Header none{};
    return rec_ >= 1 && rec_ <= static_cast<std::int64_t>(rows_.size())
               ? rows_[static_cast<std::size_t>(rec_ - 1)]
               : none;
  }
  std::vector<Header> rows_;
};

// A simple tax engine: amount = boxes * price, discount CDDISCOUNT %, 5 % tax.
class FakeServices : public NoteServices {
 public:
  CDAMTINFO CALCCDAMT(const CdAmtRequest& r) override {
    if (throw_on_call_) throw std::runtime_error("tax engine failed");
    requests_.push_back(r);
    CDAMTINFO info;
    info.MAMT = r.quantity * r.line->CDPRICE;
    info.MDISC = info.MAMT * r.line->CDDISCOUNT / 100;
    info.MTAXAMT = info.DISCOUNTEDAMT() * 0.05;
    info.MRPTOMRPFLAG = r.line->CDRTTYPE == "M";
    info.REPLFLAG = r.line->CDTYPE == "M" || r.line->CDTYPE == "T";
    info.CDTYPE = r.line->CDTYPE;
    return info;
  }
  int GETCDOPT(std::string_view series) override {
    ++option_lookups_;
    return series == "s" ? 3 : 1;
  }
  bool ROUNDIT() override { return round_it_; }
  Date ROUNDDT() override { return round_dt_; }
  NoteWalkTables open_walk_tables() override {
    ++open_;
    return {Usual("TAXTYPES"), Usual("BATCHES"), Usual("PMINFO")};
  }
  void close_walk_tables(NoteWalkTables& t) override {
    --open_;
    EXPECT_EQ(t.tax_types.str(), "TAXTYPES");
  }

  std::vector<CdAmtRequest> requests_;
  int option_lookups_ = 0;
  int open_ = 0;
  bool round_it_ = false;
  Date round_dt_;
  bool throw_on_call_ = false;
};

class Summary : public NoteTaxSummary {
 public:
  void CCALCITVALUE(std::string_view tax_type, const CDAMTINFO& a) override {
    calls.emplace_back(std::string(tax_type), a.MAMT);
  }
  std::vector<std::pair<std::string, double>> calls;
};

const Date kNoteDate = Date::from_ymd(2013, 10, 7);

TEST(NoteLines, GETCDSR) {
  struct Case { const char* in; const char* want; } cases[] = {
      {"o", "o"}, {"O", "u"}, {"S", "s"}, {"s", "s"}, {"P", "p"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GETCDSR(c.in), c.want) << c.in;
}

TEST(NoteLines, NoteKeyAndBoxQuantity) {
  EXPECT_EQ(note_key("s", "A", 42), "sA000042");
  EXPECT_EQ(note_key("s", " ", 1234567), "s 1234567");
  FakeServices s;
  EXPECT_DOUBLE_EQ(s.DECCDQTY(3.05, 10), 3.5);
  EXPECT_DOUBLE_EQ(s.DECCDQTY(3.05, 0), 3.05);
  EXPECT_DOUBLE_EQ(s.DECCDQTY(2, 12), 2);
}

TEST(NoteLines, CALCCDRECAMTCreditAndDebitLinesCarryTheirAmount) {
  for (const char* type : {"C", "D"}) {
    FakeLines lines({line(type, "s", " ", 1, 0, 0, "P", 250.75)});
    FakeServices s;
    Summary summary;
    CDAMTINFO info = CALCCDRECAMT(lines, nullptr, Usual(), Usual(), std::nullopt, &summary, Usual(),
                                  Usual(), s);
    EXPECT_DOUBLE_EQ(info.MAMT, 250.75);
    EXPECT_EQ(info.CDTXMETHOD, "N");
    EXPECT_EQ(info.CDTYPE, type);
    EXPECT_FALSE(info.MRPTOMRPFLAG);
    EXPECT_FALSE(info.REPLFLAG);
    EXPECT_DOUBLE_EQ(info.TOTALTAX(), 0);
    EXPECT_TRUE(s.requests_.empty());  // no tax engine
    ASSERT_EQ(summary.calls.size(), 1u);
    EXPECT_EQ(summary.calls[0].first, "       ");
  }
}

TEST(NoteLines, CALCCDRECAMTHandsTheLineToTheTaxEngine) {
  FakeLines lines({line("R", "s", " ", 7, 2.05, 100)});
  FakeHeaders headers({{"s", " ", 3, kNoteDate}, {"s", " ", 7, kNoteDate}});
  FakeServices s;
  Summary summary;
  CDAMTINFO info = CALCCDRECAMT(lines, &headers, Usual("TX"), Usual("BH"), std::nullopt, &summary,
                                Usual("PM"), Usual(), s);
  ASSERT_EQ(s.requests_.size(), 1u);
  const CdAmtRequest& r = s.requests_[0];
  EXPECT_EQ(r.option, 3);  // the series' own option
  EXPECT_DOUBLE_EQ(r.quantity, 2.5);  // 2 boxes and 5 of 10 loose
  EXPECT_EQ(r.tax_types.str(), "TX");
  EXPECT_EQ(r.pminfo.str(), "PM");
  EXPECT_DOUBLE_EQ(info.MAMT, 250);
  // The header stood on another note and was moved to the line's.
  EXPECT_EQ(headers.rec_, 2);
  ASSERT_EQ(summary.calls.size(), 1u);
  EXPECT_EQ(summary.calls[0].first, "VAT5   ");

  // A header already on the note is not sought; a given option is used.
  CALCCDRECAMT(lines, &headers, Usual(), Usual(), 5, nullptr, Usual(), Usual(), s);
  EXPECT_EQ(headers.seeks_, 1);
  EXPECT_EQ(s.requests_.back().option, 5);
}

std::vector<NoteLine> mixed_note() {
  NoteLine disc = line("R", "s", " ", 7, 1, 100);
  disc.CDDISCOUNT = 10;  // 100 - 10 = 90, tax 4.5
  return {
      line("R", "s", " ", 6, 1, 1000),          // another note
      disc,
      line("C", "s", " ", 7, 0, 0, "P", 20.335),  // plain credit: 20.335
      line("M", "s", " ", 7, 1, 40, "M"),        // replacement at MRP: R = 40
      line("R", "s", " ", 7, 1, 15, "M"),        // other line at MRP: O = 15
      line("R", "s", "B", 7, 1, 500),           // another sub-series
      line("R", "s", " ", 8, 1, 700),           // another entry number
      line("R", "s", " ", 7, 2, 11.111),        // 22.222, tax 1.1111
  };
}

TEST(NoteLines, UPDATECHNETAMTAddsTheNotesLines) {
  FakeLines lines(mixed_note());
  lines.rec_ = 4;
  FakeHeaders headers({{"s", " ", 7, kNoteDate}});
  FakeServices s;
  double repl = -1;
  double net = UPDATECHNETAMT(headers, lines, "s", 7, repl, " ", s);
  // A = 90 + 20.335 + 22.222, T = 4.5 + 1.1111.
  EXPECT_DOUBLE_EQ(net, 138.17);
  EXPECT_DOUBLE_EQ(repl, 15 - 40);
  EXPECT_EQ(s.requests_.size(), 4u);  // the credit line skips the tax engine
  EXPECT_EQ(s.option_lookups_, 1);
  // Everything put back.
  EXPECT_EQ(lines.rec_, 4);
  EXPECT_EQ(lines.order_, "CD_PD");
  EXPECT_EQ(lines.suspended_, 0);
  EXPECT_EQ(headers.rec_, 1);
  EXPECT_EQ(s.open_, 0);
}

TEST(NoteLines, UPDATECHNETAMTRoundsToRupeesFromTheRoundingDate) {
  struct Case { bool round_it; Date from; double net; double repl; } cases[] = {
      {false, Date(), 138.17, -25},
      {true, Date::from_ymd(2013, 10, 8), 138.17, -25},  // note dated before
      {true, kNoteDate, 138, -25},
      {true, Date(), 138, -25},
  };
  for (const auto& c : cases) {
    FakeLines lines(mixed_note());
    FakeHeaders headers({{"s", " ", 7, kNoteDate}});
    FakeServices s;
    s.round_it_ = c.round_it;
    s.round_dt_ = c.from;
    double repl = 0;
    EXPECT_DOUBLE_EQ(UPDATECHNETAMT(headers, lines, "s", 7, repl, " ", s), c.net);
    EXPECT_DOUBLE_EQ(repl, c.repl);
  }
  // Half a rupee rounds away from zero.
  FakeLines lines({line("C", "s", " ", 1, 0, 0, "P", 10.5)});
  FakeHeaders headers({{"s", " ", 1, kNoteDate}});
  FakeServices s;
  s.round_it_ = true;
  double repl = 0;
  EXPECT_DOUBLE_EQ(UPDATECHNETAMT(headers, lines, "s", 1, repl, " ", s), 11);
}

TEST(NoteLines, UPDATECHNETAMTSubSeriesAndEmptyNotes) {
  FakeLines lines(mixed_note());
  FakeHeaders headers({{"s", "B", 7, kNoteDate}});
  FakeServices s;
  double repl = -1;
  EXPECT_DOUBLE_EQ(UPDATECHNETAMT(headers, lines, "s", 7, repl, "B", s), 525);
  EXPECT_DOUBLE_EQ(repl, 0);

  FakeLines none({});
  none.rec_ = 0;
  FakeServices s2;
  repl = -1;
  EXPECT_DOUBLE_EQ(UPDATECHNETAMT(headers, none, "s", 9, repl, " ", s2), 0);
  EXPECT_DOUBLE_EQ(repl, 0);
  EXPECT_EQ(s2.option_lookups_, 0);
  EXPECT_EQ(s2.open_, 0);
}

TEST(NoteLines, UPDATECHNETAMTPutsTablesBackWhenTheTaxEngineFails) {
  FakeLines lines(mixed_note());
  lines.rec_ = 6;
  FakeHeaders headers({{"s", " ", 7, kNoteDate}});
  FakeServices s;
  s.throw_on_call_ = true;
  double repl = -1;
  EXPECT_THROW(UPDATECHNETAMT(headers, lines, "s", 7, repl, " ", s), std::runtime_error);
  EXPECT_EQ(lines.rec_, 6);
  EXPECT_EQ(lines.order_, "CD_PD");
  EXPECT_EQ(lines.suspended_, 0);
  EXPECT_EQ(s.open_, 0);
  EXPECT_DOUBLE_EQ(repl, -1);  // nothing half-given
}

}  // namespace
