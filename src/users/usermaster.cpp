#include "users/usermaster.h"

#include <algorithm>
#include <vector>

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/error.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/dialogs/printerpage.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/scramble.h"
#include "util/seqno.h"
#include "util/server_guards.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::app {

using data::inventory::URFILE;
using data::inventory::URMENU;
using data::inventory::USER;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {


std::string padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

std::string trimmed_upper(std::string_view s) { return rt::upper_ascii(util::trim(s)); }

// A value of the global constants; nil when there are none or they lack it.
// Deletes the rows under the table's file lock: all of them, or none when
// the table is held elsewhere.
bool delete_rows(data::DBFSERVER& t, const std::vector<std::int64_t>& rows) {
  if (rows.empty()) return true;
  if (!t.FLOCK()) return false;
  bool all = true;
  for (std::int64_t r : rows) {
    t.GOTO(r);
    all = t.DELETE_() && all;
  }
  all = t.COMMIT() && all;
  t.UNLOCK();
  return all;
}

// ---- the form's template ---------------------------------------------------------

const gui::Font& label_font() {
  static const gui::Font f{"MS Sans Serif", 8, true};
  return f;
}
const gui::Font& group_font() {
  static const gui::Font f{"MS Sans Serif", 10, true};
  return f;
}

constexpr gui::Colour kLabelBlue{0, 0, 160};
constexpr gui::Colour kGroupColour{55, 108, 108};

const gui::DialogTemplate& user_template() {
  using gui::ControlTemplate;
  namespace tpl = gui::tpl;
  const gui::Font* lf = &label_font();
  const gui::Font* bold = &ui::bold_label_font();
  const gui::Font* gf = &group_font();
  // Entry controls first, in tab order; then the labels and group boxes.
  static const ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "MURNAME", "", {78, 17, 112, 12}, tpl::UpperCase, 25},
      {"TBSINGLELINEEDIT", "MURCODE", "", {262, 17, 40, 12}, tpl::UpperCase, 5},
      {"TBSINGLELINEEDIT", "MURADDRESS1", "", {78, 33, 150, 12}, 0, 30},
      {"TBSINGLELINEEDIT", "MURADDRESS2", "", {78, 47, 150, 12}, 0, 30},
      {"TBSINGLELINEEDIT", "MURSTATION", "", {78, 63, 90, 12}, 0, 15},
      {"TBSINGLELINEEDIT", "MURPHONE", "", {262, 63, 72, 12}, 0, 15},
      {"TBSINGLELINEEDIT", "MURMOBILE", "", {78, 79, 150, 12}, 0, 50},
      {"TBSINGLELINEEDIT", "MUREMAIL", "", {78, 95, 256, 12}, 0, 100},
      {"TBSINGLELINEEDIT", "MURDESIG", "", {78, 111, 112, 12}, 0, 20},
      {"TBCHECKBOX", "MURSHOWEXP", "Show Expiry Product Detail", {200, 112, 134, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MURPASSWORD", "", {94, 149, 60, 12}, tpl::UpperCase | tpl::Masked, 8},
      {"TBSINGLELINEEDIT", "MRETYPEPWD", "", {262, 149, 60, 12}, tpl::UpperCase | tpl::Masked, 8},
      {"TBSINGLELINEEDIT", "MURMACHINE", "", {94, 165, 80, 12}, 0, 15},
      {"TBCHECKBOX", "MURMENUHIDE", "Hide Menu", {184, 166, 60, 10}, 0, 0, -1, lf},
      {"TBCHECKBOX", "MURSUPER", "Super User", {262, 166, 62, 10}, 0, 0, -1, lf},
      {"TBDATESLE", "MURLOCKDATE", "", {94, 181, 60, 12}},
      {"TBSINGLELINEEDIT", "MURLOCKDAYS", "", {262, 181, 30, 12}, 0, 3},
      {"TBPUSHBUTTON", "PBDEFPRINTERCONST", "&Printer Setting", {250, 213, 84, 14}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MURSSRS", "", {176, 197, 16, 12}, tpl::UpperCase, 1},
      {"TBSINGLELINEEDIT", "MURSSRP", "", {176, 213, 16, 12}, tpl::UpperCase, 1},
      {"TBCOMBOBOX", "MUMCOPYNAME", "", {94, 229, 130, 80}},
      {"TBFIXEDTEXT", "SC_NAME", "Name          :", {10, 19, 66, 9}, 0, 0, -1, lf},
      {"TBFIXEDTEXT", "SC_URCODE", "Code           :", {196, 19, 62, 9}, 0, 0, -1, lf},
      {"TBFIXEDTEXT", "SC_ADDRESS1", "Address       : ", {10, 35, 66, 9}, 0, 0, -1, lf},
      {"TBFIXEDTEXT", "SC_STATION", "Station        :", {10, 65, 66, 9}, 0, 0, -1, lf},
      {"TBFIXEDTEXT", "SC_PHONE", "Phone No. ", {196, 65, 62, 9}, 0, 0, -1, lf},
      {"TBFIXEDTEXT", "SC_MOBILE", "Mobile         :", {10, 81, 66, 9}, 0, 0, -1, lf},
      {"TBFIXEDTEXT", "SC_EMAIL", "Email          :", {10, 97, 66, 9}, 0, 0, -1, lf},
      {"TBFIXEDTEXT", "SC_DESIG", "Designation :", {10, 113, 66, 9}, 0, 0, -1, lf},
      {"TBFIXEDTEXT", "SC_PASSWORD", "Password           :", {10, 151, 82, 9}, 0, 0, -1, lf},
      {"TBFIXEDTEXT", "SC_RETYPEPWD", "Confirm Password:", {176, 151, 84, 9}, 0, 0, -1, lf},
      {"TBFIXEDTEXT", "TXTURMACHINE", "Machine ID:", {10, 167, 82, 9}, 0, 0, -1, lf},
      {"TBFIXEDTEXT", "SC_URLOCKDATE", "Data Lock Date  :", {10, 183, 82, 9}, 0, 0, -1, lf},
      {"TBFIXEDTEXT", "SC_URLOCKDAYS", "Data Lock Days  :", {176, 183, 84, 9}, 0, 0, -1, lf},
      {"TBFIXEDTEXT", "TXTURSSRS", "Preferred Sales Invoice Series :", {10, 199, 164, 9}, 0, 0, -1, lf},
      {"TBFIXEDTEXT", "TXTURSSRP", "Preferred Purchase Invoice Series :", {10, 215, 164, 9}, 0, 0, -1, lf},
      {"TBFIXEDTEXT", "SC_COPYNAME", "Copy Rights With", {10, 231, 82, 9}, 0, 0, -1, lf},
      {"TBGROUPBOX", "GPPERSONALINFO", "Personal Inormation", {4, 4, 336, 126}, 0, 0, -1, gf},
      {"TBGROUPBOX", "GPSECURITYINFO", "Security Inormation", {4, 136, 336, 112}, 0, 0, -1, gf},
  };
  static const gui::DialogTemplate t{"WinUserWindow",    344,     252, ui::dialog_font(),
                                     "User Information", controls};
  return t;
}

// An edit of the form over a field of the user table.
struct Edit {
  const char* control;
  const char* field;
  int width;  // 0: not a character field
};
const Edit kEdits[] = {
    {"MURNAME", "URNAME", 25},         {"MURCODE", "URCODE", 5},        {"MURADDRESS1", "URADDRESS1", 30},
    {"MURADDRESS2", "URADDRESS2", 30}, {"MURSTATION", "URSTATION", 15}, {"MURPHONE", "URPHONE", 15},
    {"MURMOBILE", "URMOBILE", 50},     {"MUREMAIL", "UREMAIL", 100},    {"MURDESIG", "URDESIG", 20},
    {"MURMACHINE", "URMACHINE", 15},   {"MURSSRS", "URSSR", 1},         {"MURSSRP", "URSSRP", 1}};
const Edit kChecks[] = {
    {"MURSHOWEXP", "URSHOWEXP", 0}, {"MURMENUHIDE", "URMENUHIDE", 0}, {"MURSUPER", "URSUPER", 0}};

rt::Ref<data::FIELDSPEC> spec_for(int width) {
  switch (width) {
    case 1:
      return rt::make_ref<data::CHARACTER1>();
    case 5:
      return rt::make_ref<data::CHARACTER5>();
    case 15:
      return rt::make_ref<data::CHARACTER15>();
    case 20:
      return rt::make_ref<data::CHARACTER20>();
    case 25:
      return rt::make_ref<data::CHARACTER25>();
    case 30:
      return rt::make_ref<data::CHARACTER30>();
    case 50:
      return rt::make_ref<data::CHARACTER50>();
    default:
      return rt::make_ref<data::CHARACTER100>();
  }
}

// The uniqueness check's view of one of the form's edits.
class Entry final : public util::EntryControl {
 public:
  Entry(WINUSERWINDOW& f, const char* name, const char* caption) : f_(f), name_(name), caption_(caption) {}
  std::string caption() const override { return caption_; }
  Usual value() const override { return f_.value(name_); }
  void set_value(const Usual& v) override { f_.value(name_, v); }
  bool owner_appending() const override { return f_.ISAPPENDMODE() && f_.APPENDRECORD; }

 private:
  WINUSERWINDOW& f_;
  const char* name_;
  const char* caption_;
};

Array user_columns() {
  struct C {
    const char* caption;
    const char* field;
    int width;
    int alignment;
  };
  static const C cols[] = {{"Name", "URNAME", 25, 1},          {"Code", "URCODE", 8, 1},
                           {"Address1", "URADDRESS1", 30, 1},  {"Address2", "URADDRESS2", 30, 1},
                           {"Station", "URSTATION", 15, 1},    {"Phone", "URPHONE", 15, 2},
                           {"Mobile", "URMOBILE", 21, 2},      {"Email", "UREMAIL", 30, 2},
                           {"Designation", "URDESIG", 20, 1},  {"Super User", "URSUPER", 20, 1},
                           {"Preferred Series", "URSSR", 2, 1}};
  Array out;
  for (const C& c : cols)
    out.add(Usual(Array{Usual(c.caption), Usual(Symbol(c.field)), Usual(static_cast<std::int64_t>(c.width)),
                        Usual(static_cast<std::int64_t>(c.alignment))}));
  return out;
}

// The filter that keeps the administrator's row from other users.
constexpr const char* kWithoutAdministrator = "!(Upper(Trim(URNAME)) == \"ADMIN\")";

}  // namespace

// ============================================================ the rules

std::string stored_user_code(std::string_view code) { return padded(trimmed_upper(code), kUserCodeWidth); }
std::string stored_user_name(std::string_view name) { return padded(trimmed_upper(name), kUserNameWidth); }

bool is_standard_user(std::string_view code) {
  const std::string c = trimmed_upper(code);
  for (const char* s : data::inventory::kStandardUsers)
    if (c == s) return true;
  return false;
}

std::string operator_code() { return trimmed_upper(rt::text_or_empty(settings::global_value("CUSERCODE"))); }

bool operator_is_supervisor() {
  const Usual v = settings::global_value("USERSUPER");
  return v.is_logic() && v.as_logic();
}

std::string user_removal_refusal(std::string_view code) {
  const std::string c = trimmed_upper(code);
  if (c == "ADMIN") return "You can't remove Administrator";
  if (c == "ACCNT") return "You can't remove Account";
  return {};
}

UserEntryFault user_entry_fault(const UserEntry& e) {
  if (util::trim(e.name).empty()) return UserEntryFault::EmptyName;
  if (util::trim(e.code).empty()) return UserEntryFault::EmptyCode;
  if (e.adding && util::trim(e.rights_source).empty() && trimmed_upper(e.operator_code) != "ADMIN")
    return UserEntryFault::NoRightsSource;
  if (trimmed_upper(e.password) != trimmed_upper(e.confirmation)) return UserEntryFault::PasswordUnmatched;
  if (e.lock_days != 0 && e.lock_date.empty()) return UserEntryFault::LockDateMissing;
  return UserEntryFault::None;
}

std::string user_entry_message(UserEntryFault f) {
  switch (f) {
    case UserEntryFault::None:
      return {};
    case UserEntryFault::EmptyName:
      return "Empty User Name";
    case UserEntryFault::EmptyCode:
      return "Empty User Code";
    case UserEntryFault::NoRightsSource:
      return "Empty User";
    case UserEntryFault::PasswordUnmatched:
      return "Password Unmatched.";
    case UserEntryFault::LockDateMissing:
      return "Enter Lock Date also.";
  }
  return {};
}

std::string password_to_store(std::string_view stored, std::string_view code, std::string_view typed,
                              bool adding) {
  if (!adding && util::trim(typed).empty()) return std::string(stored);
  std::string sealed = data::inventory::user_password_form(stored_user_code(code), typed);
  // A password that could not be sealed leaves the one held.
  return sealed.empty() ? std::string(stored) : sealed;
}

std::string menu_rights_key(std::string_view code) { return util::ENCRYPT(stored_user_code(code), "TXOB"); }

int copy_menu_rights(data::DBFSERVER& rights, std::string_view from, std::string_view to,
                     std::string* error) {
  const std::string source = menu_rights_key(from);
  const std::string target = menu_rights_key(to);
  std::vector<Usual> ids;
  {
    util::PreservedServer keep(rights);
    rights.SETORDER(Usual("UM_CD"));
    for (rights.SEEK(Usual(source), Usual(true)); !rights.EOF_(); rights.SKIP(1)) {
      if (rt::text_or_empty(rights.FIELDGET(Usual("UMURCODE"))) != source) break;
      ids.push_back(rights.FIELDGET(Usual("UMMENUID")));
    }
    keep.restore();
  }
  int written = 0;
  try {
    for (const Usual& id : ids) {
      if (!rights.APPEND()) return -1;
      rights.FIELDPUT(Usual("UMURCODE"), Usual(target));
      rights.FIELDPUT(Usual("UMMENUID"), id);
      if (!rights.COMMITANDUNLOCK()) return -1;
      ++written;
    }
  } catch (const rt::RuntimeError& e) {
    // A table that refuses the rows (read-only, full, damaged) is a failed
    // copy the caller reports, not the end of the run.
    if (error) *error = e.what();
    return -1;
  }
  return written;
}

bool delete_menu_rights(data::DBFSERVER& rights, std::string_view code) {
  const std::string key = menu_rights_key(code);
  rights.SETORDER(Usual("UM_CD"));
  std::vector<std::int64_t> rows;
  for (rights.SEEK(Usual(key), Usual(true)); !rights.EOF_(); rights.SKIP(1)) {
    if (rt::text_or_empty(rights.FIELDGET(Usual("UMURCODE"))) != key) break;
    rows.push_back(rights.RECNO());
  }
  return delete_rows(rights, rows);
}

rt::Ref<USER> open_user_table(const char* order, bool read_only) {
  data::InitArgs a;
  a.order = Usual(order);
  a.shared = Usual(true);
  if (read_only) a.read_only = Usual(true);
  return data::open_table<USER>(a);
}

rt::Ref<URMENU> open_menu_rights(const char* order) { return data::open_made_table<URMENU>(order); }

// ============================================================ the user list

rt::Ref<WINUSERBROWSER> WINUSERBROWSER::open(rt::Ref<gui::Window> owner) {
  auto list = rt::make_ref<WINUSERBROWSER>();
  ui::TBTABLE::construct(*list, std::move(owner), Usual(), {}, Usual());
  return list;
}

bool WINUSERBROWSER::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<util::TableServer>&,
                              const Usual& extra, ui::ListOptions options) {
  set_caption("User List");
  TBWINDOWSYM = Symbol("WINUSERWINDOW");
  table_ = open_user_table("UR_NM", READONLY);
  if (table_->USED()) {
    if (ODCBROWSER) ODCBROWSER->USEWITHFS(table_, {}, {}, {}, Usual(user_columns()));
    table_->CLEARFILTER();
    if (operator_code() != "ADMIN") table_->SETFILTER(Usual(kWithoutAdministrator));
    table_->GOTOP();
  }
  const bool ok = ui::TBTABLE::POSTINIT(owner, id, table_, extra, options);
  if (table_->USED() && operator_code() != "ADMIN") {
    table_->GOBOTTOM();
    if (ODCBROWSER) ODCBROWSER->FOLLOWSERVER();
  }
  // Picked from a user lookup field, the list only serves the pick.
  if (is_lookup()) LADDENABLED = LMODIFYENABLED = LREMOVEENABLED = false;
  return ok;
}

