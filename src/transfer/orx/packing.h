// Packing a month's transfer files into one zip archive and putting it
// where the stockist chooses: on a removable medium, in any folder, or in
// the program's "ORXDATA" folder from which it is attached to an e-mail.
//
// The archive is made in-process (platform/archive): built fresh, closed,
// opened again and checked against the files before it takes its name, so
// "Completed" and the e-mail composer only ever see a complete archive. Any
// failure is an error box and the window stays open.
//
// TRANSFERFILES is the window's owner object: it builds the parameter
// window (month, "Export To", path) and answers its call-backs.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "transfer/orx/naming.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::transfer {

// Where an archive goes.
enum class DestinationKind { Medium, Folder, Mail };
struct Destination {
  DestinationKind kind = DestinationKind::Folder;
  std::string label;   // as the "Export To" list shows it
  std::string folder;  // the mount point for a medium; the proposed folder otherwise
};
// The destinations offered: every removable medium, "Folder", "E-Mail".
std::vector<Destination> destinations();
// The program's folder for archives sent by e-mail and proposed for "Folder".
std::string default_archive_folder();

// What one transfer packs.
struct PackRequest {
  Collection collection = Collection::Sales;
  std::string stockist_code;
  int month = 0, year = 0;
  std::string source_folder;  // where the transfer files are
  std::string dest_folder;    // where the archive goes
};
struct PackOutcome {
  enum Status { Packed, FilesMissing, FilesDamaged, FolderFailed, PackFailed } status = Packed;
  std::string message;              // for the user, when not packed
  std::string archive;              // full name of the archive
  std::vector<std::string> files;   // full names, in packing order
};
// The collection a transfer of these flags and package packs.
Collection collection_for(bool sale, bool purchase, std::string_view package);
// Checks that the files are there (in the order sales S, C, P) and read as
// their tables (a damaged one is named), creates the destination folder
// level by level, and packs. Nothing of a failed run is left under the
// archive's name.
PackOutcome pack_month(const PackRequest& r);

class TRANSFERFILES : public rt::Object {
 public:
  TRANSFERFILES();
  ~TRANSFERFILES() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Stores the arguments, builds the parameter window over `owner` and
  // shows it centred.
  TRANSFERFILES& SHOW(rt::Ref<gui::Window> owner, bool sale, bool purchase, std::string_view file_path,
                      std::string_view stockist_code, std::string_view package);
  // Call-backs of the parameter window.
  bool POSTINIT();
  bool LISTBOXSELECT();
  bool UPDATEPARAM();
  // The destination ready: the medium writable (asked again while it is
  // not), the folder created.
  bool CHECK_DRIVE();
  // Packs and, for "E-Mail", opens the composer; true when the window may close.
  bool RUN();
  // The window is going: this object lets go of it.
  bool DESTROY();

  std::string PATH;
  std::string DRIVEL;
  rt::Date MTRANDATE;
  std::string MSTKCODE;
  bool LSALEFLAG = false;
  bool LPURCHASEFLAG = false;
  ui::PARAMETERDATAWINDOW* param_window() const;  // OPARAMWIN; null once closed
  std::string CFILEPATH;
  std::string MPACKAGE;

  // The last run's archive (empty until one was packed).
  const std::string& archive() const { return archive_; }

 private:
  const Destination* chosen() const;
  std::vector<Destination> offered_;
  std::string archive_;
  gui::WeakWindow window_;
  // Holds the window while it is open; the window holds this object as
  // its call-back receiver until then.
  rt::Ref<gui::Window> open_window_;
};

void register_transfer_window();

}  // namespace quim::transfer
