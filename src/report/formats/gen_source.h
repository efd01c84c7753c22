// Source lines of a default format as the generators of the order form, the
// packing slip and the purchase invoice write them: every line ends in CR LF;
// a statement of several items is written one item a source line, each but
// the last ending in ",;" and the inner ones indented by a tab and a blank,
// so that FWRITEFMTARR joins them into one stored line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/formats/fmtarray.h"

namespace quim::report::formats::source {

using Items = std::vector<std::string>;

// One source line: a comment ("*" first) or a statement of one item.
inline void line(std::string_view block, std::string_view text) {
  std::string s(text);
  s += "\r\n";
  FWRITEFMTARR(block, s);
}

// The items one after the other, opened by `open` and closed by `close`.
inline void items_over_lines(std::string_view block, std::string_view open, const Items& items, std::string_view close) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string s = i == 0 ? std::string(open) : std::string("\t ");
    s += items[i];
    s += i + 1 < items.size() ? std::string(",;\r\n") : std::string(close) + "\r\n";
    FWRITEFMTARR(block, s);
  }
}

// A code block of the items; `locals` are declared between the opening bars.
inline void code_block(std::string_view block, const Items& items, std::string_view locals = {}) {
  items_over_lines(block, "{|" + std::string(locals) + "|", items, "}");
}

// A plain statement line of the items (run by the loader like a code block).
inline void statement(std::string_view block, const Items& items) { items_over_lines(block, "", items, ""); }

// The item when the condition holds, NIL otherwise.
inline std::string when(std::string_view condition, std::string_view item) {
  return "iif(" + std::string(condition) + "," + std::string(item) + ",NIL)";
}

// Every item guarded by the same condition.
inline Items when_all(std::string_view condition, const Items& items) {
  Items out;
  out.reserve(items.size());
  for (const std::string& item : items) out.push_back(when(condition, item));
  return out;
}

}  // namespace quim::report::formats::source
