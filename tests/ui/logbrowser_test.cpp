// The log browser and the log removal over a transaction log made in a
// temporary folder, driven through the scripted host.
#include "ui/browse/logbrowser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/trnlog.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/gui/shell_window.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/browse/docwindow.h"
#include "ui/dialogs/choicewin.h"
#include "ui/windows/datawindow.h"

#include "support/global_standin.h"
#include "support/log_standin.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using gui::ScriptedHost;
using rt::Array;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using ui::TBTABLE;
using ui::TRNLOGBROWSER;
using test::LOGTESTHDR;

Usual spec(Ref<data::FIELDSPEC> s) { return Usual(Ref<rt::Object>(std::move(s))); }

// A header of 60 fields.
class LOGWIDEHDR final : public data::DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = data::table_class<LOGWIDEHDR>("LOGWIDEHDR");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    Array out;
    for (int i = 1; i <= 60; ++i) {
      const std::string n = "F" + std::to_string(i);
      out.add(Usual(Array{Symbol(n), n, spec(make_ref<data::CHARACTER5>()), "Field " + std::to_string(i)}));
    }
    return out;
  }
};

// Holds each window shown without a modal run, as the program's own host
// does while it draws it; the window lives until the model destroys it.
class HoldingHost final : public ScriptedHost {
 public:
  void show_window(gui::Window& w) override {
    ScriptedHost::show_window(w);
    held_.push_back(Ref<gui::Window>(&w));
  }
  void release() { held_.clear(); }

 private:
  std::vector<Ref<gui::Window>> held_;
};

// Answers the next message box by its button.
void answer(ScriptedHost& host, std::string caption, const char* button) {
  host.answer_modal([caption, button](gui::Window& w) {
    EXPECT_EQ(w.caption(), caption);
    gui::Driver(w).click(button);
    return Usual();
  });
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

struct Entry {
  std::string id;
  std::string doc;
  bool verified;
};

class LogBrowserTest : public ::testing::Test {
 protected:
  LogBrowserTest() : dir_guard_(&rt::RunSettings::default_dir, dir_.path() + "/") {
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    ui::register_log_browser_classes();
    LOGTESTHDR::klass();
    LOGWIDEHDR::klass();
    g_ = make_ref<test::StandInGlobals>();
    settings::set_globalconst(Ref<rt::Object>(g_));
    settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto log = data::open_table<data::TRNLOG>(closed);
    EXPECT_TRUE(data::DBFCREATE(*log) && data::CREATEALLINDEX(*log));
    owner_ = make_ref<gui::Window>();
    owner_->set_geometry({0, 0}, {1000, 700});
  }
  ~LogBrowserTest() override {
    for (auto& b : browsers_)
      if (!b->destroyed()) b->DESTROY();
    ui::set_browser_maker(nullptr);
    host_.release();
    data::server_services().lock_pause = nullptr;
    data::server_services().principal = nullptr;
    settings::set_globalconst({});
    settings::set_sysconst({});
  }

  // An entry whose snapshot holds a bill of that number.
  void add(const Entry& e, std::string_view bill = "SI0042") {
    auto log = data::open_table<data::TRNLOG>();
    ASSERT_TRUE(log->APPEND());
    std::string snap = std::string(bill) + std::string(6 - bill.size(), ' ') + " 15/07/2024     1234.50";
    snap.resize(data::TRNLOG::kSnapshotWidth, ' ');
    const std::pair<const char*, Usual> values[] = {
        {"TLTRNID", Usual(e.id)},        {"TLSEQNO", Usual(std::string(20 - e.doc.size(), ' ') + e.doc)},
        {"TLISEQNO", Usual(" 1")},       {"TLDESC1", Usual(snap.substr(0, 250))},
        {"TLURCODE", Usual("ADMIN")},    {"TLDATE", Usual(rt::Date::from_ymd(2024, 7, 15))},
        {"TLTIME", Usual("10:30")},      {"TLVERIFIED", Usual(e.verified)},
        {"TLFLAG", Usual("M")},
    };
    for (const auto& [f, v] : values) log->FIELDPUT(Usual(Symbol(f)), v);
    log->COMMITANDUNLOCK();
  }
  // The stored entries that are not marked deleted: id/doc.
  std::vector<std::string> stored() {
    auto log = data::open_table<data::TRNLOG>();
    log->SETORDER(Usual(0));
    std::vector<std::string> out;
    for (log->GOTOP(); !log->EOF_(); log->SKIP())
      out.push_back(trimmed(log->FIELDGET(Usual("TLTRNID")).str()) + "/" +
                    trimmed(log->FIELDGET(Usual("TLSEQNO")).str()));
    return out;
  }
  Ref<TRNLOGBROWSER> open(const Array& desc) {
    auto b = make_ref<TRNLOGBROWSER>();
    TBTABLE::construct(*b, owner_, Usual(), {}, Usual(desc));
    b->SHOW();
    browsers_.push_back(b);
    return b;
  }
  std::vector<std::vector<std::string>> shown(TRNLOGBROWSER& b) { return gui::Driver(b).grid_rows("BROWSER"); }
  std::vector<std::string> captions(TRNLOGBROWSER& b) {
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= b.ODCBROWSER->COLUMNOPENCOUNT(); ++i)
      out.push_back(b.ODCBROWSER->GETOPENCOLUMN(i)->CAPTION());
    return out;
  }
  // Ticks the removal window's boxes and presses OK.
  void remove_with(TRNLOGBROWSER& b, std::vector<const char*> ticks) {
    host_.answer_modal([ticks](gui::Window& w) {
      gui::Driver d(w);
      for (const char* t : ticks) d.set_value(t, Usual(true));
      d.click("PUSHOKBUTTON");
      return Usual();
    });
    b.TBREMOVE();
  }

  quim::test::TempDir dir_{"logbrowsertest"};
  rt::SettingGuard<std::string> dir_guard_;
  HoldingHost host_;
  gui::HostGuard host_guard_{host_};
  Ref<test::StandInGlobals> g_;
  Ref<gui::Window> owner_;
  std::vector<Ref<TRNLOGBROWSER>> browsers_;
};

