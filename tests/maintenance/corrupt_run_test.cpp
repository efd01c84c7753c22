// The corruption check run over a company folder: which tables it reads, the
// report it writes, the question it asks and what it answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "data/accounting/registry.h"
#include "maintenance/corruption/corruption.h"
#include "platform/gui/host.h"
#include "platform/gui/shell_window.h"
#include "platform/gui/window.h"
#include "platform/os/file_io.h"
#include "platform/runtime/date.h"
#include "util/messages.h"

#include "support/company.h"
#include "support/fault_layer.h"
#include "support/fault_loop.h"
#include "support/file_bytes.h"
#include "support/program_sample.h"

namespace quim::maintenance::corruption {
namespace {

using rt::Usual;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t e; (e = text.find("\r\n", at)) != std::string::npos; at = e + 2) out.push_back(text.substr(at, e - at));
  if (at < text.size()) out.push_back(text.substr(at));
  return out;
}

// A main window that keeps every status-bar text it is given.
class RecordingShell : public gui::ShellWindow {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("CORRUPTRUNSHELL", &gui::ShellWindow::klass())
                                       .method("STATUSMESSAGE", [](rt::Object& o, std::span<const Usual> a) {
                                         static_cast<RecordingShell&>(o).texts.push_back(rt::arg(a, 0).str());
                                         return Usual();
                                       });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::vector<std::string> texts;
};

class CorruptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    data::accounting::register_accounting_tables();
    gui::Window::construct(*shell_, nullptr);
  }
  void TearDown() override {
    if (!shell_->destroyed()) shell_->DESTROY();
  }

  void make_company() {
    co_.make({"PRODUCT", "BATCH", "EXBATCH", "CUSTOMER", "SUPPLIER", "STOCK", "CRDRDTL", "CR2DTL", "CRDRHDR",
              "CR2HDR", "CMHDR", "SIHDR", "TOHDR", "SI2HDR", "PIHDR", "TIHDR", "PKHDR", "PACKING", "CHLNHDR",
              "ACCOUNT", "GRLEDGER", "VHEADER"});
    add("PRODUCT", {{"PDCODE", Usual("P1")}, {"PDNAME", Usual("Aspirin")}});
  }
  static void add(const char* table, const test::Values& v) {
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol(table), data::unopened()), {});
    ASSERT_TRUE(t) << table;
    test::add(*t, v);
  }
  void add_customer(const std::string& name) {
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol("CUSTOMER"), data::unopened()), {});
    ASSERT_TRUE(t);
    test::add(*t, {{"CUCODE", Usual("C1")}, {"CUNAME", Usual(name)}, {"CUADDRESS1", Usual("Main Rd")},
                   {"CUADDRESS2", Usual("Ward 2")}, {"CUSTATION", Usual("Pune")}});
  }
  std::string report_path() const { return co_.path("Corruption.txt"); }
  std::string report() const { return test::read_file_bytes(report_path()); }
  // The headings of the report's sections, in order.
  std::vector<std::string> headings() const {
    std::vector<std::string> out;
    for (const std::string& l : lines_of(report()))
      if (l.rfind("Checking ", 0) == 0 && l.rfind("Checking Corruption", 0) != 0 && l != "Checking ExBatch")
        out.push_back(l);
    return out;
  }

  test::Company co_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  rt::Ref<RecordingShell> shell_ = rt::make_ref<RecordingShell>();
};

TEST_F(CorruptRun, NoProductTableOrNoProductsMeansNothingToCheck) {
  {
    util::BoxRecorder boxes;
    EXPECT_FALSE(CHECKCORRUPTION(*shell_));
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_FALSE(std::filesystem::exists(report_path()));
  }
  co_.make({"PRODUCT"});
  util::BoxRecorder boxes;
  EXPECT_FALSE(CHECKCORRUPTION(*shell_));
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_FALSE(std::filesystem::exists(report_path()));
  // Nothing of the run is left in the product table's index.
  for (const auto& e : std::filesystem::directory_iterator(co_.path("")))
    if (e.path().extension() == ".CDX") EXPECT_EQ(test::read_file_bytes(e.path()).find("X_P"), std::string::npos);
}

