#include "data/accounting/books.h"

#include <cmath>

#include "data/accounting/fields.h"
#include "data/accounting/tables.h"
#include "data/fieldspecs.h"
#include "platform/runtime/error.h"
#include "platform/runtime/symbol.h"
#include "util/dates.h"
#include "util/money.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::data::accounting {

using inventory::log_line;
using inventory::logic_of;
using inventory::number_of;
using inventory::text_of;
using rt::Array;
using rt::arg;
using rt::Date;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

using money::round2;

bool print_voucher_numbers() {
  Usual v = global_setting(Symbol("PRINTVNO"));
  return v.is_logic() && v.as_logic();
}

bool starts_with(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

}  // namespace

std::string voucher_number_to_print(std::string_view series_in, std::string_view voucher, std::string_view reference_in,
                                    Date date, std::string_view narration, bool print_numbers, std::size_t width) {
  const std::string series = util::rtrim(series_in);
  std::string reference(reference_in);
  std::string number(print_numbers ? voucher : reference_in);
  if (series.size() >= 2 && series[1] == 'C') {
    const std::string dtos = date.dtos();
    const bool memo_number = !print_numbers || util::trim(number) == dtos.substr(2);
    const std::string n = util::trim(narration);
    const bool cash_sale = starts_with(narration, "Sales Invoice No. C") ||
                           n == "Sales Invoice Dated " + util::DTWORDS(date) || starts_with(narration, "Cash Sales");
    if (memo_number && cash_sale) {
      if (util::trim(reference).empty()) reference = padded(number, width);
      const std::string r = padded(reference, 7);
      number = r[6] == ' ' ? r.substr(0, 6) : padded(std::string_view(reference).substr(1), 6);
    }
  }
  const std::string trimmed = util::trim(number);
  if (trimmed.size() > 6) return padded(number, width);
  const std::string separator = (series.empty() || trimmed.empty()) ? " " : "-";
  return padded(series_in, 3) + separator + padded(trimmed, 6);
}

// ============================================================ VHEADER

namespace {
VHEADER& vh(rt::Object& o) { return static_cast<VHEADER&>(o); }
}  // namespace

const rt::ClassInfo& VHEADER::klass() {
  static const rt::ClassInfo c =
      table_class<VHEADER>("VHEADER")
          .ivar("VHNARRATION", [](rt::Object& o) { return Usual(vh(o).VHNARRATION()); },
                [](rt::Object& o, const Usual& v) { vh(o).set_narration(text_of(v)); })
          .method("VHNARRATIONOPEN", [](rt::Object& o, Args a) { return Usual(vh(o).VHNARRATIONOPEN(logic_of(arg(a, 2)))); })
          .method("GETNARRATION",
                  [](rt::Object& o, Args a) { return Usual(vh(o).GETNARRATION(text_of(arg(a, 0)), text_of(arg(a, 1)))); })
          .method("PUTNARRATION",
                  [](rt::Object& o, Args a) {
                    return Usual(vh(o).PUTNARRATION(text_of(arg(a, 0)), text_of(arg(a, 1)), text_of(arg(a, 2))));
                  })
          .method("DELETEPART", [](rt::Object& o, Args) { return Usual(vh(o).DELETEPART()); })
          .method("CLOSE", [](rt::Object& o, Args) { return Usual(vh(o).close_with_narrations()); })
          .method("UPDATERECORD", [](rt::Object& o, Args a) {
            std::optional<std::string> narration;
            if (!arg(a, 8).is_nil()) narration = text_of(arg(a, 8));
            return Usual(vh(o).UPDATERECORD(logic_of(arg(a, 0)), text_of(arg(a, 1)), text_of(arg(a, 2)),
                                            date_of(arg(a, 3)), text_of(arg(a, 4)), date_of(arg(a, 5)),
                                            number_of(arg(a, 6)), text_of(arg(a, 7)), narration));
          });
  return c;
}

Array VHEADER::FIELDDESC() const { return field_desc(table_decl("VHEADER")); }
Array VHEADER::INDEXLIST() const { return index_list(table_decl("VHEADER")); }

