#include "ui/dialogs/splash.h"

#include <thread>

#include "platform/gui/dialog_template.h"
#include "platform/gui/host.h"
#include "platform/gui/timer.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "ui/dialogs/textpreview.h"
#include "ui/windows/bitmaps.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"
#include "util/paths.h"
#include "util/strings.h"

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

const gui::Font& sans_serif_8() {
  static const gui::Font f{"MS Sans Serif", 8, false};
  return f;
}

const gui::DialogTemplate& main_splash_template() {
  static const gui::Font version_font{"MS Sans Serif", 10, true};
  static const gui::ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "PICTURE", "", {81, 6, 233, 160}},
      {"TBFIXEDTEXT", "VERSION", "Version", {10, 172, 375, 14}, 0, 0, -1, &version_font},
      {"TBFIXEDTEXT", "INFO1", "Stock, sales and accounts for pharmaceutical stockists", {10, 194, 375, 10}},
      {"TBFIXEDTEXT", "INFO2", "Quillmere (India) Pvt. Ltd.", {10, 210, 375, 10}},
      {"TBFIXEDTEXT", "INFO3", "Quillmere House, 14 Park Street, Kolkata 700016", {10, 222, 375, 10}},
      {"TBFIXEDTEXT", "INFO4", "Customer Care: 033-2229 0000 / 2229 0001", {10, 234, 375, 10}},
      {"TBFIXEDTEXT", "INFO5", "support@quillmere.example  www.quillmere.example", {10, 246, 375, 10}},
      {"TBHYPERLINKSUPPORT", "SUPPORTLINK", "Support Information", {147, 266, 100, 13}},
      {"TBPUSHBUTTON", "PBOK", "&OK", {172, 342, 50, 14}, gui::tpl::Hidden},
  };
  static const gui::DialogTemplate t{"MainSplash", 395, 366, dialog_font(), "", controls};
  return t;
}

const gui::DialogTemplate& background_template() {
  static const gui::ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "PICTURE", "", {73, 22, 167, 115}},
  };
  static const gui::DialogTemplate t{"BackGroundWindow", 308, 180, sans_serif_8(), "", controls};
  return t;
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

// ---- MAINSPLASH --------------------------------------------------------------------

MAINSPLASH::MAINSPLASH() { set_window_kind(gui::WindowKind::BorderlessPopup); }

Ref<MAINSPLASH> MAINSPLASH::make(Ref<Window> owner) {
  Ref<MAINSPLASH> w = rt::make_ref<MAINSPLASH>();
  Window::construct(*w, std::move(owner));
  return w;
}

void MAINSPLASH::INIT() {
  build_template(*this, main_splash_template(), [](const gui::ControlTemplate& t) -> Ref<Control> {
    if (t.klass == "TBHYPERLINKSUPPORT") return rt::make_ref<TBHYPERLINKSUPPORT>(t.name, t.caption);
    return {};
  });
  if (Control* p = control(Symbol("PICTURE"))) p->set_bitmap("MAINSPLASHBMP");
  VERSION = control(Symbol("VERSION"));
  PBOK = control(Symbol("PBOK"));
  for (const char* n : {"VERSION", "INFO1", "INFO2", "INFO3", "INFO4", "INFO5", "SUPPORTLINK"})
    if (Control* c = control(Symbol(n))) c->set_alignment(gui::TextAlignment::Centre);
  if (Control* link = control(Symbol("SUPPORTLINK"))) link->set_text_colour(gui::Colour{0, 0, 255});
}

void MAINSPLASH::SHOWSPLASH(bool timer, const Usual& app_id) {
  if (destroyed()) return;
  Ref<Window> keep(this);
  Usual id = app_id;
  if (!id.is_object()) id = settings::global_value("APPID");
  if (id.is_object()) {
    const std::string name = text_of(*id.as_object(), "CAPPNAME");
    set_caption(name);
    if (VERSION) VERSION->set_caption(util::trim(name) + " " + text_of(*id.as_object(), "CVERINFO"));
  }
  const gui::Dimension screen = screen_area(), me = size();
  set_geometry({std::max(0, (screen.width - me.width) / 2), std::max(0, (screen.height - me.height) / 2)}, me);
  SHOW();
  if (timer) {
    timer_id = gui::start_timer(*this, std::chrono::seconds(3), [](Window& w) {
      static_cast<MAINSPLASH&>(w).TIMER();
    }, false);
    if (gui::has_host()) gui::host().process_events();
    if (wait_slot()) wait_slot()(std::chrono::milliseconds(1000));
    return;
  }
  if (PBOK) PBOK->set_visible(true);
}

void MAINSPLASH::TIMER() {
  if (!destroyed()) DESTROY();
}

void MAINSPLASH::OK() {
  Ref<Window> keep(this);
  if (!destroyed()) DESTROY();
  SHOWVERSION();
}

