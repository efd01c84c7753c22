// The list of batches in stock that have expired or will expire soon,
// built once after a company is opened for the main window's status-bar
// ticker; and the history lock of old data.
#pragma once

#include <chrono>
#include <functional>

#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"

namespace quim::inventory {

// What the near-expiry list needs from the program's shell.
struct NearExpiryServices {
  // Runs the work once, after the delay, on the window thread (the shell's
  // one-shot timer). Unset: the work runs at once.
  std::function<void(std::chrono::seconds delay, std::function<void()> work)> later;
  // Starts the main window's ticker, which shows the list one batch after
  // another, every `seconds`. Unset: the list is kept but not shown.
  std::function<void(long seconds)> register_ticker;
};
NearExpiryServices& near_expiry_services();

// How long after the start-up the list is built when a wait is asked for.
inline constexpr std::chrono::seconds kNearExpiryDelay{15};

// The batches of the current company with stock whose expiry date is
// filled and on or before the working date plus `days`, in the batch
// table's BH_PX order: rows {product code, product name, packing, batch
// number, box size, current quantity, expiry date, MRP per unit}.
rt::Array near_expiry_list(long days);

// When the user wants the ticker (USERSHOWEXP): builds the list into
// MAINARRAY of the global constants and starts the ticker; with `wait` the
// building is put off by kNearExpiryDelay through the shell's timer, so the
// start-up never waits for it. Always true.
bool GETNEAREXP(long days, bool wait = true);

// May an entry dated `date` be worked on? False when it lies on or before
// the history lock date (HISTORYDT) of the system constants, with the
// information box "Data Is Locked Till ..." when `show`.
bool HISTLOCK(rt::Date date, bool show);

}  // namespace quim::inventory
