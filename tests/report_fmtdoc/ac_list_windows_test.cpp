// The accounting format list and its description form over a company's
// print-format table: adding a format, the export laid out by the type's
// block list, the family's windows reached by class name, the accounting
// format field, and the layouts the two families share.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "report/fmtdoc/formatdescac.h"
#include "report/fmtdoc/formateditor.h"
#include "report/fmtdoc/formatexport.h"
#include "report/fmtdoc/formatlistac.h"
#include "report/fmtdoc/lineeditor.h"
#include "report/formats/format.h"
#include "ui/windows/navigation.h"
#include "util/formats.h"
#include "util/strings.h"

#include "support/company.h"
#include "support/format_checks.h"
#include "support/temp_dir.h"

namespace quim {
namespace {

using namespace quim::report::fmtdoc;
using report::formats::FORMAT;
using rt::Array;
using rt::Symbol;
using rt::Usual;

long number(const Usual& v) { return v.is_number() ? static_cast<long>(v.as_long()) : 0; }

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A stored line as the text export writes it: its 255-character pieces.
std::string piece_line(std::string s) {
  s.resize((s.size() + 254) / 255 * 255, ' ');
  return s + "\r\n";
}

class AcFormatList : public ::testing::Test {
 protected:
  void SetUp() override {
    test::register_format_vocabulary();
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    co_.make({"FORMAT"});
    owner_ = rt::make_ref<gui::Window>();
    gui::Window::construct(*owner_, {});
    owner_->set_geometry({0, 0}, {1200, 800});
  }
  void TearDown() override {
    if (list_ && !list_->destroyed()) list_->DESTROY();
    owner_->DESTROY();
    data::server_services().lock_pause = nullptr;
  }

