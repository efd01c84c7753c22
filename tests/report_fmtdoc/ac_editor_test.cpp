// The accounting format editors: the statement line editor taking a stored
// line apart and putting it together again byte for byte, an expression
// written in brackets keeping them when its text comes back, and the
// accounting block editor opened from a format list, its line form and F2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "report/fmtdoc/formateditorac.h"
#include "report/fmtdoc/formatlist.h"
#include "report/fmtdoc/lineeditorac.h"
#include "report/formats/format.h"
#include "ui/windows/navigation.h"
#include "util/strings.h"

#include "support/company.h"
#include "support/format_checks.h"

namespace quim {
namespace {

using namespace quim::report::fmtdoc;
using report::formats::FORMAT;
using rt::Array;
using rt::Symbol;
using rt::Usual;

const std::string kSiHeader =
    "{||siheader(RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),4,40,22,78,{.t.,},,{.f.,.t.})}";

TEST(AcStatementEditor, TheHeaderLineSplitsAndJoinsBackByteForByte) {
  bool braced = false;
  const std::string body = line_for_editing(kSiHeader, &braced);
  ASSERT_TRUE(braced);
  EXPECT_EQ(body, kSiHeader.substr(3, kSiHeader.size() - 4));

  // The top level: one call row.
  std::vector<LineRow> top = UPDDATAARRAY(body, "ARG");
  ASSERT_EQ(top.size(), 1u);
  const std::string call = body.substr(std::string("siheader").size());
  EXPECT_EQ(top[0], (LineRow{"siheader", call.substr(1, call.size() - 2), call, "", "(", ")"}));

  // Its arguments.
  std::vector<LineRow> args = UPDDATAARRAY(top[0].statement, top[0].type);
  const std::vector<std::string> expected = {"RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0')",
                                             "4", "40", "22", "78", "{.t.,}", "", "{.f.,.t.}"};
  ASSERT_EQ(args.size(), expected.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    EXPECT_EQ(args[i].type, "Arg.") << i;
    EXPECT_EQ(args[i].exp, expected[i]) << i;
    EXPECT_EQ(args[i].statement, expected[i]) << i;
    EXPECT_EQ(args[i].separator, i + 1 < args.size() ? "," : "") << i;
  }
  EXPECT_EQ(join_rows(args), top[0].statement);

  // The first argument's expressions; a single plain argument opens nothing.
  std::vector<LineRow> first = UPDDATAARRAY(args[0].statement, args[0].type);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].type, "RIGHT");
  EXPECT_EQ(first[0].exp, "(GL:FIELDGET('GLVTSERIES'),1)");
  EXPECT_EQ(first[1].type, "Exp.");
  EXPECT_EQ(first[1].exp, "+");
  EXPECT_EQ(first[2].type, "PadL");
  EXPECT_EQ(first[2].exp, "(GL:FieldGet('GLVHNO'),6,'0')");
  EXPECT_EQ(join_rows(first), args[0].statement);
  EXPECT_TRUE(UPDDATAARRAY(args[1].statement, args[1].type).empty());

  // Every level handed back unchanged gives the stored line again.
  take_into_row(args[0], join_rows(first));
  take_into_row(top[0], join_rows(args));
  EXPECT_EQ(top[0].exp, call);
  EXPECT_EQ(line_after_editing(join_rows(top), braced), kSiHeader);
}

TEST(AcStatementEditor, AStoredLineReachesTheEditorWithoutItsBracesAndLineBreak) {
  struct Case {
    std::string stored, body;
    bool braced;
  };
  const std::vector<Case> cases = {
      {"{||ROut(maddress,Pagewidth(),_CENTER)}", "ROut(maddress,Pagewidth(),_CENTER)", true},
      {"{||ROut(DToC(mChqDate),PageWidth(),_RIGHT)}\r\n", "ROut(DToC(mChqDate),PageWidth(),_RIGHT)", true},
      {"  {||ROUT(1)}  ", "ROUT(1)", true},
      {"{||", "", true},
      {"ROUT(1)", "ROUT(1)", false},
  };
  for (const Case& c : cases) {
    bool braced = false;
    EXPECT_EQ(line_for_editing(c.stored, &braced), c.body) << c.stored;
    EXPECT_EQ(braced, c.braced) << c.stored;
  }
  // The top level of the cheque line is its one call, nothing after it.
  const std::vector<LineRow> rows = UPDDATAARRAY(line_for_editing(cases[1].stored), "ARG");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].type, "ROut");
}

