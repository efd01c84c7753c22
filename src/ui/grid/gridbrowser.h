// TBGRIDBROWSER: the grid of a report's grid window, over the rows the
// report collected (GRIDBROWSERARRAYSERVER).
//
// It is a TBBROWSER in every respect but these:
//   - a row whose code (field SPECIALROW) starts with "R" is drawn as one
//     cell across the whole data area: a free-text row ("RL", "RR", "RC")
//     shows the text its owner window answers to GETROWVALUE, a rule row
//     ("RLH") its own cell text;
//   - the cell rectangle of any column of such a row is that whole row;
//   - the column search that compares beginnings ignores the leading blanks
//     of values in columns that are not left-aligned;
//   - after a column is resized the whole grid is drawn again;
//   - the saved layout's section name carries the report's class and name
//     (the owner's OTBWINREPORT);
//   - the context menu's "Set Columns" is the owner's PBCOLUMN.
// Row codes are read blank-padded: an empty or short code is an ordinary
// row. Nothing is cached: every paint reads the codes of the rows on
// screen, the server's notifications suspended and its record put back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"

namespace quim::ui {

// What a row code says about the row.
struct GridRowKind {
  bool full_width = false;  // first character "R"
  bool rule = false;        // a full-width row whose third character is "H"
  char alignment = ' ';     // second character: "L", "R" or "C"
};
GridRowKind grid_row_kind(std::string_view code);

// A cell rectangle in the grid's own pixels, the data area's top-left
// corner at 0,0 below the caption.
struct GridCellRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const GridCellRect&, const GridCellRect&) = default;
};

class GRIDBROWSERARRAYSERVER : public BARRAYSERVER {
 public:
  using BARRAYSERVER::BARRAYSERVER;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::string GETSPECIALROWTEXT() const { return {}; }
};

class TBGRIDBROWSER : public TBBROWSER {
 public:
  explicit TBGRIDBROWSER(std::string_view name = "GRIDBROWSER") : TBBROWSER(name) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The text of a full-width row on screen (1-based among the shown rows);
  // nothing for an ordinary row.
  std::optional<FullWidthRow> full_width_row(std::size_t row) override;
  // The rectangle of a cell (column 1-based among the open columns, row
  // 1-based on screen, the row's record): false, writing nothing, for a
  // column outside the open ones. A full-width row on screen spans the data
  // area; a record not on screen counts as an ordinary row.
  bool GETCELLRECT(long column, long row, const rt::Usual& record, GridCellRect* rect);
  // The column search's match rule as a block of (search value, column).
  rt::Usual SEEKCOLCOND(bool case_sensitive, bool exact) const;
  static bool grid_seek_matches(const rt::Usual& sought, const rt::Usual& value, int alignment,
                                bool case_sensitive, bool exact);
  // The base's resize, then the whole grid drawn again; always true.
  bool resize_column(std::size_t pos, int width) override;
  bool COLUMNRESIZE(std::size_t pos, int width) { return resize_column(pos, width); }
  // The owner window's column chooser.
  rt::Usual TBBROWSERSETCOLUMNS();

 protected:
  std::string refine_section_name(std::string base) const override;
  bool column_value_matches(const TBDATACOLUMN& column, const rt::Usual& sought, const rt::Usual& value,
                            bool case_sensitive, bool exact) const override;

 private:
  // The code of a record, read with the server's notifications suspended
  // and its record put back.
  std::string code_of_record(const rt::Usual& record);
};

void register_grid_browser_classes();

}  // namespace quim::ui
