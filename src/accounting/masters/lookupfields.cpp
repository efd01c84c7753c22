#include "accounting/masters/lookupfields.h"

#include <utility>

namespace quim::accounting::masters {

namespace {
LookupFieldMaker& maker() {
  static LookupFieldMaker m;
  return m;
}
}  // namespace

LookupFieldMaker set_lookup_field_maker(LookupFieldMaker m) { return std::exchange(maker(), std::move(m)); }

rt::Ref<gui::Control> make_lookup_field(std::string_view klass, std::string_view name) {
  if (!maker()) return {};
  return maker()(klass, name);
}

}  // namespace quim::accounting::masters
