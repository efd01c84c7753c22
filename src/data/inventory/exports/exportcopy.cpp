#include "data/inventory/exports/exportcopy.h"

#include <string>

#include "data/fieldspecs.h"
#include "data/inventory/exports/crdrexport.h"
#include "data/inventory/exports/headerexport.h"
#include "data/inventory/exports/productexport.h"
#include "data/inventory/fieldtypes.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/batch.h"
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

Array BHEXPORT::FIELDDESC() const { return batch_fields(); }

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
