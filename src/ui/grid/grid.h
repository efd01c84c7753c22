// The program's grid control `TBBROWSER` and its data column `TBDATACOLUMN`.
//
// A TBBROWSER is a gui::Grid (the model's grid, which reads only the rows it
// shows) bound to a data server: a table server (data::DBFSERVER) in its
// current order under its filter, or an array server (BARRAYSERVER). The
// grid never counts the server's records to address rows: it reads the rows
// it shows by skipping from a remembered record, and maps its scroll bar
// through a scale (scroll_bar(), ISVERTICALSCROLLBARNEEDED).
//
// The server stands on the grid's current row after every move of the grid,
// so FIELDGET on the server reads the row the user sees. When the program
// moves the server itself (a seek, a filter), FOLLOWSERVER() makes the grid
// show the server's record.
//
// Building a grid:
//
//   auto g = rt::make_ref<TBBROWSER>("BROWSER");
//   g->INIT(window, {10, 40}, {400, 300});          // joins the window
//   g->USEWITHFS(server, {}, {}, {}, rt::Array{
//       rt::Array{"Code", rt::Symbol("CODE"), 8},                      // field column
//       rt::Array{"Station Name", rt::Symbol("STNAME"), 25, {}, {}, {}, {}, {}, true},  // F2-editable
//       rt::Array{"Total", block}});                                   // expression column
//
// A column description is {caption, value source, width in characters,
// alignment, four construction arguments of an expression column, editable
// after F2}; the caption may hold CR LF for two lines, or be a hyperlabel or
// a field spec. The value source is a field or access symbol, or a code
// block evaluated with the server.
//
// Column layouts are saved per window in the settings file (see
// gridlayout.cpp and grid_services().settings_file); the context menu
// "Browser" offers Filter, Order, Find, Set Columns and Set Columns
// (Default). Owner windows take part by name:
//   - KEYDOWN / KEYUP (key code, modifiers): the owner sees every key first;
//     a numeric answer 0 consumes it.
//   - KEYCHAR (character code, modifiers): told of every typed character.
//   - TBFILTER / TBORDER / TBSEARCH: run instead of the grid's own when the
//     owner has them.
// Column moves and resizes by the user save the layout; grids inside an
// entry form (class TBFORM) allow neither and offer no Filter or Order.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/fieldspec.h"
#include "platform/gui/controls.h"
#include "platform/gui/menu.h"
#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "ui/grid/gridcolour.h"
#include "util/tablestate.h"

