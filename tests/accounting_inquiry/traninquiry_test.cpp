// The transaction inquiry window worked through the window model on a small
// ledger: the parameter state, Show Details with the count and totals, the
// summary views with their keys, Escape, the window a caller opens for one
// account, and the print of the list and of a summary view.
#include "accounting/inquiry/traninquiry.h"

#include <gtest/gtest.h>

#include "accounting/inquiry/tranprint.h"
#include "accounting/inquiry/tranregistration.h"
#include "accounting/vocabulary.h"
#include "data/accounting/account.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "data_accounting/accounting_support.h"
#include "platform/gui/event.h"
#include "platform/gui/host.h"
#include "report/report_support.h"
#include "ui/controls/edits.h"
#include "platform/gui/dialog_template.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/dates.h"
#include "util/strings.h"

namespace {

using namespace quim;
using test::line_of;
using namespace quim::accounting::inquiry;
using rt::Date;
using rt::Symbol;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

// A caller that is told when the inquiry closes.
class Caller final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("TESTINQUIRYCALLER").method("INQUIRYCLOSE", [](rt::Object& o, std::span<const Usual>) {
      ++static_cast<Caller&>(o).closed;
      return Usual(true);
    });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  int closed = 0;
};

class InquiryWindow : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "GLPART", "SCHEDULE", "VNTYPE"});
    ui::register_framework_classes();
    accounting::register_accounting_functions();
    register_transaction_inquiry_classes();
    saved_ = util::working_dates();
    util::working_dates().STARTFY = d(2024, 4, 1);
    util::working_dates().SDATE = d(2024, 4, 1);
    util::working_dates().ENDFY = d(2025, 3, 31);
    folder_.rows<data::accounting::ACCOUNT>(
        {{{"ACISNO", Usual("PARTY")}, {"ACNAME", Usual("ASHA MEDICALS")}, {"ACOPBAL", Usual(1000.0)},
          {"ACCURBAL", Usual(-300.0)}, {"ACSCISNO", Usual(10L)}},
         {{"ACISNO", Usual("RENT")}, {"ACNAME", Usual("RENT")}, {"ACSCISNO", Usual(20L)}}});
    post("JV ", "000001", "\x80\x80", "PARTY", d(2024, 5, 1), -1500, "Goods on credit");
    post("JV ", "000001", "\x80\x81", "RENT", d(2024, 5, 1), 1500, "");
    post("JV ", "000002", "\x80\x80", "PARTY", d(2024, 6, 2), 200, "Part payment");
    post("JV ", "000002", "\x80\x81", "RENT", d(2024, 6, 2), -200, "");
    shell_ = rt::make_ref<gui::Window>();
  }
  void TearDown() override {
    if (w_ && !w_->destroyed()) w_->DESTROY();
    w_ = {};
    util::working_dates() = saved_;
    AccountingTables::TearDown();
  }
  void post(const char* series, const char* no, const char* item, const char* account, Date date, double amount,
            const char* narration) {
    folder_.rows<data::accounting::GRLEDGER>({{{"GLVTSERIES", Usual(series)}, {"GLVHNO", Usual(no)},
                                                {"GLISNO", Usual(item)}, {"GLDATE", Usual(date)},
                                                {"GLACISNO", Usual(account)}, {"GLAMOUNT", Usual(amount)}}});
    if (*narration) {
      auto g = open<data::accounting::GRLEDGER>("GL_SR");
      g->PUTNARRATION(series, no, item, narration);
      g->CLOSE();
    }
  }
  INQUIRETRANWINDOW& open_window() {
    w_ = rt::ref_cast<INQUIRETRANWINDOW>(gui::Window::create(Symbol("INQUIRETRANWINDOW"), shell_));
    EXPECT_TRUE(w_);
    return *w_;
  }
  void key(int k, bool up = false) {
    gui::Event e(up ? gui::EventKind::KeyUp : gui::EventKind::KeyDown, w_->focused(), k);
    w_->dispatch(e);
  }
  std::string value(const char* name) { return util::trim(ui::control_value(*w_, name).to_text()); }
  bool enabled(const char* name) { return w_->control(Symbol(name)) && w_->control(Symbol(name))->enabled(); }
  bool visible(const char* name) { return w_->control(Symbol(name)) && w_->control(Symbol(name))->visible(); }

  util::WorkingDates saved_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  rt::Ref<gui::Window> shell_;
  rt::Ref<INQUIRETRANWINDOW> w_;
};

TEST_F(InquiryWindow, StandaloneItListsNothingUntilShowDetails) {
  INQUIRETRANWINDOW& w = open_window();
  w.SHOW();
  EXPECT_EQ(w.caption(), "Inquire Transaction");
  EXPECT_EQ(util::trim(w.footer(false, 1)), "Total : 0");
  EXPECT_EQ(util::trim(w.footer(false, 4)), "0.00");
  EXPECT_TRUE(visible("SHOWDETAILS"));
  EXPECT_FALSE(visible("CHANGEPARAM"));
  EXPECT_FALSE(enabled("PBDAILYBAL"));
  EXPECT_FALSE(enabled("MVNO1"));  // until a series is chosen
  w.ledger()->GOTOP();
  EXPECT_TRUE(w.ledger()->EOF_());
  // F5 in the parameter state does nothing.
  key(gui::vk::F5);
  EXPECT_EQ(w.BROWSEROPT, 1);
  EXPECT_EQ(w.conditions().first, ">=");
  EXPECT_EQ(w.conditions().second, "<=");
}

