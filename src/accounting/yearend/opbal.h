// Opening balances from the previous year: the window UPDATEOPBAL ("Update
// Op Balance") of the new year's company, its missing-schedule dialog
// MISSINGSCHWIN, and the rules they run, each a plain function over the
// previous year's folder and the current company's tables.
//
// The check lists every account whose schedule or opening balance
// disagrees with the previous year; "&Update Account" writes the previous
// year's balances into the current opening balances; the opening-stock
// list pairs the previous year's opening-stock accounts with the current
// ones of the same code; closing the window through "Update &Op.Stock/Exit"
// (or Yes to the question that Escape and the close box ask) writes the
// closing stock into the opening-stock accounts and the closing-stock
// table and creates the profit-and-loss account of the previous year's
// result when the opening difference equals it.
//
// Promises:
//  - The previous year's tables are only read, except the schedule codes
//    the user gives in the missing-schedule dialog.
//  - Every row written is locked first; a row that cannot be locked is
//    left as it was and the run goes on.
//  - An opening balance moves the account's current balance by the same
//    amount, so a validation finds the two in step.
//  - An opening-stock entry without a current account of its code writes
//    nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/date.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dialogwindow.h"

namespace quim::ui {
class BARRAYSERVER;
class TBBROWSER;
}  // namespace quim::ui

namespace quim::accounting::yearend {

// One row of the difference list or the opening-stock list: the previous
// year's side, then the current year's.
struct OpBalRow {
  std::string lcode, lname;
  long lschedule = 0;
  double lbalance = 0;
  std::string code, name;
  long schedule = 0;
  double balance = 0;
};

// A schedule without a code: the previous year's ('O') or the current
// year's ('N').
struct MissingSchedule {
  std::string name, code;
  long number = 0;
  char year = 'N';
};

// The reserved codes: the account of the previous year's result, and the
// one the checks leave out.
inline constexpr const char* kProfitAccount = "QUIMPL";
inline constexpr const char* kLeftOutAccount = "ZZZZZZZ";
// The marker an account of the previous year only carries in its name.
inline constexpr const char* kAddNew = "Add New";

// The schedules of both years without a code (previous year first).
std::vector<MissingSchedule> missing_schedules(const std::string& old_folder);
// Writes the codes back (empty: "B") into the previous year's ('O') or the
// current year's schedules; every listed schedule is written.
void write_schedule_codes(const std::string& old_folder, const std::vector<MissingSchedule>& rows);
// The difference list: changed schedules, new accounts with a balance, and
// balance-sheet balances that did not carry over (in that order).
std::vector<OpBalRow> difference_rows(const std::string& old_folder);
// Writes the list: an existing account takes the previous year's balance
// as its opening balance; an account the current year lacks is added with
// the previous year's name and schedule and the row's current balance.
// The number of rows written.
int update_accounts(const std::vector<OpBalRow>& rows);
// The opening-stock list: each previous-year opening-stock account with
// its closing stock value, paired with the current account of its code
// (an empty current side when there is none).
std::vector<OpBalRow> opening_stock_rows(const std::string& old_folder);
// Writes each paired row's value into the current closing-stock table (on
// the year's first day) and the account's opening balance. Rows written.
int update_opening_stock(const std::vector<OpBalRow>& rows, const std::string& old_folder);
// The previous year's result: the closing stock of its last date less
// its trading and profit-and-loss report balances.
double previous_year_result(const std::string& old_folder);
// The name of the result's account for a year starting on `start_fy`:
// "P&L A/c (07-08)" for a year starting in 2008.
std::string profit_account_name(rt::Date start_fy);
// Creates the result's account when the opening difference (SUSOB)
// equals the result in size. What it did.
enum class ProfitStep { NoResult, NotEqual, Created, CodeTaken };
ProfitStep carry_profit_and_loss(const std::string& old_folder);

class UPDATEOPBAL : public ui::TBDATAWINDOW {
 public:
  UPDATEOPBAL();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void POSTINIT() override;
  void SHOW() override;
  void DESTROY() override;
  bool QUERYCLOSE() override;
  void LISTBOXSELECT(const gui::Event& e) override;

  bool PBCHECKACCOUNT();
  bool PBUPDATE();
  bool PBCHECKBAL();
  bool PBUPDATEOP();
  // "Update &Op.Stock/Exit" and Alt+O: the close-time update, then closes.
  bool PBEXIT();

  ui::TBBROWSER* browser(int n) const;
  ui::BARRAYSERVER* list(int n) const;
  // The rows of a list as OpBalRow values.
  std::vector<OpBalRow> rows_of(int n) const;

  std::string MDIR;       // the previous year's folder; empty until chosen
  std::string MCOMPANY;   // its code

 protected:
  void on_key_down(const gui::Event& e) override;
  void on_key_up(const gui::Event& e) override;

 private:
  void choose_company();
  void clear_choice();
  void enable(const char* button, bool on);
  void status(const std::string& text);
  // Asks whether to write when the user closes without the button.
  bool close_request();
  rt::Ref<ui::BARRAYSERVER> lists_[2];
  bool closing_ = false;
};

class MISSINGSCHWIN : public ui::TBDIALOGWINDOW {
 public:
  MISSINGSCHWIN();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds the dialog for the missing schedules and shows it modally.
  static void run(rt::Ref<gui::Window> owner, const std::vector<MissingSchedule>& rows, const std::string& folder);

  void INIT() override;
  void POSTINIT() override;
  bool PBUPDATE();
  bool PBEXIT();

  ui::BARRAYSERVER* list(int n) const;

  std::string MDIRPATH;
  std::vector<MissingSchedule> ROWS;

 private:
  rt::Ref<ui::BARRAYSERVER> lists_[2];
};

void register_opbal_classes();

}  // namespace quim::accounting::yearend
