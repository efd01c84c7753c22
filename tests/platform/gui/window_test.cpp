#include <gtest/gtest.h>

#include "platform/gui/host.h"
#include "platform/gui/window.h"
#include "support/field_rules.h"

namespace {

using namespace quim::gui;
using quim::rt::make_ref;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;

// Three edits, a disabled-able one in the middle, and a push button. CODE
// refuses "XX"; NAME's validator may send the focus elsewhere.
class CodeWindow : public Window {
 public:
  static const quim::rt::ClassInfo& klass() {
    static const quim::rt::ClassInfo c =
        quim::rt::ClassInfo("CODEWINDOW", &Window::klass())
            .factory([] { return Ref<quim::rt::Object>(make_ref<CodeWindow>()); })
            .method("VALID_CODE",
                    [](quim::rt::Object& o, std::span<const Usual> a) {
                      auto& w = static_cast<CodeWindow&>(o);
                      ++w.code_checks;
                      return Usual(a[0].as_string() != "XX");
                    })
            .method("VALID_NAME",
                    [](quim::rt::Object& o, std::span<const Usual>) {
                      auto& w = static_cast<CodeWindow&>(o);
                      ++w.name_checks;
                      if (!w.send_next_to.empty()) w.set_next_control(w.control(Symbol(w.send_next_to)));
                      return Usual(true);
                    })
            .method("WHEN_CITY",
                    [](quim::rt::Object& o, std::span<const Usual>) {
                      auto& w = static_cast<CodeWindow&>(o);
                      return Usual(w.control_or_throw("CODE").value().as_string() != "");
                    })
            .method("OK", [](quim::rt::Object& o, std::span<const Usual>) {
              ++static_cast<CodeWindow&>(o).ok_clicks;
              return Usual();
            });
    return c;
  }
  const quim::rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override {
    add_control(make_ref<Control>(ControlKind::FixedText, "LBL", "Code"));
    add_control(make_ref<Control>(ControlKind::Edit, "CODE"));
    add_control(make_ref<Control>(ControlKind::Edit, "NAME"));
    add_control(make_ref<Control>(ControlKind::Edit, "CITY"));
    add_control(make_ref<Control>(ControlKind::PushButton, "OK", "&OK"));
  }

  int code_checks = 0;
  int name_checks = 0;
  int ok_clicks = 0;
  std::string send_next_to;
};

struct WindowTest : ::testing::Test {
  void SetUp() override {
    quim::rt::register_class(CodeWindow::klass());
    w = quim::rt::ref_cast<CodeWindow>(Window::create(Symbol("CodeWindow"), nullptr));
    ASSERT_TRUE(w);
    w->SHOW();
  }
  void TearDown() override {
    if (w) w->DESTROY();
  }
  Control& ctl(const char* n) { return w->control_or_throw(Symbol(n)); }
  std::string focus() { return w->focused() ? w->focused()->name().name() : ""; }

