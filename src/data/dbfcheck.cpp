#include "data/dbfcheck.h"

#include <cmath>
#include <cstdlib>

#include "data/dbfcreate.h"
#include "data/notices.h"
#include "platform/os/files.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "platform/runtime/settings.h"
#include "util/strings.h"

namespace quim::data {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr const char* kCrLf = "\r\n";
// At most this many changed values are listed for one table.
constexpr std::size_t kReportLines = 20;

std::string trimmed_upper(const Usual& v) {
  if (v.is_symbol()) return rt::upper_ascii(util::trim(v.as_symbol().name()));
  return v.is_string() ? rt::upper_ascii(util::trim(v.as_string())) : std::string();
}

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Opens a table file exclusively without its index; false when it is in use
// or cannot be opened at all.
bool open_exclusive(dbf::Table& t, const std::string& name) {
  try {
    return t.open(os::native_path(name), dbf::TableOpen{false, false, false});
  } catch (const rt::RuntimeError&) {
    return false;
  }
}

void erase_if_there(const std::string& name) {
  std::string real = existing_file(name);
  if (!real.empty()) table_file_ops().erase(real);
}

void show_status(std::string_view text) {
  if (auto& s = server_services().status_text) s(text);
}

// ---------------------------------------------------------------- conversion

struct Converted {
  Usual value;
  bool exact = true;
};

Converted convert(const Usual& v, const dbf::FieldDesc& to) {
  const char type = to.type;
  if (type == 'C' || type == 'M') {
    std::string text;
    bool exact = true;
    if (v.is_string()) {
      text = v.str();
    } else if (v.is_number()) {
      text = util::trim(rt::str_number(v));
    } else if (v.is_date()) {
      text = v.as_date().empty() ? std::string() : v.as_date().dtos();
    } else if (v.is_logic()) {
      text = v.as_logic() ? "T" : "F";
    } else if (!v.is_nil()) {
      exact = false;
    }
    if (type == 'C' && text.size() > static_cast<std::size_t>(to.length)) {
      if (rtrim(text).size() > static_cast<std::size_t>(to.length)) exact = false;
      text.resize(static_cast<std::size_t>(to.length));
    }
    return {Usual(text), exact};
  }
  if (type == 'N' || type == 'F') {
    double x = 0;
    bool exact = true;
    if (v.is_number()) {
      x = v.as_double();
    } else if (v.is_string()) {
      std::string t = util::trim(v.as_string());
      if (!t.empty()) {
        char* end = nullptr;
        x = std::strtod(t.c_str(), &end);
        if (end == t.c_str() || *end != '\0' || !std::isfinite(x)) {
          x = 0;
          exact = false;
        }
      }
    } else if (!v.is_nil()) {
      exact = false;
    }
    double r = rt::round_half_away(x, to.decimals);
    if (std::fabs(r - x) > 1e-9 * std::max(1.0, std::fabs(x))) exact = false;
    std::string shown = rt::str_number(r, to.length, to.decimals);
    if (shown.find('*') != std::string::npos) return {Usual(0), false};
    if (to.decimals == 0 && std::fabs(r) < 9.0e15) return {Usual(static_cast<long long>(r)), exact};
    return {Usual(r), exact};
  }
  if (type == 'D') {
    if (v.is_date()) return {v, true};
    if (v.is_string()) {
      std::string t = util::trim(v.as_string());
      if (t.empty()) return {Usual(rt::Date()), true};
      rt::Date d = rt::Date::stod(t);
      if (!d.empty() && d.dtos() == t) return {Usual(d), true};
    }
    return {Usual(rt::Date()), v.is_nil()};
  }
  if (type == 'L') {
    if (v.is_logic()) return {v, true};
    if (v.is_string()) {
      std::string t = rt::upper_ascii(util::trim(v.as_string()));
      if (t == "T" || t == "Y" || t == ".T.") return {Usual(true), true};
      if (t.empty() || t == "F" || t == "N" || t == ".F.") return {Usual(false), true};
    }
    return {Usual(false), v.is_nil()};
  }
  return {Usual(), false};
}

struct CopyReport {
  std::vector<std::string> lines;
  std::size_t count = 0;
};

// Appends the visible records of `from` to `to`, fields matched by name and
// converted to the new field's type and size.
void copy_records(dbf::Table& from, dbf::Table& to, CopyReport& report) {
  rt::SettingGuard hide_deleted(&rt::RunSettings::deleted, true);
  const auto& target = to.file()->fields();
  std::vector<std::pair<int, int>> pairs;  // target position, source position
  for (std::size_t i = 0; i < target.size(); ++i) {
    int src = from.field_pos(Symbol(target[i].name));
    if (src > 0) pairs.emplace_back(static_cast<int>(i) + 1, src);
  }
  from.go_top();
  while (!from.eof()) {
    if (!to.append()) rt::raise_fatal(to.status());
    for (auto [dst, src] : pairs) {
      Usual old = from.field_get(src);
      Converted c = convert(old, target[static_cast<std::size_t>(dst) - 1]);
      if (!c.exact) {
        ++report.count;
        if (report.lines.size() < kReportLines)
          report.lines.push_back("Record " + std::to_string(from.recno()) + " " +
                                 target[static_cast<std::size_t>(dst) - 1].name + ": " + rtrim(old.to_text()));
      }
      if (!c.value.is_nil()) to.field_put(dst, c.value);
    }
    from.skip(1);
  }
  to.commit();
}

void show_report(const CopyReport& report, const std::string& data) {
  if (report.count == 0) return;
  std::string text = "Values changed in the new structure of " + data + kCrLf;
  for (const auto& l : report.lines) text += l + kCrLf;
  if (report.count > report.lines.size())
    text += "and " + std::to_string(report.count - report.lines.size()) + " more" + kCrLf;
  notice_info("Information", text);
}

// ---------------------------------------------------------------- file swap

// One file of a rebuilt table: `fresh` takes the place of `live`; the old
// live file, when it has a backup name, goes there once all is in place,
// else it is simply replaced.
struct SwapFile {
  std::string live;
  std::string fresh;
  std::string hold;  // where the old file waits meanwhile ("" : no backup)
  std::string backup;
};

// Puts the new files in place: all of them, or none.
bool swap_into_place(const std::vector<SwapFile>& files) {
  auto& ops = table_file_ops();
  struct Done {
    std::string from, to;
  };
  std::vector<Done> done;
  auto undo = [&] {
    for (auto it = done.rbegin(); it != done.rend(); ++it) ops.rename(it->to, it->from);
  };
  auto target = [](const std::string& name) { return os::resolve_path_ci(os::native_path(name)); };

  // The old files that are kept step aside first.
  std::vector<std::pair<std::string, std::string>> held;  // hold, backup
  for (const auto& f : files) {
    if (f.hold.empty()) continue;
    std::string live = existing_file(f.live);
    if (live.empty()) continue;
    std::string hold = target(f.hold);
    erase_if_there(f.hold);
    if (ops.rename(live, hold) != 0) {
      undo();
      return false;
    }
    done.push_back({live, hold});
    held.emplace_back(hold, f.backup);
  }
  // The new ones take their places; an old file without backup and without
  // a replacement (an index the new table does not have) goes at the end.
  std::vector<std::string> stale;
  for (const auto& f : files) {
    std::string fresh = existing_file(f.fresh);
    if (fresh.empty()) {
      if (f.hold.empty() && !existing_file(f.live).empty()) stale.push_back(existing_file(f.live));
      continue;
    }
    std::string live = target(f.live);
    if (ops.rename(fresh, live) != 0) {
      undo();
      return false;
    }
    done.push_back({fresh, live});
  }
  for (const auto& s : stale) ops.erase(s);
  // Only now does the previous backup make way for the new one. When it
  // cannot, the previous backup goes all the same (a migration must not
  // read it as this table's old records) and the user learns where the old
  // table waits.
  for (const auto& [hold, backup] : held) {
    const std::string to = target(backup);
    if (ops.rename(hold, to) == 0) continue;
    const std::string stale = existing_file(backup);
    if (!stale.empty()) ops.erase(stale);
    notice_error("The previous table was kept as " + hold + " and could not be renamed to " + to);
  }
  return true;
}

// ---------------------------------------------------------------- rebuild

enum class Mode { Check, Repair, Server };

// The names of one table's files.
struct TableNames {
  std::string data, cdx, fpt, tmp, tmp_cdx, tmp_fpt, backup, backup_fpt, hold, hold_fpt;
  std::string tmp_base;  // folder + prefix + "TMP_" + name, for the lists
  std::string table_base;
  TableNames(const std::string& f, const std::string& p, const std::string& n, const std::string& file) {
    table_base = f + p + n;
    tmp_base = f + p + "TMP_" + n;
    data = f + p + file;
    cdx = table_base + ".CDX";
    fpt = table_base + ".FPT";
    tmp = tmp_base + ".TMP";
    tmp_cdx = tmp_base + ".CDX";
    tmp_fpt = tmp_base + ".FPT";
    backup = table_base + ".IMP";
    backup_fpt = table_base + ".IMF";
    hold = tmp_base + ".IMP";
    hold_fpt = tmp_base + ".IMF";
  }
  std::vector<SwapFile> swap() const {
    return {SwapFile{data, tmp, hold, backup}, SwapFile{fpt, tmp_fpt, hold_fpt, backup_fpt},
            SwapFile{cdx, tmp_cdx, "", ""}};
  }
  void erase_temporaries() const {
    erase_if_there(tmp);
    erase_if_there(tmp_cdx);
    erase_if_there(tmp_fpt);
  }
};

enum class Outcome { Done, Failed, NotRenamed };

// Rebuilds a table held open exclusively in `src` under the names; `src` is
// closed when this returns.
// The values that did not survive the conversion are left in `report`.
Outcome rebuild(DBFSERVER& s, dbf::Table& src, const TableNames& names, const std::string& p, Mode mode,
                const Array& old_structure, std::int64_t cur, std::int64_t tot, const Usual& progress,
                CopyReport& report) {
  const std::string n = s.CNAMEWITHOUTEXT();
  const std::string tmp_file = "TMP_" + n + ".TMP";
  names.erase_temporaries();
  auto fail = [&](const std::string& message) {
    if (src.used()) src.close();
    names.erase_temporaries();
    if (!message.empty()) notice_error(message);
    return Outcome::Failed;
  };
  try {
    if (mode == Mode::Repair) {
      report_progress(progress, cur, tot, "Copying Records to File " + p + tmp_file);
      rt::SettingGuard hide_deleted(&rt::RunSettings::deleted, true);
      src.go_top();
      src.copy_to(os::native_path(names.tmp));
    } else {
      if (mode == Mode::Check) report_progress(progress, cur, tot, "Changing Structure of File " + names.table_base);
      if (!create_table_file(os::native_path(names.tmp), s.FIELDDESCSTRUCT()))
        return fail("Can not Create " + names.tmp);
      if (mode == Mode::Check) {
        // The class may convert the old file first; it needs it to itself.
        src.close();
        s.PRECHANGE(Usual(old_structure));
        if (!open_exclusive(src, names.data))
          return fail("Cannot Open " + names.data + " For Exclusive Use - Quit from Other Nodes");
        report_progress(progress, cur, tot, "Appending Record From File " + names.table_base);
      }
      dbf::Table out;
      if (!open_exclusive(out, names.tmp)) return fail("Can Not Open " + names.tmp);
      out.set_alias(Symbol("TMPALIAS"));
      copy_records(src, out, report);
      out.close();
    }
  } catch (const rt::RuntimeError& e) {
    return fail("Can not Create " + names.tmp + kCrLf + e.info().DESCRIPTION);
  }
  const bool ntx = rt::iequals(util::trim(s.driver_name()), "DBFNTX");
  if (!ntx && !build_indexes(s, p, tmp_file, "TMP_" + n + ".CDX", true, cur, tot, progress)) return fail("");
  src.close();
  if (!swap_into_place(names.swap())) return Outcome::NotRenamed;
  if (ntx) CREATEALLINDEX(s, Usual(p), Usual(static_cast<long long>(cur)), Usual(static_cast<long long>(tot)), progress);
  return Outcome::Done;
}

struct FailedRename {
  std::string tmp_base;
  std::string table_base;
  std::vector<SwapFile> files;
  std::function<void()> after;
};

rt::Ref<DBFSERVER> make_server(const std::string& name, const std::string& p) {
  InitArgs a;
  a.open_mode = Usual(false);
  rt::Ref<DBFSERVER> s = create_table(Symbol(name), a);
  if (s && s->is_instance_of(Symbol("PDBFSERVER"))) s->PCOMP(Usual(p.empty() ? std::string("1") : p));
  return s;
}

}  // namespace

