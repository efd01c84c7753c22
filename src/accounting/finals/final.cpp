#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "accounting/finals/schedlines.h"
#include "accounting/finals/statement.h"

#include "accounting/finals/lastyear.h"
#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/opened_table.h"
#include "platform/runtime/symbol.h"
#include "settings/globalvalues.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::finals {

using data::accounting::padded;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

bool movement_type(long type) { return type == kTrading || type == kProfitLoss || type == kFundFlow; }
bool statement_type(long type) { return movement_type(type) || type == kBalanceSheet; }

// The wait window over the computation, hidden however it ends.
class WaitShown {
 public:
  explicit WaitShown(report::TBWINREPORT& r) : r_(r) {
    r_.SHOWWINDOW(false, true);
    r_.STATUSMESSAGE("Please Wait While Generating Records", "", "");
  }
  ~WaitShown() { r_.HIDEWINDOW(false, true); }
  WaitShown(const WaitShown&) = delete;
  WaitShown& operator=(const WaitShown&) = delete;

 private:
  report::TBWINREPORT& r_;
};

// The stock values of the closing-stock detail, by account: the value of
// an account on a day is its latest row on or before that day, as the
// stock values of the statement are taken.
class StockDetail {
 public:
  StockDetail() {
    data::OpenedTable<data::DBFSERVER> cl(data::create_table(Symbol("CLDTL"), data::unopened()),
                                          {.access = data::Access::ReadOnly, .order = Usual("CL_DT"), .optional = true,
                                           .quiet = true});
    if (!cl) return;
    for (cl->GOTOP(); !cl->EOF_(); cl->SKIP(1)) {
      const Date d = data::accounting::date_at(*cl, "ACDATE");
      if (d.empty()) continue;
      rows_[padded(data::accounting::text_at(*cl, "ACISNO"), 7)][d] = data::accounting::number_at(*cl, "ACBAL");
    }
  }
  std::optional<double> value(const std::string& account, Date day) const {
    const auto a = rows_.find(padded(account, 7));
    if (a == rows_.end() || day.empty()) return std::nullopt;
    auto it = a->second.upper_bound(day);
    if (it == a->second.begin()) return std::nullopt;
    return std::prev(it)->second;
  }

 private:
  std::map<std::string, std::map<Date, double>> rows_;
};

struct BuildPlan {
  const trialbal::BalanceSnapshot* snapshot = nullptr;
  data::accounting::SCHEDULE* schedules = nullptr;  // for the schedule blocks
  SCACARRAYSERVER* lines = nullptr;
  std::string code;
  Date date;             // the statement date: stock rows are looked up on it
  Date opening_day;      // the day whose stock values open the period
  double closing = 0, opening = 0;
  const StockDetail* stock = nullptr;
  bool last_year = false;  // signed totals, always written in the schedule layout
};

}  // namespace

