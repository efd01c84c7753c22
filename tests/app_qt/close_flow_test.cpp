// The year's closing as a user runs it in the accounting edition: Year End,
// "&Close Financial Year", the closing date and options left as offered, OK,
// "Continue" answered Yes; the run ends with "Completed", the company list
// holds the next year's company and the closed year carries its year in
// its name.
#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "platform/dbf/table.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::apptest;

std::map<std::string, std::string> company_names(const fs::path& prog) {
  std::map<std::string, std::string> out;
  dbf::Table t;
  if (!t.open((prog / "COMPANY.DBF").string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip())
    if (!t.deleted()) out[util::trim(t.field_get("COISNO").str())] = util::trim(t.field_get("CONAME").str());
  return out;
}

TEST_F(Program, TheYearIsClosedFromTheYearEndMenu) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString title, closing_date;
  QStringList boxes, asked;
  open_from_accounting_menu(script_, "CLOSEDATA");
  script_.then(
      "Close Financial Year", [] { return shown("PARAMETERWINDOW"); },
      [&] {
        QWidget* w = shown("PARAMETERWINDOW");
        title = w->windowTitle();
        closing_date = text_of(w, "MCLOSINGDATE").trimmed();
        QWidget* ok = part(w, "PUSHOKBUTTON");
        QTimer::singleShot(0, [ok] { click(ok); });
      });
  script_.then(
      "Continue", [&] { return answer_box(asked, {"TBYESNOBOX"}); }, [] {});
  script_.then(
      "the run over",
      [&] {
        answer_boxes(boxes);
        return !shown("PARAMETERWINDOW");
      },
      [] { QTimer::singleShot(0, [] { shell()->close(); }); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done()
                                  << " boxes: " << boxes.join(" | ").toStdString();
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_EQ(boxes.back(), "Information: Completed") << boxes.join(" | ").toStdString();
  EXPECT_EQ(title, "Close Financial Year");
  EXPECT_EQ(closing_date, "31/03/26");
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked.front().startsWith("This Process Will Transfer Data")) << asked.front().toStdString();
  const auto names = company_names(fs::path(prog_.path()));
  ASSERT_EQ(names.count("K0126"), 1u) << boxes.join(" | ").toStdString();
  EXPECT_EQ(names.at("K0126"), sample::kSampleName);
  EXPECT_EQ(names.at(sample::kSampleAlias), std::string(sample::kSampleName) + " 25");
  EXPECT_TRUE(fs::exists(fs::path(prog_.path()) / "K0126" / "ACCOUNT.DBF"));
}

}  // namespace