TEST(AcStatementEditor, AnExpressionInBracketsKeepsThemWhenItsTextComesBack) {
  struct Case {
    std::string line;   // the statement line
    std::size_t row;    // the expression row opened
    std::string edited; // the text handed back
    std::string joined; // the line afterwards
  };
  const std::vector<Case> cases = {
      {"ROUT(1),(A,B)", 1, "A,C", "ROUT(1),(A,C)"},
      {"ROUT(1),{1,2}", 1, "1,2,3", "ROUT(1),{1,2,3}"},
      {"ROUT(1),[X,Y]", 1, "X,Y", "ROUT(1),[X,Y]"},
  };
  for (const Case& c : cases) {
    std::vector<LineRow> rows = UPDDATAARRAY(c.line, "ARG");
    ASSERT_GT(rows.size(), c.row) << c.line;
    LineRow& r = rows[c.row];
    ASSERT_EQ(r.type, "Exp.") << c.line;
    const std::vector<LineRow> inner = UPDDATAARRAY(r.statement, r.type);
    ASSERT_FALSE(inner.empty()) << c.line;
    EXPECT_EQ(join_rows(inner), r.statement) << c.line;
    take_into_row(r, c.edited);
    EXPECT_EQ(r.statement, c.edited) << c.line;
    EXPECT_EQ(join_rows(rows), c.joined) << c.line;
  }
  // A plain expression and an argument take the text as it comes.
  LineRow plain{"Exp.", "+", "+", "", "(", ""};
  take_into_row(plain, "-");
  EXPECT_EQ(plain.exp, "-");
  LineRow arg{"Arg.", "{.t.,}", "{.t.,}", ",", "{", "}"};
  take_into_row(arg, "{.f.,}");
  EXPECT_EQ(arg.exp, "{.f.,}");
}

// ---- the block editor on a format list ----------------------------------------------

class AcFormatEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    test::register_format_vocabulary();
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    co_.make({"FORMAT"});
    owner_ = rt::make_ref<gui::Window>();
    gui::Window::construct(*owner_, {});
    owner_->set_geometry({0, 0}, {1200, 800});
    {
      data::OpenedTable<FORMAT> t;
      id_ = t->APPENDRECORD("PK", "PACKING", "", 0);
    }
    ASSERT_TRUE(report::formats::UPDATEFORMAT(
        "PK", id_,
        Array{Usual(Array{Usual("PkDetail"), Usual(Array{Usual(Array{Usual(std::int64_t{1}), Usual(kSiHeader)}),
                                                          Usual(Array{Usual(std::int64_t{2}), Usual("{||ROUT(3)}")})})})}));
  }
  void TearDown() override {
    if (list_ && !list_->destroyed()) list_->DESTROY();
    owner_->DESTROY();
    data::server_services().lock_pause = nullptr;
  }

  // The accounting format list opens the accounting editor with Edit.
  FORMATEDITORAC& edit() {
    list_ = rt::ref_cast<ui::TBTABLE>(ui::TBTABLE::create(Symbol("FORMATDESCBROWSERAC"), owner_));
    EXPECT_TRUE(list_);
    list_->SHOW();
    util::TableServer* s = list_->server();
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
      if (s->FIELDGET(Usual("FMTID")).as_long() == id_) break;
    if (list_->ODCBROWSER) list_->ODCBROWSER->FOLLOWSERVER();
    list_->send(Symbol("EDITFORMAT"));
    auto* e = dynamic_cast<FORMATEDITORAC*>(list_->TBWINDOW.get());
    EXPECT_NE(e, nullptr);
    return *e;
  }
  std::vector<std::string> stored() {
    data::OpenedTable<FORMAT> t({.order = Usual("FMT_CD")});
    std::vector<std::string> out;
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1))
      if (t->FIELDGET(Usual("FMTID")).as_long() == id_ && t->FIELDGET(Usual("FMTLINENO")).as_long() > 0)
        out.push_back(std::to_string(t->FIELDGET(Usual("FMTLINENO")).as_long()) + "|" +
                      util::trim(t->FIELDGET(Usual("FMTLINE")).str()));
    return out;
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
  rt::Ref<ui::TBTABLE> list_;
  long id_ = 0;
};

