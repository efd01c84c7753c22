#include <gtest/gtest.h>

#include <type_traits>

#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dialogwindow.h"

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

// Builds and shows a dialog that stays open beside the test (data dialogs
// are modal unless built otherwise).
template <class D>
Ref<D> build(Ref<Window> owner = nullptr) {
  auto d = make_ref<D>();
  if constexpr (std::is_base_of_v<TBDATADIALOG, D>) d->set_modal_dialog(false);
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

// ---- showing, list events and services by name ---------------------------------

// A dialog with a list, a combo box, a tab control and a button that ends it.
template <class Base>
class ListDialog : public Base {
 public:
  explicit ListDialog(bool modal) : Base(modal) {}
  void INIT() override {
    auto list = make_ref<Control>(ControlKind::ListBox, "NAMES");
    list->add_item("Ajit");
    list->add_item("Bela");
    this->add_control(list);
    auto combo = make_ref<Control>(ControlKind::ComboBox, "KIND");
    combo->add_item("Cash");
    this->add_control(combo);
    this->add_control(make_ref<Control>(ControlKind::Edit, "AMOUNT"));
    this->add_control(make_ref<Control>(ControlKind::PushButton, "ENDDIALOG", "&Close"));
  }
  void LISTBOXSELECT(const quim::gui::Event& e) override { log += "select " + e.control->name().name() + " "; }
  void LISTBOXCLICK(const quim::gui::Event& e) override { log += "click " + e.control->name().name() + " "; }
  std::string log;
};

TEST(DialogShow, TheModalFlagDecidesWhetherShowWaitsForTheDialogToGo) {
  ScriptedHost host;
  HostGuard guard{host};
  auto modal = make_ref<ListDialog<TBDIALOGWINDOW>>(true);
  Window::construct(*modal, nullptr);
  bool shown_inside = false;
  host.answer_modal([&](Window& w) {
    shown_inside = w.visible();
    quim::gui::Driver(w).click("ENDDIALOG");  // the button named ENDDIALOG ends the dialog
    return Usual();
  });
  modal->SHOW();
  EXPECT_TRUE(shown_inside);
  EXPECT_TRUE(modal->destroyed());
  EXPECT_TRUE(modal->LCLOSINGDOWN);
  EXPECT_TRUE(modal->result().is_nil());
  EXPECT_EQ(host.pending(), 0u);

  // Modeless: shown, and SHOW returns with the dialog open (no modal run,
  // which the scripted host would refuse).
  auto modeless = make_ref<ListDialog<TBDIALOGWINDOW>>(false);
  Window::construct(*modeless, nullptr);
  modeless->SHOW();
  EXPECT_TRUE(modeless->visible());
  modeless->DESTROY();

  // A modal dialog that has begun to close shows nothing and runs no loop.
  auto closing = make_ref<TBDIALOGWINDOW>(true);
  Window::construct(*closing, nullptr);
  closing->CLOSE();
  closing->SHOW();
  EXPECT_FALSE(closing->visible());
}

TEST(DialogShow, DataDialogsAreModalUnlessBuiltModelessAndStateThreeCentres) {
  ScriptedHost host;
  HostGuard guard{host};
  auto owner = make_ref<Window>();
  owner->set_geometry({0, 0}, {640, 480});

  auto d = make_ref<ListDialog<TBDATADIALOG>>(true);
  Window::construct(*d, owner);
  d->set_geometry({5, 5}, {200, 100});
  quim::gui::Point where;
  host.answer_modal([&](Window& w) {
    where = w.origin();
    w.key_up(vk::ESCAPE);  // Esc closes a data dialog
    return Usual();
  });
  d->send(Symbol("SHOW"), {Usual(3L)});
  EXPECT_EQ(where, (quim::gui::Point{220, 190}));
  EXPECT_TRUE(d->destroyed());

  auto plain = make_ref<ListDialog<TBDATADIALOG>>(true);
  Window::construct(*plain, owner);
  plain->set_geometry({5, 5}, {200, 100});
  host.answer_modal([&](Window& w) {
    where = w.origin();
    quim::gui::Driver(w).click("ENDDIALOG");
    return Usual();
  });
  plain->SHOW(0);
  EXPECT_EQ(where, (quim::gui::Point{5, 5}));
  EXPECT_TRUE(plain->destroyed());
  EXPECT_EQ(host.pending(), 0u);

  auto modeless = make_ref<ListDialog<TBDATADIALOG>>(false);
  Window::construct(*modeless, owner);
  modeless->SHOW();
  EXPECT_TRUE(modeless->visible());
  modeless->DESTROY();
  modeless->SHOW();  // a closed dialog stays closed
  EXPECT_FALSE(modeless->visible());
}

TEST(DialogEvents, ListSelectionsAndClicksReachTheirHooks) {
  ScriptedHost host;
  HostGuard guard{host};
  auto dw = make_ref<ListDialog<TBDIALOGWINDOW>>(false);
  auto dd = make_ref<ListDialog<TBDATADIALOG>>(false);
  Window::construct(*dw, nullptr);
  Window::construct(*dd, nullptr);
  for (Window* w : {static_cast<Window*>(dw.get()), static_cast<Window*>(dd.get())}) {
    w->SHOW();
    quim::gui::Driver d(*w);
    d.select("NAMES", 1).select("KIND", 0);
    w->mouse_down(&d.control("NAMES"), 3, 3);
    w->mouse_down(&d.control("NAMES"), 3, 3, quim::gui::MouseButton::Right);  // no click of a list
    w->mouse_down(&d.control("AMOUNT"), 3, 3);
  }
  EXPECT_EQ(dw->log, "select NAMES select KIND click NAMES ");
  EXPECT_EQ(dd->log, dw->log);
  dw->DESTROY();
  dd->DESTROY();
}

TEST(DialogServices, ByNameServerLabelFrameAndControlValues) {
  ScriptedHost host;
  HostGuard guard{host};
  auto owner = make_ref<Window>();
  auto dd = make_ref<ListDialog<TBDATADIALOG>>(false);
  Window::construct(*dd, owner);
  Ref<Object> server = make_ref<Window>();  // any object serves as a server here
  EXPECT_TRUE(dd->send(Symbol("USE"), {Usual(server)}).as_logic());
  EXPECT_EQ(dd->get(Symbol("SERVER")).as_object().get(), server.get());
  EXPECT_EQ(dd->get(Symbol("OWNER")).as_object().get(), owner.get());
  dd->set(Symbol("CAPTION"), Usual("New Batch"));
  EXPECT_EQ(dd->caption(), "New Batch");
  dd->set(Symbol("HYPERLABEL"), Usual(Ref<Object>(quim::data::make_label(Symbol("NB"), "New Batch", "A new batch"))));
  EXPECT_EQ(dd->HYPERLABEL()->caption(), "New Batch");
  EXPECT_THROW(dd->set(Symbol("HYPERLABEL"), Usual("text")), std::invalid_argument);
  dd->send(Symbol("ENABLESYSTEMMENU"), {Usual(false)});
  EXPECT_FALSE(dd->system_menu());
  EXPECT_TRUE(dd->send(Symbol("VIEWAS"), {Usual(Symbol("FORMVIEW"))}).as_logic());
  EXPECT_TRUE(dd->send(Symbol("DISABLE")).as_logic());
  EXPECT_FALSE(dd->enabled());
  dd->ENABLE();

  // Control values by the control's name, in both dialog bases.
  auto dw = make_ref<ListDialog<TBDIALOGWINDOW>>(false);
  Window::construct(*dw, nullptr);
  for (Window* w : {static_cast<Window*>(dw.get()), static_cast<Window*>(dd.get())}) {
    w->set(Symbol("AMOUNT"), Usual(1250L));
    EXPECT_EQ(w->control(Symbol("AMOUNT"))->value().as_long(), 1250);
    EXPECT_EQ(w->get(Symbol("AMOUNT")).as_long(), 1250);
    EXPECT_ANY_THROW(w->get(Symbol("NOSUCHFIELD")));
  }
  EXPECT_FALSE(dw->send(Symbol("ISVISIBLE")).as_logic());
  dw->DESTROY();
  dd->DESTROY();
}

}  // namespace
