#include "platform/office/workbook.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include <xlsxwriter.h>

#include "platform/os/file_io.h"

namespace quim::office {

std::string EXCELCOLUMN(unsigned long column) {
  // Bijective base 26: A..Z, AA..ZZ, AAA...; the same names as the two-letter
  // rule over 1..702 and sound names past it.
  std::string name;
  while (column > 0) {
    --column;
    name.insert(name.begin(), static_cast<char>('A' + column % 26));
    column /= 26;
  }
  return name;
}

bool reads_as_number(std::string_view text, double* value) {
  std::size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  if (b == e) return false;
  std::string_view t = text.substr(b, e - b);
  std::size_t i = 0;
  bool negative = false;
  if (t[i] == '+' || t[i] == '-') negative = t[i++] == '-';
  std::string digits;  // the integer digits without separators
  std::size_t group = 0;
  bool grouped = false;
  for (; i < t.size() && t[i] != '.'; ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      digits += c;
      ++group;
    } else if (c == ',') {
      // Separators stand between groups of three, after one to three digits.
      if (digits.empty() || (grouped ? group != 3 : group > 3)) return false;
      grouped = true;
      group = 0;
    } else {
      return false;
    }
  }
  if (grouped && group != 3) return false;
  std::string fraction;
  if (i < t.size()) {  // the decimal point
    for (++i; i < t.size(); ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      fraction += t[i];
    }
  }
  if (digits.empty() && fraction.empty()) return false;
  if (digits.size() > 1 && digits[0] == '0') return false;  // a code such as "00123"
  std::string all = digits + fraction;
  const std::size_t first = all.find_first_not_of('0');
  if (first != std::string::npos) {
    const std::size_t last = all.find_last_not_of('0');
    // Trailing zeros of the integer part count: 1000000000000000000 would
    // not keep its exact value; trailing zeros of the fraction do not.
    const std::size_t end = std::max(last + 1, digits.size());
    if (end - first > 15) return false;
  }
  if (value) {
    std::string plain = (negative ? "-" : "") + (digits.empty() ? std::string("0") : digits);
    if (!fraction.empty()) plain += "." + fraction;
    *value = std::strtod(plain.c_str(), nullptr);
  }
  return true;
}

Cell cell_of_text(std::string_view text) {
  if (text.empty()) return Cell::empty();
  double v = 0;
  if (!reads_as_number(text, &v)) return Cell::of_text(std::string(text));
  Cell c = Cell::number(v);
  const auto point = text.find('.');
  if (point != std::string_view::npos) {
    std::size_t d = 0;
    for (std::size_t i = point + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++d;
    c.decimals = static_cast<int>(d);
  }
  c.grouped = text.find(',') != std::string_view::npos;
  if (c.grouped && c.decimals < 0) c.decimals = 0;
  return c;
}

namespace {

// The program's bytes as the screen shows them, in UTF-8.
std::string utf8_of(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char ch : bytes) {
    if (ch < 0x80) {
      out += static_cast<char>(ch);
    } else {
      out += static_cast<char>(0xC0 | (ch >> 6));
      out += static_cast<char>(0x80 | (ch & 0x3F));
    }
  }
  return out;
}

std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string base_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

struct Workbook::State {
  lxw_workbook* book = nullptr;
  lxw_worksheet* sheet = nullptr;
  lxw_format* text = nullptr;
  lxw_format* date = nullptr;
  std::map<std::pair<int, bool>, lxw_format*> numbers;
  WorkbookFont font;

  lxw_format* styled() {
    lxw_format* f = workbook_add_format(book);
    format_set_font_name(f, font.name.c_str());
    format_set_font_size(f, font.size);
    return f;
  }
  lxw_format* number_format(int decimals, bool grouped) {
    if (decimals < 0 && !grouped) return text;
    auto& f = numbers[{decimals, grouped}];
    if (!f) {
      std::string pattern = grouped ? "#,##0" : "0";
      if (decimals > 0) pattern += "." + std::string(static_cast<std::size_t>(decimals), '0');
      f = styled();
      format_set_num_format(f, pattern.c_str());
    }
    return f;
  }
};

Workbook::Workbook(std::string target, WorkbookFont font) : s_(std::make_unique<State>()), target_(std::move(target)) {
  s_->font = std::move(font);
  temp_ = folder_of(target_) + "." + base_of(target_) + "." + std::to_string(::getpid()) + ".tmp";
  os::io::remove_file(temp_);
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;  // rows go to disk as they come
  s_->book = workbook_new_opt(temp_.c_str(), &options);
  if (!s_->book) {
    fail("The workbook could not be started");
    return;
  }
  s_->sheet = workbook_add_worksheet(s_->book, nullptr);
  if (!s_->sheet) {
    fail("The worksheet could not be added");
    return;
  }
  s_->text = s_->styled();
  s_->date = s_->styled();
  format_set_num_format(s_->date, "dd/mm/yyyy");
}

Workbook::~Workbook() {
  if (finished_) return;
  if (s_->book) {
    // Closing is the only way to free the writer; what it writes goes.
    workbook_close(s_->book);
    s_->book = nullptr;
  }
  os::io::remove_file(temp_);
}

void Workbook::fail(std::string what) {
  if (error_.empty()) error_ = std::move(what) + " (" + target_ + ")";
}

bool Workbook::write_row(std::uint32_t row, const std::vector<Cell>& cells) {
  if (!ok()) return false;
  if (cells.size() > LXW_COL_MAX) {
    fail("A sheet row holds at most " + std::to_string(LXW_COL_MAX) + " columns");
    return false;
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Cell& c = cells[i];
    const auto col = static_cast<lxw_col_t>(i);
    lxw_error err = LXW_NO_ERROR;
    switch (c.kind) {
      case Cell::Kind::Empty:
        continue;
      case Cell::Kind::Text:
        if (c.text.empty()) continue;
        // write_string: the text is never read as a formula.
        err = worksheet_write_string(s_->sheet, row, col, utf8_of(c.text).c_str(), s_->text);
        break;
      case Cell::Kind::Number:
        err = worksheet_write_number(s_->sheet, row, col, c.value, s_->number_format(c.decimals, c.grouped));
        break;
      case Cell::Kind::Date: {
        lxw_datetime d{c.year, c.month, c.day, 0, 0, 0};
        err = worksheet_write_datetime(s_->sheet, row, col, &d, s_->date);
        break;
      }
      case Cell::Kind::Logical:
        err = worksheet_write_boolean(s_->sheet, row, col, c.logical ? 1 : 0, s_->text);
        break;
    }
    if (err != LXW_NO_ERROR) {
      fail(std::string("Cell ") + EXCELCOLUMN(i + 1) + std::to_string(row + 1) + ": " + lxw_strerror(err));
      return false;
    }
  }
  return true;
}

bool Workbook::finish() {
  if (finished_) return ok();
  if (!ok()) return false;
  lxw_workbook* book = std::exchange(s_->book, nullptr);
  errno = 0;
  const lxw_error err = workbook_close(book);
  if (err != LXW_NO_ERROR) {
    fail(std::string("The workbook could not be written: ") + lxw_strerror(err) +
         (errno ? std::string(" - ") + std::strerror(errno) : std::string()));
    os::io::remove_file(temp_);
    return false;
  }
  if (const int rc = os::io::replace_by_rename(-1, temp_, target_); rc != 0) {
    fail(std::string("The workbook could not take its name: ") + std::strerror(rc));
    os::io::remove_file(temp_);
    return false;
  }
  finished_ = true;
  return true;
}

}  // namespace quim::office