TEST_F(CorruptRun, CleanDataGivesOneSectionPerTablePresentAndNoQuestion) {
  make_company();
  add_customer("Ravi Stores");
  util::BoxRecorder boxes;
  EXPECT_FALSE(CHECKCORRUPTION(*shell_));
  EXPECT_TRUE(boxes.boxes().empty());
  const std::vector<std::string> l = lines_of(report());
  ASSERT_GE(l.size(), 3u);
  EXPECT_TRUE(std::regex_match(l.front(), std::regex("Checking Corruption Start Time :\\d\\d:\\d\\d:\\d\\d"))) << l.front();
  EXPECT_TRUE(std::regex_match(l.back(), std::regex("Checking Corruption End Time :\\d\\d:\\d\\d:\\d\\d"))) << l.back();
  EXPECT_TRUE(report().ends_with("\r\n"));
  // A section: the heading, an empty line, the summary, the time.
  EXPECT_EQ(l[1], "Checking Product");
  EXPECT_EQ(l[2], "");
  EXPECT_EQ(l[3], "No Corruption in Product");
  EXPECT_TRUE(std::regex_match(l[4], std::regex("Time :\\d\\d:\\d\\d:\\d\\d"))) << l[4];
  const std::vector<std::string> expected = {
      "Checking Product", "Checking Batch",   "Checking Customer", "Checking Supplier", "Checking STOCK",
      "Checking CRDRDTL", "Checking CR2DTL",  "Checking CRDRHDR",  "Checking CR2HDR",   "Checking CMHDR",
      "Checking SIHDR",   "Checking TOHDR",   "Checking SI2HDR",   "Checking PIHDR",    "Checking TIHDR",
      "Checking PKHDR",   "Checking PACKING", "Checking CHLNHDR",  "Checking ACCOUNT",  "Checking GRLEDGER",
      "Checking VHEADER"};
  EXPECT_EQ(headings(), expected);
  // The status bar names each table while it is checked, and is cleared at the end.
  std::vector<std::string> shown = expected;
  shown.push_back("");
  EXPECT_EQ(shell_->texts, shown);
}

TEST_F(CorruptRun, AFaultyCustomerEndsTheRunAndTheAnswerDecides) {
  for (const bool go_on : {true, false}) {
    std::filesystem::remove_all(co_.path(""));
    std::filesystem::create_directories(co_.path(""));
    make_company();
    add_customer("");
    util::BoxRecorder boxes({go_on});
    EXPECT_EQ(CHECKCORRUPTION(*shell_), !go_on);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "Corruption Check");
    EXPECT_EQ(boxes.boxes()[0].text, "Data Of file May Be Corrupted .Do you wish to continue with corrupted data?");
    EXPECT_EQ(headings(), (std::vector<std::string>{"Checking Product", "Checking Batch", "Checking Customer"}));
    const std::string r = report();
    EXPECT_NE(r.find("\r\nCorruption in Customer\r\nTime :"), std::string::npos) << r;
    EXPECT_NE(r.find("Checking Corruption End Time :"), std::string::npos);
  }
}

TEST_F(CorruptRun, ATableThatCannotBeOpenedIsReportedAsCorrupt) {
  make_company();
  add_customer("Ravi Stores");
  std::string name;
  for (const auto& e : std::filesystem::directory_iterator(co_.path("")))
    if (e.path().filename().string().ends_with("SIHDR.DBF") && !e.path().filename().string().ends_with("2HDR.DBF"))
      name = e.path().string();
  ASSERT_FALSE(name.empty());
  test::write_file_bytes(name, "not a table");
  util::BoxRecorder boxes({false});
  EXPECT_TRUE(CHECKCORRUPTION(*shell_));
  const std::vector<std::string> h = headings();
  ASSERT_FALSE(h.empty());
  EXPECT_EQ(h.back(), "Checking SIHDR");
  EXPECT_NE(report().find("SIHDR could not be opened: "), std::string::npos) << report();
}

