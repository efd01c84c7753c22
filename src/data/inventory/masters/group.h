// The product groups of one principal company: "GROUP.DBF".
//
// One row per group: code and name, purchase method, master group, the
// expiry, breakage and replacement deductions of its products (local tax
// included and excluded), an address, its own sales and purchase tax
// types, local tax, supplier and margin. Products name their group in
// PDGPCODE; lists, price lists and reports select and sort by group.
#pragma once

#include "data/dbfserver.h"

namespace quim::data::inventory {

class GROUP final : public PDBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;

  // The group's supplier code (SUPCD) under the name every party-bearing
  // table offers.
  rt::Usual PARTYCD();
  rt::Usual PARTYCD(const rt::Usual& code);
};

}  // namespace quim::data::inventory
