// VARWINDOW: the variable list, a reference window for whoever writes format
// statements. For one document type it lists the table aliases and the
// variables that the statements of that type's formats may use, with short
// explanations, in sections; it only displays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/windows/datawindow.h"

namespace quim::ui {
class BARRAYSERVER;
class TBBROWSER;
}  // namespace quim::ui

namespace quim::report::fmtdoc {

struct VariableRow {
  std::string name;    // VARNAME, 30 characters
  std::string detail;  // VARDTL, 150 characters
};

// The rows of the list of a document type: separators, section titles, the
// tables and variables and the empty rows between sections. A type without
// a list has no rows; "OF" and "SH" share one list, and so do "PR" and "SR".
std::vector<VariableRow> variable_rows(std::string_view type);

class VARWINDOW final : public ui::TBDATAWINDOW {
 public:
  VARWINDOW();
  ~VARWINDOW() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // A list for the type, owned by owner (the shell window), not yet shown.
  static rt::Ref<VARWINDOW> open(rt::Ref<gui::Window> owner, std::string_view type);

  void INIT() override;
  void POSTINIT() override;
  void CREATESTRU();
  void SHOW() override;
  bool PBOK();
  void DESTROY() override;

  ui::TBBROWSER* browser() const;
  ui::BARRAYSERVER* server() const { return OVARSERVER.get(); }

  rt::Ref<gui::Control> ODCVARBROWSER;
  rt::Ref<gui::Control> OCCPBOK;
  rt::Ref<ui::BARRAYSERVER> OVARSERVER;
  std::string MSR;

 protected:
  void on_key_up(const gui::Event& e) override;
};

void register_variable_list();

}  // namespace quim::report::fmtdoc
