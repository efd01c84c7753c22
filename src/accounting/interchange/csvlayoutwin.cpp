#include "accounting/interchange/csvlayoutwin.h"

#include "accounting/masters/masterprotocol.h"
#include "data/fieldspecs.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/symbol.h"
#include "settings/globalvalues.h"
#include "ui/browse/columns.h"
#include "ui/controls/edits.h"
#include "ui/controls/pickedits.h"
#include "ui/grid/grid.h"
#include "ui/dialogs/selectwin.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::accounting::interchange {

using gui::ControlTemplate;
using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using ui::column;

namespace {

constexpr const char* kHeaderControls[] = {"MFORMATFILENAME", "MSEPRATED", "MCOLHEADING",
                                           "MFILENAME",       "MHDRDATA",  "MFOOTDATA"};

const gui::DialogTemplate& layout_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "SC_FILENAME1", "Format Name", {6, 8, 62, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MFORMATFILENAME", "", {70, 6, 120, 12}, 0, 50, -1, nullptr, {}, {}, nullptr,
       "Format Name"},
      {"TBFIXEDTEXT", "SC_FILENAME2", "Seprated By", {196, 8, 52, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MSEPRATED", "", {250, 6, 40, 12}, 0, 1, -1, nullptr, {}, {}, nullptr, "Seprated By"},
      {"TBCHECKBOX", "MCOLHEADING", "Col. Heading", {296, 6, 74, 12}, 0, 0, -1, bold, {}, {}, nullptr,
       "Col Heading Exist"},
      {"TBFIXEDTEXT", "SC_FILENAME", "Import File Path", {6, 26, 62, 9}, 0, 0, -1, bold},
      {"TBFILEOPENDIALOGSLE", "MFILENAME", "", {70, 24, 172, 12}, 0, 100, -1, nullptr, {}, {}, nullptr,
       "Import File Path"},
      {"TBCHECKBOX", "MHDRDATA", "Header Exist", {248, 24, 60, 12}, 0, 0, -1, bold, {}, {}, nullptr,
       "Header Data Exist"},
      {"TBCHECKBOX", "MFOOTDATA", "Footer Exist", {310, 24, 60, 12}, 0, 0, -1, bold, {}, {}, nullptr,
       "Footer Data Exist"},
  };
  static const gui::DialogTemplate t{"ImportCsvWin", 376, 270, ui::dialog_font(), "Import Csv File", controls};
  return t;
}

constexpr gui::TopLeftRect kLinesGrid{4, 42, 368, 192};

const gui::DialogTemplate& line_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "SC_TYPE", "Link", {2, 1, 60, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_TYPE1", "Quim Field", {66, 1, 112, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_TYPE2", "Map Field", {182, 1, 112, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_TYPE4", "Width", {298, 1, 28, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_TYPE3", "Format", {330, 1, 92, 9}, gui::tpl::Hidden, 0, -1, bold},
      {"TBCOMBOBOX", "MLINK", "", {2, 12, 60, 60}, 0, 0, -1, nullptr, {}, {}, nullptr, "Type"},
      {"TBCOMBOBOX", "MQUIMFIELD", "", {66, 12, 112, 120}, 0, 0, -1, nullptr, {}, {}, nullptr, "Quim Field"},
      {"TBCOMBOBOX", "MMAPFIELD", "", {182, 12, 112, 120}, 0, 0, -1, nullptr, {}, {}, nullptr, "Map Field"},
      {"TBSINGLELINEEDIT", "MCOLWIDTH", "", {298, 12, 28, 12}, 0, 3, -1, nullptr, {}, {}, nullptr, "Col Width"},
      {"TBCOMBOBOX", "MFORMAT", "", {330, 12, 92, 80}, 0, 0, -1, nullptr, {}, {}, nullptr, "Format Field"},
  };
  static const gui::DialogTemplate t{"ImportCsvDtl", 424, 26, ui::dialog_font(), "DataWindow Caption", controls};
  return t;
}

