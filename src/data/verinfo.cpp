#include "data/verinfo.h"

#include <cctype>
#include <cstdio>

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "data/notices.h"
#include "platform/os/files.h"
#include "platform/runtime/error.h"
#include "util/strings.h"

namespace quim::data {

using rt::Array;
using rt::make_ref;
using rt::Symbol;
using rt::Usual;

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string three_digits(double n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%03lld", static_cast<long long>(n));
  return buf;
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// An id as stored, trimmed and filled with "0" to nine digits.
std::string nine(std::string_view id) {
  std::string s = util::trim(id);
  if (s.size() < 9) s.append(9 - s.size(), '0');
  return s;
}

double id_value(std::string_view id) { return util::read_number(id); }
double major_minor(std::string_view id) { return util::read_number(nine(id).substr(0, 6)); }

constexpr const char* kCrLf = "\r\n";

}  // namespace

// ============================================================ version ids

std::string CVERSION2CVERID(std::string_view version, std::string& prefix) {
  prefix.clear();
  std::size_t i = 0;
  while (i < version.size() && !is_digit(version[i])) prefix += version[i++];
  std::string rest = util::trim(version.substr(i));
  if (rest.empty() || !is_digit(rest[0])) return "000000000";
  std::string id;
  auto dot = rest.find('.');
  if (dot == std::string::npos) return id;
  for (int group = 0; group < 2 && dot != std::string::npos; ++group) {
    id += three_digits(util::read_number(rest.substr(0, dot)));
    rest = util::trim(rest.substr(dot + 1));
    dot = rest.find('.');
  }
  id += three_digits(util::read_number(rest));
  if (id.size() < 9) id.append(9 - id.size(), '0');
  return id;
}

std::string display_version_id(std::string_view prefix, std::string_view id) {
  const std::string n = nine(id);
  if (id_value(n) == 0) return {};
  auto part = [&n](std::size_t at) { return util::trim(rt::str_number(util::read_number(n.substr(at, 3)), -1, 0)); };
  std::string out = std::string(prefix) + part(0) + "." + part(3);
  if (n.substr(6, 3) != "000") out += "." + part(6);
  return out;
}

// ============================================================ the table

const rt::ClassInfo& VERINFO::klass() {
  static const rt::ClassInfo c = table_class<VERINFO>("VERINFO");
  return c;
}

Array VERINFO::FIELDDESC() const {
  auto row = [](const char* name, rt::Ref<FIELDSPEC> spec, const char* remark) {
    return Usual(Array{Symbol(name), name, Usual(rt::Ref<rt::Object>(spec)), remark});
  };
  return Array{row("VERNAME", make_ref<CHARACTER25>(), "Version Name"),
               row("VERDATE", make_ref<DATEFS>(), "Version Date"),
               row("VERWINFLAG", make_ref<LOGICALFS>(), "Version Windows/Dos"),
               row("VERID", make_ref<CHARACTER12>(), "Version ID"),
               row("VERPCCODE", make_ref<CHARACTER1>(), "Principle Code"),
               row("VERFLAG", make_ref<CHARACTER1>(), "DOS/Windows Flag"),
               row("VERPKFLAG", make_ref<CHARACTER2>(), "VX/ZN/AC Flag"),
               row("VERINSTDT", make_ref<DATEFS>(), "Installation Date")};
}

Array VERINFO::INDEXLIST() const {
  auto tag = [](const char* name, const char* key) { return Usual(Array{name, true, true, key, "", key_block(key)}); };
  return Array{Usual(Array{"VERINFO.CDX", "",
                           Usual(Array{tag("VER_ID", "VERID+DTOS(VERDATE)+VERPKFLAG"),
                                       tag("VER_FLAG", "VERFLAG+VERID+VERPKFLAG")})})};
}

bool VERINFO::OPEN(const Usual& order, const Usual& shared, const Usual& read_only) {
  if (!USED()) CREATEIFNOTEXIST(*this);
  return DBFSERVER::OPEN(order, shared, read_only);
}

bool VERINFO::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (old_structure.is_array()) {
    Array old = old_structure.as_array();
    for (std::size_t i = 1; i <= old.size(); ++i) {
      if (!old[i].is_array() || old[i].as_array().size() < 1) continue;
      const Usual& name = old[i].as_array()[1];
      if (name.is_string() && upper(util::trim(name.as_string())) == "VERPCCODE") return true;
    }
  }
  InitArgs a;
  a.file = Usual(DBFPATH() + CDBFNAME);
  a.order = Usual(0);
  rt::Ref<VERINFO> t = open_table<VERINFO>(a);
  if (!t->USED()) return true;
  t->SETORDER(Usual(0));
  for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
    if (util::trim(t->FIELDGET(Usual("VERPCCODE")).str()).empty()) t->FIELDPUT(Usual("VERPCCODE"), Usual("1"));
    Usual win = t->FIELDGET(Usual("VERWINFLAG"));
    t->FIELDPUT(Usual("VERFLAG"), Usual(win.is_logic() && win.as_logic() ? "W" : "D"));
    t->COMMITANDUNLOCK();
  }
  t->CLOSE();
  return true;
}

// ============================================================ the check at company start

