#include "data/accounting/vatregister.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/tables.h"
#include "data/accounting/vntype.h"
#include "data/fieldspecs.h"
#include "platform/runtime/error.h"
#include "platform/runtime/symbol.h"
#include "util/money.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::data::accounting {

using inventory::log_line;
using inventory::logic_of;
using inventory::number_of;
using inventory::text_of;
using rt::arg;
using rt::Array;
using rt::Date;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

std::string commodity() { return text_of(global_setting(Symbol("COMMODITY"))); }

void status(std::string_view text) {
  if (server_services().status_text) server_services().status_text(text);
}

DBFSERVER* server_of(const Usual& v) {
  return v.is_object() ? dynamic_cast<DBFSERVER*>(v.as_object().get()) : nullptr;
}

// The detail server of a header; its absence is the opener's fault, said once.
DBFSERVER* detail_server(rt::Ref<DBFSERVER>& d, std::string_view header) {
  if (d && d->USED()) return d.get();
  log_line(std::string(header) + ": no open detail server was given; the tax lines are not read");
  return nullptr;
}

// Visits the bills of a type dated in the period in VATHTD order, and the
// tax lines of each bill the visitor keeps; the orders are given back.
void each_bill(DBFSERVER& h, DBFSERVER* d, std::string_view type, Date from, Date to,
               const std::function<bool()>& bill, const std::function<void()>& line) {
  OrderKept keep_header(h);
  h.SETORDER(Usual("VATHTD"));
  std::optional<OrderKept> keep_detail;
  if (d) {
    keep_detail.emplace(*d);
    d->SETORDER(Usual("VATDNO"));
  }
  const std::string t = padded(type, 2);
  for (h.SEEK(Usual(t + from.dtos()), Usual(true)); !h.EOF_(); h.SKIP(1)) {
    const Date dated = date_at(h, "GLDATE");
    if (padded(text_at(h, "GLTRNTYPE"), 2) != t || dated < from || dated > to) break;
    if (!bill() || !d) continue;
    const std::string key = padded(text_at(h, "GLVTSERIES"), 3) + padded(text_at(h, "GLVHNO"), 6);
    for (d->SEEK(Usual(key)); !d->EOF_(); d->SKIP(1)) {
      if (padded(text_at(*d, "GLVTSERIES"), 3) + padded(text_at(*d, "GLVHNO"), 6) != key) break;
      line();
    }
  }
}

GLHDR& gh(rt::Object& o) { return static_cast<GLHDR&>(o); }
VATHDR& vh(rt::Object& o) { return static_cast<VATHDR&>(o); }

Usual slot_get(rt::Ref<DBFSERVER>& d) { return d ? Usual(d) : Usual(); }
void slot_set(rt::Ref<DBFSERVER>& d, const Usual& v) {
  d = v.is_object() ? rt::ref_cast<DBFSERVER>(v.as_object()) : rt::Ref<DBFSERVER>();
}

Array voucher_array(const LedgerVoucher& v) {
  return Array{Usual(v.series), Usual(v.voucher), Usual(v.date),        Usual(v.account),
               Usual(v.amount), Usual(v.cash_credit), Usual(v.reference), Usual(v.reference_date),
               Usual(v.tin),    Usual(v.narration), Usual(v.keys),      Usual(v.amounts)};
}

LedgerVoucher voucher_of(Args a) {
  LedgerVoucher v;
  v.series = text_of(arg(a, 0));
  v.voucher = text_of(arg(a, 1));
  v.date = date_of(arg(a, 2));
  v.account = text_of(arg(a, 3));
  v.amount = number_of(arg(a, 4));
  v.cash_credit = text_of(arg(a, 5));
  v.reference = text_of(arg(a, 6));
  v.reference_date = date_of(arg(a, 7));
  v.tin = text_of(arg(a, 8));
  v.narration = text_of(arg(a, 9));
  v.keys = arg(a, 10).is_array() ? arg(a, 10).as_array() : Array();
  v.amounts = arg(a, 11).is_array() ? arg(a, 11).as_array() : Array();
  return v;
}

