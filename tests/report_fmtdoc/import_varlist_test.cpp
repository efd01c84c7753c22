// The variable list of the format list: the rows of every document type and
// the window that shows them.
#include <gtest/gtest.h>

#include <string>

#include "platform/gui/host.h"
#include "report/fmtdoc/varlist.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"

namespace quim {
namespace {

using report::fmtdoc::variable_rows;
using report::fmtdoc::VARWINDOW;
using report::fmtdoc::VariableRow;

bool same(const std::vector<VariableRow>& a, const std::vector<VariableRow>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || a[i].detail != b[i].detail) return false;
  return true;
}

TEST(VariableList, RowsOfEveryDocumentType) {
  const struct {
    const char* type;
    std::size_t rows;
  } cases[] = {{"SI", 184}, {"PI", 120}, {"PK", 103}, {"OF", 66}, {"SH", 66}, {"PR", 130},
               {"SR", 130}, {"RC", 21},  {"VS", 66},  {"RL", 54}, {"CH", 20}, {"LC", 24},
               {"", 0},     {"ZZ", 0},   {"si", 0}};
  std::size_t variables = 0;
  for (const auto& c : cases) {
    const std::vector<VariableRow> rows = variable_rows(c.type);
    EXPECT_EQ(rows.size(), c.rows) << c.type;
    if (std::string(c.type) == "SH" || std::string(c.type) == "SR") continue;
    for (const VariableRow& r : rows)
      if (!r.name.empty() && r.name[0] != '-' && !(r.detail.empty() && r.name.back() == ' ')) ++variables;
  }
  // Rows that are neither separator, title nor empty: 607 variables and 71
  // tables over the ten lists.
  EXPECT_EQ(variables, 607u + 71u);
  EXPECT_TRUE(same(variable_rows("OF"), variable_rows("SH")));
  EXPECT_TRUE(same(variable_rows("PR"), variable_rows("SR")));
}

TEST(VariableList, RowsAreShownAsListed) {
  const std::vector<VariableRow> si = variable_rows("SI");
  ASSERT_GE(si.size(), 3u);
  EXPECT_EQ(si[0].name, std::string(30, '-'));
  EXPECT_EQ(si[0].detail, std::string(50, '-'));
  EXPECT_EQ(si[1].name, "Tables ");
  EXPECT_EQ(si[3].name, "PDDTL");
  EXPECT_EQ(si[3].detail, "ProdDtl");
  auto find = [](const std::vector<VariableRow>& rows, const std::string& name) -> const VariableRow* {
    for (const VariableRow& r : rows)
      if (r.name == name) return &r;
    return nullptr;
  };
  ASSERT_NE(find(si, "mValue,value"), nullptr);
  EXPECT_EQ(find(si, "mValue,value")->detail, "ChargeQty*Rate/Boxsize");
  EXPECT_NE(find(si, "mRate,vRate"), nullptr);
  EXPECT_EQ(find(si, "mtx")->detail, "Print * if Taxrate >0");
  const std::vector<VariableRow> pi = variable_rows("PI");
  ASSERT_NE(find(pi, "mname "), nullptr);
  EXPECT_EQ(find(pi, "mname ")->detail, "Company Name");
  EXPECT_EQ(find(pi, "mpin")->detail, "Pin No");
  // The purchase invoice has no empty rows between its sections and ends
  // with four; the sales invoice has two after its details.
  for (std::size_t i = pi.size() - 4; i < pi.size(); ++i) EXPECT_TRUE(pi[i].name.empty() && pi[i].detail.empty());
  EXPECT_FALSE(pi[pi.size() - 5].name.empty());
  EXPECT_TRUE(si[si.size() - 1].name.empty() && si[si.size() - 2].name.empty());
  EXPECT_EQ(find(variable_rows("PR"), "TaxWithStr")->detail, "True/False");
}

class VariableWindow : public ::testing::Test {
 protected:
  void SetUp() override { report::fmtdoc::register_variable_list(); }
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
};

TEST_F(VariableWindow, ShowsTheTypesRowsAndClosesOnEscOrOk) {
  rt::Ref<VARWINDOW> w = VARWINDOW::open({}, "RC");
  w->SHOW();
  EXPECT_EQ(w->caption(), "Variable List");
  ASSERT_TRUE(w->server());
  EXPECT_EQ(w->server()->RECCOUNT(), 21);
  w->server()->GOTOP();
  w->server()->SKIP(3);
  EXPECT_EQ(rt::text_or_empty(w->server()->FIELDGET(rt::Usual("VARNAME"))), "CUSTTBL");
  EXPECT_EQ(rt::text_or_empty(w->server()->FIELDGET(rt::Usual("VARDTL"))), "Customer");
  // Esc with Ctrl held leaves the window; Esc alone closes it.
  w->dispatch(gui::Event(gui::EventKind::KeyUp, nullptr, 27, gui::ModControl));
  EXPECT_FALSE(w->destroyed());
  w->dispatch(gui::Event(gui::EventKind::KeyUp, nullptr, 27));
  EXPECT_TRUE(w->destroyed());

  rt::Ref<VARWINDOW> again = VARWINDOW::open({}, "ZZ");
  again->SHOW();
  EXPECT_EQ(again->server()->RECCOUNT(), 0);
  again->send(rt::Symbol("PBOK"), {});
  EXPECT_TRUE(again->destroyed());
}

}  // namespace
}  // namespace quim
