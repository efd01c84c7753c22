#include "util/winsize.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/runtime/error.h"
#include "platform/runtime/functions.h"
#include "util/messages.h"
#include "util/tablestate.h"

namespace quim::util {

using rt::Symbol;
using rt::Usual;

ScreenScaling& screen_scaling() {
  static ScreenScaling s;
  return s;
}

UiServices& ui_services() {
  static UiServices s;
  return s;
}

Dimension FULLWINSIZE() {
  if (ui_services().screen_size) return ui_services().screen_size();
  return {800, 600};
}

Dimension scaled_size(Dimension d, const ScreenScaling& s) {
  return {std::lround(static_cast<double>(d.width) / 800.0 * static_cast<double>(s.SCREENWIDTH)),
          std::lround(static_cast<double>(d.height) / 600.0 * static_cast<double>(s.SCREENHEIGHT))};
}

bool MYWINDOWSIZE(UiWindow* window) {
  const ScreenScaling& s = screen_scaling();
  if (!s.LSETRESOLUTION || window == nullptr) return true;
  // Scaled to the screen, never past it: a window sized from one already
  // scaled (a list as wide as its owner) would otherwise grow off the screen.
  const Dimension now = window->size();
  const Dimension scaled = scaled_size(now, s);
  auto fit = [](long want, long had, long screen) { return screen > 0 ? std::min(want, std::max(had, screen)) : want; };
  window->set_size({fit(scaled.width, now.width, s.SCREENWIDTH), fit(scaled.height, now.height, s.SCREENHEIGHT)});
  return true;
}

int screen_font_size(long screen_width) {
  long s = std::lround(8.0 * static_cast<double>(screen_width) / 800.0);
  return s < 8 ? 8 : static_cast<int>(s - 2);
}

bool SETCONTROLSIZE(UiWindow* window, bool /*unused*/, bool screen_font) {
  const ScreenScaling& s = screen_scaling();
  const Font normal{"Microsoft Sans Serif", 10, false};
  const Font screen{"Microsoft Sans Serif", screen_font_size(s.SCREENWIDTH), false};
  if (!s.LSETRESOLUTION || window == nullptr) return true;
  std::vector<UiControl*> controls = window->data_controls();
  for (UiControl* c : window->other_controls()) controls.push_back(c);
  // One size for the whole window: the largest at which every caption
  // still shows whole, so that no label stands out larger than its
  // neighbours.
  Font font = screen_font ? screen : normal;
  for (const UiControl* c : controls) font.size = std::min(font.size, c->fitting_size(font));
  for (UiControl* c : controls) {
    c->set_owner_alignment(0xFF80);
    c->set_font(font);
  }
  return true;
}

UiWindow* NONDATAWINDOWOWNER(UiWindow* window) {
  while (window != nullptr && window->is_data_window()) window = window->owner();
  return window;
}

bool REMOVEKEYDOWN() {
  if (ui_services().remove_key_messages) ui_services().remove_key_messages();
  return true;
}

long MMTOTWIPS(double mm) {
  // A tiny allowance keeps exact products (25.4 mm) from falling just short.
  double t = mm * 1440.0 / 25.4;
  return static_cast<long>(t < 0 ? std::ceil(t - 1e-9) : std::floor(t + 1e-9));
}

std::string COLORSTRING(const Color& c) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%03d%03d%03d", c.red, c.green, c.blue);
  return buf;
}

Color COLOROBJECT(std::string_view text) {
  std::string t(text);
  t.resize(std::max<std::size_t>(t.size(), 9), ' ');
  auto part = [&](std::size_t at) {
    std::string p = t.substr(at, 3);
    return static_cast<int>(std::strtol(p.c_str(), nullptr, 10));
  };
  return {part(0), part(3), part(6)};
}

bool OPENBROWSER(Symbol class_name, const Usual& a1, const Usual& a2, const Usual& a3,
                 const Usual& a4, const Usual& key, UiWindow* place) {
  const rt::ClassInfo* c = rt::find_class(class_name);
  if (c == nullptr) return true;
  rt::Ref<rt::Object> w = c->create();
  if (!w) return true;
  if (w->has_method(Symbol("INIT"))) w->send(Symbol("INIT"), {a1, a2, a3, a4});
  if (!key.is_nil()) {
    if (w->has_method(Symbol("SEEK"))) {
      w->send(Symbol("SEEK"), {key});
    } else if (w->has_access(Symbol("ODCBROWSER"))) {
      Usual browser = w->get(Symbol("ODCBROWSER"));
      if (browser.is_object() && browser.as_object()->has_access(Symbol("SERVER"))) {
        Usual server = browser.as_object()->get(Symbol("SERVER"));
        if (TableServer* s = as_table_server(server)) s->SEEK(key);
      }
    }
  }
  if (w->has_method(Symbol("TBVIEW"))) w->send(Symbol("TBVIEW"));
  if (place != nullptr) {
    if (auto* bw = dynamic_cast<UiWindow*>(w.get())) {
      Dimension mine = bw->size(), theirs = place->size();
      bw->set_size({std::max(mine.width, theirs.width), std::max(theirs.height / 2, 250L)});
      bw->set_origin(place->origin());
    }
  }
  return true;
}

