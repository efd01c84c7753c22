// The bank reconciliation window BANKRECONCILEBROWSER ("Bank Reconcile
// Information") and its bank-date form BANKRECONCILEWINDOW ("Bank Reconcile
// Window").
//
// The window: a bank account and a period above the grid, O&K lists the
// account's bank-ledger lines that matter for the period (reconcile.h's
// line_listed, as a predicate on the grid's own view, inside an index scope
// on the account), U&pdate first brings the bank ledger in step with the
// ledger, and the footer shows the closing balances as per the bank and as
// per the books. Print opens the statement for the account and period; the
// interest button opens the interest calculation when this version has it.
//
// The form: a line copied from the ledger takes only its bank date; the
// bank's own lines (interest, charges) are added here and stay editable.
// After a save or removal it corrects the window's closing balances.
//
// Promises:
//  - The form waives the data-lock date and nothing else: a reports-only
//    user can neither open it for a change nor save through it.
//  - A number of the bank's own series is checked unique as it is written
//    (a line dated before the year keeps a blank and the last five
//    characters), in the form's server, the line itself apart.
#pragma once

#include <string>

#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "ui/browse/table.h"
#include "ui/forms/form.h"

namespace quim::accounting::bank {

class BANKRECONCILEBROWSER : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  using ui::TBTABLE::POSTINIT;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  void SHOW() override;
  void DESTROY() override;
  bool TBPRINT() override;
  rt::Usual TBORDER() override;
  bool TBWINDOWATTOP() const override { return true; }

  void ADDOTHERCONTROLS();
  bool TBSLEVALID_MACISNO();
  bool TBSLEVALID_MACNAME();
  bool PBOK(bool update = false);
  bool PBUPDATE() { return PBOK(true); }
  bool PBINTCALC();
  bool UPDATEBLEDGER();
  bool SETSCOPE();
  bool CALCBALANCE();
  bool UPDATEFOOTER();
  bool ENABLETOOLBAR(bool on);
  std::string EXTRAVOUCHERTYPE() const;

  // The chosen account code (seven characters) and period.
  std::string account() const;
  rt::Date from_date() const;
  rt::Date to_date() const;
  data::accounting::BLEDGER* grid_server() const { return lines_.get(); }

  bool LFIRSTTIME = true;
  double MACOPBAL = 0;
  double LEDGEROPBAL = 0, LEDGERBAL = 0, BANKOPBAL = 0, BANKBAL = 0;
  rt::Ref<data::accounting::ACCOUNT> ACCOUNT;
  rt::Ref<data::accounting::BLEDGER> BLEDGER;

 protected:
  void on_resize(const gui::Event& e) override;

 private:
  void layout();
  void take_account(bool found);
  rt::Ref<data::accounting::BLEDGER> lines_;  // the grid's view
  rt::Ref<rt::Object> printing_;
};

class BANKRECONCILEWINDOW : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  rt::Ref<data::DBFSERVER> open_own_server() override;
  bool FIRSTDATECONTROL(gui::Control* = nullptr) override { return true; }
  void TBINIT() override;
  void TBREAD() override;
  void TBFORMAT() override;
  bool TBSETFOCUS() override;
  bool TBFORMLOAD() override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void TBUPDATE(bool commit = true) override;
  void TBDELETE(bool move = true) override;

  bool TBVALID_MGLVHNO(const rt::Usual& value, gui::Control* control, bool message);
  bool TBVALID_MGLAMOUNT(const rt::Usual& value);
  std::string EXTRAVOUCHERTYPE() const;

  double PLEDGERBAL = 0;
  double PBANKBAL = 0;

 private:
  BANKRECONCILEBROWSER* browser() const;
  // The shown line's contribution to the window's closing balances.
  void contribution(double& books, double& bank) const;
  double signed_amount() const;
  rt::Usual value_of(const char* name) const;
  std::string text_of(const char* name) const;
  rt::Date date_of(const char* name) const;
  void put(const char* name, const rt::Usual& v);
  void enable(const char* name, bool on);
  // The Cr/Dr buttons and their group.
  void enable_side(bool on);
};

void register_reconcile_classes();

}  // namespace quim::accounting::bank
