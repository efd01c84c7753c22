// The window of the posting run: the range it offers, a refused range
// keeping it open with the reason, OK posting and closing with its box,
// the pending dates offered beside the range, and bill-wise posting.
#include "accounting/posting/postingwindow.h"

#include <gtest/gtest.h>

#include "accounting/ledger_support.h"
#include "data/accounting/registers.h"
#include "data/inventory/documents/invhdr.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/parties/customer.h"
#include "data/inventory/stock/stock.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "util/dates.h"
#include "util/savedparams.h"

namespace {

using namespace quim;
using namespace quim::test;
using accounting::CMPOSTWSALE;
using rt::Date;
using rt::Usual;

class PostingWindow : public PostingBooks {
 protected:
  void SetUp() override {
    PostingBooks::SetUp();
    make({"CMHDR", "STOCK", "TAXTYPE", "CUSTOMER", "BATCH", "CASHDTL", "POSTDUE", "SPMAS"});
    settings_.set("CASH", Usual("C1"));
    settings::SYSCONSTCLASS& s = folder_.sys();
    s.WPOSTMETHOD = "D";
    s.DISC_AC = s.OTH_AC = s.FREIGHT_AC = s.OCT_AC = s.CDISC_AC = "";
    s.ROUNDIT = false;
    for (const char* code : {"SALES", "OUTVAT"})
      ASSERT_TRUE(accounting::ACNAMEPOST(nullptr, code, code, 13, "", 0, ""));
    folder_.rows<data::inventory::TAXTYPE>({{{"TXSEQNO", Usual("V5")},
                                             {"TXFLAG", Usual("S")},
                                             {"TXRSTRATE", Usual(5.0)},
                                             {"TXPOSTAC", Usual("SALES")},
                                             {"TXTAXAC", Usual("OUTVAT")}}});
    for (auto [no, day] : std::vector<std::pair<long, int>>{{1, 3}, {2, 8}}) {
      folder_.rows<data::inventory::CMHDR>({{{"SISERIES", Usual("A")},
                                             {"SINO", Usual(no)},
                                             {"SIDATE", Usual(ymd(2024, 5, day))},
                                             {"SISTOCKIST", Usual("R12")},
                                             {"SINETAMT", Usual(105.0)},
                                             {"SICASHAMT", Usual(105.0)}}});
      folder_.rows<data::inventory::STOCK>({{{"STSR", Usual("C")},
                                             {"STSERIES", Usual("A")},
                                             {"STSEQNO", Usual(no)},
                                             {"STDATE", Usual(ymd(2024, 5, day))},
                                             {"STRATE", Usual(100.0)},
                                             {"STQTYIN", Usual(1.0)},
                                             {"STQTYOUT", Usual(1.0)},
                                             {"STTXSEQNO", Usual("V5")},
                                             {"STBOXSIZE", Usual(1L)}}});
    }
    util::working_dates().CURRENTDATE = ymd(2024, 5, 10);
    util::working_dates().LOCKDATE = Date();
  }
  void TearDown() override {
    util::working_dates().LOCKDATE = Date();
    PostingBooks::TearDown();
  }
  rt::Ref<CMPOSTWSALE> open() {
    auto w = rt::make_ref<CMPOSTWSALE>();
    gui::Window::construct(*w, nullptr);
    w->SHOW();
    return w;
  }
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
};

TEST_F(PostingWindow, TheRangeOfferedStartsAfterTheKeptDateAndTheLockDate) {
  const struct {
    Date kept, lock;
    Date first, last;
  } cases[] = {
      {Date(), Date(), ymd(2024, 5, 11), ymd(2024, 5, 11)},                   // nothing kept yet
      {ymd(2024, 5, 4), Date(), ymd(2024, 5, 5), ymd(2024, 5, 10)},           // the day after the kept date
      {ymd(2024, 5, 4), ymd(2024, 5, 6), ymd(2024, 5, 7), ymd(2024, 5, 10)},  // never on the lock date
  };
  for (const auto& c : cases) {
    if (!c.kept.empty()) {
      const Usual v(c.kept);
      ASSERT_TRUE(util::SAVEPARAMSREP(accounting::kPostingDateFile, std::span<const Usual>(&v, 1)));
    }
    util::working_dates().LOCKDATE = c.lock;
    EXPECT_EQ(CMPOSTWSALE::offered_range(), std::make_pair(c.first, c.last))
        << c.kept.dtoc() << " " << c.lock.dtoc();
  }
}

TEST_F(PostingWindow, ARefusedRangeKeepsTheWindowAndOkPostsAndCloses) {
  util::working_dates().LOCKDATE = ymd(2024, 5, 2);
  auto w = open();
  ASSERT_FALSE(w->destroyed());
  gui::Driver d(*w);
  d.set_value("MDATEFROM", Usual(ymd(2024, 5, 2)));
  d.set_value("MDATEUPTO", Usual(ymd(2024, 5, 9)));
  {
    util::BoxRecorder boxes;
    w->PUSHOKBUTTON();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Invalid Date.  Date <= Data Lock Date.");
    EXPECT_FALSE(w->destroyed());
  }
  d.set_value("MDATEFROM", Usual(ymd(2024, 5, 3)));
  {
    util::BoxRecorder boxes;
    w->PUSHOKBUTTON();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "Posting In A/c");
    EXPECT_EQ(boxes.boxes()[0].text, "Completed !");
  }
  EXPECT_TRUE(w->destroyed());
  EXPECT_EQ(lines("1CA", "240503").size(), 3u);
  EXPECT_EQ(lines("1CA", "240508").size(), 3u);
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
}

TEST_F(PostingWindow, PendingDatesOutsideTheRangeArePostedWhenTheUserSaysSo) {
  {
    data::OpenAs how;
    how.order = Usual("PP_SR");
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol("POSTDUE"), data::unopened()), how);
    data::accounting::update_posting_status(*t, ymd(2024, 5, 3), "P");
  }
  for (const bool yes : {false, true}) {
    auto w = open();
    gui::Driver d(*w);
    d.set_value("MDATEFROM", Usual(ymd(2024, 5, 8)));
    d.set_value("MDATEUPTO", Usual(ymd(2024, 5, 8)));
    util::BoxRecorder boxes({yes});
    w->PUSHOKBUTTON();
    ASSERT_GE(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "Posting of other dates are pending..\r\nDo You Want To Post Pending Dates Also ?");
    EXPECT_EQ(lines("1CA", "240503").size(), yes ? 3u : 0u);
    EXPECT_EQ(lines("1CA", "240508").size(), 3u);
  }
  EXPECT_EQ(accounting::pending_posting_dates(), std::vector<Date>{});
}

TEST_F(PostingWindow, BillWisePostingHasNoDateWiseWindow) {
  folder_.sys().WPOSTMETHOD = "B";
  util::BoxRecorder boxes;
  auto w = open();
  EXPECT_TRUE(w->destroyed());
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "This option is not available in this version.");
}

}  // namespace
