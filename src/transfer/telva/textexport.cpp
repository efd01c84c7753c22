#include "transfer/telva/textexport.h"

#include "util/strings.h"

#include <cmath>
#include <filesystem>
#include <algorithm>
#include <set>
#include <unordered_map>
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

// One stock row of the period, as the product's walk needs it.
struct PeriodRow {
  rt::Date date;
  std::string kind, batch;
  double in = 0, free = 0, repl = 0;
};

// What the stock table holds for one product, gathered in one pass over
// the table: the movement before the period, the period's rows in the
// order of the date index, and each batch's movement up to the period's
// end.
struct ProductStock {
  double before = 0;
  std::vector<PeriodRow> rows;
  std::unordered_map<std::string, double> batch_upto;  // by batch number without trailing blanks
};

// One batch of a product, in the order of the batch index.
struct BatchRow {
  std::string key, no;
  rt::Date expiry;
  double opening = 0, selling = 0, trade = 0, mrp = 0;
};

// The quantity a stock row moves, signed as it moves the stock; 0 for the
// holds that never move it.
double signed_move(const std::string& kind, double in_, double free_, double repl_) {
  if (data::inventory::kind_in(kind, "D/N")) return 0;
  const double q = in_ + std::trunc(free_) + repl_;
  return data::inventory::is_receipt(kind) ? q : -q;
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
  void read_stock();
  void read_expiry_notes(SourceTable& t, std::unordered_map<std::string, Num>& totals);
  void read_batches();
  const BatchRow* batch_of(const std::vector<BatchRow>& batches, const std::string& batch_code,
                           const std::string& row_batch);
  void product();
  void add_group_and_tax(ProductRecord& rec);
  void documents(SourceTable& headers, const char* letter);

  const TextExportRequest& r_;
  PlainSalesFile file_;
  SourceTable stock_, products_, groups_, taxes_, batches_, suppliers_, notes_, supplier_notes_;
  std::size_t batch_width_ = 10, batch_code_width_ = 12;
  int p_code_ = 0, p_name_ = 0, p_pack_ = 0, p_open_ = 0, p_disc_ = 0, p_group_ = 0, p_tax_ = 0;
  std::set<std::pair<std::string, std::string>> reported_;  // (product, batch) given a T2 record
  std::string sales_set_, purchase_set_, returns_set_, adjust_set_, purchase_returns_set_, receipt_set_;

  // By product code without trailing blanks.
  std::unordered_map<std::string, ProductStock> stock_by_product_;
  std::unordered_map<std::string, Num> customer_expiry_, supplier_expiry_;
  // Each product's batches in the order of the batch index.
  std::unordered_map<std::string, std::vector<BatchRow>> batches_by_product_;
  std::size_t batch_key_width_ = 0;
  // Master look-ups, each code sought once in the run.
  struct Group {
    bool found = false;
    std::string code, name;
  };
  std::unordered_map<std::string, Group> groups_found_;
  std::unordered_map<std::string, std::pair<bool, Num>> taxes_found_;
  std::unordered_map<std::string, std::string> supplier_names_;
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
  batch_key_width_ = static_cast<std::size_t>(batches_.key_width());
  batch_code_width_ = static_cast<std::size_t>(batches_.field_width("BHPDCODE"));
  sales_set_ = "SCAOK" + V::REPLISUSERIES();
  purchase_set_ = "Pp" + V::REPLRECDSERIES();
  returns_set_ = V::SRETSERIES();
  adjust_set_ = V::ADJSERIES();
  purchase_returns_set_ = V::PRETSERIES();
  receipt_set_ = V::RECEIPTSERIES();
}

// One pass over the stock table in record order. The date index orders a
// product's rows by date and, within a day, by record number: the period's
// rows are put in that order afterwards.
void PlainRun::read_stock() {
  const int s_code = stock_.pos("STPDCODE"), s_date = stock_.pos("STDATE"), s_batch = stock_.pos("STBHNO"),
            s_sr = stock_.pos("STSR"), s_in = stock_.pos("STQTYIN"), s_free = stock_.pos("STFREEQTY"),
            s_repl = stock_.pos("STREPLQTY");
  const rt::Date from = r_.period.from, upto = r_.period.upto, before = from - 1;
  const int order = stock_.order_number();
  stock_.set_order_number(0);
  std::string code;
  ProductStock* at = nullptr;
  for (stock_.go_top(); !stock_.eof(); stock_.skip()) {
    const rt::Date date = stock_.date(s_date);
    // A row after the period moves nothing the file shows.
    if (date > upto) continue;
    std::string c = util::rtrim(stock_.text(s_code));
    if (!at || c != code) {
      code = std::move(c);
      at = &stock_by_product_[code];
    }
    std::string kind = stock_.text(s_sr);
    const double in_ = stock_.number(s_in), free_ = stock_.number(s_free), repl_ = stock_.number(s_repl);
    const double move = signed_move(kind, in_, free_, repl_);
    std::string batch = stock_.text(s_batch);
    at->batch_upto[util::rtrim(batch)] += move;
    if (date <= before) {
      at->before += move;
    } else {
      at->rows.push_back(PeriodRow{date, std::move(kind), std::move(batch), in_, free_, repl_});
    }
  }
  for (auto& [c, p] : stock_by_product_)
    std::stable_sort(p.rows.begin(), p.rows.end(), [](const PeriodRow& a, const PeriodRow& b) { return a.date < b.date; });
  stock_.set_order_number(order);
}

