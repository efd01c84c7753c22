#include "inventory/batches/lotrate.h"

#include <vector>

#include "data/fieldspecs.h"
#include "inventory/batches/dialogfields.h"
#include "platform/gui/dialog_template.h"
#include "ui/controls/edits.h"
#include "ui/windows/dlgtemplate.h"
#include "util/money.h"

namespace quim::inventory::batches {

using rt::Symbol;
using rt::Usual;

namespace {

const gui::DialogTemplate& lot_rate_template() {
  static const std::vector<gui::ControlTemplate> controls = [] {
    const gui::Font* bold = &sans8_bold();
    std::vector<gui::ControlTemplate> v;
    // In the order of the ids, which is the tab order.
    v.push_back({"TBFIXEDTEXT", "FIXEDTEXT1", "Rate:", {4, 4, 34, 10}, 0, 0, -1, bold});
    v.push_back({"TBSINGLELINEEDIT", "MRATE", "", {40, 3, 48, 12}});
    v.push_back({"TBSINGLELINEEDIT", "MLOTQTY", "", {134, 3, 26, 12}});
    v.push_back({"TBSINGLELINEEDIT", "MLOTFRQTY", "", {172, 3, 24, 12}});
    v.push_back({"TBFIXEDTEXT", "FIXEDTEXT2", "Scheme:", {94, 4, 38, 10}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "FIXEDTEXT3", "+", {162, 4, 8, 10}, 0, 0, -1, bold});
    v.push_back({"TBPUSHBUTTON", "PBOK", "Ok", {110, 17, 40, 13}});
    v.push_back({"TBPUSHBUTTON", "DESTROY", "Cancel", {156, 17, 40, 13}});
    v.push_back({"TBFIXEDTEXT", "FIXEDTEXT4", "Lot Rate:", {4, 18, 34, 10}, 0, 0, -1, bold});
    v.push_back({"TBSINGLELINEEDIT", "MLOTRATE", "", {40, 17, 48, 12}, gui::tpl::Disabled});
    return v;
  }();
  static const gui::DialogTemplate t{"LotRateWindow", 203, 32, ui::dialog_font(), "Lot Rate", controls};
  return t;
}

bool recalculates(const gui::Control& c) {
  const Symbol n = c.name();
  return n == Symbol("MRATE") || n == Symbol("MLOTQTY") || n == Symbol("MLOTFRQTY");
}

}  // namespace

double lot_rate(double rate, double quantity, double free) {
  if (free > 0 && quantity > 0) return money::round(rate * quantity / (quantity + free), 2);
  return rate;
}

LOTRATEWINDOW::LOTRATEWINDOW() : TBDIALOGWINDOW(true) {}

void LOTRATEWINDOW::INIT() {
  TBDIALOGWINDOW::INIT();
  ui::build_template(*this, lot_rate_template(), [](const gui::ControlTemplate& t) -> rt::Ref<gui::Control> {
    if (t.klass != "TBSINGLELINEEDIT") return {};
    auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
    const std::string_view n = t.name;
    if (n == "MLOTQTY")
      e->FIELDSPEC(rt::make_ref<data::NUMERIC4>());
    else if (n == "MLOTFRQTY")
      e->FIELDSPEC(rt::make_ref<data::NUMERIC3>());
    else
      e->FIELDSPEC(rt::make_ref<data::RATEFS>());
    if (t.styles & gui::tpl::Disabled) e->set_enabled(false);
    return e;
  });
  auto c = [this](const char* n) { return control(Symbol(n)); };
  ODCFIXEDTEXT1 = c("FIXEDTEXT1");
  ODCMRATE = c("MRATE");
  ODCMLOTQTY = c("MLOTQTY");
  ODCMLOTFRQTY = c("MLOTFRQTY");
  ODCFIXEDTEXT2 = c("FIXEDTEXT2");
  ODCFIXEDTEXT3 = c("FIXEDTEXT3");
  OCCPBOK = c("PBOK");
  OCCDESTROY = c("DESTROY");
  ODCFIXEDTEXT4 = c("FIXEDTEXT4");
  ODCMLOTRATE = c("MLOTRATE");
  set_caption("Lot Rate");
}

void LOTRATEWINDOW::CALCLOTRATE() {
  set_field_number(ODCMLOTRATE,
                   lot_rate(field_number(ODCMRATE), field_number(ODCMLOTQTY), field_number(ODCMLOTFRQTY)));
}

void LOTRATEWINDOW::SHOW() {
  RTNVAL = false;
  CALCLOTRATE();
  if (ODCMLOTQTY) set_focus(ODCMLOTQTY);
  TBDIALOGWINDOW::SHOW();
}

bool LOTRATEWINDOW::PBOK() {
  rt::Ref<gui::Window> keep(this);
  RTNVAL = true;
  CALCLOTRATE();
  if (!destroyed()) DESTROY();
  return true;
}

void LOTRATEWINDOW::on_focus_lost(gui::Control& c) {
  TBDIALOGWINDOW::on_focus_lost(c);
  if (!destroyed() && !LCLOSINGDOWN && recalculates(c)) CALCLOTRATE();
}

void LOTRATEWINDOW::on_focus_gained(gui::Control& c) {
  TBDIALOGWINDOW::on_focus_gained(c);
  if (!destroyed() && !LCLOSINGDOWN && recalculates(c)) CALCLOTRATE();
}

const rt::ClassInfo& LOTRATEWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> LOTRATEWINDOW& { return static_cast<LOTRATEWINDOW&>(o); };
  auto ctl = [](gui::Control* c) { return c ? Usual(rt::Ref<rt::Object>(c)) : Usual(); };
  static const rt::ClassInfo c =
      rt::ClassInfo("LOTRATEWINDOW", &ui::TBDIALOGWINDOW::klass())
          .method("SHOW",
                  [self](rt::Object& o, Args) {
                    self(o).SHOW();
                    return Usual(self(o).RTNVAL);
                  })
          .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); })
          .method("CALCLOTRATE",
                  [self](rt::Object& o, Args) {
                    self(o).CALCLOTRATE();
                    return Usual();
                  })
          .access("ODCMRATE", [self, ctl](rt::Object& o) { return ctl(self(o).ODCMRATE); })
          .access("ODCMLOTQTY", [self, ctl](rt::Object& o) { return ctl(self(o).ODCMLOTQTY); })
          .access("ODCMLOTFRQTY", [self, ctl](rt::Object& o) { return ctl(self(o).ODCMLOTFRQTY); })
          .access("ODCMLOTRATE", [self, ctl](rt::Object& o) { return ctl(self(o).ODCMLOTRATE); })
          .ivar(
              "RTNVAL", [self](rt::Object& o) { return Usual(self(o).RTNVAL); },
              [self](rt::Object& o, const Usual& v) { self(o).RTNVAL = rt::is_true(v); })
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<LOTRATEWINDOW>()); });
  return c;
}

void register_lot_rate_window() {
  static const bool once = [] {
    rt::register_class(LOTRATEWINDOW::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::inventory::batches
