// The browse table: set-up, showing, layout, the command row, activation
// and closing. Keys and the typed search are in table_keys.cpp, the record
// commands and the entry form in table_commands.cpp.
#include "ui/browse/table.h"

#include <algorithm>
#include <cmath>

#include "data/dbfserver.h"
#include "platform/gui/host.h"
#include "platform/gui/shell_window.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "ui/browse/table_internal.h"
#include "ui/windows/bitmaps.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/sizing.h"
#include "util/strings.h"
#include "util/winsize.h"

namespace quim::ui {

using rt::Array;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace table_detail {

bool reports_only() {
  const Usual v = global_value("REPORTSONLY");
  return v.is_logic() && v.as_logic();
}

long screen_width() {
  const Usual v = global_value("SCREENWIDTH");
  return v.is_number() ? v.as_long() : util::screen_scaling().SCREENWIDTH;
}

long screen_height() {
  const Usual v = global_value("SCREENHEIGHT");
  return v.is_number() ? v.as_long() : util::screen_scaling().SCREENHEIGHT;
}

bool resolution_on() {
  const Usual v = global_value("LSETRESOLUTION");
  return v.is_logic() ? v.as_logic() : util::screen_scaling().LSETRESOLUTION;
}

Usual field_get(const Ref<Control>& field, const char* name) {
  const Symbol s(name);
  if (!field) return {};
  try {
    if (field->has_access(s)) return field->get(s);
  } catch (const std::exception&) {
  }
  return {};
}

Usual field_send(const Ref<Control>& field, const char* name, std::initializer_list<Usual> args) {
  const Symbol s(name);
  if (!field || !field->has_method(s)) return {};
  return field->send(s, args);
}

bool truth(const Usual& v) { return v.is_logic() && v.as_logic(); }

std::string text_of(const Usual& v) {
  if (v.is_string()) return std::string(v.as_string());
  if (v.is_nil()) return {};
  return v.str();
}


data::DBFSERVER* as_dbf(util::TableServer* s) { return dynamic_cast<data::DBFSERVER*>(s); }

}  // namespace table_detail

using namespace table_detail;

namespace {

// The list's template: the grid, and above it the selection edit, hidden
// until a selectable list shows it. The grid is the list's first stop.
const gui::ControlTemplate kTableControls[] = {
    {"TBBROWSER", "BROWSER", "", {0, 11, 60, 21}, 0, 0, -1, nullptr, {}, {}, nullptr, "bBrowser"},
    {"TBSINGLELINEEDIT", "SELECTIONSLE", "", {0, 0, 60, 12}, gui::tpl::Hidden | gui::tpl::Disabled},
};

const gui::DialogTemplate& table_template() {
  static const gui::DialogTemplate t{"TBTable", 61, 32, dialog_font(), "Data List", kTableControls};
  return t;
}

int as_int(const Usual& v, int otherwise) { return v.is_number() ? static_cast<int>(v.as_long()) : otherwise; }
std::optional<int> opt_int(const Usual& v) {
  if (v.is_number()) return static_cast<int>(v.as_long());
  return std::nullopt;
}
std::optional<bool> opt_bool(const Usual& v) {
  if (v.is_logic()) return v.as_logic();
  return std::nullopt;
}

TBTABLE& self(rt::Object& o) { return static_cast<TBTABLE&>(o); }
using rt::arg;
Usual obj(rt::Object* o) { return o ? Usual(Ref<rt::Object>(o)) : Usual(); }

ListOptions options_from(std::span<const Usual> a) {
  ListOptions o;
  o.width = opt_int(arg(a, 4));
  o.height = opt_int(arg(a, 5));
  o.freeze = opt_int(arg(a, 6));
  o.mode = opt_int(arg(a, 7));
  if (arg(a, 7).is_symbol() && arg(a, 7).as_symbol() == Symbol("CELL")) o.mode = kGridModeCell;
  o.search_column = opt_int(arg(a, 8));
  o.add = opt_bool(arg(a, 9));
  o.modify = opt_bool(arg(a, 10));
  o.remove = opt_bool(arg(a, 11));
  o.print = opt_bool(arg(a, 12));
  o.print_default = opt_bool(arg(a, 13));
  return o;
}

Ref<util::TableServer> server_arg(const Usual& v) {
  if (!v.is_object()) return {};
  return rt::ref_cast<util::TableServer>(v.as_object());
}

Usual picture(const char* cls) {
  Ref<BITMAP> b = make_bitmap(Symbol(cls));
  return b ? Usual(Ref<rt::Object>(b.get())) : Usual();
}

}  // namespace

// ============================================================ class table

const rt::ClassInfo& TBTABLE::klass() {
  using Args = std::span<const Usual>;
  auto noarg = [](bool (TBTABLE::*m)()) {
    return [m](rt::Object& o, Args) { return Usual((self(o).*m)()); };
  };
  static const rt::ClassInfo c =
      rt::ClassInfo("TBTABLE", &TBDATAWINDOW::klass())
          .factory([] { return Ref<rt::Object>(make_ref<TBTABLE>()); })
          .method("INIT",
                  [](rt::Object& o, Args a) {
                    Ref<Window> owner = a.size() > 0 && a[0].is_object() ? rt::ref_cast<Window>(a[0].as_object())
                                                                         : Ref<Window>();
                    TBTABLE::construct(self(o), owner, arg(a, 1), server_arg(arg(a, 2)), arg(a, 3));
                    return Usual(Ref<rt::Object>(&o));
                  })
          .method("POSTINIT",
                  [](rt::Object& o, Args a) {
                    Ref<Window> owner = arg(a, 0).is_object() ? rt::ref_cast<Window>(arg(a, 0).as_object())
                                                              : Ref<Window>();
                    return Usual(self(o).POSTINIT(owner, arg(a, 1), server_arg(arg(a, 2)), arg(a, 3), options_from(a)));
                  })
          .method("SHOW",
                  [](rt::Object& o, Args a) {
                    if (a.empty() || a[0].is_nil())
                      self(o).SHOW();
                    else
                      self(o).SHOW(as_int(a[0], 0));
                    return Usual(true);
                  })
          .method("SHOWOLD", noarg(&TBTABLE::SHOWOLD))
          .method("TBSHOW", [](rt::Object& o, Args) { return Usual(self(o).TBSHOW()); })
          .method("ADDTOOLBAR", noarg(&TBTABLE::ADDTOOLBAR))
          .method("RESIZEBROWSER", noarg(&TBTABLE::RESIZEBROWSER))
          .method("REPOSITIONFORSLE",
                  [](rt::Object& o, Args a) {
                    auto* c = arg(a, 0).is_object() ? dynamic_cast<Control*>(arg(a, 0).as_object().get()) : nullptr;
                    return Usual(c ? self(o).REPOSITIONFORSLE(*c) : false);
                  })
          .method("DEACTIVATE", [](rt::Object& o, Args) { return Usual(self(o).DEACTIVATE()); })
          .method("QUERYCLOSE", [](rt::Object& o, Args) { return Usual(self(o).QUERYCLOSE()); })
          .method("DESTROY", [](rt::Object& o, Args) { self(o).DESTROY(); return Usual(); })
          .method("ABNORMALDESTROY", noarg(&TBTABLE::ABNORMALDESTROY))
          .method("SETFOCUSTOPREVIEWWINDOW", noarg(&TBTABLE::SETFOCUSTOPREVIEWWINDOW))
          .method("ENABLEADDBUTTON", noarg(&TBTABLE::ENABLEADDBUTTON))
          .method("DISABLEADDBUTTON", noarg(&TBTABLE::DISABLEADDBUTTON))
          .method("ENABLEMODIFYBUTTON", noarg(&TBTABLE::ENABLEMODIFYBUTTON))
          .method("DISABLEMODIFYBUTTON", noarg(&TBTABLE::DISABLEMODIFYBUTTON))
          .method("ENABLEREMOVEBUTTON", noarg(&TBTABLE::ENABLEREMOVEBUTTON))
          .method("DISABLEREMOVEBUTTON", noarg(&TBTABLE::DISABLEREMOVEBUTTON))
          .method("ENABLEPRINTBUTTON", noarg(&TBTABLE::ENABLEPRINTBUTTON))
          .method("DISABLEPRINTBUTTON", noarg(&TBTABLE::DISABLEPRINTBUTTON))
          .method("ENABLEF2EDITBUTTON", noarg(&TBTABLE::ENABLEF2EDITBUTTON))
          .method("DISABLEF2EDITBUTTON", noarg(&TBTABLE::DISABLEF2EDITBUTTON))
          .method("ENABLEORDERBUTTON", noarg(&TBTABLE::ENABLEORDERBUTTON))
          .method("DISABLEORDERBUTTON", noarg(&TBTABLE::DISABLEORDERBUTTON))
          // keys and search
          .method("KEYDOWN",
                  [](rt::Object& o, Args a) {
                    return Usual(static_cast<long>(self(o).KEYDOWN(as_int(arg(a, 0), 0), late::modifiers_arg(arg(a, 1)))));
                  })
          .method("KEYUP",
                  [](rt::Object& o, Args a) {
                    return Usual(static_cast<long>(self(o).KEYUP(as_int(arg(a, 0), 0), late::modifiers_arg(arg(a, 1)))));
                  })
          .method("KEYCHAR",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).KEYCHAR(as_int(arg(a, 0), 0), late::modifiers_arg(arg(a, 1))));
                  })
          .access("SEARCHVALUE", [](rt::Object& o) { return Usual(self(o).SEARCHVALUE()); })
          .assign("SEARCHVALUE", [](rt::Object& o, const Usual& v) { self(o).SEARCHVALUE(text_of(v)); })
          .access("TAG", [](rt::Object& o) { return Usual(self(o).TAG()); })
          .access("ORDERKEYVAL", [](rt::Object& o) { return self(o).ORDERKEYVAL(); })
          .method("SEEK", [](rt::Object& o, Args a) { return Usual(self(o).SEEK(arg(a, 0))); })
          .method("TBSEARCH", [](rt::Object& o, Args) { return self(o).TBSEARCH(); })
          .method("CELLEDIT",
                  [](rt::Object& o, Args a) {
                    return self(o).CELLEDIT(as_int(arg(a, 0), 0), as_int(arg(a, 1), 0), as_int(arg(a, 2), 0));
                  })
          .method("TBF2EDIT", noarg(&TBTABLE::TBF2EDIT))
          // record commands
          .method("TBADD", [](rt::Object& o, Args) { return Usual(self(o).TBADD()); })
          .method("TBMODIFY", [](rt::Object& o, Args) { return Usual(self(o).TBMODIFY()); })
          .method("TBREMOVE", [](rt::Object& o, Args) { return Usual(self(o).TBREMOVE()); })
          .method("TBVIEW", [](rt::Object& o, Args) { return Usual(self(o).TBVIEW()); })
          .method("TBWINDOWDISPLAY",
                  [](rt::Object& o, Args a) {
                    self(o).TBWINDOWDISPLAY(truth(arg(a, 0)), truth(arg(a, 1)), arg(a, 2), truth(arg(a, 3)));
                    return Usual();
                  })
          .method("TBWINDOWSERVER", [](rt::Object& o, Args) { return obj(self(o).TBWINDOWSERVER().get()); })
          .method("TBDISPLAY", [](rt::Object& o, Args) { self(o).TBDISPLAY(); return Usual(); })
          .method("TBSELECT", [](rt::Object& o, Args) { return Usual(self(o).TBSELECT()); })
          .method("CELLDOUBLECLICK", [](rt::Object& o, Args) { return Usual(self(o).CELLDOUBLECLICK()); })
          .method("CELLSELECT", [](rt::Object& o, Args) { return Usual(self(o).CELLSELECT()); })
          .method("TBEXIT", [](rt::Object& o, Args) { return Usual(self(o).TBEXIT()); })
          .method("TBORDER", [](rt::Object& o, Args) { return self(o).TBORDER(); })
          .method("TBPRINT", [](rt::Object& o, Args) { return Usual(self(o).TBPRINT()); })
          .method("TBPRINTDEFAULT", noarg(&TBTABLE::TBPRINTDEFAULT))
          .method("TBVIEWLOG", noarg(&TBTABLE::TBVIEWLOG))
          // accesses
          .access("AUTOCLOSESERVER", [](rt::Object& o) { return Usual(self(o).AUTOCLOSESERVER()); })
          .access("BROWSERPOS", [](rt::Object& o) { return Usual(static_cast<long>(self(o).BROWSERPOS())); })
          .assign("BROWSERPOS", [](rt::Object& o, const Usual& v) { self(o).BROWSERPOS(as_int(v, 0)); })
          .access("SELECTABLE", [](rt::Object& o) { return Usual(self(o).SELECTABLE()); })
          .assign("SELECTABLE", [](rt::Object& o, const Usual& v) { self(o).SELECTABLE(truth(v)); })
          .access("SELECTBYENTER", [](rt::Object& o) { return Usual(self(o).SELECTBYENTER()); })
          .assign("SELECTBYENTER", [](rt::Object& o, const Usual& v) { self(o).SELECTBYENTER(truth(v)); })
          .access("ISEOF", [](rt::Object& o) { return Usual(self(o).ISEOF()); })
          .access("ALLOWNEW", [](rt::Object& o) { return Usual(self(o).ALLOWNEW()); })
          .access("LKEYDOWN", [](rt::Object& o) { return Usual(self(o).LKEYDOWN()); })
          .access("OPRINTINGREPORT", [](rt::Object& o) { return self(o).OPRINTINGREPORT(); })
          .access("TTBTABLEATOMID", [](rt::Object& o) { return Usual(Ref<rt::Object>(&o)); })
          .access("TBWINDOWATTOP", [](rt::Object& o) { return Usual(self(o).TBWINDOWATTOP()); })
          .access("TBWINDOWATTOPONGRID", [](rt::Object& o) { return Usual(self(o).TBWINDOWATTOPONGRID()); })
          .assign("MENU", [](rt::Object& o, const Usual& v) { self(o).MENU(v); })
          // instance variables other code reads or sets by name
          .ivar("ODCBROWSER", [](rt::Object& o) { return obj(self(o).ODCBROWSER.get()); },
                [](rt::Object&, const Usual&) {})
          .ivar("ODCSELECTIONSLE", [](rt::Object& o) { return obj(self(o).ODCSELECTIONSLE.get()); },
                [](rt::Object&, const Usual&) {})
          .ivar("TBWINDOW", [](rt::Object& o) { return obj(self(o).TBWINDOW.get()); },
                [](rt::Object& o, const Usual& v) { self(o).TBWINDOW = v.is_object() ? v.as_object() : Ref<rt::Object>(); })
          .ivar("TBWINDOWSYM", [](rt::Object& o) { return Usual(self(o).TBWINDOWSYM); },
                [](rt::Object& o, const Usual& v) { self(o).TBWINDOWSYM = v.is_symbol() ? v.as_symbol() : Symbol(); })
          .ivar("FOREIGNSLE", [](rt::Object& o) { return obj(self(o).FOREIGNSLE.get()); },
                [](rt::Object& o, const Usual& v) {
                  self(o).FOREIGNSLE = v.is_object() ? rt::ref_cast<Control>(v.as_object()) : Ref<Control>();
                })
          .ivar("ODTLSEARCHCOLUMN", [](rt::Object& o) { return obj(self(o).ODTLSEARCHCOLUMN.get()); },
                [](rt::Object& o, const Usual& v) {
                  self(o).ODTLSEARCHCOLUMN = v.is_object() ? rt::ref_cast<SEARCHCOLUMN>(v.as_object()) : Ref<SEARCHCOLUMN>();
                })
          .ivar("DBLIBSTYLE", [](rt::Object& o) { return Usual(self(o).DBLIBSTYLE); },
                [](rt::Object& o, const Usual& v) { self(o).DBLIBSTYLE = truth(v); })
          .ivar("READONLY", [](rt::Object& o) { return Usual(self(o).READONLY); },
                [](rt::Object& o, const Usual& v) { self(o).READONLY = truth(v); })
          .ivar("TBDIRECTADDFLAG", [](rt::Object& o) { return Usual(self(o).TBDIRECTADDFLAG); },
                [](rt::Object& o, const Usual& v) { self(o).TBDIRECTADDFLAG = truth(v); })
          .ivar("QUERYFLAG", [](rt::Object& o) { return Usual(self(o).QUERYFLAG); },
                [](rt::Object& o, const Usual& v) { self(o).QUERYFLAG = truth(v); })
          .ivar("LSETRESOLUTION", [](rt::Object& o) { return Usual(self(o).LSETRESOLUTION); },
                [](rt::Object& o, const Usual& v) { self(o).LSETRESOLUTION = truth(v); })
          .ivar("LPICKED", [](rt::Object& o) { return Usual(self(o).LPICKED); },
                [](rt::Object& o, const Usual& v) { self(o).LPICKED = truth(v); })
          .ivar("LF2EDITENABLED", [](rt::Object& o) { return Usual(self(o).LF2EDITENABLED); },
                [](rt::Object& o, const Usual& v) { self(o).LF2EDITENABLED = truth(v); })
          .ivar("PFILTER", [](rt::Object& o) { return self(o).PFILTER; },
                [](rt::Object& o, const Usual& v) { self(o).PFILTER = v; });
  return c;
}

