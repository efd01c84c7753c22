// The depreciation charts: the line arithmetic as a table of cases, the
// line's figures fetched from the accounts and the ledger, the two lists
// kept to their series, and the chart print run into the capture device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/masters/masterprotocol.h"
#include "accounting/statutory/depcalc.h"
#include "accounting/statutory/depprint.h"
#include "accounting/statutory/depwindows.h"
#include "accounting/statutory/registration.h"
#include "accounting/vocabulary.h"
#include "data/accounting/account.h"
#include "data/accounting/grledger.h"
#include "platform/gui/host.h"
#include "ui/grid/grid.h"
#include "ui/windows/datawindow.h"
#include "util/dates.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"

namespace {

using namespace quim;
using namespace quim::accounting::statutory;
using data::accounting::GRLEDGER;
using rt::Date;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }
const Date kYear = d(2024, 4, 1);

// ------------------------------------------------------------ the arithmetic

TEST(DepreciationArithmetic, AdditionsEarnTheFullRateUpToOctoberAndHalfAfter) {
  struct Case {
    const char* what;
    std::vector<AssetPosting> postings;
    double depreciation, additions, deductions;
  };
  const Case cases[] = {
      {"an addition on 10 June", {{d(2024, 6, 10), -10000}}, 13500, 10000, 0},
      {"an addition on 5 November", {{d(2024, 11, 5), -10000}}, 12750, 10000, 0},
      {"an addition on 15 January", {{d(2025, 1, 15), -10000}}, 12750, 10000, 0},
      {"31 October at the full rate", {{d(2024, 10, 31), -1000}}, 12150, 1000, 0},
      {"1 November at half", {{d(2024, 11, 1), -1000}}, 12075, 1000, 0},
      // 333.33 x 15% / 2 = 24.99975, rounded to 25.00 before it is added;
      // 12000 + 25.00 + 25.00 = 12050 (unrounded it would be 12049.9995).
      {"halves rounded to paise first", {{d(2024, 12, 1), -333.33}, {d(2025, 2, 1), -333.33}}, 12050, 666.66, 0},
      {"a voucher on the depreciation account", {{d(2024, 6, 10), -10000, true}, {d(2024, 7, 1), 500, true}}, 12000,
       0, 0},
      {"a zero line", {{d(2024, 6, 10), 0}}, 12000, 0, 0},
      {"a credit is a deduction", {{d(2024, 6, 10), 4000}}, 11400, 0, 4000},
  };
  for (const Case& c : cases) {
    AccrualTotals t;
    accrue(c.postings, 15, kYear, t);
    DepFigures f;
    f.opening = 100000;
    f.upto = 20000;
    f.rate = 15;
    f.addition = t.debit;
    f.deduction = t.credit;
    recompute(f, t.on_debits);
    EXPECT_DOUBLE_EQ(f.depreciation, c.depreciation) << c.what;
    EXPECT_NEAR(t.debit, c.additions, 1e-9) << c.what;
    EXPECT_DOUBLE_EQ(t.credit, c.deductions) << c.what;
    EXPECT_NEAR(f.balance, 100000 + c.additions - c.deductions, 1e-9) << c.what;
    EXPECT_DOUBLE_EQ(f.total, 20000 + c.depreciation) << c.what;
    EXPECT_NEAR(f.wdv, f.balance - f.total, 1e-9) << c.what;
    EXPECT_DOUBLE_EQ(f.last_wdv, 80000) << c.what;
  }
}

TEST(DepreciationArithmetic, BelowTheThresholdRateATypedDepreciationStays) {
  for (double rate : {0.0, 0.009}) {
    DepFigures f;
    f.opening = 50000;
    f.addition = 5000;
    f.upto = 10000;
    f.rate = rate;
    f.depreciation = 4321;
    f.adjustment = 21;
    recompute(f, 999);
    EXPECT_DOUBLE_EQ(f.depreciation, 4321) << rate;
    EXPECT_DOUBLE_EQ(f.balance, 55000) << rate;
    EXPECT_DOUBLE_EQ(f.total, 14300) << rate;
    EXPECT_DOUBLE_EQ(f.wdv, 40700) << rate;
  }
  DepFigures f;
  f.opening = 1000;
  f.rate = 0.01;
  recompute(f, 0);
  EXPECT_DOUBLE_EQ(f.depreciation, 0);  // 0.1 rounds to 0 rupees
}