void MAINSPLASH::on_button_click(Control& c) {
  if (c.name() == Symbol("PBOK")) {
    OK();
    return;
  }
  Window::on_button_click(c);
}

const rt::ClassInfo& MAINSPLASH::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("MAINSPLASH", &Window::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<MAINSPLASH>()); })
          .method("SHOW",
                  [](rt::Object& o, Args a) {
                    const bool timer = a.size() > 1 && a[1].is_logic() && a[1].as_logic();
                    static_cast<MAINSPLASH&>(o).SHOWSPLASH(timer, a.size() > 2 ? a[2] : Usual());
                    return Usual();
                  })
          .method("TIMER",
                  [](rt::Object& o, Args) {
                    static_cast<MAINSPLASH&>(o).TIMER();
                    return Usual();
                  })
          .method("OK",
                  [](rt::Object& o, Args) {
                    static_cast<MAINSPLASH&>(o).OK();
                    return Usual();
                  })
          .method("SHOWVERSION", [](rt::Object& o, Args) { return Usual(static_cast<MAINSPLASH&>(o).SHOWVERSION()); });
  return c;
}

// ---- TBHYPERLINKSUPPORT ---------------------------------------------------------------

TBHYPERLINKSUPPORT::TBHYPERLINKSUPPORT(std::string_view name, std::string_view caption)
    : Control(gui::ControlKind::PushButton, name, caption) {}

std::string support_text_path() {
  const std::string folder = os::native_path(util::program_dir());
  return os::resolve_path_ci(folder.empty() || folder.back() == '/' ? folder + "Support.txt"
                                                                    : folder + "/Support.txt");
}

bool TBHYPERLINKSUPPORT::OPENLINK() {
  // The preview outlives the splash it was opened from: the shell owns it
  // when there is one.
  Ref<Window> owner;
  if (rt::Object* shell = framework_services().main_window ? framework_services().main_window() : nullptr)
    owner = Ref<Window>(dynamic_cast<Window*>(shell));
  if (!owner) owner = Ref<Window>(this->owner());
  TEXTPREVIEW::open(owner, support_text_path(), "Support Information");
  return true;
}

bool TBHYPERLINKSUPPORT::consume_click() {
  OPENLINK();
  return true;
}

const rt::ClassInfo& TBHYPERLINKSUPPORT::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBHYPERLINKSUPPORT", &Control::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBHYPERLINKSUPPORT>("HYPERLINK")); })
          .method("OPENLINK", [](rt::Object& o, Args) { return Usual(static_cast<TBHYPERLINKSUPPORT&>(o).OPENLINK()); });
  return c;
}

// ---- BACKGROUNDWINDOW --------------------------------------------------------------------

BACKGROUNDWINDOW::BACKGROUNDWINDOW() : TBDIALOGWINDOW(false) { set_window_kind(gui::WindowKind::Child); }

Ref<BACKGROUNDWINDOW> BACKGROUNDWINDOW::make(Ref<Window> owner) {
  Ref<BACKGROUNDWINDOW> w = rt::make_ref<BACKGROUNDWINDOW>();
  Window::construct(*w, std::move(owner));
  return w;
}

void BACKGROUNDWINDOW::INIT() {
  build_template(*this, background_template());
  gui::FrameStyle borderless;
  borderless.border = borderless.caption = borderless.system_menu = false;
  borderless.min_box = borderless.max_box = false;
  set_frame_style(borderless);
  set_caption("");
  PICTURE = control(Symbol("PICTURE"));
  if (PICTURE) PICTURE->set_bitmap("1113");
  // The panel takes no input: its one control is a picture. It is not
  // switched off as a whole, which would draw the picture greyed.
}

void BACKGROUNDWINDOW::SETBITMAP(const Usual& picture) {
  if (!picture.is_object() || !PICTURE) return;
  auto* b = dynamic_cast<BITMAP*>(picture.as_object().get());
  if (b && b->has_picture()) PICTURE->set_bitmap(b->picture()->name);
}

const rt::ClassInfo& BACKGROUNDWINDOW::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("BACKGROUNDWINDOW", &TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<BACKGROUNDWINDOW>()); })
          .method("SETBITMAP", [](rt::Object& o, Args a) {
            static_cast<BACKGROUNDWINDOW&>(o).SETBITMAP(a.empty() ? Usual() : a[0]);
            return Usual();
          });
  return c;
}

void register_splash_classes() {
  rt::register_class(SPLASHSCREEN::klass());
  rt::register_class(REMARKWINDOW::klass());
  rt::register_class(MAINSPLASH::klass());
  rt::register_class(TBHYPERLINKSUPPORT::klass());
  rt::register_class(BACKGROUNDWINDOW::klass());
  register_text_preview();
}

}  // namespace quim::ui
