#include "util/savedparams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/runtime/settings.h"
#include "tablestate_fake.h"

namespace {

using namespace quim;
using quim::rt::Array;
using quim::rt::Usual;
using quim::util::testing::FakeTable;
namespace fs = std::filesystem;

// An object with instance variables of several kinds.
class Report : public rt::Object {
 public:
  static const rt::ClassInfo& info() {
    static rt::ClassInfo c =
        rt::ClassInfo("TESTREPORT")
            .ivar("FONTSIZE", [](rt::Object& o) { return self(o).font; },
                  [](rt::Object& o, const Usual& v) { self(o).font = v; })
            .ivar("TITLE", [](rt::Object& o) { return self(o).title; },
                  [](rt::Object& o, const Usual& v) { self(o).title = v; })
            .ivar("COLS", [](rt::Object& o) { return self(o).cols; },
                  [](rt::Object& o, const Usual& v) { self(o).cols = v; })
            .ivar("NOTHING", [](rt::Object& o) { return self(o).nothing; },
                  [](rt::Object& o, const Usual& v) { self(o).nothing = v; });
    return c;
  }
  static Report& self(rt::Object& o) { return static_cast<Report&>(o); }
  const rt::ClassInfo& class_info() const override { return info(); }
  Usual font = Usual(10);
  Usual title = Usual("old");
  Usual cols = Usual(Array{Usual(1)});
  Usual nothing;
};

class SavedParams : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quim_saved_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    guard_.emplace(&rt::RunSettings::default_dir, dir_.string());
    table_ = rt::make_ref<FakeTable>(
        std::vector<std::string>{"URCODE", "URFILENAME", "URDESCISNO", "URDESC"},
        std::vector<Usual>{Usual("     "), Usual(std::string(20, ' ')), Usual(0), Usual(std::string(80, ' '))});
    table_->add_order("UR_CN", [](const FakeTable::Row& r) {
      std::string n = std::to_string(r[2].as_long());
      return r[0].str() + rt::upper_ascii(r[1].str()) + std::string(3 - n.size(), '0') + n;
    });
    table_->SETORDER(Usual("UR_CN"));
    util::services().open_user_param_table = [this] {
      table_->closed = false;
      return rt::Ref<util::TableServer>(table_);
    };
    util::services().user_code = [this] { return user_; };
  }
  void TearDown() override {
    util::services().open_user_param_table = nullptr;
    util::services().user_code = nullptr;
    guard_.reset();
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::optional<rt::SettingGuard<std::string>> guard_;
  rt::Ref<FakeTable> table_;
  std::string user_ = "U1";
};

TEST(UserParamsEncoding, KindsAndTheirTexts) {
  std::vector<Usual> v{Usual(true), Usual("AB"), Usual(12)};
  EXPECT_EQ(util::encode_user_params(v), "LO001TST002ABLI00212");
  std::vector<Usual> f{Usual(1.5)};
  EXPECT_EQ(util::encode_user_params(f), "FL0061.5000");

  std::vector<Usual> all{Usual(false), Usual(""), Usual(-7), Usual(1.23456),
                         Usual(rt::Date::from_ymd(2024, 3, 9)), Usual(rt::Date()),
                         Usual(rt::Symbol("fontsize")), Usual(Array{Usual(1)}), Usual(),
                         Usual::pointer(77), Usual(123456789012.5)};
  Array back = util::decode_user_params(util::encode_user_params(all));
  ASSERT_EQ(back.size(), all.size());
  EXPECT_FALSE(back[1].as_logic());
  EXPECT_EQ(back[2].str(), "");
  EXPECT_EQ(back[3].as_long(), -7);
  EXPECT_TRUE(back[3].is_long());
  EXPECT_DOUBLE_EQ(back[4].as_double(), 1.2346);
  EXPECT_TRUE(back[4].is_float());
  EXPECT_EQ(back[5].as_date(), rt::Date::from_ymd(2024, 3, 9));
  EXPECT_TRUE(back[6].as_date().empty());
  EXPECT_EQ(back[7].as_symbol(), rt::Symbol("FONTSIZE"));
  EXPECT_TRUE(back[8].is_array() && back[8].as_array().empty());
  EXPECT_TRUE(back[9].is_nil());
  EXPECT_TRUE(back[10].is_ptr() && back[10].as_ptr() == 0);
  EXPECT_NEAR(back[11].as_double(), 123456789012.5, 1e-3);  // too wide for 15 places, kept whole

  // Blanks after the last value: one NIL for every five or part of five.
  EXPECT_EQ(util::decode_user_params("LO001T" + std::string(11, ' ')).size(), 4u);
  EXPECT_TRUE(util::decode_user_params("XX003abc")[1].is_nil());
  // A text longer than 999 keeps its first 999 characters and the list stays readable.
  std::vector<Usual> longtext{Usual(std::string(1200, 'x')), Usual(5)};
  Array lt = util::decode_user_params(util::encode_user_params(longtext));
  ASSERT_EQ(lt.size(), 2u);
  EXPECT_EQ(lt[1].str().size(), 999u);
  EXPECT_EQ(lt[2].as_long(), 5);
}

