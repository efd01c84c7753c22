// The master pick lists of the report parameter windows: attributes or
// generic names, product and master groups, products inside chosen groups,
// shelves, generic names, categories, suppliers of a schedule, posting
// accounts, document kinds and series, months, sales-force members and
// note types.
//
// Each builds a display list (rows {text, ...}) and a range array (row i
// belongs to display row i: {key, selected, further data...}) and may show
// them in the selection window, which toggles the flags in place. The
// answer is the window's (OK true; Exit, or an empty list after "No Item
// Exist", false), or true when nothing was shown.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/dbfserver.h"
#include "platform/gui/window.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/usual.h"

namespace quim::invreport {

// The selection window's arguments. Nil rows or width: the window's own.
struct ListWindow {
  bool show = true;
  std::string caption;
  rt::Usual origin;  // {x, y}; nil: 200, 15
  rt::Usual rows;
  rt::Usual width;
  rt::Ref<gui::Window> owner;
};

// Shows the pair in a selection window; the window's answer.
bool show_list(rt::Array& display, rt::Array& range, const ListWindow& w);

// The selected rows' keys, in list order.
std::vector<std::string> selected_keys(const rt::Array& range);
// Two range arrays differ: another length, or a row's flag changed.
bool choice_changed(const rt::Array& a, const rt::Array& b);

// Attributes (REPPRODLISTOPT "ATT") or generic names, all selected, with a
// closing "Others" row; rebuilt only when either list is empty. Caption
// default the settings' prompt, width 40 (attributes) or 55.
bool GETATTRIBLIST(rt::Array& display, rt::Array& range, ListWindow w);

// Product groups (kind 1) or master groups (kind 2), sorted by name, built
// when either list is empty: {code, selected, name}. `preselected`, when
// not empty, selects the codes it holds as "/code/".
bool GETMGLIST(data::DBFSERVER& groups, rt::Array& display, rt::Array& range, int kind, ListWindow w,
               bool initial = false, const std::string& preselected = {});

// Products inside chosen product groups.
struct GroupProductPick {
  rt::Array groups;      // rows {group code, selected, ...}
  rt::Array attributes;  // for CHKPDFORLIST; empty: no filter
  bool show = true;      // false: no product window; the group-wise build gives group rows
  bool initial = false;  // flag of the product rows built by default
  int order = 3;         // 1 code, 2 name, else group (3 also the group-wise build)
  bool windows = true;
  // (product table, group code) -> text / range row; null: the defaults.
  rt::Ref<rt::CodeBlock> text;
  rt::Ref<rt::CodeBlock> row;
  rt::Array generics;    // rows {generic code, selected}; empty: no filter
  rt::Array categories;  // rows {category code, selected}; used without the category pick
  bool pick_categories = false;
  ListWindow window{true, "PRODUCT LIST", {}, rt::Usual(20), rt::Usual(40), {}};
};
bool GETADVGROUPPDLIST(data::DBFSERVER& products, data::DBFSERVER& group_table, rt::Array& display, rt::Array& range,
                       rt::Array& group_rows, const GroupProductPick& p);

// Shelves of the products, appended (not selected) when not yet listed.
bool GETSHELFLIST(rt::Array& display, rt::Array& range, ListWindow w);
// Generic names, all selected, rebuilt on every call.
bool GETGENLIST(data::DBFSERVER* generics, rt::Array& display, rt::Array& range, ListWindow w);
// Suppliers of a schedule (cached for the program run in the company
// constants) or of a sales person.
bool GETSCACSU(long schedule, const std::string& schedule_name, const std::string& sales_person,
               data::DBFSERVER* suppliers, rt::Array& display, rt::Array& range, ListWindow w);
// Product categories in name order after an "Others" row; rebuilt only when
// either list is empty. Not shown unless asked.
bool GETCATEGORYLIST(rt::Array& display, rt::Array& range, ListWindow w);
// The posting accounts of a schedule's customers, then the customers of the
// accounts kept, appended to the lists (a customer already there is not
// added again).
bool GETCUPOSTAC(long schedule, rt::Array& display, rt::Array& range, ListWindow w);

// Document kinds and series letters: every selected kind with every
// selected letter, keys kind + letter, sorted.
struct SeriesPick {
  ListWindow window{true, "SERIES LIST", {}, rt::Usual(20), rt::Usual(40), {}};
  bool build = true;
  bool challans = false;  // packing slips (sales) or purchase challans
  bool purchase = false;
  bool notes = false;
};
bool GETINVSERIES(data::DBFSERVER* series, rt::Array& display, rt::Array& range, const SeriesPick& p);

// The twelve months of the financial year starting in `start`: display
// {"APR 2013"}, range {label, false, first day, last day}.
void month_list(rt::Date start, rt::Array& display, rt::Array& range);

// The credit and debit note types: display {text}, range {code, selected}
// where selected means the code is one of `chosen`'s codes.
struct NoteTypes {
  bool credit_debit = false;
  bool purchase = false;
  bool expiry = true;
  bool account_notes = false;
};
void note_type_list(const NoteTypes& t, const std::vector<std::string>& chosen, rt::Array& display,
                    rt::Array& range);
// The chosen codes of a stored type text: the one- and two-letter codes
// the list offers, read as whole codes ("CN" is the account credit note,
// never "C" and "N").
std::vector<std::string> note_type_codes(std::string_view text);
// Is `code` one of the chosen types of the stored text?
bool note_type_chosen(std::string_view text, std::string_view code);

// The valuation rates offered in a report's rate choice: {caption, code}.
rt::Array valuation_rates(const std::string& name = {}, const std::string& code = {});

}  // namespace quim::invreport
