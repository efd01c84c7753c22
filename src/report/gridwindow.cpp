#include "report/gridwindow.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/gui/host.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/settings.h"
#include "report/column.h"
#include "report/graph/chooser.h"
#include "report/gridexport.h"
#include "report/gridprint.h"
#include "report/services.h"
#include "report/report.h"
#include "report/tbarray.h"
#include "ui/grid/gridcolour.h"
#include "ui/dialogs/inputbox.h"
#include "ui/dialogs/twolist.h"
#include "ui/grid/gridwindows.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::report {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const gui::Font& grid_font() {
  static const gui::Font f{"Courier New", 8};
  return f;
}

// Buttons that would overlap their right-hand neighbour by one unit end one
// short.

const gui::ControlTemplate kGridControls[] = {
    {"TBGRIDBROWSER", "GRIDBROWSER", "", {5, 1, 505, 252}, 0, 0, -1, &grid_font()},
    {"TBGROUPBOX", "GROUPBOX1", "Export To", {1, 254, 130, 22}},
    {"TBPUSHBUTTON", "PBEXPORTTOEXCEL", "&Excel File", {3, 262, 42, 13}, 0, 0, -1, &ui::bold_label_font()},
    {"TBPUSHBUTTON", "PBEXPORTTOTEXTFILE", "&Text File", {45, 262, 42, 13}, 0, 0, -1, &ui::bold_label_font()},
    {"TBPUSHBUTTON", "PBEXPORTTODBFFILE", "&DBF File", {87, 262, 43, 13}, 0, 0, -1, &ui::bold_label_font()},
    {"TBPUSHBUTTON", "PBSEARCH", "&Find", {132, 262, 56, 13}, 0, 0, -1, &ui::bold_label_font()},
    {"TBPUSHBUTTON", "PBCOLUMN", "&Select Column", {188, 262, 56, 13}, 0, 0, -1, &ui::bold_label_font()},
    {"TBPUSHBUTTON", "PBFREEZECOL", "Freeze Cols", {245, 262, 48, 13}, 0, 0, -1, &ui::bold_label_font()},
    {"TBPUSHBUTTON", "PBSHOWGRAPH", "S&how Graph", {293, 262, 57, 13}, 0, 0, -1, &ui::bold_label_font()},
    {"TBPUSHBUTTON", "EMAILREP", "E&mail", {350, 262, 56, 13}, 0, 0, -1, &ui::bold_label_font()},
    {"TBPUSHBUTTON", "PRINTREPORT", "&Print", {406, 262, 56, 13}, 0, 0, -1, &ui::bold_label_font()},
    {"TBPUSHBUTTON", "DESTROY", "E&xit", {462, 262, 48, 13}, 0, 0, -1, &ui::bold_label_font()},
};

const gui::DialogTemplate& grid_template() {
  static const gui::DialogTemplate t{"GridWindow", 510, 276, ui::dialog_font(), "Report", kGridControls};
  return t;
}


const Usual& element(const rt::Array& a, std::size_t one_based) {
  static const Usual nil;
  return one_based >= 1 && one_based <= a.size() ? a[one_based] : nil;
}

std::string code_of(const rt::Array& row) { return rt::text_or_empty(element(row, 1)); }

bool is_text_row(std::string_view code) { return !code.empty() && code[0] == 'R'; }
bool is_rule_row(std::string_view code) { return is_text_row(code) && code.size() >= 3 && code[2] == 'H'; }

}  // namespace

std::string grid_row_text(std::string_view code, const Usual& properties) {
  if (!is_text_row(code) || !properties.is_array()) return {};
  const rt::Array pieces = properties.as_array();
  if (is_rule_row(code)) {
    const Usual& first = element(pieces, 1);
    const Usual width = first.is_array() ? element(first.as_array(), 1) : Usual();
    const long times = width.is_number() ? std::clamp<long>(static_cast<long>(width.as_long()), 0, 10000) : 0;
    std::string rule;
    for (long i = 0; i < times; ++i) rule += "---";
    return rule;
  }
  std::string text;
  for (const Usual& piece : pieces.items())
    if (piece.is_array()) text += rt::text_or_empty(element(piece.as_array(), 1));
  return text;
}

GRIDWINDOW::GRIDWINDOW() = default;

