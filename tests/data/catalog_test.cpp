#include "data/catalog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/runtime/error.h"
#include "settings/constants.h"

namespace {

using namespace quim;
using namespace quim::data;
using rt::Array;
using rt::Symbol;
using rt::Usual;

std::string name_of(const Array& list, std::size_t i) { return list[i].as_array()[1].str(); }
std::string prefix_of(const Array& list, std::size_t i) { return list[i].as_array()[2].str(); }

// Installs the settings objects for one principal set-up and removes them.
class Principals {
 public:
  Principals(bool multi, const char* current) {
    auto sys = rt::make_ref<settings::SYSCONSTCLASS>();
    sys->MULTIPCOMP = multi;
    auto vx = rt::make_ref<settings::VXCONSTCLASS>();
    vx->PCOMP = current;
    settings::set_sysconst(sys);
    settings::set_vxconst(vx);
  }
  ~Principals() {
    settings::set_vxconst({});
    settings::set_sysconst({});
  }
};

std::size_t index_of(const Array& list, const std::string& name) {
  for (std::size_t i = 1; i <= list.size(); ++i)
    if (name_of(list, i) == name) return i;
  return 0;
}

TEST(Catalogue, WholeCatalogueOrderAndAreas) {
  Principals p(true, "A");
  Array all = TBFILESYSTEM().FILELIST();
  ASSERT_EQ(all.size(), 175u);
  std::set<std::string> names;
  std::size_t prefixed = 0;
  for (std::size_t i = 1; i <= all.size(); ++i) {
    names.insert(name_of(all, i));
    if (!prefix_of(all, i).empty()) ++prefixed;
  }
  EXPECT_EQ(names.size(), 175u);  // every name once
  EXPECT_EQ(prefixed, 63u);       // 60 inventory tables and the three user tables

  // The areas' boundaries: inventory 1-106, accounting 107-152, system
  // 153-158 (after the accounting area), designer 159-168, mailing 169-175.
  struct {
    std::size_t pos;
    const char* name;
    const char* prefix;
  } marks[] = {{1, "PRODUCT", "A"},   {47, "CURATES", "A"},  {48, "PCOMPANY", ""},  {106, "SUEXPORT", ""},
               {107, "VNTYPE", ""},   {152, "DEPDTL", ""},   {153, "USER", "A"},    {156, "VERINFO", ""},
               {158, "TRNLOG", ""},   {159, "REPMAST", ""},  {168, "QRYNOTE", ""},  {169, "NAMEEXT", ""},
               {175, "LETMAST", ""},  {62, "PDLINK", "A"},   {90, "SSALEDTL", "A"}, {83, "VXPARAM", ""}, {84, "MSGINFO", "A"}};
  for (const auto& m : marks) {
    EXPECT_EQ(name_of(all, m.pos), m.name) << m.pos;
    EXPECT_EQ(prefix_of(all, m.pos), m.prefix) << m.name;
  }
}

TEST(Catalogue, PrefixChoice) {
  struct Case {
    bool multi;
    const char* current;
    Usual passed;
    const char* per_principal;  // prefix of PRODUCT
    const char* user;           // prefix of USER
  } cases[] = {
      {false, "A", Usual("B"), "", ""},     // one principal: never a prefix
      {true, "A ", Usual(), "A", "A"},      // the current principal, trimmed
      {true, "A", Usual("  "), "A", "A"},   // blank counts as none
      {true, "A", Usual("B"), "B", "B"},    // a given prefix stays
      {true, "A", Usual(" B "), "B", "B"},  // trimmed
  };
  for (const auto& c : cases) {
    Principals p(c.multi, c.current);
    Array all = TBFILESYSTEM().FILELIST(c.passed);
    EXPECT_EQ(prefix_of(all, index_of(all, "PRODUCT")), c.per_principal) << c.multi << c.current;
    EXPECT_EQ(prefix_of(all, index_of(all, "USER")), c.user);
    EXPECT_EQ(prefix_of(all, index_of(all, "CUSTOMER")), "");
    EXPECT_EQ(prefix_of(all, index_of(all, "VERINFO")), "");
  }
}

TEST(Catalogue, SourcesOfTheInstanceList) {
  Principals p(true, "A");
  Array pair{Usual("BATCH"), Usual("A")};
  TBFILESYSTEM own(Usual(Array{Usual("PRODUCT"), Usual(pair)}));
  ASSERT_EQ(own.AFILELIST.size(), 2u);
  EXPECT_EQ(name_of(own.AFILELIST, 1), "PRODUCT");
  EXPECT_EQ(prefix_of(own.AFILELIST, 1), "");
  pair[2] = Usual("Z");  // the instance holds a copy
  EXPECT_EQ(prefix_of(own.AFILELIST, 2), "A");
  EXPECT_FALSE(own.LREPFLAG);

  TBFILESYSTEM designer(Usual(Symbol("FILELISTOFUTILITY")));
  ASSERT_EQ(designer.AFILELIST.size(), 10u);
  EXPECT_EQ(name_of(designer.AFILELIST, 1), "REPMAST");
  TBFILESYSTEM mailing(Usual("FILELISTOFPA"));
  ASSERT_EQ(mailing.AFILELIST.size(), 7u);
  EXPECT_EQ(name_of(mailing.AFILELIST, 7), "LETMAST");

  // Nothing as the source and a principal code: the whole catalogue for it.
  TBFILESYSTEM other(Usual(), Usual("B"));
  ASSERT_EQ(other.AFILELIST.size(), 175u);
  EXPECT_EQ(prefix_of(other.AFILELIST, 1), "B");

  // A name that is no list method is the run time's error, not an empty list.
  EXPECT_THROW(TBFILESYSTEM(Usual("NOSUCHLIST")), rt::RuntimeError);
}

TEST(Catalogue, ListMethodsAppendToTheGivenList) {
  TBFILESYSTEM fs{Usual(Array())};
  Array list{catalogue_entry("MINE")};
  Array back = fs.FILELISTOFPA(Usual(list), Usual("C"), Usual(true));
  EXPECT_TRUE(back.same(list));
  ASSERT_EQ(list.size(), 1u + 7u + 6u);
  EXPECT_EQ(name_of(list, 9), "USER");
  EXPECT_EQ(prefix_of(list, 9), "C");  // the prefix as given
  fs.FILELISTOFACCOUNT(Usual(), Usual(list));
  EXPECT_EQ(list.size(), 14u + 46u + 6u);
  EXPECT_EQ(prefix_of(list, list.size() - 5), "");  // USER with the default prefix
  // Called directly, the system area takes the given prefix even with one principal.
  EXPECT_EQ(prefix_of(fs.FILELISTOFWINSYSTEM(Usual("D")), 1), "D");
  // Without accounts and other areas: inventory and designer areas only.
  EXPECT_EQ(fs.FILELISTOFVELMORIX(Usual(), Usual(), Usual(false), Usual(false), Usual(false)).size(), 116u);
}

}  // namespace
