#include "app/hooks.h"

#include "backup/backupdata.h"
#include "maintenance/defaults/defaults.h"

#include "mail/emailconfig.h"
#include "mail/emailwindow.h"
#include "mail/mailsettings.h"
#include "mail/queues.h"
#include "maintenance/startup/packconv.h"

#include "app/inifile.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

#include "accounting/interchange/evoranreg.h"
#include "accounting/trialbal/trialbalance.h"
#include "maintenance/validation/balvalid.h"
#include "app/curcompany.h"
#include "app/curpcompany.h"
#include "app/errorhandler.h"
#include "app/fonts.h"
#include "app/globalconst.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "commands/shellcmds.h"
#include "company/company.h"
#include "company/companylist.h"
#include "data/dbfcheck.h"
#include "data/dbfcreate.h"
#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "data/filesystem.h"
#include "data/inventory/masters/usertables.h"
#include "data/inventory/masters/usertables.h"
#include "data/inventory/documents/packing.h"
#include "data/inventory/stock/stockrules.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "data/praxconst.h"
#include "data/printerconst.h"
#include "data/settings_vatinv.h"
#include "inventory/availability.h"
#include "inventory/batches/stocktransfer.h"
#include "inventory/cdamount.h"
#include "inventory/nearexpiry.h"
#include "inventory/vatcalculator.h"
#include "platform/archive/zip.h"
#include "platform/gui/event_fault.h"
#include "platform/gui/host.h"
#include "platform/gui/timer.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/settings.h"
#include "report/browserprint.h"
#include "report/codes.h"
#include "report/graph/chooser.h"
#include "report/gridwindow.h"
#include "report/fmtdoc/registration.h"
#include "report/fmtdoc/services.h"
#include "report/formats/format.h"
#include "report/formats/registration.h"
#include "report/preview.h"
#include "report/printopt.h"
#include "report/printoptions.h"
#include "report/screen.h"
#include "report/services.h"
#include "settings/constants.h"
#include "settings/dialogs/acctconstpage.h"
#include "settings/dialogs/colourpage.h"
#include "settings/dialogs/settingsdlg.h"
#include "transfer/session.h"
#include "transfer/telva/ruralexport.h"
#include "transfer/telva/textexport.h"
#include "transfer/vendra/vendra.h"
#include "ui/dialogs/inputbox.h"
#include "ui/dialogs/progresswin.h"
#include "ui/dialogs/selectwin.h"
#include "ui/grid/grid.h"
#include "ui/windows/datawindow.h"
#include "util/formats.h"
#include "util/notelines.h"
#include "util/strings.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::app {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

// ============================================================ what the providers read

// The identity of the run; null before the set-up has made one.
APPLICATIONID* identity() {
  GLOBALCONSTCLASS* g = global_constants();
  if (!g) return nullptr;
  const Usual id = g->get(Symbol("APPID"));
  return id.is_object() ? dynamic_cast<APPLICATIONID*>(id.as_object().get()) : nullptr;
}

Ref<gui::Window> shell_owner() { return Ref<gui::Window>(main_window()); }

// ============================================================ the error log

// One line of the log for a message a lower layer logged: the date and time
// it was logged, then the message.
void log_message(std::string_view text) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%d/%m/%Y %H:%M:%S ", &tm);
  append_error_log(std::string(stamp) + std::string(text) + "\r\n");
}

// ============================================================ the status line and the lock pause

void status_line(std::string_view text) {
  if (MAINWINDOW* m = main_window(); m && !m->destroyed())
    m->STATUSMESSAGE(text);
  else if (gui::has_host())
    gui::host().status_text(text);
}

// The wait between two lock attempts. The windows are repainted, but the
// user's clicks and keys wait: the operation that waits must not be entered
// again from a window while it holds its tables.
void lock_pause(std::chrono::milliseconds wait) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + wait;
  while (Clock::now() < end) {
    if (gui::has_host()) gui::host().process_paint_events();
    std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::milliseconds(50), end - Clock::now()));
  }
}

// ============================================================ progress windows

