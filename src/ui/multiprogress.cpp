#include "ui/multiprogress.h"

#include <cmath>
#include <cstdio>

#include "platform/gui/host.h"
#include "platform/gui/units.h"
#include "platform/runtime/codeblock.h"
#include "ui/datawindow.h"
#include "ui/msgbox.h"

namespace quim::ui {

using rt::Ref;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

Control& place(Control& c, int left, int top, int w, int h, int canvas_h) {
  auto [o, s] = gui::from_template({left, top, w, h}, canvas_h);
  c.set_geometry(o, s);
  return c;
}

MULTISCROLLBARWINDOW& self(rt::Object& o) { return static_cast<MULTISCROLLBARWINDOW&>(o); }
using rt::arg;
std::string text_arg(const Usual& v) { return v.is_string() ? v.str() : std::string(); }
bool logic_arg(const Usual& v) { return v.is_logic() && v.as_logic(); }

}  // namespace

double progress_percent(double done, double total) { return total == 0 ? 0.0 : done / total * 100.0; }

std::string progress_text(double percent) {
  // Two decimals, halves away from zero, as the run time's STR() shows them.
  const double r = std::round(std::fabs(percent) * 100.0) / 100.0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", percent < 0 ? -r : r);
  return std::string("[ ") + buf + "% ]";
}

MULTISCROLLBARWINDOW::MULTISCROLLBARWINDOW() = default;

Ref<MULTISCROLLBARWINDOW> MULTISCROLLBARWINDOW::make(Ref<Window> owner) {
  Ref<MULTISCROLLBARWINDOW> w = rt::make_ref<MULTISCROLLBARWINDOW>();
  Window::construct(*w, std::move(owner));
  return w;
}

void MULTISCROLLBARWINDOW::INIT() {
  set_caption("Dialog Caption");
  const int h = gui::du_to_px_y(110);
  set_geometry({}, {gui::du_to_px_x(245), h});
  auto text = [&](const char* name, const char* caption, int top, int height) {
    auto c = rt::make_ref<Control>(gui::ControlKind::FixedText, name, caption);
    c->set_value(Usual(caption));
    return &place(add_control(c), 2, top, 234, height, h);
  };
  auto bar = [&](const char* name, int top, int height) {
    auto b = rt::make_ref<gui::ProgressBar>(name);
    b->set_range(0, 1000);
    return static_cast<gui::ProgressBar*>(&place(add_control(b), 3, top, 234, height, h));
  };
  MAINTITLE = text("MAINTITLE", "Waiting For OK", 5, 11);
  MAINPERCENTAGETITLE = text("MAINPERCENTAGETITLE", "0%", 16, 11);
  MAINPROCESSBAR = bar("MAINPROCESSBAR", 28, 13);
  SUBTITLE = text("SUBTITLE", "Waiting For OK", 44, 10);
  EXTRATITLE = text("EXTRATITLE", "Waiting For OK", 53, 11);
  PERCENTAGETITLE = text("PERCENTAGETITLE", "0%", 64, 11);
  PROCESSBAR = bar("PROCESSBAR", 78, 12);
  auto ok = rt::make_ref<Control>(gui::ControlKind::PushButton, "OK", "OK");
  OK_ = &place(add_control(ok), 60, 93, 46, 12, h);
  OK_->set_visible(false);
  auto quit = rt::make_ref<Control>(gui::ControlKind::PushButton, "PBABORT", "Quit");
  PBABORT_ = &place(add_control(quit), 132, 93, 53, 12, h);
  PBABORT_->set_visible(false);
  // Every line centred and, with both buttons, in the bold dialog face.
  const gui::Font bold{"MS Sans Serif", 8, true};
  for (Control* c : {MAINTITLE, MAINPERCENTAGETITLE, SUBTITLE, EXTRATITLE, PERCENTAGETITLE}) {
    c->set_font(bold);
    c->set_alignment(gui::TextAlignment::Centre);
  }
  OK_->set_font(bold);
  PBABORT_->set_font(bold);
}

void MULTISCROLLBARWINDOW::pump() {
  if (gui::has_host()) gui::host().process_events();
}

bool MULTISCROLLBARWINDOW::SHOWRUN(const Usual& block, const Usual& a2, const Usual& a3, const Usual& a4,
                                   const Usual& a5, bool with_quit) {
  if (destroyed()) return true;
  Ref<Window> keep(this);
  ISOK = true;
  Window* own = owner().get();
  if (own && !own->is_instance_of(rt::Symbol("APP")) && own->enabled()) {
    own->set_enabled(false);
    owner_disabled_ = true;
  }
  for (Control* c : {MAINTITLE, SUBTITLE, EXTRATITLE}) c->set_value(Usual(""));
  const gui::Dimension screen = screen_area();
  set_geometry({(screen.width - size().width) / 2, (screen.height - size().height) / 2}, size());
  auto centre = [&](Control& b) {
    b.set_geometry({(size().width - b.size().width) / 2, b.origin().y}, b.size());
  };
  if (with_quit) {
    PBABORT_->set_visible(true);
  } else {
    PBABORT_->set_visible(false);
    centre(*OK_);
  }
  Window::SHOW();
  pump();
  if (block.is_block()) {
    CBFUNCTION = block;
    UARG2 = a2, UARG3 = a3, UARG4 = a4, UARG5 = a5;
    OK_->set_visible(false);
    centre(*PBABORT_);
    OK();
  } else {
    OK_->set_visible(true);
  }
  return true;
}

