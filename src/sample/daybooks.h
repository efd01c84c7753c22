// The sample company's multi-column day book: cash and bank side by side
// with the sales, so the books of account have a columnar design to print.
#pragma once

namespace quim::sample {

// Adds the design unless the company has it; throws std::runtime_error on a
// failure.
void write_column_day_book();

}  // namespace quim::sample
