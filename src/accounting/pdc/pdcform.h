// The post-dated cheque entry form PDCHDRWINDOW and its bill-line form
// PDCDTLWINDOW.
//
// The entry form adds, changes, views or deletes one cheque of the
// register that opened it ("Rp " received, "Ip " issued). The cheque's
// bill lines are picked in the bill-line form from the party's pending
// bills and kept in memory (a BILLARRAYSERVER under the form's grid) until
// the whole cheque is saved: the header, the lines, the links and the
// bills' settled amounts are written together at the final OK, after every
// bill has been locked (see pdcwrite.h). An existing cheque shows its
// stored lines; they are changed only by cancelling or deleting the cheque,
// or, when the register allows it, by further lines.
#pragma once

#include <string>

#include "accounting/pdc/billarray.h"
#include "accounting/pdc/pdcwrite.h"
#include "data/accounting/account.h"
#include "data/accounting/grledger.h"
#include "ui/forms/form.h"

namespace quim::accounting::pdc {

class PDCHDRWINDOW : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void DESTROY() override;

  void TBINIT() override;
  void TBREAD() override;
  void TBFORMAT() override;
  bool TBFORMLOAD() override;
  bool TBFORMUNLOAD(bool saved) override;
  bool TBSETFOCUS() override;
  // The bill-line form opens over the cheque with its own OK and Cancel.
  bool TBDETAILWINDOWATTOP() const override { return false; }
  std::string TBVALIDATERECORD(bool detail_check) override;
  void TBUPDATE(bool commit = true) override;
  void TBDELETE(bool move = true) override;
  bool GLOBALUNIQUECHECK(const rt::Usual& value, gui::Control* control, bool message,
                         const rt::Usual& order = rt::Usual()) override;

  std::string GLOBALSR() const { return "PDC" + MPDCSR; }
  bool TBVALID_PDCSEQNO(const rt::Usual& value, gui::Control* control);
  bool TBSLEVALID_PDCACISNO();
  bool TBSLEVALID_PDCACNAME();
  bool TBVALID_MACISNO();
  bool TBVALID_PDCAMTRECD();
  bool TBVALID_PDCREBATE();
  bool TBSLEVALID_MCHEQUELIST();
  void HIDESHOW();
  // OK: the bills of the new lines are locked first; then the framework's
  // save. Nothing is written when a bill cannot be had.
  bool ok_cheque();
  // Add a bill line: only while something is left to allocate and lines
  // may be added.
  bool add_line();
  // Remove the current line of a new cheque; its bill is offered again.
  bool remove_line();
  void PDCHDRPOST();
  void CHQINFOUPD(bool clear);
  void PREPBLARRAY();
  void PREPBILLARRAYBYPDCDTL();
  void FILLPDCBROWSER();
  void CALCPD2TOTAL();
  void UPDATEFOOTER(double bill, double due, double received, double rebate, double interest);

  // The lines allocated in this entry that a save writes.
  std::vector<ChequeLine> lines_to_write();
  BILLARRAYSERVER* lines() const { return lines_.get(); }
  bool new_cheque() const { return ISAPPENDMODE(); }
  double amount_received() const;
  double amount_left() const;
  std::string party() const;
  // The value of one of the form's controls.
  rt::Usual value(const char* name) const;
  void value(const char* name, const rt::Usual& v);

  std::string MPDCSR = "Rp ";
  int MFACTOR = 1;
  bool LALLOWMODIFY = false;
  rt::Ref<data::accounting::GRLEDGER> GRLEDGER;
  rt::Ref<data::DBFSERVER> LINK;
  rt::Array ABILLARRAY;
  bool LPREPBLARRAY = true;
  std::string MACISNO = std::string(7, ' ');
  std::string PACISNO = std::string(7, ' ');
  double TOTBILLAMT = 0, TOTDUEAMT = 0, TOTRECDAMT = 0, TOTREBATE = 0, TOTINTR = 0;

 private:
  long entry_no() const;
  void enable(const char* name, bool on);
  void show(const char* name, bool on);
  void focus(const char* name);
  void show_footer();
  void recompute_credited();
  std::string account_name(std::string_view code);

  rt::Ref<BILLARRAYSERVER> lines_;
  rt::Ref<data::accounting::ACCOUNT> accounts_;
  std::unique_ptr<BillHold> held_;
};

class PDCDTLWINDOW : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void TBINIT() override;
  void TBREAD() override;
  bool TBSETFOCUS() override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void TBUPDATE(bool commit = true) override;

  bool TBSLEVALID_PD2BILLNO();
  bool TBVALID_PD2AMTRECDDISP();
  bool TBVALID_PD2REBATE();
  bool TBVALID_PD2INTR();
  // OK of a line: the row is written into the cheque's lines (nothing is
  // written to a table), then the next line starts while something is left.
  bool ok_line();

  PDCHDRWINDOW* OHDR() const { return dynamic_cast<PDCHDRWINDOW*>(TBMASTERWINDOW.get()); }
  std::string MPDCSR = "Rp ";

 private:
  bool receipt() const;
  double num(const char* name) const;
  void put(const char* name, const rt::Usual& v);
  void amount_left();
  // The signed amount from the entered one, as the bill's sign asks.
  void take_entered();

  // The row being changed, its bill and whether that bill was a credit
  // item (a receipt's saved line keeps the sign it was saved with).
  std::int64_t row_ = 0;
  std::string old_series_, old_number_, old_line_;
  bool credit_item_ = false;
};

void register_cheque_form_classes();

}  // namespace quim::accounting::pdc
