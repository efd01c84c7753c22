#include "ui/dialogs/twolist.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/text_fit.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"

namespace quim::ui {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

using rt::arg;
int whole(double v) { return static_cast<int>(std::floor(v + 1e-9)); }

using gui::ControlTemplate;
namespace tpl = gui::tpl;

// The arrows in a large bold face, the other buttons and the search caption
// in the bold dialog face.
const gui::Font kArrowFont{"MS Sans Serif", 10, true};

// The window's template; SHOW moves the controls, their sizes stay.
const ControlTemplate kTwoListControls[] = {
    {"MULTISELECTIONBROWSER", "SELECTIONLIST", "Selection List", {0, 1, 72, 84}},
    {"MULTISELECTIONBROWSER", "SELECTEDLIST", "Selected List", {90, 1, 74, 84}},
    {"TBPUSHBUTTON", "PBSELECTALL", ">>", {74, 3, 14, 13}, 0, 0, -1, &kArrowFont, {}, {}, nullptr, "Select All"},
    {"TBPUSHBUTTON", "PBDESELECTALL", "<<", {75, 20, 13, 12}, 0, 0, -1, &kArrowFont, {}, {}, nullptr,
     "Deselect All"},
    {"TBPUSHBUTTON", "PBINVERTALL", "><", {74, 36, 14, 12}, 0, 0, -1, &kArrowFont, {}, {}, nullptr, "Invert All"},
    {"TBPUSHBUTTON", "PBSELECT", ">", {74, 52, 14, 12}, 0, 0, -1, &kArrowFont, {}, {}, nullptr, "Select"},
    {"TBPUSHBUTTON", "PBDESELECT", "<", {74, 68, 14, 12}, 0, 0, -1, &kArrowFont, {}, {}, nullptr, "DeSelect"},
    {"TBPUSHBUTTON", "PBFIND", "&Find", {40, 101, 35, 15}, 0, 0, -1, &bold_dialog_font()},
    {"TBPUSHBUTTON", "PBOK", "&Ok", {80, 101, 35, 15}, 0, 0, -1, &bold_dialog_font()},
    {"TBPUSHBUTTON", "PBEXIT", "E&xit", {118, 101, 34, 15}, 0, 0, -1, &bold_dialog_font()},
    {"TBPUSHBUTTON", "SEARCH", "&Search", {1, 101, 35, 15}, tpl::Hidden | tpl::Disabled, 0, -1, &bold_dialog_font()},
    {"TBSINGLELINEEDIT", "SEARCHFIELD", "", {38, 87, 86, 12}, tpl::Hidden, 0, 4},
    {"TBFIXEDTEXT", "SEARCHCAPTION", "Search for:", {2, 88, 36, 9}, tpl::Hidden, 0, -1, &bold_dialog_font()},
};

const gui::DialogTemplate& two_list_template() {
  static const gui::DialogTemplate t{"SelectionWithSelectedWindow", 169, 117, dialog_font(), "Selection Window",
                                     kTwoListControls};
  return t;
}

void toggle_mark(Array& returns, long n) {
  if (n < 1 || n > static_cast<long>(returns.size())) return;
  Usual& row = returns[static_cast<std::size_t>(n)];
  if (!row.is_array() || row.as_array().size() < 2) return;
  Array r = row.as_array();
  r[2] = Usual(!(r[2].is_logic() && r[2].as_logic()));
}

}  // namespace

SELECTIONWITHSELECTEDWINDOW::SELECTIONWITHSELECTEDWINDOW() { register_two_list_classes(); }

Control& SELECTIONWITHSELECTEDWINDOW::ctl(const char* name) const { return control_or_throw(Symbol(name)); }

void SELECTIONWITHSELECTEDWINDOW::INIT() {
  TBDIALOGWINDOW::INIT();
  build_template(*this, two_list_template(), [this](const ControlTemplate& t) -> Ref<Control> {
    if (t.klass != "MULTISELECTIONBROWSER") return {};
    Ref<MULTISELECTIONBROWSER> g = rt::make_ref<MULTISELECTIONBROWSER>(t.name);
    (t.name == "SELECTEDLIST" ? right_ : left_) = g;
    return g;
  });
  for (MULTISELECTIONBROWSER* g : {left_.get(), right_.get()}) {
    g->INIT(*this);
    g->set_caption_height(20);
  }
  fit_caption(*this, ctl("SEARCHCAPTION"));
  // The arrows are drawn in a larger face than the dialog units allow for:
  // the column takes the room its widest caption needs, every arrow alike,
  // so that the layout (which reads the width of ">") keeps them lined up.
  const char* arrows[] = {"PBSELECTALL", "PBDESELECTALL", "PBINVERTALL", "PBSELECT", "PBDESELECT"};
  int room = 0;
  for (const char* n : arrows) room = std::max(room, gui::text_room(*this, ctl(n)));
  for (const char* n : arrows) {
    Control& c = ctl(n);
    c.set_geometry(c.origin(), {std::max(c.size().width, room), c.size().height});
  }
}

