#include "data/inventory/masters/transporters.h"

#include "data/fieldspecs.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Usual;
using namespace desc;

namespace {

struct NameFill {
  const char* order;
  const char* customer_name;                      // CUTRANS or CUBANK
  std::initializer_list<std::pair<const char*, const char*>> copy;  // {own field, customer field}
};

// Fills a new name list from the customers: one row per distinct name (as
// stored, case kept), the first customer naming it giving the rest.
void fill_from_customers(DBFSERVER& self, const NameFill& fill) {
  rt::Ref<DBFSERVER> own = self.OPENNEW(Usual(fill.order));
  if (!own || !own->USED()) return;
  rt::Ref<DBFSERVER> customers = open_by_file(self.DBFPATH(), "CUSTOMER", false, true);
  if (customers) {
    for (customers->GOTOP(); !customers->EOF_(); customers->SKIP()) {
      const std::string name = text(customers->FIELDGET(Usual(fill.customer_name)));
      if (util::trim(name).empty()) continue;
      if (own->SEEK(Usual(name), Usual(false)) && !own->EOF_()) continue;
      if (!own->APPEND()) break;
      for (const auto& [mine, theirs] : fill.copy) own->FIELDPUT(Usual(mine), customers->FIELDGET(Usual(theirs)));
      own->COMMITANDUNLOCK();
    }
    customers->CLOSE();
  }
  own->CLOSE();
}

}  // namespace

const rt::ClassInfo& TRANMAS::klass() {
  static const rt::ClassInfo c = table_class<TRANMAS>("TRANMAS");
  return c;
}
Array TRANMAS::FIELDDESC() const {
  return Array{field_row<CHARACTER30>("TRANNAME", "Name"), field_row<CHARACTER30>("TRANADD1", "Address1"),
               field_row<CHARACTER30>("TRANADD2", "Address2"), field_row<CHARACTER30>("TRANADD3", "Address3"),
               field_row<CHARACTER15>("TRANSTN", "Station")};
}
Array TRANMAS::INDEXLIST() const { return index_file("TRANMAS.CDX", {tag_row("TR_NM", "TRANNAME")}); }
bool TRANMAS::POSTCHANGENEWDBF(const Usual& progress) {
  fill_from_customers(*this, {"TR_NM", "CUTRANS", {{"TRANNAME", "CUTRANS"}, {"TRANSTN", "CUSTATION"}}});
  return DBFSERVER::POSTCHANGENEWDBF(progress);
}

const rt::ClassInfo& BANKMAS::klass() {
  static const rt::ClassInfo c = table_class<BANKMAS>("BANKMAS");
  return c;
}
Array BANKMAS::FIELDDESC() const {
  return Array{field_row<CHARACTER30>("BANKNAME", "Name"), field_row<CHARACTER30>("BANKADD1", "Address1"),
               field_row<CHARACTER30>("BANKADD2", "Address2"), field_row<CHARACTER30>("BANKADD3", "Address3"),
               field_row<CHARACTER15>("BANKSTN", "Station")};
}
Array BANKMAS::INDEXLIST() const { return index_file("BANKMAS.CDX", {tag_row("BK_NM", "BANKNAME")}); }
bool BANKMAS::POSTCHANGENEWDBF(const Usual& progress) {
  fill_from_customers(*this, {"BK_NM",
                              "CUBANK",
                              {{"BANKNAME", "CUBANK"}, {"BANKADD1", "CUBADDRESS"}, {"BANKSTN", "CUSTATION"}}});
  return DBFSERVER::POSTCHANGENEWDBF(progress);
}

const rt::ClassInfo& TCSINFO::klass() {
  static const rt::ClassInfo c = table_class<TCSINFO>("TCSINFO");
  return c;
}
Array TCSINFO::FIELDDESC() const {
  return Array{field_row<CHARACTER7>("TCSCUCODE", "Customer Code"), field_row<NUMERIC5_2>("TCSRATE", "Rate"),
               field_row<NUMERIC5_2>("TCSSCRATE", "Surcharge Rate"),
               field_row<NUMERIC5_2>("TCSEDUCES", "Education Cess")};
}
Array TCSINFO::INDEXLIST() const { return index_file("TCSINFO.CDX", {tag_row("TC_CU", "TCSCUCODE")}); }

}  // namespace quim::data::inventory
