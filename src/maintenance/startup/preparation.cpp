#include "maintenance/startup/preparation.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "accounting/ledgerfaults.h"
#include "accounting/engine/journal.h"
#include "accounting/billlinks.h"
#include "data/catalog.h"
#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "data/inventory/stock/batch.h"
#include "data/nodetable.h"
#include "data/notices.h"
#include "data/opened_table.h"
#include "data/praxconst.h"
#include "data/repconst.h"
#include "data/settings_store.h"
#include "data/trnlog.h"
#include "data/verinfo.h"
#include "inventory/nearexpiry.h"
#include "mail/schedpass.h"
#include "maintenance/corruption/corruption.h"
#include "maintenance/defaults/defaults.h"
#include "maintenance/startup/principals.h"
#include "maintenance/startup/yizconv.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/windows/mainmenu.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::maintenance::startup {

using rt::Symbol;
using rt::Usual;

namespace {

bool exists(std::string_view file) { return util::find_file(util::in_default_dir(file)).has_value(); }

// Sends a command of the shell when it has one; nil otherwise.
Usual send_if(gui::Window& shell, const char* name, std::initializer_list<Usual> args = {}) {
  if (shell.destroyed() || !shell.has_method(Symbol(name))) return Usual();
  return shell.send(Symbol(name), std::vector<Usual>(args));
}

bool transfer_mode() { return settings::vxconst().ORXSALETRANSFER; }

// A field of an object read by name when its class has one.
bool logic_field(rt::Object& o, const char* name) {
  if (!o.has_access(Symbol(name))) return false;
  const Usual v = o.get(Symbol(name));
  return v.is_logic() && v.as_logic();
}

void status(gui::Window& shell, std::string_view text) { send_if(shell, "STATUSMESSAGE", {Usual(std::string(text))}); }

void install_main_menu(gui::ShellWindow& shell) {
  rt::Ref<rt::Object> m = util::GETMAINMENU();
  if (auto menu = rt::ref_cast<gui::Menu>(m)) {
    ui::apply_user_menu_rights(*menu);
    shell.set_menu(menu);
  }
}

void menu_system_control(gui::ShellWindow& shell) {
  if (const rt::Ref<gui::Menu>& m = shell.menu(); m && m->has_method(Symbol("SYSTEMCONTROL")))
    m->send(Symbol("SYSTEMCONTROL"));
}

void copy_settings() {
  const settings::SYSCONSTCLASS& sys = settings::sysconst();
  settings::set_global("SALESINBOX", Usual(sys.SALESINBOX));
  settings::set_global("PURCHINBOX", Usual(sys.PURCHINBOX));
  settings::set_global("STQTYWIDTH", Usual(static_cast<std::int64_t>(sys.STQTYWIDTH)));
  settings::set_global("PDBOXWIDTH", Usual(static_cast<std::int64_t>(sys.PDBOXWIDTH)));
  settings::set_global("DISCWIDTH", Usual(static_cast<std::int64_t>(sys.DISCWIDTH)));
  settings::set_global("DISCTYPE", Usual(sys.DISCTYPE));
  settings::set_global("EDTDISCTYPE", Usual(sys.EDTDISCTYPE));
  settings::set_global("INVREMWIDTH", Usual(static_cast<std::int64_t>(sys.INVREMWIDTH)));
  settings::set_global("CARGOWIDTH", Usual(static_cast<std::int64_t>(sys.CARGOWIDTH)));
  settings::set_global("STRATEWIDTH", Usual(static_cast<std::int64_t>(sys.STRATEWIDTH)));
}

// Step 7: the version of the data against the running one. False when the
// user chose not to go on with corrupted data.
bool check_version(gui::ShellWindow& shell, const ShellSteps& steps) {
  std::string prefix;
  const std::string current = data::CVERSION2CVERID(steps.version ? steps.version() : std::string(), prefix);
  bool older = true;
  {
    data::OpenedTable<data::VERINFO> versions({.quiet = true});
    if (!versions) return true;
    versions->SETFILTER(Usual("VERWINFLAG .and. VERPKFLAG='VX'"));
    versions->GOBOTTOM();
    const bool none = versions->EOF_();
    older = older_data(none ? std::string() : rt::text_or_empty(versions->FIELDGET(Usual("VERID"))), current, !none);
    versions->CLEARFILTER();
  }
  if (older && !transfer_mode() && corruption::CHECKCORRUPTION(shell)) {
    if (steps.quit) steps.quit();
    return false;
  }
  return true;
}

// The catalogue's creation of missing files, over the tables this program
// has classes for: the catalogue also names the designer's and the mailing
// list's tables, which would each be reported as unknown at every new
// company.
void create_missing_files() {
  data::TBFILESYSTEM all;
  rt::Array known;
  for (const Usual& e : all.AFILELIST.items()) {
    if (!e.is_array() || e.as_array().empty()) continue;
    const std::string name = util::trim(rt::text_or_empty(e.as_array()[1]));
    if (data::create_table(Symbol(name), data::unopened())) known.add(e);
  }
  data::TBFILESYSTEM(Usual(known)).SHOW(Usual("D"));
}

void create_missing_data(gui::ShellWindow& shell) {
  create_missing_files();
  send_if(shell, "CREATEACDATA");
  defaults::CREATEVXDATA(false);
}

void sales_history(gui::ShellWindow& shell) {
  if (!settings::vxconst().HISTORY) return;
  if (!exists(file_prefix() + "HISTORY.dbf")) create_missing_data(shell);
  std::int64_t count = 0;
  {
    data::OpenedTable<data::DBFSERVER> history(data::create_table(Symbol("HISTORY"), data::unopened()),
                                               {.optional = true, .quiet = true});
    if (history) count = history->LASTREC();
  }
  if (count == 0 && settings::sysconst().LYHISTORY) {
    ui::boxes::info(&shell, "Information", history_text());
    send_if(shell, "HISTORYWINDOW");
  }
}

void reminders(gui::ShellWindow& shell) {
  if (!exists("REMIND.DBF") || !rt::class_exists(Symbol("REMAINDERBROWSER")) || !exists("REMIND.CDX")) return;
  rt::Ref<rt::Object> list = rt::create_object(Symbol("REMAINDERBROWSER"));
  auto* w = dynamic_cast<gui::Window*>(list.get());
  if (!w) return;
  gui::Window::construct(*w, rt::Ref<gui::Window>(&shell));
  w->send(Symbol("SHOW"), {Usual(0)});
  const rt::Date today = settings::global_date("CURRENTDATE");
  w->send(Symbol("SETSCOPE"), {Usual(today.day()), Usual(today.month()), Usual(today.year()), Usual(true)});
}

constexpr const char* kLockPeriodMark = "LOCKEXDAYS";

}  // namespace

