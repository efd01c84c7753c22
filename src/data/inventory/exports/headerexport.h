// The export copies of the document headers: purchase (PEXPORT), transfer
// in (TIEXPORT), the two sales-invoice registers (SIEXPORT, S2EXPORT) and
// transfer out (TOEXPORT).
//
// Like every export copy they are company-wide tables (no principal prefix)
// named after their class, kept in shape by the file catalogue and carried
// empty into a new year; nothing in the program writes their rows. Each
// keeps its tags in the index file named after its own data file
// (TOEXPORT.CDX), whatever bag its index list names, so a copy never shares
// an index with the live table.
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "data/inventory/exports/exportlayout.h"

namespace quim::data::inventory {

// The combined percentage of three successive discounts: each applies to
// what the earlier ones left. Not rounded.
double combined_discount(double d0, double d1, double d2);
// SIHDRDISC of the current row of an invoice-header table: the combined
// discount of SIDISCOUNT, SIDISC1 and SIDISC2 read through their field
// symbols; 0 at end of file, and a field that holds no number counts as 0.
double header_discount(DBFSERVER& s);

// The column list of the invoice-header tables: 41 columns named `prefix`
// + suffix ("CM" for cash memos, "SI" for the others), always addressed by
// their "SI" symbols; with `posting` the column of posting in accounts
// stands as column 40 (the transfer-out table).
rt::Array invoice_header_fields(const std::string& prefix, bool posting);

// The purchase-header copy's 31 columns; with `posting` PIPOSTING follows
// PICRDRNO (the transfer-in copy's 32).
rt::Array purchase_header_fields(bool posting);

class PEXPORT final : public DBFSERVER {
  QUIM_TABLE_CLASS(PEXPORT);
};

class TIEXPORT final : public DBFSERVER {
  QUIM_TABLE_CLASS(TIEXPORT);
};

class S2EXPORT final : public DBFSERVER {
  QUIM_TABLE_CLASS(S2EXPORT);
  double SIHDRDISC() { return header_discount(*this); }
};

class SIEXPORT final : public DBFSERVER {
  QUIM_TABLE_CLASS(SIEXPORT);
  double SIHDRDISC() { return header_discount(*this); }
};

class TOEXPORT final : public DBFSERVER {
  QUIM_TABLE_CLASS(TOEXPORT);
  double SIHDRDISC() { return header_discount(*this); }
};

}  // namespace quim::data::inventory