namespace quim::ui {

class TBBROWSER;
using gui::Control;
using gui::Window;

// How a column reads its value.
enum class FieldMode { Field, Access, AccessAssign, Expression };
// FIELD, ACCESS, ACCESSASSIGN or EXPRESSION.
rt::Symbol field_mode_symbol(FieldMode m);

// One column offered in the "Select Columns" window: shown and frozen marks
// the user may change.
struct ColumnChoice {
  rt::Symbol name;
  bool shown = false;
  bool frozen = false;
};

// Settings the grid needs from the layers above it; each says what happens
// while unset.
struct GridServices {
  // The "Select Columns" selection window (caption "Select Columns", 12
  // rows, 20 characters wide) over the display rows; the user's ticks come
  // back in `entries`. True on OK. Unset: the program's SELECTIONWINDOW.
  std::function<bool(TBBROWSER& grid, const std::vector<std::string>& display, std::vector<ColumnChoice>& entries)>
      select_columns;
  // The settings file (an object answering GETSTRING(section, key, default)
  // and WRITESTRING(section, key, value) by name, as INIFILESPEC does).
  // Unset: layouts are neither read nor written.
  std::function<rt::Object*()> settings_file;
  // Status-bar messages (text, kind) of the main window. Unset: dropped.
  std::function<void(std::string_view, int)> status_message;
  // The width in pixels of the letter "L" in the grid's default font.
  // Unset: 7.
  std::function<double()> letter_width;
  // Prints the grid's rows as a report: its owner window (the owner of the
  // grid's window when nil) and caption (the grid window's when nil). Unset:
  // the list cannot be printed and says so.
  std::function<void(TBBROWSER& grid, const rt::Usual& owner, const rt::Usual& caption)> browser_print;
};
GridServices& grid_services();

// A data column: a field, an access or an expression of the grid's server,
// with its caption, width (pixels), alignment and field spec.
class TBDATACOLUMN : public rt::Object {
 public:
  // A field or access column: a field of the server when it has one of that
  // name, else an access of the server's class (ACCESSASSIGN when it can
  // also be assigned).
  TBDATACOLUMN(rt::Ref<util::TableServer> server, rt::Symbol field);
  // An expression column: the block gets the server.
  TBDATACOLUMN(rt::Ref<util::TableServer> server, rt::Usual block, std::array<rt::Usual, 4> extra = {});
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The column's name: the field or access symbol; for an expression
  // column its hyperlabel's name.
  rt::Symbol NAMESYM() const;
  rt::Symbol field() const { return field_; }
  const std::string& CAPTION() const { return caption_; }
  void CAPTION(std::string_view c) { caption_ = c; }
  int WIDTH() const { return width_; }
  void WIDTH(int pixels) { width_ = pixels; }
  int ALIGNMENT() const { return alignment_; }
  void ALIGNMENT(int a) { alignment_ = a; }
  const rt::Ref<data::FIELDSPEC>& FIELDSPEC() const { return fieldspec_; }
  void FIELDSPEC(rt::Ref<data::FIELDSPEC> fs) { fieldspec_ = std::move(fs); }
  void HYPERLABEL(rt::Ref<data::HyperLabel> hl) { hyperlabel_ = std::move(hl); }
  const std::array<rt::Usual, 4>& extra() const { return extra_; }
  // The cell may be edited after F2.
  bool EDITABLEBYF2 = false;
  // The texts the cell is edited by choosing among, as a drop-down list;
  // empty: the value is typed.
  const std::vector<std::string>& value_list() const { return value_list_; }
  void set_value_list(std::vector<std::string> texts) { value_list_ = std::move(texts); }
  // The column's footer: nil for none, a text, or a value.
  rt::Usual FOOTER;

  // The value at the server's current record.
  rt::Usual VALUE() const;
  // The value type letter ("C", "N", "D", "L", ...): the field spec's, else
  // the server field's, else that of the current value.
  std::string VALTYPE() const;
  long LENGTH() const;
  long DECIMALS() const;

  // The field spec given to the column; without one, a new spec named by
  // the caption with the column's type, TBLENGTH and decimals.
  rt::Ref<data::FIELDSPEC> FIELDSPECEXPLICIT() const;
  // A computed text column (expression, or access without a field spec)
  // reports the length of what it shows; others their length.
  long TBLENGTH() const;
  // The caption with each CR LF as one blank.
  std::string CAPTIONASTEXT() const;
  const rt::Ref<data::HyperLabel>& HYPERLABELFIELD() const { return hyperlabel_; }
  FieldMode mode() const { return mode_; }
  rt::Symbol TBSYMFIELDMODE() const { return field_mode_symbol(mode_); }
  bool is_field_column() const { return mode_ == FieldMode::Field; }
  const rt::Ref<util::TableServer>& server() const { return server_; }

