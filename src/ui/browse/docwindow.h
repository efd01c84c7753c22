// Opening the list window of one kind of document by its type code,
// positioned on one document: shown as a list under a calling window, or
// the document opened for viewing at once when the shell asks. The list
// windows are browse-table classes found by name; a type whose class does
// not exist gets a polite refusal.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/gui/window.h"

namespace quim::ui {

// The list-window class of a type code; empty when none matches. Codes
// "A", "a" and "b" match only while the packing-slip invoice has a name.
rt::Symbol document_browser_class(std::string_view type_code, bool packing_slip_named);

// The search key: the prefix and the number padded on the left with "0" to
// six characters (a longer code is kept whole).
std::string document_key(std::string_view prefix, const rt::Usual& number);

// How a list window is made: by class name with its owner and the browse
// table's options (nil for most). Unset: the class of that name, built with
// the owner and, when it answers them, given the options.
using BrowserMaker = std::function<rt::Ref<gui::Window>(rt::Symbol cls, rt::Ref<gui::Window> owner,
                                                        const rt::Usual& options)>;
BrowserMaker set_browser_maker(BrowserMaker m);

// OPENVXBROWSER (owner, type code, number, caller, search value, search
// arguments 2 and 3, key prefix). Always TRUE.
bool OPENVXBROWSER(rt::Ref<gui::Window> owner, std::string_view type_code, const rt::Usual& number,
                   rt::Ref<gui::Window> caller = nullptr, const rt::Usual& search_value = rt::Usual(),
                   const rt::Usual& search2 = rt::Usual(), const rt::Usual& search3 = rt::Usual(),
                   std::string_view key_prefix = "");

}  // namespace quim::ui
