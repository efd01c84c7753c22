#include "report/fmtdoc/formatlist.h"

#include <cmath>

#include "data/dbfcreate.h"
#include "data/opened_table.h"
#include "data/fieldspecs.h"
#include "platform/runtime/codeblock.h"
#include "report/fmtdoc/formatdesc.h"
#include "report/fmtdoc/formateditor.h"
#include "report/fmtdoc/formatexport.h"
#include "report/fmtdoc/lineeditor.h"
#include "ui/forms/form.h"
#include "util/formats.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::report::fmtdoc {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

Usual whole(long n) { return Usual(static_cast<std::int64_t>(n)); }

long number_of(const Usual& v) { return v.is_number() ? static_cast<long>(std::lround(v.as_double())) : 0; }

FORMATDESCBROWSER& list(rt::Object& o) { return static_cast<FORMATDESCBROWSER&>(o); }

// A column whose value the format server answers itself.
Usual access_column(const char* caption, std::string (formats::FORMAT::*get)() const, long width) {
  auto block = rt::make_block([get](std::span<const Usual> a) {
    if (a.empty() || !a[0].is_object()) return Usual("");
    auto* f = dynamic_cast<formats::FORMAT*>(a[0].as_object().get());
    return Usual(f && !f->EOF_() ? (f->*get)() : std::string());
  });
  return Usual(Array{Usual(caption), Usual(block), whole(width)});
}

rt::Ref<gui::Window> shell_or(gui::Window* fallback) {
  if (ui::framework_services().main_window)
    if (auto* w = dynamic_cast<gui::Window*>(ui::framework_services().main_window())) return rt::Ref<gui::Window>(w);
  return rt::Ref<gui::Window>(fallback);
}

bool not_in_this_version(std::string_view title) {
  util::info_box(title, "This option is not available in this version.");
  return true;
}

}  // namespace

// ---- the list --------------------------------------------------------------------------

rt::Ref<FORMATDESCBROWSER> FORMATDESCBROWSER::open(rt::Ref<gui::Window> owner) {
  auto l = rt::make_ref<FORMATDESCBROWSER>();
  ui::TBTABLE::construct(*l, std::move(owner), Usual(), {}, Usual());
  return l;
}

bool FORMATDESCBROWSER::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<util::TableServer>&,
                                 const Usual& extra, ui::ListOptions options) {
  const Usual settings =
      extra.is_nil() ? Usual(Array{Usual(true), Usual(false), Usual(), Usual("FMT_MST")}) : extra;
  TBWINDOWSYM = desc_class();
  set_caption("Format Desc List");
  try {
    server_ = data::open_made_table<formats::FORMAT>("FMT_MST");
  } catch (const std::exception& e) {
    util::error_box(std::string("The print-format table could not be opened.\r\n") + e.what());
    server_ = nullptr;
  }
  if (server_ && server_->USED() && ODCBROWSER)
    ODCBROWSER->USEWITHFS(server_, {}, {}, {},
                          Usual(Array{Usual(Array{Usual("Sr."), Usual(Symbol("FMTSR")), whole(4)}),
                                      access_column("Description", &formats::FORMAT::FMTDESC, 40),
                                      Usual(Array{Usual("ID"), Usual(Symbol("FMTID")), whole(3)}),
                                      access_column("Type", &formats::FORMAT::FMTTYPEDESC, 15)}));
  if (!options.width) options.width = list_width();
  return ui::TBTABLE::POSTINIT(std::move(owner), id, server_, settings, options);
}

void FORMATDESCBROWSER::SHOW() {
  if (destroyed()) return;
  rt::Ref<FORMATDESCBROWSER> keep(this);
  ADDTOOLBAR();
  ui::TBTABLE::SHOW();
  // The list always stays in format-number order.
  TBTOOLBARDISABLE(Symbol("TBORDER"));
}

