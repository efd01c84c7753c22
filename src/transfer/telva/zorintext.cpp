#include "transfer/telva/zorintext.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "data/inventory/masters/group.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/parties/customer.h"
#include "data/inventory/parties/supplier.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/cstock.h"
#include "transfer/orx/masters.h"
#include "transfer/sourcetable.h"
#include "util/scramble.h"

namespace quim::transfer {

namespace fs = std::filesystem;
namespace inv = data::inventory;

std::string scramble_plain_by_field(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    // Completion lines go whole, their line end scrambled with them.
    if (l.rfind("F", 0) == 0) {
      out += util::ENCRYPT(l, kTextKey);
      continue;
    }
    const std::string_view body(l.data(), l.size() >= 2 ? l.size() - 2 : l.size());
    std::size_t at = 0;
    while (at < body.size()) {
      const std::size_t bar = body.find('|', at);
      const std::size_t end = bar == std::string_view::npos ? body.size() : bar + 1;
      out += util::ENCRYPT(body.substr(at, end - at), kTextKey);
      at = end;
    }
    // The line end is scrambled on its own, and a text of white space
    // only is what the scrambler gives back unchanged.
    out += l.substr(body.size());
  }
  return out;
}

namespace {

// The decimals a quotient of loose units is written with.
constexpr int kQuotientDecimals = 2;

bool has_letter(const std::string& letter, std::string_view set) {
  return letter.size() == 1 && set.find(letter[0]) != std::string_view::npos;
}

// The fields of a Zorin stock row, found once.
struct StockFields {
  int product = 0, batch = 0, date = 0, letter = 0, sub_kind = 0, series = 0, number = 0, whole = 0, loose = 0,
      factor = 0, free = 0, discount = 0, rate = 0, tax = 0;
  explicit StockFields(SourceTable& s)
      : product(s.pos("PDCD")),
        batch(s.pos("BHNO")),
        date(s.pos("STDATE")),
        letter(s.pos("STSR")),
        sub_kind(s.pos("STISEQSR")),
        series(s.pos("STSEQSR")),
        number(s.pos("STSEQNO")),
        whole(s.pos("TOTQTY1")),
        loose(s.pos("TOTQTY2")),
        factor(s.pos("CONVFACTOR")),
        free(s.pos("STFREEQTY")),
        discount(s.pos("NETDISCRT", false)),
        rate(s.pos("RATE")),
        tax(s.pos("TXCD", false)) {}

  // TOTQTY1 + TOTQTY2 / CONVFACTOR; whole while the factor is 0.
  Num quantity(SourceTable& s) const {
    const double f = s.number(factor);
    if (f == 0) return Num{s.number(whole), 0};
    return Num{s.number(whole) + s.number(loose) / f, kQuotientDecimals};
  }
};

// A Zorin header file's rows of the period in date order (ties in file
// order): their record numbers.
std::vector<std::int64_t> headers_in_order(SourceTable& t, const char* date_field, const TextPeriod& p) {
  struct Found {
    rt::Date date;
    std::int64_t recno;
  };
  std::vector<Found> found;
  const int d = t.pos(date_field);
  for (t.go_top(); !t.eof(); t.skip()) {
    const rt::Date date = t.date(d);
    if (date.empty() || date < p.from || date > p.upto) continue;
    found.push_back({date, t.recno()});
  }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.date < b.date; });
  std::vector<std::int64_t> out;
  out.reserve(found.size());
  for (const Found& f : found) out.push_back(f.recno);
  return out;
}

// ---- the plain file ------------------------------------------------------------------

class ZorinPlainRun {
 public:
  explicit ZorinPlainRun(const TextExportRequest& r) : r_(r), file_(r.stockist_code, r.period) {}
  void run(TextExportResult& result);

 private:
  void status(const std::string& text) {
    if (r_.status) r_.status(text);
  }
  void open_tables();
  void product();
  void documents();
  // The net whole units of a product's rows (of one batch, or all for an
  // empty one) dated before `before`, by the stock table's own rules.
  double moved_before(const std::string& product, const std::string& batch, rt::Date before);

  const TextExportRequest& r_;
  PlainSalesFile file_;
  SourceTable stock_, history_, products_, groups_, taxes_, batches_, suppliers_;
  std::size_t batch_width_ = 10;
  std::set<std::pair<std::string, std::string>> reported_;  // (product, batch) given a T2 record
};