VatBill bill_of(Args a) {
  VatBill b;
  b.type = text_of(arg(a, 0));
  b.series = text_of(arg(a, 1));
  b.voucher = text_of(arg(a, 2));
  b.date = date_of(arg(a, 3));
  b.account = text_of(arg(a, 4));
  b.account_name = text_of(arg(a, 5));
  b.station = text_of(arg(a, 6));
  b.amount = number_of(arg(a, 7));
  b.cash_credit = text_of(arg(a, 8));
  b.reference = text_of(arg(a, 9));
  b.reference_date = date_of(arg(a, 10));
  b.invoice = text_of(arg(a, 11));
  b.invoice_date = date_of(arg(a, 12));
  b.tin = text_of(arg(a, 13));
  b.permit = text_of(arg(a, 14));
  b.narration = text_of(arg(a, 15));
  b.lines = arg(a, 16).is_array() ? arg(a, 16).as_array() : Array();
  return b;
}

Array bill_array(const VatBill& b) {
  return Array{Usual(b.type),         Usual(b.series),  Usual(b.voucher),     Usual(b.date),
               Usual(b.account),      Usual(b.account_name), Usual(b.station), Usual(b.amount),
               Usual(b.cash_credit),  Usual(b.reference), Usual(b.reference_date), Usual(b.invoice),
               Usual(b.invoice_date), Usual(b.tin),     Usual(b.permit),      Usual(b.narration),
               Usual(b.lines)};
}

}  // namespace

std::vector<std::string> prefix_codes(std::string_view list) {
  // Codes are three characters; any character that is not part of one separates them.
  std::vector<std::string> codes;
  std::string code;
  auto flush = [&] {
    if (!util::trim(code).empty()) codes.push_back(padded(code, 3));
    code.clear();
  };
  for (char c : list) {
    if (std::string_view("/,;\\| ").find(c) != std::string_view::npos) {
      flush();
      continue;
    }
    code += c;
    if (code.size() == 3) flush();
  }
  flush();
  return codes;
}

bool prefix_listed(std::string_view code, std::string_view list) {
  const std::string p = padded(code, 3);
  for (const std::string& c : prefix_codes(list))
    if (c == p) return true;
  return false;
}

TaxRate GETTXRATE(DBFSERVER* tax_types, std::string_view code) {
  TaxRate r;
  if (tax_types && tax_types->USED() && tax_types->SEEK(Usual(std::string(code)))) {
    r.rate = number_at(*tax_types, "TXRSTRATE");
    r.description = text_at(*tax_types, "TXITEMDESC");
  }
  if (util::trim(r.description).empty()) r.description = commodity();
  return r;
}

// ============================================================ GLHDR

const rt::ClassInfo& GLHDR::klass() {
  static const rt::ClassInfo c =
      table_class<GLHDR>("GLHDR")
          .ivar("GLDTL", [](rt::Object& o) { return slot_get(gh(o).details()); },
                [](rt::Object& o, const Usual& v) { slot_set(gh(o).details(), v); })
          .method("UPDATEGLDATA", [](rt::Object& o, Args a) { return Usual(gh(o).UPDATEGLDATA(voucher_of(a))); })
          .method("GETGLDATA", [](rt::Object& o, Args) { return Usual(voucher_array(gh(o).GETGLDATA())); })
          .method("GETGLDTLAMOUNT",
                  [](rt::Object& o, Args a) {
                    return Usual(gh(o).GETGLDTLAMOUNT(text_of(arg(a, 0)), text_of(arg(a, 1)), date_of(arg(a, 2)),
                                                      date_of(arg(a, 3))));
                  })
          .method("CLOSE", [](rt::Object& o, Args) { return Usual(gh(o).close_with_details()); });
  return c;
}

Array GLHDR::FIELDDESC() const { return field_desc(table_decl("GLHDR")); }
Array GLHDR::INDEXLIST() const { return index_list(table_decl("GLHDR")); }

GLHDR::~GLHDR() {
  try {
    if (details_ && details_->USED()) details_->CLOSE();
  } catch (...) {
  }
}

