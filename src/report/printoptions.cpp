#include "report/printoptions.h"

#include <algorithm>

#include "data/fieldspecs.h"
#include "report/report.h"
#include "report/textreport/tbreport.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/controls/pickedits.h"
#include "ui/windows/dlgtemplate.h"
#include "util/strings.h"

namespace quim::report {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

using util::trim;

const gui::DialogTemplate& options_template() {
  using gui::ControlTemplate;
  const gui::Font* b = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBRADIOBUTTONGROUP", "PRINTMODE", "Print Mode", {3, 0, 59, 44}, 0, 0, -1, b},
      {"TBRADIOBUTTON", "PRINTMODES", "Standard", {8, 12, 52, 11}, 0, 0, -1, b},
      {"TBRADIOBUTTON", "PRINTMODED", "Draft", {8, 27, 43, 11}, 0, 0, -1, b},
      {"TBGROUPBOX", "GROUPPRINT", "Print", {64, 0, 116, 44}, 0, 0, -1, b},
      {"TBCHECKBOX", "PRINTCOMP", "Company Name,Address", {70, 9, 106, 10}, 0, 0, -1, b},
      {"TBCHECKBOX", "PRINTDATE", "Date of Printing", {70, 19, 80, 10}, 0, 0, -1, b},
      {"TBCHECKBOX", "PRINTPAGE", "Page Nos. In Report", {70, 31, 94, 10}, 0, 0, -1, b},
      {"TBRADIOBUTTONGROUP", "PRINTERTYPE", "Printer Type", {182, 0, 67, 44}, 0, 0, -1, b},
      {"TBRADIOBUTTON", "PRINTERTYPED", "Dot Matrix", {188, 9, 57, 9}, 0, 0, -1, b},
      {"TBRADIOBUTTON", "PRINTERTYPEH", "HP DeskJet", {188, 20, 60, 9}, 0, 0, -1, b},
      {"TBRADIOBUTTON", "PRINTERTYPEB", "BubbleJet", {188, 31, 55, 9}, 0, 0, -1, b},
      {"TBCHECKBOX", "DOSBASED", "Use Dot Matrix Printer Efficiently.", {4, 46, 135, 10}, 0, 0, -1, b},
      {"TBCHECKBOX", "REPORTINBOX", "Print Report In Box-Loose", {140, 47, 112, 10}, 0, 0, -1, b},
      {"TBCHECKBOX", "PRINTPRINTERCODES", "Print File With Printer Codes", {4, 57, 122, 10}, 0, 0, -1, b},
      {"TBFIXEDTEXT", "TXTVALROUNDEDBY", "Print Value Columns in:", {4, 70, 113, 13}, 0, 0, -1, b},
      {"TBCOMBOBOX", "VALROUNDEDBY", "", {118, 69, 72, 72}},
      {"TBFIXEDTEXT", "TXTREPONAME", "Title  (Report Name):", {4, 84, 113, 13}, 0, 0, -1, b},
      {"TBSINGLELINEEDIT", "OPTREPONAME", "", {118, 84, 124, 12}, 0, 132},
      {"TBFIXEDTEXT", "TXTSTARTPGNO", "Start Page Numbering From:", {4, 98, 113, 12}, 0, 0, -1, b},
      {"TBSINGLELINEEDIT", "STARTPGNO", "", {118, 97, 33, 13}, 0, 5},
      {"TBFIXEDTEXT", "TXTENDPAGE1", "Left Margin:", {155, 99, 57, 12}, 0, 0, -1, b},
      {"TBSINGLELINEEDIT", "LEFTMARGIN", "", {211, 98, 31, 12}, 0, 5},
      {"TBFIXEDTEXT", "TXTSTARTPAGE", "Actual Printing Starts At:", {4, 112, 113, 12}, 0, 0, -1, b},
      {"TBSINGLELINEEDIT", "STARTPAGE", "", {118, 111, 33, 12}, 0, 5},
      {"TBFIXEDTEXT", "TXTENDPAGE", "Ends At:", {154, 112, 58, 12}, 0, 0, -1, b},
      {"TBSINGLELINEEDIT", "ENDPAGE", "", {211, 111, 31, 12}, 0, 5},
      {"TBFIXEDTEXT", "TXTPGMARGIN", "Enter Margin (No.Of Lines):", {4, 126, 113, 12}, 0, 0, -1, b},
      {"TBSINGLELINEEDIT", "PGMARGIN", "", {118, 125, 22, 12}, 0, 2},
      {"TBFIXEDTEXT", "TXTCOPIES", "No of Copies:", {154, 124, 58, 13}, 0, 0, -1, b},
      {"TBSINGLELINEEDIT", "NCOPIES", "", {211, 124, 31, 13}, 0, 5},
      {"TBFIXEDTEXT", "TXTHEADERFILE", "Text File Used For Header:", {4, 139, 113, 13}, 0, 0, -1, b},
      {"TBFILEOPENDIALOGSLE", "HEADERFILE", "", {118, 139, 124, 12}},
      {"TBFIXEDTEXT", "TXTFOOTERFILE", "Text File Used For Footer:", {4, 153, 113, 12}, 0, 0, -1, b},
      {"TBFILEOPENDIALOGSLE", "FOOTERFILE", "", {118, 152, 124, 12}},
      {"TBFIXEDTEXT", "TXTREPORTFONT", "Font (Window Based Report):", {4, 169, 113, 12}, 0, 0, -1, b},
      {"TBFONTDIALOGSLE", "REPORTFONT", "", {118, 168, 124, 12}, 0, 125},
      {"TBFIXEDTEXT", "TXTPRINTERPORT", "Printer Port Name:", {40, 185, 73, 10}, 0, 0, -1, b},
      {"TBSINGLELINEEDIT", "F2PRINTERPORT", "", {117, 184, 53, 12}, 0, 10},
      {"TBPUSHBUTTON", "PBOK", "&OK", {119, 204, 53, 12}, 0, 0, -1, b},
      {"TBPUSHBUTTON", "DESTROY", "&Quit", {189, 203, 53, 13}, 0, 0, -1, b},
  };
  static const gui::DialogTemplate t{"F2OptionsWindow", 253, 224, ui::dialog_font(), "Print Options", controls};
  return t;
}

