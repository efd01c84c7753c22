#include "data/inventory/masters/itemrates.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/fieldtypes.h"
#include "data/table_guards.h"
#include "settings/constants.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Usual;
using namespace desc;

// ============================================================ ITEMRT

const rt::ClassInfo& ITEMRT::klass() {
  static const rt::ClassInfo c = table_class<ITEMRT>("ITEMRT", PDBFSERVER::klass());
  return c;
}

Array ITEMRT::FIELDDESC() const {
  return Array{field_row<CHARACTER12>("IRPDCODE", "Product Code"), field_row<CHARACTER7>("IRCUCODE", "Customer Code"),
               field_row<DATEFS>("IRDATE", "Date"),                field_row<RATEFS>("IRRATE", "Rate"),
               field_row<BOXSIZEFS>("IRBOXSIZE", "Boxsize"),  field_row<CHARACTER1>("IRSICMSR", "Series"),
               field_row<NUMERIC6>("IRSICMNO", "Entry No."),       field_row<CHARACTER1>("IRSICMSERI", "Series")};
}

Array ITEMRT::INDEXLIST() const { return index_file("ITEMRT.CDX", {tag_row("Ir_pd", "IRPDCODE+IRCUCODE")}); }

bool ITEMRT::store_item_rate(std::string_view product, std::string_view customer, rt::Date date, double rate,
                             double box_size, std::string_view doc_letter, double entry_no, std::string* failure) {
  // Seek, decide and append under one file lock: another station that
  // adds the same pair meanwhile is seen by the seek below.
  FileLock lock(*this);
  if (!lock.ok()) {
    if (failure) *failure = "The item rate was not saved: ITEMRT is locked by another station.";
    return false;
  }
  const std::string key = pad(product, 12) + pad(customer, 7);
  bool ok = true;
  if (!SEEK(Usual(key), Usual(false)) || EOF_()) {
    ok = APPEND();
    if (ok) {
      FIELDPUT(Usual("IRPDCODE"), Usual(pad(product, 12)));
      FIELDPUT(Usual("IRCUCODE"), Usual(pad(customer, 7)));
    }
  } else {
    Usual stored = FIELDGET(Usual("IRDATE"));
    const bool later = stored.is_date() && stored.as_date() > date;
    const bool same_document = text(FIELDGET(Usual("IRSICMSR"))) == pad(doc_letter, 1) &&
                               number(FIELDGET(Usual("IRSICMNO"))) == entry_no;
    if (later && !same_document) return true;
  }
  if (ok) {
    FIELDPUT(Usual("IRDATE"), Usual(date));
    FIELDPUT(Usual("IRRATE"), Usual(rate));
    FIELDPUT(Usual("IRBOXSIZE"), Usual(box_size));
    FIELDPUT(Usual("IRSICMSR"), Usual(std::string(doc_letter)));
    FIELDPUT(Usual("IRSICMNO"), Usual(entry_no));
    ok = COMMIT();
  }
  if (!ok && failure) *failure = "The item rate was not saved in ITEMRT.";
  return ok;
}

bool ITEMRT::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (has_field(old_structure, "IRSICMSERI")) return true;
  rt::Ref<DBFSERVER> t = reopen_natural(*this);
  if (!t) return false;
  const std::string series = settings::has_sysconst() ? settings::sysconst().DEFAULTSSR : std::string("A");
  bool all = true;
  for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
    if (number(t->FIELDGET(Usual("IRSICMNO"))) == 0 || util::trim(text(t->FIELDGET(Usual("IRSICMSR")))).empty())
      continue;
    t->FIELDPUT(Usual("IRSICMSERI"), Usual(series));
    if (!t->COMMIT()) {
      log_failure(t->full_name() + " record " + std::to_string(t->RECNO()) + ": series not written");
      all = false;
    }
  }
  t->CLOSE();
  return all;
}

// ============================================================ CURATES

std::string name_by_code(const rt::Ref<DBFSERVER>& table, const Usual& code, const char* name_field) {
  if (!table || !table->USED()) return {};
  table->SEEK(code, Usual(false));
  return text(table->FIELDGET(Usual(name_field)));
}

const rt::ClassInfo& CURATES::klass() {
  static const rt::ClassInfo c =
      table_class<CURATES>("CURATES", PDBFSERVER::klass())
          .access("CUNAME", [](rt::Object& o) { return Usual(static_cast<CURATES&>(o).CUNAME()); })
          .access("PDNAME", [](rt::Object& o) { return Usual(static_cast<CURATES&>(o).PDNAME()); })
          .ivar(
              "CUSTTBL", [](rt::Object& o) { return Usual(rt::Ref<rt::Object>(static_cast<CURATES&>(o).CUSTTBL)); },
              [](rt::Object& o, const Usual& v) { static_cast<CURATES&>(o).CUSTTBL = server_of(v); })
          .ivar(
              "PRODTBL", [](rt::Object& o) { return Usual(rt::Ref<rt::Object>(static_cast<CURATES&>(o).PRODTBL)); },
              [](rt::Object& o, const Usual& v) { static_cast<CURATES&>(o).PRODTBL = server_of(v); });
  return c;
}

Array CURATES::FIELDDESC() const {
  return Array{field_row<CHARACTER7>("CUCODE", "Customer Code"), field_row<CHARACTER12>("PDCODE", "Product Code"),
               field_row<RATEFS>("MRP", "MRP"), field_row<RATEFS>("SPRICE", "Sales Price"),
               field_row<RATEFS>("TPRICE", "Trade Price")};
}

Array CURATES::INDEXLIST() const { return index_file("CURATES.CDX", {tag_row("CU_RT", "CUCODE+PDCODE+PadL(MRP,10)")}); }

std::string CURATES::CUNAME() { return name_by_code(CUSTTBL, FIELDGET(Usual("CUCODE")), "CUNAME"); }
std::string CURATES::PDNAME() { return name_by_code(PRODTBL, FIELDGET(Usual("PDCODE")), "PDNAME"); }

}  // namespace quim::data::inventory
