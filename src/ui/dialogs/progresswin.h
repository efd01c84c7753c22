// The progress window of long runs: a title with the percentage in front,
// a sub-title, a percentage line, an extra line, a bar (0 to 1000), OK and
// Quit.
//
// Driven by the caller: SHOW without a block, then UPDATEVALUE per step,
// then FINISHED (OK becomes usable) or DESTROY. Running a block: SHOW with
// the block, which gets the window and four values, reports through it and
// may read ISOK; the window closes when the block returns.
//
// The owner is disabled from SHOW until the window is destroyed. Quit only
// asks "Abort" and, on Yes, sets ISOK false for the worker to read. Updates
// to a closed window do nothing.
#pragma once

#include <string>

#include "platform/gui/controls.h"
#include "ui/windows/dialogwindow.h"

namespace quim::ui {

class SCROLLBARPROCESS : public TBDIALOGWINDOW {
 public:
  SCROLLBARPROCESS();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void SHOW() override { TBDIALOGWINDOW::SHOW(); }
  // show state, block, its second to fifth argument, Quit shown. True.
  bool SHOW(const rt::Usual& state, const rt::Usual& block, const rt::Usual& a2 = {}, const rt::Usual& a3 = {},
            const rt::Usual& a4 = {}, const rt::Usual& a5 = {}, const rt::Usual& abort = {});
  bool OK();
  bool PBABORT();
  // done, total, sub-title (empty leaves it), no-percentage flag, unused,
  // extra text (nil empties the line). True.
  bool UPDATEVALUE(const rt::Usual& done, const rt::Usual& total, const rt::Usual& subtitle = {},
                   const rt::Usual& no_percent = {}, const rt::Usual& unused = {}, const rt::Usual& extra = {});
  void CAPTION(std::string_view text);
  const std::string& CAPTION() const { return CAPTIONSTR; }
  std::string RUNNINGMSG(std::string_view text);
  // The caller's run is over: OK may close the window now.
  void FINISHED();
  void DESTROY() override;

  bool ISOK = true;
  bool LFIRSTTIME = false;
  std::string CAPTIONSTR;
  rt::Usual CBFUNCTION;
  rt::Usual UARG2, UARG3, UARG4, UARG5;

  gui::ProgressBar& bar() const;

 protected:
  void on_button_click(Control& c) override;

 private:
  Control& ctl(const char* name) const;
  void pump();
  bool owner_disabled_ = false;
};

void register_progress_classes();

}  // namespace quim::ui