bool FORMATDESCBROWSER::ADDTOOLBAR() {
  if (NTBBUTTONS > 0) return true;
  TBTBWIDTH = 40;
  ui::TBTABLE::ADDTOOLBAR();
  TBTOOLBARADDGAP();
  TBTOOLBARADD("&Edit", Symbol("EDITFORMAT"), Usual("Edit Format"));
  TBTOOLBARADD("Expor&t", Symbol("EXPORTFORMAT"), Usual("Export Format"));
  TBTOOLBARADD("&Default", Symbol("DEFAULTFMT"), Usual("Add Default Format"));
  TBTOOLBARADD("&Copy", Symbol("COPYFORMAT"), Usual("Copy Format"));
  TBTOOLBARADD("&Import", Symbol("IMPORTFORMAT"), Usual("Import Format"));
  if (offers_variable_list()) TBTOOLBARADD("Var.List", Symbol("VARLIST"), Usual("Variable List"));
  TBTOOLBARSHOW();
  return true;
}

void FORMATDESCBROWSER::DESTROY() {
  rt::Ref<FORMATDESCBROWSER> keep(this);
  for (rt::Ref<rt::Object>* w : {&FORMATEDITWINDOW, &FORMATDESCWINDOW})
    if (auto* win = dynamic_cast<gui::Window*>(w->get()); win && !win->destroyed() && w->get() != TBWINDOW.get())
      win->DESTROY();
  if (OPARAMWINDOW && !OPARAMWINDOW->destroyed()) OPARAMWINDOW->DESTROY();
  ui::TBTABLE::DESTROY();
  if (server_ && server_->USED()) server_->CLOSE();
  // The windows hold the list as their owner or target: let them go.
  FORMATEDITWINDOW = {};
  FORMATDESCWINDOW = {};
  OPARAMWINDOW = {};
}

bool FORMATDESCBROWSER::on_current_row() const { return server_ && server_->USED() && !server_->EOF_(); }

std::string FORMATDESCBROWSER::current_type() const {
  return on_current_row() ? util::trim(rt::text_or_empty(server_->FIELDGET(Usual("FMTSR")))) : std::string();
}

long FORMATDESCBROWSER::current_id() const {
  return on_current_row() ? number_of(server_->FIELDGET(Usual("FMTID"))) : 0;
}

void FORMATDESCBROWSER::status(std::string_view text) const {
  if (util::StatusWindow* s = util::shell_status()) s->status_message(text, 1);
}

void FORMATDESCBROWSER::CHANGEWINDOW(Symbol which) {
  if (which == Symbol("FORMATEDIT")) {
    if (!FORMATDESCWINDOW && TBWINDOW) FORMATDESCWINDOW = TBWINDOW;
    TBWINDOW = FORMATEDITWINDOW;
    TBWINDOWSYM = editor_class();
  } else {
    if (!FORMATEDITWINDOW && TBWINDOW) FORMATEDITWINDOW = TBWINDOW;
    TBWINDOW = FORMATDESCWINDOW;
    TBWINDOWSYM = desc_class();
  }
}

bool FORMATDESCBROWSER::window_class_present(Symbol cls, std::string_view title) const {
  if (rt::find_class(cls)) return true;
  not_in_this_version(title);
  return false;
}

bool FORMATDESCBROWSER::EDITFORMAT() {
  rt::Ref<FORMATDESCBROWSER> keep(this);
  if (!on_current_row()) return true;
  if (!FORMATEDITWINDOW && !window_class_present(editor_class(), "Edit Format")) return true;
  CHANGEWINDOW(Symbol("FORMATEDIT"));
  TBMODIFY();
  // The editor built now is kept for the next Edit.
  if (TBWINDOW && TBWINDOWSYM == editor_class()) FORMATEDITWINDOW = TBWINDOW;
  return true;
}

bool FORMATDESCBROWSER::DEFAULTFMT() {
  rt::Ref<FORMATDESCBROWSER> keep(this);
  if (!on_current_row()) return true;
  if (server_->ISFORMATEXIST(current_id()) &&
      !util::yes_no_box("Default Format", "Format allready exist\r\nDo you want to overwrite it"))
    return false;
  server_->CREATEFMT();
  if (ODCBROWSER) ODCBROWSER->refresh();
  return true;
}

