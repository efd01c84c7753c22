// The password prompt: one masked entry checked against one or two
// passwords the caller holds (a company's two levels of access). It tells
// which one matched, as a level (1 the first, 2 the second, 0 none); it
// never hands the entry or a password back, never logs or shows them, and
// forgets its copies when it closes.
//
// The passwords may be given in the form they are stored in, with the
// function that turns a typed entry into that form; then the entry is
// compared in that form and the clear password is never needed. Without a
// function the passwords are clear texts and both sides are compared
// trimmed and in upper case. Comparisons take the same time whatever
// matches. The entry takes as many characters as the longest password
// (at least 10), so every stored password can be typed.
#pragma once

#include <functional>
#include <string>

#include "ui/windows/dialogwindow.h"

namespace quim::ui {

class PASSWORDDIALOG : public TBDIALOGWINDOW {
 public:
  // Turns a typed entry into the stored form of a password.
  using StoredForm = std::function<std::string(std::string_view typed)>;

  PASSWORDDIALOG();
  ~PASSWORDDIALOG() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  // The two passwords (the second may be empty) before the dialog is shown.
  void set_passwords(std::string first, std::string second, StoredForm form = {});
  void SHOW() override { TBDIALOGWINDOW::SHOW(); }
  // Runs the dialog modally; true when an entry matched.
  bool SHOW(const rt::Usual& state);
  // Checks the entry: a match ends the dialog; a wrong entry asks to retry.
  bool OK();
  bool QUIT();
  void DESTROY() override;
  // 1 when the entry matched the first password, 2 the second, 0 none.
  int level() const { return PASSWORD1OK ? 1 : PASSWORD2OK ? 2 : 0; }
  // The most characters the entry takes.
  std::size_t entry_limit() const { return limit_; }

  bool PASSWORD1OK = false;
  bool PASSWORD2OK = false;

 protected:
  void on_button_click(Control& c) override;
  void on_char(const gui::Event& e) override;
  void on_edit_change(Control& c) override;

 private:
  void place_in_middle();
  void forget();
  std::string first_;
  std::string second_;
  StoredForm form_;
  std::size_t limit_ = 10;
};

// The first choice of one of the installation's named passwords, asked the
// first time it is needed while none is set: typed twice, stored only as
// its salted hash in the secrets file (quim::os::set_password). `what`
// says what the password guards ("the system constants"). The entries are
// wiped when the dialog checks them and when it closes.
class NEWPASSWORDDIALOG final : public TBDIALOGWINDOW {
 public:
  NEWPASSWORDDIALOG();
  ~NEWPASSWORDDIALOG() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  // The name the password is kept under and what it guards, before SHOW.
  void set_password_name(std::string name, std::string what);
  void SHOW() override { TBDIALOGWINDOW::SHOW(); }
  // Runs the dialog modally; true when the password was stored.
  bool SHOW(bool);
  bool PBOK();
  bool PBCANCEL();
  void DESTROY() override;
  bool RTNVAL = false;

 private:
  void forget();
  std::string name_;
};

// Asks over the owner for the first password of that name (see
// NEWPASSWORDDIALOG); true when it was chosen and stored.
bool choose_installation_password(rt::Ref<gui::Window> owner, const std::string& name, const std::string& what);

// Equal in constant time for texts of the same length.
bool same_secret(std::string_view a, std::string_view b);

// The password prompt of the utility library (GETPWD): the dialog over the
// owner with the caption, answering the level matched.
void install_password_dialog();

void register_password_classes();

}  // namespace quim::ui
