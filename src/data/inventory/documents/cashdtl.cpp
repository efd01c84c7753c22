#include "data/inventory/documents/cashdtl.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/table_guards.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

std::string padded_number(double n) { return util::pad_left(std::to_string(static_cast<long>(n)), 6, '0'); }

}  // namespace

// ============================================================ CASHDTL

const rt::ClassInfo& CASHDTL::klass() {
  auto self = [](rt::Object& o) -> CASHDTL& { return static_cast<CASHDTL&>(o); };
  static const rt::ClassInfo c =
      table_class<CASHDTL>("CASHDTL")
          .ivar(
              "OINVHDR", [self](rt::Object& o) { return self(o).OINVHDR; },
              [self](rt::Object& o, const Usual& v) { self(o).OINVHDR = v; })
          .access("SICASHAMT", [self](rt::Object& o) { return Usual(self(o).SICASHAMT()); })
          .access("SICASHCR", [self](rt::Object& o) { return Usual(self(o).SICASHCR()); })
          .access("SICDISCON", [self](rt::Object& o) { return Usual(self(o).SICDISCON()); })
          .access("SICDISCRT", [self](rt::Object& o) { return Usual(self(o).SICDISCRT()); })
          .access("SICUSTNAME", [self](rt::Object& o) { return Usual(self(o).SICUSTNAME()); })
          .access("SIDATE", [self](rt::Object& o) { return Usual(self(o).SIDATE()); })
          .access("SINETBILLAMT", [self](rt::Object& o) { return Usual(self(o).SINETBILLAMT()); })
          .access("SINO", [self](rt::Object& o) { return Usual(self(o).SINO()); })
          .access("SIOTHADJ", [self](rt::Object& o) { return Usual(self(o).SIOTHADJ()); })
          .access("SISPCODE", [self](rt::Object& o) { return Usual(self(o).SISPCODE()); })
          .access("SITXSEQNO", [self](rt::Object& o) { return Usual(self(o).SITXSEQNO()); });
  return c;
}

Array CASHDTL::FIELDDESC() const {
  return Array{field_row<CHARACTER10>("INVNO", "Invoice No With series"), field_row<LOGICALFS>("RECFLAG", "Flag")};
}

Array CASHDTL::INDEXLIST() const {
  return index_file("CASHDTL.CDX", {tag_row("CI_DT", "INVNO"), tag_row("CI_RE", "RECFLAG")});
}

long CASHDTL::invoice_number() {
  if (!USED() || EOF_()) return 0;
  const std::string code = text_of(FIELDGET(Usual("INVNO")));
  return code.size() > 4 ? static_cast<long>(util::read_number(code.substr(4))) : 0;
}

DBFSERVER* CASHDTL::header() {
  rt::Ref<DBFSERVER> h = desc::server_of(OINVHDR);
  if (!h || !h->USED() || !USED() || EOF_()) return nullptr;
  const long n = invoice_number();
  const std::string number = util::pad_left(std::to_string(n), 6, '0');
  const int series_pos = h->FIELDPOS(Usual(Symbol("SISERIES")));
  if (series_pos == 0) return nullptr;
  const std::string series_column = rt::upper_ascii(h->FIELDNAME(series_pos));
  const int order = h->INDEXORD();
  bool found = false;
  // The number order keys series + number; the row's code names no series,
  // so each series in the table is sought in turn, jumping from one series
  // to the next. A first order keyed otherwise is not searched.
  if (h->SETORDER(Usual(1)) && rt::upper_ascii(h->INDEXKEY()).rfind(series_column + "+", 0) == 0) {
    h->GOTOP();
    while (!h->EOF_() && !found) {
      const std::string series = text_of(h->FIELDGET(Usual(Symbol("SISERIES"))));
      found = h->SEEK(Usual(series + number));
      if (!found) h->SEEK(Usual(series + "\xFF"), Usual(true));
    }
  }
  h->SETORDER(Usual(order));
  return found ? h.get() : nullptr;
}

Usual CASHDTL::header_value(const char* name) {
  DBFSERVER* h = header();
  if (!h) return {};
  // Computed values where the header class has them, else the stored field.
  return h->has_access(Symbol(name)) ? h->get(Symbol(name)) : h->FIELDGET(Usual(Symbol(name)));
}

