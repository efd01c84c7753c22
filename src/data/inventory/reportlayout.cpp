#include "data/inventory/reportlayout.h"

#include "data/fieldspecs.h"

namespace quim::data::inventory {

using rt::Array;
using namespace desc;

const rt::ClassInfo& REPOHDR::klass() {
  static const rt::ClassInfo c = table_class<REPOHDR>("REPOHDR");
  return c;
}
Array REPOHDR::FIELDDESC() const {
  return Array{field<CHARACTER5>("RPHSEQNO", "Report Code"),
               field<CHARACTER40>("RPHREPONM", "Report Name"),
               field<NUMERIC1>("RPHBASIS", "Report Basis"),
               field<LOGICALFS>("RPHPRNGPNM", "Print Group Name"),
               field<LOGICALFS>("RPHPGSKIP", "Page Skip for each Group"),
               field<CHARACTER1>("RPHCOMPFL", "Report Style"),
               field<CHARACTER1>("RPHRTBASIS", "Basis to Print Batch No."),
               field<LOGICALFS>("RPHBHSPCOL", "Batch in Seperate Col."),
               field<NUMERIC1>("RPHBOXTYPE", "Line Style"),
               field<NUMERIC1>("RPHBLNKLN", "Blank Line after Product"),
               field<LOGICALFS>("RPHLINE", "Print Line after Product"),
               field<LOGICALFS>("RPHQTYSUM", "Print Total of Batch Qty."),
               field<LOGICALFS>("RPHPDQTSUM", "Print Total of Product Qty."),
               field<LOGICALFS>("RPHAMTSUM", "Print Amount Total"),
               field<CHARACTER300>("RPHTOPLINE", "Top Line"),
               field<CHARACTER300>("RPHHDLINE1", "Header Line 1"),
               field<CHARACTER300>("RPHHDLINE2", "Header Line 2"),
               field<CHARACTER300>("RPHMIDLINE", "Mid Line"),
               field<CHARACTER300>("RPHULINE", "Under Line"),
               field<CHARACTER300>("RPHBLKLINE", "Blank Line"),
               field<CHARACTER300>("RPHTOTLINE", "Total Line"),
               field<LOGICALFS>("RPHTWOCOL", "Print in Two Column."),
               field<LOGICALFS>("RPHNILSTK", "Print Nil Stock also")};
}
// Under the compound-index driver the index is the table's base name.
Array REPOHDR::INDEXLIST() const {
  return index_file("REPOHDR.CDX", {tag("RPH_CD", "RPHSEQNO"), tag("RPH_NM", "UPPER(RPHREPONM)")});
}

const rt::ClassInfo& REPODTL::klass() {
  static const rt::ClassInfo c = table_class<REPODTL>("REPODTL");
  return c;
}
Array REPODTL::FIELDDESC() const {
  return Array{field<CHARACTER5>("RPDSEQNO", "Code"),        field<CHARACTER2>("RPDSNO", "S.No."),
               field<CHARACTER5>("RPDCODE", "Column Name"),  field<CHARACTER40>("RPDDESC", "First Line"),
               field<CHARACTER40>("RPDDESC1", "Second Line"), field<NUMERIC2>("RPDLEN", "Width"),
               field<LOGICALFS>("RPDPRNFLAG", "Print"),      field<CHARACTER240>("RPDBLK", "Code Block"),
               field<CHARACTER240>("RPDWBLK", "Dos Code Block")};
}
Array REPODTL::INDEXLIST() const { return index_file("REPODTL.CDX", {tag("Repod_cd", "RPDSEQNO+RPDSNO")}); }

}  // namespace quim::data::inventory
