#include "data/accounting/vatsum.h"

#include "data/fieldspecs.h"
#include "platform/runtime/usual.h"

namespace quim::data::accounting {

using inventory::field_row;
using inventory::index_file;
using inventory::tag_row;
using rt::Array;
using rt::Usual;

std::string VATSUM::VSDATERNG() {
  if (!USED()) return {};
  const rt::Date from = rt::date_or_empty(FIELDGET(Usual("VSDATEFROM")));
  const rt::Date upto = rt::date_or_empty(FIELDGET(Usual("VSDATEUPTO")));
  return from.dtoc() + "-" + upto.dtoc();
}

bool VATSUM::TRANSFERDATATONEWTBL(DBFSERVER& target, rt::Date date) {
  bool all = true;
  for (target.GOTOP(); !target.EOF_(); target.SKIP(1)) {
    if (rt::date_or_empty(target.FIELDGET(Usual("VSDATE"))) > date) continue;
    if (!target.RECLOCK() || !target.DELETE_()) all = false;
    target.COMMITANDUNLOCK();
  }
  for (GOTOP(); !EOF_(); SKIP(1)) {
    const rt::Date entry = rt::date_or_empty(FIELDGET(Usual("VSDATE")));
    const rt::Date upto = rt::date_or_empty(FIELDGET(Usual("VSDATEUPTO")));
    if (!(upto > date) && !(entry > date)) continue;
    Array values = FIELDCOPYARRAY();
    COPYTOFIELDARRAY(values);
    if (!target.APPEND()) {
      inventory::log_line("VATSUM: a VAT credit entry could not be carried into " + target.full_name());
      all = false;
      continue;
    }
    target.COPYFROMFIELDARRAY(values);
    if (!target.COMMITANDUNLOCK()) all = false;
  }
  return all;
}

Array VATSUM::FIELDDESC() const {
  return Array{
      field_row("VSTYPE", rt::Ref<FIELDSPEC>(rt::make_ref<CHARACTERFS>(2)), "Entry Type"),
      field_row<DATEFS>("VSDATE", "Entry Date"),
      field_row<CHARACTER255>("VSDESC", "Desctription"),
      field_row<NUMERIC13_2>("VSTOTALAMT", "Total Amt"),
      field_row<NUMERIC3>("VSMONTHS", "Total Months"),
      field_row<NUMERIC13_2>("VSMONTHAMT", "Monthly Adjustable Amt"),
      field_row<DATEFS>("VSDATEFROM", "Adjustable Date From"),
      field_row<DATEFS>("VSDATEUPTO", "Adjustable Date Upto"),
  };
}

Array VATSUM::INDEXLIST() const {
  return index_file("VATSUM.CDX", {tag_row("VS_DT", "VSDATE"), tag_row("VS_FRDT", "VSTYPE+DTOS(VSDATEFROM)")});
}

const rt::ClassInfo& VATSUM::klass() {
  static const rt::ClassInfo c = table_class<VATSUM>("VATSUM").access(
      "VSDATERNG", [](rt::Object& o) { return Usual(static_cast<VATSUM&>(o).VSDATERNG()); });
  return c;
}

}  // namespace quim::data::accounting
