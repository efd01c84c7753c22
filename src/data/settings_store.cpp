#include "data/settings_store.h"

#include <string>
#include <vector>

#include "data/fieldspecs.h"
#include "platform/dbf/table.h"
#include "platform/os/files.h"
#include "platform/runtime/memvar.h"
#include "settings/constants.h"
#include "settings/params.h"
#include "settings/sysparams.h"
#include "util/dates.h"
#include "util/memfile.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::data {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

std::string upper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool file_exists(std::string_view name) { return os::exists_ci(util::data_path(name)); }

void log_line(std::string_view text) {
  if (auto& log = server_services().error_log) log(text);
}

std::string field_text(DBFSERVER& s, const char* field) {
  Usual v = s.FIELDGET(Usual(field));
  return v.is_string() ? v.str() : std::string();
}

// Set while an empty or new parameter table is filled for every principal.
bool g_filling = false;

class FillGuard {
 public:
  FillGuard() { g_filling = true; }
  ~FillGuard() { g_filling = false; }
  FillGuard(const FillGuard&) = delete;
  FillGuard& operator=(const FillGuard&) = delete;
};

// The settings dialog, or (while the table is being filled) nothing.
bool open_settings_dialog(bool start) {
  if (g_filling) return true;
  auto& dialog = settings_store_services().settings_dialog;
  return dialog ? dialog(Usual(), start) : false;
}

void log_failed_rows(const settings::StoreResult& r) {
  for (const std::string& name : r.failed)
    log_line("The parameter " + name + " could not be written to " + settings::kParamTableFile);
}

}  // namespace

// ============================================================ the table class

const rt::ClassInfo& VXPARAM::klass() {
  static const rt::ClassInfo c = table_class<VXPARAM>("VXPARAM");
  return c;
}

Array VXPARAM::FIELDDESC() const {
  return Array{Usual(Array{Symbol("FNAME"), "FNAME", Usual(rt::make_ref<CHARACTER12>()), "File Name"}),
               Usual(Array{Symbol("PPCODE"), "PPCODE", Usual(rt::make_ref<CHARACTER1>()), "Principal"}),
               Usual(Array{Symbol("PNAME"), "PNAME", Usual(rt::make_ref<CHARACTER50>()), "Parameter"}),
               Usual(Array{Symbol("PVALUE"), "PVALUE", Usual(rt::make_ref<CHARACTER255>()), "Value"})};
}

Array VXPARAM::INDEXLIST() const {
  Array tags{Usual(Array{settings::kParamOrder, true, true, settings::kParamKey})};
  return Array{Usual(Array{settings::kParamIndexFile, "", Usual(tags)})};
}

bool VXPARAM::seek(std::string_view key) {
  if (!USED()) return false;
  return SEEK(Usual(std::string(key)), Usual(false));
}

settings::ParamRecord VXPARAM::current() const {
  auto& self = const_cast<VXPARAM&>(*this);
  if (!USED() || EOF_()) return {};
  return {field_text(self, "FNAME"), field_text(self, "PPCODE"), field_text(self, "PNAME"),
          field_text(self, "PVALUE")};
}

bool VXPARAM::replace_value(std::string_view pvalue) {
  if (!USED() || EOF_()) return false;
  return write_field(Symbol("PVALUE"), Usual(std::string(pvalue)));
}

bool VXPARAM::append(const settings::ParamRecord& record) {
  if (!USED() || !DBFSERVER::append()) return false;
  FIELDPUT(Usual("FNAME"), Usual(record.FNAME));
  FIELDPUT(Usual("PPCODE"), Usual(record.PPCODE));
  FIELDPUT(Usual("PNAME"), Usual(record.PNAME));
  FIELDPUT(Usual("PVALUE"), Usual(record.PVALUE));
  if (!COMMITANDUNLOCK()) return false;
  // A field that was refused leaves the row without its name or value.
  return util::trim(field_text(*this, "PNAME")) == util::trim(record.PNAME) &&
         util::trim(field_text(*this, "PVALUE")) == util::trim(record.PVALUE);
}

