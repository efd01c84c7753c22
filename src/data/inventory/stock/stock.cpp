#include "data/inventory/stock/stock.h"

#include <cmath>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/fieldtypes.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/stockrules.h"
#include "settings/vxconst.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Symbol;
using rt::Usual;

namespace {

using Args = std::span<const Usual>;

double divisor(double box) { return std::max(box, 1.0); }

rt::Date date_arg(const Usual& v) { return v.is_date() ? v.as_date() : rt::Date(); }
long whole_arg(const Usual& v) { return v.is_number() ? v.as_long() : 0; }

std::vector<std::string> texts_of(const Usual& v) {
  std::vector<std::string> out;
  if (v.is_string()) out.push_back(v.str());
  if (v.is_array())
    for (const Usual& x : v.as_array().items()) out.push_back(text_of(x));
  return out;
}

}  // namespace

STOCK::~STOCK() {
  if (own_customers_ && CUSTTBL) CUSTTBL->CLOSE();
  if (own_suppliers_ && SUPTBL) SUPTBL->CLOSE();
}

const rt::ClassInfo& STOCK::klass() {
  auto self = [](rt::Object& o) -> STOCK& { return static_cast<STOCK&>(o); };
  auto slot = [](rt::Ref<DBFSERVER>& s, bool& own, const Usual& v) {
    if (own && s) s->CLOSE();
    own = false;
    s = v.is_object() ? rt::Ref<DBFSERVER>(server_in(v)) : rt::Ref<DBFSERVER>();
  };
  static const rt::ClassInfo c =
      table_class<STOCK>("STOCK", PDBFSERVER::klass())
          .ivar(
              "CUSTTBL", [self](rt::Object& o) { return self(o).CUSTTBL ? Usual(rt::Ref<rt::Object>(self(o).CUSTTBL)) : Usual(); },
              [self, slot](rt::Object& o, const Usual& v) {
                STOCK& s = self(o);
                slot(s.CUSTTBL, s.own_customers_, v);
                s.no_customers_ = false;
              })
          .ivar(
              "SUPTBL", [self](rt::Object& o) { return self(o).SUPTBL ? Usual(rt::Ref<rt::Object>(self(o).SUPTBL)) : Usual(); },
              [self, slot](rt::Object& o, const Usual& v) {
                STOCK& s = self(o);
                slot(s.SUPTBL, s.own_suppliers_, v);
                s.no_suppliers_ = false;
              })
          .access("STCHARGEDQTY", [self](rt::Object& o) { return Usual(self(o).STCHARGEDQTY()); })
          .access("STREPLQTY", [self](rt::Object& o) { return Usual(self(o).STREPLQTY()); })
          .access("STTOTQTY", [self](rt::Object& o) { return Usual(static_cast<std::int64_t>(self(o).STTOTQTY())); })
          .access("STLOOSERATE", [self](rt::Object& o) { return Usual(self(o).STLOOSERATE()); })
          .access("STRATEDETAIL", [self](rt::Object& o) { return Usual(self(o).STRATEDETAIL()); })
          .access("GETSTRATE", [self](rt::Object& o) { return Usual(self(o).GETSTRATE()); })
          .access("GETSTAMT", [self](rt::Object& o) { return Usual(self(o).GETSTAMT()); })
          .access("STDISCOUNTEDAMT", [self](rt::Object& o) { return Usual(self(o).STDISCOUNTEDAMT()); })
          .access("STBOXLOOSECQTY", [self](rt::Object& o) { return Usual(self(o).STBOXLOOSECQTY()); })
          .access("STBOXLOOSEFQTY", [self](rt::Object& o) { return Usual(self(o).STBOXLOOSEFQTY()); })
          .access("STBOXLOOSEOQTY", [self](rt::Object& o) { return Usual(self(o).STBOXLOOSEOQTY()); })
          .access("STBOXLOOSERQTY", [self](rt::Object& o) { return Usual(self(o).STBOXLOOSERQTY()); })
          .access("STBOXLOOSETQTY", [self](rt::Object& o) { return Usual(self(o).STBOXLOOSETQTY()); })
          .access("STBOXLOOSEFLAG", [self](rt::Object& o) { return Usual(self(o).STBOXLOOSEFLAG()); })
          .access("STTRNTYPEVX", [self](rt::Object& o) { return Usual(self(o).STTRNTYPEVX()); })
          .access("STTRNTYPE", [self](rt::Object& o) { return Usual(self(o).STTRNTYPE()); })
          .access("STSTOCKISTNAME", [self](rt::Object& o) { return Usual(self(o).STSTOCKISTNAME()); })
          .method("CLOSE", [self](rt::Object& o, Args) { return Usual(self(o).CLOSE()); })
          .method("STSRARRAYOFCDSERIES",
                  [](rt::Object&, Args a) {
                    const auto [back, replacement] = kinds_of_note_series(text_of(rt::arg(a, 0)));
                    return back.empty() ? Usual(Array()) : Usual(Array{Usual(back), Usual(replacement)});
                  })
          .method("STSROFCDTYPE",
                  [](rt::Object&, Args a) {
                    return Usual(kind_of_note_line(text_of(rt::arg(a, 0)), text_of(rt::arg(a, 1))));
                  })
          .method("CDSERIESOFSTSR",
                  [](rt::Object&, Args a) { return Usual(note_series_of_kind(text_of(rt::arg(a, 0)))); })
          .method("GETSTCDREC",
                  [self](rt::Object& o, Args a) {
                    const Usual l = rt::arg(a, 2);
                    if (!l.is_array()) rt::arg_error("GETSTCDREC", 3, l, rt::Type::Array);
                    std::vector<std::int64_t> records;
                    const bool ok = self(o).GETSTCDREC(texts_of(rt::arg(a, 0)), whole_arg(rt::arg(a, 1)), records,
                                                       text_of(rt::arg(a, 3)));
                    Array list = l.as_array();
                    for (std::int64_t r : records) list.add(Usual(r));
                    return Usual(ok);
                  })
          .method("DELETESTCD",
                  [self](rt::Object& o, Args a) {
                    std::vector<std::int64_t> records;
                    if (rt::arg(a, 0).is_array())
                      for (const Usual& x : rt::arg(a, 0).as_array().items()) records.push_back(x.is_number() ? x.as_long() : 0);
                    const long from = whole_arg(rt::arg(a, 1));
                    return Usual(self(o).DELETESTCD(records, from < 1 ? 1 : static_cast<std::size_t>(from)));
                  })
          .method("SEEKOSEQNO",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).SEEKOSEQNO(text_of(rt::arg(a, 0)), whole_arg(rt::arg(a, 1)),
                                                    whole_arg(rt::arg(a, 2)), text_of(rt::arg(a, 3))));
                  })
          .method("UPDATEFROMPCHLN",
                  [self](rt::Object& o, Args a) {
                    DBFSERVER* line = server_in(rt::arg(a, 0));
                    if (!line) rt::arg_error("UPDATEFROMPCHLN", 1, rt::arg(a, 0), rt::Type::Object);
                    return Usual(self(o).UPDATEFROMPCHLN(*line, text_of(rt::arg(a, 1))));
                  })
          .method("UPDATEFROMPK",
                  [self](rt::Object& o, Args a) {
                    DBFSERVER* line = server_in(rt::arg(a, 0));
                    if (!line) rt::arg_error("UPDATEFROMPK", 1, rt::arg(a, 0), rt::Type::Object);
                    return Usual(self(o).UPDATEFROMPK(*line, text_of(rt::arg(a, 1))));
                  })
          .method("UPDATESTCD",
                  [self](rt::Object& o, Args a) {
                    // The position given by reference is not handed back
                    // through a method call; C++ callers get it.
                    DBFSERVER* lines = server_in(rt::arg(a, 0));
                    if (!lines) rt::arg_error("UPDATESTCD", 1, rt::arg(a, 0), rt::Type::Object);
                    std::vector<std::int64_t> records;
                    const bool given = rt::arg(a, 3).is_array();
                    if (given)
                      for (const Usual& x : rt::arg(a, 3).as_array().items()) records.push_back(x.is_number() ? x.as_long() : 0);
                    const long from = whole_arg(rt::arg(a, 4));
                    std::size_t position = from < 1 ? 1 : static_cast<std::size_t>(from);
                    return Usual(self(o).UPDATESTCD(*lines, text_of(rt::arg(a, 1)), whole_arg(rt::arg(a, 2)),
                                                    given ? &records : nullptr, position, text_of(rt::arg(a, 5))));
                  })
          .method("CHECKDISC",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).CHECKDISC(text_of(rt::arg(a, 0)), whole_arg(rt::arg(a, 1)), text_of(rt::arg(a, 2))));
                  })
          .method("STOCKASON",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).STOCKASON(text_of(rt::arg(a, 0)), text_of(rt::arg(a, 1)), date_arg(rt::arg(a, 2))));
                  })
          .method("STOCKAMTASON",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).STOCKAMTASON(text_of(rt::arg(a, 0)), text_of(rt::arg(a, 1)), date_arg(rt::arg(a, 2))));
                  })
          .method("GETGDEXPBRKARRAY",
                  [self](rt::Object& o, Args a) {
                    DBFSERVER* batches = server_in(rt::arg(a, 0));
                    if (!batches) rt::arg_error("GETGDEXPBRKARRAY", 1, rt::arg(a, 0), rt::Type::Object);
                    const Usual l = rt::arg(a, 5);
                    if (!l.is_array()) rt::arg_error("GETGDEXPBRKARRAY", 6, l, rt::Type::Array);
                    Array list = l.as_array();
                    STOCK& s = self(o);
                    s.GETGDEXPBRKARRAY(*batches, text_of(rt::arg(a, 1)), text_of(rt::arg(a, 2)), date_arg(rt::arg(a, 3)),
                                       date_arg(rt::arg(a, 4)), list, text_of(rt::arg(a, 6)));
                    return Usual(rt::Ref<rt::Object>(&s));
                  })
          .method("SICALCARRAY",
                  [self](rt::Object& o, Args a) {
                    const Usual sign = rt::arg(a, 0);
                    return Usual(self(o).SICALCARRAY(sign.is_number() ? sign.as_double() : 1));
                  })
          .method("CALCITVALUE",
                  [self](rt::Object& o, Args a) {
                    const Usual calc = rt::arg(a, 0);
                    if (!calc.is_object()) rt::arg_error("CALCITVALUE", 1, calc, rt::Type::Object);
                    const Usual sign = rt::arg(a, 3);
                    return self(o).CALCITVALUE(*calc.as_object(), server_in(rt::arg(a, 1)), server_in(rt::arg(a, 2)),
                                               sign.is_number() ? sign.as_double() : 1);
                  })
          .method("STOCKTOSTAXSYS", [self](rt::Object& o, Args a) {
            const Usual calc = rt::arg(a, 0);
            if (!calc.is_object()) rt::arg_error("STOCKTOSTAXSYS", 1, calc, rt::Type::Object);
            const Usual sign = rt::arg(a, 5);
            double total = 0;
            return Usual(self(o).STOCKTOSTAXSYS(*calc.as_object(), server_in(rt::arg(a, 1)), server_in(rt::arg(a, 2)),
                                                text_of(rt::arg(a, 3)), whole_arg(rt::arg(a, 4)),
                                                sign.is_number() ? sign.as_double() : 1, logic_of(rt::arg(a, 6)), total,
                                                text_of(rt::arg(a, 8))));
          });
  return c;
}

