#include "users/userrights.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <span>

#include "data/fieldspec.h"
#include "data/opened_table.h"
#include "inventory/tablechecks.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/event.h"
#include "platform/gui/host.h"
#include "platform/gui/menu.h"
#include "transfer/menus.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::app {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

std::string barred_ids_text(const Array& list) {
  std::string out;
  for (const Usual& e : list.items()) {
    if (!e.is_array()) continue;
    const Array pair = e.as_array();
    if (pair.size() < 2 || !pair[1].is_string() || !pair[2].is_logic() || !pair[2].as_logic()) continue;
    out += pair[1].as_string();
  }
  return out;
}

namespace {

// The numeric value of a stored id ("01833" -> 1833); -1 when it is not a
// number.
long id_number(const Usual& v) {
  if (v.is_number()) return static_cast<long>(v.as_long());
  if (!v.is_string()) return -1;
  const std::string s = util::trim(v.as_string());
  if (s.empty() || s.size() > 9) return -1;
  long n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::vector<long> id_list(const Array& a) {
  std::vector<long> out;
  for (const Usual& v : a.items())
    if (long n = id_number(v); n > 0) out.push_back(n);
  return out;
}

bool holds(const std::vector<long>& ids, long n) { return std::find(ids.begin(), ids.end(), n) != ids.end(); }

// ---------------------------------------------------------------- the menu

// A main menu's layout, shown as one pull-down of the editor's bar.
struct Layout {
  const char* caption;
  std::function<Ref<gui::Menu>()> make;
};

template <class M>
Layout layout(const char* caption) {
  return {caption, [] { return Ref<gui::Menu>(rt::make_ref<M>()); }};
}

std::vector<Layout> layouts_of(Symbol first_menu) {
  using namespace transfer;
  if (first_menu == Symbol("ORXVENDRAMENU")) return {layout<ORXVENDRAMENU>("&Main Menu")};
  // The accounting edition's menu is reached by its class name.
  if (first_menu == Symbol("MAINMENU") && rt::find_class(first_menu))
    if (Ref<gui::Menu> m = rt::ref_cast<gui::Menu>(rt::create_object(first_menu)))
      return {{"&Main Menu", [m] { return m; }}};
  if (first_menu == Symbol("ORXEMPTYMENUZORIN"))
    return {layout<ORXEMPTYMENUZORIN>("&Main Menu"), layout<SALEMAINMENU>("&Sales Menu"),
            layout<MRPPTRZORINMAINMENU>("M&RP/PTR Menu")};
  return {layout<ORXEMPTYMENU>("&Main Menu"), layout<SALEMAINMENU>("&Sales Menu"),
          layout<PURCHASEMAINMENU>("&Purchase Menu"), layout<MRPPTRMAINMENU>("M&RP/PTR Menu"),
          layout<DRAVUNEMAINMENU>("&Dravune Menu")};
}

// The commands that leave the program or its menus: never barred.
bool exit_command(Symbol name) {
  return name == Symbol("DESTROY") || name == Symbol("ENDWINDOW") || name == Symbol("EXIT_NO");
}

// Copies the items of `from` into `to`; the leaves are listed in `leaves`.
void copy_items(const gui::Menu& from, gui::Menu& to, std::vector<const gui::MenuItem*>& leaves) {
  for (const auto& p : from.items()) {
    const gui::MenuItem& it = *p;
    if (it.separator) {
      to.append_separator();
    } else if (it.submenu) {
      Ref<gui::Menu> sub = rt::make_ref<gui::Menu>();
      copy_items(*it.submenu, *sub, leaves);
      to.append_submenu(sub, it.caption, it.id, it.name);
    } else {
      to.append(it.id, it.name, it.caption, it.description);
      leaves.push_back(&it);
    }
  }
}

}  // namespace

USEROPTIONSELECTIONMENU::USEROPTIONSELECTIONMENU(Array denied, Symbol first_menu_class)
    : ui::TBMAINMENU(true, std::move(denied)) {
  std::vector<Ref<gui::Menu>> sources;
  std::vector<const gui::MenuItem*> leaves;
  for (const Layout& l : layouts_of(first_menu_class)) {
    Ref<gui::Menu> source = l.make();
    sources.push_back(source);
    Ref<gui::Menu> pull = rt::make_ref<gui::Menu>();
    copy_items(*source, *pull, leaves);
    append_submenu(pull, l.caption);
  }
  // Registered once the tree stands: registration finds each item by id.
  for (const gui::MenuItem* it : leaves) {
    if (exit_command(it->name)) never_barred_.add(Usual(static_cast<long>(it->id)));
    REGISTERITEM(it->id, rt::make_ref<data::HyperLabel>(it->name, it->caption, it->description));
  }
}

const rt::ClassInfo& USEROPTIONSELECTIONMENU::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("USEROPTIONSELECTIONMENU", &ui::TBMAINMENU::klass());
  return c;
}

