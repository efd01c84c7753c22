// The chart of ledger accounts of a company, "ACCOUNT.DBF": code, names,
// station, schedule, credit days and the opening, current and report
// balances. Amounts: a credit is positive, a debit negative, zero counts as
// credit.
//
//   AC_NM  UPPER(ACNAME)                         by name; the order a server opens in
//   AC_SR  ACISNO                                by code
//   AC_SC  PADL(ACSCISNO,3,"0")+UPPER(ACNAME)    a schedule's accounts by name
//
// Report balances are working values of one server: the report methods
// compute them into the server (ACREPBAL and its credit and debit parts
// read them back) and never write them into the shared table, so report
// runs on two stations cannot overwrite each other. An account the run has
// not computed reads its stored column.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "data/inventory/parties/paimport.h"
#include "platform/runtime/date.h"

namespace quim::data::accounting {

class GRLEDGER;

class ACCOUNT : public DBFSERVER {
  QUIM_TABLE_CLASS(ACCOUNT);

  // Adds an account unless one with the code exists (the server is in
  // AC_SR); the print name defaults to the name.
  bool ADDONEREC(std::string_view name, std::string_view print_name, std::string_view code, int schedule);
  // The address server ADDRESS reads (open in ACADD_SR), set by the caller.
  void set_address_server(rt::Ref<DBFSERVER> s) { address_ = std::move(s); }
  // The account's address lines in one line, joined by ",".
  std::string ADDRESS();
  // The heading of the account's section of a report: from the customer
  // master when the code is a customer's, else the account's own print name,
  // code and station; with the address line when asked.
  rt::Array ACCOUNTHEADING(const rt::Usual& report, bool with_address = false);
  rt::Array ACCOUNTHEADINGOTHER(const rt::Usual& report, std::string_view code, bool with_address = false);
  // The mailing-list record of the current row.
  rt::Ref<inventory::PAIMPORT> PAIMPORT();

  // ---- balances ---------------------------------------------------------------------
  // Adds the amount to the account's current balance under its record lock.
  // False when the code is not in the table or the lock could not be had
  // (nothing is then stored). With `check_cash`, a credit balance left on
  // the cash account is told in `cash_notice` (the "Cash Balance" text),
  // for the caller to show.
  bool post_to_balance(std::string_view code, double amount, bool check_cash = false,
                       std::string* cash_notice = nullptr);
  // Working report balances (see the file comment). `schedule` 0: every
  // account, the stock schedules' accounts left as they were.
  bool UPDATEREPBAL(int schedule, rt::Date to, GRLEDGER* ledger = nullptr);
  bool UPDATEREPBALFROM(int schedule, rt::Date to, GRLEDGER* ledger, rt::Date from, int kind = 0);
  bool UPDATECONSACREPBAL(std::string_view code, rt::Date to, GRLEDGER* ledger, rt::Date from);
  bool UPDATEREPBALWITHCUR(int schedule);
  struct Activity {
    double credits = 0, debits = 0, brought_forward = 0;
  };
  Activity CALCCRDRAMT(std::string_view code, rt::Date to, GRLEDGER* ledger, rt::Date from);
  // The total of the report (or current) balances of a schedule's accounts.
  double GETSCBAL(int schedule, bool report_balance);

  // The current row's report balance: the working value, else the column.
  double report_balance();
  // Forgets the working values.
  void clear_report_balances() { report_.clear(); }

 private:
  std::string code_here();
  bool stock_schedule(int schedule) const;
  // Visits the accounts of one schedule (through AC_SC) or all of them.
  template <class F>
  void each_account(int schedule, F&& f);

  rt::Ref<DBFSERVER> address_;
  std::map<std::string, double> report_;
};

}  // namespace quim::data::accounting
