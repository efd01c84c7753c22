#include "maintenance/corruption/corruption.h"

namespace quim::maintenance::corruption {

rt::Array CorruptRow::as_array() const {
  return rt::Array{rt::Usual(SELECTED), rt::Usual(TABLE), rt::Usual(CODE1), rt::Usual(NAME1), rt::Usual(REMARK),
                   rt::Usual(static_cast<long long>(RECNO))};
}

MasterCodes MasterCodes::load(data::DBFSERVER&, std::string_view) { return {}; }
bool MasterCodes::holds(std::string_view) const { return true; }
void MasterCodes::add(std::string_view) {}

bool CHECKSTRCURR(std::string_view) { return false; }
bool CHECKCORRUPTIONINPRODUCT(data::DBFSERVER&, std::string&, CorruptRows&) { return false; }
bool CHECKCORRUPTIONINBATCH(const MasterCodes&, data::DBFSERVER&, std::string&, CorruptRows&) { return false; }
bool CHECKCORRUPTIONINCUSTOMER(data::DBFSERVER&, std::string&, CorruptRows&) { return false; }
bool CHECKCORRUPTIONINSUPPLIER(data::DBFSERVER&, std::string&, CorruptRows&) { return false; }
bool CHECKCORRUPTIONINSTOCK(data::DBFSERVER&, const MasterCodes&, std::string&, CorruptRows&) { return false; }
bool CHECKCORRUPTIONINCRDRDTL(data::DBFSERVER&, const MasterCodes&, std::string&, CorruptRows&, int) { return false; }
bool CHECKCORRUPTIONINCRDRHDR(data::DBFSERVER&, const MasterCodes&, std::string&, CorruptRows&, int) { return false; }
bool CHECKCORRUPTIONINSALES(data::DBFSERVER&, const MasterCodes&, std::string&, bool, CorruptRows&, int) { return false; }
bool CHECKCORRUPTIONINPURCHASE(data::DBFSERVER&, const MasterCodes&, std::string&, CorruptRows&, int) { return false; }
bool CHECKCORRUPTIONINPACKINGHDR(data::DBFSERVER&, const MasterCodes&, std::string&, CorruptRows&) { return false; }
bool CHECKCORRUPTIONINPACKINGDTL(data::DBFSERVER&, const MasterCodes&, std::string&, CorruptRows&) { return false; }
bool CHECKCORRUPTIONINCHLNHDR(data::DBFSERVER&, const MasterCodes&, std::string&, CorruptRows&) { return false; }
bool CHECKCORRUPTIONINACCOUNT(data::DBFSERVER&, std::string&, CorruptRows&) { return false; }
bool CHECKCORRUPTIONINGRLEDGER(data::DBFSERVER&, const MasterCodes&, std::string&, CorruptRows&) { return false; }
bool CHECKCORRUPTIONINVHEADER(data::DBFSERVER&, const MasterCodes&, std::string&, CorruptRows&) { return false; }
bool CHECKCORRUPTIONINCSTOCK(data::DBFSERVER&, const MasterCodes&, std::string&, CorruptRows&) { return false; }
bool CHECKCORRUPTIONINCSALES(data::DBFSERVER&, std::string&, CorruptRows&) { return false; }
bool CHECKCORRUPTIONINCPURCHASE(data::DBFSERVER&, const MasterCodes&, std::string&, CorruptRows&) { return false; }
bool CHECKCORRUPTIONINCCRDRHDR(data::DBFSERVER&, std::string&, CorruptRows&) { return false; }
bool CHECKCORRUPTIONINCCRDRDTL(data::DBFSERVER&, const MasterCodes&, std::string&, CorruptRows&) { return false; }

// Stub until the run lands.
bool CHECKCORRUPTION(gui::Window&) { return false; }

}  // namespace quim::maintenance::corruption