SettingsStoreServices& settings_store_services() {
  static SettingsStoreServices s;
  return s;
}

bool filling_param_table() { return g_filling; }

rt::Ref<VXPARAM> open_param_table(bool create, bool* created) {
  if (created) *created = false;
  InitArgs closed;
  closed.open_mode = Usual(false);
  rt::Ref<VXPARAM> t = open_table<VXPARAM>(closed);
  if (!file_exists(settings::kParamTableFile)) {
    if (!create) return t;
    dbf::Table::create(os::native_path(t->full_name()), t->FIELDDESCSTRUCT());
    if (created) *created = true;
  }
  t->OPEN(Usual(), Usual(true));
  if (!t->USED()) return t;
  if (!file_exists(settings::kParamIndexFile))
    t->CREATEORDER(Usual(settings::kParamOrder), Usual(settings::kParamIndexFile), Usual(settings::kParamKey));
  t->SETORDER(Usual(settings::kParamOrder));
  return t;
}

// ============================================================ loading

bool RESVXPARAM() {
  {
    OpenParams t;
    if (t.used()) {
      settings::LoadResult r = settings::load_parameters(t.table());
      for (const std::string& note : r.notes) log_line(note);
    }
  }
  settings::load_invoice_message();
  return true;
}

// ============================================================ storing

namespace {

// The rows of ADDSYSPARAMETERS, copied onto the end of `rows` with their
// principal code and constants file.
void gather(Array& rows, std::string_view code, std::string_view file) {
  settings::ADDSYSPARAMETERS();
  Array all = settings::globalconst().get(Symbol("SYSCONSTARRAY")).as_array();
  for (const Usual& r : all.items()) {
    Array copy = r.as_array().copy();
    copy.resize(7);
    copy[6] = Usual(std::string(code));
    copy[7] = Usual(std::string(file));
    rows.add(Usual(copy));
  }
}

// Every principal's rows for a new or empty table. The settings objects are
// switched from principal to principal and set back to the current one.
void gather_all_principals(Array& rows, bool is_new, const std::string& saved_pcomp) {
  settings::VXCONSTCLASS& vx = settings::vxconst();
  if (!file_exists("PCOMPANY.DBF")) {
    gather(rows, vx.PCOMP, vx.CONSTDBF);
    return;
  }
  InitArgs a;
  a.file = Usual("PCOMPANY");
  a.order = Usual("PC_CD");
  a.shared = Usual(true);
  rt::Ref<DBFSERVER> pc = create_table(Symbol("PCOMPANY"), a);
  if (!pc) {
    pc = rt::make_ref<DBFSERVER>();
    pc->INIT(a);
  }
  if (!pc->USED()) {
    gather(rows, vx.PCOMP, vx.CONSTDBF);
    return;
  }
  pc->GOTOP();
  std::vector<std::string> codes;
  for (; !pc->EOF_(); pc->SKIP()) codes.push_back(util::trim(pc->FIELDGET(Usual("PCCODE")).as_string()));
  pc->CLOSE();

  if (codes.size() > 1) {
    bool old_files = file_exists(settings::multi_principal_prefix() + "VXCONST.DBF");
    std::string saved_file = vx.CONSTDBF;
    if (old_files) {
      vx.CONSTDBF = "VXCONST.DBF";
      RESVXCONST(false);
      if (is_new) rows.clear();
      if (is_new)
        gather(rows, "1", "VXCONST.DBF");
      else
        gather(rows, vx.PCOMP, vx.CONSTDBF);
      if (!is_new) vx.CONSTDBF = saved_file;
    } else {
      vx.PCOMP = "1";
      vx.INITFILENAME(Usual("1"));
      RESVXCONST(true);
      if (is_new)
        gather(rows, "1", "WVCONST.DBF");
      else
        gather(rows, vx.PCOMP, vx.CONSTDBF);
    }
    for (const std::string& code : codes) {
      vx.PCOMP = code;
      if (old_files) {
        std::string before = vx.CONSTDBF;
        vx.CONSTDBF = principal_prefix(code) + "VXCONST.DBF";
        RESVXCONST(false);
        gather(rows, code, vx.CONSTDBF);
        if (!is_new) vx.CONSTDBF = before;
      } else {
        vx.INITFILENAME(Usual(code));
        RESVXCONST(true);
        gather(rows, code, vx.CONSTDBF);
      }
    }
  } else {
    vx.PCOMP = "1";
    vx.INITFILENAME(Usual("1"));
    if (is_new) RESVXCONST(true);
    gather(rows, vx.PCOMP, vx.CONSTDBF);
  }
  vx.PCOMP = saved_pcomp;
  vx.INITFILENAME(Usual(saved_pcomp));
  if (is_new) RESVXCONST(true);
}

}  // namespace

