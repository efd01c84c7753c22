// The repair of references to brought-forward ledger lines.
#include <gtest/gtest.h>

#include "accounting/datatransfer/import_links.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/registry.h"

#include "support/company.h"

namespace quim::accounting::datatransfer {
namespace {

using data::accounting::number_at;
using data::accounting::text_at;
using rt::Usual;

const rt::Date kDay = rt::Date::from_ymd(2024, 5, 10);
const rt::Date kOther = rt::Date::from_ymd(2024, 6, 1);

test::Values line(const char* voucher, const char* item, rt::Date d, const char* account, const char* ref, double amount,
                  double linked = 0) {
  return {{"GLVTSERIES", Usual("1SA")}, {"GLVHNO", Usual(voucher)},   {"GLISNO", Usual(item)},
          {"GLDATE", Usual(d)},         {"GLACISNO", Usual(account)}, {"GLREFVNO", Usual(ref)},
          {"GLAMOUNT", Usual(amount)},  {"GLLINKED", Usual(linked)}};
}

test::Values link(const char* settling, const char* voucher, const char* item) {
  return {{"LINKGLSR", Usual("1RC")},     {"LINKGLVN", Usual(settling)}, {"LINKGLIS", Usual("01")},
          {"LINKEDGLSR", Usual("1SA")},   {"LINKEDGLVN", Usual(voucher)}, {"LINKEDGLIS", Usual(item)},
          {"LINKAMOUNT", Usual(-10.0)}};
}

class LinkRepairs : public ::testing::Test {
 protected:
  void SetUp() override {
    data::accounting::register_accounting_tables();
    co.make({"GRLEDGER", "GLPART", "LINK", "PDCDTL"});
    co.rows<data::accounting::GRLEDGER>({
        line(" 00001", "\x17" "A", kDay, "C1", "R1", -100),           // converted
        line(" 00001", "\x17" "B", kDay, "C1", "R1", -200),           // converted, the stale line's amount
        line(" 00001", "\x82" "A", kDay, "C1", "R1", -200, 50),       // stale
        line(" 00002", "\x82" "A", kDay, "C1", "R9", -300, 30),       // stale, no converted line of its reference
        line(" 00004", "\x83" "A", kOther, "C2", "R2", -999, 70),     // stale, amounts differ
        line(" 00004", "\x17" "C", kOther, "C2", "R2", -10),          // converted
        line(" 00004", "\x17" "D", kOther, "C2", "R2", -20),          // converted
        line(" 00005", "\x17" "E", kDay, "C3", "R1", -200),           // converted, another account
    });
    co.rows<data::accounting::LINK>({
        link("000001", " 00001", "\x82" "A"),
        link("000002", " 00002", "\x82" "A"),
        link("000003", " 00003", "  "),
        link("000004", " 00001", "\x17" "A"),
        link("000005", " 00004", "\x83" "A"),
    });
  }

  // The bill side of the link of a settling voucher.
  std::string bill_of(const char* settling) {
    data::OpenedTable<data::accounting::LINK> links({.order = Usual("LINK_SR")});
    EXPECT_TRUE(links->SEEK(Usual(std::string("1RC") + settling)));
    return text_at(*links, "LINKEDGLVN") + "|" + text_at(*links, "LINKEDGLIS");
  }
  double linked_of(const std::string& key) {
    data::OpenedTable<data::accounting::GRLEDGER> ledger({.order = Usual("GL_SR")});
    EXPECT_TRUE(ledger->SEEK(Usual(key))) << key;
    return number_at(*ledger, "GLLINKED");
  }

  test::Company co;
};

TEST_F(LinkRepairs, StaleBillSidesMoveToTheMatchingConvertedLine) {
  const LinkRepair r = UPDATELINK();
  EXPECT_TRUE(r.failure.empty()) << r.failure;
  EXPECT_EQ(r.moved, 2);
  EXPECT_EQ(r.numbered, 1);
  EXPECT_EQ(r.locked, 0);
  const struct {
    const char* settling;
    std::string bill;
  } cases[] = {
      {"000001", " 00001|\x17" "B"},  // the converted line of the same amount
      {"000002", " 00002|\x82" "A"},  // no converted line of its reference: unchanged
      {"000003", " 00003|\x7f\x7f"},  // empty line number: the brought-forward one
      {"000004", " 00001|\x17" "A"},  // already converted: unchanged
      {"000005", " 00004|\x17" "C"},  // no amount equal: the first of the key
  };
  for (const auto& c : cases) EXPECT_EQ(bill_of(c.settling), c.bill) << c.settling;
  // The match takes over the stale line's linked total.
  EXPECT_EQ(linked_of("1SA 00001\x17" "B"), 50);
  EXPECT_EQ(linked_of("1SA 00004\x17" "C"), 70);
  EXPECT_EQ(linked_of("1SA 00001\x17" "A"), 0);
  // The matching order is the run's own: the ledger's index has no new tag.
  data::OpenedTable<data::accounting::GRLEDGER> ledger({.order = Usual("GL_SR")});
  for (const auto& [tag, key] : ledger->order_list()) EXPECT_NE(tag, "GL_TEMP");
  // A second run finds the unmatched reference again and changes nothing.
  const LinkRepair again = UPDATELINK();
  EXPECT_EQ(again.moved, 0);
  EXPECT_EQ(again.numbered, 0);
  EXPECT_EQ(bill_of("000002"), " 00002|\x82" "A");
}

TEST_F(LinkRepairs, TheChequeRowsPassLeavesEmptyLineNumbersWhenAskedTo) {
  {
    data::OpenedTable<data::DBFSERVER> rows(data::create_table(rt::Symbol("PDCDTL"), data::unopened()), {});
    test::add(*rows, {{"PD2SR", Usual("Rp ")}, {"PD2SEQNO", Usual(-1.0)}, {"PD2ISNO", Usual("\x80\x80")},
                      {"PD2BILLSR", Usual("1SA")}, {"PD2GLVHNO", Usual(" 00001")}, {"PD2GLISNO", Usual("\x82" "A")}});
    test::add(*rows, {{"PD2SR", Usual("Rp ")}, {"PD2SEQNO", Usual(-1.0)}, {"PD2ISNO", Usual("\x80\x81")},
                      {"PD2BILLSR", Usual("1SA")}, {"PD2GLVHNO", Usual(" 00009")}, {"PD2GLISNO", Usual("  ")}});
  }
  const LinkRepair r = UPDATEPDC(false);
  EXPECT_EQ(r.moved, 1);
  EXPECT_EQ(r.numbered, 0);
  data::OpenedTable<data::DBFSERVER> rows(data::create_table(rt::Symbol("PDCDTL"), data::unopened()), {});
  rows->GOTOP();
  EXPECT_EQ(text_at(*rows, "PD2GLISNO"), "\x17" "B");
  rows->SKIP(1);
  EXPECT_EQ(text_at(*rows, "PD2GLISNO"), "  ");
  EXPECT_EQ(UPDATEPDC(true).numbered, 1);
}

}  // namespace
}  // namespace quim::accounting::datatransfer