void register_table_classes() { rt::register_class(TBTABLE::klass()); }

TBTABLE::TBTABLE() = default;
TBTABLE::~TBTABLE() = default;

util::TableServer* TBTABLE::server() const { return ODCBROWSER ? ODCBROWSER->SERVER().get() : nullptr; }

// ============================================================ set-up

void TBTABLE::construct(TBTABLE& t, Ref<Window> owner, const Usual& id, Ref<util::TableServer> server,
                        const Usual& extra, const ListOptions& options) {
  Ref<TBTABLE> keep(&t);
  t.PREINIT(owner, id, server, extra);
  t.build_template();
  t.INIT();
  if (server) {
    t.USE(Ref<rt::Object>(server.get()));
    if (!t.ODCBROWSER->SERVER()) t.ODCBROWSER->USEWITHFS(server);
  }
  t.POSTINIT(owner, id, server, extra, options);
}

Ref<TBTABLE> TBTABLE::create(Symbol class_name, Ref<Window> owner, const Usual& id, Ref<util::TableServer> server,
                             const Usual& extra) {
  Ref<TBTABLE> t = rt::ref_cast<TBTABLE>(rt::create_object(class_name));
  if (t) construct(*t, std::move(owner), id, std::move(server), extra);
  return t;
}

void TBTABLE::construct_by_name(Ref<Window> owner) { construct(*this, std::move(owner), {}, {}, {}); }

