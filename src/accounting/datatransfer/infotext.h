// The information text windows: the dealers' table (DEALERNETWORK), advice
// on data backup (DATABACKUPINFO) and the support policy (SUPPORTPOLICY).
// Each writes its text afresh into a plain text file in the user's data
// folder ("Dealer.txt", "DataBImp.txt", "SupPol.txt") and shows that file
// read-only, with "E&xit" to close.
#pragma once

#include <string>
#include <string_view>

#include "ui/windows/dialogwindow.h"

namespace quim::accounting::datatransfer {

// The folder the text files are written to: the user's own data folder
// (created when missing); the current default folder when the system gives
// no per-user folder.
std::string info_text_folder();

// The texts, one line per element (the dealer table) or one paragraph per
// element (the others).
std::string dealer_text();
std::string backup_text();
std::string support_text();

class INFOTEXTWINDOW : public ui::TBDIALOGWINDOW {
 public:
  explicit INFOTEXTWINDOW(std::string_view kind);
  void INIT() override;
  void POSTINIT() override;
  // Closes the window.
  void PBOK();
  // The file written and shown; empty until the window was built.
  const std::string& text_file() const { return file_; }

  rt::Ref<gui::Control> ODCMTEXT;
  rt::Ref<gui::Control> OCCPBOK;

 protected:
  void on_button_click(gui::Control& c) override;

 private:
  std::string kind_;
  std::string file_;
};

class DEALERNETWORK final : public INFOTEXTWINDOW {
 public:
  DEALERNETWORK() : INFOTEXTWINDOW("DEALERNETWORK") {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool CREATEDEALERNETWORK(const std::string& folder);
};

class DATABACKUPINFO final : public INFOTEXTWINDOW {
 public:
  DATABACKUPINFO() : INFOTEXTWINDOW("DATABACKUPINFO") {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool CREATEDATABACKUP(const std::string& folder);
};

class SUPPORTPOLICY final : public INFOTEXTWINDOW {
 public:
  SUPPORTPOLICY() : INFOTEXTWINDOW("SUPPORTPOLICY") {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool CREATESUPPOL(const std::string& folder);
};

// Writes a text file whole (replacing the old one only once the new one is
// complete); empty, or why it failed.
std::string write_text_file(const std::string& path, std::string_view text);

// Opens one of the three windows by class name over the shell and shows it.
void show_info_text(gui::Window& shell, const char* class_name);

void register_info_text_classes();

}  // namespace quim::accounting::datatransfer
