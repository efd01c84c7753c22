// The scheme master SCHMAS of the current principal: for every so many
// units bought (the base quantity) so many are free, between two dates,
// perhaps for one batch, one party or some customer categories, perhaps
// with a scheme discount and another product given free.
//
// The searches seek to the end of a key range and walk it backwards, so the
// latest start date, then the highest base quantity, comes first.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/dbfserver.h"
#include "data/inventory/masters/masterdesc.h"
#include "platform/runtime/date.h"

namespace quim::data::inventory {

// One line of GETFREEQTY: what goes in and what comes out.
struct FreeGoodsLine {
  // in
  std::string party, kind = "S", product, old_product, batch, old_batch, category;
  rt::Date date;
  double box_size = 1;
  double old_charged_total = 0;  // charged loose units before the edit
  bool order_mode = false;       // the ordered quantity includes the free goods
  double ordered_boxes = 0;      // order mode
  double old_ordered_total = 0;  // order mode
  // in and out
  double charged_boxes = 0, charged_loose = 0, ordered_loose = 0;
  // out
  double free_boxes = 0, free_loose = 0;
  double scheme_disc = 0;
  std::string scheme_disc_type;
  std::string free_product;
  // The "Scheme Slab" notice when the ordered quantity is not a whole
  // number of slabs and no free product is given; empty otherwise. The
  // caller shows it.
  std::string slab_notice;
};

class SCHMAS final : public PDBFSERVER {
  QUIM_TABLE_CLASS(SCHMAS);

  // Finds the scheme of a line; true with the table on it. `qty_base`: the
  // quantity that must reach the base; `qty_slab` (used without it): the
  // quantity that must reach base plus free. `free_product` gets the free
  // product, 12 blanks when none. The order in force is put back.
  bool SETSCHPTR(std::string_view party, std::string_view product, std::string_view batch, rt::Date start_by,
                 rt::Date end_from, std::string_view kind = "S", std::optional<double> qty_base = {},
                 std::optional<double> qty_slab = {}, std::string_view category = "ABC",
                 std::string* free_product = nullptr);
  // The free goods of a line from the scheme SETSCHPTR finds. A scheme row
  // whose base and free are both 0 is no scheme. Always false. Shows
  // nothing: the slab notice is left in the line.
  bool GETFREEQTY(FreeGoodsLine& line);
  // The schemes of a product that apply on a date (or all, with their date
  // range, without one), of a blank batch or of that batch. Order SM_CD.
  std::vector<std::string> GETSCHEMES(std::string_view kind, std::string_view product, std::string_view batch,
                                      std::optional<rt::Date> date = {});
  // Every scheme of a product (on a date, or all with their date range).
  std::vector<std::string> GETTOTSCHEMES(std::string_view kind, std::string_view product,
                                         std::optional<rt::Date> date = {});
  // The current row as "base+free".
  std::string PRNSCHEME(int base_width = 5, int free_width = 3);
  // Is the current row an applicable general scheme?
  bool POSITIONED(std::string_view product, std::string_view batch, rt::Date from, rt::Date to,
                  std::string_view kind = "S");
  // After a rebuild that added SMCATEGORY: general sales schemes get "ABC".
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

 private:
  bool date_ok(rt::Date start_by, rt::Date end_from);
  bool quantity_ok(std::optional<double> qty_base, std::optional<double> qty_slab);
  std::vector<std::string> list(std::string_view kind, std::string_view product, std::optional<rt::Date> date,
                                const std::string* batch);
};

// The text a key range ends before: the text at its width with its last
// character raised by one.
std::string raised_key(std::string_view text, std::size_t width);

}  // namespace quim::data::inventory
