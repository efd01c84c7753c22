// The open and save dialogs of report output: thin layers over the host's
// standard file dialogs that answer a usable file name, or "" when the user
// cancelled or the choice is unusable (a wildcard, a missing file to open,
// an overwrite refused). Both default to "*.PRN" files ("Output File").
//
// Extension rule: the extension of the filter selected when the user
// confirms (the last four characters of its pattern, ".PRN" of "*.PRN") is
// added to the chosen name unless the name ends with it already (letter
// case aside) or the pattern is "*.*". The open dialog opens on its first
// filter; the save dialog on its second when it has two or more, else on
// its only one. The user may select another before confirming.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::app {

// The extension `pattern` gives a bare name; empty for "*.*" and for a
// pattern too short to hold one.
std::string filter_extension(std::string_view pattern);
// `name` completed by the extension rule for `pattern`.
std::string with_filter_extension(std::string_view name, std::string_view pattern);

// The filter a dialog opens on, of `count` filters (0 is the first).
std::size_t opening_filter(bool save, std::size_t count);
// The pattern of filter `index`; empty when there is no such filter.
std::string pattern_at(const std::vector<std::string>& patterns, std::size_t index);

// What the open dialog makes of the name the user chose. Names are matched
// without regard to letter case; a file found is answered as it is spelled
// on disk.
enum class OpenName {
  Ready,      // completed, and a file of that name exists
  Cancelled,  // no name chosen
  Missing,    // completed, but no file of that name exists ("Open Error")
};
struct OpenVerdict {
  OpenName reason;
  std::string name;  // the completed name (empty when cancelled)
};
OpenVerdict check_open_name(std::string_view chosen, std::string_view pattern);

// What the save dialog makes of the name the user chose. A name whose own
// part (not its folder) holds "." is kept as typed; a bare name is
// completed by the extension rule.
enum class SaveName {
  Ready,      // a name to write to
  Cancelled,  // no name chosen
  Wildcard,   // the name holds "*" or "?"
  Exists,     // a file of the completed name exists, letter case aside (the
              // name is then its own): ask "Overwrite ?" first
  Refused,    // the user would not overwrite it
};
struct SaveVerdict {
  SaveName reason;
  std::string name;  // the completed name (empty when cancelled)
};
SaveVerdict check_save_name(std::string_view chosen, std::string_view pattern);
// The answer to "Overwrite ?" for a name that exists: Yes makes it ready,
// No refuses it. Other verdicts are answered as they are.
SaveVerdict answer_overwrite(SaveVerdict v, bool yes);

class FILEOPENDIALOG : public rt::Object {
 public:
  explicit FILEOPENDIALOG(rt::Ref<gui::Window> owner = {}) : owner_(std::move(owner)) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // (unused, caption, initial folder, patterns, descriptions); nil or empty
  // arguments take "Open File", the default folder, {"*.Prn"} and
  // {"Output File"}. The file must exist, else "Open Error" is shown.
  std::string SHOW(const rt::Usual& unused = {}, const rt::Usual& caption = {}, const rt::Usual& folder = {},
                   const rt::Usual& patterns = {}, const rt::Usual& descriptions = {});

 private:
  rt::Ref<gui::Window> owner_;
};

class FILESAVEDIALOG : public rt::Object {
 public:
  explicit FILESAVEDIALOG(rt::Ref<gui::Window> owner = {}, std::string pattern = "*.PRN")
      : owner_(std::move(owner)), pattern_(std::move(pattern)) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // As FILEOPENDIALOG with "Save As" and {"*.PRN"} for missing arguments. A
  // name holding "." is kept as typed; an existing file is overwritten only
  // after "Overwrite ?" is answered Yes (Esc answers Yes), asked once, by
  // this dialog. The file is not created here.
  std::string SHOW(const rt::Usual& unused = {}, const rt::Usual& caption = {}, const rt::Usual& folder = {},
                   const rt::Usual& patterns = {}, const rt::Usual& descriptions = {});

 private:
  rt::Ref<gui::Window> owner_;
  std::string pattern_;
};

void register_file_dialog_classes();

}  // namespace quim::app