Ref<ui::SCROLLBARPROCESS> open_progress(std::string_view caption, bool quit_button) {
  auto w = rt::make_ref<ui::SCROLLBARPROCESS>();
  gui::Window::construct(*w, shell_owner());
  w->SHOW(Usual(), Usual(), {}, {}, {}, {}, Usual(quit_button));
  w->CAPTION(caption);
  return w;
}

void close_progress(const Ref<ui::SCROLLBARPROCESS>& w) {
  if (w && !w->destroyed()) w->DESTROY();
}

// The window of a data run: open while the action runs, closed however it
// ends.
void run_in_progress_window(std::string_view caption, bool quit_button,
                            const std::function<void(const Usual& window)>& action) {
  Ref<ui::SCROLLBARPROCESS> w = open_progress(caption, quit_button);
  struct Close {
    Ref<ui::SCROLLBARPROCESS> w;
    ~Close() { close_progress(w); }
  } close{w};
  action(Usual(Ref<rt::Object>(w)));
}

// The run over all invoices reports only its caption: the first one opens
// the window, an empty one closes it.
Ref<ui::SCROLLBARPROCESS>& invoice_run_window() {
  static Ref<ui::SCROLLBARPROCESS> w;
  return w;
}

void invoice_run_progress(std::string_view caption) {
  Ref<ui::SCROLLBARPROCESS>& w = invoice_run_window();
  if (caption.empty()) {
    close_progress(std::exchange(w, {}));
    return;
  }
  if (!w || w->destroyed()) w = open_progress(caption, false);
  w->CAPTION(caption);
  if (gui::has_host()) gui::host().process_events();
}

// The pick list of a data run: the rows with their marks; the marks the
// user left, or nothing when the list was left.
std::optional<std::vector<bool>> pick_files(const data::FilePick& pick) {
  rt::Array rows, marks;
  for (const std::string& r : pick.rows) {
    rows.add(Usual(rt::Array{Usual(r)}));
    marks.add(Usual(rt::Array{Usual(r), Usual(pick.preselected)}));
  }
  auto w = rt::make_ref<ui::SELECTIONWINDOW>();
  gui::Window::construct(*w, shell_owner());
  const bool ok = w->SHOW(Usual(), Usual(rows), Usual(marks), Usual(pick.title),
                          Usual(rt::Array{Usual(std::int64_t{pick.left}), Usual(std::int64_t{pick.top})}),
                          Usual(std::int64_t{pick.height}), Usual(std::int64_t{pick.width}));
  if (!ok) return std::nullopt;
  std::vector<bool> out;
  for (std::size_t i = 1; i <= marks.size(); ++i) {
    const rt::Array m = marks[i].as_array();
    out.push_back(m.size() >= 2 && m[2].is_logic() && m[2].as_logic());
  }
  return out;
}

// ============================================================ the open-time check's hold on the company

// Whether the hold took the company's node table exclusively (and so must
// give it back shared).
bool& holding_company() {
  static bool held = false;
  return held;
}

// As the catalogue's checking run does: another station with the company
// open is told of ("Sharing By Others") and the repair waits. No company
// open (the program folder's own tables): nothing to hold.
bool hold_company() {
  if (!data::global_table()) return true;
  if (data::GLOBALISUSEDBYOTHERNODE(true)) return false;
  holding_company() = true;
  return true;
}

void release_company() {
  if (!std::exchange(holding_company(), false)) return;
  data::GLOBALOPEN();
}

// The shell's status line for the utility library's progress texts.
class ShellStatusLine final : public util::StatusWindow {
 public:
  void status_message(std::string_view text, int kind) override {
    if (MAINWINDOW* m = main_window(); m && !m->destroyed()) m->STATUSMESSAGE(text, kind);
  }
};

util::StatusWindow& shell_status_line() {
  static ShellStatusLine line;
  return line;
}

}  // namespace

// ============================================================ the layers

void install_window_model_services() {
  // An exception that leaves an event handler reaches the error handler and
  // the event loop goes on.
  gui::set_event_fault_hook(report_event_fault);
}

