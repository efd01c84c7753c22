// The entry form's detail grid and detail window: creating, showing and
// destroying the detail window, the line count, Find, the grid's row
// changes and focus entry, window order between master and detail, and
// where a form opens (TBWINDOWPOS).
//
// The detail grid is read through the names a grid browser answers
// (CURRENTRECNO, PREVRECNO, CURRENTROW, LASTVISIBLEROWNO, LASTVISIBLERECNO,
// GETROWRECT, SELECTORAREA, TBSEARCH) when its class has them; a plain grid
// of the window model answers from its shown rows, its row height and its
// caption height, and has no record selector.
#include <algorithm>

#include "platform/gui/controls.h"
#include "platform/gui/host.h"
#include "platform/gui/shell_window.h"
#include "ui/forms/form.h"
#include "util/messages.h"

namespace quim::ui {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr int kMargin = 5;  // gap between a compact form and its owner's edges

TBFORM& self(rt::Object& o) { return static_cast<TBFORM&>(o); }

bool flag(const Usual& v) { return v.is_logic() && v.as_logic(); }

bool arg_flag(std::span<const Usual> a, std::size_t i) { return i < a.size() && flag(a[i]); }

Usual access_of(rt::Object& o, const char* name) {
  const Symbol s(name);
  if (o.has_access(s) || o.has_method(s)) return o.send(s);
  return Usual();
}

long long_of(const Usual& v) { return v.is_number() ? static_cast<long>(v.as_long()) : 0; }

// A row's rectangle in the grid's client pixels, top-down.
struct RowRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// What placement and the keys need to know of a grid.
struct GridFacts {
  long current_recno = 0;
  long current_row = 0;
  long last_visible_row = 0;
  long last_visible_recno = 0;
  int selector_width = 0;
};

GridFacts grid_facts(Control& grid) {
  GridFacts f;
  if (grid.has_access(Symbol("CURRENTRECNO")) && grid.has_access(Symbol("LASTVISIBLEROWNO"))) {
    f.current_recno = long_of(access_of(grid, "CURRENTRECNO"));
    f.current_row = long_of(access_of(grid, "CURRENTROW"));
    f.last_visible_row = long_of(access_of(grid, "LASTVISIBLEROWNO"));
    f.last_visible_recno = long_of(access_of(grid, "LASTVISIBLERECNO"));
    Usual sel = access_of(grid, "SELECTORAREA");
    if (sel.is_object()) f.selector_width = static_cast<int>(long_of(access_of(*sel.as_object(), "WIDTH")));
    return f;
  }
  if (auto* g = dynamic_cast<gui::Grid*>(&grid)) {
    f.current_row = g->current_row();
    f.current_recno = long_of(g->current_position());
    f.last_visible_row = static_cast<long>(g->rows().size());
    if (!g->rows().empty()) f.last_visible_recno = long_of(g->rows().back().position);
  }
  return f;
}

RowRect row_rect(Control& grid, long row, long recno) {
  RowRect r;
  if (grid.has_method(Symbol("GETROWRECT"))) {
    Array out{Usual(0), Usual(0), Usual(0), Usual(0)};
    grid.send(Symbol("GETROWRECT"), {Usual(row), Usual(recno), Usual(out)});
    r = {static_cast<int>(long_of(out[1])), static_cast<int>(long_of(out[2])), static_cast<int>(long_of(out[3])),
         static_cast<int>(long_of(out[4]))};
    return r;
  }
  if (auto* g = dynamic_cast<gui::Grid*>(&grid)) {
    const long shown = std::max(row, 1L);
    r.left = 0;
    r.right = g->size().width;
    r.top = g->caption_height() + static_cast<int>(shown - 1) * g->row_height();
    r.bottom = r.top + g->row_height();
  }
  return r;
}

// The record number the grid last reported to its form.
std::int64_t prev_recno(TBFORM& form, Control& grid) {
  if (grid.has_access(Symbol("PREVRECNO"))) return long_of(grid.get(Symbol("PREVRECNO")));
  return form.detail_prev_recno;
}

void set_prev_recno(TBFORM& form, Control& grid, std::int64_t recno) {
  if (grid.has_assign(Symbol("PREVRECNO")))
    grid.set(Symbol("PREVRECNO"), Usual(static_cast<long>(recno)));
  else
    form.detail_prev_recno = recno;
}

void info_titled(Window* owner, std::string_view title, std::string_view text) {
  if (gui::has_host())
    gui::host().message_box(owner, text, title, gui::mb::OK | gui::mb::ICONINFORMATION);
  else
    util::info_box(title, text);
}

// The width rule of a compact form over its owner: the form takes the
// owner's width less both margins, or the owner grows to hold the form.
void fit_widths(Window& form, Window& owner) {
  const Dimension fs = form.size();
  const Dimension os = owner.size();
  if (os.width - 2 * kMargin > fs.width)
    form.set_geometry(form.origin(), Dimension{os.width - 2 * kMargin, fs.height});
  else
    owner.set_geometry(owner.origin(), Dimension{fs.width + 2 * kMargin, os.height});
}

Usual point_value(Point p) { return Usual(Array{Usual(p.x), Usual(p.y)}); }

}  // namespace