  FORMATDESCBROWSERAC& open_list() {
    list_ = rt::ref_cast<FORMATDESCBROWSERAC>(ui::TBTABLE::create(Symbol("FORMATDESCBROWSERAC"), owner_));
    EXPECT_TRUE(list_);
    list_->SHOW();
    return *list_;
  }
  void go_to(FORMATDESCBROWSER& l, long id) {
    util::TableServer* s = l.server();
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
      if (number(s->FIELDGET(Usual("FMTID"))) == id) break;
    if (l.ODCBROWSER) l.ODCBROWSER->FOLLOWSERVER();
  }
  long new_format(const char* type, const char* description) {
    data::OpenedTable<FORMAT> t;
    return t->APPENDRECORD(type, description, "", 0);
  }
  static Array lines(std::initializer_list<std::pair<long, std::string>> l) {
    Array a;
    for (const auto& [n, t] : l) a.add(Usual(Array{Usual(static_cast<std::int64_t>(n)), Usual(t)}));
    return a;
  }
  std::size_t detail_count(long id) {
    data::OpenedTable<FORMAT> t({.order = Usual("FMT_DTL")});
    std::size_t n = 0;
    for (t->SEEK(Usual(report::formats::format_key(id)), Usual(true));
         !t->EOF_() && number(t->FIELDGET(Usual("FMTID"))) == id; t->SKIP(1))
      if (number(t->FIELDGET(Usual("FMTLINENO"))) != -1) ++n;
    return n;
  }
  bool box_said(std::string_view text) const {
    for (const util::Box& b : co_.boxes())
      if (b.text.find(text) != std::string::npos) return true;
    return false;
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  test::Company co_;
  rt::Ref<gui::Window> owner_;
  rt::Ref<FORMATDESCBROWSERAC> list_;
};

TEST_F(AcFormatList, TheListAddsAFormatThroughTheAccountingFormWithItsDefaultLines) {
  FORMATDESCBROWSERAC& l = open_list();
  EXPECT_EQ(l.caption(), "Format Desc List");
  EXPECT_EQ(l.TBWINDOWSYM, Symbol("FORMATDESCAC"));
  EXPECT_EQ(l.TBTOOLBARCONTROL(Symbol("VARLIST")), nullptr) << "the accounting list has no variable list";
  EXPECT_EQ(l.TBTOOLBARCAPTION(Symbol("IMPORTFORMAT")), "&Import");
  l.TBADD();
  auto* f = dynamic_cast<FORMATDESCAC*>(l.TBWINDOW.get());
  ASSERT_NE(f, nullptr);
  ASSERT_NE(f->HYPERLABEL(), nullptr);
  EXPECT_EQ(f->HYPERLABEL()->name(), Symbol("FORMATDESCAC"));
  EXPECT_EQ(f->caption(), "Format Discription Window");
  ui::set_control_value(*f, "MFMTSR", Usual("PK"));
  ui::set_control_value(*f, "MFMTDESC", Usual("PACKING SLIP"));
  EXPECT_TRUE(f->TBOK());
  EXPECT_TRUE(box_said("Completed"));
  EXPECT_GT(detail_count(1), 0u) << "a new format gets the default lines of its type";
  // The form is kept and reused for Modify, with the series fixed.
  go_to(l, 1);
  l.TBMODIFY();
  EXPECT_EQ(l.TBWINDOW.get(), f);
  EXPECT_FALSE(f->ODCMFMTSR->enabled());
}

TEST_F(AcFormatList, TheTextExportCountsEachBlockOfTheTypesBlockList) {
  const long id = new_format("PK", "PACKING");
  const std::string long_line = "{||ROUT('" + std::string(300, 'z') + "')}";
  ASSERT_TRUE(report::formats::UPDATEFORMAT(
      "PK", id,
      Array{Usual(Array{Usual("FirstLine"),
                        Usual(lines({{1, "* packing slip"}, {2, "{||Lines:=9,PkDetail:=9,PKFooter:=9}"}}))}),
            Usual(Array{Usual("Lines"), Usual(lines({{1, "{||ROUT(0)}"}}))}),
            Usual(Array{Usual("PkDetail"), Usual(lines({{1, "{||ROUT(1,2)}"}, {2, "* a note"}, {3, long_line}}))})}));
  test::TempDir out("ac_fmt_export");
  const std::string folder = out.path() + "/to/here";
  FORMATDESCBROWSERAC& l = open_list();
  go_to(l, id);
  l.MPATH = folder;
  l.MFILENAME = "pack";
  ASSERT_TRUE(l.EXPORTSTART());
  // Comments, a blank line, the header with each block's count of
  // statement lines ("*" lines not counted, an empty block 0), a blank
  // line, the blocks in the type's order, "*" lines and every piece kept.
  EXPECT_EQ(read_all(folder + "/pack.PRN"),
            piece_line("* packing slip") + "\r\n" + piece_line("{||Lines:=1,PkDetail:=2,PKFooter:=0}") + "\r\n" +
                piece_line("{||ROUT(0)}") + piece_line("{||ROUT(1,2)}") + piece_line("* a note") +
                piece_line(long_line));
  // The table export holds the same rows as the inventory list's.
  l.MFILENAME.clear();
  ASSERT_TRUE(l.EXPORTSTART());
  data::OpenedTable<FORMAT> x({.order = Usual(0)}, data::InitArgs{.file = Usual(folder + "/EXFORMAT.DBF")});
  ASSERT_TRUE(x);
  long rows = 0;
  for (x->GOTOP(); !x->EOF_(); x->SKIP(1)) ++rows;
  EXPECT_EQ(rows, 7) << "every piece of every line, no master";
}

TEST_F(AcFormatList, AnExportFolderThatCannotBeMadeEndsWithAnError) {
  const long id = new_format("RL", "REMINDER");
  test::TempDir out("ac_fmt_export_bad");
  const std::string blocker = out.path() + "/file";
  std::ofstream(blocker) << "x";
  FORMATDESCBROWSERAC& l = open_list();
  go_to(l, id);
  // The status line as the shell shows it.
  struct StatusLine : util::StatusWindow {
    std::vector<std::string> said;
    void status_message(std::string_view text, int) override { said.emplace_back(text); }
  } line;
  util::StatusWindow* was = util::set_shell_status(&line);
  for (const char* name : {"", "LETTER.TXT"}) {
    const std::size_t boxes = co_.boxes().size();
    line.said.clear();
    l.MPATH = blocker + "/sub";
    l.MFILENAME = name;
    EXPECT_FALSE(l.EXPORTSTART()) << name;
    EXPECT_FALSE(box_said("Completed")) << name;
    EXPECT_GT(co_.boxes().size(), boxes) << name << ": the folder's error is shown";
    ASSERT_FALSE(line.said.empty());
    EXPECT_EQ(line.said.front(), "Exporting Format");
    EXPECT_NE(line.said.back(), "Completed") << name;
  }
  util::set_shell_status(was);
  EXPECT_FALSE(std::filesystem::exists(blocker + "/sub"));
}

// A text file's name is a name in the export folder: one that would lead
// out of it (a parent level, a path from the root, a drive, a folder of
// its own) is refused with the reason, and nothing is written anywhere.
TEST_F(AcFormatList, AFileNameThatWouldLeaveTheExportFolderIsRefused) {
  const long id = new_format("RL", "REMINDER");
  test::TempDir out("ac_fmt_export_name");
  const std::string folder = out.path() + "/export";
  FORMATDESCBROWSERAC& l = open_list();
  go_to(l, id);
  l.MPATH = folder;
  for (const std::string& name : std::vector<std::string>{"../x", "..\\x", "..", "/etc/x", "sub/x", "sub\\x", "C:x",
                                                          "x.", out.path() + "/x"}) {
    const std::size_t boxes = co_.boxes().size();
    l.MFILENAME = name;
    EXPECT_FALSE(l.EXPORTSTART()) << name;
    ASSERT_GT(co_.boxes().size(), boxes) << name;
    EXPECT_NE(co_.boxes().back().text.find("Invalid File Name"), std::string::npos) << co_.boxes().back().text;
    EXPECT_FALSE(box_said("Completed")) << name;
  }
  std::vector<std::string> written;
  for (const auto& e : std::filesystem::recursive_directory_iterator(out.path())) written.push_back(e.path().string());
  EXPECT_EQ(written, std::vector<std::string>{}) << "not even the folder is made for a refused name";
  l.MFILENAME = "LETTER";
  EXPECT_TRUE(l.EXPORTSTART());
  EXPECT_TRUE(std::filesystem::exists(folder + "/LETTER.PRN"));
}

// A list whose family names windows this program does not have.
class ListWithoutWindows : public FORMATDESCBROWSERAC {
 public:
  rt::Symbol editor_class() const override { return rt::Symbol("NOSUCHEDITORAC"); }
  rt::Symbol import_class() const override { return rt::Symbol("NOSUCHIMPORTAC"); }
};

TEST_F(AcFormatList, AFamilyWindowMissingFromTheProgramIsReportedNotOpened) {
  const long id = new_format("RL", "REMINDER");
  auto l = rt::make_ref<ListWithoutWindows>();
  ui::TBTABLE::construct(*l, owner_, Usual(), {}, Usual());
  list_ = l;
  l->SHOW();
  go_to(*l, id);
  for (bool (FORMATDESCBROWSER::*command)() : {&FORMATDESCBROWSER::EDITFORMAT, &FORMATDESCBROWSER::IMPORTFORMAT}) {
    util::BoxRecorder boxes;
    EXPECT_TRUE(((*l).*command)());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("not available"), std::string::npos);
    EXPECT_EQ(l->TBWINDOWSYM, Symbol("FORMATDESCAC")) << "the list stays on its description form";
    EXPECT_EQ(l->TBWINDOW, nullptr);
  }
  EXPECT_TRUE(l->TBEXIT());
}

TEST_F(AcFormatList, EditOpensTheAccountingBlockEditorAndItsCloseBringsBackTheForm) {
  const long id = new_format("RL", "REMINDER");
  ASSERT_TRUE(report::formats::UPDATEFORMAT(
      "RL", id, Array{Usual(Array{Usual("Lines"), Usual(lines({{1, "{||ROUT(1)}"}}))})}));
  FORMATDESCBROWSERAC& l = open_list();
  go_to(l, id);
  l.TBMODIFY();
  rt::Ref<rt::Object> form = l.TBWINDOW;
  ASSERT_NE(dynamic_cast<FORMATDESCAC*>(form.get()), nullptr);
  static_cast<FORMATDESCAC*>(form.get())->TBCANCEL();
  if (!rt::find_class(Symbol("FORMATEDITORAC"))) GTEST_SKIP() << "no accounting block editor in this program";
  l.EDITFORMAT();
  auto* editor = dynamic_cast<FORMATEDITOR*>(l.TBWINDOW.get());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->class_info().name(), Symbol("FORMATEDITORAC"));
  EXPECT_EQ(l.TBWINDOWSYM, Symbol("FORMATEDITORAC"));
  EXPECT_EQ(l.FORMATDESCWINDOW.get(), form.get()) << "the description form is kept";
  EXPECT_FALSE(l.TBEXIT()) << "the list stays while its editor shows";
  editor->TBCANCEL();
  EXPECT_EQ(l.TBWINDOWSYM, Symbol("FORMATDESCAC"));
  EXPECT_EQ(l.TBWINDOW.get(), form.get());
  // The editor is kept for the next Edit.
  l.EDITFORMAT();
  EXPECT_EQ(l.TBWINDOW.get(), editor);
  editor->TBCANCEL();
  EXPECT_TRUE(l.TBEXIT());
}

TEST_F(AcFormatList, TheAccountingFormatFieldLooksUpInTheAccountingList) {
  new_format("RL", "REMINDER");
  new_format("CH", "CHEQUE");
  auto field = rt::make_ref<EFORMATDESCACSLE>();
  ui::TBTABLESLE::construct(*field, *owner_);
  ASSERT_TRUE(field->CREATETABLE());
  auto* list = dynamic_cast<FORMATDESCBROWSERAC*>(field->TBTABLE.get());
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->is_lookup());
  auto* formats = dynamic_cast<FORMAT*>(field->TBSERVER.get());
  ASSERT_NE(formats, nullptr);
  field->VALUE(Usual("CHEQUE"));
  EXPECT_TRUE(field->TBSEEK());
  EXPECT_EQ(number(formats->FIELDGET(Usual("FMTID"))), 2);
  field->DESTROY();
}