const rt::ClassInfo& GRIDWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> GRIDWINDOW& { return static_cast<GRIDWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("GRIDWINDOW", &ui::TBDATAWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<GRIDWINDOW>()); })
          .method("CREATEGRIDBROWSER", [self](rt::Object& o, Args) { return Usual(self(o).CREATEGRIDBROWSER()); })
          .method("CELLDOUBLECLICK", [self](rt::Object& o, Args) { return Usual(self(o).CELLDOUBLECLICK()); })
          .method("GETROWVALUE", [self](rt::Object& o, Args) { return Usual(self(o).GETROWVALUE()); })
          .method("PBSEARCH", [self](rt::Object& o, Args) { return self(o).PBSEARCH(); })
          .method("PBSHOWGRAPH", [self](rt::Object& o, Args) { return Usual(self(o).PBSHOWGRAPH()); })
          .method("PBCOLUMN", [self](rt::Object& o, Args) { return self(o).PBCOLUMN(); })
          .method("SELECTFIELDWIN", [self](rt::Object& o, Args) { return Usual(self(o).SELECTFIELDWIN()); })
          .method("PBFREEZECOL", [self](rt::Object& o, Args) { return Usual(self(o).PBFREEZECOL()); })
          .method("PBEXPORTTOEXCEL", [self](rt::Object& o, Args) { return Usual(self(o).PBEXPORTTOEXCEL()); })
          .method("PBEXPORTTOTEXTFILE", [self](rt::Object& o, Args) { return Usual(self(o).PBEXPORTTOTEXTFILE()); })
          .method("PBEXPORTTODBFFILE", [self](rt::Object& o, Args) { return Usual(self(o).PBEXPORTTODBFFILE()); })
          .method("PRINTREPORT", [self](rt::Object& o, Args) { return Usual(self(o).PRINTREPORT()); })
          .method("EMAILREP", [self](rt::Object& o, Args) { return Usual(self(o).EMAILREP()); })
          .method("EMAILFILE",
                  [self](rt::Object& o, Args a) {
                    const Usual f = rt::arg(a, 0);
                    return Usual(self(o).EMAILFILE(f.is_string() ? f.str() : std::string()));
                  })
          .method("GRIDREPORTPRINTINGDEFINECOLUMNS",
                  [self](rt::Object& o, Args a) {
                    auto* r = dynamic_cast<TBWINREPORT*>(ui::late::object_arg(rt::arg(a, 0)).get());
                    return Usual(r ? self(o).GRIDREPORTPRINTINGDEFINECOLUMNS(*r) : true);
                  })
          .method("GRIDREPORTPRINTINGSTART",
                  [self](rt::Object& o, Args a) {
                    auto* r = dynamic_cast<TBWINREPORT*>(ui::late::object_arg(rt::arg(a, 0)).get());
                    return Usual(r ? self(o).GRIDREPORTPRINTINGSTART(*r) : true);
                  })
          .access("OTBWINREPORT",
                  [self](rt::Object& o) {
                    TBWINREPORT* r = self(o).report();
                    return r ? Usual(Ref<rt::Object>(r)) : Usual();
                  })
          // The grid offers its keys here first: they are left to it, but
          // Esc closes the window.
          .method("KEYDOWN", [](rt::Object&, Args) { return Usual(); })
          .method("KEYUP",
                  [self](rt::Object& o, Args a) {
                    const Usual key = rt::arg(a, 0), mods = rt::arg(a, 1);
                    const bool plain = !mods.is_number() || mods.as_long() == 0;
                    if (!key.is_number() || key.as_long() != 27 || !plain) return Usual();
                    self(o).DESTROY();
                    return Usual(0L);
                  })
          .method("DESTROY", [self](rt::Object& o, Args) {
            self(o).DESTROY();
            return Usual(true);
          });
  return c;
}

void register_grid_window() {
  rt::register_class(GRIDWINDOW::klass());
  ui::register_grid_browser_classes();
}

void GRIDWINDOW::INIT() {
  TBDATAWINDOW::INIT();
  ui::build_template(*this, grid_template(), [this](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass != "TBGRIDBROWSER") return {};
    ODCGRIDBROWSER = rt::make_ref<ui::TBGRIDBROWSER>(t.name);
    return ODCGRIDBROWSER;
  });
  ODCGRIDBROWSER->INIT(*this, ODCGRIDBROWSER->origin(), ODCGRIDBROWSER->size());
  set_caption("Report");
}

