// The statement line editor EDITFORMAT: a statement of a print format (a
// list of expressions, most of them calls with nested calls as arguments)
// split into rows, one piece each, edited in a grid row by row or opened
// again with F2 in a nested editor on the piece, to any depth. Ok joins the
// rows back into text and hands it to the window that opened the editor
// (its UPDATELINE); Esc and Alt+C close without handing anything back.
//
// Promises:
//  - Joining freshly split rows gives the text back (blanks at the very end
//    excepted), separators, blanks and continuation rows included.
//  - A call's function name is kept whole however long it is, so joining
//    never shortens a name.
//  - A nested editor changes only its parent's current row; the caller's
//    text changes only when the outermost editor's Ok is pressed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/usual.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "report/fmtdoc/formatdesc.h"
#include "ui/windows/datawindow.h"

namespace quim::report::fmtdoc {

// One piece of the text being edited.
struct LineRow {
  std::string type;       // the function of a call, "Exp." or "Arg."
  std::string statement;  // a call's argument list, else the piece itself
  std::string exp;        // the piece as written (a call's bracketed part)
  std::string separator;  // "," or empty
  std::string start_tag;  // ( { [ of a call
  std::string end_tag;
  bool operator==(const LineRow&) const = default;
};

// Whether a row type (or an editor type) stands for an expression list or
// an argument ("ARG" or "EXP" first, any case), not for a call.
bool plain_row_type(std::string_view type);

// UPDDATAARRAY: the rows of text. `type` "ARG" splits an expression list;
// a function name splits that function's argument list. Empty when there
// is nothing to edit (a single plain piece).
std::vector<LineRow> UPDDATAARRAY(std::string_view text, std::string_view type);

// The text of rows, in order: a call's function name, then each row's
// piece as written and its separator.
std::string join_rows(const std::vector<LineRow>& rows);

// The text a nested editor's Ok hands to its parent row: trimmed, a final
// carriage return dropped. Puts it into the row: a call row keeps its
// brackets around it, and so does an expression written in brackets.
std::string handed_back_text(std::string_view text);
void take_into_row(LineRow& row, std::string_view text);

// A block editor's line as the line editor sees it: trimmed and, for a
// code block "{|| ... }", without its braces. `braced` tells whether they
// were there, so that they are put back on the edited text.
std::string line_for_editing(std::string_view line, bool* braced = nullptr);
std::string line_after_editing(std::string_view edited, bool braced);

// The row structure of the editor's array server, in column order.
rt::Array line_row_structure();
rt::Array to_server_rows(const std::vector<LineRow>& rows);
std::vector<LineRow> from_server_rows(const rt::Array& rows);

// The statement line editor's layout ("EditFormat" or "EditFormatAc"); any
// other name is the inventory layout.
const FormatLayout& edit_format_layout(std::string_view resource);

class EDITFORMAT : public ui::TBDATAWINDOW {
 public:
  EDITFORMAT();
  ~EDITFORMAT() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  // The window resource the editor is built from.
  virtual std::string_view resource_name() const { return "EditFormat"; }
  // Builds the editor under `owner`; `owner_grid` is the grid of the window
  // that creates it. The second form builds an editor of a family's own
  // class (`editor` not yet constructed).
  static rt::Ref<EDITFORMAT> open(rt::Ref<gui::Window> owner, rt::Ref<gui::Control> owner_grid);
  static rt::Ref<EDITFORMAT> open(rt::Ref<EDITFORMAT> editor, rt::Ref<gui::Window> owner,
                                  rt::Ref<gui::Control> owner_grid);

  std::vector<LineRow> UPDDATAARRAY(std::string_view text, std::string_view type) const {
    return fmtdoc::UPDDATAARRAY(text, type);
  }
  // Shows the rows for the caller, which is disabled until this editor
  // closes. The caller must answer UPDATELINE(text).
  void SHOW(std::string_view text, std::string_view type, rt::Ref<gui::Window> caller, std::vector<LineRow> rows);
  using ui::TBDATAWINDOW::SHOW;
  bool PBOK();
  bool UPDATELINE(std::string_view text);
  bool KEYF2();
  void DESTROY() override;

  // The rows as they stand (hidden continuation rows included).
  std::vector<LineRow> rows() const;
  std::string type() const { return type_; }
  ui::BARRAYSERVER* row_server() const { return rows_.get(); }
  ui::TBBROWSER* grid() const { return ODCMEDITFORMATBROWSER.get(); }
  // The nested editor open over this one; none when there is none.
  EDITFORMAT* nested() const;
  // Starts editing the Expression cell of the current row.
  bool edit_expression();

  rt::Ref<ui::TBBROWSER> ODCMEDITFORMATBROWSER;
  rt::Ref<gui::Control> OCCPBOK;
  rt::Ref<gui::Control> OWNERBROWSER;
  gui::WeakWindow OCALLINGWINDOW;

 protected:
  // The editor that F2 opens over this one, not yet constructed: one of
  // this editor's own class.
  virtual rt::Ref<EDITFORMAT> make_nested() const;
  void on_key_down(const gui::Event& e) override;
  void on_key_up(const gui::Event& e) override;
  void on_button_click(gui::Control& c) override;
  void on_cell_event(const gui::Event& e) override;

 private:
  void close_without_result();
  rt::Ref<ui::BARRAYSERVER> rows_;
  std::string type_;
  rt::Ref<EDITFORMAT> nested_;
};

// The class description of a statement line editor class `name` made by
// `factory`: the editor's methods on the data window's.
rt::ClassInfo line_editor_class_info(std::string_view name, rt::Factory factory);

void register_line_editor_classes();

}  // namespace quim::report::fmtdoc
