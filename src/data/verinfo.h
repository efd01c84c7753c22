// The version record of a company folder.
//
// "VERINFO.DBF" keeps one row for each program version that has run on the
// company's data: rows written by this program carry the Windows flag
// (VERWINFLAG .T., VERFLAG "W"); rows of the older text-mode package that
// shares the folder carry it clear ("D") and are only read. When a company
// is opened, `UPDATEVERINFO` refuses a program older than a version already
// recorded, warns when the text-mode package of the version before still
// runs on the data, asks before the first run of a new version, records it
// and has the data files verified and re-indexed.
//
// Version ids are nine digits: three groups of three for the dot-separated
// numbers of the version text ("VX 13.1.4" gives "013001004"); the first
// six digits read as a number are the major-minor number (major * 1000 +
// minor).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"

namespace quim::data {

// The nine-digit id of a version text; the characters before the first
// digit go to `prefix`. A text without a "." after its prefix gives "", a
// text without digits "000000000".
std::string CVERSION2CVERID(std::string_view version, std::string& prefix);
// How an id shows in messages: prefix, major "." minor, and "." and the
// third number unless it is zero ("VX 13.1.4", "VX 12.4"); "" for a zero id.
std::string display_version_id(std::string_view prefix, std::string_view id);

class VERINFO final : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;
  // Creates the table and its index when missing, then the base open.
  bool OPEN(const rt::Usual& order = {}, const rt::Usual& shared = {}, const rt::Usual& read_only = {}) override;
  // After the table was rebuilt from a structure without VERPCCODE: fills
  // the principal code ("1") and VERFLAG from VERWINFLAG on every row.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

// What the version check asks of the shell window.
struct VersionShell {
  std::function<void()> quit;     // ends the program (TBQUIT)
  std::function<void()> verify;   // the data-file verification
  std::function<void()> reindex;  // the re-index of every data file
};

// The shell's version check when a company is opened (the main window's
// UPDATEVERINFO): true when a new version was recorded on this run. The
// folder is the default folder. `check_table` is the full path of a table
// whose emptiness means fresh data (no question, no verification).
bool UPDATEVERINFO(const std::string& version_name, const std::string& version, rt::Date version_date,
                   const std::string& check_table, const std::string& principal, const std::string& package,
                   rt::Date install_date, const VersionShell& shell = {});

}  // namespace quim::data
