#include "users/login.h"

#include <algorithm>

#include "app/globalconst.h"
#include "app/mainwindow.h"
#include "data/inventory/masters/usertables.h"
#include "data/opened_table.h"
#include "data/printerconst.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::app {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr std::size_t kNameWidth = 25;
constexpr std::size_t kCodeWidth = 5;
constexpr std::size_t kMachineWidth = 15;
constexpr std::size_t kPasswordLimit = data::inventory::kUserPasswordLimit;
constexpr const char* kAdministrator = "ADMIN";

const Symbol kName("MURNAME");
const Symbol kPassword("MURPASSWORD");

std::string padded(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

std::string field_text(data::DBFSERVER& t, const char* field) {
  const Usual v = t.FIELDGET(Usual(field));
  return v.is_string() ? v.str() : std::string();
}

std::string trimmed_upper(std::string_view s) { return rt::upper_ascii(util::trim(s)); }

bool seek_name(data::DBFSERVER& users, std::string_view name) {
  users.SETORDER(Usual("UR_NM"));
  return users.SEEK(Usual(padded(trimmed_upper(name), kNameWidth)), Usual(false)) && !users.EOF_();
}

bool seek_code(data::DBFSERVER& users, std::string_view code) {
  users.SETORDER(Usual("UR_CD"));
  const bool found = users.SEEK(Usual(padded(trimmed_upper(code), kCodeWidth)), Usual(false)) && !users.EOF_();
  return found;
}

std::string text_of(gui::Control* c) {
  if (!c) return {};
  const Usual v = c->value();
  return v.is_string() ? v.str() : std::string();
}

void wipe(std::string& s) {
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}

const gui::DialogTemplate& login_template() {
  static const gui::ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "TXTURNAME", "User Name", {8, 9, 44, 10}, 0, 0, -1, &ui::bold_label_font()},
      {"TBSINGLELINEEDIT", "MURNAME", "", {56, 7, 100, 12}, gui::tpl::UpperCase, 25},
      {"TBSINGLELINEEDIT", "MURPASSWORD", "", {56, 24, 60, 12}, gui::tpl::UpperCase | gui::tpl::Masked, 8},
      {"TBFIXEDTEXT", "TXTPASSWORD", "Password", {8, 26, 44, 10}, 0, 0, -1, &ui::bold_label_font()},
      {"TBPUSHBUTTON", "PBOK", "&OK", {56, 44, 46, 14}, gui::tpl::DefaultButton, 0, -1, &ui::bold_dialog_font()},
      {"TBPUSHBUTTONNOVALIDATION", "PBCANCEL", "&Cancel", {110, 44, 46, 14}, 0, 0, -1, &ui::bold_dialog_font()},
  };
  static const gui::DialogTemplate t{"LoginWindow", 166, 66, ui::dialog_font(), "User Login ", controls};
  return t;
}

const gui::DialogTemplate& supervisor_template() {
  static const gui::ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "MURNAME", "", {56, 7, 100, 12}, gui::tpl::UpperCase, 25},
      {"TBSINGLELINEEDIT", "MURPASSWORD", "", {56, 24, 60, 12}, gui::tpl::UpperCase | gui::tpl::Masked, 8},
      {"TBPUSHBUTTON", "PBOK", "&OK", {56, 44, 46, 14}, gui::tpl::DefaultButton, 0, -1, &ui::bold_dialog_font()},
      {"TBPUSHBUTTONNOVALIDATION", "PBCANCEL", "&Cancel", {110, 44, 46, 14}, 0, 0, -1, &ui::bold_dialog_font()},
      {"TBFIXEDTEXT", "TXTPASSWORD", "Password", {8, 26, 44, 10}, 0, 0, -1, &ui::bold_label_font()},
      {"TBFIXEDTEXT", "TXTURNAME", "User Name", {8, 9, 44, 10}, 0, 0, -1, &ui::bold_label_font()},
  };
  static const gui::DialogTemplate t{"UserPasswordWin", 166, 66, ui::dialog_font(), "User Window", controls};
  return t;
}

