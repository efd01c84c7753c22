// MISSINGCODES: the window of the Year End menu's "&Missing Codes". It holds
// no list of its own and opens no table: an empty data window, opened and
// closed like any other.
#pragma once

#include "platform/runtime/usual.h"
#include "ui/windows/datawindow.h"

namespace quim::accounting::yearend {

class MISSINGCODES : public ui::TBDATAWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override;
};

// Opens the window over the shell; true.
bool SHOWMISSINGCODE(const rt::Usual& shell);

void register_missing_codes_class();

}  // namespace quim::accounting::yearend
