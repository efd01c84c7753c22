// Series pick lists: restricting a posting, re-posting or report run to
// some document series.
#pragma once

#include <string>
#include <string_view>

#include "inventory/picklists.h"

namespace quim::inventory {

// The series of the series table that belong to one invoice kind ("C",
// "S", "O", "A", "P", "I"; with the multi-series setting also the default
// series and the letters outside the invoice kinds), or with an empty kind
// every series outside "SCOPI". One row per letter (with `by_location` one
// per letter and location); display rows {letter} or {letter + " " +
// location}, return rows {letter, true, location}. Rows are appended to the
// lists given; a row already there is not added twice. The window is shown
// only with the multi-series setting on. Title default "Series LIST".
bool GETSERIESLIST(rt::Array& display, rt::Array& returns, bool by_location, PickWindow window,
                   std::string_view kind);

// Is a series row with letter `letter` listed for the kind? (The rule of
// GETSERIESLIST; `multi` the multi-series setting, `default_series` the
// default series letter.)
bool series_listed(std::string_view letter, std::string_view kind, bool multi, std::string_view default_series);

// The fixed list of transaction kinds of the sales side ("S"), the purchase
// side ("P") or both ("B"), shown in a pick window; the chosen codes come
// back joined in `letters`, `all` tells whether every row was chosen.
// Always true; Cancel counts as Ok.
bool GETSERIES(std::string_view sides, std::string& letters, rt::Array& returns, bool& all,
               rt::Ref<gui::Window> owner, const rt::Usual& title, const rt::Usual& origin);

}  // namespace quim::inventory