Array STOCK::FIELDDESC() const {
  return Array{
      field_row("STSR", make_ref<CHARACTER1>(), "SSeries"),
      field_row("STSERIES", make_ref<CHARACTER1>(), "Series"),
      field_row("STLOCCODE", make_ref<CHARACTER2>(), "Location"),
      field_row("STSEQNO", make_ref<NUMERIC6>(), "Seq.No."),
      field_row("STDATE", make_ref<DATEFS>(), "Date"),
      field_row("STOSEQNO", make_ref<NUMERIC6>(), "Sale/Puc.Challan iseqno"),
      field_row("STPDCODE", make_ref<CHARACTER12>(), "Product Code"),
      field_row("STBHNO", make_ref<BNOWIDTHFS>(), "Batch No."),
      field_row("STRATE", make_ref<RATEFS3DEC>(), "Rate"),
      field_row("STEXTDON", make_ref<NUMERIC11_4>(), "Ex duty"),
      field_row("STQTYOUT", make_ref<QTYWIDTHFS>(), "Order Qty."),
      field_row("STQTYIN", make_ref<QTYWIDTHFS>(), "Charged Qty. "),
      field_row("STFREEQTY", make_ref<NUMERIC8_2>(), "Free Qty."),
      field_row("STSCHBASE", make_ref<NUMERIC4>(), "Scheme Base Qty"),
      field_row("STSCHFREE", make_ref<NUMERIC3>(), "Scheme Free Qty"),
      field_row("STREPLQTY", make_ref<NUMERIC5>(), "Repl. Qty."),
      field_row("STTXSEQNO", make_ref<CHARACTER7>(), "Tax Type"),
      field_row("STBOXSIZE", make_ref<BOXSIZEFS>(), "Box Size"),
      field_row("STDISCOUNT", make_ref<STDISCOUNTFS>(), "Net Discount"),
      field_row("STDISCTPR", make_ref<STDISCTPRFS>(), "Discount"),
      field_row("STDISCTYPE", make_ref<CHARACTER1>(), "Discount Type"),
      field_row("STSDISCTYP", make_ref<CHARACTER1>(), "Scheme Disc Type"),
      field_row("STSDISCOUN", make_ref<NUMERIC7_2>(), "Scheme Discount"),
      field_row("STLOTDISC", make_ref<NUMERIC8_2>(), "Lot Discount"),
      field_row("STPART", make_ref<STPARTFS>(), "Part"),
      field_row("STCARGO", make_ref<STCARGOFS>(), "Cargo"),
      field_row("STSTOCKIST", make_ref<CHARACTER7>(), "Stockist Code"),
      field_row("STMRP", make_ref<RATEFS>(), "M.R.P."),
      field_row("STPOSEQNO", make_ref<NUMERIC6>(), "P.O.No"),
      field_row("STOSERIES", make_ref<CHARACTER1>(), "P.O.Series"),
      field_row("STOSSR", make_ref<CHARACTER1>(), "P.O.SSeries"),
      field_row("STOISEQNO", make_ref<NUMERIC6>(), "P.O.iSeqno."),
      field_row("STCHSERIES", make_ref<CHARACTER1>(), "ChallnSeries"),
      field_row("STCHSEQNO", make_ref<NUMERIC6>(), "Challan No"),
      field_row("STLOTNO", make_ref<NUMERIC15>(), "BarCode"),
  };
}