bool GLHDR::UPDATEGLDATA(const LedgerVoucher& v) {
  status("Updating Data.." + v.series + v.voucher);
  if (!APPEND()) {
    log_line("GLHDR: voucher " + v.series + v.voucher + " could not be appended");
    return false;
  }
  bool ok = inventory::write_row(
      *this,
      [&] {
        FIELDPUT(Usual("GLVTSERIES"), Usual(v.series));
        FIELDPUT(Usual("GLVHNO"), Usual(v.voucher));
        FIELDPUT(Usual("GLACISNO"), Usual(v.account));
        FIELDPUT(Usual("GLCASHCR"), Usual(v.cash_credit));
        FIELDPUT(Usual("GLAMOUNT"), Usual(v.amount));
        FIELDPUT(Usual("GLDATE"), Usual(v.date));
        FIELDPUT(Usual("GLREFNO"), Usual(v.reference));
        FIELDPUT(Usual("GLREFDT"), Usual(v.reference_date));
        FIELDPUT(Usual("GLTINNO"), Usual(v.tin));
        FIELDPUT(Usual("GLPART"), Usual(v.narration));
      },
      "Writing voucher " + v.series + v.voucher, false);
  DBFSERVER* d = detail_server(details_, "GLHDR");
  if (!d) return false;
  // Pairs of key and amount; a key without an amount is the caller's mistake and is left out.
  const std::size_t n = std::min(v.keys.size(), v.amounts.size());
  if (v.keys.size() != v.amounts.size())
    log_line("GLHDR: voucher " + v.series + v.voucher + " came with " + std::to_string(v.keys.size()) + " keys and " +
             std::to_string(v.amounts.size()) + " amounts; the pairs beyond the shorter list are left out");
  for (std::size_t i = 1; i <= n; ++i) {
    const double amount = number_of(v.amounts[i]);
    if (money::is_zero(amount)) continue;
    if (!d->APPEND()) {
      ok = false;
      continue;
    }
    ok &= inventory::write_row(
        *d,
        [&] {
          d->FIELDPUT(Usual("GLVTSERIES"), Usual(v.series));
          d->FIELDPUT(Usual("GLVHNO"), Usual(v.voucher));
          d->FIELDPUT(Usual("GLACISNO"), Usual(text_of(v.keys[i])));
          d->FIELDPUT(Usual("GLAMOUNT"), Usual(amount));
        },
        "Writing a column of voucher " + v.series + v.voucher, false);
  }
  return ok;
}

LedgerVoucher GLHDR::GETGLDATA() {
  LedgerVoucher v;
  v.series = text_at(*this, "GLVTSERIES");
  v.voucher = text_at(*this, "GLVHNO");
  v.date = date_at(*this, "GLDATE");
  v.account = text_at(*this, "GLACISNO");
  v.amount = number_at(*this, "GLAMOUNT");
  v.cash_credit = text_at(*this, "GLCASHCR");
  v.reference = text_at(*this, "GLREFNO");
  v.reference_date = date_at(*this, "GLREFDT");
  v.tin = text_at(*this, "GLTINNO");
  v.narration = text_at(*this, "GLPART");
  DBFSERVER* d = detail_server(details_, "GLHDR");
  if (!d) return v;
  const std::string key = padded(v.series, 3) + padded(v.voucher, 6);
  for (d->SEEK(Usual(key)); !d->EOF_(); d->SKIP(1)) {
    if (padded(text_at(*d, "GLVTSERIES"), 3) + padded(text_at(*d, "GLVHNO"), 6) != key) break;
    v.keys.add(d->FIELDGET(Usual("GLACISNO")));
    v.amounts.add(d->FIELDGET(Usual("GLAMOUNT")));
  }
  return v;
}

double GLHDR::GETGLDTLAMOUNT(std::string_view key, std::string_view series_list, Date from, Date to) {
  DBFSERVER* d = detail_server(details_, "GLHDR");
  if (!d) return 0;
  util::PreservedServer keep_header(*this);
  util::PreservedServer keep_detail(*d);
  SETORDER(Usual("GLHNO"));
  d->SETORDER(Usual("GLDAC"));
  const std::string column = padded(key, 10);
  const bool every = util::trim(series_list).empty();
  double total = 0;
  for (d->SEEK(Usual(column)); !d->EOF_() && padded(text_at(*d, "GLACISNO"), 10) == column; d->SKIP(1)) {
    const std::string series = padded(text_at(*d, "GLVTSERIES"), 3);
    if (!every && !series_listed(series, series_list)) continue;
    if (!SEEK(Usual(series + padded(text_at(*d, "GLVHNO"), 6)))) continue;
    const Date dated = date_at(*this, "GLDATE");
    if (!dated.empty() && dated >= from && dated <= to) total += number_at(*d, "GLAMOUNT");
  }
  return total;
}

