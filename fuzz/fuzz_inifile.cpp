// Fuzzes the profile (INI) file reader and writer. The input is a whole
// profile file. Every section found in it is listed, and each of its first
// keys is read; then one key of the file is rewritten with another line's
// value, a section is written back as the settings object read it, and a
// new key is added to a section.
//
// Findings: a sanitizer report; a key or section that does not read back
// what was written; or a write that changes what any other key reads.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/inifile.h"
#include "fuzz_util.h"

using quim::fuzz::finding;
namespace profile = quim::app::profile;

namespace {

std::string trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return std::string(s.substr(b, e - b));
}

// What reading a key gives for a value written to it.
std::string as_read(std::string v) {
  for (char& c : v)
    if (c == '\r' || c == '\n') c = ' ';
  v = trim(v);
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  return v;
}

using Key = std::pair<std::string, std::string>;  // section, key as found

// Sections and keys as a reader of the file would name them (a rough
// scan, independent of the reader's own).
std::vector<Key> scan(std::string_view text, std::vector<std::string>& sections) {
  std::vector<Key> keys;
  std::string current;
  bool in_section = false;
  std::size_t start = 0;
  while (start < text.size() && keys.size() < 12) {
    std::size_t nl = text.find('\n', start);
    std::string line = trim(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    start = nl == std::string_view::npos ? text.size() : nl + 1;
    if (line.size() >= 2 && line.front() == '[' && line.find(']') != std::string::npos) {
      current = trim(std::string_view(line).substr(1, line.find(']') - 1));
      in_section = true;
      if (sections.size() < 6) sections.push_back(current);
      continue;
    }
    auto eq = line.find('=');
    if (!in_section || eq == std::string::npos) continue;
    std::string key = trim(std::string_view(line).substr(0, eq));
    // A key that begins like a section header or holds a line break is not
    // one a program writes.
    if (key.empty() || key.front() == '[' || key.find('\r') != std::string::npos) continue;
    keys.emplace_back(current, key);
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 16 * 1024) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string path = quim::fuzz::write_image("FUZZ.INI", data, size);

  std::vector<std::string> sections;
  std::vector<Key> keys = scan(text, sections);
  for (const std::string& s : sections) (void)profile::section(path, s);
  (void)profile::section(path, "Settings");

  std::map<Key, std::optional<std::string>> before;
  for (const Key& k : keys) {
    auto v = profile::get(path, k.first, k.second);
    if (v) (void)profile::leading_number(*v);
    before[k] = v;
  }
  if (keys.empty()) return 0;

  // Rewrite the first key with the last one's value (or a fixed one).
  const Key& target = keys.front();
  std::string value = before[keys.back()].value_or(" \"quoted\" ");
  if (profile::put(path, target.first, target.second, value) != 0) finding("cannot rewrite the scratch profile");
  auto now = profile::get(path, target.first, target.second);
  if (!now || *now != as_read(value)) finding("a written key does not read back its value");
  for (const auto& [k, v] : before) {
    if (quim::app::profile::get(path, k.first, k.second) == v) continue;
    // Keys that name the same entry as the one written (letter case aside) changed with it.
    if (profile::get(path, target.first, target.second) == profile::get(path, k.first, k.second)) continue;
    finding("writing one key changed another");
  }

  // The settings object's reading of sections: a section written back from
  // what it read reads back the same (blanks around keys and values aside)
  // from the second round on.
  auto ini = quim::rt::make_ref<quim::app::INIFILESPEC>(path);
  if (!ini->present()) finding("the scratch profile reads as missing");
  for (const Key& k : keys) {
    (void)ini->GETSTRING(k.first, k.second, "default");
    (void)ini->GETINT(k.first, k.second);
  }
  {
    const std::string& sec = sections.empty() ? target.first : sections.front();
    quim::rt::Array once = ini->GETSECTION(sec);
    if (!ini->WRITESECTION(sec, once)) finding("cannot write a section back");
    quim::rt::Array twice = ini->GETSECTION(sec);
    if (!ini->WRITESECTION(sec, twice)) finding("cannot write a section back");
    quim::rt::Array thrice = ini->GETSECTION(sec);
    bool same = twice.size() == thrice.size();
    for (std::size_t i = 1; same && i <= twice.size(); ++i) {
      const quim::rt::Array& a = twice[i].as_array();
      const quim::rt::Array& b = thrice[i].as_array();
      // Blanks around a key or value aside: a line break inside one is
      // written as a blank, which the next reading then trims.
      same = trim(a[1].str()) == trim(b[1].str()) && trim(a[2].str()) == trim(b[2].str());
    }
    if (!same) finding("a section written back does not read back the same");
  }

  // A new key in the last section found.
  const std::string& sec = sections.empty() ? target.first : sections.back();
  if (profile::put(path, sec, "FUZZNEWKEY", "new value") != 0) finding("cannot add to the scratch profile");
  if (profile::get(path, sec, "FUZZNEWKEY") != std::optional<std::string>("new value"))
    finding("an added key does not read back");
  return 0;
}
