#include "ui/controls/lookupedit.h"

#include <algorithm>
#include <cctype>

#include "platform/gui/driver.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"
#include "ui/browse/table.h"
#include "ui/dialogs/msgbox.h"
#include "ui/windows/dialogwindow.h"
#include "ui/windows/sizing.h"
#include "util/messages.h"

namespace quim::ui {

using gui::Event;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

using Args = std::span<const Usual>;
TBTABLESLE& sle(rt::Object& o) { return static_cast<TBTABLESLE&>(o); }

std::string rtrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}
std::string trim(std::string s) {
  s = rtrim(std::move(s));
  const std::size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}
std::string text_of(const Usual& v) {
  if (v.is_string()) return v.str();
  if (v.is_nil()) return {};
  return gui::Driver::shown(v);
}
bool logic(const Usual& v) { return v.is_logic() ? v.as_logic() : (v.is_number() && v.as_long() != 0); }
// Digits and full stops only (an empty text counts).
bool digits_only(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == ' '; });
}

// The nearest owner going up that is not a data window.
Ref<Window> non_data_owner(Window* w) {
  // A chain of data windows with nothing above them: the topmost of them.
  Window* found = NONDATAWINDOWOWNER(w);
  if (!found && w)
    for (found = w; found->owner(); found = found->owner().get()) {
    }
  return Ref<Window>(found);
}

// The shown list grown for the screen (MYWINDOWSIZE does nothing while
// scaling is off). A browse list is then placed for its field again at its
// new size, so that growing does not cover the field or leave the screen.
void fit_list_to_screen(Window& list) {
  if (!util::screen_scaling().LSETRESOLUTION) return;
  auto* table = dynamic_cast<ui::TBTABLE*>(&list);
  Ref<Control> field = table ? table->FOREIGNSLE : Ref<Control>();
  if (!table || !field) {
    MYWINDOWSIZE(&list);
    return;
  }
  const std::optional<gui::Dimension> design = table->ODESIGNSIZE;
  table->ODESIGNSIZE = std::nullopt;
  MYWINDOWSIZE(&list);
  table->REPOSITIONFORSLE(*field);
  table->ODESIGNSIZE = design;
  if (table->LAUTORESIZE) table->RESIZEBROWSER();
}

// Every object answering a name through a method or an access.
bool answers(rt::Object& o, Symbol s) { return o.has_method(s) || o.has_access(s); }
}  // namespace

LookupListFactory& lookup_list_factory() {
  static LookupListFactory f;
  return f;
}

namespace {
Ref<Window> make_list(Symbol cls, Ref<Window> owner, Ref<rt::Object> server, const Usual& extra) {
  if (auto& f = lookup_list_factory()) return f(cls, std::move(owner), std::move(server), extra);
  if (cls.empty()) return {};
  const rt::ClassInfo* info = rt::find_class(cls);
  if (info && info->is_a(Symbol("TBTABLE"))) {
    Ref<util::TableServer> ts(dynamic_cast<util::TableServer*>(server.get()));
    return Ref<Window>(TBTABLE::create(cls, std::move(owner), Usual(), ts, extra).get());
  }
  return Window::create(cls, std::move(owner));
}
}  // namespace

// ---- construction ----------------------------------------------------------------------------

TBTABLESLE::TBTABLESLE(std::string_view name) : TBTABLESLE(name, gui::ControlKind::ButtonEdit) {}

TBTABLESLE::TBTABLESLE(std::string_view name, gui::ControlKind kind) : TBSINGLELINEEDIT(name, kind) {
  // The text never scrolls beyond the field's width.
  set_scroll_mode(0);
  store_value(Usual(std::string(5, ' ')));
}

void TBTABLESLE::construct(TBTABLESLE& f, Window& owner, gui::Point origin, gui::Dimension size) {
  f.set_geometry(origin, size);
  owner.add_control(Ref<Control>(&f));
  f.ALLOWBLANK = true;
  f.CALLWINDOW = true;
  f.CALLWINDOWONLYONALPHAKEY = false;
  f.ALLOWNEW = false;
  f.LOSTFOCUSONDOUBLECLICK = true;
  f.store_value(Usual(std::string(5, ' ')));
  f.DRAWBUTTON();
  f.resolve_call_backs();
  f.PREINIT();
  f.POSTINIT();
}