bool FORMATDESCBROWSER::COPYFORMAT() {
  rt::Ref<FORMATDESCBROWSER> keep(this);
  if (!on_current_row()) return true;
  status("Copying Format");
  const std::int64_t recno = server_->RECNO();
  const std::string type = current_type();
  const long id = current_id();
  const std::string description = rt::text_or_empty(server_->FIELDGET(Usual("FMTBLOCK")));
  const long print_type = number_of(server_->FIELDGET(Usual("FMTLINEINO")));
  {
    util::NotificationPause quiet(server_.get());
    const Array format = util::LOADONEFORMAT(Usual(type), id, nullptr, false, Usual(rt::make_block([](std::span<const Usual> a) {
                                               return Usual(Array{a.size() > 1 ? a[1] : Usual(),
                                                                  Usual(util::rtrim(a.empty() ? std::string() : rt::text_or_empty(a[0])))});
                                             })));
    const long copy = server_->APPENDRECORD(type, copy_description(description), "", print_type);
    if (copy > 0) formats::UPDATEFORMAT(type, copy, sorted_for_storing(format));
    server_->GOTO(recno);
  }
  if (ODCBROWSER) {
    ODCBROWSER->refresh();
    ODCBROWSER->FOLLOWSERVER();
  }
  status("Completed");
  return true;
}

bool FORMATDESCBROWSER::VARLIST() {
  rt::Ref<FORMATDESCBROWSER> keep(this);
  const Symbol cls("VARWINDOW");
  if (!rt::find_class(cls)) return not_in_this_version("Variable List");
  rt::Ref<gui::Window> shell = shell_or(owner().get());
  rt::Ref<rt::Object> w = rt::create_object(cls);
  if (!w) return not_in_this_version("Variable List");
  if (w->has_method(Symbol("INIT")) && !dynamic_cast<gui::Window*>(w.get())) {
    w->send(Symbol("INIT"), {Usual(rt::Ref<rt::Object>(shell.get())), Usual(), Usual(), Usual(current_type())});
  } else if (auto* win = dynamic_cast<gui::Window*>(w.get())) {
    if (win->has_assign(Symbol("MSR"))) win->set(Symbol("MSR"), Usual(current_type()));
    win->construct_by_name(shell);
    if (win->has_assign(Symbol("MSR"))) win->set(Symbol("MSR"), Usual(current_type()));
  }
  if (auto* win = dynamic_cast<gui::Window*>(w.get()); win && win->destroyed()) return true;
  if (w->has_method(Symbol("SHOW"))) w->send(Symbol("SHOW"));
  return true;
}

bool FORMATDESCBROWSER::IMPORTFORMAT() {
  rt::Ref<FORMATDESCBROWSER> keep(this);
  const Symbol cls = import_class();
  if (!rt::find_class(cls)) return not_in_this_version("Import Format");
  rt::Ref<gui::Window> w = gui::Window::create(cls, shell_or(owner().get()));
  if (!w || w->destroyed()) return not_in_this_version("Import Format");
  w->send(Symbol("SHOW"));
  return true;
}

bool FORMATDESCBROWSER::TBEXIT() {
  rt::Ref<FORMATDESCBROWSER> keep(this);
  rt::Ref<rt::Object> editor = TBWINDOWSYM == editor_class() && TBWINDOW ? TBWINDOW : FORMATEDITWINDOW;
  if (auto* e = dynamic_cast<FORMATEDITOR*>(editor.get()); e && !e->destroyed()) {
    if (e->visible() || e->line_window()) return false;
    e->DESTROY();
    if (TBWINDOW.get() == e) TBWINDOW = FORMATDESCWINDOW ? FORMATDESCWINDOW : rt::Ref<rt::Object>();
    FORMATEDITWINDOW = nullptr;
    TBWINDOWSYM = desc_class();
  }
  return ui::TBTABLE::TBEXIT();
}

