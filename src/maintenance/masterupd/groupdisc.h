// CREATEMASTERGROUPDISCOUNT: one discount rule (DISCMAS, no category, no
// product) for every product group of a master group, for each customer
// picked or, with none picked, once with a blank customer; every new rule
// carries the five rates entered. Rules already there are left as they are.
//
// Promises:
//  - A rate its discount-master column cannot hold refuses the run before
//    anything is written.
//  - Each rule created leaves a line in the company's "REPAIR.LOG".
#pragma once

#include <string>
#include <vector>

#include "data/dbfserver.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::gui {
class Window;
}
namespace quim::ui {
class PARAMETERWINDOW;
}

namespace quim::maintenance::masterupd {

struct GroupDiscountRates {
  double cash = 0, credit = 0, less = 0, commission = 0, scheme = 0;
};

// Why the rates may not be written into `discounts` ("" when they may).
std::string group_rates_refusal(const data::DBFSERVER& discounts, const GroupDiscountRates& r);

struct GroupDiscountResult {
  int created = 0, existing = 0;
  std::string refusal;  // nothing was written
};

// The run: `groups` and `discounts` open; customers in the order given
// (none: one pass with a blank customer).
GroupDiscountResult create_group_discounts(data::DBFSERVER& groups, data::DBFSERVER& discounts,
                                           const std::string& master_group, const std::vector<std::string>& customers,
                                           const GroupDiscountRates& rates);

// The ticked customers of range rows {code, ticked, name, station}.
std::vector<std::string> ticked_customers(const rt::Array& range_rows);

class CREATEMASTERGROUPDISCOUNT final : public rt::Object {
 public:
  CREATEMASTERGROUPDISCOUNT();
  ~CREATEMASTERGROUPDISCOUNT() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Shows the parameter window owned by `owner`; its result.
  bool SHOW(rt::Ref<gui::Window> owner);
  bool PBCUSTOMERLIST();
  // OK: reads the rates, runs; false (the window stays) when refused.
  bool UPDATEPARAM();
  bool UPDATEGROUP();

  rt::Ref<ui::PARAMETERWINDOW> OPARAMWIN;
  double MCASH = 0, MCREDIT = 0, MLESS = 0, MSPCOMRT = 0, MSCHDISC = 0;
  std::string MMGCODE;
  rt::Array CUARRAY, CURNGARRAY;
  const GroupDiscountResult& last_result() const { return last_; }

 private:
  rt::Ref<gui::Window> owner_;
  GroupDiscountResult last_;
};

void register_group_discount_task();

}  // namespace quim::maintenance::masterupd
