#include "data/inventory/masters/pcompany.h"

#include "data/fieldspecs.h"

namespace quim::data::inventory {

using rt::Array;
using namespace desc;

const rt::ClassInfo& PCOMPANY::klass() {
  static const rt::ClassInfo c = table_class<PCOMPANY>("PCOMPANY");
  return c;
}

Array PCOMPANY::FIELDDESC() const {
  return Array{field_row<CHARACTER30>("PCNAME", "Name"),       field_row<CHARACTER1>("PCCODE", "Code"),
               field_row<CHARACTER30>("PCADDR1", "Address"),   field_row<CHARACTER30>("PCADDR2", "Address"),
               field_row<CHARACTER10>("PCDIR", "Directory"),   field_row<CHARACTER80>("PCREMARKS", "Remark"),
               field_row<CHARACTER5>("PCALIAS", "Alias"),      field_row<CHARACTER1>("PCDCFLAG", "Flag")};
}

Array PCOMPANY::INDEXLIST() const {
  return index_file("PCOMPANY.CDX", {tag_row("PC_NM", "UPPER(PCNAME)"), tag_row("PC_CD", "PCCODE")});
}

}  // namespace quim::data::inventory
