// The small masters beside the product table, kept per principal: product
// descriptions (PRODDTL), attributes (ATTRIBS) and their assignment to
// products (ATLIST), generic names (GENMAST), master groups (MSGROUP), and
// PRODMAS, the product table's layout under an index of its own.
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/masters/masterdesc.h"

namespace quim::data::inventory {

// A product's long description as numbered lines of 40 characters ("01",
// "02", ...; at most 99 lines). The order in force must be Pl_cd.
class PRODDTL final : public PDBFSERVER {
  QUIM_TABLE_CLASS(PRODDTL);

  // The whole description: the lines in order, each 40 characters.
  std::string GETITEMDESC(std::string_view product);
  // Replaces the description by the text (trailing blanks dropped; empty
  // deletes it). False when a line could not be locked (that line keeps its
  // old text) or the text was longer than 99 lines (the rest is not stored,
  // and said so).
  bool UPDATEITEMDESC(std::string_view product, std::string_view text);
};

class ATTRIBS final : public PDBFSERVER {
  QUIM_TABLE_CLASS(ATTRIBS);
};

class ATLIST final : public PDBFSERVER {
  QUIM_TABLE_CLASS(ATLIST);
};

class GENMAST final : public PDBFSERVER {
  QUIM_TABLE_CLASS(GENMAST);
};

class MSGROUP final : public PDBFSERVER {
  QUIM_TABLE_CLASS(MSGROUP);
};

// The product table's fields (taken from the PRODUCT class by name) under
// "PRODMAS.CDX" with the tags PDCDMAS, PDNMMAS and PDGPMAS.
class PRODMAS final : public PDBFSERVER {
  QUIM_TABLE_CLASS(PRODMAS);
  // The product table's tag names PD_CD, PD_NM and PD_GP select this
  // table's own; other names pass trimmed and upper-cased.
  bool SETORDER(const rt::Usual& order, const rt::Usual& file = {});
};

}  // namespace quim::data::inventory
