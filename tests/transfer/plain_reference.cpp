#include "transfer/plain_reference.h"

#include <cmath>
#include <set>
#include <utility>

#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/documents/pinvhdr.h"
#include "data/inventory/masters/group.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/parties/supplier.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stock.h"
#include "data/inventory/stock/stockrules.h"
#include "settings/vxconst.h"
#include "transfer/sourcetable.h"
#include "transfer/telva/ruralexport.h"
#include "util/strings.h"

namespace quim::test {

using namespace quim::transfer;
namespace inv = data::inventory;
using V = settings::VXCONSTCLASS;

namespace {

bool in(const std::string& letter, const std::string& set) {
  return !letter.empty() && set.find(letter) != std::string::npos;
}

// The quantity a stock row moves: charged, the whole part of the free
// goods, and the replacement.
double moved(SourceTable& s, int in_, int free_, int repl_) {
  return s.number(in_) + std::trunc(s.number(free_)) + s.number(repl_);
}

class PlainRun {
 public:
  explicit PlainRun(const TextExportRequest& r) : r_(r), file_(r.stockist_code, r.period) {}

  std::string run();

 private:
  void status(const std::string& text) {
    if (r_.status) r_.status(text);
  }
  void open_tables();
  void product();
  void documents(SourceTable& headers, const char* letter);

