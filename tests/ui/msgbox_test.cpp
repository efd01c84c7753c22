// Message boxes through the scripted host: layout by the text, placement by
// the owner, the answers of buttons and Escape, the error log, and the
// utility library's boxes routed through them.
#include "ui/dialogs/msgbox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "data/fieldspec.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/gui/shell_window.h"
#include "platform/runtime/settings.h"
#include "ui/dialogs/inputbox.h"
#include "ui/dialogs/multiprogress.h"
#include "ui/dialogs/passworddlg.h"
#include "ui/dialogs/splash.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"

#include "support/temp_dir.h"
#include "support/template_places.h"

namespace {

using namespace quim;
using gui::Driver;
using gui::HostGuard;
using gui::ScriptedHost;
using gui::Window;
using rt::make_ref;
using rt::Ref;
using rt::Usual;
using ui::DLGTEXTBOX;
namespace vk = gui::vk;

// A modal script that presses a key in the box and reads nothing else.
ScriptedHost::ModalScript press(int key, unsigned mods = gui::ModNone) {
  return [key, mods](Window& w) {
    Driver(w).key(key, mods);
    return Usual();
  };
}
ScriptedHost::ModalScript click(const char* button) {
  return [button](Window& w) {
    Driver(w).click(button);
    return Usual();
  };
}

TEST(MessageBoxes, LayoutFollowsTheTextAndTheCaption) {
  ScriptedHost host;
  HostGuard g{host};
  struct Case {
    const char* caption;
    std::string text;
    int width, height;
  };
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += (i ? "\r\n" : "") + std::string("line");
  const Case cases[] = {
      // One line reserves three: 13 x 3 + 5 = 44, plus 22, the button 21 and
      // 20. The width: the title bar's caption (10 points bold, 9 px a
      // character: 45) beside the frame's icon and buttons (140); the text
      // needs less.
      {"Error", "Hello", 185, 107},
      // A caption of 40 characters: 360, plus the frame's 140.
      {"A caption of exactly forty characters...", "Hi", 500, 107},
      // Twenty lines reserve twenty-one: 13 x 21 + 5 + 63.
      {"Error", twenty, 185, 341},
      // Lines ended by a lone LF count as lines too: five and the empty
      // first one, 13 x 6 + 5 + 63.
      {"Error", "one\ntwo\nthree\nfour\nfive", 185, 146},
  };
  for (const Case& c : cases) {
    auto b = ui::TBINFOBOX::make(nullptr, Usual(c.caption), Usual(c.text));
    host.answer_modal([&](Window& w) {
      EXPECT_EQ(w.size(), (gui::Dimension{c.width, c.height})) << c.caption;
      Driver d(w);
      EXPECT_FALSE(d.visible("PBNO"));
      EXPECT_EQ(d.caption("PBYES"), "&Ok");
      EXPECT_EQ(d.origin("PBYES").x, (c.width - 75) / 2 - 1);
      EXPECT_EQ(d.text("CTEXT"), "\r\n" + c.text);
      EXPECT_EQ(d.focus(), "PBYES");
      d.click("PBYES");
      return Usual();
    });
    EXPECT_TRUE(b->SHOWMODAL());
  }
}

TEST(MessageBoxes, EscapeAnswersByTheKind) {
  ScriptedHost host;
  HostGuard g{host};
  struct Case {
    const char* what;
    Ref<DLGTEXTBOX> box;
    unsigned mods;
    bool answer;
  };
  const Case cases[] = {
      {"yes/no with the flag", ui::TBYESNOBOX::make(nullptr, Usual("Q"), Usual("Sure?"), true), gui::ModNone, true},
      {"yes/no", ui::TBYESNOBOX::make(nullptr, Usual("Q"), Usual("Sure?")), gui::ModNone, false},
      {"ok/cancel with the flag", ui::TBOKCANCELBOX::make(nullptr, Usual("Q"), Usual("Go?"), true), gui::ModNone,
       true},
      {"error", ui::TBERRORBOX::make(nullptr, Usual("Bad")), gui::ModNone, false},
      {"kind 14 directly", DLGTEXTBOX::make(nullptr, Usual("W"), Usual("Note"), Usual(14)), gui::ModNone, true},
      {"Esc with Shift", ui::TBYESNOBOX::make(nullptr, Usual("Q"), Usual("Sure?"), true), gui::ModShift, true},
  };
  for (const Case& c : cases) {
    host.answer_modal(press(vk::ESCAPE, c.mods));
    EXPECT_EQ(c.box->SHOWMODAL(), c.answer) << c.what;
    EXPECT_TRUE(c.box->destroyed()) << c.what;
  }
  // Esc with Ctrl is not the box's: it stays until a button answers.
  auto b = ui::TBYESNOBOX::make(nullptr, Usual("Q"), Usual("Sure?"), true);
  host.answer_modal([](Window& w) {
    Driver d(w);
    d.key(vk::ESCAPE, gui::ModControl);
    EXPECT_FALSE(w.destroyed());
    d.click("PBNO");
    return Usual();
  });
  EXPECT_FALSE(b->SHOWMODAL());
}

TEST(MessageBoxes, KindsGiveButtonsAndIcons) {
  ScriptedHost host;
  HostGuard g{host};
  struct Case {
    Usual kind;
    int box_type;
    const char* first;
    const char* second;
    int icon;
  };
  const Case cases[] = {
      {Usual(true), 1, "&Yes", "&No", ui::kIconQuestion},
      {Usual(false), 2, "&Ok", "&Cancel", ui::kIconQuestion},
      {Usual(3), 3, "&Retry", "&Cancel", ui::kIconWarning},
      {Usual(7), 1, "&Yes", "&No", ui::kIconQuestion},
      {Usual(), 1, "&Yes", "&No", ui::kIconQuestion},
      {Usual(16), 16, "&Ok", "&No", ui::kIconError},
  };
  for (const Case& c : cases) {
    auto b = DLGTEXTBOX::make(nullptr, Usual("K"), Usual("t"), c.kind);
    EXPECT_EQ(b->BOXTYPE, c.box_type);
    host.answer_modal([&](Window& w) {
      Driver d(w);
      EXPECT_EQ(d.caption("PBYES"), c.first);
      EXPECT_EQ(d.caption("PBNO"), c.second);
      EXPECT_EQ(static_cast<ui::DLGTEXTBOX&>(w).ICON->resource(), c.icon);
      d.click("PBNO");
      return Usual();
    });
    b->SHOWMODAL();
  }
}

TEST(MessageBoxes, CaptionsAndTextFromLabels) {
  ScriptedHost host;
  HostGuard g{host};
  auto label = data::make_label(rt::Symbol("BADCODE"), "Code", "Code must not be empty");
  auto b = ui::TBERRORBOX::make(nullptr, Usual(label));
  EXPECT_EQ(b->caption(), "Error");
  EXPECT_EQ(b->MESSAGE(), "Code must not be empty");
  auto both = DLGTEXTBOX::make(nullptr, Usual(label), Usual());
  EXPECT_EQ(both->caption(), "Code");
  EXPECT_EQ(both->MESSAGE(), "Code must not be empty");
  auto junk = DLGTEXTBOX::make(nullptr, Usual(42), Usual(42));
  EXPECT_EQ(junk->caption(), "");
  EXPECT_EQ(junk->MESSAGE(), "");
  for (DLGTEXTBOX* x : {static_cast<DLGTEXTBOX*>(b.get()), both.get(), junk.get()}) x->DESTROY();
}

TEST(MessageBoxes, YesNoCaptionsOnButtonsOfTheTemplateSize) {
  ScriptedHost host;
  HostGuard g{host};
  auto b = ui::TBYESNOBOX::make(nullptr, Usual("Error"), Usual("Send an error report?"), false, "Send",
                                "Don't Send");
  host.answer_modal([](Window& w) {
    Driver d(w);
    EXPECT_EQ(d.caption("PBYES"), "Send");
    EXPECT_EQ(d.caption("PBNO"), "Don't Send");
    EXPECT_EQ(d.size("PBYES"), (gui::Dimension{75, 21}));
    // 49 units from 69: its edges fall on 104 and 177 pixels.
    EXPECT_EQ(d.size("PBNO"), (gui::Dimension{73, 21}));
    d.click("PBYES");
    return Usual();
  });
  EXPECT_TRUE(b->SHOWMODAL());
}

TEST(MessageBoxes, PlacementByOwner) {
  ScriptedHost host;
  host.set_screen_size(800, 600);
  HostGuard g{host};
  ui::framework_services().screen_size = [] { return gui::Dimension{800, 600}; };
  // A child window: the owner's lower right, on the screen where the owner
  // is, raised to the screen's bottom edge.
  auto child = make_ref<Window>();
  Window::construct(*child, nullptr);
  child->set_geometry({10, -30}, {500, 300});
  auto b = ui::TBERRORBOX::make(child, Usual("Bad"));
  host.answer_modal([](Window& w) {
    EXPECT_EQ(w.origin(), (gui::Point{10 + 500 - 185 - 6, -30 - 2 + 30}));
    Driver(w).click("PBYES");
    return Usual();
  });
  b->SHOWMODAL();
  // The shell window: centred on the screen, wherever the shell is.
  auto shell = make_ref<gui::ShellWindow>();
  Window::construct(*shell, nullptr);
  shell->set_geometry({4, 8}, {800, 600});
  ui::framework_services().main_window = [shell] { return static_cast<rt::Object*>(shell.get()); };
  auto c = ui::TBERRORBOX::make(shell, Usual("Bad"));
  host.answer_modal([](Window& w) {
    EXPECT_EQ(w.origin(), (gui::Point{(800 - 185) / 2, (600 - 107) / 2}));
    Driver(w).click("PBYES");
    return Usual();
  });
  c->SHOWMODAL();
  // A dialog of its own on the screen: the box over its lower right corner.
  auto dialog = make_ref<Window>();
  dialog->set_window_kind(gui::WindowKind::Dialog);
  Window::construct(*dialog, shell);
  dialog->set_geometry({150, 100}, {400, 300});
  auto e = ui::TBERRORBOX::make(dialog, Usual("Bad"));
  host.answer_modal([](Window& w) {
    EXPECT_EQ(w.origin(), (gui::Point{150 + 400 - 185 - 6, 100 - 2}));
    Driver(w).click("PBYES");
    return Usual();
  });
  e->SHOWMODAL();
  dialog->DESTROY();
  ui::framework_services() = {};
  child->DESTROY();
  shell->DESTROY();
}

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(MessageBoxes, LogErrorBoxWritesOnlyAnExistingLogWhileLoggingIsOn) {
  ScriptedHost host;
  HostGuard g{host};
  test::TempDir dir;
  rt::SettingGuard folder(&rt::RunSettings::default_dir, dir.path());
  const char* text = "Transaction not Saved properly.Please Check the transaction ";
  // No log in the folder: nothing is created, the box still shows.
  host.answer_modal(click("PBYES"));
  auto b = ui::TBLOGERRORBOX::make(nullptr, Usual(text));
  EXPECT_EQ(b->caption(), "Quim Log Error");
  b->SHOWMODAL();
  EXPECT_FALSE(std::filesystem::exists(dir / "QUIMERR.LOG"));
  { std::ofstream(dir / "QUIMERR.LOG") << "earlier\r\n"; }
  {
    rt::SettingGuard off(&rt::RunSettings::error_log, false);
    ui::TBLOGERRORBOX::make(nullptr, Usual(text))->DESTROY();
    EXPECT_EQ(read_all(dir / "QUIMERR.LOG"), "earlier\r\n");
  }
  ui::TBLOGERRORBOX::make(nullptr, Usual(text))->DESTROY();
  const std::string log = read_all(dir / "QUIMERR.LOG");
  EXPECT_TRUE(std::regex_match(log, std::regex("earlier\r\nTransaction not Saved properly\\.Please Check the "
                                               "transaction  [0-9/]{8} [0-9]{2}:[0-9]{2}:[0-9]{2}\r\n")))
      << log;
}

TEST(MessageBoxes, QuestionBoxAsksTheHost) {
  ScriptedHost host;
  HostGuard g{host};
  host.answer_box(gui::id::OK, "Insert Disk").answer_box(gui::id::CANCEL).answer_box(gui::id::RETRY);
  EXPECT_TRUE(ui::QUESTIONBOX(nullptr, "ALERT", "Insert Disk in drive, and then try again.", false, true).SHOW());
  EXPECT_FALSE(ui::QUESTIONBOX(nullptr, "ALERT", "Go?", true).SHOW());
  ui::QUESTIONBOX retry(nullptr, "ALERT", "Insert Disk in drive, and then try again.", false, false);
  EXPECT_EQ(retry.style(), gui::mb::RETRYCANCEL | gui::mb::ICONEXCLAMATION);
  EXPECT_TRUE(retry.SHOW());
  EXPECT_EQ(host.boxes()[0].style, gui::mb::OKCANCEL | gui::mb::ICONQUESTION);
}

TEST(MessageBoxes, UtilityBoxesReachTheProgramsBoxes) {
  ScriptedHost host;
  HostGuard g{host};
  util::BoxHandler old = ui::install_message_boxes();
  std::vector<std::string> seen;
  auto record = [&](bool yes) {
    return [&seen, yes](Window& w) {
      seen.push_back(w.class_name().name() + ":" + w.caption());
      Driver(w).click(yes ? "PBYES" : "PBNO");
      return Usual();
    };
  };
  host.answer_modal(record(true)).answer_modal(record(false)).answer_modal(record(true));
  util::info_box("Information", "Completed");
  EXPECT_FALSE(util::yes_no_box("Update Information", "Update?"));
  util::error_box("Bad");
  EXPECT_EQ(seen, (std::vector<std::string>{"TBINFOBOX:Information", "TBYESNOBOX:Update Information",
                                            "TBERRORBOX:Error"}));
  util::set_box_handler(std::move(old));
}

// The fonts and alignments the boxes and small dialogs give their controls;
// none keeps the window's own font.
TEST(CommonDialogs, TextsAndButtonsInTheirOwnFonts) {
  ScriptedHost host;
  HostGuard g{host};
  using gui::Font;
  using A = gui::TextAlignment;
  const Font microsoft{"Microsoft Sans Serif", 8, true};
  const Font sans{"MS Sans Serif", 8, true};
  const Ref<Window> windows[] = {
      DLGTEXTBOX::make(nullptr, Usual("Note"), Usual("Saved")), ui::INPUTBOX::make(nullptr),
      ui::INPUTBOXCOMBO::make(nullptr),                          ui::MULTISCROLLBARWINDOW::make(nullptr),
      ui::SPLASHSCREEN::make(nullptr),                           ui::REMARKWINDOW::make(nullptr)};
  struct Case {
    std::size_t window;  // in `windows`
    const char* control;
    std::optional<Font> font;
    A alignment;
  };
  const Case cases[] = {
      {0, "CTEXT", microsoft, A::Left},
      {0, "PBYES", {}, A::Default},
      {0, "PBNO", {}, A::Default},
      {1, "CONTROL", {}, A::Default},
      {1, "PBOK", microsoft, A::Default},
      {1, "PBEXIT", microsoft, A::Default},
      {2, "CTEXT", microsoft, A::Default},
      {2, "CONTROL", {}, A::Default},
      {2, "PBOK", microsoft, A::Default},
      {2, "PBEXIT", microsoft, A::Default},
      {3, "MAINTITLE", sans, A::Centre},
      {3, "MAINPERCENTAGETITLE", sans, A::Centre},
      {3, "SUBTITLE", sans, A::Centre},
      {3, "EXTRATITLE", sans, A::Centre},
      {3, "PERCENTAGETITLE", sans, A::Centre},
      {3, "MAINPROCESSBAR", {}, A::Default},
      {3, "OK", sans, A::Default},
      {3, "PBABORT", sans, A::Default},
      {4, "SPLASHTEXT", Font{"MS Sans Serif", 10, true}, A::Centre},
      {5, "MREMARKS", {}, A::Default},
      {5, "PBOK", {}, A::Default},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(windows[c.window]->class_name().name()) + " " + c.control);
    const gui::Control& ctl = windows[c.window]->control_or_throw(rt::Symbol(c.control));
    EXPECT_EQ(ctl.font(), c.font);
    EXPECT_EQ(ctl.alignment(), c.alignment);
  }
  for (const Ref<Window>& w : windows) w->DESTROY();
}

