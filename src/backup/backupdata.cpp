#include "backup/backupdata.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "backup/backup_files.h"
#include "company/company.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "data/praxconst.h"
#include "platform/gui/dialog_template.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "settings/vxconst.h"
#include "ui/controls/edits.h"
#include "ui/controls/pickedits.h"
#include "ui/dialogs/paramcontrol.h"
#include "ui/windows/dlgtemplate.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/savedparams.h"
#include "util/strings.h"

namespace quim::backup {

namespace fs = std::filesystem;
using rt::Array;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {


std::string in_folder(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  return folder.back() == '/' ? folder + std::string(name) : folder + "/" + std::string(name);
}

Usual spec(rt::Ref<rt::Object> s) { return Usual(std::move(s)); }

const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
std::string weekday_name(rt::Date d) { return d.empty() ? std::string() : kWeekdays[d.dow() - 1]; }

// The last-write date of a file; empty when there is none.
rt::Date file_date(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  return rt::Date::from_ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// The saved settings of the company folder, read as texts.
std::vector<std::string> read_saved(std::string_view key, std::size_t n) {
  std::vector<Usual> v(n);
  util::RESTPARAMSREP(key, v);
  std::vector<std::string> out;
  for (const Usual& u : v) out.push_back(util::trim(rt::text_or_empty(u)));
  return out;
}

void text_to(gui::Control* c, const std::string& s) {
  if (c) c->set_value(Usual(s));
}

// Register the controls the parameter windows here use by class name.
void register_param_controls() {
  if (!ui::param_control_maker(Symbol("TBFOLDERDIALOGSLE")))
    ui::register_param_control(Symbol("TBFOLDERDIALOGSLE"), [](Symbol name) {
      return rt::Ref<gui::Control>(rt::make_ref<ui::TBFOLDERDIALOGSLE>(name.name()));
    });
}

}  // namespace

// ============================================================ services

BackupServices& backup_services() {
  static BackupServices s;
  return s;
}

rt::Date today() { return backup_services().today ? backup_services().today() : rt::Date::today(); }

rt::Date working_date() { return settings::global_date("CURRENTDATE", today()); }

std::string program_folder() {
  const std::string& p = util::program_dir();
  return p.empty() ? std::string(".") : os::native_path(p);
}

std::string current_company_folder() {
  const std::string stored = backup_services().company_folder ? backup_services().company_folder() : std::string();
  if (!util::trim(stored).empty()) return local_folder(stored, program_folder());
  return os::native_path(rt::settings().default_dir);
}

std::vector<Drive> offered_drives(bool all) {
  std::vector<Drive> out;
  const std::vector<os::Medium> media =
      backup_services().removable_media ? backup_services().removable_media() : os::removable_media();
  for (const os::Medium& m : media) out.push_back({m.mount_point, m.mount_point, true});
  if (all) out.push_back({kLocalDisk, program_folder(), false});
  return out;
}

std::string saved_backup_tool() {
  const std::string t = read_saved("WBKUPAPP.REP", 1)[0];
  return t.empty() ? std::string("PKZIP") : t;
}

// ============================================================ disk sets

bool CHECK_DRIVE(const std::string& drive, const std::string& folder) {
  for (;;) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (os::probe_writable(folder, probe_name()) == 0) return true;
    const std::string line = "There is no disk in Drive " + drive + ".";
    const std::size_t width = std::max<std::size_t>(41, line.size());
    const std::size_t pad = (width - line.size()) / 2;
    const std::string text = std::string(pad, ' ') + line + std::string(width - line.size() - pad, ' ') +
                             "\r\nInsert Disk in drive, and then try again.";
    if (!util::retry_cancel_box("ALERT", text)) return false;
  }
}

bool removable_set_steps(int mode, const std::string& drive, const std::string& folder, const std::string& archive) {
  const rt::Date now = today();
  const std::string ask = mode == 1 ? "Insert the floppy of " + weekday_name(now) + " Backup Disk Set in Drive " + drive +
                                          " .\r\nThen Press Ok to Continue"
                                    : "Insert the floppy of Monthly Backup Disk Set in Drive " + drive +
                                          " .\r\nThen Press Ok to Continue";
  if (!util::ok_cancel_box("Alert", ask)) return false;
  if (!CHECK_DRIVE(drive, folder)) return false;
  const rt::Date made = file_date(archive);
  if (made.empty()) return util::yes_no_box("Alert", "You are using new floppy to take backup");
  if (mode == 1 && made.dow() != now.dow()) {
    const std::string text = "This floppy is not from " + weekday_name(now) + " backup set. It is from " +
                             weekday_name(made) + " backup set. Please Insert the floppy from " + weekday_name(now) +
                             " backup set or a new floppy. \r\nThen Press Ok to Continue and Cancel to Quit.";
    if (!util::ok_cancel_box("Alert", text)) return false;
  }
  return true;
}

// ============================================================ BACKUPDATA

BACKUPDATA::BACKUPDATA() = default;
BACKUPDATA::~BACKUPDATA() = default;

gui::Window* BACKUPDATA::window() const {
  gui::Window* w = window_.lock();
  return w && !w->destroyed() ? w : nullptr;
}

ui::ParamWindowBase* BACKUPDATA::param_window() const { return dynamic_cast<ui::ParamWindowBase*>(window()); }

const Drive* BACKUPDATA::chosen() const {
  for (const Drive& d : drives_)
    if (d.label == DRIVEL) return &d;
  return nullptr;
}

void BACKUPDATA::fill_companies() {
  companies_.clear();
  rt::SettingGuard in_program_folder(&rt::RunSettings::default_dir, program_folder());
  data::OpenedTable<company::COMPANY> list({.access = data::Access::ReadOnly, .order = Usual("CO_NM"), .optional = true,
                                            .quiet = true});
  if (!list) return;
  for (list->GOTOP(); !list->EOF_(); list->SKIP()) {
    const std::string name = util::trim(rt::text_or_empty(list->FIELDGET(Usual("CONAME"))));
    if (name.rfind("###", 0) == 0) continue;  // hidden companies
    companies_.push_back({name, util::trim(rt::text_or_empty(list->FIELDGET(Usual("CODIR")))),
                          util::trim(rt::text_or_empty(list->FIELDGET(Usual("COSTATION"))))});
  }
}

bool BACKUPDATA::SHOW(rt::Ref<gui::Window> owner, int mode, const std::string& caption, const std::string& file_name,
                      bool all_drives, const std::string& extension, bool ask_month, const std::string& data_folder,
                      const std::string& company_name, const std::string& ok_caption,
                      const std::string& exit_caption) {
  rt::Ref<BACKUPDATA> keep(this);
  register_param_controls();
  owner_ = owner;
  BACKUP = mode;
  CFILENAME = file_name.empty() ? std::string("VxData") : file_name;
  LALLDRIVES = all_drives;
  CEXT = extension.empty() ? std::string(".Zip") : extension;
  LASKMNTH = ask_month && mode != 3;
  ASKCOMPANY = util::trim(data_folder).empty();
  MDATADIR = util::trim(data_folder);
  drives_ = offered_drives(LALLDRIVES);

  rt::Ref<ui::PARAMETERWINDOW> modal;
  rt::Ref<ui::PARAMETERDATAWINDOW> modeless;
  ui::ParamWindowBase* w = nullptr;
  if (ASKCOMPANY) {
    modeless = rt::make_ref<ui::PARAMETERDATAWINDOW>();
    gui::Window::construct(*modeless, owner);
    window_ = gui::WeakWindow(modeless.get());
    w = modeless.get();
  } else {
    modal = rt::make_ref<ui::PARAMETERWINDOW>();
    gui::Window::construct(*modal, owner);
    window_ = gui::WeakWindow(modal.get());
    w = modal.get();
  }
  double row = 1;
  if (ASKCOMPANY) {
    fill_companies();
    Array rows;
    for (const CompanyRow& c : companies_) rows.add(Usual(Array{Usual(c.name), Usual(c.name)}));
    w->ADDPARAM(row, 2L, "Company Name", 15L, Symbol("MCOMPANY"), 40L, Usual(MCOMPANY),
                spec(rt::make_ref<data::CHARACTER40>()), Symbol("TBCOMBOBOX"), Usual(rows));
  } else {
    w->ADDPARAM(row, 2L, "Company Name", 15L, Symbol("MCOMPANYNAME"), 40L, Usual(company_name),
                spec(rt::make_ref<data::CHARACTER40>()), Symbol("TBSINGLELINEEDIT"));
  }
  if (mode != 3 && LASKMNTH) {
    Array months;
    MMONTH = util::GETMONTHARRAY(months);
    Array rows;
    for (std::size_t i = 1; i <= months.size(); ++i) {
      const Usual& m = months[i];
      if (!m.is_array() || m.as_array().size() < 2) continue;
      rows.add(Usual(Array{m.as_array()[1], m.as_array()[2]}));
    }
    w->ADDPARAM(++row, 2L, "Station", 15L, Symbol("MSTATION"), 22L, Usual(MSTATION),
                spec(rt::make_ref<data::CHARACTER20>()), Symbol("TBSINGLELINEEDIT"));
    w->ADDPARAM(++row, 2L, "Backup Month", 15L, Symbol("MMONTH"), 12L, Usual(MMONTH),
                spec(rt::make_ref<data::CHARACTER20>()), Symbol("TBCOMBOBOX"), Usual(rows));
  }
  if (mode != 3) {
    Array rows;
    for (const Drive& d : drives_) rows.add(Usual(Array{Usual(d.label), Usual(d.label)}));
    // The list shows mount points, which are longer than a drive letter.
    w->ADDPARAM(++row, 2L, "Drive Letter", 15L, Symbol("DRIVEL"), 24L, Usual(DRIVEL),
                spec(rt::make_ref<data::CHARACTER40>()), Symbol("TBCOMBOBOX"), Usual(rows));
    // Paths here run longer than 40 characters: the field takes a whole one.
    w->ADDPARAM(++row, 2L, "Specify Path", 15L, Symbol("PATH"), 40L, Usual(PATH),
                spec(rt::make_ref<data::CHARACTERFS>(254)), Symbol("TBSINGLELINEEDIT"), {}, {}, {},
                Symbol("TBFOLDERDIALOGSLE"));
  }
  w->ADDPARAM(row + 0.5, 1L, "", 1L, Symbol("EMPTYLINE"), 1L, {}, {}, Symbol("TBFIXEDTEXT"));
  w->DRAWPARAM(Usual(caption), Usual(Array{Usual(0L), Usual(0L)}), Usual(rt::Ref<rt::Object>(this)), {}, {}, {},
               Usual(true));
  if (!window()) return false;
  if (!ok_caption.empty()) w->OKBUTTONCAPTION(ok_caption);
  if (!exit_caption.empty()) w->EXITBUTTONCAPTION(exit_caption);
  BACKUPOK = false;
  if (modal) {
    modal->SHOW(Usual());
    if (!modal->destroyed()) modal->DESTROY();
    return BACKUPOK;
  }
  open_window_ = rt::Ref<gui::Window>(modeless.get());
  modeless->SHOW();
  return false;
}

bool BACKUPDATA::DESTROY() {
  open_window_ = nullptr;
  return true;
}

bool BACKUPDATA::POSTINIT() {
  ui::ParamWindowBase* w = param_window();
  if (!w) return true;
  if (BACKUP == 1 || BACKUP == 2) {
    const std::vector<std::string> saved = read_saved("WBACKUP.REP", 2);
    DRIVEL = saved[0];
    PATH = saved[1];
  }
  BACKUPAPP = saved_backup_tool();
  if (BACKUP == 1 || BACKUP == 2) {
    if (!chosen() && !drives_.empty()) {
      // A drive not offered now (a disk taken out): the first one offered.
      DRIVEL = drives_.front().label;
      if (PATH.empty()) PATH = drives_.front().root;
    }
    if (gui::Control* d = w->GETCONTROL(Symbol("DRIVEL"))) {
      const auto& items = d->items();
      for (std::size_t i = 0; i < items.size(); ++i)
        if (rt::text_or_empty(items[i].value) == DRIVEL) d->set_selection(static_cast<int>(i));
      d->set_value(Usual(DRIVEL));
    }
    if (gui::Control* p = w->GETCONTROL(Symbol("PATH"))) {
      p->set_value(Usual(PATH));
      const Drive* d = chosen();
      p->set_enabled(!(d && d->removable));
    }
  }
  if (!ASKCOMPANY) {
    if (gui::Control* c = w->GETCONTROL(Symbol("MCOMPANYNAME"))) c->set_enabled(false);
  }
  if (LASKMNTH) {
    if (gui::Control* c = w->GETCONTROL(Symbol("MSTATION"))) c->set_enabled(false);
    if (gui::Control* m = w->GETCONTROL(Symbol("MMONTH"))) {
      const auto& items = m->items();
      for (std::size_t i = 0; i < items.size(); ++i)
        if (util::trim(items[i].text) == util::trim(MMONTH)) {
          m->set_selection(static_cast<int>(i));
          m->set_value(items[i].value);
        }
    }
  }
  return true;
}

bool BACKUPDATA::LISTBOXSELECT() {
  ui::ParamWindowBase* w = param_window();
  if (!w) return true;
  // The company list is a list too: a company picked is validated.
  if (ASKCOMPANY) {
    const std::string picked = util::trim(rt::text_or_empty(w->GETPARAMVALUE(Symbol("MCOMPANY"))));
    if (picked != MCOMPANY) {
      MCOMPANY = picked;
      return TBSLEVALID_MCOMPANY();
    }
  }
  gui::Control* drive = w->GETCONTROL(Symbol("DRIVEL"));
  if (!drive) return true;
  DRIVEL = util::trim(rt::text_or_empty(w->GETPARAMVALUE(Symbol("DRIVEL"))));
  drive->set_value(Usual(DRIVEL));
  const Drive* d = chosen();
  if (gui::Control* p = w->GETCONTROL(Symbol("PATH")); p && d) {
    const std::string last = last_name(MDATADIR);
    p->set_value(Usual(in_folder(d->root, "Backup/") + last));
    p->set_enabled(true);
  }
  return true;
}

bool BACKUPDATA::TBSLEVALID_MCOMPANY() {
  ui::ParamWindowBase* w = param_window();
  if (!w || !ASKCOMPANY) return true;
  const CompanyRow* row = nullptr;
  for (const CompanyRow& c : companies_)
    if (c.name == MCOMPANY) row = &c;
  if (!row) return true;
  MDATADIR = row->folder;
  if (LASKMNTH) text_to(w->GETCONTROL(Symbol("MSTATION")), row->station);
  if ((BACKUP == 1 || BACKUP == 2) && !MDATADIR.empty()) {
    const std::string drive = util::trim(rt::text_or_empty(w->GETPARAMVALUE(Symbol("DRIVEL"))));
    DRIVEL = drive;
    const Drive* d = chosen();
    // A removable set's folder stays as it is.
    if (d && !d->removable) text_to(w->GETCONTROL(Symbol("PATH")), in_folder(d->root, "Backup/") + last_name(MDATADIR));
  }
  return true;
}

bool BACKUPDATA::UPDATEPARAM() {
  ui::ParamWindowBase* w = param_window();
  if (!w) return true;
  rt::Ref<BACKUPDATA> keep(this);
  if (ASKCOMPANY) {
    // The folder of the company picked; the fields stay as the user left them.
    MCOMPANY = util::trim(rt::text_or_empty(w->GETPARAMVALUE(Symbol("MCOMPANY"))));
    for (const CompanyRow& c : companies_)
      if (c.name == MCOMPANY) MDATADIR = c.folder;
  }
  if (BACKUP == 1 || BACKUP == 2) {
    DRIVEL = util::trim(rt::text_or_empty(w->GETPARAMVALUE(Symbol("DRIVEL"))));
    PATH = rt::text_or_empty(w->GETPARAMVALUE(Symbol("PATH")));
    if (util::trim(PATH).empty()) {
      util::error_box("Enter Path");
      return false;
    }
  }
  if (LASKMNTH) {
    MSTATION = util::trim(rt::text_or_empty(w->GETPARAMVALUE(Symbol("MSTATION"))));
    if (gui::Control* m = w->GETCONTROL(Symbol("MMONTH")); m && m->selection() >= 0 &&
                                                          static_cast<std::size_t>(m->selection()) < m->items().size()) {
      const auto& item = m->items()[static_cast<std::size_t>(m->selection())];
      MMONTH = util::trim(item.text);
      MDATE = item.value.is_date() ? item.value.as_date() : rt::Date();
    }
  }
  PATH = util::trim(PATH);
  BACKUPAPP = "PKZIP";
  if (BACKUP == 1 || BACKUP == 2) {
    const Usual saved[] = {Usual(DRIVEL), Usual(PATH)};
    util::SAVEPARAMSREP("WBACKUP.REP", saved);
  }
  const Usual tool[] = {Usual(BACKUPAPP)};
  util::SAVEPARAMSREP("WBKUPAPP.REP", tool);
  RUN();
  // A backup that could not be made leaves the window open to change the
  // destination; one the user stopped closes it.
  return BACKUPOK || last_message.empty();
}

bool BACKUPDATA::DIRECTHDBACKUP(rt::Ref<gui::Window> owner, const std::string& file_name,
                                const std::string& data_folder) {
  rt::Ref<BACKUPDATA> keep(this);
  BACKUPAPP = saved_backup_tool();
  owner_ = std::move(owner);
  CFILENAME = file_name.empty() ? "VxData" + std::string(today().dow() < 10 ? "0" : "") +
                                      std::to_string(today().dow()) + ".ZIP"
                                : file_name;
  BACKUP = 3;
  LALLDRIVES = false;
  CEXT = ".ZIP";
  LASKMNTH = false;
  ASKCOMPANY = false;
  MDATADIR = local_folder(data_folder, program_folder());
  PATH = MDATADIR;
  DRIVEL = kLocalDisk;
  quiet_ = true;
  RUN();
  return BACKUPOK;
}

BACKUPDATA& BACKUPDATA::RUN() {
  if (BACKUPAPP == "NTBACKUP")
    RUNNTBACKUP();
  else
    RUN7ZIP();
  return *this;
}

std::string BACKUPDATA::archive_path() const {
  const rt::Date working = working_date();
  const std::string daily = archive_of_day(working, CEXT);
  std::string path;
  if (BACKUP == 3) {
    // Without a company the program folder holds the archive.
    path = in_folder(MDATADIR.empty() ? program_folder() : local_folder(MDATADIR, program_folder()), daily);
  } else {
    const Drive* d = chosen();
    const bool removable = d && d->removable;
    std::string name;
    if (removable && BACKUPAPP != "NTBACKUP")
      name = set_name(CFILENAME, CEXT);
    else if (BACKUP == 1 || CFILENAME.find('.') != std::string::npos)
      name = daily;
    else
      name = monthly_name(CFILENAME, today(), CEXT);
    path = in_folder(local_folder(PATH, program_folder()), name);
  }
  return BACKUPAPP == "NTBACKUP" ? with_bkf_extension(path) : path;
}

bool BACKUPDATA::run_backup() {
  last_message.clear();
  last_archive.clear();
  if (BACKUP == 1) {
    if (const std::string r = month_end_reminder(today()); !r.empty()) util::info_box("", r);
  }
  const Drive* d = chosen();
  const std::string archive = archive_path();
  if ((BACKUP == 1 || BACKUP == 2) && d && d->removable &&
      !removable_set_steps(BACKUP, DRIVEL, local_folder(PATH, program_folder()), archive))
    return false;
  std::string why;
  const std::string company = MDATADIR.empty() ? std::string() : local_folder(MDATADIR, program_folder());
  const std::vector<archive::Member> members = backup_members(program_folder(), company, &why);
  if (!why.empty()) {
    last_message = why;
  } else {
    const BackupOutcome out = make_backup(archive, members);
    if (!out.ok) last_message = out.message;
  }
  if (!last_message.empty()) {
    util::error_box(last_message);
    return false;
  }
  last_archive = archive;
  if (LASKMNTH && !close_month()) return false;
  BACKUPOK = true;
  if (!quiet_) util::info_box("Backup", "The backup was made and read back whole:\r\n" + archive);
  return true;
}

bool BACKUPDATA::close_month() {
  util::warning_box("WARNING", "After Closing,You won't be able to Enter or Modify any data for the month");
  data::RESPRAXCONST();
  const rt::Date lock = settings::global_date("LOCKDATE");
  if (!lock.empty() && !MDATE.empty() && lock >= MDATE) {
    util::info_box("INFORMATION", "Closing Already Done for " + MMONTH);
    return false;
  }
  settings::set_global("LOCKDATE", Usual(MDATE));
  if (!data::SAVEPRAXCONST()) {
    util::error_box("The month could not be closed: the accounting constants could not be saved");
    return false;
  }
  return true;
}

bool BACKUPDATA::RUN7ZIP() { return run_backup(); }

bool BACKUPDATA::RUNNTBACKUP() { return run_backup(); }

const rt::ClassInfo& BACKUPDATA::klass() {
  auto self = [](rt::Object& o) -> BACKUPDATA& { return static_cast<BACKUPDATA&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("BACKUPDATA")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<BACKUPDATA>()); })
          .method("POSTINIT", [self](rt::Object& o, Args) { return Usual(self(o).POSTINIT()); })
          .method("LISTBOXSELECT", [self](rt::Object& o, Args) { return Usual(self(o).LISTBOXSELECT()); })
          .method("TBSLEVALID_MCOMPANY", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MCOMPANY()); })
          .method("UPDATEPARAM", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEPARAM()); })
          .method("RUN", [self](rt::Object& o, Args) {
            self(o).RUN();
            return Usual(self(o).BACKUPOK);
          })
          .method("DESTROY", [self](rt::Object& o, Args) { return Usual(self(o).DESTROY()); })
          .access("BACKUPOK", [self](rt::Object& o) { return Usual(self(o).BACKUPOK); });
  return c;
}

