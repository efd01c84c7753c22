// The "Color" page of the settings dialogs: the company's colour scheme,
// each colour shown as it is in force ("Current") and as saving will put
// it ("Change To"), with a chooser per colour and two resets (the scheme's
// defaults, the desktop's colours found at start). Nothing reaches the
// settings before the host saves.
#pragma once

#include <functional>
#include <optional>

#include "platform/gui/dialog_template.h"
#include "platform/gui/window.h"

namespace quim::ui {

struct ColourPageServices {
  // The desktop colour of a system index as it was before the program set
  // its own. Unset, or nothing for an index: the desktop's colours are not
  // known and the page does not offer them.
  std::function<std::optional<gui::Colour>(int system_index)> start_colour;
  // Puts the saved scheme in force (the shell's colour tables and the
  // desktop). Unset: the shell's INITIALIZECOLORARRAYS(TRUE) and
  // SETAPPCOLOR(TRUE) when it has them.
  std::function<void()> apply;
};
ColourPageServices& colour_page_services();

// The colour both control backgrounds take from "Set System Settings".
inline constexpr gui::Colour kPlatformControlColour{255, 255, 255};

class SYSCONSTCOLORTAB : public gui::Window {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static const gui::DialogTemplate& page_template();

  void INIT() override;
  void POSTINIT() override;
  bool SCSAVETAB();
  void PBDEFSETTING();
  void PBSYSSETTING();
  // The chooser of a row's button (PB + the row's name); false for any
  // other control.
  bool choose(gui::Control& button);

  // A row's "Change To" colour, by the field it sets.
  gui::Colour change_to(std::string_view field) const;

 protected:
  void on_button_click(gui::Control& c) override;
};

void register_colour_page_classes();

}  // namespace quim::ui
