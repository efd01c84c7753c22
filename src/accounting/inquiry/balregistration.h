// The balance inquiry window and its print: their classes registered by name.
#pragma once

namespace quim::accounting::inquiry {

void register_balance_inquiry_classes();

}  // namespace quim::accounting::inquiry
