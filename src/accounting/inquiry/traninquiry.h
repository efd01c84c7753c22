// The account transaction inquiry INQUIRETRANWINDOW ("Inquire Transaction").
//
// The user narrows the ledger by an account (or none: every account), two
// rows of bounds each under its own comparison (date, voucher series and
// number, reference, debit and credit amount) and a narration text; Show
// Details lists the lines that pass, counts and totals them and shows the
// account's balances. F3 to F6 fill the second grid with the account's
// daily balances, the inquiry's monthly totals, or the flow by contra
// account or by schedule; Back or Escape returns to the list, Escape in the
// list closes the window. A double click opens a line's voucher; Print
// prints the view shown (INQUIRETRANPRINT).
//
// Opened by class name without a calling window it starts in the parameter
// state. Another window (the balance inquiry) may put an account into
// MACISNO and MACNAME and call SHOW(nil, itself): the window then lists that
// account at once, keeps the account fields disabled, and calls the caller's
// INQUIRYCLOSE when it closes.
//
// Promises:
//  - The bounds are compared as values (tranrules.h): nothing typed is ever
//    evaluated as expression text.
//  - The count footer shows every digit of the count: it widens rather than
//    cuts.
//  - The ledger server of the list leaves every summary view with the
//    filter, order and record it had.
#pragma once

#include <array>
#include <string>

#include "accounting/inquiry/tranrules.h"
#include "data/accounting/account.h"
#include "data/accounting/grledger.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "ui/windows/datawindow.h"

namespace quim::accounting::inquiry {

// The rows of the summary views: five text fields COL1 to COL5.
class DAILYBALSERVER final : public ui::BARRAYSERVER {
 public:
  DAILYBALSERVER();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class INQUIRETRANWINDOW;

// The inquiry's condition on the ledger's current line; the window's fields
// are read each time it is asked.
class INQUIRETRANFILTERCONDITION final : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  INQUIRETRANFILTERCONDITION& INIT(std::string account, data::accounting::GRLEDGER* ledger, INQUIRETRANWINDOW* window);
  bool EVAL();

  std::string MACISNO;
  data::accounting::GRLEDGER* OGRLEDGER = nullptr;  // the window keeps the server
  INQUIRETRANWINDOW* OITW = nullptr;                // the window outlives its condition's use
};

class INQUIRETRANWINDOW final : public ui::TBDATAWINDOW {
 public:
  INQUIRETRANWINDOW();
  ~INQUIRETRANWINDOW() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void POSTINIT() override;
  // Standalone: the parameter state. With a calling window: that window's
  // account listed at once.
  void SHOW() override { SHOW(nullptr); }
  void SHOW(rt::Object* calling_window);
  void DESTROY() override;

  bool SHOWDETAILS();
  bool CHANGEPARAM();
  bool UPDATEFOOTER(long count, double debit, double credit);
  bool TBSHOW();
  bool CHANGEBROWSER(bool init = false);
  bool ENADISCONTROLS(bool on);
  bool ENADISBUTTONS(bool on);
  bool PBDAILYBAL();
  bool PBMONTHLYTOT();
  bool PBACWISE();
  bool PBGPWISE();
  bool PBPRINT();
  bool CELLDOUBLECLICK();
  bool TBSLEVALID_MACISNO();
  bool TBSLEVALID_MACNAME();
  bool FOOTERTOTAL(double debit, double credit);
  bool FILLBALANCE(char kind);
  bool CLASSIFIED_TOTALS(bool account_wise);
  void LISTBOXSELECT(const gui::Event& e) override;

  // What the fields hold now.
  TranConditions conditions() const;
  std::string account() const;
  ui::TBBROWSER* transaction_grid() const;
  ui::TBBROWSER* balance_grid() const;
  data::accounting::GRLEDGER* ledger() const { return lines_.get(); }
  // The footer text of a column of the list or of the summary grid
  // (1-based open column); empty when it has none.
  std::string footer(bool summary, int column) const;

  bool STABLE = false;
  bool LFORONEACCOUNT = false;
  long BROWSEROPT = 1;
  rt::Symbol CURRENTBROWSER;
  rt::Ref<rt::Object> CALLINGWINDOW;
  rt::Array BALARRAY, MNARRAY, MNACARRAY;
  rt::Ref<data::accounting::ACCOUNT> ACCOUNT;

 protected:
  void on_button_click(gui::Control& c) override;
  void on_cell_event(const gui::Event& e) override;
  void on_key_down(const gui::Event& e) override;
  void on_key_up(const gui::Event& e) override;
  void on_focus_lost(gui::Control& c) override;

 private:
  void close_tables();
  void show_balances();
  void place_footers(bool summary);
  void set_footer(bool summary, int slot, const std::string& text);
  void bind_summary(rt::Ref<DAILYBALSERVER> rows, const rt::Array& columns);
  void to_summary();
  rt::Ref<data::accounting::GRLEDGER> lines_;  // the list's own ledger server
  rt::Ref<DAILYBALSERVER> summary_;
  rt::Ref<rt::Object> printing_;
  // Open column of each footer: count, debit and credit of the list; total
  // caption, debit and credit of the summary grid.
  std::array<int, 3> list_footer_cols_{1, 4, 5};
  std::array<int, 3> summary_footer_cols_{1, 2, 3};
  std::array<std::string, 3> list_footers_, summary_footers_;
};

void register_transaction_inquiry_window();

}  // namespace quim::accounting::inquiry
