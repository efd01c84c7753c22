// The product opening balance import (IMPPDBAL, "Import Product Op.
// Balance"): every batch of the previous year's company still of use and
// missing here is copied, with the previous year's current quantities as
// its opening quantities, once per chosen principal company; each
// principal's run ends with the stock-balance validation.
//
// Promises:
//  - The previous year's company is only read.
//  - A batch that exists here, or whose product does not, is left alone,
//    so a second run adds nothing.
//  - The negative-balance option is read from its box whenever the box is
//    offered.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/window.h"
#include "platform/runtime/date.h"
#include "platform/runtime/object.h"

namespace quim::ui {
class PARAMETERWINDOW;
class ParamWindowBase;
}  // namespace quim::ui

namespace quim::accounting::yearend {

// A batch's figures that decide whether it is copied.
struct BatchFigures {
  rt::Date expiry;
  double quantity = 0, free_quantity = 0;
};
// Whether a batch of the previous year is copied: not expired more than a
// year before the previous year's last day, with a balance unless nil
// balances are asked for, and not wholly negative unless negative
// balances are asked for.
bool batch_carried(const BatchFigures& b, rt::Date start_fy, bool nil_balances, bool negative_balances);

// The key of a batch in BH_PB: the product code (12) and the trimmed
// batch number right-aligned to the batch-number width.
std::string batch_key(std::string_view product, std::string_view batch);

struct ProductBalanceRun {
  std::string old_folder;
  std::string principal = "1";  // "1": the tables without prefix
  bool nil_balances = false, negative_balances = false;
  rt::Date start_fy;
  // The batch copied so far out of the source's batches.
  std::function<void(long at, long of, const std::string& batch)> progress;
};
struct ProductBalanceResult {
  long read = 0, copied = 0;
  std::string failure;  // a table that could not be opened
};
ProductBalanceResult import_product_balances(const ProductBalanceRun& run);

class IMPPDBAL : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool SHOW(rt::Ref<gui::Window> owner);
  bool POSTINIT(ui::ParamWindowBase* w);
  bool EDITFOCUSCHANGE(ui::ParamWindowBase* w, gui::Control* c, bool got_focus);
  bool PBPRINCIPLELIST();
  bool UPDATEPARAM(ui::ParamWindowBase* w);
  bool IMPPDBALRUN();

  rt::Ref<gui::Window> OWNERWIN;
  rt::Ref<ui::PARAMETERWINDOW> OPARAMWINDOW;
  bool MZEROBALANCE = false;
  bool MNEGATIVEBAL = false;
  std::string MCOMPANY, MOLDCOMP, MOLDCOALIAS, MOLDDIR;
  // {principal code, chosen} per principal, and the names for the list.
  rt::Array PCRNGARRAY, PCARRAY;
};

void register_product_balance_classes();

}  // namespace quim::accounting::yearend
