// Net purchase rates and valuation rates.
//
// Stock is valued and compared at rates the raw price fields do not hold:
// the net purchase rate of a batch with the tax that stays in the cost, the
// net purchase rate per unit of a product from its latest batch, and the
// rate at which a credit/debit-note line is valued by a price kind.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "inventory/taxengine.h"
#include "platform/runtime/usual.h"

namespace quim::inventory {

// The batch's purchase price per box less `discount` per cent, plus the tax,
// surcharge and additional surcharge of its purchase tax type (on the MRP,
// less the abatement, for a type taxed on MRP); per unit without `per_box`.
// `box_size`, when given, receives the batch's box size (at least 1). The
// tax-type table keeps its order and record.
double GETBHNETPURCHRT(data::DBFSERVER& batch, data::DBFSERVER& taxtype, double discount,
                       std::string_view tax_code, bool per_box = true, double* box_size = nullptr);

// The net purchase rate per unit of a product from its batch that comes
// last in expiry order (or the batch the table stands on, with
// `use_current`, when it belongs to the product), at the purchase tax type
// of that batch, and the product's valuation rate. No batch: rate 0, box
// size 1, and with `show_error` an error box. Both tables keep their order
// and record.
struct ProductPurchaseRate {
  double rate = 0;       // per unit
  double valuation = 0;  // the product's PDQZVRATE
  double box_size = 1;
};
ProductPurchaseRate GETPDPURCHRATE(data::DBFSERVER& product, data::DBFSERVER& batch, data::DBFSERVER& taxtype,
                                   std::string_view code, bool show_error = false, bool use_current = false);

// The valuation rate per unit of the credit/debit-note line the server
// stands on, by a price kind ("C" the line's own price, "M" its MRP, else
// the batch's price of the kind), and its value on the charged share of the
// line's quantity (the line's stored amount for "C" and purchase lines).
struct NoteLineValue {
  double rate = 0;  // per unit
  double value = 0;
  double box_size = 1;
};
NoteLineValue GETCDPRICE(data::DBFSERVER& line, data::DBFSERVER& batch, std::string_view kind = "C",
                         bool less_excise = false, data::DBFSERVER* product = nullptr);

// The net rate per box of a purchase line: the line value of the purchase
// line calculation `calc` (which fills the amounts), less the abatement
// unless it is posted with the line, plus the tax that stays in the cost
// (with `add_tax`, unless VAT or posted to an account of its own), plus the
// further amount, less the invoice discount, over the quantity and the
// whole free goods (with `charged`: over the charged quantity). No
// quantity at all, or a division by 0, gives 0. The tax-type table is
// sought by the line's tax code.
struct PurchaseNetRateLine {
  std::string tax_code;
  double quantity = 0;
  double free = 0;
  double box_size = 1;
  bool add_tax = false;
  bool charged = false;
};
double CALCBHNETRT(data::DBFSERVER& taxtype, const PurchaseNetRateLine& line, const PurchaseLineCalc& calc);

// CALCBHNETRT of a line of a purchase invoice being printed, when one of the
// invoice's tax items (objects answering TAXCD) has the line's tax code;
// `fallback_quantity` stands for a quantity of 0. Empty when no item has it.
std::optional<double> GETPINETRT(const rt::Array& tax_items, data::DBFSERVER& taxtype,
                                 PurchaseNetRateLine line, double fallback_quantity,
                                 const PurchaseLineCalc& calc);

// One of seven prices by its kind letter: "S", "T", "I", "P", "N", "M", "K"
// in that order; 0 for any other letter.
struct KindPrices {
  double S = 0, T = 0, I = 0, P = 0, N = 0, M = 0, K = 0;
};
double PRICEBYKIND(std::string_view kind, const KindPrices& prices);

}  // namespace quim::inventory
