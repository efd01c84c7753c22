#include "data/dbfcreate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/dbfcheck.h"
#include "data/fieldspecs.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "util/messages.h"

#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using namespace quim;
using namespace quim::data;
using rt::Array;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

Usual field(const char* name, Usual spec, const char* remark = nullptr) {
  if (remark) return Usual(Array{Symbol(name), name, spec, remark});
  return Usual(Array{Symbol(name), name, spec});
}

// An item table with a unique tag and a conditional tag.
class CRITEM final : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = table_class<CRITEM>("CRITEM");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    return Array{field("ITCODE", Usual(make_ref<CHARACTER5>()), "Code"),
                 field("ITNAME", Usual(make_ref<CHARACTER20>()), "Item Name"),
                 field("RATE", Usual(make_ref<NUMERIC10_2>())),
                 field("ACTIVE", Usual(make_ref<LOGICALFS>()))};
  }
  Array INDEXLIST() const override {
    Array tags{Usual(Array{"IT_CD", false, true, "ITCODE"}),
               Usual(Array{"IT_NM", true, true, "UPPER(ITNAME)+ITCODE", "ACTIVE"}),
               Usual(Array{"IT_RT", true, true, "STR(RATE,10,2)", ""})};
    return Array{Usual(Array{"CRITEM.CDX", "", Usual(tags)})};
  }
  static inline int new_dbf_calls = 0;
  bool POSTCHANGENEWDBF(const Usual& progress) override {
    ++new_dbf_calls;
    return DBFSERVER::POSTCHANGENEWDBF(progress);
  }
};

// Per principal; one tag whose key does not compile.
class CRPITEM final : public PDBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = table_class<CRPITEM>("CRPITEM", PDBFSERVER::klass());
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    return Array{field("PCODE", Usual(make_ref<CHARACTER5>()), "Product Code"),
                 field("PNAME", Usual(make_ref<CHARACTER10>()), "Product Name")};
  }
  Array INDEXLIST() const override {
    Array tags{Usual(Array{"P_BAD", true, true, "PCODE+"}), Usual(Array{"P_CD", true, true, "PCODE+PNAME"})};
    return Array{Usual(Array{"CRPITEM.CDX", "", Usual(tags)})};
  }
};

// No index declarations.
class CRPLAIN final : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = table_class<CRPLAIN>("CRPLAIN");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override { return Array{field("NOTE", Usual(make_ref<CHARACTER10>()))}; }
};

