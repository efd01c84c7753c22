// The default masters of a new company: what a first preparation adds, that
// a second adds nothing, that keys are sought whole, that two stations
// preparing one company at once add each row once, and the texts stored.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/defaultdata.h"
#include "data/accounting/registry.h"
#include "data/accounting/vntype.h"
#include "data/catalog.h"
#include "data/dbfcheck.h"
#include "data/inventory/masters/imcsv.h"
#include "data/inventory/masters/invoicelock.h"
#include "data/inventory/masters/location.h"
#include "data/inventory/masters/pdlink.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/registry.h"
#include "data/opened_table.h"
#include "maintenance/defaults/codeblocks.h"
#include "maintenance/defaults/defaults.h"
#include "maintenance/defaults/seeding.h"
#include "maintenance/defaults/texts.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/functions.h"
#include "report/formats/format.h"
#include "report/formats/registration.h"
#include "settings/globalvalues.h"
#include "util/strings.h"
#include "util/winsize.h"

#include "support/shell_fixture.h"

namespace quim::maintenance::defaults {
namespace {

using rt::Usual;

std::string text(data::DBFSERVER& t, const char* field) { return data::inventory::text_of(t.FIELDGET(Usual(field))); }
std::string trimmed(data::DBFSERVER& t, const char* field) { return util::trim(text(t, field)); }

// A company folder as a new user's first start leaves it: every table of
// the catalogue made empty, the default accounting data written.
class NewCompany : public test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    data::inventory::register_inventory_tables();
    data::accounting::register_accounting_tables();
    report::formats::register_format_store();
    settings::set_global("CASH", Usual("CASH   "));
    rt::Array all = data::TBFILESYSTEM().FILELIST();
    std::vector<data::CatalogueEntry> run;
    for (std::size_t i = 1; i <= all.size(); ++i) {
      rt::Array e = all[i].as_array();
      run.push_back({util::trim(e[1].str()), util::trim(e[2].str())});
    }
    data::check_tables(run, false);
    ASSERT_TRUE(data::accounting::create_default_accounting_data(settings::global_text("CASH")));
    boxes_before_ = boxes_.boxes().size();
  }

  // The rows of every table the default masters write.
  std::map<std::string, std::int64_t> counts() {
    std::map<std::string, std::int64_t> c;
    auto count = [&c](const char* name, auto opened) {
      c[name] = opened ? opened->LASTREC() : -1;
    };
    count("LOCATION", data::OpenedTable<data::inventory::LOCATION>().ref());
    count("SERIES", data::OpenedTable<data::inventory::SERIES>().ref());
    count("CATMST", data::OpenedTable<data::inventory::CATMST>().ref());
    count("LOCKDTL", data::OpenedTable<data::inventory::LOCKDTL>().ref());
    count("ACCOUNT", data::OpenedTable<data::accounting::ACCOUNT>().ref());
    count("TAXTYPE", data::OpenedTable<data::inventory::TAXTYPE>().ref());
    count("VNTYPE", data::OpenedTable<data::accounting::VNTYPE>().ref());
    count("BKTYPE", data::OpenedTable<data::accounting::BKTYPE>().ref());
    count("BKDETAIL", data::OpenedTable<data::accounting::BKDETAIL>().ref());
    count("FORMAT", data::OpenedTable<report::formats::FORMAT>().ref());
    count("PURMAS", data::OpenedTable<data::inventory::PURMAS>().ref());
    count("IMCSVHDR", data::OpenedTable<data::inventory::IMCSVHDR>().ref());
    count("IMCSVDTL", data::OpenedTable<data::inventory::IMCSVDTL>().ref());
    return c;
  }

  // The codes of a table's rows, in record order.
  template <class T>
  std::vector<std::string> codes(const char* field) {
    std::vector<std::string> out;
    data::OpenedTable<T> t({.order = Usual(0)});
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) out.push_back(util::rtrim(text(*t, field)));
    return out;
  }

  std::size_t new_boxes() const { return boxes_.boxes().size() - boxes_before_; }

  std::size_t boxes_before_ = 0;
};

