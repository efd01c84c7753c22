#include "data/accounting/grledger.h"

#include <cmath>

#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/tables.h"
#include "data/accounting/vntype.h"
#include "util/money.h"
#include "util/winsize.h"
#include "data/fieldspecs.h"
#include "platform/runtime/error.h"
#include "platform/runtime/symbol.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::data::accounting {

using inventory::log_line;
using inventory::logic_of;
using inventory::number_of;
using inventory::text_of;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

double field_number(DBFSERVER& s, const char* name) { return number_of(s.FIELDGET(Usual(name))); }
std::string field_text(DBFSERVER& s, const char* name) { return text_of(s.FIELDGET(Usual(name))); }
Date field_date(DBFSERVER& s, const char* name) {
  Usual v = s.FIELDGET(Usual(name));
  return v.is_date() ? v.as_date() : Date();
}

bool opening_bill(DBFSERVER& s) {
  std::string v = field_text(s, "GLVHNO");
  return !v.empty() && v[0] == ' ';
}

GRLEDGER& self(rt::Object& o) { return static_cast<GRLEDGER&>(o); }
DBFSERVER* server_arg(const Usual& v) { return v.is_object() ? dynamic_cast<DBFSERVER*>(v.as_object().get()) : nullptr; }

}  // namespace

std::vector<std::string> series_codes(std::string_view list) {
  std::vector<std::string> codes;
  const bool separated = list.find_first_of(",;\\/|") != std::string_view::npos;
  if (separated) {
    std::string item;
    auto flush = [&] {
      std::string t = util::rtrim(item);
      if (!util::trim(t).empty()) codes.push_back(padded(t, 3));
      item.clear();
    };
    for (char c : list) {
      if (std::string_view(",;\\/|").find(c) != std::string_view::npos)
        flush();
      else
        item += c;
    }
    flush();
  } else {
    std::string t = util::rtrim(list);
    for (std::size_t i = 0; i < t.size(); i += 3) {
      std::string code = padded(std::string_view(t).substr(i, 3), 3);
      if (!util::trim(code).empty()) codes.push_back(code);
    }
  }
  return codes;
}

bool series_listed(std::string_view series, std::string_view list) {
  const std::string s = padded(series, 3);
  for (const std::string& c : series_codes(list))
    if (c == s) return true;
  return false;
}