bool GRIDWINDOW::POSTINIT(TBWINREPORT& report) {
  OTBWINREPORT = Ref<TBWINREPORT>(&report);
  set_caption(report.REPONAME);
  const bool built = CREATEGRIDBROWSER();
  ODCGRIDBROWSER->set_caption_height(std::max(ODCGRIDBROWSER->caption_height(), ODCGRIDBROWSER->row_height()));
  ODCGRIDBROWSER->FREEZE(static_cast<int>(ODCGRIDBROWSER->NFCOLS));
  TBDATAWINDOW::POSTINIT();
  return built;
}

bool GRIDWINDOW::CREATEGRIDBROWSER() {
  TBWINREPORT& r = *OTBWINREPORT;
  if (!r.GRIDDATALIST || r.GRIDDATALIST->COUNT() == 0) {
    util::info_box("Information", "No data exist to browse.");
    return false;
  }
  rt::Array fields, specs;
  const long n = r.COLUMNLIST->COUNT();
  for (long i = 1; i <= n; ++i) {
    const TBREPORTCOL& c = r.column(i);
    const long length = c.OFIELDSPEC ? c.OFIELDSPEC->LENGTH() : 10;
    fields.add(Usual(rt::Array{Usual(c.SYMNAME.name()), Usual("C"), Usual(length), Usual(0L)}));
    specs.add(Usual(rt::Array{Usual(c.CAPTIONSL()), Usual(c.SYMNAME), Usual(length + std::max(2L, length / 5)),
                              Usual(c.ALIGNMENT)}));
  }
  server_ = rt::make_ref<ui::GRIDBROWSERARRAYSERVER>(fields);
  ODCGRIDBROWSER->USEWITHFS(server_, {}, {}, {}, Usual(specs));
  for (const Usual& cond : r.COLORCONDITIONLIST().LIST().items()) {
    auto* c = cond.is_object() ? dynamic_cast<ui::BCOLORCONDITION*>(cond.as_object().get()) : nullptr;
    if (!c) continue;
    c->SERVER(Ref<rt::Object>(server_));
    ODCGRIDBROWSER->add_colour_condition(Ref<ui::BCOLORCONDITION>(c));
  }
  auto close_named = [this](Symbol name) {
    if (ui::TBDATACOLUMN* c = ODCGRIDBROWSER->GETOPENCOLUMN(name))
      ODCGRIDBROWSER->CLOSECOLUMN(ODCGRIDBROWSER->open_position(*c));
  };
  close_named(Symbol("SPECIALROW"));
  const bool saved = ODCGRIDBROWSER->ISCOLUMNPOSSAVED();
  ACOLUMNSTATE = rt::Array();
  for (long i = 2; i <= n; ++i) {
    const TBREPORTCOL& c = r.column(i);
    const bool shown = saved ? ODCGRIDBROWSER->GETOPENCOLUMN(c.SYMNAME) != nullptr : c.LPRINTABLE;
    ACOLUMNSTATE.add(Usual(rt::Array{Usual(c.SYMNAME), Usual(shown), Usual(c.CAPTIONSL())}));
    if (!shown) close_named(c.SYMNAME);
  }
  // The server works on the report's own rows; free-text and rule rows are
  // drawn across the grid's width by the grid itself.
  server_->USE(r.GRIDDATALIST->LIST());
  ODCGRIDBROWSER->FOLLOWSERVER();
  return true;
}

void GRIDWINDOW::SHOW(bool export_mode) {
  if (destroyed()) return;
  auto enable = [this](const char* name, bool on) {
    if (gui::Control* c = control(Symbol(name))) c->set_enabled(on);
  };
  enable("PBEXPORTTOEXCEL", export_mode);
  enable("PBEXPORTTODBFFILE", export_mode);
  enable("PRINTREPORT", !export_mode);
  SHOWINCENTER();
  TBDATAWINDOW::SHOW();
  set_focus(ODCGRIDBROWSER.get());
}