const Array kDist{Usual("Distribution"), Usual("LOGTESTHDR"), Usual(""), Usual("S")};

TEST_F(LogBrowserTest, ListsTheEntriesOfOneTypeWithTheHeaderSnapshotAsColumns) {
  add({"LOGTESTHDR", "SI0042", true});
  add({"OTHERHDR", "X1", true});
  add({"LOGTESTHDR", "SI0043", false}, "SI0043");
  // Made by name, as a browse table's view-log command makes it.
  Ref<rt::Object> made = rt::create_object(Symbol("TRNLOGBROWSER"));
  auto b = rt::ref_cast<TRNLOGBROWSER>(made);
  ASSERT_TRUE(b);
  browsers_.push_back(b);
  b->send(Symbol("INIT"), {Usual(Ref<rt::Object>(owner_.get())), Usual(), Usual(), Usual(kDist)});
  b->SHOW();
  EXPECT_EQ(b->caption(), "LOG INFORMATION OF DISTRIBUTION");
  EXPECT_EQ(b->CTRNID, "LOGTESTHDR");
  EXPECT_EQ(captions(*b),
            (std::vector<std::string>{"LOG NO", "LOG BY", "LOG DATE", "LOG TIME", "Bill No", "Bill Date", "Amount",
                                      "TOTAL ITEM", "TOTAL QTY", "CHECKAMT", "Verified", "FLAG"}));
  const auto rows = shown(*b);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(trimmed(rows[0][0]), "SI0042");
  EXPECT_EQ(trimmed(rows[0][4]), "SI0042");
  EXPECT_EQ(trimmed(rows[0][5]), "15/07/2024");
  EXPECT_EQ(trimmed(rows[1][4]), "SI0043");
  // Only the Verified column is edited with F2; Select is offered, Add and
  // Modify are not.
  EXPECT_TRUE(b->ODCBROWSER->GETOPENCOLUMN(11)->EDITABLEBYF2);
  EXPECT_FALSE(b->ODCBROWSER->GETOPENCOLUMN(10)->EDITABLEBYF2);
  EXPECT_TRUE(b->LF2EDITENABLED);
  EXPECT_TRUE(b->TBTOOLBARCONTROL(Symbol("TBSELECT")));
  EXPECT_TRUE(b->TBTOOLBARCONTROL(Symbol("TBREMOVE")));
  EXPECT_FALSE(b->TBTOOLBARCONTROL(Symbol("TBADD")));
  EXPECT_FALSE(b->TBTOOLBARCONTROL(Symbol("TBMODIFY")));
}

