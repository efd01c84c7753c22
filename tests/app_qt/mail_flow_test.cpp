// Mail from the running program: the composer opened from the main window,
// the SMTP server configured through its settings dialog, and the transfer
// archive sent as an attachment to a real mail server on loopback.
#include <fstream>

#include "app/mainwindow.h"
#include "program_support.h"
#include "support/smtp_server.h"

namespace {

using namespace quim::apptest;

TEST_F(Program, TheComposerSendsTheArchiveThroughTheConfiguredServer) {
  test::LoopbackSmtp server;
  std::string archive(30000, '\0');
  for (std::size_t i = 0; i < archive.size(); ++i) archive[i] = static_cast<char>(i * 131 + (i >> 7));
  const std::string zip = prog_ / "M012K033.zip";
  std::ofstream(zip, std::ios::binary) << archive;

  FirstStart first;
  QString from, caption, said;
  first_start(script_, first, prog_.path(), [] {
    app::main_window()->send(rt::Symbol("SENDEMAILWINDOW"));
  });
  script_.then("the composer", [] { return shown("EMAILWINDOW"); }, [] {
    click(part(shown("EMAILWINDOW"), "PBEMAILCONFIG"));
  });
  script_.then("the SMTP settings", [] { return shown("EMAILCONFIG"); }, [&server] {
    QWidget* d = shown("EMAILCONFIG");
    type_into(d, "SLEFULLNAME", "Stockist One");
    type_into(d, "SLEEMAIL", "stockist@example.com");
    type_into(d, "SLESMTPSERVER", QString::fromStdString(server.host()));
    click(part(d, "PBOK"));
  });
  script_.then("the composer again", [] { return !shown("EMAILCONFIG") && shown("EMAILWINDOW"); }, [&] {
    QWidget* w = shown("EMAILWINDOW");
    from = text_of(w, "MFROMADDRESS");
    type_into(w, "MTO", "collector@example.com");
    type_into(w, "MSUBJECT", "Sales Data for Stockist: M012");
    caption = w->windowTitle();
    type_into(w, "MATTACHMENT", QString::fromStdString(zip));
    click(part(w, "SENDEMAIL"));
  });
  script_.then("the outcome", [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QMessageBox*>(w) && w->isVisible()) return true;
    return false;
  }, [&said] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) {
        said = b->text();
        b->accept();
      }
  });
  script_.then("the composer stays open", [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QMessageBox*>(w) && w->isVisible()) return false;
    return shown("EMAILWINDOW") != nullptr;
  }, [] { click(part(shown("EMAILWINDOW"), "DESTROY")); });
  script_.then("the shell", [] { return !shown("EMAILWINDOW") && shell(); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(from, "Stockist One ( stockist@example.com )");
  EXPECT_EQ(caption, "E-Mail - [Sales Data for Stockist: M012]");
  EXPECT_EQ(said, "Email Send Successfully");
  ASSERT_EQ(server.received(), 1);
  EXPECT_EQ(server.attachment(1, 1), archive);
  EXPECT_NE(server.info(1).find("collector@example.com"), std::string::npos);
}

}  // namespace
