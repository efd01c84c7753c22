#include "ui/dialogs/paramcontrol.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "data/fieldspec.h"
#include "platform/gui/controls.h"
#include "platform/runtime/date.h"
#include "ui/controls/edits.h"
#include "ui/controls/smallcontrols.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/windows/navigation.h"
#include "util/strings.h"

namespace quim::ui {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr double kColumnWidth = 7.5;
constexpr int kCaptionGap = 10;
constexpr int kRightMargin = 10;
constexpr int kTopOffset = 35;

std::map<Symbol, ParamControlMaker>& makers() {
  static std::map<Symbol, ParamControlMaker> m;
  return m;
}

// Whole part, steady against a product such as 2.1 x 22 landing a hair
// below the whole number it stands for.
int whole(double v) { return static_cast<int>(std::floor(v + 1e-9)); }

double number_or(const Usual& v, double dflt) { return v.is_number() ? v.as_double() : dflt; }

Symbol symbol_of(const Usual& v) {
  if (v.is_symbol()) return v.as_symbol();
  if (v.is_string() && !util::trim(v.as_string()).empty()) return Symbol(util::trim(v.as_string()));
  return {};
}

using rt::arg;

std::string pad_left5(long n) {
  std::string s = std::to_string(n);
  if (s.size() < 5) s.insert(0, 5 - s.size(), '0');
  return s;
}

std::string pad_right(std::string s, int n) {
  if (n > 0 && static_cast<int>(s.size()) < n) s.append(static_cast<std::size_t>(n) - s.size(), ' ');
  return s;
}

const Symbol kFixedText("TBFIXEDTEXT");
const Symbol kEdit("TBSINGLELINEEDIT");
const Symbol kCombo("TBCOMBOBOX");
const Symbol kCheck("TBCHECKBOX");
const Symbol kRadio("TBRADIOBUTTON");
const Symbol kRadioGroup("TBRADIOBUTTONGROUP");
const Symbol kPush("TBPUSHBUTTON");
const Symbol kGroupBox("TBGROUPBOX");
const Symbol kBrowser("TBBROWSER");

}  // namespace

void register_param_control(Symbol class_name, ParamControlMaker make) { makers()[class_name] = std::move(make); }

ParamControlMaker param_control_maker(Symbol class_name) {
  auto it = makers().find(class_name);
  return it == makers().end() ? ParamControlMaker() : it->second;
}

bool is_param_kind(Symbol k) {
  for (const Symbol& s : {kFixedText, kEdit, kCombo, kCheck, kRadio, kRadioGroup, kPush, kGroupBox, kBrowser})
    if (s == k) return true;
  return false;
}

gui::ControlKind param_control_kind(Symbol k) {
  using gui::ControlKind;
  if (k == kEdit) return ControlKind::Edit;
  if (k == kCombo) return ControlKind::ComboBox;
  if (k == kCheck) return ControlKind::CheckBox;
  if (k == kRadio) return ControlKind::RadioButton;
  if (k == kRadioGroup) return ControlKind::RadioGroup;
  if (k == kPush) return ControlKind::PushButton;
  if (k == kGroupBox) return ControlKind::GroupBox;
  if (k == kBrowser) return ControlKind::Grid;
  return ControlKind::FixedText;
}