Array STOCK::INDEXLIST() const {
  return Array{Usual(Array{"STOCK.CDX", "",
                           Usual(Array{plain_tag_row("St_no", "STSR+STSERIES+PADL(STSEQNO,6,\"0\")"),
                                       tag_row("St_pb", "STPDCODE+STBHNO+STSR+STSERIES+DTOS(STDATE)"),
                                       tag_row("St_dt", "STPDCODE+DTOS(STDATE)"),
                                       tag_row("St_Lc", "STLOCCODE+STPDCODE+STBHNO"),
                                       tag_row("St_St", "STSTOCKIST+STPDCODE+DTOS(STDATE)"),
                                       tag_row("St_Ch", "STCHSERIES+Padl(STCHSEQNO,6,\"0\")+PadL(STOSEQNO,6,\"0\")")})})};
}

bool STOCK::CLOSE() {
  if (own_customers_ && CUSTTBL) CUSTTBL->CLOSE();
  if (own_suppliers_ && SUPTBL) SUPTBL->CLOSE();
  if (own_customers_) CUSTTBL = {};
  if (own_suppliers_) SUPTBL = {};
  own_customers_ = own_suppliers_ = no_customers_ = no_suppliers_ = false;
  return DBFSERVER::CLOSE();
}

// ---- the current row -------------------------------------------------------------------------

