#include "transfer/orx/masters.h"

#include "data/fieldspecs.h"
#include "data/inventory/masters/taxtype.h"
#include "transfer/orx/transferfile.h"

#include <algorithm>
#include <cctype>

namespace quim::transfer {

void ProgressSteps::step(int n, const std::string& text, const std::string& title) {
  if (!request_.progress) return;
  if (!request_.progress(ExportProgress{n, total_, title, text})) throw ExportStopped{};
}

void ProgressSteps::done(const std::string& title) {
  if (request_.progress) request_.progress(ExportProgress{total_, total_, title, "Completed !"});
}

void confirm_no_documents(const ExportRequest& r, const std::string& question) {
  if (r.confirm_no_documents && !r.confirm_no_documents(question)) throw ExportDeclined{};
}

void Masters::open_tax_types() { tax_.open_class("TAXTYPE", folder_, "TX_NO", true); }

void Masters::open_batches() {
  batch_.open_class("BATCH", folder_, "BH_PB", true);
  // The key is the product code as stored and the batch number right-aligned
  // to the width the index was built with: what the product code leaves.
  product_width_ = batch_.field_width("BHPDCODE");
  batch_width_ = batch_.key_width() - product_width_;
  if (batch_width_ <= 0) batch_width_ = static_cast<int>(data::setting_width(rt::Symbol("BHNOWIDTH")));
}

void Masters::open_products() { product_.open_class("PRODUCT", folder_, "PD_CD", true); }
void Masters::open_groups() { group_.open_class("GROUP", folder_, "GP_CD", true); }

void Masters::open_customers() {
  customer_.open_class("CUSTOMER", folder_, "CU_CD", true);
  address3_ = customer_.pos("CUADDRESS3", false);
}

double Masters::tax_rate(const std::string& code) {
  const std::string key = trim(code);
  auto it = rates_.find(key);
  if (it != rates_.end()) return it->second;
  double rate = 0;
  if (!key.empty() && tax_.seek(key)) {
    auto* t = dynamic_cast<data::inventory::TAXTYPE*>(tax_.server());
    if (t) rate = t->CSTRATE() + t->RSTRATE();
  }
  rates_.emplace(key, rate);
  return rate;
}

std::string Masters::batch_key(const std::string& product, const std::string& batch_no) const {
  return pad_right(rtrim(product), static_cast<std::size_t>(product_width_)) +
         pad_left(batch_no, static_cast<std::size_t>(batch_width_));
}

BatchInfo Masters::read_batch(const std::string& key) {
  BatchInfo b;
  if (batch_.seek(key)) {
    b.found = true;
    b.expiry = batch_.date(batch_.pos("BHEXPIRY"));
    b.purchase_price = batch_.number(batch_.pos("BHPPRICE"));
    b.sales_price = batch_.number(batch_.pos("BHSPRICE"));
    b.mrp = batch_.number(batch_.pos("BHMRP"));
    b.local_tax_included = batch_.logic(batch_.pos("BHLTI", false));
  }
  return b;
}

const BatchInfo& Masters::batch(const std::string& product, const std::string& batch_no) {
  static const BatchInfo kNone;
  if (trim(product).empty()) return kNone;
  const std::string key = batch_key(product, batch_no);
  auto it = batches_.find(key);
  if (it != batches_.end()) return it->second;
  return batches_.emplace(key, read_batch(key)).first->second;
}

void Masters::prefetch_batches(const std::vector<std::pair<std::string, std::string>>& wanted) {
  std::vector<std::string> keys;
  keys.reserve(wanted.size());
  for (const auto& [product, batch_no] : wanted)
    if (!trim(product).empty()) keys.push_back(batch_key(product, batch_no));
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  // Many of the table's batches wanted: one pass over the file reads them
  // faster than a seek each.
  const std::int64_t records = batch_.lastrec();
  if (records > 0 && static_cast<std::int64_t>(keys.size()) * 8 > records) {
    const std::unordered_set<std::string> want(keys.begin(), keys.end());
    const int p_code = batch_.pos("BHPDCODE"), p_no = batch_.pos("BHNO"), p_exp = batch_.pos("BHEXPIRY"),
              p_pp = batch_.pos("BHPPRICE"), p_sp = batch_.pos("BHSPRICE"), p_mrp = batch_.pos("BHMRP"),
              p_lti = batch_.pos("BHLTI", false);
    const int order = batch_.order_number();
    batch_.set_order_number(0);
    for (batch_.go_top(); !batch_.eof(); batch_.skip()) {
      std::string key = pad_right(batch_.text(p_code), static_cast<std::size_t>(product_width_)) +
                        pad_left(batch_.text(p_no), static_cast<std::size_t>(batch_width_));
      if (!want.count(key) || batches_.count(key)) continue;
      BatchInfo b;
      b.found = true;
      b.expiry = batch_.date(p_exp);
      b.purchase_price = batch_.number(p_pp);
      b.sales_price = batch_.number(p_sp);
      b.mrp = batch_.number(p_mrp);
      b.local_tax_included = batch_.logic(p_lti);
      batches_.emplace(std::move(key), b);
    }
    batch_.set_order_number(order);
  }
  for (const std::string& key : keys)
    if (!batches_.count(key)) batches_.emplace(key, read_batch(key));
}

const ProductInfo& Masters::product(const std::string& code) {
  const std::string key = rtrim(code);
  auto it = products_.find(key);
  if (it != products_.end()) return it->second;
  ProductInfo p;
  if (!trim(key).empty() && product_.seek(key)) {
    p.found = true;
    p.name = product_.trimmed(product_.pos("PDNAME"));
    p.packing = product_.trimmed(product_.pos("PDPACKING"));
    p.group_code = rtrim(product_.text(product_.pos("PDGPCODE")));
    p.sales_tax = product_.trimmed(product_.pos("PDSTXSEQNO"));
  }
  return products_.emplace(key, p).first->second;
}

const GroupInfo& Masters::group(const std::string& code) {
  const std::string key = rtrim(code);
  auto it = groups_.find(key);
  if (it != groups_.end()) return it->second;
  GroupInfo g;
  if (!trim(key).empty() && group_.seek(key)) {
    g.found = true;
    g.code = rtrim(group_.text(group_.pos("GPCODE")));
    g.name = group_.trimmed(group_.pos("GPNAME"));
  }
  return groups_.emplace(key, g).first->second;
}

const CustomerInfo& Masters::customer(const std::string& code) {
  const std::string key = rtrim(code);
  auto it = customers_.find(key);
  if (it != customers_.end()) return it->second;
  CustomerInfo c;
  if (!trim(key).empty() && customer_.seek(key)) {
    c.found = true;
    c.name = customer_.trimmed(customer_.pos("CUNAME"));
    c.address1 = customer_.trimmed(customer_.pos("CUADDRESS1", false));
    c.address2 = customer_.trimmed(customer_.pos("CUADDRESS2", false));
    c.address3 = customer_.trimmed(address3_);
    c.station = customer_.trimmed(customer_.pos("CUSTATION", false));
    c.pin = customer_.trimmed(customer_.pos("CUPINCODE", false));
    c.phone = customer_.trimmed(customer_.pos("CUPHONE", false));
  }
  return customers_.emplace(key, c).first->second;
}

// The width of the number in a stock-line key, read from the order's key
// ("...PadL(STSEQNO,5,"0")..."); five when the key does not say.
int number_width_of_key(const std::string& key) {
  std::string k;
  for (char c : key) k += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto at = k.find("STSEQNO,");
  if (at == std::string::npos) return 5;
  int w = 0;
  for (std::size_t i = at + 8; i < k.size() && std::isdigit(static_cast<unsigned char>(k[i])); ++i) w = w * 10 + (k[i] - '0');
  return w > 0 && w < 20 ? w : 5;
}

// A Zorin header file read whole and put in date order in memory (ties keep
// the file's order): the Zorin product's own index files are never touched.

std::vector<ZorinHeader> zorin_headers(SourceTable& t, const char* date_f, const char* series_f, const char* no_f,
                                       const char* party_f, rt::Date from, rt::Date upto) {
  std::vector<ZorinHeader> out;
  const int d = t.pos(date_f), s = t.pos(series_f), n = t.pos(no_f), p = party_f ? t.pos(party_f, false) : 0;
  for (t.go_top(); !t.eof(); t.skip()) {
    const rt::Date date = t.date(d);
    if (date < from || date > upto) continue;
    out.push_back({date, t.text(s), static_cast<long>(t.number(n)), t.text(p)});
  }
  std::stable_sort(out.begin(), out.end(), [](const ZorinHeader& a, const ZorinHeader& b) { return a.date < b.date; });
  return out;
}

// The closing count record: "9999" and the number of rows including it.
void close_file(TransferFile& f, const char* code_field, const char* count_field, int width) {
  const long n = f.rows() + 1;
  f.row();
  f.text(code_field, "9999");
  std::string count = std::to_string(n);
  if (static_cast<int>(count.size()) < width) count = std::string(static_cast<std::size_t>(width) - count.size(), ' ') + count;
  f.text(count_field, count);
}

std::string expiry_text(rt::Date d) {
  if (d.empty()) return "      ";
  return digits(d.month(), 2) + digits(d.year(), 4);
}

ExportResult run_guarded(const std::function<void(ExportResult&)>& body) {
  ExportResult r;
  try {
    if (std::string failure = failure_of([&] { body(r); }); !failure.empty()) {
      r = ExportResult{};
      r.error = std::move(failure);
    } else {
      r.ok = r.error.empty();
    }
  } catch (const ExportStopped&) {
    r = ExportResult{};
    r.stopped = true;
    r.error = "The export was stopped; the month's files are as they were.";
  } catch (const ExportDeclined&) {
    r = ExportResult{};
    r.stopped = true;
    r.declined = true;
    r.error = "Nothing was written; the month's files are as they were.";
  }
  return r;
}

}  // namespace quim::transfer
