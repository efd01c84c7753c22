// The node-table viewer over a node table made in a temporary folder, with
// a second server standing for the other stations.
#include "ui/browse/nodeviewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/nodetable.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/gui/timer.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"

#include "support/global_standin.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using data::GLOBALTABLE;
using gui::ScriptedHost;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using ui::TBTABLE;
using ui::VIEWGLOBAL;

// Answers the next message box by its button.
void answer(ScriptedHost& host, std::string caption, const char* button) {
  host.answer_modal([caption, button](gui::Window& w) {
    EXPECT_EQ(w.caption(), caption);
    gui::Driver(w).click(button);
    return Usual();
  });
}

std::string no40(const std::string& digits) { return std::string(40 - digits.size(), '0') + digits; }

class NodeViewerTest : public ::testing::Test {
 protected:
  NodeViewerTest() : dir_guard_(&rt::RunSettings::default_dir, dir_.path() + "/") {
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    settings::set_globalconst(Ref<rt::Object>(make_ref<test::StandInGlobals>()));
    ui::register_node_viewer_classes();
    // Another station has the company open: the viewer's open cleans
    // nothing up.
    data::InitArgs a;
    a.shared = Usual(true);
    other_ = data::open_table<GLOBALTABLE>(a);
    owner_ = make_ref<gui::Window>();
    owner_->set_geometry({0, 0}, {1000, 700});
  }
  ~NodeViewerTest() override {
    if (viewer_ && !viewer_->destroyed()) viewer_->DESTROY();
    other_->CLOSE();
    data::server_services().lock_pause = nullptr;
    settings::set_globalconst({});
  }

  void add(const std::string& kind, const std::string& user, const std::string& sr, const std::string& no) {
    ASSERT_TRUE(other_->APPEND());
    other_->FIELDPUT(Usual("TRNID"), Usual(kind));
    other_->FIELDPUT(Usual("USERID"), Usual(user));
    other_->FIELDPUT(Usual("SR"), Usual(sr));
    other_->FIELDPUT(Usual("NO"), Usual(no));
    other_->COMMITANDUNLOCK();
  }

  Ref<VIEWGLOBAL> open_viewer() {
    Ref<TBTABLE> t = TBTABLE::create(Symbol("VIEWGLOBAL"), owner_);
    viewer_ = rt::ref_cast<VIEWGLOBAL>(t);
    EXPECT_TRUE(viewer_);
    viewer_->SHOW();
    return viewer_;
  }
  std::vector<std::vector<std::string>> shown() { return gui::Driver(*viewer_).grid_rows("BROWSER"); }
  std::string kind_of(std::int64_t recno) {
    other_->GOTO(recno);
    other_->REFRESH();
    return other_->FIELDGET(Usual("TRNID")).str();
  }

  quim::test::TempDir dir_{"nodeviewertest"};
  rt::SettingGuard<std::string> dir_guard_;
  ScriptedHost host_;
  gui::HostGuard host_guard_{host_};
  Ref<GLOBALTABLE> other_;
  Ref<gui::Window> owner_;
  Ref<VIEWGLOBAL> viewer_;
};

TEST_F(NodeViewerTest, RowsReadInWordsInRecordOrder) {
  // A form identity whose counter character has code 131, a pending number,
  // a held code, a free row and a kind the viewer does not know.
  add("A", std::string("WDESK07") + std::string(6, ' ') + "\x81\x83", "GLBMI", no40("SIFORM"));
  add("P", "WDESK07", "SI", no40(""));
  add("M", "WOFFICE2", "PD", no40("PARA500"));
  add("C", "WDESK07", "SI", no40("41"));
  add("X", "WDESK07", "SI", no40("7"));
  auto v = open_viewer();
  EXPECT_EQ(v->caption(), "View Global Table (Machine Id : WDESK07)");
  const auto rows = shown();
  ASSERT_EQ(rows.size(), 5u);
  const std::vector<std::vector<std::string>> want = {
      {"Appending", "WDESK07" + std::string(7, ' ') + "3", "GLBMI", "SIFORM", ""},
      {"Pending", "WDESK07", "SI", "", ""},
      {"Editing", "WOFFICE2", "PD", "PARA500", ""},
      {"Canceled", "WDESK07", "SI", "41", ""},
      {"", "WDESK07", "SI", "7", ""},
  };
  for (std::size_t r = 0; r < want.size(); ++r)
    for (std::size_t c = 0; c < want[r].size(); ++c) {
      std::string got = rows[r][c];
      while (!got.empty() && got.back() == ' ') got.pop_back();
      EXPECT_EQ(got, want[r][c]) << "row " << r + 1 << " column " << c + 1;
    }
  // The accesses keep their widths: the kind 10, the holder 15, the number 40.
  other_->GOTO(1);
  EXPECT_EQ(other_->TRNIDDESC(), "Appending ");
  EXPECT_EQ(other_->USERIDDESC(), "WDESK07" + std::string(7, ' ') + "3");
  EXPECT_EQ(other_->USERIDDESC().size(), 15u);
  EXPECT_EQ(other_->NUMBERVALUE(), std::string("SIFORM") + std::string(34, ' '));
}

