// The splash screen and the remark window.
#include "ui/dialogs/splash.h"

#include <gtest/gtest.h>

#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/gui/shell_window.h"
#include "platform/gui/timer.h"
#include "platform/os/files.h"
#include "ui/dialogs/textpreview.h"
#include "ui/windows/bitmaps.h"
#include "ui/windows/datawindow.h"

namespace {

using namespace quim;
using gui::Driver;
using gui::HostGuard;
using gui::ScriptedHost;
using gui::Window;
using rt::Ref;
using rt::Usual;

class Identity final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("TESTIDENTITY")
            .access("CAPPNAME", [](rt::Object&) { return Usual("Velmorix"); })
            .access("CVERINFO", [](rt::Object&) { return Usual("Version 1.1.1 July 2001"); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

TEST(Splash, ShowsNameAndVersionOnTopAndClosesAfterASecond) {
  ScriptedHost host;
  HostGuard g{host};
  std::chrono::milliseconds waited{0};
  ui::SplashWait old = ui::set_splash_wait([&](std::chrono::milliseconds d) { waited += d; });
  auto s = ui::SPLASHSCREEN::make(nullptr);
  // Dark purple bold text, centred on a cyan band under the picture.
  const gui::Control& text = *s->SPLASHTEXT;
  EXPECT_EQ(text.background_colour(), (gui::Colour{0, 255, 255}));
  EXPECT_EQ(text.text_colour(), (gui::Colour{64, 0, 64}));
  EXPECT_EQ(text.font(), (gui::Font{"MS Sans Serif", 10, true}));
  EXPECT_EQ(text.alignment(), gui::TextAlignment::Centre);
  EXPECT_FALSE(s->PICTURE->background_colour());
  const int pumps = host.events_processed();
  EXPECT_TRUE(s->SHOWSPLASH(Usual(rt::make_ref<Identity>())));
  EXPECT_EQ(Driver(*s).text("SPLASHTEXT"), "Velmorix\r\nVersion 1.1.1 July 2001");
  EXPECT_EQ(s->window_kind(), gui::WindowKind::BorderlessPopup);
  EXPECT_TRUE(s->topmost);
  EXPECT_EQ(host.events_processed(), pumps + 1);
  EXPECT_EQ(waited, std::chrono::milliseconds(1000));
  EXPECT_FALSE(s->destroyed());
  host.advance(std::chrono::milliseconds(999));
  EXPECT_FALSE(s->destroyed());
  host.advance(std::chrono::milliseconds(1));
  EXPECT_TRUE(s->destroyed());
  ui::set_splash_wait(std::move(old));
}

TEST(MainSplash, StartUpFaceClosesAfterThreeSecondsAndTheAboxBoxWaitsForOk) {
  ScriptedHost host;
  HostGuard g{host};
  std::chrono::milliseconds waited{0};
  ui::SplashWait old = ui::set_splash_wait([&](std::chrono::milliseconds d) { waited += d; });
  auto start = ui::MAINSPLASH::make();
  start->SHOWSPLASH(true, Usual(rt::make_ref<Identity>()));
  EXPECT_EQ(start->caption(), "Velmorix");
  EXPECT_EQ(start->VERSION->caption(), "Velmorix Version 1.1.1 July 2001");
  EXPECT_FALSE(start->PBOK->visible());
  EXPECT_EQ(waited, std::chrono::milliseconds(1000));
  host.advance(std::chrono::milliseconds(2999));
  EXPECT_FALSE(start->destroyed());
  host.advance(std::chrono::milliseconds(1));
  EXPECT_TRUE(start->destroyed());
  // As the about box, with no identity anywhere: the template's text stays.
  auto about = ui::MAINSPLASH::make();
  about->SHOWSPLASH(false);
  EXPECT_EQ(about->VERSION->caption(), "Version");
  EXPECT_TRUE(about->PBOK->visible());
  host.advance(std::chrono::seconds(10));
  EXPECT_FALSE(about->destroyed());
  about->click(*about->PBOK);
  EXPECT_TRUE(about->destroyed());
  ui::set_splash_wait(std::move(old));
}

TEST(MainSplash, TheSupportLinkShowsAnEmptyPreviewWhenTheTextIsMissing) {
  ScriptedHost host;
  HostGuard g{host};
  host.keep_shown_windows();
  auto shell = rt::make_ref<gui::ShellWindow>();
  gui::Window::construct(*shell, {});
  auto saved = ui::framework_services().main_window;
  ui::framework_services().main_window = [&shell]() -> rt::Object* { return shell.get(); };
  auto about = ui::MAINSPLASH::make();
  about->SHOWSPLASH(false);
  gui::Control* link = about->control(rt::Symbol("SUPPORTLINK"));
  ASSERT_NE(link, nullptr);
  ASSERT_FALSE(os::exists_ci(ui::support_text_path()));
  about->click(*link);
  about->DESTROY();
  ui::framework_services().main_window = saved;
  // The preview belongs to the shell: it outlives the splash.
  ASSERT_EQ(shell->children().size(), 1u);
  Ref<Window> preview(shell->children()[0]);
  ASSERT_TRUE(preview->is_instance_of(rt::Symbol("TEXTPREVIEW")));
  EXPECT_EQ(preview->caption(), "Support Information");
  EXPECT_EQ(static_cast<ui::TEXTPREVIEW&>(*preview).text(), "");
  shell->DESTROY();
}

TEST(BackgroundWindow, OnlyAPictureObjectReplacesThePicture) {
  ScriptedHost host;
  HostGuard g{host};
  auto panel = ui::BACKGROUNDWINDOW::make(nullptr);
  EXPECT_EQ(panel->PICTURE->bitmap(), "1113");
  for (const Usual& v : {Usual(), Usual("QUIMBMP2"), Usual(5L)}) {
    panel->SETBITMAP(v);
    EXPECT_EQ(panel->PICTURE->bitmap(), "1113");
  }
  panel->SETBITMAP(Usual(rt::Ref<rt::Object>(ui::make_bitmap(rt::Symbol("QUIMBMP2")))));
  EXPECT_EQ(panel->PICTURE->bitmap(), "QUIMBMP2");
  panel->DESTROY();
}

TEST(RemarkWindow, OkAndPlainEscapeClose) {
  ScriptedHost host;
  HostGuard g{host};
  struct Case {
    unsigned mods;
    bool closes;
  };
  for (const Case& c : {Case{gui::ModNone, true}, Case{gui::ModShift, false}, Case{gui::ModControl, false},
                        Case{gui::ModAlt, false}}) {
    auto w = ui::REMARKWINDOW::make(nullptr);
    w->SHOW();
    Driver(*w).key(gui::vk::ESCAPE, c.mods);
    EXPECT_EQ(w->destroyed(), c.closes) << c.mods;
    w->DESTROY();
  }
  auto w = ui::REMARKWINDOW::make(nullptr);
  EXPECT_EQ(w->caption(), "Enter Remark ");
  host.answer_modal([](Window& win) {
    Driver(win).type("MREMARKS", "Goods received damaged").click("PBOK");
    return Usual();
  });
  w->show_modal();
  EXPECT_TRUE(w->destroyed());
  EXPECT_EQ(w->remark(), "Goods received damaged");
}

}  // namespace