// ---------------------------------------------------------------- the window

namespace {

const gui::Font& label_font() {
  static const gui::Font f{"MS Sans Serif", 10, true};
  return f;
}
const gui::Font& button_font() {
  static const gui::Font f{"MS Sans Serif", 8, true};
  return f;
}

// The height of the strip; the menu view lies below it.
constexpr int kStripHeight = 52;
constexpr int kViewHeight = 28;

constexpr gui::Colour kLabelColour{0, 0, 160};
constexpr gui::Colour kInfoColour{55, 108, 108};
constexpr gui::Colour kLegendColour{128, 64, 64};

constexpr const char* kShowMenu = "Show &Menu";
constexpr const char* kChangeUser = "Change &User";

const char* const kEditButtons[] = {"PBDEFAULT", "PBDISABLEALL", "PBENABLEALL", "PBCOPYUSER", "PBOK"};
const char* const kHint[] = {"TXTINFO", "TXTDESC1", "BMPLEGEND", "TXTDESC2"};
const char* const kCopyPanel[] = {"SC_COPYSTR", "MUMCOPYNAME", "PBCOPYOK", "PBCOPYCANCEL"};

void enable_one_in(gui::Window& w, const char* name, bool on) {
  if (gui::Control* c = w.control(Symbol(name))) c->set_enabled(on);
}

USEROPTIONSELECTIONWINDOW& self(rt::Object& o) { return static_cast<USEROPTIONSELECTIONWINDOW&>(o); }

}  // namespace

const gui::DialogTemplate& USEROPTIONSELECTIONWINDOW::dialog_template() {
  using gui::tpl::Hidden;
  using gui::tpl::NoTabStop;
  const gui::Font* b = &button_font();
  static const gui::ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "SC_NAME", "User Name     ", {4, 8, 64, 12}, 0, 0, -1, &label_font()},
      {"TBCOMBOBOX", "MUMNAME", "", {70, 7, 104, 12}},
      {"TBPUSHBUTTON", "PBSHOWMENU", kShowMenu, {178, 6, 56, 14}, 0, 0, -1, b},
      {"TBPUSHBUTTON", "PBDEFAULT", "De&fault", {238, 6, 40, 14}, 0, 0, -1, b},
      {"TBPUSHBUTTON", "PBDISABLEALL", "&Disable All", {282, 6, 50, 14}, 0, 0, -1, b},
      {"TBPUSHBUTTON", "PBENABLEALL", "&Enable All", {336, 6, 48, 14}, 0, 0, -1, b},
      {"TBPUSHBUTTON", "PBCOPYUSER", "&CopyUser", {388, 6, 44, 14}, 0, 0, -1, b},
      {"TBPUSHBUTTON", "PBOK", "&OK", {436, 6, 28, 14}, 0, 0, -1, b},
      {"TBPUSHBUTTON", "PBEXIT", "E&xit", {468, 6, 30, 14}, 0, 0, -1, b},
      {"TBFIXEDTEXT", "TXTINFO",
       "Click on Menu Items to toggle between Disable/Enable option for the selected user ...", {4, 32, 344, 10}, Hidden,
       0, -1, b},
      {"TBFIXEDTEXT", "TXTDESC1", "[ ", {352, 32, 8, 10}, Hidden, 0, -1, b},
      {"TBPUSHBUTTON", "BMPLEGEND", "", {361, 30, 12, 12}, Hidden | NoTabStop},
      {"TBFIXEDTEXT", "TXTDESC2", "= Disabled Menu Item ]", {376, 32, 110, 10}, Hidden, 0, -1, b},
      {"TBFIXEDTEXT", "SC_COPYSTR", "Enter User whose menu settings to be copy", {4, 31, 226, 12}, Hidden, 0, -1,
       &label_font()},
      {"TBCOMBOBOX", "MUMCOPYNAME", "", {234, 30, 104, 12}, Hidden},
      {"TBPUSHBUTTON", "PBCOPYOK", "&Ok", {344, 29, 36, 14}, Hidden, 0, -1, b},
      {"TBPUSHBUTTON", "PBCOPYCANCEL", "&Cancel", {384, 29, 40, 14}, Hidden, 0, -1, b},
  };
  static const gui::DialogTemplate t{"UserAccessWindow", 502, kStripHeight + kViewHeight, ui::dialog_font(),
                                     "Menu Access Rights for User", controls};
  return t;
}

