#include "data/inventory/masters/lookups.h"

#include <string>

#include "platform/runtime/symbol.h"

namespace quim::data::inventory {

bool has_tag(DBFSERVER& s, std::string_view tag) {
  if (!s.USED()) return false;
  const std::string wanted = rt::upper_ascii(std::string(tag));
  for (const auto& [name, key] : s.order_list())
    if (rt::upper_ascii(name) == wanted) return true;
  return false;
}

DBFSERVER* LookupTable::get() {
  if (!server_ && !tried_) {
    tried_ = true;
    server_ = open_();
    own_ = static_cast<bool>(server_);
  }
  return server_ && server_->USED() ? server_.get() : nullptr;
}

void LookupTable::attach(const rt::Usual& value) {
  close();
  if (value.is_object()) server_ = rt::ref_cast<DBFSERVER>(value.as_object());
}

rt::Usual LookupTable::value() const { return server_ ? rt::Usual(rt::Ref<rt::Object>(server_)) : rt::Usual(); }

void LookupTable::close() {
  if (own_ && server_) server_->CLOSE();
  server_ = {};
  own_ = false;
  tried_ = false;
}

}  // namespace quim::data::inventory
