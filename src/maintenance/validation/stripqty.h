// Quantities kept in two parts, whole strips and loose tablets, tied by a
// product's strip size (PDLOWUNIT): brought into normal form, where the
// loose part is smaller than one strip and has the sign of the whole.
//
//   long strips = 2, tablets = 25;
//   NCONV_STRIP_TABU("P1", strips, tablets, 10);     // 4 and 5
//
// Promises:
//  - A pair without tablets is left alone (false), whatever the factor.
//  - A factor of 0 or below is reported in the box "Error" and changes
//    nothing; a product the master does not hold changes nothing, silently.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quim::data {
class DBFSERVER;
}

namespace quim::maintenance::validation {

// The normal form of (strips, tablets) under `factor`, or, without one,
// under the strip size of the product `code`. True when it was brought into
// normal form, false when it was left as it was.
bool NCONV_STRIP_TABU(std::string_view code, long& strips, long& tablets, std::optional<double> factor = {});

// The same on two fields of the table's current record (which the caller
// has locked): both are written back as whole numbers, also when nothing
// was normalised. The answer of NCONV_STRIP_TABU.
bool FCONV_STRIP_TAB(std::string_view code, std::string_view strips_field, std::string_view tablets_field,
                     std::optional<double> factor, data::DBFSERVER& table);

// The message of a bad factor: the factor in four columns ("   0").
std::string bad_factor_text(double factor);
std::string bad_product_factor_text(double factor, std::string_view stored_code);

}  // namespace quim::maintenance::validation
