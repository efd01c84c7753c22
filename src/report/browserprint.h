// Printing a browse list: TBBROWSERPRINT, a report over the open columns and
// the rows of a grid's data server, and SETCONDITIONWINDOW, where the user
// narrows it by per-column conditions, widths and totals.
//
// Any grid offers it (TBBROWSER::TBBROWSERPRINT, reached from a list's
// "&Print" or Alt+P); register_browser_print() installs the report as the
// grid's print service and registers the window classes.
//
// The parameter window holds "Print Serial No", "Print From First Record",
// "Select Columns to Print" and "Set Conditions to Print" over the report
// base's output choice. Each open column has a printable-column entry, an
// array of eight elements (see PrintableEntry): the selection dialog, the
// condition window and the run read and write the same entries.
//
// The rules are plain functions (printable_entries, add_conditions,
// row_meets_conditions, font_for_width) callable without a window.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/usual.h"
#include "report/report.h"
#include "ui/windows/dialogwindow.h"

namespace quim::ui {
class TBBROWSER;
}

namespace quim::report {

// Elements of a printable-column entry (1-based, as the entry arrays are).
enum PrintableEntry : std::size_t {
  kEntryCaption = 1,   // column caption (text)
  kEntryPrint = 2,     // printed (logical)
  kEntryType = 3,      // value type letter "C", "N", "D", "L", ...
  kEntryWidth = 4,     // width in characters
  kEntryDecimals = 5,  // decimals
  kEntryLower = 6,     // lower bound, or the equality value of a logical column; nil when unset
  kEntryUpper = 7,     // upper bound; nil when unset
  kEntryTotal = 8,     // prints a total (logical)
};

// What the entries are made from, per open column in display order.
struct BrowserColumnShape {
  std::string caption;
  std::string type;  // value type letter
  long data_width = 0;
  long decimals = 0;
};

// The widest line a column may start within to be printed by default.
inline constexpr long kDefaultPrintWidth = 268;

// One entry per column: width the larger of the data width and the
// caption's length; printed while 6 plus the running sum of (width + 1)
// stays within 268. `report_width` receives that full sum.
rt::Array printable_entries(const std::vector<BrowserColumnShape>& columns, long* report_width = nullptr);

// The conditions a run applies, built from the entries.
struct ConditionSet {
  // {column number, lower or nil, upper or nil}, at most one per column.
  rt::Array conditions;
  // The heading lines that state them ("For Qty >= 100 and  <= 500, ...").
  std::vector<std::string> lines;
  bool total = false;  // some column prints a total
  long count = 0;      // number of condition entries
};
// The texts of several columns are joined with ", "; a line is closed
// before a column's text that would take it past `report_width`, unless it
// holds no more than its leading "For ".
ConditionSet add_conditions(const rt::Array& entries, long report_width);
// A bound as the heading shows it: the runtime's text of it, trimmed.
std::string bound_text(const rt::Usual& bound);
// Whether a row meets every condition; `value` gives the row's value of an
// open column (1-based). Values of different kinds never meet.
bool row_meets_conditions(const rt::Array& conditions, const std::function<rt::Usual(std::size_t)>& value);
// The comparison the conditions use: -1, 0 or 1, or nothing when the values
// cannot be compared (different kinds). Texts compare as the run-wide exact
// setting says.
std::optional<int> compare_condition_values(const rt::Usual& a, const rt::Usual& b);

// Printer compression and font for a data width.
struct FontForWidth {
  bool elite = false;
  bool compress = false;
  const char* font = "FONTNORMAL";
};
FontForWidth font_for_width(long data_width);

class TBBROWSERPRINT : public TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  using TBWINREPORT::EXPOSE;
  // Prepares the entries and shows the parameter window; false (and no
  // window) when the grid has no data server.
  bool EXPOSE(ui::TBBROWSER& browser, std::string_view caption);
  bool INITPRINTABLECOLS();
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool SELECTCOLUMNS(ui::ParamWindowBase* window);
  TBBROWSERPRINT& SETCONDITIONS(ui::ParamWindowBase* window);
  bool DEFINECOLUMNS() override;
  bool SETFONT();
  bool START() override;
  bool PRINTHEADLINE() override;
  bool ADDCONDITIONS();
  bool CHECKCONDITION();

  rt::Array PRINTABLECOLS;
  bool LPRINTSNO = false;
  bool LGOTOP = false;
  rt::Ref<ui::TBBROWSER> OTBBROWSER;
  std::uint32_t NCOLS = 0;
  std::vector<rt::Ref<TBREPORTCOL>> ACOLS;
  rt::Array ACONDITIONS;
  std::vector<std::string> ACONDLINES;
  bool LTOTAL = false;
  std::uint32_t TOTCOND = 0;
};

// The modal dialog "Set Condition for the columns to Print" over the
// report's own entries (not a copy): every Save changes them at once.
class SETCONDITIONWINDOW : public ui::TBDIALOGWINDOW {
 public:
  explicit SETCONDITIONWINDOW(rt::Array entries = {});
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void POSTINIT() override;
  void LISTBOXSELECT(const gui::Event& e) override;
  bool PBSAVE();
  bool PBEXIT();

  rt::Array APRINTABLECOLS;

 protected:
  void on_button_click(gui::Control& c) override;

 private:
  // The entry chosen in the column list; 0 for the blank item.
  std::size_t chosen() const;
  void enable_bound(const char* apply, const char* value);
};

// The grid's print service and the classes above.
void register_browser_print();

}  // namespace quim::report