bool UPDATESYSPARAMETERS(Array& rows, bool update) {
  // A save from inside the fill (the dialog is not opened then, but a
  // caller's hook might still save) must not fill the table a second time.
  if (g_filling) return true;
  settings::VXCONSTCLASS& vx = settings::vxconst();
  const std::string saved_pcomp = vx.PCOMP;
  bool created = false;
  rt::Ref<VXPARAM> t = open_param_table(true, &created);
  if (!t->USED()) return true;
  settings::StoreResult result;
  if (created || t->LASTREC() == 0) {
    {
      FillGuard guard;
      gather_all_principals(rows, created, saved_pcomp);
    }
    // The caller's rows come first and the gathered ones repeat them (the
    // current principal's parameters are gathered too): every row is sought
    // before it is appended, so each key is stored once, as in a filled table.
    const std::string code_now = settings::current_principal_code();
    for (Usual& r : rows.items()) {
      Array row = r.as_array();
      if (row.size() < 7) {
        // Rows that do not say whose they are belong to the current principal.
        row.resize(7);
        row[6] = Usual(code_now);
        row[7] = Usual(vx.CONSTDBF);
      }
      std::string code = row[6].is_string() ? row[6].str() : code_now;
      std::string file = row[7].is_string() ? row[7].str() : vx.CONSTDBF;
      bool carried = file_exists(code + "WVCONST.DBF");
      settings::store_param_row(*t, row, code, file, carried, update, result);
    }
  } else {
    result = settings::update_filled_table(*t, rows, update);
  }
  t->CLOSE();
  log_failed_rows(result);
  return true;
}

void READSYSPARAMETERS(Array& rows) {
  rt::Ref<VXPARAM> t;
  if (file_exists(settings::kParamTableFile)) {
    t = open_param_table(false);
    if (!t->USED()) t = {};
  }
  const std::string code = settings::current_principal_code();
  for (Usual& r : rows.items()) {
    Array row = r.as_array();
    if (row.size() < 5) continue;
    const std::string type = row[5].is_string() && !row[5].str().empty() ? row[5].str() : std::string("S");
    if (t && settings::seek_param(*t, code, row[1].as_string()))
      row[4] = Usual(util::trim(settings::unscramble_param(t->current().PVALUE)));
    else
      row[4] = Usual(settings::param_text(row[3], type));
  }
  if (t) t->CLOSE();
}

bool SAVEVXPARAM() {
  for (Array (*build)() : {&settings::SYSTEMTABARRAY, &settings::DEFAULTTABARRAY, &settings::EDITTABARRAY,
                           &settings::POSTINGTABARRAY, &settings::PROMPTTABARRAY, &settings::OTHERSTABARRAY,
                           &settings::PRAXVXTABARRAY}) {
    Array rows = build();
    UPDATESYSPARAMETERS(rows);
  }
  Array own = settings::build_param_rows(settings::extra_params());
  UPDATESYSPARAMETERS(own, true);
  return true;
}

