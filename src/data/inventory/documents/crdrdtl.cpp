#include "data/inventory/documents/crdrdtl.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/exports/crdrexport.h"
#include "data/inventory/exports/exportlayout.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/locstock.h"
#include "data/inventory/stock/stockrules.h"
#include "data/table_guards.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "util/money.h"
#include "util/notelines.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

// A text field without its trailing blanks.
std::string trimmed(DBFSERVER& s, const char* field) {
  return util::rtrim(text_of(s.FIELDGET(Usual(field))));
}
rt::Date date_of(DBFSERVER& s, const char* field) {
  const Usual v = s.FIELDGET(Usual(field));
  return v.is_date() ? v.as_date() : rt::Date();
}

std::string default_series() {
  return settings::has_sysconst() ? settings::sysconst().DEFAULTSSR : std::string("A");
}
std::string default_location() {
  return settings::has_sysconst() ? settings::sysconst().DEFLOCATION : std::string("01");
}
double first_lot_number() {
  return settings::has_sysconst() ? settings::sysconst().FIRSTLOTNO.value : 999000000001.0;
}

Array line_index(const char* bag, const std::string& p) {
  // The date tag carries only its key text.
  return index_file(
      bag, {tag_row((p + "NO").c_str(), "CDSERIES+CDSSR+PADL(CDSEQNO,6,\"0\")"),
            plain_tag_row((p + "DT").c_str(), "CDPDCODE+DTOS(CDDATE)"),
            tag_row((p + "SINO").c_str(), "CDSICMSR+CDSICMSERI+PADL(CDSICMNO,6,\"0\")"),
            tag_row((p + "ST").c_str(), "CDSTOCKIST+CDSERIES+CDSSR+PADL(CDSEQNO,6,\"0\")")});
}

// Block A: empty locations take DEFLOCATION.
bool fill_locations(DBFSERVER& s) {
  const std::string loc = default_location();
  return rewrite_all(
      s,
      [&]() -> Changes {
        if (!trimmed(s, "CDLOCCODE").empty()) return {};
        return {{"CDLOCCODE", Usual(loc)}};
      },
      "Filling the locations of the note lines");
}

// Block B: sub-series from the series, the converted and adjusted series.
bool fill_series(DBFSERVER& s) {
  const std::string ssr = default_series();
  return rewrite_all(
      s,
      [&]() -> Changes {
        Changes c;
        const std::string series = trimmed(s, "CDSERIES");
        static const std::pair<const char*, const char*> kSub[] = {{"c", "C"}, {"s", "S"}, {"a", "A"},
                                                                   {"u", "O"}, {"e", "P"}, {"i", "I"}};
        for (const auto& [from, to] : kSub)
          if (series == from) c.emplace_back("CDSSR", Usual(to));
        if ((series == "o" || series == "m" || series == "t") && trimmed(s, "CDSSR").empty())
          c.emplace_back("CDSSR", Usual(ssr));
        if (num(s, "CDPHSEQNO") != 0) c.emplace_back("CDPHSSR", Usual(ssr));
        if (num(s, "CDSICMNO") != 0) c.emplace_back("CDSICMSERI", s.FIELDGET(Usual("CDSICMSR")));
        return c;
      },
      "Filling the sub-series of the note lines");
}

// Batches without a lot number are numbered after the highest one, never
// below FIRSTLOTNO, in BH_PB order under the batch file's lock; numbers
// already given stay.
bool number_new_batches(DBFSERVER& batches) {
  FileLock lock(batches);
  if (!lock.ok()) {
    log_line("Note lines: the batch file " + batches.full_name() +
             " could not be locked; no lot number is given");
    return false;
  }
  KeepOrder keep(batches);
  batches.SETORDER(Usual("BH_PB"));
  double highest = 0;
  for (batches.GOTOP(); !batches.EOF_(); batches.SKIP()) highest = std::max(highest, num(batches, "LOTNO"));
  double next = std::max(first_lot_number(), highest + 1);
  bool all = true;
  for (batches.GOTOP(); !batches.EOF_(); batches.SKIP()) {
    if (num(batches, "LOTNO") != 0) continue;
    desc::status("Update Lot No. In Batch ");
    const bool ok = write_row(
        batches, [&] { batches.FIELDPUT(Usual("LOTNO"), Usual::number(next, 15, 0)); },
        "Numbering the lots of the batches");
    if (ok) next += 1;
    all &= ok;
    process_pending_events();
  }
  return all;
}

// Block C: each line takes its batch's lot number.
bool take_lot_numbers(DBFSERVER& s, DBFSERVER& batches, const char* text) {
  KeepOrder keep(batches);
  batches.SETORDER(Usual("BH_PB"));
  return rewrite_all(
      s,
      [&]() -> Changes {
        desc::status(text);
        const std::string code = text_of(s.FIELDGET(Usual("CDPDCODE")));
        const double lot = batches.SEEK(Usual(code + batch_no_key(text_of(s.FIELDGET(Usual("CDBHNO"))))))
                               ? num(batches, "LOTNO")
                               : 0;
        if (lot == num(s, "CDLOTNO")) return {};
        return {{"CDLOTNO", Usual::number(lot, 15, 0)}};
      },
      "Filling the lot numbers of the note lines");
}

