#include "accounting/statutory/depcalc.h"

#include <cmath>
#include <cstdio>

#include "accounting/lookups.h"
#include "data/accounting/fields.h"
#include "data/opened_table.h"
#include "platform/runtime/usual.h"
#include "util/dates.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::statutory {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Usual;

double posting_depreciation(double amount, double rate, rt::Date date, rt::Date year_start) {
  const double full = std::fabs(amount) * rate / 100;
  const bool early = !date.empty() && !year_start.empty() && date.year() == year_start.year() && date.month() <= 10;
  return early ? full : money::round(full / 2, 2);
}

void accrue(const std::vector<AssetPosting>& postings, double rate, rt::Date year_start, AccrualTotals& t) {
  for (const AssetPosting& p : postings) {
    if (p.on_contra) continue;
    const double dep = rate > 0 ? posting_depreciation(p.amount, rate, p.date, year_start) : 0;
    if (p.amount > 0) {
      t.credit += p.amount;
      t.on_credits += dep;
    } else {
      t.debit += std::fabs(p.amount);
      t.on_debits += dep;
    }
  }
}

std::vector<AssetPosting> asset_postings(data::DBFSERVER& ledger, std::string_view account, std::string_view contra) {
  std::vector<AssetPosting> out;
  const std::string code = padded(util::rtrim(account), 7);
  if (!ledger.USED() || util::trim(code).empty()) return out;
  ledger.SEEK(Usual(code), Usual(true));
  for (; !ledger.EOF_() && padded(text_at(ledger, "GLACISNO"), 7) == code; ledger.SKIP(1)) {
    AssetPosting p;
    p.date = date_at(ledger, "GLDATE");
    p.amount = number_at(ledger, "GLAMOUNT");
    p.on_contra = !CHKCONTRAACEXIST(text_at(ledger, "GLVTSERIES"), text_at(ledger, "GLVHNO"), contra);
    out.push_back(p);
  }
  return out;
}

double GETACCRDRAMT(data::DBFSERVER& ledger, std::string_view account, std::string_view contra, double& debit,
                    double& credit, double rate, double& on_credits) {
  AccrualTotals t;
  accrue(asset_postings(ledger, account, contra), rate, util::working_dates().STARTFY, t);
  debit += t.debit;
  credit += t.credit;
  on_credits += t.on_credits;
  return t.on_debits;
}

void recompute(DepFigures& f, double on_additions) {
  if (f.rate >= kEpsilonRate)
    f.depreciation = money::round((f.opening - f.deduction - f.upto) * f.rate / 100 + on_additions, 0);
  f.balance = f.opening + f.addition - f.deduction;
  f.total = f.upto + f.depreciation - f.adjustment;
  f.wdv = f.balance - f.total;
  // Before the year the asset stood at its opening balance, less the
  // depreciation accumulated up to then.
  f.last_wdv = f.opening - f.upto;
}

namespace {

bool fits(double v, int width, int decimals) {
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, money::round(v, decimals));
  return n > 0 && n <= width;
}

}  // namespace

FigureRefusal too_large_figure(const DepFigures& f) {
  struct Figure {
    const char* control;
    const char* caption;
    double value;
    int width, decimals;
  };
  const Figure figures[] = {
      {"MOPBAL", "I.T. Op Bal", f.opening, 15, 2},          {"MADDITION", "Add. Dur. The Year", f.addition, 13, 2},
      {"MDEDUCTION", "Ded.Dur. The Year", f.deduction, 13, 2}, {"MIT", "I.T.UpTo", f.upto, 15, 2},
      {"MDEPRATE", "I.T. Dep. Rate", f.rate, 6, 2},         {"MDEPAMT", "I.T. Dep Amt", f.depreciation, 13, 2},
      {"MDEDADJ", "Deduction /Adj", f.adjustment, 13, 2},   {"MBALAMT", "Bal As On", f.balance, 15, 2},
      {"MDEPTOTAMT", "Tot Dep Upto", f.total, 15, 2},       {"MCURWDV", "Wdv As On", f.wdv, 15, 2},
      {"MLASTWDV", "Wdv As On", f.last_wdv, 15, 2},
  };
  for (const Figure& x : figures)
    if (!fits(x.value, x.width, x.decimals)) return {x.control, std::string(x.caption) + " Too Large For Its Field"};
  return {};
}

long GENDEPNO(std::string_view series) {
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.order = Usual("DPH_NO");
  how.optional = true;
  how.quiet = true;
  data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol("DEPHDR"), data::unopened()), how);
  if (!t) return 1;
  const std::string sr = padded(series, 2);
  t->ORDERSCOPE(0, Usual(sr));
  t->ORDERSCOPE(1, Usual(sr));
  t->GOBOTTOM();
  if (t->EOF_() || padded(text_at(*t, "DPHSR"), 2) != sr) return 1;
  return static_cast<long>(number_at(*t, "DPHNO")) + 1;
}

}  // namespace quim::accounting::statutory
