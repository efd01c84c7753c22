#include "company/companylist.h"

#include "company/companyform.h"
#include "company/companylookup.h"
#include "data/catalog.h"
#include "platform/gui/event.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/windows/menus.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/scramble.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::company {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

rt::Ref<rt::Object> identity() {
  if (!settings::has_globalconst()) return {};
  Usual id = settings::globalconst().get(Symbol("APPID"));
  return id.is_object() ? id.as_object() : rt::Ref<rt::Object>();
}

Usual id_get(const char* name) {
  rt::Ref<rt::Object> id = identity();
  return id && id->has_access(Symbol(name)) ? id->get(Symbol(name)) : Usual();
}

void id_set(const char* name, const Usual& v) {
  if (rt::Ref<rt::Object> id = identity()) id->set(Symbol(name), v);
}


std::string with_sep(std::string p) {
  if (p.empty() || (p.back() != '\\' && p.back() != '/')) p += '\\';
  return p;
}

rt::Ref<rt::Object> current_company_object() {
  return company_services().current_company ? company_services().current_company() : rt::Ref<rt::Object>();
}

std::string current_alias() {
  rt::Ref<rt::Object> c = current_company_object();
  return c ? util::trim(rt::text_or_empty(c->get(Symbol("ISNO")))) : std::string();
}

void run_catalogue(const char* mode) {
  data::TBFILESYSTEM run(Usual(Array{Usual(Array{"COMPANY", ""})}));
  run.SHOW(Usual(mode), Usual(true), Usual(false));
}

Usual password_column(const char* field) {
  return Usual(rt::make_block(
      [field](std::span<const Usual> a) {
        util::TableServer* s = a.empty() ? nullptr : util::as_table_server(a[0]);
        const std::string stored = s ? rt::text_or_empty(s->FIELDGET(Symbol(field))) : std::string();
        return Usual(password_blank(stored) ? std::string(8, ' ') : std::string(8, '*'));
      },
      field));
}

}  // namespace

CompanyServices& company_services() {
  static CompanyServices s;
  return s;
}

Array COMPANYBROWSERCOLS() {
  struct C {
    const char* caption;
    const char* field;
    int width;
  };
  static const C cols[] = {
      {"Company", "CONAME", 40},         {"Alias", "COISNO", 6},           {"Data Dir", "CODIR", 15},
      {"Books From", "COSTARTDT", 11},   {"Books UpTo", "COENDDT", 11},    {"Address for Report", "COADDRESS", 50},
      {"Address..", "COADDRESS1", 80},   {"..Address", "COADDRESS2", 80},  {"Station", "COSTATION", 20},
      {"Phone", "COPHONE1", 20},         {"Phone..", "COPHONE2", 20},      {"Res.Phone", "CORESPHONE", 20},
      {"State", "COSTATE", 20},          {"Country", "COCOUNTRY", 20},     {"Pin Code", "COPIN", 10},
      {"Telex", "COTELEX", 20},          {"Fax", "COFAX", 20},             {"Sign.Auth.", "COSIGNAUTH", 20},
      {"PassWord(Data) ", "COPASSWORD", 9}, {"PassWord(Super)", "COSUPERPWD", 9}, {"TIN", "CORSTNO", 20},
      {"TIN Date", "CORSTDATE", 11},     {"C.S.T.No.", "COCSTNO", 20},     {"C.S.T.Date", "COCSTDATE", 11},
      {"Lic.No", "COLICNO", 20},         {"Lic.Date", "COLICDATE", 11},    {"PAN No.", "COPANNO", 10},
      {"TDS A/C NO", "COTDSACNO", 10},   {"Service Tax No", "COSTREGNO", 30}};
  Array out;
  for (const C& c : cols) {
    const std::string f = c.field;
    // The stored passwords never reach the grid: a mark tells whether one is set.
    Usual field = (f == "COPASSWORD" || f == "COSUPERPWD") ? password_column(c.field) : Usual(Symbol(c.field));
    out.add(Usual(Array{Usual(c.caption), field, Usual(static_cast<std::int64_t>(c.width))}));
  }
  return out;
}