void ZorinPlainRun::open_tables() {
  const std::string& f = r_.data_folder;
  stock_.open<inv::C_STOCK>(f, "ST_DT", true);
  // A second cursor for the batch quantities: the period's scan keeps its place.
  history_.open<inv::C_STOCK>(f, "ST_DT", true);
  products_.open<inv::PRODUCT>(f, "PD_GP", true);
  groups_.open<inv::GROUP>(f, "GP_CD", true);
  taxes_.open<inv::TAXTYPE>(f, "TX_NO", true);
  batches_.open<inv::BATCH>(f, "BH_PB", true);
  suppliers_.open<inv::SUPPLIER>(f, "SU_CD", false);
  batch_width_ = batch_key_width(batches_);
}

double ZorinPlainRun::moved_before(const std::string& product, const std::string& batch, rt::Date before) {
  auto* s = dynamic_cast<inv::C_STOCK*>(history_.server());
  if (!s) return 0;
  double whole = 0, loose = 0;
  s->CALCQTY(product, batch, before, whole, loose);
  return whole;
}

void ZorinPlainRun::product() {
  const int p_code = products_.pos("PDCODE"), p_name = products_.pos("PDNAME"), p_pack = products_.pos("PDPACKING"),
            p_open = products_.pos("PDOPQTY"), p_disc = products_.pos("PDDISDT", false);
  const rt::Date from = r_.period.from, upto = r_.period.upto;
  const std::string code = products_.text(p_code);
  const std::string name = products_.text(p_name), packing = products_.text(p_pack);
  // A product discontinued before the period is not reported; one
  // discontinued within or after it still traded in it.
  const rt::Date discontinued = products_.date(p_disc);
  if (!discontinued.empty() && discontinued < from) return;
  status("Generate Data For Product " + code);

  ProductRecord rec;
  rec.code = code;
  rec.name = name;
  rec.packing = packing;
  // The stock on the eve of the period: the stored opening and every
  // movement before the first day.
  rec.opening = Num{products_.number(p_open) + moved_before(code, "", from), 0};
  rec.closing = rec.opening;
  bool sold = false;

  const StockFields s(stock_);
  const int b_code = batches_.pos("BHPDCODE"), b_no = batches_.pos("BHNO"), b_expiry = batches_.pos("BHEXPIRY"),
            b_open = batches_.pos("BHOPQTY"), b_sell = batches_.pos("BHSPRICE"), b_trade = batches_.pos("BHTPRICE"),
            b_mrp = batches_.pos("BHMRP");
  const std::string key_code = pad_right(trim(code), static_cast<std::size_t>(stock_.field_width("PDCD")));
  const std::string batch_code = pad_right(trim(code), static_cast<std::size_t>(batches_.field_width("BHPDCODE")));
  // A batch's stock at the end of the period: its stored opening and its
  // movements up to and including the last day.
  auto batch_quantity = [&](double opening, const std::string& batch) {
    return Num{opening + moved_before(code, trim(batch), upto + 1), 0};
  };

  stock_.seek_key(rt::Usual(key_code + from.dtos()), true);
  for (; !stock_.eof(); stock_.skip()) {
    if (trim(stock_.text(s.product)) != trim(code) || stock_.date(s.date) > upto) break;
    const std::string row_batch = stock_.text(s.batch);
    std::string batch_no;
    rt::Date expiry;
    double batch_open = 0;
    if (batches_.seek(batch_code + pad_left(row_batch, batch_width_))) {
      batch_no = batches_.text(b_no);
      expiry = batches_.date(b_expiry);
      batch_open = batches_.number(b_open);
    }
    if (reported_.insert({trim(code), trim(batch_no)}).second)
      file_.add(BatchRecord{name, packing, batch_no, expiry, batch_quantity(batch_open, row_batch)});

    const std::string letter = trim(stock_.text(s.letter));
    const std::string sub = trim(stock_.text(s.sub_kind));
    const bool kept_out = has_letter(sub, "MPeb");
    const Num quantity = s.quantity(stock_);
    if (has_letter(letter, "IH")) {
      sold = true;
      rec.sales += quantity;
      rec.free += Num{stock_.number(s.free), 2};
    } else if (has_letter(letter, "oi")) {
      if (!kept_out) rec.sales_returns += quantity;
    } else if ((letter == "U" && (sub == "-" || sub == "+")) || letter == "D") {
      rec.adjustments += quantity;
    } else if (has_letter(letter, "PKQ")) {
      rec.purchases += quantity;
    } else if (has_letter(letter, "Tt")) {
      if (!kept_out) rec.purchase_returns += quantity;
    }
    if (!has_letter(letter, "DN")) {
      if (inv::is_receipt_kind(letter, sub))
        rec.closing += quantity;
      else
        rec.closing -= quantity;
    }
  }

  // The product's batches: prices of the last, and those with stock not
  // yet reported.
  batches_.seek_key(rt::Usual(batch_code), true);
  for (; !batches_.eof(); batches_.skip()) {
    if (trim(batches_.text(b_code)) != trim(code)) break;
    rec.selling = Num{batches_.number(b_sell), 2};
    rec.trade = Num{batches_.number(b_trade), 2};
    rec.mrp = Num{batches_.number(b_mrp), 2};
    const std::string no = batches_.text(b_no);
    if (reported_.count({trim(code), trim(no)})) continue;
    const Num quantity = batch_quantity(batches_.number(b_open), no);
    if (quantity.value > 0 && reported_.insert({trim(code), trim(no)}).second)
      file_.add(BatchRecord{name, packing, no, batches_.date(b_expiry), quantity});
  }

  // Without stock at the end the product is reported only when it sold.
  if (rec.closing.value <= 0 && !sold) return;
  add_group_and_tax(rec, products_, groups_, taxes_);
  file_.add(rec);
}

