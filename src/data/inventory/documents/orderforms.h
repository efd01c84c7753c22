// The orders of one principal company:
//  - FRFMHDR and FRFMDTL: the stockist's own documents to suppliers, by
//    kind ("O" order form, "H" scheme circular), series and number; a line
//    belongs to the header of the same kind, series and number, repeats its
//    supplier and date, and is numbered within its kind and series by
//    FDISEQNO;
//  - ORDERFORMBROWSERDETAIL_FRFMHDR and ORDERFORMDETAIL_FRFMDTL: the same
//    files with the supplier's name and the product's name and packing read
//    from tables their user lends them (SUPTBL, PRODTBL);
//  - PORDER: the orders customers place, one row per ordered product, with
//    the invoice that billed it.
// Quantities are loose units with the line's box size (0 counts as 1), the
// rate is that of one box.
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "data/inventory/stock/stockrecords.h"

namespace quim::data::inventory {

class FRFMHDR : public PDBFSERVER {
  QUIM_TABLE_CLASS(FRFMHDR);

  // After a change of structure that brings them: the series from
  // DEFAULTSSR, the location from DEFLOCATION. Runs with the file held
  // alone; false when it cannot be had or a row is not written.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

class FRFMDTL : public PDBFSERVER {
  QUIM_TABLE_CLASS(FRFMDTL);

  // After any change of structure a line without further quantities takes
  // FDQTY as its first; then, for the columns the change brings: box size
  // 1, DEFLOCATION, DEFAULTSSR, and for the lines of order forms the
  // header's supplier and date with a new FDISEQNO. Runs with the file held
  // alone; false when it cannot be had or a row is not written.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

  // ---- the current line ----
  double FDAMOUNT();            // FDRATE x FDQTY / max(FDBOXSIZE, 1), not rounded
  std::string FDBOXLOOSEQTY();  // as boxes and loose units
  std::string FDBOXLOOSEFREEQTY();
  std::string FDBOXLOOSEDUEQTY();
  std::string FDBOXLOOSECANCLQTY();
  std::string FDBOXLOOSEFLAG();  // "*" for a box size above 1, else " "

 private:
  std::string box_loose(const char* field);
};

class ORDERFORMBROWSERDETAIL_FRFMHDR final : public FRFMHDR {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void PREINIT(const rt::Usual& arg) override;

  // SUNAME of the header's supplier in SUPTBL (40); blanks when it is not
  // found or no supplier table is lent.
  std::string FHSPNAME() const;

  rt::Usual ACCOUNT;
  LentTable SUPTBL;
};

class ORDERFORMDETAIL_FRFMDTL final : public FRFMDTL {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void PREINIT(const rt::Usual& arg) override;

  // PDNAME where PRODTBL stands (its user keeps it on the line's product);
  // blanks when no product table is lent.
  std::string FDPDNAME() const;
  // The packing text of the line's product (GETPACKSIZE with box size 1).
  std::string FDPDPACKING();

  LentTable PRODTBL;
};

class PORDER final : public PDBFSERVER {
  QUIM_TABLE_CLASS(PORDER);

  // After the change of structure that brings them: box size 1; "SS" as the
  // invoice series of billed orders. Runs with the file held alone.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

  std::string POORDBOXLOOSEQTY();
  std::string POCANCLBOXLOOSEQTY();
  std::string PODUEBOXLOOSEQTY();
  // PODATE while unbilled; else "INV" + POINVSR + POINVNO padded with "0" to
  // CMNOWIDTH of the system constants.
  rt::Usual POORDDATE();
};

}  // namespace quim::data::inventory
