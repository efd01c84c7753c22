#include "maintenance/batchrates/netrate.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "accounting/postingtools.h"
#include "accounting/purchaseline.h"
#include "data/accounting/fields.h"
#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/symbol.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::maintenance::batchrates {

using accounting::open_in;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using reposting::DocumentLock;
using reposting::RepairLog;
using reposting::RunProgress;
using rt::Symbol;
using rt::Usual;

namespace {

double div0(double a, double b) { return b == 0 ? 0.0 : a / b; }

struct Reference {
  std::string batch;
  double mrp = 0, rate = 0, box = 1;
  rt::Date date;
};

}  // namespace

bool last_purchase_line(data::DBFSERVER& stock, const std::string& product, const std::string& batch) {
  stock.SEEK(Usual(product + batch + "Q"), Usual(true));
  if (stock.EOF_())
    stock.GOBOTTOM();
  else
    stock.SKIP(-1);
  if (stock.EOF_() || stock.BOF() || stock.DELETED()) return false;
  return text_at(stock, "STSR") == "P" && text_at(stock, "STPDCODE") == product && text_at(stock, "STBHNO") == batch;
}

double batch_net_rate(std::vector<Usual> a) {
  const rt::FunctionInfo* f = rt::find_function(Symbol("CALCBHNETRT"), rt::Trust::Program);
  if (!f) {
    accounting::register_purchase_line_functions();
    f = rt::find_function(Symbol("CALCBHNETRT"), rt::Trust::Program);
  }
  if (!f) return 0;
  const Usual r = f->fn(std::span<Usual>(a));
  return r.is_number() ? money::round2(r.as_double()) : 0.0;
}

bool UPDPDATTRIB(std::string_view product, std::string_view attribute, std::string_view name,
                 std::string_view description, bool remove) {
  Table list(unopened_table("ATLIST"), open_in("AL_ATPD"));
  if (!list) return true;
  const std::string key = padded(attribute, 3) + padded(product, 12);
  const bool found = list->SEEK(Usual(key)) && !list->DELETED();
  if (!found && !remove) {
    {
      Table master(unopened_table("ATTRIBS"), open_in("AT_CD"));
      if (master && !master->SEEK(Usual(padded(attribute, 3))))
        data::accounting::append_row(*master, "The attribute could not be added.", [&] {
          master->FIELDPUT(Usual("ATCODE"), Usual(std::string(attribute)));
          master->FIELDPUT(Usual("ATNAME"), Usual(std::string(name)));
          master->FIELDPUT(Usual("ATDESC"), Usual(std::string(description.empty() ? name : description)));
        }, "ATTRIBS");
      if (master) master->COMMITANDUNLOCK();
    }
    data::accounting::append_row(*list, "The product could not be listed.", [&] {
      list->FIELDPUT(Usual("ALATCODE"), Usual(std::string(attribute)));
      list->FIELDPUT(Usual("ALPDCODE"), Usual(std::string(product)));
    }, "ATLIST");
    list->COMMITANDUNLOCK();
  } else if (found && remove) {
    DocumentLock lock;
    if (lock.hold(*list)) list->DELETE_();
  }
  return true;
}