TEST_F(NodeViewerTest, ColumnsCommandRowAndWidth) {
  auto v = open_viewer();
  const char* captions[] = {"TRNID", "USER ID", "SR", "NO/CODE/NAME", "Flag"};
  ASSERT_EQ(v->ODCBROWSER->COLUMNOPENCOUNT(), 5u);
  for (std::size_t i = 1; i <= 5; ++i) EXPECT_EQ(v->ODCBROWSER->GETOPENCOLUMN(i)->CAPTION(), captions[i - 1]);
  std::vector<std::string> buttons;
  for (auto& b : v->ATBBUTTONS) buttons.push_back(b ? b->caption() : "|");
  EXPECT_EQ(buttons, (std::vector<std::string>{"E&xit", "|", "&Index", "&Find", "|", "Mark Cancel"}));
  EXPECT_EQ(v->TBTBWIDTH, 70u);
  EXPECT_EQ(v->size().width, 615);
  EXPECT_FALSE(v->AUTOCLOSESERVER());
  // A row picked opens no entry form.
  add("P", "WDESK07", "SI", no40("12"));
  v->TBVIEW();
  EXPECT_FALSE(v->TBWINDOW);
}

TEST_F(NodeViewerTest, RowsOfOtherStationsAppearOnTheNextTick) {
  add("P", "WDESK07", "SI", no40("12"));
  auto v = open_viewer();
  ASSERT_EQ(shown().size(), 1u);
  ASSERT_NE(v->timer_id(), 0);
  add("A", "WOFFICE2", "SI", no40("13"));
  gui::fire_timer(v->timer_id());
  EXPECT_EQ(shown().size(), 2u);
  // Closing the viewer stops the timer and closes its own server only.
  v->DESTROY();
  EXPECT_FALSE(gui::fire_timer(v->timer_id()));
  EXPECT_FALSE(v->node_table()->USED());
  EXPECT_TRUE(other_->USED());
}

TEST_F(NodeViewerTest, MarkCancelAsksAndFreesTheRowForReuse) {
  add("P", "WDESK07", "SI", no40("12"));
  auto v = open_viewer();
  // No: nothing changes.
  answer(host_, "View Global", "PBNO");
  EXPECT_FALSE(v->MARKCANCEL());
  EXPECT_EQ(kind_of(1), "P");
  answer(host_, "View Global", "PBYES");
  EXPECT_FALSE(v->MARKCANCEL());
  EXPECT_EQ(kind_of(1), "C");
  // The next mark takes the free row instead of a new one.
  other_->SETORDER(Usual(1));
  ASSERT_TRUE(other_->ADDREC(Usual("WOFFICE2"), Usual(true), Usual("PD"), Usual("PARA500"), nullptr));
  EXPECT_EQ(other_->LASTREC(), 1);
  EXPECT_EQ(kind_of(1), "A");
}

TEST_F(NodeViewerTest, ARowLockedByAStationIsLeftAsItIs) {
  add("M", "WOFFICE2", "PD", no40("PARA500"));
  auto v = open_viewer();
  other_->GOTO(1);
  ASSERT_TRUE(other_->RLOCK());
  answer(host_, "View Global", "PBYES");
  host_.answer_box(gui::id::OK);  // the lock's own report
  EXPECT_FALSE(v->MARKCANCEL());
  other_->UNLOCK();
  EXPECT_EQ(kind_of(1), "M");
}

TEST_F(NodeViewerTest, ATableHeldExclusivelyElsewhereLeavesTheListEmpty) {
  other_->CLOSE();
  data::InitArgs a;
  a.shared = Usual(false);
  auto holder = data::open_table<GLOBALTABLE>(a);
  ASSERT_TRUE(holder->USED());
  // No box is scripted: the viewer reports nothing itself.
  auto v = open_viewer();
  EXPECT_FALSE(v->node_table()->USED());
  EXPECT_TRUE(shown().empty());
  gui::fire_timer(v->timer_id());
  EXPECT_TRUE(shown().empty());
  answer(host_, "View Global", "PBYES");
  EXPECT_FALSE(v->MARKCANCEL());
  v->DESTROY();
  holder->CLOSE();
}

}  // namespace
