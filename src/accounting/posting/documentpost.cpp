#include "accounting/posting/documentpost.h"

#include "accounting/postingtools.h"
#include "accounting/purchaseline.h"
#include "accounting/purchasepost.h"
#include "accounting/salespost.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/documents/invhdr.h"
#include "data/inventory/documents/pinvhdr.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/stock/stock.h"
#include "data/opened_table.h"
#include "inventory/taxengine.h"
#include "platform/runtime/symbol.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

std::string zero_filled(long n) {
  std::string t = std::to_string(n);
  return t.size() >= 6 ? t : std::string(6 - t.size(), '0') + t;
}

// The tables both walks read.
struct Masters {
  data::OpenedTable<data::inventory::STOCK> stock{open_in("ST_NO", data::Access::ReadOnly)};
  data::OpenedTable<data::inventory::TAXTYPE> taxtype{open_in("TX_NO", data::Access::ReadOnly)};
  data::OpenedTable<data::DBFSERVER> batches{data::create_table(Symbol("BATCH"), data::unopened()),
                                             open_in("BH_PB", data::Access::ReadOnly)};
  std::string failure() const {
    if (!stock) return "The table STOCK could not be opened. " + stock.failure();
    if (!taxtype) return "The table TAXTYPE could not be opened. " + taxtype.failure();
    if (!batches) return "The table BATCH could not be opened. " + batches.failure();
    return {};
  }
};

// A party's ledger account: the account its master names, else its code.
std::string account_of(data::DBFSERVER* parties, const char* field, const std::string& code) {
  if (parties && parties->SEEK(Usual(padded(code, 7)))) {
    const std::string a = text_at(*parties, field);
    if (!util::trim(a).empty()) return a;
  }
  return code;
}

}  // namespace

DocumentPosting post_sales_invoices(Date from, Date to) {
  DocumentPosting out;
  PostingSession session;
  if (!session.failure().empty()) {
    out.stopped = session.failure();
    return out;
  }
  Masters m;
  if (std::string why = m.failure(); !why.empty()) {
    out.stopped = why;
    return out;
  }
  data::OpenedTable<data::inventory::SIHDR> invoices(open_in("SI_DT", data::Access::ReadOnly));
  if (!invoices) {
    out.stopped = "The table SIHDR could not be opened. " + invoices.failure();
    return out;
  }
  data::OpenedTable<data::DBFSERVER> customers(data::create_table(Symbol("CUSTOMER"), data::unopened()),
                                               open_in("CU_CD", data::Access::ReadOnly, true));
  const SalesPostingSettings s = SalesPostingSettings::current();
  inventory::SITAXSYSTEM tax(*m.taxtype);
  data::inventory::SIHDR& h = *invoices;
  for (h.SEEK(Usual(from.dtos()), Usual(true)); !h.EOF_() && !(to < date_at(h, "SIDATE")); h.SKIP(1)) {
    if (h.DELETED()) continue;
    SalesInvoice inv;
    inv.kind = "S";
    inv.series = padded(text_at(h, "SISERIES"), 1);
    inv.number = static_cast<long>(number_at(h, "SINO"));
    inv.date = date_at(h, "SIDATE");
    inv.due = date_at(h, "SIDUEDATE");
    const std::string stockist = text_at(h, "SISTOCKIST");
    inv.party = account_of(customers ? &*customers : nullptr, "CUACISNO", stockist);
    inv.cash_credit = text_at(h, "SICASHCR");
    inv.net = number_at(h, "SINETAMT");
    inv.cash = h.SICASHAMT();
    inv.freight = number_at(h, "SIFREIGHT");
    inv.octroi = number_at(h, "SIOCTROI");
    inv.other = number_at(h, "SIOTHADJ");
    inv.cash_discount = h.SICASHDISCAMT();

    tax.INITWITHZERO();
    const double hd = h.SIHDRDISC();
    inventory::SalesLineTotals lines;
    data::inventory::STOCK& st = *m.stock;
    st.SEEK(Usual("S" + inv.series + zero_filled(inv.number)));
    for (; !st.EOF_() && text_at(st, "STSR") == "S" && padded(text_at(st, "STSERIES"), 1) == inv.series &&
           static_cast<long>(number_at(st, "STSEQNO")) == inv.number;
         st.SKIP(1))
      tax.SCALCITVALUE(&*m.taxtype, &*m.batches, util::trim(text_at(st, "STTXSEQNO")),
                       inventory::SalesLine::from_array(st.SICALCARRAY(1)), hd, lines);
    const inventory::SalesInvoiceTotals t = tax.SCALCTAXANDHDDISC(hd);
    inv.discount = round2(lines.gross - lines.net);
    // The round off the bill was given when it was made.
    const double bill = round2(round2(t.net + t.tax + t.sc + t.adsc) - inv.cash_discount -
                               (inv.freight + (s.PACKINGOCTROI ? 0 : inv.octroi)));
    if (s.ROUNDIT && !(inv.date < s.ROUNDDT))
      inv.round_off = round2(money::round(bill + inv.other, 0) - round2(bill + inv.other));

    const std::int64_t recno = h.RECNO();
    if (Posted p = SIACPOST(*m.taxtype, tax, inv, s); !p)
      out.refused.push_back(p.reason);
    else
      ++out.invoices;
    h.GOTO(recno);
  }
  out.ok = true;
  return out;
}

