// The framework's field protocol, given to the window model.
//
// A field is checked when the focus leaves it by the validator's method
// "TBValid_" + the control's name (called with the value, the control and
// false); the window's first date field is first checked by
// FIRSTDATEVALIDATION. The lookup edits of tables and buttons (TBTABLESLE,
// TBBUTTONSLE) check themselves with SLEVALIDATION and keep the focus where
// they put it. A checking control is enabled while the validator's
// "TBWhen_" + its name answers true.
//
// install_field_rules() puts the protocol in place for every window. It runs
// when the program starts (before main), and the framework's base windows
// call it when they are made, so no window of ours runs without it. It may
// be called any number of times.
#pragma once

namespace quim::ui {

void install_field_rules();

}  // namespace quim::ui
