#include "app/startup.h"
#include "backup/backupdata.h"
#include "backup/restoredata.h"
#include "accounting/datatransfer/importdata.h"
#include "maintenance/registration.h"
#include "users/userrights.h"

#include "app/optionpanel.h"
#include "inventory/lookupfields.h"
#include "inventory/taxchange.h"
#include "inventory/taxengine.h"
#include "inventory/taxset.h"
#include "inventory/taxview.h"
#include "ui/dialogs/splash.h"

#include <algorithm>
#include <cctype>

#include "app/curpcompany.h"
#include "app/datecheck.h"
#include "app/errorhandler.h"
#include "app/filedialogs.h"
#include "app/formtools.h"
#include "app/globalconst.h"
#include "app/hooks.h"
#include "app/principals.h"
#include "app/prompts.h"
#include "app/selectionlist.h"
#include "accounting/datatransfer/balvalid.h"
#include "accounting/edition/mainmenu.h"
#include "app/ui_services.h"
#include "commands/report_commands.h"
#include "company/company.h"
#include "company/companylist.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "data/settings_store.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/event_fault.h"
#include "platform/os/files.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "transfer/commands.h"
#include "transfer/session.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/inputbox.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/menus.h"
#include "users/copyuser.h"
#include "users/usermaster.h"
#include "util/memfile.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::app {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

rt::Ref<INIFILESPEC>& ini_slot() {
  static rt::Ref<INIFILESPEC> s;
  return s;
}

std::string native(std::string_view stored) { return os::native_path(stored); }

// ============================================================ the package dialog

// The choices of the package dialog: each button with the package code it
// stands for, in the group's order.
struct PackageChoice {
  const char* button;
  const char* code;
};
constexpr PackageChoice kChoices[] = {{"MVELMORIX", "U"}, {"MZORIN", "C"}, {"MVENDRAGRAPH", "R"}};

const gui::DialogTemplate& first_win_template() {
  static const gui::ControlTemplate controls[] = {
      {"TBRADIOBUTTONGROUP", "MOPTION", "Select Package", {11, 3, 89, 78}},
      {"TBRADIOBUTTON", "MVELMORIX", "VELMORIX", {14, 14, 59, 9}, 0, 0, -1, &ui::bold_label_font()},
      {"TBRADIOBUTTON", "MZORIN", "ZORIN", {14, 33, 45, 9}, 0, 0, -1, &ui::bold_label_font()},
      {"TBRADIOBUTTON", "MVENDRAGRAPH", "VENDRA GRAPH", {14, 51, 78, 9}, 0, 0, -1, &ui::bold_label_font()},
      {"TBPUSHBUTTON", "PBSELECT", "Select", {13, 85, 40, 12}},
      {"TBPUSHBUTTON", "PBEXIT", "Exit", {60, 85, 40, 12}},
  };
  static const gui::DialogTemplate t{"ORXFirstWin", 114, 109, ui::dialog_font(), "", controls};
  return t;
}

}  // namespace

ORXFIRSTWIN::ORXFIRSTWIN() { set_window_kind(gui::WindowKind::Dialog); }

void ORXFIRSTWIN::INIT() {
  ui::build_template(*this, first_win_template());
  if (auto* group = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(control(Symbol("MOPTION")))) {
    auto pair = [](const PackageChoice& c) { return Usual(Array{Usual(Symbol(c.button)), Usual(c.code)}); };
    group->FILLUSING(Usual(Array{pair(kChoices[0]), pair(kChoices[1]), pair(kChoices[2])}));
  }
  set_caption("Select Package");
  // The VX data is offered first.
  if (gui::Control* vx = control(Symbol("MVELMORIX"))) vx->set_value(Usual(true));
  // In the middle of the screen: nothing else is up yet.
  const gui::Dimension me = size();
  gui::Point at{0, 0};
  if (gui::has_host()) {
    at.x = std::max(0, (gui::host().screen_width() - me.width) / 2);
    at.y = std::max(0, (gui::host().screen_height() - me.height) / 2);
  }
  set_geometry(at, me);
}