TEST_F(NewCompany, PreparedTwiceGetsEachDefaultRowOnce) {
  const std::map<std::string, std::int64_t> empty = counts();
  ASSERT_TRUE(CREATEVXDATA(false));
  const std::map<std::string, std::int64_t> first = counts();
  ASSERT_TRUE(CREATEVXDATA(false));
  EXPECT_EQ(counts(), first);
  EXPECT_EQ(new_boxes(), 0u) << boxes_.boxes().back().text;

  // What the first run added, table by table (the accounting data, made
  // before, already holds accounts, voucher types and three books).
  const std::map<std::string, std::int64_t> added = {
      {"LOCATION", 1}, {"SERIES", 6},  {"CATMST", 12},  {"LOCKDTL", 1},  {"BKTYPE", 5},
      {"BKDETAIL", 4 + 11 + 12 + 11 + 3}, {"FORMAT", 30}, {"PURMAS", 2},
      {"IMCSVHDR", 1}, {"IMCSVDTL", 67}};
  for (const auto& [table, n] : added) EXPECT_EQ(first.at(table) - empty.at(table), n) << table;
  EXPECT_GT(first.at("TAXTYPE"), 0);
  EXPECT_GT(first.at("ACCOUNT"), empty.at("ACCOUNT"));

  EXPECT_EQ(codes<data::inventory::LOCATION>("LOCCODE"), std::vector<std::string>{"01"});
  EXPECT_EQ(codes<data::inventory::SERIES>("SRSERIES"), (std::vector<std::string>{"A", "S", "C", "O", "P", "I"}));
  const std::vector<std::string> books = codes<data::accounting::BKTYPE>("BKISNO");
  for (const char* b : {"RR", "1C", "1S", "1M", "1P"})
    EXPECT_EQ(std::count(books.begin(), books.end(), b), 1) << b;
  EXPECT_EQ(std::count(books.begin(), books.end(), "1A"), 0);  // no third invoice kind named
  const std::vector<std::string> types = codes<data::accounting::VNTYPE>("VTSERIES");
  for (const char* v : {"1SS", "1CC", "1OO", "1PP", "1II", "1oA", "1tA", "1mA", "Rc"})
    EXPECT_EQ(std::count(types.begin(), types.end(), v), 1) << v;
  for (const char* v : {"1CA", "1SA", "1AA"}) EXPECT_EQ(std::count(types.begin(), types.end(), v), 0) << v;
}

TEST_F(NewCompany, DefaultRowsCarryTheirValues) {
  ASSERT_TRUE(CREATEVXDATA(true));
  ASSERT_EQ(new_boxes(), 1u);
  EXPECT_EQ(boxes_.boxes().back().caption, "Master Data Information");
  EXPECT_EQ(boxes_.boxes().back().text, "Completed");
  {
    data::OpenedTable<data::inventory::LOCATION> l({.order = Usual("LC_CD")});
    ASSERT_TRUE(l->SEEK(Usual("01")));
    EXPECT_EQ(trimmed(*l, "LOCNAME"), "Current Billing");
    EXPECT_EQ(trimmed(*l, "LOCREMARK"), "Current Billing Location");
  }
  {
    // Only the narcotics may not be sold over the counter, and only they
    // have a colour.
    data::OpenedTable<data::inventory::CATMST> c({.order = Usual(0)});
    for (c->GOTOP(); !c->EOF_(); c->SKIP()) {
      const bool narcotics = trimmed(*c, "PDCATCD") == "N";
      EXPECT_EQ(rt::is_true(c->FIELDGET(Usual("ALLOWCSALE"))), !narcotics) << trimmed(*c, "PDCATCD");
      EXPECT_EQ(trimmed(*c, "PDCATCOLOR"), narcotics ? "255000000" : "") << trimmed(*c, "PDCATCD");
    }
  }
  {
    data::OpenedTable<data::inventory::LOCKDTL> locks;
    ASSERT_EQ(locks->LASTREC(), 1);
    EXPECT_EQ(trimmed(*locks, "ILBHNO"), "***");
  }
  {
    data::OpenedTable<data::accounting::VNTYPE> v({.order = Usual("VT_SR")});
    ASSERT_TRUE(v->SEEK(Usual("1oA")));
    EXPECT_EQ(text(*v, "VTNAME"), "CREDIT/DEBIT NOTES(A");  // 21 characters, cut to 20
    EXPECT_EQ(util::rtrim(text(*v, "VTWBLOCK")), texts_of(voucher_type_texts(), "o")->window);
    EXPECT_EQ(trimmed(*v, "VTTALLYID"), "SALE");
    ASSERT_TRUE(v->SEEK(Usual("1OO")));
    EXPECT_EQ(trimmed(*v, "VTNAME"), "Transfer");  // TOINVNAME names the transfers
    EXPECT_EQ(trimmed(*v, "VTRVPROMPT"), "REF.V.No.");
  }
  {
    data::OpenedTable<data::accounting::BKDETAIL> d({.order = Usual("BD_SR")});
    ASSERT_TRUE(d->SEEK(Usual("1M01")));
    EXPECT_EQ(trimmed(*d, "BDTYPE"), "S");
    EXPECT_EQ(data::inventory::number_of(d->FIELDGET(Usual("BDSCISNO"))), 13);
    EXPECT_EQ(trimmed(*d, "BDCOLDESC"), "Total Sales");
    ASSERT_TRUE(d->SEEK(Usual("1C03")));
    EXPECT_EQ(trimmed(*d, "BDCOLDESC"), "Taxable 4.00%");
  }
  {
    data::OpenedTable<report::formats::FORMAT> f({.order = Usual(0)});
    std::vector<std::string> names;
    for (f->GOTOP(); !f->EOF_(); f->SKIP()) names.push_back(util::rtrim(text(*f, "FMTBLOCK")));
    ASSERT_EQ(names.size(), 30u);
    EXPECT_EQ(names[0], "Wholesale");
    EXPECT_EQ(names[5], " PRINTED Transfer");  // TOINVNAME, after a leading blank
    EXPECT_EQ(names[29], "PRINTED STOCK LOCATION");
  }
}

