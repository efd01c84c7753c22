// The account address book: the contact, postal, telephone and statutory
// details of one account (ACADDRES, one row per account). Reached only from
// the account form or list ("Detail", F2): a hidden list limited to the
// account goes straight to its form, adding the row when the account has
// none and changing it otherwise; leaving the form closes the list.
//
// Opened from the account list the details can be looked at only. Saved
// while the account form adds the account, the account's code is fixed and
// the form can only be saved.
#pragma once

#include <string>
#include <string_view>

#include "accounting/masters/masterbrowser.h"
#include "accounting/masters/masterform.h"

namespace quim::accounting {

class ACADDRESSBROWSER : public masters::MASTERBROWSER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  masters::MasterList master_list() const override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  // Limits the book to the account and opens the form on its row (adding
  // one when there is none). True.
  bool POSTPOSTINIT(rt::Ref<gui::Window> calling, std::string_view code, bool from_list);
  // The form hands back: the hidden list goes with it.
  void TBDISPLAY() override;
  // Lets go of the window that opened the book, which may hold the book.
  void DESTROY() override;
  rt::Array GETBROWSERCOL() const;

  rt::Ref<gui::Window> CALLINGWINDOW;
  bool LFROMBROWSER = false;
  std::string MACISNO;
};

class ACADDRESSWINDOW : public masters::MASTERFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  const char* master_table() const override { return "ACADDRES"; }
  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void TBINIT() override;
  void TBREAD() override;
  bool TBSETFOCUS() override;
  void TBUPDATE(bool commit = true) override;

 private:
  ACADDRESSBROWSER* book() const;
};

// Creates the book with `owner` and opens it for the account, as the
// account form (from_list false) or list (true) does.
rt::Ref<ACADDRESSBROWSER> open_address_book(rt::Ref<gui::Window> owner, rt::Ref<gui::Window> calling,
                                            std::string_view code, bool from_list);

void register_address_book_classes();

}  // namespace quim::accounting
