#include "ui/dialogs/paramwindow.h"

#include <cmath>
#include <stdexcept>

#include "platform/gui/controls.h"
#include "platform/gui/text_fit.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/windows/navigation.h"
#include "ui/windows/sizing.h"
#include "util/strings.h"

namespace quim::ui {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const char* const kSuffix[] = {"EditFocusChange", "ButtonClick", "ListBoxSelect", "CellDoubleClick",
                               "PostInit",        "UpdateParam", "Destroy"};

constexpr int kButtonWidth = 50;   // the OK and Exit buttons' usual width
constexpr int kButtonMargin = 8;   // the least room beside the buttons

const Symbol kOkName("PUSHOKBUTTON");
const Symbol kExitName("PUSHEXITBUTTON");

using rt::arg;

// Parameter windows registered for creation by name on first use of either.
struct Registrar {
  Registrar() {
    rt::register_class(PARAMETERWINDOW::klass());
    rt::register_class(PARAMETERDATAWINDOW::klass());
  }
};

}  // namespace

void register_param_window_classes() { static Registrar r; }

// ---- shared -------------------------------------------------------------------

bool ParamWindowBase::ADDPARAM(const Usual& row, const Usual& col, const Usual& caption, const Usual& caption_width,
                               const Usual& field, const Usual& field_width, const Usual& default_value,
                               const Usual& field_spec, const Usual& kind, const Usual& extra,
                               const Usual& extra_lines, const Usual& position, const Usual& actual_class,
                               const Usual& help_context) {
  const double r = row.is_number() ? row.as_double() : static_cast<double>(APARAMARR.size() + 1);
  const long at = position.is_number() ? static_cast<long>(position.as_long()) : 0;
  // A tenth of a row below the caller's row: the top margin of the first row.
  const Usual args[] = {Usual(r + 0.1), col,   caption,     caption_width, field,
                        field_width,    default_value, field_spec, kind,   extra,
                        extra_lines,    actual_class,  help_context, Usual(LINEHEIGHT)};
  Ref<PARAMETERCONTROL> p = rt::make_ref<PARAMETERCONTROL>();
  p->INIT(*this, args);
  MAXROW = std::max(MAXROW, p->LASTROW);
  MAXCOL = std::max(MAXCOL, p->LASTCOL);
  if (at <= 0 || at > static_cast<long>(APARAMARR.size()))
    APARAMARR.push_back(p);
  else
    APARAMARR.insert(APARAMARR.begin() + (at - 1), p);
  return true;
}

