#include "accounting/commonbooks/booktext.h"

#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "platform/runtime/symbol.h"
#include "util/dates.h"
#include "util/strings.h"

namespace quim::accounting::commonbooks {

namespace {

rt::Usual setting(const char* name) { return data::global_setting(rt::Symbol(name)); }

}  // namespace

std::string book_cash_code() {
  const rt::Usual v = setting("CASH");
  std::string code = v.is_string() ? util::trim(v.str()) : std::string();
  if (code.empty()) code = "CASH";
  return data::accounting::padded(code, 7);
}

bool book_print_vno() {
  const rt::Usual v = setting("PRINTVNO");
  return v.is_logic() && v.as_logic();
}

long book_printer_columns() {
  const rt::Usual v = setting("PRINTERCOL");
  if (v.is_number() && v.as_long() > 0) return static_cast<long>(v.as_long());
  if (v.is_string() && std::atol(util::trim(v.str()).c_str()) > 0) return std::atol(util::trim(v.str()).c_str());
  return 80;
}

std::string weekday_name(rt::Date day) {
  static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  const int w = day.dow();
  return w >= 1 && w <= 7 ? names[w - 1] : std::string();
}

std::string short_day(rt::Date day) { return util::DTWORDS(day).substr(0, 6); }

std::vector<std::string> wrap_words(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  if (width == 0) return lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\r' || text[i] == '\n' || text[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\r' && text[j] != '\n' && text[j] != '\t') ++j;
    if (j == i) break;
    std::string_view word = text.substr(i, j - i);
    i = j;
    while (!word.empty()) {
      const std::size_t room = line.empty() ? width : width - std::min(width, line.size() + 1);
      if (word.size() <= room) {
        if (!line.empty()) line += ' ';
        line += word;
        word = {};
      } else if (line.empty()) {
        line = std::string(word.substr(0, width));
        word.remove_prefix(width);
        lines.push_back(line);
        line.clear();
      } else {
        lines.push_back(line);
        line.clear();
      }
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace quim::accounting::commonbooks
