// Interned symbols: case-insensitive names stored upper-case, compared as
// small integers. Symbol("gldate") == Symbol("GLDATE").
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quim::rt {

class Symbol {
 public:
  Symbol() noexcept = default;  // the empty symbol (name "")
  explicit Symbol(std::string_view name);
  Symbol(const char* name) : Symbol(std::string_view(name)) {}

  static Symbol from_id(std::uint32_t id) noexcept {
    Symbol s;
    s.id_ = id;
    return s;
  }
  std::uint32_t id() const noexcept { return id_; }
  bool empty() const noexcept { return id_ == 0; }
  // The upper-case name.
  const std::string& name() const;

  friend bool operator==(Symbol a, Symbol b) noexcept { return a.id_ == b.id_; }
  friend auto operator<=>(Symbol a, Symbol b) noexcept { return a.id_ <=> b.id_; }

 private:
  std::uint32_t id_ = 0;
};

// Upper-cases ASCII letters only; bytes 128-255 are data and stay as they are.
std::string upper_ascii(std::string_view s);
std::string lower_ascii(std::string_view s);
bool iequals(std::string_view a, std::string_view b);

}  // namespace quim::rt

template <>
struct std::hash<quim::rt::Symbol> {
  std::size_t operator()(quim::rt::Symbol s) const noexcept { return s.id(); }
};
