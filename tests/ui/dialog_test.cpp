#include <gtest/gtest.h>

#include "platform/gui/host.h"
#include "ui/datawindow.h"
#include "ui/dialogwindow.h"

namespace {

using namespace quim::ui;
using quim::gui::ControlKind;
using quim::gui::HostGuard;
using quim::gui::ModAlt;
using quim::gui::ModControl;
using quim::gui::ModNone;
using quim::gui::ModShift;
using quim::gui::ScriptedHost;
using quim::rt::ClassInfo;
using quim::rt::make_ref;
using quim::rt::Object;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;
using Args = std::span<const Usual>;
namespace vk = quim::gui::vk;

class EscDialog : public TBDIALOGWINDOW {
 public:
  static const ClassInfo& klass() {
    static const ClassInfo c = ClassInfo("ESCDIALOG", &TBDIALOGWINDOW::klass())
                                   .method("ONESC", [](Object& o, Args) {
                                     ++static_cast<EscDialog&>(o).esc_runs;
                                     return Usual();
                                   })
                                   .method("QUERYCLOSE", [](Object& o, Args) {
                                     return Usual(static_cast<EscDialog&>(o).may_close);
                                   });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  bool QUERYCLOSE() override { return may_close; }
  int esc_runs = 0;
  bool may_close = true;
};

template <class D>
Ref<D> build(Ref<Window> owner = nullptr) {
  auto d = make_ref<D>();
  Window::construct(*d, owner);
  d->SHOW();
  return d;
}

TEST(Dialogs, EscClosesByTheRulesOfEachBase) {
  ScriptedHost host;
  HostGuard guard{host};
  struct Case {
    bool data_dialog;
    unsigned modifiers;
    bool closes;
  };
  const Case cases[] = {
      {false, ModNone, true},  {false, ModShift, true},  {false, ModControl, false}, {false, ModAlt, false},
      {true, ModNone, true},   {true, ModShift, false},  {true, ModControl, false},
  };
  for (const Case& c : cases) {
    Ref<Window> d = c.data_dialog ? Ref<Window>(build<TBDATADIALOG>()) : Ref<Window>(build<TBDIALOGWINDOW>());
    d->key_up(vk::ESCAPE, c.modifiers);
    EXPECT_EQ(d->destroyed(), c.closes) << c.data_dialog << " " << c.modifiers;
    d->DESTROY();
  }
}

TEST(Dialogs, EscRunsTheDialogsOwnMethodWhenOneIsSet) {
  ScriptedHost host;
  HostGuard guard{host};
  auto d = build<EscDialog>();
  d->SYMESCKEYMETHOD = Symbol("ONESC");
  d->key_up(vk::ESCAPE);
  EXPECT_EQ(d->esc_runs, 1);
  EXPECT_FALSE(d->destroyed());
  d->DESTROY();
}

TEST(Dialogs, AltF1AloneStartsTheCalculator) {
  ScriptedHost host;
  HostGuard guard{host};
  auto d = build<TBDIALOGWINDOW>();
  auto dd = build<TBDATADIALOG>();
  for (unsigned m : {unsigned(ModNone), unsigned(ModAlt | ModControl), unsigned(ModAlt | ModShift)}) {
    d->key_down(vk::F1, m);
    dd->key_down(vk::F1, m);
  }
  EXPECT_EQ(host.calculators_started(), 0);
  d->key_down(vk::F1, ModAlt);
  dd->key_down(vk::F1, ModAlt);
  EXPECT_EQ(host.calculators_started(), 2);
  d->DESTROY();
  dd->DESTROY();
}

TEST(Dialogs, ClosingDownSilencesShowAndARefusedCloseKeepsTheDialogWorking) {
  ScriptedHost host;
  HostGuard guard{host};
  auto d = build<EscDialog>();
  d->may_close = false;
  EXPECT_FALSE(d->CLOSE());
  EXPECT_FALSE(d->LCLOSINGDOWN);
  EXPECT_FALSE(d->EDITFOCUSCHANGEISDISABLE());

  d->may_close = true;
  EXPECT_TRUE(d->CLOSE());
  EXPECT_TRUE(d->EDITFOCUSCHANGEISDISABLE());
  d->SHOW();
  EXPECT_FALSE(d->visible());
  d->DESTROY();  // no window left: only the flag
  EXPECT_TRUE(d->LCLOSINGDOWN);
}

TEST(Dialogs, CentredOnTheOwnerOrTheScreenWhateverTheHeight) {
  ScriptedHost host;
  HostGuard guard{host};
  host.set_screen_size(1000, 700);
  auto owner = make_ref<Window>();
  owner->set_geometry({0, 0}, {400, 300});
  auto d = build<TBDIALOGWINDOW>(owner);
  d->set_geometry({9, 9}, {500, 20});
  d->SHOWINCENTER();
  EXPECT_EQ(d->origin(), (Point{0, 140}));
  auto s = build<TBDIALOGWINDOW>();
  s->set_geometry({9, 9}, {200, 100});
  s->SHOWINCENTER();
  EXPECT_EQ(s->origin(), (Point{400, 300}));
  d->DESTROY();
  s->DESTROY();
}

// A field with the platform's modified and changed marks and its own checks.
class MarkedEdit : public Control {
 public:
  MarkedEdit() : Control(ControlKind::Edit, "AMOUNT") {}
  static const ClassInfo& klass() {
    static const ClassInfo c =
        ClassInfo("MARKEDEDIT", &Control::klass())
            .access("MODIFIED", [](Object& o) { return Usual(static_cast<MarkedEdit&>(o).modified); })
            .ivar("VALUECHANGED", [](Object& o) { return Usual(static_cast<MarkedEdit&>(o).changed); },
                  [](Object& o, const Usual& v) { static_cast<MarkedEdit&>(o).changed = v.as_logic(); })
            .method("__UPDATE", [](Object& o, Args) {
              ++static_cast<MarkedEdit&>(o).updates;
              return Usual();
            })
            .method("PERFORMVALIDATIONS", [](Object& o, Args) {
              auto& e = static_cast<MarkedEdit&>(o);
              ++e.checks;
              e.changed = false;
              return Usual(true);
            });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  bool modified = false, changed = false;
  int updates = 0, checks = 0;
};

TEST(Dialogs, OnlyAModifiedFieldIsCheckedAndItStaysMarkedChanged) {
  ScriptedHost host;
  HostGuard guard{host};
  auto d = make_ref<TBDIALOGWINDOW>();
  Window::construct(*d, nullptr);
  auto edit = make_ref<MarkedEdit>();
  d->add_control(edit);
  d->add_control(make_ref<Control>(ControlKind::Edit, "NOTE"));
  d->SHOW();
  Control& note = d->control_or_throw(Symbol("NOTE"));

  d->set_focus(&note);  // AMOUNT left unmodified
  EXPECT_EQ(edit->updates + edit->checks, 0);

  edit->modified = edit->changed = true;
  d->set_focus(edit.get());
  d->set_focus(&note);
  EXPECT_EQ(edit->updates, 1);
  EXPECT_EQ(edit->checks, 1);
  EXPECT_TRUE(edit->changed);
  d->set_focus(edit.get());
  d->set_focus(&note);
  EXPECT_EQ(edit->checks, 2);
  d->DESTROY();
}

// The shell as the colour switch sees it.
class FakeShell : public Window {
 public:
  static const ClassInfo& klass() {
    static const ClassInfo c =
        ClassInfo("FAKESHELL", &Window::klass())
            .method("SETAPPCOLOR", [](Object& o, Args) { static_cast<FakeShell&>(o).log += "app "; return Usual(); })
            .method("RESTORESYSTEMCOLOR",
                    [](Object& o, Args) { static_cast<FakeShell&>(o).log += "system "; return Usual(); })
            .assign("CURRENTWINDOW", [](Object& o, const Usual& v) {
              static_cast<FakeShell&>(o).current = v.is_object() ? v.as_object().get() : nullptr;
            });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  std::string log;
  Object* current = nullptr;
};

class PlainObject : public Object {
 public:
  static const ClassInfo& klass() {
    static const ClassInfo c = ClassInfo("PLAINOBJECT");
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
};

TEST(Dialogs, DeactivationPicksTheColoursByTheKindOfTheWindowActivated) {
  ScriptedHost host;
  HostGuard guard{host};
  auto shell = make_ref<FakeShell>();
  framework_services().main_window = [&] { return static_cast<Object*>(shell.get()); };
  auto d = build<TBDIALOGWINDOW>(shell);
  EXPECT_EQ(shell->current, d.get());

  auto child = make_ref<TBDATAWINDOW>();
  Window::construct(*child, shell);
  auto stranger_owner = make_ref<Window>();
  auto stranger = make_ref<Window>();
  Window::construct(*stranger, stranger_owner);
  PlainObject plain;

  d->DEACTIVATE(nullptr);  // another program's window
  EXPECT_EQ(shell->log, "");
  d->DEACTIVATE(child.get());
  d->DEACTIVATE(stranger.get());
  d->DEACTIVATE(&plain);
  EXPECT_EQ(shell->log, "app system system ");

  d->activate();
  EXPECT_EQ(shell->log, "app system system app ");
  framework_services().main_window = nullptr;
  child->DESTROY();
  d->DESTROY();
}

TEST(Dialogs, DataDialogAllControlsIsANewListEachTime) {
  auto d = make_ref<TBDATADIALOG>();
  Window::construct(*d, nullptr);
  d->add_control(make_ref<Control>(ControlKind::Edit, "A"));
  d->add_control(make_ref<Control>(ControlKind::RadioGroup, "G"));
  d->add_control(make_ref<Control>(ControlKind::PushButton, "OK"));
  EXPECT_EQ(d->ALLCONTROLS().size(), 3u);  // A, G and the copy of G
  EXPECT_EQ(d->ALLCONTROLS().size(), 3u);
  EXPECT_EQ(d->data_aware_controls().size(), 2u);
  EXPECT_FALSE(d->max_box());
  EXPECT_EQ(d->icon(), kProgramIcon);
  d->DESTROY();
}

}  // namespace