USEROPTIONSELECTIONWINDOW::USEROPTIONSELECTIONWINDOW(Ref<gui::Window> main)
    : ui::TBDIALOGWINDOW(false), OMAINWINDOW(main.get()) {}

void USEROPTIONSELECTIONWINDOW::INIT() {
  ui::TBDIALOGWINDOW::INIT();
  const gui::DialogUnits du = ui::build_template(*this, dialog_template());
  gui::FrameStyle frame;
  frame.min_box = false;
  frame.max_box = false;
  frame.system_menu = false;
  set_frame_style(frame);
  set_menu_bar_top(du.y(kStripHeight));
  for (const char* n : {"SC_NAME", "SC_COPYSTR"})
    if (gui::Control* c = control(Symbol(n))) c->set_text_colour(kLabelColour);
  if (gui::Control* c = control(Symbol("TXTINFO"))) c->set_text_colour(kInfoColour);
  for (const char* n : {"TXTDESC1", "TXTDESC2"})
    if (gui::Control* c = control(Symbol(n))) c->set_text_colour(kLegendColour);
  if (gui::Control* c = control(Symbol("BMPLEGEND"))) c->set_bitmap("BMPDISABLEMENU");
  set_enabled(kEditButtons, false);

  data::InitArgs init;
  init.order = Usual("UM_CD");
  init.shared = Usual(true);
  OURMENU = data::open_table<data::inventory::URMENU>(init);
  if (!OURMENU->USED()) util::error_box("The menu rights table URMENU.DBF cannot be opened; rights cannot be saved.");
  fill_user_lists();

  // Over the main window, which waits until the editor closes.
  if (gui::Window* main = OMAINWINDOW.lock()) {
    const gui::Point o = main->origin();
    const gui::Dimension me = size();
    set_geometry({o.x + 5, o.y + 25}, me);
    main->set_enabled(false);
  }
}

void USEROPTIONSELECTIONWINDOW::fill_user_lists() {
  data::OpenedTable<data::inventory::USER> users({.order = Usual("UR_NM")});
  if (!users) {
    util::error_box("The user table USER.DBF cannot be opened.");
    return;
  }
  for (const char* list : {"MUMNAME", "MUMCOPYNAME"}) {
    gui::Control* c = control(Symbol(list));
    if (!c) continue;
    c->clear_items();
    for (users->GOTOP(); !users->EOF_(); users->SKIP())
      c->add_item(util::trim(data::inventory::desc::text(users->FIELDGET(Usual("URNAME")))),
                  users->FIELDGET(Usual("URCODE")));
  }
}

void USEROPTIONSELECTIONWINDOW::SHOW() {
  set_focus(control(Symbol("MUMNAME")));
  ui::TBDIALOGWINDOW::SHOW();
}

std::string USEROPTIONSELECTIONWINDOW::chosen(const char* list) const {
  const gui::Control* c = control(Symbol(list));
  if (!c || c->selection() < 0) return {};
  const Usual& v = c->items()[static_cast<std::size_t>(c->selection())].value;
  return v.is_string() ? v.str() : std::string();
}

void USEROPTIONSELECTIONWINDOW::set_shown(std::span<const char* const> names, bool on) {
  for (const char* n : names)
    if (gui::Control* c = control(Symbol(n))) c->set_visible(on);
}

void USEROPTIONSELECTIONWINDOW::set_enabled(std::span<const char* const> names, bool on) {
  for (const char* n : names)
    if (gui::Control* c = control(Symbol(n))) c->set_enabled(on);
}