DocumentPosting post_purchases(Date from, Date to) {
  DocumentPosting out;
  PostingSession session;
  if (!session.failure().empty()) {
    out.stopped = session.failure();
    return out;
  }
  Masters m;
  if (std::string why = m.failure(); !why.empty()) {
    out.stopped = why;
    return out;
  }
  data::OpenedTable<data::inventory::PIHDR> purchases(open_in("PI_DT", data::Access::ReadOnly));
  if (!purchases) {
    out.stopped = "The table PIHDR could not be opened. " + purchases.failure();
    return out;
  }
  data::OpenedTable<data::DBFSERVER> suppliers(data::create_table(Symbol("SUPPLIER"), data::unopened()),
                                               open_in("SU_CD", data::Access::ReadOnly, true));
  const PurchasePosting run = [] {
    PurchasePosting r = PurchasePosting::current();
    r.edit = nullptr;
    return r;
  }();
  const data::inventory::PMINFO method;
  inventory::PITAXSYSTEM tax(*m.taxtype);
  data::inventory::PIHDR& h = *purchases;
  for (h.SEEK(Usual(from.dtos()), Usual(true)); !h.EOF_() && !(to < date_at(h, "PIDATE")); h.SKIP(1)) {
    if (h.DELETED()) continue;
    PurchaseDocument doc;
    doc.kind = "P";
    doc.series = padded(text_at(h, "PISERIES"), 1);
    doc.number = static_cast<long>(number_at(h, "PISEQNO"));
    doc.date = date_at(h, "PIDATE");
    doc.bill_date = date_at(h, "PIINVDATE");
    doc.due = date_at(h, "PIDUEDATE");
    doc.supplier = account_of(suppliers ? &*suppliers : nullptr, "SUACISNO", text_at(h, "PISPCD"));
    doc.cash = data::inventory::logic_of(h.FIELDGET(Usual("PICASH")));
    doc.bill_number = util::trim(text_at(h, "PIINVNO"));
    doc.net = number_at(h, "PINETAMT");
    doc.tax = number_at(h, "PITAXAMT");
    doc.freight = number_at(h, "PIFREIGHT");
    doc.other = number_at(h, "PIOTHADJ");

    tax.INITWITHZERO();
    data::inventory::STOCK& st = *m.stock;
    st.SEEK(Usual("P" + doc.series + zero_filled(doc.number)));
    for (; !st.EOF_() && text_at(st, "STSR") == "P" && padded(text_at(st, "STSERIES"), 1) == doc.series &&
           static_cast<long>(number_at(st, "STSEQNO")) == doc.number;
         st.SKIP(1)) {
      PurchaseLine line;
      line.tax_code = util::trim(text_at(st, "STTXSEQNO"));
      line.quantity = number_at(st, "STQTYIN");
      line.free = number_at(st, "STFREEQTY");
      line.rate = number_at(st, "STRATE");
      line.trade_disc = number_at(st, "STDISCOUNT");
      line.product = text_at(st, "STPDCODE");
      line.batch_no = text_at(st, "STBHNO");
      inventory::PurchaseLineAmounts amounts;
      tax.PCALCAMTTX(line.tax_code, amounts, [&](inventory::PurchaseLineAmounts& a) {
        return PCALCAMT(*m.taxtype, &*m.batches, line, &method, a);
      });
    }
    inventory::PurchaseInvoiceTotals totals;
    tax.PCALCPINETAMT(number_at(h, "PIDISCOUNT"), 0, 0, totals);

    const std::int64_t recno = h.RECNO();
    if (Posted p = PIACPOST(*m.taxtype, tax, doc, method, run, false, false); !p)
      out.refused.push_back(p.reason);
    else
      ++out.purchases;
    h.GOTO(recno);
  }
  out.ok = true;
  return out;
}

DocumentPosting post_documents(Date from, Date to, const std::vector<std::string>& memo_series, bool alone) {
  PostingSession session(alone);
  if (!session.failure().empty()) {
    DocumentPosting out;
    out.stopped = session.failure();
    return out;
  }
  DocumentPosting out = post_sales_invoices(from, to);
  if (!out) return out;
  DocumentPosting p = post_purchases(from, to);
  out.purchases = p.purchases;
  out.refused.insert(out.refused.end(), p.refused.begin(), p.refused.end());
  if (!p) {
    out.ok = false;
    out.stopped = p.stopped;
    return out;
  }
  PostingRunRequest r;
  r.ranges = {{from, to}};
  r.series = memo_series;
  r.show = false;
  out.memos = CMPOST(r);
  out.refused.insert(out.refused.end(), out.memos.refused.begin(), out.memos.refused.end());
  if (!out.memos) {
    out.ok = false;
    out.stopped = out.memos.stopped;
  }
  return out;
}

}  // namespace quim::accounting
