#include "commands/shellcmds.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "accounting/vouchers/numberwindows.h"
#include "app/appid.h"
#include "app/curcompany.h"
#include "app/curpcompany.h"
#include "app/globalconst.h"
#include "app/mainwindow.h"
#include "app/optionpanel.h"
#include "accounting/vouchers/voucherlist.h"
#include "app/windows_by_name.h"
#include "data/accounting/defaultdata.h"
#include "data/catalog.h"
#include "data/dbfserver.h"
#include "data/inventory/masters/usertables.h"
#include "data/opened_table.h"
#include "platform/gui/timer.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/settings.h"
#include "report/formats/format.h"
#include "settings/constants.h"
#include "settings/dialogs/settingsdlg.h"
#include "settings/globalvalues.h"
#include "ui/dialogs/msgbox.h"
#include "ui/dialogs/textpreview.h"
#include "ui/windows/mainmenu.h"
#include "users/login.h"
#include "accounting/bank/chequereturn.h"
#include "accounting/daybook/bookprint.h"
#include "accounting/pdc/pdcrepost.h"
#include "accounting/pdc/pdcvoucher.h"
#include "accounting/yearend/closing_run.h"
#include "accounting/yearend/missingcodes.h"
#include "users/userrights.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::app {

using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

ProgramStarter& starter_slot() {
  static ProgramStarter s = [](const std::vector<std::string>& argv) { return os::start_program(argv); };
  return s;
}

const char kCrLf[] = "\r\n";

std::string upper(std::string_view s) { return rt::upper_ascii(std::string(s)); }

std::string in_folder(std::string_view folder, std::string_view name) {
  std::string f = os::native_path(folder);
  if (!f.empty() && f.back() != '/') f += '/';
  return f + std::string(name);
}

// The company folder as the outside programs read it.
std::string company_folder() { return rt::settings().default_dir; }

GLOBALCONSTCLASS* globals() { return global_constants(); }

// Writes a whole file in place of the old one; false with a box naming the
// file when it could not be written.
bool write_reported(const std::string& path, std::string_view text) {
  const int rc = os::write_file_atomic(path, text);
  if (rc == 0) return true;
  util::error_box("Cannot write " + path + ": " + os::error_text(rc));
  return false;
}

// The information box of a command whose window is not part of this
// version.
bool not_in_this_version(std::string_view title) {
  util::info_box(title, "This option is not available in this version.");
  return true;
}

// Creates the window class with the shell as owner and sends it one
// message; the box above when this version has no such window.
bool open_window(MAINWINDOW& shell, const char* cls, std::string_view title, const char* message = "SHOW",
                 std::vector<Usual> args = {}) {
  const rt::ClassInfo* c = rt::find_class(Symbol(cls));
  if (!c || !c->is_a(Symbol("WINDOW"))) return not_in_this_version(title);
  rt::Ref<gui::Window> w = create_window_by_name(Symbol(cls), rt::Ref<gui::Window>(&shell));
  if (!w || w->destroyed()) return true;
  w->send(Symbol(message), std::span<const Usual>(args));
  return true;
}

// Creates the task class (a class without a window of its own) and sends
// it SHOW with the shell as owner; the box above when this version has no
// such class.
bool open_task(MAINWINDOW& shell, const char* cls, std::string_view title) {
  rt::Ref<rt::Object> task = rt::find_class(Symbol(cls)) ? rt::create_object(Symbol(cls)) : rt::Ref<rt::Object>();
  if (!task || !task->has_method(Symbol("SHOW"))) return not_in_this_version(title);
  task->send(Symbol("SHOW"), {Usual(rt::Ref<rt::Object>(&shell))});
  return true;
}

bool run_catalogue(std::string_view mode, const Usual& tick = Usual(), const Usual& ask = Usual()) {
  data::TBFILESYSTEM catalogue;
  catalogue.SHOW(Usual(std::string(mode)), tick, ask);
  return true;
}

// Writes the start file of the outside programs unless it is right already.
void ensure_start_file() {
  const std::string path = in_folder(outside_folders().programs, "VSyspath.txt");
  const std::string real = os::resolve_path_ci(path);
  const std::string folder = company_folder();
  if (std::optional<std::string> text = os::read_file(real); text && start_file_current(*text, folder)) return;
  write_reported(real, start_file_text(folder));
}

// Writes the query file of the current principal unless it is right already.
void ensure_query_file(std::string_view query, std::string_view pc) {
  const std::optional<std::string> name = query_file_name(query, pc);
  const std::optional<std::string> text = query_file_text(query, pc);
  if (!name || !text) return;
  const std::string real = os::resolve_path_ci(in_folder(company_folder(), *name));
  if (std::optional<std::string> old = os::read_file(real); old && query_file_current(*old, query, pc)) return;
  write_reported(real, *text);
}

// The principal code, or nothing (with a box) when it cannot be handed on.
std::optional<std::string> checked_principal_code() {
  const std::string pc = principal_code();
  if (pc.empty() || valid_link_argument(pc)) return pc;
  util::error_box("Invalid Principal Code " + pc);
  return std::nullopt;
}

std::vector<std::string> program_argv(std::string_view program, std::vector<std::string> args) {
  std::vector<std::string> argv{os::resolve_path_ci(in_folder(outside_folders().programs, program))};
  for (std::string& a : args) argv.push_back(std::move(a));
  return argv;
}

bool LINKEVORAN(std::string_view mode) {
  const std::optional<std::string> pc = checked_principal_code();
  if (!pc) return false;
  if (!valid_link_argument(mode)) {
    util::error_box("Invalid Argument");
    return false;
  }
  ensure_start_file();
  return start_outside_program(program_argv("EVoran.exe", order_exchange_arguments(mode, *pc)));
}