// The numeric edits: name, width.
const std::pair<const char*, int> kNumbers[] = {{"STARTPGNO", 5}, {"STARTPAGE", 5}, {"ENDPAGE", 5},
                                                {"LEFTMARGIN", 5}, {"PGMARGIN", 2},  {"NCOPIES", 5}};

long number_of(const Usual& v) {
  if (v.is_number()) return static_cast<long>(v.as_long());
  if (v.is_string()) return std::atol(trim(v.as_string()).c_str());
  return 0;
}

}  // namespace

F2OPTIONSWINDOW::F2OPTIONSWINDOW() : TBDIALOGWINDOW(true) {}

const rt::ClassInfo& F2OPTIONSWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> F2OPTIONSWINDOW& { return static_cast<F2OPTIONSWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("F2OPTIONSWINDOW", &ui::TBDIALOGWINDOW::klass())
          .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); })
          .method("DESTROY", [self](rt::Object& o, Args) {
            self(o).DESTROY();
            return Usual(true);
          });
  return c;
}

void register_print_options_window() { rt::register_class(F2OPTIONSWINDOW::klass()); }

void F2OPTIONSWINDOW::INIT() {
  TBDIALOGWINDOW::INIT();
  ui::build_template(*this, options_template(), [](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    for (const auto& [name, width] : kNumbers) {
      if (t.name != name) continue;
      auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
      e->FIELDSPEC(rt::make_ref<data::NUMERICFS>(width));
      e->TEXTLIMIT(width);
      return e;
    }
    if (t.klass == "TBFILEOPENDIALOGSLE") {
      auto e = rt::make_ref<ui::TBFILEOPENDIALOGSLE>(t.name);
      e->FILTER = {"*.TXT", "*.*"};
      e->FILTERDESC = {"Text Files", "All Files"};
      return e;
    }
    if (t.klass == "TBFONTDIALOGSLE") return rt::make_ref<ui::TBFONTDIALOGSLE>(t.name);
    return {};
  });
  auto bind = [&](const char* group, std::initializer_list<std::pair<const char*, const char*>> pairs) {
    rt::Array a;
    for (const auto& [button, value] : pairs) a.add(Usual(rt::Array{Usual(Symbol(button)), Usual(value)}));
    if (auto* g = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(control(Symbol(group)))) g->FILLUSING(Usual(a));
  };
  bind("PRINTMODE", {{"PRINTMODES", "S"}, {"PRINTMODED", "D"}});
  bind("PRINTERTYPE", {{"PRINTERTYPED", "D"}, {"PRINTERTYPEH", "H"}, {"PRINTERTYPEB", "B"}});
  if (auto* c = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("VALROUNDEDBY"))))
    c->fill({{"DECIMALS", Usual(2L)}, {"RUPEES", Usual(0L)}, {"THOUSANDS", Usual(-3L)}, {"LAKHS", Usual(-5L)},
             {"CRORES", Usual(-7L)}});
  if (gui::Control* m = control(Symbol("PGMARGIN"))) m->set_tooltip("6 Lines = 1 Inch");
  set_caption("Print Options");
}

