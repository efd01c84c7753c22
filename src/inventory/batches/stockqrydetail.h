// The detail rows of a stock query: one row per stock-movement line of a
// product (kind letter, transaction, entry, party, batch, quantities,
// scheme, rate, discount and amount), kept in memory for a grid.
//
// The four quantity columns follow SALESINBOX when the row set is built:
// texts of boxes and loose units (STCQTY, STFQTY, STRQTY, STTQTY) when
// sales work in boxes, numbers (STQTYIN, STFREEQTY, STREPLQTY, STOTQTY1)
// otherwise. The columns of the other variant do not exist; reading or
// writing one raises the run time's error, as for any unknown column.
#pragma once

#include <string_view>

#include "platform/runtime/usual.h"
#include "ui/grid/arrayserver.h"

namespace quim::inventory::batches {

class STOCKQRYDETAIL final : public ui::BARRAYSERVER {
 public:
  // The columns, reading SALESINBOX and BHNOWIDTH now; no rows.
  STOCKQRYDETAIL();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT();
  // Whether the row set was built with the box-and-loose quantity texts.
  bool boxed() const { return boxed_; }

  // Writes one row: a new one when `append`, else the current one. The
  // quantities go into the columns of the variant that SALESINBOX names at
  // this call.
  void UPDATEDATA(const rt::Usual& pk_type, bool append, const rt::Usual& kind, const rt::Usual& transaction,
                  const rt::Usual& number, const rt::Usual& date, const rt::Usual& party, const rt::Usual& batch,
                  const rt::Usual& charged, const rt::Usual& free, const rt::Usual& replacement,
                  const rt::Usual& total, const rt::Usual& rate, const rt::Usual& discount, const rt::Usual& amount,
                  const rt::Usual& product, const rt::Usual& second_series, const rt::Usual& scheme);

  // The same-named column of the current row.
  rt::Usual column(std::string_view name) { return FIELDGET(rt::Usual(name)); }
  rt::Usual column(std::string_view name, const rt::Usual& value) { return FIELDPUT(rt::Usual(name), value); }

 private:
  bool boxed_ = false;
};

// The structure STOCKQRYDETAIL is built with, as {name, type, length,
// decimals} rows, for the box setting and batch-number width given.
rt::Array stock_query_detail_structure(bool boxed, int batch_width);

void register_stock_query_detail();

}  // namespace quim::inventory::batches