bool GLHDR::close_with_details() {
  DBFSERVER::CLOSE();
  if (details_ && details_->USED()) details_->CLOSE();
  return true;
}

// ============================================================ VATHDR

const rt::ClassInfo& VATHDR::klass() {
  static const rt::ClassInfo c =
      table_class<VATHDR>("VATHDR")
          .ivar("VATDTL", [](rt::Object& o) { return slot_get(vh(o).details()); },
                [](rt::Object& o, const Usual& v) { slot_set(vh(o).details(), v); })
          .method("UPDATEVATHDATA", [](rt::Object& o, Args a) { return Usual(vh(o).UPDATEVATHDATA(bill_of(a), arg(a, 17))); })
          .method("GETVATHDATA",
                  [](rt::Object& o, Args a) { return Usual(bill_array(vh(o).GETVATHDATA(text_of(arg(a, 17))))); })
          .method("GETVATHDRDTL",
                  [](rt::Object& o, Args a) {
                    return Usual(vh(o).GETVATHDRDTL(text_of(arg(a, 0)), date_of(arg(a, 1)), date_of(arg(a, 2))));
                  })
          .method("GETBILLDETAIL",
                  [](rt::Object& o, Args a) {
                    return Usual(vh(o).GETBILLDETAIL(text_of(arg(a, 0)), text_of(arg(a, 1)), date_of(arg(a, 2)),
                                                     date_of(arg(a, 3)), logic_of(arg(a, 4))));
                  })
          .method("TXWISESUMMARY",
                  [](rt::Object& o, Args a) {
                    return Usual(vh(o).TXWISESUMMARY(date_of(arg(a, 0)), date_of(arg(a, 1)), text_of(arg(a, 2)),
                                                     arg(a, 3).is_nil() ? std::string("B") : text_of(arg(a, 3)),
                                                     text_of(arg(a, 4))));
                  })
          .method("TXSUPWISESUMMARY",
                  [](rt::Object& o, Args a) {
                    return Usual(vh(o).TXSUPWISESUMMARY(date_of(arg(a, 0)), date_of(arg(a, 1)), text_of(arg(a, 2)),
                                                        text_of(arg(a, 3))));
                  })
          .method("SUPWISESUMMARY",
                  [](rt::Object& o, Args a) {
                    return Usual(vh(o).SUPWISESUMMARY(date_of(arg(a, 0)), date_of(arg(a, 1)), text_of(arg(a, 2)),
                                                      text_of(arg(a, 3)), logic_of(arg(a, 4)), arg(a, 5),
                                                      arg(a, 6).is_nil() ? std::string("B") : text_of(arg(a, 6)),
                                                      arg(a, 7).is_nil() || logic_of(arg(a, 7)), logic_of(arg(a, 8))));
                  })
          .method("CLOSE", [](rt::Object& o, Args) { return Usual(vh(o).close_with_details()); });
  return c;
}

Array VATHDR::FIELDDESC() const { return field_desc(table_decl("VATHDR")); }
Array VATHDR::INDEXLIST() const { return index_list(table_decl("VATHDR")); }

VATHDR::~VATHDR() {
  try {
    if (details_ && details_->USED()) details_->CLOSE();
  } catch (...) {
  }
}

bool VATHDR::POSTCHANGE(const Usual& old, const Usual&) {
  return widen_series_columns(*this, UDBFSHARED, old, {"GLVTSERIES"}, true);
}

bool VATHDR::close_with_details() {
  DBFSERVER::CLOSE();
  if (details_ && details_->USED()) details_->CLOSE();
  return true;
}

rt::Ref<DBFSERVER> VATHDR::tax_types() { return open_existing(*this, "TAXTYPE", Usual("TX_NO"), true); }

