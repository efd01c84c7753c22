// The mapping lists an importer of ordering-service documents opens, and
// their in-memory tables.
#include "maintenance/masterupd/partylink.h"
#include "ui/dialogs/param_boxes.h"
#include "util/strings.h"

namespace quim::maintenance::masterupd {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

std::string cell(const rt::Array& row, std::size_t i) {
  return i <= row.size() ? util::trim(rt::text_or_empty(row[i])) : std::string();
}

Array mapping_structure(PartySide side) {
  const PartyNames& n = party_names(side);
  return Array{Array{n.link, "C", 20L, 0L}, Array{n.code, "C", 7L, 0L}, Array{n.name, "C", 40L, 0L}};
}

const char* array_name(PartySide side) { return side == PartySide::Customer ? "MCUARRAY" : "MSUARRAY"; }

}  // namespace

std::vector<MappingRow> mapping_rows(const rt::Array& rows) {
  std::vector<MappingRow> out;
  for (std::size_t i = 1; i <= rows.size(); ++i) {
    if (!rows[i].is_array()) continue;
    const rt::Array& r = rows[i].as_array();
    out.push_back({cell(r, 1), cell(r, 2), cell(r, 3)});
  }
  return out;
}

MappingOutcome store_mapping(PartySide side, const std::vector<MappingRow>& rows) {
  MappingOutcome out;
  if (side == PartySide::Supplier)
    for (const MappingRow& r : rows)
      if (r.branch.empty()) {
        out.refused = true;
        out.refusal = "Specify Branch Supplier Code for All Suppliers";
        return out;
      }
  for (const MappingRow& r : rows) {
    if (r.branch.empty()) continue;
    const LinkOutcome l = set_party_link(side, r.branch, r.outside);
    if (l.written)
      ++out.stored;
    else
      out.not_stored.push_back(r.outside + ": " + l.reason);
  }
  return out;
}

EXCUSTLIST::EXCUSTLIST() : ui::BARRAYSERVER(mapping_structure(PartySide::Customer)) {}
EXSUPLIST::EXSUPLIST() : ui::BARRAYSERVER(mapping_structure(PartySide::Supplier)) {}

const rt::ClassInfo& EXCUSTLIST::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("EXCUSTLIST", &ui::BARRAYSERVER::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<EXCUSTLIST>());
  });
  return c;
}
const rt::ClassInfo& EXSUPLIST::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("EXSUPLIST", &ui::BARRAYSERVER::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<EXSUPLIST>());
  });
  return c;
}

bool PartyMappingBrowser::POSTINIT(Ref<gui::Window> owner, const Usual& id, const Ref<util::TableServer>&,
                                   const Usual& extra, ui::ListOptions options) {
  const bool cu = side_ == PartySide::Customer;
  const PartyNames& n = party_names(side_);
  if (cu)
    rows_ = rt::make_ref<EXCUSTLIST>();
  else
    rows_ = rt::make_ref<EXSUPLIST>();
  if (extra.is_object()) OPIIMPORT = extra.as_object();
  // The list works on the importer's own rows.
  Usual given = OPIIMPORT ? OPIIMPORT->get(Symbol(array_name(side_))) : Usual();
  rows_->USE(given.is_array() ? given.as_array() : Array{});
  set_caption(cu ? "Customer Code Mapping" : "Supplier Code Mapping");
  TBWINDOWSYM = Symbol(cu ? "CHANGECUCODEWINDOW" : "CHANGESUCODEWINDOW");
  DBLIBSTYLE = true;
  if (ODCBROWSER)
    ODCBROWSER->USEWITHFS(Ref<util::TableServer>(rows_.get()), {}, {}, {},
                          Usual(Array{Array{cu ? "Customer Code" : "Supplier Code", Symbol(n.link), 20L},
                                      Array{cu ? "Branch Customer Code" : "Branch Supplier Code", Symbol(n.code), 20L},
                                      Array{cu ? "Branch Customer Name" : "Branch Supplier Name", Symbol(n.name), 20L}}));
  options.add = false;
  options.modify = true;
  options.remove = false;
  const bool ok = ui::TBTABLE::POSTINIT(std::move(owner), id, rows_, Usual(), options);
  DISABLEADDBUTTON();
  DISABLEREMOVEBUTTON();
  return ok;
}

bool PartyMappingBrowser::store() {
  Ref<PartyMappingBrowser> keep(this);
  const rt::Array rows = rows_->data();
  const MappingOutcome r = store_mapping(side_, mapping_rows(rows));
  if (r.refused) {
    ui::boxes::error(this, r.refusal);
    return false;
  }
  if (OPIIMPORT) OPIIMPORT->set(Symbol(array_name(side_)), Usual(rows));
  if (!r.not_stored.empty()) {
    // One box for every row left out; the list stays so the user can try
    // again once the other stations let go.
    std::string text = "These codes were not stored:";
    for (const std::string& line : r.not_stored) text += "\n" + line;
    ui::boxes::error(this, text);
    return false;
  }
  if (side_ == PartySide::Customer && OPIIMPORT) OPIIMPORT->send(Symbol("RUN"));
  return true;
}

bool PartyMappingBrowser::TBEXIT() {
  Ref<PartyMappingBrowser> keep(this);
  // Nothing is stored while a row is being edited.
  if (auto* form = dynamic_cast<gui::Window*>(TBWINDOW.get()); form && !form->destroyed() && form->visible())
    return false;
  if (!store()) return false;
  return ui::TBTABLE::TBEXIT();
}

bool PartyMappingBrowser::QUERYCLOSE() {
  Ref<PartyMappingBrowser> keep(this);
  if (!ui::TBTABLE::QUERYCLOSE()) return false;
  return store();
}

}  // namespace quim::maintenance::masterupd
