#include "data/dbfserver.h"

#include "data/notices.h"
#include "data/write_watch.h"
#include "platform/dbf/table_check.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <unordered_map>

#include "data/fieldvalue.h"
#include "platform/os/files.h"
#include "platform/runtime/error.h"
#include "platform/runtime/error_context.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/record.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::data {

void settle_held_appends() { dbf::Table::settle_held_appends(); }

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr const char* kWaitingText = "Waiting to Lock record";
constexpr const char* kNotSavedText = "Transaction not Saved properly.Please Check the transaction ";

bool is_sep(char c) { return c == '\\' || c == '/'; }

std::unordered_map<Symbol, ServerMaker>& makers() {
  static std::unordered_map<Symbol, ServerMaker> m;
  return m;
}

int next_workarea() {
  static int n = 0;
  return ++n;
}

[[noreturn]] void server_error(int gencode, std::string description, const char* operation, const Usual& arg = {},
                               rt::SourceLocation where = rt::SourceLocation::current()) {
  rt::ErrorInfo e = rt::fault(gencode, std::move(description), operation, where);
  e.SUBSYSTEM = "DBFCDX";
  e.ARG = arg;
  rt::raise_fatal(std::move(e));
}

// A FOR, WHILE or relation expression: text, a field symbol, a code block.
dbf::TableExpr table_expr(const Usual& v) {
  if (v.is_nil()) return {};
  if (v.is_symbol()) return dbf::TableExpr(v.as_symbol().name());
  if (v.is_string() && util::trim(v.as_string()).empty()) return {};
  return dbf::TableExpr(v);
}

// Text of an order for the error box: numbers without padding.
std::string order_text(const Usual& order) {
  if (order.is_string()) return order.str();
  if (order.is_number()) return util::trim(rt::str_number(order, -1, 0));
  if (order.is_symbol()) return order.as_symbol().name();
  return order.to_text();
}

void log_error_box(std::string_view text) {
  notice_error(text);
  auto& log = server_services().error_log;
  if (log && rt::settings().error_log) log(text);
}

void show_status(std::string_view text) {
  auto& s = server_services().status_text;
  if (s) s(text);
}

}  // namespace

ServerServices& server_services() {
  static ServerServices s;
  // The table driver's word that it rebuilt an index a stopped station left
  // mid-update goes to the error log with the server's own messages.
  static const bool repairs_logged = [] {
    dbf::set_index_repair_log([](const std::string& line) {
      auto& log = server_services().error_log;
      if (log && rt::settings().error_log) log(line);
    });
    return true;
  }();
  (void)repairs_logged;
  return s;
}

void pause_for_lock(std::chrono::milliseconds wait) {
  if (auto& pause = server_services().lock_pause)
    pause(wait);
  else
    std::this_thread::sleep_for(wait);
}

std::string current_principal() {
  if (settings::has_vxconst()) return settings::vxconst().PCOMP;
  auto& p = server_services().principal;
  return p ? p() : std::string("1");
}

void register_table_maker(Symbol class_name, ServerMaker make) { makers()[class_name] = std::move(make); }

rt::Ref<DBFSERVER> create_table(Symbol class_name, const InitArgs& args) {
  auto it = makers().find(class_name);
  if (it == makers().end()) return {};
  rt::Ref<DBFSERVER> s = it->second();
  if (s) s->INIT(args);
  return s;
}

// ============================================================ construction

DBFSERVER::DBFSERVER() = default;

DBFSERVER::~DBFSERVER() {
  try {
    CLOSE();
  } catch (...) {
    // A failed final write has been reported by the driver's error; a
    // destructor has no one to hand it to.
  }
}

std::string DBFSERVER::class_text() const { return class_info().name().name(); }

void DBFSERVER::PREINIT(const Usual&) {}
bool DBFSERVER::PRECHANGE(const Usual&) { return true; }
bool DBFSERVER::POSTCHANGE(const Usual&, const Usual&) { return true; }
bool DBFSERVER::POSTCHANGENEWDBF(const Usual&) { return true; }

DBFSERVER& DBFSERVER::INIT(const InitArgs& a) {
  const std::string cls = class_text();
  Usual open_mode = a.open_mode.is_nil() ? Usual(true) : a.open_mode;
  std::string file = cls;
  if (a.file.is_string() && !util::trim(a.file.as_string()).empty()) file = a.file.str();

  // Folder and file name.
  auto sep = file.find_last_of("\\/");
  if (sep != std::string::npos) {
    CDBFFOLDER = file.substr(0, sep + 1);
    file = file.substr(sep + 1);
  } else if (!a.folder.is_string() || util::trim(a.folder.as_string()).empty()) {
    CDBFFOLDER = rt::settings().default_dir;
    if (!CDBFFOLDER.empty() && !is_sep(CDBFFOLDER.back())) CDBFFOLDER += '\\';
  } else {
    std::string f = util::trim(a.folder.as_string());
    if (!is_sep(f.front()) && f.find(':') == std::string::npos) f = util::program_dir() + "\\" + f;
    f = util::trim(f);
    if (!is_sep(f.back())) f += '\\';
    CDBFFOLDER = f;
  }
  file = util::trim(file);
  if (file.find('.') == std::string::npos) file += ".DBF";
  CDBFNAME = file;

  if (a.shared.is_logic())
    UDBFSHARED = a.shared.as_logic();
  else if (!UDBFSHARED)
    UDBFSHARED = !server_services().exclusive;
  if (a.read_only.is_logic()) LDBFREADONLY = a.read_only.as_logic();
  UDBFDRIVER = (a.driver.is_string() || a.driver.is_array()) ? a.driver : Usual(server_services().default_driver);
  if (!a.order.is_nil()) UDBFORDER = a.order;

  PREINIT(a.preinit);

  // A principal named: a table kept per principal opens that principal's
  // files even while the main principal (no prefix) is current; a shared
  // table keeps its plain name.
  if (!a.principal.is_nil() && (per_principal_ || !CDBFPCOMP.empty())) PCOMP(a.principal);

  if (open_mode.is_number()) {
    if (open_mode.as_long() == 2) LDBFCHECK = true;
    open_mode = Usual(true);
  }
  if (open_mode.is_logic() && open_mode.as_logic())
    OPEN(UDBFORDER, Usual(*UDBFSHARED), Usual(LDBFREADONLY));

  label_ = make_label(Symbol(cls), cls, "", cls);
  return *this;
}

