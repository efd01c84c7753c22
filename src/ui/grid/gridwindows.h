// The grid's search, order and filter windows, opened from its context menu.
//
// Each is a parameter window (PARAMETERWINDOW) laid out from its rows and
// acting on the grid and its server:
//   BROWSERSEARCHWINDOW  finds a value in the current column: OK searches,
//                        then searches on for the next match while values are
//                        found, and closes once a not-found message stands.
//   BROWSERORDERWINDOW   chooses the server's order among its own orders and
//                        two orders on the current field column (ascending,
//                        descending). Column orders of a table are temporary
//                        orders of this station (they live in the program's
//                        temporary folder while the table is open); nothing
//                        is written into the company folder.
//   BROWSERFILTERWINDOW  filters the server on the current field column
//                        between two bounds.
//
// Rows and controls: UVALUE, LSENSITIVE, LEXACT, LGOTOP, CTEXT (search);
// NEWORDER (order); UVALUE1, UVALUE2, LSENSITIVE, LEXACT (filter); and the
// parameter window's PUSHOKBUTTON and PUSHEXITBUTTON.
//
// Filter conditions are expression text. A typed value always becomes one
// literal of the language whatever characters it holds (a value holding both
// quote characters is joined from pieces), and dates are written as
// STOD('YYYYMMDD'), which reads the same under every date setting.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/grid/grid.h"

namespace quim::ui {

// A text as one string literal of the expression language.
std::string text_literal(std::string_view text);

// The condition for one bound: column name, value, case-sensitive, exact,
// type letter, operator (">=", "<=", "=="), array server. Empty for a type
// letter it cannot compare.
std::string PREPCONDITION(std::string_view name, const rt::Usual& value, bool case_sensitive, bool exact,
                          std::string_view type, std::string_view op, bool array_server);

class BROWSERSEARCHWINDOW : public PARAMETERWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // Builds and lays out the window for the grid; null (nothing built) when
  // the grid shows no column.
  static rt::Ref<BROWSERSEARCHWINDOW> open(Window& owner, TBBROWSER& grid);
  // Runs the window modally; its result.
  rt::Usual RUN();
  // One search step; true when the window may close.
  bool UPDATEPARAM();
  bool PUSHOKBUTTON();
  bool SETVALUE(const rt::Usual& value, const rt::Usual& case_sensitive = {}, const rt::Usual& exact = {},
                const rt::Usual& from_first = {});
  TBBROWSER* OTBBROWSER = nullptr;
  // The font of the status text CTEXT, which is drawn centred.
  static inline const gui::Font kStatusFont{"MS Sans Serif", 10, true};

 protected:
  void on_key_down(const gui::Event& e) override;
};

class BROWSERORDERWINDOW : public PARAMETERWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<BROWSERORDERWINDOW> open(Window& owner);
  using PARAMETERWINDOW::SHOW;
  // Offers the orders, runs the window and applies the choice; true when
  // the user confirmed. `order_text` is the grid's TBORDERINDEXORDER.
  bool SHOW(util::TableServer& server, std::string& order_text, TBBROWSER* grid);
};

class BROWSERFILTERWINDOW : public PARAMETERWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // Builds the window; on a column that is not a field column it tells the
  // user "Filter Not Possible on this column" and answers null.
  static rt::Ref<BROWSERFILTERWINDOW> open(Window& owner, TBBROWSER& grid);
  rt::Usual RUN();
  // Builds the condition from the fields and sets or clears the filter.
  bool PUSHOKBUTTON();
  TBBROWSER* OTBBROWSER = nullptr;

 protected:
  void on_key_down(const gui::Event& e) override;
};

}  // namespace quim::ui
