#include "data/inventory/masters/expmsg.h"

#include <string>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/fieldtypes.h"
#include "data/inventory/masters/masterdesc.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Symbol;
using rt::Usual;

namespace {

Usual bare_field(const char* name, rt::Ref<FIELDSPEC> spec) {
  return Usual(Array{Symbol(name), name, Usual(rt::Ref<rt::Object>(std::move(spec)))});
}

}  // namespace

const rt::ClassInfo& EXPMSG::klass() {
  static const rt::ClassInfo c = table_class<EXPMSG>("EXPMSG");
  return c;
}

Array EXPMSG::FIELDDESC() const {
  return Array{
      field_row("EPDCODE", make_ref<CHARACTER12>(), "Product Code"),
      field_row("EPDNAME", make_ref<CHARACTER40>(), "Prouuct Name"),
      field_row("EPDPACKING", make_ref<CHARACTER10>(), "Product Packing"),
      field_row("EBHNO", make_ref<BNOWIDTHFS>(), "Batch"),
      field_row("EBHBOXSIZE", make_ref<BOXSIZEFS>(), "BoxSize"),
      field_row("EBHCURQTY", make_ref<QTYWIDTHFS>(3), "CurQty"),
      field_row("EBHMRP", make_ref<RATEFS>(), "Mrp"),
      field_row("EBHEXPIRY", make_ref<DATEFS>(), "Expiry"),
  };
}

Array EXPMSG::INDEXLIST() const {
  const std::string key = "EPDCODE+PADL(ALLTRIM(EBHNO)," + std::to_string(desc::batch_width()) + ")";
  return Array{Usual(Array{"EXPMSG.CDX", "", Usual(Array{plain_tag_row("EX_PD", key.c_str())})})};
}

const rt::ClassInfo& DOCEXPO::klass() {
  static const rt::ClassInfo c = table_class<DOCEXPO>("DOCEXPO");
  return c;
}

Array DOCEXPO::FIELDDESC() const {
  return Array{
      bare_field("DOCSR", make_ref<CHARACTER1>()),      bare_field("DOCSEQNO", make_ref<CHARACTER10>()),
      bare_field("DOCISEQNO", make_ref<NUMERIC5>()),    bare_field("TRNTYPE", make_ref<CHARACTER20>()),
      bare_field("COLUMNID", make_ref<CHARACTER20>()),  bare_field("VALUE", make_ref<CHARACTER50>()),
      bare_field("FIELDID", make_ref<CHARACTER10>()),   bare_field("DOCSERIES", make_ref<CHARACTER1>()),
  };
}

Array DOCEXPO::INDEXLIST() const {
  return Array{Usual(Array{
      "DOCEXPO.CDX", "",
      Usual(Array{tag_row("DOC_NO", "DOCSR+DOCSEQNO+PadL(DOCISEQNO,5,'0')"), tag_row("DOC_FIELD", "FIELDID")})})};
}

}  // namespace quim::data::inventory
