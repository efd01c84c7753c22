// The amounts of one item line of a credit/debit note: the value at the
// line's rate, its discounts, I.C. and promotion, the tax-paid recovery and
// the excise of a purchase method, the free goods' shares, the taxable value
// and the tax. The note-line walk (util/notelines.h) reaches it through
// NoteAmountServices, which the program installs.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/date.h"
#include "util/notelines.h"

namespace quim::data {
class DBFSERVER;
}
namespace quim::data::inventory {
class PMINFO;
}

namespace quim::inventory {

// The values of one line, in the order the calculation takes them.
struct CdLine {
  int option = 1;            // note option 1 to 6 of the series
  std::string type;          // CDTYPE
  std::string product;       // CDPDCODE
  std::string batch_no;      // CDBHNO
  rt::Date date;             // CDDATE
  double quantity = 0;       // decimal boxes
  double amount = 0;         // CDAMOUNT
  double scheme_qty = 0;     // CDBASEQTY
  double scheme_free = 0;    // CDFREEQTY
  double price = 0;          // CDPRICE, of a box
  double less_by = 0;        // CDLESSBY
  double discount = 0;       // CDDISCOUNT
  std::string disc_type = "%";   // "R"/"W": an amount per unit; else per cent
  double box_size = 0;       // CDBOXSIZE
  std::string tax_code;      // CDTXSEQNO
  std::string tax_method;    // CDTXMETHOD; "N": no tax
  double scheme_disc = 0;    // scheme discount
  std::string sdisc_type = "%";  // "R"/"W": an amount per unit; else per cent
  double lot_disc = 0;       // an amount
  std::string rate_type;     // CDRTTYPE; "M": MRP to MRP, no tax
  double mrp = 0;            // CDMRP, of a box
  double extdon = 0;         // CDEXTDON: excise, or the amount for the trade discount
  double tpr = 0;            // CDTPR, tax-paid recovery per box

  // From a note line and the note's option and decimal quantity.
  static CdLine from_note(const util::NoteLine& line, int option, double quantity);
};

// The I.C. settings of a tax code: timing ("B" before discount), rate and
// whether the I.C. is taken on the MRP. False, with the defaults left, when
// the code is not in the table.
struct AbtSettings {
  std::string timing = "B";
  double rate = 0;
  bool on_mrp = false;
};
bool GETABTRT(data::DBFSERVER& taxtype, std::string_view code, AbtSettings& out);

// The amounts of one line. `taxtype` is ordered by TX_NO and `batch` by
// BH_PB (null: no batch is read); both are moved. `method` null: a purchase
// without a method.
util::CDAMTINFO CALCCDAMT(data::DBFSERVER& taxtype, data::DBFSERVER* batch, const CdLine& line,
                          const data::inventory::PMINFO* method);

// The same with the tax-type table possibly missing (null): the line is
// then valued as under a code the table does not hold.
util::CDAMTINFO value_line(data::DBFSERVER* taxtype, data::DBFSERVER* batch, const CdLine& line,
                           const data::inventory::PMINFO* method);

// The derived values of the amounts.
double NETAMT(const util::CDAMTINFO& info);
double TOTALDISCOUNT(const util::CDAMTINFO& info);
// REINIT and NAGATIVE of the amounts.
void reinit(util::CDAMTINFO& info);
void negate(util::CDAMTINFO& info);

// The program's services to the note-line walk: the amounts above, the
// note options of the series, the rounding settings and the tables.
class NoteAmountServices : public util::NoteServices {
 public:
  util::CDAMTINFO CALCCDAMT(const util::CdAmtRequest& request) override;
  // "o" 1, "m" 3, "t" 4, a sales-return series 2, "k" 5, "p" 6; any other
  // is reported ("Invalid series in crdrdtl") and gives 1.
  int GETCDOPT(std::string_view series) override;
  bool ROUNDIT() override;
  rt::Date ROUNDDT() override;
  util::NoteWalkTables open_walk_tables() override;
  void close_walk_tables(util::NoteWalkTables& tables) override;
};

// The option of a note series, without the message; 0 for an unknown one.
int note_option(std::string_view series, std::string_view return_series);

}  // namespace quim::inventory
