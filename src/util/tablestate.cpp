#include "util/tablestate.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/settings.h"
#include "platform/os/files.h"
#include "platform/os/secrets.h"
#include "util/messages.h"
#include "util/server_guards.h"

namespace quim::util {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

TableServer* as_table_server(const Usual& v) {
  if (!v.is_object()) return nullptr;
  return dynamic_cast<TableServer*>(v.as_object().get());
}

Services& services() {
  static Services s;
  return s;
}

Ref<TableServer> open_table_class(Symbol class_name) {
  if (services().open_table) return services().open_table(class_name);
  const rt::ClassInfo* c = rt::find_class(class_name);
  if (c == nullptr || !c->is_a(Symbol("DBSERVER"))) return {};
  return rt::ref_cast<TableServer>(c->create());
}

std::string in_default_dir(std::string_view name) {
  bool has_folder = name.find_first_of("\\/:") != std::string_view::npos;
  const std::string& dir = rt::settings().default_dir;
  if (has_folder || dir.empty()) return std::string(name);
  std::string p = dir;
  if (!os::is_separator(p.back())) p += '/';
  return p + std::string(name);
}

std::optional<std::string> find_file(std::string_view path) {
  auto found = os::find_path_ci(os::native_path(path));
  if (found && os::is_directory(*found)) return std::nullopt;
  return found;
}

Ref<TableServer> OPENIT(const Usual& server_or_class, const Usual& order, const Usual& filter,
                        const Usual& record, Usual& state) {
  Array st(4);
  state = st;
  Ref<TableServer> server;
  if (server_or_class.is_symbol()) {
    server = open_table_class(server_or_class.as_symbol());
    st[1] = true;
  } else if (TableServer* s = as_table_server(server_or_class)) {
    server = Ref<TableServer>(s);
    st[1] = false;
  }
  if (!server) {
    error_box("Server Not Defined");
    return {};
  }
  st[2] = server->INDEXORD();
  st[3] = server->RECNO();
  st[4] = server->filter_text();
  if (!order.is_nil()) server->SETORDER(order);
  if (!filter.is_nil()) server->set_filter(filter.is_string() ? filter.as_string() : "");
  if (!record.is_nil())
    server->GOTO(record.as_long());
  else
    server->GOTOP();
  return server;
}

bool CLOSEIT(TableServer& server, const Usual& state) {
  if (state.is_array()) {
    Array st = state.as_array();
    if (st.size() >= 1 && st[1].is_logic() && !st[1].as_logic()) {
      st.resize(4);
      if (!st[2].is_nil()) server.SETORDER(st[2]);
      if (!st[3].is_nil()) server.GOTO(st[3].as_long());
      if (!st[4].is_nil()) server.set_filter(st[4].is_string() ? st[4].as_string() : "");
      return true;
    }
  }
  server.CLOSE();
  return true;
}

namespace {

std::string year_text(const Usual& d) {
  int y = d.is_date() ? d.as_date().year() : 0;
  return rt::str_number(static_cast<double>(y), 4, 0);
}

Ref<TableServer> open_company_list() {
  if (services().open_company_table) return services().open_company_table();
  return open_table_class(Symbol("COMPANY"));
}

}  // namespace

std::string company_row_text(const Usual& name, const Usual& start, const Usual& end) {
  std::string s = name.is_string() ? name.str() : std::string();
  return s + " " + year_text(start) + "-" + year_text(end);
}

bool FILLUSINGCOMPANY(ListControl& control, const Usual& value_block, bool blank_row,
                      const Usual& select_block) {
  std::string folder = services().program_folder ? services().program_folder()
                                                 : rt::settings().default_dir;
  rt::SettingGuard in_program_folder(&rt::RunSettings::default_dir, folder);
  Ref<TableServer> server = open_company_list();
  if (!server) {
    error_box("Server Not Defined");
    return false;
  }
  CloseOnExit closer(server);
  Usual self(server);
  auto value_of = [&]() -> Usual {
    if (value_block.is_block()) return value_block.eval({self});
    return server->FIELDGET(Symbol("COISNO"));
  };
  std::vector<std::pair<std::string, Usual>> rows;
  if (blank_row) {
    server->GOBOTTOM();
    server->SKIP(1);
    Usual name = server->FIELDGET(Symbol("CONAME"));
    rows.emplace_back(name.is_string() ? name.str() : std::string(), value_of());
  }
  server->GOTOP();
  while (!server->EOF_()) {
    bool take = true;
    if (select_block.is_block()) {
      Usual r = select_block.eval({self});
      take = r.is_logic() && r.as_logic();
    }
    if (take)
      rows.emplace_back(company_row_text(server->FIELDGET(Symbol("CONAME")),
                                         server->FIELDGET(Symbol("COSTARTDT")),
                                         server->FIELDGET(Symbol("COENDDT"))),
                        value_of());
    server->SKIP(1);
  }
  control.fill_rows(rows);
  return true;
}

bool SETCOMPANY(const Usual& company_no, Usual& folder, Usual& start, Usual& end) {
  Ref<TableServer> server = open_company_list();
  folder = std::string();
  start = rt::Date();
  end = rt::Date();
  if (!server) return true;
  CloseOnExit closer(server);
  NotificationPause quiet(server.get());
  server->SETORDER(Usual("CO_SR"));
  // A company that is not in the list leaves the blank values.
  if (server->SEEK(company_no)) {
    folder = server->FIELDGET(Symbol("CODIR"));
    start = server->FIELDGET(Symbol("COSTARTDT"));
    end = server->FIELDGET(Symbol("COENDDT"));
  }
  return true;
}

std::string GETPWD(std::string_view first, std::string_view second, const Usual& owner,
                   std::string_view caption) {
  const std::string blanks(8, ' ');
  auto is_empty = [](std::string_view s) { return s.find_first_not_of(" \t\r\n") == s.npos; };
  if (is_empty(first) && is_empty(second)) return blanks;
  if (!services().password_dialog) return blanks;  // no dialog: nothing was entered
  int matched = services().password_dialog(first, second, owner, caption);
  if (matched == 1) return std::string(first);
  if (matched == 2) return std::string(second);
  return blanks;
}

std::string menu_lock_id(std::int64_t menu_item) {
  std::string s = std::to_string(menu_item);
  if (s.size() < 5) s.insert(0, 5 - s.size(), '0');
  return s;
}

bool CHECKMENUFORLOCK(std::int64_t menu_item) {
  if (!services().locked_menu_ids) return false;
  std::string user = services().user_code ? services().user_code() : std::string(5, ' ');
  std::string id = menu_lock_id(menu_item);
  Array ids = services().locked_menu_ids(user);
  for (const Usual& e : ids.items()) {
    Usual first = e.is_array() ? (e.as_array().empty() ? Usual() : e.as_array()[1]) : e;
    if (first.is_string() && first.as_string() == id) return true;
  }
  return false;
}

Ref<rt::Object> GETMAINMENU() {
  if (!services().main_menu_class) return {};
  return rt::create_object(services().main_menu_class());
}

std::string date_lock_code(std::string_view key, rt::Date day) {
  const std::string mac = os::hmac_sha256(key, day.dtos());
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | static_cast<unsigned char>(mac[static_cast<std::size_t>(i)]);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%c%04u", static_cast<char>('A' + v % 26), static_cast<unsigned>((v / 26) % 10000));
  return buf;
}

std::string DATELOCKPASSWORD() { return DATELOCKPASSWORD(rt::Date::today()); }

std::string DATELOCKPASSWORD(rt::Date day) {
  std::string error;
  if (auto key = os::maintenance_key(&error)) {
    std::string code = date_lock_code(*key, day);
    std::fill(key->begin(), key->end(), '\0');
    return code;
  }
  // No installation key: a key of this run that nobody knows, so no code
  // typed in can open the maintenance lock.
  static const std::string run_key = [] {
    std::string k(32, '\0');
    std::random_device rd;
    for (char& c : k) c = static_cast<char>(rd());
    return k;
  }();
  error_box("The maintenance key of this installation is not available: " + error);
  return date_lock_code(run_key, day);
}

namespace {

TableServer& server_arg(std::span<Usual> a, std::size_t i, const char* fn) {
  TableServer* s = as_table_server(rt::arg(a, i));
  if (s == nullptr) rt::arg_error(fn, static_cast<int>(i + 1), rt::arg(a, i), rt::Type::Object);
  return *s;
}

std::string text_or(const Usual& v, std::string_view dflt) {
  return v.is_string() ? v.str() : std::string(dflt);
}

}  // namespace

void register_tablestate_functions() {
  using rt::register_function;
  register_function("OPENIT", 1, 5, [](std::span<Usual> a) -> Usual {
    Usual state;
    Ref<TableServer> s = OPENIT(rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2), rt::arg(a, 3), state);
    if (a.size() >= 5) a[4] = state;
    return Usual(Ref<rt::Object>(s));
  });
  register_function("CLOSEIT", 1, 2, [](std::span<Usual> a) -> Usual {
    return CLOSEIT(server_arg(a, 0, "CLOSEIT"), rt::arg(a, 1));
  });
  register_function("FILLUSINGCOMPANY", 1, 4, [](std::span<Usual> a) -> Usual {
    const Usual& c = rt::arg(a, 0);
    ListControl* lc = c.is_object() ? dynamic_cast<ListControl*>(c.as_object().get()) : nullptr;
    if (lc == nullptr) rt::arg_error("FILLUSINGCOMPANY", 1, c, rt::Type::Object);
    const Usual& blank = rt::arg(a, 2);
    return FILLUSINGCOMPANY(*lc, rt::arg(a, 1), blank.is_logic() && blank.as_logic(), rt::arg(a, 3));
  });
  register_function("GETPWD", 1, 4, [](std::span<Usual> a) -> Usual {
    return GETPWD(text_or(rt::arg(a, 0), ""), text_or(rt::arg(a, 1), "        "), rt::arg(a, 2),
                  text_or(rt::arg(a, 3), ""));
  });
  register_function("GETMAINMENU", 0, 0,
                    [](std::span<Usual>) -> Usual { return Usual(GETMAINMENU()); });
}

}  // namespace quim::util
