// The code-change dialogs: CHANGECODEWINDOW, the dialog that replaces one
// code of a master record by another, and its two accounting kinds.
//
//   CHANGEACCOUNTCODE   an account's code, or a merge of two accounts
//                       (account chosen by name; the dialog closes after one
//                       change)
//   CHANGESCHEDULENO    a schedule's number (chosen by name or typed; the
//                       dialog stays open for the next change)
//
// The base holds the choice of the record, the old and new code fields, the
// checks of the Change button in their order, the confirmation, the progress
// window and the reset after a change; the kinds say which records they
// offer (FILLCOMBO), what a new code must meet (CHECKNEWCODE) and what the
// change does (CHANGECODE), which is the plain function of codechange.h.
//
// CHANGESERVERCODE, for the kinds' CHANGECODE, rewrites one code field of
// one table: it collects the records that hold the old code first, then
// changes each under its own lock; a record held by another station keeps
// its code and is listed, and the dialog names what was left once the
// change is over.
//
// Both kinds open by class name from the main window. They run only while
// no other station has the company open: opening one takes the node table
// for this station alone (GLOBALISUSEDBYOTHERNODE) until the dialog closes,
// and another station at work gets "Sharing By Others" and no dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/dbfserver.h"
#include "data/fieldspec.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/progresswin.h"
#include "ui/windows/dialogwindow.h"

namespace quim::accounting {

// What a rewrite of one code field did.
struct ServerCodeChange {
  int changed = 0;
  std::vector<std::int64_t> left;  // records that hold the old code still (locked elsewhere)
};

// Gives every record of `table` whose `field` holds `old_code` exactly
// (trailing blanks aside) the code `new_code`. Without an order the table is
// walked in record order; with one (whose key begins with the field) the
// records are those found from a soft seek of the old code while they hold
// it. The table is left in the order used.
ServerCodeChange change_server_code(data::DBFSERVER& table, rt::Symbol field, const rt::Usual& old_code,
                                    const rt::Usual& new_code, const rt::Usual& order = {});

class CHANGECODEWINDOW : public ui::TBDIALOGWINDOW {
 public:
  CHANGECODEWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  // Sets the dialog up and runs it: the row word ("Account Code"), the name
  // caption, the field spec of both codes, the field spec of the list (null:
  // that of the codes), the look-up field class to choose the record with
  // (empty, or a class not registered: the combo box), preset name, old and
  // new codes, and the flag kept in LSUPFLAG. True once the dialog has
  // closed.
  bool SHOW(const std::string& what, const std::string& name_caption, rt::Ref<data::FIELDSPEC> spec,
            rt::Ref<data::FIELDSPEC> list_spec = {}, rt::Symbol lookup_class = {}, const rt::Usual& name = {},
            const rt::Usual& old_code = {}, const rt::Usual& new_code = {}, bool flag = false);
  using ui::TBDIALOGWINDOW::SHOW;

  // The code of the chosen record.
  rt::Usual MOLDCODE();
  // The Change button; true when the change ran.
  bool PBCHANGE(bool validate = true);

  // What the kinds supply; the base answers true and does nothing.
  virtual bool CHECKNEWCODE(const rt::Usual& new_code, bool& no_question);
  virtual bool CHANGECODE(const rt::Usual& old_code, const rt::Usual& new_code, ui::SCROLLBARPROCESS& progress);
  virtual bool FILLCOMBO(ui::TBCOMBOBOX& box);

  // For the kinds' CHANGECODE: change_server_code with the dialog's old and
  // new codes; what it could not change is named once the change is over.
  ServerCodeChange CHANGESERVERCODE(data::DBFSERVER& table, rt::Symbol field, const rt::Usual& order = {});

  void LISTBOXSELECT(const gui::Event& e) override;
  // Copies the chosen record's code into the old-code field.
  void INITFROMLISTBOX();
  void DESTROY() override;

  bool SELECTIONBYSLE = false;
  bool CONTINUEWINDOW = true;
  bool LSUPFLAG = false;
  rt::Ref<ui::SCROLLBARPROCESS> OSBWINDOW;
  rt::Ref<gui::Control> ODCMSLENAME;

  // The row word of the captions ("Account Code").
  const std::string& row_word() const { return row_word_; }
  // Takes the node table for this station alone; false (and the box said
  // so) when another station has the company open.
  bool hold_company();

 protected:
  void on_focus_lost(gui::Control& c) override;
  gui::Control* chooser();
  gui::Control* ctl(const char* name) const { return control(rt::Symbol(name)); }
  std::string label(const char* name) const;

 private:
  std::string row_word_, name_caption_;
  std::vector<std::string> left_;  // records the running change could not have
  rt::Ref<data::FIELDSPEC> spec_;
  gui::Dimension units_{};
  bool holding_company_ = false;
  bool set_up_ = false;
};

class CHANGEACCOUNTCODE final : public CHANGECODEWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void POSTINIT() override;
  // Opened by name: the company held for this station, then the dialog.
  void SHOW() override;
  bool CHECKNEWCODE(const rt::Usual& new_code, bool& no_question) override;
  bool CHANGECODE(const rt::Usual& old_code, const rt::Usual& new_code, ui::SCROLLBARPROCESS& progress) override;
  bool FILLCOMBO(ui::TBCOMBOBOX& box) override;

  bool LMERGE = false;
};

class CHANGESCHEDULENO final : public CHANGECODEWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void POSTINIT() override;
  void SHOW() override;
  bool CHECKNEWCODE(const rt::Usual& new_code, bool& no_question) override;
  bool CHANGECODE(const rt::Usual& old_code, const rt::Usual& new_code, ui::SCROLLBARPROCESS& progress) override;
  bool FILLCOMBO(ui::TBCOMBOBOX& box) override;

 protected:
  // Leaving the old number: its schedule chosen by name, or the number refused.
  void on_focus_lost(gui::Control& c) override;
};

void register_code_change_classes();

}  // namespace quim::accounting