void install_util_services() {
  util::set_shell_status(&shell_status_line());
  util::Services& s = util::services();
  s.user_code = []() -> std::string {
    GLOBALCONSTCLASS* g = global_constants();
    if (!g) return {};
    const Usual v = g->get(Symbol("CUSERCODE"));
    return v.is_string() ? v.str() : std::string();
  };
  // Saved parameters per user: the user-parameter table in its key order.
  s.open_user_param_table = []() -> rt::Ref<util::TableServer> {
    rt::Ref<data::inventory::URFILE> t = data::open_made_table<data::inventory::URFILE>("UR_CN");
    if (!t || !t->USED()) return {};
    return t;
  };
  // The barred menu items of a user, from the rights table of the principal.
  s.locked_menu_ids = [](std::string_view user) -> rt::Array {
    // Nobody logged in: nothing is barred, and no table is made for it.
    if (util::trim(user).empty()) return rt::Array();
    data::OpenedTable<data::inventory::URMENU> t({.order = Usual("UM_CD")});
    if (!t) return rt::Array();
    return t->GETMENUID(user);
  };
  s.main_menu_class = []() -> Symbol {
    APPLICATIONID* id = identity();
    return id && id->SYMMAINMENU.is_symbol() ? id->SYMMAINMENU.as_symbol() : Symbol();
  };
}

void install_data_services() {
  data::ServerServices& s = data::server_services();
  s.principal = [] {
    const std::string code = current_principal().PCCODE;
    return code.empty() ? std::string("1") : code;
  };
  s.status_text = status_line;
  s.lock_pause = lock_pause;
  s.error_log = log_message;
  // A long walk over a table lets the windows repaint, as the lock pause does.
  data::inventory::pending_events() = [] {
    if (gui::has_host()) gui::host().process_paint_events();
  };

  data::TableCheckServices& check = data::table_check_services();
  check.hold_company = hold_company;
  check.release_company = release_company;
  check.progress_window = [] { return Usual(Ref<rt::Object>(open_progress(data::mode_caption("V"), false))); };

  data::FileSystemServices& files = data::file_system_services();
  files.pick_files = pick_files;
  files.progress_window = run_in_progress_window;

  data::vat_invoice_services().progress = invoice_run_progress;
  // The note lines of a document are valued by the note-line amounts the
  // inventory services install.
  data::vat_invoice_services().make_calculator = [](data::DBFSERVER& taxtype) {
    return inventory::make_vat_calculator(taxtype, util::note_services());
  };

  // The accounting constants load with the company's other settings and
  // bring the colour settings to the shell's tables and the desktop.
  restore_services().restore_accounting_constants = [] { data::RESPRAXCONST(); };
  restore_services().restore_printer_constants = [] { data::RESPRNCONST(); };
  data::prax_const_services().apply_colours = [] {
    if (MAINWINDOW* m = main_window(); m && !m->destroyed()) {
      m->INITIALIZECOLORARRAYS(true);
      m->SETAPPCOLOR(true);
    }
  };

}

void install_company_services() {
  company::install_company_services();
  company::CompanyServices& s = company::company_services();
  s.current_company = [] { return Ref<rt::Object>(&current_company()); };
  s.ask_folder = [](const std::string& caption, const std::string& proposed) -> std::string {
    auto box = ui::INPUTBOX::make(shell_owner());
    std::string preset = proposed;
    if (preset.size() < 80) preset.resize(80, ' ');
    const Usual v = box->SHOWMODAL(caption, rt::make_ref<data::CHARACTER80>(), Usual(preset), true);
    return v.is_string() ? v.str() : std::string();
  };
  // The company's start-up preparation, run by the principal list when it
  // makes a principal current.
  vx_data_security() = [] {
    if (MAINWINDOW* m = main_window(); m && !m->destroyed()) m->CHECKVXDATASECURITY();
  };
  // The slips' notes become credit/debit notes once, when the slip lines
  // gain PKTOSALE.
  data::inventory::packing_note_conversion() = [] {
    MAINWINDOW* m = main_window();
    return m && !m->destroyed() && maintenance::startup::CONVERTPACKINGCRDREXIST(*m);
  };
}