 private:
  rt::Ref<util::TableServer> server_;
  rt::Symbol field_;
  rt::Usual block_;
  FieldMode mode_ = FieldMode::Field;
  std::array<rt::Usual, 4> extra_;
  std::string caption_;
  int width_ = 0;
  int alignment_ = 0;
  rt::Ref<data::FIELDSPEC> fieldspec_;
  rt::Ref<data::HyperLabel> hyperlabel_;
  std::vector<std::string> value_list_;
};

// A view's colours, alignment, font and grid lines (nil: not set).
struct ViewStyle {
  rt::Usual foreground;
  rt::Usual background;
  rt::Usual alignment;
  rt::Usual font;
  int grid_line = 0;
};

// The grid's context menu: pop-up "Browser" (16185) with Filter (16186),
// Order (16187), Find (16188), Set Columns (16189) and Set Columns
// (Default) (16190). Its commands go to its grid.
class BROWSERCAPTIONMENU : public gui::Menu {
 public:
  explicit BROWSERCAPTIONMENU(TBBROWSER* grid);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static constexpr int kBrowser = 16185;
  static constexpr int kFilter = 16186;
  static constexpr int kOrder = 16187;
  static constexpr int kFind = 16188;
  static constexpr int kSetColumns = 16189;
  static constexpr int kSetColumnsDefault = 16190;

 protected:
  bool deliver(rt::Symbol name, int id) override;

 private:
  friend class TBBROWSER;
  TBBROWSER* grid_;  // cleared when the grid goes
};

// The detail value a list hands its entry form, and the grid's column
// search takes: column, value, exact flag, and a second column and value
// tried when the first column is not shown.
class SEARCHCOLUMN : public rt::Object {
 public:
  SEARCHCOLUMN(rt::Symbol column, rt::Usual value, bool exact = true, rt::Symbol opt_column = {},
               rt::Usual opt_value = {})
      : SYMCOLUMN(column), UVALUE(std::move(value)), LEXACT(exact), OPTSYMCOLUMN(opt_column),
        OPTUVALUE(std::move(opt_value)) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Symbol SYMCOLUMN;
  rt::Usual UVALUE;
  bool LEXACT = true;
  rt::Symbol OPTSYMCOLUMN;
  rt::Usual OPTUVALUE;
};

class TBBROWSER : public gui::Grid {
 public:
  explicit TBBROWSER(std::string_view name = "BROWSER");
  ~TBBROWSER() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // ---- instance variables ----------------------------------------------------
  std::int32_t PREVRECNO = 0;
  bool LFIREKEYCHAR = false;
  std::uint32_t NCOLTOADJUST = 0;
  bool LALLOWCOLUMNAUTOADJUST = true;
  // The tag that was current when the order window was first used; not
  // empty exactly while another order chosen there is in force.
  std::string TBORDERINDEXORDER;
  // The server's filter as the filter window left it.
  std::string TBFILTERFILTERCOND;
  // Frozen columns recorded in the saved layout.
  std::uint32_t NFCOLS = 0;

  // The open columns and the rows of the data server into a workbook: file
  // name, the rule that tells data rows, the text of the other rows, and
  // whether the captions head the sheet. False when nothing was written.
  bool BBEXPORTXL(const rt::Usual& file = {}, const rt::Usual& row_rule = {}, const rt::Usual& row_text = {},
                  const rt::Usual& heading = {});
  // The open columns and rows printed as a report (grid_services().browser_print).
  void TBBROWSERPRINT(const rt::Usual& owner = {}, const rt::Usual& caption = {});
  // The height of the footer area under the rows; 0: the grid shows no
  // footers.
  int FOOTERHEIGHT = 0;

  // Drawing settings a renderer reads: logicals drawn as CHECKBOX, the
  // server closed only by its last client, the scroll bar ALWAYS shown, the
  // current row's text colour and the selection's colour while the grid is
  // not focused (colours as the global constants hold them; nil: the
  // renderer's own), and the grid pack's current-cell mode.
  rt::Symbol VIEWLOGICAS;
  rt::Symbol AUTOCLOSE;
  rt::Symbol VERTICALSCROLLBARMODE;
  rt::Usual CURRENTFOREGROUND;
  rt::Usual INACTIVESELECTEDBACKGROUND;
  int CURRENTMODE = 0;

