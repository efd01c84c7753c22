// The stock, near-expiry and pick-list functions that stored formats and
// report scripts call by name.
#pragma once

namespace quim::inventory {

// Registers VALIDQTY, GETLASTTRANS, GETBHCURQTY, SSLIST, MRNAME, ADVINT,
// GETNEAREXP, HISTLOCK, GETPDLIST, CHKPDFORLIST, GETSCACCU, GETSCACSUP,
// GETRMDMMRLIST, GETADVPDLIST, GETSERIES and GETSERIESLIST in the function
// vocabulary of stored text, callable by users' text, each with the number
// of arguments it declares. Idempotent.
void register_stock_and_pick_functions();

}  // namespace quim::inventory
