#include "data/inventory/stock/sthist.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/stock/stock.h"
#include "data/inventory/stock/stockrules.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Usual;

const rt::ClassInfo& STHIST::klass() {
  auto self = [](rt::Object& o) -> STHIST& { return static_cast<STHIST&>(o); };
  static const rt::ClassInfo c =
      table_class<STHIST>("STHIST", PDBFSERVER::klass())
          .ivar(
              "CUSTTBL", [self](rt::Object& o) { return self(o).CUSTTBL.value(); },
              [self](rt::Object& o, const Usual& v) { self(o).CUSTTBL.attach(v); })
          .ivar(
              "SUPTBL", [self](rt::Object& o) { return self(o).SUPTBL.value(); },
              [self](rt::Object& o, const Usual& v) { self(o).SUPTBL.attach(v); })
          .access("STCHARGEDQTY", [self](rt::Object& o) { return Usual(self(o).STCHARGEDQTY()); });
  return c;
}

Array STHIST::FIELDDESC() const { return make_ref<STOCK>()->FIELDDESC(); }

Array STHIST::INDEXLIST() const {
  return Array{Usual(Array{"STHIST.CDX", "",
                           Usual(Array{plain_tag_row("StL_St", "STSTOCKIST+STPDCODE+DToS(STDATE)"),
                                       plain_tag_row("StL_Pb", "STPDCODE+STBHNO+STSR+DToS(STDATE)"),
                                       plain_tag_row("StL_DT", "STPDCODE+DToS(STDATE)")})})};
}

double STHIST::STCHARGEDQTY() {
  return charged_quantity(number_of(FIELDGET(Usual("STQTYIN"))), number_of(FIELDGET(Usual("STFREEQTY"))));
}

const rt::ClassInfo& HISTORY::klass() {
  static const rt::ClassInfo c = table_class<HISTORY>("HISTORY", PDBFSERVER::klass());
  return c;
}

Array HISTORY::FIELDDESC() const {
  return Array{
      field_row("HTCUCODE", make_ref<CHARACTER7>(), "Customer Code"),
      field_row("HTPDCODE", make_ref<CHARACTER12>(), "Product Code"),
      field_row("HTBHNO", make_ref<BNOWIDTHFS>(), "Batch No."),
      field_row("HTSALEQTY", make_ref<NUMERIC12_2>(), "Sales Qty"),
      field_row("HTRTNQTY", make_ref<NUMERIC12_2>(), "Return Qty"),
      field_row("HTBKGQTY", make_ref<NUMERIC12_2>(), "Breakage Qty"),
      field_row("HTEXPQTY", make_ref<NUMERIC12_2>(), "Expiry Qty"),
  };
}

Array HISTORY::INDEXLIST() const {
  return Array{Usual(Array{"HISTORY.CDX", "", Usual(Array{tag_row("HT_CUPD", "HTCUCODE+HTPDCODE+HTBHNO")})})};
}

}  // namespace quim::data::inventory
