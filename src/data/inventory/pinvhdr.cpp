#include "data/inventory/pinvhdr.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/masterdesc.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Usual;
using desc::field;

namespace {

Array purchase_tags(const char* bag, const char* no, const char* dt, const char* sup) {
  return desc::index_file(bag, {desc::tag(no, "PISERIES+PadL(PISEQNO,6,'0')"),
                                desc::tag(dt, "DTOS(PIDATE)+PISERIES+STR(PISEQNO,6)"),
                                desc::tag(sup, "PISPCD+PADL(UPPER(ALLTRIM(PIINVNO)),20,'0')")});
}

}  // namespace

const rt::ClassInfo& PINVHDRSERVER::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("PINVHDRSERVER", &PDBFSERVER::klass())
          .ivar(
              "INVSR", [](rt::Object& o) { return Usual(static_cast<PINVHDRSERVER&>(o).INVSR); },
              [](rt::Object& o, const Usual& v) { static_cast<PINVHDRSERVER&>(o).INVSR = text_of(v); });
  return c;
}

Array PINVHDRSERVER::FIELDDESC() const {
  Array out{field<CHARACTER1>("PISERIES", "Series"),
            field<CHARACTER2>("PILOCCODE", "Location"),
            field<NUMERIC6>("PISEQNO", "Entry No."),
            field<DATEFS>("PIDATE", "Date"),
            field<CHARACTER20>("PIINVNO", "Bill No."),
            field<DATEFS>("PIINVDATE", "Bill Date"),
            field<CHARACTER7>("PISPCD", "Stockist Code"),
            field<LOGICALFS>("PICASH", "Mode of Payment"),
            field<NUMERIC12_2>("PINETAMT", "Net Amount"),
            field<NUMERIC10_2>("PITAXAMT", "Tax Amount"),
            field<NUMERIC10_2>("PIFREIGHT", "Freight"),
            field<NUMERIC7_3>("PIDISCOUNT", "Discount"),
            field<NUMERIC10_2>("PIOTHADJ", "Other Adjustment"),
            field<DATEFS>("PIDUEDATE", "Due Date"),
            field<CHARACTER10>("PIPACKNO", "Challan No."),
            field<DATEFS>("PIPACKDATE", "Challan Date"),
            field<CHARACTER10>("PIORDNO", "Order No."),
            field<DATEFS>("PIORDDT", "Order Date"),
            field<CHARACTER20>("PIGRNO", "GR No."),
            field<DATEFS>("PIGRDATE", "GR Date"),
            field<NUMERIC5>("PICASES", "Cases"),
            field<NUMERIC3>("PILOOSECS", "Loose Cases"),
            field<CHARACTER10>("PIPMNAME", "Purchase Method"),
            field<CHARACTER20>("PIPERMITNO", "Permit No."),
            field<CHARACTER1>("PICRDRSR", "Cr Dr Note Sr."),
            field<NUMERIC6>("PICRDRNO", "Cr Dr Note No")};
  // Transfers in are posted to the accounts one by one.
  if (INVSR == "I") out.add(field<LOGICALFS>("PIPOSTING", "Posting in A/c"));
  for (Usual f : {field<CHARACTER5>("PIURCODE", "User CODE"), field<CHARACTER5>("PITIME", "Time"),
                  field<LOGICALFS>("PIPRINTED", "Printed"), field<CHARACTER30>("PITRANS", "Transport"),
                  field<CHARACTER7>("PITXSEQNO", "Tax Type")})
    out.add(f);
  return out;
}

const rt::ClassInfo& PIHDR::klass() {
  static const rt::ClassInfo c = table_class<PIHDR>("PIHDR", PINVHDRSERVER::klass());
  return c;
}

Array PIHDR::INDEXLIST() const { return purchase_tags("PIHDR.CDX", "PI_NO", "PI_DT", "PI_SUP"); }

const rt::ClassInfo& TIHDR::klass() {
  static const rt::ClassInfo c = table_class<TIHDR>("TIHDR", PINVHDRSERVER::klass());
  return c;
}

Array TIHDR::INDEXLIST() const { return purchase_tags("TIHDR.CDX", "TI_NO", "TI_DT", "TI_SUP"); }

}  // namespace quim::data::inventory