const gui::DialogTemplate& admin_template() {
  static const gui::ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "TXTNOTE", "Set the password of ADMIN before the first log-in.", {8, 6, 190, 10}},
      {"TBFIXEDTEXT", "TXTNEWPWD", "New Password", {8, 23, 70, 10}, 0, 0, -1, &ui::bold_label_font()},
      {"TBSINGLELINEEDIT", "MNEWPWD", "", {84, 21, 60, 12}, gui::tpl::UpperCase | gui::tpl::Masked, 8},
      {"TBFIXEDTEXT", "TXTCONFIRMPWD", "Confirm Password", {8, 40, 74, 10}, 0, 0, -1, &ui::bold_label_font()},
      {"TBSINGLELINEEDIT", "MCONFIRMPWD", "", {84, 38, 60, 12}, gui::tpl::UpperCase | gui::tpl::Masked, 8},
      {"TBPUSHBUTTON", "PBOK", "&OK", {84, 58, 46, 14}, gui::tpl::DefaultButton, 0, -1, &ui::bold_dialog_font()},
      {"TBPUSHBUTTONNOVALIDATION", "PBCANCEL", "&Cancel", {138, 58, 46, 14}, 0, 0, -1, &ui::bold_dialog_font()},
  };
  static const gui::DialogTemplate t{"AdminPasswordWin", 206, 80, ui::dialog_font(), "Administrator Password",
                                     controls};
  return t;
}

const gui::DialogTemplate& change_password_template() {
  static const gui::ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "TXTLINE", "_________________________________________________", {4, 62, 202, 10}, 0, 0, -1,
       &ui::bold_label_font()},
      {"TBSINGLELINEEDIT", "MOLDPWD", "", {96, 8, 60, 12}, gui::tpl::UpperCase | gui::tpl::Masked, 8},
      {"TBSINGLELINEEDIT", "MNEWPWD", "", {96, 25, 60, 12}, gui::tpl::UpperCase | gui::tpl::Masked, 8},
      {"TBSINGLELINEEDIT", "MCONFIRMPWD", "", {96, 42, 60, 12}, gui::tpl::UpperCase | gui::tpl::Masked, 8},
      {"TBPUSHBUTTON", "PBOK", "&OK", {104, 78, 46, 14}, gui::tpl::DefaultButton, 0, -1, &ui::bold_label_font()},
      {"TBPUSHBUTTONNOVALIDATION", "PBCANCEL", "&Cancel", {158, 78, 46, 14}, 0, 0, -1, &ui::bold_label_font()},
      {"TBFIXEDTEXT", "TXTOLDPWD", "Old Password       :", {8, 10, 86, 10}, 0, 0, -1, &ui::bold_label_font()},
      {"TBFIXEDTEXT", "TXTNEWPWD", "New Password     :", {8, 27, 86, 10}, 0, 0, -1, &ui::bold_label_font()},
      {"TBFIXEDTEXT", "TXTCONFIRMPWD", "Confirm Password :", {8, 44, 86, 10}, 0, 0, -1, &ui::bold_label_font()},
  };
  static const gui::DialogTemplate t{"ChangePasswordWindow", 210, 100, ui::dialog_font(), "Change Password",
                                     controls};
  return t;
}

// The labels' dark blue.
void colour_labels(gui::Window& w, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (gui::Control* c = w.control(Symbol(n))) c->set_text_colour(gui::Colour{0, 0, 160});
}

void centre(ui::TBDIALOGWINDOW& d) {
  const gui::Dimension me = d.size();
  const gui::Dimension screen = ui::screen_area();
  d.set_geometry({std::max(screen.width - me.width, 0) / 2, std::max(screen.height - me.height, 0) / 2}, me);
}

}  // namespace

// ============================================================ the checks