void TBTABLESLE::PREINIT() { CREATETABLE(); }

void TBTABLESLE::DESTROY() {
  if (!TBTABLE) return;
  Ref<Window> list = std::move(TBTABLE);
  TBTABLE = nullptr;
  TBSERVER = nullptr;
  if (list->has_assign(Symbol("FOREIGNSLE"))) list->set(Symbol("FOREIGNSLE"), Usual());
  if (list->has_method(Symbol("TBEXIT")))
    list->send(Symbol("TBEXIT"));
  if (!list->destroyed()) list->DESTROY();
}

bool TBTABLESLE::CREATETABLE(Ref<Window> list, Ref<rt::Object> server, bool open_by_enter) {
  Ref<Control> keep(this);
  OPENBYENTER = open_by_enter;
  if (TBTABLE) DESTROY();
  if (!list) {
    rt::Array extra{Usual(true), Usual(true), Usual(Ref<rt::Object>(this)), TBINDEXORD_};
    list = make_list(TBTABLESYM, non_data_owner(owner()), server, Usual(extra));
    if (!list && !TBTABLESYM.empty()) util::error_box("The list of " + TBTABLESYM.name() + " cannot be opened.");
  }
  TBTABLE = list;
  TBSERVER = nullptr;
  if (Ref<rt::Object> grid = TBBROWSER(); grid && answers(*grid, Symbol("SERVER"))) {
    Usual s = grid->get(Symbol("SERVER"));
    if (s.is_object()) TBSERVER = s.as_object();
  }
  if (!TBSERVER && server) TBSERVER = server;
  PERFORMVALIDATION = true;
  if (!FIELDSPEC()) TBERRORBOX::make(Ref<Window>(owner()), Usual("FieldSpec Required"))->SHOWMODAL();
  POSTCREATETABLE();
  return true;
}

Ref<rt::Object> TBTABLESLE::TBBROWSER() const {
  if (!TBTABLE || !answers(*TBTABLE, Symbol("ODCBROWSER"))) return {};
  Usual g = TBTABLE->get(Symbol("ODCBROWSER"));
  return g.is_object() ? g.as_object() : Ref<rt::Object>();
}

// ---- the server ------------------------------------------------------------------------------

Usual TBTABLESLE::call(const char* name, std::initializer_list<Usual> args) const {
  if (!TBSERVER) return {};
  const Symbol s(name);
  if (!answers(*TBSERVER, s)) return {};
  return TBSERVER->send(s, args);
}

bool TBTABLESLE::server_eof() const {
  const Usual e = call("EOF");
  return !e.is_logic() || e.as_logic();
}

bool TBTABLESLE::matches(const Usual& key) const {
  return rt::upper_ascii(rtrim(const_cast<TBTABLESLE*>(this)->text_of_value())) == rt::upper_ascii(rtrim(text_of(key)));
}

std::string TBTABLESLE::text_of_value() { return text_of(VALUE()); }

int TBTABLESLE::SETORDER(const Usual& order) {
  const Usual before = call("INDEXORD");
  call("SETORDER", {order});
  call("SKIP", {Usual(0L)});
  return before.is_number() ? static_cast<int>(before.as_long()) : 0;
}

Usual TBTABLESLE::ORDERKEYVAL() {
  if (!TBSERVER || server_eof()) return Usual(std::string());
  Usual k = call("ORDERKEYVAL");
  return k.is_nil() ? Usual(std::string()) : k;
}

bool TBTABLESLE::SERVERSEEK(const Usual& key, const Usual& soft, bool last) {
  return logic(call("SEEK", {key, soft, Usual(last)}));
}