bool GRIDWINDOW::CELLDOUBLECLICK() {
  if (!server_ || !OTBWINREPORT || server_->EOF_()) return true;
  const Usual code = server_->FIELDGET(Symbol("SPECIALROW"));
  if (!code.is_string() || code.str() != "D") return true;
  Ref<gui::Window> keep(this);
  OTBWINREPORT->GRIDCELLDOUBLECLICK(*server_);
  return true;
}

std::string GRIDWINDOW::GETROWVALUE() const {
  if (!server_ || !OTBWINREPORT || server_->EOF_()) return {};
  const Usual code = server_->FIELDGET(Symbol("SPECIALROW"));
  const long row = static_cast<long>(server_->RECNO());
  if (!code.is_string() || row < 1) return {};
  return grid_row_text(code.str(), OTBWINREPORT->GRIDPROPERTYLIST->GET(row));
}

namespace {

// The file an export writes: the program's save dialog when the program
// has one, else the host's own.
std::string ask_export_file(gui::Window* owner, const std::string& mask, const std::string& description) {
  const std::string folder = GRIDWINDOW::export_folder();
  if (rt::class_exists(Symbol("FILESAVEDIALOG"))) {
    Ref<rt::Object> d = rt::create_object(Symbol("FILESAVEDIALOG"));
    const Usual v = d->send(Symbol("SHOW"), {Usual(), Usual("Export To"), Usual(folder), Usual(rt::Array{Usual(mask)}),
                                             Usual(rt::Array{Usual(description)})});
    return v.is_string() ? v.str() : std::string();
  }
  if (!gui::has_host()) return {};
  gui::FileDialogRequest r;
  r.title = "Export To";
  r.filters = {{description, mask}};
  r.folder = folder;
  const std::optional<gui::FileChoice> c = gui::host().file_save_dialog(owner, r);
  if (!c || c->path.empty()) return {};
  std::string name = c->path;
  if (std::filesystem::path(name).extension().empty()) name += mask.substr(1);
  return name;
}

std::string as_path(const Usual& v) { return v.is_string() ? v.str() : std::string(); }

}  // namespace

std::string GRIDWINDOW::export_folder() {
  std::string base = util::services().program_folder ? util::services().program_folder() : rt::settings().default_dir;
  if (base.empty()) base = ".";
  const std::filesystem::path folder = std::filesystem::path(base) / "QUIMTEMP";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder.string();
}

void GRIDWINDOW::reopen_shown_columns() {
  ui::TBGRIDBROWSER& g = *ODCGRIDBROWSER;
  while (g.COLUMNOPENCOUNT() > 0) g.CLOSECOLUMN(1);
  for (const Usual& entry : ACOLUMNSTATE.items()) {
    if (!entry.is_array()) continue;
    const rt::Array e = entry.as_array();
    if (!element(e, 2).is_logic() || !element(e, 2).as_logic() || !element(e, 1).is_symbol()) continue;
    if (ui::TBDATACOLUMN* c = g.GETCOLUMN(element(e, 1).as_symbol())) g.OPENCOLUMN(*c);
  }
}

Usual GRIDWINDOW::PBCOLUMN() {
  if (!ODCGRIDBROWSER || !server_) return Usual(false);
  if (ODCGRIDBROWSER->NFCOLS != 0) {
    util::info_box("Information", "Please Unfreeze All The Columns ");
    return Usual(false);
  }
  Ref<gui::Window> keep(this);
  SELECTFIELDWIN();
  if (destroyed()) return Usual(false);
  reopen_shown_columns();
  ODCGRIDBROWSER->COLUMNPOSWIDTHSAVE(false, 0);
  return Usual(Ref<rt::Object>(this));
}

bool GRIDWINDOW::SELECTFIELDWIN() {
  rt::Array copy, display;
  for (const Usual& entry : ACOLUMNSTATE.items()) {
    const rt::Array e = entry.is_array() ? entry.as_array() : rt::Array();
    copy.add(Usual(rt::Array{element(e, 1), element(e, 2), element(e, 3)}));
    display.add(Usual(rt::Array{element(e, 3)}));
  }
  auto w = rt::make_ref<ui::SELECTIONWITHSELECTEDWINDOW>();
  gui::Window::construct(*w, owner() ? owner() : Ref<gui::Window>(this));
  if (!w->SHOW(Usual(), Usual(display), Usual(copy), Usual("Select Columns"),
               Usual(rt::Array{Usual(0L), Usual(0L)}), Usual(5L), Usual(2L)))
    return false;
  bool any = false;
  for (const Usual& entry : copy.items())
    if (entry.is_array() && element(entry.as_array(), 2).is_logic() && element(entry.as_array(), 2).as_logic())
      any = true;
  if (!any) {
    util::error_box("Select Atleast One Column");
    return false;
  }
  ACOLUMNSTATE = copy;
  return true;
}

