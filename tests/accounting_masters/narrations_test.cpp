// The standard narrations: the record check, the narration form through
// its list, and the pick cycle of the narration edit field.
#include "accounting/masters/narrations.h"

#include "masters_support.h"
#include "platform/gui/driver.h"
#include "ui/windows/navigation.h"

namespace {

using namespace quim;
using accounting::masters::NARRATIONBROWSER;
using accounting::masters::NARRATIONWINDOW;
using accounting::masters::NarrationEntry;
using accounting::masters::NarrationFault;
using accounting::masters::TBNARRATIONEDIT;
using rt::Symbol;
using rt::Usual;
using test::str;

TEST(NarrationRules, TheTextIsNeededAndACodeMustNameSomething) {
  const struct {
    NarrationEntry e;
    NarrationFault want;
  } cases[] = {
      {{"  ", "C1", "", "XX", ""}, NarrationFault::EmptyText},
      {{"Being rent paid", "", "", "", ""}, NarrationFault::None},
      {{"Being rent paid", "ZZ9", "", "", ""}, NarrationFault::InvalidAccount},
      {{"Being rent paid", "ZZ9", "", "XX", ""}, NarrationFault::InvalidAccount},
      {{"Being rent paid", "C1", "CASH", "XX", ""}, NarrationFault::InvalidSeries},
      {{"Being rent paid", "C1", "CASH", "CP", "CASH PAYMENT"}, NarrationFault::None},
  };
  for (const auto& c : cases) EXPECT_EQ(accounting::masters::narration_fault(c.e), c.want) << c.e.account << c.e.series;
  EXPECT_EQ(accounting::masters::narration_message(NarrationFault::EmptyText), "Empty Narration Not allowed");
}

class Narrations : public test::MasterWindows {
 protected:
  void SetUp() override {
    MasterWindows::SetUp();
    add_row("ACCOUNT", {{"ACISNO", Usual("C1")}, {"ACNAME", Usual("CASH")}});
    add_row("VNTYPE", {{"VTSERIES", Usual("CP")}, {"VTNAME", Usual("CASH PAYMENT")}});
  }
  // Types a narration into the form and presses OK; the box it showed
  // (empty when it was saved).
  std::string add(NARRATIONWINDOW& f, const char* text, const char* series, const char* account, bool refused) {
    const std::size_t before = host_.boxes().size();
    f.value("MSPPART", Usual(text));
    f.value("MSPVTSERIES", Usual(series));
    f.value("MSPACISNO", Usual(account));
    if (refused) host_.answer_box(gui::id::OK);
    f.TBOK();
    const std::vector<std::string> shown = box_texts(before);
    return shown.empty() ? std::string() : shown.back();
  }
};

TEST_F(Narrations, NarrationsAreSavedWithOrWithoutSeriesAndAccountAndCodesMustExist) {
  ui::TBTABLE& list = open_list("NARRATIONBROWSER");
  EXPECT_EQ(list.caption(), "Master Narrations");
  list.TBADD();
  NARRATIONWINDOW& f = form<NARRATIONWINDOW>(list);
  EXPECT_EQ(f.caption(), "Edit Standard Narration");
  EXPECT_EQ(add(f, "Being rent paid", "", "", false), "");
  EXPECT_EQ(add(f, "Being rent paid", "", "", false), "");
  EXPECT_EQ(add(f, "  ", "", "", true), "Empty Narration Not allowed");
  EXPECT_EQ(add(f, "Being salary paid", "", "ZZ9", true), "Invalid Account");
  EXPECT_EQ(add(f, "Being salary paid", "XX", "C1", true), "Invalid Series");
  EXPECT_EQ(add(f, "Being salary paid", "CP", "C1", false), "");
  f.TBCANCEL();
  // Two rows may carry the same text.
  EXPECT_EQ(column("STDPART", "SPPART"),
            (std::vector<std::string>{"Being rent paid", "Being rent paid", "Being salary paid"}));
  EXPECT_EQ(column("STDPART", "SPACISNO"), (std::vector<std::string>{"", "", "C1"}));

  // Shown again, the codes come with their names.
  go_to(list, "SPPART", "Being salary paid");
  list.TBMODIFY();
  EXPECT_EQ(util::trim(f.text("MSPACNAME")), "CASH");
  EXPECT_EQ(util::trim(f.text("MSPVTNAME")), "CASH PAYMENT");
  f.TBCANCEL();
}

TEST_F(Narrations, TheNarrationFieldPicksAWholeTextFromEveryNarration) {
  add_row("STDPART", {{"SPPART", Usual("Being rent paid")}, {"SPVTSERIES", Usual("BP")}});
  add_row("STDPART", {{"SPPART", Usual("Being salary paid")}, {"SPACISNO", Usual("C1")}});
  ui::install_control_rules();
  auto field = rt::make_ref<TBNARRATIONEDIT>("MNARRATION");
  field->set_geometry({20, 400}, {300, 40});
  owner_->add_control(field);
  auto next = rt::make_ref<ui::TBSINGLELINEEDIT>("NEXT");
  next->set_geometry({20, 300}, {100, 21});
  owner_->add_control(next);
  owner_->SHOW();
  gui::Driver d(*owner_);

  // The drop-down strip: a scroll bar's width, the field's height.
  const ui::FieldRect strip = field->GETBUTTONAREA();
  EXPECT_EQ(strip.right - strip.left, ui::kPickerButtonWidth);
  EXPECT_EQ(strip.right, 300);
  EXPECT_EQ(strip.bottom - strip.top, 40);

  d.type("MNARRATION", "paid to the landlord");
  d.focus("MNARRATION").key(gui::vk::F4);
  NARRATIONBROWSER* list = field->list();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->visible());
  EXPECT_EQ(list->OMLE, field.get());
  // Every narration is offered, whatever its series or account.
  std::vector<std::string> offered;
  util::TableServer* s = list->server();
  for (s->GOTOP(); !s->EOF_(); s->SKIP(1)) offered.push_back(util::trim(str(s->FIELDGET(Symbol("SPPART")))));
  EXPECT_EQ(offered, (std::vector<std::string>{"Being rent paid", "Being salary paid"}));

  // A double click picks: the whole text is replaced, the list only hides.
  go_to(*list, "SPPART", "Being salary paid");
  list->CELLDOUBLECLICK();
  EXPECT_FALSE(list->visible());
  EXPECT_FALSE(list->destroyed());
  EXPECT_EQ(str(field->VALUE()), "Being salary paid" + std::string(80 - 17, ' '));
  EXPECT_EQ(d.focus(), "MNARRATION");

  // The same list opens again, with nothing picked yet; leaving it
  // another way changes nothing.
  d.key(gui::vk::F4);
  EXPECT_EQ(field->list(), list);
  EXPECT_TRUE(list->visible());
  EXPECT_FALSE(list->LPICKED);
  go_to(*list, "SPPART", "Being rent paid");
  list->DESTROY();
  EXPECT_FALSE(list->visible());
  EXPECT_EQ(util::rtrim(str(field->VALUE())), "Being salary paid");

  // Enter breaks no line: the focus moves on.
  d.focus("MNARRATION").key(gui::vk::RETURN);
  host_.process_events();
  EXPECT_EQ(d.focus(), "NEXT");
  EXPECT_EQ(util::rtrim(str(field->VALUE())), "Being salary paid");

  // Going with its field, the list goes for good.
  rt::Ref<NARRATIONBROWSER> kept(list);
  field->DESTROY();
  EXPECT_TRUE(kept->destroyed());
}

}  // namespace
