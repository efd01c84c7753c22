#include "data/inventory/parties/smthdr.h"

#include <algorithm>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/lookups.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/stockrules.h"
#include "data/table_guards.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Usual;

namespace {

using Args = std::span<const Usual>;

rt::Date date_of(const Usual& v) { return v.is_date() ? v.as_date() : rt::Date(); }

}  // namespace

const rt::ClassInfo& SMTHDR::klass() {
  auto self = [](rt::Object& o) -> SMTHDR& { return static_cast<SMTHDR&>(o); };
  static const rt::ClassInfo c =
      table_class<SMTHDR>("SMTHDR")
          .ivar(
              "OCUSTTBL", [self](rt::Object& o) { return self(o).OCUSTTBL.value(); },
              [self](rt::Object& o, const Usual& v) { self(o).OCUSTTBL.attach(v); })
          .access("PARTYNAME", [self](rt::Object& o) { return Usual(self(o).PARTYNAME()); })
          .access("PARTYSTATION", [self](rt::Object& o) { return Usual(self(o).PARTYSTATION()); });
  return c;
}

Array SMTHDR::FIELDDESC() const {
  return Array{
      field_row("STMTNO", make_ref<NUMERIC6>(), "No"),
      field_row("STMTDT", make_ref<DATEFS>(), "St Date"),
      field_row("STMTFRDT", make_ref<DATEFS>(), "From Date"),
      field_row("STMTTODT", make_ref<DATEFS>(), "To Date"),
      field_row("STOCKIST", make_ref<CHARACTER7>(), "Stockist"),
      field_row("STNETAMT", make_ref<NUMERIC12_2>(), "Net Amt"),
  };
}

Array SMTHDR::INDEXLIST() const {
  return Array{Usual(Array{"SMTHDR.CDX", "",
                           Usual(Array{tag_row("STM_SR", "STMTNO"),
                                       plain_tag_row("STM_FR", "DTOS(STMTFRDT)+DTOS(STMTTODT)+STOCKIST")})})};
}

std::string SMTHDR::PARTYNAME() const {
  auto& me = const_cast<SMTHDR&>(*this);
  return OCUSTTBL.seek_text(me.FIELDGET(Usual("STOCKIST")), "CUNAME", 40);
}

std::string SMTHDR::PARTYSTATION() const {
  auto& me = const_cast<SMTHDR&>(*this);
  return OCUSTTBL.seek_text(me.FIELDGET(Usual("STOCKIST")), "CUSTATION", 15);
}

std::int64_t SMTHDR::add_statement(rt::Date date, rt::Date from, rt::Date to, std::string_view customer) {
  return append_numbered(*this, "STMTNO", "Adding a statement of bills", [&] {
    FIELDPUT(Usual("STMTDT"), Usual(date));
    FIELDPUT(Usual("STMTFRDT"), Usual(from));
    FIELDPUT(Usual("STMTTODT"), Usual(to));
    FIELDPUT(Usual("STOCKIST"), Usual(std::string(customer)));
  });
}

const rt::ClassInfo& SMTDTL::klass() {
  static const rt::ClassInfo c = table_class<SMTDTL>("SMTDTL");
  return c;
}

Array SMTDTL::FIELDDESC() const {
  return Array{
      field_row("STMTNO", make_ref<NUMERIC6>(), "No"),
      field_row("BILLDT", make_ref<DATEFS>(), "Date"),
      field_row("BILLSR", make_ref<CHARACTER3>(), "Bill Sr"),
      field_row("BILLNO", make_ref<NUMERIC6>(), "Bill No"),
      field_row("BILLAMT", make_ref<NUMERIC10_2>(), "Bill Amount"),
      field_row("BILLDUEAMT", make_ref<NUMERIC10_2>(), "Due Amount"),
      field_row("REMARK", make_ref<CHARACTER255>(), "Remarks"),
  };
}

Array SMTDTL::INDEXLIST() const {
  return Array{Usual(Array{"SMTDTL.CDX", "", Usual(Array{tag_row("STM_NO", "STMTNO")})})};
}

bool SMTDTL::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (desc::field_width(old_structure, "BILLSR") != 2) return true;
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) return not_held(*this, "Statement lines");
  const std::string series = default_series();
  return fill_rows(
      *this, "Widening the bill series of the statement lines",
      [&] { return number_of(FIELDGET(Usual("BILLNO"))) != 0; },
      [&] { FIELDPUT(Usual("BILLSR"), Usual(util::trim(text_of(FIELDGET(Usual("BILLSR")))) + series)); });
}

}  // namespace quim::data::inventory
