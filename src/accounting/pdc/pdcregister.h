// The registers of post-dated cheques: PDCRECEIPTBROWSER (received, "Rp ")
// and PDCISSUEBROWSER (issued, "Ip "), both a PDCBROWSER over the cheque
// headers of their series, newest at hand. Add and Modify open the entry
// form PDCHDRWINDOW, Remove refuses a presented cheque, Print starts the
// register's cheque list, and "&Cancel" voids a cheque (after asking) while
// keeping its entry number in the register.
#pragma once

#include <string>

#include "data/accounting/account.h"
#include "ui/browse/table.h"

namespace quim::accounting::pdc {

class PDCBROWSER : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options) override;
  void SHOW() override;
  void DESTROY() override;
  bool ADDTOOLBAR();
  bool TBREMOVE() override;
  bool TBPRINT() override;
  // Cancels the cheque under the cursor, after asking; a presented or
  // cancelled cheque is refused with its reason.
  bool CANCELPDC();

  virtual const char* series() const { return "Rp "; }
  virtual const char* register_caption() const { return "Post Dated Cheques Receipts"; }
  data::DBFSERVER* headers() const;

  bool LALLOWMODIFY = false;
  std::string MPDCSR = "Rp ";

 private:
  rt::Ref<data::DBFSERVER> headers_;
  rt::Ref<data::accounting::ACCOUNT> accounts_;
};

class PDCRECEIPTBROWSER final : public PDCBROWSER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class PDCISSUEBROWSER final : public PDCBROWSER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  const char* series() const override { return "Ip "; }
  const char* register_caption() const override { return "Post Dated Cheques Issue"; }
  // Modify with changes to the saved cheque's bill lines allowed or not.
  bool TBMODIFY(bool allow);
  bool TBMODIFY() override { return TBMODIFY(false); }
};

// Registers the registers, the entry form, the bill-line form and the bill
// rows' classes. Idempotent.
void register_cheque_classes();

}  // namespace quim::accounting::pdc