bool WINUSERBROWSER::TBREMOVE() {
  util::TableServer* s = server();
  if (s && !ISEOF()) {
    const std::string refusal = user_removal_refusal(rt::text_or_empty(s->FIELDGET(Symbol("URCODE"))));
    if (!refusal.empty()) {
      util::info_box("Users", refusal);
      return false;
    }
  }
  return ui::TBTABLE::TBREMOVE();
}

void WINUSERBROWSER::DESTROY() {
  if (table_ && table_->USED()) table_->CLOSE();
  ui::TBTABLE::DESTROY();
}

const rt::ClassInfo& WINUSERBROWSER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("WINUSERBROWSER", &ui::TBTABLE::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<WINUSERBROWSER>());
  });
  return c;
}

// ============================================================ the user form

void WINUSERWINDOW::INIT() {
  ui::build_template(*this, user_template(), [](const gui::ControlTemplate& t) -> rt::Ref<gui::Control> {
    for (const Edit& e : kEdits) {
      if (t.name != e.control) continue;
      auto c = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
      c->FIELDSPEC(spec_for(e.width));
      c->TEXTLIMIT(e.width);
      if (t.name == "MURNAME") c->set_caption("User Name");
      if (t.name == "MURCODE") c->set_caption("User Code");
      return c;
    }
    if (t.name == "MURLOCKDAYS") {
      auto c = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
      c->FIELDSPEC(rt::make_ref<data::NUMERIC3>());
      c->TEXTLIMIT(3);
      return c;
    }
    return {};
  });
  for (const char* n :
       {"SC_NAME", "SC_URCODE", "SC_ADDRESS1", "SC_STATION", "SC_PHONE", "SC_DESIG", "SC_PASSWORD",
        "SC_RETYPEPWD", "SC_URLOCKDATE", "SC_URLOCKDAYS", "TXTURMACHINE", "SC_EMAIL", "SC_MOBILE",
        "TXTURSSRS", "TXTURSSRP", "SC_COPYNAME", "MURMENUHIDE", "MURSUPER"})
    if (gui::Control* c = control(Symbol(n))) c->set_text_colour(kLabelBlue);
  for (const char* n : {"GPPERSONALINFO", "GPSECURITYINFO"})
    if (gui::Control* c = control(Symbol(n))) c->set_text_colour(kGroupColour);
}

