// The export window on a scripted screen: what it shows when opened, the
// dates following "Export Vouchers", and a refused or failed run keeping the
// window open with the reason and no "Completed". (The folder offered again
// needs the user table of the running program: tests/app_qt/tally_flow_test.)
#include <gtest/gtest.h>

#include <filesystem>

#include "accounting/interchange/tallywindow.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "tally_support.h"
#include "util/dates.h"
#include "util/strings.h"

namespace quim::test {
namespace {

using accounting::interchange::TALLYEXPORTWINDOW;

class TallyWindow : public TallyBooks {
 protected:
  void SetUp() override {
    TallyBooks::SetUp();
    account("S1", "Mehta Traders", 5);
    saved_ = util::working_dates();
    util::working_dates().CURRENTDATE = ymd(2024, 4, 20);
  }
  void TearDown() override { util::working_dates() = saved_; }
  rt::Ref<TALLYEXPORTWINDOW> open() {
    auto w = rt::make_ref<TALLYEXPORTWINDOW>();
    gui::Window::construct(*w, nullptr);
    w->SHOW();
    return w;
  }
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::WorkingDates saved_;
};

TEST_F(TallyWindow, OpensWithTheDatesOffUntilVouchersAreTicked) {
  auto w = open();
  ASSERT_FALSE(w->destroyed());
  gui::Driver d(*w);
  EXPECT_EQ(w->caption(), "Import Format");
  EXPECT_EQ(d.value("DATEFROM").as_date(), ymd(2024, 4, 20));
  EXPECT_EQ(d.value("DATEUPTO").as_date(), ymd(2024, 4, 20));
  EXPECT_TRUE(d.value("LEXPMASTER").as_logic());
  EXPECT_FALSE(d.value("LEXPVOUCHER").as_logic());
  EXPECT_EQ(util::trim(d.value("MSERIES").str()), "");
  EXPECT_FALSE(d.enabled("MSERIES"));
  for (bool ticked : {true, false, true}) {
    d.set_value("LEXPVOUCHER", Usual(ticked)).click("LEXPVOUCHER");
    EXPECT_EQ(d.enabled("DATEFROM"), ticked);
    EXPECT_EQ(d.enabled("DATEUPTO"), ticked);
  }
  // Ticking the masters changes nothing else.
  d.click("LEXPMASTER");
  EXPECT_TRUE(d.enabled("DATEFROM"));
  w->DESTROY();
}

TEST_F(TallyWindow, ARefusedOrFailedRunStaysOpenAndAGoodOneCompletes) {
  auto w = open();
  gui::Driver d(*w);
  {
    util::BoxRecorder boxes;
    w->PUSHOKBUTTON();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("path"), std::string::npos) << boxes.boxes()[0].text;
    EXPECT_FALSE(w->destroyed());
  }
  const std::string missing = co_.path("nowhere");
  d.set_value("PATH", Usual(missing));
  {
    util::BoxRecorder boxes;
    w->PUSHOKBUTTON();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find(missing + "/QuimMas.xml"), std::string::npos) << boxes.boxes()[0].text;
    EXPECT_EQ(boxes.boxes()[0].text.find("Completed"), std::string::npos);
    EXPECT_FALSE(w->destroyed());
  }
  const std::string out = co_.path("out");
  std::filesystem::create_directories(out);
  d.set_value("PATH", Usual(out));
  {
    util::BoxRecorder boxes;
    w->PUSHOKBUTTON();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "Information");
    EXPECT_EQ(boxes.boxes()[0].text, "Completed");
  }
  EXPECT_TRUE(w->destroyed());
  EXPECT_EQ(xmllint_problem(out + "/QuimMas.xml"), "");
}

}  // namespace
}  // namespace quim::test