const rt::ClassInfo& GRLEDGER::klass() {
  using Args = std::span<const Usual>;
  using rt::arg;
  static const rt::ClassInfo c =
      table_class<GRLEDGER>("GRLEDGER")
          .method("GLNARRATIONOPEN", [](rt::Object& o, Args a) { return Usual(self(o).GLNARRATIONOPEN(logic_of(arg(a, 2)))); })
          .method("GLNARRATIONCLOSE", [](rt::Object& o, Args) { return Usual(self(o).GLNARRATIONCLOSE()); })
          .method("PUTNARRATION",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).PUTNARRATION(text_of(arg(a, 0)), text_of(arg(a, 1)), text_of(arg(a, 2)),
                                                      text_of(arg(a, 3))));
                  })
          .method("GETNARRATION",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).GETNARRATION(text_of(arg(a, 0)), text_of(arg(a, 1)), text_of(arg(a, 2)),
                                                      logic_of(arg(a, 3)), logic_of(arg(a, 4))));
                  })
          .access("GLNARRATIONDTL", [](rt::Object& o) { return Usual(self(o).GLNARRATIONDTL()); })
          .ivar("GLNARRATION", [](rt::Object& o) { return Usual(self(o).GLNARRATION()); },
                [](rt::Object& o, const Usual& v) { self(o).set_narration(text_of(v)); })
          .method("DELETEPART",
                  [](rt::Object& o, Args a) { return Usual(self(o).DELETEPART(arg(a, 0).is_nil() || logic_of(arg(a, 0)))); })
          .method("DELETEWITHPART",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).DELETEWITHPART(arg(a, 0).is_nil() || logic_of(arg(a, 0))));
                  })
          .method("CLOSE", [](rt::Object& o, Args) { return Usual(self(o).close_with_narrations()); })
          .method("UPDATERECORD",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).UPDATERECORD(logic_of(arg(a, 0)), text_of(arg(a, 1)), text_of(arg(a, 2)),
                                                      text_of(arg(a, 3)), date_of(arg(a, 4)), text_of(arg(a, 5)),
                                                      number_of(arg(a, 6)), text_of(arg(a, 7)), text_of(arg(a, 8)),
                                                      date_of(arg(a, 9))));
                  })
          .access("GLABSAMT", [](rt::Object& o) { return Usual(std::fabs(self(o).amount())); })
          .access("GLDRAMOUNT", [](rt::Object& o) { return Usual(self(o).GLDRAMOUNT()); })
          .access("GLCRAMOUNT", [](rt::Object& o) { return Usual(self(o).GLCRAMOUNT()); })
          .method("GLAMOUNTWITHLINK",
                  [](rt::Object& o, Args) { return Usual(self(o).amount() + field_number(self(o), "GLLINK")); })
          .method("GLPREFIX", [](rt::Object& o, Args a) { return Usual(self(o).GLPREFIX(arg(a, 0))); })
          .method("GLPRNDUEDATE",
                  [](rt::Object& o, Args) {
                    Date due = field_date(self(o), "GLDUEDATE");
                    return Usual(due.empty() ? field_date(self(o), "GLDATE") : due);
                  })
          .method("GLDUEAMT",
                  [](rt::Object& o, Args a) { return Usual(self(o).GLDUEAMT(date_of(arg(a, 0)), server_arg(arg(a, 1)))); })
          .method("GLLINKEDAMT",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).GLLINKEDAMT(date_of(arg(a, 0)), server_arg(arg(a, 1))));
                  })
          .method("ISPENDING",
                  [](rt::Object& o, Args a) { return Usual(self(o).ISPENDING(date_of(arg(a, 0)), server_arg(arg(a, 1)))); })
          .access("GLDUEAMTCRDR", [](rt::Object& o) { return Usual(self(o).GLDUEAMTCRDR()); })
          .access("GLVOUCHERNO", [](rt::Object& o) { return Usual(self(o).GLVOUCHERNO()); })
          .access("VOUCHERNUMBER", [](rt::Object& o) { return Usual(self(o).VOUCHERNUMBER()); })
          .access("GLREFVNOELSEVNO", [](rt::Object& o) { return Usual(self(o).GLREFVNOELSEVNO()); })
          .method("GLPRNVHNO",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).GLPRNVHNO(arg(a, 0).is_number() ? static_cast<int>(arg(a, 0).as_long()) : 15));
                  })
          .method("GETTRANSAMT",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).GETTRANSAMT(text_of(arg(a, 0)), date_of(arg(a, 1)), date_of(arg(a, 2))));
                  })
          .method("GETREPBAL",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).GETREPBAL(text_of(arg(a, 0)), date_of(arg(a, 1)), text_of(arg(a, 2))));
                  })
          .method("GETREPBALFROM",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).GETREPBALFROM(text_of(arg(a, 0)), date_of(arg(a, 1)), date_of(arg(a, 2))));
                  })
          .method("OPENBROWSER", [](rt::Object& o, Args a) { return Usual(self(o).OPENBROWSER(arg(a, 0))); })
          .access("VOUCHERNUMBERTOPRINT", [](rt::Object& o) { return Usual(self(o).VOUCHERNUMBERTOPRINT()); })
          .method("GETPDCAMT",
                  [](rt::Object& o, Args a) {
                    DBFSERVER* h = server_arg(arg(a, 1));
                    DBFSERVER* d = server_arg(arg(a, 2));
                    return Usual(h && d ? self(o).GETPDCAMT(*h, *d) : 0.0);
                  })
          .method("CALCPDCAMT",
                  [](rt::Object& o, Args a) { return Usual(self(o).CALCPDCAMT(date_of(arg(a, 0)), logic_of(arg(a, 1)))); })
          .method("PREPRECARRAY",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).PREPRECARRAY(text_of(arg(a, 0)), number_of(arg(a, 1)), number_of(arg(a, 2)),
                                                      number_of(arg(a, 3)), number_of(arg(a, 4)), logic_of(arg(a, 5))));
                  })
          .method("PREPBILLARRAY", [](rt::Object& o, Args a) {
            rt::Array bills = arg(a, 0).is_array() ? arg(a, 0).as_array() : rt::Array();
            return Usual(self(o).PREPBILLARRAY(bills, text_of(arg(a, 1)), text_of(arg(a, 2)), text_of(arg(a, 3)),
                                               date_of(arg(a, 4)), date_of(arg(a, 5)), logic_of(arg(a, 6))));
          });
  return c;
}