bool SELECTIONWITHSELECTEDWINDOW::USEARRAY(MULTISELECTIONBROWSER& list, Array display, Array returns, int width,
                                           std::string_view caption) {
  return list.use_single_column(std::move(display), std::move(returns), width, caption);
}

bool SELECTIONWITHSELECTEDWINDOW::SHOW(const Usual&, const Usual& display, const Usual& returns, const Usual& caption,
                                       const Usual& origin, const Usual& rows, const Usual& width) {
  Ref<gui::Window> keep(this);
  // 1. Nothing to choose from.
  if (!display.is_array() || display.as_array().empty()) {
    boxes::info(owner().get(), "Selection", "No Item Exist");
    DESTROY();
    return false;
  }
  const Array items = display.as_array();
  const Array marks = returns.is_array() ? returns.as_array() : Array();
  // 2-4. Rows and width.
  LOKPRESSED = false;
  const long len = static_cast<long>(items.size());
  long n_rows = rows.is_number() ? static_cast<long>(rows.as_long()) : 12;
  if (n_rows < 12) n_rows = 12;
  int n_width = width.is_number() ? static_cast<int>(width.as_long()) : 15;
  if (n_width < 15) n_width = 15;
  if (n_rows == len || n_rows > len + 1) n_rows = len + 1;
  // 5-7. Title, lists, filters.
  set_caption(caption.is_string() ? caption.as_string() : std::string_view());
  USEARRAY(*left_, items, marks, n_width, "Selection List");
  USEARRAY(*right_, items, marks, n_width, "Selected List");
  right_->server()->set_filter(MULTISELECTIONSERVER::Filter::Marked);
  left_->server()->set_filter(MULTISELECTIONSERVER::Filter::Unmarked);
  right_->go_top();
  left_->go_top();
  // 8. Placement only for a given origin.
  bool given = false;
  const gui::Point at = selection_origin(*this, origin, given);
  // 9. Layout.
  const int L = ctl("PBSELECT").size().width;
  const int O = ctl("PBSELECT").size().height;
  const int U = whole((n_width + 3) * 7.5 + 1);
  const int V = std::max(whole(static_cast<double>(n_rows) * 17.33) + 1, (O + 5) * 5);
  const int W = L + 2 * U + 20;
  set_geometry(given ? at : Window::origin(), {W, V + 60});
  left_->set_geometry({5, 28}, {U, V});
  right_->set_geometry({L + U + 10, 28}, {U, V});
  auto place = [&](const char* name, int x, int y) {
    Control& c = ctl(name);
    c.set_geometry({x, y}, c.size());
  };
  const int m = (left_->size().height - (O + 5) * 5) / 2;
  const int t = 28 + left_->size().height - m;
  const int ax = U + 7;
  place("PBSELECTALL", ax, t - O - 5);
  place("PBDESELECTALL", ax, t - 2 * O - 10);
  place("PBINVERTALL", ax, t - 3 * O - 15);
  place("PBSELECT", ax, t - 4 * O - 20);
  place("PBDESELECT", ax, t - 5 * O - 25);
  const int x0 = W - ctl("PBOK").size().width - ctl("PBFIND").size().width - ctl("PBEXIT").size().width - 10;
  place("PBOK", x0, 2);
  place("PBFIND", x0 + ctl("PBOK").size().width + 2, 2);
  place("PBEXIT", ctl("PBFIND").origin().x + ctl("PBFIND").size().width + 2, 2);
  place("SEARCHCAPTION", 5, 2);
  place("SEARCHFIELD", 65, 2);
  place("SEARCH", L + U + 10, 2);
  // 10. Modal run.
  set_focus(left_.get());
  show_modal();
  return LOKPRESSED;
}

void SELECTIONWITHSELECTEDWINDOW::reload(MULTISELECTIONBROWSER& list) {
  const long n = list.recno();
  list.refresh();
  if (n != 0 && list.server()->keeps(n))
    list.go_record(n);
  else if (list.rows().empty() || !list.server()->keeps(list.recno()))
    list.go_top();
}

