// The arithmetic of a depreciation chart line, apart from any window.
//
// A line covers one fixed-asset account with its depreciation account. The
// year's additions are the asset account's debits in the ledger and its
// deductions the credits, leaving out every voucher that also touches the
// depreciation account. Depreciation follows the written-down-value method:
// the rate on the opening balance less the deductions less the depreciation
// accumulated before the year, plus the rate on each addition, halved (and
// rounded to paise) for additions booked after October of the calendar year
// in which the financial year begins; the sum is rounded to whole rupees.
//
// Promises:
//  - `recompute` keeps a typed depreciation when the rate is below 0.01.
//  - `too_large_figure` names the first figure, in the line form's order,
//    that does not fit its field of the line table, so nothing is cut.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"

namespace quim::accounting::statutory {

// Below this rate no depreciation is computed.
inline constexpr double kEpsilonRate = 0.01;

// One ledger line of the asset account.
struct AssetPosting {
  rt::Date date;
  double amount = 0;          // credit positive, debit negative
  bool on_contra = false;     // its voucher has a line on the depreciation account
};

struct AccrualTotals {
  double debit = 0, credit = 0;
  double on_debits = 0, on_credits = 0;  // depreciation of the additions and of the deductions
};

// The depreciation of one posting at `rate` per cent: full in January to
// October of the calendar year `year_start` lies in, else half, rounded to
// 2 decimals.
double posting_depreciation(double amount, double rate, rt::Date date, rt::Date year_start);

// Adds the postings to `t`: contra vouchers are left out; a zero amount
// counts on the debit side. Depreciation only for a rate above 0.
void accrue(const std::vector<AssetPosting>& postings, double rate, rt::Date year_start, AccrualTotals& t);

// The asset account's ledger lines (the server in GL_AC), each marked when
// its voucher has a line on the contra account.
std::vector<AssetPosting> asset_postings(data::DBFSERVER& ledger, std::string_view account,
                                         std::string_view contra);

// Adds the account's debits and credits (and, for a rate above 0, the
// depreciation on credits) to the totals and returns the depreciation on
// debits. The year is the company's current financial year.
double GETACCRDRAMT(data::DBFSERVER& ledger, std::string_view account, std::string_view contra, double& debit,
                    double& credit, double rate, double& on_credits);

// The figures of one line, as the line form shows them.
struct DepFigures {
  double opening = 0;       // MOPBAL
  double addition = 0;      // MADDITION
  double deduction = 0;     // MDEDUCTION
  double upto = 0;          // MIT: depreciation accumulated before the year
  double rate = 0;          // MDEPRATE
  double depreciation = 0;  // MDEPAMT
  double adjustment = 0;    // MDEDADJ
  double balance = 0;       // MBALAMT
  double total = 0;         // MDEPTOTAMT
  double wdv = 0;           // MCURWDV: at the year end
  double last_wdv = 0;      // MLASTWDV: at the day before the year
};

// Recomputes the dependent figures; `on_additions` is the depreciation on
// the ledger's additions at the figures' rate.
void recompute(DepFigures& f, double on_additions);

// The first figure too large for its field of the line table: its form
// field and the refusal's text; both empty when every figure fits.
struct FigureRefusal {
  std::string control, text;
  explicit operator bool() const { return !text.empty(); }
};
FigureRefusal too_large_figure(const DepFigures& f);

// The next chart number of a series: its highest number plus 1, 1 for a
// series without charts.
long GENDEPNO(std::string_view series);

}  // namespace quim::accounting::statutory
