// Single-line fields with a small button at their right end that opens a
// picker: a folder, file-open or file-save dialog, a font dialog, the month
// calendar, the owner's own multi-selection, or (for amounts) a debit /
// credit toggle. F4 or a press on the button opens the picker; Enter and
// Tab move on. Leaving the field runs the owner's call-back
// "TbSLEValid_" + name (one "TbSLEValid" on a parameter data window) with
// the value, the field and FALSE, at most once per arming, never while a
// picker is open, and not after Esc.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/host.h"
#include "ui/controls/edits.h"

namespace quim::ui {

// Width of the button strip: the width of a vertical scroll bar.
inline constexpr int kPickerButtonWidth = 17;

// A text the button shows, placed in the owner's coordinates.
struct ButtonText {
  std::string text;
  std::string font;
  int points = 0;
  bool bold = false;
  gui::Point at;
};

// A rectangle relative to the top-left corner of the field.
struct FieldRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

class TBBUTTONSLE : public TBSINGLELINEEDIT {
 public:
  explicit TBBUTTONSLE(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // PUSHBUTTON: a push button with a text; SCROLLDOWN or empty: an arrow.
  rt::Symbol SYMBUTTONSTYLE{"PUSHBUTTON"};
  bool LVALIDATEPENDING = true;
  bool LHASVALIDMETHOD = false;
  rt::Symbol SYMVALIDMETHOD;
  std::string DIALOGCAPTION;

  virtual ButtonText BUTTONTEXT() const;
  // Marks the button to be drawn again; the renderer reads the style and
  // BUTTONTEXT.
  void DRAWBUTTON();
  int button_draws() const { return draws_; }
  FieldRect GETBUTTONAREA() const;
  // Moves the focus off the field with validation suppressed and, when
  // `open`, runs the picker.
  void OPENTABLE(bool open);
  void CLOSETABLE() { LVALIDATEPENDING = true; }
  // The picker; the base has none.
  virtual bool OPENWINDOW() { return true; }
  // Focus to the field, then the picker, after the current event.
  bool OPENINDIRECT();
  bool SLEVALIDATION();
  using TEXTCONTROL::HYPERLABEL;
  using TEXTCONTROL::VALUECHANGED;
  void HYPERLABEL(rt::Ref<data::HyperLabel> label) override;
  bool VALUECHANGED() const override { return true; }

  bool rule_key_down(const gui::Event& e) override;
  void rule_key_up(const gui::Event& e) override;
  void rule_mouse_down(const gui::Event& e) override;

 protected:
  // The call-back name for the current owner; sets LHASVALIDMETHOD.
  void resolve_call_back();
  // The focus back on the field after a picker and the validation armed.
  void picker_done();

 private:
  int draws_ = 0;
};

class TBFOLDERDIALOGSLE : public TBBUTTONSLE {
 public:
  using TBBUTTONSLE::TBBUTTONSLE;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool OPENWINDOW() override;
};

class TBFILEOPENDIALOGSLE : public TBBUTTONSLE {
 public:
  using TBBUTTONSLE::TBBUTTONSLE;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool OPENWINDOW() override;
  std::vector<std::string> FILTER;
  std::vector<std::string> FILTERDESC;

 protected:
  gui::FileDialogRequest request() const;
};

class TBFILESAVEDIALOGSLE : public TBFILEOPENDIALOGSLE {
 public:
  using TBFILEOPENDIALOGSLE::TBFILEOPENDIALOGSLE;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool OPENWINDOW() override;
};

// An amount whose sign is a debit / credit mark on the button: a debit is
// negative, a credit zero or positive; the field shows the digits only.
class TBACAMOUNTSLE : public TBBUTTONSLE {
 public:
  explicit TBACAMOUNTSLE(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool LDEBIT = false;
  std::string CAPTIONDR() const { return "Dr."; }
  std::string CAPTIONCR() const { return "Cr."; }
  ButtonText BUTTONTEXT() const override;
  rt::Usual VALUE() override;
  void VALUE(const rt::Usual& v) override;
  bool OPENWINDOW() override;
};

class TBMONTHCALENDARSLE : public TBBUTTONSLE {
 public:
  explicit TBMONTHCALENDARSLE(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool OPENWINDOW() override;
  // Where a calendar of that size opens, in the owner's coordinates.
  gui::Point calendar_origin(gui::Dimension calendar) const;
};

class TBFONTDIALOGSLE : public TBBUTTONSLE {
 public:
  explicit TBFONTDIALOGSLE(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool OPENWINDOW() override;
  int FONTFAMILY = 0;
  std::string FONTFACE;
  long FONTSIZE = 0;
};

class TBMULTISELECTIONSLE : public TBBUTTONSLE {
 public:
  using TBBUTTONSLE::TBBUTTONSLE;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool OPENWINDOW() override;
};

void register_picker_classes();

}  // namespace quim::ui
