#include "data/trnlog.h"

#include <chrono>
#include <ctime>
#include <string>
#include <thread>

#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "data/notices.h"
#include "platform/os/files.h"
#include "platform/runtime/error.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/transform.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "util/seqno.h"
#include "util/strings.h"

namespace quim::data {

using rt::Array;
using rt::make_ref;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr std::size_t kIdWidth = 10;
constexpr std::size_t kDocWidth = 20;
constexpr std::size_t kDescWidth = 250;
// Attempts at the log's lock before an entry is given up.
constexpr int kLogLockTries = 11;

constexpr const char* kLogBusy = "Log entry not written: the transaction log is locked at another node";

std::string fit(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

std::string fit_left(const std::string& s, std::size_t width) {
  if (s.size() >= width) return s.substr(0, width);
  return std::string(width - s.size(), ' ') + s;
}

std::string value_text(const Usual& v) {
  if (v.is_number()) return util::trim(rt::str_number(v, -1, 0));
  if (v.is_string()) return v.str();
  return {};
}

// A value of the global constants object, or nil when it has none.
using settings::global_value;

std::string time_of_day() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", tm.tm_hour, tm.tm_min);
  return buf;
}

std::string number_picture(long length, long decimals) {
  if (decimals <= 0) return std::string(static_cast<std::size_t>(std::max(length, 1L)), '9');
  long whole = length - decimals - 1;
  return std::string(static_cast<std::size_t>(std::max(whole, 0L)), '9') + "." +
         std::string(static_cast<std::size_t>(decimals), '9');
}

std::string field_text(const Usual& v, const std::string& type, long length, long decimals) {
  if (type == "D") return v.is_date() ? v.as_date().dtoc("DD/MM/YYYY") : rt::Date().dtoc("DD/MM/YYYY");
  if (type == "L") return v.is_logic() && v.as_logic() ? "T" : "F";
  if (type == "C" || type == "M") return fit(v.is_string() ? v.str() : v.to_text(), static_cast<std::size_t>(length));
  return rt::transform(v.is_number() ? v : Usual(0), number_picture(length, decimals));
}

// The number as the field stores it.
double stored(const Usual& v, int decimals) {
  return rt::round_half_away(v.is_number() ? v.as_double() : 0.0, decimals);
}

}  // namespace

// ============================================================ layout and snapshot

Array LOGFIELDDESCSTRU(const DBFSERVER& server) {
  Array out;
  Array desc = server.FIELDDESC();
  long pos = 1;
  for (std::size_t i = 1; i <= desc.size(); ++i) {
    Array row = desc[i].as_array();
    auto spec = rt::ref_cast<FIELDSPEC>(row[3].as_object());
    if (!spec) continue;
    std::string name = util::trim(row[2].is_symbol() ? row[2].as_symbol().name() : row[2].str());
    std::string caption = name;
    if (row.size() >= 4 && row[4].is_string() && !util::trim(row[4].as_string()).empty()) caption = row[4].str();
    const long width = spec->width() + (spec->VALTYPE() == "D" ? 2 : 0);
    out.add(Usual(Array{Usual(name), Usual(spec->VALTYPE()), Usual(spec->width()), Usual(spec->DECIMALS()),
                        Usual(caption), Usual(pos), Usual(width)}));
    pos += width + 1;
  }
  return out;
}

std::string log_snapshot(DBFSERVER& server) {
  std::string out;
  Array layout = LOGFIELDDESCSTRU(server);
  for (std::size_t i = 1; i <= layout.size() && out.size() < TRNLOG::kSnapshotWidth; ++i) {
    Array row = layout[i].as_array();
    const std::string name = row[1].str();
    const long width = row[7].as_long();
    std::string text;
    if (server.USED() && server.FIELDPOS(Usual(name)) > 0)
      text = field_text(server.FIELDGET(Usual(name)), row[2].str(), row[3].as_long(), row[4].as_long());
    out += fit(std::move(text), static_cast<std::size_t>(width));
    out += ',';
  }
  return fit(std::move(out), TRNLOG::kSnapshotWidth);
}

// ============================================================ declarations