namespace {
// The server's order, notifications and the run-wide soft seek as they were
// before a look-up, put back on every way out.
struct LookupScope {
  TBTABLESLE& f;
  int order;
  rt::SettingGuard<bool> soft;
  LookupScope(TBTABLESLE& f, const Usual& order_to, bool soft_on, bool suspend)
      : f(f), order(0), soft(&rt::RunSettings::softseek, soft_on ? true : rt::settings().softseek), suspended(suspend) {
    if (suspended && f.TBSERVER && f.TBSERVER->has_method(Symbol("SUSPENDNOTIFICATION")))
      f.TBSERVER->send(Symbol("SUSPENDNOTIFICATION"));
    order = f.SETORDER(order_to);
  }
  ~LookupScope() {
    try {
      f.SETORDER(Usual(static_cast<long>(order)));
      if (suspended && f.TBSERVER && f.TBSERVER->has_method(Symbol("RESETNOTIFICATION")))
        f.TBSERVER->send(Symbol("RESETNOTIFICATION"));
    } catch (...) {
    }
  }
  bool suspended;
};
}  // namespace

bool TBTABLESLE::TBSEEK() {
  if (!TBSERVER) return true;  // no list yet: nothing to check against
  Ref<Control> keep(this);
  LookupScope scope(*this, TBINDEXORD_, true, true);
  const std::string text = rtrim(text_of_value());
  if (ALLOWBLANK && trim(text).empty()) {
    if (server_eof() || !matches(ORDERKEYVAL())) {
      const Usual last = call("LASTREC");
      call("GOTO", {Usual(static_cast<long>(last.is_number() ? last.as_long() : 0) + 1)});
    }
    return true;
  }
  bool ok = true;
  if (server_eof() || !matches(ORDERKEYVAL())) {
    SERVERSEEK(Usual(rt::upper_ascii(TAG + text)), Usual(false));
    if (!ALLOWNEW) ok = !server_eof() && matches(ORDERKEYVAL());
  }
  return ok;
}

// ---- validation and the list -----------------------------------------------------------------

bool TBTABLESLE::SLEVALIDATION() {
  Ref<Control> keep(this);
  Window* w = owner();
  bool ok = true;
  if (!PERFORMVALIDATION || !w || !w->visible() || !visible()) return true;
  const Symbol disabled("EDITFOCUSCHANGEISDISABLE");
  if (answers(*w, disabled) ? w->get(disabled).as_logic() : w->edit_change_disabled()) return true;
  Ref<Window> hold(w);
  // The owner is known now even when the field was made before it sat on it.
  resolve_call_backs();
  if (!TBSEEK()) {
    PRESSEXTRATAB = false;
    OPENTABLE(false);
    ok = false;
  } else if (LHASVALIDMETHOD) {
    PERFORMVALIDATION = false;
    ok = logic(w->send(SYMVALIDMETHOD, {Usual(rt::upper_ascii(text_of_value())), Usual(Ref<rt::Object>(this)), Usual(false)}));
    if (!ok) PERFORMVALIDATION = true;
  } else {
    PERFORMVALIDATION = false;
  }
  if (PRESSEXTRATAB && ok) {
    PRESSEXTRATAB = false;
    Control* next = NEXTCONTROLINTABORDER(*this);
    if (!next || next == this) next = w->focused();
    if (next && next->is_instance_of(Symbol("TBTABLESLE"))) {
      w->post([wk = w->weak(), target = Ref<Control>(next)] {
        Window* win = wk.lock();
        if (win && target->owner() == win) win->dispatch(Event{gui::EventKind::KeyDown, target.get(), gui::vk::TAB});
      });
    }
  }
  return ok;
}

bool TBTABLESLE::may_show_list() const {
  Window* w = owner();
  if (!w || !w->is_instance_of(Symbol("TBFORM"))) return true;
  return w->last_control_ok() || w->last_invalid_control() == name();
}

