// VAT and MRP invoice numbers of sales documents (the double-invoice option).
//
// A sales document (kind "C" wholesale, "S" distribution, "A" packing-slip,
// "O" transfer out; a series letter; a number) is split into a VAT invoice,
// its lines whose tax type is listed in VATINVTXSEQNO ("/SV0/SV1/..."), and
// an MRP invoice, the other lines. The table VINVHDR keeps, per document, the
// VAT number and amount and the MRP number and amount. Each number runs on
// within the series letter across all four kinds.
//
// `UPDVIHTBL` brings one document's row up to date; `UPDALLVIHTBL` runs it
// over every document of the period in date order.
//
// Numbers:
//  - a row keeps a number once it has one; a document part without a number
//    takes the last number of its series plus one, or takes over the last
//    number when that row's amount is 0 (its document was removed);
//  - the look at the last number and the write of the row that takes the
//    next one happen under the file lock of VINVHDR, held only for that
//    section, so two stations never give out the same number;
//  - a row that cannot be locked or written is reported and the document
//    counts as not done (the function answers false).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/dbfserver.h"

namespace quim::data {

// The part of the sales tax calculator the numbering uses.
class VatInvoiceCalculator {
 public:
  virtual ~VatInvoiceCalculator() = default;
  // INITWITHZERO: forget every line added so far.
  virtual void INITWITHZERO() = 0;
  // SCALCITVALUE for the stock line `stock` stands on (its SICALCARRAY(1)).
  virtual void add_stock_line(DBFSERVER& taxtype, DBFSERVER& batch, std::string_view tax_type,
                              DBFSERVER& stock) = 0;
  // CALCCDRECAMT(crdrdtl, crdrhdr, taxtype, batch, 2, calculator, PMINFO)
  // for the note line `crdrdtl` stands on.
  virtual void add_note_line(DBFSERVER& crdrdtl, DBFSERVER& crdrhdr, DBFSERVER& taxtype, DBFSERVER& batch) = 0;
  // SCALCTAXANDHDDISC(0, ...): the nine totals it hands back in its second
  // to tenth arguments, in that order.
  virtual std::array<double, 9> totals() = 0;
};

struct VatInvoiceServices {
  // Makes a sales tax calculator on the tax-type table. Unset: documents
  // with both VAT and MRP lines cannot be split and are reported.
  std::function<std::unique_ptr<VatInvoiceCalculator>(DBFSERVER& taxtype)> make_calculator;
  // The caption of the progress window of the run over all documents.
  std::function<void(std::string_view)> progress;
};

VatInvoiceServices& vat_invoice_services();

// True when the tax-type code (trimmed) is listed in the list as "/code/".
bool in_vat_list(std::string_view list, std::string_view tax_type);
// The number as six digits filled on the left with "0".
std::string number6(std::int64_t number);

// The refusal of a document whose VAT or MRP invoice amount is negative
// (the "Information" text, naming the document `doc`); empty when both
// amounts are 0 or more.
std::optional<std::string> negative_amount_refusal(std::string_view doc, double vat_amount, double mrp_amount);

// One document. `calc` may be null (one is made for the call). `ask`: ask
// about a changed tax-type list and report negative amounts in a box.
// False when a negative amount was reported or the row could not be written.
bool UPDVIHTBL(DBFSERVER& taxtype, DBFSERVER& batch, DBFSERVER& crdrhdr, DBFSERVER& crdrdtl, DBFSERVER& stock,
               VatInvoiceCalculator* calc, DBFSERVER& vinvhdr, std::string_view kind, std::int64_t number,
               double amount, bool posted, bool remove, bool ask, std::string_view series);

struct VatRunResult {
  int documents = 0;  // documents handled
  int failed = 0;     // documents whose row could not be written
};

// Every document from a year before the financial year to a year after it,
// in date order ("C", "S", "A", "O" within a date). A table that cannot be
// opened is reported and nothing is done.
bool UPDALLVIHTBL(VatRunResult* result = nullptr);

}  // namespace quim::data
