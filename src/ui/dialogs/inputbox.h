// Two small modal dialogs that ask for one value.
//
// INPUTBOX asks in an edit whose type and width come from a field spec and
// answers the typed value, or the empty value of the type when left without
// Ok. INPUTBOXCOMBO offers a drop-down list with a label in front and
// answers the chosen value, or the default when left without Ok.
#pragma once

#include <string>
#include <string_view>

#include "data/fieldspec.h"
#include "platform/gui/window.h"
#include "ui/windows/dialogwindow.h"

namespace quim::ui {

// The widths of INPUTBOX, in pixels before they are made whole.
struct InputBoxLayout {
  double box_width = 0;
  double edit_width = 0;
  int edit_x = 0;
  int ok_x = 0;
  int ok_width = 0;
  int exit_x = 0;
};
// caption_chars: the caption's length; length: the field spec's length;
// ok_width, exit_width: the buttons' template widths.
InputBoxLayout input_box_layout(std::size_t caption_chars, long length, bool with_exit, int ok_width,
                                int exit_width);

// The empty value of a field spec's type: "" for C, 0 for N, the empty date
// for D, FALSE for L, nothing for any other.
rt::Usual empty_value_of(std::string_view type);
// A value typed into an edit as a value of the field spec's type.
rt::Usual value_of_type(const rt::Usual& typed, const data::FIELDSPEC& spec);

class INPUTBOX : public TBDIALOGWINDOW {
 public:
  INPUTBOX();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<INPUTBOX> make(rt::Ref<Window> owner);

  void INIT() override;
  // SHOW (showState, caption, fieldSpec, default, withExit): the value.
  rt::Usual SHOWMODAL(std::string_view caption, rt::Ref<data::FIELDSPEC> spec,
                      const rt::Usual& default_value = rt::Usual(), bool with_exit = false);
  void PBOK();
  void PBEXIT();
  const rt::Ref<data::FIELDSPEC>& spec() const { return spec_; }

  Control* ODCCONTROL = nullptr;  // a TBSINGLELINEEDIT
  Control* OCCPBOK = nullptr;
  Control* OCCPBEXIT = nullptr;
  bool OKPRESSED = false;

 private:
  // The edit's value as its field spec reads it.
  rt::Usual entered();
  rt::Ref<data::FIELDSPEC> spec_;
};

class INPUTBOXCOMBO : public Window {
 public:
  INPUTBOXCOMBO();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<INPUTBOXCOMBO> make(rt::Ref<Window> owner);

  void INIT() override;
  // SHOW (showState, caption, fieldSpec, default, items, withExit, listSize,
  // labelText, labelSize): items are pairs {text shown, value returned}.
  rt::Usual SHOWMODAL(std::string_view caption, rt::Ref<data::FIELDSPEC> spec, const rt::Usual& default_value,
                      const rt::Array& items, bool with_exit = false, gui::Dimension list_size = {200, 22},
                      std::string_view label_text = "", gui::Dimension label_size = {80, 18});
  void PBOK();
  void PBEXIT();

  Control* CTEXT = nullptr;
  Control* CONTROL = nullptr;
  Control* PBEXIT_ = nullptr;
  Control* PBOK_ = nullptr;
  bool OKPRESSED = false;
};

void register_input_box_classes();

}  // namespace quim::ui
