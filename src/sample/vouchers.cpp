#include "sample/vouchers.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "data/accounting/books.h"
#include "data/accounting/defaultdata.h"
#include "data/accounting/fields.h"
#include "data/accounting/vntype.h"
#include "data/dbfcheck.h"
#include "data/opened_table.h"
#include "settings/globalvalues.h"
#include "util/money.h"
#include "util/seqno.h"
#include "util/strings.h"

namespace quim::sample {

using data::accounting::padded;
using rt::Date;
using rt::Usual;
namespace vouchers = accounting::vouchers;

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("the vouchers: " + what); }

// The master line's serial, which the other lines of a voucher follow.
constexpr char kMasterLine[] = "\x80\x80";
// The serial before a cash-book day's first entry.
constexpr char kBeforeFirstEntry[] = "\x80\x81";

using money::round2;

// The value of a numeric reference as the entry form sums it: the number
// the text begins with, 0 for none.
double reference_value(std::string_view reference) {
  const std::string t = util::trim(reference);
  if (t.empty()) return 0;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  return end == t.c_str() ? 0 : v;
}

// The optional per-line array put in the order given.
template <class T>
void reorder(std::optional<std::vector<T>>& lines, const std::vector<std::size_t>& order, const T& blank) {
  if (!lines) return;
  std::vector<T> out;
  out.reserve(order.size());
  for (std::size_t i : order) out.push_back(i < lines->size() ? (*lines)[i] : blank);
  *lines = std::move(out);
}

}  // namespace

void write_default_accounting() {
  const std::string cash = settings::global_text("CASH");
  if (util::trim(cash).empty()) fail("the cash account (CASH) is not set");
  if (!data::accounting::create_default_accounting_data(cash))
    fail("the default voucher types and day books could not be written (see the error log)");
}

accounting::Voucher cash_book_day(Date day, const std::vector<CashEntry>& entries, std::string_view cash) {
  // Two serials an entry from Chr(128)+Chr(130) up to Chr(254)+Chr(254).
  constexpr std::size_t kMostEntries = 8063;
  if (entries.size() > kMostEntries)
    fail("the cash book of " + day.dtos() + " has more entries than a day holds (" + std::to_string(kMostEntries) +
         ")");
  accounting::Voucher v;
  v.series = "CB ";
  v.number = day.dtos().substr(2);
  v.date = day;
  v.line_numbers.emplace();
  v.references.emplace();
  v.line_narrations.emplace();
  const std::string cash_code = padded(cash, 7);
  std::string serial = kBeforeFirstEntry;
  for (const CashEntry& e : entries) {
    if (padded(e.account, 7) == cash_code) fail("a cash-book entry of " + day.dtos() + " names the cash account");
    const double amount = round2(e.amount);
    for (const auto& [account, signed_amount] : {std::pair{padded(e.account, 7), amount}, std::pair{cash_code, -amount}}) {
      serial = util::NEXTISNO(serial);
      v.accounts.push_back(account);
      v.amounts.push_back(signed_amount);
      v.line_numbers->push_back(serial);
      v.references->push_back(e.reference);
      v.line_narrations->push_back(e.narration);
    }
  }
  return v;
}

VoucherBook::VoucherBook() {
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.order = Usual("VT_SR");
  data::OpenedTable<data::accounting::VNTYPE> t(how);
  if (!t) fail("the voucher types (VNTYPE) could not be opened");
  for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
    if (t->DELETED()) continue;
    vouchers::VoucherType type = vouchers::voucher_type_of(*t);
    types_[vouchers::series_key(type.series)] = std::move(type);
  }
}

