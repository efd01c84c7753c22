// A month's transfer on the sample company, from the menus, as a stockist
// runs it: the VX package, the company, "Transfer &Sales Data" (the
// stockist code asked for once), the export of April 2025, the three files
// viewed, and the archive written to a folder and checked by unzip and by
// our own reader.
#include <cstdlib>

#include "app_qt/program_support.h"
#include "platform/qt/grid_view.h"
#include <QScrollBar>
#include "data/inventory/stock/cstock.h"
#include "platform/archive/zip.h"
#include "platform/os/process.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "transfer/session.h"
#include "util/scramble.h"
#include <fstream>
#include <optional>
#include <iterator>
#include "mail/mailsettings.h"
#include "support/smtp_server.h"
#include <QComboBox>
#include <QStatusBar>
#include <QTimer>

namespace {

using namespace quim::apptest;

// Types April 2025 into a month field as a user does: the old text
// selected and replaced, in the form the field shows (month and year, or a
// whole date when the company keeps expiry dates as dates).
void type_month(QWidget* window, const char* field) {
  auto* e = qobject_cast<QLineEdit*>(part(window, field));
  ASSERT_NE(e, nullptr) << field;
  click(e);
  e->selectAll();
  const bool whole_date = e->text().count('/') == 2;
  QTest::keyClicks(e, whole_date ? "01/04/25" : "04/2025");
  QTest::keyClick(e, Qt::Key_Tab);
}

TEST_F(Program, AMonthOfTheSampleCompanyIsExportedViewedAndPackedFromTheMenus) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  // No removable disk on the test machine: the list starts at "Folder".
  quim::transfer::transfer_services().removable_media = [] { return std::vector<quim::os::Medium>{}; };
  const std::string out = prog_.path() + "/to collector";