rt::Array GRLEDGER::FIELDDESC() const { return field_desc(table_decl("GRLEDGER")); }
rt::Array GRLEDGER::INDEXLIST() const { return index_list(table_decl("GRLEDGER")); }

GRLEDGER::~GRLEDGER() {
  try {
    GLNARRATIONCLOSE();
  } catch (...) {
  }
}

// ---- narrations ------------------------------------------------------------------

bool GRLEDGER::GLNARRATIONOPEN(bool reopen) {
  if (!reopen && narrations_ && narrations_->USED()) return true;
  narrations_ = rt::ref_cast<GLPART>(open_existing(*this, "GLPART", Usual("GP_SR"), READONLY()));
  if (!narrations_) log_line("GRLEDGER: there is no narration table to keep the narrations in");
  return narrations_ && narrations_->USED();
}

bool GRLEDGER::GLNARRATIONCLOSE() {
  if (narrations_ && narrations_->USED()) return narrations_->CLOSE();
  return true;
}

bool GRLEDGER::PUTNARRATION(std::string_view series, std::string_view voucher, std::string_view item,
                            std::string_view text) {
  if (!GLNARRATIONOPEN()) return false;
  return narrations_->PUTPART(series, voucher, item, text);
}

std::string GRLEDGER::GETNARRATION(std::string_view series, std::string_view voucher, std::string_view item,
                                   bool fallback, bool whole) {
  if (!GLNARRATIONOPEN()) return {};
  return narrations_->GETPART(series, voucher, item, fallback, whole);
}

std::string GRLEDGER::GLNARRATION() {
  return GETNARRATION(field_text(*this, "GLVTSERIES"), field_text(*this, "GLVHNO"), field_text(*this, "GLISNO"), true);
}

std::string GRLEDGER::GLNARRATIONDTL() {
  return GETNARRATION(field_text(*this, "GLVTSERIES"), field_text(*this, "GLVHNO"), field_text(*this, "GLISNO"),
                      false);
}

bool GRLEDGER::set_narration(std::string_view text) {
  return PUTNARRATION(field_text(*this, "GLVTSERIES"), field_text(*this, "GLVHNO"), field_text(*this, "GLISNO"), text);
}

bool GRLEDGER::DELETEPART(bool voucher_too) {
  if (!GLNARRATIONOPEN()) return false;
  return narrations_->DELETEPART(field_text(*this, "GLVTSERIES"), field_text(*this, "GLVHNO"),
                                 field_text(*this, "GLISNO"), voucher_too);
}

bool GRLEDGER::DELETEWITHPART(bool voucher_too) {
  DELETEPART(voucher_too);
  return DELETE_();
}

bool GRLEDGER::close_with_narrations() {
  GLNARRATIONCLOSE();
  return DBFSERVER::CLOSE();
}

