// CBPRINT, the cash and bank book: day by day the receipts and payments of
// one to four cash or bank accounts (the master accounts) in the two-sided
// form of a cash book. Receipts ("To" the account they came from) fill the
// left half, payments ("By" the account they went to) the right half; each
// half has one amount column per master account. Every date opens with
// the balances brought forward and closes with the balances carried and a
// totals row.
//
// The entries of a master line are its voucher's contra lines, read from
// the voucher; a voucher that cannot be split cleanly prints as one line
// naming its voucher type.
//
// Promises:
//  - Every line that moves a master account's balance prints its whole
//    amount in that account's column: split over the contra lines, and
//    what no contra line covers as a voucher-type line. So on every date
//    each account's receipts column equals its payments column, and the
//    balance carried is the next printed date's balance brought forward.
//  - A cash-book entry (series "CB ") is named by the other line of its
//    pair, found within its voucher: the line before the cash line, the
//    line after the other account's line.
//  - The book only reads; the parameters are saved per user under
//    "WM20007.REP" when a run starts.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/grledger.h"
#include "data/opened_table.h"
#include "platform/runtime/date.h"
#include "report/report.h"

namespace quim::accounting::commonbooks {

inline constexpr const char* kCashBankParams = "WM20007.REP";
inline constexpr int kMostMasters = 4;

// Why the master accounts may not be printed: the field (1 to 4) that gets
// the focus and the message; nothing when they may.
struct MasterRefusal {
  int field = 0;
  std::string message;
};
std::optional<MasterRefusal> master_accounts_refusal(const std::array<std::string, kMostMasters>& codes);

// The width of both particulars columns for the number of filled accounts.
long particulars_width(int filled, long printer_columns);

struct CashBankOptions {
  bool receipts_summary = false;   // "Rc" receipts summed per account and date
  bool wholesale_summary = false;  // wholesale series summed per account and date
  std::string cash;                // the cash account's code, 7 characters
  double epsilon = 0.01;
  long desc_width = 36;            // the particulars are padded to it
};

// One entry of a half of a date.
struct DayLine {
  int position = 1;  // the master account's place, 1 to 4: its amount column
  rt::Date date;
  std::string series, number, reference, particulars, narration, item;
  double amount = 0;
  // Series, voucher, item and position as one text: the order of a half.
  std::string sort_key() const;
};

struct CashBankDay {
  rt::Date day;
  std::vector<DayLine> left, right;  // receipts, payments; sorted, balances in place
};

// The fields of a ledger line that a day line takes.
struct LedgerLineFields {
  rt::Date date;
  std::string series, number, reference, item, account;
  double amount = 0;
};

struct MasterAccount {
  std::string code;  // 7 characters
  double balance = 0;
};

// Reads the book from the ledger, one date after another. The tables stay
// the caller's.
class CashBankReader {
 public:
  CashBankReader(data::accounting::ACCOUNT& accounts, data::accounting::GRLEDGER& ledger,
                 data::accounting::VHEADER& headers, CashBankOptions options, const std::vector<std::string>& codes,
                 rt::Date from, rt::Date upto);
  // The next date on which a master account has a ledger line; false when
  // none is left in the range.
  bool next(CashBankDay& out);
  const std::vector<MasterAccount>& masters() const { return masters_; }

 private:
  // The earliest date after `after` on which a master account has a line;
  // empty when none is left up to the end.
  rt::Date date_after(rt::Date after);
  void master_lines(int position, rt::Date day, CashBankDay& out);
  void split_voucher(int position, const LedgerLineFields& master_line, const std::string& narration, CashBankDay& out);
  std::string particulars_of(const std::string& code);
  std::string voucher_type_text(const std::string& series, const std::string& reference);
  bool has_header(const std::string& series);
  static void place(const DayLine& line, CashBankDay& out);

  data::accounting::ACCOUNT& accounts_;
  data::accounting::GRLEDGER& ledger_;
  data::accounting::VHEADER& headers_;
  CashBankOptions options_;
  rt::Date upto_;
  rt::Date current_;  // the date read last
  std::vector<MasterAccount> masters_;
  std::map<std::string, std::string> particulars_;
  std::map<std::string, std::string> type_names_;
  std::map<std::string, bool> headers_seen_;
};

// One half of a printed row.
struct HalfRow {
  bool used = false;
  std::string date, number, particulars;
  std::array<std::optional<double>, kMostMasters> amounts;
  std::string narration;
};
struct BookRow {
  HalfRow left, right;
  // The narrations under the row, line by line: left and right.
  std::vector<std::pair<std::string, std::string>> notes;
};
// The printed rows of a date: each half's next line, with the following
// lines of the same voucher on other master accounts merged into it.
std::vector<BookRow> book_rows(const CashBankDay& day, bool print_vno, std::size_t desc_width);

class CBPRINT final : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DESTROY(ui::ParamWindowBase* window) override;
  bool EXPOSE(const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {},
              const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool START() override;
  bool DEFINECOLUMNS() override;

  std::string MACISNO1 = std::string(7, ' ');
  std::string MACISNO2 = std::string(7, ' ');
  std::string MACISNO3 = std::string(7, ' ');
  std::string MACISNO4 = std::string(7, ' ');
  bool LPRINTVN = true;
  bool LPAGESKIP = false;
  bool LPRINTRCSUM = false;
  bool LPRINTSBSUM = true;
  long NDESCWIDTH = 36;
  rt::Array AACCOUNTS;

 private:
  std::array<std::string, kMostMasters> codes() const;
  std::vector<std::string> filled_codes() const;
  std::string title_start() const;
  void print_row(const BookRow& row);

  data::OpenedTable<data::accounting::VHEADER> headers_{data::closed_table};
  data::OpenedTable<data::accounting::ACCOUNT> accounts_{data::closed_table};
  data::OpenedTable<data::accounting::GRLEDGER> ledger_{data::closed_table};
};

void register_cash_bank_book();

}  // namespace quim::accounting::commonbooks