rt::Ref<data::DBFSERVER> WINUSERWINDOW::open_own_server() { return open_user_table("UR_NM"); }

bool WINUSERWINDOW::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<data::DBFSERVER>& server,
                             const Usual& extra) {
  LALLOWALL = true;  // users are not entries of a period
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  // No form of the program offers the purchase series yet: its field and
  // label stay hidden, and the row keeps the series it has.
  for (const char* n : {"MURSSRP", "TXTURSSRP"})
    if (gui::Control* c = control(Symbol(n))) c->set_visible(false);
  fill_rights_sources();
  return ok;
}

void WINUSERWINDOW::fill_rights_sources() {
  auto* box = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MUMCOPYNAME")));
  if (!box) return;
  std::vector<std::pair<std::string, Usual>> items;
  auto users = open_user_table("UR_NM");
  if (users->USED()) {
    util::CloseOnExit close{rt::Ref<rt::Object>(users)};
    users->SETFILTER(Usual(kWithoutAdministrator));
    for (users->GOTOP(); !users->EOF_(); users->SKIP(1))
      items.emplace_back(util::trim(rt::text_or_empty(users->FIELDGET(Usual("URNAME")))), users->FIELDGET(Usual("URCODE")));
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  box->fill(items);
  box->VALUE(Usual(""));
}

Usual WINUSERWINDOW::value(const char* name) const {
  gui::Control* c = control(Symbol(name));
  return c ? c->value() : Usual();
}

void WINUSERWINDOW::value(const char* name, const Usual& v) {
  gui::Control* c = control(Symbol(name));
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c))
    t->VALUE(v);
  else if (c)
    c->set_value(v);
}

