// Note and receipt reposting over the sample company: notes rebuilt,
// removed, refused for an unknown account and held by another station;
// receipts posted with their links, negative amounts made positive, stale
// receipt vouchers cleaned up; the ledger's invariants after every run.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "accounting/ledgerpost.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "maintenance/reposting/crdrrepost.h"
#include "maintenance/reposting/rhrepost.h"
#include "settings/globalvalues.h"

#include "repost_fixture.h"
#include "support/ledger_invariants.h"

namespace quim::maintenance::reposting {
namespace {

using data::accounting::number_at;
using data::accounting::text_at;

// Appends one row through the table's own server.
void append(const char* table, const std::map<std::string, Usual>& values) {
  data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol(table), data::unopened()), {});
  ASSERT_TRUE(t) << table << ": " << t.failure();
  ASSERT_TRUE(t->APPEND());
  for (const auto& [field, value] : values) t->FIELDPUT(Usual(field), value);
  ASSERT_TRUE(t->COMMITANDUNLOCK());
}

// Changes the fields of the row found on the key.
void change(const char* table, const char* order, const std::string& key, const std::map<std::string, Usual>& values) {
  data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol(table), data::unopened()),
                                       {.order = Usual(order)});
  ASSERT_TRUE(t && t->SEEK(Usual(key))) << table << " " << key;
  ASSERT_TRUE(t->RECLOCK());
  for (const auto& [field, value] : values) t->FIELDPUT(Usual(field), value);
  ASSERT_TRUE(t->COMMITANDUNLOCK());
}

double field_of(const char* table, const char* order, const Usual& key, const char* field) {
  data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol(table), data::unopened()),
                                       {.access = data::Access::ReadOnly, .order = Usual(order)});
  if (!t || !t->SEEK(key)) return -99999;
  return number_at(*t, field);
}

class NotesSample : public RepostSample {
 protected:
  void note(long number, Date date, bool posting, double stored, const std::vector<std::pair<const char*, double>>& lines) {
    append("CRDRHDR", {{"CHSERIES", Usual("o")},
                       {"CHSSR", Usual("A")},
                       {"CHSEQNO", Usual(double(number))},
                       {"CHDATE", Usual(date)},
                       {"CHPOSTING", Usual(posting)},
                       {"CHSTOCKIST", Usual("C00001")},
                       {"CHNETAMT", Usual(stored)}});
    for (const auto& [account, amount] : lines)
      append("CRDRDTL", {{"CDSERIES", Usual("o")},
                         {"CDSSR", Usual("A")},
                         {"CDSEQNO", Usual(double(number))},
                         {"CDDATE", Usual(date)},
                         {"CDTYPE", Usual("C")},
                         {"CDPOSTAC", Usual(std::string(account))},
                         {"CDAMOUNT", Usual(amount)}});
  }
  static void post(const std::string& series, const std::string& number, Date date,
                   std::vector<std::string> accounts, std::vector<double> amounts) {
    accounting::Voucher v;
    v.series = series;
    v.number = number;
    v.date = date;
    v.accounts = std::move(accounts);
    v.amounts = std::move(amounts);
    ASSERT_TRUE(accounting::LEDGERPOST(v)) << series << number;
  }
  CrdrRepostRequest october_notes() const {
    CrdrRepostRequest r;
    r.kind = "o";
    r.from = kOctFirst;
    r.to = kOctLast;
    r.series = {"A"};
    return r;
  }
  std::map<std::string, double> voucher(const std::string& key) const {
    std::map<std::string, double> out;
    for (const auto& [k, v] : ledger())
      if (k.rfind(key, 0) == 0) out[util::trim(k.substr(11))] += std::round(v * 100) / 100;
    return out;
  }
};

