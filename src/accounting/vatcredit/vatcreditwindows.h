// The VAT input-credit list VATCREDITBROWSER ("VAT Credit Data List") over
// VATSUM and its one-line entry form VATCREDITWINDOW ("VAT Credit Entry
// Window"), laid over the list's grid on the row being edited.
//
// Leaving the total or the months field works out the monthly part;
// leaving the type fills empty months from the type; leaving the
// adjustable-from date fills an empty upto (vatcreditrules.h). The field
// validators never refuse; the record checks keep a row that fails one
// from being written and send the user back to its field.
//
// Promises:
//  - A row shown for change, view or removal is marked in use under "VSSM"
//    and its record number; a row another station holds is not opened.
//  - A company without the table gets it, empty, when the list opens.
#pragma once

#include <cstdint>
#include <string>

#include "ui/browse/table.h"
#include "ui/forms/form.h"

namespace quim::accounting::vatcredit {

class VATCREDITBROWSER : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  using ui::TBTABLE::POSTINIT;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  bool TBWINDOWATTOP() const override { return true; }
  bool TBWINDOWATTOPONGRID() const override { return true; }
};

class VATCREDITWINDOW : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  // The entry date is the credit's own and is not held to the working
  // year: a credit brought forward is dated the day after the period.
  bool FIRSTDATECONTROL(gui::Control* = nullptr) override { return true; }
  void TBINIT() override;
  void TBREAD() override;
  void TBUPDATE(bool commit = true) override;
  void TBFORMAT() override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  bool TBFORMLOAD() override;
  bool TBFORMUNLOAD(bool saved) override;
  std::string GLOBALSR() const { return "VSSM"; }

  bool TBVALID_MVSTYPE();
  bool TBVALID_MVSMONTHS();
  bool TBVALID_MVSTOTALAMT();
  bool TBVALID_MVSDATEFROM();

 private:
  double number(const char* name) const;
  rt::Date date(const char* name) const;
  std::string text(const char* name) const;
  void put(const char* name, const rt::Usual& v);
  void recompute_monthly();
  std::string held_key() const;
  std::int64_t held_ = 0;  // the record marked in use, 0 when none
};

void register_vat_credit_windows();

}  // namespace quim::accounting::vatcredit