LoginRefusal check_login(data::DBFSERVER& users, std::string_view name, std::string_view password,
                         std::string_view machine_id, bool supervisor) {
  if (util::trim(name).empty()) return LoginRefusal::EmptyName;
  if (!seek_name(users, name)) return LoginRefusal::UnknownName;
  const std::string code = field_text(users, "URCODE");
  const std::string stored = field_text(users, "URPASSWORD");
  if (supervisor) {
    const Usual super = users.FIELDGET(Usual("URSUPER"));
    const bool ok = data::inventory::user_password_matches(stored, code, password);
    return ok && super.is_logic() && super.as_logic() ? LoginRefusal::None : LoginRefusal::NotSupervisor;
  }
  const std::string machine = trimmed_upper(field_text(users, "URMACHINE"));
  if (trimmed_upper(code) != kAdministrator && !machine.empty()) {
    const std::string id = trimmed_upper(machine_id);
    const std::string without_mark = id.empty() ? id : trimmed_upper(id.substr(1));
    if (machine != id && machine != without_mark) return LoginRefusal::WrongNode;
  }
  if (data::inventory::user_needs_password(stored)) return LoginRefusal::NoPassword;
  if (!data::inventory::user_password_matches(stored, code, password)) return LoginRefusal::WrongPassword;
  return LoginRefusal::None;
}

RefusalText refusal_text(LoginRefusal r, bool supervisor) {
  if (supervisor && r != LoginRefusal::EmptyName) return {"Error", "Invalid User Name or Invalid Password"};
  switch (r) {
    case LoginRefusal::EmptyName: return {"Error", "Empty User Name"};
    case LoginRefusal::UnknownName: return {"Error", "Invalid User Name"};
    case LoginRefusal::WrongNode: return {"Invalid Node", "Sorry, You can not log on this node"};
    case LoginRefusal::NoPassword:
      return {"Error", "No password has been set for this user; ask a supervisor to set one in the User Master"};
    case LoginRefusal::WrongPassword: return {"Error", "Invalid Password"};
    case LoginRefusal::NotSupervisor: return {"Error", "Invalid User Name or Invalid Password"};
    case LoginRefusal::None: break;
  }
  return {};
}

bool administrator_needs_password(data::DBFSERVER& users) {
  if (users.LASTREC() > 2) return false;
  const bool needs = seek_name(users, kAdministrator) &&
                     data::inventory::user_needs_password(field_text(users, "URPASSWORD"));
  return needs;
}

bool store_user_password(data::DBFSERVER& users, std::string_view code, std::string_view password,
                         std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    users.SETORDER(Usual("UR_NM"));
    return false;
  };
  if (util::trim(password).empty()) return fail("Empty Password");
  if (util::trim(password).size() > kPasswordLimit) return fail("A password has at most 8 characters");
  if (!seek_code(users, code)) return fail("The user is not in the user table");
  std::string form = data::inventory::user_password_form(code, password);
  if (util::trim(form).empty()) return fail("The password cannot be stored: the system gave no random salt");
  if (!users.RECLOCK(Usual(3))) return fail("The user's record is in use on another station; try again");
  users.FIELDPUT(Usual("URPASSWORD"), Usual(form));
  if (!users.COMMITANDUNLOCK()) return fail("The user's record could not be written");
  users.SETORDER(Usual("UR_NM"));
  return true;
}

