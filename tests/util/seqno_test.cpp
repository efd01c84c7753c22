#include "util/seqno.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/settings.h"
#include "tablestate_fake.h"
#include "util/messages.h"

namespace {

using namespace quim;
using quim::rt::Usual;
using quim::util::testing::FakeTable;

std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

std::string pad_num(const Usual& v, int w) {
  std::string s = std::to_string(v.as_long());
  return std::string(w - s.size(), '0') + s;
}

// A numbered table: GRP (group code), NO (number), CODE. Order 1 "NO" by
// number; order 2 "GRPNO" by group then number; order 3 "CODE".
rt::Ref<FakeTable> numbered(std::vector<std::tuple<const char*, int, const char*>> rows) {
  auto t = rt::make_ref<FakeTable>(std::vector<std::string>{"GRP", "NO", "CODE"},
                                   std::vector<Usual>{Usual(" "), Usual(0), Usual("     ")});
  for (auto& [g, n, c] : rows) t->add_row({Usual(g), Usual(n), Usual(c)});
  t->add_order("NO", [](const FakeTable::Row& r) { return pad_num(r[1], 6); });
  t->add_order("GRPNO", [](const FakeTable::Row& r) { return r[0].str() + pad_num(r[1], 6); });
  t->add_order("CODE", [](const FakeTable::Row& r) { return r[2].str(); });
  t->add_filter("GRP='A'", [](const FakeTable::Row& r) { return r[0].str() == "A"; });
  return t;
}

struct Before {
  std::string filter;
  int order;
  std::int64_t recno;
};
Before state_of(FakeTable& t) { return {t.filter_text(), t.INDEXORD(), t.recno()}; }
void expect_state(FakeTable& t, const Before& b) {
  EXPECT_EQ(t.filter_text(), b.filter);
  EXPECT_EQ(t.INDEXORD(), b.order);
  EXPECT_EQ(t.recno(), b.recno);
  EXPECT_EQ(t.suspended, 0);
}

TEST(NextIsNo, CountersCarryWrapAndNormalise) {
  struct Case {
    std::string in, out;
    bool op;
  } cases[] = {
      {bytes({128, 128, 254}), bytes({128, 129, 128}), false},
      {bytes({254, 254, 254}), bytes({128, 128, 128}), false},
      {bytes({128, 128}), bytes({128, 129}), false},
      {"AB", bytes({128, 128}), false},
      {bytes({65, 200}), bytes({128, 201}), false},  // a low place is normalised without a carry
      {"", "", false},
      {bytes({127, 254}), bytes({128, 127}), true},
      {bytes({127, 127}), bytes({127, 128}), true},
      {bytes({254, 254}), bytes({127, 127}), true},
  };
  for (const auto& c : cases) {
    std::string got = c.op ? util::NEXTOPISNO(c.in) : util::NEXTISNO(c.in);
    EXPECT_EQ(got, c.out) << "op=" << c.op << " input size " << c.in.size();
  }
  // Greater counters of one length compare greater byte by byte.
  std::string a = bytes({128, 128});
  for (int i = 0; i < 300; ++i) {
    std::string b = util::NEXTISNO(a);
    EXPECT_LT(a, b);
    a = b;
  }
}

TEST(Genseqno, NumbersFromTheLastRecordOfTheOrder) {
  auto t = numbered({{"A", 41, "X"}, {"A", 7, "Y"}, {"B", 12, "Z"}});
  t->GOTO(2);
  t->set_filter("GRP='A'");
  Before b = state_of(*t);

  // A block reads the last record itself and adds 1.
  auto block = rt::make_block([](std::span<const Usual> args) {
    auto* s = util::as_table_server(args[0]);
    return Usual(static_cast<long long>(s->FIELDGET(rt::Symbol("NO")).as_long() + 1));
  });
  EXPECT_EQ(util::GENSEQNO(*t, Usual(block), Usual("NO")).as_long(), 42);
  expect_state(*t, b);

  // A text is evaluated on the last record and 1 added.
  EXPECT_EQ(util::GENSEQNO(*t, Usual("NO"), Usual("NO")).as_long(), 42);
  expect_state(*t, b);

  // With a filter only the filtered records count.
  auto t2 = numbered({{"A", 5, "X"}, {"B", 9, "Y"}, {"A", 3, "Z"}});
  EXPECT_EQ(util::GENSEQNO(*t2, Usual("NO"), Usual("NO"), Usual("GRP='A'")).as_long(), 6);
  EXPECT_EQ(t2->filter_text(), "");
}

TEST(Genseqno, EmptyTablesEmptyExpressionsAndBadText) {
  auto empty = numbered({});
  EXPECT_EQ(util::GENSEQNO(*empty, Usual("NO"), Usual("NO")).as_long(), 1);

  auto t = numbered({{"A", 3, "X"}});
  t->GOTO(1);
  EXPECT_TRUE(util::GENSEQNO(*t, Usual(""), Usual("NO")).is_nil());
  EXPECT_TRUE(util::GENSEQNO(*t, Usual(), Usual("NO")).is_nil());
  EXPECT_EQ(t->suspends_total, 0);  // not touched at all

  // A number below 1 becomes 1; a text that gives no number gives NIL.
  auto t0 = numbered({{"A", -5, "X"}});
  EXPECT_EQ(util::GENSEQNO(*t0, Usual("NO"), Usual("NO")).as_long(), 1);
  EXPECT_TRUE(util::GENSEQNO(*t0, Usual("NO +"), Usual("NO")).is_nil());
  EXPECT_TRUE(util::GENSEQNO(*t0, Usual("CODE"), Usual("NO")).is_nil());
  EXPECT_EQ(t0->suspended, 0);
}

TEST(Genseqno, StateComesBackWhenTheBlockFails) {
  auto t = numbered({{"A", 1, "X"}, {"A", 2, "Y"}});
  t->GOTO(1);
  t->set_filter("GRP='A'");
  Before b = state_of(*t);
  auto failing = rt::make_block([](std::span<const Usual>) -> Usual {
    rt::ErrorInfo e;
    e.GENCODE = rt::EG_ARG;
    throw rt::RuntimeError(e);
  });
  EXPECT_THROW(util::GENSEQNO(*t, Usual(failing), Usual("NO")), rt::RuntimeError);
  expect_state(*t, b);
}

TEST(Genseqnonew, NextNumberWithinAGroup) {
  auto t = numbered({{"A", 3, "P"}, {"A", 7, "Q"}, {"B", 20, "R"}, {"A", 5, "S"}, {"C", 1, "T"}});
  t->GOTO(3);
  Before b = state_of(*t);
  rt::Symbol grp("GRP"), no("NO");
  struct Case {
    const char* key;
    long long want;
  } cases[] = {{"A", 8}, {"B", 21}, {"C", 2}, {"0", 1}, {"D", 1}, {"Z", 1}};
  for (auto c : cases) {
    EXPECT_EQ(util::GENSEQNONEW(*t, Usual("GRPNO"), Usual(), c.key, grp, no).as_long(), c.want)
        << c.key;
    expect_state(*t, b);
  }
  // A group key ending in Chr(255): the group still ends where keys stop
  // beginning with it.
  auto hi = numbered({{"\xff", 4, "P"}, {"\xff", 9, "Q"}});
  EXPECT_EQ(util::GENSEQNONEW(*hi, Usual("GRPNO"), Usual(), "\xff", grp, no).as_long(), 10);
  EXPECT_EQ(util::key_after_prefix("A\xff").value(), "B");
  EXPECT_FALSE(util::key_after_prefix("\xff\xff").has_value());
  EXPECT_FALSE(util::key_after_prefix("").has_value());
}

class Control : public util::EntryControl {
 public:
  explicit Control(std::string caption, Usual v = Usual(""), bool appending = false)
      : caption_(std::move(caption)), value_(std::move(v)), appending_(appending) {}
  std::string caption() const override { return caption_; }
  Usual value() const override { return value_; }
  void set_value(const Usual& v) override { value_ = v; }
  bool owner_appending() const override { return appending_; }

