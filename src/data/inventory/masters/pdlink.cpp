#include "data/inventory/masters/pdlink.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/table_guards.h"
#include "platform/os/files.h"
#include "platform/runtime/functions.h"
#include "util/server_guards.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Usual;

// ---- product links --------------------------------------------------------------------

PDLINK::PDLINK()
    : PD1MSTTBL([this]() -> rt::Ref<DBFSERVER> {
        rt::Ref<DBFSERVER> s = open_beside(*this, "PRODUCT");
        if (s && !(has_tag(*s, "PD_CD") && s->SETORDER(Usual("PD_CD")))) {
          log_line("The product table beside " + full_name() + " has no order PD_CD");
          s->CLOSE();
          return {};
        }
        return s;
      }) {}

const rt::ClassInfo& PDLINK::klass() {
  auto self = [](rt::Object& o) -> PDLINK& { return static_cast<PDLINK&>(o); };
  static const rt::ClassInfo c =
      table_class<PDLINK>("PDLINK", PDBFSERVER::klass())
          .ivar(
              "PD1MSTTBL", [self](rt::Object& o) { return self(o).PD1MSTTBL.value(); },
              [self](rt::Object& o, const Usual& v) { self(o).PD1MSTTBL.attach(v); })
          .access("MSTPDNAME", [self](rt::Object& o) { return Usual(self(o).MSTPDNAME()); })
          .access("MSTPDPACKING", [self](rt::Object& o) { return Usual(self(o).MSTPDPACKING()); })
          .method("CLOSE", [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).CLOSE()); });
  return c;
}

Array PDLINK::FIELDDESC() const {
  return Array{
      field_row("PDLSUPCODE", make_ref<CHARACTER7>(), "CSupplier Code"),
      field_row("PDLSPDCODE", make_ref<CHARACTER20>(), "CNew Product Code"),
      field_row("PDLMPDCODE", make_ref<CHARACTER12>(), "CExisting Product Code"),
      field_row("SUPPDNAME", make_ref<CHARACTER40>(), "Sup Product Name"),
      field_row("SUPCD", make_ref<CHARACTER7>(), "Supplier Code"),
      field_row("SUPPDCD", make_ref<CHARACTER20>(), "Supplier Product Code"),
      field_row("MSTPDCD", make_ref<CHARACTER12>(), "Master Product Code"),
  };
}

Array PDLINK::INDEXLIST() const {
  return Array{Usual(Array{"PDLINK.CDX", "", Usual(Array{plain_tag_row("PDL_SP", "PDLSUPCODE+PDLSPDCODE")})})};
}

bool PDLINK::CLOSE() {
  PD1MSTTBL.close();
  return DBFSERVER::CLOSE();
}

std::string PDLINK::linked(const char* field, std::size_t width) {
  DBFSERVER* products = PD1MSTTBL.get();
  if (!products) return std::string(width, ' ');
  if (!products->SEEK(FIELDGET(Usual("PDLMPDCODE")))) return std::string(width, ' ');
  return desc::pad(text_of(products->FIELDGET(Usual(field))), width);
}

std::string PDLINK::MSTPDNAME() { return linked("PDNAME", 40); }
std::string PDLINK::MSTPDPACKING() { return linked("PDPACKING", 10); }

// ---- categories ---------------------------------------------------------------------------

const rt::ClassInfo& CATMST::klass() {
  static const rt::ClassInfo c = table_class<CATMST>("CATMST", PDBFSERVER::klass());
  return c;
}

Array CATMST::FIELDDESC() const {
  return Array{
      field_row("PDCATCD", make_ref<CHARACTER3>(), "Product Type Code"),
      field_row("PDCATNAME", make_ref<CHARACTER30>(), "Product Type Name"),
      field_row("TXSCD", make_ref<CHARACTER7>(), "Sale Tax Type"),
      field_row("TXPCD", make_ref<CHARACTER7>(), "Purchase Tax Type"),
      field_row("PDCATCOLOR", make_ref<CHARACTER9>(), "Product Type Color"),
      field_row("ALLOWCSALE", make_ref<LOGICALFS>(), "Allow Counter Sale"),
      field_row("DISCOUNT", make_ref<NUMERIC5_2>(), "Discount"),
      field_row("SMARGIN", make_ref<NUMERIC6_2>(), "SMargin"),
      field_row("TMARGIN", make_ref<NUMERIC6_2>(), "TMargin"),
      field_row("IMARGIN", make_ref<NUMERIC6_2>(), "IMargin"),
      field_row("MINSM_SAL", make_ref<NUMERIC5_2>(), "Minimum Sales margin"),
      field_row("MINSM_PUR", make_ref<NUMERIC5_2>(), "Minimum Purchase margin"),
  };
}

Array CATMST::INDEXLIST() const {
  return Array{
      Usual(Array{"CATMST.CDX", "", Usual(Array{tag_row("CT_CD", "PDCATCD"), tag_row("CT_NM", "UPPER(PDCATNAME)")})})};
}

bool CATMST::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (has_old_field(old_structure, "ALLOWCSALE")) return true;
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) {
    log_line("Product categories: " + full_name() + " could not be had exclusively; counter sale is not allowed");
    return false;
  }
  SETORDER(Usual(0));
  bool all = true;
  for (GOTOP(); !EOF_(); SKIP()) {
    if (logic_of(FIELDGET(Usual("ALLOWCSALE")))) continue;
    all &= write_row(
        *this, [&] { FIELDPUT(Usual("ALLOWCSALE"), Usual(true)); }, "Allowing counter sale of the product categories");
  }
  return all;
}

// ---- group names ----------------------------------------------------------------------------

std::string GPNAME(std::string_view code) {
  const std::string blank(30, ' ');
  const std::string wanted = util::rtrim(code);
  if (util::trim(wanted).empty()) return blank;
  InitArgs closed;
  closed.open_mode = Usual(false);
  rt::Ref<DBFSERVER> groups = create_table(rt::Symbol("GROUP"), closed);
  if (!groups || !util::find_file(os::native_path(groups->full_name()))) return blank;
  try {
    groups->OPEN(Usual("GP_CD"), Usual(true), Usual(true));
  } catch (const rt::RuntimeError& e) {
    log_line("Cannot open " + groups->full_name() + ": " + e.info().DESCRIPTION);
    return blank;
  }
  if (!groups->USED()) return blank;
  util::CloseOnExit close(*groups);
  if (!has_tag(*groups, "GP_CD") || !groups->SETORDER(Usual("GP_CD"))) return blank;
  if (!groups->SEEK(Usual(desc::pad(wanted, 7)))) return blank;
  return desc::pad(text_of(groups->FIELDGET(Usual("GPNAME"))), 30);
}

void register_group_name_function() {
  rt::register_function("GPNAME", 1, 1, [](std::span<Usual> args) {
    return Usual(GPNAME(args.empty() ? std::string() : text_of(args[0])));
  });
}

}  // namespace quim::data::inventory
