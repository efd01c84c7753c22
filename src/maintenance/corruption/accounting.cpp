// The checks of the ledger accounts, the posting lines and the voucher headers.
#include "maintenance/corruption/walk.h"

namespace quim::maintenance::corruption {

using rt::Usual;

bool CHECKCORRUPTIONINACCOUNT(data::DBFSERVER& table, std::string& text, CorruptRows& rows) {
  TableCheck s;
  s.table = "ACCOUNT";
  s.fields = {"ACISNO", "ACNAME"};
  s.key_fields = {"ACISNO", "ACNAME"};
  s.faulty_summary = "Corruption in Account ";
  s.clean_summary = "No Corruption in Account";
  s.rules = [](const Record& r) -> std::optional<Fault> {
    if (blank(r("ACISNO")) || blank(r("ACNAME"))) return fault(trimmed(r("ACNAME")), "Length of ACISNO or ACNAME  May be zero");
    return std::nullopt;
  };
  s.key = [](const Record& r) { return RowKey{trimmed(r("ACISNO")), trimmed(r("ACNAME"))}; };
  bool flag = false;
  return walk(table, s, text, rows, flag);
}

bool CHECKCORRUPTIONINGRLEDGER(data::DBFSERVER& table, const MasterCodes& accounts, std::string& text,
                               CorruptRows& rows) {
  TableCheck s;
  s.table = "GRLEDGER";
  s.fields = {"GLVTSERIES", "GLVHNO", "GLDATE", "GLACISNO"};
  s.key_fields = {"GLVTSERIES", "GLVHNO", "GLACISNO"};
  s.faulty_summary = "Corruption in GrLedger ";
  s.clean_summary = "No Corruption in GrLedger";
  s.rules = [&accounts](const Record& r) -> std::optional<Fault> {
    const std::string series = trimmed(r("GLVTSERIES")), no = trimmed(r("GLVHNO")), account = trimmed(r("GLACISNO"));
    if (blank(r("GLVHNO")) || blank(r("GLDATE")) || blank(r("GLACISNO")) || blank(r("GLVTSERIES")))
      return fault(no, "Length of GLVTSERIES or GLVHNO or GLdate or GLACISNO May be zero");
    if (CHECKSTRCURR(series)) return fault(series, "GLVTSERIES may be not properly");
    if (CHECKSTRCURR(no)) return fault(no, "GLVHNO may not Proper");
    if (CHECKSTRCURR(account)) return fault(account, "GLACISNO may not Proper");
    if (!accounts.holds(raw(r("GLACISNO")))) return fault(account, "Account Code not found in Master");
    return std::nullopt;
  };
  s.key = [](const Record& r) {
    return RowKey{trimmed(r("GLVTSERIES")) + trimmed(r("GLVHNO")), trimmed(r("GLACISNO"))};
  };
  bool flag = false;
  return walk(table, s, text, rows, flag);
}

bool CHECKCORRUPTIONINVHEADER(data::DBFSERVER& table, const MasterCodes& accounts, std::string& text,
                              CorruptRows& rows) {
  TableCheck s;
  s.table = "VHEADER";
  s.fields = {"VHVTSERIES", "VHNO", "VHDATE", "VHACISNO"};
  s.key_fields = {"VHVTSERIES", "VHNO", "VHACISNO"};
  s.faulty_summary = "Corruption in Vheader ";
  s.clean_summary = "No Corruption in Vheader";
  s.rules = [&accounts](const Record& r) -> std::optional<Fault> {
    const std::string no = trimmed(r("VHNO"));
    if (blank(r("VHVTSERIES")) || blank(r("VHNO")) || blank(r("VHDATE")))
      return fault(no, "Length of VHVTSERIES or VHNO or VHdate May be zero");
    if (CHECKSTRCURR(trimmed(r("VHVTSERIES")))) return fault(no, "VHVTSERIES may be not properly");
    if (CHECKSTRCURR(no)) return fault(no, "VHNO may not Proper");
    if (!blank(r("VHACISNO")) && !accounts.holds(raw(r("VHACISNO")))) return fault(no, "Account Code not found in Master");
    return std::nullopt;
  };
  s.key = [](const Record& r) {
    return RowKey{trimmed(r("VHVTSERIES")) + trimmed(r("VHNO")), trimmed(r("VHACISNO"))};
  };
  bool flag = false;
  return walk(table, s, text, rows, flag);
}

}  // namespace quim::maintenance::corruption
