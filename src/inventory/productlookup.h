// The product-name lookup field `EPRODUCTNAMESLE`. Beyond a name lookup:
//
//  - F4 narrows the list to the master products (order PD1_NM1, which
//    leaves out the codes that begin with two characters 128), Shift+F4
//    widens it to all products again;
//  - when its form gives it a batch table (BATCHTBL), digits typed or
//    scanned are a batch's bar code (its lot number) or else a product code;
//    a lot is matched to a batch with stock, the form's batch preferred;
//  - four command bar codes, "999999999999" accept, "999999999997" accept
//    and print, "999999999996" accept and save the document, "999999999998"
//    cancel, are recognised when scanned and carried out by ISBARCODEOK.
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "inventory/lookupfields.h"

namespace quim::inventory {

// The code form of a typed number: trimmed, a 15-character code as it is,
// else cut or padded to the lot bar-code length when that is below 13, else
// a 14-character code as it is, else padded on the left to 13 (a longer
// code keeps its last 13 characters).
std::string lot_code_form(std::string_view typed, int lot_length);
// The digits of the first lot number, written without blanks: the lot
// bar-code length.
int lot_code_length(double first_lot_number);
// A scanned code is one of the four command codes, or fourteen nines.
bool is_command_code(std::string_view code);

class EPRODUCTNAMESLE final : public MasterLookupField {
 public:
  explicit EPRODUCTNAMESLE(std::string_view name = "EPRODUCTNAMESLE");
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void PREINIT() override;
  bool KEYF4(bool alt, bool shift, bool ctrl) override;
  bool SETALLPRODUCTS();
  bool SETMASTERPRODUCTS();
  rt::Usual RETURNVALUE(const rt::Usual& code);
  using MasterLookupField::RETURNVALUE;
  bool SERVERSEEK(const rt::Usual& key, const rt::Usual& soft = {}, bool last = false) override;
  bool VALIDLOTNO(std::string_view lot);
  bool CHECKNEXTBARCODE(bool scanned, std::string_view code);
  bool ISSAMEBARCODE(std::string_view code);
  bool ISBARCODEOK();

  rt::Ref<data::DBFSERVER> BATCHTBL;
  rt::Ref<gui::Control> STBHNAME;
  bool LPDNAMEBYLOTNO = false;
  std::string CLOTNO;
  std::string MBHNOOFLOT;

 private:
  void clear_lot();
  bool switch_order(const char* order);
};

}  // namespace quim::inventory