bool LINKMIS(std::string_view query) {
  const std::optional<std::string> pc = checked_principal_code();
  if (!pc) return false;
  if (!valid_link_argument(query)) {
    util::error_box("Invalid Argument");
    return false;
  }
  ensure_start_file();
  ensure_query_file(query, *pc);
  return start_outside_program(program_argv("LumaView.exe", mis_arguments(query, *pc)));
}

std::string text_arg(Args a, std::size_t i, std::string_view fallback = {}) {
  return a.size() > i && a[i].is_string() ? a[i].str() : std::string(fallback);
}

bool ONEMISUTLPRINT(Args a) {
  const std::string arg = a.empty() || !a[0].is_string() ? std::string() : util::trim(a[0].str());
  if (!valid_link_argument(arg)) {
    util::error_box("Invalid Argument");
    return false;
  }
  const std::optional<std::string> pc = checked_principal_code();
  if (!pc) return false;
  return start_outside_program(program_argv("LumaView.exe", one_mis_arguments(arg, *pc)));
}

bool ONEREPUTLPRINT(MAINWINDOW& shell, Args a) {
  const std::string arg = a.empty() || !a[0].is_string() ? std::string() : a[0].str();
  if (util::trim(arg).empty()) {
    util::error_box("Invalid Argument");
    return false;
  }
  if (!shell.has_method(Symbol("REP_PRINT"))) return not_in_this_version("Report");
  const std::string last = arg.size() > 6 ? arg.substr(arg.size() - 6) : arg;
  shell.send(Symbol("REP_PRINT"), {Usual(last), Usual(arg.substr(0, 6))});
  return true;
}

bool INITFORREPUTILITYPRINTING() {
  auto publish = [](const char* name, Usual v) {
    if (!rt::memvar::exists(Symbol(name))) rt::memvar::declare_public(Symbol(name));
    rt::memvar::set(Symbol(name), std::move(v));
  };
  publish("SCONST", settings::has_sysconst() ? Usual(rt::Ref<rt::Object>(&settings::sysconst())) : Usual());
  publish("UCONST", settings::has_vxconst() ? Usual(rt::Ref<rt::Object>(&settings::vxconst())) : Usual());
  publish("CPCOMPANY", Usual(rt::Ref<rt::Object>(&current_principal())));
  return true;
}

// The program folder of the run.
std::string program_folder() {
  GLOBALCONSTCLASS* g = globals();
  return g ? g->APPID().EXECUTABLEDIR() : util::program_dir();
}

bool show_text(MAINWINDOW& shell, const std::string& path, std::string_view title) {
  ui::TEXTPREVIEW::open(rt::Ref<gui::Window>(&shell), path, title);
  return true;
}

bool SUPPORT(MAINWINDOW& shell) {
  return show_text(shell, os::resolve_path_ci(in_folder(program_folder(), "Support.txt")), "Support Information");
}

std::string whats_new_path() {
  std::string error;
  const std::string folder = user_files_folder(&error);
  return folder.empty() ? std::string() : in_folder(folder, "WhatsNew.txt");
}

bool CREATEWHATSNEW() {
  std::string error;
  const std::string folder = user_files_folder(&error);
  if (folder.empty()) {
    util::error_box(error);
    return true;
  }
  write_reported(in_folder(folder, "WhatsNew.txt"), release_notes_text());
  return true;
}

bool WHATSNEW(MAINWINDOW& shell) { return show_text(shell, whats_new_path(), "What's New"); }

