// The "System Parameters " dialog: a frame of nine settings pages (built by
// their own classes, found by name) with OK, Cancel and Apply. It checks
// the few values other pages depend on, asks for the system-constants
// password, has every page write its values back, stores the constants,
// and after OK runs the conversions that changed settings require.
//
// The password is one of the installation's passwords (kept as a salted
// hash in its secrets file, see quim::os::set_password), checked only
// inside the password dialog; it is never shown or logged. While none is
// set, the first attempt to store asks the user to choose it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/gui/controls.h"
#include "platform/gui/window.h"

namespace quim::ui {

using gui::Control;
using gui::Window;

// What the dialog needs from the program; every unset entry has the
// default named.
struct SettingsDialogServices {
  // Asks for the system-constants password over the dialog; true when the
  // right one was typed. Unset: ask_installation_password with
  // kConstantsPassword.
  std::function<bool(Window& owner)> ask_password;
  // Stores the constants. Unset: the settings store's SAVEVXCONST.
  std::function<bool()> save_constants;
  // Ends the program. Unset: the shell window's TBQUIT when it has one.
  std::function<void()> quit;
  // Rebuilds the batch table of a principal prefix after a change of stock
  // basis. Unset: the catalogue run in creation mode over {"BATCH", prefix}.
  std::function<void(const std::string& prefix)> rebuild_batch;
  // The data check and the re-indexing after width changes. Unset: the
  // catalogue's check run ("V") and index run ("I") over the principal's
  // tables.
  std::function<void()> check_data;
  std::function<void()> reindex;
  // Rebuilds the godown-wise batch stock. Unset: STKLOCBALVALID, its
  // skipped rows or refusal shown in an error box.
  std::function<void()> rebuild_godown_stock;
  // Builds a page of a class name for the dialog. Unset: the window class of
  // that name, created with the dialog as owner (no page when none exists).
  std::function<rt::Ref<Window>(rt::Symbol class_name, rt::Ref<Window> dialog)> make_page;
  // Renumbers VAT and MRP invoices. Unset: UPDALLVIHTBL.
  std::function<void()> renumber_vat_invoices;
  // Adds the default location and the series rows the locations lack,
  // before the System page reads the series. Unset: nothing is added.
  std::function<void()> update_series_location;
};
SettingsDialogServices& settings_dialog_services();

// The name under which the installation keeps the system-constants
// password (set with the program's /SETPWD switch).
inline constexpr const char* kConstantsPassword = "SYSCONST";

// Asks in the password dialog over the owner for one of the installation's
// named passwords (the second may be empty): 1 when the entry was the first,
// 2 the second, 0 when the user quit. When neither is set, the user is asked
// to choose the first (typed twice, kept as its salted hash): 1 once it is
// stored, 0 when that was cancelled or could not be kept. The entry is
// checked against the stored hashes and wiped; no password is ever held in
// the clear.
int ask_installation_password(rt::Ref<Window> owner, std::string_view first, std::string_view second = {},
                              std::string_view caption = {});

// The name under which the installation keeps the maintenance password of
// the data utilities (set with /SETPWD like the others).
inline constexpr const char* kMaintenancePassword = "MAINTAIN";

// The maintenance permission asked before a utility that rewrites or removes
// many records: true only when the maintenance password was typed.
bool CHECKPASSWORD(rt::Ref<Window> owner);

class DEFVXCONST : public Window {
 public:
  DEFVXCONST();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<DEFVXCONST> make(rt::Ref<Window> owner = nullptr);

  void INIT() override;
  void POSTINIT() override;
  // SHOW (first-time flag): modal; the dialog's result.
  bool SHOWMODAL(bool first_time = false);
  bool UPDATEVXCONST();
  bool CANCELVXCONST();
  bool SYSTEMPARAMOK();
  bool COMPAREVXCONST();
  void TABSELECT();

  // The page window of a class name (null when that page class is missing).
  Window* page(const char* class_name) const;
  // A page's control by its field name ("ODCMROUNDIT"): the page's access
  // of that name, else its control named without the "ODC" prefix.
  Control* page_control(const char* page_class, const char* field) const;
  // Whether the frame has its close box (the constants file exists).
  bool has_system_menu() const { return system_menu_; }

  gui::TabControl* ODCSYSCONSTTAB = nullptr;
  Control* OCCCOMPAREVXCONST = nullptr;
  Control* OCCSYSTEMPARAMOK = nullptr;
  Control* OCCCANCELVXCONST = nullptr;
  Control* OCCUPDATEVXCONST = nullptr;
  bool RTNVAL = false;
  bool LFIRSTTIME = false;

  // The snapshot taken when the dialog opened.
  std::string PVATINVTXSEQNO;
  long INVRWIDTH = 0;
  std::string INVRPRMPT;
  bool INVRSELECT = false;
  bool EDTDISCTYPE = false;
  long CARWIDTH = 0, CMWIDTH = 0, PBOXWIDTH = 0, SRATEWIDTH = 0, SQTYWIDTH = 0, DISCOUNTWIDTH = 0;
  bool STBYBATCH = false;
  long PBATCHNOWIDTH = 0;
  bool PMULTIGODOWN = false;
  long PPR3DECIMAL = 0;

 protected:
  void on_key_up(const gui::Event& e) override;
  void on_selection_change(const gui::Event& e) override;

 private:
  void close_dialog();
  bool constants_file_exists() const;
  bool system_menu_ = true;
};

// The nine pages in tab order: class name and caption.
struct SettingsPage {
  const char* class_name;
  const char* caption;
};
const std::vector<SettingsPage>& settings_pages();

// Installs the dialog as the settings store's system-constants dialog.
void install_settings_dialog();
void register_settings_dialog_classes();
// Both: the dialogs' classes known by name and the dialog installed.
void register_settings_dialogs();

}  // namespace quim::ui