std::string ORXFIRSTWIN::chosen() const {
  if (LEXIT) return "E";
  auto on = [this](const char* name) {
    gui::Control* c = control(Symbol(name));
    return c && c->value().is_logic() && c->value().as_logic();
  };
  if (on("MZORIN")) return "C";
  if (on("MVELMORIX")) return "U";
  if (on("MVENDRAGRAPH")) return "R";
  return "E";
}

void ORXFIRSTWIN::SHOW() {
  if (showing_) {
    gui::Window::SHOW();
    return;
  }
  showing_ = true;
  NOPTION = "E";
  show_modal();
  showing_ = false;
}

bool ORXFIRSTWIN::QUERYCLOSE() {
  NOPTION = chosen();
  return true;
}

void ORXFIRSTWIN::PBSELECT() {
  NOPTION = chosen();
  end_dialog(Usual(NOPTION));
}

void ORXFIRSTWIN::PBEXIT() {
  LEXIT = true;
  NOPTION = chosen();
  end_dialog(Usual(NOPTION));
}

void ORXFIRSTWIN::on_button_click(gui::Control& c) {
  if (c.kind() == gui::ControlKind::RadioButton) {
    for (const PackageChoice& o : kChoices)
      if (gui::Control* r = control(Symbol(o.button))) r->set_value(Usual(r == &c));
    return;
  }
  if (c.name() == Symbol("PBSELECT")) PBSELECT();
  if (c.name() == Symbol("PBEXIT")) PBEXIT();
}

const rt::ClassInfo& ORXFIRSTWIN::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("ORXFIRSTWIN", &gui::Window::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<ORXFIRSTWIN>()); })
          .ivar(
              "NOPTION", [](rt::Object& o) { return Usual(static_cast<ORXFIRSTWIN&>(o).NOPTION); },
              [](rt::Object& o, const Usual& v) { static_cast<ORXFIRSTWIN&>(o).NOPTION = v.is_string() ? v.str() : "E"; });
  return c;
}

// ============================================================ the test table

const rt::ClassInfo& ATEST::klass() {
  static const rt::ClassInfo c = data::table_class<ATEST>("ATEST");
  return c;
}

Array ATEST::FIELDDESC() const {
  auto spec = rt::Ref<rt::Object>(rt::make_ref<data::NUMERIC12_2>());
  return Array{Usual(Array{Symbol("ENTRYNO"), "ENTRYNO", Usual(spec), "EntryNo"})};
}

Array ATEST::INDEXLIST() const {
  Array tag{"E_No", true, true, "EntryNo", "", data::key_block("ENTRYNO")};
  return Array{Usual(Array{"ATest.CDX", "", Usual(Array{Usual(tag)})})};
}

// ============================================================ the steps

RestoreServices& restore_services() {
  static RestoreServices s;
  return s;
}

INIFILESPEC* settings_file() { return ini_slot().get(); }

void _INITPROC1() {
  rt::RunSettings& s = rt::settings();
  s.deleted = true;
  s.exact = true;
  s.date_format = "DD/MM/YY";
  s.lock_tries = 5;
  s.epoch = 1950;
  s.error_log = true;
}

rt::Date vendra_year_end(rt::Date start) {
  rt::Date end = start + 364;
  if ((end + 1).day() != start.day()) end = end + 1;
  return end;
}

rt::Ref<CURCOMPANYCLASS> CURVENDRACOMPANY(APPLICATIONID& identity, rt::Date today) {
  rt::memvar::PrivateFrame frame;
  rt::memvar::declare_private(Symbol("MCONST12"));
  const std::string folder = identity.ADDEXECPATH("Vendra");
  auto company = rt::make_ref<CURCOMPANYCLASS>();
  company->ISNO = "Vendra";
  company->NAME = "Vendra-Graph";
  company->DIR = "Vendra";
  rt::Date start = rt::Date::from_ymd(today.year(), 4, 1);
  const std::string prax = util::DEFAULTDIR("WINPRAX.DBF", folder);
  if (util::ISDIREXIST(prax)) {
    try {
      util::_MEMRESTORE(prax, true);
      Usual v = rt::memvar::get(Symbol("MCONST12"));
      if (v.is_date() && !v.as_date().empty()) start = v.as_date();
    } catch (const std::exception&) {
      // A damaged settings file leaves the year at its default.
    }
  }
  company->STARTDT = start;
  company->ENDDT = vendra_year_end(start);
  if (!util::ISDIREXIST(folder)) os::make_directory(native(folder));
  return company;
}

