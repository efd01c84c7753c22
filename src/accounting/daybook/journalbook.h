// BK_PRINTACJ: a day book in journal form (date, voucher number,
// particulars, a Dr and a Cr column) for every book type but the
// multi-column one.
//
//  - Account and cash books ("A", "C") print the master account's ledger
//    lines day by day, each with its contra account, a balance brought and
//    carried forward per day and totals per day, month and run. A cash book
//    has no date column, a page per date and the station after the name.
//  - Journal and others books ("J", "O") print every voucher of the book's
//    series with all its lines and the voucher narration in brackets.
//
// Created by BK_PRINT with (owner, false, false) and opened by EXPOSE with
// the book's eight settings.
//
// Promises:
//  - A series list is matched code by code ("ASIP" holds "AS" and "IP",
//    never "SI"); the ledger is sought on the code padded to 3.
//  - The contra line of an account book's entry is the adjacent ledger
//    record only when it belongs to the same voucher and lies on the other
//    side; otherwise the voucher's first line of the other side.
//  - An account or cash book without a master account keeps the parameter
//    window open with "Empty Account".
//  - Every table the run opens is closed when START ends, however it ends.
#pragma once

#include <string>

#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/grledger.h"
#include "report/report.h"

namespace quim::accounting::daybook {

class BK_PRINTACJ : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool EXPOSE_BOOK(const rt::Usual& code, const rt::Usual& name, const rt::Usual& type, const rt::Usual& link,
                   const rt::Usual& debit, const rt::Usual& credit, const rt::Usual& page_skip,
                   const rt::Usual& ask);
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;

  // The station to print: only with PRINTCODESTATION, the account table's
  // current station or the given text, when not empty.
  rt::Usual GETSTATION(data::DBFSERVER* accounts, const rt::Usual& station) const;
  bool BKDETAILLINE(rt::Date date, const std::string& voucher, const std::string& name, double debit, double credit,
                    bool first, const std::string& credit_prefix, const std::string& credit_suffix,
                    const std::string& narration, bool cash_book);
  bool CBDETAILLINE(rt::Date date, const rt::Usual& voucher, const std::string& prefix, const std::string& name,
                    double debit, double credit, const std::string& narration, const rt::Usual& station,
                    bool cash_book);

  bool account_book() const { return MBKTYPE == "A" || MBKTYPE == "C"; }
  bool cash_book() const { return MBKTYPE == "C"; }

  std::string MACNAME;
  long MBKMODE = 1;
  std::string MBKISNO;
  std::string MBKNAME;
  std::string MBKTYPE;
  std::string MBKLINK;
  std::string MBKDRAMT;
  std::string MBKCRAMT;
  bool LPAGESKIP = false;
  bool LASKQUESTION = false;
  bool LPRINTBLANKLINE = false;
  bool PRINTSEPARATE = false;
  bool PRINTCODESTATION = false;
  rt::Ref<report::TBREPORTCOL> DATECOL, VHNOCOL, DESCCOL, DRAMTCOL, CRAMTCOL;

 private:
  struct Run;
  bool asks_account() const;
  void print_heading_if_due(Run& run);
  void account_line(Run& run);
  void cash_book_voucher(Run& run, double a, const std::string& narration);
  void journal_voucher(Run& run);
  void total_line(const std::string& label, double total);
};

void register_journal_book_class();

}  // namespace quim::accounting::daybook
