// The batch of a line's product, picked from the product's batches held in
// memory.
//
//   BATCHARRAYSERVER  one row per batch of one product (BHPDCODE, BHNO,
//                     expiry, MRP, stock), filled from the batch master by
//                     one of four fill operations and kept in the batch
//                     master's stock order (product, expiry or stock date,
//                     batch number)
//   BATCHARRAYBROWSER the pick list over such rows
//   EBATCHARRSLE      the entry field: the owner puts the line's product in
//                     TAG (or hands it to a fill operation), the user picks
//                     a batch with F4 or types its number, which is looked
//                     up in the list; without stock by batch the field holds
//                     the default batch and is disabled
//
// The fill operations take the product code, a batch table server to read
// (nil: the batch master is opened read-only for the fill) and whether
// inactive batches are listed too:
//   FILLALLBATCHES       every batch of the product
//   FILLADJBATCHES       the batches a stock adjustment may name: the active
//                        ones
//   FILLPURCHASEBATCHES  the batches a purchase may add to: the active ones
//   FILLSALEBATCHES      the batches a sale may take from: active ones with
//                        current or free stock, and (fourth argument) the
//                        line's own batch even when it has none left, so
//                        that a line being changed keeps its batch
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "ui/browse/table.h"
#include "ui/controls/lookupedit.h"
#include "ui/grid/arrayserver.h"

namespace quim::inventory::batches {

// What a fill operation lists.
enum class BatchFill { All, Adjustment, Purchase, Sale };

class BATCHARRAYSERVER : public ui::BARRAYSERVER {
 public:
  BATCHARRAYSERVER();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Array structure_rows();
  static rt::Array BROWSERCOL();

  // Lists the product's batches of that kind and scopes the list to the
  // product. `batch` may be null (the batch master is opened for the fill);
  // `keep` is a batch number listed by a sale fill whatever its stock.
  // False when the batch master cannot be read (the list is then empty).
  bool fill(BatchFill kind, std::string_view product, data::DBFSERVER* batch, bool inactive_too,
            std::string_view keep = {});
  bool FILLADJBATCHES(std::string_view product, data::DBFSERVER* batch = nullptr, bool inactive_too = false);
  bool FILLALLBATCHES(std::string_view product, data::DBFSERVER* batch = nullptr, bool inactive_too = false);
  bool FILLPURCHASEBATCHES(std::string_view product, data::DBFSERVER* batch = nullptr, bool inactive_too = false);
  bool FILLSALEBATCHES(std::string_view product, data::DBFSERVER* batch = nullptr, bool inactive_too = false,
                       std::string_view keep = {});

  // The scope on the start of the row key (BHPDCODE followed by BHNO):
  // kind 0 the top, 1 the bottom. Nil clears that end. The list then shows
  // the filled rows within the scope and goes to its first row.
  bool ORDERSCOPE(int kind, const rt::Usual& value = {});
  const std::string& scope_top() const { return top_; }
  const std::string& scope_bottom() const { return bottom_; }
  // How many times a scope was applied (for the field's tests).
  int scopes_applied() const { return scopes_; }

  // Rows as filled, before the scope.
  const rt::Array& filled() const { return all_; }
  // Replaces the filled rows (an entry form that keeps its own list) and
  // applies the scope.
  void take_rows(const rt::Array& rows);

 private:
  void apply_scope();
  rt::Array all_;
  std::string top_, bottom_;
  int scopes_ = 0;
};

// The pick list over the rows of a batch field's list server.
class BATCHARRAYBROWSER : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options) override;
};

class EBATCHARRSLE : public ui::EMPTYTBTABLESLE {
 public:
  explicit EBATCHARRSLE(std::string_view name = "EBATCHARRSLE");
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void PREINIT() override;

  bool ALLOWNEWBATCH() const { return allow_new_; }
  // New batches are allowed only while stock is held by batch.
  bool ALLOWNEWBATCH(bool on);

  bool FILLADJBATCHES(std::string_view product, const rt::Usual& second = {}, const rt::Usual& third = {});
  bool FILLALLBATCHES(std::string_view product, const rt::Usual& second = {}, const rt::Usual& third = {});
  bool FILLPURCHASEBATCHES(std::string_view product, const rt::Usual& second = {}, const rt::Usual& third = {});
  bool FILLSALEBATCHES(std::string_view product, const rt::Usual& second = {}, const rt::Usual& third = {},
                       const rt::Usual& fourth = {});

  // The TAG assign: a new product scopes the list to it (at both ends) and
  // moves the list to its first row; the code is then stored.
  void assign_tag(std::string_view product);
  // Filters the list; the same text twice filters once.
  void TBFILTER(const rt::Usual& filter);
  const std::string& last_filter() const { return last_filter_; }

  rt::Usual ORDERKEYVAL() override;
  // The list has no orders: nothing changes. 1.
  int SETORDER(const rt::Usual& order) override;
  bool TBSEEK() override;
  // The first row, from the list's top, whose BHPDCODE + BHNO equals the key
  // padded or cut to 12 + BHNOWIDTH characters; else the list stands on its
  // last row and the answer is false.
  bool SERVERSEEK(const rt::Usual& key, const rt::Usual& soft = {}, bool last = false) override;
  // Focus and the list, when batches are edited and stock is by batch. True.
  bool OPEN();
  using TBTABLESLE::VALUE;
  // Without stock by batch the default batch is stored and the field
  // disabled, whatever was given.
  void VALUE(const rt::Usual& v) override;

  BATCHARRAYSERVER* list_server() const;

 private:
  bool filled(BatchFill kind, std::string_view product, const rt::Usual& second, const rt::Usual& third,
              const rt::Usual& fourth);
  bool allow_new_ = false;
  std::string last_filter_;
};

// Whether stock is held by batch (the system setting).
bool stock_by_batch();

void register_batch_lookup_classes();

}  // namespace quim::inventory::batches