// Block D: the stock-adjustment headers' empty series and locations.
bool fill_adjustments(const DBFSERVER& owner) {
  rt::Ref<DBFSERVER> adj = open_beside(owner, "ADJHDR");
  if (!adj) return true;  // no adjustment file: nothing to fill, nothing made
  util::CloseOnExit close(*adj);
  if (adj->FIELDPOS(Usual("ADSERIES")) == 0 || adj->FIELDPOS(Usual("ADLOCCODE")) == 0) return true;
  adj->SETORDER(Usual(0));
  desc::status("Updating Adjustment Please Wait... ");
  const std::string ssr = default_series(), loc = default_location();
  const bool all = rewrite_all(
      *adj,
      [&]() -> Changes {
        Changes c;
        if (trimmed(*adj, "ADSERIES").empty()) c.emplace_back("ADSERIES", Usual(ssr));
        if (trimmed(*adj, "ADLOCCODE").empty()) c.emplace_back("ADLOCCODE", Usual(loc));
        return c;
      },
      "Filling the series and locations of the stock adjustments");
  desc::status("");
  return all;
}

// Blocks A to C of either side.
bool migrate_lines(CRDRDTLSERVER& s, std::optional<bool>& share_mode, const Usual& old_structure,
                   bool customer) {
  const bool locations = !has_old_field(old_structure, "CDLOCCODE");
  const bool series = !has_old_field(old_structure, "CDPHSSR");
  const bool lots = !has_old_field(old_structure, "CDLOTNO");
  if (!locations && !series && !lots) return true;
  HeldAlone held(s, share_mode, Usual(0));
  if (!held.ok()) {
    log_line("Note lines: " + s.full_name() +
             " could not be had exclusively; the new columns are not filled");
    return false;
  }
  s.SETORDER(Usual(0));
  bool all = true;
  if (locations) {
    if (customer) desc::status("Updating Cr/Dr Note Please Wait..");
    all &= fill_locations(s);
    if (customer) desc::status("");
  }
  if (series) {
    desc::status("Updating Cr/Dr Note Please Wait..");
    all &= fill_series(s);
    desc::status("");
  }
  if (lots) {
    rt::Ref<DBFSERVER> batches = open_beside(s, "BATCH");
    if (batches) {
      util::CloseOnExit close(*batches);
      if (customer) all &= number_new_batches(*batches);
      all &= take_lot_numbers(s, *batches,
                              customer ? "Update Lot No. In CrdrNote  " : "Update Lot No. In CrdrNote1  ");
    }
    desc::status("");
  }
  return all;
}

// Adds to the quantity of the first row holding the batch.
void add_to_batch(Array& rows, const std::string& batch, double quantity) {
  for (std::size_t i = 1; i <= rows.size(); ++i) {
    Array row = rows[i].as_array();
    if (util::rtrim(row[1].str()) == batch) {
      row[2] = Usual(row[2].as_double() + quantity);
      return;
    }
  }
}

bool has_batch(const Array& rows, const std::string& batch) {
  for (std::size_t i = 1; i <= rows.size(); ++i)
    if (util::rtrim(rows[i].as_array()[1].str()) == batch) return true;
  return false;
}

// Adds (sign 1) or takes away (-1) the breakage and expiry note lines of
// the product up to the date, walking the date tag.
void add_note_lines(DBFSERVER& lines, const char* tag, const std::string& code, rt::Date as_on, double sign,
                    Array& rows) {
  KeepOrder keep(lines);
  if (!lines.SETORDER(Usual(tag))) return;
  lines.SEEK(Usual(code), Usual(true));
  for (; !lines.EOF_(); lines.SKIP()) {
    process_pending_events();
    if (trimmed(lines, "CDPDCODE") != util::rtrim(code)) break;
    if (date_of(lines, "CDDATE") > as_on) break;
    const std::string type = text_of(lines.FIELDGET(Usual("CDTYPE")));
    if (type != "B" && type != "E") continue;
    add_to_batch(rows, trimmed(lines, "CDBHNO"),
                 sign * util::decimal_boxes(num(lines, "CDQTY"), num(lines, "CDLOWUNIT")));
  }
}

}  // namespace

std::string supplier_line_tag(std::string_view order) {
  std::string t = rt::upper_ascii(util::trim(order));
  if (t == "CD_NO" || t == "CD_DT" || t == "CD_SINO" || t == "CD_ST") t.insert(2, "2");
  return t;
}

// ============================================================ the classes

