#include "backup/restoredata.h"

#include <sys/stat.h>

#include <ctime>

#include "backup/backup_files.h"
#include "backup/backupdata.h"
#include "data/catalog.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "platform/os/files.h"
#include "platform/os/secrets.h"
#include "platform/runtime/settings.h"
#include "settings/dialogs/settingsdlg.h"
#include "ui/controls/pickedits.h"
#include "ui/dialogs/paramcontrol.h"
#include "ui/dialogs/selectwin.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::backup {

using rt::Array;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

constexpr int kPathWidth = 254;


rt::Date file_date(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  return rt::Date::from_ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

}  // namespace

std::string restore_refusal() {
  if (data::GLOBALISUSEDBYOTHERNODE(false))
    return "The company is open at another station. Close the program at every other station, then restore.";
  return {};
}

std::vector<std::string> RESTOREDATA::offered() const {
  std::vector<std::string> out;
  data::TBFILESYSTEM all;
  for (std::size_t i = 1; i <= all.AFILELIST.size(); ++i) {
    const Usual& e = all.AFILELIST[i];
    if (e.is_string()) {
      out.push_back(util::trim(e.str()));
    } else if (e.is_array() && e.as_array().size() >= 1) {
      const Array& a = e.as_array();
      const std::string prefix = a.size() >= 2 ? util::trim(rt::text_or_empty(a[2])) : std::string();
      out.push_back(prefix + util::trim(rt::text_or_empty(a[1])));
    }
  }
  return out;
}

void RESTOREDATA::SHOW() {
  if (built_ || destroyed()) {
    ui::PARAMETERWINDOW::SHOW();
    return;
  }
  built_ = true;
  rt::Ref<RESTOREDATA> keep(this);
  const std::string company = backup_services().company_name ? backup_services().company_name() : std::string();
  MDATE = working_date() - 1;
  ADDPARAM(1L, 2L, "Company Name", 17L, Symbol("MCOMPANYNAME"), 40L, Usual(company),
           Usual(rt::Ref<rt::Object>(rt::make_ref<data::CHARACTER40>())), Symbol("TBSINGLELINEEDIT"));
  ADDPARAM(2L, 2L, "Backup Date", 17L, Symbol("MDATE"), 12L, Usual(MDATE),
           Usual(rt::Ref<rt::Object>(rt::make_ref<data::DATEFS>())), Symbol("TBSINGLELINEEDIT"));
  // Paths here run longer than 40 characters: the field takes a whole one.
  ADDPARAM(3L, 2L, "Backup File Name", 17L, Symbol("MBACKUPFILE"), 40L, Usual(std::string()),
           Usual(rt::Ref<rt::Object>(rt::make_ref<data::CHARACTERFS>(kPathWidth))), Symbol("TBSINGLELINEEDIT"), {}, {}, {},
           Symbol("TBFILEOPENDIALOGSLE"));
  ADDPARAM(4L, 2L, "Select Files to Restore", 20L, Symbol("GETFILENAMES"), 10L, {}, {}, Symbol("TBPUSHBUTTON"));
  DRAWPARAM(Usual("Restore Backup"), Usual(Array{Usual(0L), Usual(0L)}));
  if (destroyed()) return;
  if (gui::Control* c = GETCONTROL(Symbol("MCOMPANYNAME"))) c->set_enabled(false);
  if (gui::Control* c = GETCONTROL(Symbol("MDATE"))) c->set_value(Usual(MDATE));
  if (auto* f = dynamic_cast<ui::TBFILEOPENDIALOGSLE*>(GETCONTROL(Symbol("MBACKUPFILE")))) {
    f->set_value(Usual(std::string()));
    f->DIALOGCAPTION = "Backup File Name";
    f->FILTER = {"*.ZIP", "*.*"};
    f->FILTERDESC = {"Backup Files", "All Files"};
  }
  ui::PARAMETERWINDOW::SHOW(Usual());
}

bool RESTOREDATA::GETFILENAMES() {
  rt::Ref<RESTOREDATA> keep(this);
  const std::vector<std::string> names = offered();
  Array display, choice;
  for (const std::string& n : names) {
    bool marked = false;
    for (const std::string& a : AFILENAMES) marked = marked || a == n;
    display.add(Usual(Array{Usual(" " + n)}));
    choice.add(Usual(Array{Usual(n), Usual(marked)}));
  }
  auto list = rt::make_ref<ui::SELECTIONWINDOW>();
  gui::Window::construct(*list, rt::Ref<gui::Window>(this));
  const Array at{Usual(static_cast<std::int64_t>(origin().x + size().width)), Usual(static_cast<std::int64_t>(origin().y))};
  const bool ok = list->SHOW(Usual(), Usual(display), Usual(choice), Usual("Select Files to Restore"), Usual(at),
                             Usual(25L), Usual(25L));
  if (ok) {
    AFILENAMES.clear();
    for (std::size_t i = 1; i <= choice.size(); ++i)
      if (const Usual& row = choice[i];
          row.is_array() && row.as_array().size() >= 2 && row.as_array()[2].is_logic() && row.as_array()[2].as_logic())
        AFILENAMES.push_back(rt::text_or_empty(row.as_array()[1]));
  }
  return true;
}