bool MEMORYSTATUS(MAINWINDOW& shell) {
  std::string error;
  const std::string folder = user_files_folder(&error);
  if (folder.empty()) {
    util::error_box(error);
    return true;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char clock[16];
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  const std::string path = in_folder(folder, "MemoryStatus.txt");
  if (!write_reported(path, memory_status_text(system_memory_probe(), rt::Date::today(), clock))) return true;
  std::vector<std::string> argv = os::outside_commands().text_viewer;
  if (argv.empty()) return show_text(shell, path, "MemoryStatus.txt");
  argv.push_back(path);
  start_outside_program(argv);
  return true;
}

bool help(std::string_view topic) {
  const Usual display = ui::framework_services().help_display ? ui::framework_services().help_display() : Usual();
  if (display.is_object() && display.as_object()->has_method(Symbol("SHOW"))) {
    display.as_object()->send(Symbol("SHOW"), {Usual(std::string(topic))});
    return true;
  }
  util::info_box("Help", "The help file is not available on this computer.");
  return true;
}

bool DISPNOTEPAD() {
  const std::vector<std::string>& argv = os::outside_commands().text_editor;
  if (argv.empty()) {
    util::info_box("Message", "No text editor is set up on this computer.");
    return true;
  }
  start_outside_program(argv);
  return true;
}

bool DISPCALCULATOR() {
  const std::vector<std::string>& argv = os::outside_commands().calculator;
  if (argv.empty()) {
    util::info_box("Message", "No calculator is set up on this computer.");
    return true;
  }
  start_outside_program(argv);
  return true;
}

// ---- the maintenance and information commands -------------------------------------

bool CORWINDOW(MAINWINDOW& shell) {
  // The removal deletes damaged records: only for who knows the
  // maintenance password (kept as a salted hash; see /SETPWD).
  if (!ui::CHECKPASSWORD(rt::Ref<gui::Window>(&shell))) return true;
  return open_window(shell, "CORWINDOW", "Corruption Removal");
}

bool BK_PRINTVATREGISTER(MAINWINDOW& shell) {
  const rt::ClassInfo* c = rt::find_class(Symbol("DAYBOOKBROWSER"));
  if (!c || !c->is_a(Symbol("WINDOW"))) return not_in_this_version("Day Books");
  return open_window(shell, "DAYBOOKBROWSER", "Day Books");
}

// The voucher list with the series a new voucher takes.
bool open_voucher_list(MAINWINDOW& shell, const char* series) {
  const rt::ClassInfo* c = rt::find_class(Symbol("VOUCHERBROWSER"));
  if (!c || !c->is_a(Symbol("WINDOW"))) return not_in_this_version("Voucher Information");
  accounting::vouchers::open_voucher_list(rt::Ref<gui::Window>(&shell), series);
  return true;
}

bool VOUCHERBROWSERDOS() {
  const std::string code = has_current_company() ? util::trim(current_company().ISNO) : std::string();
  if (!valid_link_argument(code)) {
    util::error_box("Invalid Company Code " + code);
    return false;
  }
  return start_outside_program({os::resolve_path_ci(in_folder(program_folder(), "VX.EXE")), code, "NIL", "NIL",
                                "S", "NIL"});
}

bool ONLINESUPPORT() {
  const std::optional<std::string> here = os::find_file_ci(os::native_path(program_folder()), "QuimQs.Exe");
  return start_outside_program({here ? *here : os::resolve_path_ci(in_folder(outside_folders().maker, "QuimQs.Exe"))});
}

bool CMPOSTWSALE(MAINWINDOW& shell) {
  const bool bill_wise = settings::has_sysconst() && settings::sysconst().WPOSTMETHOD == "B";
  if (bill_wise) {
    if (!shell.has_method(Symbol("SALEPOST"))) return not_in_this_version("Sales Reposting");
    shell.send(Symbol("SALEPOST"), {Usual("C"), Usual(false)});
    return true;
  }
  return open_window(shell, "CMPOSTWSALE", "Invoice Posting");
}

bool MENUITEMENABLEALL() {
  if (rt::Ref<MAINOPTIONWINDOW> panel = main_option_panel(); panel && !panel->destroyed()) panel->MENUITEMENABLEALL();
  return true;
}

bool info_box(MAINWINDOW& shell, const char* caption, const char* text) {
  ui::TBINFOBOX::make(rt::Ref<gui::Window>(&shell), Usual(caption), Usual(text))->SHOWMODAL();
  return true;
}

bool ENDAPPLICATION(MAINWINDOW& shell) {
  if (!has_current_company() || util::trim(current_company().ISNO).empty()) return true;
  // The marker is held open while the backup is offered; a company folder
  // that cannot take it is read-only, and the backup then works with the
  // transactions' lock date.
  const std::string marker = os::resolve_path_ci(in_folder(company_folder(), "DRUNNING.TMP"));
  std::FILE* held = std::fopen(marker.c_str(), "wb");
  if (!held) {
    if (GLOBALCONSTCLASS* g = globals())
      if (g->has_access(Symbol("LOCKDATEFORTRAN")) && g->has_assign(Symbol("LOCKDATE")))
        g->set(Symbol("LOCKDATE"), g->get(Symbol("LOCKDATEFORTRAN")));
  }
  if (settings::has_sysconst() && settings::sysconst().MULTIPCOMP && settings::has_vxconst())
    UPDATELOG(true, settings::vxconst().PCOMP);
  if (shell.has_method(Symbol("BACKUPDATAATAPPEND"))) shell.send(Symbol("BACKUPDATAATAPPEND"));
  if (held) std::fclose(held);
  return true;
}

// A new object of a user table in the order of the tag given; the caller
// closes it.
template <class T>
Usual user_table(Args a, const char* default_tag) {
  data::InitArgs init;
  init.order = a.size() > 0 && a[0].is_string() ? a[0] : Usual(default_tag);
  init.shared = Usual(true);
  rt::Ref<T> t = data::open_table<T>(init);
  return t ? Usual(rt::Ref<rt::Object>(t.get())) : Usual();
}

// Replaces the main window's menu, so that the current user's rights take
// effect.
void install_new_menu(MAINWINDOW& shell) {
  if (shell.destroyed()) return;
  rt::Ref<rt::Object> m = util::GETMAINMENU();
  if (auto menu = rt::ref_cast<gui::Menu>(m)) {
    ui::apply_user_menu_rights(*menu);
    shell.set_menu(menu);
  }
}

bool GETUSERID(MAINWINDOW& shell) {
  if (!run_login(&shell, true)) shell.TBQUIT();
  install_new_menu(shell);
  return true;
}

bool CHANGEUSER(MAINWINDOW& shell) {
  std::int64_t users = 0;
  {
    data::OpenedTable<data::inventory::USER> t({.order = Usual("UR_NM")});
    if (t) users = t->LASTREC();
  }
  bool done = true;
  if (users > 1) done = run_login(&shell, false);
  else util::info_box("Change User", "Please define Users from Administrator->User Master Option");
  if (done) {
    install_new_menu(shell);
    if (!shell.destroyed()) shell.UPDATESTATUSBAR(false);
  }
  return done;
}

// The default accounting masters of the current company.
bool CREATEACDATA() {
  return data::accounting::create_default_accounting_data(settings::global_text("CASH"));
}

// The accounting menu's set-up: the menu, the company's tables and default
// masters when it has no account table yet, then the log-in.
bool DEFINEACMENU(MAINWINDOW& shell) {
  install_new_menu(shell);
  if (!util::find_file(util::DEFAULTDIR("ACCOUNT", std::nullopt, "DBF"))) {
    run_catalogue("D");
    if (!shell.destroyed()) shell.send(Symbol("CREATEACDATA"));
  }
  if (!shell.destroyed()) GETUSERID(shell);
  return true;
}

// The menu rights of the users, set by a supervisor: the supervisor's name
// and password first, then the editor over the main window, which waits
// until the editor closes.
bool USEROPTIONSELECTION(MAINWINDOW& shell) {
  if (!run_supervisor_check(&shell)) return true;
  if (!shell.destroyed()) open_user_rights(shell);
  return true;
}

struct Command {
  const char* name;
  std::function<Usual(MAINWINDOW&, Args)> run;
};

MAINWINDOW& shell_of(rt::Object& o) { return static_cast<MAINWINDOW&>(o); }

std::vector<Command> commands() {
  auto b = [](bool v) { return Usual(v); };
  std::vector<Command> v = {
      // The data-file utilities.
      {"CHECKDBFFORVARIFY", [=](MAINWINDOW&, Args) { return b(run_catalogue("V")); }},
      {"CHECKDBFFORREPAIR", [=](MAINWINDOW&, Args) { return b(run_catalogue("R")); }},
      {"CREATEDBF", [=](MAINWINDOW&, Args) { return b(run_catalogue("D")); }},
      {"CREATENTX",
       [=](MAINWINDOW&, Args a) {
         const Usual tick = a.size() > 0 && a[0].is_logic() ? a[0] : Usual(false);
         const Usual ask = a.size() > 1 && a[1].is_logic() ? a[1] : Usual(true);
         return b(run_catalogue("I", tick, ask));
       }},
      {"DELETECDXFILE", [=](MAINWINDOW&, Args) { return b(run_catalogue("C")); }},
      {"DELETEBLANKRECORDS", [=](MAINWINDOW&, Args) { return b(run_catalogue("B")); }},
      // The desktop's tools and help.
      {"DISPCALCULATOR", [=](MAINWINDOW&, Args) { return b(DISPCALCULATOR()); }},
      {"DISPNOTEPAD", [=](MAINWINDOW&, Args) { return b(DISPNOTEPAD()); }},
      {"DISPSCHEDULER",
       [=](MAINWINDOW&, Args) {
         util::SCHEDULERDISPLAY();
         return b(true);
       }},
      {"HELPINDEX", [=](MAINWINDOW&, Args) { return b(help("HelpIndex")); }},
      {"HELPONHELP", [=](MAINWINDOW&, Args) { return b(help("HelpOnHelp")); }},
      {"SUPPORT", [=](MAINWINDOW& s, Args) { return b(SUPPORT(s)); }},
      {"WHATSNEW", [=](MAINWINDOW& s, Args) { return b(WHATSNEW(s)); }},
      {"CREATEWHATSNEW", [=](MAINWINDOW&, Args) { return b(CREATEWHATSNEW()); }},
      {"ENDAPPLICATION", [=](MAINWINDOW& s, Args) { return b(ENDAPPLICATION(s)); }},
      {"TIMER", [=](MAINWINDOW& s, Args) { return b(s.TIMER()); }},
      // The outside programs.
      {"CHATROOM",
       [=](MAINWINDOW&, Args) { return b(start_outside_program(program_argv("QuimChat.exe", {"QUIM"}))); }},
      {"RESTARTSERVICE",
       [=](MAINWINDOW&, Args) {
         start_outside_program(program_argv("OrderFetch.exe", {}));
         return b(true);
       }},
      {"EXPTALLYWSALE", [=](MAINWINDOW&, Args) { return b(true); }},
      {"LINKEVORAN", [=](MAINWINDOW&, Args a) { return b(LINKEVORAN(text_arg(a, 0, "S"))); }},
      {"LINKMIS", [=](MAINWINDOW&, Args a) { return b(LINKMIS(text_arg(a, 0, "S"))); }},
      {"MISSALES", [=](MAINWINDOW&, Args) { return b(LINKMIS("Sales.Qry")); }},
      {"MISPURCHASE", [=](MAINWINDOW&, Args) { return b(LINKMIS("Purch.Qry")); }},
      {"MISPDDTL", [=](MAINWINDOW&, Args) { return b(LINKMIS("PDDTL.Qry")); }},
      {"ONEMISUTLPRINT", [=](MAINWINDOW&, Args a) { return b(ONEMISUTLPRINT(a)); }},
      {"ONEREPUTLPRINT", [=](MAINWINDOW& s, Args a) { return b(ONEREPUTLPRINT(s, a)); }},
      {"GETUSERID", [=](MAINWINDOW& s, Args) { return b(GETUSERID(s)); }},
      {"DEFINEACMENU", [=](MAINWINDOW& s, Args) { return b(DEFINEACMENU(s)); }},
      {"CREATEACDATA",
       [=](MAINWINDOW&, Args) {
         CREATEACDATA();
         return Usual();
       }},
      {"CHANGEUSER", [=](MAINWINDOW& s, Args) { return b(CHANGEUSER(s)); }},
      {"CHANGEUSERPASSWORD",
       [=](MAINWINDOW& s, Args) {
         change_user_password(&s);
         return b(true);
       }},
      {"USEROPTIONSELECTION", [=](MAINWINDOW& s, Args) { return b(USEROPTIONSELECTION(s)); }},
      {"GETUSERTABLE", [](MAINWINDOW&, Args a) { return user_table<data::inventory::USER>(a, "UR_CD"); }},
      {"GETURFILETABLE", [](MAINWINDOW&, Args a) { return user_table<data::inventory::URFILE>(a, "UR_CN"); }},
      {"GETURMENUTABLE", [](MAINWINDOW&, Args a) { return user_table<data::inventory::URMENU>(a, "UM_CD"); }},
      {"INITFORREPUTILITYPRINTING", [=](MAINWINDOW&, Args) { return b(INITFORREPUTILITYPRINTING()); }},
      // The maintenance and information commands.
      {"CLOSEDATA",
       [=](MAINWINDOW& s, Args) { return b(accounting::yearend::CLOSEDATA_command(Usual(rt::Ref<rt::Object>(&s)))); }},
      {"SHOWMISSINGCODE",
       [=](MAINWINDOW& s, Args) { return b(accounting::yearend::SHOWMISSINGCODE(Usual(rt::Ref<rt::Object>(&s)))); }},
      {"IMPORTPDBAL",
       [=](MAINWINDOW& s, Args) { return b(open_task(s, "IMPPDBAL", "Import Product Op. Balance")); }},
      {"CORRUPTIONHANDLER", [=](MAINWINDOW& s, Args) { return b(open_window(s, "CORRUPTIONHANDLER", "File List")); }},
      {"CORWINDOW", [=](MAINWINDOW& s, Args) { return b(CORWINDOW(s)); }},
      {"BK_PRINTVATREGISTER", [=](MAINWINDOW& s, Args) { return b(BK_PRINTVATREGISTER(s)); }},
      {"BK_PRINT",
       [](MAINWINDOW& s, Args a) {
         accounting::daybook::book_print_command(s, a.size() > 0 ? a[0] : Usual(), a.size() > 1 ? a[1] : Usual());
         return Usual();
       }},
      {"VOUCHERBROWSERWD", [=](MAINWINDOW& s, Args) { return b(open_voucher_list(s, "WD")); }},
      {"VOUCHERBROWSERJV", [=](MAINWINDOW& s, Args) { return b(open_voucher_list(s, "JV")); }},
      {"VOUCHERBROWSERDOS", [=](MAINWINDOW&, Args) { return b(VOUCHERBROWSERDOS()); }},
      {"COPYVOUCHERNO", [=](MAINWINDOW& s, Args) { return b(open_window(s, "COPYVOUCHERNO", "Copy Voucher No.")); }},
      {"CHANGEVOUCHERNO",
       [=](MAINWINDOW& s, Args) { return b(open_window(s, "CHANGEVOUCHERNO", "Change Voucher No.")); }},
      {"RESEQUENCEVOUCHERNO", [=](MAINWINDOW& s, Args) { return b(accounting::vouchers::open_resequence(s)); }},
      {"HISTORYWINDOW", [=](MAINWINDOW& s, Args) { return b(open_window(s, "HISTORYWIN", "Company List")); }},
      {"IMPORTFORMAT", [=](MAINWINDOW& s, Args) { return b(open_window(s, "IMPORTFORMAT", "Import Format")); }},
      // The format descriptions of an older installation carried into the print-format table.
      {"TRANSFERFORMATDESC",
       [=](MAINWINDOW&, Args) {
         report::formats::run_format_transfer();
         return b(true);
       }},
      {"BARCODEPRINT",
       [=](MAINWINDOW& s, Args) { return b(open_window(s, "BARCODEPRINT", "Bar Code Labels", "EXPOSE")); }},
      {"CMPOSTWSALE", [=](MAINWINDOW& s, Args) { return b(CMPOSTWSALE(s)); }},
      {"MENUITEMENABLEALL", [=](MAINWINDOW&, Args) { return b(MENUITEMENABLEALL()); }},
      {"MEMORYSTATUS", [=](MAINWINDOW& s, Args) { return b(MEMORYSTATUS(s)); }},
      {"STOCKPROFORMA",
       [=](MAINWINDOW& s, Args) {
         return b(info_box(s, "Closing Stock ProForma", "This Option is available in Dos Version"));
       }},
      {"VATFORM47",
       [=](MAINWINDOW& s, Args) { return b(info_box(s, "Vat Form 47", "This Will Be Delivered in New Version")); }},
      {"VATFORM49",
       [=](MAINWINDOW& s, Args) { return b(info_box(s, "Vat Form 49", "This Will Be Delivered in New Version")); }},
      {"DEALERNETWORKVX", [=](MAINWINDOW& s, Args) { return b(open_window(s, "DEALERNETWORK", "Dealer NetWork")); }},
      {"DATABACKUPINFOVX",
       [=](MAINWINDOW& s, Args) { return b(open_window(s, "DATABACKUPINFO", "Data BackUp Information")); }},
      {"SUPPORTPOLICYVX", [=](MAINWINDOW& s, Args) { return b(open_window(s, "SUPPORTPOLICY", "Support Policy")); }},
      {"ONLINESUPPORT", [=](MAINWINDOW&, Args) { return b(ONLINESUPPORT()); }},
      {"PDCRECEIPTVOUCHER", [=](MAINWINDOW& s, Args) { return b(accounting::pdc::PDCRECEIPTVOUCHER(s)); }},
      {"PDCISSUEVOUCHER", [=](MAINWINDOW& s, Args) { return b(accounting::pdc::PDCISSUEVOUCHER(s)); }},
      {"PDCREPOST", [=](MAINWINDOW& s, Args) { return b(accounting::pdc::run_pdc_repost(s)); }},
      {"CHEQUERETURN", [=](MAINWINDOW& s, Args) { return b(accounting::bank::open_cheque_return(s)); }},
  };
  for (const auto& [name, mode] : std::vector<std::pair<const char*, const char*>>{
           {"EVORANUSERCATMAP", "C"}, {"EVORANPRICELIST", "P"}, {"EVORANSCHEME", "H"},
           {"EVORANREGISTRATION", "R"}, {"EVORANSTOCK", "D"}, {"EVORANUPCDOWNLOAD", "U"},
           {"EVORANIMPORTORDER", "O"}, {"EVORANCUSTOMERIDDOWNLOAD", "Q"}}) {
    const std::string m = mode;
    v.push_back({name, [m](MAINWINDOW&, Args) { return Usual(LINKEVORAN(m)); }});
  }
  return v;
}

}  // namespace