util::NoteLine NoteLineCursor::current() {
  util::NoteLine l;
  auto text = [this](const char* f) { return text_of(s_.FIELDGET(Usual(f))); };
  l.CDTYPE = text("CDTYPE");
  l.CDSERIES = text("CDSERIES");
  l.CDSSR = text("CDSSR");
  l.CDSEQNO = static_cast<std::int64_t>(num(s_, "CDSEQNO"));
  l.CDQTY = num(s_, "CDQTY");
  l.CDLOWUNIT = num(s_, "CDLOWUNIT");
  l.CDPDCODE = text("CDPDCODE");
  l.CDBHNO = text("CDBHNO");
  l.CDDATE = date_of(s_, "CDDATE");
  l.CDAMOUNT = num(s_, "CDAMOUNT");
  l.CDBASEQTY = num(s_, "CDBASEQTY");
  l.CDFREEQTY = num(s_, "CDFREEQTY");
  l.CDPRICE = num(s_, "CDPRICE");
  l.CDLESSBY = num(s_, "CDLESSBY");
  l.CDDISCOUNT = num(s_, "CDDISCOUNT");
  l.CDBOXSIZE = num(s_, "CDBOXSIZE");
  l.CDTXSEQNO = text("CDTXSEQNO");
  l.CDTXMETHOD = text("CDTXMETHOD");
  l.CDTAXAC = s_.FIELDGET(Usual("CDTAXAC"));
  l.CDRTTYPE = text("CDRTTYPE");
  l.CDMRP = num(s_, "CDMRP");
  l.CDEXTDON = s_.FIELDGET(Usual("CDEXTDON"));
  l.CDTPR = num(s_, "CDTPR");
  l.disc_type = GETDISCTYPE(s_);
  l.sch_disc = GETSCHDISC(s_);
  l.sdisc_type = GETSDISCTYPE(s_);
  l.lot_disc = GETLOTDISC(s_);
  return l;
}

std::string NoteLineCursor::order() {
  const int n = s_.INDEXORD();
  if (n == 0) return {};
  const Usual name = s_.ORDERINFO(5, Usual(n));  // the order's name
  return name.is_string() ? name.str() : std::string();
}

util::CDAMTINFO CRDRDTLSERVER::CALCRECAMT(util::NoteHeaderTable* header, const Usual& tax_types,
                                          const Usual& batches, std::optional<int> option,
                                          util::NoteTaxSummary* summary, const Usual& pminfo,
                                          util::NoteServices& services) {
  NoteLineCursor lines(*this);
  return util::CALCCDRECAMT(lines, header, tax_types, batches, option, summary, pminfo, Usual(), services);
}


// ============================================================ line views and queries

namespace {

// An entry number as keys and lists hold it: six digits, zero-filled.
std::string six(long number) { return util::pad_left(std::to_string(number), util::kEntryNoWidth, '0'); }
// A one-letter key part as the field holds it: a blank for none.
std::string one(std::string_view letter) { return desc::pad(letter, 1); }
std::string invoice_key(std::string_view kind, std::string_view series, long number) {
  return one(kind) + one(series) + six(number);
}
std::string note_of(std::string_view series, std::string_view sub_series, long number) {
  return one(series) + one(sub_series) + six(number);
}
long long_of(DBFSERVER& s, const char* field) { return static_cast<long>(num(s, field)); }
std::string letter(DBFSERVER& s, const char* field) { return text_of(s.FIELDGET(Usual(field))); }

// Does the current line belong to the note (series, entry, sub-series)?
bool on_note(DBFSERVER& s, std::string_view series, long number, std::string_view sub_series) {
  return !s.EOF_() && letter(s, "CDSERIES") == one(series) && long_of(s, "CDSEQNO") == number &&
         letter(s, "CDSSR") == one(sub_series);
}
// Is the current line adjusted against the invoice?
bool on_invoice(DBFSERVER& s, std::string_view kind, long number, std::string_view series) {
  return !s.EOF_() && letter(s, "CDSICMSR") == one(kind) && long_of(s, "CDSICMNO") == number &&
         letter(s, "CDSICMSERI") == one(series);
}
bool stock_control_in(std::string_view set) {
  const std::string control = settings::has_sysconst() ? settings::sysconst().STOCKCTRL : std::string("1");
  return kind_in(control, set);
}
// The free share of a quantity under the line's scheme, to one decimal.
double free_share(DBFSERVER& s, double quantity) {
  const double base = num(s, "CDBASEQTY"), free = num(s, "CDFREEQTY");
  const double divisor = base + free;
  return divisor == 0 ? 0 : money::round(quantity * free / divisor, 1);
}

}  // namespace

namespace {
CRDRDTLSERVER& line_server(rt::Object& o) { return static_cast<CRDRDTLSERVER&>(o); }
const Usual& rt_arg(std::span<const Usual> a, std::size_t i) {
  static const Usual nil;
  return i < a.size() ? a[i] : nil;
}
}  // namespace

DBFSERVER* CRDRDTLSERVER::assigned(const Usual& table) {
  DBFSERVER* t = server_in(table);
  return t && t->USED() ? t : nullptr;
}

