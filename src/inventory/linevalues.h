// Line discounts and sales line values.
//
// A sales line (a stock-movement or packing-slip row) carries a quantity in
// loose units, free and replacement goods, a rate per box, a discount, a
// scheme discount and a lot discount. These functions turn such a line into
// amounts: the combined rate of successive percentage discounts, the
// discount per rate unit of a stock line, a discount carried over to the
// company's price basis, the full value of a line priced by a rate kind
// through the sales tax engine, and the sale and cost values of a stock
// line. The net value of a line after its discounts, DISCOUNTEDAMT, lives
// with the table classes that show it (data/inventory/stockrules.h).
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/stock/stockrules.h"

namespace quim::inventory {

using data::inventory::DISCOUNTEDAMT;
using data::inventory::rate_wise;

// The one percentage equal to three successive percentage discounts (10,
// then 5, then 0 give 14.5).
double NETDISCRATE(double first, double second, double third);

// The discount of the stock line the server stands on, per rate unit:
// STDISCOUNT for a rate-wise type ("R", "W"), else STRATE x STDISCOUNT / 100.
double CALCPDDISC(data::DBFSERVER& stock);

// A discount worked out on the line's rate, carried over to the price basis
// of the company (DISCBASIS: "T" trade price, "P" rate less the MRP share
// the tax type names, "M" MRP, else the line rate; less excise duty with
// DISCLESSEX). The batch table stands on the line's batch; the tax-type
// table is sought by `tax_code` for basis "P".
struct DiscountBasisLine {
  double discount = 0;  // the discount amount on the line's rate
  std::string discount_type = "%";
  double rate = 0;      // line rate per box
  double box_size = 1;  // line box size
  double trade_price = 0;
  double quantity_factor = 0;
  std::string rate_kind = "C";  // the batch price the line rate was taken from
  std::string tax_code;
};
double CALCSTDISCOUNT(const DiscountBasisLine& line, data::DBFSERVER* batch, data::DBFSERVER* taxtype);

// What SALESAMT adds to the plain value, and how it prices the line.
struct SalesAmountOptions {
  bool packing_slip = false;  // the line is a packing-slip row, else a stock row
  double cash_discount = 0;   // header (cash) discount percentage
  bool with_free = false;     // the quantity given back includes free and replacement goods
  bool less_excise = false;   // excise duty off the pricing rate (C&F agents only)
  bool less_discount = false;
  bool add_tax = false;
  bool add_abatement = false;
  std::string rate_kind = "C";  // "C" the line's own rate, else a batch price kind
};
// The by-reference results of SALESAMT.
struct SalesAmountParts {
  double quantity = 0;
  double rate = 0;      // pricing rate per unit (less the discount when asked)
  double discount = 0;  // line value less the engine's net value
  double abatement = 0;
  double tax = 0;  // tax + surcharge + additional surcharge
};
// The value of the line the server stands on, priced by the rate kind,
// through the sales tax engine; rounded to 2 decimals. The batch table
// (in order BH_PB) is sought with the line's batch.
double SALESAMT(const SalesAmountOptions& options, data::DBFSERVER& line, data::DBFSERVER& batch,
                data::DBFSERVER& taxtype, SalesAmountParts* parts = nullptr);

// The sale value (with the tax unless it is VAT or posted to an account of
// its own) and the cost value at the batch's net price of the stock line.
struct SaleAndCost {
  double sale = 0;
  double cost = 0;
};
SaleAndCost GETSLCSVAL(data::DBFSERVER& stock, data::DBFSERVER& batch, data::DBFSERVER& taxtype,
                       double cash_discount = 0);

// The batch key of a line: the product code as stored (12 characters) and
// the batch number as batch keys hold it (order BH_PB).
std::string batch_key(std::string_view product, std::string_view batch);

}  // namespace quim::inventory