Usual dbf_restore_block() {
  return Usual(rt::make_block([](std::span<const Usual> a) {
    auto* shell = !a.empty() && a[0].is_object() ? dynamic_cast<MAINWINDOW*>(a[0].as_object().get()) : nullptr;
    if (!shell) shell = main_window();
    if (shell) shell->COMPANYTBSELECT(true);
    data::RESVXCONST();
    if (restore_services().restore_accounting_constants) restore_services().restore_accounting_constants();
    if (restore_services().restore_printer_constants) restore_services().restore_printer_constants();
    return Usual(shell ? shell->DEFINEVXMENU(true) : true);
  }));
}

Usual vendra_restore_block() {
  return Usual(rt::make_block([](std::span<const Usual> a) {
    auto* shell = !a.empty() && a[0].is_object() ? dynamic_cast<MAINWINDOW*>(a[0].as_object().get()) : nullptr;
    if (!shell) shell = main_window();
    if (!shell) return Usual(true);
    shell->COMPANYTBSELECT(false);
    return Usual(shell->DEFINEVENDRAMENU(true));
  }));
}

Usual prax_restore_block() {
  return Usual(rt::make_block([](std::span<const Usual> a) {
    auto* shell = !a.empty() && a[0].is_object() ? dynamic_cast<MAINWINDOW*>(a[0].as_object().get()) : nullptr;
    if (!shell) shell = main_window();
    // The reposting, validation and posting runs of this edition work by the
    // company's own system settings (posting accounts, series, the posting
    // method): they are read as stored, without the settings dialog and
    // without writing anything; a company without them keeps the defaults.
    data::RESVXPARAM();
    if (restore_services().restore_accounting_constants) restore_services().restore_accounting_constants();
    if (restore_services().restore_printer_constants) restore_services().restore_printer_constants();
    if (!shell || shell->destroyed()) return Usual(true);
    return shell->send(Symbol("DEFINEACMENU"), {Usual(true)});
  }));
}

bool prax_switch(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(), [](const std::string& a) { return rt::upper_ascii(util::trim(a)) == "/PRAX"; });
}

void set_prax_identity(APPLICATIONID& id, rt::Date today) {
  id.CAPPNAME = "ACCOUNTING SYSTEM";
  id.CVERINFO = "VERSION PRAX #9.1.1";
  id.CVERSION = "PRAX 9.1.1";
  id.CBRESCONSTFUN = prax_restore_block();
  id.SYMMAINMENU = Usual(Symbol("MAINMENU"));
  id.CRDDNAME = "DBFCDX";
  id.CHELPFILENAME = "Accounts.HLP";
  id.DVERINSTDATE = today;
}

void set_identity_for_source(APPLICATIONID& id, std::string_view source, rt::Date today) {
  id.CVERINFO = "#Release 13.1# Oct 2013";
  id.CVERSION = "ORX 13.1";
  id.DVERDELDATE = rt::Date::from_ymd(2013, 10, 7);
  id.DVERINSTDATE = today;
  id.CAPPNAME = "O.R.X.";
  id.CRDDNAME = "DBFCDX";
  if (source == "R") {
    id.CBRESCONSTFUN = vendra_restore_block();
    id.INITFORVENDRA();
  } else {
    id.CBRESCONSTFUN = dbf_restore_block();
    id.SYMMAINMENU = Usual(Symbol(source == "C" ? "ORXEMPTYMENUZORIN" : "ORXEMPTYMENU"));
  }
}