void SELECTIONWITHSELECTEDWINDOW::move_item(MULTISELECTIONBROWSER& from, MULTISELECTIONBROWSER& to) {
  const long n = from.recno();
  if (n == 0) return;
  // The row that follows (else the one before) becomes current in `from`.
  MULTISELECTIONSERVER& s = *from.server();
  long next = 0;
  if (s.GOTO(n) && s.skip(1) == 1) next = s.RECNO();
  if (next == 0 && s.GOTO(n) && s.skip(-1) == -1) next = s.RECNO();
  Array marks = from.ARETURN;
  toggle_mark(marks, n);
  from.refresh();
  if (next != 0)
    from.go_record(next);
  else
    from.go_top();
  to.refresh();
  to.go_record(n);
}

void SELECTIONWITHSELECTEDWINDOW::PBSELECT() { move_item(*left_, *right_); }
void SELECTIONWITHSELECTEDWINDOW::PBDESELECT() { move_item(*right_, *left_); }

void SELECTIONWITHSELECTEDWINDOW::PBSELECTALL() {
  left_->PBSELECTALL();
  reload(*left_);
  reload(*right_);
}

void SELECTIONWITHSELECTEDWINDOW::PBDESELECTALL() {
  (LSELECTEDLISTFOCUS ? right_ : left_)->PBDESELECTALL();
  reload(*left_);
  reload(*right_);
}

void SELECTIONWITHSELECTEDWINDOW::PBINVERTALL() {
  (LSELECTEDLISTFOCUS ? right_ : left_)->PBINVERTALL();
  reload(*left_);
  reload(*right_);
}

void SELECTIONWITHSELECTEDWINDOW::CELLDOUBLECLICK() {
  if (LSELECTEDLISTFOCUS)
    PBDESELECT();
  else
    PBSELECT();
}

void SELECTIONWITHSELECTEDWINDOW::PBOK() {
  LOKPRESSED = true;
  DESTROY();
}

void SELECTIONWITHSELECTEDWINDOW::PBEXIT() {
  if (ctl("PBFIND").visible()) {
    LOKPRESSED = false;
    DESTROY();
  } else {
    SEARCHCLOSE();
  }
}

void SELECTIONWITHSELECTEDWINDOW::PBFIND() {
  ctl("SEARCH").set_enabled(false);
  SEARCHOPEN();
}

void SELECTIONWITHSELECTEDWINDOW::SEARCHOPEN() {
  for (const char* n : {"PBSELECTALL", "PBINVERTALL", "PBDESELECTALL", "PBSELECT", "PBDESELECT", "PBOK"})
    ctl(n).set_visible(false);
  auto place = [&](const char* name, int x) {
    Control& c = ctl(name);
    c.set_geometry({x, 2}, c.size());
  };
  const int X = 5 + left_->size().width + ctl("PBSELECT").size().width + 5;
  if (LSELECTEDLISTFOCUS) {
    place("SEARCH", 5);
    place("PBEXIT", 5 + ctl("SEARCH").size().width + 2);
    place("SEARCHCAPTION", X);
    place("SEARCHFIELD", X + 60);
  } else {
    place("PBEXIT", size().width - ctl("PBEXIT").size().width - 6);
    place("SEARCHCAPTION", 5);
    place("SEARCHFIELD", 65);
    place("SEARCH", X + right_->size().width - ctl("SEARCH").size().width - 2 - ctl("PBEXIT").size().width);
  }
  LSEARCHFROMTOP = true;
  Control& field = ctl("SEARCHFIELD");
  field.set_value(Usual(""));
  for (const char* n : {"SEARCHFIELD", "SEARCHCAPTION", "SEARCH"}) ctl(n).set_visible(true);
  ctl("SEARCH").set_default_button(true);
  const bool focus_right = LSELECTEDLISTFOCUS;
  set_focus(&field);
  LSELECTEDLISTFOCUS = focus_right;
  ctl("PBFIND").set_visible(false);
}

void SELECTIONWITHSELECTEDWINDOW::SEARCHCLOSE() {
  for (const char* n : {"SEARCHCAPTION", "SEARCHFIELD", "SEARCH"}) ctl(n).set_visible(false);
  for (const char* n : {"PBSELECTALL", "PBINVERTALL", "PBDESELECTALL", "PBSELECT", "PBDESELECT", "PBFIND", "PBOK"})
    ctl(n).set_visible(true);
  ctl("SEARCH").set_default_button(false);
  Control& exit = ctl("PBEXIT");
  exit.set_geometry({size().width - exit.size().width - 6, 2}, exit.size());
}

void SELECTIONWITHSELECTEDWINDOW::SEARCH() {
  Control& field = ctl("SEARCHFIELD");
  const std::string text = field.value().is_string() ? field.value().str() : std::string();
  selection_search(*this, LSELECTEDLISTFOCUS ? *right_ : *left_, text, LSEARCHFROMTOP);
  if (!destroyed()) set_focus(&field);
}

