// Line values at MRP: the I.C. taxable value, the promotion amount on free
// goods and the MRP taxable value of one invoice or note line, as its tax
// type asks.
//
// The plain functions seek the tax type (order TX_NO) and, where the MRP
// per unit or the local-tax flag is not given, the batch (order BH_PB) on
// the servers they are handed, and leave those servers where the seek put
// them. A code or batch that is not found reads as empty: the results are
// 0. The companions with an R take a raw note line, split its quantity into
// a charged and a free share, find the batch's MRP and local-tax flag and
// hand over to the plain function.
//
// The arithmetic itself is in the functions over MrpRules, which read no
// table: the sales engine uses them on the rules its items hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/date.h"

namespace quim::data {
class DBFSERVER;
}

namespace quim::inventory {

// The tax-type fields the MRP valuation reads.
struct MrpRules {
  bool TXABTONMRP = false;  // "Add I.C. On MRP"
  bool TXICFQFLAG = false;  // "Add I.C. on Free Goods"
  bool TXMRPFLAG = false;   // "Calculation on M.R.P."
  bool TXFQTYFLAG = false;  // "Tax on Free Goods"
  bool TXLTEFLAG = false;   // abate the MRP of every batch
  double TXABATERT = 0;     // abatement rate
  double TXPROMORT = 0;     // promotion rate, % of MRP on free goods
  bool TXMRPINCIC = false;  // add the line's I.C. amount to the MRP taxable value
};

// ---- on the rules alone ----------------------------------------------------------

// The I.C. taxable value: 0 unless TXABTONMRP. `free_value`, when given,
// receives the free goods' value (0 unless TXICFQFLAG too).
double abt_taxable(const MrpRules& rules, double qty, double free, double mrp_unit, bool local_tax,
                   double* free_value, bool abatement = true, double sign = 1);
// The promotion amount of the free goods: 0 when TXPROMORT or `free` is 0.
double promo_amount(const MrpRules& rules, double free, double mrp_unit, double sign = 1);
// The MRP taxable value: 0 unless TXMRPFLAG; `free_value` as above (0
// unless TXFQTYFLAG too).
double mrp_taxable(const MrpRules& rules, double qty, double free, double mrp_unit, bool local_tax,
                   double* free_value, bool abatement = true, double ic_amount = 0, double sign = 1);

// ---- over the tables ---------------------------------------------------------------

// The rules of `code` (trimmed) in the tax-type table; empty rules when it
// is not there. The table is left on the row found (or at end of file).
MrpRules mrp_rules_of(data::DBFSERVER& taxtype, std::string_view code);

// What the batch table says of a batch: MRP per unit (BHMRP over the box
// size, at least 1) and the local-tax flag; both empty when not found.
struct BatchMrp {
  double mrp_unit = 0;
  bool local_tax = false;
};
BatchMrp batch_mrp_of(data::DBFSERVER* batch, std::string_view product, std::string_view batch_no);

// `mrp_unit` and `local_tax` not given: looked up in the batch table.
double GETABTTAXABLE(data::DBFSERVER& taxtype, data::DBFSERVER* batch, double qty, double free, double rate,
                     std::string_view code, std::string_view product, std::string_view batch_no, rt::Date date,
                     std::optional<double> mrp_unit, std::optional<bool> local_tax, double* free_value,
                     bool abatement = true, double sign = 1);
double GETPROMOAMT(data::DBFSERVER& taxtype, data::DBFSERVER* batch, double qty, double free, double rate,
                   std::string_view code, std::string_view product, std::string_view batch_no, rt::Date date,
                   std::optional<double> mrp_unit, double sign = 1);
double GETMRPTAXABLE(data::DBFSERVER& taxtype, data::DBFSERVER* batch, double qty, double free, double rate,
                     std::string_view code, std::string_view product, std::string_view batch_no, rt::Date date,
                     std::optional<double> mrp_unit, std::optional<bool> local_tax, double* free_value,
                     bool abatement = true, double ic_amount = 0, double sign = 1);

// A raw note line, as the R companions take it.
struct RawMrpLine {
  std::string type;      // the note line's category; "P" has no MRP value
  double total = 0;      // total quantity
  double scheme_qty = 0;   // quantity on which the scheme gives free goods
  double scheme_free = 0;  // free quantity of the scheme
  double price = 0;        // price of a box
  double less_by = 0;      // not used
  double box_size = 0;
  std::string tax_code, product, batch_no;
  rt::Date date;
  double mrp = 0;                   // MRP of a box as the line records it
  std::optional<bool> local_tax;    // not given: looked up
};

// The charged and free shares of a raw line's quantity.
struct QuantityShares {
  double charged = 0;
  double free = 0;
};
QuantityShares split_quantity(double total, double scheme_qty, double scheme_free);

double GETRABTTAXABLE(data::DBFSERVER& taxtype, data::DBFSERVER* batch, const RawMrpLine& line, double* free_value,
                      bool abatement = true, double sign = 1);
double GETRPROMOAMT(data::DBFSERVER& taxtype, data::DBFSERVER* batch, const RawMrpLine& line, double sign = 1);
double GETRMRPTAXABLE(data::DBFSERVER& taxtype, data::DBFSERVER* batch, const RawMrpLine& line, double* free_value,
                      bool abatement = true, double ic_amount = 0, double sign = 1);

}  // namespace quim::inventory
