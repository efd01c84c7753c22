// The accounting side's format list FORMATDESCBROWSERAC: the format list
// with the accounting family's windows (the description form FORMATDESCAC,
// the block editor FORMATEDITORAC, the import window IMPORTFORMATAC), 625
// wide, without the variable list, and a text export whose sections are
// the blocks of the document type's block list. It is the look-up list of
// the accounting format field EFORMATDESCACSLE.
//
// Promises (beyond the format list's):
//  - The text export's header gives every block after FirstLine its count
//    of statement lines; "*" lines are exported but not counted.
//  - A window of the family that this program lacks is reported, never
//    opened half-built.
#pragma once

#include "report/fmtdoc/formatlist.h"

namespace quim::report::fmtdoc {

class FORMATDESCBROWSERAC : public FORMATDESCBROWSER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // Builds the list under `owner` as the Utilities menu opens it.
  static rt::Ref<FORMATDESCBROWSERAC> open(rt::Ref<gui::Window> owner);

  rt::Symbol desc_class() const override { return rt::Symbol("FORMATDESCAC"); }
  rt::Symbol editor_class() const override { return rt::Symbol("FORMATEDITORAC"); }
  rt::Symbol import_class() const override { return rt::Symbol("IMPORTFORMATAC"); }
  bool offers_variable_list() const override { return false; }
  int list_width() const override { return 625; }
  ExportLayout export_layout() const override { return ExportLayout::Blocks; }
};

// The accounting format field ("Import As" of the accounting import).
class EFORMATDESCACSLE : public EFORMATDESCSLE {
 public:
  EFORMATDESCACSLE() : EFORMATDESCSLE("EFORMATDESCACSLE") {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Symbol list_class() const override { return rt::Symbol("FORMATDESCBROWSERAC"); }
};

void register_format_list_ac_classes();

}  // namespace quim::report::fmtdoc
