// The batches of the non-saleable stock (expired and broken goods) of one
// principal company: "EXBATCH.DBF" with its index "ExBatch.CDX".
//
// The rows and operations are those of the batch table; here BHCURQTY and
// BHCURFRQTY are the non-saleable stock, so a balance update leaves the
// product's saleable balance alone.
#pragma once

#include <string_view>

#include "data/inventory/stock/batch.h"

namespace quim::data::inventory {

class EXBATCH final : public BATCH {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // After a change of structure: fills the tax types from the products when
  // they are new (the group and the scheme text stay blank here).
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

  // Adds to this row's balances only, under its lock read again; false
  // when the lock is refused or a value does not fit (nothing changes).
  bool UPDATEBHPDBAL(DBFSERVER* products, double quantity, double free_quantity) override;

  // Adds the product's batches with stock (or free stock) to `list`, one
  // CRDRARRAY per product and batch: under "E" when the batch expired
  // before `date`, else under "B", with the quantity and its value at the
  // rate of `kind` ("C": the purchase price per loose unit). `expiries` is
  // the batch table whose current row dates a new entry (this one when
  // null). Leaves the table in BH_PX order after the product's batches.
  EXBATCH& GETEXBATCHEXPBRKARRAY(DBFSERVER* expiries, std::string_view code, std::string_view name, rt::Array& list,
                                 std::string_view kind, rt::Date date);

 protected:
  const char* index_file() const override { return "ExBatch.CDX"; }
  const char* batch_product_tag() const override { return "EXBH_BP"; }
};

}  // namespace quim::data::inventory
