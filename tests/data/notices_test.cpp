#include "data/notices.h"

#include <gtest/gtest.h>

#include <vector>

#include "util/messages.h"

namespace {

using namespace quim;

TEST(DataNotices, GoToTheInstalledReporterElseToTheMessageHandler) {
  // None installed: the message handler sees the boxes as given.
  {
    util::BoxRecorder boxes({true});
    data::notice_error("Can not Create X.DBF");
    data::notice_info("Log Full", "Please Run File Repair For TRNLOG from System Menu");
    EXPECT_TRUE(data::ask_retry_cancel("ALERT", "again?"));
    EXPECT_FALSE(data::ask_yes_no("New Version", "record it?"));  // no answer left: no
    ASSERT_EQ(boxes.boxes().size(), 4u);
    EXPECT_EQ(boxes.boxes()[0].kind, util::BoxKind::Error);
    EXPECT_EQ(boxes.boxes()[0].caption, "Error");
    EXPECT_EQ(boxes.boxes()[1].caption, "Log Full");
    EXPECT_EQ(boxes.boxes()[2].kind, util::BoxKind::RetryCancel);
    EXPECT_EQ(boxes.boxes()[2].yes_label, "Retry");
    EXPECT_EQ(boxes.boxes()[3].kind, util::BoxKind::YesNo);
    EXPECT_EQ(boxes.boxes()[3].yes_label, "&Yes");
  }
  // Installed: it alone hears them, and answers the questions.
  std::vector<util::Box> heard;
  data::NoticeReporter old = data::set_notice_reporter([&heard](const util::Box& b) {
    heard.push_back(b);
    return true;
  });
  {
    util::BoxRecorder boxes;
    data::notice_warning("Warning", "2 Invoice(s) could not be numbered");
    EXPECT_TRUE(data::ask_yes_no("Tax Type List Differs", "Update It ?"));
    EXPECT_TRUE(boxes.boxes().empty());
  }
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].kind, util::BoxKind::Warning);
  EXPECT_EQ(heard[1].text, "Update It ?");
  data::set_notice_reporter(std::move(old));
  EXPECT_FALSE(data::notice_reporter());
}

}  // namespace
