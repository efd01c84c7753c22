#include "report/browserprint.h"

#include <algorithm>
#include <cstring>

#include "data/fieldspecs.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/settings.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/dialogs/twolist.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::report {

using rt::Array;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

const Usual& element(const Array& entry, std::size_t i) {
  static const Usual nil;
  return i >= 1 && i <= entry.size() ? entry[i] : nil;
}
// An entry of a list of entries (the same array, not a copy); an empty
// array out of range.
Array entry_at(const Array& entries, std::size_t i) {
  return i >= 1 && i <= entries.size() && entries[i].is_array() ? entries[i].as_array() : Array();
}
std::string text_of(const Usual& v) { return v.is_string() ? v.str() : std::string(); }
long number_of(const Usual& v) { return v.is_number() ? static_cast<long>(v.as_long()) : 0; }
bool logic_of(const Usual& v) { return v.is_logic() && v.as_logic(); }

Usual spec_usual(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }
Usual logic_spec() { return spec_usual(rt::make_ref<data::LOGICALFS>()); }

ui::ParamWindowBase* as_param(const Usual& u) {
  return u.is_object() ? dynamic_cast<ui::ParamWindowBase*>(u.as_object().get()) : nullptr;
}

// Texts compare as the runtime's relational operators do: with the exact
// setting off only the bound's length of the value counts.
int compare_texts(std::string_view a, std::string_view b) {
  if (rt::settings().exact) {
    while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
    while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
  } else if (a.size() > b.size()) {
    a = a.substr(0, b.size());
  }
  const std::size_t n = std::min(a.size(), b.size());
  if (n) {
    const int c = std::memcmp(a.data(), b.data(), n);
    if (c) return c < 0 ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// The same value of the same kind, texts byte for byte.
bool exactly_equal(const Usual& a, const Usual& b) {
  if (a.is_string() && b.is_string()) return a.as_string() == b.as_string();
  if (a.is_number() && b.is_number()) return a.as_double() == b.as_double();
  if (a.is_date() && b.is_date()) return a.as_date().julian() == b.as_date().julian();
  if (a.is_logic() && b.is_logic()) return a.as_logic() == b.as_logic();
  return false;
}

}  // namespace

// ============================================================ rules

rt::Array printable_entries(const std::vector<BrowserColumnShape>& columns, long* report_width) {
  long width_so_far = 6;
  Array entries;
  for (const BrowserColumnShape& c : columns) {
    const long width = std::max(c.data_width, static_cast<long>(c.caption.size()));
    width_so_far += width + 1;
    entries.add(Usual(Array{Usual(c.caption), Usual(width_so_far <= kDefaultPrintWidth), Usual(c.type),
                            Usual(width), Usual(c.decimals), Usual(), Usual(), Usual(false)}));
  }
  if (report_width) *report_width = width_so_far;
  return entries;
}

std::string bound_text(const Usual& bound) { return util::trim(bound.to_text()); }

ConditionSet add_conditions(const rt::Array& entries, long report_width) {
  ConditionSet s;
  const std::string lead = "For ";
  std::string line = lead;
  for (std::size_t i = 1; i <= entries.size(); ++i) {
    const Array& e = entry_at(entries, i);
    const std::string caption = util::trim(text_of(element(e, kEntryCaption)));
    const Usual& lower = element(e, kEntryLower);
    const Usual& upper = element(e, kEntryUpper);
    std::string text;
    if (!lower.is_nil()) {
      s.conditions.add(Usual(Array{Usual(static_cast<long>(i)), lower, Usual()}));
      ++s.count;
      text = caption + (lower.is_logic() ? " = " : " >= ") + bound_text(lower);
    }
    if (!upper.is_nil()) {
      if (text.empty()) {
        s.conditions.add(Usual(Array{Usual(static_cast<long>(i)), Usual(), upper}));
        ++s.count;
        text = caption + " <= " + bound_text(upper);
      } else {
        s.conditions[s.conditions.size()].as_array()[3] = upper;
        if (exactly_equal(lower, upper))
          text = caption + " = " + bound_text(upper);
        else
          text += " and  <= " + bound_text(upper);
      }
    }
    if (!text.empty()) {
      // Columns' texts are joined with ", ", counted in the wrapping.
      if (line.size() > lead.size()) text = ", " + text;
      if (static_cast<long>(line.size() + text.size()) > report_width && line.size() > lead.size()) {
        s.lines.push_back(line);
        line.clear();
        text = text.substr(2);
      }
      line += text;
    }
    s.total = s.total || logic_of(element(e, kEntryTotal));
  }
  if (line.size() > lead.size()) s.lines.push_back(line);
  return s;
}

std::optional<int> compare_condition_values(const Usual& a, const Usual& b) {
  if (a.is_string() && b.is_string()) return compare_texts(a.as_string(), b.as_string());
  if (a.is_number() && b.is_number()) {
    const double x = a.as_double(), y = b.as_double();
    return x < y ? -1 : x > y ? 1 : 0;
  }
  if (a.is_date() && b.is_date()) {
    const auto x = a.as_date().julian(), y = b.as_date().julian();
    return x < y ? -1 : x > y ? 1 : 0;
  }
  if (a.is_logic() && b.is_logic()) return static_cast<int>(a.as_logic()) - static_cast<int>(b.as_logic());
  return std::nullopt;
}

bool row_meets_conditions(const rt::Array& conditions, const std::function<rt::Usual(std::size_t)>& value) {
  for (std::size_t i = 1; i <= conditions.size(); ++i) {
    const Array& c = entry_at(conditions, i);
    const Usual v = value(static_cast<std::size_t>(number_of(element(c, 1))));
    const Usual& lower = element(c, 2);
    const Usual& upper = element(c, 3);
    if (!lower.is_nil()) {
      const std::optional<int> r = compare_condition_values(v, lower);
      if (!r || (lower.is_logic() ? *r != 0 : *r < 0)) return false;
    }
    if (!upper.is_nil()) {
      const std::optional<int> r = compare_condition_values(v, upper);
      if (!r || (upper.is_logic() ? *r != 0 : *r > 0)) return false;
    }
  }
  return true;
}

FontForWidth font_for_width(long w) {
  // The limits: 79, 79 x 1.2, 79 x 1.7, 79 x 1.7 x 1.2 (whole parts) and
  // 132 x 1.7 compared as it stands.
  const long normal = 79, elite = 94, compressed = 134, both = 161;
  if (w <= normal) return {false, false, "FONTNORMAL"};
  if (w <= elite) return {true, false, "FONTSMALL"};
  if (w <= compressed) return {false, true, "FONTSMALL"};
  if (w <= both) return {true, true, "FONTVERYSMALL"};
  if (static_cast<double>(w) <= 132 * 1.7) return {false, true, "FONTSMALL"};
  return {true, true, "FONTVERYSMALL"};
}

// ============================================================ the report

bool TBBROWSERPRINT::EXPOSE(ui::TBBROWSER& browser, std::string_view caption) {
  OTBBROWSER = rt::Ref<ui::TBBROWSER>(&browser);
  if (!browser.SERVER()) return STOPREPORT(false);
  ACOLS.clear();
  NCOLS = static_cast<std::uint32_t>(browser.COLUMNOPENCOUNT());
  PAGEWIDTH = 6;
  INITPRINTABLECOLS();
  REPONAME = std::string(caption);
  return TBWINREPORT::EXPOSE(Usual(REPONAME), {}, {}, {}, {}, Usual(true));
}

bool TBBROWSERPRINT::INITPRINTABLECOLS() {
  std::vector<BrowserColumnShape> shapes;
  for (std::uint32_t i = 1; i <= NCOLS; ++i) {
    const ui::TBDATACOLUMN* c = OTBBROWSER->GETOPENCOLUMN(i);
    if (!c) continue;
    shapes.push_back({c->CAPTIONASTEXT(), c->VALTYPE(), c->TBLENGTH(), c->DECIMALS()});
  }
  long width = PAGEWIDTH;
  PRINTABLECOLS = printable_entries(shapes, &width);
  PAGEWIDTH = width;
  return true;
}

bool TBBROWSERPRINT::DRAWWINDOW(const Usual& row, const Usual& col) {
  ADDPARAM(0.7, 2, "Print Serial No", 11, Symbol("LPRINTSNO"), 3, Usual(false), logic_spec(),
           Symbol("TBCHECKBOX"));
  ADDPARAM(0.7, 23, "Print From First Record", 17, Symbol("LGOTOP"), 3, Usual(false), logic_spec(),
           Symbol("TBCHECKBOX"));
  ADDPARAM(1.8, 2, "Select Columns to Print", 20, Symbol("SELECTCOLUMNS"), 20, {}, {}, Symbol("TBPUSHBUTTON"), {},
           Usual(0.2));
  ADDPARAM(1.8, 23, "Set Conditions to Print", 21, Symbol("SETCONDITIONS"), 20, {}, {}, Symbol("TBPUSHBUTTON"), {},
           Usual(0.2));
  return TBWINREPORT::DRAWWINDOW(row, col);
}

Usual TBBROWSERPRINT::UPDATEPARAM(ui::ParamWindowBase* window) {
  LPRINTSNO = logic_of(GETPARAMVALUE(Symbol("LPRINTSNO")));
  LGOTOP = logic_of(GETPARAMVALUE(Symbol("LGOTOP")));
  return TBWINREPORT::UPDATEPARAM(window);
}

bool TBBROWSERPRINT::SELECTCOLUMNS(ui::ParamWindowBase* window) {
  auto* owner = dynamic_cast<gui::Window*>(window);
  Array display;
  for (std::size_t i = 1; i <= PRINTABLECOLS.size(); ++i) display.add(PRINTABLECOLS[i]);
  Array copy = PRINTABLECOLS.clone();
  auto w = rt::make_ref<ui::SELECTIONWITHSELECTEDWINDOW>();
  gui::Window::construct(*w, rt::Ref<gui::Window>(owner));
  const Usual origin = owner ? Usual(Array{Usual(owner->size().width), Usual(0L)}) : Usual();
  if (!w->SHOW({}, Usual(display), Usual(copy), Usual("Select Columns to Print"), origin, {}, Usual(20L)))
    return true;
  bool any = false;
  for (std::size_t i = 1; i <= copy.size(); ++i) any = any || logic_of(element(entry_at(copy, i), kEntryPrint));
  if (!any) {
    util::error_box("Select Atleast One Column");
    return true;
  }
  PRINTABLECOLS = copy.clone();
  return true;
}

TBBROWSERPRINT& TBBROWSERPRINT::SETCONDITIONS(ui::ParamWindowBase* window) {
  auto* owner = dynamic_cast<gui::Window*>(window);
  auto w = rt::make_ref<SETCONDITIONWINDOW>(PRINTABLECOLS);
  gui::Window::construct(*w, rt::Ref<gui::Window>(owner));
  if (owner) w->set_geometry({owner->origin().x + owner->size().width, owner->origin().y}, w->size());
  w->SHOW();
  return *this;
}

bool TBBROWSERPRINT::DEFINECOLUMNS() {
  CLEARCOLUMNLIST();
  ACOLS.clear();
  ACOLS.push_back(ADDCOLUMN(Symbol("SNoCol000"), Usual("S.No."), rt::make_ref<data::NUMERICFS>(5),
                            column_options(2, "FONTNORMAL", LPRINTSNO, false)));
  for (std::uint32_t i = 1; i <= NCOLS; ++i) {
    ui::TBDATACOLUMN* c = OTBBROWSER->GETOPENCOLUMN(i);
    const Array& e = entry_at(PRINTABLECOLS, i);
    const std::string caption = text_of(element(e, kEntryCaption));
    const std::string type = text_of(element(e, kEntryType));
    const long text_width =
        std::max(c ? static_cast<long>(c->FIELDSPECEXPLICIT()->TRANSFORM(c->VALUE()).size()) : 0L,
                 static_cast<long>(caption.size()));
    // A width put at nothing in the condition window keeps the column's own.
    const long width = std::max(1L, number_of(element(e, kEntryWidth)));
    rt::Ref<data::FIELDSPEC> spec;
    long alignment = 2;
    if (type == "L") {
      spec = rt::make_ref<data::CHARACTERFS>(std::max(1L, text_width));
      alignment = 3;
    } else if (type == "D") {
      if (text_width <= 10)
        spec = rt::make_ref<data::DATEFSYYYY>();
      else
        spec = rt::make_ref<data::CHARACTERFS>(text_width);
      alignment = 3;
    } else if (type == "C") {
      spec = rt::make_ref<data::CHARACTERFS>(width);
      alignment = 1;
    } else {
      spec = rt::make_ref<data::NUMERICFS>(width, number_of(element(e, kEntryDecimals)));
    }
    std::string name = c ? std::string(c->NAMESYM().name()) : "COL" + std::to_string(i);
    name = util::trim(name.substr(0, 10));
    ACOLS.push_back(ADDCOLUMN(Symbol(name), Usual(caption), spec,
                              column_options(alignment, "FONTNORMAL", logic_of(element(e, kEntryPrint)),
                                             logic_of(element(e, kEntryTotal)))));
  }
  SETFONT();
  return true;
}

bool TBBROWSERPRINT::SETFONT() {
  const FontForWidth f = font_for_width(COLSDATAWIDTH());
  COLELITE(f.elite);
  COLCOMPRESS(f.compress);
  if (std::strcmp(f.font, "FONTNORMAL") != 0)
    for (const auto& c : ACOLS) c->FONTNAME = Symbol(f.font);
  COLSPRNWIDTHRESET();
  RESETCAPTIONS();
  return true;
}

namespace {
// A logical, or a date printed as text, goes to its column as the grid's
// text of it; any other value as it is.
Usual print_value(ui::TBDATACOLUMN& c, const TBREPORTCOL& col) {
  Usual v = c.VALUE();
  if (v.is_logic() || (v.is_date() && std::string(col.field_spec().VALTYPE()) == "C"))
    return Usual(c.FIELDSPECEXPLICIT()->TRANSFORM(v));
  return v;
}
}  // namespace

bool TBBROWSERPRINT::START() {
  STATUSMESSAGE("Generating Report ...");
  const rt::Ref<util::TableServer> server = OTBBROWSER->SERVER();
  {
    // The grid neither repaints nor follows the walk, and its record comes
    // back however the run ends.
    util::PreservedServer keep(*server);
    if (LGOTOP) server->GOTOP();
    ADDCONDITIONS();
    FIRSTTIME = true;
    long serial = 1;
    std::int64_t last = 0;
    while (!server->EOF_() && server->RECNO() != last) {
      if (CHECKCONDITION()) {
        if (FIRSTTIME) {
          PRINTHEADING();
          FIRSTTIME = false;
        }
        ACOLS[0]->VALUE(Usual(serial));
        for (std::uint32_t j = 1; j <= NCOLS; ++j)
          if (ui::TBDATACOLUMN* c = OTBBROWSER->GETOPENCOLUMN(j)) ACOLS[j]->VALUE(print_value(*c, *ACOLS[j]));
        QOUTCOLS(Symbol("DATA"));
        ++serial;
      }
      last = server->RECNO();
      server->SKIP(1);
    }
    if (LTOTAL) {
      QOUTHZLINE();
      if (ACOLS.size() > 1) ACOLS[1]->FOOTER = Usual("Total");
      PRINTTOTALS(1, true, Usual(Symbol("NONE")), Usual(Symbol("NONE")));
    } else if (OTBBROWSER->FOOTERHEIGHT > 0 && LGOTOP) {
      QOUTHZLINE();
      ACOLS[0]->VALUE(Usual());
      for (std::uint32_t j = 1; j <= NCOLS; ++j) {
        ui::TBDATACOLUMN* c = OTBBROWSER->GETOPENCOLUMN(j);
        ACOLS[j]->VALUE(c ? c->FOOTER : Usual());
      }
      QOUTCOLS(Symbol("DATA"));
    }
    QOUTHZLINE();
    keep.restore();
  }
  OTBBROWSER->FOLLOWSERVER();
  STATUSMESSAGE("");
  PRINTOFF(true, {}, false);
  return true;
}

bool TBBROWSERPRINT::PRINTHEADLINE() {
  for (const std::string& line : ACONDLINES) {
    const long width = std::max(static_cast<long>(line.size()), PAGEWIDTH);
    QOUTROW(Usual(util::NPADC(Usual(line), static_cast<int>(width))), Usual(width), Usual(3L),
            Usual(Symbol("FONTNORMAL")));
  }
  return TBWINREPORT::PRINTHEADLINE();
}

bool TBBROWSERPRINT::ADDCONDITIONS() {
  Array entries;
  for (std::uint32_t i = 1; i <= NCOLS && i <= PRINTABLECOLS.size(); ++i) entries.add(PRINTABLECOLS[i]);
  ConditionSet s = add_conditions(entries, PAGEWIDTH);
  ACONDITIONS = s.conditions;
  ACONDLINES = s.lines;
  TOTCOND = static_cast<std::uint32_t>(s.count);
  LTOTAL = s.total;
  if (TOTCOND > 0) LPRINTLINE = false;
  return true;
}

bool TBBROWSERPRINT::CHECKCONDITION() {
  return row_meets_conditions(ACONDITIONS, [this](std::size_t column) {
    ui::TBDATACOLUMN* c = OTBBROWSER->GETOPENCOLUMN(column);
    return c ? c->VALUE() : Usual();
  });
}

const rt::ClassInfo& TBBROWSERPRINT::klass() {
  auto self = [](rt::Object& o) -> TBBROWSERPRINT& { return static_cast<TBBROWSERPRINT&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("TBBROWSERPRINT", &TBWINREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<TBBROWSERPRINT>()); })
          .method("UPDATEPARAM", [self](rt::Object& o, Args a) { return self(o).UPDATEPARAM(as_param(rt::arg(a, 0))); })
          .method("SELECTCOLUMNS",
                  [self](rt::Object& o, Args a) { return Usual(self(o).SELECTCOLUMNS(as_param(rt::arg(a, 0)))); })
          .method("SETCONDITIONS", [self](rt::Object& o, Args a) {
            self(o).SETCONDITIONS(as_param(rt::arg(a, 0)));
            return Usual(rt::Ref<rt::Object>(&o));
          });
  return c;
}