bool USEROPTIONSELECTIONWINDOW::PBSHOWMENU() {
  Ref<gui::Window> keep(this);
  const std::string code = chosen("MUMNAME");
  if (util::trim(code).empty()) {
    util::error_box("Empty User Name");
    return false;
  }
  gui::Control* button = control(Symbol("PBSHOWMENU"));
  if (button && button->caption() != kShowMenu) {
    CHANGEUSER();
    return true;
  }
  enable_one_in(*this, "MUMNAME", false);
  set_enabled(kEditButtons, true);
  if (button) button->set_caption(kChangeUser);
  set_shown(kHint, true);
  MUSERCODE = code;
  ADISABLEITEM = OURMENU && OURMENU->USED() ? OURMENU->GETMENUID(code) : Array();
  // The menus of the data source the program runs for.
  Symbol first = util::services().main_menu_class ? util::services().main_menu_class() : Symbol();
  if (first.empty()) first = Symbol("ORXEMPTYMENU");
  assign_menu(rt::make_ref<USEROPTIONSELECTIONMENU>(ADISABLEITEM, first));
  return true;
}

void USEROPTIONSELECTIONWINDOW::CHANGEUSER() {
  enable_one_in(*this, "MUMNAME", true);
  set_enabled(kEditButtons, false);
  if (gui::Control* b = control(Symbol("PBSHOWMENU"))) {
    b->set_caption(kShowMenu);
    b->set_enabled(true);
  }
  set_shown(kHint, false);
  set_shown(kCopyPanel, false);
  assign_menu({});
  ADISABLEITEM = Array();
  MUSERCODE.clear();
}

bool USEROPTIONSELECTIONWINDOW::PBOK() {
  Ref<gui::Window> keep(this);
  const std::string code = chosen("MUMNAME");
  if (!OURMENU || !OURMENU->USED()) {
    util::error_box("The menu rights table URMENU.DBF cannot be opened; the rights of " + util::trim(code) +
                    " were not saved.");
    return false;
  }
  // A failed save keeps the list on screen to try again.
  if (!inventory::UPDATEMENUID(*OURMENU, code, barred_ids_text(ADISABLEITEM))) return false;
  util::info_box("Menu Access Rights", "Saved for User: " + code);
  if (!destroyed()) CHANGEUSER();
  return true;
}

bool USEROPTIONSELECTIONWINDOW::PBCOPYUSER() {
  HIDECOPYUSER(false);
  return true;
}

bool USEROPTIONSELECTIONWINDOW::PBCOPYOK() {
  const std::string source = chosen("MUMCOPYNAME");
  if (util::trim(source).empty()) {
    util::error_box("Empty User");
    return false;
  }
  COPYUSER(OURMENU && OURMENU->USED() ? OURMENU->GETMENUID(source) : Array());
  HIDECOPYUSER(true);
  return true;
}

bool USEROPTIONSELECTIONWINDOW::PBCOPYCANCEL() {
  HIDECOPYUSER(true);
  return true;
}

void USEROPTIONSELECTIONWINDOW::HIDECOPYUSER(bool hide) {
  set_shown(kCopyPanel, !hide);
  set_shown(kHint, hide);
  enable_one_in(*this, "PBSHOWMENU", hide);
  set_enabled(kEditButtons, hide);
  if (!hide) set_focus(control(Symbol("MUMCOPYNAME")));
}

bool USEROPTIONSELECTIONWINDOW::PBEXIT() {
  Ref<gui::Window> keep(this);
  Ref<gui::Window> main(OMAINWINDOW.lock());
  DESTROY();
  if (main && !main->destroyed()) {
    // The main window's menu built anew, as for the user now logged in.
    Ref<rt::Object> m = util::GETMAINMENU();
    if (auto menu = rt::ref_cast<gui::Menu>(m)) {
      ui::apply_user_menu_rights(*menu);
      main->set_menu(menu);
    }
  }
  return true;
}

bool USEROPTIONSELECTIONWINDOW::QUERYCLOSE() { return ui::TBDIALOGWINDOW::QUERYCLOSE(); }

void USEROPTIONSELECTIONWINDOW::DESTROY() {
  Ref<gui::Window> keep(this);
  if (OURMENU) {
    OURMENU->CLOSE();
    OURMENU = {};
  }
  assign_menu({});
  const bool was = destroyed();
  ui::TBDIALOGWINDOW::DESTROY();
  if (!was) {
    if (gui::Window* main = OMAINWINDOW.lock(); main && !main->destroyed()) {
      main->set_enabled(true);
      main->activate();
    }
  }
}

int USEROPTIONSELECTIONWINDOW::KEYUP(int key, unsigned modifiers) {
  if (key != gui::vk::ESCAPE) return ui::TBDIALOGWINDOW::KEYUP(key, modifiers);
  // Esc alone leaves the editor; with Shift, Ctrl or Alt it does nothing.
  if (modifiers & (gui::ModShift | gui::ModControl | gui::ModAlt)) return 1;
  PBEXIT();
  return 0;
}

