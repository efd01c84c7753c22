#include "data/inventory/masters/usertables.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <string>

#include "data/dbfcheck.h"
#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "platform/os/secrets.h"
#include "platform/runtime/symbol.h"
#include "util/scramble.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Usual;
using namespace desc;

UserTableSettings& user_table_settings() {
  static UserTableSettings s;
  return s;
}

bool user_needs_password(std::string_view stored) { return util::trim(stored).empty(); }

namespace {

constexpr std::string_view kSealMark = "$p$";
constexpr std::size_t kSaltBytes = 12;
constexpr std::size_t kHashBytes = 24;
// Bounds of a stored iteration count: a damaged value cannot make a check
// take forever or next to nothing.
constexpr long kFewestIterations = 1000;
constexpr long kMostIterations = 10000000;

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string to_base64(std::string_view raw) {
  std::string out;
  unsigned bits = 0;
  int held = 0;
  for (unsigned char c : raw) {
    bits = (bits << 8) | c;
    held += 8;
    while (held >= 6) {
      held -= 6;
      out += kDigits[(bits >> held) & 63u];
    }
  }
  if (held > 0) out += kDigits[(bits << (6 - held)) & 63u];
  return out;
}

std::optional<std::string> from_base64(std::string_view text) {
  std::string out;
  unsigned bits = 0;
  int held = 0;
  for (char c : text) {
    const char* at = std::char_traits<char>::find(kDigits, 64, c);
    if (!at) return std::nullopt;
    bits = (bits << 6) | static_cast<unsigned>(at - kDigits);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out += static_cast<char>((bits >> held) & 0xFFu);
    }
  }
  return out;
}

bool same_bytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    diff |= static_cast<unsigned>(static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]));
  return diff == 0;
}

void wipe(std::string& s) {
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}

// The parts of a sealed value; nothing for anything else.
struct Sealed {
  long iterations = 0;
  std::string salt;
  std::string hash;
};

std::optional<Sealed> parse_sealed(std::string_view stored) {
  const std::string trimmed(util::trim(stored));
  const std::string_view v = trimmed;
  if (v.substr(0, kSealMark.size()) != kSealMark) return std::nullopt;
  const std::string_view rest = v.substr(kSealMark.size());
  const std::size_t a = rest.find('$');
  if (a == std::string_view::npos) return std::nullopt;
  const std::size_t b = rest.find('$', a + 1);
  if (b == std::string_view::npos) return std::nullopt;
  const std::string_view count = rest.substr(0, a);
  if (count.empty() || count.size() > 8 || count.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  Sealed s;
  s.iterations = std::stol(std::string(count));
  if (s.iterations < kFewestIterations || s.iterations > kMostIterations) return std::nullopt;
  auto salt = from_base64(rest.substr(a + 1, b - a - 1));
  auto hash = from_base64(rest.substr(b + 1));
  if (!salt || !hash || salt->empty() || hash->size() != kHashBytes) return std::nullopt;
  s.salt = std::move(*salt);
  s.hash = std::move(*hash);
  return s;
}

std::string seal(std::string_view entry) {
  const long iterations =
      std::clamp<long>(user_table_settings().hash_iterations, kFewestIterations, kMostIterations);
  const auto salt = os::random_salt(kSaltBytes);
  if (!salt) return {};
  auto hash = os::derive_password_hash(entry, *salt, static_cast<int>(iterations), kHashBytes);
  if (!hash) return {};
  std::string out = std::string(kSealMark) + std::to_string(iterations) + "$" + to_base64(*salt) + "$" + to_base64(*hash);
  wipe(*hash);
  return out;
}

// The password an older stored value holds, as entries are compared.
std::string old_clear(std::string_view stored) {
  std::string raw(stored.substr(0, std::min(stored.size(), kUserPasswordLimit)));
  raw.resize(kUserPasswordLimit, ' ');
  const auto& key = user_table_settings().old_password_key;
  std::string clear = util::ENCRYPT(raw, key ? key() : std::string("TXOB"));
  std::string form = os::password_form(clear);
  wipe(clear);
  wipe(raw);
  return form;
}

}  // namespace

std::string user_password_form(std::string_view, std::string_view typed) {
  std::string entry = os::password_form(typed);
  if (entry.empty()) return std::string(kUserPasswordLimit, ' ');
  std::string out = seal(entry);
  wipe(entry);
  return out;
}