bool ParamWindowBase::DRAWPARAM(const Usual& title, const Usual& origin, const Usual& callback, const Usual& buttons,
                                const Usual& prefix, const Usual& help_context, const Usual& font) {
  Window& w = param_window();
  Ref<Window> keep(&w);
  // 1. Font.
  FONT.reset();
  if (font.is_logic() && font.as_logic()) {
    FONT = gui::FontChoice{"Microsoft Sans Serif", 8, true};
  } else if (font.is_object()) {
    Ref<rt::Object> f = font.as_object();
    gui::FontChoice fc{"MS Sans Serif", 8, false};
    if (Ref<ui::FONT> own = rt::ref_cast<ui::FONT>(f)) {
      // The program's own font object: its face, size and weight.
      fc = {own->NAME(), own->SIZE(), own->bold()};
    } else {
      if (f->has_access(Symbol("FACENAME"))) fc.family = f->get(Symbol("FACENAME")).str();
      if (f->has_access(Symbol("POINTSIZE"))) fc.point_size = static_cast<int>(f->get(Symbol("POINTSIZE")).as_long());
      if (f->has_access(Symbol("BOLD"))) fc.bold = f->get(Symbol("BOLD")).as_logic();
    }
    FONT = fc;
  }
  // 2. Defaults and the automatic action.
  gui::Point at{0, 0};
  if (origin.is_array() && origin.as_array().size() >= 2) {
    const Array p = origin.as_array();
    at = {static_cast<int>(p[1].as_long()), static_cast<int>(p[2].as_long())};
  } else if (origin.is_object() && origin.as_object()->has_access(Symbol("X"))) {
    at = {static_cast<int>(origin.as_object()->get(Symbol("X")).as_long()),
          static_cast<int>(origin.as_object()->get(Symbol("Y")).as_long())};
  }
  bool show_buttons = true;
  NAUTOACTION = 0;
  if (buttons.is_logic()) show_buttons = buttons.as_logic();
  if (buttons.is_number()) {
    NAUTOACTION = static_cast<int>(buttons.as_long());
    show_buttons = true;
  }
  const std::string help = help_context.is_string() ? help_context.str() : (title.is_string() ? title.str() : "");

  // 3. Nothing to show.
  if (APARAMARR.empty() && NAUTOACTION == 0) {
    PUSHEXITBUTTON();
    return false;
  }

  // 4. The call-backs, looked up once.
  CCALLBACKPREFIX = prefix.is_string() ? prefix.str() : std::string();
  if (callback.is_object()) {
    OCALLBACKOBJECT = callback.as_object();
    for (int k = 0; k < 7; ++k) {
      callbacks_[k].name = Symbol(CCALLBACKPREFIX + kSuffix[k]);
      callbacks_[k].present = OCALLBACKOBJECT->has_method(callbacks_[k].name);
    }
  }

  // 5-6. Lists and size.
  MYCONTROLS.clear();
  ALLEDITCONTROL.clear();
  fonted_.clear();
  const int width = MAXCOL + 15;
  const int height = MAXROW + 2 * LINEHEIGHT + (show_buttons ? LINEHEIGHT : 0);
  w.set_geometry(w.origin(), {width, height});

  // 7. The rows; ids 5000, 5002, ...
  int id = 5000;
  for (auto& row : APARAMARR) {
    row->build(id);
    id += 2;
  }

  // 8. The buttons, centred at the bottom (placed once the rows have
  // their room, below).
  if (show_buttons) {
    OOKBUTTON = rt::make_ref<Control>(gui::ControlKind::PushButton, kOkName.name(), "&Ok");
    OOKBUTTON->set_geometry({0, 3}, {kButtonWidth, LINEHEIGHT});
    OEXITBUTTON = rt::make_ref<Control>(gui::ControlKind::PushButton, kExitName.name(), "E&xit");
    OEXITBUTTON->set_geometry({0, 3}, {kButtonWidth, LINEHEIGHT});
    put_control(OOKBUTTON);
    put_control(OEXITBUTTON);
    if (FONT) {
      fonted_.push_back(OOKBUTTON);
      fonted_.push_back(OEXITBUTTON);
      OOKBUTTON->set_font(drawn_font());
      OEXITBUTTON->set_font(drawn_font());
    }
  }

  // 9. The font for texts and buttons of exactly those kinds.
  for (auto& c : MYCONTROLS) {
    if (FONT) {
      switch (c->kind()) {
        case gui::ControlKind::FixedText:
        case gui::ControlKind::PushButton:
        case gui::ControlKind::CheckBox:
        case gui::ControlKind::RadioButton:
        case gui::ControlKind::RadioGroup:
        case gui::ControlKind::GroupBox:
          if (!param_control_maker(c->class_name())) {
            fonted_.push_back(c);
            c->set_font(drawn_font());
          }
          break;
        default:
          break;
      }
    }
    c->set_visible(true);
  }

  // The rows' texts in the fonts they are drawn in: a label, check box or
  // button whose text would be cut is widened, and what stands right of it
  // moves over; then the buttons are centred on the window's width.
  gui::widen_to_texts(w);
  place_buttons();
  // Laid out: from here the rows and buttons follow the window's size.
  for (auto& c : MYCONTROLS) c->set_owner_alignment(gui::kOwnerAlignProportional);
  for (auto& b : {OOKBUTTON, OEXITBUTTON})
    if (b) b->set_owner_alignment(gui::kOwnerAlignProportional);

  // 10. Focus.
  if (!ALLEDITCONTROL.empty() && ALLEDITCONTROL.front()->kind() != gui::ControlKind::RadioButton)
    w.set_focus(ALLEDITCONTROL.front().get());
  else if (OOKBUTTON)
    w.set_focus(OOKBUTTON.get());

  // 11-13. Result, position, title.
  LRETURNVAL = false;
  if (!w.owner()) at = {at.x + 2, at.y + 50};
  w.set_geometry(at, w.size());
  w.set_caption(title.is_string() ? title.as_string() : std::string_view());
  HELPCONTEXT = help;
  before_post_init();

  // 14. "PostInit".
  if (has_callback(PostInit)) call_back(PostInit, {self_usual()});
  // 15. Fitted to the screen (nothing while scaling is off).
  if (!w.destroyed()) {
    before_screen_fit();
    MYWINDOWSIZE(&w);
  }
  return true;
}

