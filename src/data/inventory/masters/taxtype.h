// The tax types of one principal company: "TAXTYPE.DBF".
//
// A tax type is the rule by which the sales tax of an invoice line is
// computed and posted: its code (TXSEQNO, the key of TX_NO), the rate in
// per cent (TXRSTRATE: the central rate of an inter-state type when
// TXCSTFLAG is set, else the local rate), the I.C. charge (TXABTRATE,
// added before ("B") or after ("A") discount), a surcharge and an
// additional surcharge on the tax ("T"), the taxable value ("S") or both
// ("N"), the posting accounts, and what VAT forms print. Products and
// groups name a sales and a purchase type; the tax engine reads the rows
// through the computations below.
//
// All computations work on the row the server stands on; at end of file
// every rate reads 0.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "data/dbfserver.h"

namespace quim::data::inventory {

class TAXTYPE final : public PDBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;

  // Pairs {code, code} of every type of one side ("S" or "P"), in the
  // current order; the server is left at end of file.
  rt::Array FILLFROMTAX(std::string_view side);
  // The I.C. description: TXABTDESC, or when that is empty TXABTFLAG and
  // the I.C. rate in the picture "99.99".
  std::string TAXDESC();
  // The posting account of a note line: mode "T" TXPOSTAC; otherwise by
  // kind "B" TXBPOSTAC, "E" TXEPOSTAC, "P" TXPOSTAC, any other TXRPOSTAC;
  // an empty account falls back to TXPOSTAC.
  std::string CDPOSTAC(std::string_view kind, std::string_view mode);

  double GETTAXAMT(double amount);
  double GETSCAMT(double tax, double taxable);
  double GETADSCAMT(double tax, double taxable);
  // Tax, surcharge and additional surcharge of an amount, rounded to
  // paise; a code, when given, is sought first (as given).
  double GETTAXSCAMOUNT(double amount, std::string_view code = {});
  // The same total from rates and base letters passed in; decimals of 0
  // count as 5. Reads no field.
  static double GETTAXSCAMOUNTNEW(double taxable, double& tax, double& surcharge, double& additional,
                                  double tax_rate, double surcharge_rate, double additional_rate,
                                  std::string_view surcharge_on, std::string_view additional_on, int tax_decimals = 0,
                                  int surcharge_decimals = 0);

  bool ISLST();
  bool ISCST();
  double CSTRATE();
  double RSTRATE();

  // Appends a type from nine values: code, description, rate, central
  // flag, posting account, tax account, side, surcharge rate, surcharge
  // account; I.C. before discount, both surcharges on the tax. A nil value
  // is not given: its field stays empty.
  bool APPENDRECORD(std::span<const rt::Usual> values);
  // Adds one standard type from nineteen values (see the field order in
  // taxtype.cpp) unless its code is there already. The code is sought, and
  // sought again under the file lock before the append, so that two
  // stations never add one code twice. True when the code is in the table
  // afterwards.
  bool ADDONEREC(std::span<const rt::Usual> values);

  // After a change of structure: fills the I.C. flag and description, the
  // VAT commodity text, the abatement rate of MRP types, and converts rows
  // of the layout with a separate central rate. Runs with the file held
  // exclusively; false when it cannot have the file or a row is not
  // written (the row is named in the error log).
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

 private:
  double rate(const char* field);
  double surcharge(const char* rate_field, const char* base_field, double tax, double taxable);
};

}  // namespace quim::data::inventory