void make_user_current(data::DBFSERVER& users, rt::Object& globals) {
  auto logic = [&](const char* field) {
    const Usual v = users.FIELDGET(Usual(field));
    return Usual(v.is_logic() && v.as_logic());
  };
  const std::string code = padded(field_text(users, "URCODE"), kCodeWidth);
  globals.set(Symbol("CUSERCODE"), Usual(code));
  globals.set(Symbol("USERSUPER"), logic("URSUPER"));
  globals.set(Symbol("USERSHOWEXP"), logic("URSHOWEXP"));
  globals.set(Symbol("URMENUHIDE"), logic("URMENUHIDE"));
  const Usual by_code = globals.get(Symbol("USERCODEASMACHINEID"));
  globals.set(Symbol("MACHINEID"),
              Usual(by_code.is_logic() && by_code.as_logic() ? padded(code, kMachineWidth) : default_machine_id()));

  const Usual d = users.FIELDGET(Usual("URLOCKDATE"));
  rt::Date lock = d.is_date() ? d.as_date() : rt::Date();
  const Usual n = users.FIELDGET(Usual("URLOCKDAYS"));
  const long long days = n.is_number() ? n.as_long() : 0;
  const Usual cur = globals.get(Symbol("CURRENTDATE"));
  const rt::Date today = cur.is_date() ? cur.as_date() : rt::Date();
  if (days > 0 && !today.empty() && lock + days < today) {
    lock = today - days;
    // A row in use elsewhere keeps its date; the run still takes the new one.
    if (users.RECLOCK(Usual(3))) {
      users.FIELDPUT(Usual("URLOCKDATE"), Usual(lock));
      users.COMMITANDUNLOCK();
    }
  }
  const Usual held = globals.get(Symbol("LOCKDATE"));
  const rt::Date current = held.is_date() ? held.as_date() : rt::Date();
  if (lock > current) globals.set(Symbol("LOCKDATE"), Usual(lock));
}

// ============================================================ the log-in

LOGINWINDOW::LOGINWINDOW() : ui::TBDIALOGWINDOW(true) { register_login_classes(); }

LOGINWINDOW::~LOGINWINDOW() {
  if (users_ && users_->USED()) users_->CLOSE();
}

const gui::DialogTemplate& LOGINWINDOW::dialog_template() const { return login_template(); }

void LOGINWINDOW::INIT() {
  ui::TBDIALOGWINDOW::INIT();
  ui::build_template(*this, dialog_template());
  colour_labels(*this, {"TXTURNAME", "TXTPASSWORD"});
  centre(*this);
  data::InitArgs init;
  init.order = Usual("UR_NM");
  init.shared = Usual(true);
  users_ = data::open_table<data::inventory::USER>(init);
  if (gui::Control* c = control(kName)) c->set_value(Usual(""));
  if (gui::Control* c = control(kPassword)) c->set_value(Usual(""));
  if (users_ && users_->USED() && users_->LASTREC() < 2) {
    if (gui::Control* c = control(kName)) c->set_value(Usual(kAdministrator));
    set_focus(control(kPassword));
  } else {
    set_focus(control(kName));
  }
}

bool LOGINWINDOW::SHOW(bool automatic) {
  Ref<gui::Window> keep(this);
  RTNVAL = false;
  if (destroyed()) return false;
  if (!users_ || !users_->USED()) {
    util::error_box("The user table USER.DBF cannot be opened; nobody can log in");
    return false;
  }
  if (automatic && administrator_needs_password(*users_)) return first_login();
  show_modal();
  return RTNVAL;
}

bool LOGINWINDOW::first_login() {
  Ref<ADMINPASSWORDWIN> d = rt::make_ref<ADMINPASSWORDWIN>(users_.get());
  gui::Window::construct(*d, owner());
  if (!d->SHOW(true)) return false;
  if (!seek_name(*users_, kAdministrator)) return false;
  logged_in();
  return RTNVAL;
}

bool LOGINWINDOW::PBOK() {
  Ref<gui::Window> keep(this);
  if (destroyed() || !users_) return false;
  std::string password = text_of(control(kPassword));
  const LoginRefusal r = check_login(*users_, text_of(control(kName)), password,
                                     settings::global_text("MACHINEID"), supervisor_check());
  wipe(password);
  if (r == LoginRefusal::NoPassword && !supervisor_check() &&
      trimmed_upper(field_text(*users_, "URCODE")) == kAdministrator) {
    // An administrator without a password sets one now.
    Ref<ADMINPASSWORDWIN> d = rt::make_ref<ADMINPASSWORDWIN>(users_.get());
    gui::Window::construct(*d, Ref<gui::Window>(this));
    if (d->SHOW(true) && seek_name(*users_, kAdministrator)) logged_in();
    return RTNVAL;
  }
  if (r != LoginRefusal::None) {
    refuse(r);
    return RTNVAL;
  }
  if (supervisor_check()) {
    RTNVAL = true;
    ENDDIALOG(Usual(true));
    return true;
  }
  logged_in();
  return RTNVAL;
}

