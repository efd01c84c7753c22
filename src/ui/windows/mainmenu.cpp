#include "ui/windows/mainmenu.h"

#include <cctype>
#include <stdexcept>
#include <string_view>

#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "ui/windows/datawindow.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::ui {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

TBMAINMENU& as_main_menu(rt::Object& o) { return static_cast<TBMAINMENU&>(o); }

// A value of the global constants object; nil when there is none.
using settings::global_value;


// The numeric value of a stored item id ("03212" -> 3212); 0 when the text
// holds no leading digits.
long id_value(const Usual& v) {
  if (v.is_number()) return static_cast<long>(v.as_long());
  if (!v.is_string()) return 0;
  std::string s = util::trim(v.as_string());
  long n = 0;
  std::size_t i = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
    n = n * 10 + (s[i] - '0');
    if (n > 99999999) return 0;
  }
  return i == 0 ? 0 : n;
}

bool sends(rt::Object& o, const char* name) {
  return o.has_method(Symbol(name)) || o.has_access(Symbol(name));
}

Ref<rt::Object> object_of(const Usual& v) {
  return v.is_object() ? v.as_object() : Ref<rt::Object>();
}

// A table server handed back by the main window is usable when it is an
// object that is open.
bool usable(const Ref<rt::Object>& server) {
  if (!server) return false;
  if (!sends(*server, "USED")) return true;
  Usual used = server->send(Symbol("USED"));
  return used.is_logic() && used.as_logic();
}

void close_server(const Ref<rt::Object>& server) {
  if (server && sends(*server, "CLOSE")) server->send(Symbol("CLOSE"));
}

Ref<data::HyperLabel> label_arg(std::span<const Usual> a, std::size_t i) {
  if (i >= a.size() || !a[i].is_object()) return {};
  return rt::ref_cast<data::HyperLabel>(a[i].as_object());
}

gui::Menu* menu_arg(std::span<const Usual> a, std::size_t i) {
  if (i >= a.size() || !a[i].is_object()) return nullptr;
  return dynamic_cast<gui::Menu*>(a[i].as_object().get());
}

std::optional<int> int_opt(std::span<const Usual> a, std::size_t i) {
  if (i >= a.size() || !a[i].is_number()) return std::nullopt;
  return static_cast<int>(a[i].as_long());
}

int int_req(std::span<const Usual> a, std::size_t i) {
  if (i >= a.size() || !a[i].is_number()) throw std::invalid_argument("a menu item id must be a number");
  return static_cast<int>(a[i].as_long());
}

}  // namespace

TBMAINMENU::TBMAINMENU(bool selection_mode, Array denied)
    : ASUSEROPTIONSELECTIONMENU(selection_mode), ADISABLEITEM(std::move(denied)) {
  if (ASUSEROPTIONSELECTIONMENU) UNCHECKITEMBMP = make_bitmap(Symbol("BMPDISABLEMENU"));
}

const rt::ClassInfo& TBMAINMENU::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBMAINMENU", &gui::Menu::klass())
          .access("AITEMS", [](rt::Object& o) { return Usual(as_main_menu(o).AITEMS()); })
          .access("DEFAULTMENUITEMSFORUSER",
                  [](rt::Object& o) { return Usual(as_main_menu(o).DEFAULTMENUITEMSFORUSER()); })
          .access("DISABLEDMENUITEMSFORUSER",
                  [](rt::Object& o) { return Usual(as_main_menu(o).DISABLEDMENUITEMSFORUSER()); })
          .method("DISABLESUBMENU",
                  [](rt::Object& o, std::span<const Usual> a) {
                    as_main_menu(o).DISABLESUBMENU(int_req(a, 0), int_opt(a, 1), int_opt(a, 2));
                    return Usual();
                  })
          .access("GETITEMSFOREVENTFORUSER",
                  [](rt::Object& o) { return Usual(as_main_menu(o).GETITEMSFOREVENTFORUSER()); })
          .method("REGISTERITEM",
                  [](rt::Object& o, std::span<const Usual> a) {
                    as_main_menu(o).REGISTERITEM(int_req(a, 0), label_arg(a, 1), menu_arg(a, 2), int_opt(a, 3));
                    return Usual();
                  })
          .method("SETAUTOUPDATE",
                  [](rt::Object& o, std::span<const Usual> a) {
                    as_main_menu(o).SETAUTOUPDATE(int_opt(a, 0).value_or(0));
                    return Usual();
                  })
          .access("USERMASTERID", [](rt::Object& o) { return Usual(as_main_menu(o).USERMASTERID()); })
          .method("POSTINIT",
                  [](rt::Object& o, std::span<const Usual>) { return Usual(as_main_menu(o).POSTINIT()); })
          .access("URMENUACCESSID", [](rt::Object& o) { return Usual(as_main_menu(o).URMENUACCESSID()); })
          .access("WHATSNEWMENUID", [](rt::Object& o) { return Usual(as_main_menu(o).WHATSNEWMENUID()); })
          .access("SUPPORTMENUID", [](rt::Object& o) { return Usual(as_main_menu(o).SUPPORTMENUID()); })
          .method("TREGISTERITEM",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(as_main_menu(o).TREGISTERITEM(a.empty() ? Usual() : a[0], label_arg(a, 1),
                                                               menu_arg(a, 2), int_opt(a, 3)));
                  })
          .method("ISVISIBLE",
                  [](rt::Object& o, std::span<const Usual> a) { return Usual(as_main_menu(o).ISVISIBLE(int_req(a, 0))); })
          .method("SYSTEMCONTROL",
                  [](rt::Object& o, std::span<const Usual>) { return Usual(as_main_menu(o).SYSTEMCONTROL()); })
          .method("USERCONTROL",
                  [](rt::Object& o, std::span<const Usual>) { return Usual(as_main_menu(o).USERCONTROL()); })
          .ivar("ASUSEROPTIONSELECTIONMENU",
                [](rt::Object& o) { return Usual(as_main_menu(o).ASUSEROPTIONSELECTIONMENU); },
                [](rt::Object& o, const Usual& v) { as_main_menu(o).ASUSEROPTIONSELECTIONMENU = v.as_logic(); })
          .ivar("ADISABLEITEM", [](rt::Object& o) { return Usual(as_main_menu(o).ADISABLEITEM); },
                [](rt::Object& o, const Usual& v) {
                  as_main_menu(o).ADISABLEITEM = v.is_array() ? v.as_array() : Array();
                })
          .access("UNCHECKITEMBMP", [](rt::Object& o) {
            const auto& b = as_main_menu(o).UNCHECKITEMBMP;
            return b ? Usual(Ref<rt::Object>(b)) : Usual();
          });
  return c;
}

