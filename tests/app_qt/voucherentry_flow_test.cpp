// Voucher entry as a user does it through the real widgets on the sample
// company:
//  - a bank withdrawal begun from the accounting menu's Vouchers and given
//    up at once;
//  - "Enter Payments" on the start-up option panel: the voucher list, Add,
//    the header, two lines typed in the line form with their narrations,
//    OK; the voucher is found in VHEADER and GRLEDGER with its master line,
//    balanced, the account balances moved and the ledger's invariants
//    clean;
//  - a journal refused with its box while unbalanced, then given up with
//    its saved lines: Cancel asks, No keeps the form and what is stored,
//    Yes removes the lines and the header and hands the number back.
#include <QLineEdit>

#include <optional>

#include "app_qt/program_support.h"
#include "data/accounting/registry.h"
#include "data/inventory/masters/usertables.h"
#include "sample/sample.h"
#include "support/ledger_invariants.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

// The sample's folder as the current company's, for reading its tables.
struct SampleFolder {
  explicit SampleFolder(const fs::path& prog)
      : dir{&rt::RunSettings::default_dir, (prog / sample::kSampleAlias).string() + "/"} {
    data::accounting::register_accounting_tables();
  }
  rt::SettingGuard<std::string> dir;
};

std::string field_text(data::DBFSERVER& s, const char* f) {
  const rt::Usual v = s.FIELDGET(rt::Usual(f));
  return v.is_string() ? util::trim(v.str()) : std::string();
}
double field_number(data::DBFSERVER& s, const char* f) {
  const rt::Usual v = s.FIELDGET(rt::Usual(f));
  return v.is_number() ? v.as_double() : 0.0;
}

struct Stored {
  bool header = false;
  double header_amount = 0;
  std::string master_account;
  std::vector<std::pair<std::string, double>> lines;  // account, amount; master line first
};

// What VHEADER and GRLEDGER hold of one voucher.
Stored stored_voucher(const fs::path& prog, const std::string& series, const std::string& number) {
  SampleFolder folder(prog);
  Stored out;
  const std::string key = series + std::string(3 - series.size(), ' ') + number;
  data::OpenAs by_header;
  by_header.order = rt::Usual("VH_SR");
  data::OpenedTable<data::DBFSERVER> h(data::create_table(rt::Symbol("VHEADER"), data::unopened()), by_header);
  if (h && h->SEEK(rt::Usual(key))) {
    out.header = true;
    out.header_amount = field_number(*h, "VHAMOUNT");
    out.master_account = field_text(*h, "VHACISNO");
  }
  data::OpenAs by_line;
  by_line.order = rt::Usual("GL_SR");
  data::OpenedTable<data::DBFSERVER> g(data::create_table(rt::Symbol("GRLEDGER"), data::unopened()), by_line);
  if (g && g->SEEK(rt::Usual(key), true))
    for (; !g->EOF_() && field_text(*g, "GLVTSERIES") == series && g->FIELDGET(rt::Usual("GLVHNO")).str() == number;
         g->SKIP(1))
      out.lines.push_back({field_text(*g, "GLACISNO"), field_number(*g, "GLAMOUNT")});
  return out;
}

// The highest voucher number of a series among the sample's headers.
long highest_number(const fs::path& prog, const std::string& series) {
  SampleFolder folder(prog);
  data::OpenedTable<data::DBFSERVER> h(data::create_table(rt::Symbol("VHEADER"), data::unopened()), data::OpenAs{});
  long top = 0;
  if (h)
    for (h->GOTOP(); !h->EOF_(); h->SKIP(1))
      if (field_text(*h, "VHVTSERIES") == series) top = std::max(top, std::atol(field_text(*h, "VHNO").c_str()));
  return top;
}

std::string six_digits(long n) {
  char b[8];
  std::snprintf(b, sizeof b, "%06ld", n);
  return b;
}

