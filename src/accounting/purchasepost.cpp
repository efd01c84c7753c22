#include "accounting/purchasepost.h"

#include "accounting/postingtools.h"

#include <algorithm>
#include <cmath>

#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/taxtype.h"
#include "data/opened_table.h"
#include "inventory/taxengine.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "util/dates.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting {

using data::accounting::padded;
using data::accounting::text_at;
using rt::Symbol;
using rt::Usual;

namespace {

bool set(const std::string& account) { return !util::trim(account).empty(); }

bool holds(const PostingArray& rows, std::string_view account) {
  const std::string key = padded(account, 7);
  for (const std::string& a : rows.accounts)
    if (padded(a, 7) == key) return true;
  return false;
}

std::string series_of(const PurchaseDocument& doc, const PurchasePosting& run) {
  return util::trim(run.PCOMP) + doc.kind + doc.series;
}

std::string narration_of(const PurchaseDocument& doc) {
  if (doc.kind == "P") {
    std::string n = "Bill No. " + util::trim(doc.bill_number);
    if (!doc.bill_date.empty()) {
      std::string d = util::DTOC2(doc.bill_date);
      if (d.size() < 8) d = std::string((8 - d.size()) / 2, ' ') + d + std::string(8 - d.size() - (8 - d.size()) / 2, ' ');
      n += " Dated " + d;
    }
    return n;
  }
  std::string n = "Transfer In ";
  if (!util::trim(doc.bill_number).empty()) n += " Document No. " + doc.bill_number;
  return n;
}

std::string document_name(const PurchaseDocument& doc, const std::string& series) {
  return (doc.kind == "P" ? "Purchase " : "Transfer in ") + series + "-" + std::to_string(doc.number);
}

}  // namespace

PurchaseVoucherEdit& purchase_voucher_edit() {
  static PurchaseVoucherEdit installed;
  return installed;
}

PurchasePosting PurchasePosting::current() {
  PurchasePosting r;
  r.edit = purchase_voucher_edit();
  if (settings::has_sysconst()) r.EDTPIVOUCHER = settings::sysconst().EDTPIVOUCHER;
  if (settings::has_vxconst()) r.PCOMP = settings::vxconst().PCOMP;
  const Usual cash = data::global_setting(Symbol("CASH"));
  if (cash.is_string()) r.CASH = std::string(cash.as_string());
  return r;
}

PostingArray GLCODEAMTARR(std::string_view series, std::string_view number) {
  PostingArray rows;
  data::OpenedTable<data::accounting::GRLEDGER> g(open_in("GL_SR", data::Access::ReadOnly));
  if (!g) return rows;
  const std::string key = padded(series, 3) + voucher_number(number);
  g->SEEK(Usual(key), Usual(true));
  for (; !g->EOF_() && padded(text_at(*g, "GLVTSERIES"), 3) + padded(text_at(*g, "GLVHNO"), 6) == key; g->SKIP(1))
    rows.append(text_at(*g, "GLACISNO"), data::accounting::number_at(*g, "GLAMOUNT"));
  return rows;
}