  // ---- building ---------------------------------------------------------------
  // Joins the owner window (when not yet on it) at that place and sets the
  // grid up: the empty text "(There Are No Records To View)", logicals as
  // check boxes, the highlight colours and the context menu.
  TBBROWSER& INIT(Window& owner, gui::Point origin = {}, gui::Dimension size = {});
  // Binds the server and builds the columns from the column list (or, when
  // it is not an array, one column per field of `fields`, captions from
  // `captions`), then applies the saved layout unless the owner is an entry
  // form. True.
  bool USEWITHFS(rt::Ref<util::TableServer> server, const rt::Usual& fields = {}, const rt::Usual& third = {},
                 const rt::Usual& captions = {}, const rt::Usual& columns = {});
  // An expression column added later at a position (1-based among the open
  // columns; nil or past the end appends).
  bool ADDVIRTUALCOLUMN(const rt::Usual& expression, const rt::Usual& caption, const rt::Usual& position = {},
                        const rt::Usual& width = {}, const rt::Usual& alignment = {},
                        std::array<rt::Usual, 4> extra = {});
  // Caption (text, hyperlabel or field spec), width in characters and
  // alignment of a column. True.
  bool FORMATCOLUMN(TBDATACOLUMN& column, const rt::Usual& caption, const rt::Usual& width = {},
                    const rt::Usual& alignment = {});
  // View 1 caption, 2 data, 3 footer, 4 info; column nil: the grid's own.
  bool FORMATVIEW(int view, const rt::Usual& column, const rt::Usual& foreground = {},
                  const rt::Usual& background = {}, const rt::Usual& alignment = {}, const rt::Usual& font = {},
                  const rt::Usual& grid = {});
  // The style of a view of a column (null: the grid's); nullptr when unset.
  const ViewStyle* view_style(int view, const TBDATACOLUMN* column = nullptr) const;

  // ---- columns ------------------------------------------------------------------
  const rt::Ref<util::TableServer>& SERVER() const { return server_; }
  // Every column in the order they were added; open or not.
  const std::vector<rt::Ref<TBDATACOLUMN>>& all_columns() const { return all_; }
  std::size_t COLUMNCOUNT() const { return all_.size(); }
  std::size_t COLUMNOPENCOUNT() const;
  // By name, among all columns; null when none.
  TBDATACOLUMN* GETCOLUMN(rt::Symbol name) const;
  // The n-th open column (1-based, display order); null out of range.
  TBDATACOLUMN* GETOPENCOLUMN(std::size_t n) const;
  TBDATACOLUMN* GETOPENCOLUMN(rt::Symbol name) const;
  // Position among the open columns (1-based); 0 when not open.
  std::size_t open_position(const TBDATACOLUMN& c) const;
  std::vector<TBDATACOLUMN*> COLUMNOPENLIST() const;
  // Shows a column at a position among the open ones (0: at the end).
  bool OPENCOLUMN(TBDATACOLUMN& c, std::size_t position = 0);
  // Hides the open column at a position (1-based).
  bool CLOSECOLUMN(std::size_t position);
  // The current column's object; null when no column is open.
  TBDATACOLUMN* current_data_column() const;
  int FREEZE() const { return frozen_columns(); }
  void FREEZE(int n) { set_frozen_columns(n); }

  // The field spec of an open column (0: the current one); null when no
  // column is open.
  rt::Ref<data::FIELDSPEC> FIELDSPECOFTHECOLUMN(std::size_t n = 0) const;

  // ---- keys -------------------------------------------------------------------
  // The owner's KEYDOWN / KEYUP by name first: 0 consumes the key.
  rt::Usual KEYDOWN(int key, unsigned modifiers);
  rt::Usual KEYUP(int key, unsigned modifiers);
  rt::Usual KEYCHAR(int ch, unsigned modifiers);
  bool handle_key(const gui::Event& e) override;
  // The event return value set when the owner consumed a key.
  const rt::Usual& EVENTRETURNVALUE() const { return event_return_; }

  bool SETDEFAULTCONTEXTMENU();
  BROWSERCAPTIONMENU* caption_menu() const { return menu_.get(); }

