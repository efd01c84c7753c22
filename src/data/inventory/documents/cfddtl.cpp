#include "data/inventory/documents/cfddtl.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/table_guards.h"
#include "settings/constants.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Usual;

const rt::ClassInfo& C_FDDTL::klass() {
  auto self = [](rt::Object& o) -> C_FDDTL& { return static_cast<C_FDDTL&>(o); };
  static const rt::ClassInfo c =
      table_class<C_FDDTL>("C_FDDTL")
          .ivar(
              "PD1MSTTBL", [self](rt::Object& o) { return self(o).PD1MSTTBL; },
              [self](rt::Object& o, const Usual& v) { self(o).PD1MSTTBL = v; })
          .access("FDAMOUNT", [self](rt::Object& o) { return Usual(self(o).FDAMOUNT()); })
          .access("PARTYCD", [self](rt::Object& o) { return self(o).PARTYCD(); })
          .assign("PARTYCD", [self](rt::Object& o, const Usual& v) { self(o).PARTYCD(v); });
  return c;
}

Array C_FDDTL::FIELDDESC() const {
  return Array{
      field_row("FDSR", make_ref<CHARACTER1>(), "Series"),
      field_row("FDSSR", make_ref<CHARACTER1>(), "Entry Series"),
      field_row("FDSEQNO", make_ref<NUMERIC6>(), "Entry No."),
      field_row("FDDATE", make_ref<DATEFS>(), "Entry Date"),
      field_row("SUPCD", make_ref<CHARACTER7>(), "Supplier Code"),
      field_row("PDCD", make_ref<CHARACTER12>(), "Product Code"),
      field_row("QTY1", make_ref<NUMERIC8_2>(), "Total Qty1"),
      field_row("QTY2", make_ref<NUMERIC8_2>(), "Total Qty2"),
      field_row("RATE", make_ref<RATEFS>(), "Rate"),
      field_row("ORDERED", make_ref<LOGICALFS>(), "Ordered to Supplier"),
      field_row("SUPPLIED", make_ref<LOGICALFS>(), "Supplied by Supplier"),
      field_row("PURCDATE", make_ref<DATEFS>(), "Supplied On"),
      field_row("FDISEQNO", make_ref<NUMERIC6>(), "Seq.No."),
      field_row("UPC", make_ref<CHARACTER20>(), "UPC"),
      field_row("SKU", make_ref<CHARACTER20>(), "SKU"),
      field_row("WORDERNO", make_ref<CHARACTER25>(), "Web Order No"),
      field_row("BATCHID", make_ref<CHARACTER50>(), "Batch ID"),
      field_row("SUPID", make_ref<CHARACTER20>(), "SUppplierID"),
      field_row("SUPPDCD", make_ref<CHARACTER20>(), "Supplier Product Code"),
      field_row("BUYPDCD", make_ref<CHARACTER20>(), "Buyer Product Code"),
      field_row("BUYPDNAME", make_ref<CHARACTER40>(), "Buyer Product Name"),
      field_row("BUYPDPACK", make_ref<CHARACTER10>(), "Buyer Product Packing"),
      field_row("RECDDATE", make_ref<DATEFS>(), "Received Date"),
      field_row("BUYERID", make_ref<CHARACTER30>(), "BuyerID"),
      field_row("INVSR", make_ref<CHARACTER2>(), "Invoice Series"),
      field_row("INVSEQSR", make_ref<CHARACTER1>(), "Series"),
      field_row("INVSEQNO", make_ref<NUMERIC6>(), "Entry No."),
      field_row("DUEQTY", make_ref<NUMERIC8_2>(), "Due Qty"),
      field_row("CHECKED", make_ref<LOGICALFS>(), "Checked"),
  };
}

Array C_FDDTL::INDEXLIST() const {
  return Array{Usual(Array{
      "C_FDDTL.CDX", "",
      Usual(Array{tag_row("FD_NO", "FDSR+FDSSR+PadL(FDSEQNO,6,'0')+PadL(FDISEQNO,6,'0')+WORDERNO"),
                  tag_row("FD_SUP", "SUPCD+DTOS(FDDATE)"), plain_tag_row("FD_PD", "FDSR+FDSSR+PDCD"),
                  tag_row("FD_IN", "FDISEQNO"), tag_row("FD_SU", "SUPID"), tag_row("FD_WB", "DTOS(FDDATE)+WORDERNO"),
                  tag_row("FD_INV", "INVSR+INVSEQSR+PadL(INVSEQNO,6,'0')"), tag_row("FD_BY", "BUYERID+DTOS(FDDATE)"),
                  tag_row("FD_WI", "SUPCD+WORDERNO+BATCHID")})})};
}

double C_FDDTL::FDAMOUNT() { return number_of(FIELDGET(Usual("RATE"))) * number_of(FIELDGET(Usual("QTY1"))); }

Usual C_FDDTL::PARTYCD() { return FIELDGET(Usual("SUPCD")); }
Usual C_FDDTL::PARTYCD(const Usual& code) { return FIELDPUT(Usual("SUPCD"), code); }

bool C_FDDTL::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (has_old_field(old_structure, "INVSEQSR")) return true;
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) {
    log_line("Supplier order lines: " + full_name() +
             " could not be had exclusively; the invoice sub-series are not filled");
    return false;
  }
  desc::status("Updating C_FDDTL Please Wait... ");
  const std::string series = settings::has_sysconst() ? settings::sysconst().DEFAULTSSR : std::string("A");
  SETORDER(Usual(0));
  bool all = true;
  for (GOTOP(); !EOF_(); SKIP()) {
    if (number_of(FIELDGET(Usual("INVSEQNO"))) == 0) continue;
    all &= write_row(
        *this, [&] { FIELDPUT(Usual("INVSEQSR"), Usual(series)); },
        "Filling the invoice sub-series of the supplier order lines");
  }
  desc::status("");
  return all;
}

}  // namespace quim::data::inventory