bool CRDRDTLSERVER::account_line() { return kind_in(letter(*this, "CDTYPE"), "CD"); }

std::string CRDRDTLSERVER::CDBOXLOOSEFLAG() { return num(*this, "CDBOXSIZE") > 1 ? "*" : " "; }

std::string CRDRDTLSERVER::CDBOXLOOSEQTY() {
  return GETBOXLOOSEQTY(num(*this, "CDQTY"), num(*this, "CDBOXSIZE"), 2, 15);
}

std::string CRDRDTLSERVER::CDSCHEME() {
  const std::string base = util::pad_left(std::to_string(static_cast<long>(num(*this, "CDBASEQTY"))), 4);
  return base + "+" + util::trim(std::to_string(static_cast<long>(num(*this, "CDFREEQTY"))));
}

std::string CRDRDTLSERVER::PRODUCTCODE() {
  return account_line() ? letter(*this, "CDPOSTAC") : letter(*this, "CDPDCODE");
}

Array CRDRDTLSERVER::CDPRICEDETAIL() {
  return Array{FIELDGET(Usual("CDPRICE")), FIELDGET(Usual("CDBOXSIZE"))};
}

double CRDRDTLSERVER::CDABSAMOUNT() { return std::abs(num(*this, "CDAMOUNT")); }

std::string CRDRDTLSERVER::CDPDACNAME() {
  DBFSERVER* t = assigned(account_line() ? ACCOUNT : PRODTBL);
  if (!t) return {};
  t->SEEK(Usual(PRODUCTCODE()));
  return letter(*t, account_line() ? "ACNAME" : "PDNAME");
}

std::string CRDRDTLSERVER::CDPDPACKSTATION() {
  if (account_line()) {
    DBFSERVER* t = assigned(ACCOUNT);
    if (!t) return {};
    t->SEEK(Usual(letter(*this, "CDPOSTAC")));
    return letter(*t, "ACSTATION");
  }
  auto* products = dynamic_cast<PRODUCT*>(assigned(PRODTBL));
  if (!products) return {};
  std::string packing;
  return products->GETPACKSIZE(packing, num(*this, "CDBOXSIZE"), letter(*this, "CDPDCODE"));
}

std::string CRDRDTLSERVER::CDDISCTPRDISP() {
  const std::string type = GETDISCTYPE(*this);
  double discount = num(*this, "CDDISCTPR");
  if (type == "W") {
    double weight = 1;
    if (DBFSERVER* t = assigned(PRODTBL); t && t->SEEK(Usual(letter(*this, "CDPDCODE"))))
      weight = std::max(1.0, num(*t, "PDWT"));
    discount /= weight;
  }
  return util::TRANS(Usual(discount), "999.99") + type;
}

std::optional<std::string> CRDRDTLSERVER::note_stock_refusal(std::string_view series, long number, PRODUCT& products,
                                                             DBFSERVER* batches, std::string_view location,
                                                             std::string_view sub_series) {
  if (stock_control_in("3/4") || (settings::has_sysconst() && settings::sysconst().STFALLOW)) return std::nullopt;
  if (!USED()) return std::nullopt;
  // The incoming goods of each product and batch, summed over the note, so
  // that two lines of one batch are tested together.
  std::vector<std::pair<std::pair<std::string, std::string>, double>> incoming;
  {
    QuietTable quiet(*this);
    KeepOrder keep(*this, true);
    SETORDER(Usual("CD_NO"));
    SEEK(Usual(note_of(series, sub_series, number)), Usual(true));
    for (; on_note(*this, series, number, sub_series); SKIP()) {
      if (!kind_in(letter(*this, "CDTYPE"), "RT") || num(*this, "CDPHSEQNO") != 0) continue;
      const std::pair<std::string, std::string> id{letter(*this, "CDPDCODE"), letter(*this, "CDBHNO")};
      auto it = std::find_if(incoming.begin(), incoming.end(), [&](const auto& e) { return e.first == id; });
      if (it == incoming.end())
        incoming.push_back({id, num(*this, "CDQTY")});
      else
        it->second += num(*this, "CDQTY");
    }
  }
  for (const auto& [id, quantity] : incoming)
    if (auto refused = products.new_stock_refusal(batches, id.first, "", id.second, "", quantity, 0, location))
      return refused;
  return std::nullopt;
}

