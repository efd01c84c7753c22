// Two small tables beside the sales-type invoice headers.
//
// CASHDTL ("CASHDTL.DBF", one for the company): the invoices registered at
// the cash counter, by a ten-character code: the document letter padded on
// the left with "0" to four places and the number with "0" to six (cash
// memo 123 of any series is "000C000123"). The cash-memo posting leaves the
// memos found here out. The rows are written by the counter, not here; the
// accesses show the values of the invoice header a row stands for, read
// through OINVHDR, a header table the user attaches.
//
// VINVHDR (per principal): for a sales-type invoice, the number and amount
// of the VAT invoice and of the MRP invoice issued for it, and the
// invoice's tax types, each between two "/".
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "platform/runtime/date.h"

namespace quim::data::inventory {

class CASHDTL final : public DBFSERVER {
  QUIM_TABLE_CLASS(CASHDTL);

  // The invoice number of the current row: the value of INVNO from its
  // fifth character on.
  long invoice_number();

  // Values of the invoice header of the current row: blank text, 0 or an
  // empty date while no header table is attached or the invoice is not in
  // it. The header is found by its number in the number order of its first
  // tag (series + six-place number), series by series; the header table is
  // left on the row found, in the order it had.
  double SICASHAMT();
  std::string SICASHCR();
  double SICDISCON();
  double SICDISCRT();
  std::string SICUSTNAME();
  rt::Date SIDATE();
  double SINETBILLAMT();
  std::string SINO();  // six places padded with "0"
  double SIOTHADJ();
  std::string SISPCODE();
  std::string SITXSEQNO();

  rt::Usual OINVHDR;

 private:
  // The attached header, standing on the current row's invoice; null when
  // there is none.
  DBFSERVER* header();
  rt::Usual header_value(const char* name);
};

class VINVHDR final : public PDBFSERVER {
  QUIM_TABLE_CLASS(VINVHDR);

  // The VIH_NO key of the current row: VIHVTSR + VIHVTSSR + the number
  // padded with "0" to six places.
  std::string VOUCHERNO();
  // When the change brings VIHVTSSR, every row takes the default series
  // (DEFAULTSSR). Runs with the file held exclusively; false when the file
  // cannot be had or a row is not written (named in the error log).
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

}  // namespace quim::data::inventory
