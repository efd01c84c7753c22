// The list builders that need no table: months of the financial year,
// note types as whole codes, valuation rates.
#include "invreport/invpicklists.h"

#include <gtest/gtest.h>

#include "settings/constants.h"

namespace {

using namespace quim;
using namespace quim::invreport;
using rt::Array;

TEST(MonthList, RunsThroughTheFinancialYearWithEachMonthsFirstAndLastDay) {
  Array d, r;
  month_list(rt::Date::from_ymd(2013, 4, 1), d, r);
  ASSERT_EQ(r.size(), 12u);
  EXPECT_EQ(d[1].as_array()[1].str(), "APR 2013");
  EXPECT_EQ(d[9].as_array()[1].str(), "DEC 2013");
  EXPECT_EQ(d[10].as_array()[1].str(), "JAN 2014");
  const Array feb = r[11].as_array();
  EXPECT_EQ(feb[1].str(), "FEB 2014");
  EXPECT_FALSE(feb[2].as_logic());
  EXPECT_EQ(feb[3].as_date(), rt::Date::from_ymd(2014, 2, 1));
  EXPECT_EQ(feb[4].as_date(), rt::Date::from_ymd(2014, 2, 28));
  month_list(rt::Date::from_ymd(2016, 1, 1), d, r);
  EXPECT_EQ(d[1].as_array()[1].str(), "JAN 2016");
  EXPECT_EQ(d[12].as_array()[1].str(), "DEC 2016");
  EXPECT_EQ(r[2].as_array()[4].as_date(), rt::Date::from_ymd(2016, 2, 29));
}

TEST(NoteTypes, AreChosenAsWholeCodes) {
  EXPECT_EQ(note_type_codes("CN"), (std::vector<std::string>{"CN"}));
  EXPECT_EQ(note_type_codes("RBPM"), (std::vector<std::string>{"R", "B", "P", "M"}));
  EXPECT_EQ(note_type_codes("NCDCN"), (std::vector<std::string>{"N", "C", "D", "CN"}));
  EXPECT_TRUE(note_type_chosen("CN", "CN"));
  EXPECT_FALSE(note_type_chosen("CN", "C"));
  EXPECT_FALSE(note_type_chosen("CN", "N"));

  NoteTypes t;
  t.credit_debit = true;
  t.purchase = true;
  t.account_notes = true;
  Array d, r;
  note_type_list(t, note_type_codes("CN"), d, r);
  std::vector<std::string> on;
  for (const auto& row : r.items())
    if (row.as_array()[2].as_logic()) on.push_back(row.as_array()[1].str());
  EXPECT_EQ(on, (std::vector<std::string>{"CN"}));  // neither "Credit" nor "Purchase Return"
  EXPECT_EQ(d[1].as_array()[1].str(), "Purchase Return");
  EXPECT_EQ(d.size(), 9u);  // no sales return, no replacement given
}

TEST(ValuationRates, OfferTheCompanysRatePromptsAndAnOptionalLeadingChoice) {
  auto sys = rt::make_ref<settings::SYSCONSTCLASS>();
  settings::set_sysconst(sys);
  Array a = valuation_rates();
  ASSERT_EQ(a.size(), 7u);  // sale, trade, M.R.P., purchase, net, MSR, other
  EXPECT_EQ(a[1].as_array()[1].str(), "Sale Rate");
  EXPECT_EQ(a[1].as_array()[2].str(), "S");
  EXPECT_EQ(a[3].as_array()[1].str(), "M.R.P.");
  sys->REPUSERRATECB = "X";
  sys->REPUSERRATEPROMPT = "Special";
  a = valuation_rates("Charged Rate", "Cg%");
  ASSERT_EQ(a.size(), 9u);
  EXPECT_EQ(a[1].as_array()[2].str(), "Cg%");
  EXPECT_EQ(a[9].as_array()[2].str(), "U");
  settings::set_sysconst({});
}

}  // namespace
