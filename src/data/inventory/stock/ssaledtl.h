// A financial year's sales and stock statement per customer and product:
// the year's opening quantity and, for each month from April to March, the
// quantities received, sold, issued free, returned and in stock at the
// month's end, with the month's box size ("SSLISQTY07" is July's sales).
//
// The table is kept per principal although it is a plain table server: its
// file takes the current principal's prefix before it is opened, and with
// several principals in use the name is cut to seven characters
// ("2SSALEDT.DBF") so that prefix and name stay within eight.
//
// One month at a time is current (NMONTH); the monthly accesses read and
// write that month's columns. Before a month is set, or for a month outside
// 1 to 12, they read 0 and write nothing.
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "data/inventory/common.h"

namespace quim::data::inventory {

class SSALEDTL final : public DBFSERVER {
  QUIM_TABLE_CLASS(SSALEDTL);
  void PREINIT(const rt::Usual& arg) override;

  // When the change brings the box-size columns: 1 in every month.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

  long NMONTH() const;  // 1 to 12; 0 while none is set
  std::string NMONTH(long month);

  // The current month's column of that kind ("SSLRCQTY", "SSLISQTY",
  // "SSLIFQTY", "SSLSRQTY", "SSLCLQTY", "SSLBOXSZ").
  double month_value(const char* kind);
  rt::Usual month_value(const char* kind, const rt::Usual& value);

  // The current month's opening: the year's opening and the receipts less
  // sales and free issues plus returns of the months from April before it.
  double SSLOPQTY();
  // Writes the year's opening, whatever month is current.
  rt::Usual SSLOPQTY(const rt::Usual& value);

  std::string SSLRCBOXLOOSEQTY();
  std::string SSLISBOXLOOSEQTY();
  std::string SSLCLBOXLOOSEQTY();

 private:
  std::string month_;  // two digits, or empty
};

}  // namespace quim::data::inventory
