#include "data/inventory/stock/ssaledtl.h"

#include <cmath>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/fieldtypes.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/stockrecords.h"
#include "data/table_guards.h"
#include "settings/constants.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Usual;

namespace {

constexpr const char* kMonths[] = {"04", "05", "06", "07", "08", "09", "10", "11", "12", "01", "02", "03"};
constexpr const char* kKinds[] = {"SSLRCQTY", "SSLISQTY", "SSLIFQTY", "SSLSRQTY", "SSLCLQTY", "SSLBOXSZ"};
constexpr const char* kCaptions[] = {"Rcpt Qty.",     "Sale Qty.",    "Issue Free Qty.",
                                     "Sale Rtn Qty.", "Closing Qty.", "Box Size"};

std::string two(long m) { return (m < 10 ? "0" : "") + std::to_string(m); }

SSALEDTL& me(rt::Object& o) { return static_cast<SSALEDTL&>(o); }

// The access and assign of one monthly column kind under its bare name.
rt::ClassInfo&& monthly(rt::ClassInfo&& c, const char* name, const char* kind) {
  return std::move(c)
      .access(name, [kind](rt::Object& o) { return Usual(me(o).month_value(kind)); })
      .assign(name, [kind](rt::Object& o, const Usual& v) { me(o).month_value(kind, v); });
}

}  // namespace

const rt::ClassInfo& SSALEDTL::klass() {
  static const rt::ClassInfo c =
      monthly(
          monthly(monthly(monthly(monthly(monthly(table_class<SSALEDTL>("SSALEDTL"), "SSLRCQTY", "SSLRCQTY"),
                                          "SSLISQTY", "SSLISQTY"),
                                  "SSLIFQTY", "SSLIFQTY"),
                          "SSLSRQTY", "SSLSRQTY"),
                  "SSLCLQTY", "SSLCLQTY"),
          "SSLBOXSIZE", "SSLBOXSZ")
          .access("NMONTH", [](rt::Object& o) { return Usual(static_cast<std::int64_t>(me(o).NMONTH())); })
          .assign("NMONTH",
                  [](rt::Object& o, const Usual& v) { me(o).NMONTH(v.is_number() ? v.as_long() : 0); })
          .access("SSLOPQTY", [](rt::Object& o) { return Usual(me(o).SSLOPQTY()); })
          .assign("SSLOPQTY", [](rt::Object& o, const Usual& v) { me(o).SSLOPQTY(v); })
          .access("SSLRCBOXLOOSEQTY", [](rt::Object& o) { return Usual(me(o).SSLRCBOXLOOSEQTY()); })
          .access("SSLISBOXLOOSEQTY", [](rt::Object& o) { return Usual(me(o).SSLISBOXLOOSEQTY()); })
          .access("SSLCLBOXLOOSEQTY", [](rt::Object& o) { return Usual(me(o).SSLCLBOXLOOSEQTY()); });
  return c;
}

Array SSALEDTL::FIELDDESC() const {
  Array out{
      field_row("SSLCUCODE", make_ref<CHARACTER7>(), "Customer Code"),
      field_row("SSLPDCODE", make_ref<CHARACTER12>(), "Product Code"),
      field_row("SSLOPQTY00", make_ref<QTYWIDTHFS>(), "Opening Qty"),
  };
  for (const char* m : kMonths)
    for (int k = 0; k < 6; ++k) {
      const std::string name = std::string(kKinds[k]) + m;
      rt::Ref<FIELDSPEC> spec =
          k == 5 ? rt::Ref<FIELDSPEC>(make_ref<BOXSIZEFS>()) : rt::Ref<FIELDSPEC>(make_ref<QTYWIDTHFS>());
      out.add(field_row(name.c_str(), spec, kCaptions[k]));
    }
  return out;
}

Array SSALEDTL::INDEXLIST() const {
  const std::string index = CNAMEWITHOUTEXT() + ".CDX";
  return Array{Usual(Array{index, "", Usual(Array{plain_tag_row("SSL_CP", "SSLCUCODE+SSLPDCODE")})})};
}

void SSALEDTL::PREINIT(const Usual& arg) {
  take_current_principal();
  const bool several = settings::has_sysconst() && settings::sysconst().MULTIPCOMP;
  CDBFNAME = several ? "SSALEDT.DBF" : "SSALEDTL.DBF";
  DBFSERVER::PREINIT(arg);
}

bool SSALEDTL::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (has_old_field(old_structure, "SSLBOXSZ04")) return true;
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) return not_held(*this, "Sales and stock statement");
  std::vector<std::string> fields;
  for (const char* m : kMonths) fields.push_back(std::string("SSLBOXSZ") + m);
  return fill_rows(*this, "Filling the box sizes of the sales and stock statement", {}, [&] {
    for (const auto& f : fields) FIELDPUT(Usual(f), Usual(1));
  });
}

long SSALEDTL::NMONTH() const { return month_.empty() ? 0 : std::stol(month_); }

std::string SSALEDTL::NMONTH(long month) {
  month_ = month >= 1 && month <= 12 ? two(month) : std::string();
  return month_;
}

double SSALEDTL::month_value(const char* kind) {
  if (month_.empty()) return 0;
  return number_of(FIELDGET(Usual(std::string(kind) + month_)));
}

Usual SSALEDTL::month_value(const char* kind, const Usual& value) {
  if (!month_.empty()) FIELDPUT(Usual(std::string(kind) + month_), value);
  return value;
}

double SSALEDTL::SSLOPQTY() {
  const long m = NMONTH();
  double total = std::trunc(number_of(FIELDGET(Usual("SSLOPQTY00"))));
  if (m == 0) return total;
  const long end = m <= 3 ? m + 12 : m;
  for (long i = 4; i < end; ++i) {
    NMONTH(i <= 12 ? i : i - 12);
    total = std::trunc(total + month_value("SSLRCQTY") - month_value("SSLISQTY") - month_value("SSLIFQTY") +
                       month_value("SSLSRQTY"));
  }
  NMONTH(m);
  return total;
}

Usual SSALEDTL::SSLOPQTY(const Usual& value) {
  FIELDPUT(Usual("SSLOPQTY00"), value);
  return value;
}

std::string SSALEDTL::SSLRCBOXLOOSEQTY() {
  return GETBOXLOOSEQTY(month_value("SSLRCQTY"), month_value("SSLBOXSZ"), 0, 13);
}
std::string SSALEDTL::SSLISBOXLOOSEQTY() {
  return GETBOXLOOSEQTY(month_value("SSLISQTY"), month_value("SSLBOXSZ"), 0, 13);
}
std::string SSALEDTL::SSLCLBOXLOOSEQTY() {
  return GETBOXLOOSEQTY(month_value("SSLCLQTY"), month_value("SSLBOXSZ"), 0, 13);
}

}  // namespace quim::data::inventory
