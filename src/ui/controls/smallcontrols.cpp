#include "ui/controls/smallcontrols.h"

#include "data/fieldspecs.h"
#include "settings/constants.h"
#include "ui/windows/datawindow.h"
#include "util/strings.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {
using util::trim;
const char* const kEmptyMonth = "  /    ";
}  // namespace

// ---- TBEXPIRYSLE ----------------------------------------------------------------

bool TBEXPIRYSLE::month_year_mode() {
  if (!settings::has_sysconst()) return true;  // the setting's default is "MM/YYYY"
  return settings::sysconst().EXPDATEFORMAT != "DD/MM/YYYY";
}

std::string TBEXPIRYSLE::month_year_text(const Usual& v) {
  if (v.is_nil() || (v.is_date() && v.as_date().empty())) return kEmptyMonth;
  const rt::Date d = v.is_date() ? v.as_date() : rt::Date::ctod(v.is_string() ? v.as_string() : std::string_view(),
                                                                "DD/MM/YYYY", 1950);
  if (d.empty()) return kEmptyMonth;
  return d.dtoc("DD/MM/YYYY").substr(3);
}

TBEXPIRYSLE::TBEXPIRYSLE(std::string_view name) : TBSINGLELINEEDIT(name) {
  if (month_year_mode()) {
    set_focus_select(0);
    set_scroll_mode(1);
    FIELDSPEC(rt::make_ref<data::CHARACTER7>());
    PICTURE("99/9999");
  } else {
    FIELDSPEC(rt::make_ref<data::DATEFS>());
  }
  VALUE(Usual(rt::Date()));
}

const rt::ClassInfo& TBEXPIRYSLE::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBEXPIRYSLE", &TBSINGLELINEEDIT::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<TBEXPIRYSLE>("TBEXPIRYSLE"));
  });
  return c;
}

void TBEXPIRYSLE::VALUE(const Usual& v) {
  if (!month_year_mode()) {
    TEXTCONTROL::VALUE(v);
    return;
  }
  TEXTCONTROL::VALUE(Usual(month_year_text(v)));
}

Usual TBEXPIRYSLE::VALUE() {
  if (!month_year_mode()) return TEXTCONTROL::VALUE();
  const Usual shown = value();
  const std::string t = shown.is_string() ? shown.str() : std::string();
  std::string text;
  if (!trim(t).empty()) {
    const std::string year = t.size() >= 4 ? trim(t.substr(t.size() - 4)) : trim(t);
    text = "01/" + t.substr(0, 2) + "/" + year;
  }
  // An impossible month or year reads as the empty date, and the field is
  // cleared to show so.
  const rt::Date d = text.empty() || text.size() != 10 ? rt::Date() : rt::Date::ctod(text, "DD/MM/YYYY", 1950);
  store_value(Usual(month_year_text(Usual(d))));
  return Usual(d);
}

// ---- TBSELECTIONPUSHBUTTON1 ------------------------------------------------------------

TBSELECTIONPUSHBUTTON1::TBSELECTIONPUSHBUTTON1(std::string_view name, std::string_view caption)
    : TBPUSHBUTTON(name, caption) {}

const rt::ClassInfo& TBSELECTIONPUSHBUTTON1::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBSELECTIONPUSHBUTTON1", &TBPUSHBUTTON::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBSELECTIONPUSHBUTTON1>("TBSELECTIONPUSHBUTTON1")); })
          .method("GETSELECTION",
                  [](rt::Object& o, std::span<const Usual>) {
                    return Usual(static_cast<TBSELECTIONPUSHBUTTON1&>(o).GETSELECTION());
                  })
          .ivar(
              "CLEARSELECTION", [](rt::Object& o) { return Usual(static_cast<TBSELECTIONPUSHBUTTON1&>(o).CLEARSELECTION); },
              [](rt::Object& o, const Usual& v) { static_cast<TBSELECTIONPUSHBUTTON1&>(o).CLEARSELECTION = v.as_logic(); })
          .ivar(
              "NROWS", [](rt::Object& o) { return Usual(static_cast<TBSELECTIONPUSHBUTTON1&>(o).NROWS); },
              [](rt::Object& o, const Usual& v) { static_cast<TBSELECTIONPUSHBUTTON1&>(o).NROWS = static_cast<long>(v.as_long()); })
          .ivar(
              "NCOLS", [](rt::Object& o) { return Usual(static_cast<TBSELECTIONPUSHBUTTON1&>(o).NCOLS); },
              [](rt::Object& o, const Usual& v) { static_cast<TBSELECTIONPUSHBUTTON1&>(o).NCOLS = static_cast<long>(v.as_long()); });
  return c;
}

void TBSELECTIONPUSHBUTTON1::place_selection_window() {
  ORIGINSELWIN = {owner() ? owner()->size().width : 0, 0};
}

void TBSELECTIONPUSHBUTTON1::HYPERLABEL(Ref<data::HyperLabel> label) {
  if (label)
    label = data::make_label(Symbol("TbSelection" + label->name().name()), label->caption(), label->description(),
                             label->help_context());
  TEXTCONTROL::HYPERLABEL(std::move(label));
}

bool TBSELECTIONPUSHBUTTON1::CREATEARRAY(rt::Array& list, rt::Array& preselection) {
  if (list_.empty() || CLEARSELECTION) {
    list = rt::Array();
    preselection = rt::Array();
  } else {
    list = list_;
    preselection = preselection_;
  }
  return true;
}

bool TBSELECTIONPUSHBUTTON1::GETSELECTION() {
  rt::Array list, pre;
  CREATEARRAY(list, pre);
  list_ = list;
  preselection_ = pre;
  rt::Array work = pre.clone();
  Window* w = owner();
  Ref<Window> win = w ? Window::create(Symbol("SELECTIONWINDOW"), Ref<Window>(w)) : nullptr;
  if (!win) return false;
  Ref<Window> keep(w);
  // A button nobody placed the window for places it itself, at its
  // owner's right edge as the owner stands now. The window stands on the
  // screen: the point is taken there from the owner's canvas, and the
  // window keeps itself inside the screen.
  if (ORIGINSELWIN == gui::Point{}) place_selection_window();
  const gui::Point at = on_screen(*w, ORIGINSELWIN);
  const Usual origin(rt::Array{Usual(at.x), Usual(at.y)});
  const bool ok = win->send(Symbol("SHOW"), {Usual(), Usual(list), Usual(work), Usual(caption()), origin,
                                              Usual(NROWS), Usual(NCOLS)})
                      .as_logic();
  if (ok) preselection_ = work.clone();
  return ok;
}

// ---- DISCTYPECOMBOBOX -----------------------------------------------------------------------

DISCTYPECOMBOBOX::DISCTYPECOMBOBOX(std::string_view name) : TBCOMBOBOX(name) {
  fill({{"%", Usual("%")}, {"Rs", Usual("R")}, {"Wt", Usual("W")}, {"P", Usual("%")}});
}

const rt::ClassInfo& DISCTYPECOMBOBOX::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("DISCTYPECOMBOBOX", &TBCOMBOBOX::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<DISCTYPECOMBOBOX>("DISCTYPECOMBOBOX"));
  });
  return c;
}

void DISCTYPECOMBOBOX::size_box() {
  const gui::Point o = origin();
  set_geometry({o.x, o.y + size().height - 50}, {37, 50});
}

void register_small_control_classes() {
  for (const rt::ClassInfo* c : {&TBEXPIRYSLE::klass(), &TBSELECTIONPUSHBUTTON1::klass(), &DISCTYPECOMBOBOX::klass()})
    rt::register_class(*c);
}

}  // namespace quim::ui
