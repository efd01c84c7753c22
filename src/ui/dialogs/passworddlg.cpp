#include "ui/dialogs/passworddlg.h"

#include <algorithm>

#include "platform/gui/dialog_template.h"
#include "platform/os/secrets.h"
#include "ui/dialogs/msgbox.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const Symbol kField("MPASSWORD");

const gui::DialogTemplate& password_template() {
  static const gui::ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "MPASSWORD", "", {13, 6, 57, 13}, gui::tpl::Masked},
      {"TBPUSHBUTTON", "OK", "&OK", {12, 25, 29, 13}, gui::tpl::DefaultButton, 0, -1, &bold_label_font(), {}, {}, nullptr, "ok"},
      {"TBPUSHBUTTON", "QUIT", "&Quit", {44, 25, 28, 13}, 0, 0, -1, &bold_label_font(), {}, {}, nullptr, "Exit"},
  };
  static const gui::DialogTemplate t{"PasswordDialog", 86, 43, dialog_font(), "Enter PassWord", controls};
  return t;
}

const gui::DialogTemplate& new_password_template() {
  constexpr unsigned kEntry = gui::tpl::UpperCase | gui::tpl::Masked;
  constexpr int kLimit = static_cast<int>(os::kMaxPasswordLength);
  static const gui::ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "TXTNOTE", "No password is set yet for changing", {8, 6, 190, 10}},
      {"TBFIXEDTEXT", "TXTWHAT", "this installation's settings. Choose it now.", {8, 16, 190, 10}},
      {"TBFIXEDTEXT", "TXTNEWPWD", "New Password", {8, 35, 74, 10}, 0, 0, -1, &bold_label_font()},
      {"TBSINGLELINEEDIT", "MNEWPWD", "", {86, 33, 100, 12}, kEntry, kLimit},
      {"TBFIXEDTEXT", "TXTCONFIRMPWD", "Confirm Password", {8, 52, 74, 10}, 0, 0, -1, &bold_label_font()},
      {"TBSINGLELINEEDIT", "MCONFIRMPWD", "", {86, 50, 100, 12}, kEntry, kLimit},
      {"TBPUSHBUTTON", "PBOK", "&OK", {86, 70, 46, 14}, gui::tpl::DefaultButton, 0, -1, &bold_dialog_font()},
      {"TBPUSHBUTTONNOVALIDATION", "PBCANCEL", "&Cancel", {140, 70, 46, 14}, 0, 0, -1, &bold_dialog_font()},
  };
  static const gui::DialogTemplate t{"NewPasswordDialog", 206, 92, dialog_font(), "Set Password", controls};
  return t;
}

std::string entry_of(const Control* c) {
  return c && c->value().is_string() ? c->value().str() : std::string();
}

// The field is a plain edit: the dialog itself keeps what is typed, up to
// its limit, and compares it in its own form.
rt::Ref<Control> plain_field(const gui::ControlTemplate& t) {
  if (t.name != "MPASSWORD") return {};
  return rt::make_ref<Control>(gui::ControlKind::Edit, t.name);
}

void wipe(std::string& s) {
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}

// The clear form: trimmed and in upper case.
std::string plain_form(std::string_view typed) { return rt::upper_ascii(util::trim(typed)); }

}  // namespace

bool same_secret(std::string_view a, std::string_view b) {
  const std::size_t n = std::max(a.size(), b.size());
  unsigned diff = static_cast<unsigned>(a.size() ^ b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff |= static_cast<unsigned>(x ^ y);
  }
  return diff == 0;
}

PASSWORDDIALOG::PASSWORDDIALOG() { register_password_classes(); }

PASSWORDDIALOG::~PASSWORDDIALOG() { forget(); }

void PASSWORDDIALOG::INIT() {
  TBDIALOGWINDOW::INIT();
  build_template(*this, password_template(), plain_field);
}

void PASSWORDDIALOG::set_passwords(std::string first, std::string second, StoredForm form) {
  forget();
  form_ = std::move(form);
  if (form_) {
    first_ = std::move(first);
    second_ = std::move(second);
  } else {
    first_ = plain_form(first);
    second_ = plain_form(second);
    wipe(first);
    wipe(second);
  }
  limit_ = std::max<std::size_t>({10, first_.size(), second_.size()});
}