void DBFSERVER::take_current_principal() {
  per_principal_ = true;
  PCOMP(Usual(current_principal()));
}

DBFSERVER& PDBFSERVER::INIT(const InitArgs& args) {
  take_current_principal();
  return DBFSERVER::INIT(args);
}

const rt::ClassInfo& PDBFSERVER::klass() {
  static const rt::ClassInfo c = table_class<PDBFSERVER>("PDBFSERVER");
  return c;
}

bool DBFSERVER::OPEN(const Usual& order, const Usual& shared, const Usual& read_only) {
  if (LDBFCHECK) {
    LDBFCHECK = false;
    if (auto& check = server_services().open_check) check(*this);
  }
  if (USED()) return true;
  if (shared.is_logic()) UDBFSHARED = shared.as_logic();
  if (read_only.is_logic()) LDBFREADONLY = read_only.as_logic();
  dbf::TableOpen how;
  how.shared = UDBFSHARED.value_or(!server_services().exclusive);
  how.read_only = LDBFREADONLY;
  how.production_index = false;  // APPLYINDEXES opens the index named by the class
  bool ok = false;
  try {
    ok = table_.open(os::native_path(full_name()), how);
  } catch (const rt::RuntimeError& e) {
    // Not a sharing refusal: the error handler reports it; the server stays closed.
    rt::ErrorInfo info = e.info();
    rt::raise(std::move(info));
    ok = false;
  }
  if (!ok || !USED()) return true;
  workarea_ = next_workarea();
  table_.set_alias(Symbol(CNAMEWITHOUTEXT()));
  APPLYFIELDS();
  bool indexed = false;
  try {
    indexed = APPLYINDEXES();
  } catch (const rt::RuntimeError& e) {
    if (!dbf::index_must_be_rebuilt(e.info())) throw;
    // An update of the index was interrupted: the table stays open in record
    // order with the index open for its rebuild (REINDEX), and the error is
    // reported as a failed open is.
    if (auto found = util::find_file(os::native_path(prefixed(CDBFFOLDER + INDEXFILENAME()))))
      table_.set_index(*found, true);
    table_.set_order(0);
    rt::ErrorInfo info = e.info();
    rt::raise(std::move(info));
    return true;
  }
  if (indexed && !order.is_nil()) SETORDER(order);
  return true;
}

bool DBFSERVER::APPLYFIELDS() {
  fields_.clear();
  if (!USED() || table_.status().GENCODE != 0) return true;
  Array desc = FIELDDESC();
  for (std::size_t i = 1; i <= desc.size(); ++i) {
    const Usual& rowv = desc[i];
    if (!rowv.is_array()) continue;
    Array row = rowv.as_array();
    if (row.size() < 2) continue;
    BoundField f;
    f.dbf_name = util::trim(row[2].is_symbol() ? row[2].as_symbol().name() : row[2].as_string());
    f.symbol = row[1].is_symbol() ? row[1].as_symbol() : Symbol(row[1].is_string() ? row[1].as_string() : f.dbf_name);
    if (row.size() >= 3 && row[3].is_object()) f.spec = rt::ref_cast<FIELDSPEC>(row[3].as_object());
    if (row.size() >= 4 && row[4].is_string()) {
      f.remark = row[4].str();
      f.has_remark = true;
    }
    f.pos = table_.field_pos(Symbol(f.dbf_name));
    fields_.push_back(std::move(f));
  }
  return true;
}

bool DBFSERVER::APPLYINDEXES() {
  if (!USED()) return false;
  bool opened = false;
  std::string cdx = prefixed(CDBFFOLDER + INDEXFILENAME());
  if (auto found = util::find_file(os::native_path(cdx))) {
    table_.set_index(*found);
    opened = true;
  }
  bool empty_order = UDBFORDER.is_nil() || (UDBFORDER.is_number() && UDBFORDER.as_long() == 0) ||
                     (UDBFORDER.is_string() && util::trim(UDBFORDER.as_string()).empty());
  if (opened && !empty_order) SETORDER(UDBFORDER);
  GOTOP();
  return opened;
}

bool DBFSERVER::CLOSE() {
  if (!USED()) return true;
  CLEARRELATION();
  if (WriteWatcher* w = write_watcher()) w->closing(*this);
  table_.close();
  fields_.clear();
  return true;
}

