#include "app/mainwindow.h"

#include "app/optionpanel.h"

#include <algorithm>

#include "app/appid.h"
#include "app/cnfsetup.h"
#include "app/cnfstart.h"
#include "app/curcompany.h"
#include "app/curpcompany.h"
#include "app/errorhandler.h"
#include "app/globalconst.h"
#include "app/principals.h"
#include "commands/command_dispatch.h"
#include "commands/shellcmds.h"
#include "company/companylist.h"
#include "data/catalog.h"
#include "data/colourconst.h"
#include "data/inventory/masters/purmas.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "data/praxconst.h"
#include "data/repconst.h"
#include "data/verinfo.h"
#include "inventory/nearexpiry.h"
#include "inventory/taxset.h"
#include "mail/emailwindow.h"
#include "mail/schedpass.h"
#include "maintenance/defaults/defaults.h"
#include "maintenance/startup/preparation.h"
#include "platform/gui/host.h"
#include "platform/os/files.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/dialogs/praxconstdlg.h"
#include "settings/dialogs/printerpage.h"
#include "settings/globalvalues.h"
#include "transfer/session.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/forms/form.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/mainmenu.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::app {

using rt::Symbol;
using rt::Usual;

namespace {

rt::Ref<MAINWINDOW>& shell_slot() {
  static rt::Ref<MAINWINDOW> s;
  return s;
}

APPLICATIONID* identity() {
  GLOBALCONSTCLASS* g = global_constants();
  return g ? &g->APPID() : nullptr;
}

Rgb colour_of(const Usual& v) {
  if (v.is_object()) {
    if (auto* c = dynamic_cast<COLOR*>(v.as_object().get())) return rgb(c->RED, c->GREEN, c->BLUE);
  }
  if (v.is_number()) return static_cast<Rgb>(v.as_long());
  return 0;
}

Rgb global_colour(const char* name) { return colour_of(settings::global_value(name)); }

std::string centred(std::string_view text, std::size_t width) {
  std::string t(text.substr(0, width));
  const std::size_t left = (width - t.size()) / 2;
  return std::string(left, ' ') + t + std::string(width - t.size() - left, ' ');
}

constexpr int kIndices[15] = {12, 15, 8, 2, 9, 3, 19, 4, 7, 18, 17, 13, 14, 22, 24};
constexpr const char* kColourFields[15] = {"APPBKGND",   "WINBKGND",      "WINTEXT",      "ACTIVEBKGND",
                                           "ACTIVETEXT", "INACTIVEBKGND", "INACTIVETEXT", "MENUBKGND",
                                           "MENUTEXT",   "BUTTONTEXT",    "DISABLETEXT",  "HLGHTBKGND",
                                           "HLGHTTEXT",  "WINBKGND",      nullptr};

}  // namespace

DesktopColors& desktop_colors() {
  static DesktopColors d;
  return d;
}

ShellServices& shell_services() {
  static ShellServices s;
  return s;
}

MAINWINDOW* main_window() { return shell_slot().get(); }

void set_main_window(rt::Ref<MAINWINDOW> w) {
  shell_slot() = std::move(w);
  ui::framework_services().main_window = [] { return static_cast<rt::Object*>(shell_slot().get()); };
}

std::string company_heading(std::string_view name) {
  const Usual cur = settings::global_value("CURRENTDATE");
  const Usual sdate = settings::global_value("SDATE");
  return util::trim(kMakerName) + "  " + centred(util::trim(name), 45) + "  DATE : " +
         (cur.is_date() ? cur.as_date().dtoc() : std::string()) + " * " +
         util::SESSION(sdate.is_date() ? sdate.as_date() : rt::Date());
}

std::string status_date_text(rt::Date d) {
  static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  const int dow = d.dow();
  return std::string(dow >= 1 && dow <= 7 ? kDays[dow - 1] : "") + ", " + util::DTWORDS(d);
}

// ============================================================ the window

MAINWINDOW::MAINWINDOW() { set_window_kind(gui::WindowKind::Shell); }

