// The entry form's keyboard and toolbar: the toolbar row for each mode, the
// command keys, Esc (save or cancel, asking where the entry calls for it),
// F2 for super users, the focus handling of fields and toolbar buttons, and
// the switches that enable and disable toolbar buttons together with the
// matching context-menu items.
//
// A key never runs a command whose toolbar button is disabled or missing:
// every command key asks TBTOOLBARISACTIVE first.
#include <cctype>
#include <utility>

#include "platform/gui/controls.h"
#include "platform/gui/host.h"
#include "platform/gui/menu.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "ui/forms/form.h"
#include "ui/windows/bitmaps.h"
#include "ui/windows/window_guards.h"
#include "util/messages.h"
#include "util/winsize.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

TBFORM& self(rt::Object& o) { return static_cast<TBFORM&>(o); }

bool flag(const Usual& v) { return v.is_logic() && v.as_logic(); }

const Symbol kOk("TBOK"), kCancel("TBCANCEL"), kClose("TBCLOSE"), kDel("TBDEL"), kAdd("TBADD"),
    kModify("TBMODIFY"), kRemove("TBREMOVE"), kSearch("TBSEARCH");

// Button kinds of the toolbar row.
const Usual kPlain(false);
const Usual kNoValidation(true);
const Usual kOnFocus(Symbol("TBPUSHBUTTONONFOCUS"));

Usual picture(const char* name) {
  Ref<BITMAP> b = make_bitmap(Symbol(name));
  return b ? Usual(Ref<rt::Object>(b)) : Usual();
}

bool user_is_super() {
  return settings::global_logic("USERSUPER");
}

// A Yes/No box titled with the form's caption. `esc_is_yes` decides what
// closing the box with Esc answers.
bool ask(TBFORM& form, std::string_view text, bool esc_is_yes) {
  if (gui::has_host()) {
    const int a = gui::host().message_box(&form, text, form.caption(), gui::mb::YESNO | gui::mb::ICONQUESTION);
    if (a == gui::id::CANCEL) return esc_is_yes;
    return a == gui::id::YES;
  }
  return util::yes_no_box(form.caption(), text);
}

// Runs a form command by name (the derived form's own version when it has
// one).
void run(TBFORM& form, Symbol command) {
  Ref<TBFORM> keep(&form);
  form.send(command);
}

}  // namespace

