#include "data/inventory/parties/paimport.h"

#include <cmath>
#include <string>

#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/lookups.h"
#include "data/inventory/masters/masterdesc.h"
#include "platform/runtime/symbol.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Usual;

namespace {

int index_of(std::string_view name) {
  const std::string wanted = rt::upper_ascii(util::trim(name));
  for (std::size_t i = 0; i < PAIMPORT::kFields.size(); ++i)
    if (wanted == PAIMPORT::kFields[i]) return static_cast<int>(i);
  return -1;
}

}  // namespace

const rt::ClassInfo& PAIMPORT::klass() {
  static const rt::ClassInfo c = [] {
    rt::ClassInfo info("PAIMPORT");
    std::move(info).factory([] { return rt::Ref<rt::Object>(rt::make_ref<PAIMPORT>()); });
    for (const char* name : kFields) {
      const std::string n = name;
      std::move(info).ivar(
          n, [n](rt::Object& o) { return Usual(static_cast<PAIMPORT&>(o).field(n)); },
          [n](rt::Object& o, const Usual& v) { static_cast<PAIMPORT&>(o).set_field(n, text_of(v)); });
    }
    return info;
  }();
  return c;
}

const std::string& PAIMPORT::field(std::string_view name) const {
  static const std::string none;
  const int i = index_of(name);
  return i < 0 ? none : values_[static_cast<std::size_t>(i)];
}

void PAIMPORT::set_field(std::string_view name, std::string value) {
  const int i = index_of(name);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = std::move(value);
}

rt::Ref<PAIMPORT> party_import(DBFSERVER& party, const PartyImportFields& f) {
  rt::Ref<PAIMPORT> r = rt::make_ref<PAIMPORT>();
  auto text = [&](const char* field) { return text_of(party.FIELDGET(Usual(field))); };
  const double group = number_of(party.FIELDGET(Usual(f.group)));
  std::string code = std::to_string(static_cast<long long>(std::llround(group)));
  if (code.size() < 5) code.insert(0, 5 - code.size(), '0');

  r->set_field("CSCD", text(f.code));
  r->set_field("CSPFCD", code);
  r->set_field("CSNAME", text(f.name));
  r->set_field("CSPNAME", text(f.print_name));
  r->set_field("CSADDR1", text(f.address1));
  r->set_field("CSADDR2", text(f.address2));
  r->set_field("CSADDR3", text(f.address3));
  r->set_field("CSADDR4", text(f.person));
  r->set_field("CSSTATION", text(f.station));
  r->set_field("CSPINCODE", text(f.pin));
  r->set_field("CSPHONE1", text(f.phone1));
  r->set_field("CSPHONE2", text(f.phone2));
  r->set_field("CSFAX", text(f.fax));

  rt::Ref<DBFSERVER> schedule = desc::open_by_file(party.DBFPATH(), "SCHEDULE", false, true);
  if (schedule) {
    util::CloseOnExit close(*schedule);
    if (has_tag(*schedule, "SC_SR") && schedule->SETORDER(Usual("SC_SR")) && schedule->SEEK(Usual(group)))
      r->set_field("CSPFNAME", text_of(schedule->FIELDGET(Usual("SCNAME"))));
  }
  return r;
}

}  // namespace quim::data::inventory