void TBTABLE::PREINIT(Ref<Window> owner, const Usual&, const Ref<util::TableServer>&, const Usual& extra) {
  if (extra.is_array() && extra.as_array().size() > 2) {
    const Usual third = extra.as_array()[3];
    if (third.is_object() && dynamic_cast<TBSINGLELINEEDIT*>(third.as_object().get())) READONLY = true;
  }
  STOPEDITCHANGE();
  TBDATAWINDOW::PREINIT(std::move(owner));
}

void TBTABLE::build_template() {
  ui::build_template(*this, table_template(), [this](const gui::ControlTemplate& t) -> Ref<Control> {
    if (t.klass == "TBBROWSER") {
      ODCBROWSER = make_ref<TBBROWSER>(t.name);
      return ODCBROWSER;
    }
    if (t.klass == "TBSINGLELINEEDIT") {
      ODCSELECTIONSLE = make_ref<TBSINGLELINEEDIT>(t.name);
      return ODCSELECTIONSLE;
    }
    return {};
  });
  ODCBROWSER->INIT(*this, ODCBROWSER->origin(), ODCBROWSER->size());
  ODCBROWSER->VIEWLOGICAS = Symbol("CHECKBOX");
  HYPERLABEL(data::make_label(Symbol("TBTABLE"), "Data List", {}, "HelpContext"));
}

