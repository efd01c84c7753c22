// The day-book designs, the book amount column and the voucher-type master:
// their classes registered by name.
#pragma once

namespace quim::accounting::books {

void register_book_classes();

}  // namespace quim::accounting::books
