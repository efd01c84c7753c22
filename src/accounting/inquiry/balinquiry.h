// INQUIREBALANCEWINDOW, "Inquire Account Balance": the ledger accounts whose
// current and opening balances fall into typed ranges, narrowed to one
// account, one schedule or one station, in a grid with the count and the
// four totals in its footer. "S&how Details" lists them and "C&hange" goes
// back to the conditions; "&Inquire" (or a double click on a row) opens the
// transaction inquiry of the account the grid stands on, and "&Print" hands
// the listed accounts to the balance-list print.
//
// Promises:
//  - The list is filtered by the conditions as values (balrules.h): the
//    account and the station typed never become text that is evaluated.
//  - The account and schedule typed in the look-ups count only once a
//    choice there filled the hidden numbers.
//  - While a transaction inquiry opened here is open, Inquire stays off;
//    that window's INQUIRYCLOSE turns it on again.
#pragma once

#include <string>

#include "accounting/inquiry/balrules.h"
#include "accounting/inquiry/scaccount.h"
#include "ui/windows/datawindow.h"

namespace quim::ui {
class TBBROWSER;
}

namespace quim::accounting::inquiry {

class INQUIREBALANCEWINDOW : public ui::TBDATAWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void POSTINIT() override;
  void SHOW() override;
  void DESTROY() override;

  // "S&how Details" lists the accounts; "C&hange" clears the conditions.
  bool SHOWDETAILS();
  // The conditions in the order the fields are read.
  BalanceQuery ACCOUNTQRYUPDATE(const std::string& account, double dr1, double dr2, double cr1, double cr2,
                                double drop1, double drop2, double crop1, double crop2, int schedule,
                                const std::string& station) const;
  // The conditions as the fields hold them now.
  BalanceQuery typed_query() const;
  void UPDATEFOOTER(long count, double dr_current, double cr_current, double dr_opening, double cr_opening);
  void CLEARWINDOW();
  void ENADISCONTROLS(bool on);
  bool INQUIRE();
  void INQUIRYCLOSE();
  bool TBSLEVALID_MACNAME();
  bool TBSLEVALID_MSCNAME();
  bool PBPRINT();
  // The heading line of the print, from the fields.
  std::string print_heading() const;

  SCACCOUNT* accounts() const { return accounts_.get(); }
  ui::TBBROWSER* grid() const;
  // The five footers as shown.
  std::string footer(int n) const;
  // The transaction inquiry opened from here, while it is open.
  gui::Window* inquiry() const { return inquiry_.get(); }
  rt::Ref<data::DBFSERVER> SCHEDULETBL;

 protected:
  void on_cell_event(const gui::Event& e) override;
  void on_key_up(const gui::Event& e) override;

 private:
  void set_filter(const BalanceQuery* q);
  void place_footers();
  double amount_of(const char* name) const;
  std::string text_of(const char* name) const;
  rt::Ref<SCACCOUNT> accounts_;
  rt::Ref<gui::Window> inquiry_;  // the transaction inquiry opened from here
};

void register_balance_inquiry_window();

}  // namespace quim::accounting::inquiry