// Both families build each window from one layout: the same controls, the
// resource name, place and width of each family.
TEST(FormatLayouts, EachWindowHasOneLayoutForBothFamilies) {
  struct Case {
    const FormatLayout& (*layout)(std::string_view);
    const char* inventory;
    int width, x, y;
    int ac_width, ac_x, ac_y;
  };
  const Case cases[] = {
      {format_desc_layout, "FormatDesc", 345, 37, 34, 345, 38, 35},
      {edit_format_layout, "EditFormat", 426, 26, 24, 425, 28, 25},
      {format_detail_layout, "FormatDetail", 419, 21, 14, 419, 22, 15},
      {format_editor_layout, "FormatEditor", 426, 26, 24, 425, 28, 25},
  };
  for (const Case& c : cases) {
    const std::string ac = std::string(c.inventory) + "Ac";
    const FormatLayout& inv = c.layout(c.inventory);
    const FormatLayout& acc = c.layout(ac);
    EXPECT_EQ(inv.dialog.name, c.inventory);
    EXPECT_EQ(acc.dialog.name, ac);
    EXPECT_EQ((std::vector<int>{inv.dialog.width, inv.x, inv.y}), (std::vector<int>{c.width, c.x, c.y})) << c.inventory;
    EXPECT_EQ((std::vector<int>{acc.dialog.width, acc.x, acc.y}), (std::vector<int>{c.ac_width, c.ac_x, c.ac_y}))
        << ac;
    EXPECT_EQ(acc.dialog.height, inv.dialog.height) << ac;
    EXPECT_EQ(acc.dialog.caption, inv.dialog.caption) << ac;
    EXPECT_EQ(acc.dialog.controls.data(), inv.dialog.controls.data()) << ac << " shares the controls";
  }
}

}  // namespace
}  // namespace quim
