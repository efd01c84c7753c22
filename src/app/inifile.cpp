#include "app/inifile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::app {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

std::string blank_trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return std::string(s.substr(b, e - b));
}

bool same_name(std::string_view a, std::string_view b) { return rt::upper_ascii(a) == rt::upper_ascii(b); }

std::vector<std::string> read_lines(const std::string& file) {
  std::vector<std::string> lines;
  auto text = os::read_file(file);
  if (!text) return lines;
  std::size_t start = 0;
  while (start < text->size()) {
    std::size_t nl = text->find('\n', start);
    std::string line = text->substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

// "[name]" lines: the section's name, or nothing.
std::optional<std::string> section_name(std::string_view line) {
  std::string t = blank_trim(line);
  if (t.size() < 2 || t.front() != '[') return std::nullopt;
  auto close = t.find(']');
  if (close == std::string::npos) return std::nullopt;
  return blank_trim(std::string_view(t).substr(1, close - 1));
}

// The range [first, last) of the section's body lines; first == npos when
// the section is missing.
std::pair<std::size_t, std::size_t> find_section(const std::vector<std::string>& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto name = section_name(lines[i]);
    if (!name || !same_name(*name, section)) continue;
    std::size_t j = i + 1;
    while (j < lines.size() && !section_name(lines[j])) ++j;
    return {i + 1, j};
  }
  return {std::string::npos, std::string::npos};
}

std::string single_line(std::string_view s) {
  std::string t(s);
  for (char& c : t)
    if (c == '\r' || c == '\n') c = ' ';
  return t;
}

// Writes the lines (CR LF) through a new file renamed into place; a new
// file gets the usual permissions, and a private one (`mode` 0600) never
// more than its owner's, whatever the file it replaces allowed.
int write_lines(const std::string& file, const std::vector<std::string>& lines, unsigned mode) {
  const bool is_private = mode == 0600;
  auto slash = file.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : file.substr(0, slash);
  if (!os::is_directory(folder)) {
    // Create the missing levels, private when the file is.
    std::string path;
    for (std::size_t i = 0; i <= folder.size(); ++i) {
      if (i == folder.size() || folder[i] == '/') {
        path = folder.substr(0, i);
        if (!path.empty() && !os::is_directory(path) && ::mkdir(path.c_str(), is_private ? 0700 : 0755) != 0 &&
            errno != EEXIST)
          return errno;
      }
    }
  }
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return os::write_file_atomic(file, text, is_private ? 0600u : 07777u);
}

}  // namespace

// ============================================================ profile files

namespace profile {

std::optional<std::string> get(const std::string& file, std::string_view section, std::string_view key) {
  std::vector<std::string> lines = read_lines(file);
  auto [first, last] = find_section(lines, section);
  if (first == std::string::npos) return std::nullopt;
  for (std::size_t i = first; i < last; ++i) {
    auto eq = lines[i].find('=');
    if (eq == std::string::npos) continue;
    if (!same_name(blank_trim(std::string_view(lines[i]).substr(0, eq)), key)) continue;
    std::string v = blank_trim(std::string_view(lines[i]).substr(eq + 1));
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
  }
  return std::nullopt;
}

std::vector<std::string> section(const std::string& file, std::string_view name) {
  std::vector<std::string> out;
  std::vector<std::string> lines = read_lines(file);
  auto [first, last] = find_section(lines, name);
  if (first == std::string::npos) return out;
  for (std::size_t i = first; i < last; ++i) {
    std::string t = blank_trim(lines[i]);
    if (t.empty() || t.front() == ';') continue;
    out.push_back(t);
  }
  return out;
}

int put(const std::string& file, std::string_view sec, std::string_view key, std::string_view value, unsigned mode) {
  std::vector<std::string> lines = read_lines(file);
  const std::string line = single_line(blank_trim(key)) + "=" + single_line(value);
  auto [first, last] = find_section(lines, sec);
  if (first == std::string::npos) {
    lines.push_back("[" + single_line(sec) + "]");
    lines.push_back(line);
  } else {
    bool done = false;
    for (std::size_t i = first; i < last && !done; ++i) {
      auto eq = lines[i].find('=');
      if (eq != std::string::npos && same_name(blank_trim(std::string_view(lines[i]).substr(0, eq)), key)) {
        lines[i] = line;
        done = true;
      }
    }
    if (!done) {
      // After the section's last entry, before any blank lines that end it.
      std::size_t at = last;
      while (at > first && blank_trim(lines[at - 1]).empty()) --at;
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
    }
  }
  return write_lines(file, lines, mode);
}

int put_section(const std::string& file, std::string_view sec, const std::vector<std::string>& body, unsigned mode) {
  std::vector<std::string> lines = read_lines(file);
  auto [first, last] = find_section(lines, sec);
  std::vector<std::string> clean;
  for (const std::string& l : body) clean.push_back(single_line(l));
  if (first == std::string::npos) {
    lines.push_back("[" + single_line(sec) + "]");
    lines.insert(lines.end(), clean.begin(), clean.end());
  } else {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.begin() + static_cast<std::ptrdiff_t>(last));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(first), clean.begin(), clean.end());
  }
  return write_lines(file, lines, mode);
}

