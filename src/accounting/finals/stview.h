// BALANCELSHEET: a final statement on screen. The trading account, the
// profit and loss account, the balance sheet or the fund flow statement of
// one period, its two sides one above the other, each in its own grid under
// its own heading, optionally beside last year's figures.
//
// The statement report computes the statement and opens this window with
// its two side servers (the parameter list below); the window computes
// nothing and never writes to the servers. A double click drills down: an
// account line opens the account's statement for the view's period, a
// schedule line the print of that schedule, a net or gross profit line the
// profit and loss or trading account behind it in a view of its own.
//
// The parameter list, by position: period start, period end, statement
// code ("T", "P", "B" or "F"), this year's opening and closing stock, last
// year's opening and closing stock, comparison on, the first and the
// second side's server; for "T" and "P" also this year's and last year's
// result and the result caption.
#pragma once

#include <string>

#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "ui/windows/datawindow.h"

namespace quim::accounting::finals {

// The total marker of a statement's total lines.
inline constexpr const char* kTotalMarker = "T  O  T  A  L";

// What a double click on a statement view's line opens.
enum class ViewDrill { Nothing, Account, Schedule, ProfitLoss, Trading, ScheduleThenProfitLoss, ScheduleThenTrading };

// The line as the view reads it from its side server.
struct ViewLine {
  std::string part, account, schedule;
};

// The rule of the view's drill-down for one line. `fund_flow`: the view is
// a fund flow statement; `closing_stock`, `opening_stock`: the stock
// schedules' numbers.
ViewDrill view_drill_of(const ViewLine& line, bool fund_flow, long closing_stock, long opening_stock);

class BALANCELSHEET : public ui::TBDATAWINDOW {
 public:
  BALANCELSHEET();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Creates the view for `owner` with the parameter list and shows it,
  // centred in its owner.
  static rt::Ref<BALANCELSHEET> open(rt::Ref<gui::Window> owner, const rt::Array& params);

  void INIT() override;
  // Sets the window up from the parameter list given before construction.
  void POSTINIT() override;
  void SHOW() override;
  void DESTROY() override;
  // Escape without Shift, Alt or Ctrl closes the view. 0.
  int KEYUP(int key, unsigned modifiers);
  bool CELLDOUBLECLICK();
  // The drill-down from the current line of `grid`; without one, of the
  // grid with the focus (else the second grid's).
  bool SHOWLSTATEMENTDETAIL(ui::TBBROWSER* grid = nullptr);

  rt::Array GETBALBROWSERCOL() const;
  rt::Array GETCOMPBALBROWSERCOL() const;
  bool SETCOLORFORROW();
  bool SETCOLORFORROW1();

  ui::TBBROWSER* first_grid() const;
  ui::TBBROWSER* second_grid() const;
  // The footer text under a column of the second grid ("PART", "TOTAMT",
  // "LTOTAMT"); empty when none.
  std::string footer_text(std::string_view field) const;

  // ---- state ----
  rt::Date DATEFROM, DATEUPTO;
  std::string F_CODE = "B";
  bool LFUNDFLOW = false;
  bool LCOMPFLAG = false;
  double COPBAL = 0, CCLBAL = 0, CLASTOPBAL = 0, CLASTCLBAL = 0;
  rt::Ref<ui::BARRAYSERVER> OBALSERVER, OBALSERVER1;
  std::string HEAD3;
  double HEAD3AMT = 0, LHEAD3AMT = 0;
  std::string OCAPTION, OHEADING1, OHEADING2;
  rt::Ref<ui::TBDATACOLUMN> APARTCOL, ATOTALCOL, ALTOTALCOL;

 protected:
  void on_key_up(const gui::Event& e) override;
  void on_cell_event(const gui::Event& e) override;

 private:
  bool install_row_rules(ui::TBBROWSER& grid);
  void place_footers();
  rt::Array params_;
};

void register_statement_view_class();

}  // namespace quim::accounting::finals
