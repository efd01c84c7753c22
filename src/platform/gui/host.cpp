#include "platform/gui/host.h"

#include <algorithm>

#include "platform/gui/timer.h"
#include "platform/gui/units.h"
#include "platform/gui/window.h"

namespace quim::gui {

namespace {
Host*& current() {
  static Host* h = nullptr;
  return h;
}
}  // namespace

Host& host() {
  if (!current()) throw std::logic_error("no window host is installed");
  return *current();
}
bool has_host() { return current() != nullptr; }
Host* set_host(Host* h) { return std::exchange(current(), h); }

const char* dialog_kind_name(DialogKind k) {
  switch (k) {
    case DialogKind::FileOpen:
      return "file open";
    case DialogKind::FileSave:
      return "file save";
    case DialogKind::Folder:
      return "folder";
    case DialogKind::Font:
      return "font";
    case DialogKind::Print:
      return "print";
    case DialogKind::Colour:
      return "colour";
    case DialogKind::PrinterSetup:
      return "printer set-up";
  }
  return "standard";
}

Dimension Host::fixed_base_units(const Font& f) {
  const int points = f.point_size > 0 ? f.point_size : 8;
  return Dimension{(kDialogBaseX * points + 4) / 8 + (f.bold ? 1 : 0), (kDialogBaseY * points + 4) / 8};
}

Dimension Host::fixed_text_extent(const Font& f, std::string_view text) {
  const Dimension base = fixed_base_units(f);
  return Dimension{static_cast<int>(text.size()) * base.width, base.height};
}

std::optional<FileChoice> Host::file_open_dialog(Window*, const FileDialogRequest&) { return std::nullopt; }
std::optional<FileChoice> Host::file_save_dialog(Window*, const FileDialogRequest&) { return std::nullopt; }
std::optional<std::string> Host::folder_dialog(Window*, const FolderDialogRequest&) { return std::nullopt; }
std::optional<FontChoice> Host::font_dialog(Window*, const FontChoice&) { return std::nullopt; }
std::optional<Colour> Host::colour_dialog(Window*, const Colour&) { return std::nullopt; }
std::optional<PrintChoice> Host::print_dialog(Window*, const PrintChoice&) { return std::nullopt; }
std::optional<PrinterSetup> Host::printer_setup_dialog(Window*, const PrinterSetup&) { return std::nullopt; }

ScriptedHost& ScriptedHost::answer_box(int answer, std::string expect) {
  box_script_.push_back({answer, std::move(expect)});
  return *this;
}

ScriptedHost& ScriptedHost::answer_modal(ModalScript script) {
  modal_script_.push_back(std::move(script));
  return *this;
}

int ScriptedHost::message_box(Window*, std::string_view text, std::string_view caption, int style) {
  if (box_script_.empty())
    throw UnscriptedModal("unscripted message box \"" + std::string(caption) + "\": " + std::string(text));
  BoxAnswer a = std::move(box_script_.front());
  box_script_.pop_front();
  if (!a.expect.empty() && text.find(a.expect) == std::string_view::npos)
    throw UnscriptedModal("message box \"" + std::string(text) + "\" where the script expects one saying \"" +
                          a.expect + "\"");
  boxes_.push_back({std::string(text), std::string(caption), style, a.answer});
  return a.answer;
}

ScriptedHost& ScriptedHost::answer_file_open(std::optional<std::string> path, std::optional<std::size_t> filter) {
  dialog_script_.push_back({DialogKind::FileOpen, std::move(path), filter, {}, {}, {}});
  return *this;
}
ScriptedHost& ScriptedHost::answer_file_open_many(std::vector<std::string> paths) {
  std::string joined;
  for (const std::string& p : paths) joined += (joined.empty() ? "" : "\n") + p;
  dialog_script_.push_back({DialogKind::FileOpen, std::move(joined), std::nullopt, {}, {}, {}});
  return *this;
}
ScriptedHost& ScriptedHost::answer_file_save(std::optional<std::string> path, std::optional<std::size_t> filter) {
  dialog_script_.push_back({DialogKind::FileSave, std::move(path), filter, {}, {}, {}});
  return *this;
}
ScriptedHost& ScriptedHost::answer_folder(std::optional<std::string> path) {
  dialog_script_.push_back({DialogKind::Folder, std::move(path), {}, {}, {}, {}});
  return *this;
}
ScriptedHost& ScriptedHost::answer_font(std::optional<FontChoice> font) {
  dialog_script_.push_back({DialogKind::Font, {}, {}, std::move(font), {}, {}});
  return *this;
}
ScriptedHost& ScriptedHost::answer_colour(std::optional<Colour> colour) {
  dialog_script_.push_back({DialogKind::Colour, {}, {}, {}, {}, {}, colour});
  return *this;
}
ScriptedHost& ScriptedHost::answer_print(std::optional<PrintChoice> choice) {
  dialog_script_.push_back({DialogKind::Print, {}, {}, {}, std::move(choice), {}});
  return *this;
}
ScriptedHost& ScriptedHost::answer_printer_setup(std::optional<PrinterSetup> setup) {
  dialog_script_.push_back({DialogKind::PrinterSetup, {}, {}, {}, {}, std::move(setup)});
  return *this;
}

ScriptedHost::DialogAnswer ScriptedHost::next_dialog(DialogKind k, std::string_view title,
                                                     const FileDialogRequest* file) {
  dialogs_.push_back({k, std::string(title), file ? *file : FileDialogRequest{}});
  const std::string what = std::string(dialog_kind_name(k)) + " dialog \"" + std::string(title) + "\"";
  if (dialog_script_.empty()) throw UnscriptedModal("unscripted " + what);
  if (dialog_script_.front().kind != k)
    throw UnscriptedModal(what + " where the script expects a " +
                          dialog_kind_name(dialog_script_.front().kind) + " dialog");
  DialogAnswer a = std::move(dialog_script_.front());
  dialog_script_.pop_front();
  return a;
}

namespace {
std::optional<FileChoice> file_choice(const FileDialogRequest& r, std::optional<std::string> path,
                                      std::optional<std::size_t> filter) {
  if (!path) return std::nullopt;
  if (!r.multiple) return FileChoice{std::move(*path), filter.value_or(r.filter)};
  // Several files come scripted one a line.
  std::vector<std::string> paths;
  for (std::size_t start = 0;;) {
    const std::size_t nl = path->find('\n', start);
    paths.push_back(path->substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return FileChoice{paths.front(), filter.value_or(r.filter), paths};
}
}  // namespace

std::optional<FileChoice> ScriptedHost::file_open_dialog(Window*, const FileDialogRequest& r) {
  DialogAnswer a = next_dialog(DialogKind::FileOpen, r.title, &r);
  return file_choice(r, std::move(a.path), a.filter);
}
std::optional<FileChoice> ScriptedHost::file_save_dialog(Window*, const FileDialogRequest& r) {
  DialogAnswer a = next_dialog(DialogKind::FileSave, r.title, &r);
  return file_choice(r, std::move(a.path), a.filter);
}
std::optional<std::string> ScriptedHost::folder_dialog(Window*, const FolderDialogRequest& r) {
  FileDialogRequest f;
  f.title = r.title;
  f.folder = r.folder;
  return next_dialog(DialogKind::Folder, r.title, &f).path;
}
std::optional<FontChoice> ScriptedHost::font_dialog(Window*, const FontChoice&) {
  return next_dialog(DialogKind::Font, "", nullptr).font;
}
std::optional<Colour> ScriptedHost::colour_dialog(Window*, const Colour&) {
  return next_dialog(DialogKind::Colour, "", nullptr).colour;
}
std::optional<PrintChoice> ScriptedHost::print_dialog(Window*, const PrintChoice&) {
  return next_dialog(DialogKind::Print, "", nullptr).print;
}
std::optional<PrinterSetup> ScriptedHost::printer_setup_dialog(Window*, const PrinterSetup&) {
  return next_dialog(DialogKind::PrinterSetup, "", nullptr).setup;
}

ScriptedHost& ScriptedHost::on_process_events(std::function<void()> work) {
  pump_work_.push_back(std::move(work));
  return *this;
}

void ScriptedHost::process_events() {
  ++pumps_;
  if (pump_work_.empty()) return;
  auto work = std::move(pump_work_.front());
  pump_work_.pop_front();
  work();
}

bool ScriptedHost::start_calculator() {
  if (!calculator_ok_) return false;
  ++calculators_;
  return true;
}

bool ScriptedHost::open_document(const std::string& path) {
  documents_.push_back(path);
  return true;
}

void ScriptedHost::wait_pointer(Window* w, bool on) { wait_[w] = on; }

bool ScriptedHost::wait_pointer_on(const Window* w) const {
  auto it = wait_.find(w);
  return it != wait_.end() && it->second;
}

void ScriptedHost::current_window(Window* w) { current_ = WeakWindow(w); }

void ScriptedHost::timer_started(int id, std::chrono::milliseconds interval) {
  due_.push_back({id, interval, now_ + interval});
}

void ScriptedHost::timer_stopped(int id) {
  std::erase_if(due_, [id](const Due& d) { return d.id == id; });
}

int ScriptedHost::advance(std::chrono::milliseconds d) {
  const Clock::time_point end = now_ + d;
  int fired = 0;
  for (;;) {
    auto next = std::min_element(due_.begin(), due_.end(),
                                 [](const Due& a, const Due& b) { return a.next < b.next; });
    if (next == due_.end() || next->next > end) break;
    now_ = next->next;
    const int id = next->id;
    // A timer with no interval would fire forever within one advance.
    next->next += std::max(next->interval, std::chrono::milliseconds(1));
    if (fire_timer(id)) ++fired;
  }
  now_ = end;
  return fired;
}

int ScriptedHost::fire_timers() {
  int fired = 0;
  for (const TimerInfo& t : timers())
    if (fire_timer(t.id)) ++fired;
  return fired;
}

rt::Usual ScriptedHost::run_modal(Window& w) {
  rt::Ref<Window> keep(&w);
  if (modal_script_.empty()) {
    // Nobody would ever close it: take it down and fail the caller.
    w.DESTROY();
    throw UnscriptedModal("unscripted modal window \"" + w.caption() + "\"");
  }
  ModalScript script = std::move(modal_script_.front());
  modal_script_.pop_front();
  w.SHOW();
  rt::Usual result = script(w);
  if (!w.destroyed()) w.DESTROY();
  return result.is_nil() ? w.result() : result;
}

void ScriptedHost::status_text(std::string_view text) { status_.emplace_back(text); }

void ScriptedHost::show_window(Window& w) {
  shown_.push_back(w.weak());
  if (keep_shown_) kept_.emplace_back(&w);
}

void ScriptedHost::arrange_children(ShellWindow&, Arrangement how) { arrangements_.push_back(how); }

}  // namespace quim::gui
