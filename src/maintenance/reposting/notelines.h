// The ledger voucher of one stored note: a credit/debit note or a
// replacement note to a customer, or a return to a supplier.
//
// The note's item lines are valued through the note-line calculator, each
// amount goes to the account its category and tax type name, amounts of one
// account add up (the first narration stays), the amounts are rounded, the
// round-off rule of the settings applies and a return is made to carry the
// net amount stored in its header. Entry 1 of the voucher is the party.
//
//   NoteHead head{.kind = 1, .letter = "o", .series = "A", .number = 12, ...};
//   NoteVoucher v = note_voucher(head, lines, NoteVoucherSettings::current());
//   // v.accounts[0] is the party, v.net its amount
//
// Promises:
//  - note_voucher() is a plain function of the note's values: no table, no
//    window; CRDRCODEARRAY reads the tables and hands them to it.
//  - The voucher may be unbalanced (a return whose difference the entries
//    cannot absorb, a round-off with nowhere to go): unbalanced() says so,
//    and the posting leaves the old voucher in place then.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"
#include "util/notelines.h"

namespace quim::data {
class DBFSERVER;
}
namespace quim::data::inventory {
class CRDRDTLSERVER;
class TAXTYPE;
class PMINFO;
}  // namespace quim::data::inventory

namespace quim::maintenance::reposting {

// What the note posting reads of the settings.
struct NoteVoucherSettings {
  int ONLYTPDISC = 2;
  std::string DISC_AC;
  std::string REPLADJSR;
  bool MULTIPCOMP = false;
  bool EDTPIVOUCHER = false;
  bool ROUNDIT = false;
  rt::Date ROUNDDT;
  std::string ROUND_AC;
  std::string PCOMP = "1";
  double EPSILON = 0.01;
  static NoteVoucherSettings current();
};

// One item line with what its accounts need: its own fields, its tax
// type's and the amounts the calculator gave it.
struct NoteLineEntry {
  std::string CDTYPE;      // "C"/"D": an amount to an account of its own
  std::string CDTXMETHOD;  // "T": the tax goes to the tax type's own accounts
  std::string CDPOSTAC;    // the account of a "C"/"D" line
  std::string CDREMARKS;
  // The tax type's accounts; `return_account` is the one its note posting
  // account gives for the line's category (TXRPOSTAC, TXBPOSTAC, ...).
  std::string TXPOSTAC, TXTAXAC, TXSCHAC, TXADSCHAC, return_account;
  double TXRSTRATE = 0;
  bool TXBEFOREDS = false;
  util::CDAMTINFO amounts;
};

// The note as its header gives it.
struct NoteHead {
  int kind = 1;             // 1 credit/debit note, 3 replacement note, 4 return to supplier
  std::string letter = "o"; // CHSERIES
  std::string series;       // CHSSR
  long number = 0;          // CHSEQNO
  rt::Date date;
  std::string party;        // the party's ledger account
  double stored_net = 0;    // CHNETAMT
  std::string reference;    // CHREFNO as stored (20 characters)
  rt::Date reference_date;
  std::string difference_account;  // MDIFFAC of the note's purchase method
};

// Voucher lines: three parallel arrays, entry 1 the party.
struct NoteVoucher {
  std::vector<std::string> accounts;
  std::vector<double> amounts;
  std::vector<std::string> narrations;
  double net = 0;  // the party's amount (the function's result)
  // Adds the amount to the account's entry (keeping its narration) or
  // appends a new entry; a zero amount adds nothing.
  void add(std::string_view account, double amount, std::string_view narration);
  // What the entries leave over, rounded to paise (0 for a balanced voucher).
  double imbalance() const;
  bool unbalanced(double epsilon = 0.01) const;
};

// The sign of the item side of a note kind: -1 for customer notes, +1 for
// returns to supplier.
int note_sign(int kind);
// "Cr. Note No. A000012", with the reference when the note has one.
std::string note_narration(const NoteHead& head, const NoteVoucherSettings& s);

// The voucher of the note computed from its lines.
NoteVoucher note_voucher(const NoteHead& head, const std::vector<NoteLineEntry>& lines,
                         const NoteVoucherSettings& s);

// The voucher series of a note: PCOMP + kind letter + series.
std::string note_voucher_series(std::string_view pcomp, std::string_view letter, std::string_view series);

// CRDRCODEARRAY: reads the note's lines (the line table in its number
// order), values each through the calculator and builds the voucher. With
// `compute` false, a return to supplier while purchase vouchers are
// editable gives the voucher as posted (narrations empty, net the stored
// amount). `method` is a shared object (held by a reference while the
// calculator reads it). The tables' orders are kept; the line table is left after the
// note's last line.
NoteVoucher CRDRCODEARRAY(data::inventory::CRDRDTLSERVER& lines, data::inventory::TAXTYPE& taxtypes,
                          data::DBFSERVER& batches, const data::inventory::PMINFO& method, const NoteHead& head,
                          bool compute, const NoteVoucherSettings& s);

}  // namespace quim::maintenance::reposting
