#include "app/appid.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/curcompany.h"
#include "platform/os/files.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::app {

using rt::Symbol;
using rt::Usual;

namespace {

bool is_sep(char c) { return c == '\\' || c == '/'; }

std::string current_folder() {
  std::string buf(4096, '\0');
  if (!::getcwd(buf.data(), buf.size())) return ".";
  buf.resize(std::char_traits<char>::length(buf.c_str()));
  return buf;
}

std::string& lock_folder_slot() {
  static std::string folder;
  return folder;
}

std::vector<std::string>& arguments_slot() {
  static std::vector<std::string> args;
  return args;
}

// Creates one level of a private folder; true when it exists as a folder
// owned by this user afterwards.
bool private_folder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// Centred as PADC centres: the odd blank goes to the right; a longer text is
// cut to the width.
std::string centred(std::string_view text, std::size_t width) {
  if (text.size() >= width) return std::string(text.substr(0, width));
  const std::size_t left = (width - text.size()) / 2;
  std::string s(left, ' ');
  s += text;
  s.resize(width, ' ');
  return s;
}

}  // namespace

// ============================================================ the lock file

FolderLock::FolderLock(std::string path) : path_(std::move(path)) {
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) return;
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;
  if (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
    busy_ = errno == EAGAIN || errno == EACCES;
    ::close(fd_);
    fd_ = -1;
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::string lock_folder() {
  if (!lock_folder_slot().empty()) return lock_folder_slot();
  if (const char* rt_dir = std::getenv("XDG_RUNTIME_DIR"); rt_dir && *rt_dir) {
    std::string f = std::string(rt_dir) + "/quim";
    if (private_folder(f)) return f;
  }
  std::string config = os::user_config_dir();
  if (!config.empty()) {
    std::string parent = config.substr(0, config.find_last_of('/'));
    if (private_folder(parent) && private_folder(config) && private_folder(config + "/locks")) return config + "/locks";
  }
  std::string f = "/tmp/quim-locks-" + std::to_string(::getuid());
  return private_folder(f) ? f : std::string();
}

void set_lock_folder(std::string folder) { lock_folder_slot() = std::move(folder); }

std::string lock_file_name(std::string_view lock_name) {
  std::string s;
  for (char c : lock_name) {
    const auto u = static_cast<unsigned char>(c);
    const bool plain = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '.' ||
                       c == '-' || c == '_';
    s += plain ? c : '_';
  }
  if (s.size() > 180) {
    // Two spellings that differ only beyond the cut still get two locks.
    char tail[24];
    std::snprintf(tail, sizeof tail, "_%016zx", std::hash<std::string_view>{}(lock_name));
    s = s.substr(0, 160) + tail;
  }
  return s + ".lock";
}

// ============================================================ command line

std::string argument_text(std::string_view command_line) {
  std::string_view rest;
  auto q = command_line.find("\" ");
  if (q != std::string_view::npos)
    rest = command_line.substr(q + 2);
  else if (command_line.size() > 1)
    rest = command_line.substr(1);
  return rt::upper_ascii(util::trim(rest)) + "/";
}

void set_command_arguments(std::vector<std::string> args) { arguments_slot() = std::move(args); }

const std::string& command_arguments() {
  static std::string text;
  text.clear();
  for (const std::string& a : arguments_slot()) {
    if (!text.empty()) text += ' ';
    text += a;
  }
  return text;
}

// ============================================================ the identity

APPLICATIONID::APPLICATIONID(std::string_view) {
  EXECUTABLEDIR(current_folder());
  CBHEADING = default_heading_block();
  CBRESCONSTFUN = Usual(rt::make_block([](std::span<const Usual>) { return Usual(); }));
  GETCMDARG();
}

APPLICATIONID::~APPLICATIONID() = default;

const std::string& APPLICATIONID::EXECUTABLEDIR(std::string_view folder) {
  std::string f = util::trim(folder);
  if (f.size() >= 2 && is_sep(f.back())) f.pop_back();
  program_dir_ = f;
  if (!f.empty()) util::set_program_dir(os::native_path(f));
  return program_dir_;
}

std::string APPLICATIONID::ADDEXECPATH(std::string_view path) const {
  if ((!path.empty() && is_sep(path.front())) || path.find(':') != std::string_view::npos) return std::string(path);
  return program_dir_ + "\\" + std::string(path);
}

APPLICATIONID& APPLICATIONID::GETCMDARG() {
  return GETCMDARG(rt::upper_ascii(util::trim(command_arguments())) + "/");
}

APPLICATIONID& APPLICATIONID::GETCMDARG(std::string_view arguments) {
  auto value_after = [&arguments](std::string_view sw) -> std::optional<std::string> {
    auto at = arguments.find(sw);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = arguments.substr(at + sw.size());
    return rt::upper_ascii(util::trim(rest.substr(0, rest.find('/'))));
  };
  CODIR = value_after("/D").value_or("");
  FILTERCOMPANY = value_after("/S").value_or("HIDDEN") != "ALL";
  return *this;
}

std::string APPLICATIONID::lock_name(std::string_view folder) const {
  std::string name = CAPPNAME + "_" + std::string(folder);
  for (char& c : name)
    if (c == '\\') c = '_';
  return name;
}

void APPLICATIONID::release_folder_lock() {
  lock_.reset();
  held_name_.clear();
}

std::string APPLICATIONID::held_lock() const { return lock_ && lock_->held() ? held_name_ : std::string(); }

bool APPLICATIONID::ALREADYRUNNINGINDIRECTORY(bool show_message, std::string_view folder) {
  const std::string dir = folder.empty() ? rt::settings().default_dir : std::string(folder);
  const std::string name = lock_name(dir);
  // The lock this run holds already is no other copy's.
  if (lock_ && lock_->held() && held_name_ == name) return false;

  const std::string locks = lock_folder();
  auto lock = std::make_unique<FolderLock>(locks.empty() ? std::string() : locks + "/" + lock_file_name(name));
  if (lock->taken_by_other()) {
    if (show_message) util::info_box(CAPPNAME, "Already running in the company");
    return true;
  }
  // Taken, or the lock file could not be made at all (then the folder
  // counts as free and no lock is held).
  lock_ = lock->held() ? std::move(lock) : nullptr;
  held_name_ = lock_ ? name : std::string();
  return false;
}

bool APPLICATIONID::INITFORVENDRA() {
  SYMMAINMENU = Usual(Symbol("ORXVENDRAMENU"));
  return true;
}

Usual APPLICATIONID::default_heading_block() {
  return Usual(rt::make_block([](std::span<const Usual>) {
    std::string name = has_current_company() ? util::trim(current_company().NAME) : std::string();
    // Without the global constants (or such a field) the day is today's.
    auto day = [](const char* field) {
      const Usual v = settings::global_value(field, Usual(rt::Date::today()));
      return v.is_date() ? v.as_date() : rt::Date();
    };
    return Usual(util::trim(kMakerName) + "  " + centred(name, 45) + "  Date : " + day("CURRENTDATE").dtoc() + " * " +
                 util::SESSION(day("SDATE")));
  }));
}

std::string APPLICATIONID::heading() const {
  if (!CBHEADING.is_block()) return {};
  Usual v = CBHEADING.eval();
  return v.is_string() ? v.str() : std::string();
}

// ============================================================ by name

namespace {

APPLICATIONID& self(rt::Object& o) { return static_cast<APPLICATIONID&>(o); }

using rt::arg;


}  // namespace

const rt::ClassInfo& APPLICATIONID::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("APPLICATIONID")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<APPLICATIONID>()); })
          .ivar("CAPPNAME", [](rt::Object& o) { return Usual(self(o).CAPPNAME); },
                [](rt::Object& o, const Usual& v) { self(o).CAPPNAME = rt::text_or_empty(v); })
          .ivar("CBHEADING", [](rt::Object& o) { return self(o).CBHEADING; },
                [](rt::Object& o, const Usual& v) { self(o).CBHEADING = v; })
          .ivar("CVERINFO", [](rt::Object& o) { return Usual(self(o).CVERINFO); },
                [](rt::Object& o, const Usual& v) { self(o).CVERINFO = rt::text_or_empty(v); })
          .ivar("CVERSION", [](rt::Object& o) { return Usual(self(o).CVERSION); },
                [](rt::Object& o, const Usual& v) { self(o).CVERSION = rt::text_or_empty(v); })
          .ivar("DVERDELDATE", [](rt::Object& o) { return Usual(self(o).DVERDELDATE); },
                [](rt::Object& o, const Usual& v) { self(o).DVERDELDATE = v.is_date() ? v.as_date() : rt::Date(); })
          .ivar("DVERINSTDATE", [](rt::Object& o) { return Usual(self(o).DVERINSTDATE); },
                [](rt::Object& o, const Usual& v) { self(o).DVERINSTDATE = v.is_date() ? v.as_date() : rt::Date(); })
          .ivar("CBRESCONSTFUN", [](rt::Object& o) { return self(o).CBRESCONSTFUN; },
                [](rt::Object& o, const Usual& v) { self(o).CBRESCONSTFUN = v; })
          .ivar("SYMMAINMENU", [](rt::Object& o) { return self(o).SYMMAINMENU; },
                [](rt::Object& o, const Usual& v) { self(o).SYMMAINMENU = v; })
          .ivar("CRDDNAME", [](rt::Object& o) { return Usual(self(o).CRDDNAME); },
                [](rt::Object& o, const Usual& v) { self(o).CRDDNAME = rt::text_or_empty(v); })
          .ivar("CHELPFILENAME", [](rt::Object& o) { return Usual(self(o).CHELPFILENAME); },
                [](rt::Object& o, const Usual& v) { self(o).CHELPFILENAME = rt::text_or_empty(v); })
          .ivar("OHELPDISPLAY", [](rt::Object& o) { return self(o).OHELPDISPLAY; },
                [](rt::Object& o, const Usual& v) { self(o).OHELPDISPLAY = v; })
          .ivar("CODIR", [](rt::Object& o) { return Usual(self(o).CODIR); },
                [](rt::Object& o, const Usual& v) { self(o).CODIR = rt::text_or_empty(v); })
          .ivar("FILTERCOMPANY", [](rt::Object& o) { return Usual(self(o).FILTERCOMPANY); },
                [](rt::Object& o, const Usual& v) { self(o).FILTERCOMPANY = v.is_logic() && v.as_logic(); })
          .ivar("DISPLAYQUIMSCREEN", [](rt::Object& o) { return Usual(self(o).DISPLAYQUIMSCREEN); },
                [](rt::Object& o, const Usual& v) { self(o).DISPLAYQUIMSCREEN = v.is_logic() && v.as_logic(); })
          .access("APPMUTEXHANDLE", [](rt::Object& o) { return Usual(self(o).held_lock()); })
          .access("EXECUTABLEDIR", [](rt::Object& o) { return Usual(self(o).EXECUTABLEDIR()); })
          .assign("EXECUTABLEDIR", [](rt::Object& o, const Usual& v) { self(o).EXECUTABLEDIR(rt::text_or_empty(v)); })
          .method("ADDEXECPATH",
                  [](rt::Object& o, std::span<const Usual> a) { return Usual(self(o).ADDEXECPATH(rt::text_or_empty(arg(a, 0)))); })
          .method("GETCMDARG",
                  [](rt::Object& o, std::span<const Usual>) {
                    self(o).GETCMDARG();
                    return Usual(rt::Ref<rt::Object>(&o));
                  })
          .method("ALREADYRUNNINGINDIRECTORY",
                  [](rt::Object& o, std::span<const Usual> a) {
                    Usual show = arg(a, 0);
                    return Usual(self(o).ALREADYRUNNINGINDIRECTORY(!show.is_logic() || show.as_logic(),
                                                                   rt::text_or_empty(arg(a, 1))));
                  })
          .method("INITFORVENDRA", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).INITFORVENDRA()); });
  return c;
}

}  // namespace quim::app
