#include "ui/dialogs/inputbox.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gui/dialog_template.h"
#include "platform/gui/host.h"
#include "platform/runtime/date.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/msgbox.h"
#include "ui/windows/dlgtemplate.h"
#include "util/strings.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

const gui::DialogTemplate& input_box_template() {
  static const gui::ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "CONTROL", "", {8, 3, 53, 13}},
      {"TBPUSHBUTTON", "PBOK", "&Ok", {8, 20, 26, 12}, gui::tpl::DefaultButton, 0, -1, &bold_label_font(), {}, {}, nullptr, "ok"},
      {"TBPUSHBUTTON", "PBEXIT", "E&xit", {35, 20, 27, 12}, 0, 0, -1, &bold_label_font(), {}, {}, nullptr, "Exit"},
  };
  static const gui::DialogTemplate t{"InputBox", 71, 34, dialog_font(), "Input Box", controls};
  return t;
}

const gui::DialogTemplate& input_box_combo_template() {
  static const gui::ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "CTEXT", "cText", {2, 4, 36, 12}, 0, 0, -1, &bold_label_font()},
      {"TBCOMBOBOX", "CONTROL", "", {39, 3, 25, 19}},
      {"TBPUSHBUTTON", "PBEXIT", "E&xit", {35, 20, 27, 12}, 0, 0, -1, &bold_label_font(), {}, {}, nullptr, "Exit"},
      {"TBPUSHBUTTON", "PBOK", "&Ok", {8, 20, 26, 12}, gui::tpl::DefaultButton, 0, -1, &bold_label_font(), {}, {}, nullptr, "ok"},
  };
  static const gui::DialogTemplate t{"InputBoxCombo", 72, 35, dialog_font(), "Input Box", controls};
  return t;
}

// The list of the combo box is the window's plain list: its rows are
// filled and read here.
Ref<Control> plain_list(const gui::ControlTemplate& t) {
  if (t.klass != "TBCOMBOBOX") return {};
  return rt::make_ref<Control>(gui::ControlKind::ComboBox, t.name);
}

bool same_choice(const Usual& a, const Usual& b) {
  if (a.is_string() && b.is_string()) return util::trim(a.as_string()) == util::trim(b.as_string());
  if (a.is_number() && b.is_number()) return a.as_double() == b.as_double();
  if (a.is_date() && b.is_date()) return a.as_date() == b.as_date();
  if (a.is_logic() && b.is_logic()) return a.as_logic() == b.as_logic();
  return false;
}

// Bottom buttons of both boxes: Exit right of the middle, Ok left of it, or
// Ok alone in the middle.
void place_buttons(Control& ok, Control* exit, double box_width, bool with_exit) {
  if (with_exit && exit) {
    exit->set_visible(true);
    const int exit_x = static_cast<int>(box_width / 2) - 3;
    exit->set_geometry({exit_x, exit->origin().y}, exit->size());
    ok.set_geometry({exit_x - ok.size().width - 1, ok.origin().y}, ok.size());
  } else {
    if (exit) exit->set_visible(false);
    ok.set_geometry({static_cast<int>((box_width - ok.size().width) / 2) - 3, ok.origin().y}, ok.size());
  }
}

}  // namespace

InputBoxLayout input_box_layout(std::size_t caption_chars, long length, bool with_exit, int ok_width,
                                int exit_width) {
  InputBoxLayout l;
  l.box_width = std::max({static_cast<double>(caption_chars) * 8, (length + 2) * 6.7, 90.0});
  l.edit_width = std::max(length * 6.7, 80.0);
  l.edit_x = static_cast<int>((l.box_width - l.edit_width) / 2) - 3;
  if (with_exit) {
    l.exit_x = static_cast<int>(l.box_width / 2) - 3;
    l.ok_width = ok_width;
    l.ok_x = l.exit_x - ok_width - 1;
  } else {
    l.ok_width = static_cast<int>(l.edit_width);
    l.ok_x = static_cast<int>((l.box_width - l.ok_width) / 2) - 3;
  }
  (void)exit_width;
  return l;
}

Usual empty_value_of(std::string_view type) {
  if (type == "C" || type == "M") return Usual("");
  if (type == "N" || type == "F") return Usual(0);
  if (type == "D") return Usual(rt::Date());
  if (type == "L") return Usual(false);
  return Usual();
}

