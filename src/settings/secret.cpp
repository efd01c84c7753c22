#include "settings/secret.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/os/files.h"
#include "util/paths.h"

namespace quim::settings {

namespace {

constexpr std::string_view kMark = "sealed:v1:";
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;

std::string& key_file_override() {
  static std::string f;
  return f;
}

void set_error(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

void wipe(std::string& s) {
  OPENSSL_cleanse(s.data(), s.size());
  s.clear();
}

std::string to_hex(std::string_view bytes) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

std::optional<std::string> from_hex(std::string_view hex) {
  if (hex.size() % 2) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    auto v = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    const int hi = v(hex[i]), lo = v(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

std::string base64(std::string_view bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(n);
  return out;
}

std::optional<std::string> unbase64(std::string_view text) {
  if (text.empty() || text.size() % 4) return std::nullopt;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=') return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  std::size_t pad = 0;
  if (text.back() == '=') ++pad;
  if (text.size() > 1 && text[text.size() - 2] == '=') ++pad;
  out.resize(static_cast<std::size_t>(n) - pad);
  return out;
}

std::optional<std::string> read_key(const std::string& file, std::string* error) {
  auto text = os::read_file(file);
  if (!text) return std::nullopt;
  std::string t = *text;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || t.back() == ' ')) t.pop_back();
  auto key = from_hex(t);
  wipe(t);
  if (!key || key->size() != kKeyBytes) {
    set_error(error, "The key file " + file + " is damaged: it does not hold a key");
    return std::string();
  }
  return key;
}

// The installation's key: read, or made when there is none yet.
std::optional<std::string> the_key(bool make, std::string* error) {
  const std::string file = secret_key_file();
  if (file.empty()) {
    set_error(error, "There is no settings folder to keep the key of the stored passwords in");
    return std::nullopt;
  }
  std::string why;
  if (auto k = read_key(file, &why)) {
    if (k->empty()) {
      set_error(error, why);
      return std::nullopt;
    }
    return k;
  }
  if (!make) {
    set_error(error, "The key file " + file + " is missing, so the stored password cannot be read");
    return std::nullopt;
  }
  std::string key(kKeyBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(kKeyBytes)) != 1) {
    set_error(error, "No random bytes for a new key");
    return std::nullopt;
  }
  // Written to a temporary name with owner-only rights, then linked into
  // place: two programs making the key at once end up with the same one.
  const std::string folder = file.substr(0, file.find_last_of('/'));
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
  }
  os::AtomicFile f;
  int err = f.open(file, 0600);
  if (err != 0) {
    set_error(error, "The key file " + file + " cannot be made: " + std::strerror(err));
    return std::nullopt;
  }
  std::string line = to_hex(key) + "\n";
  err = f.write(line);
  wipe(line);
  if (err == 0) err = f.commit_new();
  f.discard();
  if (err != 0 && err != EEXIST) {
    set_error(error, "The key file " + file + " cannot be written: " + std::strerror(err));
    return std::nullopt;
  }
  if (err == EEXIST) return the_key(false, error);  // another program made it first
  return key;
}

struct CipherDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

}  // namespace

std::string secret_key_file() {
  if (!key_file_override().empty()) return key_file_override();
  std::string dir = os::user_config_dir();
  if (dir.empty()) dir = os::native_path(util::GETWINDIR());
  return dir.empty() ? std::string() : dir + "/SECRET.KEY";
}

void set_secret_key_file(std::string path) { key_file_override() = std::move(path); }

bool is_sealed(std::string_view stored) { return stored.substr(0, kMark.size()) == kMark; }

std::optional<std::string> seal_secret(std::string_view clear, std::string* error) {
  if (clear.empty()) return std::string();
  auto key = the_key(true, error);
  if (!key) return std::nullopt;
  std::string nonce(kNonceBytes, '\0');
  RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), static_cast<int>(kNonceBytes));
  std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> ctx(EVP_CIPHER_CTX_new());
  std::string out = nonce + std::string(clear.size() + kTagBytes, '\0');
  auto* cipher = reinterpret_cast<unsigned char*>(out.data()) + kNonceBytes;
  int len = 0, fin = 0;
  const bool ok =
      ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key->data()),
                         reinterpret_cast<const unsigned char*>(nonce.data())) == 1 &&
      EVP_EncryptUpdate(ctx.get(), cipher, &len, reinterpret_cast<const unsigned char*>(clear.data()),
                        static_cast<int>(clear.size())) == 1 &&
      EVP_EncryptFinal_ex(ctx.get(), cipher + len, &fin) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, cipher + clear.size()) == 1;
  wipe(*key);
  if (!ok) {
    set_error(error, "The password could not be sealed");
    return std::nullopt;
  }
  return std::string(kMark) + base64(out);
}

std::optional<std::string> open_secret(std::string_view stored, std::string* error) {
  if (!is_sealed(stored)) return std::string(stored);
  auto bytes = unbase64(stored.substr(kMark.size()));
  if (!bytes || bytes->size() < kNonceBytes + kTagBytes) {
    set_error(error, "The stored password is damaged");
    return std::nullopt;
  }
  auto key = the_key(false, error);
  if (!key) return std::nullopt;
  const std::size_t n = bytes->size() - kNonceBytes - kTagBytes;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
  std::string clear(n, '\0');
  std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> ctx(EVP_CIPHER_CTX_new());
  int len = 0, fin = 0;
  std::string tag = bytes->substr(kNonceBytes + n);
  const bool ok =
      ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key->data()), data) == 1 &&
      EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(clear.data()), &len, data + kNonceBytes,
                        static_cast<int>(n)) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1 &&
      EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(clear.data()) + len, &fin) == 1;
  wipe(*key);
  if (!ok) {
    wipe(clear);
    set_error(error, "The stored password cannot be opened: it is damaged or was sealed under another key than " +
                         secret_key_file());
    return std::nullopt;
  }
  return clear;
}

}  // namespace quim::settings
