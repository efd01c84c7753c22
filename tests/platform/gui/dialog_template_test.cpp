// Windows built from dialog templates: dialog units through the template's
// font, the flip from the template's top-left rectangles to the model's
// lower-left origins, labels placed left of their fields, styles, and
// controls that keep their place from the top when the window grows.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/gui/dialog_template.h"
#include "platform/gui/host.h"

namespace {

using namespace quim::gui;
using quim::rt::make_ref;
using quim::rt::Ref;
using quim::rt::Symbol;

const Font kDialogFont{"MS Shell Dlg", 8};
const Font kBold{"Microsoft Sans Serif", 8, true};

// Makes plain model controls of two classes; anything else is unknown.
Ref<Control> plain_maker(const ControlTemplate& t) {
  if (t.klass == "EDIT") return make_ref<Control>(ControlKind::Edit, t.name);
  if (t.klass == "BUTTON") return make_ref<Control>(ControlKind::PushButton, t.name);
  return {};
}

// Two rows: a field with its label, a second field to its right with its
// own label, then a button row.
const ControlTemplate kControls[] = {
    {"EDIT", "NAME", "", {88, 0, 194, 12}, 0, 0, -1, nullptr, "Company:", "SC_NAME", &kBold},
    {"EDIT", "ALIAS", "", {336, 0, 31, 12}, tpl::UpperCase, 0, -1, nullptr, "Alias:", "SC_ALIAS", &kBold, "Alias"},
    {"EDIT", "PWD", "", {88, 29, 53, 12}, tpl::Masked | tpl::UpperCase, 8, -1, nullptr, "Password:", "SC_PWD"},
    {"BUTTON", "OK", "&Ok", {13, 85, 40, 12}, tpl::DefaultButton},
    {"BUTTON", "EXIT", "Exit", {60, 85, 40, 12}, tpl::Hidden | tpl::NoTabStop}};
const DialogTemplate kTemplate{"TestWindow", 369, 100, kDialogFont, "Test Window", kControls};

TEST(DialogTemplate, DialogUnitsFollowTheFontAndEdgesThatTouchStayTouching) {
  // The fixed metrics: 6 by 13 pixels a character at 8 points, scaled by
  // the size, a pixel wider when bold.
  EXPECT_EQ(Host::fixed_base_units(kDialogFont), (Dimension{6, 13}));
  EXPECT_EQ(Host::fixed_base_units(Font{"", 0}), (Dimension{6, 13}));
  EXPECT_EQ(Host::fixed_base_units(Font{"Arial", 10}), (Dimension{8, 16}));
  EXPECT_EQ(Host::fixed_base_units(kBold), (Dimension{7, 13}));

  const DialogUnits u(Dimension{6, 13});
  EXPECT_EQ(u.x(4), 6);
  EXPECT_EQ(u.y(8), 13);
  EXPECT_EQ(u.size(369, 272), (Dimension{554, 442}));
  // A rectangle from the top-left becomes an origin from the lower-left.
  const auto [o, s] = u.place(TopLeftRect{88, 0, 194, 12}, 442);
  EXPECT_EQ(o, (Point{132, 442 - 20}));
  EXPECT_EQ(s, (Dimension{291, 20}));
  // Two rectangles that meet in dialog units meet in pixels, whatever
  // the rounding of each.
  const auto [o1, s1] = u.place(TopLeftRect{1, 1, 3, 3}, 100);
  const auto [o2, s2] = u.place(TopLeftRect{4, 4, 3, 3}, 100);
  EXPECT_EQ(o1.x + s1.width, o2.x);
  EXPECT_EQ(o1.y, o2.y + s2.height);
  // A larger font spreads the same template wider.
  const DialogUnits big(Dimension{8, 16});
  EXPECT_GT(big.x(88), u.x(88));
}

TEST(DialogTemplate, LabelsSitLeftOfTheirFieldsBetweenTheirNeighbours) {
  struct Case {
    std::size_t control;
    TopLeftRect label;
  };
  const Case cases[] = {
      {0, {4, 2, 83, 8}},     // first on its row: from the left margin to 1 before the field
      {1, {284, 2, 51, 8}},   // after NAME (ends at 282) + 2, to 1 before 336
      {2, {4, 31, 83, 8}},    // a row of its own
  };
  for (const Case& c : cases) {
    const TopLeftRect r = label_rect(kTemplate, kControls[c.control]);
    EXPECT_EQ(r.left, c.label.left) << kControls[c.control].name;
    EXPECT_EQ(r.top, c.label.top) << kControls[c.control].name;
    EXPECT_EQ(r.width, c.label.width) << kControls[c.control].name;
    EXPECT_EQ(r.height, c.label.height) << kControls[c.control].name;
  }
}

TEST(DialogTemplate, BuildsTheWindowAndItsControlsInTemplateOrder) {
  Window w;
  const DialogUnits u = build_from_template(w, kTemplate, plain_maker);
  EXPECT_EQ(u.base(), (Dimension{6, 13}));  // no host: the fixed metrics
  EXPECT_EQ(w.caption(), "Test Window");
  EXPECT_EQ(w.size(), (Dimension{554, 163}));
  ASSERT_TRUE(w.font());
  EXPECT_EQ(w.font()->face, "MS Shell Dlg");

  std::vector<std::string> order;
  for (const auto& c : w.controls()) order.push_back(c->name().name());
  EXPECT_EQ(order, (std::vector<std::string>{"SC_NAME", "NAME", "SC_ALIAS", "ALIAS", "SC_PWD", "PWD", "OK", "EXIT"}));

  Control& label = w.control_or_throw("SC_NAME");
  EXPECT_EQ(label.kind(), ControlKind::FixedText);
  EXPECT_EQ(label.caption(), "Company:");
  ASSERT_TRUE(label.font());
  EXPECT_TRUE(label.font()->bold);
  Control& name = w.control_or_throw("NAME");
  // The label ends left of its field, on the field's row.
  EXPECT_LT(label.origin().x + label.size().width, name.origin().x);
  EXPECT_GE(label.origin().y, name.origin().y);
  EXPECT_LE(label.origin().y + label.size().height, name.origin().y + name.size().height);
  // The top row sits at the top of the window.
  EXPECT_EQ(name.origin().y + name.size().height, w.size().height);
  EXPECT_EQ(name.description(), "Company:");
  EXPECT_EQ(w.control_or_throw("ALIAS").description(), "Alias");

  Control& pwd = w.control_or_throw("PWD");
  EXPECT_TRUE(pwd.password());
  EXPECT_TRUE(pwd.upper_case());
  EXPECT_FALSE(name.upper_case());
  Control& ok = w.control_or_throw("OK");
  EXPECT_EQ(ok.caption(), "&Ok");
  // Its description, which the status line shows, is the caption as read.
  EXPECT_EQ(ok.description(), "Ok");
  EXPECT_EQ(w.default_button(), &ok);
  Control& exit = w.control_or_throw("EXIT");
  EXPECT_FALSE(exit.visible());
  EXPECT_FALSE(exit.tab_stop());
  // Nothing is left without a size.
  for (const auto& c : w.controls()) {
    EXPECT_GT(c->size().width, 0) << c->name().name();
    EXPECT_GT(c->size().height, 0) << c->name().name();
  }
}

TEST(DialogTemplate, TheHostsMetricsSizeTheWindow) {
  // A host that draws the dialog font wider: the same template makes a
  // wider window, its fields in proportion.
  class WideHost : public ScriptedHost {
   public:
    Dimension font_base_units(const Font&) const override { return {8, 16}; }
  } host;
  HostGuard guard(host);
  Window w;
  build_from_template(w, kTemplate, plain_maker);
  EXPECT_EQ(w.size(), (Dimension{738, 200}));
  EXPECT_EQ(w.control_or_throw("NAME").origin().x, 176);
}

TEST(DialogTemplate, AnUnknownClassNamesTheTemplateAndTheControl) {
  const ControlTemplate odd[] = {{"GAUGE", "METER", "", {0, 0, 10, 10}}};
  const DialogTemplate t{"OddWindow", 50, 50, kDialogFont, "", odd};
  Window w;
  try {
    build_from_template(w, t, plain_maker);
    FAIL() << "built a control of an unknown class";
  } catch (const std::invalid_argument& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("OddWindow"), std::string::npos) << what;
    EXPECT_NE(what.find("METER"), std::string::npos) << what;
    EXPECT_NE(what.find("GAUGE"), std::string::npos) << what;
  }
}