// ============================================================ the prompt at start

namespace {

const gui::Font& start_label_font() {
  static const gui::Font f{"Microsoft Sans Serif", 12, true};
  return f;
}
const gui::Font& start_path_font() {
  static const gui::Font f{"Microsoft Sans Serif", 11, true};
  return f;
}
const gui::Font& start_button_font() {
  static const gui::Font f{"Microsoft Sans Serif", 10, true};
  return f;
}

const gui::DialogTemplate& start_template() {
  using gui::ControlTemplate;
  namespace tpl = gui::tpl;
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "FIXEDTEXT1", "BackUp Path", {8, 12, 70, 13}, 0, 0, -1, &start_label_font()},
      {"TBFOLDERDIALOGSLE", "MPATH", "", {82, 10, 200, 15}, 0, 0, -1, &start_path_font()},
      {"TBPUSHBUTTON", "PBYES", "Yes", {92, 36, 50, 16}, tpl::DefaultButton, 0, -1, &start_button_font()},
      {"TBPUSHBUTTON", "PBNO", "No", {150, 36, 50, 16}, 0, 0, -1, &start_button_font()},
  };
  static const gui::DialogTemplate t{"BackUpDataAtStart", 292, 60, ui::dialog_font(), "Do You Have Back Up?",
                                     controls};
  return t;
}

}  // namespace

