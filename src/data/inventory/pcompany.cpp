#include "data/inventory/pcompany.h"

#include "data/fieldspecs.h"

namespace quim::data::inventory {

using rt::Array;
using namespace desc;

const rt::ClassInfo& PCOMPANY::klass() {
  static const rt::ClassInfo c = table_class<PCOMPANY>("PCOMPANY");
  return c;
}

Array PCOMPANY::FIELDDESC() const {
  return Array{field<CHARACTER30>("PCNAME", "Name"),       field<CHARACTER1>("PCCODE", "Code"),
               field<CHARACTER30>("PCADDR1", "Address"),   field<CHARACTER30>("PCADDR2", "Address"),
               field<CHARACTER10>("PCDIR", "Directory"),   field<CHARACTER80>("PCREMARKS", "Remark"),
               field<CHARACTER5>("PCALIAS", "Alias"),      field<CHARACTER1>("PCDCFLAG", "Flag")};
}

Array PCOMPANY::INDEXLIST() const {
  return index_file("PCOMPANY.CDX", {tag("PC_NM", "UPPER(PCNAME)"), tag("PC_CD", "PCCODE")});
}

}  // namespace quim::data::inventory
