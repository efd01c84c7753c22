#include "settings/dialogs/settingsdlg.h"

#include <algorithm>
#include <cstdlib>

#include "data/catalog.h"
#include "data/inventory/stock/locstock.h"
#include "data/settings_store.h"
#include "data/settings_vatinv.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/host.h"
#include "platform/os/secrets.h"
#include "settings/constants.h"
#include "settings/dialogs/acctconstpage.h"
#include "settings/dialogs/colourpage.h"
#include "settings/dialogs/oldconst.h"
#include "settings/dialogs/praxconstdlg.h"
#include "settings/dialogs/printerpage.h"
#include "settings/dialogs/sysparampage.h"
#include "settings/globalvalues.h"
#include "ui/dialogs/msgbox.h"
#include "ui/dialogs/passworddlg.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

using util::trim;


bool is_empty(const Control* c) {
  if (!c) return false;  // a page without the control has nothing to check
  const Usual& v = c->value();
  if (v.is_nil()) return true;
  if (v.is_string()) return trim(v.as_string()).empty();
  return false;
}

bool is_on(const Control* c) { return c && c->value().is_logic() && c->value().as_logic(); }

rt::Object* shell_object() {
  auto& f = framework_services().main_window;
  return f ? f() : nullptr;
}

bool send_shell(const char* method, std::initializer_list<Usual> args = {}) {
  rt::Object* m = shell_object();
  if (!m || !m->has_method(Symbol(method))) return false;
  m->send(Symbol(method), args);
  return true;
}

using settings::global_long;

bool file_exists(std::string_view name) { return util::find_file(util::DEFAULTDIR(name)).has_value(); }

std::string batch_prefix() {
  return settings::sysconst().MULTIPCOMP ? settings::vxconst().PCOMP : std::string();
}

// What a password of the installation guards, for the one who sets it.
std::string guarded_by(std::string_view name) {
  if (name == kConstantsPassword) return "the system constants";
  if (name == kAccountConstantsPassword || name == kAccountConstantsPassword2) return "the accounting constants";
  return "this installation's settings";
}

DEFVXCONST& self(rt::Object& o) { return static_cast<DEFVXCONST&>(o); }

const gui::DialogTemplate& settings_template() {
  const gui::Font* bold = &bold_label_font();
  static const gui::ControlTemplate controls[] = {
      {"TABCONTROL", "SYSCONSTTAB", "", {4, 0, 385, 281}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "COMPAREVXCONST", "Co&mpare With Dos", {95, 282, 77, 13}, gui::tpl::Hidden, 0, -1, bold},
      {"TBPUSHBUTTON", "SYSTEMPARAMOK", "&OK", {177, 282, 59, 13}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "CANCELVXCONST", "&Cancel", {244, 283, 57, 12}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "UPDATEVXCONST", "&Apply", {306, 283, 56, 12}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"DefVxConst", 398, 298, dialog_font(), "System Parameters ", controls};
  return t;
}

}  // namespace

int ask_installation_password(Ref<Window> owner, std::string_view first, std::string_view second,
                              std::string_view caption) {
  const std::string one_name(first), two_name(second);
  const bool has_one = os::password_configured(one_name);
  const bool has_two = !two_name.empty() && os::password_configured(two_name);
  // None set yet: whoever needs it first chooses the first of them, as the
  // administrator's first log-in sets his password.
  if (!has_one && !has_two) return choose_installation_password(std::move(owner), one_name, guarded_by(one_name)) ? 1 : 0;
  // The dialog compares entries in a stored form; here that form is the
  // level the entry matches, found by checking it against each hash. The
  // level marks are as long as the longest password, so the dialog's entry
  // takes every password that can be set.
  const std::string one(os::kMaxPasswordLength, '1'), two(os::kMaxPasswordLength, '2');
  auto level_of = [=](std::string_view typed) {
    const bool a = has_one && os::verify_password(one_name, typed);
    const bool b = has_two && os::verify_password(two_name, typed);
    return a ? one : b ? two : std::string();
  };
  Ref<PASSWORDDIALOG> d = rt::make_ref<PASSWORDDIALOG>();
  gui::Window::construct(*d, std::move(owner));
  d->set_passwords(one, two, level_of);
  if (!caption.empty()) d->set_caption(caption);
  d->SHOW(Usual());
  const int level = d->level();
  if (!d->destroyed()) d->DESTROY();
  return level;
}

bool CHECKPASSWORD(Ref<Window> owner) {
  return ask_installation_password(std::move(owner), kMaintenancePassword) != 0;
}