bool VATHDR::UPDATEVATHDATA(const VatBill& b, const Usual& progress) {
  if (util::trim(b.series) == "CB") return true;
  const std::string text = "Updating Data.." + b.series + b.voucher;
  status(text);
  if (progress.is_object()) {
    try {
      progress.as_object()->set(Symbol("CAPTION"), Usual(text));
    } catch (const rt::RuntimeError&) {
    }
  }
  if (!APPEND()) {
    log_line("VATHDR: bill " + b.series + b.voucher + " could not be appended");
    return false;
  }
  bool ok = inventory::write_row(
      *this,
      [&] {
        FIELDPUT(Usual("GLTRNTYPE"), Usual(b.type));
        FIELDPUT(Usual("GLVTSERIES"), Usual(b.series));
        FIELDPUT(Usual("GLVHNO"), Usual(b.voucher));
        FIELDPUT(Usual("GLACISNO"), Usual(b.account));
        FIELDPUT(Usual("GLACNAME"), Usual(b.account_name));
        FIELDPUT(Usual("GLSTATION"), Usual(b.station));
        FIELDPUT(Usual("GLAMOUNT"), Usual(b.amount));
        FIELDPUT(Usual("GLCASHCR"), Usual(b.cash_credit));
        FIELDPUT(Usual("GLDATE"), Usual(b.date));
        FIELDPUT(Usual("GLREFNO"), Usual(b.reference));
        FIELDPUT(Usual("GLREFDT"), Usual(b.reference_date));
        FIELDPUT(Usual("GLINVNO"), Usual(b.invoice));
        FIELDPUT(Usual("GLINVDT"), Usual(b.invoice_date));
        FIELDPUT(Usual("GLTINNO"), Usual(b.tin));
        FIELDPUT(Usual("GLPERMITNO"), Usual(b.permit));
        FIELDPUT(Usual("GLPART"), Usual(b.narration));
      },
      "Writing bill " + b.series + b.voucher, false);
  std::string account = util::trim(b.account);
  for (char& c : account) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (account == "CANCL" || account == "CANCEL") return ok;
  DBFSERVER* d = detail_server(details_, "VATHDR");
  if (!d) return false;
  const double eps = money::kTolerance - 1e-9;
  for (std::size_t i = 1; i <= b.lines.size(); ++i) {
    if (!b.lines[i].is_array()) continue;
    Array l = b.lines[i].as_array();
    auto at = [&](std::size_t k) { return k <= l.size() ? l[k] : Usual(); };
    const double posting = number_of(at(2)), tax = number_of(at(3)), taxable = number_of(at(4));
    if (std::fabs(posting) < eps && std::fabs(tax) < eps && std::fabs(taxable) < eps) continue;
    if (!d->APPEND()) {
      ok = false;
      continue;
    }
    ok &= inventory::write_row(
        *d,
        [&] {
          d->FIELDPUT(Usual("GLVTSERIES"), Usual(b.series));
          d->FIELDPUT(Usual("GLVHNO"), Usual(b.voucher));
          d->FIELDPUT(Usual("GLTXSEQNO"), Usual(text_of(at(1))));
          d->FIELDPUT(Usual("GLPOSTAMT"), Usual(posting));
          d->FIELDPUT(Usual("GLTAXAMT"), Usual(tax));
          d->FIELDPUT(Usual("GLTAXABLE"), Usual(taxable));
          d->FIELDPUT(Usual("GLTAXRATE"), Usual(number_of(at(5))));
        },
        "Writing a tax line of bill " + b.series + b.voucher, false);
  }
  return ok;
}

