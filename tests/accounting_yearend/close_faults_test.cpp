// The closing under the fault-injecting file layer: whichever call fails,
// the old company is as it was and no new company is left (a failure before
// the new company is registered), or the new company is complete and a
// second run finishes the removals (a failure after it). And a closing
// killed midway, then run again.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "accounting_yearend/close_support.h"

namespace quim::test {
namespace {

class ClosingFaults : public ClosingTest {
 protected:
  void SetUp() override {
    ClosingTest::SetUp();
    write_sample(template_.path());
    add_new_year_records(old_, closing_);
    // The template is left as written; each run works on a fresh copy.
    dir_.reset();
  }
  // A fresh copy of the template at the work folder, made current.
  void fresh_copy() {
    dir_.reset();
    fs::remove_all(work_.path());
    fs::create_directories(work_.path());
    fs::copy(template_.path(), work_.path(), fs::copy_options::recursive);
    use_program(work_.path());
  }
  // The state of a run that did not register the new company: as before.
  void expect_untouched(const std::map<std::string, std::string>& old_bytes,
                        const std::optional<std::string>& list) {
    EXPECT_EQ(folder_bytes(old_), old_bytes) << "the old company changed";
    EXPECT_EQ(file_bytes(prog_ + "/COMPANY.DBF"), list) << "the company list changed";
    for (const auto& e : fs::directory_iterator(prog_))
      EXPECT_FALSE(e.is_directory() && e.path().filename() != sample::kSampleAlias)
          << "left behind: " << e.path().filename();
  }
  // The state after a completed closing.
  void expect_closed() {
    const auto rows = company_rows(prog_);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.count(new_id()), 1u);
    EXPECT_EQ(rows.at(sample::kSampleAlias).name, std::string(sample::kSampleName) + " 25");
    EXPECT_EQ(record_count(old_ + "/STOCK.DBF", "STDATE", closing_), 0u);
    EXPECT_EQ(record_count(prog_ + "/" + new_id() + "/STOCK.DBF", "STDATE", closing_), 1u);
    EXPECT_FALSE(fs::exists(old_ + "/YECLOSE.JNL"));
    for (const auto& e : fs::directory_iterator(prog_))
      EXPECT_NE(e.path().filename().string().rfind("_YECLOSE_", 0), 0u) << "a temporary folder was left";
  }

  TempDir template_{"close_template"};
  TempDir work_{"close_work"};
};

TEST_F(ClosingFaults, AFailedCallLeavesTheOldYearOrACompleteNewOne) {
  FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  // How many calls a clean run makes.
  fresh_copy();
  const auto old_bytes = folder_bytes(old_);
  const auto list = file_bytes(prog_ + "/COMPANY.DBF");
  long total = 0;
  {
    util::BoxRecorder boxes;
    faults.arm(1L << 40, FaultLayer::Kind::Eio, false);
    ASSERT_TRUE(accounting::yearend::close_financial_year(request()).completed);
    total = faults.calls();
    faults.disarm();
  }
  ASSERT_GT(total, 100);
  // Every call of the last part (registration and removals), and calls
  // spread evenly over the building before it.
  std::vector<long> spread, all;
  const long tail = 60;
  for (long n = 1; n < total - tail; n += (total - tail) / 16 + 1) spread.push_back(n);
  all = spread;
  for (long n = std::max(1L, total - tail); n <= total; ++n) all.push_back(n);
  long registered_failures = 0, early_failures = 0;
  for (int m = 0; m < 2; ++m) {
    const FaultMode& mode = kFaultModes[m];
    for (long n : m == 0 ? all : spread) {
      SCOPED_TRACE(std::string(mode.name) + ", call " + std::to_string(n) + " of " + std::to_string(total));
      fresh_copy();
      util::BoxRecorder boxes;
      faults.arm(n, mode.kind, mode.sticky, mode.counted);
      const accounting::yearend::ClosingOutcome out = accounting::yearend::close_financial_year(request());
      faults.disarm();
      if (!faults.fired()) {
        EXPECT_TRUE(out.completed);
        continue;
      }
      if (out.completed) {
        expect_closed();
      } else if (out.new_id.empty()) {
        ++early_failures;
        EXPECT_FALSE(out.failure.step.empty());
        EXPECT_FALSE(out.failure.file.empty()) << out.failure.step;
        ASSERT_FALSE(boxes.boxes().empty());
        EXPECT_NE(boxes.boxes().back().text, "Completed");
        expect_untouched(old_bytes, list);
      } else {
        ++registered_failures;
        // The new company stands; the next run finishes the removals.
        EXPECT_TRUE(fs::exists(old_ + "/YECLOSE.JNL")) << out.failure.step << ": " << out.failure.reason;
        util::BoxRecorder again;
        EXPECT_TRUE(accounting::yearend::close_financial_year(request()).completed);
        expect_closed();
      }
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(early_failures, 0);
  EXPECT_GT(registered_failures, 0);
}

TEST_F(ClosingFaults, AClosingKilledMidwayIsRunAgain) {
  // Killed while copying, while registering and while removing.
  for (const char* at :
       {"Copying File ACCOUNT", "Registering the New Company", "Removing Records From File"}) {
    SCOPED_TRACE(at);
    fresh_copy();
    const auto old_bytes = folder_bytes(old_);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      util::BoxRecorder boxes;
      accounting::yearend::ClosingRequest r = request();
      const std::string where = at;
      r.show_msg = [where](const std::string& text) {
        if (text.rfind(where, 0) == 0) ::kill(::getpid(), SIGKILL);
      };
      accounting::yearend::close_financial_year(r);
      ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the closing was not killed";
    if (std::string(at) != "Removing Records From File") {
      EXPECT_EQ(folder_bytes(old_), old_bytes) << "the old company changed before the new one was registered";
    }
    util::BoxRecorder boxes;
    const accounting::yearend::ClosingOutcome out = accounting::yearend::close_financial_year(request());
    EXPECT_TRUE(out.completed) << out.failure.step << ": " << out.failure.reason;
    expect_closed();
  }
}

}  // namespace
}  // namespace quim::test