TEST_F(NewCompany, AnExistingBookOrVoucherTypeOnlyGetsItsNameAgain) {
  ASSERT_TRUE(CREATEVXDATA(false));
  {
    data::OpenedTable<data::accounting::VNTYPE> v({.order = Usual("VT_SR")});
    ASSERT_TRUE(v->SEEK(Usual("1SS")));
    ASSERT_TRUE(data::inventory::write_row(*v, [&] {
      v->FIELDPUT(Usual("VTNAME"), Usual("MY OWN NAME"));
      v->FIELDPUT(Usual("VTBLOCK"), Usual("{||MyBlock()}"));
    }, "test"));
    data::OpenedTable<data::accounting::BKDETAIL> d({.order = Usual("BD_SR")});
    ASSERT_TRUE(d->SEEK(Usual("1P01")));
    ASSERT_TRUE(d->DELETE_());
    ASSERT_TRUE(d->COMMITANDUNLOCK());
  }
  default_masters_services().principal_alias = [] { return std::string("AB "); };
  ASSERT_TRUE(CREATEVXDATA(false));
  default_masters_services().principal_alias = nullptr;
  data::OpenedTable<data::accounting::VNTYPE> v({.order = Usual("VT_SR")});
  ASSERT_TRUE(v->SEEK(Usual("1SS")));
  EXPECT_EQ(trimmed(*v, "VTNAME"), "AB DIST. INVOICE (S)");
  EXPECT_EQ(trimmed(*v, "VTBLOCK"), "{||MyBlock()}");
  data::OpenedTable<data::accounting::BKTYPE> b({.order = Usual("BK_SR")});
  ASSERT_TRUE(b->SEEK(Usual("1S")));
  EXPECT_EQ(text(*b, "BKNAME"), "Distribution Sales Register AB");
  // A book whose column was removed does not get it back.
  data::OpenedTable<data::accounting::BKDETAIL> d({.order = Usual("BD_SR")});
  EXPECT_FALSE(d->SEEK(Usual("1P01")));
}

// Every location gets the default series and the six document series;
// an index file that is gone is made again with its one tag.
TEST_F(NewCompany, EveryLocationGetsItsSeries) {
  ASSERT_TRUE(UPDATESERIESLOCATION());
  {
    data::OpenedTable<data::inventory::LOCATION> l;
    ASSERT_TRUE(l->APPEND());
    l->FIELDPUT(Usual("LOCCODE"), Usual("02"));
    l->FIELDPUT(Usual("LOCNAME"), Usual("Godown"));
    ASSERT_TRUE(l->COMMITANDUNLOCK());
  }
  std::filesystem::remove(company_.path() + "/SERIES.CDX");
  settings::sysconst().DEFAULTSSR = "B";
  ASSERT_TRUE(UPDATESERIESLOCATION());
  EXPECT_TRUE(std::filesystem::exists(company_.path() + "/SERIES.CDX"));
  data::OpenedTable<data::inventory::SERIES> s({.order = Usual("SR_SR")});
  std::vector<std::string> rows;
  for (s->GOTOP(); !s->EOF_(); s->SKIP()) rows.push_back(text(*s, "SRSERIES") + text(*s, "SRLOCCODE"));
  EXPECT_EQ(rows, (std::vector<std::string>{"A01", "A02", "B01", "B02", "C01", "C02", "I01", "I02", "O01", "O02",
                                            "P01", "P02", "S01", "S02"}));
  EXPECT_EQ(new_boxes(), 0u);
}