TEST_F(SavedParams, CompanyFileRoundTrip) {
  std::vector<Usual> values{Usual(rt::Date::from_ymd(2024, 4, 1)), Usual(true),
                            Usual(Array{Usual(1), Usual("x")})};
  EXPECT_TRUE(util::SAVEPARAMSREP("acst.rep", values));
  EXPECT_TRUE(util::find_file((dir_ / "acst.rep").string()).has_value());
  EXPECT_EQ(util::saved_params_file("WPRNTYPE.DBF"), (dir_ / "WPRNTYPE.DBF").string());
  EXPECT_EQ(util::saved_params_file("WPREG"), (dir_ / "WPREG.REP").string());

  std::vector<Usual> vars{Usual("a"), Usual("b"), Usual("c"), Usual("d")};
  EXPECT_TRUE(util::RESTPARAMSREP("ACST.REP", vars));
  EXPECT_EQ(vars[0].as_date(), rt::Date::from_ymd(2024, 4, 1));
  EXPECT_TRUE(vars[1].as_logic());
  ASSERT_TRUE(vars[2].is_array());
  EXPECT_EQ(vars[2].as_array()[2].str(), "x");  // arrays keep whole
  EXPECT_TRUE(vars[3].is_nil());                // nothing saved at that position

  std::vector<Usual> untouched{Usual("keep")};
  EXPECT_FALSE(util::RESTPARAMSREP("NONE.REP", untouched));
  EXPECT_EQ(untouched[0].str(), "keep");
}

TEST_F(SavedParams, CompanyFileIntoInstanceVariables) {
  std::vector<Usual> values{Usual(12), Usual(3.5), Usual(Array{Usual(7)}), Usual("x")};
  util::SAVEPARAMSREP("RPT.REP", values);
  auto r = rt::make_ref<Report>();
  std::vector<Usual> syms{Usual(rt::Symbol("FONTSIZE")), Usual(rt::Symbol("TITLE")),
                          Usual(rt::Symbol("COLS")), Usual(rt::Symbol("NOTHING"))};
  EXPECT_TRUE(util::RESTPARAMSREPOFCLASS(*r, "RPT.REP", syms));
  EXPECT_EQ(r->font.as_long(), 12);
  EXPECT_EQ(r->title.str(), "old");  // a float for a text: kept
  EXPECT_EQ(r->cols.as_array()[1].as_long(), 7);
  EXPECT_TRUE(r->nothing.is_nil());  // a NIL variable is never restored
  EXPECT_FALSE(util::RESTPARAMSREPOFCLASS(*r, "NONE.REP", syms));
}

TEST_F(SavedParams, UserRowsSpanPiecesAndShrink) {
  std::vector<Usual> big;
  for (int i = 0; i < 5; ++i) big.push_back(Usual(std::string(30, 'a' + i)));
  EXPECT_TRUE(util::SAVEPARAMSUSER("Ledger.rep", big));
  EXPECT_TRUE(table_->closed);
  EXPECT_EQ(table_->live_rows(), 3u);  // 175 characters in pieces of 80
  EXPECT_EQ(table_->value(1, "URFILENAME").str(), "LEDGER.REP" + std::string(10, ' '));
  EXPECT_EQ(table_->value(3, "URDESCISNO").as_long(), 3);
  EXPECT_EQ(table_->value(1, "URCODE").str(), "U1   ");

  std::vector<Usual> back(5);
  EXPECT_TRUE(util::RESTPARAMSUSER("LEDGER.REP", back));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(back[i].str(), std::string(30, 'a' + i));

  std::vector<Usual> small{Usual(7)};
  EXPECT_TRUE(util::SAVEPARAMSUSER("ledger.REP", small));
  EXPECT_EQ(table_->live_rows(), 1u);
  std::vector<Usual> again{Usual(), Usual("stays")};
  EXPECT_TRUE(util::RESTPARAMSUSER("LEDGER.rep", again));
  EXPECT_EQ(again[0].as_long(), 7);
  EXPECT_EQ(again[1].str(), "stays");  // the padding's NIL items assign nothing

  // Another user's rows are their own.
  user_ = "U2";
  std::vector<Usual> other{Usual(9)};
  EXPECT_FALSE(util::RESTPARAMSUSER("LEDGER.REP", other));
  EXPECT_EQ(other[0].as_long(), 9);
}

