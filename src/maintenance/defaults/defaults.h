// The default masters of a company: the rows a new company (or one whose
// main tables were lost) needs before anything can be entered - the
// default location and its series, product categories, ledger accounts,
// tax types, the voucher types of every series, six registers, the names of
// the print formats, purchase types and the CSV import layout.
//
// Promises:
//  - A default row is added only when its key is missing (or, for the
//    print-format names and purchase types, only to an empty table); keys
//    are sought whole (seeding.h), under the table's file lock, so a second
//    station preparing the same company adds nothing twice. Nothing is
//    deleted; only the names of existing books and voucher types (and, when
//    the account table holds exactly two accounts, the accounts of the
//    second pass) are written again.
//  - A table that is missing is left alone (making tables is the start-up's
//    work); one that cannot be opened or written is named in one error box
//    at the end, and the answer is false.
#pragma once

#include <functional>
#include <string>

#include "platform/gui/window.h"
#include "platform/runtime/object.h"

namespace quim::maintenance::defaults {

// What the default masters need from the program above them.
struct DefaultMastersServices {
  // The current principal company's alias (the names of its books and
  // voucher types carry it). Unset: no alias.
  std::function<std::string()> principal_alias;
};
DefaultMastersServices& default_masters_services();

// Adds every default master of the current company that is missing.
// show_message: end with the "Master Data Information" box "Completed".
bool CREATEVXDATA(bool show_message = true);

// The standard tax types through the tax-type window: shown for the user to
// pick (`show`), or its OK run at once without a window. Always true.
bool RUNCREATETAXTYPE(bool show = true, rt::Ref<gui::Window> owner = {});

// The default location and, for every location, the default series rows.
bool UPDATESERIESLOCATION();

// The invoice-lock table's first row (when it is empty) and the standard
// product categories.
bool CREATEPDCATAGORY();

// The voucher types of every series, with their default names and texts,
// and the receipt type; the names of existing types written again.
bool UPDATEVNTYPE();

// The "QUIM FORMAT" CSV import layout: its header row when missing, and its
// detail rows where the layout lacks a row of that record kind and column.
bool CREATEQUIMFORMAT();

}  // namespace quim::maintenance::defaults
