#include "transfer/telva/ruralexport.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/documents/invhdr.h"
#include "data/inventory/documents/pinvhdr.h"
#include "data/inventory/masters/group.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/parties/customer.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stock.h"
#include "data/inventory/stock/stockrules.h"
#include "platform/os/file_io.h"
#include "transfer/orx/masters.h"
#include "transfer/sourcetable.h"
#include "util/strings.h"

namespace quim::transfer {

namespace fs = std::filesystem;
namespace inv = data::inventory;

RuralLineTax& rural_line_tax() {
  static RuralLineTax tax;
  return tax;
}

std::vector<std::int64_t> note_lines_in_order(SourceTable& notes, const TextPeriod& period, const std::string& types) {
  struct Found {
    rt::Date date;
    std::int64_t recno;
  };
  std::vector<Found> found;
  const int n_date = notes.pos("CDDATE"), n_type = notes.pos("CDTYPE");
  for (notes.go_top(); !notes.eof(); notes.skip()) {
    const rt::Date d = notes.date(n_date);
    if (d.empty() || d < period.from || d > period.upto) continue;
    const std::string type = trim(notes.text(n_type));
    if (type.size() != 1 || types.find(type) == std::string::npos) continue;
    found.push_back({d, notes.recno()});
  }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.date < b.date; });
  std::vector<std::int64_t> out;
  out.reserve(found.size());
  for (const Found& f : found) out.push_back(f.recno);
  return out;
}

RuralFolders make_rural_folders(const std::string& folder, const RuralNames& names) {
  const fs::path outer = fs::path(folder) / names.folder_code;
  const fs::path inner = outer / names.folder_code;
  std::error_code ec;
  for (const fs::path& p : {outer, inner}) {
    fs::create_directory(p, ec);
    if (ec || !fs::is_directory(p)) throw ExportFailure("Cannot make the folder " + p.string() + ".");
  }
  return {outer.string(), inner.string()};
}

void write_and_pack_rural(const RuralFolders& folders, const RuralNames& names, const RuralFileBytes& bytes,
                          RuralExportResult& result, const std::function<void(const std::string&)>& status) {
  const std::pair<const std::string*, const std::string*> files[] = {{&names.customers, &bytes.customers},
                                                                     {&names.products, &bytes.products},
                                                                     {&names.transactions, &bytes.transactions}};
  std::string error;
  std::vector<PackMember> members;
  const fs::path inner(folders.inner);
  for (const auto& [name, data] : files) {
    const fs::path p = inner / *name;
    if (!write_text_file(p.string(), *data, error)) throw ExportFailure(error);
    members.push_back({p.string(), names.folder_code + "/" + *name});
  }
  if (status) status("");

  const std::string& outer = folders.outer;
  const std::string zip = outer + ".zip";
  const ArchiveMaker& maker = archive_maker();
  if (!maker) throw ExportFailure("No archive maker is installed; the files stay unpacked in " + outer + ".");
  if (!maker(zip, members, error)) {
    if (error.empty()) error = "Cannot make the archive " + zip + ".";
    throw ExportFailure(error + " The files stay unpacked in " + outer + ".");
  }
  result.archive = zip;
  for (const PackMember& m : members) os::io::remove_file(m.path);
  os::io::layer().remove_folder(inner.string());
  os::io::layer().remove_folder(outer);
}

RuralOutput::RuralOutput(const TextExportRequest& request, RuralExportResult& result)
    : r_(request), result_(result), names_(rural_names(request.period)) {
  if (const std::string why = period_problem(r_.period); !why.empty()) throw ExportFailure(why);
  const std::string folder = destination_folder(r_.path);
  if (folder.empty()) throw ExportFailure("Enter the folder the files are written to.");
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) throw ExportFailure("The folder " + folder + " does not exist.");
  code_ = trim(r_.stockist_code);
  result_.outer_folder = (fs::path(folder) / names_.folder_code).string();
  made_outer_ = !fs::exists(result_.outer_folder, ec);
  folders_ = make_rural_folders(folder, names_);
}