double STOCK::STCHARGEDQTY() { return charged_quantity(num(*this, "STQTYIN"), num(*this, "STFREEQTY")); }

double STOCK::STREPLQTY() {
  const double stored = num(*this, "STREPLQTY");
  return num(*this, "STQTYIN") > 0 ? stored : stored - free_fraction(num(*this, "STFREEQTY"));
}

double STOCK::STTOTQTY() {
  return std::trunc(num(*this, "STQTYIN") + std::trunc(num(*this, "STFREEQTY")) + num(*this, "STREPLQTY"));
}

double STOCK::STLOOSERATE() { return num(*this, "STRATE") / divisor(num(*this, "STBOXSIZE")); }

Array STOCK::STRATEDETAIL() { return Array{FIELDGET(Usual("STRATE")), FIELDGET(Usual("STBOXSIZE"))}; }

Array STOCK::GETSTRATE() {
  const std::string kind = txt(*this, "STSR");
  if (kind_in(kind, kAmountKinds) || !(is_receipt(kind) || is_issue(kind)))
    return Array{Usual(0.0), FIELDGET(Usual("STBOXSIZE"))};
  return Array{FIELDGET(Usual("STRATE")), Usual(divisor(num(*this, "STBOXSIZE")))};
}

double STOCK::GETSTAMT() {
  const std::string kind = txt(*this, "STSR");
  if (kind_in(kind, kAmountKinds)) return num(*this, "STRATE");
  if (is_receipt(kind) || is_issue(kind))
    return rt::round_half_away(STCHARGEDQTY() * num(*this, "STRATE") / divisor(num(*this, "STBOXSIZE")), 2);
  return 0;
}

