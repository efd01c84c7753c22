// The document-header tables: sales-type and purchase-type invoice headers,
// cash-counter rows, VAT-invoice numbers and credit/debit-note headers. Their
// layouts and keys, the values they compute, the ledger line code of a cash
// memo, and the migrations after a change of structure.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/inventory/documents/cashdtl.h"
#include "data/inventory/documents/crdrhdr.h"
#include "data/inventory/documents/invhdr.h"
#include "data/inventory/documents/pinvhdr.h"
#include "data/inventory/parties/customer.h"
#include "data/inventory/parties/supplier.h"
#include "data_inventory/inventory_support.h"
#include "platform/runtime/symbol.h"
#include "settings/vxconst.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::data::inventory;
using rt::Array;
using rt::Symbol;
using rt::Usual;
using test::col;

using Values = std::vector<std::pair<std::string, Usual>>;

void add(data::DBFSERVER& s, const Values& values) {
  ASSERT_TRUE(s.APPEND());
  for (const auto& [f, v] : values) s.FIELDPUT(Usual(Symbol(f)), v);
  ASSERT_TRUE(s.COMMITANDUNLOCK());
}

std::string text(data::DBFSERVER& s, const char* field) {
  return util::rtrim(s.FIELDGET(Usual(Symbol(field))).str());
}
double number(data::DBFSERVER& s, const char* field) { return s.FIELDGET(Usual(Symbol(field))).as_double(); }

rt::Date date(int d, int m, int y) { return rt::Date::from_ymd(y, m, d); }

std::string structure_text(data::DBFSERVER& s) {
  std::string out;
  Array st = s.DBSTRUCT();
  for (std::size_t i = 1; i <= st.size(); ++i) {
    Array r = st[i].as_array();
    if (!out.empty()) out += ',';
    out += r[1].str() + ' ' + r[2].str() + std::to_string(r[3].as_long()) + '.' + std::to_string(r[4].as_long());
  }
  return out;
}

int record_length(data::DBFSERVER& s) {
  int n = 1;
  Array st = s.DBSTRUCT();
  for (std::size_t i = 1; i <= st.size(); ++i) n += static_cast<int>(st[i].as_array()[3].as_long());
  return n;
}

// ---- layouts and keys -----------------------------------------------------------------

const char* const kSales =
    "LOCCODE C2.0,SERIES C1.0,NO N6.0,DATE D8.0,CASHCR C1.0,ORDERNO C10.0,ORDATE D8.0,ORDRCPTD D8.0,BANK C30.0,"
    "DRAFTNO C10.0,DRAFTDAT D8.0,TRANS C30.0,MTRNO C20.0,MTRDATE D8.0,STOCKIST C7.0,CASES N5.0,LOOSECS N3.0,"
    "NETAMT F12.2,FREIGHT F10.2,OCTROI F8.2,DISCOUNT F8.4,DISC1 F6.2,DISC2 F5.2,DUEDATE D8.0,TXSEQNO C7.0,"
    "OTHADJ F10.2,SPCODE C5.0,PERMITNO C20.0,CASHAMT F12.2,DISCTPR F7.4,CASHDT D8.0,CDISCRT F6.2,CDISCON F12.2,"
    "URCODE C5.0,TIME C5.0,PRINTED L1.0,DDNO C10.0,DDDT D8.0,DDBANK C30.0,POSTING L1.0,CRDRSR C1.0,CRDRNO N6.0";

// The sales list with its column prefix, with or without the posting column.
std::string sales_fields(const std::string& prefix, bool posting) {
  std::string out;
  for (const std::string& f : util::STRARRAYFROMSTRING(kSales, ",")) {
    if (!posting && f.rfind("POSTING", 0) == 0) continue;
    if (!out.empty()) out += ',';
    out += prefix + f;
  }
  return out;
}

const char* const kPurchase =
    "PISERIES C1.0,PILOCCODE C2.0,PISEQNO N6.0,PIDATE D8.0,PIINVNO C20.0,PIINVDATE D8.0,PISPCD C7.0,PICASH L1.0,"
    "PINETAMT F12.2,PITAXAMT F10.2,PIFREIGHT F10.2,PIDISCOUNT F7.3,PIOTHADJ F10.2,PIDUEDATE D8.0,PIPACKNO C10.0,"
    "PIPACKDATE D8.0,PIORDNO C10.0,PIORDDT D8.0,PIGRNO C20.0,PIGRDATE D8.0,PICASES N5.0,PILOOSECS N3.0,"
    "PIPMNAME C10.0,PIPERMITNO C20.0,PICRDRSR C1.0,PICRDRNO N6.0,%PIURCODE C5.0,PITIME C5.0,PIPRINTED L1.0,"
    "PITRANS C30.0,PITXSEQNO C7.0";

std::string purchase_fields(bool posting) {
  std::string s = kPurchase;
  s.replace(s.find('%'), 1, posting ? "PIPOSTING L1.0," : "");
  return s;
}

const char* const kNoteHead =
    "CHSERIES C1.0,CHSEQNO N6.0,CHDATE D8.0,CHREFNO C20.0,CHPOSTING L1.0,CHADJ L1.0,CHREFDATE D8.0,"
    "CHREPLDATE D8.0,CHSTOCKIST C7.0,CHSICMSR C1.0,CHSICMNO N6.0,CHNETAMT F10.2,CHREPLBAL F10.2,CHPHSEQNO N6.0,"
    "CHRTTYPE C1.0,CHGRNO C20.0,CHGRDATE D8.0,CHTRANS C30.0,CHPMNAME C10.0,CHURCODE C5.0,CHTIME C5.0,"
    "CHPRINTED L1.0,";
