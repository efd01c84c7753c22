#include "data/nodetable.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/notices.h"
#include "platform/os/files.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/settings.h"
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

constexpr std::size_t kSrWidth = 5;
constexpr std::size_t kNoWidth = 40;
constexpr std::size_t kHolderWidth = 15;
// Attempts at the node table's lock before a number is given up.
constexpr int kTakeTries = 11;
// Numbers tried past a proposal that the entry form finds used.
constexpr int kUsedNumberTries = 1000;

constexpr const char* kNotGenerated = "No. not generated, Quit from all nodes, and reload the program";
constexpr const char* kNotAppended = "No. not generated, Quit from all nodes ,and reload the program : (Append)";

std::string pad_right(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

// A number as its digits; text as it is.
std::string value_text(const Usual& v) {
  if (v.is_number()) return util::trim(rt::str_number(v, -1, 0));
  if (v.is_string()) return v.str();
  return {};
}

std::string padded_no(const Usual& v) {
  std::string s = value_text(v);
  if (s.size() >= kNoWidth) return s.substr(0, kNoWidth);
  return std::string(kNoWidth - s.size(), '0') + s;
}

std::string padded_sr(const Usual& v) { return pad_right(value_text(v), kSrWidth); }

Usual as_number(const std::string& no) {
  double d = util::read_number(no);
  if (d >= -9.0e15 && d <= 9.0e15) return Usual(static_cast<std::int64_t>(d));
  return Usual(d);
}


Usual owner_of(rt::Object& control) {
  if (!control.has_access(Symbol("OWNER"))) return {};
  return control.get(Symbol("OWNER"));
}

// The owner's GLOBALUNIQUECHECK; an owner without one accepts the number.
bool unique_check(rt::Object& control, const Usual& number) {
  Usual owner = owner_of(control);
  if (!owner.is_object() || !owner.as_object()) return true;
  rt::Object& o = *owner.as_object();
  Symbol check("GLOBALUNIQUECHECK");
  if (!o.has_method(check)) return true;
  return is_true(o.send(check, {number, Usual(rt::Ref<rt::Object>(&control)), Usual(false)}));
}

std::string caption_of(rt::Object* control) {
  if (!control || !control->has_access(Symbol("CAPTION"))) return {};
  return util::trim(control->get(Symbol("CAPTION")).to_text());
}

void pause_between_tries() {
  pause_for_lock(std::chrono::milliseconds(200));
}

rt::Ref<GLOBALTABLE>& instance() {
  static rt::Ref<GLOBALTABLE> g;
  return g;
}

}  // namespace

// ============================================================ the take lock

// The node table's file lock for one read-and-take. A section nested in
// another keeps the outer one's lock.
class GLOBALTABLE::TakeLock {
 public:
  explicit TakeLock(GLOBALTABLE& t) : t_(t) {}
  ~TakeLock() {
    if (!owned_) return;
    try {
      t_.UNLOCK();
    } catch (const rt::RuntimeError&) {
      // The driver has reported the failed write; the lock goes with the file.
    }
  }
  TakeLock(const TakeLock&) = delete;
  TakeLock& operator=(const TakeLock&) = delete;

  bool acquire() {
    dbf::Table& tb = work_area(t_);
    if (tb.file() && tb.file()->holds_file_lock()) return true;
    for (int i = 1; i <= kTakeTries; ++i) {
      if (tb.flock(0)) {
        owned_ = true;
        t_.REFRESH();
        return true;
      }
      if (i < kTakeTries) pause_between_tries();
    }
    return false;
  }

 private:
  GLOBALTABLE& t_;
  bool owned_ = false;
};

// ============================================================ declarations

const rt::ClassInfo& GLOBALTABLE::klass() {
  static const rt::ClassInfo c =
      table_class<GLOBALTABLE>("GLOBALTABLE")
          .access("GLOBALMIDSR", [](rt::Object&) { return Usual(GLOBALMIDSR()); })
          .access("TRNIDDESC", [](rt::Object& o) { return Usual(static_cast<GLOBALTABLE&>(o).TRNIDDESC()); })
          .access("USERIDDESC", [](rt::Object& o) { return Usual(static_cast<GLOBALTABLE&>(o).USERIDDESC()); })
          .access("NUMBERVALUE", [](rt::Object& o) { return Usual(static_cast<GLOBALTABLE&>(o).NUMBERVALUE()); })
          .method("REFRESHDATA",
                  [](rt::Object& o, std::span<const Usual>) { return Usual(static_cast<GLOBALTABLE&>(o).REFRESHDATA()); })
          .method("GENMACHINEID",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(static_cast<GLOBALTABLE&>(o).GENMACHINEID(a.empty() ? Usual() : a[0]));
                  })
          .method("DELMACHINEID", [](rt::Object& o, std::span<const Usual> a) {
            return Usual(static_cast<GLOBALTABLE&>(o).DELMACHINEID(a.size() > 0 ? a[0] : Usual(),
                                                                    a.size() > 1 ? a[1] : Usual()));
          });
  return c;
}