VHEADER::~VHEADER() {
  try {
    if (narrations_ && narrations_->USED()) narrations_->CLOSE();
  } catch (...) {
  }
}

bool VHEADER::VHNARRATIONOPEN(bool reopen) {
  if (!reopen && narrations_ && narrations_->USED()) return true;
  narrations_ = rt::ref_cast<GLPART>(open_existing(*this, "GLPART", Usual("GP_SR"), READONLY()));
  if (!narrations_) log_line("VHEADER: there is no narration table to keep the narrations in");
  return narrations_ && narrations_->USED();
}

std::string VHEADER::GETNARRATION(std::string_view series, std::string_view voucher) {
  if (!VHNARRATIONOPEN()) return {};
  return narrations_->GETPART(series, voucher, "  ");
}

bool VHEADER::PUTNARRATION(std::string_view series, std::string_view voucher, std::string_view text) {
  if (!VHNARRATIONOPEN()) return false;
  return narrations_->PUTPART(series, voucher, "  ", text);
}

std::string VHEADER::VHNARRATION() { return GETNARRATION(text_at(*this, "VHVTSERIES"), text_at(*this, "VHNO")); }

bool VHEADER::set_narration(std::string_view text) {
  return PUTNARRATION(text_at(*this, "VHVTSERIES"), text_at(*this, "VHNO"), text);
}

bool VHEADER::DELETEPART() {
  if (!VHNARRATIONOPEN()) return false;
  return narrations_->DELETEPART(text_at(*this, "VHVTSERIES"), text_at(*this, "VHNO"), "  ", false);
}

bool VHEADER::UPDATERECORD(bool append, std::string_view series, std::string_view voucher, Date date,
                           std::string_view reference, Date reference_date, double amount, std::string_view account,
                           const std::optional<std::string>& narration) {
  const std::string what = "Voucher " + line_key(series, voucher, std::string_view());
  if (append && !APPEND()) {
    log_line("VHEADER: " + what + " could not be appended");
    return false;
  }
  const bool ok = inventory::write_row(
      *this,
      [&] {
        FIELDPUT(Usual("VHVTSERIES"), Usual(std::string(series)));
        FIELDPUT(Usual("VHNO"), Usual(std::string(voucher)));
        FIELDPUT(Usual("VHDATE"), Usual(date));
        FIELDPUT(Usual("VHREFVNO"), Usual(std::string(reference)));
        FIELDPUT(Usual("VHREFDATE"), Usual(reference_date));
        FIELDPUT(Usual("VHAMOUNT"), Usual(amount));
        FIELDPUT(Usual("VHACISNO"), Usual(std::string(account)));
      },
      "Writing " + what, !append);
  if (ok && narration) set_narration(*narration);
  return ok;
}

bool VHEADER::close_with_narrations() {
  if (narrations_ && narrations_->USED()) narrations_->CLOSE();
  return DBFSERVER::CLOSE();
}

// ============================================================ LINK

namespace {
LINK& lk(rt::Object& o) { return static_cast<LINK&>(o); }
std::string settling_key(DBFSERVER& s) {
  return line_key(text_at(s, "LINKGLSR"), text_at(s, "LINKGLVN"), text_at(s, "LINKGLIS"));
}
std::string settled_key(DBFSERVER& s) {
  return line_key(text_at(s, "LINKEDGLSR"), text_at(s, "LINKEDGLVN"), text_at(s, "LINKEDGLIS"));
}
}  // namespace