// Each small dialog at its template's size with its controls at their
// places, before anything is worked out at show time.
TEST(CommonDialogs, BuiltAtTheirTemplatePlaces) {
  ScriptedHost host;
  HostGuard g{host};
  {
    auto d = make_ref<ui::PASSWORDDIALOG>();
    Window::construct(*d, nullptr);
    SCOPED_TRACE("PASSWORDDIALOG");
    test::expect_template_places(*d, ui::dialog_font(), 86, 43,
                                 {{"MPASSWORD", {13, 6, 57, 13}}, {"OK", {12, 25, 29, 13}}, {"QUIT", {44, 25, 28, 13}}});
    EXPECT_EQ(d->caption(), "Enter PassWord");
    EXPECT_TRUE(d->control_or_throw(rt::Symbol("MPASSWORD")).password());
    EXPECT_EQ(d->control_or_throw(rt::Symbol("OK")).font(), ui::bold_label_font());
    d->DESTROY();
  }
  {
    // Asked for by a dialog: over the middle of that dialog.
    auto owner = make_ref<Window>();
    owner->set_window_kind(gui::WindowKind::Dialog);
    Window::construct(*owner, nullptr);
    owner->set_geometry({300, 200}, {600, 400});
    auto d = make_ref<ui::PASSWORDDIALOG>();
    Window::construct(*d, owner);
    gui::Point at;
    host.answer_modal([&at](Window& w) {
      at = w.origin();
      Driver(w).click("QUIT");
      return Usual();
    });
    d->SHOW(Usual());
    EXPECT_EQ(at, (gui::Point{300 + (600 - d->size().width) / 2, 200 + (400 - d->size().height) / 2}));
    owner->DESTROY();
  }
  {
    auto b = ui::INPUTBOX::make(nullptr);
    SCOPED_TRACE("INPUTBOX");
    test::expect_template_places(*b, ui::dialog_font(), 71, 34,
                                 {{"CONTROL", {8, 3, 53, 13}}, {"PBOK", {8, 20, 26, 12}}, {"PBEXIT", {35, 20, 27, 12}}});
    EXPECT_EQ(b->caption(), "Input Box");
    b->DESTROY();
  }
  {
    auto b = ui::INPUTBOXCOMBO::make(nullptr);
    SCOPED_TRACE("INPUTBOXCOMBO");
    test::expect_template_places(*b, ui::dialog_font(), 72, 35,
                                 {{"CTEXT", {2, 4, 36, 12}}, {"CONTROL", {39, 3, 25, 19}}, {"PBOK", {8, 20, 26, 12}}});
    b->DESTROY();
  }
  {
    auto b = DLGTEXTBOX::make(nullptr, Usual("Note"), Usual("Saved"));
    SCOPED_TRACE("DLGTEXTBOX");
    test::expect_template_places(*b, gui::Font{"MS Sans Serif", 8}, 128, 50,
                                 {{"CTEXT", {35, 3, 89, 24}}, {"PBYES", {16, 32, 50, 13}}, {"ICON", {4, 5, 21, 20}}});
    b->DESTROY();
  }
  {
    auto w = ui::SPLASHSCREEN::make(nullptr);
    SCOPED_TRACE("SPLASHSCREEN");
    test::expect_template_places(*w, ui::dialog_font(), 236, 183,
                                 {{"PICTURE", {0, 0, 235, 159}}, {"SPLASHTEXT", {0, 160, 235, 22}}});
    EXPECT_EQ(w->caption(), "Velmorix ");
    w->DESTROY();
  }
  {
    auto w = ui::REMARKWINDOW::make(nullptr);
    SCOPED_TRACE("REMARKWINDOW");
    test::expect_template_places(*w, ui::dialog_font(), 323, 45,
                                 {{"MREMARKS", {5, 11, 309, 12}}, {"PBOK", {132, 27, 53, 13}}});
    EXPECT_EQ(w->caption(), "Enter Remark ");
    w->DESTROY();
  }
}

