#include "inventory/batches/freescheme.h"

#include <cmath>
#include <vector>

#include "data/fieldspec.h"
#include "inventory/batches/dialogfields.h"
#include "inventory/quantities.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/error.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "ui/controls/edits.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::inventory::batches {

using rt::Symbol;
using rt::Usual;

namespace {

const gui::DialogTemplate& scheme_template() {
  static const std::vector<gui::ControlTemplate> controls = [] {
    const gui::Font* button = &sans8_bold();
    const gui::Font* caption = &sans9_bold_underlined();
    std::vector<gui::ControlTemplate> v;
    v.push_back({"TBSINGLELINEEDIT", "MSCHBASEQTY", "", {84, 12, 32, 13}});
    v.push_back({"TBSINGLELINEEDIT", "MSCHFREEQTY", "", {118, 12, 32, 13}});
    v.push_back({"TBPUSHBUTTON", "PBOK", "&Ok", {155, 12, 37, 13}, 0, 0, -1, button});
    v.push_back({"TBPUSHBUTTON", "PBCANCEL", "&Cancel", {195, 12, 37, 13}, 0, 0, -1, button});
    v.push_back({"TBSINGLELINEEDIT", "MBOXQTY", "", {6, 12, 32, 13}});
    v.push_back({"TBSINGLELINEEDIT", "MLOOSEQTY", "", {42, 12, 34, 13}});
    v.push_back({"TBFIXEDTEXT", "TXTQTY", "BoxQty  LooseQty", {4, 0, 76, 10}, 0, 0, -1, caption});
    v.push_back({"TBFIXEDTEXT", "TXTSCHEME", "Scheme", {98, 0, 38, 10}, 0, 0, -1, caption});
    return v;
  }();
  static const gui::DialogTemplate t{"FreeSchemeWindow", 238, 32, ui::dialog_font(), "Scheme Window", controls};
  return t;
}

rt::Ref<data::FIELDSPEC> whole_number(long width) {
  return rt::make_ref<data::FIELDSPEC>(rt::Ref<data::HyperLabel>(), "N", width < 1 ? 1 : width, 0);
}

long quantity_width() { return settings::has_sysconst() ? settings::sysconst().STQTYWIDTH : 5; }

bool works_in_boxes() {
  return settings::has_sysconst() && (settings::sysconst().SALESINBOX || settings::sysconst().PURCHINBOX);
}

gui::Control* single_line(gui::Control* c, int argument) {
  if (!dynamic_cast<ui::TBSINGLELINEEDIT*>(c))
    rt::arg_error("ASSIGNCONTROL", argument, c ? Usual(rt::Ref<rt::Object>(c)) : Usual(), rt::Type::Object,
                  "A single-line entry field is needed");
  return c;
}

}  // namespace

double scheme_total(double box_size, double charged_boxes, double charged_loose, double free_boxes,
                    double free_loose) {
  return (charged_boxes + free_boxes) * box_size + charged_loose + std::trunc(free_loose);
}

SchemeSplit split_by_scheme(double total, double scheme_base, double scheme_free) {
  SchemeSplit s;
  s.free = money::round(util::ADVDIV(total * scheme_free, scheme_base + scheme_free), 2);
  s.charged = total - std::trunc(s.free);
  return s;
}

FREESCHEMEWINDOW::FREESCHEMEWINDOW() : TBDIALOGWINDOW(true) {}

void FREESCHEMEWINDOW::INIT() {
  TBDIALOGWINDOW::INIT();
  const long qty = quantity_width();
  ui::build_template(*this, scheme_template(), [qty](const gui::ControlTemplate& t) -> rt::Ref<gui::Control> {
    if (t.klass != "TBSINGLELINEEDIT") return {};
    auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
    const std::string_view n = t.name;
    e->FIELDSPEC(whole_number(n == "MBOXQTY" ? qty - 1 : n == "MLOOSEQTY" ? qty : n == "MSCHBASEQTY" ? 4 : 3));
    return e;
  });
  if (gui::Control* c = control(Symbol("TXTQTY"))) c->set_alignment(gui::TextAlignment::Centre);
  set_caption("Scheme Window");
}

void FREESCHEMEWINDOW::ASSIGNCONTROL(double box_size, gui::Control* charged_boxes, gui::Control* charged_loose,
                                     gui::Control* free_boxes, gui::Control* free_loose, gui::Control* scheme_base,
                                     gui::Control* scheme_free) {
  BCQTYCTRL = rt::Ref<gui::Control>(single_line(charged_boxes, 2));
  LCQTYCTRL = rt::Ref<gui::Control>(single_line(charged_loose, 3));
  BFQTYCTRL = rt::Ref<gui::Control>(single_line(free_boxes, 4));
  LFQTYCTRL = rt::Ref<gui::Control>(single_line(free_loose, 5));
  SCHBASEQTYCTRL = rt::Ref<gui::Control>(single_line(scheme_base, 6));
  SCHFREEQTYCTRL = rt::Ref<gui::Control>(single_line(scheme_free, 7));
  NFLAG = 1;
  BOXSIZE = std::max(1L, static_cast<long>(std::trunc(box_size)));
  const double total = scheme_total(static_cast<double>(BOXSIZE), field_number(BCQTYCTRL.get()),
                                    field_number(LCQTYCTRL.get()), field_number(BFQTYCTRL.get()),
                                    field_number(LFQTYCTRL.get()));
  const double b = static_cast<double>(BOXSIZE);
  set_field_number(control(Symbol("MBOXQTY")), GETBOXQTY(total, b, "S"));
  set_field_number(control(Symbol("MLOOSEQTY")), GETLOOSEQTY(total, b, "S"));
  set_field_number(control(Symbol("MSCHBASEQTY")), field_number(SCHBASEQTYCTRL.get()));
  set_field_number(control(Symbol("MSCHFREEQTY")), field_number(SCHFREEQTYCTRL.get()));
}

