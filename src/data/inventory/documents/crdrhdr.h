// The headers of the credit and debit notes of the inventory side, per
// principal company: notes with customers (CRDRHDR) and with suppliers
// (CR2HDR). One row per note, identified by series (CHSERIES), sub-series
// (CHSSR) and entry number (CHSEQNO); CHSTOCKIST is the party (a customer
// or a supplier, under one caption), CHSICMSR/CHSICMSERI/CHSICMNO the
// invoice the note is adjusted against, CHPHSSR/CHPHSEQNO the challan it
// came from.
//
// The two tables have the same thirty fields, in two column orders (copy
// rows between them by field name), and the same three keys under other tag
// names; the supplier-side table also answers the customer-side tag names.
// The party's name and station and the location's name are read from
// tables the user of the header attaches; blank without them.
#pragma once

#include <string>

#include "data/dbfserver.h"

namespace quim::data::inventory {

class CRDRHDRSERVER : public PDBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The party's name (SUNAME or CUNAME), its station, the location's name.
  std::string CHCUSTNAME();
  std::string CHSTATION();
  std::string CHLOCATION();

  // After a change of structure: empty locations take DEFLOCATION when
  // CHLOCCODE is new; when CHPHSSR is new, sub-series follow from the series
  // letters and the adjusted-invoice and challan series are filled. Runs
  // with the file held exclusively; false when the file cannot be had or a
  // row is not written (named in the error log).
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

  rt::Ref<DBFSERVER> SUPTBL;
  rt::Ref<DBFSERVER> CUSTTBL;
  rt::Ref<DBFSERVER> LOCTBL;
  bool LCR2HDR = false;

 protected:
  // The thirty fields; the supplier side puts rows 23 to 28 in its own order.
  rt::Array note_fields(bool supplier_order) const;

 private:
  std::string party_field(const char* customer_field, const char* supplier_field);
};

class CRDRHDR final : public CRDRHDRSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Array FIELDDESC() const override { return note_fields(false); }
  rt::Array INDEXLIST() const override;
  void PREINIT(const rt::Usual& arg) override;
};

class CR2HDR final : public CRDRHDRSERVER {
 public:
  CR2HDR() { LCR2HDR = true; }
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Array FIELDDESC() const override { return note_fields(true); }
  rt::Array INDEXLIST() const override;
  void PREINIT(const rt::Usual& arg) override;
  // Takes the customer-side tag names too: CH_NO, CH_ST and CH_DT select
  // CH2_NO, CH2_ST and CH2_DT.
  bool SETORDER(const rt::Usual& order, const rt::Usual& file = {}) override;
};

// The supplier-side tag name for a customer-side one (trimmed, upper case);
// any other name comes back trimmed and in upper case.
std::string supplier_note_tag(std::string_view name);

}  // namespace quim::data::inventory