gui::Font ParamWindowBase::drawn_font() const {
  if (!FONT) return {};
  return gui::Font{FONT->family, FONT->point_size, FONT->bold, FONT->italic, FONT->underline};
}

bool ParamWindowBase::uses_font(const Control& c) const {
  for (auto& f : fonted_)
    if (f.get() == &c) return true;
  return false;
}

Usual ParamWindowBase::self_usual() { return Usual(Ref<rt::Object>(&param_window())); }

Usual ParamWindowBase::call_back(Callback k, std::initializer_list<Usual> args) {
  if (!OCALLBACKOBJECT || !callbacks_[k].present) return {};
  Ref<rt::Object> cb = OCALLBACKOBJECT;
  return cb->send(callbacks_[k].name, args);
}

bool ParamWindowBase::PUSHOKBUTTON() {
  Ref<Window> keep(&param_window());
  LRETURNVAL = true;
  if (has_callback(UpdateParam)) {
    const Usual r = call_back(UpdateParam, {self_usual()});
    if (r.is_logic()) LRETURNVAL = r.as_logic();
  }
  if (LRETURNVAL) destroy_window();
  return true;
}

bool ParamWindowBase::PUSHEXITBUTTON() {
  Ref<Window> keep(&param_window());
  destroy_window();
  LRETURNVAL = false;
  return false;
}

Control* ParamWindowBase::GETCONTROL(Symbol name) const {
  for (auto& c : MYCONTROLS)
    if (c->name() == name) return c.get();
  return nullptr;
}

const PARAMETERCONTROL* ParamWindowBase::row_of(const Control& c) const {
  for (auto& r : APARAMARR)
    if (r->SYMFIELD == c.name() && r->valid()) return r.get();
  return nullptr;
}

Usual ParamWindowBase::GETPARAMVALUE(Symbol name) const {
  const Control* c = GETCONTROL(name);
  if (!c) return {};
  return param_control_value(*c, row_of(*c));
}

bool ParamWindowBase::SHIFTALLROWS(int count) {
  for (auto& r : APARAMARR) r->ROW += count * (r->LINEHEIGHT + 2);
  MAXROW += count * (LINEHEIGHT + 2);
  return true;
}

Usual ParamWindowBase::GLOBALUNIQUECHECK(const Usual& number, const Usual& control, const Usual& flag) {
  const Symbol name(CCALLBACKPREFIX + "GlobalUniqueCheck");
  if (OCALLBACKOBJECT && OCALLBACKOBJECT->has_method(name)) {
    Ref<rt::Object> cb = OCALLBACKOBJECT;
    return cb->send(name, {number, control, flag});
  }
  return Usual(true);
}

void ParamWindowBase::OKBUTTONCAPTION(std::string_view caption) {
  if (!OOKBUTTON) throw std::logic_error("OKBUTTONCAPTION: the window has no OK button (laid out yet?)");
  OOKBUTTON->set_caption(caption);
  place_buttons();
}

void ParamWindowBase::EXITBUTTONCAPTION(std::string_view caption) {
  if (!OEXITBUTTON) throw std::logic_error("EXITBUTTONCAPTION: the window has no Exit button (laid out yet?)");
  OEXITBUTTON->set_caption(caption);
  place_buttons();
}

void ParamWindowBase::place_buttons() {
  if (!OOKBUTTON || !OEXITBUTTON) return;
  Window& w = param_window();
  // Both buttons as wide as the wider caption needs, never narrower than
  // the usual 50 pixels; the window widens when they do not fit.
  const int width = std::max({kButtonWidth, gui::text_room(w, *OOKBUTTON), gui::text_room(w, *OEXITBUTTON)});
  const int least = 2 * width + 4 + 2 * kButtonMargin;
  if (w.size().width < least) w.set_geometry(w.origin(), {least, w.size().height});
  const double centre = w.size().width / 2.0;
  // A half pixel of an odd width goes to the left.
  const int ok_x = static_cast<int>(std::floor(centre - 2 - width));
  const int exit_x = static_cast<int>(std::floor(centre + 2));
  OOKBUTTON->set_geometry({ok_x, OOKBUTTON->origin().y}, {width, OOKBUTTON->size().height});
  OEXITBUTTON->set_geometry({exit_x, OEXITBUTTON->origin().y}, {width, OEXITBUTTON->size().height});
}

