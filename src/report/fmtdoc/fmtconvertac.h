// The "Format File Conversion" dialog: the user names a format file of the
// character-mode edition and a new file, and Ok rewrites the one into the
// other in the present statement vocabulary (convert_format_file).
//
// Promises:
//  - A failed name check leaves the dialog open and writes nothing.
//  - A converted file that does not load is kept under its new name; the
//    message names the first statement that failed.
#pragma once

#include "ui/windows/dialogwindow.h"

namespace quim::report::fmtdoc {

class FORMATCONVERTDIALOG final : public ui::TBDIALOGWINDOW {
 public:
  FORMATCONVERTDIALOG() : ui::TBDIALOGWINDOW(false) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  // Ok: false when a name check failed (the dialog stays open); true after
  // a conversion was attempted (the dialog is closed).
  bool CONVERTFILE();
  // Esc closes the dialog only without Shift, Ctrl or Alt.
  int KEYUP(int key, unsigned modifiers) override;
};

void register_format_convert_dialog();

}  // namespace quim::report::fmtdoc
