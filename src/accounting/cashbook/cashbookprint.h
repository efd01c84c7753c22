// The cash book print, CASHBOOKPRINT: the cash book of a date range in two
// sides, the receipts on the left ("To") and the payments on the right
// ("By"), one block per date that moved the cash account, opening with the
// balance brought forward and closing with the balance carried.
//
// Promises:
//  - Every line on the cash account counts, of whatever series: the cash
//    book's entries are listed by their other account, the lines of other
//    vouchers by their voucher. Each printed closing balance is the one the
//    day form shows for that date, and the next date opens with it.
//  - The print only reads.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/accounting/account.h"
#include "data/accounting/grledger.h"
#include "platform/runtime/date.h"
#include "report/report.h"

namespace quim::accounting::cashbook {

// One printed row of a side: its text and, for an entry's first row, its
// amount.
struct SideRow {
  std::string text;
  std::optional<double> amount;
};
struct DayBlock {
  rt::Date day;
  std::vector<SideRow> to, by;
  double opening = 0, closing = 0;
};

// The blocks of the range, without a report: what START prints.
std::vector<DayBlock> cash_book_blocks(data::accounting::ACCOUNT& accounts, data::accounting::GRLEDGER& ledger,
                                       std::string_view cash, rt::Date from, rt::Date upto);
// The heading of a block: "CASH BOOK for Monday, Apr  7,2014" centred in 131.
std::string block_heading(rt::Date day);

class CASHBOOKPRINT final : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool EXPOSE(const rt::Usual& date = {}, const rt::Usual& point = {}, const rt::Usual& help = {},
              const rt::Usual& width = {}, const rt::Usual& length = {}, const rt::Usual& font = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;

  bool MPGSKIP = false;
  rt::Ref<data::accounting::ACCOUNT> OACCOUNT;
  rt::Ref<data::accounting::GRLEDGER> OGRLEDGER;
  rt::Ref<report::TBREPORTCOL> RDESCCOL, RAMTCOL, PDESCCOL, PAMTCOL;
};

// The day form's Print: the print of the day, its parameters over `owner`.
// The report is kept by the caller while its window is open.
rt::Ref<CASHBOOKPRINT> open_cash_book_print(gui::Window& owner, rt::Date day);

void register_cash_book_print();

}  // namespace quim::accounting::cashbook