void BACKUPDATAATSTART::INIT() {
  ui::TBDIALOGWINDOW::INIT();
  ui::build_template(*this, start_template(), [](const gui::ControlTemplate& t) {
    return t.klass == "TBFOLDERDIALOGSLE" ? rt::Ref<gui::Control>(rt::make_ref<ui::TBFOLDERDIALOGSLE>(t.name))
                                          : rt::Ref<gui::Control>();
  });
  set_caption("Do You Have Back Up?");
}

void BACKUPDATAATSTART::POSTINIT() {
  std::string folder = util::trim(rt::settings().default_dir);
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  text_to(control(Symbol("MPATH")), util::trim(folder));
  set_focus(control(Symbol("PBYES")));
  ui::TBDIALOGWINDOW::POSTINIT();
}

void BACKUPDATAATSTART::SHOW() {
  SHOWINCENTER();
  ui::TBDIALOGWINDOW::SHOW();
}

bool BACKUPDATAATSTART::backup(bool only_when_missing) {
  rt::Ref<BACKUPDATAATSTART> keep(this);
  gui::Control* field = control(Symbol("MPATH"));
  const std::string folder = util::trim(field ? rt::text_or_empty(field->value()) : std::string());
  if (folder.empty()) {
    util::error_box("Enter Path");
    return true;
  }
  const std::string archive = in_folder(local_folder(folder, program_folder()), archive_of_day(working_date(), ".ZIP"));
  if (only_when_missing && os::exists_ci(archive)) {
    DESTROY();
    return true;
  }
  std::string why;
  const std::vector<archive::Member> members = backup_members(program_folder(), current_company_folder(), &why);
  BackupOutcome out;
  if (why.empty()) out = make_backup(archive, members);
  if (!why.empty() || !out.ok) {
    util::error_box(why.empty() ? out.message : why);
    return true;
  }
  LBACKUP = true;
  util::info_box("Backup", "Backup Processing has completed and the backup was tested:\r\n" + archive);
  if (!destroyed()) DESTROY();
  return true;
}

