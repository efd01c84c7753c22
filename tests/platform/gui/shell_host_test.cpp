#include <gtest/gtest.h>

#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/gui/shell_window.h"
#include "platform/gui/timer.h"
#include "platform/gui/units.h"

namespace {

using namespace quim::gui;
using namespace std::chrono_literals;
using quim::rt::make_ref;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;

// A child window that logs its activation, resize and close events.
class LoggedWindow : public Window {
 public:
  explicit LoggedWindow(std::string tag, std::vector<std::string>& log) : tag_(std::move(tag)), log_(log) {}
  const quim::rt::ClassInfo& class_info() const override { return Window::klass(); }
  void INIT() override {
    add_control(make_ref<Control>(ControlKind::Edit, "CODE"));
    add_control(make_ref<Control>(ControlKind::Edit, "NAME"));
  }
  bool QUERYCLOSE() override { return may_close; }
  bool may_close = true;

 protected:
  void on_activate(const Event&) override { log_.push_back(tag_ + " activate"); }
  void on_deactivate(const Event&) override { log_.push_back(tag_ + " deactivate"); }
  void on_resize(const Event& e) override {
    log_.push_back(tag_ + " resize " + std::to_string(e.width) + "x" + std::to_string(e.height));
  }

 private:
  std::string tag_;
  std::vector<std::string>& log_;
};

struct ShellTest : ::testing::Test {
  void SetUp() override {
    shell = make_ref<ShellWindow>();
    Window::construct(*shell, nullptr);
    shell->SHOW();
  }
  void TearDown() override { shell->DESTROY(); }
  Ref<LoggedWindow> child(const char* tag) {
    auto w = make_ref<LoggedWindow>(tag, log);
    Window::construct(*w, shell);
    w->SHOW();
    return w;
  }
  ScriptedHost h;
  HostGuard g{h};
  Ref<ShellWindow> shell;
  std::vector<std::string> log;
};

TEST_F(ShellTest, ChildrenActivateInTurnAndGetTheirFocusBack) {
  auto a = child("A");
  auto b = child("B");
  EXPECT_EQ(shell->children(), (std::vector<Window*>{a.get(), b.get()}));
  EXPECT_EQ(shell->window_kind(), WindowKind::Shell);
  // A child that appears is the active one: what is typed goes to it.
  EXPECT_EQ(log, (std::vector<std::string>{"A activate", "A deactivate", "B activate"}));
  EXPECT_EQ(shell->active_child(), b.get());
  log.clear();

  shell->activate_child(*a);
  a->set_focus(a->control(Symbol("NAME")));
  shell->activate_child(*b);
  EXPECT_EQ(h.current(), b.get());
  shell->activate_child(*a);
  EXPECT_EQ(log, (std::vector<std::string>{"B deactivate", "A activate", "A deactivate", "B activate",
                                           "B deactivate", "A activate"}));
  EXPECT_EQ(a->focused()->name(), Symbol("NAME"));
  EXPECT_TRUE(a->active());
  EXPECT_FALSE(b->active());

  a->resize({400, 300});
  EXPECT_EQ(log.back(), "A resize 400x300");
  EXPECT_EQ(a->size(), (Dimension{400, 300}));

  a->DESTROY();  // a destroyed child leaves the shell and is no longer active
  EXPECT_EQ(shell->children(), (std::vector<Window*>{b.get()}));
  EXPECT_EQ(shell->active_child(), nullptr);
  EXPECT_EQ(h.current(), shell.get());
}

TEST_F(ShellTest, CloseAllAsksEachChildAndStatusTextsReachTheShell) {
  auto a = child("A");
  auto b = child("B");
  b->may_close = false;
  EXPECT_FALSE(shell->close_all_children());
  EXPECT_TRUE(a->destroyed());
  EXPECT_FALSE(b->destroyed());

  b->status_message("Saving...");
  EXPECT_EQ(shell->status_message_text(), "Saving...");
  EXPECT_EQ(h.current_status(), "Saving...");
  shell->add_status_item(Symbol("SBUSER"), 64);
  EXPECT_TRUE(shell->set_status_item(Symbol("SBUSER"), "ADMIN"));
  EXPECT_FALSE(shell->set_status_item(Symbol("SBNONE"), "x"));
  EXPECT_EQ(shell->status_item(Symbol("SBUSER"))->text, "ADMIN");
  // Destroying the shell takes its children down, asking none.
  shell->DESTROY();
  EXPECT_TRUE(b->destroyed());
}

TEST_F(ShellTest, TheWindowMenuListsTheChildren) {
  auto window_menu = make_ref<Menu>();
  window_menu->append(101, Symbol("CASCADE"), "&Cascade");
  window_menu->append(102, Symbol("CLOSEALL"), "Close  &All");
  auto bar = make_ref<Menu>();
  bar->append_submenu(window_menu, "&Window");
  shell->set_menu(bar);
  shell->set_window_list_menu(window_menu);
  auto a = child("A");
  a->set_caption("Sales Entry");
  auto b = child("B");
  b->set_caption("Party List");
  shell->activate_child(*b);
  ASSERT_EQ(window_menu->count(), 4u);
  EXPECT_EQ(window_menu->at(2)->caption, "&1 Sales Entry");
  EXPECT_EQ(window_menu->at(3)->caption, "&2 Party List");
  EXPECT_TRUE(window_menu->at(3)->checked);

  EXPECT_TRUE(bar->choose(ShellWindow::kWindowListFirstId));  // "&1": activates A
  EXPECT_EQ(shell->active_child(), a.get());
  EXPECT_TRUE(window_menu->at(2)->checked);
  EXPECT_FALSE(window_menu->at(3)->checked);
  a->DESTROY();
  ASSERT_EQ(window_menu->count(), 3u);
  EXPECT_EQ(window_menu->at(2)->caption, "&1 Party List");
}

TEST(Timers, FireOnTheScriptedClockAndStopWithTheirWindow) {
  ScriptedHost h;
  HostGuard g(h);
  auto w = make_ref<Window>();
  Window::construct(*w, nullptr);
  int ticks = 0, once = 0;
  const int rep = start_timer(*w, 4s, [&](Window&) { ++ticks; });
  start_timer(
      *w, 1s, [&](Window&) { ++once; }, false);
  EXPECT_EQ(h.advance(10s), 3);  // the one-shot at 1 s, the repeating one at 4 s and 8 s
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(timers().size(), 1u);

  // A callback may stop its own timer.
  int self_stop = 0;
  int id = 0;
  id = start_timer(*w, 1s, [&](Window&) {
    ++self_stop;
    stop_timer(id);
  });
  h.advance(5s);
  EXPECT_EQ(self_stop, 1);
  EXPECT_EQ(ticks, 3);  // the repeating one at 12 s

  w->DESTROY();  // the window's timers end with it
  EXPECT_TRUE(timers().empty());
  EXPECT_FALSE(fire_timer(rep));
  EXPECT_EQ(h.advance(10s), 0);
  EXPECT_EQ(ticks, 3);
}

TEST(Timers, ATimerOfAFreedWindowCallsNothing) {
  int ticks = 0;
  int id;
  {
    auto w = make_ref<Window>();
    Window::construct(*w, nullptr);
    id = start_timer(*w, 1s, [&](Window&) { ++ticks; });
    ASSERT_TRUE(fire_timer(id));
  }  // freed without DESTROY
  EXPECT_FALSE(fire_timer(id));
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(stop_timer(id));  // already dropped
}

TEST(StandardDialogs, ScriptedAnswersAndCancels) {
  ScriptedHost h;
  HostGuard g(h);
  FileDialogRequest req{"Output File", {{"Print files (*.PRN)", "*.PRN"}}, "/tmp/co", "REPORT.PRN"};
  h.answer_file_save(std::string("/tmp/co/OUT.PRN")).answer_file_open(std::nullopt).answer_folder("/mnt/usb");
  h.answer_font(FontChoice{"Courier New", 10, true}).answer_print(PrintChoice{"LPT1", 2, 3, 5});
  h.answer_printer_setup(std::nullopt);
  EXPECT_EQ(host().file_save_dialog(nullptr, req), (FileChoice{"/tmp/co/OUT.PRN", 0}));
  EXPECT_EQ(host().file_open_dialog(nullptr, req), std::nullopt);  // cancelled
  EXPECT_EQ(host().folder_dialog(nullptr, {"Transfer folder", ""}), "/mnt/usb");
  EXPECT_EQ(host().font_dialog(nullptr, {})->family, "Courier New");
  EXPECT_EQ(host().print_dialog(nullptr, {}), (PrintChoice{"LPT1", 2, 3, 5}));
  EXPECT_EQ(host().printer_setup_dialog(nullptr, {}), std::nullopt);
  ASSERT_EQ(h.dialogs().size(), 6u);
  EXPECT_EQ(h.dialogs()[0].file.filters[0].pattern, "*.PRN");
  EXPECT_EQ(h.dialogs()[2].title, "Transfer folder");
  EXPECT_EQ(h.pending(), 0u);

  // Unscripted, or scripted for another kind of dialog: the test fails at once.
  EXPECT_THROW(host().file_open_dialog(nullptr, req), UnscriptedModal);
  h.answer_folder("/x");
  try {
    host().file_open_dialog(nullptr, req);
    FAIL() << "a file dialog answered by a folder script";
  } catch (const UnscriptedModal& e) {
    EXPECT_NE(std::string(e.what()).find("Output File"), std::string::npos);
  }
}

TEST(StandardDialogs, AFileAnswerKeepsTheFilterOpenedWithUnlessTheUserSelectedAnother) {
  ScriptedHost h;
  HostGuard g(h);
  FileDialogRequest req{"Save As", {{"Output File", "*.PRN"}, {"Text", "*.TXT"}}, "/tmp/co", ""};
  req.filter = 1;
  h.answer_file_save(std::string("/tmp/co/A")).answer_file_save(std::string("/tmp/co/B"), 0);
  EXPECT_EQ(host().file_save_dialog(nullptr, req), (FileChoice{"/tmp/co/A", 1}));
  EXPECT_EQ(host().file_save_dialog(nullptr, req), (FileChoice{"/tmp/co/B", 0}));
  EXPECT_EQ(h.dialogs()[0].file.filter, 1u);
}

TEST(StandardDialogs, TheBaseHostCancelsAndOffersSafeDefaults) {
  struct Bare : Host {
    int message_box(Window*, std::string_view, std::string_view, int) override { return id::OK; }
    Usual run_modal(Window&) override { return {}; }
    void status_text(std::string_view) override {}
    Clock::time_point now() const override { return {}; }
  } bare;
  EXPECT_EQ(bare.file_open_dialog(nullptr, {}), std::nullopt);
  EXPECT_EQ(bare.font_dialog(nullptr, {}), std::nullopt);
  EXPECT_EQ(bare.screen_width(), 800);
  EXPECT_EQ(bare.screen_height(), 600);
  EXPECT_FALSE(bare.start_calculator());
}

TEST(HostServices, PumpCalculatorWaitPointerAndScreen) {
  ScriptedHost h;
  HostGuard g(h);
  bool quit = false;
  h.on_process_events([&] { quit = true; });
  int rounds = 0;
  while (!quit && rounds < 100) {
    ++rounds;
    host().process_events();  // a long run letting the user press Quit
  }
  EXPECT_EQ(rounds, 1);
  EXPECT_EQ(h.events_processed(), 1);
  EXPECT_TRUE(host().start_calculator());
  h.set_calculator_available(false);
  EXPECT_FALSE(host().start_calculator());
  EXPECT_EQ(h.calculators_started(), 1);
  host().wait_pointer(nullptr, true);
  EXPECT_TRUE(h.wait_pointer_on(nullptr));
  host().wait_pointer(nullptr, false);
  EXPECT_FALSE(h.wait_pointer_on(nullptr));
  h.set_screen_size(1280, 1024);
  EXPECT_EQ(host().screen_width(), 1280);
}

TEST(Modal, ADialogEndsWithItsResult) {
  ScriptedHost h;
  HostGuard g(h);
  auto dlg = make_ref<Window>();
  Window::construct(*dlg, nullptr);
  dlg->set_window_kind(WindowKind::Dialog);
  dlg->add_control(make_ref<Control>(ControlKind::CheckBox, "ALL"));
  bool was_modal = false;
  h.answer_modal([&](Window& w) {
    was_modal = w.modal();
    Driver(w).set_value("ALL", Usual(true));
    w.end_dialog(Usual(42L));
    return Usual();  // nil: the result the dialog ended with
  });
  EXPECT_EQ(dlg->show_modal().as_long(), 42);
  EXPECT_TRUE(was_modal);
  EXPECT_FALSE(dlg->modal());
  EXPECT_TRUE(dlg->control(Symbol("ALL"))->value().as_logic());
  EXPECT_TRUE(dlg->destroyed());
}

// Collects the changes a renderer would be told of.
struct Recorder : WindowObserver {
  std::vector<std::pair<ChangeKind, std::string>> seen;
  void model_changed(const Change& c) override {
    seen.emplace_back(c.kind, c.control ? c.control->name().name() : std::string());
  }
};

TEST(Observer, EveryModelChangeIsReported) {
  auto w = make_ref<Window>();
  Window::construct(*w, nullptr);
  Recorder r;
  w->add_observer(&r);
  auto code = make_ref<Control>(ControlKind::Edit, "CODE");
  w->add_control(code);
  w->add_control(make_ref<Control>(ControlKind::Edit, "NAME"));
  w->SHOW();
  code->set_value(Usual("A1"));
  code->set_caption("Code");
  code->set_enabled(false);
  code->set_enabled(false);  // no change, no report
  code->set_geometry({10, 20}, {80, 22});
  w->set_focus(w->control(Symbol("NAME")));
  auto bar = make_ref<Menu>();
  bar->append(1, Symbol("TBOK"), "&Ok");
  w->set_menu(bar);
  bar->check_item(1);
  w->set_caption("Party");
  w->remove_control(*code);
  using K = ChangeKind;
  const std::vector<std::pair<K, std::string>> want = {{K::ControlAdded, "CODE"},
                                                       {K::ControlAdded, "NAME"},
                                                       {K::WindowVisible, ""},
                                                       {K::Focus, "CODE"},
                                                       {K::Value, "CODE"},
                                                       {K::Caption, "CODE"},
                                                       {K::Enabled, "CODE"},
                                                       {K::Geometry, "CODE"},
                                                       {K::Focus, "NAME"},
                                                       {K::Menu, ""},
                                                       {K::Menu, ""},
                                                       {K::WindowCaption, ""},
                                                       {K::ControlRemoved, "CODE"}};
  EXPECT_EQ(r.seen, want);
  EXPECT_EQ(code->owner(), nullptr);
  w->remove_observer(&r);
  w->set_caption("quiet");
  EXPECT_EQ(r.seen.size(), want.size());
  w->DESTROY();
}

TEST(DialogUnits, OneFixedConversionAndTheFlip) {
  struct Case {
    int du, px_x, px_y;
  } cases[] = {{0, 0, 0}, {4, 6, 7}, {8, 12, 13}, {61, 92, 99}, {32, 48, 52}, {-4, -6, -7}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.du);
    EXPECT_EQ(du_to_px_x(k.du), k.px_x);
    EXPECT_EQ(du_to_px_y(k.du), k.px_y);
  }
  EXPECT_EQ(px_to_du_x(92), 61);
  // A control 10 du from the top of a 200-pixel canvas, 14 du high.
  auto [o, s] = from_template({7, 10, 50, 14}, 200);
  EXPECT_EQ(s, (Dimension{75, 23}));
  EXPECT_EQ(o, (Point{11, 200 - 16 - 23}));
  const TopLeftRect back = to_top_left(o, s, 200);
  EXPECT_EQ(back.top, 16);
  EXPECT_EQ(back.left, 11);
}

}  // namespace

