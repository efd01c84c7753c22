// The product-list windows of the master updates: the user picks product
// groups, the window lists their products in a grid with one value per
// product (the discontinue date, the category), the user edits that value
// row by row or sets one value for all rows, and the update button writes
// the values back to PRODUCT.
//
// Promises:
//  - Only rows whose value differs from the one listed are written; each
//    product is locked by itself without waiting for another station,
//    written, committed and released. A product another station holds is
//    left as it is and listed in one summary; the window then stays open
//    with its list, so the update can be tried again.
//  - Every product written leaves a line in the company's "REPAIR.LOG".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/usual.h"
#include "ui/grid/arrayserver.h"
#include "ui/windows/dialogwindow.h"

namespace quim::ui {
class TBBROWSER;
}

namespace quim::maintenance::masterupd {

// A master table the master-update windows keep open from POSTINIT to
// DESTROY: shared, in `order`; a missing file is an empty table.
std::unique_ptr<data::OpenedTable<data::DBFSERVER>> open_master(const char* table, const char* order);

// One listed product: its code, name and packing, the value listed (as
// stored) and the value the user gave it.
struct ProductRow {
  std::string code, name, packing;
  rt::Usual listed;
  rt::Usual value;
  bool changed() const;
};

// The products of the chosen groups ({code, chosen, name} rows, in their
// order) through the order "PD_GP" of `products`, one seek per group, with
// `field` as the listed value. A group code matches after trimming.
std::vector<ProductRow> products_of_groups(data::DBFSERVER& products, const rt::Array& group_rows,
                                           const char* field);

// What a write-back did.
struct WriteBack {
  int written = 0;
  std::vector<std::string> not_locked;  // "code: why", in list order
  std::vector<std::string> failed;      // written but refused by the table
  // The summary of products left as they were; empty when none.
  std::string summary() const;
};

// Writes the changed rows' values into `field` of `products` (looked up
// in its order "PD_CD"); a product no longer there is passed over. `run`
// names the run's lines in the journal.
WriteBack write_changed_products(data::DBFSERVER& products, const std::vector<ProductRow>& rows,
                                 const char* field, const std::string& run);

// The "Group List" and "Show Products" buttons at the top left of every
// product-list window, followed by the window's `own` controls.
std::vector<gui::ControlTemplate> product_list_controls(std::vector<gui::ControlTemplate> own);

// The grid window both product updates share.
class ProductListWindow : public ui::TBDATADIALOG {
 public:
  ProductListWindow();
  ~ProductListWindow() override;

  void POSTINIT() override;
  void DESTROY() override;
  void KEYUP(int key, unsigned modifiers) override;

  bool PBGROUPLIST(bool show = true);
  bool PBSHOW();
  bool PBEXIT();
  bool PBOK();
  // Edit phase 1 or 2 asks whether a cell may be edited, 3 reports an edit
  // completed; nil for the others.
  rt::Usual CELLEDIT(int mode, int row, int column);
  // Starts editing the current row's value cell; false when it may not.
  bool edit_current_cell();

  ui::TBBROWSER* browser() const;
  ui::BARRAYSERVER* rows_server() const { return OARRSERVER.get(); }
  const std::vector<ProductRow>& rows() const { return rows_; }
  // The last write-back's outcome.
  const WriteBack& last_write() const { return last_; }

  rt::Array MACARR, MACRNGARR;
  rt::Ref<ui::BARRAYSERVER> OARRSERVER;
  std::unique_ptr<data::OpenedTable<data::DBFSERVER>> GROUPTBL, PRODTBL;

 protected:
  // The value's product field, its grid field and caption.
  virtual const char* product_field() const = 0;
  virtual const char* grid_field() const = 0;
  virtual rt::Array grid_structure() const = 0;
  virtual rt::Array grid_columns() const = 0;
  virtual std::string run_name() const = 0;
  // The value the grid shows for a stored value and the stored value for
  // one the grid holds (nullopt: the grid's value is refused).
  virtual rt::Usual shown_of(const rt::Usual& stored) { return stored; }
  virtual std::optional<rt::Usual> stored_of(const rt::Usual& shown) { return shown; }
  virtual void after_show() {}
  // Puts `stored` as every row's value.
  void set_all(const rt::Usual& stored);
  // Builds the window from its layout, whose first controls are those of
  // product_list_buttons(), with the product grid at `grid`, and sets its
  // caption.
  void build(const gui::DialogTemplate& layout, const gui::TopLeftRect& grid, const gui::ControlMaker& special = {});
  std::vector<ProductRow> rows_;
  WriteBack last_;
};

// DISCONTINUEWIN: the discontinue dates (PDDISDT) of the listed products.
class DISCONTINUEWIN final : public ProductListWindow {
 public:
  DISCONTINUEWIN();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override;
  // "Update Same Date To All": false before a product list is shown.
  bool PBUPDATE();

 protected:
  const char* product_field() const override { return "PDDISDT"; }
  const char* grid_field() const override { return "PDDISDT"; }
  rt::Array grid_structure() const override;
  rt::Array grid_columns() const override;
  std::string run_name() const override { return "Product Discontinue Dates"; }
  rt::Usual shown_of(const rt::Usual& stored) override;
};

void register_discontinue_window();

}  // namespace quim::maintenance::masterupd
