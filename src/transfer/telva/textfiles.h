// The second collector's text files: the plain sales file of a period
// (S + DD1 DD2 MM Y + ".TXT") and the three rural files (customers,
// products, transactions) in a folder of their own. The collector reads
// every byte, so the layouts here are fixed: widths, fill blanks, "|"
// separators, line ends and the scrambling.
//
//  - Plain file: every line, its CR LF included, is scrambled whole (bit 7
//    of every byte inverted), so the file holds no plain CR LF.
//  - Rural files: each field with its "|" is scrambled on its own; the line
//    ends stay plain CR LF; the closing "COMPLETED" is scrambled and has no
//    line end after it.
//
// A file is written under a hidden temporary name beside it and renamed
// over the final one only once every byte is on disk, so a failed run
// never leaves a half-written file looking complete.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"

namespace quim::transfer {

// The key the export lines are scrambled with (the scrambler ignores it;
// kept for the callers that pass it on).
inline constexpr std::string_view kTextKey = "KOPHTEMAZ";

// A number with the count of decimals it is written with. A value read
// from a table field carries the field's decimals; a counter and a starting
// zero none; a sum or difference the larger count of its terms.
struct Num {
  double value = 0;
  int decimals = 0;
  Num& operator+=(Num o) {
    value += o.value;
    if (o.decimals > decimals) decimals = o.decimals;
    return *this;
  }
  Num& operator-=(Num o) {
    value -= o.value;
    if (o.decimals > decimals) decimals = o.decimals;
    return *this;
  }
};
inline Num operator+(Num a, Num b) { return a += b; }
inline Num operator-(Num a, Num b) { return a -= b; }

// "12.50", "-5", "4.00000": plain decimal text with exactly n.decimals
// decimals, rounded half away from zero.
std::string number_text(Num n);
// A text field's value: commas turned into blanks, surrounding blanks
// removed.
std::string clean_text(std::string_view s);
// `s` filled with blanks on the right, or cut, to `width`.
std::string fit(std::string_view s, std::size_t width);
// The short British date without its slashes: DDMMYY, or DDMMYYYY while
// four-digit years are shown; blanks of that length for an empty date.
std::string date_digits(rt::Date d);

// The period of an export, both days included.
struct TextPeriod {
  rt::Date from;
  rt::Date upto;
};
// Why a period cannot be exported, or empty: both days are needed and the
// first may not lie after the last.
std::string period_problem(const TextPeriod& p);

// ---- the plain sales file ------------------------------------------------------------

// DD1 DD2 MM Y: "0130048" for 1 to 30 April 2008. Month and year digit come
// from the first day.
std::string plain_code(const TextPeriod& p);
// "S0130048.TXT".
std::string plain_file_name(const TextPeriod& p);

struct ProductRecord {
  std::string group_code, group_name, code, name, packing;
  Num selling, trade, mrp;
  Num opening, sales, free, sales_returns, customer_expiry;
  Num tax_rate;
  Num purchases, purchase_returns, supplier_expiry, adjustments, closing;
};

struct BatchRecord {
  std::string product_name, packing;
  std::string batch_no;  // trimmed, cut to 12; commas kept
  rt::Date expiry;
  Num quantity;
};

struct DocumentRecord {
  std::string supplier_code, supplier_name;
  std::string bill_no;  // exactly as stored: not trimmed, commas kept
  rt::Date bill_date;
  Num net_amount;
};

// The records of one plain file, gathered before it is written.
class PlainSalesFile {
 public:
  // `stockist_code` as the export holds it (15 characters padded).
  PlainSalesFile(std::string stockist_code, TextPeriod period);

  void add(const ProductRecord& r);
  void add(const BatchRecord& r);
  void add(const DocumentRecord& r);

  // The plain lines in file order, each ending in CR LF.
  std::vector<std::string> lines() const;
  // Numbers whose whole part did not fit their place ("T1 record 3 closing:
  // 1234567890 does not fit 7"); they are written as "*" in every place.
  const std::vector<std::string>& warnings() const { return warnings_; }

  long products() const { return static_cast<long>(t1_.size()); }
  long batches() const { return static_cast<long>(t2_.size()); }
  long documents() const { return static_cast<long>(t3_.size()); }

 private:
  std::string header(const char* tag) const;
  std::string number(Num n, std::size_t width, const char* record, long no, const char* what);
  std::string code_;
  TextPeriod period_;
  std::vector<std::string> t1_, t2_, t3_;
  std::vector<std::string> warnings_;
};

// Every line scrambled whole, one after the other.
std::string scramble_plain(const std::vector<std::string>& lines);

// ---- the rural files --------------------------------------------------------------

// The names of a rural period: folder code "R0130048", from and to texts
// "01042008" / "30042008", file names "C0104081.TXT" and so on.
struct RuralNames {
  std::string folder_code;
  std::string from_text, to_text;
  std::string customers, products, transactions;
};
RuralNames rural_names(const TextPeriod& p);

struct RuralColumn {
  std::string name;
  std::size_t width;
};
std::vector<RuralColumn> rural_customer_columns();
std::vector<RuralColumn> rural_product_columns();
// Batch_Num takes the program's batch-number width.
std::vector<RuralColumn> rural_transaction_columns(std::size_t batch_width);

// One rural file's bytes: the header line of column names, the data rows
// (values already in their text form), then the scrambled "COMPLETED"
// unless `completed` is false.
std::string rural_bytes(const std::vector<RuralColumn>& columns, const std::vector<std::vector<std::string>>& rows,
                        bool completed = true);

// Writes `bytes` to `path` through a temporary file beside it, replacing
// a file of that name. False with `error` naming the path when it cannot.
bool write_text_file(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace quim::transfer