void SELECTIONWITHSELECTEDWINDOW::on_focus_gained(Control& c) {
  TBDIALOGWINDOW::on_focus_gained(c);
  if (&c == left_.get() || &c == right_.get()) LSELECTEDLISTFOCUS = &c == right_.get();
}

void SELECTIONWITHSELECTEDWINDOW::on_button_click(Control& c) {
  Ref<gui::Window> keep(this);
  const Symbol n = c.name();
  if (n == Symbol("PBSELECT")) return PBSELECT();
  if (n == Symbol("PBDESELECT")) return PBDESELECT();
  if (n == Symbol("PBSELECTALL")) return PBSELECTALL();
  if (n == Symbol("PBINVERTALL")) return PBINVERTALL();
  if (n == Symbol("PBDESELECTALL")) return PBDESELECTALL();
  if (n == Symbol("PBOK")) return PBOK();
  if (n == Symbol("PBEXIT")) return PBEXIT();
  if (n == Symbol("PBFIND")) return PBFIND();
  if (n == Symbol("SEARCH")) return SEARCH();
  TBDIALOGWINDOW::on_button_click(c);
}

void SELECTIONWITHSELECTEDWINDOW::on_char(const gui::Event& e) {
  Ref<gui::Window> keep(this);
  Control& field = ctl("SEARCHFIELD");
  const char ch = static_cast<char>(e.key);
  if (e.control == &field) {
    if (static_cast<unsigned char>(ch) >= 32) field.set_value(Usual(field.value().str() + ch));
    return;
  }
  if (static_cast<unsigned char>(ch) < 32) return;
  if (ch == ' ') ctl("SEARCH").set_enabled(false);
  SEARCHOPEN();
  post([this, ch] {
    Control& f = ctl("SEARCHFIELD");
    f.set_value(Usual(f.value().str() + ch));
  });
}

void SELECTIONWITHSELECTEDWINDOW::on_key_up(const gui::Event& e) {
  Ref<gui::Window> keep(this);
  Control& field = ctl("SEARCHFIELD");
  if (!(e.modifiers & (gui::ModAlt | gui::ModControl))) {
    if (e.key == gui::vk::ESCAPE) return PBOK();  // Esc confirms, as OK does
    if (e.control == &field) {
      if (e.key == gui::vk::RETURN) return SEARCH();
      if (e.key > 32) {
        ctl("SEARCH").set_enabled(true);
        LSEARCHFROMTOP = true;
        return TBDIALOGWINDOW::on_key_up(e);
      }
      return;
    }
  }
  TBDIALOGWINDOW::on_key_up(e);
}

void SELECTIONWITHSELECTEDWINDOW::on_key_down(const gui::Event& e) {
  Ref<gui::Window> keep(this);
  TBDIALOGWINDOW::on_key_down(e);
  if (destroyed()) return;
  Control& field = ctl("SEARCHFIELD");
  if (e.control == &field && field.value().is_string() && field.value().as_string().empty())
    ctl("SEARCH").set_enabled(false);
}

void SELECTIONWITHSELECTEDWINDOW::on_cell_event(const gui::Event& e) {
  if (e.kind == gui::EventKind::CellDoubleClick && (e.control == left_.get() || e.control == right_.get())) {
    Ref<gui::Window> keep(this);
    // The list clicked has the focus.
    set_focus(e.control);
    LSELECTEDLISTFOCUS = e.control == right_.get();
    static_cast<MULTISELECTIONBROWSER*>(e.control)->CELLDOUBLECLICK();
    return;
  }
  TBDIALOGWINDOW::on_cell_event(e);
}

const rt::ClassInfo& SELECTIONWITHSELECTEDWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> SELECTIONWITHSELECTEDWINDOW& {
    return static_cast<SELECTIONWITHSELECTEDWINDOW&>(o);
  };
  static const rt::ClassInfo c =
      rt::ClassInfo("SELECTIONWITHSELECTEDWINDOW", &TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<SELECTIONWITHSELECTEDWINDOW>()); })
          .method("SHOW",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).SHOW(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5),
                                              arg(a, 6)));
                  })
          .method("CELLDOUBLECLICK", [self](rt::Object& o, Args) { self(o).CELLDOUBLECLICK(); return Usual(); })
          .method("PBSELECT", [self](rt::Object& o, Args) { self(o).PBSELECT(); return Usual(); })
          .method("PBDESELECT", [self](rt::Object& o, Args) { self(o).PBDESELECT(); return Usual(); })
          .method("PBOK", [self](rt::Object& o, Args) { self(o).PBOK(); return Usual(); })
          .method("PBEXIT", [self](rt::Object& o, Args) { self(o).PBEXIT(); return Usual(); });
  return c;
}

void register_two_list_classes() {
  static const bool once = [] {
    rt::register_class(SELECTIONWITHSELECTEDWINDOW::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::ui
