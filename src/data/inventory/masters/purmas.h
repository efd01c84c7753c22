// Purchase methods: PURMAS, one row per named set of rules for valuing and
// posting a purchase, and PMINFO, the rules of one method as a value.
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/masters/masterdesc.h"
#include "platform/runtime/object.h"

namespace quim::data::inventory {

// The rules of one purchase method; the defaults are those of a purchase
// without a method.
class PMINFO final : public rt::Object {
 public:
  PMINFO() { REINIT(); }
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void REINIT();

  std::string MEXFLAG, MTDFLAG;
  bool MTPFLAG = false;
  std::string MSPFLAG;
  bool MTXFLAG = false;
  std::string MFREIGHTAC, MOTHADJAC, MDIFFAC, MTXDIFFAC, MDISCAC;
  bool MIPFLAG = false;
};

class PURMAS final : public DBFSERVER {
  QUIM_TABLE_CLASS(PURMAS);

  // The rules of the method of that name, sought exactly as passed in the
  // order in force (PM_NM); the defaults for an empty or unknown name.
  rt::Ref<PMINFO> GETPMINFO(std::string_view name);
  // The two standard methods "GENERAL" and "EXCISE" of a new company; adds
  // them only to an empty table. True when the table holds rows afterwards.
  bool add_default_methods();
};

}  // namespace quim::data::inventory