STATEMENT::BuildResult STATEMENT::build_statement(SCACARRAYSERVER& lines, const trialbal::BalanceSnapshot& snapshot,
                                                  data::accounting::SCHEDULE* schedules, const std::string& code,
                                                  Date date, Date opening_day, double closing, double opening,
                                                  bool last_year) {
  const StockDetail stock;
  BuildPlan p;
  p.snapshot = &snapshot;
  p.schedules = schedules;
  p.lines = &lines;
  p.code = code;
  p.date = date;
  p.opening_day = opening_day;
  p.closing = closing;
  p.opening = opening;
  p.stock = &stock;
  p.last_year = last_year;
  const trialbal::BalanceSnapshot& s = *p.snapshot;
  const double eps = money::kTolerance;
  const long closing_no = data::global_setting_long("CLSTKSNO"),
             opening_no = data::global_setting_long("OPSTKSNO");
  const bool schedule_layout = MSELECT == 1;
  const bool fund_flow = FSELECT == kFundFlow;
  const RunFigures run = figures_of(s);
  SCACARRAYSERVER& out = *p.lines;
  auto code_of = [&](long schedule) -> std::string {
    const auto it = s.schedules.find(schedule);
    return it == s.schedules.end() ? std::string() : it->second.code;
  };
  auto put = [&](std::string schedule, std::string text, Amount amount, Amount total, std::string account) {
    out.add(StatementLine{std::move(schedule), std::move(text), std::move(amount), std::move(total),
                          std::move(account), 0});
  };
  auto stock_row = [&](const trialbal::ScheduleInfo& info, double value) {
    put(std::to_string(info.number), info.name, {}, Amount::of(std::fabs(value)), {});
  };
  auto block = [&](long number, const std::string& code, double stock_value) {
    if (!p.schedules) return;
    data::accounting::OrderKept kept(*p.schedules);
    p.schedules->SETORDER(Usual("SC_SC"));
    // The opening-stock lines look back from the period's first day, within
    // the year the schedules belong to.
    const Date year_start = p.last_year ? previous_year_start(data::global_setting_date("STARTFY"))
                                        : data::global_setting_date("STARTFY");
    SCRTPRINTWIN(*p.schedules, number, code, run, out, p.date, stock_value, OPRINT, p.opening_day + 1, year_start);
  };
  auto totals = [&](double total) {
    if (p.last_year && schedule_layout) {
      put({}, {}, {}, Amount::rule(), {});
      put({}, {}, {}, Amount::of(round2(total)), {});
      put({}, {}, {}, Amount::rule(), {});
    } else if (std::fabs(total) > eps) {
      put({}, {}, {}, Amount::rule(), {});
      put({}, {}, {}, Amount::of(std::fabs(round2(total))), {});
      put({}, {}, {}, Amount::rule(), {});
    }
  };
  // The accounts in name order (AC_NM), each with its schedule's code.
  std::vector<const trialbal::AccountBalance*> by_name;
  for (const auto& a : s.accounts) by_name.push_back(&a);
  std::stable_sort(by_name.begin(), by_name.end(), [](auto* x, auto* y) {
    return rt::upper_ascii(x->name) < rt::upper_ascii(y->name);
  });
  auto stock_value = [&](const trialbal::AccountBalance& a, Date day) -> std::optional<double> {
    if (!p.stock) return std::nullopt;
    const auto v = p.stock->value(a.code, day);
    if (!v || std::fabs(*v) <= eps) return std::nullopt;
    return v;
  };

  // The results.
  double t = 0, pl = 0;
  if (schedule_layout) {
    for (const auto& [n, info] : s.schedules) {
      if (n == closing_no || n == opening_no) continue;
      if (info.code == "T") t += s.schedule_total(n);
      if (info.code == "P") pl += s.schedule_total(n);
    }
  } else {
    for (const auto& a : s.accounts) {
      if (a.schedule == closing_no || a.schedule == opening_no) continue;
      const std::string c = code_of(a.schedule);
      if (c == "T") t += a.amount;
      if (c == "P") pl += a.amount;
    }
  }
  const double gross = round2(t + p.closing - p.opening);
  const double net = round2(pl + gross);
  BuildResult r;
  r.result = FSELECT == kTrading ? gross : net;

  // First section.
  put({}, HEAD1, {}, {}, {});
  double k = 0;
  if (p.code == "P" && gross > eps) {
    put({}, "GROSS PROFIT", {}, Amount::of(gross), {});
    k = gross;
  } else if (p.code == "B" && net > eps) {
    put({}, "NET PROFIT", {}, Amount::of(net), {});
    k = net;
  }
  if (schedule_layout) {
    for (const auto& [n, info] : s.schedules) {
      if (!p.last_year && !CONTINUED) break;
      if (info.master != 0 || info.code != p.code) continue;
      if (n == closing_no) {
        if (p.code == "T" && p.closing != 0) {
          stock_row(info, p.closing);
          k += p.closing;
        }
        continue;
      }
      const double rolled = s.rolled_total(n);
      if (rolled > 0) {
        block(n, {}, n == opening_no ? p.opening : p.closing);
        k += n == opening_no ? p.opening : rolled;
      }
    }
  } else {
    for (const auto* a : by_name) {
      if (!CONTINUED) break;
      if (a->schedule == closing_no || code_of(a->schedule) != p.code) continue;
      if (a->amount > 0 && a->amount > eps) {
        put(std::to_string(a->schedule), a->name, Amount::of(std::fabs(a->amount)), {}, a->code);
        k += std::fabs(a->amount);
      }
    }
    if (p.code == "T")
      for (const auto* a : by_name) {
        if (opening_no == 0 || a->schedule != opening_no) continue;
        if (const auto v = stock_value(*a, p.date)) {
          put(std::to_string(a->schedule), util::trim(a->name) + "(Cl)", Amount::of(std::fabs(*v)), {}, a->code);
          k += std::fabs(*v);
        }
      }
  }
  k = round2(k);
  totals(k);
  r.first = k;

  // Second section.
  put({}, HEAD2, {}, {}, {});
  double l = 0;
  if (p.code == "P" && gross < -eps) {
    put({}, "GROSS LOSS", {}, Amount::of(-gross), {});
    l = -gross;
  } else if (p.code == "B" && net < -eps) {
    put({}, "NET LOSS", {}, Amount::of(-net), {});
    l = -net;
  }
  if (schedule_layout) {
    for (const auto& [n, info] : s.schedules) {
      if (!p.last_year && !CONTINUED) break;
      if (fund_flow && n == closing_no && closing_no != 0) {
        // The change of stock over the period.
        stock_row(info, p.closing - p.opening);
        l += p.closing - p.opening;
        continue;
      }
      // The closing stock stands among the assets of a balance sheet
      // whatever statement its schedule is coded for.
      const bool balance_sheet_stock = p.code == "B" && FSELECT == kBalanceSheet && n == closing_no && n != 0;
      if (info.master != 0 || (info.code != p.code && !balance_sheet_stock)) continue;
      const double rolled = s.rolled_total(n);
      if (rolled < 0 || balance_sheet_stock) {
        if (p.code == "T" && n == opening_no) {
          stock_row(info, p.opening);
          l += p.opening;
        } else {
          block(n, p.code, p.closing);
          l += balance_sheet_stock ? p.closing : std::fabs(rolled);
        }
      } else if (n == opening_no && p.code == "T" && p.opening != 0) {
        stock_row(info, p.opening);
        l += p.opening;
      }
    }
  } else {
    for (const auto* a : by_name) {
      if (!CONTINUED) break;
      if (a->schedule == closing_no || code_of(a->schedule) != p.code) continue;
      const bool opening_stock = p.code == "T" && opening_no != 0 && a->schedule == opening_no;
      if (!(a->amount < 0 || opening_stock)) continue;
      if (opening_stock) {
        if (const auto v = stock_value(*a, p.opening_day)) {
          put(std::to_string(a->schedule), util::trim(a->name) + "(Op)", Amount::of(std::fabs(*v)), {}, a->code);
          l += std::fabs(*v);
        }
      } else if (std::fabs(a->amount) > eps) {
        put(std::to_string(a->schedule), a->name, Amount::of(std::fabs(a->amount)), {}, a->code);
        l += std::fabs(a->amount);
      }
    }
    if (p.code == "B" && opening_no != 0)
      for (const auto* a : by_name) {
        if (a->schedule != opening_no) continue;
        if (!fund_flow) {
          if (const auto v = stock_value(*a, p.date)) {
            put(std::to_string(a->schedule), util::trim(a->name) + "(Cl)", Amount::of(std::fabs(*v)), {}, a->code);
            l += std::fabs(*v);
          }
        } else {
          const double c = stock_value(*a, p.date).value_or(0), o = stock_value(*a, p.opening_day).value_or(0);
          if (std::fabs(c - o) > eps) {
            put(std::to_string(a->schedule), util::trim(a->name) + "(Cl)", Amount::of(std::fabs(c - o)), {}, a->code);
            l += c - o;
          }
        }
      }
  }
  l = round2(l);
  totals(l);
  r.second = l;
  return r;
}