  const TextExportRequest& r_;
  PlainSalesFile file_;
  SourceTable stock_, products_, groups_, taxes_, batches_, suppliers_, notes_, supplier_notes_;
  std::size_t batch_width_ = 10;
  std::set<std::pair<std::string, std::string>> reported_;  // (product, batch) given a T2 record
};

void PlainRun::open_tables() {
  const std::string& f = r_.data_folder;
  stock_.open<inv::STOCK>(f, "ST_DT", true);
  products_.open<inv::PRODUCT>(f, "PD_GP", true);
  groups_.open<inv::GROUP>(f, "GP_CD", true);
  taxes_.open<inv::TAXTYPE>(f, "TX_NO", true);
  batches_.open<inv::BATCH>(f, "BH_PB", true);
  suppliers_.open<inv::SUPPLIER>(f, "SU_CD", false);
  // A company that never made a note may have no note tables.
  notes_.open<inv::CRDRDTL>(f, "CD_DT", false);
  supplier_notes_.open<inv::CR2DTL>(f, "CD2_DT", false);
  batch_width_ = batch_key_width(batches_);
}

void PlainRun::product() {
  const int p_code = products_.pos("PDCODE"), p_name = products_.pos("PDNAME"), p_pack = products_.pos("PDPACKING"),
            p_open = products_.pos("PDOPQTY"), p_disc = products_.pos("PDDISDT", false);
  const rt::Date from = r_.period.from, upto = r_.period.upto;
  auto* stock_server = dynamic_cast<inv::STOCK*>(stock_.server());

  const std::string code = products_.text(p_code);
  const std::string name = products_.text(p_name), packing = products_.text(p_pack);
  const rt::Date discontinued = products_.date(p_disc);
  // A product discontinued before the period is not reported at all; one
  // discontinued within or after it still traded in it.
  if (!discontinued.empty() && discontinued < from) return;
  status("Generate Data For Product " + code);

  ProductRecord rec;
  rec.code = code;
  rec.name = name;
  rec.packing = packing;
  rec.opening = Num{products_.number(p_open) + (stock_server ? stock_server->STOCKASON(code, "", from - 1) : 0.0), 0};
  rec.closing = rec.opening;
  bool sold = false;

  // Stock rows of the product in the period.
  const int s_code = stock_.pos("STPDCODE"), s_date = stock_.pos("STDATE"), s_batch = stock_.pos("STBHNO"),
            s_sr = stock_.pos("STSR"), s_in = stock_.pos("STQTYIN"), s_free = stock_.pos("STFREEQTY"),
            s_repl = stock_.pos("STREPLQTY");
  const int b_code = batches_.pos("BHPDCODE"), b_no = batches_.pos("BHNO"), b_expiry = batches_.pos("BHEXPIRY"),
            b_open = batches_.pos("BHOPQTY"), b_sell = batches_.pos("BHSPRICE"), b_trade = batches_.pos("BHTPRICE"),
            b_mrp = batches_.pos("BHMRP");
  const std::string key_code = pad_right(util::rtrim(code), static_cast<std::size_t>(stock_.field_width("STPDCODE")));
  const std::string batch_code = pad_right(util::rtrim(code), static_cast<std::size_t>(batches_.field_width("BHPDCODE")));
  const std::string sales_set = "SCAOK" + V::REPLISUSERIES(), purchase_set = "Pp" + V::REPLRECDSERIES();

  stock_.seek_key(rt::Usual(key_code + from.dtos()), true);
  for (; !stock_.eof(); stock_.skip()) {
    if (util::rtrim(stock_.text(s_code)) != util::rtrim(code) || stock_.date(s_date) > upto) break;
    const std::string row_batch = stock_.text(s_batch);
    std::string batch_no;
    rt::Date expiry;
    double batch_open = 0;
    if (batches_.seek(batch_code + pad_left(row_batch, batch_width_))) {
      batch_no = batches_.text(b_no);
      expiry = batches_.date(b_expiry);
      batch_open = batches_.number(b_open);
    }
    if (reported_.insert({util::rtrim(code), trim(batch_no)}).second) {
      const double as_on = stock_server ? stock_server->STOCKASON(code, row_batch, upto) : 0.0;
      file_.add(BatchRecord{name, packing, batch_no, expiry, Num{batch_open + as_on, 0}});
    }
    const std::string sr = trim(stock_.text(s_sr));
    const double qty_in = stock_.number(s_in), free_qty = stock_.number(s_free), repl = stock_.number(s_repl);
    const double quantity = moved(stock_, s_in, s_free, s_repl);
    if (in(sr, sales_set)) {
      sold = true;
      rec.sales += Num{inv::charged_quantity(qty_in, free_qty), qty_in > 0 ? 2 : 0};
      rec.sales += Num{repl, 0};
      rec.free += Num{free_qty, 2};
    } else if (in(sr, V::SRETSERIES())) {
      rec.sales_returns += Num{quantity, 0};
    } else if (in(sr, V::ADJSERIES())) {
      rec.adjustments += Num{quantity, 0};
    } else if (in(sr, purchase_set)) {
      rec.purchases += Num{quantity, 0};
    } else if (in(sr, V::PRETSERIES())) {
      rec.purchase_returns += Num{quantity, 0};
    }
    if (!in(sr, "D/N")) {
      if (in(sr, V::RECEIPTSERIES()))
        rec.closing += Num{quantity, 0};
      else
        rec.closing -= Num{quantity, 0};
    }
  }

  // Expiry notes of customers and to suppliers.
  auto expiry_notes = [&](SourceTable& t, Num& total) {
    if (!t.present()) return;
    const int n_code = t.pos("CDPDCODE"), n_date = t.pos("CDDATE"), n_type = t.pos("CDTYPE"), n_qty = t.pos("CDQTY");
    const std::string k = pad_right(util::rtrim(code), static_cast<std::size_t>(t.field_width("CDPDCODE")));
    t.seek_key(rt::Usual(k + from.dtos()), true);
    for (; !t.eof(); t.skip()) {
      if (util::rtrim(t.text(n_code)) != util::rtrim(code) || t.date(n_date) > upto) break;
      if (trim(t.text(n_type)) == "E") total += Num{t.number(n_qty), 2};
    }
  };
  expiry_notes(notes_, rec.customer_expiry);
  expiry_notes(supplier_notes_, rec.supplier_expiry);

  // The product's batches: prices of the last, and those with stock not
  // yet reported.
  batches_.seek_key(rt::Usual(batch_code), true);
  for (; !batches_.eof(); batches_.skip()) {
    if (util::rtrim(batches_.text(b_code)) != util::rtrim(code)) break;
    rec.selling = Num{batches_.number(b_sell), 2};
    rec.trade = Num{batches_.number(b_trade), 2};
    rec.mrp = Num{batches_.number(b_mrp), 2};
    const double opening = batches_.number(b_open);
    const std::string no = batches_.text(b_no);
    if (opening > 0 && reported_.insert({util::rtrim(code), trim(no)}).second)
      file_.add(BatchRecord{name, packing, no, batches_.date(b_expiry), Num{opening, 0}});
  }

  // Without stock at the end the product is reported only when it sold.
  if (rec.closing.value <= 0 && !sold) return;
  add_group_and_tax(rec, products_, groups_, taxes_);
  file_.add(rec);
}

void PlainRun::documents(SourceTable& headers, const char* letter) {
  const int h_date = headers.pos("PIDATE"), h_no = headers.pos("PISEQNO"), h_supplier = headers.pos("PISPCD"),
            h_bill = headers.pos("PIINVNO"), h_bill_date = headers.pos("PIINVDATE"), h_net = headers.pos("PINETAMT");
  const int s_name = suppliers_.present() ? suppliers_.pos("SUNAME") : 0;
  headers.seek_key(rt::Usual(r_.period.from.dtos()), true);
  for (; !headers.eof(); headers.skip()) {
    if (headers.date(h_date) > r_.period.upto) break;
    const std::string supplier = headers.text(h_supplier);
    std::string name;
    if (suppliers_.present() && !trim(supplier).empty() && suppliers_.seek(supplier)) name = suppliers_.text(s_name);
    const double no = headers.number(h_no);
    status(std::string("Generating Invoice ") + letter + std::to_string(static_cast<long long>(no)) +
           ",Please Wait....");
    file_.add(DocumentRecord{supplier, name, headers.text(h_bill), headers.date(h_bill_date),
                             Num{headers.number(h_net), 2}});
  }
}

std::string PlainRun::run() {
  open_tables();
  for_each_group_product(products_, r_.groups, [this] { product(); });

  {
    SourceTable invoices;
    invoices.open<inv::PIHDR>(r_.data_folder, "PI_DT", true);
    documents(invoices, "P");
  }
  {
    SourceTable transfers;
    if (transfers.open<inv::TIHDR>(r_.data_folder, "TI_DT", false)) documents(transfers, "I");
  }

  return scramble_plain(file_.lines());
}

}  // namespace

std::string reference_plain_text(const TextExportRequest& r) {
  std::string bytes;
  const std::string error = failure_of([&] {
    PlainRun run(r);
    bytes = run.run();
  });
  if (!error.empty()) throw std::runtime_error(error);
  return bytes;
}

}  // namespace quim::test