  QStringList boxes;
  QStringList viewed;
  QStringList sideways;
  pick_the_company(script_);
  script_.then("the first transfer menu", [&boxes] {
    answer_boxes(boxes);
    return is_open(quim::sample::kSampleName) && menu_command(shell(), "SETMENUFORSALES");
  }, [] {
    // The launcher of the books is not part of the transfer.
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    choose("SETMENUFORSALES");
  });
  script_.then("the stockist code asked for", [] { return shown("STOCKISTCODEBOX"); }, [] {
    QWidget* box = shown("STOCKISTCODEBOX");
    type_into(box, "MSTKCODE", "12K");
    click(part(box, "PBOK"));
  });
  script_.then("the sales menu", [] { return menu_command(shell(), "ORXEXPORTSALESFILES") && !shown("STOCKISTCODEBOX"); },
               [] { choose("ORXEXPORTSALESFILES"); });
  script_.then("the export window", [] { return shown("ORXEXPORTFILES"); }, [] {
    QWidget* w = shown("ORXEXPORTFILES");
    EXPECT_EQ(w->windowTitle(), "Export Sales Data To ORX Files");
    type_month(w, "MDATEFROM");
    click(part(w, "PUSHOKBUTTON"));
  });
  // The export ran; values that did not fit would be listed in a box.
  script_.then("the export done", [&boxes] {
    answer_boxes(boxes);
    return !shown("ORXEXPORTFILES");
  }, [] { choose("VIEWSALESTRANSFILE"); });
  for (const char* next : {"VIEWSALESPRODFILE", "VIEWSALESCUSTFILE", "TRANSFERSALESFILES"}) {
    script_.then("a file viewer", [] { return shown("VIEWFILEWINDOW"); }, [] {
      QWidget* v = shown("VIEWFILEWINDOW");
      type_month(v, "MTRANDATE");
      click(part(v, "PBSHOW"));
    });
    script_.then("the file shown", [&boxes] {
      answer_boxes(boxes);
      auto* footer = qobject_cast<QLabel*>(part(shown("VIEWFILEWINDOW"), "MFOOTER"));
      return footer && footer->text().startsWith("Total ->");
    }, [&viewed, &sideways, next] {
      QWidget* v = shown("VIEWFILEWINDOW");
      viewed << v->windowTitle() + " " + qobject_cast<QLabel*>(part(v, "MFOOTER"))->text().simplified();
      // Every column can be reached: the sideways bar, moved to its end,
      // brings the last one into view; numbers stand right.
      auto* grid = dynamic_cast<quim::qt::GridView*>(part(v, "MSERVERBROWSER"));
      ASSERT_NE(grid, nullptr);
      const auto open = grid->grid().open_columns();
      if (grid->columns_bar()->isVisible()) {
        grid->columns_bar()->setValue(grid->columns_bar()->maximum());
        (void)grid->grab();
        bool last = false;
        for (const auto& [column, rect] : grid->painted_captions())
          last = last || (column == static_cast<int>(open.size()) && !rect.isEmpty());
        sideways << v->windowTitle() + (last ? ": last column shown" : ": last column not shown");
      }
      for (const auto* c : open)
        if (c->caption == "Sale Qty." || c->caption == "Tax")
          sideways << QString::fromStdString(c->caption) + (c->alignment == 1 ? " right" : " not right");
      click(part(v, "DESTROY"));
    });
    // The viewer's own menu (the first menu) goes with it.
    script_.then("the sales menu back", [next] { return !shown("VIEWFILEWINDOW") && menu_command(shell(), next); },
                 [next] { choose(next); });
  }
  script_.then("the transfer window", [] { return shown("PARAMETERDATAWINDOW") && !shown("VIEWFILEWINDOW"); },
               [out] {
                 QWidget* w = shown("PARAMETERDATAWINDOW");
                 EXPECT_EQ(w->windowTitle(), "Transfer Sales Data To ORX");
                 type_month(w, "MTRANDATE");
                 auto* path = qobject_cast<QLineEdit*>(part(w, "PATH"));
                 ASSERT_NE(path, nullptr);
                 path->selectAll();
                 QTest::keyClicks(path, QString::fromStdString(out));
                 click(part(w, "PUSHOKBUTTON"));
               });
  script_.then("Completed", [&boxes] {
    const int before = boxes.size();
    answer_boxes(boxes);
    return boxes.size() > before && boxes.back().contains("Completed");
  }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();

  EXPECT_EQ(boxes, QStringList{"Information: Completed"}) << boxes.join(" | ").toStdString();
  ASSERT_EQ(viewed.size(), 3);
  EXPECT_TRUE(viewed[0].startsWith("Sales Transaction File Total ->")) << viewed[0].toStdString();
  EXPECT_TRUE(viewed[1].startsWith("Sales Product File Total ->")) << viewed[1].toStdString();
  EXPECT_TRUE(viewed[2].startsWith("Sales Customer File Total ->")) << viewed[2].toStdString();
  for (const QString& v : viewed) EXPECT_FALSE(v.endsWith("-> 0")) << v.toStdString();
  EXPECT_TRUE(sideways.contains("Sales Transaction File: last column shown")) << sideways.join(" | ").toStdString();
  EXPECT_TRUE(sideways.contains("Sale Qty. right")) << sideways.join(" | ").toStdString();
  EXPECT_TRUE(sideways.contains("Tax right")) << sideways.join(" | ").toStdString();
  EXPECT_FALSE(sideways.join("|").contains("not")) << sideways.join(" | ").toStdString();

  // The archive in the folder, whole, with the month's three files.
  const std::string zip = out + "/012K045S.zip";
  ASSERT_TRUE(fs::exists(zip));
  EXPECT_EQ(std::system(("unzip -tqq '" + zip + "' >/dev/null").c_str()), 0);
  const std::string data = prog_.path() + "/" + quim::sample::kSampleAlias;
  const quim::archive::Result r =
      quim::archive::verify(zip, {data + "/S012K045.DBF", data + "/P012K045.DBF", data + "/C012K045.DBF"});
  EXPECT_TRUE(r.ok) << r.error;
}

// The same month sent by e-mail: the archive is packed into the program's
// ORXDATA folder, the composer opens with it attached, and the mail server
// on loopback receives exactly the archive's bytes.
TEST_F(Program, AMonthOfTheSampleCompanyIsSentByEMailFromTheMenus) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  quim::transfer::transfer_services().removable_media = [] { return std::vector<quim::os::Medium>{}; };
  quim::test::LoopbackSmtp server;

