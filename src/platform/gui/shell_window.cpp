#include "platform/gui/shell_window.h"

#include <algorithm>
#include <stdexcept>

#include "platform/gui/host.h"

namespace quim::gui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {
ShellWindow& as_shell(rt::Object& o) { return static_cast<ShellWindow&>(o); }
}  // namespace

ShellWindow::ShellWindow() { set_window_kind(WindowKind::Shell); }

const rt::ClassInfo& ShellWindow::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("SHELLWINDOW", &Window::klass())
                                     .factory([] { return Ref<rt::Object>(rt::make_ref<ShellWindow>()); })
                                     .method("CLOSEALLCHILDREN", [](rt::Object& o, std::span<const Usual>) {
                                       return Usual(as_shell(o).close_all_children());
                                     })
                                     .method("WINDOWCASCADE", [](rt::Object& o, std::span<const Usual>) {
                                       as_shell(o).arrange_children(Arrangement::Cascade);
                                       return Usual();
                                     })
                                     .method("WINDOWTILEHORIZONTAL", [](rt::Object& o, std::span<const Usual>) {
                                       as_shell(o).arrange_children(Arrangement::TileHorizontal);
                                       return Usual();
                                     })
                                     .method("WINDOWTILEVERTICAL", [](rt::Object& o, std::span<const Usual>) {
                                       as_shell(o).arrange_children(Arrangement::TileVertical);
                                       return Usual();
                                     });
  return c;
}

std::vector<Window*> ShellWindow::children() const {
  std::vector<Window*> out;
  for (auto& w : children_)
    if (Window* p = w.lock()) out.push_back(p);
  return out;
}

Window* ShellWindow::active_child() const { return active_.lock(); }

void ShellWindow::add_child(Window& w) {
  for (auto& c : children_)
    if (c.peek() == &w) return;
  children_.push_back(w.weak());
  refresh_window_list();
  notify(ChangeKind::Children);
}

void ShellWindow::remove_child(Window& w) {
  std::erase_if(children_, [&](const WeakWindow& c) { return c.peek() == &w || !c.peek(); });
  if (active_.peek() == &w) {
    active_ = WeakWindow();
    if (has_host() && !destroyed()) host().current_window(this);
  }
  refresh_window_list();
  notify(ChangeKind::Children);
}

void ShellWindow::arrange_children(Arrangement how) {
  if (!destroyed() && has_host()) host().arrange_children(*this, how);
}

void ShellWindow::set_window_list_menu(Ref<Menu> popup) {
  if (window_list_) {
    Menu& m = *window_list_;
    while (m.count() && m.at(m.count() - 1)->id >= kWindowListFirstId) m.delete_item(m.at(m.count() - 1)->id);
  }
  window_list_ = std::move(popup);
  refresh_window_list();
}

void ShellWindow::refresh_window_list() {
  if (!window_list_) return;
  Menu& m = *window_list_;
  while (m.count() && m.at(m.count() - 1)->id >= kWindowListFirstId) m.delete_item(m.at(m.count() - 1)->id);
  const std::vector<Window*> kids = children();
  Window* active = active_child();
  int n = 0;
  for (Window* k : kids) {
    ++n;
    MenuItem& it = m.append(kWindowListFirstId + n - 1, Symbol(),
                            (n <= 9 ? "&" + std::to_string(n) : std::to_string(n)) + " " + k->caption());
    it.checked = k == active;
  }
}

bool ShellWindow::on_menu_command(const Event& e) {
  if (e.id >= kWindowListFirstId && e.command.empty()) {
    const std::vector<Window*> kids = children();
    const auto i = static_cast<std::size_t>(e.id - kWindowListFirstId);
    if (i < kids.size()) {
      activate_child(*kids[i]);
      return true;
    }
    return false;
  }
  return Window::on_menu_command(e);
}

void ShellWindow::activate_child(Window& w) {
  if (w.destroyed()) return;
  Window* old = active_.lock();
  if (old == &w && w.active()) return;
  Ref<Window> keep(&w);
  if (old && old != &w) old->deactivate();
  active_ = w.weak();
  w.activate();
  refresh_window_list();
}

bool ShellWindow::close_all_children() {
  bool all = true;
  // Newest first, as a user closing the stack would.
  std::vector<Window*> kids = children();
  std::reverse(kids.begin(), kids.end());
  for (Window* k : kids) {
    Ref<Window> keep(k);
    if (!k->destroyed() && !k->CLOSE()) all = false;
  }
  return all;
}

void ShellWindow::destroy_all_children() {
  std::vector<Window*> kids = children();
  for (Window* k : kids) {
    Ref<Window> keep(k);
    k->DESTROY();
  }
}

std::optional<Backdrop> ShellWindow::backdrop(Dimension, Dimension) const { return std::nullopt; }

void ShellWindow::invalidate_backdrop() {
  if (!destroyed()) notify(ChangeKind::Backdrop);
}

void ShellWindow::DESTROY() {
  if (destroyed()) return;
  destroy_all_children();
  Window::DESTROY();
}

void ShellWindow::set_status_message_text(std::string_view t) {
  message_ = t;
  notify(ChangeKind::Items);
}

StatusItem& ShellWindow::add_status_item(Symbol name, int width) {
  for (auto& s : status_items_)
    if (s.name == name) throw std::invalid_argument("status item " + name.name() + " exists already");
  status_items_.push_back({name, width, {}});
  notify(ChangeKind::Items);
  return status_items_.back();
}

bool ShellWindow::set_status_item(Symbol name, std::string_view text) {
  for (auto& s : status_items_)
    if (s.name == name) {
      s.text = text;
      notify(ChangeKind::Items);
      return true;
    }
  return false;
}

const StatusItem* ShellWindow::status_item(Symbol name) const {
  for (auto& s : status_items_)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace quim::gui
