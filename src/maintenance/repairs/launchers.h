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
#include <string_view>

#include "platform/gui/window.h"
#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"

namespace quim::maintenance::repairs {

// `caption` names the run in the "Not Available" box.
bool SALEPOST(gui::Window& shell, std::span<const rt::Usual> args,
              std::string_view caption = "Sales Reposting");
bool CRDRREPOST(gui::Window& shell, std::span<const rt::Usual> args,
                std::string_view caption = "Cr/Dr Note Reposting");
bool PACKINGREPOST(gui::Window& shell, std::span<const rt::Usual> args,
                   std::string_view caption = "Packing Slip Integrity");
bool PCHALLANREPOST(gui::Window& shell, std::span<const rt::Usual> args,
                    std::string_view caption = "Challan Integrity");

// The default dates: reposting from the later of the working date and the
// day after the data-lock date, up to the current company's year end (the
// financial year's end without a company); integrity checks over the
// financial year.
rt::Date repost_from_date();
rt::Date repost_to_date();
rt::Date integrity_from_date();
rt::Date integrity_to_date();

// A task object made by class name: a window class with the shell as owner.
// Null (and the "Not Available" box naming `caption`, or with `unattended` a
// line in the log) while the class is not in this version.
struct TaskStart {
  rt::Ref<rt::Object> task;
};
TaskStart start_task(gui::Window& shell, std::string_view task_class, std::string_view caption,
                     bool unattended);
// Makes the task and shows it (SHOW with the arguments; a task that is not a
// window gets the shell first). False while the class is missing.
bool show_task(gui::Window& shell, std::string_view task_class, std::string_view caption,
               std::span<const rt::Usual> show_args = {});

}  // namespace quim::maintenance::repairs
