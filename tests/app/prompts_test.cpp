// The company prompt: which companies it offers, which it preselects, and
// where it leaves the company table and the default folder.
#include "app/prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/appid.h"
#include "app/globalconst.h"
#include "company/company.h"
#include "data/dbfcreate.h"
#include "platform/gui/host.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/dialogs/paramwindow.h"
#include "util/scramble.h"
#include "util/strings.h"
#include "util/tablestate.h"

#include "company/company_test_support.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using rt::Date;
using rt::Symbol;
using rt::Usual;

Date ymd(int y, int m, int d) { return Date::from_ymd(y, m, d); }
std::string trimmed(const Usual& v) { return v.is_string() ? util::trim(v.str()) : std::string(); }

class SelectCompany : public ::testing::Test {
 protected:
  void SetUp() override {
    auto id = rt::make_ref<app::APPLICATIONID>();
    id->EXECUTABLEDIR(program_.path());
    settings::set_globalconst(rt::make_ref<app::GLOBALCONSTCLASS>(id));
    company::install_company_services();
    old_default_ = rt::settings().default_dir;
    // A company is current: its folder is the default one.
    rt::settings().default_dir = data_.path();
    {
      rt::SettingGuard in_program(&rt::RunSettings::default_dir, program_.path());
      test::create_company_table();
      test::add_company("AB1", "beta traders", ymd(2013, 4, 1));
      test::add_company("AB2", "Alpha Pharma", ymd(2012, 4, 1));
      test::add_company("HID", "###Hidden Co", ymd(2012, 4, 1));
    }
  }
  void TearDown() override {
    settings::set_globalconst({});
    rt::settings().default_dir = old_default_;
  }
  // Answers the prompt: notes its entries and the preselected value, then
  // picks the entry of `pick` (none: leaves the choice) and presses OK, or
  // Exit when `ok` is false.
  void answer(std::string pick, bool ok = true) {
    host_.answer_modal([this, pick, ok](gui::Window& w) {
      auto& p = dynamic_cast<ui::PARAMETERWINDOW&>(w);
      caption_ = w.caption();
      gui::Control* combo = p.GETCONTROL(Symbol("MCOISNO"));
      EXPECT_NE(combo, nullptr);
      if (!combo) return Usual();
      texts_.clear();
      values_.clear();
      for (const auto& item : combo->items()) {
        texts_.push_back(util::trim(item.text));
        values_.push_back(trimmed(item.value));
      }
      const int sel = combo->selection();
      preselected_ = sel >= 0 ? values_[static_cast<std::size_t>(sel)] : "<none>";
      for (std::size_t i = 0; i < values_.size(); ++i)
        if (!pick.empty() && values_[i] == pick) combo->set_selection(static_cast<int>(i));
      if (ok)
        p.PUSHOKBUTTON();
      else
        p.PUSHEXITBUTTON();
      return Usual();
    });
  }

  test::TempDir program_{"selcoprog"};
  test::TempDir data_{"selcodata"};
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  std::string old_default_, caption_, preselected_;
  std::vector<std::string> texts_, values_;
};

TEST_F(SelectCompany, OffersTheVisibleCompaniesPreselectsTheGivenOneAndOkStandsOnTheChoice) {
  answer("AB1");
  auto prompt = rt::make_ref<app::SELECTCOMPANY>(nullptr, Usual(), "Select Company", "AB2");
  // The company list is opened in the program folder; the company's own
  // folder stays the default one.
  EXPECT_EQ(rt::settings().default_dir, data_.path());
  EXPECT_TRUE(prompt->SHOW());
  EXPECT_EQ(caption_, "Select Company");
  // Name order, the hidden company left out, the years of the books shown.
  EXPECT_EQ(texts_, (std::vector<std::string>{"Alpha Pharma                             2012-2013",
                                              "beta traders                             2013-2014"}));
  EXPECT_EQ(values_, (std::vector<std::string>{"AB2", "AB1"}));
  EXPECT_EQ(preselected_, "AB2");
  EXPECT_EQ(util::trim(prompt->MCOISNO), "AB1");
  ASSERT_TRUE(prompt->OCOMPANY && prompt->OCOMPANY->USED());
  EXPECT_EQ(trimmed(prompt->OCOMPANY->FIELDGET(Usual("CONAME"))), "beta traders");
  EXPECT_EQ(rt::settings().default_dir, data_.path());
}

TEST_F(SelectCompany, BlankEntryAndConditionShapeTheListAndExitAnswersFalse) {
  Usual only_ab2(rt::make_block([](std::span<const Usual> a) {
    util::TableServer* s = a.empty() ? nullptr : util::as_table_server(a[0]);
    return Usual(s && trimmed(s->FIELDGET(Symbol("COISNO"))) != "AB1");
  }));
  answer("", /*ok=*/false);
  auto prompt = rt::make_ref<app::SELECTCOMPANY>(nullptr, Usual(), "Pick", "", true, only_ab2);
  EXPECT_FALSE(prompt->SHOW());
  ASSERT_EQ(values_.size(), 2u);
  EXPECT_EQ(values_[0], "");  // the blank entry comes first, with an empty code
  EXPECT_EQ(texts_[0], "");
  EXPECT_EQ(values_[1], "AB2");
  EXPECT_EQ(preselected_, "");
  EXPECT_EQ(prompt->MCOISNO, "");

  // OK on the blank entry gives an empty code.
  answer("");
  auto again = rt::make_ref<app::SELECTCOMPANY>(nullptr, Usual(), "Pick", "", true, only_ab2);
  EXPECT_TRUE(again->SHOW());
  EXPECT_EQ(util::trim(again->MCOISNO), "");
}

}  // namespace
