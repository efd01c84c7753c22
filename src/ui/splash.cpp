#include "ui/splash.h"

#include <thread>

#include "platform/gui/host.h"
#include "platform/gui/timer.h"
#include "platform/gui/dialog_template.h"
#include "ui/dlgtemplate.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

SplashWait& wait_slot() {
  static SplashWait w = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
  return w;
}

const gui::DialogTemplate& splash_template() {
  static const gui::Font text_font{"MS Sans Serif", 10, true};
  static const gui::ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "PICTURE", "", {0, 0, 235, 159}},
      {"TBFIXEDTEXT", "SPLASHTEXT", "VELMORIX APPLICATION", {0, 160, 235, 22}, 0, 0, -1, &text_font},
  };
  static const gui::DialogTemplate t{"SplashScreen", 236, 183, dialog_font(), "Velmorix ", controls};
  return t;
}

const gui::DialogTemplate& remark_template() {
  static const gui::ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "MREMARKS", "", {5, 11, 309, 12}},
      {"TBPUSHBUTTON", "PBOK", "&Ok", {132, 27, 53, 13}},
  };
  static const gui::DialogTemplate t{"RemarkWindow", 323, 45, dialog_font(), "Enter Remark ", controls};
  return t;
}

// The remark is a plain line of text held by the window.
Ref<Control> plain_edit(const gui::ControlTemplate& t) {
  if (t.klass != "TBSINGLELINEEDIT") return {};
  return rt::make_ref<Control>(gui::ControlKind::Edit, t.name);
}

std::string text_of(rt::Object& o, const char* name) {
  const Symbol s(name);
  if (!o.has_access(s)) return {};
  const Usual v = o.get(s);
  return v.is_string() ? v.str() : std::string();
}

}  // namespace

SplashWait set_splash_wait(SplashWait w) {
  SplashWait old = std::move(wait_slot());
  wait_slot() = std::move(w);
  return old;
}

// ---- SPLASHSCREEN -----------------------------------------------------------------

SPLASHSCREEN::SPLASHSCREEN() { set_window_kind(gui::WindowKind::BorderlessPopup); }

Ref<SPLASHSCREEN> SPLASHSCREEN::make(Ref<Window> owner) {
  Ref<SPLASHSCREEN> w = rt::make_ref<SPLASHSCREEN>();
  Window::construct(*w, std::move(owner));
  return w;
}

void SPLASHSCREEN::INIT() {
  build_template(*this, splash_template());
  PICTURE = control(Symbol("PICTURE"));
  SPLASHTEXT = control(Symbol("SPLASHTEXT"));
  SPLASHTEXT->set_value(Usual("VELMORIX APPLICATION"));
  SPLASHTEXT->set_alignment(gui::TextAlignment::Centre);
  SPLASHTEXT->set_background_colour(gui::Colour{0, 255, 255});
  SPLASHTEXT->set_text_colour(gui::Colour{64, 0, 64});
}

bool SPLASHSCREEN::SHOWSPLASH(const Usual& app_id) {
  if (destroyed()) return false;
  Ref<Window> keep(this);
  SHOW();
  Ref<rt::Object> id = app_id.is_object() ? app_id.as_object() : rt::create_object(Symbol("APPLICATIONID"));
  if (id) SPLASHTEXT->set_value(Usual(text_of(*id, "CAPPNAME") + "\r\n" + text_of(*id, "CVERINFO")));
  topmost = true;
  notify(gui::ChangeKind::WindowVisible);
  timer_id = gui::start_timer(*this, std::chrono::milliseconds(1000), [](Window& w) {
    static_cast<SPLASHSCREEN&>(w).TIMER();
  }, false);
  if (gui::has_host()) gui::host().process_events();
  if (wait_slot()) wait_slot()(std::chrono::milliseconds(1000));
  return true;
}

void SPLASHSCREEN::TIMER() {
  if (!destroyed()) DESTROY();
}

const rt::ClassInfo& SPLASHSCREEN::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("SPLASHSCREEN", &Window::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<SPLASHSCREEN>()); })
          .method("SHOW",
                  [](rt::Object& o, Args a) {
                    return Usual(static_cast<SPLASHSCREEN&>(o).SHOWSPLASH(a.size() > 1 ? a[1] : Usual()));
                  })
          .method("TIMER", [](rt::Object& o, Args) {
            static_cast<SPLASHSCREEN&>(o).TIMER();
            return Usual();
          });
  return c;
}

// ---- REMARKWINDOW ------------------------------------------------------------------

REMARKWINDOW::REMARKWINDOW() { set_window_kind(gui::WindowKind::Dialog); }

Ref<REMARKWINDOW> REMARKWINDOW::make(Ref<Window> owner) {
  Ref<REMARKWINDOW> w = rt::make_ref<REMARKWINDOW>();
  Window::construct(*w, std::move(owner));
  return w;
}

void REMARKWINDOW::INIT() {
  build_template(*this, remark_template(), plain_edit);
  ODCMREMARKS = control(Symbol("MREMARKS"));
  ODCMREMARKS->set_value(Usual(std::string(80, ' ')));
  OCCPBOK = control(Symbol("PBOK"));
  set_focus(ODCMREMARKS);
}

bool REMARKWINDOW::PBOK() {
  if (!destroyed()) DESTROY();
  return true;
}

std::string REMARKWINDOW::remark() const {
  if (!ODCMREMARKS || !ODCMREMARKS->value().is_string()) return {};
  std::string r = ODCMREMARKS->value().str();
  if (r.size() > 80) r.resize(80);  // the field holds 80 characters
  return r;
}

void REMARKWINDOW::on_key_up(const gui::Event& e) {
  Ref<Window> keep(this);
  Window::on_key_up(e);
  if (!destroyed() && e.key == gui::vk::ESCAPE &&
      !(e.modifiers & (gui::ModShift | gui::ModControl | gui::ModAlt)))
    DESTROY();
}

const rt::ClassInfo& REMARKWINDOW::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("REMARKWINDOW", &Window::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<REMARKWINDOW>()); })
          .method("PBOK", [](rt::Object& o, Args) { return Usual(static_cast<REMARKWINDOW&>(o).PBOK()); })
          .access("REMARK", [](rt::Object& o) { return Usual(static_cast<REMARKWINDOW&>(o).remark()); });
  return c;
}

void register_splash_classes() {
  rt::register_class(SPLASHSCREEN::klass());
  rt::register_class(REMARKWINDOW::klass());
}

}  // namespace quim::ui