namespace {
void put_value(gui::Window& w, const char* name, const Usual& v) {
  gui::Control* c = w.control(Symbol(name));
  if (!c) return;
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c))
    t->VALUE(v);
  else
    c->set_value(v);
}
Usual get_value(gui::Window& w, const char* name) {
  gui::Control* c = w.control(Symbol(name));
  if (!c) return {};
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c)) return t->VALUE();
  return c->value();
}
bool flag(gui::Window& w, const char* name) {
  const Usual v = get_value(w, name);
  return v.is_logic() && v.as_logic();
}
std::string text(gui::Window& w, const char* name) {
  const Usual v = get_value(w, name);
  return v.is_string() ? v.str() : std::string();
}

// The settings both report bases have.
template <class Report>
void load_common(gui::Window& w, const Report& r) {
  put_value(w, "PRINTMODE", Usual(r.PRINTMODE));
  put_value(w, "PRINTCOMP", Usual(r.PRINTCOMP));
  put_value(w, "PRINTDATE", Usual(r.PRINTDATE));
  put_value(w, "PRINTPAGE", Usual(r.PRINTPAGE));
  put_value(w, "PRINTERTYPE", Usual(r.PRINTERTYPE));
  put_value(w, "OPTREPONAME", Usual(trim(r.OPTREPONAME)));
  put_value(w, "STARTPGNO", Usual(r.STARTPGNO));
  put_value(w, "STARTPAGE", Usual(r.STARTPAGE));
  put_value(w, "ENDPAGE", Usual(r.ENDPAGE));
  put_value(w, "LEFTMARGIN", Usual(r.LEFTMARGIN));
  put_value(w, "PGMARGIN", Usual(r.PGMARGIN));
  put_value(w, "HEADERFILE", Usual(r.HEADERFILE));
  put_value(w, "FOOTERFILE", Usual(r.FOOTERFILE));
  put_value(w, "NCOPIES", Usual(r.NCOPIES));
  put_value(w, "VALROUNDEDBY", Usual(r.VALROUNDEDBY));
}

