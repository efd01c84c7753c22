// The account statements: their classes registered by name.
#pragma once

namespace quim::accounting::statement {

void register_statement_classes();

}  // namespace quim::accounting::statement
