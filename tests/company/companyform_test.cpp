// The company entry form driven through the scripted host: what one OK on
// an incomplete company shows, and what a refused save leaves in the list.
#include "company/companyform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "company/company.h"
#include "data/dbfcreate.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/messages.h"
#include "util/strings.h"

#include "support/temp_dir.h"
#include "company/company_test_support.h"

namespace {

using namespace quim;
using company::COMPANY;
using company::COMPANYWINDOW;
using rt::Symbol;
using rt::Usual;

class CompanyForm : public ::testing::Test {
 protected:
  void SetUp() override {
    company::register_company_form_class();
    // The utility library's boxes go through the host too, so that the
    // host lists every box in the order shown.
    old_boxes_ = util::set_box_handler([](const util::Box& b) {
      return gui::host().message_box(nullptr, b.text, b.caption, gui::mb::OK) == gui::id::OK;
    });
    global_ = rt::make_ref<test::FakeGlobal>();
    global_->id->dir = program_.path();
    settings::set_globalconst(global_);
    old_default_ = rt::settings().default_dir;
    rt::settings().default_dir = program_.path();
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<COMPANY>(closed);
    ASSERT_TRUE(data::DBFCREATE(*t));
    ASSERT_TRUE(data::CREATEALLINDEX(*t));
    owner_ = rt::make_ref<gui::Window>();
    gui::Window::construct(*owner_, {});
    owner_->set_geometry({0, 0}, {800, 600});
  }
  void TearDown() override {
    if (form_) form_->DESTROY();
    owner_->DESTROY();
    settings::set_globalconst({});
    rt::settings().default_dir = old_default_;
    util::set_box_handler(std::move(old_boxes_));
  }
  COMPANYWINDOW& open_new() {
    form_ = rt::make_ref<COMPANYWINDOW>();
    ui::TBFORM::construct(*form_, owner_, Usual(), data::open_table<COMPANY>(), Usual());
    form_->TBDISPLAY(true, false, 0, false);
    return *form_;
  }
  std::vector<std::string> box_texts() const {
    std::vector<std::string> out;
    for (const auto& b : host_.boxes()) out.push_back(b.text);
    return out;
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  test::TempDir program_{"companyform"};
  rt::Ref<test::FakeGlobal> global_;
  rt::Ref<gui::Window> owner_;
  rt::Ref<COMPANYWINDOW> form_;
  std::string old_default_;
  util::BoxHandler old_boxes_;
};

TEST_F(CompanyForm, OkOnAnEmptyCompanyShowsEachRefusalOnce) {
  COMPANYWINDOW& f = open_new();
  gui::Driver d(f);
  ASSERT_EQ(d.focus(), "MCONAME");
  host_.answer_box(gui::id::OK, "Not Allowed").answer_box(gui::id::OK, "Blank Company Name");
  d.click("TBOK");
  // The name's own check as the field is left, then the record's rules:
  // each once.
  const auto shown = box_texts();
  ASSERT_EQ(shown.size(), 2u) << ::testing::PrintToString(shown);
  EXPECT_NE(shown[0].find("Not Allowed"), std::string::npos);
  EXPECT_EQ(shown[1], "Blank Company Name");
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(d.focus(), "MCONAME");
}

}  // namespace

namespace {

// A text longer than its field is not cut short in the stored row: the new
// company is not stored at all, gets no folder, and the box names the
// field as the form labels it.
TEST_F(CompanyForm, ANameTooLongForItsFieldStoresNothing) {
  COMPANYWINDOW& f = open_new();
  gui::Driver d(f);
  f.value("MCONAME", Usual(std::string(41, 'N')));
  f.value("MCOISNO", Usual("N0107"));
  f.value("MCOADDRESS", Usual("12 Market Road"));
  f.value("MCODIR", Usual("N0107"));
  host_.answer_box(gui::id::OK, "Invalid Value in Company Field");
  EXPECT_FALSE(f.TBOK());
  ASSERT_EQ(host_.boxes().size(), 1u);
  EXPECT_NE(host_.boxes()[0].text.find("at most 40 characters"), std::string::npos) << host_.boxes()[0].text;
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(d.focus(), "MCONAME");
  EXPECT_EQ(f.text("MCONAME"), std::string(41, 'N'));
  EXPECT_FALSE(std::filesystem::exists(program_.path() + "/N0107"));
  auto t = data::open_table<COMPANY>();
  t->GOTOP();
  EXPECT_TRUE(t->EOF_());  // the row appended for it is deleted again

  f.value("MCONAME", Usual("North Traders"));
  EXPECT_TRUE(f.TBOK());
  t->GOTOP();
  EXPECT_EQ(util::trim(t->FIELDGET(Usual("CONAME")).str()), "North Traders");
  EXPECT_TRUE(std::filesystem::is_directory(program_.path() + "/N0107"));
}

}  // namespace

namespace {

TEST_F(CompanyForm, TheDataFolderOfANewCompany) {
  using F = company::DataFolderFault;
  std::filesystem::create_directory(program_.path() + "/A0113");
  std::filesystem::create_directories(program_.path() + "/Data/B0113");
  struct Case {
    const char* name;
    F fault;
  } cases[] = {
      {"A0213", F::None},        {"data\\C0113", F::None}, {"C:\\NEWCO", F::None},
      {"  ", F::Blank},          {"a0113", F::Exists},     {"A0113  ", F::Exists},
      {"DATA\\b0113", F::Exists}, {"a*b?c|d", F::Forbidden}, {"A/B", F::Forbidden},
      {"A\"B", F::Forbidden},    {"A<B>", F::Forbidden},   {"A\tB", F::Forbidden},
      {"AB:C", F::Forbidden},    {"1:\\AB", F::Forbidden}, {"..", F::Forbidden},
      {"..\\OUT", F::Forbidden}, {"A0113.", F::Forbidden}, {"C:A0102", F::NotFullPath},
      {"C:", F::NotFullPath},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(company::new_data_folder_fault(c.name), c.fault);
  }
  EXPECT_EQ(company::data_folder_message(F::Exists), "Directory Already Exist");
  EXPECT_EQ(company::data_folder_message(F::NotFullPath), "Please Enter as C:\\A0102");
  EXPECT_NE(company::data_folder_message(F::Forbidden).find("* ?"), std::string::npos);
}

// A folder name no folder can hold is refused as the field is left and again
// by OK, and nothing is stored or created.
TEST_F(CompanyForm, AFolderNameWithForbiddenCharactersIsRefused) {
  COMPANYWINDOW& f = open_new();
  f.value("MCONAME", Usual("Star Traders"));
  f.value("MCOISNO", Usual("S0113"));
  f.value("MCOADDRESS", Usual("1 Main Road"));
  f.value("MCODIR", Usual("a*b?c|d"));
  host_.answer_box(gui::id::OK, "Invalid Data Dir");
  EXPECT_FALSE(f.TBVALID_MCODIR(Usual("a*b?c|d")));
  host_.answer_box(gui::id::OK, "Invalid Data Dir");
  f.TBOK();
  EXPECT_EQ(box_texts().size(), 2u) << ::testing::PrintToString(box_texts());
  EXPECT_EQ(gui::Driver(f).focus(), "MCODIR");
  auto t = data::open_table<COMPANY>();
  t->GOTOP();
  EXPECT_TRUE(t->EOF_());
  EXPECT_FALSE(std::filesystem::exists(program_.path() + "/a*b?c|d"));

  // An existing folder in another case: the field's warning as OK leaves
  // it, the record's message, and nothing stored.
  std::filesystem::create_directory(program_.path() + "/s0113");
  f.value("MCODIR", Usual("S0113"));
  host_.answer_box(gui::id::OK, "Directory already exist").answer_box(gui::id::OK, "Directory Already Exist");
  f.TBOK();
  EXPECT_EQ(box_texts().size(), 4u) << ::testing::PrintToString(box_texts());
  t->GOTOP();
  EXPECT_TRUE(t->EOF_());

  f.value("MCODIR", Usual("S0213"));
  f.TBOK();
  EXPECT_EQ(box_texts().size(), 4u) << ::testing::PrintToString(box_texts());
  t->GOTOP();
  EXPECT_EQ(util::trim(t->FIELDGET(Usual("CODIR")).str()), "S0213");
  EXPECT_TRUE(std::filesystem::is_directory(program_.path() + "/S0213"));
}

}  // namespace
