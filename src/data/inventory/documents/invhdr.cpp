#include "data/inventory/documents/invhdr.h"

#include <cmath>
#include <fstream>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/documents/cashdtl.h"
#include "data/inventory/documents/crdrhdr.h"
#include "data/inventory/documents/pinvhdr.h"
#include "data/inventory/exports/headerexport.h"
#include "data/inventory/masters/lookups.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/table_guards.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "util/money.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

using Args = std::span<const Usual>;

using money::round2;

std::string six_places(long n) { return rt::str_number(static_cast<double>(n), 6, 0); }

// The ledger line code of documents posted one voucher each.
const std::string kPlainLineCode = "\x80\x81";

Array sales_tags(const char* bag, const char* no, const char* st, const char* dt, const std::string& p) {
  return index_file(bag, {tag_row(no, p + "SERIES+PADL(" + p + "NO,6,'0')"),
                                tag_row(st, p + "STOCKIST+DTOS(" + p + "DATE)"),
                                tag_row(dt, "DTOS(" + p + "DATE)+" + p + "SERIES+STR(" + p + "NO,6)")});
}

template <class T>
rt::ClassInfo header_class(const char* name) {
  return table_class<T>(name, INVHDRSERVER::klass());
}

}  // namespace

std::optional<std::string> cash_memo_line_code(long number, long first_of_day) {
  const std::string s = six_places(number);
  const std::string b = six_places(first_of_day);
  long first = static_cast<long>(util::read_number(s.substr(2, 2))) + 129;
  if (b.substr(0, 2) != s.substr(0, 2)) first += 100;
  if (first < 128 || first >= 255) return std::nullopt;
  const long second = static_cast<long>(util::read_number(s.substr(4, 2))) + 129;
  if (second < 128 || second >= 255) return std::nullopt;
  return std::string{static_cast<char>(first), static_cast<char>(second)};
}

// ============================================================ the common base

