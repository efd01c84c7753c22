// The pending post-dated cheques: the two lists over their series, View
// and Print from a list, and the cheque list run into the capture device
// (period, entry date, series, the selection form, account-wise) with the
// refusals that keep its parameter window open.
#include <gtest/gtest.h>

#include <fstream>

#include "accounting/chequelists/pdclists.h"
#include "accounting/chequelists/pdclprint.h"
#include "accounting/chequelists/registration.h"
#include "accounting/pdc/pdcform.h"
#include "accounting_chequelists/chequelists_support.h"
#include "data/nodetable.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"

namespace {

using namespace quim;
using namespace quim::test;
using namespace quim::accounting::chequelists;
using rt::Array;
using rt::Usual;

class PendingCheques : public ChequeListBooks {
 protected:
  void SetUp() override {
    ChequeListBooks::SetUp();
    make({"LINK", "GLLINK", "CHQISSUE", "VNTYPE"});
    ASSERT_TRUE(data::GLOBALOPEN());
    register_cheque_list_classes();
    cheque("Rp ", 1, "R12", 500, "111111", ymd(2024, 6, 1), ymd(2024, 6, 5));
    cheque("Rp ", 2, "R12", 300, "222222", ymd(2024, 6, 2), ymd(2024, 6, 8), true);  // presented
    cheque("Ip ", 3, "R13", 250, "333333", ymd(2024, 6, 3), ymd(2024, 6, 6));
    cheque("Rp ", 4, "R13", 900, "444444", ymd(2024, 6, 4), ymd(2024, 7, 1));        // dated after June
    cheque("Rp ", 5, "R12", 120, "555555", ymd(2024, 5, 20), ymd(2024, 6, 9));       // entered before June
    owner_ = rt::make_ref<gui::Window>();
    gui::Window::construct(*owner_, {});
    owner_->set_geometry({0, 0}, {1000, 700});
  }
  void TearDown() override {
    for (auto& l : lists_)
      if (l && !l->destroyed()) l->DESTROY();
    owner_->DESTROY();
    data::GLOBALCLOSE();
    ChequeListBooks::TearDown();
  }
  PDCLISTBROWSER& open(const char* klass) {
    rt::Ref<ui::TBTABLE> l = ui::TBTABLE::create(rt::Symbol(klass), owner_);
    EXPECT_TRUE(l) << klass;
    l->SHOW();
    lists_.push_back(l);
    return static_cast<PDCLISTBROWSER&>(*l);
  }
  static std::vector<long> entries(PDCLISTBROWSER& list) {
    std::vector<long> out;
    data::DBFSERVER* s = list.cheques();
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1)) out.push_back(static_cast<long>(s->FIELDGET(Usual("PDCSEQNO")).as_double()));
    return out;
  }
  rt::Ref<PDCLPRINT> print(const char* series, rt::Date from, rt::Date upto) {
    auto r = rt::make_ref<PDCLPRINT>();
    r->INIT(nullptr, false, true, false);
    r->LWIN = true;
    r->LSHOWPARAM = true;
    r->MPDCMSR = series;
    r->DATEFROM = from;
    r->DATEUPTO = upto;
    return r;
  }
  static std::vector<std::string> cheque_numbers(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const char* n : {"111111", "222222", "333333", "444444", "555555"})
      if (!with(lines, n).empty()) out.push_back(n);
    return out;
  }
  using Numbers = std::vector<std::string>;

  rt::Ref<gui::Window> owner_;
  std::vector<rt::Ref<ui::TBTABLE>> lists_;
};

TEST_F(PendingCheques, EachListShowsItsSeriesStillToBePresentedNewestAtHand) {
  PDCLISTBROWSER& receipts = open("PDCRECEIPTLISTBROWSER");
  EXPECT_EQ(receipts.caption(), "Post Dated Cheques Receipt List");
  EXPECT_EQ(receipts.TBWINDOWSYM, rt::Symbol("PDCHDRWINDOW"));
  EXPECT_EQ(receipts.cheques()->FIELDGET(Usual("PDCSEQNO")).as_double(), 5);  // opens on the last
  EXPECT_EQ(entries(receipts), (std::vector<long>{1, 4, 5}));
  receipts.cheques()->GOTOP();
  EXPECT_EQ(util::trim(rt::text_or_empty(receipts.cheques()->get(rt::Symbol("PDCACNAME")))), "ACCOUNT R12");
  PDCLISTBROWSER& issues = open("PDCISSUELISTBROWSER");
  EXPECT_EQ(issues.caption(), "Post Dated Cheques Issue List");
  EXPECT_EQ(entries(issues), (std::vector<long>{3}));
}