bool MULTISCROLLBARWINDOW::OK() {
  Ref<Window> keep(this);
  if (CBFUNCTION.is_block()) {
    const Usual args[] = {Usual(Ref<rt::Object>(this)), UARG2, UARG3, UARG4, UARG5};
    CBFUNCTION.as_block()->eval(args);
  }
  if (!destroyed()) DESTROY();
  return true;
}

bool MULTISCROLLBARWINDOW::UPDATEMAINVALUE(double done, double total, std::string_view title, bool no_bar) {
  if (destroyed()) return true;
  if (!no_bar) {
    const double p = progress_percent(done, total);
    MAINPERCENTAGETITLE->set_value(Usual(progress_text(p)));
    MAINPROCESSBAR->set_position(static_cast<long>(p * 10));
  }
  if (!title.empty()) MAINTITLE->set_value(Usual(title));
  pump();
  return true;
}

bool MULTISCROLLBARWINDOW::UPDATEVALUE(double done, double total, std::string_view title, bool no_bar,
                                       const Usual&, const Usual& running, bool hide_percent) {
  if (destroyed()) return true;
  if (!no_bar) {
    PERCENTAGETITLE->set_visible(!hide_percent);
    const double p = progress_percent(done, total);
    PERCENTAGETITLE->set_value(Usual(progress_text(p)));
    PROCESSBAR->set_position(static_cast<long>(p * 10));
  }
  if (!title.empty()) SUBTITLE->set_value(Usual(title));
  EXTRATITLE->set_value(Usual(running.is_string() ? running.as_string() : std::string_view()));
  pump();
  return true;
}

void MULTISCROLLBARWINDOW::RUNNINGMSG(std::string_view text) {
  if (destroyed()) return;
  EXTRATITLE->set_value(Usual(text));
  pump();
}

bool MULTISCROLLBARWINDOW::PBABORT() {
  if (destroyed()) return true;
  Ref<Window> keep(this);
  PBABORT_->set_enabled(false);
  if (TBYESNOBOX::make(Ref<Window>(this), Usual(caption()), Usual("Abort"))->SHOWMODAL())
    ISOK = false;
  else if (!destroyed())
    PBABORT_->set_enabled(true);
  return true;
}

void MULTISCROLLBARWINDOW::DESTROY() {
  if (owner_disabled_ && owner() && !owner()->destroyed()) owner()->set_enabled(true);
  owner_disabled_ = false;
  TBDIALOGWINDOW::DESTROY();
}

const rt::ClassInfo& MULTISCROLLBARWINDOW::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("MULTISCROLLBARWINDOW", &TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<MULTISCROLLBARWINDOW>()); })
          .method("SHOW",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).SHOWRUN(arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5),
                                                 logic_arg(arg(a, 6))));
                  })
          .method("OK", [](rt::Object& o, Args) { return Usual(self(o).OK()); })
          .method("PBABORT", [](rt::Object& o, Args) { return Usual(self(o).PBABORT()); })
          .method("DESTROY", [](rt::Object& o, Args) { self(o).DESTROY(); return Usual(); })
          .method("UPDATEMAINVALUE",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).UPDATEMAINVALUE(arg(a, 0).is_number() ? arg(a, 0).as_double() : 0,
                                                         arg(a, 1).is_number() ? arg(a, 1).as_double() : 0,
                                                         text_arg(arg(a, 2)), logic_arg(arg(a, 3))));
                  })
          .method("UPDATEVALUE",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).UPDATEVALUE(arg(a, 0).is_number() ? arg(a, 0).as_double() : 0,
                                                     arg(a, 1).is_number() ? arg(a, 1).as_double() : 0,
                                                     text_arg(arg(a, 2)), logic_arg(arg(a, 3)), arg(a, 4),
                                                     arg(a, 5), logic_arg(arg(a, 6))));
                  })
          .assign("RUNNINGMSG", [](rt::Object& o, const Usual& v) { self(o).RUNNINGMSG(text_arg(v)); })
          .assign("CAPTION", [](rt::Object& o, const Usual& v) { self(o).CAPTION(text_arg(v)); })
          .ivar("ISOK", [](rt::Object& o) { return Usual(self(o).ISOK); },
                [](rt::Object& o, const Usual& v) { self(o).ISOK = v.as_logic(); });
  return c;
}

void register_multi_progress_classes() { rt::register_class(MULTISCROLLBARWINDOW::klass()); }

}  // namespace quim::ui
