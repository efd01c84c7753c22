// Functions print formats and user reports call by name on a sales
// invoice: the SI_ amounts of one tax type from the invoice's sales tax
// system, the captions of a transaction series and of a stock row's kind,
// and whether an inventory line's batch is new or its own.
//
// The SI_ functions read the print's memory variables TAXSYS (the
// invoice's SITAXSYSTEM), AMRPVALUES and AFMRPVALUES (MRP values by item
// number); outside a print, where they are not there, they answer 0.
#pragma once

#include <string>
#include <string_view>

namespace quim::data {
class DBFSERVER;
}

namespace quim::accounting {

// The amount of one SI_ function ("SI_SALEAMT" ...) for the tax-type code.
double si_amount(std::string_view function, std::string_view code);

// A short caption of a series letter; `price_difference` selects the
// second meanings of P, B, E, M, N and T.
std::string GETSR(std::string_view letter, bool price_difference = false, std::string_view suffix = " ");

// The eight-character caption of the stock row's kind, its rate per unit
// and its value.
std::string GETSRDESC(data::DBFSERVER& stock, double& rate, double& value);

// Whether the line's batch is new (changed to a batch not yet there), or
// used by this line alone (no opening quantity, no other stock row); the
// result is left as it was where no rule decides.
bool CHECKBHSTATE(data::DBFSERVER& batches, data::DBFSERVER& stock, std::string_view product,
                  std::string_view stored_product, std::string_view batch, std::string_view stored_batch,
                  bool& result, bool flag = false);

// Enters the SI_ functions, GETSR, GETSRDESC and CHECKBHSTATE for stored
// text. Idempotent.
void register_sales_functions();

}  // namespace quim::accounting