TEST_F(NotesSample, NotesAreRebuiltRemovedOrLeftWholeWhenTheirVoucherCannotBePosted) {
  const Date oct10 = Date::from_ymd(2025, 10, 10);
  note(901, oct10, true, 100, {{"DISCOUN", 250}});
  note(902, oct10, false, 50, {{"DISCOUN", 50}});
  post("1oA", "000902", oct10, {"C00001", "DISCOUN"}, {50, -50});
  note(903, oct10, true, 40, {{"NOSUCH", 40}});
  post("1oA", "000903", oct10, {"C00001", "RENT"}, {40, -40});
  note(904, Date::from_ymd(2025, 11, 5), true, 70, {{"DISCOUN", 70}});

  RepairLog log("Cr/Dr Note Reposting");
  const CrdrRepostResult r = repost_notes(october_notes(), log);
  ASSERT_TRUE(r) << r.stopped;
  EXPECT_EQ(r.reposted, 1);
  EXPECT_EQ(r.removed, 1);
  EXPECT_EQ(r.skipped, 1) << journal();
  EXPECT_EQ(r.corrected, 1);
  EXPECT_EQ(voucher("1oA000901"), (std::map<std::string, double>{{"C00001", 250}, {"DISCOUN", -250}}));
  EXPECT_DOUBLE_EQ(field_of("CRDRHDR", "CH_NO", Usual("oA000901"), "CHNETAMT"), 250);
  EXPECT_TRUE(voucher("1oA000902").empty());
  // The note naming no account keeps its old voucher and its net amount.
  EXPECT_EQ(voucher("1oA000903"), (std::map<std::string, double>{{"C00001", 40}, {"RENT", -40}}));
  EXPECT_NE(journal().find("oA000903"), std::string::npos);
  EXPECT_NE(journal().find("NOSUCH"), std::string::npos);
  EXPECT_TRUE(voucher("1oA000904").empty());
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});

  // A second run changes nothing further.
  const auto before = ledger();
  RepairLog again("Cr/Dr Note Reposting");
  ASSERT_TRUE(repost_notes(october_notes(), again));
  EXPECT_EQ(ledger(), before);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(NotesSample, ANoteAnotherStationHoldsKeepsItsVoucherAndNetAmount) {
  rt::SettingGuard<int> quick(&rt::RunSettings::lock_tries, 1);
  const Date oct12 = Date::from_ymd(2025, 10, 12);
  note(911, oct12, true, 100, {{"DISCOUN", 250}});
  note(912, oct12, true, 30, {{"RENT", 30}});
  {
    OtherStation other(company_.folder, "CRDRHDR", "CH_NO", "oA000911");
    ASSERT_TRUE(other.held());
    RepairLog log("Cr/Dr Note Reposting");
    const CrdrRepostResult r = repost_notes(october_notes(), log);
    ASSERT_TRUE(r) << r.stopped;
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(r.reposted, 1);
  }
  EXPECT_TRUE(voucher("1oA000911").empty());
  EXPECT_DOUBLE_EQ(field_of("CRDRHDR", "CH_NO", Usual("oA000911"), "CHNETAMT"), 100);
  EXPECT_EQ(voucher("1oA000912"), (std::map<std::string, double>{{"C00001", 30}, {"RENT", -30}}));
  EXPECT_NE(journal().find("oA000911"), std::string::npos);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});

  // A stop asked for ends the run between notes: none is half done.
  StopProbe stop([](long asked) { return asked >= 1; });
  RunProgress progress(false, {}, {});
  RepairLog log("Cr/Dr Note Reposting");
  const CrdrRepostResult r = repost_notes(october_notes(), log, &progress);
  EXPECT_TRUE(r.quitted);
  EXPECT_EQ(r.reposted, 1);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

// ---------------------------------------------------------------- receipts

struct Bill {
  std::string voucher;
  Date date;
};