VatBill VATHDR::GETVATHDATA(std::string_view tax_codes) {
  VatBill b;
  b.type = text_at(*this, "GLTRNTYPE");
  b.series = text_at(*this, "GLVTSERIES");
  b.voucher = text_at(*this, "GLVHNO");
  b.date = date_at(*this, "GLDATE");
  b.account = util::CHKSPLCHARWITHCOMMA(text_at(*this, "GLACISNO"));
  b.account_name = util::CHKSPLCHARWITHCOMMA(text_at(*this, "GLACNAME"));
  b.station = util::CHKSPLCHARWITHCOMMA(text_at(*this, "GLSTATION"));
  b.amount = number_at(*this, "GLAMOUNT");
  b.cash_credit = text_at(*this, "GLCASHCR");
  b.reference = util::CHKSPLCHARWITHCOMMA(text_at(*this, "GLREFNO"));
  b.reference_date = date_at(*this, "GLREFDT");
  b.invoice = text_at(*this, "GLINVNO");
  b.invoice_date = date_at(*this, "GLINVDT");
  b.tin = text_at(*this, "GLTINNO");
  b.permit = text_at(*this, "GLPERMITNO");
  b.narration = util::CHKSPLCHARWITHCOMMA(text_at(*this, "GLPART"));
  DBFSERVER* d = detail_server(details_, "VATHDR");
  if (!d) return b;
  const bool every = util::trim(tax_codes).empty();
  const std::string key = padded(b.series, 3) + padded(b.voucher, 6);
  for (d->SEEK(Usual(key)); !d->EOF_(); d->SKIP(1)) {
    if (padded(text_at(*d, "GLVTSERIES"), 3) + padded(text_at(*d, "GLVHNO"), 6) != key) break;
    const std::string code = text_at(*d, "GLTXSEQNO");
    if (!every && !prefix_listed(padded(code, 3), tax_codes)) continue;
    b.lines.add(Usual(Array{d->FIELDGET(Usual("GLTXSEQNO")), d->FIELDGET(Usual("GLPOSTAMT")),
                            d->FIELDGET(Usual("GLTAXAMT")), d->FIELDGET(Usual("GLTAXABLE")),
                            d->FIELDGET(Usual("GLTAXRATE"))}));
  }
  return b;
}

Array VATHDR::GETVATHDRDTL(std::string_view type, Date from, Date to) {
  Array rows;
  each_bill(*this, nullptr, type, from, to, [&] {
    rows.add(Usual(Array{FIELDGET(Usual("GLACNAME")), FIELDGET(Usual("GLTINNO")), FIELDGET(Usual("GLREFNO")),
                         FIELDGET(Usual("GLVHNO")), FIELDGET(Usual("GLDATE")), FIELDGET(Usual("GLAMOUNT"))}));
    return false;
  }, [] {});
  return rows;
}

Array VATHDR::GETBILLDETAIL(std::string_view type, std::string_view classes, Date from, Date to, bool taxable_basis) {
  DBFSERVER* d = detail_server(details_, "VATHDR");
  rt::Ref<DBFSERVER> taxes = tax_types();
  util::CloseOnExit close_taxes(taxes);
  const bool every = util::trim(classes).empty();
  Array bills;
  Array groups;
  bool taken = false;
  auto finish = [&] {
    if (taken) {
      // The bill row was reserved when the bill was read; its groups go in now.
      bills[bills.size()].as_array()[6] = Usual(groups);
    } else if (!bills.empty() && bills[bills.size()].as_array()[6].is_nil()) {
      bills.erase(bills.size());
    }
  };
  each_bill(*this, d, type, from, to,
            [&] {
              finish();
              groups = Array();
              taken = false;
              bills.add(Usual(Array{FIELDGET(Usual("GLACNAME")), FIELDGET(Usual("GLSTATION")),
                                    FIELDGET(Usual("GLTINNO")), FIELDGET(Usual("GLVHNO")), FIELDGET(Usual("GLDATE")),
                                    Usual(), FIELDGET(Usual("GLPERMITNO")), FIELDGET(Usual("GLAMOUNT")),
                                    FIELDGET(Usual("GLVTSERIES")), FIELDGET(Usual("GLINVNO")), Usual(0.0),
                                    FIELDGET(Usual("GLINVDT"))}));
              return true;
            },
            [&] {
              const std::string code = text_at(*d, "GLTXSEQNO");
              const double rate = number_at(*d, "GLTAXRATE");
              const std::string description = GETTXRATE(taxes.get(), code).description;
              if (number_at(*d, "GLPOSTAMT") == 0) return;
              const std::string cls = util::trim(code).substr(0, 3);
              if (!every && !prefix_listed(cls, classes)) return;
              taken = true;
              const double base = number_at(*d, taxable_basis ? "GLTAXABLE" : "GLPOSTAMT");
              const double tax = number_at(*d, "GLTAXAMT");
              for (std::size_t g = 1; g <= groups.size(); ++g) {
                Array group = groups[g].as_array();
                if (group[1].str() == cls && group[2].as_double() == rate) {
                  group[3] = Usual(group[3].as_double() + base);
                  group[5] = Usual(group[5].as_double() + tax);
                  return;
                }
              }
              groups.add(Usual(Array{Usual(cls), Usual(rate), Usual(base), Usual(description), Usual(tax)}));
            });
  finish();
  return bills;
}

