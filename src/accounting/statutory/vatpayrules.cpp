#include "accounting/statutory/vatpayrules.h"

#include "accounting/postingtools.h"
#include "util/strings.h"

namespace quim::accounting::statutory {

long vat_delay(rt::Date due, rt::Date deposit) {
  if (due.empty() || deposit.empty()) return 0;
  const std::int64_t d = deposit - due;
  return d > 0 ? static_cast<long>(d) : 0;
}

vouchers::GeneratedVoucher vat_payment_voucher(const VatPayment& p, std::string_view series,
                                               std::string_view interest_account) {
  const double extra = round2(p.late_fee + p.interest);
  const double total = round2(p.deposit + extra);
  vouchers::GeneratedVoucher v;
  v.series = std::string(series);
  v.date = p.due;
  v.amount = total;
  v.reference_is_number = true;
  v.narration = p.remark;
  vouchers::GeneratedLine bank;
  bank.account = p.bank;
  bank.amount = total;
  bank.narration = p.remark;
  vouchers::GeneratedLine payable;
  payable.account = std::string(kVatPayable);
  payable.amount = -round2(p.deposit);
  payable.narration = "Vat Amount deposted date " + p.from.dtoc() + " to " + p.to.dtoc();
  v.lines = {bank, payable};
  if (extra != 0) {
    vouchers::GeneratedLine charges;
    charges.account = std::string(interest_account);
    charges.amount = -extra;
    charges.narration =
        std::string("Interst ") + (p.late_fee > 0 ? "& Late Fee " : "") + "Amount change against vat deposit";
    v.lines.push_back(charges);
  }
  return v;
}

VatRefusal vat_voucher_refusal(std::string_view bank, bool bank_exists, std::string_view series) {
  const std::string code = util::trim(bank);
  if (code.empty()) return {"MACISNO", "Bank Empty"};
  if (!bank_exists) return {"MACISNO", "Bank " + code + " Not Found in Account Master"};
  if (util::trim(series).empty()) return {"MVHVTNAME", "Voucher Type Empty"};
  return {};
}

}  // namespace quim::accounting::statutory
