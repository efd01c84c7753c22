// The batch tax-type update: the product's purchase and sales tax types
// copied into its batches, live and expired, either into every batch or
// only where a batch's tax type is blank.
//
// Promises:
//  - Each batch is locked without waiting, written and released at once;
//    one another station holds keeps its tax types and is journaled.
//  - Quit stops between products only.
#pragma once

#include <string>

#include "maintenance/batchrates/batchrun.h"
#include "maintenance/reposting/frame.h"
#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::maintenance::batchrates {

struct TaxTypeResult : RunOutcome {
  int written = 0;   // batch records committed
};

// The tax types a batch is given: with `all` the product's, else (with
// `blank`) the product's only where the batch's own is blank.
struct TaxPair {
  std::string purchase, sales;
};
TaxPair batch_tax_types(const TaxPair& batch, const TaxPair& product, bool all, bool blank);

TaxTypeResult update_batch_tax_types(bool all, bool blank, reposting::RepairLog& log,
                                     reposting::RunProgress* progress = nullptr);

class UPDATEBATCH : public BatchRateTask {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool MALL = false, MBLANK = false;

  bool SHOW(const rt::Usual& owner);
  // Ticking "Replace All" clears and disables "Replace Only Blank".
  void BUTTONCLICK();
  bool UPDATEPARAM();
  const TaxTypeResult& result() const { return result_; }

 private:
  TaxTypeResult result_;
};

void register_batch_tax_type_update();

}  // namespace quim::maintenance::batchrates