bool CRDRDTLSERVER::UPDATESTOCKFORONEREC(bool reverse, int option, DBFSERVER* products, BATCH* batches,
                                         BATCH* expired, std::string_view location, std::string* why) {
  if (!stock_control_in("1/2/4")) return true;
  const std::string kind = letter(*this, "CDTYPE");
  if ((option == 6 || option == 2) && util::GETCDSR(letter(*this, "CDSICMSR")) != letter(*this, "CDSERIES") &&
      !kind_in(kind, "MT"))
    return true;
  const std::string code = letter(*this, "CDPDCODE"), batch = letter(*this, "CDBHNO");
  const std::string line = "the " + kind + " line of " + util::trim(code) + " batch " + util::trim(batch) +
                           " on note " + letter(*this, "CDSERIES") + letter(*this, "CDSSR") +
                           six(long_of(*this, "CDSEQNO"));
  auto fail = [&](const std::string& reason) {
    const std::string text = "Posting the stock of " + line + ": " + reason + "; nothing of the line is posted";
    log_line(text);
    if (why) *why = text;
    return false;
  };
  const bool moves = kind_in(kind, "RMNT") && num(*this, "CDPHSEQNO") == 0;
  const bool spoilt = kind_in(kind, "EB");
  if (!moves && !spoilt) return true;

  BATCH* target = moves ? batches : expired;
  const char* table = moves ? "batch" : "expiry/breakage batch";
  if (!target || !target->USED()) return fail(std::string("the ") + table + " table is not open");
  if (!target->SEEKBATCH(code, batch)) return fail(std::string("the ") + table + " is not found");
  double quantity = 0, sign = 1;
  if (moves) {
    if (!products || !products->USED()) return fail("the product table is not open");
    KeepOrder keep(*products);
    products->SETORDER(Usual("PD_CD"));
    if (!products->SEEK(Usual(code))) return fail("the product is not found");
  }
  if (moves) {
    sign = kind_in(kind, "RT") ? 1 : -1;
    quantity = num(*this, "CDQTY");
  } else {
    sign = (option == 4 || option == 6) ? -1 : 1;
    quantity = DECCDQTY(num(*this, "CDQTY"), num(*this, "CDLOWUNIT"));
  }
  if (reverse) sign = -sign;
  const double moved = sign * quantity, free = sign * free_share(*this, quantity);

  // The batch (and product) rows are held before the location row changes,
  // so that the location is posted only when the balances can follow.
  if (!target->RLOCK()) return fail(std::string("the ") + table + " row is in use by another station");
  if (moves && !products->RLOCK()) {
    target->UNLOCK(target->RECNO());
    return fail("the product row is in use by another station");
  }
  auto unlock_rows = [&] {
    target->UNLOCK(target->RECNO());
    if (moves) products->UNLOCK(products->RECNO());
  };
  const bool at_location = moves && !util::trim(location).empty();
  if (at_location) {
    const LocationStockResult r =
        UPDSTKLOCWISE("", location, code, batch, moved, reverse, sign * num(*target, "BHOPFRQTY"),
                      sign * num(*target, "BHCURFRQTY"));
    if (!r.ok()) {
      unlock_rows();
      return fail(r.message());
    }
  }
  if (!target->UPDATEBHPDBAL(moves ? products : nullptr, moved, free)) {
    unlock_rows();
    // The location took the quantity: take it back so that no figure drifts.
    if (at_location) UPDSTKLOCWISE(location, "", code, batch, moved, true);
    return fail(std::string("the ") + table + " balances could not be written");
  }
  return true;
}

Array& CRDRDTLSERVER::UPDCDACARRAY(Array& account_lines) {
  if (account_line())
    account_lines.add(Usual(Array{FIELDGET(Usual("CDPOSTAC")), FIELDGET(Usual("CDAMOUNT")), FIELDGET(Usual("CDTYPE"))}));
  return account_lines;
}

std::vector<std::string> CRDRDTLSERVER::CDTOTAXSYSINVOICE(util::NoteTaxSummary* summary, util::NoteHeaderTable* header,
                                                          const Usual& tax_types, const Usual& batches,
                                                          std::string_view kind, long number, const Usual& pminfo,
                                                          std::optional<int> option, Array& account_lines,
                                                          std::string_view series, util::NoteServices& services) {
  std::vector<std::string> notes;
  account_lines = Array();
  if (!USED()) return notes;
  QuietTable quiet(*this);
  KeepOrder keep(*this);
  SETORDER(Usual(LCR2DTL ? "CD2_SINO" : "CD_SINO"));
  SEEK(Usual(invoice_key(kind, series, number)));
  NoteLineCursor lines(*this);
  for (; on_invoice(*this, kind, number, series); SKIP()) {
    const std::string note = letter(*this, "CDSERIES") + six(long_of(*this, "CDSEQNO"));
    if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(note);
    UPDCDACARRAY(account_lines);
    util::CALCCDRECAMT(lines, header, tax_types, batches, option, summary, pminfo, Usual(), services);
  }
  return notes;
}

std::string CRDRDTLSERVER::SICMNODIRECT(std::string_view series, long number, bool& direct,
                                        std::string_view sub_series) {
  direct = false;
  std::string list;
  if (!USED()) return list;
  QuietTable quiet(*this);
  KeepOrder keep(*this, true);
  SEEK(Usual(note_of(series, sub_series, number)), Usual(true));
  for (; on_note(*this, series, number, sub_series); SKIP()) {
    if (num(*this, "CDSICMNO") == 0)
      direct = true;
    else
      list += invoice_key(letter(*this, "CDSICMSR"), letter(*this, "CDSICMSERI"), long_of(*this, "CDSICMNO")) + ",";
    process_pending_events();
  }
  if (!list.empty())
    list.pop_back();
  else
    direct = false;
  return list;
}