// ============================================================ the condition window

namespace {

const gui::Font& bold_sans() {
  static const gui::Font f{"MS Sans Serif", 8, true};
  return f;
}

const gui::DialogTemplate& condition_template() {
  using gui::ControlTemplate;
  namespace tpl = gui::tpl;
  const gui::Font* b = &bold_sans();
  static const ControlTemplate controls[] = {
      {"TBCOMBOBOX", "COLUMNLIST", "", {74, 5, 190, 59}},
      {"TBCHECKBOX", "APPLY1", "Apply", {72, 23, 34, 11}, 0, 0, -1, b},
      {"TBSINGLELINEEDIT", "VAL1", "", {108, 22, 156, 12}},
      {"TBCHECKBOX", "APPLY2", "Apply", {72, 36, 34, 11}, 0, 0, -1, b},
      {"TBSINGLELINEEDIT", "VAL2", "", {108, 35, 156, 13}},
      {"TBPUSHBUTTON", "PBSAVE", "&Save", {173, 51, 41, 12}, 0, 0, -1, b},
      {"TBPUSHBUTTON", "PBEXIT", "E&xit", {217, 51, 45, 12}, 0, 0, -1, b},
      // One unit shorter than 12, so that it ends where the line below begins.
      {"TBFIXEDTEXT", "TXT1", "Column Value >=", {6, 24, 65, 11}, 0, 0, -1, b},
      {"TBFIXEDTEXT", "TXT2", "Column Value <=", {6, 35, 65, 13}, 0, 0, -1, b},
      {"TBFIXEDTEXT", "TXTCOLUMN", "Column Name", {5, 6, 53, 13}, 0, 0, -1, b},
      {"TBCHECKBOX", "PRINTTOTAL", "Print Total ", {108, 49, 54, 11}, 0, 0, -1, b},
      {"TBFIXEDTEXT", "TXT3", "Col.Type", {5, 49, 35, 10}, 0, 0, -1, b},
      {"TBSINGLELINEEDIT", "MWIDTH", "", {84, 48, 21, 12}, 0, 3},
      {"TBSINGLELINEEDIT", "MTYPE", "", {42, 48, 14, 12}, tpl::Disabled},
      {"TBFIXEDTEXT", "TXT4", "Width", {59, 49, 23, 10}, 0, 0, -1, b},
  };
  static const gui::DialogTemplate t{
      "SetConditionWindow", 278, 67, ui::dialog_font(), "Set Condition for the columns to Print", controls};
  return t;
}

ui::TEXTCONTROL* text_control(gui::Window& w, const char* name) {
  return dynamic_cast<ui::TEXTCONTROL*>(w.control(Symbol(name)));
}

}  // namespace

