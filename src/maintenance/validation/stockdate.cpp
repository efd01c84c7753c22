#include "maintenance/validation/stockdate.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

#include "data/opened_table.h"
#include "platform/os/files.h"
#include "settings/vxconst.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::maintenance::validation {

using data::DBFSERVER;
using rt::Symbol;
using rt::Usual;

namespace {

struct HeaderKind {
  const char* table;
  const char* order;
  const char* date;
  const char* party;
  bool letter_in_key;
};

const HeaderKind kSales[] = {{"CMHDR", "CM_NO", "SIDATE", "SISTOCKIST", false},
                             {"SIHDR", "SI_NO", "SIDATE", "SISTOCKIST", false},
                             {"SI2HDR", "S2_NO", "SIDATE", "SISTOCKIST", false},
                             {"TOHDR", "TO_NO", "SIDATE", "SISTOCKIST", false},
                             {"PIHDR", "PI_NO", "PIDATE", "PISPCD", false},
                             {"TIHDR", "TI_NO", "PIDATE", "PISPCD", false},
                             {"ADJHDR", "Ad_no", "ADDATE", "ADACCD", true}};

// The header table of a line's letter; null when it has none.
const HeaderKind* header_of(const std::string& letter) {
  if (letter == "C") return &kSales[0];
  if (letter == "S") return &kSales[1];
  if (letter == "A") return &kSales[2];
  if (letter == "O") return &kSales[3];
  if (letter == "P") return &kSales[4];
  if (letter == "I") return &kSales[5];
  if (letter.size() == 1 && settings::VXCONSTCLASS::ADJSERIES().find(letter[0]) != std::string::npos)
    return &kSales[6];
  return nullptr;
}

std::string six_digits(double n) {
  std::string d = std::to_string(static_cast<long long>(n));
  if (d.size() < 6) d.insert(0, 6 - d.size(), '0');
  return d;
}

struct HeaderValues {
  Usual date, party;
};

// The header tables, opened on first use, and the headers already found.
class Headers {
 public:
  std::optional<HeaderValues> find(const HeaderKind& k, const std::string& key) {
    auto& cache = found_[k.table];
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    auto at = tables_.find(k.table);
    if (at == tables_.end())
      at = tables_
               .try_emplace(k.table, data::create_table(Symbol(k.table), data::unopened()),
                            data::OpenAs{.access = data::Access::ReadOnly, .order = Usual(k.order), .optional = true})
               .first;
    data::OpenedTable<DBFSERVER>& t = at->second;
    std::optional<HeaderValues> v;
    if (t && t->SEEK(Usual(key)) && t->FOUND())
      v = HeaderValues{t->FIELDGET(Usual(k.date)), t->FIELDGET(Usual(k.party))};
    cache[key] = v;
    return v;
  }

 private:
  std::map<std::string, data::OpenedTable<DBFSERVER>> tables_;
  std::map<std::string, std::map<std::string, std::optional<HeaderValues>>> found_;
};

bool same(const Usual& a, const Usual& b) {
  if (a.is_date() && b.is_date()) return a.as_date() == b.as_date();
  if (a.is_string() && b.is_string()) return a.str() == b.str();
  return a.is_nil() == b.is_nil() && a.is_nil();
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

StockDateResult update_stock_dates(DBFSERVER& stock, JobContext& ctx, bool open_viewer) {
  StockDateResult r;
  ctx.show("Please Wait ... Checking Dates");
  Headers headers;
  const std::int64_t last = stock.LASTREC();
  for (std::int64_t recno = 1; recno <= last; ++recno) {
    if (ctx.stop()) break;
    if (!stock.GOTO(recno) || stock.EOF_() || stock.DELETED()) continue;
    const std::string letter = field_trimmed(stock, "STSR");
    const HeaderKind* k = header_of(letter);
    if (!k) continue;
    const bool from_challan = field_number(stock, "STOSEQNO") != 0;
    if (letter == "C" && from_challan) continue;
    const std::string series = field_text(stock, "STSERIES");
    const std::string number = six_digits(field_number(stock, "STSEQNO"));
    const std::string doc = letter + series + number;
    ctx.show("Update " + doc + " Date and Stockist");
    const std::optional<HeaderValues> h = headers.find(*k, (k->letter_in_key ? letter : "") + series + number);
    if (!h) {
      r.missing.push_back(letter + "-" + series + number + " Not Found in Header Table");
      continue;
    }
    if ((letter == "P" || letter == "I") && from_challan) continue;
    FieldValues values;
    if (!same(h->date, stock.FIELDGET(Usual("STDATE")))) values.push_back({"STDATE", h->date});
    if (!same(h->party, stock.FIELDGET(Usual("STSTOCKIST")))) values.push_back({"STSTOCKIST", h->party});
    if (values.empty()) continue;
    std::string why;
    if (write_record(stock, recno, values, why)) {
      ++r.lines_written;
      ctx.changed("Stock line " + std::to_string(recno) + " of " + doc,
                  values.size() == 2 ? "date and stockist" : values[0].first == std::string("STDATE") ? "date" : "stockist");
    } else {
      ctx.skipped("Stock line " + std::to_string(recno) + " of " + doc, why);
    }
  }
  if (r.missing.empty()) return r;

  std::stable_sort(r.missing.begin(), r.missing.end(),
                   [](const std::string& a, const std::string& b) { return upper(a) < upper(b); });
  std::string text = "Please Check Following Entries\r\n------------------------------\r\n";
  for (const std::string& line : r.missing) text += line + "\r\n";
  const std::string path = util::DEFAULTDIR(kMissingHeaderReport);
  os::AtomicFile out;
  int err = out.open(path);
  if (err == 0) err = out.write(text);
  if (err == 0) err = out.commit();
  else out.discard();
  if (err != 0) {
    r.failure = "The report " + path + " could not be written: " + std::strerror(err);
    ctx.note(r.failure);
    return r;
  }
  r.report = path;
  ctx.note(std::to_string(r.missing.size()) + " stock lines without their header are listed in " + path);
  if (open_viewer) util::NOTEPADDISPLAY(path);
  return r;
}

}  // namespace quim::maintenance::validation
