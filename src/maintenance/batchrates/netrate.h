// The batch net-rate update: every batch of the products of the chosen
// product groups gets the net rate of its last purchase line; the other
// batches of a product follow the net-to-MRP ratio of its latest-dated
// directly priced batch. A product without such a batch keeps its batches'
// net prices and goes on the attribute list "BNR" ("Net Rate Not Updated").
//
//   RepairLog log("Batch Net Rate Update");
//   NetRateResult r = update_net_rates({"G01"}, log, &progress);
//
// Promises:
//  - Each batch is locked without waiting before it is written and
//    released right after its commit; a batch another station holds keeps
//    its net price and is journaled as skipped. Quit stops between
//    products only.
//  - The reference batch of the ratio is the directly priced batch with an
//    MRP above 0 whose invoice is latest; without one, no other batch of the
//    product changes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "maintenance/batchrates/batchrun.h"
#include "maintenance/reposting/frame.h"
#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::data {
class DBFSERVER;
}

namespace quim::maintenance::batchrates {

// `skipped` counts each batch left unpriced because another station held
// it (or the table refused it), once, whichever pass met it.
struct NetRateResult : RunOutcome {
  int direct = 0;       // batches priced from their own purchase line
  int by_ratio = 0;     // batches priced by the reference ratio
  std::vector<std::string> not_updated;  // products put on the "BNR" list
};

// The run over the groups (codes as stored), in the order given.
NetRateResult update_net_rates(const std::vector<std::string>& groups, reposting::RepairLog& log,
                               reposting::RunProgress* progress = nullptr,
                               const std::function<void(std::string_view)>& on_group = {});

// Stands the stock table (order "ST_PB") on the batch's last purchase line:
// one seek past the batch's "P" lines and one step back. False when the
// batch has none.
bool last_purchase_line(data::DBFSERVER& stock, const std::string& product, const std::string& batch);
// CALCBHNETRT with its 23 arguments, rounded to 2 decimals; 0 when it gives
// no number.
double batch_net_rate(std::vector<rt::Usual> args);

// Puts a product on an attribute list (the attribute made first when the
// master lacks it, described by its name when no description is given) or,
// with `remove`, takes it off. True.
bool UPDPDATTRIB(std::string_view product, std::string_view attribute, std::string_view name,
                 std::string_view description, bool remove);

// The task: a parameter window with "Select Group" and a progress line.
class UPDATENETRATE : public GroupRateTask {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool SHOW(const rt::Usual& owner) override;
  bool UPDATEPARAM() override;

  const NetRateResult& result() const { return result_; }

 private:
  NetRateResult result_;
};

void register_net_rate_update();

}  // namespace quim::maintenance::batchrates