void FREESCHEMEWINDOW::SHOW() {
  if (NFLAG == 0) {
    RTNVAL = false;
    util::error_box("Use AssignControl() or AssignField() Before Show()");
    return;
  }
  if (!works_in_boxes()) {
    gui::Control* box = control(Symbol("MBOXQTY"));
    gui::Control* loose = control(Symbol("MLOOSEQTY"));
    if (box && loose) {
      box->set_visible(false);
      const gui::Point at = box->origin();
      loose->set_geometry(at, {loose->size().width + box->size().width, loose->size().height});
    }
    if (gui::Control* c = control(Symbol("TXTQTY"))) c->set_caption("Total Qty");
  }
  TBDIALOGWINDOW::SHOW();
}

void FREESCHEMEWINDOW::UPDATECONTROL() {
  const double b = static_cast<double>(BOXSIZE);
  const double total = field_number(control(Symbol("MBOXQTY"))) * b + field_number(control(Symbol("MLOOSEQTY")));
  const double base = field_number(control(Symbol("MSCHBASEQTY")));
  const double free = field_number(control(Symbol("MSCHFREEQTY")));
  const SchemeSplit s = split_by_scheme(total, base, free);
  set_field_number(BCQTYCTRL.get(), GETBOXQTY(s.charged, b, "S"));
  set_field_number(LCQTYCTRL.get(), GETLOOSEQTY(s.charged, b, "S"));
  set_field_number(BFQTYCTRL.get(), GETBOXQTY(s.free, b, "S"));
  set_field_number(LFQTYCTRL.get(), GETLOOSEQTY(s.free, b, "S"));
  set_field_number(SCHBASEQTYCTRL.get(), base);
  set_field_number(SCHFREEQTYCTRL.get(), free);
}

bool FREESCHEMEWINDOW::PBOK() {
  rt::Ref<gui::Window> keep(this);
  if (NFLAG == 1) UPDATECONTROL();
  RTNVAL = true;
  if (!destroyed()) DESTROY();
  return true;
}

bool FREESCHEMEWINDOW::PBCANCEL() {
  rt::Ref<gui::Window> keep(this);
  if (!destroyed()) DESTROY();
  return true;
}

const rt::ClassInfo& FREESCHEMEWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> FREESCHEMEWINDOW& { return static_cast<FREESCHEMEWINDOW&>(o); };
  auto ctl = [](const Usual& v) -> gui::Control* {
    return v.is_object() ? dynamic_cast<gui::Control*>(v.as_object().get()) : nullptr;
  };
  static const rt::ClassInfo c =
      rt::ClassInfo("FREESCHEMEWINDOW", &ui::TBDIALOGWINDOW::klass())
          .method("ASSIGNCONTROL",
                  [self, ctl](rt::Object& o, Args a) {
                    self(o).ASSIGNCONTROL(rt::number_or_zero(rt::arg(a, 0)), ctl(rt::arg(a, 1)), ctl(rt::arg(a, 2)),
                                          ctl(rt::arg(a, 3)), ctl(rt::arg(a, 4)), ctl(rt::arg(a, 5)),
                                          ctl(rt::arg(a, 6)));
                    return Usual();
                  })
          .method("SHOW",
                  [self](rt::Object& o, Args) {
                    self(o).SHOW();
                    return Usual(self(o).RTNVAL);
                  })
          .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); })
          .method("PBCANCEL", [self](rt::Object& o, Args) { return Usual(self(o).PBCANCEL()); })
          .method("UPDATECONTROL",
                  [self](rt::Object& o, Args) {
                    self(o).UPDATECONTROL();
                    return Usual();
                  })
          .ivar(
              "NFLAG", [self](rt::Object& o) { return Usual(static_cast<std::int64_t>(self(o).NFLAG)); },
              [self](rt::Object& o, const Usual& v) { self(o).NFLAG = v.is_number() ? v.as_long() : 0; })
          .ivar(
              "RTNVAL", [self](rt::Object& o) { return Usual(self(o).RTNVAL); },
              [self](rt::Object& o, const Usual& v) { self(o).RTNVAL = rt::is_true(v); })
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<FREESCHEMEWINDOW>()); });
  return c;
}

void register_free_scheme_window() {
  static const bool once = [] {
    rt::register_class(FREESCHEMEWINDOW::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::inventory::batches