namespace {

// Adds the current line's amount to the result or, for rate type "M", to
// the second total; replacements count negative.
void add_note_amount(DBFSERVER& s, double& result, double& second) {
  const double amount = std::abs(num(s, "CDAMOUNT"));
  const double value = kind_in(letter(s, "CDTYPE"), "MT") ? -amount : amount;
  (letter(s, "CDRTTYPE") == "M" ? second : result) += value;
}

}  // namespace

double CRDRDTLSERVER::GETCDAMTINVOICE(std::string_view kind, long number, double& second, std::string_view series) {
  second = 0;
  double result = 0;
  if (!USED()) return result;
  SEEK(Usual(invoice_key(kind, series, number)), Usual(true));
  for (; on_invoice(*this, kind, number, series); SKIP()) {
    add_note_amount(*this, result, second);
    process_pending_events();
  }
  return result;
}

double CRDRDTLSERVER::GETCDAMTDIRECT(std::string_view series, long number, double& second) {
  second = 0;
  double result = 0;
  if (!USED()) return result;
  if (EOF_() || letter(*this, "CDSERIES") != series || long_of(*this, "CDSEQNO") != number) {
    // Not on the note: its first line under any sub-series, found on
    // CD_NO; the walk then reads on in the caller's order.
    std::int64_t first = 0;
    {
      KeepOrder keep(*this);
      SETORDER(Usual("CD_NO"));
      for (SEEK(Usual(std::string(series)), Usual(true)); !EOF_() && letter(*this, "CDSERIES") == series; SKIP())
        if (long_of(*this, "CDSEQNO") == number) {
          first = RECNO();
          break;
        }
    }
    if (first == 0) return result;
    GOTO(first);
  }
  for (; !EOF_() && letter(*this, "CDSERIES") == series && long_of(*this, "CDSEQNO") == number; SKIP()) {
    add_note_amount(*this, result, second);
    process_pending_events();
  }
  return result;
}

bool CRDRDTLSERVER::is_pending(const char* tag, bool with_series, std::string_view series, long number, bool* partly,
                               std::string& invoices, std::string_view sub_series) {
  invoices.clear();
  bool pending = false, adjusted = false;
  if (USED()) {
    QuietTable quiet(*this);
    KeepOrder keep(*this);
    SETORDER(Usual(tag));
    SEEK(Usual(note_of(series, sub_series, number)));
    for (; on_note(*this, series, number, sub_series); SKIP()) {
      if (num(*this, "CDSICMNO") == 0) {
        pending = true;
        if (!partly) break;
        continue;
      }
      adjusted = true;
      const std::string key = letter(*this, "CDSICMSR") + (with_series ? letter(*this, "CDSICMSERI") : std::string()) +
                              six(long_of(*this, "CDSICMNO")) + ",";
      // Keys have one width, so a whole key is found only at a key's start.
      bool listed = false;
      for (std::size_t at = 0; at + key.size() <= invoices.size(); at += key.size())
        if (invoices.compare(at, key.size(), key) == 0) listed = true;
      if (!listed) invoices += key;
    }
  }
  if (partly) *partly = pending && adjusted;
  return pending;
}

bool CRDRDTLSERVER::ISPENDING(std::string_view series, long number, bool* partly, std::string& invoices,
                              std::string_view sub_series) {
  return is_pending("CD_NO", true, series, number, partly, invoices, sub_series);
}

bool CRDRDTLSERVER::ISPENDINGRET(std::string_view series, long number, bool* partly, std::string& invoices,
                                 std::string_view sub_series) {
  return is_pending("CD2_NO", false, series, number, partly, invoices, sub_series);
}

bool CRDRDTLSERVER::ISPENDINGREPL(std::string_view series, long number, std::string_view sub_series) {
  if (!USED()) return true;
  QuietTable quiet(*this);
  SEEK(Usual(note_of(series, sub_series, number)));
  for (; on_note(*this, series, number, sub_series); SKIP())
    if (letter(*this, "CDTYPE") == "M") return false;
  return true;
}

std::vector<std::string> CRDRDTLSERVER::ALLCRDRNOARRAYOFINVOICE(std::string_view kind, long number,
                                                                std::string_view series) {
  std::vector<std::string> notes;
  if (!USED()) return notes;
  KeepOrder keep(*this, true);
  QuietTable quiet(*this);
  SETORDER(Usual("CD_SINO"));
  SEEK(Usual(invoice_key(kind, series, number)));
  for (; on_invoice(*this, kind, number, series); SKIP()) {
    const std::string note = util::note_key(letter(*this, "CDSERIES"), letter(*this, "CDSSR"), long_of(*this, "CDSEQNO"));
    if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(note);
  }
  return notes;
}