bool TBTABLE::POSTINIT(Ref<Window>, const Usual&, const Ref<util::TableServer>&, const Usual& extra,
                       ListOptions o) {
  const bool ro = reports_only();
  const bool as_dialog = ASDIALOG();
  const int mode = o.mode.value_or(kGridModeStandard);
  LADDENABLED = o.add.value_or(true) && !ro && !as_dialog;
  LMODIFYENABLED = o.modify.value_or(true) && !ro && !as_dialog;
  LREMOVEENABLED = o.remove.value_or(true) && !ro && !as_dialog;
  LVIEWLOGENABLED = has_method(Symbol("VIEWLOGDESC")) && !as_dialog;
  LPRINTENABLED = o.print.value_or(true) && !as_dialog;
  LPRINTDEFAULTENABLED = o.print_default.value_or(true);

  int height = 0;
  if (extra.is_array()) {
    const Array& a = extra.as_array();
    if (a.size() >= 1 && a[1].is_logic()) SELECTABLE_ = a[1].as_logic();
    if (a.size() >= 2 && a[2].is_logic()) SELECTBYENTER_ = a[2].as_logic();
    if (a.size() >= 3 && a[3].is_object()) {
      if (auto* sle = dynamic_cast<TBSINGLELINEEDIT*>(a[3].as_object().get())) {
        FOREIGNSLE = Ref<Control>(sle);
        SELECTABLE_ = SELECTBYENTER_ = true;
        READONLY = true;
        height = 200;
      }
    }
    if (a.size() >= 4 && !FOREIGNSLE && server() && !a[4].is_nil()) {
      if (auto* d = as_dbf(server()))
        d->SETORDER(a[4]);
      else
        server()->SETORDER(a[4]);
      server()->GOTOP();
      ODCBROWSER->go_top();
    }
  }
  if (!height) height = 450;
  if (o.height) height = *o.height;

  OENTRYMENU = make_ref<TBENTRY>();
  ODCBROWSER->set_context_menu(Ref<gui::Menu>(OENTRYMENU.get()));

  std::optional<int> freeze = o.freeze;
  int list_mode = mode;
  if (SELECTABLE_) {
    if (FOREIGNSLE && SELECTBYENTER_) {
      ENABLESYSTEMMENU(false);
      ENABLEBORDER(0);
      ENABLEMAXBOX(false);
    }
    search_column_ = o.search_column.value_or(1);
    TBDATACOLUMN* col = ODCBROWSER->GETOPENCOLUMN(static_cast<std::size_t>(std::max(1, search_column_)));
    if (col)
      ODCSELECTIONSLE->set_geometry(ODCSELECTIONSLE->origin(),
                                    gui::Dimension{col->WIDTH(), ODCSELECTIONSLE->size().height});
    if (!freeze) freeze = search_column_;
    if (!FOREIGNSLE) {
      ODCSELECTIONSLE->set_visible(true);
      ODCSELECTIONSLE->set_enabled(true);
      if (col) ODCSELECTIONSLE->FIELDSPEC(col->FIELDSPECEXPLICIT());
    } else {
      const Usual fs = field_get(FOREIGNSLE, "FIELDSPEC");
      if (fs.is_object()) ODCSELECTIONSLE->FIELDSPEC(rt::ref_cast<data::FIELDSPEC>(fs.as_object()));
    }
    list_mode = kGridModeCell;
    if (!FOREIGNSLE) {
      freeze = std::max(*freeze, search_column_);
      int x = ODCSELECTIONSLE->origin().x;
      for (int i = 1; i < search_column_; ++i)
        if (TBDATACOLUMN* c = ODCBROWSER->GETOPENCOLUMN(static_cast<std::size_t>(i))) x += c->WIDTH() + 1;
      ODCBROWSER->set_current_column(search_column_);
      ODCSELECTIONSLE->set_geometry(gui::Point{x + 16, ODCSELECTIONSLE->origin().y - 2}, ODCSELECTIONSLE->size());
    }
  }

  // Width.
  const int min_width = 9 * static_cast<int>(TBTBWIDTH) + 60;
  const bool has_columns = ODCBROWSER->COLUMNOPENCOUNT() > 0;
  const long total = ODCBROWSER->TOTALCOLUMNWIDTH();
  int width = 0;
  if (o.width) {
    width = std::max(*o.width, min_width);
  } else if (has_columns) {
    width = FOREIGNSLE ? std::max(400, min_width) : std::max(static_cast<int>(std::min<long>(700, total + 35)), min_width);
  } else {
    width = 700;
  }
  if (has_columns && total < width - 35) {
    TBDATACOLUMN* last = ODCBROWSER->GETOPENCOLUMN(ODCBROWSER->COLUMNOPENCOUNT());
    last->WIDTH(static_cast<int>(last->WIDTH() + (width - total - 62)));
    ODCBROWSER->FORMATCOLUMN(*last, Usual());  // the grid takes the new width
  }

  if (LAUTORESIZE) {
    NBROWSERMINWIDTH = ODCBROWSER->size().width;
    NBROWSERMINHEIGHT = ODCBROWSER->size().height + static_cast<int>(TBTBHEIGHT) + 5;
    NMARGINWIDTH = size().width - ODCBROWSER->size().width;
    NMARGINHEIGHT = size().height - NBROWSERMINHEIGHT + 7;
    if (SELECTABLE_) NMARGINHEIGHT += FOREIGNSLE ? -20 : ODCSELECTIONSLE->size().height + 4;
    RESIZEBROWSER();
  }

  width = std::min(width, static_cast<int>(screen_width()) - 8);
  height = std::min(height, static_cast<int>(screen_height()) - 96);
  ODESIGNSIZE = gui::Dimension{width, height};
  set_geometry(origin(), *ODESIGNSIZE);

  if (freeze) ODCBROWSER->FREEZE(*freeze);
  ODCBROWSER->FORMATVIEW(1, Usual(), {}, {}, {}, Usual(Array{Usual("Microsoft Sans Sarif"), Usual(8L)}));
  ODCBROWSER->FORMATVIEW(2, Usual(), {}, {}, {}, Usual(Array{Usual("Microsoft Sans Sarif"), Usual(9L)}));
  SYMCURRENTMODE = list_mode;
  ODCBROWSER->CURRENTMODE = list_mode;
  ODCBROWSER->VERTICALSCROLLBARMODE = Symbol("ALWAYS");
  ODCBROWSER->set_empty_text(LADDENABLED ? "No Records! Click <Add> for New Record" : "No Records!");

  if (LSETRESOLUTION) {
    MYWINDOWSIZE(this);
    // The list stays within the screen once scaled, as before: the grid
    // scrolls what it cannot show.
    const gui::Dimension scaled = size();
    const gui::Dimension fitted{std::min(scaled.width, std::max(width, static_cast<int>(screen_width()) - 8)),
                                std::min(scaled.height, std::max(height, static_cast<int>(screen_height()) - 96))};
    if (fitted != scaled) set_geometry(origin(), fitted);
  }
  if (LAUTORESIZE) RESIZEBROWSER();
  TBDATAWINDOW::POSTINIT();
  return true;
}