bool UPDATEVERINFO(const std::string& version_name, const std::string& version, rt::Date version_date,
                   const std::string& check_table, const std::string& principal_arg, const std::string& package_arg,
                   rt::Date install_date, const VersionShell& shell) {
  const std::string principal = util::trim(principal_arg).empty() ? std::string("1") : principal_arg;
  std::string package = util::trim(package_arg).empty() ? std::string("AC") : package_arg;
  // The flag goes into the filter text: nothing but letters and digits.
  std::string flag;
  for (char c : package)
    if (std::isalnum(static_cast<unsigned char>(c))) flag += c;

  InitArgs args;
  args.open_mode = Usual(2);
  rt::Ref<VERINFO> t = open_table<VERINFO>(args);
  if (!t->USED()) {
    notice_error("VERINFO.DBF could not be opened: the version of the data was not checked");
    return false;
  }

  std::string prefix;
  const std::string new_id = CVERSION2CVERID(version, prefix);
  std::string stored_id = upper(new_id);
  stored_id.resize(12, ' ');
  const double new_mm = major_minor(new_id);
  auto show = [&prefix](const std::string& id) { return display_version_id(prefix, id); };
  auto refuse = [&](const char* kind, const std::string& later) {
    t->CLOSE();
    notice_error(std::string("You are trying to run") + kCrLf + kind + "indows version " + show(new_id) + kCrLf +
                    kCrLf + "You have already run a" + kCrLf + later + kCrLf + kCrLf + "You may face problems" +
                    kCrLf + "Can't continue");
    if (shell.quit) shell.quit();
    return false;
  };

  // The last Windows run of this package.
  t->SETORDER(Usual("VER_ID"));
  t->SETFILTER(Usual(), Usual("VERWINFLAG .and. VERPKFLAG='" + flag + "'"));
  t->GOBOTTOM();
  const bool no_windows_row = t->EOF_();
  const std::string last_win = no_windows_row ? std::string() : nine(t->FIELDGET(Usual("VERID")).str());
  bool is_new = false;
  bool same_mm = false;
  if (no_windows_row || id_value(last_win) < id_value(new_id)) {
    is_new = true;
    if (!no_windows_row) same_mm = major_minor(last_win) == new_mm;
  } else if (id_value(last_win) > id_value(new_id)) {
    return refuse("W", "later windows version " + show(last_win));
  }

  // The last text-mode run of this package.
  t->SETFILTER(Usual(), Usual("!VERWINFLAG .and. VERPKFLAG='" + flag + "'"));
  t->GOBOTTOM();
  std::string warning;
  if (!t->EOF_()) {
    std::string dos = util::trim(t->FIELDGET(Usual("VERID")).str());
    if (dos.empty()) {
      std::string ignored;
      dos = CVERSION2CVERID(t->FIELDGET(Usual("VERNAME")).str(), ignored);
    }
    dos = nine(dos);
    const double dos_mm = major_minor(dos);
    if (dos_mm > new_mm) return refuse("w", "later Dos version " + show(dos));
    if (dos_mm < new_mm && (no_windows_row || (is_new && !same_mm && dos_mm + 1000 == new_mm)))
      warning = show(dos);
  }
  t->CLEARFILTER();

  if (!is_new) {
    t->CLOSE();
    return false;
  }

  std::string question = "New Windows Version " + show(new_id) + kCrLf + "Is Running for first time" + kCrLf;
  if (!warning.empty()) {
    const std::string rule(38, '_');
    question += rule + kCrLf + "You are also Using Dos version " + warning + kCrLf + "You must have new Dos version" +
                kCrLf + "to run with this version" + kCrLf + rule + kCrLf;
  }
  question += "It will take time. Do you want to continue ? ";

  bool fresh = false;
  if (!util::trim(check_table).empty()) {
    try {
      dbf::Table check;
      if (check.open(os::resolve_path_ci(os::native_path(check_table)), {true, true, false}))
        fresh = check.lastrec() == 0;
    } catch (const rt::RuntimeError&) {
      fresh = false;  // a missing or damaged table is not fresh data
    }
  }

  if (!fresh && !ask_yes_no("New Version", question)) {
    t->CLOSE();
    if (shell.quit) shell.quit();
    return false;
  }

  if (!t->APPEND()) {
    t->CLOSE();
    notice_error("VERINFO.DBF is locked at another node: the new version was not recorded");
    return false;
  }
  t->FIELDPUT(Usual("VERDATE"), Usual(version_date));
  t->FIELDPUT(Usual("VERNAME"), Usual(version_name.substr(0, 25)));
  t->FIELDPUT(Usual("VERWINFLAG"), Usual(true));
  t->FIELDPUT(Usual("VERID"), Usual(stored_id));
  t->FIELDPUT(Usual("VERPCCODE"), Usual(principal));
  t->FIELDPUT(Usual("VERFLAG"), Usual("W"));
  t->FIELDPUT(Usual("VERPKFLAG"), Usual(package.substr(0, 2)));
  t->FIELDPUT(Usual("VERINSTDT"), Usual(install_date));
  t->COMMITANDUNLOCK();
  t->CLOSE();

  if (!fresh) {
    if (shell.verify) shell.verify();
    if (shell.reindex) shell.reindex();
  }
  return true;
}

}  // namespace quim::data