// ============================================================ GETDBSTRUCT / ISSTRUCTURECHANGED

Array GETDBSTRUCT(DBFSERVER& s) {
  if (s.USED()) return s.DBSTRUCT();
  dbf::Table t;
  try {
    if (!t.open(os::native_path(s.DBFPATH() + s.PCOMP() + table_file_name(s)), dbf::TableOpen{true, true, false}))
      return Array();
    Array st = t.dbstruct();
    t.close();
    return st;
  } catch (const rt::RuntimeError&) {
    return Array();
  }
}

bool ISSTRUCTURECHANGED(const DBFSERVER& s, const Usual& stored) {
  Array have = stored.is_array() ? stored.as_array() : s.DBSTRUCT();
  Array want = s.FIELDDESCSTRUCT();
  if (have.size() < want.size()) return true;
  for (std::size_t i = 1; i <= want.size(); ++i) {
    Array w = want[i].as_array();
    const std::string name = trimmed_upper(w[1]);
    const Array* found = nullptr;
    Array row;
    for (std::size_t j = 1; j <= have.size(); ++j) {
      if (!have[j].is_array()) continue;
      Array h = have[j].as_array();
      if (h.size() >= 4 && h[1].is_string() && util::trim(h[1].as_string()) == name) {
        row = h;
        found = &row;
        break;
      }
    }
    if (!found) return true;
    if (rt::upper_ascii(util::trim(row[2].str())) != rt::upper_ascii(util::trim(w[2].str()))) return true;
    if (row[3].as_long() < w[3].as_long()) return true;
    if (row[4].as_long() < w[4].as_long()) return true;
  }
  return false;
}

