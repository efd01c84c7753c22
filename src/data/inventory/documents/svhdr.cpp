#include "data/inventory/documents/svhdr.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/fieldtypes.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/stockrecords.h"
#include "data/table_guards.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Usual;

namespace {

std::string seven(const Usual& v) { return util::TRAN(Usual(number_of(v)), "9999999"); }

}  // namespace

const rt::ClassInfo& SVHDR::klass() {
  static const rt::ClassInfo c = table_class<SVHDR>("SVHDR", PDBFSERVER::klass());
  return c;
}

Array SVHDR::FIELDDESC() const {
  return Array{
      field_row("SHSEQNO", make_ref<NUMERIC6>(), "Entry No."),
      field_row("SHDATE", make_ref<DATEFS>(), "Date"),
      field_row("SHSTKVAL", make_ref<NUMERIC13_2>(), ""),
      field_row("SHGPCODE", make_ref<CHARACTER7>(), "Group Code"),
      field_row("SHPMNAME", make_ref<CHARACTER10>(), "Purchase Method"),
      field_row("SHPURVAL", make_ref<NUMERIC13_2>(), "Purch. Value"),
      field_row("SHDISCVAL", make_ref<NUMERIC13_2>(), "Disc. Value"),
      field_row("SHEXVAL", make_ref<NUMERIC13_2>(), "ExDuty Value"),
      field_row("SHTPRVAL", make_ref<NUMERIC13_2>(), "TPR Value"),
      field_row("SHTAXVAL", make_ref<NUMERIC13_2>(), "Tax Value"),
      field_row("SHVALRATE", make_ref<CHARACTER1>(), "Value By"),
      field_row("SHSERIES", make_ref<CHARACTER1>(), "Series"),
  };
}

Array SVHDR::INDEXLIST() const {
  return Array{Usual(Array{"SVHDR.CDX", "", Usual(Array{tag_row("Sh_no", "SHSERIES+PADL(SHSEQNO,6,'0')")})})};
}

bool SVHDR::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (has_old_field(old_structure, "SHSERIES")) return true;
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) return not_held(*this, "Stock valuation");
  const std::string series = default_series();
  return fill_rows(*this, "Filling the series of the stock valuation entries", {},
                   [&] { FIELDPUT(Usual("SHSERIES"), Usual(series)); });
}

const rt::ClassInfo& SVDTL1::klass() {
  auto self = [](rt::Object& o) -> SVDTL1& { return static_cast<SVDTL1&>(o); };
  static const rt::ClassInfo c =
      table_class<SVDTL1>("SVDTL1", PDBFSERVER::klass()).access("SV1SCHEME", [self](rt::Object& o) {
        return Usual(self(o).SV1SCHEME());
      });
  return c;
}

Array SVDTL1::FIELDDESC() const {
  return Array{
      field_row("SV1SEQNO", make_ref<NUMERIC6>(), "Entry No."),
      field_row("SV1ISEQNO", make_ref<CHARACTER2>(), "Detail No."),
      field_row("SV1PDCODE", make_ref<CHARACTER12>(), "Product Code"),
      field_row("SV1QTY", make_ref<QTYWIDTHFS>(2), "Quantity"),
      field_row("SV1BASEQTY", make_ref<QTYWIDTHFS>(2), "Base Qty."),
      field_row("SV1FREEQTY", make_ref<NUMERIC7>(), "Free Qty."),
      field_row("SV1NPRICE", make_ref<RATEFS4DEC>(), "Net Price"),
      field_row("SV1PURVAL", make_ref<NUMERIC14_2>(), "Purch. Value"),
      field_row("SV1DISCVAL", make_ref<NUMERIC14_2>(), "Disc. Value"),
      field_row("SV1EXVAL", make_ref<NUMERIC14_2>(), "ExDuty Value"),
      field_row("SV1TPRVAL", make_ref<NUMERIC14_2>(), "TPR Value"),
      field_row("SV1TAXVAL", make_ref<NUMERIC14_2>(), "Tax Value"),
      field_row("SV1AMOUNT", make_ref<NUMERIC14_2>(), "Amount"),
      field_row("SV1FLAG", make_ref<CHARACTER1>(), "Status"),
  };
}

Array SVDTL1::INDEXLIST() const {
  return Array{
      Usual(Array{"SVDTL1.CDX", "", Usual(Array{tag_row("Sv1_no", "padl(SV1SEQNO,6,\"0\")+SV1ISEQNO")})})};
}

