// The installation's secrets: one small file in the per-user settings
// folder, readable and writable by its owner only, that holds
//
//   - the maintenance key: 32 random bytes from the system's random source,
//     made the first time anything needs it and kept from then on; the
//     access codes of the maintenance utilities are keyed with it, so they
//     cannot be worked out from the date alone;
//   - the installation's passwords, each under a name ("SYSCONST"), kept
//     only as a salted slow hash (PBKDF2-HMAC-SHA256, a random salt and the
//     iteration count stored beside it), never as their text.
//
// The file is text, one "NAME=value" line each:
//
//   MAINTKEY=<64 hex digits>
//   PASSWORD.<name>=pbkdf2-sha256:<iterations>:<salt, hex>:<hash, hex>
//
// Every change builds the new file beside the old one (owner-only from the
// start) and renames it into place, under a lock file so that two programs
// changing it at once cannot lose each other's change. A damaged file is
// reported and left as it is; nothing here replaces it.
//
// Passwords are compared as the password prompt compares entries: blanks
// around them do not count and letter case is ignored (password_form).
// Nothing here logs or shows a password, a hash or the key.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace quim::os {

// The secrets file in use: the one set by set_secrets_file, else "SECRETS"
// in user_config_dir(); empty when there is no settings folder.
std::string secrets_file();
// Uses another secrets file (tests, or a setting of the installation);
// an empty path goes back to the default.
void set_secrets_file(std::string path);

// The maintenance key (32 raw bytes), made and stored on first need.
// Nothing when it can neither be read nor made; `error` then says why.
std::optional<std::string> maintenance_key(std::string* error = nullptr);

// HMAC-SHA256 of a message under a key: 32 raw bytes.
std::string hmac_sha256(std::string_view key, std::string_view message);

// PBKDF2-HMAC-SHA256 of a password and salt: `bytes` raw bytes; nothing
// when the library fails.
std::optional<std::string> derive_password_hash(std::string_view password, std::string_view salt, int iterations,
                                                std::size_t bytes);

// `n` bytes from the system's random source (a salt); nothing, with
// `error`, when the source fails.
std::optional<std::string> random_salt(std::size_t n, std::string* error = nullptr);

// The iteration count of new password hashes.
inline constexpr int kPasswordIterations = 600000;
// The longest password that can be set (the prompt takes this many).
inline constexpr std::size_t kMaxPasswordLength = 32;

// A password as it is hashed and compared: blanks around it removed,
// letters in upper case.
std::string password_form(std::string_view typed);

// Whether a password of that name is set.
bool password_configured(std::string_view name);
// Stores the hash of a password under a name (letters, digits and "_"),
// replacing any earlier one. An empty password, or one longer than
// kMaxPasswordLength, is refused. False, with `error`, when it could not
// be stored. Fewer iterations are for tests only.
bool set_password(std::string_view name, std::string_view password, std::string* error = nullptr,
                  int iterations = kPasswordIterations);
// Whether a typed entry is the password of that name. False when none is
// set or the file cannot be read. The hashes are compared in constant time.
bool verify_password(std::string_view name, std::string_view typed);

// Asks on the terminal for a new password of that name, twice and without
// echo, and stores its hash. Prompts and messages go to `out`; the entry is
// read from `in_fd` (echo is switched off while it reads when that is a
// terminal). True when the password was stored.
bool set_password_interactively(std::string_view name, int in_fd = 0, std::FILE* out = stderr);

}  // namespace quim::os