namespace {

// APP:MAINSETUP; false when the user gave up on the program folder.
bool main_setup(rt::Ref<APPLICATIONID> id, rt::Ref<CURCOMPANYCLASS> company) {
  _INITPROC1();
  auto g = rt::make_ref<GLOBALCONSTCLASS>(id);
  settings::set_globalconst(g);
  ini_slot() = rt::make_ref<INIFILESPEC>(settings_folder() + "/QUIMAPP.INI");
  set_current_company(company ? company : rt::make_ref<CURCOMPANYCLASS>());
  id->CHELPFILENAME = util::DEFAULTDIR(id->CHELPFILENAME, "C:\\Window", "");

  const std::string prog = id->EXECUTABLEDIR();
  if (!util::ISDIREXIST(prog)) {
    const int rc = util::MAKEDIR(prog);
    if (rc != 0 || !util::ISDIREXIST(prog)) {
      if (!util::ok_cancel_box("Fail to Create Execulable Directory",
                               "Please Create " + prog + " manually and select ok if ready"))
        return false;
    }
  }
  for (const char* name : {"QUIMTEMP", "PADATA"}) {
    const std::string f = id->ADDEXECPATH(name);
    if (!util::ISDIREXIST(f)) util::MAKEDIR(f);
  }
  rt::settings().default_dir = native(prog);
  if (g->get(Symbol("DESKJET")).is_logic() && g->get(Symbol("DESKJET")).as_logic())
    g->set(Symbol("PGMARGIN"), Usual(16));
  return true;
}

// The answer of the date prompt at start.
DatePrompt date_prompt() {
  return [](std::string_view caption, rt::Date start) -> std::optional<rt::Date> {
    auto box = ui::INPUTBOX::make(rt::Ref<gui::Window>(main_window()));
    Usual v = box->SHOWMODAL(caption, rt::make_ref<data::DATEFS>(), Usual(start));
    if (v.is_date() && !v.as_date().empty()) return v.as_date();
    return std::nullopt;
  };
}

}  // namespace

int run_program(gui::Host& host, const std::vector<std::string>& args, const StartOptions& options) {
  gui::HostGuard guard(host);
  const UiServicesGuard ui_services = install_ui_services();
  register_startup_classes();
  // The services the lower layers take from the program, for this run.
  ProgramServices services;
  set_command_arguments(args);
  transfer::reset_transfer_state();
  const rt::Date today = options.clock.empty() ? rt::Date::today() : options.clock;

  // 1. The program-wide settings objects.
  settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
  settings::set_vxconst(rt::make_ref<settings::VXCONSTCLASS>());
  set_current_principal(rt::make_ref<CURPCOMPANYCLASS>());
  settings::vxconst().set(Symbol("ORXSALETRANSFER"), Usual(true));

  // 2. The package: the accounting edition asks none.
  const bool prax = prax_switch(args);
  std::string source = "A";
  if (!prax) {
    auto first = rt::make_ref<ORXFIRSTWIN>();
    gui::Window::construct(*first, {});
    first->SHOW();
    source = first->NOPTION;
    if (source != "U" && source != "C" && source != "R") return 0;
  }

  // 3. The identity. The accounting edition keeps its companies in the
  // program's data folder, like the other sources.
  auto id = rt::make_ref<APPLICATIONID>(prax ? "" : source == "R" ? "C:\\Vendra" : source == "C" ? "C:\\ZN" : "C:\\VX");
  if (!options.program_folder.empty()) id->EXECUTABLEDIR(options.program_folder);
  rt::Ref<CURCOMPANYCLASS> vendra;
  if (source == "R") vendra = CURVENDRACOMPANY(*id, today);
  if (prax)
    set_prax_identity(*id, today);
  else
    set_identity_for_source(*id, source, today);

  // 4-5. The set-up and the working date; the program's face meanwhile.
  if (!main_setup(id, vendra)) return 0;
  rt::Ref<ui::MAINSPLASH> splash = ui::MAINSPLASH::make();
  splash->SHOWSPLASH(true, Usual(rt::Ref<rt::Object>(id)));
  const bool clock_ok = year_usable(today);
  rt::Ref<MAINWINDOW> shell = rt::make_ref<MAINWINDOW>();
  set_main_window(shell);
  if (!clock_ok) {
    CHECKCURRENTDATE(date_prompt(), today);
  } else {
    CHECKCURRENTDATE({}, today);
  }

  // 6. The shell and the company.
  gui::Window::construct(*shell, {});
  bool loop = true;
  if (!vendra) {
    shell->set_menu(rt::make_ref<ui::EMPTYENTRYMENU>());
    shell->CAPTION(kMakerName);
  }
  if (options.shell_built) options.shell_built(*shell);
  shell->gui::Window::SHOW();
  if (!vendra) {
    auto list = company::COMPANYBROWSER::open(shell);
    if (id->CODIR.empty())
      list->SHOW();
    else
      list->SELECTBYDIR(id->CODIR);
  } else {
    loop = current_company().SETASCURRENT(Usual(rt::Ref<rt::Object>(shell)), id->CBRESCONSTFUN, true);
  }

  // 7. The event loop.
  if (loop && !shell->destroyed()) {
    exec_without_error([&]() -> Usual {
      if (shell->destroyed()) return Usual();
      return options.event_loop ? options.event_loop(*shell) : host.run_modal(*shell);
    });
  }
  if (!shell->destroyed()) shell->DESTROY();
  // A run shorter than the splash's three seconds takes it along.
  if (!splash->destroyed()) splash->DESTROY();
  if (options.shell_closing) options.shell_closing(*shell);
  set_main_window({});
  shell_hooks() = ShellHooks{};
  error_handler_services().close_current_window = nullptr;
  // The run is over: the company folder is free for another copy, even
  // while this process still has work to do before it exits.
  id->release_folder_lock();
  return 0;
}