bool user_password_is_old_form(std::string_view stored) {
  // The scrambled form keeps its blanks as other bytes, so only the field's
  // own padding is trimmed here.
  std::string_view v = stored;
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return !v.empty() && v.size() <= kUserPasswordLimit && v.substr(0, kSealMark.size()) != kSealMark;
}

bool user_password_matches(std::string_view stored, std::string_view, std::string_view typed) {
  if (user_needs_password(stored)) return false;
  std::string entry = os::password_form(typed);
  bool ok = false;
  if (auto sealed = parse_sealed(stored)) {
    if (auto hash = os::derive_password_hash(entry, sealed->salt, static_cast<int>(sealed->iterations), kHashBytes)) {
      ok = same_bytes(*hash, sealed->hash);
      wipe(*hash);
    }
  } else if (user_password_is_old_form(stored)) {
    std::string clear = old_clear(stored);
    ok = !clear.empty() && same_bytes(clear, entry);
    wipe(clear);
  }
  wipe(entry);
  return ok;
}

std::optional<std::string> user_password_resealed(std::string_view stored) {
  if (!user_password_is_old_form(stored)) return std::nullopt;
  std::string clear = old_clear(stored);
  if (clear.empty()) return std::nullopt;
  std::string out = seal(clear);
  wipe(clear);
  if (out.empty()) return std::nullopt;
  return out;
}

int reseal_old_passwords(DBFSERVER& users) {
  if (!users.USED() || users.READONLY()) return 0;
  if (field_width(Usual(users.DBSTRUCT()), "URPASSWORD") < static_cast<int>(kUserPasswordWidth)) return 0;
  int done = 0;
  const std::int64_t here = users.RECNO();
  for (users.GOTOP(); !users.EOF_(); users.SKIP()) {
    const std::string stored = text(users.FIELDGET(Usual("URPASSWORD")));
    auto sealed = user_password_resealed(stored);
    if (!sealed) continue;
    if (!users.RECLOCK(Usual(3))) {
      log_failure(users.full_name() + " record " + std::to_string(users.RECNO()) + ": password not resealed");
      continue;
    }
    users.FIELDPUT(Usual("URPASSWORD"), Usual(*sealed));
    if (users.COMMITANDUNLOCK()) ++done;
    else log_failure(users.full_name() + " record " + std::to_string(users.RECNO()) + ": password not resealed");
  }
  users.GOTO(here);
  return done;
}

namespace {

// The copy a rebuild keeps of the older file beside the table still holds
// the passwords in their older, reversible form: it goes once no row holds
// one any more.
void drop_old_copy(DBFSERVER& users) {
  const std::int64_t here = users.RECNO();
  bool old_left = false;
  for (users.GOTOP(); !users.EOF_() && !old_left; users.SKIP())
    old_left = user_password_is_old_form(text(users.FIELDGET(Usual("URPASSWORD"))));
  users.GOTO(here);
  if (old_left) return;
  const std::string file = os::native_path(users.full_name());
  const std::size_t dot = file.find_last_of('.');
  if (dot == std::string::npos) return;
  for (const char* ext : {".IMP", ".imp"}) os::io::remove_file(file.substr(0, dot) + ext);
}

}  // namespace

// ============================================================ USER

const rt::ClassInfo& USER::klass() {
  static const rt::ClassInfo c = table_class<USER>("USER", PDBFSERVER::klass());
  return c;
}

Array USER::FIELDDESC() const {
  return Array{field_row<CHARACTER5>("URCODE", "Code"),
               field_row<CHARACTER25>("URNAME", "Name"),
               field_row<CHARACTER64>("URPASSWORD", "Password"),
               field_row<CHARACTER30>("URADDRESS1", "Address 1"),
               field_row<CHARACTER30>("URADDRESS2", "Address 2"),
               field_row<CHARACTER15>("URSTATION", "Station"),
               field_row<CHARACTER15>("URPHONE", "Phone"),
               field_row<CHARACTER20>("URDESIG", "Designation"),
               field_row<LOGICALFS>("URSUPER", "Superwiser"),
               field_row<DATEFS>("URLOCKDATE", "Lock Date"),
               field_row<NUMERIC3>("URLOCKDAYS", "Lock Days"),
               field_row<CHARACTER1>("URSSR", "Preferred Series"),
               field_row<CHARACTER15>("URMACHINE", "Machine ID"),
               field_row<LOGICALFS>("URMENUHIDE", "Menu Hide"),
               field_row<CHARACTER1>("URSSRP", "Preferred Series(Purchase)"),
               field_row<CHARACTER50>("URMOBILE", "Mobile"),
               field_row<CHARACTER100>("UREMAIL", "Email"),
               field_row<LOGICALFS>("URSHOWEXP", "Show Expiry")};
}