bool BACKUPDATAATSTART::PBYES() { return backup(true); }
bool BACKUPDATAATSTART::PBNO() { return backup(false); }

const rt::ClassInfo& BACKUPDATAATSTART::klass() {
  auto self = [](rt::Object& o) -> BACKUPDATAATSTART& { return static_cast<BACKUPDATAATSTART&>(o); };
  static const rt::ClassInfo c = rt::ClassInfo("BACKUPDATAATSTART", &ui::TBDIALOGWINDOW::klass())
                                     .factory([] { return rt::Ref<rt::Object>(rt::make_ref<BACKUPDATAATSTART>()); })
                                     .method("PBYES", [self](rt::Object& o, Args) { return Usual(self(o).PBYES()); })
                                     .method("PBNO", [self](rt::Object& o, Args) { return Usual(self(o).PBNO()); });
  return c;
}

// ============================================================ FORMATREMOVABLE

ui::ParamWindowBase* FORMATREMOVABLE::param_window() const {
  gui::Window* w = window_.lock();
  return w && !w->destroyed() ? dynamic_cast<ui::ParamWindowBase*>(w) : nullptr;
}

FORMATREMOVABLE& FORMATREMOVABLE::SHOW(rt::Ref<gui::Window> owner) {
  rt::Ref<FORMATREMOVABLE> keep(this);
  drives_ = offered_drives(false);
  auto w = rt::make_ref<ui::PARAMETERDATAWINDOW>();
  gui::Window::construct(*w, owner);
  window_ = gui::WeakWindow(w.get());
  open_window_ = rt::Ref<gui::Window>(w.get());
  Array rows;
  for (const Drive& d : drives_) rows.add(Usual(Array{Usual(d.label), Usual(d.label)}));
  w->ADDPARAM(1L, 2L, "Drive Letter", 15L, Symbol("DRIVEL"), 24L, Usual(DRIVEL),
              spec(rt::make_ref<data::CHARACTER40>()), Symbol("TBCOMBOBOX"), Usual(rows));
  w->ADDPARAM(1.5, 1L, "", 1L, Symbol("EMPTYLINE"), 1L, {}, {}, Symbol("TBFIXEDTEXT"));
  w->DRAWPARAM(Usual("Format Disk"), Usual(Array{Usual(0L), Usual(0L)}), Usual(rt::Ref<rt::Object>(this)));
  if (!w->destroyed()) w->SHOW();
  return *this;
}