const rt::ClassInfo& LINK::klass() {
  static const rt::ClassInfo c =
      table_class<LINK>("LINK")
          .method("UPDATERECORD",
                  [](rt::Object& o, Args a) {
                    return Usual(lk(o).UPDATERECORD(logic_of(arg(a, 0)), text_of(arg(a, 1)), text_of(arg(a, 2)),
                                                    text_of(arg(a, 3)), text_of(arg(a, 4)), text_of(arg(a, 5)),
                                                    text_of(arg(a, 6)), number_of(arg(a, 7))));
                  })
          .method("SEEKWITHLINKED",
                  [](rt::Object& o, Args a) {
                    return Usual(lk(o).SEEKWITHLINKED(text_of(arg(a, 0)), text_of(arg(a, 1)), text_of(arg(a, 2)),
                                                      text_of(arg(a, 3)), text_of(arg(a, 4)), text_of(arg(a, 5))));
                  })
          .method("FILLADJUSTAMT",
                  [](rt::Object& o, Args a) {
                    return Usual(lk(o).FILLADJUSTAMT(text_of(arg(a, 0)), text_of(arg(a, 1)),
                                                     arg(a, 2).is_nil() ? std::string("\x80\x81") : text_of(arg(a, 2))));
                  })
          .method("GETPDCAMT",
                  [](rt::Object& o, Args a) {
                    Array links;
                    double total = lk(o).GETPDCAMT(text_of(arg(a, 0)), text_of(arg(a, 1)), text_of(arg(a, 2)), links);
                    // The links come back through the array given, when one is.
                    if (arg(a, 3).is_array()) {
                      Array given = arg(a, 3).as_array();
                      given.clear();
                      for (std::size_t i = 1; i <= links.size(); ++i) given.add(links[i]);
                    }
                    return Usual(total);
                  })
          .access("LINKCRAMOUNT", [](rt::Object& o) { return Usual(util::ABSIFPOSITIVE(number_at(lk(o), "LINKAMOUNT"))); })
          .access("LINKDRAMOUNT", [](rt::Object& o) { return Usual(util::ABSIFNEGATIVE(number_at(lk(o), "LINKAMOUNT"))); })
          .access("LINKNO", [](rt::Object& o) { return Usual(text_at(lk(o), "LINKGLSR") + "-" + text_at(lk(o), "LINKGLVN")); })
          .access("LINKEDREFNO", [](rt::Object& o) {
            const std::string series = text_at(lk(o), "LINKEDGLSR");
            const std::string voucher = padded(text_at(lk(o), "LINKEDGLVN"), 6);
            return Usual(util::trim(series).empty() ? "A/c:" + voucher.substr(0, 5) : padded(series, 3) + "-" + voucher);
          });
  return c;
}

Array LINK::FIELDDESC() const { return field_desc(table_decl("LINK")); }
Array LINK::INDEXLIST() const { return index_list(table_decl("LINK")); }

bool LINK::UPDATERECORD(bool append, std::string_view series, std::string_view voucher, std::string_view item,
                        std::string_view linked_series, std::string_view linked_voucher, std::string_view linked_item,
                        double amount) {
  if (append && !APPEND()) {
    log_line("LINK: a link of " + line_key(series, voucher, item) + " could not be appended");
    return false;
  }
  return inventory::write_row(
      *this,
      [&] {
        FIELDPUT(Usual("LINKGLSR"), Usual(std::string(series)));
        FIELDPUT(Usual("LINKGLVN"), Usual(std::string(voucher)));
        FIELDPUT(Usual("LINKGLIS"), Usual(std::string(item)));
        FIELDPUT(Usual("LINKEDGLSR"), Usual(std::string(linked_series)));
        FIELDPUT(Usual("LINKEDGLVN"), Usual(std::string(linked_voucher)));
        FIELDPUT(Usual("LINKEDGLIS"), Usual(std::string(linked_item)));
        FIELDPUT(Usual("LINKAMOUNT"), Usual(amount));
      },
      "Writing a link of " + line_key(series, voucher, item), !append);
}

bool LINK::SEEKWITHLINKED(std::string_view series, std::string_view voucher, std::string_view item,
                          std::string_view linked_series, std::string_view linked_voucher, std::string_view linked_item) {
  const std::string key = line_key(series, voucher, item);
  const std::string linked = line_key(linked_series, linked_voucher, linked_item);
  SEEK(Usual(key));
  for (; !EOF_() && settling_key(*this) == key; SKIP(1))
    if (settled_key(*this) == linked) return true;
  return false;
}