char TBFORM::key_letter(int key) {
  const int c = key & 0xFF;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// ---- the toolbar row ------------------------------------------------------------

void TBFORM::ADDTOOLBAR(bool cancel_entry, bool rebuild) {
  if (rebuild) TBTOOLBARDESTROY();
  const bool compact = TBTBHEIGHT == 0;
  const Usual tab_stop(true);
  if (!LDELETEMODE && !LVIEWMODE) {
    TBTOOLBARADD("Ok", kOk, Usual("Alt+O => Save Changes"), picture("BMPTBOK"), tab_stop, compact ? kOnFocus : kPlain);
    TBTOOLBARADD("Cancel", kCancel, Usual("Alt+C => Quit all Changes"), picture("BMPTBCANCEL"), tab_stop,
                 kNoValidation);
    if (ISDETAIL) {
      TBTOOLBARADDGAP();
      TBTOOLBARADD("Add", kAdd, Usual("Alt+A => Add New Detail Record"), picture("BMPTBADD"), tab_stop, kPlain);
      TBTOOLBARADD("Modify", kModify, Usual("Alt+M => Edit Detail Record"), picture("BMPTBMODIFY"), tab_stop, kPlain);
      TBTOOLBARADD("Remove", kRemove, Usual("Alt+R => Delete Detail Record"), picture("BMPTBREMOVE"), tab_stop,
                   kPlain);
      TBTOOLBARADD("Find", kSearch, Usual("Alt+F = Find Detail Record"), picture("BMPTBSEARCH"), tab_stop, kPlain);
    }
    TBTOOLBARSHOW();
    return;
  }
  if (LVIEWMODE) {
    TBTOOLBARADD("Exit", kCancel, Usual("Alt+C => Exit"), picture("BMPTBCANCEL"), tab_stop, kNoValidation);
  } else {
    const Usual first_kind = compact ? kOnFocus : kNoValidation;
    if (cancel_entry) {
      TBTOOLBARADD("Cancel", kDel, Usual("Alt+D => Cancel this entry."), picture("BMPTBDEL"), tab_stop, first_kind);
      TBTOOLBARADD("Exit", kCancel, Usual("Alt+C => Exit"), picture("BMPTBCANCEL"), tab_stop, kNoValidation);
    } else {
      TBTOOLBARADD("Delete", kDel, Usual("Alt+D => Delete this record"), picture("BMPTBDEL"), tab_stop, first_kind);
      TBTOOLBARADD("Cancel", kCancel, Usual("Alt+C => Quit all Changes"), picture("BMPTBCANCEL"), tab_stop,
                   kNoValidation);
    }
  }
  TBTOOLBARADD("Close", kClose, Usual("Alt+E => Close"), picture("BMPTBCANCEL"), tab_stop, kNoValidation);
  TBTOOLBARSHOW();
}

// ---- keys ---------------------------------------------------------------------------

bool TBFORM::KEYDOWN(const gui::Event& e) {
  const bool alt = e.modifiers & gui::ModAlt;
  const bool ctrl = e.modifiers & gui::ModControl;
  const bool shift = e.modifiers & gui::ModShift;
  const bool edit = !LDELETEMODE && !LVIEWMODE;
  const int key = e.key;
  const char letter = key_letter(key);
  auto active = [&](Symbol s) { return TBTOOLBARISACTIVE(s); };
  auto command = [&](Symbol s) {
    run(*this, s);
    return true;
  };

  if (key == gui::vk::F2 && !alt && !ctrl && !shift && edit) {
    F2EDIT(true);
    return true;
  }
  if (COMPACTSTEPPASTLASTFIELD(e)) return true;

  // Alt+X and Alt+C cancel, Alt+Y and Alt+D delete, Alt+E closes; F9 gives
  // "X" and is no Cancel key.
  auto common_alt = [&]() -> bool {
    if ((letter == 'X' || letter == 'C') && key != gui::vk::F9 && active(kCancel)) return command(kCancel);
    if ((letter == 'Y' || letter == 'D') && LDELETEMODE && active(kDel)) return command(kDel);
    if (letter == 'E' && (LVIEWMODE || LDELETEMODE) && active(kClose)) return command(kClose);
    return false;
  };

  if (ISDETAIL) {
    if (!alt && !ctrl) {
      if (edit && TBDETAILBROWSER && focused() == TBDETAILBROWSER.get()) {
        if (key == gui::vk::DELETE_ && active(kRemove)) return command(kRemove);
        if (key == gui::vk::DOWN && active(kAdd)) {
          // The arrow on the last line shown starts a new line.
          bool at_bottom = false;
          data::DBFSERVER* s = detail_server();
          // Lines kept in an array (no table under the grid) are told by
          // the grid's own rows.
          const bool table_lines = s || !dynamic_cast<gui::Grid*>(TBDETAILBROWSER.get());
          if (table_lines && TBDETAILBROWSER->has_access(Symbol("TBIBOTTOMRECNO"))) {
            const Usual bottom = TBDETAILBROWSER->get(Symbol("TBIBOTTOMRECNO"));
            at_bottom = !s || !s->USED() || s->EOF_() || (bottom.is_number() && s->RECNO() == bottom.as_long());
          } else if (auto* g = dynamic_cast<gui::Grid*>(TBDETAILBROWSER.get())) {
            // The model's grid: its current row against the last row shown.
            at_bottom = g->rows().empty() || g->current_row() == static_cast<int>(g->rows().size());
          }
          if (at_bottom) return command(kAdd);
        }
        if (key == gui::vk::RETURN && active(kModify)) return command(kModify);
      }
      if (key == gui::vk::NEXT && TBDETAILBROWSER && TBDETAILBROWSER->owner() == this)
        set_focus(TBDETAILBROWSER.get());  // and passed on
      return false;
    }
    if (alt && !ctrl) {
      if (edit) {
        if (letter == 'A' && active(kAdd)) return command(kAdd);
        if (letter == 'M' && active(kModify)) return command(kModify);
        if (letter == 'R' && key != gui::vk::F3 && active(kRemove)) return command(kRemove);
        if (letter == 'O' && active(kOk)) return command(kOk);
        if (letter == 'F' && active(kSearch)) return command(kSearch);
      }
      return common_alt();
    }
    return false;
  }

  if (alt && !ctrl) {
    if (common_alt()) return true;
    if (letter == 'O' && edit && active(kOk)) return command(kOk);
  }
  if (key == gui::vk::NEXT && edit && active(kOk)) return command(kOk);
  return false;
}

bool TBFORM::COMPACTSTEPPASTLASTFIELD(const gui::Event& e) {
  if (TBTBHEIGHT != 0 || e.modifiers != gui::ModNone || !e.control || e.control->owner() != this) return false;
  if (e.key != gui::vk::TAB && e.key != gui::vk::RETURN) return false;
  Control& field = *e.control;
  using gui::ControlKind;
  const ControlKind k = field.kind();
  if (k == ControlKind::Grid || k == ControlKind::PushButton || k == ControlKind::ProgressBar) return false;
  // Enter stays in a field that takes it itself (a list, a lookup, more
  // lines of text).
  if (e.key == gui::vk::RETURN &&
      (k == ControlKind::MultiLineEdit || k == ControlKind::RichEdit || k == ControlKind::ListBox ||
       k == ControlKind::ComboBox || k == ControlKind::ButtonEdit))
    return false;
  Symbol command;
  for (const Ref<ToolbarButton>& b : ATBBUTTONS)
    if (b && b->button_class() == Symbol("TBPUSHBUTTONONFOCUS") && TBTOOLBARISACTIVE(b->name()) &&
        has_method(b->name())) {
      command = b->name();
      break;
    }
  if (command.empty()) return false;
  // The last field: the next stop forward is a toolbar button or lies
  // before it again (the order wrapped round).
  const auto& all = controls();
  auto index_of = [&](const Control* c) {
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].get() == c) return static_cast<std::ptrdiff_t>(i);
    return std::ptrdiff_t{-1};
  };
  Control* next = tab_target(&field, +1);
  if (next && !dynamic_cast<ToolbarButton*>(next) && index_of(next) > index_of(&field)) return false;
  use_key();
  Ref<TBFORM> keep(this);
  // Keys typed ahead were meant for the field, not for the command.
  util::REMOVEKEYDOWN();
  post([keep, command] {
    if (!keep->destroyed()) keep->send(command);
  });
  return true;
}

