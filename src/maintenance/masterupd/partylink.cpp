#include "maintenance/masterupd/partylink.h"

#include "data/opened_table.h"
#include "inventory/lookupfields.h"
#include "maintenance/reposting/frame.h"
#include "ui/browse/columns.h"
#include "ui/dialogs/param_boxes.h"
#include "util/server_guards.h"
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

std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

// What one change of a party's code touches: the party itself first, then
// every other party holding the code, each locked into `lock`. `out` says
// why nothing may be written, naming every record another station holds
// (not only the first).
struct LinkPlan {
  std::string code;
  std::vector<std::int64_t> others;
};

bool plan_link(const PartyNames& n, data::DBFSERVER& t, std::int64_t target, std::string_view link_code,
               reposting::DocumentLock& lock, LinkPlan& plan, LinkOutcome& out) {
  plan.code = util::trim(link_code);
  if (plan.code.size() > kLinkCodeWidth) {
    out.reason = "The code \"" + plan.code + "\" is longer than " + std::to_string(kLinkCodeWidth) + " characters.";
    return false;
  }
  if (!plan.code.empty()) {
    t.SETORDER(Usual(n.link_tag));
    t.SEEK(Usual(plan.code), Usual(true));
    for (; !t.EOF_() && field_text(t, n.link) == plan.code; t.SKIP(1))
      if (t.RECNO() != target) plan.others.push_back(t.RECNO());
  }
  // The party comes first: a lock this open held on it before stays held
  // through the probes that follow a refusal.
  std::vector<std::int64_t> all{target};
  all.insert(all.end(), plan.others.begin(), plan.others.end());
  for (std::int64_t r : all) {
    bool held = false;
    if (lock.held()) {
      held = lock.hold(t, r);
    } else {
      reposting::DocumentLock probe;
      held = probe.hold(t, r);
    }
    if (!held) {
      t.GOTO(r);
      out.not_locked.push_back(field_text(t, n.code));
    }
  }
  if (!out.not_locked.empty()) {
    out.reason = "Locked by another station: " + join(out.not_locked) + ". Nothing was changed.";
    return false;
  }
  return true;
}

// The record of the party `party` in `t`, which stands in code order; 0,
// with `reason` set, when there is none.
std::int64_t find_party(const PartyNames& n, data::DBFSERVER& t, const std::string& party, std::string& reason) {
  if (party.empty() || !t.SEEK(Usual(party)) || field_text(t, n.code) != party) {
    reason = std::string(n.noun) + " \"" + party + "\" is not in the " + n.noun + " table.";
    return 0;
  }
  return t.RECNO();
}

}  // namespace

const PartyNames& party_names(PartySide side) { return side == PartySide::Customer ? kCustomer : kSupplier; }

LinkOutcome set_party_link(PartySide side, data::DBFSERVER& t, std::int64_t target, std::string_view link_code) {
  const PartyNames& n = party_names(side);
  LinkOutcome out;
  util::PreservedServer keep(t);
  {
    reposting::DocumentLock lock;
    LinkPlan plan;
    if (!plan_link(n, t, target, link_code, lock, plan, out)) return out;
    for (std::int64_t r : plan.others) {
      t.GOTO(r);
      // Changed at another station since it was found: left as it is now.
      if (field_text(t, n.link) != plan.code) continue;
      out.cleared.push_back(field_text(t, n.code));
      t.FIELDPUT(Usual(n.link), Usual(""));
    }
    t.GOTO(target);
    t.FIELDPUT(Usual(n.link), Usual(plan.code));
    t.COMMIT();
  }
  out.written = true;
  return out;
}

LinkOutcome set_party_link(PartySide side, std::string_view party_code, std::string_view link_code) {
  const PartyNames& n = party_names(side);
  LinkOutcome out;
  data::OpenedTable<data::DBFSERVER> t(data::create_table(Symbol(n.table), data::unopened()),
                                       {.order = Usual(n.code_tag), .quiet = true});
  if (!t) {
    out.reason = std::string("The ") + n.noun + " table could not be opened: " + t.failure();
    return out;
  }
  const std::int64_t target = find_party(n, *t, util::trim(party_code), out.reason);
  if (target == 0) return out;
  return set_party_link(side, *t, target, link_code);
}