TEST_F(InquiryWindow, ShowDetailsCountsTotalsAndTheKeysSwitchViews) {
  INQUIRETRANWINDOW& w = open_window();
  w.SHOW();
  ui::set_control_value(w, "MACISNO", Usual("PARTY"));
  ui::set_control_value(w, "MNARRATION", Usual("goods"));
  w.SHOWDETAILS();
  EXPECT_TRUE(w.LFORONEACCOUNT);
  EXPECT_EQ(util::trim(w.footer(false, 1)), "Total : 1");
  EXPECT_EQ(util::trim(w.footer(false, 4)), "1500.00");
  EXPECT_EQ(util::trim(w.footer(false, 5)), "0.00");
  EXPECT_EQ(value("MOPBAL"), "1000.00 Cr");
  EXPECT_EQ(value("MCURBAL"), "300.00 Dr");
  EXPECT_FALSE(enabled("MNARRATION"));
  EXPECT_TRUE(visible("CHANGEPARAM"));
  EXPECT_FALSE(visible("SHOWDETAILS"));

  // F4: monthly totals of the listed lines only.
  key(gui::vk::F4);
  EXPECT_EQ(w.BROWSEROPT, 3);
  EXPECT_EQ(w.CURRENTBROWSER, Symbol("BALANCEDETAIL"));
  EXPECT_TRUE(enabled("CHANGEBROWSER"));
  EXPECT_FALSE(enabled("PBDAILYBAL"));
  EXPECT_EQ(util::trim(w.footer(true, 2)), "1500.00");
  EXPECT_EQ(util::trim(w.footer(true, 3)), "0.00");
  // A double click in a summary view opens nothing.
  EXPECT_TRUE(w.CELLDOUBLECLICK());
  // Escape: back to the list; F3: the daily balances ignore the narration.
  key(gui::vk::ESCAPE, true);
  EXPECT_EQ(w.BROWSEROPT, 1);
  EXPECT_EQ(w.CURRENTBROWSER, Symbol("TRANSACTIONDETAIL"));
  key(gui::vk::F3);
  EXPECT_EQ(w.BROWSEROPT, 2);
  EXPECT_EQ(util::trim(w.footer(true, 3)), "1500.00");
  EXPECT_EQ(util::trim(w.footer(true, 4)), "200.00");
  // F5 from the list: the flow by account.
  key(gui::vk::ESCAPE, true);
  key(gui::vk::F5);
  EXPECT_EQ(w.BROWSEROPT, 4);
  EXPECT_EQ(util::trim(w.footer(true, 2)), "1500.00");
  // Change blanks the bounds but keeps the comparisons.
  key(gui::vk::ESCAPE, true);
  w.CHANGEPARAM();
  EXPECT_EQ(value("MNARRATION"), "");
  EXPECT_EQ(value("MACISNO"), "");
  EXPECT_EQ(util::trim(w.footer(false, 1)), "Total : 0");
  EXPECT_EQ(w.conditions().first, ">=");
  // Escape in the list closes the window.
  key(gui::vk::ESCAPE, true);
  EXPECT_TRUE(w.destroyed());
}

TEST_F(InquiryWindow, AllAccountsShowTheCurrentLinesAccount) {
  INQUIRETRANWINDOW& w = open_window();
  w.SHOW();
  ui::set_control_value(w, "MCREDITAMT1", Usual(1.0));
  w.SHOWDETAILS();
  EXPECT_FALSE(w.LFORONEACCOUNT);
  EXPECT_EQ(util::trim(w.footer(false, 1)), "Total : 2");  // the two credits
  EXPECT_EQ(util::trim(w.footer(false, 5)), "1700.00");
  w.ledger()->GOTOP();
  w.TBSHOW();
  EXPECT_EQ(value("MACISNO"), "RENT");
  EXPECT_EQ(value("MACNAME"), "RENT");
}

