#include "data/settings_vatinv.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../settings/fixture.h"
#include "data/fieldspecs.h"
#include "platform/dbf/table.h"
#include "platform/os/files.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/strings.h"

namespace {

namespace fs = std::filesystem;
using namespace quim;
using namespace quim::data;
using rt::Array;
using rt::make_ref;
using rt::Symbol;
using rt::Usual;

// ---------------------------------------------------------------- local tables
// Small tables of the document layouts the numbering reads and writes.

Usual fld(const char* sym, const char* dbf, Usual spec) { return Usual(Array{Symbol(sym), dbf, spec}); }
Usual c(int w) {
  switch (w) {
    case 1: return Usual(make_ref<CHARACTER1>());
    case 2: return Usual(make_ref<CHARACTER2>());
    case 5: return Usual(make_ref<CHARACTER5>());
    default: return Usual(make_ref<CHARACTER255>());
  }
}
Usual n6() { return Usual(make_ref<NUMERIC6>()); }
Usual n10_2() { return Usual(make_ref<NUMERIC10_2>()); }
Usual date() { return Usual(make_ref<DATEFS>()); }
Usual logical() { return Usual(make_ref<LOGICALFS>()); }
Array tags(const char* cdx, std::vector<std::pair<const char*, const char*>> list) {
  Array t;
  for (auto& [name, key] : list) t.add(Usual(Array{name, true, true, key}));
  return Array{Usual(Array{cdx, "", Usual(t)})};
}

#define LOCAL_TABLE(NAME, BASE, FIELDS, INDEXES)                                  \
  class NAME final : public BASE {                                                \
   public:                                                                        \
    static const rt::ClassInfo& klass() {                                         \
      static const rt::ClassInfo k = table_class<NAME>(#NAME, BASE::klass());     \
      return k;                                                                   \
    }                                                                             \
    const rt::ClassInfo& class_info() const override { return klass(); }          \
    Array FIELDDESC() const override { return FIELDS; }                           \
    Array INDEXLIST() const override { return INDEXES; }                          \
  }

LOCAL_TABLE(VINVHDR, PDBFSERVER,
            (Array{fld("VIHVTSR", "VIHVTSR", c(2)), fld("VIHVTSSR", "VIHVTSSR", c(1)),
                   fld("VIHVHNO", "VIHVHNO", n6()), fld("VIHVATNO", "VIHVATNO", n6()),
                   fld("VIHVATAMT", "VIHVATAMT", n10_2()), fld("VIHMRPNO", "VIHMRPNO", n6()),
                   fld("VIHMRPAMT", "VIHMRPAMT", n10_2()), fld("VIHTXSEQNO", "VIHTXSEQNO", c(255))}),
            tags("VINVHDR.CDX", {{"VIH_NO", "VIHVTSR+VIHVTSSR+STRZERO(VIHVHNO,6)"},
                                 {"VIH_VNO", "VIHVTSSR+STRZERO(VIHVATNO,6)"},
                                 {"VIH_MNO", "VIHVTSSR+STRZERO(VIHMRPNO,6)"}}));
LOCAL_TABLE(STOCK, PDBFSERVER,
            (Array{fld("STSR", "STSR", c(1)), fld("STSERIES", "STSERIES", c(1)), fld("STSEQNO", "STSEQNO", n6()),
                   fld("STTXSEQNO", "STTXSEQNO", c(5)), fld("STAMT", "STAMT", n10_2())}),
            tags("STOCK.CDX", {{"ST_NO", "STSR+STSERIES+STRZERO(STSEQNO,6)"}}));
LOCAL_TABLE(CRDRDTL, PDBFSERVER,
            (Array{fld("CDSICMSR", "CDSICMSR", c(1)), fld("CDSICMSERI", "CDSICMSERI", c(1)),
                   fld("CDSICMNO", "CDSICMNO", n6()), fld("CDTYPE", "CDTYPE", c(1)),
                   fld("CDTXSEQNO", "CDTXSEQNO", c(5)), fld("CDAMOUNT", "CDAMOUNT", n10_2())}),
            tags("CRDRDTL.CDX", {{"CD_SINO", "CDSICMSR+CDSICMSERI+STRZERO(CDSICMNO,6)"}}));
LOCAL_TABLE(CRDRHDR, PDBFSERVER, (Array{fld("CHNO", "CHNO", n6())}), tags("CRDRHDR.CDX", {{"CH_NO", "STR(CHNO,6)"}}));
LOCAL_TABLE(TAXTYPE, PDBFSERVER, (Array{fld("TXCODE", "TXCODE", c(5))}), tags("TAXTYPE.CDX", {{"TX_NO", "TXCODE"}}));
LOCAL_TABLE(BATCH, PDBFSERVER, (Array{fld("BHNO", "BHNO", c(5))}), tags("BATCH.CDX", {{"BH_PB", "BHNO"}}));
// The wholesale table's columns carry other names; the program reads them as SI*.
LOCAL_TABLE(CMHDR, PDBFSERVER,
            (Array{fld("SIDATE", "CMDATE", date()), fld("SINO", "CMNO", n6()), fld("SISERIES", "CMSERIES", c(1)),
                   fld("SINETAMT", "CMNETAMT", n10_2()), fld("SIOTHADJ", "CMOTHADJ", n10_2())}),
            tags("CMHDR.CDX", {{"CM_DT", "DTOS(CMDATE)+CMSERIES+STR(CMNO,6)"}}));
#define SI_FIELDS                                                                                          \
  (Array{fld("SIDATE", "SIDATE", date()), fld("SINO", "SINO", n6()), fld("SISERIES", "SISERIES", c(1)),    \
         fld("SINETAMT", "SINETAMT", n10_2()), fld("SIOTHADJ", "SIOTHADJ", n10_2()),                       \
         fld("SIPOSTING", "SIPOSTING", logical())})
LOCAL_TABLE(SIHDR, PDBFSERVER, SI_FIELDS, tags("SIHDR.CDX", {{"SI_DT", "DTOS(SIDATE)+SISERIES+STR(SINO,6)"}}));
LOCAL_TABLE(SI2HDR, PDBFSERVER, SI_FIELDS, tags("SI2HDR.CDX", {{"S2_DT", "DTOS(SIDATE)+SISERIES+STR(SINO,6)"}}));
LOCAL_TABLE(TOHDR, PDBFSERVER, SI_FIELDS, tags("TOHDR.CDX", {{"TO_DT", "DTOS(SIDATE)+SISERIES+STR(SINO,6)"}}));

// The file and index of a table class, from its declarations.
template <class T>
void create_file() {
  InitArgs closed;
  closed.open_mode = Usual(false);
  rt::Ref<T> s = open_table<T>(closed);
  std::string path = os::native_path(s->full_name());
  dbf::Table::create(path, s->FIELDDESCSTRUCT());
  dbf::Table t;
  ASSERT_TRUE(t.open(path, {false, false, false}));
  Array list = s->INDEXLIST()[1].as_array()[3].as_array();
  for (const Usual& tag : list.items()) {
    dbf::Table::OrderSpec spec;
    spec.tag = tag.as_array()[1].str();
    spec.key = tag.as_array()[4].str();
    spec.cdx_path = os::native_path(s->prefixed(s->DBFPATH() + s->INDEXFILENAME()));
    t.create_order(spec);
  }
  t.close();
}

// Adds up the amounts of the lines it is given: VAT stock lines go to the
// third argument's total, note lines to the sixth; the other totals hold
// figures that must never count.
class FakeCalculator final : public VatInvoiceCalculator {
 public:
  void INITWITHZERO() override { stock = note = 0; ++resets; }
  void add_stock_line(DBFSERVER&, DBFSERVER&, std::string_view, DBFSERVER& s) override {
    stock += s.FIELDGET(Usual("STAMT")).as_double();
  }
  void add_note_line(DBFSERVER& d, DBFSERVER&, DBFSERVER&, DBFSERVER&) override {
    note += d.FIELDGET(Usual("CDAMOUNT")).as_double();
  }
  std::array<double, 9> totals() override { return {1000, stock, 1000, 1000, note, 0, 0, 1000, 1000}; }
  double stock = 0, note = 0;
  int resets = 0;
};

class VatTest : public settings::testing::SettingsTest {
 protected:
  VatTest()
      : dir_(fs::temp_directory_path() / ("quim_vat_" + std::to_string(::getpid()) + "_" + std::to_string(++count_))),
        guard_(&rt::RunSettings::default_dir, (fs::create_directories(dir_), dir_.string() + "/")) {}
  void SetUp() override {
    SettingsTest::SetUp();
    sys->VATINVTXSEQNO = "/SV0/SV1/";
    server_services().error_log = [this](std::string_view l) { log.emplace_back(l); };
    server_services().lock_pause = [](std::chrono::milliseconds) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    vat_invoice_services().make_calculator = [](DBFSERVER&) { return std::make_unique<FakeCalculator>(); };
    create_file<VINVHDR>();
    create_file<STOCK>();
    create_file<CRDRDTL>();
    create_file<CRDRHDR>();
    create_file<TAXTYPE>();
    create_file<BATCH>();
    vinv = open_table<VINVHDR>();
    stock = open_table<STOCK>();
    cddtl = open_table<CRDRDTL>();
    cdhdr = open_table<CRDRHDR>();
    tax = open_table<TAXTYPE>();
    batch = open_table<BATCH>();
  }
  void TearDown() override {
    for (DBFSERVER* s : std::initializer_list<DBFSERVER*>{vinv.get(), stock.get(), cddtl.get(), cdhdr.get(),
                                                          tax.get(), batch.get()})
      if (s) s->CLOSE();
    server_services().error_log = nullptr;
    server_services().lock_pause = nullptr;
    server_services().status_text = nullptr;
    vat_invoice_services() = {};
    util::working_dates() = {};
    SettingsTest::TearDown();
    fs::remove_all(dir_);
  }