TEST_F(AcFormatEditor, TheAccountingFamilyOpensItsOwnWindowsAndStoresTheLineWithItsBraces) {
  FORMATEDITORAC& e = edit();
  EXPECT_EQ(e.resource_name(), "FormatEditorAc");
  EXPECT_NE(e.caption().find("  (PACKING)"), std::string::npos);
  ASSERT_TRUE(e.TBVALID_MFMTBLOCK(Usual("pkdetail ")));
  ASSERT_EQ(e.line_server()->RECCOUNT(), 2);

  // F2 on the header line: the statement editor of the accounting family,
  // each level of the same class; the body comes without its braces.
  e.line_server()->GOTOP();
  ASSERT_TRUE(e.KEYF2());
  auto* top = dynamic_cast<EDITFORMATAC*>(e.line_editor());
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->caption(), "Expression");
  EXPECT_FALSE(e.enabled());
  top->row_server()->GOTOP();
  ASSERT_TRUE(top->KEYF2());
  auto* args = dynamic_cast<EDITFORMATAC*>(top->nested());
  ASSERT_NE(args, nullptr);
  EXPECT_EQ(args->caption(), "Function -> siheader");
  args->row_server()->GOTOP();
  args->row_server()->SKIP(1);
  args->row_server()->FIELDPUT(Usual("EXP"), Usual("5"));
  args->row_server()->COMMIT();
  EXPECT_TRUE(args->PBOK());
  EXPECT_TRUE(top->PBOK());
  EXPECT_TRUE(e.enabled());
  std::string changed = kSiHeader;
  changed.replace(changed.find(",4,40"), 5, ",5,40");
  e.line_server()->GOTOP();
  EXPECT_EQ(rt::text_or_empty(e.line_server()->FIELDGET(Usual("FMTLINE"))), changed);

  // The line form of the family checks a typed line without running it.
  ASSERT_TRUE(e.TBDETAILDISPLAY(true, false));
  auto* d = dynamic_cast<FORMATDETAILAC*>(e.line_window());
  ASSERT_NE(d, nullptr);
  ui::set_control_value(*d, "MFMTLINENO", Usual(std::int64_t{3}));
  ui::set_control_value(*d, "MFMTLINE", Usual("ROUT(1,"));
  EXPECT_FALSE(d->save());
  EXPECT_TRUE(box_said("Syntex Error"));
  ui::set_control_value(*d, "MFMTLINE", Usual("FERASE('FORMAT.DBF')"));
  EXPECT_FALSE(d->save()) << "a function users may not call";
  ui::set_control_value(*d, "MFMTLINE", Usual("ROUT(MPDNAME)"));
  EXPECT_TRUE(d->save());

  // This company knows no header statement: OK names the line and stores
  // nothing until it goes.
  EXPECT_FALSE(e.TBOK());
  EXPECT_TRUE(box_said("Block PkDetail, line 1: Undefined function: SIHEADER"));
  EXPECT_TRUE(e.visible());
  EXPECT_EQ(stored(), (std::vector<std::string>{"1|" + kSiHeader, "2|{||ROUT(3)}"}));
  e.line_server()->GOTOP();
  ASSERT_TRUE(e.TBDETAILDISPLAY(false, true));
  EXPECT_TRUE(e.TBOK());
  EXPECT_EQ(stored(), (std::vector<std::string>{"1|{||ROUT(3)}", "2|{||ROUT(MPDNAME)}"}));
  EXPECT_EQ(list_->TBWINDOWSYM, Symbol("FORMATDESCAC")) << "the list is back on its description form";
}

TEST_F(AcFormatEditor, CancelDropsTheChangesAndAnEmptyLineOpensNothing) {
  FORMATEDITORAC& e = edit();
  e.TBVALID_MFMTBLOCK(Usual("PkDetail"));
  e.line_server()->GOTOP();
  e.line_server()->FIELDPUT(Usual("FMTLINE"), Usual("{||}"));
  e.line_server()->COMMIT();
  EXPECT_TRUE(e.KEYF2());
  EXPECT_EQ(e.line_editor(), nullptr);
  e.TBCANCEL();
  EXPECT_EQ(stored(), (std::vector<std::string>{"1|" + kSiHeader, "2|{||ROUT(3)}"}));
  EXPECT_EQ(list_->TBWINDOWSYM, Symbol("FORMATDESCAC")) << "the list is back on its description form";
}

TEST_F(AcFormatEditor, TheDownArrowStartsANewLineOnlyFromTheLastLine) {
  FORMATEDITORAC& e = edit();
  e.TBVALID_MFMTBLOCK(Usual("PkDetail"));
  ui::TBBROWSER* g = e.grid();
  ASSERT_NE(g, nullptr);
  e.set_focus(g);
  auto down = [&] {
    gui::Event ev(gui::EventKind::KeyDown, g, gui::vk::DOWN, gui::ModNone);
    e.dispatch(ev);
  };
  e.line_server()->GOTOP();
  g->FOLLOWSERVER();
  down();
  EXPECT_EQ(e.line_window(), nullptr) << "the first of two lines";
  e.line_server()->GOBOTTOM();
  g->FOLLOWSERVER();
  down();
  ASSERT_NE(e.line_window(), nullptr) << "the last line";
  EXPECT_TRUE(e.line_window()->appending());
  e.line_window()->cancel();
}

}  // namespace
}  // namespace quim
