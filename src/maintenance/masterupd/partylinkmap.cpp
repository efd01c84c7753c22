#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "maintenance/masterupd/partylink.h"
#include "ui/dialogs/inputbox.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/grid/grid.h"
#include "util/strings.h"

namespace quim::maintenance::masterupd {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

using Args = std::span<const Usual>;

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
  if (ODCBROWSER)
    ODCBROWSER->USEWITHFS(Ref<util::TableServer>(rows_.get()), {}, {}, {},
                          Usual(Array{Array{cu ? "Customer Code" : "Supplier Code", Symbol(n.link), 20L},
                                      Array{cu ? "Branch Customer Code" : "Branch Supplier Code", Symbol(n.code), 20L},
                                      Array{cu ? "Branch Customer Name" : "Branch Supplier Name", Symbol(n.name), 20L}}));
  options.add = false;
  options.modify = true;
  options.remove = false;
  return ui::TBTABLE::POSTINIT(std::move(owner), id, rows_, Usual(), options);
}

bool PartyMappingBrowser::assign_branch(std::string_view branch_code) {
  const PartyNames& n = party_names(side_);
  if (auto* g = dynamic_cast<gui::Grid*>(ODCBROWSER.get()))
    if (const Usual pos = g->current_position(); pos.is_number() && pos.as_long() > 0) rows_->GOTO(pos.as_long());
  if (rows_->EOF_()) return false;
  const std::string code = util::trim(branch_code);
  if (code.empty()) {
    ui::boxes::error(this, std::string("Empty ") + n.noun + " Code");
    return false;
  }
  data::OpenedTable<data::DBFSERVER> t(data::create_table(Symbol(n.table), data::unopened()),
                                       {.order = Usual(n.code_tag), .quiet = true});
  if (!t || !t->SEEK(Usual(code)) || util::trim(rt::text_or_empty(t->FIELDGET(Usual(n.code)))) != code) {
    ui::boxes::error(this, std::string(n.noun) + " \"" + code + "\" is not in the " + n.noun + " table.");
    return false;
  }
  rows_->FIELDPUT(Usual(n.code), Usual(code));
  rows_->FIELDPUT(Usual(n.name), t->FIELDGET(Usual(n.name)));
  rows_->COMMIT();
  if (ODCBROWSER) ODCBROWSER->FOLLOWSERVER();
  return true;
}

bool PartyMappingBrowser::TBMODIFY() {
  Ref<PartyMappingBrowser> keep(this);
  const PartyNames& n = party_names(side_);
  if (auto* g = dynamic_cast<gui::Grid*>(ODCBROWSER.get()))
    if (const Usual pos = g->current_position(); pos.is_number() && pos.as_long() > 0) rows_->GOTO(pos.as_long());
  if (rows_->EOF_()) return false;
  auto box = ui::INPUTBOX::make(Ref<gui::Window>(this));
  const std::string caption = std::string("Branch ") + n.noun + " Code : " +
                              util::trim(rt::text_or_empty(rows_->FIELDGET(Usual(n.link))));
  const Usual answer = box->SHOWMODAL(caption, rt::make_ref<data::CHARACTER7>(), rows_->FIELDGET(Usual(n.code)), true);
  if (!box->OKPRESSED) return false;
  return assign_branch(rt::text_or_empty(answer));
}

bool PartyMappingBrowser::TBEXIT() {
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
  return ui::TBTABLE::TBEXIT();
}

namespace {
template <class T>
rt::ClassInfo mapping_class(const char* name) {
  auto self = [](rt::Object& o) -> PartyMappingBrowser& { return static_cast<PartyMappingBrowser&>(o); };
  return rt::ClassInfo(name, &ui::TBTABLE::klass())
      .factory([] { return Ref<rt::Object>(rt::make_ref<T>()); })
      .method("TBADD", [self](rt::Object& o, Args) { return Usual(self(o).TBADD()); })
      .method("TBMODIFY", [self](rt::Object& o, Args) { return Usual(self(o).TBMODIFY()); })
      .method("TBREMOVE", [self](rt::Object& o, Args) { return Usual(self(o).TBREMOVE()); })
      .method("TBEXIT", [self](rt::Object& o, Args) { return Usual(self(o).TBEXIT()); });
}
}  // namespace

const rt::ClassInfo& CHANGECUCODEBROWSER::klass() {
  static const rt::ClassInfo c = mapping_class<CHANGECUCODEBROWSER>("CHANGECUCODEBROWSER");
  return c;
}
const rt::ClassInfo& CHANGESUCODEBROWSER::klass() {
  static const rt::ClassInfo c = mapping_class<CHANGESUCODEBROWSER>("CHANGESUCODEBROWSER");
  return c;
}

}  // namespace quim::maintenance::masterupd