MAINWINDOW::~MAINWINDOW() = default;

void MAINWINDOW::POSTINIT() {
  CAPTION("Application Name");
  // The whole screen.
  set_geometry({0, 0}, ui::screen_area());
  INITIALIZECOLORARRAYS(false);
  shell_hooks().set_caption = [this](const std::string& c) { CAPTION(c); };
  shell_hooks().update_status_bar = [this] { UPDATESTATUSBAR(false); };
  shell_hooks().repaint = [this] { invalidate_backdrop(); };
  error_handler_services().close_current_window = [this] { CLOSECURRENTWINDOW(); };
  UPDATESTATUSBAR(true);
}

void MAINWINDOW::CAPTION(std::string_view text) {
  APPLICATIONID* id = identity();
  set_caption((id ? id->CAPPNAME : std::string("Application")) + " : " + std::string(text));
}

bool MAINWINDOW::UPDATESTATUSBAR(bool create) {
  const Usual cur = settings::global_value("CURRENTDATE");
  const std::string date_text = status_date_text(cur.is_date() ? cur.as_date() : rt::Date());
  if (create && status_items().empty()) {
    add_status_item(Symbol("SBTXTITEM"), 800);
    add_status_item(Symbol("SBVERSION"), 64);
    add_status_item(Symbol("SBUSER"), 64);
    add_status_item(Symbol("SBDATEITEM"), 96);
  }
  const Usual user = settings::global_value("CUSERCODE");
  APPLICATIONID* id = identity();
  set_status_item(Symbol("SBUSER"), user.is_string() ? user.str() : std::string());
  set_status_item(Symbol("SBVERSION"), id ? id->CVERSION : std::string());
  set_status_item(Symbol("SBDATEITEM"), date_text);
  return true;
}

void MAINWINDOW::STATUSMESSAGE(std::string_view text, int) { set_status_message_text(text); }

bool MAINWINDOW::INITIALIZECOLORARRAYS(bool reload) {
  // A reload reads the company's colour settings afresh.
  if (reload && settings::has_globalconst()) data::RESCOLORCONST();
  for (int i = 0; i < 15; ++i) {
    INDEXARRAY[i] = kIndices[i];
    COLORARRAY[i] = kColourFields[i] ? global_colour(kColourFields[i]) : rgb(255, 255, 255);
  }
  if (!reload) {
    for (int i = 0; i < 15; ++i)
      ORIGINALCOLOR[i] = desktop_colors().get ? desktop_colors().get(INDEXARRAY[i]) : Rgb(0);
    PCOLORARRAY = ORIGINALCOLOR;
  }
  return true;
}

bool MAINWINDOW::SETAPPCOLOR(bool force) {
  if (PCOLORARRAY[0] == COLORARRAY[0] && !force) return true;
  PCOLORARRAY = COLORARRAY;
  if (desktop_colors().set)
    desktop_colors().set(std::vector<int>(INDEXARRAY.begin(), INDEXARRAY.end()),
                         std::vector<Rgb>(COLORARRAY.begin(), COLORARRAY.end()));
  return true;
}

bool MAINWINDOW::RESTORESYSTEMCOLOR() {
  if (PCOLORARRAY[0] == ORIGINALCOLOR[0]) return true;
  PCOLORARRAY = ORIGINALCOLOR;
  if (desktop_colors().set)
    desktop_colors().set(std::vector<int>(INDEXARRAY.begin(), INDEXARRAY.end()),
                         std::vector<Rgb>(ORIGINALCOLOR.begin(), ORIGINALCOLOR.end()));
  return true;
}

void MAINWINDOW::ACTIVATE_(bool minimised) {
  minimised_ = minimised;
  if (minimised)
    RESTORESYSTEMCOLOR();
  else
    SETAPPCOLOR(false);
}