double STOCK::STDISCOUNTEDAMT() {
  return DISCOUNTEDAMT(num(*this, "STQTYIN"), num(*this, "STFREEQTY"), STLOOSERATE(), num(*this, "STDISCOUNT"),
                       GETDISCTYPE(*this), nullptr, GETSCHDISC(*this), GETSDISCTYPE(*this), nullptr);
}

std::string STOCK::box_loose(double quantity, int decimals, int width) {
  return GETBOXLOOSEQTY(quantity, num(*this, "STBOXSIZE"), decimals, width);
}
std::string STOCK::STBOXLOOSECQTY() { return box_loose(num(*this, "STQTYIN"), 0, 13); }
std::string STOCK::STBOXLOOSEFQTY() { return box_loose(num(*this, "STFREEQTY"), 2, 17); }
std::string STOCK::STBOXLOOSEOQTY() { return box_loose(num(*this, "STQTYOUT"), 0, 13); }
std::string STOCK::STBOXLOOSERQTY() { return box_loose(num(*this, "STREPLQTY"), 0, 13); }
std::string STOCK::STBOXLOOSETQTY() {
  return box_loose(std::trunc(num(*this, "STQTYIN")) + std::trunc(num(*this, "STFREEQTY")) +
                       std::trunc(num(*this, "STREPLQTY")),
                   0, 13);
}
std::string STOCK::STBOXLOOSEFLAG() { return num(*this, "STBOXSIZE") > 1 ? "*" : " "; }
std::string STOCK::STTRNTYPEVX() { return kind_word(txt(*this, "STSR")); }

std::string STOCK::STSTOCKISTNAME() {
  const std::string kind = txt(*this, "STSR");
  using V = settings::VXCONSTCLASS;
  const bool customer = kind_in(kind, "CSAOKHBLD") || kind_in(kind, V::REPLISUSERIES()) || kind_in(kind, V::SRETSERIES());
  rt::Ref<DBFSERVER>& table = customer ? CUSTTBL : SUPTBL;
  bool& own = customer ? own_customers_ : own_suppliers_;
  bool& none = customer ? no_customers_ : no_suppliers_;
  const char* name_field = customer ? "CUNAME" : "SUNAME";
  if (!table && !none) {
    // The company's party table (one per company folder, no principal prefix).
    table = desc::open_by_file(DBFPATH(), customer ? "CUSTOMER" : "SUPPLIER", false, true);
    own = static_cast<bool>(table);
    none = !table;
    if (table) table->SETORDER(Usual(customer ? "CU_CD" : "SU_CD"));
  }
  if (!table || !table->USED() || !table->FIELDPOS(Usual(name_field))) return {};
  table->SEEK(FIELDGET(Usual("STSTOCKIST")));
  return txt(*table, name_field);
}

// ---- documents --------------------------------------------------------------------------------

bool STOCK::GETSTCDREC(const std::vector<std::string>& kinds, long number, std::vector<std::int64_t>& records,
                       std::string_view series) {
  if (!USED()) return true;
  for (const std::string& kind : kinds) {
    SEEK(Usual(document_key(kind, series, number)));
    for (; !EOF_() && txt(*this, "STSR") == kind && whole_arg(FIELDGET(Usual("STSEQNO"))) == number &&
           txt(*this, "STSERIES") == series;
         SKIP())
      records.push_back(RECNO());
  }
  return true;
}

bool STOCK::DELETESTCD(const std::vector<std::int64_t>& records, std::size_t from) {
  if (!USED()) return false;
  for (std::size_t i = from; i <= records.size(); ++i) {
    const std::int64_t r = records[i - 1];
    if (r < 1 || r > LASTREC() || !GOTO(r)) {
      log_line("Deleting stock lines: record " + std::to_string(r) + " of " + full_name() + " does not exist");
      return false;
    }
    if (!RECLOCK()) {
      log_line("Deleting stock lines: record " + std::to_string(r) + " of " + full_name() +
               " is locked by another station; it and the lines after it are kept");
      return false;
    }
    DELETE_();
    COMMITANDUNLOCK();
  }
  return true;
}

bool STOCK::CHECKDISC(std::string_view kind, long number, std::string_view series) {
  if (!USED()) return false;
  bool found = false;
  SEEK(Usual(document_key(kind, series, number)));
  while (!EOF_() && !found && txt(*this, "STSR") == kind && whole_arg(FIELDGET(Usual("STSEQNO"))) == number &&
         txt(*this, "STSERIES") == series) {
    found = num(*this, "STDISCOUNT") != 0;
    SKIP();
    process_pending_events();
  }
  return found;
}

}  // namespace quim::data::inventory
