// The program's shell window `MAINWINDOW`: the frame that holds every other
// window of the run, carries the menu of the data source, shows the company
// heading as its caption and the version, user and working date in its
// status bar.
//
// Besides being the target of the menu it
//  - keeps the program's colour scheme and the user's own colours (the
//    desktop colours are reached through desktop_colors(); on a desktop
//    that offers no way to set them they are only recorded);
//  - offers menu commands named "NOMETHOD", character 128, a method name
//    and optionally character 128 and one text argument, to its own methods
//    before the standard dispatch;
//  - closes the current window chain when the error handler asks;
//  - writes the clean-end mark and runs the end-of-run steps when closed.
//
// The client area is painted by the renderer from backdrop(): the
// workspace colour with the logo stretched over the middle, or the
// information screen while the identity's DISPLAYQUIMSCREEN is set.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/shell_window.h"
#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::app {

// An RGB colour as the desktop keeps it: red in the low byte.
using Rgb = std::uint32_t;
inline constexpr Rgb rgb(int r, int g, int b) {
  return static_cast<Rgb>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The desktop's system colours. Unset members: the colours are not read
// (all black) and setting them does nothing.
struct DesktopColors {
  std::function<Rgb(int index)> get;
  std::function<void(const std::vector<int>& indices, const std::vector<Rgb>& colors)> set;
};
DesktopColors& desktop_colors();

// What the later subsystems add to the shell: each unset entry takes the
// least the shell needs (noted per entry).
struct ShellServices {
  // The end-of-run steps; unset: none, the shell may close.
  std::function<bool()> end_application;
  // The company's menu set-up after its settings were restored (the last
  // step of the DBF restore block). Unset: the main menu class of the
  // identity is installed.
  std::function<bool(bool)> define_vx_menu;
  // The start-up option panel, built while a company is made current and
  // again when the company list is left without a choice. Unset: the
  // program's own panel (MAINOPTIONWINDOW).
  std::function<void()> main_option_window;
  // The principal company list shown by the change of principal. Unset:
  // the program's own principal list.
  std::function<bool()> principal_browser;
  // The name of the agent firm that runs the program for a C&F agent's
  // companies (an installation setting); shown in place of the company.
  std::string agent_firm_name;
};
ShellServices& shell_services();

// The maker's lines of the information screen (name, address, telephones,
// e-mail and web site), in the order drawn.
const std::vector<std::string>& maker_lines();

class MAINWINDOW : public gui::ShellWindow {
 public:
  MAINWINDOW();
  ~MAINWINDOW() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // INIT and POSTINIT: caption "Application Name", placement over the whole
  // screen, the colour arrays, the status bar. Installs the window in the
  // framework's and the current company's hooks.
  void POSTINIT() override;

  // The caption is the identity's short name, " : " and the text.
  void CAPTION(std::string_view text);
  bool UPDATESTATUSBAR(bool create = false);
  void STATUSMESSAGE(std::string_view text, int kind = 0);

  bool INITIALIZECOLORARRAYS(bool reload = false);
  bool SETAPPCOLOR(bool force = false);
  bool RESTORESYSTEMCOLOR();
  // Activation changes of the shell: `minimised` is the shell's state; the
  // deactivation names the program window that takes over (null: a window
  // of another program).
  void ACTIVATE_(bool minimised);
  void DEACTIVATE_(rt::Object* next);

  bool QUERYCLOSE() override;
  // Closes the children and lets go of the window last made current, which
  // holds the shell as its owner.
  void DESTROY() override;
  bool minimised() const { return minimised_; }
  void set_minimised(bool on) { minimised_ = on; }

  // The name-dispatch rule; true when a method of the shell took it.
  bool SENDNOMETHODEVENT(rt::Symbol name);
  bool CLOSECURRENTWINDOW();

  // ---- commands of the company and menu layer ---------------------------
  // Settings of a newly current company: fresh company constants and the
  // company heading.
  bool COMPANYTBSELECT(bool flag = false);
  bool CHANGECOMPANYCANCLED();
  // Builds and shows the option panel (or what the hook puts in its place).
  void show_option_panel();
  bool CHANGEPRINCIPLE();
  // The last step of opening a company: with several principals the
  // principal list, else the company's data preparation. A company whose
  // constants file is missing is named in an error box and the company
  // list comes back.
  bool DEFINEVXMENU(bool flag);
  // The company's data preparation for the current principal (see
  // maintenance/startup/preparation.h), with this window's own steps.
  bool CHECKVXDATASECURITY();
  // The company's default masters, each written only where it is missing.
  // Built so far: the purchase types "GENERAL" and "EXCISE", added when the
  // company's PURMAS is empty. With `show_message` a "Completed" box ends it.
  bool CREATEVXDATA(bool show_message = true);
  // After a login: the report constants again, the user's own copy last.
  bool CHECKUSERSECURITY();
  // The company-side copies of the shared accounting constants: read into
  // the global constants, and stored from them.
  bool INITVXPRAXVAR();
  bool SAVEVXPRAXVAR();
  // The per-user printer dialog for a user (empty: the current user); true
  // when it was closed with OK.
  bool DEFPRINTERCONST(std::string_view user = {});
  // The accounting constants dialog (Account, Printer and Color pages).
  bool DEFPRAXCONST();
  // The C&F start-up (see cnfstart.h): the principal set-up in force, the
  // working period and the identity of the run; the depot table alone.
  bool DEFINECNFCONST();
  // Opens the standard tax-type set for the user to pick from.
  bool CREATTXTYPES();
  bool ASSIGNCNFADDRESS();
  bool LOADLOCARRAY();
  bool DEFINEVENDRAMENU(bool flag);
  bool CHECKVENDRADATASECURITY();
  // Asks every child window to close (see close_child_windows); false when
  // one stayed open.
  bool CLOSEALLWINDOW();
  // Closes every child window and, when all went, leaves the company and
  // shows the company list; choosing a company installs the first menu
  // again. False when a window stayed open.
  bool CHANGECOMPANY();
  // The status-bar ticker's step: the next entry of the near-expiry list
  // in SBTXTITEM (see shellcmds.h).
  bool TIMER();
  // Ends the program through the closing query (the menus' "&Yes" and the
  // first menus' "E&xit").
  bool ENDWINDOW();
  // Gives the user's colours back and ends the event loop.
  bool TBQUIT();
  bool quit_requested() const { return quit_; }

  // The client area: the workspace colour with the logo "QUIMBMP2" over its
  // middle half, or the information screen while the identity's
  // DISPLAYQUIMSCREEN is set. The screen's lines are placed by the screen's
  // width, not the window's.
  std::optional<gui::Backdrop> backdrop(gui::Dimension screen, gui::Dimension client) const override;

  // ---- fields --------------------------------------------------------------
  std::array<Rgb, 15> ORIGINALCOLOR{};
  std::array<Rgb, 15> COLORARRAY{};
  std::array<Rgb, 15> PCOLORARRAY{};
  std::array<int, 15> INDEXARRAY{};
  rt::Ref<rt::Object> CURRENTWINDOW;

 protected:
  bool on_menu_command(const gui::Event& e) override;

 private:
  bool minimised_ = false;
  bool quit_ = false;
};

// The program-wide shell window; null while there is none.
MAINWINDOW* main_window();
void set_main_window(rt::Ref<MAINWINDOW> w);

// The heading of the company (or of a C&F agent, the owner firm's name):
// the maker's name, the name centred in 45 characters, the working date and
// the financial year.
std::string company_heading(std::string_view name);
// The first three letters of the weekday, ", " and the date in words.
std::string status_date_text(rt::Date d);

void register_main_window_class();

}  // namespace quim::app
