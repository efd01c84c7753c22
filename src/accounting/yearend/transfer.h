// The records of the new year: copied into the new company while the old
// one is only read, and given up by the old company afterwards, in the
// logged removal phase.
//
// Build phase (old company read under exclusive use, nothing written there):
// the stock lines and document headers dated after the closing date and the
// detail lines of those documents (and the order lines not yet invoiced) are
// copied into the new company; the carry-forward steps run; the VAT credit
// entries and the bank lines not yet reconciled are carried; the new
// company's account balances are zeroed and its copied masters trimmed.
// Each move puts its deletion on ctx.removals.
//
// Removal phase (after the new company is registered): the entries of the
// removal list are applied one table at a time, each table opened for
// exclusive use; a journal in the old folder ("YECLOSE.JNL") lists them and
// marks each one done, so that a run stopped midway is finished by the next
// closing of that company.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "accounting/yearend/closing.h"

namespace quim::accounting::yearend {

// A table file of the folder, found without regard to letter case; the
// path as named when there is none.
std::string table_path(const std::string& folder, const std::string& file);

// Copies the records of P+file dated (`date_field`) after the closing date
// into the new company's P+file, made anew with the old structure, and, when
// any arrived, lists their deletion.
StepResult TRANSRECORDSFROMPCOMPFILE(ClosingContext& ctx, const std::string& file,
                                     const std::string& date_field);
// Copies the detail lines of P+detail whose header in P+header (order `tag`)
// is not kept by the old company (absent, without number, or dated after
// the closing date) into the new company, and lists their deletion.
StepResult TRANSPCOMPDETAILRECORDS(ClosingContext& ctx, const std::string& header, const std::string& detail,
                                   const std::string& tag);
// The moves of one principal company, then its carry-forward steps.
StepResult TRANSFERRECORDS(ClosingContext& ctx, bool& new_year);
// The openings of the new company's stock tables (the old company's balances
// are rebuilt only after the removal phase).
StepResult UPDATEBALANCE(ClosingContext& ctx, bool recalc);
StepResult TRANSFERVATCREDIT(ClosingContext& ctx);
StepResult TRANSFERBANKRECN(ClosingContext& ctx);
// The new company's account balances set to zero.
StepResult zero_account_balances(ClosingContext& ctx);
// The new company's copied masters trimmed (discontinued parties unless
// they are carried, used statutory forms, verified invoice lines, supplied
// order lines).
StepResult clean_new_company(ClosingContext& ctx);
// True when the old company holds receipts dated after the closing date.
bool receipts_after_closing(const ClosingContext& ctx);

// Indexes of the tables of the new folder (all, or those of `files`).
StepResult index_new_tables(ClosingContext& ctx, const std::vector<std::string>& files = {});

// ---- the removal phase ------------------------------------------------------------

std::string journal_path(const std::string& old_dir);
// Writes the journal of the removals; 0 or errno.
int write_journal(const ClosingContext& ctx);
// The removals of an unfinished journal and how many of them are done (they
// are applied in order); false when the folder has none. `new_id` and
// `closing` receive what the journal records.
bool read_journal(const std::string& old_dir, std::vector<Removal>& entries, std::size_t& done,
                  std::string& new_id, rt::Date& closing);
// Applies one entry to the old company; the result names the table.
StepResult apply_removal(const std::string& old_dir, rt::Date closing, const Removal& r);
// Applies the entries from `done` on, in order, marking each done in the
// journal, and removes the journal when all are done. Stops at the first
// failure.
StepResult run_removals(const std::string& old_dir, rt::Date closing, const std::vector<Removal>& entries,
                        std::size_t done, const std::function<void(const std::string&)>& progress);
// True when applying the removals deletes stock lines.
bool removes_stock_lines(const std::vector<Removal>& removals);

}  // namespace quim::accounting::yearend
