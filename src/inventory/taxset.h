// The company's standard set of tax types and the ledger accounts they post
// to: VAT sales and purchase types at the exempt, lower and higher rate, the
// MRP, reimbursed-on-MRP and composition variants, and the inter-state
// purchase types under central sales tax. Only adds: a code that exists
// keeps its row. Afterwards every tax type's empty return, expiry and
// breakage posting accounts are filled with the claim accounts.
//
// CREATETAXTYPE is the window that lets the user pick which types to add;
// the company's data preparation runs it silently with every box ticked.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui/windows/dialogwindow.h"

namespace quim::data {
class DBFSERVER;
}

namespace quim::inventory {

// The 25 codes of the set, in the order of the window's boxes.
const std::vector<std::string>& standard_tax_codes();

// The reduction of an MRP for a tax included in it: 100 - 100 x 100 / (100 + rate);
// 0 for a rate of -100 or less.
double GETREDUCEMRP(double rate);

// What one creation run did.
struct TaxSetResult {
  int types_added = 0;
  int accounts_added = 0;
  int postings_filled = 0;   // tax types whose claim accounts were filled
  int rows_not_locked = 0;   // tax types passed over in that pass
  bool accounts_open = true;  // false: there is no account table to add to
};

// Adds the ticked types (codes of standard_tax_codes()) to `taxtype`
// (ordered by TX_NO), their accounts and the six claim accounts to
// `accounts` (ordered by AC_SR; null: no account is added), and fills the
// empty claim postings of every tax type.
TaxSetResult create_standard_tax_types(data::DBFSERVER& taxtype, data::DBFSERVER* accounts,
                                       const std::set<std::string>& ticked);

class CREATETAXTYPE : public ui::TBDIALOGWINDOW {
 public:
  CREATETAXTYPE();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // `shown` true: the user picks; false: the silent run (every box ticked,
  // PBOK runs at once, nothing is shown).
  void INIT() override;
  void set_shown(bool shown);
  void SHOW() override;
  // Creates what is ticked, tells "Completed" when shown, and closes.
  bool PBOK();
  int KEYUP(int key, unsigned modifiers) override;

  bool LREAD = true;
  // What the last PBOK did.
  const TaxSetResult& result() const { return result_; }

 private:
  void set_defaults();
  TaxSetResult result_;
};

// Runs the silent creation: every type, no window on the screen.
TaxSetResult create_all_standard_tax_types(rt::Ref<gui::Window> owner);

void register_tax_set_classes();

}  // namespace quim::inventory
