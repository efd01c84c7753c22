// The entry form of one principal company, `PCOMPANYWINDOW`, and the rules
// it applies: a principal's code is one capital letter or digit other than
// the reserved "D", "R" and "1", unique however it was typed; its name is
// unique; and a principal is removed only while it is not the current one
// and none of its stock or product files holds a row.
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "ui/forms/form.h"

namespace quim::app {

// What is wrong with a principal code as typed (trimmed, any case).
enum class PrincipalCodeFault { None, Blank, Reserved, NotLetterOrDigit };
PrincipalCodeFault principal_code_fault(std::string_view code);
// The message for a fault of the field check ("" for None and Blank, which
// the record check reports as "Blank Code").
std::string principal_code_message(PrincipalCodeFault fault);

// Another row than `own_recno` (0: none) of the principal list holds the
// code in any case. The list's order, filter and record are kept.
bool principal_code_taken(util::TableServer& list, std::string_view code, std::int64_t own_recno);

// Why the principal of that code may not be removed. Each of the
// principal's stock-movement and product files that exists in the current
// data folder is opened (read-only, under that principal's prefix) and must
// be empty; the stock file is looked at first.
enum class PrincipalRemoval { Allowed, Current, HasTransactions, HasProducts, Unreadable };
PrincipalRemoval principal_removal(std::string_view code, std::string* unreadable_file = nullptr);
std::string principal_removal_message(PrincipalRemoval r, std::string_view file = {});

class PCOMPANYWINDOW : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void TBINIT() override;
  void TBREAD() override;
  void TBUPDATE(bool commit = true) override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void TBDEL() override;

  bool TBVALID_MPCCODE(const rt::Usual& value);
  bool TBVALID_MPCNAME(const rt::Usual& value);

  rt::Usual value(const char* control) const;
  void value(const char* control, const rt::Usual& v);
  std::string text(const char* control) const;

 private:
  void set_flag(const char* flag);  // checks the flag's radio button
  std::string stored_alias_;  // the printing code as the table holds it
};

void register_principal_form_class();

}  // namespace quim::app