// ============================================================ showing

void TBTABLE::SHOW() { SHOW(0); }

void TBTABLE::SHOW(int) {
  if (destroyed()) return;
  Ref<TBTABLE> keep(this);
  if (FOREIGNSLE) {
    show_lookup();
    return;
  }
  ADDTOOLBAR();
  if (!TBWINDOW) SHOWINCENTER();
  if (TBDIRECTADDFLAG && TBTOOLBARISACTIVE(Symbol("TBADD")) && !TBWINDOW) {
    TBDIRECTADDFLAG = false;
    TBADD();
    if (TBWINDOW && form_visible()) return;
  }
  if (ODTLSEARCHCOLUMN && TBTOOLBARISACTIVE(Symbol("TBVIEW")) && !TBWINDOW) {
    TBVIEW();
    if (TBWINDOW && form_visible()) return;
  }
  if (SELECTABLE_) SEARCHVALUE(SEARCHVALUE());
  TBDATAWINDOW::SHOW();
  if (!focused() && ODCBROWSER->visible()) set_focus(ODCBROWSER.get());
}

void TBTABLE::show_lookup() {
  Ref<Control> field = FOREIGNSLE;
  if (Window* fo = field->owner()) fo->set_enabled(true);
  ADDTOOLBAR();
  REPOSITIONFORSLE(*field);
  std::string text = rtrim(text_of(field->value()));
  if (!text.empty() && text.back() == '_') text.pop_back();
  SEARCHVALUE(text);
  const std::string key = rt::upper_ascii(TAG() + SEARCHVALUE());
  util::TableServer* s = server();
  if (field->has_method(Symbol("SERVERSEEK")))
    field->send(Symbol("SERVERSEEK"), {Usual(key), Usual(true)});
  else if (s)
    s->SEEK(Usual(key), true);
  if (s && s->EOF_()) s->GOBOTTOM();
  if (s) ODCBROWSER->FOLLOWSERVER();
  TBDATAWINDOW::SHOW();
  set_focus(ODCBROWSER.get());
}

