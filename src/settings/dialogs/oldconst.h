// The comparison of the settings with the constants file that the earlier
// text-mode edition left in the company folder ("VXCONST.DBF", with the
// principal code in front when several principals are kept). Every one of
// 68 old variables that differs from its setting becomes a row {caption,
// value now, old value}; the rows are shown in a window, or a box says that
// nothing differs. No setting changes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/window.h"
#include "settings/sysconst.h"

namespace quim::ui {

struct ConstantDifference {
  std::string caption;
  std::string windows;  // the setting as text ("In Windows")
  std::string dos;      // the old value as text ("In Dos")
  friend bool operator==(const ConstantDifference&, const ConstantDifference&) = default;
};

// The old variable MCONSTn; nothing when the file did not hold it.
using OldConstant = std::function<std::optional<rt::Usual>(int n)>;

// The differences between the settings and the old values, in table order.
std::vector<ConstantDifference> old_constant_differences(const settings::SYSCONSTCLASS& now, const OldConstant& old);

// The old file's name in the default folder.
std::string old_constants_file();

// The whole comparison as the settings dialog's button runs it: FALSE (and
// nothing shown) when the old file does not exist.
bool compare_old_constants(gui::Window& dialog);

// The window of differences: headings, one row per difference, and E&xit.
rt::Ref<gui::Window> make_difference_window(rt::Ref<gui::Window> owner,
                                            const std::vector<ConstantDifference>& rows);

}  // namespace quim::ui