long leading_number(std::string_view value) {
  std::string v = blank_trim(value);
  long n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') break;
    if (n > 100000000L) break;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace profile

// ============================================================ INIFILESPEC

std::string settings_folder() {
  std::string d = os::user_config_dir();
  return d.empty() ? os::native_path(util::GETWINDIR()) : d;
}

std::function<void(const std::string&, const std::string&)>& ini_viewer() {
  static std::function<void(const std::string&, const std::string&)> v;
  return v;
}

INIFILESPEC::INIFILESPEC(std::string_view name) {
  std::string n = util::trim(name);
  auto sep = n.find_last_of("\\/");
  auto dot = n.find_last_of('.');
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) {
    if (n.substr(dot) != ".INI") n = n.substr(0, dot) + ".INI";
  } else {
    n += ".INI";
  }
  if (sep == std::string::npos && n.find(':') == std::string::npos) {
    std::string dir = rt::settings().default_dir;
    if (dir.empty()) dir = util::program_dir();
    n = dir + "\\" + n;
  }
  full_path_ = n;
  if (os::exists_ci(native())) {
    present_ = true;
    return;
  }
  int err = write_lines(native(), {}, 0644);
  present_ = err == 0;
  if (!present_) util::error_box(os::error_text(err));
}

std::string INIFILESPEC::native() const { return os::resolve_path_ci(os::native_path(full_path_)); }

std::string INIFILESPEC::GETSTRING(std::string_view section, std::string_view key, std::string_view default_text) {
  const std::size_t width = default_text.size();
  if (!present_) return std::string(width, ' ');
  auto v = profile::get(native(), section, key);
  if (!v) return std::string(default_text);
  std::string s = v->substr(0, 253);
  s.resize(width, ' ');
  return s;
}

long INIFILESPEC::GETINT(std::string_view section, std::string_view key) {
  if (!present_) return 0;
  auto v = profile::get(native(), section, key);
  return v ? profile::leading_number(*v) : 0;
}

Array INIFILESPEC::GETSECTION(std::string_view section) {
  Array out;
  if (!present_) return out;
  std::size_t used = 0;
  for (const std::string& line : profile::section(native(), section)) {
    // The system's answer fills a buffer of 5000 characters at most.
    used += line.size() + 1;
    if (used > 4998) break;
    auto eq = line.find('=');
    if (eq == std::string::npos)
      out.add(Usual(Array{Usual(line), Usual("")}));
    else
      out.add(Usual(Array{Usual(line.substr(0, eq)), Usual(line.substr(eq + 1))}));
  }
  return out;
}

bool INIFILESPEC::WRITESTRING(std::string_view section, std::string_view key, std::string_view text) {
  present_ = profile::put(native(), section, key, text) == 0;
  return present_;
}

bool INIFILESPEC::WRITEINT(std::string_view section, std::string_view key, long number) {
  return WRITESTRING(section, key, std::to_string(number));
}

bool INIFILESPEC::WRITESECTION(std::string_view section, const Array& pairs) {
  std::vector<std::string> lines;
  for (const Usual& p : pairs.items()) {
    if (!p.is_array() || p.as_array().size() < 2) continue;
    const Array& a = p.as_array();
    std::string value = a[2].is_string() ? a[2].str() : a[2].to_text();
    lines.push_back(util::trim(a[1].is_string() ? a[1].as_string() : a[1].to_text()) + "=" + util::trim(value));
  }
  present_ = profile::put_section(native(), section, lines) == 0;
  return present_;
}

bool INIFILESPEC::SHOW(const Usual&) {
  if (present_ && ini_viewer()) {
    auto text = os::read_file(native());
    ini_viewer()(text.value_or(""), "Text of " + full_path_);
  }
  return present_;
}

