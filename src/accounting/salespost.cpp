#include "accounting/salespost.h"

#include "accounting/postingtools.h"

#include <cmath>

#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/taxtype.h"
#include "data/opened_table.h"
#include "inventory/taxengine.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting {

using data::accounting::padded;
using rt::Symbol;
using rt::Usual;

namespace {

bool set(const std::string& account) { return !util::trim(account).empty(); }
std::string zero_filled(long n, std::size_t width = 6) {
  std::string t = std::to_string(n);
  return t.size() >= width ? t : std::string(width - t.size(), '0') + t;
}

std::string prefix_of(const SalesInvoice& inv, const SalesPostingSettings& s, bool line_reference) {
  std::string p = s.MULTIPCOMP ? util::trim(s.ALIAS) : inv.kind;
  if (s.MULTIPCOMP && line_reference) p = p.substr(0, 4);
  if (inv.kind == "C") p += inv.series;
  return p + zero_filled(inv.number);
}

std::string reference_text(const SalesInvoice& inv, const SalesPostingSettings& s) {
  std::string title = "Sales Invoice No. ";
  if (inv.kind == "O") title = s.TOINVNAME + " No. ";
  if (inv.kind == "A") title = util::trim(s.PKINVNAME) + " No. ";
  return title + prefix_of(inv, s, false);
}

std::string discount_marker(double discount) {
  if (discount == 0) return {};
  return std::string("\x1a") + "Inv.Disc.Amt:" + util::trim(util::TRANS(Usual(round2(discount)), "9999999.99"));
}

// The narration of a double invoice: its VAT and MRP invoice numbers; the
// reference text when the table has none.
std::string double_invoice_text(const SalesInvoice& inv, const SalesPostingSettings& s) {
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.optional = true;
  how.quiet = true;
  data::OpenedTable<data::DBFSERVER> t(data::create_table(Symbol("VINVHDR"), data::unopened()), how);
  std::string text;
  if (t && t->SEEK(Usual(s.PCOMP + inv.kind + inv.series + zero_filled(inv.number)))) {
    auto part = [&](const char* no, const char* amount, const char* title, const char* letter) {
      const double n = data::accounting::number_at(*t, no), a = data::accounting::number_at(*t, amount);
      if (n == 0 || a == 0) return;
      text += std::string(title) + letter + (inv.kind == "C" ? inv.series : "") + zero_filled(static_cast<long>(n)) +
              " Amount: " + util::trim(util::TRANS(Usual(a), "9999999.99")) + " ";
    };
    part("VIHVATNO", "VIHVATAMT", "VAT Invoice No. ", "V");
    part("VIHMRPNO", "VIHMRPAMT", "MRP Invoice No. ", "M");
  }
  if (text.empty()) return reference_text(inv, s);
  return text + "Under Vouhcer No. " + prefix_of(inv, s, false);
}

}  // namespace

void PostingArray::append(std::string_view account, double amount) {
  accounts.emplace_back(account);
  amounts.push_back(amount);
}

void PostingArray::add(std::string_view account, double amount) {
  if (amount == 0) return;
  const std::string key = padded(account, 7);
  for (std::size_t i = 0; i < accounts.size(); ++i)
    if (padded(accounts[i], 7) == key) {
      amounts[i] += amount;
      return;
    }
  append(account, amount);
}

SalesPostingSettings SalesPostingSettings::current() {
  SalesPostingSettings s;
  if (settings::has_sysconst()) {
    const settings::SYSCONSTCLASS& c = settings::sysconst();
    s.DISC_AC = c.DISC_AC;
    s.CDISC_AC = c.CDISC_AC;
    s.OTH_AC = c.OTH_AC;
    s.FREIGHT_AC = c.FREIGHT_AC;
    s.OCT_AC = c.OCT_AC;
    s.ROUND_AC = c.ROUND_AC;
    s.ROUNDIT = c.ROUNDIT;
    s.ROUNDDT = c.ROUNDDT;
    s.ONLYTPDISC = c.ONLYTPDISC;
    s.MULTIPCOMP = c.MULTIPCOMP;
    s.TOINVNAME = c.TOINVNAME;
    s.PKINVNAME = c.PKINVNAME;
  }
  if (settings::has_vxconst()) {
    const settings::VXCONSTCLASS& v = settings::vxconst();
    s.PCOMP = v.PCOMP;
    s.DBLINVOPT = v.DBLINVOPT;
    s.PACKINGOCTROI = v.PACKINGOCTROI;
  }
  const Usual cash = data::global_setting(Symbol("CASH"));
  if (cash.is_string()) s.CASH = std::string(cash.as_string());
  return s;
}

