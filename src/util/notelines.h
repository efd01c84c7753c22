// Amounts of customer credit/debit-note lines.
//
// A note is a header row (CRDRHDR) and item rows (CRDRDTL). These functions
// hand each line to the tax engine, add the line results up and round them
// for the note. The tables, the tax engine and the option look-ups sit in
// layers above this library; they are reached through the small interfaces
// below, which the note tables and the tax engine implement.
//
//  - CALCCDRECAMT: the amounts of the line the line table stands on;
//  - UPDATECHNETAMT: the net amount of one note and its replacement balance;
//  - GETCDSR: the note series of an invoice series ("S" -> "s", "O" -> "u").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"

namespace quim::util {

// The amounts of one note line, as the tax engine computes them.
struct CDAMTINFO {
  double MAMT = 0, MFAMT = 0, MDISC = 0, MFDISC = 0, MABTAMT = 0, FABTAMT = 0;
  double MTAXAMT = 0, MSCAMT = 0, MADSCAMT = 0, MMRPTAXABLE = 0, MFMRPTAXABLE = 0;
  double MPROMOAMT = 0, MSDISC = 0, MFSDISC = 0, MLOTDISC = 0, MTAXABLEAMT = 0, MFTAXABLEAMT = 0;
  bool MRPTOMRPFLAG = false;  // the line is valued at MRP
  bool REPLFLAG = false;      // a replacement line (category "M" or "T")
  std::string CDTXMETHOD;
  std::string CDTYPE;

  double DISCOUNTEDAMT() const { return MAMT - MDISC - MSDISC - MLOTDISC; }
  double TOTALTAX() const { return MTAXAMT + MSCAMT + MADSCAMT; }
};

// The fields of one note line, with the values the line functions read from
// it (discount type, scheme discount and its type, lot discount).
struct NoteLine {
  std::string CDTYPE, CDSERIES, CDSSR;
  std::int64_t CDSEQNO = 0;
  double CDQTY = 0, CDLOWUNIT = 0;
  std::string CDPDCODE, CDBHNO;
  rt::Date CDDATE;
  double CDAMOUNT = 0, CDBASEQTY = 0, CDFREEQTY = 0, CDPRICE = 0, CDLESSBY = 0, CDDISCOUNT = 0;
  double CDBOXSIZE = 0;
  std::string CDTXSEQNO, CDTXMETHOD;
  rt::Usual CDTAXAC;
  std::string CDRTTYPE;
  double CDMRP = 0;
  rt::Usual CDEXTDON;
  double CDTPR = 0;
  std::string disc_type = "%";   // GETDISCTYPE
  double sch_disc = 0;           // GETSCHDISC
  std::string sdisc_type = "%";  // GETSDISCTYPE
  double lot_disc = 0;           // GETLOTDISC
};

// What these functions need of the note-line table.
class NoteLineTable {
 public:
  virtual ~NoteLineTable() = default;
  virtual NoteLine current() = 0;  // the line the table stands on
  virtual bool eof() = 0;
  virtual void skip() = 0;
  virtual bool seek(std::string_view key) = 0;  // in the controlling order
  virtual std::string order() = 0;
  virtual void set_order(std::string_view tag) = 0;
  virtual std::int64_t recno() = 0;
  virtual void go_to(std::int64_t recno) = 0;
  virtual void suspend_notification() = 0;
  virtual void reset_notification() = 0;
};

// What these functions need of the note-header table (kept in order CH_NO).
class NoteHeaderTable {
 public:
  virtual ~NoteHeaderTable() = default;
  virtual std::string CHSERIES() = 0;
  virtual std::int64_t CHSEQNO() = 0;
  virtual rt::Date CHDATE() = 0;
  virtual bool seek(std::string_view key) = 0;
  virtual std::int64_t recno() = 0;
  virtual void go_to(std::int64_t recno) = 0;
};

// A tax summary that collects line amounts by tax type (CCALCITVALUE).
class NoteTaxSummary {
 public:
  virtual ~NoteTaxSummary() = default;
  virtual void CCALCITVALUE(std::string_view tax_type, const CDAMTINFO& amounts) = 0;
};

// Everything handed to the tax engine for one line, in its argument order.
struct CdAmtRequest {
  rt::Usual tax_types, batches;
  int option = 1;
  const NoteLine* line = nullptr;
  double quantity = 0;  // CDQTY as decimal boxes
  rt::Usual extra;
  rt::Usual pminfo;
};

// Tables opened for one walk over a note's lines.
struct NoteWalkTables {
  rt::Usual tax_types;  // order TX_NO
  rt::Usual batches;    // order BH_PB
  rt::Usual pminfo;     // product-master information
};

// A quantity written as boxes with the loose units in its two decimals
// (3.05: 3 boxes and 5 units), as a decimal number of boxes; a box size of 0
// counts as 100.
double decimal_boxes(double quantity, double box_size);

// The services of the layers above: the tax engine, the series options, the
// rounding settings and the tables a walk opens.
class NoteServices {
 public:
  virtual ~NoteServices() = default;
  virtual CDAMTINFO CALCCDAMT(const CdAmtRequest& request) = 0;
  // The option (1 to 6) of a note series; an unknown series is reported and gives 1.
  virtual int GETCDOPT(std::string_view series) = 0;
  // decimal_boxes() by default; the inventory layer may put its own rule
  // in place.
  virtual double DECCDQTY(double quantity, double box_size);
  // The rounding settings: whole rupees for notes dated ROUNDDT or later.
  virtual bool ROUNDIT() = 0;
  virtual rt::Date ROUNDDT() = 0;
  virtual NoteWalkTables open_walk_tables() = 0;
  virtual void close_walk_tables(NoteWalkTables& tables) = 0;
  virtual void process_events() {}
};

// The services the program installs at start (the tax engine's line
// amounts, the series options, the rounding settings); null until then.
NoteServices*& note_services();

// The width of entry numbers in keys.
inline constexpr std::size_t kEntryNoWidth = 6;

// The key of a note in the orders CD_NO and CH_NO: series, sub-series and
// the entry number padded with zeros to kEntryNoWidth.
std::string note_key(std::string_view series, std::string_view sub_series, std::int64_t entry_no);

// The amounts of the line the line table stands on. `header` may be null;
// when it stands on another note it is moved to the line's note. Without an
// option the series' own option is used.
CDAMTINFO CALCCDRECAMT(NoteLineTable& lines, NoteHeaderTable* header, const rt::Usual& tax_types,
                       const rt::Usual& batches, std::optional<int> option,
                       NoteTaxSummary* summary, const rt::Usual& pminfo, const rt::Usual& extra,
                       NoteServices& services);

// The net amount of the note (series, entry number, sub-series); the
// replacement balance goes to `replacement_balance`. Both tables are left on
// their records and the line table in its order, whatever happens.
double UPDATECHNETAMT(NoteHeaderTable& header, NoteLineTable& lines, std::string_view series,
                      std::int64_t entry_no, double& replacement_balance,
                      std::string_view sub_series, NoteServices& services);

// The note series of an invoice series: "u" for "O", else the letter in lower case.
std::string GETCDSR(std::string_view series);

}  // namespace quim::util
