// LINKADJWINDOW ("Adjustments"): the small dialog through which voucher
// entry reaches the links of one voucher line. It offers entering the
// line's own adjustments (the links it makes) or displaying those made
// against it; with a direct option it opens one of the two link lists at
// once and is never seen. While a list is open the dialog stands off the
// screen; when the list closes it comes back (or, opened directly, closes
// with it).
//
// Voucher entry opens it through LINKADJWINDOWDISPLAY (vouchers/voucherlines.h)
// by class name, and sends it SHOW with the posting.
#pragma once

#include <string>

#include "platform/gui/units.h"
#include "ui/windows/dialogwindow.h"

namespace quim::accounting::receivables {

class LINKBROWSER;

class LINKADJWINDOW : public ui::TBDATADIALOG {
 public:
  LINKADJWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  // Shows the dialog for the posting and answers its result: true after
  // Exit or Esc, false after Cancel or when it closed with a list it opened
  // directly.
  bool SHOW(int show_state, std::string_view series, std::string_view number, std::string_view line,
            int direct_option = 0, bool allow_account = true, bool show_cancel = true);
  using ui::TBDATADIALOG::SHOW;
  bool ENTERADJUSTMENT();
  bool DISPLAYADJUSTMENT();
  bool PBEXIT();
  bool PBCANCEL();
  void KEYUP(int key, unsigned modifiers) override;
  void DESTROY() override;
  // Off the screen while a list is open.
  bool away() const { return origin().x == kAway.x; }
  // The list closed: back to where the dialog stood.
  void come_back();

  static constexpr gui::Point kAway{-1000, -1000};

  std::string MGLVTSERIES, MGLVHNO, MGLISNO;
  int DIRECTOPTION = 0;
  bool LALLOWACCOUNT = true;
  rt::Ref<LINKBROWSER> OLINKEBROWSER;
  rt::Ref<LINKBROWSER> OLINKDBROWSER;
  gui::Point PREORIGIN;
  bool RTNVAL = false;

 protected:
  void on_button_click(gui::Control& c) override;

 private:
  bool open_list(bool entry);
  void go_away();
};

}  // namespace quim::accounting::receivables
