// The two-list selection window: the items not chosen on the left, the
// chosen ones on the right, arrow buttons between them. Both lists show the
// caller's display array; moving an item across toggles its mark (element 2
// of its row of the return array). Esc and OK confirm; Exit cancels (the
// marks stay as the user left them).
#pragma once

#include "ui/dialogs/selectwin.h"

namespace quim::ui {

class SELECTIONWITHSELECTEDWINDOW : public TBDIALOGWINDOW {
 public:
  SELECTIONWITHSELECTEDWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void SHOW() override { TBDIALOGWINDOW::SHOW(); }
  // show state, display array, return array, caption, origin, rows (12),
  // width in characters (15). TRUE when confirmed.
  bool SHOW(const rt::Usual& state, const rt::Usual& display, const rt::Usual& returns = {},
            const rt::Usual& caption = {}, const rt::Usual& origin = {}, const rt::Usual& rows = {},
            const rt::Usual& width = {});
  bool USEARRAY(MULTISELECTIONBROWSER& list, rt::Array display, rt::Array returns, int width,
                std::string_view caption);

  void PBSELECT();
  void PBDESELECT();
  void PBSELECTALL();
  void PBDESELECTALL();
  void PBINVERTALL();
  void PBOK();
  void PBEXIT();
  void PBFIND();
  void SEARCHOPEN();
  void SEARCHCLOSE();
  void SEARCH();
  void CELLDOUBLECLICK();

  MULTISELECTIONBROWSER& selection_list() const { return *left_; }
  MULTISELECTIONBROWSER& selected_list() const { return *right_; }
  bool selected_list_focus() const { return LSELECTEDLISTFOCUS; }

 protected:
  void on_button_click(Control& c) override;
  void on_focus_gained(Control& c) override;
  void on_char(const gui::Event& e) override;
  void on_key_up(const gui::Event& e) override;
  void on_key_down(const gui::Event& e) override;
  void on_cell_event(const gui::Event& e) override;

 private:
  Control& ctl(const char* name) const;
  // Moves the current item of `from` across and makes it current in `to`.
  void move_item(MULTISELECTIONBROWSER& from, MULTISELECTIONBROWSER& to);
  void reload(MULTISELECTIONBROWSER& list);
  rt::Ref<MULTISELECTIONBROWSER> left_;
  rt::Ref<MULTISELECTIONBROWSER> right_;
  bool LOKPRESSED = false;
  bool LSEARCHFROMTOP = true;
  bool LSELECTEDLISTFOCUS = false;
};

void register_two_list_classes();

}  // namespace quim::ui