TEST_F(PendingCheques, ViewOpensTheChequeAndTheListLetsItsAccountTableGo) {
  PDCLISTBROWSER& receipts = open("PDCRECEIPTLISTBROWSER");
  receipts.cheques()->GOTOP();
  receipts.ODCBROWSER->FOLLOWSERVER();
  receipts.TBVIEW();
  auto* form = dynamic_cast<accounting::pdc::PDCHDRWINDOW*>(receipts.TBWINDOW.get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->MPDCSR, "Rp ");
  EXPECT_EQ(form->value("PDCCHQNO").str().substr(0, 6), "111111");
  form->DESTROY();
  receipts.DESTROY();
  // Nothing of the list holds the account table any more.
  data::OpenAs alone;
  alone.access = data::Access::Exclusive;
  data::OpenedTable<data::DBFSERVER> accounts(data::create_table(rt::Symbol("ACCOUNT"), data::unopened()), alone);
  EXPECT_TRUE(accounts) << accounts.failure();
}

TEST_F(PendingCheques, ADamagedRegisterIsSaidAndTheListStaysEmpty) {
  {
    std::ofstream f(rt::settings().default_dir + "PDCHDR.DBF", std::ios::binary | std::ios::trunc);
    f << "not a table at all";
  }
  util::BoxRecorder boxes;
  PDCLISTBROWSER& receipts = open("PDCRECEIPTLISTBROWSER");
  EXPECT_EQ(receipts.cheques(), nullptr);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("PDCHDR"), std::string::npos) << boxes.boxes()[0].text;
  EXPECT_TRUE(receipts.TBVIEW());  // nothing to view, nothing breaks
}

TEST_F(PendingCheques, PrintFromAListAsksForTheListsSeriesCheques) {
  PDCLISTBROWSER& issues = open("PDCISSUELISTBROWSER");
  ASSERT_TRUE(issues.TBPRINT());
  auto* r = dynamic_cast<PDCLPRINT*>(issues.last_print());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->MPDCMSR, "Ip ");
  ASSERT_NE(r->PARAMWINDOW(), nullptr);
  EXPECT_NE(r->GETCONTROL(rt::Symbol("CONSENTDT")), nullptr);
  EXPECT_NE(r->GETCONTROL(rt::Symbol("ZZDATEFROM")), nullptr);
  EXPECT_FALSE(r->GETCONTROL(rt::Symbol("PBACLIST"))->enabled());
  r->GETCONTROL(rt::Symbol("ZZDATEFROM"))->set_value(Usual(ymd(2024, 6, 1)));
  r->GETCONTROL(rt::Symbol("ZZDATEUPTO"))->set_value(Usual(ymd(2024, 6, 30)));
  r->use_device(capture_);
  EXPECT_TRUE(rt::is_true(r->UPDATEPARAM(r->PARAMWINDOW())));  // ran: the window closes
  std::vector<std::string> lines;
  for (const auto& page : capture_->pages())
    for (const std::string& l : report::CaptureDevice::lines(page)) lines.push_back(l);
  EXPECT_EQ(cheque_numbers(lines), Numbers{"333333"}) << joined(lines);
  r->PARAMWINDOW()->PUSHEXITBUTTON();
}

TEST_F(PendingCheques, AnInvalidPeriodKeepsTheWindowOpen) {
  auto r = rt::make_ref<PDCLPRINT>();
  r->INIT(owner_.get(), false, false);
  r->EXPOSE(Usual("Rp "));
  ASSERT_NE(r->PARAMWINDOW(), nullptr);
  r->GETCONTROL(rt::Symbol("ZZDATEFROM"))->set_value(Usual(ymd(2024, 6, 30)));
  r->GETCONTROL(rt::Symbol("ZZDATEUPTO"))->set_value(Usual(ymd(2024, 6, 1)));
  util::BoxRecorder boxes;
  const Usual ok = r->UPDATEPARAM(r->PARAMWINDOW());
  EXPECT_FALSE(rt::is_true(ok));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Invalid Date Range");
  // Account-wise without a marked account is refused too.
  r->GETCONTROL(rt::Symbol("ZZDATEFROM"))->set_value(Usual(ymd(2024, 6, 1)));
  r->GETCONTROL(rt::Symbol("ZZDATEUPTO"))->set_value(Usual(ymd(2024, 6, 30)));
  r->GETCONTROL(rt::Symbol("ACCWISE"))->set_value(Usual(true));
  r->BUTTONCLICK(r->GETCONTROL(rt::Symbol("ACCWISE")), r->PARAMWINDOW());
  EXPECT_TRUE(r->GETCONTROL(rt::Symbol("PBACLIST"))->enabled());
  r->ACFLGARRAY = Array{Usual(Array{"R12", false, 0.0})};
  EXPECT_FALSE(rt::is_true(r->UPDATEPARAM(r->PARAMWINDOW())));
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[1].text, "Select Account Name From Account List");
  r->PARAMWINDOW()->PUSHEXITBUTTON();
}