bool TBFORM::KEYUP(const gui::Event& e) {
  if ((e.modifiers & gui::ModAlt) || (e.modifiers & gui::ModControl)) return false;
  if (e.key == gui::vk::ESCAPE) return KEYESCPRESSED();
  // The release of Enter never reaches the platform.
  return e.key == gui::vk::RETURN;
}

void TBFORM::on_key_down(const gui::Event& e) {
  Ref<TBFORM> keep(this);
  if (KEYDOWN(e)) return;
  TBDATAWINDOW::on_key_down(e);
  // A key that moved the detail grid moves its current line.
  if (!destroyed() && TBDETAILBROWSER && e.control == TBDETAILBROWSER.get()) CELLSELECT(e.control);
}

void TBFORM::on_key_up(const gui::Event& e) {
  Ref<TBFORM> keep(this);
  if (KEYUP(e)) return;
  TBDATAWINDOW::on_key_up(e);
}

bool TBFORM::KEYESCPRESSED() {
  Ref<TBFORM> keep(this);
  EditChangePause quiet(*this);
  LASTCONTROLOK(true);
  LESCPRESSED = true;
  bool result = false;
  const bool table_style = flag(get_if(TBMASTERBROWSER, Symbol("DBLIBSTYLE")));

  if (LVIEWMODE) {
    run(*this, kCancel);
    result = true;
  } else if (!LDELETEMODE && ISDETAIL && TBVALIDCHECK()) {
    // A complete master-detail entry: Esc offers to save it.
    if (TBTOOLBARISACTIVE(kOk)) {
      if (table_style || ask(*this, "Accept", false)) {
        run(*this, kOk);
        result = true;
      } else {
        TBSETFOCUS();
      }
    }
  } else if (TBTOOLBARISACTIVE(kCancel)) {
    if (ISMASTER || table_style || ask(*this, "Quit", true)) {
      run(*this, kCancel);
      result = true;
    } else {
      TBSETFOCUS();
    }
  } else if (TBTOOLBARISACTIVE(kOk)) {
    run(*this, kOk);
    result = true;
  }

  LESCPRESSED = false;
  return result;
}