const char* const kNoteMid = "CHLOCCODE C2.0,CHSSR C1.0,CHCASES N5.0,CHLOOSECS N3.0,CHREMARK C255.0,";
const char* const kNoteTail = "CHSICMSERI C1.0,CHPHSSR C1.0";

struct Shape {
  const char* klass;
  const char* prefix;
  const char* file;
  const char* index;
  int record_length;
  std::string fields;
  const char* tags;  // TAG=KEY|...
};

std::vector<Shape> shapes() {
  const std::string si_tags = "SERIES+PADL(SINO,6,'0')";
  return {
      {"SIHDR", "2", "2SIHDR.DBF", "2SIHDR.CDX", 376, sales_fields("SI", false),
       "SI_NO=SISERIES+PADL(SINO,6,'0')|SI_ST=SISTOCKIST+DTOS(SIDATE)|SI_DT=DTOS(SIDATE)+SISERIES+STR(SINO,6)"},
      {"CMHDR", "2", "2CMHDR.DBF", "2CMHDR.CDX", 376, sales_fields("CM", false),
       "CM_NO=CMSERIES+PADL(CMNO,6,'0')|CM_ST=CMSTOCKIST+DTOS(CMDATE)|CM_DT=DTOS(CMDATE)+CMSERIES+STR(CMNO,6)"},
      {"SI2HDR", "2", "2SI2HDR.DBF", "2SI2HDR.CDX", 376, sales_fields("SI", false),
       "S2_NO=SISERIES+PADL(SINO,6,'0')|S2_ST=SISTOCKIST+DTOS(SIDATE)|S2_DT=DTOS(SIDATE)+SISERIES+STR(SINO,6)"},
      {"TOHDR", "2", "2TOHDR.DBF", "2TOHDR.CDX", 377, sales_fields("SI", true),
       "TO_NO=SISERIES+PADL(SINO,6,'0')|TO_ST=SISTOCKIST+DTOS(SIDATE)|TO_DT=DTOS(SIDATE)+SISERIES+STR(SINO,6)"},
      {"PIHDR", "2", "2PIHDR.DBF", "2PIHDR.CDX", 268, purchase_fields(false),
       "PI_NO=PISERIES+PadL(PISEQNO,6,'0')|PI_DT=DTOS(PIDATE)+PISERIES+STR(PISEQNO,6)|"
       "PI_SUP=PISPCD+PADL(UPPER(ALLTRIM(PIINVNO)),20,'0')"},
      {"TIHDR", "2", "2TIHDR.DBF", "2TIHDR.CDX", 269, purchase_fields(true),
       "TI_NO=PISERIES+PadL(PISEQNO,6,'0')|TI_DT=DTOS(PIDATE)+PISERIES+STR(PISEQNO,6)|"
       "TI_SUP=PISPCD+PADL(UPPER(ALLTRIM(PIINVNO)),20,'0')"},
      {"CASHDTL", "", "CASHDTL.DBF", "CASHDTL.CDX", 12, "INVNO C10.0,RECFLAG L1.0", "CI_DT=INVNO|CI_RE=RECFLAG"},
      {"VINVHDR", "2", "2VINVHDR.DBF", "2VINVHDR.CDX", 297,
       "VIHVTSR C2.0,VIHVTSSR C1.0,VIHVHNO N6.0,VIHVATNO N6.0,VIHVATAMT F10.2,VIHMRPNO N6.0,VIHMRPAMT F10.2,"
       "VIHTXSEQNO C255.0",
       "VIH_NO=VIHVTSR+VIHVTSSR+PADL(VIHVHNO,6,'0')|VIH_VNO=VIHVTSSR+PadL(VIHVATNO,6,'0')|"
       "VIH_MNO=VIHVTSSR+PadL(VIHMRPNO,6,'0')"},
      {"CRDRHDR", "2", "2CRDRHDR.DBF", "2CRDRHDR.CDX", 449,
       std::string(kNoteHead) + "CHTXSEQNO C7.0," + kNoteMid + kNoteTail,
       "CH_NO=CHSERIES+CHSSR+PADL(CHSEQNO,6,\"0\")|CH_ST=CHSTOCKIST+DTOS(CHDATE)|"
       "CH_DT=DTOS(CHDATE)+CHSERIES+CHSSR+STR(CHSEQNO,6)"},
      {"CR2HDR", "2", "2CR2HDR.DBF", "2CR2HDR.CDX", 449,
       std::string(kNoteHead) + kNoteMid + "CHTXSEQNO C7.0," + kNoteTail,
       "Ch2_no=CHSERIES+CHSSR+PADL(CHSEQNO,6,\"0\")|Ch2_st=CHSTOCKIST+DTOS(CHDATE)|"
       "Ch2_dt=DTOS(CHDATE)+CHSERIES+CHSSR+STR(CHSEQNO,6)"},
  };
}

