// The user tables bound to the current principal: USER, URFILE and URMENU
// keep the layouts of "USER.DBF", "URFILE.DBF" and "URMENU.DBF" under the
// principal's prefix (AUSER.DBF for principal "A"; USER.DBF itself for
// principal "1" or a single principal).
//
// A user table opened empty receives the two standard users "ADMIN" and
// "ACCNT", supervisors without a password: no password is built in, and
// the log-in has the user set one at first use (user_needs_password).
#pragma once

#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/masterdesc.h"

namespace quim::data::inventory {

class USER final : public PDBFSERVER {
  QUIM_TABLE_CLASS(USER);
  void PREINIT(const rt::Usual& arg) override;
  // Opens through OPEN below.
  DBFSERVER& INIT(const InitArgs& args = {}) override;
  // Creates the table when missing, opens it in order UR_CD, adds a missing
  // standard user, then selects the order asked for. True when open.
  bool OPEN(const rt::Usual& order = {}, const rt::Usual& shared = {}, const rt::Usual& read_only = {});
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
  // Opens through OPEN below.
  DBFSERVER& INIT(const InitArgs& args = {}) override;
  // Creates the table when missing, then opens it. True when open.
  bool OPEN(const rt::Usual& order = {}, const rt::Usual& shared = {}, const rt::Usual& read_only = {});
  // A new table starts with the rows of the older "USERMENU.DBF" of its
  // folder, when there is one; the old file is left as it is.
  bool POSTCHANGENEWDBF(const rt::Usual& progress) override;
  // The user's barred items as {id, TRUE} in stored order; empty when he
  // has none. The code is URCODE as stored (five characters, blank-filled);
  // the order must be UM_CD.
  rt::Array GETMENUID(std::string_view user_code);
  // Replaces the user's list by `ids` (five-character ids joined); an empty
  // list removes his rows. The table is locked for the update: false, with
  // a box saying so, when the lock or a write fails.
  bool UPDATEMENUID(std::string_view user_code, std::string_view ids);
};

// The width of a stored item id and the ids one row holds.
inline constexpr std::size_t kMenuIdWidth = 5;
inline constexpr std::size_t kMenuIdsPerRow = 16;

// The standard users every user table holds.
inline constexpr const char* kStandardUsers[] = {"ADMIN", "ACCNT"};

// A stored password of blanks: the user has none yet and must set one
// before the log-in lets him in.
bool user_needs_password(std::string_view stored_password);

// The stored form of a password (URPASSWORD, 8 characters): "$" and seven
// characters of a slow salted hash (PBKDF2-HMAC-SHA256 salted with the
// user's code) of the entry trimmed and in capitals, so the table never
// holds a password or anything that turns back into one. An empty entry
// gives eight blanks: no password.
std::string user_password_form(std::string_view code, std::string_view typed);
// Whether the entry is the password stored; never for a user without one.
// The stored forms are compared in constant time.
bool user_password_matches(std::string_view stored, std::string_view code, std::string_view typed);

}  // namespace quim::data::inventory
