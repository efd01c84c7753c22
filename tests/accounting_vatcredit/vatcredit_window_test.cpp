// The VAT credit list and its entry form worked through the window model,
// and the VAT summary's drill-down over a small set of book data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/vatcredit/registration.h"
#include "accounting/vatcredit/vatcreditwindows.h"
#include "accounting/vatcredit/vatsumlink.h"
#include "accounting/vocabulary.h"
#include "data/accounting/tables.h"
#include "data/accounting/vatsum.h"
#include "data/nodetable.h"
#include "platform/gui/host.h"
#include "ui/grid/arrayserver.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/navigation.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"

namespace {

using namespace quim;
using namespace quim::accounting::vatcredit;
using rt::Date;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

class VatCreditList : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    ui::register_framework_classes();
    accounting::register_accounting_functions();
    register_vat_credit_classes();
    saved_ = util::working_dates();
    util::working_dates().CURRENTDATE = d(2008, 4, 1);
    shell_ = rt::make_ref<gui::Window>();
  }
  void TearDown() override {
    if (list_ && !list_->destroyed()) list_->DESTROY();
    util::working_dates() = saved_;
    AccountingTables::TearDown();
  }
  VATCREDITWINDOW& add() {
    list_ = ui::TBTABLE::create(rt::Symbol("VATCREDITBROWSER"), shell_);
    EXPECT_TRUE(list_);
    list_->SHOW();
    list_->TBADD();
    auto* f = dynamic_cast<VATCREDITWINDOW*>(list_->TBWINDOW.get());
    EXPECT_NE(f, nullptr);
    return *f;
  }
  static Usual value(gui::Window& w, const char* name) { return ui::control_value(w, name); }
  static void put(gui::Window& w, const char* name, const Usual& v) { ui::set_control_value(w, name, v); }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::WorkingDates saved_;
  rt::Ref<gui::Window> shell_;
  rt::Ref<ui::TBTABLE> list_;
};

TEST_F(VatCreditList, ANewEntryFillsItsMonthlyPartAndSpanAndIsSaved) {
  EXPECT_FALSE(folder_.exists("VATSUM.DBF"));
  VATCREDITWINDOW& f = add();
  // The list made the missing table.
  EXPECT_TRUE(folder_.exists("VATSUM.DBF"));
  EXPECT_EQ(rt::date_or_empty(value(f, "MVSDATE")), d(2008, 4, 1));
  EXPECT_EQ(util::trim(rt::text_or_empty(value(f, "MVSTYPE"))), "CG");
  EXPECT_DOUBLE_EQ(rt::number_or_zero(value(f, "MVSMONTHS")), 36);
  put(f, "MVSDESC", Usual("Cold storage plant"));
  put(f, "MVSTOTALAMT", Usual(36000.0));
  f.TBVALID_MVSTOTALAMT();
  EXPECT_DOUBLE_EQ(rt::number_or_zero(value(f, "MVSMONTHAMT")), 1000);
  f.TBVALID_MVSDATEFROM();
  EXPECT_EQ(rt::date_or_empty(value(f, "MVSDATEUPTO")), d(2011, 3, 31));
  EXPECT_TRUE(f.TBOK());
  data::OpenedTable<data::accounting::VATSUM> t;
  ASSERT_TRUE(t);
  t->GOTOP();
  ASSERT_FALSE(t->EOF_());
  EXPECT_EQ(util::trim(test::text(*t, "VSTYPE")), "CG");
  EXPECT_DOUBLE_EQ(test::number(*t, "VSMONTHAMT"), 1000);
  EXPECT_DOUBLE_EQ(test::number(*t, "VSMONTHS"), 36);
  EXPECT_EQ(rt::date_or_empty(t->FIELDGET(Usual("VSDATEUPTO"))), d(2011, 3, 31));
  EXPECT_EQ(t->VSDATERNG(), d(2008, 4, 1).dtoc() + "-" + d(2011, 3, 31).dtoc());
}

