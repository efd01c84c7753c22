// The writers of the outside accounting product's import files: the
// masters (currency, a group per schedule, a ledger per account), the
// vouchers of a series, the invoice postings of a series and the
// collection receipts of a date range. Each appends messages to an open
// TallyFile between the envelope's head and tail, which the export run
// writes once per file; each only reads the tables.
//
// A table that cannot be read throws TallyError naming it; a missing table
// is an empty one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "accounting/interchange/tallyxml.h"

namespace quim::accounting::interchange {

// ---- masters ------------------------------------------------------------------------

struct TallySchedule {
  long number = 0;          // SCISNO
  std::string name;         // SCNAME as stored
  std::string code;         // SCCODE
  long parent = 0;          // SCMISNO
  std::string nature;       // SCBSFLAG
};
// The schedules in number order; throws TallyError when the table cannot
// be read.
std::vector<TallySchedule> load_tally_schedules();

// The parent group and bill-wise flag of a ledger whose cleaned schedule
// name is `group`: the first of the rules (sales, purchases, debtors,
// creditors) that matches, else the group itself and "No".
struct LedgerParent {
  std::string parent;
  std::string bill_wise;
};
LedgerParent ledger_parent(std::string_view group);

// The currency, the groups and the ledgers, messages only (the caller
// writes the envelope with the report name "All Masters").
void write_tally_masters(TallyFile& file, const TallySettings& settings, const std::vector<TallySchedule>& schedules,
                         const TallyAccounts& accounts);
// The ledger messages alone.
void EXPACCOUNT(TallyFile& file, const TallySettings& settings, const std::vector<TallySchedule>& schedules,
                         const TallyAccounts& accounts);

// ---- vouchers --------------------------------------------------------------------------

// The product's voucher-type name of a series ("Journal", "Payment",
// "Receipt", "Sales", "Purchase").
std::string GETVHNAME(std::string_view series);
// The fixed REMOTEID prefix of a series' vouchers: the journal prefix, the
// general prefix or empty.
std::string RTNVREMOTEID(std::string_view series);
extern const char* const kJournalPrefix;
extern const char* const kGeneralPrefix;
extern const char* const kReceiptPrefix;

// The vouchers of the series (three characters as stored) dated within the
// settings' range, one message each: the cash book "CB " from its ledger
// lines, every other series through its voucher headers. Answers how many
// were written.
long EXPORTTRANSACTIONS(TallyFile& file, std::string_view series, const TallySettings& settings,
                          const TallyAccounts& accounts);

// ---- invoice postings ------------------------------------------------------------------

// The ledger lines of the series within the range, one voucher message per
// run of lines of one number. Answers how many were written.
long EXPORTTRANS(TallyFile& file, std::string_view series, const TallySettings& settings,
                          const TallyAccounts& accounts);
// The six user-defined footer lists of a sales or purchase voucher.
bool WRITETRNFOOTER(TallyFile& file, std::string_view party, double credit_days, rt::Date date,
                    const TallySettings& settings);

// ---- receipts ---------------------------------------------------------------------------

struct ReceiptExport {
  long written = 0;
  // Entry numbers of receipt headers that have no lines: written with the
  // cash entry only, party and narration empty.
  std::vector<long> without_lines;
};
ReceiptExport EXPTALLYRECEIPT(rt::Date from, rt::Date upto, TallyFile& file, const TallySettings& settings,
                              const TallyAccounts& accounts);

}  // namespace quim::accounting::interchange
