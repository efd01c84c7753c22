#include "data/opened_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/fieldspecs.h"
#include "data/notices.h"
#include "platform/os/files.h"
#include "platform/runtime/error_context.h"
#include "platform/runtime/settings.h"

#include "support/fault_layer.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace quim;
using namespace quim::data;
using rt::Array;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

class OTEST final : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = table_class<OTEST>("OTEST");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    return Array{Usual(Array{Symbol("CODE"), "CODE", Usual(make_ref<CHARACTER5>()), "Code"}),
                 Usual(Array{Symbol("NAME"), "NAME", Usual(make_ref<CHARACTER10>()), "Name"})};
  }
  Array INDEXLIST() const override {
    Array tags{Usual(Array{"O_CODE", true, true, "CODE"}), Usual(Array{"O_NAME", true, true, "NAME"})};
    return Array{Usual(Array{"OTEST.CDX", "", Usual(tags)})};
  }
};

class OpenedTableTest : public ::testing::Test {
 protected:
  OpenedTableTest() : dir_guard_(&rt::RunSettings::default_dir, dir_.path() + "/") {}

  std::string path() const { return dir_.path() + "/OTEST.DBF"; }

  // The table's file and index, with rows {code, name} in record order.
  void make_table(std::initializer_list<std::pair<const char*, const char*>> rows) {
    Ref<OTEST> s = open_table<OTEST>(unopened());
    dbf::Table::create(os::native_path(s->full_name()), s->FIELDDESCSTRUCT());
    dbf::Table t;
    ASSERT_TRUE(t.open(os::native_path(s->full_name()), {false, false, false}));
    for (const char* tag : {"O_CODE", "O_NAME"}) {
      dbf::Table::OrderSpec spec;
      spec.tag = tag;
      spec.key = tag == std::string("O_CODE") ? "CODE" : "NAME";
      spec.cdx_path = os::native_path(s->DBFPATH() + s->INDEXFILENAME());
      t.create_order(spec);
    }
    t.close();
    OpenedTable<OTEST> w({.access = Access::Exclusive});
    ASSERT_TRUE(w.used());
    for (const auto& [code, name] : rows) {
      ASSERT_TRUE(w->APPEND());
      w->FIELDPUT(Usual("CODE"), Usual(code));
      w->FIELDPUT(Usual("NAME"), Usual(name));
      ASSERT_TRUE(w->COMMITANDUNLOCK());
    }
  }

  quim::test::TempDir dir_{"openedtabletest"};
  rt::SettingGuard<std::string> dir_guard_;
};

TEST_F(OpenedTableTest, OpensAsAskedAndStandsOnTheFirstRecordOfTheOrder) {
  make_table({{"B", "apple"}, {"A", "cherry"}, {"C", "banana"}});
  struct Case {
    OpenAs how;
    bool shared, read_only;
    const char* first_code;
  };
  const Case cases[] = {
      {{}, true, false, "A"},  // the class's own starting order: its first tag
      {{.access = Access::ReadOnly, .order = Usual("O_NAME")}, true, true, "B"},
      {{.access = Access::Exclusive, .order = Usual("O_CODE")}, false, false, "A"},
      {{.order = Usual(0)}, true, false, "B"},
  };
  for (const Case& c : cases) {
    OpenedTable<OTEST> t(c.how);
    ASSERT_TRUE(t.used());
    EXPECT_FALSE(t.missing());
    EXPECT_EQ(t->SHARED(), c.shared);
    EXPECT_EQ(t->READONLY(), c.read_only);
    EXPECT_EQ(t->FIELDGET(Usual("CODE")).str().substr(0, 1), c.first_code)
        << (c.how.order.is_nil() ? std::string("own order") : c.how.order.is_string() ? c.how.order.str() : "0");
  }
}

TEST_F(OpenedTableTest, ClosesOnEveryWayOutUnlessReleased) {
  make_table({{"A", "one"}});
  Ref<OTEST> kept;
  {
    OpenedTable<OTEST> t;
    kept = t.ref();
    ASSERT_TRUE(kept->USED());
  }
  EXPECT_FALSE(kept->USED());

  EXPECT_THROW(
      {
        OpenedTable<OTEST> t;
        kept = t.ref();
        throw std::runtime_error("the work failed");
      },
      std::runtime_error);
  EXPECT_FALSE(kept->USED());

  {
    OpenedTable<OTEST> t;
    kept = t.release();
  }
  EXPECT_TRUE(kept->USED());
  kept->CLOSE();

  OpenedTable<OTEST> early;
  early.close();
  EXPECT_FALSE(early.used());
}

TEST_F(OpenedTableTest, AMissingOptionalFileIsAnEmptyTableAndNothingIsMade) {
  OpenedTable<OTEST> t({.optional = true});
  EXPECT_FALSE(t.used());
  EXPECT_FALSE(static_cast<bool>(t));
  EXPECT_TRUE(t.missing());
  EXPECT_TRUE(t.failure().empty());
  EXPECT_FALSE(fs::exists(path()));
}