TEST(DepreciationArithmetic, AFigureTooLargeForItsFieldIsNamed) {
  DepFigures f;
  EXPECT_FALSE(too_large_figure(f));
  f.addition = 9999999999.99;  // the most the 13-wide field holds
  EXPECT_FALSE(too_large_figure(f));
  f.addition = 10000000000;
  FigureRefusal r = too_large_figure(f);
  EXPECT_EQ(r.control, "MADDITION");
  EXPECT_EQ(r.text, "Add. Dur. The Year Too Large For Its Field");
  f.addition = 0;
  f.rate = 1000;
  EXPECT_EQ(too_large_figure(f).control, "MDEPRATE");
  f.rate = 10;
  f.total = -100000000000000.0;
  EXPECT_EQ(too_large_figure(f).control, "MDEPTOTAMT");
}

// ------------------------------------------------------------ the windows

class DepreciationCompany : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "GLPART", "VHEADER", "DEPHDR", "DEPDTL"});
    saved_ = util::working_dates();
    util::working_dates().STARTFY = kYear;
    util::working_dates().SDATE = kYear;
    util::working_dates().ENDFY = d(2025, 3, 31);
    folder_.rows<data::accounting::ACCOUNT>({
        {{"ACISNO", Usual("PLANT")}, {"ACNAME", Usual("PLANT AND MACHINERY")},
         {"ACPNAME", Usual("Plant and Machinery of the Works")}, {"ACOPBAL", Usual(-100000.0)}},
        {{"ACISNO", Usual("DEPPLNT")}, {"ACNAME", Usual("DEPRECIATION ON PLANT")},
         {"ACPNAME", Usual("Depreciation on Plant")}, {"ACOPBAL", Usual(20000.0)}},
        {{"ACISNO", Usual("FURN")}, {"ACNAME", Usual("FURNITURE")}, {"ACPNAME", Usual("Furniture")},
         {"ACOPBAL", Usual(8000.0)}},
        {{"ACISNO", Usual("BANK")}, {"ACNAME", Usual("STATE BANK")}, {"ACPNAME", Usual("State Bank")}},
    });
    ui::register_framework_classes();
    accounting::register_accounting_functions();
    register_statutory_classes();
    shell_ = rt::make_ref<gui::Window>();
  }
  void TearDown() override {
    if (list_ && !list_->destroyed()) list_->DESTROY();
    util::working_dates() = saved_;
    AccountingTables::TearDown();
  }
  void ledger(const char* series, const char* no, const char* line, const char* account, Date date, double amount) {
    folder_.rows<GRLEDGER>({{{"GLVTSERIES", Usual(series)}, {"GLVHNO", Usual(no)}, {"GLISNO", Usual(line)},
                             {"GLDATE", Usual(date)}, {"GLACISNO", Usual(account)}, {"GLAMOUNT", Usual(amount)}}});
  }
  // Appends a committed row to a table that has no class of its own.
  void put(const char* table, const test::Values& values) {
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol(table), data::unopened()), data::OpenAs{});
    ASSERT_TRUE(t) << table;
    test::add(*t, values);
  }
  DEPBROWSER& open_list(const char* klass) {
    list_ = rt::ref_cast<DEPBROWSER>(rt::create_object(rt::Symbol(klass)));
    EXPECT_TRUE(list_);
    list_->send(rt::Symbol("INIT"), {Usual(rt::Ref<rt::Object>(shell_)), Usual(), Usual(), Usual()});
    list_->SHOW();
    return *list_;
  }
  DEPWINDOW& add_chart() {
    list_->TBADD();
    auto* f = dynamic_cast<DEPWINDOW*>(list_->TBWINDOW.get());
    EXPECT_NE(f, nullptr);
    return *f;
  }
  DEPDETAILWINDOW& add_line(DEPWINDOW& chart, const char* asset, const char* dep, double rate) {
    chart.TBADD();
    auto* l = dynamic_cast<DEPDETAILWINDOW*>(chart.TBDETAILWINDOW.get());
    EXPECT_NE(l, nullptr);
    l->value("MASACISNO", Usual(asset));
    l->TBSLEVALID_MASACISNO();
    l->value("MDPACISNO", Usual(dep));
    l->TBSLEVALID_MDPACISNO();
    l->value("MDEPRATE", Usual(rate));
    l->CALCBALAMT();
    return *l;
  }
  struct Header {
    std::string series;
    long number;
  };
  std::vector<Header> headers() {
    auto s = accounting::masters::open_master_table("DEPHDR", "DPH_NO", true);
    std::vector<Header> out;
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
      out.push_back({test::text(*s, "DPHSR"), static_cast<long>(test::number(*s, "DPHNO"))});
    s->CLOSE();
    return out;
  }
  struct Line {
    std::string series;
    long number;
    std::string asset;
    double depreciation;
  };
  std::vector<Line> lines() {
    auto s = accounting::masters::open_master_table("DEPDTL", "DPD_NO", true);
    std::vector<Line> out;
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
      out.push_back({test::text(*s, "DPDSR"), static_cast<long>(test::number(*s, "DPDNO")),
                     util::trim(test::text(*s, "DPDACISNO")), test::number(*s, "DPDDPPROV")});
    s->CLOSE();
    return out;
  }
  void stored_chart(const char* series, long number, Date from, std::vector<std::pair<const char*, double>> rows) {
    put("DEPHDR", {{"DPHSR", Usual(series)}, {"DPHNO", Usual(double(number))},
                                              {"DPHDATE", Usual(from)}, {"DPHFRDATE", Usual(from)},
                                              {"DPHTODATE", Usual(from + 364)}});
    for (auto [asset, provision] : rows)
      put("DEPDTL", {{"DPDSR", Usual(series)}, {"DPDNO", Usual(double(number))}, {"DPDACISNO", Usual(asset)},
                     {"DPDDPPROV", Usual(provision)}});
  }
  std::vector<long> listed() {
    std::vector<long> out;
    data::DBFSERVER* s = list_->headers();
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1)) out.push_back(static_cast<long>(test::number(*s, "DPHNO")));
    return out;
  }
  util::WorkingDates saved_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  rt::Ref<gui::Window> shell_;
  rt::Ref<DEPBROWSER> list_;
};