  void line(const char* kind, const char* series, int no, const char* tax_type, double amt) {
    ASSERT_TRUE(stock->APPEND());
    stock->FIELDPUT(Usual("STSR"), Usual(kind));
    stock->FIELDPUT(Usual("STSERIES"), Usual(series));
    stock->FIELDPUT(Usual("STSEQNO"), Usual(no));
    stock->FIELDPUT(Usual("STTXSEQNO"), Usual(tax_type));
    stock->FIELDPUT(Usual("STAMT"), Usual::number(amt, 10, 2));
    ASSERT_TRUE(stock->COMMITANDUNLOCK());
  }
  void note(const char* kind, const char* series, int no, const char* type, const char* tax_type, double amt) {
    ASSERT_TRUE(cddtl->APPEND());
    cddtl->FIELDPUT(Usual("CDSICMSR"), Usual(kind));
    cddtl->FIELDPUT(Usual("CDSICMSERI"), Usual(series));
    cddtl->FIELDPUT(Usual("CDSICMNO"), Usual(no));
    cddtl->FIELDPUT(Usual("CDTYPE"), Usual(type));
    cddtl->FIELDPUT(Usual("CDTXSEQNO"), Usual(tax_type));
    cddtl->FIELDPUT(Usual("CDAMOUNT"), Usual::number(amt, 10, 2));
    ASSERT_TRUE(cddtl->COMMITANDUNLOCK());
  }
  bool upd(const char* kind, int no, double amount, const char* series = "A", bool posted = true, bool remove = false,
           bool ask = false, VatInvoiceCalculator* calc = nullptr) {
    return UPDVIHTBL(*tax, *batch, *cdhdr, *cddtl, *stock, calc, *vinv, kind, no, amount, posted, remove, ask, series);
  }

