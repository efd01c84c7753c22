// The common day book and the cash and bank book: their classes registered by name.
#pragma once

namespace quim::accounting::commonbooks {

void register_common_book_classes();

}  // namespace quim::accounting::commonbooks