  QStringList boxes;
  pick_the_company(script_);
  script_.then("the first transfer menu", [&boxes] {
    answer_boxes(boxes);
    return is_open(quim::sample::kSampleName) && menu_command(shell(), "SETMENUFORSALES");
  }, [&server] {
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    // The user's mail settings, as the SMTP settings dialog keeps them.
    quim::mail::SmtpSettings s;
    s.server = server.host();
    s.address = "stockist@example.com";
    s.fullname = "Stockist One";
    EXPECT_TRUE(quim::mail::store_smtp_settings(s).empty());
    choose("SETMENUFORSALES");
  });
  script_.then("the stockist code asked for", [] { return shown("STOCKISTCODEBOX"); }, [] {
    QWidget* box = shown("STOCKISTCODEBOX");
    type_into(box, "MSTKCODE", "12K");
    click(part(box, "PBOK"));
  });
  script_.then("the sales menu", [] { return menu_command(shell(), "ORXEXPORTSALESFILES") && !shown("STOCKISTCODEBOX"); },
               [] { choose("ORXEXPORTSALESFILES"); });
  script_.then("the export window", [] { return shown("ORXEXPORTFILES"); }, [] {
    QWidget* w = shown("ORXEXPORTFILES");
    type_month(w, "MDATEFROM");
    click(part(w, "PUSHOKBUTTON"));
  });
  script_.then("the export done", [&boxes] {
    answer_boxes(boxes);
    return !shown("ORXEXPORTFILES");
  }, [] { choose("TRANSFERSALESFILES"); });
  script_.then("the transfer window", [] { return shown("PARAMETERDATAWINDOW"); }, [] {
    QWidget* w = shown("PARAMETERDATAWINDOW");
    type_month(w, "MTRANDATE");
    auto* to = qobject_cast<QComboBox*>(part(w, "DRIVEL"));
    ASSERT_NE(to, nullptr);
    // Down from "Folder" to "E-Mail", as a user picks it.
    to->setFocus();
    QTest::keyClick(to, Qt::Key_Down);
  });
  script_.then("the e-mail folder proposed", [] {
    auto* path = qobject_cast<QLineEdit*>(part(shown("PARAMETERDATAWINDOW"), "PATH"));
    return path && !path->isEnabled();
  }, [] { click(part(shown("PARAMETERDATAWINDOW"), "PUSHOKBUTTON")); });
  script_.then("the e-mail composer", [] { return shown("EMAILWINDOW"); }, [] {
    QWidget* m = shown("EMAILWINDOW");
    type_into(m, "MTO", "collector@example.com");
    click(part(m, "SENDEMAIL"));
  });
  script_.then("the mail sent", [&boxes] {
    answer_boxes(boxes);
    return boxes.join("|").contains("Email Send Successfully");
  }, [] { shown("EMAILWINDOW")->close(); });
  script_.then("Completed", [&boxes] {
    answer_boxes(boxes);
    return !boxes.isEmpty() && boxes.back().contains("Completed");
  }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();

  const std::string zip = prog_.path() + "/ORXDATA/012K045S.zip";
  ASSERT_TRUE(fs::exists(zip));
  ASSERT_EQ(server.received(), 1);
  EXPECT_EQ(server.attachment(1, 1), quim::test::slurp(zip));
  const std::string info = server.info(1);
  EXPECT_NE(info.find("Sales Data for Stockist: 12K for the month of April"), std::string::npos) << info;
}

// Types a whole date into a date field as a user does: the old text
// selected and replaced, then Tab.
void type_date(QWidget* window, const char* field, const char* date) {
  auto* e = qobject_cast<QLineEdit*>(part(window, field));
  ASSERT_NE(e, nullptr) << field;
  click(e);
  e->selectAll();
  QTest::keyClicks(e, date);
  QTest::keyClick(e, Qt::Key_Tab);
}

// The second collector's plain file of October 2025 from the first menu:
// the stockist code asked for, the window refusing OK until groups are
// chosen, every group picked in the list, and the archive made in the
// folder typed, holding the month's text file, which is gone from beside it.
TEST_F(Program, AMonthsTelvaFileOfTheSampleCompanyIsPackedFromTheFirstMenu) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const std::string out = prog_.path() + "/to telva";
  fs::create_directories(out);