TEST_F(DepreciationCompany, ALineFetchesItsFiguresFromTheAccountsAndTheLedger) {
  // An addition on 10 June; a sale on 1 December; and a voucher that also
  // touches the depreciation account, which counts on neither side.
  ledger("JV ", "000001", "01", "PLANT", d(2024, 6, 10), -10000);
  ledger("JV ", "000001", "02", "BANK", d(2024, 6, 10), 10000);
  ledger("JV ", "000002", "01", "PLANT", d(2024, 12, 1), 2000);
  ledger("JV ", "000002", "02", "BANK", d(2024, 12, 1), -2000);
  ledger("JV ", "000003", "01", "PLANT", d(2024, 7, 1), 5000);
  ledger("JV ", "000003", "02", "DEPPLNT", d(2024, 7, 1), -5000);
  open_list("DEPBOOKSBROWSER");
  DEPWINDOW& chart = add_chart();
  EXPECT_EQ(chart.number(), 1);
  DEPDETAILWINDOW& line = add_line(chart, "PLANT", "DEPPLNT", 15);
  // A debit opening and a credit opening both enter as positive amounts.
  EXPECT_DOUBLE_EQ(rt::number_or_zero(line.value("MOPBAL")), 100000);
  EXPECT_DOUBLE_EQ(rt::number_or_zero(line.value("MIT")), 20000);
  EXPECT_DOUBLE_EQ(rt::number_or_zero(line.value("MADDITION")), 10000);
  EXPECT_DOUBLE_EQ(rt::number_or_zero(line.value("MDEDUCTION")), 2000);
  EXPECT_EQ(util::trim(rt::text_or_empty(line.value("MASACNAME"))), "PLANT AND MACHINERY");
  // (100000 - 2000 - 20000) x 15% + 1500 = 13200.
  EXPECT_DOUBLE_EQ(rt::number_or_zero(line.value("MDEPAMT")), 13200);
  EXPECT_DOUBLE_EQ(rt::number_or_zero(line.value("MBALAMT")), 108000);
  EXPECT_DOUBLE_EQ(rt::number_or_zero(line.value("MDEPTOTAMT")), 33200);
  EXPECT_DOUBLE_EQ(rt::number_or_zero(line.value("MCURWDV")), 74800);
  EXPECT_DOUBLE_EQ(rt::number_or_zero(line.value("MLASTWDV")), 80000);
  // Typing over the additions moves the balance, not the depreciation on
  // additions, which is always the ledger's.
  line.value("MADDITION", Usual(30000.0));
  line.send(rt::Symbol("TBVALID_MADDITION"), {Usual(30000.0)});
  EXPECT_DOUBLE_EQ(rt::number_or_zero(line.value("MDEPAMT")), 13200);
  EXPECT_DOUBLE_EQ(rt::number_or_zero(line.value("MBALAMT")), 128000);
  // Choosing the account again brings the books' figures back.
  line.TBSLEVALID_MASACISNO();
  EXPECT_DOUBLE_EQ(rt::number_or_zero(line.value("MADDITION")), 10000);
  EXPECT_TRUE(line.TBOK());
  // The panel follows the line the grid stands on.
  EXPECT_DOUBLE_EQ(rt::number_or_zero(chart.value("MCURWDV")), 74800);
  EXPECT_DOUBLE_EQ(rt::number_or_zero(chart.value("MLASTWDV")), 80000);
  EXPECT_EQ(util::trim(rt::text_or_empty(chart.value("MDEPACNAME"))), "DEPRECIATION ON PLANT");
  EXPECT_EQ(chart.control(rt::Symbol("MDATE1"))->caption(), "31/03/25");
  EXPECT_EQ(chart.control(rt::Symbol("MDATE4"))->caption(), "31/03/24");
  EXPECT_TRUE(chart.TBOK());
  chart.TBCANCEL();
  ASSERT_EQ(headers().size(), 1u);
  EXPECT_EQ(headers()[0].series, "BK");
  const auto stored = lines();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].series, "BK");
  EXPECT_EQ(stored[0].number, 1);
  EXPECT_EQ(stored[0].asset, "PLANT");
  EXPECT_DOUBLE_EQ(stored[0].depreciation, 13200);
}

