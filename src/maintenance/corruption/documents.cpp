// The checks of the inventory documents: credit/debit notes, sales invoices
// and cash memos, purchase invoices and transfer receipts, packing slips and
// challans.
#include "maintenance/corruption/walk.h"

namespace quim::maintenance::corruption {

using rt::Usual;

namespace {

TableCheck table_check(std::string table, std::vector<std::string> fields, std::vector<std::string> key_fields,
              std::string summary_word) {
  TableCheck s;
  s.table = std::move(table);
  s.fields = std::move(fields);
  s.key_fields = std::move(key_fields);
  s.faulty_summary = "Corruption in " + summary_word;
  s.clean_summary = "No Corruption in " + summary_word;
  return s;
}

}  // namespace

bool CHECKCORRUPTIONINCRDRDTL(data::DBFSERVER& table, const MasterCodes&, std::string& text, CorruptRows& rows,
                              int mode) {
  TableCheck s = table_check(mode == 1 ? "CRDRDTL" : "CR2DTL", {"CDSEQNO", "CDSERIES", "CDDATE", "CDSTOCKIST"},
                    {"CDSERIES", "CDSEQNO", "CDSTOCKIST"}, "CRDRDTL");
  s.rules = [](const Record& r) -> std::optional<Fault> {
    const std::string no = number_text(r("CDSEQNO"));
    const std::string series_no = trimmed(r("CDSERIES")) + no;
    if (no.empty() || blank(r("CDSERIES")) || blank(r("CDDATE")) || blank(r("CDSTOCKIST")))
      return fault(series_no, "Length of CDSEQNO or CDSERIES or CDdate or CDSTOCKIST  May be zero");
    if (CHECKSTRCURR(trimmed(r("CDSERIES")))) return fault(trimmed(r("CDSERIES")), "CDSERIES may be not properly");
    if (CHECKSTRCURR(no)) return fault(series_no, "CDSEQNO may be not properly");
    if (CHECKSTRCURR(trimmed(r("CDSTOCKIST")))) return fault(trimmed(r("CDSTOCKIST")), "CDSTOCKIST may not Proper");
    return std::nullopt;
  };
  s.key = [](const Record& r) {
    return RowKey{trimmed(r("CDSERIES")) + number_text(r("CDSEQNO")), trimmed(r("CDSTOCKIST"))};
  };
  bool flag = false;
  return walk(table, s, text, rows, flag);
}

bool CHECKCORRUPTIONINCRDRHDR(data::DBFSERVER& table, const MasterCodes& parties, std::string& text,
                              CorruptRows& rows, int mode) {
  TableCheck s = table_check(mode == 1 ? "CRDRHDR" : "CR2HDR", {"CHSEQNO", "CHSERIES", "CHDATE", "CHSTOCKIST"},
                    {"CHSERIES", "CHSEQNO", "CHSTOCKIST"}, "CRDRHDR");
  s.rules = [&parties](const Record& r) -> std::optional<Fault> {
    const std::string no = number_text(r("CHSEQNO"));
    const std::string series_no = trimmed(r("CHSERIES")) + no;
    const std::string party = trimmed(r("CHSTOCKIST"));
    if (no.empty() || blank(r("CHSERIES")) || blank(r("CHDATE")) || blank(r("CHSTOCKIST")))
      return fault(series_no, "Length of CHSEQNO or CHSERIES or CHdate or CHSTOCKIST  May be zero");
    if (CHECKSTRCURR(trimmed(r("CHSERIES")))) return fault(trimmed(r("CHSERIES")), "CHSERIES may be not properly");
    if (CHECKSTRCURR(no)) return fault(series_no, "CHSEQNO may be not properly");
    if (CHECKSTRCURR(party)) return fault(party, "CHSTOCKIST may not Proper");
    if (party_missing(parties, r("CHSTOCKIST"))) return fault(party, "Stockist Code not found in Master");
    return std::nullopt;
  };
  s.key = [](const Record& r) {
    return RowKey{trimmed(r("CHSERIES")) + number_text(r("CHSEQNO")), trimmed(r("CHSTOCKIST"))};
  };
  bool flag = false;
  return walk(table, s, text, rows, flag);
}

bool CHECKCORRUPTIONINSALES(data::DBFSERVER& table, const MasterCodes& customers, std::string& text, bool cash_memo,
                            CorruptRows& rows, int mode) {
  const std::string p = cash_memo ? "CM" : "SI";
  const std::string no_f = p + "NO", cashcr = p + "CASHCR", date = p + "DATE", party_f = p + "STOCKIST";
  std::string name = "SIHDR", prefix = "S";
  if (cash_memo && mode == 1) name = "CMHDR", prefix = "C";
  else if (mode == 3) name = "TOHDR", prefix = "O";
  else if (mode == 4) name = "SI2HDR", prefix = "A";
  TableCheck s = table_check(name, {no_f, cashcr, date, party_f}, {no_f, party_f}, "Sales Invoice");
  s.rules = [=, &customers](const Record& r) -> std::optional<Fault> {
    const std::string no = number_text(r(no_f));
    const std::string party = trimmed(r(party_f));
    if (no.empty() || blank(r(cashcr)) || blank(r(date)) || blank(r(party_f)))
      return fault(no, "Length of SINO or SISTOCKIST or SIdate or SICASHCR  May be zero");
    if (CHECKSTRCURR(trimmed(r(cashcr)))) return fault(no, "SICASHCR may be not properly");
    if (CHECKSTRCURR(no)) return fault(no, "SINO may be not properly");
    if (CHECKSTRCURR(party)) return fault(party, "SISTOCKIST may not Proper");
    if (party_missing(customers, r(party_f))) return fault(party, "Stockist Code not found in Master");
    return std::nullopt;
  };
  s.key = [=](const Record& r) { return RowKey{prefix + number_text(r(no_f)), trimmed(r(party_f))}; };
  bool flag = false;
  return walk(table, s, text, rows, flag);
}

bool CHECKCORRUPTIONINPURCHASE(data::DBFSERVER& table, const MasterCodes& suppliers, std::string& text,
                               CorruptRows& rows, int mode) {
  const std::string prefix = mode == 1 ? "P" : "I";
  TableCheck s = table_check(mode == 1 ? "PIHDR" : "TIHDR", {"PISEQNO", "PIDATE", "PISPCD"}, {"PISEQNO", "PISPCD"},
                    "Purchase Invoice");
  s.rules = [&suppliers](const Record& r) -> std::optional<Fault> {
    const std::string no = number_text(r("PISEQNO"));
    const std::string party = trimmed(r("PISPCD"));
    if (no.empty() || blank(r("PIDATE")) || blank(r("PISPCD")))
      return fault(no, "Length of PISEQNO or PISPCD or PIDATE  May be zero");
    if (CHECKSTRCURR(no)) return fault(no, "PISEQNO may be not properly");
    if (CHECKSTRCURR(party)) return fault(party, "PISPCD may not Proper");
    if (party_missing(suppliers, r("PISPCD"))) return fault(party, "Stockist Code not found in Master");
    return std::nullopt;
  };
  s.key = [prefix](const Record& r) { return RowKey{prefix + number_text(r("PISEQNO")), trimmed(r("PISPCD"))}; };
  bool flag = false;
  return walk(table, s, text, rows, flag);
}

bool CHECKCORRUPTIONINPACKINGHDR(data::DBFSERVER& table, const MasterCodes& customers, std::string& text,
                                 CorruptRows& rows) {
  TableCheck s = table_check("PKHDR", {"PHSEQNO", "PHCASHCR", "PHDATE", "PHSTOCKIST"}, {"PHSEQNO", "PHSTOCKIST"}, "PKHDR ");
  s.rules = [&customers](const Record& r) -> std::optional<Fault> {
    const std::string no = number_text(r("PHSEQNO"));
    const std::string party = trimmed(r("PHSTOCKIST"));
    if (no.empty() || blank(r("PHCASHCR")) || blank(r("PHDATE")) || blank(r("PHSTOCKIST")))
      return fault(no, "Length of PHSEQNO or PHSTOCKIST or PIDATE  May be zero", true);
    if (CHECKSTRCURR(no)) return fault(no, "PHSEQNO may be not properly");
    if (CHECKSTRCURR(trimmed(r("PHCASHCR")))) return fault(no, "PHCASHCR may not Proper");
    if (CHECKSTRCURR(party)) return fault(party, "PHSTOCKIST may not Proper");
    if (party_missing(customers, r("PHSTOCKIST"))) return fault(party, "Stockist Code not found in Master");
    return std::nullopt;
  };
  s.key = [](const Record& r) { return RowKey{number_text(r("PHSEQNO")), trimmed(r("PHSTOCKIST"))}; };
  bool flag = false;
  return walk(table, s, text, rows, flag);
}

bool CHECKCORRUPTIONINPACKINGDTL(data::DBFSERVER& table, const MasterCodes& products, std::string& text,
                                 CorruptRows& rows) {
  TableCheck s = table_check("PACKING", {"PKSEQNO", "PKPDCODE", "PKDATE", "PKBHNO", "PKSTOCKIST"},
                    {"PKSEQNO", "PKSTOCKIST", "PKPDCODE"}, "Packing");
  s.faulty_summary = "Corruption in Packing ";
  s.rules = [&products](const Record& r) -> std::optional<Fault> {
    const std::string no = number_text(r("PKSEQNO"));
    const std::string party = trimmed(r("PKSTOCKIST"));
    if (no.empty() || blank(r("PKPDCODE")) || blank(r("PKDATE")) || blank(r("PKBHNO")) || blank(r("PKSTOCKIST")))
      return fault(no, "Length of PKSEQNO or PKSTOCKIST or PKDATE or PKBHNO or PKPDCODE May be zero");
    if (CHECKSTRCURR(no)) return fault(no, "PKSEQNO may be not properly", true);
    if (CHECKSTRCURR(party)) return fault(party, "PKSTOCKIST may not Proper");
    if (!products.holds(raw(r("PKPDCODE")))) return fault(trimmed(r("PKPDCODE")), "Product Code not found in Master");
    return std::nullopt;
  };
  s.key = [](const Record& r) { return RowKey{number_text(r("PKSEQNO")), trimmed(r("PKSTOCKIST"))}; };
  bool flag = false;
  return walk(table, s, text, rows, flag);
}

bool CHECKCORRUPTIONINCHLNHDR(data::DBFSERVER& table, const MasterCodes& suppliers, std::string& text,
                              CorruptRows& rows) {
  TableCheck s = table_check("CHLNHDR", {"LHSEQNO", "LHDATE", "LHSPCD"}, {"LHSEQNO", "LHSPCD"}, "Challan Hdr ");
  s.rules = [&suppliers](const Record& r) -> std::optional<Fault> {
    const std::string no = number_text(r("LHSEQNO"));
    const std::string party = trimmed(r("LHSPCD"));
    if (no.empty() || blank(r("LHDATE")) || blank(r("LHSPCD")))
      return fault(no, "Length of LHSEQNO or LHSPCD or LHDATE  May be zero");
    if (CHECKSTRCURR(no)) return fault(no, "LHSEQNO may be not properly");
    if (CHECKSTRCURR(party)) return fault(party, "LHSPCD may not Proper");
    if (party_missing(suppliers, r("LHSPCD"))) return fault(party, "Stockist Code not found in Master");
    return std::nullopt;
  };
  s.key = [](const Record& r) { return RowKey{number_text(r("LHSEQNO")), trimmed(r("LHSPCD"))}; };
  bool flag = false;
  return walk(table, s, text, rows, flag);
}

}  // namespace quim::maintenance::corruption