void MAINWINDOW::DEACTIVATE_(rt::Object* next) {
  if (!next) return;
  auto* w = dynamic_cast<gui::Window*>(next);
  const gui::Window* owner = w ? w->owner().get() : nullptr;
  bool ours = next->is_instance_of(Symbol("USERACCESSWINDOW"));
  if (!ours && owner) {
    ours = next->is_instance_of(Symbol("APP")) || owner->is_instance_of(Symbol("APP")) ||
           owner->is_instance_of(Symbol("MAINWINDOW")) || owner->is_instance_of(Symbol("TBDATAWINDOW")) ||
           owner->is_instance_of(Symbol("DATAWINDOW")) || owner->is_instance_of(Symbol("DATADIALOG")) ||
           owner->is_instance_of(Symbol("TBDIALOGWINDOW")) || owner->is_instance_of(Symbol("DIALOGWINDOW")) ||
           owner->is_dialog();
  }
  if (ours)
    SETAPPCOLOR(false);
  else
    RESTORESYSTEMCOLOR();
}

bool MAINWINDOW::QUERYCLOSE() {
  if (minimised_) minimised_ = false;
  // The windows are asked first: one that keeps unsaved input keeps the
  // program running, with its start mark and without the end-of-run steps.
  if (!CLOSEALLWINDOW()) return false;
  UPDATELOG(true);
  bool may_close = true;
  if (shell_services().end_application)
    may_close = shell_services().end_application();
  else if (has_method(Symbol("ENDAPPLICATION")))
  {
    const Usual r = send(Symbol("ENDAPPLICATION"));
    may_close = !r.is_logic() || r.as_logic();
  }
  if (may_close) CLOSEALLWINDOW();
  return may_close;
}

bool MAINWINDOW::SENDNOMETHODEVENT(Symbol name) {
  const std::optional<NoMethodCall> call = no_method_call(name);
  if (!call || !has_method(Symbol(call->method))) return false;
  send(Symbol(call->method), {Usual(call->argument)});
  return true;
}

bool MAINWINDOW::on_menu_command(const gui::Event& e) {
  // The first menus' "E&xit" names the window's destroy; it ends the run
  // through the same closing query as "&Yes", so the end-of-run steps are
  // never skipped.
  if (e.command == rt::Symbol("DESTROY")) {
    ENDWINDOW();
    return true;
  }
  // An entry of the window list carries no name.
  if (e.command.empty()) return gui::ShellWindow::on_menu_command(e);
  return dispatch_shell_command(*this, e.command);
}

bool MAINWINDOW::CLOSECURRENTWINDOW() {
  while (CURRENTWINDOW) {
    rt::Ref<rt::Object> cur = CURRENTWINDOW;
    if (auto* form = dynamic_cast<ui::TBFORM*>(cur.get())) {
      CURRENTWINDOW = form->ISMASTER ? rt::Ref<rt::Object>(form->TBMASTERWINDOW) : form->TBMASTERBROWSER;
      form->DESTROY();
      continue;
    }
    if (auto* w = dynamic_cast<gui::Window*>(cur.get())) w->DESTROY();
    break;
  }
  return true;
}

bool MAINWINDOW::COMPANYTBSELECT(bool flag) {
  forget_reported_station();
  // The stockist code is the company's: the next transfer reads the new
  // company's own.
  transfer::set_stockist_code("");
  // The same object starts over: the switches the start set stay.
  if (settings::has_vxconst())
    settings::vxconst().INIT(settings::has_sysconst() ? settings::sysconst() : settings::SYSCONSTCLASS());
  else
    settings::set_vxconst(rt::make_ref<settings::VXCONSTCLASS>());
  if (GLOBALCONSTCLASS* g = global_constants(); g && g->class_info().find_access(Symbol("LCOMPANYTBSELECT")))
    g->set(Symbol("LCOMPANYTBSELECT"), Usual(flag));
  if (APPLICATIONID* id = identity()) {
    id->CBHEADING = Usual(rt::make_block([](std::span<const Usual>) {
      const bool cnf = settings::has_vxconst() && settings::vxconst().CNFFLAG;
      std::string name;
      if (cnf) {
        name = shell_services().agent_firm_name;
      } else if (has_current_company()) {
        name = current_company().NAME;
      }
      return Usual(company_heading(name));
    }));
  }
  return true;
}