Array USER::INDEXLIST() const {
  return index_file("USER.CDX", {tag_row("UR_CD", "URCODE"), tag_row("UR_NM", "Upper(URNAME)")});
}

void USER::PREINIT(const Usual& arg) {
  CDBFNAME = "USER.DBF";
  DBFSERVER::PREINIT(arg);
}

bool USER::OPEN(const Usual& order, const Usual& shared, const Usual& read_only) {
  if (!USED()) CREATEIFNOTEXIST(*this);
  DBFSERVER::OPEN(Usual("UR_CD"), shared, read_only);
  if (!USED()) return false;
  const bool is_shared = shared.is_logic() ? shared.as_logic() : SHARED();
  if (is_shared && ISSTRUCTURECHANGED(*this)) {
    // An older file: the catalogue rebuilds it (when no other station runs
    // the program) and the table opens again, in whichever structure it
    // then has. The standard users wait for the next opening.
    CLOSE();
    check_table_on_open(*this);
    DBFSERVER::OPEN(Usual("UR_CD"), shared, read_only);
    if (!USED()) return false;
  } else if (!READONLY()) {
    for (const char* code : kStandardUsers) {
      if (SEEK(Usual(pad(code, 5)), Usual(false)) && !EOF_()) continue;
      if (!APPEND()) break;
      FIELDPUT(Usual("URNAME"), Usual(code));
      FIELDPUT(Usual("URCODE"), Usual(code));
      FIELDPUT(Usual("URPASSWORD"), Usual(std::string(kUserPasswordLimit, ' ')));
      FIELDPUT(Usual("URSUPER"), Usual(true));
      COMMITANDUNLOCK();
    }
  }
  if (reseal_old_passwords(*this) > 0) drop_old_copy(*this);
  if (!order.is_nil()) SETORDER(order);
  GOTOP();
  return USED();
}

bool USER::POSTCHANGE(const Usual& old_structure, const Usual& progress) {
  if (!has_field(old_structure, "URSSRP")) {
    rt::Ref<DBFSERVER> t = reopen_natural(*this);
    if (!t) return false;
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
      if (!util::trim(text(t->FIELDGET(Usual("URSSRP")))).empty()) continue;
      t->FIELDPUT(Usual("URSSRP"), t->FIELDGET(Usual("URSSR")));
      if (!t->COMMIT()) log_failure(t->full_name() + " record " + std::to_string(t->RECNO()) + ": series not written");
    }
    t->CLOSE();
  }
  return DBFSERVER::POSTCHANGE(old_structure, progress);
}

// ============================================================ URFILE, URMENU

const rt::ClassInfo& URFILE::klass() {
  static const rt::ClassInfo c = table_class<URFILE>("URFILE", PDBFSERVER::klass());
  return c;
}
Array URFILE::FIELDDESC() const {
  return Array{field_row<CHARACTER5>("URCODE", "Code"), field_row<CHARACTER20>("URFILENAME", "FILE NAME"),
               field_row<NUMERIC3>("URDESCISNO", "DESC ISNO"), field_row<CHARACTER80>("URDESC", "DESCRIPTION")};
}
Array URFILE::INDEXLIST() const {
  return index_file("URFILE.CDX", {tag_row("UR_CN", "URCODE+Upper(URFILENAME)+Padl(URDESCISNO,3,'0')")});
}
void URFILE::PREINIT(const Usual& arg) {
  CDBFNAME = "URFILE.DBF";
  DBFSERVER::PREINIT(arg);
}

const rt::ClassInfo& URMENU::klass() {
  static const rt::ClassInfo c =
      table_class<URMENU>("URMENU", PDBFSERVER::klass())
          .method("GETMENUID",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(static_cast<URMENU&>(o).GETMENUID(a.empty() ? std::string() : text(a[0])));
                  });
  return c;
}
Array URMENU::FIELDDESC() const {
  return Array{field_row<CHARACTER5>("UMURCODE", "User Code"), field_row<CHARACTER80>("UMMENUID", "Menu ID")};
}
Array URMENU::INDEXLIST() const { return index_file("URMENU.CDX", {tag_row("UM_CD", "UMURCODE")}); }
void URMENU::PREINIT(const Usual& arg) {
  CDBFNAME = "URMENU.DBF";
  DBFSERVER::PREINIT(arg);
}

