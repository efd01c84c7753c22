#include "data/inventory/documents/crdrhdr.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/table_guards.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

Array note_tags(const char* bag, const char* no, const char* st, const char* dt) {
  return index_file(bag, {tag_row(no, "CHSERIES+CHSSR+PADL(CHSEQNO,6,\"0\")"),
                                tag_row(st, "CHSTOCKIST+DTOS(CHDATE)"),
                                tag_row(dt, "DTOS(CHDATE)+CHSERIES+CHSSR+STR(CHSEQNO,6)")});
}

Usual server_value(const rt::Ref<DBFSERVER>& s) { return s ? Usual(rt::Ref<rt::Object>(s)) : Usual(); }

// The sub-series a note's series letter gives when the sub-series column is
// new; "" for the letters that keep theirs.
std::string sub_series_of(const std::string& series) {
  static const std::pair<const char*, const char*> kMap[] = {{"c", "C"}, {"s", "S"}, {"a", "A"},
                                                             {"u", "O"}, {"e", "P"}, {"i", "I"}};
  for (const auto& [from, to] : kMap)
    if (series == from) return to;
  return {};
}

}  // namespace

std::string supplier_note_tag(std::string_view name) {
  const std::string n = rt::upper_ascii(util::trim(name));
  if (n == "CH_NO") return "CH2_NO";
  if (n == "CH_ST") return "CH2_ST";
  if (n == "CH_DT") return "CH2_DT";
  return n;
}

// ============================================================ the common base

