#include "maintenance/masterupd/partylink.h"

#include "data/opened_table.h"
#include "data/fieldspecs.h"
#include "maintenance/reposting/frame.h"
#include "ui/browse/columns.h"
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

const PartyNames kCustomer{"CUSTOMER", "CUCODE", "CUNAME", "ECUST", "CU_CD", "CU_EM", "Customer"};
const PartyNames kSupplier{"SUPPLIER", "SUCODE", "SUNAME", "ESUP", "SU_CD", "SU_EM", "Supplier"};

std::string field_text(data::DBFSERVER& s, const char* field) {
  return util::trim(rt::text_or_empty(s.FIELDGET(Usual(field))));
}

// The record numbers of the parties whose code field holds `code` exactly.
std::vector<std::int64_t> holders(data::DBFSERVER& s, const PartyNames& n, const std::string& code) {
  std::vector<std::int64_t> found;
  s.SETORDER(Usual(n.link_tag));
  s.SEEK(Usual(code), Usual(true));
  for (; !s.EOF_() && field_text(s, n.link) == code; s.SKIP(1)) found.push_back(s.RECNO());
  return found;
}

std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

}  // namespace

const PartyNames& party_names(PartySide side) { return side == PartySide::Customer ? kCustomer : kSupplier; }

LinkOutcome set_party_link(PartySide side, std::string_view party_code, std::string_view link_code) {
  const PartyNames& n = party_names(side);
  LinkOutcome out;
  const std::string code = util::trim(link_code);
  if (code.size() > kLinkCodeWidth) {
    out.reason = "The code \"" + code + "\" is longer than " + std::to_string(kLinkCodeWidth) + " characters.";
    return out;
  }
  const std::string party = util::trim(party_code);
  data::OpenedTable<data::DBFSERVER> t(data::create_table(Symbol(n.table), data::unopened()),
                                       {.order = Usual(n.code_tag), .quiet = true});
  if (!t) {
    out.reason = std::string("The ") + n.noun + " table could not be opened: " + t.failure();
    return out;
  }
  if (party.empty() || !t->SEEK(Usual(party)) || field_text(*t, n.code) != party) {
    out.reason = std::string(n.noun) + " \"" + party + "\" is not in the " + n.noun + " table.";
    return out;
  }
  const std::int64_t target = t->RECNO();
  std::vector<std::int64_t> others;
  if (!code.empty())
    for (std::int64_t r : holders(*t, n, code))
      if (r != target) others.push_back(r);

  // Every record the change touches is held before the first write; the
  // records others hold are all named, not only the first.
  reposting::DocumentLock lock;
  std::vector<std::int64_t> all{target};
  all.insert(all.end(), others.begin(), others.end());
  for (std::int64_t r : all) {
    bool held = false;
    if (lock.held()) {
      held = lock.hold(*t, r);
    } else {
      reposting::DocumentLock probe;
      held = probe.hold(*t, r);
    }
    if (!held) {
      t->GOTO(r);
      out.not_locked.push_back(field_text(*t, n.code));
    }
  }
  if (!out.not_locked.empty()) {
    out.reason = "Locked by another station: " + join(out.not_locked) + ". Nothing was changed.";
    return out;
  }
  for (std::int64_t r : others) {
    t->GOTO(r);
    out.cleared.push_back(field_text(*t, n.code));
    t->FIELDPUT(Usual(n.link), Usual(""));
  }
  t->GOTO(target);
  t->FIELDPUT(Usual(n.link), Usual(code));
  t->COMMIT();
  lock.release();
  out.written = true;
  return out;
}

// ============================================================ the link lists

rt::Array PartyLinkBrowser::GETBROWSERCOL() const {
  const PartyNames& n = party_names(side_);
  const std::string noun = n.noun;
  static const std::string cu_head = "EVoranCustomer Code", su_head = "EVoranSupplier Code";
  static const std::string cu_code = "Branch Customer Code", su_code = "Branch Supplier Code";
  static const std::string cu_name = "Branch Customer Name", su_name = "Branch Supplier Name";
  const bool cu = side_ == PartySide::Customer;
  return Array{ui::column((cu ? cu_head : su_head).c_str(), n.link, 20),
               ui::column((cu ? cu_code : su_code).c_str(), n.code, 14),
               ui::column((cu ? cu_name : su_name).c_str(), n.name, 20)};
}

bool PartyLinkBrowser::POSTINIT(Ref<gui::Window> owner, const Usual& id, const Ref<util::TableServer>&,
                                const Usual& extra, ui::ListOptions options) {
  const PartyNames& n = party_names(side_);
  set_caption(side_ == PartySide::Customer ? "Customer Link List" : "Supplier Link List");
  // The list works on its own shared open of the party table; a company
  // without the file shows an empty list.
  parties_ = data::create_table(Symbol(n.table), data::unopened());
  bool missing = false;
  std::string failure = parties_ ? "" : "no such table in this version";
  if (parties_) data::open_as(*parties_, {.order = Usual(n.code_tag), .optional = true, .quiet = true}, &missing, &failure);
  if (!failure.empty()) ui::boxes::error(owner.get(), std::string("The ") + n.noun + " table could not be opened: " + failure);
  if (ODCBROWSER && parties_ && parties_->USED())
    ODCBROWSER->USEWITHFS(Ref<util::TableServer>(parties_), {}, {}, {}, Usual(GETBROWSERCOL()));
  options.add = false;
  options.modify = true;
  options.remove = true;
  options.print = true;
  Ref<data::DBFSERVER> shown = parties_ && parties_->USED() ? parties_ : Ref<data::DBFSERVER>();
  return ui::TBTABLE::POSTINIT(std::move(owner), id, shown, extra, options);
}