  quim::test::InstalledFieldRules rules;  // first: outlives the window
  Ref<CodeWindow> w;
};

TEST_F(WindowTest, TabMovesThroughTheFocusableControlsAndWraps) {
  EXPECT_EQ(focus(), "CODE");  // the fixed text never takes the focus
  const char* forward[] = {"NAME", "CITY", "OK", "CODE"};
  for (const char* n : forward) {
    w->key_down(vk::TAB);
    EXPECT_EQ(focus(), n);
  }
  w->key_down(vk::TAB, ModShift);
  EXPECT_EQ(focus(), "OK");
}

TEST_F(WindowTest, DisabledAndHiddenControlsAreSkipped) {
  ctl("NAME").set_enabled(false);
  ctl("CITY").set_visible(false);
  w->key_down(vk::TAB);
  EXPECT_EQ(focus(), "OK");
  w->key_down(vk::TAB, ModShift);
  EXPECT_EQ(focus(), "CODE");
}

TEST_F(WindowTest, RefusedValueKeepsTheFocus) {
  w->type_text(ctl("CODE"), "XX");
  w->key_down(vk::TAB);
  EXPECT_EQ(focus(), "CODE");
  EXPECT_FALSE(w->last_control_ok());
  EXPECT_EQ(w->last_invalid_control(), Symbol("CODE"));
  // NAME lost the focus on the way back: it was only remembered, not validated.
  EXPECT_EQ(w->name_checks, 0);
  EXPECT_EQ(w->next_control(), &ctl("NAME"));
  EXPECT_EQ(w->code_checks, 1);

  // Tabbing again with the same value is refused again.
  w->key_down(vk::TAB);
  EXPECT_EQ(focus(), "CODE");
  EXPECT_EQ(w->code_checks, 2);

  w->type_text(ctl("CODE"), "AB");
  w->key_down(vk::TAB);
  EXPECT_EQ(focus(), "NAME");
  EXPECT_TRUE(w->last_control_ok());
  EXPECT_EQ(w->next_control(), &ctl("CODE"));
}

TEST_F(WindowTest, FieldWithoutValidatorIsAcceptedAndRemembered) {
  w->set_focus(&ctl("CITY"));
  w->key_down(vk::TAB);
  EXPECT_TRUE(w->last_control_ok());
  EXPECT_EQ(w->next_control(), &ctl("CITY"));
}

TEST_F(WindowTest, ControlWithFailedOwnCheckGetsTheFocusBackUnvalidated) {
  ctl("CODE").set_status("Invalid date");
  w->key_down(vk::TAB);
  EXPECT_EQ(focus(), "CODE");
  EXPECT_EQ(w->code_checks, 0);
}

TEST_F(WindowTest, ValidatorSendsTheFocusOnward) {
  struct Case {
    const char* target;
    bool ok_after;
  } cases[] = {{"OK", true}, {"CODE", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.target);
    w->set_last_control_ok(true);
    w->set_focus(&ctl("NAME"));
    w->send_next_to = k.target;
    w->key_down(vk::TAB);  // towards CITY; the validator redirects
    EXPECT_EQ(focus(), k.target);
    EXPECT_EQ(w->last_control_ok(), k.ok_after);
    if (!k.ok_after) {
      EXPECT_EQ(w->last_invalid_control(), Symbol(k.target));
    }
    w->send_next_to.clear();
  }
  // CITY lost the focus during the redirect to CODE without being validated;
  // leaving CODE now validates CODE, the armed field.
  const int before = w->code_checks;
  w->key_down(vk::TAB);
  EXPECT_EQ(w->code_checks, before + 1);
}

TEST_F(WindowTest, EventsAreIgnoredWhileBuildingHiddenOrStopped) {
  Ref<CodeWindow> fresh = quim::rt::ref_cast<CodeWindow>(Window::create(Symbol("CODEWINDOW"), nullptr));
  Control& code = fresh->control_or_throw(Symbol("CODE"));
  fresh->set_focus(&code);
  code.set_value(Usual("XX"));
  fresh->key_down(vk::TAB);  // not shown yet: no validation
  EXPECT_EQ(fresh->code_checks, 0);
  EXPECT_EQ(fresh->focused()->name(), Symbol("NAME"));
  fresh->DESTROY();

  w->stop_edit_change();
  w->type_text(ctl("CODE"), "XX");
  w->key_down(vk::TAB);
  EXPECT_EQ(w->code_checks, 0);
  w->start_edit_change();
  w->HIDE();
  w->key_down(vk::TAB);
  EXPECT_EQ(w->code_checks, 0);
}

TEST_F(WindowTest, WithoutFieldRulesEveryValueIsAcceptedAndCheckingControlsStay) {
  quim::gui::FieldRules* mine = set_field_rules(nullptr);
  w->type_text(ctl("CODE"), "XX");
  w->key_down(vk::TAB);
  EXPECT_EQ(focus(), "NAME");
  EXPECT_TRUE(w->last_control_ok());
  EXPECT_EQ(w->code_checks, 0);
  w->add_checking_control(ctl("CITY"));
  ctl("CODE").set_value(Usual(""));
  w->enable_checking_controls(*w);
  EXPECT_TRUE(ctl("CITY").enabled());
  set_field_rules(mine);
}

TEST_F(WindowTest, AFieldThatChecksItselfKeepsTheFocusWhereItPutsIt) {
  // A refused own check is the control's: the model does not bring the
  // focus back, and the field stays the one to validate.
  w->type_text(ctl("CODE"), "!own");
  w->key_down(vk::TAB);
  EXPECT_EQ(rules.rules().runs, 1);
  EXPECT_EQ(w->code_checks, 0);
  EXPECT_FALSE(w->last_control_ok());
  EXPECT_EQ(w->last_invalid_control(), Symbol("CODE"));
}

TEST_F(WindowTest, CheckingControlsFollowTheirWhenMethods) {
  w->add_checking_control(ctl("CITY"));
  w->enable_checking_controls(*w);
  EXPECT_FALSE(ctl("CITY").enabled());  // CODE is empty
  ctl("CODE").set_value(Usual("A1"));
  w->send(Symbol("ENABLECHECKINGCONTROLS"));
  EXPECT_TRUE(ctl("CITY").enabled());
}

TEST_F(WindowTest, ButtonClickRunsTheMethodNamedLikeTheButton) {
  w->click(ctl("OK"));
  EXPECT_EQ(w->ok_clicks, 1);
  EXPECT_EQ(w->get(Symbol("LASTFOCUS")).as_object().get(), &ctl("OK"));
  ctl("OK").set_enabled(false);
  w->click(ctl("OK"));
  EXPECT_EQ(w->ok_clicks, 1);
}

TEST_F(WindowTest, EnterPressesTheFocusedButtonElseTheDefaultOne) {
  // Without the program's control rules Enter in an edit is the dialog's:
  // it presses the default button, and only when there is one.
  EXPECT_FALSE(w->key_down(vk::RETURN));
  EXPECT_EQ(w->ok_clicks, 0);
  ctl("OK").set_default_button(true);
  EXPECT_TRUE(w->key_down(vk::RETURN));
  EXPECT_EQ(w->ok_clicks, 1);
  EXPECT_EQ(focus(), "OK");
  // On a focused button Enter presses that button; a disabled default
  // button is not pressed.
  ctl("OK").set_default_button(false);
  EXPECT_TRUE(w->key_down(vk::RETURN));
  EXPECT_EQ(w->ok_clicks, 2);
  w->set_focus(&ctl("NAME"));
  ctl("OK").set_default_button(true);
  ctl("OK").set_enabled(false);
  EXPECT_FALSE(w->key_down(vk::RETURN));
  EXPECT_EQ(w->ok_clicks, 2);
}

TEST_F(WindowTest, EscPressesTheCancelButton) {
  auto& cancel = w->add_control(make_ref<Control>(ControlKind::PushButton, "OK2", "Cancel"));
  w->key_up(vk::ESCAPE);
  EXPECT_EQ(w->ok_clicks, 0);
  cancel.set_cancel_button(true);
  ctl("OK").set_cancel_button(true);
  w->key_up(vk::ESCAPE, ModAlt);
  EXPECT_EQ(w->ok_clicks, 0);
  w->key_up(vk::ESCAPE);
  EXPECT_EQ(w->ok_clicks, 1);
}

TEST_F(WindowTest, AltAndTheMarkedLetterPressesTheButtonOrLeadsPastTheLabel) {
  ctl("LBL").set_caption("&Code");
  EXPECT_EQ(ctl("LBL").mnemonic(), 'C');
  EXPECT_EQ(ctl("OK").mnemonic(), 'O');
  EXPECT_EQ(make_ref<Control>(ControlKind::PushButton, "X", "Fish && &chips")->mnemonic(), 'C');
  EXPECT_EQ(make_ref<Control>(ControlKind::PushButton, "X", "Fish && chips")->mnemonic(), 0);
  w->set_focus(&ctl("CITY"));
  EXPECT_TRUE(w->key_down(vk::of_char('C'), ModAlt));
  EXPECT_EQ(focus(), "CODE");
  EXPECT_TRUE(w->key_down(vk::of_char('O'), ModAlt));
  EXPECT_EQ(w->ok_clicks, 1);
  // Another modifier with Alt, or a letter no caption marks, does nothing.
  EXPECT_FALSE(w->key_down(vk::of_char('O'), ModAlt | ModShift));
  EXPECT_FALSE(w->key_down(vk::of_char('Q'), ModAlt));
  EXPECT_EQ(w->ok_clicks, 1);
}

// A name edit, a radio group's frame holding three radio buttons side by
// side (the second checked), and a button; clicking a radio button checks it and no other.
class RadioWindow : public Window {
 public:
  void INIT() override {
    add_control(make_ref<Control>(ControlKind::Edit, "NAME"));
    add_control(make_ref<Control>(ControlKind::RadioGroup, "GROUP", "Pay by"));  // its frame: no stop
    for (const char* n : {"R1", "R2", "R3"}) add_control(make_ref<Control>(ControlKind::RadioButton, n, n));
    add_control(make_ref<Control>(ControlKind::PushButton, "OK", "Ok"));
    control(Symbol("R2"))->set_value(Usual(true));
  }
  std::string checked() const {
    std::string s;
    for (const char* n : {"R1", "R2", "R3"})
      if (control(Symbol(n))->value().is_logic() && control(Symbol(n))->value().as_logic()) s += n;
    return s;
  }

