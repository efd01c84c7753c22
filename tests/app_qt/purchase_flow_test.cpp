// The purchase month and the prices of the sample company from their menus,
// as a stockist runs them, and a damaged transfer file met while viewing
// and packing: October 2025 exported, viewed and packed under the names the
// collector reads ("T12K 105.DBF" for stockist 12K), a price period without
// purchases asked about before it is written.
#include <cstdlib>
#include <fstream>

#include "app_qt/program_support.h"
#include "platform/archive/zip.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "transfer/session.h"

#include <QPushButton>

namespace {

using namespace quim::apptest;

// Replaces an entry's text as a user does: all of it selected, the new text
// typed, Tab.
void type_over(QWidget* window, const char* field, const QString& text) {
  auto* e = qobject_cast<QLineEdit*>(part(window, field));
  ASSERT_NE(e, nullptr) << field;
  click(e);
  e->selectAll();
  QTest::keyClicks(e, text);
  QTest::keyClick(e, Qt::Key_Tab);
}

// October 2025 in a month entry, in the form the entry shows.
void type_october(QWidget* window, const char* field) {
  auto* e = qobject_cast<QLineEdit*>(part(window, field));
  ASSERT_NE(e, nullptr) << field;
  type_over(window, field, e->text().count('/') == 2 ? "01/10/25" : "10/2025");
}

// A viewer of the sub-menu: October typed and shown; its footer is noted
// and the viewer left, or the error box it raised is noted.
void view_october(Script& script, QStringList& viewed, const char* command) {
  script.then("the sub-menu", [command] {
    return !shown("VIEWFILEWINDOW") && !shown("STOCKISTCODEBOX") && menu_command(shell(), command);
  }, [command] { choose(command); });
  script.then("a file viewer", [] { return shown("VIEWFILEWINDOW"); }, [] {
    QWidget* v = shown("VIEWFILEWINDOW");
    type_october(v, "MTRANDATE");
    click(part(v, "PBSHOW"));
  });
  script.then("the file shown", [] {
    auto* footer = qobject_cast<QLabel*>(part(shown("VIEWFILEWINDOW"), "MFOOTER"));
    return footer && footer->text().startsWith("Total ->");
  }, [&viewed] {
    QWidget* v = shown("VIEWFILEWINDOW");
    viewed << v->windowTitle() + " " + qobject_cast<QLabel*>(part(v, "MFOOTER"))->text().simplified();
    click(part(v, "DESTROY"));
  });
}

TEST_F(Program, AMonthsPurchasesAreExportedViewedAndPackedUnderTheCollectorsNames) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  quim::transfer::transfer_services().removable_media = [] { return std::vector<quim::os::Medium>{}; };
  const std::string out = prog_.path() + "/to collector";
  const std::string data = prog_.path() + "/" + quim::sample::kSampleAlias;

  QStringList boxes, viewed;
  open_from_first_menu(script_, boxes, "SETMENUFORPURCHASE");
  script_.then("the purchase menu", [] {
    return menu_command(shell(), "ORXEXPORTPURCHFILES") && !shown("STOCKISTCODEBOX");
  }, [] { choose("ORXEXPORTPURCHFILES"); });
  script_.then("the purchase export window", [] { return shown("ORXEXPORTFILES"); }, [] {
    QWidget* w = shown("ORXEXPORTFILES");
    EXPECT_EQ(w->windowTitle(), "Export Purchase Data To ORX Files");
    type_over(w, "MDATEFROM", "01/10/25");
    type_over(w, "MDATEUPTO", "31/10/25");
    click(part(w, "PUSHOKBUTTON"));
  });
  script_.then("the purchases exported", [&boxes] {
    answer_boxes(boxes);
    return !shown("ORXEXPORTFILES");
  }, [] {});
  view_october(script_, viewed, "VIEWPURCHTRANSFILE");
  view_october(script_, viewed, "VIEWPURCHMASTERFILE");
  script_.then("the purchase menu back", [] { return !shown("VIEWFILEWINDOW") && menu_command(shell(), "TRANSFERPURCHFILES"); },
               [] { choose("TRANSFERPURCHFILES"); });
  script_.then("the transfer window", [] { return shown("PARAMETERDATAWINDOW"); }, [out] {
    QWidget* w = shown("PARAMETERDATAWINDOW");
    EXPECT_EQ(w->windowTitle(), "Transfer Purchase Data To ORX");
    type_october(w, "MTRANDATE");
    type_over(w, "PATH", QString::fromStdString(out));
    click(part(w, "PUSHOKBUTTON"));
  });
  script_.then("the purchases packed", [&boxes] {
    answer_boxes(boxes);
    return !boxes.isEmpty() && !shown("PARAMETERDATAWINDOW");
  }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();

  EXPECT_EQ(boxes, QStringList{"Information: Completed"}) << boxes.join(" | ").toStdString();
  ASSERT_EQ(viewed.size(), 2) << viewed.join(" | ").toStdString();
  for (const QString& v : viewed) EXPECT_FALSE(v.endsWith("-> 0")) << v.toStdString();
  // The purchase files carry the code filled with blanks, as the collector
  // reads them; the archive holds them under those names.
  EXPECT_TRUE(fs::exists(data + "/T12K 105.DBF"));
  EXPECT_TRUE(fs::exists(data + "/D12K 105.DBF"));
  const std::string zip = out + "/12K 105P.zip";
  ASSERT_TRUE(fs::exists(zip)) << boxes.join(" | ").toStdString();
  EXPECT_EQ(std::system(("unzip -tqq '" + zip + "' >/dev/null").c_str()), 0);
  const quim::archive::Result packed = quim::archive::verify(zip, {data + "/T12K 105.DBF", data + "/D12K 105.DBF"});
  EXPECT_TRUE(packed.ok) << packed.error;
}

// The prices of a period: one whose first day lies after its last finds no
// purchase and is asked about; "No" keeps the window with what was typed.
TEST_F(Program, APeriodsPricesAreAskedAboutWhenEmptyThenExportedAndViewed) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const std::string data = prog_.path() + "/" + quim::sample::kSampleAlias;