const rt::ClassInfo& CRDRHDRSERVER::klass() {
  auto self = [](rt::Object& o) -> CRDRHDRSERVER& { return static_cast<CRDRHDRSERVER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("CRDRHDRSERVER", &PDBFSERVER::klass())
          .ivar(
              "SUPTBL", [self](rt::Object& o) { return server_value(self(o).SUPTBL); },
              [self](rt::Object& o, const Usual& v) { self(o).SUPTBL = desc::server_of(v); })
          .ivar(
              "CUSTTBL", [self](rt::Object& o) { return server_value(self(o).CUSTTBL); },
              [self](rt::Object& o, const Usual& v) { self(o).CUSTTBL = desc::server_of(v); })
          .ivar(
              "LOCTBL", [self](rt::Object& o) { return server_value(self(o).LOCTBL); },
              [self](rt::Object& o, const Usual& v) { self(o).LOCTBL = desc::server_of(v); })
          .ivar(
              "LCR2HDR", [self](rt::Object& o) { return Usual(self(o).LCR2HDR); },
              [self](rt::Object& o, const Usual& v) { self(o).LCR2HDR = logic_of(v); })
          .access("CHCUSTNAME", [self](rt::Object& o) { return Usual(self(o).CHCUSTNAME()); })
          .access("CHSTATION", [self](rt::Object& o) { return Usual(self(o).CHSTATION()); })
          .access("CHLOCATION", [self](rt::Object& o) { return Usual(self(o).CHLOCATION()); });
  return c;
}

Array CRDRHDRSERVER::note_fields(bool supplier_order) const {
  Array out{field_row<CHARACTER1>("CHSERIES", "Series"),
            field_row<NUMERIC6>("CHSEQNO", "Entry No."),
            field_row<DATEFS>("CHDATE", "Entry Date"),
            field_row<CHARACTER20>("CHREFNO", "Reference No."),
            field_row<LOGICALFS>("CHPOSTING", "Posting in A/c"),
            field_row<LOGICALFS>("CHADJ", "Adjustment in Invoice"),
            field_row<DATEFS>("CHREFDATE", "Reference Date"),
            field_row<DATEFS>("CHREPLDATE", "Replacement Date"),
            field_row<CHARACTER7>("CHSTOCKIST", "Customer Code"),
            field_row<CHARACTER1>("CHSICMSR", "Adjusted Invoice Series"),
            field_row<NUMERIC6>("CHSICMNO", "Adjusted Invoice No."),
            field_row<NUMERIC10_2>("CHNETAMT", "Net Amount"),
            field_row<NUMERIC10_2>("CHREPLBAL", "Repl.Diff.Amt."),
            field_row<NUMERIC6>("CHPHSEQNO", "Challan Entry No."),
            field_row<CHARACTER1>("CHRTTYPE", "Use Rate"),
            field_row<CHARACTER20>("CHGRNO", "Gr. No"),
            field_row<DATEFS>("CHGRDATE", "Gr. Date"),
            field_row<CHARACTER30>("CHTRANS", "Transport"),
            field_row<CHARACTER10>("CHPMNAME", "Purchase Method "),
            field_row<CHARACTER5>("CHURCODE", "User CODE"),
            field_row<CHARACTER5>("CHTIME", "Time"),
            field_row<LOGICALFS>("CHPRINTED", "Printed")};
  const Usual tax = field_row<CHARACTER7>("CHTXSEQNO", "Tax Type");
  if (!supplier_order) out.add(tax);
  for (Usual f : {field_row<CHARACTER2>("CHLOCCODE", "Location"), field_row<CHARACTER1>("CHSSR", "Series"),
                  field_row<NUMERIC5>("CHCASES", "Cases"), field_row<NUMERIC3>("CHLOOSECS", "Loose Cases"),
                  field_row<CHARACTER255>("CHREMARK", "Remark")})
    out.add(f);
  if (supplier_order) out.add(tax);
  out.add(field_row<CHARACTER1>("CHSICMSERI", "Adjusted Invoice S.Series"));
  out.add(field_row<CHARACTER1>("CHPHSSR", "Challan Ent. Series"));
  return out;
}

std::string CRDRHDRSERVER::party_field(const char* customer_field, const char* supplier_field) {
  DBFSERVER* parties = LCR2HDR ? SUPTBL.get() : CUSTTBL.get();
  if (!parties || !parties->USED() || !USED()) return {};
  parties->SEEK(FIELDGET(Usual("CHSTOCKIST")));
  return text_of(parties->FIELDGET(Usual(LCR2HDR ? supplier_field : customer_field)));
}

std::string CRDRHDRSERVER::CHCUSTNAME() { return party_field("CUNAME", "SUNAME"); }

std::string CRDRHDRSERVER::CHSTATION() { return party_field("CUSTATION", "SUSTATION"); }

std::string CRDRHDRSERVER::CHLOCATION() {
  if (!LOCTBL || !LOCTBL->USED() || !USED()) return {};
  LOCTBL->SEEK(FIELDGET(Usual("CHLOCCODE")));
  return text_of(LOCTBL->FIELDGET(Usual("LOCNAME")));
}

bool CRDRHDRSERVER::POSTCHANGE(const Usual& old_structure, const Usual&) {
  const bool locations = !has_old_field(old_structure, "CHLOCCODE");
  const bool sub_series = !has_old_field(old_structure, "CHPHSSR");
  if (!locations && !sub_series) return true;
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) {
    log_line("Credit/debit notes: " + full_name() + " could not be had exclusively; nothing was filled");
    return false;
  }
  const bool have_sys = settings::has_sysconst();
  const std::string location = have_sys ? settings::sysconst().DEFLOCATION : std::string("01");
  const std::string default_ssr = have_sys ? settings::sysconst().DEFAULTSSR : std::string("A");
  auto text = [this](const char* f) { return text_of(FIELDGET(Usual(f))); };
  auto blank = [&](const char* f) { return util::trim(text(f)).empty(); };
  auto number = [this](const char* f) { return number_of(FIELDGET(Usual(f))); };
  bool all = true;
  desc::status("Updating Cr/Dr Note Please Wait..");
  SETORDER(Usual(0));
  for (GOTOP(); !EOF_(); SKIP()) {
    const bool fill_location = locations && blank("CHLOCCODE");
    std::string ssr;
    bool fill_invoice = false, fill_challan = false;
    if (sub_series) {
      const std::string series = text("CHSERIES");
      ssr = sub_series_of(series);
      if (ssr.empty() && (series == "o" || series == "m" || series == "t") && blank("CHSSR")) ssr = default_ssr;
      fill_invoice = number("CHSICMNO") != 0;
      fill_challan = number("CHPHSEQNO") != 0;
    }
    if (!fill_location && ssr.empty() && !fill_invoice && !fill_challan) continue;
    all &= write_row(
        *this,
        [&] {
          if (fill_location) FIELDPUT(Usual("CHLOCCODE"), Usual(location));
          if (!ssr.empty()) FIELDPUT(Usual("CHSSR"), Usual(ssr));
          if (fill_invoice) FIELDPUT(Usual("CHSICMSERI"), FIELDGET(Usual("CHSICMSR")));
          if (fill_challan) FIELDPUT(Usual("CHPHSSR"), Usual("P"));
        },
        "Filling the locations and sub-series of the credit/debit notes");
  }
  desc::status("");
  return all;
}

// ============================================================ the two tables

const rt::ClassInfo& CRDRHDR::klass() {
  static const rt::ClassInfo c = table_class<CRDRHDR>("CRDRHDR", CRDRHDRSERVER::klass());
  return c;
}

Array CRDRHDR::INDEXLIST() const { return note_tags("CRDRHDR.CDX", "CH_NO", "CH_ST", "CH_DT"); }

void CRDRHDR::PREINIT(const Usual& arg) {
  LCR2HDR = false;
  CRDRHDRSERVER::PREINIT(arg);
}

const rt::ClassInfo& CR2HDR::klass() {
  static const rt::ClassInfo c = table_class<CR2HDR>("CR2HDR", CRDRHDRSERVER::klass());
  return c;
}

Array CR2HDR::INDEXLIST() const { return note_tags("CR2HDR.CDX", "Ch2_no", "Ch2_st", "Ch2_dt"); }

void CR2HDR::PREINIT(const Usual& arg) {
  LCR2HDR = true;
  CRDRHDRSERVER::PREINIT(arg);
}

bool CR2HDR::SETORDER(const Usual& order, const Usual& file) {
  if (order.is_string()) return CRDRHDRSERVER::SETORDER(Usual(supplier_note_tag(order.as_string())), file);
  return CRDRHDRSERVER::SETORDER(order, file);
}

}  // namespace quim::data::inventory