  QStringList boxes;
  pick_the_company(script_);
  script_.then("the first transfer menu", [&boxes] {
    answer_boxes(boxes);
    return is_open(quim::sample::kSampleName) && menu_command(shell(), "TELVAEXPORT");
  }, [] {
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    choose("TELVAEXPORT");
  });
  script_.then("the stockist code asked for", [] { return shown("STOCKISTCODEBOX"); }, [] {
    QWidget* box = shown("STOCKISTCODEBOX");
    type_into(box, "MSTKCODE", "12K");
    click(part(box, "PBOK"));
  });
  script_.then("the TELVA window", [] { return shown("TELVAEXPORTTXTSALES") && !shown("STOCKISTCODEBOX"); }, [out] {
    QWidget* w = shown("TELVAEXPORTTXTSALES");
    EXPECT_EQ(w->windowTitle(), "Export Data to TELVA Files");
    type_date(w, "ZZDATEFROM", "01/10/25");
    type_date(w, "ZZDATEUPTO", "31/10/25");
    auto* path = qobject_cast<QLineEdit*>(part(w, "PATH"));
    ASSERT_NE(path, nullptr);
    click(path);
    QTest::keyClicks(path, QString::fromStdString(out));
    click(part(w, "PUSHOKBUTTON"));
  });
  script_.then("no groups chosen yet", [&boxes] {
    answer_boxes(boxes);
    return !boxes.isEmpty();
  }, [] {
    // The pick list is modal: clicked from the event loop, not from inside this step.
    QTimer::singleShot(0, [] { click(part(shown("TELVAEXPORTTXTSALES"), "PBGROUPLIST")); });
  });
  script_.then("the group list", [] { return shown("SELECTIONWINDOW"); }, [] {
    QWidget* pick = shown("SELECTIONWINDOW");
    EXPECT_EQ(pick->windowTitle(), "Group List");
    click(part(pick, "PBSELECTALL"));
  });
  script_.then("every group ticked", [] { return shown("SELECTIONWINDOW"); },
               [] { click(part(shown("SELECTIONWINDOW"), "PBOK")); });
  script_.then("the groups chosen", [] { return !shown("SELECTIONWINDOW"); },
               [] { click(part(shown("TELVAEXPORTTXTSALES"), "PUSHOKBUTTON")); });
  close_once_gone(script_, boxes, "the export done", "TELVAEXPORTTXTSALES");
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();

  EXPECT_EQ(boxes, (QStringList{"Error: Select Groups for Data Transfer", "Information: Completed"}))
      << boxes.join(" | ").toStdString();
  const std::string zip = out + "/S0131105.zip";
  ASSERT_TRUE(fs::exists(zip)) << boxes.join(" | ").toStdString();
  EXPECT_FALSE(fs::exists(out + "/S0131105.TXT"));
  EXPECT_EQ(std::system(("unzip -tqq '" + zip + "' >/dev/null").c_str()), 0);
  EXPECT_EQ(std::system(("unzip -l '" + zip + "' | grep -q ' S0131105.TXT$'").c_str()), 0);
}

// Zorin's stock table beside the sample company's masters: one sale of the
// first product in October 2025, on its first batch.
void write_zorin_stock(const std::string& data, std::string& product) {
  namespace inv = quim::data::inventory;
  quim::dbf::Table products;
  ASSERT_TRUE(products.open(data + "/PRODUCT.DBF", {true, true, false}));
  products.go_top();
  ASSERT_FALSE(products.eof());
  product = products.field_get("PDCODE").str();
  products.close();
  std::string batch;
  {
    quim::dbf::Table batches;
    ASSERT_TRUE(batches.open(data + "/BATCH.DBF", {true, true, false}));
    for (batches.go_top(); !batches.eof(); batches.skip())
      if (batches.field_get("BHPDCODE").str() == product) {
        batch = batches.field_get("BHNO").str();
        break;
      }
  }
  auto stock = quim::rt::make_ref<inv::C_STOCK>();
  const std::string path = data + "/C_STOCK.DBF";
  quim::dbf::Table::create(path, stock->FIELDDESCSTRUCT());
  quim::dbf::Table t;
  ASSERT_TRUE(t.open(path, {false, false, false}));
  t.append();
  t.field_put("STSR", quim::rt::Usual("I"));
  t.field_put("STSEQSR", quim::rt::Usual("A"));
  t.field_put("STSEQNO", quim::rt::Usual(1L));
  t.field_put("STDATE", quim::rt::Usual(quim::rt::Date::from_ymd(2025, 10, 10)));
  t.field_put("PDCD", quim::rt::Usual(product));
  t.field_put("BHNO", quim::rt::Usual(batch));
  t.field_put("TOTQTY1", quim::rt::Usual(3L));
  const quim::rt::Array list = stock->INDEXLIST();
  const quim::rt::Array tags = list[1].as_array()[3].as_array();
  for (std::size_t i = 1; i <= tags.size(); ++i) {
    const quim::rt::Array tag = tags[i].as_array();
    quim::dbf::Table::OrderSpec o;
    o.tag = tag[1].str();
    o.key = tag[4].str();
    if (tag.size() >= 5) o.for_condition = tag[5].str();
    t.create_order(o);
  }
  t.close();
}

