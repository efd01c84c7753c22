// The stock lines of the second product: "C_STOCK.DBF" in the company
// folder (no principal prefix).
//
// One row per product line of every inventory document of that product.
// A line carries one quantity, whole units TOTQTY1 and loose units TOTQTY2
// with CONVFACTOR loose units to the whole, and its direction follows from
// the document letter STSR (case matters) and the sub-kind STISEQSR:
//
//   STSR      STISEQSR          issue  receipt  name
//   P Q K     any               -      yes      Purchase / Cash Purch / Purc.Chln
//   T t       M                 -      yes      PurcReturn
//   T t       P e b             -      -        PurcReturn
//   T t       other             yes    -        PurcReturn
//   M m       M / P e b / other -/-/yes yes/-/- Repl.Rcpt / Purc.Ret. / Purc.Ret.
//   R r       any               -      yes      SaleReturn
//   o i       M / P e b / other yes/-/- -/-/yes SaleRet(W)
//   N n       M / P e b / other yes/-/- -/-/yes Repl.Issue / Sale Ret. / Sale Ret.
//   C         any               yes    -        Cash Sale
//   S         S x / other       yes/-  -        Sale
//   U         + / - / other     -/yes/- yes/-/- Surplus / Shortage / (blank)
//   D I H Y   any               yes    -        Hold / WholeSale / Sale Chln / Prod In
//   Z         any               -      yes      Prod Out
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"

namespace quim::data::inventory {

// Is the pair an issue (outward) movement, a receipt (inward) one, and
// what is its name (ten characters)?
bool is_issue_kind(std::string_view letter, std::string_view sub_kind);
bool is_receipt_kind(std::string_view letter, std::string_view sub_kind);
std::string transaction_type_name(std::string_view letter, std::string_view sub_kind);

class C_STOCK final : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;

  // The current line's quantities: TOTQTY1 + TOTQTY2 / CONVFACTOR (0 for
  // a zero factor), its charged and free parts by the scheme, and the
  // counts as whole numbers.
  double DECIMALTOTQTY();
  double CHARGEQTYFACTOR();
  double CHARGEQTY();
  double FREEQTYFACTOR();
  double FREEQTY();
  long INTQTY1();
  long INTQTY2();
  // The quantity at the net rate, rounded to 2 decimals.
  double STAMOUNT();
  std::string TRANTYPE();
  std::string STSTOCKISTNAME() { return {}; }

  // Issue / receipt tests; an empty letter takes both values from the
  // current line.
  bool ISISSUESR(std::string_view letter, std::string_view sub_kind);
  bool ISRECEIPTSR(std::string_view letter, std::string_view sub_kind);

  // Adds the net whole and loose units of the product's lines dated before
  // `before` (every line when it is empty), of one batch or of all (an
  // empty batch), to the two totals. The table must be in the order St_dt;
  // the pointer is left after the product's lines read. Lines whose
  // document series begins with a character of code 128 or more count
  // only with the sub-kind "M"; a purchase whose order number, or a
  // wholesale line whose order number, begins with such a character is
  // not counted.
  bool CALCQTY(std::string_view product, std::string_view batch, rt::Date before, double& whole, double& loose);

  // Finds, among the lines of document `number` of letter `letter` (and an
  // empty document series), the one whose order number is `order_number`,
  // and stands on it. The table must be in the order St_no. The document
  // number is compared as a number.
  bool SEEKOSEQNO(std::string_view letter, long number, std::string_view order_number);

  // The party servers stock-line users may attach; nothing here reads them.
  rt::Usual CUSTTBL;
  rt::Usual SUPTBL;
};

}  // namespace quim::data::inventory
