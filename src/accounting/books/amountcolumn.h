// The amount column of the books: one signed ledger amount (a debit below
// zero, a credit zero or above) printed without its sign, each side as its
// flag says: "Y" plain, "B" in brackets, anything else not at all. A zero
// may print as a dash.
//
//   auto c = report.ADDCOLUMN(Symbol("CASH"), "Cash", make_ref<NUMERICFS>(10, 2), o, Symbol("BKAMTCOL"));
//   auto& a = static_cast<BKAMTCOL&>(*c);
//   a.DRAMTFLAG = "B"; a.CRAMTFLAG = "Y"; a.ZEROASDESH = true;
//   a.VALUE(Usual(-1234.5));   // "( 1234.50)" right-aligned; VALUE() still -1234.5
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/usual.h"
#include "report/column.h"

namespace quim::accounting::books {

// The text of an amount in a column `width` wide. `digits` gives the
// column's own text of a value (its text block, picture or field spec);
// it is asked only for the absolute amount. A value that is no number
// gives an empty text.
std::string book_amount_text(const rt::Usual& value, long width, bool zero_as_dash, std::string_view debit_flag,
                             std::string_view credit_flag,
                             const std::function<std::string(const rt::Usual&)>& digits);

class BKAMTCOL final : public report::TBREPORTCOL {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // The value is kept whole whichever side prints, so VALUE() reads it back.
  const rt::Usual& VALUE(const rt::Usual& value) override;
  using report::TBREPORTCOL::VALUE;
  std::string TRANSFORM(const rt::Usual& value) override;

  bool ZEROASDESH = false;
  std::string DRAMTFLAG = "Y";
  std::string CRAMTFLAG = "B";
};

}  // namespace quim::accounting::books
