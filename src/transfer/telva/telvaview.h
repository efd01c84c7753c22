// VIEWTELVARURALFILES: shows one of the second collector's scrambled text
// files in clear. The user names the file ("Specify Path", with a file
// dialog); OK unscrambles it into this user's own plain copy, replaced on
// every use, opens that in the text viewer, and closes the window.
//
// A rural file keeps its line ends plain, so each line is unscrambled on its
// own; the plain sales file scrambles its line ends too and comes out whole.
// An empty name, a missing file or one that cannot be read or written is
// named in an error box, and the window stays open.
#pragma once

#include <string>

#include "ui/dialogs/paramwindow.h"

namespace quim::transfer {

// The clear text of a scrambled transfer file's bytes.
std::string unscramble_transfer_text(const std::string& bytes);

// Where the plain copy goes: a folder of this user's own. Empty when the
// system names none.
std::string telva_view_file();

// Unscrambles `path` into `out`. Empty, or what failed and where.
std::string write_plain_copy(const std::string& path, const std::string& out);

class VIEWTELVARURALFILES : public ui::PARAMETERDATAWINDOW {
 public:
  VIEWTELVARURALFILES();
  ~VIEWTELVARURALFILES() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The first time adds the row and lays the window out under its title;
  // then shows it.
  void SHOW() override;
  // OK: false while the window must stay open.
  bool UPDATEPARAM();
  void DESTROY() override;

  std::string PATH;

  // The plain copy the last OK wrote (empty before).
  const std::string& last_copy() const { return last_copy_; }

 private:
  rt::Ref<rt::Object> callbacks_;
  std::string last_copy_;
};

void register_telva_viewer();

}  // namespace quim::transfer
