// The import-file writers on a small company: the conventions, the masters
// and the payment voucher against golden files, the cash book, the invoice
// postings and the receipts line by line, and every output through xmllint.
#include <gtest/gtest.h>

#include <algorithm>

#include "accounting/interchange/tallyledger.h"
#include "data/inventory/parties/receipts.h"
#include "support/fault_loop.h"
#include "tally_support.h"

namespace quim::test {
namespace {

namespace ix = accounting::interchange;

bool has(const std::vector<std::string>& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}
long count(const std::vector<std::string>& lines, const std::string& l) {
  return std::count(lines.begin(), lines.end(), l);
}
std::string golden(const char* name) { return read_bytes(std::string(QUIM_TEST_DATA) + "/" + name); }

// ---- conventions ----------------------------------------------------------------------------

TEST(TallyText, ValuesAreEscapedConvertedAndCleaned) {
  struct Case {
    std::string in, text;
  } cases[] = {
      {"Asha & Sons", "Asha &amp; Sons"},
      {"<5%> \"x\" 'y'", "&lt;5%&gt; &quot;x&quot; &apos;y&apos;"},
      {"plain", "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(ix::tally_text(c.in), c.text) << c.in;
  // Latin-1 bytes become UTF-8; ASCII stays; controls but tab, CR and LF go.
  EXPECT_EQ(ix::tally_utf8("Caf\xE9"), "Caf\xC3\xA9");
  EXPECT_EQ(ix::tally_utf8(std::string("a\x01" "b\x1A" "c\td\r\n\x7F\x85", 12)), "abc\td\r\n");
}

TEST(TallyText, AmountsDatesAndNames) {
  struct Amount {
    double v;
    const char* text;
  } amounts[] = {{-1500, "-1500.00"}, {250.5, "250.50"}, {0, "0.00"}, {-0.004, "0.00"}, {12345678.005, "12345678.01"}};
  for (const Amount& a : amounts) EXPECT_EQ(ix::tally_amount(a.v), a.text) << a.v;
  EXPECT_EQ(ix::tally_date(ymd(2024, 4, 5)), "20240405");
  EXPECT_EQ(ix::tally_number(57), "57");
  EXPECT_EQ(ix::tally_number(12.5), "12.5");
  // The masters trim first (a removed last character keeps its blank); the
  // vouchers remove first and trim after.
  struct Name {
    const char *stored, *master, *ledger;
  } names[] = {
      {"Sales & Returns", "Sales  Returns", "Sales  Returns"},
      {"Stock &", "Stock ", "Stock"},
      {"  Asha's (N) ", "Ashas N", "Ashas N"},
      {"A.B. Traders, Pune", "A.B. Traders, Pune", "A.B. Traders, Pune"},
  };
  for (const Name& n : names) {
    EXPECT_EQ(ix::master_name(n.stored), n.master) << n.stored;
    EXPECT_EQ(ix::ledger_name(n.stored), n.ledger) << n.stored;
  }
}

TEST(TallyNames, VoucherTypesAndPrefixesBySeries) {
  const std::string J = ix::kJournalPrefix, G = ix::kGeneralPrefix;
  struct Case {
    const char* series;
    const char* type;
    std::string prefix;
  } cases[] = {
      {"JV ", "Journal", J},   {"PY ", "Payment", G},  {"WD ", "Payment", ""},  {"DP ", "Receipt", G},
      {"RC ", "Receipt", G},   {"Rc ", "Receipt", G},  {"SA ", "Sales", G},     {"1SS", "Sales", G},
      {"CC ", "Sales", G},     {"SO ", "Sales", G},    {"1PP", "Purchase", G},  {"SI ", "Purchase", G},
      {"CB ", "Journal", ""},  {"So ", "Journal", G},  {"Si ", "Journal", G},   {"XY ", "Journal", ""},
      {"CN ", "Journal", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ix::GETVHNAME(c.series), c.type) << c.series;
    EXPECT_EQ(ix::RTNVREMOTEID(c.series), c.prefix) << c.series;
  }
  for (const std::string& p : {J, G, std::string(ix::kReceiptPrefix)}) EXPECT_EQ(p.size(), 37u);
  EXPECT_NE(J, G);
  EXPECT_NE(G, std::string(ix::kReceiptPrefix));
}

TEST(TallyNames, LedgerParentsFirstRuleWins) {
  struct Case {
    const char *group, *parent, *bill_wise;
  } cases[] = {
      {"SALES AND PURCHASES", "Sales Accounts", "No"}, {"PURCHASES", "Purchase Accounts", "No"},
      {"SUNDRY DEBTORS NORTH", "Sundry Debtors", "Yes"}, {"Customers", "Sundry Debtors", "Yes"},
      {"SUPPLIERS", "Sundry Creditors", "Yes"},        {"creditors", "Sundry Creditors", "Yes"},
      {"PURCHASE", "PURCHASE", "No"},                  {"", "", "No"},
  };
  for (const Case& c : cases) {
    const ix::LedgerParent p = ix::ledger_parent(c.group);
    EXPECT_EQ(p.parent, c.parent) << c.group;
    EXPECT_EQ(p.bill_wise, c.bill_wise) << c.group;
  }
}

TEST(TallyRun, FollowUpAndFileNamesBySeries) {
  using F = ix::SeriesFollowUp;
  struct Case {
    const char* series;
    F follow;
  } cases[] = {{"Rc ", F::Receipts}, {"RC ", F::Invoices}, {"DP ", F::Invoices},     {"SA ", F::Invoices},
               {"1SS", F::Invoices}, {"PY ", F::None}, {"JV ", F::None},     {"So ", F::Invoices},
               {"Pt ", F::Invoices}, {"CB ", F::None}, {"1PP", F::Invoices}, {"CN ", F::None}};
  for (const Case& c : cases) EXPECT_EQ(ix::tally_follow_up(c.series), c.follow) << c.series;
  EXPECT_EQ(ix::tally_series_file_name("Rc "), "Rc _QmTrn.xml");
  EXPECT_EQ(ix::tally_series_file_name("S/A"), "S_A_QmTrn.xml");
  EXPECT_EQ(ix::tally_series_file_name("..\\"), "____QmTrn.xml");
  EXPECT_EQ(ix::tally_file_path("  C:\\TALLY ", "QuimMas.xml"), "/TALLY/QuimMas.xml");
}

// ---- masters -----------------------------------------------------------------------------------

class TallyMasters : public TallyBooks {
 protected:
  void SetUp() override {
    TallyBooks::SetUp();
    settings_.closing_stock_schedule = 2;
    schedule(1, "Sales & Returns", "T", 0, "I");
    schedule(2, "Stock &", "B", 9, "A");
    schedule(3, "SUNDRY DEBTORS (NORTH)", "B", 1, "S");
    account("A1", "  Asha's & Co.", 3, -1500);
    account("A2", "Sales", 1, 250.5);
    account("A3", "Stock", 2);
    account("A4", "Orphan", 77);
    address("A1", {{"ACPAN", Usual("ABCDE1234F")}, {"ACTIN", Usual("TIN 1")}, {"ACDESC", Usual(" VAT <5%> & more ")}});
  }
  std::string masters() {
    ix::TallyFile f;
    ix::TALLYEXPSTART(f, "All Masters", "Import Data", settings_.company);
    ix::write_tally_masters(f, settings_, ix::load_tally_schedules(), accounts());
    ix::TALLYEXPEND(f);
    return f.bytes();
  }
};

TEST_F(TallyMasters, MatchTheGoldenFileAndAreTheSameOnASecondRun) {
  const std::string first = masters();
  EXPECT_EQ(first, golden("masters.xml"));
  EXPECT_EQ(masters(), first);
  EXPECT_EQ(xmllint_bytes_problem(co_.path(""), first), "");
}

TEST_F(TallyMasters, AFailedWriteAnywhereLeavesTheOlderFileAndIsNoSuccess) {
  const std::string out = co_.path("out");
  std::filesystem::create_directories(out);
  const std::string file = out + "/QuimMas.xml";
  ix::TallyExportRequest r;
  r.path = out;
  r.settings = settings_;
  const std::string fresh = golden("masters.xml");
  FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  const long faulted = for_each_fault(
      faults, [&] { std::ofstream(file, std::ios::binary | std::ios::trunc) << "older"; },
      [&] {
        const ix::TallyExportResult got = ix::run_tally_export(r);
        if (!got.ok()) {
          EXPECT_NE(got.errors[0].find(file), std::string::npos) << got.errors[0];
        }
        return got.ok();
      },
      [&](const FaultRun& run) {
        expect_old_or_new(run, file, std::string("older"), [&](const std::string& b) { return b == fresh; }, {});
      });
  EXPECT_GT(faulted, 0);
}

TEST_F(TallyMasters, AnEmptyCompanyHasTheEnvelopeAndTheCurrencyOnly) {
  test::Company empty;
  empty.make({"SCHEDULE", "ACCOUNT"});
  const std::vector<std::string> lines = crlf_lines(masters());
  EXPECT_EQ(lines.size(), 13u + 12u + 4u);
  EXPECT_EQ(count(lines, "<TALLYMESSAGE xmlns:UDF=\"TallyUDF\">"), 1);
}

// ---- vouchers ----------------------------------------------------------------------------------

class TallyVouchers : public TallyBooks {
 protected:
  void SetUp() override {
    TallyBooks::SetUp();
    account("S1", "Mehta Traders", 5);
    account("CASH", "Cash In Hand", 6);
    account("BANK", "State Bank", 6);
    account("K1", "O'Brien & Co", 5);
    address("S1", {{"ACDESC", Usual("Creditor")}});
  }
};

TEST_F(TallyVouchers, APaymentMatchesTheGoldenFile) {
  header("PY ", "000012", ymd(2024, 4, 15), "  Paid to Mehta & sons ");
  line("PY ", "000012", " 1", ymd(2024, 4, 15), "S1", -500);
  line("PY ", "000012", " 2", ymd(2024, 4, 15), "CASH", 500);
  ix::TallyFile f;
  ix::TALLYEXPSTART(f, "Vouchers", "Import Data", settings_.company);
  EXPECT_EQ(ix::EXPORTTRANSACTIONS(f, "PY ", settings_, accounts()), 1);
  ix::TALLYEXPEND(f);
  EXPECT_EQ(f.bytes(), golden("payment.xml"));
}

TEST_F(TallyVouchers, EntriesPutTheDebitsFirstAndThePartyIsTheFirstLine) {
  // Cash first: the party is the cash account, the entries keep their order
  // by sign; a zero line has no sign line and stays among the debits.
  header("PY ", "000013", ymd(2024, 4, 15));
  line("PY ", "000013", " 1", ymd(2024, 4, 15), "CASH", 500);
  line("PY ", "000013", " 2", ymd(2024, 4, 15), "S1", -500);
  line("PY ", "000013", " 3", ymd(2024, 4, 15), "K1", 0);
  const auto lines = written([&](ix::TallyFile& f) { ix::EXPORTTRANSACTIONS(f, "PY ", settings_, accounts()); });
  EXPECT_TRUE(has(lines, "  <PARTYLEDGERNAME>Cash In Hand</PARTYLEDGERNAME>"));
  std::vector<std::string> names;
  for (const std::string& l : lines)
    if (l.rfind("   <LEDGERNAME>", 0) == 0) names.push_back(l);
  EXPECT_EQ(names, (std::vector<std::string>{"   <LEDGERNAME>Mehta Traders</LEDGERNAME>",
                                             "   <LEDGERNAME>OBrien  Co</LEDGERNAME>",
                                             "   <LEDGERNAME>Cash</LEDGERNAME>"}));
  EXPECT_EQ(count(lines, "   <ISDEEMEDPOSITIVE>Yes</ISDEEMEDPOSITIVE>") +
                count(lines, "   <ISDEEMEDPOSITIVE>No</ISDEEMEDPOSITIVE>"),
            2);
}

TEST_F(TallyVouchers, RangeSkipsHeadersWhereverTheyFallAndContraRenamesTheType) {
  header("PY ", "000001", ymd(2024, 5, 2));  // after the range
  header("PY ", "000002", ymd(2024, 4, 20));
  header("PY ", "000003", ymd(2024, 3, 31));  // before it
  header("PY ", "000004", ymd(2024, 4, 1));
  line("PY ", "000002", " 1", ymd(2024, 4, 20), "BANK", 100);
  line("PY ", "000004", " 1", ymd(2024, 4, 1), "S1", -100);
  header("DP ", "000001", ymd(2024, 4, 3));
  line("DP ", "000001", " 1", ymd(2024, 4, 3), "CASH", 100);
  header("WD ", "000001", ymd(2024, 4, 3));
  header("JV ", "000001", ymd(2024, 4, 3));
  const auto acc = accounts();
  const auto py = written([&](ix::TallyFile& f) { EXPECT_EQ(ix::EXPORTTRANSACTIONS(f, "PY ", settings_, acc), 2); });
  std::vector<std::string> numbers, types;
  for (const std::string& l : py) {
    if (l.rfind("<VOUCHERNUMBER>", 0) == 0) numbers.push_back(l);
    if (l.rfind("<VOUCHERTYPENAME>", 0) == 0) types.push_back(l);
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"<VOUCHERNUMBER>PY -000002</VOUCHERNUMBER>",
                                               "<VOUCHERNUMBER>PY -000004</VOUCHERNUMBER>"}));
  EXPECT_EQ(types, (std::vector<std::string>{"<VOUCHERTYPENAME>Contra</VOUCHERTYPENAME>",
                                             "<VOUCHERTYPENAME>Payment</VOUCHERTYPENAME>"}));
  EXPECT_EQ(count(py, std::string("<VOUCHER REMOTEID=\"") + ix::kGeneralPrefix +
                          "PY -000002\" VCHTYPE= \"Payment\" ACTION=\"Create\">"),
            1);
  const auto dp = written([&](ix::TallyFile& f) { ix::EXPORTTRANSACTIONS(f, "DP ", settings_, acc); });
  EXPECT_TRUE(has(dp, "<VOUCHERTYPENAME>Contra</VOUCHERTYPENAME>"));
  EXPECT_TRUE(has(dp, std::string("<VOUCHER REMOTEID=\"") + ix::kGeneralPrefix +
                          "DP -000001\" VCHTYPE= \"Receipt\" ACTION=\"Create\">"));
  // A voucher without lines: empty party, no entries.
  const auto wd = written([&](ix::TallyFile& f) { ix::EXPORTTRANSACTIONS(f, "WD ", settings_, acc); });
  EXPECT_TRUE(has(wd, "<VOUCHER REMOTEID=\"WD -000001\" VCHTYPE= \"Payment\" ACTION=\"Create\">"));
  EXPECT_TRUE(has(wd, "  <PARTYLEDGERNAME></PARTYLEDGERNAME>"));
  EXPECT_FALSE(has(wd, "  <ALLLEDGERENTRIES.LIST>"));
  const auto jv = written([&](ix::TallyFile& f) { ix::EXPORTTRANSACTIONS(f, "JV ", settings_, acc); });
  EXPECT_TRUE(has(jv, std::string("<GUID>") + ix::kJournalPrefix + "JV -000001</GUID>"));
  // No voucher in the range: nothing at all.
  settings_.from = settings_.upto = ymd(2024, 6, 1);
  EXPECT_TRUE(written([&](ix::TallyFile& f) { ix::EXPORTTRANSACTIONS(f, "PY ", settings_, acc); }).empty());
}

TEST_F(TallyVouchers, TheCashBookGroupsLinesByDateAndNumber) {
  line("CB ", "000007", " 1", ymd(2024, 4, 2), "CASH", -50, "", "Tea & snacks");
  line("CB ", "000007", " 2", ymd(2024, 4, 2), "S1", 50);
  line("CB ", "000008", " 1", ymd(2024, 4, 2), "K1", 20);
  line("CB ", "000009", " 1", ymd(2024, 5, 1), "K1", 20);  // after the range
  const auto lines = written([&](ix::TallyFile& f) { EXPECT_EQ(ix::EXPORTTRANSACTIONS(f, "CB ", settings_, accounts()), 2); });
  EXPECT_TRUE(has(lines, " <VOUCHER REMOTEID=\"CB 000007\" VCHTYPE=\"Journal\" ACTION=\"Create\">"));
  EXPECT_TRUE(has(lines, "  <VOUCHERNUMBER>7</VOUCHERNUMBER>"));
  EXPECT_TRUE(has(lines, "  <ALTERID>8</ALTERID>"));
  EXPECT_TRUE(has(lines, "  <PARTYLEDGERNAME>Cash</PARTYLEDGERNAME>"));
  EXPECT_TRUE(has(lines, "  <PARTYLEDGERNAME>OBrien  Co</PARTYLEDGERNAME>"));
  EXPECT_TRUE(has(lines, "  <Narration>Tea &amp; snacks</Narration>"));
  EXPECT_TRUE(has(lines, "  <GUID>CB 000008</GUID>"));
  for (const std::string& l : lines) EXPECT_EQ(l.find("BILLTYPE"), std::string::npos) << l;
}

// ---- invoice postings -------------------------------------------------------------------------------

class TallyInvoices : public TallyBooks {
 protected:
  void SetUp() override {
    TallyBooks::SetUp();
    account("K1", "Kumar & Sons", 3, 0, 30);
    account("SALE", "Sales 12%", 1);
    account("CASH", "Cash", 6);
    address("K1", {{"ACADDRESS1", Usual(" 12, M.G. Road ")}, {"ACADDRESS3", Usual("Pune-1")}, {"ACDESC", Usual("Dealer")}});
    address("SALE", {{"ACADDRESS2", Usual("only the second line")}});
  }
};

TEST_F(TallyInvoices, ASalesInvoiceWithItsPartyEntriesAndFooter) {
  line("1SS", "000045", " 1", ymd(2024, 4, 10), "K1", -1120);
  line("1SS", "000045", " 2", ymd(2024, 4, 10), "SALE", 1120);
  const auto lines = written([&](ix::TallyFile& f) { EXPECT_EQ(ix::EXPORTTRANS(f, "1SS", settings_, accounts()), 1); });
  const std::string G = ix::kGeneralPrefix;
  const std::vector<std::string> head(lines.begin(), lines.begin() + 25);
  EXPECT_EQ(head, (std::vector<std::string>{
                      "<TALLYMESSAGE xmlns:UDF=\"TallyUDF\">",
                      "<VOUCHER REMOTEID=\"" + G + "1SS00000045\" VCHTYPE= \"Sales\" ACTION=\"Create\">",
                      "  <ADDRESS.LIST>",
                      "   <ADDRESS>12, M.G. Road  Pune1</ADDRESS>",
                      "  </ADDRESS.LIST>",
                      "  <ISOPTIONAL>No</ISOPTIONAL>",
                      "  <USEFORGAINLOSS>No</USEFORGAINLOSS>",
                      "  <USEFORCOMPOUND>No</USEFORCOMPOUND>",
                      "  <NARRATION>Sales Invoice No.1SS-000045</NARRATION>",
                      "  <VOUCHERTYPENAME>Sales</VOUCHERTYPENAME>",
                      "  <DATE>20240410</DATE>",
                      "  <EFFECTIVEDATE>20240410</EFFECTIVEDATE>",
                      "  <ISCANCELLED>No</ISCANCELLED>",
                      "  <USETRACKINGNUMBER>No</USETRACKINGNUMBER>",
                      "  <ISPOSTDATED>No</ISPOSTDATED>",
                      "  <ISINVOICE>No</ISINVOICE>",
                      "  <DIFFACTUALQTY>No</DIFFACTUALQTY>",
                      "  <VOUCHERNUMBER>000045</VOUCHERNUMBER>",
                      "  <PARTYNAME>Kumar  Sons</PARTYNAME>",
                      "  <PARTYLEDGERNAME>Kumar  Sons</PARTYLEDGERNAME>",
                      "  <ASPAYSLIP>No</ASPAYSLIP>",
                      "  <GUID>" + G + "00000045</GUID>",
                      "  <ALTERID>45</ALTERID>",
                      " <ALLLEDGERENTRIES.LIST>",
                      "  <REMOVEZEROENTRIES>No</REMOVEZEROENTRIES>",
                  }));
  EXPECT_EQ(slice(lines, "  <BILLALLOCATIONS.LIST>", "  </BILLALLOCATIONS.LIST>"),
            (std::vector<std::string>{"  <BILLALLOCATIONS.LIST>", "   <NAME>1SS000045</NAME>",
                                      "   <BILLTYPE>New Ref</BILLTYPE>", "   <BILLCREDITPERIOD>30 Days</BILLCREDITPERIOD>",
                                      "   <AMOUNT>-1120.00</AMOUNT>", "  </BILLALLOCATIONS.LIST>"}));
  EXPECT_EQ(count(lines, "  <BILLALLOCATIONS.LIST>"), 1);
  EXPECT_TRUE(has(lines, " <TAXCLASSIFICATIONNAME>Dealer</TAXCLASSIFICATIONNAME>"));
  EXPECT_TRUE(has(lines, "  <LEDGERNAME>Sales 12</LEDGERNAME>"));
  const std::vector<std::string> footer = slice(lines, " <UDF:BUYERNAME.LIST DESC=\"`BUYERNAME`\" ISLIST=\"YES\">", "</VOUCHER>");
  EXPECT_EQ(footer, (std::vector<std::string>{
                        " <UDF:BUYERNAME.LIST DESC=\"`BUYERNAME`\" ISLIST=\"YES\">",
                        "   <UDF:BUYERNAME DESC=\"`BUYERNAME`\">Asha  Sons</UDF:BUYERNAME>",
                        "   </UDF:BUYERNAME.LIST>",
                        "   <UDF:BUYERSSALESTAXNO.LIST DESC=\"`BUYERSSALESTAXNO`\" ISLIST=\"YES\">",
                        "   <UDF:BUYERSSALESTAXNO DESC=\"`BUYERSSALESTAXNO`\">27AAA/123</UDF:BUYERSSALESTAXNO>",
                        "   </UDF:BUYERSSALESTAXNO.LIST>",
                        "   <UDF:DUEDATEOFPYMT.LIST DESC=\"`DUEDATEOFPYMT`\" ISLIST=\"YES\">",
                        "     <UDF:DUEDATEOFPYMT DESC=\"`DUEDATEOFPYMT`\"> 30 Days</UDF:DUEDATEOFPYMT>",
                        "   </UDF:DUEDATEOFPYMT.LIST>",
                        "   <UDF:DATETIMEOFINVOICE.LIST DESC=\"`DATETIMEOFINVOICE`\" ISLIST=\"YES\">",
                        "     <UDF:DATETIMEOFINVOICE DESC=\"`DATETIMEOFINVOICE`\">Apr 10,2024</UDF:DATETIMEOFINVOICE>",
                        "   </UDF:DATETIMEOFINVOICE.LIST>",
                        "   <UDF:DATETIMEOFREMOVAL.LIST DESC=\"`DATETIMEOFREMOVAL`\" ISLIST=\"YES\">",
                        "     <UDF:DATETIMEOFREMOVAL DESC=\"`DATETIMEOFREMOVAL`\">Apr 10,2024</UDF:DATETIMEOFREMOVAL>",
                        "   </UDF:DATETIMEOFREMOVAL.LIST>",
                        "   <UDF:BASEPARTYNAME.LIST DESC=\"`BASEPARTYNAME`\" ISLIST=\"YES\">",
                        "     <UDF:BASEPARTYNAME DESC=\"`BASEPARTYNAME`\">Kumar  Sons</UDF:BASEPARTYNAME>",
                        "   </UDF:BASEPARTYNAME.LIST>",
                        "</VOUCHER>",
                    }));
}

TEST_F(TallyInvoices, NumbersByTypeCashPartiesAndReceiptSeries) {
  line("1SS", "000046", " 1", ymd(2024, 4, 11), "K1", -10, "INV/123");
  line("1SS", "000047", " 1", ymd(2024, 4, 12), "CASH", -10);
  line("1SS", "000047", " 2", ymd(2024, 4, 12), "SALE", 10);
  line("1PP", "000048", " 1", ymd(2024, 4, 12), "CASH", 10, "B-77");
  line("RC ", "000049", " 1", ymd(2024, 4, 13), "K1", 10, "R/5");
  line("RC ", "000049", " 2", ymd(2024, 4, 13), "CASH", -10, "R/5");
  const auto acc = accounts();
  const auto ss = written([&](ix::TallyFile& f) { EXPECT_EQ(ix::EXPORTTRANS(f, "1SS", settings_, acc), 2); });
  EXPECT_TRUE(has(ss, "  <VOUCHERNUMBER>123</VOUCHERNUMBER>"));
  EXPECT_TRUE(has(ss, "  <ALTERID>INV/123</ALTERID>"));
  EXPECT_EQ(count(ss, "  <PARTYNAME>Cash Sales</PARTYNAME>"), 1);
  EXPECT_EQ(count(ss, "  <LEDGERNAME>Cash Sales</LEDGERNAME>"), 1);
  EXPECT_TRUE(has(ss, "     <UDF:BASEPARTYNAME DESC=\"`BASEPARTYNAME`\">Cash Sales</UDF:BASEPARTYNAME>"));
  // The cash account has no address row: no address list.
  EXPECT_EQ(count(ss, "  <ADDRESS.LIST>"), 1);
  const auto pp = written([&](ix::TallyFile& f) { ix::EXPORTTRANS(f, "1PP", settings_, acc); });
  EXPECT_TRUE(has(pp, "  <ISINVOICE>Yes</ISINVOICE>"));
  EXPECT_TRUE(has(pp, "  <VOUCHERNUMBER>48</VOUCHERNUMBER>"));
  EXPECT_TRUE(has(pp, "  <PARTYNAME>Cash Purchase</PARTYNAME>"));
  const auto rc = written([&](ix::TallyFile& f) { ix::EXPORTTRANS(f, "RC ", settings_, acc); });
  EXPECT_TRUE(has(rc, "  <VOUCHERTYPENAME>Receipt</VOUCHERTYPENAME>"));
  EXPECT_TRUE(has(rc, "   <BILLTYPE>Agst Ref</BILLTYPE>"));
  EXPECT_TRUE(has(rc, "  <VOUCHERNUMBER>5</VOUCHERNUMBER>"));
  EXPECT_TRUE(has(rc, "  <LEDGERNAME>Cash</LEDGERNAME>"));
  EXPECT_FALSE(has(rc, " <TAXCLASSIFICATIONNAME>Dealer</TAXCLASSIFICATIONNAME>"));
  for (const std::string& l : rc) EXPECT_EQ(l.find("UDF:"), std::string::npos) << l;
}

// ---- receipts -------------------------------------------------------------------------------------

class TallyReceipts : public TallyBooks {
 protected:
  void SetUp() override {
    TallyBooks::SetUp();
    account("K", "Kamal & Co.", 3, 0, 30);
    account("C", "Cash", 6);
    account("REB", "Rebate Allowed", 7);
    account("INT", "Interest Received", 8);
  }
};

TEST_F(TallyReceipts, OneReceiptWithRebateInterestAndTwoBills) {
  receipt(57, ymd(2024, 4, 9), "C", 1000);
  receipt_line(57, "B", "A", 3, "K", 1000, 20, 5);
  receipt_bill("A", 3, "SA ", 12, "000012", " 1", 600, 0, 10);
  receipt_bill("A", 3, "SA ", 345, "000345", " 1", 400);
  line("SA ", "000012", " 1", ymd(2024, 3, 1), "K", -600);
  line("SA ", "000345", " 1", ymd(2024, 3, 2), "K", -400);
  ix::ReceiptExport e;
  const auto lines = written([&](ix::TallyFile& f) {
    e = ix::EXPTALLYRECEIPT(settings_.from, settings_.upto, f, settings_, accounts());
  });
  EXPECT_EQ(e.written, 1);
  EXPECT_TRUE(e.without_lines.empty());
  const std::string id = std::string(ix::kReceiptPrefix) + "00000057";
  const std::vector<std::string> head(lines.begin(), lines.begin() + 19);
  EXPECT_EQ(head, (std::vector<std::string>{
                      "<TALLYMESSAGE xmlns:UDF=\"TallyUDF\">",
                      " <VOUCHER REMOTEID=\"" + id + "\" VCHTYPE=\"Receipt\" ACTION=\"Create\">",
                      "  <ISOPTIONAL>No</ISOPTIONAL>",
                      "  <USEFORGAINLOSS>No</USEFORGAINLOSS>",
                      "  <USEFORCOMPOUND>No</USEFORCOMPOUND>",
                      "  <VOUCHERTYPENAME>Receipt</VOUCHERTYPENAME>",
                      "  <DATE>20240409</DATE>",
                      "  <EFFECTIVEDATE>20240409</EFFECTIVEDATE>",
                      "  <ISCANCELLED>No</ISCANCELLED>",
                      "  <USETRACKINGNUMBER>No</USETRACKINGNUMBER>",
                      "  <ISPOSTDATED>No</ISPOSTDATED>",
                      "  <ISINVOICE>No</ISINVOICE>",
                      "  <DIFFACTUALQTY>No</DIFFACTUALQTY>",
                      "  <VOUCHERNUMBER>57</VOUCHERNUMBER>",
                      "  <PARTYLEDGERNAME>Kamal  Co.</PARTYLEDGERNAME>",
                      "  <NARRATION>Received amount against SA -000012 Int.:10.00  SA -000345 </NARRATION>",
                      "  <ASPAYSLIP>No</ASPAYSLIP>",
                      "  <GUID>" + id + "</GUID>",
                      "  <ALTERID>57</ALTERID>",
                  }));
  const std::vector<std::string> rest(lines.begin() + 19, lines.end());
  EXPECT_EQ(rest, (std::vector<std::string>{
                      "  <ALLLEDGERENTRIES.LIST>",
                      "   <REMOVEZEROENTRIES>No</REMOVEZEROENTRIES>",
                      "   <ISDEEMEDPOSITIVE>No</ISDEEMEDPOSITIVE>",
                      "   <LEDGERFROMITEM>No</LEDGERFROMITEM>",
                      "   <LEDGERNAME>Kamal  Co.</LEDGERNAME>",
                      "   <AMOUNT>1015.00</AMOUNT>",
                      "     <BILLALLOCATIONS.LIST>",
                      "       <NAME>SA -000012</NAME>",
                      "       <BILLTYPE>Agst Ref</BILLTYPE>",
                      "       <BILLCREDITPERIOD> 30</BILLCREDITPERIOD>",
                      "       <AMOUNT>    600.00</AMOUNT>",
                      "     </BILLALLOCATIONS.LIST>",
                      "     <BILLALLOCATIONS.LIST>",
                      "       <NAME>SA -000345</NAME>",
                      "       <BILLTYPE>Agst Ref</BILLTYPE>",
                      "       <BILLCREDITPERIOD> 30</BILLCREDITPERIOD>",
                      "       <AMOUNT>    400.00</AMOUNT>",
                      "     </BILLALLOCATIONS.LIST>",
                      "  </ALLLEDGERENTRIES.LIST>",
                      "  <ALLLEDGERENTRIES.LIST>",
                      "   <REMOVEZEROENTRIES>No</REMOVEZEROENTRIES>",
                      "   <ISDEEMEDPOSITIVE>YES</ISDEEMEDPOSITIVE>",
                      "   <LEDGERFROMITEM>No</LEDGERFROMITEM>",
                      "   <LEDGERNAME>Rebate Allowed</LEDGERNAME>",
                      "   <AMOUNT>-20.00</AMOUNT>",
                      "  </ALLLEDGERENTRIES.LIST>",
                      "  <ALLLEDGERENTRIES.LIST>",
                      "   <REMOVEZEROENTRIES>No</REMOVEZEROENTRIES>",
                      "   <ISDEEMEDPOSITIVE>No</ISDEEMEDPOSITIVE>",
                      "   <LEDGERFROMITEM>No</LEDGERFROMITEM>",
                      "   <LEDGERNAME>Interest Received</LEDGERNAME>",
                      "   <AMOUNT>5.00</AMOUNT>",
                      "  </ALLLEDGERENTRIES.LIST>",
                      "  <ALLLEDGERENTRIES.LIST>",
                      "   <REMOVEZEROENTRIES>No</REMOVEZEROENTRIES>",
                      "   <ISDEEMEDPOSITIVE>Yes</ISDEEMEDPOSITIVE>",
                      "   <LEDGERFROMITEM>No</LEDGERFROMITEM>",
                      "   <LEDGERNAME>Cash</LEDGERNAME>",
                      "   <AMOUNT>-1000.00</AMOUNT>",
                      "  </ALLLEDGERENTRIES.LIST>",
                      " </VOUCHER>",
                      "</TALLYMESSAGE>",
                  }));
}

TEST_F(TallyReceipts, OpeningBillsOnAccountLinesAndHeadersWithoutLines) {
  // An opening bill (voucher number starting with a blank) is named in the
  // narration by the end of its ledger line's narration.
  receipt(60, ymd(2024, 4, 10), "C", 100);
  receipt_line(60, "B", "A", 4, "K", 100);
  receipt_bill("A", 4, "OB ", 7, " 00007", " 1", 100);
  line("OB ", " 00007", " 1", ymd(2024, 3, 31), "K", -100, "", "Opening bill 2023/OB991  ");
  // A header without lines, then one on account: the first takes nothing
  // from the second.
  receipt(61, ymd(2024, 4, 11), "C", 50);
  receipt(62, ymd(2024, 4, 12), "C", 70);
  receipt_line(62, "O", "A", 5, "K", 70);
  receipt(63, ymd(2024, 5, 1), "C", 10);  // after the range
  ix::ReceiptExport e;
  const auto lines = written([&](ix::TallyFile& f) {
    e = ix::EXPTALLYRECEIPT(settings_.from, settings_.upto, f, settings_, accounts());
  });
  EXPECT_EQ(e.written, 3);
  EXPECT_EQ(e.without_lines, std::vector<long>{61});
  EXPECT_TRUE(has(lines, "  <NARRATION>Received amount against OB -/OB991 </NARRATION>"));
  EXPECT_TRUE(has(lines, "       <NAME>OB -000007</NAME>"));
  EXPECT_EQ(count(lines, "  <NARRATION>Received amount against </NARRATION>"), 2);
  EXPECT_EQ(count(lines, "  <PARTYLEDGERNAME></PARTYLEDGERNAME>"), 1);
  EXPECT_EQ(count(lines, "   <LEDGERNAME>Kamal  Co.</LEDGERNAME>"), 2);
  EXPECT_EQ(count(lines, "     <BILLALLOCATIONS.LIST>"), 1);
  // A range that runs backwards writes nothing.
  const auto none = written([&](ix::TallyFile& f) {
    EXPECT_EQ(ix::EXPTALLYRECEIPT(settings_.upto, settings_.from, f, settings_, accounts()).written, 0);
  });
  EXPECT_TRUE(none.empty());
}

// ---- the run ------------------------------------------------------------------------------------

class TallyRunFiles : public TallyVouchers {
 protected:
  ix::TallyExportRequest request(const std::string& folder) {
    ix::TallyExportRequest r;
    r.path = folder;
    r.masters = true;
    r.vouchers = true;
    r.series = {{"JV ", false, "JOURNAL"}, {"PY ", true, "PAYMENTS"}, {"Rc ", true, "RECEIPTS"}};
    r.settings = settings_;
    return r;
  }
  void SetUp() override {
    TallyVouchers::SetUp();
    header("PY ", "000012", ymd(2024, 4, 15), "Paid");
    line("PY ", "000012", " 1", ymd(2024, 4, 15), "S1", -500);
    line("PY ", "000012", " 2", ymd(2024, 4, 15), "CASH", 500);
    receipt(1, ymd(2024, 4, 9), "CASH", 10);
    receipt_line(1, "O", "A", 1, "K1", 10);
    receipt(2, ymd(2024, 4, 9), "CASH", 10);
  }
};

TEST_F(TallyRunFiles, WritesTheMastersAndOneFilePerChosenSeries) {
  const std::string out = co_.path("out");
  std::filesystem::create_directories(out);
  ix::TallyExportRequest req = request(out);
  req.series.push_back({"RC ", true, "CASH RECEIPTS"});  // a file of its own beside "Rc "
  const ix::TallyExportResult r = ix::run_tally_export(req);
  ASSERT_TRUE(r.ok()) << ix::tally_export_summary(r);
  EXPECT_EQ(r.written, (std::vector<std::string>{out + "/QuimMas.xml", out + "/PY _QmTrn.xml", out + "/Rc _QmTrn.xml",
                                                 out + "/RC _QmTrn.xml"}));
  EXPECT_EQ(r.receipts_without_lines, std::vector<long>{2});
  for (const std::string& f : r.written) EXPECT_EQ(xmllint_problem(f), "") << f;
  const std::vector<std::string> rc = crlf_lines(read_bytes(out + "/Rc _QmTrn.xml"));
  EXPECT_EQ(count(rc, "<ENVELOPE>"), 1);
  EXPECT_EQ(count(rc, "<TALLYMESSAGE xmlns:UDF=\"TallyUDF\">"), 2);
  // Nothing but the four files: no temporary file stays behind.
  long files = 0;
  for (const auto& e : std::filesystem::directory_iterator(out)) files += e.is_regular_file();
  EXPECT_EQ(files, 4);
}

TEST_F(TallyRunFiles, AFolderThatIsNotThereIsAnErrorNamingEachFile) {
  const std::string out = co_.path("missing");
  const ix::TallyExportResult r = ix::run_tally_export(request(out));
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.written.empty());
  ASSERT_EQ(r.errors.size(), 3u);
  EXPECT_NE(r.errors[0].find(out + "/QuimMas.xml"), std::string::npos) << r.errors[0];
  EXPECT_NE(r.errors[2].find("Rc _QmTrn.xml"), std::string::npos) << r.errors[2];
  ix::TallyExportRequest blank = request("   ");
  const ix::TallyExportResult refused = ix::run_tally_export(blank);
  ASSERT_EQ(refused.errors.size(), 1u);
  EXPECT_FALSE(ix::tally_export_problem(blank).empty());
}

TEST_F(TallyRunFiles, AnUnreadableTableLeavesTheOlderFileAsItWas) {
  const std::string out = co_.path("out");
  std::filesystem::create_directories(out);
  std::ofstream(out + "/PY _QmTrn.xml", std::ios::binary) << "older";
  // A damaged header table: its file cut short.
  std::filesystem::resize_file(co_.path("VHEADER.DBF"), 40);
  ix::TallyExportRequest r = request(out);
  r.masters = false;
  const ix::TallyExportResult got = ix::run_tally_export(r);
  EXPECT_FALSE(got.ok());
  EXPECT_EQ(read_bytes(out + "/PY _QmTrn.xml"), "older");
  ASSERT_FALSE(got.errors.empty());
  EXPECT_NE(got.errors[0].find("PY _QmTrn.xml"), std::string::npos) << got.errors[0];
  EXPECT_NE(got.errors[0].find("VHEADER"), std::string::npos) << got.errors[0];
}

}  // namespace
}  // namespace quim::test
