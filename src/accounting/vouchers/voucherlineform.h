// VOUCHERDETAILWINDOW: one line of a voucher, edited in a row over the
// voucher form's grid (account, debit or credit, reference or cheque, due
// date; the narration in VOUCHERDETAILWINDOWNARRATION). Saving a line moves
// its account's balance and the voucher's totals; removing it undoes every
// effect (see voucherlines.h).
//
// Promises:
//  - A line has one side: leaving one amount field above zero clears the
//    other; a negative amount is refused.
//  - In cheque mode the stored reference of a line is its cheque number,
//    whatever the voucher type's reference kind, and it takes no part in
//    the numeric reference sum of the master line.
#pragma once

#include <string>

#include "accounting/vouchers/voucherwindow.h"
#include "ui/forms/form.h"
#include "ui/windows/dialogwindow.h"

namespace quim::accounting::vouchers {

class VOUCHERDETAILWINDOW final : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void TBINIT() override;
  void TBREAD() override;
  void TBFORMAT() override;
  std::string TBVALIDATERECORD(bool final_check) override;
  void TBUPDATE(bool commit = true) override;
  void TBDELETE(bool single = true) override;
  bool TBSETFOCUS() override;

  bool VALIDACISNO();
  bool code_picked();
  bool name_picked();
  bool cheque_picked();
  bool EDITNARRATION();
  bool CREATEPART();
  bool GETBANK(const std::string& bank);
  bool SETREFVNO();
  // The reference control the voucher type uses.
  gui::Control* ODCMGLREFVNO() const;

  // The text of the stored reference: the cheque in cheque mode, else the
  // reference control through the type's picture.
  std::string reference_text() const;
  std::string narration;  // the line's narration (the hidden field's value)

 protected:
  void on_key_down(const gui::Event& e) override;
  void on_focus_lost(gui::Control& c) override;

 private:
  VOUCHERWINDOW* header() const { return dynamic_cast<VOUCHERWINDOW*>(TBMASTERWINDOW.get()); }
  gui::Control* ctl(const char* name) const { return control(rt::Symbol(name)); }
  rt::Usual value(const char* name) const;
  void set_value(const char* name, const rt::Usual& v);
  double amount(const char* name) const;
  bool cheque_mode() const;
};

// The narration of one voucher line: a standard-narration field and an
// out-of-sight OK button that confirms when the focus reaches it.
class VOUCHERDETAILWINDOWNARRATION final : public ui::TBDIALOGWINDOW {
 public:
  VOUCHERDETAILWINDOWNARRATION();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override;
  void SHOW() override { TBDIALOGWINDOW::SHOW(); }
  // Runs the dialog modally; true when confirmed.
  bool SHOW(const rt::Usual& state);
  bool PBOK();
  void KEYDOWN(int key, unsigned modifiers) override;
  std::string text() const;
  void text(const std::string& t);

  bool RTNVAL = false;

 protected:
  void on_focus_gained(gui::Control& c) override;

 private:
  std::string entered_;  // the text confirmed, kept past the dialog's end
};

}  // namespace quim::accounting::vouchers
