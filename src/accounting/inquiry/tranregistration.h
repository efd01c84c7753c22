// The transaction inquiry window and its print: their classes registered by name.
#pragma once

namespace quim::accounting::inquiry {

void register_transaction_inquiry_classes();

}  // namespace quim::accounting::inquiry
