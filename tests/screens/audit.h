// The screen audit's checks: what a user would see wrong in a window drawn
// by the Qt renderer. Each check has a name, and each fault names the
// window, the control and the check that fired.
#pragma once

#include <string>
#include <vector>

class QMainWindow;

namespace quim::qt {
class WindowView;
}

namespace quim::screens {

// The checks, by the names the fault table uses.
namespace check {
inline constexpr const char* Opened = "opened";    // the window came up at all
inline constexpr const char* Size = "size";        // a visible control of zero width or height
inline constexpr const char* Inside = "inside";    // a control reaching outside its window's client area
inline constexpr const char* Overlap = "overlap";  // two input controls over each other
inline constexpr const char* Label = "label";      // a field's label right of or below it
inline constexpr const char* Clipped = "clipped";  // a caption, label, button text, tab or check mark cut off
inline constexpr const char* Masked = "masked";    // a password entry that shows what is typed
inline constexpr const char* Screen = "screen";    // a window larger than a 1024 x 768 screen
}  // namespace check

struct Fault {
  std::string window;
  std::string control;
  std::string check;
  std::string detail;
};

// The smallest screen every window must fit.
inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;

// Checks the window `view` draws (after bringing it in line with its
// model), its tab pages' windows with it, and appends what fails.
void audit_window(qt::WindowView& view, const std::string& window, std::vector<Fault>& out);
// Checks the shell's frame: its size and its status bar's panels.
void audit_shell(QMainWindow& shell, const std::string& window, std::vector<Fault>& out);

}  // namespace quim::screens
