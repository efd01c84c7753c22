// The day-book designs: the list DAYBOOKBROWSER over BKTYPE, the entry
// form DAYBOOKWINDOW with the book's columns in a grid, the column form
// DAYBOOKDETAILWINDOW, and DAYBOOKDETAILSERVER, the column table with the
// description the grid shows.
//
// Promises:
//  - A design goes with its columns: deleting a book deletes every column
//    of it, and when one of them is held elsewhere nothing is deleted.
//  - A book's columns are kept under its code, which cannot change once
//    the book is saved; a column is written only after its book is.
//  - Code-block texts are stored as typed and never run here.
#pragma once

#include <string>

#include "accounting/masters/masterbrowser.h"
#include "accounting/masters/masterform.h"
#include "data/accounting/books.h"

namespace quim::accounting::books {

class DAYBOOKDETAILSERVER final : public data::accounting::BKDETAIL {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void PREINIT(const rt::Usual& arg) override;
  // The current column's account name, schedule name or code-block text.
  std::string DESCRIPTION();
  // The entry form's own tables; this class never opens or closes them.
  rt::Ref<data::DBFSERVER> ACCOUNT, SCHEDULE;
};

class DAYBOOKBROWSER final : public masters::MASTERBROWSER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  masters::MasterList master_list() const override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  // Prints the book of the current row through the main window's day-book
  // print, when the list was opened from there.
  bool TBPRINT() override;
  bool TBSELECT() override;
  bool TBADD() override;

  rt::Symbol SYMADDWINDOW;  // the window Add opens instead of the form; empty: the form
};

class DAYBOOKWINDOW final : public masters::MASTERFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  std::vector<masters::MasterKey> master_keys() const override;
  const char* master_table() const override { return "BKTYPE"; }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void TBINIT() override;
  void TBREAD() override;
  void TBUPDATE(bool commit = true) override;
  void TBFORMAT() override;
  bool TBSETFOCUS() override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  // The book and its columns go together (see delete_design).
  void TBDELETE(bool move = true) override;
  // The column form opens as a form of its own, with its OK and Cancel
  // row, over the book's form.
  bool TBDETAILWINDOWATTOP() const override { return false; }
  void LISTBOXSELECT(const gui::Event& e) override;
  void DESTROY() override;

  bool CHANGECONTROL();
  bool TBSELECTMBKVTSERIES();
  bool EDITCODEBLOCK();
  bool EDITCODEBLOCKUPDATEPARAM(rt::Object& editor);
  bool account_from_code();
  bool account_from_name();

  data::DBFSERVER* accounts() const { return accounts_.get(); }
  data::DBFSERVER* schedules() const { return schedules_.get(); }
  DAYBOOKDETAILSERVER* columns() const { return columns_.get(); }

 protected:
  void on_button_click(gui::Control& c) override;

 private:
  rt::Ref<data::DBFSERVER> accounts_, schedules_;
  rt::Ref<DAYBOOKDETAILSERVER> columns_;
};

class DAYBOOKDETAILWINDOW final : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void TBINIT() override;
  void TBREAD() override;
  void TBUPDATE(bool commit = true) override;
  bool TBSETFOCUS() override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void LISTBOXSELECT(const gui::Event& e) override;

  bool CHANGECONTROL();
  bool account_picked();
  bool schedule_picked();
  bool TBVALID_MBDWCOND();

  rt::Usual value(const char* control) const;
  void value(const char* control, const rt::Usual& v);
  std::string text(const char* control) const;

 private:
  DAYBOOKWINDOW* book() const;
};

void register_day_book_classes();

}  // namespace quim::accounting::books