void install_framework_services() {
  ui::FrameworkServices& f = ui::framework_services();
  f.main_window = []() -> rt::Object* { return main_window(); };
  f.help_display = []() -> Usual {
    APPLICATIONID* id = identity();
    return id ? id->OHELPDISPLAY : Usual();
  };

  // The accounting page offers the companies whose year ended before the
  // open company's began.
  ui::account_page_services().company_start = []() -> rt::Date {
    return has_current_company() ? current_company().STARTDT : rt::Date();
  };

  // The colour page offers the desktop's colours as the shell found them at
  // start, when the desktop tells them.
  ui::colour_page_services().start_colour = [](int index) -> std::optional<gui::Colour> {
    MAINWINDOW* m = main_window();
    if (!m || !desktop_colors().get) return std::nullopt;
    for (std::size_t i = 0; i < m->INDEXARRAY.size(); ++i) {
      if (m->INDEXARRAY[i] != index) continue;
      const Rgb packed = m->ORIGINALCOLOR[i];
      return gui::Colour{static_cast<std::uint8_t>(packed & 0xFF), static_cast<std::uint8_t>((packed >> 8) & 0xFF),
                         static_cast<std::uint8_t>((packed >> 16) & 0xFF)};
    }
    return std::nullopt;
  };

  ui::GridServices& g = ui::grid_services();
  g.settings_file = []() -> rt::Object* { return settings_file(); };
  g.status_message = [](std::string_view text, int kind) {
    if (MAINWINDOW* m = main_window(); m && !m->destroyed()) m->STATUSMESSAGE(text, kind);
  };
  g.letter_width = []() -> double {
    return gui::has_host() ? static_cast<double>(gui::host().text_extent(gui::Font{}, "L").width) : 7.0;
  };
}

// ============================================================ mail

namespace {

// A section of the registry stand-in, for the mail settings.
class RegistryFile : public mail::RegistrySection {
 public:
  explicit RegistryFile(std::string_view section) : reg_(section) {}
  std::string query_string(std::string_view name) override { return reg_.QUERYSTRING(name); }
  unsigned long query_int(std::string_view name) override { return reg_.QUERYINT(name); }
  bool set_string(std::string_view name, std::string_view text) override { return reg_.SETSTRING(name, text); }
  bool set_int(std::string_view name, unsigned long number) override { return reg_.SETINT(name, number); }

 private:
  REGSETUP reg_;
};

}  // namespace

void install_backup_services() {
  // The backups and the restore work on the current company.
  backup::backup_services().company_folder = []() -> std::string {
    return has_current_company() ? util::trim(current_company().DIR) : std::string();
  };
  backup::backup_services().company_name = []() -> std::string {
    return has_current_company() ? util::trim(current_company().NAME) : std::string();
  };
}

void install_maintenance_services() {
  // The default masters name the current principal's books and voucher
  // types; the System page completes the series before it lists them.
  maintenance::defaults::default_masters_services().principal_alias = [] { return current_principal().ALIAS; };
  ui::settings_dialog_services().update_series_location = [] { maintenance::defaults::UPDATESERIESLOCATION(); };
}

void install_mail_services() {
  mail::services().registry = [](std::string_view section) -> std::unique_ptr<mail::RegistrySection> {
    return std::make_unique<RegistryFile>(section);
  };
  // "Send Through Service" and the transaction messages queue through the
  // company's mail and SMS queues.
  mail::services().queue_mail = [](const std::string& sender, const std::string& receiver, const std::string& mobile,
                                   const std::string& message, bool as_email, bool as_sms, const std::string& subject,
                                   const std::string& attachment, const std::string& copies, std::string* why) {
    return mail::INSERTINTOQUIMMAIL(sender, receiver, mobile, message, as_email, as_sms, subject, attachment, copies,
                                    why);
  };
  // The company's template variables, as GETCOMP sets them for the current
  // company, with its own name, signing authority, phones and mobile.
  mail::services().company_variables = []() -> std::vector<std::pair<std::string, std::string>> {
    std::vector<std::pair<std::string, std::string>> v;
    if (!has_current_company()) return v;
    CURCOMPANYCLASS& c = current_company();
    c.GETCOMP();
    for (const char* n : {"MNAME", "MADDRESS", "MADDRESS1", "MADDRESS2", "MSTATION", "MSTATE", "MCOUNTRY", "MPIN",
                          "MPHONE1", "MPHONE2", "MRESPHONE", "MMOBILE", "MTELEX", "MFAX", "MEMAIL", "MSIGNAUTH",
                          "MRSTNO", "MCSTNO", "MLICNO", "MLICNO2", "MDIR", "MPANNO", "MTDSACNO", "MSTREGNO"}) {
      const std::optional<Usual> value = rt::memvar::find(Symbol(n));
      v.emplace_back(n, value && value->is_string() ? value->str() : std::string());
    }
    for (auto& [name, value] : v) {
      if (name == "MNAME") value = c.NAME;
      if (name == "MSIGNAUTH") value = c.SIGNAUTH;
      if (name == "MPHONE1") value = c.PHONE1;
      if (name == "MPHONE2") value = c.PHONE2;
      if (name == "MMOBILE") value = c.MOBILE;
    }
    return v;
  };
  mail::register_mail_classes();
}