bool FORMATREMOVABLE::POSTINIT() {
  ui::ParamWindowBase* w = param_window();
  if (!w) return true;
  if (gui::Control* d = w->GETCONTROL(Symbol("DRIVEL")); d && !d->items().empty()) {
    d->set_selection(0);
    d->set_value(d->items().front().value);
  }
  return true;
}

bool FORMATREMOVABLE::UPDATEPARAM() {
  ui::ParamWindowBase* w = param_window();
  if (!w) return true;
  DRIVEL = util::trim(rt::text_or_empty(w->GETPARAMVALUE(Symbol("DRIVEL"))));
  if (DRIVEL.empty()) {
    util::error_box("Enter Drive Letter");
    return false;
  }
  const Drive* d = nullptr;
  for (const Drive& x : drives_)
    if (x.label == DRIVEL) d = &x;
  if (!CHECK_DRIVE(DRIVEL, d ? d->root : DRIVEL)) return false;
  return RUN();
}

bool FORMATREMOVABLE::RUN() {
  if (gui::Window* w = window_.lock(); w && !w->destroyed()) w->HIDE();
  // Formatting needs the system's privileges, which the program does not
  // ask for: the user formats with the system's own utility.
  util::info_box("Format Disk",
                 "The disk in " + DRIVEL +
                     " takes files. To format it, use the system's disk utility (for example \"Disks\"); "
                     "this program does not format disks.");
  return true;
}