  struct Row {
    bool found = false;
    std::int64_t vat_no = 0, mrp_no = 0;
    double vat_amt = 0, mrp_amt = 0;
    std::string list;
  };
  Row row(const char* kind, int no, const char* series = "A") {
    Row r;
    vinv->SETORDER(Usual("VIH_NO"));
    if (!vinv->SEEK(Usual(std::string("1") + kind + series + number6(no)), Usual(false))) return r;
    r.found = true;
    r.vat_no = vinv->FIELDGET(Usual("VIHVATNO")).as_long();
    r.mrp_no = vinv->FIELDGET(Usual("VIHMRPNO")).as_long();
    r.vat_amt = vinv->FIELDGET(Usual("VIHVATAMT")).as_double();
    r.mrp_amt = vinv->FIELDGET(Usual("VIHMRPAMT")).as_double();
    r.list = util::trim(vinv->FIELDGET(Usual("VIHTXSEQNO")).as_string());
    return r;
  }

  static inline int count_ = 0;
  fs::path dir_;
  rt::SettingGuard<std::string> guard_;
  rt::Ref<VINVHDR> vinv;
  rt::Ref<STOCK> stock;
  rt::Ref<CRDRDTL> cddtl;
  rt::Ref<CRDRHDR> cdhdr;
  rt::Ref<TAXTYPE> tax;
  rt::Ref<BATCH> batch;
  std::vector<std::string> log;
};

TEST(VatList, TaxTypeMustBeAWholeEntry) {
  struct Case {
    const char* list;
    const char* code;
    bool in;
  } cases[] = {{"/SV0/SV1/", "SV1", true}, {"/SV0/SV1/", "SV", false},   {"/SV0/SV1/", "SV1  ", true},
               {"/SV0/SV1/", "", false},   {"/SV0/SV1/", "V0/S", false}, {"", "SV0", false}};
  for (const Case& k : cases) EXPECT_EQ(in_vat_list(k.list, k.code), k.in) << k.list << " " << k.code;
  EXPECT_EQ(number6(42), "000042");
}

TEST(VatNegativeAmounts, EitherNegativeAmountRefusesTheDocumentAndNamesIt) {
  struct Case {
    double vat, mrp;
    const char* refusal;
  } cases[] = {
      {0, 0, nullptr},
      {10, 5, nullptr},
      {-1, 5, "Negative Vat Invoice Amount\r\n\r\nIn Invoice No.CA000007 Not Allowed"},
      {10, -0.01, "Negative Mrp Invoice Amount\r\n\r\nIn Invoice No.CA000007 Not Allowed"},
      {-1, -2, "Negative Vat Invoice Amount\r\n& Mrp Invoice Amount\r\nIn Invoice No.CA000007 Not Allowed"},
  };
  for (const Case& c : cases) {
    const auto refused = negative_amount_refusal("CA000007", c.vat, c.mrp);
    EXPECT_EQ(refused.has_value(), c.refusal != nullptr) << c.vat << " " << c.mrp;
    if (c.refusal && refused) EXPECT_EQ(*refused, c.refusal);
  }
}

TEST_F(VatTest, AmountsOfVatMrpAndMixedDocuments) {
  line("C", "A", 1, "SV1", 100);  // VAT only
  line("C", "A", 2, "MRP", 100);  // MRP only
  line("C", "A", 3, "SV0", 50.004);
  line("C", "A", 3, "MRP", 70);
  note("C", "A", 3, "R", "SV1", 10);  // a return line of the VAT part
  note("C", "A", 3, "C", "SV1", 99);  // categories C and D never count
  note("C", "A", 4, "D", "MRP", 99);
  line("C", "A", 4, "SV1", 20);
  ASSERT_TRUE(stock->GOTOP());
  for (int no : {1, 2, 3, 4}) EXPECT_TRUE(upd("C", no, 118)) << no;

  struct Want {
    int no;
    std::int64_t vat_no, mrp_no;
    double vat_amt, mrp_amt;
  } want[] = {{1, 1, 0, 118, 0}, {2, 0, 1, 0, 118}, {3, 2, 2, 60, 58}, {4, 3, 0, 118, 0}};
  for (const Want& w : want) {
    Row r = row("C", w.no);
    ASSERT_TRUE(r.found) << w.no;
    EXPECT_EQ(r.vat_no, w.vat_no) << w.no;
    EXPECT_EQ(r.mrp_no, w.mrp_no) << w.no;
    EXPECT_DOUBLE_EQ(r.vat_amt, w.vat_amt) << w.no;
    EXPECT_DOUBLE_EQ(r.mrp_amt, w.mrp_amt) << w.no;
    EXPECT_EQ(r.list, "/SV0/SV1/");
  }
  // A document without lines gets a row with no numbers and no amounts.
  EXPECT_TRUE(upd("C", 9, 50));
  Row empty = row("C", 9);
  EXPECT_TRUE(empty.found);
  EXPECT_EQ(empty.vat_no + empty.mrp_no, 0);
}

TEST_F(VatTest, NumbersRunOnWithinTheSeriesAcrossKinds) {
  line("C", "A", 1, "SV1", 10);
  line("S", "A", 7, "SV1", 10);
  line("O", "B", 7, "SV1", 10);
  EXPECT_TRUE(upd("C", 1, 10));
  EXPECT_TRUE(upd("S", 7, 10));
  EXPECT_TRUE(upd("O", 7, 10, "B"));
  EXPECT_EQ(row("C", 1).vat_no, 1);
  EXPECT_EQ(row("S", 7).vat_no, 2);
  EXPECT_EQ(row("O", 7, "B").vat_no, 1);
  // Recomputed, a document keeps its number.
  EXPECT_TRUE(upd("C", 1, 25));
  EXPECT_EQ(row("C", 1).vat_no, 1);
  EXPECT_DOUBLE_EQ(row("C", 1).vat_amt, 25);
  EXPECT_EQ(vinv->LASTREC(), 3);
  EXPECT_EQ(vinv->INDEXORD(), 1);  // the caller's order is back
}

TEST_F(VatTest, RemovalAndTakingOverTheLastNumber) {
  for (int no : {1, 2, 3}) {
    line("C", "A", no, "SV1", 10);
    ASSERT_TRUE(upd("C", no, 10));
  }
  // Not the last number: the row stays, without amounts.
  EXPECT_TRUE(upd("C", 2, 10, "A", true, true));
  Row two = row("C", 2);
  EXPECT_TRUE(two.found);
  EXPECT_EQ(two.vat_no, 2);
  EXPECT_DOUBLE_EQ(two.vat_amt, 0);
  // The last VAT number (and no MRP number at all): the row goes.
  EXPECT_TRUE(upd("C", 3, 10, "A", false));
  EXPECT_FALSE(row("C", 3).found);

  // The last numbered row (2) has lost its amount: the next document takes
  // its number over and the old row gives it up; the one after goes on.
  line("C", "A", 5, "SV1", 10);
  line("C", "A", 6, "SV1", 10);
  EXPECT_TRUE(upd("C", 5, 10));
  EXPECT_EQ(row("C", 5).vat_no, 2);
  EXPECT_EQ(row("C", 2).vat_no, 0);
  EXPECT_TRUE(upd("C", 6, 10));
  EXPECT_EQ(row("C", 6).vat_no, 3);
  EXPECT_EQ(row("C", 1).vat_no, 1);
  EXPECT_TRUE(log.empty());
}

TEST_F(VatTest, NegativeAmountsAndAChangedTaxTypeList) {
  line("C", "A", 7, "SV1", 150);
  line("C", "A", 7, "MRP", 10);
  util::BoxRecorder boxes({false});
  EXPECT_FALSE(upd("C", 7, 100, "A", true, false, true));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Information");
  EXPECT_EQ(boxes.boxes()[0].text, "Negative Mrp Invoice Amount\r\n\r\nIn Invoice No.1CA000007 Not Allowed");
  EXPECT_DOUBLE_EQ(row("C", 7).mrp_amt, -50);  // stored all the same
  // Without the ask flag nothing is shown and the row counts as done.
  EXPECT_TRUE(upd("C", 7, 100));

  // The list changed since the row was computed; answering No keeps the
  // row's own list for this document.
  sys->VATINVTXSEQNO = "/SV0/";
  EXPECT_TRUE(upd("C", 7, 200, "A", true, false, true));
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[1].caption, "Taxtype for VAT/Composition Invoice Diff. than System Parameter");
  EXPECT_EQ(boxes.boxes()[1].text, "Update It ?");
  EXPECT_EQ(row("C", 7).list, "/SV0/SV1/");
  EXPECT_DOUBLE_EQ(row("C", 7).vat_amt, 150);
}

TEST_F(VatTest, LockedNumbersAreReportedNotCounted) {
  line("C", "A", 1, "SV1", 10);
  dbf::Table other;  // another station holds the file lock
  ASSERT_TRUE(other.open(dir_.string() + "/VINVHDR.DBF"));
  ASSERT_TRUE(other.flock());
  util::BoxRecorder boxes;
  EXPECT_FALSE(upd("C", 1, 10, "A", true, false, true));
  EXPECT_FALSE(row("C", 1).found);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("1CA000001"), std::string::npos);
  ASSERT_FALSE(boxes.boxes().empty());
  other.close();
  EXPECT_TRUE(upd("C", 1, 10));
  EXPECT_EQ(row("C", 1).vat_no, 1);
}