SETCONDITIONWINDOW::SETCONDITIONWINDOW(rt::Array entries)
    : ui::TBDIALOGWINDOW(true), APRINTABLECOLS(std::move(entries)) {}

void SETCONDITIONWINDOW::INIT() {
  ui::TBDIALOGWINDOW::INIT();
  ui::build_template(*this, condition_template());
  if (ui::TEXTCONTROL* w = text_control(*this, "MWIDTH")) {
    w->FIELDSPEC(rt::make_ref<data::NUMERIC3>());
    w->PICTURE("999");
  }
  set_caption("Set Condition for the columns to Print");
  HYPERLABEL(data::make_label(Symbol("SETCONDITIONWINDOW"), "Set Condition for the columns to Print"));
}

void SETCONDITIONWINDOW::POSTINIT() {
  if (auto* box = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("COLUMNLIST")))) {
    std::vector<std::pair<std::string, Usual>> items;
    for (std::size_t i = 1; i <= APRINTABLECOLS.size(); ++i) {
      std::string caption = util::trim(text_of(element(entry_at(APRINTABLECOLS, i), kEntryCaption)));
      caption.resize(30, ' ');
      items.emplace_back(caption, Usual(static_cast<long>(i)));
    }
    items.emplace_back(std::string(30, ' '), Usual(0L));
    box->fill(items);
    box->VALUE(Usual(0L));
  }
  for (const char* n : {"VAL1", "VAL2"})
    if (ui::TEXTCONTROL* c = text_control(*this, n)) c->VALUE(Usual());
  ui::TBDIALOGWINDOW::POSTINIT();
}

