#include "accounting/statutory/tdsentryvoucher.h"

#include <cstdio>

#include "accounting/postingtools.h"
#include "accounting/vouchers/numbering.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/opened_table.h"
#include "platform/runtime/usual.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::statutory {

using data::accounting::padded;
using rt::Usual;

namespace {

// The amount paid as the narrations end with it: right-aligned, two
// decimals, as wide as the entry's amount field.
std::string amount_text(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%12.2f", money::round(v, 2));
  return buf;
}

}  // namespace

double percent_in_rupees(double base, double rate) { return money::round(base * rate / 100.0, 0); }

TdsAmounts tds_amounts(double paid, double tds_rate, double education_rate, double higher_rate) {
  TdsAmounts a;
  a.tds = percent_in_rupees(paid, tds_rate);
  a.higher_cess = percent_in_rupees(a.tds, higher_rate);
  a.education_cess = percent_in_rupees(a.tds, education_rate);
  return a;
}

std::string tds_reference(long entry) { return "TDS" + util::pad_left(std::to_string(entry), 6, '0'); }

TdsRefusal tds_voucher_refusal(const TdsDeduction& d, const std::function<bool(const std::string&)>& known) {
  struct Field {
    const char* control;
    const char* caption;
    const std::string* code;
    bool needed;
  };
  // In the form's order: party, tax, education cess, higher-education cess.
  const Field fields[] = {
      {"MPARTYAC", "Party A/c", &d.party, true},
      {"MTAXAC", "Tax A/c", &d.tax_account, true},
      {"MEDUCESSAC", "Education Cess A/c", &d.education_cess_account, d.education_cess != 0},
      {"MSURCHARGEAC", "Higher Education Cess A/c", &d.higher_cess_account, d.higher_cess != 0},
  };
  for (const Field& f : fields) {
    // A voucher whose amounts are all 0 would have no lines: the tax is
    // asked for before the cess accounts.
    if (f.code == &d.education_cess_account && d.tds == 0 && d.education_cess == 0 && d.higher_cess == 0)
      return {"MTDSAMOUNT", "TDS Amount Empty"};
    if (!f.needed) continue;
    const std::string code = util::trim(*f.code);
    if (code.empty()) return {f.control, std::string(f.caption) + " Empty"};
    if (!known(code)) return {f.control, std::string(f.caption) + " " + code + " Not Found in Account Master"};
  }
  return {};
}

TdsRefusal tds_voucher_refusal(const TdsDeduction& d) {
  data::OpenAs how = open_in("AC_SR", data::Access::ReadOnly, true);
  how.quiet = true;
  data::OpenedTable<data::accounting::ACCOUNT> accounts(how);
  return tds_voucher_refusal(d, [&accounts](const std::string& code) {
    return accounts && accounts->SEEK(Usual(padded(code, 7)), Usual(false));
  });
}

vouchers::GeneratedVoucher tds_voucher(const TdsDeduction& d, const std::string& series) {
  const std::string paid = amount_text(d.paid);
  vouchers::GeneratedVoucher v;
  v.series = series;
  v.date = d.date;
  v.reference = tds_reference(d.entry);
  v.amount = d.tds + d.higher_cess + d.education_cess;
  v.narration = "TDS Deduct 10.3% Against Incentive Amount Credited To Party Name Of Rs:" + paid;
  auto line = [&](const std::string& account, double amount, const char* narration) {
    vouchers::GeneratedLine l;
    l.account = account;
    l.amount = amount;
    l.narration = narration + paid;
    v.lines.push_back(std::move(l));
  };
  line(d.party, -v.amount, "Debited for TDS Deduct @10.3% Against Incentive Amount Credited Of Rs:");
  line(d.tax_account, d.tds, "Debited for TDS Deduct @10.00% Against Incentive Amount Credited Of Rs:");
  if (d.higher_cess != 0)
    line(d.higher_cess_account, d.higher_cess,
         "Debited for Higher Education Cess Deduct @1.00% Against Incentive Amount Credited Of Rs:");
  if (d.education_cess != 0)
    line(d.education_cess_account, d.education_cess,
         "Debited for Education Cess Deduct @2.00% Against Incentive Amount Credited Of Rs:");
  return v;
}

TdsPosting post_tds_voucher(const TdsDeduction& d,
                            std::function<std::string(const std::string&, const std::string&)> link,
                            const std::string& holder) {
  TdsPosting out;
  const auto type = vouchers::first_voucher_type(vouchers::is_journal_type);
  if (!type) {
    out.no_journal_type = true;
    out.reason = std::string(kNoJournalType);
    return out;
  }
  if (TdsRefusal r = tds_voucher_refusal(d)) {
    out.reason = r.message;
    out.control = r.control;
    return out;
  }
  vouchers::GeneratedVoucher v = tds_voucher(d, type->series);
  v.holder = holder;
  v.link = std::move(link);
  const vouchers::WrittenVoucher w = vouchers::write_generated_voucher(v);
  out.series = w.series;
  out.number = w.number;
  out.reason = w.reason;
  return out;
}

}  // namespace quim::accounting::statutory
