// The reposting and integrity launchers of the main window.
//
// Each creates its task object by class name with the shell as owner. With
// the run flag true it calls the task's PBOK with the dates and series, which
// runs the task at once without its parameter window; otherwise it shows the
// window (SHOW). Arguments are positional and may be left off from the right:
//
//   SALEPOST(kind, run = true, from, to, invoice number, series = "")   SALESPOST
//   CRDRREPOST(kind, run = true, from, to, series)                      CRDRREPOSTING
//   PACKINGREPOST(run = false, from, to, series)                        PACKINGREPOSTING
//   PCHALLANREPOST(run = true, from, to, series = "A")                  PCHALLANREPOSTING
//
// The reposting dates default to the later of the working date and the day
// after the data-lock date, up to the company's year end; the integrity
// dates to the financial year. While a task class is not in this version the
// launcher shows the "Not Available" box (or, run unattended, notes it in
// the log) and answers false.
#pragma once

#include <span>

#include "platform/gui/window.h"
#include "platform/runtime/usual.h"

namespace quim::maintenance::repairs {

bool SALEPOST(gui::Window& shell, std::span<const rt::Usual> args);
bool CRDRREPOST(gui::Window& shell, std::span<const rt::Usual> args);
bool PACKINGREPOST(gui::Window& shell, std::span<const rt::Usual> args);
bool PCHALLANREPOST(gui::Window& shell, std::span<const rt::Usual> args);

}  // namespace quim::maintenance::repairs