// The freight and octroi columns follow the account settings that name
// them: a sundry ("S...") other-adjustment account gives no freight column.
TEST_F(NewCompany, TheRegistersColumnsFollowTheAccountSettings) {
  settings::sysconst().OTH_AC = "SUNDRY ";
  settings::sysconst().FREIGHT_AC = "";
  ASSERT_TRUE(CREATEVXDATA(false));
  data::OpenedTable<data::accounting::BKDETAIL> d({.order = Usual("BD_SR")});
  struct Row {
    const char* key;
    bool present;
  } rows[] = {{"1C10", true}, {"1C11", false}, {"1M11", false}, {"1S11", false}, {"1S12", true}, {"RR04", true}};
  for (const Row& r : rows) EXPECT_EQ(d->SEEK(Usual(r.key)), r.present) << r.key;
  ASSERT_TRUE(d->SEEK(Usual("1S12")));
  EXPECT_EQ(trimmed(*d, "BDCOLDESC"), "Octroi");
  EXPECT_EQ(trimmed(*d, "BDACISNO"), "OCTROI");
}

// Keys are sought whole: a shorter code is not found in a longer one, and
// an empty code is neither found nor added.
TEST_F(NewCompany, CodesAreSoughtPaddedToTheirField) {
  struct Case {
    std::vector<const char*> present;
    const char* sought;
    Seeded expected;
  } cases[] = {
      {{"BDC"}, "BD", Seeded::Added},
      {{"BD"}, "BD", Seeded::Present},
      {{"BD"}, "BDC", Seeded::Added},
      {{"M"}, "", Seeded::Skipped},
      {{"M"}, "   ", Seeded::Skipped},
      {{}, "M", Seeded::Added},
  };
  for (const Case& c : cases) {
    {
      data::OpenedTable<data::inventory::CATMST> alone({.access = data::Access::Exclusive});
      ASSERT_TRUE(alone->ZAP());
    }
    data::OpenedTable<data::inventory::CATMST> t({.order = Usual("CT_CD")});
    for (const char* p : c.present) {
      ASSERT_TRUE(t->APPEND());
      t->FIELDPUT(Usual("PDCATCD"), Usual(p));
      ASSERT_TRUE(t->COMMITANDUNLOCK());
    }
    SeedReport report;
    Seeding seed(*t, "the product categories", report);
    const Seeded got = seed.add_when_missing(key_of(c.sought, 3), [&] {
      return t->APPEND() && t->FIELDPUT(Usual("PDCATCD"), Usual(c.sought)).is_string() && t->COMMITANDUNLOCK();
    });
    EXPECT_EQ(got, c.expected) << "sought \"" << c.sought << "\"";
    EXPECT_TRUE(report.ok());
  }
  // The categories themselves: "BD" is added beside an existing "BDC".
  {
    data::OpenedTable<data::inventory::CATMST> t({.access = data::Access::Exclusive});
    ASSERT_TRUE(t->ZAP());
    ASSERT_TRUE(t->APPEND());
    t->FIELDPUT(Usual("PDCATCD"), Usual("BDC"));
    ASSERT_TRUE(t->COMMITANDUNLOCK());
  }
  ASSERT_TRUE(CREATEPDCATAGORY());
  const std::vector<std::string> cats = codes<data::inventory::CATMST>("PDCATCD");
  EXPECT_EQ(cats.size(), 12u);
  EXPECT_EQ(std::count(cats.begin(), cats.end(), "BD"), 1);
  EXPECT_EQ(std::count(cats.begin(), cats.end(), "BDC"), 1);
}

// An account that exists keeps its name and schedule in the first pass; an
// empty code setting adds nothing.
TEST_F(NewCompany, TheFirstPassAddsOnlyMissingAccounts) {
  {
    data::OpenedTable<data::accounting::ACCOUNT> a({.order = Usual("AC_SR")});
    ASSERT_TRUE(a->ADDONEREC("MY DISCOUNT", "MY DISCOUNT", "DISCOUN", 5));
  }
  settings::sysconst().INTRAC = "";
  ASSERT_TRUE(CREATEVXDATA(false));
  data::OpenedTable<data::accounting::ACCOUNT> a({.order = Usual("AC_SR")});
  ASSERT_TRUE(a->SEEK(Usual("DISCOUN")));
  EXPECT_EQ(trimmed(*a, "ACNAME"), "MY DISCOUNT");
  EXPECT_EQ(data::inventory::number_of(a->FIELDGET(Usual("ACSCISNO"))), 5);
  ASSERT_TRUE(a->SEEK(Usual("VPAYAC ")));
  EXPECT_EQ(trimmed(*a, "ACNAME"), "VAT PAYABLE A/C");
  EXPECT_EQ(data::inventory::number_of(a->FIELDGET(Usual("ACSCISNO"))), 11);
  ASSERT_TRUE(a->SEEK(Usual("FRGHT-O")));
  EXPECT_EQ(trimmed(*a, "ACNAME"), "FREIGHT (OTHER ADJ.)");
  EXPECT_EQ(trimmed(*a, "ACPNAME"), "FREIGHT (OTHER ADJ)");
  EXPECT_FALSE(a->SEEK(Usual("INTREST")));
  // An empty code is no account: the first record is not taken for it.
  for (a->GOTOP(); !a->EOF_(); a->SKIP()) EXPECT_NE(trimmed(*a, "ACNAME"), "INTEREST RECEIVED");
}

