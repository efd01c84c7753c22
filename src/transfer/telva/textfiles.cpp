#include "transfer/telva/textfiles.h"

#include <cmath>
#include <cstdio>

#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/usual.h"
#include "util/money.h"
#include "util/scramble.h"

namespace quim::transfer {

namespace {

constexpr const char* kCrLf = "\r\n";

std::string two(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n % 100);
  return b;
}

std::string trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

std::string right(long n, std::size_t width) {
  std::string s = std::to_string(n);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

std::string join(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) line += '|';
    line += fields[i];
  }
  return line + kCrLf;
}

}  // namespace

std::string number_text(Num n) {
  const int d = n.decimals < 0 ? 0 : n.decimals;
  double v = money::round(n.value, d);
  if (v == 0) v = 0;  // no "-0"
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", d, v);
  return b;
}

std::string clean_text(std::string_view s) {
  std::string t(s);
  for (char& c : t)
    if (c == ',') c = ' ';
  return trimmed(t);
}

std::string fit(std::string_view s, std::size_t width) {
  std::string t(s.substr(0, std::min(s.size(), width)));
  t.resize(width, ' ');
  return t;
}

std::string date_digits(rt::Date d) {
  const bool four = rt::settings().century;
  if (d.empty()) return std::string(four ? 8 : 6, ' ');
  return two(d.day()) + two(d.month()) + (four ? std::to_string(d.year()) : two(d.year()));
}

std::string period_problem(const TextPeriod& p) {
  if (p.from.empty() || p.upto.empty()) return "Enter both days of the period.";
  if (p.from > p.upto) return "The first day of the period lies after its last day.";
  return {};
}

// ---- plain file ---------------------------------------------------------------------

std::string plain_code(const TextPeriod& p) {
  return two(p.from.day()) + two(p.upto.day()) + two(p.from.month()) + std::to_string(p.from.year() % 10);
}

std::string plain_file_name(const TextPeriod& p) { return "S" + plain_code(p) + ".TXT"; }

PlainSalesFile::PlainSalesFile(std::string stockist_code, TextPeriod period)
    : code_(std::move(stockist_code)), period_(period) {}

std::string PlainSalesFile::header(const char* tag) const {
  std::string code = code_;
  for (char& c : code)
    if (c == ',') c = ' ';
  return join({tag, "1.0", fit(code, 15), date_digits(period_.from), date_digits(period_.upto)});
}

std::string PlainSalesFile::number(Num n, std::size_t width, const char* record, long no, const char* what) {
  const std::string t = number_text(n);
  if (t.size() <= width) return fit(t, width);
  // Cutting decimals off on the right keeps the value readable; cutting
  // into the whole part would write another number.
  const auto point = t.find('.');
  const std::size_t whole = point == std::string::npos ? t.size() : point;
  if (whole <= width) return t.substr(0, width);
  warnings_.push_back(std::string(record) + " record " + std::to_string(no) + " " + what + ": " + t +
                      " does not fit " + std::to_string(width));
  return std::string(width, '*');
}

void PlainSalesFile::add(const ProductRecord& r) {
  const long no = static_cast<long>(t1_.size()) + 1;
  auto num = [&](Num n, std::size_t w, const char* what) { return number(n, w, "T1", no, what); };
  t1_.push_back(join({"T1", right(no, 5), fit(clean_text(r.group_code), 10), fit(clean_text(r.group_name), 30),
                      fit(clean_text(r.code), 10), fit(clean_text(r.name), 40), fit(clean_text(r.packing), 10),
                      std::string(16, ' '), num(r.selling, 12, "selling price"), num(r.trade, 12, "trade price"),
                      num(r.mrp, 12, "M.R.P."), num(r.opening, 9, "opening"), num(r.sales, 9, "sales"),
                      num(r.free, 9, "free"), num(r.sales_returns, 8, "sales returns"),
                      num(r.customer_expiry, 8, "customer expiry"), fit("0", 8), fit("0", 12),
                      num(r.tax_rate, 8, "tax rate"), num(r.purchases, 7, "purchases"),
                      num(r.purchase_returns, 7, "purchase returns"), num(r.supplier_expiry, 7, "supplier expiry"),
                      num(r.adjustments, 7, "adjustments"), num(r.closing, 7, "closing")}));
}

void PlainSalesFile::add(const BatchRecord& r) {
  const long no = static_cast<long>(t2_.size()) + 1;
  t2_.push_back(join({"T2", right(no, 5), fit(clean_text(r.product_name), 40), fit(clean_text(r.packing), 10),
                      std::string(16, ' '), fit(trimmed(r.batch_no), 12), fit(date_digits(r.expiry), 12),
                      number(r.quantity, 7, "T2", no, "quantity")}));
}