namespace {

// The wait pointer over a window while a button's work runs.
class WaitPointer {
 public:
  explicit WaitPointer(gui::Window& w) : w_(&w) {
    if (gui::has_host()) gui::host().wait_pointer(w_.get(), true);
  }
  ~WaitPointer() {
    if (gui::has_host()) gui::host().wait_pointer(w_.get(), false);
  }
  WaitPointer(const WaitPointer&) = delete;
  WaitPointer& operator=(const WaitPointer&) = delete;

 private:
  Ref<gui::Window> w_;
};

}  // namespace

void USEROPTIONSELECTIONWINDOW::on_button_click(gui::Control& c) {
  Ref<gui::Window> keep(this);
  const std::string n = c.name().name();
  std::optional<WaitPointer> wait;
  if (n != "PBEXIT" && n != "PBCOPYCANCEL" && n != "BMPLEGEND") wait.emplace(*this);
  if (n == "PBSHOWMENU") PBSHOWMENU();
  else if (n == "PBOK") PBOK();
  else if (n == "PBDEFAULT") PBDEFAULT();
  else if (n == "PBDISABLEALL") PBDISABLEALL();
  else if (n == "PBENABLEALL") PBENABLEALL();
  else if (n == "PBCOPYUSER") PBCOPYUSER();
  else if (n == "PBCOPYOK") PBCOPYOK();
  else if (n == "PBCOPYCANCEL") PBCOPYCANCEL();
  else if (n == "PBEXIT") PBEXIT();
  else if (n == "BMPLEGEND") return;
  else ui::TBDIALOGWINDOW::on_button_click(c);
}

// ---- the menu view -----------------------------------------------------------------

ui::TBMAINMENU* USEROPTIONSELECTIONWINDOW::view_menu() const { return dynamic_cast<ui::TBMAINMENU*>(menu().get()); }

void USEROPTIONSELECTIONWINDOW::assign_menu(Ref<ui::TBMAINMENU> m) {
  if (m) {
    ITEMSFOREVENT = id_list(m->GETITEMSFOREVENTFORUSER());
    ANONDISABLEARR = id_list(m->DISABLEDMENUITEMSFORUSER());
    for (long n : ANONDISABLEARR) m->disable_item(static_cast<int>(n));
    ASUPERUSER = id_list(m->DEFAULTMENUITEMSFORUSER());
  }
  set_menu(m);
}

bool USEROPTIONSELECTIONWINDOW::INVERTITEMS(long id, std::string_view mode) {
  ui::TBMAINMENU* m = view_menu();
  const bool marked_before = m && m->is_checked(static_cast<int>(id));
  bool allow;
  if (mode == "DEFAULT")
    allow = marked_before;
  else
    allow = mode == "ENABLE";
  if (m) m->check_item(static_cast<int>(id), !allow);
  const std::string text = ui::TBMAINMENU::item_id_text(id);
  for (std::size_t i = 1; i <= ADISABLEITEM.size(); ++i) {
    const Usual& e = ADISABLEITEM[i];
    if (!e.is_array()) continue;
    Array pair = e.as_array();
    if (pair.size() >= 2 && pair[1].is_string() && pair[1].as_string() == text) {
      pair[2] = Usual(!allow);
      return true;
    }
  }
  if (!allow) ADISABLEITEM.add(Usual(Array{Usual(text), Usual(true)}));
  return true;
}

std::vector<long> USEROPTIONSELECTIONWINDOW::registered_ids() const {
  std::vector<long> out;
  if (ui::TBMAINMENU* m = view_menu())
    for (const Usual& e : m->AITEMS().items())
      if (e.is_array() && !e.as_array().empty()) out.push_back(static_cast<long>(e.as_array()[1].as_long()));
  return out;
}

bool USEROPTIONSELECTIONWINDOW::DEFAULTMENU() {
  for (long n : registered_ids()) INVERTITEMS(n, holds(ASUPERUSER, n) ? "DISABLE" : "ENABLE");
  return true;
}

bool USEROPTIONSELECTIONWINDOW::DISABLEALL() {
  for (long n : registered_ids())
    if (!holds(ANONDISABLEARR, n)) INVERTITEMS(n, "DISABLE");
  return true;
}

