#include "ui/dialogs/progresswin.h"

#include <algorithm>

#include "platform/gui/host.h"
#include "ui/dialogs/multiprogress.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"
#include "util/strings.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

using rt::arg;
namespace tpl = gui::tpl;

const gui::ControlTemplate kProgressControls[] = {
    {"TBFIXEDTEXT", "SUBTITLE", "Waiting For OK", {2, 7, 234, 10}, 0, 0, -1, &bold_dialog_font()},
    {"TBFIXEDTEXT", "EXTRATITLE", "Waiting For OK", {2, 17, 234, 10}, 0, 0, -1, &bold_dialog_font()},
    {"TBFIXEDTEXT", "PERCENTAGETITLE", "0%", {2, 27, 234, 10}, 0, 0, -1, &bold_dialog_font()},
    {"PROGRESSBAR", "PROCESSBAR", "", {3, 40, 234, 12}},
    {"TBPUSHBUTTON", "OK", "OK", {60, 60, 46, 13}, tpl::Hidden, 0, -1, &bold_dialog_font()},
    {"TBPUSHBUTTON", "PBABORT", "Quit", {132, 60, 53, 13}, tpl::Hidden, 0, -1, &bold_dialog_font()},
};

const gui::DialogTemplate& progress_template() {
  static const gui::DialogTemplate t{"ScrollBarProcess", 244, 74, dialog_font(), "Progress Indicator...",
                                     kProgressControls};
  return t;
}

}  // namespace

SCROLLBARPROCESS::SCROLLBARPROCESS() { register_progress_classes(); }

Control& SCROLLBARPROCESS::ctl(const char* name) const { return control_or_throw(Symbol(name)); }

gui::ProgressBar& SCROLLBARPROCESS::bar() const { return dynamic_cast<gui::ProgressBar&>(ctl("PROCESSBAR")); }

void SCROLLBARPROCESS::INIT() {
  TBDIALOGWINDOW::INIT();
  build_template(*this, progress_template());
  // The lines centred, each showing its template text until written.
  for (const char* n : {"SUBTITLE", "EXTRATITLE", "PERCENTAGETITLE"}) {
    Control& line = ctl(n);
    line.set_alignment(gui::TextAlignment::Centre);
    line.set_value(Usual(line.caption()));
  }
  bar().set_range(0, 1000);
}

void SCROLLBARPROCESS::pump() {
  if (gui::has_host()) gui::host().process_events();
}

bool SCROLLBARPROCESS::SHOW(const Usual&, const Usual& block, const Usual& a2, const Usual& a3, const Usual& a4,
                            const Usual& a5, const Usual& abort) {
  Ref<gui::Window> keep(this);
  if (destroyed()) return true;
  ISOK = true;
  if (owner() && !owner_disabled_) {
    owner()->set_enabled(false);
    owner_disabled_ = true;
  }
  ctl("SUBTITLE").set_value(Usual(""));
  ctl("EXTRATITLE").set_value(Usual(""));
  const gui::Dimension screen = screen_area();
  set_geometry({(screen.width - size().width) / 2, (screen.height - size().height) / 2}, size());
  Control& ok = ctl("OK");
  Control& quit = ctl("PBABORT");
  auto centre = [this](Control& b) { b.set_geometry({(size().width - b.size().width) / 2, b.origin().y}, b.size()); };
  const bool with_quit = abort.is_logic() && abort.as_logic();
  quit.set_visible(with_quit);
  if (!with_quit) centre(ok);
  TBDIALOGWINDOW::SHOW();
  pump();
  if (destroyed()) return true;
  if (block.is_block()) {
    CBFUNCTION = block;
    UARG2 = a2, UARG3 = a3, UARG4 = a4, UARG5 = a5;
    LFIRSTTIME = true;
    ok.set_visible(false);
    centre(quit);
    OK();
    return true;
  }
  LFIRSTTIME = false;
  // OK waits until the caller says its run is over.
  ok.set_visible(true);
  ok.set_enabled(false);
  return true;
}

void SCROLLBARPROCESS::FINISHED() {
  if (destroyed()) return;
  Control& ok = ctl("OK");
  ok.set_visible(true);
  ok.set_enabled(true);
}

