#include "data/inventory/registry.h"

#include "data/inventory/batch.h"
#include "data/inventory/crdrarray.h"
#include "data/inventory/exbatch.h"
#include "data/inventory/fieldtypes.h"
#include "data/inventory/cfddtl.h"
#include "data/inventory/cstock.h"
#include "data/inventory/documentlines.h"
#include "data/inventory/customer.h"
#include "data/inventory/expmsg.h"
#include "data/inventory/exportcopy.h"
#include "data/inventory/group.h"
#include "data/inventory/imcsv.h"
#include "data/inventory/invhdr.h"
#include "data/inventory/invdtl.h"
#include "data/inventory/mastertables.h"
#include "data/inventory/paimport.h"
#include "data/inventory/pdlink.h"
#include "data/inventory/product.h"
#include "data/inventory/stock.h"
#include "data/inventory/stockrules.h"
#include "data/inventory/stockrecords.h"
#include "data/inventory/supplier.h"
#include "data/inventory/taxtype.h"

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