 protected:
  void on_button_click(Control& c) override {
    if (c.kind() != ControlKind::RadioButton) return;
    for (const char* n : {"R1", "R2", "R3"}) control(Symbol(n))->set_value(Usual(control(Symbol(n)) == &c));
  }
};

TEST(RadioGroup, IsOneTabStopAndTheArrowsMoveTheChoice) {
  auto w = make_ref<RadioWindow>();
  Window::construct(*w, nullptr);
  w->SHOW();
  auto focus = [&] { return w->focused()->name().name(); };
  w->key_down(vk::TAB);
  EXPECT_EQ(focus(), "R2");  // the group is entered at its checked button
  w->key_down(vk::TAB);
  EXPECT_EQ(focus(), "OK");  // and left as a whole
  w->key_down(vk::TAB, ModShift);
  EXPECT_EQ(focus(), "R2");
  w->key_down(vk::TAB, ModShift);
  EXPECT_EQ(focus(), "NAME");
  w->key_down(vk::TAB);
  EXPECT_TRUE(w->key_down(vk::DOWN));
  EXPECT_EQ(focus(), "R3");
  EXPECT_EQ(w->checked(), "R3");
  w->key_down(vk::RIGHT);  // wraps round inside the group
  EXPECT_EQ(w->checked(), "R1");
  w->key_down(vk::UP);
  EXPECT_EQ(focus(), "R3");
  EXPECT_EQ(w->checked(), "R3");
  // A disabled button is passed over.
  w->control(Symbol("R1"))->set_enabled(false);
  w->key_down(vk::DOWN);
  EXPECT_EQ(w->checked(), "R2");
  w->DESTROY();
}

TEST_F(WindowTest, TypedTextIsShownAsTypedUntilTheFieldIsLeft) {
  w->type_text(ctl("NAME"), "Al");
  ASSERT_TRUE(ctl("NAME").typed_text());
  EXPECT_EQ(*ctl("NAME").typed_text(), "Al");
  w->key_down(vk::TAB);
  EXPECT_FALSE(ctl("NAME").typed_text());
  EXPECT_EQ(ctl("NAME").value().as_string(), "Al");
  // A value the program assigns replaces what was being typed.
  w->type_text(ctl("CITY"), "Pu");
  ctl("CITY").set_value(Usual("PUNE"));
  EXPECT_FALSE(ctl("CITY").typed_text());
}

TEST_F(WindowTest, PostedWorkRunsAfterTheEventAndDiesWithTheWindow) {
  std::vector<int> order;
  w->post([&] {
    order.push_back(1);
    w->post([&] { order.push_back(2); });
  });
  EXPECT_TRUE(order.empty());
  w->key_down(vk::TAB);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  w->post([&] { order.push_back(3); });
  w->DESTROY();
  w->drain_posted();
  EXPECT_EQ(order.size(), 2u);
  EXPECT_EQ(w->posted_count(), 0u);
}

TEST_F(WindowTest, PostedWorkThatDispatchesAnEventRunsEveryEntryOnce) {
  // Work that sends a key drains the queue from inside the outer drain.
  std::vector<int> order;
  w->post([&] {
    order.push_back(1);
    w->post([&] { order.push_back(3); });
    w->key_down(vk::TAB);
  });
  w->post([&] { order.push_back(2); });
  w->key_down(vk::TAB);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(w->posted_count(), 0u);
}

TEST_F(WindowTest, QueryCloseCanRefuse) {
  struct Stubborn : Window {
    bool QUERYCLOSE() override { return allow; }
    const quim::rt::ClassInfo& class_info() const override { return Window::klass(); }
    bool allow = false;
  };
  auto s = make_ref<Stubborn>();
  Window::construct(*s, w);
  s->SHOW();
  s->dispatch(Event{EventKind::Close});
  EXPECT_FALSE(s->destroyed());
  s->allow = true;
  EXPECT_TRUE(s->send(Symbol("CLOSE")).as_logic());
  EXPECT_TRUE(s->destroyed());
}

struct Recorder : WindowObserver {
  std::vector<std::pair<ChangeKind, Control*>> seen;
  void model_changed(const Change& c) override { seen.emplace_back(c.kind, c.control); }
};

TEST_F(WindowTest, FontAndAlignmentAreToldToTheRendererOnlyWhenTheyChange) {
  Control& label = ctl("LBL");
  EXPECT_FALSE(label.font());
  EXPECT_EQ(label.alignment(), TextAlignment::Default);
  Recorder r;
  w->add_observer(&r);
  const Font courier{"Courier New", 8};
  label.set_font(courier);
  label.set_font(courier);  // the same again: nothing to redraw
  label.set_alignment(TextAlignment::Centre);
  label.set_alignment(TextAlignment::Centre);
  label.set_font(Font{"Courier New", 8, true});
  label.set_font(std::nullopt);  // back to the window's own font
  w->remove_observer(&r);
  ASSERT_EQ(r.seen.size(), 4u);
  for (auto& [kind, control] : r.seen) {
    EXPECT_EQ(kind, ChangeKind::Caption);
    EXPECT_EQ(control, &label);
  }
  EXPECT_FALSE(label.font());
  EXPECT_EQ(label.alignment(), TextAlignment::Centre);
}

TEST_F(WindowTest, ColoursAreToldToTheRendererOnlyWhenTheyChange) {
  Control& label = ctl("LBL");
  EXPECT_FALSE(label.background_colour());
  EXPECT_FALSE(label.text_colour());
  Recorder r;
  w->add_observer(&r);
  const Colour cyan{0, 255, 255};
  label.set_background_colour(cyan);
  label.set_background_colour(cyan);  // the same again: nothing to redraw
  label.set_text_colour(Colour{64, 0, 64});
  label.set_text_colour(Colour{64, 0, 64});
  label.set_text_colour(Colour{64, 0, 65});
  label.set_background_colour(std::nullopt);  // back to the window's look
  label.set_background_colour(std::nullopt);
  w->remove_observer(&r);
  ASSERT_EQ(r.seen.size(), 4u);
  for (auto& [kind, control] : r.seen) {
    EXPECT_EQ(kind, ChangeKind::Caption);
    EXPECT_EQ(control, &label);
  }
  EXPECT_FALSE(label.background_colour());
  EXPECT_EQ(label.text_colour(), (Colour{64, 0, 65}));
}

TEST(WindowLifeCycle, RunsInOrderAndByName) {
  struct Traced : Window {
    void PREINIT(Ref<Window> owner) override {
      steps.push_back("PREINIT");
      Window::PREINIT(std::move(owner));
    }
    void INIT() override { steps.push_back("INIT"); }
    void POSTINIT() override { steps.push_back("POSTINIT"); }
    void SHOW() override {
      steps.push_back("SHOW");
      Window::SHOW();
    }
    void EXPOSE() override { steps.push_back("EXPOSE"); }
    bool QUERYCLOSE() override {
      steps.push_back("QUERYCLOSE");
      return true;
    }
    void DESTROY() override {
      steps.push_back("DESTROY");
      Window::DESTROY();
    }
    const quim::rt::ClassInfo& class_info() const override { return Window::klass(); }
    std::vector<std::string> steps;
  };
  auto t = make_ref<Traced>();
  Window::construct(*t, nullptr);
  EXPECT_TRUE(t->hidden());
  for (const char* m : {"SHOW", "EXPOSE", "CLOSE"}) t->send(Symbol(m));
  EXPECT_EQ(t->steps, (std::vector<std::string>{"PREINIT", "INIT", "POSTINIT", "SHOW", "EXPOSE", "QUERYCLOSE",
                                                "DESTROY"}));
  EXPECT_TRUE(t->closing());
}

TEST(ScriptedHost, AnswersBoxesAndRecordsThem) {
  ScriptedHost h;
  HostGuard g(h);
  h.answer_box(id::NO, "Save").answer_box(id::YES);
  EXPECT_EQ(host().message_box(nullptr, "Save changes?", "Entry", mb::YESNO), id::NO);
  EXPECT_EQ(host().message_box(nullptr, "Delete?", "Entry", mb::YESNO | mb::ICONQUESTION), id::YES);
  ASSERT_EQ(h.boxes().size(), 2u);
  EXPECT_EQ(h.boxes()[0].text, "Save changes?");
  EXPECT_EQ(h.boxes()[1].style, mb::YESNO | mb::ICONQUESTION);
  EXPECT_THROW(host().message_box(nullptr, "Quit?", "Entry", mb::YESNO), UnscriptedModal);
  h.answer_box(id::YES, "Print");
  EXPECT_THROW(host().message_box(nullptr, "Quit?", "Entry", mb::YESNO), UnscriptedModal);
}

TEST(ScriptedHost, UnscriptedModalFailsCleanly) {
  ScriptedHost h;
  HostGuard g(h);
  quim::rt::register_class(CodeWindow::klass());
  Ref<Window> dlg = Window::create(Symbol("CODEWINDOW"), nullptr);
  dlg->set_caption("Find party");
  try {
    dlg->show_modal();
    FAIL() << "an unscripted modal must throw";
  } catch (const UnscriptedModal& e) {
    EXPECT_NE(std::string(e.what()).find("Find party"), std::string::npos);
  }
  EXPECT_TRUE(dlg->destroyed());

  Ref<Window> dlg2 = Window::create(Symbol("CODEWINDOW"), nullptr);
  h.answer_modal([](Window& m) {
    m.type_text(m.control_or_throw(Symbol("CODE")), "P01");
    return m.control_or_throw(Symbol("CODE")).value();
  });
  EXPECT_EQ(dlg2->show_modal().as_string(), "P01");
  EXPECT_TRUE(dlg2->destroyed());
}

TEST(ScriptedHost, StatusMessagesNeedAnOwner) {
  ScriptedHost h;
  HostGuard g(h);
  auto shell = make_ref<Window>();
  Window::construct(*shell, nullptr);
  auto child = make_ref<Window>();
  Window::construct(*child, shell);
  shell->status_message("ignored");
  child->send(Symbol("STATUSMESSAGE"), {Usual("Saving...")});
  EXPECT_EQ(h.status_texts(), (std::vector<std::string>{"Saving..."}));
  child->DESTROY();
  shell->DESTROY();
}

}  // namespace

