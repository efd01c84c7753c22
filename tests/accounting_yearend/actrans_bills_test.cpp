// The import of pending bills and of post-dated cheques over small ledgers.
#include <gtest/gtest.h>

#include "accounting/datatransfer/import_runs.h"
#include "app/globalconst.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/glpart.h"
#include "data/accounting/grledger.h"
#include "data/accounting/registry.h"
#include "data/dbfcheck.h"
#include "settings/globalvalues.h"
#include "util/strings.h"

#include "support/company.h"

namespace quim::accounting::datatransfer {
namespace {

using data::accounting::number_at;
using data::accounting::text_at;
using rt::Usual;

const rt::Date kBill = rt::Date::from_ymd(2024, 5, 10);
const rt::Date kStart = rt::Date::from_ymd(2025, 4, 1);

test::Values gl(const char* voucher, const char* item, rt::Date d, const char* account, double amount, double linked = 0) {
  return {{"GLVTSERIES", Usual("1SA")}, {"GLVHNO", Usual(voucher)},   {"GLISNO", Usual(item)},
          {"GLDATE", Usual(d)},         {"GLACISNO", Usual(account)}, {"GLAMOUNT", Usual(amount)},
          {"GLLINKED", Usual(linked)},  {"GLREFVNO", Usual("REF")}};
}
test::Values ln(const char* sr, const char* vn, const char* is, const char* bill, double amount) {
  return {{"LINKGLSR", Usual(sr)},     {"LINKGLVN", Usual(vn)},   {"LINKGLIS", Usual(is)}, {"LINKEDGLSR", Usual("1SA")},
          {"LINKEDGLVN", Usual(bill)}, {"LINKEDGLIS", Usual("01")}, {"LINKAMOUNT", Usual(amount)}};
}

class Bills : public ::testing::Test {
 protected:
  void SetUp() override {
    data::accounting::register_accounting_tables();
    global_ = rt::make_ref<app::GLOBALCONSTCLASS>();
    settings::set_globalconst(global_);
    settings::set_global("SDATE", Usual(kStart));
    tables = {"ACCOUNT", "SCHEDULE", "GRLEDGER", "GLPART", "LINK", "PDCHDR", "PDCDTL"};
    co.make({"ACCOUNT", "SCHEDULE", "GRLEDGER", "GLPART", "LINK", "PDCHDR", "PDCDTL"});
    co.rows<data::accounting::ACCOUNT>({{{"ACISNO", Usual("C1")}, {"ACNAME", Usual("Bill by bill")}, {"ACCREDITDY", Usual(30L)}},
                                         {{"ACISNO", Usual("C2")}, {"ACNAME", Usual("Cash party")}}});
    rt::SettingGuard<std::string> in_source(&rt::RunSettings::default_dir, source.path() + "/");
    std::vector<data::CatalogueEntry> list;
    for (const char* t : tables) list.push_back({t, ""});
    ASSERT_TRUE(data::check_tables(list, false));
  }
  void TearDown() override { settings::set_globalconst({}); }

  template <class T>
  void source_rows(const char* table, std::initializer_list<test::Values> rows) {
    rt::SettingGuard<std::string> in_source(&rt::RunSettings::default_dir, source.path() + "/");
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol(table), data::unopened()), {});
    ASSERT_TRUE(t) << table;
    for (const auto& r : rows) test::add(*t, r);
  }

  // Every line of the current ledger: "voucher|item amount linked".
  std::vector<std::string> ledger_lines() {
    std::vector<std::string> out;
    data::OpenedTable<data::accounting::GRLEDGER> t({.order = Usual("GL_SR")});
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1))
      out.push_back(text_at(*t, "GLVHNO") + "|" + text_at(*t, "GLISNO") + " " +
                    util::trim(rt::str_number(Usual(number_at(*t, "GLAMOUNT")), -1, 2)) + " " +
                    util::trim(rt::str_number(Usual(number_at(*t, "GLLINKED")), -1, 2)));
    return out;
  }

  test::Company co;
  test::TempDir source{"actrans_bills_src"};
  std::vector<const char*> tables;

 private:
  rt::Ref<app::GLOBALCONSTCLASS> global_;
};

TEST_F(Bills, PendingBillsComeOverAndOnlyTheLinesTheyReplaceGo) {
  source_rows<data::DBFSERVER>("GRLEDGER", {
      gl("000010", "01", kBill, "C1", -1000),
      gl("000011", "\x82" "A", kBill, "C1", -500),       // a posting-range line number
      gl("000012", "01", kStart + 1, "C1", -700),        // in the new year
      gl("000013", "01", kBill, "C2", -800),             // no credit days
      gl("000014", "01", kBill, "C1", -300, 300),        // settled
      gl("000015", "  ", kBill, "C1", 50),               // no line number, a credit bill
      gl("000016", "01", kBill, "C1", -400, 400),        // settled by a received cheque
      gl("000017", "01", kBill, "C1", -400, 100),        // partly settled by one
  });
  source_rows<data::DBFSERVER>("LINK", {ln("Rp ", "000001", "\x80\x81", "000016", -400),
                                        ln("Rp ", "000002", "\x80\x81", "000017", -100)});
  // Lines carried into this year before, with their old line numbers.
  co.rows<data::accounting::GRLEDGER>({
      gl(" 00011", "\x82" "A", kBill, "C1", -500),  // replaced by the converted line
      gl(" 00099", "\x82" "A", kBill, "C1", -90),   // nothing replaces it
      gl(" 00015", "  ", kBill, "C1", 50),          // replaced
      gl(" 00098", "  ", kBill, "C1", -60),         // renumbered
  });
  bool repaired = false;
  const ImportResult r = import_pending_bills(source.path(), "1SA", kBill - 30, kStart + 30, {}, [&] { repaired = true; });
  ASSERT_TRUE(r.ok()) << r.failure;
  EXPECT_TRUE(repaired);
  EXPECT_EQ(r.added, 4);
  EXPECT_EQ(r.removed, 2);
  const std::vector<std::string> expected = {
      " 00010|01 -1000.00 0.00",
      " 00011|\x1a" "A -500.00 0.00",   // 130 - 100 - 4 (the year began in 2024)
      " 00015|\x7f\x7f 50.00 0.00",
      " 00017|01 -400.00 0.00",         // the cheque's part stays with the cheque
      " 00098|\x7f\x7f -60.00 0.00",
      " 00099|\x82" "A -90.00 0.00",
  };
  EXPECT_EQ(ledger_lines(), expected);
  EXPECT_TRUE(settings::global_logic("FLAGG"));
  const ImportResult again = import_pending_bills(source.path(), "1SA", kBill - 30, kStart + 30, {}, {});
  EXPECT_EQ(again.added, 0);
  EXPECT_EQ(again.removed, 0);
  EXPECT_EQ(ledger_lines(), expected);
}