class Progress final : public rt::Object {
 public:
  std::vector<std::string> texts;
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("CRPROGRESS").method(
        "UPDATEVALUE", [](rt::Object& o, std::span<const Usual> a) {
          auto& self = static_cast<Progress&>(o);
          self.texts.push_back(a[2].str() + (a[3].as_logic() ? " |only" : ""));
          return Usual(true);
        });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class CreateTest : public ::testing::Test {
 protected:
  CreateTest() : dir_guard_(&rt::RunSettings::default_dir, make_dir() + "/") {
    CRITEM::klass();
    CRPITEM::klass();
    CRPLAIN::klass();
    CRITEM::new_dbf_calls = 0;
  }
  ~CreateTest() override {
    table_file_ops().rename = saved_ops_.rename;
    table_file_ops().erase = saved_ops_.erase;
    server_services().principal = nullptr;
    fs::remove_all(dir_);
  }
  std::string make_dir() {
    char tmpl[] = "/tmp/dbfcreatetestXXXXXX";
    dir_ = ::mkdtemp(tmpl);
    return dir_;
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  bool exists(const std::string& name) const { return fs::exists(path(name)); }

  template <class T>
  Ref<T> closed() {
    InitArgs a;
    a.open_mode = Usual(false);
    return open_table<T>(a);
  }

  // Creates CRITEM with three records (one of them inactive) and its index.
  void make_items() {
    auto s = closed<CRITEM>();
    ASSERT_TRUE(DBFCREATE(*s));
    dbf::Table t;
    ASSERT_TRUE(t.open(path("CRITEM.DBF"), {false, false, false}));
    const char* names[] = {"zeta", "Alpha", "beta"};
    for (int i = 0; i < 3; ++i) {
      t.append();
      t.field_put("ITCODE", Usual("C" + std::to_string(3 - i)));
      t.field_put("ITNAME", Usual(names[i]));
      t.field_put("RATE", Usual(10.5 * (i + 1)));
      t.field_put("ACTIVE", Usual(i != 1));
    }
    t.close();
    ASSERT_TRUE(CREATEALLINDEX(*s));
  }

  std::string dir_;
  rt::SettingGuard<std::string> dir_guard_;
  TableFileOps saved_ops_ = table_file_ops();
  util::BoxRecorder boxes_;
};

// ---------------------------------------------------------------- DBFCREATE

TEST_F(CreateTest, CreatesTheDeclaredStructureAndNeverOverwrites) {
  auto s = closed<CRITEM>();
  ASSERT_TRUE(DBFCREATE(*s));
  dbf::Table t;
  ASSERT_TRUE(t.open(path("CRITEM.DBF"), {false, false, false}));
  Array st = t.dbstruct();
  Array want = s->FIELDDESCSTRUCT();
  ASSERT_EQ(st.size(), 4u);
  for (std::size_t i = 1; i <= 4; ++i)
    for (std::size_t k = 1; k <= 4; ++k) EXPECT_EQ(st[i].as_array()[k].to_text(), want[i].as_array()[k].to_text());
  t.append();
  t.field_put("ITCODE", Usual("KEEP"));
  t.close();

  EXPECT_FALSE(DBFCREATE(*s));
  EXPECT_FALSE(DBFCREATE(*s, Usual(path("critem.dbf"))));  // any letter case counts
  ASSERT_TRUE(t.open(path("CRITEM.DBF"), {true, true, false}));
  EXPECT_EQ(t.lastrec(), 1);

  // A given structure and file; a missing folder is a plain false.
  Array other{Usual(Array{"X", "C", 3, 0})};
  EXPECT_TRUE(DBFCREATE(*s, Usual(path("OTHER.DBF")), Usual(other)));
  EXPECT_TRUE(exists("OTHER.DBF"));
  EXPECT_FALSE(DBFCREATE(*s, Usual(path("NOFOLDER/OTHER.DBF")), Usual(other)));
}

TEST_F(CreateTest, PrincipalPrefixOnCreationAndIndexing) {
  server_services().principal = [] { return std::string("2"); };
  auto s = closed<CRPITEM>();
  ASSERT_TRUE(DBFCREATE(*s));
  EXPECT_TRUE(exists("2CRPITEM.DBF"));
  EXPECT_TRUE(CREATEALLINDEX(*s));
  EXPECT_TRUE(exists("2CRPITEM.CDX"));

  // An empty prefix works on the plain names.
  EXPECT_FALSE(DBFCREATE(*s, Usual(path("CRPITEM.DBF"))));  // the class adds its prefix: 2CRPITEM.DBF exists
  EXPECT_FALSE(exists("CRPITEM.DBF"));
  fs::copy_file(path("2CRPITEM.DBF"), path("CRPITEM.DBF"));
  EXPECT_TRUE(CREATEALLINDEX(*s, Usual("")));
  EXPECT_TRUE(exists("CRPITEM.CDX"));
  EXPECT_TRUE(DELETEINDEXES(*s, Usual("")));
  EXPECT_FALSE(exists("CRPITEM.CDX"));
  EXPECT_TRUE(exists("2CRPITEM.CDX"));
  EXPECT_TRUE(DELETEINDEXES(*s));
  EXPECT_FALSE(exists("2CRPITEM.CDX"));
  EXPECT_TRUE(DELETEINDEXES(*s));  // nothing left to erase
}

// ---------------------------------------------------------------- CREATEALLINDEX

TEST_F(CreateTest, BuildsEveryTagWithConditionsAndUniqueness) {
  make_items();
  dbf::Table t;
  ASSERT_TRUE(t.open(path("CRITEM.DBF"), {true, true, true}));
  ASSERT_EQ(t.order_count(), 3);
  EXPECT_EQ(t.order_name(1), "IT_CD");
  EXPECT_TRUE(t.order_unique(1));
  EXPECT_EQ(t.order_for(2), "ACTIVE");
  EXPECT_FALSE(t.order_unique(2));
  EXPECT_EQ(t.order_for(3), "");  // the tag after a conditional one has none
  ASSERT_TRUE(t.set_order("IT_NM"));
  std::vector<std::string> seen;
  for (t.go_top(); !t.eof(); t.skip()) seen.push_back(t.field_get("ITCODE").str());
  EXPECT_EQ(seen, (std::vector<std::string>{"C1   ", "C3   "}));  // inactive "Alpha" left out
  t.close();
  EXPECT_FALSE(exists("CRITEM.CDX.NEW"));

  // The server opens it as its own index.
  auto s = open_table<CRITEM>();
  EXPECT_TRUE(s->USED());
  EXPECT_EQ(data::work_area(*s).order_count(), 3);
}

TEST_F(CreateTest, ClassWithoutIndexesLeavesTheServerAsItWas) {
  auto s = closed<CRPLAIN>();
  ASSERT_TRUE(DBFCREATE(*s));
  auto open = open_table<CRPLAIN>();
  ASSERT_TRUE(open->USED());
  EXPECT_TRUE(CREATEALLINDEX(*open));
  EXPECT_TRUE(open->USED());
  EXPECT_FALSE(exists("CRPLAIN.CDX"));
}

TEST_F(CreateTest, FailedTagIsReportedAndTheOthersBuilt) {
  auto s = closed<CRPITEM>();  // principal 1: plain names
  ASSERT_TRUE(DBFCREATE(*s));
  Ref<Progress> progress = make_ref<Progress>();
  EXPECT_TRUE(CREATEALLINDEX(*s, Usual(), Usual(1), Usual(1), Usual(progress)));
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "Unable to Create Index File CRPITEM.CDX Tag P_BAD");
  EXPECT_EQ(progress->texts, (std::vector<std::string>{"Indexing File CRPITEM.CDX Tag P_BAD |only",
                                                       "Indexing File CRPITEM.CDX Tag P_CD |only"}));
  dbf::Table t;
  ASSERT_TRUE(t.open(path("CRPITEM.DBF"), {true, true, true}));
  ASSERT_EQ(t.order_count(), 1);
  EXPECT_EQ(t.order_name(1), "P_CD");
}

// The data file in use elsewhere, or the new index not placeable: the old
// index stays byte for byte.
TEST_F(CreateTest, OldIndexKeptWhenTheRebuildCannotFinish) {
  make_items();
  const std::string before = quim::test::read_file_bytes(path("CRITEM.CDX"));
  auto s = closed<CRITEM>();
  {
    dbf::Table other;
    ASSERT_TRUE(other.open(path("CRITEM.DBF"), {true, true, true}));
    EXPECT_FALSE(CREATEALLINDEX(*s));
  }
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "Can Not Open " + dir_ + "/CRITEM.DBF");
  EXPECT_EQ(quim::test::read_file_bytes(path("CRITEM.CDX")), before);

