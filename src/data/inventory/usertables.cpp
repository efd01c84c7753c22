#include "data/inventory/usertables.h"

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "platform/os/secrets.h"
#include "platform/runtime/symbol.h"
#include "util/messages.h"
#include "util/scramble.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Usual;
using namespace desc;

bool user_needs_password(std::string_view stored) { return util::trim(stored).empty(); }

namespace {

constexpr int kUserPasswordIterations = 100000;
constexpr std::size_t kPasswordWidth = 8;
constexpr char kHashMark = '$';

std::string hash_digits(std::string_view raw, std::size_t count) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned bits = 0;
  int held = 0;
  for (unsigned char c : raw) {
    bits = (bits << 8) | c;
    held += 8;
    while (held >= 6 && out.size() < count) {
      held -= 6;
      out += kDigits[(bits >> held) & 63u];
    }
  }
  return out;
}

}  // namespace

std::string user_password_form(std::string_view code, std::string_view typed) {
  const std::string entry = rt::upper_ascii(util::trim(typed));
  if (entry.empty()) return std::string(kPasswordWidth, ' ');
  const std::string salt = "quim.user." + rt::upper_ascii(util::trim(code));
  const auto raw = os::derive_password_hash(entry, salt, kUserPasswordIterations, 6);
  // Without a hash nothing can match: a form no entry gives.
  if (!raw) return std::string(1, kHashMark) + std::string(kPasswordWidth - 1, '!');
  return std::string(1, kHashMark) + hash_digits(*raw, kPasswordWidth - 1);
}

bool user_password_matches(std::string_view stored, std::string_view code, std::string_view typed) {
  if (user_needs_password(stored)) return false;
  const std::string want = user_password_form(code, typed);
  if (want.empty() || want[0] != kHashMark || want.find('!') != std::string::npos) return false;
  std::string have(stored.substr(0, kPasswordWidth));
  have.resize(kPasswordWidth, ' ');
  unsigned diff = 0;
  for (std::size_t i = 0; i < kPasswordWidth; ++i)
    diff |= static_cast<unsigned>(static_cast<unsigned char>(have[i]) ^ static_cast<unsigned char>(want[i]));
  return diff == 0;
}

// ============================================================ USER

const rt::ClassInfo& USER::klass() {
  static const rt::ClassInfo c = table_class<USER>("USER", PDBFSERVER::klass());
  return c;
}

Array USER::FIELDDESC() const {
  return Array{field_row<CHARACTER5>("URCODE", "Code"),
               field_row<CHARACTER25>("URNAME", "Name"),
               field_row<CHARACTER8>("URPASSWORD", "Password"),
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

DBFSERVER& USER::INIT(const InitArgs& args) {
  InitArgs a = args;
  Usual mode = a.open_mode.is_nil() ? Usual(true) : a.open_mode;
  a.open_mode = Usual(false);
  PDBFSERVER::INIT(a);
  if (mode.is_number()) {
    if (mode.as_long() == 2) LDBFCHECK = true;
    mode = Usual(true);
  }
  if (mode.is_logic() && mode.as_logic()) OPEN(a.order, Usual(SHARED()), Usual(LDBFREADONLY));
  return *this;
}

bool USER::OPEN(const Usual& order, const Usual& shared, const Usual& read_only) {
  if (!USED()) CREATEIFNOTEXIST(*this);
  DBFSERVER::OPEN(Usual("UR_CD"), shared, read_only);
  if (!USED()) return false;
  if (!READONLY()) {
    for (const char* code : kStandardUsers) {
      if (SEEK(Usual(pad(code, 5)), Usual(false)) && !EOF_()) continue;
      if (!APPEND()) break;
      FIELDPUT(Usual("URNAME"), Usual(code));
      FIELDPUT(Usual("URCODE"), Usual(code));
      FIELDPUT(Usual("URPASSWORD"), Usual(std::string(8, ' ')));
      FIELDPUT(Usual("URSUPER"), Usual(true));
      COMMITANDUNLOCK();
    }
  }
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
                  })
          .method("UPDATEMENUID", [](rt::Object& o, std::span<const Usual> a) {
            return Usual(static_cast<URMENU&>(o).UPDATEMENUID(a.empty() ? std::string() : text(a[0]),
                                                               a.size() < 2 ? std::string() : text(a[1])));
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

DBFSERVER& URMENU::INIT(const InitArgs& args) {
  InitArgs a = args;
  Usual mode = a.open_mode.is_nil() ? Usual(true) : a.open_mode;
  a.open_mode = Usual(false);
  PDBFSERVER::INIT(a);
  if (mode.is_number()) {
    if (mode.as_long() == 2) LDBFCHECK = true;
    mode = Usual(true);
  }
  if (mode.is_logic() && mode.as_logic()) OPEN(a.order, Usual(SHARED()), Usual(LDBFREADONLY));
  return *this;
}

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

bool URMENU::UPDATEMENUID(std::string_view user_code, std::string_view id_list) {
  const std::string who = util::trim(user_code);
  if (!USED()) {
    util::error_box("The menu rights of user " + who + " cannot be saved: URMENU.DBF is not open.");
    return false;
  }
  const std::string key = menu_scramble(user_code);
  std::string rest = menu_scramble(id_list);
  const std::size_t row_width = kMenuIdWidth * kMenuIdsPerRow;
  // The user's rows change together: no other station reads half a list.
  if (!FLOCK()) {
    util::error_box("The menu rights of user " + who + " were not saved: URMENU.DBF is in use by another user.");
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
  if (!ok) util::error_box("The menu rights of user " + who + " could not be written completely to URMENU.DBF.");
  return ok;
}

}  // namespace quim::data::inventory