void LOGINWINDOW::refuse(LoginRefusal r) {
  const RefusalText t = refusal_text(r, supervisor_check());
  if (r == LoginRefusal::WrongNode) util::info_box(t.caption, t.text);
  else util::error_box(t.text);
  if (destroyed()) return;
  if (gui::Control* p = control(kPassword)) p->set_value(Usual(""));
  const bool name_first = r == LoginRefusal::EmptyName || r == LoginRefusal::UnknownName;
  set_focus(control(name_first ? kName : kPassword));
}

void LOGINWINDOW::logged_in() {
  if (settings::has_globalconst()) make_user_current(*users_, settings::globalconst());
  const std::string code = field_text(*users_, "URCODE");
  if (auto* shell = dynamic_cast<MAINWINDOW*>(owner().get())) {
    shell->UPDATESTATUSBAR(false);
    if (settings::has_globalconst()) data::RESPRNCONST(code);
    shell->CHECKUSERSECURITY();
  }
  RTNVAL = true;
  if (!destroyed() && modal()) ENDDIALOG(Usual(true));
}

bool LOGINWINDOW::PBCANCEL() {
  RTNVAL = false;
  if (!destroyed()) ENDDIALOG(Usual(false));
  return true;
}

void LOGINWINDOW::DESTROY() {
  if (gui::Control* p = control(kPassword)) p->set_value(Usual(""));
  if (users_ && users_->USED()) users_->CLOSE();
  ui::TBDIALOGWINDOW::DESTROY();
}

const rt::ClassInfo& LOGINWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> LOGINWINDOW& { return static_cast<LOGINWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("LOGINWINDOW", &ui::TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<LOGINWINDOW>()); })
          .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); })
          .method("PBCANCEL", [self](rt::Object& o, Args) { return Usual(self(o).PBCANCEL()); })
          .access("RTNVAL", [self](rt::Object& o) { return Usual(self(o).RTNVAL); });
  return c;
}

// ============================================================ the supervisor check

const gui::DialogTemplate& USERPASSWORDWIN::dialog_template() const { return supervisor_template(); }

bool USERPASSWORDWIN::SHOW(bool) {
  Ref<gui::Window> keep(this);
  RTNVAL = false;
  if (destroyed()) return false;
  if (!users()) {
    util::error_box("The user table USER.DBF cannot be opened");
    return false;
  }
  show_modal();
  return RTNVAL;
}

const rt::ClassInfo& USERPASSWORDWIN::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("USERPASSWORDWIN", &LOGINWINDOW::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<USERPASSWORDWIN>());
  });
  return c;
}

// ============================================================ the first password

void ADMINPASSWORDWIN::INIT() {
  ui::TBDIALOGWINDOW::INIT();
  ui::build_template(*this, admin_template());
  colour_labels(*this, {"TXTNEWPWD", "TXTCONFIRMPWD"});
  centre(*this);
  set_focus(control(Symbol("MNEWPWD")));
}

bool ADMINPASSWORDWIN::SHOW(bool) {
  Ref<gui::Window> keep(this);
  RTNVAL = false;
  if (destroyed()) return false;
  show_modal();
  return RTNVAL;
}

bool ADMINPASSWORDWIN::PBCANCEL() {
  RTNVAL = false;
  ENDDIALOG(Usual(false));
  return true;
}

