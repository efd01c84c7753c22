#include "ui/dialogs/choicewin.h"

#include <algorithm>
#include <cmath>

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

// The window's template: the grid alone; USEARRAY sizes both to the items.
const gui::ControlTemplate kChoiceControls[] = {
    {"CHOICEBROWSER", "SELECTIONLIST", "", {2, 1, 148, 117}},
};

const gui::DialogTemplate& choice_template() {
  static const gui::DialogTemplate t{"ChoiceWindow", 154, 119, dialog_font(), "Choice Window", kChoiceControls};
  return t;
}
}  // namespace

// ---- CHOICEBROWSER -----------------------------------------------------------------

CHOICEBROWSER::CHOICEBROWSER(std::string_view name) : gui::Grid(name) { set_caption_height(0); }

const rt::ClassInfo& CHOICEBROWSER::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> CHOICEBROWSER& { return static_cast<CHOICEBROWSER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("CHOICEBROWSER", &gui::Grid::klass())
          .access("CURRENTRETURN", [self](rt::Object& o) { return Usual(self(o).CURRENTRETURN()); })
          .method("PBSELECT", [self](rt::Object& o, Args) { return Usual(self(o).PBSELECT()); })
          .ivar("CURRENTDISPLAY", [self](rt::Object& o) { return self(o).CURRENTDISPLAY(); },
                [self](rt::Object& o, const Usual& v) { self(o).CURRENTDISPLAY(v); });
  return c;
}

bool CHOICEBROWSER::USEARRAY(Array items, int width, const Usual& field_desc, const Usual& column_desc) {
  width = std::max(width, 30);
  const Array fields = field_desc.is_array() ? field_desc.as_array() : Array{Usual(Array{"DISPITEM", "C", 254, 0})};
  clear_columns();
  if (column_desc.is_array()) {
    for (const Usual& d : column_desc.as_array().items()) {
      if (!d.is_array() || d.as_array().size() < 2) continue;
      const Array c = d.as_array();
      gui::GridColumn col;
      col.caption = c[1].is_string() ? c[1].str() : std::string();
      col.field = c[2].is_symbol() ? c[2].as_symbol() : Symbol(c[2].is_string() ? c[2].as_string() : "");
      col.width = c.size() >= 3 && c[3].is_number() ? whole(c[3].as_double() * 7.5) : 0;
      col.alignment = c.size() >= 4 && c[4].is_number() ? static_cast<int>(c[4].as_long()) : 0;
      add_column(std::move(col));
    }
  } else {
    add_column(gui::GridColumn{"List", Symbol("DISPITEM"), whole(width * 7.5), 0});
  }
  LMULTICOLUMN = !items.empty() && items[1].is_array() && items[1].as_array().size() > 1;
  ACHOICEITEMS = items;
  // A plain array server: the same rows with no marks.
  server_ = rt::make_ref<MULTISELECTIONSERVER>(fields, ACHOICEITEMS, Array());
  set_source(server_.get());
  // Single texts line up in a fixed-pitch face; whole rows keep the grid's.
  if (!LMULTICOLUMN) set_column_font(0, MULTISELECTIONBROWSER::list_font());
  set_caption_height(0);
  return true;
}

long CHOICEBROWSER::CURRENTRETURN() const {
  const Usual p = current_position();
  return p.is_number() ? static_cast<long>(p.as_long()) : 0;
}

Usual CHOICEBROWSER::CURRENTDISPLAY() const {
  const long n = CURRENTRETURN();
  if (n < 1 || n > static_cast<long>(ACHOICEITEMS.size())) return LMULTICOLUMN ? Usual(Array()) : Usual("");
  const Usual& row = ACHOICEITEMS[static_cast<std::size_t>(n)];
  if (LMULTICOLUMN) return row;
  if (row.is_array()) return row.as_array().empty() ? Usual("") : row.as_array()[1];
  return row;
}

Usual CHOICEBROWSER::CURRENTDISPLAY(const Usual& v) {
  const long n = CURRENTRETURN();
  if (n < 1 || n > static_cast<long>(ACHOICEITEMS.size())) return v;
  Usual& row = ACHOICEITEMS[static_cast<std::size_t>(n)];
  if (LMULTICOLUMN || !row.is_array() || row.as_array().empty()) {
    row = v;
  } else {
    Array r = row.as_array();
    r[1] = v;
  }
  refresh();
  return v;
}