bool STATEMENT::FINAL(const std::string& code, Date date, double closing_stock, double opening_stock) {
  LINECOUNT = 0;
  PAGECOUNT = 1;
  CONTINUED = true;
  if (!OSSERVER) OSSERVER = rt::make_ref<SCACARRAYSERVER>();
  const Date opening_day = (MDATEFROM.empty() ? data::global_setting_date("STARTFY") : MDATEFROM) - 1;
  const BuildResult r = build_statement(*OSSERVER, figures, SCHEDULE && SCHEDULE->USED() ? SCHEDULE.get() : nullptr,
                                        code, date, opening_day, closing_stock, opening_stock, false);
  PAMT = r.result;
  MCTOTAL = std::fabs(r.first);
  MDTOTAL = std::fabs(r.second);
  return true;
}

void STATEMENT::recompute_figures(bool movement_only) {
  figures = {};
  if (ACCOUNT && ACCOUNT->USED() && GRLEDGER && GRLEDGER->USED())
    figures = trialbal::period_balances(MDATEFROM, MDATEUPTO, movement_only, *ACCOUNT, *GRLEDGER,
                                        SCHEDULE && SCHEDULE->USED() ? SCHEDULE.get() : nullptr,
                                        data::global_setting_long("CLSTKSNO"),
                                        data::global_setting_long("OPSTKSNO"));
  CBREPAMT = figures_of(figures).account;
  // The shared columns, for the readers that keep them.
  data::OpenedTable<data::accounting::ACCOUNT> a(open_in("AC_SR"));
  data::OpenedTable<data::accounting::SCHEDULE> sc(open_in("SC_SR"));
  if (!a || !sc) {
    data::inventory::log_line("Statement: the report balances were not stored: " + (a ? sc.failure() : a.failure()));
    return;
  }
  trialbal::store_period_balances(figures, *a, *sc);
}