std::string file_prefix() {
  if (!settings::has_sysconst() || !settings::sysconst().MULTIPCOMP || !settings::has_vxconst()) return {};
  const std::string code = util::trim(settings::vxconst().PCOMP);
  return code.empty() || code == "1" ? std::string() : code.substr(0, 1);
}

bool older_data(std::string_view stored_id, std::string_view current_id, bool has_record) {
  if (!has_record) return true;
  auto number = [](std::string_view id) {
    std::string t = util::trim(id);
    if (t.size() < 9) t.append(9 - t.size(), '0');
    return util::read_number(t);
  };
  return number(stored_id) < number(current_id);
}

SeriesLists series_lists(const std::vector<std::string>& principal_codes) {
  SeriesLists s;
  for (const std::string& c : principal_codes) {
    for (const char* k : {"C", "S", "A", "O", "P", "I"}) s.TRANSERIES += c + k + "\\";
    for (const char* k : {"o", "t", "m"}) s.TRANRETSR += c + k + "\\";
  }
  return s;
}

bool constants_file_present(gui::ShellWindow& shell) {
  if (!settings::has_vxconst()) return true;
  const std::string constants = util::DEFAULTDIR(util::trim(settings::vxconst().CONSTDBF), std::nullopt, "DBF");
  if (util::find_file(constants)) return true;
  util::error_box("The company's constants file " + constants + " is missing.");
  // Back to the company list once the opening that got here is over.
  rt::Ref<gui::Window> keep(&shell);
  shell.post([keep] { send_if(*keep, "CHANGECOMPANY"); });
  return false;
}

bool CHECKBHWIDTH(gui::Window& shell) {
  data::OpenedTable<data::inventory::BATCH> batches({.quiet = true});
  if (!batches) return true;
  const long global_width = settings::global_long("BHNOWIDTH");
  long width = -1;
  const rt::Array structure = batches->DBSTRUCT();
  for (const Usual& f : structure.items()) {
    const rt::Array field = f.as_array();
    if (rt::upper_ascii(util::trim(field[1].str())) != "BHNO") continue;
    const long w = field[3].as_long();
    if (w != global_width) {
      width = w;
      break;
    }
  }
  batches.close();
  if (width < 0) return true;
  if (width > settings::sysconst().BHNOWIDTH) {
    data::RESVXCONST();
    settings::sysconst().BHNOWIDTH = static_cast<std::int32_t>(width);
    data::SAVEVXCONST();
    status(shell, "Updating Batch Width Please Wait.....");
    data::RESPRAXCONST();
    settings::set_global("BHNOWIDTH", Usual(static_cast<std::int64_t>(width)));
    data::SAVEPRAXCONST();
  }
  send_if(shell, "CHECKDBFFORVARIFY");
  send_if(shell, "CREATENTX", {Usual(true), Usual(false)});
  return true;
}

