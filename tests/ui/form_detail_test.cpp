// A master-detail entry form over two small tables (voucher heads and their
// lines) made in a temporary folder, driven through the scripted host: the
// detail window over the grid, the line count, the master disabled while a
// line is edited, the first line opened on entering an empty grid, the
// grid's row changes, the keys of the grid and where forms open.
#include "ui/forms/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "platform/gui/controls.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/messages.h"

#include "support/temp_dir.h"

namespace {

using namespace quim;
using gui::Control;
using gui::ScriptedHost;
using rt::Array;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using ui::TBFORM;
namespace vk = gui::vk;

Usual spec(Ref<data::FIELDSPEC> s) { return Usual(Ref<rt::Object>(std::move(s))); }

class DHEAD final : public data::DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = data::table_class<DHEAD>("DHEAD");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    return Array{Usual(Array{Symbol("VNO"), "VNO", spec(make_ref<data::CHARACTER6>())}),
                 Usual(Array{Symbol("VNAME"), "VNAME", spec(make_ref<data::CHARACTER20>())})};
  }
  Array INDEXLIST() const override {
    Array tag{"DH_NO", true, true, "VNO", "", data::key_block("VNO")};
    return Array{Usual(Array{"DHEAD.CDX", "", Usual(Array{Usual(tag)})})};
  }
};

class DLINE final : public data::DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = data::table_class<DLINE>("DLINE");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    return Array{Usual(Array{Symbol("VNO"), "VNO", spec(make_ref<data::CHARACTER6>())}),
                 Usual(Array{Symbol("ITEM"), "ITEM", spec(make_ref<data::CHARACTER10>())}),
                 Usual(Array{Symbol("QTY"), "QTY", spec(make_ref<data::NUMERIC5>())})};
  }
};

// The grid's rows read from a table server in record order.
class ServerRows final : public gui::RowSource {
 public:
  explicit ServerRows(Ref<data::DBFSERVER> s) : s_(std::move(s)) {}
  bool go_top() override { return s_->GOTOP() && !s_->EOF_(); }
  bool go_bottom() override { return s_->GOBOTTOM() && !s_->EOF_(); }
  long skip(long n) override {
    long moved = 0;
    const long dir = n < 0 ? -1 : 1;
    while (moved != n) {
      const std::int64_t at = s_->RECNO();
      s_->SKIP(dir);
      if (s_->EOF_() || s_->BOF()) {
        s_->GOTO(at);
        break;
      }
      moved += dir;
    }
    return moved;
  }
  Usual position() override { return Usual(static_cast<long>(s_->RECNO())); }
  bool go_to(const Usual& pos) override { return pos.is_number() && s_->GOTO(pos.as_long()) && !s_->EOF_(); }
  Usual cell(const gui::GridColumn& c) override { return s_->FIELDGET(Usual(c.field)); }

 private:
  Ref<data::DBFSERVER> s_;
};

// The detail grid: the window model's grid over the line table.
class LineGrid final : public gui::Grid {
 public:
  LineGrid(std::string_view name, Ref<data::DBFSERVER> s) : gui::Grid(name), server(std::move(s)), rows(server) {}
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("DTLINEGRID", &gui::Grid::klass())
                                       .access("SERVER", [](rt::Object& o) {
                                         return Usual(Ref<rt::Object>(static_cast<LineGrid&>(o).server));
                                       });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Ref<data::DBFSERVER> server;
  ServerRows rows;
};

class FIELD final : public Control {
 public:
  explicit FIELD(std::string_view name) : Control(gui::ControlKind::Edit, name) {}
};