std::string WINUSERWINDOW::text(const char* name) const { return rt::text_or_empty(value(name)); }

void WINUSERWINDOW::TBINIT() {
  for (const Edit& e : kEdits) value(e.control, Usual(std::string(e.width, ' ')));
  for (const Edit& e : kChecks) value(e.control, Usual(false));
  value("MURPASSWORD", Usual(""));
  value("MRETYPEPWD", Usual(""));
  value("MURLOCKDATE", Usual(rt::Date()));
  value("MURLOCKDAYS", Usual(static_cast<std::int64_t>(0)));
  value("MUMCOPYNAME", Usual(""));
  stored_password_ = std::string(8, ' ');
  control(Symbol("MURCODE"))->set_enabled(true);
  set_focus(control(Symbol("MURNAME")));
}

void WINUSERWINDOW::TBREAD() {
  data::DBFSERVER* s = SERVER();
  for (const Edit& e : kEdits) value(e.control, Usual(padded(rt::text_or_empty(s->FIELDGET(Usual(e.field))), e.width)));
  for (const Edit& e : kChecks) {
    const Usual v = s->FIELDGET(Usual(e.field));
    value(e.control, Usual(v.is_logic() && v.as_logic()));
  }
  const Usual d = s->FIELDGET(Usual("URLOCKDATE"));
  value("MURLOCKDATE", Usual(d.is_date() ? d.as_date() : rt::Date()));
  const Usual n = s->FIELDGET(Usual("URLOCKDAYS"));
  value("MURLOCKDAYS", Usual(static_cast<std::int64_t>(n.is_number() ? n.as_long() : 0)));
  // The password is kept hashed: the fields stay empty, and the stored one
  // stays unless a new one is typed.
  stored_password_ = rt::text_or_empty(s->FIELDGET(Usual("URPASSWORD")));
  value("MURPASSWORD", Usual(""));
  value("MRETYPEPWD", Usual(""));
  // A user's code never changes once he is saved.
  control(Symbol("MURCODE"))->set_enabled(false);
  set_focus(control(Symbol("MURNAME")));
}