Array VATHDR::TXWISESUMMARY(Date from, Date to, std::string_view type, std::string_view registered,
                            std::string_view series_list) {
  DBFSERVER* d = detail_server(details_, "VATHDR");
  Array rows;
  const bool every_series = util::trim(series_list).empty();
  auto pass = [&](std::string_view t, int sign_test) {
    each_bill(*this, d, t, from, to,
              [&] {
                const bool has_tin = !util::trim(text_at(*this, "GLTINNO")).empty();
                const bool kept = (registered == "R" && has_tin) || (registered == "U" && !has_tin) || registered == "B";
                return kept && (every_series || series_listed(text_at(*this, "GLVTSERIES"), series_list));
              },
              [&] {
                const double taxable = number_at(*d, "GLTAXABLE");
                if ((sign_test < 0 && !(taxable < 0)) || (sign_test > 0 && !(taxable > 0))) return;
                const std::string code = text_at(*d, "GLTXSEQNO");
                const double rate = number_at(*d, "GLTAXRATE");
                const double posting = number_at(*d, "GLPOSTAMT"), tax = number_at(*d, "GLTAXAMT");
                for (std::size_t i = 1; i <= rows.size(); ++i) {
                  Array r = rows[i].as_array();
                  if (r[1].str() == code && r[5].as_double() == rate) {
                    r[2] = Usual(r[2].as_double() + posting);
                    r[3] = Usual(r[3].as_double() + tax);
                    r[4] = Usual(r[4].as_double() + taxable);
                    return;
                  }
                }
                rows.add(Usual(Array{Usual(code), Usual(posting), Usual(tax), Usual(taxable), Usual(rate)}));
              });
  };
  if (type == "SI" || type == "PI") {
    pass(type, 0);
    pass(type == "SI" ? "SR" : "PR", -1);
  } else if (type == "SR" || type == "PR") {
    pass(type, 1);
  }
  return rows;
}

namespace {
void sort_by_name(Array& rows) {
  std::vector<Usual> v;
  for (std::size_t i = 1; i <= rows.size(); ++i) v.push_back(rows[i]);
  std::stable_sort(v.begin(), v.end(),
                   [](const Usual& a, const Usual& b) { return a.as_array()[2].str() < b.as_array()[2].str(); });
  rows = Array::from(std::move(v));
}
}  // namespace

Array VATHDR::TXSUPWISESUMMARY(Date from, Date to, std::string_view type, std::string_view codes) {
  DBFSERVER* d = detail_server(details_, "VATHDR");
  rt::Ref<DBFSERVER> taxes = tax_types();
  util::CloseOnExit close_taxes(taxes);
  Array rows;
  each_bill(*this, d, type, from, to, [] { return true; }, [&] {
    const std::string code = text_at(*d, "GLTXSEQNO");
    const std::string description = GETTXRATE(taxes.get(), code).description;
    const double posting = number_at(*d, "GLPOSTAMT");
    if (posting == 0) return;
    const std::string prefix = util::trim(code).substr(0, 3);
    if (!prefix_listed(prefix, codes)) return;
    const double rate = number_at(*d, "GLTAXRATE");
    std::size_t column = rate == 2 ? 4 : rate == 4 ? 5 : rate == 5 ? 6 : rate == 12.5 ? 7 : 0;
    const std::string account = text_at(*this, "GLACISNO");
    for (std::size_t i = 1; i <= rows.size(); ++i) {
      Array r = rows[i].as_array();
      if (r[1].str() == account) {
        if (column) r[column] = Usual(r[column].as_double() + posting);
        return;
      }
    }
    if (!column) return;
    Array r{Usual(account),  FIELDGET(Usual("GLACNAME")), FIELDGET(Usual("GLTINNO")), Usual(0L), Usual(0L), Usual(0L),
            Usual(0L),       Usual(prefix), FIELDGET(Usual("GLSTATION")), Usual(rate), Usual(description)};
    r[column] = Usual(posting);
    rows.add(Usual(r));
  });
  sort_by_name(rows);
  return rows;
}