TEST(DocumentHeaders, EachTableIsCreatedThroughTheCatalogueWithItsLayoutAndKeys) {
  test::InventoryFolder folder;
  const bool reader = std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") == 0;
  for (const Shape& sh : shapes()) {
    SCOPED_TRACE(sh.klass);
    ASSERT_TRUE(data::check_tables({{sh.klass, sh.prefix}}, false));
    EXPECT_TRUE(folder.exists(sh.file));
    EXPECT_TRUE(folder.exists(sh.index));
    rt::Ref<data::DBFSERVER> s = data::create_table(Symbol(sh.klass));
    ASSERT_TRUE(s && s->USED());
    EXPECT_EQ(structure_text(*s), sh.fields);
    EXPECT_EQ(record_length(*s), sh.record_length);
    std::string tags = sh.tags;
    for (int n = 1; !tags.empty(); ++n) {
      const auto bar = tags.find('|');
      const std::string one = tags.substr(0, bar);
      tags = bar == std::string::npos ? "" : tags.substr(bar + 1);
      const auto eq = one.find('=');
      ASSERT_TRUE(s->SETORDER(Usual(one.substr(0, eq)))) << one;
      EXPECT_EQ(s->INDEXORD(), n) << one;
      EXPECT_EQ(rt::upper_ascii(s->INDEXKEY()), rt::upper_ascii(one.substr(eq + 1))) << one;
    }
    s->CLOSE();
    if (!reader) continue;
    const std::string cmd = "/usr/bin/python3 -c \"import sys, dbfread; t = dbfread.DBF(sys.argv[1]); "
                            "print(','.join(f.name + ' ' + f.type + str(f.length) + '.' + str(f.decimal_count) "
                            "for f in t.fields))\" " +
                            folder.path(sh.file) + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
    EXPECT_EQ(out, sh.fields + "\n");
  }
}

TEST(DocumentHeaders, TheCashMemoTableAnswersTheSalesNamesAndKeysItsOwnColumns) {
  test::InventoryFolder folder;
  folder.check({"CMHDR"});
  auto cm = data::open_table<CMHDR>();
  add(*cm, {{"SISERIES", Usual("A")}, {"SINO", Usual(45)}, {"SIDATE", Usual(date(3, 4, 2025))},
            {"SISTOCKIST", Usual("C1")}});
  cm->GOTOP();
  EXPECT_EQ(text(*cm, "CMSTOCKIST"), "C1");
  EXPECT_EQ(cm->FIELDGET(Usual("CMNO")).as_long(), 45);
  EXPECT_EQ(cm->get(Symbol("SINO")).as_long(), 45);
  EXPECT_TRUE(cm->get(Symbol("CASHMEMO")).as_logic());
  ASSERT_TRUE(cm->SETORDER(Usual("CM_DT")));
  EXPECT_EQ(cm->ORDERKEYVAL().str(), "20250403A    45");
  ASSERT_TRUE(cm->SETORDER(Usual("CM_NO")));
  EXPECT_TRUE(cm->SEEK(Usual("A000045")));
  cm->CLOSE();
}

TEST(DocumentHeaders, PurchaseSupplierKeyPadsTheTrimmedBillNumberWithZeros) {
  test::InventoryFolder folder;
  folder.check({"PIHDR"});
  auto pi = data::open_table<PIHDR>();
  add(*pi, {{"PISPCD", Usual("S001")}, {"PIINVNO", Usual(" 12/a ")}, {"PISERIES", Usual("A")}, {"PISEQNO", Usual(7)}});
  ASSERT_TRUE(pi->SETORDER(Usual("PI_SUP")));
  pi->GOTOP();
  EXPECT_EQ(pi->ORDERKEYVAL().str(), "S001   " + std::string(16, '0') + "12/A");
  ASSERT_TRUE(pi->SETORDER(Usual("PI_DT")));
  EXPECT_EQ(pi->ORDERKEYVAL().str(), std::string(8, ' ') + "A     7");
  EXPECT_EQ(pi->get(Symbol("INVSR")).str(), "P");
  pi->CLOSE();
}

// ---- computed values of the sales-type headers ---------------------------------------------

TEST(DocumentHeaders, ComputedAmountsOfTheHeaders) {
  test::InventoryFolder folder;
  folder.check({"SIHDR", "CMHDR"});
  struct Case {
    const char* klass;
    Values row;
    double cash_amount;
    const char* cash_credit;
    double bill, hdr_disc, cash_disc;
  } cases[] = {
      {"SIHDR",
       {{"SICASHCR", Usual("C")}, {"SINETAMT", Usual(1000.0)}, {"SIOTHADJ", Usual(-0.40)},
        {"SIDISCOUNT", Usual(10.0)}, {"SIDISC1", Usual(10.0)}, {"SIDISC2", Usual(10.0)},
        {"SICDISCON", Usual(1234.56)}, {"SICDISCRT", Usual(2.5)}},
       999.60, "C", 999.60, 27.1, 30.86},
      {"SIHDR", {{"SICASHCR", Usual("R")}, {"SINETAMT", Usual(1000.0)}, {"SIOTHADJ", Usual(-0.40)}}, 0, "R", 999.60, 0, 0},
      {"SIHDR", {{"SICASHCR", Usual("C")}, {"SINETAMT", Usual(1000.0)}, {"SICASHAMT", Usual(400.0)}}, 400, "C", 1000, 0, 0},
      {"CMHDR", {{"SINETAMT", Usual(500.0)}, {"SICASHAMT", Usual(300.0)}, {"SICASHCR", Usual("C")}}, 300, "R", 500, 0, 0},
      {"CMHDR", {{"SINETAMT", Usual(500.0)}, {"SICASHAMT", Usual(500.0)}, {"SICASHCR", Usual("R")}}, 500, "C", 500, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.klass) + " " + c.cash_credit);
    rt::Ref<data::DBFSERVER> s = data::create_table(Symbol(c.klass));
    ASSERT_TRUE(s && s->USED());
    add(*s, c.row);
    EXPECT_NEAR(s->get(Symbol("SICASHAMT")).as_double(), c.cash_amount, 1e-9);
    EXPECT_EQ(s->get(Symbol("SICASHCR")).str(), c.cash_credit);
    EXPECT_NEAR(s->get(Symbol("SINETBILLAMT")).as_double(), c.bill, 1e-9);
    EXPECT_NEAR(s->get(Symbol("SIHDRDISC")).as_double(), c.hdr_disc, 1e-9);
    EXPECT_NEAR(s->get(Symbol("SICASHDISCAMT")).as_double(), c.cash_disc, 1e-9);
    // The stored values stay readable by field.
    if (std::string(c.klass) == "CMHDR") EXPECT_EQ(text(*s, "SICASHCR"), text(*s, "CMCASHCR"));
    s->CLOSE();
  }
}