rt::Ref<DBFSERVER> DBFSERVER::OPENNEW(const Usual& order, const Usual& shared, const Usual& read_only) {
  rt::Ref<DBFSERVER> s;
  auto it = makers().find(class_info().name());
  s = it != makers().end() ? it->second() : rt::make_ref<DBFSERVER>();
  InitArgs a;
  a.file = Usual(CDBFFOLDER.empty() ? CDBFNAME : CDBFFOLDER + CDBFNAME);
  a.shared = shared.is_logic() ? shared : Usual(UDBFSHARED.value_or(!server_services().exclusive));
  a.read_only = read_only.is_logic() ? read_only : Usual(LDBFREADONLY);
  a.driver = UDBFDRIVER;
  a.order = order.is_nil() ? Usual(INDEXORD()) : order;
  a.principal = Usual(CDBFPCOMP);
  s->INIT(a);
  // Record order is selected explicitly: INIT leaves an order of 0 unselected.
  if (a.order.is_number() && a.order.as_long() == 0 && s->USED()) s->SETORDER(Usual(0));
  return s;
}

// ============================================================ names

std::string DBFSERVER::CNAMEWITHOUTEXT() const {
  auto dot = CDBFNAME.find('.');
  return dot == std::string::npos ? CDBFNAME : CDBFNAME.substr(0, dot);
}

std::string DBFSERVER::INDEXFILENAME() const { return CNAMEWITHOUTEXT() + ".CDX"; }

void DBFSERVER::PCOMP(const Usual& value) {
  std::string v;
  if (value.is_string())
    v = value.str();
  else if (value.is_number())
    v = util::trim(rt::str_number(value, -1, 0));
  if (v.empty() || v[0] == '1')
    CDBFPCOMP.clear();
  else
    CDBFPCOMP = v.substr(0, 1);
}

std::string DBFSERVER::prefixed(std::string_view file) const {
  std::string f(file);
  if (CDBFPCOMP.empty()) return f;
  auto sep = f.find_last_of("\\/");
  if (sep == std::string::npos) return CDBFPCOMP + f;
  return f.substr(0, sep + 1) + CDBFPCOMP + f.substr(sep + 1);
}

Usual DBFSERVER::PCOMPFILE(const Usual& file) const {
  if (CDBFPCOMP.empty() || !file.is_string()) return file;
  return Usual(prefixed(file.as_string()));
}

std::string DBFSERVER::full_name() const { return prefixed(CDBFFOLDER + CDBFNAME); }

std::string DBFSERVER::driver_name() const {
  return UDBFDRIVER.is_string() ? UDBFDRIVER.str() : std::string();
}

// An index file given to an order operation: the prefix applied, a name
// without a folder in the table's folder.
std::string DBFSERVER::resolve_file(const Usual& file) const {
  if (!file.is_string() || util::trim(file.as_string()).empty()) return {};
  std::string f = util::trim(file.as_string());
  if (f.find_first_of("\\/") == std::string::npos) f = CDBFFOLDER + f;
  return os::native_path(prefixed(f));
}

// ============================================================ state

void DBFSERVER::require_open(const char* operation) const {
  if (!USED()) server_error(rt::EG_NOTABLE, "Table is not open: " + CDBFNAME, operation);
}

bool DBFSERVER::READONLY() const { return USED() ? table_.read_only() : LDBFREADONLY; }
bool DBFSERVER::SHARED() const {
  return USED() ? table_.shared() : UDBFSHARED.value_or(!server_services().exclusive);
}

Array DBFSERVER::RELATIONCHILDREN() const {
  Array a;
  for (const auto& c : children_) a.add(Usual(c.server));
  return a;
}

std::vector<rt::Ref<util::TableServer>> DBFSERVER::related_children() {
  std::vector<rt::Ref<util::TableServer>> v;
  for (const auto& c : children_) v.push_back(rt::Ref<util::TableServer>(c.server));
  return v;
}

Array DBFSERVER::DBSTRUCT() const { return USED() ? table_.dbstruct() : Array(); }

Usual DBFSERVER::self_value() { return Usual(rt::Ref<rt::Object>(this)); }

// ============================================================ orders

bool DBFSERVER::SETINDEX(const Usual& file) {
  require_open("SETINDEX");
  std::string f = resolve_file(file);
  if (f.empty()) return false;
  auto found = util::find_file(f);
  if (!found) return false;
  table_.set_index(*found);
  return true;
}

bool DBFSERVER::CREATEORDER(const Usual& tag, const Usual& file, const Usual& key, const Usual& block,
                            const Usual& unique) {
  require_open("CREATEORDER");
  dbf::Table::OrderSpec spec;
  spec.tag = util::trim(tag.as_string());
  if (key.is_string())
    spec.key = key.str();
  else if (block.is_block() && !block.as_block()->text().empty())
    spec.key = block.as_block()->text();
  else
    server_error(rt::EG_ARG, "Order needs a key expression", "CREATEORDER", key);
  spec.unique = unique.is_logic() && unique.as_logic();
  spec.cdx_path = resolve_file(file);
  table_.create_order(spec);
  after_move();
  return true;
}

bool DBFSERVER::CREATEORDER(const OrderSpec& spec) {
  require_open("CREATEORDER");
  table_.create_order(spec);
  after_move();
  return true;
}

bool DBFSERVER::CREATEINDEX(const Usual& file, const Usual& key, const Usual& block, const Usual& unique) {
  std::string f = util::trim(file.is_string() ? file.as_string() : std::string_view());
  auto sep = f.find_last_of("\\/");
  std::string base = sep == std::string::npos ? f : f.substr(sep + 1);
  base = base.substr(0, base.find('.'));
  return CREATEORDER(Usual(base), file, key, block, unique);
}

bool DBFSERVER::DELETEORDER(const Usual& tag, const Usual& file) {
  require_open("DELETEORDER");
  std::string name = tag.is_string() ? util::trim(tag.as_string()) : table_.order_name(static_cast<int>(tag.as_long()));
  return table_.delete_order(name, resolve_file(file));
}

