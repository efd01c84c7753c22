#include "data/inventory/masters/reportlayout.h"

#include "data/fieldspecs.h"

namespace quim::data::inventory {

using rt::Array;
using namespace desc;

const rt::ClassInfo& REPOHDR::klass() {
  static const rt::ClassInfo c = table_class<REPOHDR>("REPOHDR");
  return c;
}
Array REPOHDR::FIELDDESC() const {
  return Array{field_row<CHARACTER5>("RPHSEQNO", "Report Code"),
               field_row<CHARACTER40>("RPHREPONM", "Report Name"),
               field_row<NUMERIC1>("RPHBASIS", "Report Basis"),
               field_row<LOGICALFS>("RPHPRNGPNM", "Print Group Name"),
               field_row<LOGICALFS>("RPHPGSKIP", "Page Skip for each Group"),
               field_row<CHARACTER1>("RPHCOMPFL", "Report Style"),
               field_row<CHARACTER1>("RPHRTBASIS", "Basis to Print Batch No."),
               field_row<LOGICALFS>("RPHBHSPCOL", "Batch in Seperate Col."),
               field_row<NUMERIC1>("RPHBOXTYPE", "Line Style"),
               field_row<NUMERIC1>("RPHBLNKLN", "Blank Line after Product"),
               field_row<LOGICALFS>("RPHLINE", "Print Line after Product"),
               field_row<LOGICALFS>("RPHQTYSUM", "Print Total of Batch Qty."),
               field_row<LOGICALFS>("RPHPDQTSUM", "Print Total of Product Qty."),
               field_row<LOGICALFS>("RPHAMTSUM", "Print Amount Total"),
               field_row<CHARACTER300>("RPHTOPLINE", "Top Line"),
               field_row<CHARACTER300>("RPHHDLINE1", "Header Line 1"),
               field_row<CHARACTER300>("RPHHDLINE2", "Header Line 2"),
               field_row<CHARACTER300>("RPHMIDLINE", "Mid Line"),
               field_row<CHARACTER300>("RPHULINE", "Under Line"),
               field_row<CHARACTER300>("RPHBLKLINE", "Blank Line"),
               field_row<CHARACTER300>("RPHTOTLINE", "Total Line"),
               field_row<LOGICALFS>("RPHTWOCOL", "Print in Two Column."),
               field_row<LOGICALFS>("RPHNILSTK", "Print Nil Stock also")};
}
// Under the compound-index driver the index is the table's base name.
Array REPOHDR::INDEXLIST() const {
  return index_file("REPOHDR.CDX", {tag_row("RPH_CD", "RPHSEQNO"), tag_row("RPH_NM", "UPPER(RPHREPONM)")});
}

const rt::ClassInfo& REPODTL::klass() {
  static const rt::ClassInfo c = table_class<REPODTL>("REPODTL");
  return c;
}
Array REPODTL::FIELDDESC() const {
  return Array{field_row<CHARACTER5>("RPDSEQNO", "Code"),        field_row<CHARACTER2>("RPDSNO", "S.No."),
               field_row<CHARACTER5>("RPDCODE", "Column Name"),  field_row<CHARACTER40>("RPDDESC", "First Line"),
               field_row<CHARACTER40>("RPDDESC1", "Second Line"), field_row<NUMERIC2>("RPDLEN", "Width"),
               field_row<LOGICALFS>("RPDPRNFLAG", "Print"),      field_row<CHARACTER240>("RPDBLK", "Code Block"),
               field_row<CHARACTER240>("RPDWBLK", "Dos Code Block")};
}
Array REPODTL::INDEXLIST() const { return index_file("REPODTL.CDX", {tag_row("Repod_cd", "RPDSEQNO+RPDSNO")}); }

}  // namespace quim::data::inventory
