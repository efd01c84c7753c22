// Transporters (TRANMAS), customers' banks (BANKMAS) and the tax collected
// at source per customer (TCSINFO), one of each per company folder. A newly
// created transporter or bank table is filled with the distinct names the
// customer table holds.
#pragma once

#include "data/dbfserver.h"
#include "data/inventory/masters/masterdesc.h"

namespace quim::data::inventory {

class TRANMAS final : public DBFSERVER {
  QUIM_TABLE_CLASS(TRANMAS);
  bool POSTCHANGENEWDBF(const rt::Usual& progress) override;
};

class BANKMAS final : public DBFSERVER {
  QUIM_TABLE_CLASS(BANKMAS);
  bool POSTCHANGENEWDBF(const rt::Usual& progress) override;
};

class TCSINFO final : public DBFSERVER {
  QUIM_TABLE_CLASS(TCSINFO);
};

}  // namespace quim::data::inventory
