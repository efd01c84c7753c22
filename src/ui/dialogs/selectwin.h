// The multi-selection pick list.
//
// The caller owns the data: a display array (what the grid shows, one row
// per item, fields in the order of the field descriptions) and a return
// array in the same row order whose element 2 of each row is the item's
// mark. The window changes the marks in place and SHOW tells only whether
// the user confirmed; Cancel does not undo marks already changed.
//
//   SELECTIONWINDOW w;  Window::construct(w, owner);
//   if (w.SHOW({}, Usual(display), Usual(marks), "Groups")) ...
//
// MULTISELECTIONSERVER is the data behind the grid (the display rows plus
// the virtual field SELECTIONFLAG read from the return array), and
// MULTISELECTIONBROWSER the grid that marks rows; the two-list window uses
// both for each of its lists. The grid is the window model's grid.
#pragma once

#include <string>

#include "platform/gui/controls.h"
#include "platform/runtime/object.h"
#include "ui/grid/gridcolour.h"
#include "ui/windows/dialogwindow.h"

namespace quim::ui {

// The array server of a selection grid: record numbers are row numbers of
// the display array (1-based, 0 = none).
class MULTISELECTIONSERVER : public rt::Object, public gui::RowSource {
 public:
  MULTISELECTIONSERVER(rt::Array field_desc, rt::Array display, rt::Array returns);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Rows kept by a filter on the mark: all, the marked or the unmarked ones.
  enum class Filter { All, Marked, Unmarked };
  void set_filter(Filter f) { filter_ = f; }
  Filter filter() const { return filter_; }

  long RECNO() const { return recno_; }
  // Goes to a row the filter keeps; false (position unchanged) otherwise.
  bool GOTO(long n);
  // The mark of the current row; FALSE without one or without a return row.
  bool SELECTIONFLAG() const;
  // A field of the current row by name or 1-based number; nil when there is
  // no such field or no current row.
  rt::Usual FIELDGET(const rt::Usual& field) const;
  // The position of a field by name; 0 when none.
  std::size_t FIELDPOS(rt::Symbol name) const;
  rt::Usual field_type(std::size_t pos) const;
  const rt::Array& DATA() const { return display_; }
  const rt::Array& DBSTRUCT() const { return fields_; }
  rt::Array ARETURN;

  // gui::RowSource
  bool go_top() override;
  bool go_bottom() override;
  long skip(long n) override;
  rt::Usual position() override { return rt::Usual(recno_); }
  bool go_to(const rt::Usual& pos) override;
  rt::Usual cell(const gui::GridColumn& column) override;

  bool keeps(long n) const;