const rt::ClassInfo& PARAMETERCONTROL::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("PARAMETERCONTROL")
          .access("ROW", [](rt::Object& o) { return Usual(static_cast<PARAMETERCONTROL&>(o).ROW); })
          .access("COL", [](rt::Object& o) { return Usual(static_cast<PARAMETERCONTROL&>(o).COL); })
          .access("CAPTION", [](rt::Object& o) { return Usual(static_cast<PARAMETERCONTROL&>(o).CAPTION); })
          .access("CAPTIONWIDTH",
                  [](rt::Object& o) { return Usual(static_cast<PARAMETERCONTROL&>(o).CAPTIONWIDTH); })
          .access("SYMFIELD", [](rt::Object& o) { return Usual(static_cast<PARAMETERCONTROL&>(o).SYMFIELD); })
          .access("SYMFIELDWIDTH",
                  [](rt::Object& o) { return Usual(static_cast<PARAMETERCONTROL&>(o).SYMFIELDWIDTH); })
          .access("DEFAULTVAL", [](rt::Object& o) { return static_cast<PARAMETERCONTROL&>(o).DEFAULTVAL; })
          .access("FIELDSPEC", [](rt::Object& o) { return static_cast<PARAMETERCONTROL&>(o).FIELDSPEC; })
          .access("SYMCLASS", [](rt::Object& o) { return Usual(static_cast<PARAMETERCONTROL&>(o).SYMCLASS); })
          .access("UEXTRA", [](rt::Object& o) { return static_cast<PARAMETERCONTROL&>(o).UEXTRA; })
          .access("NEXTRALINES",
                  [](rt::Object& o) { return Usual(static_cast<PARAMETERCONTROL&>(o).NEXTRALINES); })
          .access("SYMACTUALCLASS",
                  [](rt::Object& o) { return Usual(static_cast<PARAMETERCONTROL&>(o).SYMACTUALCLASS); })
          .access("LASTROW", [](rt::Object& o) { return Usual(static_cast<PARAMETERCONTROL&>(o).LASTROW); })
          .access("LASTCOL", [](rt::Object& o) { return Usual(static_cast<PARAMETERCONTROL&>(o).LASTCOL); })
          .access("LINEHEIGHT",
                  [](rt::Object& o) { return Usual(static_cast<PARAMETERCONTROL&>(o).LINEHEIGHT); })
          .access("CHELPCONTEXT",
                  [](rt::Object& o) { return Usual(static_cast<PARAMETERCONTROL&>(o).CHELPCONTEXT); });
  return c;
}

PARAMETERCONTROL& PARAMETERCONTROL::INIT(ParamHost& owner, std::span<const Usual> a) {
  // 1. Defaults.
  const double row = number_or(arg(a, 0), 1);
  const double col = number_or(arg(a, 1), 2);
  const std::string caption = arg(a, 2).is_string() ? arg(a, 2).str() : std::string();
  double caption_width = number_or(arg(a, 3), static_cast<double>(caption.size()));
  const Symbol field = symbol_of(arg(a, 4));
  double field_width = number_or(arg(a, 5), 0);
  const Usual dflt = arg(a, 6);
  const Usual spec = arg(a, 7);
  Symbol kind = symbol_of(arg(a, 8));
  if (kind.empty()) kind = field.empty() ? kFixedText : kEdit;
  Usual extra = arg(a, 9);
  const double extra_lines = number_or(arg(a, 10), 0);
  Symbol actual = symbol_of(arg(a, 11));
  const std::string help = arg(a, 12).is_string() ? arg(a, 12).str() : caption;
  LINEHEIGHT = static_cast<int>(number_or(arg(a, 13), 20));
  if (LINEHEIGHT <= 0) LINEHEIGHT = 20;
  OWNER = &owner;

  // 2-4. Kind-specific adjustments.
  if (kind == kCombo && extra.is_nil()) extra = Usual(Array{Usual(Array{"Yes", "Y"}), Usual(Array{"No", "N"})});
  if (kind == kCheck) {
    field_width = 3;
    if (!extra.is_logic()) extra = Usual(false);
  }
  if (kind == kRadio || kind == kPush) field_width = 0;

  // 5. A kind outside the nine leaves an empty row.
  if (!is_param_kind(kind)) {
    boxes::error(nullptr,
                 "Only SingleLineEdit, TbComboBox, TbCheckBox, TbRadioButton, TbRadioButtonGroup, TbPushButton, "
                 "TbGroupBox, TbFixedText, TbBrowser Controls are Allowed");
    valid_ = false;
    return *this;
  }
  valid_ = true;

  // 6. Edit fields convert to upper case unless told otherwise.
  if (kind == kEdit && extra.is_nil()) extra = Usual(true);

  // 7. Extra lines, in pixels.
  double lines = extra_lines;
  if (lines == 0) {
    const long entries = extra.is_array() ? static_cast<long>(extra.as_array().size()) : 0;
    if (kind == kCombo)
      lines = static_cast<double>(std::max(10L, std::min(entries, 20L)));
    else if (kind == kRadioGroup)
      lines = static_cast<double>(entries);
  }
  NEXTRALINES = whole(lines * LINEHEIGHT);

  // 8-9. Actual class and name.
  if (actual.empty()) actual = kind;
  Symbol name = field;
  if (name.empty()) name = Symbol(kind.name() + pad_left5(static_cast<long>(owner.APARAMARR.size())));

  // 10. The fields, in pixels.
  const double step = LINEHEIGHT + 2;
  ROW = whole(row * step);
  COL = whole(col * kColumnWidth);
  CAPTION = caption;
  CAPTIONWIDTH = whole(caption_width * kColumnWidth);
  SYMFIELD = name;
  SYMFIELDWIDTH = whole(field_width * kColumnWidth);
  DEFAULTVAL = dflt;
  FIELDSPEC = spec;
  SYMCLASS = kind;
  UEXTRA = extra;
  SYMACTUALCLASS = actual;
  CHELPCONTEXT = help;

  // 11-12. The extent of the row; a combo box's drop-down list lies over the
  // rows below and does not count.
  LASTROW = whole(row * step + (kind == kCombo ? 0 : NEXTRALINES));
  LASTCOL = whole((col + caption_width + field_width) * kColumnWidth + kRightMargin);
  return *this;
}

