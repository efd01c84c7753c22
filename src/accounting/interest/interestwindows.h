// The interest calculations: the list INTERESTCALCBROWSER over IHEADER,
// the entry form INTERESTCALCWINDOW with the calculation's lines (IDETAIL)
// in a grid, the line form INTERESTCALCDETAILWINDOW and the date-shift
// dialog INTERESTDATEWINDOW.
//
// A calculation's lines are built from the account's ledger postings by
// the form's "Refresh" (from the bank ledger when the list was opened from
// the bank reconciliation), recalculated by every later Refresh, emptied by
// "Recreate" (after asking) and moved in date by "Date ±". The arithmetic
// is interestlines.h; the windows read and write the tables.
//
// Promises:
//  - Lines are written one by one, each under its own lock; a line that
//    cannot be written is reported and the others stay as they were.
//  - The date shift finds every line of the series before it moves any, so
//    each line moves exactly once.
//  - The form closes every table it opened, the line table among them.
#pragma once

#include <string>
#include <vector>

#include "accounting/interest/interestlines.h"
#include "ui/browse/table.h"
#include "ui/forms/form.h"
#include "ui/windows/dialogwindow.h"

namespace quim::accounting::interest {

class INTERESTCALCBROWSER final : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool POSTINIT(rt::Ref<gui::Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  // Prints the statement of the calculation under the cursor.
  bool TBPRINT() override;
  void DESTROY() override;
  data::DBFSERVER* headers() const { return headers_.get(); }

  bool LBANKRECON = false;

 private:
  rt::Ref<data::DBFSERVER> headers_;
  rt::Ref<rt::Object> printing_;
};

class INTERESTCALCWINDOW final : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  rt::Ref<data::DBFSERVER> open_own_server() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void DESTROY() override;
  bool QUERYCLOSE() override;

  void TBINIT() override;
  void TBREAD() override;
  void TBUPDATE(bool commit = true) override;
  void TBSHOW() override;
  bool TBFORMLOAD() override;
  bool TBFORMUNLOAD(bool saved) override;
  bool TBSETFOCUS() override;
  bool TBDETAILWINDOWATTOP() const override { return true; }
  std::string TBVALIDATERECORD(bool detail_check) override;

  std::string GLOBALSR() const { return "INTR"; }
  bool TBVALID_MIHNO(const rt::Usual& value, gui::Control* control);
  bool TBVALID_MIHSCISNO();
  bool TBSLEVALID_MIHSCNAME();
  bool TBSLEVALID_MIHACISNO();
  bool TBSLEVALID_MIHACNAME();
  void FILTERACCOUNT();
  void GETCUSTDTLS();
  void ADDTOOLBAR();

  bool INTEREST_DETAIL();
  bool INTR_CALC();
  bool INTEREST_REFRESH();
  // Asks first; on Yes every line of the calculation goes.
  bool INTEREST_RECREATE();
  bool INTEREST_CHANGEDATE();
  // Moves the lines of a series by a number of days (the dialog's answer).
  bool shift_dates(const std::string& series, long days);

  long number() const;
  std::string account() const;
  std::string basis() const;
  rt::Usual value(const char* name) const;
  void value(const char* name, const rt::Usual& v);
  std::string text(const char* name) const;
  // The lines of the calculation, in effective-date order, with their
  // record numbers.
  std::vector<std::pair<std::int64_t, Line>> stored_lines();
  data::DBFSERVER* lines() const { return IDETAIL.get(); }

  bool LBANKRECON = false;
  rt::Ref<data::DBFSERVER> ACCOUNT, SCHEDULE, GRLEDGER, IDETAIL;

 private:
  void focus(const char* name);
  void enable(const char* name, bool on);
  void show_totals(double product, double interest);
  void refresh_lines(bool to_last);
  // The line table the calculation works on, apart from the grid's.
  rt::Ref<data::DBFSERVER> work_;
};

class INTERESTCALCDETAILWINDOW final : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  rt::Ref<data::DBFSERVER> open_own_server() override;
  void TBINIT() override;
  void TBREAD() override;
  void TBUPDATE(bool commit = true) override;
  bool TBSETFOCUS() override;
  std::string TBVALIDATERECORD(bool detail_check) override;

  INTERESTCALCWINDOW* calculation() const { return dynamic_cast<INTERESTCALCWINDOW*>(TBMASTERWINDOW.get()); }
  rt::Usual value(const char* name) const;
  void value(const char* name, const rt::Usual& v);

 private:
  gui::Dimension built_;  // the window as its template makes it
};

class INTERESTDATEWINDOW final : public ui::TBDIALOGWINDOW {
 public:
  INTERESTDATEWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override;
  void SHOW() override;
  bool PBOK();
  bool PBEXIT();
  std::string series() const;
  std::string days() const;

  bool OKPRESSED = false;

 private:
  std::string series_, days_;  // the entries confirmed, kept past the dialog's end
};

void register_interest_windows();

}  // namespace quim::accounting::interest
