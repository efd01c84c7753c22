// The log-in: who is at the keyboard, checked against the user table.
//
// LOGINWINDOW asks for a user name and password and makes that user the
// current one (code, supervisor, show-expiry and menu-hide switches, the
// workstation's machine id and the data lock date). USERPASSWORDWIN checks
// that a supervisor is at the keyboard and changes nothing.
// ADMINPASSWORDWIN is the first run's step: the administrator sets a
// password before anyone is let in. CHANGEPASSWORDWINDOW changes the
// current user's own password (the shell's CHANGEUSERPASSWORD).
//
// Promises:
//  - Nobody is let in without a password. A table whose administrator has
//    none yet (a new installation) asks for one first, and logs in as the
//    administrator only once it is stored; any other user without a
//    password is refused.
//  - Passwords are kept only in the hashed form of user_password_form.
//  - A cancelled or refused log-in changes nothing.
//  - A password is never handed around in clear: an old password is
//    checked by hashing what is typed against the stored form.
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/object.h"
#include "ui/windows/dialogwindow.h"
#include "users/loginrules.h"

namespace quim::gui {
struct DialogTemplate;
}

namespace quim::app {

class LOGINWINDOW : public ui::TBDIALOGWINDOW {
 public:
  LOGINWINDOW();
  ~LOGINWINDOW() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void SHOW() override { ui::TBDIALOGWINDOW::SHOW(); }
  // True when a user logged in. With `automatic`, a new installation
  // whose administrator has no password asks for one and logs the
  // administrator in once it is stored.
  virtual bool SHOW(bool automatic);
  bool PBOK();
  bool PBCANCEL();
  void DESTROY() override;

  bool RTNVAL = false;

 protected:
  virtual bool supervisor_check() const { return false; }
  virtual const gui::DialogTemplate& dialog_template() const;
  data::DBFSERVER* users() { return users_.get(); }

 private:
  // The first password of the administrator, then the log-in.
  bool first_login();
  void refuse(LoginRefusal r);
  void logged_in();
  rt::Ref<data::DBFSERVER> users_;
};

class USERPASSWORDWIN final : public LOGINWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool SHOW(bool) override;

 protected:
  bool supervisor_check() const override { return true; }
  const gui::DialogTemplate& dialog_template() const override;
};

// The administrator's first password: typed twice; stored when both agree.
class ADMINPASSWORDWIN final : public ui::TBDIALOGWINDOW {
 public:
  explicit ADMINPASSWORDWIN(data::DBFSERVER* users = nullptr) : ui::TBDIALOGWINDOW(true), users_(users) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override;
  void SHOW() override { ui::TBDIALOGWINDOW::SHOW(); }
  // True when the password was stored.
  bool SHOW(bool);
  bool PBOK();
  bool PBCANCEL();
  bool RTNVAL = false;

 protected:

 private:
  data::DBFSERVER* users_;
};

// The change of a user's password: the old one, a new one and its
// confirmation. The old entry is checked against the stored form (a hash),
// so the window never holds a password in clear beyond what is typed.
class CHANGEPASSWORDWINDOW final : public ui::TBDIALOGWINDOW {
 public:
  CHANGEPASSWORDWINDOW() : ui::TBDIALOGWINDOW(true) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override;
  void SHOW() override { ui::TBDIALOGWINDOW::SHOW(); }
  // `stored` is the user's stored password form (blanks: none). True when
  // the entries were accepted; the new password, as typed, is then in
  // `new_password` (left alone otherwise).
  bool SHOW(std::string_view stored, std::string& new_password);
  bool PBOK();
  bool PBCANCEL();
  void DESTROY() override;
  bool RTNVAL = false;

 protected:

 private:
  std::string stored_;
  std::string accepted_;  // the new password, from OK until SHOW hands it over
};

// Why an entry of the change of password was refused; None: accepted.
enum class PasswordChangeRefusal { None, Mismatch, EmptyNew, TooLong, WrongOld };
// Checks the entries of a change of password against the stored form.
PasswordChangeRefusal check_password_change(std::string_view stored, std::string_view old_entry,
                                            std::string_view new_entry, std::string_view confirmation);

// The main window's change of the current user's password: the window
// over the user's row; the new password stored under a record lock. False
// only when the new password was accepted but could not be stored (said in
// an error box).
bool change_user_password(gui::Window* owner);

// Opens the log-in over the owner; true when a user logged in.
bool run_login(gui::Window* owner, bool automatic);
// The supervisor check over the owner.
bool run_supervisor_check(gui::Window* owner);

void register_login_classes();

}  // namespace quim::app