namespace {

rt::ClassInfo make_trnlog_class() {
  rt::ClassInfo c = table_class<TRNLOG>("TRNLOG");
  std::move(c).ivar(
      "LOGFIELDDESCSTRU", [](rt::Object& o) { return Usual(static_cast<TRNLOG&>(o).LOGFIELDDESCSTRU()); },
      [](rt::Object& o, const Usual& v) {
        static_cast<TRNLOG&>(o).LOGFIELDDESCSTRU(v.is_array() ? v.as_array() : Array());
      });
  std::move(c).method("LOGFIELDGET", [](rt::Object& o, std::span<const Usual> a) {
    return Usual(static_cast<TRNLOG&>(o).LOGFIELDGET(a.empty() ? 0 : static_cast<int>(a[0].as_long())));
  });
  for (int n = 1; n <= 50; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "LOGFIELD%02d", n);
    std::move(c).access(name, [n](rt::Object& o) { return Usual(static_cast<TRNLOG&>(o).LOGFIELDGET(n)); });
  }
  return c;
}

}  // namespace

const rt::ClassInfo& TRNLOG::klass() {
  static const rt::ClassInfo c = make_trnlog_class();
  return c;
}

Array TRNLOG::FIELDDESC() const {
  auto row = [](const char* name, rt::Ref<FIELDSPEC> spec) {
    return Usual(Array{Symbol(name), name, Usual(rt::Ref<rt::Object>(spec))});
  };
  return Array{row("TLTRNID", make_ref<CHARACTER10>()),   row("TLSEQNO", make_ref<CHARACTER20>()),
               row("TLISEQNO", make_ref<CHARACTER2>()),   row("TLDESC1", make_ref<CHARACTER250>()),
               row("TLDESC2", make_ref<CHARACTER250>()),  row("TLDESC3", make_ref<CHARACTER250>()),
               row("TLURCODE", make_ref<CHARACTER5>()),   row("TLDATE", make_ref<DATEFS>()),
               row("TLTIME", make_ref<CHARACTER5>()),     row("TLTOTITEM", make_ref<NUMERIC4>()),
               row("TLTOTQTY", make_ref<NUMERIC12>()),    row("TLCHKAMT", make_ref<NUMERIC12_2>()),
               row("TLVERIFIED", make_ref<LOGICALFS>()),  row("TLFLAG", make_ref<CHARACTER1>())};
}

Array TRNLOG::INDEXLIST() const {
  const char* key = "TLTRNID+TLSEQNO+TLISEQNO";
  Array tag{"TL_SR", true, true, key, "", key_block(key)};
  return Array{Usual(Array{"TRNLOG.CDX", "", Usual(Array{Usual(tag)})})};
}

// ============================================================ writing

