// The multi-bar progress window: a main bar for the stages of a long run
// and a second bar for the records of the current stage, each with a title
// and a percentage, a running message, OK and Quit.
//
// The window does not block: the run goes on in the caller (or in a code
// block that SHOW starts), and every update lets the host handle the events
// waiting, so the window repaints and Quit answers while the run is busy.
// The run reads ISOK between its steps; a confirmed Quit sets it FALSE.
// Updates after the window was closed do nothing.
#pragma once

#include <string>
#include <string_view>

#include "platform/gui/controls.h"
#include "ui/windows/dialogwindow.h"

namespace quim::ui {

// "[ " + p with two decimals, trimmed, + "% ]"; p = done / total x 100, 0
// when total is 0. Nothing clips p.
double progress_percent(double done, double total);
std::string progress_text(double percent);

class MULTISCROLLBARWINDOW : public TBDIALOGWINDOW {
 public:
  MULTISCROLLBARWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<MULTISCROLLBARWINDOW> make(rt::Ref<Window> owner);

  void INIT() override;
  void CAPTION(std::string_view c) { set_caption(c); }
  // SHOW (showState, codeBlock, a2..a5, withQuit). Without a block it
  // returns at once and the caller drives the window; with one, the block
  // runs with (window, a2, a3, a4, a5) and the window closes after it.
  bool SHOWRUN(const rt::Usual& block = rt::Usual(), const rt::Usual& a2 = rt::Usual(),
               const rt::Usual& a3 = rt::Usual(), const rt::Usual& a4 = rt::Usual(),
               const rt::Usual& a5 = rt::Usual(), bool with_quit = false);
  bool OK();
  bool UPDATEMAINVALUE(double done, double total, std::string_view title = "", bool no_bar = false);
  bool UPDATEVALUE(double done, double total, std::string_view title = "", bool no_bar = false,
                   const rt::Usual& fifth = rt::Usual(), const rt::Usual& running = rt::Usual(),
                   bool hide_percent = false);
  void RUNNINGMSG(std::string_view text);
  bool PBABORT();
  void DESTROY() override;

  rt::Usual CBFUNCTION;
  rt::Usual UARG2, UARG3, UARG4, UARG5;
  bool ISOK = true;

  Control* MAINTITLE = nullptr;
  Control* MAINPERCENTAGETITLE = nullptr;
  gui::ProgressBar* MAINPROCESSBAR = nullptr;
  Control* SUBTITLE = nullptr;
  Control* EXTRATITLE = nullptr;
  Control* PERCENTAGETITLE = nullptr;
  gui::ProgressBar* PROCESSBAR = nullptr;
  Control* OK_ = nullptr;  // the button named OK
  Control* PBABORT_ = nullptr;

 private:
  void pump();
  bool owner_disabled_ = false;
};

void register_multi_progress_classes();

}  // namespace quim::ui
