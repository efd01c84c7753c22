// The bills of a party in memory: BILLARRAYSERVER holds one row per bill
// (the party's pending bills, a cheque's stored lines, or the lines of the
// cheque being entered), BILLARRAYBROWSER lists such rows as a pick list,
// and BILLNOARRAYSLE picks a bill by its number from the pending bills,
// hiding the ones already chosen for the cheque.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "ui/browse/table.h"
#include "ui/controls/lookupedit.h"
#include "ui/grid/arrayserver.h"

namespace quim::accounting::pdc {

// The row layout, in this order.
enum BillColumn {
  kVtSeries = 1, kVhNo, kIsNo, kVhDate, kDueAmt, kAmount, kRefVNo, kCuCode, kCuName, kBillNo,
  kAmtRecd, kRebate, kIntr, kSelected, kDiscount, kDueDate
};

class BILLARRAYSERVER : public ui::BARRAYSERVER {
 public:
  BILLARRAYSERVER();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Array structure_rows();

  double ABSAMOUNT();
  double ABSDUEAMT();
  std::string AMOUNTCRDR();
  std::string DUEAMTCRDR();
  double DISCAMT();
  std::string PRNBILLNO();
  // The columns of a grid over the server; the discount column only while
  // the discount-display setting is on.
  static rt::Array BROWSERCOL();

  // A row value by column.
  rt::Usual at(BillColumn c) { return FIELDGET(rt::Usual(static_cast<long>(c))); }
  double number(BillColumn c);
  std::string text(BillColumn c);
  // Flips SELECTED of every row of that bill; whether any row matched.
  // The filter, the position and the notifications stay as they were.
  bool flip_selected(std::string_view series, std::string_view number, std::string_view line);
  // Shows only the bills not chosen yet (true) or every bill (false).
  void show_unselected(bool on);
};

// The pick list over the rows of a bill field's list server.
class BILLARRAYBROWSER : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options) override;
};

// A bill picked by its number from the pending bills handed over in
// ABILLARRAY.
class BILLNOARRAYSLE : public ui::EMPTYTBTABLESLE {
 public:
  explicit BILLNOARRAYSLE(std::string_view name = "BILLNOARRAYSLE");
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void PREINIT() override;
  // The list's rows are the handed array, bills already chosen hidden.
  void FILLARRAYSERVER();
  void SETFILTER(bool on);
  // The bill number of the current row, six digits with leading zeros.
  rt::Usual ORDERKEYVAL() override;
  // A number not found leaves the list on its first row.
  bool SERVERSEEK(const rt::Usual& key, const rt::Usual& soft = {}, bool last = false) override;
  bool CHANGESELECTED(std::string_view series, std::string_view number, std::string_view line);
  BILLARRAYSERVER* list_server() const;

  rt::Array ABILLARRAY;
  // The pick list shows the discount column (the entry form keeps it out).
  bool LSHOWDISCOUNT = false;
};

void register_bill_array_classes();

}  // namespace quim::accounting::pdc