// ---- the export ------------------------------------------------------------------------

bool FORMATDESCBROWSER::EXPORTFORMAT() {
  rt::Ref<FORMATDESCBROWSER> keep(this);
  if (!on_current_row()) return false;
  if (OPARAMWINDOW && !OPARAMWINDOW->destroyed()) OPARAMWINDOW->DESTROY();
  OPARAMWINDOW = rt::make_ref<ui::PARAMETERDATAWINDOW>();
  gui::Window::construct(*OPARAMWINDOW, owner());
  auto spec = [](rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(s.get())); };
  OPARAMWINDOW->ADDPARAM(1L, 2L, "Export Path", 12L, Symbol("MPATH"), 35L, Usual(MPATH),
                         spec(rt::make_ref<data::CHARACTERFS>(50)), Symbol("TBSINGLELINEEDIT"), {}, {}, {},
                         Symbol("TBFOLDERDIALOGSLE"));
  OPARAMWINDOW->ADDPARAM(2L, 2L, "File Name (If want to Export as Text File)", 35L, Symbol("MFILENAME"), 15L,
                         Usual(MFILENAME), spec(rt::make_ref<data::CHARACTERFS>(12)), Symbol("TBSINGLELINEEDIT"));
  OPARAMWINDOW->DRAWPARAM(Usual("Export Format"), {}, Usual(rt::Ref<rt::Object>(this)), {}, Usual("Export"));
  if (OPARAMWINDOW->destroyed()) return false;
  OPARAMWINDOW->SHOW();
  return true;
}

bool FORMATDESCBROWSER::EXPORTUPDATEPARAM(const Usual& dialog) {
  rt::Ref<FORMATDESCBROWSER> keep(this);
  auto* w = dialog.is_object() ? dynamic_cast<ui::ParamWindowBase*>(dialog.as_object().get()) : nullptr;
  if (!w && OPARAMWINDOW) w = OPARAMWINDOW.get();
  if (!w) return false;
  MPATH = util::rtrim(rt::text_or_empty(w->GETPARAMVALUE(Symbol("MPATH"))));
  MFILENAME = util::rtrim(rt::text_or_empty(w->GETPARAMVALUE(Symbol("MFILENAME"))));
  if (util::trim(MPATH).empty()) {
    util::error_box("Please Specify Path");
    return false;
  }
  return EXPORTSTART();
}

bool FORMATDESCBROWSER::EXPORTSTART() {
  rt::Ref<FORMATDESCBROWSER> keep(this);
  if (!on_current_row()) return false;
  status("Exporting Format");
  const std::string type = current_type();
  const long id = current_id();
  std::string failure;
  bool reported = false;
  {
    // A server of its own, as any other reader of the table.
    data::OpenedTable<formats::FORMAT> table(
        {.access = data::Access::ReadOnly, .order = Usual("FMT_DTL"), .optional = false, .quiet = true});
    if (!table)
      failure = "The print-format table could not be opened." +
                (table.failure().empty() ? std::string() : "\r\n" + table.failure());
    else
      failure = export_format(*table, type, id, MPATH, MFILENAME, &reported, export_layout());
  }
  if (!failure.empty()) {
    status("");
    if (!reported) util::error_box(failure);
    return false;
  }
  status("Completed");
  return true;
}

