// The lists the mail-schedule form fills its choices from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/dialogs/selectwin.h"
#include "ui/forms/form.h"

#include "support/temp_dir.h"

namespace {

using namespace quim;
using rt::Array;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using ui::TBFORM;

Usual spec(Ref<data::FIELDSPEC> s) { return Usual(Ref<rt::Object>(std::move(s))); }

// The customers, as far as the recipient list reads them.
class CUSTOMERS final : public data::DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = data::table_class<CUSTOMERS>("CUSTOMER");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    return Array{Usual(Array{Symbol("CUCODE"), "CUCODE", spec(make_ref<data::CHARACTER6>()), "Code"}),
                 Usual(Array{Symbol("CUNAME"), "CUNAME", spec(make_ref<data::CHARACTER20>()), "Name"})};
  }
  Array INDEXLIST() const override {
    Array tag{"CU_NM", true, true, "CUNAME", "", data::key_block("CUNAME")};
    return Array{Usual(Array{"CUSTOMER.CDX", "", Usual(Array{Usual(tag)})})};
  }
};

std::vector<std::string> captions(const Usual& list) {
  std::vector<std::string> out;
  for (const Usual& row : list.as_array().items()) out.push_back(row.as_array()[1].str());
  return out;
}
std::vector<std::string> codes(const Usual& list) {
  std::vector<std::string> out;
  for (const Usual& row : list.as_array().items()) out.push_back(row.as_array()[2].str());
  return out;
}

class FormMailTest : public ::testing::Test {
 protected:
  FormMailTest() : dir_guard_(&rt::RunSettings::default_dir, dir_.path() + "/") {
    k_ = make_ref<settings::SYSCONSTCLASS>();
    k_->MSRPRMPT = "Rep   ";
    k_->DMPRMPT = " Manager ";
    settings::set_sysconst(k_);
    owner_ = make_ref<gui::Window>();
    form_ = make_ref<TBFORM>();
    TBFORM::construct(*form_, owner_, Usual(), {}, Usual());
  }
  ~FormMailTest() override {
    form_->DESTROY();
    settings::set_sysconst({});
  }

  quim::test::TempDir dir_{"formmail"};
  rt::SettingGuard<std::string> dir_guard_;
  gui::ScriptedHost host_;
  gui::HostGuard host_guard_{host_};
  Ref<settings::SYSCONSTCLASS> k_;
  Ref<gui::Window> owner_;
  Ref<TBFORM> form_;
};

TEST_F(FormMailTest, ReportAndRecipientListsTakeTheCompanyCaptions) {
  Usual reports;
  EXPECT_TRUE(form_->GETREPORTARRAY(reports));
  EXPECT_EQ(codes(reports), (std::vector<std::string>{"3346", "3324", "3329", "3352", "3353", "3356", "3357", "3984"}));
  // The report caption keeps the prompt's blanks; the recipient kind does not.
  EXPECT_EQ(captions(reports)[0], "Rep    wise Outstanding");
  EXPECT_EQ(captions(reports)[5], "Product Wise Sales ");

  Usual kinds;
  EXPECT_TRUE(form_->GETSENDARRAY(kinds));
  EXPECT_EQ(captions(kinds), (std::vector<std::string>{"Customer", "Supplier", "Rep", "Manager"}));
  EXPECT_EQ(codes(kinds), (std::vector<std::string>{"CU", "SU", "MR", "DM"}));

  Usual series;
  EXPECT_TRUE(form_->GETLOGSERIES(series));
  EXPECT_EQ(series.str(), k_->TRNLOGSERIES);
}

TEST_F(FormMailTest, EmptyTransactionCaptionsAreLeftOut) {
  k_->WSALEPRMPT = "";
  k_->PKINVNAME = std::string(15, ' ');
  k_->TOINVNAME = "  Transfer Out ";
  Usual list;
  EXPECT_TRUE(form_->GETTRANSACTIONARRAY(list));
  EXPECT_EQ(codes(list),
            (std::vector<std::string>{"3303", "3306", "3311", "3312", "3313", "3279", "3275", "3316", "3305", "3315"}));
  EXPECT_EQ(captions(list)[0], "Receipt Entry        ");
  EXPECT_EQ(captions(list)[0].size(), 21u);
  EXPECT_EQ(captions(list)[7], "Transfer Out");
}

TEST_F(FormMailTest, TheRecipientPickListWalksTheTableInNameOrder) {
  data::InitArgs closed;
  closed.open_mode = Usual(false);
  auto t = data::open_table<CUSTOMERS>(closed);
  ASSERT_TRUE(data::DBFCREATE(*t) && data::CREATEALLINDEX(*t));

  // An empty table shows no window and gives empty lists.
  Usual display{Usual("old")}, data{Usual("old")};
  EXPECT_TRUE(form_->PBLISTARRAY(Usual("CU"), display, data));
  EXPECT_EQ(display.as_array().size(), 0u);
  EXPECT_EQ(data.as_array().size(), 0u);

  auto w = data::open_table<CUSTOMERS>();
  for (auto [code, name] : {std::pair{"C2", "Zenith"}, std::pair{"C1", "Alpha"}}) {
    ASSERT_TRUE(w->APPEND());
    w->FIELDPUT(Usual("CUCODE"), Usual(code));
    w->FIELDPUT(Usual("CUNAME"), Usual(name));
    w->COMMITANDUNLOCK();
  }
  // The user clears every mark and confirms.
  std::string title;
  host_.answer_modal([&title](gui::Window& w) {
    title = w.caption();
    auto& list = dynamic_cast<ui::SELECTIONWINDOW&>(w);
    list.PBDESELECTALL();
    list.PBOK();
    return Usual(true);
  });
  EXPECT_TRUE(form_->PBLISTARRAY(Usual("CU"), display, data));
  EXPECT_EQ(host_.pending(), 0u);
  EXPECT_EQ(title, "Customer List");
  const Array d = display.as_array();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[1].as_array()[1].str(), std::string("Alpha") + std::string(15, ' ') + " C1    ");
  const Array rows = data.as_array();
  EXPECT_EQ(rows[1].as_array()[1].str(), "C1    ");
  // The rows come back as the selection window left them.
  EXPECT_FALSE(rows[1].as_array()[2].as_logic());
  EXPECT_FALSE(rows[2].as_array()[2].as_logic());
  EXPECT_EQ(rows[2].as_array()[3].str().substr(0, 6), "Zenith");

  // A kind the list does not know adds nothing.
  EXPECT_TRUE(form_->PBLISTARRAY(Usual("XX"), display, data));
  EXPECT_EQ(display.as_array().size(), 0u);
}

}  // namespace
