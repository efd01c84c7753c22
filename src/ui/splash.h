// Two small dialogs that windows can create by class name: SPLASHSCREEN, a
// borderless picture with the application's name and version that closes
// itself after a second, and REMARKWINDOW, a modal one-line entry of a
// remark of up to 80 characters.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/gui/window.h"

namespace quim::ui {

using gui::Control;
using gui::Window;

class SPLASHSCREEN : public Window {
 public:
  SPLASHSCREEN();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<SPLASHSCREEN> make(rt::Ref<Window> owner);

  void INIT() override;
  // Shows the picture with the identity's name and version (an identity
  // made by class name when none is given), on top of every window, starts
  // the timer that closes it, lets the host handle its events once and
  // waits a second.
  bool SHOWSPLASH(const rt::Usual& app_id = rt::Usual());
  void TIMER();

  Control* SPLASHTEXT = nullptr;
  Control* PICTURE = nullptr;
  // What the renderer draws besides the controls (whose colours and fonts
  // the model holds): the bitmap resource and that the window stays above
  // all others.
  std::string bitmap = "MAINSPLASHBMP";
  bool topmost = false;
  int timer_id = 0;
};

// The pause after the splash is shown (a second). Tests shorten it.
using SplashWait = std::function<void(std::chrono::milliseconds)>;
SplashWait set_splash_wait(SplashWait w);

class REMARKWINDOW : public Window {
 public:
  REMARKWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<REMARKWINDOW> make(rt::Ref<Window> owner);

  void INIT() override;
  bool PBOK();
  // The remark typed, readable after the window has closed.
  std::string remark() const;

  Control* ODCMREMARKS = nullptr;
  Control* OCCPBOK = nullptr;

 protected:
  void on_key_up(const gui::Event& e) override;
};

void register_splash_classes();

}  // namespace quim::ui