accounting::Voucher VoucherBook::entered(accounting::Voucher v) {
  const std::string series = vouchers::series_key(v.series);
  const auto it = types_.find(series);
  if (it == types_.end()) fail("no voucher type has the series \"" + series + "\"");
  const vouchers::VoucherType& type = it->second;
  if (!util::trim(type.window_block).empty())
    fail("the series \"" + series + "\" is entered in a window of its own, not as a voucher");
  const std::string number = accounting::voucher_number(v.number);
  if (number.empty()) fail("the voucher number \"" + v.number + "\" of series " + series + " is too long");
  const std::size_t n = v.accounts.size();
  if (v.amounts.size() < n) fail("voucher " + series + "-" + number + " has fewer amounts than accounts");
  if (v.line_numbers) fail("voucher " + series + "-" + number + " is numbered by the entry form, not by the caller");

  Header h{series, number, "", v.date, 0};
  const bool master = !util::trim(type.account).empty();
  std::vector<std::size_t> order;
  std::vector<std::string> references(n);
  for (std::size_t i = 0; i < n; ++i) {
    const bool own = v.references && i < v.references->size() && !util::trim((*v.references)[i]).empty();
    references[i] = own ? (*v.references)[i] : v.reference;
  }
  if (master) {
    const std::string account = padded(type.account, 7);
    std::optional<std::size_t> at;
    for (std::size_t i = 0; i < n && !at; ++i)
      if (padded(v.accounts[i], 7) == account) at = i;
    if (!at) fail("voucher " + series + "-" + number + " has no line of its master account " + util::trim(account));
    // The master line balances the others on the type's own side.
    double others = 0, reference_sum = 0;
    for (std::size_t i = 0; i < n; ++i)
      if (i != *at) {
        others += v.amounts[i];
        reference_sum += reference_value(references[i]);
      }
    others = round2(others);
    const bool debit = others > 0;
    if (money::significant(round2(v.amounts[*at] + others)) || others == 0 || debit != type.account_debit)
      fail("voucher " + series + "-" + number + " does not balance on its master account's side");
    order.push_back(*at);
    for (std::size_t i = 0; i < n; ++i)
      if (i != *at) order.push_back(i);
    h.account = account;
    h.amount = std::fabs(others);
    // A numeric reference kind: the master line carries the lines' sum;
    // cheque numbers are not summed.
    std::string master_reference;
    if (type.ref_kind != "C") {
      const vouchers::AppliedType applied = vouchers::applied_type(type, false, true);
      master_reference = util::TRANS(Usual(applied.cheque_prompt ? 0.0 : reference_sum), applied.reference.picture);
    }
    references[*at] = master_reference;
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      order.push_back(i);
      if (v.amounts[i] > 0) h.amount += v.amounts[i];
    }
    h.amount = round2(h.amount);
  }

  accounting::Voucher out = v;
  out.accounts.clear();
  out.amounts.clear();
  std::vector<std::string> ordered_references;
  for (std::size_t i : order) {
    out.accounts.push_back(v.accounts[i]);
    out.amounts.push_back(v.amounts[i]);
    ordered_references.push_back(references[i]);
  }
  out.reference.clear();
  out.references = std::move(ordered_references);
  reorder(out.line_narrations, order, std::string());
  reorder(out.dues, order, Date());
  out.line_numbers.emplace();
  std::string serial = kMasterLine;
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k > 0 || !master) serial = util::NEXTISNO(serial);
    out.line_numbers->push_back(serial);
  }
  headers_.push_back(std::move(h));
  return out;
}

long VoucherBook::write_headers() {
  if (!data::check_tables({{"VHEADER", ""}}, false)) fail("the voucher headers (VHEADER) could not be made");
  data::OpenAs how;
  how.access = data::Access::Exclusive;
  how.order = Usual("VH_SR");
  data::OpenedTable<data::accounting::VHEADER> t(how);
  if (!t) fail("the voucher headers (VHEADER) could not be opened");
  for (const Header& h : headers_) {
    const bool there = t->SEEK(Usual(h.series + h.number));
    if (!t->UPDATERECORD(!there, h.series, h.number, h.date, "", Date(), h.amount, h.account, std::nullopt))
      fail("the header of voucher " + h.series + "-" + h.number + " could not be written");
  }
  return static_cast<long>(headers_.size());
}

}  // namespace quim::sample
