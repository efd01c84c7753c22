// The depreciation chart print DEPPRINT: one row for each line of a chart
// (series and entry number), with the asset account's print name, the
// gross block, the depreciation and the net block, and a totals row. It
// reads the lines as they were stored and does no arithmetic besides the
// totals; the captions carry the company's financial-year dates.
//
// Promises:
//  - Only the lines of the chart asked for print, numbered from 1; a chart
//    without lines prints its headings and a totals row of zeros.
//  - The tables it opens are closed when the run ends, however it ends.
#pragma once

#include <string>

#include "report/report.h"

namespace quim::accounting::statutory {

class DEPPRINT final : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The entry number and the series of the chart to print.
  bool EXPOSE(const rt::Usual& number = {}, const rt::Usual& series = {}, const rt::Usual& = {},
              const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DEFINECOLUMNS() override;
  bool START() override;

  long MDEPNO = 0;
  std::string MSR;
  rt::Ref<report::TBREPORTCOL> SNOCOL, PARTCOL, BALCOL, ADDCOL, DEDUCTCOL, ASONCOL, ITDEPCOL1, ITDEPCOL2, DEDADJCOL,
      TOTALCOL, WDVCOL1, WDVCOL2, RATECOL;
};

void register_depreciation_print();

}  // namespace quim::accounting::statutory
