// STOCKTRANSFERWIN: the stock of a product (or batch) held at the other
// stock locations, offered when an entry line's location is short. The user
// types how much to move from each row; Ok either moves it at once (one
// transfer document, STTFHDR with a line per row in STTFDTL, and the two
// STKLOC rows of each move) or hands the rows to the owner's AUTOLCBHARRAY
// for a later transfer. It then reports what the target location holds.
// Opened only to show, it lists the stock without editing.
//
// With several principals the list also shows the stock kept under the
// other principals; those rows cannot be moved from here (their quantity
// cell takes no value), as the transfer works on the current principal's
// tables. Every move locks both location rows and changes them together or
// not at all, and takes no more than the giving row holds at that moment.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/inventory/stock/stkloc.h"
#include "data/opened_table.h"
#include "inventory/availability.h"
#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "ui/windows/dialogwindow.h"

namespace quim::ui {
class BARRAYSERVER;
class TBBROWSER;
}  // namespace quim::ui

namespace quim::inventory::batches {

// One row of the list.
struct LocationStockRow {
  std::string location_name;  // LCLOCNAME, 50
  std::string batch;          // LCBHNO
  double current = 0;         // CURQTY
  double transfer = 0;        // TRNQTY
  std::string product;        // LCPDCODE
  double mrp = 0;             // LCBHMRP
  std::string location;       // LCLOCCODE
  double box_size = 0;        // LCBBOXSIZE
  bool other_principal = false;  // read from another principal's table: listed only
};

// The rows of the product (and batch) at every location but `target` that
// hold stock, from each principal's STKLOC, sorted by location name and
// batch. With AUTOBATCHSEL on, a batch only sets where the reading starts.
std::vector<LocationStockRow> GETSTOCKARRAY(const std::string& product, const std::string& batch,
                                            const std::string& target);

// Whether a row may take this transfer quantity: never more than it holds,
// and nothing from another principal's stock.
bool transfer_quantity_allowed(const LocationStockRow& row, double quantity);

// One move of a transfer document.
struct TransferMove {
  std::string product;
  bool take = true;
  std::string from;
  std::string batch;
  double mrp = 0;
  double box_size = 0;
  double quantity = 0;
};
struct TransferWritten {
  std::int64_t number = 0;                // the document's number; 0 when none was written
  std::vector<std::string> not_moved;     // why each move left out was not made
  bool ok() const { return number > 0 && not_moved.empty(); }
};
// Writes one transfer document to `target`: numbered under the header
// table's file lock (one above the highest, whatever its series), series
// DEFAULTSSR, dated CURRENTDATE; a line per move that was made. A document
// none of whose moves could be made is taken back.
TransferWritten GENAUTOTFR(const std::vector<TransferMove>& moves, const std::string& target,
                           const std::string& remark);

// The ten creation parameters.
struct TransferParameters {
  std::string product, batch, location, series;
  long number = 1;
  rt::Date date;
  double conversion = 1;
  rt::Ref<rt::Object> owner;  // receives deferred rows
  bool only_show = false;
  bool transfer_now = true;
  static TransferParameters from_array(const rt::Array& a);
};

class STOCKTRANSFERWIN final : public ui::TBDATADIALOG {
 public:
  STOCKTRANSFERWIN();
  ~STOCKTRANSFERWIN() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // A window for the parameters, built under `owner`, not yet shown.
  static rt::Ref<STOCKTRANSFERWIN> open(rt::Ref<gui::Window> owner, const TransferParameters& p);

  void INIT() override;
  void POSTINIT() override;
  void SHOW() override;
  bool PBCHANGEONE();
  bool PBOK();
  bool PBCANCEL();
  void DESTROY() override;
  // Edit mode 1 asks whether a cell may be edited, 3 whether a value is taken.
  rt::Usual CELLEDIT(int mode, int row, int column, const rt::Usual& value = {});

  ui::TBBROWSER* browser() const;
  ui::BARRAYSERVER* rows() const { return OARRSERVER.get(); }
  const std::vector<LocationStockRow>& listed() const { return listed_; }
  // Why the last Ok moved less than asked ("" when all was moved).
  const std::string& transfer_failure() const { return failure_; }

  std::string MPDCODE, MBHNO, MLOCATION, MSERIES;
  long MSEQNO = 1;
  rt::Date MDATE;
  double MCONVFACTOR = 1;
  rt::Ref<rt::Object> MOWNER;
  bool LONLYSHOW = false;
  bool LAUTOTRANSFERUPDATE = true;
  std::string MPDNAME;
  double TRNQTY = 0;
  double MPDCURQTY = 0;
  bool LCANCEL = false;
  rt::Ref<ui::BARRAYSERVER> OARRSERVER;
  data::OpenedTable<data::inventory::STKLOC> OSTOCKLOCATION{data::closed_table};
  data::OpenedTable<data::DBFSERVER> OPRODUCT{data::closed_table};

  rt::Ref<gui::Control> ODCSTOCKTRANSFERBROWSER, OCCPBCHANGEONE, OCCPBOK, OCCPBCANCEL;

 private:
  void recompute_target_stock();
  TransferParameters params_;
  std::vector<LocationStockRow> listed_;
  std::string failure_;
};

// What the stock check offers when a line's location is short: the window
// for the product's batch at the location, moving stock at once, owned by
// the entry window when it is a window, else by `shell`.
TransferOffer offer_stock_transfer(const std::string& product, const std::string& batch,
                                   const std::string& location, double wanted, rt::Object* window,
                                   gui::Window* shell = nullptr);

void register_stock_transfer_window();

}  // namespace quim::inventory::batches