Array VATHDR::SUPWISESUMMARY(Date from, Date to, std::string_view type, std::string_view codes, bool mrp_taxable,
                             const Usual& items, std::string_view tin, bool with_station, bool taxable) {
  DBFSERVER* d = detail_server(details_, "VATHDR");
  rt::Ref<DBFSERVER> addresses = inventory::open_beside(*this, "ACADDRES");
  util::CloseOnExit close_addresses(addresses);
  if (addresses) addresses->SETORDER(Usual("ACADD_SR"));
  Array rows;
  bool first_line = false;
  std::string name, address, line1, line2, line3, pin;
  each_bill(*this, d, type, from, to,
            [&] {
              first_line = true;
              name = util::CHKSPLCHAR(util::trim(text_at(*this, "GLACNAME")));
              line1 = line2 = line3 = pin = address = "";
              if (addresses && addresses->SEEK(Usual(padded(text_at(*this, "GLACISNO"), 7)))) {
                line1 = text_at(*addresses, "ACADDRESS1");
                line2 = text_at(*addresses, "ACADDRESS2");
                line3 = text_at(*addresses, "ACADDRESS3");
                pin = text_at(*addresses, "ACPINCODE");
                std::string joined;
                for (const char* f : {"ACADDRESS1", "ACADDRESS2", "ACADDRESS3", "ACSTATION", "ACPINCODE"}) {
                  const std::string part = util::rtrim(text_at(*addresses, f));
                  if (util::trim(part).empty()) continue;
                  joined += (joined.empty() ? "" : " ") + part;
                }
                address = util::NPROPER(joined);
              }
              const bool has_tin = !util::trim(text_at(*this, "GLTINNO")).empty();
              return tin == "B" || (tin == "T" && has_tin) || (tin == "W" && !has_tin);
            },
            [&] {
              const std::string code = text_at(*d, "GLTXSEQNO");
              const std::string prefix = padded(code, 3);
              if (!prefix_listed(prefix, codes)) return;
              std::string item;
              if (items.is_object() && items.as_object()->has_method(Symbol("GETTXITEM"))) {
                try {
                  Usual r = items.as_object()->send(Symbol("GETTXITEM"), {Usual(code)});
                  if (r.is_string()) item = r.str();
                } catch (const rt::RuntimeError&) {
                }
              }
              const bool mrp = mrp_taxable && prefix_listed(prefix, "SM0/SM1/SM2/SM3/SM4/");
              const double amount = number_at(*d, (mrp || taxable) ? "GLTAXABLE" : "GLPOSTAMT");
              const double tax = number_at(*d, "GLTAXAMT");
              const std::string account = text_at(*this, "GLACISNO");
              for (std::size_t i = 1; i <= rows.size(); ++i) {
                Array r = rows[i].as_array();
                if (r[1].str() != account) continue;
                if (first_line) {
                  r[6] = Usual(r[6].as_long() + 1);
                  r[15] = Usual(r[15].as_double() + number_at(*this, "GLAMOUNT"));
                  first_line = false;
                }
                r[4] = Usual(r[4].as_double() + amount);
                r[7] = Usual(r[7].as_double() + tax);
                return;
              }
              first_line = false;
              const std::string station = text_at(*this, "GLSTATION");
              const std::string shown =
                  with_station && !util::trim(station).empty() ? name + "  " + station : name;
              rows.add(Usual(Array{Usual(account), Usual(shown), FIELDGET(Usual("GLTINNO")), Usual(amount),
                                   Usual(commodity()), Usual(1L), Usual(tax), Usual(item), Usual(station),
                                   Usual(address), Usual(line1), Usual(line2), Usual(line3), Usual(pin),
                                   FIELDGET(Usual("GLAMOUNT"))}));
            });
  sort_by_name(rows);
  return rows;
}

}  // namespace quim::data::accounting