bool FORMATREMOVABLE::DESTROY() {
  open_window_ = nullptr;
  return true;
}

const rt::ClassInfo& FORMATREMOVABLE::klass() {
  auto self = [](rt::Object& o) -> FORMATREMOVABLE& { return static_cast<FORMATREMOVABLE&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("FORMATREMOVABLE")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<FORMATREMOVABLE>()); })
          .method("POSTINIT", [self](rt::Object& o, Args) { return Usual(self(o).POSTINIT()); })
          .method("UPDATEPARAM", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEPARAM()); })
          .method("RUN", [self](rt::Object& o, Args) { return Usual(self(o).RUN()); })
          .method("DESTROY", [self](rt::Object& o, Args) { return Usual(self(o).DESTROY()); });
  return c;
}

// ============================================================ commands

bool DAILYBACKUP(rt::Ref<gui::Window> shell) {
  rt::make_ref<BACKUPDATA>()->SHOW(std::move(shell), 1, "Daily Backup");
  return true;
}

bool MONTHLYBACKUP(rt::Ref<gui::Window> shell) {
  if (settings::has_vxconst() && settings::vxconst().CNFFLAG) {
    const settings::VXCONSTCLASS& v = settings::vxconst();
    std::string prefix;
    const Array& locs = v.CNFLOCARRAY;
    for (std::size_t i = 1; i <= locs.size(); ++i)
      if (util::trim(rt::text_or_empty(locs[i])) == util::trim(v.CNFLOC) && i <= v.CNFPREFIXARRAY.size())
        prefix = util::trim(rt::text_or_empty(v.CNFPREFIXARRAY[i]));
    rt::make_ref<BACKUPDATA>()->SHOW(std::move(shell), 2, "Send Data To HO", "VxData", true, "." + prefix, true);
    return true;
  }
  rt::make_ref<BACKUPDATA>()->SHOW(std::move(shell), 2, "Monthly Backup");
  return true;
}

