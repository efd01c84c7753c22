// A small stock list over a few products, grouped by product group: the
// report the tests run through the whole protocol. Columns: code, name,
// quantity and value (both totalled); a total per group and a grand total.
#pragma once

#include <string>
#include <vector>

#include "data/fieldspecs.h"
#include "report/report.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::test {

struct StockRow {
  std::string group, code, name;
  double qty = 0, value = 0;
};

inline std::vector<StockRow> sample_stock() {
  return {
      {"ANTIBIOTIC", "P0001", "AMOXY 250 CAP", 120, 2400.50},
      {"ANTIBIOTIC", "P0002", "AZITH 500 TAB", 30, 1950.00},
      {"ANALGESIC", "P0010", "PARA 500 TAB", 1000, 850.25},
      {"ANALGESIC", "P0011", "IBU 400 TAB", 0, 0},
      {"VITAMIN", "P0020", "B-COMPLEX SYRUP", 45, 1125.00},
  };
}

class STOCKLIST : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("STOCKLIST", &report::TBWINREPORT::klass());
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override {
    LGETDATERANGE = date_range;
    ADDPARAM(1, 2, "Group", 10, rt::Symbol("MGROUP"), 12, "", {});
    return TBWINREPORT::DRAWWINDOW(row, col);
  }
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* w) override {
    const rt::Usual g = GETPARAMVALUE(rt::Symbol("MGROUP"));
    only_group = g.is_string() ? g.str() : std::string();
    while (!only_group.empty() && only_group.back() == ' ') only_group.pop_back();
    return TBWINREPORT::UPDATEPARAM(w);
  }
  bool DEFINECOLUMNS() override {
    report::TBREPORTCOL::Options bar;
    bar.draw_bar = draw_bars;
    code = ADDCOLUMN(rt::Symbol("CODE"), "Code", rt::make_ref<data::CHARACTERFS>(5), bar);
    name = ADDCOLUMN(rt::Symbol("NAME"), "Product", rt::make_ref<data::CHARACTERFS>(16), bar);
    report::TBREPORTCOL::Options tot = bar;
    tot.totals = true;
    tot.alignment = 2;
    qty = ADDCOLUMN(rt::Symbol("QTY"), "Qty", rt::make_ref<data::NUMERICFS>(8), tot);
    value = ADDAMTCOLUMN(rt::Symbol("VALUE"), "Value", rt::make_ref<data::NUMERICFS>(12, 2), tot);
    name->FOOTER = rt::Usual("Total");
    return true;
  }
  bool START() override {
    ++starts;
    if (fail_in_start) throw std::runtime_error("the stock table is damaged at record 3");
    REPONAME = "Stock List";
    PRINTHEADING();
    std::string group;
    for (const StockRow& r : rows) {
      if (!CONTINUED) break;
      if (!only_group.empty() && r.group != only_group) continue;
      if (r.group != group) {
        if (!group.empty()) PRINTTOTALS(1, true, {}, rt::Usual(rt::Symbol("NONE")));
        group = r.group;
        QOUTROW(rt::Usual(group));
      }
      code->VALUE(rt::Usual(r.code));
      name->VALUE(rt::Usual(r.name));
      qty->VALUE(rt::Usual(r.qty));
      value->VALUE(rt::Usual(r.value));
      QOUTCOLS(rt::Symbol("DATA"));
      if (on_row) on_row(*this);
    }
    if (!group.empty()) PRINTTOTALS(1, true, {}, rt::Usual(rt::Symbol("NONE")));
    PRINTTOTALS(2, true, {}, rt::Usual(rt::Symbol("NONE")));
    PRINTOFF();
    return true;
  }

  std::vector<StockRow> rows = sample_stock();
  std::string only_group;
  bool date_range = false;
  bool draw_bars = false;
  bool fail_in_start = false;
  int starts = 0;
  std::function<void(STOCKLIST&)> on_row;
  rt::Ref<report::TBREPORTCOL> code, name, qty, value;
};

}  // namespace quim::test
