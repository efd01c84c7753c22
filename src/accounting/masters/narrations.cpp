#include "accounting/masters/narrations.h"

#include "accounting/masters/lookupfields.h"
#include "data/accounting/tables.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/error.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/strings.h"

namespace quim::accounting::masters {

using gui::ControlTemplate;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

bool blank(std::string_view s) { return util::trim(s).empty(); }

std::string padded(std::string_view s, std::size_t n) {
  std::string out(s);
  if (out.size() < n) out.resize(n, ' ');
  return out;
}

rt::Ref<data::DBFSERVER> open_read_only(const char* table, const char* order) {
  // A company without the table names no account or series: the record
  // check then refuses any code typed.
  rt::Ref<data::DBFSERVER> s = data::accounting::open_declared(table, data::unopened());
  if (!s) return {};
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.order = Usual(order);
  how.optional = true;
  how.quiet = true;
  bool missing = false;
  std::string failure;
  if (!data::open_as(*s, how, &missing, &failure)) return {};
  return s;
}

rt::Ref<data::FIELDSPEC> field_spec(int width) {
  switch (width) {
    case 3: return rt::make_ref<data::CHARACTER3>();
    case 7: return rt::make_ref<data::CHARACTER7>();
    case 20: return rt::make_ref<data::CHARACTER20>();
    case 40: return rt::make_ref<data::CHARACTER40>();
    default: return rt::make_ref<data::CHARACTER80>();
  }
}

}  // namespace

// ============================================================ rules

NarrationFault narration_fault(const NarrationEntry& e) {
  if (blank(e.text)) return NarrationFault::EmptyText;
  if (!blank(e.account) && blank(e.account_name)) return NarrationFault::InvalidAccount;
  if (!blank(e.series) && blank(e.series_name)) return NarrationFault::InvalidSeries;
  return NarrationFault::None;
}

std::string narration_message(NarrationFault f) {
  switch (f) {
    case NarrationFault::None: return {};
    case NarrationFault::EmptyText: return "Empty Narration Not allowed";
    case NarrationFault::InvalidAccount: return "Invalid Account";
    case NarrationFault::InvalidSeries: return "Invalid Series";
  }
  return {};
}

// ============================================================ the list

MasterList NARRATIONBROWSER::master_list() const {
  return {"NARRATIONWINDOW",
          "Master Narrations",
          "STDPART",
          nullptr,
          {{"Narration", "SPPART", 80}, {"Voucher Type", "SPVTSERIES", 12}, {"Account Name", "SPACISNO", 12}}};
}

bool NARRATIONBROWSER::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<util::TableServer>& server,
                                const Usual& extra, ui::ListOptions options) {
  Usual setting = extra;
  if (extra.is_array() && extra.as_array().size() > 2) {
    Array a = extra.as_array().copy();
    if (a[3].is_object()) OMLE = dynamic_cast<ui::TBMULTILINEEDIT*>(a[3].as_object().get());
    if (OMLE) {
      a[3] = Usual();
      setting = Usual(a);
      options.width = options.width.value_or(OMLE->size().width);
      options.height = options.height.value_or(300);
    }
  }
  if (!OMLE) {
    options.width = options.width.value_or(675);
    const bool empty = !extra.is_array() || extra.as_array().empty();
    options.height = options.height.value_or(empty ? 450 : 200);
  }
  return MASTERBROWSER::POSTINIT(std::move(owner), id, server, setting, options);
}

void NARRATIONBROWSER::SHOW() {
  MASTERBROWSER::SHOW();
  if (OMLE) REPOSITIONFORSLE(*OMLE);
}

bool NARRATIONBROWSER::TBSELECT() {
  if (OMLE) LPICKED = true;
  return MASTERBROWSER::TBSELECT();
}

void NARRATIONBROWSER::DESTROY() {
  // The list goes for good on its own, with its field, or with the window
  // that holds it.
  if (!OMLE || destroyed() || (owner() && owner()->closing())) {
    OMLE = nullptr;
    MASTERBROWSER::DESTROY();
    return;
  }
  rt::Ref<NARRATIONBROWSER> keep(this);
  rt::Ref<gui::Control> field(OMLE);
  const bool picked = LPICKED;
  LPICKED = false;
  std::string text;
  if (util::TableServer* s = server(); picked && s && !s->EOF_()) text = rt::text_or_empty(s->FIELDGET(Symbol("SPPART")));
  HIDE();
  if (gui::Window* w = field->owner(); w && !w->destroyed()) w->set_focus(field.get());
  if (picked) OMLE->VALUE(Usual(padded(text, 80)));
}

