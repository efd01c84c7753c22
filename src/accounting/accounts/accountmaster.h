// The account master: the account list (ACCOUNTBROWSER and its two
// variants that exempt the form from the data-lock date) and the account
// form (ACCOUNTWINDOW), on the accounting masters' list and form.
//
// Promises:
//  - A saved opening balance moves the current balance by its change, read
//    from the row under the row's lock, in the same write: what another
//    station posted meanwhile stays in the balance.
//  - An account still named by a ledger line, an opening balance or a
//    master's or setting's account field is not deleted (the box lists
//    where); nor is one whose check could not be made.
//  - The code and the upper-cased name are reserved for the form while it
//    holds them ("ACSR", "ACNM").
#pragma once

#include <string>

#include "accounting/masters/masterbrowser.h"
#include "accounting/masters/masterform.h"
#include "data/accounting/account.h"
#include "data/accounting/schedule.h"

namespace quim::accounting {

class ACCOUNTBROWSER : public masters::MASTERBROWSER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  masters::MasterList master_list() const override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  void DESTROY() override;
  bool TBPRINT() override;
  // The account list print last opened from the list.
  rt::Usual OPRINTINGREPORT() const override { return printing_ ? rt::Usual(printing_) : rt::Usual(); }
  void SHOW() override;
  bool ADDTOOLBAR();
  bool PBADDRESSDTL();
  bool PBOPENINGBALANCE();
  // F2 and F3 after the list's own keys; 0 when one of them was taken.
  int KEYDOWN(int key, unsigned modifiers);

  data::accounting::ACCOUNT* accounts() const;
  // The code of the account the list stands on; empty past the last.
  std::string current_code() const;

  bool UNLOCKSECURITY = false;
  bool UNLOCKSECURITYFORADD = false;
  rt::Ref<data::DBFSERVER> ACADD;

 protected:
  void on_key_down(const gui::Event& e) override;

 private:
  // The order tag the list opened in.
  std::string order_;
  rt::Ref<rt::Object> printing_;
  // The address book last opened from the list; it goes with the list.
  rt::Ref<gui::Window> address_book_;
};

class ACCOUNTBROWSERWS : public ACCOUNTBROWSER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
};

class ACCOUNTBROWSERWSADD : public ACCOUNTBROWSER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
};

class ACCOUNTWINDOW : public masters::MASTERFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  std::vector<masters::MasterKey> master_keys() const override;
  const char* master_table() const override { return "ACCOUNT"; }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void DESTROY() override;
  void TBINIT() override;
  void TBREAD() override;
  void TBFORMAT() override;
  bool TBSETFOCUS() override;
  bool TBFORMLOAD() override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void TBUPDATE(bool commit = true) override;
  void TBDEL() override;

  bool TBVALID_MACNAME(const rt::Usual& value, gui::Control* control);
  bool TBVALID_MACISNO(const rt::Usual& value, gui::Control* control);
  bool TBVALID_MACSCISNO(const rt::Usual& value, gui::Control* control);
  bool TBSLEVALID_MACSCISNAME();
  bool VALIDSCHEDULE();
  bool GENACISNO();
  void add_toolbar();
  bool PBADDRESSDTL();
  bool PBOPENINGBAL();

  rt::Ref<data::accounting::SCHEDULE> SCHEDULE;
  std::string MSCCODE = "T";
  bool PALLOWALL = false;
  // The address book last opened from the form.
  rt::Ref<rt::Object> OADDRESSBOOK;

 protected:
  void on_key_down(const gui::Event& e) override;

 private:
  ACCOUNTBROWSER* list() const;
  void clear_schedule();
  long schedule_number() const;
};

void register_account_window_classes();

}  // namespace quim::accounting
