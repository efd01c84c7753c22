// The open and save dialogs of report output: thin layers over the host's
// standard file dialogs that answer a usable file name, or "" when the user
// cancelled or the choice is unusable (a wildcard, a missing file to open,
// an overwrite refused). Both default to "*.PRN" files ("Output File").
//
// Extension rule: the selected filter's extension (the last four characters
// of its pattern, ".PRN" of "*.PRN") is added to the chosen name unless the
// name ends with it already (letter case aside) or the pattern is "*.*".
// The open dialog selects its first filter; the save dialog its second when
// it has two or more, else its only one.
#pragma once

#include <string>

#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::app {

// The extension rule on its own: `name` completed for `pattern`.
std::string with_filter_extension(std::string_view name, std::string_view pattern);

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
  // after "Overwrite ?" is answered Yes. The file is not created here.
  std::string SHOW(const rt::Usual& unused = {}, const rt::Usual& caption = {}, const rt::Usual& folder = {},
                   const rt::Usual& patterns = {}, const rt::Usual& descriptions = {});

 private:
  rt::Ref<gui::Window> owner_;
  std::string pattern_;
};

void register_file_dialog_classes();

}  // namespace quim::app