void TBTABLESLE::OPENTABLE(bool force) {
  Ref<Control> keep(this);
  Window* w = owner();
  PERFORMVALIDATION = false;
  const int caret = static_cast<int>(rtrim(TEXTVALUE()).size());
  if (w && w->focused() == this) w->set_focus(nullptr);
  if (ALLOWNEW) set_selection_range(caret, caret);
  PERFORMVALIDATION = true;
  if (!TBTABLE || TBTABLE->destroyed()) return;
  if (!TBSEEK() || force) {
    PERFORMVALIDATION = false;
    Ref<Window> list = TBTABLE;
    const Symbol foreign("FOREIGNSLE");
    Usual current = answers(*list, foreign) ? list->get(foreign) : Usual();
    if (!current.is_object() || current.as_object().get() != this) {
      if (list->has_assign(foreign)) list->set(foreign, Usual(Ref<rt::Object>(this)));
      if (answers(*list, Symbol("ODCSELECTIONSLE"))) {
        Usual sel = list->get(Symbol("ODCSELECTIONSLE"));
        if (auto* t = sel.is_object() ? dynamic_cast<TEXTCONTROL*>(sel.as_object().get()) : nullptr)
          t->FIELDSPEC(FIELDSPEC());
      }
    }
    NSAVEDORDER = SETORDER(TBINDEXORD_);
    if (may_show_list()) {
      ++opens_;
      const bool as_dialog = answers(*list, Symbol("ASDIALOG")) && logic(list->get(Symbol("ASDIALOG")));
      list->SHOW();
      if (!as_dialog && !list->destroyed() && list->has_method(Symbol("SETFOCUS"))) list->send(Symbol("SETFOCUS"));
      if (!list->destroyed()) fit_list_to_screen(*list);
    }
  }
}

void TBTABLESLE::CLOSETABLE() {
  PERFORMVALIDATION = true;
  if (Window* w = owner()) {
    if (w->has_method(Symbol("STATUSMESSAGE")))
      w->send(Symbol("STATUSMESSAGE"), {Usual(std::string()), Usual(1L)});
    else
      w->status_message("");
  }
  if (TBSERVER) SETORDER(Usual(static_cast<long>(NSAVEDORDER)));
}

void TBTABLESLE::post_open(bool force) {
  Window* w = owner();
  if (!w) return;
  w->post([wk = w->weak(), me = Ref<Control>(this), force] {
    Window* win = wk.lock();
    if (win && me->owner() == win) static_cast<TBTABLESLE&>(*me).OPENTABLE(force);
  });
}

bool TBTABLESLE::OPENINDIRECT() {
  Window* w = owner();
  if (!w) return true;
  w->post([wk = w->weak(), me = Ref<Control>(this)] {
    Window* win = wk.lock();
    if (!win || me->owner() != win) return;
    win->set_focus(me.get());
    win->dispatch(Event{gui::EventKind::KeyDown, me.get(), gui::vk::F4});
  });
  return true;
}

bool TBTABLESLE::CELLDOUBLECLICK() {
  Ref<Control> keep(this);
  const Usual r = call("RECNO");
  RECNO_ = r.is_number() ? r.as_long() : 0;
  resolve_call_backs();
  if (LHASCELLDOUBLECLICKMETHOD)
    if (Window* w = owner())
      w->send(SYMCELLDOUBLECLICKMETHOD, {Usual(rt::upper_ascii(text_of_value())), Usual(Ref<rt::Object>(this))});
  return true;
}

Usual TBTABLESLE::FIELDGET(const Usual& field) {
  const Usual r = call("RECNO");
  if (!r.is_number() || r.as_long() != RECNO_) call("GOTO", {Usual(static_cast<long>(RECNO_))});
  return call("FIELDGET", {field});
}

Usual TBTABLESLE::FIELDPUT(const Usual& field, const Usual& value) {
  const Usual r = call("RECNO");
  if (!r.is_number() || r.as_long() != RECNO_) call("GOTO", {Usual(static_cast<long>(RECNO_))});
  return call("FIELDPUT", {field, value});
}

void TBTABLESLE::RECNO(std::int64_t recno) {
  call("GOTO", {Usual(static_cast<long>(recno))});
  const Usual r = call("RECNO");
  RECNO_ = r.is_number() ? r.as_long() : 0;
}

