// The backup window and the backups of a company.
//
// BACKUPDATA runs one backup. SHOW asks, in a parameter window, for the
// company (unless the caller gives it), the station and month when asked,
// and the drive and folder that receive the archive; DIRECTHDBACKUP backs a
// company up into its own folder without a window. Both end in RUN, which
// makes the archive in-process (backup_files.h): the backup counts as made
// (BACKUPOK) only once the archive has been read back whole and put in
// place, and only then is a month closed.
//
// Drives here are the mounted removable media (USB disks, memory cards)
// and, when every drive is offered, the local disk (the program folder).
// A removable medium is handled as the backup sets of disks: one for each
// weekday and one for the monthly backups, recognised by the weekday of the
// archive on the disk.
//
// BACKUPDATAATSTART is the prompt "Do You Have Back Up?" at start;
// FORMATREMOVABLE the "Format Disk" window, which tests the disk and then
// says to format it with the system's disk utility (formatting needs the
// system's privileges).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/archive/zip.h"
#include "platform/gui/window.h"
#include "platform/os/media.h"
#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/windows/dialogwindow.h"

namespace quim::backup {

// What the backups need from the program; each says what happens unset.
struct BackupServices {
  // The current company's data folder as the company list stores it, and
  // its name. Unset: no company (the default folder, no name).
  std::function<std::string()> company_folder;
  std::function<std::string()> company_name;
  // The removable media offered. Unset: the mounted writable removable
  // disks of this machine.
  std::function<std::vector<os::Medium>()> removable_media;
  // Today's date. Unset: the system's.
  std::function<rt::Date()> today;
  // The prompts at start and at the end of a run are offered. Tests of
  // other flows switch them off.
  bool prompts = true;
};
BackupServices& backup_services();

// A destination the drive list offers.
struct Drive {
  std::string label;  // as the list shows it and the settings keep it
  std::string root;   // where its backups go
  bool removable = false;
};
// The removable media, then (with `all`) the local disk.
std::vector<Drive> offered_drives(bool all);
inline constexpr const char* kLocalDisk = "Local Disk";

// Today by the services; the working date of the global constants.
rt::Date today();
rt::Date working_date();
// The program folder and the current company's folder, as paths here.
std::string program_folder();
std::string current_company_folder();

// The floppy-set steps before a backup to a removable medium: the disk of
// today's set asked for, the drive tested, the set checked. False stops the
// backup. `archive` is the set's archive on the medium.
bool removable_set_steps(int mode, const std::string& drive, const std::string& folder, const std::string& archive);
// The drive test: true when a file can be written into `folder`; asks again
// while it cannot, false when the user cancels.
bool CHECK_DRIVE(const std::string& drive, const std::string& folder);

// The saved backup tool ("WBKUPAPP.REP"): "PKZIP" when none is kept.
std::string saved_backup_tool();

class BACKUPDATA : public rt::Object {
 public:
  BACKUPDATA();
  ~BACKUPDATA() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The window. With a data folder the company is fixed and SHOW waits for
  // the window, answering BACKUPOK; without, the user picks the company and
  // SHOW answers FALSE at once (the backup runs on OK).
  bool SHOW(rt::Ref<gui::Window> owner, int mode, const std::string& caption, const std::string& file_name = "VxData",
            bool all_drives = true, const std::string& extension = ".Zip", bool ask_month = false,
            const std::string& data_folder = {}, const std::string& company_name = {},
            const std::string& ok_caption = {}, const std::string& exit_caption = {});
  // The backup of a company into its own folder, without a window; an empty
  // file name takes "VxData" + today's weekday (01 Sunday) + ".ZIP".
  bool DIRECTHDBACKUP(rt::Ref<gui::Window> owner, const std::string& file_name, const std::string& data_folder);
  // Makes the archive with the settings in the fields; the tool "NTBACKUP"
  // gives the archive the extension ".BKF".
  BACKUPDATA& RUN();
  bool RUN7ZIP();
  bool RUNNTBACKUP();

  // Call-backs of the window.
  bool POSTINIT();
  bool LISTBOXSELECT();
  bool TBSLEVALID_MCOMPANY();
  bool UPDATEPARAM();
  bool DESTROY();

  // The archive a run makes, by the fields and the tool.
  std::string archive_path() const;
  // The window while it is open.
  ui::ParamWindowBase* param_window() const;
  gui::Window* window() const;

  std::string PATH;
  std::string DRIVEL;
  std::string MCOMPANY;
  std::string MDATADIR;
  int BACKUP = 0;
  std::string CFILENAME;
  std::string CEXT;
  std::string MSTATION;
  std::string MMONTH;
  rt::Date MDATE;
  bool LALLDRIVES = true;
  bool LASKMNTH = false;
  bool ASKCOMPANY = false;
  bool BACKUPOK = false;
  std::string BACKUPAPP = "PKZIP";
  // The last run's message when it failed; the archive when it worked.
  std::string last_message;
  std::string last_archive;

 private:
  const Drive* chosen() const;
  void fill_companies();
  bool close_month();
  bool run_backup();
  rt::Ref<gui::Window> owner_;
  gui::WeakWindow window_;
  rt::Ref<gui::Window> open_window_;  // a window shown without waiting
  std::vector<Drive> drives_;
  struct CompanyRow {
    std::string name, folder, station;
  };
  std::vector<CompanyRow> companies_;
  bool quiet_ = false;  // no window: no boxes on success
};

// The prompt at start.
class BACKUPDATAATSTART : public ui::TBDIALOGWINDOW {
 public:
  BACKUPDATAATSTART() : ui::TBDIALOGWINDOW(true) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void POSTINIT() override;
  void SHOW() override;
  bool PBYES();
  bool PBNO();

  bool LBACKUP = false;

 private:
  bool backup(bool only_when_missing);
};

class FORMATREMOVABLE : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  FORMATREMOVABLE& SHOW(rt::Ref<gui::Window> owner);
  bool POSTINIT();
  bool UPDATEPARAM();
  bool RUN();
  bool DESTROY();
  ui::ParamWindowBase* param_window() const;

  std::string DRIVEL;

 private:
  std::vector<Drive> drives_;
  gui::WeakWindow window_;
  rt::Ref<gui::Window> open_window_;
};

// The shell's backup commands.
bool DAILYBACKUP(rt::Ref<gui::Window> shell);
bool MONTHLYBACKUP(rt::Ref<gui::Window> shell);
bool HARDDISKBACKUP(rt::Ref<gui::Window> shell);
bool FORMATDISK(rt::Ref<gui::Window> shell);
// The prompt at start; `backed_up` receives whether a backup was made.
bool BACKUPDATAATAPPSTART(rt::Ref<gui::Window> shell, bool& backed_up);
// The backup offered at the end of a run.
bool BACKUPDATAATAPPEND(rt::Ref<gui::Window> shell, const std::string& file_name = {});

// Registers the classes and adds the commands above to the shell's class.
void register_backup_classes();
void add_backup_commands(const rt::ClassInfo& shell_class);

}  // namespace quim::backup