std::size_t SETCONDITIONWINDOW::chosen() const {
  gui::Control* box = control(Symbol("COLUMNLIST"));
  if (!box) return 0;
  const long n = number_of(box->value());
  return n >= 1 && static_cast<std::size_t>(n) <= APRINTABLECOLS.size() ? static_cast<std::size_t>(n) : 0;
}

void SETCONDITIONWINDOW::enable_bound(const char* apply, const char* value) {
  gui::Control* a = control(Symbol(apply));
  gui::Control* v = control(Symbol(value));
  if (a && v) v->set_enabled(logic_of(a->value()));
}

void SETCONDITIONWINDOW::LISTBOXSELECT(const gui::Event& e) {
  ui::TBDIALOGWINDOW::LISTBOXSELECT(e);
  if (!e.control || e.control->name() != Symbol("COLUMNLIST")) return;
  const std::size_t n = chosen();
  if (n == 0) return;
  const Array& entry = entry_at(APRINTABLECOLS, n);
  const std::string type = text_of(element(entry, kEntryType));
  const long width = number_of(element(entry, kEntryWidth));
  const long decimals = number_of(element(entry, kEntryDecimals));
  rt::Ref<data::FIELDSPEC> spec;
  if (type == "C")
    spec = rt::make_ref<data::CHARACTERFS>(std::max(1L, width));
  else if (type == "D")
    spec = rt::make_ref<data::DATEFS>();
  else if (type == "L")
    spec = rt::make_ref<data::LOGICALFS>();
  else if (type == "N")
    spec = rt::make_ref<data::NUMERICFS>(std::max(1L, width), decimals);
  const Usual& lower = element(entry, kEntryLower);
  const Usual& upper = element(entry, kEntryUpper);
  ui::TEXTCONTROL* v1 = text_control(*this, "VAL1");
  ui::TEXTCONTROL* v2 = text_control(*this, "VAL2");
  for (ui::TEXTCONTROL* v : {v1, v2}) {
    if (!v) continue;
    v->PICTURE("");
    v->FIELDSPEC(spec);
  }
  if (v1) v1->VALUE(lower);
  if (v2) v2->VALUE(upper);
  gui::Control* a1 = control(Symbol("APPLY1"));
  gui::Control* a2 = control(Symbol("APPLY2"));
  if (a1) a1->set_value(Usual(!lower.is_nil()));
  if (a2) a2->set_value(Usual(!upper.is_nil()));
  if (ui::TEXTCONTROL* t = text_control(*this, "MTYPE")) t->VALUE(Usual(type));
  // A logical column takes an equality value only.
  if (a2) a2->set_enabled(type != "L");
  enable_bound("APPLY1", "VAL1");
  enable_bound("APPLY2", "VAL2");
  if (gui::Control* total = control(Symbol("PRINTTOTAL"))) {
    total->set_enabled(type == "N");
    total->set_value(Usual(type == "N" && logic_of(element(entry, kEntryTotal))));
  }
  if (ui::TEXTCONTROL* w = text_control(*this, "MWIDTH")) w->VALUE(Usual(width));
}