TEST_F(LogBrowserTest, ColumnsFollowTheLayout) {
  // 60 fields: the first 50 become columns.
  auto wide = open(Array{Usual("Wide"), Usual("LOGWIDEHDR"), Usual(""), Usual("W")});
  auto c = captions(*wide);
  ASSERT_EQ(c.size(), 4u + 50u + 5u);
  EXPECT_EQ(c[4], "Field 1");
  EXPECT_EQ(c[53], "Field 50");
  // Width the length plus three, aligned by type.
  TRNLOGBROWSER& b = *wide;
  const Array layout{Usual(Array{Usual("A"), Usual("C"), Usual(6L), Usual(0L), Usual("Code"), Usual(1L), Usual(6L)}),
                     Usual(Array{Usual("B"), Usual("N"), Usual(12L), Usual(2L), Usual("Amt"), Usual(8L), Usual(12L)}),
                     Usual(Array{Usual("D"), Usual("D"), Usual(8L), Usual(0L), Usual("On"), Usual(21L), Usual(10L)})};
  const Array cols = b.GETBROWSERCOL(layout);
  struct Want {
    const char* field;
    long width;
    long alignment;
  };
  const Want want[] = {{"LOGFIELD01", 9, 1}, {"LOGFIELD02", 15, 2}, {"LOGFIELD03", 11, 3}};
  for (std::size_t i = 0; i < 3; ++i) {
    const Array& col = cols[5 + i].as_array();
    EXPECT_EQ(col[2].as_symbol(), Symbol(want[i].field));
    EXPECT_EQ(col[3].as_long(), want[i].width);
    EXPECT_EQ(col[4].as_long(), want[i].alignment);
  }
}

TEST_F(LogBrowserTest, OneDocumentBrowserHasNoLogNumberAndSelectDoesNothing) {
  add({"LOGTESTHDR", "SI0042", true});
  add({"LOGTESTHDR", "SI0043", true}, "SI0043");
  std::vector<std::string> asked;
  ui::set_browser_maker([&](Symbol cls, Ref<gui::Window>, const Usual&) {
    asked.push_back(cls.name());
    return Ref<gui::Window>();
  });
  Array one = kDist.copy();
  one.add(Usual("SI0043"));
  auto b = open(one);
  EXPECT_EQ(b->caption(), "LOG INFORMATION OF DISTRIBUTION NO. SI0043");
  EXPECT_EQ(b->MSEQNO, std::string(14, ' ') + "SI0043");
  EXPECT_EQ(b->size().height, 250);
  EXPECT_EQ(captions(*b).front(), "LOG BY");
  ASSERT_EQ(shown(*b).size(), 1u);
  EXPECT_TRUE(b->TBSELECT());
  EXPECT_TRUE(asked.empty());
}

TEST_F(LogBrowserTest, ADescriptionOfThreeElementsOpensAnEmptyList) {
  auto b = make_ref<TRNLOGBROWSER>();
  browsers_.push_back(b);
  TBTABLE::construct(*b, owner_, Usual(), {}, Usual(Array{Usual("X"), Usual("LOGTESTHDR"), Usual("")}));
  b->SHOW();
  EXPECT_EQ(b->ODCBROWSER->COLUMNOPENCOUNT(), 0u);
  EXPECT_FALSE(b->TBTOOLBARCONTROL(Symbol("TBREMOVE")));
  EXPECT_FALSE(b->TBTOOLBARCONTROL(Symbol("TBPRINT")));
}