void PASSWORDDIALOG::forget() {
  wipe(first_);
  wipe(second_);
  if (Control* f = control(kField)) f->set_value(Usual(""));
}

bool PASSWORDDIALOG::SHOW(const Usual&) {
  Ref<gui::Window> keep(this);
  PASSWORD1OK = PASSWORD2OK = false;
  if (destroyed()) return false;
  place_in_middle();
  set_focus(control(kField));
  show_modal();
  return level() != 0;
}

void PASSWORDDIALOG::place_in_middle() {
  // Over the middle of the window that asks, when that is a window of its
  // own on the screen; else in the middle of the screen.
  const gui::Dimension me = size();
  const Window* own = owner().get();
  if (own && own->window_kind() != gui::WindowKind::Child) {
    const gui::Point o = own->origin();
    const gui::Dimension s = own->size();
    set_geometry({o.x + (s.width - me.width) / 2, o.y + (s.height - me.height) / 2}, me);
    return;
  }
  const gui::Dimension screen = screen_area();
  set_geometry({std::max(screen.width - me.width, 0) / 2, std::max(screen.height - me.height, 0) / 2}, me);
}

bool PASSWORDDIALOG::OK() {
  Ref<gui::Window> keep(this);
  if (destroyed()) return true;
  Control& field = control_or_throw(kField);
  if (field.value().is_string()) {
    std::string entry = form_ ? form_(field.value().as_string()) : plain_form(field.value().as_string());
    // Both are compared whatever the first gives, so the time tells nothing.
    const bool one = same_secret(entry, first_);
    const bool two = same_secret(entry, second_);
    wipe(entry);
    if (one || two) {
      PASSWORD1OK = one;
      PASSWORD2OK = !one;
      ENDDIALOG(Usual(true));
      return true;
    }
  }
  if (boxes::retry_cancel(this, "Warning", "Invalid PassWord")) {
    if (!destroyed()) set_focus(&field);
    return true;
  }
  PASSWORD1OK = PASSWORD2OK = false;
  ENDDIALOG(Usual(false));
  return true;
}

bool PASSWORDDIALOG::QUIT() {
  PASSWORD1OK = PASSWORD2OK = false;
  ENDDIALOG(Usual(false));
  return true;
}

void PASSWORDDIALOG::DESTROY() {
  forget();
  TBDIALOGWINDOW::DESTROY();
}

void PASSWORDDIALOG::on_button_click(Control& c) {
  Ref<gui::Window> keep(this);
  if (c.name() == Symbol("OK")) {
    OK();
    return;
  }
  if (c.name() == Symbol("QUIT")) {
    QUIT();
    return;
  }
  TBDIALOGWINDOW::on_button_click(c);
}

void PASSWORDDIALOG::on_char(const gui::Event& e) {
  Control* f = control(kField);
  if (e.control != f || !f) return;
  const char ch = static_cast<char>(e.key);
  if (static_cast<unsigned char>(ch) < 32) return;
  std::string v = f->value().is_string() ? f->value().str() : std::string();
  if (v.size() < limit_) f->set_value(Usual(v + ch));
  wipe(v);
}

void PASSWORDDIALOG::on_edit_change(Control& c) {
  TBDIALOGWINDOW::on_edit_change(c);
  if (c.name() == kField && c.value().is_string() && c.value().as_string().size() > limit_)
    c.set_value(Usual(c.value().as_string().substr(0, limit_)));
}

const rt::ClassInfo& PASSWORDDIALOG::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> PASSWORDDIALOG& { return static_cast<PASSWORDDIALOG&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("PASSWORDDIALOG", &TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<PASSWORDDIALOG>()); })
          .method("OK", [self](rt::Object& o, Args) { return Usual(self(o).OK()); })
          .method("QUIT", [self](rt::Object& o, Args) { return Usual(self(o).QUIT()); })
          .access("PASSWORD1OK", [self](rt::Object& o) { return Usual(self(o).PASSWORD1OK); })
          .access("PASSWORD2OK", [self](rt::Object& o) { return Usual(self(o).PASSWORD2OK); });
  return c;
}

// ------------------------------------------------------------ the first choice

NEWPASSWORDDIALOG::NEWPASSWORDDIALOG() : TBDIALOGWINDOW(true) { register_password_classes(); }

NEWPASSWORDDIALOG::~NEWPASSWORDDIALOG() { forget(); }