SettingsDialogServices& settings_dialog_services() {
  static SettingsDialogServices s;
  return s;
}

const std::vector<SettingsPage>& settings_pages() {
  static const std::vector<SettingsPage> p = {
      {"SYSCONSTSYSTEMTAB", "System"},         {"SYSCONSTDEFAULTTAB", "Standard Values"},
      {"SYSCONSTPOSTINGTAB", "Posting A/c"},   {"SYSCONSTEDITCONTROLTAB", "Edit Control"},
      {"SYSCONSTPROMPTTAB", "Prompt"},         {"SYSCONSTPRAXTAB", "Account"},
      {"SYSCONSTCOLORTAB", "Color"},           {"SYSCONSTPRINTERTAB", "Printer"},
      {"SYSCONSTOTHERSTAB", "Others"},
  };
  return p;
}

DEFVXCONST::DEFVXCONST() { set_window_kind(gui::WindowKind::Dialog); }

Ref<DEFVXCONST> DEFVXCONST::make(Ref<Window> owner) {
  Ref<DEFVXCONST> d = rt::make_ref<DEFVXCONST>();
  Window::construct(*d, std::move(owner));
  return d;
}

void DEFVXCONST::INIT() {
  build_template(*this, settings_template(), [](const gui::ControlTemplate& t) -> Ref<Control> {
    if (t.klass == "TABCONTROL") return rt::make_ref<gui::TabControl>(t.name);
    return {};
  });
  ODCSYSCONSTTAB = static_cast<gui::TabControl*>(control(Symbol("SYSCONSTTAB")));
  OCCCOMPAREVXCONST = control(Symbol("COMPAREVXCONST"));  // the comparison is not offered here
  OCCSYSTEMPARAMOK = control(Symbol("SYSTEMPARAMOK"));
  OCCCANCELVXCONST = control(Symbol("CANCELVXCONST"));
  OCCUPDATEVXCONST = control(Symbol("UPDATEVXCONST"));
  set_caption("System Parameters ");
  for (const SettingsPage& p : settings_pages()) {
    auto& make_page = settings_dialog_services().make_page;
    Ref<Window> w = make_page ? make_page(Symbol(p.class_name), Ref<Window>(this))
                              : Window::create(Symbol(p.class_name), Ref<Window>(this));
    ODCSYSCONSTTAB->append_page(Symbol(p.class_name), p.caption, w);
  }
  ODCSYSCONSTTAB->select_page(Symbol("SYSCONSTSYSTEMTAB"));
}

void DEFVXCONST::POSTINIT() {
  Window::POSTINIT();
  set_focus(ODCSYSCONSTTAB);
  const settings::SYSCONSTCLASS& s = settings::sysconst();
  PVATINVTXSEQNO = s.VATINVTXSEQNO;
  system_menu_ = constants_file_exists();
  // On first set-up the dialog has no close box: it is left by its buttons.
  gui::FrameStyle frame = frame_style();
  frame.system_menu = system_menu_;
  set_frame_style(frame);
  INVRWIDTH = s.INVREMWIDTH;
  INVRPRMPT = s.INVREMPROMPT;
  INVRSELECT = s.INVREMSELECT;
  EDTDISCTYPE = s.EDTDISCTYPE;
  CARWIDTH = s.CARGOWIDTH;
  CMWIDTH = s.CMNOWIDTH;
  PBOXWIDTH = s.PDBOXWIDTH;
  SRATEWIDTH = s.STRATEWIDTH;
  SQTYWIDTH = s.STQTYWIDTH;
  DISCOUNTWIDTH = s.DISCWIDTH;
  STBYBATCH = s.STOCKBYBATCH;
  PBATCHNOWIDTH = global_long("BHNOWIDTH");
  PMULTIGODOWN = s.MULTIGODOWN;
  PPR3DECIMAL = global_long("PR3DECIMAL");
}

Window* DEFVXCONST::page(const char* class_name) const {
  if (!ODCSYSCONSTTAB) return nullptr;
  const gui::TabControl::Page* p = ODCSYSCONSTTAB->page(Symbol(class_name));
  return p ? p->window.get() : nullptr;
}

Control* DEFVXCONST::page_control(const char* page_class, const char* field) const {
  Window* w = page(page_class);
  if (!w) return nullptr;
  const Symbol s(field);
  if (w->has_access(s)) {
    const Usual v = w->get(s);
    if (v.is_object())
      if (auto* c = dynamic_cast<Control*>(v.as_object().get())) return c;
  }
  std::string_view name(field);
  if (name.substr(0, 3) == "ODC") name.remove_prefix(3);
  return w->control(Symbol(name));
}

