// The verification of orders for the order-exchange program: EVORANWIN
// ("E-Voran Verification") lists the lines ordered to suppliers (C_FDDTL)
// with the product's name and packing and the supplier's print name; the
// user picks lines and "&Verify" copies each picked line into the
// exchange's line table INV_DTL as a verified line of the series "PORD".
// C_FDDTL is only read.
//
// The shell's command EVORANVERIFYPURCHASEORDER opens the window in mode
// "O" (the order lines); any other mode lists nothing.
//
// Promises:
//  - A line is taken over once: a second "&Verify" skips the lines this
//    window took over already, and a line is skipped as taken over in an
//    earlier opening only when INV_DTL holds a record equal to it in
//    TRANSR, TRANNO, SUPPDCODE, BATCH, QTY, FREEQTY and RATE (each such
//    record answers for one line). The box says how many were skipped.
//  - "&Verify" with no line picked writes nothing and says so.
//  - A table that cannot be opened is named in a box; nothing is written.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/dbfserver.h"
#include "platform/runtime/usual.h"
#include "ui/windows/datawindow.h"

namespace quim::ui {
class BARRAYSERVER;
class TBBROWSER;
}  // namespace quim::ui

namespace quim::accounting::interchange {

// The 44 columns of a row: {name, type, width, decimals} each.
rt::Array exchange_row_structure();

// The rows of the order lines, in the table's current order from its
// first record: one 44-value row per line, every row selected. The product
// and supplier servers are sought by code (orders PD_CD and SU_CD); a
// code not found gives empty names.
rt::Array order_rows(data::DBFSERVER& lines, data::DBFSERVER* products, data::DBFSERVER* suppliers);

// A row's (or an INV_DTL record's) identity as the take-over compares it:
// series, number, product code, batch (trimmed), quantity, free quantity
// and rate (to 2 decimals).
struct ExchangeKey {
  std::string series, number, product, batch;
  long long qty = 0, free_qty = 0, rate = 0;  // hundredths
  auto operator<=>(const ExchangeKey&) const = default;
};
ExchangeKey row_key(const rt::Array& row);
ExchangeKey record_key(data::DBFSERVER& inv_dtl);

// The entry number as INV_DTL keeps it: right-aligned in ten characters.
std::string exchange_number(double entry_number);

// What one "&Verify" did.
struct TakeOverResult {
  int selected = 0;   // rows picked
  int appended = 0;   // records written
  int skipped = 0;    // picked rows already taken over
  std::string failure;  // why nothing could be written; empty when it ran
};

// The take-over of the picked rows into INV_DTL, remembering what it wrote
// so that a later run skips those rows.
class OrderTakeOver {
 public:
  // `status` shows the progress texts (may be empty).
  TakeOverResult run(data::DBFSERVER& inv_dtl, const rt::Array& rows,
                     const std::function<void(const std::string&)>& status = {});
  bool taken(std::size_t row) const { return row < taken_.size() && taken_[row]; }

 private:
  std::vector<bool> taken_;             // by row (0-based)
  std::map<ExchangeKey, int> written_;  // records this window appended
};

// The box text after a take-over.
std::string take_over_text(const TakeOverResult& r);

class EVORANWIN : public ui::TBDATAWINDOW {
 public:
  EVORANWIN();
  ~EVORANWIN() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void POSTINIT() override;
  void SHOW() override;
  void DESTROY() override;

  // The rows built from C_FDDTL (the window caption becomes "E-Voran
  // Verify Order"); empty when the file cannot be read.
  rt::Array VERIFYPURCHASEORDER();
  bool PBSELECT();
  bool CELLDOUBLECLICK();
  bool PBSELECTALL();
  bool PBINVERTALL();
  bool PBDESELECTALL();
  bool PBOK();
  void PBEXIT();

  ui::TBBROWSER* browser() const;
  ui::BARRAYSERVER* rows() const { return server_.get(); }
  const TakeOverResult& last_take_over() const { return last_; }

  rt::Array AEVORANARRAY;
  std::string MSR;
  rt::Ref<data::DBFSERVER> PRODTBL, SUPTBL;

 protected:
  void on_cell_event(const gui::Event& e) override;
  void on_key_up(const gui::Event& e) override;

 private:
  void set_all(int how);  // 1 select, 0 deselect, -1 invert
  void redraw();
  rt::Ref<ui::BARRAYSERVER> server_;
  OrderTakeOver take_over_;
  TakeOverResult last_;
};

// The shell's command: the window over the order lines (mode "O").
class EVORANVERIFYPURCHASEORDER final : public EVORANWIN {
 public:
  EVORANVERIFYPURCHASEORDER() { MSR = "O"; }
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

void register_evoran_verify_classes();

}  // namespace quim::accounting::interchange
