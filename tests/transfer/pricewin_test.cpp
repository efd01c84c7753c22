// The price export's window: the period it proposes, the empty-date check,
// and OK exporting the package's books into the data folder.
#include <gtest/gtest.h>

#include "data/fieldspecs.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "transfer/books.h"
#include "transfer/orx/pricewin.h"
#include "util/messages.h"

namespace {

using namespace quim;
using namespace quim::test;
using rt::Symbol;

class PriceWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!dbfread_python()) GTEST_SKIP() << "python3-dbfread missing";
    write_vx_books(dir_.path());
    old_ = data::set_constant_reader([](Symbol f) {
      return f.name() == "CURRENTDATE" ? rt::Usual(ymd(2013, 4, 9)) : rt::Usual();
    });
  }
  void TearDown() override { data::set_constant_reader(old_); }
  rt::Ref<transfer::ORXMRPPTREXPORT> open(const char* package) {
    auto w = rt::make_ref<transfer::ORXMRPPTREXPORT>();
    gui::Window::construct(*w, nullptr);
    w->SHOW("12K", package);
    return w;
  }
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::BoxRecorder boxes_;
  TempDir dir_{"txpricewin"};
  rt::SettingGuard<std::string> folder_{&rt::RunSettings::default_dir, dir_.path() + "/"};
  data::ConstantReader old_;
};

TEST_F(PriceWindow, ProposesThePeriodAndKeepsTheWindowOnAnEmptyDate) {
  auto w = open("U");
  gui::Driver d(*w);
  EXPECT_EQ(d.value("MDATEFROM").as_date(), ymd(2013, 3, 26));
  EXPECT_EQ(d.value("MDATEUPTO").as_date(), ymd(2013, 4, 25));
  d.set_value("MDATEUPTO", rt::Usual(rt::Date()));
  w->PUSHOKBUTTON();
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "Empty Date");
  EXPECT_FALSE(w->destroyed());
  EXPECT_FALSE(exists_file(dir_ / "M012K043.DBF"));
  // A second SHOW keeps what was typed.
  w->SHOW("12K", "U");
  EXPECT_TRUE(d.value("MDATEUPTO").as_date().empty());
  w->DESTROY();
}

TEST_F(PriceWindow, OkExportsThePackagesBooksAndCloses) {
  auto w = open("U");
  w->PUSHOKBUTTON();
  EXPECT_TRUE(boxes_.boxes().empty()) << boxes_.boxes()[0].text;
  EXPECT_TRUE(w->destroyed());
  EXPECT_EQ(w->DATEFROM, ymd(2013, 3, 1));  // the day typed is dropped
  ASSERT_TRUE(w->last_result().ok) << w->last_result().error;
  ReadBack m = read_back(dir_ / "M012K043.DBF");
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].at("INV_NO").substr(0, 5), "OLD-1");

  // Any other package code reads the Zorin books: without their purchase
  // headers there is nothing to export, and the user is asked first. "No"
  // keeps the window and writes nothing; "Yes" makes the R file empty.
  auto z = open("C");
  z->PUSHOKBUTTON();
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].kind, util::BoxKind::YesNo);
  EXPECT_NE(boxes_.boxes()[0].text.find("No purchase from 01/03/2013 to 25/04/2013"), std::string::npos)
      << boxes_.boxes()[0].text;
  EXPECT_FALSE(z->destroyed());
  EXPECT_FALSE(exists_file(dir_ / "R012K043.DBF"));
  {
    util::BoxRecorder yes({true});
    z->PUSHOKBUTTON();
    EXPECT_EQ(yes.boxes().size(), 1u);
  }
  EXPECT_EQ(read_back(dir_ / "R012K043.DBF").size(), 0u);
  EXPECT_TRUE(z->destroyed());
}

}  // namespace