int PARAMETERCONTROL::base_line() const { return OWNER->param_window().size().height - ROW - kTopOffset; }

Ref<Control> PARAMETERCONTROL::make(Symbol cls, gui::ControlKind kind, Symbol name, std::string_view caption) {
  if (cls != SYMCLASS) {
    if (ParamControlMaker m = param_control_maker(cls)) {
      Ref<Control> c = m(name);
      if (!c) throw std::logic_error("the control class " + cls.name() + " made no control");
      if (c->name() != name) throw std::logic_error("the control class " + cls.name() + " named its control wrongly");
      c->set_caption(caption);
      return c;
    }
  }
  // The program's own edit fields, so a row's field spec checks and
  // converts what is typed.
  if (kind == gui::ControlKind::Edit) {
    Ref<Control> e;
    if (cls == kEdit) e = rt::make_ref<TBSINGLELINEEDIT>(name.name());
    else if (cls == Symbol("TBDATESLE")) e = rt::make_ref<TBDATESLE>(name.name());
    else if (cls == Symbol("TBEXPIRYSLE")) e = rt::make_ref<TBEXPIRYSLE>(name.name());
    if (e) {
      e->set_caption(caption);
      return e;
    }
  }
  if (kind == gui::ControlKind::Grid) {
    Ref<gui::Grid> g = rt::make_ref<gui::Grid>(name.name());
    g->set_caption(caption);
    return g;
  }
  return rt::make_ref<Control>(kind, name.name(), caption);
}

Control& PARAMETERCONTROL::put(Ref<Control> c, bool edit_list) {
  Control& placed = OWNER->put_control(c);
  OWNER->MYCONTROLS.push_back(c);
  if (edit_list) OWNER->ALLEDITCONTROL.push_back(c);
  return placed;
}

void PARAMETERCONTROL::label(int id) {
  Ref<Control> t = make(kFixedText, gui::ControlKind::FixedText, Symbol("Txt" + pad_left5(id)), CAPTION);
  t->set_geometry({COL, base_line()}, {CAPTIONWIDTH, LINEHEIGHT});
  put(t, false);
}

bool PARAMETERCONTROL::FIXEDTEXT(int) {
  Ref<Control> t = make(kFixedText, gui::ControlKind::FixedText, SYMFIELD, CAPTION);
  t->set_geometry({COL, base_line()}, {CAPTIONWIDTH, LINEHEIGHT});
  put(t, false);
  return true;
}

bool PARAMETERCONTROL::SINGLELINEEDIT(int id) {
  if (SYMACTUALCLASS != kEdit) {
    // The class made must be an edit field; one registered by name says so.
    const rt::ClassInfo* info = rt::find_class(SYMACTUALCLASS);
    if (info && !info->is_a(kEdit))
      throw std::logic_error("the class " + SYMACTUALCLASS.name() + " of field " + SYMFIELD.name() +
                             " is not a single-line edit");
  }
  if (!FIELDSPEC.is_nil() && !(FIELDSPEC.is_object() && FIELDSPEC.as_object()->is_instance_of(Symbol("FIELDSPEC"))))
    throw std::logic_error("the field spec of field " + SYMFIELD.name() + " is not a field spec");
  label(id);
  const int y = base_line();
  Ref<Control> e = make(SYMACTUALCLASS, gui::ControlKind::Edit, SYMFIELD, CAPTION);
  e->set_geometry({COL + CAPTIONWIDTH + kCaptionGap, y - NEXTRALINES}, {SYMFIELDWIDTH, LINEHEIGHT + NEXTRALINES});
  // The edit checks and converts its input through the row's field spec.
  if (auto* t = dynamic_cast<TEXTCONTROL*>(e.get()); t && FIELDSPEC.is_object())
    if (auto spec = rt::ref_cast<data::FIELDSPEC>(FIELDSPEC.as_object())) t->FIELDSPEC(spec);
  e->set_value(DEFAULTVAL.is_nil() ? Usual("") : DEFAULTVAL);
  put(e, true);
  return true;
}