  // ---- widths, current cell, scroll bar ------------------------------------------
  // Widens the last (or, with false, the widest) open column to fill the
  // data area.
  void SETCOLUMNWIDTHTOFIT(bool last = true);
  // The sum of the open columns' widths; `widest` receives the first of the
  // widest ones.
  long TOTALCOLUMNWIDTH(TBDATACOLUMN** widest = nullptr) const;
  bool SETCURRENTCOLUMNWITHFOCUS(int column);
  bool SETCURRENTROWWITHFOCUS(int row);
  bool ISVERTICALSCROLLBARNEEDED();
  // The scale last computed: each scroll step stands for this many rows.
  long scroll_scale() const { return scroll_scale_; }
  ScrollBar scroll_bar() override;
  bool scroll_to(long position) override;
  // The data area's width: the control's width less the scroll bar.
  int data_area_width() const;

  // Makes the grid show the server's current record (after the program
  // moved the server); the server stays where it is.
  bool FOLLOWSERVER();
  // Record numbers of the first and last shown rows and of the end position.
  std::int64_t TBITOPRECNO() const;
  std::int64_t TBIBOTTOMRECNO() const;
  std::int64_t TBIEOFRECNO() const;

  // ---- editing a cell in place (F2) ----------------------------------------------
  // Opens the cell editor over the current row's cell of an open column
  // (1-based): its text is the cell's value as the column's field spec
  // shows it for typing, its width, decimals, kind and picture come from
  // that field spec, its choices from the column's value list. False when
  // there is no such column or no current row.
  bool begin_cell_edit(int column);
  // The value typed text stands for under a field spec: texts as typed,
  // numbers (blank: 0), dates in the run's date format (blank: the empty
  // date), logicals T/Y or F/N (blank: false). A text the field spec refuses
  // (not a number, no such date, too long, too large, out of range) gives
  // nothing, and `message` says why.
  static std::optional<rt::Usual> value_of_cell_text(data::FIELDSPEC& spec, std::string_view text,
                                                     std::string* message = nullptr);
  // The text a value is edited as under a field spec (trailing blanks of
  // a text dropped, numbers without padding, T or F).
  static std::string cell_text_of_value(const data::FIELDSPEC& spec, const rt::Usual& value);
  // Converts an accepted text through the edited column's field spec and
  // hands the value to `cell_edit_end`; a column with a value list takes
  // only one of its texts (trailing blanks ignored). A refused text keeps the editor
  // open with the field spec's message and writes nothing. Abandoning the edit
  // tells `cell_edit_end` with accept false. True when a value was stored.
  bool finish_cell_edit(std::string_view text, bool accept) override;
  // Stores the value of an accepted edit and ends the edit, or (accept
  // false) only ends it; set by the window running the edit. It answers
  // whether the value was stored; a value not stored keeps the editor
  // open. Unset: nothing is stored and the editor closes.
  std::function<bool(const rt::Usual& value, bool accept)> cell_edit_end;

  // ---- user changes to the columns ----------------------------------------------
  bool move_column(std::size_t from, std::size_t to) override;
  bool resize_column(std::size_t pos, int width) override;
  bool COLUMNMOVE(std::size_t from, std::size_t to) { return move_column(from, to); }
  bool COLUMNRESIZE(std::size_t pos, int width) { return resize_column(pos, width); }

  // ---- saved layouts (gridlayout.cpp) ---------------------------------------------
  std::string CSECTIONNAME() const;
  std::string INISECTIONNAME() const;
  bool ISCOLUMNPOSSAVED() const;
  bool COLUMNPOSWIDTHSAVE(bool clear = false, int frozen = 0);
  bool COLUMNPOSWIDTHRESTORE(int* frozen);
  // The "Select Columns" dialog; true.
  bool COLUMNPOSWIDTHSELECT();
  bool TBBROWSERSETCOLUMNS() { return COLUMNPOSWIDTHSELECT(); }
  bool TBBROWSERSETCOLUMNSDEFAULT() { return COLUMNPOSWIDTHSAVE(true, static_cast<int>(NFCOLS)); }
  bool SETDEFAULTCOLUMNPOSOLS(bool restore);

