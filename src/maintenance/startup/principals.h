// The structure check, repair and re-indexing of the data files of every
// principal company in one run, and the guard that switches principals.
//
// The catalogue works on the files of the current principal; these runs
// switch the current principal one after the other and put the one that was
// current back however the run ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/window.h"

namespace quim::maintenance::startup {

// Makes principals current for one scope and puts the one current at the
// start back when the scope ends, by whatever way it ends. With `reload`
// each switch (and the return) also re-derives the constants file names and
// reads the company constants again.
class PrincipalSwitch {
 public:
  explicit PrincipalSwitch(bool reload);
  ~PrincipalSwitch();
  PrincipalSwitch(const PrincipalSwitch&) = delete;
  PrincipalSwitch& operator=(const PrincipalSwitch&) = delete;
  // Makes the principal of that code current ("" or "1": the first).
  void to(const std::string& code);
  const std::string& saved() const { return saved_; }

 private:
  void make_current(const std::string& code);
  bool reload_;
  std::string saved_;
};

// The principal codes in the order of the principal table's code tag,
// trimmed; with one principal only, {"1"}.
std::vector<std::string> all_principal_codes();

// The catalogue entries offered for all principals: every entry of the
// first principal and, for each later one, only its own tables. Pairs
// {table name, principal code}.
struct OfferedFile {
  std::string table, code;
  std::string row() const { return code + table; }  // as the pick list shows it
};
std::vector<OfferedFile> files_of_all_principals(const std::vector<std::string>& codes);

// The runs of one mode ("V" check, "R" repair, "I" re-index) over the files
// of all principals; false when the user cancelled the pick list.
bool ALLPCFILESYSTEMCREATE(gui::Window& shell, std::string_view mode, bool preselect, bool ask);
bool ALLPCCHECKDBFFORVARIFY(gui::Window& shell);
bool ALLPCCHECKDBFFORREPAIR(gui::Window& shell);
bool ALLPCCREATENTX(gui::Window& shell, bool preselect = false, bool ask = true);
// The structure check of every principal, then the re-indexing of all the
// files of every principal, without questions.
bool STRUCTUREVERIFYFORALLPRINCIPLES(gui::Window& shell);

}  // namespace quim::maintenance::startup
