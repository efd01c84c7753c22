// The products of one principal company: "PRODUCT.DBF".
//
// One row per item the stockist buys and sells: code (PDCODE, the key of
// PD_CD), name and packing, group and print order within it, opening and
// current quantities in loose units (paid and free), minimum and maximum
// stock, discontinue date, sales and purchase tax types, box and strip
// size, shelf, generic and category codes, user texts, bar code and UPC.
// Quantity and rate columns follow the width settings (fieldtypes.h).
//
// Group names are read through GRPTBL, a group server the user of the
// product server may attach; when none is attached the product server
// opens the group table of its own folder and principal on first use and
// closes it with itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"

namespace quim::data::inventory {

class PRODUCT final : public PDBFSERVER {
 public:
  ~PRODUCT() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;

  // Closes the table and the group server it opened itself.
  bool CLOSE();

  // GPNAME of the current product's group; blanks when the group is not
  // found or there is no group table.
  std::string PDGPNAME();
  // {PDPACKING, PDLOWUNIT, PDBOXSIZE, PDCASELOT} of the current row.
  rt::Array PACKINGDETAIL();

  // The warning "Product already Discontinued" when the date (default:
  // the working date CURRENTDATE) has reached the row's discontinue date;
  // empty otherwise. The caller shows it and goes on with the product.
  std::optional<std::string> discontinued_warning(rt::Date date = {});

  // The pack text of the current product, or of `code` (sought padded to
  // 12 on the current order) when one is given: PDPACKING, and while box
  // quantities are in use the strip size ("10 TAB") and the number of
  // units ("6x10 TAB") in front. Stored into `packing` and returned.
  std::string GETPACKSIZE(std::string& packing, double units = 1, std::string_view code = {});

  // May a stored inward line of `old_qty` units of product `old_code`,
  // batch `old_batch`, at location `location`, become `new_qty` units of
  // `new_code` / `new_batch` (a deletion: new code empty, quantity 0)?
  // The refusal, as the user is told it, when that would make the
  // product's, the batch's or the location's stock negative under the
  // stock-control setting; empty when the change may go ahead. `batches`
  // is the caller's batch server; without one the batch table beside the
  // product table is read. Positions and orders of the servers it reads
  // are put back.
  std::optional<std::string> new_stock_refusal(DBFSERVER* batches, std::string_view old_code, std::string_view new_code,
                     std::string_view old_batch, std::string_view new_batch, double old_qty, double new_qty,
                     std::string_view location);

  // The quantities as box-and-loose texts of 15 positions.
  std::string PDBOXLOOSECTQTY();
  std::string PDBOXLOOSECFQTY();
  std::string PDBOXLOOSEOTQTY();
  std::string PDBOXLOOSEOFQTY();

  // After a change of structure that introduces PDLTI: each product takes
  // BHLTI of its batch with the latest stock date. Runs with the product
  // and batch files held exclusively and a private temporary order on the
  // batches; false when a file cannot be had or a row is not written (named
  // in the error log). Without a batch file there is nothing to fill.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

  // The group server PDGPNAME reads; the user may attach one.
  rt::Ref<DBFSERVER> GRPTBL;

 private:
  std::string box_loose(const char* field, int decimals);
  bool own_group_ = false;
};

}  // namespace quim::data::inventory