double LINK::FILLADJUSTAMT(std::string_view series, std::string_view voucher, std::string_view item) {
  util::NotificationPause pause(*this);
  OrderKept keep(*this);
  SETORDER(Usual("LINK_SR"));
  const std::string key = line_key(series, voucher, item);
  double total = 0;
  for (SEEK(Usual(key)); !EOF_() && settling_key(*this) == key; SKIP(1)) {
    const double amount = number_at(*this, "LINKAMOUNT");
    total = round2(util::trim(text_at(*this, "LINKEDGLSR")).empty() ? total + amount : total - amount);
  }
  return total;
}

double LINK::GETPDCAMT(std::string_view series, std::string_view voucher, std::string_view item, Array& links) {
  util::PreservedServer keep(*this);
  links = Array();
  SETORDER(Usual("LINKD_SR"));
  const std::string key = line_key(series, voucher, item);
  double total = 0;
  for (SEEK(Usual(key)); !EOF_() && settled_key(*this) == key; SKIP(1)) {
    const std::string by = util::trim(text_at(*this, "LINKGLSR"));
    if (by != "Rp" && by != "Ip") continue;
    total += number_at(*this, "LINKAMOUNT");
    links.add(Usual(Array{FIELDGET(Usual("LINKGLSR")), FIELDGET(Usual("LINKGLVN")), FIELDGET(Usual("LINKGLIS")),
                          FIELDGET(Usual("LINKAMOUNT")), FIELDGET(Usual("LINKREMARK"))}));
  }
  return total;
}

// ============================================================ BLEDGER

namespace {
BLEDGER& bl(rt::Object& o) { return static_cast<BLEDGER&>(o); }
}  // namespace

const rt::ClassInfo& BLEDGER::klass() {
  static const rt::ClassInfo c =
      table_class<BLEDGER>("BLEDGER")
          .ivar("GLNARRATION", [](rt::Object& o) { return bl(o).FIELDGET(Usual("GLPART")); },
                [](rt::Object& o, const Usual& v) { bl(o).FIELDPUT(Usual("GLPART"), v); })
          .method("GLPREFIX",
                  [](rt::Object& o, Args a) {
                    const double amount = arg(a, 0).is_number() ? arg(a, 0).as_double() : number_at(bl(o), "GLAMOUNT");
                    return Usual(amount < 0 ? "To" : "By");
                  })
          .access("GLDRCRAMOUNT",
                  [](rt::Object& o) { return Usual(util::ACTTRANS(number_at(bl(o), "GLAMOUNT"), "999999999.99")); })
          .access("VOUCHERNUMBER",
                  [](rt::Object& o) { return Usual(text_at(bl(o), "GLVTSERIES") + text_at(bl(o), "GLVHNO")); })
          .access("VOUCHERNUMBERTOPRINT", [](rt::Object& o) { return Usual(bl(o).VOUCHERNUMBERTOPRINT()); })
          .method("GETREPBAL",
                  [](rt::Object& o, Args a) {
                    return Usual(bl(o).GETREPBAL(text_of(arg(a, 0)), date_of(arg(a, 1)),
                                                 arg(a, 2).is_nil() ? std::string("GLBDATE") : text_of(arg(a, 2))));
                  })
          .method("TRANSFERDATATONEWTBL", [](rt::Object& o, Args a) {
            DBFSERVER* next = arg(a, 0).is_object() ? dynamic_cast<DBFSERVER*>(arg(a, 0).as_object().get()) : nullptr;
            return Usual(next != nullptr && bl(o).TRANSFERDATATONEWTBL(*next, date_of(arg(a, 1))));
          });
  return c;
}

Array BLEDGER::FIELDDESC() const { return field_desc(table_decl("BLEDGER")); }
Array BLEDGER::INDEXLIST() const { return index_list(table_decl("BLEDGER")); }

