// The category and generic-name window on the sample company: the products
// listed by category or by generic name, Delete acting on the mode shown
// when it is pressed, and a product held by another station keeping both
// its code and its row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maintenance/masterupd/commands.h"
#include "maintenance/masterupd/gencategory.h"
#include "platform/gui/event.h"
#include "platform/gui/window.h"
#include "util/messages.h"
#include "util/strings.h"

#include "repost_fixture.h"

namespace quim::maintenance::reposting {
namespace {

using masterupd::GroupMode;
using masterupd::set_product_group;

class GenCategory : public RepostSample {
 protected:
  void SetUp() override {
    RepostSample::SetUp();
    masterupd::register_master_updates_classes();
    add("CATMST", {{"PDCATCD", "T01"}, {"PDCATNAME", "TABLETS"}});
    add("CATMST", {{"PDCATCD", "S01"}, {"PDCATNAME", "SYRUPS"}});
    add("GENMAST", {{"GENCODE", "G0001"}, {"GENNAME", "PARACETAMOL"}});
    for (const char* p : {"00001", "00002"}) ASSERT_EQ(set_product_group(GroupMode::Category, p, "T01"), "");
    ASSERT_EQ(set_product_group(GroupMode::Generic, "00001", "G0001"), "");
    ASSERT_EQ(set_product_group(GroupMode::Generic, "00003", "G0001"), "");
  }
  void add(const char* table, std::vector<std::pair<const char*, const char*>> values) {
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol(table), data::unopened()), {});
    ASSERT_TRUE(t);
    t->APPEND();
    for (const auto& [f, v] : values) t->FIELDPUT(Usual(f), Usual(v));
    t->COMMITANDUNLOCK();
  }
  std::string product_field(const std::string& code, const char* field) const {
    dbf::Table t;
    EXPECT_TRUE(t.open(company_.folder + "PRODUCT.DBF", {.shared = true, .read_only = true}));
    for (t.go_top(); !t.eof(); t.skip())
      if (util::trim(t.field_get("PDCODE").str()) == code) return util::trim(t.field_get(field).str());
    return "?";
  }
  rt::Ref<masterupd::UPDGENCATEGORYWIN> open_window() {
    owner_ = rt::make_ref<gui::Window>();
    owner_->set_geometry({0, 0}, {1000, 700});
    auto w = rt::make_ref<masterupd::UPDGENCATEGORYWIN>();
    gui::Window::construct(*w, owner_);
    w->SHOW();
    return w;
  }
  std::vector<std::string> listed(masterupd::UPDGENCATEGORYWIN& w) {
    std::vector<std::string> out;
    auto& rows = *w.rows();
    for (rows.GOTOP(); !rows.EOF_(); rows.SKIP(1))
      out.push_back(util::trim(rt::text_or_empty(rows.FIELDGET(Usual("PDCODE")))) + ":" +
                    util::trim(rt::text_or_empty(rows.FIELDGET(Usual("PDCATNM")))));
    return out;
  }
  void switch_mode(masterupd::UPDGENCATEGORYWIN& w, const char* value) {
    w.update_box()->VALUE(Usual(value));
    w.LISTBOXSELECT(gui::Event(gui::EventKind::SelectionChange, w.update_box()));
  }
  rt::Ref<gui::Window> owner_;
};

TEST_F(GenCategory, EachModeListsItsProducts) {
  struct Case {
    GroupMode mode;
    const char* name;
    std::vector<std::string> codes;
  } cases[] = {
      {GroupMode::Category, "TABLETS", {"00001", "00002"}},
      {GroupMode::Category, "tablets", {"00001", "00002"}},
      {GroupMode::Category, "SYRUPS", {}},
      {GroupMode::Generic, "PARACETAMOL", {"00001", "00003"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> got;
    for (const auto& r : masterupd::products_in(c.mode, c.name)) got.push_back(util::trim(r.code));
    EXPECT_EQ(got, c.codes);
  }
  // The empty entry lists the products that have none.
  const auto without = masterupd::products_in(GroupMode::Category, "");
  EXPECT_FALSE(without.empty());
  for (const auto& r : without) EXPECT_EQ(product_field(util::trim(r.code), "PDCATCD"), "") << r.code;
}

TEST_F(GenCategory, DeleteEmptiesTheFieldOfTheModeShownWhenPressed) {
  auto w = open_window();
  w->group_box()->VALUE(Usual("TABLETS"));
  w->PBSHOW();
  EXPECT_EQ(listed(*w), (std::vector<std::string>{"00001:TABLETS", "00002:TABLETS"}));
  // The second box is refilled, the list stays.
  switch_mode(*w, "G");
  EXPECT_EQ(w->chosen_name(), "");
  EXPECT_EQ(listed(*w).size(), 2u);
  w->rows()->GOTOP();
  w->grid()->go_top();
  EXPECT_TRUE(w->PBDELETE());
  EXPECT_EQ(product_field("00001", "PDGENCODE"), "");
  EXPECT_EQ(product_field("00001", "PDCATCD"), "T01");
  EXPECT_EQ(listed(*w), (std::vector<std::string>{"00002:TABLETS"}));
  w->DESTROY();
}

TEST_F(GenCategory, AddGivesTheChosenCategoryAndListsTheProduct) {
  auto w = open_window();
  w->group_box()->VALUE(Usual("SYRUPS"));
  w->PBSHOW();
  w->PBADD();
  auto d = rt::ref_cast<masterupd::UPDDETAIL>(w->detail);
  ASSERT_TRUE(d);
  dynamic_cast<ui::TEXTCONTROL*>(d->control(rt::Symbol("MSTPDCODE")))->VALUE(Usual("00002"));
  d->fill_from("MSTPDCODE");
  EXPECT_NE(rt::text_or_empty(dynamic_cast<ui::TEXTCONTROL*>(d->control(rt::Symbol("MSTPDNAME")))->VALUE()), "");
  EXPECT_TRUE(d->PBOK());
  EXPECT_TRUE(d->destroyed());
  EXPECT_EQ(product_field("00002", "PDCATCD"), "S01");
  EXPECT_EQ(listed(*w), (std::vector<std::string>{"00002:SYRUPS"}));
  w->DESTROY();
}

TEST_F(GenCategory, AProductHeldElsewhereKeepsItsCodeAndItsRow) {
  auto w = open_window();
  w->group_box()->VALUE(Usual("TABLETS"));
  w->PBSHOW();
  OtherStation other(company_.folder, "PRODUCT", "PD_CD", "00001");
  ASSERT_TRUE(other.held());
  host_.answer_box(gui::id::OK, "00001 is locked by another station");
  w->rows()->GOTOP();
  w->grid()->go_top();
  EXPECT_TRUE(w->PBDELETE());
  EXPECT_EQ(product_field("00001", "PDCATCD"), "T01");
  EXPECT_EQ(listed(*w).size(), 2u);
  EXPECT_FALSE(w->destroyed());
  w->DESTROY();
}

}  // namespace
}  // namespace quim::maintenance::reposting
