// The general ledger, "GRLEDGER.DBF": one row per posting line, keyed by
// series, voucher number and item number. Amounts are signed: a credit is
// positive, a debit negative. A line whose voucher number begins with a
// blank is an opening-bill line; "CB " is the cash book's series.
//
//   GL_SR  GLVTSERIES+GLVHNO+GLISNO         a voucher's lines; a line by its key
//   GL_AC  GLACISNO+DTOS(GLDATE)            an account's lines by date
//   GL_DT  GLVTSERIES+DTOS(GLDATE)+GLVHNO   a series by date
//   GL_DV  DTOS(GLDATE)+GLVTSERIES+GLVHNO   all lines by date
//
// Narrations live in the narration table (GLPART), reached through a
// narration server this server opens on first use and closes with itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/accounting/glpart.h"
#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "platform/runtime/date.h"

namespace quim::data::accounting {

// A list of series as the user gives it ("CB ,1SS,JV" or three-character
// codes run together) split into codes padded to three characters.
std::vector<std::string> series_codes(std::string_view list);
// Is the series (padded to three) one of the list's codes? Exact, never a
// part of another code.
bool series_listed(std::string_view series, std::string_view list);

// The invoice discount kept in a narration after its character 26: the
// number in the ten characters after the first colon within 25 characters
// of it, rounded to two decimals; 0 when there is none.
double narration_discount(std::string_view narration);

class GRLEDGER : public DBFSERVER {
  QUIM_TABLE_CLASS(GRLEDGER);
  // Widens the series of an older file and moves the narrations it kept in its rows into the narration table.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
  ~GRLEDGER() override;

  // ---- narrations -------------------------------------------------------------
  bool GLNARRATIONOPEN(bool reopen = false);
  bool GLNARRATIONCLOSE();
  bool PUTNARRATION(std::string_view series, std::string_view voucher, std::string_view item, std::string_view text);
  std::string GETNARRATION(std::string_view series, std::string_view voucher, std::string_view item, bool fallback,
                           bool whole = false);
  // The current line's narration, falling back to its voucher's.
  std::string GLNARRATION();
  // The current line's own narration only.
  std::string GLNARRATIONDTL();
  bool set_narration(std::string_view text);
  bool DELETEPART(bool voucher_too = true);
  // DELETEPART, then the line itself.
  bool DELETEWITHPART(bool voucher_too = true);
  // Closes the narration server and the ledger.
  bool close_with_narrations();
  bool CLOSE() override { return close_with_narrations(); }

  // Writes one line (appending it with its key when `append`) and commits.
  // False when the row could not be appended or locked, or a value was
  // refused; nothing of the line is then written.
  bool UPDATERECORD(bool append, std::string_view series, std::string_view voucher, std::string_view item,
                    rt::Date date, std::string_view account, double amount, std::string_view narration,
                    std::string_view reference, rt::Date due);

  // ---- line amounts (current row) ----------------------------------------------
  double amount();
  double GLDRAMOUNT();
  double GLCRAMOUNT();
  // GLAMOUNT + GLLINK + GLLINKED, or at a date: the links made by lines
  // dated after it left out.
  double GLDUEAMT(rt::Date as_at = {}, DBFSERVER* links = nullptr);
  double GLLINKEDAMT(rt::Date as_at, DBFSERVER* links = nullptr);
  bool ISPENDING(rt::Date as_at = {}, DBFSERVER* links = nullptr);
  std::string GLDUEAMTCRDR();
  std::string GLPREFIX(const rt::Usual& amount = {});
  std::string GLVOUCHERNO();
  std::string VOUCHERNUMBER();
  std::string GLREFVNOELSEVNO();
  std::string GLPRNVHNO(int width);

  // ---- balances (the caller has set GL_AC) -----------------------------------------
  double GETTRANSAMT(std::string_view account, rt::Date from, rt::Date to);
  double GETREPBAL(std::string_view account, rt::Date to, std::string_view series_list = {});
  double GETREPBALFROM(std::string_view account, rt::Date to, rt::Date from);

  std::string VOUCHERNUMBERTOPRINT();

  // Opens the voucher behind the current line: the voucher list on the
  // voucher (or the window its type names), or an opening bill's account's
  // opening-bill list. False for a line without series.
  bool OPENBROWSER(const rt::Usual& owner = {});

  // ---- bills and post-dated cheques ------------------------------------------------
  // What cheques received ("Rp ") and not yet presented pay against the
  // current line: through the caller's open cheque header and detail
  // servers (their orders and rows given back), or, restricted to cheques
  // dated after the date (on it too when `inclusive`), through servers of
  // its own.
  double GETPDCAMT(DBFSERVER& headers, DBFSERVER& details);
  double CALCPDCAMT(rt::Date after, bool inclusive = false);
  // The 16-element bill row of the current line.
  rt::Array PREPRECARRAY(std::string_view account_name, double due, double received, double rebate, double interest,
                         bool saved);
  // Appends the bill row of every pending bill of the account (in GL_AC,
  // by date) to `bills` and returns the total of their due amounts. The
  // cash book's lines stay out; a series list picks the listed series only.
  double PREPBILLARRAY(rt::Array& bills, std::string_view series_list, std::string_view account,
                       std::string_view account_name, rt::Date from = {}, rt::Date to = {}, bool saved = false);

  rt::Ref<GLPART> narration_server() const { return narrations_; }

 private:
  rt::Ref<GLPART> narrations_;
};

}  // namespace quim::data::accounting
