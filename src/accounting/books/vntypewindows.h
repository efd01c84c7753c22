// The voucher-type master: the list VNTYPEBROWSER over VNTYPE and the entry
// form VNTYPEWINDOW, on the accounting masters' list and form.
//
// The form holds a new series code under a reservation series of its own
// ("VTSR") and the name under "VTCD", so that typing the name never lets go
// of the code: two stations cannot add the same new series at once.
//
// Promises:
//  - A series with voucher headers or ledger lines is never deleted; when
//    they cannot be read the row stays too, and the box says why.
//  - The debit flag of a series that has vouchers cannot be changed.
//  - "Rp " and "Ip ", the series of the post-dated cheques, are refused for
//    a new voucher type.
#pragma once

#include <string>

#include "accounting/masters/masterbrowser.h"
#include "accounting/masters/masterform.h"
#include "data/dbfserver.h"

namespace quim::accounting::books {

class VNTYPEBROWSER final : public masters::MASTERBROWSER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  masters::MasterList master_list() const override;
};

class VNTYPEWINDOW final : public masters::MASTERFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  std::vector<masters::MasterKey> master_keys() const override;
  const char* master_table() const override { return "VNTYPE"; }
  masters::DeleteRefusal delete_refusal() override;

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void TBINIT() override;
  void TBREAD() override;
  void TBUPDATE(bool commit = true) override;
  void TBFORMAT() override;
  bool TBSETFOCUS() override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void DESTROY() override;

  // The series code: the kept series refused for a new row, then the
  // unique check and the reservation.
  bool TBVALID_MVTSERIES(const rt::Usual& value, gui::Control* control);
  // The master account found from its code or its name.
  bool account_from_code();
  bool account_from_name();
  bool CHECKVHTRANS();

 protected:
  void on_button_click(gui::Control& c) override;

 private:
  void apply_master_account();
  rt::Ref<data::DBFSERVER> accounts_;
};

void register_voucher_type_classes();

}  // namespace quim::accounting::books