// ============================================================ command row

bool TBTABLE::ADDTOOLBAR() {
  if (NTBBUTTONS > 0) return true;
  const Usual tab(!FOREIGNSLE);
  bool scoped = false;
  if (auto* d = as_dbf(server()); d && d->USED()) {
    scoped = d->scoped();
  }
  auto add = [&](const char* caption, const char* command, const char* hint, const char* bitmap) {
    TBTOOLBARADD(caption, Symbol(command), Usual(hint), picture(bitmap), tab, Usual(false));
  };
  if (LADDENABLED)
    add("&Add", "TBADD", "Alt+A => Add New Record", "BMPTBADD");
  else
    OENTRYMENU->DISABLEADDBUTTON();
  if (LMODIFYENABLED)
    add("&Modify", "TBMODIFY", "Alt+M => Edit This Record", "BMPTBMODIFY");
  else
    OENTRYMENU->DISABLEMODIFYBUTTON();
  if (LREMOVEENABLED)
    add("&Remove", "TBREMOVE", "Alt+R => Delete This Record", "BMPTBREMOVE");
  else
    OENTRYMENU->DISABLEREMOVEBUTTON();
  if (LADDENABLED || LMODIFYENABLED || LREMOVEENABLED) add("&View", "TBVIEW", "Alt+V => View this Record", "BMPTBVIEW");
  if (LPRINTENABLED)
    add("&Print", "TBPRINT", "Alt+P => Print", "BMPTBPRINT");
  else
    OENTRYMENU->DISABLEPRINTBUTTON();
  add("E&xit", "TBEXIT", "Alt+X => Exit from this Window", "BMPTBEXIT");
  TBTOOLBARADDGAP();
  if (!FOREIGNSLE && !scoped) add("&Index", "TBORDER", "Alt+I => Change Index Order", "BMPTBORDER");
  if (!ASDIALOG()) add("&Find", "TBSEARCH", "Alt+F => Find Particular Record", "BMPTBSEARCH");
  if (FOREIGNSLE || SELECTBYENTER_) add("&Select", "TBSELECT", "Alt+S => Select This Record", "BMPTBSELECT");
  if (LF2EDITENABLED)
    add("F2", "TBF2EDIT", "F2 => Edit Current Cell", "NF2");
  else
    OENTRYMENU->DISABLEF2EDITBUTTON();
  if (LPRINTDEFAULTENABLED)
    OENTRYMENU->ENABLEPRINTDEFAULTBUTTON();
  else
    OENTRYMENU->DISABLEPRINTDEFAULTBUTTON();
  TBTOOLBARSHOW();
  return true;
}

bool TBTABLE::switch_button(Symbol command, bool flag, bool enable, void (TBENTRY::*menu_op)()) {
  if (!flag) return true;
  if (enable)
    TBTOOLBARENABLE(command);
  else
    TBTOOLBARDISABLE(command);
  if (OENTRYMENU) (OENTRYMENU.get()->*menu_op)();
  return true;
}