// ============================================================ outside programs

ProgramStarter set_program_starter(ProgramStarter s) {
  ProgramStarter old = std::move(starter_slot());
  starter_slot() = s ? std::move(s) : [](const std::vector<std::string>& argv) { return os::start_program(argv); };
  return old;
}

bool start_outside_program(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  const int rc = starter_slot()(argv);
  if (rc == 0) return true;
  if (rc == ENOENT || rc == ENOTDIR)
    util::error_box(argv[0] + " is not installed on this computer.");
  else
    util::error_box("Cannot start " + argv[0] + ": " + os::error_text(rc));
  return false;
}

OutsideFolders& outside_folders() {
  static OutsideFolders f;
  return f;
}

std::string principal_code() {
  if (!settings::has_sysconst() || !settings::sysconst().MULTIPCOMP || !settings::has_vxconst()) return {};
  return util::trim(settings::vxconst().PCOMP);
}

bool valid_link_argument(std::string_view text) {
  if (text.empty() || text.size() > 64 || text.front() == '-' || text.front() == '.') return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

namespace {
std::string folder_line(std::string_view company_folder) {
  std::string f(company_folder);
  if (!f.empty() && os::is_separator(f.back())) f.pop_back();
  return f;
}
}  // namespace

std::string start_file_text(std::string_view company_folder) {
  std::string t;
  for (const std::string& line : {folder_line(company_folder), std::string("7200000"), std::string("1"),
                                  std::string("900000"), std::string("900000")})
    t += line + kCrLf;
  return t;
}

bool start_file_current(std::string_view text, std::string_view company_folder) {
  const std::size_t end = text.find_first_of("\r\n");
  return text.substr(0, end) == folder_line(company_folder);
}

namespace {

enum class Query { Sales, Purchase, Products };

std::optional<Query> query_kind(std::string_view name) {
  const std::string n = upper(name);
  if (n == "SALES.QRY") return Query::Sales;
  if (n == "PURCH.QRY") return Query::Purchase;
  if (n == "PDDTL.QRY") return Query::Products;
  return std::nullopt;
}

// The select list of the stock queries; `p` names the party's table alias
// and field prefix ("CU" customer, "SU" supplier).
std::string stock_select(const std::string& p) {
  return "Select STSR AS TranSR,STSERIES AS Series,CT.PDCATNAME as Category,STSeqno as EntryNo,STDate as "
         "EntryDate,PD.PDCODE as ProductCode,PD.PDNAME as ProductName,PD.PDPACKING as Packing,ST.STBHNO As "
         "BatchNo,ST.STQtyIn AS Quantity,ST.STFreeQty As FreeQuantity,ST.STReplQty AS ReplQty,St.STTxSeqno as "
         "TaxCode," +
         p + "." + p + "CODE as PartyCode,ST.STMRP As MRP, ST.STRATE as Price," + p + "." + p +
         "NAME as PartyName," + p + "." + p +
         "STATION As Station,ST.STDiscount as TradeDisc, ST.STDISCTPR as NetDisc,ST.STSDISCOUN AS "
         "SCHEMEDISC,ST.STLOTDISC AS LOTDISC,ST.STLOCCODE AS LOCCODE,Round(((StRate/StBoxSize)*(StQtyin*StBoxSize)),"
         "2) As Amount,Gp.GPNAME As GroupName,SN.SNARNAME as AREA,SN.SNRGNAME as REGION, SN.SNSTATE as STATE From ";
}

std::string from_clause(Query q, std::string_view pc) {
  return "From " + std::string(pc) + (q == Query::Products ? "PRODUCT as PD " : "stock as ST ");
}

std::vector<std::string> query_lines(Query q, std::string_view pc) {
  const std::string p(pc);
  switch (q) {
    case Query::Sales:
      return {stock_select("CU") + p + "stock as ST ",
              "Inner join " + p + "product as PD on ST.STPDCODE=PD.PDCODE ",
              "Inner join " + p + "group as GP on GP.GPCODE=PD.PDGPCODE ",
              "Inner join customer as cu on cu.cucode=ST.ststockist ",
              "Left join " + p + "CATMST as CT on CT.PDCATCD=PD.PDCATCD ",
              "Left join " + p + "GENMAST as GEN on PD.PDGENCODE=GEN.GENCODE ",
              "Left join Station as SN on SN.SNName = cu.CUSTATION ",
              "where (ST.stsr like 'C' or ST.stsr like 'S' or ST.Stsr like 'A' or ST.Stsr like 'O' or ST.Stsr like "
              "'K') "};
    case Query::Purchase:
      return {stock_select("SU") + p + "stock as ST ",
              "Inner join " + p + "product as PD on ST.STPDCODE=PD.PDCODE ",
              "Inner join " + p + "group as GP on GP.GPCODE=PD.PDGPCODE ",
              "Inner join Supplier as su on su.sucode=ST.ststockist ",
              "Left join " + p + "CATMST as CT on CT.PDCATCD=PD.PDCATCD ",
              "Left join " + p + "GENMAST as GEN on PD.PDGENCODE=GEN.GENCODE ",
              "Left join Station as SN on SN.SNName =su.SUSTATION ",
              "where (ST.stsr like 'P' or ST.stsr like 'I') "};
    case Query::Products:
      return {"Select PD.PDCODE AS ProdCode,CT.PDCATNAME as Category,PD.PDNAME as ProdName,PD.PDPACKING as "
              "Packing,BH.BHNO As BatchNo,BH.BHMRP AS MRP,BH.BHPPRICE AS PurchaseRate, BH.BHSPRICE AS "
              "SaleRate,BH.BHIPRICE AS InstRate,BH.BHTPRICE AS TradeRate,BH.BHNPRICE AS NetRate,BH.BHEXPIRY AS "
              "Expiry,BH.BHMFGCD AS MFGCODE,BH.BHMFG AS MFGDate,BH.BHOPQTY AS OpQty,BH.BHOPFRQty as "
              "OpFreeQty,BH.BHCURQTY as CurQty,BH.BHCURFRQTY AS CurFreeQty,BH.BHSTXSEQNO AS "
              "SalesTax,BH.BHPTXSEQNO AS PurchTax,BH.LOTNO As Barcode,GP.GPNAME AS GroupName,MG.MGNAME AS "
              "MasterGroup,GEN.GENNAME as GenericName From " +
                  p + "PRODUCT as PD ",
              "Inner Join " + p + "batch as BH on PD.PDCODE=BH.BHPDCODE ",
              "Inner Join " + p + "TaxType as Txs on TXS.TXSEQNO=BH.BHSTXSEQNO ",
              "Inner Join " + p + "TaxType as Txp on TXP.TXSEQNO=BH.BHPTXSEQNO ",
              "Inner join " + p + "group as GP on GP.GPCODE=PD.PDGPCODE ",
              "Inner join " + p + "msgroup as MG on MG.MGCODE=GP.GPMGPCODE ",
              "Left join " + p + "CATMST as CT on CT.PDCATCD=PD.PDCATCD ",
              "Left join " + p + "GENMAST as GEN on PD.PDGENCODE=GEN.GENCODE "};
  }
  return {};
}

}  // namespace

std::optional<std::string> query_file_name(std::string_view query, std::string_view pc) {
  const std::optional<Query> q = query_kind(query);
  if (!q) return std::nullopt;
  switch (*q) {
    case Query::Sales: return std::string(pc) + "Sales.Qry";
    case Query::Purchase: return std::string(pc) + "Purch.Qry";
    case Query::Products: return std::string(pc) + "PDDTL.qry";
  }
  return std::nullopt;
}

std::optional<std::string> query_file_text(std::string_view query, std::string_view pc) {
  const std::optional<Query> q = query_kind(query);
  if (!q) return std::nullopt;
  std::string t;
  for (const std::string& line : query_lines(*q, pc)) t += line + kCrLf;
  return t;
}

bool query_file_current(std::string_view text, std::string_view query, std::string_view pc) {
  const std::optional<Query> q = query_kind(query);
  if (!q) return true;
  std::string_view first = text.substr(0, text.find_first_of("\r\n"));
  const std::string tail = from_clause(*q, pc);
  if (first.size() < tail.size() || first.substr(first.size() - tail.size()) != tail) return false;
  // "From stock as ST" is also the end of "From 2stock as ST": the character
  // before the clause's table name must not be part of it.
  const std::size_t before = first.size() - tail.size();
  return before == 0 || first[before - 1] == ' ' || first[before - 1] == ',';
}

std::vector<std::string> order_exchange_arguments(std::string_view mode, std::string_view pc) {
  std::vector<std::string> a{"VX", std::string(mode)};
  if (!pc.empty()) a.emplace_back(pc);
  return a;
}

std::vector<std::string> mis_arguments(std::string_view query, std::string_view pc) {
  if (pc.empty()) return {"VX", std::string(query)};
  return {"VX", std::string(pc) + std::string(query), std::string(pc)};
}

std::vector<std::string> one_mis_arguments(std::string_view argument, std::string_view pc) {
  if (pc.empty()) return {"VX", std::string(argument)};
  return {"VX", std::string(argument), std::string(pc)};
}

// ============================================================ the ticker

std::string expiry_ticker_text(const rt::Array& entry, rt::Date working_date) {
  auto at = [&](std::size_t i) { return entry.size() >= i ? entry[i] : Usual(); };  // one-based
  auto text = [](const Usual& v) {
    if (v.is_string()) return util::trim(v.str());
    if (v.is_number()) return util::trim(rt::str_number(v));
    return util::trim(v.to_text());
  };
  const rt::Date expiry = at(7).is_date() ? at(7).as_date() : rt::Date();
  static const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
  std::string when;
  if (!expiry.empty()) {
    char year[4];
    std::snprintf(year, sizeof year, "%02d", expiry.year() % 100);
    when = std::string(kMonths[expiry.month() - 1]).substr(0, 3) + "'" + year;
  }
  when.resize(6, ' ');
  const std::string t = std::string(!expiry.empty() && expiry < working_date ? "Expired" : "Near Expiry") + "  " +
                        "  **  " + text(at(2)) + "," + text(at(3)) + " Batch- " + text(at(4)) + " Qty is- " +
                        text(at(6)) + " MRP- " + text(at(8)) + " Exp.Dt- " + when + "  ";
  return upper(t);
}

bool MAINWINDOW::TIMER() {
  GLOBALCONSTCLASS* g = globals();
  if (!g) return true;
  const Usual wanted = g->get(Symbol("USERSHOWEXP"));
  const Usual list = g->get(Symbol("MAINARRAY"));
  if (!wanted.is_logic() || !wanted.as_logic() || !list.is_array() || list.as_array().empty()) return true;
  const rt::Array& entries = list.as_array();
  const Usual counter = g->get(Symbol("MAINCOUNTER"));
  long n = counter.is_number() ? static_cast<long>(counter.as_long()) : 1;
  if (n < 1 || static_cast<std::size_t>(n) > entries.size()) n = 1;
  const Usual& entry = entries[static_cast<std::size_t>(n)];  // one-based
  const Usual today = g->get(Symbol("CURRENTDATE"));
  if (entry.is_array())
    set_status_item(Symbol("SBTXTITEM"),
                    expiry_ticker_text(entry.as_array(), today.is_date() ? today.as_date() : rt::Date::today()));
  g->set(Symbol("MAINCOUNTER"), Usual(n + 1));
  return true;
}

void start_expiry_ticker(MAINWINDOW& shell, long seconds) {
  static int running = 0;
  if (running) gui::stop_timer(running);
  running = gui::start_timer(
      shell, std::chrono::seconds(std::max(1L, seconds)),
      [](gui::Window& w) { static_cast<MAINWINDOW&>(w).TIMER(); }, true);
}

// ============================================================ written files

std::string user_files_folder(std::string* error) {
  const std::string dir = os::user_config_dir();
  if (dir.empty()) {
    if (error) *error = "There is no folder for this user's files (HOME is not set).";
    return {};
  }
  // Every missing level, as MAKEDIR would, without its box.
  std::string path;
  std::size_t at = 0;
  while (at != std::string::npos) {
    at = dir.find('/', at + 1);
    path = dir.substr(0, at);
    if (path.empty() || os::is_directory(path)) continue;
    if (const int rc = os::make_directory(path); rc != 0) {
      if (error) *error = "Cannot create the folder " + path + ": " + os::error_text(rc);
      return {};
    }
  }
  return dir;
}

std::string release_notes_text() {
  static const char* const kLines[] = {
      "Version 13.1  (October 2013)",
      "1. The status bar shows the batches that have expired or expire soon, one after another.",
      "2. The MIS viewer and the order-exchange program are started with the current principal's data.",
      "3. Closing all windows asks each window first, so no unsaved entry is lost.",
      "4. The memory status report is written to your own settings folder.",
      "",
      "Version 12.4  (March 2013)",
      "1. The TELVA export writes the plain and rural files of a period and packs them.",
      "2. The option panel opens the daily screens, reports and queries with one click.",
      "3. Data files can be checked, repaired and re-indexed from the utilities.",
      "",
      "Version 12.1  (July 2012)",
      "1. First release of the Windows edition for pharmaceutical stockists.",
      "",
      "",
  };
  std::string t;
  for (const char* line : kLines) t += std::string(line) + kCrLf;
  return t;
}

namespace {

struct MemoryRow {
  const char* label;
  int selector;  // -1: the label alone
};

constexpr MemoryRow kRows[] = {
    {"Number of RegisterAxit() active        :", 20},
    {"Number of RegisterKid() active         :", 19},
    {"Collect if required :", -1},
    {"Number of RegisterAxit() active        :", 20},
    {"Number of RegisterKid() active         :", 19},
    {"Size of activation stack in bytes (max is 64) :", 9},
    {"Class Count :", 33},
    {"Collect Count :", 21},
    {"Number of _RegisterExit() active       : ", 16},
    {"Dynamic Info Free:", 2},
    {"Dynamic Info Maximum :", 3},
    {"Dynamic Info Size :", 22},
    {"Dynamic Info Used :", 12},
    {"Dynamic Function Count :", 32},
    {"Maximum Atom :", 8},
    {"Memory Total :", 13},
    {"Size of private var table in bytes (max is 64) :", 11},
    {"Size of public var table in bytes (max is 64)  :", 10},
    {"Number of _RegCollNotifyEnd() active :", 18},
    {"Number of _RegCollNotifyStart() active :", 17},
    {"Size of SEQUENCE table in bytes (maxis 64) :", 28},
    {"Stack pointer of application :", 30},
    {"Free stack space in bytes        :", 7},
    {"Size of stack segment of application        :", 6},
    {"Number of stack KID active        :", 29},
    {"GlobalMemoryStatus() function(dwTotalPhys) :", 0},
    {"GlobalMemoryStatus() function(dwAvailPhys):", 1},
    {"GlobalMemoryStatus() function(dwMemoryLoad):", 100},
};

std::string padded(std::string_view label) {
  std::string s(label.substr(0, 50));
  s.resize(50, ' ');
  return s;
}

std::uint32_t clip(std::uint64_t v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v); }

// Total and available memory of the machine in bytes.
std::pair<std::uint64_t, std::uint64_t> physical_memory() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  std::uint64_t value = 0, total = 0, available = 0;
  std::string unit;
  while (in >> key >> value) {
    std::getline(in, unit);
    if (key == "MemTotal:") total = value * 1024;
    if (key == "MemAvailable:") available = value * 1024;
  }
  return {total, available};
}

}  // namespace

