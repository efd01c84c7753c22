// VOUCHERWINDOW: the voucher entry form. The header (type, number, date,
// reference and narration) above the master row and the voucher's lines in
// a grid; lines are entered through VOUCHERDETAILWINDOW over the grid row.
// Opened only by the voucher list (VOUCHERBROWSER), whose default series a
// new voucher takes.
//
// A voucher type with a master account gets one more line of the form's
// own, the master line (serial Chr(128)+Chr(128)), posted on OK with the
// amount that balances the lines; the grid leaves it out and the master
// row shows it.
//
// Promises:
//  - No voucher is saved unbalanced (see balance_refusal).
//  - On OK every line of the voucher, the master line included, is locked
//    before the master line or a date is written; a line held elsewhere
//    refuses the save and nothing is written.
//  - Quitting a new voucher whose lines are saved asks first: Yes removes
//    the lines and the header with all their effects and gives the number
//    back; No returns to the form.
//  - A number is held in the node table from the moment the form proposes
//    it until the voucher is saved or given up.
#pragma once

#include <string>

#include "accounting/vouchers/voucherrules.h"
#include "data/dbfserver.h"
#include "data/fieldspec.h"
#include "platform/gui/window.h"
#include "ui/forms/form.h"

namespace quim::data::accounting {
class ACCOUNT;
class GRLEDGER;
}  // namespace quim::data::accounting

namespace quim::accounting::vouchers {

class VOUCHERWINDOW final : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  rt::Ref<data::DBFSERVER> open_own_server() override;
  void DESTROY() override;
  // Closing the window on a new voucher with nothing stored yet gives it up
  // at once; anything else goes through the framework's Esc handling.
  bool QUERYCLOSE() override;

  // ---- the framework's hooks -----------------------------------------------
  void TBINIT() override;
  void TBREAD() override;
  void TBFORMAT() override;
  void TBSHOW() override;
  bool TBFORMLOAD() override;
  bool TBFORMUNLOAD(bool saved) override;
  std::string TBVALIDATERECORD(bool final_check) override;
  void TBUPDATE(bool final_save = true) override;
  void TBDELETE(bool move = true) override;
  bool SETSCOPE(bool show_lines = true) override;
  bool TBSETFOCUS() override;
  bool GLOBALUNIQUECHECK(const rt::Usual& value, gui::Control* control, bool message,
                         const rt::Usual& order = rt::Usual()) override;
  bool UPDATELOG(const rt::Usual& trn_id, const rt::Usual& seq_no = rt::Usual(), const rt::Usual& items = rt::Usual(),
                 const rt::Usual& quantity = rt::Usual(), const rt::Usual& amount = rt::Usual()) override;
  // The line form opens under the grid as a form of its own, with its OK
  // and Cancel row.
  bool TBDETAILWINDOWATTOP() const override { return false; }
  bool TBDETAILWINDOWATTOPONGRID() const override { return false; }

  // ---- commands reached by name ---------------------------------------------
  // The framework's buttons and this form's F6, F2 and F3.
  void add_toolbar();
  // A linked line cannot be changed.
  bool line_modify();
  // Cancel, asking first when a new voucher already has saved lines.
  bool cancel();
  // The framework switches a form's Cancel off once a line is saved; the
  // voucher keeps it, since quitting a voucher with saved lines asks
  // (cancel). Otherwise Cancel goes off as usual (during OK).
  bool cancel_off();

  // ---- the form's own operations --------------------------------------------
  bool VALIDVTSERIES();
  bool TBVALID_MVHNO(const rt::Usual& value);
  void CALCTOTALS();
  void UPDATEFOOTER();
  void UPDATEREFNO(const std::string& reference, int sign);
  rt::Usual REFVALUE(const std::string& reference) const;
  bool KEYADJUSTMENT(int mode);
  bool KEYF6();
  bool UPDATENARRATION();
  bool master_code_picked();
  bool master_name_picked();
  bool type_picked();

  // ---- what the line form reads ----------------------------------------------
  std::string series() const;  // three characters
  long number() const;
  std::string number_text() const;  // six digits
  rt::Date date() const;
  rt::Date reference_date() const;
  std::string key() const { return series() + number_text(); }
  data::accounting::ACCOUNT* accounts() const;
  data::accounting::GRLEDGER* lines() const;
  rt::Ref<data::FIELDSPEC> reference_spec() const;
  const MasterRow& master() const { return row_; }
  bool has_master() const;

  std::string MSTDPART;
  std::string MACISNO;
  bool MACDRFLAG = true;
  bool MACEDIT = true;
  long MVTCRDAYS = 0;
  std::string MRVTYPE = "C";
  long MRVDEC = 0;
  std::string MRVFSNAME = "CHARACTER10";
  std::string MRVPICT = "@A";
  std::string MVSISNO1;
  gui::Dimension MABROWSERSIZE{};
  gui::Dimension JVBROWSERSIZE{};
  VoucherTotals totals;  // MDRAMOUNT and MCRAMOUNT
  std::string PVTSERIES;
  bool LCHQPRMPT = false;

 protected:
  void on_key_down(const gui::Event& e) override;

 private:
  gui::Control* ctl(const char* name) const { return control(rt::Symbol(name)); }
  rt::Usual value(const char* name) const;
  void set_value(const char* name, const rt::Usual& v);
  std::string text(const char* name) const;
  void enable(const char* name, bool on);
  void fit_grid(bool journal);
  // The lines of the voucher (master line included) locked for the save;
  // empty, or why they could not all be had.
  std::string lock_lines();
  // Removes the saved lines and header of a new voucher being given up.
  bool discard_saved_voucher();
  data::DBFSERVER* voucher_types() const { return types_.get(); }
  std::string holder() const;

  rt::Ref<data::DBFSERVER> accounts_, types_;
  rt::Ref<data::DBFSERVER> lines_;
  MasterRow row_;
  std::string default_series_ = "JV ";
};

}  // namespace quim::accounting::vouchers
