// The master tables an export looks codes up in (tax types, batches,
// products, groups, customers), each code sought once per run, and the
// progress and stop of a run.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "transfer/orx/exports.h"
#include "transfer/sourcetable.h"

namespace quim::transfer {

// The run was stopped from the progress window.
class ExportStopped {};
// The user chose not to write files without documents.
class ExportDeclined {};

// Asks the request's question about a period without documents; throws
// ExportDeclined when the answer is no.
void confirm_no_documents(const ExportRequest& r, const std::string& question);

// Reports the steps of a run; a step answered with false stops it.
class ProgressSteps {
 public:
  ProgressSteps(const ExportRequest& r, int total) : request_(r), total_(total) {}
  void step(int n, const std::string& text, const std::string& title = "Please Wait");
  // The last step, once the files are in place: it can no longer stop.
  void done(const std::string& title);

 private:
  const ExportRequest& request_;
  int total_;
};

struct BatchInfo {
  bool found = false;
  rt::Date expiry;
  double purchase_price = 0, sales_price = 0, mrp = 0;
  bool local_tax_included = false;
};

struct ProductInfo {
  bool found = false;
  std::string name, packing, group_code, sales_tax;
};

struct GroupInfo {
  bool found = false;
  std::string code, name;  // GPCODE as stored, GPNAME
};

struct CustomerInfo {
  bool found = false;
  std::string name, address1, address2, address3, station, pin, phone;
};

class Masters {
 public:
  explicit Masters(std::string folder) : folder_(std::move(folder)) {}
  // Opens the tables the lookups below need.
  void open_tax_types();
  void open_batches();
  void open_products();
  void open_groups();
  void open_customers();

  // Codes are sought as stored: trailing blanks do not count, leading
  // blanks do.
  double tax_rate(const std::string& code);
  // The batch of a product: the product code as stored and the batch number
  // trimmed and right-aligned to the batch width, as the index keys it.
  const BatchInfo& batch(const std::string& product, const std::string& batch_no);
  // Looks up many batches at once, in key order; batch() then answers
  // them from memory.
  void prefetch_batches(const std::vector<std::pair<std::string, std::string>>& wanted);
  const ProductInfo& product(const std::string& code);
  const GroupInfo& group(const std::string& code);
  const std::string& group_name(const std::string& code) { return group(code).name; }
  const CustomerInfo& customer(const std::string& code);
  bool customer_has_third_address() const { return address3_ != 0; }

 private:
  std::string batch_key(const std::string& product, const std::string& batch_no) const;
  BatchInfo read_batch(const std::string& key);
  std::string folder_;
  SourceTable tax_, batch_, product_, group_, customer_;
  int batch_width_ = 10;
  int product_width_ = 12;
  int address3_ = 0;
  std::unordered_map<std::string, double> rates_;
  std::unordered_map<std::string, BatchInfo> batches_;
  std::unordered_map<std::string, ProductInfo> products_;
  std::unordered_map<std::string, GroupInfo> groups_;
  std::unordered_map<std::string, CustomerInfo> customers_;
};

// A Zorin header file read whole and put in date order in memory (ties keep
// the file's order), the rows from `from` to `upto`: the Zorin product's
// own index files are never touched.
struct ZorinHeader {
  rt::Date date;
  std::string series;
  long number = 0;
  std::string party;
};
std::vector<ZorinHeader> zorin_headers(SourceTable& t, const char* date_f, const char* series_f, const char* no_f,
                                       const char* party_f, rt::Date from, rt::Date upto);

// The width of the number in a stock-line key, read from the order's key
// ("...PadL(STSEQNO,5,"0")..."); five when the key does not say.
int number_width_of_key(const std::string& key);

// The closing count record: "9999" in the code field and the number of
// rows including this one, right-aligned in `width` characters, in the
// count field.
class TransferFile;
void close_file(TransferFile& f, const char* code_field, const char* count_field, int width);

// "MMYYYY" of an expiry date; six blanks for none.
std::string expiry_text(rt::Date d);

// Runs an export body: faults of the table layer, failures and a stop
// become the result's message; the files are put in place only when the
// body returns normally.
ExportResult run_guarded(const std::function<void(ExportResult&)>& body);

}  // namespace quim::transfer
