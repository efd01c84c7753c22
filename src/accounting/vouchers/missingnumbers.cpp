#include "accounting/vouchers/missingnumbers.h"

#include <cstdlib>

#include "accounting/vouchers/numbering.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::vouchers {

using rt::Usual;

MissingNumbers missing_numbers(data::DBFSERVER& headers, std::string_view series, long from, long upto,
                               std::string_view from_text) {
  MissingNumbers m;
  const std::string sr = series_key(series);
  {
    util::PreservedServer keep(headers);
    headers.set_filter("");
    headers.SETORDER(Usual("VH_SR"));
    long last = from;
    for (headers.SEEK(Usual(sr), Usual(true)); !headers.EOF_(); headers.SKIP()) {
      if (headers.FIELDGET(Usual("VHVTSERIES")).str() != sr) break;
      const std::string no = headers.FIELDGET(Usual("VHNO")).str();
      char* end = nullptr;
      long n = std::strtol(no.c_str(), &end, 10);
      if (end == no.c_str()) n = 0;
      if (n < from) continue;
      for (long k = last + 1; k < n && k <= upto; ++k) m.numbers.push_back(k);
      last = n;
    }
    m.last = last;
  }
  m.count_caption = "Missing Nos. (" + std::to_string(m.numbers.size()) + ")";
  m.range_caption = util::trim(from_text) + "-" +
                    (upto < m.last ? std::to_string(upto) : std::to_string(m.last));
  return m;
}

}  // namespace quim::accounting::vouchers
