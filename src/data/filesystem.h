// The file-maintenance run of the catalogue (TBFILESYSTEM::SHOW).
//
// One run works through a list of catalogue entries (catalog.h) in one
// mode, one table after another, inside a progress window:
//
//   "I"  rebuild every index of each table                 (_CREATENTX)
//   "R"  repair: rebuild each table with its declaration    (_CHECKDBF)
//   "V"  check: rebuild the tables whose structure changed  (_CHECKDBF)
//   "D"  create the missing tables with their indexes       (_CREATEDBF)
//   "C"  erase and rebuild the index files                  (_DELETECDX)
//   "P"  erase the index files in another company's folder  (_DELETECOMPANYCDX)
//   "B"  mark deleted the records whose leading fields are blank
//
// While SHOW runs (with the station check on) the node table "GLOBAL.DBF"
// is held exclusively, which keeps every other station out of the data; it
// is reopened shared on every way out. With more than one entry, modes "I",
// "R", "C" and "B" let the user pick the entries first.
//
// Promises:
//  - No table stops the run: a name that is no table class, a missing
//    file, a table in use or a failed creation is reported in a box and the
//    run goes on with the next entry.
//  - A table's file names follow its class: a per-principal class gets the
//    entry's prefix as its principal code and names its files by it.
//  - Only mode "I" offers Quit; when the user confirms it the run stops
//    after the table in hand.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalog.h"
#include "platform/runtime/usual.h"

namespace quim::data {

// The pick list offered before a run.
struct FilePick {
  std::string title;              // "Select Files to Index" / "... Repair"
  std::vector<std::string> rows;  // prefix + name, in list order
  bool preselected = false;       // every row checked at the start
  int top = 0, left = 0;          // origin
  int height = 22, width = 20;    // requested size in rows and characters
};

// What the run needs from the window layer.
struct FileSystemServices {
  // Shows the pick list; the checked marks (one per row) or nothing when
  // the user cancelled. Unset: the rows are taken as preselected.
  std::function<std::optional<std::vector<bool>>(const FilePick&)> pick_files;
  // Shows a progress window with the caption (and the Quit button when
  // asked), runs the action with the window object while it is displayed
  // and closes it when the action returns. The window understands
  // UPDATEVALUE (current, total, text, no percentage) and answers ISOK
  // (false once Quit was confirmed). Unset: the action runs with no window.
  std::function<void(std::string_view caption, bool quit_button,
                     const std::function<void(const rt::Usual& window)>& action)>
      progress_window;
};
FileSystemServices& file_system_services();

// The progress caption of a mode ("INDEXING " ...); empty for a letter that
// is no mode.
std::string mode_caption(std::string_view mode);

}  // namespace quim::data