double balance_of(const fs::path& prog, const char* code) {
  SampleFolder folder(prog);
  data::OpenAs by_code;
  by_code.order = rt::Usual("AC_SR");
  data::OpenedTable<data::DBFSERVER> a(data::create_table(rt::Symbol("ACCOUNT"), data::unopened()), by_code);
  std::string key = code;
  key.resize(7, ' ');
  return a && a->SEEK(rt::Usual(key)) ? field_number(*a, "ACCURBAL") : 0.0;
}

std::vector<std::string> ledger_faults_of(const fs::path& prog) {
  SampleFolder folder(prog);
  return test::ledger_faults();
}

// The last day of the sample company's financial year, as a date field
// takes it: a voucher date the year accepts whatever day the test runs.
QString last_day_of_year(const fs::path& prog) {
  for (const Row& r : stored_rows(prog))
    if (r.alias == sample::kSampleAlias && !r.upto.empty()) {
      char b[16];
      std::snprintf(b, sizeof b, "%02d/%02d/%02d", r.upto.day(), r.upto.month(), r.upto.year() % 100);
      return b;
    }
  return {};
}

// The company list, the administrator's first password, then the shell.
void log_in(Script& script) {
  script.then("the company list", [] { return shown("COMPANYBROWSER"); }, [] {
    QWidget* list = shown("COMPANYBROWSER");
    QWidget* grid = part(list, "BROWSER");
    QTest::keyClick(grid ? grid : list, Qt::Key_Return);
  });
  script.then("the administrator's first password", [] { return shown("ADMINPASSWORDWIN"); }, [] {
    QWidget* d = shown("ADMINPASSWORDWIN");
    type_into(d, "MNEWPWD", "lotus9");
    type_into(d, "MCONFIRMPWD", "lotus9");
    click(part(d, "PBOK"));
  });
}

// One line typed into the line form: the account's name, the amount on its
// side, OK, and the narration confirmed by moving on out of its field.
void enter_line(Script& script, const char* account_name, const char* amount_field, const char* amount,
                const char* narration, QStringList& seen) {
  script.then(std::string("a line for ") + account_name,
              [] {
                // A new line: its account name empty.
                QWidget* d = shown("VOUCHERDETAILWINDOW");
                return d && d->isEnabled() && !shown("VOUCHERDETAILWINDOWNARRATION") &&
                       text_of(d, "MGLACNAME").trimmed().isEmpty();
              },
              [account_name, amount_field, amount] {
                QWidget* d = shown("VOUCHERDETAILWINDOW");
                // This company enters accounts by name.
                auto* e = qobject_cast<QLineEdit*>(part(d, "MGLACNAME"));
                click(e);
                QTest::keyClick(e, account_name[0]);
              });
  script.then("the account list", [] { return shown("ACCOUNTBROWSER") && focused(); }, [account_name] {
    // The list takes the rest of the name; Enter picks the account.
    type(QString(account_name).mid(1));
    press(Qt::Key_Return);
  });
  script.then("the account picked", [] {
    QWidget* d = shown("VOUCHERDETAILWINDOW");
    return !shown("ACCOUNTBROWSER") && d && focused() && d->isAncestorOf(focused());
  }, [amount_field, amount] {
    QWidget* d = shown("VOUCHERDETAILWINDOW");
    retype(d, amount_field, amount);
    click(part(d, "TBOK"));
  });
  script.then(std::string("the narration of ") + account_name,
              [] { return shown("VOUCHERDETAILWINDOWNARRATION"); },
              [narration] { type_into(shown("VOUCHERDETAILWINDOWNARRATION"), "MGLNARRATION", narration); });
  script.then(std::string("the line for ") + account_name + " saved", [&seen] {
    answer_boxes(seen);
    return !shown("VOUCHERDETAILWINDOWNARRATION") && shown("VOUCHERDETAILWINDOW");
  });
}

// The program's yes/no box up now, its text noted, answered No.
bool answer_box_no(QStringList& seen) {
  QWidget* box = shown("TBYESNOBOX");
  QWidget* no = box ? part(box, "PBNO") : nullptr;
  if (!no) return false;
  seen << box_text(box);
  click(no);
  return true;
}