bool HARDDISKBACKUP(rt::Ref<gui::Window> shell) {
  rt::make_ref<BACKUPDATA>()->SHOW(std::move(shell), 3, "Hard Disk Backup");
  return true;
}

bool FORMATDISK(rt::Ref<gui::Window> shell) {
  rt::make_ref<FORMATREMOVABLE>()->SHOW(std::move(shell));
  return true;
}

bool BACKUPDATAATAPPSTART(rt::Ref<gui::Window> shell, bool& backed_up) {
  backed_up = false;
  if (!backup_services().prompts) return true;
  auto d = rt::make_ref<BACKUPDATAATSTART>();
  gui::Window::construct(*d, std::move(shell));
  d->SHOW();
  backed_up = d->LBACKUP;
  if (!d->destroyed()) d->DESTROY();
  return true;
}

bool BACKUPDATAATAPPEND(rt::Ref<gui::Window> shell, const std::string& file_name) {
  if (!backup_services().prompts) return true;
  if (data::GLOBALISUSEDBYOTHERNODE(false)) {
    data::GLOBALCLOSE();
    return true;
  }
  try {
    data::GLOBALCLOSE();
    const std::string dir = backup_services().company_folder ? backup_services().company_folder() : std::string();
    const std::string name = backup_services().company_name ? backup_services().company_name() : std::string();
    if (util::trim(dir).empty()) return true;
    const bool made = rt::make_ref<BACKUPDATA>()->SHOW(shell, 1, "Daily Backup", file_name, true, ".Zip", false, dir,
                                                       name, {}, "&Quit");
    if (!made) {
      const std::string ext = saved_backup_tool() == "NTBACKUP" ? ".BKF" : ".ZIP";
      const std::string day = archive_of_day(working_date(), ext);
      const auto found = os::find_file_ci(current_company_folder(), day);
      if (!found || file_date(*found) != working_date())
        rt::make_ref<BACKUPDATA>()->DIRECTHDBACKUP(shell, day, dir);
    }
  } catch (const std::exception& e) {
    // The end of the run goes on.
    util::error_box(std::string("The backup at the end could not be made: ") + e.what());
  }
  return true;
}

