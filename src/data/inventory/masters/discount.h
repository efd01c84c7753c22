// Discount rules of the current principal: DISCMAS for customers, DISCSUP
// for suppliers.
//
// A rule row names a party, a product category, a group, a product and a
// minimum invoice amount; a blank part stands for any value. The searches
// seek exact 38-character keys of tag MD_CD (party 7, category 3, group 7,
// product 12, Str(minimum amount, 9, 2)) from the most specific combination
// to the least, and leave the table on the rule found. A row whose cash and
// credit discounts are both 0 (DISCSUP: whose credit discount is 0) is an
// exclusion row: met as an all-party row beside a party's own row, it wins
// and the line gets no discount.
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/masters/masterdesc.h"

namespace quim::data::inventory {

// What GETMDRATE hands back; the caller's values go in and come out changed
// where a rule says so.
struct DiscountResult {
  double rate = 0;          // discount rate
  double less_factor = 1;   // 1 - MDLESS/100 (and the tax type's less-by)
  bool no_discount = false; // a rule says: no discount at all
  double scheme_disc = 0;   // MDSCHDISC
};

// The search both tables share.
class DiscountRules : public PDBFSERVER {
 public:
  // Finds the rule for a line (codes blank-padded to their widths); true
  // with the table on the rule row.
  bool SEEKDISC(std::string_view category, std::string_view group, std::string_view product, std::string_view party,
                double min_amount);

 protected:
  // Is the row at the pointer an exclusion row?
  virtual bool zero_row() = 0;
  // Steps 1 to 5 of the rate look-up; false when no rule was found.
  bool rate_from_rule(std::string_view group, std::string_view product, std::string_view party, bool cash_sale,
                      DiscountResult& io, double min_amount, std::string_view category, bool flag_no_discount);
};

class DISCMAS final : public DiscountRules {
  QUIM_TABLE_CLASS(DISCMAS);
  // The discount, less-by factor and scheme discount of a line. `tax_types`
  // may be null (no less-by from the tax type then); the tax code is sought
  // in its current order. Always true.
  bool GETMDRATE(DBFSERVER* tax_types, std::string_view group, std::string_view product, std::string_view customer,
                 bool cash_sale, DiscountResult& io, std::string_view tax_code, double min_amount,
                 std::string_view category);
  // The salesperson's commission rate of the rule, or 0.
  double GETMDSPCOMRATE(std::string_view category, std::string_view group, std::string_view product,
                        std::string_view customer);
  // After a rebuild from the layout without MDCATCODE: fills the empty
  // location and series columns of the six document-header tables.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

 protected:
  bool zero_row() override;
};

class DISCSUP final : public DiscountRules {
  QUIM_TABLE_CLASS(DISCSUP);

  // The supplier side: always the credit discount, scheme discount 0 on a
  // found row, no no-discount flag, no tax-type step. Always true.
  bool GETMDRATE(std::string_view group, std::string_view product, std::string_view supplier, DiscountResult& io,
                 double min_amount, std::string_view category);
 protected:
  bool zero_row() override;
};

// The 38-character key of tag MD_CD.
std::string discount_key(std::string_view party, std::string_view category, std::string_view group,
                         std::string_view product, double amount);

}  // namespace quim::data::inventory