TEST(DocumentHeaders, LookUpsAnswerBlankWithoutTheirTablesAndReadThemWhenAttached) {
  test::InventoryFolder folder;
  folder.check({"SIHDR"});
  ASSERT_TRUE(data::check_tables({{"CUSTOMER", ""}}, false));
  auto si = data::open_table<SIHDR>();
  add(*si, {{"SISTOCKIST", Usual("C1")}, {"SILOCCODE", Usual("01")}, {"SINETAMT", Usual(100.0)}});
  si->GOTOP();
  EXPECT_EQ(si->SICUSTNAME(), "");
  EXPECT_EQ(si->get(Symbol("SICUSTSTAT")).str(), "");
  EXPECT_EQ(si->SILOCATION(), "");
  EXPECT_EQ(si->get(Symbol("SINETPAYAMT")).as_double(), 0);

  auto customers = data::open_table<CUSTOMER>(data::InitArgs{.order = Usual("CU_CD")});
  add(*customers, {{"CUCODE", Usual("C1")}, {"CUNAME", Usual("City Chemists")}, {"CUSTATION", Usual("Pune")}});
  si->set(Symbol("CUSTTBL"), Usual(rt::Ref<rt::Object>(customers)));
  EXPECT_EQ(util::rtrim(si->SICUSTNAME()), "City Chemists");
  EXPECT_EQ(util::rtrim(si->SICUSTSTAT()), "Pune");

  dbf::Table::OrderSpec by_code;
  by_code.tag = "LC_CD";
  by_code.key = "LOCCODE";
  folder.make_table("LOCATION.DBF", Array{col("LOCCODE", "C", 2), col("LOCNAME", "C", 50)},
                    {{{"LOCCODE", Usual("01")}, {"LOCNAME", Usual("Main Godown")}}}, {by_code});
  data::InitArgs a;
  a.file = Usual("LOCATION.DBF");
  auto locations = data::open_table<data::DBFSERVER>(a);
  ASSERT_TRUE(locations->SETORDER(Usual("LC_CD")));
  si->set(Symbol("LOCTBL"), Usual(rt::Ref<rt::Object>(locations)));
  EXPECT_EQ(util::rtrim(si->get(Symbol("SILOCATION")).str()), "Main Godown");

  // Codes that are not there read blank.
  add(*si, {{"SISTOCKIST", Usual("C9")}, {"SILOCCODE", Usual("09")}});
  EXPECT_EQ(util::rtrim(si->SICUSTNAME()), "");
  EXPECT_EQ(util::rtrim(si->SILOCATION()), "");
  locations->CLOSE();
  customers->CLOSE();
  si->CLOSE();
}

// A stand-in for the ledger's link table: answers FILLADJUSTAMT and keeps
// what it was asked.
class LinkStandIn final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("LINKSTANDIN").method(
        "FILLADJUSTAMT", [](rt::Object& o, std::span<const Usual> a) {
          auto& self = static_cast<LinkStandIn&>(o);
          std::string call;
          for (const Usual& x : a) call += x.str() + "|";
          self.calls.push_back(call);
          return Usual(-150.0);
        });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::vector<std::string> calls;
};

TEST(DocumentHeaders, NetPayableSetsTheLinkedAmountsAgainstTheBill) {
  test::InventoryFolder folder;
  folder.check({"SIHDR", "CMHDR"});
  auto link = rt::make_ref<LinkStandIn>();
  auto si = data::open_table<SIHDR>();
  add(*si, {{"SISERIES", Usual("B")}, {"SINO", Usual(77)}, {"SINETAMT", Usual(1000.0)}, {"SIOTHADJ", Usual(0.5)}});
  si->OLINK = Usual(rt::Ref<rt::Object>(link));
  EXPECT_NEAR(si->SINETPAYAMT(), 850.5, 1e-9);
  ASSERT_EQ(link->calls.size(), 1u);
  EXPECT_EQ(link->calls[0], "2SB|000077|\x80\x81|");
  si->CLOSE();

  // Cash memos posted one voucher a day: the voucher is the date, the line its code.
  folder.sys().WPOSTMETHOD = "D";
  auto cm = data::open_table<CMHDR>();
  add(*cm, {{"SISERIES", Usual("A")}, {"SINO", Usual(123456)}, {"SIDATE", Usual(date(9, 5, 2025))},
            {"SINETAMT", Usual(200.0)}});
  cm->OLINK = Usual(rt::Ref<rt::Object>(link));
  cm->GOTOP();
  EXPECT_NEAR(cm->SINETPAYAMT(), 50, 1e-9);
  ASSERT_EQ(link->calls.size(), 2u);
  EXPECT_EQ(link->calls[1], std::string("2CA|250509|") + char(163) + char(185) + "|");
  cm->CLOSE();
}

// ---- the ledger line code of a cash memo ---------------------------------------------------