Ref<gui::Control> make_control(const ControlTemplate& t) {
  if (t.klass == "TBFILEOPENDIALOGSLE") {
    auto e = rt::make_ref<ui::TBFILEOPENDIALOGSLE>(t.name);
    e->FIELDSPEC(rt::make_ref<data::CHARACTER100>());
    e->TEXTLIMIT(100);
    e->set_caption("Import File Path");
    return e;
  }
  if (t.klass == "TBCHECKBOX") {
    Ref<gui::Control> c = ui::make_template_control(t);
    if (auto* box = dynamic_cast<ui::TEXTCONTROL*>(c.get())) box->FIELDSPEC(rt::make_ref<data::LOGICALFS>());
    return c;
  }
  if (t.klass != "TBSINGLELINEEDIT") return {};
  auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
  if (t.name == "MFORMATFILENAME") {
    e->FIELDSPEC(rt::make_ref<data::CHARACTER50>());
    e->set_caption("Format Name");
  } else if (t.name == "MSEPRATED") {
    e->FIELDSPEC(rt::make_ref<data::CHARACTER1>());
    e->TEXTLIMIT(1);
  } else if (t.name == "MCOLWIDTH") {
    e->FIELDSPEC(rt::make_ref<data::NUMERIC3>());
    e->TEXTLIMIT(3);
  }
  return e;
}

std::string text_of(const gui::Window& w, const char* name) { return rt::text_or_empty(ui::control_value(w, name)); }
bool logic_of(const gui::Window& w, const char* name) { return rt::is_true(ui::control_value(w, name)); }

ui::TBCOMBOBOX* combo(const gui::Window& w, const char* name) {
  return dynamic_cast<ui::TBCOMBOBOX*>(w.control(Symbol(name)));
}

std::string padded(std::string_view s, std::size_t width) {
  std::string out(s.substr(0, std::min(s.size(), width)));
  out.resize(width, ' ');
  return out;
}

IMPORTCSVWIN& layout(rt::Object& o) { return static_cast<IMPORTCSVWIN&>(o); }
IMPORTCSVDTL& line(rt::Object& o) { return static_cast<IMPORTCSVDTL&>(o); }

}  // namespace

bool layouts_editable(std::string_view user_code, bool menu_locked) {
  return !menu_locked && util::trim(user_code) != "ACCNT";
}

// ============================================================ the list

masters::MasterList IMPORTCSVBROWSER::master_list() const {
  return {"IMPORTCSVWIN",
          "Import Csv",
          "IMCSVHDR",
          "ICH_FS",
          {{"Format Name", "FNAME", 30},
           {"Seprator", "SEPARATOR", 10},
           {"File Path", "FPATH", 30},
           {"Header Data", "HDRDATA", 5},
           {"Col. Heading", "COLHEADING", 5},
           {"Footer Data", "FOOTDATA", 5}}};
}

bool IMPORTCSVBROWSER::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<util::TableServer>& server,
                                const Usual& extra, ui::ListOptions options) {
  if (!layouts_editable(settings::global_text("CUSERCODE"), util::CHECKMENUFORLOCK(4144))) {
    options.add = false;
    options.modify = false;
    options.remove = false;
  }
  // A look-up field's pick list ({.., .., the field, the order}) stands
  // where the field puts it.
  const bool pick_list = extra.is_array() && extra.as_array().size() >= 3 && extra.as_array()[3].is_object();
  const bool ok = masters::MASTERBROWSER::POSTINIT(std::move(owner), id, server, extra, options);
  // The list opens on the last layout by name.
  if (data::DBFSERVER* t = table(); t && t->USED() && !pick_list) {
    t->GOBOTTOM();
    if (ODCBROWSER) ODCBROWSER->FOLLOWSERVER();
  }
  return ok;
}

const rt::ClassInfo& IMPORTCSVBROWSER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("IMPORTCSVBROWSER", &masters::MASTERBROWSER::klass())
                                     .factory([] { return Ref<rt::Object>(rt::make_ref<IMPORTCSVBROWSER>()); });
  return c;
}

// ============================================================ the layout form

std::vector<masters::MasterKey> IMPORTCSVWIN::master_keys() const {
  return {{"MFORMATFILENAME", "IM", "ICH_FS", 50, true}};
}

void IMPORTCSVWIN::INIT() {
  const gui::DialogUnits u = ui::build_template(*this, layout_template(), make_control);
  for (const char* n : {"SC_FILENAME1", "SC_FILENAME2", "SC_FILENAME"})
    if (gui::Control* c = control(Symbol(n))) ui::fit_caption(*this, *c);
  auto grid = rt::make_ref<ui::TBBROWSER>("DBFLISTBROWSER");
  const auto [origin, size] = u.place(kLinesGrid, u.y(layout_template().height));
  grid->INIT(*this, origin, size);
  grid->set_caption("CsvBrowser");
  TBDETAILBROWSER = Ref<gui::Control>(grid);
  set_caption("Import Csv File");
  HYPERLABEL(data::make_label(Symbol("IMPORTCSVWIN"), "Import Csv File", {}, "Import Csv File"));
}

