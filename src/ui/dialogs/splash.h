// Small dialogs that windows can create by class name: SPLASHSCREEN, a
// borderless picture with the application's name and version that closes
// itself after a second; REMARKWINDOW, a modal one-line entry of a remark of
// up to 80 characters; MAINSPLASH, the program's face at start-up (three
// seconds) and its about box (until "&OK"); BACKGROUNDWINDOW, a picture
// panel whose picture can be exchanged; and TBHYPERLINKSUPPORT, a link
// whose click shows the support text.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/gui/window.h"
#include "ui/windows/dialogwindow.h"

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

// The program's face: the start-up picture, the name and version line, the
// maker's lines and the support link; "&OK" only in the about box.
class MAINSPLASH : public Window {
 public:
  MAINSPLASH();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<MAINSPLASH> make(rt::Ref<Window> owner = {});

  void INIT() override;
  // Shows the window. The identity (an APPLICATIONID; nil: the global
  // constants' APPID when there are global constants) gives the caption and
  // the version line. With `timer` the window closes itself after three
  // seconds, and the call returns after the events waiting were handled and
  // a second's pause; without, it is the about box and "&OK" shows.
  void SHOWSPLASH(bool timer, const rt::Usual& app_id = rt::Usual());
  void TIMER();
  void OK();
  bool SHOWVERSION() { return true; }

  Control* VERSION = nullptr;
  Control* PBOK = nullptr;
  int timer_id = 0;

 protected:
  void on_button_click(Control& c) override;
};

// The support link: a text that, clicked, shows "Support.txt" of the
// program folder under "Support Information".
class TBHYPERLINKSUPPORT : public Control {
 public:
  explicit TBHYPERLINKSUPPORT(std::string_view name, std::string_view caption = {});
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool OPENLINK();
  bool consume_click() override;
};

// The path of the support text: "Support.txt" in the program folder.
std::string support_text_path();

class BACKGROUNDWINDOW : public TBDIALOGWINDOW {
 public:
  BACKGROUNDWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<BACKGROUNDWINDOW> make(rt::Ref<Window> owner);

  void INIT() override;
  // Puts a picture (a BITMAP object) into the panel; anything else is
  // ignored.
  void SETBITMAP(const rt::Usual& picture);
  Control* PICTURE = nullptr;
};

void register_splash_classes();

}  // namespace quim::ui
