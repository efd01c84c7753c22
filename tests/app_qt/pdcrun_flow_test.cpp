// A post-dated cheque as a user deposits it in the accounting edition:
// Vouchers, "PDC Deposit", the bank, the accounts and the voucher type
// picked from their lists, "Select Cheques", OK, and the closing box; the
// cheque is then a bank voucher with its bill's link on the party line.
// Then the cheque comes back dishonoured: "Cheque Return" reverses the
// voucher and the bill is due again.
#include <QCheckBox>

#include <set>

#include "accounting/ledgerpost.h"
#include "app_qt/program_support.h"
#include "data/accounting/defaultdata.h"
#include "data/accounting/fields.h"
#include "data/accounting/registry.h"
#include "data/dbfcheck.h"
#include "data/inventory/masters/usertables.h"
#include "sample/sample.h"
#include "support/ledger_invariants.h"
#include "support/program_sample.h"
#include "util/seqno.h"

namespace {

using namespace quim;
using namespace quim::apptest;
using rt::Usual;

const std::string kParty = "ZENITH";
const std::string kBill = "SA 990001";
const std::string kBillLine = accounting::kMainLine;
// An entry number above the sample company's own cheques.
constexpr long kEntry = 901;
constexpr const char* kEntryText = "000901";

// The company's tables, as the program finds them in its data folder.
struct InCompany {
  explicit InCompany(const fs::path& prog)
      : dir{&rt::RunSettings::default_dir, (prog / sample::kSampleAlias).string() + "/"} {
    data::accounting::register_accounting_tables();
  }
  rt::SettingGuard<std::string> dir;
};

void put(data::DBFSERVER& t, std::initializer_list<std::pair<const char*, Usual>> fields) {
  ASSERT_TRUE(t.APPEND());
  for (const auto& [name, value] : fields) t.FIELDPUT(Usual(name), value);
  ASSERT_TRUE(t.COMMITANDUNLOCK());
}

// The sample company with its voucher types, a party with one sales bill of
// 1250.00 and a cheque received against it, dated the first day of the
// books, saved the way the cheque entry form saves one: the header, the
// bill row, the link keyed by the cheque and the bill's GLLINKED.
void add_pending_cheque(const fs::path& prog, rt::Date day) {
  InCompany in(prog);
  std::vector<data::CatalogueEntry> list;
  for (const char* n : {"ACCOUNT", "ACADDRES", "SCHEDULE", "VNTYPE", "VHEADER", "GRLEDGER", "GLPART", "LINK", "GLLINK",
                        "BKTYPE", "BKDETAIL", "STDPART", "PDCHDR", "PDCDTL", "CHQISSUE"})
    list.push_back({n, ""});
  ASSERT_TRUE(data::check_tables(list, false));
  ASSERT_TRUE(data::accounting::create_default_accounting_data("CASH"));
  ASSERT_TRUE(accounting::ACNAMEPOST(nullptr, kParty, "ZENITH MEDICALS", 3, "", 0, ""));
  accounting::Voucher v;
  v.series = "SA";
  v.number = "990001";
  v.date = day;
  v.accounts = {kParty, "SALES"};
  v.amounts = {-1250, 1250};
  v.narration = "Sales bill";
  ASSERT_TRUE(accounting::LEDGERPOST(v));
  const std::string row = util::NEXTISNO("  ");
  {
    auto h = data::create_table(rt::Symbol("PDCHDR"));
    ASSERT_TRUE(h->USED());
    put(*h, {{"PDCSR", Usual("Rp ")}, {"PDCSEQNO", Usual(kEntry)}, {"PDCDATE", Usual(day)}, {"PDCACISNO", Usual(kParty)},
             {"PDCAMTRECD", Usual(1250.0)}, {"PDCCHQNO", Usual("445566")}, {"PDCCHQDT", Usual(day)},
             {"PDCBANK", Usual("CITY BANK, PUNE")}, {"PDCPRESENT", Usual(false)}, {"PDCTYPE", Usual("B")}});
    h->CLOSE();
  }
  {
    auto d = data::create_table(rt::Symbol("PDCDTL"));
    ASSERT_TRUE(d->USED());
    put(*d, {{"PD2SR", Usual("Rp ")}, {"PD2SEQNO", Usual(kEntry)}, {"PD2ISNO", Usual(row)}, {"PD2BILLSR", Usual("SA ")},
             {"PD2GLVHNO", Usual("990001")}, {"PD2GLISNO", Usual(kBillLine)},
             {"PD2BILLNO", Usual(990001L)}, {"PD2BILLAMT", Usual(1250.0)}, {"PD2DUEAMT", Usual(1250.0)},
             {"PD2AMTRECD", Usual(1250.0)}});
    d->CLOSE();
  }
  {
    auto l = data::create_table(rt::Symbol("LINK"));
    ASSERT_TRUE(l->USED());
    put(*l, {{"LINKGLSR", Usual("Rp ")}, {"LINKGLVN", Usual(kEntryText)}, {"LINKGLIS", Usual(row)},
             {"LINKEDGLSR", Usual("SA ")}, {"LINKEDGLVN", Usual("990001")},
             {"LINKEDGLIS", Usual(kBillLine)}, {"LINKAMOUNT", Usual(-1250.0)}});
    l->CLOSE();
  }
  auto g = data::create_table(rt::Symbol("GRLEDGER"));
  ASSERT_TRUE(g->USED());
  g->SETORDER(Usual("GL_SR"));
  ASSERT_TRUE(g->SEEK(Usual(kBill + kBillLine)));
  ASSERT_TRUE(g->RLOCK());
  g->FIELDPUT(Usual("GLLINKED"), Usual(1250.0));
  ASSERT_TRUE(g->COMMITANDUNLOCK());
  g->CLOSE();
}

// A field of a record found by key; nil when there is none.
Usual field_at(const char* table, const char* order, const std::string& key, const char* field) {
  auto t = data::create_table(rt::Symbol(table));
  if (!t->USED()) return {};
  t->SETORDER(Usual(order));
  Usual v = t->SEEK(Usual(key)) ? t->FIELDGET(Usual(field)) : Usual();
  t->CLOSE();
  return v;
}

// The links whose own side begins with `prefix`, as "own>linked amount".
std::vector<std::string> links_from(const std::string& prefix) {
  std::vector<std::string> out;
  auto l = data::create_table(rt::Symbol("LINK"));
  if (!l->USED()) return out;
  for (l->GOTOP(); !l->EOF_(); l->SKIP(1)) {
    using data::accounting::text_at;
    const std::string own = text_at(*l, "LINKGLSR") + text_at(*l, "LINKGLVN");
    if (own.rfind(prefix, 0) != 0) continue;
    out.push_back(own + ">" + text_at(*l, "LINKEDGLSR") + text_at(*l, "LINKEDGLVN") + " " +
                  util::trim(util::TRANS(l->FIELDGET(Usual("LINKAMOUNT")), "9999999.99")));
  }
  l->CLOSE();
  return out;
}

// Picks from a lookup field's list as a user does: the first letter typed
// into the field opens the list at it, the rest typed into the list finds
// the name, Enter takes the row. A code field without a `list` takes the
// code typed and Tab.
void pick(Script& script, const char* window, const char* field, const char* typed, const char* list = nullptr) {
  script.then(std::string("typing into ") + field, [window] { return shown(window) && !shown("ACCOUNTBROWSER"); },
              [window, field, typed, list] {
                auto* e = qobject_cast<QLineEdit*>(part(shown(window), field));
                ASSERT_NE(e, nullptr) << field;
                click(e);
                e->selectAll();
                QTest::keyClick(e, Qt::Key_Delete);
                QTest::keyClicks(e, list ? QString(typed).left(1) : QString(typed));
                if (!list) QTest::keyClick(e, Qt::Key_Tab);
              });
  if (!list) return;
  script.then(std::string("the list of ") + field, [list] { return shown(list); }, [list, typed] {
    QWidget* grid = part(shown(list), "BROWSER");
    ASSERT_NE(grid, nullptr);
    QTest::keyClicks(focused(), QString(typed).mid(1));
    QTest::keyClick(grid, Qt::Key_Return);
  });
}

TEST_F(Program, APendingChequeIsDepositedAndThenReturnedFromTheAccountingMenu) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const std::vector<Row> companies = stored_rows(prog_.path());
  ASSERT_FALSE(companies.empty());
  add_pending_cheque(prog_.path(), companies.front().from);
  QuickLogins quick;
  QStringList boxes, errors;
  QString title, return_title, closing, dishonoured;

