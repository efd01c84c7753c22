// The book data the registers are generated into and read from: the ledger
// summary (GLHDR, one row per generated voucher, with its column amounts in
// GLDTL) and the VAT register (VATHDR, one row per bill, with its tax lines
// in VATDTL). Each header server holds its detail server in a slot (GLDTL,
// VATDTL) that its opener fills, in the detail's first order; closing the
// header closes it too.
//
// Series and tax-code lists given to the readers ("SV1/SV2/", "1SS,JV ")
// are split into codes and compared whole, never as parts of each other.
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "platform/runtime/date.h"

namespace quim::data::accounting {

// The codes of a list of three-character prefixes, blank-padded to three.
std::vector<std::string> prefix_codes(std::string_view list);
bool prefix_listed(std::string_view code, std::string_view list);

// The rate and the commodity text of a tax code through an open tax-type
// server in TX_NO: its item description, or the program's default
// commodity text when that is blank or the code is unknown.
struct TaxRate {
  double rate = 0;
  std::string description;
};
TaxRate GETTXRATE(DBFSERVER* tax_types, std::string_view code);

struct LedgerVoucher {
  std::string series, voucher, account, cash_credit, reference, tin, narration;
  rt::Date date, reference_date;
  double amount = 0;
  rt::Array keys, amounts;  // the column keys and their amounts
};

class GLHDR final : public DBFSERVER {
  QUIM_TABLE_CLASS(GLHDR);
  ~GLHDR() override;

  rt::Ref<DBFSERVER>& details() { return details_; }
  // Writes one voucher and its column amounts of at least 0.01.
  bool UPDATEGLDATA(const LedgerVoucher& v);
  // The current voucher with its column amounts.
  LedgerVoucher GETGLDATA();
  // One column's total over the vouchers of the listed series (every
  // series for an empty list) dated in the period.
  double GETGLDTLAMOUNT(std::string_view key, std::string_view series_list, rt::Date from, rt::Date to);
  bool close_with_details();
  bool CLOSE() override { return close_with_details(); }

 private:
  rt::Ref<DBFSERVER> details_;
};

struct VatBill {
  std::string type, series, voucher, account, account_name, station, cash_credit, reference, invoice, tin, permit,
      narration;
  rt::Date date, reference_date, invoice_date;
  double amount = 0;
  rt::Array lines;  // {tax code, posting, tax, taxable, rate}
};

class VATHDR final : public DBFSERVER {
  QUIM_TABLE_CLASS(VATHDR);
  ~VATHDR() override;
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

  rt::Ref<DBFSERVER>& details() { return details_; }
  // Writes one bill and its tax lines (none for a cancelled bill, nothing
  // at all for the cash book); each row is committed at once.
  bool UPDATEVATHDATA(const VatBill& bill, const rt::Usual& progress = {});
  // The current bill, its texts cleaned of punctuation, with the tax lines
  // whose code begins with a listed prefix (all for an empty list).
  VatBill GETVATHDATA(std::string_view tax_codes = {});
  // {name, TIN, reference, voucher, date, amount} of the bills of a type in a period.
  rt::Array GETVATHDRDTL(std::string_view type, rt::Date from, rt::Date to);
  // The bills of a type and period with their tax lines grouped by class and rate.
  rt::Array GETBILLDETAIL(std::string_view type, std::string_view classes, rt::Date from, rt::Date to,
                          bool taxable_basis = false);
  // One row per tax code and rate: {code, posting, tax, taxable, rate}.
  rt::Array TXWISESUMMARY(rt::Date from, rt::Date to, std::string_view type, std::string_view registered = "B",
                          std::string_view series_list = {});
  // One row per party with the posting amounts at 2, 4, 5 and 12.5 per cent.
  rt::Array TXSUPWISESUMMARY(rt::Date from, rt::Date to, std::string_view type, std::string_view codes);
  // One row per party with amount, tax, vouchers and address.
  rt::Array SUPWISESUMMARY(rt::Date from, rt::Date to, std::string_view type, std::string_view codes,
                           bool mrp_taxable = false, const rt::Usual& items = {}, std::string_view tin = "B",
                           bool with_station = true, bool taxable = false);
  bool close_with_details();
  bool CLOSE() override { return close_with_details(); }

 private:
  rt::Ref<DBFSERVER> tax_types();
  rt::Ref<DBFSERVER> details_;
};

}  // namespace quim::data::accounting