bool GRLEDGER::UPDATERECORD(bool append, std::string_view series, std::string_view voucher, std::string_view item,
                            Date date, std::string_view account, double amount, std::string_view narration,
                            std::string_view reference, Date due) {
  if (append && !APPEND()) {
    log_line("GRLEDGER: a line of voucher " + line_key(series, voucher, item) + " could not be appended");
    return false;
  }
  const bool ok = inventory::write_row(
      *this,
      [&] {
        if (append) {
          FIELDPUT(Usual("GLVTSERIES"), Usual(std::string(series)));
          FIELDPUT(Usual("GLVHNO"), Usual(std::string(voucher)));
          FIELDPUT(Usual("GLISNO"), Usual(std::string(item)));
        }
        FIELDPUT(Usual("GLDATE"), Usual(date));
        FIELDPUT(Usual("GLACISNO"), Usual(std::string(account)));
        FIELDPUT(Usual("GLAMOUNT"), Usual(amount));
        FIELDPUT(Usual("GLREFVNO"), Usual(std::string(reference)));
        FIELDPUT(Usual("GLDUEDATE"), Usual(due));
      },
      "Writing ledger line " + line_key(series, voucher, item), !append);
  if (!ok) return false;
  set_narration(narration);
  return true;
}

// ---- line amounts ----------------------------------------------------------------

double GRLEDGER::amount() { return field_number(*this, "GLAMOUNT"); }
double GRLEDGER::GLDRAMOUNT() { return amount() < 0 ? -amount() : 0.0; }
double GRLEDGER::GLCRAMOUNT() { return amount() > 0 ? amount() : 0.0; }

double GRLEDGER::GLDUEAMT(Date as_at, DBFSERVER* links) {
  const double base = amount() + field_number(*this, "GLLINK");
  if (as_at.empty()) return base + field_number(*this, "GLLINKED");
  return base + GLLINKEDAMT(as_at, links);
}

double GRLEDGER::GLLINKEDAMT(Date as_at, DBFSERVER* links) {
  util::PreservedServer keep(*this);
  const std::int64_t line = RECNO();
  const std::string account = padded(field_text(*this, "GLACISNO"), 7);
  // The account's latest line: the last key of the account in GL_AC.
  SETORDER(Usual("GL_AC"));
  std::string after = account.substr(0, 6);
  after += static_cast<char>(static_cast<unsigned char>(account[6]) + 1);
  SEEK(Usual(after), Usual(true));
  SKIP(-1);
  const bool later = !BOF() && !EOF_() && padded(field_text(*this, "GLACISNO"), 7) == account &&
                     field_date(*this, "GLDATE") > as_at;
  GOTO(line);
  if (!later) return field_number(*this, "GLLINKED");
  const std::string key = line_key(field_text(*this, "GLVTSERIES"), field_text(*this, "GLVHNO"),
                                   field_text(*this, "GLISNO"));
  SETORDER(Usual("GL_SR"));
  rt::Ref<DBFSERVER> own;
  if (!links) {
    own = open_existing(*this, "LINK");
    if (!own) return field_number(*this, "GLLINKED");  // no links: the stored sum stands
    links = own.get();
  }
  util::CloseOnExit close_own(own);
  double result = 0;
  {
    util::PreservedServer keep_links(*links);
    links->SETORDER(Usual("LINKD_SR"));
    links->SEEK(Usual(key));
    while (!links->EOF_() && line_key(field_text(*links, "LINKEDGLSR"), field_text(*links, "LINKEDGLVN"),
                                      field_text(*links, "LINKEDGLIS")) == key) {
      const std::string linking = line_key(field_text(*links, "LINKGLSR"), field_text(*links, "LINKGLVN"),
                                           field_text(*links, "LINKGLIS"));
      if (SEEK(Usual(linking))) {
        Date d = field_date(*this, "GLDATE");
        if (!d.empty() && d <= as_at) result -= field_number(*links, "LINKAMOUNT");
      }
      links->SKIP(1);
    }
  }
  return result;
}