void install_error_handler_services() {
  // The tables go before the program ends; the company's node table is the
  // one that others see.
  error_handler_services().close_all_tables = [] { data::GLOBALCLOSE(); };
  // The report goes to the installation's error-report mailbox; the sender
  // name tells who sent it: the client number, the company and its station.
  error_handler_services().send_report = [](const std::string& record) {
    std::string client, company, station;
    if (APPLICATIONID* id = identity(); id && id->has_access(Symbol("CCLIENTNO"))) {
      const Usual v = id->get(Symbol("CCLIENTNO"));
      if (v.is_string()) client = v.str();
    }
    if (has_current_company()) {
      company = current_company().NAME;
      station = current_company().STATION;
    }
    mail::send_error_report(nullptr, record,
                            util::trim(client) + "," + util::trim(company) + "," + util::trim(station));
  };
}

// ============================================================ the guard

struct ProgramServices::Saved {
  gui::EventFaultHook event_faults;
  util::Services util;
  util::StatusWindow* shell_status;
  data::ServerServices server;
  data::TableCheckServices check;
  data::FileSystemServices files;
  data::VatInvoiceServices invoices;
  data::ConstantReader widths;
  company::CompanyServices company;
  ui::FrameworkServices framework;
  ui::GridServices grid;
  ErrorHandlerServices errors;
  std::function<void()> long_walk_events;
  inventory::NearExpiryServices near_expiry;
  inventory::AvailabilityServices availability;
  mail::MailServices mail;
  transfer::TransferServices transfer;
  transfer::VendraServices vendra;
  util::NoteServices* note_amounts;
  transfer::ArchiveMaker archive_maker;
  transfer::RuralLineTax rural_line_tax;
  RestoreServices restore;
  data::PraxConstServices prax;
  ui::AccountPageServices account_page;
  ui::ColourPageServices colour_page;
  report::PrinterCodeLoader printer_codes;
  report::ReportServices report;
  backup::BackupServices backup;
  util::UpdateFormatFn update_format;
  accounting::interchange::ExchangeServices exchange = accounting::interchange::exchange_services();
};

