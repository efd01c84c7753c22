// A single-line field whose value carries a type chosen from a short list
// (for example an amount that is a rate or a percentage). The field shows
// the current type's value string in bold at its right end, with a
// drop-down button when there are more than two types. F4, or a press on
// that area, toggles between two types or opens a menu of the types' captions
// (also the field's context menu); an owner method "KeyF4At_" + name takes
// over F4 and the press. The field only keeps and shows the type.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/menu.h"
#include "ui/controls/edits.h"

namespace quim::ui {

class TBSLEWITHTYPE;

// The type menu: a pop-up "Type" (id 1958) whose items are "Type001" (id
// 1959), "Type002" (1960), and so on.
class TBSLEWITHTYPEMENUMAIN : public gui::Menu {
 public:
  TBSLEWITHTYPEMENUMAIN();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  gui::Menu& popup() const { return *popup_; }

 protected:
  rt::Ref<gui::Menu> popup_;
};

class TBSLEWITHTYPEMENUSUB : public TBSLEWITHTYPEMENUMAIN {
 public:
  TBSLEWITHTYPEMENUSUB(TBSLEWITHTYPE* field, const std::vector<std::string>& captions);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void detach() { field_ = nullptr; }

 protected:
  // A chosen type goes to the field, not to the window.
  bool deliver(rt::Symbol name, int id) override;

 private:
  TBSLEWITHTYPE* field_;
};

inline constexpr int kTypeMenuPopupId = 1958;

class TBSLEWITHTYPE : public TBSINGLELINEEDIT {
 public:
  explicit TBSLEWITHTYPE(std::string_view name);
  ~TBSLEWITHTYPE() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Types as {caption, value} pairs or as strings (caption and value); text
  // and button widths nil or 0 for the defaults. True.
  bool SETTYPES(const rt::Usual& types, const rt::Usual& text_width = {}, const rt::Usual& button_width = {});
  const std::string& VALUETYPE() const { return VALUETYPE_; }
  void VALUETYPE(const rt::Usual& v);
  long VALUETYPENO() const { return VALUETYPENO_; }
  void VALUETYPENO(long n);
  void OPENTABLE(bool force = true);
  bool SHOWTYPEMENU();
  // A command of the type menu.
  TBSLEWITHTYPE& __PREMENUCOMMAND(rt::Symbol name, int id);
  bool REFRESH();
  void DRAWBUTTON();
  // Rectangles relative to the field's top-left corner.
  struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  };
  void GETBUTTONTEXTAREA(Rect& button, Rect& text) const;
  // Where the type text is drawn, in the owner's coordinates.
  gui::Point DRAWBUTTONTEXT() const;
  // Room the field keeps at its right end for the type.
  int reserved_width() const { return NTYPECOUNT > 1 ? NBUTTONWIDTH + NTEXTWIDTH : 0; }
  int draws() const { return draws_; }
  // Where the type menu was last shown (screen pixels); empty when never.
  std::optional<gui::Point> menu_shown_at() const { return menu_at_; }

  int NBUTTONWIDTH = 0;
  int NTEXTWIDTH = 0;
  rt::Ref<TBSLEWITHTYPEMENUSUB> OTYPEMENU;
  std::vector<std::string> ATYPEVALUES;
  std::vector<std::string> ATYPECAPTIONS;
  gui::Dimension OINITSIZE;
  long NTYPECOUNT = 1;

  bool rule_key_down(const gui::Event& e) override;
  void rule_mouse_down(const gui::Event& e) override;

 private:
  long VALUETYPENO_ = 0;
  std::string VALUETYPE_;
  int draws_ = 0;
  std::optional<gui::Point> menu_at_;
};

void register_value_type_classes();

}  // namespace quim::ui