TEST_F(Bills, PendingChequesComeOverWithTheirBillsAndLinks) {
  source_rows<data::DBFSERVER>("PDCHDR", {
      {{"PDCSR", Usual("Rp ")}, {"PDCSEQNO", Usual(12.0)}, {"PDCACISNO", Usual("C1")}, {"PDCPRESENT", Usual(false)}},
      {{"PDCSR", Usual("Rp ")}, {"PDCSEQNO", Usual(13.0)}, {"PDCACISNO", Usual("C1")}, {"PDCPRESENT", Usual(true)}},
      {{"PDCSR", Usual("Ip ")}, {"PDCSEQNO", Usual(14.0)}, {"PDCACISNO", Usual("CANCL")}, {"PDCPRESENT", Usual(false)}},
  });
  source_rows<data::DBFSERVER>("PDCDTL", {
      {{"PD2SR", Usual("Rp ")}, {"PD2SEQNO", Usual(12.0)}, {"PD2ISNO", Usual("\x80\x80")}, {"PD2BILLSR", Usual("1SA")},
       {"PD2GLVHNO", Usual("000020")}, {"PD2GLISNO", Usual("01")}},
      {{"PD2SR", Usual("Rp ")}, {"PD2SEQNO", Usual(12.0)}, {"PD2ISNO", Usual("\x80\x81")}, {"PD2BILLSR", Usual("1SA")},
       {"PD2GLVHNO", Usual("000021")}, {"PD2GLISNO", Usual("01")}},
      {{"PD2SR", Usual("Rp ")}, {"PD2SEQNO", Usual(12.0)}, {"PD2ISNO", Usual("\x80\x82")}, {"PD2BILLSR", Usual("1SA")},
       {"PD2GLVHNO", Usual("000022")}, {"PD2GLISNO", Usual("01")}},
  });
  source_rows<data::DBFSERVER>("GRLEDGER", {gl("000020", "01", kBill, "C1", -1000, 600),
                                            gl("000021", "01", kBill, "C1", -300, 300)});
  source_rows<data::DBFSERVER>("LINK", {ln("Rp ", "000012", "\x80\x81", "000020", -400),
                                        ln("Rp ", "000012", "\x80\x81", "000021", -300),
                                        ln("1RC", "000001", "01", "000020", -200)});
  bool repaired = false;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run ? "again" : "first");
    const ImportResult r = import_cheques(source.path(), {}, [&] { repaired = true; });
    ASSERT_TRUE(r.ok()) << r.failure;
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    EXPECT_TRUE(repaired);
    {
      data::OpenedTable<data::DBFSERVER> h(data::create_table(rt::Symbol("PDCHDR"), data::unopened()), {});
      long n = 0;
      for (h->GOTOP(); !h->EOF_(); h->SKIP(1)) n += !h->DELETED();
      EXPECT_EQ(n, 1);
    }
    data::OpenedTable<data::DBFSERVER> rows(data::create_table(rt::Symbol("PDCDTL"), data::unopened()),
                                            {.order = Usual("PD2_NO")});
    std::vector<std::string> got;
    for (rows->GOTOP(); !rows->EOF_(); rows->SKIP(1))
      got.push_back(text_at(*rows, "PD2SR") + util::trim(rt::str_number(rows->FIELDGET(Usual("PD2SEQNO")), -1, 0)) + "|" +
                    text_at(*rows, "PD2ISNO") + "|" + text_at(*rows, "PD2GLVHNO") + text_at(*rows, "PD2GLISNO"));
    EXPECT_EQ(got, (std::vector<std::string>{"Rp -12|\x80\x80| 0002001", "Rp -12|\x80\x81| 0002101",
                                             "Rp -12|\x80\x82| 0002201"}));
    // The receipt's part folded into the amount; the cheque's stays linked.
    EXPECT_EQ(ledger_lines(), (std::vector<std::string>{" 00020|01 -800.00 400.00", " 00021|01 -300.00 300.00"}));
    data::OpenedTable<data::accounting::LINK> links({.order = Usual("LINK_SR")});
    std::vector<std::string> linked;
    for (links->GOTOP(); !links->EOF_(); links->SKIP(1))
      linked.push_back(text_at(*links, "LINKGLVN") + "->" + text_at(*links, "LINKEDGLVN"));
    EXPECT_EQ(linked, (std::vector<std::string>{"000-12-> 00020", "000-12-> 00021"}));
  }
}

}  // namespace
}  // namespace quim::accounting::datatransfer