TEST_F(PendingCheques, ThePeriodTheEntryDateAndTheSeriesDecide) {
  struct Case {
    const char* what;
    const char* series;
    bool by_entry;
    rt::Date from, upto;
    Numbers listed;
  };
  const Case cases[] = {
      {"receipts by cheque date", "Rp ", false, ymd(2024, 6, 1), ymd(2024, 6, 30), {"111111", "555555"}},
      {"receipts by entry date", "Rp ", true, ymd(2024, 6, 1), ymd(2024, 6, 30), {"111111", "444444"}},
      {"issues", "Ip ", false, ymd(2024, 6, 1), ymd(2024, 6, 30), {"333333"}},
      {"both series", "", false, ymd(2024, 6, 1), ymd(2024, 6, 30), {"111111", "333333", "555555"}},
      {"no end date: every pending cheque", "", false, rt::Date(), rt::Date(),
       {"111111", "333333", "444444", "555555"}},
  };
  for (const Case& c : cases) {
    auto r = print(c.series, c.from, c.upto);
    r->CONSENTDT = c.by_entry;
    const std::vector<std::string> lines = run(*r);
    EXPECT_EQ(cheque_numbers(lines), c.listed) << c.what << "\n" << joined(lines);
  }
}

TEST_F(PendingCheques, AllTogetherInChequeDateOrderWithTheirTotal) {
  auto r = print("", ymd(2024, 6, 1), ymd(2024, 6, 30));
  const std::vector<std::string> lines = run(*r);
  EXPECT_EQ(joined(with(lines, "CITY BANK")),
            "     1 111111     05/06/24 CITY BANK, MAIN ROAD   ACCOUNT R12                           500.00\n"
            "     3 333333     06/06/24 CITY BANK, MAIN ROAD   ACCOUNT R13                           250.00\n"
            "     5 555555     09/06/24 CITY BANK, MAIN ROAD   ACCOUNT R12                           120.00\n")
      << joined(lines);
  EXPECT_EQ(with(lines, "List Of Pending Post Dated Cheques For 01/06/24 UPTO 30/06/24").size(), 1u);
  EXPECT_EQ(with(lines, "870.00").size(), 1u) << joined(lines);
  // One day: no date column.
  const std::vector<std::string> day = run(*print("", ymd(2024, 6, 5), ymd(2024, 6, 5)));
  EXPECT_EQ(joined(with(day, "111111")),
            "     1 111111     CITY BANK, MAIN ROAD   ACCOUNT R12                           500.00\n")
      << joined(day);
}

TEST_F(PendingCheques, TheSelectionFormListsTheMarkedChequesOfEitherSeries) {
  auto r = rt::make_ref<PDCLPRINT>();
  r->INIT(owner_.get(), false, false);
  r->EXPOSE(Usual(Array{Usual(Array{"R12", true, 1L}), Usual(Array{"R13", true, 3L}), Usual(Array{"R12", false, 5L})}),
            Usual(ymd(2024, 6, 5)), Usual("STATE BANK"));
  EXPECT_FALSE(r->LSHOWPARAM);
  r->DATEUPTO = rt::Date();  // the whole register, as when the form gives no date
  EXPECT_EQ(r->GETCONTROL(rt::Symbol("ZZDATEFROM")), nullptr);  // no period asked
  const std::vector<std::string> lines = run(*r);
  EXPECT_EQ(cheque_numbers(lines), (Numbers{"111111", "333333"})) << joined(lines);
  r->PARAMWINDOW()->PUSHEXITBUTTON();
}

TEST_F(PendingCheques, AccountWiseVisitsThePickedAccountsInOrder) {
  auto r = print("", ymd(2024, 6, 1), ymd(2024, 6, 30));
  r->ACCWISE = true;
  r->ACFLGARRAY = Array{Usual(Array{"R13", true, 0.0}), Usual(Array{"GONE", true, 0.0}), Usual(Array{"S1", true, 0.0}),
                        Usual(Array{"R12", true, 0.0}), Usual(Array{"C1", false, 0.0})};
  const std::vector<std::string> lines = run(*r);
  std::vector<std::string> shape;
  for (const std::string& l : lines)
    if (l.find("Account Name :") != std::string::npos || l.find("TOTAL") != std::string::npos ||
        l.find("CITY BANK") != std::string::npos)
      shape.push_back(util::trim(l));
  EXPECT_EQ(joined(shape),
            "Account Name : ACCOUNT R13\n"
            "3 333333     06/06/24 CITY BANK, MAIN ROAD          250.00\n"
            "TOTAL                         250.00\n"
            "Account Name : ACCOUNT R12\n"
            "1 111111     05/06/24 CITY BANK, MAIN ROAD          500.00\n"
            "5 555555     09/06/24 CITY BANK, MAIN ROAD          120.00\n"
            "TOTAL                         620.00\n"
            "GRAND TOTAL                   870.00\n")
      << joined(lines);
  EXPECT_TRUE(with(lines, "Account Name  ").empty());  // no account-name column
}

}  // namespace
