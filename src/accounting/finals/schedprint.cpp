#include "accounting/finals/schedprint.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <utility>

#include "accounting/finals/schedlines.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "util/strings.h"

namespace quim::accounting::finals {

using data::accounting::number_at;
using data::accounting::text_at;
using rt::Date;
using rt::Symbol;
using rt::Usual;
using namespace schedule_parts;

namespace {

const char* const kDashes = "------------";

// The absolute amount with two decimals and its side: "Cr." for zero or
// more, "Dr." below zero.
std::string with_side(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", std::fabs(v));
  return std::string(buf) + (v < 0 ? "Dr." : "Cr.");
}
std::string debit(double v) { return with_side(-std::fabs(v)); }

enum Col { kName, kAmount, kTotal, kAccount, kSchedule, kCols };
constexpr const char* kColNames[kCols] = {"NAMECOL", "AMTCOL", "TOTAMTCOL", "ACISNOCOL", "SCHNOCOL"};

// What a line puts in one column: a text printed as it stands, or a
// number the column formats.
struct Cell {
  Col col;
  Usual value;  // a string: a text; a number: a number
};

class Printer {
 public:
  Printer(report::TBWINREPORT& report, data::accounting::SCHEDULE& schedules, const RunFigures& figures,
          Date stock_date, double stock_value, std::string_view type)
      : r_(report),
        sc_(schedules),
        f_(figures),
        stock_date_(stock_date),
        stock_value_(stock_value),
        with_stock_accounts_(type == "S" || type == "T" || type == "B"),
        stock_(stock_schedules()) {
    for (int i = 0; i < kCols; ++i) cols_[i] = column(kColNames[i]);
  }

  void block(long number, bool force_detail) {
    if (!path_.insert(number).second) return;  // already on the path: a cycle
    sc_.SETORDER(Usual("SC_SC"));
    const bool has_subs = number != 0 && sc_.SEEK(Usual(number));
    sc_.SETORDER(Usual("SC_SR"));
    if (!sc_.SEEK(Usual(number))) {
      sc_.SETORDER(Usual("SC_SC"));
      path_.erase(number);
      return;
    }
    const Usual flag = sc_.FIELDGET(Usual("SCSDFLAG"));
    const bool detailed = force_detail || (flag.is_logic() && flag.as_logic());
    const bool top = static_cast<long>(number_at(sc_, "SCMISNO")) == 0;
    lines(number, top && !has_subs, top || detailed);
    sc_.SETORDER(Usual("SC_SC"));
    if (detailed && has_subs) {
      std::vector<long> subs;
      for (sc_.SEEK(Usual(number)); !sc_.EOF_() && static_cast<long>(number_at(sc_, "SCMISNO")) == number;
           sc_.SKIP(1))
        subs.push_back(static_cast<long>(number_at(sc_, "SCISNO")));
      for (long sub : subs) {
        if (!r_.CONTINUED) break;
        if (rolled(sub) != 0) block(sub, false);
      }
      const bool stock = stock_.is_stock(number);
      if (top) {
        print({{kAmount, Usual(kDashes)}, {kTotal, Usual(stock ? debit(stock_value_) : with_side(rolled(number)))}});
      } else {
        print({{kAmount, Usual(kDashes)}});
        print({{kAmount, Usual(std::fabs(stock ? stock_value_ : rolled(number)))}});
      }
      r_.QOUTROW();
      sc_.SETORDER(Usual("SC_SC"));
    }
    path_.erase(number);
  }

 private:
  report::TBREPORTCOL* column(const char* name) {
    const Symbol s(name);
    if (!r_.has_access(s)) return nullptr;
    const Usual v = r_.get(s);
    return v.is_object() ? dynamic_cast<report::TBREPORTCOL*>(v.as_object().get()) : nullptr;
  }

  double rolled(long number) const { return f_.rolled ? f_.rolled(number) : 0.0; }
  double own(long number) const { return f_.own ? f_.own(number) : 0.0; }

  static void put(report::TBREPORTCOL& c, const Usual& v) {
    if (v.is_string()) {
      if (c.numeric()) {
        c.VALUE(Usual());
        c.TEXTVALUE(v.str());
      } else {
        c.VALUE(v);
      }
    } else if (c.numeric()) {
      c.VALUE(v);
    } else {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.2f", v.as_double());
      c.VALUE(Usual());
      c.TEXTVALUE(buf);
    }
  }