TEST(DialogTemplate, ControlsKeepTheirPlaceFromTheTopWhenTheWindowGrows) {
  Ref<Window> keep = make_ref<Window>();
  Window& w = *keep;
  build_from_template(w, kTemplate, plain_maker);
  Control& name = w.control_or_throw("NAME");
  const int from_top = w.size().height - name.origin().y;
  // A row added below (a toolbar row), by the program and by the user.
  w.set_geometry(w.origin(), Dimension{w.size().width, w.size().height + 25});
  EXPECT_EQ(w.size().height - name.origin().y, from_top);
  w.resize(Dimension{w.size().width, w.size().height - 10});
  EXPECT_EQ(w.size().height - name.origin().y, from_top);
}

TEST(DialogTemplate, TypedLettersOfAnUpperCaseFieldBecomeCapitals) {
  Ref<Window> keep = make_ref<Window>();
  Window& w = *keep;
  build_from_template(w, kTemplate, plain_maker);
  w.type_text(w.control_or_throw("ALIAS"), "a01b");
  EXPECT_EQ(w.control_or_throw("ALIAS").value().as_string(), "A01B");
  w.type_text(w.control_or_throw("NAME"), "Alpha");
  EXPECT_EQ(w.control_or_throw("NAME").value().as_string(), "Alpha");
}

}  // namespace