TEST_F(OpenedTableTest, AMissingRequiredOrDamagedFileIsAnErrorNamingTheFile) {
  // Missing: the run time's error, with what was being done.
  try {
    OpenedTable<OTEST> t;
    FAIL() << "a missing required table opened";
  } catch (const rt::RuntimeError& e) {
    ASSERT_FALSE(e.info().context.empty());
    EXPECT_NE(e.info().context.back().find("opening "), std::string::npos);
    EXPECT_NE(e.info().context.back().find("OTEST.DBF"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(path()));

  // Damaged: a header that cannot be a table's.
  { std::ofstream(path(), std::ios::binary) << "not a table at all, only text"; }
  EXPECT_THROW(OpenedTable<OTEST> t({.optional = true}), rt::RuntimeError);

  // A quiet open leaves the table closed and says why.
  OpenedTable<OTEST> quiet({.optional = true, .quiet = true});
  EXPECT_FALSE(quiet.used());
  EXPECT_FALSE(quiet.missing());
  EXPECT_FALSE(quiet.failure().empty());
}

TEST_F(OpenedTableTest, AServerMadeUnopenedByNameIsOpenedAndClosed) {
  make_table({{"A", "one"}});
  Ref<DBFSERVER> s = create_table(Symbol("OTEST"), unopened());
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->USED());
  {
    OpenedTable<DBFSERVER> t(s, {.access = Access::ReadOnly});
    EXPECT_TRUE(s->USED());
    EXPECT_TRUE(s->READONLY());
  }
  EXPECT_FALSE(s->USED());
  OpenedTable<DBFSERVER> none(Ref<DBFSERVER>(), {});
  EXPECT_FALSE(none.used());
}

TEST_F(OpenedTableTest, TheServerListsItsOrdersAndTellsItsScope) {
  make_table({{"A", "one"}, {"B", "two"}});
  OpenedTable<OTEST> t({.order = Usual("O_CODE")});
  const auto orders = t->order_list();
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0], (std::pair<std::string, std::string>{"O_CODE", "CODE"}));
  EXPECT_EQ(orders[1], (std::pair<std::string, std::string>{"O_NAME", "NAME"}));
  EXPECT_FALSE(t->scoped());
  t->set_scope(Usual("B    "));
  EXPECT_TRUE(t->scoped());
  t->set_scope(Usual());
  EXPECT_FALSE(t->scoped());

  dbf::Table::OrderSpec spec;
  spec.tag = "O_DOWN";
  spec.key = "NAME";
  spec.descending = true;
  spec.temporary = true;
  EXPECT_TRUE(t->CREATEORDER(spec));
  ASSERT_TRUE(t->SETORDER(Usual("O_DOWN")));
  t->GOTOP();
  EXPECT_EQ(t->FIELDGET(Usual("NAME")).str().substr(0, 3), "two");
}

TEST_F(OpenedTableTest, ATableOpenedLaterIsClosedUntilOpenAndOpensAgainElsewhere) {
  make_table({{"A", "one"}});
  OpenedTable<OTEST> t{closed_table};
  EXPECT_FALSE(t.used());
  EXPECT_FALSE(t.missing());
  EXPECT_EQ(t.get(), nullptr);
  ASSERT_TRUE(t.open({.access = Access::ReadOnly}));
  Ref<OTEST> first = t.ref();
  EXPECT_TRUE(first->READONLY());
  // Opening again lets the first server go, closed.
  ASSERT_TRUE(t.open({.access = Access::Exclusive}));
  EXPECT_FALSE(first->USED());
  EXPECT_FALSE(t->SHARED());
  // An optional file that is not there: closed, missing, no error.
  ASSERT_TRUE(t.open(create_table(Symbol("OTEST"), unopened()), {}));
  fs::remove(path());
  EXPECT_FALSE(t.open({.optional = true}));
  EXPECT_TRUE(t.missing());
  t.reset();
  EXPECT_FALSE(t.used());
}

// A record appended under exclusive use waits in memory for the close; a
// disk that fails then makes the close fail.
class FailingClose : public OpenedTableTest {
 protected:
  // Opens the table alone and appends a row that only the close writes.
  template <class Holder>
  void append_unwritten(Holder& t) {
    ASSERT_TRUE(t->used());
    ASSERT_TRUE((*t)->APPEND());
    (*t)->FIELDPUT(Usual("CODE"), Usual("Z"));
    faults_.arm(1, test::FaultLayer::Kind::Eio, true);
  }
  static bool names_the_close(const std::string& text) {
    return text.find("closing ") != std::string::npos && text.find("OTEST.DBF") != std::string::npos;
  }
  // The error log's lines, caught while it lives.
  struct CaughtLog {
    CaughtLog() {
      server_services().error_log = [this](std::string_view t) { lines.emplace_back(t); };
    }
    ~CaughtLog() { server_services().error_log = nullptr; }
    CaughtLog(const CaughtLog&) = delete;
    CaughtLog& operator=(const CaughtLog&) = delete;
    std::vector<std::string> lines;
  };

  test::FaultLayer faults_;
  os::io::ScopedLayer layer_{faults_};
};

