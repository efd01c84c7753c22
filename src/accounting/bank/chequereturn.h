// CHEQUERETURN: a receipt whose cheque came back dishonoured is reversed by
// a voucher of the series the user picks, dated the working date: every
// line of the receipt again with the opposite amount and the same line
// number, the balances moved, and every bill link of its lines offset by an
// opposite link, so that the bills it settled are due again. The receipt
// and its links stay as they are.
//
// Promises:
//  1. A receipt is reversed once: one already reversed is not offered, and
//     a receipt chosen twice (two party lines) gets one reversing voucher.
//  2. The bills' lines the reversal moves are locked before anything is
//     written; a receipt whose lines are in use is skipped with its reason.
//  3. A voucher number is reserved before its voucher is written; one that
//     cannot be reserved, or whose lines the ledger already holds without a
//     header, stops the run.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/date.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::accounting::bank {

// A credited line of the party whose voucher debits the bank.
struct ReturnCandidate {
  std::string series, number, line, account;
  rt::Date date;
  std::string reference, narration;
  double amount = 0;
};
// The receipts of the party from `from` to `to` that debit the bank and are
// not reversed yet, in date order.
std::vector<ReturnCandidate> returnable_receipts(std::string_view bank, std::string_view party, rt::Date from,
                                                 rt::Date to);
// True when a reversing voucher of the receipt exists.
bool receipt_reversed(std::string_view series, std::string_view number);

struct ReturnRequest {
  std::string voucher_series;
  rt::Date date;
  std::string master_account;  // the voucher type's
  std::string holder;
  std::vector<ReturnCandidate> chosen;
};
struct ReturnResult {
  std::vector<std::string> vouchers;
  std::vector<std::string> skipped;  // "WD -000012: reason"
  std::string stopped;
};
ReturnResult reverse_receipts(const ReturnRequest& r);
std::string return_summary(const ReturnResult& r);

class CHEQUERETURN final : public ui::PARAMETERDATAWINDOW {
 public:
  CHEQUERETURN();
  ~CHEQUERETURN() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void SHOW() override;
  bool VOUCHERLIST();
  bool VALIDVTSERIES(bool message = true);
  bool UPDATEPARAM();
  void choice_void() { VHARRAY = rt::Array(); VHRNGARRAY = rt::Array(); candidates_.clear(); }
  void DESTROY() override;
  const ReturnResult& last_result() const { return last_; }

  std::string BANKNAME, BANKAC = std::string(7, ' '), ACNAME, ACISNO, VTSERIES = "   ";
  rt::Date DATEFROM, DATEUPTO;
  rt::Array VHARRAY, VHRNGARRAY;
  std::string VTMAC, MACHINEID;

 private:
  std::string field_text(const char* name) const;
  std::string field_code(const char* name) const;
  bool refuse(const std::string& text, const char* focus);
  std::vector<ReturnCandidate> candidates_;
  ReturnResult last_;
  rt::Ref<rt::Object> callbacks_;
};

bool open_cheque_return(gui::Window& shell);
void register_cheque_return_classes();

}  // namespace quim::accounting::bank
