// The voucher-number utilities of the Vouchers menu:
//
//   COPYVOUCHERNO        a voucher copied under a new number of its series
//   CHANGEVOUCHERNO      a voucher given a new number in every record
//   RESEQUENCEVOUCHERNO  a series renumbered 1, 2, 3 ... by voucher date
//
// The copy and the change are code-change dialogs: the voucher type chosen
// by name, the old and the new number typed (six digits), the old one
// checked when its field is left, the whole check again on C&HANGE, then the
// run in a progress window; the dialog stays for the next voucher. The
// resequencing asks for the series in a parameter window and, after a run,
// re-indexes the company's tables.
//
// Each runs only while no other station has the company open: opening one
// takes the node table for this station alone (GLOBALISUSEDBYOTHERNODE)
// until it closes; another station at work gets "Sharing By Others" and no
// window. What they do is renumbering.h.
#pragma once

#include <string>

#include "accounting/schedules/changecodewindow.h"
#include "platform/runtime/object.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::accounting::vouchers {

// What the copy and the change share: the voucher types, the six-digit
// number fields and the checks.
class VOUCHERNUMBERWINDOW : public CHANGECODEWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void POSTINIT() override;
  bool CHECKNEWCODE(const rt::Usual& new_code, bool& no_question) override;
  // The voucher types by name, those with a window of their own left out.
  bool FILLCOMBO(ui::TBCOMBOBOX& box) override;
  // Choosing a type leaves the old number as it is.
  void LISTBOXSELECT(const gui::Event& e) override;

  // The chosen type's series (three characters); empty when none.
  std::string series();

 protected:
  // Opened by name: the company held for this station, then the dialog.
  void show_as(const std::string& caption);
  // Leaving the old number with a type chosen: a number with no voucher is
  // refused and emptied.
  void on_focus_lost(gui::Control& c) override;
  std::string typed(const char* field);
};

class COPYVOUCHERNO final : public VOUCHERNUMBERWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void SHOW() override;
  bool CHANGECODE(const rt::Usual& old_code, const rt::Usual& new_code, ui::SCROLLBARPROCESS& progress) override;
};

class CHANGEVOUCHERNO final : public VOUCHERNUMBERWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void SHOW() override;
  bool CHANGECODE(const rt::Usual& old_code, const rt::Usual& new_code, ui::SCROLLBARPROCESS& progress) override;
};

// The resequencing: not a window itself, it keeps the parameter window
// whose call-backs it answers.
class RESEQUENCEVOUCHERNO final : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The parameter window over the owner, shown without waiting. The caller
  // holds the company for this station (see the command below).
  bool SHOW(rt::Ref<gui::Window> owner);
  bool POSTINIT();
  // OK: the series read and the run made; false keeps the window open.
  bool UPDATEPARAM();
  // The run of the series in MSERIES: a box for a refusal (false), true
  // after a run or for a blank series.
  bool RUN();
  // The window closes: the node table shared again, and after OK the
  // company's tables re-indexed.
  bool DESTROY();

  ui::PARAMETERDATAWINDOW* window() const { return OPARAMWIN.get(); }

  rt::Ref<ui::PARAMETERDATAWINDOW> OPARAMWIN;
  std::string MSERIES = "   ";

 private:
  bool ran_ = false;
  bool destroyed_ = false;
};

// The Vouchers menu's command: refused with "Sharing By Others" while
// another station has the company open, else the window over the shell.
bool open_resequence(gui::Window& shell);

// The re-index after a resequencing; tests replace it. Unset: the data-file
// catalogue's full list, mode "I", no choice of files.
std::function<void()>& resequence_reindex();

void register_voucher_number_classes();

}  // namespace quim::accounting::vouchers