// ---- value conversions -----------------------------------------------------------------------
// Each seeks under one order and reads the key under another; a seek that
// lands on a record whose key is not the text asked for counts as no match.

Usual TBTABLESLE::RETURNVALUE() {
  if (!TBSERVER) return Usual(std::string());
  LookupScope scope(*this, TBINDEXORD_, false, false);
  const std::string text = rt::upper_ascii(rtrim(text_of_value()));
  SERVERSEEK(Usual(text));
  if (server_eof() || rt::upper_ascii(rtrim(text_of(ORDERKEYVAL()))) != text) return Usual(std::string());
  SETORDER(TBINDEXORDFORRETURNVAL);
  return ORDERKEYVAL();
}

Usual TBTABLESLE::RETURNVALUE(const Usual& key) {
  if (!TBSERVER) return VALUE();
  std::string shown;
  {
    LookupScope scope(*this, TBINDEXORDFORRETURNVAL, false, false);
    // A number (a schedule's, an account's) is sought and compared as the
    // number it is, under an order whose key is numeric.
    const bool number = key.is_number();
    const std::string k = rtrim(text_of(key));
    SERVERSEEK(number ? key : Usual(k));
    const Usual found = server_eof() ? Usual() : ORDERKEYVAL();
    const bool hit = number ? found.is_number() && found.as_double() == key.as_double()
                            : !server_eof() && rt::upper_ascii(rtrim(text_of(found))) == rt::upper_ascii(k);
    if (hit) {
      SETORDER(TBINDEXORD_);
      shown = text_of(ORDERKEYVAL());
    }
  }
  VALUE(Usual(shown));
  return Usual(shown);
}

Usual TBTABLESLE::DISPLAYVALUE(const Usual& text) {
  if (!TBSERVER) return VALUE();
  std::string shown;
  {
    LookupScope scope(*this, TBINDEXORD_, false, false);
    const std::string t = rt::upper_ascii(rtrim(text_of(text)));
    SERVERSEEK(Usual(t));
    if (!server_eof() && rt::upper_ascii(rtrim(text_of(ORDERKEYVAL()))) == t) shown = text_of(ORDERKEYVAL());
  }
  VALUE(Usual(shown));
  return Usual(shown);
}

Usual TBTABLESLE::DISPLAYVALUE() { return DISPLAYVALUE(VALUE()); }

// ---- properties ------------------------------------------------------------------------------

void TBTABLESLE::TBINDEXORD(const Usual& order) {
  TBINDEXORD_ = order;
  if (TBINDEXORDFORRETURNVAL.is_nil() || (TBINDEXORDFORRETURNVAL.is_string() && trim(TBINDEXORDFORRETURNVAL.str()).empty()))
    TBINDEXORDFORRETURNVAL = order;
}

void TBTABLESLE::TBFILTER(const Usual& filter) {
  if (filter.is_nil() || (filter.is_string() && trim(filter.str()).empty()))
    call("CLEARFILTER");
  else
    call("SETFILTER", {filter});
  if (Ref<rt::Object> g = TBBROWSER()) {
    if (auto* grid = dynamic_cast<gui::Grid*>(g.get())) {
      grid->go_top();
      grid->refresh();
    }
  }
}

void TBTABLESLE::TBORDERTOPSCOPE(const Usual& v) { call("ORDERSCOPE", {Usual(0L), v}); }
void TBTABLESLE::TBORDERBOTTOMSCOPE(const Usual& v) { call("ORDERSCOPE", {Usual(1L), v}); }

std::string TBTABLESLE::TOOLTIPTEXT() const {
  const std::string& inherited = tooltip();
  return inherited.empty() ? std::string(kLookupTip) : inherited + "\r\n" + kLookupTip;
}

