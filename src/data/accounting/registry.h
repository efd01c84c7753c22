// Makes the accounting table classes known by name, so that the data-file
// catalogue's check run, stored expressions and late-bound calls create
// them through their classes.
#pragma once

namespace quim::data::accounting {

// Registers every accounting table class. Idempotent.
void register_accounting_tables();

}  // namespace quim::data::accounting