// ============================================================ the constants file

std::string principal_prefix(std::string_view code) {
  std::string c = util::trim(code);
  return c == "1" ? std::string() : c;
}

std::string dated_backup_name(std::string_view code) {
  std::string ymd = util::working_dates().CURRENTDATE.dtos();
  if (ymd.size() < 5) ymd = std::string(5 - ymd.size(), ' ') + ymd;
  return principal_prefix(code) + "WV" + ymd.substr(ymd.size() - 5) + ".DBF";
}

bool is_older_constants_file(std::string_view file) {
  std::string name = upper(util::trim(file));
  auto sep = name.find_last_of("\\/");
  if (sep != std::string::npos) name = name.substr(sep + 1);
  const std::string old = "VXCONST.DBF";
  return name.size() >= old.size() && name.compare(name.size() - old.size(), old.size(), old) == 0;
}

bool SAVEVXCONST(bool params) {
  settings::SYSCONSTCLASS& sys = settings::sysconst();
  settings::VXCONSTCLASS& vx = settings::vxconst();
  rt::memvar::PrivateFrame frame;
  rt::memvar::declare_private(Symbol("MCONST1"));

  // While the file name names an older edition's constants file, that file
  // is kept as it is: neither backed up over nor rewritten.
  const bool write_constants = !is_older_constants_file(vx.CONSTDBF);
  const std::string own = principal_prefix(vx.PCOMP) + "WVCONST.DBF";
  if (write_constants && file_exists(own)) {
    std::string from = util::data_path(own);
    std::string to = util::data_path(dated_backup_name(vx.PCOMP));
    if (os::copy_file(from, to) != 0) log_line("The backup " + dated_backup_name(vx.PCOMP) + " could not be written");
  }
  rt::memvar::set(Symbol("MCONST1"), Usual(sys.MULTIPCOMP));
  std::string msg = settings::multi_principal_prefix() + "MSG.DBF";
  if (os::write_file_atomic(util::data_path(msg), sys.STD_MSG) != 0)
    log_line("The message file " + msg + " could not be written");
  if (write_constants) util::_MEMSAVE(vx.CONSTDBF, "MCONST*", true);
  if (params) SAVEVXPARAM();
  return true;
}

bool RESVXCONST(bool start) {
  settings::SYSCONSTCLASS& sys = settings::sysconst();
  settings::VXCONSTCLASS& vx = settings::vxconst();
  const bool has_constants = file_exists(vx.CONSTDBF);
  const bool has_params = file_exists(settings::kParamTableFile);
  if (!has_constants && !has_params) {
    // No settings yet: a folder of the older edition needs no dialog.
    if (file_exists(settings::multi_principal_prefix() + "VXCONST.DBF")) {
      SAVEVXCONST(false);
      return true;
    }
    SAVEVXCONST(false);
    return open_settings_dialog(start);
  }
  if (!has_params) return true;

  bool any = false;
  {
    OpenParams t;
    if (!t.used()) return true;
    any = settings::seek_principal(t.table(), vx.PCOMP);
  }
  if (!any) {
    // A principal added later: it is set up in the dialog.
    SAVEVXCONST(false);
    return open_settings_dialog(false);
  }
  RESVXPARAM();
  if (start) {
    vx.REPSCISNO = static_cast<std::uint32_t>(sys.SCH_CUST < 0 ? 0 : sys.SCH_CUST);
    vx.REPSSCISNO = static_cast<std::uint32_t>(sys.SUPSCISNO < 0 ? 0 : sys.SUPSCISNO);
    vx.CUARRAY = Array();
    vx.CURNGARRAY = Array();
    vx.SUARRAY = Array();
    vx.SURNGARRAY = Array();
  }
  SAVEVXCONST(false);
  return true;
}

}  // namespace quim::data
