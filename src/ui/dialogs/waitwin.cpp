#include "ui/dialogs/waitwin.h"

#include "ui/windows/dlgtemplate.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const gui::ControlTemplate kWaitControls[] = {
    {"TBFIXEDTEXT", "WAITMESSAGE", "Please Wait...", {2, 1, 273, 12}, 0, 0, -1, &bold_dialog_font()},
    {"TBFIXEDTEXT", "MESSAGE1", "First Line of the message", {2, 12, 272, 12}, 0, 0, -1, &bold_dialog_font()},
    {"TBFIXEDTEXT", "MESSAGE2", "Second Line of the message", {1, 23, 273, 12}, 0, 0, -1, &bold_dialog_font()},
    {"TBFIXEDTEXT", "MESSAGE3", "Third Line of the message", {2, 35, 272, 12}, 0, 0, -1, &bold_dialog_font()},
    {"TBPUSHBUTTON", "WAITQUIT", "Quit", {110, 48, 54, 12}},
};

const gui::DialogTemplate& wait_template() {
  static const gui::DialogTemplate t{"WaitWindow", 279, 64, dialog_font(), "Processing is going on ......",
                                     kWaitControls};
  return t;
}

}  // namespace

WAITWINDOW::WAITWINDOW() { register_wait_classes(); }

void WAITWINDOW::INIT() {
  TBDATAWINDOW::INIT();
  build_template(*this, wait_template());
  for (const char* n : {"WAITMESSAGE", "MESSAGE1", "MESSAGE2", "MESSAGE3"})
    control_or_throw(Symbol(n)).set_alignment(gui::TextAlignment::Centre);
}

void WAITWINDOW::POSTINIT() {
  // The template's sample texts are never seen.
  for (const char* n : {"MESSAGE1", "MESSAGE2", "MESSAGE3"}) set_line(n, "");
  ENABLEBORDER(2);
  TBDATAWINDOW::POSTINIT();
}

void WAITWINDOW::attach(const Usual& object) {
  if (object.is_object()) OATTECHEDCLASS = object.as_object();
}

void WAITWINDOW::SHOW() {
  if (destroyed()) return;
  control_or_throw(Symbol("WAITQUIT")).set_visible(true);
  SHOWINCENTER();
  TBDATAWINDOW::SHOW();
}

void WAITWINDOW::WAITQUIT() {
  Ref<gui::Window> keep(this);
  CONTINUE = false;
  if (!OATTECHEDCLASS) {
    DESTROY();
    return;
  }
  Ref<rt::Object> attached = OATTECHEDCLASS;
  if (attached->has_method(Symbol("WAITQUIT"))) attached->send(Symbol("WAITQUIT"));
  if (!destroyed()) control_or_throw(Symbol("WAITQUIT")).set_visible(false);
}

void WAITWINDOW::CAPTIONOFBUTTON(std::string_view t) { control_or_throw(Symbol("WAITQUIT")).set_caption(t); }

std::string WAITWINDOW::line(const char* name) const {
  const Usual& v = control_or_throw(Symbol(name)).value();
  return v.is_string() ? v.str() : std::string();
}

void WAITWINDOW::set_line(const char* name, std::string_view t) {
  if (Control* c = control(Symbol(name))) c->set_value(Usual(t));
}

void WAITWINDOW::on_button_click(Control& c) {
  if (c.name() == Symbol("WAITQUIT")) {
    Ref<gui::Window> keep(this);
    LASTFOCUS(&c);
    WAITQUIT();
    return;
  }
  TBDATAWINDOW::on_button_click(c);
}

const rt::ClassInfo& WAITWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> WAITWINDOW& { return static_cast<WAITWINDOW&>(o); };
  auto text = [](const Usual& v) { return v.is_string() ? std::string(v.as_string()) : std::string(); };
  static const rt::ClassInfo c =
      rt::ClassInfo("WAITWINDOW", &TBDATAWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<WAITWINDOW>()); })
          .method("WAITQUIT", [self](rt::Object& o, Args) { self(o).WAITQUIT(); return Usual(); })
          .method("SHOW", [self](rt::Object& o, Args) { self(o).SHOW(); return Usual(); })
          .ivar("MESSAGE1", [self](rt::Object& o) { return Usual(self(o).MESSAGE1()); },
                [self, text](rt::Object& o, const Usual& v) { self(o).MESSAGE1(text(v)); })
          .ivar("MESSAGE2", [self](rt::Object& o) { return Usual(self(o).MESSAGE2()); },
                [self, text](rt::Object& o, const Usual& v) { self(o).MESSAGE2(text(v)); })
          .ivar("MESSAGE3", [self](rt::Object& o) { return Usual(self(o).MESSAGE3()); },
                [self, text](rt::Object& o, const Usual& v) { self(o).MESSAGE3(text(v)); })
          .assign("CAPTIONOFBUTTON", [self, text](rt::Object& o, const Usual& v) { self(o).CAPTIONOFBUTTON(text(v)); })
          .access("CONTINUE", [self](rt::Object& o) { return Usual(self(o).CONTINUE); })
          .access("ISVISIBLE", [self](rt::Object& o) { return Usual(self(o).visible()); });
  return c;
}

void register_wait_classes() {
  static const bool once = [] {
    rt::register_class(WAITWINDOW::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::ui