MemoryProbe system_memory_probe() {
  MemoryProbe p;
  p.runtime = [](int selector) -> std::uint32_t {
    switch (selector) {
      case 0: return clip(physical_memory().first);
      case 1: return clip(physical_memory().second);
      case 100: {
        const auto [total, available] = physical_memory();
        return total == 0 ? 0u : static_cast<std::uint32_t>(100 - (available * 100) / total);
      }
      case 10: return static_cast<std::uint32_t>(rt::memvar::list().size());
      default: return 0;  // the values are counted by reference, with no such counter
    }
  };
  // Values are freed as their last reference goes: there is nothing to collect.
  p.collect = [] {};
  return p;
}

std::string memory_status_text(const MemoryProbe& probe, rt::Date today, std::string_view time_of_day) {
  std::string t = "Memory Status At " + today.dtoc() + " " + std::string(time_of_day) + kCrLf;
  const std::string rule = std::string(30, '-') + kCrLf;
  t += rule;
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    const MemoryRow& r = kRows[i];
    if (r.selector < 0) {
      if (probe.collect) probe.collect();
      t += padded(r.label) + kCrLf;
      continue;
    }
    char value[16];
    std::snprintf(value, sizeof value, "%10u", probe.runtime ? probe.runtime(r.selector) : 0u);
    t += padded(r.label) + value + kCrLf;
    if (i == 1 || i == 4) t += kCrLf;
  }
  t += rule;
  return t;
}

// ============================================================ the commands

bool close_child_windows(MAINWINDOW& shell) {
  bool all = true;
  std::vector<gui::Window*> kids = shell.children();
  std::reverse(kids.begin(), kids.end());
  for (gui::Window* k : kids) {
    rt::Ref<gui::Window> keep(k);
    if (k->destroyed()) continue;
    // An entry form on screen is asked as its Escape asks: an entry in
    // progress may be kept. Hidden forms, lists, panels and views hold no
    // input and go at once (their own close asks whether to quit the
    // program).
    if (k->is_instance_of(Symbol("TBFORM")) && k->visible()) {
      k->CLOSE();
      // A cancelled entry may leave its form hidden, handed back to its
      // list; only a form still on screen kept its entry.
      if (!k->destroyed() && k->visible())
        all = false;
      else if (!k->destroyed())
        k->DESTROY();
      continue;
    }
    k->DESTROY();
  }
  return all;
}

void add_shell_commands(const rt::ClassInfo& shell_class) {
  for (Command& c : commands()) {
    auto run = std::move(c.run);
    shell_class.add_method(c.name, [run](rt::Object& o, Args a) { return run(shell_of(o), a); });
  }
}

}  // namespace quim::app
