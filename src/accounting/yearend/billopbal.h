// Bill-by-bill opening balances: the list BILLBYBILLOPBALBROWSER of one
// account's opening bills (ledger lines dated before the year whose
// number begins with a blank), its entry form BILLBYBILLOPBALWINDOW, and
// the rules they keep, callable without a window.
//
// Leaving an account writes the net of its opening bills back as its
// opening balance (the current balance moves by the same amount). Opened
// with an account (the account list's and form's "Op.Bal", the ledger
// drill-down) the list works on that account only and closes when it is
// left; opened from the menu the user picks accounts in turn.
//
// Promises:
//  - A bill already linked to payments keeps its series, number and line
//    number: a change of them is refused.
//  - Deleting a linked bill takes its links away first, so the settling
//    lines get their amounts back, and its narration goes with it.
//  - A bill whose key changes takes its narration to the new key.
#pragma once

#include <string>
#include <string_view>

#include "accounting/ledgerpost.h"
#include "data/accounting/account.h"
#include "data/accounting/grledger.h"
#include "platform/runtime/date.h"
#include "ui/browse/table.h"
#include "ui/forms/form.h"

namespace quim::accounting::yearend {

// The line number after the last line of the series and bill number in
// the ledger; empty when the bill has no line yet (or an empty one), or
// series and number are both empty.
std::string GETNEXTGLISNO(std::string_view series, std::string_view voucher);

// An opening bill as the form holds it, and the line as it is stored.
struct OpeningBillEntry {
  std::string series;   // three characters
  long number = 0;      // the five digits of the bill number
  rt::Date date;
  double amount = 0;    // as entered, without sign
  bool append = true;
  // The stored line (when changing one).
  std::string stored_series, stored_voucher, stored_line, line;
  double linked = 0, link = 0;  // GLLINKED, GLLINK
};
// What TBVALIDATERECORD answers, and the control the focus goes to.
struct BillFault {
  std::string text;
  const char* focus = nullptr;
};
BillFault opening_bill_fault(const OpeningBillEntry& e, char marker, rt::Date start_fy);
// Before an opening bill is deleted: its links go (the settling lines get
// their amounts back) when it is linked, and its narration goes.
Posted release_opening_bill(std::string_view series, std::string_view voucher, std::string_view line, bool linked);
// The stored bill number: the marker and the number as five digits.
std::string opening_bill_number(char marker, long number);

class BILLBYBILLOPBALBROWSER : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  using ui::TBTABLE::POSTINIT;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  void SHOW() override;
  void DESTROY() override;
  bool TBEXIT() override;
  bool QUERYCLOSE() override;
  bool TBWINDOWATTOP() const override { return true; }

  void ADDOTHERCONTROLS();
  bool TBSLEVALID_MACISNO();
  bool TBSLEVALID_MACNAME();
  bool PBSHOWDTL();
  bool PBCHANGEAC();
  bool SETSCOPE(bool clear);
  bool CALCTOTAL();
  bool UPDATEFOOTER();
  bool UPDATEACOPBAL();

  // The account on screen, seven characters (blank when none).
  std::string account() const;
  data::accounting::GRLEDGER* lines() const { return lines_.get(); }

  std::string MACISNO;
  std::string PACISNO;
  double MDRAMT = 0, MCRAMT = 0;
  rt::Ref<data::accounting::ACCOUNT> ACCOUNT;
  rt::Ref<rt::Object> OACCOUNTBROWSER;

 protected:
  void on_key_down(const gui::Event& e) override;

 private:
  void show_account(bool found);
  void enable_commands(bool on);
  void layout_row();
  rt::Ref<data::accounting::GRLEDGER> lines_;
  bool toolbar_done_ = false;
};

class BILLBYBILLOPBALWINDOW : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  bool FIRSTDATECONTROL(gui::Control* = nullptr) override { return true; }
  void TBINIT() override;
  void TBREAD() override;
  void TBFORMAT() override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void TBUPDATE(bool commit = true) override;
  void TBDELETE(bool move = true) override;

  bool TBSLEVALID_MGLVTSERIES(const rt::Usual& value);
  bool TBVALID_MGLVHNO(const rt::Usual& value);

  std::string FIRSTCHAROFGLVHNO = " ";
  std::string MGLISNO;
  std::string PGLVTSERIES;
  long PGLVHNO = 0;

  // The entry on the form.
  OpeningBillEntry entry() const;

 private:
  BILLBYBILLOPBALBROWSER* browser() const;
  rt::Usual value_of(const char* name) const;
  std::string text_of(const char* name) const;
  void put(const char* name, const rt::Usual& v);
  void take_out_of_totals(double stored);
};

void register_bill_opening_classes();

}  // namespace quim::accounting::yearend
