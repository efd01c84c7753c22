// AGEINGREM: reminder letters to debtors. Every chosen account (one
// account, or every account of a schedule) with a debit balance on the date
// gets one letter: the party's name and address, a request, the bills that
// make up the balance with their age split over five periods, the balance,
// the sum overdue past the first period and a signature for the company.
//
// The balance is laid on the account's open debit bills from the newest
// back, so a letter lists just the bills that explain it (the oldest may be
// covered only in part); a debit no bill covers shows as an opening line.
//
// Opened by the main window's AGEINGREM ("Reminder").
//
// Promises:
//  - The ageing periods are read as the ageing analysis reads them and
//    must fall from left to right, else the parameter window stays open
//    ("Ageing Periods Must Be In Descending Order").
//  - A letter is worked out in full before anything of it prints: an
//    account that has nothing to show gets no letter head at all.
//  - Nothing is written to any table; the account, ledger and link tables
//    are open while the report's window is, and close with it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"
#include "report/report.h"

namespace quim::accounting::receivables {

// ---- the rules, without a window ------------------------------------------------

// The lower bounds of the letter's five periods: the ageing analysis's
// limits, filled up with 0 to five.
std::vector<long> reminder_periods(std::string_view text);
// The lower captions of the period columns: "121  or More ", then
// "  91-120 Days " and so on.
std::vector<std::string> reminder_captions(const std::vector<long>& periods);
// The period (0-based) of an age: the first whose bound it reaches; none
// when it reaches no bound.
std::optional<std::size_t> reminder_period(const std::vector<long>& periods, long days);

// One posting met by the walk, newest first: its date, the bill number to
// print, its due date (empty: none), its amount with its own links
// (GLAMOUNT + GLLINK, signed) and what is open of it on the letter's date.
struct ReminderPosting {
  rt::Date date;
  std::string number;
  rt::Date due;
  double amount = 0;
  double open = 0;
};

// One row of the letter's table. `period` is the period column of the
// outstanding part.
struct ReminderRow {
  rt::Date date;
  std::string number;
  rt::Date due;
  long days = 0;
  double bill = 0;
  double part = 0;
  std::optional<std::size_t> period;
  double interest = 0;
  bool opening = false;
};

struct ReminderLetter {
  std::vector<ReminderRow> rows;  // in print order: the opening line, then the oldest bill first
  double overdue = 0;             // outstanding for the first period or longer
  bool printed = false;           // there is a table to show
};

// Works out the letter of an account with a (signed) balance on `as_on`
// from its postings, newest first (`next` gives none when they are used
// up); `stopped` ends the walk early. Only a debit balance gets a letter.
ReminderLetter reminder_letter(double balance, const std::vector<long>& periods, rt::Date as_on,
                               rt::Date books_start, const std::function<std::optional<ReminderPosting>()>& next,
                               double epsilon = 0.01, const std::function<bool()>& stopped = {});

// The closing's first line: the sum overdue, and for how long; empty when
// nothing is overdue.
std::string overdue_sentence(double overdue, long first_period);

// ---- the report --------------------------------------------------------------------

class AGEINGREM final : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  ~AGEINGREM() override;

  bool EXPOSE(const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {},
              const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  bool TBSLEVALID_MSCNAME();
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool SETDEFAULTVALUES(bool first_time) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;

  rt::Date MDATE;
  std::string MPERIOD;
  long MSCISNO = 0;
  std::string MACISNO;
  std::string MSCNAME;
  std::string MACNAME;
  bool MPRINTHEAD = false;
  bool MPRINTINTER = false;
  // The period bounds of the run and their columns, in the order entered.
  std::vector<std::pair<long, rt::Ref<report::TBREPORTCOL>>> DAYSARRAY;
  rt::Ref<data::DBFSERVER> ACCOUNT, GRLEDGER, LINK;
  rt::Ref<report::TBREPORTCOL> DATECOL, BILLNOCOL, DUEDATECOL, DUEDAYSCOL, AMOUNTCOL, OUTSTNCOL, INTERCOL;

  // The letters of the last run: how many printed.
  long letters() const { return letters_; }
  bool tables_open() const;

 private:
  bool open_tables();
  void close_tables();
  // Prints one account's letter.
  void print_letter(data::DBFSERVER& addresses, double balance, const ReminderLetter& letter);

  long letters_ = 0;
};

void register_ageing_reminder_class();

}  // namespace quim::accounting::receivables