bool DBFSERVER::SETORDER(const Usual& order, const Usual& file) {
  if (!USED()) return false;
  bool ok = false;
  if (order.is_number()) {
    ok = table_.set_order(static_cast<int>(order.as_long()));
  } else if (order.is_string() || order.is_symbol()) {
    std::string tag = order.is_symbol() ? order.as_symbol().name() : util::trim(order.as_string());
    ok = table_.set_order(tag, resolve_file(file));
  }
  if (!ok) report_invalid_order(order, file);
  return ok;
}

void DBFSERVER::report_invalid_order(const Usual& order, const Usual& file) {
  std::string table = file.is_string() && !util::trim(file.as_string()).empty() ? file.str() : CNAMEWITHOUTEXT();
  notice_error("Invalid Order " + order_text(order) + "\r\nof Table " + table);
}

Usual DBFSERVER::ORDERINFO(int kind, const Usual& order) {
  if (!USED()) return {};
  int n = 0;
  if (order.is_number()) n = static_cast<int>(order.as_long());
  if (order.is_string()) {
    for (int i = 1; i <= table_.order_count(); ++i)
      if (rt::iequals(table_.order_name(i), util::trim(order.as_string()))) n = i;
    if (n == 0) return {};
  }
  switch (kind) {
    case 1:  // condition
      return Usual(table_.order_for(n));
    case 2:  // key expression
      return Usual(table_.order_key(n));
    case 5:  // name
      return Usual(table_.order_name(n));
    case 6:  // number
      return Usual(n == 0 ? table_.index_ord() : n);
    default:
      return {};
  }
}

std::vector<std::pair<std::string, std::string>> DBFSERVER::order_list() const {
  std::vector<std::pair<std::string, std::string>> list;
  if (!USED()) return list;
  for (int i = 1; i <= table_.order_count(); ++i) list.emplace_back(table_.order_name(i), table_.order_key(i));
  return list;
}

bool DBFSERVER::scoped() const {
  return USED() && (!table_.scope_top().is_nil() || !table_.scope_bottom().is_nil());
}

dbf::Table& work_area(DBFSERVER& s) { return s.table_; }

bool DBFSERVER::REINDEX() {
  require_open("REINDEX");
  table_.reindex();
  GOTOP();
  return true;
}

Usual DBFSERVER::ORDERSCOPE(int kind, const Usual& value) {
  require_open("ORDERSCOPE");
  Usual old = kind == 0 ? table_.scope_top() : table_.scope_bottom();
  if (kind == 0)
    table_.set_scope_top(value);
  else
    table_.set_scope_bottom(value);
  return old;
}

void DBFSERVER::set_scope(const Usual& value) {
  table_.set_scope_top(value);
  table_.set_scope_bottom(value);
}

// ============================================================ movement

void DBFSERVER::after_move() {
  for (auto& c : children_) {
    if (!c.selective || !c.server->USED()) continue;
    Usual key;
    if (c.key.is_block()) {
      rt::RecordScope rs(&table_);
      key = c.key.eval({self_value()});
    } else {
      rt::RecordScope rs(&table_);
      key = table_expr(c.key).eval();
    }
    c.server->set_scope(key);
    c.server->GOTOP();
  }
}

bool DBFSERVER::GOTOP() {
  require_open("GOTOP");
  table_.go_top();
  after_move();
  return true;
}

bool DBFSERVER::GOBOTTOM() {
  require_open("GOBOTTOM");
  table_.go_bottom();
  after_move();
  return true;
}

bool DBFSERVER::GOTO(std::int64_t recno) {
  require_open("GOTO");
  table_.go_to(recno);
  after_move();
  return true;
}

bool DBFSERVER::SKIP(std::int64_t n) {
  require_open("SKIP");
  table_.skip(n);
  after_move();
  return true;
}

bool DBFSERVER::SEEK(const Usual& key, const Usual& soft, bool last) {
  require_open("SEEK");
  std::optional<bool> s;
  if (soft.is_logic()) s = soft.as_logic();
  bool found = table_.seek(key, s, last);
  after_move();
  return found;
}

bool DBFSERVER::REFRESH() {
  if (!USED()) return false;
  table_.refresh();
  return true;
}

// ============================================================ fields

const BoundField* DBFSERVER::bound(const Usual& field, int* pos) const {
  *pos = 0;
  if (!USED()) return nullptr;
  if (field.is_number()) {
    int p = static_cast<int>(field.as_long());
    if (p < 1 || p > table_.field_count()) return nullptr;
    *pos = p;
    for (const auto& f : fields_)
      if (f.pos == p) return &f;
    return nullptr;
  }
  Symbol s;
  if (field.is_symbol())
    s = field.as_symbol();
  else if (field.is_string())
    s = Symbol(util::trim(field.as_string()));
  else
    return nullptr;
  for (const auto& f : fields_)
    if (f.symbol == s && f.pos > 0) {
      *pos = f.pos;
      return &f;
    }
  *pos = table_.field_pos(s);
  if (*pos == 0) return nullptr;
  for (const auto& f : fields_)
    if (f.pos == *pos) return &f;
  return nullptr;
}

int DBFSERVER::FIELDPOS(const Usual& field) const {
  // A position needs no look-up of its declaration (reads by position in
  // long walks come here for every field of every record).
  if (field.is_number()) {
    const int p = static_cast<int>(field.as_long());
    return USED() && p >= 1 && p <= table_.field_count() ? p : 0;
  }
  int pos = 0;
  bound(field, &pos);
  return pos;
}

