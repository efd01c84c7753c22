// The cash book's windows: the browse table CASHBOOKBROWSER (never on
// screen: it opens the day form), the day form CASHBOOKWINDOW with the
// day's receipts on the left and payments on the right, the line form
// CASHBOOKDETAILWINDOW that adds, changes and deletes one entry, the lists'
// ledger server ACGRLEDGER and the date field spec VALIDDATEFS.
//
// The entries themselves are written by cashentry.h; the windows gather the
// user's values, show its refusals and keep the day's balances on screen.
#pragma once

#include <optional>
#include <string>

#include "accounting/cashbook/cashentry.h"
#include "data/accounting/account.h"
#include "data/accounting/grledger.h"
#include "data/fieldspec.h"
#include "ui/browse/table.h"
#include "ui/forms/form.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"

namespace quim::accounting::cashbook {

// A date inside the financial year (VALIDDATE): anything else shows "Invalid
// Date. Date out of financial year." and is refused.
class VALIDDATEFS final : public data::DATEFS {
 public:
  VALIDDATEFS() = default;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool VALIDATE(const rt::Usual& value);
};

// The ledger as a list of the day form shows it: with the account's name and
// current balance of each line, read from the day form's account server.
class ACGRLEDGER final : public data::accounting::GRLEDGER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void PREINIT(const rt::Usual& arg) override;
  std::string GLACNAME();
  std::string GLACCURBAL();
  rt::Ref<data::accounting::ACCOUNT> ACCOUNT;
};

class CASHBOOKBROWSER final : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool POSTINIT(rt::Ref<gui::Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  // {date, account, amount} of a ledger line: the day and side to open.
  bool SEEK(const rt::Usual& value);
  // Never stays on screen: gives the day form the focus and moves it to
  // the day and side sought.
  void SHOW() override;
  bool TBVIEW() override;

  rt::Date MDATE;
  bool RECEIPTFLAG = true;

 private:
  void apply_day();
  rt::Ref<ui::BARRAYSERVER> dates_;
};

class CASHBOOKDETAILWINDOW;

class CASHBOOKWINDOW final : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  bool POSTINIT(rt::Ref<gui::Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void DESTROY() override;
  bool SETSCOPE(bool flag = true) override;
  void TBSHOW() override;
  bool TBDETAILWINDOWATTOP() const override { return true; }
  bool TBSETFOCUS() override;

  bool TBCANCEL();
  // Closing the window ends the cash book, as Cancel does: its entries
  // are saved one by one, nothing of the day form waits to be saved.
  bool QUERYCLOSE() override;
  bool UPDATEOPENINGCLOSING();
  bool CONTROLFOCUSCHANGE(gui::Control* control, bool gained);
  bool CHANGEBROWSER(std::string_view side);
  long DETAILCOUNT();
  bool TBVALID_MCBDATE();
  void ADDTOOLBAR();
  bool TBPRINT();

  // The day on screen and the side in use.
  rt::Date day() const;
  void day(rt::Date d);
  bool ISRECEIPTBROWSER = true;
  rt::Date PCBDATE;
  rt::Ref<data::accounting::ACCOUNT> ACCOUNT;
  rt::Ref<data::accounting::GRLEDGER> GRLEDGER;
  ui::TBBROWSER* receipts() const;
  ui::TBBROWSER* payments() const;
  ACGRLEDGER* receipt_lines() const { return receipt_lines_.get(); }
  ACGRLEDGER* payment_lines() const { return payment_lines_.get(); }
  // The closing balance shown, moved by a save or a delete.
  double closing() const;
  void closing(double v);
  void show_final_balance();

 protected:
  void on_focus_gained(gui::Control& c) override;
  // Alt+P prints the day, as the Print button does.
  void on_key_down(const gui::Event& e) override;

 private:
  void scope_list(ACGRLEDGER& lines, ui::TBBROWSER* grid, bool on, bool receipt);
  rt::Ref<ACGRLEDGER> receipt_lines_, payment_lines_;
  rt::Ref<VALIDDATEFS> date_spec_;
  rt::Ref<rt::Object> printing_;  // the print whose window is open
};

class CASHBOOKDETAILWINDOW final : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  bool POSTINIT(rt::Ref<gui::Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void TBINIT() override;
  void TBREAD() override;
  void TBFORMAT() override;
  bool TBSETFOCUS() override;
  std::string TBVALIDATERECORD(bool final_check) override;
  void TBUPDATE(bool commit = true) override;
  void TBDELETE(bool move = true) override;
  // OK holds the day while the entry's serials are drawn and its lines
  // written, and lets it go however the save ends.
  bool TBOK();
  bool TBCANCEL();

  bool TBSLEVALID_MGLACISNO();
  bool TBSLEVALID_MGLACNAME();
  bool TBVALID_MGLAMOUNT();

  rt::Usual value(const char* control) const;
  void value(const char* control, const rt::Usual& v);
  std::string text(const char* control) const;
  CASHBOOKWINDOW* day_form() const;

 private:
  void use_list_server();
  void show_account(data::DBFSERVER& accounts);
  EntryInput input() const;
  // Set while OK runs: the day's hold and the entry being written.
  struct Saving {
    std::optional<DayHold> hold;
    std::optional<EntryWriter> writer;
  };
  Saving* saving_ = nullptr;
};

void register_cash_book_classes();

}  // namespace quim::accounting::cashbook
