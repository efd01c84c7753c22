// TEXTPREVIEW: a text file shown read-only in a window of its own under the
// shell (the support text, the release notes): the text and "E&xit". A file
// that is missing or cannot be read shows an empty page.
//
//   TEXTPREVIEW::open(shell, "/opt/quim/Support.txt", "Support Information");
#pragma once

#include <string>
#include <string_view>

#include "ui/windows/datawindow.h"

namespace quim::ui {

class TEXTPREVIEW : public TBDATAWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds the window under `owner`, loads the file (a native path) and
  // shows it with the title as caption.
  static rt::Ref<TEXTPREVIEW> open(rt::Ref<Window> owner, const std::string& path, std::string_view title);

  void INIT() override;
  // Loads the file's text; false (and an empty page) when it cannot be read.
  bool LOADFILE(const std::string& path);
  bool PBEXIT();
  // The text shown.
  std::string text() const;

 protected:
  void on_button_click(Control& c) override;
};

void register_text_preview();

}  // namespace quim::ui
