// The pick lists, choice lists, progress and wait windows, the list picker
// and the calendar come out of INIT at their templates' sizes, with each
// control at its template place and in its template font.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/gui/dialog_template.h"
#include "platform/gui/host.h"
#include "ui/controls/calendar.h"
#include "ui/controls/listpicker.h"
#include "ui/dialogs/choicewin.h"
#include "ui/dialogs/multiprogress.h"
#include "ui/dialogs/progresswin.h"
#include "ui/dialogs/selectwin.h"
#include "ui/dialogs/twolist.h"
#include "ui/dialogs/waitwin.h"
#include "ui/windows/dlgtemplate.h"

namespace {

using namespace quim;
using gui::Font;
using gui::TopLeftRect;
using gui::Window;
using rt::make_ref;
using rt::Ref;

template <class W>
Ref<Window> built(Ref<Window> owner) {
  auto w = make_ref<W>();
  Window::construct(*w, std::move(owner));
  return w;
}

// One control: where the template puts it and its font (none: the window's).
struct Place {
  const char* control;
  TopLeftRect du;
  std::optional<Font> font;
  bool visible = true;
  // A fixed text or a button may be wider than its template when its
  // caption needs it.
  bool may_widen = false;
};

struct Case {
  const char* window;
  std::function<Ref<Window>(Ref<Window>)> make;
  int width_du, height_du;
  Font font;
  const char* caption;
  std::vector<Place> places;
};

const Font kBoldSans{"Microsoft Sans Serif", 8, true};
const Font kBoldMs{"MS Sans Serif", 8, true};

std::vector<Case> cases() {
  const Font shell = ui::dialog_font();
  return {
      {"SELECTIONWINDOW", built<ui::SELECTIONWINDOW>, 152, 158, shell, "Selection Window",
       {{"SELECTIONLIST", {2, 1, 148, 77}, {}},
        {"PBDESELECTALL", {95, 127, 50, 15}, kBoldSans},
        {"PBOK", {76, 143, 34, 15}, kBoldSans},
        {"COMMANDGROUP", {1, 120, 149, 40}, {}},
        {"SEARCHFIELD", {41, 102, 105, 13}, {}, false},
        {"SEARCHCAPTION", {4, 105, 36, 8}, kBoldSans, false, true}}},
      {"CHOICEWINDOW", built<ui::CHOICEWINDOW>, 154, 119, shell, "Choice Window",
       {{"SELECTIONLIST", {2, 1, 148, 117}, {}}}},
      {"SELECTIONWITHSELECTEDWINDOW", built<ui::SELECTIONWITHSELECTEDWINDOW>, 169, 117, shell, "Selection Window",
       {{"SELECTIONLIST", {0, 1, 72, 84}, {}},
        {"SELECTEDLIST", {90, 1, 74, 84}, {}},
        {"PBDESELECTALL", {75, 20, 13, 12}, Font{"MS Sans Serif", 10, true}, true, true},
        {"PBEXIT", {118, 101, 34, 15}, kBoldMs},
        {"SEARCH", {1, 101, 35, 15}, kBoldMs, false}}},
      {"SCROLLBARPROCESS", built<ui::SCROLLBARPROCESS>, 244, 74, shell, "Progress Indicator...",
       {{"EXTRATITLE", {2, 17, 234, 10}, kBoldMs},
        {"PROCESSBAR", {3, 40, 234, 12}, {}},
        {"PBABORT", {132, 60, 53, 13}, kBoldMs, false}}},
      {"WAITWINDOW", built<ui::WAITWINDOW>, 279, 64, shell, "Processing is going on ......",
       {{"MESSAGE2", {1, 23, 273, 12}, kBoldMs}, {"WAITQUIT", {110, 48, 54, 12}, {}}}},
      {"MULTISCROLLBARWINDOW", [](Ref<Window> o) -> Ref<Window> { return ui::MULTISCROLLBARWINDOW::make(o); }, 245,
       110, shell, "Dialog Caption",
       {{"MAINPROCESSBAR", {3, 28, 234, 13}, {}},
        {"EXTRATITLE", {2, 53, 234, 11}, kBoldMs},
        {"OK", {60, 93, 46, 12}, kBoldMs, false}}},
      {"TBLISTWINDOW", [](Ref<Window> o) -> Ref<Window> { return ui::TBLISTWINDOW::make(o); }, 25, 17, shell, "List",
       {{"CHOICELIST", {0, 0, 26, 16}, {}}}},
      {"CALENDARWINDOW", [](Ref<Window> o) -> Ref<Window> { return ui::CALENDARWINDOW::open(o); }, 164, 109,
       Font{"MS Sans Serif", 8}, "Month Calendar ", {{"CALENDAR", {0, 0, 166, 111}, {}}}},
  };
}

TEST(WindowTemplates, EachWindowIsBuiltAtItsTemplateSizeWithEveryControlInItsPlace) {
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  ui::register_calendar_classes();
  Ref<Window> owner = make_ref<Window>();
  Window::construct(*owner, nullptr);
  owner->set_geometry({0, 0}, {800, 600});
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.window);
    Ref<Window> w = c.make(owner);
    const gui::DialogUnits u = gui::dialog_units(c.font);
    EXPECT_EQ(w->size(), u.size(c.width_du, c.height_du));
    EXPECT_EQ(w->caption(), c.caption);
    EXPECT_EQ(w->font(), c.font);
    for (const Place& p : c.places) {
      SCOPED_TRACE(p.control);
      const gui::Control& ctl = w->control_or_throw(rt::Symbol(p.control));
      const auto [origin, size] = u.place(p.du, w->size().height);
      EXPECT_EQ(ctl.origin(), origin);
      EXPECT_EQ(ctl.size().height, size.height);
      if (p.may_widen)
        EXPECT_GE(ctl.size().width, std::max(size.width, gui::text_extent(*ctl.font(), ctl.caption()).width));
      else
        EXPECT_EQ(ctl.size().width, size.width);
      EXPECT_EQ(ctl.font(), p.font);
      EXPECT_EQ(ctl.visible(), p.visible);
    }
    if (!w->destroyed()) w->DESTROY();
  }
  owner->DESTROY();
}

// The same places in a wider face: a template follows the dialog units of
// the font the host measures, not a fixed pixel grid.
TEST(WindowTemplates, PlacesFollowTheHostsMeasureOfTheFont) {
  class WideHost : public gui::ScriptedHost {
   public:
    gui::Dimension font_base_units(const Font& f) const override {
      const gui::Dimension d = Host::fixed_base_units(f);
      return {d.width + 2, d.height + 3};
    }
  };
  WideHost host;
  gui::HostGuard guard{host};
  Ref<Window> w = built<ui::SELECTIONWINDOW>(nullptr);
  const gui::DialogUnits u = gui::dialog_units(ui::dialog_font());
  ASSERT_EQ(u.base(), (gui::Dimension{8, 16}));
  EXPECT_EQ(w->size(), (gui::Dimension{304, 316}));
  // "&Select" at 5, 143, 35 x 15 units from the top-left corner.
  const gui::Control& b = w->control_or_throw(rt::Symbol("PBSELECT"));
  EXPECT_EQ(b.origin(), (gui::Point{10, 316 - 286 - 30}));
  EXPECT_EQ(b.size(), (gui::Dimension{70, 30}));
  w->DESTROY();
}

}  // namespace
