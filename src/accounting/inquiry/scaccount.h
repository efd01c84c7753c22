// SCACCOUNT: the account table with each account's schedule name beside it,
// for the balance inquiry's grid. It opens "ACCOUNT.DBF" as ACCOUNT does;
// the schedule server that names the schedules is the caller's (in SC_SR)
// and is neither opened nor closed here.
#pragma once

#include <string>

#include "data/accounting/account.h"

namespace quim::accounting::inquiry {

class SCACCOUNT : public data::accounting::ACCOUNT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void PREINIT(const rt::Usual& arg) override;
  // The current account's schedule name; blank when no schedule has its
  // number (or no schedule server was given).
  std::string ACSCNAME();

  rt::Ref<data::DBFSERVER> SCHEDULE;
};

}  // namespace quim::accounting::inquiry