 private:
  rt::Array fields_;
  rt::Array display_;
  long recno_ = 0;
  Filter filter_ = Filter::All;
};

// A grid of marked rows. Its current row is the server's record.
class MULTISELECTIONBROWSER : public gui::Grid {
 public:
  explicit MULTISELECTIONBROWSER(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Sets the grid up for its owner (caption row hidden); decides whether a
  // double click runs the owner's CELLDOUBLECLICK or its PBSELECT.
  void INIT(gui::Window& owner);
  // Binds the arrays and builds the columns: the mark column "*", then the
  // caller's columns (default one "List" column nWidth characters wide).
  bool USEARRAY(rt::Array display, rt::Array returns, int width = 30, const rt::Usual& field_desc = {},
                const rt::Usual& column_desc = {});
  // Binds one list of the two-list window: its single column, no mark column.
  bool use_single_column(rt::Array display, rt::Array returns, int width, std::string_view caption);

  void PBSELECT();
  void PBSELECTALL();
  void PBDESELECTALL();
  void PBINVERTALL();
  bool ISSELECTED() const;
  rt::Usual CURRENTDISPLAY() const;
  void CURRENTDISPLAY(const rt::Usual& v);
  rt::Usual CURRENTRETURN() const;
  void CELLDOUBLECLICK();

  // The current record number (0: none) and a move to a record.
  long recno() const;
  bool go_record(long n);
  MULTISELECTIONSERVER* server() const { return server_.get(); }
  // Cell editing switched on by F2 (the window's edit flag).
  bool editing() const { return editing_; }
  void set_editing(bool on) { editing_ = on; }
  // Rows drawn on `background` (a colour number, RGB as red + green*256 +
  // blue*65536) while `condition` holds for them; the condition is text
  // read with the list's server as Server, e.g. "Server:FIELDGET('PAID')".
  // A nil condition draws every row plainly again.
  void set_row_colour(const rt::Usual& condition, const rt::Usual& background);
  // The six colours of a shown row (1-based among the rows shown) in the
  // grid's colour order, or nil when no colour applies.
  rt::Usual row_colours(std::size_t row);

  rt::Array ADISPLAY;
  rt::Array ARETURN;
  long NTOTALREC = 0;
  bool LFIRECELLDOUBLECLICK = false;
  // The fixed-pitch face a single data column is drawn in.
  static gui::Font list_font() { return gui::Font{"Courier New", 8}; }

 private:
  rt::Ref<MULTISELECTIONSERVER> server_;
  bool editing_ = false;
  rt::Ref<BCOLORCONDITION> row_colour_;
};

// The search line shared by both selection windows: prefix search of the
// upper-case "DISPITEM" (or of field 1: a text, or a number's digits)
// from the top or after the current row. True when a row was found; else
// the "No Search String Found" box and the list back on its row.
bool selection_search(gui::Window& owner, MULTISELECTIONBROWSER& list, std::string_view text, bool& from_top);

class SELECTIONWINDOW : public TBDIALOGWINDOW {
 public:
  SELECTIONWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void SHOW() override { TBDIALOGWINDOW::SHOW(); }
  // show state, display array or array server, return array, caption,
  // origin, rows (12), width in characters (30), field descriptions,
  // column descriptions, two unused, edit flag. TRUE when confirmed.
  bool SHOW(const rt::Usual& state, const rt::Usual& data, const rt::Usual& returns = {},
            const rt::Usual& caption = {}, const rt::Usual& origin = {}, const rt::Usual& rows = {},
            const rt::Usual& width = {}, const rt::Usual& field_desc = {}, const rt::Usual& column_desc = {},
            const rt::Usual& x10 = {}, const rt::Usual& x11 = {}, const rt::Usual& edit = {});

  void PBSELECT();
  void PBSELECTALL();
  void PBINVERTALL();
  void PBDESELECTALL();
  void PBOK();
  void PBEXIT();
  void PBFIND();
  void SEARCHOPEN();
  void SEARCHCLOSE();
  void SEARCH();

  MULTISELECTIONBROWSER& list() const { return *list_; }
  // Rows that stand out: given before SHOW, passed to the list (see
  // MULTISELECTIONBROWSER::set_row_colour).
  void colour_rows(const rt::Usual& condition, const rt::Usual& background) {
    row_condition_ = condition;
    row_background_ = background;
  }
  bool ok_pressed() const { return LOKPRESSED; }

  bool LCEDIT = false;

 protected:
  void on_button_click(Control& c) override;
  void on_char(const gui::Event& e) override;
  void on_key_up(const gui::Event& e) override;
  void on_key_down(const gui::Event& e) override;
  void on_cell_event(const gui::Event& e) override;

 private:
  Control& ctl(const char* name) const;
  rt::Ref<MULTISELECTIONBROWSER> list_;
  bool LOKPRESSED = false;
  bool LSEARCHFROMTOP = true;
  rt::Usual row_condition_, row_background_;
};

// Placement of a selection window: the origin given, moved 2 right and 50
// up when the window has no owner window.
gui::Point selection_origin(const gui::Window& w, const rt::Usual& origin, bool& given);
// Widens a fixed text whose caption, as the host measures its font, is
// wider than the template made it; its place stays.
void fit_caption(const gui::Window& w, Control& text);
void register_selection_classes();

}  // namespace quim::ui
