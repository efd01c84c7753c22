// The company entry form `COMPANYWINDOW`: creates, changes, shows and
// deletes one row of the company list. A new company gets its alias, data
// folder and financial year proposed and its data folder created when it is
// saved; a company is deleted only while its folder holds no file.
//
// Passwords are shown masked, kept in the company list in their scrambled
// form, and compared with their confirmation before saving.
#pragma once

#include <string>

#include "company/datafolder.h"
#include "data/dbfserver.h"
#include "platform/runtime/date.h"
#include "ui/controls/edits.h"
#include "ui/forms/form.h"

namespace quim::company {

// A password edit: shows no typed character, turns letters into capitals
// and takes at most 8 characters.
class PasswordEdit : public ui::TBSINGLELINEEDIT {
 public:
  explicit PasswordEdit(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool masked() const { return true; }
  void take_typed_text(std::string_view text) override;
};

class COMPANYWINDOW : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  rt::Ref<data::DBFSERVER> open_own_server() override;
  bool FIRSTDATECONTROL(gui::Control* control = nullptr) override { return true; }
  void TBINIT() override;
  void TBREAD() override;
  void TBFORMAT() override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void TBUPDATE(bool commit = true) override;
  void TBDELETE(bool move = true) override;
  // The first free alias for a name and a start date; 5 blanks when none.
  std::string GETDATADIR(std::string_view name, rt::Date start);

  bool TBVALID_MCONAME(const rt::Usual& value);
  bool TBVALID_MCOISNO(const rt::Usual& value);
  bool TBVALID_MCODIR(const rt::Usual& value);
  bool TBVALID_MCOPASSWORDCONFIRM(const rt::Usual& value);
  bool TBVALID_MCOSUPERPWDCONFIRM(const rt::Usual& value);

  // Whether the last TBDELETE removed the row.
  bool deleted() const { return deleted_; }

  rt::Usual value(const char* control) const;
  void value(const char* control, const rt::Usual& v);
  std::string text(const char* control) const;

 private:
  bool deleted_ = false;
};


void register_company_form_class();

}  // namespace quim::company