void RESTOREDATA::say(const char* text, const char* focus) {
  util::info_box("Restore data", text);
  if (!destroyed())
    if (gui::Control* c = GETCONTROL(Symbol(focus))) set_focus(c);
}

bool RESTOREDATA::PUSHOKBUTTON_() {
  rt::Ref<RESTOREDATA> keep(this);
  const Usual d = GETPARAMVALUE(Symbol("MDATE"));
  MDATE = d.is_date() ? d.as_date() : rt::Date();
  MBACKUPFILE = util::trim(rt::text_or_empty(GETPARAMVALUE(Symbol("MBACKUPFILE"))));
  if (MDATE.empty()) {
    say("Enter Backup Date", "MDATE");
    return false;
  }
  if (MBACKUPFILE.empty()) {
    say("Enter Backup File Name", "MBACKUPFILE");
    return false;
  }
  const std::string full = os::resolve_path_ci(os::native_path(util::DEFAULTDIR(MBACKUPFILE, std::nullopt, ".ZIP")));
  if (!os::exists_ci(full) || os::is_directory(full)) {
    say("Backup File Not Found", "MBACKUPFILE");
    return false;
  }
  if (file_date(full) != MDATE) {
    say("Date of Backup file is not matching", "MBACKUPFILE");
    return false;
  }
  MBACKUPFILE = full;
  if (!os::password_configured(kRestorePassword)) {
    say("No restore password is set for this installation. Whoever looks after it sets one with "
        "\"scripts/run /SETPWD RESTORE\" (or quim /SETPWD RESTORE); then restore again.",
        "MBACKUPFILE");
    return false;
  }
  if (ui::ask_installation_password(rt::Ref<gui::Window>(this), kRestorePassword) != 0) RUN();
  if (!destroyed()) ui::PARAMETERWINDOW::PUSHOKBUTTON();
  return LRETURNVAL;
}

bool RESTOREDATA::RUN() {
  if (const std::string why = restore_refusal(); !why.empty()) {
    util::error_box(why);
    return true;
  }
  // The node table stays open alone while the tables are swapped: no
  // station can open the company meanwhile.
  struct ReopenShared {
    ~ReopenShared() { data::GLOBALOPEN(); }
  } reopen;
  const RestoreOutcome out = restore_tables(MBACKUPFILE, current_company_folder(), AFILENAMES);
  if (!out.ok) {
    util::error_box(out.message);
    return true;
  }
  std::string list;
  for (const std::string& t : out.restored) list += (list.empty() ? "" : ", ") + t;
  std::string absent;
  for (const std::string& t : out.not_in_archive) absent += (absent.empty() ? "" : ", ") + t;
  util::info_box("Restore data", "Restored from " + MBACKUPFILE + ": " + list +
                                     (absent.empty() ? std::string() : "\r\nNot in the backup file: " + absent));
  return true;
}

const rt::ClassInfo& RESTOREDATA::klass() {
  auto self = [](rt::Object& o) -> RESTOREDATA& { return static_cast<RESTOREDATA&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("RESTOREDATA", &ui::PARAMETERWINDOW::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<RESTOREDATA>()); })
          .method("GETFILENAMES", [self](rt::Object& o, Args) { return Usual(self(o).GETFILENAMES()); })
          .method("PUSHOKBUTTON", [self](rt::Object& o, Args) { return Usual(self(o).PUSHOKBUTTON_()); })
          .method("RUN", [self](rt::Object& o, Args) { return Usual(self(o).RUN()); });
  return c;
}

void register_restore_class() {
  if (!ui::param_control_maker(Symbol("TBFILEOPENDIALOGSLE")))
    ui::register_param_control(Symbol("TBFILEOPENDIALOGSLE"), [](Symbol name) {
      return rt::Ref<gui::Control>(rt::make_ref<ui::TBFILEOPENDIALOGSLE>(name.name()));
    });
  rt::register_class(RESTOREDATA::klass());
}

}  // namespace quim::backup