bool GRLEDGER::ISPENDING(Date as_at, DBFSERVER* links) {
  return money::significant(GLDUEAMT(as_at, links));
}

std::string GRLEDGER::GLDUEAMTCRDR() { return util::ACTTRANS(GLDUEAMT(), "999999999.99"); }

std::string GRLEDGER::GLPREFIX(const Usual& value) {
  const double a = value.is_number() ? value.as_double() : amount();
  return a < 0 ? "To" : "By";
}

std::string GRLEDGER::GLVOUCHERNO() {
  return padded(field_text(*this, "GLVTSERIES"), 3) + "-" + padded(field_text(*this, "GLVHNO"), 6);
}

std::string GRLEDGER::VOUCHERNUMBER() {
  std::string v = util::trim(field_text(*this, "GLVHNO"));
  return padded(field_text(*this, "GLVTSERIES"), 3) + util::pad_left(v, 6, '0');
}

std::string GRLEDGER::GLREFVNOELSEVNO() {
  const std::string series = padded(field_text(*this, "GLVTSERIES"), 3);
  std::string number = field_text(*this, "GLREFVNO");
  if (util::trim(number).empty()) number = field_text(*this, "GLVHNO");
  if (util::trim(number).size() > 10) return series + padded(number, 11);
  return series + "-" + padded(number, 10);
}

std::string GRLEDGER::GLPRNVHNO(int width) {
  std::string number = field_text(*this, "GLREFVNO");
  if (util::trim(number).empty()) number = field_text(*this, "GLVHNO");
  return padded(field_text(*this, "GLVTSERIES"), 3) + "-" +
         padded(number, static_cast<std::size_t>(std::max(0, width - 3)));
}

std::string GRLEDGER::VOUCHERNUMBERTOPRINT() {
  Usual print = global_setting(Symbol("PRINTVNO"));
  return voucher_number_to_print(field_text(*this, "GLVTSERIES"), field_text(*this, "GLVHNO"),
                                 field_text(*this, "GLREFVNO"), field_date(*this, "GLDATE"), GLNARRATION(),
                                 print.is_logic() && print.as_logic(), 11);
}

bool GRLEDGER::OPENBROWSER(const Usual& owner) {
  const std::string series = padded(field_text(*this, "GLVTSERIES"), 3);
  const std::string voucher = padded(field_text(*this, "GLVHNO"), 6);
  if (util::trim(series).empty()) return false;
  util::UiWindow* place = owner.is_object() ? dynamic_cast<util::UiWindow*>(owner.as_object().get()) : nullptr;
  if (voucher[0] != ' ' || series == "CB ") {
    std::string block;
    if (rt::Ref<DBFSERVER> types = inventory::open_beside(*this, "VNTYPE")) {
      util::CloseOnExit close(*types);
      types->SETORDER(Usual("VT_SR"));
      if (types->SEEK(Usual(series))) block = field_text(*types, "VTWBLOCK");
    }
    if (util::trim(block).empty()) {
      util::OPENBROWSER(Symbol("VOUCHERBROWSER"), {}, {}, {}, {}, Usual(series + voucher), place);
      return true;
    }
    if (std::optional<Symbol> window = window_command(block, "Voucher type " + series))
      util::OPENBROWSER(*window, {}, {}, {}, Usual(rt::Ref<rt::Object>(this)), {}, place);
    return true;
  }
  // An opening bill opens the bill-by-bill opening balances of its account,
  // owned by the caller's window, the account as the fourth argument.
  const rt::ClassInfo* bills = rt::find_class(Symbol("BILLBYBILLOPBALBROWSER"));
  rt::Ref<rt::Object> w = bills ? bills->create() : rt::Ref<rt::Object>();
  if (!w) return true;
  if (w->has_method(Symbol("INIT"))) w->send(Symbol("INIT"), {owner, Usual(), Usual(), FIELDGET(Usual("GLACISNO"))});
  if (w->has_method(Symbol("SHOW"))) w->send(Symbol("SHOW"));
  (void)place;
  return true;
}