Array GLOBALTABLE::FIELDDESC() const {
  auto row = [](const char* name, rt::Ref<FIELDSPEC> spec) {
    return Usual(Array{Symbol(name), name, Usual(rt::Ref<rt::Object>(spec))});
  };
  return Array{row("TRNID", make_ref<CHARACTER1>()), row("USERID", make_ref<CHARACTER15>()),
               row("SR", make_ref<CHARACTER5>()), row("NO", make_ref<CHARACTER40>()),
               row("FLAG", make_ref<CHARACTER1>())};
}

Array GLOBALTABLE::INDEXLIST() const {
  const char* key = "TRNID+SR+NO+USERID";
  Array tag{"GLOBAL", true, true, key, "", key_block(key)};
  return Array{Usual(Array{"GLOBAL.CDX", "", Usual(Array{Usual(tag)})})};
}

void GLOBALTABLE::PREINIT(const Usual& arg) {
  CDBFNAME = "GLOBAL.DBF";
  DBFSERVER::PREINIT(arg);
}

// ============================================================ open and clean-up

bool GLOBALTABLE::OPEN(const Usual& order, const Usual& shared, const Usual& read_only) {
  REFRESHDATA();
  DBFSERVER::OPEN(order, shared, read_only);
  // A station cleaning up at its first open holds the table exclusively
  // for a moment: a shared open waits for it as for a lock.
  for (int i = 1; !USED() && SHARED() && i < kTakeTries; ++i) {
    if (STATUS().GENCODE != rt::EG_OPEN) break;
    pause_between_tries();
    DBFSERVER::OPEN(order, shared, read_only);
  }
  return true;
}

bool GLOBALTABLE::REFRESHDATA() {
  if (USED()) return true;
  CREATEIFNOTEXIST(*this);
  if (!os::find_path_ci(os::native_path(full_name()))) return true;

  // The exclusive open is the test that no other station is present; the
  // caller's share mode is put back for the open that follows.
  const std::optional<bool> shared = UDBFSHARED;
  const bool read_only = LDBFREADONLY;
  const bool check = LDBFCHECK;
  LDBFCHECK = false;
  DBFSERVER::OPEN(Usual(), Usual(false), Usual(false));
  UDBFSHARED = shared;
  LDBFREADONLY = read_only;
  LDBFCHECK = check;
  if (!USED()) return true;

  try {
    SETORDER(Usual(0));
    for (GOTOP(); !EOF_(); SKIP()) {
      if (text("SR") == GLOBALMIDSR()) {
        DELETE_();
      } else if (text("TRNID") == "A") {
        put("TRNID", "P");
        put("FLAG", " ");
      } else if (text("TRNID") == "P") {
        DELETE_();
      }
    }
    PACK();
  } catch (...) {
    CLOSE();
    throw;
  }
  CLOSE();
  return true;
}

// ============================================================ rows

std::string GLOBALTABLE::holder_of(const Usual& holder) const {
  std::string h = value_text(holder);
  if (util::trim(h).empty()) h = machine_id();
  return pad_right(h, kHolderWidth);
}

std::string GLOBALTABLE::text(const char* field) { return FIELDGET(Usual(Symbol(field))).str(); }

void GLOBALTABLE::put(const char* field, const std::string& value) { FIELDPUT(Usual(Symbol(field)), Usual(value)); }

bool GLOBALTABLE::take_free_row() {
  for (SEEK(Usual("C"), Usual(true)); !EOF_() && text("TRNID") == "C"; SKIP())
    if (RECLOCK()) return true;
  return APPEND();
}

// ============================================================ numbers