int DBFSERVER::require_field(const Usual& field, const char* operation) const {
  require_open(operation);
  int pos = FIELDPOS(field);
  if (pos == 0) server_error(rt::EG_ARG, "Field not found in " + CDBFNAME, operation, field);
  return pos;
}

std::string DBFSERVER::FIELDNAME(int pos) const {
  if (!USED() || pos < 1 || pos > table_.field_count()) return {};
  return table_.field_name(pos).name();
}

Usual DBFSERVER::no_ivar_get(Symbol name) {
  if (FIELDPOS(Usual(name)) > 0) return FIELDGET(Usual(name));
  return util::TableServer::no_ivar_get(name);
}

Usual DBFSERVER::FIELDGET(const Usual& field) {
  int pos = require_field(field, "FIELDGET");
  return table_.field_get(pos);
}

namespace {
// Tells the thread's write watcher that the deletion mark is about to change.
void mark_changing(DBFSERVER& s) {
  if (WriteWatcher* w = write_watcher(); w && !s.EOF_()) w->changing_mark(s);
}
}  // namespace

bool DBFSERVER::lock_for_write() {
  if (!table_.shared() || table_.eof() || table_.is_locked(0)) return true;
  return RECLOCK();
}

Usual DBFSERVER::FIELDPUT(const Usual& field, const Usual& value) {
  int pos = require_field(field, "FIELDPUT");
  int dummy = 0;
  const BoundField* b = bound(field, &dummy);
  Usual v = value;
  if (b && b->spec) {
    FitResult r = fit_value(*b->spec, value);
    const bool refused = !r.written || (watched_ && r.cut);
    if (refused) {
      std::string name = b->has_remark ? b->remark : b->symbol.name();
      b->spec->CLEARSTATUS();
      if (!watched_) {
        notice_error(invalid_value_text(name));
        return r.value;
      }
      // The writer of the entry reports the first refusal, once.
      if (!refusal_) {
        std::string why = r.written ? "The field holds at most " + std::to_string(b->spec->width()) + " characters"
                                    : r.reason;
        if (!why.empty() && why.back() != '.') why += '.';
        refusal_ = FieldRefusal{b->symbol, std::move(name), std::move(why)};
      }
      return r.written ? value : r.value;
    }
    v = r.value;
  }
  // A shared record is written only under its lock; without it nothing is.
  if (!lock_for_write()) return v;
  if (WriteWatcher* w = write_watcher(); w && !table_.eof()) w->changing_field(*this, pos);
  table_.field_put(pos, v);
  return v;
}

Usual DBFSERVER::FIELDPUTCONDITIONAL(const Usual& field, const Usual& value, bool overwrite) {
  if ((overwrite || FIELDGET(field).empty()) && !value.empty()) FIELDPUT(field, value);
  return value;
}

Usual DBFSERVER::FIELDINFO(int kind, int pos, const Usual&) {
  if (!USED() || pos < 1 || pos > table_.field_count()) return {};
  Array row = table_.dbstruct()[static_cast<std::size_t>(pos)].as_array();
  switch (kind) {
    case 1:  // name
    case 2:  // type
    case 3:  // length
    case 4:  // decimals
      return row[static_cast<std::size_t>(kind)];
    case 5:  // alias: the declared symbol
      for (const auto& f : fields_)
        if (f.pos == pos) return Usual(f.symbol.name());
      return row[1];
    default:
      return {};
  }
}

// ============================================================ records

bool DBFSERVER::APPEND() {
  require_open("APPEND");
  WriteWatcher* w = write_watcher();
  if (w) w->appending(*this);
  bool ok = table_.append();
  after_move();
  if (w && ok) w->appended(*this);
  return ok;
}

bool DBFSERVER::DELETE_(const Usual& for_, const Usual& while_, const Usual& scope) {
  require_open("DELETE");
  if (for_.is_nil() && while_.is_nil() && scope.is_nil()) {
    if (!lock_for_write()) return false;
    mark_changing(*this);
    table_.delete_();
    return true;
  }
  return change_each(for_, while_, scope, [this] {
    mark_changing(*this);
    table_.delete_();
  });
}

bool DBFSERVER::RECALL(const Usual& for_, const Usual& while_, const Usual& scope) {
  require_open("RECALL");
  if (for_.is_nil() && while_.is_nil() && scope.is_nil()) {
    if (!lock_for_write()) return false;
    mark_changing(*this);
    table_.recall();
    return true;
  }
  return change_each(for_, while_, scope, [this] {
    mark_changing(*this);
    table_.recall();
  });
}

std::string DBFSERVER::writing_text() const {
  return "writing record " + std::to_string(RECNO()) + " of " + full_name();
}

bool DBFSERVER::COMMIT() {
  if (!USED() || refusal_) return false;
  rt::with_context([this] { return writing_text(); }, [&] { table_.commit(); });
  return true;
}

bool DBFSERVER::UNLOCK(std::int64_t recno) {
  if (!USED()) return false;
  if (recno == 0)
    table_.unlock_all();
  else
    table_.unlock(recno);
  return true;
}

bool DBFSERVER::FLOCK() {
  require_open("FLOCK");
  return table_.flock();
}

bool DBFSERVER::RLOCK(std::int64_t recno) {
  require_open("RLOCK");
  return table_.rlock(recno);
}

bool DBFSERVER::PACK() {
  require_open("PACK");
  table_.pack();
  GOTOP();
  return true;
}

