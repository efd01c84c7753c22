#include "data/inventory/masters/group.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Usual;

const rt::ClassInfo& GROUP::klass() {
  static const rt::ClassInfo c =
      table_class<GROUP>("GROUP", PDBFSERVER::klass())
          .access("PARTYCD", [](rt::Object& o) { return static_cast<GROUP&>(o).PARTYCD(); })
          .assign("PARTYCD", [](rt::Object& o, const Usual& v) { static_cast<GROUP&>(o).PARTYCD(v); });
  return c;
}

Array GROUP::FIELDDESC() const {
  return Array{
      field_row("GPCODE", make_ref<CHARACTER7>(), "Group Code"),
      field_row("GPNAME", make_ref<CHARACTER30>(), "Group Name"),
      field_row("GPPMNAME", make_ref<CHARACTER10>(), "Purchase Method"),
      field_row("GPADDVAL", make_ref<LOGICALFS>(), "Add Sales Value"),
      field_row("GPMGPCODE", make_ref<CHARACTER7>(), "Master Group"),
      field_row("GPLILESSBY", make_ref<NUMERIC8_2>(), "Expiry Deduction % LT Incl"),
      field_row("GPLELESSBY", make_ref<NUMERIC8_2>(), "Expiry Deduction % LT Excl"),
      field_row("GPLIBLESS", make_ref<NUMERIC8_2>(), "Breakage Deduction % LT Incl"),
      field_row("GPLEBLESS", make_ref<NUMERIC8_2>(), "Breakage Deduction % LT Excl"),
      field_row("GPLIRLESS", make_ref<NUMERIC8_2>(), "Repl. Deduction % LT Incl"),
      field_row("GPLERLESS", make_ref<NUMERIC8_2>(), "Repl. Deduction % LT Excl"),
      field_row("SHORTNAME", make_ref<CHARACTER10>(), "Short Name"),
      field_row("ADRESS1", make_ref<CHARACTER30>(), "Address1"),
      field_row("ADRESS2", make_ref<CHARACTER30>(), "Address2"),
      field_row("STATE", make_ref<CHARACTER10>(), "State"),
      field_row("TXSCD", make_ref<CHARACTER7>(), "Sale Tax Type"),
      field_row("TXPCD", make_ref<CHARACTER7>(), "Purchase Tax Type"),
      field_row("LT", make_ref<CHARACTER1>(), "Local Tax"),
      field_row("LTRT", make_ref<NUMERIC5_2>(), "Local Tax Rate"),
      field_row("SUPCD", make_ref<CHARACTER7>(), "Supplier Code"),
      field_row("LTILESSBY", make_ref<NUMERIC8_2>(), "Local Tax-I Less By"),
      field_row("LTELESSBY", make_ref<NUMERIC8_2>(), "Local Tax-E Less By"),
      field_row("MARGIN", make_ref<NUMERIC8_2>(), "Margin"),
  };
}

Array GROUP::INDEXLIST() const {
  // The code's tag row carries an empty sixth element: no block.
  Usual code_tag(Array{"GP_CD", true, true, "GPCODE", "", Usual()});
  return Array{Usual(Array{"GROUP.CDX", "",
                           Usual(Array{code_tag, tag_row("GP_GP", "GPMGPCODE"), tag_row("GP_NM", "UPPER(GPNAME)")})})};
}

Usual GROUP::PARTYCD() { return FIELDGET(Usual("SUPCD")); }

Usual GROUP::PARTYCD(const Usual& code) { return FIELDPUT(Usual("SUPCD"), code); }

}  // namespace quim::data::inventory