  QStringList boxes, viewed;
  QString question;
  bool price_window_stayed = false;
  open_from_first_menu(script_, boxes, "SETMENUFORMRPPTR");
  script_.then("the price menu", [] { return menu_command(shell(), "ORXEXPORTMRPPTR"); },
               [] { choose("ORXEXPORTMRPPTR"); });
  script_.then("the price export window", [] { return shown("ORXMRPPTREXPORT"); }, [] {
    QWidget* w = shown("ORXMRPPTREXPORT");
    EXPECT_EQ(w->windowTitle(), "Export MRP/PTR Data To ORX Files");
    type_over(w, "MDATEFROM", "26/11/25");
    type_over(w, "MDATEUPTO", "25/10/25");
    click(part(w, "PUSHOKBUTTON"));
  });
  script_.then("asked about a period without purchases", [] { return shown("TBYESNOBOX"); }, [&question] {
    QWidget* box = shown("TBYESNOBOX");
    question = box_text(box);
    click(part(box, "PBNO"));
  });
  script_.then("the price window kept", [] { return !shown("TBYESNOBOX") && shown("ORXMRPPTREXPORT"); },
               [&price_window_stayed] {
                 price_window_stayed = true;
                 QWidget* w = shown("ORXMRPPTREXPORT");
                 type_over(w, "MDATEFROM", "26/09/25");
                 click(part(w, "PUSHOKBUTTON"));
               });
  script_.then("the prices exported", [&boxes] {
    answer_boxes(boxes);
    return !shown("ORXMRPPTREXPORT") && !shown("TBYESNOBOX");
  }, [] {});
  view_october(script_, viewed, "VIEWMRPPTRFILE");
  script_.then("the price menu back", [] { return !shown("VIEWFILEWINDOW") && menu_command(shell(), "ORXEXPORTMRPPTR"); },
               [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();

  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
  ASSERT_EQ(viewed.size(), 1) << viewed.join(" | ").toStdString();
  EXPECT_FALSE(viewed[0].endsWith("-> 0")) << viewed[0].toStdString();
  EXPECT_TRUE(question.startsWith("No purchase from 01/11/2025 to 25/10/2025")) << question.toStdString();
  EXPECT_TRUE(price_window_stayed);
  EXPECT_TRUE(fs::exists(data + "/M012K105.DBF"));
}

// An impossible date typed into the purchase period is told as such when
// the field is left and stays to be put right, with the focus on it; Ok
// pressed over it does not run the export nor speak of an empty date. Put
// right, the period is exported.
TEST_F(Program, AnImpossibleDateInThePurchasePeriodIsToldAndKept) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const std::string data = prog_.path() + "/" + quim::sample::kSampleAlias;

  QStringList boxes;
  QString kept_after_tab, kept_after_ok;
  bool focus_kept = false, window_kept = false;
  open_from_first_menu(script_, boxes, "SETMENUFORPURCHASE");
  script_.then("the purchase menu", [] {
    return menu_command(shell(), "ORXEXPORTPURCHFILES") && !shown("STOCKISTCODEBOX");
  }, [] { choose("ORXEXPORTPURCHFILES"); });
  script_.then("the purchase export window", [] { return shown("ORXEXPORTFILES"); }, [] {
    type_over(shown("ORXEXPORTFILES"), "MDATEFROM", "31/02/25");
  });
  script_.then("the date told as impossible", [&boxes] {
    answer_boxes(boxes);
    return !boxes.isEmpty();
  }, [] {});
  script_.then("the date kept", [] { return !shown("TBERRORBOX") && shown("ORXEXPORTFILES"); },
               [&kept_after_tab, &focus_kept] {
                 QWidget* w = shown("ORXEXPORTFILES");
                 kept_after_tab = text_of(w, "MDATEFROM").trimmed();
                 // The window's own focus: the box took the keyboard away.
                 focus_kept = w->window()->focusWidget() == part(w, "MDATEFROM");
                 click(part(w, "PUSHOKBUTTON"));
               });
  script_.then("told again on Ok", [&boxes] {
    answer_boxes(boxes);
    return boxes.size() >= 2;
  }, [] {});
  script_.then("the window kept", [] { return !shown("TBERRORBOX"); }, [&kept_after_ok, &window_kept] {
    QWidget* w = shown("ORXEXPORTFILES");
    window_kept = w != nullptr;
    if (!w) return;
    kept_after_ok = text_of(w, "MDATEFROM").trimmed();
    auto* e = qobject_cast<QLineEdit*>(part(w, "MDATEFROM"));
    e->selectAll();
    QTest::keyClicks(e, "01/10/25");
    QTest::keyClick(e, Qt::Key_Tab);
    type_over(w, "MDATEUPTO", "31/10/25");
    click(part(w, "PUSHOKBUTTON"));
  });
  close_once_gone(script_, boxes, "the purchases exported", "ORXEXPORTFILES");
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();

  EXPECT_EQ(boxes, (QStringList{"Error: Invalid Date", "Error: Invalid Date"})) << boxes.join(" | ").toStdString();
  EXPECT_EQ(kept_after_tab, "31/02/25");
  EXPECT_TRUE(focus_kept);
  EXPECT_TRUE(window_kept);
  EXPECT_EQ(kept_after_ok, "31/02/25");
  EXPECT_TRUE(fs::exists(data + "/T12K 105.DBF"));
}

// A month's file spoiled after its export: the viewer and the transfer name
// the damaged file in a plain error box, show nothing and pack nothing.
TEST_F(Program, ADamagedTransferFileIsNamedWhenViewedAndWhenPacked) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  quim::transfer::transfer_services().removable_media = [] { return std::vector<quim::os::Medium>{}; };
  const std::string out = prog_.path() + "/to collector";
  const std::string data = prog_.path() + "/" + quim::sample::kSampleAlias;