void WINUSERWINDOW::TBFORMAT() {
  auto enable = [this](const char* n, bool on) {
    if (gui::Control* c = control(Symbol(n))) c->set_enabled(on);
  };
  if (is_standard_user(text("MURCODE"))) {
    value("MURSUPER", Usual(true));
    enable("MURNAME", false);
    enable("MURSUPER", false);
    value("MURMACHINE", Usual(std::string(15, ' ')));
    enable("MURMACHINE", false);
  } else {
    enable("MURNAME", true);
    const bool standard_operator = is_standard_user(operator_code());
    enable("MURSUPER", standard_operator);
    enable("MURMACHINE", standard_operator);
  }
  enable("PBDEFPRINTERCONST", !ISVIEWMODE() && !ISDELETEMODE());
  for (const char* n : {"MUMCOPYNAME", "SC_COPYNAME"})
    if (gui::Control* c = control(Symbol(n))) c->set_visible(ISAPPENDMODE());
  ENABLECANCELBUTTON();
}

bool WINUSERWINDOW::TBSETFOCUS() {
  set_focus(control(Symbol(ISAPPENDMODE() ? "MURNAME" : "MURADDRESS1")));
  return true;
}

bool WINUSERWINDOW::TBVALID_MURCODE(const Usual& v) {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return !util::trim(rt::text_or_empty(v)).empty();
  Entry e(*this, "MURCODE", "User Code");
  const std::string code = util::trim(rt::text_or_empty(v));
  return util::UNIQUECHECKNEW(code.empty() ? Usual() : Usual(stored_user_code(code)), e, *s, Usual("UR_CD"),
                              true);
}