bool ADMINPASSWORDWIN::PBOK() {
  Ref<gui::Window> keep(this);
  std::string first = text_of(control(Symbol("MNEWPWD")));
  std::string second = text_of(control(Symbol("MCONFIRMPWD")));
  std::string error;
  if (util::trim(first).empty()) {
    error = "Empty Password";
  } else if (trimmed_upper(first) != trimmed_upper(second)) {
    error = "Password Mismatch";
  } else if (!users_ || !store_user_password(*users_, kAdministrator, first, &error)) {
    if (error.empty()) error = "The user table cannot be opened";
  }
  wipe(first);
  wipe(second);
  if (!error.empty()) {
    util::error_box(error);
    if (!destroyed()) set_focus(control(Symbol(error == "Password Mismatch" ? "MCONFIRMPWD" : "MNEWPWD")));
    return false;
  }
  RTNVAL = true;
  if (!destroyed()) ENDDIALOG(Usual(true));
  return true;
}

const rt::ClassInfo& ADMINPASSWORDWIN::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> ADMINPASSWORDWIN& { return static_cast<ADMINPASSWORDWIN&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("ADMINPASSWORDWIN", &ui::TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<ADMINPASSWORDWIN>()); })
          .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); })
          .method("PBCANCEL", [self](rt::Object& o, Args) { return Usual(self(o).PBCANCEL()); });
  return c;
}

// ============================================================ the change of password

PasswordChangeRefusal check_password_change(std::string_view stored, std::string_view old_entry,
                                            std::string_view new_entry, std::string_view confirmation) {
  if (trimmed_upper(new_entry) != trimmed_upper(confirmation)) return PasswordChangeRefusal::Mismatch;
  // A user without a password leaves the old entry empty.
  const bool old_ok = data::inventory::user_needs_password(stored)
                          ? util::trim(old_entry).empty()
                          : data::inventory::user_password_matches(stored, "", old_entry);
  if (!old_ok) return PasswordChangeRefusal::WrongOld;
  // Nobody logs in without a password, so none can be taken away here.
  if (util::trim(new_entry).empty()) return PasswordChangeRefusal::EmptyNew;
  if (util::trim(new_entry).size() > kPasswordLimit) return PasswordChangeRefusal::TooLong;
  return PasswordChangeRefusal::None;
}

void CHANGEPASSWORDWINDOW::INIT() {
  ui::TBDIALOGWINDOW::INIT();
  ui::build_template(*this, change_password_template());
  colour_labels(*this, {"TXTOLDPWD", "TXTNEWPWD", "TXTCONFIRMPWD"});
  for (const char* n : {"MOLDPWD", "MNEWPWD", "MCONFIRMPWD"})
    if (gui::Control* c = control(Symbol(n))) c->set_value(Usual(""));
  centre(*this);
  set_focus(control(Symbol("MOLDPWD")));
}

bool CHANGEPASSWORDWINDOW::SHOW(std::string_view stored, std::string& new_password) {
  Ref<gui::Window> keep(this);
  RTNVAL = false;
  if (destroyed()) return false;
  stored_ = std::string(stored);
  show_modal();
  if (RTNVAL) new_password = accepted_;
  wipe(accepted_);
  return RTNVAL;
}

bool CHANGEPASSWORDWINDOW::PBOK() {
  Ref<gui::Window> keep(this);
  if (destroyed()) return false;
  std::string old_entry = text_of(control(Symbol("MOLDPWD")));
  std::string new_entry = text_of(control(Symbol("MNEWPWD")));
  std::string confirmation = text_of(control(Symbol("MCONFIRMPWD")));
  const PasswordChangeRefusal r = check_password_change(stored_, old_entry, new_entry, confirmation);
  if (r == PasswordChangeRefusal::None) accepted_ = new_entry;
  wipe(old_entry);
  wipe(new_entry);
  wipe(confirmation);
  const char* focus = nullptr;
  switch (r) {
    case PasswordChangeRefusal::Mismatch:
      util::error_box("Password Mismatch");
      focus = "MCONFIRMPWD";
      break;
    case PasswordChangeRefusal::WrongOld:
      util::error_box("Invalid Old Password");
      focus = "MOLDPWD";
      break;
    case PasswordChangeRefusal::EmptyNew:
      util::error_box("Empty Password");
      focus = "MNEWPWD";
      break;
    case PasswordChangeRefusal::TooLong:
      util::error_box("A password has at most 8 characters");
      focus = "MNEWPWD";
      break;
    case PasswordChangeRefusal::None: break;
  }
  if (focus) {
    if (!destroyed()) set_focus(control(Symbol(focus)));
    return false;
  }
  RTNVAL = true;
  ENDDIALOG(Usual(true));
  return true;
}

