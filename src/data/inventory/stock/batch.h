// The batches of one principal company: "BATCH.DBF".
//
// One row per manufacturing lot of a product: batch number and product
// code (together the batch; tag BH_PB keys the product code and the batch
// number trimmed and right-aligned in the batch-number width, so a number
// typed with or without leading blanks finds the same row), stock, expiry
// and manufacturing dates, MRP and the batch's prices per box, opening and
// current quantities, box size, tax types, the scheme text, the bar code
// (LOTNO) and the product's group.
//
// The expiry and breakage batches (EXBATCH, exbatch.h) have the same rows
// and every operation of this class.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"

namespace quim::data::inventory {

// What FILLFROMBATCH fills: any list with a way to empty it and to add a line.
class BatchList {
 public:
  virtual ~BatchList() = default;
  virtual void clear() = 0;
  virtual void add(const std::string& batch) = 0;
};

// The values of a new batch beyond its product and number. Dates left empty
// stay empty; a box size below 1 is stored as 1.
struct NewBatch {
  double sale_price = 0, trade_price = 0, institution_price = 0, purchase_price = 0, net_price = 0, mrp = 0;
  rt::Date expiry, manufactured;
  bool local_tax_included = true;
  double excise_duty = 0, tpr = 0, box_size = 1;
  rt::Date stock_date;
  std::string sale_tax, purchase_tax, scheme, group;
  double bar_code = 0;
};

class BATCH : public PDBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;

  // After a change of structure: fills the tax types and the group of every
  // batch from its product when those columns are new, and the scheme text
  // from the batch's latest purchase line with a scheme when BHPART is new.
  // Runs with the batch file held exclusively; false, with the reason in the
  // error log, when a file cannot be had or a row is not written. Missing
  // product or stock files leave those columns blank.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

  // ---- views of the current row ----
  std::string BHCEXPIRY();    // "MM/YYYY" (the date text from its 4th character), "  /    " when empty
  std::string BHCEXPIRYDD();  // "DD/MM/YY", "  /  /  " when empty
  std::string BHCMFG();
  std::string BHCMFGDD();
  double BHLOOSEMRP();     // MRP of one loose unit
  double BHLOOSEPPRICE();  // purchase price of one loose unit
  double BHLOOSEOCQTY();   // opening quantity less the whole free quantity
  // Quantities as boxes and loose units of the batch's box size.
  std::string BHBOXLOOSECTQTY();
  std::string BHBOXLOOSECFQTY();
  std::string BHBOXLOOSEOTQTY();
  std::string BHBOXLOOSEOFQTY();
  std::string BHBOXLOOSEOCQTY();
  std::string BHBOXLOOSEFLAG();  // "*" for a box size above 1, else " "

  // ---- operations ----
  // Finds the batch (and the product on PD_CD when a product table is
  // given; false when it is missing). Orders are put back; the batch table
  // stays on the batch found.
  bool SEEKBATCH(std::string_view code, std::string_view batch, DBFSERVER* products = nullptr);
  // Adds the batch unless a row for that product and batch number exists
  // (sought on BH_PB; the caller's order is put back), under the file lock
  // and sought again under it, so two stations never add one batch twice.
  // Stays on the row found or added. False, with the
  // reason in the error log, when the lock cannot be had or the row is not
  // written whole.
  bool ADDNEWBATCH(std::string_view code, std::string_view batch, const NewBatch& values = {});
  // The price of a rate kind ("S", "T", "I", "P", "N" and "W" the net
  // price, "M" MRP, "U" the user rate of the settings, "K" the product's
  // valuation rate); per loose unit when `per_box` is false and box
  // quantities are in use. 0 for any other kind.
  double GETBHPRICE(std::string_view kind, DBFSERVER* products = nullptr, bool per_box = true);
  // {price per box of the kind, BHBOXSIZE}.
  rt::Array GETPRICEDETAIL(std::string_view kind);
  // Does another batch of the product with stock have another price of the
  // kind, or another MRP than `mrp` (when one is given)? That batch's MRP
  // goes into `mrp`. The order and record are put back.
  bool CHECKDBLRATES(std::string_view code, std::string_view batch, std::string_view kind, double* mrp = nullptr);
  // Fills the list with the product's batches in BH_PX order (with stock
  // and not expired unless `all`; the given batch always) and gives the
  // batch to preselect: the given one when listed, else the first listed
  // when none was given, else blanks.
  std::string FILLFROMBATCH(std::string_view code, std::string_view batch, BatchList& list, bool all);
  // The warning ("Expired " or "Near Expiry " and the batch term) when the
  // batch has expired by `date` or expires within EXPLIMIT days of it;
  // empty otherwise.
  std::optional<std::string> expiry_warning(rt::Date date);
  // Adds the quantities to the current balances of this batch and of the
  // product table's current row. Both rows are locked first; when either
  // lock is refused, either value is refused or the product table is not on
  // a row, neither row changes and the answer is false, so that the caller
  // can abandon its save.
  virtual bool UPDATEBHPDBAL(DBFSERVER* products, double quantity, double free_quantity);

 protected:
  // The index file and the name of the batch-then-product tag.
  virtual const char* index_file() const { return "BATCH.CDX"; }
  virtual const char* batch_product_tag() const { return "BH_BP"; }
  // Adds under the row's lock, reading the balances again under it.
  bool add_to_balances(DBFSERVER& s, const char* quantity_field, const char* free_field, double quantity,
                       double free_quantity);
  // Copies the product's tax types (and with `groups` its group code) into
  // the batches; false when a row is not written.
  bool fill_from_products(DBFSERVER& batches, bool taxes, bool groups);

 private:
  std::string box_loose(const char* field, int decimals);
  double user_rate(DBFSERVER* products);
};

// The user rate of a batch: REPUSERRATECB of the system constants, compiled
// at user trust once for each text it holds and evaluated with the batch
// and the product table. A text that does not compile is reported once and
// gives 0, as does an evaluation that fails or gives no number.
double user_rate_of(DBFSERVER& batch, DBFSERVER* product);

// The 36 columns of a batch table, with widths as the settings give them
// now; the batch export copy has the same.
rt::Array batch_fields();

}  // namespace quim::data::inventory
