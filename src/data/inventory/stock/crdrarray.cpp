#include "data/inventory/stock/crdrarray.h"

namespace quim::data::inventory {

using rt::Usual;

namespace {

CRDRARRAY& self(rt::Object& o) { return static_cast<CRDRARRAY&>(o); }
double number(const Usual& v) { return v.is_number() ? v.as_double() : 0.0; }

}  // namespace

#define QUIM_TEXT(F) .ivar(#F, [](rt::Object& o) { return Usual(self(o).F); }, \
                           [](rt::Object& o, const Usual& v) { self(o).F = rt::text_or_empty(v); })
#define QUIM_NUMBER(F) .ivar(#F, [](rt::Object& o) { return Usual(self(o).F); }, \
                             [](rt::Object& o, const Usual& v) { self(o).F = number(v); })

const rt::ClassInfo& CRDRARRAY::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("CRDRARRAY")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<CRDRARRAY>()); })
          QUIM_TEXT(PDCODE) QUIM_TEXT(PDNAME) QUIM_TEXT(BHNO) QUIM_TEXT(TYPE)
          QUIM_NUMBER(BOXSIZE) QUIM_NUMBER(RATE) QUIM_NUMBER(BHMRP)
          QUIM_NUMBER(BRKGQTY) QUIM_NUMBER(BRKGAMT) QUIM_NUMBER(EXPQTY) QUIM_NUMBER(EXPAMT)
          QUIM_NUMBER(SLRETQTY) QUIM_NUMBER(SLRETAMT) QUIM_NUMBER(PRDIFQTY) QUIM_NUMBER(PRDIFAMT)
          QUIM_NUMBER(REPLQTY) QUIM_NUMBER(REPLAMT) QUIM_NUMBER(PURETQTY) QUIM_NUMBER(PURETAMT)
          QUIM_NUMBER(REPLRECDQTY) QUIM_NUMBER(REPLRECDAMT)
          .ivar("EXPDT", [](rt::Object& o) { return Usual(self(o).EXPDT); },
                [](rt::Object& o, const Usual& v) { self(o).EXPDT = v.is_date() ? v.as_date() : rt::Date(); })
          .ivar("GDEXPBRK", [](rt::Object& o) { return Usual(self(o).GDEXPBRK); },
                [](rt::Object& o, const Usual& v) { self(o).GDEXPBRK = v.is_logic() && v.as_logic(); })
          .method("INITVALUES",
                  [](rt::Object& o, std::span<const Usual> a) {
                    const Usual d = rt::arg(a, 3), f = rt::arg(a, 6);
                    return Usual(self(o).INITVALUES(rt::text_or_empty(rt::arg(a, 0)), rt::text_or_empty(rt::arg(a, 1)), rt::text_or_empty(rt::arg(a, 2)),
                                                    d.is_date() ? d.as_date() : rt::Date(), number(rt::arg(a, 4)),
                                                    number(rt::arg(a, 5)), f.is_logic() && f.as_logic(),
                                                    number(rt::arg(a, 7))));
                  })
          .method("UPDATEVALUES", [](rt::Object& o, std::span<const Usual> a) {
            self(o).UPDATEVALUES(rt::text_or_empty(rt::arg(a, 0)), number(rt::arg(a, 1)), number(rt::arg(a, 2)));
            return Usual(true);
          });
  return c;
}

#undef QUIM_TEXT
#undef QUIM_NUMBER

bool CRDRARRAY::INITVALUES(std::string_view code, std::string_view name, std::string_view batch, rt::Date expiry,
                           double box, double rate, bool expiry_breakage, double mrp) {
  TYPE.clear();
  for (double* v : {&BRKGQTY, &BRKGAMT, &EXPQTY, &EXPAMT, &SLRETQTY, &SLRETAMT, &PRDIFQTY, &PRDIFAMT, &REPLQTY,
                    &REPLAMT, &PURETQTY, &PURETAMT, &REPLRECDQTY, &REPLRECDAMT})
    *v = 0;
  PDCODE = code;
  PDNAME = name;
  BHNO = batch;
  EXPDT = expiry;
  BOXSIZE = box;
  RATE = rate;
  GDEXPBRK = expiry_breakage;
  BHMRP = mrp;
  return true;
}

void CRDRARRAY::UPDATEVALUES(std::string_view kind, double quantity, double amount) {
  double* q = nullptr;
  double* a = nullptr;
  if (kind == "B") q = &BRKGQTY, a = &BRKGAMT;
  else if (kind == "E") q = &EXPQTY, a = &EXPAMT;
  else if (kind == "R") q = &SLRETQTY, a = &SLRETAMT;
  else if (kind == "P") q = &PRDIFQTY, a = &PRDIFAMT;
  else if (kind == "M") q = &REPLQTY, a = &REPLAMT;
  else if (kind == "N") q = &PURETQTY, a = &PURETAMT;
  else if (kind == "T") q = &REPLRECDQTY, a = &REPLRECDAMT;
  if (!q) return;
  *q += quantity;
  *a += amount;
  TYPE += std::string(kind) + "/";
}

}  // namespace quim::data::inventory
