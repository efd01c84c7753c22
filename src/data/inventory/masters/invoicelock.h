// Invoice lock rules of the current principal: LOCKDTL.
//
// A row locks the invoicing of lines of a supplier, product category,
// group, product and batch; a blank part stands for any value. Only lines
// whose batch number contains the wild batch number of the settings are
// checked at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/masters/masterdesc.h"

namespace quim::data::inventory {

class LOCKDTL final : public PDBFSERVER {
  QUIM_TABLE_CLASS(LOCKDTL);

  // The "Lock Invoice" message when a lock row covers the line (it may not
  // be invoiced); empty when the line may be invoiced. Codes blank-padded
  // to their widths, the batch as entered. The order in force must be IL_CD.
  std::optional<std::string> invoice_lock(std::string_view supplier, std::string_view category, std::string_view group,
                                          std::string_view product, std::string_view batch);
};

// The key text of tag IL_CD for a batch-number width (checked by the caller).
std::string invoice_lock_key_text(int batch_width);

// Which lock row covers a line: the message's text ("" when none), with the
// table left on the row found.
std::string find_invoice_lock(DBFSERVER& locks, std::string_view supplier, std::string_view category,
                              std::string_view group, std::string_view product, std::string_view batch,
                              std::string_view wild_batch);

}  // namespace quim::data::inventory
