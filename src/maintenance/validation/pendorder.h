// POBALVALID: the due quantity of every line of the customers' pending
// orders recomputed from the stock lines.
//
// The due quantity of an order line is what the order's own document line
// asks for (ordered less charged less free), less the cancelled quantity,
// less what lines of other documents linked to the order line (STOSEQNO)
// have delivered: charged plus whole free units, counted in the stock
// table's document order until the due quantity is reached (the line that
// reaches it still counts). Order lines without a sequence number are
// deleted.
//
// Promises:
//  - Each order line is written or deleted under its own record lock; a
//    line another station holds keeps what it had, is journaled and listed.
//  - Lines of the order's own document never count as deliveries, and
//    neither do lines of other documents with the same entry number.
//  - "REPAIR.LOG" gets a line per order line changed, deleted or left, and
//    the counts; the run is recorded once in the transaction log.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/object.h"

namespace quim::gui {
class Window;
}
namespace quim::maintenance::reposting {
class RepairLog;
}

namespace quim::maintenance::validation {

struct PendingOrderOutcome {
  int changed = 0;                // order lines given a new due quantity
  int deleted = 0;                // order lines without a sequence number deleted
  std::vector<std::string> left;  // order lines left because another station held them
};

// The run without questions over the current company's PORDER and STOCK.
PendingOrderOutcome validate_pending_orders(reposting::RepairLog* log = nullptr);

class POBALVALID : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // Asks first; false when the user declined. The window gets the
  // progress texts in its status line.
  bool SHOW(gui::Window* window);
};

void register_pending_order_validation();

}  // namespace quim::maintenance::validation
