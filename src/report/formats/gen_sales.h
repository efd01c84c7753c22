// The default sales-invoice format, written for a chosen layout without any
// question (CREATESIFMT asks the invoice kind and reads the settings, then
// writes through write_sales_invoice_format).
#pragma once

#include <string>

namespace quim::report::formats {

struct SalesInvoiceLayout {
  char sale_kind = 'S';     // "O" transfer out; anything else the second kind of sale
  char invoice_kind = 'I';  // "I" invoice, "V" VAT invoice, "M" MRP invoice
  bool preprinted = false;  // stationery other than plain paper
  bool multi_principal = false;
  bool medical = false;
};

void write_sales_invoice_format(const SalesInvoiceLayout& layout);

// The invoice kind as the user picks it in "Invoice Format": the chosen code,
// "I" when the box is closed without Ok, "V" for an empty choice. A kind
// question installed with set_kind_question (format.h) is asked instead.
char ask_invoice_kind();

}  // namespace quim::report::formats
