// The customers of a company: "CUSTOMER.DBF", one file per company data
// folder (no principal prefix).
//
// One row per party goods are sold to, linked to its ledger account
// (CUACISNO): code (CUCODE, the key of CU_CD), name and print name,
// address, station, licences, credit terms, billing rate and rate hike,
// category, and the codes other services know the customer by.
//
// The station's telephone code is read through OSTATION, a station server
// the user of the customer server may attach; when none is attached the
// customer server opens the station table of its folder on first use and
// closes it with itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/masters/lookups.h"
#include "data/inventory/parties/paimport.h"

namespace quim::data::inventory {

class CUSTOMER : public DBFSERVER {
 public:
  CUSTOMER();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;

  // Closes the table and the station server it opened itself.
  bool CLOSE();

  // The mailing-list import record of the current row.
  rt::Ref<inventory::PAIMPORT> PAIMPORT();
  // The warning "Customer is Discontinued, Check for Billing" when the
  // status (default: the row's CUSTATUS) is exactly "D"; empty otherwise.
  // The caller goes on with the customer either way.
  std::optional<std::string> status_warning(const rt::Usual& status = {});
  // After a change of structure: empty print names take the name; when
  // the change brings CUACISNO, empty posting accounts take the customer's
  // code; when it brings CUCATEGORY, every customer is of category "C".
  // Runs with the file held exclusively, in record order; false when the
  // file cannot be had or a row is not written (named in the error log).
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
  // The rate multiplier: 1 without a hike, else (100 + CURATEHIKE) / 100.
  double RATEHIKE();
  // SNSTDCODE of the station named by CUSTATION (sought upper case in the
  // station-name order); blank when the station or the table is missing.
  std::string CUSTDCODE();

  LookupTable OSTATION;
};

}  // namespace quim::data::inventory