void PICODEARRAY(data::inventory::TAXTYPE& taxtype, const std::string& series, long number, PostingArray& rows,
                 inventory::PITAXSYSTEM& tax, const PurchaseDocument& doc, const data::inventory::PMINFO& m,
                 bool calculate, bool edit_vouchers) {
  inventory::PurchaseInvoiceTotals totals;
  tax.PCALCPINETAMT(doc.discount, doc.freight, doc.other, totals);
  const double calculated_tax = totals.tax + totals.sc + totals.adsc;
  if (!edit_vouchers) calculate = true;
  if (!calculate) {
    rows = GLCODEAMTARR(series, std::to_string(number));
    return;
  }
  double difference = doc.tax != 0 ? doc.tax - calculated_tax : 0;
  double r = 0;
  std::string last_purchase;
  for (std::uint32_t i = 1; i <= tax.ITEMCOUNT(); ++i) {
    tax.CURITEMNO(static_cast<long>(i));
    const inventory::PITAXSYSITEM& it = *tax.CURITEM();
    last_purchase = it.POSTAC;
    if (!significant(it.PIGAMT - it.CDVAL - it.ITXCDNOTVAL()) && !significant(it.PITAXABLE)) continue;
    if (!holds(rows, it.POSTAC)) rows.append(it.POSTAC, 0);
    double g = 0;
    if (!set(it.TAXAC)) {
      g = it.PITXAMT + it.PISCAMT + it.PIADSCAMT;
    } else {
      rows.add(it.TAXAC, -round2(it.PITXAMT));
      r += round2(it.PITXAMT);
      rows.add(set(it.SCAC) ? it.SCAC : it.TAXAC, -round2(it.PISCAMT));
      r += round2(it.PISCAMT);
      rows.add(set(it.ADSCAC) ? it.ADSCAC : it.TAXAC, -round2(it.PIADSCAMT));
      r += round2(it.PIADSCAMT);
      if (difference != 0 && it.PITXAMT > 0) {
        const double p = set(m.MTXDIFFAC) ? difference : std::max(-it.PITXAMT, difference);
        rows.add(set(m.MTXDIFFAC) ? m.MTXDIFFAC : it.TAXAC, -p);
        difference = round2(difference - p);
        r += p;
      }
    }
    double b = 0;
    if (set(it.ABTAC)) {
      rows.add(it.ABTAC, -round2(it.PIABTAMT));
      r += round2(it.PIABTAMT);
      b = it.PIABTAMT;
    }
    taxtype.SEEK(Usual(padded(it.TAXCD, 7)));
    for (const auto& [kind, value] : {std::pair<const char*, double>{"R", it.CDRVAL}, {"E", it.CDEVAL}, {"B", it.CDBVAL}}) {
      const double v = round2(value);
      r -= v;
      if (std::fabs(v) > 0) rows.add(taxtype.CDPOSTAC(kind, "R"), v);
    }
    double h = 0;
    if (!set(m.MDISCAC)) {
      h = it.PIHDAMT;
    } else {
      const double d = it.PIDDAMT + it.PIHDAMT;
      rows.add(m.MDISCAC, d);
      r = round2(r - d);
      h = -it.PIDDAMT;
    }
    g = round2(g + it.PIGAMT - it.CDVAL - b - h);
    rows.add(it.POSTAC, -g);
    r = round2(r + g);
  }
  for (const auto& [account, amount] : doc.notes)
    if (std::fabs(amount) > money::kTolerance) {
      rows.add(account, amount);
      r -= amount;
    }
  if (set(m.MFREIGHTAC) && doc.freight != 0) {
    rows.add(m.MFREIGHTAC, doc.freight);
    r -= doc.freight;
  }
  if (set(m.MOTHADJAC) && doc.other != 0) {
    rows.add(m.MOTHADJAC, -doc.other);
    r += doc.other;
  }
  if (rows.size() < 2 && doc.net != 0 && set(last_purchase)) rows.append(last_purchase, 0);
  double x = round2(doc.net - r);
  if (set(m.MDIFFAC)) {
    rows.add(m.MDIFFAC, -x);
  } else {
    for (std::size_t i = 1; i < rows.size() && significant(x); ++i) {
      const double p = std::max(rows.amounts[i], x);
      rows.amounts[i] = round2(rows.amounts[i] - p);
      x = round2(x - p);
    }
  }
}

Posted PIACPOST(data::inventory::TAXTYPE& taxtype, inventory::PITAXSYSTEM& tax, const PurchaseDocument& doc,
                const data::inventory::PMINFO& method, const PurchasePosting& run, bool check_only, bool offer_edit,
                bool* differs) {
  if (differs) *differs = false;
  PostingArray rows;
  rows.append(doc.cash ? run.CASH : doc.supplier, doc.net);
  const std::string series = series_of(doc, run);
  const std::string number = std::to_string(doc.number);
  const bool to_post = doc.net != 0 && (doc.kind == "P" || doc.posting);
  if (!to_post) return check_only ? Posted{} : LEDGERDEL(series, number);

  PICODEARRAY(taxtype, series, doc.number, rows, tax, doc, method, true, run.EDTPIVOUCHER);
  if (check_only) {
    const PostingArray posted = GLCODEAMTARR(series, number);
    bool d = posted.size() != rows.size();
    for (std::size_t i = 0; !d && i < rows.size(); ++i)
      d = padded(rows.accounts[i], 7) != padded(posted.accounts[i], 7) ||
          significant(rows.amounts[i] - posted.amounts[i]);
    if (differs) *differs = d;
    return {};
  }
  if (run.EDTPIVOUCHER && offer_edit && run.edit) run.edit(series, doc.number, doc.date, rows, run.load_posted);

  Voucher v;
  v.series = series;
  v.number = number;
  v.date = doc.date;
  v.accounts = rows.accounts;
  v.amounts = rows.amounts;
  v.narration = narration_of(doc);
  v.reference = doc.bill_number;
  v.due = doc.due;
  return post_document(std::move(v), document_name(doc, series));
}

// ---- by name ------------------------------------------------------------------------