bool DEFVXCONST::constants_file_exists() const { return file_exists(settings::vxconst().CONSTDBF); }

bool DEFVXCONST::SHOWMODAL(bool first_time) {
  if (destroyed()) return RTNVAL;
  LFIRSTTIME = first_time;
  set_focus(OCCSYSTEMPARAMOK);
  // In the middle of the screen, whatever opened it.
  const gui::Dimension area = screen_area();
  const gui::Dimension me = size();
  set_geometry({std::max(area.width - me.width, 0) / 2, std::max(area.height - me.height, 0) / 2}, me);
  Ref<Window> keep(this);
  show_modal();
  return RTNVAL;
}

bool DEFVXCONST::UPDATEVXCONST() {
  Ref<Window> keep(this);
  struct Check {
    bool fails;
    const char* text;
    const char* page;
    Control* control;
    bool to_front;
  };
  Control* round_ac = page_control("SYSCONSTPOSTINGTAB", "ODCMROUND_AC");
  Control* cash_ac = page_control("SYSCONSTPOSTINGTAB", "ODCMCASHDISCAC");
  Control* closing = page_control("SYSCONSTPRAXTAB", "ODCCLSTKSNO");
  Control* by_batch = page_control("SYSCONSTSYSTEMTAB", "ODCMSTOCKBYBATCH");
  Control* batch = page_control("SYSCONSTDEFAULTTAB", "ODCMDEFAULTBATCH");
  // The default location must name one of the list's entries.
  Control* location = page_control("SYSCONSTSYSTEMTAB", "ODCMLOCATIONLIST");
  const bool no_location = location && !location->items().empty() &&
                           (location->selection() < 0 || location->selection() >= static_cast<int>(location->items().size()));
  const Check checks[] = {
      {is_on(page_control("SYSCONSTEDITCONTROLTAB", "ODCMROUNDIT")) && is_empty(round_ac),
       "Please Enter The Posting A/c Of Round Off Amt.", "SYSCONSTPOSTINGTAB", round_ac, true},
      {is_empty(cash_ac), "Please Enter The Posting A/c Of Cash Discount Amt.", "SYSCONSTPOSTINGTAB", cash_ac, true},
      {is_empty(closing), "Please Enter Schedule No. of Closing Stock ", "SYSCONSTPRAXTAB", closing, false},
      {by_batch && !is_on(by_batch) && is_empty(batch), "Please Enter Default Batch Name", "SYSCONSTDEFAULTTAB",
       batch, false},
      {no_location, "Please Select The Default Location", "SYSCONSTSYSTEMTAB", location, true},
  };
  for (const Check& c : checks) {
    if (!c.fails) continue;
    TBERRORBOX::make(Ref<Window>(this), Usual(c.text))->SHOWMODAL();
    if (c.to_front) ODCSYSCONSTTAB->select_page(Symbol(c.page));
    if (c.control && c.control->owner() && !c.control->owner()->destroyed()) c.control->owner()->set_focus(c.control);
    return false;
  }
  // Stock basis: only a company that has its batch table needs it rebuilt.
  bool basis_changed = false;
  if (file_exists(batch_prefix() + "Batch.DBF")) {
    if (Control* basis = page_control("SYSCONSTSYSTEMTAB", "ODCMSTOCKBASIS")) {
      const Usual& v = basis->value();
      const long n = v.is_number() ? static_cast<long>(v.as_long()) : std::atol(trim(rt::text_or_empty(v)).c_str());
      basis_changed = n != settings::sysconst().STOCKBASIS;
    }
  }
  // The password, asked in the password dialog only.
  auto& svc = settings_dialog_services();
  const bool allowed = svc.ask_password ? svc.ask_password(*this)
                                        : ask_installation_password(Ref<Window>(this), kConstantsPassword) != 0;
  if (!allowed) {
    TBINFOBOX::make(Ref<Window>(this), Usual("Information"), Usual("Sorry You Can not change the System Constant"))
        ->SHOWMODAL();
    return true;
  }
  for (const char* p : {"SYSCONSTSYSTEMTAB", "SYSCONSTDEFAULTTAB", "SYSCONSTEDITCONTROLTAB", "SYSCONSTOTHERSTAB",
                        "SYSCONSTPRAXTAB", "SYSCONSTPOSTINGTAB", "SYSCONSTCOLORTAB", "SYSCONSTPRINTERTAB",
                        "SYSCONSTPROMPTTAB"}) {
    Window* w = page(p);
    if (w && w->has_method(Symbol("SCSAVETAB"))) w->send(Symbol("SCSAVETAB"));
  }
  if (svc.save_constants)
    svc.save_constants();
  else
    data::SAVEVXCONST();
  // Menu items that follow the settings: a new main menu for the shell.
  if (Window* own = owner().get(); own && (own == shell_object() || own->is_instance_of(Symbol("MAINWINDOW")))) {
    if (Ref<rt::Object> menu = util::GETMAINMENU(); menu && own->has_assign(Symbol("MENU")))
      own->set(Symbol("MENU"), Usual(menu));
  }
  if (basis_changed) {
    const std::string prefix = batch_prefix();
    if (svc.rebuild_batch) {
      svc.rebuild_batch(prefix);
    } else {
      data::TBFILESYSTEM run(Usual(rt::Array{Usual(rt::Array{"BATCH", prefix})}));
      run.SHOW(Usual("D"), Usual(true), Usual(false));
    }
  }
  return true;
}