TEST_F(CorruptRun, TheSecondProductsTablesAreCheckedWhereTheyExist) {
  make_company();
  add_customer("Ravi Stores");
  co_.make_table("C_SRHDR.DBF",
                 rt::Array{test::col("SRNO", "N", 6), test::col("SRSERIES", "C", 2), test::col("SRSSR", "C", 2),
                           test::col("SRDATE", "D", 8), test::col("PATIENT", "C", 20)},
                 {{{"SRNO", Usual(1)}, {"SRSERIES", Usual("A")}, {"SRSSR", Usual("B")}}});
  util::BoxRecorder boxes({true});
  EXPECT_FALSE(CHECKCORRUPTION(*shell_));
  EXPECT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(headings().back(), "Checking C_SRHDR");
  EXPECT_NE(report().find("A1 Length of SRNO or SRSERIES or SRdate or SRSSR  May be zero\r\nCorruption in C_SRHDR"),
            std::string::npos)
      << report();
}

// One table at a time, as the removal windows scan the tables a user picks.
TEST_F(CorruptRun, OneTableIsCheckedByItsName) {
  make_company();
  add_customer("Ravi Stores");
  add("SIHDR", {{"SINO", Usual(4)}, {"SICASHCR", Usual("R")}, {"SIDATE", Usual(rt::Date::from_ymd(2025, 6, 2))},
                {"SISTOCKIST", Usual("C9")}});
  EXPECT_EQ(checked_tables().size(), 26u);
  EXPECT_EQ(checked_tables().front(), "PRODUCT");
  EXPECT_EQ(checked_tables().back(), "C_CNDTL.DBF");
  const Masters masters = load_masters();
  EXPECT_TRUE(masters.customers.holds("C1"));
  std::string text;
  CorruptRows rows;
  EXPECT_TRUE(check_table("SIHDR", masters, text, rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].CODE1, "S4");
  EXPECT_EQ(rows[0].REMARK, "Stockist Code not found in Master");
  text.clear();
  EXPECT_FALSE(check_table("C_STOCK.DBF", masters, text, rows));  // not there: nothing to say
  EXPECT_EQ(text, "");
  EXPECT_FALSE(check_table("QUIMUSER", masters, text, rows));
  EXPECT_EQ(text, "\r\nQUIMUSER is not a table the corruption check knows");
  EXPECT_EQ(rows.size(), 1u);
}

// The report replaces an older one whole, or the older one stays and the
// failure is said: never a half-written report.
TEST_F(CorruptRun, TheReportIsWrittenWholeOrNotAtAll) {
  make_company();
  add_customer("Ravi Stores");
  const std::string older = "an older report\r\n";
  std::set<std::string> tables;
  for (const auto& e : std::filesystem::directory_iterator(co_.path(""))) tables.insert(e.path().filename().string());
  test::FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  const long faulted = test::for_each_fault(
      faults, [&] { test::write_file_bytes(report_path(), older); },
      [&] {
        util::BoxRecorder boxes;
        CHECKCORRUPTION(*shell_);
        for (const util::Box& b : boxes.boxes())
          if (b.kind == util::BoxKind::Error) {
            EXPECT_NE(b.text.find("Corruption.txt"), std::string::npos) << b.text;
            return false;
          }
        return true;
      },
      [&](const test::FaultRun& r) {
        test::expect_old_or_new(
            r, report_path(), older,
            [](const std::string& b) {
              return b.rfind("Checking Corruption Start Time :", 0) == 0 &&
                     b.find("Checking Corruption End Time :") != std::string::npos && b.ends_with("\r\n");
            },
            tables);
      });
  EXPECT_GT(faulted, 0);
}

// The sample company is sound: every table present is checked and passes.
TEST(CorruptSample, TheSampleCompanyPassesEveryCheck) {
  test::SampleCompanyFolder company("corrupt_sample");
  ASSERT_TRUE(company.written.ok) << company.written.error;
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  auto shell = rt::make_ref<gui::Window>();
  gui::Window::construct(*shell, nullptr);
  util::BoxRecorder boxes;
  EXPECT_FALSE(CHECKCORRUPTION(*shell));
  const std::string report = test::read_file_bytes(company.folder + "Corruption.txt");
  EXPECT_TRUE(boxes.boxes().empty()) << report;
  EXPECT_EQ(report.find("\r\nCorruption in"), std::string::npos) << report;
  EXPECT_NE(report.find("Checking VHEADER\r\n\r\nNo Corruption in Vheader\r\n"), std::string::npos) << report;
  shell->DESTROY();
}

}  // namespace
}  // namespace quim::maintenance::corruption
