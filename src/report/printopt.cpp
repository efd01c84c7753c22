#include "report/printopt.h"

#include "data/fieldspecs.h"
#include "report/drawn.h"
#include "report/report.h"
#include "report/screen.h"
#include "ui/controls/edits.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"

namespace quim::report {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const gui::Font& sans_bold() {
  static const gui::Font f{"MS Sans Serif", 8, true};
  return f;
}

const gui::DialogTemplate& print_options_template() {
  using gui::ControlTemplate;
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBRADIOBUTTONGROUP", "MOPTION", "Page Selection", {8, 3, 144, 26}},
      {"TBRADIOBUTTON", "MALL", "All", {11, 14, 29, 10}, 0, 0, -1, bold},
      {"TBRADIOBUTTON", "MCURRENT", "Current", {48, 14, 44, 10}, 0, 0, -1, bold},
      {"TBRADIOBUTTON", "MSELECTED", "Selected", {100, 14, 44, 10}, 0, 0, -1, bold},
      {"TBGROUPBOX", "GROUPBOX1", "Print Pages", {8, 33, 144, 29}},
      {"TBFIXEDTEXT", "TXT4", "From", {15, 44, 25, 11}, 0, 0, -1, &sans_bold()},
      {"TBSINGLELINEEDIT", "MFROM", "", {44, 44, 28, 12}, 0, 3},
      {"TBFIXEDTEXT", "TXT5", "Upto", {76, 44, 24, 10}, 0, 0, -1, &sans_bold()},
      {"TBSINGLELINEEDIT", "MUPTO", "", {104, 44, 28, 12}, 0, 3},
      {"TBPUSHBUTTON", "PBPRINT", "&Print", {76, 70, 36, 13}},
      {"TBPUSHBUTTON", "PBEXIT", "E&xit", {116, 70, 36, 13}},
  };
  static const gui::DialogTemplate t{"PrintOptWin", 156, 88, ui::dialog_font(), "DataDialog Caption", controls};
  return t;
}

long number_in(gui::Control* c) {
  if (!c) return 0;
  const Usual v = c->value();
  if (v.is_number()) return static_cast<long>(v.as_long());
  if (v.is_string()) return std::atol(v.str().c_str());
  return 0;
}

}  // namespace

PRINTOPTWIN::PRINTOPTWIN() : TBDATADIALOG(false) {}

const rt::ClassInfo& PRINTOPTWIN::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> PRINTOPTWIN& { return static_cast<PRINTOPTWIN&>(o); };
  static const rt::ClassInfo c = rt::ClassInfo("PRINTOPTWIN", &ui::TBDATADIALOG::klass())
                                     .method("PBPRINT", [self](rt::Object& o, Args) { return Usual(self(o).PBPRINT()); })
                                     .method("PBEXIT", [self](rt::Object& o, Args) { return Usual(self(o).PBEXIT()); });
  return c;
}

void register_print_options() { rt::register_class(PRINTOPTWIN::klass()); }

void PRINTOPTWIN::INIT() {
  TBDATADIALOG::INIT();
  ui::build_template(*this, print_options_template(), [](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    if (t.name != "MFROM" && t.name != "MUPTO") return {};
    auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
    e->FIELDSPEC(rt::make_ref<data::NUMERICFS>(3));
    e->TEXTLIMIT(3);
    return e;
  });
  if (auto* group = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(control(Symbol("MOPTION"))))
    group->FILLUSING(Usual(rt::Array{Usual(rt::Array{Usual(Symbol("MALL")), Usual("A")}),
                                     Usual(rt::Array{Usual(Symbol("MCURRENT")), Usual("C")}),
                                     Usual(rt::Array{Usual(Symbol("MSELECTED")), Usual("S")})}));
  set_caption("DataDialog Caption");
}

Ref<PRINTOPTWIN> PRINTOPTWIN::create(TBSCREEN& viewer) {
  auto w = rt::make_ref<PRINTOPTWIN>();
  gui::Window::construct(*w, Ref<gui::Window>(&viewer));
  w->OSCREEN = &viewer;
  w->viewer_ = Ref<gui::Window>(&viewer);
  if (auto* group = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(w->control(Symbol("MOPTION")))) group->VALUE(Usual("A"));
  w->follow_option();
  return w;
}

std::string PRINTOPTWIN::option() const {
  auto* group = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(control(Symbol("MOPTION")));
  const Usual v = group ? group->VALUE() : Usual();
  return v.is_string() ? v.str() : std::string("A");
}

void PRINTOPTWIN::follow_option() {
  const bool selected = option() == "S";
  for (const char* n : {"MFROM", "MUPTO"})
    if (gui::Control* c = control(Symbol(n))) c->set_enabled(selected);
}

void PRINTOPTWIN::on_button_click(gui::Control& c) {
  Ref<gui::Window> keep(this);
  const std::string name = c.name().name();
  const char* chosen = name == "MALL" ? "A" : name == "MCURRENT" ? "C" : name == "MSELECTED" ? "S" : nullptr;
  if (chosen)
    if (auto* group = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(control(Symbol("MOPTION")))) group->VALUE(Usual(chosen));
  TBDATADIALOG::on_button_click(c);
  if (!destroyed()) follow_option();
}

bool PRINTOPTWIN::PBPRINT() {
  Ref<gui::Window> keep(this);
  TBSCREEN* s = OSCREEN;
  TBWINREPORT* r = s && !s->destroyed() ? s->report() : nullptr;
  if (r) {
    DrawnPages& d = r->drawn();
    const std::string choice = option();
    std::string err;
    if (choice == "S") {
      err = d.PRINTTOPRINTER(number_in(control(Symbol("MFROM"))), number_in(control(Symbol("MUPTO"))));
      s->go_to(1);
    } else if (choice == "C") {
      const long n = d.OPAGE.CURRENTPAGENO();
      err = d.PRINTTOPRINTER(n, n);
      d.OPAGE.CURRENTPAGENO(n, d);
      s->EXPOSE();
    } else {
      err = d.PRINTTOPRINTER();
      s->go_to(1);
      s->EXPOSE();
    }
    if (!err.empty()) util::warning_box("Printing", err);
  }
  return PBEXIT();
}

bool PRINTOPTWIN::PBEXIT() {
  if (!destroyed()) DESTROY();
  return true;
}

}  // namespace quim::report