bool TBTABLE::ENABLEADDBUTTON() { return switch_button(Symbol("TBADD"), LADDENABLED, true, &TBENTRY::ENABLEADDBUTTON); }
bool TBTABLE::DISABLEADDBUTTON() { return switch_button(Symbol("TBADD"), LADDENABLED, false, &TBENTRY::DISABLEADDBUTTON); }
bool TBTABLE::ENABLEMODIFYBUTTON() {
  return switch_button(Symbol("TBMODIFY"), LMODIFYENABLED, true, &TBENTRY::ENABLEMODIFYBUTTON);
}
bool TBTABLE::DISABLEMODIFYBUTTON() {
  return switch_button(Symbol("TBMODIFY"), LMODIFYENABLED, false, &TBENTRY::DISABLEMODIFYBUTTON);
}
bool TBTABLE::ENABLEREMOVEBUTTON() {
  return switch_button(Symbol("TBREMOVE"), LREMOVEENABLED, true, &TBENTRY::ENABLEREMOVEBUTTON);
}
bool TBTABLE::DISABLEREMOVEBUTTON() {
  return switch_button(Symbol("TBREMOVE"), LREMOVEENABLED, false, &TBENTRY::DISABLEREMOVEBUTTON);
}
bool TBTABLE::ENABLEPRINTBUTTON() {
  return switch_button(Symbol("TBPRINT"), LPRINTENABLED, true, &TBENTRY::ENABLEPRINTBUTTON);
}
bool TBTABLE::DISABLEPRINTBUTTON() {
  return switch_button(Symbol("TBPRINT"), LPRINTENABLED, false, &TBENTRY::DISABLEPRINTBUTTON);
}
bool TBTABLE::ENABLEF2EDITBUTTON() {
  return switch_button(Symbol("TBF2EDIT"), LF2EDITENABLED, true, &TBENTRY::ENABLEF2EDITBUTTON);
}
bool TBTABLE::DISABLEF2EDITBUTTON() {
  return switch_button(Symbol("TBF2EDIT"), LF2EDITENABLED, false, &TBENTRY::DISABLEF2EDITBUTTON);
}
bool TBTABLE::ENABLEORDERBUTTON() {
  return switch_button(Symbol("TBORDER"), LADDENABLED, true, &TBENTRY::ENABLEORDERBUTTON);
}
bool TBTABLE::DISABLEORDERBUTTON() {
  return switch_button(Symbol("TBORDER"), LADDENABLED, false, &TBENTRY::DISABLEORDERBUTTON);
}

// ============================================================ layout

bool TBTABLE::RESIZEBROWSER() {
  if (!ODCBROWSER) return false;
  const int bar = static_cast<int>(TBTBHEIGHT);
  const gui::Point at{1, bar + 7 + BROWSERPOS_};
  // The window's size is its client area (the frame lies outside it), so
  // the grid takes the margins measured at set-up and no allowance for a
  // frame: it and its scroll bar end inside the window. Its top edge, and
  // the selection edit above it, stay below the window's; a window made
  // smaller than its set-up size keeps the grid at its smallest.
  const int w = std::max(NBROWSERMINWIDTH, size().width - NMARGINWIDTH);
  const int least = NBROWSERMINHEIGHT - (bar + 5) - BROWSERPOS_;
  const int above = ODCSELECTIONSLE && ODCSELECTIONSLE->visible() ? ODCSELECTIONSLE->size().height + 2 : 0;
  const int room = size().height - 1 - at.y - above;
  const int wanted = std::max(NBROWSERMINHEIGHT, size().height - NMARGINHEIGHT) - (bar + 5) - BROWSERPOS_;
  const int h = std::max(std::min(wanted, room), least);
  const bool resized = ODCBROWSER->size() != gui::Dimension{w, h};
  ODCBROWSER->set_geometry(at, gui::Dimension{w, h});
  if (resized) {
    ODCBROWSER->geometry_changed();
    TBTOOLBARSHOW();
  }
  // The selection edit stands just above the grid, over the search column.
  if (ODCSELECTIONSLE)
    ODCSELECTIONSLE->set_geometry(gui::Point{ODCSELECTIONSLE->origin().x, at.y + h + 2}, ODCSELECTIONSLE->size());
  return true;
}

bool TBTABLE::RESIZE(const gui::Event&) {
  if (ODCBROWSER && LAUTORESIZE && ODESIGNSIZE) RESIZEBROWSER();
  return true;
}

void TBTABLE::on_resize(const gui::Event& e) {
  TBDATAWINDOW::on_resize(e);
  RESIZE(e);
}

// ============================================================ activation

void TBTABLE::ACTIVATE() {
  if (DBLIBSTYLE && form_visible()) {
    if (auto* f = dynamic_cast<Window*>(TBWINDOW.get())) f->activate();
    return;
  }
  if (ODCBROWSER) ODCBROWSER->refresh();
  TBDATAWINDOW::ACTIVATE();
}

bool TBTABLE::DEACTIVATE() {
  if (FOREIGNSLE && visible()) DESTROY();
  return true;
}

void TBTABLE::on_activate(const gui::Event& e) { TBDATAWINDOW::on_activate(e); }

void TBTABLE::on_deactivate(const gui::Event& e) {
  TBDATAWINDOW::on_deactivate(e);
  DEACTIVATE();
}

