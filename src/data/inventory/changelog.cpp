#include "data/inventory/changelog.h"

#include "data/fieldspecs.h"

namespace quim::data::inventory {

using rt::Array;
using namespace desc;

const rt::ClassInfo& LOG::klass() {
  static const rt::ClassInfo c = table_class<LOG>("LOG", PDBFSERVER::klass());
  return c;
}

Array LOG::FIELDDESC() const {
  return Array{field<CHARACTER30>("USERNAME", "SR+InvNo+','+Invdate"),
               field<DATEFS>("DTOFCHANGE", "CurrentDate"),
               field<CHARACTER8>("TMOFCHANGE", "CurrentTime"),
               field<CHARACTER12>("PDCODE", "Product Code"),
               field<BNOWIDTHFS>("BHNO", "Batch No"),
               field<NUMERIC13_2>("OBHOPQTY", " "),
               field<NUMERIC13_2>("OBHCURQTY", " "),
               field<NUMERIC13_2>("OPDOPQTY", " "),
               field<NUMERIC13_2>("OPDCURQTY", " "),
               field<DATEFS>("OEXPIRY", " "),
               field<RATEFS>("OMRP", " "),
               field<RATEFS>("OSPRICE", " "),
               field<RATEFS>("OPPRICE", " "),
               field<RATEFS>("OTPRICE", " "),
               field<RATEFS>("OIPRICE", " "),
               field<NUMERIC8_2>("OEXDUTY", " "),
               field<NUMERIC7>("NBHOPQTY", " "),
               field<NUMERIC7>("NBHCURQTY", " "),
               field<NUMERIC7>("NPDOPQTY", " "),
               field<NUMERIC7>("NPDCURQTY", " "),
               field<DATEFS>("NEXPIRY", " "),
               field<RATEFS>("NMRP", " "),
               field<RATEFS>("NSPRICE", " "),
               field<RATEFS>("NPPRICE", " "),
               field<RATEFS>("NTPRICE", " "),
               field<RATEFS>("NIPRICE", " "),
               field<NUMERIC8_2>("NEXDUTY", " "),
               field<CHARACTER2>("FLAG", " "),
               field<LOGICALFS>("OBHLTI", " "),
               field<LOGICALFS>("NBHLTI", " ")};
}

Array LOG::INDEXLIST() const { return Array(); }

}  // namespace quim::data::inventory