void ParamWindowBase::check_radio(Control& button) {
  for (auto& r : APARAMARR) {
    for (const auto& p : r->radio_pairs()) {
      if (p.button.get() != &button) continue;
      for (const auto& q : r->radio_pairs()) q.button->set_value(Usual(q.button.get() == &button));
      if (Control* g = GETCONTROL(r->SYMFIELD)) g->set_value(p.value);
      return;
    }
  }
  button.set_value(Usual(true));  // a button without a group
}

bool ParamWindowBase::receiver_takes_button(const Control& c) const {
  if (!OCALLBACKOBJECT || c.kind() != gui::ControlKind::PushButton) return false;
  if ((OOKBUTTON && c.name() == OOKBUTTON->name()) || (OEXITBUTTON && c.name() == OEXITBUTTON->name())) return false;
  return OCALLBACKOBJECT->has_method(c.name());
}

void ParamWindowBase::param_button_click(Control& c) {
  if (c.kind() == gui::ControlKind::RadioButton) check_radio(c);
  if (!OCALLBACKOBJECT) return;
  if ((OOKBUTTON && c.name() == OOKBUTTON->name()) || (OEXITBUTTON && c.name() == OEXITBUTTON->name())) return;
  Ref<rt::Object> cb = OCALLBACKOBJECT;
  if (receiver_takes_button(c)) {
    cb->send(c.name(), {self_usual()});
    return;
  }
  if (has_callback(ButtonClick)) call_back(ButtonClick, {Usual(), Usual(Ref<rt::Object>(&c)), self_usual()});
}

bool ParamWindowBase::param_alt_key(int key, unsigned modifiers) {
  if (!(modifiers & gui::ModAlt) || (modifiers & (gui::ModShift | gui::ModControl))) return false;
  if (key == gui::vk::F1) {
    start_calculator();
    return true;
  }
  if (key == gui::vk::of_char('O')) {
    // A field holding text that is none of its values keeps the focus, as
    // it does when OK is clicked.
    if (param_window().focus_may_leave()) PUSHOKBUTTON();
    return true;
  }
  if (key == gui::vk::of_char('X')) {
    PUSHEXITBUTTON();
    return true;
  }
  return false;
}

void ParamWindowBase::run_destroy_callback() {
  if (destroy_called_ || !has_callback(Destroy)) return;
  destroy_called_ = true;
  callbacks_[Destroy].present = false;
  Ref<rt::Object> cb = OCALLBACKOBJECT;
  cb->send(callbacks_[Destroy].name, {self_usual()});
}

void ParamWindowBase::auto_action() {
  const int action = NAUTOACTION;
  if (action == 0) return;
  NAUTOACTION = 0;
  if (action == 1) {
    param_window().HIDE();
    PUSHOKBUTTON();
  } else if (action == 2) {
    param_window().HIDE();
    PUSHEXITBUTTON();
  }
}

// ---- PARAMETERWINDOW ------------------------------------------------------------

PARAMETERWINDOW::PARAMETERWINDOW() { register_param_window_classes(); }

void PARAMETERWINDOW::INIT() {
  TBDIALOGWINDOW::INIT();
  set_caption("Parameters");
}

bool PARAMETERWINDOW::SHOW(const Usual&) {
  Ref<Window> keep(this);
  if (destroyed()) return LRETURNVAL;
  if (NAUTOACTION != 0) {
    // The first exposure confirms or cancels by itself: no user, no loop.
    TBDIALOGWINDOW::SHOW();
    EXPOSE();
    if (destroyed()) return LRETURNVAL;
  }
  show_modal();
  return LRETURNVAL;
}

void PARAMETERWINDOW::EXPOSE() {
  TBDIALOGWINDOW::EXPOSE();
  auto_action();
}

void PARAMETERWINDOW::DESTROY() {
  Ref<Window> keep(this);
  run_destroy_callback();
  TBDIALOGWINDOW::DESTROY();
  // A closed window calls nobody back. Its call-back object (a report, as a
  // rule) may hold windows that are owned by this one, such as its preview:
  // letting go of it here keeps the two from keeping each other alive.
  OCALLBACKOBJECT = nullptr;
}

int PARAMETERWINDOW::KEYUP(int key, unsigned modifiers) {
  if (key == gui::vk::ESCAPE && !(modifiers & (gui::ModAlt | gui::ModControl)) && visible()) {
    PUSHEXITBUTTON();
    return 0;
  }
  return TBDIALOGWINDOW::KEYUP(key, modifiers);
}

