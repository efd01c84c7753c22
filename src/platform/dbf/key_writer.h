// Index keys of the common shapes written straight from the record bytes.
//
// Rebuilding a tag evaluates its key expression once per record. For keys made
// of character fields, UPPER() of them, DTOS() of date fields and LEFT() of
// character fields, joined by "+", a `KeyWriter` puts each record's key into a
// caller's buffer without going through the evaluator (no values, no
// allocations). Any other text gives no writer and the caller evaluates the
// expression. A field name here means the field of the record, as a bare name
// does for the evaluator. The caller still checks the writer against the
// evaluator on the first records before trusting it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf_format.h"

namespace quim::dbf {

class KeyWriter {
 public:
  // A writer for `text` over records of these fields, or nothing when the
  // text is not of a shape handled here.
  static std::optional<KeyWriter> compile(std::string_view text, const std::vector<FieldDesc>& fields);

  // Bytes of every key written.
  std::size_t length() const { return length_; }
  // Writes the key of `record` (a whole record, delete flag first) to
  // out[0, length()).
  void write(const char* record, char* out) const;

 private:
  enum class Op { Copy, Upper, Dtos };
  struct Step {
    Op op;
    std::size_t offset;  // in the record
    std::size_t length;  // bytes written
  };
  std::vector<Step> steps_;
  std::size_t length_ = 0;
};

}  // namespace quim::dbf
