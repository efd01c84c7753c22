// The packing slips of one principal company: "PKHDR.DBF", one row per
// slip, and "PACKING.DBF", one row per item line.
//
// A slip is its series and entry number; each line has its own detail
// number (PKISEQNO) within the slip. Every line moves stock through its own
// stock line (kind "K", the slip's series and number, the detail number in
// STOSEQNO). A line is billed later on a sales-type invoice, whose letter,
// series and number it then holds (PKSTSR, PKSTSERIES, PKSTSEQNO).
#pragma once

#include <functional>
#include <string>

#include "data/dbfserver.h"

namespace quim::data::inventory {

class PKHDR final : public PDBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;

  // After a change of structure: when PHCASHCR is new, each slip without
  // one becomes "C" (cash) for a customer without credit days or not in
  // the customer table, else "R"; unless PHLOCCODE and PHCRDRSSR were both
  // there, empty series and locations take the defaults and slips with a
  // note number take the default note sub-series. Held exclusively; false
  // when the file cannot be had or a row is not written.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

class PACKING final : public PDBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;

  // After a change of structure: empty series, converted sub-series and
  // locations are filled; when PKMRP is new it is taken from the line's
  // batch (per box of the line's box size). Held exclusively; false when
  // the file cannot be had, a row is not written, or the one-time
  // conversion of the slips' notes is due but cannot run.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

  // ---- the current line ----
  double free_fraction();    // the decimals of PKFREEQTY, rounded to 2
  double PKAMOUNT();         // (PKQTY - free fraction) x rate per unit, not rounded
  double PKCHARGEDQTY();     // PKQTY - free fraction when PKQTY > 0, else 0
  double PKDISCOUNTEDAMT();  // after scheme discount and discount, rounded to 2
  std::string PKBOXLOOSECQTY();
  std::string PKBOXLOOSEFQTY();
  rt::Array PKRATEDETAIL();  // {PKRATE, PKBOXSIZE}
  // The 14 values the sales tax calculator takes for one line.
  rt::Array PKCALCARRAY(const rt::Usual& mode);
  // Hands the line to the calculator's SCALCITVALUE; its answer.
  rt::Usual CALCITVALUE(rt::Object& calculator, const rt::Usual& taxes, const rt::Usual& batches,
                        const rt::Usual& mode);

  // Makes the line's own stock line agree with it: found by kind "K", slip
  // and detail number, rewritten when its product or batch differs or its
  // physical quantity differs by a whole unit, appended when missing. A
  // stock line whose lock is refused stays as it was. False, with the
  // reason in the error log, when the stock line should be written but
  // could not be.
  bool SEEKSTREC(DBFSERVER& stock);

  // Gives every line of the slip that repeats the detail number of the
  // line before it a new number (2000 higher, and 2000 again while that
  // number is taken in the slip), and its stock line the same (found among
  // the slip's stock lines by detail number, product, batch and
  // quantities; written through SEEKSTREC when none matches). One call
  // mends every repeat of the slip. The table's order and current record
  // are put back. False when a row could not be written (named in the
  // error log).
  bool CHECKDUPLICATEPKISEQNO(long number, DBFSERVER& stock, std::string_view series);

 private:
  // The fills of POSTCHANGE, with the file held alone.
  bool fill_after_change(const rt::Usual& old_structure);
};

// The one-time conversion of the slips' Cr/Dr entries into credit/debit
// notes, due when a slip-line file gains PKTOSALE; installed by the
// company's start-up preparation. Unset: the migration logs that it did
// not run and answers false, so the check run reports the table.
std::function<bool()>& packing_note_conversion();

// The physical quantity of a packing or stock line: charged quantity plus
// the whole free units plus replacement.
double physical_quantity(double quantity, double free_quantity, double replacement);

}  // namespace quim::data::inventory