// ============================================================ closing

bool TBTABLE::QUERYCLOSE() {
  Ref<TBTABLE> keep(this);
  TBDATAWINDOW::QUERYCLOSE();
  if (FOREIGNSLE) {
    // A lookup list is hidden and kept for the next look-up, never destroyed
    // by the close box.
    TBEXIT();
    return false;
  }
  return close_form();
}

bool TBTABLE::ABNORMALDESTROY() { return TBEXIT(); }

void TBTABLE::DESTROY() {
  if (destroyed() || in_destroy_) return;
  Ref<TBTABLE> keep(this);
  // A cell edit still open is abandoned: its editor goes with the list.
  if (cell_edit_.active) end_cell_edit(Usual(), false);
  if (FOREIGNSLE) {
    lookup_hand_back();
    return;
  }
  in_destroy_ = true;
  restore_filter();
  if (TBWINDOW) {
    if (auto* w = dynamic_cast<Window*>(TBWINDOW.get()); w && !w->destroyed()) w->DESTROY();
    TBWINDOW = nullptr;
  }
  if (OTBWINDOWSERVER) {
    OTBWINDOWSERVER->CLOSE();
    OTBWINDOWSERVER = nullptr;
  }
  if (AUTOCLOSESERVER_ && server()) {
    auto* d = as_dbf(server());
    if (!d || d->USED()) server()->CLOSE();
  }
  if (ODCBROWSER) ODCBROWSER->set_context_menu(nullptr);
  // The column captions the grid showed in the status bar go with the
  // list, as a look-up list clears them when it hands back.
  status_message("");
  TBDATAWINDOW::DESTROY();
  in_destroy_ = false;
}

void TBTABLE::lookup_hand_back() {
  Ref<Control> field = FOREIGNSLE;
  HIDE();
  Window* fo = field->owner();
  if (fo) {
    fo->set_enabled(true);
    // A form in the shell is made the shell's active child, so that the
    // keyboard comes back to it and not to the list just hidden.
    if (auto* shell = dynamic_cast<gui::ShellWindow*>(fo->owner().get()))
      shell->activate_child(*fo);
    else
      fo->activate();
    fo->set_focus(field.get());
  }
  const std::string text = SEARCHVALUE();
  if (auto* tc = dynamic_cast<TEXTCONTROL*>(field.get()))
    tc->VALUE(Usual(text));
  else
    field->set_value(Usual(text));
  const std::string key = rtrim(text_of(ORDERKEYVAL()));
  if (rtrim(text) == key || ALLOWNEW()) {
    field_send(field, "CLOSETABLE", {});
    if (LPICKED && truth(field_get(field, "LOSTFOCUSONDOUBLECLICK")) && LKEYDOWN() && fo) {
      gui::WeakWindow weak = fo->weak();
      Ref<Control> f = field;
      fo->post([weak, f] {
        if (Window* w = weak.lock()) {
          if (w->focused() != f.get()) w->set_focus(f.get());
          w->key_down(gui::vk::RETURN);
        }
      });
    }
    LPICKED = false;
  } else {
    field_send(field, "CLOSETABLE", {});
    std::string lead = text;
    lead.erase(0, lead.find_first_not_of(' '));
    const int from = static_cast<int>(rtrim(text).size());
    const int to = static_cast<int>(rtrim(lead).size());
    if (auto* tc = dynamic_cast<TEXTCONTROL*>(field.get())) {
      if (fo) {
        gui::WeakWindow weak = fo->weak();
        Ref<Control> f = field;
        fo->post([weak, f, from, to] {
          if (weak.lock()) static_cast<TEXTCONTROL*>(f.get())->set_selection_range(from, to);
        });
      } else {
        tc->set_selection_range(from, to);
      }
    }
  }
  if (fo) fo->drain_posted();
}

bool TBTABLE::SETFOCUSTOPREVIEWWINDOW() {
  const Usual report = OPRINTINGREPORT();
  if (!report.is_object()) return true;
  Ref<rt::Object> r = report.as_object();
  if (!r->has_access(Symbol("OPREVIEWWINDOW"))) return true;
  const Usual pv = r->get(Symbol("OPREVIEWWINDOW"));
  if (auto* w = pv.is_object() ? dynamic_cast<Window*>(pv.as_object().get()) : nullptr; w && w->visible())
    w->activate();
  return true;
}

Usual TBTABLE::MENU(const Usual&) {
  Usual shell;
  if (framework_services().main_window) {
    if (rt::Object* m = framework_services().main_window(); m && m->has_access(Symbol("MENU")))
      shell = m->get(Symbol("MENU"));
  }
  return TBDATAWINDOW::MENU(shell);
}

// ============================================================ accesses

bool TBTABLE::ISEOF() const {
  if (!ODCBROWSER || ODCBROWSER->rows().empty()) return true;
  const std::int64_t top = ODCBROWSER->TBITOPRECNO();
  return top == ODCBROWSER->TBIBOTTOMRECNO() && top == ODCBROWSER->TBIEOFRECNO();
}

bool TBTABLE::ALLOWNEW() const { return FOREIGNSLE && truth(field_get(FOREIGNSLE, "ALLOWNEW")); }

bool TBTABLE::LKEYDOWN() const { return !FOREIGNSLE || truth(field_get(FOREIGNSLE, "KEYDOWNONSELECTION")); }

}  // namespace quim::ui