// ============================================================ REPAIRDBF

bool REPAIRDBF(DBFSERVER& s, const Usual& prefix, const Usual& current, const Usual& total, const Usual& progress) {
  const std::string p = prefix.is_string() ? util::trim(prefix.as_string()) : s.PCOMP();
  const std::string file = table_file_name(s);
  const std::string n = file.substr(0, file.find('.'));
  TableNames names(s.DBFPATH(), p, n, file);
  s.CLOSE();
  dbf::Table src;
  if (!open_exclusive(src, names.data)) {
    notice_error("Cannot Open " + names.data + " For Exclusive Use - Quit from Other Nodes");
    return false;
  }
  const std::int64_t cur = current.is_number() ? current.as_long() : 0;
  const std::int64_t tot = total.is_number() ? total.as_long() : 0;
  report_progress(progress, cur, tot, "Verifying Structure of File " + p + file);
  CopyReport report;
  Outcome o = rebuild(s, src, names, p, Mode::Server, src.dbstruct(), cur, tot, progress, report);
  if (o == Outcome::Done) show_report(report, names.data);
  if (o == Outcome::NotRenamed) {
    notice_error("File List Which are not Renamed" + std::string(kCrLf) + names.tmp_base + kCrLf);
    names.erase_temporaries();
  }
  return o == Outcome::Done;
}