// The message is drawn in bold: it is measured so, and no line is cut.
TEST(MessageBoxes, TheTextIsAsWideAsItsLongestLineInItsOwnFace) {
  ScriptedHost host;
  HostGuard g{host};
  const std::string longest = "Please Enter The Posting A/c Of Cash Discount Amt.";
  auto b = ui::TBERRORBOX::make(nullptr, Usual("Short\r\n" + longest + "\r\nEnd"));
  host.answer_modal([&](Window& w) {
    const gui::Control& text = w.control_or_throw(rt::Symbol("CTEXT"));
    const gui::Dimension line = gui::text_extent(ui::bold_label_font(), longest);
    EXPECT_GE(text.size().width, line.width);
    EXPECT_GE(text.size().height, 4 * line.height);
    // Inside the box, right of the icon.
    const gui::Control& icon = w.control_or_throw(rt::Symbol("ICON"));
    EXPECT_GE(text.origin().x, icon.origin().x + icon.size().width);
    EXPECT_LE(text.origin().x + text.size().width, w.size().width);
    EXPECT_LE(text.origin().y + text.size().height, w.size().height);
    Driver(w).click("PBYES");
    return Usual();
  });
  b->SHOWMODAL();
}

// A text wider than the screen allows (a database's error, the list of
// values that did not fit) is broken into lines that keep the box within
// two thirds of the screen: every word is still there, in order, and a
// word too long for a line (a path) is broken inside, never cut.
TEST(MessageBoxes, ALongTextIsBrokenIntoLinesThatFitTheScreen) {
  ScriptedHost host;
  HostGuard g{host};
  host.set_screen_size(800, 600);
  ui::framework_services().screen_size = [] { return gui::Dimension{800, 600}; };
  struct Restore {
    ~Restore() { ui::framework_services().screen_size = nullptr; }
  } restore;
  std::string words;
  for (int i = 0; i < 60; ++i) words += (i ? " " : "") + std::string("value") + std::to_string(i);
  const std::string path(300, 'x');
  for (const std::string& text : {words, "Short\r\n" + words + "\r\nEnd", path}) {
    auto b = ui::TBERRORBOX::make(nullptr, Usual(text));
    host.answer_modal([&](Window& w) {
      EXPECT_LE(w.size().width, 800 * 2 / 3) << text.substr(0, 20);
      std::string shown = Driver(w).text("CTEXT");
      const gui::Control& c = w.control_or_throw(rt::Symbol("CTEXT"));
      std::size_t lines = 1;
      for (std::size_t at = 0; (at = shown.find("\r\n", at)) != std::string::npos; ++at) ++lines;
      EXPECT_GT(lines, 2u);
      EXPECT_GE(c.size().height, static_cast<int>(lines) * gui::text_extent(ui::bold_label_font(), "X").height);
      // The text as it was given, with breaks where blanks were, or none.
      std::string joined;
      for (std::size_t at = 0; at < shown.size(); ++at) {
        if (shown.compare(at, 2, "\r\n") == 0) {
          joined += text == path ? "" : " ";
          ++at;
        } else {
          joined += shown[at];
        }
      }
      std::string expected = " " + text;
      for (std::size_t at; (at = expected.find("\r\n")) != std::string::npos;) expected.replace(at, 2, " ");
      if (text == path) expected = text;
      EXPECT_EQ(joined, expected);
      Driver(w).click("PBYES");
      return Usual();
    });
    b->SHOWMODAL();
  }
}

}  // namespace