// ---- the detail window ---------------------------------------------------------

void TBFORM::TBDETAILDISPLAY(bool append, bool del, const Usual&, bool view) {
  Ref<TBFORM> keep(this);
  if (!TBDETAILWINDOW && !TBDETAILWINDOWSYM.empty() && rt::class_exists(TBDETAILWINDOWSYM) && TBDETAILBROWSER) {
    Ref<data::DBFSERVER> server(detail_server());
    TBDETAILWINDOW = TBFORM::create(TBDETAILWINDOWSYM, owner(), Usual(), server,
                                    Usual(Ref<rt::Object>(TBDETAILBROWSER)));
  }
  if (!TBDETAILWINDOW) return;
  set_enabled(false);
  data::DBFSERVER* s = detail_server();
  // The model's grid reads its rows without keeping the server on the
  // current one: put the server there, as a grid browser would have.
  if (auto* g = dynamic_cast<gui::Grid*>(TBDETAILBROWSER.get());
      g && !g->has_access(Symbol("CURRENTRECNO")) && s && s->USED() && !append) {
    const Usual pos = g->current_position();
    if (pos.is_number()) s->GOTO(pos.as_long());
  }
  const std::int64_t recno = s && s->USED() ? s->RECNO() : 0;
  TBDETAILWINDOW->TBDISPLAY(append, del, recno, view);
}

bool TBFORM::TBDETAILVISIBLE() const { return TBDETAILWINDOW && TBDETAILWINDOW->visible(); }

Usual TBFORM::TBDETAILDESTROY() {
  if (!TBDETAILWINDOW) return Usual();
  Ref<TBFORM> detail = TBDETAILWINDOW;
  if (detail->ISDETAIL) {
    detail->TBDETAILDESTROY();
    if (flag(get_if(TBMASTERBROWSER, Symbol("AUTOCLOSESERVER")))) {
      if (data::DBFSERVER* s = detail->detail_server(); s && s->USED()) s->CLOSE();
    }
  }
  detail->DESTROY();
  TBDETAILWINDOW = nullptr;
  return Usual();
}

// ---- the line count and Find ----------------------------------------------------

long TBFORM::DETAILCOUNT() {
  if (!ISDETAIL) info_titled(this, "Eh!", "No Detail Available for DetailCount.");
  return NDETAILCOUNT;
}

long TBFORM::DETAILCOUNT(long n) {
  if (!ISDETAIL) info_titled(this, "Eh!", "No Detail Available for DetailCount.");
  NDETAILCOUNT = std::max(n, 0L);
  return NDETAILCOUNT;
}

bool TBFORM::TBSEARCH() {
  if (!ISDETAIL) return true;
  if (DETAILCOUNT() == 0) {
    info("No Detail to Find");
    return false;
  }
  if (TBDETAILBROWSER && TBDETAILBROWSER->has_method(Symbol("TBSEARCH")))
    return flag(TBDETAILBROWSER->send(Symbol("TBSEARCH")));
  return false;
}

// ---- the grid's moves and focus -------------------------------------------------------

bool TBFORM::CELLSELECT(Control* grid) {
  if (!grid) return true;
  const std::int64_t current = grid_facts(*grid).current_recno;
  if (current != prev_recno(*this, *grid)) {
    TBSHOW();
    set_prev_recno(*this, *grid, current);
  }
  return true;
}

void TBFORM::on_cell_event(const gui::Event& e) {
  TBDATAWINDOW::on_cell_event(e);
  if (e.control && TBDETAILBROWSER && e.control == TBDETAILBROWSER.get()) CELLSELECT(e.control);
}

Ref<rt::Object> TBFORM::OWNERBROWSER() const {
  if (ISMASTER) return TBMASTERWINDOW ? Ref<rt::Object>(TBMASTERWINDOW->TBDETAILBROWSER) : Ref<rt::Object>();
  return TBMASTERBROWSER;
}

