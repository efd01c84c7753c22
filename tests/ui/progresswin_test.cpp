#include <gtest/gtest.h>

#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/runtime/codeblock.h"
#include "ui/dialogs/passworddlg.h"
#include "ui/dialogs/progresswin.h"
#include "ui/dialogs/waitwin.h"
#include "ui/windows/datawindow.h"
#include "util/tablestate.h"

namespace {

using namespace quim::ui;
using quim::gui::Driver;
using quim::gui::HostGuard;
using quim::gui::ScriptedHost;
using quim::gui::Window;
using quim::rt::ClassInfo;
using quim::rt::make_ref;
using quim::rt::Object;
using quim::rt::Ref;
using quim::rt::Usual;
namespace id = quim::gui::id;

Ref<SCROLLBARPROCESS> progress(Ref<Window> owner) {
  auto w = make_ref<SCROLLBARPROCESS>();
  Window::construct(*w, owner);
  return w;
}

// Each control's font and alignment as the window builds it: none keeps
// the window's own font.
struct Look {
  const char* control;
  std::optional<quim::gui::Font> font;
  quim::gui::TextAlignment alignment = quim::gui::TextAlignment::Default;
};

void expect_looks(Window& w, std::initializer_list<Look> looks) {
  for (const Look& l : looks) {
    SCOPED_TRACE(l.control);
    const auto& c = w.control_or_throw(quim::rt::Symbol(l.control));
    EXPECT_EQ(c.font(), l.font);
    EXPECT_EQ(c.alignment(), l.alignment);
  }
}

TEST(ProgressWaitAndPasswordWindows, DrawTheirLinesAndButtonsInTheirOwnFonts) {
  ScriptedHost host;
  HostGuard guard{host};
  using quim::gui::Font;
  constexpr auto centre = quim::gui::TextAlignment::Centre;
  const Font sans{"MS Sans Serif", 8, true};
  const Font microsoft{"Microsoft Sans Serif", 8, true};
  auto owner = make_ref<TBDATAWINDOW>();
  Window::construct(*owner, nullptr);
  auto p = progress(owner);
  expect_looks(*p, {{"SUBTITLE", sans, centre},
                    {"EXTRATITLE", sans, centre},
                    {"PERCENTAGETITLE", sans, centre},
                    {"PROCESSBAR", std::nullopt},
                    {"OK", sans},
                    {"PBABORT", sans}});
  auto w = make_ref<WAITWINDOW>();
  Window::construct(*w, nullptr);
  expect_looks(*w, {{"WAITMESSAGE", sans, centre},
                    {"MESSAGE1", sans, centre},
                    {"MESSAGE2", sans, centre},
                    {"MESSAGE3", sans, centre},
                    {"WAITQUIT", std::nullopt}});
  auto d = make_ref<PASSWORDDIALOG>();
  Window::construct(*d, nullptr);
  expect_looks(*d, {{"MPASSWORD", std::nullopt}, {"OK", microsoft}, {"QUIT", microsoft}});
  p->DESTROY();
  w->DESTROY();
  d->DESTROY();
  owner->DESTROY();
}

TEST(ProgressWindow, CallerDrivenUpdatesAndFinish) {
  ScriptedHost host;
  HostGuard guard{host};
  auto owner = make_ref<TBDATAWINDOW>();
  Window::construct(*owner, nullptr);
  auto w = progress(owner);
  w->CAPTION("Exporting");
  w->SHOW({}, {});
  Driver d(*w);
  EXPECT_FALSE(owner->enabled());
  EXPECT_EQ(d.text("PERCENTAGETITLE"), "0%");
  EXPECT_EQ(d.text("SUBTITLE"), "");
  EXPECT_TRUE(d.visible("OK"));
  EXPECT_FALSE(d.visible("PBABORT"));
  EXPECT_EQ(d.origin("OK").x, (w->size().width - d.size("OK").width) / 2);
  // OK cannot end the run before the caller says it is over.
  EXPECT_FALSE(d.enabled("OK"));
  const int pumps = host.events_processed();
  w->UPDATEVALUE(1, 7, "Please Wait", false, {}, "Creating Files...");
  EXPECT_EQ(d.text("PERCENTAGETITLE"), "[ 14.29% ]");
  EXPECT_EQ(w->bar().position(), 142);
  EXPECT_EQ(w->caption(), "14.29% Exporting");
  EXPECT_EQ(d.text("SUBTITLE"), "Please Wait");
  EXPECT_EQ(d.text("EXTRATITLE"), "Creating Files...");
  EXPECT_GT(host.events_processed(), pumps);
  // No percentage: bar, line and title stay; an empty sub-title too.
  w->UPDATEVALUE(6, 7, "", true);
  EXPECT_EQ(d.text("PERCENTAGETITLE"), "[ 14.29% ]");
  EXPECT_EQ(d.text("SUBTITLE"), "Please Wait");
  EXPECT_EQ(d.text("EXTRATITLE"), "");
  w->UPDATEVALUE(3, 0);
  EXPECT_EQ(d.text("PERCENTAGETITLE"), "[ 0.00% ]");
  w->FINISHED();
  d.click("OK");
  EXPECT_TRUE(w->destroyed());
  EXPECT_TRUE(owner->enabled());
  // Updates to the closed window change nothing and do not fail.
  EXPECT_TRUE(w->UPDATEVALUE(7, 7, "late"));
  owner->DESTROY();
}

TEST(ProgressWindow, BlockRunsAndQuitOnlySetsTheFlag) {
  ScriptedHost host;
  HostGuard guard{host};
  auto owner = make_ref<TBDATAWINDOW>();
  Window::construct(*owner, nullptr);
  auto w = progress(owner);
  int steps = 0;
  bool ok_seen_hidden = false;
  bool owner_disabled = false;
  host.answer_box(id::NO, "Abort").answer_box(id::YES, "Abort");
  auto block = quim::rt::make_block([&](std::span<const Usual> a) {
    auto& win = dynamic_cast<SCROLLBARPROCESS&>(*a[0].as_object());
    ok_seen_hidden = !Driver(win).visible("OK") && Driver(win).visible("PBABORT");
    owner_disabled = !owner->enabled();
    for (int i = 1; i <= 4 && win.ISOK; ++i) {
      ++steps;
      win.UPDATEVALUE(i, 4);
      if (i == 1) win.PBABORT();  // No: goes on
      if (i == 2) win.PBABORT();  // Yes: the run stops itself
    }
    return Usual();
  });
  EXPECT_TRUE(w->SHOW({}, Usual(block), {}, {}, {}, {}, true));
  EXPECT_TRUE(ok_seen_hidden);
  EXPECT_TRUE(owner_disabled);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(w->ISOK);
  EXPECT_TRUE(w->destroyed());
  EXPECT_TRUE(owner->enabled());
  owner->DESTROY();
}

class Report : public Object {
 public:
  static const ClassInfo& klass() {
    static const ClassInfo c = ClassInfo("WAITTESTREPORT").method("WAITQUIT", [](Object& o, std::span<const Usual>) {
      ++static_cast<Report&>(o).quits;
      return Usual();
    });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  int quits = 0;
};

TEST(WaitWindow, LinesAndQuitWithAndWithoutAnAttachedObject) {
  ScriptedHost host;
  HostGuard guard{host};
  auto report = make_ref<Report>();
  auto w = make_ref<WAITWINDOW>();
  Window::construct(*w, nullptr);
  w->attach(Usual(Ref<Object>(report)));
  w->SHOW();
  Driver d(*w);
  EXPECT_EQ(d.caption("WAITMESSAGE"), "Please Wait...");
  EXPECT_EQ(w->MESSAGE1(), "");
  EXPECT_EQ(w->MESSAGE3(), "");
  w->MESSAGE1("Generating records");
  EXPECT_EQ(w->MESSAGE1(), "Generating records");
  w->CAPTIONOFBUTTON("Stop");
  EXPECT_EQ(d.caption("WAITQUIT"), "Stop");
  d.click("WAITQUIT");
  EXPECT_EQ(report->quits, 1);
  EXPECT_FALSE(w->CONTINUE);
  EXPECT_FALSE(d.visible("WAITQUIT"));
  EXPECT_FALSE(w->destroyed());
  w->DESTROY();

  auto plain = make_ref<WAITWINDOW>();
  Window::construct(*plain, nullptr);
  plain->SHOW();
  Driver(*plain).click("WAITQUIT");
  EXPECT_TRUE(plain->destroyed());
}

Ref<PASSWORDDIALOG> password(std::string first, std::string second) {
  auto d = make_ref<PASSWORDDIALOG>();
  Window::construct(*d, nullptr);
  d->set_passwords(std::move(first), std::move(second));
  return d;
}

TEST(PasswordDialog, MatchesByLevelAndAsksAgainOnAWrongEntry) {
  ScriptedHost host;
  HostGuard guard{host};
  struct Case {
    const char* first;
    const char* second;
    const char* typed;
    int level;
  };
  const Case cases[] = {
      {"secret", "other", "  SeCrEt ", 1},
      {"secret", "other", "other", 2},
      {"", "other", "", 1},  // an empty first password matches an empty entry
      {"same", "same", "same", 1},
  };
  for (const Case& c : cases) {
    auto d = password(c.first, c.second);
    host.answer_modal([&](Window& win) {
      Driver(win).type("MPASSWORD", c.typed).click("OK");
      return Usual();
    });
    EXPECT_TRUE(d->SHOW(Usual())) << c.typed;
    EXPECT_EQ(d->level(), c.level) << c.typed;
    EXPECT_EQ(d->PASSWORD2OK, c.level == 2);
  }
  // Wrong, retry, right.
  auto d = password("secret", "");
  host.answer_box(id::RETRY, "Invalid PassWord");
  host.answer_modal([&](Window& win) {
    Driver dr(win);
    dr.type("MPASSWORD", "wrong").click("OK");
    EXPECT_FALSE(win.destroyed());
    EXPECT_EQ(dr.focus(), "MPASSWORD");
    dr.type("MPASSWORD", "secret").click("OK");
    return Usual();
  });
  EXPECT_TRUE(d->SHOW(Usual()));
  EXPECT_EQ(host.boxes().back().caption, "Warning");
  // Wrong then Cancel, and Quit: no level.
  auto e = password("secret", "");
  host.answer_box(id::CANCEL, "Invalid PassWord");
  host.answer_modal([&](Window& win) {
    Driver(win).type("MPASSWORD", "wrong").click("OK");
    return Usual();
  });
  EXPECT_FALSE(e->SHOW(Usual()));
  EXPECT_EQ(e->level(), 0);
  auto q = password("secret", "");
  host.answer_modal([&](Window& win) {
    Driver(win).type("MPASSWORD", "secret").click("QUIT");
    return Usual();
  });
  EXPECT_FALSE(q->SHOW(Usual()));
  EXPECT_EQ(q->level(), 0);
  // The entry is gone once the dialog has closed.
  EXPECT_EQ(Driver(*q).text("MPASSWORD"), "");
}

TEST(PasswordDialog, StoredFormAndItsWidth) {
  ScriptedHost host;
  HostGuard guard{host};
  // Passwords kept in a scrambled form of 12 characters: the entry is
  // turned into that form and compared; all 12 characters can be typed.
  auto scramble = [](std::string_view typed) {
    std::string s = quim::rt::upper_ascii(typed);
    s.resize(12, ' ');
    for (char& ch : s) ch = static_cast<char>(ch ^ 0x80);
    return s;
  };
  auto d = make_ref<PASSWORDDIALOG>();
  Window::construct(*d, nullptr);
  d->set_passwords(scramble("twelvecharsx"), scramble("b"), scramble);
  EXPECT_EQ(d->entry_limit(), 12u);
  host.answer_modal([&](Window& win) {
    Driver dr(win);
    dr.focus("MPASSWORD").chars("twelvecharsxyz");  // the extra characters are not taken
    EXPECT_EQ(dr.text("MPASSWORD"), "twelvecharsx");
    dr.click("OK");
    return Usual();
  });
  EXPECT_TRUE(d->SHOW(Usual()));
  EXPECT_EQ(d->level(), 1);
}

TEST(PasswordDialog, ServesTheUtilityLibrarysPrompt) {
  ScriptedHost host;
  HostGuard guard{host};
  auto saved = quim::util::services().password_dialog;
  install_password_dialog();
  host.answer_modal([](Window& win) {
    EXPECT_EQ(win.caption(), "Company");
    Driver(win).type("MPASSWORD", "two").click("OK");
    return Usual();
  });
  EXPECT_EQ(quim::util::GETPWD("one", "two", {}, "Company"), "two");
  quim::util::services().password_dialog = saved;
}

}  // namespace
