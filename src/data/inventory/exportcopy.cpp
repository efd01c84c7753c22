#include "data/inventory/exportcopy.h"

#include <string>

#include "data/fieldspecs.h"
#include "data/inventory/fieldtypes.h"
#include "data/inventory/crdrexport.h"
#include "data/inventory/headerexport.h"
#include "data/inventory/masterdesc.h"
#include "data/inventory/productexport.h"
#include "platform/runtime/symbol.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Symbol;
using rt::Usual;

// ============================================================ BHEXPORT, EXBHEXPO

const rt::ClassInfo& BHEXPORT::klass() {
  static const rt::ClassInfo c = table_class<BHEXPORT>("BHEXPORT");
  return c;
}

Array BHEXPORT::FIELDDESC() const {
  return Array{field_row<BNOWIDTHFS>("BHNO", "Batch No."),
               field_row<CHARACTER12>("BHPDCODE", "Product Code"),
               field_row<DATEFS>("BHSTOCKDT", "Stock Date"),
               field_row<DATEFS>("BHEXPIRY", "Expiry Date"),
               field_row<RATEFS>("BHMRP", "M.R.P."),
               field_row<LOGICALFS>("BHLTI", "Local Tax Incl."),
               field_row("BHPPRICE", layout::spec<RATEFS3DEC>(), "Purchase Price"),
               field_row<RATEFS>("BHTPRICE", "Trade Price"),
               field_row<RATEFS>("BHSPRICE", "Sales Price"),
               field_row<RATEFS>("BHIPRICE", "Inst. Price"),
               field_row<RATEFS>("BHNPRICE", "Net Price"),
               field_row("BHOPQTY", layout::spec<QTYWIDTHFS>(3L), "Opening Qty."),
               field_row<NUMERIC12_4>("BHOPFRQTY", "Opening Free Qty."),
               field_row("BHTRANSFER", layout::spec<QTYWIDTHFS>(2L), "Transfer"),
               field_row<NUMERIC10_2>("BHFRTRANS", "Free Transfer"),
               field_row("BHCURQTY", layout::spec<QTYWIDTHFS>(3L), "Current Qty."),
               field_row<NUMERIC12_4>("BHCURFRQTY", "Current Free Qty."),
               field_row<NUMERIC9_4>("BHEXDUTY", "Excise Duty"),
               field_row<NUMERIC7_2>("BHTPR", "TPR"),
               field_row("BHBOXSIZE", layout::spec<BOXSIZEFS>(), "Boxsize"),
               field_row<DATEFS>("BHMFG", "Manufacturing Date"),
               field_row<LOGICALFS>("BHINACTIVE", "Inactive Flag"),
               field_row<CHARACTER7>("BHSTXSEQNO", "Tax Type For Sale"),
               field_row<CHARACTER7>("BHPTXSEQNO", "Tax Type For Purchase"),
               field_row<CHARACTER20>("BHPART", "Scheme Qty"),
               field_row("BHOPQTY2", layout::spec<QTYWIDTHFS>(2L), "Opening Qty.2"),
               field_row("BHCURQTY2", layout::spec<QTYWIDTHFS>(2L), "Current Qty.2"),
               field_row<CHARACTER1>("LT", "Local Tax"),
               field_row<NUMERIC5_2>("LTRT", "Local Tax Rate"),
               field_row<LOGICALFS>("PURRTINCTX", "Purchase Rate Includes Tax"),
               field_row<RATEFS>("VATPERUNIT", "VAT Per Unit"),
               field_row<RATEFS>("WSALRT", "Wholesale Price"),
               field_row<NUMERIC15>("ADJQTY1", "Adjustment Qty."),
               field_row<NUMERIC15>("ADJQTY2", "Adjustment Qty2"),
               field_row<NUMERIC15>("LOTNO", "BarCode"),
               field_row<CHARACTER7>("BHMFGCD", "Group")};
}

Array BHEXPORT::INDEXLIST() const {
  // The width enters the keys as digits only (see desc::batch_width).
  const std::string batch = "PADL(ALLTRIM(BHNO)," + std::to_string(desc::batch_width()) + ")";
  const std::string date = layout::stock_basis_expiry() ? "DTOS(BHEXPIRY)" : "DTOS(BHSTOCKDT)";
  return index_file("BATCH.CDX", {plain_tag_row("BH_PX", "BHPDCODE+" + date + "+" + batch),
                                  plain_tag_row("BH_PB", "BHPDCODE+" + batch), plain_tag_row("BH_NO", "BHNO"),
                                  plain_tag_row("BH_BP", "BHNO+PADR(ALLTRIM(BHPDCODE),12)"),
                                  plain_tag_row("BH_LN", "LOTNO")});
}

const rt::ClassInfo& EXBHEXPO::klass() {
  static const rt::ClassInfo c = table_class<EXBHEXPO>("EXBHEXPO", BHEXPORT::klass());
  return c;
}

// ============================================================ CMEXPORT

const rt::ClassInfo& CMEXPORT::klass() {
  static const rt::ClassInfo c = table_class<CMEXPORT>("CMEXPORT").access(
      "SIHDRDISC", [](rt::Object& o) { return Usual(static_cast<CMEXPORT&>(o).SIHDRDISC()); });
  return c;
}

Array CMEXPORT::FIELDDESC() const { return invoice_header_fields("CM", false); }

Array CMEXPORT::INDEXLIST() const {
  return index_file("CMHDREx.CDX", {tag_row("CM_NO", "CMSERIES+PadL(CMNO,6,'0')"),
                                    tag_row("CM_ST", "CMSTOCKIST+DTOS(CMDATE)"),
                                    tag_row("CM_DT", "DTOS(CMDATE)+CMSERIES+STR(CMNO,6)")});
}

double CMEXPORT::SIHDRDISC() { return header_discount(*this); }

// ============================================================ CUEXPORT, SUEXPORT

const rt::ClassInfo& CUEXPORT::klass() {
  static const rt::ClassInfo c = table_class<CUEXPORT>("CUEXPORT", CUSTOMER::klass());
  return c;
}

const rt::ClassInfo& SUEXPORT::klass() {
  static const rt::ClassInfo c = table_class<SUEXPORT>("SUEXPORT", SUPPLIER::klass());
  return c;
}

// ============================================================ registration

void register_export_copy_tables() {
  for (const rt::ClassInfo* c :
       {&BHEXPORT::klass(), &EXBHEXPO::klass(), &CMEXPORT::klass(), &CUEXPORT::klass(), &SUEXPORT::klass(),
        &CD2EXPORT::klass(), &CDEXPORT::klass(), &CH2EXPORT::klass(), &CHEXPORT::klass(), &PDEXPORT::klass(),
        &STEXPORT::klass(), &PEXPORT::klass(), &TIEXPORT::klass(), &S2EXPORT::klass(), &SIEXPORT::klass(),
        &TOEXPORT::klass()})
    rt::register_class(*c);
}

}  // namespace quim::data::inventory