TEST(CashMemoLineCode, FollowsTheMemoNumberAndTheDaysFirstMemo) {
  struct Case {
    long number, first;
    int code1, code2;  // 0: no code
  } cases[] = {
      {123456, 123001, 163, 185}, {5, 1, 129, 134}, {133005, 129990, 0, 0},
      {125099, 129990, 179, 228}, {100512, 99990, 234, 141}, {999999, 999999, 228, 228}, {10000, 9999, 229, 129},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const auto code = cash_memo_line_code(c.number, c.first);
    if (c.code1 == 0) {
      EXPECT_FALSE(code);
      continue;
    }
    ASSERT_TRUE(code);
    ASSERT_EQ(code->size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>((*code)[0]), c.code1);
    EXPECT_EQ(static_cast<unsigned char>((*code)[1]), c.code2);
  }
}

TEST(CashMemoLineCode, AMemoOutOfLimitIsRefusedAndTheTableIsPutBack) {
  test::InventoryFolder folder;
  folder.check({"CMHDR", "SIHDR"});
  auto cm = data::open_table<CMHDR>();
  const rt::Date day = date(2, 6, 2025);
  add(*cm, {{"SISERIES", Usual("A")}, {"SINO", Usual(133005)}, {"SIDATE", Usual(day)}});
  add(*cm, {{"SISERIES", Usual("A")}, {"SINO", Usual(129990)}, {"SIDATE", Usual(day)}});
  add(*cm, {{"SISERIES", Usual("A")}, {"SINO", Usual(0)}, {"SIDATE", Usual(date(1, 6, 2025))}});
  ASSERT_TRUE(cm->SETORDER(Usual("CM_NO")));
  cm->GOTO(1);
  EXPECT_EQ(cm->posting_line_code(), "");
  std::string refusal;
  EXPECT_EQ(cm->posting_line_code(&refusal), "");
  EXPECT_TRUE(folder.boxes().empty());  // the table itself shows nothing
  EXPECT_NE(refusal.find("Please Note Change in invoice series dated 02/06/"), std::string::npos);
  EXPECT_NE(refusal.find(" No. From 129990 To 133005"), std::string::npos);
  EXPECT_FALSE(folder.log().empty());
  EXPECT_EQ(cm->RECNO(), 1);
  EXPECT_EQ(cm->INDEXORD(), 1);  // CM_NO
  // The day's first memo: its own code.
  cm->GOTO(2);
  refusal.clear();
  EXPECT_EQ(cm->posting_line_code(&refusal), std::string("\xE4\xDB"));
  EXPECT_EQ(refusal, "");
  cm->GOTO(3);
  EXPECT_EQ(cm->posting_line_code(), "\x80\x81");
  cm->CLOSE();
  auto si = data::open_table<SIHDR>();
  add(*si, {{"SINO", Usual(133005)}, {"SIDATE", Usual(day)}});
  EXPECT_EQ(si->posting_line_code(), "\x80\x81");
  si->CLOSE();
}

// ---- cash-counter rows and VAT-invoice numbers ------------------------------------------------

TEST(CashCounter, ARowReadsTheMemoOfItsNumberInWhateverSeries) {
  test::InventoryFolder folder;
  folder.check({"CMHDR"});
  ASSERT_TRUE(data::check_tables({{"CASHDTL", ""}}, false));
  auto counter = data::open_table<CASHDTL>();
  add(*counter, {{"INVNO", Usual("000C000123")}});
  add(*counter, {{"INVNO", Usual("000C000999")}});
  counter->GOTOP();
  EXPECT_EQ(counter->invoice_number(), 123);
  EXPECT_EQ(counter->SINO(), "");
  EXPECT_EQ(counter->SICASHAMT(), 0);
  EXPECT_TRUE(counter->SIDATE().empty());

  auto cm = data::open_table<CMHDR>();
  add(*cm, {{"SISERIES", Usual("A")}, {"SINO", Usual(122)}, {"SINETAMT", Usual(10.0)}});
  add(*cm, {{"SISERIES", Usual("B")}, {"SINO", Usual(123)}, {"SINETAMT", Usual(250.0)}, {"SIOTHADJ", Usual(0.25)},
            {"SICASHAMT", Usual(250.25)}, {"SISPCODE", Usual("SP1")}, {"SIDATE", Usual(date(1, 7, 2025))}});
  ASSERT_TRUE(cm->SETORDER(Usual("CM_DT")));
  counter->OINVHDR = Usual(rt::Ref<rt::Object>(cm));
  EXPECT_EQ(counter->SINO(), "000123");
  EXPECT_NEAR(counter->SINETBILLAMT(), 250.25, 1e-9);
  EXPECT_EQ(counter->SICASHCR(), " ");  // the stored value, not the memo's computed one
  EXPECT_EQ(counter->get(Symbol("SICASHAMT")).as_double(), 250.25);
  EXPECT_EQ(util::rtrim(counter->SISPCODE()), "SP1");
  EXPECT_EQ(counter->SIDATE(), date(1, 7, 2025));
  EXPECT_EQ(text(*cm, "CMSERIES"), "B");
  EXPECT_EQ(cm->INDEXORD(), 3);  // CM_DT
  counter->SKIP();
  EXPECT_EQ(counter->SINO(), "");
  EXPECT_EQ(counter->SINETBILLAMT(), 0);
  counter->CLOSE();
  cm->CLOSE();
}

TEST(VatInvoiceNumbers, TheVoucherNumberIsTheNumberKey) {
  test::InventoryFolder folder;
  folder.check({"VINVHDR"});
  auto v = data::open_table<VINVHDR>();
  add(*v, {{"VIHVTSR", Usual("1C")}, {"VIHVTSSR", Usual("A")}, {"VIHVHNO", Usual(45)}});
  EXPECT_EQ(v->VOUCHERNO(), "1CA000045");
  EXPECT_EQ(v->get(Symbol("VOUCHERNO")).str(), v->ORDERKEYVAL().str());
  v->CLOSE();
}

