// Three small shared pieces of the windows:
//
//   TIMECHECKER            labelled times of day, written to a text file
//   TBCOMBOBOXCOMPARISON   a combo box of six comparison operators that turns
//                          operator, field, type and value into a filter
//                          condition text
//   CLEARALL               empties every edit and combo box of a data window
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "ui/controls/edits.h"

namespace quim::ui {
class TBDATAWINDOW;
}

namespace quim::app {

class TIMECHECKER : public rt::Object {
 public:
  // The time of day as "hh:mm:ss"; replaceable for tests.
  using Clock = std::function<std::string()>;
  explicit TIMECHECKER(Clock clock = {});
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool ADDTIME(const rt::Usual& label);
  // Adds "Ending Timer" and writes "time  : label" lines (CR LF) to the file
  // (completed with the default folder and ".PRN"), then forgets them. No
  // name, or a file that cannot be written: "Create Error" is shown and
  // nothing is left behind. True.
  bool PRINT(const rt::Usual& file_name);

  std::vector<std::pair<std::string, std::string>> ATIMES;

 private:
  Clock clock_;
};

class TBCOMBOBOXCOMPARISON : public ui::TBCOMBOBOX {
 public:
  explicit TBCOMBOBOXCOMPARISON(std::string_view name = "TBCOMBOBOXCOMPARISON");
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The operator chosen, as listed ("==", "!=", ">=", "<=", "$ ", "!$").
  std::string chosen() const;
  // The operator with "!" turned into a blank.
  rt::Usual VALUE() override;
  using ui::TBCOMBOBOX::VALUE;
  std::string NOT() const;
  std::string VALUEC();
  std::string VALUEN();
  std::string VALUED() { return VALUEN(); }
  std::string VALUEL() { return VALUEN(); }
  // The condition for the field; "" for an unknown type, or for an empty
  // value when `skip_empty`. A logical `join` puts " .and. " in front (TRUE)
  // or behind (FALSE).
  std::string FILTERSTRING(const rt::Usual& value, std::string_view field, std::string_view type,
                           const rt::Usual& join = {}, bool skip_empty = false);
};

// Empties every single-line edit and combo box among the window's data
// controls by the type of its value (empty date, 0, FALSE, ""). True.
bool CLEARALL(ui::TBDATAWINDOW& window);

void register_form_tool_classes();

}  // namespace quim::app