void TBTABLESLE::resolve_call_backs() {
  Window* w = owner();
  const bool param = w && w->is_instance_of(Symbol("PARAMETERDATAWINDOW"));
  SYMVALIDMETHOD = Symbol(param ? std::string("TbSLEValid") : "TbSLEValid_" + name().name());
  SYMCELLDOUBLECLICKMETHOD =
      Symbol(param ? std::string("TbSLECellDoubleClick") : "TbSLECellDoubleClick_" + name().name());
  LHASVALIDMETHOD = w && w->has_method(SYMVALIDMETHOD);
  LHASCELLDOUBLECLICKMETHOD = w && w->has_method(SYMCELLDOUBLECLICKMETHOD);
}

void TBTABLESLE::HYPERLABEL(Ref<data::HyperLabel> label) {
  TEXTCONTROL::HYPERLABEL(std::move(label));
  resolve_call_backs();
}

void TBTABLESLE::FIELDSPEC(Ref<data::FIELDSPEC> spec) { TEXTCONTROL::FIELDSPEC(std::move(spec)); }

FieldRect TBTABLESLE::GETBUTTONAREA() const {
  const int w = size().width, h = size().height;
  return {w - kPickerButtonWidth, 0, w, h};
}

// ---- keys, typing and presses ----------------------------------------------------------------

bool TBTABLESLE::rule_key_down(const Event& e) {
  switch (e.key) {
    case gui::vk::TAB:
      PERFORMVALIDATION = true;
      return false;
    case gui::vk::RETURN: {
      const std::string t = trim(TEXTVALUE());
      if (OPENBYENTER && (t.empty() || t == "_")) {
        post_open(true);
        return true;
      }
      if (TABONENTER && !t.empty()) PRESSEXTRATAB = true;
      // Leaving by Enter is checked as leaving by Tab is.
      PERFORMVALIDATION = true;
      return false;
    }
    case gui::vk::F4:
      if (!KEYF4(e.modifiers & gui::ModAlt, e.modifiers & gui::ModShift, e.modifiers & gui::ModControl)) return false;
      OPENTABLE(true);
      return true;
    default:
      return false;
  }
}

void TBTABLESLE::rule_key_up(const Event& e) {
  if (e.key == gui::vk::ESCAPE) PERFORMVALIDATION = false;
  if (e.key == gui::vk::DELETE_) PERFORMVALIDATION = true;
}

void TBTABLESLE::take_typed_text(std::string_view typed) {
  const std::string before = rtrim(TEXTVALUE());
  TBSINGLELINEEDIT::take_typed_text(typed);
  const std::string after = rtrim(std::string(typed));
  // A shorter or unchanged text is Backspace or Delete; a text as long as
  // before but different had its last character typed over. Backspace,
  // Delete or a full stop: checked on leaving, no list.
  if (after.size() < before.size() || after == before || after.back() == '.') {
    PERFORMVALIDATION = true;
    return;
  }
  if (!CALLWINDOW) {
    PERFORMVALIDATION = true;
    return;
  }
  if (CALLWINDOWONLYONALPHAKEY && digits_only(after)) return;
  post_open(trim(after).size() <= 1);
}

void TBTABLESLE::rule_mouse_down(const Event& e) {
  const int from_top = size().height - 1 - e.y;
  if (e.button != gui::MouseButton::Left || !GETBUTTONAREA().contains(e.x, from_top)) {
    if (!PERFORMVALIDATION) PERFORMVALIDATION = true;
    TBSINGLELINEEDIT::rule_mouse_down(e);
    return;
  }
  Ref<Control> keep(this);
  Window* w = owner();
  if (w && w->focused() != this) w->set_focus(this);
  if (may_show_list()) {
    OPENTABLE(true);
  } else if (w) {
    // Another field of the form failed its check: the focus goes back there.
    if (Control* back = w->control(w->last_invalid_control())) w->set_focus(back);
  }
}

// ---- classes ---------------------------------------------------------------------------------