bool IMPORTCSVWIN::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server,
                            const Usual& extra) {
  ISDETAIL = true;
  ISDETAILOPTIONAL(false);
  TBDETAILWINDOWSYM = Symbol("IMPORTCSVDTL");
  lines_ = masters::open_master_table("IMCSVDTL", "ICD_FS");
  if (auto* grid = dynamic_cast<ui::TBBROWSER*>(TBDETAILBROWSER.get()); grid && lines_ && lines_->USED())
    grid->USEWITHFS(Ref<util::TableServer>(lines_), {}, {}, {},
                    Usual(Array{column("Line ID", "LINEID", 1), column("Quim Field", "QUIMFLD", 25),
                                column("Map Field", "MAPFLD", 25), column("Format", "FORMATID", 5),
                                column("Col. Width", "COLWIDTH", 4)}));
  const bool ok = masters::MASTERFORM::POSTINIT(std::move(owner), id, server, extra);
  // The grid holds exactly the lines of the layout the form stands on.
  if (data::DBFSERVER* h = SERVER(); h && h->USED() && lines_ && lines_->USED())
    h->SETSELECTIVERELATION(lines_, Usual("Upper(FNAME)"));
  return ok;
}

void IMPORTCSVWIN::DESTROY() {
  Ref<IMPORTCSVWIN> keep(this);
  if (data::DBFSERVER* h = SERVER(); h && h->USED()) h->CLEARRELATION();
  masters::MASTERFORM::DESTROY();
  if (lines_ && lines_->USED()) lines_->CLOSE();
}

void IMPORTCSVWIN::enable_header(bool on) {
  for (const char* n : kHeaderControls)
    if (gui::Control* c = control(Symbol(n))) c->set_enabled(on);
}

std::string IMPORTCSVWIN::name() const { return text_of(*this, "MFORMATFILENAME"); }
std::string IMPORTCSVWIN::separator() const { return text_of(*this, "MSEPRATED"); }
bool IMPORTCSVWIN::col_heading() const { return logic_of(*this, "MCOLHEADING"); }
std::string IMPORTCSVWIN::path() const { return text_of(*this, "MFILENAME"); }

void IMPORTCSVWIN::TBINIT() {
  enable_header(true);
  value("MFORMATFILENAME", Usual(std::string()));
  value("MFILENAME", Usual(std::string()));
  value("MSEPRATED", Usual(","));
  value("MCOLHEADING", Usual(false));
  value("MHDRDATA", Usual(false));
  value("MFOOTDATA", Usual(false));
  EXPARRAY.clear();
}

void IMPORTCSVWIN::TBREAD() {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  enable_header(false);
  value("MFORMATFILENAME", Usual(util::rtrim(rt::text_or_empty(s->FIELDGET(Usual("FNAME"))))));
  value("MSEPRATED", Usual(rt::text_or_empty(s->FIELDGET(Usual("SEPARATOR")))));
  value("MCOLHEADING", Usual(rt::is_true(s->FIELDGET(Usual("COLHEADING")))));
  value("MHDRDATA", Usual(rt::is_true(s->FIELDGET(Usual("HDRDATA")))));
  value("MFOOTDATA", Usual(rt::is_true(s->FIELDGET(Usual("FOOTDATA")))));
  value("MFILENAME", Usual(util::rtrim(rt::text_or_empty(s->FIELDGET(Usual("FPATH"))))));
}

void IMPORTCSVWIN::TBFORMAT() {
  // The header is typed only while the new layout is not yet stored: its
  // lines are found by its name.
  enable_header(ISAPPENDMODE() && APPENDRECORD);
}

std::string IMPORTCSVWIN::TBVALIDATERECORD(bool) {
  if (util::trim(name()).empty()) {
    focus("MFORMATFILENAME");
    return "Blank Format File Name";
  }
  if (data::DBFSERVER* s = SERVER(); s && s->USED()) {
    const std::int64_t own = ISAPPENDMODE() && APPENDRECORD ? 0 : s->RECNO();
    if (layout_name_taken(*s, name(), own)) {
      focus("MFORMATFILENAME");
      return "A layout named " + util::trim(name()) + " exists already.";
    }
  }
  return {};
}