template <class Report>
void store_common(gui::Window& w, Report& r) {
  r.PRINTMODE = text(w, "PRINTMODE");
  r.PRINTCOMP = flag(w, "PRINTCOMP");
  r.PRINTDATE = flag(w, "PRINTDATE");
  r.PRINTPAGE = flag(w, "PRINTPAGE");
  r.PRINTERTYPE = text(w, "PRINTERTYPE");
  std::string title = text(w, "OPTREPONAME");
  title.resize(std::max<std::size_t>(title.size(), 132), ' ');
  r.OPTREPONAME = title;
  r.STARTPGNO = number_of(get_value(w, "STARTPGNO"));
  r.STARTPAGE = number_of(get_value(w, "STARTPAGE"));
  r.ENDPAGE = number_of(get_value(w, "ENDPAGE"));
  r.LEFTMARGIN = number_of(get_value(w, "LEFTMARGIN"));
  r.PGMARGIN = number_of(get_value(w, "PGMARGIN"));
  r.HEADERFILE = trim(text(w, "HEADERFILE"));
  r.FOOTERFILE = trim(text(w, "FOOTERFILE"));
  r.PAGESKIP = r.PRINTERTYPE == "H";
  r.DOSBASED = flag(w, "DOSBASED");
  r.VALROUNDEDBY = number_of(get_value(w, "VALROUNDEDBY"));
  r.NCOPIES = number_of(get_value(w, "NCOPIES"));
}

template <class Report>
void store_constants(const Report& r) {
  if (!settings::has_globalconst()) return;
  rt::Object& g = settings::globalconst();
  g.set(Symbol("PRINTMODE"), Usual(r.PRINTMODE));
  g.set(Symbol("PRINTCOMP"), Usual(r.PRINTCOMP));
  g.set(Symbol("PRINTDATE"), Usual(r.PRINTDATE));
  g.set(Symbol("PRINTPAGE"), Usual(r.PRINTPAGE));
  g.set(Symbol("PRINTERTYPE"), Usual(r.PRINTERTYPE));
  g.set(Symbol("PGMARGIN"), Usual(r.PGMARGIN));
  g.set(Symbol("HEADERFILE"), Usual(r.HEADERFILE));
  g.set(Symbol("FOOTERFILE"), Usual(r.FOOTERFILE));
  g.set(Symbol("LUSEDOTMATRIX"), Usual(r.DOSBASED));
}
}  // namespace

void F2OPTIONSWINDOW::SHOW(TBWINREPORT& r) {
  OTBREPORT = &r;
  OTEXTREPORT = nullptr;
  keep_ = Ref<rt::Object>(&r);
  load_common(*this, r);
  put_value(*this, "F2PRINTERPORT", Usual(settings::global_text("F2PRINTERPORT")));
  gui::Control* dos = control(Symbol("DOSBASED"));
  auto* font = dynamic_cast<ui::TBFONTDIALOGSLE*>(control(Symbol("REPORTFONT")));
  if (r.DOSBASEDONLY()) {
    put_value(*this, "DOSBASED", Usual(true));
    if (dos) dos->set_enabled(false);
    if (font) font->set_enabled(false);
  } else {
    const Usual choice = r.GETPARAMVALUE(Symbol("ZZPRINTOPT"));
    const bool grid = choice.is_string() && trim(choice.as_string()) == "G";
    put_value(*this, "DOSBASED", Usual(grid ? false : r.DOSBASED));
    if (dos) dos->set_enabled(!grid);
    if (font) {
      font->FONTFACE = r.FONTFACE;
      font->FONTFAMILY = std::atoi(r.FONTFAMILY.c_str());
      font->FONTSIZE = r.FONTSIZE;
      font->VALUE(Usual(trim(r.FONTFACE) + "," + std::to_string(r.FONTSIZE)));
    }
  }
  put_value(*this, "PRINTPRINTERCODES", Usual(r.PRINTPRINTERCODES));
  const bool inventory = r.class_info().is_a(Symbol("TBWINREPORTVX"));
  if (gui::Control* box = control(Symbol("REPORTINBOX"))) {
    if (inventory)
      put_value(*this, "REPORTINBOX", r.get(Symbol("REPORTINBOX")));
    else
      box->set_visible(false);
  }
  if (owner()) set_geometry(owner()->origin(), size());
  show_modal();
}

void F2OPTIONSWINDOW::on_button_click(gui::Control& c) {
  // A radio button clicked is the choice of its group.
  if (c.kind() == gui::ControlKind::RadioButton)
    for (const char* g : {"PRINTMODE", "PRINTERTYPE"})
      if (auto* group = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(control(Symbol(g))))
        for (const auto& b : group->bindings())
          if (b.button.get() == &c) group->VALUE(b.value);
  TBDIALOGWINDOW::on_button_click(c);
}

