// The INIT by name of the line-entry dialogs: (owner window, resource id,
// server, ...): the server is taken into use and the dialog built under its
// owner.
#pragma once

#include <span>

#include "platform/runtime/usual.h"
#include "ui/windows/dialogwindow.h"

namespace quim::inventory::batches {

inline rt::Usual init_entry_dialog(ui::TBDATADIALOG& d, std::span<const rt::Usual> a) {
  rt::Ref<gui::Window> parent;
  if (rt::arg(a, 0).is_object()) parent = rt::ref_cast<gui::Window>(rt::arg(a, 0).as_object());
  if (rt::arg(a, 2).is_object()) d.USE(rt::arg(a, 2).as_object());
  gui::Window::construct(d, parent);
  return rt::Usual(rt::Ref<rt::Object>(&d));
}

}  // namespace quim::inventory::batches