double BLEDGER::GETREPBAL(std::string_view account, Date to, std::string_view date_column) {
  util::NotificationPause pause(*this);
  const std::string a = padded(account, 7);
  const std::string column(date_column);
  double total = 0;
  SEEK(Usual(a), Usual(true));
  while (!EOF_() && padded(text_at(*this, "GLACISNO"), 7) == a && date_at(*this, column.c_str()) <= to) {
    const Date d = date_at(*this, column.c_str());
    const std::string voucher = text_at(*this, "GLVHNO");
    const bool carried = voucher.empty() || static_cast<unsigned char>(voucher[0]) <= ' ';
    if (!d.empty() && (!carried || padded(text_at(*this, "GLVTSERIES"), 3) == "CB "))
      total += number_at(*this, "GLAMOUNT");
    SKIP(1);
  }
  return total;
}

std::string BLEDGER::VOUCHERNUMBERTOPRINT() {
  return voucher_number_to_print(text_at(*this, "GLVTSERIES"), text_at(*this, "GLVHNO"), text_at(*this, "GLREFVNO"),
                                 date_at(*this, "GLDATE"), text_at(*this, "GLPART"), print_voucher_numbers(), 10);
}

bool BLEDGER::TRANSFERDATATONEWTBL(DBFSERVER& next, Date cut_off) {
  const std::string extra = "\x80\x80";
  bool all = true;
  for (next.GOTOP(); !next.EOF_(); next.SKIP(1)) {
    if (date_at(next, "GLDATE") <= cut_off && util::rtrim(text_at(next, "GLVTSERIES")) != extra) {
      if (!next.DELETE_()) all = false;
      next.COMMIT();
    }
  }
  for (GOTOP(); !EOF_(); SKIP(1)) {
    const Date cleared = date_at(*this, "GLBDATE");
    if (!cleared.empty() && cleared <= cut_off) continue;
    Array values = FIELDCOPYARRAY();
    COPYTOFIELDARRAY(values);
    if (!next.APPEND()) {
      log_line("BLEDGER: an uncleared entry could not be carried into the new year");
      all = false;
      continue;
    }
    next.COPYFROMFIELDARRAY(values);
    const std::string voucher = padded(text_at(*this, "GLVHNO"), 6);
    next.FIELDPUT(Usual("GLVHNO"), Usual(" " + voucher.substr(1)));
    if (!next.COMMITANDUNLOCK()) all = false;
  }
  return all;
}

// ============================================================ BKDETAIL, BKTYPE

namespace {
BKTYPE& bk(rt::Object& o) { return static_cast<BKTYPE&>(o); }
BKDETAIL& bd(rt::Object& o) { return static_cast<BKDETAIL&>(o); }
}  // namespace

const rt::ClassInfo& BKDETAIL::klass() {
  static const rt::ClassInfo c = table_class<BKDETAIL>("BKDETAIL").method("APPENDRECORD", [](rt::Object& o, Args a) {
    return Usual(bd(o).APPENDRECORD(text_of(arg(a, 0)), text_of(arg(a, 1)), text_of(arg(a, 2)), text_of(arg(a, 3)),
                                    static_cast<int>(number_of(arg(a, 4))), text_of(arg(a, 5)), text_of(arg(a, 6)),
                                    text_of(arg(a, 7)), static_cast<int>(number_of(arg(a, 8))), text_of(arg(a, 9))));
  });
  return c;
}

Array BKDETAIL::FIELDDESC() const { return field_desc(table_decl("BKDETAIL")); }
Array BKDETAIL::INDEXLIST() const { return index_list(table_decl("BKDETAIL")); }