Usual value_of_type(const Usual& typed, const data::FIELDSPEC& spec) {
  const std::string& t = spec.VALTYPE();
  if (!typed.is_string()) return typed.is_nil() ? empty_value_of(t) : typed;
  const std::string text = typed.str();
  if (t == "N" || t == "F") {
    const std::string s = util::trim(text);
    if (s.empty()) return Usual(0);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (spec.DECIMALS() == 0 && v == static_cast<double>(static_cast<long long>(v)))
      return Usual(static_cast<long long>(v));
    return Usual::number(v, static_cast<int>(spec.LENGTH()), static_cast<int>(spec.DECIMALS()));
  }
  if (t == "D") return Usual(rt::Date::ctod(util::trim(text)));
  if (t == "L") {
    const std::string s = util::trim(text);
    return Usual(!s.empty() && (s[0] == 'T' || s[0] == 't' || s[0] == 'Y' || s[0] == 'y'));
  }
  return typed;
}

// ---- INPUTBOX ---------------------------------------------------------------------

INPUTBOX::INPUTBOX() = default;

Ref<INPUTBOX> INPUTBOX::make(Ref<Window> owner) {
  Ref<INPUTBOX> b = rt::make_ref<INPUTBOX>();
  Window::construct(*b, std::move(owner));
  return b;
}

void INPUTBOX::INIT() {
  // The program's own edit: the field spec given at show time sets its
  // type, picture and checks.
  build_template(*this, input_box_template());
  ODCCONTROL = control(Symbol("CONTROL"));
  OCCPBOK = control(Symbol("PBOK"));
  OCCPBEXIT = control(Symbol("PBEXIT"));
}

Usual INPUTBOX::SHOWMODAL(std::string_view caption, Ref<data::FIELDSPEC> spec, const Usual& default_value,
                          bool with_exit) {
  if (destroyed()) return spec ? empty_value_of(spec->VALTYPE()) : Usual();
  spec_ = std::move(spec);
  set_caption(caption);
  const long length = spec_ ? spec_->LENGTH() : 10;
  auto* edit = dynamic_cast<TBSINGLELINEEDIT*>(ODCCONTROL);
  if (edit && spec_) {
    edit->FIELDSPEC(spec_);
    // A text asked for in fixed places ("XX999999") is typed over them.
    if (spec_->VALTYPE() == "C" && !spec_->PICTURE().empty()) edit->PICTURE(spec_->PICTURE());
    // A date is entered over its picture: the whole text is taken on entry
    // and the text never scrolls.
    if (spec_->VALTYPE() == "D") {
      edit->set_focus_select(2);
      edit->set_scroll_mode(1);
    }
  }
  if (!default_value.is_nil()) {
    if (edit)
      edit->VALUE(default_value);
    else
      ODCCONTROL->set_value(default_value);
  }
  const InputBoxLayout l =
      input_box_layout(caption.size(), length, with_exit, OCCPBOK->size().width, OCCPBEXIT->size().width);
  set_geometry(origin(), {static_cast<int>(l.box_width), size().height});
  ODCCONTROL->set_geometry({l.edit_x, ODCCONTROL->origin().y},
                           {static_cast<int>(l.edit_width), ODCCONTROL->size().height});
  if (!with_exit) OCCPBOK->set_geometry(OCCPBOK->origin(), ODCCONTROL->size());
  place_buttons(*OCCPBOK, OCCPBEXIT, l.box_width, with_exit);
  set_focus(ODCCONTROL);
  OKPRESSED = false;
  SHOWINCENTER();
  const Ref<data::FIELDSPEC> keep_spec = spec_;
  Ref<Window> keep(this);
  show_modal();
  if (!keep_spec) return OKPRESSED ? entered() : Usual();
  if (!OKPRESSED) return empty_value_of(keep_spec->VALTYPE());
  return value_of_type(entered(), *keep_spec);
}

Usual INPUTBOX::entered() {
  if (auto* edit = dynamic_cast<TBSINGLELINEEDIT*>(ODCCONTROL)) return edit->VALUE();
  return ODCCONTROL->value();
}

void INPUTBOX::PBOK() {
  // The entry must pass its field spec before it is taken.
  if (spec_) {
    const Usual v = value_of_type(entered(), *spec_);
    if (!spec_->PERFORMVALIDATIONS(v)) {
      TBERRORBOX::make(Ref<Window>(this), spec_->STATUS())->SHOWMODAL();
      set_focus(ODCCONTROL);
      return;
    }
  }
  OKPRESSED = true;
  ENDDIALOG(Usual(true));
}

void INPUTBOX::PBEXIT() {
  OKPRESSED = false;
  ENDDIALOG(Usual(false));
}

