// The last-year comparison of a statement: this year's and last year's
// lines of one half merged into comparison lines, last year's figures on
// the left, the line's text in the middle, this year's on the right.
//
// Lines are matched by the half's result line (gross or net profit or
// loss), by schedule number and, under a schedule, by account code; the
// accounts of a schedule are regrouped into the added and the deducted
// ones, each block closed by both years' net unless the output is the
// screen. Last year's lines that found no counterpart follow at the end of
// the half, so each of last year's lines appears once.
//
// The merge reads plain lists of lines and writes a plain list, so it runs
// without a report; STATEMENT's SOURCEOFFUNDS and APPLICATIONOFFUNDS feed
// it their servers.
#pragma once

#include <string>
#include <vector>

#include "accounting/finals/servers.h"

namespace quim::accounting::finals {

// Which half of a statement a merge works on.
enum class StatementHalf {
  kFirst,   // income, sources of funds; results "GROSS PROFIT", "NET PROFIT"
  kSecond,  // expenses, application of funds; results "GROSS LOSS", "NET LOSS"
};

// The rows of one half: [begin, end) of this year's and of last year's
// lines, counted from 0. Ends past the lines are taken as their end.
struct HalfRows {
  std::size_t this_begin = 0, this_end = 0;
  std::size_t last_begin = 0, last_end = 0;
};

struct MergeOptions {
  StatementHalf half = StatementHalf::kFirst;
  long type = 1;        // 1 summary (schedules), 2 detailed (accounts)
  bool screen = false;  // screen output: no rule and net rows after a block
};

// The comparison lines of one half.
std::vector<ComparisonLine> merge_half(const std::vector<StatementLine>& this_year,
                                       const std::vector<StatementLine>& last_year, const HalfRows& rows,
                                       const MergeOptions& options);

// Every line of a statement server, first to last (the server is left at
// its end).
std::vector<StatementLine> lines_of(SCACARRAYSERVER& server);

}  // namespace quim::accounting::finals
