// Instance variables of the settings classes, bound to typed C++ members.
//
// Each field becomes an ivar of its class (so memory-variable files save and
// restore it and stored text reads it by name) and is listed with its kind.
// A value of the wrong kind assigned by name raises the run time's argument
// error, as a typed field of the original classes did.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>

#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "settings/sysconst.h"

namespace quim::settings::detail {

template <class T>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
  static constexpr FieldKind kind = FieldKind::Logical;
  static rt::Usual get(bool v) { return rt::Usual(v); }
  static bool put(const rt::Usual& v) { return v.as_logic(); }
};
template <>
struct FieldTraits<std::int32_t> {
  static constexpr FieldKind kind = FieldKind::Integer;
  static rt::Usual get(std::int32_t v) { return rt::Usual(static_cast<long long>(v)); }
  static std::int32_t put(const rt::Usual& v) {
    std::int64_t n = v.as_long();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
  }
};
template <>
struct FieldTraits<std::uint32_t> {
  static constexpr FieldKind kind = FieldKind::Unsigned;
  static rt::Usual get(std::uint32_t v) { return rt::Usual(static_cast<long long>(v)); }
  static std::uint32_t put(const rt::Usual& v) {
    std::int64_t n = v.as_long();
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(n, 0, std::numeric_limits<std::uint32_t>::max()));
  }
};
template <>
struct FieldTraits<std::string> {
  static constexpr FieldKind kind = FieldKind::Text;
  static rt::Usual get(const std::string& v) { return rt::Usual(v); }
  static std::string put(const rt::Usual& v) { return v.str(); }
};
template <>
struct FieldTraits<rt::Date> {
  static constexpr FieldKind kind = FieldKind::Date;
  static rt::Usual get(rt::Date v) { return rt::Usual(v); }
  static rt::Date put(const rt::Usual& v) { return v.as_date(); }
};
template <>
struct FieldTraits<Decimal> {
  static constexpr FieldKind kind = FieldKind::Decimal;
  static rt::Usual get(const Decimal& v) { return v.usual(); }
  static Decimal put(const rt::Usual& v) { return Decimal::from(v); }
};
template <>
struct FieldTraits<float> {
  static constexpr FieldKind kind = FieldKind::Single;
  static rt::Usual get(float v) { return rt::Usual(static_cast<double>(v)); }
  static float put(const rt::Usual& v) { return static_cast<float>(v.as_double()); }
};
template <>
struct FieldTraits<rt::Array> {
  static constexpr FieldKind kind = FieldKind::Array;
  static rt::Usual get(const rt::Array& v) { return rt::Usual(v); }
  static rt::Array put(const rt::Usual& v) { return v.as_array(); }
};

using KindMap = std::unordered_map<rt::Symbol, FieldKind>;

// Adds the member as an ivar of the class and records its kind.
template <class C, class T>
void bind(rt::ClassInfo& k, KindMap& kinds, const char* name, T C::*member) {
  kinds[rt::Symbol(name)] = FieldTraits<T>::kind;
  std::move(k).ivar(
      name, [member](rt::Object& o) { return FieldTraits<T>::get(static_cast<C&>(o).*member); },
      [member](rt::Object& o, const rt::Usual& v) { static_cast<C&>(o).*member = FieldTraits<T>::put(v); });
}

}  // namespace quim::settings::detail
