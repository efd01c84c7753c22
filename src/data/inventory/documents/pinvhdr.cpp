#include "data/inventory/documents/pinvhdr.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/masterdesc.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Usual;

namespace {

Array purchase_tags(const char* bag, const char* no, const char* dt, const char* sup) {
  return index_file(bag, {tag_row(no, "PISERIES+PadL(PISEQNO,6,'0')"),
                                tag_row(dt, "DTOS(PIDATE)+PISERIES+STR(PISEQNO,6)"),
                                tag_row(sup, "PISPCD+PADL(UPPER(ALLTRIM(PIINVNO)),20,'0')")});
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
  Array out{field_row<CHARACTER1>("PISERIES", "Series"),
            field_row<CHARACTER2>("PILOCCODE", "Location"),
            field_row<NUMERIC6>("PISEQNO", "Entry No."),
            field_row<DATEFS>("PIDATE", "Date"),
            field_row<CHARACTER20>("PIINVNO", "Bill No."),
            field_row<DATEFS>("PIINVDATE", "Bill Date"),
            field_row<CHARACTER7>("PISPCD", "Stockist Code"),
            field_row<LOGICALFS>("PICASH", "Mode of Payment"),
            field_row<NUMERIC12_2>("PINETAMT", "Net Amount"),
            field_row<NUMERIC10_2>("PITAXAMT", "Tax Amount"),
            field_row<NUMERIC10_2>("PIFREIGHT", "Freight"),
            field_row<NUMERIC7_3>("PIDISCOUNT", "Discount"),
            field_row<NUMERIC10_2>("PIOTHADJ", "Other Adjustment"),
            field_row<DATEFS>("PIDUEDATE", "Due Date"),
            field_row<CHARACTER10>("PIPACKNO", "Challan No."),
            field_row<DATEFS>("PIPACKDATE", "Challan Date"),
            field_row<CHARACTER10>("PIORDNO", "Order No."),
            field_row<DATEFS>("PIORDDT", "Order Date"),
            field_row<CHARACTER20>("PIGRNO", "GR No."),
            field_row<DATEFS>("PIGRDATE", "GR Date"),
            field_row<NUMERIC5>("PICASES", "Cases"),
            field_row<NUMERIC3>("PILOOSECS", "Loose Cases"),
            field_row<CHARACTER10>("PIPMNAME", "Purchase Method"),
            field_row<CHARACTER20>("PIPERMITNO", "Permit No."),
            field_row<CHARACTER1>("PICRDRSR", "Cr Dr Note Sr."),
            field_row<NUMERIC6>("PICRDRNO", "Cr Dr Note No")};
  // Transfers in are posted to the accounts one by one.
  if (INVSR == "I") out.add(field_row<LOGICALFS>("PIPOSTING", "Posting in A/c"));
  for (Usual f : {field_row<CHARACTER5>("PIURCODE", "User CODE"), field_row<CHARACTER5>("PITIME", "Time"),
                  field_row<LOGICALFS>("PIPRINTED", "Printed"), field_row<CHARACTER30>("PITRANS", "Transport"),
                  field_row<CHARACTER7>("PITXSEQNO", "Tax Type")})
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