 private:
  std::string caption_;
  Usual value_;
  bool appending_;
};

TEST(Uniquechecknew, EmptyAndDuplicateValues) {
  auto t = numbered({{"A", 1, "AB001"}, {"A", 2, "AB002"}, {"B", 3, "AB003"}});
  auto child = numbered({{"A", 1, "C1"}, {"A", 2, "C2"}});
  t->children.push_back(rt::Ref<util::TableServer>(child));
  child->GOTO(2);
  t->set_filter("GRP='A'");
  t->GOTO(2);  // the record being edited holds AB002
  Before b = state_of(*t);

  struct Case {
    const char* value;
    bool appending;
    bool want;
    const char* box;
  } cases[] = {
      {"AB002", false, true, nullptr},  // its own value
      {"AB002", true, false, "Duplicate Code\r\nNot Allowed"},
      {"AB001", false, false, "Duplicate Code\r\nNot Allowed"},
      {"AB003", false, false, "Duplicate Code\r\nNot Allowed"},  // hidden by the filter, still used
      {"AB009", true, true, nullptr},
      {"   ", false, false, "Empty Code\r\n Not Allowed"},
  };
  for (auto c : cases) {
    util::BoxRecorder boxes;
    Control ctl("Code", Usual(c.value), c.appending);
    EXPECT_EQ(util::UNIQUECHECKNEW(Usual(c.value), ctl, *t, Usual("CODE"), true), c.want) << c.value;
    expect_state(*t, b);
    EXPECT_EQ(child->recno(), 2);
    EXPECT_EQ(child->suspended, 0);
    if (c.box) {
      ASSERT_EQ(boxes.boxes().size(), 1u) << c.value;
      EXPECT_EQ(boxes.boxes()[0].kind, util::BoxKind::Error);
      EXPECT_EQ(boxes.boxes()[0].text, c.box);
    } else {
      EXPECT_TRUE(boxes.boxes().empty()) << c.value;
    }
  }
  // Without showing, nothing is shown.
  util::BoxRecorder quiet;
  Control ctl("Code");
  EXPECT_FALSE(util::UNIQUECHECKNEW(Usual("AB001"), ctl, *t, Usual("CODE"), false));
  EXPECT_TRUE(quiet.boxes().empty());
}

TEST(Checkcode, StaysOnlyWhenAskedAndFound) {
  auto t = numbered({{"A", 1, "K1"}, {"A", 2, "K2"}, {"A", 3, "K3"}});
  t->SETORDER(Usual("NO"));
  t->GOTO(1);
  EXPECT_TRUE(util::CHECKCODE(*t, Usual("CODE"), Usual("K3")));
  EXPECT_EQ(t->recno(), 1);
  EXPECT_TRUE(util::CHECKCODE(*t, Usual("CODE"), Usual("K3"), true));
  EXPECT_EQ(t->recno(), 3);
  EXPECT_EQ(t->INDEXORD(), 1);
  EXPECT_FALSE(util::CHECKCODE(*t, Usual("CODE"), Usual("K9"), true));
  EXPECT_EQ(t->recno(), 3);
  EXPECT_EQ(t->INDEXORD(), 1);
}

TEST(Checkaccode, CopiesOrClearsTheCode) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("quim_checkaccode_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  rt::SettingGuard in_dir(&rt::RunSettings::default_dir, dir.string());
  auto accounts = numbered({{"A", 1, "CASH "}, {"A", 2, "BANK "}});
  util::services().open_table = [&](rt::Symbol cls) -> rt::Ref<util::TableServer> {
    return cls == rt::Symbol("ACCOUNT") ? rt::Ref<util::TableServer>(accounts) : nullptr;
  };
  accounts->add_order("AC_SR", [](const FakeTable::Row& r) { return r[2].str(); });

  // No account table in the folder: nothing happens.
  Control code("Account", Usual("NONE ")), target("Target", Usual("old"));
  EXPECT_TRUE(util::CHECKACCODE(code, target));
  EXPECT_EQ(target.value().str(), "old");

  std::ofstream(dir / "ACCOUNT.DBF") << "x";
  util::BoxRecorder boxes;
  Control found("Account", Usual("BANK "));
  EXPECT_TRUE(util::CHECKACCODE(found, target));
  EXPECT_EQ(target.value().str(), "BANK ");
  EXPECT_TRUE(accounts->closed);
  EXPECT_TRUE(boxes.boxes().empty());

  Control missing("Account", Usual("NONE "));
  EXPECT_TRUE(util::CHECKACCODE(missing, target));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Account Code Doesn't Exist");
  EXPECT_EQ(missing.value().str(), "");
  EXPECT_EQ(target.value().str(), "");

  Control blank("Account", Usual(""));
  target.set_value(Usual("x"));
  EXPECT_TRUE(util::CHECKACCODE(blank, target));
  EXPECT_EQ(target.value().str(), "");

  util::services().open_table = nullptr;
  fs::remove_all(dir);
}

}  // namespace