// The same month's plain file from Zorin's tables: the Zorin package
// chosen at the start, its first menu's TELVA export, the groups picked, the
// archive made; the file's record lines keep their line ends plain.
TEST_F(Program, AMonthsTelvaFileOfZorinsTablesIsPackedFromTheZorinMenu) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  std::string product;
  write_zorin_stock(prog_.path() + "/" + quim::sample::kSampleAlias, product);
  const std::string out = prog_.path() + "/to telva";
  fs::create_directories(out);

  QStringList boxes;
  script_.then("Select Package", [] { return shown("ORXFIRSTWIN"); }, [] {
    QWidget* first = shown("ORXFIRSTWIN");
    click(part(first, "MZORIN"));
    click(part(first, "PBSELECT"));
  });
  script_.then("the company list", [] { return shown("COMPANYBROWSER"); }, [] {
    QWidget* list = shown("COMPANYBROWSER");
    QWidget* grid = part(list, "BROWSER");
    QTest::keyClick(grid ? grid : list, Qt::Key_Return);
  });
  script_.then("the Zorin transfer menu", [&boxes] {
    answer_boxes(boxes);
    return is_open(quim::sample::kSampleName) && menu_command(shell(), "TELVAEXPORTZORIN");
  }, [] {
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    choose("TELVAEXPORTZORIN");
  });
  script_.then("the stockist code asked for", [] { return shown("STOCKISTCODEBOX"); }, [] {
    QWidget* box = shown("STOCKISTCODEBOX");
    type_into(box, "MSTKCODE", "12K");
    click(part(box, "PBOK"));
  });
  script_.then("the TELVA window", [] { return shown("TELVAEXPORTTXTSALES") && !shown("STOCKISTCODEBOX"); }, [out] {
    QWidget* w = shown("TELVAEXPORTTXTSALES");
    EXPECT_EQ(w->windowTitle(), "Export Data to TELVA Files");
    type_date(w, "ZZDATEFROM", "01/10/25");
    type_date(w, "ZZDATEUPTO", "31/10/25");
    auto* path = qobject_cast<QLineEdit*>(part(w, "PATH"));
    ASSERT_NE(path, nullptr);
    click(path);
    QTest::keyClicks(path, QString::fromStdString(out));
    // The pick list is modal: clicked from the event loop, not from inside this step.
    QTimer::singleShot(0, [] { click(part(shown("TELVAEXPORTTXTSALES"), "PBGROUPLIST")); });
  });
  script_.then("the group list", [] { return shown("SELECTIONWINDOW"); }, [] {
    QWidget* pick = shown("SELECTIONWINDOW");
    EXPECT_EQ(pick->windowTitle(), "Group List");
    click(part(pick, "PBSELECTALL"));
    click(part(pick, "PBOK"));
  });
  script_.then("the groups chosen", [] { return !shown("SELECTIONWINDOW"); },
               [] { click(part(shown("TELVAEXPORTTXTSALES"), "PUSHOKBUTTON")); });
  close_once_gone(script_, boxes, "the export done", "TELVAEXPORTTXTSALES");
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();

  EXPECT_EQ(boxes, QStringList{"Information: Completed"}) << boxes.join(" | ").toStdString();
  const std::string zip = out + "/S0131105.zip";
  ASSERT_TRUE(fs::exists(zip)) << boxes.join(" | ").toStdString();
  EXPECT_FALSE(fs::exists(out + "/S0131105.TXT"));
  EXPECT_EQ(std::system(("unzip -tqq '" + zip + "' >/dev/null").c_str()), 0);
  const std::string text = prog_.path() + "/S0131105.TXT";
  ASSERT_EQ(std::system(("unzip -p '" + zip + "' S0131105.TXT > '" + text + "'").c_str()), 0);
  std::ifstream in(text, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  // The header line scrambled field by field, its line end plain.
  const std::string first = bytes.substr(0, bytes.find("\r\n"));
  EXPECT_EQ(quim::util::ENCRYPT(first), "H1|1.0|12K            |011025|311025");
  // The sale's batch is reported, under the product's name.
  std::string clear;
  for (char c : bytes) clear += (c == '\r' || c == '\n') ? c : static_cast<char>(static_cast<unsigned char>(c) ^ 0x80u);
  EXPECT_NE(clear.find("\r\nT2|    1|"), std::string::npos);
  EXPECT_NE(clear.find("FF|QEV03\r\n"), std::string::npos);
}

