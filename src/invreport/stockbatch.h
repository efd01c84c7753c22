// One line of the sales and stock statement: a batch's quantities and
// values over the period, or the total of a product, a group or the whole
// statement, which the lines below it are added into.
#pragma once

#include <string>

#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::invreport {

class SSTBHARRAY final : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // A total starting over: every figure 0, a box of 1 and no last purchase
  // date; the batch number, expiry and stock date stay.
  bool INITWITHZERO();
  // The rate the QZV stock values are figured at: the batch's MRP.
  double QZVRATE() const { return MRP; }
  void QZVRATE(double rate) { MRP = rate; }
  // Adds a batch (or a lower total) into this total. Quantities and values
  // add up; a batch's QZV opening and closing values are figured from its
  // quantities at its own rate, while a lower total, whose rate stays 0,
  // brings the QZV values it has summed; rates, dates and the batch's own
  // facts stay this line's.
  bool UPDATETOTALS(const SSTBHARRAY& part);
  // Whether this line is a total: it has had a part added since it was
  // last started over.
  bool is_total() const { return parts_ > 0; }

  std::string BHNO;
  rt::Date EXPIRY;
  double MRP = 0;
  long BOXSIZE = 0;
  rt::Date STOCKDT;
  double EXDUTY = 0;
  double OPQTY = 0, OPFRQTY = 0, OPRATE = 0, OPVALUE = 0, OPFRVALUE = 0;
  double PIQTY = 0, PIFRQTY = 0, PIRATE = 0, PIFRVALUE = 0, PIVALUE = 0;
  rt::Date PISTKDATE;
  double REPLFROMCUQTY = 0, REPLFROMCUVAL = 0;
  double RETFROMCUQTY = 0, RETFRMCUFRQTY = 0, RETFRMCUFRVAL = 0, RETFROMCUVAL = 0;
  double TIQTY = 0, TIVAL = 0;
  double TOTALQTY = 0;
  double SIQTY = 0, SIFRQTY = 0, SIRATE = 0, SIFRVAL = 0, SIVALUE = 0;
  double REPLTOSUPQTY = 0, REPLTOSUPVAL = 0;
  double RETTOSUPQTY = 0, RETTOSUPFRQTY = 0, RETTOSUPVAL = 0;
  double TOQTY = 0, TOVAL = 0;
  double SHORTQTY = 0, SHORTVAL = 0;
  double SURPLUSQTY = 0, SURPLUSVAL = 0;
  double BREAKAGEQTY = 0, BREAKAGEVAL = 0;
  double SAMPLEQTY = 0, SAMPLEVAL = 0;
  double CLQTY = 0, CLFRQTY = 0, CLRATE = 0, CLVALUE = 0, CLFRVALUE = 0;
  double REOQTY = 0, REOVAL = 0, REORATE = 0;
  double DUMPQTY = 0, DUMPVAL = 0;
  double NEXPQTY = 0, NEXPVAL = 0;
  double QZVIVAL = 0, QZVOVAL = 0;
  double QZVOPVAL = 0, QZVOPFVAL = 0, QZVCLVAL = 0;
  double HOLDQTY = 0, HOLDVAL = 0;
  double REMDAY = 0;
  double LASTMQTY = 0;

 private:
  long parts_ = 0;
};

}  // namespace quim::invreport