TEST_F(LogBrowserTest, SelectOpensTheDocumentsListUnderTheBrowser) {
  add({"LOGTESTHDR", "SI0042", true});
  auto b = open(kDist);
  std::vector<std::string> asked;
  ui::set_browser_maker([&](Symbol cls, Ref<gui::Window>, const Usual&) {
    asked.push_back(cls.name());
    return Ref<gui::Window>();  // no such window here: the polite refusal
  });
  answer(host_, "Message", "PBYES");
  b->TRNLOGSELECT(Usual("sihdr"), Usual("   SI000042"));
  EXPECT_EQ(asked, (std::vector<std::string>{"DISTRIBUTIONBROWSER"}));

  struct Case {
    const char* id;
    const char* doc;
    const char* prefix;
    const char* code;
    Usual key;
  };
  const Case cases[] = {
      {"SIHDR", "SI000042", "", "S", Usual(42L)},
      {"2SIHDR", "SI000042", "2", "S", Usual(42L)},
      {"SIHDR", "SI000042", "2", "", Usual()},  // the plain name is not this principal's
      {"CRDRHDR", "o00017", "", "o", Usual(17L)},
      {"FRFMHDR", "FO000003", "", "FO", Usual(3L)},
      {"RCHDR", "Rc000009", "2", "Rc", Usual(9L)},
      {"PRODUCT", "PARA500MGTAB01X", "", "PD", Usual("PARA500MGTAB")},
      {"CUSTOMER", "C000123", "", "CU", Usual("C000123")},
      {"TAXTYPE", "VAT4X", "", "TX", Usual("VAT4X")},
      {"VHEADER", "V0001", "", "", Usual()},
  };
  for (const Case& c : cases) {
    const ui::LoggedDocument d = ui::logged_document(c.id, c.doc, c.prefix);
    EXPECT_EQ(d.code, c.code) << c.id;
    if (!d.code.empty()) EXPECT_TRUE(rt::same_value(d.key, c.key)) << c.id;
  }
}

TEST_F(LogBrowserTest, RemovingVerifiedEntriesKeepsTheRest) {
  add({"LOGTESTHDR", "SI0042", true});
  add({"LOGTESTHDR", "SI0041", false}, "SI0041");  // cleared by a later change
  add({"OTHERHDR", "X1", true});
  Array one = kDist.copy();
  one.add(Usual("SI0041"));
  {
    // A document without entries shows none.
    Array none = kDist.copy();
    none.add(Usual("SI0099"));
    EXPECT_TRUE(shown(*open(none)).empty());
  }
  auto b = open(one);
  remove_with(*b, {"LVARIFIED"});
  // The whole type is treated, also from a one-document browser.
  EXPECT_EQ(stored(), (std::vector<std::string>{"LOGTESTHDR/SI0041", "OTHERHDR/X1"}));
  EXPECT_EQ(shown(*b).size(), 1u);
  // All of the type.
  remove_with(*b, {"LALLRECCURSR"});
  EXPECT_EQ(stored(), (std::vector<std::string>{"OTHERHDR/X1"}));
  EXPECT_TRUE(shown(*b).empty());
  // Nothing ticked removes nothing.
  remove_with(*b, {});
  EXPECT_EQ(stored(), (std::vector<std::string>{"OTHERHDR/X1"}));
}

TEST_F(LogBrowserTest, RemovingTheWholeLog) {
  add({"LOGTESTHDR", "SI0042", true});
  add({"OTHERHDR", "X1", true});
  {
    // Another station has the log open: every entry is marked deleted.
    auto other = data::open_table<data::TRNLOG>();
    auto b = open(kDist);
    remove_with(*b, {"LALLRECALLSR"});
    EXPECT_TRUE(b->destroyed());
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(other->LASTREC(), 2);
  }
  // Alone: the file is emptied.
  add({"LOGTESTHDR", "SI0044", true});
  auto b = open(kDist);
  remove_with(*b, {"LALLRECALLSR"});
  auto log = data::open_table<data::TRNLOG>();
  EXPECT_EQ(log->LASTREC(), 0);
}