bool WINUSERWINDOW::TBVALID_MURNAME(const Usual& v) {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return !util::trim(rt::text_or_empty(v)).empty();
  Entry e(*this, "MURNAME", "User Name");
  const std::string name = util::trim(rt::text_or_empty(v));
  return util::UNIQUECHECKNEW(name.empty() ? Usual() : Usual(stored_user_name(name)), e, *s, Usual("UR_NM"),
                              true);
}

std::string WINUSERWINDOW::TBVALIDATERECORD(bool) {
  UserEntry e;
  e.name = text("MURNAME");
  e.code = text("MURCODE");
  e.password = text("MURPASSWORD");
  e.confirmation = text("MRETYPEPWD");
  const Usual d = value("MURLOCKDATE");
  e.lock_date = d.is_date() ? d.as_date() : rt::Date();
  const Usual n = value("MURLOCKDAYS");
  e.lock_days = n.is_number() ? static_cast<long>(n.as_long()) : 0;
  e.adding = ISAPPENDMODE();
  e.rights_source = text("MUMCOPYNAME");
  e.operator_code = operator_code();
  const UserEntryFault f = user_entry_fault(e);
  switch (f) {
    case UserEntryFault::None:
      break;
    case UserEntryFault::EmptyName:
      set_focus(control(Symbol("MURNAME")));
      break;
    case UserEntryFault::EmptyCode:
      set_focus(control(Symbol("MURCODE")));
      break;
    case UserEntryFault::NoRightsSource:
      set_focus(control(Symbol("MUMCOPYNAME")));
      break;
    case UserEntryFault::PasswordUnmatched:
      value("MRETYPEPWD", Usual(""));
      set_focus(control(Symbol("MURPASSWORD")));
      break;
    case UserEntryFault::LockDateMissing:
      set_focus(control(Symbol("MURLOCKDATE")));
      break;
  }
  if (f != UserEntryFault::None) return user_entry_message(f);
  // The field checks again: a code or name taken by another station
  // meanwhile is not stored twice.
  if (ISAPPENDMODE() && !TBVALID_MURCODE(value("MURCODE"))) {
    set_focus(control(Symbol("MURCODE")));
    return "INVALID_NOMESSAGE";
  }
  if (!TBVALID_MURNAME(value("MURNAME"))) {
    set_focus(control(Symbol("MURNAME")));
    return "INVALID_NOMESSAGE";
  }
  return {};
}

void WINUSERWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  const std::string code = stored_user_code(text("MURCODE"));
  const bool standard = is_standard_user(code);
  s->FIELDPUT(Usual("URNAME"), Usual(padded(text("MURNAME"), kUserNameWidth)));
  s->FIELDPUT(Usual("URCODE"), Usual(code));
  std::string typed = text("MURPASSWORD");
  s->FIELDPUT(Usual("URPASSWORD"), Usual(password_to_store(stored_password_, code, typed, ISAPPENDMODE())));
  std::fill(typed.begin(), typed.end(), '\0');
  for (const Edit& e : kEdits) {
    if (std::string_view(e.field) == "URNAME" || std::string_view(e.field) == "URCODE") continue;
    std::string v = text(e.control);
    if (e.width == 1) v = rt::upper_ascii(v);
    if (standard && std::string_view(e.field) == "URMACHINE") v.clear();
    s->FIELDPUT(Usual(e.field), Usual(padded(v, e.width)));
  }
  for (const Edit& e : kChecks) {
    const Usual v = value(e.control);
    bool on = v.is_logic() && v.as_logic();
    if (standard && std::string_view(e.field) == "URSUPER") on = true;
    s->FIELDPUT(Usual(e.field), Usual(on));
  }
  const Usual d = value("MURLOCKDATE");
  s->FIELDPUT(Usual("URLOCKDATE"), Usual(d.is_date() ? d.as_date() : rt::Date()));
  const Usual n = value("MURLOCKDAYS");
  s->FIELDPUT(Usual("URLOCKDAYS"), Usual(static_cast<std::int64_t>(n.is_number() ? n.as_long() : 0)));
  ui::TBFORM::TBUPDATE(commit);
  // The rights follow once the user's row is written, so a save that fails
  // leaves no rows under a code nobody has.
  if (ISAPPENDMODE() && operator_code() != "ADMIN") COPYUSERRIGHT();
}

bool WINUSERWINDOW::COPYUSERRIGHT() {
  const std::string source = text("MUMCOPYNAME");
  if (util::trim(source).empty()) return true;
  auto rights = open_menu_rights();
  if (!rights || !rights->USED()) {
    util::error_box("The menu rights of " + util::trim(source) +
                    " could not be copied: URMENU.DBF cannot be opened");
    return true;
  }
  util::CloseOnExit close{rt::Ref<rt::Object>(rights)};
  std::string error;
  if (copy_menu_rights(*rights, source, text("MURCODE"), &error) < 0)
    util::error_box("Not every menu right of " + util::trim(source) + " could be copied" +
                    (error.empty() ? std::string() : ": " + error));
  return true;
}

void WINUSERWINDOW::TBDELETE(bool move) {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED() || s->EOF_()) return;
  // The user's row first: while it cannot be had, his barred items stay.
  if (!s->RECLOCK()) {
    util::error_box("The user is in use on another station and was not removed");
    return;
  }
  const std::string code = rt::text_or_empty(s->FIELDGET(Usual("URCODE")));
  bool removed = false;
  {
    auto rights = open_menu_rights();
    util::CloseOnExit closing{rt::Ref<rt::Object>(rights)};
    removed = rights && rights->USED() && delete_menu_rights(*rights, code);
  }
  if (!removed) {
    s->UNLOCK();
    util::error_box("The menu rights of the user could not be removed, so the user is kept");
    return;
  }
  ui::TBFORM::TBDELETE(move);
}

bool WINUSERWINDOW::PBDEFPRINTERCONST() {
  rt::Ref<WINUSERWINDOW> keep(this);
  if (!TBVALID(false, CDEFMSGSTRING())) return true;
  auto d = ui::DEFPRINTERCONSTWINDOW::make(rt::Ref<gui::Window>(this), stored_user_code(text("MURCODE")));
  const bool saved = d && d->SHOWMODAL();
  if (d && !d->destroyed()) d->DESTROY();
  if (saved && !destroyed()) {
    DISABLECANCELBUTTON();
    control(Symbol("MURCODE"))->set_enabled(false);
  }
  return true;
}

const rt::ClassInfo& WINUSERWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> WINUSERWINDOW& { return static_cast<WINUSERWINDOW&>(o); };
  auto arg = [](Args a) { return a.empty() ? Usual() : a[0]; };
  static const rt::ClassInfo c =
      rt::ClassInfo("WINUSERWINDOW", &ui::TBFORM::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<WINUSERWINDOW>()); })
          .method("TBVALID_MURCODE",
                  [self, arg](rt::Object& o, Args a) { return Usual(self(o).TBVALID_MURCODE(arg(a))); })
          .method("TBVALID_MURNAME",
                  [self, arg](rt::Object& o, Args a) { return Usual(self(o).TBVALID_MURNAME(arg(a))); })
          .method("PBDEFPRINTERCONST",
                  [self](rt::Object& o, Args) { return Usual(self(o).PBDEFPRINTERCONST()); })
          .method("COPYUSERRIGHT", [self](rt::Object& o, Args) { return Usual(self(o).COPYUSERRIGHT()); });
  return c;
}

// ============================================================ the parameter-file list

rt::Ref<WINUSERREPFILEBROWSER> WINUSERREPFILEBROWSER::open(rt::Ref<gui::Window> owner) {
  auto list = rt::make_ref<WINUSERREPFILEBROWSER>();
  ui::TBTABLE::construct(*list, std::move(owner), Usual(), {}, Usual());
  return list;
}

