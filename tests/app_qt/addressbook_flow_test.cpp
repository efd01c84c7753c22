// The e-mail composer's address book from the running program: the
// addresses kept for the company's accounts are offered in the pick list,
// and the ones the user takes become the recipients.
#include "app/mainwindow.h"
#include "data/catalog.h"
#include "data/dbfcheck.h"
#include "data/dbfserver.h"
#include "program_support.h"

namespace {

using namespace quim::apptest;

TEST_F(Program, TheAddressBookFillsTheRecipientsFromTheAccountsAddresses) {
  FirstStart first;
  QString title, to;
  first_start(script_, first, prog_.path(), [] {
    // The company's account addresses, two of them with an e-mail address.
    ASSERT_TRUE(data::check_tables({{"ACADDRES", ""}}, false));
    rt::Ref<data::DBFSERVER> book = data::create_table(rt::Symbol("ACADDRES"));
    ASSERT_TRUE(book && book->USED());
    for (auto [code, person, mail] : {std::tuple{"R1", "ZED", "zed@example.com"}, std::tuple{"R2", "AMY", ""},
                                      std::tuple{"R3", "BOB", "bob@example.com"}}) {
      ASSERT_TRUE(book->APPEND());
      book->FIELDPUT(rt::Usual("ACISNO"), rt::Usual(code));
      book->FIELDPUT(rt::Usual("ACPERSON"), rt::Usual(person));
      book->FIELDPUT(rt::Usual("ACEMAIL"), rt::Usual(mail));
      ASSERT_TRUE(book->COMMITANDUNLOCK());
    }
    book->CLOSE();
    app::main_window()->send(rt::Symbol("SENDEMAILWINDOW"));
  });
  script_.then("the composer", [] { return shown("EMAILWINDOW"); }, [] {
    // The pick list is modal: clicked from the event loop, not from inside this step.
    QTimer::singleShot(0, [] { click(part(shown("EMAILWINDOW"), "PBTOBOOK")); });
  });
  script_.then("the address book", [] { return shown("SELECTIONWINDOW"); }, [&title] {
    QWidget* pick = shown("SELECTIONWINDOW");
    title = pick->windowTitle();
    click(part(pick, "PBSELECTALL"));
  });
  script_.then("every address ticked", [] { return shown("SELECTIONWINDOW"); },
               [] { click(part(shown("SELECTIONWINDOW"), "PBOK")); });
  script_.then("the recipients", [] { return !shown("SELECTIONWINDOW") && shown("EMAILWINDOW"); }, [&to] {
    to = text_of(shown("EMAILWINDOW"), "MTO");
    click(part(shown("EMAILWINDOW"), "DESTROY"));
  });
  script_.then("the shell", [] { return !shown("EMAILWINDOW") && shell(); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(title, "Email Book");
  // By contact person: BOB before ZED; AMY has no address.
  EXPECT_EQ(to.toStdString(), "bob@example.com; zed@example.com;");
}

}  // namespace
