// The restore window, RESTOREDATA: tables of the current company put back
// from a backup archive.
//
// The user names the archive and the date it was made, picks the tables
// from the catalogue of the company's data files and confirms with the
// restore password. The tables are then restored in-process
// (restore_tables): all of them or none, never while another station has
// the company open.
//
// The restore password is one of the installation's passwords, kept only
// as a salted hash (set with the program's /SETPWD RESTORE). The entry is
// compared without its surrounding blanks and without regard to case; while
// no restore password is set the window says how to set one and restores
// nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/date.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::backup {

inline constexpr const char* kRestorePassword = "RESTORE";

// Why a restore may not begin now; empty when it may. Another station
// having the company open is the reason this checks.
std::string restore_refusal();

class RESTOREDATA : public ui::PARAMETERWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds the rows and runs the window modally.
  void SHOW() override;
  bool GETFILENAMES();
  bool PUSHOKBUTTON_();
  bool RUN();

  rt::Date MDATE;
  std::string MBACKUPFILE;
  std::vector<std::string> AFILENAMES;
  // The catalogue's file names, as the pick list offers them.
  std::vector<std::string> offered() const;

 private:
  bool built_ = false;
  void say(const char* text, const char* focus);
};

void register_restore_class();

}  // namespace quim::backup