  table_file_ops().rename = [](const std::string&, const std::string&) { return EACCES; };
  EXPECT_FALSE(CREATEALLINDEX(*s));
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  EXPECT_EQ(boxes_.boxes()[1].text,
            "Can not delete indexes of " + dir_ + "/CRITEM.DBF\r\nRerun Application and Rerun Indexing");
  EXPECT_EQ(quim::test::read_file_bytes(path("CRITEM.CDX")), before);
  EXPECT_FALSE(exists("CRITEM.CDX.NEW"));
}

TEST_F(CreateTest, CompanyListFailsSilently) {
  auto s = closed<CRITEM>();
  InitArgs a;
  a.open_mode = Usual(false);
  a.file = Usual("PCOMPANY.DBF");
  auto company = open_table<CRITEM>(a);
  EXPECT_FALSE(CREATEALLINDEX(*company));  // no such file
  EXPECT_TRUE(boxes_.boxes().empty());
  EXPECT_FALSE(CREATEALLINDEX(*s));
  EXPECT_EQ(boxes_.boxes().size(), 1u);
}

// ---------------------------------------------------------------- CREATEIFNOTEXIST

TEST_F(CreateTest, CreateIfNotExist) {
  auto s = closed<CRITEM>();
  EXPECT_TRUE(CREATEIFNOTEXIST(*s));
  EXPECT_TRUE(exists("CRITEM.DBF"));
  EXPECT_TRUE(exists("CRITEM.CDX"));
  EXPECT_EQ(CRITEM::new_dbf_calls, 1);

  // A missing index of a matching file is built.
  fs::remove(path("CRITEM.CDX"));
  EXPECT_TRUE(CREATEIFNOTEXIST(*s));
  EXPECT_TRUE(exists("CRITEM.CDX"));
  EXPECT_EQ(CRITEM::new_dbf_calls, 1);

  // A file short of the declaration keeps its missing index for the repair.
  fs::remove(path("CRITEM.CDX"));
  fs::remove(path("CRITEM.DBF"));
  dbf::Table::create(path("CRITEM.DBF"), Array{Usual(Array{"ITCODE", "C", 5, 0})});
  EXPECT_TRUE(CREATEIFNOTEXIST(*s));
  EXPECT_FALSE(exists("CRITEM.CDX"));
  EXPECT_TRUE(boxes_.boxes().empty());
}