void F2OPTIONSWINDOW::on_focus_lost(gui::Control& c) {
  TBDIALOGWINDOW::on_focus_lost(c);
  if (!destroyed()) EDITFOCUSCHANGE(c);
}

void F2OPTIONSWINDOW::EDITFOCUSCHANGE(gui::Control& lost) {
  const std::string name = lost.name().name();
  auto correct = [&](const char* field, const char* floor) {
    const long v = number_of(get_value(*this, field)), f = number_of(get_value(*this, floor));
    if (v >= f) return;
    put_value(*this, field, Usual(f));
    set_focus(control(Symbol(field)));
  };
  if (name == "STARTPAGE") correct("STARTPAGE", "STARTPGNO");
  if (name == "ENDPAGE") correct("ENDPAGE", "STARTPAGE");
}

bool F2OPTIONSWINDOW::PBOK() {
  Ref<gui::Window> keep(this);
  if (TBREPORT* t = OTEXTREPORT) {
    // A text-mode report has no printer-codes choice and no port of its own
    // here: its port is the printer set-up's.
    store_common(*this, *t);
    t->DOSBASED = true;
    store_constants(*t);
  }
  TBWINREPORT* r = OTBREPORT;
  if (r) {
    store_common(*this, *r);
    r->PRINTPRINTERCODES = flag(*this, "PRINTPRINTERCODES");
    const std::string port = text(*this, "F2PRINTERPORT");
    settings::set_global("F2PRINTERPORT", Usual(port));
    r->F2PRINTERPORT = port;
    if (auto* font = dynamic_cast<ui::TBFONTDIALOGSLE*>(control(Symbol("REPORTFONT")))) {
      if (font->enabled()) {
        r->FONTFACE = font->FONTFACE;
        r->FONTFAMILY = font->FONTFAMILY == 0 ? std::string() : std::to_string(font->FONTFAMILY);
        r->FONTSIZE = font->FONTSIZE;
      } else {
        // The font field of a report that prints only as text is empty.
        r->FONTFACE.clear();
        r->FONTFAMILY.clear();
        r->FONTSIZE = 0;
      }
    }
    if (r->class_info().is_a(Symbol("TBWINREPORTVX"))) r->set(Symbol("REPORTINBOX"), Usual(flag(*this, "REPORTINBOX")));
    store_constants(*r);
  }
  if (!destroyed()) DESTROY();
  return true;
}

void F2OPTIONSWINDOW::SHOW(TBREPORT& r) {
  OTBREPORT = nullptr;
  OTEXTREPORT = &r;
  keep_ = Ref<rt::Object>(&r);
  load_common(*this, r);
  // A text-mode report prints only as text: the font, the box-loose print,
  // the printer-codes choice and the port name are not its settings.
  put_value(*this, "DOSBASED", Usual(true));
  for (const char* name : {"DOSBASED", "REPORTFONT"})
    if (gui::Control* c = control(Symbol(name))) c->set_enabled(false);
  for (const char* name : {"REPORTINBOX", "PRINTPRINTERCODES", "TXTPRINTERPORT", "F2PRINTERPORT"})
    if (gui::Control* c = control(Symbol(name))) c->set_visible(false);
  if (owner()) set_geometry(owner()->origin(), size());
  show_modal();
}

bool open_print_options(TBREPORT& report, gui::Window* owner) {
  auto w = rt::make_ref<F2OPTIONSWINDOW>();
  gui::Window::construct(*w, Ref<gui::Window>(owner));
  w->SHOW(report);
  return true;
}

bool open_print_options(TBWINREPORT& report, gui::Window* owner) {
  auto w = rt::make_ref<F2OPTIONSWINDOW>();
  gui::Window::construct(*w, Ref<gui::Window>(owner));
  w->SHOW(report);
  return true;
}

}  // namespace quim::report