bool CANCELED(std::string_view status, std::string_view message) {
  std::string s = rt::upper_ascii(status);
  std::size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  s = b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
  if (s != "CANCL") return false;
  if (!message.empty()) error_box(message);
  return true;
}

bool WAITSECONDS(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  return true;
}

std::string show_error_text(std::string_view message,
                            const std::vector<std::pair<std::string, long>>& stack) {
  std::string out = std::string(message) + "\r\n";
  if (stack.empty() || stack.front().second <= 0) return out;
  out += "CallStack: \r\n";
  std::size_t n = 0;
  for (const auto& [name, line] : stack) {
    if (line <= 0 || n == 7) break;
    out += name + " (Line: " + std::to_string(line) + ")\r\n";
    ++n;
  }
  return out;
}

bool SHOWERROR(std::string_view message, bool brk) {
  std::vector<std::pair<std::string, long>> stack;
  if (ui_services().call_stack) stack = ui_services().call_stack();
  std::string text = show_error_text(message, stack);
  error_box(text);
  if (brk) {
    rt::ErrorInfo e;
    e.SUBSYSTEM = "BASE";
    e.SEVERITY = 2;
    e.DESCRIPTION = std::string(message);
    e.OPERATION = "SHOWERROR";
    throw rt::RuntimeError(e);
  }
  return true;
}

namespace {

Color color_of(const Usual& v) {
  if (v.is_array() && v.as_array().size() >= 3) {
    rt::Array a = v.as_array();
    return {static_cast<int>(a[1].as_long()), static_cast<int>(a[2].as_long()),
            static_cast<int>(a[3].as_long())};
  }
  if (v.is_object()) {
    auto o = v.as_object();
    return {static_cast<int>(o->get(Symbol("RED")).as_long()),
            static_cast<int>(o->get(Symbol("GREEN")).as_long()),
            static_cast<int>(o->get(Symbol("BLUE")).as_long())};
  }
  rt::arg_error("COLORSTRING", 1, v, rt::Type::Object);
}

}  // namespace

void register_winsize_functions() {
  using rt::register_function;
  register_function("FULLWINSIZE", 0, 0, [](std::span<Usual>) -> Usual {
    Dimension d = FULLWINSIZE();
    return Usual(rt::Array{Usual(d.width), Usual(d.height)});
  });
  register_function("COLORSTRING", 1, 1,
                    [](std::span<Usual> a) -> Usual { return Usual(COLORSTRING(color_of(a[0]))); });
  register_function("COLOROBJECT", 1, 1, [](std::span<Usual> a) -> Usual {
    Color c = COLOROBJECT(a[0].is_string() ? a[0].as_string() : std::string_view());
    // The window layer's colour class when it is there, else {red, green, blue}.
    if (rt::Ref<rt::Object> o = rt::create_object(Symbol("COLOR"))) {
      if (o->has_assign(Symbol("RED"))) {
        o->set(Symbol("RED"), Usual(c.red));
        o->set(Symbol("GREEN"), Usual(c.green));
        o->set(Symbol("BLUE"), Usual(c.blue));
        return Usual(o);
      }
    }
    return Usual(rt::Array{Usual(c.red), Usual(c.green), Usual(c.blue)});
  });
  register_function("OPENBROWSER", 1, 7, [](std::span<Usual> a) -> Usual {
    const Usual& n = a[0];
    Symbol cls = n.is_symbol() ? n.as_symbol() : Symbol(n.is_string() ? n.as_string() : "");
    const Usual& w = rt::arg(a, 6);
    UiWindow* place = w.is_object() ? dynamic_cast<UiWindow*>(w.as_object().get()) : nullptr;
    return Usual(OPENBROWSER(cls, rt::arg(a, 1), rt::arg(a, 2), rt::arg(a, 3), rt::arg(a, 4),
                             rt::arg(a, 5), place));
  });
  register_function("CANCELED", 1, 2, [](std::span<Usual> a) -> Usual {
    const Usual& m = rt::arg(a, 1);
    return Usual(CANCELED(a[0].is_string() ? a[0].as_string() : std::string_view(),
                          m.is_string() ? m.as_string() : std::string_view()));
  });
  // Callable from stored text: bounded, and repainting as it waits.
  register_function("WAITSECONDS", 0, 1, [](std::span<Usual> a) -> Usual {
    const Usual& s = rt::arg(a, 0);
    const double seconds = s.is_number() ? s.as_double() : 0;
    if (!(seconds > 0)) return Usual(true);
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(std::min(seconds, kStoredTextWaitSeconds)));
    for (;;) {
      if (auto& repaint = ui_services().repaint) repaint();
      const auto now = std::chrono::steady_clock::now();
      if (now >= until) break;
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(until - now,
                                                                                std::chrono::milliseconds(100)));
    }
    return Usual(true);
  });
}

}  // namespace quim::util
