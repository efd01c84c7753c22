// The day-book printers and the book print dispatcher: their classes and functions registered by name.
#pragma once

namespace quim::accounting::daybook {

void register_day_book_classes();

}  // namespace quim::accounting::daybook
