// The headers of the purchase-type documents, one row per document, per
// principal company: purchase invoices received from suppliers (PIHDR,
// letter "P") and transfers in (TIHDR, letter "I"; it alone carries
// PIPOSTING).
//
// A document's item lines are the stock lines whose STSR is the header's
// letter, STSERIES its PISERIES and STSEQNO its PISEQNO. PIINVNO and
// PIINVDATE are the supplier's bill number and date, PISPCD the supplier.
#pragma once

#include <string>

#include "data/dbfserver.h"

namespace quim::data::inventory {

class PINVHDRSERVER : public PDBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Array FIELDDESC() const override;
  const std::string& letter() const { return INVSR; }

 protected:
  explicit PINVHDRSERVER(const char* letter) : INVSR(letter) {}
  std::string INVSR;
};

class PIHDR final : public PINVHDRSERVER {
 public:
  PIHDR() : PINVHDRSERVER("P") {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Array INDEXLIST() const override;
};

class TIHDR final : public PINVHDRSERVER {
 public:
  TIHDR() : PINVHDRSERVER("I") {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Array INDEXLIST() const override;
};

}  // namespace quim::data::inventory
