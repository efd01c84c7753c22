#include "report/formats/fmtarray.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "util/strings.h"

namespace quim::report::formats {

namespace {

const rt::Symbol& fmtarray_name() {
  static const rt::Symbol s("FMTARRAY");
  return s;
}

std::string block_key(std::string_view name) {
  std::string k = util::trim(name);
  std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return k;
}

bool ends_open(std::string_view text) { return text.size() >= 3 && text.substr(text.size() - 3) == ";\r\n"; }

}  // namespace

FmtArrayScope::FmtArrayScope() { rt::memvar::declare_private(fmtarray_name(), rt::Usual(rt::Array())); }

rt::Array FmtArrayScope::array() const { return rt::memvar::get(fmtarray_name()).as_array(); }

void FWRITEFMTARR(std::string_view block, std::string_view text) {
  rt::Array blocks = rt::memvar::get(fmtarray_name()).as_array();
  const std::string key = block_key(block);
  rt::Array* lines = nullptr;
  rt::Array found;
  for (std::size_t i = 1; i <= blocks.size(); ++i) {
    rt::Array b = blocks[i].as_array();
    if (block_key(b[1].as_string()) == key) {
      found = b[2].as_array();
      lines = &found;
      break;
    }
  }
  if (!lines) {
    found = rt::Array();
    blocks.add(rt::Usual(rt::Array{rt::Usual(block), rt::Usual(found)}));
    lines = &found;
  }
  if (!lines->empty()) {
    rt::Array last = (*lines)[lines->size()].as_array();
    const std::string so_far = last[2].str();
    if (ends_open(so_far)) {
      last[2] = rt::Usual(so_far + std::string(text));
      return;
    }
  }
  lines->add(rt::Usual(rt::Array{rt::Usual(static_cast<long>(lines->size() + 1)), rt::Usual(text)}));
}

}  // namespace quim::report::formats
