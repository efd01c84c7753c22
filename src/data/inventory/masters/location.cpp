#include "data/inventory/masters/location.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Usual;

const rt::ClassInfo& LOCATION::klass() {
  static const rt::ClassInfo c = table_class<LOCATION>("LOCATION");
  return c;
}

Array LOCATION::FIELDDESC() const {
  return Array{
      field_row("LOCCODE", make_ref<CHARACTER2>(), "Location Code"),
      field_row("LOCNAME", make_ref<CHARACTER50>(), "Location Name"),
      field_row("LOCREMARK", make_ref<CHARACTER255>(), "Remark"),
  };
}

Array LOCATION::INDEXLIST() const {
  return Array{Usual(Array{"LOCATION.CDX", "",
                           Usual(Array{tag_row("LC_CD", "LOCCODE"), tag_row("LC_NM", "UPPER(LOCNAME)")})})};
}

const rt::ClassInfo& SERIES::klass() {
  static const rt::ClassInfo c = table_class<SERIES>("SERIES");
  return c;
}

Array SERIES::FIELDDESC() const {
  return Array{
      field_row("SRSERIES", make_ref<CHARACTER1>(), "Series"),
      field_row("SRLOCCODE", make_ref<CHARACTER2>(), "SRLOCCODE"),
      field_row("SRDESC", make_ref<CHARACTER80>(), "Description"),
  };
}

Array SERIES::INDEXLIST() const {
  return Array{Usual(Array{"SERIES.CDX", "", Usual(Array{tag_row("SR_SR", "SRSERIES+SRLOCCODE")})})};
}

}  // namespace quim::data::inventory