Array CRDRDTLSERVER::GETCDACARRAYINVOICE(std::string_view kind, long number, std::string_view series) {
  Array lines;
  if (!USED()) return lines;
  QuietTable quiet(*this);
  KeepOrder keep(*this);
  SETORDER(Usual(LCR2DTL ? "CD2_SINO" : "CD_SINO"));
  SEEK(Usual(invoice_key(kind, series, number)));
  for (; on_invoice(*this, kind, number, series); SKIP()) UPDCDACARRAY(lines);
  return lines;
}

const rt::ClassInfo& CRDRDTLSERVER::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("CRDRDTLSERVER", &PDBFSERVER::klass())
          .ivar(
              "PRODTBL", [](rt::Object& o) { return static_cast<CRDRDTLSERVER&>(o).PRODTBL; },
              [](rt::Object& o, const Usual& v) { static_cast<CRDRDTLSERVER&>(o).PRODTBL = v; })
          .ivar(
              "ACCOUNT", [](rt::Object& o) { return static_cast<CRDRDTLSERVER&>(o).ACCOUNT; },
              [](rt::Object& o, const Usual& v) { static_cast<CRDRDTLSERVER&>(o).ACCOUNT = v; })
          .ivar(
              "LCR2DTL", [](rt::Object& o) { return Usual(static_cast<CRDRDTLSERVER&>(o).LCR2DTL); },
              [](rt::Object& o, const Usual& v) { static_cast<CRDRDTLSERVER&>(o).LCR2DTL = logic_of(v); })
          .access("CDBOXLOOSEFLAG", [](rt::Object& o) { return Usual(line_server(o).CDBOXLOOSEFLAG()); })
          .access("CDBOXLOOSEQTY", [](rt::Object& o) { return Usual(line_server(o).CDBOXLOOSEQTY()); })
          .access("CDSCHEME", [](rt::Object& o) { return Usual(line_server(o).CDSCHEME()); })
          .access("PRODUCTCODE", [](rt::Object& o) { return Usual(line_server(o).PRODUCTCODE()); })
          .access("CDPRICEDETAIL", [](rt::Object& o) { return Usual(line_server(o).CDPRICEDETAIL()); })
          .access("CDABSAMOUNT", [](rt::Object& o) { return Usual(line_server(o).CDABSAMOUNT()); })
          .access("CDPDACNAME", [](rt::Object& o) { return Usual(line_server(o).CDPDACNAME()); })
          .access("CDPDPACKSTATION", [](rt::Object& o) { return Usual(line_server(o).CDPDPACKSTATION()); })
          .access("CDDISCTPRDISP", [](rt::Object& o) { return Usual(line_server(o).CDDISCTPRDISP()); })
          .method("PREPOSTCHANGE", [](rt::Object& o, std::span<const Usual>) {
            return Usual(line_server(o).PREPOSTCHANGE());
          })
          .method("ISPENDINGREPL", [](rt::Object& o, std::span<const Usual> a) {
            return Usual(line_server(o).ISPENDINGREPL(text_of(rt_arg(a, 0)), static_cast<long>(number_of(rt_arg(a, 1))),
                                                      text_of(rt_arg(a, 2))));
          })
          .method("ALLCRDRNOARRAYOFINVOICE", [](rt::Object& o, std::span<const Usual> a) {
            Array keys;
            for (const std::string& k : line_server(o).ALLCRDRNOARRAYOFINVOICE(
                     text_of(rt_arg(a, 0)), static_cast<long>(number_of(rt_arg(a, 1))), text_of(rt_arg(a, 2))))
              keys.add(Usual(k));
            return Usual(keys);
          })
          .method("UPDCDACARRAY", [](rt::Object& o, std::span<const Usual> a) {
            // The array is shared with the caller's variable: lines appended
            // here are the caller's.
            if (!rt_arg(a, 1).is_array()) return Usual(Array());
            Array lines = rt_arg(a, 1).as_array();
            return Usual(line_server(o).UPDCDACARRAY(lines));
          })
          .method("GETCDACARRAYINVOICE", [](rt::Object& o, std::span<const Usual> a) {
            return Usual(line_server(o).GETCDACARRAYINVOICE(
                text_of(rt_arg(a, 0)), static_cast<long>(number_of(rt_arg(a, 1))), text_of(rt_arg(a, 3))));
          });
  return c;
}

const rt::ClassInfo& CRDRDTL::klass() {
  static const rt::ClassInfo c =
      table_class<CRDRDTL>("CRDRDTL", CRDRDTLSERVER::klass())
          .method("EXSTOCKARRAYASON", [](rt::Object& o, std::span<const Usual> a) {
            auto server = [&a](std::size_t i) -> DBFSERVER* {
              if (i >= a.size() || !a[i].is_object()) return nullptr;
              return dynamic_cast<DBFSERVER*>(a[i].as_object().get());
            };
            DBFSERVER *sup = server(2), *exb = server(3), *bh = server(4), *st = server(5);
            if (!sup || !exb || !bh || !st) return Usual(Array());
            return Usual(static_cast<CRDRDTL&>(o).EXSTOCKARRAYASON(
                !a.empty() ? text_of(a[0]) : std::string(),
                a.size() > 1 && a[1].is_date() ? a[1].as_date() : rt::Date(), *sup, *exb, *bh, *st));
          });
  return c;
}

