// INQUIRETRANPRINT: the print of what the transaction inquiry shows.
//
// The inquiry's Print creates it with the inquiry's owner and hands it the
// inquiry window (EXPOSE). The list view prints one row per ledger line
// (the narration wrapped over further rows) with the count and the debit
// and credit totals; the summary views print the rows of the summary grid.
// Both describe the inquiry's bounds in heading lines in compressed type.
//
// Promises:
//  - The inquiry's servers are left as found: notifications resumed, the
//    remembered row current again, also when the user stops the run.
//  - An inquiry closed before the print starts prints nothing and says so.
#pragma once

#include <string>

#include "report/report.h"

namespace quim::accounting::inquiry {

class INQUIRETRANWINDOW;

class INQUIRETRANPRINT final : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The report name follows the view the window shows.
  bool EXPOSE(INQUIRETRANWINDOW& window);
  bool EXPOSE(const rt::Usual& window = {}, const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {},
              const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;
  bool INQUIRETRANS();
  bool OTHERPRINT();

  // The heading lines of the list view and of the summary views, without
  // the printer codes.
  std::vector<std::string> transaction_heading() const;
  std::vector<std::string> summary_heading() const;

  rt::Ref<INQUIRETRANWINDOW> OITW;
  bool PRINTDEBIT = true;
  bool PRINTCREDIT = true;
  rt::Ref<report::TBREPORTCOL> DATECOL, OPBALCOL, DRAMTCOL, CRAMTCOL, CLOSINGCOL, DESCCOL, VHNOCOL, REFVHNOCOL;

 private:
  long view() const;
};

void register_transaction_inquiry_print();

}  // namespace quim::accounting::inquiry