// The viewer from the first menu: a rural file named in its path field is
// written out in clear to the user's own copy, which the text viewer is
// given; the window closes.
TEST_F(Program, ATelvaFileIsShownInClearFromTheFirstMenu) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const std::string noted = prog_.path() + "/viewed.txt";
  const std::string script = prog_.path() + "/view.sh";
  std::ofstream(script) << "#!/bin/sh\necho \"$1\" > '" << noted << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  const quim::os::OutsideCommands saved = quim::os::outside_commands();
  quim::os::outside_commands().text_viewer = {script};
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::optional<std::string> old_runtime = runtime ? std::optional<std::string>(runtime) : std::nullopt;
  setenv("XDG_RUNTIME_DIR", prog_.path().c_str(), 1);
  const std::string file = prog_.path() + "/T0110251.TXT";
  std::ofstream(file, std::ios::binary) << quim::util::ENCRYPT("ACode|") << quim::util::ENCRYPT("12K") << "\r\n"
                                        << quim::util::ENCRYPT("COMPLETED");

  QStringList boxes;
  pick_the_company(script_);
  script_.then("the first transfer menu", [&boxes] {
    answer_boxes(boxes);
    return is_open(quim::sample::kSampleName) && menu_command(shell(), "VIEWTELVARURALFILES");
  }, [] {
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    choose("VIEWTELVARURALFILES");
  });
  script_.then("the viewer", [] { return shown("VIEWTELVARURALFILES"); }, [file] {
    QWidget* w = shown("VIEWTELVARURALFILES");
    EXPECT_EQ(w->windowTitle(), "View Data For TELVA Rural Files");
    auto* path = qobject_cast<QLineEdit*>(part(w, "PATH"));
    ASSERT_NE(path, nullptr);
    click(path);
    QTest::keyClicks(path, QString::fromStdString(file));
    click(part(w, "PUSHOKBUTTON"));
  });
  script_.then("the copy shown", [&boxes, noted] {
    answer_boxes(boxes);
    return !shown("VIEWTELVARURALFILES") && fs::exists(noted) && fs::file_size(noted) > 0;
  }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  quim::os::outside_commands() = saved;
  if (old_runtime)
    setenv("XDG_RUNTIME_DIR", old_runtime->c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
  const std::string copy = prog_.path() + "/quim/telva-view.txt";
  std::ifstream seen(noted);
  std::string given;
  std::getline(seen, given);
  EXPECT_EQ(given, copy);
  std::ifstream in(copy, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "ACode|12K\r\nCOMPLETED");
}

// "E&xit" of the first menu ends the run through the same closing query as
// "&Yes" of a sub-menu: a query that refuses keeps the program open.
TEST_F(Program, TheFirstMenusExitGoesThroughTheClosingQuery) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  int asked = 0;
  bool refuse = true;
  quim::app::shell_services().end_application = [&asked, &refuse] {
    ++asked;
    return !refuse;
  };
  QStringList boxes;
  pick_the_company(script_);
  script_.then("the first transfer menu", [&boxes] {
    answer_boxes(boxes);
    return is_open(quim::sample::kSampleName) && menu_command(shell(), "DESTROY");
  }, [] { choose("DESTROY"); });
  script_.then("the query refused: still open", [&asked] { return asked == 1; }, [&refuse] {
    EXPECT_NE(shell(), nullptr);
    refuse = false;
    choose("DESTROY");
  });
  EXPECT_EQ(run(), 0);
  quim::app::shell_services().end_application = nullptr;
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(visible_windows(), 0);
}

