// Item rates and customer rates of the current principal.
//
// ITEMRT keeps one rate per product and customer, set by the latest
// document: an older document never overwrites the rate of a later one,
// while the document that set a rate may change it again. CURATES keeps a
// customer's sales and trade price of a product at a given MRP.
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/masters/masterdesc.h"
#include "platform/runtime/date.h"

namespace quim::data::inventory {

class ITEMRT final : public PDBFSERVER {
  QUIM_TABLE_CLASS(ITEMRT);

  // Writes a document's rate for a product and customer (codes blank-padded
  // to 12 and 7). The product and customer are sought again under the file
  // lock, so two stations never add two rows for one pair. True when the
  // rate was written or a later document's rate rightly kept; false when
  // the table could not be locked or the row not saved, with the reason as
  // the user is told it in `failure` when given.
  bool store_item_rate(std::string_view product, std::string_view customer, rt::Date date, double rate,
                       double box_size, std::string_view doc_letter, double entry_no, std::string* failure = nullptr);
  // After a rebuild from the layout without IRSICMSERI: the default series
  // on every row that names a document.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

class CURATES final : public PDBFSERVER {
  QUIM_TABLE_CLASS(CURATES);

  // The names of the row's customer and product from the tables the user of
  // this object assigned (open, in code order); "" while one is unassigned
  // and the blank name of the other table's end when the code is not there.
  std::string CUNAME();
  std::string PDNAME();

  rt::Ref<DBFSERVER> CUSTTBL;
  rt::Ref<DBFSERVER> PRODTBL;
};

// The name field of a companion table after a seek of a code: blank when
// the table is missing or the code is not there.
std::string name_by_code(const rt::Ref<DBFSERVER>& table, const rt::Usual& code, const char* name_field);

}  // namespace quim::data::inventory