void NEWPASSWORDDIALOG::INIT() {
  TBDIALOGWINDOW::INIT();
  build_template(*this, new_password_template());
  set_focus(control(Symbol("MNEWPWD")));
}

void NEWPASSWORDDIALOG::set_password_name(std::string name, std::string what) {
  name_ = std::move(name);
  if (Control* c = control(Symbol("TXTWHAT"))) c->set_caption(what + ". Choose it now.");
}

void NEWPASSWORDDIALOG::forget() {
  for (const char* n : {"MNEWPWD", "MCONFIRMPWD"})
    if (Control* c = control(Symbol(n))) c->set_value(Usual(""));
}

bool NEWPASSWORDDIALOG::SHOW(bool) {
  Ref<gui::Window> keep(this);
  RTNVAL = false;
  if (destroyed()) return false;
  SHOWINCENTER();
  set_focus(control(Symbol("MNEWPWD")));
  show_modal();
  return RTNVAL;
}

bool NEWPASSWORDDIALOG::PBOK() {
  Ref<gui::Window> keep(this);
  if (destroyed()) return false;
  std::string first = entry_of(control(Symbol("MNEWPWD")));
  std::string second = entry_of(control(Symbol("MCONFIRMPWD")));
  std::string error;
  const char* focus = "MNEWPWD";
  if (util::trim(first).empty()) {
    error = "Empty Password";
  } else if (!same_secret(os::password_form(first), os::password_form(second))) {
    error = "Password Mismatch";
    focus = "MCONFIRMPWD";
  } else if (!os::set_password(name_, first, &error)) {
    error = "The password could not be kept: " + (error.empty() ? std::string("the secrets file cannot be written") : error);
  }
  wipe(first);
  wipe(second);
  if (!error.empty()) {
    TBERRORBOX::make(Ref<gui::Window>(this), Usual(error))->SHOWMODAL();
    if (!destroyed()) {
      if (Control* c = control(Symbol("MCONFIRMPWD"))) c->set_value(Usual(""));
      set_focus(control(Symbol(focus)));
    }
    return false;
  }
  RTNVAL = true;
  forget();
  if (!destroyed()) ENDDIALOG(Usual(true));
  return true;
}

bool NEWPASSWORDDIALOG::PBCANCEL() {
  RTNVAL = false;
  forget();
  if (!destroyed()) ENDDIALOG(Usual(false));
  return true;
}

void NEWPASSWORDDIALOG::DESTROY() {
  forget();
  TBDIALOGWINDOW::DESTROY();
}

const rt::ClassInfo& NEWPASSWORDDIALOG::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> NEWPASSWORDDIALOG& { return static_cast<NEWPASSWORDDIALOG&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("NEWPASSWORDDIALOG", &TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<NEWPASSWORDDIALOG>()); })
          .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); })
          .method("PBCANCEL", [self](rt::Object& o, Args) { return Usual(self(o).PBCANCEL()); });
  return c;
}

bool choose_installation_password(Ref<gui::Window> owner, const std::string& name, const std::string& what) {
  if (os::secrets_file().empty()) {
    TBERRORBOX::make(owner, Usual("There is no settings folder for this user; the password cannot be kept."))
        ->SHOWMODAL();
    return false;
  }
  Ref<NEWPASSWORDDIALOG> d = rt::make_ref<NEWPASSWORDDIALOG>();
  gui::Window::construct(*d, std::move(owner));
  d->set_password_name(name, what);
  const bool stored = d->SHOW(true);
  if (!d->destroyed()) d->DESTROY();
  return stored;
}

void install_password_dialog() {
  util::services().password_dialog = [](std::string_view first, std::string_view second, const Usual& owner,
                                        std::string_view caption) -> int {
    Ref<gui::Window> o;
    if (owner.is_object()) o = rt::ref_cast<gui::Window>(owner.as_object());
    Ref<PASSWORDDIALOG> d = rt::make_ref<PASSWORDDIALOG>();
    gui::Window::construct(*d, o);
    d->set_passwords(std::string(first), std::string(second));
    if (!caption.empty()) d->set_caption(caption);
    d->SHOW(Usual());
    return d->level();
  };
}

void register_password_classes() {
  static const bool once = [] {
    rt::register_class(PASSWORDDIALOG::klass());
    rt::register_class(NEWPASSWORDDIALOG::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::ui