void install_report_services() {
  report::set_printer_code_loader([](std::string_view mode, std::string_view type, bool ibm, bool master) {
    FONTCONSTCLASS f;
    f.SETFONTS(mode, type, ibm, master);
    report::PrinterCodes c;
    c.DS = f.DS;
    c.DS_OFF = f.DS_OFF;
    c.DS_EXP = f.DS_EXP;
    c.DS_EXP_OFF = f.DS_EXP_OFF;
    c.ELITE = f.ELITE;
    c.ELITE_OFF = f.ELITE_OFF;
    c.COMPRESS = f.COMPRESS;
    c.COMP_OFF = f.COMP_OFF;
    c.UL = f.UL;
    c.UL_OFF = f.UL_OFF;
    c.DS_EMPH_UL = f.DS_EMPH_UL;
    c.D_E_U_OFF = f.D_E_U_OFF;
    c.EXP = f.EXP;
    c.EXP_OFF = f.EXP_OFF;
    c.EMPH = f.EMPH;
    c.EMPH_OFF = f.EMPH_OFF;
    c.EMPH_DS = f.EMPH_DS;
    c.EM_DS_OFF = f.EM_DS_OFF;
    c.EXP_COMP = f.EXP_COMP;
    c.EXP_C_OFF = f.EXP_C_OFF;
    c.NLQ_ON = f.NLQ_ON;
    c.NLQ_OFF = f.NLQ_OFF;
    c.EL_EMPH_UL = f.EL_EMPH_UL;
    c.E_EM_U_OFF = f.E_EM_U_OFF;
    c.NORMAL = f.NORMAL;
    return c;
  });
  report::report_services().current_company = []() -> std::pair<std::string, std::string> {
    if (!has_current_company()) return {};
    return {current_company().NAME, current_company().ADDRESS};
  };
  report::report_services().company_value = [](std::string_view field) -> std::string {
    if (!has_current_company()) return {};
    CURCOMPANYCLASS& c = current_company();
    const rt::Symbol name{std::string(field)};
    return c.has_access(name) ? rt::text_or_empty(c.get(name)) : std::string();
  };
  report::report_services().email_file = [](Ref<gui::Window> owner, std::string_view title,
                                             std::string_view subject, std::string_view file) {
    return mail::EMAILFILE(std::move(owner), title, subject, file);
  };
  report::register_preview_window();
  report::register_grid_window();
  report::graph::register_graph_classes();
  report::register_screen_viewer();
  report::register_print_options();
  report::register_print_options_window();
  report::register_browser_print();
  report::formats::register_format_store();
  report::fmtdoc::register_format_documents();
  report::fmtdoc::fmtdoc_services().company = []() -> rt::Ref<rt::Object> {
    return has_current_company() ? rt::Ref<rt::Object>(&current_company()) : rt::Ref<rt::Object>();
  };
  report::fmtdoc::fmtdoc_services().principal_company = []() -> rt::Ref<rt::Object> {
    return rt::Ref<rt::Object>(&current_principal());
  };
  // The loader's UPDATEFMTFILE stores the formats it reads through the store.
  util::set_update_format([](const rt::Usual& doc_type, long format_id, const rt::Array& blocks, bool ask) {
    return report::formats::UPDATEFORMAT(doc_type.is_string() ? doc_type.str() : std::string(), format_id, blocks,
                                         ask);
  });
}

void install_inventory_services() {
  static inventory::NoteAmountServices note_amounts;
  util::note_services() = &note_amounts;
  // A line short at its location is offered the stock held at the others.
  inventory::availability_services().offer_transfer = [](const std::string& product, const std::string& batch,
                                                         const std::string& location, double wanted,
                                                         rt::Object* window) {
    return inventory::batches::offer_stock_transfer(product, batch, location, wanted, window, main_window());
  };
  // The near-expiry list is built a while after the company opens, from the
  // shell's timer, so the start-up never waits for it.
  inventory::near_expiry_services().later = [](std::chrono::seconds delay, std::function<void()> work) {
    MAINWINDOW* m = main_window();
    if (!m || m->destroyed()) return work();
    gui::start_timer(*m, delay, [work = std::move(work)](gui::Window&) { work(); }, false);
  };
  // The list goes through the shell's status bar, one batch at each tick.
  inventory::near_expiry_services().register_ticker = [](long seconds) {
    if (MAINWINDOW* m = main_window(); m && !m->destroyed()) start_expiry_ticker(*m, seconds);
  };
  // The trial balance's offer to validate balances opens the balance validation.
  accounting::trialbal::set_balance_validation_hook(
      [](gui::Window* owner) { maintenance::validation::show_balance_validation(owner); });
}

ProgramServices::ProgramServices()
    : saved_(new Saved{gui::event_fault_hook(), util::services(), util::shell_status(), data::server_services(), data::table_check_services(),
                       data::file_system_services(), data::vat_invoice_services(), data::set_constant_reader({}),
                       company::company_services(), ui::framework_services(), ui::grid_services(),
                       error_handler_services(), data::inventory::pending_events(),
                       inventory::near_expiry_services(), inventory::availability_services(), mail::services(),
                       transfer::transfer_services(), transfer::vendra_services(), util::note_services(),
                       transfer::archive_maker(), transfer::rural_line_tax(), restore_services(), data::prax_const_services(),
                       ui::account_page_services(), ui::colour_page_services(), report::set_printer_code_loader({}),
                       report::report_services(), backup::backup_services(),
                       util::set_update_format({})}) {
  install_window_model_services();
  install_util_services();
  install_data_services();
  install_company_services();
  install_framework_services();
  install_error_handler_services();
  install_inventory_services();
  install_mail_services();
  install_transfer_services();
  install_report_services();
  install_backup_services();
  install_maintenance_services();
}

