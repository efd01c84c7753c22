// The user master: the list of the program's users (WINUSERBROWSER), the
// entry form of one user (WINUSERWINDOW) and the list of the parameter sets
// users have saved (WINUSERREPFILEBROWSER), with the rules they apply.
//
// Promises:
//  - The standard users "ADMIN" and "ACCNT" are never removed, keep their
//    names and are always supervisors.
//  - A password is stored only in the hashed form of user_password_form;
//    the form never shows one. Fields left empty on an existing user keep
//    the password he has.
//  - A user's menu-rights rows go only once his own row is locked for the
//    delete, so a user who stays never loses his barred items.
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/masters/usertables.h"
#include "inventory/lookupfields.h"
#include "platform/runtime/date.h"
#include "ui/browse/table.h"
#include "ui/forms/form.h"
#include "ui/grid/arrayserver.h"

namespace quim::app {

// ---- the rules ---------------------------------------------------------------------

inline constexpr std::size_t kUserCodeWidth = 5;
inline constexpr std::size_t kUserNameWidth = 25;

// A code or name as the user table keeps it: trimmed, in capitals and
// blank-filled to the field's width.
std::string stored_user_code(std::string_view code);
std::string stored_user_name(std::string_view name);

bool is_standard_user(std::string_view code);

// The logged-in user's code, trimmed; empty when nobody is logged in.
std::string operator_code();
// The logged-in user is a supervisor.
bool operator_is_supervisor();

// The text of the box that refuses removing the user of that code; empty
// when the user may be removed.
std::string user_removal_refusal(std::string_view code);

// What the user form checks on OK, in this order; the first fault wins.
enum class UserEntryFault { None, EmptyName, EmptyCode, NoRightsSource, PasswordUnmatched, LockDateMissing };
struct UserEntry {
  std::string name, code, password, confirmation;
  rt::Date lock_date;
  long lock_days = 0;
  bool adding = false;
  std::string rights_source;  // the code chosen under "Copy Rights With"
  std::string operator_code;  // the logged-in user
};
UserEntryFault user_entry_fault(const UserEntry& e);
std::string user_entry_message(UserEntryFault f);

// The password to store: the hashed form of what was typed, or, on an
// existing user whose password fields were left empty, the stored one.
std::string password_to_store(std::string_view stored, std::string_view code, std::string_view typed,
                              bool adding);

// The menu-rights table ("URMENU.DBF") keeps a user's barred menu ids
// under this key: his code blank-filled to 5 and scrambled.
std::string menu_rights_key(std::string_view code);
// Appends every row of user `from` again under user `to`, in the order
// they are kept; the number of rows written, or -1 when a row could not be
// added (the rows written before it stay; `error` says why).
int copy_menu_rights(data::DBFSERVER& rights, std::string_view from, std::string_view to,
                     std::string* error = nullptr);
// Deletes every row of the user under the table's file lock; false, with
// nothing deleted, when the table is held elsewhere.
bool delete_menu_rights(data::DBFSERVER& rights, std::string_view code);

// Opens the user table or the menu-rights table of the current company in
// an order.
rt::Ref<data::inventory::USER> open_user_table(const char* order, bool read_only = false);
rt::Ref<data::inventory::URMENU> open_menu_rights(const char* order = "UM_CD");

// ---- the windows -------------------------------------------------------------------

class WINUSERBROWSER : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<WINUSERBROWSER> open(rt::Ref<gui::Window> owner);

  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  // Refuses the standard users; false when refused.
  bool TBREMOVE() override;
  void DESTROY() override;
  data::inventory::USER* user_table() const { return table_.get(); }

 private:
  rt::Ref<data::inventory::USER> table_;
};

class WINUSERWINDOW : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  rt::Ref<data::DBFSERVER> open_own_server() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void TBINIT() override;
  void TBREAD() override;
  void TBFORMAT() override;
  bool TBSETFOCUS() override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void TBUPDATE(bool commit = true) override;
  void TBDELETE(bool move = true) override;

  bool TBVALID_MURCODE(const rt::Usual& value);
  bool TBVALID_MURNAME(const rt::Usual& value);
  // Saves the printer settings under the code on the form; the form can
  // then only be saved.
  bool PBDEFPRINTERCONST();
  // The barred menu ids of the user chosen under "Copy Rights With" become
  // those of the user on the form.
  bool COPYUSERRIGHT();

  rt::Usual value(const char* control) const;
  void value(const char* control, const rt::Usual& v);
  std::string text(const char* control) const;

 private:
  void fill_rights_sources();
  std::string stored_password_;  // URPASSWORD of the row read
};

class WINUSERREPFILEBROWSER : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<WINUSERREPFILEBROWSER> open(rt::Ref<gui::Window> owner);

  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  // Asks, then deletes every row of the highlighted parameter set.
  bool TBREMOVE() override;
  void DESTROY() override;
  ui::BARRAYSERVER* sets() const { return sets_.get(); }

  rt::Ref<data::inventory::URFILE> OURFILESERVER;

 private:
  rt::Ref<ui::BARRAYSERVER> sets_;
};

void register_user_master_classes();

}  // namespace quim::app