TEST_F(VatTest, RunOverAllDocumentsInDateOrder) {
  util::working_dates().STARTFY = rt::Date::from_ymd(2007, 4, 1);
  util::working_dates().ENDFY = rt::Date::from_ymd(2008, 3, 31);
  create_file<CMHDR>();
  create_file<SIHDR>();
  create_file<SI2HDR>();
  create_file<TOHDR>();
  auto doc = [](DBFSERVER& h, rt::Date d, int no, double amt, bool posted = true) {
    ASSERT_TRUE(h.APPEND());
    h.FIELDPUT(Usual(Symbol("SIDATE")), Usual(d));
    h.FIELDPUT(Usual(Symbol("SINO")), Usual(no));
    h.FIELDPUT(Usual(Symbol("SISERIES")), Usual("A"));
    h.FIELDPUT(Usual(Symbol("SINETAMT")), Usual::number(amt, 10, 2));
    h.FIELDPUT(Usual(Symbol("SIOTHADJ")), Usual::number(1, 10, 2));
    if (h.FIELDPOS(Usual("SIPOSTING"))) h.FIELDPUT(Usual(Symbol("SIPOSTING")), Usual(posted));
    ASSERT_TRUE(h.COMMITANDUNLOCK());
  };
  rt::Date d1 = rt::Date::from_ymd(2007, 5, 10), d2 = rt::Date::from_ymd(2007, 5, 11);
  {
    auto cm = open_table<CMHDR>();
    auto si = open_table<SIHDR>();
    auto to = open_table<TOHDR>();
    doc(*si, d1, 1, 99);
    doc(*cm, d2, 42, 99);
    doc(*cm, d1, 41, 99);
    doc(*cm, rt::Date::from_ymd(2005, 1, 1), 40, 99);  // before the period
    doc(*to, d2, 3, 99, false);                         // not posted
  }
  for (auto [k, no] : std::vector<std::pair<const char*, int>>{{"S", 1}, {"C", 42}, {"C", 41}, {"C", 40}, {"O", 3}})
    line(k, "A", no, "SV1", 10);
  // The transfer out was numbered once, and holds the last number.
  ASSERT_TRUE(upd("O", 3, 50));

  std::vector<std::string> status;
  server_services().status_text = [&status](std::string_view s) { status.emplace_back(s); };
  for (DBFSERVER* s : std::initializer_list<DBFSERVER*>{vinv.get(), stock.get(), cddtl.get(), cdhdr.get(),
                                                        tax.get(), batch.get()})
    s->CLOSE();
  VatRunResult run;
  ASSERT_TRUE(UPDALLVIHTBL(&run));
  vinv = open_table<VINVHDR>();
  EXPECT_EQ(run.documents, 4);
  EXPECT_EQ(run.failed, 0);
  // Same date: the wholesale document first.
  EXPECT_EQ(row("C", 41).vat_no, 2);
  EXPECT_EQ(row("S", 1).vat_no, 3);
  EXPECT_EQ(row("C", 42).vat_no, 4);
  EXPECT_DOUBLE_EQ(row("C", 42).vat_amt, 100);
  EXPECT_FALSE(row("C", 40).found);
  // Not posted: its number 1 is not the last any more, so the row stays
  // without amounts.
  EXPECT_TRUE(row("O", 3).found);
  EXPECT_EQ(row("O", 3).vat_no, 1);
  EXPECT_DOUBLE_EQ(row("O", 3).vat_amt, 0);
  ASSERT_FALSE(status.empty());
  EXPECT_NE(std::find(status.begin(), status.end(), "Generating Data For Invoice No C000042"), status.end());
  EXPECT_EQ(status.back(), "");
}

