// The import from another company (IMPORTDATA): sixteen commands of the
// Utilities menu, each with its kind letter and caption, open one parameter
// window that asks for the source company and, by kind, a schedule, a
// voucher type with a date range, or a closing date; OK checks the entries,
// asks the kind's question and runs the kind's import while the window is
// still open, its last row serving as the status line.
//
// The source company is the one accepted when the focus left the company
// list; OK accepts it again (its folder set, holding "SCHEDULE.DBF", not
// the current company's folder), so no run starts on an unchecked folder.
#pragma once

#include <string>
#include <string_view>

#include "accounting/datatransfer/import_runs.h"
#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::accounting::datatransfer {

// The kinds: command, letter, caption.
struct ImportKind {
  const char* command;
  char letter;
  const char* caption;
};
const std::vector<ImportKind>& import_kinds();

class IMPORTDATA final : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds the window, shows it modally; true when it closed through OK.
  bool SHOW(std::string_view kind, std::string_view caption, const rt::Ref<gui::Window>& owner);
  void POSTINIT();
  bool EDITFOCUSCHANGE(gui::Control* control, bool got_focus);
  bool UPDATEPARAM();
  // The kind's question, then its run; false when the user said no.
  bool START();

  // The runs of the kinds (the source is CDIR).
  bool _IMPORTAC();
  bool _IMPORTOB();
  bool _ACDATAIMPORT(std::string_view table, std::string_view tag, std::string_view key);
  bool _IMPORTSC();
  bool _IMPORTBK();
  bool _IMPORTSP();
  bool _IMPORTVT();
  bool _IMPORTPV();
  bool _IMPORTPDC();
  bool _IMPORTIVC();
  bool _IMPORTBR();
  bool _CHECKOPDIFF();

  std::string CDIR;
  std::string MCOMPANY;
  long MSCISNO = 0;
  rt::Date IDATE;
  rt::Date FDATE;
  std::string MVTSERIES;
  std::string CCAPTION = "CCAPTION";
  std::string MSR;
  rt::Ref<ui::PARAMETERWINDOW> OPARAMWINDOW;

  // What the last run did (for its closing boxes and for tests).
  ImportResult last;

 private:
  // Resolves the chosen company into CDIR; the refusal's box when it
  // cannot be the source. True when accepted.
  bool accept_company(const std::string& code);
  void status(const std::string& text);
  // The closing boxes of a run: its failure, or what it left.
  void report(const std::string& title);
  std::string title_;
  std::string caption_;
  rt::Ref<gui::Window> owner_;
};

// The shell's commands of this folder: the sixteen imports, the voucher
// transfer, the link repairs, the information windows and the printer port.
void add_datatransfer_commands(const rt::ClassInfo& shell_class);

}  // namespace quim::accounting::datatransfer
