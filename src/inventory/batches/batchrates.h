// The figures a transaction line takes from the batch and product masters:
// the batch's rates converted to the line's pack (GETRATES), the two pack
// multipliers of a line (ASSIGNBOXSIZE) and up to three quantities printed
// side by side (GETPRNQTYREP). Stored text calls all three by name with
// positional arguments; none of them writes a table.
#pragma once

#include <optional>
#include <string>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"

namespace quim::inventory::batches {

// The arguments of GETRATES. Inputs left empty are "not given"; every
// output is written only where the batch or product supplies it and stays
// empty otherwise, so that the caller keeps its own value.
struct BatchRates {
  // in
  data::DBFSERVER* product = nullptr;  // optional: the product master (kept on its code order)
  data::DBFSERVER* batch = nullptr;    // required
  std::string code, old_code;
  double purchase_rate = 0;   // base of the mark-ups
  std::optional<double> mrp;  // the line's MRP; 0 counts as not given
  std::optional<std::string> batch_no, old_batch_no;
  std::optional<double> purchase_unit, old_purchase_unit, unit, old_unit;
  double quantity = 0, free_quantity = 0;
  bool net_of_free = false;
  std::string side = "S";  // "P": a purchase-side line
  double sales_markup = 0, trade_markup = 0, institution_markup = 0;

  // out
  std::optional<double> new_purchase_rate, batch_mrp, trade_rate, sales_rate, institution_rate, net_rate;
  std::optional<rt::Date> expiry, manufactured;
  std::optional<std::string> local_tax;  // "I" included, "E" excluded
  std::optional<double> excise_duty, tpr;
  std::optional<std::string> group;
  std::optional<double> bar_code;
};

// Finds the line's batch (by its number, else one of the product's batches
// with the line's MRP, else the product's latest batch in expiry order) and
// writes its figures converted to the line's pack multipliers, scaled to
// the line's MRP when only the product's latest batch stands for it.
// Nothing is written when product, batch and multipliers are unchanged.
// The batch table's and product table's order and record are put back.
// Always true.
bool GETRATES(BatchRates& r);

// The two pack multipliers of a line from its box/loose letters ("B", "L")
// and the box size of the product or batch row the tables stand on.
struct PackMultipliers {
  double first = 1, second = 1;
};
PackMultipliers ASSIGNBOXSIZE(data::DBFSERVER* product, data::DBFSERVER* batch, bool simple, bool given,
                              double size1, double size2, std::string_view flag1, std::string_view flag2,
                              double count);

// Up to three quantities as one text, each right-aligned in its width; a
// third width of 0 adds the third quantity to the second.
std::string GETPRNQTYREP(double q1, double q2, double q3, double width1, double width2, double width3,
                         std::string_view separator = {});

// Makes GETRATES, ASSIGNBOXSIZE and GETPRNQTYREP callable from stored text
// (arguments by position; those passed by reference are written back).
void register_batch_rate_functions();

}  // namespace quim::inventory::batches
