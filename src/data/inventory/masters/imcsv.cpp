#include "data/inventory/masters/imcsv.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Usual;

const rt::ClassInfo& IMCSVHDR::klass() {
  static const rt::ClassInfo c = table_class<IMCSVHDR>("IMCSVHDR");
  return c;
}

Array IMCSVHDR::FIELDDESC() const {
  return Array{
      field_row("FNAME", make_ref<CHARACTER50>(), "File Name"),
      field_row("SEPARATOR", make_ref<CHARACTER1>(), "Separator"),
      field_row("FPATH", make_ref<CHARACTER100>(), "File Path"),
      field_row("HDRDATA", make_ref<LOGICALFS>(), "Header Data Exist"),
      field_row("COLHEADING", make_ref<LOGICALFS>(), "Col.Header Exist"),
      field_row("FOOTDATA", make_ref<LOGICALFS>(), "Footer Data Exist"),
  };
}

Array IMCSVHDR::INDEXLIST() const {
  return Array{Usual(Array{"IMCSVHDR.CDX", "", Usual(Array{tag_row("ICH_FS", "Upper(FNAME)")})})};
}

const rt::ClassInfo& IMCSVDTL::klass() {
  static const rt::ClassInfo c = table_class<IMCSVDTL>("IMCSVDTL");
  return c;
}

Array IMCSVDTL::FIELDDESC() const {
  return Array{
      field_row("FNAME", make_ref<CHARACTER50>(), "File Name"),
      field_row("SEPARATOR", make_ref<CHARACTER1>(), "Separator"),
      field_row("LINEID", make_ref<CHARACTER1>(), "Line Id"),
      field_row("QUIMFLD", make_ref<CHARACTER50>(), "Quim Filed"),
      field_row("MAPFLD", make_ref<CHARACTER50>(), "Map Filed"),
      field_row("MAPVAL", make_ref<NUMERIC3>(), "Map Filed Value"),
      field_row("FORMATID", make_ref<CHARACTER1>(), "Format id"),
      field_row("COLWIDTH", make_ref<NUMERIC3>(), "Column Width"),
  };
}

Array IMCSVDTL::INDEXLIST() const {
  return Array{Usual(Array{
      "IMCSVDTL.CDX", "",
      Usual(Array{tag_row("ICD_FS", "Upper(FNAME)"), tag_row("ICD_FL", "Upper(FNAME)+Upper(QUIMFLD)")})})};
}

}  // namespace quim::data::inventory