// The expiry notes of the period by product, summed in the order of the
// notes' date index.
void PlainRun::read_expiry_notes(SourceTable& t, std::unordered_map<std::string, Num>& totals) {
  if (!t.present()) return;
  const int n_code = t.pos("CDPDCODE"), n_date = t.pos("CDDATE"), n_type = t.pos("CDTYPE"), n_qty = t.pos("CDQTY");
  struct Note {
    std::string code;
    rt::Date date;
    double qty;
  };
  std::vector<Note> notes;
  const int order = t.order_number();
  t.set_order_number(0);
  for (t.go_top(); !t.eof(); t.skip()) {
    const rt::Date date = t.date(n_date);
    if (date.empty() || date < r_.period.from || date > r_.period.upto) continue;
    if (trim(t.text(n_type)) != "E") continue;
    notes.push_back(Note{util::rtrim(t.text(n_code)), date, t.number(n_qty)});
  }
  t.set_order_number(order);
  std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.date < b.date; });
  for (const Note& n : notes) totals[n.code] += Num{n.qty, 2};
}

// Every batch in one walk of the batch index, kept by product in the
// index's order (a product's batches stand together there).
void PlainRun::read_batches() {
  const int b_code = batches_.pos("BHPDCODE"), b_no = batches_.pos("BHNO"), b_expiry = batches_.pos("BHEXPIRY"),
            b_open = batches_.pos("BHOPQTY"), b_sell = batches_.pos("BHSPRICE"), b_trade = batches_.pos("BHTPRICE"),
            b_mrp = batches_.pos("BHMRP");
  std::string code;
  std::vector<BatchRow>* at = nullptr;
  for (batches_.go_top(); !batches_.eof(); batches_.skip()) {
    std::string c = util::rtrim(batches_.text(b_code));
    if (!at || c != code) {
      code = std::move(c);
      at = &batches_by_product_[code];
    }
    const rt::Usual key = batches_.server()->ORDERKEYVAL();
    at->push_back(BatchRow{key.is_string() ? std::string(key.as_string()) : std::string(), batches_.text(b_no),
                           batches_.date(b_expiry), batches_.number(b_open), batches_.number(b_sell),
                           batches_.number(b_trade), batches_.number(b_mrp)});
  }
}

// The batch a stock row names, as a seek of the batch index finds it: the
// first of the product's batches under that key.
const BatchRow* PlainRun::batch_of(const std::vector<BatchRow>& batches, const std::string& batch_code,
                                   const std::string& row_batch) {
  std::string key = batch_code + pad_left(row_batch, batch_width_);
  if (key.size() < batch_key_width_) key.resize(batch_key_width_, ' ');
  for (const BatchRow& b : batches)
    if (b.key == key) return &b;
  return nullptr;
}

void PlainRun::add_group_and_tax(ProductRecord& rec) {
  const std::string group = products_.text(p_group_);
  auto g = groups_found_.find(group);
  if (g == groups_found_.end()) {
    Group found;
    if (groups_.seek(group)) found = Group{true, groups_.text(groups_.pos("GPCODE")), groups_.text(groups_.pos("GPNAME"))};
    g = groups_found_.emplace(group, std::move(found)).first;
  }
  if (g->second.found) {
    rec.group_code = g->second.code;
    rec.group_name = g->second.name;
  }
  const std::string tax = products_.text(p_tax_);
  if (trim(tax).empty()) return;
  auto t = taxes_found_.find(tax);
  if (t == taxes_found_.end()) {
    std::pair<bool, Num> found{false, {}};
    if (taxes_.seek(tax))
      found = {true, Num{taxes_.number(taxes_.pos("TXRSTRATE")), 4} + Num{taxes_.number(taxes_.pos("TXABTRATE")), 5}};
    t = taxes_found_.emplace(tax, found).first;
  }
  if (t->second.first) rec.tax_rate = t->second.second;
}

