// The company list: "COMPANY.DBF" in the program folder.
//
// One row per company, that is one financial year of one firm's books kept
// in a data folder of its own. The list lives in the program folder (not in
// any company's folder) so that it can be read before a company is current;
// a caller may name another folder to read the list kept there.
//
// Companies whose name begins with "###" are hidden from every view of the
// table unless the program was started with "/S ALL" (the application
// identity's FILTERCOMPANY flag, reached by name through the global
// constants object's APPID).
//
// Passwords: both password fields hold the typed password (upper case,
// blank-padded to 8) passed through the program's scrambler ENCRYPT, the
// form every existing company list keeps. They are only ever compared here,
// in constant time, and never logged or shown.
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::company {

class COMPANY final : public data::DBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;
  // "COMPANY.DBF" in the program folder unless the caller named a folder.
  void PREINIT(const rt::Usual& arg) override;
  // The base INIT, then the "###" filter while FILTERCOMPANY is on.
  data::DBFSERVER& INIT(const data::InitArgs& args = {}) override;

  // While the "###" filter is in force, a filter given as text alone is
  // joined to it; anything else goes to the base unchanged.
  bool SETFILTER(const rt::Usual& block_or_text, const rt::Usual& text = {});
  void set_filter(std::string_view text) override;

 private:
  bool folder_given_ = false;
};

// The filter that hides "###" companies.
inline constexpr std::string_view kHiddenCompanyFilter = "'###'<>Left(AllTrim(CONAME),3)";

// The application identity's FILTERCOMPANY; true while there is none.
bool filter_company();
// The program folder: the application identity's EXECUTABLEDIR, else the
// utility library's program folder.
std::string program_folder();

// Lets the utility library's company functions open this table and find
// the program folder (util::services().open_company_table, program_folder).
void install_company_services();

// ---- passwords ------------------------------------------------------------------

// The stored form of a typed password: trimmed, upper case, cut or padded
// to 8 characters, scrambled. An empty password stores 8 blanks.
std::string stored_password(std::string_view typed);
// The plain form of a stored password (8 characters, blanks when none).
std::string plain_password(std::string_view stored);
// True when the stored password is blank (no password set).
bool password_blank(std::string_view stored);
// Does a typed text match a stored password? Case-blind, surrounding blanks
// ignored, compared in constant time.
bool password_matches(std::string_view stored, std::string_view typed);
// Byte comparison whose running time depends only on the lengths.
bool constant_time_equal(std::string_view a, std::string_view b);
// Overwrites a string's bytes before it is released.
void wipe(std::string& secret);

}  // namespace quim::company
