#include "maintenance/repairs/launchers.h"

#include <string>

#include "accounting/edition/mainmenu.h"
#include "company/companylist.h"
#include "data/inventory/common.h"
#include "platform/gui/menu.h"
#include "settings/globalvalues.h"
#include "ui/dialogs/param_boxes.h"

namespace quim::maintenance::repairs {

using rt::Symbol;
using rt::Usual;

namespace {

Usual given_or(std::span<const Usual> a, std::size_t i, Usual fallback) {
  const Usual v = rt::arg(a, i);
  return v.is_nil() ? std::move(fallback) : v;
}

bool flag_or(std::span<const Usual> a, std::size_t i, bool fallback) {
  const Usual v = rt::arg(a, i);
  return v.is_logic() ? v.as_logic() : fallback;
}

Usual date_or(std::span<const Usual> a, std::size_t i, rt::Date fallback) {
  const Usual v = rt::arg(a, i);
  return v.is_date() && !v.as_date().empty() ? v : Usual(fallback);
}

}  // namespace

rt::Date repost_from_date() {
  rt::Date d = settings::global_date("CURRENTDATE");
  const rt::Date lock = settings::global_date("LOCKDATE");
  if (!lock.empty() && (d.empty() || lock + 1 > d)) d = lock + 1;
  return d;
}

rt::Date repost_to_date() {
  if (rt::Ref<rt::Object> co = company::company_services().current_company
                                   ? company::company_services().current_company()
                                   : rt::Ref<rt::Object>()) {
    const Usual end = co->get(Symbol("ENDDT"));
    if (end.is_date() && !end.as_date().empty()) return end.as_date();
  }
  return settings::global_date("ENDFY");
}

rt::Date integrity_from_date() { return settings::global_date("STARTFY"); }
rt::Date integrity_to_date() { return settings::global_date("ENDFY"); }

TaskStart start_task(gui::Window& shell, std::string_view task_class, std::string_view caption,
                     bool unattended) {
  const rt::ClassInfo* c = rt::find_class(Symbol(std::string(task_class)));
  TaskStart t;
  if (c) {
    if (c->is_a(Symbol("WINDOW")))
      t.task = gui::Window::create(Symbol(std::string(task_class)), rt::Ref<gui::Window>(&shell));
    else
      t.task = rt::create_object(Symbol(std::string(task_class)));
  }
  if (t.task) return t;
  // The task is not in this version: said on the screen, or noted when the
  // run was meant to go unattended.
  if (unattended)
    data::inventory::log_line(std::string("\"") + gui::caption_text(caption) +
                              "\" was not run: it is not in this version.");
  else
    ui::boxes::info(&shell, accounting::edition::kNotAvailableTitle,
                    accounting::edition::not_available_text(caption));
  return t;
}

namespace {

bool finished(const TaskStart& t) {
  auto* w = dynamic_cast<gui::Window*>(t.task.get());
  return w && w->destroyed();
}

}  // namespace

bool show_task(gui::Window& shell, std::string_view task_class, std::string_view caption,
               std::span<const Usual> show_args) {
  TaskStart t = start_task(shell, task_class, caption, false);
  if (!t.task) return false;
  if (finished(t)) return true;
  if (dynamic_cast<gui::Window*>(t.task.get()))
    t.task->send(Symbol("SHOW"), show_args);
  else {
    std::vector<Usual> a{Usual(rt::Ref<rt::Object>(&shell))};
    a.insert(a.end(), show_args.begin(), show_args.end());
    t.task->send(Symbol("SHOW"), std::span<const Usual>(a));
  }
  return true;
}

namespace {

// Runs the task at once with the values, or shows its window.
bool run_or_show(gui::Window& shell, const char* task_class, std::string_view caption, bool run,
                 std::span<const Usual> run_args, std::span<const Usual> show_args) {
  if (!run) return show_task(shell, task_class, caption, show_args);
  TaskStart t = start_task(shell, task_class, caption, true);
  if (!t.task) return false;
  if (!finished(t)) t.task->send(Symbol("PBOK"), run_args);
  if (auto* w = dynamic_cast<gui::Window*>(t.task.get()); w && !w->destroyed()) w->DESTROY();
  return true;
}

}  // namespace

bool SALEPOST(gui::Window& shell, std::span<const Usual> a, std::string_view caption) {
  const Usual kind = rt::arg(a, 0);
  const bool run = flag_or(a, 1, true);
  const Usual run_args[] = {kind, date_or(a, 2, repost_from_date()), date_or(a, 3, repost_to_date()),
                            rt::arg(a, 4), given_or(a, 5, Usual(""))};
  const Usual show_args[] = {kind};
  return run_or_show(shell, "SALESPOST", caption, run, run_args, show_args);
}

bool CRDRREPOST(gui::Window& shell, std::span<const Usual> a, std::string_view caption) {
  const Usual kind = rt::arg(a, 0);
  const bool run = flag_or(a, 1, true);
  const Usual run_args[] = {kind, date_or(a, 2, repost_from_date()), date_or(a, 3, repost_to_date()),
                            rt::arg(a, 4)};
  const Usual show_args[] = {kind};
  return run_or_show(shell, "CRDRREPOSTING", caption, run, run_args, show_args);
}

bool PACKINGREPOST(gui::Window& shell, std::span<const Usual> a, std::string_view caption) {
  const bool run = flag_or(a, 0, false);
  const Usual run_args[] = {date_or(a, 1, integrity_from_date()), date_or(a, 2, integrity_to_date()),
                            rt::arg(a, 3)};
  return run_or_show(shell, "PACKINGREPOSTING", caption, run, run_args, {});
}

bool PCHALLANREPOST(gui::Window& shell, std::span<const Usual> a, std::string_view caption) {
  const bool run = flag_or(a, 0, true);
  const Usual run_args[] = {date_or(a, 1, integrity_from_date()), date_or(a, 2, integrity_to_date()),
                            given_or(a, 3, Usual("A"))};
  return run_or_show(shell, "PCHALLANREPOSTING", caption, run, run_args, {});
}

}  // namespace quim::maintenance::repairs
