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

#include "maintenance/reposting/frame.h"
#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::data {
class DBFSERVER;
}

namespace quim::maintenance::batchrates {

struct NetRateResult {
  int direct = 0;       // batches priced from their own purchase line
  int by_ratio = 0;     // batches priced by the reference ratio
  int skipped = 0;      // batches another station held
  std::vector<std::string> not_updated;  // products put on the "BNR" list
  bool quitted = false;
  std::string stopped;  // why the run could not start (a table missing)
  explicit operator bool() const { return stopped.empty(); }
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
class UPDATENETRATE : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Ref<rt::Object> OPARAMWIN;
  rt::Ref<rt::Object> GROUPTBL;
  rt::Array GPARRAY, GPRNGARRAY;

  bool SHOW(const rt::Usual& owner);
  void POSTINIT();
  bool PBGPLIST();
  bool UPDATEPARAM();

  const NetRateResult& result() const { return result_; }

 private:
  void close_groups();
  rt::Ref<rt::Object> owner_;
  NetRateResult result_;
};

void register_net_rate_update();

}  // namespace quim::maintenance::batchrates
