// The document types, the blocks a format of each type holds and the
// sections of a type's text layout.
#include <initializer_list>
#include <string>
#include <utility>

#include "report/formats/format.h"
#include "util/strings.h"

namespace quim::report::formats {

using rt::Array;
using rt::Usual;

namespace {

using Pairs = std::initializer_list<std::pair<const char*, const char*>>;

Array pairs(Pairs list) {
  Array a;
  for (const auto& [first, second] : list) a.add(Usual(Array{Usual(first), Usual(second)}));
  return a;
}

const Pairs kTypes = {
    {"Sales Invoice", "SI"},    {"Packing Slip", "PK"},       {"Purchase Invoice", "PI"}, {"Order Form", "OF"},
    {"Scheme Circular", "SH"},  {"Return To Supplier", "PR"}, {"Cr/Dr Note", "SR"},       {"Receipt Entry", "RC"},
    {"Vat Summary", "VS"},      {"Remainder Letter", "RL"},   {"Issue Cheque", "CH"},     {"Stock Location", "LC"},
};

const Pairs kSalesBlocks = {
    {"First Line", "FirstLine"},
    {"Header Line", "Topline"},
    {"Item Line", "ItemLine"},
    {"Description Line", "Descline"},
    {"Cary Forward Line", "CFLine"},
    {"Borrow Forward Line", "BFLine"},
    {"Sales Return Header", "SiRetHLine"},
    {"Sales Return Footer", "SiRetFLine"},
    {"Credit Note Line", "cnline"},
    {"Replacement Header Line", "ReplHLine"},
    {"Replacement Detail Line", "ReplDline"},
    {"Abatment Line", "abtline"},
    {"Discount Line", "discline"},
    {"Discount detail Item Line", "discdtlItemline"},
    {"Discount Detail Footer Line", "discdtlFooterline"},
    {"Tax Detail Line", "taxDline"},
    {"Tax Footer Line", "taxFline"},
    {"Freight Line", "frtline"},
    {"Cr Header Line", "crHline"},
    {"Cr Detail Line", "crDline"},
    {"Cr Footer Line", "crFline"},
    {"Net Line", "netline"},
    {"Pending Order Header Line", "POrderHLine"},
    {"Pending Order Detail Line", "POrderDLine"},
    {"Pending Order Footer Line", "POrderFLine"},
    {"Bottom Line", "bottomline"},
    {"Message Line", "msgline"},
    {"LastLine", "Lastline"},
    {"Blank Line", "blnkline"},
    {"Sales Return Detail", "SiRetDtl"},
    {"Grid Lines", "GridLine"},
};

const Pairs kPackingBlocks = {
    {"First Line", "FirstLine"},       {"Header Lines", "Lines"},
    {"Footer Lines", "PKFooter"},      {"Detail Lines", "PkDetail"},
    {"Return Header Lines", "PkRtnHeader"}, {"Return Detail Lines", "PkRtnDetail"},
};

const Pairs kNoteBlocks = {
    {"First Line", "FirstLine"},          {"Header Lines", "lines"},
    {"Recd.Header Lines", "RecdHdr"},     {"Recd. Footer Lines", "RecdFooter"},
    {"Repl.Header Lines", "ReplHdr"},     {"CN Footer Lines", "CNFooter"},
    {"CN Foot Note", "CNFootNote"},       {"Repl.Footer Lines", "RPfooter"},
    {"Cr/Dr Header Lines", "CrHLine"},    {"Cr/Dr Detail Lines", "CrDLine"},
    {"Cr/Dr Footer Lines", "CrFLine"},    {"Detail Lines", "ItemLines"},
    {"Footer Lines", "FooterLines"},
};

const Pairs kPurchaseBlocks = {
    {"First Line", "FirstLine"},           {"Header Lines", "Piheader"},
    {"Detail Lines", "Dtlline"},           {"Return Header Lines", "PiReturn"},
    {"Return Detail Lines", "PiRetDtl"},   {"Cr/Dr Header Lines", "CrHLine"},
    {"Cr/Dr Detail Lines", "CrDLine"},     {"Cr/Dr Footer Lines", "CrFLine"},
    {"Footer Lines", "PiFooter"},
};

const Pairs kReceiptBlocks = {{"First Line", "FirstLine"}, {"Detail Lines", "Lines"}};

const Pairs kOrderBlocks = {
    {"First Line", "FirstLine"},          {"Header Desc.", "ffHeader"},         {"Header Lines", "HeaderLine"},
    {"Sub Header Lines", "SubHeader"},    {"Page Header Lines", "PageHeader"}, {"Page Footer Lines", "PageFooter"},
    {"Detail Lines", "DetailLine"},       {"Footer Desc.", "ffFooter"},         {"Footer Lines", "FooterLine"},
};

const Pairs kLetterBlocks = {
    {"First Line", "FirstLine"}, {"Header Lines", "Lines"}, {"Footer Lines", "RemFooter"}, {"Detail Lines", "ItemLines"}};

const Pairs kVatSummaryBlocks = {{"First Line", "FirstLine"}, {"Header Lines", "HeadLines"}};

const Pairs kChequeBlocks = {{"First Line", "FirstLine"}, {"Lines", "Lines"}};

const Pairs kLocationBlocks = {{"First Line", "FirstLine"},
                               {"Header Lines", "PageHeader"},
                               {"Footer Lines", "PageFooter"},
                               {"Detail Lines", "DetailLine"}};

// The sections of the text layouts.
const Pairs kInvoiceLayout = {
    {"First Line", "FirstLine"},
    {"Header Line", "Topline"},
    {"Item Line", "ItemLine"},
    {"Description Line", "Descline"},
    {"Cary Forward Line", "CFLine"},
    {"Borrow Forward Line", "BFLine"},
    {"Sales Return ", "SiReturn"},
    {"Replacement Line", "SiRepl"},
    {"Credit Note Line", "cnline"},
    {"Abatment Line", "abtline"},
    {"Discount detail Line", "discdtlline"},
    {"Discount Line", "discline"},
    {"Tax Line", "taxline"},
    {"Freight Line", "frtline"},
    {"Replacement Line", "Replline"},
    {"Cr Line", "crline"},
    {"Net Line", "netline"},
    {"Pending Order Line", "POrderLine"},
    {"Bottom Line", "bottomline"},
    {"Message Line", "msgline"},
    {"LastLine", "Lastline"},
    {"Blank Line", "blnkline"},
};

const Pairs kCashMemoLayout = {
    {"First Line", "FirstLine"},    {"Header Line", "Lines"},       {"Bottom Line", "CMFOOTER"},
    {"Sales Return ", "CmReturn"},  {"Replacement Line", "CmRepl"}, {"Blank Line", "CmBlank"},
    {"Item Line", "ItemLine"},
};

const Pairs kPackingLayout = {{"First Line", "FirstLine"},
                              {"Header Lines", "Lines"},
                              {"Footer Lines", "PKFooter"},
                              {"Detail Lines", "PkDetail"},
                              {"Return Lines", "PkRtn"}};

const Pairs kNoteLayout = {
    {"First Line", "FirstLine"},      {"Header Lines", "lines"},          {"Recd.Header Lines", "RecdHdr"},
    {"Recd. Footer Lines", "RecdFooter"}, {"Repl.Header Lines", "ReplHdr"}, {"CN Footer Lines", "CNFooter"},
    {"CN Foot Note", "CNFootNote"},   {"Repl.Footer Lines", "RPfooter"}, {"Cr/Dr Lines", "CrLine"},
    {"Detail Lines", "ItemLines"},
};

const Pairs kPurchaseLayout = {
    {"First Line", "FirstLine"},         {"Header Lines", "Piheader"},         {"Detail Lines", "Dtlline"},
    {"Return Header Lines", "PiReturn"}, {"Return Detail Lines", "PiRetDtl"}, {"Cr/Dr Lines", "CrLine"},
    {"Footer Lines", "PiFooter"},
};

bool one_of(std::string_view type, std::initializer_list<std::string_view> codes) {
  for (std::string_view c : codes)
    if (type == c) return true;
  return false;
}

}  // namespace

Array FORMAT::GETFMTSR() { return pairs(kTypes); }

Array FORMAT::GETFMTBLOCKS(std::string_view type) const {
  std::string code(type);
  if (code.empty()) {
    const Usual v = const_cast<FORMAT*>(this)->USED() ? const_cast<FORMAT*>(this)->FIELDGET(Usual("FMTSR")) : Usual();
    code = v.is_string() ? v.str() : std::string();
  }
  return format_blocks(code);
}

Array format_blocks(std::string_view code) {
  if (code == "SI") return pairs(kSalesBlocks);
  if (code == "PK") return pairs(kPackingBlocks);
  if (one_of(code, {"PR", "SR"})) return pairs(kNoteBlocks);
  if (code == "PI") return pairs(kPurchaseBlocks);
  if (util::trim(code) == "RC") return pairs(kReceiptBlocks);
  if (one_of(code, {"OF", "SH"})) return pairs(kOrderBlocks);
  if (code == "RL") return pairs(kLetterBlocks);
  if (code == "VS") return pairs(kVatSummaryBlocks);
  if (code == "CH") return pairs(kChequeBlocks);
  if (code == "LC") return pairs(kLocationBlocks);
  return Array();
}

Array GETFMTLAYOUT(std::string_view type, long variant) {
  const std::string p = data::current_principal();
  auto is = [&](std::initializer_list<std::string_view> plain, std::string_view letters) {
    if (one_of(type, plain)) return true;
    if (p.empty()) return false;
    for (char letter : letters)
      if (type == p + letter) return true;
    return false;
  };
  if (is({"SI"}, "SCAO")) return pairs(variant == 0 ? kInvoiceLayout : kCashMemoLayout);
  if (is({"PK"}, "K")) return pairs(kPackingLayout);
  if (is({"SR", "PR"}, "tmo")) return pairs(kNoteLayout);
  if (is({"PI"}, "PI")) return pairs(kPurchaseLayout);
  if (is({"RC"}, "R")) return pairs(kReceiptBlocks);
  if (is({"OF", "SH"}, "FH")) return pairs(kOrderBlocks);
  if (is({"RL"}, "L")) return pairs(kLetterBlocks);
  if (is({"VS"}, "V")) return pairs(kVatSummaryBlocks);
  if (is({"CH"}, "Q")) return pairs(kChequeBlocks);
  if (is({"LC"}, "X")) return pairs(kLocationBlocks);
  return Array();
}

}  // namespace quim::report::formats