void CHOICEBROWSER::CELLDOUBLECLICK() {
  gui::Window* w = owner();
  if (!w) return;
  Ref<gui::Window> keep(w);
  if (w->has_method(Symbol("PBSELECT"))) w->send(Symbol("PBSELECT"));
}

// ---- CHOICEWINDOW --------------------------------------------------------------------

CHOICEWINDOW::CHOICEWINDOW() { register_choice_classes(); }

void CHOICEWINDOW::INIT() {
  TBDIALOGWINDOW::INIT();
  build_template(*this, choice_template(), [this](const gui::ControlTemplate& t) -> Ref<Control> {
    if (t.klass != "CHOICEBROWSER") return {};
    ODCSELECTIONLIST = rt::make_ref<CHOICEBROWSER>(t.name);
    return ODCSELECTIONLIST;
  });
}

bool CHOICEWINDOW::USEARRAY(const Usual& items, const Usual& caption, const Usual& origin, const Usual& rows,
                            const Usual& width, const Usual& field_desc, const Usual& column_desc) {
  // 1. Nothing to choose from.
  if (!items.is_array() || items.as_array().empty()) {
    boxes::info(owner().get(), "Selection", "No Item Exist");
    return false;
  }
  const Array a = items.as_array();
  // 2-3. Result, rows and width (no minimums here).
  NRETURN = 0;
  long n_rows = rows.is_number() ? static_cast<long>(rows.as_long()) : 12;
  const int n_width = width.is_number() ? static_cast<int>(width.as_long()) : 30;
  if (n_rows == static_cast<long>(a.size())) n_rows = static_cast<long>(a.size()) + 1;
  // 4. Title and data.
  set_caption(caption.is_string() ? caption.as_string() : std::string_view());
  ODCSELECTIONLIST->USEARRAY(a, n_width, field_desc, column_desc);
  // 5. Placement only for a given origin.
  bool given = false;
  const gui::Point at = selection_origin(*this, origin, given);
  const gui::Point where = given ? at : Window::origin();
  // 6-7. Size.
  const gui::Dimension screen = screen_area();
  const int H = std::min(whole(static_cast<double>(n_rows) * 17.33) + 41, screen.height - 96);
  const int W = whole((n_width + 3) * 7.5 + 20);
  set_geometry(where, {W, H});
  ODCSELECTIONLIST->set_geometry({5, 8}, {W - 18, H - 40});
  return true;
}

long CHOICEWINDOW::SHOW(const Usual&) {
  Ref<gui::Window> keep(this);
  if (destroyed()) return NRETURN;
  set_focus(ODCSELECTIONLIST.get());
  show_modal();
  return NRETURN;
}

void CHOICEWINDOW::PBSELECT() {
  NRETURN = ODCSELECTIONLIST->CURRENTRETURN();
  DESTROY();
}

int CHOICEWINDOW::KEYUP(int key, unsigned modifiers) {
  if (key == gui::vk::ESCAPE && !(modifiers & (gui::ModAlt | gui::ModControl))) {
    NRETURN = 0;
    DESTROY();
    return 0;
  }
  return TBDIALOGWINDOW::KEYUP(key, modifiers);
}

void CHOICEWINDOW::on_cell_event(const gui::Event& e) {
  if (e.kind == gui::EventKind::CellDoubleClick && e.control == ODCSELECTIONLIST.get()) {
    Ref<gui::Window> keep(this);
    ODCSELECTIONLIST->CELLDOUBLECLICK();
    return;
  }
  TBDIALOGWINDOW::on_cell_event(e);
}

const rt::ClassInfo& CHOICEWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> CHOICEWINDOW& { return static_cast<CHOICEWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("CHOICEWINDOW", &TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<CHOICEWINDOW>()); })
          .method("USEARRAY",
                  [self](rt::Object& o, Args a) {
                    return Usual(
                        self(o).USEARRAY(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5), arg(a, 6)));
                  })
          .method("SHOW", [self](rt::Object& o, Args a) { return Usual(self(o).SHOW(arg(a, 0))); })
          .method("PBSELECT", [self](rt::Object& o, Args) { self(o).PBSELECT(); return Usual(); })
          .method("CELLDOUBLECLICK", [self](rt::Object& o, Args) { self(o).PBSELECT(); return Usual(); })
          .access("NRETURN", [self](rt::Object& o) { return Usual(self(o).NRETURN); });
  return c;
}

void register_choice_classes() {
  static const bool once = [] {
    rt::register_class(CHOICEWINDOW::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::ui