const rt::ClassInfo& NARRATIONBROWSER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("NARRATIONBROWSER", &MASTERBROWSER::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<NARRATIONBROWSER>());
  });
  return c;
}

// ============================================================ the form

void NARRATIONWINDOW::INIT() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "SC_SPPART", "Narration  :", {7, 9, 58, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MSPPART", "", {68, 7, 250, 13}, 0, 80},
      {"TBFIXEDTEXT", "SC_SPVTSERIES", "Voucher Type:", {7, 27, 58, 9}, 0, 0, -1, bold},
      {"EVNTYPECODESLE", "MSPVTSERIES", "", {68, 25, 24, 13}, gui::tpl::UpperCase, 3},
      {"TBFIXEDTEXT", "TXTLINE1", "_", {95, 25, 5, 9}, 0, 0, -1, bold},
      {"EVNTYPENAMESLE", "MSPVTNAME", "", {103, 25, 120, 13}, gui::tpl::UpperCase, 20},
      {"TBFIXEDTEXT", "SC_SPACISNO", "Account Name:", {7, 45, 58, 9}, 0, 0, -1, bold},
      {"EACCOUNTCODESLE", "MSPACISNO", "", {68, 43, 40, 13}, gui::tpl::UpperCase, 7},
      {"TBFIXEDTEXT", "TXTLINE", "_", {111, 43, 5, 9}, 0, 0, -1, bold},
      {"EACCOUNTNAMESLE", "MSPACNAME", "", {119, 43, 199, 13}, gui::tpl::UpperCase, 40},
  };
  static const gui::DialogTemplate t{"NarrationWindow", 326, 64, ui::dialog_font(), "Edit Standard Narration",
                                     controls};
  struct Field {
    const char* name;
    int width;
    const char* caption;
  };
  static const Field fields[] = {{"MSPPART", 80, "Narration:"},
                                 {"MSPVTSERIES", 3, "Voucher Type (Narration Master)"},
                                 {"MSPVTNAME", 20, "Voucher Type (Narration Master)"},
                                 {"MSPACISNO", 7, "Account Name (Narration Master)"},
                                 {"MSPACNAME", 40, "Account Name (Narration Master)"}};
  ui::build_template(*this, t, [](const ControlTemplate& c) -> rt::Ref<gui::Control> {
    for (const Field& f : fields) {
      if (c.name != f.name) continue;
      if (c.klass != "TBSINGLELINEEDIT")
        if (rt::Ref<gui::Control> look_up = make_lookup_field(c.klass, c.name)) {
          look_up->set_caption(f.caption);
          return look_up;
        }
      ControlTemplate plain = c;
      plain.klass = "TBSINGLELINEEDIT";
      auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(plain));
      e->FIELDSPEC(field_spec(f.width));
      e->TEXTLIMIT(f.width);
      e->set_caption(f.caption);
      return e;
    }
    return {};
  });
  set_caption("Edit Standard Narration");
  HYPERLABEL(data::make_label(Symbol("NARRATIONWINDOW"), "Edit Standard Narration", "Standard Narration"));
}

bool NARRATIONWINDOW::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<data::DBFSERVER>& server,
                               const Usual& extra) {
  accounts_ = open_read_only("ACCOUNT", "AC_SR");
  series_ = open_read_only("VNTYPE", "VT_SR");
  const bool ok = MASTERFORM::POSTINIT(std::move(owner), id, server, extra);
  for (const char* name : {"MSPACISNO", "MSPACNAME", "MSPVTSERIES", "MSPVTNAME"})
    if (gui::Control* c = control(Symbol(name)); c && c->has_method(Symbol("CREATETABLE")))
      c->send(Symbol("CREATETABLE"));
  return ok;
}

std::string NARRATIONWINDOW::account_name(std::string_view code) {
  if (blank(code) || !accounts_) return {};
  accounts_->SETORDER(Usual("AC_SR"));
  if (!accounts_->SEEK(Usual(padded(util::rtrim(code), 7)), Usual(false))) return {};
  return rt::text_or_empty(accounts_->FIELDGET(Usual("ACNAME")));
}

std::string NARRATIONWINDOW::series_name(std::string_view series) {
  if (blank(series) || !series_) return {};
  series_->SETORDER(Usual("VT_SR"));
  if (!series_->SEEK(Usual(padded(util::rtrim(series), 3)), Usual(false))) return {};
  return rt::text_or_empty(series_->FIELDGET(Usual("VTNAME")));
}

