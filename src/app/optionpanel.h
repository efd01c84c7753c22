// The option panel `MAINOPTIONWINDOW`: the launcher a user meets once a
// company (and its principal) is current, unless the C&F flag or the
// hide-panel setting is on. Twenty picture buttons for the daily screens,
// reports and queries, a banner with the company's name that changes the
// company, and a column of buttons for the scheduler, calculator, text
// editor, data check, backup, restore, help and exit. A press runs the
// command of the button's name on the panel, else on the shell, else opens
// the window class of that name; the panel stays out of the way (hidden)
// while the command runs and comes back when nothing took it. Exit, Escape
// and closing the panel all ask "Quit"; only Yes ends the program.
#pragma once

#include <vector>

#include "ui/windows/bitmaps.h"
#include "ui/windows/datawindow.h"

namespace quim::app {

class MAINOPTIONWINDOW : public ui::TBDATAWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds the panel over the shell and shows it; the program-wide panel
  // reference then names it.
  static rt::Ref<MAINOPTIONWINDOW> open(rt::Ref<gui::Window> shell);

  void INIT() override;
  void POSTINIT() override;
  void SHOW() override;
  bool ADDIMAGES();
  // A press of the control named `name`; true when something took it.
  bool COMMANDFROMEVENT(rt::Symbol name);
  bool PBEXIT();
  bool QUERYCLOSE() override;
  void ACTIVATE() override;
  rt::Ref<MAINOPTIONWINDOW> STRUCTUREVERIFY();
  bool MENUITEMENABLEALL();

  // Out of the way while a command runs (the panel minimised).
  bool minimised() const { return minimised_; }
  void minimise();
  void restore();

 protected:
  void on_button_click(gui::Control& c) override;
  void on_key_up(const gui::Event& e) override;

 private:
  bool minimised_ = false;
  std::vector<rt::Ref<ui::BITMAP>> pictures_;
};

// The last panel built (null before the first); the panel never clears it.
rt::Ref<MAINOPTIONWINDOW> main_option_panel();

// The panel's rule: shown unless the C&F flag or the hide-panel setting is on.
bool option_panel_wanted();

void register_option_panel_classes();

}  // namespace quim::app
