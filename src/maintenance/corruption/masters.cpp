// The checks of the masters (products, batches, customers, suppliers) and of
// the stock movements.
#include "maintenance/corruption/walk.h"

namespace quim::maintenance::corruption {

using rt::Usual;

namespace {

// The six rules shared by customers and suppliers: `p` is the fields' prefix
// ("CU"), `pretty` the same as the remarks spell it ("Cu"). The code rule's
// lead is the code when `code_leads_code`, else the name, as every other
// rule's lead is.
TableCheck party_spec(const std::string& table, const std::string& p, const std::string& pretty, const std::string& word,
                    bool code_leads_code) {
  const std::string code = p + "CODE", name = p + "NAME", a1 = p + "ADDRESS1", a2 = p + "ADDRESS2", st = p + "STATION";
  TableCheck s;
  s.table = table;
  s.fields = {code, name, a1, a2, st};
  s.key_fields = {code, name};
  s.faulty_summary = "Corruption in " + word;
  s.clean_summary = "No Corruption in " + word;
  s.rules = [=](const Record& r) -> std::optional<Fault> {
    const std::string lead = raw(r(name));
    if (blank(r(name)) || blank(r(code)) || raw(r(a1)).empty() || raw(r(a2)).empty() || raw(r(st)).empty())
      return fault(lead, "Length of " + word + " Name or " + word + " Code May be zero");
    if (CHECKSTRCURR(trimmed(r(code)))) return fault(code_leads_code ? raw(r(code)) : lead, word + " Code may be not properly");
    if (CHECKSTRCURR(trimmed(r(name)))) return fault(lead, word + " Name may be not properly");
    if (CHECKSTRCURR(trimmed(r(a1)))) return fault(lead, word + " " + pretty + "Address1 may be not properly");
    if (CHECKSTRCURR(trimmed(r(a2)))) return fault(lead, word + " " + pretty + "Address2 may be not properly");
    if (CHECKSTRCURR(trimmed(r(st)))) return fault(lead, word + " " + pretty + "Station may be not properly");
    return std::nullopt;
  };
  s.key = [=](const Record& r) { return RowKey{raw(r(code)), raw(r(name))}; };
  return s;
}

// The batch rules, for the batch table ("Batch") or the expired one ("ExBatch").
TableCheck batch_spec(const MasterCodes& products, bool expired) {
  const std::string word = expired ? "ExBatch" : "Batch";
  TableCheck s;
  s.table = expired ? "EXBATCH" : "BATCH";
  s.fields = {"BHPDCODE", "BHNO", "BHMRP", "BHSPRICE", "BHCURQTY", "BHLTI"};
  s.optional = {"BHLTI"};
  s.key_fields = {"BHPDCODE", "BHNO"};
  s.faulty_summary = "Corruption in " + word;
  s.clean_summary = "No Corruption in " + word;
  s.rules = [word, expired, &products](const Record& r) -> std::optional<Fault> {
    const std::string lead = raw(r("BHPDCODE")) + "," + raw(r("BHNO"));
    const Usual& lti = r("BHLTI");
    if (blank(r("BHPDCODE")) || blank(r("BHNO")) || number_text(r("BHMRP")).empty() ||
        number_text(r("BHSPRICE")).empty() || number_text(r("BHCURQTY")).empty() || (!lti.is_nil() && !lti.is_logic()))
      return fault(lead, "Length of " + word + " Name or Batch Code May be zero");
    if (CHECKSTRCURR(number_text(r("BHMRP")))) return fault(lead, word + " Mrp may be not properly", expired);
    if (!products.holds(raw(r("BHPDCODE")))) return fault(lead, "Product Code Not Found in Product Master of " + word);
    return std::nullopt;
  };
  s.key = [](const Record& r) { return RowKey{raw(r("BHPDCODE")), raw(r("BHNO"))}; };
  return s;
}

}  // namespace

bool CHECKCORRUPTIONINPRODUCT(data::DBFSERVER& product, std::string& text, CorruptRows& rows) {
  TableCheck s;
  s.table = "PRODUCT";
  s.fields = {"PDCODE", "PDNAME", "PDSTXSEQNO", "PDPTXSEQNO"};
  s.key_fields = {"PDCODE", "PDNAME"};
  s.faulty_summary = "Corruption in Product";
  s.clean_summary = "No Corruption in Product";
  s.rules = [](const Record& r) -> std::optional<Fault> {
    const std::string lead = raw(r("PDNAME"));
    if (blank(r("PDNAME")) || blank(r("PDCODE"))) return fault(lead, "Length of Product Name or Product Code May be zero");
    if (CHECKSTRCURR(trimmed(r("PDSTXSEQNO")))) return fault(lead, "Sales Tax Type may be not properly");
    if (CHECKSTRCURR(trimmed(r("PDPTXSEQNO")))) return fault(lead, "Purchase Tax Type may be not properly");
    return std::nullopt;
  };
  s.key = [](const Record& r) { return RowKey{raw(r("PDCODE")), raw(r("PDNAME"))}; };
  bool flag = false;
  return walk(product, s, text, rows, flag);
}

bool CHECKCORRUPTIONINBATCH(const MasterCodes& products, data::DBFSERVER& batch, std::string& text, CorruptRows& rows) {
  bool flag = false;
  walk(batch, batch_spec(products, false), text, rows, flag);
  text += std::string(kLineBreak) + "Checking ExBatch";
  CheckedTable expired = open_for_check("EXBATCH");
  if (const std::string problem = open_problem(*expired, "EXBATCH"); !problem.empty()) {
    text += std::string(kLineBreak) + problem;
    flag = true;
  }
  // A missing expired-batch table is an empty one.
  walk(**expired, batch_spec(products, true), text, rows, flag);
  return flag;
}

bool CHECKCORRUPTIONINCUSTOMER(data::DBFSERVER& customer, std::string& text, CorruptRows& rows) {
  bool flag = false;
  return walk(customer, party_spec("CUSTOMER", "CU", "Cu", "Customer", true), text, rows, flag);
}

bool CHECKCORRUPTIONINSUPPLIER(data::DBFSERVER& supplier, std::string& text, CorruptRows& rows) {
  bool flag = false;
  return walk(supplier, party_spec("SUPPLIER", "SU", "Su", "Supplier", false), text, rows, flag);
}

bool CHECKCORRUPTIONINSTOCK(data::DBFSERVER& stock, const MasterCodes& products, std::string& text, CorruptRows& rows) {
  TableCheck s;
  s.table = "STOCK";
  s.fields = {"STSR", "STSEQNO", "STDATE", "STPDCODE", "STBHNO", "STQTYIN"};
  s.key_fields = {"STSR", "STSEQNO", "STPDCODE"};
  s.faulty_summary = "Corruption in Stock";
  s.clean_summary = "No Corruption in Stock";
  s.rules = [&products](const Record& r) -> std::optional<Fault> {
    const std::string lead = raw(r("STSR")) + number_text(r("STSEQNO"));
    const Usual& qty_in = r("STQTYIN");
    const bool some_blank = blank(r("STSR")) || number_text(r("STSEQNO")).empty() || blank(r("STDATE")) ||
                            blank(r("STPDCODE")) || blank(r("STBHNO"));
    if (some_blank && qty_in.is_number() && qty_in.as_double() > 0)
      return fault(lead, "Length of stsr or StSeqno or stdate or stpdcode or stbhno or STQtyin May be zero");
    const std::string series = raw(r("STSR"));
    const int first = series.empty() ? 0 : static_cast<unsigned char>(series[0]);
    if (first < 65 || first > 122) return fault(lead, "Stsr not proper");
    if (CHECKSTRCURR(number_text(r("STSEQNO")))) return fault(lead, "stseqno may be not properly");
    if (blank(r("STDATE"))) return fault(lead, "StDate Not Proper");
    if (!products.holds(raw(r("STPDCODE")))) return fault(raw(r("STPDCODE")), "Product Code not found in Master");
    return std::nullopt;
  };
  s.key = [](const Record& r) { return RowKey{raw(r("STSR")) + number_text(r("STSEQNO")), raw(r("STPDCODE"))}; };
  bool flag = false;
  return walk(stock, s, text, rows, flag);
}

}  // namespace quim::maintenance::corruption
