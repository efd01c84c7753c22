#include "transfer/telva/textexport.h"

#include "util/strings.h"

#include <cmath>
#include <filesystem>
#include <set>
#include <system_error>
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
#include "platform/os/file_io.h"
#include "settings/vxconst.h"
#include "transfer/orx/masters.h"
#include "transfer/sourcetable.h"
#include "transfer/telva/ruralexport.h"

namespace quim::transfer {

namespace fs = std::filesystem;
namespace inv = data::inventory;
using V = settings::VXCONSTCLASS;

ArchiveMaker& archive_maker() {
  static ArchiveMaker maker;
  return maker;
}

std::string destination_folder(const std::string& typed) { return trim(typed); }

std::string plain_destination(const TextExportRequest& r, TextExportResult& result) {
  if (const std::string why = period_problem(r.period); !why.empty()) throw ExportFailure(why);
  const std::string folder = destination_folder(r.path);
  if (folder.empty()) throw ExportFailure("Enter the folder the file is written to.");
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) throw ExportFailure("The folder " + folder + " does not exist.");
  result.text_file = (fs::path(folder) / plain_file_name(r.period)).string();
  return folder;
}

void for_each_group_product(SourceTable& products, const std::string& groups, const std::function<void()>& product) {
  std::string rest = groups.empty() ? std::string() : groups.substr(1);
  const int p_group = products.pos("PDGPCODE");
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string group = rest.substr(0, slash);
    rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    if (trim(group).empty()) continue;
    const std::string key = pad_right(trim(group), static_cast<std::size_t>(products.field_width("PDGPCODE")));
    if (!products.seek_prefix(key)) continue;
    for (; !products.eof(); products.skip()) {
      if (trim(products.text(p_group)) != trim(group)) break;
      product();
    }
  }
}

void add_group_and_tax(ProductRecord& rec, SourceTable& products, SourceTable& groups, SourceTable& taxes) {
  if (groups.seek(products.text(products.pos("PDGPCODE")))) {
    rec.group_code = groups.text(groups.pos("GPCODE"));
    rec.group_name = groups.text(groups.pos("GPNAME"));
  }
  const std::string tax = products.text(products.pos("PDSTXSEQNO"));
  if (!trim(tax).empty() && taxes.seek(tax))
    rec.tax_rate = Num{taxes.number(taxes.pos("TXRSTRATE")), 4} + Num{taxes.number(taxes.pos("TXABTRATE")), 5};
}

void write_and_pack_plain(const PlainSalesFile& file, const std::string& bytes, const std::string& folder,
                          const TextPeriod& period, TextExportResult& result,
                          const std::function<void(const std::string&)>& status) {
  result.products = file.products();
  result.batches = file.batches();
  result.documents = file.documents();
  result.warnings = file.warnings();
  std::string error;
  if (!write_text_file(result.text_file, bytes, error)) throw ExportFailure(error);
  if (status) status("Please Wait.....");
  if (!pack_plain_text(folder, period, result.archive, error)) throw ExportFailure(error);
  if (status) status("");
}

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

  void run(TextExportResult& result);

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

void PlainRun::run(TextExportResult& result) {
  const std::string folder = plain_destination(r_, result);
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

  write_and_pack_plain(file_, scramble_plain(file_.lines()), folder, r_.period, result, r_.status);
}

}  // namespace

bool pack_plain_text(const std::string& folder, const TextPeriod& period, std::string& archive, std::string& error) {
  const fs::path dir(destination_folder(folder));
  const fs::path text = dir / plain_file_name(period);
  const std::string zip = (dir / ("S" + plain_code(period) + ".zip")).string();
  const ArchiveMaker& maker = archive_maker();
  if (!maker) {
    error = "No archive maker is installed; the file " + text.string() + " stays unpacked.";
    return false;
  }
  if (!maker(zip, {PackMember{text.string(), text.filename().string()}}, error)) {
    if (error.empty()) error = "Cannot make the archive " + zip + ".";
    error += " The file " + text.string() + " stays unpacked.";
    return false;
  }
  archive = zip;
  os::io::remove_file(text.string());
  return true;
}

TextExportResult export_plain_text(const TextExportRequest& request) {
  TextExportResult result;
  result.error = failure_of([&] {
    PlainRun run(request);
    run.run(result);
  });
  result.ok = result.error.empty();
  return result;
}

}  // namespace quim::transfer
