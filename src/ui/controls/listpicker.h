// The list field: the list member of the button edits (TBBUTTONSLE), an
// edit with a drop-down button that offers a fixed list of choices. The
// button, F4 or typing in the field opens TBLISTWINDOW, a caption-less list
// hanging under the field; picking a line writes it into the field and moves
// the focus on. The field shows its first choices as its tooltip.
#pragma once

#include <optional>
#include <string>

#include "platform/gui/window.h"
#include "ui/controls/pickedits.h"
#include "ui/windows/dialogwindow.h"

namespace quim::ui {

class TBLISTSLE : public TBBUTTONSLE {
 public:
  explicit TBLISTSLE(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Stores the choices (strings, or arrays whose first element is the text
  // shown), sets the drop-down arrow as the button (SYMBUTTONSTYLE
  // SCROLLDOWN) and rebuilds the tooltip.
  const rt::Array& FILLUSING(const rt::Array& choices);
  bool CREATETABLE(const rt::Array& choices, std::optional<gui::Dimension> size);
  bool SETTOOLTIP();
  // A character key, Delete or Backspace opens the list after the key has
  // been handled (the base's OPENINDIRECT); F4 and the button open it as
  // the base does.
  bool rule_key_down(const gui::Event& e) override;
  // The list, with the field's check on leaving disarmed while it is open.
  bool OPENWINDOW() override;

  rt::Array ACHOICES;
  std::optional<gui::Dimension> LISTSIZE;
};

// The text a choice shows.
std::string choice_text(const rt::Usual& choice);
// The width of the tooltip list: the batch-number width of the global
// constants (10 when none is installed).
int tooltip_lines_limit();

// The list of TBLISTWINDOW: a list box that never takes the focus colour
// the program's edits and lists show while they have the focus, so the
// picked line stands out on its own. Everything else is the plain list box.
class TBLISTLISTBOX : public Control {
 public:
  explicit TBLISTLISTBOX(std::string_view name = "CHOICELIST");
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class TBLISTWINDOW : public TBDIALOGWINDOW {
 public:
  TBLISTWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<TBLISTWINDOW> make(rt::Ref<Window> owner);

  void INIT() override;
  // Lays the list out under the field, shows it modally; TRUE when a line
  // was picked.
  bool SHOWMODAL(const rt::Array& choices, std::optional<gui::Dimension> size, Control& field);
  int KEYUP(int key, unsigned modifiers) override;
  // A click on a line picks it.
  void pick_line();
  // The value of the line picked.
  rt::Usual value() const;

  Control* ODCCHOICELIST = nullptr;
  bool RTNVAL = false;

 protected:
  void on_button_click(Control& c) override;
  void on_mouse_down(const gui::Event& e) override;
};

// The list window's size and origin for a field (pixels, owner canvas).
struct ListWindowPlacement {
  double width = 0;
  double height = 0;
  int x = 0;
  int y = 0;
};
ListWindowPlacement list_window_placement(const rt::Array& choices, std::optional<gui::Dimension> size,
                                          gui::Point field_origin, gui::Dimension field_size, int screen_width);

void register_list_picker_classes();

}  // namespace quim::ui
