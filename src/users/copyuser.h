// The copy-user window, COPYUSERWIN: a new user made as a copy of an
// existing one, with the source user's settings and his barred menu items.
//
// Promises:
//  - An existing user is never changed: a code or name already taken is
//    refused and nothing is written.
//  - The new password is stored only in the hashed form of
//    user_password_form.
//  - An operator who is not a supervisor cannot copy a supervisor, so he
//    cannot make one.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/dbfserver.h"
#include "ui/windows/dialogwindow.h"

namespace quim::app {

struct CopyUserRequest {
  std::string name, code, password;
  std::string source_code;  // the user copied
  bool operator_supervisor = false;
};

enum class CopyUserResult {
  Created,
  EmptyName,
  EmptyCode,
  CodeExists,
  NameExists,
  NoSource,
  SourceNotAllowed,
  NotWritten
};

// The users an operator may copy, as {name, code}, in name order: every user
// for a supervisor; for anybody else every user who is not a supervisor.
std::vector<std::pair<std::string, std::string>> copy_user_sources(data::DBFSERVER& users,
                                                                   bool operator_supervisor);

// Appends the new user to the user table (any order; left in code order)
// and his menu-rights rows to the menu-rights table.
CopyUserResult copy_user(data::DBFSERVER& users, data::DBFSERVER& rights, const CopyUserRequest& r);
std::string copy_user_message(CopyUserResult r);

class COPYUSERWIN : public ui::TBDIALOGWINDOW {
 public:
  COPYUSERWIN() : ui::TBDIALOGWINDOW(false) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void POSTINIT() override;
  void SHOW() override;
  // Creates the user, says how it went, and closes the window.
  bool PBCOPY();
  bool PBEXIT();
  void DESTROY() override;

  rt::Ref<data::DBFSERVER> USERTBL;
  std::string MCOPYURCODE;

 protected:
};

void register_copy_user_class();

}  // namespace quim::app