void PARAMETERWINDOW::on_key_down(const gui::Event& e) {
  Ref<Window> keep(this);
  if (param_alt_key(e.key, e.modifiers)) return use_key();
  TBDIALOGWINDOW::on_key_down(e);
}

void PARAMETERWINDOW::on_button_click(Control& c) {
  Ref<Window> keep(this);
  Ref<Control> hold(&c);
  // A button the receiver answers runs there once, never also as a method
  // of the window of the same name.
  if (!receiver_takes_button(c)) TBDIALOGWINDOW::on_button_click(c);
  if (!destroyed()) param_button_click(c);
}

void PARAMETERWINDOW::on_focus_lost(Control& c) {
  Ref<Window> keep(this);
  TBDIALOGWINDOW::on_focus_lost(c);
  if (!destroyed()) call_back(EditFocusChange, {self_usual(), Usual(Ref<rt::Object>(&c)), Usual(false), Usual()});
}

void PARAMETERWINDOW::on_focus_gained(Control& c) {
  Ref<Window> keep(this);
  TBDIALOGWINDOW::on_focus_gained(c);
  if (!destroyed()) call_back(EditFocusChange, {self_usual(), Usual(Ref<rt::Object>(&c)), Usual(true), Usual()});
}

void PARAMETERWINDOW::on_selection_change(const gui::Event& e) {
  Ref<Window> keep(this);
  TBDIALOGWINDOW::on_selection_change(e);
  if (!destroyed() && e.control) call_back(ListBoxSelect, {self_usual(), Usual(Ref<rt::Object>(e.control)), Usual()});
}

void PARAMETERWINDOW::on_cell_event(const gui::Event& e) {
  if (e.kind != gui::EventKind::CellDoubleClick) return TBDIALOGWINDOW::on_cell_event(e);
  Ref<Window> keep(this);
  // The grid that sent the double click stands for its event.
  call_back(CellDoubleClick, {self_usual(), e.control ? Usual(Ref<rt::Object>(e.control)) : Usual()});
}

void PARAMETERWINDOW::on_edit_change(Control& c) {
  TBDIALOGWINDOW::on_edit_change(c);
  const PARAMETERCONTROL* r = row_of(c);
  // Edit rows convert typing to upper case unless the caller said otherwise.
  if (r && c.kind() == gui::ControlKind::Edit && r->UEXTRA.is_logic() && r->UEXTRA.as_logic() && c.value().is_string()) {
    std::string up = rt::upper_ascii(c.value().as_string());
    if (up != c.value().as_string()) c.set_value(Usual(up));
  }
}

// ---- by name ----------------------------------------------------------------------

