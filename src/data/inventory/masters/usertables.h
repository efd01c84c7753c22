// The user tables bound to the current principal: USER, URFILE and URMENU
// keep the layouts of "USER.DBF", "URFILE.DBF" and "URMENU.DBF" under the
// principal's prefix (AUSER.DBF for principal "A"; USER.DBF itself for
// principal "1" or a single principal).
//
// A user table opened empty receives the two standard users "ADMIN" and
// "ACCNT", supervisors without a password: no password is built in, and
// the log-in has the administrator set one at first use
// (user_needs_password). Passwords are kept only as salted slow hashes; a
// table of an older version (URPASSWORD of 8 characters, passwords
// scrambled) is widened on a shared open and its passwords resealed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/masters/masterdesc.h"
#include "platform/os/secrets.h"

namespace quim::data::inventory {

class USER final : public PDBFSERVER {
  QUIM_TABLE_CLASS(USER);
  void PREINIT(const rt::Usual& arg) override;
  // Creates the table when missing and opens it in order UR_CD. Opened
  // shared over a file of an older structure, it has the file rebuilt and
  // re-indexed and opens it again; otherwise it adds a missing standard
  // user. Then older stored passwords are resealed, and the order asked
  // for is selected. True when open.
  bool OPEN(const rt::Usual& order = {}, const rt::Usual& shared = {}, const rt::Usual& read_only = {}) override;
  // After a rebuild that added URSSRP: each user's purchase series is his
  // sales series.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

class URFILE final : public PDBFSERVER {
  QUIM_TABLE_CLASS(URFILE);
  void PREINIT(const rt::Usual& arg) override;
};

// The barred menu items of each user: a user's list of five-character
// item ids ("00123"), scrambled and cut into rows of 16 ids under his
// scrambled code, in record order.
class URMENU final : public PDBFSERVER {
  QUIM_TABLE_CLASS(URMENU);
  void PREINIT(const rt::Usual& arg) override;
  // Creates the table when missing, then opens it. True when open.
  bool OPEN(const rt::Usual& order = {}, const rt::Usual& shared = {}, const rt::Usual& read_only = {}) override;
  // A new table starts with the rows of the older "USERMENU.DBF" of its
  // folder, when there is one; the old file is left as it is.
  bool POSTCHANGENEWDBF(const rt::Usual& progress) override;
  // The user's barred items as {id, TRUE} in stored order; empty when he
  // has none. The code is URCODE as stored (five characters, blank-filled);
  // the order must be UM_CD.
  rt::Array GETMENUID(std::string_view user_code);
  // Replaces the user's list by `ids` (five-character ids joined); an empty
  // list removes his rows. The table is locked for the update: false when
  // the lock or a write fails, with the reason as the user is told it in
  // `failure` when given.
  bool save_menu_ids(std::string_view user_code, std::string_view ids, std::string* failure = nullptr);
};

// The width of a stored item id and the ids one row holds.
inline constexpr std::size_t kMenuIdWidth = 5;
inline constexpr std::size_t kMenuIdsPerRow = 16;

// The standard users every user table holds.
inline constexpr const char* kStandardUsers[] = {"ADMIN", "ACCNT"};

// Settings of the installation for the user table.
struct UserTableSettings {
  // The key older versions scrambled passwords under ("TXOB" unless the
  // installation's settings file names another). It is used only to turn
  // such a stored password back once, when it is resealed.
  std::function<std::string()> old_password_key;
  // PBKDF2 iterations of a new password hash (fewer only in tests).
  int hash_iterations = os::kPasswordIterations;
};
UserTableSettings& user_table_settings();

// The width of URPASSWORD: room for the sealed form below.
inline constexpr std::size_t kUserPasswordWidth = 64;
// The longest password a user can have.
inline constexpr std::size_t kUserPasswordLimit = 8;

// A stored password of blanks: the user has none yet and must be given one
// before the log-in lets him in.
bool user_needs_password(std::string_view stored_password);

// The stored form of a password (URPASSWORD):
//
//   $p$<iterations>$<salt>$<hash>
//
// a PBKDF2-HMAC-SHA256 hash of the entry trimmed and in capitals, under 12
// random salt bytes; salt and hash in base64. The table never holds a
// password or anything that turns back into one. An empty entry gives
// blanks: no password. Empty when no form could be made (the system's
// random source failed): store nothing then. `code` is the user's code;
// the form does not depend on it, so a copied user keeps his password.
std::string user_password_form(std::string_view code, std::string_view typed);
// Whether the entry is the password stored; never for a user without one.
// A value in the older 8-character scrambled form is still understood.
// Compared in constant time.
bool user_password_matches(std::string_view stored, std::string_view code, std::string_view typed);
// Whether a stored value is in the older 8-character scrambled form (not
// blank, at most 8 characters once trimmed).
bool user_password_is_old_form(std::string_view stored);
// The sealed form of an older stored value; nothing when the value is not
// in the older form or no form could be made.
std::optional<std::string> user_password_resealed(std::string_view stored);

// Reseals every row of an open user table that still holds an older
// stored password, each under a record lock. Nothing happens when the
// table is read-only or its password field too narrow (a file not yet
// converted). The number of rows resealed; a row that cannot be locked
// keeps its value and is counted out.
int reseal_old_passwords(DBFSERVER& users);

}  // namespace quim::data::inventory
