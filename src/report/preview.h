// PREVIEWWINDOW: a text file in a read-only text view with a toolbar.
//
// A report sent to the screen shows its finished print file here; the
// toolbar's Print, Email and Exit (and Graph, when the report offers one)
// are handed to the attached object (the report), which answers
// PREVIEWPRINT, PREVIEWDESTROY and PREVIEWGRAPH. Without an attached object
// the window just shows a file; in editing mode it lets the user change the
// file and save it (Ok) or leave it (Exit).
#pragma once

#include <string>

#include "ui/windows/datawindow.h"

namespace quim::report {

class PREVIEWWINDOW : public ui::TBDATAWINDOW {
 public:
  PREVIEWWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  // caption, file, attached object, editing, graph button. Always TRUE; a
  // file that cannot be read gives an empty view.
  bool CREATE(std::string_view caption, std::string_view file, const rt::Usual& attached = {}, bool editable = false,
              bool graph = false);
  void SHOW() override;
  bool QUERYCLOSE() override;
  bool EDITQUIT();
  bool EDITSAVE();
  bool PREVIEWDESTROY();
  bool PREVIEWEMAIL();
  bool PREVIEWGRAPH();
  bool PREVIEWPRINT();
  // The printer port of the settings, trimmed; "PRN" when none is set.
  std::string PORTNAME() const;

  // The text shown.
  std::string text() const;

  rt::Ref<rt::Object> ATTACHEDCLASS;
  bool LEDITABLE = false;
  std::string CFILENAME;

 protected:
  void on_key_down(const gui::Event& e) override;
  void on_key_up(const gui::Event& e) override;

 private:
  void tell(const char* message);
  bool closing_ = false;
};

void register_preview_window();

}  // namespace quim::report