namespace {

// "field force and daily" -> "Field Force and Daily".
std::string family_caption(std::string_view name) {
  std::string out;
  bool start = true;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const bool word_and = start && name.substr(i, 4) == "and ";
    out += start && !word_and ? static_cast<char>(std::toupper(static_cast<unsigned char>(name[i]))) : name[i];
    start = name[i] == ' ';
  }
  return out;
}

// A caption shown as it is: "&" stands for itself.
std::string plain_caption(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += '&';
    out += c;
  }
  return out;
}

// The report families of the shell, for the Reports pull-down of the
// accounting menu.
void install_edition_menu_services() {
  accounting::edition::edition_services().report_families = [] {
    std::vector<accounting::edition::ReportFamily> out;
    for (const ReportCommandTable& t : report_command_tables()) {
      accounting::edition::ReportFamily f{family_caption(t.name), {}};
      for (const ReportCommandRow& row : t.rows) f.commands.push_back({row.command, plain_caption(report_title(row))});
      out.push_back(std::move(f));
    }
    return out;
  };
}

}  // namespace

void register_startup_classes() {
  rt::register_class(ORXFIRSTWIN::klass());
  rt::register_class(ATEST::klass());
  register_main_window_class();
  transfer::register_transfer_classes();
  transfer::add_transfer_commands(MAINWINDOW::klass());
  add_report_commands(MAINWINDOW::klass());
  backup::register_backup_classes();
  backup::register_restore_class();
  backup::add_backup_commands(MAINWINDOW::klass());
  maintenance::register_maintenance_classes();
  maintenance::add_maintenance_commands(MAINWINDOW::klass());
  accounting::datatransfer::add_datatransfer_commands(MAINWINDOW::klass());
  rt::register_class(CURPCOMPANYCLASS::klass());
  register_principal_classes();
  register_user_master_classes();
  register_copy_user_class();
  register_option_panel_classes();
  register_user_rights_classes();
  inventory::register_lookup_field_classes();
  inventory::register_tax_engine_classes();
  inventory::register_tax_set_classes();
  inventory::register_tax_change_classes();
  inventory::register_tax_view_classes();
  company::register_company_list_classes();
  register_prompt_classes();
  register_selection_list_class();
  register_file_dialog_classes();
  register_form_tool_classes();
  install_edition_menu_services();
  accounting::datatransfer::add_balvalid_commands(MAINWINDOW::klass());
  // Last: the accounting menu's commands fill only the names no other
  // part of the program has given the shell.
  accounting::edition::add_edition_commands(MAINWINDOW::klass());
}

}  // namespace quim::app