const rt::ClassInfo& INVHDRSERVER::klass() {
  auto self = [](rt::Object& o) -> INVHDRSERVER& { return static_cast<INVHDRSERVER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("INVHDRSERVER", &PDBFSERVER::klass())
          .ivar(
              "INVSR", [self](rt::Object& o) { return Usual(self(o).INVSR); },
              [self](rt::Object& o, const Usual& v) { self(o).INVSR = text_of(v); })
          .ivar(
              "OLINK", [self](rt::Object& o) { return self(o).OLINK; },
              [self](rt::Object& o, const Usual& v) { self(o).OLINK = v; })
          .ivar(
              "CUSTTBL", [self](rt::Object& o) { return self(o).CUSTTBL ? Usual(rt::Ref<rt::Object>(self(o).CUSTTBL)) : Usual(); },
              [self](rt::Object& o, const Usual& v) { self(o).CUSTTBL = desc::server_of(v); })
          .ivar(
              "LOCTBL", [self](rt::Object& o) { return self(o).LOCTBL ? Usual(rt::Ref<rt::Object>(self(o).LOCTBL)) : Usual(); },
              [self](rt::Object& o, const Usual& v) { self(o).LOCTBL = desc::server_of(v); })
          .access("CASHMEMO", [self](rt::Object& o) { return Usual(self(o).CASHMEMO()); })
          .access("SICASHAMT", [self](rt::Object& o) { return Usual(self(o).SICASHAMT()); })
          .access("SICASHCR", [self](rt::Object& o) { return Usual(self(o).SICASHCR()); })
          .access("SICASHDISCAMT", [self](rt::Object& o) { return Usual(self(o).SICASHDISCAMT()); })
          .access("SICUSTNAME", [self](rt::Object& o) { return Usual(self(o).SICUSTNAME()); })
          .access("SICUSTSTAT", [self](rt::Object& o) { return Usual(self(o).SICUSTSTAT()); })
          .access("SIHDRDISC", [self](rt::Object& o) { return Usual(self(o).SIHDRDISC()); })
          .access("SINETBILLAMT", [self](rt::Object& o) { return Usual(self(o).SINETBILLAMT()); })
          .method("UPDATESPCODEBYCUSTOMER",
                  [self](rt::Object& o, Args a) { return Usual(self(o).UPDATESPCODEBYCUSTOMER(rt::arg(a, 0))); })
          .access("SILOCATION", [self](rt::Object& o) { return Usual(self(o).SILOCATION()); })
          .access("SINETPAYAMT", [self](rt::Object& o) { return Usual(self(o).SINETPAYAMT()); });
  return c;
}

Array INVHDRSERVER::FIELDDESC() const { return invoice_header_fields(INVSR == "C" ? "CM" : "SI", INVSR == "O"); }

double INVHDRSERVER::number_field(const char* name) {
  if (!USED() || EOF_()) return 0;
  return number_of(FIELDGET(Usual(Symbol(name))));
}

double INVHDRSERVER::SICASHAMT() {
  const double stored = number_field("SICASHAMT");
  if (CASHMEMO() || stored != 0) return stored;
  if (!USED() || EOF_() || util::rtrim(text_of(FIELDGET(Usual(Symbol("SICASHCR"))))) != "C") return stored;
  return round2(number_field("SINETAMT") + number_field("SIOTHADJ"));
}

std::string INVHDRSERVER::SICASHCR() {
  if (!USED()) return {};
  if (!CASHMEMO()) return text_of(FIELDGET(Usual(Symbol("SICASHCR"))));
  const double bill = round2(number_field("SINETAMT") + number_field("SIOTHADJ"));
  return money::is_zero(bill - number_field("SICASHAMT")) ? "C" : "R";
}

double INVHDRSERVER::SICASHDISCAMT() { return round2(number_field("SICDISCON") * number_field("SICDISCRT") / 100); }

double INVHDRSERVER::SIHDRDISC() { return header_discount(*this); }

double INVHDRSERVER::SINETBILLAMT() { return round2(number_field("SINETAMT") + number_field("SIOTHADJ")); }

std::string INVHDRSERVER::customer_field(const char* name) {
  if (!CUSTTBL || !CUSTTBL->USED() || !USED()) return {};
  CUSTTBL->SEEK(FIELDGET(Usual(Symbol("SISTOCKIST"))));
  return text_of(CUSTTBL->FIELDGET(Usual(name)));
}

std::string INVHDRSERVER::SICUSTNAME() { return customer_field("CUNAME"); }

std::string INVHDRSERVER::SICUSTSTAT() { return customer_field("CUSTATION"); }

std::string INVHDRSERVER::SILOCATION() {
  if (!LOCTBL || !LOCTBL->USED() || !USED()) return {};
  LOCTBL->SEEK(FIELDGET(Usual(Symbol("SILOCCODE"))));
  return text_of(LOCTBL->FIELDGET(Usual("LOCNAME")));
}

double INVHDRSERVER::SINETPAYAMT() {
  if (!OLINK.is_object() || !USED() || EOF_()) return 0;
  const std::string series = text_of(FIELDGET(Usual(Symbol("SISERIES"))));
  const std::string type = current_principal() + INVSR + series;
  std::string voucher;
  std::string line;
  const bool daily = CASHMEMO() && settings::has_sysconst() && util::trim(settings::sysconst().WPOSTMETHOD) == "D";
  if (daily) {
    const Usual d = FIELDGET(Usual(Symbol("SIDATE")));
    const std::string text = d.is_date() ? d.as_date().dtos() : std::string(8, ' ');
    voucher = text.substr(text.size() - 6);
    line = posting_line_code();
  } else {
    voucher = util::pad_left(std::to_string(static_cast<long>(number_field("SINO"))), 6, '0');
    line = kPlainLineCode;
  }
  double adjusted = 0;
  // A memo without a line code has no ledger line for amounts to be set against.
  if (!line.empty()) adjusted = number_of(OLINK.as_object()->send(Symbol("FILLADJUSTAMT"), {Usual(type), Usual(voucher), Usual(line)}));
  return round2(number_field("SINETAMT") + adjusted + number_field("SIOTHADJ"));
}

std::string INVHDRSERVER::posting_line_code(std::string* refusal) {
  const long n = static_cast<long>(number_field("SINO"));
  if (!CASHMEMO() || n <= 0) return kPlainLineCode;
  const Usual dv = FIELDGET(Usual(Symbol("SIDATE")));
  const rt::Date d = dv.is_date() ? dv.as_date() : rt::Date();
  long first = n;
  {
    util::PreservedServer keep(*this);
    if (has_tag(*this, "CM_DT") && SETORDER(Usual("CM_DT"))) {
      SEEK(Usual(d.dtos()), Usual(true));
      const Usual reached = FIELDGET(Usual(Symbol("SIDATE")));
      // The day's first memo; none other than this one when the seek lands elsewhere.
      if (!EOF_() && reached.is_date() && reached.as_date() == d) first = static_cast<long>(number_field("SINO"));
    }
  }
  if (const auto code = cash_memo_line_code(n, first)) return *code;
  const std::string text = "Please Note Change in invoice series dated " + d.dtoc() + "\r\n No. From " +
                           six_places(first) + " To " + six_places(n) +
                           "\r\n is out of limit. This memo cannot be posted.";
  log_line("Cash memo " + std::to_string(n) + " of " + d.dtoc() + " in " + full_name() +
           " has no ledger line code: the day began with memo " + std::to_string(first));
  if (refusal) *refusal = text;
  return {};
}

bool INVHDRSERVER::UPDATESPCODEBYCUSTOMER(const Usual& old_structure) {
  if (has_old_field(old_structure, "SISPCODE")) return true;
  rt::Ref<DBFSERVER> customers = desc::open_by_file(DBFPATH(), "CUSTOMER", false, true);
  if (customers && !(has_tag(*customers, "CU_CD") && customers->SETORDER(Usual("CU_CD")))) {
    log_line("The customer table beside " + full_name() + " has no order CU_CD; salespersons are left blank");
    customers->CLOSE();
    customers = nullptr;
  }
  std::optional<util::CloseOnExit> close;
  std::optional<util::NotificationPause> quiet;
  if (customers) {
    close.emplace(*customers);
    quiet.emplace(customers.get());
  }
  bool all = true;
  SETORDER(Usual(0));
  for (GOTOP(); !EOF_(); SKIP()) {
    Usual spcode("");
    if (customers && customers->SEEK(FIELDGET(Usual(Symbol("SISTOCKIST")))))
      spcode = customers->FIELDGET(Usual("CUSPCODE"));
    all &= write_row(
        *this,
        [&] {
          FIELDPUT(Usual(Symbol("SISPCODE")), spcode);
          FIELDPUT(Usual(Symbol("SICASHDT")), FIELDGET(Usual(Symbol("SIDATE"))));
          if (util::rtrim(text_of(FIELDGET(Usual(Symbol("SICASHCR"))))) == "C")
            FIELDPUT(Usual(Symbol("SICASHAMT")), Usual(round2(number_field("SINETAMT") + number_field("SIOTHADJ"))));
        },
        "Filling the salespersons of the invoice headers");
  }
  return all;
}

bool INVHDRSERVER::held_run(const std::function<bool()>& run, const char* what) {
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) {
    log_line(std::string(what) + ": " + full_name() + " could not be had exclusively; nothing was changed");
    return false;
  }
  return run();
}