void RuralOutput::status(const std::string& text) const {
  if (r_.status) r_.status(text);
}

std::vector<std::vector<std::string>> RuralOutput::customers(SourceTable& table) {
  std::vector<std::vector<std::string>> rows;
  const char* fields[] = {"CUCODE", "CUNAME", "CUADDRESS1", "CUADDRESS2", "CUADDRESS3",
                          "CUSTATION", "CULOCALITY", "CUPINCODE", "CUPHONE", "CUMOBILE"};
  int pos[10];
  for (int i = 0; i < 10; ++i) pos[i] = table.pos(fields[i], i == 0);
  for (table.go_top(); !table.eof(); table.skip()) {
    status("Generate Data For Customer " + table.text(pos[0]));
    std::vector<std::string> row{code_};
    for (int p : pos) row.push_back(clean_text(table.text(p)));
    row.insert(row.end(), {"R", names_.from_text, names_.to_text});
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::vector<std::string>> RuralOutput::products(SourceTable& products, SourceTable& groups) {
  std::vector<std::vector<std::string>> rows;
  const int p_code = products.pos("PDCODE"), p_name = products.pos("PDNAME"), p_pack = products.pos("PDPACKING"),
            p_group = products.pos("PDGPCODE");
  const int g_code = groups.pos("GPCODE"), g_name = groups.pos("GPNAME");
  for (products.go_top(); !products.eof(); products.skip()) {
    const std::string code = products.text(p_code);
    status("Generate Data For Product " + code);
    std::string group_code, group_name;
    const std::string group = products.text(p_group);
    if (!trim(group).empty() && groups.seek(group)) {
      group_code = groups.text(g_code);
      group_name = groups.text(g_name);
    }
    rows.push_back({code_, clean_text(group_code), clean_text(group_name), clean_text(code), "",
                    clean_text(products.text(p_name)), clean_text(products.text(p_pack)), names_.from_text,
                    names_.to_text});
  }
  return rows;
}

void RuralOutput::finish(const RuralRows& c_rows, const RuralRows& p_rows, const RuralRows& t_rows,
                         std::size_t batch_width) {
  result_.customers = static_cast<long>(c_rows.size());
  result_.products = static_cast<long>(p_rows.size());
  result_.lines = static_cast<long>(t_rows.size());
  if (t_rows.empty() && r_.confirm_no_documents) {
    status("");
    if (!r_.confirm_no_documents("No sale, purchase or note from " + r_.period.from.dtoc("DD/MM/YYYY") + " to " +
                                 r_.period.upto.dtoc("DD/MM/YYYY") + ". Write the files all the same?")) {
      // Nothing was written into the folders; those this run made go again.
      if (made_outer_) {
        os::io::layer().remove_folder(folders_.inner);
        os::io::layer().remove_folder(folders_.outer);
      }
      throw RuralDeclined{};
    }
  }
  write_and_pack_rural(folders_, names_,
                       {rural_bytes(rural_customer_columns(), c_rows), rural_bytes(rural_product_columns(), p_rows),
                        rural_bytes(rural_transaction_columns(batch_width), t_rows)},
                       result_, r_.status);
}

std::size_t batch_key_width(SourceTable& batches) {
  const int bw = batches.key_width() - batches.field_width("BHPDCODE");
  return static_cast<std::size_t>(bw > 0 ? bw : batches.field_width("BHNO"));
}

namespace {

class RuralRun {
 public:
  explicit RuralRun(const TextExportRequest& r) : r_(r), names_(rural_names(r.period)) {}
  void run(RuralExportResult& result);

 private:
  void status(const std::string& text) {
    if (r_.status) r_.status(text);
  }
  void documents(std::vector<std::vector<std::string>>& rows, SourceTable& headers, const char* kind, bool sales);
  void notes(std::vector<std::vector<std::string>>& rows, SourceTable& notes, bool customer);
  // The batch index's key of a line's batch.
  std::string batch_key(const std::string& product, const std::string& batch) const;
  // Seeks the batch of a line; the batch table stands on it or at end.
  bool seek_batch(const std::string& product, const std::string& batch);
  std::vector<std::string> line(const std::string& party, const std::string& product, rt::Date date, long number,
                                const std::string& batch, Num units, Num free, Num discount, Num price, Num tax,
                                const char* type);

  const TextExportRequest& r_;
  RuralNames names_;
  std::string code_;
  SourceTable customers_, products_, groups_, taxes_, stock_, batches_, methods_, customer_notes_, supplier_notes_;
  RuralTaxOfLine tax_of_;
  std::size_t batch_width_ = 10, batch_code_width_ = 12;
  int p_name_ = 0, p_pack_ = 0, b_expiry_ = 0;
  // Name and packing by product code; the expiry's text by batch key.
  std::unordered_map<std::string, std::pair<std::string, std::string>> products_found_;
  std::unordered_map<std::string, std::string> expiries_;
};

std::string RuralRun::batch_key(const std::string& product, const std::string& batch) const {
  return pad_right(util::rtrim(product), batch_code_width_) + pad_left(batch, batch_width_);
}

bool RuralRun::seek_batch(const std::string& product, const std::string& batch) {
  return batches_.seek(batch_key(product, batch));
}

std::vector<std::string> RuralRun::line(const std::string& party, const std::string& product, rt::Date date,
                                        long number, const std::string& batch, Num units, Num free, Num discount,
                                        Num price, Num tax, const char* type) {
  // Each product and batch is sought once in the run.
  auto p = products_found_.find(product);
  if (p == products_found_.end()) {
    std::pair<std::string, std::string> found;
    if (!trim(product).empty() && products_.seek(product))
      found = {products_.text(p_name_), products_.text(p_pack_)};
    p = products_found_.emplace(product, std::move(found)).first;
  }
  const std::string& name = p->second.first;
  const std::string& packing = p->second.second;
  const std::string key = batch_key(product, batch);
  auto b = expiries_.find(key);
  if (b == expiries_.end()) {
    std::string expiry;
    if (batches_.seek(key)) {
      const rt::Date e = batches_.date(b_expiry_);
      if (!e.empty()) expiry = date_digits(e).substr(2);
    }
    b = expiries_.emplace(key, std::move(expiry)).first;
  }
  const std::string& expiry = b->second;
  return {code_,
          trim(party),
          clean_text(product),
          clean_text(name),
          clean_text(packing),
          date_digits(date),
          std::to_string(number),
          clean_text(batch),
          expiry,
          number_text(units),
          number_text(free),
          number_text(discount),
          number_text(price),
          number_text(tax),
          type,
          names_.from_text,
          names_.to_text};
}

void RuralRun::documents(std::vector<std::vector<std::string>>& rows, SourceTable& headers, const char* kind,
                         bool sales) {
  const char* date_f = sales ? "SIDATE" : "PIDATE";
  const int h_date = headers.pos(date_f), h_no = headers.pos(sales ? "SINO" : "PISEQNO"),
            h_series = headers.pos(sales ? "SISERIES" : "PISERIES"),
            h_party = headers.pos(sales ? "SISTOCKIST" : "PISPCD"), h_method = sales ? 0 : headers.pos("PIPMNAME", false);
  const int s_sr = stock_.pos("STSR"), s_series = stock_.pos("STSERIES"), s_no = stock_.pos("STSEQNO"),
            s_product = stock_.pos("STPDCODE"), s_batch = stock_.pos("STBHNO"), s_in = stock_.pos("STQTYIN"),
            s_free = stock_.pos("STFREEQTY"), s_repl = stock_.pos("STREPLQTY"), s_rate = stock_.pos("STRATE"),
            s_disc = stock_.pos("STDISCOUNT");
  const int rate_decimals = stock_.decimals(s_rate);
  auto* purmas = dynamic_cast<inv::PURMAS*>(methods_.server());
  headers.seek_key(rt::Usual(r_.period.from.dtos()), true);
  for (; !headers.eof(); headers.skip()) {
    const rt::Date date = headers.date(h_date);
    if (date > r_.period.upto) break;
    const long no = static_cast<long>(headers.number(h_no));
    const std::string series = headers.text(h_series);
    status(std::string(sales ? "Generate Data For Sales Invoice No: " : "Generate Data For Purchase Invoice No: ") +
           kind + digits(no, 6) + " Dated: " + date.dtoc());
    const std::string party = headers.text(h_party);
    const std::string method = h_method ? headers.text(h_method) : std::string();
    rt::Ref<inv::PMINFO> rules;
    if (!sales) rules = purmas ? purmas->GETPMINFO(method) : rt::make_ref<inv::PMINFO>();
    stock_.seek_prefix(kind + series + digits(no, 6));
    for (; !stock_.eof(); stock_.skip()) {
      if (stock_.text(s_sr) != kind || static_cast<long>(stock_.number(s_no)) != no ||
          stock_.text(s_series) != series)
        break;
      const double qty_in = stock_.number(s_in), free_qty = stock_.number(s_free), repl = stock_.number(s_repl);
      const Num units = qty_in <= 0 ? Num{repl, 0} : Num{inv::charged_quantity(qty_in, free_qty) + repl, 2};
      const std::string product = stock_.text(s_product), batch = stock_.text(s_batch);
      seek_batch(product, batch);
      RuralTaxQuery q;
      q.kind = sales ? RuralTaxQuery::Kind::Sale : RuralTaxQuery::Kind::Purchase;
      q.line = stock_.server();
      q.batches = batches_.server();
      q.tax_types = taxes_.server();
      q.purchase_method = method;
      q.method = rules.get();
      const Num tax{tax_of_(q), sales ? 2 : 5};
      rows.push_back(line(party, product, date, no, batch, units, Num{free_qty, 2}, Num{stock_.number(s_disc), 2},
                          Num{stock_.number(s_rate), rate_decimals}, tax, sales ? "S" : "P"));
    }
  }
}

void RuralRun::notes(std::vector<std::vector<std::string>>& rows, SourceTable& t, bool customer) {
  if (!t.present()) return;
  const int n_series = t.pos("CDSERIES"), n_no = t.pos("CDSEQNO"), n_date = t.pos("CDDATE"), n_type = t.pos("CDTYPE"),
            n_party = t.pos("CDSTOCKIST"), n_product = t.pos("CDPDCODE"), n_batch = t.pos("CDBHNO"),
            n_qty = t.pos("CDQTY"), n_free = t.pos("CDFREEQTY"), n_disc = t.pos("CDDISCOUNT"),
            n_price = t.pos("CDPRICE");
  const int price_decimals = t.decimals(n_price);
  for (const std::int64_t recno : note_lines_in_order(t, r_.period, customer ? "RE" : "NE")) {
    t.go_to(recno);
    const rt::Date date = t.date(n_date);
    const long no = static_cast<long>(t.number(n_no));
    status("Generate Data For Sales Return No: " + t.text(n_series) + digits(no, 6) + " Dated: " + date.dtoc());
    const std::string type = trim(t.text(n_type));
    const std::string product = t.text(n_product), batch = t.text(n_batch);
    seek_batch(product, batch);
    RuralTaxQuery q;
    q.kind = customer ? RuralTaxQuery::Kind::CustomerNote : RuralTaxQuery::Kind::SupplierNote;
    q.line = t.server();
    q.batches = batches_.server();
    q.tax_types = taxes_.server();
    const Num tax{tax_of_(q), 3};
    const char* tran = customer ? (type == "E" ? "E" : "T") : (type == "E" ? "O" : "R");
    rows.push_back(line(t.text(n_party), product, date, no, batch, Num{t.number(n_qty), 2}, Num{t.number(n_free), 0},
                        Num{t.number(n_disc), 2}, Num{t.number(n_price), price_decimals}, tax, tran));
  }
}

void RuralRun::run(RuralExportResult& result) {
  // Without taxes the run is refused before any folder is made (a missing
  // period or folder entry is told first).
  if (const std::string why = period_problem(r_.period); !why.empty()) throw ExportFailure(why);
  if (!destination_folder(r_.path).empty() && !rural_line_tax())
    throw ExportFailure("The tax of the lines cannot be worked out: no tax calculation is installed.");
  RuralOutput out(r_, result);
  code_ = out.code();

  const std::string& f = r_.data_folder;
  customers_.open<inv::CUSTOMER>(f, "CU_CD", true);
  products_.open<inv::PRODUCT>(f, "PD_CD", true);
  groups_.open<inv::GROUP>(f, "GP_CD", true);
  taxes_.open<inv::TAXTYPE>(f, "TX_NO", true);
  stock_.open<inv::STOCK>(f, "ST_NO", true);
  batches_.open<inv::BATCH>(f, "BH_PB", true);
  methods_.open<inv::PURMAS>(f, "PM_NM", false);
  customer_notes_.open<inv::CRDRDTL>(f, "", false);
  supplier_notes_.open<inv::CR2DTL>(f, "CD2_NO", false);
  batch_width_ = batch_key_width(batches_);
  batch_code_width_ = static_cast<std::size_t>(batches_.field_width("BHPDCODE"));
  p_name_ = products_.pos("PDNAME");
  p_pack_ = products_.pos("PDPACKING");
  b_expiry_ = batches_.pos("BHEXPIRY");
  tax_of_ = rural_line_tax()(*taxes_.server());

  const auto c_rows = out.customers(customers_);
  const auto p_rows = out.products(products_, groups_);
  std::vector<std::vector<std::string>> t_rows;
  struct Register {
    const char* kind;
    bool sales;
    std::function<bool(SourceTable&)> open;
  } registers[] = {
      {"C", true, [&](SourceTable& t) { return t.open<inv::CMHDR>(f, "CM_DT", false); }},
      {"S", true, [&](SourceTable& t) { return t.open<inv::SIHDR>(f, "SI_DT", false); }},
      {"A", true, [&](SourceTable& t) { return t.open<inv::SI2HDR>(f, "S2_DT", false); }},
      {"O", true, [&](SourceTable& t) { return t.open<inv::TOHDR>(f, "TO_DT", false); }},
      {"P", false, [&](SourceTable& t) { return t.open<inv::PIHDR>(f, "PI_DT", false); }},
      {"I", false, [&](SourceTable& t) { return t.open<inv::TIHDR>(f, "TI_DT", false); }},
  };
  for (const Register& reg : registers) {
    SourceTable headers;
    if (reg.open(headers)) documents(t_rows, headers, reg.kind, reg.sales);
  }
  notes(t_rows, customer_notes_, true);
  notes(t_rows, supplier_notes_, false);

  out.finish(c_rows, p_rows, t_rows, batch_width_);
}

}  // namespace

void run_rural(RuralExportResult& result, const std::function<void()>& body) {
  try {
    result.error = failure_of(body);
  } catch (const RuralDeclined&) {
    result.declined = true;
    result.error = "Nothing was written.";
  }
  result.ok = result.error.empty();
}

RuralExportResult export_rural_text(const TextExportRequest& request) {
  RuralExportResult result;
  run_rural(result, [&] {
    RuralRun run(request);
    run.run(result);
  });
  return result;
}

}  // namespace quim::transfer
