#include <gtest/gtest.h>

#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "settings/constants.h"
#include "ui/controls/smallcontrols.h"
#include "ui/dialogs/selectwin.h"
#include "ui/windows/datawindow.h"

namespace {

using namespace quim::ui;
using quim::rt::Date;
using quim::rt::make_ref;
using quim::rt::Ref;
using quim::rt::Usual;

// Installs a system constants object with the given expiry format.
struct ExpiryFormat {
  bool had = quim::settings::has_sysconst();
  Ref<quim::settings::SYSCONSTCLASS> prev;
  explicit ExpiryFormat(const char* format) {
    if (had) prev = Ref<quim::settings::SYSCONSTCLASS>(&quim::settings::sysconst());
    auto s = make_ref<quim::settings::SYSCONSTCLASS>();
    s->EXPDATEFORMAT = format;
    quim::settings::set_sysconst(s);
  }
  ~ExpiryFormat() { quim::settings::set_sysconst(prev); }
};

TEST(SmallControls, MonthYearFieldHoldsTheFirstOfTheMonth) {
  ExpiryFormat mm("MM/YYYY");
  Ref<Window> w = make_ref<Window>();
  auto f = make_ref<TBEXPIRYSLE>("EXPIRY");
  w->add_control(f);
  EXPECT_EQ(f->PICTURE(), "99/9999");
  EXPECT_EQ(f->TEXTVALUE(), "  /    ");
  f->VALUE(Usual(Date::from_ymd(2013, 8, 17)));
  EXPECT_EQ(f->TEXTVALUE(), "08/2013");
  EXPECT_EQ(f->VALUE().as_date(), Date::from_ymd(2013, 8, 1));
  w->SHOW();
  quim::gui::Driver d(*w);
  d.type("EXPIRY", "13/2013");  // no such month
  EXPECT_TRUE(f->VALUE().as_date().empty());
  EXPECT_EQ(f->TEXTVALUE(), "  /    ");
  d.type("EXPIRY", "02/2016");
  EXPECT_EQ(f->send(quim::rt::Symbol("VALUE")).as_date(), Date::from_ymd(2016, 2, 1));
  for (const Usual& v : {Usual(), Usual(Date())}) {
    f->VALUE(v);
    EXPECT_EQ(f->TEXTVALUE(), "  /    ");
    EXPECT_TRUE(f->VALUE().as_date().empty());
  }
  w->DESTROY();
}

TEST(SmallControls, DateModeIsAPlainDateField) {
  ExpiryFormat dd("DD/MM/YYYY");
  TBEXPIRYSLE f("EXPIRY");
  f.VALUE(Usual(Date::from_ymd(2013, 8, 17)));
  EXPECT_EQ(f.VALUE().as_date(), Date::from_ymd(2013, 8, 17));
  EXPECT_EQ(f.FIELDSPEC()->VALTYPE(), "D");
}

TEST(SmallControls, DiscountTypesAndTheirValues) {
  DISCTYPECOMBOBOX box("DISCTYPE");
  ASSERT_EQ(box.items().size(), 4u);
  const char* values[] = {"%", "R", "W", "%"};
  const char* texts[] = {"%", "Rs", "Wt", "P"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(box.items()[i].text, texts[i]);
    box.set_selection(i);
    EXPECT_EQ(box.value().str(), values[i]);
  }
  box.set_geometry({10, 100}, {60, 22});
  box.size_box();
  EXPECT_EQ(box.origin(), (quim::gui::Point{10, 72}));  // top edge kept at 122
  EXPECT_EQ(box.size(), (quim::gui::Dimension{37, 50}));
}

TEST(SmallControls, SelectionButtonOpensAtTheOwnersRightEdge) {
  Ref<Window> w = make_ref<Window>();
  w->set_geometry({0, 0}, {420, 300});
  auto b = make_ref<TBSELECTIONPUSHBUTTON1>("GROUPS", "Groups");
  w->add_control(b);
  b->place_selection_window();
  EXPECT_EQ(b->ORIGINSELWIN, (quim::gui::Point{420, 0}));
  EXPECT_EQ(b->NROWS, 12);
  EXPECT_EQ(b->NCOLS, 30);
  b->HYPERLABEL(quim::data::make_label(quim::rt::Symbol("GROUPS"), "Groups"));
  EXPECT_EQ(b->HYPERLABEL()->name(), quim::rt::Symbol("TbSelectionGROUPS"));
  w->DESTROY();
}

// A button over three groups.
class GroupsButton : public TBSELECTIONPUSHBUTTON1 {
 public:
  using TBSELECTIONPUSHBUTTON1::TBSELECTIONPUSHBUTTON1;
  bool CREATEARRAY(quim::rt::Array& list, quim::rt::Array& preselection) override {
    list = quim::rt::Array{Usual(quim::rt::Array{"Tablets"}), Usual(quim::rt::Array{"Syrups"}),
                           Usual(quim::rt::Array{"Drops"})};
    preselection = quim::rt::Array{Usual(quim::rt::Array{Usual(1L), Usual(false)})};
    return true;
  }
};

TEST(SmallControls, SelectionButtonPlacesItsWindowBesideItsOwnerOnTheScreen) {
  quim::gui::ScriptedHost host;
  host.set_screen_size(1024, 768);
  quim::gui::HostGuard guard{host};
  register_framework_classes();
  register_selection_classes();
  struct Case {
    const char* what;
    quim::gui::Point owner_at;
    quim::gui::Point want;  // where the selection window opens
  };
  // The screen is 1024 x 768; the window is 267 wide and 308 high.
  const Case cases[] = {
      {"beside the owner", {100, 200}, {520, 200}},
      {"kept off the right edge", {500, 200}, {1024 - 267 - 5, 200}},
      {"kept off the top edge", {100, 600}, {520, 768 - 308}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<Window> w = make_ref<Window>();
    w->set_window_kind(quim::gui::WindowKind::Dialog);
    Window::construct(*w, nullptr);
    w->set_geometry(c.owner_at, {420, 300});
    auto b = make_ref<GroupsButton>("GROUPS", "Groups");
    w->add_control(b);
    quim::gui::Point opened{-1, -1};
    quim::gui::Dimension size;
    host.answer_modal([&](Window& sel) {
      opened = sel.origin();
      size = sel.size();
      return Usual();
    });
    b->GETSELECTION();  // nobody placed the window: the button does
    EXPECT_EQ(b->ORIGINSELWIN, (quim::gui::Point{420, 0}));
    EXPECT_EQ(size, (quim::gui::Dimension{267, 308}));
    EXPECT_EQ(opened, c.want);
    w->DESTROY();
  }
}

}  // namespace
