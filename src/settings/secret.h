// Stored secrets (the SMTP password, the database password): kept in the
// settings files sealed with AES-256-GCM under a key of this installation.
//
// The key is 32 random bytes in a file of its own beside the settings
// ("SECRET.KEY" in the per-user settings folder), made on first need with
// owner-only rights. A sealed value is one line of text,
//
//   sealed:v1:<base64 of nonce (12 bytes), cipher text, tag (16 bytes)>
//
// so it fits wherever a setting's text goes. A stored value without that
// mark is clear text from an older settings file: it is read as it is and
// sealed on the next save. A damaged key file or value, or one sealed under
// another key, gives an error saying which; nothing here throws, and no
// message holds the secret or the key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quim::settings {

// The key file in use: the one set by set_secret_key_file, else
// "SECRET.KEY" in the settings folder.
std::string secret_key_file();
// Uses another key file (tests); an empty path goes back to the default.
void set_secret_key_file(std::string path);

// Whether a stored value is in the sealed form.
bool is_sealed(std::string_view stored);

// The stored form of a secret; nothing when no key could be read or made
// (`error` says why). An empty secret is stored as an empty text.
std::optional<std::string> seal_secret(std::string_view clear, std::string* error = nullptr);
// The secret a stored value holds: a sealed value opened with the key, any
// other text as it is. Nothing when a sealed value cannot be opened.
std::optional<std::string> open_secret(std::string_view stored, std::string* error = nullptr);

}  // namespace quim::settings