bool MAINWINDOW::CHANGECOMPANYCANCLED() {
  if (option_panel_wanted()) show_option_panel();
  return true;
}

void MAINWINDOW::show_option_panel() {
  if (shell_services().main_option_window) {
    shell_services().main_option_window();
    return;
  }
  MAINOPTIONWINDOW::open(rt::Ref<gui::Window>(this));
}

bool MAINWINDOW::CHANGEPRINCIPLE() {
  CLOSEALLWINDOW();
  UPDATELOG(true, settings::has_vxconst() ? settings::vxconst().PCOMP : std::string("1"));
  if (shell_services().principal_browser) return shell_services().principal_browser();
  rt::Ref<PCOMPANYBROWSER> list = PCOMPANYBROWSER::open(rt::Ref<gui::Window>(this));
  if (!list->destroyed()) list->SHOW();
  return true;
}

bool MAINWINDOW::DEFINEVXMENU(bool flag) {
  if (shell_services().define_vx_menu) return shell_services().define_vx_menu(flag);
  // A company without its constants file is named and the company list
  // comes back.
  if (!maintenance::startup::constants_file_present(*this)) return true;
  CURPCOMPANYCLASS& p = current_principal();
  // A C&F installation's set-up may switch the several principals off.
  if (settings::has_vxconst() && settings::vxconst().CNFFLAG) DEFINECNFCONST();
  if (settings::has_sysconst() && settings::sysconst().MULTIPCOMP) {
    // Several principals: the user picks the one to work in, unless the
    // principal list itself is making the company current again.
    if (p.OLDPCCODE != kDontOpenPCBrowser) {
      rt::Ref<PCOMPANYBROWSER> list = PCOMPANYBROWSER::open(rt::Ref<gui::Window>(this));
      if (!list->destroyed()) list->SHOW();
    }
    return true;
  }
  CHECKVXDATASECURITY();
  p.OLDPCCODE = "1";
  p.OLDCOISNO = has_current_company() ? current_company().ISNO : std::string();
  return true;
}

bool MAINWINDOW::CHECKVXDATASECURITY() {
  maintenance::startup::ShellSteps steps;
  steps.quit = [this] { TBQUIT(); };
  steps.option_panel = [this] {
    if (option_panel_wanted()) show_option_panel();
  };
  steps.record_version = [this](const std::string& check_table, const std::string& prefix) {
    APPLICATIONID* id = identity();
    if (!id) return false;
    data::VersionShell version_shell;
    version_shell.quit = [this] { TBQUIT(); };
    version_shell.verify = [this] {
      if (has_method(Symbol("CHECKDBFFORVARIFY"))) send(Symbol("CHECKDBFFORVARIFY"));
    };
    version_shell.reindex = [this] {
      if (has_method(Symbol("CREATENTX"))) send(Symbol("CREATENTX"), {Usual(true), Usual(false)});
    };
    return data::UPDATEVERINFO(id->CVERINFO, id->CVERSION, id->DVERDELDATE, check_table, prefix, "VX",
                               id->DVERINSTDATE, version_shell);
  };
  steps.version = [] {
    APPLICATIONID* id = identity();
    return id ? id->CVERSION : std::string();
  };
  steps.station = [] { return has_current_company() ? current_company().STATION : std::string(); };
  maintenance::startup::CHECKVXDATASECURITY(*this, steps);
  return true;
}

bool MAINWINDOW::CREATEVXDATA(bool show_message) { return maintenance::defaults::CREATEVXDATA(show_message); }

bool MAINWINDOW::CHECKUSERSECURITY() {
  if (settings::has_sysconst() && settings::has_vxconst() && settings::has_globalconst()) data::RESVXREPCONST();
  return true;
}

bool MAINWINDOW::INITVXPRAXVAR() { return data::INITVXPRAXVAR(); }

bool MAINWINDOW::DEFPRAXCONST() {
  ui::DEFPRAXCONSTWINDOW::make(rt::Ref<gui::Window>(this))->SHOWMODAL();
  return true;
}

