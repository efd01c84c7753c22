// The "Account" page of the settings dialogs: the company's accounting
// constants (posting accounts, schedules, code widths, previous years'
// companies, cash and lock settings, VAT schedule and tax rates).
//
// Built from its template by its host dialog with the dialog as owner, it
// fills itself at once from what is stored (reading only) and writes back
// only when its host saves (SCSAVETAB): the controls go into the global
// constants, which are then stored with their company-side copies.
//
// A list whose table is missing, or whose stored number or code no longer
// names an entry, keeps the stored value: saving never swaps it for another.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/gui/dialog_template.h"
#include "platform/gui/window.h"
#include "platform/runtime/date.h"

namespace quim::ui {

// What the page needs from the program.
struct AccountPageServices {
  // The start date of the open company: the company lists offer the
  // companies whose year ended before it. Unset: no company is offered.
  std::function<rt::Date()> company_start;
};
AccountPageServices& account_page_services();

class SYSCONSTPRAXTAB : public gui::Window {
 public:
  SYSCONSTPRAXTAB();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static const gui::DialogTemplate& page_template();

  void INIT() override;
  void POSTINIT() override;
  bool SCSAVETAB();

  // The checks of a field being left and the picks of a list, callable
  // by name as the events do.
  void EDITFOCUSCHANGE(gui::Control& c);
  void LISTBOXSELECT(gui::Control& c);
  void BUTTONCLICK(gui::Control& c);

  // The batch-number width when the page was filled: the lowest it may be
  // set to (stored batch numbers keep their width).
  long opening_batch_width() const { return opening_batch_width_; }

 protected:
  void on_focus_lost(gui::Control& c) override;
  void on_selection_change(const gui::Event& e) override;
  void on_button_click(gui::Control& c) override;

 private:
  void fill_schedules();
  void fill_companies();
  void fill_accounts();
  void load_values();
  rt::Usual read(const char* control) const;
  void write(const char* control, const rt::Usual& v);
  long opening_batch_width_ = 0;
  // The schedule numbers as loaded, kept when no entry of a list is chosen.
  std::map<std::string, long> loaded_schedules_;
  bool filled_ = false;
};

void register_account_page_classes();

}  // namespace quim::ui
