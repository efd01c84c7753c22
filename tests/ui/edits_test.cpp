#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/settings.h"
#include "ui/controls/edits.h"
#include "ui/controls/smallcontrols.h"
#include "util/messages.h"

namespace {

using namespace quim::ui;
using quim::gui::Driver;
using quim::gui::HostGuard;
using quim::gui::ScriptedHost;
using quim::rt::ClassInfo;
using quim::rt::make_ref;
using quim::rt::Object;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;
using Args = std::span<const Usual>;
namespace vk = quim::gui::vk;

struct Rules {
  quim::gui::ControlRules* prev = quim::gui::control_rules();
  Rules() { install_control_rules(); }
  ~Rules() { quim::gui::set_control_rules(prev); }
};

// A window that counts calls of its methods by name.
class Owner : public Window {
 public:
  static const ClassInfo& klass() {
    static const ClassInfo c =
        ClassInfo("EDITSTESTOWNER", &Window::klass())
            .method("TBVALID_QTYKEYPRESS",
                    [](Object& o, Args a) {
                      static_cast<Owner&>(o).typed.push_back(a[0]);
                      return Usual(true);
                    })
            .method("ACTION",
                    [](Object& o, Args) {
                      ++static_cast<Owner&>(o).actions;
                      return Usual();
                    })
            .method("TBVALID_NAME",
                    [](Object& o, Args) {
                      ++static_cast<Owner&>(o).validations;
                      return Usual(true);
                    })
            .method("TBVALID_WHEN", [](Object& o, Args a) {
              static_cast<Owner&>(o).dates_checked.push_back(a[0]);
              return Usual(true);
            });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  std::vector<Usual> typed;
  int actions = 0;
  int validations = 0;
  std::vector<Usual> dates_checked;
};

struct Form {
  ScriptedHost host;
  HostGuard guard{host};
  Rules rules;
  Ref<Owner> w = make_ref<Owner>();
  Form() { w->set_geometry({0, 0}, {400, 300}); }
  ~Form() { w->DESTROY(); }
  template <class C, class... A>
  C& add(A&&... a) {
    auto c = make_ref<C>(std::forward<A>(a)...);
    w->add_control(c);
    return *c;
  }
  Driver drive() {
    w->SHOW();
    return Driver(*w);
  }
};

TEST(Edits, TemplatePicturesByTypeAndWidth) {
  struct Case {
    const char* type;
    long width, decimals;
    const char* picture;
  };
  for (const Case& c : {Case{"C", 5, 0, "XXXXX"}, Case{"N", 8, 2, "#####.##"}, Case{"N", 4, 0, "####"},
                        Case{"D", 8, 0, "@D"}, Case{"L", 1, 0, "L"}, Case{"M", 10, 0, ""}})
    EXPECT_EQ(TBSINGLELINEEDIT::template_picture(c.type, c.width, c.decimals), c.picture) << c.type;
  EXPECT_EQ(TBSINGLELINEEDIT::template_picture("C", 9000, 0).size(), 4096u);
  TBSINGLELINEEDIT e("AMOUNT");
  e.BADFIELDSPEC(make_ref<quim::data::FIELDSPEC>(Ref<quim::data::HyperLabel>(), "N", 10, 2));
  EXPECT_EQ(e.PICTURE(), "#######.##");
  EXPECT_TRUE(e.value().is_float());
  EXPECT_FALSE(e.MODIFIED());
}

TEST(Edits, TypingIntoAFieldWithASpecGivesAValueOfItsType) {
  Form f;
  auto& qty = f.add<TBSINGLELINEEDIT>("QTY");
  qty.FIELDSPEC(make_ref<quim::data::FIELDSPEC>(Ref<quim::data::HyperLabel>(), "N", 6, 0));
  auto& when = f.add<TBDATESLE>("WHEN");
  Driver d = f.drive();
  d.type("QTY", " 42 ").type("WHEN", "17/08/2013");
  EXPECT_EQ(qty.value().as_long(), 42);
  EXPECT_TRUE(qty.MODIFIED());
  EXPECT_EQ(when.value().as_date(), quim::rt::Date::from_ymd(2013, 8, 17));
}

TEST(Edits, ADateTypedKeyByKeyStaysAsTypedAndIsTheDateOnceLeft) {
  Form f;
  auto& when = f.add<TBDATESLE>("WHEN");
  auto& amount = f.add<TBSINGLELINEEDIT>("AMOUNT");
  amount.FIELDSPEC(make_ref<quim::data::FIELDSPEC>(Ref<quim::data::HyperLabel>(), "N", 8, 2));
  f.add<TBSINGLELINEEDIT>("NAME");
  Driver d = f.drive();
  const std::string typed = "01/04/2026";
  for (std::size_t n = 1; n <= typed.size(); ++n) {
    f.w->type_text(when, typed.substr(0, n));
    EXPECT_EQ(when.TEXTVALUE(), typed.substr(0, n));  // never rewritten under the user
  }
  // A half-typed amount keeps its point while it is typed.
  f.w->type_text(amount, "12.");
  EXPECT_EQ(amount.TEXTVALUE(), "12.");
  f.w->type_text(amount, "12.5");
  d.focus("NAME");
  EXPECT_EQ(when.value().as_date(), quim::rt::Date::from_ymd(2026, 4, 1));
  EXPECT_FALSE(when.typed_text());  // shown again in the date format
  EXPECT_DOUBLE_EQ(amount.value().as_double(), 12.5);
  EXPECT_EQ(amount.TEXTVALUE(), "   12.50");
}

// Text that is no date is not taken for the empty date when the field is
// left: the user is told, and the text stays in the field, which keeps the
// focus, until it is put right. Nothing typed, or only the date's marks,
// is the empty date and no mistake.
TEST(Edits, ADateFieldLeftWithTextThatIsNoDateKeepsTheTextAndTheFocus) {
  using quim::rt::Date;
  struct Case {
    const char* typed;
    bool refused;
    Date date;  // the value once left
  };
  const Case cases[] = {
      {"31/02/25", true, {}},               // no such day
      {"29/02/2025", true, {}},             // no leap year
      {"00/13/25", true, {}},               // day 0, month 13
      {"15/00/25", true, {}},               // month 0
      {"ab/cd/ef", true, {}},               // letters
      {"1a/02/25", true, {}},               // a letter among digits
      {"12/10", true, {}},                  // no year
      {"", false, {}},                      // empty
      {"  /  /    ", false, {}},            // the empty entry mask
      {"28/02/25", false, Date::from_ymd(2025, 2, 28)},
      {"29/02/2024", false, Date::from_ymd(2024, 2, 29)},
  };
  for (const Case& c : cases) {
    Form f;
    auto& when = f.add<TBDATESLE>("WHEN");
    f.add<TBSINGLELINEEDIT>("NAME");
    Driver d = f.drive();
    quim::util::BoxRecorder boxes;
    d.type("WHEN", c.typed).key(vk::TAB);
    if (c.refused) {
      ASSERT_EQ(boxes.boxes().size(), 1u) << c.typed;
      EXPECT_EQ(boxes.boxes()[0].kind, quim::util::BoxKind::Error);
      EXPECT_EQ(boxes.boxes()[0].text, "Invalid Date");
      EXPECT_EQ(d.focus(), "WHEN") << c.typed;
      EXPECT_EQ(when.TEXTVALUE(), c.typed);
      // The window's own check never sees the text as an empty date.
      EXPECT_TRUE(f.w->dates_checked.empty()) << c.typed;
      // Leaving again is refused again; Shift+Tab as well.
      d.key(vk::TAB, quim::gui::ModShift);
      EXPECT_EQ(boxes.boxes().size(), 2u) << c.typed;
      EXPECT_EQ(d.focus(), "WHEN");
      EXPECT_EQ(when.TEXTVALUE(), c.typed);
    } else {
      EXPECT_TRUE(boxes.boxes().empty()) << c.typed << ": " << boxes.boxes()[0].text;
      EXPECT_EQ(d.focus(), "NAME") << c.typed;
      ASSERT_TRUE(when.value().is_date()) << c.typed;
      EXPECT_EQ(when.value().as_date(), c.date) << c.typed;
      ASSERT_EQ(f.w->dates_checked.size(), 1u) << c.typed;
      EXPECT_EQ(f.w->dates_checked[0].as_date(), c.date) << c.typed;
    }
  }
}

// A press on a button while the date field holds no date does not act on
// the empty date: the field keeps the focus. Put right, the field is left
// and the press acts. A month field (its text checked by its windows) and
// a text field are left freely.
TEST(Edits, AButtonPressedOverADateThatIsNoDateDoesNotAct) {
  Form f;
  auto& when = f.add<TBDATESLE>("WHEN");
  auto& month = f.add<quim::ui::TBEXPIRYSLE>("MONTH");
  f.add<TBSINGLELINEEDIT>("NAME");
  f.add<TBPUSHBUTTON>("ACTION", "Go");
  Driver d = f.drive();
  ASSERT_TRUE(quim::ui::TBEXPIRYSLE::month_year_mode());
  quim::util::BoxRecorder boxes;
  d.type("WHEN", "31/02/25").click("ACTION");
  EXPECT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(f.w->actions, 0);
  EXPECT_EQ(d.focus(), "WHEN");
  EXPECT_EQ(when.TEXTVALUE(), "31/02/25");
  d.type("WHEN", "28/02/25").click("ACTION");
  EXPECT_EQ(f.w->actions, 1);
  EXPECT_EQ(d.focus(), "ACTION");
  EXPECT_EQ(when.value().as_date(), quim::rt::Date::from_ymd(2025, 2, 28));

  d.type("MONTH", "13/2025").key(vk::TAB);
  EXPECT_EQ(d.focus(), "NAME");
  EXPECT_EQ(month.TEXTVALUE(), "13/2025");  // for the window to judge
  d.type("NAME", "31/02/25").key(vk::TAB);
  EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST(Edits, ClicksIntoEmptyAndNumberFields) {
  Form f;
  auto& name = f.add<TBSINGLELINEEDIT>("NAME");
  auto& qty = f.add<TBSINGLELINEEDIT>("QTY");
  qty.FIELDSPEC(make_ref<quim::data::FIELDSPEC>(Ref<quim::data::HyperLabel>(), "N", 6, 0));
  qty.VALUE(Usual(1234L));
  Driver d = f.drive();
  d.focus("QTY");
  f.w->mouse_down(&name, 50, 5);  // empty and not focused: typing starts at 0
  EXPECT_EQ(name.selection_range(), (std::pair{0, 0}));
  f.w->mouse_down(&qty, 30, 5);  // the whole number as shown
  EXPECT_EQ(qty.TEXTVALUE(), "  1234");
  EXPECT_EQ(qty.selection_range(), (std::pair{0, 6}));
}

// Dates, pictures with marks and pictures mixing digit and letter places are
// typed into fixed places; numbers, plain text and passwords are typed freely.
TEST(Edits, EntryMasksOfDatesAndPicturesWithMarks) {
  struct Case {
    const char* picture;
    const char* mask;
  };
  for (const Case& c : {Case{"99/9999", "99/9999"}, Case{"@R AA-999", "XX-999"}, Case{"(999) 9999", "(999) 9999"},
                        Case{"XXXXX", ""}, Case{"@!", ""}, Case{"@D", ""}, Case{"", ""}, Case{"--", ""},
                        Case{"XX999999", "XX999999"}, Case{"999999", ""}})
    EXPECT_EQ(TBSINGLELINEEDIT::picture_mask(c.picture), c.mask) << c.picture;

  Form f;
  auto& when = f.add<TBDATESLE>("WHEN");
  auto& code = f.add<TBSINGLELINEEDIT>("CODE");
  code.PICTURE("(999) 9999");
  auto& amount = f.add<TBSINGLELINEEDIT>("AMOUNT");
  amount.BADFIELDSPEC(make_ref<quim::data::FIELDSPEC>(Ref<quim::data::HyperLabel>(), "N", 8, 2));
  auto& secret = f.add<TBSINGLELINEEDIT>("SECRET");
  secret.PICTURE("99-99");
  secret.set_password(true);
  // The date's places follow the date format; a year typed in full fits
  // whether the format shows two digits of it or four.
  for (const char* format : {"DD/MM/YY", "dd/mm/yyyy", "MM-DD-YY"}) {
    quim::rt::SettingGuard<std::string> g(&quim::rt::RunSettings::date_format, format);
    EXPECT_EQ(when.entry_mask(), format[2] == '-' ? "99-99-9999" : "99/99/9999") << format;
  }
  EXPECT_EQ(code.entry_mask(), "(999) 9999");
  EXPECT_EQ(amount.entry_mask(), "");  // the point is typed where the user wants it
  EXPECT_EQ(secret.entry_mask(), "");
}

// A click anywhere in an empty masked field puts the caret at its first
// place, so that digits typed at once fill the places from the start.
TEST(Edits, AClickIntoAnEmptyMaskedFieldStartsAtItsFirstPlace) {
  Form f;
  auto& when = f.add<TBDATESLE>("WHEN");
  auto& phone = f.add<TBSINGLELINEEDIT>("PHONE");
  phone.PICTURE("(999) 9999");
  phone.VALUE(Usual(std::string("(   )     ")));
  f.add<TBSINGLELINEEDIT>("NAME");
  Driver d = f.drive();
  d.focus("NAME");
  f.w->mouse_down(&when, 60, 5);
  EXPECT_EQ(when.selection_range(), (std::pair{0, 0}));
  f.w->mouse_down(&phone, 60, 5);
  EXPECT_EQ(phone.selection_range(), (std::pair{1, 1}));  // past the opening mark
  // A filled field keeps the caret where the click put it.
  when.VALUE(Usual(quim::rt::Date::from_ymd(2008, 4, 1)));
  when.set_selection_range(-1, -1);
  f.w->mouse_down(&when, 60, 5);
  EXPECT_EQ(when.selection_range(), (std::pair{-1, -1}));
}

// A text field takes no more than its width: the blanks that pad a new
// entry give way to what is typed, and a change that would still not fit
// leaves the value as it was.
TEST(Edits, TypedTextNeverGrowsPastTheFieldWidth) {
  Form f;
  auto& code = f.add<TBSINGLELINEEDIT>("CODE");
  code.FIELDSPEC(make_ref<quim::data::FIELDSPEC>(Ref<quim::data::HyperLabel>(), "C", 5, 0));
  struct Case {
    const char* before;
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {"     ", "AB     ", "AB   "},   // typed before the padding
      {"     ", "  AB   ", "  AB "},   // typed inside it
      {"     ", "      A", "     "},   // after it: nothing fits, nothing changes
      {"ABCDE", "ABCDEF", "ABCDE"},    // a full field refuses more
      {"AB   ", "ABC  ", "ABC  "},     // a fitting text as typed
  };
  Driver d = f.drive();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    code.VALUE(Usual(c.before));
    d.type("CODE", c.typed);
    EXPECT_EQ(code.value().str(), c.kept);
  }
}

// Gaining the focus asks the renderer for the caret or selection of the
// field's focus-select mode.
TEST(Edits, FocusSelectModesAskForTheirCaret) {
  Form f;
  auto& other = f.add<TBSINGLELINEEDIT>("OTHER");
  auto& name = f.add<TBSINGLELINEEDIT>("NAME");
  name.VALUE(Usual("Alpha   "));
  Driver d = f.drive();
  const std::pair<int, int> expected[] = {{-1, -1}, {0, 5}, {0, 0}, {8, 8}, {5, 5}};
  for (int mode = 0; mode <= 4; ++mode) {
    SCOPED_TRACE(mode);
    name.set_focus_select(mode);
    d.focus("OTHER");
    const unsigned before = name.selection_request().serial;
    d.focus("NAME");
    if (mode == 0) {
      EXPECT_EQ(name.selection_request().serial, before);
      continue;
    }
    EXPECT_EQ(name.selection_request().serial, before + 1);
    EXPECT_EQ((std::pair{name.selection_request().start, name.selection_request().end}), expected[mode]);
  }
  (void)other;
}

TEST(Edits, KeyPressFieldTellsTheOwnerTheNumberTypedSoFar) {
  Form f;
  auto& qty = f.add<TBSINGLELINEEDITKEYPRESS>("QTY");
  qty.FIELDSPEC(make_ref<quim::data::CFIELDSPEC>(Ref<quim::data::HyperLabel>(), "N", 6, 0));
  Driver d = f.drive();
  d.focus("QTY").key(vk::KEY_0 + 1);
  qty.store_value(Usual("12"));
  d.key(vk::KEY_0 + 2);
  qty.store_value(Usual("ab"));
  d.key(vk::KEY_A);
  ASSERT_EQ(f.w->typed.size(), 3u);
  EXPECT_EQ(f.w->typed[0].as_long(), 0);  // empty
  EXPECT_EQ(f.w->typed[1].as_long(), 12);
  EXPECT_EQ(f.w->typed[2].as_long(), 0);  // not a number
}

TEST(Edits, MultiLineFocusSelection) {
  Form f;
  auto& memo = f.add<TBMULTILINEEDIT>("MEMO");
  f.add<TBSINGLELINEEDIT>("OTHER");
  EXPECT_EQ(memo.FOCUSSELECT(7), 1u);
  EXPECT_EQ(memo.FOCUSSELECT(-1), 1u);
  Driver d = f.drive();
  memo.store_value(Usual("hello   "));
  struct Case {
    long mode;
    std::pair<int, int> sel;
  };
  for (const Case& c : {Case{1, {0, 5}}, Case{2, {0, 0}}, Case{3, {8, 8}}, Case{4, {5, 5}}}) {
    memo.FOCUSSELECT(c.mode);
    d.focus("OTHER").focus("MEMO");
    EXPECT_EQ(memo.selection_range(), c.sel) << c.mode;
  }
}

TEST(Edits, GroupBoxCarriesTheControlsStrictlyInsideIt) {
  Form f;
  auto& box = f.add<TBGROUPBOX>("BOX", "Options");
  box.set_geometry({100, 100}, {200, 100});
  auto& in = f.add<TBSINGLELINEEDIT>("INSIDE");
  in.set_geometry({150, 150}, {40, 20});
  auto& edge = f.add<TBSINGLELINEEDIT>("EDGE");
  edge.set_geometry({100, 150}, {40, 20});  // on the border
  auto& skip = f.add<TBSINGLELINEEDIT>("SKIPPED");
  skip.set_geometry({160, 160}, {40, 20});
  TBGROUPBOX::Extras extra{Ref<Control>(&in), Ref<Control>(&edge), Ref<Control>(&skip)};
  box.HIDE({" skipped "}, {}, extra);
  EXPECT_FALSE(in.visible());
  EXPECT_TRUE(edge.visible());
  EXPECT_TRUE(skip.visible());  // excluded by its name in another case
  EXPECT_FALSE(box.visible());
  box.MOVETO({110, 120}, {}, {}, extra);
  EXPECT_EQ(in.origin(), (quim::gui::Point{160, 170}));
  EXPECT_EQ(skip.origin(), (quim::gui::Point{170, 180}));
  EXPECT_EQ(edge.origin(), (quim::gui::Point{100, 150}));
  EXPECT_EQ(box.origin(), (quim::gui::Point{110, 120}));
  box.DISABLE({}, {"INSIDE"}, extra);
  EXPECT_FALSE(in.enabled());
  EXPECT_TRUE(skip.enabled());
}

// A table server over rows of (code, name); record LASTREC + 1 is the
// empty record.
class RowsServer : public Object {
 public:
  explicit RowsServer(std::vector<std::pair<std::string, std::string>> rows) : rows_(std::move(rows)) {}
  static const ClassInfo& klass() {
    static const ClassInfo c =
        ClassInfo("EDITSTESTSERVER")
            .access("LASTREC", [](Object& o) { return Usual(static_cast<long>(self(o).rows_.size())); })
            .access("EOF", [](Object& o) { return Usual(self(o).rec_ > static_cast<long>(self(o).rows_.size())); })
            .method("GOTO", [](Object& o, Args a) { self(o).rec_ = static_cast<long>(a[0].as_long()); return Usual(true); })
            .method("GOTOP", [](Object& o, Args) { self(o).rec_ = 1; return Usual(true); })
            .method("SKIP", [](Object& o, Args) { ++self(o).rec_; return Usual(true); })
            .method("SEEK",
                    [](Object& o, Args a) {
                      auto& s = self(o);
                      s.rec_ = 1;
                      while (s.rec_ <= static_cast<long>(s.rows_.size()) && s.rows_[s.rec_ - 1].first < a[0].str()) ++s.rec_;
                      return Usual(true);
                    })
            .method("FIELDGET", [](Object& o, Args a) {
              auto& s = self(o);
              const bool phantom = s.rec_ > static_cast<long>(s.rows_.size());
              const bool code = a[0].is_string() ? a[0].str() == "CODE" : a[0].as_long() == 1;
              if (phantom) return Usual(code ? "  " : "    ");
              return Usual(code ? s.rows_[s.rec_ - 1].first : s.rows_[s.rec_ - 1].second);
            });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  static RowsServer& self(Object& o) { return static_cast<RowsServer&>(o); }
  std::vector<std::pair<std::string, std::string>> rows_;
  long rec_ = 1;
};

TEST(Edits, ComboBoxFillsFromATableWithABlankItem) {
  Form f;
  auto& box = f.add<TBCOMBOBOX>("SCHEME");
  auto server = make_ref<RowsServer>(std::vector<std::pair<std::string, std::string>>{{"A1", "Alpha"}, {"B2", "Beta"}});
  EXPECT_TRUE(box.FILLUSINGBLANK(*server, Usual(Symbol("NAME")), Usual(Symbol("CODE")), true, Usual("(none)")));
  ASSERT_EQ(box.items().size(), 3u);
  EXPECT_EQ(box.items()[0].text, "(none)");
  EXPECT_EQ(box.items()[2].value.str(), "B2");
  EXPECT_EQ(box.selection(), 0);
  box.FILLUSINGBLANK(*server, Usual(Symbol("NAME")), Usual(Symbol("CODE")), false, Usual("(none)"));
  EXPECT_EQ(box.items().back().text, "    ");  // the empty record's text, not the blank text
  EXPECT_EQ(server->rec_, 3);                   // left on the empty record

  auto empty = make_ref<RowsServer>(std::vector<std::pair<std::string, std::string>>{});
  auto& other = f.add<TBCOMBOBOX>("OTHER");
  EXPECT_TRUE(other.FILLCONDITIONALY(*empty, {}, {}, {}, {}, {}, {}, {}).empty());

  // Soft seek to the first key not less than "B", and stop where the while
  // block says.
  auto more = make_ref<RowsServer>(std::vector<std::pair<std::string, std::string>>{
      {"A1", "Alpha"}, {"B1", "Beta"}, {"B2", "Bravo"}, {"C1", "Charlie"}});
  auto seek = quim::rt::make_block([](Args) { return Usual("B"); });
  auto while_b = quim::rt::make_block([](Args a) {
    return Usual(a[0].as_object()->send(Symbol("FIELDGET"), {Usual(1L)}).str()[0] == 'B');
  });
  auto text = quim::rt::make_block([](Args a) { return a[0].as_object()->send(Symbol("FIELDGET"), {Usual("NAME")}); });
  quim::rt::Array got = other.FILLCONDITIONALY(*more, Usual(seek), Usual(while_b), {}, Usual(text), {}, {}, {});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].as_array()[1].str(), "Beta");
  EXPECT_EQ(got[2].as_array()[1].str(), "Bravo");
}

TEST(Edits, ComboBoxWidthAndAskingForTheListMovesOn) {
  Form f;
  auto& box = f.add<TBCOMBOBOX>("BOX");
  f.add<TBSINGLELINEEDIT>("NEXT");
  EXPECT_TRUE(box.SETDROPPEDWIDTH(25));
  EXPECT_EQ(box.dropped_width(), 200);
  Driver d = f.drive();
  d.focus("BOX");
  EXPECT_FALSE(box.ISDROPPED());
  f.w->drain_posted();
  EXPECT_EQ(d.focus(), "NEXT");
  d.focus("BOX").key(vk::F4);
  EXPECT_TRUE(box.dropped());
  d.key(vk::RETURN);  // Enter moves on with the list open
  EXPECT_EQ(d.focus(), "NEXT");
}

TEST(Edits, ButtonWithoutValidationActsOnThePressAndLeavesTheFieldAlone) {
  Form f;
  f.add<TBSINGLELINEEDIT>("NAME");
  auto& b = f.add<TBPUSHBUTTONNOVALIDATION>("ACTION", "Go");
  Driver d = f.drive();
  d.type("NAME", "x");
  f.w->mouse_down(&b, 2, 2);
  d.click("ACTION");  // the release that ends the press
  EXPECT_EQ(f.w->actions, 1);
  EXPECT_EQ(d.focus(), "NAME");
  EXPECT_EQ(f.w->validations, 0);
}

TEST(Edits, ButtonOnFocusActsOnceAndGivesTheFocusBack) {
  Form f;
  f.add<TBSINGLELINEEDIT>("CODE");
  f.add<TBPUSHBUTTONONFOCUS>("ACTION", "Lookup");
  f.add<TBSINGLELINEEDIT>("LAST");
  Driver d = f.drive();
  d.focus("CODE").key(vk::TAB);
  EXPECT_EQ(f.w->actions, 1);
  EXPECT_EQ(d.focus(), "CODE");
}

// Assigning a value chooses the item that carries it; a value no item
// carries leaves nothing chosen and stays as the box's text.
TEST(Edits, AssigningAComboBoxValueChoosesItsItem) {
  Form f;
  auto& box = f.add<TBCOMBOBOX>("BOX");
  box.fill({{"Main", Usual("M")}, {"Depot", Usual("D  ")}, {"Five", Usual(5L)}, {"Plain", Usual()}});
  struct Case {
    Usual value;
    int item;  // -1: none
    Usual kept;
  };
  const Case cases[] = {
      {Usual("M"), 0, Usual("M")},        {Usual("D"), 1, Usual("D  ")},  // as stored, padded
      {Usual(5L), 2, Usual(5L)},          {Usual("Plain"), 3, Usual("Plain")},
      {Usual("X"), -1, Usual("X")},       {Usual(), -1, Usual()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.to_text());
    box.set(Symbol("VALUE"), c.value);  // by name, as stored call-backs do
    EXPECT_EQ(box.selection(), c.item);
    EXPECT_TRUE(quim::rt::same_value(box.VALUE(), c.kept)) << box.VALUE().to_text();
  }
  box.VALUE(Usual("M"));
  EXPECT_TRUE(box.VALUECHANGED());
  box.VALUE(Usual("M"));
  EXPECT_FALSE(box.VALUECHANGED());
}

}  // namespace
