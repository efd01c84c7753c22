#include "ui/dialogs/multiprogress.h"

#include <cmath>
#include <cstdio>

#include "platform/gui/host.h"
#include "platform/runtime/codeblock.h"
#include "ui/dialogs/msgbox.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"

namespace quim::ui {

using rt::Ref;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

namespace tpl = gui::tpl;

const gui::ControlTemplate kMultiProgressControls[] = {
    {"TBFIXEDTEXT", "MAINTITLE", "Waiting For OK", {2, 5, 234, 11}, 0, 0, -1, &bold_dialog_font()},
    {"TBFIXEDTEXT", "MAINPERCENTAGETITLE", "0%", {2, 16, 234, 11}, 0, 0, -1, &bold_dialog_font()},
    {"PROGRESSBAR", "MAINPROCESSBAR", "", {3, 28, 234, 13}},
    {"TBFIXEDTEXT", "SUBTITLE", "Waiting For OK", {2, 44, 234, 10}, 0, 0, -1, &bold_dialog_font()},
    {"TBFIXEDTEXT", "EXTRATITLE", "Waiting For OK", {2, 53, 234, 11}, 0, 0, -1, &bold_dialog_font()},
    {"TBFIXEDTEXT", "PERCENTAGETITLE", "0%", {2, 64, 234, 11}, 0, 0, -1, &bold_dialog_font()},
    {"PROGRESSBAR", "PROCESSBAR", "", {3, 78, 234, 12}},
    {"TBPUSHBUTTON", "OK", "OK", {60, 93, 46, 12}, tpl::Hidden, 0, -1, &bold_dialog_font()},
    {"TBPUSHBUTTON", "PBABORT", "Quit", {132, 93, 53, 12}, tpl::Hidden, 0, -1, &bold_dialog_font()},
};

const gui::DialogTemplate& multi_progress_template() {
  static const gui::DialogTemplate t{"MultiScrollBarWindow", 245, 110, dialog_font(), "Dialog Caption",
                                     kMultiProgressControls};
  return t;
}

MULTISCROLLBARWINDOW& self(rt::Object& o) { return static_cast<MULTISCROLLBARWINDOW&>(o); }
using rt::arg;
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
  build_template(*this, multi_progress_template());
  auto ctl = [this](const char* n) { return &control_or_throw(rt::Symbol(n)); };
  auto bar = [&](const char* n) {
    auto* b = &dynamic_cast<gui::ProgressBar&>(*ctl(n));
    b->set_range(0, 1000);
    return b;
  };
  MAINTITLE = ctl("MAINTITLE");
  MAINPERCENTAGETITLE = ctl("MAINPERCENTAGETITLE");
  MAINPROCESSBAR = bar("MAINPROCESSBAR");
  SUBTITLE = ctl("SUBTITLE");
  EXTRATITLE = ctl("EXTRATITLE");
  PERCENTAGETITLE = ctl("PERCENTAGETITLE");
  PROCESSBAR = bar("PROCESSBAR");
  OK_ = ctl("OK");
  PBABORT_ = ctl("PBABORT");
  // Every line centred, showing its template text until written.
  for (Control* c : {MAINTITLE, MAINPERCENTAGETITLE, SUBTITLE, EXTRATITLE, PERCENTAGETITLE}) {
    c->set_alignment(gui::TextAlignment::Centre);
    c->set_value(Usual(c->caption()));
  }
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
                                                         rt::text_or_empty(arg(a, 2)), logic_arg(arg(a, 3))));
                  })
          .method("UPDATEVALUE",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).UPDATEVALUE(arg(a, 0).is_number() ? arg(a, 0).as_double() : 0,
                                                     arg(a, 1).is_number() ? arg(a, 1).as_double() : 0,
                                                     rt::text_or_empty(arg(a, 2)), logic_arg(arg(a, 3)), arg(a, 4),
                                                     arg(a, 5), logic_arg(arg(a, 6))));
                  })
          .assign("RUNNINGMSG", [](rt::Object& o, const Usual& v) { self(o).RUNNINGMSG(rt::text_or_empty(v)); })
          .assign("CAPTION", [](rt::Object& o, const Usual& v) { self(o).CAPTION(rt::text_or_empty(v)); })
          .ivar("ISOK", [](rt::Object& o) { return Usual(self(o).ISOK); },
                [](rt::Object& o, const Usual& v) { self(o).ISOK = v.as_logic(); });
  return c;
}

void register_multi_progress_classes() { rt::register_class(MULTISCROLLBARWINDOW::klass()); }

}  // namespace quim::ui