bool STATEMENT::make_statement() {
  WaitShown wait(*this);
  recompute_figures(movement_type(FSELECT));
  PBCOLLECTDIRECT();
  CBREPAMT = figures_of(figures).account;
  return build_lines();
}

bool STATEMENT::build_lines() {
  if (!statement_type(FSELECT)) return true;
  const Date date = movement_type(FSELECT) ? MDATEUPTO : FDATE;
  if (FSELECT == kBalanceSheet) {
    MDATEFROM = data::global_setting_date("STARTFY");
    MDATEUPTO = FDATE;
  }
  struct Heads {
    const char *code, *h1, *h2, *h3;
  };
  const Heads h = FSELECT == kTrading      ? Heads{"T", "I - INCOME", "II - EXPENSES", "III - GROSS PROFIT(+)/LOSS(-)"}
                  : FSELECT == kProfitLoss ? Heads{"P", "I - INCOME", "II - EXPENSES", "III - NET PROFIT(+)/LOSS(-)"}
                                           : Heads{"B", "I - SOURCES OF FUNDS", "II - APPLICATION OF FUNDS", " "};
  F_CODE = h.code;
  HEAD1 = h.h1;
  HEAD2 = h.h2;
  HEAD3 = h.h3;
  OSSERVER = rt::make_ref<SCACARRAYSERVER>();
  OASERVER = rt::make_ref<SCACARRAYSERVER>();
  OBALSERVER = rt::make_ref<BALANCESHEETSERVER>();
  OBALSERVER1 = rt::make_ref<BALANCESHEETSERVER>();
  if (COMPLASTYEAR) {
    FINAL(F_CODE, date, CCLBAL, COPBAL);
    FINALLAST(F_CODE);
    FILLBALDATA();
  } else {
    OS1SERVER = rt::make_ref<SCACARRAYSERVER>();
    OS2SERVER = rt::make_ref<SCACARRAYSERVER>();
    FINAL(F_CODE, date, CCLBAL, COPBAL);
    SEPSSERVER();
  }
  return true;
}