// ============================================================ the four tables

const rt::ClassInfo& SIHDR::klass() {
  static const rt::ClassInfo c = header_class<SIHDR>("SIHDR");
  return c;
}

Array SIHDR::INDEXLIST() const { return sales_tags("SIHDR.CDX", "SI_NO", "SI_ST", "SI_DT", "SI"); }

bool SIHDR::POSTCHANGE(const Usual& old_structure, const Usual&) {
  bool ok = true;
  if (settings::has_vxconst() && settings::vxconst().CNFFLAG && settings::vxconst().YIZFLAG &&
      !has_old_field(old_structure, "SICDISCRT")) {
    const std::string marker = rt::settings().default_dir + "YIZOS2WN.DBF";
    std::ofstream out(marker, std::ios::binary | std::ios::trunc);
    if (!out) {
      log_line("The conversion marker " + marker + " could not be written");
      ok = false;
    }
  }
  if (has_old_field(old_structure, "SISPCODE")) return ok;
  return held_run([&] { return UPDATESPCODEBYCUSTOMER(old_structure); }, "Sales invoices") && ok;
}

const rt::ClassInfo& SI2HDR::klass() {
  static const rt::ClassInfo c = header_class<SI2HDR>("SI2HDR");
  return c;
}

Array SI2HDR::INDEXLIST() const { return sales_tags("SI2HDR.CDX", "S2_NO", "S2_ST", "S2_DT", "SI"); }

bool SI2HDR::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (has_old_field(old_structure, "SISPCODE")) return true;
  return held_run([&] { return UPDATESPCODEBYCUSTOMER(old_structure); }, "Second-register invoices");
}

const rt::ClassInfo& TOHDR::klass() {
  static const rt::ClassInfo c = header_class<TOHDR>("TOHDR");
  return c;
}

Array TOHDR::INDEXLIST() const { return sales_tags("TOHDR.CDX", "TO_NO", "TO_ST", "TO_DT", "SI"); }

bool TOHDR::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (has_old_field(old_structure, "SISPCODE")) return true;
  return held_run([&] { return UPDATESPCODEBYCUSTOMER(old_structure); }, "Transfers out");
}

const rt::ClassInfo& CMHDR::klass() {
  static const rt::ClassInfo c = header_class<CMHDR>("CMHDR");
  return c;
}

Array CMHDR::INDEXLIST() const { return sales_tags("CMHDR.CDX", "CM_NO", "CM_ST", "CM_DT", "CM"); }

bool CMHDR::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (has_old_field(old_structure, "CMDISC1")) return true;
  const double eps = money::kTolerance;
  return held_run(
      [&] {
        bool all = true;
        SETORDER(Usual(0));
        for (GOTOP(); !EOF_(); SKIP()) {
          const Usual discount = FIELDGET(Usual(Symbol("SIDISCOUNT")));
          const bool credit = number_field("SINETAMT") - number_field("SICASHAMT") >= eps - 1e-9;
          all &= write_row(
              *this,
              [&] {
                if (number_of(discount) != 0) {
                  FIELDPUT(Usual(Symbol("SIDISCTPR")), discount);
                  FIELDPUT(Usual(Symbol("SIDISCOUNT")), Usual(0.0));
                }
                FIELDPUT(Usual(Symbol("SICASHCR")), Usual(credit ? "R" : "C"));
              },
              "Moving the cash-memo discounts");
        }
        return all;
      },
      "Cash memos");
}

// ============================================================ registration

void register_document_header_tables() {
  rt::register_class(SIHDR::klass());
  rt::register_class(CMHDR::klass());
  rt::register_class(SI2HDR::klass());
  rt::register_class(TOHDR::klass());
  rt::register_class(PIHDR::klass());
  rt::register_class(TIHDR::klass());
  rt::register_class(CASHDTL::klass());
  rt::register_class(VINVHDR::klass());
  rt::register_class(CRDRHDR::klass());
  rt::register_class(CR2HDR::klass());
}

}  // namespace quim::data::inventory
