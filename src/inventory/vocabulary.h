// The inventory functions that stored text calls by name.
//
// Print formats, register designs, day-book and voucher-type definitions
// and report scripts are kept as text and compiled when they run; they call
// the inventory functions by name, in any letter case, with the arguments
// by position. Each function is entered with the number of parameters it
// declares: a call that passes fewer leaves the rest NIL and the function's
// defaults apply; a call that passes more is a run-time error. Every name
// here is callable from text users write, so none of them reaches files
// beyond the tables, processes or the network.
#pragma once

#include <span>

#include "platform/runtime/functions.h"

namespace quim::inventory {

// One function of stored text: its name, the parameters it declares and
// its routine.
struct StoredFunction {
  const char* name;
  int parameters;
  rt::BuiltinFn fn;
};

// Enters each function at user trust, callable with 0 up to its declared
// parameters. Idempotent.
void register_stored_functions(std::span<const StoredFunction> functions);

// The quantity, discount, line value, rate, report and expiry functions,
// _VXSYSEXTERNALS (no effect, result NIL), and the table checks that show
// their verdicts (register_table_check_methods). Idempotent.
void register_inventory_functions();

}  // namespace quim::inventory
