// TBARRAY: a small ordered collection with a kept count, 1-based.
//
// The report keeps its columns, grid rows and grid row properties in it.
// Positions outside 1 to COUNT read as nil and are refused by PUT and DEL;
// PUT never appends. LIST hands out the element array itself: whoever holds
// it sees later additions, until CLEAR gives the collection a new array.
#pragma once

#include <cstddef>

#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::report {

class TBARRAY final : public rt::Object {
 public:
  TBARRAY();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool ADD(const rt::Usual& value);
  bool CLEAR();
  long COUNT() const { return static_cast<long>(items_.size()); }
  long TOTALITEMS() const { return COUNT(); }
  // A position (a number) or a value to look for (equal value, or a code
  // block answering TRUE).
  bool DEL(const rt::Usual& what);
  rt::Usual GET(long position) const;
  bool PUT(long position, const rt::Usual& value);
  // Position of the first match, 0 when none.
  long SCAN(const rt::Usual& what) const;
  // Only for a collection that is not empty; nil otherwise.
  rt::Usual LASTITEM() const;
  rt::Array LIST() const { return items_; }
  // Sorts `count` elements from `start` (1-based; defaults: all) with a
  // two-argument order block (default ascending); returns the array.
  rt::Array SORT(const rt::Usual& start = {}, const rt::Usual& count = {}, const rt::Usual& order = {});
  void DESTRUCT();

  // Typed access for the engine's own walks (0-based, unchecked).
  const rt::Usual& at(std::size_t i) const { return items_[i + 1]; }

 private:
  long position_of(const rt::Usual& what) const;
  rt::Array items_;
};

}  // namespace quim::report
