// The stock-line dates and parties taken from their headers, and the
// notes' stock lines written again from their item lines.
#include <gtest/gtest.h>

#include "maintenance/validation/notestock.h"
#include "maintenance/validation/stockdate.h"
#include "maintenance/validate_support.h"

namespace quim::test {
namespace {

namespace mv = maintenance::validation;
using rt::Usual;
using Numbers = std::vector<long long>;
using Texts = std::vector<std::string>;

class StockDates : public ValidationCompany {
 protected:
  static Values sales(const char* series, long no, rt::Date d, const char* party) {
    return {{"SISERIES", Usual(series)}, {"SINO", Usual(no)}, {"SIDATE", Usual(d)}, {"SISTOCKIST", Usual(party)}};
  }
  static Values doc_line(const char* kind, const char* series, long no, long from_challan = 0,
                         rt::Date d = ymd(2024, 4, 2), const char* party = "OLD") {
    return {{"STSR", Usual(kind)},         {"STSERIES", Usual(series)}, {"STSEQNO", Usual(no)},
            {"STOSEQNO", Usual(from_challan)}, {"STDATE", Usual(d)},    {"STSTOCKIST", Usual(party)},
            {"STPDCODE", Usual("P1")},     {"STBHNO", Usual("B1")}};
  }
  mv::StockDateResult run() {
    data::OpenedTable<data::DBFSERVER> s(unopened("STOCK"), {.order = Usual("St_pb")});
    EXPECT_TRUE(s);
    mv::JobContext ctx;
    return mv::update_stock_dates(*s, ctx, false);
  }
};

TEST_F(StockDates, LinesTakeTheirHeadersDateAndPartyAndMissingHeadersAreListed) {
  put("SIHDR", {sales("A", 7, ymd(2024, 5, 9), "CUST1")});
  put("CMHDR", {sales("B", 3, ymd(2024, 6, 1), "CUST2")});
  put("PIHDR", {{{"PISERIES", Usual("A")}, {"PISEQNO", Usual(4L)}, {"PIDATE", Usual(ymd(2024, 7, 1))},
                 {"PISPCD", Usual("SUP1")}}});
  put("ADJHDR", {{{"ADSR", Usual("H")}, {"ADSERIES", Usual("A")}, {"ADSEQNO", Usual(2L)},
                  {"ADDATE", Usual(ymd(2024, 8, 1))}, {"ADACCD", Usual("ADJ")}}});
  put("STOCK", {doc_line("S", "A", 7),                                 // 1: date and party from SIHDR
                doc_line("S", "A", 7, 0, ymd(2024, 5, 9)),             // 2: only the party differs
                doc_line("C", "B", 3),                                 // 3: from CMHDR
                doc_line("C", "B", 99, 5),                             // 4: from a challan: not looked at
                doc_line("P", "A", 4, 8),                              // 5: from a challan: kept
                doc_line("P", "A", 77, 8),                             // 6: from a challan, no header: listed
                doc_line("H", "A", 2),                                 // 7: adjustment, letter in the key
                doc_line("o", "A", 1),                                 // 8: a note letter: no header table
                doc_line("S", "B", 230), doc_line("S", "B", 230)});    // 9, 10: no header: listed twice
  const mv::StockDateResult r = run();
  EXPECT_EQ(r.lines_written, 4);
  const std::vector<Usual> dates = column("STOCK", "STDATE");
  EXPECT_EQ(dates[0].as_date(), ymd(2024, 5, 9));
  EXPECT_EQ(dates[2].as_date(), ymd(2024, 6, 1));
  EXPECT_EQ(dates[4].as_date(), ymd(2024, 4, 2));
  EXPECT_EQ(dates[6].as_date(), ymd(2024, 8, 1));
  EXPECT_EQ(texts("STOCK", "STSTOCKIST"),
            (Texts{"CUST1", "CUST1", "CUST2", "OLD", "OLD", "OLD", "ADJ", "OLD", "OLD", "OLD"}));
  EXPECT_EQ(r.missing, (Texts{"P-A000077 Not Found in Header Table", "S-B000230 Not Found in Header Table",
                              "S-B000230 Not Found in Header Table"}));
  EXPECT_EQ(read_file_bytes(co_.path("ChKInv.PRN")),
            "Please Check Following Entries\r\n------------------------------\r\n"
            "P-A000077 Not Found in Header Table\r\nS-B000230 Not Found in Header Table\r\n"
            "S-B000230 Not Found in Header Table\r\n");
  // A second run changes nothing more.
  EXPECT_EQ(run().lines_written, 0);
}

TEST_F(StockDates, WithEveryHeaderFoundNoReportIsWritten) {
  put("SIHDR", {sales("A", 7, ymd(2024, 5, 9), "CUST1")});
  put("STOCK", {doc_line("S", "A", 7)});
  const mv::StockDateResult r = run();
  EXPECT_TRUE(r.missing.empty());
  EXPECT_TRUE(r.report.empty());
  EXPECT_FALSE(co_.exists("ChKInv.PRN"));
}

class NoteStock : public ValidationCompany {
 protected:
  void note(const char* hdr, const char* series, long no) {
    put(hdr, {{{"CHSERIES", Usual(series)}, {"CHSSR", Usual("A")}, {"CHSEQNO", Usual(no)},
               {"CHDATE", Usual(ymd(2024, 5, 1))}}});
  }
  static Values item(const char* series, long no, const char* type, double qty, const char* product = "P1") {
    return {{"CDSERIES", Usual(series)}, {"CDSSR", Usual("A")},        {"CDSEQNO", Usual(no)},
            {"CDTYPE", Usual(type)},     {"CDQTY", Usual(qty)},        {"CDPDCODE", Usual(product)},
            {"CDBHNO", Usual("B1")},     {"CDDATE", Usual(ymd(2024, 5, 1))}};
  }
  static Values old_line(const char* kind, long no, double qty) {
    return {{"STSR", Usual(kind)}, {"STSERIES", Usual("A")}, {"STSEQNO", Usual(no)}, {"STQTYIN", Usual(qty)},
            {"STPDCODE", Usual("OLD")}};
  }
  // The live stock lines of note `no` of kinds `kinds`: {product, quantity}.
  std::vector<std::pair<std::string, long long>> lines_of(const std::string& kinds, long no) {
    std::vector<std::pair<std::string, long long>> out;
    data::OpenedTable<data::DBFSERVER> s(unopened("STOCK"), {.access = data::Access::ReadOnly, .order = Usual(0L)});
    for (s->GOTOP(); !s->EOF_(); s->SKIP())
      if (!s->DELETED() && kinds.find(mv::field_trimmed(*s, "STSR")) != std::string::npos &&
          mv::field_number(*s, "STSEQNO") == no)
        out.push_back({mv::field_trimmed(*s, "STPDCODE"), std::llround(mv::field_number(*s, "STQTYIN") +
                                                                       mv::field_number(*s, "STREPLQTY"))});
    return out;
  }
};

TEST_F(NoteStock, EachNoteKeepsExactlyTheLinesItsItemLinesCallFor) {
  note("CRDRHDR", "o", 1);  // three old lines, two items now
  note("CRDRHDR", "o", 2);  // one old line, two items now
  note("CRDRHDR", "o", 3);  // no items: loses its line
  note("CRDRHDR", "Q", 4);  // no stock kinds: left alone
  note("CR2HDR", "t", 5);   // return to supplier
  put("CRDRDTL", {item("o", 1, "R", 4, "P1"), item("o", 1, "R", 6, "P2"), item("o", 2, "R", 1, "P3"),
                  item("o", 2, "M", 2, "P4"), item("o", 2, "E", 9, "P5")});
  put("CR2DTL", {item("t", 5, "R", 3, "P6")});
  put("STOCK", {old_line("o", 1, 10), old_line("o", 1, 11), old_line("o", 1, 12), old_line("o", 2, 13),
                old_line("o", 3, 14), old_line("Q", 4, 15)});
  maintenance::reposting::RepairLog log("Balance Validation");
  mv::JobContext ctx(&log, {}, {});
  const mv::NoteStockResult r = mv::repost_note_stock(ctx);
  EXPECT_EQ(r.notes_rebuilt, 4);
  EXPECT_EQ(r.notes_skipped, 0);
  using Lines = std::vector<std::pair<std::string, long long>>;
  EXPECT_EQ(lines_of("or", 1), (Lines{{"P1", 4}, {"P2", 6}}));
  EXPECT_EQ(lines_of("or", 2), (Lines{{"P3", 1}, {"P4", 2}}));  // the expiry line takes none
  EXPECT_TRUE(lines_of("or", 3).empty());
  EXPECT_EQ(lines_of("Q", 4), (Lines{{"OLD", 15}}));
  EXPECT_EQ(lines_of("ET", 5), (Lines{{"P6", 3}}));
  // The first two old records of note 1 were reused in place.
  EXPECT_EQ(texts("STOCK", "STPDCODE")[0], "P1");
  EXPECT_EQ(texts("STOCK", "STPDCODE")[1], "P2");
}

TEST_F(NoteStock, ANoteWithALineHeldElsewhereStaysWholeAndTheOthersAreRebuilt) {
  note("CRDRHDR", "o", 1);
  note("CRDRHDR", "o", 2);
  put("CRDRDTL", {item("o", 1, "R", 4), item("o", 2, "R", 5)});
  put("STOCK", {old_line("o", 1, 10), old_line("o", 1, 11), old_line("o", 2, 12)});
  RecordHolder other("STOCK", {2});
  ASSERT_TRUE(other.held());
  maintenance::reposting::RepairLog log("Balance Validation");
  mv::JobContext ctx(&log, {}, {});
  const mv::NoteStockResult r = mv::repost_note_stock(ctx);
  other.let_go();
  EXPECT_EQ(r.notes_rebuilt, 1);
  EXPECT_EQ(r.notes_skipped, 1);
  using Lines = std::vector<std::pair<std::string, long long>>;
  EXPECT_EQ(lines_of("or", 1), (Lines{{"OLD", 10}, {"OLD", 11}}));
  EXPECT_EQ(lines_of("or", 2), (Lines{{"P1", 5}}));
  log.close();
  ASSERT_EQ(journal("skipped").size(), 1u);
  EXPECT_NE(journal("skipped")[0].find("Note oA000001"), std::string::npos) << journal("skipped")[0];
}

}  // namespace
}  // namespace quim::test
