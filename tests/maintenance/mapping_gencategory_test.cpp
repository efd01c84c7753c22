// The category and generic-name window on the sample company: the products
// listed by category or by generic name, Delete acting on the mode shown
// when it is pressed, and a product held by another station keeping both
// its code and its row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/lookupfields.h"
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
    inventory::register_lookup_field_classes();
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
  // The product dialog Add opens in mode `mode` with `chosen` in the second box.
  rt::Ref<masterupd::UPDDETAIL> add_in(masterupd::UPDGENCATEGORYWIN& w, const char* mode, const char* chosen) {
    switch_mode(w, mode);
    w.group_box()->VALUE(Usual(chosen));
    w.PBADD();
    return rt::ref_cast<masterupd::UPDDETAIL>(w.detail);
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

TEST_F(GenCategory, TheDetailDialogKeepsCodeAndNameOnOneProduct) {
  auto w = open_window();
  w->PBADD();
  auto d = rt::ref_cast<masterupd::UPDDETAIL>(w->detail);
  ASSERT_TRUE(d);
  ui::TBTABLESLE* code = d->code_field();
  ui::TBTABLESLE* name = d->name_field();
  ASSERT_TRUE(code && name && d->generic_field() && d->category_field());
  // The name field works on the code field's list and opens it on Enter.
  EXPECT_EQ(code->FIELDSPEC()->LENGTH(), 12);
  EXPECT_EQ(name->TBTABLE.get(), code->TBTABLE.get());
  EXPECT_TRUE(name->OPENBYENTER);
  EXPECT_FALSE(d->generic_field()->enabled());
  EXPECT_FALSE(d->category_field()->enabled());
  const std::string second = product_field("00002", "PDNAME");
  ASSERT_FALSE(second.empty());
  struct Case {
    bool by_code;
    std::string typed, other_before, other_after;
  } cases[] = {
      {true, "00002", "", second},
      {false, rt::upper_ascii(product_field("00003", "PDNAME")), "00002", "00003"},
      {false, rt::lower_ascii(second), "", "00002"},
      // An entry no product has leaves the other field empty, never on
      // the product it named before.
      {true, "99999", second, ""},
      {false, "NO SUCH PRODUCT", "00003", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ui::TBTABLESLE* left = c.by_code ? code : name;
    ui::TBTABLESLE* other = c.by_code ? name : code;
    other->VALUE(Usual(c.other_before));
    left->VALUE(Usual(c.typed));
    d->EDITFOCUSCHANGE(*left, false);
    EXPECT_EQ(util::trim(rt::text_or_empty(other->VALUE())), c.other_after);
  }
  d->DESTROY();
  w->DESTROY();
}

TEST_F(GenCategory, OkGivesTheChosenGroupAndListsTheLookedUpProduct) {
  struct Case {
    const char* mode;
    const char* chosen;
    const char* field;
    const char* written;
    const char* shown;
  } cases[] = {
      {"C", "SYRUPS", "PDCATCD", "S01", "SYRUPS"},
      {"G", "PARACETAMOL", "PDGENCODE", "G0001", "PARACETAMOL"},
      // The empty entry in category mode takes the product out.
      {"C", "", "PDCATCD", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + c.chosen);
    ASSERT_EQ(set_product_group(GroupMode::Category, "00002", "T01"), "");
    auto w = open_window();
    auto d = add_in(*w, c.mode, c.chosen);
    ASSERT_TRUE(d);
    // The dialog shows what the list window has chosen.
    ui::TBTABLESLE* shown = std::string_view(c.mode) == "C" ? d->category_field() : d->generic_field();
    EXPECT_EQ(util::trim(rt::text_or_empty(shown->VALUE())), c.chosen);
    d->code_field()->VALUE(Usual("00002"));
    d->name_field()->VALUE(Usual(""));
    EXPECT_TRUE(d->PBOK());
    EXPECT_TRUE(d->destroyed());
    EXPECT_EQ(product_field("00002", c.field), c.written);
    auto& rows = *w->rows();
    ASSERT_EQ(rows.LASTREC(), 1);
    rows.GOTOP();
    EXPECT_EQ(util::trim(rt::text_or_empty(rows.FIELDGET(Usual("PDCODE")))), "00002");
    EXPECT_EQ(util::trim(rt::text_or_empty(rows.FIELDGET(Usual("PDNAME")))), product_field("00002", "PDNAME"));
    EXPECT_EQ(util::trim(rt::text_or_empty(rows.FIELDGET(Usual("PDPACKING")))), product_field("00002", "PDPACKING"));
    EXPECT_EQ(util::trim(rt::text_or_empty(rows.FIELDGET(Usual("PDCATNM")))), c.shown);
    w->DESTROY();
  }
}

TEST_F(GenCategory, OkRefusesWhatItCannotWriteAndListsNothing) {
  struct Case {
    const char* mode;
    const char* chosen;
    const char* code;
    const char* box;
  } cases[] = {
      {"C", "SYRUPS", "99999", "Product 99999 is not in the product table"},
      {"C", "SYRUPS", "", "No product code was given"},
      {"G", "", "00002", "No generic name is chosen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    auto w = open_window();
    auto d = add_in(*w, c.mode, c.chosen);
    ASSERT_TRUE(d);
    d->code_field()->VALUE(Usual(c.code));
    host_.answer_box(gui::id::OK, c.box);
    EXPECT_TRUE(d->PBOK());
    EXPECT_FALSE(d->destroyed());
    EXPECT_EQ(w->rows()->LASTREC(), 0);
    EXPECT_EQ(product_field("00002", "PDCATCD"), "T01");
    EXPECT_EQ(product_field("00002", "PDGENCODE"), "");
    d->DESTROY();
    w->DESTROY();
  }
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
