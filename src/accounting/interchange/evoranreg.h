// The stockist's registration with the order-exchange program: EVORANREG
// ("EVoran Registration") shows the TELVA code, user name, password and
// issue date kept in "TELVAP.sys" of the company folder; "Register"
// writes them back and writes the company folder into the path file the
// outside program reads. Nothing else in the system reads either file.
//
// Files:
//  - "TELVAP.sys": four lines ended by CR LF: code, user name, password
//    (each trimmed) and the issue date as YYYYMMDD (an empty line for
//    none). It holds a password: it is readable by its owner only.
//  - The path file (the settings' [EVoran] PathFile=, by default
//    "C:\QUIM\Syspath.txt", read as this system reads stored paths): one
//    line, the company folder without its trailing separator, CR LF.
//
// Promises:
//  - Both files are written under a temporary name and renamed when
//    complete; a file that cannot be written is named in a box and the
//    window stays open. The password appears in no message.
//  - Opening the window in a company folder without a registration file
//    creates it, empty and private.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/date.h"
#include "ui/windows/datawindow.h"

namespace quim::accounting::interchange {

struct ExchangeServices {
  // The path file's stored name (the settings file's [EVoran] PathFile=).
  // Unset or blank: "C:\QUIM\Syspath.txt".
  std::function<std::string()> path_file;
};
ExchangeServices& exchange_services();
// The path file as this system opens it.
std::string path_file_name();

struct Registration {
  std::string code, user, password;
  rt::Date issued;
  // The lines the file held (0..4): a field whose line is missing keeps the
  // form's initial text.
  int lines = 0;
};

// The registration file of the company folder `folder` (a separator is
// added where it has none; empty: the current folder).
std::string registration_file_name(const std::string& folder);
// The lines of a registration file's text: cut at each CR LF pair; text
// after the last pair is not a line.
std::vector<std::string> registration_lines(std::string_view text);
Registration parse_registration(std::string_view text);
std::string registration_text(const Registration& r);
// The path file's text for a company folder: the folder less its last
// character when that is its trailing separator, CR LF.
std::string path_file_text(const std::string& folder);

// Writes the registration file (owner-only) and the path file; an empty
// answer when both were written, else what failed, naming the file.
std::string write_registration(const std::string& folder, const Registration& r);
// Creates an empty, private registration file when there is none; empty
// answer or what failed.
std::string ensure_registration_file(const std::string& folder);

class EVORANREG : public ui::TBDATAWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void POSTINIT() override;
  void SHOW() override;
  // Stores the values and closes the window; stays open when a file could
  // not be written. True.
  bool PBREGISTER();
  void PBEXIT();

  // What the form shows now.
  Registration shown() const;
  std::string folder() const;
};

void register_evoran_registration_classes();

}  // namespace quim::accounting::interchange