bool CHANGEPASSWORDWINDOW::PBCANCEL() {
  RTNVAL = false;
  if (!destroyed()) ENDDIALOG(Usual(false));
  return true;
}

void CHANGEPASSWORDWINDOW::DESTROY() {
  for (const char* n : {"MOLDPWD", "MNEWPWD", "MCONFIRMPWD"})
    if (gui::Control* c = control(Symbol(n))) c->set_value(Usual(""));
  wipe(stored_);
  ui::TBDIALOGWINDOW::DESTROY();
}

const rt::ClassInfo& CHANGEPASSWORDWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> CHANGEPASSWORDWINDOW& { return static_cast<CHANGEPASSWORDWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("CHANGEPASSWORDWINDOW", &ui::TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<CHANGEPASSWORDWINDOW>()); })
          .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); })
          .method("PBCANCEL", [self](rt::Object& o, Args) { return Usual(self(o).PBCANCEL()); })
          .access("RTNVAL", [self](rt::Object& o) { return Usual(self(o).RTNVAL); });
  return c;
}

bool change_user_password(gui::Window* owner) {
  data::OpenedTable<data::inventory::USER> users({.order = Usual("UR_CD")});
  if (!users) {
    util::error_box("The user table USER.DBF cannot be opened; the password is not changed");
    return false;
  }
  const std::string code = settings::global_text("CUSERCODE");
  // Nobody logged in: the window opens over a blank password and nothing
  // is written.
  const bool found = !util::trim(code).empty() && seek_code(*users, code);
  const std::string stored = found ? field_text(*users, "URPASSWORD") : std::string();
  std::string typed;
  bool ok = true;
  {
    Ref<CHANGEPASSWORDWINDOW> d = rt::make_ref<CHANGEPASSWORDWINDOW>();
    gui::Window::construct(*d, Ref<gui::Window>(owner));
    const bool accepted = d->SHOW(stored, typed);
    if (!d->destroyed()) d->DESTROY();
    if (accepted && found) {
      std::string error;
      ok = store_user_password(*users, code, typed, &error);
      if (!ok) util::error_box(error);
    }
  }
  wipe(typed);
  return ok;
}

// ============================================================ entry points

bool run_login(gui::Window* owner, bool automatic) {
  Ref<LOGINWINDOW> d = rt::make_ref<LOGINWINDOW>();
  gui::Window::construct(*d, Ref<gui::Window>(owner));
  const bool ok = d->SHOW(automatic);
  if (!d->destroyed()) d->DESTROY();
  return ok;
}

bool run_supervisor_check(gui::Window* owner) {
  Ref<USERPASSWORDWIN> d = rt::make_ref<USERPASSWORDWIN>();
  gui::Window::construct(*d, Ref<gui::Window>(owner));
  const bool ok = d->SHOW(false);
  if (!d->destroyed()) d->DESTROY();
  return ok;
}

void register_login_classes() {
  static const bool once = [] {
    rt::register_class(LOGINWINDOW::klass());
    rt::register_class(USERPASSWORDWIN::klass());
    rt::register_class(ADMINPASSWORDWIN::klass());
    rt::register_class(CHANGEPASSWORDWINDOW::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::app