TEST_F(FailingClose, HeldInAnOptionalOrAUniquePointerItIsReportedAndTheProgramGoesOn) {
  make_table({{"A", "one"}});
  std::vector<rt::ErrorInfo> reported;
  rt::ErrorBlockGuard block([&](rt::ErrorInfo& e) {
    reported.push_back(e);
    return Usual(false);
  });

  std::optional<OpenedTable<OTEST>> held;
  held.emplace(OpenAs{.access = Access::Exclusive});
  append_unwritten(held);
  held.reset();  // a throwing close here would end the program
  EXPECT_TRUE(faults_.fired());
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_TRUE(names_the_close(reported[0].context_text())) << reported[0].context_text();

  faults_.disarm();
  auto owned = std::make_unique<OpenedTable<OTEST>>(OpenAs{.access = Access::Exclusive});
  append_unwritten(owned);
  owned.reset();
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_TRUE(names_the_close(reported[1].context_text()));

  // The same, as a member of an object that is simply let go.
  faults_.disarm();
  struct Window {
    OpenedTable<OTEST> table{closed_table};
  };
  auto w = std::make_unique<Window>();
  w->table.open({.access = Access::Exclusive});
  ASSERT_TRUE(w->table->APPEND());
  faults_.arm(1, test::FaultLayer::Kind::Eio, true);
  w.reset();
  EXPECT_EQ(reported.size(), 3u);
}

TEST_F(FailingClose, WithoutAnErrorBlockItIsAnErrorBoxAndALogLine) {
  make_table({{"A", "one"}});
  ASSERT_FALSE(rt::error_block());
  CaughtLog log;
  const std::vector<std::string>& logged = log.lines;
  util::BoxRecorder boxes;
  {
    std::optional<OpenedTable<OTEST>> held;
    held.emplace(OpenAs{.access = Access::Exclusive});
    append_unwritten(held);
  }
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].kind, util::BoxKind::Error);
  EXPECT_TRUE(names_the_close(boxes.boxes()[0].text)) << boxes.boxes()[0].text;
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_TRUE(names_the_close(logged[0]));
}

TEST_F(FailingClose, AnErrorPassingThroughStaysTheOneThrownAndCloseThrowsWhenAsked) {
  make_table({{"A", "one"}});
  CaughtLog log;
  const std::vector<std::string>& logged = log.lines;
  util::BoxRecorder boxes;
  try {
    OpenedTable<OTEST> t({.access = Access::Exclusive});
    ASSERT_TRUE(t->APPEND());
    faults_.arm(1, test::FaultLayer::Kind::Eio, true);
    throw std::runtime_error("the work failed");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "the work failed");
  }
  EXPECT_TRUE(boxes.boxes().empty());
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_TRUE(names_the_close(logged[0]));

  // Work that must know its last write went through closes by hand.
  faults_.disarm();
  OpenedTable<OTEST> t({.access = Access::Exclusive});
  ASSERT_TRUE(t->APPEND());
  faults_.arm(1, test::FaultLayer::Kind::Eio, true);
  try {
    t.close();
    FAIL() << "a failed close was taken for a good one";
  } catch (const rt::RuntimeError& e) {
    EXPECT_TRUE(names_the_close(e.info().context_text())) << e.info().context_text();
  }
  EXPECT_FALSE(t.used());
  EXPECT_TRUE(boxes.boxes().empty());  // thrown, not reported twice
}

// ---------------------------------------------------------------- errors

TEST(ErrorContext, AnErrorGainsWhatWasBeingDoneOnItsWayUpAndWhereItWasRaised) {
  const int line = __LINE__ + 4;
  try {
    rt::with_context("reading the price list", [] {
      rt::with_context([] { return std::string("opening C:\\CO\\STKLOC.DBF"); },
                       [] { rt::raise_fatal(rt::fault(rt::EG_CORRUPTION, "bad root page", "OPEN")); });
    });
    FAIL() << "nothing raised";
  } catch (const rt::RuntimeError& e) {
    const rt::ErrorInfo& i = e.info();
    EXPECT_EQ(i.GENCODE, rt::EG_CORRUPTION);
    EXPECT_EQ(i.DESCRIPTION, "bad root page");
    EXPECT_EQ(i.OPERATION, "OPEN");
    EXPECT_EQ(i.source, "opened_table_test.cpp:" + std::to_string(line));
    ASSERT_EQ(i.context.size(), 2u);
    EXPECT_EQ(i.context[0], "opening C:\\CO\\STKLOC.DBF");
    EXPECT_EQ(i.context[1], "reading the price list");
    EXPECT_EQ(i.context_text(), "while opening C:\\CO\\STKLOC.DBF; while reading the price list [opened_table_test.cpp:" +
                                    std::to_string(line) + "]");
  }
  // Other exceptions and values pass untouched.
  EXPECT_EQ(rt::with_context("adding", [] { return 42; }), 42);
  EXPECT_THROW(rt::with_context("adding", [] { throw std::logic_error("x"); }), std::logic_error);
  EXPECT_EQ(rt::ErrorInfo{}.context_text(), "");
}

}  // namespace