bool USEROPTIONSELECTIONWINDOW::ENABLEALL() {
  for (long n : registered_ids())
    if (!holds(ANONDISABLEARR, n)) INVERTITEMS(n, "ENABLE");
  return true;
}

bool USEROPTIONSELECTIONWINDOW::COPYUSER(const Array& list) {
  std::vector<long> barred;
  for (const Usual& e : list.items())
    if (e.is_array() && !e.as_array().empty()) barred.push_back(id_number(e.as_array()[1]));
  for (long n : registered_ids()) INVERTITEMS(n, holds(barred, n) ? "DISABLE" : "ENABLE");
  return true;
}

bool USEROPTIONSELECTIONWINDOW::on_menu_command(const gui::Event& e) {
  if (e.id == 0 || holds(ITEMSFOREVENT, e.id)) return ui::TBDIALOGWINDOW::on_menu_command(e);
  INVERTITEMS(e.id, "DEFAULT");
  return true;
}

// ---- by name --------------------------------------------------------------------

const rt::ClassInfo& USEROPTIONSELECTIONWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto b = [](bool v) { return Usual(v); };
  static const rt::ClassInfo c =
      rt::ClassInfo("USEROPTIONSELECTIONWINDOW", &ui::TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<USEROPTIONSELECTIONWINDOW>()); })
          .method("PBSHOWMENU", [b](rt::Object& o, Args) { return b(self(o).PBSHOWMENU()); })
          .method("PBOK", [b](rt::Object& o, Args) { return b(self(o).PBOK()); })
          .method("PBDEFAULT", [b](rt::Object& o, Args) { return b(self(o).PBDEFAULT()); })
          .method("PBDISABLEALL", [b](rt::Object& o, Args) { return b(self(o).PBDISABLEALL()); })
          .method("PBENABLEALL", [b](rt::Object& o, Args) { return b(self(o).PBENABLEALL()); })
          .method("PBCOPYUSER", [b](rt::Object& o, Args) { return b(self(o).PBCOPYUSER()); })
          .method("PBCOPYOK", [b](rt::Object& o, Args) { return b(self(o).PBCOPYOK()); })
          .method("PBCOPYCANCEL", [b](rt::Object& o, Args) { return b(self(o).PBCOPYCANCEL()); })
          .method("PBEXIT", [b](rt::Object& o, Args) { return b(self(o).PBEXIT()); })
          .method("CHANGEUSER",
                  [](rt::Object& o, Args) {
                    self(o).CHANGEUSER();
                    return Usual(true);
                  })
          .method("HIDECOPYUSER",
                  [](rt::Object& o, Args a) {
                    self(o).HIDECOPYUSER(a.empty() || !a[0].is_logic() || a[0].as_logic());
                    return Usual();
                  })
          .method("INVERTITEMS",
                  [b](rt::Object& o, Args a) {
                    if (a.size() < 2 || !a[0].is_number() || !a[1].is_string()) return b(false);
                    return b(self(o).INVERTITEMS(static_cast<long>(a[0].as_long()), a[1].as_string()));
                  })
          .method("DEFAULTMENU", [b](rt::Object& o, Args) { return b(self(o).DEFAULTMENU()); })
          .method("DISABLEALL", [b](rt::Object& o, Args) { return b(self(o).DISABLEALL()); })
          .method("ENABLEALL", [b](rt::Object& o, Args) { return b(self(o).ENABLEALL()); })
          .method("COPYUSER",
                  [b](rt::Object& o, Args a) {
                    return b(self(o).COPYUSER(!a.empty() && a[0].is_array() ? a[0].as_array() : Array()));
                  })
          .access("ADISABLEITEM", [](rt::Object& o) { return Usual(self(o).ADISABLEITEM); })
          .access("MUSERCODE", [](rt::Object& o) { return Usual(self(o).MUSERCODE); });
  return c;
}

Ref<USEROPTIONSELECTIONWINDOW> open_user_rights(gui::Window& main) {
  Ref<USEROPTIONSELECTIONWINDOW> w = rt::make_ref<USEROPTIONSELECTIONWINDOW>(Ref<gui::Window>(&main));
  gui::Window::construct(*w, nullptr);
  w->SHOW();
  return w;
}

void register_user_rights_classes() {
  static const bool once = [] {
    rt::register_class(USEROPTIONSELECTIONWINDOW::klass());
    rt::register_class(USEROPTIONSELECTIONMENU::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::app