void PlainRun::product() {
  if (!p_code_) {
    p_code_ = products_.pos("PDCODE");
    p_name_ = products_.pos("PDNAME");
    p_pack_ = products_.pos("PDPACKING");
    p_open_ = products_.pos("PDOPQTY");
    p_disc_ = products_.pos("PDDISDT", false);
    p_group_ = products_.pos("PDGPCODE");
    p_tax_ = products_.pos("PDSTXSEQNO");
  }
  const int p_code = p_code_, p_name = p_name_, p_pack = p_pack_, p_open = p_open_, p_disc = p_disc_;
  const rt::Date from = r_.period.from;

  const std::string code = products_.text(p_code);
  const std::string name = products_.text(p_name), packing = products_.text(p_pack);
  const rt::Date discontinued = products_.date(p_disc);
  // A product discontinued before the period is not reported at all; one
  // discontinued within or after it still traded in it.
  if (!discontinued.empty() && discontinued < from) return;
  status("Generate Data For Product " + code);

  const std::string bare = util::rtrim(code);
  static const ProductStock kNoStock;
  const auto found = stock_by_product_.find(bare);
  const ProductStock& stock = found == stock_by_product_.end() ? kNoStock : found->second;

  ProductRecord rec;
  rec.code = code;
  rec.name = name;
  rec.packing = packing;
  rec.opening = Num{products_.number(p_open) + stock.before, 0};
  rec.closing = rec.opening;
  bool sold = false;

  const std::string batch_code = pad_right(bare, batch_code_width_);
  static const std::vector<BatchRow> kNoBatches;
  const auto listed = batches_by_product_.find(bare);
  const std::vector<BatchRow>& batches = listed == batches_by_product_.end() ? kNoBatches : listed->second;

  // Stock rows of the product in the period.
  for (const PeriodRow& row : stock.rows) {
    std::string batch_no;
    rt::Date expiry;
    double batch_open = 0;
    if (const BatchRow* b = batch_of(batches, batch_code, row.batch)) {
      batch_no = b->no;
      expiry = b->expiry;
      batch_open = b->opening;
    }
    if (reported_.insert({bare, trim(batch_no)}).second) {
      const auto upto = stock.batch_upto.find(util::rtrim(row.batch));
      const double as_on = upto == stock.batch_upto.end() ? 0.0 : upto->second;
      file_.add(BatchRecord{name, packing, batch_no, expiry, Num{batch_open + as_on, 0}});
    }
    const std::string sr = trim(row.kind);
    const double qty_in = row.in, free_qty = row.free, repl = row.repl;
    const double quantity = qty_in + std::trunc(free_qty) + repl;
    if (in(sr, sales_set_)) {
      sold = true;
      rec.sales += Num{inv::charged_quantity(qty_in, free_qty), qty_in > 0 ? 2 : 0};
      rec.sales += Num{repl, 0};
      rec.free += Num{free_qty, 2};
    } else if (in(sr, returns_set_)) {
      rec.sales_returns += Num{quantity, 0};
    } else if (in(sr, adjust_set_)) {
      rec.adjustments += Num{quantity, 0};
    } else if (in(sr, purchase_set_)) {
      rec.purchases += Num{quantity, 0};
    } else if (in(sr, purchase_returns_set_)) {
      rec.purchase_returns += Num{quantity, 0};
    }
    if (!in(sr, "D/N")) {
      if (in(sr, receipt_set_))
        rec.closing += Num{quantity, 0};
      else
        rec.closing -= Num{quantity, 0};
    }
  }

  // Expiry notes of customers and to suppliers.
  if (auto e = customer_expiry_.find(bare); e != customer_expiry_.end()) rec.customer_expiry = e->second;
  if (auto e = supplier_expiry_.find(bare); e != supplier_expiry_.end()) rec.supplier_expiry = e->second;

  // The product's batches: prices of the last, and those with stock not
  // yet reported.
  for (const BatchRow& b : batches) {
    rec.selling = Num{b.selling, 2};
    rec.trade = Num{b.trade, 2};
    rec.mrp = Num{b.mrp, 2};
    if (b.opening > 0 && reported_.insert({bare, trim(b.no)}).second)
      file_.add(BatchRecord{name, packing, b.no, b.expiry, Num{b.opening, 0}});
  }

  // Without stock at the end the product is reported only when it sold.
  if (rec.closing.value <= 0 && !sold) return;
  add_group_and_tax(rec);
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
    if (suppliers_.present() && !trim(supplier).empty()) {
      auto s = supplier_names_.find(supplier);
      if (s == supplier_names_.end())
        s = supplier_names_.emplace(supplier, suppliers_.seek(supplier) ? suppliers_.text(s_name) : std::string()).first;
      name = s->second;
    }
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
  read_stock();
  read_batches();
  read_expiry_notes(notes_, customer_expiry_);
  read_expiry_notes(supplier_notes_, supplier_expiry_);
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