bool TBFORM::OWNERBROWSERREFRESH() {
  if (!ISMASTER) return true;
  data::DBFSERVER* s = SERVER();
  const std::int64_t recno = s && s->USED() ? s->RECNO() : 0;
  if (Ref<rt::Object> grid = OWNERBROWSER(); grid && grid->has_method(Symbol("REFRESH")))
    grid->send(Symbol("REFRESH"));
  if (s && s->USED()) {
    s->REFRESH();
    if (!LDELETEMODE) s->GOTO(recno);
  }
  return true;
}

void TBFORM::ACTIVATE() {
  if (ISDETAIL && TBDETAILVISIBLE()) {
    // A click on the master brings its open detail window forward.
    Ref<TBFORM> detail = TBDETAILWINDOW;
    if (auto* shell = dynamic_cast<gui::ShellWindow*>(detail->owner().get()))
      shell->activate_child(*detail);
    else if (!detail->active())
      detail->activate();
    return;
  }
  // A detail window keeps its master directly behind it; the window model
  // keeps no stacking order beyond the active window, so nothing more is
  // needed here.
  TBDATAWINDOW::ACTIVATE();
}

void TBFORM::detail_focus_gained(Control& c) {
  if (!ISDETAIL || EDITFOCUSCHANGEISDISABLE() || !enabled() || !TBDETAILBROWSER) return;
  if (c.name() != TBDETAILBROWSER->name()) return;
  if (APPENDDETAIL && TBTOOLBARISACTIVE(Symbol("TBADD"))) {
    APPENDDETAIL = false;
    if (NDETAILCOUNT == 0) {
      // Opened after the focus event has finished, as the user would.
      Ref<TBFORM> keep(this);
      post([keep] { keep->TBADD(); });
    }
  }
}

bool TBFORM::TABONDTLCANCEL() {
  if (!TBDETAILBROWSER) return true;
  Control* next = nullptr;
  // The next control in the tab order after the grid that can take the focus.
  const auto& list = controls();
  auto at = std::find_if(list.begin(), list.end(), [&](const Ref<Control>& c) { return c.get() == TBDETAILBROWSER.get(); });
  if (at != list.end()) {
    for (auto it = std::next(at); it != list.end(); ++it)
      if ((*it)->can_take_focus() && (*it)->enabled() && (*it)->visible()) {
        next = it->get();
        break;
      }
  }
  if (next && next->kind() != gui::ControlKind::PushButton) {
    Ref<Control> grid = TBDETAILBROWSER;
    // The Tab key's effect on the grid: the focus moves on to the next
    // control in the tab order.
    if (focused() != grid.get()) set_focus(grid.get());
    if (focused() == grid.get()) focus_next();
  }
  return true;
}

// ---- placement -----------------------------------------------------------------------------

bool TBFORM::CHANGETBHEIGHTTOZERO() const {
  if (ISMASTER) return TBMASTERWINDOW && TBMASTERWINDOW->TBDETAILWINDOWATTOP();
  if (flag(get_if(TBMASTERBROWSER, Symbol("DBLIBSTYLE")))) return flag(get_if(TBMASTERBROWSER, Symbol("TBWINDOWATTOP")));
  return false;
}

std::optional<Point> TBFORM::TBWINDOWPOS() {
  if (ISMASTER) {
    Ref<TBFORM> master = TBMASTERWINDOW;
    if (!master) return std::nullopt;
    if (TBTBHEIGHT != 0) return master->origin();
    Ref<Control> grid = master->TBDETAILBROWSER;
    fit_widths(*this, *master);
    const Point m = master->origin();
    if (!grid) return Point{m.x + kMargin, m.y};
    const Point g = grid->origin();
    const int gh = grid->size().height;
    if (master->TBDETAILWINDOWATTOPONGRID()) {
      const GridFacts f = grid_facts(*grid);
      const RowRect r = ISAPPENDMODE() ? row_rect(*grid, f.last_visible_row, f.last_visible_recno)
                                       : row_rect(*grid, f.current_row, f.current_recno);
      return Point{m.x + g.x + r.left, m.y + g.y + gh - r.bottom};
    }
    return Point{m.x + kMargin, m.y + g.y + gh + 2};
  }

  if (!flag(get_if(TBMASTERBROWSER, Symbol("DBLIBSTYLE")))) return std::nullopt;
  auto* table = dynamic_cast<Window*>(TBMASTERBROWSER.get());
  if (!table) return std::nullopt;
  if (!flag(get_if(TBMASTERBROWSER, Symbol("TBWINDOWATTOP")))) return table->origin();
  fit_widths(*this, *table);
  const Point t = table->origin();
  Usual gv = get_if(TBMASTERBROWSER, Symbol("ODCBROWSER"));
  auto* grid = gv.is_object() ? dynamic_cast<Control*>(gv.as_object().get()) : nullptr;
  if (grid && flag(get_if(TBMASTERBROWSER, Symbol("TBWINDOWATTOPONGRID")))) {
    const GridFacts f = grid_facts(*grid);
    RowRect r = ISAPPENDMODE() ? row_rect(*grid, f.last_visible_row, f.last_visible_recno)
                               : row_rect(*grid, f.current_row, f.current_recno);
    r.left -= f.selector_width;
    const Point g = grid->origin();
    return Point{t.x + g.x + r.left, t.y + g.y + grid->size().height - r.bottom};
  }
  return Point{t.x + kMargin, t.y + kMargin};
}