  // ---- search, order, filter (gridsearch.cpp) --------------------------------------
  // Finds a value in a column from the server's current record onwards (a
  // SEARCHCOLUMN: from the top). Column: number or name symbol, nil the
  // current one. The server stays on the found record when asked, else goes
  // back; the run-wide exact setting is as before afterwards.
  bool SEEKCOLVALUE(const rt::Usual& value, const rt::Usual& column = {}, const rt::Usual& go_to_found = {},
                    const rt::Usual& case_sensitive = {}, const rt::Usual& exact = {},
                    const rt::Usual& numbers_as_text = {});
  bool SEEKCOLVALUEOLD(const rt::Usual& value, const rt::Usual& column = {}, const rt::Usual& go_to_found = {},
                       const rt::Usual& case_sensitive = {}, const rt::Usual& exact = {});
  // The comparison of a sought value with a column's value.
  static bool seek_matches(const rt::Usual& sought, const rt::Usual& value, bool case_sensitive, bool exact);
  rt::Usual SEEKCOLCOND(bool case_sensitive, bool exact) const;
  bool TBBROWSERFILTER();
  bool TBBROWSERORDER();
  bool TBBROWSERSEARCH();
  bool TBFILTER();
  bool TBORDER();
  rt::Usual TBSEARCH();

  // ---- colour conditions (gridcolour.cpp) ---------------------------------------------
  // A condition of one column's cells, or with no column of every cell of
  // the row. True.
  bool add_colour_condition(rt::Ref<BCOLORCONDITION> condition, TBDATACOLUMN* column = nullptr);
  void clear_colour_conditions() { colour_conditions_.clear(); }
  // The colours of a shown cell (row among rows(), column among the open
  // columns; both 1-based): for each colour, that of the first condition
  // that holds for the row and gives one, the column's conditions before
  // the grid's; nil where none does. The server is back on its record
  // afterwards.
  CellColours cell_colours(std::size_t row, std::size_t column);

 protected:
  void rows_changed() override;
  // Points a grid class refines (the report grid): the second section
  // name the saved layout is looked for under, and the comparison of the
  // column search with one column's value.
  virtual std::string refine_section_name(std::string base) const { return base; }
  virtual bool column_value_matches(const TBDATACOLUMN& /*column*/, const rt::Usual& sought, const rt::Usual& value,
                                    bool case_sensitive, bool exact) const {
    return seek_matches(sought, value, case_sensitive, exact);
  }

 private:
  class ServerRows;
  TBDATACOLUMN* column_of(const gui::GridColumn& gc) const;
  std::size_t grid_index(const TBDATACOLUMN& c) const;
  void sync(const TBDATACOLUMN& c);
  void add_to_grid(rt::Ref<TBDATACOLUMN> c);
  bool owner_is_form() const;
  bool is_form_detail() const;
  rt::Usual offer_owner(const char* method, int key, unsigned modifiers);
  void save_after_user_change();
  bool seek_col(const rt::Usual& value, const rt::Usual& column, const rt::Usual& go_to_found,
                const rt::Usual& case_sensitive, const rt::Usual& exact, bool numbers_as_text, bool allow_searchcolumn);

  rt::Ref<util::TableServer> server_;
  std::unique_ptr<ServerRows> rows_source_;
  std::vector<rt::Ref<TBDATACOLUMN>> all_;
  rt::Ref<BROWSERCAPTIONMENU> menu_;
  std::map<std::pair<const TBDATACOLUMN*, int>, ViewStyle> styles_;
  std::vector<std::pair<const TBDATACOLUMN*, rt::Ref<BCOLORCONDITION>>> colour_conditions_;
  rt::Usual event_return_;
  long scroll_scale_ = 1;
  bool following_ = true;  // the server follows the current row
  bool built_ = false;
};

}  // namespace quim::ui