void SETCONDITIONWINDOW::on_button_click(gui::Control& c) {
  rt::Ref<SETCONDITIONWINDOW> keep(this);
  ui::TBDIALOGWINDOW::on_button_click(c);
  if (destroyed()) return;
  if (c.name() == Symbol("APPLY1")) enable_bound("APPLY1", "VAL1");
  if (c.name() == Symbol("APPLY2")) enable_bound("APPLY2", "VAL2");
}

bool SETCONDITIONWINDOW::PBSAVE() {
  const std::size_t n = chosen();
  if (n == 0) return true;
  Array entry = entry_at(APRINTABLECOLS, n);  // shares the report's entry
  auto bound = [this](const char* apply, const char* value) -> Usual {
    gui::Control* a = control(Symbol(apply));
    ui::TEXTCONTROL* v = text_control(*this, value);
    if (!a || !v || !a->enabled() || !logic_of(a->value())) return Usual();
    return v->VALUE();
  };
  entry[kEntryLower] = bound("APPLY1", "VAL1");
  entry[kEntryUpper] = bound("APPLY2", "VAL2");
  gui::Control* total = control(Symbol("PRINTTOTAL"));
  entry[kEntryTotal] = Usual(total && logic_of(total->value()));
  if (ui::TEXTCONTROL* w = text_control(*this, "MWIDTH")) {
    const long width = number_of(w->VALUE());
    if (width > 0) entry[kEntryWidth] = Usual(width);
  }
  return true;
}