std::string sales_voucher_series(const SalesInvoice& inv, const SalesPostingSettings& s) {
  return util::trim(s.PCOMP) + inv.kind + inv.series;
}

PostingArray sales_posting_array(data::inventory::TAXTYPE& taxtype, inventory::SITAXSYSTEM& tax,
                                 const SalesInvoice& inv, const SalesPostingSettings& s) {
  PostingArray rows;
  const double other = set(s.OTH_AC) ? inv.other : 0;
  double cash = inv.cash_credit == "C" ? inv.net + other : inv.cash;
  const std::string cash_account = util::trim(inv.cash_account).empty() ? s.CASH : inv.cash_account;
  if (significant(cash)) {
    rows.append(cash_account, -cash);
    if (significant(inv.net + other - cash)) rows.append(inv.party, -(inv.net + other - cash));
  } else {
    rows.append(inv.party, -(inv.net + other));
  }

  const bool with_discount = set(s.DISC_AC);
  double discount = 0;
  for (std::uint32_t i = 1; i <= tax.ITEMCOUNT(); ++i) {
    tax.CURITEMNO(static_cast<long>(i));
    const inventory::SITAXSYSITEM& it = *tax.CURITEM();
    taxtype.SEEK(Usual(padded(it.TAXCD, 7)));
    const double abatement = set(it.ABTAC) ? round2(it.ABTAMT - it.CDABTAMT) : 0;
    const double duty = it.EXDUTY;
    const double before = it.TXBEFOREDS ? it.CDDISC : 0;
    const bool gross = with_discount && !(s.ONLYTPDISC == 1 && it.TAXVAL != 0);
    double sales = 0;
    if (gross) {
      sales = round2(it.WODISCVAL - it.CDVAL - duty - abatement - before);
      discount += it.WODISCVAL - it.DISTDISC - it.CDVAL - (it.ITXCDNOTAMT() - it.ITXCDNOTVAL()) - before;
    } else {
      sales = round2(it.DISTDISC - duty - abatement);
    }
    rows.add(it.SALEAC, sales);
    if (significant(abatement)) rows.add(it.ABTAC, abatement);
    if (it.TAXRT > 0) {
      rows.add(it.TAXAC, it.TAXVAL);
      const bool same = padded(it.SALEAC, 7) == padded(it.TAXAC, 7);
      if (it.SCRT > 0) rows.add(same ? it.TAXAC : it.SCAC, it.SCVAL);
      if (it.ADSCRT > 0) rows.add(same ? it.TAXAC : it.ADSCAC, it.ADSCVAL);
    }
    const struct {
      const char* kind;
      double amount, value;
    } notes[] = {{"R", it.CDRAMT, it.CDRVAL}, {"E", it.CDEAMT, it.CDEVAL}, {"B", it.CDBAMT, it.CDBVAL}};
    for (const auto& n : notes) {
      const double amount = round2(with_discount ? n.amount : n.value);
      if (amount != 0) rows.add(taxtype.CDPOSTAC(n.kind, "R"), -amount);
    }
  }
  for (const auto& [account, amount] : inv.notes)
    if (std::fabs(amount) > 0.01) rows.add(account, -amount);
  if (with_discount && significant(discount)) rows.add(s.DISC_AC, -discount);
  if (significant(inv.cash_discount)) {
    if (!set(s.CDISC_AC))
      util::error_box("Please Define Posting A/c of CASH DISCOUNT in SYSTEM PARAMETER");
    else
      rows.add(s.CDISC_AC, -inv.cash_discount);
  }
  if (set(s.OTH_AC) && significant(other)) rows.add(s.OTH_AC, other);
  if (s.ROUNDIT && !(inv.date < s.ROUNDDT) && significant(inv.round_off)) {
    if (set(s.ROUND_AC)) {
      rows.add(s.ROUND_AC, inv.round_off);
    } else {
      for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows.amounts[i] > 0) {
          rows.amounts[i] = round2(rows.amounts[i] + inv.round_off);
          break;
        }
    }
  }
  if (rows.size() > 1) {
    if (significant(inv.freight)) rows.add(set(s.FREIGHT_AC) ? s.FREIGHT_AC : rows.accounts[1], -inv.freight);
    if (significant(inv.octroi))
      rows.add(set(s.OCT_AC) ? s.OCT_AC : rows.accounts[1], s.PACKINGOCTROI ? inv.octroi : -inv.octroi);
  }
  return rows;
}