bool BKDETAIL::APPENDRECORD(std::string_view book, std::string_view serial, std::string_view type,
                            std::string_view account, int schedule, std::string_view debit, std::string_view credit,
                            std::string_view heading, int width, std::string_view block) {
  return append_row(
      *this, "BKDETAIL: a column of book " + std::string(book) + " could not be appended",
      [&] {
        FIELDPUT(Usual("BDBKISNO"), Usual(std::string(book)));
        FIELDPUT(Usual("BDISNO"), Usual(std::string(serial)));
        FIELDPUT(Usual("BDTYPE"), Usual(std::string(type)));
        FIELDPUT(Usual("BDACISNO"), Usual(std::string(account)));
        FIELDPUT(Usual("BDSCISNO"), Usual(static_cast<long>(schedule)));
        FIELDPUT(Usual("BDDRFLAG"), Usual(std::string(debit)));
        FIELDPUT(Usual("BDCRFLAG"), Usual(std::string(credit)));
        FIELDPUT(Usual("BDCOLDESC"), Usual(std::string(heading)));
        FIELDPUT(Usual("BDCOLWIDTH"), Usual(static_cast<long>(width)));
        FIELDPUT(Usual("BDWCOND"), Usual(std::string(block)));
      },
      "Appending a column of book " + std::string(book));
}

const rt::ClassInfo& BKTYPE::klass() {
  static const rt::ClassInfo c =
      table_class<BKTYPE>("BKTYPE")
          .method("BKTYPEINFO", [](rt::Object& o, Args a) { return bk(o).BKTYPEINFO(text_of(arg(a, 0))); })
          .method("BKTYPECOLINFO", [](rt::Object& o, Args a) { return bk(o).BKTYPECOLINFO(text_of(arg(a, 0))); });
  return c;
}

Array BKTYPE::FIELDDESC() const { return field_desc(table_decl("BKTYPE")); }
Array BKTYPE::INDEXLIST() const { return index_list(table_decl("BKTYPE")); }

bool BKTYPE::find(std::string_view book) {
  SETORDER(Usual("BK_SR"));
  return SEEK(Usual(std::string(book))) && text_at(*this, "BKISNO") == padded(book, 2);
}

Usual BKTYPE::BKTYPEINFO(std::string_view book) {
  OrderKept keep(*this);
  if (!find(book)) return {};
  const std::string kind = text_at(*this, "BKTYPE");
  const bool by_account = kind == "A" || kind == "C";
  return Usual(Array{FIELDGET(Usual("BKNAME")), Usual(kind),
                     FIELDGET(Usual(by_account ? "BKACISNO" : "BKVTSERIES")), FIELDGET(Usual("BKDRAMT")),
                     FIELDGET(Usual("BKCRAMT")),
                     Usual(kind == "C" || inventory::logic_of(FIELDGET(Usual("BKPAGESKIP")))),
                     FIELDGET(Usual("BKWBLOCK"))});
}

Usual BKTYPE::BKTYPECOLINFO(std::string_view book) {
  static const char* const kColumns[] = {
      "BKPRNDATE",  "BKPRNVNO",  "BKPRNREFNO", "BKPRNDREF",  "BKDREFCD",   "BKPRNACNM",  "BKPRNACST",
      "BKPRNPART",  "BKPRNNET",  "BKPRNNETFL", "BKPRNNETCW", "BKNETCD",    "BKDTCD",     "BKVNOCD",
      "BKPRNSTLEN", "BKREFCD",   "BKACCD",     "BKSTCD",     "BKPARTCD",   "BKREFDTCD",  "BKPRNREFDT",
      "BKPARTFL",   "BKWPREBLOC", "BKWENDBLOC", "BKWRECBLOC", "BKPRNACLEN"};
  OrderKept keep(*this);
  if (!find(book)) return {};
  Array values;
  for (const char* column : kColumns) values.add(FIELDGET(Usual(column)));
  return Usual(values);
}

bool BKTYPE::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (inventory::has_old_field(old_structure, "BKPRNACLEN")) return true;
  bool all = true;
  const bool was_open = USED();
  if (!was_open) OPEN();
  for (GOTOP(); !EOF_(); SKIP(1))
    if (number_at(*this, "BKPRNACLEN") == 0)
      all &= inventory::write_row(*this, [&] { FIELDPUT(Usual("BKPRNACLEN"), Usual(40L)); },
                                  "Setting the account-name width of a day book");
  if (!was_open) CLOSE();
  return all;
}

}  // namespace quim::data::accounting
