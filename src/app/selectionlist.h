// SELECTIONLISTBOX: a list box whose items the user ticks on and off. The
// tick is the item text's first character: the mark SELECTIONCHR (the
// right-pointing double angle quotation mark, byte 187 of the program's
// single-byte text) when ticked, a blank when not. Enter, Space, a left
// click or a left double click toggles the current item; the owner window
// hears of each change through its methods SELECTITEM, DESELECTITEM and
// CHANGESELECTED, when it has them (item number, this list box).
//
// Item numbers are 1-based, as the owner's call-backs receive them.
#pragma once

#include <string>
#include <string_view>

#include "platform/gui/event.h"
#include "platform/gui/window.h"
#include "ui/windows/navigation.h"

namespace quim::ui {
class TBDATAWINDOW;
}

namespace quim::app {

class SELECTIONLISTBOX : public ui::TEXTCONTROL {
 public:
  static constexpr char kMark = '\xBB';

  explicit SELECTIONLISTBOX(std::string_view name = "SELECTIONLISTBOX");
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Puts the list box on `owner` at the place given and notes which of the
  // three call-backs the owner has.
  static rt::Ref<SELECTIONLISTBOX> make(gui::Window& owner, std::string_view name, gui::Point origin = {},
                                        gui::Dimension size = {200, 120});

  // Adds "<mark or blank><label>" at `position` (1-based; 0 or past the end
  // appends).
  void ADDITEM(std::string_view label, int position = 0, rt::Usual value = {});
  // Replaces an item's whole text (no mark added) and value.
  void SETITEM(std::string_view text, int item = 0, rt::Usual value = {});
  bool ISSELECTEDCHR(int item = 0) const;
  void SELECTITEM(int item);
  void DESELECTITEM(int item);
  void CHANGESELECTED(const rt::Usual& range, bool select);
  // The current item, 1-based; 0 when none.
  int CURRENTITEMNO() const { return selection() + 1; }
  void CURRENTITEMNO(int item) { set_selection(item - 1); }

  // The user's toggles: Enter (13) or Space (32) released; the left button
  // released; a left double click.
  void KEYUP(int key);
  void MOUSEBUTTONUP(gui::MouseButton b);
  void MOUSEBUTTONDOUBLECLICK(gui::MouseButton b);

  bool INITIALSELECTED = false;
  bool LSENDSELECTITEM = false;
  bool LSENDDESELECTITEM = false;
  bool LSENDCHANGESELECTED = false;
  std::string SELECTIONCHR = std::string(1, kMark);

  // The control rules' hooks: the key released, the mouse pressed.
  void rule_key_up(const gui::Event& e) override;
  void rule_mouse_down(const gui::Event& e) override;

 private:
  void toggle_current();
  void replace_text(int index, std::string text);
  int index_of(int item) const { return (item <= 0 ? CURRENTITEMNO() : item) - 1; }
};

void register_selection_list_class();

}  // namespace quim::app