std::string NARRATIONWINDOW::found_by_name(data::DBFSERVER* t, const char* order, const char* name_field,
                                           const char* key_field, std::string_view name) {
  if (!t || blank(name)) return {};
  t->SETORDER(Usual(order));
  const std::string wanted = rt::upper_ascii(util::rtrim(name));
  std::string key;
  if (t->SEEK(Usual(wanted), Usual(false)) && rt::upper_ascii(util::rtrim(rt::text_or_empty(t->FIELDGET(Usual(name_field))))) == wanted)
    key = rt::text_or_empty(t->FIELDGET(Usual(key_field)));
  return key;
}

void NARRATIONWINDOW::TBINIT() {
  for (const char* name : {"MSPPART", "MSPVTSERIES", "MSPVTNAME", "MSPACISNO", "MSPACNAME"}) value(name, Usual(""));
}

void NARRATIONWINDOW::TBREAD() {
  data::DBFSERVER* s = SERVER();
  const std::string series = rt::text_or_empty(s->FIELDGET(Usual("SPVTSERIES")));
  const std::string account = rt::text_or_empty(s->FIELDGET(Usual("SPACISNO")));
  value("MSPVTSERIES", Usual(series));
  value("MSPACISNO", Usual(account));
  value("MSPPART", s->FIELDGET(Usual("SPPART")));
  value("MSPACNAME", Usual(account_name(account)));
  value("MSPVTNAME", Usual(series_name(series)));
}

void NARRATIONWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  s->FIELDPUT(Usual("SPVTSERIES"), Usual(text("MSPVTSERIES")));
  s->FIELDPUT(Usual("SPACISNO"), Usual(text("MSPACISNO")));
  s->FIELDPUT(Usual("SPPART"), Usual(text("MSPPART")));
  MASTERFORM::TBUPDATE(commit);
}

std::string NARRATIONWINDOW::TBVALIDATERECORD(bool) {
  // The names shown are those of the codes as they stand now, whatever
  // filled the code fields.
  const std::string account = text("MSPACISNO"), series = text("MSPVTSERIES");
  if (!blank(account)) value("MSPACNAME", Usual(account_name(account)));
  if (!blank(series)) value("MSPVTNAME", Usual(series_name(series)));
  const NarrationEntry e{text("MSPPART"), account, text("MSPACNAME"), series, text("MSPVTNAME")};
  const NarrationFault f = narration_fault(e);
  switch (f) {
    case NarrationFault::None: return {};
    case NarrationFault::EmptyText: focus("MSPPART"); break;
    case NarrationFault::InvalidAccount: focus("MSPACISNO"); break;
    case NarrationFault::InvalidSeries: focus("MSPVTSERIES"); break;
  }
  return narration_message(f);
}

bool NARRATIONWINDOW::TBSETFOCUS() {
  focus("MSPPART");
  return true;
}

bool NARRATIONWINDOW::TBSLEVALID_MSPVTSERIES() {
  value("MSPVTNAME", Usual(series_name(text("MSPVTSERIES"))));
  return true;
}

bool NARRATIONWINDOW::TBSLEVALID_MSPVTNAME() {
  value("MSPVTSERIES", Usual(found_by_name(series_.get(), "VT_NM", "VTNAME", "VTSERIES", text("MSPVTNAME"))));
  return true;
}

bool NARRATIONWINDOW::TBSLEVALID_MSPACISNO() {
  value("MSPACNAME", Usual(account_name(text("MSPACISNO"))));
  return true;
}

bool NARRATIONWINDOW::TBSLEVALID_MSPACNAME() {
  value("MSPACISNO", Usual(found_by_name(accounts_.get(), "AC_NM", "ACNAME", "ACISNO", text("MSPACNAME"))));
  return true;
}

void NARRATIONWINDOW::DESTROY() {
  for (auto* t : {&accounts_, &series_}) {
    if (*t && (*t)->USED()) (*t)->CLOSE();
    *t = {};
  }
  MASTERFORM::DESTROY();
}

const rt::ClassInfo& NARRATIONWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> NARRATIONWINDOW& { return static_cast<NARRATIONWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("NARRATIONWINDOW", &MASTERFORM::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<NARRATIONWINDOW>()); })
          .method("TBSLEVALID_MSPVTSERIES", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MSPVTSERIES()); })
          .method("TBSLEVALID_MSPVTNAME", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MSPVTNAME()); })
          .method("TBSLEVALID_MSPACISNO", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MSPACISNO()); })
          .method("TBSLEVALID_MSPACNAME", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MSPACNAME()); });
  return c;
}