// ============================================================ the catalogue's check and repair

bool check_tables(const std::vector<CatalogueEntry>& list, bool repair, const Usual& progress) {
  const Mode mode = repair ? Mode::Repair : Mode::Check;
  const auto total = static_cast<std::int64_t>(list.size());
  std::vector<FailedRename> failed;
  bool migrated = true;  // every migration answered true
  std::int64_t i = 0;
  for (const auto& entry : list) {
    ++i;
    std::string name = rt::upper_ascii(util::trim(entry.name));
    name = name.substr(0, name.find('.'));
    const std::string p = util::trim(entry.prefix);
    std::string shown = name;
    rt::Ref<DBFSERVER> s = make_server(name, p);
    if (!s) {
      notice_info("Error: Unable to Create File", rt::find_class(Symbol(name))
                                                         ? name + " Server must be inherited by DBFSERVER"
                                                         : name + " Server Not Created");
      show_status(shown + " Is Ok");
      continue;
    }
    const std::string f = s->DBFPATH();
    const std::string n = s->CNAMEWITHOUTEXT();
    shown = n;
    TableNames names(f, p, n, n + ".DBF");
    if (existing_file(names.data).empty()) {
      report_progress(progress, i, total, "Creating File " + names.table_base);
      if (create_table_file(os::native_path(names.data), s->FIELDDESCSTRUCT())) {
        CREATEALLINDEX(*s, Usual(p), Usual(static_cast<long long>(i)), Usual(static_cast<long long>(total)), progress);
        if (!repair) s->POSTCHANGENEWDBF(progress);
      } else {
        notice_error("Can not Create " + names.table_base);
      }
      show_status(shown + " Is Ok");
      continue;
    }
    dbf::Table src;
    if (!open_exclusive(src, names.data)) {
      if (rt::upper_ascii(n).find("COMPANY") == std::string::npos)
        notice_info("Error: Unable to Open File", p + n + ".DBF" + " is used by some process");
      show_status(shown + " Is Ok");
      continue;
    }
    if (!repair) report_progress(progress, i, total, "Checking Structure of File " + p + n + ".DBF");
    Array old = src.dbstruct();
    if (!repair && !ISSTRUCTURECHANGED(*s, Usual(old))) {
      src.close();
      if (existing_file(names.cdx).empty())
        CREATEALLINDEX(*s, Usual(p), Usual(static_cast<long long>(i)), Usual(static_cast<long long>(total)), progress);
      show_status(shown + " Is Ok");
      continue;
    }
    CopyReport report;
    Outcome o = rebuild(*s, src, names, p, mode, old, i, total, progress, report);
    std::function<void()> after = [s, old, progress, repair, report, data = names.data, &migrated] {
      // A migration that could not fill every row says so; it has named the rows in the error log.
      if (!repair && !s->POSTCHANGE(Usual(old), progress)) {
        migrated = false;
        if (server_services().error_log)
          server_services().error_log("The structure change of " + data + " did not finish its migration");
        notice_error("Not every record of " + data + " could be brought up to date after the change of structure." +
                        kCrLf + "The error log names them.");
      }
      show_report(report, data);
    };
    if (o == Outcome::Done) after();
    if (o == Outcome::NotRenamed) failed.push_back({names.tmp_base, names.table_base, names.swap(), after});
    show_status(shown + " Is Ok");
  }
  show_status("");
  if (failed.empty()) return migrated;

  std::string text = std::string("File List Which are not Renamed") + kCrLf;
  for (const auto& r : failed) text += r.tmp_base + kCrLf;
  if (!ask_retry_cancel("ALERT", text)) return migrated;
  std::string again;
  for (const auto& r : failed) {
    if (swap_into_place(r.files)) {
      if (r.after) r.after();
    } else {
      again += r.tmp_base + kCrLf;
    }
  }
  if (!again.empty())
    notice_info("Information", std::string("File List Which are not Renamed") + kCrLf + again + kCrLf +
                                      "Please Renamed above .TMP files to .DBF files Manually");
  return migrated;
}

// ============================================================ the open-time check

TableCheckServices& table_check_services() {
  static TableCheckServices s;
  return s;
}

void check_table_on_open(DBFSERVER& s) {
  CREATEIFNOTEXIST(s);
  if (!ISSTRUCTURECHANGED(s, Usual(GETDBSTRUCT(s)))) return;
  auto& services = table_check_services();
  if (services.hold_company && !services.hold_company()) return;
  struct Release {
    ~Release() {
      if (auto& r = table_check_services().release_company) r();
    }
  } release;
  // The progress window lasts as long as the repair, however it ends.
  struct CloseProgress {
    Usual window;
    ~CloseProgress() {
      if (!window.is_object() || !window.as_object()->has_method(Symbol("DESTROY"))) return;
      try {
        window.as_object()->send(Symbol("DESTROY"));
      } catch (...) {
        // The repair's own outcome is what the caller hears of.
      }
    }
  } progress{services.progress_window ? services.progress_window() : Usual()};
  check_tables({CatalogueEntry{s.CNAMEWITHOUTEXT(), s.PCOMP()}}, false, progress.window);
}

void register_table_check() { server_services().open_check = [](DBFSERVER& s) { check_table_on_open(s); }; }

}  // namespace quim::data
