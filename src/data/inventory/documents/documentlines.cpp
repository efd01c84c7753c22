#include "data/inventory/documents/documentlines.h"

#include "data/inventory/documents/chlndtl.h"
#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/documents/packing.h"
#include "data/inventory/parties/receipts.h"

namespace quim::data::inventory {

void register_document_line_tables() {
  rt::register_class(CRDRDTLSERVER::klass());
  rt::register_class(CRDRDTL::klass());
  rt::register_class(CR2DTL::klass());
  rt::register_class(PKHDR::klass());
  rt::register_class(PACKING::klass());
  rt::register_class(CHLNHDR::klass());
  rt::register_class(CHLNDTL::klass());
  rt::register_class(RCHDR::klass());
  rt::register_class(RCDTL1::klass());
  rt::register_class(RCDTL2::klass());
  rt::register_class(BANKLET::klass());
}

}  // namespace quim::data::inventory
