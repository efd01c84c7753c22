#include "users/copyuser.h"

#include <algorithm>

#include "data/inventory/masters/usertables.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/symbol.h"
#include "ui/controls/edits.h"
#include "ui/windows/dlgtemplate.h"
#include "users/usermaster.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::app {

using rt::Symbol;
using rt::Usual;

namespace {



const gui::Font& label_font() {
  static const gui::Font f{"MS Sans Serif", 8, true};
  return f;
}
const gui::Font& big_label_font() {
  static const gui::Font f{"MS Sans Serif", 10, true};
  return f;
}

const gui::DialogTemplate& copy_user_template() {
  using gui::ControlTemplate;
  namespace tpl = gui::tpl;
  const gui::Font* lf = &label_font();
  static const ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "MURNAME", "", {80, 7, 112, 12}, tpl::UpperCase, 25},
      {"TBSINGLELINEEDIT", "MURCODE", "", {80, 23, 40, 12}, tpl::UpperCase, 5},
      {"TBSINGLELINEEDIT", "MURPASSWORD", "", {80, 39, 60, 12}, tpl::UpperCase | tpl::Masked, 8},
      {"TBCOMBOBOX", "MUMCOPYNAME", "", {8, 70, 130, 80}},
      {"TBPUSHBUTTON", "PBCOPY", "&Copy", {150, 78, 50, 14}, tpl::DefaultButton, 0, -1, lf},
      {"TBPUSHBUTTONNOVALIDATION", "PBEXIT", "E&xit", {206, 78, 50, 14}, 0, 0, -1, lf},
      {"TBFIXEDTEXT", "TXTURNAME", "User Name", {8, 9, 68, 10}, 0, 0, -1, lf},
      {"TBFIXEDTEXT", "SC_URCODE", "User Code ", {8, 25, 68, 10}, 0, 0, -1, lf},
      {"TBFIXEDTEXT", "TXTPASSWORD", "User Password", {8, 41, 68, 10}, 0, 0, -1, lf},
      {"TBFIXEDTEXT",
       "SC_COPYSTR",
       "Enter User whose menu settings to be copy",
       {8, 56, 248, 12},
       0,
       0,
       -1,
       &big_label_font()},
  };
  static const gui::DialogTemplate t{"CopyUserWin", 263, 99, ui::dialog_font(), "Copy User Window", controls};
  return t;
}

}  // namespace

// ============================================================ the copy