TEST_F(DepreciationCompany, AChartWithoutLinesIsRefusedAndTheSeriesNumberApart) {
  stored_chart("BK", 1, kYear, {{"PLANT", 100}});
  stored_chart("BK", 2, kYear, {{"PLANT", 200}});
  open_list("DEPITBROWSER");
  DEPWINDOW& chart = add_chart();
  // The first chart of a series is 1, whatever the other series holds.
  EXPECT_EQ(chart.number(), 1);
  EXPECT_EQ(chart.GLOBALSR(), "IT");
  host_.answer_box(gui::id::OK, "No Detail Record Exist");
  EXPECT_FALSE(chart.TBOK());
  EXPECT_EQ(headers().size(), 2u);
  // A panel over no line shows zeros and no account.
  EXPECT_DOUBLE_EQ(rt::number_or_zero(chart.value("MCURWDV")), 0);
  EXPECT_EQ(util::trim(rt::text_or_empty(chart.value("MDEPACNAME"))), "");
  add_line(chart, "FURN", "DEPPLNT", 10);
  auto* line = dynamic_cast<DEPDETAILWINDOW*>(chart.TBDETAILWINDOW.get());
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->TBOK());
  EXPECT_TRUE(chart.TBOK());
  chart.TBCANCEL();
  const auto stored = lines();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[2].series, "IT");
  EXPECT_EQ(stored[2].number, 1);
}

TEST_F(DepreciationCompany, ALineTooLargeForItsFieldIsRefusedBeforeAnythingIsWritten) {
  open_list("DEPBOOKSBROWSER");
  DEPWINDOW& chart = add_chart();
  DEPDETAILWINDOW& line = add_line(chart, "FURN", "DEPPLNT", 0);
  // Typed over the fetched figures, past the account fields.
  line.set_focus(line.control(rt::Symbol("MOPBAL")));
  line.value("MOPBAL", Usual(999999999999.0));
  line.value("MADDITION", Usual(9999999999.0));
  line.CALCBALAMT();
  host_.answer_box(gui::id::OK, "Bal As On Too Large For Its Field");
  EXPECT_FALSE(line.TBOK());
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(headers().empty());
  host_.answer_box(gui::id::YES, "Quit");
  line.TBCANCEL();
  chart.TBCANCEL();
}