// A company with exactly two accounts after the first pass gets the
// second pass: the closing stock, and the accounts its settings name
// written with their default names.
TEST_F(NewCompany, TwoAccountsBringTheSecondPass) {
  {
    data::OpenedTable<data::accounting::ACCOUNT> alone({.access = data::Access::Exclusive});
    ASSERT_TRUE(alone->ZAP());
    alone->SETORDER(Usual("AC_SR"));
    ASSERT_TRUE(alone->ADDONEREC("VAT PAYABLE A/C", "VAT PAYABLE A/C", "VPAYAC", 11));
    ASSERT_TRUE(alone->ADDONEREC("MY FREIGHT", "MY FREIGHT", "DEPAC", 3));
  }
  settings::SYSCONSTCLASS& s = settings::sysconst();
  for (std::string* code : {&s.INTRAC, &s.REBATEAC, &s.ROUND_AC, &s.DISC_AC, &s.OTH_AC, &s.OCT_AC, &s.TXDIFAC})
    code->clear();
  s.FREIGHT_AC = "DEPAC";
  settings::set_global("EDUCESSAC", Usual(""));
  settings::set_global("HEDUCESSAC", Usual(""));
  // Only the passes: the tax types would add their own accounts.
  data::OpenedTable<data::inventory::TAXTYPE> hold_out({.access = data::Access::Exclusive});
  ASSERT_TRUE(hold_out);
  EXPECT_FALSE(CREATEVXDATA(false));  // and says the tax types could not be added
  hold_out.close();
  EXPECT_NE(boxes_.boxes().back().text.find("the tax types"), std::string::npos);
  data::OpenedTable<data::accounting::ACCOUNT> a({.order = Usual("AC_SR")});
  ASSERT_TRUE(a->SEEK(Usual("CLSTOCK")));
  EXPECT_EQ(trimmed(*a, "ACNAME"), "CLOSING STOCK");
  EXPECT_EQ(data::inventory::number_of(a->FIELDGET(Usual("ACSCISNO"))), 15);
  ASSERT_TRUE(a->SEEK(Usual("DEPAC  ")));
  EXPECT_EQ(trimmed(*a, "ACNAME"), "FREIGHT");
  EXPECT_EQ(data::inventory::number_of(a->FIELDGET(Usual("ACSCISNO"))), 16);
}

// Two stations preparing the same new company at once add every default
// row once between them.
TEST_F(NewCompany, TwoStationsPreparingAtOnceAddNoDuplicates) {
  const std::map<std::string, std::int64_t> empty = counts();
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> pids;
  for (int i = 0; i < 2; ++i) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(go[1]);
      char c = 0;
      if (::read(go[0], &c, 1) != 1) ::_exit(2);
      ::_exit(CREATEVXDATA(false) ? 0 : 1);
    }
    pids.push_back(pid);
  }
  ::close(go[0]);
  const char start[2] = {'x', 'x'};
  ASSERT_EQ(::write(go[1], start, 2), 2);
  ::close(go[1]);
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  const std::map<std::string, std::int64_t> both = counts();
  // One more run here adds nothing: the two stations left every row once.
  ASSERT_TRUE(CREATEVXDATA(false));
  EXPECT_EQ(counts(), both);
  EXPECT_EQ(both.at("CATMST") - empty.at("CATMST"), 12);
  EXPECT_EQ(both.at("SERIES") - empty.at("SERIES"), 6);
  EXPECT_EQ(both.at("FORMAT") - empty.at("FORMAT"), 30);
  EXPECT_EQ(both.at("IMCSVDTL") - empty.at("IMCSVDTL"), 67);
  EXPECT_EQ(both.at("PURMAS") - empty.at("PURMAS"), 2);
  EXPECT_EQ(both.at("LOCKDTL") - empty.at("LOCKDTL"), 1);
}

// ---------------------------------------------------------------- default code blocks