bool GLOBALTABLE::GENERATENO(const Usual& holder_arg, rt::Object& control, const Usual& series) {
  if (!USED() || READONLY()) return false;
  const std::string holder = holder_of(holder_arg);
  const std::string sr = padded_sr(series);
  const std::string proposal = padded_no(control.get(Symbol("VALUE")));

  Usual owner = owner_of(control);
  if (owner.is_object() && owner.as_object() && owner.as_object()->has_assign(Symbol("GLOBALNOCTRL")))
    owner.as_object()->set(Symbol("GLOBALNOCTRL"), Usual(rt::Ref<rt::Object>(&control)));

  const char* failure = nullptr;
  Usual number;
  {
    TakeLock lock(*this);
    if (!lock.acquire()) {
      failure = kNotGenerated;
    } else {
      SETORDER(Usual(1));
      bool done = false;

      // The holder's own held number, when the owner still accepts it; one
      // it rejects is given up.
      for (SEEK(Usual("A" + sr), Usual(true)); !EOF_() && text("TRNID") == "A" && text("SR") == sr; SKIP()) {
        if (text("USERID") != holder) continue;
        const std::string no = text("NO");
        if (no == proposal || unique_check(control, as_number(no))) {
          number = as_number(no);
          done = true;
        } else {
          put("TRNID", "C");
          COMMIT();
        }
        break;
      }

      // The lowest pending number, when it is not above the proposal and
      // the owner accepts it; otherwise it is given up.
      if (!done && SEEK(Usual("P" + sr), Usual(true)) && !EOF_() && text("TRNID") == "P" && text("SR") == sr &&
          RECLOCK()) {
        const std::string no = text("NO");
        if (no <= proposal && unique_check(control, as_number(no))) {
          put("TRNID", "A");
          put("USERID", holder);
          put("FLAG", " ");
          number = as_number(no);
          done = true;
        } else {
          put("TRNID", "C");
        }
        COMMITANDUNLOCK();
      }

      // The larger of the proposal and one more than the highest held number.
      std::string next = proposal;
      if (!done) {
        auto after = util::key_after_prefix("A" + sr);
        if (after)
          SEEK(Usual(*after), Usual(true));
        else
          GOBOTTOM();
        if (after) SKIP(-1);
        if (!EOF_() && !BOF() && text("TRNID") == "A" && text("SR") == sr) {
          const std::string highest = text("NO");
          if (!(proposal > highest)) next = padded_no(Usual(as_number(highest).as_double() + 1));
        }
        // A proposal read before another station saved its entry may name a
        // number that entry now carries: go on to the first the owner accepts.
        int tries = 0;
        while (!unique_check(control, as_number(next)) && ++tries < kUsedNumberTries)
          next = padded_no(Usual(as_number(next).as_double() + 1));
        if (tries >= kUsedNumberTries) failure = kNotGenerated;
      }
      if (!done && !failure) {
        if (!take_free_row()) {
          failure = kNotAppended;
        } else {
          put("TRNID", "A");
          put("SR", sr);
          put("USERID", holder);
          put("FLAG", " ");
          put("NO", next);
          COMMITANDUNLOCK();
          number = as_number(next);
          done = true;
        }
      }
    }
  }
  if (failure) {
    notice_error(failure);
    return false;
  }
  Usual current = control.get(Symbol("VALUE"));
  if (!(current.is_number() && number.is_number() && current.as_double() == number.as_double()))
    control.set(Symbol("VALUE"), number);
  return true;
}

// ============================================================ marks

bool GLOBALTABLE::ADDREC(const Usual& holder_arg, const Usual& adding, const Usual& series, const Usual& value,
                         rt::Object* control) {
  if (value.empty() || util::trim(value_text(value)).empty()) return true;
  if (!USED() || READONLY()) return false;
  const std::string holder = holder_of(holder_arg);
  const std::string sr = padded_sr(series);
  const std::string no = padded_no(value);
  std::string refused;
  bool ok = false;
  {
    TakeLock lock(*this);
    if (!lock.acquire()) {
      refused = kNotGenerated;
    } else {
      refused = foreign_mark(holder, sr, no, control);
      if (refused.empty()) ok = add_mark(holder, is_true(adding), sr, no);
    }
  }
  if (!refused.empty()) notice_error(refused);
  return ok;
}

bool GLOBALTABLE::__SEEKINGLOBAL(const Usual& holder_arg, const Usual&, const Usual& series, const Usual& value,
                                 rt::Object* control) {
  if (!USED()) return true;
  std::string refused = foreign_mark(holder_of(holder_arg), padded_sr(series), padded_no(value), control);
  if (refused.empty()) return true;
  notice_error(refused);
  return false;
}

