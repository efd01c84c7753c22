// PDCPRINT: the list of a register's post-dated cheques and the deposit
// slip of the cheques a conversion run has just turned into vouchers.
//
// The register's Print gives the parameter window (period, "Consider Entry
// Date", "Account Wise" with a schedule and its account list, "Print
// Detail") and lists the register's cheques whose cheque date (or entry
// date) lies in the period, in cheque-date order, each with its bills when
// asked; account-wise, the ticked accounts' cheques under an account line
// each, with the account's total and a grand total. The conversion window's slip lists, under "Cheque
// Deposit Slip of " and the bank's name, exactly the cheques converted in
// that run, whatever their dates.
#pragma once

#include <string_view>
#include <vector>

#include "platform/runtime/date.h"
#include "data/dbfserver.h"
#include "report/report.h"
#include "ui/browse/table.h"

namespace quim::accounting::pdc {

class PDCPRINT final : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The register's list of `series` (parameters asked), or with `slip` the
  // deposit slip of those entries on `date` for the bank (no parameters).
  bool expose_list(std::string_view series);
  bool expose_slip(std::string_view series, const std::vector<long>& entries, rt::Date date,
                   std::string_view bank_name);

  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  bool BUTTONCLICK(gui::Control* control, ui::ParamWindowBase* window) override;
  // The schedule field left: its schedule's number taken.
  bool TBSLEVALID_MSCNAME();
  // "&Account List...": the accounts of the schedule and those below it.
  bool PBACLIST();
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;

  std::string MPDCSR = "Rp ";
  std::string BANKNAME;
  std::vector<long> PDCARRAY;  // the slip's entries
  bool LSHOWPARAM = true, LWIN = false, PRINTDT = true, CONSENTDT = false, LPRINTDTL = false, ACCWISE = false;
  rt::Array ACARRAY, ACFLGARRAY;  // the last account list: lines, and rows { code, ticked, opening balance }
  long REPACSC = 0, MSCISNO = 0;
  std::string MSCNAME;
  rt::Ref<report::TBREPORTCOL> SRNOCOL, SNOCOL, ENTDTCOL, CHQNOCOL, CHQDTCOL, BANKCOL, ACNAMECOL, CHQAMTCOL, VHNOCOL;

 private:
  void cheque_row(data::DBFSERVER& h, data::DBFSERVER* accounts, long serial);
  bool passes(data::DBFSERVER& h) const;
  void account_wise(data::DBFSERVER& h, data::DBFSERVER* accounts, data::DBFSERVER* details);
  void bill_detail(data::DBFSERVER& h, data::DBFSERVER& details);
};

// The bill number as the detail prints it: series and number in nine.
std::string printed_bill_number(std::string_view series, long number);

// Opens the cheque list of `series` ("Rp " or "Ip "), owned by the register.
bool open_cheque_list_print(ui::TBTABLE& register_window, std::string_view series);
// Prints the deposit slip of the cheques converted in one run.
bool open_deposit_slip(const rt::Ref<gui::Window>& owner, std::string_view series, const std::vector<long>& entries,
                       rt::Date date, std::string_view bank_name);

void register_cheque_print_classes();

}  // namespace quim::accounting::pdc
