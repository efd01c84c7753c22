// Stock valuation entries of one principal: SVHDR holds the entry with its
// totals by product group and purchase method, SVDTL1 one line per product
// (base and free quantities, net price), SVDTL2 one line per purchase batch
// that went into the valuation. The detail lines carry the entry number
// but not its series.
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "data/inventory/common.h"

namespace quim::data::inventory {

class SVHDR final : public PDBFSERVER {
  QUIM_TABLE_CLASS(SVHDR);
  // When the change brings SHSERIES: every entry takes DEFAULTSSR.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

class SVDTL1 final : public PDBFSERVER {
  QUIM_TABLE_CLASS(SVDTL1);
  // Base and free quantity, each in seven places, joined by "+" (15).
  std::string SV1SCHEME();
};

class SVDTL2 final : public PDBFSERVER {
  QUIM_TABLE_CLASS(SVDTL2);
  // Base and free quantity, each in seven places, joined by " + " (17).
  std::string SV2SCHEME();
  // When the change brings them: DEFLOCATION into SV2LOCCODE; DEFAULTSSR
  // into SV2PISSR except on lines of kind "O".
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

}  // namespace quim::data::inventory