// ---- bills and post-dated cheques -------------------------------------------------

double narration_discount(std::string_view narration) {
  const auto mark = narration.find('\x1a');
  if (mark == std::string_view::npos) return 0;
  const std::string_view after = narration.substr(mark + 1);
  const auto colon = after.substr(0, 25).find(':');
  if (colon == std::string_view::npos) return 0;
  const double v = util::read_number(util::trim(after.substr(colon + 1, 10)));
  return money::round2(v);
}

double GRLEDGER::GETPDCAMT(DBFSERVER& headers, DBFSERVER& details) {
  util::PreservedServer keep_headers(headers);
  util::PreservedServer keep_details(details);
  headers.SETORDER(Usual(1L));
  details.SETORDER(Usual("PD2_SR"));
  const std::string key = line_key(field_text(*this, "GLVTSERIES"), field_text(*this, "GLVHNO"),
                                   field_text(*this, "GLISNO"));
  double sum = 0;
  for (details.SEEK(Usual(key)); !details.EOF_(); details.SKIP(1)) {
    if (line_key(field_text(details, "PD2BILLSR"), field_text(details, "PD2GLVHNO"),
                 field_text(details, "PD2GLISNO")) != key)
      break;
    const long cheque = static_cast<long>(field_number(details, "PD2SEQNO"));
    if (headers.SEEK(Usual("Rp " + util::pad_left(std::to_string(cheque), 6, '0'))) &&
        !logic_of(headers.FIELDGET(Usual("PDCPRESENT"))))
      sum += field_number(details, "PD2AMTRECD");
  }
  return sum;
}

double GRLEDGER::CALCPDCAMT(Date after, bool inclusive) {
  rt::Ref<DBFSERVER> details = open_existing(*this, "PDCDTL", Usual(1L));
  rt::Ref<DBFSERVER> headers = open_existing(*this, "PDCHDR", Usual(1L));
  util::CloseOnExit close_details(details);
  util::CloseOnExit close_headers(headers);
  if (!details || !headers) return 0;  // no cheque register, no cheques to count
  const std::string key = line_key(field_text(*this, "GLVTSERIES"), field_text(*this, "GLVHNO"),
                                   field_text(*this, "GLISNO"));
  double sum = 0;
  for (details->GOTOP(); !details->EOF_(); details->SKIP(1)) {
    if (line_key(field_text(*details, "PD2BILLSR"), field_text(*details, "PD2GLVHNO"),
                 field_text(*details, "PD2GLISNO")) != key)
      continue;
    const long cheque = static_cast<long>(field_number(*details, "PD2SEQNO"));
    if (!headers->SEEK(Usual("Rp " + util::pad_left(std::to_string(cheque), 6, '0')))) continue;
    const Date dated = field_date(*headers, "PDCDATE");
    if (!logic_of(headers->FIELDGET(Usual("PDCPRESENT"))) && (dated > after || (inclusive && dated == after)))
      sum += field_number(*details, "PD2AMTRECD");
  }
  return sum;
}

rt::Array GRLEDGER::PREPRECARRAY(std::string_view account_name, double due, double received, double rebate,
                                  double interest, bool saved) {
  const std::string reference = util::trim(field_text(*this, "GLREFVNO"));
  const std::string voucher = field_text(*this, "GLVHNO");
  double bill = 0;
  if (!reference.empty()) {
    bill = util::RVAL(reference);
  } else if (opening_bill(*this)) {
    const std::string narration = util::trim(GLNARRATION());
    if (!narration.empty()) bill = util::RVAL(narration);
  }
  if (bill == 0) bill = util::RVAL(util::trim(voucher));
  const std::string whole = GETNARRATION(field_text(*this, "GLVTSERIES"), voucher, field_text(*this, "GLISNO"), true, true);
  return rt::Array{FIELDGET(Usual("GLVTSERIES")), FIELDGET(Usual("GLVHNO")),   FIELDGET(Usual("GLISNO")),
                   FIELDGET(Usual("GLDATE")),     Usual(due),                  FIELDGET(Usual("GLAMOUNT")),
                   FIELDGET(Usual("GLREFVNO")),   FIELDGET(Usual("GLACISNO")), Usual(std::string(account_name)),
                   Usual(bill),                   Usual(received),             Usual(rebate),
                   Usual(interest),               Usual(saved),                Usual(narration_discount(whole)),
                   FIELDGET(Usual("GLDUEDATE"))};
}

