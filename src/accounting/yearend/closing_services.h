// What the closing run takes from subsystems built beside or above it.
#pragma once

#include <functional>
#include <string>

namespace quim::accounting::yearend {

struct ClosingServices {
  // The stock-balance validation of a company folder for one principal
  // company, run without asking (batch numbers verified, item balances
  // validated, duplicate batches corrected, expiry and breakage balances
  // validated, dates, stockists and credit notes left alone), reporting in
  // the progress line given; false when it failed. Unset: the balances are
  // left as the closing made them.
  std::function<bool(const std::string& folder, const std::string& pcomp,
                     const std::function<void(const std::string&)>& progress)>
      balvalid;
};

ClosingServices& closing_services();

}  // namespace quim::accounting::yearend