// ---------------------------------------------------------------- INDEXLISTARRAY

TEST_F(CreateTest, IndexListArray) {
  auto s = closed<CRPITEM>();
  Array plain = INDEXLISTARRAY(*s);
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[2].as_array()[1].str(), "P_CD");
  EXPECT_EQ(plain[2].as_array()[2].str(), "PCODE+PNAME");
  EXPECT_EQ(INDEXLISTARRAY(*s, Usual(" crpitem.cdx ")).size(), 2u);
  EXPECT_TRUE(INDEXLISTARRAY(*s, Usual("OTHER.CDX")).empty());

  Array remarks = INDEXLISTARRAY(*s, Usual(), Usual(true));
  EXPECT_EQ(remarks[2].as_array()[2].str(), "Product Code+Product Name");
  // Plain text replacement: a field name inside a function name is replaced too.
  auto items = closed<CRITEM>();
  Array r = INDEXLISTARRAY(*items, Usual(), Usual(true));
  EXPECT_EQ(r[2].as_array()[2].str(), "UPPER(Item Name)+Code");
}

// The creation and check operations are reachable by name, as stored text
// and late-bound callers reach them.
TEST_F(CreateTest, OperationsByName) {
  auto s = closed<CRITEM>();
  EXPECT_TRUE(s->send(Symbol("DBFCREATE")).as_logic());
  EXPECT_TRUE(exists("CRITEM.DBF"));
  EXPECT_TRUE(s->send(Symbol("CREATEALLINDEX")).as_logic());
  EXPECT_TRUE(exists("CRITEM.CDX"));
  EXPECT_EQ(s->send(Symbol("INDEXLISTARRAY")).as_array().size(), INDEXLISTARRAY(*s).size());
  EXPECT_TRUE(s->send(Symbol("DELETEINDEXES")).as_logic());
  EXPECT_FALSE(exists("CRITEM.CDX"));
}
}  // namespace