bool MAINWINDOW::DEFPRINTERCONST(std::string_view user) {
  return ui::DEFPRINTERCONSTWINDOW::make(rt::Ref<gui::Window>(this), user)->SHOWMODAL();
}
bool MAINWINDOW::SAVEVXPRAXVAR() { return data::SAVEVXPRAXVAR(); }

bool MAINWINDOW::CREATTXTYPES() { return maintenance::defaults::RUNCREATETAXTYPE(true, rt::Ref<gui::Window>(this)); }

bool MAINWINDOW::DEFINECNFCONST() {
  define_cnf_constants();
  return true;
}

bool MAINWINDOW::ASSIGNCNFADDRESS() { return assign_cnf_address(); }

bool MAINWINDOW::LOADLOCARRAY() {
  if (settings::has_vxconst()) cnf::load_depot_table(settings::vxconst());
  return true;
}

bool MAINWINDOW::DEFINEVENDRAMENU(bool) { return CHECKVENDRADATASECURITY(); }

bool MAINWINDOW::CHECKVENDRADATASECURITY() {
  rt::Ref<rt::Object> m = util::GETMAINMENU();
  if (auto menu = rt::ref_cast<gui::Menu>(m)) {
    ui::apply_user_menu_rights(*menu);
    set_menu(menu);
  }
  if (m && m->has_method(Symbol("SYSTEMCONTROL"))) m->send(Symbol("SYSTEMCONTROL"));
  data::GLOBALCLOSE();
  data::GLOBALOPEN();
  const rt::Array list{Usual(rt::Array{Usual("ATest")})};
  data::TBFILESYSTEM(Usual(list)).SHOW(Usual("D"), Usual(true), Usual(false));
  data::TBFILESYSTEM(Usual(list)).SHOW(Usual("I"), Usual(true), Usual(false));
  if (APPLICATIONID* id = identity())
    data::UPDATEVERINFO(id->CVERINFO, id->CVERSION, id->DVERDELDATE, util::in_default_dir("ATest.dbf"), "", "",
                        id->DVERINSTDATE);
  return true;
}

void MAINWINDOW::DESTROY() {
  if (destroyed()) return;
  // However the run ends (the frame closed, the menu's Exit, the quit
  // command), it leaves the company cleanly: the start mark goes, so the
  // next start reports no abnormal end. After the frame's close query the
  // mark is gone already and nothing is found.
  if (has_current_company() && !util::trim(current_company().ISNO).empty()) {
    try {
      UPDATELOG(true);
    } catch (const std::exception&) {
      // A log that cannot be read must not keep the program from ending;
      // the next start reports the mark it finds.
    }
  }
  gui::ShellWindow::DESTROY();
  CURRENTWINDOW = nullptr;
}

bool MAINWINDOW::CLOSEALLWINDOW() { return close_child_windows(*this); }

bool MAINWINDOW::CHANGECOMPANY() {
  if (!CLOSEALLWINDOW()) return false;
  UPDATELOG(true);
  rt::Ref<company::COMPANYBROWSER> list = company::COMPANYBROWSER::open(rt::Ref<gui::Window>(this));
  if (!list->destroyed()) list->SHOW();
  return true;
}

bool MAINWINDOW::ENDWINDOW() { return CLOSE(); }

bool MAINWINDOW::TBQUIT() {
  RESTORESYSTEMCOLOR();
  quit_ = true;
  if (!destroyed()) DESTROY();
  return true;
}

const std::vector<std::string>& maker_lines() {
  static const std::vector<std::string> lines = {
      std::string(kMakerName),
      "Quillmere House, 14 Park Street, Kolkata 700016",
      "Customer Care: 033-2229 0000 / 2229 0001",
      "Customer Care (Mobile): 98300 00000 / 98300 00001",
      "Marketing: 033-2229 0002  Fax: 033-2229 0003",
      "support@quillmere.example  www.quillmere.example",
  };
  return lines;
}