// ---- F2 editing ---------------------------------------------------------------------

bool TBFORM::F2EDIT(bool on) {
  if (!user_is_super()) return true;
  if (on && AF2EDITABLECONTROLS.empty()) {
    for (const Ref<Control>& c : F2EDITABLECONTROLS()) {
      if (c && c->visible() && !c->enabled()) {
        AF2EDITABLECONTROLS.push_back(c);
        c->set_enabled(true);
      }
    }
  } else {
    for (const Ref<Control>& c : AF2EDITABLECONTROLS) c->set_enabled(false);
    AF2EDITABLECONTROLS.clear();
  }
  return true;
}

// ---- focus ------------------------------------------------------------------------------

void TBFORM::EDITFOCUSCHANGE(Control* lost) {
  // A gain of focus is not passed on; a loss runs the data window's
  // handling and then the field's validation.
  if (!lost) return;
  Ref<Control> keep(lost);
  CONTROLFOCUSCHANGE(*lost);
  LASTCONTROLVALIDATION(*lost, false, validator());
}

void TBFORM::on_focus_lost(Control& c) {
  // Where the focus is going, before the field's check can send it back.
  Control* going_to = focused();
  refused_on_ok_ = {};
  TBDATAWINDOW::on_focus_lost(c);
  const bool refused = !LASTCONTROLOK() && LASTINVALIDCONTROL() == c.name() && focused() == &c;
  if (refused && going_to && going_to->name() == kOk && going_to->owner() == this)
    refused_on_ok_ = {Ref<Control>(&c), c.value()};
}

bool TBFORM::ok_must_leave_field() {
  const RefusedOnOk refused = std::exchange(refused_on_ok_, {});
  Control* at = focused();
  return !(refused.control && at == refused.control.get() && rt::same_value(at->value(), refused.value));
}

void TBFORM::on_focus_gained(Control& c) {
  TBDATAWINDOW::on_focus_gained(c);
  // A button that acts on focus (the OK or Delete button of a compact form)
  // hands the focus back to the field that had it and runs its command.
  if (auto* b = dynamic_cast<ToolbarButton*>(&c);
      b && b->button_class() == Symbol("TBPUSHBUTTONONFOCUS") && has_method(b->name())) {
    Ref<TBFORM> keep(this);
    Ref<Control> back(last_focus() && last_focus() != &c ? last_focus() : nullptr);
    const Symbol command = b->name();
    // Keys typed ahead were meant for the field, not for the button's command.
    util::REMOVEKEYDOWN();
    post([keep, back, command] {
      if (back && back->owner() == keep.get()) keep->set_focus(back.get());
      if (!keep->destroyed()) keep->send(command);
    });
    return;
  }
  detail_focus_gained(c);
}

// ---- button switches -------------------------------------------------------------------

namespace {

// Switches a toolbar button and the context-menu item of the same command.
bool switch_button(TBFORM& form, Symbol button, const char* method, bool on, bool detail_only) {
  if (form.LDELETEMODE || form.LVIEWMODE) return true;
  if (detail_only && !form.ISDETAIL) return true;
  if (on)
    form.TBTOOLBARENABLE(button);
  else
    form.TBTOOLBARDISABLE(button);
  Ref<rt::Object> menu;
  if (detail_only) {
    if (form.TBDETAILBROWSER) menu = form.TBDETAILBROWSER->context_menu();
  } else {
    menu = form.context_menu();
  }
  if (menu && menu->has_method(Symbol(method))) menu->send(Symbol(method));
  return true;
}

}  // namespace

