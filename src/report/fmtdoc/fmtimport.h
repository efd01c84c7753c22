// IMPORTFORMAT: the "Import Format" window. It brings the lines of a print
// format from a file into a format the user names ("Import As"): a table in
// the format table's own structure (what the export writes) or a text file,
// either a character-mode format (converted first) or a text format of this
// system.
//
// Promises:
//  - The exchange table is read, never written: it is ordered in memory, so
//    no index file is left beside the user's file.
//  - Nothing is stored unless every line compiles at the print-format trust level.
//  - "Completed" is shown, and the window closed, only after the lines were
//    stored; a refusal or a declined overwrite leaves the window open.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/usual.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::report::fmtdoc {

enum class TableImport { Stored, Invalid, Empty, Refused, Declined, Unreadable };
struct TableImportResult {
  TableImport outcome = TableImport::Unreadable;
  std::string message;  // the box shown, if any
  long source_id = 0;   // the format number the file's lines came under
};

// The format of an exchange table (the first format in the order of number,
// block and line) as a format array {{block, {{line, text}, ...}}, ...};
// pieces of one line are joined in record order.
rt::Array exchange_format_lines(std::string_view file, std::string* type, long* source_id, std::string* failure);

// Imports the exchange table as the lines of format_id of type; asks before
// overwriting a format that has lines. The boxes are shown here.
TableImportResult import_table_format(std::string_view file, std::string_view type, long format_id);

// The master row of a format by its description (any case, blanks trimmed):
// its type and number; false when none.
bool find_format_by_description(std::string_view description, std::string* type, long* format_id);

class IMPORTFORMAT : public ui::PARAMETERDATAWINDOW {
 public:
  IMPORTFORMAT();
  ~IMPORTFORMAT() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void SHOW() override;
  // A description chosen in "Import As": the type, number and blocks of the
  // row the look-up's list stands on.
  bool TBSLEVALID_MFMTDESC(const rt::Usual& field);
  // The OK action: true after an import (the window closes), false when a
  // check fails or the overwrite was declined.
  bool IMPORTNOW();
  void DESTROY() override;

  std::string MFILENAME;
  std::string MFMTDESC;
  std::string MFMTSR;
  long MFMTID = 0;
  rt::Array BLOCKSARRAY;
  std::string MFORMATTYPE = "W";

 protected:
  // The look-up class of "Import As": the format list of the family the
  // window imports into.
  explicit IMPORTFORMAT(std::string lookup_class) : lookup_class_(std::move(lookup_class)) {}

 private:
  std::string field_text(const char* name) const;
  rt::Ref<rt::Object> callbacks_;
  std::string lookup_class_ = "EFORMATDESCSLE";
};

void register_format_import();

}  // namespace quim::report::fmtdoc
