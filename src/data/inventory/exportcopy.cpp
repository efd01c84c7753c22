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

using layout::field;
using layout::index_list;
using layout::tag;
using rt::Array;
using rt::Symbol;
using rt::Usual;

// ============================================================ BHEXPORT, EXBHEXPO

const rt::ClassInfo& BHEXPORT::klass() {
  static const rt::ClassInfo c = table_class<BHEXPORT>("BHEXPORT");
  return c;
}

Array BHEXPORT::FIELDDESC() const {
  return Array{field<BNOWIDTHFS>("BHNO", "Batch No."),
               field<CHARACTER12>("BHPDCODE", "Product Code"),
               field<DATEFS>("BHSTOCKDT", "Stock Date"),
               field<DATEFS>("BHEXPIRY", "Expiry Date"),
               field<RATEFS>("BHMRP", "M.R.P."),
               field<LOGICALFS>("BHLTI", "Local Tax Incl."),
               field("BHPPRICE", layout::spec<RATEFS3DEC>(), "Purchase Price"),
               field<RATEFS>("BHTPRICE", "Trade Price"),
               field<RATEFS>("BHSPRICE", "Sales Price"),
               field<RATEFS>("BHIPRICE", "Inst. Price"),
               field<RATEFS>("BHNPRICE", "Net Price"),
               field("BHOPQTY", layout::spec<QTYWIDTHFS>(3L), "Opening Qty."),
               field<NUMERIC12_4>("BHOPFRQTY", "Opening Free Qty."),
               field("BHTRANSFER", layout::spec<QTYWIDTHFS>(2L), "Transfer"),
               field<NUMERIC10_2>("BHFRTRANS", "Free Transfer"),
               field("BHCURQTY", layout::spec<QTYWIDTHFS>(3L), "Current Qty."),
               field<NUMERIC12_4>("BHCURFRQTY", "Current Free Qty."),
               field<NUMERIC9_4>("BHEXDUTY", "Excise Duty"),
               field<NUMERIC7_2>("BHTPR", "TPR"),
               field("BHBOXSIZE", layout::spec<BOXSIZEFS>(), "Boxsize"),
               field<DATEFS>("BHMFG", "Manufacturing Date"),
               field<LOGICALFS>("BHINACTIVE", "Inactive Flag"),
               field<CHARACTER7>("BHSTXSEQNO", "Tax Type For Sale"),
               field<CHARACTER7>("BHPTXSEQNO", "Tax Type For Purchase"),
               field<CHARACTER20>("BHPART", "Scheme Qty"),
               field("BHOPQTY2", layout::spec<QTYWIDTHFS>(2L), "Opening Qty.2"),
               field("BHCURQTY2", layout::spec<QTYWIDTHFS>(2L), "Current Qty.2"),
               field<CHARACTER1>("LT", "Local Tax"),
               field<NUMERIC5_2>("LTRT", "Local Tax Rate"),
               field<LOGICALFS>("PURRTINCTX", "Purchase Rate Includes Tax"),
               field<RATEFS>("VATPERUNIT", "VAT Per Unit"),
               field<RATEFS>("WSALRT", "Wholesale Price"),
               field<NUMERIC15>("ADJQTY1", "Adjustment Qty."),
               field<NUMERIC15>("ADJQTY2", "Adjustment Qty2"),
               field<NUMERIC15>("LOTNO", "BarCode"),
               field<CHARACTER7>("BHMFGCD", "Group")};
}

Array BHEXPORT::INDEXLIST() const {
  // The width enters the keys as digits only (see desc::batch_width).
  const std::string batch = "PADL(ALLTRIM(BHNO)," + std::to_string(desc::batch_width()) + ")";
  const std::string date = layout::stock_basis_expiry() ? "DTOS(BHEXPIRY)" : "DTOS(BHSTOCKDT)";
  return index_list("BATCH.CDX", {tag("BH_PX", "BHPDCODE+" + date + "+" + batch, false),
                                  tag("BH_PB", "BHPDCODE+" + batch, false), tag("BH_NO", "BHNO", false),
                                  tag("BH_BP", "BHNO+PADR(ALLTRIM(BHPDCODE),12)", false),
                                  tag("BH_LN", "LOTNO", false)});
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
  return index_list("CMHDREx.CDX", {tag("CM_NO", "CMSERIES+PadL(CMNO,6,'0')", true),
                                    tag("CM_ST", "CMSTOCKIST+DTOS(CMDATE)", true),
                                    tag("CM_DT", "DTOS(CMDATE)+CMSERIES+STR(CMNO,6)", true)});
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