std::string TBMAINMENU::item_id_text(long id) {
  std::string s = std::to_string(id);
  if (s.size() < 5) s.insert(0, 5 - s.size(), '0');
  return s;
}

// ---- registration ------------------------------------------------------------

void TBMAINMENU::REGISTERITEM(int id, const Ref<data::HyperLabel>& label, gui::Menu* parent,
                              std::optional<int> position) {
  items_registered_.add(Usual(Array{Usual(static_cast<long>(id)), label ? Usual(Ref<rt::Object>(label)) : Usual()}));
  if (parent) {
    // A pull-down or sub-menu entry given an id of its own.
    if (!position || *position < 0) return;
    if (gui::MenuItem* entry = parent->at(static_cast<std::size_t>(*position))) {
      entry->id = id;
      if (label) entry->name = label->name();
    }
    return;
  }
  gui::MenuItem* it = id != 0 ? item(id) : nullptr;
  if (it && label) {
    it->name = label->name();
    if (!label->description().empty()) it->description = label->description();
  }
  if (!ASUSEROPTIONSELECTIONMENU || !it) return;
  // The "not allowed" mark is drawn in place of the standard check mark.
  it->check_bitmap = UNCHECKITEMBMP ? "BMPDISABLEMENU" : "";
  const std::string want = item_id_text(id);
  bool marked = false;
  for (const Usual& e : ADISABLEITEM.items()) {
    if (!e.is_array()) continue;
    const Array pair = e.as_array();
    if (pair.size() < 2) continue;
    if (pair[1].is_string() && pair[1].as_string() == want && pair[2].is_logic() && pair[2].as_logic()) {
      marked = true;
      break;
    }
  }
  check_item(id, marked);
}

bool TBMAINMENU::TREGISTERITEM(const Usual& id, const Ref<data::HyperLabel>& label, gui::Menu* parent,
                               std::optional<int> position) {
  if (!id.is_number()) return false;
  const long n = static_cast<long>(id.as_long());
  bool changed = false;
  const std::string caption = label ? label->caption() : std::string();
  if (!parent) {
    changed = n != 0 && set_caption(static_cast<int>(n), caption);
  } else if (position && *position >= 0) {
    gui::MenuItem* entry = parent->at(static_cast<std::size_t>(*position));
    if (entry && entry->submenu) {
      entry->id = static_cast<int>(n);
      if (label) entry->name = label->name();
      changed = set_caption(static_cast<int>(n), caption);
    }
  }
  items_registered_.add(Usual(Array{Usual(n), label ? Usual(Ref<rt::Object>(label)) : Usual()}));
  return changed;
}

void TBMAINMENU::DISABLESUBMENU(int id, std::optional<int> submenu, std::optional<int> position) {
  Ref<data::HyperLabel> label = registered_label(id);
  if (!submenu) {
    REGISTERITEM(id, label);
  } else if (gui::Menu* sub = submenu_at(static_cast<std::size_t>(*submenu < 0 ? 0 : *submenu));
             sub && *submenu >= 0) {
    REGISTERITEM(id, label, sub, position);
  }
  disable_item(id);
}

Ref<data::HyperLabel> TBMAINMENU::registered_label(long id) const {
  for (const Usual& e : items_registered_.items()) {
    const Array pair = e.as_array();
    if (pair[1].as_long() == id && pair[2].is_object()) return rt::ref_cast<data::HyperLabel>(pair[2].as_object());
  }
  return {};
}