// The form of one line. It writes the master's voucher number with it.
class DTLINEFORM final : public TBFORM {
 public:
  bool attop = false;
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("DTLINEFORM", &TBFORM::klass())
                                       .factory([] { return Ref<rt::Object>(make_ref<DTLINEFORM>()); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override {
    set_geometry({0, 0}, {200, 80});
    add_control(make_ref<FIELD>("ITEM"));
    add_control(make_ref<FIELD>("QTY"));
  }
  void TBINIT() override {
    control(Symbol("ITEM"))->set_value(Usual(""));
    control(Symbol("QTY"))->set_value(Usual(0));
  }
  void TBREAD() override {
    control(Symbol("ITEM"))->set_value(SERVER()->FIELDGET(Usual("ITEM")));
    control(Symbol("QTY"))->set_value(SERVER()->FIELDGET(Usual("QTY")));
  }
  void TBUPDATE(bool commit) override {
    SERVER()->FIELDPUT(Usual("VNO"), TBMASTERWINDOW->control(Symbol("VNO"))->value());
    SERVER()->FIELDPUT(Usual("ITEM"), control(Symbol("ITEM"))->value());
    SERVER()->FIELDPUT(Usual("QTY"), control(Symbol("QTY"))->value());
    TBFORM::TBUPDATE(commit);
  }
};

class DTMASTERFORM final : public TBFORM {
 public:
  Ref<data::DBFSERVER> lines;
  int shows = 0;
  bool compact_lines = false;
  bool lines_on_grid = false;
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("DTMASTERFORM", &TBFORM::klass())
                                       .factory([] { return Ref<rt::Object>(make_ref<DTMASTERFORM>()); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override {
    set_geometry({100, 50}, {500, 300});
    add_control(make_ref<FIELD>("VNO"));
    add_control(make_ref<FIELD>("VNAME"));
    auto grid = make_ref<LineGrid>("LINES", lines);
    grid->set_geometry({10, 40}, {400, 120});
    grid->set_row_height(20);
    grid->set_caption_height(20);
    grid->add_column({"Item", Symbol("ITEM"), 100});
    grid->add_column({"Qty", Symbol("QTY"), 60});
    grid->set_source(&grid->rows);
    add_control(grid);
    add_control(make_ref<FIELD>("NOTE"));
    ISDETAIL = true;
    LISDETAILOPTIONAL = true;
    TBDETAILWINDOWSYM = Symbol("DTLINEFORM");
    TBDETAILBROWSER = Ref<Control>(grid);
  }
  void TBINIT() override {
    control(Symbol("VNO"))->set_value(Usual(""));
    control(Symbol("VNAME"))->set_value(Usual(""));
  }
  void TBREAD() override {
    control(Symbol("VNO"))->set_value(SERVER()->FIELDGET(Usual("VNO")));
    control(Symbol("VNAME"))->set_value(SERVER()->FIELDGET(Usual("VNAME")));
  }
  void TBUPDATE(bool commit) override {
    SERVER()->FIELDPUT(Usual("VNO"), control(Symbol("VNO"))->value());
    SERVER()->FIELDPUT(Usual("VNAME"), control(Symbol("VNAME"))->value());
    TBFORM::TBUPDATE(commit);
  }
  void TBSHOW() override { ++shows; }
  bool TBDETAILWINDOWATTOP() const override { return compact_lines; }
  bool TBDETAILWINDOWATTOPONGRID() const override { return lines_on_grid; }
  LineGrid& grid() { return static_cast<LineGrid&>(*TBDETAILBROWSER); }
};

// The browse table that owns the master form, as far as the form asks it.
class DTBROWSER final : public ui::TBDATAWINDOW {
 public:
  bool dblib = false;
  bool attop = false;
  bool ongrid = false;
  Ref<Control> grid;
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("DTBROWSER", &ui::TBDATAWINDOW::klass())
            .access("DBLIBSTYLE", [](rt::Object& o) { return Usual(self(o).dblib); })
            .access("TBWINDOWATTOP", [](rt::Object& o) { return Usual(self(o).attop); })
            .access("TBWINDOWATTOPONGRID", [](rt::Object& o) { return Usual(self(o).ongrid); })
            .access("FOREIGNSLE", [](rt::Object&) { return Usual(); })
            .access("ODCBROWSER", [](rt::Object& o) { return self(o).grid ? Usual(Ref<rt::Object>(self(o).grid)) : Usual(); })
            .method("TBDISPLAY", [](rt::Object&, std::span<const Usual>) { return Usual(); })
            .method("SETFOCUSTOPREVIEWWINDOW", [](rt::Object&, std::span<const Usual>) { return Usual(true); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  static DTBROWSER& self(rt::Object& o) { return static_cast<DTBROWSER&>(o); }
};

// A grid browser that reports its rows itself, with a record selector.
class SelectorGrid final : public Control {
 public:
  SelectorGrid() : Control(gui::ControlKind::Grid, "BROWSE") {}
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("DTSELECTORGRID", &Control::klass())
            .access("CURRENTRECNO", [](rt::Object&) { return Usual(7L); })
            .access("CURRENTROW", [](rt::Object&) { return Usual(2L); })
            .access("LASTVISIBLEROWNO", [](rt::Object&) { return Usual(4L); })
            .access("LASTVISIBLERECNO", [](rt::Object&) { return Usual(9L); })
            .access("SELECTORAREA", [](rt::Object&) { return Usual(Ref<rt::Object>(make_ref<Area>())); })
            .method("GETROWRECT", [](rt::Object&, std::span<const Usual> a) {
              // Rows of 18 pixels under a caption of 22, the selector 12 wide.
              Array r = a[2].as_array();
              const long row = a[0].as_long();
              r[1] = Usual(12L);
              r[2] = Usual(22 + (row - 1) * 18);
              r[3] = Usual(300L);
              r[4] = Usual(22 + row * 18);
              return Usual();
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  struct Area final : public rt::Object {
    static const rt::ClassInfo& klass() {
      static const rt::ClassInfo c = rt::ClassInfo("DTAREA").access("WIDTH", [](rt::Object&) { return Usual(12L); });
      return c;
    }
    const rt::ClassInfo& class_info() const override { return klass(); }
  };
};

class GlobalConst final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("DTGLOBAL")
                                       .access("SUPERUSER", [](rt::Object&) { return Usual(true); })
                                       .access("USERSUPER", [](rt::Object&) { return Usual(true); })
                                       .access("CUSERCODE", [](rt::Object&) { return Usual(""); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class DetailFormTest : public ::testing::Test {
 protected:
  DetailFormTest() : dir_guard_(&rt::RunSettings::default_dir, dir_.path() + "/") {
    rt::register_class(DTLINEFORM::klass());
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    settings::set_globalconst(Ref<rt::Object>(make_ref<GlobalConst>()));
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto h = data::open_table<DHEAD>(closed);
    EXPECT_TRUE(data::DBFCREATE(*h) && data::CREATEALLINDEX(*h));
    auto l = data::open_table<DLINE>(closed);
    EXPECT_TRUE(data::DBFCREATE(*l) && data::CREATEALLINDEX(*l));
    owner_ = make_ref<gui::Window>();
    owner_->set_geometry({0, 0}, {1000, 800});
    browser_ = make_ref<DTBROWSER>();
    browser_->set_geometry({20, 30}, {600, 400});
  }
  ~DetailFormTest() override {
    if (master_) {
      master_->TBDETAILDESTROY();
      master_->DESTROY();
    }
    data::server_services().lock_pause = nullptr;
    settings::set_globalconst({});
  }

  DTMASTERFORM& open_master() {
    master_ = make_ref<DTMASTERFORM>();
    master_->lines = data::open_table<DLINE>();
    TBFORM::construct(*master_, owner_, Usual(), data::open_table<DHEAD>(), Usual(Ref<rt::Object>(browser_)));
    return *master_;
  }

  static void add_line(const char* vno, const char* item, int qty) {
    auto l = data::open_table<DLINE>();
    ASSERT_TRUE(l->APPEND());
    l->FIELDPUT(Usual("VNO"), Usual(vno));
    l->FIELDPUT(Usual("ITEM"), Usual(item));
    l->FIELDPUT(Usual("QTY"), Usual(qty));
    l->COMMITANDUNLOCK();
  }
  static std::int64_t add_head(const char* vno) {
    auto h = data::open_table<DHEAD>();
    EXPECT_TRUE(h->APPEND());
    h->FIELDPUT(Usual("VNO"), Usual(vno));
    h->FIELDPUT(Usual("VNAME"), Usual("Head"));
    h->COMMITANDUNLOCK();
    return h->RECNO();
  }
  static std::vector<std::string> stored_items() {
    auto l = data::open_table<DLINE>();
    std::vector<std::string> out;
    for (l->GOTOP(); !l->EOF_(); l->SKIP()) {
      std::string s = l->FIELDGET(Usual("ITEM")).str();
      while (!s.empty() && s.back() == ' ') s.pop_back();
      out.push_back(s);
    }
    return out;
  }
  DTLINEFORM& detail() { return static_cast<DTLINEFORM&>(*master_->TBDETAILWINDOW); }
  std::vector<std::string> box_texts() const {
    std::vector<std::string> out;
    for (const auto& b : host_.boxes()) out.push_back(b.text);
    return out;
  }

  quim::test::TempDir dir_{"detailform"};
  rt::SettingGuard<std::string> dir_guard_;
  ScriptedHost host_;
  gui::HostGuard host_guard_{host_};
  Ref<gui::Window> owner_;
  Ref<DTBROWSER> browser_;
  Ref<DTMASTERFORM> master_;
};

// ---------------------------------------------------------------- the detail window

TEST_F(DetailFormTest, LinesAreAddedModifiedAndRemovedThroughTheDetailWindow) {
  DTMASTERFORM& m = open_master();
  m.TBDISPLAY(true, false, 0, false);
  m.control(Symbol("VNO"))->set_value(Usual("V1"));
  m.control(Symbol("VNAME"))->set_value(Usual("First"));
  EXPECT_EQ(m.DETAILCOUNT(), 0);

  // Alt+A opens the detail window in add mode; the master waits behind it.
  m.key_down(vk::KEY_A, gui::ModAlt);
  ASSERT_TRUE(m.TBDETAILWINDOW);
  Ref<DTLINEFORM> keep_detail(&detail());
  DTLINEFORM& d = *keep_detail;
  EXPECT_TRUE(d.visible());
  EXPECT_TRUE(d.ISMASTER);
  EXPECT_TRUE(d.ISAPPENDMODE());
  EXPECT_FALSE(m.enabled());
  EXPECT_TRUE(m.TBDETAILVISIBLE());
  // A framed detail window opens exactly at its master's origin.
  EXPECT_EQ(d.origin(), m.origin());

  d.control(Symbol("ITEM"))->set_value(Usual("PEN"));
  d.control(Symbol("QTY"))->set_value(Usual(3));
  EXPECT_TRUE(d.TBOK());
  EXPECT_EQ(stored_items(), std::vector<std::string>{"PEN"});
  EXPECT_EQ(m.DETAILCOUNT(), 1);
  EXPECT_FALSE(m.APPENDRECORD);  // the head was written before its first line
  d.control(Symbol("ITEM"))->set_value(Usual("INK"));
  d.control(Symbol("QTY"))->set_value(Usual(1));
  EXPECT_TRUE(d.TBOK());
  EXPECT_EQ(m.DETAILCOUNT(), 2);
  d.TBCANCEL();
  EXPECT_FALSE(d.visible());
  EXPECT_TRUE(m.enabled());
  EXPECT_EQ(box_texts(), std::vector<std::string>{});

  // Modify the grid's current line: the same window, now in modify mode.
  m.grid().go_top();
  m.TBMODIFY();
  ASSERT_TRUE(m.TBDETAILWINDOW);
  EXPECT_EQ(&detail(), &d);
  EXPECT_TRUE(d.visible());
  EXPECT_FALSE(d.ISAPPENDMODE());
  EXPECT_EQ(d.control(Symbol("ITEM"))->value().str().substr(0, 3), "PEN");
  d.control(Symbol("QTY"))->set_value(Usual(5));
  EXPECT_TRUE(d.TBOK());
  EXPECT_FALSE(d.visible());
  EXPECT_EQ(m.DETAILCOUNT(), 2);

  // Remove the second line.
  m.grid().go_top();
  m.grid().down();
  m.TBREMOVE();
  EXPECT_TRUE(d.ISDELETEMODE());
  EXPECT_FALSE(m.enabled());
  d.TBDEL();
  EXPECT_EQ(m.DETAILCOUNT(), 1);
  EXPECT_TRUE(m.enabled());
  auto l = data::open_table<DLINE>();
  l->GOTOP();
  EXPECT_EQ(l->FIELDGET(Usual("QTY")).as_long(), 5);

  // Activating the master while a line is open brings the line forward.
  m.TBADD();
  EXPECT_TRUE(d.visible());
  d.deactivate();
  m.ACTIVATE();
  EXPECT_TRUE(d.active());

  // Closing the master's browse table destroys the detail window first.
  d.TBCANCEL();
  m.TBDETAILDESTROY();
  EXPECT_FALSE(m.TBDETAILWINDOW);
  EXPECT_TRUE(d.destroyed());
}

TEST_F(DetailFormTest, MissingDetailClassOpensNothingAndLeavesTheMasterEnabled) {
  DTMASTERFORM& m = open_master();
  m.TBDETAILWINDOWSYM = Symbol("NOSUCHLINEFORM");
  m.TBDISPLAY(true, false, 0, false);
  m.TBDETAILDISPLAY(true);
  EXPECT_FALSE(m.TBDETAILWINDOW);
  EXPECT_TRUE(m.enabled());
  EXPECT_FALSE(m.TBDETAILVISIBLE());
}

TEST_F(DetailFormTest, LineCountFindAndFormsWithoutLines) {
  DTMASTERFORM& m = open_master();
  m.TBDISPLAY(true, false, 0, false);
  EXPECT_EQ(m.DETAILCOUNT(-4), 0);
  EXPECT_EQ(m.DETAILCOUNT(3), 3);
  m.DETAILCOUNT(0);
  host_.answer_box(gui::id::OK, "No Detail to Find");
  EXPECT_FALSE(m.TBSEARCH());
  ASSERT_EQ(host_.boxes().size(), 1u);
  EXPECT_EQ(host_.boxes()[0].text, "No Detail to Find");
  // A line form has no lines of its own: asking is reported and tolerated.
  m.TBADD();
  ASSERT_TRUE(m.TBDETAILWINDOW);
  host_.answer_box(gui::id::OK, "DetailCount");
  EXPECT_EQ(detail().DETAILCOUNT(-2), 0);
  EXPECT_TRUE(detail().TBSEARCH());
  ASSERT_EQ(host_.boxes().size(), 2u);
  EXPECT_EQ(host_.boxes()[1].caption, "Eh!");
  EXPECT_EQ(host_.boxes()[1].text, "No Detail Available for DetailCount.");
}

TEST_F(DetailFormTest, EnteringTheEmptyGridOpensTheFirstLineOnce) {
  DTMASTERFORM& m = open_master();
  m.TBDISPLAY(true, false, 0, false);
  m.control(Symbol("VNO"))->set_value(Usual("V2"));
  m.set_focus(m.control(Symbol("VNAME")));
  // The master has no lines when the line is cancelled: it runs its Esc
  // handling, and as its lines are optional it offers to accept; No keeps
  // it open.
  host_.answer_box(gui::id::NO, "Accept");
  m.key_down(vk::TAB);
  ASSERT_TRUE(m.TBDETAILWINDOW);
  EXPECT_TRUE(detail().visible());
  EXPECT_TRUE(detail().ISAPPENDMODE());
  detail().TBCANCEL();
  EXPECT_FALSE(detail().visible());
  EXPECT_TRUE(m.visible());
  EXPECT_EQ(host_.pending(), 0u);
  // Leaving the grid and coming back opens nothing until the next display.
  m.set_focus(m.control(Symbol("NOTE")));
  m.set_focus(m.control(Symbol("LINES")));
  EXPECT_FALSE(detail().visible());
}

TEST_F(DetailFormTest, AnotherRowCallsTbShowAnotherCellDoesNot) {
  add_head("V3");
  for (const char* item : {"A", "B", "C"}) add_line("V3", item, 1);
  DTMASTERFORM& m = open_master();
  m.TBDISPLAY(false, false, 1, false);
  m.grid().go_top();
  const int before = m.shows;
  ASSERT_TRUE(m.grid().click_cell(2, 1));
  EXPECT_EQ(m.shows, before + 1);
  ASSERT_TRUE(m.grid().click_cell(2, 2));  // same row, other column
  EXPECT_EQ(m.shows, before + 1);
  ASSERT_TRUE(m.grid().click_cell(1, 2));
  EXPECT_EQ(m.shows, before + 2);
  // Arrow keys move the line as well.
  m.key_down(vk::UP);
  EXPECT_EQ(m.shows, before + 2);
}

// ---------------------------------------------------------------- keys of the grid

TEST_F(DetailFormTest, GridKeysInEditMode) {
  add_head("V4");
  for (const char* item : {"A", "B", "C"}) add_line("V4", item, 1);
  DTMASTERFORM& m = open_master();
  m.TBDISPLAY(false, false, 1, false);
  EXPECT_EQ(m.DETAILCOUNT(), 3);
  m.grid().go_top();
  m.set_focus(m.control(Symbol("LINES")));

  // Down above the bottom row only moves the grid.
  m.key_down(vk::DOWN);
  EXPECT_FALSE(m.TBDETAILWINDOW);
  EXPECT_EQ(m.grid().current_row(), 2);
  // Enter modifies the current line.
  m.key_down(vk::RETURN);
  ASSERT_TRUE(m.TBDETAILWINDOW);
  EXPECT_TRUE(detail().visible());
  EXPECT_EQ(detail().control(Symbol("ITEM"))->value().str().substr(0, 1), "B");
  detail().TBCANCEL();
  // Down on the bottom row starts a new line.
  m.set_focus(m.control(Symbol("LINES")));
  m.grid().go_bottom();
  m.key_down(vk::DOWN);
  EXPECT_TRUE(detail().visible());
  EXPECT_TRUE(detail().ISAPPENDMODE());
  detail().TBCANCEL();
  // Delete removes the current line (after the detail window's own Delete).
  m.set_focus(m.control(Symbol("LINES")));
  m.key_down(vk::DELETE_);
  EXPECT_TRUE(detail().ISDELETEMODE());
  detail().TBCANCEL();

  // Alt+F3 is no Alt+R, Alt+F9 no Alt+X; keypad 1 is Alt+A.
  m.key_down(vk::F3, gui::ModAlt);
  EXPECT_FALSE(detail().visible());
  m.key_down(vk::F9, gui::ModAlt);
  EXPECT_TRUE(m.visible());
  m.key_down(vk::NUMPAD1, gui::ModAlt);
  EXPECT_TRUE(detail().visible());
  EXPECT_TRUE(detail().ISAPPENDMODE());
  detail().TBCANCEL();

  // Page Down gives the grid the focus.
  m.set_focus(m.control(Symbol("VNAME")));
  m.key_down(vk::NEXT);
  ASSERT_NE(m.focused(), nullptr);
  EXPECT_EQ(m.focused()->name(), Symbol("LINES"));
}

TEST_F(DetailFormTest, EscOnACompleteEntryOffersToAccept) {
  add_head("V5");
  add_line("V5", "A", 1);
  DTMASTERFORM& m = open_master();
  m.TBDISPLAY(false, false, 1, false);
  host_.answer_box(gui::id::NO, "Accept");
  EXPECT_FALSE(m.KEYESCPRESSED());
  EXPECT_TRUE(m.visible());
  EXPECT_FALSE(m.LESCPRESSED);
  host_.answer_box(gui::id::YES, "Accept");
  m.control(Symbol("VNAME"))->set_value(Usual("Changed"));
  m.key_up(vk::ESCAPE);
  EXPECT_FALSE(m.visible());
  auto h = data::open_table<DHEAD>();
  h->GOTO(1);
  EXPECT_EQ(h->FIELDGET(Usual("VNAME")).str().substr(0, 7), "Changed");
  // From an embedded-style table the entry is saved without asking.
  browser_->dblib = true;
  m.TBDISPLAY(false, false, 1, false);
  EXPECT_TRUE(m.KEYESCPRESSED());
  EXPECT_FALSE(m.visible());
  EXPECT_EQ(host_.pending(), 0u);
  EXPECT_EQ(host_.boxes().size(), 2u);
}

TEST_F(DetailFormTest, ToolbarRowOfAMasterInEditModeAndTheButtonSwitches) {
  DTMASTERFORM& m = open_master();
  m.TBDISPLAY(true, false, 0, false);
  struct Want {
    const char* caption;
    const char* name;
    int x;
    const char* tooltip;
  };
  // Six buttons and a gap in a 500-pixel window: (500 - 8 - 270) / 2 - 10 = 101.
  const Want want[] = {{"Ok", "TBOK", 101, "Alt+O => Save Changes"},
                       {"Cancel", "TBCANCEL", 147, "Alt+C => Quit all Changes"},
                       {"Add", "TBADD", 201, "Alt+A => Add New Detail Record"},
                       {"Modify", "TBMODIFY", 247, "Alt+M => Edit Detail Record"},
                       {"Remove", "TBREMOVE", 293, "Alt+R => Delete Detail Record"},
                       {"Find", "TBSEARCH", 339, "Alt+F = Find Detail Record"}};
  ASSERT_EQ(m.NTBBUTTONS, 6u);
  EXPECT_EQ(m.NTBGAPS, 1u);
  std::size_t i = 0;
  for (const auto& b : m.ATBBUTTONS) {
    if (!b) continue;
    SCOPED_TRACE(want[i].caption);
    EXPECT_EQ(b->caption(), want[i].caption);
    EXPECT_EQ(b->name(), Symbol(want[i].name));
    EXPECT_EQ(b->origin(), (gui::Point{want[i].x, 2}));
    EXPECT_EQ(b->size(), (gui::Dimension{45, 20}));
    EXPECT_EQ(b->tooltip(), want[i].tooltip);
    ++i;
  }
  EXPECT_EQ(m.TBTOOLBARCONTROL(Symbol("TBCANCEL"))->button_class(), Symbol("TBPUSHBUTTONNOVALIDATION"));

  // Switching a line button greys the grid's context-menu item with it.
  ASSERT_TRUE(m.grid().context_menu());
  m.DISABLEADDBUTTON();
  EXPECT_FALSE(m.TBTOOLBARISACTIVE(Symbol("TBADD")));
  EXPECT_FALSE(m.grid().context_menu()->is_enabled(24422));
  // Alt+A now does nothing.
  m.key_down(vk::KEY_A, gui::ModAlt);
  EXPECT_FALSE(m.TBDETAILWINDOW);
  m.ENABLEADDBUTTON();
  EXPECT_TRUE(m.grid().context_menu()->is_enabled(24422));
  m.DISABLECANCELBUTTON();
  EXPECT_FALSE(m.TBTOOLBARISACTIVE(Symbol("TBCANCEL")));
  ASSERT_TRUE(m.context_menu());
  EXPECT_FALSE(m.context_menu()->is_enabled(22936));
}

// ---------------------------------------------------------------- placement

TEST_F(DetailFormTest, CompactDetailWindowsWidthAndPlace) {
  add_head("V6");
  for (const char* item : {"A", "B", "C"}) add_line("V6", item, 1);
  DTMASTERFORM& m = open_master();
  m.compact_lines = true;
  m.TBDISPLAY(false, false, 1, false);
  m.grid().go_top();
  m.grid().down();  // current row 2 of 3
  m.TBMODIFY();
  ASSERT_TRUE(m.TBDETAILWINDOW);
  Ref<DTLINEFORM> keep_detail(&detail());
  DTLINEFORM& d = *keep_detail;
  EXPECT_EQ(d.TBTBHEIGHT, 0u);
  // Narrower than the master less the margins: widened to 500 - 10.
  EXPECT_EQ(d.size().width, 490);
  // Above the grid: 5 in from the master's left, 2 above the grid's top.
  const gui::Point mo = m.origin();  // the master was centred in its owner
  // The grid's top edge in the master, from the master's lower-left corner.
  const int grid_top = m.grid().origin().y + m.grid().size().height;
  EXPECT_EQ(m.grid().size().height, 120);
  EXPECT_EQ(d.origin(), (gui::Point{mo.x + 5, mo.y + grid_top + 2}));
  // Only the small close button shows; OK runs when tabbed onto.
  EXPECT_EQ(d.TBTOOLBARCONTROL(Symbol("TBOK"))->button_class(), Symbol("TBPUSHBUTTONONFOCUS"));
  EXPECT_EQ(d.TBTOOLBARCONTROL(Symbol("TBOK"))->size(), (gui::Dimension{0, 0}));
  EXPECT_EQ(d.TBTOOLBARCONTROL(Symbol("TBCANCEL"))->size(), (gui::Dimension{14, 14}));
  d.TBCANCEL();

  // Over the grid row: the current row in modify mode, the last shown row
  // when adding. Rows are 20 high under a 20-pixel caption.
  m.lines_on_grid = true;
  m.TBMODIFY();
  EXPECT_EQ(d.origin(), (gui::Point{mo.x + 10, mo.y + grid_top - 60}));
  d.TBCANCEL();
  m.TBADD();
  EXPECT_EQ(d.origin(), (gui::Point{mo.x + 10, mo.y + grid_top - 80}));
  d.TBCANCEL();

  // A detail window wider than the master widens the master instead.
  d.set_geometry(d.origin(), {700, d.size().height});
  m.TBMODIFY();
  EXPECT_EQ(m.size().width, 710);
  EXPECT_EQ(d.size().width, 700);
  d.TBCANCEL();
}

TEST_F(DetailFormTest, FormsOfABrowseTable) {
  auto grid = make_ref<SelectorGrid>();
  grid->set_geometry({15, 25}, {300, 200});
  browser_->add_control(grid);
  browser_->grid = grid;
  DTMASTERFORM& m = open_master();
  struct Case {
    bool dblib, attop, ongrid, append;
    std::optional<gui::Point> want;
  };
  const Case cases[] = {
      {false, true, true, false, std::nullopt},           // centred by the form
      {true, false, false, false, gui::Point{20, 30}},    // the table's origin
      {true, true, false, false, gui::Point{25, 35}},     // 5 in from its corner
      // Current row 2: bottom 22 + 36 = 58; left 12 less the selector's 12.
      {true, true, true, false, gui::Point{20 + 15 + 0, 30 + 25 + 200 - 58}},
      // Adding: the last row shown, row 4, bottom 94.
      {true, true, true, true, gui::Point{20 + 15 + 0, 30 + 25 + 200 - 94}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dblib) + std::to_string(c.attop) + std::to_string(c.ongrid));
    browser_->dblib = c.dblib;
    browser_->attop = c.attop;
    browser_->ongrid = c.ongrid;
    m.LAPPENDMODE = c.append;
    EXPECT_EQ(m.TBWINDOWPOS(), c.want);
    EXPECT_EQ(m.CHANGETBHEIGHTTOZERO(), c.dblib && c.attop);
  }
  // The width rule with the table: the form of 500 is wider than 600 - 10
  // allows? No: it is widened to 590.
  EXPECT_EQ(m.size().width, 590);
}

}  // namespace