std::vector<std::pair<std::string, std::string>> copy_user_sources(data::DBFSERVER& users,
                                                                   bool operator_supervisor) {
  std::vector<std::pair<std::string, std::string>> out;
  util::PreservedServer keep(users);
  users.SETORDER(Usual("UR_NM"));
  for (users.GOTOP(); !users.EOF_(); users.SKIP(1)) {
    const std::string code = rt::text_or_empty(users.FIELDGET(Usual("URCODE")));
    if (!operator_supervisor && (is_standard_user(code) || rt::is_true(users.FIELDGET(Usual("URSUPER"))))) continue;
    out.emplace_back(util::trim(rt::text_or_empty(users.FIELDGET(Usual("URNAME")))), code);
  }
  keep.restore();
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

CopyUserResult copy_user(data::DBFSERVER& users, data::DBFSERVER& rights, const CopyUserRequest& r) {
  if (util::trim(r.name).empty()) return CopyUserResult::EmptyName;
  if (util::trim(r.code).empty()) return CopyUserResult::EmptyCode;
  const std::string code = stored_user_code(r.code);
  users.SETORDER(Usual("UR_NM"));
  const bool name_taken = users.SEEK(Usual(stored_user_name(r.name)), Usual(false)) && !users.EOF_();
  users.SETORDER(Usual("UR_CD"));
  if (users.SEEK(Usual(code), Usual(false)) && !users.EOF_()) return CopyUserResult::CodeExists;
  if (name_taken) return CopyUserResult::NameExists;
  if (util::trim(r.source_code).empty()) return CopyUserResult::NoSource;
  if (!users.SEEK(Usual(stored_user_code(r.source_code)), Usual(false)) || users.EOF_())
    return CopyUserResult::NoSource;
  if (!r.operator_supervisor && (is_standard_user(r.source_code) || rt::is_true(users.FIELDGET(Usual("URSUPER")))))
    return CopyUserResult::SourceNotAllowed;

  static const char* const kCopied[] = {"URSUPER", "URMENUHIDE", "URLOCKDATE", "URLOCKDAYS", "URSSR",
                                        "URSSRP",  "URMACHINE",  "URADDRESS1", "URADDRESS2", "URSTATION",
                                        "URPHONE", "URDESIG",    "URSHOWEXP"};
  std::vector<Usual> values;
  for (const char* f : kCopied) values.push_back(users.FIELDGET(Usual(f)));
  const std::string source = rt::text_or_empty(users.FIELDGET(Usual("URCODE")));

  const std::string sealed = data::inventory::user_password_form(code, r.password);
  if (sealed.empty()) return CopyUserResult::NotWritten;  // no salt to be had: nothing written
  if (!users.APPEND()) return CopyUserResult::NotWritten;
  std::string name(util::trim(r.name));
  name.resize(kUserNameWidth, ' ');
  users.FIELDPUT(Usual("URNAME"), Usual(name));
  users.FIELDPUT(Usual("URCODE"), Usual(code));
  users.FIELDPUT(Usual("URPASSWORD"), Usual(sealed));
  for (std::size_t i = 0; i < std::size(kCopied); ++i) users.FIELDPUT(Usual(kCopied[i]), values[i]);
  if (!users.COMMITANDUNLOCK()) return CopyUserResult::NotWritten;
  const std::int64_t added = users.RECNO();
  if (copy_menu_rights(rights, source, code) < 0) {
    // Without all of the source's barred items the new user would be let
    // into more than the user he copies: he goes again.
    delete_menu_rights(rights, code);
    users.GOTO(added);
    if (users.RECLOCK()) {
      users.DELETE_();
      users.COMMITANDUNLOCK();
    }
    return CopyUserResult::NotWritten;
  }
  return CopyUserResult::Created;
}

std::string copy_user_message(CopyUserResult r) {
  switch (r) {
    case CopyUserResult::Created:
      return {};
    case CopyUserResult::EmptyName:
      return "Empty User Name";
    case CopyUserResult::EmptyCode:
      return "Empty User Code";
    case CopyUserResult::CodeExists:
      return "User Already Exist";
    case CopyUserResult::NameExists:
      return "Duplicate User Name\r\nNot Allowed";
    case CopyUserResult::NoSource:
      return "Empty User";
    case CopyUserResult::SourceNotAllowed:
      return "Only a Super User can copy a Super User";
    case CopyUserResult::NotWritten:
      return "The new user could not be written, so he was not made";
  }
  return {};
}

// ============================================================ the window

void COPYUSERWIN::INIT() {
  ui::TBDIALOGWINDOW::INIT();
  ui::build_template(*this, copy_user_template());
  for (const char* n : {"TXTURNAME", "SC_URCODE", "TXTPASSWORD", "SC_COPYSTR"})
    if (gui::Control* c = control(Symbol(n))) c->set_text_colour(gui::Colour{0, 0, 160});
  if (gui::Control* c = control(Symbol("MURCODE"))) c->set_background_colour(gui::Colour{255, 255, 192});
  set_caption("Copy User Window");
}

void COPYUSERWIN::POSTINIT() {
  USERTBL = open_user_table("UR_NM");
  for (const char* n : {"MURNAME", "MURPASSWORD"})
    if (gui::Control* c = control(Symbol(n))) c->set_value(Usual(""));
  if (auto* box = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MUMCOPYNAME")))) {
    std::vector<std::pair<std::string, Usual>> items;
    if (USERTBL && USERTBL->USED())
      for (auto& [name, code] : copy_user_sources(*USERTBL, operator_is_supervisor()))
        items.emplace_back(name, Usual(code));
    box->fill(items);
    box->VALUE(Usual(""));
  }
  if (USERTBL && USERTBL->USED()) USERTBL->GOTOP();
  set_focus(control(Symbol("MURNAME")));
  ui::TBDIALOGWINDOW::POSTINIT();
}

void COPYUSERWIN::SHOW() {
  set_focus(control(Symbol("MURNAME")));
  ui::TBDIALOGWINDOW::SHOW();
}

bool COPYUSERWIN::PBCOPY() {
  rt::Ref<COPYUSERWIN> keep(this);
  CopyUserRequest r;
  auto text = [this](const char* n) {
    gui::Control* c = control(Symbol(n));
    return c ? rt::text_or_empty(c->value()) : std::string();
  };
  r.name = text("MURNAME");
  r.code = text("MURCODE");
  r.password = text("MURPASSWORD");
  r.source_code = text("MUMCOPYNAME");
  r.operator_supervisor = operator_is_supervisor();
  MCOPYURCODE = r.source_code;
  CopyUserResult result = CopyUserResult::NotWritten;
  {
    auto users = open_user_table("UR_CD");
    util::CloseOnExit close_users{rt::Ref<rt::Object>(users)};
    auto rights = open_menu_rights();
    util::CloseOnExit close_rights{rt::Ref<rt::Object>(rights)};
    if (users && users->USED() && rights && rights->USED()) result = copy_user(*users, *rights, r);
  }
  std::fill(r.password.begin(), r.password.end(), '\0');
  if (result == CopyUserResult::Created)
    util::info_box("Menu Access Rights", "Saved for User: " + util::trim(r.name));
  else
    util::error_box(copy_user_message(result));
  PBEXIT();
  return true;
}

bool COPYUSERWIN::PBEXIT() {
  if (USERTBL && USERTBL->USED()) USERTBL->CLOSE();
  if (!destroyed()) DESTROY();
  return true;
}

void COPYUSERWIN::DESTROY() {
  if (gui::Control* c = control(Symbol("MURPASSWORD"))) c->set_value(Usual(""));
  if (USERTBL && USERTBL->USED()) USERTBL->CLOSE();
  ui::TBDIALOGWINDOW::DESTROY();
}

const rt::ClassInfo& COPYUSERWIN::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> COPYUSERWIN& { return static_cast<COPYUSERWIN&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("COPYUSERWIN", &ui::TBDIALOGWINDOW::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<COPYUSERWIN>()); })
          .method("PBCOPY", [self](rt::Object& o, Args) { return Usual(self(o).PBCOPY()); })
          .method("PBEXIT", [self](rt::Object& o, Args) { return Usual(self(o).PBEXIT()); });
  return c;
}

void register_copy_user_class() { rt::register_class(COPYUSERWIN::klass()); }

}  // namespace quim::app
