#include "data/inventory/exports/productexport.h"

#include "data/fieldspecs.h"
#include "data/inventory/fieldtypes.h"

namespace quim::data::inventory {

using rt::Array;

const rt::ClassInfo& PDEXPORT::klass() {
  static const rt::ClassInfo c = table_class<PDEXPORT>("PDEXPORT");
  return c;
}

Array PDEXPORT::FIELDDESC() const {
  return Array{field_row<CHARACTER12>("PDCODE", "Code"),
               field_row<CHARACTER40>("PDNAME", "Name"),
               field_row<CHARACTER10>("PDPACKING", "Packing"),
               field_row<NUMERIC6>("PDCASELOT", "Cases"),
               field_row("PDOPQTY", layout::spec<QTYWIDTHFS>(2L), "Opening Qty."),
               field_row<NUMERIC10_2>("PDOPFRQTY", "Op. Free Qty."),
               field_row("PDTRANSFER", layout::spec<QTYWIDTHFS>(2L), "Transfer"),
               field_row<NUMERIC10_2>("PDFRTRANS", "Free Transfer"),
               field_row("PDCURQTY", layout::spec<QTYWIDTHFS>(2L), "Current Qty."),
               field_row<NUMERIC10_2>("PDCURFRQTY", "Cur. Free Qty."),
               field_row<CHARACTER7>("PDGPCODE", "Group Code"),
               field_row<NUMERIC2>("PDPRINTORD", "Print Order"),
               field_row("PDMINSTOCK", layout::spec<QTYWIDTHFS>(2L), "Minimum Stock"),
               field_row("PDMAXSTOCK", layout::spec<QTYWIDTHFS>(2L), "Maximum Stock"),
               field_row<DATEFS>("PDDISDT", "Discontinue Date"),
               field_row<NUMERIC8_3>("PDWT", "Weight"),
               field_row<LOGICALFS>("PDOCTROI", "Octroi"),
               field_row<NUMERIC8_4>("PDOCTROIRT", "Octroi Rate"),
               field_row<CHARACTER7>("PDSTXSEQNO", "Sales Tax Type"),
               field_row<CHARACTER7>("PDPTXSEQNO", "Purch. Tax Type"),
               field_row<CHARACTER12>("PDQZVCODE", "QZV Code"),
               field_row("PDQZVRATE", layout::spec<RATEFS4DEC>(), "QZV Rate"),
               field_row<NUMERIC8_3>("PDLOWUNIT", "Strip Size"),
               field_row("PDBOXSIZE", layout::spec<BOXSIZEFS>(), "Box size"),
               field_row<NUMERIC5_2>("PDPDISC", "Purch. Discount"),
               field_row<CHARACTER15>("PDSHELFID", "Shelf Id"),
               field_row<CHARACTER5>("PDGENCODE", "Generic Code"),
               field_row<LOGICALFS>("PDLTI", "Local Tax"),
               field_row("PDOPQTY2", layout::spec<QTYWIDTHFS>(2L), "Opening Qty.2"),
               field_row("PDCURQTY2", layout::spec<QTYWIDTHFS>(2L), "Current Qty.2"),
               field_row<CHARACTER3>("PDCATCD", "Product Type"),
               field_row<CHARACTER20>("UDF1", "UDF1 Name"),
               field_row<CHARACTER20>("UDF2", "UDF2 Name"),
               field_row<CHARACTER1>("LT", "Local Tax"),
               field_row<NUMERIC15>("ADJQTY1", "Adjustment Qty1"),
               field_row<NUMERIC15>("ADJQTY2", "Adjustment Qty2"),
               field_row<CHARACTER5>("UNITCD", "Unit Code"),
               field_row<LOGICALFS>("UNITPUR", "Unit Purchase"),
               field_row<LOGICALFS>("SCHEDULE", "Scheduled Product"),
               field_row<NUMERIC15>("LOTNO", "BarCode"),
               field_row<DATEFS>("RECONDATE", "Reconcile Date"),
               field_row<NUMERIC5_2>("LTRT", "Local Tax Rate")};
}

Array PDEXPORT::INDEXLIST() const {
  return index_file("PRODUCTEX.CDX", {plain_tag_row("PD_CD", "PDCODE"), tag_row("PD_NM", "UPPER(PDNAME)"),
                                      plain_tag_row("PD_GP", "PDGPCODE+PadL(PDPRINTORD,2,\"0\")+PDNAME"),
                                      tag_row("PD_SH", "PDSHELFID")});
}

const rt::ClassInfo& STEXPORT::klass() {
  static const rt::ClassInfo c = table_class<STEXPORT>("STEXPORT");
  return c;
}

Array STEXPORT::FIELDDESC() const {
  return Array{field_row<CHARACTER1>("STSR", "SSeries"),
               field_row<CHARACTER1>("STSERIES", "Series"),
               field_row<CHARACTER2>("STLOCCODE", "Location"),
               field_row<NUMERIC6>("STSEQNO", "Seq.No."),
               field_row<DATEFS>("STDATE", "Date"),
               field_row<NUMERIC6>("STOSEQNO", "Sale/Puc.Challan iseqno"),
               field_row<CHARACTER12>("STPDCODE", "Product Code"),
               field_row<BNOWIDTHFS>("STBHNO", "Batch No."),
               field_row("STRATE", layout::spec<RATEFS3DEC>(), "Rate"),
               field_row<NUMERIC11_4>("STEXTDON", "Ex duty"),
               field_row("STQTYOUT", layout::spec<QTYWIDTHFS>(), "Order Qty."),
               field_row("STQTYIN", layout::spec<QTYWIDTHFS>(), "Charged Qty. "),
               field_row<NUMERIC8_2>("STFREEQTY", "Free Qty."),
               field_row<NUMERIC4>("STSCHBASE", "Scheme Base Qty"),
               field_row<NUMERIC3>("STSCHFREE", "Scheme Free Qty"),
               field_row<NUMERIC5>("STREPLQTY", "Repl. Qty."),
               field_row<CHARACTER7>("STTXSEQNO", "Tax Type"),
               field_row("STBOXSIZE", layout::spec<BOXSIZEFS>(), "Box Size"),
               field_row("STDISCOUNT", layout::spec<STDISCOUNTFS>(), "Net Discount"),
               field_row("STDISCTPR", layout::spec<STDISCTPRFS>(), "Discount"),
               field_row<CHARACTER1>("STDISCTYPE", "Discount Type"),
               field_row<CHARACTER1>("STSDISCTYP", "Scheme Disc Type"),
               field_row<NUMERIC7_2>("STSDISCOUN", "Scheme Discount"),
               field_row<NUMERIC8_2>("STLOTDISC", "Lot Discount"),
               field_row("STPART", layout::spec<STPARTFS>(), "Part"),
               field_row("STCARGO", layout::spec<STCARGOFS>(), "Cargo"),
               field_row<CHARACTER7>("STSTOCKIST", "Stockist Code"),
               field_row<RATEFS>("STMRP", "M.R.P."),
               field_row<NUMERIC6>("STPOSEQNO", "P.O.No"),
               field_row<CHARACTER1>("STOSERIES", "P.O.Series"),
               field_row<CHARACTER1>("STOSSR", "P.O.SSeries"),
               field_row<NUMERIC6>("STOISEQNO", "P.O.iSeqno."),
               field_row<CHARACTER1>("STCHSERIES", "ChallnSeries"),
               field_row<NUMERIC6>("STCHSEQNO", "Challan No"),
               field_row<NUMERIC15>("STLOTNO", "BarCode")};
}

Array STEXPORT::INDEXLIST() const {
  return index_file("STOCKEX.CDX", {tag_row("St_no", "STSERIES+STSR+PADL(STSEQNO,6,\"0\")"),
                                    plain_tag_row("St_pb", "STPDCODE+STBHNO+STSERIES+STSR+DTOS(STDATE)"),
                                    plain_tag_row("St_dt", "STPDCODE+DTOS(STDATE)"),
                                    plain_tag_row("St_Lc", "STLOCCODE+STPDCODE+STBHNO")});
}

}  // namespace quim::data::inventory