std::optional<gui::Backdrop> MAINWINDOW::backdrop(gui::Dimension screen, gui::Dimension client) const {
  auto colour = [](Rgb c) { return gui::Colour{std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16)}; };
  gui::Backdrop bg;
  bg.fill = colour(global_colour("APPBKGND"));
  bg.text_colour = colour(rgb(64, 42, 123));
  APPLICATIONID* id = identity();
  if (!global_constants() || !id || !id->DISPLAYQUIMSCREEN) {
    // The logo over the middle half of the client area.
    bg.picture = "QUIMBMP2";
    bg.picture_x = client.width / 4, bg.picture_y = client.height / 4;
    bg.picture_width = client.width / 2, bg.picture_height = client.height / 2;
    return bg;
  }
  // The information screen: the maker's lines at the foot of the right
  // half of the screen, the release above them across the whole width.
  const int W = screen.width, B = client.height, half = W / 2;
  auto text = [&](std::string t, int size, bool bold, int top, int bottom, int left) {
    bg.texts.push_back(gui::BackdropText{std::move(t), "Times New Roman", size, bold, left, B - top, W, B - bottom});
  };
  const auto& m = maker_lines();
  text(m[0], 17, true, 115, 92, half);
  text(m[1], 8, false, 92, 79, half);
  text(m[2], 8, false, 79, 66, half);
  text(m[3], 8, false, 66, 53, half);
  text(m[4], 10, true, 53, 40, half);
  text(m[5], 8, false, 40, 27, half);
  text(util::NPROPER(id->CVERINFO), 10, true, 296, 276, 0);
  bg.lines.push_back(gui::BackdropLine{0, B - 256, W, B - 256});
  bg.lines.push_back(gui::BackdropLine{half + 10, B - 256, half + 10, screen.height});
  // The program's mark beside the maker's lines.
  bg.picture = "QUIMBMPONLY";
  bg.picture_x = half + (half - 100) / 2 - 10, bg.picture_y = B - 245;
  bg.picture_width = 132, bg.picture_height = 127;
  return bg;
}

// ============================================================ by name