namespace {

// A window is placed once the program puts it somewhere; giving it a size
// (a template, a layout) leaves it to be centred.
TEST(WindowPlacement, OnlyAMovedOriginPlacesTheWindow) {
  auto w = make_ref<Window>();
  Window::construct(*w, {});
  EXPECT_FALSE(w->placed());
  w->set_geometry(w->origin(), {300, 200});
  EXPECT_FALSE(w->placed());
  w->set_geometry({40, 60}, w->size());
  EXPECT_TRUE(w->placed());
  w->set_geometry({0, 0}, w->size());  // the corner, put there on purpose
  EXPECT_TRUE(w->placed());
}

}  // namespace

namespace {

// Refuses to let CODE go while it holds "XX", the way a field whose text is
// no value tells the user in a box: the box takes the window while it is up.
class BoxedRefusal final : public ControlRules {
 public:
  bool key_down(Window&, Control&, const Event&) override { return false; }
  void key_up(Window&, Control&, const Event&) override {}
  void focus_changed(Window&, Control&, bool) override {}
  void mouse_down(Window&, Control&, const Event&) override {}
  bool may_leave(Window& w, Control& c) override {
    if (c.name() != Symbol("CODE") || !c.value().is_string() || c.value().as_string() != "XX") return true;
    ++boxes;
    w.deactivate();  // the box is up; the window comes back when it closes
    return false;
  }
  int boxes = 0;
};

}  // namespace

TEST_F(WindowTest, ARefusalToldInABoxKeepsTheFieldWhenTheWindowComesBack) {
  BoxedRefusal refusal;
  ControlRules* before = set_control_rules(&refusal);
  w->activate();
  w->type_text(ctl("CODE"), "XX");
  w->key_down(vk::TAB);
  EXPECT_EQ(refusal.boxes, 1);
  EXPECT_EQ(focus(), "CODE");
  // The box closed: the window is active again, still on the field, and
  // the move is not tried (and refused, and told) once more.
  w->activate();
  EXPECT_EQ(focus(), "CODE");
  EXPECT_EQ(refusal.boxes, 1);
  // Put right, the field lets the focus go.
  w->type_text(ctl("CODE"), "AB");
  w->key_down(vk::TAB);
  EXPECT_EQ(focus(), "NAME");
  set_control_rules(before);
}
