// The TDS entry form TDSENTRYWINDOW: one deduction of tax at source
// (TDSDTL), with its tax and cess amounts, its accounts, the deposit's
// particulars and the journal voucher that posts it.
//
// The entry number is reserved in the node table under the series "TDS"
// while a new entry is typed; once the entry is stored (or in modify mode)
// it cannot be changed. "Create Voucher" saves a new entry first, then
// writes the voucher and records it in the entry's row as one step; from
// then on the entry's accounts and amounts stay as posted and the button
// stays off.
#pragma once

#include <string>

#include "accounting/statutory/tdsentryvoucher.h"
#include "ui/forms/form.h"

namespace quim::accounting::statutory {

class TDSENTRYWINDOW final : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  rt::Ref<data::DBFSERVER> open_own_server() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;

  void TBINIT() override;
  void TBREAD() override;
  void TBUPDATE(bool commit = true) override;
  // Removes the entry unless a certificate holds it.
  void TBDELETE(bool move = true) override;
  bool TBFORMLOAD() override;
  bool TBFORMUNLOAD(bool saved) override;
  bool TBSETFOCUS() override;
  bool GLOBALUNIQUECHECK(const rt::Usual& value, gui::Control* control, bool message,
                         const rt::Usual& order = rt::Usual()) override;
  std::string GLOBALSR() const { return "TDS"; }

  bool ENABLECONTROLS(bool on);
  bool CALCULATEAMOUNT();
  bool TBVALID_MAMOUNT();
  bool TBVALID_MTDSPER();
  bool TBVALID_MHEDUPER();
  bool TBVALID_MEDUPER();
  // After a look-up field of an account row accepted a value: the other
  // field of the row follows the look-up's account.
  bool code_accepted(const char* code, const char* name);
  bool name_accepted(const char* code, const char* name);
  // "Create Voucher": true when the voucher was written and recorded.
  bool PBCREATEVOUCHER();

  // What the form holds as one deduction.
  TdsDeduction deduction() const;
  rt::Usual value(const char* name) const;
  void value(const char* name, const rt::Usual& v);
  long entry_no() const;

  std::string MTDSVTSR;
  std::string MTDSVHNO;

 private:
  void enable(const char* name, bool on);
  void focus(const char* name);
  // The table fields of the entry from the controls, into the current row.
  void put_fields(data::DBFSERVER& s) const;
  // Records the voucher in the stored row of this entry, with the form's
  // fields; empty when done, else the reason.
  std::string record_voucher(const std::string& series, const std::string& number);

  // The entry's row was stored by "Create Voucher" while adding.
  bool stored_ = false;
};

void register_tds_entry_classes();

}  // namespace quim::accounting::statutory
