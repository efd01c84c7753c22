// Voucher headers, bill links, the bank ledger, day-book designs and the
// registers beside the books.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "data/accounting/addresses.h"
#include "data/accounting/books.h"
#include "data/filesystem.h"
#include "data/accounting/registers.h"
#include "data/accounting/tables.h"
#include "util/dates.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"

namespace {

using namespace quim;
using namespace quim::data::accounting;
using rt::Symbol;
using rt::Usual;
using test::AccountingTables;
using test::number;
using test::text;
using test::ymd;

TEST_F(AccountingTables, VoucherHeadersKeepTheirNarrationApartFromTheLines) {
  make({"VHEADER", "GLPART"});
  auto v = open<VHEADER>("VH_SR");
  const std::string long_text = "Cheque dishonoured by the bank on presentation, charges debited";
  ASSERT_TRUE(v->UPDATERECORD(true, "JV ", "000001", ymd(2024, 4, 1), "R-1", {}, 500, "R12", long_text));
  EXPECT_EQ(util::rtrim(v->VHNARRATION()), long_text);
  // No narration given: the stored one stays; an empty one removes it.
  ASSERT_TRUE(v->UPDATERECORD(false, "JV ", "000001", ymd(2024, 4, 2), "R-1", {}, 600, "R12", std::nullopt));
  EXPECT_EQ(util::rtrim(v->VHNARRATION()), long_text);
  EXPECT_DOUBLE_EQ(number(*v, "VHAMOUNT"), 600);
  // DELETEPART leaves the narrations of the voucher's lines.
  auto parts = open<GLPART>("GP_SR");
  ASSERT_TRUE(parts->PUTPART("JV", "000001", "\x80\x80", "line"));
  ASSERT_TRUE(v->DELETEPART());
  EXPECT_EQ(v->VHNARRATION(), "");
  EXPECT_EQ(util::rtrim(parts->GETPART("JV", "000001", "\x80\x80")), "line");
  ASSERT_TRUE(v->UPDATERECORD(false, "JV ", "000001", ymd(2024, 4, 2), "R-1", {}, 600, "R12", std::string()));
  EXPECT_EQ(v->VHNARRATION(), "");
  v->CLOSE();
}

TEST_F(AccountingTables, BillLinksAddUpAdjustmentsAndPostDatedCheques) {
  make({"LINK"});
  auto l = open<LINK>("LINK_SR");
  // Settling line SS/000010 item (128,129): an account adjustment of 100 and a bill of 40.
  ASSERT_TRUE(l->UPDATERECORD(true, "SS ", "000010", "\x80\x81", "", "R12", "", 100));
  ASSERT_TRUE(l->UPDATERECORD(true, "SS ", "000010", "\x80\x81", "SS ", "000004", "\x80\x80", 40));
  EXPECT_DOUBLE_EQ(l->FILLADJUSTAMT("SS", "000010"), 60);
  EXPECT_DOUBLE_EQ(l->FILLADJUSTAMT("SS", "000099"), 0);
  ASSERT_TRUE(l->SEEKWITHLINKED("SS", "000010", "\x80\x81", "SS", "000004", "\x80\x80"));
  EXPECT_EQ(l->get(Symbol("LINKEDREFNO")).str(), "SS -000004");
  EXPECT_DOUBLE_EQ(l->get(Symbol("LINKCRAMOUNT")).as_double(), 40);
  EXPECT_DOUBLE_EQ(l->get(Symbol("LINKDRAMOUNT")).as_double(), 0);
  EXPECT_FALSE(l->SEEKWITHLINKED("SS", "000010", "\x80\x81", "SS", "000005", "\x80\x80"));
  l->GOTOP();
  EXPECT_EQ(l->get(Symbol("LINKEDREFNO")).str(), "A/c:R12  ");

  // Bill JV/000004 is settled by a received post-dated cheque and a receipt.
  ASSERT_TRUE(l->UPDATERECORD(true, "Rp ", "000012", "\x80\x80", "SS ", "000004", "\x80\x80", 1000));
  ASSERT_TRUE(l->UPDATERECORD(true, "CR ", "000013", "\x80\x80", "SS ", "000004", "\x80\x80", 500));
  rt::Array cheques;
  EXPECT_DOUBLE_EQ(l->GETPDCAMT("SS", "000004", "\x80\x80", cheques), 1000);
  ASSERT_EQ(cheques.size(), 1u);
  EXPECT_DOUBLE_EQ(l->GETPDCAMT("SS", "000009", "\x80\x80", cheques), 0);
  EXPECT_TRUE(cheques.empty());
}

TEST_F(AccountingTables, TheBankLedgerCountsClearedEntriesAndCarriesTheRest) {
  make({"BLEDGER"});
  auto b = open<BLEDGER>("BGL_ACB");
  for (auto [series, voucher, day, cleared, amount] :
       std::vector<std::tuple<const char*, const char*, int, int, double>>{
           {"BP ", "000001", 5, 0, -100},    // not cleared
           {"BP ", "000002", 6, 8, -200},    // cleared in March
           {"BP ", " 00003", 1, 2, -50},     // carried from last year
           {"CB ", " 00004", 1, 2, 25},      // carried, of the cash book
           {"BP ", "000005", 20, 40, -70}})  // cleared in April
    test::add(*b, {{"GLVTSERIES", Usual(series)},
                   {"GLVHNO", Usual(voucher)},
                   {"GLDATE", Usual(ymd(2024, 3, day))},
                   {"GLBDATE", cleared ? Usual(ymd(2024, 3, 1) + (cleared - 1)) : Usual(rt::Date())},
                   {"GLACISNO", Usual("B1")},
                   {"GLAMOUNT", Usual(amount)}});
  EXPECT_DOUBLE_EQ(b->GETREPBAL("B1", ymd(2024, 3, 31)), -200 + 25);
  EXPECT_DOUBLE_EQ(b->GETREPBAL("B1", ymd(2024, 4, 30)), -200 + 25 - 70);

  data::InitArgs next;
  next.file = Usual(folder_.path("NEXT.DBF"));
  ASSERT_TRUE(b->COPYSTRUCTURE(Usual(folder_.path("NEXT.DBF"))));
  auto n = data::open_table<BLEDGER>(next);
  test::add(*n, {{"GLVTSERIES", Usual("\x80\x80")}, {"GLDATE", Usual(ymd(2024, 3, 3))}});
  ASSERT_TRUE(b->TRANSFERDATATONEWTBL(*n, ymd(2024, 3, 31)));
  std::vector<std::string> carried;
  for (n->SETORDER(Usual(0L)), n->GOTOP(); !n->EOF_(); n->SKIP(1)) carried.push_back(text(*n, "GLVHNO"));
  EXPECT_EQ(carried, (std::vector<std::string>{"      ", " 00001", " 00005"}));

  struct Case {
    const char* series;
    const char* voucher;
    const char* reference;
    bool print_numbers;
    const char* narration;
    const char* expected;
  } const cases[] = {
      {"1SS", "000123", "", true, "", "1SS-000123"},
      {"1SS", "000123", "", false, "", "1SS       "},
      {"1SS", "000123", "INV/2024/0457", false, "", "INV/2024/0"},
      {"1CC", "240305", "", true, "Cash Sales", "1CC-240305"},
      {"1CC", "240305", "C00012", true, "Sales Invoice No. C00012", "1CC-C00012"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(voucher_number_to_print(c.series, c.voucher, c.reference, ymd(2024, 3, 5), c.narration, c.print_numbers, 10),
              c.expected)
        << c.series << " " << c.voucher << " " << c.narration;
}

TEST_F(AccountingTables, DayBookDesignsAnswerTheirSettingsAndWidenOldFiles) {
  make({"BKTYPE", "BKDETAIL"});
  auto b = open<BKTYPE>("BK_NM");
  test::add(*b, {{"BKISNO", Usual("CB")}, {"BKNAME", Usual("Cash Book")}, {"BKTYPE", Usual("C")},
                 {"BKACISNO", Usual("C1")}, {"BKVTSERIES", Usual("CR ,CP ")}, {"BKPAGESKIP", Usual(false)}});
  test::add(*b, {{"BKISNO", Usual("JV")}, {"BKNAME", Usual("Journal")}, {"BKTYPE", Usual("J")},
                 {"BKACISNO", Usual("C1")}, {"BKVTSERIES", Usual("JV ")}, {"BKPRNACLEN", Usual(30L)}});
  Usual cash = b->BKTYPEINFO("CB");
  ASSERT_TRUE(cash.is_array());
  EXPECT_EQ(util::trim(cash.as_array()[3].str()), "C1");
  EXPECT_TRUE(cash.as_array()[6].as_logic());  // a cash book skips pages
  EXPECT_EQ(util::trim(b->BKTYPEINFO("JV").as_array()[3].str()), "JV");
  EXPECT_TRUE(b->BKTYPEINFO("J").is_nil());
  EXPECT_TRUE(b->BKTYPEINFO("XX").is_nil());
  EXPECT_EQ(b->INDEXORD(), 1);  // the caller's order
  EXPECT_EQ(b->BKTYPECOLINFO("JV").as_array().size(), 26u);

  ASSERT_TRUE(b->POSTCHANGE(Usual(rt::Array{test::col("BKISNO", "C", 2)}), Usual()));
  std::vector<long> widths;
  for (b->GOTOP(); !b->EOF_(); b->SKIP(1)) widths.push_back(static_cast<long>(number(*b, "BKPRNACLEN")));
  EXPECT_EQ(widths, (std::vector<long>{40, 30}));

  auto d = open<BKDETAIL>("BD_SR");
  ASSERT_TRUE(d->APPENDRECORD("CB", "01", "S", "", 9, "D", "C", "Debtors", 12, ""));
  ASSERT_TRUE(d->SEEK(Usual("CB01")));
  EXPECT_DOUBLE_EQ(number(*d, "BDSCISNO"), 9);
}

TEST_F(AccountingTables, RegistersAnswerTheirAccessesAndPendingMarks) {
  make({"ACCOUNT", "PDCHDR", "PDCDTL", "IDETAIL", "FBTMAST", "FBTAC", "DEPDTL", "DLYEXHDR"});
  std::vector<data::CatalogueEntry> marks{{"POSTDUE", "2"}};
  ASSERT_TRUE(data::check_tables(marks, false));
  settings_.set("PRINTVNO", Usual(true));

  rt::Ref<data::DBFSERVER> cheques = data::create_table(Symbol("PDCHDRDETAIL"));
  ASSERT_TRUE(cheques && cheques->USED());
  EXPECT_NE(cheques->full_name().find("PDCHDR.DBF"), std::string::npos);  // the view opens the cheque file
  test::add(*cheques, {{"PDCAMTRECD", Usual(10000.0)}, {"PDCINTR", Usual(100.0)}, {"PDCREBATE", Usual(50.0)}});
  EXPECT_DOUBLE_EQ(cheques->get(Symbol("AMTCREDIT")).as_double(), 9950);
  EXPECT_EQ(cheques->get(Symbol("PDCACNAME")).str(), "");  // no account server given

  rt::Ref<data::DBFSERVER> bills = data::create_table(Symbol("PDCDTL"));
  test::add(*bills, {{"PD2BILLSR", Usual("1SS")}, {"PD2BILLNO", Usual(7L)}});
  EXPECT_EQ(bills->get(Symbol("BILLNO")).str(), "1SS-000007");

  rt::Ref<data::DBFSERVER> lines = data::create_table(Symbol("IDETAIL"));
  test::add(*lines, {{"IDBALANCE", Usual(10000.0)}, {"IDDAYS", Usual(30L)}, {"IDRATE", Usual(18.0)},
                     {"IDGLSERIES", Usual("JV ")}, {"IDGLVHNO", Usual("000012")}, {"IDGLAMOUNT", Usual(-0.01)}});
  EXPECT_DOUBLE_EQ(lines->get(Symbol("PRODUCT")).as_double(), 300000);
  EXPECT_NEAR(lines->send(Symbol("INTEREST"), {Usual("A")}).as_double(), 147.9452, 1e-4);
  EXPECT_DOUBLE_EQ(lines->send(Symbol("INTEREST"), {Usual("M")}).as_double(), 1800);
  EXPECT_EQ(lines->get(Symbol("VOUCHERNOTOPRINT")).str(), "JV -000012");
  EXPECT_EQ(lines->send(Symbol("GLPREFIX"), {}).str(), "To");

  // Account names come from the account server the view's user gives it.
  data::InitArgs by_code;
  by_code.order = Usual("AC_SR");
  rt::Ref<data::DBFSERVER> a = data::create_table(Symbol("ACCOUNT"), by_code);
  test::add(*a, {{"ACISNO", Usual("E1")}, {"ACNAME", Usual("VEHICLES")}, {"ACCURBAL", Usual(-300.0)}});
  rt::Ref<data::DBFSERVER> heads = data::create_table(Symbol("FBTAC"));
  test::add(*heads, {{"FBTCODE", Usual(3L)}, {"FBTACISNO", Usual("E1")}});
  test::add(*heads, {{"FBTCODE", Usual(3L)}, {"FBTACISNO", Usual("E9")}});
  heads->set(Symbol("OACCOUNT"), Usual(a));
  heads->GOTO(1);
  EXPECT_EQ(util::trim(heads->get(Symbol("FBTACNAME")).str()), "VEHICLES");
  EXPECT_DOUBLE_EQ(heads->get(Symbol("FBTACCURBAL")).as_double(), -300);
  heads->GOTO(2);
  EXPECT_EQ(util::trim(heads->get(Symbol("FBTACNAME")).str()), "");
  rt::Ref<data::DBFSERVER> fbt = data::create_table(Symbol("FBTMAST"));
  test::add(*fbt, {{"FBTRATE", Usual(20.0)}});
  EXPECT_DOUBLE_EQ(number(*fbt, "FBTATE"), 20);

  // Pending, finished, pending again, finished again: two finished rows.
  rt::Ref<data::DBFSERVER> due = data::create_table(Symbol("POSTDUE"));
  ASSERT_TRUE(due && due->USED());
  for (const char* state : {"P", "P", "F", "F", "P", "F"})
    EXPECT_TRUE(update_posting_status(*due, ymd(2024, 4, 1), state));
  std::string seen;
  for (due->SETORDER(Usual(0L)), due->GOTOP(); !due->EOF_(); due->SKIP(1)) seen += text(*due, "PPSR");
  EXPECT_EQ(seen, "FF");
}

}  // namespace

namespace {

using namespace quim;
using rt::Usual;
using test::col;

// Older files: the check run rebuilds them and their migration widens the
// two-character series and moves the narrations kept in the rows.
class OlderFiles : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    settings_.set("TRANSERIES", Usual("1C\\1S\\BC\\"));
    settings_.set("TRANRETSR", Usual("1o\\"));
  }
  // The values of a column in record order.
  std::vector<std::string> column(const char* table, const char* field) {
    rt::Ref<data::DBFSERVER> s = data::create_table(rt::Symbol(table));
    std::vector<std::string> out;
    for (s->SETORDER(Usual(0L)), s->GOTOP(); !s->EOF_(); s->SKIP(1)) out.push_back(util::rtrim(test::text(*s, field)));
    s->CLOSE();
    return out;
  }
  std::vector<double> numbers(const char* table, const char* field) {
    rt::Ref<data::DBFSERVER> s = data::create_table(rt::Symbol(table));
    std::vector<double> out;
    for (s->SETORDER(Usual(0L)), s->GOTOP(); !s->EOF_(); s->SKIP(1)) out.push_back(test::number(*s, field));
    s->CLOSE();
    return out;
  }
};

TEST_F(OlderFiles, SeriesAreWidenedByWholeCodes) {
  struct Case {
    const char* table;
    const char* field;
    std::vector<std::string> before, after;
  } const cases[] = {
      {"VNTYPE", "VTSERIES", {"1S", "1o", "JV", "S"}, {"1SS", "1oA", "JV", "S"}},
      {"LINK", "LINKGLSR", {"1S", "1o", "CR"}, {"1SS", "1oA", "CR"}},
      {"IDETAIL", "IDGLSERIES", {"1S", "1o", "11"}, {"1SS", "1oA", "11"}},
      {"VATDTL", "GLVTSERIES", {"1C", "BC", "PI"}, {"1CC", "BCC", "PI"}},
      {"DXIDTL", "BILLSR", {"1S", "1X"}, {"1SS", "1X"}},
      {"ITCDTL", "ITCBILLSR", {"P1", ""}, {"P1A", "A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    std::vector<std::vector<std::pair<std::string, Usual>>> rows;
    for (const std::string& v : c.before) rows.push_back({{c.field, Usual(v)}});
    folder_.make_table(std::string(c.table) + ".DBF", rt::Array{col(c.field, "C", 2)}, rows);
    make({c.table});
    EXPECT_EQ(column(c.table, c.field), c.after);
  }
}

TEST_F(OlderFiles, LedgerNarrationsMoveIntoTheNarrationTable) {
  folder_.make_table("GRLEDGER.DBF",
                     rt::Array{col("GLVTSERIES", "C", 2), col("GLVHNO", "C", 6), col("GLISNO", "C", 2),
                               col("GLREFVNO", "C", 12), col("GLPART", "C", 80)},
                     {{{"GLVTSERIES", Usual("1C")}, {"GLVHNO", Usual("000123")}, {"GLISNO", Usual("\x80\x80")},
                       {"GLREFVNO", Usual("C123")}, {"GLPART", Usual("Cash sale")}},
                      {{"GLVTSERIES", Usual("JV")}, {"GLVHNO", Usual("000001")}, {"GLISNO", Usual("\x80\x80")}}});
  folder_.make_table("VHEADER.DBF",
                     rt::Array{col("VHVTSERIES", "C", 3), col("VHNO", "C", 6), col("VHPART", "C", 100)},
                     {{{"VHVTSERIES", Usual("JV ")}, {"VHNO", Usual("000001")}, {"VHPART", Usual("Year end")}}});
  make({"GRLEDGER", "VHEADER"});
  EXPECT_EQ(column("GRLEDGER", "GLVTSERIES"), (std::vector<std::string>{"1CC", "JV"}));
  EXPECT_EQ(column("GRLEDGER", "GLREFVNO"), (std::vector<std::string>{"CC000123", ""}));
  auto parts = data::open_table<data::accounting::GLPART>(test::in_order(Usual("GP_SR")));
  // The moved rows keep the keys of the old copy; two pieces of a column 80 wide.
  EXPECT_EQ(util::rtrim(parts->GETPART("1C", "000123", "\x80\x80")), "Cash sale");
  EXPECT_EQ(parts->COUNT(), 2 + 3);  // and three of the header's column 100 wide
  EXPECT_EQ(util::rtrim(parts->GETPART("JV", "000001", "  ")), "Year end");
  for (const std::string& line : folder_.log()) ADD_FAILURE() << line;
}

}  // namespace

namespace {

using namespace quim;
using rt::Usual;

TEST_F(AccountingTables, TheEmailBookGathersAccountsRepresentativesAndSalespersons) {
  make({"ACADDRES"});
  ASSERT_TRUE(data::check_tables({{"MSR", "2"}}, false));
  folder_.make_table("SPMAS.DBF", rt::Array{test::col("SPCODE", "C", 5), test::col("SPNAME", "C", 30),
                                            test::col("SPEMAIL", "C", 40)},
                     {{{"SPCODE", Usual("S1")}, {"SPNAME", Usual("SALES ONE")}, {"SPEMAIL", Usual("one@x.in")}}});
  rt::Ref<data::DBFSERVER> reps = data::create_table(rt::Symbol("MSR"));
  test::add(*reps, {{"MRCODE", Usual("M1")}, {"MRNAME", Usual("REP")}, {"MREMAIL", Usual("rep@x.in")}});
  reps->CLOSE();
  auto book = open<data::accounting::ACADDRES>();
  test::add(*book, {{"ACISNO", Usual("R1")}, {"ACPERSON", Usual("ZED")}, {"ACEMAIL", Usual("zed@x.in")}});
  test::add(*book, {{"ACISNO", Usual("R2")}, {"ACPERSON", Usual("AMY")}});  // no address: left out
  test::add(*book, {{"ACISNO", Usual("R3")}, {"ACEMAIL", Usual("none@x.in")}});

  rt::Array rows, selection;
  book->fill_email_book(rows, selection);
  std::vector<std::string> codes;
  for (std::size_t i = 1; i <= selection.size(); ++i) codes.push_back(util::trim(selection[i].as_array()[1].str()));
  EXPECT_EQ(codes, (std::vector<std::string>{"R3", "R1", "M1", "S1"}));  // by person, then representatives, salespersons
  EXPECT_EQ(rows[4].as_array()[4].str(), "");                           // a salesperson has no station

  // Shown: the ticks the user leaves mark the entries.
  data::file_system_services().pick_files = [](const data::FilePick& p) -> std::optional<std::vector<bool>> {
    std::vector<bool> marks(p.rows.size(), false);
    marks[1] = true;
    return marks;
  };
  ASSERT_TRUE(book->pick_from_email_book(rows, selection));
  EXPECT_TRUE(selection[2].as_array()[2].as_logic());
  EXPECT_FALSE(selection[1].as_array()[2].as_logic());
  data::file_system_services().pick_files = nullptr;
}

}  // namespace

namespace {

TEST_F(OlderFiles, ChequeBillsGetItemNumbersAndTheirOldRebates) {
  make({"PDCHDR", "LINK", "GRLEDGER"});
  rt::Ref<data::DBFSERVER> cheques = data::create_table(rt::Symbol("PDCHDR"));
  test::add(*cheques, {{"PDCSR", Usual("Rp ")}, {"PDCSEQNO", Usual(12L)}, {"PDCPRESENT", Usual(false)}});
  test::add(*cheques, {{"PDCSR", Usual("Rp ")}, {"PDCSEQNO", Usual(13L)}, {"PDCPRESENT", Usual(true)}});
  cheques->CLOSE();
  auto links = data::open_table<data::accounting::LINK>(test::in_order(Usual("LINK_SR")));
  ASSERT_TRUE(links->UPDATERECORD(true, "Rp ", "000012", "", "1SS", "000001", "\x80\x80", 10));
  ASSERT_TRUE(links->UPDATERECORD(true, "Rp ", "000013", "", "1SS", "000002", "\x80\x80", 20));
  links->CLOSE();
  folder_.make_table("PDCDTL.DBF",
                     rt::Array{col("PD2SEQNO", "N", 6), col("PD2BILLSR", "C", 2), col("PD2IREBATE", "N", 8, 2),
                               col("PD2NTR", "N", 8, 2)},
                     {{{"PD2SEQNO", Usual(12L)}, {"PD2BILLSR", Usual("1S")}, {"PD2IREBATE", Usual(1.5)}},
                      {{"PD2SEQNO", Usual(13L)}, {"PD2BILLSR", Usual("1o")}, {"PD2NTR", Usual(2.0)}},
                      {{"PD2SEQNO", Usual(12L)}, {"PD2BILLSR", Usual("1X")}},
                      {{"PD2SEQNO", Usual(12L)}, {"PD2BILLSR", Usual("1S")}}});
  make({"PDCDTL"});
  EXPECT_EQ(column("PDCDTL", "PD2SR"), (std::vector<std::string>{"Rp", "Rp", "Rp", "Rp"}));
  EXPECT_EQ(column("PDCDTL", "PD2ISNO"), (std::vector<std::string>{"\x80\x80", "\x80\x80", "\x80\x81", "\x80\x82"}));
  EXPECT_EQ(column("PDCDTL", "PD2BILLSR"), (std::vector<std::string>{"1SS", "1oA", "1X", "1SS"}));
  EXPECT_EQ(numbers("PDCDTL", "PD2REBATE"), (std::vector<double>{1.5, 0, 0, 0}));
  EXPECT_EQ(numbers("PDCDTL", "PD2INTR"), (std::vector<double>{0, 2, 0, 0}));
  // The pending cheque's links go (they are posted again); the presented one's stay.
  EXPECT_EQ(column("LINK", "LINKGLVN"), (std::vector<std::string>{"000013"}));
}

}  // namespace