void IMPORTCSVWIN::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  s->FIELDPUT(Usual("FNAME"), Usual(padded(util::trim(name()), 50)));
  s->FIELDPUT(Usual("SEPARATOR"), Usual(separator().substr(0, std::min<std::size_t>(1, separator().size()))));
  s->FIELDPUT(Usual("COLHEADING"), Usual(col_heading()));
  s->FIELDPUT(Usual("HDRDATA"), Usual(logic_of(*this, "MHDRDATA")));
  s->FIELDPUT(Usual("FOOTDATA"), Usual(logic_of(*this, "MFOOTDATA")));
  s->FIELDPUT(Usual("FPATH"), Usual(padded(util::trim(path()), 100)));
  masters::MASTERFORM::TBUPDATE(commit);
}

const rt::ClassInfo& IMPORTCSVWIN::klass() {
  static const rt::ClassInfo c = masters::MASTERFORM::with_key_checks(
      rt::ClassInfo("IMPORTCSVWIN", &masters::MASTERFORM::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<IMPORTCSVWIN>()); })
          .access("EXPARRAY",
                  [](rt::Object& o) {
                    Array a;
                    for (const FileColumn& c : layout(o).EXPARRAY)
                      a.add(Usual(Array{Usual(c.name), Usual(static_cast<std::int64_t>(c.position))}));
                    return Usual(a);
                  }),
      {"MFORMATFILENAME"});
  return c;
}

// ============================================================ the line form

void IMPORTCSVDTL::INIT() {
  ui::build_template(*this, line_template(), make_control);
  built_ = size();
  set_caption("DataWindow Caption");
  HYPERLABEL(data::make_label(Symbol("IMPORTCSVDTL"), "DataWindow Caption", {}, "Import Csv File"));
}

bool IMPORTCSVDTL::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server,
                            const Usual& extra) {
  if (ui::TBCOMBOBOX* link = combo(*this, "MLINK")) {
    link->fill({{"Header", Usual("H")}, {"Transaction", Usual("T")}, {"Footer", Usual("F")}});
    link->VALUE(Usual("H"));
  }
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  // Over the layout's grid the line form is its two rows of labels and
  // lists.
  if (TBTBHEIGHT == 0 && size().height < built_.height) set_geometry(origin(), built_);
  return ok;
}

std::string IMPORTCSVDTL::chosen_text(const char* list) const {
  const gui::Control* c = control(Symbol(list));
  if (!c || c->selection() < 0 || c->selection() >= static_cast<int>(c->items().size())) return {};
  return c->items()[static_cast<std::size_t>(c->selection())].text;
}

Usual IMPORTCSVDTL::chosen_value(const char* list) const {
  const gui::Control* c = control(Symbol(list));
  if (!c || c->selection() < 0 || c->selection() >= static_cast<int>(c->items().size())) return {};
  return c->items()[static_cast<std::size_t>(c->selection())].value;
}

void IMPORTCSVDTL::fill_fields(const std::string& kind) {
  ui::TBCOMBOBOX* box = combo(*this, "MQUIMFIELD");
  if (!box) return;
  std::vector<std::pair<std::string, Usual>> items;
  for (const LayoutChoice& c : GETQUIMINFO(kind.substr(0, std::min<std::size_t>(1, kind.size()))))
    items.emplace_back(c.text, Usual(c.value));
  box->fill(items);
}

void IMPORTCSVDTL::fill_formats(const std::string& field) {
  ui::TBCOMBOBOX* box = combo(*this, "MFORMAT");
  if (!box) return;
  std::vector<std::pair<std::string, Usual>> items;
  for (const LayoutChoice& c : GETFORMATID(field)) items.emplace_back(c.text, Usual(c.value));
  box->fill(items);
}

bool IMPORTCSVDTL::FILLCOMBO() {
  fill_fields(rt::text_or_empty(ui::control_value(*this, "MLINK")));
  std::vector<FileColumn> columns;
  if (IMPORTCSVWIN* m = master()) {
    columns = layout_columns(m->separator(), m->col_heading(), m->path());
    m->EXPARRAY = columns;
  }
  if (ui::TBCOMBOBOX* map = combo(*this, "MMAPFIELD")) {
    std::vector<std::pair<std::string, Usual>> items;
    for (const FileColumn& c : columns) items.emplace_back(c.name, Usual(static_cast<std::int64_t>(c.position)));
    map->fill(items);
  }
  fill_formats(chosen_text("MQUIMFIELD"));
  return true;
}

void IMPORTCSVDTL::TBINIT() {
  if (ui::TBCOMBOBOX* f = combo(*this, "MQUIMFIELD")) f->fill({});
  if (ui::TBCOMBOBOX* m = combo(*this, "MMAPFIELD")) m->fill({});
  FILLCOMBO();
  ui::set_control_value(*this, "MCOLWIDTH", Usual(static_cast<std::int64_t>(0)));
}