Ref<rt::Object> TBFORM::CREATESLETABLE(Symbol class_name, const Usual& second, const Usual& third,
                                       const Usual& lookup) {
  Usual field = lookup;
  if (field.is_nil()) field = get_if(TBMASTERBROWSER, Symbol("ODCSELECTIONSLE"));
  Ref<rt::Object> w = rt::create_object(class_name);
  if (!w) return w;
  const Usual extra(Array{Usual(true), Usual(true), field, third});
  if (w->has_method(Symbol("INIT")))
    w->send(Symbol("INIT"), {owner() ? Usual(Ref<rt::Object>(owner())) : Usual(), Usual(), second, extra});
  return w;
}

// ---- names -------------------------------------------------------------------------------

rt::ClassInfo&& TBFORM::detail_methods(rt::ClassInfo&& c) {
  return std::move(c)
      .method("TBDETAILDISPLAY",
              [](rt::Object& o, std::span<const Usual> a) {
                self(o).TBDETAILDISPLAY(arg_flag(a, 0), arg_flag(a, 1), Usual(), arg_flag(a, 3));
                return Usual();
              })
      .method("TBDETAILVISIBLE", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).TBDETAILVISIBLE()); })
      .method("TBDETAILDESTROY", [](rt::Object& o, std::span<const Usual>) { return self(o).TBDETAILDESTROY(); })
      .access("DETAILCOUNT", [](rt::Object& o) { return Usual(self(o).DETAILCOUNT()); })
      .assign("DETAILCOUNT",
              [](rt::Object& o, const Usual& v) { self(o).DETAILCOUNT(static_cast<long>(v.is_number() ? v.as_long() : 0)); })
      .method("TBSEARCH", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).TBSEARCH()); })
      .method("CELLSELECT",
              [](rt::Object& o, std::span<const Usual> a) {
                Control* grid = nullptr;
                if (!a.empty() && a[0].is_object()) {
                  Ref<rt::Object> ev = a[0].as_object();
                  grid = dynamic_cast<Control*>(ev.get());
                  if (!grid && ev->has_access(Symbol("CONTROL"))) {
                    Usual c = ev->get(Symbol("CONTROL"));
                    if (c.is_object()) grid = dynamic_cast<Control*>(c.as_object().get());
                  }
                }
                return Usual(self(o).CELLSELECT(grid));
              })
      .access("OWNERBROWSER", [](rt::Object& o) {
        Ref<rt::Object> b = self(o).OWNERBROWSER();
        return b ? Usual(b) : Usual();
      })
      .method("OWNERBROWSERREFRESH", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).OWNERBROWSERREFRESH()); })
      .method("TABONDTLCANCEL", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).TABONDTLCANCEL()); })
      .method("TBWINDOWPOS",
              [](rt::Object& o, std::span<const Usual>) {
                std::optional<Point> p = self(o).TBWINDOWPOS();
                return p ? point_value(*p) : Usual();
              })
      .method("CHANGETBHEIGHTTOZERO",
              [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).CHANGETBHEIGHTTOZERO()); })
      .access("TBDETAILWINDOWATTOP", [](rt::Object& o) { return Usual(self(o).TBDETAILWINDOWATTOP()); })
      .access("TBDETAILWINDOWATTOPONGRID", [](rt::Object& o) { return Usual(self(o).TBDETAILWINDOWATTOPONGRID()); })
      .access("TBDETAILWINDOWORIGIN", [](rt::Object& o) { return point_value(self(o).TBDETAILWINDOWORIGIN()); })
      .method("CREATESLETABLE", [](rt::Object& o, std::span<const Usual> a) {
        auto arg = [&](std::size_t i) { return i < a.size() ? a[i] : Usual(); };
        const Usual cls = arg(0);
        const Symbol name = cls.is_symbol() ? cls.as_symbol() : cls.is_string() ? Symbol(cls.str()) : Symbol();
        Ref<rt::Object> w = self(o).CREATESLETABLE(name, arg(1), arg(2), arg(3));
        return w ? Usual(w) : Usual();
      });
}

}  // namespace quim::ui