TEST(VatInvoiceNumbers, TheChangeThatBringsTheSeriesFillsEveryRowOnce) {
  test::InventoryFolder folder;
  folder.sys().DEFAULTSSR = "K";
  folder.make_table("2VINVHDR.DBF", Array{col("VIHVTSR", "C", 2), col("VIHVHNO", "N", 6)},
                    {{{"VIHVTSR", Usual("2C")}, {"VIHVHNO", Usual(1)}},
                     {{"VIHVTSR", Usual("2S")}, {"VIHVHNO", Usual(2)}},
                     {{"VIHVTSR", Usual("2A")}, {"VIHVHNO", Usual(3)}}});
  folder.check({"VINVHDR"});
  EXPECT_TRUE(folder.log().empty());
  auto v = data::open_table<VINVHDR>(data::InitArgs{.order = Usual(0)});
  ASSERT_EQ(v->COUNT(), 3);
  for (v->GOTOP(); !v->EOF_(); v->SKIP()) EXPECT_EQ(text(*v, "VIHVTSSR"), "K");
  v->GOTOP();
  ASSERT_TRUE(v->RECLOCK());
  v->FIELDPUT(Usual("VIHVTSSR"), Usual("Z"));
  ASSERT_TRUE(v->COMMITANDUNLOCK());
  v->CLOSE();
  // A later change does not touch the column again.
  EXPECT_TRUE(v->POSTCHANGE(Usual(Array{Usual(Array{"VIHVTSSR", "C", 1, 0})}), {}));
  v = data::open_table<VINVHDR>(data::InitArgs{.order = Usual(0)});
  v->GOTOP();
  EXPECT_EQ(text(*v, "VIHVTSSR"), "Z");
  v->CLOSE();
}

// ---- credit/debit-note headers --------------------------------------------------------------

TEST(NoteHeaders, TheSupplierSideTakesTheCustomerSideTagNames) {
  test::InventoryFolder folder;
  folder.check({"CR2HDR"});
  auto n = data::open_table<CR2HDR>();
  struct Case {
    Usual order;
    int expect;
  } cases[] = {{Usual("  ch_dt "), 3}, {Usual(2), 2}, {Usual("CH2_NO"), 1}, {Usual("CH_ST"), 2}, {Usual("ch2_dt"), 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order.is_string() ? c.order.str() : std::to_string(c.order.as_long()));
    EXPECT_TRUE(n->SETORDER(c.order));
    EXPECT_EQ(n->INDEXORD(), c.expect);
    // The same through a late-bound call and through the base class.
    n->SETORDER(Usual(0));
    n->send(Symbol("SETORDER"), {c.order});
    EXPECT_EQ(n->INDEXORD(), c.expect);
    n->SETORDER(Usual(0));
    static_cast<data::DBFSERVER&>(*n).SETORDER(c.order);
    EXPECT_EQ(n->INDEXORD(), c.expect);
  }
  EXPECT_TRUE(n->LCR2HDR);
  n->CLOSE();
  EXPECT_EQ(supplier_note_tag(" other "), "OTHER");
}

TEST(NoteHeaders, ThePartyIsASupplierOrACustomerBySide) {
  test::InventoryFolder folder;
  folder.check({"CRDRHDR", "CR2HDR"});
  ASSERT_TRUE(data::check_tables({{"CUSTOMER", ""}, {"SUPPLIER", ""}}, false));
  auto customers = data::open_table<CUSTOMER>(data::InitArgs{.order = Usual("CU_CD")});
  add(*customers, {{"CUCODE", Usual("P1")}, {"CUNAME", Usual("Customer One")}, {"CUSTATION", Usual("Pune")}});
  auto suppliers = data::open_table<SUPPLIER>(data::InitArgs{.order = Usual("SU_CD")});
  add(*suppliers, {{"SUCODE", Usual("P1")}, {"SUNAME", Usual("Supplier One")}, {"SUSTATION", Usual("Thane")}});
  for (const char* klass : {"CRDRHDR", "CR2HDR"}) {
    SCOPED_TRACE(klass);
    rt::Ref<data::DBFSERVER> s = data::create_table(Symbol(klass));
    ASSERT_TRUE(s && s->USED());
    add(*s, {{"CHSTOCKIST", Usual("P1")}, {"CHLOCCODE", Usual("01")}});
    EXPECT_EQ(s->get(Symbol("CHCUSTNAME")).str(), "");
    EXPECT_EQ(s->get(Symbol("CHLOCATION")).str(), "");
    s->set(Symbol("CUSTTBL"), Usual(rt::Ref<rt::Object>(customers)));
    s->set(Symbol("SUPTBL"), Usual(rt::Ref<rt::Object>(suppliers)));
    const bool supplier = std::string(klass) == "CR2HDR";
    EXPECT_EQ(s->get(Symbol("LCR2HDR")).as_logic(), supplier);
    EXPECT_EQ(util::rtrim(s->get(Symbol("CHCUSTNAME")).str()), supplier ? "Supplier One" : "Customer One");
    EXPECT_EQ(util::rtrim(s->get(Symbol("CHSTATION")).str()), supplier ? "Thane" : "Pune");
    s->CLOSE();
  }
  customers->CLOSE();
  suppliers->CLOSE();
}