bool WINUSERREPFILEBROWSER::POSTINIT(rt::Ref<Window> owner, const Usual& id,
                                     const rt::Ref<util::TableServer>&, const Usual& extra,
                                     ui::ListOptions options) {
  set_caption("Parameter File List");
  TBWINDOWSYM = Symbol("USELESS");
  OURFILESERVER = data::open_made_table<URFILE>("UR_CN");
  Array rows;
  if (OURFILESERVER && OURFILESERVER->USED()) {
    std::string last_code, last_file;
    bool first = true;
    for (OURFILESERVER->GOTOP(); !OURFILESERVER->EOF_(); OURFILESERVER->SKIP(1)) {
      const std::string code = rt::text_or_empty(OURFILESERVER->FIELDGET(Usual("URCODE")));
      const std::string file = rt::text_or_empty(OURFILESERVER->FIELDGET(Usual("URFILENAME")));
      if (!first && code == last_code && rt::upper_ascii(file) == rt::upper_ascii(last_file)) continue;
      rows.add(Usual(Array{Usual(code), Usual(file)}));
      last_code = code;
      last_file = file;
      first = false;
    }
    OURFILESERVER->GOTOP();
  }
  sets_ = rt::make_ref<ui::BARRAYSERVER>(
      Array{Usual(Array{Usual("URCODE"), Usual("C"), Usual(static_cast<std::int64_t>(5)),
                        Usual(static_cast<std::int64_t>(0))}),
            Usual(Array{Usual("URFILENAME"), Usual("C"), Usual(static_cast<std::int64_t>(20)),
                        Usual(static_cast<std::int64_t>(0))})});
  sets_->USE(rows);
  if (ODCBROWSER)
    ODCBROWSER->USEWITHFS(
        sets_, {}, {}, {},
        Usual(
            Array{Usual(Array{Usual("User Code"), Usual(Symbol("URCODE")),
                              Usual(static_cast<std::int64_t>(20)), Usual(static_cast<std::int64_t>(1))}),
                  Usual(Array{Usual("Code"), Usual(Symbol("URFILENAME")),
                              Usual(static_cast<std::int64_t>(30)), Usual(static_cast<std::int64_t>(1))})}));
  options.add = options.modify = options.print = false;
  options.remove = true;
  return ui::TBTABLE::POSTINIT(owner, id, sets_, extra, options);
}

bool WINUSERREPFILEBROWSER::TBREMOVE() {
  rt::Ref<WINUSERREPFILEBROWSER> keep(this);
  if (!sets_ || sets_->EOF_() || !OURFILESERVER || !OURFILESERVER->USED()) return true;
  if (!util::yes_no_box(caption(), "Delete this Entry")) return true;
  const std::string code = rt::text_or_empty(sets_->FIELDGET(Usual("URCODE")));
  const std::string file = rt::text_or_empty(sets_->FIELDGET(Usual("URFILENAME")));
  bool kept = false;
  {
    util::NotificationPause quiet(OURFILESERVER.get());
    OURFILESERVER->SETORDER(Usual("UR_CN"));
    std::vector<std::int64_t> rows;
    for (OURFILESERVER->SEEK(Usual(padded(code, 5) + rt::upper_ascii(padded(file, 20))), Usual(true));
         !OURFILESERVER->EOF_(); OURFILESERVER->SKIP(1)) {
      if (rt::text_or_empty(OURFILESERVER->FIELDGET(Usual("URCODE"))) != code ||
          rt::upper_ascii(rt::text_or_empty(OURFILESERVER->FIELDGET(Usual("URFILENAME")))) != rt::upper_ascii(file))
        break;
      rows.push_back(OURFILESERVER->RECNO());
    }
    kept = !delete_rows(*OURFILESERVER, rows);
  }
  if (kept) {
    util::error_box("The parameter set is in use on another station and was not deleted");
    return true;
  }
  sets_->DELETE_();
  sets_->SKIP(1);
  if (sets_->EOF_()) sets_->SKIP(-1);
  if (ODCBROWSER) ODCBROWSER->FOLLOWSERVER();
  return true;
}

void WINUSERREPFILEBROWSER::DESTROY() {
  if (OURFILESERVER && OURFILESERVER->USED()) OURFILESERVER->CLOSE();
  ui::TBTABLE::DESTROY();
}

const rt::ClassInfo& WINUSERREPFILEBROWSER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("WINUSERREPFILEBROWSER", &ui::TBTABLE::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<WINUSERREPFILEBROWSER>());
  });
  return c;
}

void register_user_master_classes() {
  rt::register_class(WINUSERBROWSER::klass());
  rt::register_class(WINUSERWINDOW::klass());
  rt::register_class(WINUSERREPFILEBROWSER::klass());
}

}  // namespace quim::app