namespace {

ParamWindowBase& base_of(rt::Object& o) {
  if (auto* p = dynamic_cast<PARAMETERWINDOW*>(&o)) return *p;
  return dynamic_cast<PARAMETERDATAWINDOW&>(o);
}

rt::ClassInfo param_methods(rt::ClassInfo&& c) {
  using Args = std::span<const Usual>;
  return std::move(c)
      .method("ADDPARAM",
              [](rt::Object& o, Args a) {
                return Usual(base_of(o).ADDPARAM(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5),
                                                 arg(a, 6), arg(a, 7), arg(a, 8), arg(a, 9), arg(a, 10), arg(a, 11),
                                                 arg(a, 12), arg(a, 13)));
              })
      .method("DRAWPARAM",
              [](rt::Object& o, Args a) {
                return Usual(base_of(o).DRAWPARAM(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5),
                                                  arg(a, 6)));
              })
      .method("PUSHOKBUTTON", [](rt::Object& o, Args) { return Usual(base_of(o).PUSHOKBUTTON()); })
      .method("PUSHEXITBUTTON", [](rt::Object& o, Args) { return Usual(base_of(o).PUSHEXITBUTTON()); })
      .method("GETCONTROL",
              [](rt::Object& o, Args a) {
                const Usual s = arg(a, 0);
                Control* c = s.is_symbol() ? base_of(o).GETCONTROL(s.as_symbol())
                             : s.is_string() ? base_of(o).GETCONTROL(Symbol(s.as_string()))
                                             : nullptr;
                return c ? Usual(Ref<rt::Object>(c)) : Usual();
              })
      .method("GETPARAMVALUE",
              [](rt::Object& o, Args a) {
                const Usual s = arg(a, 0);
                if (s.is_symbol()) return base_of(o).GETPARAMVALUE(s.as_symbol());
                if (s.is_string()) return base_of(o).GETPARAMVALUE(Symbol(s.as_string()));
                return Usual();
              })
      .method("SHIFTALLROWS",
              [](rt::Object& o, Args a) {
                return Usual(base_of(o).SHIFTALLROWS(arg(a, 0).is_number() ? static_cast<int>(arg(a, 0).as_long()) : 1));
              })
      .method("GLOBALUNIQUECHECK",
              [](rt::Object& o, Args a) { return base_of(o).GLOBALUNIQUECHECK(arg(a, 0), arg(a, 1), arg(a, 2)); })
      .access("ISAPPENDMODE", [](rt::Object& o) { return Usual(base_of(o).ISAPPENDMODE()); })
      .access("RETURNVAL", [](rt::Object& o) { return Usual(base_of(o).RETURNVAL()); })
      .access("PARAMARR",
              [](rt::Object& o) {
                Array a;
                for (auto& r : base_of(o).APARAMARR) a.add(Usual(Ref<rt::Object>(r.get())));
                return Usual(a);
              })
      .access("MAXROW", [](rt::Object& o) { return Usual(base_of(o).MAXROW); })
      .access("MAXCOL", [](rt::Object& o) { return Usual(base_of(o).MAXCOL); })
      .ivar("LINEHEIGHT", [](rt::Object& o) { return Usual(base_of(o).LINEHEIGHT); },
            [](rt::Object& o, const Usual& v) { base_of(o).LINEHEIGHT = static_cast<int>(v.as_long()); })
      .assign("OKBUTTONCAPTION", [](rt::Object& o, const Usual& v) { base_of(o).OKBUTTONCAPTION(v.as_string()); })
      .assign("EXITBUTTONCAPTION",
              [](rt::Object& o, const Usual& v) { base_of(o).EXITBUTTONCAPTION(v.as_string()); });
}

}  // namespace

const rt::ClassInfo& PARAMETERWINDOW::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      param_methods(rt::ClassInfo("PARAMETERWINDOW", &TBDIALOGWINDOW::klass())
                        .factory([] { return Ref<rt::Object>(rt::make_ref<PARAMETERWINDOW>()); }))
          .method("SHOW", [](rt::Object& o, Args a) { return Usual(static_cast<PARAMETERWINDOW&>(o).SHOW(arg(a, 0))); })
          .method("DESTROY", [](rt::Object& o, Args) {
            static_cast<PARAMETERWINDOW&>(o).DESTROY();
            return Usual();
          });
  return c;
}

const rt::ClassInfo& PARAMETERDATAWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto field = [](Args a) -> Control& {
    Control* f = a.size() > 1 && a[1].is_object() ? dynamic_cast<Control*>(a[1].as_object().get()) : nullptr;
    if (!f) throw std::invalid_argument("the lookup hooks need the field");
    return *f;
  };
  static const rt::ClassInfo c =
      param_methods(rt::ClassInfo("PARAMETERDATAWINDOW", &TBDATAWINDOW::klass())
                        .factory([] { return Ref<rt::Object>(rt::make_ref<PARAMETERDATAWINDOW>()); }))
          .method("SHOW",
                  [](rt::Object& o, Args) {
                    auto& w = static_cast<PARAMETERDATAWINDOW&>(o);
                    w.SHOW();
                    return Usual(w.RETURNVAL());
                  })
          .method("DESTROY",
                  [](rt::Object& o, Args) {
                    static_cast<PARAMETERDATAWINDOW&>(o).DESTROY();
                    return Usual(true);
                  })
          .method("USE",
                  [](rt::Object& o, Args a) {
                    static_cast<PARAMETERDATAWINDOW&>(o).USE(arg(a, 0));
                    return Usual(true);
                  })
          .method("TBSLEVALID",
                  [field](rt::Object& o, Args a) {
                    return static_cast<PARAMETERDATAWINDOW&>(o).TBSLEVALID(arg(a, 0), field(a), arg(a, 2));
                  })
          .method("TBSLECELLDOUBLECLICK", [field](rt::Object& o, Args a) {
            return static_cast<PARAMETERDATAWINDOW&>(o).TBSLECELLDOUBLECLICK(arg(a, 0), field(a));
          });
  return c;
}

}  // namespace quim::ui
