// The tax calculation break-up of a document being entered: one row per tax
// type with its gross, discounts, credit/debit amounts, taxable value, tax,
// surcharge and total, a returns row where a type has returns, the column
// totals from the document header, the on-account credit/debit amount and,
// for purchases, whether the calculator's net agrees with the header's.
//
// The rows and totals are plain functions over the document's tax system;
// TAXCALCWINDOW shows them. The column totals stand in the grid's last
// row, "Total ->".
#pragma once

#include <string>
#include <vector>

#include "inventory/taxengine.h"
#include "ui/windows/dialogwindow.h"

namespace quim::inventory {

// The header totals the sales view reads.
struct SalesHeader {
  double MINVSALEAMT = 0, MINVCDAMT = 0, MINVTOTAMT = 0, MINVGROSSAMT = 0, MINVLOTDISC = 0, MINVTAXAMT = 0,
         MINVSCAMT = 0, MINVADSCAMT = 0;
  // From an object with these properties; 0 where it has none.
  static SalesHeader of(rt::Object& header);
};

// The header values the purchase view reads.
struct PurchaseHeader {
  double discount_per = 0, freight = 0, other_adj = 0, net = 0;
  // From an object whose ODCMPIDISCOUNT, ODCMPIFREIGHT, ODCMPIOTHADJ and
  // ODCMPINETAMT are controls (their values).
  static PurchaseHeader of(rt::Object& header);
};

// One grid row: the code and the ten amounts in the view's column order.
struct TaxViewRow {
  std::string TAXTYPE;
  std::vector<double> amounts;
};

struct TaxView {
  std::vector<TaxViewRow> rows;
  std::vector<double> totals;  // one per amount column
  std::string on_account;      // "On Ac==" and the amount; empty below 0.01
  std::string footer;          // the purchase check; empty for sales
};

TaxView sales_tax_view(SITAXSYSTEM& system, const SalesHeader& header);
// Runs the purchase totals (PCALCPINETAMT with the header's discount).
TaxView purchase_tax_view(PITAXSYSTEM& system, const PurchaseHeader& header);

class TAXCALCWINDOW : public ui::TBDIALOGWINDOW {
 public:
  TAXCALCWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  // The header object whose TAXSYSTEM and totals the lists read.
  void set_header(rt::Ref<rt::Object> header) { OHDR = std::move(header); }
  bool INITSITAXLIST();
  bool INITPITAXLIST();
  // Shows the list views directly (the header already read).
  void show_view(const TaxView& view, bool sales);
  // Shows the window modally; the row the grid stood on when it closed.
  long SHOWVIEW();
  void RESIZEBROWSER();
  void DESTROY() override;

  rt::Ref<rt::Object> OHDR;
  long RTNVAL = 0;
  const TaxView& view() const { return view_; }

 private:
  TaxView view_;
  rt::Ref<rt::Object> rows_server_;
};

void register_tax_view_classes();

}  // namespace quim::inventory