void PlainSalesFile::add(const DocumentRecord& r) {
  const long no = static_cast<long>(t3_.size()) + 1;
  t3_.push_back(join({"T3", right(no, 5), fit(clean_text(r.supplier_code), 10), fit(clean_text(r.supplier_name), 30),
                      fit(r.bill_no, 15), fit(date_digits(r.bill_date), 12),
                      number(r.net_amount, 12, "T3", no, "net amount")}));
}

std::vector<std::string> PlainSalesFile::lines() const {
  std::vector<std::string> out;
  out.reserve(t1_.size() + t2_.size() + t3_.size() + 7);
  auto section = [&](const char* h, const std::vector<std::string>& records, const char* f) {
    out.push_back(header(h));
    out.insert(out.end(), records.begin(), records.end());
    out.push_back(join({f, "COMPLETED"}));
  };
  section("H1", t1_, "F1");
  section("H2", t2_, "F2");
  section("H3", t3_, "F3");
  out.push_back(join({"FF", "QEV03"}));
  return out;
}

std::string scramble_plain(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += util::ENCRYPT(l, kTextKey);
  return out;
}

// ---- rural files ----------------------------------------------------------------------

RuralNames rural_names(const TextPeriod& p) {
  RuralNames n;
  const std::string dd1 = two(p.from.day()), dd2 = two(p.upto.day()), mm = two(p.from.month());
  const std::string yy = two(p.from.year());
  n.folder_code = "R" + dd1 + dd2 + mm + std::to_string(p.from.year() % 10);
  n.from_text = dd1 + mm + std::to_string(p.from.year());
  n.to_text = dd2 + two(p.upto.month()) + std::to_string(p.upto.year());
  const std::string tail = dd1 + mm + yy + "1.TXT";
  n.customers = "C" + tail;
  n.products = "P" + tail;
  n.transactions = "T" + tail;
  return n;
}

std::vector<RuralColumn> rural_customer_columns() {
  return {{"ACode", 15}, {"Cust_Code", 9}, {"Cust_Name", 30}, {"Cust_Add", 30}, {"Cust_Add1", 30},
          {"Cust_Add2", 30}, {"City", 15}, {"State", 20}, {"Pin", 7}, {"Tel", 20},
          {"Mobile", 50}, {"Cust_Type", 10}, {"From_Date", 10}, {"To_Date", 10}};
}

std::vector<RuralColumn> rural_product_columns() {
  return {{"ACode", 15}, {"Manu_Code", 9}, {"Manu_Name", 30}, {"Item_Code", 12}, {"UPC", 16},
          {"Item_Name", 12}, {"Pack_Size", 10}, {"From_Date", 10}, {"To_Date", 10}};
}

std::vector<RuralColumn> rural_transaction_columns(std::size_t batch_width) {
  return {{"ACode", 15},      {"Cust_Code", 9},  {"Item_Code", 12},         {"Item_Name", 12},
          {"Pack_Size", 10},  {"Trans_Date", 10}, {"Inv_Num", 20},          {"Batch_Num", batch_width},
          {"Exp_Date", 8},    {"Units", 15},     {"Free_Units", 10},        {"Discounts", 10},
          {"Price", 10},      {"Sale_Tax", 10},  {"Tran_Type", 10},         {"From_Date", 10},
          {"To_Date", 10}};
}

std::string rural_bytes(const std::vector<RuralColumn>& columns, const std::vector<std::vector<std::string>>& rows,
                        bool completed) {
  std::string out;
  auto line = [&](auto value_of) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      std::string piece = fit(value_of(i), columns[i].width);
      if (i + 1 < columns.size()) piece += '|';
      out += util::ENCRYPT(piece, kTextKey);
    }
    out += kCrLf;  // the line end stays plain
  };
  line([&](std::size_t i) { return columns[i].name; });
  for (const auto& r : rows) line([&](std::size_t i) { return i < r.size() ? r[i] : std::string(); });
  if (completed) out += util::ENCRYPT("COMPLETED", kTextKey);
  return out;
}

bool write_text_file(const std::string& path, const std::string& bytes, std::string& error) {
  os::AtomicFile f;
  if (int err = f.open(path)) {
    error = "Cannot create the file " + path + ": " + os::error_text(err) + ".";
    return false;
  }
  if (int err = f.write(bytes)) {
    error = "Cannot write the file " + path + ": " + os::error_text(err) + ".";
    return false;
  }
  if (int err = f.commit()) {
    error = "Cannot replace the file " + path + ": " + os::error_text(err) + ".";
    return false;
  }
  return true;
}

}  // namespace quim::transfer