std::string GLOBALTABLE::foreign_mark(const std::string& holder, const std::string& sr, const std::string& no,
                                      rt::Object* control) {
  SETORDER(Usual(1));
  const std::string same = "Same " + caption_of(control);
  for (const char* kind : {"A", "M"}) {
    SEEK(Usual(kind + sr + no), Usual(true));
    if (!EOF_() && text("TRNID") == kind && text("SR") == sr && text("NO") == no && text("USERID") != holder) {
      return same + " is being used at other node/Option.\r\n" +
             (kind[0] == 'A' ? " Please Change it" : " Can not edit/delete it");
    }
  }
  return {};
}

bool GLOBALTABLE::__ADDINGLOBAL(const Usual& holder_arg, const Usual& adding, const Usual& series,
                                const Usual& value, rt::Object*) {
  if (!USED() || READONLY()) return false;
  TakeLock lock(*this);
  if (!lock.acquire()) return false;
  return add_mark(holder_of(holder_arg), is_true(adding), padded_sr(series), padded_no(value));
}

bool GLOBALTABLE::add_mark(const std::string& holder, bool adding, const std::string& sr, const std::string& no) {
  SETORDER(Usual(1));
  const std::string kind = adding ? "A" : "M";
  if (SEEK(Usual(kind + sr + no + holder), Usual(false))) return true;

  bool own = false;
  for (SEEK(Usual(kind + sr), Usual(true)); !EOF_() && text("TRNID") == kind && text("SR") == sr; SKIP()) {
    if (text("USERID") == holder) {
      own = true;
      break;
    }
  }
  if (own) {
    if (!RECLOCK()) return false;
  } else {
    if (!take_free_row()) return false;
    put("TRNID", kind);
    put("SR", sr);
    put("USERID", holder);
    put("FLAG", " ");
  }
  put("NO", no);
  COMMITANDUNLOCK();
  return true;
}

bool GLOBALTABLE::DELREC(const Usual& holder_arg, const Usual& adding, const Usual& series, const Usual& value,
                         const Usual& saved, const Usual& kind_flag) {
  if (!USED() || READONLY()) return true;
  const bool add = is_true(adding);
  SETORDER(Usual(1));
  const std::string key = (add ? "A" : "M") + padded_sr(series) + padded_no(value) + holder_of(holder_arg);
  if (!SEEK(Usual(key), Usual(false)) || !RECLOCK()) return true;
  // The row may have moved while the lock was awaited.
  if (text("TRNID") + text("SR") + text("NO") + text("USERID") != key) {
    UNLOCK(RECNO());
    return true;
  }
  std::string kind = "C";
  if (add && !is_true(saved) && !(kind_flag.is_string() && kind_flag.str() == "M")) kind = "P";
  put("TRNID", kind);
  COMMITANDUNLOCK();
  return true;
}

bool GLOBALTABLE::release_series(const Usual& holder_arg, const Usual& adding, const Usual& series,
                                 const Usual& saved, const Usual& kind_flag) {
  if (!USED() || READONLY()) return true;
  const bool add = is_true(adding);
  const std::string kind = add ? "A" : "M";
  const std::string sr = padded_sr(series);
  const std::string holder = holder_of(holder_arg);
  std::string released = "C";
  if (add && !is_true(saved) && !(kind_flag.is_string() && kind_flag.str() == "M")) released = "P";
  SETORDER(Usual(1));
  // The holder's rows of the kind and series; each changes its kind, so the
  // walk starts again at the first one after every change.
  for (int guard = 0; guard < 1000; ++guard) {
    bool found = false;
    for (SEEK(Usual(kind + sr), Usual(true)); !EOF_() && text("TRNID") == kind && text("SR") == sr; SKIP()) {
      if (text("USERID") != holder) continue;
      found = true;
      break;
    }
    if (!found || !RECLOCK()) return true;
    // The row may have moved while the lock was awaited.
    if (text("TRNID") != kind || text("SR") != sr || text("USERID") != holder) {
      UNLOCK(RECNO());
      return true;
    }
    put("TRNID", released);
    COMMITANDUNLOCK();
  }
  return true;
}

// ============================================================ form identities