// The stockist code prompt and the export window's month, as a user meets
// them: the prompt's label shows, an empty code and one of sixteen
// characters are refused with the reason and kept, Return takes a good one;
// the month "13/2025" is named invalid and stays typed; a month without
// documents is asked about, and "No" keeps the window open with nothing
// written.
TEST_F(Program, TheStockistPromptAndTheMonthRefuseWhatCannotBeAndSaySo) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QStringList boxes;
  QString label, kept_code, kept_month, question;
  bool window_stayed = false;
  pick_the_company(script_);
  script_.then("the first transfer menu", [&boxes] {
    answer_boxes(boxes);
    return is_open(quim::sample::kSampleName) && menu_command(shell(), "SETMENUFORSALES");
  }, [] {
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    choose("SETMENUFORSALES");
  });
  script_.then("the prompt", [] { return shown("STOCKISTCODEBOX") && focused(); }, [&label] {
    QWidget* box = shown("STOCKISTCODEBOX");
    auto* l = qobject_cast<QLabel*>(part(box, "SC_STKCODE"));
    ASSERT_NE(l, nullptr);
    if (l->isVisible() && l->width() >= l->sizeHint().width()) label = l->text();
    press(Qt::Key_Return);  // nothing typed
  });
  script_.then("an empty code refused", [&boxes] {
    answer_boxes(boxes);
    return !boxes.isEmpty() && shown("STOCKISTCODEBOX");
  }, [] {
    QWidget* box = shown("STOCKISTCODEBOX");
    type_into(box, "MSTKCODE", "ABCDEFGHIJKLMNOP");
    click(part(box, "PBOK"));
  });
  script_.then("a long code refused", [&boxes] {
    answer_boxes(boxes);
    return boxes.size() >= 2 && shown("STOCKISTCODEBOX");
  }, [&kept_code] {
    QWidget* box = shown("STOCKISTCODEBOX");
    auto* e = qobject_cast<QLineEdit*>(part(box, "MSTKCODE"));
    ASSERT_NE(e, nullptr);
    kept_code = e->text();
    click(e);
    e->selectAll();
    QTest::keyClicks(e, "12K");
    QTest::keyClick(e, Qt::Key_Return);
  });
  script_.then("the sales menu", [] { return menu_command(shell(), "ORXEXPORTSALESFILES") && !shown("STOCKISTCODEBOX"); },
               [] { choose("ORXEXPORTSALESFILES"); });
  script_.then("the export window", [] { return shown("ORXEXPORTFILES"); }, [] {
    QWidget* w = shown("ORXEXPORTFILES");
    auto* e = qobject_cast<QLineEdit*>(part(w, "MDATEFROM"));
    ASSERT_NE(e, nullptr);
    click(e);
    e->selectAll();
    QTest::keyClicks(e, "13/2025");
    click(part(w, "PUSHOKBUTTON"));
  });
  script_.then("the month refused", [&boxes] {
    answer_boxes(boxes);
    return boxes.size() >= 3 && shown("ORXEXPORTFILES");
  }, [&kept_month] {
    QWidget* w = shown("ORXEXPORTFILES");
    auto* e = qobject_cast<QLineEdit*>(part(w, "MDATEFROM"));
    ASSERT_NE(e, nullptr);
    kept_month = e->text();
    click(e);
    e->selectAll();
    QTest::keyClicks(e, "01/2024");  // before the books begin: no document
    click(part(w, "PUSHOKBUTTON"));
  });
  script_.then("asked about a month without documents", [] { return shown("TBYESNOBOX"); }, [&question] {
    QWidget* box = shown("TBYESNOBOX");
    question = box_text(box);
    click(part(box, "PBNO"));
  });
  script_.then("the window still open", [] { return !shown("TBYESNOBOX") && shown("ORXEXPORTFILES"); },
               [&window_stayed] {
                 window_stayed = true;
                 shell()->close();
               });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();
  EXPECT_EQ(label, "Stockist Code");
  ASSERT_GE(boxes.size(), 3);
  EXPECT_EQ(boxes[0], "Error: Enter the stockist code.");
  EXPECT_EQ(boxes[1], "Error: The stockist code has at most 15 characters.");
  EXPECT_EQ(kept_code, "ABCDEFGHIJKLMNOP");
  EXPECT_TRUE(boxes[2].startsWith("Error: The month 13/2025 is invalid")) << boxes[2].toStdString();
  EXPECT_EQ(kept_month, "13/2025");
  EXPECT_TRUE(question.contains("01/2024")) << question.toStdString();
  EXPECT_TRUE(window_stayed);
  EXPECT_FALSE(fs::exists(prog_.path() + "/" + quim::sample::kSampleAlias + "/S012K014.DBF"));
}

