// The suppliers of a company: "SUPPLIER.DBF", one file per company data
// folder (no principal prefix).
//
// One row per party goods are bought from, linked to its ledger account
// (SUACISNO): code (SUCODE, the key of SU_CD), name and two print names
// ("Name To Print" SUPPNAME and "PrintName" SUPNAME, filled differently),
// address, station, licences, credit days, purchase method, bank and
// transport. A new file is filled from the accounts of the supplier group
// and from the suppliers the purchase documents name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/parties/paimport.h"

namespace quim::data::inventory {

class SUPPLIER : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;

  // The mailing-list import record of the current row (its name is the
  // "PrintName" SUPNAME).
  rt::Ref<inventory::PAIMPORT> PAIMPORT();
  // The warning "Supplier is Discontinued" when the status (default: the
  // row's SUSTATUS) is exactly "D"; empty otherwise.
  std::optional<std::string> status_warning(const rt::Usual& status = {});
  // After a change of structure: an empty "Name To Print" takes the name,
  // then an empty "PrintName" takes the "Name To Print". Runs with the
  // file held exclusively; false when it cannot be had or a row is not
  // written (named in the error log).
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
  // Fills the new file: the accounts of the supplier group (SUPSCISNO of
  // the system constants) and of the groups directly under it, then every
  // account the purchase invoices, transfers in and purchase challans of
  // each principal name. A code is added once. Files that are missing are
  // passed over and never created. Runs with the file held exclusively;
  // false when it cannot be had or a row is not written.
  bool POSTCHANGENEWDBF(const rt::Usual& progress) override;
  // Adds a supplier for every supplier code in `code_field` of the
  // document headers that has an account and is not yet a supplier. The
  // account servers must be in their code orders (AC_SR, ACADD_SR).
  // False when a row could not be written.
  bool APPENDFROMPURCHASE(DBFSERVER& headers, std::string_view code_field, DBFSERVER& accounts,
                          DBFSERVER* addresses);
  // Appends one supplier from the account and its address row (each
  // positioned; no address server, or one at its end, gives empty address
  // fields) and commits it. False when the row could not be written.
  bool UPDATEFROMAC(DBFSERVER& accounts, DBFSERVER* addresses);
};

}  // namespace quim::data::inventory
