// The import layouts' windows: the list IMPORTCSVBROWSER ("Import Csv")
// over IMCSVHDR, the layout form IMPORTCSVWIN ("Import Csv File") with the
// layout's lines in a grid, and the line form IMPORTCSVDTL.
//
// Promises:
//  - A layout's name, separator, path and switches are typed only while
//    the new layout is not yet stored; afterwards only its lines change.
//  - A second layout of a name already stored (in any letter case) is
//    refused; the name of the layout on the form is held in the node table
//    under "IM" while the form shows it. The path typed is never touched.
//  - The list opens without Add, Modify, Remove and View for the user
//    "ACCNT" and for a user whose menu item 4144 is locked.
#pragma once

#include <string>
#include <vector>

#include "accounting/interchange/csvlayout.h"
#include "accounting/masters/masterbrowser.h"
#include "accounting/masters/masterform.h"

namespace quim::accounting::interchange {

// Whether the current user may change layouts (menu item 4144 not locked,
// not the user "ACCNT").
bool layouts_editable(std::string_view user_code, bool menu_locked);

class IMPORTCSVBROWSER final : public masters::MASTERBROWSER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  masters::MasterList master_list() const override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
};

class IMPORTCSVWIN final : public masters::MASTERFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  std::vector<masters::MasterKey> master_keys() const override;
  const char* master_table() const override { return "IMCSVHDR"; }
  bool exempt_from_lock_date() const override { return true; }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void DESTROY() override;
  void TBINIT() override;
  void TBREAD() override;
  void TBFORMAT() override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void TBUPDATE(bool commit = true) override;

  // The layout's values as the form shows them now.
  std::string name() const;
  std::string separator() const;
  bool col_heading() const;
  std::string path() const;
  data::DBFSERVER* lines() const { return lines_.get(); }

  // The column list of the line begun or opened last.
  std::vector<FileColumn> EXPARRAY;

 private:
  void enable_header(bool on);
  rt::Ref<data::DBFSERVER> lines_;
};

class IMPORTCSVDTL final : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void TBINIT() override;
  void TBREAD() override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void TBUPDATE(bool commit = true) override;
  void LISTBOXSELECT(const gui::Event& e) override;
  bool FILLCOMBO();

  IMPORTCSVWIN* master() const { return dynamic_cast<IMPORTCSVWIN*>(TBMASTERWINDOW.get()); }
  // The shown text and value of a list's selected entry; empty when none.
  std::string chosen_text(const char* list) const;
  rt::Usual chosen_value(const char* list) const;

 private:
  void fill_fields(const std::string& kind);
  void fill_formats(const std::string& field);
  gui::Dimension built_;
};

void register_csv_layout_classes();

}  // namespace quim::accounting::interchange
