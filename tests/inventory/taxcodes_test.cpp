// The tax-code scheme: rate slots, the letter of a code, composing a code,
// the standard code lists and the pick lists.
#include "inventory/taxcodes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace quim::inventory;

TEST(TaxCodes, RateSlots) {
  struct Case {
    double rate;
    bool central;
    bool zero_for_others;
    const char* slot;
  } cases[] = {
      {12.5, false, true, "2"}, {1, false, true, "3"},  {4, false, true, "1"},  {0, false, true, "0"},
      {5, false, true, "4"},    {5, false, false, "4"}, {5, true, true, "0"},   {5, true, false, "4"},
      {2, true, true, "2"},     {2, true, false, "2"},  {12.5, true, true, "0"}, {3, true, false, "3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GETTAXRATE(c.rate, c.central, c.zero_for_others), c.slot)
        << c.rate << (c.central ? " central" : " in-state") << (c.zero_for_others ? "" : " four for others");
}

TEST(TaxCodes, LetterOfACode) {
  struct Case {
    const char* code;
    const char* letter;
  } cases[] = {{"SV1", "V"},   {"ST4", "T"}, {"SX1", "S"}, {"S1C", "C"}, {"SV", "V"},     {"", "V"},
               {"  PM2  ", "M"}, {"IT2", "T"}, {"IW2", "S"}, {"I13", "S"}, {"SR1AB", "R"}, {"S V1", "V"}};
  for (const Case& c : cases) EXPECT_EQ(GETTAXTYPE(c.code), c.letter) << '"' << c.code << '"';
}

TEST(TaxCodes, ComposingACode) {
  EXPECT_EQ(GETTAXCODE("S", false, "V", "", "", "1"), "SV1");
  EXPECT_EQ(GETTAXCODE("P", false, "R", "", "", "2"), "PR2");
  EXPECT_EQ(GETTAXCODE("S", true, "V", "C", "2", "4"), "I24");
  EXPECT_EQ(GETTAXCODE("P", true, "V", "C", "", "0"), "C00");
  EXPECT_EQ(GETTAXCODE("P", true, "V", "W", "3", "3"), "CW3");
  // An empty piece leaves the code shorter.
  EXPECT_EQ(GETTAXCODE("S", false, "V", "", "", ""), "SV");
  EXPECT_EQ(GETTAXCODE("S", true, "V", "", "", "1"), "I1");
}

TEST(TaxCodes, StandardLists) {
  const std::string& sales = standard_codes(true);
  const std::string& purchase = standard_codes(false);
  EXPECT_EQ(sales.size(), 80u * 4);
  EXPECT_EQ(sales.substr(0, 24), "SV0/SV1/SV2/SV3/SV4/SM0/");
  EXPECT_EQ(sales.substr(sales.size() - 8), "IT3/IT4/");
  EXPECT_EQ(purchase.substr(0, 24), "PV0/PV1/PV2/PV3/PV4/PM0/");
  EXPECT_EQ(purchase.substr(purchase.size() - 8), "CT3/CT4/");
  EXPECT_TRUE(is_standard_code(" SV1  ", true));
  EXPECT_TRUE(is_standard_code("I24XY", true));
  EXPECT_TRUE(is_standard_code("CW3", false));
  EXPECT_FALSE(is_standard_code("CW3", true));   // a purchase code on the sales side
  EXPECT_FALSE(is_standard_code("SS1", true));   // the sales-tax letter forms no standard code
  EXPECT_FALSE(is_standard_code("IC1", true));   // the C form is never stored
  EXPECT_FALSE(is_standard_code("SV5", true));
  EXPECT_FALSE(is_standard_code("SV", true));
  EXPECT_FALSE(is_standard_code("V1/", true));   // never matched across two codes of the list
}

TEST(TaxCodes, PickLists) {
  const PickList local_sales = FILLFORMTYPEARRAY(false, "S");
  ASSERT_EQ(local_sales.size(), 6u);
  EXPECT_EQ(local_sales.front(), (std::pair<std::string, std::string>{"VAT", "V"}));
  EXPECT_EQ(local_sales.back(), (std::pair<std::string, std::string>{"Sales Tax", "S"}));
  EXPECT_EQ(FILLFORMTYPEARRAY(false, "P"), local_sales);
  const PickList forms = FILLFORMTYPEARRAY(true, "S");
  ASSERT_EQ(forms.size(), 7u);
  EXPECT_EQ(forms.front().first, "C Form");
  EXPECT_EQ(forms.back(), (std::pair<std::string, std::string>{"Stock Transfer", "T"}));

  const PickList in_state = FILLTAXRATEWITHINSTATE();
  ASSERT_EQ(in_state.size(), 5u);
  EXPECT_EQ(in_state[0].first, "Vat0  0%");
  EXPECT_EQ(in_state[1].first, "Vat1    4.00%");
  EXPECT_EQ(in_state[2].first, "Vat2  12.50%");
  EXPECT_EQ(in_state[3].first, "Vat3   1.00%");
  EXPECT_EQ(in_state[4], (std::pair<std::string, std::string>{"Vat4  OTHER", "4"}));

  ASSERT_EQ(FILLTAXRATE("C").size(), 5u);
  EXPECT_EQ(FILLTAXRATE("C")[3], (std::pair<std::string, std::string>{"3%", "3"}));
  EXPECT_TRUE(FILLTAXRATE("W").empty());
  EXPECT_TRUE(FILLTAXRATE("").empty());
}

}  // namespace
