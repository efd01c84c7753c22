#include "data/inventory/documents/formhdr.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/masterdesc.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Usual;

const rt::ClassInfo& FORMHDR::klass() {
  auto self = [](rt::Object& o) -> FORMHDR& { return static_cast<FORMHDR&>(o); };
  static const rt::ClassInfo c =
      table_class<FORMHDR>("FORMHDR")
          .ivar(
              "CUSTTBL", [self](rt::Object& o) { return self(o).CUSTTBL.value(); },
              [self](rt::Object& o, const Usual& v) { self(o).CUSTTBL.attach(v); })
          .ivar(
              "SUPPLIERTBL", [self](rt::Object& o) { return self(o).SUPPLIERTBL.value(); },
              [self](rt::Object& o, const Usual& v) { self(o).SUPPLIERTBL.attach(v); })
          .access("FHPARTYNAME", [self](rt::Object& o) { return Usual(self(o).FHPARTYNAME()); });
  return c;
}

Array FORMHDR::FIELDDESC() const {
  return Array{
      field_row("FHSR", make_ref<CHARACTER10>(), "Form Type"),
      field_row("FHSEQNO", make_ref<CHARACTER10>(), "Form No"),
      field_row("FHRDATE", make_ref<DATEFS>(), "Date of Receipt"),
      field_row("FHIDATE", make_ref<DATEFS>(), "Date of Issue"),
      field_row("FHTYPE", make_ref<CHARACTER1>(), "Transaction Type"),
      field_row("FHACISNO", make_ref<CHARACTER7>(), "Party Code"),
      field_row("FHSTATUS", make_ref<CHARACTER1>(), "Form Status"),
  };
}

Array FORMHDR::INDEXLIST() const {
  return Array{
      Usual(Array{"FORMHDR.CDX", "",
                  Usual(Array{tag_row("FH_NO", "FHSR+FHSEQNO"), tag_row("FH_DT", "FHSR+DTOS(FHIDATE)")})})};
}

std::string FORMHDR::FHPARTYNAME() const {
  const Usual code = const_cast<FORMHDR&>(*this).FIELDGET(Usual("FHACISNO"));
  if (DBFSERVER* c = CUSTTBL.get(); c && c->SEEK(code))
    return desc::pad(text_of(c->FIELDGET(Usual("CUNAME"))), 40);
  return SUPPLIERTBL.seek_text(code, "SUNAME", 40);
}

const rt::ClassInfo& FORMDTL::klass() {
  static const rt::ClassInfo c = table_class<FORMDTL>("FORMDTL");
  return c;
}

Array FORMDTL::FIELDDESC() const {
  return Array{
      field_row("FDSR", make_ref<CHARACTER10>(), "Form Type"),
      field_row("FDSEQNO", make_ref<CHARACTER10>(), "Form No"),
      field_row("FDEINVNO", make_ref<CHARACTER10>(), "Entry No"),
      field_row("FDINVNO", make_ref<CHARACTER20>(), "Invoice No"),
      field_row("FDDATE", make_ref<DATEFS>(), "Date"),
      field_row("FDAMOUNT", make_ref<NUMERIC12_2>(), "Amount"),
  };
}

Array FORMDTL::INDEXLIST() const {
  return Array{
      Usual(Array{"FORMDTL.CDX", "",
                  Usual(Array{tag_row("FD_NO", "FDSR+FDSEQNO"), tag_row("FD_INO", "FDSR+FDEINVNO")})})};
}

}  // namespace quim::data::inventory
