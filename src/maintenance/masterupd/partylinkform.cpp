// The entry form of the mapping and link lists: one row, its ordering-service
// code and its branch party, the party chosen by code or by name.
#include <vector>

#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "inventory/lookupfields.h"
#include "maintenance/masterupd/partylink.h"
#include "platform/gui/dialog_template.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/strings.h"

namespace quim::maintenance::masterupd {

using data::accounting::padded;
using gui::ControlTemplate;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace tpl = gui::tpl;

namespace {

using Args = std::span<const Usual>;

// The names of one side's form and its controls.
struct FormNames {
  const char* layout;
  const char* caption;
  const char* outside_label_name;
  const char* outside_label;
  const char* outside_code;  // the ordering-service code
  const char* outside_name;  // the ordering-service party's name
  const char* branch_label_name;
  const char* branch_label;
  const char* branch_code;   // look-up by code
  const char* branch_name;   // look-up by name
  const char* code_class;
  const char* name_class;
};

const FormNames kCustomerForm{"ChangeCuCodeWindow", "Change Customert Code", "TXTNEWCUCD1", "EVoran Customer Code :",
                              "MCUCD",              "MCUNAME",               "TXTNEWCUCD",  "Branch Customer Code :",
                              "MNEWCUCD",           "MNEWCUNAME",            "ECUSTOMERCODESLE", "ECUSTOMERNAMESLE"};
const FormNames kSupplierForm{"ChangeSuCodeWindow", "Change Supplier Code", "TXTNEWSUCD1", "EVoran Supplier Code :",
                              "MSUCD",              "MSUNAME",              "TXTNEWSUCD",  "Branch SupplierCode :",
                              "MNEWSUCD",           "MNEWSUNAME",           "ESUPPLIERCODESLE", "ESUPPLIERNAMESLE"};

const FormNames& form_names(PartySide side) { return side == PartySide::Customer ? kCustomerForm : kSupplierForm; }

constexpr int kBranchCodeWidth = 7;
constexpr int kNameWidth = 40;

// Two rows: the ordering-service party above, the branch party below.
std::vector<ControlTemplate> form_controls(const FormNames& f) {
  const gui::Font* bold = &ui::bold_label_font();
  return {
      {"TBFIXEDTEXT", f.outside_label_name, f.outside_label, {4, 10, 94, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", f.outside_code, "", {100, 8, 50, 13}, tpl::Disabled,
       static_cast<int>(kLinkCodeWidth)},
      {"TBSINGLELINEEDIT", f.outside_name, "", {152, 8, 178, 13}, tpl::Disabled, kNameWidth},
      {"TBFIXEDTEXT", f.branch_label_name, f.branch_label, {4, 31, 94, 10}, 0, 0, -1, bold},
      {f.code_class, f.branch_code, "", {100, 29, 50, 13}, tpl::UpperCase, kBranchCodeWidth},
      {f.name_class, f.branch_name, "", {152, 29, 178, 13}, 0, kNameWidth},
  };
}

const gui::DialogTemplate& form_template(PartySide side) {
  static const std::vector<ControlTemplate> cu = form_controls(kCustomerForm);
  static const std::vector<ControlTemplate> su = form_controls(kSupplierForm);
  static const gui::DialogTemplate cu_t{kCustomerForm.layout, 333, 53, ui::dialog_font(), kCustomerForm.caption, cu};
  static const gui::DialogTemplate su_t{kSupplierForm.layout, 333, 53, ui::dialog_font(), kSupplierForm.caption, su};
  return side == PartySide::Customer ? cu_t : su_t;
}

Ref<gui::Control> make_control(const ControlTemplate& t) {
  const std::string_view k = t.klass;
  Ref<ui::TBTABLESLE> lookup;
  if (k == "ECUSTOMERCODESLE") lookup = rt::make_ref<inventory::ECUSTOMERCODESLE>(t.name);
  if (k == "ECUSTOMERNAMESLE") lookup = rt::make_ref<inventory::ECUSTOMERNAMESLE>(t.name);
  if (k == "ESUPPLIERCODESLE") lookup = rt::make_ref<inventory::ESUPPLIERCODESLE>(t.name);
  if (k == "ESUPPLIERNAMESLE") lookup = rt::make_ref<inventory::ESUPPLIERNAMESLE>(t.name);
  if (lookup) {
    // The presets (list, field spec, orders) at once; the list is made
    // once the form stands (POSTINIT).
    lookup->PREINIT();
    return lookup;
  }
  if (k != "TBSINGLELINEEDIT") return {};
  Ref<gui::Control> c = ui::make_template_control(t);
  if (auto* e = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get())) {
    if (t.text_limit == kNameWidth)
      e->FIELDSPEC(rt::make_ref<data::CHARACTER40>());
    else
      e->FIELDSPEC(rt::make_ref<data::CHARACTER20>());
  }
  return c;
}


std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

// The label of a control without its colon: "EVoran Customer Code".
std::string field_caption(const char* label) {
  std::string s = label;
  while (!s.empty() && (s.back() == ':' || s.back() == ' ')) s.pop_back();
  return s;
}

ui::TBTABLESLE* lookup_field(const gui::Window& w, const char* name) {
  return dynamic_cast<ui::TBTABLESLE*>(w.control(Symbol(name)));
}

// The party table a look-up field stands on, when open.
data::DBFSERVER* looked_up(ui::TBTABLESLE* f) {
  auto* s = f ? dynamic_cast<data::DBFSERVER*>(f->TBSERVER.get()) : nullptr;
  return s && s->USED() ? s : nullptr;
}

}  // namespace

// ============================================================ building

void PartyCodeForm::INIT() {
  const FormNames& f = form_names(side_);
  ui::build_template(*this, form_template(side_), make_control);
  set_caption(f.caption);
  HYPERLABEL(data::make_label(class_name(), f.caption, {}, f.caption));
}

bool PartyCodeForm::POSTINIT(Ref<gui::Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server,
                             const Usual& extra) {
  const FormNames& f = form_names(side_);
  const PartyNames& n = party_names(side_);
  // The code look-up opens the party table; the name look-up works on the
  // same open and its list.
  ui::TBTABLESLE* code = lookup_field(*this, f.branch_code);
  ui::TBTABLESLE* name = lookup_field(*this, f.branch_name);
  if (code) {
    code->CREATETABLE();
    if (name) name->CREATETABLE(code->TBTABLE);
  }
  const std::string noun = n.noun;
  const std::pair<const char*, std::string> labels[] = {
      {f.outside_code, field_caption(f.outside_label)},
      {f.outside_name, "EVoran " + noun + " Name"},
      {f.branch_code, "Branch " + noun + " Code"},
      {f.branch_name, "Branch " + noun + " Name"},
  };
  // Labelled once they sit on the form, the look-up fields find its
  // "TbSLEValid_" hooks.
  for (const auto& [control, caption] : labels)
    if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(this->control(Symbol(control))))
      t->HYPERLABEL(data::make_label(Symbol(control), caption, caption));
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  // The form has no entry date: every user may edit it, whatever the
  // data-lock date.
  LALLOWALL = true;
  // On a link list the party is the highlighted one and its code is what
  // is edited.
  if (on_link_list()) {
    for (const char* c : {f.branch_code, f.branch_name})
      if (gui::Control* ctl = this->control(Symbol(c))) ctl->set_enabled(false);
    if (gui::Control* ctl = this->control(Symbol(f.outside_code))) ctl->set_enabled(true);
  }
  return ok;
}