rt::Ref<COMPANYBROWSER> COMPANYBROWSER::open(rt::Ref<gui::Window> shell) {
  auto list = rt::make_ref<COMPANYBROWSER>();
  ui::TBTABLE::construct(*list, std::move(shell), Usual(), {}, Usual());
  return list;
}

void COMPANYBROWSER::PREINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<util::TableServer>& server,
                             const Usual& extra) {
  ui::TBTABLE::PREINIT(owner, id, server, extra);
  SYSCONSTFUNCTION = id_get("CBRESCONSTFUN");
}

bool COMPANYBROWSER::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<util::TableServer>& server,
                              const Usual& extra, ui::ListOptions options) {
  TBWINDOWSYM = Symbol("COMPANYWINDOW");
  const bool lookup = extra.is_array() && extra.as_array().size() >= 3 && extra.as_array()[2].is_object();
  if (!lookup) set_menu(rt::make_ref<ui::EMPTYENTRYMENU>());
  set_caption("Company List");
  PDEFAULTDIR = with_sep(rt::settings().default_dir);
  SETCOMPANY(rt::ref_cast<COMPANY>(rt::Ref<rt::Object>(server)));
  Usual opts = extra;
  if (!extra.is_array()) {
    opts = Usual(Array{Usual(true), Usual(true), Usual()});
    id_set("DISPLAYQUIMSCREEN", Usual(true));
    start_screen_ = true;
    if (owner) owner->notify(gui::ChangeKind::Backdrop);
    options.width = 300;
    options.height = 250;
  }
  options.add = options.modify = options.remove = !lookup;
  return ui::TBTABLE::POSTINIT(owner, id, table_, opts, options);
}

bool COMPANYBROWSER::SETCOMPANY(rt::Ref<COMPANY> table) {
  const std::string prog = program_folder();
  rt::settings().default_dir = os::native_path(prog);
  if (!util::ISDIREXIST(util::DEFAULTDIR("COMPANY.DBF", prog, ""))) run_catalogue("D");
  if (!util::ISDIREXIST(util::DEFAULTDIR("COMPANY.CDX", prog, ""))) run_catalogue("I");
  auto open_one = [this] {
    data::InitArgs a;
    if (READONLY) a.read_only = Usual(true);
    a.open_mode = Usual(static_cast<std::int64_t>(2));  // checked against its field list, repaired when it differs
    return data::open_table<COMPANY>(a);
  };
  if (table_ && table_ != table) table_->CLOSE();
  table_ = table ? table : open_one();
  if (!table_->USED()) return false;
  table_->REINDEX();
  table_->SETORDER(Usual("CO_NM"));
  if (ODCBROWSER) {
    ODCBROWSER->USEWITHFS(table_, {}, {}, {}, Usual(COMPANYBROWSERCOLS()));
    table_->GOTOP();
    ODCBROWSER->FOLLOWSERVER();
  }
  return true;
}

void COMPANYBROWSER::SHOW() { show_list(); }

bool COMPANYBROWSER::show_list() {
  ui::TBTABLE::SHOW();
  if (TBWINDOW || !table_ || !table_->USED()) return true;
  if (TOTALCOMPANY() > 0) return true;
  const std::string codir = util::trim(rt::text_or_empty(id_get("CODIR")));
  if (!codir.empty() && util::CHECKDIR(codir, false)) DEFAULTDATADIR = codir;
  TBADD();
  return false;
}

