// The settings file and the registry section.
//
// `INIFILESPEC` is a profile file with the rules of the Windows profile
// functions: section and key names match without regard to letter case,
// blanks around keys and values are dropped, a value in double quotes loses
// them, a missing file or key gives the caller's default. Writes replace the
// file through a temporary file beside it, so a failed write never leaves a
// half-written file. Values are single lines: a line break in a value is
// written as a blank, so no value can add keys or sections of its own.
//
// `REGSETUP` keeps the named values of one section (default "EMail") in a
// file of its own beside the settings file ("<section>.REG" in the per-user
// settings folder), in the same layout, readable and writable only by its
// user. Numbers are kept as "dword:" and eight hexadecimal digits, texts as
// they are.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::app {

// ---- profile files ---------------------------------------------------------------
// A file given as a native path. Reads of a missing file give nothing; writes
// create it (and its folder). Each write returns 0 or the system's error code.
namespace profile {
std::optional<std::string> get(const std::string& file, std::string_view section, std::string_view key);
// The lines of a section (comments and blank lines left out); empty when
// the file or the section is missing.
std::vector<std::string> section(const std::string& file, std::string_view section);
int put(const std::string& file, std::string_view section, std::string_view key, std::string_view value,
        unsigned mode = 0644);
int put_section(const std::string& file, std::string_view section, const std::vector<std::string>& lines,
                unsigned mode = 0644);
// GetPrivateProfileInt's reading of a value: its leading digits, 0 when none.
long leading_number(std::string_view value);
}  // namespace profile

class INIFILESPEC : public rt::Object {
 public:
  // INIT: the name gets the extension ".INI"; a name without a folder lies
  // in the default folder. A missing file is created empty; when that fails
  // the error box shows the system's text and the file counts as missing.
  explicit INIFILESPEC(std::string_view name);

  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  const std::string& FULLPATH() const { return full_path_; }
  bool present() const { return present_; }

  std::string GETSTRING(std::string_view section, std::string_view key, std::string_view default_text);
  long GETINT(std::string_view section, std::string_view key);
  rt::Array GETSECTION(std::string_view section);
  bool WRITESTRING(std::string_view section, std::string_view key, std::string_view text);
  bool WRITEINT(std::string_view section, std::string_view key, long number);
  // Replaces the section by one line per {key, value} pair.
  bool WRITESECTION(std::string_view section, const rt::Array& pairs);
  // Shows the file's text in the information window (see ini_viewer).
  bool SHOW(const rt::Usual& mode = {});

 private:
  std::string native() const;
  std::string full_path_;
  bool present_ = false;
};

// The information window that SHOW opens: text and caption. Unset: nothing.
std::function<void(const std::string& text, const std::string& caption)>& ini_viewer();

class REGSETUP : public rt::Object {
 public:
  explicit REGSETUP(std::string_view section = {});

  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  const std::string& section() const { return section_; }
  std::string QUERYSTRING(std::string_view name) const;
  unsigned long QUERYINT(std::string_view name) const;
  rt::Usual QUERYVALUE(std::string_view name) const;
  bool SETSTRING(std::string_view name, std::string_view text);
  bool SETINT(std::string_view name, unsigned long number = 0);

  // The file that holds the section.
  std::string file() const;

 private:
  std::string section_;
};

// The folder of the settings file and the registry sections (GETWINDIR).
std::string settings_folder();

}  // namespace quim::app
