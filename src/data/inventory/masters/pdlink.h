// The product-side links and categories of one principal company, and the
// group-name look-up:
//  - PDLINK links the product codes a supplier uses (PDLSUPCODE,
//    PDLSPDCODE) to the stockist's own product (PDLMPDCODE), whose name
//    and packing it shows;
//  - CATMST is the product-category master (code, name, default sale and
//    purchase tax types, colour, counter sale, discount and margins);
//  - GPNAME gives a product group's name for its code.
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/lookups.h"

namespace quim::data::inventory {

// The product links. The linked product is read through PD1MSTTBL, a
// product server the user may attach (in the code order PD_CD); when none
// is attached the link server opens the product table of its folder and
// principal on first use and closes it with itself.
class PDLINK final : public PDBFSERVER {
 public:
  PDLINK();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;

  bool CLOSE();

  // The name (40) and packing (10) of the linked own product; blanks when
  // it is not found or there is no product table.
  std::string MSTPDNAME();
  std::string MSTPDPACKING();

  LookupTable PD1MSTTBL;

 private:
  std::string linked(const char* field, std::size_t width);
};

class CATMST final : public PDBFSERVER {
  QUIM_TABLE_CLASS(CATMST);

  // When the change of structure brings ALLOWCSALE, every category
  // existing before allows counter sale. Runs with the file held
  // exclusively; false when it cannot be had or a row is not written.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

// The name of the current principal's product group of that code (30
// characters; blanks for an unknown or empty code or a missing group
// table, which is never created). Opens and closes its own group server.
std::string GPNAME(std::string_view code);

// Makes GPNAME callable from stored text (print formats). Idempotent.
void register_group_name_function();

}  // namespace quim::data::inventory