std::string SVDTL1::SV1SCHEME() {
  return seven(FIELDGET(Usual("SV1BASEQTY"))) + "+" + seven(FIELDGET(Usual("SV1FREEQTY")));
}

const rt::ClassInfo& SVDTL2::klass() {
  auto self = [](rt::Object& o) -> SVDTL2& { return static_cast<SVDTL2&>(o); };
  static const rt::ClassInfo c =
      table_class<SVDTL2>("SVDTL2", PDBFSERVER::klass()).access("SV2SCHEME", [self](rt::Object& o) {
        return Usual(self(o).SV2SCHEME());
      });
  return c;
}

Array SVDTL2::FIELDDESC() const {
  return Array{
      field_row("SV2SEQNO", make_ref<NUMERIC6>(), "Entry No."),
      field_row("SV2ISEQNO", make_ref<CHARACTER2>(), "Detail No."),
      field_row("SV2SR", make_ref<CHARACTER1>(), "Series"),
      field_row("SV2PISEQNO", make_ref<NUMERIC6>(), "Seq. No."),
      field_row("SV2PMNAME", make_ref<CHARACTER10>(), "Purchase Method"),
      field_row("SV2PDCODE", make_ref<CHARACTER12>(), "Product Code"),
      field_row("SV2BHNO", make_ref<BNOWIDTHFS>(), "Batch No."),
      field_row("SV2QTY", make_ref<QTYWIDTHFS>(4), "Quantity"),
      field_row("SV2BASEQTY", make_ref<NUMERIC10>(), "Base Qty."),
      field_row("SV2FREEQTY", make_ref<NUMERIC10>(), "Free Qty."),
      field_row("SV2PPRICE", make_ref<RATEFS3DEC>(), "Purch. Price"),
      field_row("SV2NPRICE", make_ref<RATEFS4DEC>(), "Net Price"),
      field_row("SV2DISC", make_ref<NUMERIC8_4>(), "Inv. Disc."),
      field_row("SV2DDISC", make_ref<NUMERIC6_2>(), "Prod. Disc."),
      field_row("SV2EXDUTY", make_ref<NUMERIC9_2>(), "Unit Excise"),
      field_row("SV2TPR", make_ref<NUMERIC7_2>(), "TPR"),
      field_row("SV2TXSEQNO", make_ref<CHARACTER7>(), "Tax Type"),
      field_row("SV2AMOUNT", make_ref<NUMERIC13_2>(), "Amount"),
      field_row("SV2TAXVAL", make_ref<NUMERIC13_2>(), "Tax Value"),
      field_row("SV2LOCCODE", make_ref<CHARACTER2>(), "Location"),
      field_row("SV2STXCODE", make_ref<CHARACTER7>(), "Sales Tax Type"),
      field_row("SV2PISSR", make_ref<CHARACTER1>(), "SSeries"),
  };
}

Array SVDTL2::INDEXLIST() const {
  return Array{
      Usual(Array{"SVDTL2.CDX", "", Usual(Array{tag_row("Sv2_no", "padl(SV2SEQNO,6,\"0\")+SV2ISEQNO")})})};
}

std::string SVDTL2::SV2SCHEME() {
  return seven(FIELDGET(Usual("SV2BASEQTY"))) + " + " + seven(FIELDGET(Usual("SV2FREEQTY")));
}

bool SVDTL2::POSTCHANGE(const Usual& old_structure, const Usual&) {
  const bool location = !has_old_field(old_structure, "SV2LOCCODE");
  const bool series = !has_old_field(old_structure, "SV2PISSR");
  if (!location && !series) return true;
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) return not_held(*this, "Stock valuation lines");
  bool all = true;
  if (location) {
    desc::status("Updating Stock valuation Location  Please Wait....");
    const std::string v = default_location();
    all &= fill_rows(*this, "Filling the location of the stock valuation lines", {},
                     [&] { FIELDPUT(Usual("SV2LOCCODE"), Usual(v)); });
    desc::status("");
  }
  if (series) {
    desc::status("Updating Stock valuation Series  Please Wait....");
    const std::string v = default_series();
    all &= fill_rows(
        *this, "Filling the sub-series of the stock valuation lines",
        [&] { return text_of(FIELDGET(Usual("SV2SR"))) != "O"; },
        [&] { FIELDPUT(Usual("SV2PISSR"), Usual(v)); });
    desc::status("");
  }
  return all;
}

}  // namespace quim::data::inventory