bool PARAMETERCONTROL::COMBOBOX(int id) {
  label(id);
  const int y = base_line();
  Ref<Control> c = make(kCombo, gui::ControlKind::ComboBox, SYMFIELD, CAPTION);
  c->set_geometry({COL + CAPTIONWIDTH + kCaptionGap, y - NEXTRALINES}, {SYMFIELDWIDTH, LINEHEIGHT + NEXTRALINES});
  if (UEXTRA.is_array()) {
    for (const Usual& e : UEXTRA.as_array().items()) {
      if (e.is_array() && !e.as_array().empty()) {
        const Array p = e.as_array();
        const Usual shown = p[1];
        c->add_item(shown.is_string() ? shown.as_string() : std::string_view(shown.to_text()),
                    p.size() >= 2 ? p[2] : shown);
      } else if (e.is_string()) {
        c->add_item(e.as_string(), e);
      }
    }
  }
  // The default chooses the entry of that value (or that text).
  int pick = -1;
  for (std::size_t i = 0; i < c->items().size() && pick < 0; ++i)
    if (rt::same_value(c->items()[i].value, DEFAULTVAL)) pick = static_cast<int>(i);
  for (std::size_t i = 0; i < c->items().size() && pick < 0; ++i)
    if (DEFAULTVAL.is_string() && c->items()[i].text == DEFAULTVAL.as_string()) pick = static_cast<int>(i);
  if (pick >= 0) c->set_selection(pick);
  put(c, true);
  return true;
}

bool PARAMETERCONTROL::CHECKBOX(int) {
  const int width = CAPTIONWIDTH + 2 + SYMFIELDWIDTH;
  Ref<Control> c = make(kCheck, gui::ControlKind::CheckBox, SYMFIELD, pad_right(CAPTION, width));
  c->set_geometry({COL - 1, base_line()}, {width, LINEHEIGHT + NEXTRALINES});
  c->set_value(DEFAULTVAL.is_logic() ? DEFAULTVAL : Usual(false));
  put(c, true);
  return true;
}

bool PARAMETERCONTROL::PUSHBUTTON(int) {
  Ref<Control> c = make(kPush, gui::ControlKind::PushButton, SYMFIELD, util::trim(CAPTION));
  c->set_geometry({COL, base_line() - NEXTRALINES}, {CAPTIONWIDTH + SYMFIELDWIDTH, LINEHEIGHT + NEXTRALINES});
  put(c, true);
  return true;
}

bool PARAMETERCONTROL::GROUPBOX(int) {
  Ref<Control> c = make(kGroupBox, gui::ControlKind::GroupBox, SYMFIELD, CAPTION);
  c->set_geometry({COL, base_line() - NEXTRALINES}, {CAPTIONWIDTH + SYMFIELDWIDTH, LINEHEIGHT + NEXTRALINES});
  c->set_tab_stop(false);
  put(c, true);
  return true;
}

bool PARAMETERCONTROL::BBROWSER(int) {
  Ref<Control> c = make(SYMACTUALCLASS, gui::ControlKind::Grid, SYMFIELD, CAPTION);
  c->set_geometry({COL, base_line() - NEXTRALINES}, {CAPTIONWIDTH + SYMFIELDWIDTH, LINEHEIGHT + NEXTRALINES});
  put(c, false);
  return true;
}