bool DBFSERVER::ZAP() {
  require_open("ZAP");
  table_.zap();
  GOTOP();
  return true;
}

bool DBFSERVER::RECLOCK(const Usual& tries) {
  lock_attempts_ = 0;
  require_open("RECLOCK");
  std::int64_t n = tries.is_number() ? tries.as_long() : 5;
  if (table_.eof()) return true;
  auto attempt = [this] {
    ++lock_attempts_;
    return table_.rlock(0, 1);
  };
  if (attempt()) return true;
  show_status(kWaitingText);
  for (std::int64_t i = 0; i < n; ++i) {
    if (attempt()) {
      show_status("");
      return true;
    }
    pause_for_lock(std::chrono::seconds(1));
  }
  log_error_box(kNotSavedText);
  return attempt();
}

bool DBFSERVER::COMMITANDUNLOCK() { return commit_and_unlock(false); }

bool DBFSERVER::save_durably() { return commit_and_unlock(true); }

bool DBFSERVER::commit_and_unlock(bool durable) {
  // A watched entry with a refused field is not written, in part or whole.
  if (!USED() || refusal_) return false;
  try {
    table_.commit();
    // A saved entry is on the disk before its lock goes (one sync per file).
    if (durable) table_.sync();
  } catch (const rt::RuntimeError&) {
    return false;  // the lock stays; the caller decides
  }
  table_.unlock(0);
  return true;
}

// ============================================================ filters and relations

bool DBFSERVER::SETFILTER(const Usual& block_or_text, const Usual& text) {
  require_open("SETFILTER");
  bool has_text = text.is_string() && !util::trim(text.as_string()).empty();
  UDBFFILTER = has_text ? text : block_or_text;
  if (block_or_text.is_block() && has_text)
    table_.set_filter(dbf::TableExpr(block_or_text, text.str()));
  else if (block_or_text.is_nil() && has_text)
    table_.set_filter(dbf::TableExpr(text));
  else
    table_.set_filter(table_expr(block_or_text));
  return true;
}

bool DBFSERVER::CLEARFILTER() {
  UDBFFILTER = Usual();
  if (!USED()) return false;
  table_.clear_filter();
  return true;
}

void DBFSERVER::set_filter(std::string_view text) {
  if (util::trim(text).empty())
    CLEARFILTER();
  else
    SETFILTER(Usual(text));
}

bool DBFSERVER::SETRELATION(const rt::Ref<DBFSERVER>& child, const Usual& key) {
  require_open("SETRELATION");
  if (!child || !child->USED()) return false;
  table_.set_relation(child->table_, table_expr(key));
  children_.push_back({child, key, false});
  return true;
}

bool DBFSERVER::SETSELECTIVERELATION(const rt::Ref<DBFSERVER>& child, const Usual& key) {
  require_open("SETSELECTIVERELATION");
  if (!child || !child->USED()) return false;
  children_.push_back({child, key, true});
  after_move();
  return true;
}

bool DBFSERVER::CLEARRELATION() {
  if (USED()) table_.clear_relations();
  for (auto& c : children_)
    if (c.selective && c.server->USED()) c.server->set_scope(Usual());
  children_.clear();
  return true;
}

// ============================================================ field arrays and searches

Array DBFSERVER::FIELDDESCSTRUCT() const {
  Array out;
  Array desc = FIELDDESC();
  for (std::size_t i = 1; i <= desc.size(); ++i) {
    Array row = desc[i].as_array();
    auto spec = rt::ref_cast<FIELDSPEC>(row[3].as_object());
    if (!spec) server_error(rt::EG_ARG, "Field without a field spec in " + class_text(), "FIELDDESCSTRUCT", row[2]);
    out.add(Usual(Array{row[2], Usual(spec->VALTYPE()), Usual(spec->width()), Usual(spec->DECIMALS())}));
  }
  return out;
}

Array DBFSERVER::FIELDDESCSTRUCTWITHREMARK() const {
  Array out;
  Array desc = FIELDDESC();
  for (std::size_t i = 1; i <= desc.size(); ++i) {
    Array row = desc[i].as_array();
    auto spec = rt::ref_cast<FIELDSPEC>(row[3].as_object());
    if (!spec) server_error(rt::EG_ARG, "Field without a field spec in " + class_text(), "FIELDDESCSTRUCTWITHREMARK", row[2]);
    Usual remark = row.size() >= 4 ? row[4] : Usual("");
    out.add(Usual(Array{row[2], Usual(spec->VALTYPE()), Usual(spec->width()), Usual(spec->DECIMALS()), remark, row[1]}));
  }
  return out;
}

Array DBFSERVER::FIELDCOPYARRAY() const {
  Array out;
  Array st = FIELDDESCSTRUCT();
  for (std::size_t i = 1; i <= st.size(); ++i) out.add(Usual(Array{st[i].as_array()[1], Usual()}));
  return out;
}

Array DBFSERVER::FIELDCOPYARRAYWITHREMARK() const {
  Array out;
  Array desc = FIELDDESC();
  for (std::size_t i = 1; i <= desc.size(); ++i) {
    Array row = desc[i].as_array();
    out.add(Usual(Array{row[1], Usual(), row.size() >= 4 ? row[4] : Usual("")}));
  }
  return out;
}

bool DBFSERVER::COPYTOFIELDARRAY(Array& pairs) {
  for (std::size_t i = 1; i <= pairs.size(); ++i) {
    Array pair = pairs[i].as_array();
    pair[2] = FIELDGET(pair[1]);
  }
  return true;
}

