// TDSREGISTER: the register of tax deducted at source over a date range,
// "TDS Return (From ... Upto ...)": one row per TDS entry in order of date,
// then party code, with the deductee's PAN, name and place, the payment,
// the tax, the challan and the bank; the totals; then the challan details
// (bank, BSR code, challan, deposit date and tax of every entry) with
// their total.
//
// Opened by the main window's TDSREGISTER and by Ctrl+T in the certificate
// list.
//
// Promises:
//  - The entries are read and sorted in memory; the shared index file of
//    the entries is not touched.
//  - Only the tax itself is registered, without the cesses; the rate shows
//    "10.00%" for every entry, as the return asks.
//  - An entry whose party, address or bank is missing still prints, with
//    those values empty.
#pragma once

#include <string>
#include <vector>

#include "report/fmtdoc/fmtreport.h"
#include "data/dbfserver.h"
#include "platform/runtime/date.h"

namespace quim::accounting::statutory {

// One row of the register.
struct RegisterRow {
  rt::Date date;          // TDSDATE
  std::string party;      // ACISNO
  std::string bank_code;  // WDACISNO
  double paid = 0;        // WDAMOUNT
  double tds = 0;         // TDSAMT
  std::string challan;    // TRNCHLNNO
  std::string bsr;        // BSRCODE
  rt::Date deposited;     // DEPOSITDT
  std::int64_t recno = 0;
};

// The entries dated from..upto in the register's order: date, then party
// code, then record order (`entries` is a TDSDTL server; its order and
// position are kept).
std::vector<RegisterRow> register_rows(data::DBFSERVER& entries, rt::Date from, rt::Date upto);

class TDSREGISTER : public report::fmtdoc::TBWINFMTREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool EXPOSE(const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {},
              const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;
  bool PRINTDETAILLINE(const rt::Usual& serial = {}, const rt::Usual& pan = {}, const rt::Usual& name = {},
                       const rt::Usual& place = {}, const rt::Usual& paid_on = {}, const rt::Usual& paid = {},
                       const rt::Usual& rate = {}, const rt::Usual& tds = {}, const rt::Usual& challan = {},
                       const rt::Usual& deposited = {}, const rt::Usual& bank = {}, const rt::Usual& section = {});

  rt::Ref<data::DBFSERVER> TDSDTL;
  rt::Ref<report::TBREPORTCOL> SRNOCOL, PANNOCOL, PARTYCOL, ADDRESSCOL, DATEPCOL, AMTPAIDCOL, RATECOL, AMTTDSCOL,
      CHALLANCOL, DATEBCOL, BANKCOL, UNDERCOL;

  // The challan total of the last run.
  double challan_total() const { return challan_total_; }

 private:
  void open_entries();
  double challan_total_ = 0;
  bool entries_missing_ = false;
  std::string entries_failure_;
};

void register_tds_register_class();

}  // namespace quim::accounting::statutory
