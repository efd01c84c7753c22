#include "accounting/yearend/missingcodes.h"

#include "data/fieldspec.h"
#include "platform/gui/dialog_template.h"
#include "ui/windows/dlgtemplate.h"

namespace quim::accounting::yearend {

using rt::Symbol;
using rt::Usual;

namespace {

const gui::DialogTemplate& missing_codes_template() {
  static const gui::DialogTemplate t{"MissingCodes", 504, 270, ui::dialog_font(), "DataWindow Caption", {}};
  return t;
}

}  // namespace

void MISSINGCODES::INIT() {
  ui::build_template(*this, missing_codes_template(),
                     [](const gui::ControlTemplate&) { return rt::Ref<gui::Control>(); });
  set_caption("DataWindow Caption");
  HYPERLABEL(data::make_label(Symbol("MISSINGCODES"), "DataWindow Caption", {}, "DataWindow Caption"));
}

bool SHOWMISSINGCODE(const Usual& shell) {
  rt::Ref<gui::Window> owner;
  if (shell.is_object()) owner = rt::ref_cast<gui::Window>(shell.as_object());
  auto w = rt::make_ref<MISSINGCODES>();
  gui::Window::construct(*w, owner);
  if (!w->destroyed()) w->SHOW();
  return true;
}

const rt::ClassInfo& MISSINGCODES::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("MISSINGCODES", &ui::TBDATAWINDOW::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<MISSINGCODES>());
  });
  return c;
}

void register_missing_codes_class() { rt::register_class(MISSINGCODES::klass()); }

}  // namespace quim::accounting::yearend
