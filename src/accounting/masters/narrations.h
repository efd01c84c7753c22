// The standard narrations: ready-made narration texts, each optionally
// tagged with a voucher series and an account, kept in STDPART. The list
// NARRATIONBROWSER and the entry form NARRATIONWINDOW maintain them; the
// narration edit field TBNARRATIONEDIT, a multi-line edit with a drop-down
// strip at its right edge, offers them to pick from (F4 or a press on the
// strip), and the text picked replaces the field's whole text.
//
// Promises:
//  - The record check looks the account and the series up itself, so a
//    code that names nothing is refused however it was typed.
//  - The pick list of a narration field lives as long as the field: it is
//    hidden, not destroyed, between picks, and a pick replaces the text
//    only when a row was chosen (Enter or a double click), never when the
//    list was left otherwise.
#pragma once

#include <string>
#include <string_view>

#include "accounting/masters/masterbrowser.h"
#include "accounting/masters/masterform.h"
#include "ui/controls/edits.h"
#include "ui/controls/pickedits.h"

namespace quim::accounting::masters {

// ---- the rules ---------------------------------------------------------------------

// A narration as the record check sees it: the text, the account code and
// the name it was found under (empty: it names no account), the series and
// its name.
struct NarrationEntry {
  std::string text, account, account_name, series, series_name;
};
enum class NarrationFault { None, EmptyText, InvalidAccount, InvalidSeries };
// The first fault in the order of the check; series and account are optional.
NarrationFault narration_fault(const NarrationEntry& e);
// "Empty Narration Not allowed", "Invalid Account", "Invalid Series"; "" for None.
std::string narration_message(NarrationFault f);

// ---- the windows -------------------------------------------------------------------

class TBNARRATIONEDIT;

class NARRATIONBROWSER final : public MASTERBROWSER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  MasterList master_list() const override;

  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  void SHOW() override;
  bool TBSELECT() override;
  // On its own a list closes; serving a narration field it hides, hands the
  // focus back and, when a row was picked, puts its text in the field.
  void DESTROY() override;

  // The narration field served; null on its own or for a look-up field.
  ui::TBMULTILINEEDIT* OMLE = nullptr;
};

class NARRATIONWINDOW final : public MASTERFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  const char* master_table() const override { return "STDPART"; }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void TBINIT() override;
  void TBREAD() override;
  void TBUPDATE(bool commit = true) override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  bool TBSETFOCUS() override;
  void DESTROY() override;

  // After a look-up of one field of a pair, the partner shows the same row:
  // the series its voucher type's name, a name its series, an account code
  // its name, a name its code.
  bool TBSLEVALID_MSPVTSERIES();
  bool TBSLEVALID_MSPVTNAME();
  bool TBSLEVALID_MSPACISNO();
  bool TBSLEVALID_MSPACNAME();

 private:
  // The name of the code in the form's own table (blank when not found),
  // or the code of the name.
  std::string account_name(std::string_view code);
  std::string series_name(std::string_view series);
  std::string found_by_name(data::DBFSERVER* t, const char* order, const char* name_field, const char* key_field,
                            std::string_view name);

  rt::Ref<data::DBFSERVER> accounts_;  // ACCOUNT in AC_SR
  rt::Ref<data::DBFSERVER> series_;    // VNTYPE in VT_SR
};

class TBNARRATIONEDIT final : public ui::TBMULTILINEEDIT {
 public:
  explicit TBNARRATIONEDIT(std::string_view name = "TBNARRATIONEDIT");
  ~TBNARRATIONEDIT() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Creates the pick list, owned by the first window above the field that
  // is not a data window. Done at the first opening when not before.
  bool CREATETABLE();
  // Shows the list at the field with the focus in its grid.
  bool OPENTABLE();
  // The drop-down strip, relative to the field's top-left corner: as wide
  // as a vertical scroll bar, as high as the field.
  ui::FieldRect GETBUTTONAREA() const;
  // Detaches and closes the list for good.
  void DESTROY();

  bool rule_key_down(const gui::Event& e) override;
  void rule_mouse_down(const gui::Event& e) override;

  NARRATIONBROWSER* list() const { return ONARRATIONBROWSER.get(); }
  rt::Ref<NARRATIONBROWSER> ONARRATIONBROWSER;
};

void register_narration_classes();

}  // namespace quim::accounting::masters