// ============================================================ the narration field

TBNARRATIONEDIT::TBNARRATIONEDIT(std::string_view name) : ui::TBMULTILINEEDIT(name) {
  // On entry the caret goes to the end of the text.
  FOCUSSELECT(3);
}

TBNARRATIONEDIT::~TBNARRATIONEDIT() {
  try {
    DESTROY();
  } catch (...) {
    // A list that cannot close now goes with its window.
  }
}

bool TBNARRATIONEDIT::CREATETABLE() {
  if (ONARRATIONBROWSER && !ONARRATIONBROWSER->destroyed()) return true;
  // The list belongs to the first window above the field that is no data
  // window (the shell, or the window holding the form).
  gui::Window* w = owner();
  if (w && dynamic_cast<ui::TBDATAWINDOW*>(w) && w->owner()) w = w->owner().get();
  while (w && dynamic_cast<ui::TBDATAWINDOW*>(w) && w->owner()) w = w->owner().get();
  if (!w) return false;
  auto list = rt::make_ref<NARRATIONBROWSER>();
  ui::TBTABLE::construct(*list, rt::Ref<gui::Window>(w), Usual(), {},
                         Usual(Array{Usual(true), Usual(true), Usual(rt::Ref<rt::Object>(this)), Usual("SP_VAP")}));
  ONARRATIONBROWSER = list;
  return true;
}

bool TBNARRATIONEDIT::OPENTABLE() {
  if (!CREATETABLE()) return false;
  rt::Ref<NARRATIONBROWSER> list = ONARRATIONBROWSER;
  list->LPICKED = false;
  list->SHOW();
  if (list->ODCBROWSER) list->set_focus(list->ODCBROWSER.get());
  return true;
}

ui::FieldRect TBNARRATIONEDIT::GETBUTTONAREA() const {
  const int w = size().width, h = size().height;
  return {w - ui::kPickerButtonWidth, 0, w, h};
}

void TBNARRATIONEDIT::DESTROY() {
  rt::Ref<NARRATIONBROWSER> list = std::move(ONARRATIONBROWSER);
  ONARRATIONBROWSER = {};
  if (!list || list->destroyed()) return;
  list->OMLE = nullptr;
  list->TBEXIT();
}

bool TBNARRATIONEDIT::rule_key_down(const gui::Event& e) {
  if (e.key == gui::vk::F4) {
    OPENTABLE();
    return true;
  }
  if (e.key == gui::vk::RETURN) {
    // Enter breaks no line here: it moves on as Tab does.
    ui::post_tab(*this);
    return true;
  }
  return ui::TBMULTILINEEDIT::rule_key_down(e);
}

void TBNARRATIONEDIT::rule_mouse_down(const gui::Event& e) {
  const int from_top = size().height - 1 - e.y;
  if (e.button != gui::MouseButton::Left || !GETBUTTONAREA().contains(e.x, from_top)) {
    ui::TBMULTILINEEDIT::rule_mouse_down(e);
    return;
  }
  gui::Window* w = owner();
  const bool form = w && w->is_instance_of(Symbol("TBFORM"));
  if (!form || w->last_control_ok() || w->last_invalid_control() == name()) {
    OPENTABLE();
  } else {
    // Another field of the form is still wrong: the form keeps the focus.
    w->set_focus(nullptr);
    if (gui::Control* back = w->control(w->last_invalid_control())) w->set_focus(back);
  }
}

const rt::ClassInfo& TBNARRATIONEDIT::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBNARRATIONEDIT", &ui::TBMULTILINEEDIT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<TBNARRATIONEDIT>()); })
          .method("OPENTABLE", [](rt::Object& o, std::span<const Usual>) {
            return Usual(static_cast<TBNARRATIONEDIT&>(o).OPENTABLE());
          })
          .method("CREATETABLE", [](rt::Object& o, std::span<const Usual>) {
            return Usual(static_cast<TBNARRATIONEDIT&>(o).CREATETABLE());
          });
  return c;
}

void register_narration_classes() {
  for (const rt::ClassInfo* c : {&NARRATIONBROWSER::klass(), &NARRATIONWINDOW::klass(), &TBNARRATIONEDIT::klass()})
    rt::register_class(*c);
}

}  // namespace quim::accounting::masters