TEST_F(VatCreditList, TheTypeFillsEmptyMonthsAndKeepsAMonthlyPartTypedByHand) {
  VATCREDITWINDOW& f = add();
  put(f, "MVSTOTALAMT", Usual(1200.0));
  f.TBVALID_MVSTOTALAMT();
  // Choosing IC leaves the months at 36.
  put(f, "MVSTYPE", Usual("IC"));
  f.TBVALID_MVSTYPE();
  EXPECT_DOUBLE_EQ(rt::number_or_zero(value(f, "MVSMONTHS")), 36);
  // Months cleared, then the type left: 1 month, the whole total.
  put(f, "MVSMONTHS", Usual(0L));
  put(f, "MVSMONTHAMT", Usual(0.0));
  f.TBVALID_MVSTYPE();
  EXPECT_DOUBLE_EQ(rt::number_or_zero(value(f, "MVSMONTHS")), 1);
  EXPECT_DOUBLE_EQ(rt::number_or_zero(value(f, "MVSMONTHAMT")), 1200);
  // A part typed by hand survives the type but not the total.
  put(f, "MVSMONTHAMT", Usual(50.0));
  put(f, "MVSMONTHS", Usual(0L));
  put(f, "MVSTYPE", Usual("OS"));
  f.TBVALID_MVSTYPE();
  EXPECT_DOUBLE_EQ(rt::number_or_zero(value(f, "MVSMONTHS")), 6);
  EXPECT_DOUBLE_EQ(rt::number_or_zero(value(f, "MVSMONTHAMT")), 50);
  f.TBVALID_MVSTOTALAMT();
  EXPECT_DOUBLE_EQ(rt::number_or_zero(value(f, "MVSMONTHAMT")), 200);
}

TEST_F(VatCreditList, ARowFailingACheckIsNotWrittenAndTheFieldGetsTheFocus) {
  VATCREDITWINDOW& f = add();
  put(f, "MVSDESC", Usual("Opening stock"));
  put(f, "MVSTOTALAMT", Usual(600.0));
  put(f, "MVSMONTHS", Usual(0L));
  put(f, "MVSMONTHAMT", Usual(0.0));
  EXPECT_EQ(f.TBVALIDATERECORD(false), "Empty Amount");
  EXPECT_EQ(f.focused(), f.control(rt::Symbol("MVSMONTHAMT")));
  host_.answer_box(gui::id::OK, "Empty Amount");
  EXPECT_FALSE(f.TBOK());
  data::OpenedTable<data::accounting::VATSUM> t;
  ASSERT_TRUE(t);
  t->GOTOP();
  EXPECT_TRUE(t->EOF_());
}

// Months and the last day are not checked: a part typed by hand over 0
// months, with a span that ends before it starts, is written as entered.
TEST_F(VatCreditList, ARowWithoutMonthsOrWithAnEarlyLastDayIsWritten) {
  VATCREDITWINDOW& f = add();
  put(f, "MVSDESC", Usual("Opening stock"));
  put(f, "MVSTOTALAMT", Usual(600.0));
  put(f, "MVSMONTHS", Usual(0L));
  put(f, "MVSMONTHAMT", Usual(100.0));
  put(f, "MVSDATEUPTO", Usual(d(2008, 3, 1)));
  EXPECT_EQ(f.TBVALIDATERECORD(false), "");
  EXPECT_TRUE(f.TBOK());
  data::OpenedTable<data::accounting::VATSUM> t;
  ASSERT_TRUE(t);
  t->GOTOP();
  ASSERT_FALSE(t->EOF_());
  EXPECT_DOUBLE_EQ(t->FIELDGET(Usual("VSMONTHS")).as_double(), 0);
  EXPECT_DOUBLE_EQ(t->FIELDGET(Usual("VSMONTHAMT")).as_double(), 100);
  EXPECT_EQ(t->FIELDGET(Usual("VSDATEUPTO")).as_date(), d(2008, 3, 1));
}

// ---- the drill-down --------------------------------------------------------

