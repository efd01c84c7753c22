// VAT payments: the list VATPAYMENTBROWSER ("VAT Payment Information")
// over VATPAY and its entry form VATPAYMENTWINDOW ("VAT Payment"), whose
// "Create Voucher" posts the payment into the books.
//
// Promises:
//  - The entry number of a new payment is reserved for this station in the
//    node table under "VP" while the form is open.
//  - "Create Voucher" needs a bank that exists and a voucher type; it
//    refuses in the form's order, before anything is written, and puts
//    the focus on the field. A new payment is saved first; the voucher and
//    the row's record of it are written as one unit.
//  - A payment that has a voucher keeps the button disabled: a second
//    voucher is never posted for it.
#pragma once

#include <string>

#include "ui/browse/table.h"
#include "ui/forms/form.h"

namespace quim::accounting::statutory {

class VATPAYMENTBROWSER : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  using ui::TBTABLE::POSTINIT;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  static rt::Array GETBROWSERCOL();
};

class VATPAYMENTWINDOW : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  // The payment's own dates are not held to the working year.
  bool FIRSTDATECONTROL(gui::Control* = nullptr) override { return true; }
  void TBINIT() override;
  void TBREAD() override;
  void TBUPDATE(bool commit = true) override;
  bool TBFORMLOAD() override;
  bool TBFORMUNLOAD(bool saved) override;
  bool GLOBALUNIQUECHECK(const rt::Usual& value, gui::Control* control, bool message,
                         const rt::Usual& order = rt::Usual()) override;
  std::string GLOBALSR() const { return "VP"; }

  bool TBVALID_MDPDATE();
  bool TBVALID_MDUEDATE();
  bool TBSLEVALID_MACISNO();
  bool TBSLEVALID_MACNAME();
  bool TBSLEVALID_MVHVTNAME();
  bool PBCREATEVOUCHER();

 private:
  rt::Usual value(const char* name) const;
  void value(const char* name, const rt::Usual& v);
  std::string text(const char* name) const;
  double number(const char* name) const;
  rt::Date date(const char* name) const;
  void focus(const char* name);
  void recompute_delay();
  long entry_no() const;
};

void register_vat_payment_classes();

}  // namespace quim::accounting::statutory
