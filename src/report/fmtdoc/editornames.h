// The names that tell the inventory and the accounting format editors
// apart. Both families run the same editor code; they differ only in their
// window resources (names and widths), in the names of their classes and
// in the list that opens them.
#pragma once

#include <string_view>

namespace quim::report::fmtdoc {

struct FormatEditorNames {
  std::string_view editor_class;        // the block editor
  std::string_view editor_resource;
  int editor_width = 0;                 // dialog units
  std::string_view detail_class;        // its line form
  std::string_view detail_resource;
  std::string_view line_editor_class;   // the statement line editor
  std::string_view line_editor_resource;
  int line_editor_width = 0;
  std::string_view list_class;          // the format list that opens the editor
};

inline const FormatEditorNames& inventory_editor_names() {
  static constexpr FormatEditorNames n{"FORMATEDITOR", "FormatEditor", 426, "FORMATDETAIL", "FormatDetail",
                                       "EDITFORMAT",   "EditFormat",   426, "FORMATDESCBROWSER"};
  return n;
}

inline const FormatEditorNames& accounting_editor_names() {
  static constexpr FormatEditorNames n{"FORMATEDITORAC", "FormatEditorAc", 425, "FORMATDETAILAC", "FormatDetailAc",
                                       "EDITFORMATAC",   "EditFormatAc",   425, "FORMATDESCBROWSERAC"};
  return n;
}

}  // namespace quim::report::fmtdoc
