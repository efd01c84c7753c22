// The company list `COMPANYBROWSER`: the window through which the user picks
// the company to work in, adds, changes and removes companies (through the
// entry form COMPANYWINDOW), deletes a company's index files (F10) and
// points the program at another program folder (F12, at start only).
//
// Picking a row loads it into the current company and makes it current;
// closing the list while no company is current ends the program.
#pragma once

#include <functional>
#include <string>

#include "company/company.h"
#include "platform/runtime/object.h"
#include "ui/browse/table.h"

namespace quim::company {

// The columns of the list: {caption, field, width}. The password columns
// show eight asterisks for a set password and blanks for none.
rt::Array COMPANYBROWSERCOLS();

// What the list needs from the start-up layer above it.
struct CompanyServices {
  // The program's current-company object (UPDATE, SETASCURRENT, ISNO by name).
  std::function<rt::Ref<rt::Object>()> current_company;
  // Asks for a folder (F12): caption and the folder proposed; "" when left.
  std::function<std::string(const std::string& caption, const std::string& proposed)> ask_folder;
};
CompanyServices& company_services();

class COMPANYBROWSER : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds the stand-alone list over the shell window.
  static rt::Ref<COMPANYBROWSER> open(rt::Ref<gui::Window> shell);

  void PREINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
               const rt::Usual& extra) override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  bool SETCOMPANY(rt::Ref<COMPANY> table = {});
  void SHOW() override;
  // False when the list was empty and the add form opened instead.
  bool show_list();
  bool TBSELECT() override;
  bool TBEXIT() override;
  bool TBEXIT(bool selected);
  bool SELECTBYDIR(std::string_view folder);
  bool TBMODIFY() override;
  bool TBREMOVE() override;
  bool DELETEINDEXFILES();
  bool CHANGEEXECDIR();
  std::int64_t TOTALCOMPANY();
  void DESTROY() override;
  COMPANY* company_table() const { return table_.get(); }

  rt::Usual SYSCONSTFUNCTION;
  std::string PDEFAULTDIR;
  std::string DEFAULTDATADIR;

 protected:
  void on_key_down(const gui::Event& e) override;

 private:
  bool supervisor_ok();
  rt::Ref<COMPANY> table_;
  bool start_screen_ = false;
};

void register_company_list_classes();
void register_company_form_class();

}  // namespace quim::company