void ZorinPlainRun::documents() {
  SourceTable headers;
  if (!headers.open_file("C_PIHDR.DBF", r_.data_folder, false)) return;
  const int h_no = headers.pos("PHSEQNO"), h_supplier = headers.pos("SUPCD"), h_bill = headers.pos("BILLNO"),
            h_bill_date = headers.pos("BILLDT"), h_net = headers.pos("NETAMT");
  const int net_decimals = headers.decimals(h_net);
  const int s_name = suppliers_.present() ? suppliers_.pos("SUNAME") : 0;
  for (const std::int64_t recno : headers_in_order(headers, "PHDATE", r_.period)) {
    headers.go_to(recno);
    const std::string supplier = headers.text(h_supplier);
    std::string name;
    if (suppliers_.present() && !trim(supplier).empty() && suppliers_.seek(supplier)) name = suppliers_.text(s_name);
    status("Generating Invoice P" + std::to_string(static_cast<long>(headers.number(h_no))) + ",Please Wait....");
    file_.add(DocumentRecord{supplier, name, headers.text(h_bill), headers.date(h_bill_date),
                             Num{headers.number(h_net), net_decimals}});
  }
}

void ZorinPlainRun::run(TextExportResult& result) {
  const std::string folder = plain_destination(r_, result);
  open_tables();
  for_each_group_product(products_, r_.groups, [this] { product(); });
  documents();
  write_and_pack_plain(file_, scramble_plain_by_field(file_.lines()), folder, r_.period, result, r_.status);
}

// ---- the rural files -----------------------------------------------------------------

class ZorinRuralRun {
 public:
  explicit ZorinRuralRun(const TextExportRequest& r) : r_(r) {}
  void run(RuralExportResult& result);

 private:
  void status(const std::string& text) {
    if (r_.status) r_.status(text);
  }
  // The lines of the documents of one header file under `letter`.
  void documents(RuralRows& rows, const char* file, bool sales);

  const TextExportRequest& r_;
  RuralOutput* out_ = nullptr;
  SourceTable customers_, products_, groups_, taxes_, stock_, batches_;
  std::size_t batch_width_ = 10;
  int number_width_ = 6;
};

