#include "accounting/books/vntyperules.h"

#include <optional>

#include "accounting/postingtools.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/opened_table.h"
#include "util/strings.h"

namespace quim::accounting::books {

using rt::Usual;

namespace {

using data::accounting::padded;

bool blank(std::string_view s) { return util::trim(s).empty(); }

// Whether a row of `T` in `order` starts with the series in `field`: nil
// when the table is there but could not be read (held alone elsewhere,
// damaged). A missing table has no rows.
template <class T>
std::optional<bool> series_in(std::string_view series, const char* order, const char* field, bool soft) {
  data::OpenAs how = open_in(order, data::Access::ReadOnly, true);
  how.quiet = true;
  data::OpenedTable<T> t(how);
  if (t.missing()) return false;
  if (!t) return std::nullopt;
  const std::string code = padded(series, 3);
  t->SEEK(Usual(code), Usual(soft));
  if (t->EOF_()) return false;
  const Usual v = t->FIELDGET(Usual(field));
  return v.is_string() && padded(v.str(), 3) == code;
}

}  // namespace

std::string series_code_refusal(std::string_view code) {
  const std::string c = padded(code, 3);
  for (std::string_view s : kPostDatedSeries)
    if (c == s)
      return "Voucher Code " + util::trim(c) + " is kept for the post-dated cheques. Please Change it";
  return {};
}

Refusal voucher_type_refusal(const VoucherTypeEntry& e) {
  if (blank(e.name)) return {"MVTNAME", "Empty Voucher Type"};
  if (blank(e.series)) return {"MVTSERIES", "Empty Voucher Series"};
  if (e.adding)
    if (std::string why = series_code_refusal(e.series); !why.empty()) return {"MVTSERIES", why};
  if (!blank(e.account) && blank(e.account_name)) return {"MVTACISNO", "Invalid Master Account"};
  return {};
}

VoucherTypeControls voucher_type_controls(bool adding, std::string_view account, bool in_use,
                                          std::string_view reference_type) {
  VoucherTypeControls c;
  c.series = adding;
  c.master_flags = !blank(account);
  c.debit_flag = adding || !in_use;
  c.decimals = util::trim(reference_type) != "C";
  return c;
}

bool VTTRANSEXIST(std::string_view series) {
  // A header table that cannot be read counts as in use: the debit flag
  // then stays as it is rather than change under vouchers nobody saw.
  return series_in<data::accounting::VHEADER>(series, "VH_SR", "VHVTSERIES", false).value_or(true);
}

bool series_has_ledger_lines(std::string_view series) {
  return series_in<data::accounting::GRLEDGER>(series, "GL_SR", "GLVTSERIES", true).value_or(true);
}

std::string voucher_type_delete_refusal(std::string_view series) {
  const std::optional<bool> lines = series_in<data::accounting::GRLEDGER>(series, "GL_SR", "GLVTSERIES", true);
  const std::optional<bool> vouchers = series_in<data::accounting::VHEADER>(series, "VH_SR", "VHVTSERIES", false);
  if (!lines || !vouchers)
    return "The vouchers of series " + util::trim(series) + " could not be read. Nothing was deleted.";
  if (*lines || *vouchers) return "Transaction Exist for this Voucher, Can't Delete";
  return {};
}

}  // namespace quim::accounting::books
