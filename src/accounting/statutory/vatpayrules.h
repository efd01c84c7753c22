// The rules of a VAT payment, without a window: the delay of the deposit
// and the voucher that puts the payment into the books.
#pragma once

#include <string>
#include <string_view>

#include "accounting/vouchers/generated.h"
#include "platform/runtime/date.h"

namespace quim::accounting::statutory {

// The account the deposits are debited to.
inline constexpr std::string_view kVatPayable = "VPAYAC";

// Days from the due date to the date of deposit; 0 when paid on or before
// the due date or when either date is empty.
long vat_delay(rt::Date due, rt::Date deposit);

struct VatPayment {
  rt::Date from, to;        // the tax period
  rt::Date due;             // the voucher's date
  double deposit = 0;       // VPDPAMT
  double late_fee = 0;      // VPLTFEE
  double interest = 0;      // VPINTPAY
  std::string bank;         // VPBACISNO
  std::string remark;       // VPREMARK
};

// The voucher of a payment: the bank credited with everything paid, the
// VAT payable account debited with the deposit and, when interest and late
// fee do not cancel out, the interest account with both.
vouchers::GeneratedVoucher vat_payment_voucher(const VatPayment& p, std::string_view series,
                                               std::string_view interest_account);

// The first choice the voucher cannot do without, in the form's order: the
// bank ("Bank Empty", "Bank <code> Not Found in Account Master") and the
// voucher type ("Voucher Type Empty"). `field` names the control.
struct VatRefusal {
  std::string field;
  std::string message;
  explicit operator bool() const { return !message.empty(); }
};
VatRefusal vat_voucher_refusal(std::string_view bank, bool bank_exists, std::string_view series);

}  // namespace quim::accounting::statutory
