// The headers of the sales-type documents, one row per document, per
// principal company: sales invoices (SIHDR, letter "S"), cash memos (CMHDR,
// "C"), the second sales-invoice register (SI2HDR, "A") and transfers out
// (TOHDR, "O").
//
// The four tables share one field list. Every field is read and written by
// its "SI" name (SINO, SIDATE, ...); the cash-memo file stores the columns
// under "CM" names (CMNO, CMDATE, ...), which its index keys use. Transfers
// out alone carry SIPOSTING. A document's item lines are the stock lines
// whose STSR is the header's letter (INVSR), STSERIES its series and
// STSEQNO its number.
//
// The customer's name and station, the location's name and the net payable
// amount read tables that the user of the header attaches (CUSTTBL, LOCTBL,
// OLINK); without them these accesses answer blank text or 0.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"

namespace quim::data::inventory {

// The two-character code of a cash memo's line in a day's ledger voucher
// when memos are posted one voucher a day: from the memo's number and the
// number of the day's first memo. The first character is 129 + digits 3-4
// of the six-place number (blanks count as 0), 100 more when the day's
// first memo has other leading two places; the second is 129 + the last two
// places. Empty when the first code would be 255 or more: such a memo
// cannot be told apart in the voucher, and no code is handed out for it.
std::optional<std::string> cash_memo_line_code(long number, long first_of_day);

class INVHDRSERVER : public PDBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The shared field list, built from the table's letter each time.
  rt::Array FIELDDESC() const override;

  // The table's document letter.
  const std::string& letter() const { return INVSR; }
  bool CASHMEMO() const { return INVSR == "C"; }

  // ---- computed values of the current row ----
  double SICASHAMT();
  std::string SICASHCR();
  double SICASHDISCAMT();
  double SIHDRDISC();
  double SINETBILLAMT();
  std::string SICUSTNAME();
  std::string SICUSTSTAT();
  std::string SILOCATION();
  double SINETPAYAMT();

  // The ledger line code of the current cash memo (see
  // cash_memo_line_code): "\x80\x81" on other tables and for memo 0. A
  // memo whose code is out of limit gets "" (it is not to be posted): the
  // reason goes to the error log and, as the user is told it, to
  // `refusal` when given. Order, record and notifications are put back.
  std::string posting_line_code(std::string* refusal = nullptr);

  // Fills the salesperson, the cash date and a cash bill's cash amount from
  // the customer table when the old structure lacks SISPCODE. The table
  // must be held (open alone or under its file lock). False when a row is
  // not written (named in the error log).
  bool UPDATESPCODEBYCUSTOMER(const rt::Usual& old_structure);

  // ---- attached look-up tables ----
  rt::Usual OLINK;                // the ledger's link table (FILLADJUSTAMT)
  rt::Ref<DBFSERVER> CUSTTBL;     // customers, in code order
  rt::Ref<DBFSERVER> LOCTBL;      // locations, in code order

 protected:
  explicit INVHDRSERVER(const char* letter) : INVSR(letter) {}
  std::string INVSR;
  // Held alone for a migration; the server's share mode comes back after.
  bool held_run(const std::function<bool()>& run, const char* what);
  // A number of the current row; 0 at the end of the table.
  double number_field(const char* name);

 private:
  std::string customer_field(const char* name);
};

class SIHDR final : public INVHDRSERVER {
 public:
  SIHDR() : INVHDRSERVER("S") {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Array INDEXLIST() const override;
  // Leaves the one-time conversion marker when the change brings the cash
  // discount of a conversion principal, then fills salespersons.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

class CMHDR final : public INVHDRSERVER {
 public:
  CMHDR() : INVHDRSERVER("C") {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Array INDEXLIST() const override;
  // When the change brings CMDISC1: the old discount moves to SIDISCTPR and
  // SICASHCR tells cash from credit by the cash amount.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

class SI2HDR final : public INVHDRSERVER {
 public:
  SI2HDR() : INVHDRSERVER("A") {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Array INDEXLIST() const override;
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

class TOHDR final : public INVHDRSERVER {
 public:
  TOHDR() : INVHDRSERVER("O") {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Array INDEXLIST() const override;
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

// Registers the document-header tables (sales-type and purchase-type
// headers, cash-counter rows, VAT-invoice numbers, credit/debit-note
// headers) for creation by name. Idempotent.
void register_document_header_tables();

}  // namespace quim::data::inventory