bool TBFORM::DISABLECANCELBUTTON() { return switch_button(*this, kCancel, "DISABLECANCELBUTTON", false, false); }
bool TBFORM::ENABLECANCELBUTTON() { return switch_button(*this, kCancel, "ENABLECANCELBUTTON", true, false); }
bool TBFORM::DISABLEOKBUTTON() { return switch_button(*this, kOk, "DISABLEOKBUTTON", false, false); }
bool TBFORM::ENABLEOKBUTTON() { return switch_button(*this, kOk, "ENABLEOKBUTTON", true, false); }
bool TBFORM::DISABLEADDBUTTON() { return switch_button(*this, kAdd, "DISABLEADDBUTTON", false, true); }
bool TBFORM::ENABLEADDBUTTON() { return switch_button(*this, kAdd, "ENABLEADDBUTTON", true, true); }
bool TBFORM::DISABLEMODIFYBUTTON() { return switch_button(*this, kModify, "DISABLEMODIFYBUTTON", false, true); }
bool TBFORM::ENABLEMODIFYBUTTON() { return switch_button(*this, kModify, "ENABLEMODIFYBUTTON", true, true); }
bool TBFORM::DISABLEREMOVEBUTTON() { return switch_button(*this, kRemove, "DISABLEREMOVEBUTTON", false, true); }
bool TBFORM::ENABLEREMOVEBUTTON() { return switch_button(*this, kRemove, "ENABLEREMOVEBUTTON", true, true); }

// ---- names --------------------------------------------------------------------------------

rt::ClassInfo&& TBFORM::key_methods(rt::ClassInfo&& c) {
  auto flag_at = [](std::span<const Usual> a, std::size_t i, bool dflt) {
    return i < a.size() && a[i].is_logic() ? a[i].as_logic() : dflt;
  };
  return std::move(c)
      .method("ADDTOOLBAR",
              [flag_at](rt::Object& o, std::span<const Usual> a) {
                self(o).ADDTOOLBAR(flag_at(a, 0, false), flag_at(a, 1, true));
                return Usual();
              })
      .method("DISPLAYTOOLBAR", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).DISPLAYTOOLBAR()); })
      .method("KEYESCPRESSED", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).KEYESCPRESSED()); })
      .access("ESCPRESSED", [](rt::Object& o) { return Usual(self(o).ESCPRESSED()); })
      .method("F2EDIT",
              [flag_at](rt::Object& o, std::span<const Usual> a) { return Usual(self(o).F2EDIT(flag_at(a, 0, false))); })
      .method("DISABLECANCELBUTTON", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).DISABLECANCELBUTTON()); })
      .method("ENABLECANCELBUTTON", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).ENABLECANCELBUTTON()); })
      .method("DISABLEOKBUTTON", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).DISABLEOKBUTTON()); })
      .method("ENABLEOKBUTTON", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).ENABLEOKBUTTON()); })
      .method("DISABLEADDBUTTON", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).DISABLEADDBUTTON()); })
      .method("ENABLEADDBUTTON", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).ENABLEADDBUTTON()); })
      .method("DISABLEMODIFYBUTTON", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).DISABLEMODIFYBUTTON()); })
      .method("ENABLEMODIFYBUTTON", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).ENABLEMODIFYBUTTON()); })
      .method("DISABLEREMOVEBUTTON", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).DISABLEREMOVEBUTTON()); })
      .method("ENABLEREMOVEBUTTON", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).ENABLEREMOVEBUTTON()); })
      .method("EDITFOCUSCHANGE", [](rt::Object& o, std::span<const Usual> a) {
        Control* c = !a.empty() && a[0].is_object() ? dynamic_cast<Control*>(a[0].as_object().get()) : nullptr;
        self(o).EDITFOCUSCHANGE(c);
        return Usual();
      });
}

}  // namespace quim::ui