class ReceiptsSample : public NotesSample {
 protected:
  std::vector<Bill> bills_of(const std::string& account, std::size_t n) const {
    std::vector<Bill> out;
    dbf::Table gl;
    EXPECT_TRUE(gl.open(company_.folder + "GRLEDGER.DBF", {.shared = true, .read_only = true}));
    for (gl.go_top(); !gl.eof() && out.size() < n; gl.skip())
      if (!gl.deleted() && gl.field_get("GLVTSERIES").str() == "1SA" && gl.field_get("GLISNO").str() == "\x80\x81" &&
          util::trim(gl.field_get("GLACISNO").str()) == account && gl.field_get("GLVHNO").str()[0] != ' ')
        out.push_back({gl.field_get("GLVHNO").str(), gl.field_get("GLDATE").as_date()});
    return out;
  }
  std::vector<double> links_of(const std::string& settling) const {
    std::vector<double> out;
    dbf::Table t;
    EXPECT_TRUE(t.open(company_.folder + "LINK.DBF", {.shared = true, .read_only = true}));
    for (t.go_top(); !t.eof(); t.skip())
      if (!t.deleted() && t.field_get("LINKGLSR").str() + t.field_get("LINKGLVN").str() + t.field_get("LINKGLIS").str() ==
                              settling)
        out.push_back(t.field_get("LINKAMOUNT").as_double());
    return out;
  }
  std::string narration(const std::string& key) const {
    data::OpenedTable<data::accounting::GRLEDGER> g({.access = data::Access::ReadOnly, .order = Usual("GL_SR")});
    if (!g || !g->SEEK(Usual(key))) return {};
    return g->GLNARRATIONDTL();
  }
  std::string cash() const {
    const Usual c = settings::global_value("CASH");
    return c.is_string() ? std::string(c.as_string()) : std::string("CASH");
  }
};

