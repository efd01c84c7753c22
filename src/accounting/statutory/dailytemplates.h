// The daily-expense templates: the list DLYBROWSER ("Template of Auto
// Create Voucher"), the template form DLYHDRWINDOW with the template's
// lines in a grid, and the line form DLYDTLWINDOW ("Expenses Detail").
//
// A template names one account, a Cr/Dr flag and a remark; its lines name
// the expense accounts and their amounts. Lines are stored as soon as they
// are confirmed; the first line of a new template stores the template's
// header first. The list's Alt+G opens the voucher generation
// (CREATEVOUCHERWIN) for the template under the cursor.
//
// Promises:
//  - The template's total shown (and stored at OK) is the sum of its
//    stored lines, counted again after every line saved or removed.
//  - A new template's number is proposed as the highest plus one and held
//    in the node table under "DLY" while the form shows it; it is fixed
//    once the template's header has been stored.
//  - The form closes the line table it opened; the list closes its
//    template and account tables.
#pragma once

#include <string>

#include "ui/browse/table.h"
#include "ui/forms/form.h"

namespace quim::accounting::statutory {

class DLYBROWSER final : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool POSTINIT(rt::Ref<gui::Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  void SHOW() override;
  void DESTROY() override;

  // Opens the voucher generation for the template under the cursor (0 on
  // an empty list). True.
  bool CREATEVOUCHER();
  // The list's keys, then Alt+G; the base's answer.
  int KEYDOWN(int key, unsigned modifiers);
  // The standard buttons and "Alt+G", once. True.
  bool ADDTOOLBAR();

  // The list's server follows its account table (the account names).
  void relate_accounts();
  // The number of the template under the cursor; 0 when none.
  long current_template();
  data::DBFSERVER* templates() const { return templates_.get(); }

 protected:
  void on_key_down(const gui::Event& e) override;

 private:
  rt::Ref<data::DBFSERVER> templates_, accounts_;
};

class DLYHDRWINDOW final : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  rt::Ref<data::DBFSERVER> open_own_server() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void DESTROY() override;
  bool QUERYCLOSE() override;

  void TBINIT() override;
  void TBREAD() override;
  void TBFORMAT() override;
  bool TBSETFOCUS() override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void TBUPDATE(bool commit = true) override;
  bool TBFORMLOAD() override;
  bool TBFORMUNLOAD(bool saved) override;
  // The line form opens over the template with its own OK and Cancel.
  bool TBDETAILWINDOWATTOP() const override { return false; }
  bool GLOBALUNIQUECHECK(const rt::Usual& value, gui::Control* control, bool message,
                         const rt::Usual& order = rt::Usual()) override;

  std::string GLOBALSR() const { return "DLY"; }
  bool TBVALID_DLYENTRYNO(const rt::Usual& value, gui::Control* control);
  bool TBSLEVALID_DLYACISNO();
  bool TBSLEVALID_DLYACNAME();

  // The template's number as the form shows it.
  long number() const;
  // Counts the stored lines of the template again and shows their total.
  void recount_total();
  rt::Usual value(const char* name) const;
  void value(const char* name, const rt::Usual& v);
  data::DBFSERVER* lines() const { return ODLYEXDTL.get(); }

  rt::Ref<data::DBFSERVER> ODLYEXDTL;
  double PHDRAMT = 0;

 private:
  void focus(const char* name);
  void enable(const char* name, bool on);
};

class DLYDTLWINDOW final : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void TBINIT() override;
  void TBREAD() override;
  bool TBSETFOCUS() override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void TBUPDATE(bool commit = true) override;
  void TBDELETE(bool move = true) override;

  bool TBSLEVALID_EXACISNO();
  bool TBSLEVALID_EXACNAME();

  DLYHDRWINDOW* master() const { return dynamic_cast<DLYHDRWINDOW*>(TBMASTERWINDOW.get()); }
  rt::Usual value(const char* name) const;
  void value(const char* name, const rt::Usual& v);

 private:
  gui::Dimension built_;
};

// The list, both forms and the voucher-generation dialog.
void register_daily_classes();

}  // namespace quim::accounting::statutory
