#include "data/inventory/registry.h"

#include "data/inventory/documents/cfddtl.h"
#include "data/inventory/documents/documentlines.h"
#include "data/inventory/documents/invdtl.h"
#include "data/inventory/documents/invhdr.h"
#include "data/inventory/exports/exportcopy.h"
#include "data/inventory/fieldtypes.h"
#include "data/inventory/masters/expmsg.h"
#include "data/inventory/masters/group.h"
#include "data/inventory/masters/imcsv.h"
#include "data/inventory/masters/mastertables.h"
#include "data/inventory/masters/pdlink.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/parties/customer.h"
#include "data/inventory/parties/paimport.h"
#include "data/inventory/parties/supplier.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/crdrarray.h"
#include "data/inventory/stock/cstock.h"
#include "data/inventory/stock/exbatch.h"
#include "data/inventory/stock/stock.h"
#include "data/inventory/stock/stockrecords.h"
#include "data/inventory/stock/stockrules.h"

namespace quim::data::inventory {

void register_inventory_tables() {
  register_inventory_field_types();
  rt::register_class(PRODUCT::klass());
  rt::register_class(GROUP::klass());
  rt::register_class(TAXTYPE::klass());
  rt::register_class(BATCH::klass());
  rt::register_class(EXBATCH::klass());
  rt::register_class(STOCK::klass());
  rt::register_class(CRDRARRAY::klass());
  register_master_tables();
  register_stock_functions();
  rt::register_class(CUSTOMER::klass());
  rt::register_class(SUPPLIER::klass());
  rt::register_class(PAIMPORT::klass());
  rt::register_class(C_STOCK::klass());
  rt::register_class(C_FDDTL::klass());
  rt::register_class(INV_DTL::klass());
  rt::register_class(IMCSVHDR::klass());
  rt::register_class(IMCSVDTL::klass());
  rt::register_class(PDLINK::klass());
  rt::register_class(CATMST::klass());
  rt::register_class(EXPMSG::klass());
  rt::register_class(DOCEXPO::klass());
  register_document_header_tables();
  register_group_name_function();
  register_export_copy_tables();
  register_stock_record_tables();
  register_document_line_tables();
}

}  // namespace quim::data::inventory