namespace {

TEST(Driver, ReadsBackWhatTheWindowShowsAndRefusesUnknownNames) {
  ScriptedHost h;
  HostGuard g(h);
  auto w = make_ref<Window>();
  Window::construct(*w, nullptr);
  w->set_caption("Party");
  auto code = make_ref<Control>(ControlKind::Edit, "CODE");
  code->set_geometry({10, 40}, {80, 22});
  w->add_control(code);
  w->add_control(make_ref<Control>(ControlKind::CheckBox, "ACTIVE"));
  auto ok = make_ref<Control>(ControlKind::PushButton, "OK", "&Ok");
  w->add_control(ok);
  auto bar = make_ref<Menu>();
  auto file = make_ref<Menu>();
  file->append(22935, Symbol("TBOK"), "&Ok");
  file->append(22936, Symbol("TBCANCEL"), "&Cancel");
  bar->append_submenu(file, "&Exit", 22934, Symbol("_EXIT"));
  w->set_menu(bar);
  w->SHOW();

  Driver d(*w);
  d.type("CODE", "P01").set_value("ACTIVE", Usual(true)).focus("OK");
  bar->disable_item(22936);
  bar->check_item(22935);
  EXPECT_EQ(d.text("CODE"), "P01");
  EXPECT_EQ(d.text("ACTIVE"), "T");
  EXPECT_EQ(d.focus(), "OK");
  EXPECT_EQ(d.caption("OK"), "&Ok");
  EXPECT_EQ(d.origin("CODE"), (Point{10, 40}));
  EXPECT_EQ(d.size("CODE"), (Dimension{80, 22}));
  EXPECT_TRUE(d.menu_checked("TBOK"));
  EXPECT_FALSE(d.menu_enabled("TBCANCEL"));
  EXPECT_FALSE(d.choose("TBCANCEL"));
  EXPECT_THROW(d.text("NOSUCH"), std::out_of_range);
  EXPECT_THROW(d.menu_enabled("NOSUCH"), std::out_of_range);
  EXPECT_THROW(d.grid_rows("CODE"), std::out_of_range);  // not a grid
  w->DESTROY();
}

}  // namespace
