#include "util/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <span>

#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/runtime/error.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/object.h"
#include "platform/runtime/settings.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::util {

using rt::Usual;

namespace {

bool has_separator(std::string_view s) { return s.find_first_of("\\/") != std::string_view::npos; }

std::string& program_dir_slot() {
  static std::string dir;
  return dir;
}

// Little-endian readers for the DBF header.
std::uint32_t le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

const std::string& program_dir() {
  std::string& d = program_dir_slot();
  if (d.empty()) {
    std::error_code ec;
    d = std::filesystem::current_path(ec).string();
  }
  return d;
}

void set_program_dir(std::string dir) {
  while (dir.size() > 1 && os::is_separator(dir.back())) dir.pop_back();
  program_dir_slot() = std::move(dir);
}

std::string data_path(std::string_view file) {
  std::string name(file);
  if (!has_separator(name)) {
    std::string dir = rt::settings().default_dir;
    if (!dir.empty() && !os::is_separator(dir.back())) dir += '/';
    name = dir + name;
  }
  return os::resolve_path_ci(name);
}

bool ISDIREXIST(std::string_view path) {
  std::string p = os::native_path(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p.empty()) return false;
  return os::exists_ci(p);
}

std::string EXTENSION(std::string_view file, std::string_view extension) {
  if (file.find('.') != std::string_view::npos) return trim(file);
  std::string ext(extension);
  if (ext.size() > 3) {
    if (ext.size() == 4 && ext.find('.') != std::string::npos) {
      std::erase(ext, '.');
    } else {
      return {};
    }
  }
  return trim(file) + "." + trim(ext);
}

bool forbidden_in_name(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  return c < 32 || c == 127 || std::string_view("/:*?\"<>|").find(ch) != std::string_view::npos;
}

bool misleading_level(std::string_view level) {
  return !level.empty() && (level.back() == '.' || level.back() == ' ');
}

std::string plain_file_name_fault(std::string_view name) {
  const std::string n = trim(name);
  const bool bad = n.empty() || misleading_level(n) ||
                   std::any_of(n.begin(), n.end(), [](char c) { return c == '\\' || forbidden_in_name(c); });
  if (!bad) return {};
  return "Invalid File Name: \"" + n + "\". A file is written in the folder given: its name cannot hold "
         "\\ / : * ? \" < > | or control characters, nor end in a dot";
}

std::string DEFAULTDIR(std::string_view file, std::optional<std::string_view> folder,
                       std::optional<std::string_view> extension) {
  std::string_view ext = extension.value_or("PRN");
  if (has_separator(file)) return EXTENSION(file, ext);
  std::string dir = folder ? std::string(*folder) : rt::settings().default_dir;
  if (!dir.empty()) {
    dir = trim(dir);
    if (!dir.empty() && !os::is_separator(dir.back())) dir += '/';
  }
  return dir + EXTENSION(file, ext);
}

int MAKEDIR(std::string_view path) {
  std::string native = os::native_path(path);
  std::string running = !native.empty() && native[0] == '/' ? "/" : "";
  std::string below = trim(native.substr(running.size()));
  while (!below.empty() && below.back() == '/') below.pop_back();

  std::vector<std::string> levels;
  std::size_t start = 0;
  while (start <= below.size()) {
    std::size_t slash = below.find('/', start);
    if (slash == std::string::npos) slash = below.size();
    std::string level = trim(std::string_view(below).substr(start, slash - start));
    if (!level.empty()) levels.push_back(std::move(level));
    start = slash + 1;
  }

  int code = 0;
  std::string failed;
  for (const std::string& level : levels) {
    std::string candidate = running + level;
    if (auto real = os::find_path_ci(candidate)) {
      running = *real + "/";
      continue;
    }
    if (int rc = os::make_directory(candidate)) {
      code = rc;
      failed = candidate;
      break;  // nothing below a folder that could not be made can be made
    }
    running = candidate + "/";
  }
  if (code != 0) error_box("Can not create folder " + failed + "\r\n" + os::error_text(code));
  return code;
}

bool CHECKDIR(std::string_view name, bool warn, std::optional<std::string_view> parent) {
  std::string folder = parent ? std::string(*parent) : program_dir() + "/";
  std::string wanted = rt::upper_ascii(trim(name));
  std::string real = os::find_path_ci(os::native_path(folder)).value_or("");
  if (!real.empty()) {
    // Every entry counts, folders named with a dot included: a new company
    // folder must not land in an existing one.
    for (const os::DirEntry& e : os::list_directory(real)) {
      if (rt::upper_ascii(e.name) == wanted) {
        if (warn) warning_box("Warning", "Directory already exist");
        return false;
      }
    }
  }
  return true;
}

std::string FILEPATH(std::string_view file) {
  std::size_t p = file.find_last_of("\\/");
  return p == std::string_view::npos ? std::string() : std::string(file.substr(0, p + 1));
}

std::string GETWINDIR() {
  std::string dir = os::user_config_dir();
  return dir.empty() ? std::string("C:\\Windows") : dir;
}

Usual DBFINFO(const Usual& server_class, const Usual& order, const Usual& key, const Usual& field) {
  if (!server_class.is_string() && !server_class.is_symbol()) return Usual();
  rt::Symbol cls = server_class.is_symbol() ? server_class.as_symbol() : rt::Symbol(trim(server_class.as_string()));
  // Only table servers: a name from stored text must not create any other kind of object.
  const rt::ClassInfo* info = rt::find_class(cls);
  if (!info || !info->is_a(rt::Symbol("DBFSERVER"))) return Usual();
  rt::Ref<rt::Object> server = info->create();
  if (!server) return Usual();
  CloseOnExit closer(server);
  if (!order.is_nil()) server->send(rt::Symbol("SETORDER"), {order});
  server->send(rt::Symbol("SEEK"), {key});
  return server->send(rt::Symbol("FIELDGET"), {field});
}

bool ISDBFFILE(std::string_view file) {
  std::string name = DEFAULTDIR(file);
  std::string native = os::native_path(name);
  std::string folder = native.substr(0, native.find_last_of('/') == std::string::npos ? 0 : native.find_last_of('/') + 1);
  std::string base = native.substr(folder.size());
  std::string real = os::find_file_ci(folder, base).value_or(native);
  int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    error_box("Can not open file " + name);
    return false;
  }
  unsigned char h[32];
  std::size_t got = 0;
  while (got < sizeof h) {
    ssize_t n = ::read(fd, h + got, sizeof h - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got < sizeof h) return false;

  // A DBF header: version byte, date of last update, record count (4 bytes),
  // header length (2), record length (2). The header is 32 bytes, one 32-byte
  // descriptor per field and the end byte 0x0D; Visual FoxPro tables (0x30,
  // 0x31, 0x32) add 263 bytes of database back link after it. The file holds
  // the header and the records, with or without the end byte 0x1A; one record
  // more or less is allowed for a table that another workstation is appending to.
  switch (h[0]) {
    case 0x03: case 0x30: case 0x31: case 0x32: case 0x43: case 0x63: case 0x83:
    case 0x8B: case 0x8E: case 0xCB: case 0xF5: case 0xFB:
      break;
    default:
      return false;
  }
  std::uint64_t count = le32(h + 4);
  std::uint64_t header = le16(h + 8);
  std::uint64_t record = le16(h + 10);
  if (header < 33 || record < 1) return false;
  bool vfp = h[0] == 0x30 || h[0] == 0x31 || h[0] == 0x32;
  if (vfp ? (header < 264 || (header - 264) % 32 != 0) : (header - 1) % 32 != 0) return false;
  std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
  std::uint64_t expected = header + count * record;
  if (size < header) return false;
  if (size + record < expected) return false;
  if (size > expected + record + 1) return false;
  return true;
}

bool SHCOPY(std::string_view from, std::string_view to) {
  std::string src = os::native_path(from);
  std::string dst = os::native_path(to);
  if (src.empty() || dst.empty()) return false;
  std::size_t slash = src.find_last_of('/');
  std::string src_folder = slash == std::string::npos ? "" : src.substr(0, slash + 1);
  std::string src_name = src.substr(src_folder.size());

  std::vector<std::string> files;
  if (os::has_wildcards(src_name)) {
    std::string real_folder = src_folder.empty() ? "" : os::find_path_ci(src_folder).value_or("");
    if (!src_folder.empty() && real_folder.empty()) return false;
    for (const os::DirEntry& e : os::list_directory(real_folder))
      if (!e.is_dir && os::wildcard_match(src_name, e.name, true))
        files.push_back(real_folder.empty() ? e.name : real_folder + "/" + e.name);
  } else if (auto f = os::find_file_ci(src_folder, src_name)) {
    if (os::is_directory(*f)) return false;  // files only
    files.push_back(*f);
  }
  if (files.empty()) return false;

  std::string target = os::resolve_path_ci(dst);
  bool into_folder = os::has_wildcards(src_name) || target.back() == '/' || os::is_directory(target);
  bool ok = true;
  for (const std::string& f : files) {
    std::string out = target;
    if (into_folder) {
      if (out.back() != '/') out += '/';
      out += f.substr(f.find_last_of('/') == std::string::npos ? 0 : f.find_last_of('/') + 1);
    }
    if (os::copy_file(f, out) != 0) ok = false;
  }
  return ok;
}

int DOSEXEC(std::string_view program, const std::vector<std::optional<std::string>>& args, int show_mode) {
  (void)show_mode;  // windows have no show mode to choose here
  std::string prog(program);
  // A program named with a folder is found whatever its case; a bare name on PATH.
  if (has_separator(prog)) prog = os::resolve_path_ci(prog);
  std::vector<std::string> argv{prog};
  for (std::size_t i = 0; i < 5; ++i)
    argv.push_back(i < args.size() && args[i] ? *args[i] : std::string("NIL"));
  return os::start_result_code(os::start_program(argv));
}

void NOTEPADDISPLAY(std::optional<std::string_view> file) {
  const os::OutsideCommands& c = os::outside_commands();
  std::vector<std::string> argv = file ? c.text_viewer : c.text_editor;
  if (argv.empty()) return;
  if (file) argv.push_back(os::resolve_path_ci(DEFAULTDIR(*file, std::nullopt, ".PRN")));
  os::start_program(argv);
}

void CALCDISPLAY() {
  const std::vector<std::string>& argv = os::outside_commands().calculator;
  if (!argv.empty()) os::start_program(argv);
}

void SCHEDULERDISPLAY() {
  // The Windows scheduled-tasks folder has no counterpart here; a configured
  // command takes its place.
  WINDLLVERSION version("COMCTL32");
  (void)version.ISWINNT();
  const std::vector<std::string>& argv = os::outside_commands().scheduler;
  if (argv.empty()) {
    info_box("Message", "Scheduled tasks can not be shown on this system.");
    return;
  }
  os::start_program(argv);
}

void WINDLLVERSION::DLL(std::string_view name) {
  CDLLNAME = std::string(name);
  // No Windows library is loaded in this process: the version stays 0.
  MAJORVERSION = MINORVERSION = BUILD = PLATFORMID = 0;
}

// ---------------------------------------------------------------------------
// Stored-text entry points.

namespace {

std::optional<std::string> opt_text(std::span<Usual> args, std::size_t i, const char* fn) {
  const Usual& v = rt::arg(args, i);
  if (v.is_nil()) return std::nullopt;
  if (!v.is_string()) rt::arg_error(fn, static_cast<int>(i) + 1, v, rt::Type::String);
  return v.str();
}

std::string text(std::span<Usual> args, std::size_t i, const char* fn) {
  const Usual& v = rt::arg(args, i);
  if (!v.is_string()) rt::arg_error(fn, static_cast<int>(i) + 1, v, rt::Type::String);
  return v.str();
}

Usual fn_checkdir(std::span<Usual> a) {
  std::string name = text(a, 0, "CHECKDIR");
  const Usual& w = rt::arg(a, 1);
  bool warn = w.is_nil() ? true : w.as_logic();
  auto parent = opt_text(a, 2, "CHECKDIR");
  return CHECKDIR(name, warn, parent ? std::optional<std::string_view>(*parent) : std::nullopt);
}

Usual fn_defaultdir(std::span<Usual> a) {
  std::string file = text(a, 0, "DEFAULTDIR");
  auto folder = opt_text(a, 1, "DEFAULTDIR");
  auto ext = opt_text(a, 2, "DEFAULTDIR");
  return DEFAULTDIR(file, folder ? std::optional<std::string_view>(*folder) : std::nullopt,
                    ext ? std::optional<std::string_view>(*ext) : std::nullopt);
}

Usual fn_extension(std::span<Usual> a) { return EXTENSION(text(a, 0, "EXTENSION"), text(a, 1, "EXTENSION")); }
Usual fn_makedir(std::span<Usual> a) { return MAKEDIR(text(a, 0, "MAKEDIR")); }
Usual fn_isdirexist(std::span<Usual> a) { return ISDIREXIST(text(a, 0, "ISDIREXIST")); }
Usual fn_filepath(std::span<Usual> a) { return FILEPATH(text(a, 0, "FILEPATH")); }
Usual fn_getwindir(std::span<Usual>) { return GETWINDIR(); }
Usual fn_dbfinfo(std::span<Usual> a) { return DBFINFO(rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2), rt::arg(a, 3)); }

Usual fn_dosexec(std::span<Usual> a) {
  std::string program = text(a, 0, "DOSEXEC");
  std::vector<std::optional<std::string>> args;
  for (std::size_t i = 1; i <= 5; ++i) args.push_back(opt_text(a, i, "DOSEXEC"));
  const Usual& show = rt::arg(a, 6);
  return DOSEXEC(program, args, show.is_number() ? static_cast<int>(show.as_long()) : 10);
}

Usual fn_calcdisplay(std::span<Usual>) {
  CALCDISPLAY();
  return Usual();
}

}  // namespace

void register_paths_functions() {
  using rt::Trust;
  rt::register_function("CHECKDIR", 1, 3, fn_checkdir);
  rt::register_function("DEFAULTDIR", 1, 3, fn_defaultdir);
  rt::register_function("EXTENSION", 2, 2, fn_extension);
  rt::register_function("MAKEDIR", 1, 1, fn_makedir, Trust::Program);
  rt::register_function("ISDIREXIST", 1, 1, fn_isdirexist);
  rt::register_function("FILEPATH", 1, 1, fn_filepath);
  rt::register_function("GETWINDIR", 0, 0, fn_getwindir);
  rt::register_function("DBFINFO", 1, 4, fn_dbfinfo);
  rt::register_function("DOSEXEC", 1, 7, fn_dosexec, Trust::Program);
  rt::register_function("CALCDISPLAY", 0, 0, fn_calcdisplay, Trust::Program);
}

}  // namespace quim::util