namespace {

// The stored form of a user code and of a list: ENCRYPT with the table's key.
std::string menu_scramble(std::string_view text) { return util::ENCRYPT(text, "TXOB"); }

}  // namespace

bool URMENU::OPEN(const Usual& order, const Usual& shared, const Usual& read_only) {
  if (!USED()) CREATEIFNOTEXIST(*this);
  DBFSERVER::OPEN(order.is_nil() ? Usual("UM_CD") : order, shared, read_only);
  return USED();
}

bool URMENU::POSTCHANGENEWDBF(const Usual& progress) {
  rt::Ref<DBFSERVER> old = open_by_file(DBFPATH(), "USERMENU", false, true);
  if (old && old->USED()) {
    rt::Ref<DBFSERVER> own = OPENNEW(Usual("UM_CD"));
    if (own && own->USED()) {
      for (old->GOTOP(); !old->EOF_(); old->SKIP()) {
        if (!own->APPEND()) {
          log_failure(own->full_name() + ": the rows of USERMENU.DBF from record " + std::to_string(old->RECNO()) +
                      " on were not taken over");
          break;
        }
        own->FIELDPUT(Usual("UMURCODE"), old->FIELDGET(Usual("UMURCODE")));
        own->FIELDPUT(Usual("UMMENUID"), old->FIELDGET(Usual("UMMENUID")));
        own->COMMITANDUNLOCK();
      }
      own->CLOSE();
    }
    old->CLOSE();
  }
  return DBFSERVER::POSTCHANGENEWDBF(progress);
}

Array URMENU::GETMENUID(std::string_view user_code) {
  Array ids;
  if (!USED()) return ids;
  const std::string key = menu_scramble(user_code);
  SEEK(Usual(key), Usual(true));
  for (; !EOF_() && text(FIELDGET(Usual("UMURCODE"))) == key; SKIP()) {
    std::string list = menu_scramble(util::trim(text(FIELDGET(Usual("UMMENUID")))));
    for (std::size_t at = 0; at < list.size(); at += kMenuIdWidth)
      ids.add(Usual(Array{Usual(list.substr(at, kMenuIdWidth)), Usual(true)}));
  }
  return ids;
}

bool URMENU::save_menu_ids(std::string_view user_code, std::string_view id_list, std::string* failure) {
  const std::string who = util::trim(user_code);
  if (!USED()) {
    if (failure) *failure = "The menu rights of user " + who + " cannot be saved: URMENU.DBF is not open.";
    return false;
  }
  const std::string key = menu_scramble(user_code);
  std::string rest = menu_scramble(id_list);
  const std::size_t row_width = kMenuIdWidth * kMenuIdsPerRow;
  // The user's rows change together: no other station reads half a list.
  if (!FLOCK()) {
    if (failure) *failure = "The menu rights of user " + who + " were not saved: URMENU.DBF is in use by another user.";
    return false;
  }
  std::vector<std::int64_t> rows;
  SEEK(Usual(key), Usual(true));
  for (; !EOF_() && text(FIELDGET(Usual("UMURCODE"))) == key; SKIP()) rows.push_back(RECNO());
  bool ok = true;
  std::size_t used = 0;
  auto put = [&] {
    FIELDPUT(Usual("UMURCODE"), Usual(key));
    FIELDPUT(Usual("UMMENUID"), Usual(rest.substr(0, row_width)));
    rest.erase(0, std::min(rest.size(), row_width));
  };
  for (; !rest.empty() && used < rows.size() && ok; ++used) {
    ok = GOTO(rows[used]);
    if (ok) put();
  }
  while (!rest.empty() && ok) {
    ok = APPEND();
    if (ok) put();
  }
  for (std::size_t i = used; i < rows.size() && ok; ++i) ok = GOTO(rows[i]) && DELETE_();
  ok = COMMIT() && ok;
  UNLOCK();
  if (!ok && failure)
    *failure = "The menu rights of user " + who + " could not be written completely to URMENU.DBF.";
  return ok;
}

}  // namespace quim::data::inventory
