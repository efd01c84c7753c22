#include "maintenance/validation/pendorder.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/gui/shell_window.h"
#include "platform/gui/window.h"
#include "maintenance/reposting/frame.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::maintenance::validation {

using rt::Usual;

namespace {

std::string stored(data::DBFSERVER& t, const char* field) { return rt::text_or_empty(t.FIELDGET(Usual(field))); }
double number(data::DBFSERVER& t, const char* field) { return rt::number_or_zero(t.FIELDGET(Usual(field))); }
long whole(data::DBFSERVER& t, const char* field) { return static_cast<long>(std::llround(number(t, field))); }

data::OpenedTable<data::DBFSERVER> open_named(const char* cls, const char* order) {
  data::OpenAs how;
  how.order = Usual(order);
  how.optional = true;
  return data::OpenedTable<data::DBFSERVER>(data::create_table(rt::Symbol(cls), data::unopened()), how);
}

// A stock line linked to an order line, as the run needs it.
struct Linked {
  std::string document;  // STSR + STSERIES
  long seqno = 0;
  double ordered = 0, charged = 0, free = 0;
};

std::string order_label(long seqno) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "PORDER %06ld", seqno);
  return buf;
}

// The window's status line, as the main window shows progress (kind 3).
void status(gui::Window* w, std::string_view text) {
  if (!w) return;
  const rt::Symbol method("STATUSMESSAGE");
  if (w->has_method(method)) {
    w->send(method, {Usual(std::string(text)), Usual(3)});
  } else if (auto* s = dynamic_cast<gui::ShellWindow*>(w)) {
    s->set_status_message_text(text);
  } else {
    w->status_message(text);
  }
}

}  // namespace

PendingOrderOutcome validate_pending_orders(reposting::RepairLog* log) {
  PendingOrderOutcome out;
  data::OpenedTable<data::DBFSERVER> order = open_named("PORDER", "PO_IN");
  data::OpenedTable<data::DBFSERVER> stock = open_named("STOCK", "ST_NO");
  if (!order) return out;

  // The stock lines that carry an order link, in document order.
  std::unordered_map<long, std::vector<Linked>> by_order;
  if (stock)
    for (stock->GOTOP(); !stock->EOF_(); stock->SKIP()) {
      const long link = whole(*stock, "STOSEQNO");
      if (link == 0) continue;
      by_order[link].push_back({stored(*stock, "STSR") + stored(*stock, "STSERIES"), whole(*stock, "STSEQNO"),
                                number(*stock, "STQTYOUT"), number(*stock, "STQTYIN"), number(*stock, "STFREEQTY")});
    }

  std::vector<std::int64_t> records;
  for (order->GOTOP(); !order->EOF_(); order->SKIP()) records.push_back(order->RECNO());
  for (std::int64_t rec : records) {
    order->GOTO(rec);
    if (order->EOF_() || order->DELETED()) continue;
    const long seqno = whole(*order, "POSEQNO");
    const std::string label = order_label(seqno);
    reposting::DocumentLock lock;
    if (seqno == 0) {
      if (!lock.hold(*order, rec)) {
        out.left.push_back("record " + std::to_string(rec));
        if (log) log->skipped("PORDER record " + std::to_string(rec), lock.refusal());
        continue;
      }
      order->GOTO(rec);
      if (whole(*order, "POSEQNO") != 0) continue;  // numbered meanwhile
      order->DELETE_();
      order->COMMIT();
      ++out.deleted;
      if (log) log->changed("PORDER record " + std::to_string(rec), "order line without a sequence number deleted");
      continue;
    }
    std::string document = stored(*order, "POINVSR");
    const long invoice = whole(*order, "POINVNO");
    if (invoice == 0 || util::trim(document).empty()) continue;
    document.resize(2, ' ');

    const auto found = by_order.find(seqno);
    if (found == by_order.end()) continue;
    const std::vector<Linked>& lines = found->second;
    const Linked* own = nullptr;
    for (const Linked& l : lines)
      if (l.document == document && l.seqno == invoice) {
        own = &l;
        break;
      }
    if (!own) continue;  // the document holds no line of this order
    const double due = own->ordered - own->charged - own->free - number(*order, "POCANCLQTY");
    double delivered = 0;
    for (const Linked& l : lines) {
      if (delivered >= due) break;
      if (l.seqno == invoice) continue;
      delivered += l.charged + std::trunc(l.free);
    }
    const double now = due - delivered;

    if (!lock.hold(*order, rec)) {
      out.left.push_back(label);
      if (log) log->skipped(label, lock.refusal());
      continue;
    }
    order->GOTO(rec);
    if (std::fabs(number(*order, "PODUEQTY") - now) < 0.005) continue;
    order->FIELDPUT(Usual("PODUEQTY"), Usual(now));
    order->COMMIT();
    ++out.changed;
    if (log) log->changed(label, "due quantity " + util::trim(std::to_string(static_cast<long>(std::llround(now)))));
  }
  return out;
}

bool POBALVALID::SHOW(gui::Window* window) {
  if (!util::yes_no_box("Pending Order Validation", "Do You Want To Validate Pending Orders ?")) return false;
  status(window, "Please Wait...");
  reposting::RepairLog log("Pending Order Validation");
  const PendingOrderOutcome out = validate_pending_orders(&log);
  log.close("POBALVALID");
  status(window, "Completed...");
  if (!out.left.empty()) {
    std::string text = "These order lines are in use at another station and were left as they were:";
    for (const std::string& l : out.left) text += "\r\n" + l;
    util::warning_box("Pending Order Validation", text);
  }
  if (!log.failure().empty()) util::warning_box("Pending Order Validation", log.failure());
  return true;
}

const rt::ClassInfo& POBALVALID::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("POBALVALID")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<POBALVALID>()); })
          .method("SHOW", [](rt::Object& o, Args a) {
            gui::Window* w = nullptr;
            if (!a.empty() && a[0].is_object()) w = dynamic_cast<gui::Window*>(a[0].as_object().get());
            return Usual(static_cast<POBALVALID&>(o).SHOW(w));
          });
  return c;
}

void register_pending_order_validation() { rt::register_class(POBALVALID::klass()); }

}  // namespace quim::maintenance::validation
