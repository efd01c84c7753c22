#include "data/inventory/productexport.h"

#include "data/fieldspecs.h"
#include "data/inventory/fieldtypes.h"

namespace quim::data::inventory {

using layout::field;
using layout::index_list;
using layout::tag;
using rt::Array;

const rt::ClassInfo& PDEXPORT::klass() {
  static const rt::ClassInfo c = table_class<PDEXPORT>("PDEXPORT");
  return c;
}

Array PDEXPORT::FIELDDESC() const {
  return Array{field<CHARACTER12>("PDCODE", "Code"),
               field<CHARACTER40>("PDNAME", "Name"),
               field<CHARACTER10>("PDPACKING", "Packing"),
               field<NUMERIC6>("PDCASELOT", "Cases"),
               field("PDOPQTY", layout::spec<QTYWIDTHFS>(2L), "Opening Qty."),
               field<NUMERIC10_2>("PDOPFRQTY", "Op. Free Qty."),
               field("PDTRANSFER", layout::spec<QTYWIDTHFS>(2L), "Transfer"),
               field<NUMERIC10_2>("PDFRTRANS", "Free Transfer"),
               field("PDCURQTY", layout::spec<QTYWIDTHFS>(2L), "Current Qty."),
               field<NUMERIC10_2>("PDCURFRQTY", "Cur. Free Qty."),
               field<CHARACTER7>("PDGPCODE", "Group Code"),
               field<NUMERIC2>("PDPRINTORD", "Print Order"),
               field("PDMINSTOCK", layout::spec<QTYWIDTHFS>(2L), "Minimum Stock"),
               field("PDMAXSTOCK", layout::spec<QTYWIDTHFS>(2L), "Maximum Stock"),
               field<DATEFS>("PDDISDT", "Discontinue Date"),
               field<NUMERIC8_3>("PDWT", "Weight"),
               field<LOGICALFS>("PDOCTROI", "Octroi"),
               field<NUMERIC8_4>("PDOCTROIRT", "Octroi Rate"),
               field<CHARACTER7>("PDSTXSEQNO", "Sales Tax Type"),
               field<CHARACTER7>("PDPTXSEQNO", "Purch. Tax Type"),
               field<CHARACTER12>("PDQZVCODE", "QZV Code"),
               field("PDQZVRATE", layout::spec<RATEFS4DEC>(), "QZV Rate"),
               field<NUMERIC8_3>("PDLOWUNIT", "Strip Size"),
               field("PDBOXSIZE", layout::spec<BOXSIZEFS>(), "Box size"),
               field<NUMERIC5_2>("PDPDISC", "Purch. Discount"),
               field<CHARACTER15>("PDSHELFID", "Shelf Id"),
               field<CHARACTER5>("PDGENCODE", "Generic Code"),
               field<LOGICALFS>("PDLTI", "Local Tax"),
               field("PDOPQTY2", layout::spec<QTYWIDTHFS>(2L), "Opening Qty.2"),
               field("PDCURQTY2", layout::spec<QTYWIDTHFS>(2L), "Current Qty.2"),
               field<CHARACTER3>("PDCATCD", "Product Type"),
               field<CHARACTER20>("UDF1", "UDF1 Name"),
               field<CHARACTER20>("UDF2", "UDF2 Name"),
               field<CHARACTER1>("LT", "Local Tax"),
               field<NUMERIC15>("ADJQTY1", "Adjustment Qty1"),
               field<NUMERIC15>("ADJQTY2", "Adjustment Qty2"),
               field<CHARACTER5>("UNITCD", "Unit Code"),
               field<LOGICALFS>("UNITPUR", "Unit Purchase"),
               field<LOGICALFS>("SCHEDULE", "Scheduled Product"),
               field<NUMERIC15>("LOTNO", "BarCode"),
               field<DATEFS>("RECONDATE", "Reconcile Date"),
               field<NUMERIC5_2>("LTRT", "Local Tax Rate")};
}

Array PDEXPORT::INDEXLIST() const {
  return index_list("PRODUCTEX.CDX", {tag("PD_CD", "PDCODE", false), tag("PD_NM", "UPPER(PDNAME)", true),
                                      tag("PD_GP", "PDGPCODE+PadL(PDPRINTORD,2,\"0\")+PDNAME", false),
                                      tag("PD_SH", "PDSHELFID", true)});
}

const rt::ClassInfo& STEXPORT::klass() {
  static const rt::ClassInfo c = table_class<STEXPORT>("STEXPORT");
  return c;
}

Array STEXPORT::FIELDDESC() const {
  return Array{field<CHARACTER1>("STSR", "SSeries"),
               field<CHARACTER1>("STSERIES", "Series"),
               field<CHARACTER2>("STLOCCODE", "Location"),
               field<NUMERIC6>("STSEQNO", "Seq.No."),
               field<DATEFS>("STDATE", "Date"),
               field<NUMERIC6>("STOSEQNO", "Sale/Puc.Challan iseqno"),
               field<CHARACTER12>("STPDCODE", "Product Code"),
               field<BNOWIDTHFS>("STBHNO", "Batch No."),
               field("STRATE", layout::spec<RATEFS3DEC>(), "Rate"),
               field<NUMERIC11_4>("STEXTDON", "Ex duty"),
               field("STQTYOUT", layout::spec<QTYWIDTHFS>(), "Order Qty."),
               field("STQTYIN", layout::spec<QTYWIDTHFS>(), "Charged Qty. "),
               field<NUMERIC8_2>("STFREEQTY", "Free Qty."),
               field<NUMERIC4>("STSCHBASE", "Scheme Base Qty"),
               field<NUMERIC3>("STSCHFREE", "Scheme Free Qty"),
               field<NUMERIC5>("STREPLQTY", "Repl. Qty."),
               field<CHARACTER7>("STTXSEQNO", "Tax Type"),
               field("STBOXSIZE", layout::spec<BOXSIZEFS>(), "Box Size"),
               field("STDISCOUNT", layout::spec<STDISCOUNTFS>(), "Net Discount"),
               field("STDISCTPR", layout::spec<STDISCTPRFS>(), "Discount"),
               field<CHARACTER1>("STDISCTYPE", "Discount Type"),
               field<CHARACTER1>("STSDISCTYP", "Scheme Disc Type"),
               field<NUMERIC7_2>("STSDISCOUN", "Scheme Discount"),
               field<NUMERIC8_2>("STLOTDISC", "Lot Discount"),
               field("STPART", layout::spec<STPARTFS>(), "Part"),
               field("STCARGO", layout::spec<STCARGOFS>(), "Cargo"),
               field<CHARACTER7>("STSTOCKIST", "Stockist Code"),
               field<RATEFS>("STMRP", "M.R.P."),
               field<NUMERIC6>("STPOSEQNO", "P.O.No"),
               field<CHARACTER1>("STOSERIES", "P.O.Series"),
               field<CHARACTER1>("STOSSR", "P.O.SSeries"),
               field<NUMERIC6>("STOISEQNO", "P.O.iSeqno."),
               field<CHARACTER1>("STCHSERIES", "ChallnSeries"),
               field<NUMERIC6>("STCHSEQNO", "Challan No"),
               field<NUMERIC15>("STLOTNO", "BarCode")};
}

Array STEXPORT::INDEXLIST() const {
  return index_list("STOCKEX.CDX", {tag("St_no", "STSERIES+STSR+PADL(STSEQNO,6,\"0\")", true),
                                    tag("St_pb", "STPDCODE+STBHNO+STSERIES+STSR+DTOS(STDATE)", false),
                                    tag("St_dt", "STPDCODE+DTOS(STDATE)", false),
                                    tag("St_Lc", "STLOCCODE+STPDCODE+STBHNO", false)});
}

}  // namespace quim::data::inventory