TEST_F(ReceiptsSample, AReceiptAgainstTwoBillsIsPostedWithItsLinksAndStaleVouchersGo) {
  change("CUSTOMER", "CU_CD", "C00001", {{"CUACISNO", Usual("C00001")}});
  const std::vector<Bill> bills = bills_of("C00001", 2);
  ASSERT_EQ(bills.size(), 2u);
  const Date oct15 = Date::from_ymd(2025, 10, 15);
  append("RCHDR", {{"RHSEQNO", Usual(1.0)},
                   {"RHDATE", Usual(oct15)},
                   {"RHCASHAC", Usual(cash())},
                   {"RHREBATEAC", Usual("REBATE")},
                   {"RHINTRAC", Usual("DISCRCD")},
                   {"RHTOTAMT", Usual(-500.0)},
                   {"RHREBATAMT", Usual(-10.0)}});
  append("RCDTL1", {{"RD1SEQNO", Usual(1.0)},
                    {"RD1TYPE", Usual("B")},
                    {"RD1SR", Usual("A")},
                    {"RD1RCPTNO", Usual(7.0)},
                    {"RD1CUCODE", Usual("C00001")},
                    {"RD1AMTRECD", Usual(-500.0)},
                    {"RD1REBATE", Usual(10.0)}});
  const double received[] = {300, 200}, rebate[] = {10, 0};
  for (int i = 0; i < 2; ++i)
    append("RCDTL2", {{"RD2SR", Usual("A")},
                      {"RD2RCPTNO", Usual(7.0)},
                      {"RD2BILLSR", Usual("1SA")},
                      {"RD2GLVHNO", Usual(bills[i].voucher)},
                      {"RD2GLISNO", Usual("\x80\x81")},
                      {"RD2DUEAMT", Usual(received[i])},
                      {"RD2AMTRECD", Usual(i == 0 ? -received[i] : received[i])},
                      {"RD2REBATE", Usual(rebate[i])}});
  // A receipt voucher whose receipt line is gone.
  post("Rc ", "B00009", Date::from_ymd(2025, 10, 20), {"C00002", cash()}, {100, -100});

  RepairLog log("Receipt Reposting");
  const ReceiptRepostResult r = repost_receipts(kOctFirst, kOctLast, log);
  ASSERT_TRUE(r) << r.stopped;
  EXPECT_EQ(r.reposted, 1) << journal();
  EXPECT_EQ(r.links_made, 2);
  EXPECT_EQ(r.removed_lines, 2);
  EXPECT_EQ(voucher("Rc A00007"),
            (std::map<std::string, double>{{"C00001", 510}, {"REBATE", -10}, {util::trim(cash()), -500}}));
  EXPECT_TRUE(voucher("Rc B00009").empty());
  EXPECT_EQ(links_of("Rc A00007\x80\x81"), (std::vector<double>{-310, -200}));
  EXPECT_DOUBLE_EQ(field_of("RCHDR", "RH_NO", Usual(1.0), "RHTOTAMT"), 500);
  const std::string n = narration("Rc A00007\x80\x81");
  EXPECT_NE(n.find(" Bill Nos. 1SA-" + bills[0].voucher + "(Re. 10.00) Dt. " + util::DTOC2(bills[0].date) + ", 1SA-"),
            std::string::npos)
      << n;
  EXPECT_NE(n.find("(Rebate Allowed 10.00)"), std::string::npos) << n;
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});

  // Again: no second link, the same amounts.
  RepairLog again("Receipt Reposting");
  const ReceiptRepostResult r2 = repost_receipts(kOctFirst, kOctLast, again);
  ASSERT_TRUE(r2) << r2.stopped;
  EXPECT_EQ(r2.links_made, 0);
  EXPECT_EQ(links_of("Rc A00007\x80\x81").size(), 2u);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});

  // A changed bill row moves its link and its bill's settled total.
  change("RCDTL2", "RD2_SR", "A00007", {{"RD2AMTRECD", Usual(250.0)}});
  RepairLog third("Receipt Reposting");
  const ReceiptRepostResult r3 = repost_receipts(kOctFirst, kOctLast, third);
  ASSERT_TRUE(r3) << r3.stopped;
  EXPECT_EQ(r3.links_changed, 1);
  EXPECT_EQ(links_of("Rc A00007\x80\x81"), (std::vector<double>{-260, -200}));
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(ReceiptsSample, AReceiptLineAnotherStationHoldsIsLeftWhole) {
  rt::SettingGuard<int> quick(&rt::RunSettings::lock_tries, 1);
  change("CUSTOMER", "CU_CD", "C00001", {{"CUACISNO", Usual("C00001")}});
  append("RCHDR", {{"RHSEQNO", Usual(2.0)},
                   {"RHDATE", Usual(Date::from_ymd(2025, 10, 16))},
                   {"RHCASHAC", Usual(cash())},
                   {"RHTOTAMT", Usual(80.0)}});
  append("RCDTL1", {{"RD1SEQNO", Usual(2.0)},
                    {"RD1TYPE", Usual("O")},
                    {"RD1SR", Usual("A")},
                    {"RD1RCPTNO", Usual(8.0)},
                    {"RD1CUCODE", Usual("C00003")},
                    {"RD1AMTRECD", Usual(-80.0)}});
  {
    OtherStation other(company_.folder, "RCDTL1", "RD1_SR", "A00008");
    ASSERT_TRUE(other.held());
    RepairLog log("Receipt Reposting");
    const ReceiptRepostResult r = repost_receipts(kOctFirst, kOctLast, log);
    ASSERT_TRUE(r) << r.stopped;
    EXPECT_EQ(r.skipped, 1);
  }
  EXPECT_TRUE(voucher("Rc A00008").empty());
  EXPECT_DOUBLE_EQ(field_of("RCDTL1", "RD1_SR", Usual("A00008"), "RD1AMTRECD"), -80);
  // Once free, the line on account posts to the code it names.
  RepairLog log("Receipt Reposting");
  ASSERT_TRUE(repost_receipts(kOctFirst, kOctLast, log));
  EXPECT_EQ(voucher("Rc A00008"), (std::map<std::string, double>{{"C00003", 80}, {util::trim(cash()), -80}}));
  EXPECT_NE(narration("Rc A00008\x80\x81").find(" on A/c."), std::string::npos);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST(ReceiptNarration, HowTheMoneyCame) {
  const Date d = Date::from_ymd(2025, 10, 1);
  EXPECT_EQ(receipt_opening(true, "123", d, "State Bank"), "Cash received against ");
  EXPECT_EQ(receipt_opening(false, "123456", d, "State Bank "),
            "Cheque No. 123456 Dt." + d.dtoc() + " of State Bank recd against ");
  EXPECT_EQ(receipt_opening(false, "", d, "State Bank"), "Bank State Bank recd against ");
  EXPECT_EQ(receipt_opening(false, "", d, ""), " recd against ");
}

}  // namespace
}  // namespace quim::maintenance::reposting