// ============================================================ helpers

bool PartyCodeForm::on_link_list() const { return dynamic_cast<PartyLinkBrowser*>(TBMASTERBROWSER.get()) != nullptr; }

util::TableServer* PartyCodeForm::row() {
  if (on_link_list()) {
    data::DBFSERVER* s = SERVER();
    return s && s->USED() ? s : nullptr;
  }
  auto* list = dynamic_cast<PartyMappingBrowser*>(TBMASTERBROWSER.get());
  util::TableServer* rows = list ? list->rows() : nullptr;
  if (rows) rows->GOTO(NCURRENTREC);
  return rows;
}

std::string PartyCodeForm::text_of(const char* control) const {
  return util::trim(rt::text_or_empty(ui::control_value(*this, control)));
}

void PartyCodeForm::put(const char* control, const std::string& text) {
  const FormNames& f = form_names(side_);
  const std::string_view c = control;
  const std::size_t width = c == f.outside_code  ? kLinkCodeWidth
                            : c == f.branch_code ? static_cast<std::size_t>(kBranchCodeWidth)
                                                 : static_cast<std::size_t>(kNameWidth);
  ui::set_control_value(*this, control, Usual(padded(text, width)));
}

std::string PartyCodeForm::name_of_code(const std::string& code) {
  const FormNames& f = form_names(side_);
  ui::TBTABLESLE* field = lookup_field(*this, f.branch_code);
  if (!field || code.empty()) return {};
  if (text_of(f.branch_code) != code) put(f.branch_code, code);
  if (!field->TBSEEK()) return {};
  data::DBFSERVER* s = looked_up(field);
  if (!s || s->EOF_()) return {};
  return util::rtrim(rt::text_or_empty(s->FIELDGET(Usual(party_names(side_).name))));
}

// ============================================================ showing a row

