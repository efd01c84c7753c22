// Pick lists: the lists through which a report or a maintenance window lets
// the user choose the products, customers, suppliers or sales-force members
// a run covers.
//
// Each pick list function builds two parallel arrays from a table: a display
// list (one row per item, a one-element row holding the item's text line,
// built from fixed-width fields so the lines form columns) and a return list
// (row i belongs to display row i: element 1 the item's key, element 2 its
// selection flag, further elements data for the caller). It may show them in
// the pick window (SELECTIONWINDOW), which toggles the flags in place; the
// caller keeps the very arrays it passed in. The answer is true when no
// window was shown, else the window's answer (Ok true, Cancel false; an
// empty list shows "No Item Exist" and answers false).
//
//   rt::Array display, picks;
//   ProductPick p;  p.window.show = true;  p.window.owner = report_window;
//   if (GETPDLIST(*products, display, picks, p)) keep(display, picks);
//
// Tables the functions open themselves are opened shared and closed before
// they return; tables handed in keep their order. Between records the
// windows may repaint (process_pending_events).
#pragma once

#include <optional>
#include <string>

#include "data/dbfserver.h"
#include "platform/gui/window.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/usual.h"

namespace quim::inventory {

// The window arguments every pick list takes.
struct PickWindow {
  bool show = false;
  std::string title;
  rt::Usual origin;  // a POINT or {x, y}; nil: 200, 15
  int rows = 20;
  int width = 40;
  rt::Ref<gui::Window> owner;
};

inline PickWindow titled_window(bool show, std::string title) {
  PickWindow w;
  w.show = show;
  w.title = std::move(title);
  return w;
}

// The POINT a pick window stands at when none is given.
rt::Usual default_pick_origin();

// Shows the lists in a new pick window. True after Ok; false on Cancel or
// when the display list is empty ("No Item Exist").
bool show_pick_list(rt::Array& display, rt::Array& returns, const PickWindow& w);

// ---- products ----------------------------------------------------------------------

struct ProductPick {
  rt::Usual order = rt::Usual(1);  // order of the walk: number or tag; 1 is the code order
  std::optional<rt::Array> groups;  // rows {group code, flag}; absent: no group filter
  rt::Array attributes;             // rows {code, flag, ...}; empty: no filter
  rt::Ref<rt::CodeBlock> line;      // the text line, evaluated on the product; null: by order
  bool include_discontinued = false;
  rt::Array generics;  // rows {generic code, flag}; empty: no filter
  bool use_categories = true;  // the category step, and a rebuild of the lists
  PickWindow window = titled_window(false, "PRODUCT LIST");
};

// The products that pass the filters, in the walk order. Display rows in
// the code-first layout (order exactly 1) or the name-first layout, return
// rows {PDCODE, true, PDGPCODE, PDNAME, PDGENCODE}. With the category step
// the user may first narrow the categories ("Select Category"); lists
// handed in filled with use_categories false are only shown.
bool GETPDLIST(data::DBFSERVER& products, rt::Array& display, rt::Array& returns, const ProductPick& p);

// Does the product the table stands on pass the attribute list? Generic
// codes unless REPPRODLISTOPT is "ATT"; then attribute codes looked up in
// the assignments (ATLIST in order AL_PDAT), "Others" standing for products
// without any attribute. An empty list lets every product through.
bool CHKPDFORLIST(data::DBFSERVER& product, data::DBFSERVER* assignments, const rt::Array& attributes);

// The two product display layouts (46 characters).
std::string product_line_code_first(data::DBFSERVER& product);
std::string product_line_name_first(data::DBFSERVER& product);

// ---- customers and suppliers ----------------------------------------------------------

struct PartyPick {
  long schedule = 0;            // account schedule; 0: all
  std::string cache_key;        // customers: empty rebuilds always
  std::string delivery_boy;     // not empty: that delivery boy's parties
  data::DBFSERVER* table = nullptr;  // the party table; null: opened here
  bool by_account = false;      // suppliers: one row per posting account
  PickWindow window = titled_window(true, "");  // title empty: "CUSTOMER LIST" / "SUPPLIER LIST"
};

// Customers of a schedule (cached in the company constants with their
// flags, so a report reopened for the same schedule shows the last choice),
// or of a delivery boy (all selected; the cache untouched).
bool GETSCACCU(rt::Array& display, rt::Array& returns, const PartyPick& p);
// Suppliers of a schedule or of a delivery boy, or their posting accounts.
bool GETSCACSUP(rt::Array& display, rt::Array& returns, const PartyPick& p);

// The schedule and every schedule below it (the schedule table's parents);
// just the schedule when the table is missing.
std::vector<long> schedule_set(long schedule);

// ---- sales force -----------------------------------------------------------------------

// Regional managers ("R", from DM, one per name ignoring case, sorted),
// district managers ("D") or representatives (anything else, from MSR).
// Lists handed in filled are kept as they are. The title defaults to
// MSRPRMPT + " LIST".
bool GETRMDMMRLIST(data::DBFSERVER* managers, data::DBFSERVER* representatives, std::string_view level,
                   rt::Array& display, rt::Array& returns, PickWindow window);

// ---- products by master group -----------------------------------------------------------

struct MasterGroupPick {
  rt::Array master_groups;  // rows {master group code, flag}
  rt::Array attributes;
  bool products = true;      // false: group rows only
  bool initial_flag = false;
  int order = 3;             // 1 code, 2 name, anything else group
  rt::Ref<rt::CodeBlock> line;  // (product table, master group code) -> text; null: default
  rt::Ref<rt::CodeBlock> row;   // (product table, master group code) -> return row; null: default
  rt::Array generics;
  bool use_categories = true;
  PickWindow window = titled_window(true, "PRODUCT LIST");
};

// The products of the groups of the selected master groups (or with
// products false, one row {GPCODE, GPNAME, 0, 0, 0, 0, "", ""} per group in
// `groups`, always replaced).
bool GETADVPDLIST(data::DBFSERVER& products, data::DBFSERVER& group_table, rt::Array& display, rt::Array& returns,
                  rt::Array& groups, const MasterGroupPick& p);

}  // namespace quim::inventory