namespace {

using data::inventory::logic_of;
using data::inventory::number_of;
using data::inventory::text_of;

Usual rows_array(const std::vector<std::string>& a) {
  rt::Array out;
  for (const std::string& s : a) out.add(Usual(s));
  return Usual(out);
}
Usual amounts_array(const std::vector<double>& a) {
  rt::Array out;
  for (double v : a) out.add(Usual(v));
  return Usual(out);
}

PurchaseDocument document_of(std::span<Usual> a) {
  PurchaseDocument d;
  d.kind = text_of(rt::arg(a, 2));
  d.number = static_cast<long>(number_of(rt::arg(a, 3)));
  d.date = data::accounting::date_of(rt::arg(a, 4));
  d.supplier = text_of(rt::arg(a, 5));
  d.cash = logic_of(rt::arg(a, 6));
  d.posting = logic_of(rt::arg(a, 7));
  d.bill_number = text_of(rt::arg(a, 8));
  d.bill_date = data::accounting::date_of(rt::arg(a, 9));
  d.net = number_of(rt::arg(a, 10));
  d.tax = number_of(rt::arg(a, 11));
  d.discount = number_of(rt::arg(a, 12));
  d.due = data::accounting::date_of(rt::arg(a, 13));
  d.freight = number_of(rt::arg(a, 14));
  d.other = number_of(rt::arg(a, 15));
  d.notes = account_rows_of(rt::arg(a, 17));
  d.series = text_of(rt::arg(a, 21));
  return d;
}

Usual fn_piacpost(std::span<Usual> a) {
  auto* taxtype = object_of<data::inventory::TAXTYPE>(rt::arg(a, 0));
  auto* tax = object_of<inventory::PITAXSYSTEM>(rt::arg(a, 1));
  auto* method = object_of<data::inventory::PMINFO>(rt::arg(a, 16));
  data::inventory::PMINFO none;
  if (!taxtype || !tax) return Usual(false);
  PurchasePosting run = PurchasePosting::current();
  run.load_posted = logic_of(rt::arg(a, 19));
  const bool check = logic_of(rt::arg(a, 18));
  const bool offer = rt::arg(a, 20).is_nil() || logic_of(rt::arg(a, 20));
  bool differs = false;
  Posted p = PIACPOST(*taxtype, *tax, document_of(a), method ? *method : none, run, check, offer, &differs);
  if (!p) data::inventory::log_line(p.reason);
  return Usual(check ? differs : true);
}

Usual fn_glcodeamtarr(std::span<Usual> a) {
  const Usual& n = rt::arg(a, 1);
  PostingArray rows = GLCODEAMTARR(text_of(rt::arg(a, 0)), n.is_number() ? std::to_string(n.as_long()) : text_of(n));
  if (a.size() > 2) a[2] = rows_array(rows.accounts);
  if (a.size() > 3) a[3] = amounts_array(rows.amounts);
  return Usual(true);
}

Usual fn_picodearray(std::span<Usual> a) {
  auto* taxtype = object_of<data::inventory::TAXTYPE>(rt::arg(a, 0));
  auto* tax = object_of<inventory::PITAXSYSTEM>(rt::arg(a, 5));
  auto* method = object_of<data::inventory::PMINFO>(rt::arg(a, 11));
  data::inventory::PMINFO none;
  if (!taxtype || !tax) return Usual(false);
  PostingArray rows;
  if (rt::arg(a, 3).is_array() && rt::arg(a, 4).is_array()) {
    const rt::Array& accs = rt::arg(a, 3).as_array();
    const rt::Array& amts = rt::arg(a, 4).as_array();
    for (std::size_t i = 1; i <= accs.size() && i <= amts.size(); ++i) rows.append(text_of(accs[i]), number_of(amts[i]));
  }
  PurchaseDocument d;
  d.number = static_cast<long>(number_of(rt::arg(a, 2)));
  d.discount = number_of(rt::arg(a, 6));
  d.freight = number_of(rt::arg(a, 7));
  d.other = number_of(rt::arg(a, 8));
  d.net = number_of(rt::arg(a, 9));
  d.tax = number_of(rt::arg(a, 10));
  d.notes = account_rows_of(rt::arg(a, 12));
  PICODEARRAY(*taxtype, text_of(rt::arg(a, 1)), d.number, rows, *tax, d, method ? *method : none,
              logic_of(rt::arg(a, 13)), PurchasePosting::current().EDTPIVOUCHER);
  if (a.size() > 3) a[3] = rows_array(rows.accounts);
  if (a.size() > 4) a[4] = amounts_array(rows.amounts);
  return Usual(true);
}

}  // namespace

void register_purchase_posting_functions() {
  rt::register_function("PIACPOST", 17, 22, fn_piacpost);
  rt::register_function("PICODEARRAY", 12, 14, fn_picodearray);
  rt::register_function("GLCODEAMTARR", 2, 4, fn_glcodeamtarr);
}

}  // namespace quim::accounting