// ---- per-user state --------------------------------------------------------------

bool TBMAINMENU::POSTINIT() {
  if (!ASUSEROPTIONSELECTIONMENU) {
    SYSTEMCONTROL();
    USERCONTROL();
  }
  return true;
}

void TBMAINMENU::SETAUTOUPDATE(int submenu) {
  update_window_list(submenu);
  POSTINIT();
}

bool TBMAINMENU::ISVISIBLE(int id) const { return id != 0 && item(id) != nullptr; }

void TBMAINMENU::deny(long id, bool remove) {
  // Id 0 names no item: it would match a separator.
  if (id <= 0) return;
  if (remove)
    delete_item(static_cast<int>(id));
  else
    disable_item(static_cast<int>(id));
}

bool TBMAINMENU::SYSTEMCONTROL() {
  if (settings::global_logic("USERSUPER") && settings::global_logic("SUPERUSER")) return true;
  const bool hide = settings::global_logic("URMENUHIDE");
  const Array ids = DEFAULTMENUITEMSFORUSER();
  for (const Usual& id : ids.items()) deny(id_value(id), hide);
  return true;
}

namespace {

// The barred items of the user in the rights table (read through the main
// window) greyed, or removed with `hide`, in `m`; the main window is told
// of each when it offers MENUITEMDISABLE.
void deny_barred_items(gui::Menu& m, rt::Object* main, const Usual& code, bool hide) {
  const bool main_disables = main && main->has_method(Symbol("MENUITEMDISABLE"));
  if (main_disables && sends(*main, "MENUITEMENABLEALL")) main->send(Symbol("MENUITEMENABLEALL"));
  Ref<rt::Object> rights;
  if (main && sends(*main, "GETURMENUTABLE"))
    rights = object_of(main->send(Symbol("GETURMENUTABLE"), {Usual("UM_CD")}));
  if (usable(rights) && sends(*rights, "GETMENUID")) {
    Usual ids = rights->send(Symbol("GETMENUID"), {code});
    if (ids.is_array()) {
      const Array list = ids.as_array();
      for (const Usual& e : list.items()) {
        const Usual first = e.is_array() && !e.as_array().empty() ? e.as_array()[1] : e;
        const long n = id_value(first);
        // Id 0 names no item: it would match a separator.
        if (n <= 0) continue;
        if (hide)
          m.delete_item(static_cast<int>(n));
        else
          m.disable_item(static_cast<int>(n));
        if (main_disables) main->send(Symbol("MENUITEMDISABLE"), {Usual(n)});
      }
    }
  } else {
    // Without the rights table the user's denied items are unknown: say so
    // rather than let the menu look checked.
    util::error_box("The menu rights of user " + util::trim(code.is_string() ? code.as_string() : std::string()) +
                    " could not be read from URMENU.DBF; the menu is not restricted.");
  }
  close_server(rights);
}

rt::Object* main_window_object() {
  return framework_services().main_window ? framework_services().main_window() : nullptr;
}

}  // namespace

void apply_user_menu_rights(gui::Menu& m) {
  if (auto* own = dynamic_cast<TBMAINMENU*>(&m); own && own->ASUSEROPTIONSELECTIONMENU) return;
  const Usual code = global_value("CUSERCODE");
  if (!code.is_string() || util::trim(code.as_string()).empty()) return;
  rt::Object* main = main_window_object();
  Ref<rt::Object> keep_main(main);
  Ref<gui::Menu> keep(&m);
  deny_barred_items(m, main, code, settings::global_logic("URMENUHIDE"));
}

bool TBMAINMENU::USERCONTROL() {
  const bool hide = settings::global_logic("URMENUHIDE");
  const bool super = settings::global_logic("SUPERUSER");
  Usual code = global_value("CUSERCODE");
  if (!code.is_string()) code = Usual("");

  rt::Object* main = main_window_object();
  Ref<rt::Object> keep_main(main);
  Ref<rt::Object> users;
  if (main && sends(*main, "GETUSERTABLE")) users = object_of(main->send(Symbol("GETUSERTABLE"), {Usual("UR_CD")}));
  deny_barred_items(*this, main, code, hide);

  std::string name;
  bool user_hides = false;
  if (usable(users)) {
    if (sends(*users, "SEEK") && users->send(Symbol("SEEK"), {code}).as_logic()) {
      Usual n = users->send(Symbol("FIELDGET"), {Usual("URNAME")});
      if (n.is_string()) name = util::trim(n.as_string());
      Usual h = users->send(Symbol("FIELDGET"), {Usual("URMENUHIDE")});
      user_hides = h.is_logic() && h.as_logic();
    }
  }

  if (USERMASTERID() != 0) {
    if (name != "ADMIN" || !super) {
      deny(URMENUACCESSID(), user_hides);
    } else if (ISVISIBLE(static_cast<int>(USERMASTERID()))) {
      enable_item(static_cast<int>(USERMASTERID()));
      if (URMENUACCESSID() != 0) enable_item(static_cast<int>(URMENUACCESSID()));
    }
  }
  close_server(users);
  return true;
}

}  // namespace quim::ui
