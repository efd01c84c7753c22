// The checks of the second product's tables (files named "C_..."): its stock
// movements, sales headers, purchase headers and credit/debit notes. These
// tables may keep a document number as text or as a number; both give the
// same number text.
#include "maintenance/corruption/walk.h"

namespace quim::maintenance::corruption {

using rt::Usual;

namespace {

// A patient field that starts with two characters of code 255 is exempt
// from the patient rule.
bool patient_exempt(const Usual& patient) {
  const std::string p = raw(patient);
  return p.size() >= 2 && static_cast<unsigned char>(p[0]) == 255 && static_cast<unsigned char>(p[1]) == 255;
}

bool first_is(const Usual& v, char c) {
  const std::string s = raw(v);
  return !s.empty() && s[0] == c;
}

}  // namespace

bool CHECKCORRUPTIONINCSTOCK(data::DBFSERVER& table, const MasterCodes& products, std::string& text,
                             CorruptRows& rows) {
  TableCheck s;
  s.table = "C_STOCK";
  s.fields = {"STSEQNO", "STSR", "STSEQSR", "STDATE", "PDCD", "BHNO", "TXCD", "STISEQSR"};
  s.key_fields = {"STSR", "STSEQSR", "STSEQNO", "PDCD"};
  s.faulty_summary = "Corruption in Stock";
  s.clean_summary = "No Corruption in Stock";
  s.rules = [&products](const Record& r) -> std::optional<Fault> {
    const std::string no = number_text(r("STSEQNO"));
    const std::string lead = raw(r("STSR")) + no;
    const bool signed_item = first_is(r("STISEQSR"), '+') || first_is(r("STISEQSR"), '-');
    if (blank(r("STSR")) || no.empty() || blank(r("STDATE")) || blank(r("PDCD")) || blank(r("BHNO")) ||
        (blank(r("TXCD")) && !signed_item))
      return fault(lead, "Length of stsr or StSeqno or stdate or stpdcode or stbhno  May be zero", true);
    if (CHECKSTRCURR(trimmed(r("STSR"))) || first_is(r("STSR"), '0')) return fault(trimmed(r("STSR")), "Stsr not proper");
    if (CHECKSTRCURR(trimmed(r("STSEQSR")))) return fault(raw(r("STSR")) + trimmed(r("STSEQSR")), "StSeqsr not proper");
    if (CHECKSTRCURR(no)) return fault(lead, "stseqno may be not properly");
    if (!products.holds(raw(r("PDCD")))) return fault(raw(r("PDCD")), "Product Code not found in Master");
    return std::nullopt;
  };
  s.key = [](const Record& r) {
    return RowKey{raw(r("STSR")) + trimmed(r("STSEQSR")) + number_text(r("STSEQNO")), raw(r("PDCD"))};
  };
  bool flag = false;
  return walk(table, s, text, rows, flag);
}

bool CHECKCORRUPTIONINCSALES(data::DBFSERVER& table, std::string& text, CorruptRows& rows) {
  TableCheck s;
  s.table = "C_SIHDR";
  s.fields = {"SHINVNO", "SHSR", "SHSSR", "SHDATE", "PATIENT"};
  s.key_fields = {"SHSR", "SHSSR", "SHINVNO", "PATIENT"};
  s.faulty_summary = "Corruption in Sales Invoice";
  s.clean_summary = "No Corruption in Sales Invoice";
  s.rules = [](const Record& r) -> std::optional<Fault> {
    const std::string no = number_text(r("SHINVNO"));
    if (no.empty() || blank(r("SHSSR")) || blank(r("SHDATE")))
      return fault(no, "Length of SHINVNO or Shssr or Shdate  May be zero");
    if (CHECKSTRCURR(trimmed(r("SHSSR")))) return fault(trimmed(r("SHSSR")), "Shssr may be not properly");
    if (CHECKSTRCURR(no)) return fault(no, "SHINVNO may be not properly");
    if (!patient_exempt(r("PATIENT")) && CHECKSTRCURR(trimmed(r("PATIENT"))))
      return fault(trimmed(r("PATIENT")), "Patient may not Proper");
    return std::nullopt;
  };
  s.key = [](const Record& r) {
    return RowKey{raw(r("SHSR")) + trimmed(r("SHSSR")) + number_text(r("SHINVNO")), raw(r("PATIENT"))};
  };
  bool flag = false;
  return walk(table, s, text, rows, flag);
}

bool CHECKCORRUPTIONINCPURCHASE(data::DBFSERVER& table, const MasterCodes& suppliers, std::string& text,
                                CorruptRows& rows) {
  TableCheck s;
  s.table = "C_PIHDR";
  s.fields = {"PHSEQNO", "PHSSR", "PHDATE", "SUPCD"};
  s.key_fields = {"PHSSR", "PHSEQNO", "SUPCD"};
  s.faulty_summary = "Corruption in Purchase Invoice";
  s.clean_summary = "No Corruption in Purchase Invoice";
  s.rules = [&suppliers](const Record& r) -> std::optional<Fault> {
    const std::string no = number_text(r("PHSEQNO"));
    if (no.empty() || blank(r("PHSSR")) || blank(r("PHDATE")))
      return fault(no, "Length of PhSEQNO or Phssr or Phdate  May be zero");
    if (CHECKSTRCURR(trimmed(r("PHSSR")))) return fault(trimmed(r("PHSSR")), "Phssr may be not properly");
    if (CHECKSTRCURR(no)) return fault(no, "PhSEQNO may be not properly");
    if (party_missing(suppliers, r("SUPCD"))) return fault(trimmed(r("SUPCD")), "SUPCD Not Found in master");
    return std::nullopt;
  };
  s.key = [](const Record& r) { return RowKey{raw(r("PHSSR")) + number_text(r("PHSEQNO")), raw(r("SUPCD"))}; };
  bool flag = false;
  return walk(table, s, text, rows, flag);
}

bool CHECKCORRUPTIONINCCRDRHDR(data::DBFSERVER& table, std::string& text, CorruptRows& rows) {
  TableCheck s;
  s.table = "C_SRHDR";
  s.fields = {"SRNO", "SRSERIES", "SRSSR", "SRDATE", "PATIENT"};
  s.key_fields = {"SRSERIES", "SRSSR", "SRNO", "PATIENT"};
  s.faulty_summary = "Corruption in C_SRHDR";
  s.clean_summary = "No Corruption in C_SRHDR";
  s.rules = [](const Record& r) -> std::optional<Fault> {
    const std::string no = number_text(r("SRNO"));
    const std::string series_no = trimmed(r("SRSERIES")) + no;
    if (no.empty() || blank(r("SRSERIES")) || blank(r("SRDATE")) || blank(r("SRSSR")))
      return fault(series_no, "Length of SRNO or SRSERIES or SRdate or SRSSR  May be zero");
    if (CHECKSTRCURR(trimmed(r("SRSERIES")))) return fault(trimmed(r("SRSERIES")), "SRSERIES may be not properly");
    if (CHECKSTRCURR(no)) return fault(series_no, "SRNO may be not properly", true);
    if (CHECKSTRCURR(trimmed(r("SRSSR")))) return fault(trimmed(r("SRSSR")), "SRSSR may not Proper");
    if (!patient_exempt(r("PATIENT")) && CHECKSTRCURR(trimmed(r("PATIENT"))))
      return fault(trimmed(r("PATIENT")), "Patient may not Proper");
    return std::nullopt;
  };
  s.key = [](const Record& r) {
    return RowKey{trimmed(r("SRSERIES")) + trimmed(r("SRSSR")) + number_text(r("SRNO")), raw(r("PATIENT"))};
  };
  bool flag = false;
  return walk(table, s, text, rows, flag);
}

bool CHECKCORRUPTIONINCCRDRDTL(data::DBFSERVER& table, const MasterCodes& suppliers, std::string& text,
                               CorruptRows& rows) {
  TableCheck s;
  s.table = "C_CNDTL";
  s.fields = {"CDSEQNO", "CNSERIES", "CDSSR", "CDDATE", "CDPARTYCD"};
  s.key_fields = {"CNSERIES", "CDSSR", "CDSEQNO", "CDPARTYCD"};
  s.faulty_summary = "Corruption in CRDRDTL";
  s.clean_summary = "No Corruption in CRDRDTL";
  s.rules = [&suppliers](const Record& r) -> std::optional<Fault> {
    const std::string no = number_text(r("CDSEQNO"));
    if (no.empty() || blank(r("CNSERIES")) || blank(r("CDDATE")) || blank(r("CDSSR")))
      return fault(trimmed(r("CNSERIES")) + no, "Length of CDSEQNO or CNSERIES or CDdate or CDSsr  May be zero", true);
    if (CHECKSTRCURR(trimmed(r("CNSERIES")))) return fault(trimmed(r("CNSERIES")), "CNSERIES may be not properly");
    if (CHECKSTRCURR(no)) return fault(no, "CDSEQNO may be not properly");
    if (CHECKSTRCURR(trimmed(r("CDSSR")))) return fault(trimmed(r("CDSSR")), "CDssr may be not properly");
    if (party_missing(suppliers, r("CDPARTYCD"))) return fault(trimmed(r("CDPARTYCD")), "Stockist Code not found in Master");
    return std::nullopt;
  };
  s.key = [](const Record& r) {
    return RowKey{trimmed(r("CNSERIES")) + trimmed(r("CDSSR")) + number_text(r("CDSEQNO")), raw(r("CDPARTYCD"))};
  };
  bool flag = false;
  return walk(table, s, text, rows, flag);
}

}  // namespace quim::maintenance::corruption