  QStringList boxes;
  bool viewer_stayed = false, transfer_stayed = false;
  open_from_first_menu(script_, boxes, "SETMENUFORSALES");
  script_.then("the sales menu", [] { return menu_command(shell(), "ORXEXPORTSALESFILES") && !shown("STOCKISTCODEBOX"); },
               [] { choose("ORXEXPORTSALESFILES"); });
  script_.then("the export window", [] { return shown("ORXEXPORTFILES"); }, [] {
    QWidget* w = shown("ORXEXPORTFILES");
    type_october(w, "MDATEFROM");
    click(part(w, "PUSHOKBUTTON"));
  });
  script_.then("the month exported", [&boxes] {
    answer_boxes(boxes);
    return !shown("ORXEXPORTFILES");
  }, [data] {
    // The product file cut short, as a full disk or a broken copy leaves it.
    const std::string p = data + "/P012K105.DBF";
    ASSERT_TRUE(fs::exists(p));
    fs::resize_file(p, fs::file_size(p) / 2);
    choose("VIEWSALESPRODFILE");
  });
  script_.then("the viewer", [] { return shown("VIEWFILEWINDOW"); }, [] {
    QWidget* v = shown("VIEWFILEWINDOW");
    type_october(v, "MTRANDATE");
    click(part(v, "PBSHOW"));
  });
  script_.then("the damaged file named", [&boxes] {
    answer_boxes(boxes);
    return !boxes.isEmpty();
  }, [&viewer_stayed] {
    QWidget* v = shown("VIEWFILEWINDOW");
    viewer_stayed = v && qobject_cast<QPushButton*>(part(v, "PBSHOW")) &&
                    qobject_cast<QPushButton*>(part(v, "PBSHOW"))->text() == "&Show";
    if (v) click(part(v, "DESTROY"));
  });
  script_.then("the sales menu back", [] { return !shown("VIEWFILEWINDOW") && menu_command(shell(), "TRANSFERSALESFILES"); },
               [] { choose("TRANSFERSALESFILES"); });
  script_.then("the transfer window", [] { return shown("PARAMETERDATAWINDOW"); }, [out] {
    QWidget* w = shown("PARAMETERDATAWINDOW");
    type_october(w, "MTRANDATE");
    type_over(w, "PATH", QString::fromStdString(out));
    click(part(w, "PUSHOKBUTTON"));
  });
  script_.then("the damaged file named again", [&boxes] {
    answer_boxes(boxes);
    return boxes.size() >= 2;
  }, [&transfer_stayed] {
    transfer_stayed = shown("PARAMETERDATAWINDOW") != nullptr;
    shell()->close();
  });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();

  ASSERT_EQ(boxes.size(), 2) << boxes.join(" | ").toStdString();
  EXPECT_TRUE(boxes[0].startsWith("Error: File P012K105.Dbf is damaged")) << boxes[0].toStdString();
  EXPECT_TRUE(boxes[1].startsWith("Error: File P012K105.Dbf is damaged and was not packed"))
      << boxes[1].toStdString();
  EXPECT_TRUE(viewer_stayed);
  EXPECT_TRUE(transfer_stayed);
  EXPECT_FALSE(fs::exists(out + "/012K105S.zip"));
  // No error report was written for it.
  EXPECT_FALSE(fs::exists(prog_.path() + "/QUIMERR.LOG"));
}

}  // namespace
