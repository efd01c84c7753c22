// ORXVENDRAGRAPH: the one window of the Vendra source. It keeps the
// connection settings and the export folder, exports a month's sales from
// the Vendra database into the three sales transfer files, and from the
// same window views those files or hands them to the transfer.
//
// OK runs the option chosen: export (the month/year must be given), view
// the transaction, product or customer file, or transfer. Save writes the
// settings file in the data folder, the password sealed. The window stays
// open until Exit. Choosing an option only selects it; what it names runs
// from OK.
#pragma once

#include <string>

#include "transfer/vendra/vendra.h"
#include "ui/windows/datawindow.h"

namespace quim::transfer {

class ORXVENDRAGRAPH : public ui::TBDATAWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds the window under `owner` (the main window) for the stockist code
  // and shows it.
  static rt::Ref<ORXVENDRAGRAPH> open(rt::Ref<gui::Window> owner, std::string_view stockist_code);

  void INIT() override;
  void POSTINIT() override;
  using ui::TBDATAWINDOW::SHOW;
  // Offers the export first.
  void SHOW() override;
  void DESTROY() override;

  // Save: the five settings, replacing the file.
  bool PBSAVE();
  // OK: the chosen option.
  bool PBOK();
  // The month/year edit, the "Transfer Detail" frame and the four check
  // boxes are usable only while export is chosen.
  void set_export_controls();
  // Hands the request to the main window.
  bool VIEWSALESTRANSFILE();
  // One export run with what the edits hold now.
  void EXPORTDATATOORX();

  // What the settings edits hold.
  VendraSettings settings() const;

  std::string MSTKCODE;

  // The last export's result (none before one ran).
  const ExportResult& last_result() const { return last_; }

 protected:
  void on_button_click(gui::Control& c) override;

 private:
  rt::Usual value(const char* name) const;
  void set_value(const char* name, const rt::Usual& v);
  ExportResult last_;
  std::string settings_notice_;
};

// The connection-settings edits both Vendra windows share (server,
// database, folder, user, password).
VendraSettings vendra_settings_in(const gui::Window& w);
// Fills them from the settings file of the data folder; gives the notice
// of a file that could not be read whole (empty when none).
std::string show_vendra_settings(gui::Window& w);
// Save: writes what they hold to that file, replacing it; a failure is told.
void save_vendra_settings_from(const gui::Window& w);

void register_vendra_window();

}  // namespace quim::transfer