TEST_F(LogBrowserTest, ALogHeldExclusivelyElsewhereLeavesTheListEmpty) {
  add({"LOGTESTHDR", "SI0042", false});
  data::InitArgs exclusive;
  exclusive.shared = Usual(false);
  auto holder = data::open_table<data::TRNLOG>(exclusive);
  ASSERT_TRUE(holder->USED());
  auto b = open(kDist);
  EXPECT_FALSE(b->log()->USED());
  EXPECT_TRUE(shown(*b).empty());
  EXPECT_TRUE(b->TBSELECT());
  answer(host_, "Verify Log", "PBYES");
  EXPECT_TRUE(b->UPDATEVERIFIED());
  b->DESTROY();
  holder->CLOSE();
  EXPECT_EQ(stored(), std::vector<std::string>{"LOGTESTHDR/SI0042"});
}

TEST_F(LogBrowserTest, MarkingAnEntryVerified) {
  add({"LOGTESTHDR", "SI0042", false});
  auto b = open(kDist);
  answer(host_, "Verify Log", "PBNO");
  b->UPDATEVERIFIED();
  EXPECT_FALSE(b->log()->FIELDGET(Usual("TLVERIFIED")).as_logic());
  answer(host_, "Verify Log", "PBYES");
  b->UPDATEVERIFIED();
  auto log = data::open_table<data::TRNLOG>();
  EXPECT_TRUE(log->FIELDGET(Usual("TLVERIFIED")).as_logic());
}

TEST_F(LogBrowserTest, TheLoggedTypesAndWhoMayViewThem) {
  auto& s = settings::sysconst();
  s.WSALEPRMPT = "   ";
  s.PKINVNAME = "  Third Bill   ";
  auto types = ui::VXLOGFILEDESCARR();
  ASSERT_EQ(types.size(), 16u);
  EXPECT_EQ(types[1].as_array()[1].str(), "Distribution");
  EXPECT_EQ(types[2].as_array()[1].str(), "Third Bill");
  EXPECT_EQ(types[16].as_array()[2].str(), "VHEADER");
  // Several principals: the main one gives no prefix, another its code;
  // receipts, customers and vouchers are kept once per company.
  s.MULTIPCOMP = true;
  data::server_services().principal = [] { return std::string("1"); };
  EXPECT_EQ(ui::VXLOGFILEDESCARR()[1].as_array()[3].str(), "");
  data::server_services().principal = [] { return std::string("2"); };
  types = ui::VXLOGFILEDESCARR();
  EXPECT_EQ(types[1].as_array()[3].str(), "2");
  EXPECT_EQ(types[12].as_array()[2].str(), "RCHDR");
  EXPECT_EQ(types[12].as_array()[3].str(), "");

  // Not a supervisor: nothing opens.
  g_->super = false;
  answer(host_, "Information", "PBYES");
  EXPECT_FALSE(ui::VIEWLOG(Array{Usual(kDist)}));
  // A supervisor picks the type from the list; the browser opens in the shell.
  auto shell = make_ref<gui::ShellWindow>();
  gui::Window::construct(*shell, nullptr);
  ui::framework_services().main_window = [&shell] { return static_cast<rt::Object*>(shell.get()); };
  g_->super = true;
  std::string title;
  host_.answer_modal([&](gui::Window& w) {
    title = w.caption();
    // The first type is picked with a double click on its row.
    if (auto* c = dynamic_cast<ui::CHOICEWINDOW*>(&w)) c->list().click_cell(1, 1, true);
    return Usual();
  });
  EXPECT_TRUE(ui::VIEWLOG(Array{Usual(kDist)}));
  EXPECT_EQ(title, "Select Transcation to ViewLog");
  bool opened = false;
  for (gui::Window* w : shell->children())
    if (auto* b = dynamic_cast<TRNLOGBROWSER*>(w)) opened = b->CTRNID == "LOGTESTHDR" && b->visible();
  EXPECT_TRUE(opened);
  shell->destroy_all_children();
  ui::framework_services().main_window = nullptr;
}

}  // namespace