class VatSummaryLink : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    ui::register_framework_classes();
    accounting::register_accounting_functions();
    register_vat_credit_classes();
    make({"GLHDR", "GLDTL", "GRLEDGER", "GLPART", "VHEADER", "ACCOUNT"});
    // Sales documents of two series; April of two years; one document
    // with two lines of the tax account; a purchase document.
    doc("1S ", "000001", d(2024, 4, 3), "ASHA", {{"VATOUT", 100}, {"SALES", 1000}});
    doc("1S ", "000002", d(2024, 4, 3), "CITY", {{"VATOUT", 50}, {"VATOUT", 25}});
    doc("1C ", "000001", d(2024, 4, 10), "CASH", {{"VATOUT", 40}});
    doc("1S ", "000003", d(2024, 5, 2), "ASHA", {{"VATOUT", -300}});
    doc("1S ", "000004", d(2025, 4, 7), "ASHA", {{"VATOUT", 70}});
    doc("1P ", "000001", d(2024, 4, 3), "SUPP", {{"VATOUT", 999}});
  }
  void doc(const char* series, const char* no, Date date, const char* party,
           std::vector<std::pair<const char*, double>> lines) {
    auto h = data::accounting::open_declared("GLHDR");
    h->APPEND();
    h->FIELDPUT(Usual("GLVTSERIES"), Usual(series));
    h->FIELDPUT(Usual("GLVHNO"), Usual(no));
    h->FIELDPUT(Usual("GLDATE"), Usual(date));
    h->FIELDPUT(Usual("GLACISNO"), Usual(party));
    h->COMMITANDUNLOCK();
    h->CLOSE();
    auto t = data::accounting::open_declared("GLDTL");
    for (const auto& [account, amount] : lines) {
      t->APPEND();
      t->FIELDPUT(Usual("GLVTSERIES"), Usual(series));
      t->FIELDPUT(Usual("GLVHNO"), Usual(no));
      t->FIELDPUT(Usual("GLACISNO"), Usual(account));
      t->FIELDPUT(Usual("GLAMOUNT"), Usual(amount));
      t->COMMITANDUNLOCK();
    }
    t->CLOSE();
  }
  rt::Ref<VATSUMLINKWIN> open(const char* tax_variable, Date from, Date to) {
    auto row = rt::make_ref<ui::BARRAYSERVER>(
        rt::Array{Usual(rt::Array{Usual("TAXVARCOL"), Usual("C"), Usual(10L), Usual(0L)}),
                  Usual(rt::Array{Usual("ACISNOCOL"), Usual("C"), Usual(10L), Usual(0L)})});
    row->USE(rt::Array{Usual(rt::Array{Usual(tax_variable), Usual("VATOUT")})});
    row->GOTOP();
    auto w = VATSUMLINKWIN::open(shell_, Usual(rt::Array{Usual(rt::Ref<rt::Object>(row.get())), Usual("1"),
                                                          Usual(from), Usual(to)}));
    w->SHOW();
    return w;
  }
  static std::vector<std::string> column(ui::BARRAYSERVER* s, const char* field) {
    std::vector<std::string> out;
    for (s->GOTOP(); !s->EOF_(); s->SKIP()) {
      const Usual v = s->FIELDGET(Usual(field));
      out.push_back(v.is_date() ? v.as_date().dtos() : v.is_number() ? util::trim(rt::str_number(v)) : util::rtrim(v.str()));
    }
    s->GOTOP();
    return out;
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  rt::Ref<gui::Window> shell_ = rt::make_ref<gui::Window>();
};

TEST_F(VatSummaryLink, MonthsAreToldApartByYearAndDocumentsAddUpPerSeriesAndNumber) {
  auto w = open("SITAX", d(2024, 4, 1), d(2025, 4, 30));
  EXPECT_EQ(w->MACSR, "SI");
  EXPECT_EQ(w->MINVSR, (std::vector<std::string>{"1C", "1S", "1A", "1O", "1o", "1m"}));
  // By series in list order, then by date; a month's sum is shown unsigned.
  EXPECT_EQ(column(w->list(1), "MMONTH"),
            (std::vector<std::string>{"April-      2024", "May-      2024", "April-      2025"}));
  EXPECT_EQ(column(w->list(1), "MAMT"), (std::vector<std::string>{"215.00", "300.00", "70.00"}));
  // The first month's dates, signed.
  EXPECT_EQ(column(w->list(2), "MDATE"), (std::vector<std::string>{"20240410", "20240403"}));
  EXPECT_EQ(column(w->list(2), "MAMT"), (std::vector<std::string>{"40.00", "175.00"}));
  // The first date's documents: one row each, the two lines of one added.
  EXPECT_EQ(column(w->list(3), "MINVNO"), (std::vector<std::string>{"1C-000001"}));
  w->list(2)->SKIP();
  w->CELLSELECT(w->browser(2));
  EXPECT_EQ(column(w->list(3), "MINVNO"), (std::vector<std::string>{"1S-000001", "1S-000002"}));
  EXPECT_EQ(column(w->list(3), "MAMOUNT"), (std::vector<std::string>{"100.00", "75.00"}));
  EXPECT_EQ(column(w->list(3), "MACISNO"), (std::vector<std::string>{"ASHA", "CITY"}));
  // May: a negative month.
  w->list(1)->SKIP();
  w->CELLSELECT(w->browser(1));
  EXPECT_EQ(column(w->list(2), "MAMT"), (std::vector<std::string>{"-300.00"}));
  // The voucher list keeps its rows until a date is chosen.
  EXPECT_EQ(column(w->list(3), "MINVNO"), (std::vector<std::string>{"1S-000001", "1S-000002"}));
  w->DESTROY();
  EXPECT_FALSE(w->GLHDR->USED());
  EXPECT_FALSE(w->GLDTL->USED());
}