double CASHDTL::SICASHAMT() { return number_of(header_value("SICASHAMT")); }
std::string CASHDTL::SICASHCR() {
  DBFSERVER* h = header();
  return h ? text_of(h->FIELDGET(Usual(Symbol("SICASHCR")))) : std::string();
}
double CASHDTL::SICDISCON() { return number_of(header_value("SICDISCON")); }
double CASHDTL::SICDISCRT() { return number_of(header_value("SICDISCRT")); }
std::string CASHDTL::SICUSTNAME() { return text_of(header_value("SICUSTNAME")); }
rt::Date CASHDTL::SIDATE() {
  const Usual d = header_value("SIDATE");
  return d.is_date() ? d.as_date() : rt::Date();
}
double CASHDTL::SINETBILLAMT() { return number_of(header_value("SINETBILLAMT")); }
std::string CASHDTL::SINO() {
  DBFSERVER* h = header();
  return h ? padded_number(number_of(h->FIELDGET(Usual(Symbol("SINO"))))) : std::string();
}
double CASHDTL::SIOTHADJ() { return number_of(header_value("SIOTHADJ")); }
std::string CASHDTL::SISPCODE() { return text_of(header_value("SISPCODE")); }
std::string CASHDTL::SITXSEQNO() { return text_of(header_value("SITXSEQNO")); }

// ============================================================ VINVHDR

const rt::ClassInfo& VINVHDR::klass() {
  static const rt::ClassInfo c = table_class<VINVHDR>("VINVHDR", PDBFSERVER::klass())
                                     .access("VOUCHERNO", [](rt::Object& o) {
                                       return Usual(static_cast<VINVHDR&>(o).VOUCHERNO());
                                     });
  return c;
}

Array VINVHDR::FIELDDESC() const {
  // The rows carry no caption.
  auto plain = [](const char* name, rt::Ref<FIELDSPEC> spec) { return Usual(Array{Symbol(name), name, Usual(rt::Ref<rt::Object>(spec))}); };
  return Array{plain("VIHVTSR", rt::make_ref<CHARACTER2>()),   plain("VIHVTSSR", rt::make_ref<CHARACTER1>()),
               plain("VIHVHNO", rt::make_ref<NUMERIC6>()),     plain("VIHVATNO", rt::make_ref<NUMERIC6>()),
               plain("VIHVATAMT", rt::make_ref<NUMERIC10_2>()), plain("VIHMRPNO", rt::make_ref<NUMERIC6>()),
               plain("VIHMRPAMT", rt::make_ref<NUMERIC10_2>()), plain("VIHTXSEQNO", rt::make_ref<CHARACTER255>())};
}

Array VINVHDR::INDEXLIST() const {
  return index_file("VINVHDR.CDX", {tag_row("VIH_NO", "VIHVTSR+VIHVTSSR+PADL(VIHVHNO,6,'0')"),
                                          tag_row("VIH_VNO", "VIHVTSSR+PadL(VIHVATNO,6,'0')"),
                                          tag_row("VIH_MNO", "VIHVTSSR+PadL(VIHMRPNO,6,'0')")});
}

std::string VINVHDR::VOUCHERNO() {
  if (!USED() || EOF_()) return {};
  return text_of(FIELDGET(Usual("VIHVTSR"))) + text_of(FIELDGET(Usual("VIHVTSSR"))) +
         padded_number(number_of(FIELDGET(Usual("VIHVHNO"))));
}

bool VINVHDR::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (has_old_field(old_structure, "VIHVTSSR")) return true;
  const std::string series = settings::has_sysconst() ? settings::sysconst().DEFAULTSSR : std::string("A");
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) {
    log_line("VAT invoice numbers: " + full_name() + " could not be had exclusively; the series are not filled");
    return false;
  }
  desc::status("Updating VinVhdr Please Wait....");
  bool all = true;
  SETORDER(Usual(0));
  for (GOTOP(); !EOF_(); SKIP())
    all &= write_row(*this, [&] { FIELDPUT(Usual("VIHVTSSR"), Usual(series)); }, "Filling the series of the VAT invoice numbers");
  desc::status("");
  return all;
}

}  // namespace quim::data::inventory