class VoucherFlow : public Program {
 protected:
  void prepare() {
    const sample::Summary written = test::write_program_sample(prog_.path());
    ASSERT_TRUE(written.ok) << written.error;
    quick_.emplace();
  }
  std::optional<QuickLogins> quick_;
};

TEST_F(VoucherFlow, AWithdrawalIsBegunFromTheVouchersMenuAndGivenUp) {
  prepare();
  const long proposed = highest_number(prog_.path(), "WD") + 1;
  ASSERT_GT(proposed, 1);
  QString caption, series, number, master;
  bool list_under_form = true;
  log_in(script_);
  script_.then("Voucher Information (WD) in the accounting menu",
               [] { return !shown("ADMINPASSWORDWIN") && menu_command(shell(), "VOUCHERBROWSERWD"); },
               [] {
                 if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
                 choose("VOUCHERBROWSERWD");
               });
  // Direct add is on in the sample: the list starts with a new voucher and
  // comes up when that form hands back.
  script_.then("a new withdrawal", [] { return shown("VOUCHERWINDOW"); }, [&] {
    QWidget* f = shown("VOUCHERWINDOW");
    list_under_form = shown("VOUCHERBROWSER") != nullptr;
    series = text_of(f, "MVHVTSERIES").trimmed();
    number = text_of(f, "MVHNO").trimmed();
    master = text_of(f, "MVHMACISNO").trimmed();
    click(part(f, "TBCANCEL"));
  });
  script_.then("back at the list", [] { return !shown("VOUCHERWINDOW") && shown("VOUCHERBROWSER"); }, [&caption] {
    QWidget* list = shown("VOUCHERBROWSER");
    caption = list->windowTitle();
    click(part(list, "TBEXIT"));
  });
  script_.then("the list closed", [] { return !shown("VOUCHERBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_FALSE(list_under_form);
  EXPECT_TRUE(caption.contains("Voucher Information")) << caption.toStdString();
  EXPECT_EQ(series, "WD");
  // The number follows the sample company's own withdrawals.
  EXPECT_EQ(number.toStdString(), std::to_string(proposed));
  EXPECT_EQ(master, "BANK");
}

TEST_F(VoucherFlow, APaymentEnteredFromThePanelIsSavedBalancedWithItsMasterLine) {
  prepare();
  set_company_param(prog_ / sample::kSampleAlias, nullptr, "HIDEMENUWINDOW", "F");
  const double bank_before = balance_of(prog_.path(), "BANK");
  const double freight_before = balance_of(prog_.path(), "FREIGHT");
  const double discount_before = balance_of(prog_.path(), "DISCOUN");
  QStringList boxes;
  QString number, next_number;
  const QString date_in_year = last_day_of_year(prog_.path());
  // The number proposed follows the sample's own withdrawals.
  const long proposed = highest_number(prog_.path(), "WD") + 1;
  const std::string stored_number = six_digits(proposed);
  pick_the_company(script_);
  script_.then("the option panel", [&boxes] {
    answer_boxes(boxes);
    return shown("MAINOPTIONWINDOW");
  }, [] { click(part(shown("MAINOPTIONWINDOW"), "VOUCHERBROWSERWD")); });
  script_.then("a new withdrawal", [] { return shown("VOUCHERWINDOW"); }, [&number, date_in_year] {
    QWidget* f = shown("VOUCHERWINDOW");
    number = text_of(f, "MVHNO").trimmed();
    retype(f, "MVHDATE", date_in_year);
    retype(f, "MVHREFVNO", "SLIP 7");
    // Into the grid of lines: the line form opens for the first line.
    click(part(f, "VOUCHERDETAILBROWSER"));
  });
  enter_line(script_, "FREIGHT OUTWARD", "MDRAMT", "300", "FREIGHT ON TRANSFER", boxes);
  enter_line(script_, "DISCOUNT ALLOWED", "MDRAMT", "200.50", "DISCOUNT PAID", boxes);
  script_.then("the lines done", [] { return shown("VOUCHERDETAILWINDOW"); },
               [] { click(part(shown("VOUCHERDETAILWINDOW"), "TBCANCEL")); });
  script_.then("the voucher's totals", [] {
    QWidget* f = shown("VOUCHERWINDOW");
    return !shown("VOUCHERDETAILWINDOW") && f && f->isEnabled() && text_of(f, "MVHMCRAMOUNT").trimmed() == "500.50";
  }, [] { click(part(shown("VOUCHERWINDOW"), "TBOK")); });
  script_.then("the next voucher", [&boxes, &number] {
    answer_boxes(boxes);
    QWidget* f = shown("VOUCHERWINDOW");
    return f && text_of(f, "MVHNO").trimmed() != number;
  }, [&next_number] {
    QWidget* f = shown("VOUCHERWINDOW");
    next_number = text_of(f, "MVHNO").trimmed();
    click(part(f, "TBCANCEL"));
  });
  script_.then("back at the list", [] { return !shown("VOUCHERWINDOW") && shown("VOUCHERBROWSER"); },
               [] { click(part(shown("VOUCHERBROWSER"), "TBEXIT")); });
  script_.then("the list closed", [] { return !shown("VOUCHERBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("|").toStdString();
  EXPECT_EQ(number.toStdString(), std::to_string(proposed));
  EXPECT_EQ(next_number.toStdString(), std::to_string(proposed + 1));

  const Stored v = stored_voucher(prog_.path(), "WD", stored_number);
  ASSERT_TRUE(v.header);
  EXPECT_EQ(v.master_account, "BANK");
  EXPECT_DOUBLE_EQ(v.header_amount, 500.50);
  ASSERT_EQ(v.lines.size(), 3u);
  EXPECT_EQ(v.lines[0], (std::pair<std::string, double>{"BANK", 500.50}));
  EXPECT_EQ(v.lines[1], (std::pair<std::string, double>{"FREIGHT", -300}));
  EXPECT_EQ(v.lines[2], (std::pair<std::string, double>{"DISCOUN", -200.50}));
  double sum = 0;
  for (const auto& l : v.lines) sum += l.second;
  EXPECT_NEAR(sum, 0, 0.001);
  EXPECT_NEAR(balance_of(prog_.path(), "BANK") - bank_before, 500.50, 0.001);
  EXPECT_NEAR(balance_of(prog_.path(), "FREIGHT") - freight_before, -300, 0.001);
  EXPECT_NEAR(balance_of(prog_.path(), "DISCOUN") - discount_before, -200.50, 0.001);
  EXPECT_EQ(ledger_faults_of(prog_.path()), std::vector<std::string>{});
  EXPECT_FALSE(stored_voucher(prog_.path(), "WD", six_digits(proposed + 1)).header);
}

TEST_F(VoucherFlow, AnUnbalancedJournalIsRefusedAndGivingItUpRemovesItsSavedLines) {
  prepare();
  set_company_param(prog_ / sample::kSampleAlias, nullptr, "HIDEMENUWINDOW", "F");
  const double freight_before = balance_of(prog_.path(), "FREIGHT");
  const double discount_before = balance_of(prog_.path(), "DISCOUN");
  const QString date_in_year = last_day_of_year(prog_.path());
  const long proposed = highest_number(prog_.path(), "JV") + 1;
  const std::string stored_number = six_digits(proposed);
  QStringList boxes, refusal, question;
  QString number, number_again;
  Stored while_open, after_no;
  pick_the_company(script_);
  script_.then("the option panel", [&boxes] {
    answer_boxes(boxes);
    return shown("MAINOPTIONWINDOW");
  }, [] { click(part(shown("MAINOPTIONWINDOW"), "VOUCHERBROWSERJV")); });
  script_.then("a new journal", [] { return shown("VOUCHERWINDOW"); }, [&number, date_in_year] {
    QWidget* f = shown("VOUCHERWINDOW");
    number = text_of(f, "MVHNO").trimmed();
    retype(f, "MVHDATE", date_in_year);
    click(part(f, "VOUCHERDETAILBROWSER"));
  });
  enter_line(script_, "FREIGHT OUTWARD", "MDRAMT", "100", "FREIGHT", boxes);
  enter_line(script_, "DISCOUNT ALLOWED", "MCRAMT", "60", "DISCOUNT", boxes);
  script_.then("the lines done", [] { return shown("VOUCHERDETAILWINDOW"); },
               [] { click(part(shown("VOUCHERDETAILWINDOW"), "TBCANCEL")); });
  script_.then("OK on the journal", [] {
    QWidget* f = shown("VOUCHERWINDOW");
    return !shown("VOUCHERDETAILWINDOW") && f && f->isEnabled();
  }, [] { click(part(shown("VOUCHERWINDOW"), "TBOK")); });
  script_.then("the refusal", [&refusal] { return answer_box(refusal, {"TBERRORBOX", "TBINFOBOX"}); });
  script_.then("still open", [] {
    QWidget* f = shown("VOUCHERWINDOW");
    return f && f->isEnabled();
  }, [this, stored_number, &while_open] {
    while_open = stored_voucher(prog_.path(), "JV", stored_number);
    QWidget* cancel = part(shown("VOUCHERWINDOW"), "TBCANCEL");
    EXPECT_TRUE(cancel && cancel->isEnabled());
    click(cancel);
  });
  script_.then("the question, answered No", [&question] { return answer_box_no(question); });
  script_.then("the form kept", [] {
    QWidget* f = shown("VOUCHERWINDOW");
    return f && f->isEnabled() && !shown("TBYESNOBOX");
  }, [this, stored_number, &after_no] {
    after_no = stored_voucher(prog_.path(), "JV", stored_number);
    click(part(shown("VOUCHERWINDOW"), "TBCANCEL"));
  });
  script_.then("the question, answered Yes", [&question] { return answer_box(question, {"TBYESNOBOX"}); });
  script_.then("back at the list", [&boxes] {
    answer_boxes(boxes);
    return !shown("VOUCHERWINDOW") && shown("VOUCHERBROWSER");
  }, [] { click(part(shown("VOUCHERBROWSER"), "TBADD")); });
  // The number given back is the one proposed again.
  script_.then("another new journal", [] { return shown("VOUCHERWINDOW"); }, [&number_again] {
    QWidget* f = shown("VOUCHERWINDOW");
    number_again = text_of(f, "MVHNO").trimmed();
    click(part(f, "TBCANCEL"));
  });
  script_.then("back at the list again", [] { return !shown("VOUCHERWINDOW") && shown("VOUCHERBROWSER"); },
               [] { click(part(shown("VOUCHERBROWSER"), "TBEXIT")); });
  script_.then("the list closed", [] { return !shown("VOUCHERBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("|").toStdString();
  EXPECT_EQ(number.toStdString(), std::to_string(proposed));
  ASSERT_EQ(refusal.size(), 1);
  EXPECT_TRUE(refusal.front().contains("Voucher is UnBalanced by 40.00 Dr")) << refusal.front().toStdString();
  ASSERT_EQ(question.size(), 2);
  for (const QString& q : question) EXPECT_TRUE(q.contains("Quit and delete this voucher?")) << q.toStdString();
  // The header was written with the first line; No kept it and the lines.
  EXPECT_TRUE(while_open.header);
  EXPECT_EQ(while_open.lines.size(), 2u);
  EXPECT_TRUE(after_no.header);
  EXPECT_EQ(after_no.lines, while_open.lines);
  // Yes took the header, the lines and their balances, and gave the number back.
  const Stored v = stored_voucher(prog_.path(), "JV", stored_number);
  EXPECT_FALSE(v.header);
  EXPECT_TRUE(v.lines.empty());
  EXPECT_EQ(number_again, number);
  EXPECT_NEAR(balance_of(prog_.path(), "FREIGHT"), freight_before, 0.001);
  EXPECT_NEAR(balance_of(prog_.path(), "DISCOUN"), discount_before, 0.001);
  EXPECT_EQ(ledger_faults_of(prog_.path()), std::vector<std::string>{});
}

}  // namespace