TEST(CodeBlockPlans, EverySeriesGetsItsKindsThenTheReceiptAndTheCashBook) {
  const std::vector<std::string> series = {"A", "B", "C"};
  auto keys = [](const std::vector<CodeBlockPlan>& plans) {
    std::vector<std::string> k;
    for (const CodeBlockPlan& p : plans) k.push_back(p.key);
    return k;
  };
  const std::vector<std::string> without = keys(voucher_type_plans(series, "1", false));
  ASSERT_EQ(without.size(), 3u * 8 + 2);
  EXPECT_EQ(std::vector<std::string>(without.begin(), without.begin() + 8),
            (std::vector<std::string>{"1oA", "1tA", "1mA", "1CA", "1SA", "1OA", "1PA", "1IA"}));
  EXPECT_EQ(without[8], "1oB");
  EXPECT_EQ(without[16], "1oC");
  EXPECT_EQ(std::vector<std::string>(without.end() - 2, without.end()), (std::vector<std::string>{"Rc", "CB"}));
  const std::vector<std::string> with = keys(voucher_type_plans(series, "2", true));
  ASSERT_EQ(with.size(), 3u * 9 + 2);
  EXPECT_EQ(with[5], "2AA");
  // No series: the receipt and the cash book still, and no register.
  EXPECT_EQ(keys(voucher_type_plans({}, "1", true)), (std::vector<std::string>{"Rc", "CB"}));
  EXPECT_TRUE(book_plans({}, "1").empty());
  EXPECT_EQ(keys(book_plans(series, "1")), (std::vector<std::string>{"1CA", "1PA", "1CB", "1PB", "1CC", "1PC"}));
}

class CodeBlocks : public NewCompany {
 protected:
  void SetUp() override {
    NewCompany::SetUp();
    ASSERT_TRUE(CREATEVXDATA(false));
  }
  // The two fields of a voucher type (or book) as stored, trimmed.
  std::pair<std::string, std::string> fields(const char* code, bool book = false) {
    if (book) {
      data::OpenedTable<data::accounting::BKTYPE> b({.order = Usual("BK_SR")});
      if (!b->SEEK(Usual(code))) return {"?", "?"};
      return {trimmed(*b, "BKWBLOCK"), trimmed(*b, "BKBLOCK")};
    }
    data::OpenedTable<data::accounting::VNTYPE> v({.order = Usual("VT_SR")});
    if (!v->SEEK(Usual(code))) return {"?", "?"};
    return {trimmed(*v, "VTWBLOCK"), trimmed(*v, "VTBLOCK")};
  }
  void put(const char* code, const char* window, const char* block, bool book = false) {
    auto write = [&](data::DBFSERVER& t, const char* wf, const char* bf) {
      ASSERT_TRUE(t.SEEK(Usual(code))) << code;
      ASSERT_TRUE(data::inventory::write_row(t, [&] {
        t.FIELDPUT(Usual(wf), Usual(window));
        t.FIELDPUT(Usual(bf), Usual(block));
      }, "test"));
    };
    if (book) {
      data::OpenedTable<data::accounting::BKTYPE> b({.order = Usual("BK_SR")});
      write(*b, "BKWBLOCK", "BKBLOCK");
    } else {
      data::OpenedTable<data::accounting::VNTYPE> v({.order = Usual("VT_SR")});
      write(*v, "VTWBLOCK", "VTBLOCK");
    }
  }
};

TEST_F(CodeBlocks, NoLeavesEveryTableAsItWas) {
  put("1oA", "", "");
  host_.answer_box(gui::id::NO, "Do you want to add default CodeBlock ?");
  EXPECT_FALSE(ADDDEFAULTCB(*shell_));
  EXPECT_EQ(fields("1oA"), (std::pair<std::string, std::string>{"", ""}));
  ASSERT_EQ(host_.boxes().size(), 1u);
  EXPECT_EQ(host_.boxes()[0].caption, "Default CodeBlocks");
}