namespace {
template <bool TBTABLESLE::*M>
rt::ClassInfo&& flag(rt::ClassInfo&& c, const char* name) {
  return std::move(c).ivar(
      name, [](rt::Object& o) { return Usual(sle(o).*M); }, [](rt::Object& o, const Usual& v) { sle(o).*M = logic(v); });
}
rt::ClassInfo&& all_flags(rt::ClassInfo&& c) {
  return flag<&TBTABLESLE::TABONENTER>(
      flag<&TBTABLESLE::OPENBYENTER>(
          flag<&TBTABLESLE::PERFORMVALIDATION>(
              flag<&TBTABLESLE::KEYDOWNONSELECTION>(
                  flag<&TBTABLESLE::LOSTFOCUSONDOUBLECLICK>(
                      flag<&TBTABLESLE::CALLWINDOWONLYONALPHAKEY>(
                          flag<&TBTABLESLE::CALLWINDOW>(
                              flag<&TBTABLESLE::ALLOWNEW>(flag<&TBTABLESLE::ALLOWBLANK>(std::move(c), "ALLOWBLANK"),
                                                          "ALLOWNEW"),
                              "CALLWINDOW"),
                          "CALLWINDOWONLYONALPHAKEY"),
                      "LOSTFOCUSONDOUBLECLICK"),
                  "KEYDOWNONSELECTION"),
              "PERFORMVALIDATION"),
          "OPENBYENTER"),
      "TABONENTER");
}
}  // namespace