bool SETCONDITIONWINDOW::PBEXIT() {
  if (!destroyed()) DESTROY();
  return true;
}

const rt::ClassInfo& SETCONDITIONWINDOW::klass() {
  auto self = [](rt::Object& o) -> SETCONDITIONWINDOW& { return static_cast<SETCONDITIONWINDOW&>(o); };
  static const rt::ClassInfo c = rt::ClassInfo("SETCONDITIONWINDOW", &ui::TBDIALOGWINDOW::klass())
                                     .factory([] { return rt::Ref<rt::Object>(rt::make_ref<SETCONDITIONWINDOW>()); })
                                     .method("PBSAVE", [self](rt::Object& o, Args) { return Usual(self(o).PBSAVE()); })
                                     .method("PBEXIT", [self](rt::Object& o, Args) { return Usual(self(o).PBEXIT()); });
  return c;
}

// ============================================================ the service

void register_browser_print() {
  rt::register_class(TBBROWSERPRINT::klass());
  rt::register_class(SETCONDITIONWINDOW::klass());
  ui::grid_services().browser_print = [](ui::TBBROWSER& grid, const Usual& owner, const Usual& caption) {
    gui::Window* grid_window = grid.owner();
    gui::Window* print_owner = owner.is_object() ? dynamic_cast<gui::Window*>(owner.as_object().get()) : nullptr;
    if (!owner.is_object() && grid_window) print_owner = grid_window->owner().get();
    const std::string title = caption.is_string() ? caption.str() : grid_window ? grid_window->caption() : "";
    auto r = rt::make_ref<TBBROWSERPRINT>();
    r->INIT(print_owner, true, true);
    r->EXPOSE(grid, title);
  };
}

}  // namespace quim::report