// ============================================================ REGSETUP

REGSETUP::REGSETUP(std::string_view section) : section_(util::trim(section).empty() ? "EMail" : std::string(section)) {}

std::string REGSETUP::file() const {
  std::string name;
  for (char c : section_) name += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
  return settings_folder() + "/" + name + ".REG";
}

std::string REGSETUP::QUERYSTRING(std::string_view name) const {
  auto v = profile::get(file(), section_, name);
  if (!v || v->rfind("dword:", 0) == 0) return {};
  return *v;
}

unsigned long REGSETUP::QUERYINT(std::string_view name) const {
  auto v = profile::get(file(), section_, name);
  if (!v || v->rfind("dword:", 0) != 0) return 0;
  return std::strtoul(v->c_str() + 6, nullptr, 16);
}

Usual REGSETUP::QUERYVALUE(std::string_view name) const {
  unsigned long n = QUERYINT(name);
  if (n != 0) return Usual(static_cast<long long>(n));
  return Usual(QUERYSTRING(name));
}

bool REGSETUP::SETSTRING(std::string_view name, std::string_view text) {
  return profile::put(file(), section_, name, text, 0600) == 0;
}

bool REGSETUP::SETINT(std::string_view name, unsigned long number) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "dword:%08lx", number & 0xFFFFFFFFUL);
  return profile::put(file(), section_, name, buf, 0600) == 0;
}

// ============================================================ by name

namespace {

using rt::arg;
std::string text_of(const Usual& v) { return v.is_string() ? v.str() : v.is_nil() ? std::string() : v.to_text(); }
INIFILESPEC& ini(rt::Object& o) { return static_cast<INIFILESPEC&>(o); }
REGSETUP& reg(rt::Object& o) { return static_cast<REGSETUP&>(o); }

}  // namespace

const rt::ClassInfo& INIFILESPEC::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("INIFILESPEC")
          .access("FULLPATH", [](rt::Object& o) { return Usual(ini(o).FULLPATH()); })
          .method("GETSTRING",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(ini(o).GETSTRING(text_of(arg(a, 0)), text_of(arg(a, 1)), text_of(arg(a, 2))));
                  })
          .method("GETINT",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(ini(o).GETINT(text_of(arg(a, 0)), text_of(arg(a, 1))));
                  })
          .method("GETSECTION",
                  [](rt::Object& o, std::span<const Usual> a) { return Usual(ini(o).GETSECTION(text_of(arg(a, 0)))); })
          .method("WRITESTRING",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(ini(o).WRITESTRING(text_of(arg(a, 0)), text_of(arg(a, 1)), text_of(arg(a, 2))));
                  })
          .method("WRITEINT",
                  [](rt::Object& o, std::span<const Usual> a) {
                    Usual n = arg(a, 2);
                    return Usual(ini(o).WRITEINT(text_of(arg(a, 0)), text_of(arg(a, 1)),
                                                 n.is_number() ? static_cast<long>(n.as_long()) : 0));
                  })
          .method("WRITESECTION",
                  [](rt::Object& o, std::span<const Usual> a) {
                    Usual p = arg(a, 1);
                    return Usual(ini(o).WRITESECTION(text_of(arg(a, 0)), p.is_array() ? p.as_array() : Array()));
                  })
          .method("SHOW", [](rt::Object& o, std::span<const Usual> a) { return Usual(ini(o).SHOW(arg(a, 0))); });
  return c;
}

const rt::ClassInfo& REGSETUP::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("REGSETUP")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<REGSETUP>()); })
          .method("QUERYSTRING",
                  [](rt::Object& o, std::span<const Usual> a) { return Usual(reg(o).QUERYSTRING(text_of(arg(a, 0)))); })
          .method("QUERYINT",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(static_cast<long long>(reg(o).QUERYINT(text_of(arg(a, 0)))));
                  })
          .method("QUERYVALUE",
                  [](rt::Object& o, std::span<const Usual> a) { return reg(o).QUERYVALUE(text_of(arg(a, 0))); })
          .method("SETSTRING",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(reg(o).SETSTRING(text_of(arg(a, 0)), text_of(arg(a, 1))));
                  })
          .method("SETINT", [](rt::Object& o, std::span<const Usual> a) {
            Usual n = arg(a, 1);
            return Usual(reg(o).SETINT(text_of(arg(a, 0)), n.is_number() ? static_cast<unsigned long>(n.as_long()) : 0));
          });
  return c;
}

}  // namespace quim::app
