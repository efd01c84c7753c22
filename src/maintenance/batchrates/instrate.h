// The batch institution-rate update: each batch of the chosen groups'
// products gets its institution price from its last purchase line (when
// the invoice's purchase method allows institution prices), else from its
// own master values (when its group's method allows them), else from a
// batch of the same product: the same MRP first, else scaled by the MRPs.
//
// Promises: each batch is locked without waiting, written and released at
// once; one held elsewhere keeps its price and is journaled. Quit stops
// between products only.
#pragma once

#include <string>
#include <vector>

#include "maintenance/batchrates/batchrun.h"
#include "maintenance/reposting/frame.h"
#include "platform/gui/window.h"

namespace quim::maintenance::batchrates {

struct InstRateResult : RunOutcome {
  int written = 0;
};

// The price another batch of the product gives a batch of MRP `mrp`: the
// price of the first batch (in batch order) of that MRP holding one, else
// the first non-zero price scaled by the MRPs, else 0.
struct PricedBatch {
  double mrp = 0, price = 0;
};
double price_from_other_batches(double mrp, const std::vector<PricedBatch>& batches);

InstRateResult update_institution_rates(const std::vector<std::string>& groups, reposting::RepairLog& log,
                                        reposting::RunProgress* progress = nullptr,
                                        const std::function<void(std::string_view)>& on_group = {});

class UPDATEINSTRATE : public GroupRateTask {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool SHOW(const rt::Usual& owner) override;
  bool UPDATEPARAM() override;
  const InstRateResult& result() const { return result_; }

 private:
  InstRateResult result_;
};

void register_institution_rate_update();

}  // namespace quim::maintenance::batchrates