TEST_F(InquiryWindow, TheCountFooterWidensRatherThanCutting) {
  INQUIRETRANWINDOW& w = open_window();
  w.SHOW();
  w.UPDATEFOOTER(1234567, 0, 0);
  EXPECT_EQ(w.footer(false, 1), "Total : 1234567");
  gui::Control* f = w.control(Symbol("FTTOTNO"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->caption(), "Total : 1234567");
  EXPECT_GE(f->size().width, gui::text_extent(ui::bold_label_font(), f->caption()).width);
}

TEST_F(InquiryWindow, OpenedForOneAccountItListsAtOnceAndTellsTheCaller) {
  INQUIRETRANWINDOW& w = open_window();
  auto caller = rt::make_ref<Caller>();
  ui::set_control_value(w, "MACISNO", Usual("PARTY"));
  ui::set_control_value(w, "MACNAME", Usual("ASHA MEDICALS"));
  w.send(Symbol("SHOW"), {Usual(), Usual(rt::Ref<rt::Object>(caller))});
  EXPECT_EQ(util::trim(w.footer(false, 1)), "Total : 2");
  w.CHANGEPARAM();
  EXPECT_EQ(value("MACISNO"), "PARTY");  // kept, and not to be changed
  EXPECT_FALSE(enabled("MACISNO"));
  EXPECT_FALSE(enabled("MACNAME"));
  w.SHOWDETAILS();
  key(gui::vk::F6);
  EXPECT_EQ(w.BROWSEROPT, 5);
  w.DESTROY();
  EXPECT_EQ(caller->closed, 1);
}

class InquiryPrint : public InquiryWindow {
 protected:
  std::vector<std::string> print(INQUIRETRANWINDOW& w, const char* name) {
    auto r = rt::make_ref<INQUIRETRANPRINT>();
    r->REPONAME = name;
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    r->OITW = rt::Ref<INQUIRETRANWINDOW>(&w);
    r->POSTINIT(nullptr);
    EXPECT_TRUE(r->DIRECTRUN());
    r->DESTROY(nullptr);
    std::vector<std::string> out;
    for (std::size_t p = 0; p < capture_->pages().size(); ++p)
      for (const std::string& l : report::CaptureDevice::lines(capture_->pages()[p])) out.push_back(l);
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  test::ReportSettings report_settings_;
  test::CodeLoaderScope codes_;
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
};

TEST_F(InquiryPrint, TheListPrintsItsLinesNarrationsCountAndHeading) {
  INQUIRETRANWINDOW& w = open_window();
  w.SHOW();
  ui::set_control_value(w, "MACISNO", Usual("PARTY"));
  ui::set_control_value(w, "COMPARISON1", Usual("=="));
  ui::set_control_value(w, "MDATE1", Usual(d(2024, 5, 1)));
  w.SHOWDETAILS();
  const auto out = print(w, "Transactions Detail");
  EXPECT_GE(line_of(out, "Date >=" + d(2024, 5, 1).dtoc()), 0) << ::testing::PrintToString(out);
  const int row = line_of(out, "Goods on credit");
  ASSERT_GE(row, 0) << ::testing::PrintToString(out);
  EXPECT_NE(out[row].find("JV 000001"), std::string::npos) << out[row];
  EXPECT_NE(out[row].find("1500.00"), std::string::npos) << out[row];
  EXPECT_EQ(line_of(out, "Part payment"), -1);  // outside the "==" date
  const int total = line_of(out, "Total");
  ASSERT_GE(total, 0);
  EXPECT_NE(out[total].find("    1"), std::string::npos) << out[total];
  // The grid's ledger is back where it stood.
  EXPECT_FALSE(w.ledger()->EOF_());
}

TEST_F(InquiryPrint, ASummaryViewPrintsItsRowsAndNamesTheAccount) {
  INQUIRETRANWINDOW& w = open_window();
  w.SHOW();
  ui::set_control_value(w, "MACISNO", Usual("PARTY"));
  ui::set_control_value(w, "MACNAME", Usual("ASHA MEDICALS"));
  w.SHOWDETAILS();
  w.PBDAILYBAL();
  const auto out = print(w, "Daily Balances");
  EXPECT_GE(line_of(out, "Daily Balances FOR ASHA MEDICALS"), 0) << ::testing::PrintToString(out);
  const int may = line_of(out, "May  1,2024");
  ASSERT_GE(may, 0) << ::testing::PrintToString(out);
  EXPECT_NE(out[may].find("500.00 Dr"), std::string::npos) << out[may];
  EXPECT_EQ(line_of(out, "For "), -1);  // the daily view has no bound heading
}

}  // namespace

namespace {

TEST_F(InquiryPrint, OnlyCreditBoundsPrintOnlyTheCreditColumn) {
  INQUIRETRANWINDOW& w = open_window();
  w.SHOW();
  ui::set_control_value(w, "MACISNO", Usual("PARTY"));
  ui::set_control_value(w, "MCREDITAMT1", Usual(100.0));
  ui::set_control_value(w, "MNARRATION", Usual("part"));
  w.SHOWDETAILS();
  const auto out = print(w, "Transactions Detail");
  const int head = line_of(out, "Vh. No.");
  ASSERT_GE(head, 0) << ::testing::PrintToString(out);
  EXPECT_EQ(out[head].find("Dr.Amount"), std::string::npos) << out[head];
  EXPECT_NE(out[head].find("Cr.Amount"), std::string::npos) << out[head];
  // One account with a narration bound: the description column has no caption.
  EXPECT_EQ(out[head].find("Narration"), std::string::npos) << out[head];
  EXPECT_GE(line_of(out, "Credit Amount >=100.00"), 0) << ::testing::PrintToString(out);
  EXPECT_GE(line_of(out, "Particulars :part"), 0) << ::testing::PrintToString(out);
  EXPECT_NE(out[line_of(out, "JV 000002")].find("200.00"), std::string::npos);
}

}  // namespace