const rt::ClassInfo& INPUTBOX::klass() {
  auto self = [](rt::Object& o) -> INPUTBOX& { return static_cast<INPUTBOX&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("INPUTBOX", &TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<INPUTBOX>()); })
          .method("SHOW",
                  [self](rt::Object& o, Args a) {
                    auto arg = [&](std::size_t i) { return i < a.size() ? a[i] : Usual(); };
                    Ref<data::FIELDSPEC> spec;
                    if (arg(2).is_object()) spec = Ref<data::FIELDSPEC>(dynamic_cast<data::FIELDSPEC*>(arg(2).as_object().get()));
                    return self(o).SHOWMODAL(arg(1).is_string() ? arg(1).as_string() : std::string_view(), spec,
                                             arg(3), arg(4).is_logic() && arg(4).as_logic());
                  })
          .method("PBOK", [self](rt::Object& o, Args) { self(o).PBOK(); return Usual(); })
          .method("PBEXIT", [self](rt::Object& o, Args) { self(o).PBEXIT(); return Usual(); })
          .ivar("OKPRESSED", [self](rt::Object& o) { return Usual(self(o).OKPRESSED); },
                [self](rt::Object& o, const Usual& v) { self(o).OKPRESSED = v.as_logic(); });
  return c;
}

// ---- INPUTBOXCOMBO ----------------------------------------------------------------

INPUTBOXCOMBO::INPUTBOXCOMBO() { set_window_kind(gui::WindowKind::Dialog); }

Ref<INPUTBOXCOMBO> INPUTBOXCOMBO::make(Ref<Window> owner) {
  Ref<INPUTBOXCOMBO> b = rt::make_ref<INPUTBOXCOMBO>();
  Window::construct(*b, std::move(owner));
  return b;
}

void INPUTBOXCOMBO::INIT() {
  build_template(*this, input_box_combo_template(), plain_list);
  CTEXT = control(Symbol("CTEXT"));
  CONTROL = control(Symbol("CONTROL"));
  PBEXIT_ = control(Symbol("PBEXIT"));
  PBOK_ = control(Symbol("PBOK"));
}

Usual INPUTBOXCOMBO::SHOWMODAL(std::string_view caption, Ref<data::FIELDSPEC>, const Usual& default_value,
                               const rt::Array& items, bool with_exit, gui::Dimension list_size,
                               std::string_view label_text, gui::Dimension label_size) {
  if (destroyed()) return default_value;
  set_caption(caption);
  CONTROL->clear_items();
  int preselect = -1;
  for (const Usual& row : items.items()) {
    Usual text, value;
    if (row.is_array() && row.as_array().size() >= 2) {
      text = row.as_array()[1], value = row.as_array()[2];
    } else {
      text = value = row;
    }
    if (preselect < 0 && !default_value.is_nil() && same_choice(value, default_value))
      preselect = static_cast<int>(CONTROL->items().size());
    CONTROL->add_item(text.is_string() ? text.as_string() : std::string_view(), value);
  }
  if (preselect >= 0) CONTROL->set_selection(preselect);
  const double box_width = std::max({static_cast<double>(caption.size()) * 7.5,
                                     static_cast<double>(list_size.width + label_size.width + 20), 90.0});
  set_geometry(origin(), {static_cast<int>(box_width), size().height});
  CTEXT->set_caption(label_text);
  CTEXT->set_value(Usual(label_text));
  CTEXT->set_geometry({5, CTEXT->origin().y}, label_size);
  CONTROL->set_geometry({5 + label_size.width + 5, CONTROL->origin().y}, list_size);
  place_buttons(*PBOK_, PBEXIT_, box_width, with_exit);
  set_focus(CONTROL);
  OKPRESSED = false;
  Ref<Window> keep(this);
  show_modal();
  if (!OKPRESSED) return default_value;
  const int sel = CONTROL->selection();
  if (sel < 0 || sel >= static_cast<int>(CONTROL->items().size())) return default_value;
  return CONTROL->items()[static_cast<std::size_t>(sel)].value;
}

void INPUTBOXCOMBO::PBOK() {
  OKPRESSED = true;
  end_dialog(Usual(true));
}

void INPUTBOXCOMBO::PBEXIT() {
  OKPRESSED = false;
  end_dialog(Usual(false));
}

const rt::ClassInfo& INPUTBOXCOMBO::klass() {
  auto self = [](rt::Object& o) -> INPUTBOXCOMBO& { return static_cast<INPUTBOXCOMBO&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("INPUTBOXCOMBO", &Window::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<INPUTBOXCOMBO>()); })
          .method("PBOK", [self](rt::Object& o, Args) { self(o).PBOK(); return Usual(); })
          .method("PBEXIT", [self](rt::Object& o, Args) { self(o).PBEXIT(); return Usual(); })
          .ivar("OKPRESSED", [self](rt::Object& o) { return Usual(self(o).OKPRESSED); },
                [self](rt::Object& o, const Usual& v) { self(o).OKPRESSED = v.as_logic(); });
  return c;
}

void register_input_box_classes() {
  rt::register_class(INPUTBOX::klass());
  rt::register_class(INPUTBOXCOMBO::klass());
}

}  // namespace quim::ui