TEST_F(VatTest, RunStopsWhenATableIsMissing) {
  util::BoxRecorder boxes;
  VatRunResult run;
  EXPECT_FALSE(UPDALLVIHTBL(&run));  // no document tables in this folder
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("CMHDR"), std::string::npos);
  EXPECT_EQ(run.documents, 0);
  EXPECT_EQ(vinv->LASTREC(), 0);
}

TEST_F(VatTest, TwoProcessesNeverTakeTheSameNumber) {
  constexpr int kDocs = 12;
  for (int no = 1; no <= kDocs; ++no) {
    line("C", "A", no, "SV1", 10);
    line("S", "A", no, "SV1", 10);
  }
  vinv->CLOSE();
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  const char* kind = child == 0 ? "C" : "S";
  rt::Ref<VINVHDR> mine = open_table<VINVHDR>();
  int ok = 0;
  for (int no = 1; no <= kDocs; ++no)
    ok += UPDVIHTBL(*tax, *batch, *cdhdr, *cddtl, *stock, nullptr, *mine, kind, no, 10, true, false, false, "A");
  mine->CLOSE();
  if (child == 0) ::_exit(ok == kDocs ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ok, kDocs);
  vinv = open_table<VINVHDR>();
  std::set<std::int64_t> numbers;
  for (const char* k : {"C", "S"})
    for (int no = 1; no <= kDocs; ++no) numbers.insert(row(k, no).vat_no);
  EXPECT_EQ(numbers.size(), 2u * kDocs);
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), 2 * kDocs);
}

}  // namespace