TEST(NoteHeaders, TheChangeThatBringsLocationAndSubSeriesFillsThem) {
  test::InventoryFolder folder;
  folder.sys().DEFLOCATION = "07";
  folder.sys().DEFAULTSSR = "K";
  folder.make_table("2CRDRHDR.DBF",
                    Array{col("CHSERIES", "C", 1), col("CHSSR", "C", 1), col("CHSEQNO", "N", 6),
                          col("CHSICMSR", "C", 1), col("CHSICMNO", "N", 6), col("CHPHSEQNO", "N", 6)},
                    {{{"CHSERIES", Usual("u")}, {"CHSSR", Usual("X")}, {"CHSEQNO", Usual(1)}},
                     {{"CHSERIES", Usual("m")}, {"CHSSR", Usual("X")}, {"CHSEQNO", Usual(2)}},
                     {{"CHSERIES", Usual("m")}, {"CHSEQNO", Usual(3)}, {"CHSICMSR", Usual("S")}, {"CHSICMNO", Usual(9)}},
                     {{"CHSERIES", Usual("C")}, {"CHSSR", Usual("Q")}, {"CHSEQNO", Usual(4)}, {"CHPHSEQNO", Usual(5)}},
                     {{"CHSERIES", Usual("e")}, {"CHSEQNO", Usual(5)}, {"CHSICMSR", Usual("A")}}});
  folder.check({"CRDRHDR"});
  EXPECT_TRUE(folder.log().empty());
  auto n = data::open_table<CRDRHDR>(data::InitArgs{.order = Usual(0)});
  struct Row {
    const char* ssr;
    const char* invoice_series;
    const char* challan_series;
  } expect[] = {{"O", "", ""}, {"X", "", ""}, {"K", "S", ""}, {"Q", "", "P"}, {"P", "", ""}};
  ASSERT_EQ(n->COUNT(), 5);
  n->GOTOP();
  for (const Row& r : expect) {
    SCOPED_TRACE(n->RECNO());
    EXPECT_EQ(text(*n, "CHLOCCODE"), "07");
    EXPECT_EQ(text(*n, "CHSSR"), r.ssr);
    EXPECT_EQ(text(*n, "CHSICMSERI"), r.invoice_series);
    EXPECT_EQ(text(*n, "CHPHSSR"), r.challan_series);
    n->SKIP();
  }
  n->CLOSE();
  // A structure that had both columns is left alone.
  folder.sys().DEFLOCATION = "99";
  EXPECT_TRUE(n->POSTCHANGE(Usual(Array{Usual(Array{"chloccode", "C", 2, 0}), Usual(Array{" CHPHSSR", "C", 1, 0})}), {}));
  n = data::open_table<CRDRHDR>();
  n->GOTOP();
  EXPECT_EQ(text(*n, "CHLOCCODE"), "07");
  n->CLOSE();
}

// ---- migrations of the sales-type headers ---------------------------------------------------

TEST(InvoiceHeaderMigration, TheChangeThatBringsTheSalespersonFillsItFromTheCustomer) {
  test::InventoryFolder folder;
  ASSERT_TRUE(data::check_tables({{"CUSTOMER", ""}}, false));
  auto customers = data::open_table<CUSTOMER>();
  add(*customers, {{"CUCODE", Usual("C1")}, {"CUSPCODE", Usual("SP7")}});
  customers->CLOSE();
  auto vx = rt::make_ref<settings::VXCONSTCLASS>();
  vx->CNFFLAG = true;
  vx->YIZFLAG = true;
  settings::set_vxconst(vx);
  const rt::Date d = date(4, 8, 2025);
  folder.make_table("2SIHDR.DBF",
                    Array{col("SISERIES", "C", 1), col("SINO", "N", 6), col("SIDATE", "D", 8), col("SICASHCR", "C", 1),
                          col("SISTOCKIST", "C", 7), col("SINETAMT", "N", 12, 2), col("SIOTHADJ", "N", 10, 2),
                          col("SICASHAMT", "N", 12, 2)},
                    {{{"SINO", Usual(1)}, {"SIDATE", Usual(d)}, {"SICASHCR", Usual("C")}, {"SISTOCKIST", Usual("C1")},
                      {"SINETAMT", Usual(100.0)}, {"SIOTHADJ", Usual(-0.5)}},
                     {{"SINO", Usual(2)}, {"SIDATE", Usual(d)}, {"SICASHCR", Usual("R")}, {"SISTOCKIST", Usual("ZZ")},
                      {"SINETAMT", Usual(70.0)}, {"SICASHAMT", Usual(5.0)}}});
  folder.check({"SIHDR"});
  settings::set_vxconst({});
  EXPECT_TRUE(folder.log().empty()) << folder.log().front();
  EXPECT_TRUE(folder.exists("YIZOS2WN.DBF"));
  auto si = data::open_table<SIHDR>(data::InitArgs{.order = Usual(0)});
  ASSERT_EQ(si->COUNT(), 2);
  si->GOTOP();
  EXPECT_EQ(text(*si, "SISPCODE"), "SP7");
  EXPECT_EQ(si->FIELDGET(Usual("SICASHDT")).as_date(), d);
  EXPECT_NEAR(number(*si, "SICASHAMT"), 99.5, 1e-9);
  si->SKIP();
  EXPECT_EQ(text(*si, "SISPCODE"), "");
  EXPECT_NEAR(number(*si, "SICASHAMT"), 5, 1e-9);
  si->GOTOP();
  ASSERT_TRUE(si->RECLOCK());
  si->FIELDPUT(Usual("SISPCODE"), Usual("OWN"));
  si->FIELDPUT(Usual("SICASHAMT"), Usual(1.0));
  ASSERT_TRUE(si->COMMITANDUNLOCK());
  si->CLOSE();
  // A later change that does not bring the salesperson leaves the three alone.
  EXPECT_TRUE(si->POSTCHANGE(Usual(Array{Usual(Array{"SISPCODE", "C", 5, 0})}), {}));
  si = data::open_table<SIHDR>(data::InitArgs{.order = Usual(0)});
  si->GOTOP();
  EXPECT_EQ(text(*si, "SISPCODE"), "OWN");
  EXPECT_NEAR(number(*si, "SICASHAMT"), 1, 1e-9);
  si->CLOSE();
}