NetRateResult update_net_rates(const std::vector<std::string>& groups, RepairLog& log, RunProgress* progress,
                               const std::function<void(std::string_view)>& on_group) {
  NetRateResult out;
  PricingTables t(false);
  if (!t.ready(log, out.stopped)) return out;
  data::DBFSERVER& bh = *t.batch;
  auto each_batch = [&](const std::string& code, const std::function<void(const std::string& no)>& fn) {
    for (bh.SEEK(Usual(code), Usual(true)); !bh.EOF_() && text_at(bh, "BHPDCODE") == code; bh.SKIP(1))
      if (!bh.DELETED()) fn(text_at(bh, "BHNO"));
  };
  for_each_group_product(*t.product, groups, progress, log, on_group, out, [&](const std::string& code) {
    std::vector<Reference> refs;
    // The batches another station held, and why; each is journaled once,
    // after the ratio pass has had its try.
    std::map<std::string, std::string> held;
    bool undirected = false;
    each_batch(code, [&](const std::string& no) {
      bool priced = false;
      if (last_purchase_line(*t.stock, code, no)) {
        const LineInvoice invoice = invoice_of_line(t);
        const double rate = purchase_line_rate(t, invoice, false);
        if (rate > 0) {
          const std::string why = write_batch(bh, [&] { bh.FIELDPUT(Usual("BHNPRICE"), Usual(rate)); });
          if (why.empty()) {
            log.changed(batch_name(code, no), "net price " + util::NTOCDEC(rate));
            refs.push_back({no, number_at(bh, "BHMRP"), rate, std::max(number_at(bh, "BHBOXSIZE"), 1.0), invoice.date});
            priced = true;
            ++out.direct;
          } else {
            held[no] = why;
          }
        }
      }
      if (!priced) undirected = true;
    });
    // The reference: the latest invoice among the directly priced batches
    // that carry an MRP (a batch without one gives no ratio).
    const Reference* ref = nullptr;
    for (const Reference& r : refs)
      if (r.mrp > 0 && (!ref || ref->date < r.date)) ref = &r;
    if (undirected && ref) {
      const double ratio = div0(div0(ref->rate, ref->box), div0(ref->mrp, ref->box));
      each_batch(code, [&](const std::string& no) {
        if (std::any_of(refs.begin(), refs.end(), [&](const Reference& r) { return r.batch == no; })) return;
        const double price = money::round2(number_at(bh, "BHMRP") * ratio);
        const std::string why = write_batch(bh, [&] { bh.FIELDPUT(Usual("BHNPRICE"), Usual(price)); });
        if (why.empty()) {
          log.changed(batch_name(code, no), "net price " + util::NTOCDEC(price));
          held.erase(no);
          ++out.by_ratio;
        } else {
          held[no] = why;
        }
      });
    }
    for (const auto& [no, why] : held) {
      ++out.skipped;
      log.skipped(batch_name(code, no), why);
    }
    const bool listed = undirected && !ref;
    if (listed) {
      out.not_updated.push_back(util::trim(code));
      log.note(util::trim(code) + ": no batch priced from a purchase line; net prices kept, listed as \"BNR\"");
    }
    UPDPDATTRIB(code, "BNR", "Net Rate Not Updated", "", !listed);
  });
  return out;
}

// ---------------------------------------------------------------- the task

bool UPDATENETRATE::SHOW(const Usual& owner) {
  return show_groups_window(owner, 2, 2, "Update Net Rate In Batch On Basis Of Last Purchase");
}

bool UPDATENETRATE::UPDATEPARAM() {
  const std::vector<std::string> groups = chosen_groups();
  if (groups.empty()) return false;
  if (!confirm("UPDATING NET RATE IN " + upper_text(batch_caption()),
               "This Process Will Take\r\n   Quiet Some Time\r\nDo You Want To Continue ?"))
    return false;
  RepairLog log("Batch Net Rate Update");
  RunProgress progress(true, owner_window(), "Update Net Rate");
  result_ = update_net_rates(groups, log, &progress,
                             [&](std::string_view g) { set_progress_line("Updating Net Rate for " + std::string(g)); });
  close_groups();
  std::string listed;
  if (!result_.not_updated.empty())
    listed = std::to_string(result_.not_updated.size()) + " product(s) listed as \"Net Rate Not Updated\"";
  return finish_run(progress, log, "UPDATENETRATE", result_, "Update Net Rate", "Updation Completed", listed,
                    !listed.empty());
}

const rt::ClassInfo& UPDATENETRATE::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c = with_group_task_members(
      rt::ClassInfo("UPDATENETRATE")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<UPDATENETRATE>()); })
          .method("UPDPDATTRIB", [](rt::Object&, Args a) {
            auto t = [&](std::size_t i) { return rt::arg(a, i).is_string() ? rt::arg(a, i).str() : std::string(); };
            return Usual(UPDPDATTRIB(t(0), t(1), t(2), t(3), rt::arg(a, 4).is_logic() && rt::arg(a, 4).as_logic()));
          }));
  return c;
}

void register_net_rate_update() { rt::register_class(UPDATENETRATE::klass()); }

}  // namespace quim::maintenance::batchrates