bool STATEMENT::read_parameters() {
  auto date_param = [this](const char* name) {
    const Usual v = GETPARAMVALUE(Symbol(name));
    return v.is_date() ? v.as_date() : Date();
  };
  auto logic_param = [this](const char* name, bool fallback) {
    const Usual v = GETPARAMVALUE(Symbol(name));
    return v.is_logic() ? v.as_logic() : fallback;
  };
  Date from, upto, fdate;
  if (movement_type(FSELECT)) {
    from = date_param("ZZDATEFROM");
    upto = date_param("ZZDATEUPTO");
    if (from.empty() || upto.empty()) {
      util::error_box("Enter the period the statement is for.");
      return false;
    }
    if (from > upto) {
      util::info_box("Date Range", "Invalid Date Range");
      return false;
    }
    fdate = upto;
  } else {
    fdate = date_param("FDATE");
    if (fdate.empty()) {
      util::error_box("Enter the date the statement is for.");
      return false;
    }
    from = data::global_setting_date("STARTFY");
    upto = fdate;
  }
  long select = MSELECT;
  const Usual sel = GETPARAMVALUE(Symbol("MSELECT"));
  if (sel.is_number())
    select = static_cast<long>(sel.as_long());
  else if (logic_param("MDETAILED", false))
    select = 2;
  else if (logic_param("MSUMMARY", false))
    select = 1;
  std::string name;
  long schedule = 0;
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(Symbol("MSCNAME")))) {
    if (!util::trim(rt::text_or_empty(f->VALUE())).empty()) {
      name = rt::text_or_empty(f->DISPLAYVALUE());
      const Usual n = f->RETURNVALUE();
      schedule = n.is_number() ? static_cast<long>(n.as_double()) : 0;
    }
  }
  if (FSELECT == 0 && select == 4 && util::trim(name).empty()) {
    util::error_box("Empty Sub Ledger Name");
    return false;
  }
  if (FSELECT == kScheduleOne && util::trim(name).empty()) {
    util::error_box("Empty Schedule Name");
    return false;
  }
  // The parameters pass: from here on they are the statement's.
  MDATEFROM = from;
  MDATEUPTO = upto;
  FDATE = fdate;
  settings::set_global("STMTDATE", Usual(FDATE));
  const Usual out = GETPARAMVALUE(Symbol("ZZPRINTOPT"));
  OPRINT = out.is_string() ? util::trim(out.as_string()) : std::string();
  if (FSELECT == 0) {
    MSELECT = select;
    PRINTNILBALAC = logic_param("PRINTNILBALAC", PRINTNILBALAC);
    MSCNAME = name;
    MSCISNO = schedule;
  } else if (statement_type(FSELECT)) {
    MSELECT = select;
    COMPLASTYEAR = logic_param("COMPLASTYEAR", COMPLASTYEAR);
    if (FSELECT != kFundFlow) TFORMAT = logic_param("TFORMAT", TFORMAT);
  } else if (FSELECT == kScheduleOne) {
    MSCNAME = name;
    MSCISNO = schedule;
  }
  if (TRIALDATE != FDATE) TRIALDATE = FDATE;
  return true;
}

Usual STATEMENT::UPDATEPARAM(ui::ParamWindowBase* window) {
  if (!read_parameters()) return Usual(false);
  make_statement();
  if (statement_type(FSELECT) && OPRINT == "D") {
    switch (FSELECT) {
      case kTrading: TRLASTYEAR(); break;
      case kProfitLoss: PLLASTYEAR(); break;
      case kBalanceSheet: BLLASTYEAR(); break;
      default: FFLASTYEAR(); break;
    }
    return Usual(false);
  }
  return report::TBWINREPORT::UPDATEPARAM(window);
}

}  // namespace quim::accounting::finals
