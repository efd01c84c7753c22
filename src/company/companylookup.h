// The fields with which other windows name a company, and their pick list:
//
//   ECOMPANYCODESLE    the alias (5 characters); looked up as an alias, the
//                      list opened only by F4 or the button, never by typing
//   ECOMPANYNAMESLE    the name (40 characters); looked up by name, the alias
//                      given back
//   COMPANYSLEBROWSER  the list both open: the company list's columns, read
//                      only when the field is, no adding, changing or
//                      removing of companies
//
// Both fields are lookup fields that stay empty until their owner creates
// the list (EMPTYTBTABLESLE); they are subject to the company table's "###"
// filter.
#pragma once

#include "company/company.h"
#include "ui/browse/table.h"
#include "ui/controls/lookupedit.h"

namespace quim::company {

class ECOMPANYCODESLE : public ui::EMPTYTBTABLESLE {
 public:
  explicit ECOMPANYCODESLE(std::string_view name = "ECOMPANYCODESLE");
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void PREINIT() override;
};

class ECOMPANYNAMESLE : public ui::EMPTYTBTABLESLE {
 public:
  explicit ECOMPANYNAMESLE(std::string_view name = "ECOMPANYNAMESLE");
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void PREINIT() override;
};

class COMPANYSLEBROWSER : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  void DESTROY() override;
  COMPANY* company_table() const { return table_.get(); }

 private:
  rt::Ref<COMPANY> table_;
  bool own_table_ = false;
};

void register_company_lookup_classes();

}  // namespace quim::company