const rt::ClassInfo& FORMATDESCBROWSER::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("FORMATDESCBROWSER", &ui::TBTABLE::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<FORMATDESCBROWSER>()); })
          .method("ADDTOOLBAR", [](rt::Object& o, Args) { return Usual(list(o).ADDTOOLBAR()); })
          .method("EDITFORMAT", [](rt::Object& o, Args) { return Usual(list(o).EDITFORMAT()); })
          .method("DEFAULTFMT", [](rt::Object& o, Args) { return Usual(list(o).DEFAULTFMT()); })
          .method("COPYFORMAT", [](rt::Object& o, Args) { return Usual(list(o).COPYFORMAT()); })
          .method("VARLIST", [](rt::Object& o, Args) { return Usual(list(o).VARLIST()); })
          .method("IMPORTFORMAT", [](rt::Object& o, Args) { return Usual(list(o).IMPORTFORMAT()); })
          .method("EXPORTFORMAT", [](rt::Object& o, Args) { return Usual(list(o).EXPORTFORMAT()); })
          .method("EXPORTUPDATEPARAM",
                  [](rt::Object& o, Args a) { return Usual(list(o).EXPORTUPDATEPARAM(rt::arg(a, 0))); })
          .method("EXPORTSTART", [](rt::Object& o, Args) { return Usual(list(o).EXPORTSTART()); })
          .method("TBEXIT", [](rt::Object& o, Args) { return Usual(list(o).TBEXIT()); })
          .method("CHANGEWINDOW", [](rt::Object& o, Args a) {
            const Usual w = rt::arg(a, 0);
            list(o).CHANGEWINDOW(w.is_symbol() ? w.as_symbol() : Symbol(rt::text_or_empty(w)));
            return Usual(true);
          });
  return c;
}

// ---- the look-up field -----------------------------------------------------------------

void EFORMATDESCSLE::PREINIT() {
  TBTABLESYM = list_class();
  FIELDSPEC(rt::make_ref<data::CHARACTER40>());
  TBINDEXORD(Usual("FMT_NM"));
  TBINDEXORDFORRETURNVAL = Usual("FMT_MST");
  ALLOWBLANK = true;
  ui::EMPTYTBTABLESLE::PREINIT();
}

bool format_master_exists(util::TableServer& formats, std::string_view series, std::string_view file_key) {
  util::PreservedServer kept(formats);
  const std::string key = rt::upper_ascii(util::trim(file_key));
  for (formats.GOTOP(); !formats.EOF_(); formats.SKIP(1)) {
    if (util::trim(rt::text_or_empty(formats.FIELDGET(Usual("FMTSR")))) != util::trim(series)) continue;
    if (number_of(formats.FIELDGET(Usual("FMTLINENO"))) != -1) continue;
    const std::string line = rt::text_or_empty(formats.FIELDGET(Usual("FMTLINE")));
    if (rt::upper_ascii(util::trim(line.substr(0, std::min<std::size_t>(40, line.size())))) == key) return true;
  }
  return false;
}

bool EFORMATDESCSLE::APPENDRECORD(std::string_view series, std::string_view description, std::string_view file_key,
                                  long print_type, long* new_id) {
  if (new_id) *new_id = 0;
  auto* formats = dynamic_cast<formats::FORMAT*>(TBSERVER.get());
  if (!formats || !formats->USED()) return true;
  if (format_master_exists(*formats, series, file_key)) return true;
  const long id = formats->APPENDRECORD(series, description, file_key, print_type);
  if (id <= 0) return true;
  if (new_id) *new_id = id;
  std::string shown(description.substr(0, std::min<std::size_t>(40, description.size())));
  shown.resize(40, ' ');
  VALUE(Usual(shown));
  return true;
}

const rt::ClassInfo& EFORMATDESCSLE::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("EFORMATDESCSLE", &ui::EMPTYTBTABLESLE::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<EFORMATDESCSLE>()); })
          .method("APPENDRECORD", [](rt::Object& o, std::span<const Usual> a) {
            auto& f = static_cast<EFORMATDESCSLE&>(o);
            return Usual(f.APPENDRECORD(rt::text_or_empty(rt::arg(a, 0)), rt::text_or_empty(rt::arg(a, 1)),
                                        rt::text_or_empty(rt::arg(a, 2)), number_of(rt::arg(a, 3))));
          });
  return c;
}

void register_format_list_classes() {
  static const bool once = [] {
    rt::register_class(FORMATDESCBROWSER::klass());
    rt::register_class(EFORMATDESCSLE::klass());
    register_format_desc_classes();
    register_format_editor_classes();
    register_line_editor_classes();
    return true;
  }();
  (void)once;
}

}  // namespace quim::report::fmtdoc
