// Registration of the note-line, packing-slip, purchase-challan, receipt
// and bank-letter tables.
#pragma once

namespace quim::data::inventory {

// Registers CRDRDTLSERVER, CRDRDTL, CR2DTL, PKHDR, PACKING, CHLNHDR,
// CHLNDTL, RCHDR, RCDTL1, RCDTL2 and BANKLET for creation by name.
void register_document_line_tables();

}  // namespace quim::data::inventory