void IMPORTCSVDTL::TBREAD() {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  ui::set_control_value(*this, "MLINK", Usual(util::trim(rt::text_or_empty(s->FIELDGET(Usual("LINEID"))))));
  FILLCOMBO();
  const std::string field = util::rtrim(rt::text_or_empty(s->FIELDGET(Usual("QUIMFLD"))));
  ui::set_control_value(*this, "MQUIMFIELD", Usual(field));
  fill_formats(field);
  const std::string mapped = util::rtrim(rt::text_or_empty(s->FIELDGET(Usual("MAPFLD"))));
  if (gui::Control* map = control(Symbol("MMAPFIELD"))) {
    int found = -1;
    for (std::size_t i = 0; i < map->items().size(); ++i)
      if (map->items()[i].text == mapped) {
        found = static_cast<int>(i);
        break;
      }
    map->set_selection(found);
  }
  ui::set_control_value(*this, "MFORMAT", Usual(util::trim(rt::text_or_empty(s->FIELDGET(Usual("FORMATID"))))));
  ui::set_control_value(*this, "MCOLWIDTH", s->FIELDGET(Usual("COLWIDTH")));
}

void IMPORTCSVDTL::LISTBOXSELECT(const gui::Event& e) {
  ui::TBFORM::LISTBOXSELECT(e);
  if (!e.control) return;
  if (e.control->name() == Symbol("MLINK")) {
    fill_fields(rt::text_or_empty(ui::control_value(*this, "MLINK")));
    if (gui::Control* f = control(Symbol("MQUIMFIELD"))) f->set_selection(-1);
  } else if (e.control->name() == Symbol("MQUIMFIELD")) {
    fill_formats(chosen_text("MQUIMFIELD"));
  }
}

std::string IMPORTCSVDTL::TBVALIDATERECORD(bool) {
  const std::string refusal = layout_line_refusal(rt::text_or_empty(chosen_value("MLINK")), chosen_text("MQUIMFIELD"),
                                                  chosen_text("MMAPFIELD"));
  const char* at = refusal == "Blank Link" ? "MLINK" : refusal == "Blank Quim Field" ? "MQUIMFIELD" : "MMAPFIELD";
  if (!refusal.empty())
    if (gui::Control* c = control(Symbol(at)); c && c->enabled()) set_focus(c);
  return refusal;
}

void IMPORTCSVDTL::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  IMPORTCSVWIN* m = master();
  const std::string name = m ? util::trim(m->name()) : std::string();
  const std::string sep = m ? m->separator() : std::string();
  s->FIELDPUT(Usual("FNAME"), Usual(padded(name, 50)));
  s->FIELDPUT(Usual("SEPARATOR"), Usual(sep.substr(0, std::min<std::size_t>(1, sep.size()))));
  s->FIELDPUT(Usual("LINEID"), Usual(rt::text_or_empty(chosen_value("MLINK"))));
  s->FIELDPUT(Usual("QUIMFLD"), Usual(padded(chosen_text("MQUIMFIELD"), 50)));
  s->FIELDPUT(Usual("MAPFLD"), Usual(padded(chosen_text("MMAPFIELD"), 50)));
  s->FIELDPUT(Usual("MAPVAL"), Usual(static_cast<std::int64_t>(rt::number_or_zero(chosen_value("MMAPFIELD")))));
  s->FIELDPUT(Usual("FORMATID"), Usual(stored_format_id(rt::text_or_empty(chosen_value("MFORMAT")))));
  s->FIELDPUT(Usual("COLWIDTH"),
              Usual(static_cast<std::int64_t>(rt::number_or_zero(ui::control_value(*this, "MCOLWIDTH")))));
  ui::TBFORM::TBUPDATE(commit);
  // The layout is stored by now: its name stays.
  if (m) m->TBFORMAT();
}

const rt::ClassInfo& IMPORTCSVDTL::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("IMPORTCSVDTL", &ui::TBFORM::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<IMPORTCSVDTL>()); })
          .method("FILLCOMBO", [](rt::Object& o, std::span<const Usual>) { return Usual(line(o).FILLCOMBO()); });
  return c;
}

void register_csv_layout_classes() {
  for (const rt::ClassInfo* c : {&IMPORTCSVBROWSER::klass(), &IMPORTCSVWIN::klass(), &IMPORTCSVDTL::klass()})
    rt::register_class(*c);
}

}  // namespace quim::accounting::interchange
