// The year-end closing run: what its steps share.
//
// The closing turns the current company into two. It reads the old company
// (every table opened for exclusive use, nothing written) and builds the next
// year's company in a temporary folder of the data root that the company list
// never shows. Only when every step has succeeded is that folder renamed to
// the new company's id and its row written into the company list. After that
// the old company gives up what moved into the new year: the steps do not
// delete anything from the old company themselves, they put what must go on
// the removal list, and the run works through that list table by table, each
// table under its own lock, with a journal in the old folder so that an
// interrupted removal can be finished by running the closing again.
//
// A step reads `OLDDIR`, writes `NEWDIR` (the temporary folder while the run
// builds), and answers with a StepResult. A failed step names itself and the
// file; the run stops, removes the temporary folder and tells the user.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace quim::accounting::yearend {

// The options of the parameter window ("Close Financial Year").
struct ClosingOptions {
  bool LRECALCPRODBAL = false;     // "Re-Calculate Product Balances  "
  bool MDISCONTINUED = false;      // "C/F Discontinued Customers     "
  bool MTRANSPKSLIP = false;       // "Transfer Pending Sales Challans"
  bool MTRANSSTOCK = true;         // "Transfer Stock as Opening Balance"
  bool MTRANSPRET = false;         // "Transfer Pending Purchase Returns"
  bool MTRANSHOLD = true;          // "Transfer Hold And Release"
  bool MTRANSCRNOTE = false;       // "Transfer Cr./Dr Note (Posting=False,Adj=False)"
  bool MTRANSUNPAIDBILLS = false;  // "Transfer Unpaid Bills of Sales Person"
};

// The settings the steps read, taken once when the run starts (so a step
// never depends on which company's settings objects happen to be loaded).
struct ClosingSettings {
  bool USENEGATIVEACTQTY = false;  // negative stock allowed
  bool MULTIGODOWN = false;        // stock held per location
  bool MULTIPCOMP = false;         // several principal companies
  bool SPOUTSTANDING = false;      // unpaid bills of salespersons offered
  std::string STOCKCTRL;           // stock-control mode
  std::string MENUITEMS;           // menu-items code
  bool CNFFLAG = false;            // company constants' CNFFLAG
  int BHNOWIDTH = 0;               // batch numbers padded to this width in keys
  rt::Date STARTFY;                // first day of the year being closed
  rt::Date ENDFY;                  // last day of the year being closed
};

// One thing the old company gives up once the new one is registered. Each
// entry is one table's work. The journal marks an entry done once it is
// applied, so that an interrupted removal, run again, goes on from the first
// entry not done; the deletions may be applied twice without harm.
struct Removal {
  enum class Kind {
    // Delete the records of `file` for which `condition` (an expression
    // over the record, e.g. DTOS(STDATE) > "20090331") is true; then pack.
    DeleteWhere,
    // Delete the detail lines of `file` whose header in `header_file`
    // (order `header_tag`, key `key` evaluated on the detail line) is
    // absent, has an empty `header_number` field or is dated (`header_date`)
    // after the closing date; then pack.
    DeleteDetailsOfMoved,
    // Add `amount` and `free_amount` to `field` and `free_field` of the
    // record of `file` found by `key` in order `order`, under its lock; a
    // record that is not there is left alone.
    AddQuantity,
  };
  Kind kind = Kind::DeleteWhere;
  std::string file;  // the table's file name in the old folder, prefix included ("ASTOCK.DBF")
  std::string condition;
  std::string header_file, header_tag, key, header_number, header_date;
  std::string order, field, free_field;
  double amount = 0, free_amount = 0;
  std::string describe() const;  // one line for the journal and the messages
};

// The outcome of one step. `ok` false stops the run; `step` and `file` say
// what failed and where, `reason` why.
struct StepResult {
  bool ok = true;
  std::string step;
  std::string file;
  std::string reason;
  static StepResult success() { return {}; }
  static StepResult failed(std::string step, std::string file, std::string reason) {
    return {false, std::move(step), std::move(file), std::move(reason)};
  }
  explicit operator bool() const { return ok; }
};