std::string GLOBALTABLE::GENMACHINEID(const Usual& class_name) {
  const std::string sr = padded_sr(Usual(GLOBALMIDSR()));
  const std::string no = padded_no(class_name);
  const std::string mid = pad_right(machine_id().substr(0, 13), 13);
  std::string candidate;
  if (!USED() || READONLY()) return mid + "\x81\x81";
  TakeLock lock(*this);
  if (!lock.acquire()) return mid + "\x81\x81";
  SETORDER(Usual(1));
  // Counters 1 .. 127: the characters of codes 129 .. 255.
  for (int i = 1; i <= 127; ++i) {
    for (int j = 1; j <= 127; ++j) {
      candidate = mid;
      candidate += static_cast<char>(128 + i);
      candidate += static_cast<char>(128 + j);
      if (SEEK(Usual("A" + sr + no + candidate), Usual(false))) continue;
      if (!take_free_row()) return candidate;
      put("TRNID", "A");
      put("SR", sr);
      put("USERID", candidate);
      put("FLAG", " ");
      put("NO", no);
      COMMITANDUNLOCK();
      return candidate;
    }
  }
  return candidate;
}

bool GLOBALTABLE::DELMACHINEID(const Usual& class_name, const Usual& form_id) {
  return DELREC(form_id, Usual(true), Usual(GLOBALMIDSR()), class_name, Usual(true), Usual("T"));
}

// ============================================================ display accesses

std::string GLOBALTABLE::TRNIDDESC() {
  const std::string kind = USED() ? text("TRNID") : std::string();
  const char* word = kind == "A"   ? "Appending"
                     : kind == "M" ? "Editing"
                     : kind == "C" ? "Canceled"
                     : kind == "P" ? "Pending"
                                   : "";
  return pad_right(word, 10);
}

std::string GLOBALTABLE::USERIDDESC() {
  const std::string id = USED() ? text("USERID") : std::string();
  std::string out = pad_right(id.substr(0, std::min<std::size_t>(id.size(), 13)), 13);
  const unsigned char last = id.empty() ? 0 : static_cast<unsigned char>(id.back());
  if (last > 128) {
    char counter[8];
    std::snprintf(counter, sizeof counter, "%2d", last - 128);
    out += counter;
  } else {
    out += "  ";
  }
  return out;
}

std::string GLOBALTABLE::NUMBERVALUE() {
  std::string no = USED() ? text("NO") : std::string();
  no.erase(0, no.find_first_not_of('0') == std::string::npos ? no.size() : no.find_first_not_of('0'));
  return pad_right(no, 40);
}

// ============================================================ program-wide instance

bool GLOBALOPEN(const Usual& shared, const Usual& read_only) {
  GLOBALCLOSE();
  InitArgs a;
  a.shared = shared;
  a.read_only = read_only;
  instance() = open_table<GLOBALTABLE>(a);
  return instance()->USED();
}

bool GLOBALCLOSE() {
  if (instance() && instance()->USED()) instance()->CLOSE();
  instance() = {};
  return true;
}

bool GLOBALISUSEDBYOTHERNODE(bool show_message) {
  GLOBALCLOSE();
  if (GLOBALOPEN(Usual(false), Usual(true))) return false;
  GLOBALOPEN();
  if (show_message) notice_info("Sharing By Others", "First Close program from all nodes");
  return true;
}

GLOBALTABLE* global_table() { return instance().get(); }

// ============================================================ identities

std::string station_identity(std::string_view host_name) {
  std::string name;
  for (char c : util::trim(host_name)) name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (name.size() > 14) {
    // FNV-1a of the whole name, five base-36 digits.
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ULL;
    static constexpr char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string tail(5, '0');
    for (int i = 4; i >= 0; --i) {
      tail[static_cast<std::size_t>(i)] = digits[h % 36];
      h /= 36;
    }
    name = name.substr(0, 9) + tail;
  }
  return pad_right("W" + name, kHolderWidth);
}

std::string machine_id() {
  if (const std::string v = settings::global_text("MACHINEID"); !util::trim(v).empty())
    return pad_right(v, kHolderWidth);
  std::array<char, 256> host{};
  if (::gethostname(host.data(), host.size() - 1) != 0) host[0] = '\0';
  return station_identity(host.data());
}

// ============================================================ table files

Usual key_block(std::string_view key_text) {
  auto expr = std::make_shared<rt::Expression>(rt::Expression::compile(key_text, rt::Trust::Program));
  return Usual(rt::make_block([expr](std::span<const Usual>) { return expr->eval(); }, std::string(key_text)));
}

}  // namespace quim::data