  open_from_accounting_menu(script_, "PDCRECEIPTVOUCHER");
  // PDC Deposit: the bank, rebate and interest accounts and the type.
  script_.then("PDC Deposit", [] { return shown("PARAMETERDATAWINDOW"); }, [&title] {
    QWidget* w = shown("PARAMETERDATAWINDOW");
    title = w->windowTitle();
    auto* print = qobject_cast<QCheckBox*>(part(w, "PRINTPDC"));
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->isChecked());
    click(print);
  });
  pick(script_, "PARAMETERDATAWINDOW", "BANKNAME", "STATE", "ACCOUNTBROWSER");
  pick(script_, "PARAMETERDATAWINDOW", "REBATEACNAME", "CASH DIS", "ACCOUNTBROWSER");
  pick(script_, "PARAMETERDATAWINDOW", "INTRACNAME", "ROUND", "ACCOUNTBROWSER");
  pick(script_, "PARAMETERDATAWINDOW", "VTSERIES", "DP");
  script_.then("the choices made", [] {
    QWidget* w = shown("PARAMETERDATAWINDOW");
    return w && !text_of(w, "VTSERIES").trimmed().isEmpty();
  }, [] {
    QWidget* w = shown("PARAMETERDATAWINDOW");
    EXPECT_EQ(text_of(w, "BANKNAME").trimmed(), "STATE BANK CURRENT ACCOUNT");
    EXPECT_EQ(text_of(w, "VTSERIES").trimmed(), "DP");
    click(part(w, "PDCLIST"));
  });
  script_.then("Pending/Converted Cheques", [] { return shown("SELECTIONWINDOW"); }, [] {
    QWidget* list = shown("SELECTIONWINDOW");
    EXPECT_EQ(list->windowTitle(), "Pending/Converted Cheques");
    click(part(list, "PBOK"));
  });
  script_.then("OK pressed", [] { return !shown("SELECTIONWINDOW") && shown("PARAMETERDATAWINDOW"); },
               [] { click(part(shown("PARAMETERDATAWINDOW"), "PUSHOKBUTTON")); });
  script_.then("the closing box", [] { return shown("TBINFOBOX") || shown("TBERRORBOX"); }, [&closing, &errors] {
    if (QWidget* e = shown("TBERRORBOX")) {
      errors << box_text(e);
      e->close();
      return;
    }
    QWidget* b = shown("TBINFOBOX");
    closing = box_text(b);
    b->close();
  });
  // The window stays for the next batch; Exit leaves it.
  script_.then("PDC Deposit again", [] { return !shown("TBINFOBOX") && shown("PARAMETERDATAWINDOW"); },
               [] { click(part(shown("PARAMETERDATAWINDOW"), "PUSHEXITBUTTON")); });
  script_.then("Cheque Return", [] {
    return !shown("PARAMETERDATAWINDOW") && menu_command(shell(), "CHEQUERETURN");
  }, [] { choose("CHEQUERETURN"); });
  script_.then("the return window", [] { return shown("CHEQUERETURN"); },
               [&return_title] { return_title = shown("CHEQUERETURN")->windowTitle(); });
  pick(script_, "CHEQUERETURN", "BANKNAME", "STATE", "ACCOUNTBROWSER");
  pick(script_, "CHEQUERETURN", "ACNAME", "ZENITH", "ACCOUNTBROWSER");
  pick(script_, "CHEQUERETURN", "VTSERIES", "WD");
  script_.then("Select Voucher", [] {
    QWidget* w = shown("CHEQUERETURN");
    return w && !text_of(w, "VTSERIES").trimmed().isEmpty();
  }, [] { click(part(shown("CHEQUERETURN"), "VOUCHERLIST")); });
  script_.then("Voucher List", [] { return shown("SELECTIONWINDOW"); }, [] {
    QWidget* list = shown("SELECTIONWINDOW");
    EXPECT_EQ(list->windowTitle(), "Voucher List");
    click(part(list, "PBSELECT"));
    click(part(list, "PBOK"));
  });
  script_.then("OK on the return", [] { return !shown("SELECTIONWINDOW") && shown("CHEQUERETURN"); },
               [] { click(part(shown("CHEQUERETURN"), "PUSHOKBUTTON")); });
  script_.then("Cheque Dishonored", [] { return shown("TBINFOBOX") || shown("TBERRORBOX"); }, [&dishonoured, &errors] {
    if (QWidget* e = shown("TBERRORBOX")) {
      errors << box_text(e);
      e->close();
      return;
    }
    QWidget* b = shown("TBINFOBOX");
    dishonoured = b->windowTitle() + ": " + box_text(b);
    b->close();
  });
  script_.then("the return window closed", [] { return !shown("TBINFOBOX") && !shown("CHEQUERETURN"); },
               [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " " << errors.join("|").toStdString();
  EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
  EXPECT_EQ(title, "PDC Deposit");
  EXPECT_EQ(return_title, "Cheque Return");
  EXPECT_TRUE(closing.contains("Converted to Voucher No(s)")) << closing.toStdString();
  EXPECT_TRUE(dishonoured.startsWith("Cheque Dishonored")) << dishonoured.toStdString();

  // What the two runs left in the books.
  InCompany in(prog_.path());
  EXPECT_TRUE(field_at("PDCHDR", "PDC_NO", "Rp " + std::string(kEntryText), "PDCPRESENT").as_logic());
  const std::string deposit = field_at("PDCHDR", "PDC_NO", "Rp " + std::string(kEntryText), "PDCGLVTSR").str() +
                              field_at("PDCHDR", "PDC_NO", "Rp " + std::string(kEntryText), "PDCGLVHNO").str();
  ASSERT_EQ(deposit.substr(0, 3), "DP ");
  EXPECT_EQ(util::trim(field_at("VHEADER", "VH_SR", deposit, "VHREFVNO").str()), "PDC-" + std::string(kEntryText));
  EXPECT_EQ(field_at("VHEADER", "VH_SR", deposit, "VHAMOUNT").as_double(), 1250);
  EXPECT_EQ(links_from("Rp "), std::vector<std::string>{});
  EXPECT_EQ(links_from(deposit), std::vector<std::string>{deposit + ">" + kBill + " -1250.00"});
  // The reversal: a WD voucher that refers to the deposit, its opposite
  // link, and the bill open again.
  auto h = data::create_table(rt::Symbol("VHEADER"));
  std::string reversal;
  for (h->GOTOP(); !h->EOF_(); h->SKIP(1))
    if (data::accounting::text_at(*h, "VHREFVNO").rfind(deposit, 0) == 0)
      reversal = data::accounting::text_at(*h, "VHVTSERIES") + data::accounting::text_at(*h, "VHNO");
  h->CLOSE();
  ASSERT_EQ(reversal.substr(0, 3), "WD ");
  EXPECT_EQ(links_from(reversal), std::vector<std::string>{reversal + ">" + kBill + " 1250.00"});
  EXPECT_EQ(field_at("GRLEDGER", "GL_SR", kBill + kBillLine, "GLLINKED").as_double(), 0);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
