#include "accounting/books/amountcolumn.h"

#include <cmath>

#include "util/strings.h"

namespace quim::accounting::books {

using rt::Usual;

namespace {

std::string right_aligned(std::string text, long width) {
  const std::size_t w = static_cast<std::size_t>(std::max(0L, width));
  if (text.size() >= w) return text.substr(0, w);
  return std::string(w - text.size(), ' ') + text;
}

}  // namespace

std::string book_amount_text(const Usual& value, long width, bool zero_as_dash, std::string_view debit_flag,
                             std::string_view credit_flag, const std::function<std::string(const Usual&)>& digits) {
  if (!value.is_number()) return {};
  const double amount = value.as_double();
  if (zero_as_dash && amount == 0) return right_aligned("--", width);
  const bool debit = amount < 0;
  const std::string_view flag = debit ? debit_flag : credit_flag;
  const Usual shown = debit ? Usual(std::fabs(amount)) : value;
  if (flag == "Y") return digits(shown);
  // A bracketed amount too wide for the column loses its right end first,
  // the closing bracket before any digit.
  if (flag == "B") return right_aligned("(" + util::trim(digits(shown)) + ")", width);
  return std::string(static_cast<std::size_t>(std::max(0L, width)), ' ');
}

const rt::ClassInfo& BKAMTCOL::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("BKAMTCOL", &report::TBREPORTCOL::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<BKAMTCOL>()); })
          .ivar(
              "ZEROASDESH", [](rt::Object& o) { return Usual(static_cast<BKAMTCOL&>(o).ZEROASDESH); },
              [](rt::Object& o, const Usual& v) { static_cast<BKAMTCOL&>(o).ZEROASDESH = v.is_logic() && v.as_logic(); })
          .ivar(
              "DRAMTFLAG", [](rt::Object& o) { return Usual(static_cast<BKAMTCOL&>(o).DRAMTFLAG); },
              [](rt::Object& o, const Usual& v) { static_cast<BKAMTCOL&>(o).DRAMTFLAG = v.is_string() ? v.str() : ""; })
          .ivar(
              "CRAMTFLAG", [](rt::Object& o) { return Usual(static_cast<BKAMTCOL&>(o).CRAMTFLAG); },
              [](rt::Object& o, const Usual& v) { static_cast<BKAMTCOL&>(o).CRAMTFLAG = v.is_string() ? v.str() : ""; });
  return c;
}

const Usual& BKAMTCOL::VALUE(const Usual& value) { return report::TBREPORTCOL::VALUE(value); }

std::string BKAMTCOL::TRANSFORM(const Usual& value) {
  return book_amount_text(value, data_width(), ZEROASDESH, DRAMTFLAG, CRAMTFLAG,
                          [this](const Usual& v) { return report::TBREPORTCOL::TRANSFORM(v); });
}

}  // namespace quim::accounting::books