bool SCROLLBARPROCESS::OK() {
  Ref<gui::Window> keep(this);
  if (destroyed()) return true;
  if (CBFUNCTION.is_block()) {
    const Usual block = std::exchange(CBFUNCTION, Usual());
    try {
      block.eval({Usual(Ref<rt::Object>(this)), UARG2, UARG3, UARG4, UARG5});
    } catch (...) {
      // The owner must not stay disabled behind a failed run.
      DESTROY();
      throw;
    }
  }
  DESTROY();
  return true;
}

bool SCROLLBARPROCESS::PBABORT() {
  Ref<gui::Window> keep(this);
  if (destroyed()) return true;
  Control& quit = ctl("PBABORT");
  quit.set_enabled(false);
  if (boxes::yes_no(this, caption(), "Abort")) {
    ISOK = false;
  } else if (!destroyed()) {
    quit.set_enabled(true);
  }
  return true;
}

bool SCROLLBARPROCESS::UPDATEVALUE(const Usual& done, const Usual& total, const Usual& subtitle,
                                   const Usual& no_percent, const Usual&, const Usual& extra) {
  if (destroyed()) return true;  // the user closed it meanwhile
  Ref<gui::Window> keep(this);
  if (!(no_percent.is_logic() && no_percent.as_logic())) {
    const double d = done.is_number() ? done.as_double() : 0.0;
    const double t = total.is_number() ? total.as_double() : 0.0;
    const double p = progress_percent(d, t);
    ctl("PERCENTAGETITLE").set_value(Usual(progress_text(p)));
    bar().set_position(static_cast<long>(p * 10));
    set_caption(util::trim(rt::str_number(p, 6, 2)) + "% " + CAPTIONSTR);
  }
  if (subtitle.is_string() && !subtitle.as_string().empty()) ctl("SUBTITLE").set_value(subtitle);
  ctl("EXTRATITLE").set_value(extra.is_string() ? extra : Usual(""));
  pump();
  return true;
}

void SCROLLBARPROCESS::CAPTION(std::string_view text) {
  CAPTIONSTR = text;
  if (!destroyed()) set_caption(text);
}

std::string SCROLLBARPROCESS::RUNNINGMSG(std::string_view text) {
  if (destroyed()) return std::string(text);
  ctl("EXTRATITLE").set_value(Usual(text));
  pump();
  return std::string(text);
}

void SCROLLBARPROCESS::DESTROY() {
  if (destroyed()) return;
  Ref<gui::Window> keep(this);
  if (owner_disabled_ && owner()) owner()->set_enabled(true);
  owner_disabled_ = false;
  TBDIALOGWINDOW::DESTROY();
}

void SCROLLBARPROCESS::on_button_click(Control& c) {
  Ref<gui::Window> keep(this);
  if (c.name() == Symbol("OK")) {
    OK();
    return;
  }
  if (c.name() == Symbol("PBABORT")) {
    PBABORT();
    return;
  }
  TBDIALOGWINDOW::on_button_click(c);
}

const rt::ClassInfo& SCROLLBARPROCESS::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> SCROLLBARPROCESS& { return static_cast<SCROLLBARPROCESS&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("SCROLLBARPROCESS", &TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<SCROLLBARPROCESS>()); })
          .method("SHOW",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).SHOW(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5),
                                              arg(a, 6)));
                  })
          .method("OK", [self](rt::Object& o, Args) { return Usual(self(o).OK()); })
          .method("PBABORT", [self](rt::Object& o, Args) { return Usual(self(o).PBABORT()); })
          .method("FINISHED", [self](rt::Object& o, Args) { self(o).FINISHED(); return Usual(true); })
          .method("UPDATEVALUE",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).UPDATEVALUE(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5)));
                  })
          .method("DESTROY", [self](rt::Object& o, Args) { self(o).DESTROY(); return Usual(); })
          .ivar("CAPTION", [self](rt::Object& o) { return Usual(self(o).CAPTION()); },
                [self](rt::Object& o, const Usual& v) { self(o).CAPTION(v.is_string() ? v.as_string() : ""); })
          .assign("RUNNINGMSG",
                  [self](rt::Object& o, const Usual& v) { self(o).RUNNINGMSG(v.is_string() ? v.as_string() : ""); })
          .access("ISOK", [self](rt::Object& o) { return Usual(self(o).ISOK); });
  return c;
}

void register_progress_classes() {
  static const bool once = [] {
    rt::register_class(SCROLLBARPROCESS::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::ui