// The run's context, handed to every step.
struct ClosingContext {
  std::string OLDDIR;          // the company being closed, no trailing separator
  std::string NEWDIR;          // the new company's folder being built (temporary while the run builds)
  std::string new_id;          // the new company's id
  std::string final_dir;       // where NEWDIR goes once the build succeeded
  rt::Date MCLOSINGDATE;       // last day of the year being closed
  rt::Date new_start;          // MCLOSINGDATE + 1
  rt::Date new_end;            // same day and month as MCLOSINGDATE, a year later
  std::string PCOMP;           // principal company of the current pass; empty without several
  bool first_pcomp = true;     // this is the first principal company's pass
  ClosingOptions options;
  ClosingSettings settings;

  // The old company's stock balances of PCOMP must be rebuilt before they
  // are carried (records of the new year exist there, or a step asks it).
  bool recalc = false;

  std::vector<Removal> removals;  // what the old company gives up, in order
  // Lines for the information box "Close Data" at the end of a completed run
  // (for instance "Series <chr> cannot be year-coded: <kind> <number> not carried").
  std::vector<std::string> close_data_lines;

  // The first progress line of the parameter window; may be empty.
  std::function<void(const std::string&)> show_msg;
  // The second progress line, handed to the stock-balance rebuild; may be empty.
  std::function<void(const std::string&)> progress2;
  // The shell's status bar; may be empty.
  std::function<void(const std::string&)> status;

  void SHOWMSG(const std::string& text) const {
    if (show_msg) show_msg(text);
  }
  void STATUS(const std::string& text) const {
    if (status) status(text);
  }
  // File names of principal company PCOMP: the prefix and the name.
  std::string pfile(const std::string& name) const { return PCOMP + name; }
  // Full paths of a file in the old and in the new folder.
  std::string old_path(const std::string& file) const;
  std::string new_path(const std::string& file) const;
  // The closing date written as YYYYMMDD (for conditions and soft seeks).
  std::string closing_dtos() const;
  // The day after the closing date as YYYYMMDD.
  std::string new_start_dtos() const;
};

// The carry-forward steps. Each reads the old company, writes the new one and
// puts on ctx.removals whatever the old company must give up; none deletes
// from the old company itself. A step whose option is off returns success
// and does nothing.

// Stock carried forward: the new company's batches, expired batches, products
// and location stock get their openings (`old_company` is the recalculation
// flag: openings read from the old company's current quantities net of the
// stock lines dated after the closing date).
StepResult UPDATEBATCH(ClosingContext& ctx, bool old_company);
StepResult UPDATEEXBATCH(ClosingContext& ctx, bool old_company);
StepResult UPDATEPRODUCT(ClosingContext& ctx);
StepResult UPDATESTOCKLOCATION(ClosingContext& ctx, bool old_company);
// The old stock-movement file becomes the new company's stock history; the
// copy is checked for size.
StepResult COPYSTOCKFILE(ClosingContext& ctx, const std::string& pcomp);

// Pending sales challans; may set `new_year` (the recalculation flag).
StepResult TRANSFERPENDINGPKSLIP(ClosingContext& ctx, bool& new_year);
// Pending purchase returns and purchase order lines.
StepResult TRANSFERPURCHASERETURN(ClosingContext& ctx);
StepResult TRANSFERPENDINGPURCHORD(ClosingContext& ctx);
// Pending customer notes, unpaid bills of salespersons (per principal
// company), interest notes and issued cheques (company-wide, once).
StepResult TRANSFERPENDINGCRNOTE(ClosingContext& ctx);
StepResult TRANSFERUNPAIDBILLSOFSALESPERSON(ClosingContext& ctx);
StepResult TRANSFERPENDINGINTCRDR(ClosingContext& ctx);
StepResult TRANSFERCHEQUEISSUE(ClosingContext& ctx);
// Stock holds: re-created in the new company and their openings raised; the
// old holds, their stock lines and the raise of the old current quantities go
// on the removal list.
StepResult TRANSFERHOLDRELESE(ClosingContext& ctx);

}  // namespace quim::accounting::yearend
