// FBTREPORT: the fringe benefit tax of a period. Each head's accounts add
// up what was posted to them in the period; the head's rate gives the value
// of the benefit, and the tax on it is 33.66 per cent, in whole rupees. On
// request the accounts of each head follow with their amounts.
//
// Opened by the main window's FBTREPORT ("FBT Details").
//
// Promises:
//  - The report's four tables are open from its window's start to its
//    end, and close with it (or with the report when it had no window).
//  - Nothing is written to any table.
#pragma once

#include <string>
#include <vector>

#include "data/dbfserver.h"
#include "report/report.h"

namespace quim::accounting::statutory {

// The tax rate of the report, per cent.
constexpr double kFbtTaxRate = 33.66;

// The figures of one head line: the total of its accounts, the value of
// the benefit at the head's rate (not rounded) and the tax on it, rounded
// to whole rupees (half away from zero).
struct FbtFigures {
  double total = 0;
  double value = 0;
  double tax = 0;
};
FbtFigures fbt_figures(double total, double rate);

// Whether a posting counts: an amount of at least `smallest`, and a
// voucher number whose first character sorts after a blank or the cash
// book's series "CB ".
bool fbt_posting_counts(double amount, std::string_view voucher, std::string_view series, double smallest = 0.01);

class FBTREPORT final : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  ~FBTREPORT() override;

  bool EXPOSE(const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {},
              const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;
  // The account detail's layout: no bars, one blank after each column, and
  // the value and tax no longer totalled.
  bool CHANGEBAR();

  bool PRINTDTL = false;
  rt::Ref<data::DBFSERVER> OFBTMAST, OFBTAC, OACCOUNT, OGRLEDGER;
  rt::Ref<report::TBREPORTCOL> SRNOCOL, FBTHEADCOL, FBTRATECOL, TOTAMTCOL, FBTAMTCOL, FBTVALCOL;

  // Whether the report's tables are open now.
  bool tables_open() const;

 private:
  // Opens the four tables that are not open yet; false (and a box) when
  // one cannot be had.
  bool open_tables();
  void close_tables();
};

void register_fbt_report_class();

}  // namespace quim::accounting::statutory