bool COMPANYBROWSER::TBSELECT() {
  if (is_lookup()) return ui::TBTABLE::TBSELECT();
  const std::string alias = table_ && !table_->EOF_() ? util::trim(rt::text_or_empty(table_->FIELDGET(Usual("COISNO")))) : "";
  if (alias.empty()) {
    util::error_box("No Company Selected");
    return false;
  }
  rt::Ref<rt::Object> cur = current_company_object();
  if (!cur) return false;
  cur->send(Symbol("UPDATE"), {Usual(alias), Usual(rt::Ref<rt::Object>(table_))});
  const Usual ok = cur->send(Symbol("SETASCURRENT"),
                             {Usual(rt::Ref<rt::Object>(owner())), SYSCONSTFUNCTION, Usual(true)});
  if (ok.is_logic() && ok.as_logic()) return TBEXIT(true);
  return false;
}

bool COMPANYBROWSER::TBEXIT() { return TBEXIT(false); }

bool COMPANYBROWSER::TBEXIT(bool selected) {
  const std::string p = with_sep(program_folder());
  rt::Ref<gui::Window> shell = owner();
  const bool closed = ui::TBTABLE::TBEXIT() && destroyed();
  if (closed && with_sep(rt::settings().default_dir) == with_sep(os::native_path(p)) && !PDEFAULTDIR.empty())
    rt::settings().default_dir = PDEFAULTDIR == "\\" ? std::string() : PDEFAULTDIR;
  if (!is_lookup()) {
    if (current_alias().empty()) {
      if (shell && shell->has_method(Symbol("TBQUIT"))) shell->send(Symbol("TBQUIT"));
    } else if (!selected && shell && shell->has_method(Symbol("CHANGECOMPANYCANCLED"))) {
      shell->send(Symbol("CHANGECOMPANYCANCLED"));
    }
  }
  return true;
}

bool COMPANYBROWSER::SELECTBYDIR(std::string_view folder) {
  const std::string f = table_ ? table_->filter_text() : std::string();
  if (table_) table_->data::DBFSERVER::set_filter("");
  const std::string wanted = rt::upper_ascii(util::trim(folder));
  bool found = false;
  if (table_ && !wanted.empty()) {
    table_->GOTOP();
    while (!table_->EOF_()) {
      if (rt::upper_ascii(util::trim(rt::text_or_empty(table_->FIELDGET(Usual("CODIR"))))) == wanted) {
        found = true;
        break;
      }
      table_->SKIP(1);
    }
  }
  if (found) {
    HIDE();
    TBSELECT();
  }
  if (!destroyed() && current_alias().empty() && !f.empty()) {
    if (table_) table_->set_filter(f);
    ui::TBTABLE::SHOW();
  }
  return false;
}

bool COMPANYBROWSER::supervisor_ok() {
  if (!table_ || table_->EOF_()) return true;
  const std::string stored = rt::text_or_empty(table_->FIELDGET(Usual("COSUPERPWD")));
  if (password_blank(stored)) return true;
  std::string plain = plain_password(stored);
  std::string answer = util::GETPWD(plain, plain, Usual(rt::Ref<rt::Object>(this)));
  const bool ok = constant_time_equal(answer, plain);
  wipe(plain);
  wipe(answer);
  return ok;
}

bool COMPANYBROWSER::TBMODIFY() { return supervisor_ok() && ui::TBTABLE::TBMODIFY(); }
bool COMPANYBROWSER::TBREMOVE() { return supervisor_ok() && ui::TBTABLE::TBREMOVE(); }

bool COMPANYBROWSER::DELETEINDEXFILES() {
  const std::string alias = table_ && !table_->EOF_() ? util::trim(rt::text_or_empty(table_->FIELDGET(Usual("COISNO")))) : "";
  if (alias.empty()) {
    util::error_box("No Company Selected");
    return false;
  }
  data::TBFILESYSTEM all;
  rt::Ref<rt::Object> cur = current_company_object();
  return all.SHOW(Usual("P"), Usual(true), Usual(false), Usual(), Usual(),
                  cur ? Usual(cur) : Usual(alias));
}