bool GRIDWINDOW::PBFREEZECOL() {
  if (!ODCGRIDBROWSER || !server_) return true;
  ui::TBGRIDBROWSER& g = *ODCGRIDBROWSER;
  g.COLUMNPOSWIDTHSAVE(false, static_cast<int>(g.NFCOLS));
  Ref<gui::Window> keep(this);
  auto box = ui::INPUTBOX::make(Ref<gui::Window>(this));
  auto spec = rt::make_ref<data::FIELDSPEC>(rt::make_ref<data::HyperLabel>(Symbol("NFCOLS"), ""), "N", 5, 0);
  const Usual answer = box->SHOWMODAL("Enter No. of Columns To Freeze", spec, Usual(static_cast<long>(g.NFCOLS)), true);
  if (destroyed() || !box->OKPRESSED) return true;
  long wanted = answer.is_number() ? static_cast<long>(answer.as_long()) : 0;
  reopen_shown_columns();
  // At least one column must be left to scroll.
  const long most = std::max(0L, static_cast<long>(g.COLUMNOPENCOUNT()) - 1);
  wanted = std::clamp(wanted, 0L, most);
  g.NFCOLS = static_cast<std::uint32_t>(wanted);
  g.FREEZE(static_cast<int>(wanted));
  return true;
}

bool GRIDWINDOW::PBEXPORTTOEXCEL() {
  if (!ODCGRIDBROWSER || !server_) return false;
  Ref<gui::Window> keep(this);
  const std::string file = ask_export_file(this, "*.Xls", "Excel Sheets");
  if (file.empty() || destroyed()) return false;
  Ref<ui::GRIDBROWSERARRAYSERVER> server = server_;
  // Rows that are not free text or rules go out cell by cell; the others
  // as the one text the grid shows for them.
  const Usual cell_rows(rt::make_block([server](std::span<const Usual>) {
    const Usual code = server->FIELDGET(Usual(Symbol("SPECIALROW")));
    return Usual(!ui::grid_row_kind(code.is_string() ? code.str() : std::string()).full_width);
  }));
  Ref<GRIDWINDOW> self(this);
  const Usual row_text(rt::make_block([self](std::span<const Usual>) { return Usual(self->GETROWVALUE()); }));
  if (!ODCGRIDBROWSER->BBEXPORTXL(Usual(file), cell_rows, row_text, Usual(false))) return false;
  if (util::yes_no_box("Export To Excel", "Email " + file)) EMAILFILE(file);
  return true;
}

bool GRIDWINDOW::PBEXPORTTOTEXTFILE() {
  if (!OTBWINREPORT) return false;
  Ref<gui::Window> keep(this);
  const std::string file = ask_export_file(this, "*.TXT", "Text Files");
  if (file.empty() || destroyed()) return false;
  const std::string written = REDIRECTDATA(kFile, true, file);
  if (!written.empty() && util::yes_no_box("Export To Text", "Email " + written)) EMAILFILE(written);
  return true;
}

bool GRIDWINDOW::PBEXPORTTODBFFILE() {
  if (!OTBWINREPORT || !server_) return false;
  Ref<gui::Window> keep(this);
  const std::string file = ask_export_file(this, "*.DBF", "Data Base Files");
  if (file.empty() || destroyed()) return false;
  server_->SUSPENDNOTIFICATION();
  const DbfExportOutcome done = export_grid_to_dbf(*this, file);
  server_->RESETNOTIFICATION();
  if (!done.written) {
    util::error_box("The DBF file " + file + " was not written: " + done.error);
    return false;
  }
  std::string text = "Completed...";
  if (done.cut_rows > 0)
    text += "\n" + std::to_string(done.cut_rows) + (done.cut_rows == 1 ? " row's" : " rows'") +
            " RowData was cut at 254 characters.";
  util::info_box("Export To DBF", text);
  if (util::yes_no_box("Export To DBF", "Email " + file)) EMAILFILE(file);
  return true;
}