  // One line: the columns it names get their contents, every other one is
  // emptied, the first column of the report included.
  void print(std::initializer_list<Cell> cells) {
    r_.EMPTYALLCOLS();
    for (report::TBREPORTCOL* c : cols_)
      if (c) c->VALUE(Usual());
    for (const Cell& cell : cells) {
      report::TBREPORTCOL* c = cols_[cell.col];
      if (!c) continue;
      // An amount text too wide for its column shows stars, never a cut
      // number.
      const bool amount = cell.col == kAmount || cell.col == kTotal;
      if (amount && cell.value.is_string() && static_cast<long>(cell.value.str().size()) > c->data_width())
        put(*c, Usual(std::string(static_cast<std::size_t>(c->data_width()), '*')));
      else
        put(*c, cell.value);
    }
    r_.QOUTCOLS(Symbol("DATA"));
  }

  void account_line(const AccountRow& row) {
    print({{kName, Usual(row.name)}, {kAmount, Usual(std::fabs(row.amount))}, {kAccount, Usual(row.code)}});
  }

  // The schedule's own lines. `leaf`: a top schedule without
  // sub-schedules; `heading`: a top schedule or a detailed one. Any other
  // is a sub-schedule shown as one line with its whole balance.
  void lines(long number, bool leaf, bool heading) {
    const bool stock = stock_.is_stock(number);
    const Usual name(text_at(sc_, "SCNAME"));
    const Usual schedule(std::to_string(number));
    if (leaf || heading) {
      print({{kSchedule, schedule}, {kName, name}});
    } else {
      print({{kSchedule, schedule}, {kName, name}, {kAmount, Usual(std::fabs(stock ? stock_value_ : rolled(number)))}});
      return;
    }

    auto accounts = rt::ref_cast<data::accounting::ACCOUNT>(
        data::accounting::open_existing(sc_, "ACCOUNT", Usual("AC_SC"), true));
    auto stock_rows = data::accounting::open_existing(sc_, "CLDTL", Usual("CL_DT"), true);
    if (accounts) {
      const SplitAccounts split = split_accounts(
          collect_accounts(*accounts, number, f_, 1.0, stock_, [this] { return r_.CONTINUED; }));
      for (const AccountRow& row : split.main) account_line(row);
      if (!split.less.empty()) {
        print({{kName, Usual("")}, {kAccount, Usual("")}});
        print({{kName, Usual("Less:")}});
        for (const AccountRow& row : split.less) account_line(row);
      }
      if (with_stock_accounts_ && stock && stock_.opening != 0 && stock_rows) {
        accounts->SETORDER(Usual("AC_SC"));
        accounts->SEEK(Usual(three_digits(stock_.opening)), Usual(true));
        for (; !accounts->EOF_() && r_.CONTINUED &&
               static_cast<long>(number_at(*accounts, "ACSCISNO")) == stock_.opening;
             accounts->SKIP(1)) {
          const std::string code = text_at(*accounts, "ACISNO");
          double value = 0;
          if (stock_on(*stock_rows, code, stock_date_, value))
            account_line({particulars(*accounts), value, code});
        }
      }
    }
    if (own(number) != 0 || stock) {
      const std::string amount = stock ? debit(stock_value_) : with_side(own(number));
      if (leaf) {
        const long width = cols_[kAmount] ? cols_[kAmount]->data_width() : 0;
        print({{kAmount, Usual(util::pad_left(kDashes, static_cast<std::size_t>(std::max(0L, width))))}});
        print({{kTotal, Usual(amount)}});
      } else {
        print({{kAmount, Usual(kDashes)}});
        print({{kAmount, Usual(amount)}});
      }
    }
    r_.QOUTROW();
    for (data::DBFSERVER* t : {static_cast<data::DBFSERVER*>(accounts.get()), stock_rows.get()})
      if (t && t->USED()) t->CLOSE();
  }

  report::TBWINREPORT& r_;
  data::accounting::SCHEDULE& sc_;
  const RunFigures& f_;
  Date stock_date_;
  double stock_value_;
  bool with_stock_accounts_;
  StockSchedules stock_;
  report::TBREPORTCOL* cols_[kCols] = {};
  std::set<long> path_;
};

}  // namespace

bool SCRPRINTWIN(report::TBWINREPORT& report, data::accounting::SCHEDULE& schedules, long number,
                 const RunFigures& figures, Date stock_date, double stock_value, std::string_view type,
                 bool force_detail) {
  if (!schedules.USED()) return true;
  Printer printer(report, schedules, figures, stock_date, stock_value, type);
  printer.block(number, force_detail);
  schedules.SETORDER(Usual("SC_SC"));
  return true;
}

}  // namespace quim::accounting::finals
