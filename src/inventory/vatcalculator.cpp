#include "inventory/vatcalculator.h"

#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/stock/stock.h"
#include "util/messages.h"
#include "util/notelines.h"

namespace quim::inventory {

namespace {

// The note lines' amounts go into the tax system by tax type.
class SystemSummary final : public util::NoteTaxSummary {
 public:
  explicit SystemSummary(SITAXSYSTEM& s) : s_(s) {}
  void CCALCITVALUE(std::string_view tax_type, const util::CDAMTINFO& amounts) override {
    s_.CCALCITVALUE(tax_type, amounts, nullptr);
  }

 private:
  SITAXSYSTEM& s_;
};

}  // namespace

VatSalesCalculator::VatSalesCalculator(data::DBFSERVER& taxtype, util::NoteServices* notes)
    : system_(rt::make_ref<SITAXSYSTEM>(taxtype)), notes_(notes) {}

void VatSalesCalculator::INITWITHZERO() { system_->INITWITHZERO(); }

void VatSalesCalculator::add_stock_line(data::DBFSERVER& taxtype, data::DBFSERVER& batch, std::string_view tax_type,
                                        data::DBFSERVER& stock) {
  auto* s = dynamic_cast<data::inventory::STOCK*>(&stock);
  if (!s) return;
  system_->SCALCITVALUE(&taxtype, &batch, tax_type, SalesLine::from_array(s->SICALCARRAY(1)));
}

void VatSalesCalculator::add_note_line(data::DBFSERVER& crdrdtl, data::DBFSERVER&, data::DBFSERVER& taxtype,
                                       data::DBFSERVER& batch) {
  auto* lines = dynamic_cast<data::inventory::CRDRDTLSERVER*>(&crdrdtl);
  if (!lines) return;
  if (!notes_) {
    if (!notes_reported_)
      util::error_box("The credit/debit-note lines of the document cannot be valued: the note amounts are not "
                      "available in this program.");
    notes_reported_ = true;
    return;
  }
  SystemSummary summary(*system_);
  lines->CALCRECAMT(nullptr, rt::Usual(rt::Ref<rt::Object>(&taxtype)), rt::Usual(rt::Ref<rt::Object>(&batch)), 2,
                    &summary, rt::Usual(), *notes_);
}

std::array<double, 9> VatSalesCalculator::totals() {
  const SalesInvoiceTotals t = system_->SCALCTAXANDHDDISC(0);
  return {t.gross, t.tax, t.notes, t.discounted, t.net, t.sc, t.adsc, t.lot_disc, t.scheme};
}

std::unique_ptr<data::VatInvoiceCalculator> make_vat_calculator(data::DBFSERVER& taxtype,
                                                                util::NoteServices* notes) {
  return std::make_unique<VatSalesCalculator>(taxtype, notes);
}

}  // namespace quim::inventory
