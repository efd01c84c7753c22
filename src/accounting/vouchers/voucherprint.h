// The voucher print, VOUCHERPRINT: the vouchers of one series between two
// numbers, each a document of its own: the voucher type's name, number,
// reference and date, the master account; a line per ledger line with its
// amount (Dr/Cr, or in debit and credit columns for a type without a
// master account) and optionally its reference and narration; the bill
// adjustments, the voucher narration, the amount in words, the totals, the
// company's name and the signature row. Started from the voucher list for
// the voucher under its cursor; the user may widen the number range or keep
// to the vouchers that touch one account before it runs.
//
// A voucher type with a print code block of its own (VTWPRNBLOC) prints the
// whole run through it instead; the print is closed after it.
//
// Promises:
//  - Only the voucher's master line (line Chr(128)+Chr(128)) is left out
//    of the printed lines; it counts in the debit and credit totals that
//    give the words and the unbalanced mark.
//  - The font face, family and size, the left margin and the page margin
//    are kept per user under "Vouch.REP" and offered again.
//  - Tables are read shared and never written.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/opened_table.h"
#include "report/report.h"
#include "ui/browse/table.h"

namespace quim::accounting::vouchers {

class VOUCHERPRINT : public report::TBWINREPORT {
 public:
  VOUCHERPRINT();
  ~VOUCHERPRINT() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The series and the number of the voucher to start from (its header's
  // VHVTSERIES and VHNO); the saved fonts and margins come back, then the
  // parameter window "Voucher Printing".
  bool EXPOSE(const rt::Usual& series = {}, const rt::Usual& number = {}, const rt::Usual& help = {},
              const rt::Usual& width = {}, const rt::Usual& length = {}, const rt::Usual& font = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool SETDEFAULTVALUES(bool first_time) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;
  bool DETAILLINE(const std::string& particulars, double amount, double debit, double credit,
                  const std::string& reference);

  // One link of the voucher's lines: the linked series and number, the
  // amount and the remark.
  struct LinkInfo {
    std::string series, number;
    double amount = 0;
    std::string remark;
  };
  std::vector<LinkInfo> GETLINKINFO(const std::string& series, const std::string& number);
  // The type of MVSR: its name, master account, narration flags and
  // reference prompt (DRAWWINDOW starts with it).
  void read_voucher_type();

  long MFROMNO = 0;
  long MTONO = 0;
  std::string MPRNACISNO = std::string(7, ' ');
  std::string MPRNACNAME;
  bool PRINTRVNO = false;
  std::string MVSR;
  std::string MRVPROMPT;
  std::string MVTACISNO;
  bool MPRNPART = true;
  bool MPRNEPART = false;
  bool MPRINTADJ = false;
  std::string MVTNAME;

 private:
  void print_voucher();
  void adjustment_block(const std::vector<LinkInfo>& links);
  bool touches_account(const std::string& series, const std::string& number);

  using Table = data::OpenedTable<data::DBFSERVER>;
  std::unique_ptr<Table> ledger_, headers_, types_, accounts_;
  rt::Ref<report::TBREPORTCOL> DESCCOL, AMTCOL, VHNOCOL, DRAMTCOL, CRAMTCOL;
};

// The saved parameters' key.
inline constexpr const char* kVoucherPrintKey = "Vouch.REP";

// Opens the print of one series from `number` on, its parameters shown
// over the list. The report lives as long as its parameter window.
bool open_voucher_print(ui::TBTABLE& list, std::string_view series, long number);

void register_voucher_print_classes();

}  // namespace quim::accounting::vouchers