bool GRIDWINDOW::PRINTREPORT() {
  if (!OTBWINREPORT) return false;
  REDIRECTDATA(kPrinter, false, {});
  return true;
}

bool GRIDWINDOW::EMAILREP() {
  if (!OTBWINREPORT) return true;
  // The report engine's own output file of this station, as a text file,
  // so that the e-mail needs no file name from the user.
  std::string machine = util::trim(OTBWINREPORT->MACHINEID);
  const std::string name = machine.empty() ? "PRNTMP" : "P" + machine.substr(0, std::min<std::size_t>(5, machine.size()));
  const std::string folder = rt::settings().default_dir.empty() ? std::string("./") : rt::settings().default_dir;
  const std::string file = REDIRECTDATA(kFile, true, (std::filesystem::path(folder) / (name + ".TXT")).string());
  if (!file.empty()) EMAILFILE(file);
  return true;
}

bool GRIDWINDOW::EMAILFILE(const std::string& file) {
  if (!OTBWINREPORT) return false;
  return email_report_file(Ref<gui::Window>(this), OTBWINREPORT->REPONAME, OTBWINREPORT->REPONAME, file);
}

std::string GRIDWINDOW::REDIRECTDATA(long print_option, bool text_mode, const std::string& file) {
  if (!OTBWINREPORT || !server_) return {};
  Ref<gui::Window> keep(this);
  return redirect_grid_data(*this, print_option, text_mode, file);
}

bool GRIDWINDOW::GRIDREPORTPRINTINGDEFINECOLUMNS(TBWINREPORT&) { return true; }

bool GRIDWINDOW::GRIDREPORTPRINTINGSTART(TBWINREPORT& printing) {
  if (!server_) return true;
  server_->SUSPENDNOTIFICATION();
  struct Resume {
    ui::GRIDBROWSERARRAYSERVER& s;
    ~Resume() { s.RESETNOTIFICATION(); }
  } resume{*server_};
  return print_grid_rows(*this, printing);
}

Usual GRIDWINDOW::PBSEARCH() {
  Window& w = owner() ? *owner() : static_cast<Window&>(*this);
  auto s = ui::BROWSERSEARCHWINDOW::open(w, *ODCGRIDBROWSER);
  if (!s) return Usual(false);
  return s->RUN();
}

bool GRIDWINDOW::PBSHOWGRAPH() {
  // The chooser is made once and keeps its lists between openings.
  if (!graph_chooser_ || graph_chooser_->destroyed()) {
    auto c = rt::make_ref<graph::SELECTCOLUMN>();
    gui::Window::construct(*c, owner());
    c->POSTINIT(*this);
    graph_chooser_ = c;
  }
  graph_chooser_->SHOW();
  return true;
}

void GRIDWINDOW::DESTROY() {
  if (closing_ || destroyed()) return;
  Ref<gui::Window> keep(this);
  closing_ = true;
  if (Ref<gui::Window> c = std::move(graph_chooser_); c && !c->destroyed()) c->DESTROY();
  if (ODCGRIDBROWSER && server_) ODCGRIDBROWSER->COLUMNPOSWIDTHSAVE(false, static_cast<int>(ODCGRIDBROWSER->NFCOLS));
  TBDATAWINDOW::DESTROY();
  Ref<TBWINREPORT> r = std::move(OTBWINREPORT);
  if (r) r->PREVIEWDESTROY();
}

void GRIDWINDOW::on_cell_event(const gui::Event& e) {
  TBDATAWINDOW::on_cell_event(e);
  if (ODCGRIDBROWSER && e.control == ODCGRIDBROWSER.get() && e.kind == gui::EventKind::CellDoubleClick)
    CELLDOUBLECLICK();
}

void GRIDWINDOW::on_key_up(const gui::Event& e) {
  Ref<gui::Window> keep(this);
  TBDATAWINDOW::on_key_up(e);
  if (destroyed() || e.key != 27) return;
  if (e.modifiers & (gui::ModShift | gui::ModControl | gui::ModAlt)) return;
  DESTROY();
}

}  // namespace quim::report
