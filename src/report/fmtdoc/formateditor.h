// The block editor FORMATEDITOR: the statement lines of one print format,
// block by block. The format list opens it as its entry window (Edit); the
// whole format is loaded into memory when it opens, edited there, and
// stored in one piece on OK. Its line window FORMATDETAIL edits one line
// (number and text) over the grid row; F2 opens the statement line editor
// on the current line.
//
// Promises:
//  - OK stores nothing when a line does not compile at the print-format trust level (an
//    unknown function, one users may not call, bad syntax): a box names the
//    block and the line, and the editor stays open with the edits.
//  - Lines are stored in ascending line-number order, lines with equal
//    numbers in the order they had, renumbered 1..n in each block.
//  - Cancel throws every change away; the next opening reloads the table.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/usual.h"
#include "report/fmtdoc/formatdesc.h"
#include "report/formats/format.h"
#include "ui/forms/form.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"

namespace quim::report::fmtdoc {

// ---- the rules, without a window -----------------------------------------------

// The code-block source the loader makes of a line typed in the editor
// (through its one-line step); empty for a comment line.
std::string line_source(std::string_view text);
// Why a typed line cannot be kept: "Syntex Error" when its source does not
// compile at the print-format trust level; empty when it may.
std::string line_refusal(std::string_view text);

// The first line of a format array that does not compile at the user
// level, with its block and line number and the compiler's reason.
struct RefusedLine {
  std::string block;
  long line = 0;
  std::string reason;
};
std::optional<RefusedLine> refused_line(const rt::Array& format);
std::string refused_line_message(const RefusedLine& r);

// A copy of the format array as it is stored: in each block the lines in
// ascending number order (equal numbers keep their order), numbered 1..n.
rt::Array sorted_for_storing(const rt::Array& format);

// The block of the array whose trimmed name matches (any case); 0 when none
// (a one-based index otherwise).
std::size_t find_block(const rt::Array& format, std::string_view name);
// Appends a block with its one comment line "***" caption "***"; its index.
std::size_t add_block(rt::Array& format, std::string_view name, std::string_view caption);
// GETALLBLOCKS: the lines of every catalogued block the format holds, in
// catalogue order, each block's lines sorted in place and numbered from 1.
// `catalogue` is {{caption, block name}, ...}.
rt::Array all_blocks_view(rt::Array& format, const rt::Array& catalogue);

// ---- the windows -----------------------------------------------------------------

class FORMATDETAIL;
class EDITFORMAT;

// The block editor's layout ("FormatEditor" or "FormatEditorAc") and its
// line form's ("FormatDetail" or "FormatDetailAc"); any other name is the
// inventory layout.
const FormatLayout& format_editor_layout(std::string_view resource);
const FormatLayout& format_detail_layout(std::string_view resource);

class FORMATEDITOR : public ui::TBFORM {
 public:
  FORMATEDITOR();
  ~FORMATEDITOR() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  // The window resource the editor is built from.
  virtual std::string_view resource_name() const { return "FormatEditor"; }
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void TBFORMAT() override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void DESTROY() override;
  bool TBDETAILWINDOWATTOP() const override { return true; }
  bool TBDETAILWINDOWATTOPONGRID() const override { return true; }

  bool TBVALID_MFMTBLOCK(const rt::Usual& value);
  rt::Array GETALLBLOCKS();
  long DETAILCOUNT_() const;
  // OK: checks every line, stores the format, then the form's own OK; the
  // list goes back to its description form. False keeps the editor open.
  bool TBOK();
  bool TBCANCEL();
  bool KEYF2();
  bool UPDATELINE(std::string_view text);
  bool ADDTOOLBAR();
  // The line commands of the toolbar and the Alt keys: a new line, the
  // current line, removing the current line.
  bool TBDETAILDISPLAY(bool append, bool del);

  // The format in memory; the block shown; the line window.
  const rt::Array& format() const { return FMTARRAY; }
  rt::Array& format() { return FMTARRAY; }
  ui::BARRAYSERVER* line_server() const { return lines_.get(); }
  ui::TBBROWSER* grid() const;
  FORMATDETAIL* line_window() const;
  // The statement line editor F2 opened, while it is open.
  EDITFORMAT* line_editor() const;
  bool all_blocks_shown() const { return all_blocks_; }
  // The list's current master row: its type and number.
  std::string format_type() const { return type_; }
  long format_id() const { return id_; }

  rt::Array FMTARRAY;
  rt::Ref<gui::Control> ODCMFMTBLOCK;
  rt::Ref<gui::Control> ODCMEDITBROWSER;
  rt::Ref<gui::Control> ODCSC_FMTBLOCK;

 protected:
  void on_key_down(const gui::Event& e) override;
  void on_selection_change(const gui::Event& e) override;
  // The line form and the statement line editor of this family, not yet
  // constructed.
  virtual rt::Ref<FORMATDETAIL> make_line_window() const;
  virtual rt::Ref<EDITFORMAT> make_line_editor() const;

 private:
  friend class FORMATDETAIL;
  void show_lines(const rt::Array& lines, bool editable);
  void set_line_commands(bool on);
  rt::Ref<ui::BARRAYSERVER> lines_;
  rt::Ref<FORMATDETAIL> detail_;
  rt::Ref<EDITFORMAT> line_editor_;
  std::string type_;
  long id_ = 0;
  bool all_blocks_ = false;
};

// The line window: number and text of one line, over the grid row. Tab
// past the text (or Alt+O) keeps the line, Esc leaves it as it was.
class FORMATDETAIL : public ui::TBDATAWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override;
  // The window resource the line form is built from.
  virtual std::string_view resource_name() const { return "FormatDetail"; }

  // Shows the line window for a new line or the editor's current line.
  void open_for(FORMATEDITOR& editor, bool append);
  void TBINIT();
  void TBREAD();
  std::string TBVALIDATERECORD();
  // Keeps the line: checks it, writes it into the block, closes. False
  // (with the box) when the line is refused.
  bool save();
  void cancel();
  bool appending() const { return append_; }
  // Sizes the window to a grid row of that height (pixels).
  void fit_to_row(int row_height);

 protected:
  void on_key_down(const gui::Event& e) override;

 private:
  FORMATEDITOR* editor() const;
  gui::WeakWindow editor_;
  bool append_ = false;
};

// The class descriptions of a block editor or line form class `name` made
// by `factory`: the shared windows' methods and accesses.
rt::ClassInfo format_editor_class_info(std::string_view name, rt::Factory factory);
rt::ClassInfo format_detail_class_info(std::string_view name, rt::Factory factory);

void register_format_editor_classes();

}  // namespace quim::report::fmtdoc