TEST_F(DepreciationCompany, EachListKeepsItsSeriesInEveryOrderAndOpensOnItsLastChart) {
  stored_chart("BK", 5, kYear, {{"PLANT", 500}});
  stored_chart("IT", 5, kYear - 365, {{"FURN", 50}});
  stored_chart("IT", 7, kYear, {{"FURN", 70}});
  stored_chart("XX", 9, kYear, {});
  open_list("DEPITBROWSER");
  EXPECT_EQ(list_->caption(), "Depreciation Window");
  EXPECT_DOUBLE_EQ(test::number(*list_->headers(), "DPHNO"), 7);
  EXPECT_EQ(listed(), (std::vector<long>{5, 7}));
  list_->headers()->SETORDER(Usual("DPH_DT"));
  EXPECT_EQ(listed(), (std::vector<long>{5, 7}));
  list_->DESTROY();
  open_list("DEPBOOKSBROWSER");
  EXPECT_EQ(listed(), (std::vector<long>{5}));
  list_->headers()->SETORDER(Usual("DPH_DT"));
  EXPECT_EQ(listed(), (std::vector<long>{5}));
  // "BK" 5 and "IT" 5 are different charts with their own lines.
  list_->headers()->SETORDER(Usual("DPH_NO"));
  list_->headers()->GOTOP();
  list_->TBMODIFY();
  auto* chart = dynamic_cast<DEPWINDOW*>(list_->TBWINDOW.get());
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->NDETAILCOUNT, 1);
  EXPECT_FALSE(chart->control(rt::Symbol("MDPSEQNO"))->enabled());
  data::DBFSERVER* l = chart->lines();
  ASSERT_TRUE(l && !l->EOF_());
  EXPECT_EQ(util::trim(test::text(*l, "DPDACISNO")), "PLANT");
  chart->TBCANCEL();
}

TEST_F(DepreciationCompany, RemovingAChartTakesItsLinesAndNoOthers) {
  stored_chart("BK", 5, kYear, {{"PLANT", 500}, {"FURN", 80}});
  stored_chart("IT", 5, kYear, {{"FURN", 50}});
  open_list("DEPBOOKSBROWSER");
  list_->TBREMOVE();
  auto* chart = dynamic_cast<DEPWINDOW*>(list_->TBWINDOW.get());
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->ISDELETEMODE());
  host_.answer_box(gui::id::YES, "");
  chart->TBDEL();
  const auto h = headers();
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0].series, "IT");
  const auto l = lines();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].series, "IT");
  EXPECT_EQ(l[0].asset, "FURN");
}

// ------------------------------------------------------------ the print

class DepreciationPrint : public DepreciationCompany {
 protected:
  std::vector<std::string> print(long number, const std::string& series) {
    auto r = rt::make_ref<DEPPRINT>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    r->MDEPNO = number;
    r->MSR = series;
    r->POSTINIT(nullptr);
    EXPECT_TRUE(r->DIRECTRUN());
    r->DESTROY(nullptr);
    std::vector<std::string> out;
    for (std::size_t p = 0; p < capture_->pages().size(); ++p)
      for (const std::string& line : report::CaptureDevice::lines(capture_->pages()[p])) out.push_back(line);
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  void line(const char* series, long number, const char* asset, double opening, double provision, double rate,
            double wdv) {
    put("DEPDTL", {{"DPDSR", Usual(series)}, {"DPDNO", Usual(double(number))}, {"DPDACISNO", Usual(asset)},
                   {"DPDOPBAL", Usual(opening)}, {"DPDDPPROV", Usual(provision)}, {"DPDDPRATE", Usual(rate)},
                   {"DPDCURBAL", Usual(wdv)}});
  }
  test::ReportSettings report_settings_;
  test::CodeLoaderScope codes_;
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
};

// The data rows of a print: those that begin with a serial number.
std::vector<std::string> rows_of(const std::vector<std::string>& out) {
  std::vector<std::string> rows;
  for (const std::string& l : out) {
    const std::string t = util::trim(l);
    if (!t.empty() && t[0] >= '1' && t[0] <= '9' && t.find_first_not_of("0123456789") != std::string::npos &&
        t[t.find_first_not_of("0123456789")] == ' ')
      rows.push_back(t);
  }
  return rows;
}

TEST_F(DepreciationPrint, RowsAreNumberedAndTheTotalsAreTheColumnSums) {
  line("BK", 3, "PLANT", 100000, 13200, 15, 74800);
  line("BK", 3, "FURN", 8000, 800, 0, -7200);
  line("BK", 3, "NOSUCH", 500, 50, 10, 450);
  line("IT", 3, "PLANT", 77777, 7777, 15, 1);
  const auto out = print(3, "BK");
  const std::string all = test::joined_lines(out);
  const auto rows = rows_of(out);
  ASSERT_EQ(rows.size(), 3u) << all;
  EXPECT_TRUE(rows[0].starts_with("1 Plant and Machinery ")) << rows[0];  // cut to 20
  EXPECT_EQ(rows[0].find("Machinery of"), std::string::npos);
  EXPECT_NE(rows[0].find("100000.00 Cr"), std::string::npos) << rows[0];
  EXPECT_NE(rows[0].find(" 15.00"), std::string::npos) << rows[0];
  EXPECT_TRUE(rows[1].starts_with("2 Furniture")) << rows[1];
  EXPECT_NE(rows[1].find("7200.00 Dr"), std::string::npos) << rows[1];
  EXPECT_TRUE(rows[1].ends_with("Cr")) << rows[1];  // no rate printed
  EXPECT_TRUE(rows[2].starts_with("3 ")) << rows[2];
  EXPECT_EQ(all.find("77777"), std::string::npos) << all;
  // Totals: 108500 Cr opening, 14050 Cr depreciation, 68050 Cr written down.
  EXPECT_NE(all.find("108500.00 Cr"), std::string::npos) << all;
  EXPECT_NE(all.find("14050.00 Cr"), std::string::npos) << all;
  EXPECT_NE(all.find("68050.00 Cr"), std::string::npos) << all;
  // The captions carry the company's year, not the chart's.
  EXPECT_NE(all.find("31/03/25"), std::string::npos) << all;
  EXPECT_NE(all.find("31/03/24"), std::string::npos) << all;
  EXPECT_NE(all.find("DEPRECIATION"), std::string::npos) << all;
}

TEST_F(DepreciationPrint, AnEmptyListPrintsHeadingsAndATotalsRowOfZeros) {
  line("BK", 1, "PLANT", 100000, 13200, 15, 74800);
  const auto out = print(0, "");
  const std::string all = test::joined_lines(out);
  EXPECT_TRUE(rows_of(out).empty()) << all;
  EXPECT_NE(all.find("Depreciation Chart"), std::string::npos) << all;
  EXPECT_NE(all.find("0.00 Cr"), std::string::npos) << all;
  EXPECT_EQ(all.find("100000"), std::string::npos) << all;
}

}  // namespace

