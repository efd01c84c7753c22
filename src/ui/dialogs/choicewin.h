// The single-choice list: one grid over the caller's array; a double click
// on a row chooses it and closes the window, Esc leaves without a choice.
//
//   CHOICEWINDOW w;  Window::construct(w, owner);
//   if (w.USEARRAY(items, "Select Transaction")) n = w.SHOW({});  // 0: none
#pragma once

#include "ui/dialogs/selectwin.h"

namespace quim::ui {

// The grid of a choice window, over the caller's rows (no mark column).
class CHOICEBROWSER : public gui::Grid {
 public:
  explicit CHOICEBROWSER(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool USEARRAY(rt::Array items, int width = 30, const rt::Usual& field_desc = {}, const rt::Usual& column_desc = {});
  // The current row number; 0 when none.
  long CURRENTRETURN() const;
  long PBSELECT() const { return CURRENTRETURN(); }
  rt::Usual CURRENTDISPLAY() const;
  rt::Usual CURRENTDISPLAY(const rt::Usual& v);
  void CELLDOUBLECLICK();
  bool multi_column() const { return LMULTICOLUMN; }

 private:
  rt::Array ACHOICEITEMS;
  bool LMULTICOLUMN = false;
  rt::Ref<MULTISELECTIONSERVER> server_;
};

class CHOICEWINDOW : public TBDIALOGWINDOW {
 public:
  CHOICEWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  // Items, caption, origin, rows (12), width (30), field and column
  // descriptions. FALSE (after "No Item Exist") when there are no items.
  bool USEARRAY(const rt::Usual& items, const rt::Usual& caption = {}, const rt::Usual& origin = {},
                const rt::Usual& rows = {}, const rt::Usual& width = {}, const rt::Usual& field_desc = {},
                const rt::Usual& column_desc = {});
  void SHOW() override { TBDIALOGWINDOW::SHOW(); }
  // Runs the window modally; the chosen row number, 0 for none.
  long SHOW(const rt::Usual& state);
  void PBSELECT();
  int KEYUP(int key, unsigned modifiers) override;

  CHOICEBROWSER& list() const { return *ODCSELECTIONLIST; }
  rt::Ref<CHOICEBROWSER> ODCSELECTIONLIST;
  long NRETURN = 0;

 protected:
  void on_cell_event(const gui::Event& e) override;
};

void register_choice_classes();

}  // namespace quim::ui
