// Checks that a window came out of its dialog template: its size, and the
// pixel rectangle of a few controls, from their places in dialog units.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/gui/dialog_template.h"
#include "platform/gui/window.h"

namespace quim::test {

struct TemplatePlace {
  const char* control;
  gui::TopLeftRect du;  // from the window's top-left corner, in dialog units
};

// `width_du` x `height_du` in `font`; each control at its place (the
// model's origin at its lower-left corner).
inline void expect_template_places(const gui::Window& w, const gui::Font& font, int width_du, int height_du,
                                   std::initializer_list<TemplatePlace> places) {
  const gui::DialogUnits u = gui::dialog_units(font);
  EXPECT_EQ(w.size(), u.size(width_du, height_du)) << "window size";
  for (const TemplatePlace& p : places) {
    SCOPED_TRACE(p.control);
    const gui::Control* c = w.control(rt::Symbol(p.control));
    ASSERT_NE(c, nullptr);
    const auto [origin, size] = u.place(p.du, u.y(height_du));
    EXPECT_EQ(c->origin(), origin);
    EXPECT_EQ(c->size(), size);
  }
}

}  // namespace quim::test
