// What the opening-balance windows of a new year share: the previous
// year's company as the company list names it, its folder, the tables of
// either year opened for one piece of work, and the runs every update
// ends with (the account balance validation, the trial balance's mark).
//
// The previous year is a company of the list whose year ends the day
// before the current accounts start (SDATE) and which is not the current
// company; the current company is the row of the list whose folder is the
// folder the program works in.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::gui {
class Control;
class Window;
}  // namespace quim::gui
namespace quim::ui {
class PARAMETERWINDOW;
class ParamWindowBase;
}  // namespace quim::ui

namespace quim::accounting::yearend {

// One row of the company list.
struct CompanyRow {
  std::string code;    // COISNO, trimmed
  std::string name;    // CONAME, trimmed
  std::string folder;  // CODIR made absolute, with a trailing separator
  rt::Date start, end;
};

// Every company of the list (in its own order); empty when the list
// cannot be opened.
std::vector<CompanyRow> company_rows();
// The company whose code is `code` (compared trimmed, upper case).
std::optional<CompanyRow> company_by_code(std::string_view code);
// The current company: the row whose folder is the default folder.
std::optional<CompanyRow> current_company_row();
// A company folder as stored (CODIR) made absolute against the program
// folder, with a trailing separator: a stored drive is dropped and "\"
// read as "/".
std::string absolute_company_folder(std::string_view stored);

// The first day of the current accounts: the current company's start
// date, else the year's first day (STARTFY).
rt::Date accounts_start(const std::optional<CompanyRow>& current);

// Whether a company of the list is a previous year of the current one:
// its year ends the day before `sdate` and it is not `current` (by code
// when `by_code`, else by name).
bool is_previous_year(const CompanyRow& row, rt::Date sdate, const std::optional<CompanyRow>& current,
                      bool by_code);

// The previous years as a company box's items: {text, code} each, the text
// CONAME, a blank and the two years (compared by code or by name).
rt::Array previous_year_items(bool by_code);

// Opens a table class in `folder` (empty: the current company's) for one
// piece of work. Errors while opening leave it closed with failure() set.
data::OpenedTable<data::DBFSERVER> open_year_table(const char* table, const std::string& folder, const char* order,
                                                   data::Access access = data::Access::Shared,
                                                   bool optional = false);

// A file of the folder, its name matched without regard to letter case.
bool folder_has_file(const std::string& folder, std::string_view file);

// The account balance validation without its question, as the shell runs
// it (BAL_VALID with true); nothing when the program has none.
void validate_balances();
// The link reposting (BAL_VALIDUPDLINK) on the shell; nothing when the
// program has none.
void repost_links();
// Tells the trial balance to recompute its report balances.
void mark_balances_changed();

// Amounts equal within EPSILON (0.01).
bool same_amount(double a, double b);

// ---------------------------------------------------------------- the source-company windows

// The windows that take something over from a previous year's company
// (outstanding bills, product balances) ask for it in a "Source Company :"
// box named MCOMPANY whose items carry the company codes.

// The message of a chosen company whose folder holds no database.
inline constexpr const char* kNoDatabaseText = "No DataBase Exist For This Company\r\n        Run Installation...";

// The code of the company chosen in the box (its item's value), trimmed.
std::string chosen_source_code(ui::ParamWindowBase* w);
// The code chosen when the box `c` has just lost the focus; empty for any
// other control, a focus gained or no company chosen.
std::string left_source_box(ui::ParamWindowBase* w, gui::Control* c, bool got_focus);
// A chosen company refused: the box says why (owned by `owner`), is
// emptied and gets the focus back. False.
bool refuse_source(ui::ParamWindowBase* w, gui::Control* box, gui::Window* owner, std::string_view caption,
                   std::string_view text);
// OK's check of the box: `code` takes the chosen company; none chosen says
// "Select Source Company" with the focus on the box; else `check` (the
// focus-change check of the box) runs once more, as the box may never have
// lost the focus. True when the run may go on.
bool source_confirmed(ui::ParamWindowBase* w, std::string& code, const std::function<bool(gui::Control*)>& check);

// A new parameter window over `owner`.
rt::Ref<ui::PARAMETERWINDOW> new_source_window(rt::Ref<gui::Window> owner);
// Lays the window out under the caption with `task` answering its buttons,
// shows it modally and lets it go when it closes; true when closed with OK.
bool show_source_window(rt::Ref<ui::PARAMETERWINDOW>& w, std::string_view caption, rt::Object& task);

// Arguments of a method sent by name: a window, a parameter window, a
// control; null for anything else.
rt::Ref<gui::Window> window_arg(std::span<const rt::Usual> a, std::size_t i);
ui::ParamWindowBase* param_window_arg(std::span<const rt::Usual> a, std::size_t i);
gui::Control* control_arg(std::span<const rt::Usual> a, std::size_t i);

// What a source-company task answers by name: SHOW (owner), POSTINIT and
// UPDATEPARAM (window), EDITFOCUSCHANGE (window, control, focus gained),
// DESTROY (lets the window go).
template <class Task>
rt::ClassInfo&& with_source_window_members(rt::ClassInfo&& c) {
  using Args = std::span<const rt::Usual>;
  auto task = [](rt::Object& o) -> Task& { return static_cast<Task&>(o); };
  return std::move(c)
      .method("SHOW", [task](rt::Object& o, Args a) { return rt::Usual(task(o).SHOW(window_arg(a, 0))); })
      .method("POSTINIT", [task](rt::Object& o, Args a) { return rt::Usual(task(o).POSTINIT(param_window_arg(a, 0))); })
      .method("EDITFOCUSCHANGE",
              [task](rt::Object& o, Args a) {
                const rt::Usual gained = rt::arg(a, 2);
                return rt::Usual(task(o).EDITFOCUSCHANGE(param_window_arg(a, 0), control_arg(a, 1),
                                                         gained.is_logic() && gained.as_logic()));
              })
      .method("UPDATEPARAM",
              [task](rt::Object& o, Args a) { return rt::Usual(task(o).UPDATEPARAM(param_window_arg(a, 0))); })
      .method("DESTROY", [task](rt::Object& o, Args) {
        task(o).OPARAMWINDOW = {};
        return rt::Usual(true);
      });
}

}  // namespace quim::accounting::yearend
