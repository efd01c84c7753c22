// The record a party row hands to the mailing-list import: eighteen texts
// (code, profession code and name, names, four address lines, station, pin
// code, phones, fax, pager, mobile, e-mail, web). The customer and supplier
// tables fill it from their current row; the mailing list reads it by name.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/runtime/object.h"

namespace quim::data {
class DBFSERVER;
}

namespace quim::data::inventory {

class PAIMPORT final : public rt::Object {
 public:
  static constexpr std::array<const char*, 18> kFields = {
      "CSCD",      "CSPFCD",   "CSNAME",   "CSPNAME", "CSADDR1", "CSADDR2", "CSADDR3", "CSADDR4",  "CSSTATION",
      "CSPINCODE", "CSPHONE1", "CSPHONE2", "CSFAX",   "CSPAGER", "CSMOBILE", "CSEMAIL", "CSWEB", "CSPFNAME"};

  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The field of that name (upper case); empty for a name not listed.
  const std::string& field(std::string_view name) const;
  void set_field(std::string_view name, std::string value);

 private:
  std::array<std::string, kFields.size()> values_;
};

// Where a party table keeps the values of the import record.
struct PartyImportFields {
  const char* code;
  const char* group;  // the account group's number (SCISNO)
  const char* name;
  const char* print_name;
  const char* address1;
  const char* address2;
  const char* address3;
  const char* person;
  const char* station;
  const char* pin;
  const char* phone1;
  const char* phone2;
  const char* fax;
};

// The import record of the party table's current row, which is not moved.
// The account group becomes the profession: its number as five digits
// with leading zeros, and the name of that group in the schedule table
// beside the party table (blank when the group or the table is missing;
// the table is opened for the call and closed again). Pager, mobile,
// e-mail and web stay empty.
rt::Ref<PAIMPORT> party_import(DBFSERVER& party, const PartyImportFields& fields);

}  // namespace quim::data::inventory
