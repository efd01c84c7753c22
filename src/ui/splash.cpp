#include "ui/splash.h"

#include <thread>

#include "platform/gui/host.h"
#include "platform/gui/timer.h"
#include "platform/gui/units.h"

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

Control& place(Control& c, int left, int top, int w, int h, int canvas_h) {
  auto [o, s] = gui::from_template({left, top, w, h}, canvas_h);
  c.set_geometry(o, s);
  return c;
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
  set_caption("Velmorix ");
  const int h = gui::du_to_px_y(183);
  set_geometry({}, {gui::du_to_px_x(236), h});
  auto pic = rt::make_ref<Control>(gui::ControlKind::FixedText, "PICTURE");
  PICTURE = &place(add_control(pic), 0, 0, 235, 159, h);
  auto text = rt::make_ref<Control>(gui::ControlKind::FixedText, "SPLASHTEXT", "VELMORIX APPLICATION");
  text->set_value(Usual("VELMORIX APPLICATION"));
  text->set_font(gui::Font{"MS Sans Serif", 10, true});
  text->set_alignment(gui::TextAlignment::Centre);
  text->set_background_colour(gui::Colour{0, 255, 255});
  text->set_text_colour(gui::Colour{64, 0, 64});
  SPLASHTEXT = &place(add_control(text), 0, 160, 235, 22, h);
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
  set_caption("Enter Remark ");
  const int h = gui::du_to_px_y(45);
  set_geometry({}, {gui::du_to_px_x(323), h});
  auto edit = rt::make_ref<Control>(gui::ControlKind::Edit, "MREMARKS");
  edit->set_value(Usual(std::string(80, ' ')));
  ODCMREMARKS = &place(add_control(edit), 5, 11, 309, 12, h);
  auto ok = rt::make_ref<Control>(gui::ControlKind::PushButton, "PBOK", "&Ok");
  OCCPBOK = &place(add_control(ok), 132, 27, 53, 13, h);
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
