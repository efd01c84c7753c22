// The export to the outside accounting product as a user runs it in the
// accounting edition: Utilities, "Export to Tally", the folder typed,
// "Export Vouchers" ticked (the dates come on), the bank deposits picked
// from the series list, the year's range typed and OK: "Completed", and the
// masters file and the series' file lie in the folder, each one XML
// document that a reader takes whole. Opened again, the window offers the
// folder of the last run.
#include <QCheckBox>
#include <QFile>
#include <QTimer>
#include <QXmlStreamReader>

#include <filesystem>

#include "accounting/interchange/tallywriters.h"
#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

struct Parsed {
  QString error;
  long messages = 0, ledgers = 0, groups = 0, vouchers = 0;
  QStringList remote_ids;
};

Parsed parse(const std::string& path) {
  Parsed p;
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) {
    p.error = "cannot open " + QString::fromStdString(path);
    return p;
  }
  QXmlStreamReader r(&f);
  while (!r.atEnd()) {
    if (r.readNext() != QXmlStreamReader::StartElement) continue;
    const QStringView n = r.name();
    if (n == u"TALLYMESSAGE") ++p.messages;
    if (n == u"LEDGER") ++p.ledgers;
    if (n == u"GROUP") ++p.groups;
    if (n == u"VOUCHER") {
      ++p.vouchers;
      p.remote_ids << r.attributes().value("REMOTEID").toString();
    }
  }
  if (r.hasError()) p.error = r.errorString() + " at line " + QString::number(r.lineNumber());
  return p;
}

bool checked(QWidget* w, const char* name) {
  auto* c = qobject_cast<QCheckBox*>(part(w, name));
  return c && c->isChecked();
}

TEST_F(Program, TheExportWindowWritesTheMastersAndOneSeriesThatParseBack) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  const std::string out = prog_.path() + "/tally";
  std::filesystem::create_directories(out);
  QString caption, done, path_again, series;
  bool dates_off_at_first = false, dates_on_when_ticked = false, masters_again = false, vouchers_again = true;
  open_from_accounting_menu(script_, "TALLYEXPORTWINDOW");
  script_.then("the export window", [] { return shown("TALLYEXPORTWINDOW"); }, [&] {
    QWidget* w = shown("TALLYEXPORTWINDOW");
    caption = w->windowTitle();
    dates_off_at_first = !part(w, "DATEFROM")->isEnabled() && !part(w, "DATEUPTO")->isEnabled();
    retype(w, "PATH", QString::fromStdString(out));
    click(part(w, "LEXPVOUCHER"));
    dates_on_when_ticked = part(w, "DATEFROM")->isEnabled() && part(w, "DATEUPTO")->isEnabled();
    // The series list is modal: clicked from the event loop.
    QTimer::singleShot(0, [] { click(part(shown("TALLYEXPORTWINDOW"), "PBSERIES")); });
  });
  script_.then("the series list", [] { return shown("SELECTIONWINDOW"); }, [] {
    // The first row, by name, is the bank deposits.
    click(part(shown("SELECTIONWINDOW"), "PBSELECT"));
    click(part(shown("SELECTIONWINDOW"), "PBOK"));
  });
  script_.then("back in the export window", [] { return !shown("SELECTIONWINDOW") && shown("TALLYEXPORTWINDOW"); },
               [&] {
                 QWidget* w = shown("TALLYEXPORTWINDOW");
                 series = text_of(w, "MSERIES");
                 retype(w, "DATEFROM", "010425");
                 retype(w, "DATEUPTO", "310326");
                 click(part(w, "PUSHOKBUTTON"));
               });
  script_.then("the run completed", [] { return shown("TBINFOBOX"); }, [&] {
    done = box_text(shown("TBINFOBOX"));
    press(Qt::Key_Return);
  });
  script_.then("the window closed", [] { return !shown("TBINFOBOX") && !shown("TALLYEXPORTWINDOW"); },
               [] { choose("TALLYEXPORTWINDOW"); });
  script_.then("the export window again", [] { return shown("TALLYEXPORTWINDOW"); }, [&] {
    QWidget* w = shown("TALLYEXPORTWINDOW");
    path_again = text_of(w, "PATH").trimmed();
    masters_again = checked(w, "LEXPMASTER");
    vouchers_again = checked(w, "LEXPVOUCHER");
    click(part(w, "PUSHEXITBUTTON"));
  });
  script_.then("the window left", [] { return !shown("TALLYEXPORTWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(caption, "Import Format");
  EXPECT_TRUE(dates_off_at_first);
  EXPECT_TRUE(dates_on_when_ticked);
  EXPECT_EQ(series, "DP/");
  EXPECT_TRUE(done.contains("Completed")) << done.toStdString();
  EXPECT_EQ(path_again.toStdString(), out);
  EXPECT_TRUE(masters_again);
  EXPECT_FALSE(vouchers_again);

  const Parsed masters = parse(out + "/QuimMas.xml");
  EXPECT_TRUE(masters.error.isEmpty()) << masters.error.toStdString();
  EXPECT_GT(masters.groups, 0);
  EXPECT_GT(masters.ledgers, 0);
  EXPECT_EQ(masters.messages, 1 + masters.groups + masters.ledgers);
  const Parsed deposits = parse(out + "/DP _QmTrn.xml");
  EXPECT_TRUE(deposits.error.isEmpty()) << deposits.error.toStdString();
  EXPECT_GT(deposits.vouchers, 0);
  EXPECT_EQ(deposits.messages, deposits.vouchers);
  // The deposits come twice: as plain vouchers ("DP -...") and, after them,
  // as receipts against their bills under their own REMOTEIDs ("DP 000...").
  const QString prefix = QString(accounting::interchange::kGeneralPrefix) + "DP ";
  int plain = 0, against_bills = 0;
  for (const QString& id : deposits.remote_ids) {
    ASSERT_TRUE(id.startsWith(prefix)) << id.toStdString();
    const QString rest = id.mid(prefix.size());
    if (rest.startsWith('-'))
      ++plain;
    else if (rest.size() == 8 && rest.toLongLong() > 0)
      ++against_bills;
    else
      ADD_FAILURE() << id.toStdString();
  }
  EXPECT_GT(plain, 0);
  EXPECT_GT(against_bills, 0);
  long files = 0;
  for (const auto& e : std::filesystem::directory_iterator(out)) files += e.is_regular_file();
  EXPECT_EQ(files, 2);
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