bool DBFSERVER::COPYFROMFIELDARRAY(const Array& pairs) {
  for (std::size_t i = 1; i <= pairs.size(); ++i) {
    Array pair = pairs[i].as_array();
    FIELDPUT(pair[1], pair[2]);
  }
  return true;
}

namespace {

// A TBLOCATE condition: a text becomes a block of the server ("{|S| ...}").
Usual locate_block(const Usual& cond) {
  if (cond.is_string()) return rt::macro_eval("{|S|" + cond.str() + "}");
  return cond;
}

bool holds(const Usual& block, const Usual& server) {
  if (block.is_nil()) return true;
  Usual r = block.eval({server});
  return r.is_logic() && r.as_logic();
}

}  // namespace

bool DBFSERVER::TBLOCATE(const Usual& for_, const Usual& while_, const Usual& scope) {
  require_open("TBLOCATE");
  bool found = false;
  std::int64_t count = 0;
  bool rest = false;
  Usual for_block = for_.empty() ? Usual() : locate_block(for_);
  Usual while_block;
  if (!while_.empty()) {
    rest = true;
    while_block = locate_block(while_);
  }
  if (!scope.is_nil()) {
    if (scope.is_number())
      count = scope.as_long();
    else
      rest = scope.is_logic() && scope.as_logic();
  }
  rt::RecordScope selected(&table_);
  Usual self = self_value();
  if (count != 0) {
    for (std::int64_t i = 0; i < count && !EOF_() && holds(while_block, self); ++i) {
      if (holds(for_block, self)) {
        found = true;
        break;
      }
      SKIP(1);
    }
  } else {
    if (!rest) GOTOP();
    while (!EOF_() && holds(while_block, self)) {
      if (holds(for_block, self)) {
        found = true;
        break;
      }
      SKIP(1);
    }
  }
  return found;
}

dbf::TableScope DBFSERVER::make_scope(const Usual& for_, const Usual& while_, const Usual& scope) const {
  dbf::TableScope s;
  s.for_ = table_expr(for_);
  s.while_ = table_expr(while_);
  if (scope.is_number())
    s.next = scope.as_long();
  else if (scope.is_logic())
    s.rest = scope.as_logic();
  return s;
}

bool DBFSERVER::LOCATE(const Usual& for_, const Usual& while_, const Usual& scope) {
  require_open("LOCATE");
  bool found = table_.locate(make_scope(for_, while_, scope));
  after_move();
  return found;
}

bool DBFSERVER::CONTINUE() {
  require_open("CONTINUE");
  bool found = table_.continue_locate();
  after_move();
  return found;
}

std::int64_t DBFSERVER::COUNT(const Usual& for_, const Usual& while_, const Usual& scope) {
  require_open("COUNT");
  std::int64_t n = table_.count(make_scope(for_, while_, scope));
  after_move();
  return n;
}

Array DBFSERVER::SUM(const Usual& values, const Usual& for_, const Usual& while_, const Usual& scope) {
  require_open("SUM");
  std::vector<dbf::TableExpr> exprs;
  if (values.is_array()) {
    Array a = values.as_array();
    for (std::size_t i = 1; i <= a.size(); ++i) exprs.push_back(table_expr(a[i]));
  } else {
    exprs.push_back(table_expr(values));
  }
  std::vector<double> sums = table_.sum(exprs, make_scope(for_, while_, scope));
  after_move();
  Array out;
  for (double d : sums) out.add(Usual(d));
  return out;
}

namespace {

// The records of a scope, walked through the server so that its relations
// follow: from the top unless WHILE, NEXT or REST say otherwise.
template <class F>
void each_record(DBFSERVER& s, const dbf::TableScope& scope, F f) {
  if (scope.while_.empty() && scope.next == 0 && !scope.rest) s.GOTOP();
  std::int64_t n = 0;
  while (!s.EOF_()) {
    if (scope.next != 0 && n++ >= scope.next) break;
    if (!scope.while_.test()) break;
    if (scope.for_.test() && !f()) break;
    s.SKIP(1);
  }
}

}  // namespace

bool DBFSERVER::EVAL(const Usual& block, const Usual& for_, const Usual& while_, const Usual& scope) {
  require_open("EVAL");
  rt::RecordScope selected(&table_);
  Usual self = self_value();
  each_record(*this, make_scope(for_, while_, scope), [&] {
    if (block.is_block()) block.eval({self});
    return true;
  });
  return true;
}

bool DBFSERVER::change_each(const Usual& for_, const Usual& while_, const Usual& scope,
                            const std::function<void()>& f) {
  rt::RecordScope selected(&table_);
  bool ok = true;
  bool changed = false;
  each_record(*this, make_scope(for_, while_, scope), [&] {
    changed = true;
    bool had_lock = table_.is_locked(0) || !table_.shared();
    if (!had_lock && !RECLOCK()) {
      ok = false;
      return false;
    }
    f();
    if (!had_lock && !commit_and_unlock(false)) ok = false;
    return ok;
  });
  // The run reaches the disk once, at its end.
  try {
    if (changed) table_.sync();
  } catch (const rt::RuntimeError&) {
    ok = false;
  }
  return ok;
}

bool DBFSERVER::REPLACE(const Usual& values, const Usual& fields, const Usual& for_, const Usual& while_,
                        const Usual& scope) {
  require_open("REPLACE");
  Array vals = values.is_array() ? values.as_array() : Array{values};
  Array names = fields.is_array() ? fields.as_array() : Array{fields};
  return change_each(for_, while_, scope, [&] {
    std::vector<Usual> row;
    for (std::size_t i = 1; i <= names.size() && i <= vals.size(); ++i)
      row.push_back(vals[i].is_symbol() ? FIELDGET(vals[i]) : vals[i]);
    for (std::size_t i = 1; i <= row.size(); ++i) FIELDPUT(names[i], row[i - 1]);
  });
}