TEST(InvoiceHeaderMigration, AFileInUseElsewhereIsNotMigratedAndSaysSo) {
  test::InventoryFolder folder;
  folder.check({"SI2HDR"});
  auto other = data::open_table<SI2HDR>();
  add(*other, {{"SINO", Usual(1)}, {"SISTOCKIST", Usual("C1")}});
  auto mine = data::open_table<SI2HDR>(data::InitArgs{.open_mode = Usual(false)});
  EXPECT_FALSE(mine->POSTCHANGE(Usual(Array{Usual(Array{"SINO", "N", 6, 0})}), {}));
  EXPECT_FALSE(folder.log().empty());
  EXPECT_FALSE(mine->USED());
  other->CLOSE();
  // Once free, the change goes through.
  EXPECT_TRUE(mine->POSTCHANGE(Usual(Array{Usual(Array{"SINO", "N", 6, 0})}), {}));
  EXPECT_FALSE(mine->USED());
}

TEST(InvoiceHeaderMigration, CashMemoDiscountsMoveAndCashOrCreditFollowsTheAmounts) {
  test::InventoryFolder folder;
  folder.make_table("2CMHDR.DBF",
                    Array{col("CMNO", "N", 6), col("CMDISCOUNT", "N", 8, 4), col("CMDISCTPR", "N", 7, 4),
                          col("CMNETAMT", "N", 12, 2), col("CMCASHAMT", "N", 12, 2)},
                    {{{"CMNO", Usual(1)}, {"CMDISCOUNT", Usual(5.5)}, {"CMNETAMT", Usual(1000.0)}, {"CMCASHAMT", Usual(1000.0)}},
                     {{"CMNO", Usual(2)}, {"CMDISCOUNT", Usual(5.5)}, {"CMNETAMT", Usual(1000.0)}, {"CMCASHAMT", Usual(900.0)}},
                     {{"CMNO", Usual(3)}, {"CMDISCTPR", Usual(2.0)}, {"CMNETAMT", Usual(10.0)}, {"CMCASHAMT", Usual(9.99)}}});
  folder.check({"CMHDR"});
  EXPECT_TRUE(folder.log().empty());
  auto cm = data::open_table<CMHDR>(data::InitArgs{.order = Usual(0)});
  struct Row {
    double tpr, discount;
    const char* cash_credit;
  } expect[] = {{5.5, 0, "C"}, {5.5, 0, "R"}, {2.0, 0, "R"}};
  cm->GOTOP();
  for (const Row& r : expect) {
    SCOPED_TRACE(cm->RECNO());
    EXPECT_NEAR(number(*cm, "SIDISCTPR"), r.tpr, 1e-9);
    EXPECT_NEAR(number(*cm, "SIDISCOUNT"), r.discount, 1e-9);
    EXPECT_EQ(text(*cm, "CMCASHCR"), r.cash_credit);
    EXPECT_EQ(text(*cm, "CMSPCODE"), "");  // no salespersons for cash memos
    cm->SKIP();
  }
  cm->CLOSE();
}

TEST(InvoiceHeaderMigration, ARowThatCannotBeWrittenIsLeftWholeAndTheCheckRunTellsOfIt) {
  test::InventoryFolder folder;
  // 123.4567 fits the old discount column but not SIDISCTPR (F 7.4).
  folder.make_table("2CMHDR.DBF", Array{col("CMNO", "N", 6), col("CMDISCOUNT", "N", 8, 4), col("CMNETAMT", "N", 12, 2)},
                    {{{"CMNO", Usual(1)}, {"CMDISCOUNT", Usual(123.4567)}, {"CMNETAMT", Usual(10.0)}},
                     {{"CMNO", Usual(2)}, {"CMDISCOUNT", Usual(1.5)}, {"CMNETAMT", Usual(10.0)}}});
  folder.check({"CMHDR"});
  // The row, then the check run's own line for the table.
  ASSERT_EQ(folder.log().size(), 2u);
  EXPECT_NE(folder.log()[0].find("record 1"), std::string::npos) << folder.log()[0];
  EXPECT_NE(folder.log()[1].find("did not finish its migration"), std::string::npos) << folder.log()[1];
  bool told = false;
  for (const util::Box& b : folder.boxes()) told |= b.text.find("could be brought up to date") != std::string::npos;
  EXPECT_TRUE(told);
  auto cm = data::open_table<CMHDR>(data::InitArgs{.order = Usual(0)});
  cm->GOTOP();
  EXPECT_NEAR(number(*cm, "SIDISCOUNT"), 123.4567, 1e-9);  // unchanged: neither field was written
  EXPECT_EQ(text(*cm, "SICASHCR"), "");
  cm->SKIP();
  EXPECT_NEAR(number(*cm, "SIDISCTPR"), 1.5, 1e-9);
  EXPECT_EQ(text(*cm, "SICASHCR"), "R");
  cm->CLOSE();
}

}  // namespace