const rt::ClassInfo& TBTABLESLE::klass() {
  static const rt::ClassInfo c = all_flags(
        rt::ClassInfo("TBTABLESLE", &TBSINGLELINEEDIT::klass())
            .factory([] { return Ref<rt::Object>(rt::make_ref<TBTABLESLE>()); })
            .access("MODIFIED", [](rt::Object&) { return Usual(true); })
            .ivar(
                "VALUECHANGED", [](rt::Object&) { return Usual(true); }, [](rt::Object&, const Usual&) {})
            .ivar(
                "TAG", [](rt::Object& o) { return Usual(sle(o).TAG); },
                [](rt::Object& o, const Usual& v) { sle(o).TAG = v.is_string() ? v.str() : std::string(); })
            .ivar(
                "USEARCHVALUE", [](rt::Object& o) { return Usual(sle(o).USEARCHVALUE); },
                [](rt::Object& o, const Usual& v) { sle(o).USEARCHVALUE = text_of(v); })
            .ivar(
                "TBINDEXORD", [](rt::Object& o) { return sle(o).TBINDEXORD(); },
                [](rt::Object& o, const Usual& v) { sle(o).TBINDEXORD(v); })
            .ivar(
                "TBINDEXORDFORRETURNVAL", [](rt::Object& o) { return sle(o).TBINDEXORDFORRETURNVAL; },
                [](rt::Object& o, const Usual& v) { sle(o).TBINDEXORDFORRETURNVAL = v; })
            .ivar(
                "TBTABLESYM", [](rt::Object& o) { return Usual(sle(o).TBTABLESYM); },
                [](rt::Object& o, const Usual& v) { sle(o).TBTABLESYM = v.is_symbol() ? v.as_symbol() : Symbol(text_of(v)); })
            .ivar(
                "RECNO", [](rt::Object& o) { return Usual(static_cast<long>(sle(o).RECNO())); },
                [](rt::Object& o, const Usual& v) { sle(o).RECNO(v.as_long()); })
            .ivar(
                "RETURNVALUE", [](rt::Object& o) { return sle(o).RETURNVALUE(); },
                [](rt::Object& o, const Usual& v) { sle(o).RETURNVALUE(v); })
            .ivar(
                "DISPLAYVALUE", [](rt::Object& o) { return sle(o).DISPLAYVALUE(); },
                [](rt::Object& o, const Usual& v) { sle(o).DISPLAYVALUE(v); })
            .access("TBTABLE",
                    [](rt::Object& o) { return sle(o).TBTABLE ? Usual(Ref<rt::Object>(sle(o).TBTABLE)) : Usual(); })
            .access("TBSERVER", [](rt::Object& o) { return sle(o).TBSERVER ? Usual(sle(o).TBSERVER) : Usual(); })
            .access("TBBROWSER",
                    [](rt::Object& o) {
                      Ref<rt::Object> g = sle(o).TBBROWSER();
                      return g ? Usual(g) : Usual();
                    })
            .access("ORDERKEYVAL", [](rt::Object& o) { return sle(o).ORDERKEYVAL(); })
            .access("TOOLTIPTEXT", [](rt::Object& o) { return Usual(sle(o).TOOLTIPTEXT()); })
            .assign("TBFILTER", [](rt::Object& o, const Usual& v) { sle(o).TBFILTER(v); })
            .assign("TBORDERTOPSCOPE", [](rt::Object& o, const Usual& v) { sle(o).TBORDERTOPSCOPE(v); })
            .assign("TBORDERBOTTOMSCOPE", [](rt::Object& o, const Usual& v) { sle(o).TBORDERBOTTOMSCOPE(v); })
            .method("TBSEEK", [](rt::Object& o, Args) { return Usual(sle(o).TBSEEK()); })
            .method("SLEVALIDATION", [](rt::Object& o, Args) { return Usual(sle(o).SLEVALIDATION()); })
            .method("OPENTABLE",
                    [](rt::Object& o, Args a) {
                      sle(o).OPENTABLE(!a.empty() && logic(a[0]));
                      return Usual();
                    })
            .method("CLOSETABLE",
                    [](rt::Object& o, Args) {
                      sle(o).CLOSETABLE();
                      return Usual();
                    })
            .method("SERVERSEEK",
                    [](rt::Object& o, Args a) {
                      return Usual(sle(o).SERVERSEEK(a.empty() ? Usual() : a[0], a.size() > 1 ? a[1] : Usual(),
                                                     a.size() > 2 && logic(a[2])));
                    })
            .method("SETORDER",
                    [](rt::Object& o, Args a) {
                      return Usual(static_cast<long>(sle(o).SETORDER(a.empty() ? Usual() : a[0])));
                    })
            .method("KEYF4",
                    [](rt::Object& o, Args a) {
                      auto at = [&](std::size_t i) { return a.size() > i && logic(a[i]); };
                      return Usual(sle(o).KEYF4(at(0), at(1), at(2)));
                    })
            .method("CELLDOUBLECLICK", [](rt::Object& o, Args) { return Usual(sle(o).CELLDOUBLECLICK()); })
            .method("OPENINDIRECT", [](rt::Object& o, Args) { return Usual(sle(o).OPENINDIRECT()); })
            .method("FIELDGET", [](rt::Object& o, Args a) { return sle(o).FIELDGET(a.empty() ? Usual() : a[0]); })
            .method("FIELDPUT",
                    [](rt::Object& o, Args a) {
                      return sle(o).FIELDPUT(a.empty() ? Usual() : a[0], a.size() > 1 ? a[1] : Usual());
                    })
            .method("CREATETABLE",
                    [](rt::Object& o, Args a) {
                      Ref<Window> list;
                      Ref<rt::Object> server;
                      if (!a.empty() && a[0].is_object()) list = Ref<Window>(dynamic_cast<Window*>(a[0].as_object().get()));
                      if (a.size() > 1 && a[1].is_object()) server = a[1].as_object();
                      return Usual(sle(o).CREATETABLE(list, server, a.size() > 2 && logic(a[2])));
                    })
            .method("POSTCREATETABLE", [](rt::Object& o, Args) { return Usual(sle(o).POSTCREATETABLE()); })
            .method("DESTROY", [](rt::Object& o, Args) {
              sle(o).DESTROY();
              return Usual();
            }));
  return c;
}

const rt::ClassInfo& EMPTYTBTABLESLE::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("EMPTYTBTABLESLE", &TBTABLESLE::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<EMPTYTBTABLESLE>());
  });
  return c;
}

void register_lookup_classes() {
  rt::register_class(TBTABLESLE::klass());
  rt::register_class(EMPTYTBTABLESLE::klass());
}

}  // namespace quim::ui
