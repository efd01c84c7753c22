// Printing a statement: the lines of OSSERVER in the plain layout or in
// the two-sided T format, the comparison with last year through the
// comparison servers, the result lines, and the hand-over of the schedule
// prints to the schedule print runs.
#include <cmath>
#include <string>
#include <vector>

#include "accounting/finals/schedruns.h"
#include "accounting/finals/statement.h"
#include "data/fieldspecs.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::finals {

using rt::Symbol;
using rt::Usual;

namespace {

const Symbol& data_row() {
  static const Symbol s("DATA");
  return s;
}

// The number a line's amount stands for: the one carried beside its
// text, else its text read as a number (a rule or a blank reads 0).
double number_of(const Amount& a) { return a.value ? *a.value : util::read_number(a.text); }

// A non-zero amount goes in as a number; anything else as the text it
// shows, so headings stay blank and rules print their underscores.
void put_amount(report::TBREPORTCOL* c, const Amount& a) {
  if (!c) return;
  const double n = number_of(a);
  if (n != 0) {
    c->VALUE(Usual(n));
  } else {
    c->VALUE(Usual());
    c->TEXTVALUE(a.text);
  }
}

void put(report::TBREPORTCOL* c, const Usual& v) {
  if (c) c->VALUE(v);
}

struct Markers {
  const char* first = nullptr;
  const char* second = nullptr;
  const char* result = nullptr;  // the caption of the result line, if any
};

Markers markers_of(long type) {
  switch (type) {
    case kTrading:
      return {"I - INCOME", "II - EXPENSES", "GROSS PROFIT(+)/LOSS(-)"};
    case kProfitLoss:
      return {"I - INCOME", "II - EXPENSES", "NET PROFIT(+)/LOSS(-)"};
    case kBalanceSheet:
    case kFundFlow:
      return {"I - SOURCES OF FUNDS", "II - APPLICATION OF FUNDS", nullptr};
    default:
      return {};
  }
}

std::string title_of(const STATEMENT& s) {
  const std::string period = " From " + s.MDATEFROM.dtoc() + " Upto " + s.MDATEUPTO.dtoc();
  switch (s.FSELECT) {
    case kTrading:
      return "Trading Account for the period" + period;
    case kProfitLoss:
      return "Profit & Loss Account for the period" + period;
    case kBalanceSheet:
      return "Balance Sheet as on " + s.FDATE.dtoc();
    case kFundFlow:
      return "Fund Flow period" + period;
    default:
      return {};
  }
}

}  // namespace

bool STATEMENT::two_sided() const {
  const bool statement = FSELECT == kTrading || FSELECT == kProfitLoss || FSELECT == kBalanceSheet ||
                         FSELECT == kFundFlow;
  return TFORMAT && statement && !COMPLASTYEAR;
}

void STATEMENT::print_plain_lines() {
  if (!OSSERVER || !NAMECOL) return;
  for (OSSERVER->GOTOP(); !OSSERVER->EOF_(); OSSERVER->SKIP()) {
    const StatementLine l = OSSERVER->line();
    EMPTYALLCOLS();
    put(NAMECOL.get(), Usual(l.text));
    put_amount(AMTCOL.get(), l.amount);
    put_amount(TOTAMTCOL.get(), l.total);
    put(ACISNOCOL.get(), Usual(l.account));
    put(SCHNOCOL.get(), Usual(l.schedule));
    QOUTCOLS(data_row());
  }
}

void STATEMENT::print_two_sided(bool with_result) {
  if (!LBNAMECOL || !ASNAMECOL) return;
  const Markers m = markers_of(FSELECT);
  std::vector<StatementLine> left, right;
  if (OSSERVER && m.first) {
    enum { Before, First, Second } at = Before;
    for (OSSERVER->GOTOP(); !OSSERVER->EOF_(); OSSERVER->SKIP()) {
      const StatementLine l = OSSERVER->line();
      const std::string part = util::trim(l.text);
      if (part.empty()) continue;  // section totals and blank lines
      if (at == Before) {
        if (part == m.first) at = First;
      } else if (at == First) {
        if (part == m.second)
          at = Second;
        else
          left.push_back(l);
      } else {
        right.push_back(l);
      }
    }
  }
  // An account line with nothing in its detail amount shows its total.
  auto amount = [](const StatementLine& l) {
    const double a = number_of(l.amount);
    return Usual(a != 0 ? a : number_of(l.total));
  };
  const std::size_t lines = std::max(left.size(), right.size());
  for (std::size_t i = 0; i < lines; ++i) {
    EMPTYALLCOLS();
    if (i < left.size()) {
      put(LBNAMECOL.get(), Usual(left[i].text));
      put(LBAMTCOL.get(), amount(left[i]));
      put(ACISNOCOL.get(), Usual(left[i].account));
      put(SCHNOCOL.get(), Usual(left[i].schedule));
    }
    put(SPCCOL.get(), Usual(""));
    if (i < right.size()) {
      put(ASNAMECOL.get(), Usual(right[i].text));
      put(ASAMTCOL.get(), amount(right[i]));
      put(ACISNO1COL.get(), Usual(right[i].account));
      put(SCHNO1COL.get(), Usual(right[i].schedule));
    }
    QOUTCOLS(data_row());
  }
  PRINTTOTALS(1, true, Usual(Symbol("SINGLE")), Usual(Symbol("SINGLE")));
  if (with_result && m.result) {
    EMPTYALLCOLS();
    put(ASNAMECOL.get(), Usual(m.result));
    put(ASAMTCOL.get(), Usual(PAMT));
    QOUTCOLS(data_row());
  }
}

