// A run's figures by hand for the statement tests: account amounts by code,
// own and rolled totals by schedule; anything not given is 0.
#pragma once

#include <map>
#include <string>

#include "accounting/finals/figures.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "util/strings.h"

namespace quim::accounting::finals {

struct HandFigures {
  std::map<std::string, double> accounts;
  std::map<long, double> own, rolled;

  RunFigures figures() const {
    RunFigures f;
    f.account = [this](data::accounting::ACCOUNT& a) {
      auto it = accounts.find(util::trim(data::accounting::text_at(a, "ACISNO")));
      return it == accounts.end() ? 0.0 : it->second;
    };
    f.own = [this](long n) {
      auto it = own.find(n);
      return it == own.end() ? 0.0 : it->second;
    };
    f.rolled = [this](long n) {
      auto it = rolled.find(n);
      return it == rolled.end() ? 0.0 : it->second;
    };
    return f;
  }
};

}  // namespace quim::accounting::finals