bool COMPANYBROWSER::CHANGEEXECDIR() {
  if (is_lookup()) return true;
  const std::string p = with_sep(os::native_path(program_folder()));
  if (p != with_sep(PDEFAULTDIR)) return true;
  if (!company_services().ask_folder) return true;
  const std::string answer = util::trim(company_services().ask_folder("Change Application Directory to",
                                                                      program_folder()));
  if (answer.empty() || !util::ISDIREXIST(util::DEFAULTDIR("COMPANY.DBF", answer, ""))) return true;
  id_set("EXECUTABLEDIR", Usual(answer));
  PDEFAULTDIR = with_sep(os::native_path(program_folder()));
  SETCOMPANY();
  return true;
}

std::int64_t COMPANYBROWSER::TOTALCOMPANY() {
  if (!table_ || !table_->USED()) return 0;
  const std::int64_t rec = table_->RECNO();
  const std::int64_t n = table_->COUNT();
  table_->GOTO(rec);
  return n;
}

void COMPANYBROWSER::DESTROY() {
  if (start_screen_ && !is_lookup()) {
    const bool shown = id_get("DISPLAYQUIMSCREEN").is_logic() && id_get("DISPLAYQUIMSCREEN").as_logic();
    id_set("DISPLAYQUIMSCREEN", Usual(false));
    if (shown && owner()) owner()->notify(gui::ChangeKind::Backdrop);
  }
  ui::TBTABLE::DESTROY();
}

void COMPANYBROWSER::on_key_down(const gui::Event& e) {
  ui::TBTABLE::on_key_down(e);
  if (destroyed() || e.modifiers != gui::ModNone) return;
  if (e.key == gui::vk::F12) {
    CHANGEEXECDIR();
  } else if (e.key == gui::vk::F10) {
    const std::string alias = table_ && !table_->EOF_() ? util::trim(rt::text_or_empty(table_->FIELDGET(Usual("COISNO")))) : "";
    if (alias.empty()) {
      util::error_box("No Company Selected");
      return;
    }
    rt::Ref<rt::Object> cur = current_company_object();
    if (cur) cur->send(Symbol("UPDATE"), {Usual(alias), Usual(rt::Ref<rt::Object>(table_))});
    const std::string name = util::trim(rt::text_or_empty(table_->FIELDGET(Usual("CONAME"))));
    const std::string dir = util::trim(rt::text_or_empty(table_->FIELDGET(Usual("CODIR"))));
    if (util::yes_no_box("", "Delete Indexes of " + name + " From " + dir, "Yes", "No")) {
      DELETEINDEXFILES();
      util::error_box("Run Indexing");
    }
  }
}

const rt::ClassInfo& COMPANYBROWSER::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> COMPANYBROWSER& { return static_cast<COMPANYBROWSER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("COMPANYBROWSER", &ui::TBTABLE::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<COMPANYBROWSER>()); })
          .method("SELECTBYDIR",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).SELECTBYDIR(!a.empty() && a[0].is_string() ? a[0].str() : ""));
                  })
          .method("CHANGEEXECDIR", [self](rt::Object& o, Args) { return Usual(self(o).CHANGEEXECDIR()); })
          .method("DELETEINDEXFILES", [self](rt::Object& o, Args) { return Usual(self(o).DELETEINDEXFILES()); })
          .access("TOTALCOMPANY", [self](rt::Object& o) { return Usual(self(o).TOTALCOMPANY()); })
          .access("DEFAULTDATADIR", [self](rt::Object& o) { return Usual(self(o).DEFAULTDATADIR); });
  return c;
}

void register_company_list_classes() {
  // The table class first: the catalogue run that creates a missing
  // "COMPANY.DBF" finds it by name.
  rt::register_class(COMPANY::klass());
  rt::register_class(COMPANYBROWSER::klass());
  register_company_form_class();
  register_company_lookup_classes();
}

}  // namespace quim::company
