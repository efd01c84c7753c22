// The master updates on a small company: the product grid's write-back,
// the bulk discount rules and the master-group discount run.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "inventory/lookupfields.h"
#include "maintenance/masterupd/creatediscount.h"
#include "maintenance/masterupd/discontinue.h"
#include "maintenance/masterupd/groupdisc.h"
#include "maintenance/masterupd/updcategory.h"
#include "platform/gui/window.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/grid/grid.h"
#include "util/strings.h"

#include "support/company.h"

namespace quim::maintenance::masterupd {
namespace {

using rt::Array;
using rt::Usual;
using test::Values;
using Table = data::OpenedTable<data::DBFSERVER>;

std::unique_ptr<Table> open(const char* name, const char* order) {
  data::OpenAs how;
  how.order = Usual(order);
  return std::make_unique<Table>(data::create_table(rt::Symbol(name), data::unopened()), how);
}

std::string text(data::DBFSERVER& t, const char* f) { return util::trim(rt::text_or_empty(t.FIELDGET(Usual(f)))); }

void add_rows(const char* name, const std::vector<Values>& rows) {
  auto t = open(name, "");
  ASSERT_TRUE(*t) << name;
  for (const Values& v : rows) test::add(**t, v);
}

// Runs `body` while a second process holds record `recno` of `table`.
void while_held(const char* table, std::int64_t recno, const std::function<void()>& body) {
  int locked[2], release[2];
  ASSERT_EQ(::pipe(locked), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int code = 0;
    try {
      auto t = open(table, "");
      (**t).GOTO(recno);
      code = (**t).RLOCK() ? 0 : 3;
      char c = code == 0 ? 'L' : 'F';
      if (::write(locked[1], &c, 1) != 1) code = 4;
      if (::read(release[0], &c, 1) != 1) code = 5;
    } catch (...) {
      code = 6;
    }
    ::_exit(code);
  }
  char c = 0;
  ASSERT_EQ(::read(locked[0], &c, 1), 1);
  ASSERT_EQ(c, 'L');
  body();
  ASSERT_EQ(::write(release[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

class MasterUpdates : public ::testing::Test {
 protected:
  void SetUp() override { co_.make({"PRODUCT", "GROUP", "DISCMAS", "CATMST", "CUSTOMER"}); }
  test::Company co_;
};

// ---------------------------------------------------------------- product grid

TEST_F(MasterUpdates, OnlyChangedProductsAreWrittenAndAHeldOneIsListed) {
  add_rows("GROUP", {{{"GPCODE", Usual("G1")}, {"GPNAME", Usual("Tonics")}},
                     {{"GPCODE", Usual("G10")}, {"GPNAME", Usual("Other")}}});
  add_rows("PRODUCT", {{{"PDCODE", Usual("P1")}, {"PDNAME", Usual("One")}, {"PDGPCODE", Usual("G1")}},
                       {{"PDCODE", Usual("P2")}, {"PDNAME", Usual("Two")}, {"PDGPCODE", Usual("G1")}},
                       {{"PDCODE", Usual("P3")}, {"PDNAME", Usual("Three")}, {"PDGPCODE", Usual("G1")}},
                       {{"PDCODE", Usual("P9")}, {"PDNAME", Usual("Nine")}, {"PDGPCODE", Usual("G10")}}});
  auto products = open("PRODUCT", "PD_GP");
  ASSERT_TRUE(*products);
  const Array chosen{Usual(Array{Usual("G1"), Usual(true), Usual("Tonics")}),
                     Usual(Array{Usual("G10"), Usual(false), Usual("Other")})};
  std::vector<ProductRow> rows = products_of_groups(**products, chosen, "PDDISDT");
  // A group whose code begins another's takes only its own products.
  ASSERT_EQ(rows.size(), 3u);
  const rt::Date d = test::ymd(2026, 3, 31);
  // Listed by print order and name: One, Three, Two.
  ASSERT_EQ(rows[1].code, "P3");
  rows[0].value = Usual(d);  // P1 changed
  rows[1].value = Usual(d);  // P3 changed, but held by another station
  // P2 is left as listed; another user dates it meanwhile.
  {
    auto t = open("PRODUCT", "PD_CD");
    ASSERT_TRUE((**t).SEEK(Usual("P2          ")));
    ASSERT_TRUE((**t).RECLOCK());
    (**t).FIELDPUT(Usual("PDDISDT"), Usual(test::ymd(2025, 1, 1)));
    ASSERT_TRUE((**t).COMMITANDUNLOCK());
  }
  WriteBack w;
  while_held("PRODUCT", 3, [&] { w = write_changed_products(**products, rows, "PDDISDT", "Test"); });
  EXPECT_EQ(w.written, 1);
  ASSERT_EQ(w.not_locked.size(), 1u);
  EXPECT_EQ(w.not_locked[0].rfind("P3:", 0), 0u);
  EXPECT_NE(w.summary().find("P3"), std::string::npos);
  auto check = open("PRODUCT", "PD_CD");
  auto date_of = [&](const char* code) {
    (**check).SEEK(Usual(std::string(code) + std::string(12 - std::string(code).size(), ' ')));
    return rt::date_or_empty((**check).FIELDGET(Usual("PDDISDT")));
  };
  EXPECT_EQ(date_of("P1"), d);
  EXPECT_EQ(date_of("P2"), test::ymd(2025, 1, 1));  // not overwritten
  EXPECT_TRUE(date_of("P3").empty());
}

TEST_F(MasterUpdates, CategoriesAreChosenByNameAndKeptByCode) {
  add_rows("CATMST", {{{"PDCATCD", Usual("B")}, {"PDCATNAME", Usual("Tablets")}},
                      {{"PDCATCD", Usual("A")}, {"PDCATNAME", Usual("TABLETS")}},
                      {{"PDCATCD", Usual("C")}, {"PDCATNAME", Usual("Syrups")}}});
  auto cats = open("CATMST", "CT_CD");
  CategoryNames names;
  names.read(**cats);
  EXPECT_EQ(names.name("C"), "Syrups");
  EXPECT_EQ(names.name("Z"), "");
  EXPECT_EQ(names.code("syrups").value_or("?"), "C");
  EXPECT_EQ(names.code("").value_or("?"), "");
  EXPECT_FALSE(names.code("Powders").has_value());
  // Two names differing in case: one code for both.
  EXPECT_EQ(names.code("tablets"), names.code("Tablets"));
  EXPECT_EQ(names.names_in_code_order, (std::vector<std::string>{"TABLETS", "Tablets", "Syrups"}));
}

TEST_F(MasterUpdates, AProductHeldElsewhereIsListedAndTheWindowStaysOpen) {
  add_rows("GROUP", {{{"GPCODE", Usual("G1")}, {"GPNAME", Usual("Tonics")}}});
  add_rows("PRODUCT", {{{"PDCODE", Usual("P1")}, {"PDNAME", Usual("One")}, {"PDGPCODE", Usual("G1")}},
                       {{"PDCODE", Usual("P2")}, {"PDNAME", Usual("Two")}, {"PDGPCODE", Usual("G1")}}});
  register_discontinue_window();
  rt::Ref<gui::Window> made = gui::Window::create(rt::Symbol("DISCONTINUEWIN"), {});
  auto* w = dynamic_cast<DISCONTINUEWIN*>(made.get());
  ASSERT_NE(w, nullptr);
  // Before a list is shown the buttons do nothing.
  EXPECT_FALSE(w->PBOK());
  EXPECT_FALSE(w->PBUPDATE());
  w->MACRNGARR = Array{Usual(Array{Usual("G1"), Usual(true), Usual("Tonics")})};
  ASSERT_TRUE(w->PBSHOW());
  ASSERT_EQ(w->rows().size(), 2u);
  if (auto* date = dynamic_cast<ui::TEXTCONTROL*>(w->control(rt::Symbol("MDISCDATE"))))
    date->VALUE(Usual(test::ymd(2027, 3, 31)));
  ASSERT_TRUE(w->PBUPDATE());
  bool closed = true;
  while_held("PRODUCT", 2, [&] { closed = w->PBOK(); });
  EXPECT_FALSE(closed);
  EXPECT_FALSE(w->destroyed());
  EXPECT_EQ(w->last_write().written, 1);
  ASSERT_FALSE(co_.boxes().empty());
  EXPECT_NE(co_.boxes().back().text.find("P2"), std::string::npos);
  // Tried again once the other station let go: only the product left over is written.
  EXPECT_TRUE(w->PBOK());
  EXPECT_EQ(w->last_write().written, 1);
  EXPECT_TRUE(w->destroyed());
}

TEST_F(MasterUpdates, TheCategoryWindowKeepsUntouchedCodesAndWritesAChosenNameByCode) {
  add_rows("CATMST", {{{"PDCATCD", Usual("A")}, {"PDCATNAME", Usual("Tablets")}},
                      {{"PDCATCD", Usual("C")}, {"PDCATNAME", Usual("Syrups")}}});
  add_rows("GROUP", {{{"GPCODE", Usual("G1")}, {"GPNAME", Usual("Tonics")}}});
  // Q has no row in the category master; it is shown blank and kept.
  add_rows("PRODUCT", {{{"PDCODE", Usual("P1")}, {"PDNAME", Usual("One")}, {"PDGPCODE", Usual("G1")},
                        {"PDCATCD", Usual("Q")}},
                       {{"PDCODE", Usual("P2")}, {"PDNAME", Usual("Two")}, {"PDGPCODE", Usual("G1")},
                        {"PDCATCD", Usual("A")}}});
  register_category_window();
  {
    // Nothing changed: "&Update Category" writes nothing, Q stays.
    rt::Ref<gui::Window> first = gui::Window::create(rt::Symbol("UPDCATEGORYWIN"), {});
    auto* w = dynamic_cast<UPDCATEGORYWIN*>(first.get());
    ASSERT_NE(w, nullptr);
    w->MACRNGARR = Array{Usual(Array{Usual("G1"), Usual(true), Usual("Tonics")})};
    ASSERT_TRUE(w->PBSHOW());
    EXPECT_TRUE(w->PBOK());
    EXPECT_EQ(w->last_write().written, 0);
    auto products = open("PRODUCT", "PD_CD");
    (**products).GOTO(1);
    EXPECT_EQ(text(**products, "PDCATCD"), "Q");
  }
  rt::Ref<gui::Window> made = gui::Window::create(rt::Symbol("UPDCATEGORYWIN"), {});
  auto* w = dynamic_cast<UPDCATEGORYWIN*>(made.get());
  ASSERT_NE(w, nullptr);
  w->MACRNGARR = Array{Usual(Array{Usual("G1"), Usual(true), Usual("Tonics")})};
  ASSERT_TRUE(w->PBSHOW());
  ASSERT_EQ(w->rows().size(), 2u);
  ui::BARRAYSERVER* grid = w->rows_server();
  grid->GOTOP();
  EXPECT_EQ(util::trim(rt::text_or_empty(grid->FIELDGET(Usual("PDCATNM")))), "");
  grid->SKIP(1);
  EXPECT_EQ(util::trim(rt::text_or_empty(grid->FIELDGET(Usual("PDCATNM")))), "Tablets");
  // Syrups chosen in the box for every row.
  if (auto* box = dynamic_cast<ui::TEXTCONTROL*>(w->control(rt::Symbol("MCMBCATEGORY")))) box->VALUE(Usual("Syrups"));
  ASSERT_TRUE(w->PBUPDATE());
  EXPECT_TRUE(w->PBOK());
  auto products = open("PRODUCT", "PD_CD");
  (**products).GOTO(1);
  EXPECT_EQ(text(**products, "PDCATCD"), "C");
  (**products).GOTO(2);
  EXPECT_EQ(text(**products, "PDCATCD"), "C");
}

TEST_F(MasterUpdates, TheGridsDropDownOffersTheCategoriesAndWritesTheChosenOnesCode) {
  add_rows("CATMST", {{{"PDCATCD", Usual("C")}, {"PDCATNAME", Usual("Syrups")}},
                      {{"PDCATCD", Usual("A")}, {"PDCATNAME", Usual("Tablets")}}});
  add_rows("GROUP", {{{"GPCODE", Usual("G1")}, {"GPNAME", Usual("Tonics")}}});
  add_rows("PRODUCT", {{{"PDCODE", Usual("P1")}, {"PDNAME", Usual("One")}, {"PDGPCODE", Usual("G1")}},
                       {{"PDCODE", Usual("P2")}, {"PDNAME", Usual("Two")}, {"PDGPCODE", Usual("G1")},
                        {"PDCATCD", Usual("A")}}});
  register_category_window();
  rt::Ref<gui::Window> made = gui::Window::create(rt::Symbol("UPDCATEGORYWIN"), {});
  auto* w = dynamic_cast<UPDCATEGORYWIN*>(made.get());
  ASSERT_NE(w, nullptr);
  w->MACRNGARR = Array{Usual(Array{Usual("G1"), Usual(true), Usual("Tonics")})};
  ASSERT_TRUE(w->PBSHOW());
  ui::TBBROWSER* g = w->browser();
  ASSERT_NE(g, nullptr);
  // Only the category column opens, as a list: an empty entry, then the
  // names in code order; the box beside it is sorted.
  g->set_current_column(2);
  EXPECT_FALSE(rt::is_true(w->CELLEDIT(ui::kCellEditAsk, 1, 2)));
  ASSERT_TRUE(w->edit_current_cell());
  EXPECT_EQ(g->cell_editor().choices, (std::vector<std::string>{"", "Tablets", "Syrups"}));
  auto* box = dynamic_cast<ui::TBCOMBOBOX*>(w->control(rt::Symbol("MCMBCATEGORY")));
  ASSERT_NE(box, nullptr);
  std::vector<std::string> entries;
  for (const gui::ListItem& i : box->items()) entries.push_back(i.text);
  EXPECT_EQ(entries, (std::vector<std::string>{"", "Syrups", "Tablets"}));
  // A text the list does not offer is refused and the edit stays open.
  EXPECT_FALSE(g->finish_cell_edit("Powders", true));
  EXPECT_TRUE(g->cell_editor().active);
  EXPECT_FALSE(g->cell_editor().message.empty());
  EXPECT_TRUE(g->finish_cell_edit("Syrups", true));
  EXPECT_FALSE(g->cell_editor().active);
  w->rows_server()->GOTOP();
  EXPECT_EQ(util::trim(rt::text_or_empty(w->rows_server()->FIELDGET(Usual("PDCATNM")))), "Syrups");
  // The second row's category emptied through the list's empty entry.
  g->down();
  ASSERT_TRUE(w->edit_current_cell());
  EXPECT_EQ(util::trim(g->cell_editor().text), "Tablets");
  EXPECT_TRUE(g->finish_cell_edit("", true));
  EXPECT_TRUE(w->PBOK());
  EXPECT_EQ(w->last_write().written, 2);
  auto products = open("PRODUCT", "PD_CD");
  (**products).GOTO(1);
  EXPECT_EQ(text(**products, "PDCATCD"), "C");
  (**products).GOTO(2);
  EXPECT_EQ(text(**products, "PDCATCD"), "");
}

// ---------------------------------------------------------------- bulk discounts

// The bulk discount window over a company with two categories, a group and
// two customers.
class DiscountWindow : public MasterUpdates {
 protected:
  void SetUp() override {
    MasterUpdates::SetUp();
    inventory::register_lookup_field_classes();
    register_create_discount_window();
    add_rows("CATMST", {{{"PDCATCD", Usual("S")}, {"PDCATNAME", Usual("Syrups")}},
                        {{"PDCATCD", Usual("Z")}, {"PDCATNAME", Usual("Zinc Tablets")}}});
    add_rows("GROUP", {{{"GPCODE", Usual("G1")}, {"GPNAME", Usual("Tonics")}}});
    add_rows("CUSTOMER", {{{"CUCODE", Usual("C1")}, {"CUNAME", Usual("CITY MEDICALS")}},
                          {{"CUCODE", Usual("C2")}, {"CUNAME", Usual("RIVER PHARMA")}}});
    add_rows("DISCMAS", {{{"MDGPCODE", Usual("G1")}, {"MDCASH", Usual(2.0)}, {"MDCREDIT", Usual(1.0)}},
                         {{"MDCUCODE", Usual("C2")}, {"MDGPCODE", Usual("G1")}, {"MDCASH", Usual(4.0)}}});
    made_ = gui::Window::create(rt::Symbol("CREATEDISCOUNTWIN"), {});
    w_ = dynamic_cast<CREATEDISCOUNTWIN*>(made_.get());
    ASSERT_NE(w_, nullptr);
  }
  // Closed as the user closes it: its look-up lists go with it.
  void TearDown() override {
    if (made_ && !made_->destroyed()) made_->DESTROY();
    made_ = nullptr;
    MasterUpdates::TearDown();
  }
  void put(const char* field, const char* value) {
    auto* c = dynamic_cast<ui::TEXTCONTROL*>(w_->control(rt::Symbol(field)));
    ASSERT_NE(c, nullptr) << field;
    c->VALUE(Usual(value));
  }
  // The focus into the field and out of it again.
  void leave(const char* field) {
    w_->set_focus(w_->control(rt::Symbol(field)));
    w_->set_focus(w_->control(rt::Symbol("MHAVINGDISC")));
  }
  std::string shown(const char* field) {
    auto* c = dynamic_cast<ui::TEXTCONTROL*>(w_->control(rt::Symbol(field)));
    return c ? util::trim(rt::text_or_empty(c->VALUE())) : "?";
  }
  rt::Ref<gui::Window> made_;
  CREATEDISCOUNTWIN* w_ = nullptr;
};

TEST_F(DiscountWindow, TheFieldsAreLookUpFieldsAndTheNameFieldSharesTheCodeFieldsTable) {
  for (const char* f : {"MPDCATNAME", "MMDGPCODE", "MMDCUCODE", "MMDCUNAME", "MPDCATNAME1", "MMDGPCODE1",
                        "MMDCUCODE1", "MMDCUNAME1"}) {
    auto* l = dynamic_cast<ui::TBTABLESLE*>(w_->control(rt::Symbol(f)));
    ASSERT_NE(l, nullptr) << f;
    EXPECT_TRUE(l->TBSERVER) << f;
  }
  auto* code = dynamic_cast<ui::TBTABLESLE*>(w_->control(rt::Symbol("MMDCUCODE1")));
  auto* name = dynamic_cast<ui::TBTABLESLE*>(w_->control(rt::Symbol("MMDCUNAME1")));
  EXPECT_EQ(code->TBTABLE.get(), name->TBTABLE.get());
  EXPECT_NE(code->TBTABLE.get(),
            dynamic_cast<ui::TBTABLESLE*>(w_->control(rt::Symbol("MMDCUCODE")))->TBTABLE.get());
  EXPECT_FALSE(w_->control(rt::Symbol("MGPNAME"))->enabled());
  EXPECT_FALSE(w_->control(rt::Symbol("MGPNAME1"))->enabled());
}

TEST_F(DiscountWindow, AChosenCategoryNameYieldsItsCodeAndUnknownCodesAreRefused) {
  // What the run reads from its fields, and what it refuses.
  const struct {
    const char* field;
    const char* value;
    const char* dimension;
    const char* refusal;  // "" when taken
  } cases[] = {
      {"MPDCATNAME", "zinc tablets", "C", ""},
      {"MPDCATNAME", "Powders", "C", "There is no category named Powders."},
      {"MMDCUCODE1", "C9", "C", "There is no party of code C9."},
      {"MMDGPCODE1", "G7", "C", "There is no group of code G7."},
      {"MPDCATNAME1", "Tonics", "G", "There is no category named Tonics."},
      // A field the chosen dimension leaves out is not looked up.
      {"MMDCUCODE", "C9", "C", ""},
  };
  for (const auto& c : cases) {
    w_->ENABLEDISABLECONTROL(c.dimension);
    if (auto* b = dynamic_cast<ui::TEXTCONTROL*>(w_->control(rt::Symbol("MCMBUPDATE1")))) b->VALUE(Usual(c.dimension));
    put(c.field, c.value);
    const DiscountChoice choice = w_->read_window();
    EXPECT_EQ(choice_refusal(choice), c.refusal) << c.field << " " << c.value;
    put(c.field, "");
  }
  w_->ENABLEDISABLECONTROL("C");
  if (auto* b = dynamic_cast<ui::TEXTCONTROL*>(w_->control(rt::Symbol("MCMBUPDATE1")))) b->VALUE(Usual("C"));
  put("MPDCATNAME", "Zinc Tablets");
  EXPECT_EQ(w_->read_window().target_category, "Z");

  // An unknown party refuses "&Show": the preview stays empty.
  put("MMDCUCODE1", "C9");
  const std::size_t boxes = co_.boxes().size();
  EXPECT_TRUE(w_->PBSHOW());
  EXPECT_TRUE(w_->steps().empty());
  ASSERT_EQ(co_.boxes().size(), boxes + 1);
  EXPECT_NE(co_.boxes().back().text.find("C9"), std::string::npos);

  // A known one: the party's rule alone is copied to the category chosen by name.
  put("MMDCUCODE1", "c2");
  put("MCHANGEDISC", "1");
  EXPECT_TRUE(w_->PBSHOW());
  ASSERT_EQ(w_->steps().size(), 2u);  // 4 and 0
  EXPECT_TRUE(w_->PBUPDATE());
  EXPECT_TRUE(w_->destroyed());
  auto discounts = open("DISCMAS", "");
  ASSERT_EQ((**discounts).LASTREC(), 3);
  (**discounts).GOTO(3);
  EXPECT_EQ(text(**discounts, "MDCATCODE"), "Z");
  EXPECT_EQ(text(**discounts, "MDCUCODE"), "C2");
  EXPECT_DOUBLE_EQ(rt::number_or_zero((**discounts).FIELDGET(Usual("MDCASH"))), 5.0);
}

TEST_F(DiscountWindow, LeavingACodeOrNameFillsItsTwin) {
  w_->SHOW();
  const struct {
    const char* left;
    const char* value;
    const char* filled;
    const char* expected;
  } cases[] = {
      {"MMDCUCODE1", "C2", "MMDCUNAME1", "RIVER PHARMA"},
      {"MMDCUNAME1", "CITY MEDICALS", "MMDCUCODE1", "C1"},
      {"MMDGPCODE1", "G1", "MGPNAME1", "Tonics"},
  };
  for (const auto& c : cases) {
    put(c.left, c.value);
    leave(c.left);
    EXPECT_EQ(shown(c.filled), c.expected) << c.left;
  }
  // Left empty: nothing is filled.
  put("MMDCUCODE1", "");
  put("MMDCUNAME1", "KEPT");
  leave("MMDCUCODE1");
  EXPECT_EQ(shown("MMDCUNAME1"), "KEPT");
}

DiscountRule rule(const char* party, const char* cat, const char* group, double cash, double credit) {
  DiscountRule r;
  r.party = party;
  r.category = cat;
  r.group = group;
  r.cash = cash;
  r.credit = credit;
  return r;
}

TEST(BulkDiscountRules, StepsAndChangesFollowThresholdChangeAndDimension) {
  const std::vector<DiscountRule> rules = {rule("", "", "G1", 0, 5), rule("", "", "G2", 5, 2),
                                           rule("C1", "", "G1", 3, 8), rule("", "T", "G1", 9, 9)};
  struct Case {
    const char* name;
    DiscountChoice choice;
    std::vector<std::pair<double, double>> steps;  // old -> new
    std::size_t changes;
  };
  DiscountChoice zero;
  zero.target_category = "T";
  DiscountChoice down = zero;
  down.change = -4;
  down.threshold = 3;
  DiscountChoice filtered = zero;
  filtered.filter_party = "C1";
  filtered.change = 1;
  DiscountChoice update;
  update.mode = 'U';
  update.target_category = "T";
  update.change = 1;
  const Case cases[] = {
      // Threshold 0: also a zero discount moves; 5 is met as credit and as cash: one row.
      {"every discount", zero, {{0, 0}, {5, 5}, {2, 2}, {3, 3}, {8, 8}}, 3},
      // Floored at 0; 2 is below the threshold and never enters.
      {"down with threshold", down, {{5, 1}, {3, 0}, {8, 4}}, 3},
      {"filtered by party", filtered, {{3, 4}, {8, 9}}, 1},
      {"update the category's rules", update, {{9, 10}}, 1},
  };
  for (const Case& c : cases) {
    const std::vector<DiscountStep> steps = preview_steps(rules, c.choice);
    std::vector<std::pair<double, double>> got;
    for (const DiscountStep& s : steps) got.emplace_back(s.old_discount, s.new_discount);
    EXPECT_EQ(got, c.steps) << c.name;
    const std::vector<DiscountRule> changes = collect_changes(rules, steps, c.choice);
    EXPECT_EQ(changes.size(), c.changes) << c.name;
    for (const DiscountRule& r : changes) EXPECT_EQ(r.category, "T") << c.name;
  }
  // The disabled dimensions' codes never move a rule.
  DiscountChoice stray = zero;
  stray.target_group = "GX";
  stray.target_party = "PX";
  for (const DiscountRule& r : collect_changes(rules, preview_steps(rules, stray), stray)) {
    EXPECT_NE(r.group, "GX");
    EXPECT_NE(r.party, "PX");
  }
}

TEST(BulkDiscountRules, RefusalsBeforeTheFirstWrite) {
  DiscountChoice create;
  create.target_group = "G1";
  create.dimension = 'G';
  DiscountChoice empty = create;
  empty.target_group = "";
  DiscountChoice update = empty;
  update.mode = 'U';
  const struct {
    const DiscountChoice* choice;
    double cash, credit;
    bool refused;
  } cases[] = {
      {&create, 99.99, 0, false}, {&create, 100.0, 0, true}, {&create, 5, 120.5, true},
      {&empty, 5, 5, true},       {&update, 5, 5, false},
  };
  for (const auto& c : cases) {
    const std::vector<DiscountRule> changes{rule("", "", "G1", c.cash, c.credit)};
    EXPECT_EQ(!changes_refusal(changes, *c.choice).empty(), c.refused) << c.cash << " " << c.credit;
  }
}

TEST_F(MasterUpdates, CreateSkipsExistingKeysAndUpdateListsAHeldRule) {
  add_rows("DISCMAS", {{{"MDGPCODE", Usual("G1")}, {"MDCASH", Usual(2.0)}, {"MDCREDIT", Usual(1.0)}},
                       {{"MDGPCODE", Usual("G2")}, {"MDCASH", Usual(2.0)}, {"MDCREDIT", Usual(1.0)}},
                       {{"MDGPCODE", Usual("G1")}, {"MDCATCODE", Usual("T")}, {"MDCASH", Usual(7.0)}}});
  auto discounts = open("DISCMAS", "MD_CD");
  ASSERT_TRUE(*discounts);
  DiscountChoice c;
  c.target_category = "T";
  c.change = 1;
  const std::vector<DiscountRule> rules = read_rules(**discounts);
  const std::vector<DiscountRule> changes = collect_changes(rules, preview_steps(rules, c), c);
  ASSERT_EQ(changes.size(), 2u);
  ASSERT_TRUE(changes_refusal(changes, c, column_limit(**discounts, "MDCASH")).empty());
  EXPECT_DOUBLE_EQ(column_limit(**discounts, "MDCASH"), 99.99);
  const DiscountWrite w = apply_changes(**discounts, changes, c);
  EXPECT_EQ(w.created, 1);  // G2 under T; G1 under T exists
  ASSERT_EQ(w.existing.size(), 1u);
  EXPECT_NE(w.existing[0].find("group G1"), std::string::npos);
  EXPECT_EQ((**discounts).LASTREC(), 4);
  (**discounts).GOTO(4);
  EXPECT_EQ(text(**discounts, "MDCATCODE"), "T");
  EXPECT_EQ(text(**discounts, "MDGPCODE"), "G2");
  EXPECT_DOUBLE_EQ(rt::number_or_zero((**discounts).FIELDGET(Usual("MDCASH"))), 3.0);

  // Update the T rules by +1 while another station holds the first one.
  DiscountChoice u;
  u.mode = 'U';
  u.target_category = "T";
  u.change = 1;
  const std::vector<DiscountRule> now = read_rules(**discounts);
  const std::vector<DiscountRule> moves = collect_changes(now, preview_steps(now, u), u);
  ASSERT_EQ(moves.size(), 2u);
  DiscountWrite held;
  while_held("DISCMAS", 3, [&] { held = apply_changes(**discounts, moves, u); });
  EXPECT_EQ(held.updated, 1);
  ASSERT_EQ(held.not_locked.size(), 1u);
  EXPECT_FALSE(held.summary().empty());
  (**discounts).GOTO(3);
  EXPECT_DOUBLE_EQ(rt::number_or_zero((**discounts).FIELDGET(Usual("MDCASH"))), 7.0);
  (**discounts).GOTO(4);
  EXPECT_DOUBLE_EQ(rt::number_or_zero((**discounts).FIELDGET(Usual("MDCASH"))), 4.0);
}

// ---------------------------------------------------------------- master-group discounts

TEST_F(MasterUpdates, MasterGroupDiscountsOncePerGroupAndCustomerAndRatesBeyondTheirColumnRefused) {
  add_rows("GROUP", {{{"GPCODE", Usual("G1")}, {"GPMGPCODE", Usual("M1")}},
                     {{"GPCODE", Usual("G2")}, {"GPMGPCODE", Usual("M1")}},
                     {{"GPCODE", Usual("G3")}, {"GPMGPCODE", Usual("M2")}}});
  // A rule under a category does not count as the group's rule.
  add_rows("DISCMAS", {{{"MDCUCODE", Usual("C1")}, {"MDCATCODE", Usual("T")}, {"MDGPCODE", Usual("G1")}}});
  auto groups = open("GROUP", "GP_GP");
  auto discounts = open("DISCMAS", "MD_CD");
  GroupDiscountRates rates{2.5, 1.5, 0, 0, 150.0};
  GroupDiscountResult r = create_group_discounts(**groups, **discounts, "M1", {"C1", "C2"}, rates);
  EXPECT_FALSE(r.refusal.empty());
  EXPECT_EQ((**discounts).LASTREC(), 1);
  rates.scheme = 12.5;
  r = create_group_discounts(**groups, **discounts, "M1", {"C1", "C2"}, rates);
  EXPECT_TRUE(r.refusal.empty()) << r.refusal;
  EXPECT_EQ(r.created, 4);
  std::vector<std::string> made;
  for (std::int64_t n = 2; n <= (**discounts).LASTREC(); ++n) {
    (**discounts).GOTO(n);
    made.push_back(text(**discounts, "MDCUCODE") + "/" + text(**discounts, "MDGPCODE"));
  }
  EXPECT_EQ(made, (std::vector<std::string>{"C1/G1", "C1/G2", "C2/G1", "C2/G2"}));
  (**discounts).GOTO(2);
  EXPECT_DOUBLE_EQ(rt::number_or_zero((**discounts).FIELDGET(Usual("MDSCHDISC"))), 12.5);
  // Again: nothing new. Without customers: one blank-customer rule per group.
  r = create_group_discounts(**groups, **discounts, "M1", {"C1", "C2"}, rates);
  EXPECT_EQ(r.created, 0);
  EXPECT_EQ(r.existing, 4);
  r = create_group_discounts(**groups, **discounts, "M1", {}, rates);
  EXPECT_EQ(r.created, 2);
  EXPECT_EQ(ticked_customers(Array{Usual(Array{Usual("C1"), Usual(false)}), Usual(Array{Usual("C2"), Usual(true)})}),
            (std::vector<std::string>{"C2"}));
}

}  // namespace
}  // namespace quim::maintenance::masterupd