TEST_F(CodeBlocks, YesFillsOnlyTheEmptyFields) {
  put("1oA", "   ", "{||Mine()}");  // blanks only count as empty
  put("1tA", "", "");
  put("1C", "", "", true);
  put("1P", "{|a|Kept(a)}", "", true);
  // Another station holds the replacement note's voucher type.
  put("1mA", "", "");
  data::OpenedTable<data::accounting::VNTYPE> other({.order = Usual("VT_SR")});
  ASSERT_TRUE(other->SEEK(Usual("1mA")));
  ASSERT_TRUE(other->RLOCK());

  host_.answer_box(gui::id::YES, "Do you want to add default CodeBlock ?");
  host_.answer_box(gui::id::OK, "Completed...");
  EXPECT_TRUE(ADDDEFAULTCB(*shell_));

  const KindTexts* o = texts_of(code_block_texts(), "o");
  const KindTexts* t = texts_of(code_block_texts(), "t");
  EXPECT_EQ(fields("1oA"), (std::pair<std::string, std::string>{o->window, "{||Mine()}"}));
  EXPECT_EQ(fields("1tA"), (std::pair<std::string, std::string>{t->window, t->block}));
  EXPECT_EQ(fields("1mA"), (std::pair<std::string, std::string>{"", ""}));
  const KindTexts* sales = texts_of(book_code_block_texts(), "C");
  const KindTexts* purchase = texts_of(book_code_block_texts(), "P");
  EXPECT_EQ(fields("1C", true), (std::pair<std::string, std::string>{sales->window, sales->block}));
  EXPECT_EQ(fields("1P", true), (std::pair<std::string, std::string>{"{|a|Kept(a)}", purchase->block}));
  // The closing box names what was passed over.
  ASSERT_EQ(host_.boxes().size(), 2u);
  EXPECT_EQ(host_.boxes()[1].caption, "Default CodeBlock");
  EXPECT_NE(host_.boxes()[1].text.find("In use at another station, not filled: 1mA"), std::string::npos)
      << host_.boxes()[1].text;
  other->UNLOCK();

  // Run again: nothing left to fill but the type that was held.
  const CodeBlockResult again = add_default_code_blocks();
  EXPECT_EQ(again.voucher_types_filled, 1);
  EXPECT_EQ(again.books_filled, 0);
  EXPECT_TRUE(again.locked.empty());
}

TEST_F(CodeBlocks, TheThirdInvoiceKindOnlyWhenItIsNamed) {
  // With the kind named and several series per voucher type, series A
  // gets its third-invoice type, whose blocks are then filled.
  settings::sysconst().MULTISERIES = true;
  settings::sysconst().PKINVNAME = "Counter Inv    ";
  default_masters_services().principal_alias = [] { return std::string("AB"); };
  ASSERT_TRUE(CREATEVXDATA(false));
  default_masters_services().principal_alias = nullptr;
  data::OpenedTable<data::accounting::VNTYPE> v({.order = Usual("VT_SR")});
  ASSERT_TRUE(v->SEEK(Usual("1AA")));
  EXPECT_EQ(text(*v, "VTNAME"), "AB Counter Inv Inv. ");  // cut to 20
  EXPECT_EQ(trimmed(*v, "VTRVPROMPT"), "REF.V.No.");
  for (const char* code : {"1CA", "1SA", "1OA", "1PA", "1IA"}) EXPECT_TRUE(v->SEEK(Usual(code))) << code;
  data::OpenedTable<data::accounting::BKTYPE> b({.order = Usual("BK_SR")});
  ASSERT_TRUE(b->SEEK(Usual("1A")));
  EXPECT_EQ(trimmed(*b, "BKNAME"), "Sales Register Counter Inv AB");
  EXPECT_EQ(text(*b, "BKDTCD"), "Date  ");
}

// ---------------------------------------------------------------- the CSV layout

TEST_F(NewCompany, TheCsvLayoutHasSixtySevenLinesInCatalogueOrder) {
  ASSERT_TRUE(CREATEQUIMFORMAT());
  data::OpenedTable<data::inventory::IMCSVDTL> d({.order = Usual(0)});
  std::map<std::string, int> per_kind;
  std::vector<std::string> rows;
  for (d->GOTOP(); !d->EOF_(); d->SKIP()) {
    const std::string kind = trimmed(*d, "LINEID");
    ++per_kind[kind];
    EXPECT_EQ(data::inventory::number_of(d->FIELDGET(Usual("MAPVAL"))), per_kind[kind]);
    EXPECT_EQ(trimmed(*d, "FNAME"), "QUIM FORMAT");
    EXPECT_EQ(trimmed(*d, "SEPARATOR"), ",");
    rows.push_back(kind + "|" + trimmed(*d, "QUIMFLD") + "|" + text(*d, "MAPFLD").substr(0, 11) + "|" +
                   trimmed(*d, "FORMATID"));
  }
  EXPECT_EQ(per_kind, (std::map<std::string, int>{{"H", 16}, {"T", 27}, {"F", 24}}));
  ASSERT_EQ(rows.size(), 67u);
  EXPECT_EQ(rows[0], "H|Type Of Record H|Column (A )|Z");
  EXPECT_EQ(rows[3], "H|Invoice Date|Column (D )|A");
  EXPECT_EQ(rows[7], "H|Payment|Column (H )|K");
  EXPECT_EQ(rows[15], "H|Calculation Method|Column (P )|Z");
  EXPECT_EQ(rows[16 + 9], "T|Expiry date|Column (J )|E");
  EXPECT_EQ(rows[16 + 10], "T|VAT Applied On|Column (K )|Z");
  EXPECT_EQ(rows[16 + 26], "T|BarCode|Column (AA)|Z");
  EXPECT_EQ(rows[66], "F|Net Amount|Column (X )|Z");
  data::OpenedTable<data::inventory::IMCSVHDR> h;
  ASSERT_EQ(h->LASTREC(), 1);
  EXPECT_EQ(trimmed(*h, "FPATH"), "C:\\Export\\QUIMFMT.CSV");
  EXPECT_TRUE(rt::is_true(h->FIELDGET(Usual("HDRDATA"))));
  EXPECT_FALSE(rt::is_true(h->FIELDGET(Usual("COLHEADING"))));
  EXPECT_TRUE(rt::is_true(h->FIELDGET(Usual("FOOTDATA"))));
}