ProgramServices::~ProgramServices() {
  try {
    close_progress(std::exchange(invoice_run_window(), {}));
  } catch (...) {
    // The run is over; a window that fails to close has no one to tell.
  }
  holding_company() = false;
  gui::set_event_fault_hook(saved_->event_faults);
  util::services() = saved_->util;
  util::set_shell_status(saved_->shell_status);
  data::server_services() = saved_->server;
  data::table_check_services() = saved_->check;
  data::file_system_services() = saved_->files;
  data::vat_invoice_services() = saved_->invoices;
  data::set_constant_reader(saved_->widths);
  company::company_services() = saved_->company;
  ui::framework_services() = saved_->framework;
  ui::grid_services() = saved_->grid;
  error_handler_services() = saved_->errors;
  data::inventory::pending_events() = saved_->long_walk_events;
  inventory::near_expiry_services() = saved_->near_expiry;
  inventory::availability_services() = saved_->availability;
  mail::services() = saved_->mail;
  transfer::transfer_services() = saved_->transfer;
  transfer::vendra_services() = saved_->vendra;
  accounting::interchange::exchange_services() = saved_->exchange;
  transfer::archive_maker() = saved_->archive_maker;
  transfer::rural_line_tax() = saved_->rural_line_tax;
  util::note_services() = saved_->note_amounts;
  restore_services() = saved_->restore;
  backup::backup_services() = saved_->backup;
  maintenance::defaults::default_masters_services() = {};
  ui::settings_dialog_services().update_series_location = nullptr;
  data::prax_const_services() = saved_->prax;
  ui::account_page_services() = saved_->account_page;
  ui::colour_page_services() = saved_->colour_page;
  report::set_printer_code_loader(std::move(saved_->printer_codes));
  report::report_services() = saved_->report;
  util::set_update_format(std::move(saved_->update_format));
}

// ============================================================ hooks left empty

namespace {
// The settings file's key of the current company's stockist code.
std::string stockist_code_key() {
  return has_current_company() ? "StockistCode " + util::trim(current_company().ISNO) : std::string();
}
}  // namespace

void install_transfer_services() {
  // The text exports pack in-process; pack() reads the archive back
  // against its members before it puts it in place.
  transfer::archive_maker() = [](const std::string& target, const std::vector<transfer::PackMember>& members,
                                 std::string& error) {
    std::vector<archive::Member> files;
    files.reserve(members.size());
    for (const transfer::PackMember& m : members) files.push_back(archive::Member{m.path, m.name});
    const archive::Result r = archive::pack(target, files);
    if (!r.ok) error = r.error;
    return r.ok;
  };
  // The rural export's line taxes come from the program's tax calculations.
  transfer::rural_line_tax() = transfer::tax_engine_line_tax;
  transfer::TransferServices& t = transfer::transfer_services();
  t.load_stockist_code = []() -> std::string {
    INIFILESPEC* ini = settings_file();
    const std::string key = stockist_code_key();
    // The default's width is the width read: a code has at most 15 characters.
    return ini && !key.empty() ? util::trim(ini->GETSTRING("Transfer", key, std::string(15, ' '))) : std::string();
  };
  t.save_stockist_code = [](const std::string& code) {
    INIFILESPEC* ini = settings_file();
    const std::string key = stockist_code_key();
    return ini && !key.empty() && ini->WRITESTRING("Transfer", key, code);
  };
  t.compose_mail = [](const transfer::MailRequest& m) {
    mail::show_email_window(rt::Ref<gui::Window>(m.owner), m.title, m.subject, m.attachment);
    return true;
  };
  t.company_state = []() -> std::string {
    return has_current_company() ? util::trim(current_company().STATE) : std::string();
  };
  // The key of the older versions' stored passwords: [Users] OldPasswordKey=.
  data::inventory::user_table_settings().old_password_key = []() -> std::string {
    INIFILESPEC* ini = settings_file();
    return ini ? ini->GETSTRING("Users", "OldPasswordKey", "TXOB") : std::string("TXOB");
  };
  // The ODBC driver of the Vendra database: [Vendra] Driver= in the settings file.
  transfer::vendra_services().odbc_driver = []() -> std::string {
    INIFILESPEC* ini = settings_file();
    return ini ? ini->GETSTRING("Vendra", "Driver", "FreeTDS") : std::string("FreeTDS");
  };
  // Where the order-exchange program reads the company folder: [EVoran]
  // PathFile= (read as wide as a setting may be); blank keeps the default.
  accounting::interchange::exchange_services().path_file = []() -> std::string {
    INIFILESPEC* ini = settings_file();
    return ini ? util::trim(ini->GETSTRING("EVoran", "PathFile", std::string(253, ' '))) : std::string();
  };
}