std::string PartyLinkBrowser::highlighted_code() {
  data::DBFSERVER* s = parties_.get();
  if (!s || !s->USED()) return {};
  if (auto* g = dynamic_cast<gui::Grid*>(ODCBROWSER.get()))
    if (const Usual pos = g->current_position(); pos.is_number() && pos.as_long() > 0) s->GOTO(pos.as_long());
  if (s->EOF_() || s->BOF()) return {};
  s->SKIP(0);
  return field_text(*s, party_names(side_).code);
}

bool PartyLinkBrowser::change_link(std::string_view link_code) {
  Ref<PartyLinkBrowser> keep(this);
  const std::string party = highlighted_code();
  if (party.empty()) return false;
  const std::int64_t here = parties_->RECNO();
  const LinkOutcome r = set_party_link(side_, party, link_code);
  if (!r.written) {
    ui::boxes::error(this, r.reason);
    return false;
  }
  parties_->GOTO(here);
  parties_->SKIP(0);
  if (ODCBROWSER) ODCBROWSER->FOLLOWSERVER();
  if (!r.cleared.empty())
    ui::boxes::info(this, "Code Moved",
                    "The code was taken from " + join(r.cleared) + ", which held it before.");
  return true;
}

bool PartyLinkBrowser::TBMODIFY() {
  Ref<PartyLinkBrowser> keep(this);
  const std::string party = highlighted_code();
  if (party.empty()) return false;
  const PartyNames& n = party_names(side_);
  const std::string current = field_text(*parties_, n.link);
  auto box = ui::INPUTBOX::make(Ref<gui::Window>(this));
  const std::string caption = std::string("EVoran ") + n.noun + " Code : " + party;
  const Usual answer = box->SHOWMODAL(caption, rt::make_ref<data::CHARACTER20>(), Usual(current), true);
  if (!box->OKPRESSED) return false;
  const std::string typed = util::trim(rt::text_or_empty(answer));
  if (typed.empty()) {
    ui::boxes::error(this, std::string("Empty ") + n.noun + " Code");
    return false;
  }
  return change_link(typed);
}

bool PartyLinkBrowser::TBREMOVE() {
  Ref<PartyLinkBrowser> keep(this);
  const std::string party = highlighted_code();
  if (party.empty()) return false;
  const PartyNames& n = party_names(side_);
  if (field_text(*parties_, n.link).empty()) return false;
  if (!ui::boxes::yes_no(this, "Remove Link",
                         "Remove the ordering-service code of " + std::string(n.noun) + " " + party + "?"))
    return false;
  return change_link("");
}

void PartyLinkBrowser::DESTROY() {
  Ref<PartyLinkBrowser> keep(this);
  ui::TBTABLE::DESTROY();
  if (parties_ && parties_->USED()) parties_->CLOSE();
}

namespace {
template <class T>
rt::ClassInfo link_class(const char* name) {
  auto self = [](rt::Object& o) -> PartyLinkBrowser& { return static_cast<PartyLinkBrowser&>(o); };
  return rt::ClassInfo(name, &ui::TBTABLE::klass())
      .factory([] { return Ref<rt::Object>(rt::make_ref<T>()); })
      .method("GETBROWSERCOL", [self](rt::Object& o, Args) { return Usual(self(o).GETBROWSERCOL()); })
      .method("TBADD", [self](rt::Object& o, Args) { return Usual(self(o).TBADD()); })
      .method("TBMODIFY", [self](rt::Object& o, Args) { return Usual(self(o).TBMODIFY()); })
      .method("TBREMOVE", [self](rt::Object& o, Args) { return Usual(self(o).TBREMOVE()); });
}
}  // namespace

const rt::ClassInfo& CULINKBROWSER::klass() {
  static const rt::ClassInfo c = link_class<CULINKBROWSER>("CULINKBROWSER");
  return c;
}

const rt::ClassInfo& SULINKBROWSER::klass() {
  static const rt::ClassInfo c = link_class<SULINKBROWSER>("SULINKBROWSER");
  return c;
}

void register_party_link_classes() {
  rt::register_class(CULINKBROWSER::klass());
  rt::register_class(SULINKBROWSER::klass());
  for (const rt::ClassInfo* c : {&CHANGECUCODEBROWSER::klass(), &CHANGESUCODEBROWSER::klass(), &EXCUSTLIST::klass(),
                                 &EXSUPLIST::klass()})
    rt::register_class(*c);
}

}  // namespace quim::maintenance::masterupd
