// The sales tax calculator the VAT/MRP invoice numbering runs on: a sales
// tax system over the tax-type table, fed the stock lines and the
// credit/debit-note lines of one document.
#pragma once

#include <memory>

#include "data/settings_vatinv.h"
#include "inventory/taxengine.h"

namespace quim::util {
class NoteServices;
}

namespace quim::inventory {

class VatSalesCalculator final : public data::VatInvoiceCalculator {
 public:
  // `notes` computes note-line amounts; without it a document's note lines
  // cannot be valued and are reported (once per calculator).
  VatSalesCalculator(data::DBFSERVER& taxtype, util::NoteServices* notes);

  void INITWITHZERO() override;
  void add_stock_line(data::DBFSERVER& taxtype, data::DBFSERVER& batch, std::string_view tax_type,
                      data::DBFSERVER& stock) override;
  void add_note_line(data::DBFSERVER& crdrdtl, data::DBFSERVER& crdrhdr, data::DBFSERVER& taxtype,
                     data::DBFSERVER& batch) override;
  std::array<double, 9> totals() override;

  SITAXSYSTEM& system() { return *system_; }

 private:
  rt::Ref<SITAXSYSTEM> system_;
  util::NoteServices* notes_;
  bool notes_reported_ = false;
};

// The factory the program installs as the numbering's make_calculator.
std::unique_ptr<data::VatInvoiceCalculator> make_vat_calculator(data::DBFSERVER& taxtype,
                                                                util::NoteServices* notes);

}  // namespace quim::inventory