TEST_F(NewCompany, TheCsvLayoutKeepsTheLinesItHas) {
  // A header in lower case counts as the layout: nothing is written.
  {
    data::OpenedTable<data::inventory::IMCSVHDR> h;
    ASSERT_TRUE(h->APPEND());
    h->FIELDPUT(Usual("FNAME"), Usual("quim format"));
    ASSERT_TRUE(h->COMMITANDUNLOCK());
  }
  ASSERT_TRUE(CREATEQUIMFORMAT());
  EXPECT_EQ(data::OpenedTable<data::inventory::IMCSVDTL>()->LASTREC(), 0);

  // Without the header, lines that remain are kept and not doubled.
  {
    data::OpenedTable<data::inventory::IMCSVHDR> h({.access = data::Access::Exclusive});
    ASSERT_TRUE(h->ZAP());
    data::OpenedTable<data::inventory::IMCSVDTL> d;
    ASSERT_TRUE(d->APPEND());
    d->FIELDPUT(Usual("FNAME"), Usual("QUIM FORMAT"));
    d->FIELDPUT(Usual("LINEID"), Usual("T"));
    d->FIELDPUT(Usual("QUIMFLD"), Usual("Batch"));
    d->FIELDPUT(Usual("MAPFLD"), Usual("Column (C )"));
    d->FIELDPUT(Usual("MAPVAL"), Usual(9L));
    ASSERT_TRUE(d->COMMITANDUNLOCK());
  }
  ASSERT_TRUE(CREATEQUIMFORMAT());
  data::OpenedTable<data::inventory::IMCSVDTL> d({.order = Usual(0)});
  EXPECT_EQ(d->LASTREC(), 67);
  d->GOTOP();
  EXPECT_EQ(trimmed(*d, "MAPFLD"), "Column (C )");  // the user's mapping stays
}

// ---------------------------------------------------------------- stored texts

// The routines the texts call belong to the document windows; where the
// vocabulary lacks one, a stand-in of the same arity lets the text be
// compiled as the program compiles stored blocks.
Usual nothing(std::span<Usual>) { return Usual(); }

TEST(StoredTexts, EveryTextCompilesAsAStoredBlock) {
  for (const char* f : {"CNHDR", "CMHEADER", "SIHEADER", "PIHEADER", "RHHDR", "CB_ENTRY", "CMSALEREG", "CMPURCREG"})
    if (!rt::find_function(rt::Symbol(f), rt::Trust::User))
      rt::register_function(f, 0, -1, nothing);
  util::register_strings_functions();
  util::register_winsize_functions();
  std::vector<std::span<const KindTexts>> lists = {voucher_type_texts(), code_block_texts(), book_texts(),
                                                    book_code_block_texts()};
  int n = 0;
  for (std::span<const KindTexts> list : lists)
    for (const KindTexts& t : list)
      for (const char* text : {t.block, t.window}) {
        ++n;
        EXPECT_LT(std::string_view(text).size(), 255u) << text;
        std::string error;
        EXPECT_TRUE(rt::Expression::try_compile(text, rt::Trust::User, &error)) << text << ": " << error;
      }
  EXPECT_EQ(n, 2 * (10 + 11 + 2 + 2));
  // The window texts open the kind's browser with the ledger line's key and
  // the window: OpenBrowser(name, p1, p2, p3, p4, key, oWindow).
  for (std::span<const KindTexts> list : {voucher_type_texts(), code_block_texts()})
    for (const KindTexts& t : list) EXPECT_TRUE(std::string_view(t.window).ends_with(",oWindow)}")) << t.window;
}

}  // namespace
}  // namespace quim::maintenance::defaults
