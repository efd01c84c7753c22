#include "data/inventory/stock/changelog.h"

#include "data/fieldspecs.h"

namespace quim::data::inventory {

using rt::Array;
using namespace desc;

const rt::ClassInfo& LOG::klass() {
  static const rt::ClassInfo c = table_class<LOG>("LOG", PDBFSERVER::klass());
  return c;
}

Array LOG::FIELDDESC() const {
  return Array{field_row<CHARACTER30>("USERNAME", "SR+InvNo+','+Invdate"),
               field_row<DATEFS>("DTOFCHANGE", "CurrentDate"),
               field_row<CHARACTER8>("TMOFCHANGE", "CurrentTime"),
               field_row<CHARACTER12>("PDCODE", "Product Code"),
               field_row<BNOWIDTHFS>("BHNO", "Batch No"),
               field_row<NUMERIC13_2>("OBHOPQTY", " "),
               field_row<NUMERIC13_2>("OBHCURQTY", " "),
               field_row<NUMERIC13_2>("OPDOPQTY", " "),
               field_row<NUMERIC13_2>("OPDCURQTY", " "),
               field_row<DATEFS>("OEXPIRY", " "),
               field_row<RATEFS>("OMRP", " "),
               field_row<RATEFS>("OSPRICE", " "),
               field_row<RATEFS>("OPPRICE", " "),
               field_row<RATEFS>("OTPRICE", " "),
               field_row<RATEFS>("OIPRICE", " "),
               field_row<NUMERIC8_2>("OEXDUTY", " "),
               field_row<NUMERIC7>("NBHOPQTY", " "),
               field_row<NUMERIC7>("NBHCURQTY", " "),
               field_row<NUMERIC7>("NPDOPQTY", " "),
               field_row<NUMERIC7>("NPDCURQTY", " "),
               field_row<DATEFS>("NEXPIRY", " "),
               field_row<RATEFS>("NMRP", " "),
               field_row<RATEFS>("NSPRICE", " "),
               field_row<RATEFS>("NPPRICE", " "),
               field_row<RATEFS>("NTPRICE", " "),
               field_row<RATEFS>("NIPRICE", " "),
               field_row<NUMERIC8_2>("NEXDUTY", " "),
               field_row<CHARACTER2>("FLAG", " "),
               field_row<LOGICALFS>("OBHLTI", " "),
               field_row<LOGICALFS>("NBHLTI", " ")};
}

Array LOG::INDEXLIST() const { return Array(); }

}  // namespace quim::data::inventory