double GRLEDGER::PREPBILLARRAY(rt::Array& bills, std::string_view series_list, std::string_view account,
                               std::string_view account_name, Date from, Date to, bool saved) {
  const std::string a = padded(account, 7);
  SEEK(Usual(from.empty() ? a : a + from.dtos()), Usual(true));
  std::string name(account_name);
  if (util::trim(name).empty()) {
    if (rt::Ref<DBFSERVER> accounts = inventory::open_beside(*this, "ACCOUNT")) {
      util::CloseOnExit close(*accounts);
      accounts->SETORDER(Usual("AC_SR"));
      if (accounts->SEEK(Usual(a))) name = field_text(*accounts, "ACNAME");
    }
  }
  const bool every_series = util::trim(series_list).empty();
  double total = 0;
  for (; !EOF_() && padded(field_text(*this, "GLACISNO"), 7) == a && (to.empty() || field_date(*this, "GLDATE") <= to);
       SKIP(1)) {
    const std::string series = padded(field_text(*this, "GLVTSERIES"), 3);
    if (series == "CB " || (!every_series && !series_listed(series, series_list))) continue;
    const double due = GLDUEAMT();
    if (std::fabs(due) <= money::kTolerance + 1e-9) continue;
    bills.add(Usual(PREPRECARRAY(name, due, 0, 0, 0, saved)));
    total += due;
  }
  return total;
}

// ---- balances --------------------------------------------------------------------

double GRLEDGER::GETTRANSAMT(std::string_view account, Date from, Date to) {
  util::NotificationPause pause(*this);
  const std::string a = padded(account, 7);
  double sum = 0;
  SEEK(Usual(a + from.dtos()), Usual(true));
  while (!EOF_() && padded(field_text(*this, "GLACISNO"), 7) == a && field_date(*this, "GLDATE") <= to) {
    sum += amount();
    SKIP(1);
  }
  return sum;
}

double GRLEDGER::GETREPBAL(std::string_view account, Date to, std::string_view series_list) {
  util::NotificationPause pause(*this);
  const std::string a = padded(account, 7);
  const bool no_list = util::trim(series_list).empty();
  double sum = 0;
  SEEK(Usual(a), Usual(true));
  while (!EOF_() && padded(field_text(*this, "GLACISNO"), 7) == a && field_date(*this, "GLDATE") <= to) {
    const std::string series = padded(field_text(*this, "GLVTSERIES"), 3);
    if (!opening_bill(*this) || (no_list && series == "CB ") || (!no_list && series_listed(series, series_list)))
      sum += amount();
    SKIP(1);
  }
  return sum;
}

double GRLEDGER::GETREPBALFROM(std::string_view account, Date to, Date from) {
  util::NotificationPause pause(*this);
  const std::string a = padded(account, 7);
  double sum = 0;
  SEEK(Usual(a), Usual(true));
  while (!EOF_() && padded(field_text(*this, "GLACISNO"), 7) == a) {
    const Date d = field_date(*this, "GLDATE");
    if (d >= from && d <= to && (!opening_bill(*this) || padded(field_text(*this, "GLVTSERIES"), 3) == "CB "))
      sum += amount();
    SKIP(1);
  }
  return sum;
}

}  // namespace quim::data::accounting