namespace {
std::vector<std::string> field_names(const Usual& fields) {
  std::vector<std::string> out;
  if (!fields.is_array()) return out;
  Array a = fields.as_array();
  for (std::size_t i = 1; i <= a.size(); ++i)
    out.push_back(a[i].is_symbol() ? a[i].as_symbol().name() : util::trim(a[i].as_string()));
  return out;
}
}  // namespace

bool DBFSERVER::COPYSTRUCTURE(const Usual& file, const Usual& fields) {
  require_open("COPYSTRUCTURE");
  Array st = table_.dbstruct();
  std::vector<std::string> only = field_names(fields);
  if (!only.empty()) {
    Array picked;
    for (const auto& n : only)
      for (std::size_t i = 1; i <= st.size(); ++i)
        if (rt::iequals(st[i].as_array()[1].as_string(), n)) picked.add(st[i]);
    st = picked;
  }
  dbf::Table::create(util::data_path(util::trim(file.as_string())), st);
  return true;
}

bool DBFSERVER::COPYDB(const Usual& file, const Usual& fields, const Usual& for_, const Usual& while_,
                       const Usual& scope) {
  require_open("COPYDB");
  table_.copy_to(util::data_path(util::trim(file.as_string())), make_scope(for_, while_, scope),
                 field_names(fields));
  after_move();
  return true;
}

bool DBFSERVER::APPENDDB(const Usual& file, const Usual&, const Usual& for_, const Usual& while_,
                         const Usual& scope) {
  require_open("APPENDDB");
  table_.append_from(util::data_path(util::trim(file.as_string())), make_scope(for_, while_, scope));
  after_move();
  return true;
}

// ============================================================ notifications

bool DBFSERVER::SUSPENDNOTIFICATION() {
  ++suspended_;
  return true;
}

bool DBFSERVER::RESETNOTIFICATION() {
  if (suspended_ > 0) --suspended_;
  return true;
}

// ============================================================ refusal watch

RefusalWatch::RefusalWatch(DBFSERVER& server)
    : server_(server), outer_watched_(server.watched_), outer_refusal_(std::move(server.refusal_)) {
  server_.watched_ = true;
  server_.refusal_.reset();
}

RefusalWatch::~RefusalWatch() {
  server_.watched_ = outer_watched_;
  server_.refusal_ = std::move(outer_refusal_);
}

// ============================================================ util::TableServer writes

bool DBFSERVER::write_field(Symbol field, const Usual& value) {
  if (!RECLOCK()) return false;
  int pos = 0;
  const BoundField* b = bound(Usual(field), &pos);
  bool written = !(b && b->spec) || fit_value(*b->spec, value).written;
  FIELDPUT(Usual(field), value);  // writes, or reports the refusal
  return COMMITANDUNLOCK() && written;
}

bool DBFSERVER::append() {
  if (APPEND()) return true;
  log_error_box(kNotSavedText);
  return false;
}

bool DBFSERVER::delete_record() {
  if (!RECLOCK()) return false;
  DELETE_();
  return COMMITANDUNLOCK();
}

// ============================================================ watched writes

namespace {
thread_local WriteWatcher* t_watcher = nullptr;
}

WriteWatcher* write_watcher() { return t_watcher; }

WatchedWrites::WatchedWrites(WriteWatcher* w) : previous_(std::exchange(t_watcher, w)) {}
WatchedWrites::~WatchedWrites() { t_watcher = previous_; }

std::string table_path(DBFSERVER& s) { return s.USED() ? work_area(s).path() : std::string(); }

std::string restore_record(DBFSERVER& s, std::int64_t recno, const std::vector<std::pair<int, Usual>>& fields,
                           std::optional<bool> deleted) {
  if (!s.USED()) return "The table is not open.";
  dbf::Table& t = work_area(s);
  WatchedWrites unwatched(nullptr);
  try {
    t.go_to(recno);
    if (t.eof()) return "Record " + std::to_string(recno) + " of " + t.path() + " is not there.";
    const bool had_lock = !t.shared() || t.is_locked(0);
    if (!had_lock && !s.RECLOCK()) return "Record " + std::to_string(recno) + " of " + t.path() + " is in use at another station.";
    for (const auto& [pos, value] : fields) t.field_put(pos, value);
    if (deleted) {
      if (*deleted)
        t.delete_();
      else
        t.recall();
    }
    t.commit();
    if (!had_lock) t.unlock(recno);
  } catch (const rt::RuntimeError& e) {
    return "Record " + std::to_string(recno) + " of " + t.path() + " could not be restored: " + e.info().DESCRIPTION;
  }
  return {};
}

std::string sync_table(DBFSERVER& s) {
  if (!s.USED()) return {};
  dbf::Table& t = work_area(s);
  try {
    t.commit();
    t.sync();
  } catch (const rt::RuntimeError& e) {
    return t.path() + " could not be written to the disk: " + e.info().DESCRIPTION;
  }
  return {};
}

bool record_blank(DBFSERVER& s, std::int64_t recno) {
  if (!s.USED()) return false;
  dbf::Table& t = work_area(s);
  t.go_to(recno);
  if (t.eof() || t.deleted()) return false;
  for (int i = 1; i <= t.field_count(); ++i)
    if (!t.field_get(i).empty()) return false;
  return true;
}

}  // namespace quim::data