std::span<const HookLeftEmpty> hooks_left_empty() {
  static constexpr HookLeftEmpty kLeft[] = {
      // Users and access rights.
      // E-mail.
      {"transfer::TransferServices::removable_media", "",
       "the default lists the mounted writable removable disks of this machine"},
      {"backup::BackupServices::removable_media", "",
       "the default lists the mounted writable removable disks of this machine"},
      {"backup::BackupServices::today", "", "the default is the system's date"},
      {"transfer::VendraServices::stock_statement", "",
       "the default calls the Vendra database's stock statement procedure over ODBC"},
      // The main window's command layer and the company's start-up.
      {"app::ShellServices::end_application", "", "the default is the shell's own ENDAPPLICATION"},
      {"ui::SettingsDialogServices::check_data", "",
       "the default runs the catalogue's structure check over the principal's tables"},
      {"ui::SettingsDialogServices::reindex", "", "the default runs the catalogue's index rebuild over the principal's tables"},
      {"ui::SettingsDialogServices::rebuild_godown_stock", "",
       "the default rebuilds the stock per location and shows the rows it could not change"},
      {"app::ShellServices::define_vx_menu", "", "the default is the shell's own menu set-up and principal choice"},
      {"app::ShellServices::principal_browser", "", "the default is the program's own principal list"},
      {"app::ShellServices::main_option_window", "", "the default is the program's own option panel"},
      {"app::DesktopColors::get", "the Qt renderer's palette",
       "this desktop has no system colours to read; the shell's colours stay its own until the palette stands in"},
      {"app::DesktopColors::set", "the Qt renderer's palette",
       "this desktop has no system colours to set; the shell's colours stay its own until the palette stands in"},
      {"accounting::yearend::ClosingServices::balvalid", "the stock-balance validation",
       "the closing leaves the stock balances as it carried them until the stock-balance validation is built"},
      {"app::ini_viewer", "the outside-program commands",
       "the text viewer that stands in for the system's editor is not built yet"},
      // Hooks whose built-in default is the program's own provider.
      {"util::Services::open_table", "", "the default creates the table class by name, as the program wants"},
      {"data::constant_reader", "",
       "the default reads the program's global constants, whichever object is installed when a spec is made"},
      {"ui::FrameworkServices::calculator", "", "the default starts the calculator through the host"},
      {"ui::FrameworkServices::screen_size", "", "the default is FULLWINSIZE, the screen the window sizing reads"},
      {"ui::GridServices::select_columns", "", "the default is the program's own selection window"},
      {"ui::SettingsDialogServices::ask_password", "", "the default asks for the installation's constants password"},
      {"ui::SettingsDialogServices::save_constants", "", "the default is the settings store's SAVEVXCONST"},
      {"ui::SettingsDialogServices::quit", "", "the default sends the shell's TBQUIT"},
      {"ui::SettingsDialogServices::rebuild_batch", "", "the default runs the catalogue's creation mode on BATCH"},
      {"ui::ColourPageServices::apply", "", "the default sends the shell's colour methods"},
      {"ui::SettingsDialogServices::make_page", "", "the default creates the page class by name"},
      {"ui::SettingsDialogServices::renumber_vat_invoices", "", "the default is UPDALLVIHTBL"},
      {"ui::browser_maker", "", "the default creates the list class by name with its owner and options"},
      {"ui::lookup_list_factory", "", "the default creates the list class by name over the field's server"},
      {"app::ErrorHandlerServices::error_box", "", "the default goes through the program's message boxes"},
      {"app::ErrorHandlerServices::end_program", "", "the default ends the process with the code"},
  };
  return kLeft;
}

}  // namespace quim::app