void DEFVXCONST::close_dialog() {
  if (!destroyed()) end_dialog(Usual(RTNVAL));
}

bool DEFVXCONST::CANCELVXCONST() {
  RTNVAL = false;
  close_dialog();
  if (constants_file_exists()) return true;
  // A first set-up left without storing: the program cannot go on.
  auto& svc = settings_dialog_services();
  if (svc.quit)
    svc.quit();
  else
    send_shell("TBQUIT");
  return false;
}

bool DEFVXCONST::SYSTEMPARAMOK() {
  Ref<Window> keep(this);
  RTNVAL = true;
  if (UPDATEVXCONST()) {
    close_dialog();
    if (!constants_file_exists()) {
      auto& svc = settings_dialog_services();
      if (svc.quit)
        svc.quit();
      else
        send_shell("TBQUIT");
    }
  }
  auto& svc = settings_dialog_services();
  settings::SYSCONSTCLASS& s = settings::sysconst();
  settings::VXCONSTCLASS& v = settings::vxconst();
  if (v.DBLINVOPT && PVATINVTXSEQNO.empty() && !s.VATINVTXSEQNO.empty()) {
    if (TBYESNOBOX::make(main_window_owner(), Usual("Update Information"),
                         Usual("Update VAT Invoice No & MRP Invoice No in All Invoices ?"))
            ->SHOWMODAL()) {
      if (svc.renumber_vat_invoices)
        svc.renumber_vat_invoices();
      else
        data::UPDALLVIHTBL();
    }
  }
  if (s.MULTIPCOMP && trim(v.PCOMP) == "1") return true;
  const bool batch_width_changed = global_long("BHNOWIDTH") != PBATCHNOWIDTH;
  const bool changed = s.INVREMWIDTH != INVRWIDTH || trim(s.INVREMPROMPT) != trim(INVRPRMPT) ||
                       s.INVREMSELECT != INVRSELECT || s.EDTDISCTYPE != EDTDISCTYPE || s.CARGOWIDTH != CARWIDTH ||
                       s.CMNOWIDTH != CMWIDTH || s.PDBOXWIDTH != PBOXWIDTH || s.STRATEWIDTH != SRATEWIDTH ||
                       s.DISCWIDTH != DISCOUNTWIDTH || s.STOCKBYBATCH != STBYBATCH || s.STQTYWIDTH != SQTYWIDTH ||
                       batch_width_changed || global_long("PR3DECIMAL") != PPR3DECIMAL;
  if (changed && !LFIRSTTIME) {
    // The widths changed: every table of the principal is checked against
    // its declaration, and the indexes rebuilt when batch keys widened.
    if (svc.check_data) {
      svc.check_data();
    } else {
      data::TBFILESYSTEM run{Usual(), Usual(batch_prefix())};
      run.SHOW(Usual("V"), Usual(true), Usual(false));
    }
    if (batch_width_changed) {
      if (svc.reindex) {
        svc.reindex();
      } else {
        data::TBFILESYSTEM run{Usual(), Usual(batch_prefix())};
        run.SHOW(Usual("I"), Usual(true), Usual(false));
      }
    }
  }
  if (s.MULTIGODOWN && !PMULTIGODOWN && file_exists("ACCOUNT.DBF")) {
    if (svc.rebuild_godown_stock) {
      svc.rebuild_godown_stock();
    } else if (const data::inventory::LocationStockResult r = data::inventory::STKLOCBALVALID(); !r.ok()) {
      TBERRORBOX::make(main_window_owner(), Usual(r.message()))->SHOWMODAL();
    }
  }
  return true;
}