void ZorinRuralRun::documents(RuralRows& rows, const char* file, bool sales) {
  SourceTable headers;
  if (!headers.open_file(file, r_.data_folder, false)) return;
  const char* letter = sales ? "I" : "P";
  const int h_date = headers.pos(sales ? "SIDATE" : "PHDATE"), h_no = headers.pos(sales ? "SISEQNO" : "PHSEQNO"),
            h_series = headers.pos(sales ? "SISSR" : "PHSSR");
  // The customer of an invoice: SISTOCKIST, or CUCD where the file names
  // it so.
  const int h_party = sales && !headers.has("SISTOCKIST") ? headers.pos("CUCD") : headers.pos(sales ? "SISTOCKIST" : "SUPCD");
  const StockFields s(stock_);
  const int p_name = products_.pos("PDNAME"), p_pack = products_.pos("PDPACKING"),
            b_expiry = batches_.pos("BHEXPIRY"), t_rate = taxes_.pos("TXRSTRATE"), t_extra = taxes_.pos("TXABTRATE");
  const RuralNames& names = out_->names();
  for (const std::int64_t recno : headers_in_order(headers, sales ? "SIDATE" : "PHDATE", r_.period)) {
    headers.go_to(recno);
    const rt::Date date = headers.date(h_date);
    const long no = static_cast<long>(headers.number(h_no));
    const std::string series = headers.text(h_series), party = headers.text(h_party);
    status(std::string(sales ? "Generate Data For Sales Invoice No: " : "Generate Data For Purchase Invoice No: ") +
           series + digits(no, sales ? 6 : 5) + " Dated: " + date.dtoc());
    stock_.seek_prefix(letter + series + digits(no, number_width_));
    for (; !stock_.eof(); stock_.skip()) {
      if (stock_.text(s.letter) != letter || stock_.text(s.series) != series ||
          static_cast<long>(stock_.number(s.number)) != no)
        break;
      const std::string product = stock_.text(s.product), batch = stock_.text(s.batch);
      std::string name, packing, expiry;
      if (!trim(product).empty() && products_.seek(product)) {
        name = products_.text(p_name);
        packing = products_.text(p_pack);
      }
      const std::string batch_key =
          pad_right(trim(product), static_cast<std::size_t>(batches_.field_width("BHPDCODE"))) +
          pad_left(batch, batch_width_);
      if (batches_.seek(batch_key)) {
        const rt::Date e = batches_.date(b_expiry);
        if (!e.empty()) expiry = date_digits(e).substr(2);
      }
      const Num units = s.quantity(stock_);
      const Num price{stock_.number(s.rate), 2};
      Num tax{0, 0};
      if (sales) {
        double rates = 0;
        const std::string code = stock_.text(s.tax);
        if (!trim(code).empty() && taxes_.seek(code)) rates = taxes_.number(t_rate) + taxes_.number(t_extra);
        tax = Num{units.value * price.value * rates / 100, 2};
      }
      rows.push_back({out_->code(), trim(party), clean_text(product), clean_text(name), clean_text(packing),
                      date_digits(date), std::to_string(no), clean_text(batch), expiry, number_text(units),
                      number_text(Num{stock_.number(s.free), 2}), number_text(Num{stock_.number(s.discount), 2}),
                      number_text(price), number_text(tax), sales ? "S" : "P", names.from_text, names.to_text});
    }
  }
}

void ZorinRuralRun::run(RuralExportResult& result) {
  RuralOutput out(r_, result);
  out_ = &out;
  const std::string& f = r_.data_folder;
  customers_.open<inv::CUSTOMER>(f, "CU_CD", true);
  products_.open<inv::PRODUCT>(f, "PD_CD", true);
  groups_.open<inv::GROUP>(f, "GP_CD", true);
  taxes_.open<inv::TAXTYPE>(f, "TX_NO", true);
  stock_.open<inv::C_STOCK>(f, "ST_NO", true);
  batches_.open<inv::BATCH>(f, "BH_PB", true);
  batch_width_ = batch_key_width(batches_);
  number_width_ = number_width_of_key(stock_.order_key());

  const RuralRows c_rows = out.customers(customers_);
  const RuralRows p_rows = out.products(products_, groups_);
  RuralRows t_rows;
  documents(t_rows, "C_INVHDR.DBF", true);
  documents(t_rows, "C_PIHDR.DBF", false);
  out.finish(c_rows, p_rows, t_rows, batch_width_);
  out_ = nullptr;
}

}  // namespace

TextExportResult export_plain_text_zorin(const TextExportRequest& request) {
  TextExportResult result;
  result.error = failure_of([&] {
    ZorinPlainRun run(request);
    run.run(result);
  });
  result.ok = result.error.empty();
  return result;
}

RuralExportResult export_rural_text_zorin(const TextExportRequest& request) {
  RuralExportResult result;
  run_rural(result, [&] {
    ZorinRuralRun run(request);
    run.run(result);
  });
  return result;
}

}  // namespace quim::transfer