void register_backup_classes() {
  register_param_controls();
  rt::register_class(BACKUPDATA::klass());
  rt::register_class(BACKUPDATAATSTART::klass());
  rt::register_class(FORMATREMOVABLE::klass());
}

void add_backup_commands(const rt::ClassInfo& shell_class) {
  auto owner = [](rt::Object& o) { return rt::Ref<gui::Window>(static_cast<gui::Window*>(&o)); };
  shell_class.add_method("DAILYBACKUP", [owner](rt::Object& o, Args) { return Usual(DAILYBACKUP(owner(o))); });
  shell_class.add_method("MONTHLYBACKUP", [owner](rt::Object& o, Args) { return Usual(MONTHLYBACKUP(owner(o))); });
  shell_class.add_method("HARDDISKBACKUP", [owner](rt::Object& o, Args) { return Usual(HARDDISKBACKUP(owner(o))); });
  shell_class.add_method("FORMATDISK", [owner](rt::Object& o, Args) { return Usual(FORMATDISK(owner(o))); });
  shell_class.add_method("BACKUPDATAATAPPSTART", [owner](rt::Object& o, Args) {
    bool made = false;
    BACKUPDATAATAPPSTART(owner(o), made);
    return Usual(true);
  });
  shell_class.add_method("BACKUPDATAATAPPEND", [owner](rt::Object& o, Args a) {
    return Usual(BACKUPDATAATAPPEND(owner(o), !a.empty() && a[0].is_string() ? a[0].str() : std::string()));
  });
}

}  // namespace quim::backup
