// The transaction inquiry as a user works it in the accounting edition:
// Books, "Inquire Transaction", the cash account typed with a lower bound on
// the credit amount, Show Details, the monthly totals with F4, Escape back
// to the list and Escape again to close. The count and the totals are those
// of the sample company's ledger, and on the sample company every account's
// days run from its opening balance to its current balance.
#include <QLabel>
#include <QLineEdit>

#include <cmath>

#include "accounting/inquiry/tranrules.h"
#include "app_qt/program_support.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/registry.h"
#include "data/inventory/masters/usertables.h"
#include "data/opened_table.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::apptest;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Usual;

struct InCompany {
  explicit InCompany(const fs::path& prog)
      : dir{&rt::RunSettings::default_dir, (prog / sample::kSampleAlias).string() + "/"} {
    data::accounting::register_accounting_tables();
  }
  rt::SettingGuard<std::string> dir;
};

QString label_text(QWidget* w, const char* name) {
  auto* l = qobject_cast<QLabel*>(part(w, name));
  return l ? l->text() : QString();
}

TEST_F(Program, TheInquiryListsFilteredLinesAndShowsTheirMonthlyTotals) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString count, credit, opening, monthly_total;
  bool monthly_shown = false, back_at_list = false;
  open_from_accounting_menu(script_, "INQUIRETRANWINDOW");
  script_.then("Inquire Transaction", [] { return shown("INQUIRETRANWINDOW"); }, [] {
    QWidget* w = shown("INQUIRETRANWINDOW");
    type_into(w, "MACISNO", "CASH");
    retype(w, "MCREDITAMT1", "1");
    click(part(w, "SHOWDETAILS"));
  });
  script_.then("the listed lines", [] {
    QWidget* w = shown("INQUIRETRANWINDOW");
    return w && part(w, "CHANGEPARAM") && part(w, "CHANGEPARAM")->isVisible();
  }, [&] {
    QWidget* w = shown("INQUIRETRANWINDOW");
    count = label_text(w, "FTTOTNO");
    credit = label_text(w, "FTTOTCR").trimmed();
    opening = text_of(w, "MOPBAL").trimmed();
    press(Qt::Key_F4);
  });
  script_.then("the monthly totals", [] {
    QWidget* w = shown("INQUIRETRANWINDOW");
    return w && part(w, "BALANCEDETAIL") && part(w, "BALANCEDETAIL")->isVisible();
  }, [&] {
    QWidget* w = shown("INQUIRETRANWINDOW");
    monthly_shown = !part(w, "TRANSACTIONDETAIL")->isVisible();
    monthly_total = label_text(w, "FTTOTALCR").trimmed();
    press(Qt::Key_Escape);
  });
  script_.then("back at the list", [] {
    QWidget* w = shown("INQUIRETRANWINDOW");
    return w && part(w, "TRANSACTIONDETAIL")->isVisible();
  }, [&] {
    back_at_list = true;
    press(Qt::Key_Escape);
  });
  script_.then("the window closed", [] { return !shown("INQUIRETRANWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();

  // What the ledger holds: the cash account's credit lines of 1 or more.
  InCompany in(prog_.path());
  long lines = 0;
  double credits = 0;
  {
    data::OpenedTable<data::accounting::GRLEDGER> g({.order = Usual("GL_AC")});
    ASSERT_TRUE(g);
    g->SEEK(Usual(padded("CASH", 7)), Usual(true));
    for (; !g->EOF_() && padded(text_at(*g, "GLACISNO"), 7) == padded("CASH", 7); g->SKIP(1)) {
      const double a = number_at(*g, "GLAMOUNT");
      if (a >= 1 - 0.005) {
        ++lines;
        credits += a;
      }
    }
  }
  ASSERT_GT(lines, 0);
  EXPECT_EQ(count.trimmed().toStdString(), "Total : " + std::to_string(lines));
  EXPECT_EQ(credit.toStdString(), util::trim(util::TRANS(Usual(credits), "999999999999.99")));
  EXPECT_TRUE(opening.endsWith("Dr") || opening.endsWith("Cr")) << opening.toStdString();
  EXPECT_TRUE(monthly_shown);
  // The monthly view honours the same bounds: its credits are the list's.
  EXPECT_DOUBLE_EQ(std::round(monthly_total.toDouble() * 100), std::round(credits * 100));
  EXPECT_TRUE(back_at_list);
  EXPECT_EQ(visible_windows(), 0);
}

TEST_F(Program, OnTheSampleEveryAccountsDaysEndAtItsCurrentBalance) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  InCompany in(prog_.path());
  data::OpenedTable<data::accounting::ACCOUNT> accounts({.access = data::Access::ReadOnly, .order = Usual("AC_SR")});
  data::OpenedTable<data::accounting::GRLEDGER> g({.access = data::Access::ReadOnly, .order = Usual("GL_AC")});
  ASSERT_TRUE(accounts && g);
  int with_lines = 0;
  for (accounts->GOTOP(); !accounts->EOF_(); accounts->SKIP(1)) {
    const std::string code = text_at(*accounts, "ACISNO");
    const double opening = number_at(*accounts, "ACOPBAL"), current = number_at(*accounts, "ACCURBAL");
    const accounting::inquiry::DailyBalances b = accounting::inquiry::daily_balances(*g, code, opening, {}, {}, 'A');
    const double closing = b.rows.empty() ? opening : b.rows.back().closing;
    if (!b.rows.empty()) {
      ++with_lines;
      EXPECT_NEAR(b.rows.front().opening, opening, 0.005) << code;
    }
    EXPECT_NEAR(closing, current, 0.005) << code;
  }
  EXPECT_GT(with_lines, 3);
}

}  // namespace
