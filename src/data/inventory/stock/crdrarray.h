// The accumulator of one product batch for the credit/debit-note and
// expiry-and-breakage reports: per kind of movement a quantity and an amount.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/date.h"
#include "platform/runtime/object.h"

namespace quim::data::inventory {

class CRDRARRAY final : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Takes the eight values, empties TYPE and sets every quantity and amount
  // to 0.
  bool INITVALUES(std::string_view code, std::string_view name, std::string_view batch, rt::Date expiry,
                  double box, double rate, bool expiry_breakage, double mrp);
  // Adds to the pair of the kind ("B" breakage, "E" expiry, "R" sales
  // return, "P" price difference, "M" replacement, "N" purchase return, "T"
  // replacement received) and appends the kind and "/" to TYPE; another
  // kind changes nothing.
  void UPDATEVALUES(std::string_view kind, double quantity, double amount);

  std::string PDCODE, PDNAME, BHNO, TYPE;
  rt::Date EXPDT;
  double BOXSIZE = 0, RATE = 0, BHMRP = 0;
  bool GDEXPBRK = false;
  double BRKGQTY = 0, BRKGAMT = 0, EXPQTY = 0, EXPAMT = 0, SLRETQTY = 0, SLRETAMT = 0, PRDIFQTY = 0, PRDIFAMT = 0,
         REPLQTY = 0, REPLAMT = 0, PURETQTY = 0, PURETAMT = 0, REPLRECDQTY = 0, REPLRECDAMT = 0;
};

}  // namespace quim::data::inventory
