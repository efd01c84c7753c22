#include "data/inventory/documents/invdtl.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Usual;

const rt::ClassInfo& INV_DTL::klass() {
  static const rt::ClassInfo c = table_class<INV_DTL>("INV_DTL");
  return c;
}

Array INV_DTL::FIELDDESC() const {
  return Array{
      field_row("TRANSR", make_ref<CHARACTER4>(), "Transaction Series"),
      field_row("TRANNO", make_ref<CHARACTER10>(), "Transcation No."),
      field_row("TRANDT", make_ref<DATEFS>(), "Transcation Date"),
      field_row("CHNO", make_ref<CHARACTER10>(), "Challan No."),
      field_row("CHDT", make_ref<DATEFS>(), "Challan Date"),
      field_row("SUPCODE", make_ref<CHARACTER20>(), "Supplier Code"),
      field_row("SUPPDCODE", make_ref<CHARACTER20>(), "Supplier Product Code"),
      field_row("SUPPDNAME", make_ref<CHARACTER40>(), "Supplier Product Name"),
      field_row("SUPPDPACK", make_ref<CHARACTER10>(), "Supplier Product Packing"),
      field_row("BUYCODE", make_ref<CHARACTER20>(), "Buyer Code"),
      field_row("BUYPDCODE", make_ref<CHARACTER20>(), "Buyer Product Code"),
      field_row("UPC", make_ref<CHARACTER20>(), "Universal Product Code"),
      field_row("REASON", make_ref<CHARACTER1>(), "Reason"),
      field_row("BATCH", make_ref<CHARACTER20>(), "Batch"),
      field_row("QTY", make_ref<NUMERIC10_2>(), "Quantity"),
      field_row("FREEQTY", make_ref<NUMERIC10_2>(), "Free Qty"),
      field_row("MRP", make_ref<NUMERIC12_2>(), "MRP"),
      field_row("RATE", make_ref<NUMERIC12_2>(), "RATE"),
      field_row("EXPDT", make_ref<DATEFS>(), "Expiry Date"),
      field_row("PACKCONV", make_ref<NUMERIC6>(), "Packing Conversion"),
      field_row("AMOUNT", make_ref<NUMERIC15_2>(), "Amount"),
      field_row("TDISCOUNT", make_ref<NUMERIC5_2>(), "Trade Discount"),
      field_row("TDISCAMT", make_ref<NUMERIC15_2>(), "Trade Discount Amount"),
      field_row("ADDSCH", make_ref<NUMERIC8_4>(), "Add.Sch"),
      field_row("ADDSCHAMT", make_ref<NUMERIC15_2>(), "Add.Sch Amt"),
      field_row("ADDDISC", make_ref<NUMERIC5_2>(), "Add.Discount"),
      field_row("ADDDISCAMT", make_ref<NUMERIC15_2>(), "Add.Discount Amount"),
      field_row("VATAPP", make_ref<CHARACTER10>(), "Vat App."),
      field_row("VAT", make_ref<NUMERIC8_2>(), "Vat"),
      field_row("ADDTAX", make_ref<NUMERIC8_2>(), "Add. Tax"),
      field_row("DBDISC", make_ref<NUMERIC15_2>(), "Deduct Disc"),
      field_row("MRPINCL", make_ref<LOGICALFS>(), "Mrp Incl"),
      field_row("CST", make_ref<NUMERIC10_2>(), "CST"),
      field_row("SGST", make_ref<NUMERIC10_2>(), "SGST"),
      field_row("CGST", make_ref<NUMERIC10_2>(), "CGST"),
      field_row("IGST", make_ref<NUMERIC10_2>(), "IGST"),
      field_row("BASEQTY", make_ref<NUMERIC10_2>(), "Base Quantity"),
      field_row("BASEFRQTY", make_ref<NUMERIC10_2>(), "Base Free Qty"),
      field_row("DUEDT", make_ref<DATEFS>(), "Due Date"),
      field_row("REMARKS", make_ref<CHARACTER255>(), "Remarks"),
      field_row("VERIFY", make_ref<LOGICALFS>(), "Verify"),
      field_row("BATCHID", make_ref<CHARACTER20>(), "Batch ID"),
      field_row("SUPNAME", make_ref<CHARACTER40>(), "Supplier Name"),
      field_row("BUYERID", make_ref<CHARACTER30>(), "Buyer ID"),
      field_row("SKU", make_ref<CHARACTER20>(), "SKU"),
      field_row("CHECKED", make_ref<LOGICALFS>(), "CHECKED"),
  };
}

Array INV_DTL::INDEXLIST() const {
  return Array{Usual(Array{"INV_DTL.CDX", "",
                           Usual(Array{tag_row("IN_NO", "TRANSR+TRANNO"), tag_row("IN_DT", "DTOS(TRANDT)+TRANSR+TRANNO"),
                                       tag_row("IN_SP", "SUPCODE+DTOS(TRANDT)+TRANSR+TRANNO")})})};
}

}  // namespace quim::data::inventory
