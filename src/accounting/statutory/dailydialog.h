// The dialog CREATEVOUCHERWIN ("Create Voucher"): vouchers of a chosen
// type from one daily-expense template, on basis Monthly (a day of each
// ticked month of the financial year) or Daily (every day of a range but
// Sundays and holidays), with the template's amounts or a typed amount
// spread over its lines. The rules and the run are dailyvouchers.h.
//
// The dialog stays open after a run; the ticks of the month list stay for
// its life, and a daily run leaves Date From on the day after Upto, so a
// second press without changing it is refused rather than repeated.
#pragma once

#include <vector>

#include "accounting/statutory/dailyvouchers.h"
#include "ui/windows/dialogwindow.h"

namespace quim::accounting::statutory {

class CREATEVOUCHERWIN final : public ui::TBDIALOGWINDOW {
 public:
  CREATEVOUCHERWIN();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The extra argument of the list: a one-element array holding the
  // template's number. Given before the dialog is built.
  void take_extra(const rt::Usual& extra) { extra_ = extra; }

  void INIT() override;
  void POSTINIT() override;
  void SHOW() override;
  void LISTBOXSELECT(const gui::Event& e) override;
  bool TBSLEVALID_MVHVTNAME();
  // The series of the voucher type named in MVHVTNAME, shown in
  // MVHVTSERIES (blank when the name is no type's).
  void take_series();
  // Builds the month tables on first use and shows the pick list. True.
  bool PBMONTHLIST();
  // One run; false when the request is refused (nothing written).
  bool PBCREATEVOUCHER();
  bool PBEXIT();

  // The request as the dialog's fields state it.
  GenerationRequest request() const;
  // The month tables as the pick list last left them.
  std::vector<MonthRow> months() const;
  // Switches the fields of the basis shown on and the others off.
  void apply_basis();

  rt::Array MNTHARRAY;
  rt::Array MNTHRNGARRAY;
  std::uint32_t MENTRYNO = 0;

 protected:
  void on_focus_lost(gui::Control& c) override;
  void on_focus_gained(gui::Control& c) override;

 private:
  rt::Usual value(const char* name) const;
  void value(const char* name, const rt::Usual& v);
  rt::Usual extra_;
};

void register_daily_dialog_classes();

}  // namespace quim::accounting::statutory
