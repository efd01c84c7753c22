// One field's row of a table structure, as Table::create takes them:
// {name, type, length, decimals}.
#pragma once

#include "platform/runtime/usual.h"

namespace quim::test {

inline quim::rt::Array field_row(const char* name, const char* type, int len, int dec) {
  return quim::rt::Array{quim::rt::Usual(name), quim::rt::Usual(type), quim::rt::Usual(len), quim::rt::Usual(dec)};
}

}  // namespace quim::test