bool STATEMENT::START() {
  LINECOUNT = 0;
  CONTINUED = true;
  PAGECOUNT = 1;
  const RunFigures run = figures_of(figures);
  switch (FSELECT) {
    case kTrading:
    case kProfitLoss:
    case kBalanceSheet:
    case kFundFlow: {
      const bool result = FSELECT == kTrading || FSELECT == kProfitLoss;
      REPONAME = title_of(*this);
      PRINTHEADING();
      if (COMPLASTYEAR) {
        PRINTBALSERVER();
        if (result) PRINTHEAD3(true);
      } else if (two_sided()) {
        print_two_sided(result);
      } else {
        print_plain_lines();
        if (result) PRINTHEAD3(false);
      }
      PRINTOFF(true, Usual(true));
      break;
    }
    case kScheduleAll:
      PRSCHEDULEWIN(*this, 0, {}, run, FDATE, CCLBAL, "S", COPBAL);
      break;
    case kScheduleOne: {
      REPONAME = "Balances as on " + FDATE.dtoc();
      const rt::Date stock_date = one_schedule_stock_date(MSCISNO, FDATE, MDATEFROM);
      PRSCHEDULEWIN(*this, MSCISNO, MSCNAME, run, stock_date, CCLBAL, "S", COPBAL);
      break;
    }
    case kScheduleTrading:
    case kScheduleProfitLoss:
    case kScheduleBalanceSheet: {
      const char* code = FSELECT == kScheduleTrading ? "T" : FSELECT == kScheduleProfitLoss ? "P" : "B";
      if (FSELECT == kScheduleTrading) {
        HEAD1 = "TRADING ACCOUNT : SCHEDULES";
        HEAD2 = "For the period ending on " + FDATE.dtoc();
      } else if (FSELECT == kScheduleProfitLoss) {
        HEAD1 = "PROFIT & LOSS A/C : SCHEDULES";
        HEAD2 = "For the period ending on " + FDATE.dtoc();
      } else {
        HEAD1 = "BALANCE SHEET : SCHEDULES";
        HEAD2 = "As on " + FDATE.dtoc();
      }
      PRSCRPRINTWIN(*this, code, run, FDATE, CCLBAL, code, COPBAL);
      break;
    }
    default:
      break;  // no statement chosen: nothing to print
  }
  return true;
}

bool STATEMENT::PRINTHEAD3(bool with_last_year) {
  if (OPRINT == "D" || !NAMECOL || !TOTAMTCOL) return true;
  if (util::trim(HEAD3).empty()) return true;
  const double eps = money::kTolerance;
  const bool due = with_last_year ? (std::fabs(PLAMT) > eps || std::fabs(PAMT) > eps) : std::fabs(PAMT) > eps;
  if (!due) return true;
  auto rule = [&] {
    EMPTYALLCOLS();
    TOTAMTCOL->TEXTVALUE(kRule);
    if (with_last_year && LTOTAMTCOL) LTOTAMTCOL->TEXTVALUE(kRule);
    QOUTCOLS(data_row());
  };
  rule();
  EMPTYALLCOLS();
  NAMECOL->VALUE(Usual(HEAD3));
  TOTAMTCOL->VALUE(Usual(PAMT));
  if (with_last_year && LTOTAMTCOL) LTOTAMTCOL->VALUE(Usual(PLAMT));
  QOUTCOLS(data_row());
  rule();
  return true;
}

}  // namespace quim::accounting::finals