TEST_F(SavedParams, UserListRulesAndFallback) {
  // A list shorter than the targets fills its own positions only and the
  // company file is not consulted.
  util::SAVEPARAMSREP("MIX.REP", std::vector<Usual>{Usual("file1"), Usual("file2")});
  util::SAVEPARAMSUSER("MIX.REP", std::vector<Usual>{Usual("user1")});
  std::vector<Usual> vars{Usual(""), Usual("keep")};
  EXPECT_TRUE(util::RESTPARAMSUSER("MIX.REP", vars));
  EXPECT_EQ(vars[0].str(), "user1");
  EXPECT_EQ(vars[1].str(), "keep");

  // A value of another kind is not assigned; NIL targets take anything.
  util::SAVEPARAMSUSER("KIND.REP", std::vector<Usual>{Usual(5), Usual(2.5), Usual(Array{Usual(1)})});
  std::vector<Usual> k{Usual(1.0), Usual(), Usual(Array{Usual(8), Usual(9)})};
  EXPECT_TRUE(util::RESTPARAMSUSER("KIND.REP", k));
  EXPECT_DOUBLE_EQ(k[0].as_double(), 1.0);  // a long for a float: kept
  EXPECT_DOUBLE_EQ(k[1].as_double(), 2.5);
  EXPECT_TRUE(k[2].as_array().empty());  // arrays come back empty

  // No user rows: the company file, with NIL where it holds nothing.
  std::vector<Usual> f{Usual("a"), Usual("b"), Usual("c")};
  user_ = "NEW";
  EXPECT_TRUE(util::RESTPARAMSUSER("MIX.REP", f));
  EXPECT_EQ(f[0].str(), "file1");
  EXPECT_EQ(f[1].str(), "file2");
  EXPECT_TRUE(f[2].is_nil());
  std::vector<Usual> none{Usual("z")};
  EXPECT_FALSE(util::RESTPARAMSUSER("NOWHERE.REP", none));
  EXPECT_EQ(none[0].str(), "z");
}

TEST_F(SavedParams, UserRowsIntoInstanceVariables) {
  auto r = rt::make_ref<Report>();
  std::vector<Usual> syms{Usual(rt::Symbol("FONTSIZE")), Usual(42), Usual(rt::Symbol("COLS")),
                          Usual(rt::Symbol("NOTHING"))};
  util::SAVEPARAMSUSER("ACST.REP", std::vector<Usual>{Usual(14), Usual("skipped"),
                                                      Usual(Array{Usual(3)}), Usual("x")});
  EXPECT_TRUE(util::RESTPARAMSOFCLASSUSER(*r, "ACST.REP", syms));
  EXPECT_EQ(r->font.as_long(), 14);
  EXPECT_EQ(r->title.str(), "old");
  EXPECT_TRUE(r->cols.as_array().empty());
  EXPECT_TRUE(r->nothing.is_nil());

  // Fallback to the company file for a user without rows.
  util::SAVEPARAMSREP("FB.REP", std::vector<Usual>{Usual(16)});
  EXPECT_TRUE(util::RESTPARAMSOFCLASSUSER(*r, "FB.REP", syms));
  EXPECT_EQ(r->font.as_long(), 16);
  EXPECT_FALSE(util::RESTPARAMSOFCLASSUSER(*r, "NONE.REP", syms));
}

TEST_F(SavedParams, LongKeysAndFailedWrites) {
  util::SAVEPARAMSUSER("A_VERY_LONG_KEY_NAME_OF_MORE_THAN_20.REP", std::vector<Usual>{Usual(1)});
  EXPECT_EQ(table_->value(1, "URFILENAME").str(), "A_VERY_LONG_KEY_NAME");
  std::vector<Usual> v{Usual()};
  EXPECT_TRUE(util::RESTPARAMSUSER("a_very_long_key_name_other", v));
  EXPECT_EQ(v[0].as_long(), 1);

  // A row that cannot be added: the save says so and the old rows stay.
  util::SAVEPARAMSUSER("KEEP.REP", std::vector<Usual>{Usual(1)});
  table_->fail_append = true;
  std::vector<Usual> longer(5, Usual(std::string(40, 'q')));
  EXPECT_FALSE(util::SAVEPARAMSUSER("KEEP.REP", longer));
  std::vector<Usual> k{Usual()};
  EXPECT_TRUE(util::RESTPARAMSUSER("KEEP.REP", k));
  EXPECT_EQ(k[0].as_long(), 1);
  EXPECT_EQ(table_->live_rows(), 2u);
  EXPECT_TRUE(table_->closed);

  util::services().open_user_param_table = nullptr;
  EXPECT_FALSE(util::SAVEPARAMSUSER("X.REP", std::vector<Usual>{Usual(1)}));
}

}  // namespace