TEST_F(VatSummaryLink, ThePeriodBoundsEveryListAndOtherSidesListNothing) {
  auto w = open("SITAX", d(2024, 4, 5), d(2024, 4, 30));
  EXPECT_EQ(column(w->list(1), "MAMT"), (std::vector<std::string>{"40.00"}));
  EXPECT_EQ(column(w->list(2), "MDATE"), (std::vector<std::string>{"20240410"}));
  w->DESTROY();
  auto p = open("PITAX", d(2024, 4, 1), d(2024, 4, 30));
  EXPECT_EQ(column(p->list(1), "MAMT"), (std::vector<std::string>{"999.00"}));
  p->DESTROY();
  auto none = open("OTHER", d(2024, 4, 1), d(2025, 4, 30));
  EXPECT_TRUE(column(none->list(1), "MAMT").empty());
  EXPECT_TRUE(column(none->list(3), "MINVNO").empty());
  none->DESTROY();
}

TEST_F(VatSummaryLink, ADocumentNotInTheLedgerIsSaid) {
  auto w = open("SITAX", d(2024, 4, 1), d(2024, 4, 30));
  host_.answer_box(gui::id::OK, "1C-000001 is not in the ledger");
  EXPECT_FALSE(w->CELLDOUBLECLICK(w->browser(3)));
  EXPECT_FALSE(host_.boxes().empty());
  w->DESTROY();
}

}  // namespace

namespace {

class VatCreditInUse : public VatCreditList {
 protected:
  void SetUp() override {
    VatCreditList::SetUp();
    ASSERT_TRUE(data::GLOBALOPEN());
    make({"VATSUM"});
    folder_.rows<data::accounting::VATSUM>({{{"VSTYPE", Usual("CG")}, {"VSDATE", Usual(d(2008, 4, 1))},
                                             {"VSDESC", Usual("Freezer")}, {"VSTOTALAMT", Usual(3600.0)},
                                             {"VSMONTHS", Usual(36L)}, {"VSMONTHAMT", Usual(100.0)},
                                             {"VSDATEFROM", Usual(d(2008, 4, 1))}}});
  }
  void TearDown() override {
    VatCreditList::TearDown();
    data::GLOBALCLOSE();
  }
  bool marked(const char* holder) {
    data::GLOBALTABLE* g = data::global_table();
    g->SETORDER(Usual(0));
    for (g->GOTOP(); !g->EOF_(); g->SKIP(1)) {
      std::string no = g->FIELDGET(Usual("NO")).str();
      no.erase(0, std::min(no.find_first_not_of('0'), no.size()));
      // A released mark stays as a row of kind "C".
      if (util::trim(g->FIELDGET(Usual("TRNID")).str()) == "M" && util::trim(g->FIELDGET(Usual("SR")).str()) == "VSSM" && util::trim(no) == "1" &&
          (!holder || util::trim(g->FIELDGET(Usual("USERID")).str()) == holder))
        return true;
    }
    return false;
  }
  ui::TBTABLE& open_list() {
    list_ = ui::TBTABLE::create(rt::Symbol("VATCREDITBROWSER"), shell_);
    list_->SHOW();
    return *list_;
  }
};

TEST_F(VatCreditInUse, ARowShownForChangeIsMarkedAndAnotherStationsMarkKeepsItClosed) {
  ui::TBTABLE& l = open_list();
  l.TBMODIFY();
  auto* f = dynamic_cast<VATCREDITWINDOW*>(l.TBWINDOW.get());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(util::trim(rt::text_or_empty(ui::control_value(*f, "MVSDESC"))), "Freezer");
  EXPECT_TRUE(marked(nullptr));
  EXPECT_TRUE(f->TBOK());
  l.DESTROY();
  // Let go with the form.
  EXPECT_FALSE(marked(nullptr));

  auto caption = rt::make_ref<gui::Control>(gui::ControlKind::FixedText, "HOLDER", "Entry Date");
  ASSERT_TRUE(data::global_table()->ADDREC(Usual("OTHERNODE"), Usual(false), Usual("VSSM"),
                                           Usual(util::pad_left("1", 10)), caption.get()));
  ui::TBTABLE& again = open_list();
  util::BoxRecorder boxes;
  again.TBMODIFY();
  auto* g = dynamic_cast<VATCREDITWINDOW*>(again.TBWINDOW.get());
  EXPECT_TRUE(!g || !g->visible());
  EXPECT_FALSE(boxes.boxes().empty() && host_.boxes().empty());
  EXPECT_TRUE(marked("OTHERNODE"));
}

}  // namespace