bool PARAMETERCONTROL::RADIOBUTTONANDGROUP(int) {
  const int y = base_line();
  if (SYMCLASS == kRadio) {
    Ref<Control> b = make(kRadio, gui::ControlKind::RadioButton, SYMFIELD,
                          pad_right(CAPTION, CAPTIONWIDTH + 2 + SYMFIELDWIDTH));
    b->set_geometry({COL + 7, y + 7 - NEXTRALINES}, {CAPTIONWIDTH + SYMFIELDWIDTH, LINEHEIGHT + NEXTRALINES});
    b->set_value(DEFAULTVAL.is_logic() ? DEFAULTVAL : Usual(false));
    OWNER->put_control(b);
    OWNER->ALLEDITCONTROL.push_back(b);
    OWNER->pending_radio_buttons.push_back(b);
    return true;
  }

  Ref<Control> g = make(kRadioGroup, gui::ControlKind::RadioGroup, SYMFIELD, CAPTION);
  g->set_geometry({COL, y - NEXTRALINES}, {CAPTIONWIDTH + SYMFIELDWIDTH, LINEHEIGHT + NEXTRALINES});
  g->set_tab_stop(false);
  OWNER->put_control(g);

  auto& pending = OWNER->pending_radio_buttons;
  const Array values = UEXTRA.is_array() ? UEXTRA.as_array() : Array();
  radio_pairs_.clear();
  if (pending.size() < values.size()) {
    boxes::error(nullptr, "Length of aComboValue For RadioButton Group is greater than total RadioButtons");
  } else {
    // The last n buttons waiting go with the n values, in order.
    const std::size_t first = pending.size() - values.size();
    Array pairs;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const Ref<Control>& b = pending[first + i];
      radio_pairs_.push_back({b, values[i + 1]});
      g->add_item(util::trim(b->caption()), values[i + 1]);
      pairs.add(Usual(Array{Usual(Ref<rt::Object>(b.get())), values[i + 1]}));
    }
    UEXTRA = Usual(pairs);
    // The group's value checks its button; without one, a button that was
    // checked by its own default gives the group its value.
    bool checked = false;
    for (auto& p : radio_pairs_) {
      const bool on = !DEFAULTVAL.is_nil() && rt::same_value(p.value, DEFAULTVAL);
      if (on) checked = true;
      if (!DEFAULTVAL.is_nil()) p.button->set_value(Usual(on));
    }
    if (checked) {
      g->set_value(DEFAULTVAL);
    } else {
      for (auto& p : radio_pairs_)
        if (p.button->value().is_logic() && p.button->value().as_logic()) {
          g->set_value(p.value);
          break;
        }
    }
  }
  OWNER->MYCONTROLS.push_back(g);
  for (auto& b : pending) OWNER->MYCONTROLS.push_back(b);
  OWNER->ALLEDITCONTROL.push_back(g);
  pending.clear();
  return true;
}

bool PARAMETERCONTROL::build(int id) {
  if (!valid_) return false;
  if (SYMCLASS == kFixedText) return FIXEDTEXT(id);
  if (SYMCLASS == kEdit) return SINGLELINEEDIT(id);
  if (SYMCLASS == kRadio || SYMCLASS == kRadioGroup) return RADIOBUTTONANDGROUP(id);
  if (SYMCLASS == kGroupBox) return GROUPBOX(id);
  if (SYMCLASS == kCheck) return CHECKBOX(id);
  if (SYMCLASS == kCombo) return COMBOBOX(id);
  if (SYMCLASS == kBrowser) return BBROWSER(id);
  if (SYMCLASS == kPush) return PUSHBUTTON(id);
  return false;
}

Usual param_control_value(const Control& c, const PARAMETERCONTROL* row) {
  if (c.kind() == gui::ControlKind::RadioGroup && row) {
    for (const auto& p : row->radio_pairs())
      if (p.button->value().is_logic() && p.button->value().as_logic()) return p.value;
    return c.value();
  }
  const Usual& v = c.value();
  if (!v.is_string() || !row || !row->FIELDSPEC.is_object()) return v;
  auto* spec = dynamic_cast<data::FIELDSPEC*>(row->FIELDSPEC.as_object().get());
  if (!spec) return v;
  const std::string text = util::trim(v.as_string());
  const std::string& type = spec->VALTYPE();
  if (type == "D") return Usual(rt::Date::ctod(text));
  if (type == "N" || type == "F") {
    const double d = text.empty() ? 0.0 : std::strtod(text.c_str(), nullptr);
    if (spec->DECIMALS() == 0 && d == std::floor(d) && std::fabs(d) < 9e15) return Usual(static_cast<long>(d));
    return Usual::number(d, static_cast<int>(spec->LENGTH()), static_cast<int>(spec->DECIMALS()));
  }
  if (type == "L") return Usual(!text.empty() && (text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y'));
  return v;
}

}  // namespace quim::ui
