// The shell window: the program's frame, holding the menu bar, a status bar
// with items, an optional toolbar and the child windows of its client area.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/gui/menu.h"
#include "platform/gui/window.h"

namespace quim::gui {

// How the shell's children are laid out in its client area, numbered by the
// arrangement codes the program passes.
enum class Arrangement { Cascade = 1, TileVertical = 2, TileHorizontal = 3 };

struct StatusItem {
  rt::Symbol name;
  int width = 0;  // pixels
  std::string text;
};

// What a shell paints in its client area behind the children, in pixels of
// the client area counted from its top-left corner (as painted, not in the
// model's lower-left coordinates).
struct BackdropText {
  std::string text;
  std::string face;  // font face
  int point_size = 8;
  bool bold = false;
  int left = 0, top = 0, right = 0, bottom = 0;  // centred between left and right, from the top; cut at the box
};
struct BackdropLine {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
struct Backdrop {
  Colour fill;
  // A picture resource stretched into its rectangle; none when the name is
  // empty or no picture of that name can be had.
  std::string picture;
  int picture_x = 0, picture_y = 0, picture_width = 0, picture_height = 0;
  Colour text_colour;  // texts and lines, on a transparent ground
  std::vector<BackdropText> texts;
  std::vector<BackdropLine> lines;
};

class ShellWindow : public Window {
 public:
  ShellWindow();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Child windows in the order they were built; windows built with this
  // shell as owner join it, and leave it when destroyed.
  std::vector<Window*> children() const;
  // The active child; null when none.
  Window* active_child() const;
  // Makes a child the active one: the previous one is deactivated first.
  void activate_child(Window& w);
  // Asks every child to close (each may refuse); true when all closed.
  bool close_all_children();
  // Destroys every child without asking.
  void destroy_all_children();
  // Lays the children out through the host (the WINDOWCASCADE,
  // WINDOWTILEHORIZONTAL and WINDOWTILEVERTICAL commands).
  void arrange_children(Arrangement how);

  // The pull-down that lists the open child windows below its own items
  // ("&1 caption", ...; the active one checked). Choosing an entry activates
  // that child. The list follows the children as they come and go.
  static constexpr int kWindowListFirstId = 0xFF00;
  void set_window_list_menu(rt::Ref<Menu> popup);
  void refresh_window_list();

  // Status bar: the message area and named items of fixed widths.
  const std::string& status_message_text() const { return message_; }
  void set_status_message_text(std::string_view t);
  StatusItem& add_status_item(rt::Symbol name, int width);
  bool set_status_item(rt::Symbol name, std::string_view text);
  const StatusItem* status_item(rt::Symbol name) const;
  const std::vector<StatusItem>& status_items() const { return status_items_; }

  // What the client area shows for a client area of `client` pixels on a
  // screen of `screen` pixels; none (the default) leaves it to the renderer.
  virtual std::optional<Backdrop> backdrop(Dimension screen, Dimension client) const;
  // Tells the renderer to paint the client area anew.
  void invalidate_backdrop();

  void DESTROY() override;

 protected:
  bool on_menu_command(const Event& e) override;

 private:
  friend class Window;
  void add_child(Window& w);
  void remove_child(Window& w);

  std::vector<WeakWindow> children_;
  WeakWindow active_;
  rt::Ref<Menu> window_list_;
  std::string message_;
  std::vector<StatusItem> status_items_;
};

}  // namespace quim::gui