std::string_view locality_city() { return "PUNE"; }

const std::vector<std::string>& locality_names() {
  static const std::vector<std::string> names = {
      "AUNDH",        "BANER",        "BHOSARI",      "BIBWEWADI",  "BUDHWAR PETH", "CAMP",
      "DECCAN",       "DHANKAWADI",   "HADAPSAR",     "KATRAJ",     "KONDHWA",      "KOTHRUD",
      "MARKET YARD",  "NANA PETH",    "PIMPRI",       "RASTA PETH", "SADASHIV PETH", "SHIVAJINAGAR",
      "SWARGATE",     "VISHRANTWADI", "WAKAD",        "WANOWRIE",   "YERAWADA",
  };
  return names;
}

bool ADDLOCALITYINMASTER() {
  data::OpenedTable<data::DBFSERVER> places(data::create_table(Symbol("LOCALITY"), data::unopened()),
                                            {.order = Usual("LOC_NM"), .optional = true, .quiet = true});
  if (!places || places->LASTREC() != 0) return true;
  for (const std::string& name : locality_names()) {
    const std::string key = rt::upper_ascii(name);
    if (places->SEEK(Usual(key))) continue;
    if (!places->APPEND()) continue;
    places->FIELDPUT(Usual("LOCNAME"), Usual(key));
    places->COMMITANDUNLOCK();
  }
  return true;
}

bool convert_lock_period() {
  rt::Array mark{Usual(rt::Array{Usual(kLockPeriodMark), Usual(false), Usual(false), Usual(), Usual("L")})};
  data::READSYSPARAMETERS(mark);
  if (mark[1].as_array()[4].is_string() && mark[1].as_array()[4].str() == "T") return false;
  bool changed = false;
  if (settings::sysconst().LOCKEXMONTH <= 12) {
    data::RESVXCONST();
    settings::sysconst().LOCKEXMONTH *= 30;
    data::SAVEVXCONST();
    changed = true;
  }
  rt::Array done{Usual(rt::Array{Usual(kLockPeriodMark), Usual(true), Usual(true), Usual(), Usual("L")})};
  data::UPDATESYSPARAMETERS(done, true);
  return changed;
}

std::string history_text() {
  const std::vector<std::string> lines = {
      "For number of days",
      "",
      "Please Enter Number Of Days to update data in history ,",
      "When you Select Daily Posting, your data will be update ",
      "from (The Posting Date - Number Of Days) in history. ",
      "Like Posting Date is 10/07/2008 and No. Of Days is 3 ,",
      "it will Update till  07/07/2008 in history ",
      "Remember Daily Posting,Sales,Sales Return ",
      "are lock upto dated 07/07/2008 and you will also  ",
      "not Change No. of Days After Selection.",
      "",
      std::string(30, '_'),
      "For Company Selection",
      "",
      "Select Company Information Year Wise Sequentially to Update History",
      "Like First Year 2005-2006 ,Second Year 2006-2007 Etc.",
  };
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += "\r\n";
    text += lines[i];
  }
  return text;
}