bool TRNLOG::UPDATELOG(DBFSERVER& server, const Usual& trn_id, const Usual& doc_no, const Usual& items,
                       const Usual& quantity, const Usual& amount, const Usual& action) {
  if (!USED() || READONLY()) return false;
  const std::string letter = action.is_logic() ? (action.as_logic() ? "A" : "M") : value_text(action);
  const std::string snapshot = log_snapshot(server);
  const std::string tid = fit(value_text(trn_id), kIdWidth);
  const std::string doc = fit_left(value_text(doc_no), kDocWidth);

  // The read of the last entry and the append of the next one are one
  // section under the log's file lock.
  dbf::Table& tb = work_area(*this);
  bool locked = tb.file() && tb.file()->holds_file_lock();
  const bool owned = !locked;
  for (int i = 1; !locked && i <= kLogLockTries; ++i) {
    if (tb.flock(0)) {
      locked = true;
    } else if (i < kLogLockTries) {
      pause_for_lock(std::chrono::milliseconds(200));
    }
  }
  if (!locked) {
    notice_error(kLogBusy);
    return false;
  }
  struct Release {
    TRNLOG& log;
    bool owned;
    ~Release() {
      if (!owned) return;
      try {
        log.UNLOCK();
      } catch (const rt::RuntimeError&) {
        // The driver has reported the failed write.
      }
    }
  } release{*this, owned};

  REFRESH();
  SETORDER(Usual(1));
  const auto text = [this](const char* f) { return FIELDGET(Usual(Symbol(f))).str(); };
  const auto number = [this](const char* f) { return FIELDGET(Usual(Symbol(f))).as_double(); };

  SEEK(Usual(tid + doc + "\xFF\xFF"), Usual(true));
  SKIP(-1);
  const bool has_last = !EOF_() && !BOF() && text("TLTRNID") == tid && text("TLSEQNO") == doc;

  if (letter == "A" && !has_last) return false;
  if (letter != "R" && has_last && number("TLTOTITEM") == stored(items, 0) &&
      number("TLTOTQTY") == stored(quantity, 0) && number("TLCHKAMT") == stored(amount, 2) &&
      text("TLDESC1") + text("TLDESC2") + text("TLDESC3") == snapshot)
    return true;

  std::string counter = util::NEXTISNO("  ");
  if (has_last) {
    counter = util::NEXTISNO(text("TLISEQNO"));
    FIELDPUT(Usual(Symbol("TLVERIFIED")), Usual(false));
    COMMIT();
  }
  if (!APPEND()) {
    notice_error(kLogBusy);
    return false;
  }
  Usual user = global_value("CUSERCODE");
  Usual today = global_value("CURRENTDATE");
  const std::pair<const char*, Usual> values[] = {
      {"TLTRNID", Usual(tid)},
      {"TLSEQNO", Usual(doc)},
      {"TLISEQNO", Usual(counter)},
      {"TLDESC1", Usual(snapshot.substr(0, kDescWidth))},
      {"TLDESC2", Usual(snapshot.substr(kDescWidth, kDescWidth))},
      {"TLDESC3", Usual(snapshot.substr(2 * kDescWidth, kDescWidth))},
      {"TLURCODE", Usual(user.is_string() ? user.str() : std::string())},
      {"TLDATE", Usual(today.is_date() ? today.as_date() : rt::Date::today())},
      {"TLTIME", Usual(time_of_day())},
      {"TLTOTITEM", items.is_number() ? items : Usual(0)},
      {"TLTOTQTY", quantity.is_number() ? quantity : Usual(0)},
      {"TLCHKAMT", amount.is_number() ? amount : Usual(0)},
      {"TLFLAG", Usual(letter)},
      {"TLVERIFIED", Usual(true)},
  };
  for (const auto& [field, value] : values) FIELDPUT(Usual(Symbol(field)), value);
  COMMITANDUNLOCK();
  return true;
}

// ============================================================ reading

std::string TRNLOG::LOGFIELDGET(int n) {
  if (n < 1 || static_cast<std::size_t>(n) > layout_.size() || !USED() || EOF_()) return {};
  const Usual& rowv = layout_[static_cast<std::size_t>(n)];
  if (!rowv.is_array()) return {};
  Array row = rowv.as_array();
  if (row.size() < 7) return {};
  const long start = row[6].as_long();
  const long width = row[7].as_long();
  std::string all;
  for (const char* f : {"TLDESC1", "TLDESC2", "TLDESC3"}) all += fit(FIELDGET(Usual(Symbol(f))).str(), kDescWidth);
  if (start < 1 || width < 1 || static_cast<std::size_t>(start) > all.size()) return {};
  return all.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(width));
}

// ============================================================ size check

bool CHECKLOGTBL(const Usual& limit_arg, const Usual& option_arg) {
  const Usual super = global_value("SUPERUSER");
  const Usual flag = global_value("USERSUPER");
  if (!(super.is_logic() && super.as_logic() && flag.is_logic() && flag.as_logic())) return true;
  std::string folder = rt::settings().default_dir;
  if (!folder.empty() && !os::is_separator(folder.back())) folder += '/';
  if (!os::find_path_ci(os::native_path(folder + "TRNLOG.DBF"))) return true;

  const double limit = limit_arg.is_number() ? limit_arg.as_double() : 1500;
  const std::string option = option_arg.is_string() ? option_arg.str() : std::string("VIEW LOG");
  std::int64_t count = 0;
  {
    rt::Ref<TRNLOG> log = open_table<TRNLOG>();
    if (!log->USED()) return true;
    count = log->LASTREC();
    log->CLOSE();
  }
  if (static_cast<double>(count) > 2 * limit)
    notice_info("Log Full", "Please Run File Repair For TRNLOG from System Menu");
  else if (static_cast<double>(count) > limit)
    notice_info("Log Full", "Please Check Log Entries from " + option + " option");
  return true;
}

}  // namespace quim::data
