// A real mail server on loopback for one test: Python's aiosmtpd, started
// on a free port and stopped when the object goes. What it receives lands
// in a folder, one "msgN" each: "raw.eml", "info.json" (envelope, headers,
// body, attachment names, whether TLS and a login were used) and
// "attN.bin" (the attachments as the server decoded them).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace quim::test {

inline std::string support_dir() {
#ifdef QUIM_TESTS_DIR
  // __FILE__ may be relative to the build folder (ccache's base folder),
  // which is not where the tests run.
  return std::string(QUIM_TESTS_DIR) + "/support";
#else
  std::string f = __FILE__;
  return f.substr(0, f.find_last_of('/'));
#endif
}

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A self-signed certificate for 127.0.0.1 and localhost, made with openssl.
struct SelfSignedCert {
  explicit SelfSignedCert(const TempDir& dir) : cert(dir / "cert.pem"), key(dir / "key.pem") {
    const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost"
                            " -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout '" +
                            key + "' -out '" + cert + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("openssl could not make a certificate");
  }
  std::string cert, key;
};

class LoopbackSmtp {
 public:
  struct Options {
    std::string cert, key;       // STARTTLS required with this certificate
    std::string user, password;  // login required
  };
  explicit LoopbackSmtp(Options o = {}) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[1]);
      ::close(out[0]);
      const std::string script = support_dir() + "/smtp_server.py";
      std::vector<std::string> args = {"/usr/bin/python3", script, dir_.path()};
      if (!o.cert.empty()) args.insert(args.end(), {"--tls", o.cert, o.key});
      if (!o.user.empty()) args.insert(args.end(), {"--user", o.user, o.password});
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    FILE* f = ::fdopen(out[0], "r");
    char line[64] = {};
    if (!f || !std::fgets(line, sizeof line, f) || std::sscanf(line, "PORT %d", &port_) != 1) {
      if (f) std::fclose(f);
      stop();
      throw std::runtime_error("the loopback mail server did not start");
    }
    out_ = f;
  }
  ~LoopbackSmtp() { stop(); }
  LoopbackSmtp(const LoopbackSmtp&) = delete;
  LoopbackSmtp& operator=(const LoopbackSmtp&) = delete;

  int port() const { return port_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  // The folder of the n-th message received (1-based).
  std::string message(int n) const { return dir_ / ("msg" + std::to_string(n)); }
  int received() const {
    int n = 0;
    while (std::filesystem::exists(message(n + 1) + "/info.json")) ++n;
    return n;
  }
  std::string info(int n) const { return slurp(message(n) + "/info.json"); }
  std::string attachment(int n, int k) const { return slurp(message(n) + "/att" + std::to_string(k) + ".bin"); }

 private:
  void stop() {
    if (stdin_ >= 0) ::close(stdin_);
    stdin_ = -1;
    if (pid_ > 0) {
      int st = 0;
      for (int i = 0; i < 100 && ::waitpid(pid_, &st, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (::waitpid(pid_, &st, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &st, 0);
      }
    }
    pid_ = -1;
    if (out_) std::fclose(out_);
    out_ = nullptr;
  }
  TempDir dir_{"smtp_box"};
  pid_t pid_ = -1;
  int stdin_ = -1;
  FILE* out_ = nullptr;
  int port_ = 0;
};

}  // namespace quim::test