bool CHECKVXDATASECURITY(gui::ShellWindow& shell, const ShellSteps& steps) {
  if (!settings::has_sysconst() || !settings::has_vxconst() || !settings::has_globalconst()) return false;
  rt::Ref<gui::Window> keep(&shell);
  settings::VXCONSTCLASS& vx = settings::vxconst();
  settings::SYSCONSTCLASS& sys = settings::sysconst();

  // 1-2: reports only, and the settings the windows read from the globals.
  if (logic_field(vx, "REPORTSONLY")) settings::set_global("REPORTSONLY", Usual(true));
  copy_settings();
  // 3: a company without its constants file goes no further.
  if (!constants_file_present(shell)) return false;
  // A posting a dead station left half written is undone before anything
  // reads the books.
  const std::vector<std::string> undone = accounting::engine::recover_interrupted_postings();
  for (const std::string& line : undone) data::notice_error(line);
  // After an undone posting the books are checked whole; each fault found
  // goes to the error log in words.
  if (!undone.empty())
    for (const std::string& fault : accounting::ledger_faults()) data::inventory::log_line("Ledger: " + fault);
  // 4: the data source's main menu.
  install_main_menu(shell);

  // 5: the steps that need the constants.
  settings::set_global("ISVXRUNNING", Usual(true));
  vx.LOCKINVOICE = true;
  if (vx.CNFFLAG) {
    send_if(shell, "DEFINECNFCONST");
    menu_system_control(shell);
  }
  // 6: the principal and the series lists, built afresh.
  settings::set_global("CURPRINCIPLE", Usual(sys.MULTIPCOMP ? vx.PCOMP : std::string("1")));
  const SeriesLists lists = series_lists(all_principal_codes());
  settings::set_global("TRANSERIES", Usual(lists.TRANSERIES));
  settings::set_global("TRANRETSR", Usual(lists.TRANRETSR));

  const std::string prefix = file_prefix();
  const bool accounts = exists("ACCOUNT.DBF"), products = exists(prefix + "PRODUCT.DBF");
  // 7: the version of the data.
  if ((accounts || products) && !check_version(shell, steps)) return false;
  // 8: a company without its masters gets them.
  if (!accounts || !products) create_missing_data(shell);
  // 9: the stations' marker table afresh.
  data::GLOBALCLOSE();
  data::GLOBALOPEN();
  // 10: the batch-number width of the principal's own batch file.
  if (exists(prefix + "BATCH.DBF")) CHECKBHWIDTH(shell);
  if (shell.destroyed()) return false;
  // 11: the sales history.
  sales_history(shell);

  // 12: login and version record.
  bool version_updated = false;
  if (transfer_mode()) {
    menu_system_control(shell);
  } else {
    if (!vx.CNFFLAG) {
      send_if(shell, "GETUSERID");
      if (shell.destroyed()) return false;
      data::CHECKLOGTBL(Usual(1500), Usual("SYSTEM->FACILITY->VIEWLOG"));
    }
    if (steps.record_version) version_updated = steps.record_version(util::DEFAULTDIR(prefix + "Product.dbf"), prefix);
  }
  // 13-14: the first-run upgrades of a new version.
  if (version_updated) {
    const std::string station = rt::upper_ascii(util::trim(steps.station ? steps.station() : std::string()));
    if (station == locality_city()) ADDLOCALITYINMASTER();
    if (vx.YIZFLAG) CONVYIZFROMDOSTOWIN();
  }
  // 15: the mail queue.
  mail::run_scheduled_mailing();
  // 16-18: categories, import formats, location and series.
  if (exists(prefix + "LOCKDTL.DBF") && exists(prefix + "LOCKDTL.CDX") && exists(prefix + "CATMST.DBF") &&
      exists(prefix + "CATMST.CDX"))
    defaults::CREATEPDCATAGORY();
  if (exists("IMCSVHDR.DBF") && exists("IMCSVHDR.CDX")) defaults::CREATEQUIMFORMAT();
  defaults::UPDATESERIESLOCATION();
  // 19: the report constants, and the rows they lack.
  data::RESVXREPCONST();

  // 20: the lock period in days.
  convert_lock_period();
  // 21: the release notes.
  send_if(shell, "CREATEWHATSNEW");
  // 22: the ledger's bill links.
  if (exists("GLLINK.DBF") && exists("GLLINK.CDX")) accounting::GLLINKUPD(true);
  // 23: the option panel, modeless.
  if (!vx.CNFFLAG && !sys.HIDEMENUWINDOW && steps.option_panel) steps.option_panel();
  // 24: the reminders, when the program has a list for them.
  reminders(shell);
  // 25: the near-expiry notice.
  bool backup = true;
  inventory::GETNEAREXP(sys.EXPLIMIT, backup);
  // 26: the parameter rows the company lacks.
  {
    rt::Array none;
    data::UPDATESYSPARAMETERS(none);
    rt::Array none_too;
    data::UPDATEREPPARAMETERS(none_too);
  }
  // 27: the opening-balance differences, for a super user who asks for them.
  if (settings::global_logic("SUPERUSER") && settings::global_logic("USERSUPER") &&
      settings::global_logic("SHOWOPBALDIFF"))
    send_if(shell, "OPBALDIFFWIN");
  // 28: the backup offered at start, last.
  send_if(shell, "BACKUPDATAATAPPSTART");
  return true;
}

}  // namespace quim::maintenance::startup