std::string party_link_refusal(PartySide side, data::DBFSERVER& t, std::int64_t target, std::string_view link_code) {
  util::PreservedServer keep(t);
  reposting::DocumentLock lock;
  LinkPlan plan;
  LinkOutcome out;
  plan_link(party_names(side), t, target, link_code, lock, plan, out);
  return out.reason;
}

std::string branch_refusal(PartySide side, std::string_view branch_code) {
  const PartyNames& n = party_names(side);
  const std::string code = util::trim(branch_code);
  if (code.empty()) return std::string("Empty ") + n.noun + " Code";
  data::OpenedTable<data::DBFSERVER> t(data::create_table(Symbol(n.table), data::unopened()),
                                       {.access = data::Access::ReadOnly, .order = Usual(n.code_tag), .quiet = true});
  if (!t) return std::string("The ") + n.noun + " table could not be opened: " + t.failure();
  std::string reason;
  find_party(n, *t, code, reason);
  return reason;
}

// ============================================================ the link lists

rt::Array PartyLinkBrowser::GETBROWSERCOL() const {
  const PartyNames& n = party_names(side_);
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
  TBWINDOWSYM = Symbol(side_ == PartySide::Customer ? "CHANGECUCODEWINDOW" : "CHANGESUCODEWINDOW");
  DBLIBSTYLE = true;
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

bool PartyLinkBrowser::TBREMOVE() {
  Ref<PartyLinkBrowser> keep(this);
  data::DBFSERVER* s = parties_.get();
  if (!s || !s->USED() || ISEOF()) return false;
  s->SKIP(0);
  const PartyNames& n = party_names(side_);
  const std::string party = field_text(*s, n.code);
  if (party.empty() || field_text(*s, n.link).empty()) return false;
  if (!ui::boxes::yes_no(this, "Remove Link",
                         "Remove the ordering-service code of " + std::string(n.noun) + " " + party + "?"))
    return false;
  const LinkOutcome r = set_party_link(side_, *s, s->RECNO(), "");
  if (!r.written) {
    ui::boxes::error(this, r.reason);
    return false;
  }
  s->SKIP(0);
  if (ODCBROWSER) ODCBROWSER->FOLLOWSERVER();
  return true;
}

void PartyLinkBrowser::DESTROY() {
  Ref<PartyLinkBrowser> keep(this);
  ui::TBTABLE::DESTROY();
  if (parties_ && parties_->USED()) parties_->CLOSE();
}

// ============================================================ the classes

namespace {

// The four lists are made by class name; the base list's operations reach
// each one's own by its virtual functions.
template <class T>
rt::ClassInfo party_list_class(const char* name) {
  return rt::ClassInfo(name, &ui::TBTABLE::klass()).factory([] { return Ref<rt::Object>(rt::make_ref<T>()); });
}

template <class T>
rt::ClassInfo link_list_class(const char* name) {
  return party_list_class<T>(name).method(
      "GETBROWSERCOL", [](rt::Object& o, Args) { return Usual(static_cast<T&>(o).GETBROWSERCOL()); });
}

}  // namespace

const rt::ClassInfo& CULINKBROWSER::klass() {
  static const rt::ClassInfo c = link_list_class<CULINKBROWSER>("CULINKBROWSER");
  return c;
}

const rt::ClassInfo& SULINKBROWSER::klass() {
  static const rt::ClassInfo c = link_list_class<SULINKBROWSER>("SULINKBROWSER");
  return c;
}

const rt::ClassInfo& CHANGECUCODEBROWSER::klass() {
  static const rt::ClassInfo c = party_list_class<CHANGECUCODEBROWSER>("CHANGECUCODEBROWSER");
  return c;
}

const rt::ClassInfo& CHANGESUCODEBROWSER::klass() {
  static const rt::ClassInfo c = party_list_class<CHANGESUCODEBROWSER>("CHANGESUCODEBROWSER");
  return c;
}

void register_party_link_classes() {
  // The forms' look-up fields and the lists they open.
  inventory::register_lookup_field_classes();
  for (const rt::ClassInfo* c :
       {&CULINKBROWSER::klass(), &SULINKBROWSER::klass(), &CHANGECUCODEBROWSER::klass(), &CHANGESUCODEBROWSER::klass(),
        &EXCUSTLIST::klass(), &EXSUPLIST::klass(), &CHANGECUCODEWINDOW::klass(), &CHANGESUCODEWINDOW::klass()})
    rt::register_class(*c);
}

}  // namespace quim::maintenance::masterupd
