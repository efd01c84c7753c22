#include "maintenance/batchrates/instrate.h"

#include <algorithm>
#include <cstdint>

#include "data/accounting/fields.h"
#include "data/dbfserver.h"
#include "data/inventory/masters/purmas.h"
#include "maintenance/batchrates/netrate.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "util/strings.h"

namespace quim::maintenance::batchrates {

using data::accounting::number_at;
using data::accounting::text_at;
using reposting::RepairLog;
using reposting::RunProgress;
using rt::Symbol;
using rt::Usual;

double price_from_other_batches(double mrp, const std::vector<PricedBatch>& batches) {
  double scaled = 0;
  for (const PricedBatch& b : batches) {
    if (b.mrp == mrp && b.price != 0) return b.price;
    if (scaled == 0 && b.mrp != 0) scaled = b.price * (mrp / b.mrp);
  }
  return scaled;
}

namespace {

Usual obj(rt::Ref<rt::Object> o) { return Usual(std::move(o)); }

std::string other_price() {
  return settings::has_sysconst() ? util::trim(settings::sysconst().OTHPRICE) : std::string("INST.");
}

}  // namespace

InstRateResult update_institution_rates(const std::vector<std::string>& groups, RepairLog& log, RunProgress* progress,
                                        const std::function<void(std::string_view)>& on_group) {
  InstRateResult out;
  PricingTables t(true);
  if (!t.ready(log, out.stopped)) return out;
  data::DBFSERVER &pd = *t.product, &bh = *t.batch, &tx = *t.taxtype, &group = **t.group;
  for_each_group_product(pd, groups, progress, log, on_group, out, [&](const std::string& code) {
    for (bh.SEEK(Usual(code), Usual(true)); !bh.EOF_() && text_at(bh, "BHPDCODE") == code; bh.SKIP(1)) {
      if (bh.DELETED()) continue;
      const std::string no = text_at(bh, "BHNO");
      double price = 0;
      bool write = false;
      // The last purchase line, when the batch has stock.
      if (number_at(bh, "BHCURQTY") > 0 && last_purchase_line(*t.stock, code, no)) {
        const LineInvoice invoice = invoice_of_line(t);
        if (invoice.method && invoice.method->MIPFLAG) {
          price = purchase_line_rate(t, invoice, true);
          if (price > 0) write = true;
        }
      }
      // The batch's own master values, when its group's method allows.
      if (price == 0) {
        const bool found = group.SEEK(pd.FIELDGET(Usual("PDGPCODE")));
        tx.SEEK(bh.FIELDGET(Usual("BHPTXSEQNO")));
        rt::Ref<data::inventory::PMINFO> m = t.purmas->GETPMINFO(found ? text_at(group, "GPPMNAME") : std::string());
        if (!m || !m->MIPFLAG) continue;
        const double box = std::max(number_at(bh, "BHBOXSIZE"), 1.0);
        double qty = number_at(bh, "BHOPQTY") - number_at(bh, "BHOPFRQTY"), free = number_at(bh, "BHOPFRQTY");
        if (qty == 0) {
          qty = 1;
          free = 0;
        } else if (qty < 0) {
          qty = 0;
          free = 0;
        }
        const double excise = m->MTDFLAG == "A" ? number_at(bh, "BHEXDUTY") : number_at(bh, "BHEXDUTY") / box;
        price = batch_net_rate({obj(rt::Ref<rt::Object>(&tx)), obj(rt::Ref<rt::Object>(&bh)),
                                bh.FIELDGET(Usual("BHPTXSEQNO")), Usual(qty), Usual(free),
                                Usual(number_at(bh, "BHPPRICE") / box), Usual(box), Usual(excise),
                                Usual(number_at(pd, "PDPDISC")), Usual("%"), Usual(0.0), Usual("%"), Usual(0.0),
                                Usual(number_at(bh, "BHTPR") / box), Usual(0.0), Usual(), Usual(),
                                Usual(number_at(bh, "BHMRP") / box), bh.FIELDGET(Usual("BHLTI")), obj(m), Usual(true),
                                Usual(true), Usual(1.0)});
        if (price == 0) {
          // Another batch of the product, the table put back after.
          const std::int64_t here = bh.RECNO();
          std::vector<PricedBatch> others;
          for (bh.SEEK(Usual(code), Usual(true)); !bh.EOF_() && text_at(bh, "BHPDCODE") == code; bh.SKIP(1))
            if (!bh.DELETED()) others.push_back({number_at(bh, "BHMRP"), number_at(bh, "BHIPRICE")});
          bh.GOTO(here);
          price = price_from_other_batches(number_at(bh, "BHMRP"), others);
        }
        write = true;
      }
      if (!write) continue;
      const std::string name = batch_name(code, no);
      if (const std::string why = write_batch(bh, [&] { bh.FIELDPUT(Usual("BHIPRICE"), Usual(price)); });
          !why.empty()) {
        ++out.skipped;
        log.skipped(name, why);
        continue;
      }
      ++out.written;
      log.changed(name, other_price() + " price " + util::NTOCDEC(price));
    }
  });
  return out;
}

// ---------------------------------------------------------------- the task

bool UPDATEINSTRATE::SHOW(const Usual& owner) {
  return show_groups_window(owner, 1, 1, "Update " + other_price() + " Price In " + batch_caption());
}

bool UPDATEINSTRATE::UPDATEPARAM() {
  const std::vector<std::string> groups = chosen_groups();
  if (groups.empty()) return false;
  if (!confirm("UPDATING " + other_price() + " RATE IN " + upper_text(batch_caption()),
               "THIS Process Will Take\r\n   Quiet Some Time\r\nDO You Want TO Continue ?"))
    return false;
  RepairLog log("Batch Institution Rate Update");
  RunProgress progress(true, owner_window(), "Update " + other_price() + " Rate");
  result_ = update_institution_rates(groups, log, &progress, [&](std::string_view g) {
    set_progress_line("Updating " + other_price() + " Rate FOR " + std::string(g));
  });
  close_groups();
  return finish_run(progress, log, "UPDATEINSTRATE", result_, "Update " + other_price() + " Rate", "Updation Completed");
}

const rt::ClassInfo& UPDATEINSTRATE::klass() {
  static const rt::ClassInfo c = with_group_task_members(
      rt::ClassInfo("UPDATEINSTRATE").factory([] { return rt::Ref<rt::Object>(rt::make_ref<UPDATEINSTRATE>()); }));
  return c;
}

void register_institution_rate_update() { rt::register_class(UPDATEINSTRATE::klass()); }

}  // namespace quim::maintenance::batchrates