Posted SIACPOST(data::inventory::TAXTYPE& taxtype, inventory::SITAXSYSTEM& tax, const SalesInvoice& inv,
                const SalesPostingSettings& s) {
  PostingArray rows = sales_posting_array(taxtype, tax, inv, s);
  const std::string series = sales_voucher_series(inv, s);
  const std::string number = std::to_string(inv.number);
  if (rows.size() <= 1) return LEDGERDEL(series, number);

  const std::string reference = reference_text(inv, s);
  Voucher v;
  v.series = series;
  v.number = number;
  v.date = inv.date;
  v.accounts = rows.accounts;
  v.amounts = rows.amounts;
  v.reference = prefix_of(inv, s, true);
  v.due = inv.due;
  if (s.DBLINVOPT) {
    v.narration = double_invoice_text(inv, s) + discount_marker(inv.discount);
    std::vector<std::string> lines(rows.size(), reference);
    lines[0] = v.narration;
    v.line_narrations = lines;
  } else {
    v.narration = reference + discount_marker(inv.discount);
  }
  return post_document(std::move(v), reference);
}

// ---- by name ------------------------------------------------------------------------

namespace {

using data::inventory::number_of;
using data::inventory::text_of;

Usual fn_siacpost(std::span<Usual> a) {
  auto* taxtype = object_of<data::inventory::TAXTYPE>(rt::arg(a, 0));
  auto* tax = object_of<inventory::SITAXSYSTEM>(rt::arg(a, 6));
  if (!taxtype || !tax) return Usual(true);
  SalesInvoice inv;
  inv.kind = text_of(rt::arg(a, 1));
  inv.number = static_cast<long>(number_of(rt::arg(a, 2)));
  inv.date = data::accounting::date_of(rt::arg(a, 3));
  inv.party = text_of(rt::arg(a, 4));
  inv.cash_credit = text_of(rt::arg(a, 5));
  inv.net = number_of(rt::arg(a, 7));
  inv.cash = number_of(rt::arg(a, 8));
  inv.round_off = number_of(rt::arg(a, 10));
  inv.freight = number_of(rt::arg(a, 11));
  inv.octroi = number_of(rt::arg(a, 12));
  inv.other = number_of(rt::arg(a, 13));
  inv.due = data::accounting::date_of(rt::arg(a, 14));
  inv.cash_discount = number_of(rt::arg(a, 16));
  inv.notes = account_rows_of(rt::arg(a, 17));
  inv.cash_account = text_of(rt::arg(a, 18));
  inv.discount = number_of(rt::arg(a, 19));
  inv.series = text_of(rt::arg(a, 20));
  if (Posted p = SIACPOST(*taxtype, *tax, inv, SalesPostingSettings::current()); !p)
    data::inventory::log_line(p.reason);
  return Usual(true);
}

}  // namespace

void register_sales_posting_functions() { rt::register_function("SIACPOST", 7, 21, fn_siacpost); }

}  // namespace quim::accounting