bool DEFVXCONST::COMPAREVXCONST() { return compare_old_constants(*this); }

void DEFVXCONST::TABSELECT() {
  const gui::TabControl::Page* cur = ODCSYSCONSTTAB ? ODCSYSCONSTTAB->current() : nullptr;
  if (!cur || cur->name != Symbol("SYSCONSTOTHERSTAB")) return;
  if (Control* dist = page_control("SYSCONSTOTHERSTAB", "ODCMSINVTYPE")) {
    if (Control* prompt = page_control("SYSCONSTPROMPTTAB", "ODCMDISTPRMPT")) dist->set_caption(rt::text_or_empty(prompt->value()));
    const Control* menu = page_control("SYSCONSTSYSTEMTAB", "ODCMMENUITEMS");
    const std::string items = menu ? rt::text_or_empty(menu->value()) : std::string();
    dist->set_enabled(!items.empty() && std::string_view("D/B").find(items) != std::string_view::npos);
  }
  if (Control* pk = page_control("SYSCONSTOTHERSTAB", "ODCMPKINVTYPE")) {
    const Control* name = page_control("SYSCONSTPROMPTTAB", "ODCMPKINVNAME");
    const std::string n = name ? trim(rt::text_or_empty(name->value())) : std::string();
    if (n.empty()) {
      pk->set_enabled(false);
    } else {
      pk->set_caption(n + " Invoice");
      pk->set_enabled(true);
    }
  }
}

void DEFVXCONST::on_key_up(const gui::Event& e) {
  Ref<Window> keep(this);
  Window::on_key_up(e);
  if (!destroyed() && e.key == gui::vk::ESCAPE &&
      !(e.modifiers & (gui::ModAlt | gui::ModControl | gui::ModShift)))
    CANCELVXCONST();
}

void DEFVXCONST::on_selection_change(const gui::Event& e) {
  Window::on_selection_change(e);
  if (e.control == ODCSYSCONSTTAB) TABSELECT();
}

const rt::ClassInfo& DEFVXCONST::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("DEFVXCONST", &Window::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<DEFVXCONST>()); })
          .method("SHOW",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).SHOWMODAL(!a.empty() && a[0].is_logic() && a[0].as_logic()));
                  })
          .method("UPDATEVXCONST", [](rt::Object& o, Args) { return Usual(self(o).UPDATEVXCONST()); })
          .method("CANCELVXCONST", [](rt::Object& o, Args) { return Usual(self(o).CANCELVXCONST()); })
          .method("SYSTEMPARAMOK", [](rt::Object& o, Args) { return Usual(self(o).SYSTEMPARAMOK()); })
          .method("COMPAREVXCONST", [](rt::Object& o, Args) { return Usual(self(o).COMPAREVXCONST()); })
          .method("TABSELECT", [](rt::Object& o, Args) { self(o).TABSELECT(); return Usual(); })
          .method("PAGECONTROL",
                  [](rt::Object& o, Args a) {
                    if (a.size() < 2 || !a[0].is_string() || !a[1].is_string()) return Usual();
                    const std::string page = a[0].str(), field = a[1].str();
                    Control* c = self(o).page_control(page.c_str(), field.c_str());
                    return c ? Usual(Ref<rt::Object>(c)) : Usual();
                  })
          .ivar("RTNVAL", [](rt::Object& o) { return Usual(self(o).RTNVAL); },
                [](rt::Object& o, const Usual& v) { self(o).RTNVAL = v.as_logic(); })
          .ivar("LFIRSTTIME", [](rt::Object& o) { return Usual(self(o).LFIRSTTIME); },
                [](rt::Object& o, const Usual& v) { self(o).LFIRSTTIME = v.as_logic(); });
  return c;
}

void install_settings_dialog() {
  data::settings_store_services().settings_dialog = [](const Usual& owner, bool start) {
    Ref<Window> own;
    if (owner.is_object()) own = Ref<Window>(dynamic_cast<Window*>(owner.as_object().get()));
    return DEFVXCONST::make(own)->SHOWMODAL(start);
  };
}

void register_settings_dialog_classes() {
  rt::register_class(DEFVXCONST::klass());
  register_account_page_classes();
  register_colour_page_classes();
  register_printer_page_classes();
  register_sysparam_page_classes();
  register_prax_constants_dialog_classes();
}

void register_settings_dialogs() {
  register_settings_dialog_classes();
  install_settings_dialog();
}

}  // namespace quim::ui