Array CRDRDTL::FIELDDESC() const { return note_line_fields(false); }
Array CRDRDTL::INDEXLIST() const { return line_index("CRDRDTL.CDX", "CD_"); }

void CRDRDTL::PREINIT(const Usual& arg) {
  LCR2DTL = false;
  PDBFSERVER::PREINIT(arg);
}

bool CRDRDTL::POSTCHANGE(const Usual& old_structure, const Usual&) {
  bool all = migrate_lines(*this, UDBFSHARED, old_structure, true);
  all &= fill_adjustments(*this);
  return all;
}

Array CRDRDTL::EXSTOCKARRAYASON(std::string_view code_arg, rt::Date as_on, DBFSERVER& supplier_lines,
                                DBFSERVER& expired_batches, DBFSERVER& batches, DBFSERVER& stock) {
  Array rows;
  if (as_on.empty()) {
    const Usual current = global_setting(Symbol("CURRENTDATE"));
    as_on = current.is_date() ? current.as_date() : rt::Date::today();
  }
  // The product code as the keys hold it.
  const std::string code = desc::pad(util::rtrim(code_arg), 12);
  const std::string code_trimmed = util::rtrim(code);

  auto batches_of = [&](DBFSERVER& t, bool expired) {
    KeepOrder keep(t);
    if (!t.SETORDER(Usual("BH_PX"))) return;
    t.SEEK(Usual(code), Usual(true));
    for (; !t.EOF_() && trimmed(t, "BHPDCODE") == code_trimmed; t.SKIP()) {
      process_pending_events();
      const Usual number = t.FIELDGET(Usual("BHNO"));
      if (expired)
        rows.add(Usual(Array{number, Usual(num(t, "BHOPQTY"))}));
      else if (!has_batch(rows, util::rtrim(text_of(number))))
        rows.add(Usual(Array{number, Usual(0.0)}));
    }
  };
  batches_of(expired_batches, true);
  batches_of(batches, false);

  {
    // Godown breakage: every "B" line of the batch up to the date. The tag
    // puts the sub-series before the date, so a later line of one
    // sub-series may stand before an earlier line of the next: such lines
    // are passed over, not taken as the end.
    KeepOrder keep(stock);
    if (stock.SETORDER(Usual("ST_PB"))) {
      for (std::size_t i = 1; i <= rows.size(); ++i) {
        Array row = rows[i].as_array();
        const std::string batch = text_of(row[1]);
        const std::string batch_trimmed = util::rtrim(batch);
        stock.SEEK(Usual(code + batch + "B"), Usual(true));
        double added = 0;
        for (; !stock.EOF_(); stock.SKIP()) {
          process_pending_events();
          if (trimmed(stock, "STPDCODE") != code_trimmed || trimmed(stock, "STBHNO") != batch_trimmed ||
              text_of(stock.FIELDGET(Usual("STSR"))) != "B")
            break;
          if (date_of(stock, "STDATE") > as_on) continue;
          added += num(stock, "STQTYIN") + std::trunc(num(stock, "STFREEQTY")) + num(stock, "STREPLQTY");
        }
        row[2] = Usual(row[2].as_double() + added);
      }
    }
  }

  add_note_lines(*this, "CD_DT", code, as_on, 1, rows);
  add_note_lines(supplier_lines, "CD2_DT", code, as_on, -1, rows);
  return rows;
}

const rt::ClassInfo& CR2DTL::klass() {
  static const rt::ClassInfo c = table_class<CR2DTL>("CR2DTL", CRDRDTLSERVER::klass())
                                     .method("SETORDER", [](rt::Object& o, std::span<const Usual> a) {
                                       return Usual(static_cast<CR2DTL&>(o).SETORDER(
                                           a.empty() ? Usual() : a[0], a.size() > 1 ? a[1] : Usual()));
                                     });
  return c;
}

Array CR2DTL::FIELDDESC() const { return note_line_fields(true); }
Array CR2DTL::INDEXLIST() const { return line_index("CR2DTL.CDX", "CD2_"); }

void CR2DTL::PREINIT(const Usual& arg) {
  LCR2DTL = true;
  PDBFSERVER::PREINIT(arg);
}

bool CR2DTL::SETORDER(const Usual& order, const Usual& file) {
  if (!order.is_string()) return DBFSERVER::SETORDER(order, file);
  return DBFSERVER::SETORDER(Usual(supplier_line_tag(order.str())), file);
}

bool CR2DTL::POSTCHANGE(const Usual& old_structure, const Usual&) {
  return migrate_lines(*this, UDBFSHARED, old_structure, false);
}

}  // namespace quim::data::inventory