void PartyCodeForm::TBREAD() {
  const FormNames& f = form_names(side_);
  const PartyNames& n = party_names(side_);
  std::string outside, branch, branch_name;
  if (util::TableServer* r = row(); r && !r->EOF_()) {
    outside = util::trim(rt::text_or_empty(r->FIELDGET(Usual(n.link))));
    branch = util::trim(rt::text_or_empty(r->FIELDGET(Usual(n.code))));
    branch_name = util::rtrim(rt::text_or_empty(r->FIELDGET(Usual(n.name))));
  }
  put(f.outside_code, outside);
  put(f.outside_name, "");
  put(f.branch_code, branch);
  // The name field stands on the party of the code; a party its list does
  // not offer keeps the name the row holds.
  const std::string found = name_of_code(branch);
  put(f.branch_name, !found.empty() || branch.empty() ? found : branch_name);
  ui::TBFORM::TBREAD();
}

bool PartyCodeForm::TBSETFOCUS() {
  const FormNames& f = form_names(side_);
  if (gui::Control* c = control(Symbol(on_link_list() ? f.outside_code : f.branch_code)); c && c->enabled())
    set_focus(c);
  return true;
}

bool PartyCodeForm::code_chosen() {
  const FormNames& f = form_names(side_);
  const std::string code = text_of(f.branch_code);
  put(f.branch_name, name_of_code(code));
  return true;
}

bool PartyCodeForm::name_chosen() {
  const FormNames& f = form_names(side_);
  std::string code;
  if (!text_of(f.branch_name).empty())
    if (data::DBFSERVER* s = looked_up(lookup_field(*this, f.branch_name)); s && !s->EOF_())
      code = util::trim(rt::text_or_empty(s->FIELDGET(Usual(party_names(side_).code))));
  put(f.branch_code, code);
  return true;
}

// ============================================================ OK

std::string PartyCodeForm::TBVALIDATERECORD(bool) {
  const FormNames& f = form_names(side_);
  const PartyNames& n = party_names(side_);
  if (!on_link_list()) return branch_refusal(side_, text_of(f.branch_code));
  const std::string code = text_of(f.outside_code);
  if (code.empty()) return "Empty " + field_caption(f.outside_label);
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return std::string("The ") + n.noun + " table is not open.";
  return party_link_refusal(side_, *s, NCURRENTREC, code);
}

void PartyCodeForm::TBUPDATE(bool commit) {
  Ref<PartyCodeForm> keep(this);
  const FormNames& f = form_names(side_);
  const PartyNames& n = party_names(side_);
  if (on_link_list()) {
    // The party's record is held by the save; the code is taken from any
    // other party under their locks, all committed together.
    if (data::DBFSERVER* s = SERVER(); s && s->USED()) {
      const LinkOutcome r = set_party_link(side_, *s, NCURRENTREC, text_of(f.outside_code));
      if (!r.written)
        ui::boxes::error(this, r.reason);
      else if (!r.cleared.empty())
        ui::boxes::info(this, "Code Moved", "The code was taken from " + join(r.cleared) + ", which held it before.");
    }
  } else if (util::TableServer* r = row(); r && !r->EOF_()) {
    auto* rows = dynamic_cast<ui::BARRAYSERVER*>(r);
    if (rows) {
      rows->FIELDPUT(Usual(n.code), Usual(padded(text_of(f.branch_code), kBranchCodeWidth)));
      rows->FIELDPUT(Usual(n.name), Usual(padded(util::rtrim(rt::text_or_empty(ui::control_value(*this, f.branch_name))),
                                                 kNameWidth)));
      rows->COMMIT();
    }
  }
  ui::TBFORM::TBUPDATE(commit);
}

// ============================================================ the classes

namespace {
template <class T>
rt::ClassInfo form_class(const char* name, const char* code_hook, const char* name_hook) {
  auto self = [](rt::Object& o) -> PartyCodeForm& { return static_cast<PartyCodeForm&>(o); };
  return rt::ClassInfo(name, &ui::TBFORM::klass())
      .factory([] { return Ref<rt::Object>(rt::make_ref<T>()); })
      .method(code_hook, [self](rt::Object& o, Args) { return Usual(self(o).code_chosen()); })
      .method(name_hook, [self](rt::Object& o, Args) { return Usual(self(o).name_chosen()); });
}
}  // namespace

const rt::ClassInfo& CHANGECUCODEWINDOW::klass() {
  static const rt::ClassInfo c =
      form_class<CHANGECUCODEWINDOW>("CHANGECUCODEWINDOW", "TBSLEVALID_MNEWCUCD", "TBSLEVALID_MNEWCUNAME");
  return c;
}

const rt::ClassInfo& CHANGESUCODEWINDOW::klass() {
  static const rt::ClassInfo c =
      form_class<CHANGESUCODEWINDOW>("CHANGESUCODEWINDOW", "TBSLEVALID_MNEWSUCD", "TBSLEVALID_MNEWSUNAME");
  return c;
}

}  // namespace quim::maintenance::masterupd
