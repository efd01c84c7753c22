// TELVAVENDRA: the window of the second collector's text exports from the
// Vendra database. It keeps the connection settings and the export folder
// (the settings file the first collector's Vendra window shares), takes the
// period, and exports the plain sales file or the rural files, as it was
// opened for.
//
// Save writes the settings, the password sealed. Export checks the period
// (both days, the first not after the last), runs the export and says how
// it ended: "Completed", or an error box with what failed; the window stays
// open either way and may export again. Exit closes it.
#pragma once

#include <string>

#include "transfer/vendra/vendratext.h"
#include "ui/windows/datawindow.h"

namespace quim::transfer {

class TELVAVENDRA : public ui::TBDATAWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds the window under `owner` (the main window) for the stockist code
  // and the variant, and shows it.
  static rt::Ref<TELVAVENDRA> open(rt::Ref<gui::Window> owner, std::string_view stockist_code, bool rural);

  void INIT() override;
  void POSTINIT() override;
  void DESTROY() override;

  // Save: the five settings, replacing the file. True.
  bool PBSAVE();
  // Export: the rural or the plain export. True.
  bool PBEXPORT();
  bool EXPORTSALES();
  bool EXPORTSALESRURAL();

  // What the settings edits hold, and the period the date edits hold.
  VendraSettings settings() const;
  TextPeriod period() const;

  std::string STKCODE;
  bool LRURAL = false;

  // What the last export reported (empty before one ran, or after success).
  const std::string& last_error() const { return last_error_; }
  const std::string& last_archive() const { return last_archive_; }

 protected:
  void on_button_click(gui::Control& c) override;

 private:
  rt::Usual value(const char* name) const;
  VendraTextRequest request() const;
  bool finish(bool ok, const std::string& error, const std::string& archive,
              const std::vector<std::string>& warnings);
  std::string last_error_;
  std::string last_archive_;
  std::string settings_notice_;
};

void register_telva_vendra_window();

}  // namespace quim::transfer