// "&Stockist Code" in a sub-menu's System pull-down shows the code in use
// for changing; the code taken is used from then on and kept for the next
// run, and Exit leaves the code as it was.
TEST_F(Program, TheStockistCodeIsChangedFromTheSystemPullDown) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QStringList boxes;
  QString proposed, status;
  std::string after_exit, after_change, kept;
  open_from_first_menu(script_, boxes, "SETMENUFORSALES");
  script_.then("the sales menu", [] {
    return !shown("STOCKISTCODEBOX") && menu_command(shell(), "CHANGESTOCKISTCODE");
  }, [&status] {
    status = status_texts(shell()) + shell()->statusBar()->currentMessage();
    choose("CHANGESTOCKISTCODE");
  });
  script_.then("the code shown", [] { return shown("STOCKISTCODEBOX") && focused(); }, [] {
    click(part(shown("STOCKISTCODEBOX"), "PBEXIT"));
  });
  script_.then("left as it was", [] { return !shown("STOCKISTCODEBOX"); }, [&after_exit] {
    after_exit = quim::transfer::stockist_code();
    choose("CHANGESTOCKISTCODE");
  });
  script_.then("the code shown again", [] { return shown("STOCKISTCODEBOX") && focused(); }, [&proposed] {
    QWidget* box = shown("STOCKISTCODEBOX");
    proposed = text_of(box, "MSTKCODE").trimmed();
    auto* e = qobject_cast<QLineEdit*>(part(box, "MSTKCODE"));
    ASSERT_NE(e, nullptr);
    click(e);
    e->selectAll();
    QTest::keyClicks(e, "34K");
    QTest::keyClick(e, Qt::Key_Return);
  });
  script_.then("the new code in use", [&boxes] {
    answer_boxes(boxes);
    return !shown("STOCKISTCODEBOX");
  }, [&after_change, &kept] {
    after_change = quim::transfer::stockist_code();
    if (auto& load = quim::transfer::transfer_services().load_stockist_code) kept = load();
    shell()->close();
  });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();
  EXPECT_EQ(after_exit, "12K");
  EXPECT_EQ(proposed, "12K");
  EXPECT_EQ(after_change, "34K");
  EXPECT_EQ(kept, "34K");
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
  // The company list's column captions went with the list.
  EXPECT_FALSE(status.contains("Service Tax No")) << status.toStdString();
}

// "&Change Company" of a sub-menu goes back to the company list; the
// company chosen there gets the first menu again, and the stockist code
// given once stays for the run.
TEST_F(Program, ChangeCompanyReturnsToTheFirstMenu) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QStringList boxes;
  int asked_code = 0;
  pick_the_company(script_);
  script_.then("the first transfer menu", [&boxes] {
    answer_boxes(boxes);
    return is_open(quim::sample::kSampleName) && menu_command(shell(), "SETMENUFORPURCHASE");
  }, [] {
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    choose("SETMENUFORPURCHASE");
  });
  script_.then("the stockist code asked for", [] { return shown("STOCKISTCODEBOX"); }, [&asked_code] {
    ++asked_code;
    QWidget* box = shown("STOCKISTCODEBOX");
    type_into(box, "MSTKCODE", "12K");
    click(part(box, "PBOK"));
  });
  script_.then("the purchase menu", [] { return menu_command(shell(), "CHANGECOMPANY") && !shown("STOCKISTCODEBOX"); }, [] {
    EXPECT_NE(menu_command(shell(), "ORXEXPORTPURCHFILES"), nullptr);
    choose("CHANGECOMPANY");
  });
  script_.then("the company list", [] { return shown("COMPANYBROWSER"); }, [] {
    QWidget* list = shown("COMPANYBROWSER");
    QWidget* grid = part(list, "BROWSER");
    QTest::keyClick(grid ? grid : list, Qt::Key_Return);
  });
  script_.then("the first menu again", [&boxes] {
    answer_boxes(boxes);
    return !shown("COMPANYBROWSER") && menu_command(shell(), "SETMENUFORSALES");
  }, [] {
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    choose("SETMENUFORSALES");
  });
  script_.then("the sales menu without asking again", [] { return menu_command(shell(), "ORXEXPORTSALESFILES"); },
               [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();
  EXPECT_EQ(asked_code, 1);
}

}  // namespace
