// Three small controls.
//
//   TBEXPIRYSLE             an expiry date: a plain date field when the
//                           system setting EXPDATEFORMAT is "DD/MM/YYYY",
//                           otherwise a month/year field typed as MM/YYYY
//                           whose value is the first day of that month
//   TBSELECTIONPUSHBUTTON1  opens the multi-selection window over a list
//                           that a subclass supplies
//   DISCTYPECOMBOBOX        the discount types "%", "Rs", "Wt" and "P"
#pragma once

#include "ui/controls/edits.h"

namespace quim::ui {

class TBEXPIRYSLE : public TBSINGLELINEEDIT {
 public:
  explicit TBEXPIRYSLE(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Month/year mode unless the setting asks for whole dates; read afresh
  // at every creation, assignment and read.
  static bool month_year_mode();
  // The text a month/year field shows for a date: MM/YYYY, or "  /    ".
  static std::string month_year_text(const rt::Usual& v);
  using TEXTCONTROL::VALUE;
  rt::Usual VALUE() override;
  void VALUE(const rt::Usual& v) override;
};

class TBSELECTIONPUSHBUTTON1 : public TBPUSHBUTTON {
 public:
  TBSELECTIONPUSHBUTTON1(std::string_view name, std::string_view caption = {});
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  long NROWS = 12;
  long NCOLS = 30;
  gui::Point ORIGINSELWIN;
  std::string CAPTIONSELWIN;
  bool CLEARSELECTION = false;

  // Places the selection window at the owner's right edge (in the owner's
  // canvas); the first opening does it when nobody did.
  void place_selection_window();
  // The button's hyperlabel is named "TbSelection" + the given name: the
  // owner's method of that name handles the click.
  using TEXTCONTROL::HYPERLABEL;
  void HYPERLABEL(rt::Ref<data::HyperLabel> label) override;
  // Fills the list and the preselection; the base keeps a non-empty list
  // unless CLEARSELECTION, else makes both empty.
  virtual bool CREATEARRAY(rt::Array& list, rt::Array& preselection);
  // Opens the selection window; true when the user confirmed it.
  bool GETSELECTION();
  const rt::Array& preselection() const { return preselection_; }

 private:
  rt::Array list_;
  rt::Array preselection_;
};

class DISCTYPECOMBOBOX : public TBCOMBOBOX {
 public:
  explicit DISCTYPECOMBOBOX(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // Sizes the box 37 x 50 with its top edge kept where it was.
  void size_box();
};

void register_small_control_classes();

}  // namespace quim::ui