namespace {

TEST_F(DepreciationCompany, BothListsOpenByTheirClassNames) {
  for (const char* name : {"DEPBOOKSBROWSER", "DEPITBROWSER"}) {
    rt::Ref<gui::Window> w = gui::Window::create(rt::Symbol(name), shell_);
    ASSERT_TRUE(w) << name;
    w->SHOW();
    EXPECT_FALSE(w->destroyed()) << name;
    EXPECT_TRUE(w->visible()) << name;
    EXPECT_EQ(w->class_name(), name);
    w->DESTROY();
  }
}

}  // namespace

namespace {

TEST_F(DepreciationCompany, ThePanelFollowsTheLineTheGridMovesTo) {
  stored_chart("BK", 1, kYear, {{"PLANT", 500}, {"FURN", 80}});
  {
    // The stored lines' written-down values, so that each shows its own.
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol("DEPDTL"), data::unopened()), data::OpenAs{});
    ASSERT_TRUE(t);
    double wdv = 1000;
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1), wdv += 1000) {
      ASSERT_TRUE(t->RECLOCK());
      t->FIELDPUT(Usual("DPDCURBAL"), Usual(wdv));
      t->COMMITANDUNLOCK();
    }
  }
  open_list("DEPBOOKSBROWSER");
  list_->TBMODIFY();
  auto* chart = dynamic_cast<DEPWINDOW*>(list_->TBWINDOW.get());
  ASSERT_NE(chart, nullptr);
  data::DBFSERVER* l = chart->lines();
  ASSERT_NE(l, nullptr);
  auto panel = [&] { return rt::number_or_zero(chart->value("MCURWDV")); };
  // The panel shows the line the line server stands on, not a sum.
  EXPECT_DOUBLE_EQ(panel(), test::number(*l, "DPDCURBAL"));
  EXPECT_NE(panel(), 3000);
  auto* grid = dynamic_cast<ui::TBBROWSER*>(chart->TBDETAILBROWSER.get());
  ASSERT_NE(grid, nullptr);
  grid->set_current_row(2);
  gui::Event up(gui::EventKind::KeyDown, grid, gui::vk::UP);
  grid->handle_key(up);
  EXPECT_DOUBLE_EQ(panel(), test::number(*l, "DPDCURBAL"));
  gui::Event down(gui::EventKind::KeyDown, grid, gui::vk::DOWN);
  grid->handle_key(down);
  EXPECT_DOUBLE_EQ(panel(), test::number(*l, "DPDCURBAL"));
  chart->TBCANCEL();
}

}  // namespace