const rt::ClassInfo& MAINWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> MAINWINDOW& { return static_cast<MAINWINDOW&>(o); };
  auto flag = [](Args a, std::size_t i) { return a.size() > i && a[i].is_logic() && a[i].as_logic(); };
  static const rt::ClassInfo c =
      rt::ClassInfo("MAINWINDOW", &gui::ShellWindow::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<MAINWINDOW>()); })
          .assign("CAPTION", [self](rt::Object& o, const Usual& v) { self(o).CAPTION(v.is_string() ? v.str() : ""); })
          .method("UPDATESTATUSBAR", [self, flag](rt::Object& o, Args a) { return Usual(self(o).UPDATESTATUSBAR(flag(a, 0))); })
          .method("STATUSMESSAGE",
                  [self](rt::Object& o, Args a) {
                    self(o).STATUSMESSAGE(!a.empty() && a[0].is_string() ? a[0].str() : "");
                    return Usual();
                  })
          .method("INITIALIZECOLORARRAYS",
                  [self, flag](rt::Object& o, Args a) { return Usual(self(o).INITIALIZECOLORARRAYS(flag(a, 0))); })
          .method("SETAPPCOLOR", [self, flag](rt::Object& o, Args a) { return Usual(self(o).SETAPPCOLOR(flag(a, 0))); })
          .method("RESTORESYSTEMCOLOR", [self](rt::Object& o, Args) { return Usual(self(o).RESTORESYSTEMCOLOR()); })
          .method("CLOSECURRENTWINDOW", [self](rt::Object& o, Args) { return Usual(self(o).CLOSECURRENTWINDOW()); })
          .method("SENDNOMETHODEVENT",
                  [self](rt::Object& o, Args a) {
                    return Usual(!a.empty() && a[0].is_symbol() && self(o).SENDNOMETHODEVENT(a[0].as_symbol()));
                  })
          .method("COMPANYTBSELECT", [self, flag](rt::Object& o, Args a) { return Usual(self(o).COMPANYTBSELECT(flag(a, 0))); })
          .method("CHANGECOMPANYCANCLED", [self](rt::Object& o, Args) { return Usual(self(o).CHANGECOMPANYCANCLED()); })
          .method("CHANGEPRINCIPLE", [self](rt::Object& o, Args) { return Usual(self(o).CHANGEPRINCIPLE()); })
          .method("DEFINEVXMENU", [self, flag](rt::Object& o, Args a) { return Usual(self(o).DEFINEVXMENU(flag(a, 0))); })
          .method("DEFINEVENDRAMENU", [self, flag](rt::Object& o, Args a) { return Usual(self(o).DEFINEVENDRAMENU(flag(a, 0))); })
          .method("CHECKVENDRADATASECURITY", [self](rt::Object& o, Args) { return Usual(self(o).CHECKVENDRADATASECURITY()); })
          .method("CHECKVXDATASECURITY", [self](rt::Object& o, Args) { return Usual(self(o).CHECKVXDATASECURITY()); })
          .method("CREATEVXDATA",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).CREATEVXDATA(a.empty() || !a[0].is_logic() || a[0].as_logic()));
                  })
          .method("CHECKUSERSECURITY", [self](rt::Object& o, Args) { return Usual(self(o).CHECKUSERSECURITY()); })
          .method("DEFPRAXCONST", [self](rt::Object& o, Args) { return Usual(self(o).DEFPRAXCONST()); })
          .method("DEFPRINTERCONST",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).DEFPRINTERCONST(!a.empty() && a[0].is_string() ? a[0].str() : std::string()));
                  })
          .method("SETZEROTEAR",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).DEFPRINTERCONST(!a.empty() && a[0].is_string() ? a[0].str() : std::string()));
                  })
          .method("INITVXPRAXVAR", [self](rt::Object& o, Args) { return Usual(self(o).INITVXPRAXVAR()); })
          .method("SAVEVXPRAXVAR", [self](rt::Object& o, Args) { return Usual(self(o).SAVEVXPRAXVAR()); })
          .method("DEFINECNFCONST", [self](rt::Object& o, Args) { return Usual(self(o).DEFINECNFCONST()); })
          .method("ASSIGNCNFADDRESS", [self](rt::Object& o, Args) { return Usual(self(o).ASSIGNCNFADDRESS()); })
          .method("LOADLOCARRAY", [self](rt::Object& o, Args) { return Usual(self(o).LOADLOCARRAY()); })
          .method("CLOSEALLWINDOW", [self](rt::Object& o, Args) { return Usual(self(o).CLOSEALLWINDOW()); })
          .method("CHANGECOMPANY", [self](rt::Object& o, Args) { return Usual(self(o).CHANGECOMPANY()); })
          .method("ENDWINDOW", [self](rt::Object& o, Args) { return Usual(self(o).ENDWINDOW()); })
          .method("TBQUIT", [self](rt::Object& o, Args) { return Usual(self(o).TBQUIT()); })
          // "Send E-Mail": the composer, empty, over the main window; the
          // menus of the transfers that offer no e-mail only say so.
          .method("SENDEMAILWINDOW",
                  [self](rt::Object& o, Args) {
                    mail::show_email_window(rt::Ref<gui::Window>(&self(o)));
                    return Usual(true);
                  })
          .method("EMAILWIN",
                  [self](rt::Object& o, Args) {
                    ui::boxes::info(&self(o), "", "E-Mail Facility is not Available in this Version");
                    return Usual(true);
                  })
          .method("CREATTXTYPES", [self](rt::Object& o, Args) { return Usual(self(o).CREATTXTYPES()); })
          .ivar(
              "CURRENTWINDOW", [self](rt::Object& o) { return ui::late::object_usual(self(o).CURRENTWINDOW.get()); },
              [self](rt::Object& o, const Usual& v) { self(o).CURRENTWINDOW = ui::late::object_arg(v); });
  return c;
}

void register_main_window_class() {
  rt::register_class(MAINWINDOW::klass());
  add_shell_commands(MAINWINDOW::klass());
}

}  // namespace quim::app
