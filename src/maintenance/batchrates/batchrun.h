// What the batch rate updates share: the outcome every run ends with, the
// tables a pricing run reads and the purchase line it prices from, the walk
// over the chosen groups' products, the write of one batch under its own
// lock, and the task's window and closing box.
//
//   PricingTables t(false);
//   if (!t.ready(log, out.stopped)) return out;
//   for_each_group_product(*t.product, groups, progress, log, on_group, out, [&](const std::string& code) {
//     ...
//     if (const std::string why = write_batch(*t.batch, [&] { ... }); !why.empty()) log.skipped(name, why);
//   });
//
// Promises:
//  - Quit is asked before each product of the walk, never inside one: the
//    products walked are whole and the rest are not touched; a stop is
//    journaled once.
//  - write_batch takes the batch's current record without waiting for
//    another station and releases it right after the commit; a record it
//    cannot have, or whose values the table refuses, is left as it was.
//  - An error of the file layer (a full disk, a damaged index) while a
//    unit is worked on stops the run there: the batches written so far
//    stay written, each whole, the unit is journaled as refused with the
//    error, and the outcome names the unit and the error.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/dbfserver.h"
#include "data/inventory/masters/purmas.h"
#include "data/opened_table.h"
#include "maintenance/reposting/frame.h"
#include "platform/gui/window.h"
#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::ui {
class PARAMETERWINDOW;
}

namespace quim::maintenance::batchrates {

// What every run ends with; each run's result adds its own counts.
struct RunOutcome {
  int skipped = 0;       // batches left as they were: held by another station or refused
  bool quitted = false;  // the user stopped the run between products (records)
  std::string stopped;   // why the run could not start (a table missing), or where an error stopped it
  explicit operator bool() const { return stopped.empty(); }
};

// ---------------------------------------------------------------- small helpers

using Table = data::OpenedTable<data::DBFSERVER>;

// A server of the table, made but not opened.
rt::Ref<data::DBFSERVER> unopened_table(const char* name);
std::string upper_text(std::string s);
// The settings' caption for batches, trimmed ("Batch No." without settings).
std::string batch_caption();
// A batch as the journal names it: product/batch, both trimmed.
std::string batch_name(std::string_view product, std::string_view batch);

// Asks for Quit before the next product (record): true, with the stop
// journaled, when the user asked to stop.
bool stop_asked(reposting::RunProgress* progress, reposting::RepairLog& log);

// Locks the batch table's current record without waiting, puts the values
// and commits; empty when written, else why not (the record unchanged).
// An error of the file layer is passed on, the values not written thrown
// away.
std::string write_batch(data::DBFSERVER& batch, const std::function<void()>& fill);

// Works one unit of the run (a product, a batch record). False, with the
// unit journaled as refused and `out.stopped` naming it, when an error of
// the file layer stopped the work.
bool guarded(RunOutcome& out, reposting::RepairLog& log, std::string_view unit, const std::function<void()>& work);

// ---------------------------------------------------------------- pricing from purchase lines

// The tables a pricing run reads, in the orders it walks them; the batch
// table is the one written. `with_groups` adds the group table.
struct PricingTables {
  explicit PricingTables(bool with_groups);
  PricingTables(const PricingTables&) = delete;
  PricingTables& operator=(const PricingTables&) = delete;

  // All tables open; otherwise `why` says which failed and the journal
  // has it as refused.
  bool ready(reposting::RepairLog& log, std::string& why) const;

  Table pihdr, product, batch, taxtype, stock;
  std::optional<Table> group;
  data::OpenedTable<data::inventory::PURMAS> purmas;
};

// The purchase invoice of the stock line the stock table stands on, with
// the tax-type table stood on the line's tax type. A line whose header is
// missing has the default purchase method, no discount and no date.
struct LineInvoice {
  bool found = false;
  rt::Ref<data::inventory::PMINFO> method;
  rt::Date date;
  double discount = 0;
};
LineInvoice invoice_of_line(PricingTables& t);

// The net rate of that purchase line for the batch table's current batch
// (CALCBHNETRT, rounded to 2 decimals). `institution` prices for the
// institution price: the line's own box size, no scheme discount, and the
// free goods kept out of the divisor.
double purchase_line_rate(PricingTables& t, const LineInvoice& invoice, bool institution);

// Walks the products of each group (codes as stored, in the order given)
// in the product table's group order: `on_group` hears each group, the
// progress each product, and Quit is asked before each product. The walk
// ends early with `out.quitted` when the user stopped it, or with
// `out.stopped` when an error did (guarded).
void for_each_group_product(data::DBFSERVER& product, const std::vector<std::string>& groups,
                            reposting::RunProgress* progress, reposting::RepairLog& log,
                            const std::function<void(std::string_view)>& on_group, RunOutcome& out,
                            const std::function<void(const std::string&)>& each);

// ---------------------------------------------------------------- the tasks

// The window and the closing of a batch rate task. Each task registers its
// own class (no superclass by name).
class BatchRateTask : public rt::Object {
 public:
  rt::Ref<rt::Object> OPARAMWIN;

 protected:
  // Makes the parameter window owned by `owner`, for the task's rows.
  ui::PARAMETERWINDOW& begin_window(const rt::Usual& owner);
  // Lays the window out under `title` at (0, 0), the task owning its
  // events, and runs it; what the window's SHOW answers.
  bool show_window(std::string_view title);
  ui::PARAMETERWINDOW* window() const;
  rt::Ref<gui::Window> owner_window() const;

  // The run's end: the progress window closed, the journal closed with
  // the task's record, then the closing box (`head`, the stop, the counts,
  // `extra` lines, and where the journal is when something was left or
  // stopped, or `see_journal` asks), or the error box of a run that could
  // not start or was stopped by an error, with the counts and the
  // journal. True when the run went through.
  bool finish_run(reposting::RunProgress& progress, reposting::RepairLog& log, std::string_view trn_id,
                  const RunOutcome& r, std::string_view caption, std::string_view head, std::string_view extra = {},
                  bool see_journal = false);

  rt::Ref<rt::Object> owner_;
};

// The closing box's text of a batch rate run.
std::string closing_text(std::string_view head, const RunOutcome& r, const reposting::RepairLog& log,
                         std::string_view extra = {}, bool see_journal = false);

// A task over the products of the groups the user ticks: "Select Group"
// and a progress line on its window.
class GroupRateTask : public BatchRateTask {
 public:
  rt::Ref<rt::Object> GROUPTBL;
  rt::Array GPARRAY, GPRNGARRAY;

  virtual bool SHOW(const rt::Usual& owner) = 0;
  virtual bool UPDATEPARAM() = 0;
  // The progress line in bold.
  void POSTINIT();
  // A fresh group list with nothing ticked; its arrays replace both.
  bool PBGPLIST();

 protected:
  // Opens the group table, adds the button and the progress line at
  // `row`/`col` (the line a row below), shows the window and closes the
  // group table when it ends.
  bool show_groups_window(const rt::Usual& owner, long row, long col, std::string_view title);
  // The ticked groups' codes; none after the error box that asks for one.
  std::vector<std::string> chosen_groups() const;
  // The question before the run; No closes the group table and the window.
  bool confirm(std::string_view caption, std::string_view text);
  void set_progress_line(std::string_view text);
  void close_groups();
};

// The class-info members a group task shares: SHOW, POSTINIT, PBGPLIST,
// UPDATEPARAM and the two group arrays by name.
rt::ClassInfo&& with_group_task_members(rt::ClassInfo&& c);

}  // namespace quim::maintenance::batchrates
