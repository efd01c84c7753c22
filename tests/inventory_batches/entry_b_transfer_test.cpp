// Moving stock between locations from an entry line: the list of what the
// other locations hold, the transfer document Ok writes, the rows handed to
// the entry form instead, and two stations moving stock at once.
#include "inventory/batches/stocktransfer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>

#include "data/inventory/masters/location.h"
#include "data/inventory/masters/pcompany.h"
#include "data/inventory/stock/stkloc.h"
#include "data/opened_table.h"
#include "inventory/availability.h"
#include "inventory/batches/registration.h"
#include "platform/gui/host.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "ui/windows/datawindow.h"
#include "util/strings.h"

#include "inventory/stock_company.h"

namespace {

using namespace quim;
using namespace quim::inventory::batches;
using data::inventory::STKLOC;
using data::inventory::STTFDTL;
using data::inventory::STTFHDR;
using rt::Symbol;
using rt::Usual;

std::string trimmed(data::DBFSERVER& t, const char* f) { return util::trim(rt::text_or_empty(t.FIELDGET(Usual(f)))); }
double number(data::DBFSERVER& t, const char* f) { return rt::number_or_zero(t.FIELDGET(Usual(f))); }

// An entry form standing in for the invoice forms that open the window: it
// keeps the rows handed to it for a later transfer.
class TestEntryForm final : public gui::Window {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("TESTENTRYFORM", &gui::Window::klass())
                                       .ivar(
                                           "AUTOLCBHARRAY", [](rt::Object& o) { return static_cast<TestEntryForm&>(o).rows; },
                                           [](rt::Object& o, const Usual& v) { static_cast<TestEntryForm&>(o).rows = v; });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Usual rows;
};

// Product A1 "ALPHA" (box size 10, 12 units a box) with batches B1 and B2:
// B1 is held at 01 (8), 02 (5) and 03 (0); B2 at 02 (4). Locations 01
// "Shop", 02 "Godown", 03 "Annexe"; several locations on.
class StockTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::register_framework_classes();
    register_batch_handling();
    co.folder.sys().MULTIGODOWN = true;
    co.folder.sys().DEFAULTSSR = "A";
    co.product("A1", "ALPHA", {{"PDBOXSIZE", Usual(10)}, {"PDLOWUNIT", Usual(12)}, {"PDCURFRQTY", Usual(7)}});
    co.rows<data::inventory::LOCATION>({{{"LOCCODE", Usual("01")}, {"LOCNAME", Usual("Shop")}},
                                        {{"LOCCODE", Usual("02")}, {"LOCNAME", Usual("Godown")}},
                                        {{"LOCCODE", Usual("03")}, {"LOCNAME", Usual("Annexe")}}});
    place("01", "B1", 8);
    place("02", "B1", 5);
    place("03", "B1", 0);
    place("02", "B2", 4);
  }
  void place(const char* at, const char* batch, double qty, const char* principal = nullptr) {
    data::InitArgs a;
    if (principal) a.principal = Usual(principal);
    data::OpenedTable<STKLOC> t({}, a);
    ASSERT_TRUE(t);
    test::add(*t, {{"LCPDCODE", Usual("A1")}, {"LCBHNO", Usual(batch)}, {"LCLOCCODE", Usual(at)},
                   {"CURQTY", Usual(qty)}, {"LCBHMRP", Usual(11.5)}, {"LCBBOXSIZE", Usual(10)}});
  }
  // Location -> stock of a batch.
  std::map<std::string, double> held(const char* batch) {
    std::map<std::string, double> out;
    data::OpenedTable<STKLOC> t;
    for (t->GOTOP(); !t->EOF_(); t->SKIP())
      if (trimmed(*t, "LCBHNO") == batch) out[trimmed(*t, "LCLOCCODE")] += number(*t, "CURQTY");
    return out;
  }
  TransferParameters params(const char* batch, const char* target) {
    TransferParameters p;
    p.product = "A1";
    p.batch = batch;
    p.location = target;
    p.series = "S";
    p.number = 7;
    p.date = test::ymd(2024, 6, 1);
    p.conversion = 2.5;
    p.owner = form;
    return p;
  }
  // Types a quantity into a row's transfer cell as the user does: Edit, then
  // the value accepted in the cell editor. False when the row did not take
  // it (the cell keeps what it held).
  static bool type_transfer(STOCKTRANSFERWIN& w, int row, const std::string& text) {
    ui::TBBROWSER* g = w.browser();
    if (!g || !g->set_current_row(row)) return false;
    if (!w.PBCHANGEONE()) return false;
    g->finish_cell_edit(text, true);
    if (g->cell_editor().active) return false;
    const LocationStockRow& r = w.listed()[std::size_t(w.rows()->RECNO() - 1)];
    return r.transfer == std::stod(text) &&
           rt::number_or_zero(w.rows()->FIELDGET(Usual("TRNQTY"))) == std::stod(text);
  }
  std::vector<std::string> list_rows(const STOCKTRANSFERWIN& w) {
    std::vector<std::string> out;
    for (const LocationStockRow& r : w.listed())
      out.push_back(util::trim(r.location_name) + "/" + util::trim(r.batch) + "/" + std::to_string(int(r.current)));
    return out;
  }

  test::StockCompany co{{"PRODUCT", "BATCH", "STOCK", "STKLOC", "STTFHDR", "STTFDTL", "LOCATION", "PCOMPANY"}};
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  rt::Ref<TestEntryForm> form = rt::make_ref<TestEntryForm>();
};

TEST_F(StockTransfer, TheListHoldsTheOtherLocationsWithStockSortedByName) {
  struct Case {
    const char* batch;
    const char* target;
    bool automatic;
    std::vector<std::string> rows;
  } cases[] = {
      {"B1", "01", false, {"Godown/B1/5"}},
      {"B1", "", false, {"Godown/B1/5", "Shop/B1/8"}},      // no target: every location with stock
      {"", "03", false, {"Godown/B1/5", "Godown/B2/4", "Shop/B1/8"}},  // every batch
      {"B1", "01", true, {"Godown/B1/5", "Godown/B2/4"}},  // the batch only sets where the reading starts
      {"B2", "02", false, {}},                              // only at the target: nothing to offer
  };
  for (const Case& c : cases) {
    co.folder.sys().AUTOBATCHSEL = c.automatic;
    std::vector<std::string> got;
    for (const LocationStockRow& r : GETSTOCKARRAY("A1", c.batch, c.target))
      got.push_back(util::trim(r.location_name) + "/" + util::trim(r.batch) + "/" + std::to_string(int(r.current)));
    EXPECT_EQ(got, c.rows) << c.batch << " to " << c.target << (c.automatic ? " automatic" : "");
  }
}

TEST_F(StockTransfer, OkMovesTheTypedQuantitiesUnderOneDocument) {
  place("02", "B1", 0);  // a second, empty row elsewhere changes nothing
  auto w = STOCKTRANSFERWIN::open(form, params("", "03"));
  ASSERT_EQ(w->rows()->RECCOUNT(), 3);
  EXPECT_EQ(list_rows(*w), (std::vector<std::string>{"Godown/B1/5", "Godown/B2/4", "Shop/B1/8"}));
  std::string caption;
  bool refused_over_stock = false;
  host.answer_modal([&](gui::Window& shown) -> Usual {
    auto& t = static_cast<STOCKTRANSFERWIN&>(shown);
    caption = t.caption();
    refused_over_stock = !type_transfer(t, 1, "6");  // Godown holds only 5 of B1
    EXPECT_TRUE(type_transfer(t, 1, "5"));
    EXPECT_TRUE(type_transfer(t, 3, "2"));
    t.PBOK();
    return {};
  });
  w->SHOW();
  EXPECT_EQ(caption, "Stock Location Transfer Detail of Product A1-ALPHA");
  EXPECT_TRUE(refused_over_stock);
  EXPECT_FALSE(w->LCANCEL);
  EXPECT_TRUE(w->transfer_failure().empty()) << w->transfer_failure();
  EXPECT_EQ(held("B1"), (std::map<std::string, double>{{"01", 6}, {"02", 0}, {"03", 7}}));
  EXPECT_EQ(w->MPDCURQTY, 0);  // no batch asked and batches chosen by hand: the row of no batch
  data::OpenedTable<STTFHDR> h;
  ASSERT_EQ(h->LASTREC(), 1);
  h->GOTOP();
  EXPECT_EQ(number(*h, "TOSEQNO"), 1);  // an empty table starts at 1, whatever number was passed
  EXPECT_EQ(trimmed(*h, "TOSERIES"), "A");
  EXPECT_EQ(trimmed(*h, "TOLOCCODE"), "03");
  EXPECT_EQ(h->FIELDGET(Usual("TODATE")).as_date(), co.today);
  EXPECT_EQ(trimmed(*h, "TOREMARK"), "Generating From Transaction");
  data::OpenedTable<STTFDTL> d;
  ASSERT_EQ(d->LASTREC(), 2);
  std::set<std::string> lines;
  for (d->GOTOP(); !d->EOF_(); d->SKIP()) {
    EXPECT_EQ(trimmed(*d, "STKSERIES"), "A");
    EXPECT_EQ(number(*d, "STKSEQNO"), 1);
    EXPECT_EQ(d->FIELDGET(Usual("STKDATE")).as_date(), co.today);
    EXPECT_EQ(trimmed(*d, "STKLOCCODE"), "03");
    EXPECT_EQ(number(*d, "STKBOXSIZE"), 10);
    EXPECT_EQ(number(*d, "CONVFACTOR"), 12);
    EXPECT_EQ(number(*d, "STKBHMRP"), 11.5);
    EXPECT_EQ(trimmed(*d, "STKREMARK"), "Generate From Transaction");
    lines.insert(trimmed(*d, "STKFRLOCCD") + "/" + trimmed(*d, "STKBHNO") + "/" + std::to_string(number(*d, "STKTRNQTY")));
  }
  EXPECT_EQ(lines, (std::set<std::string>{"02/B1/5.000000", "01/B1/2.000000"}));
  w->DESTROY();  // the caller's second DESTROY does no harm
}

TEST_F(StockTransfer, ANewTargetRowStartsWithoutFreeStockAndTheBatchTotalIsReported) {
  auto w = STOCKTRANSFERWIN::open(form, params("B2", "01"));
  w->TRNQTY = 9;
  host.answer_modal([&](gui::Window& shown) -> Usual {
    auto& t = static_cast<STOCKTRANSFERWIN&>(shown);
    EXPECT_TRUE(type_transfer(t, 1, "3"));
    t.PBOK();
    return {};
  });
  w->SHOW();
  EXPECT_EQ(w->MPDCURQTY, 3);
  EXPECT_EQ(w->TRNQTY, 9);  // lowered only with automatic batch selection
  data::OpenedTable<STKLOC> t;
  bool found = false;
  for (t->GOTOP(); !t->EOF_(); t->SKIP())
    if (trimmed(*t, "LCBHNO") == "B2" && trimmed(*t, "LCLOCCODE") == "01") {
      found = true;
      EXPECT_EQ(number(*t, "CURQTY"), 3);
      EXPECT_EQ(number(*t, "CURFRQTY"), 0);  // not the product's free stock
      EXPECT_EQ(number(*t, "OPFRQTY"), 0);
    }
  EXPECT_TRUE(found);

  // With automatic batch selection the target's stock of every batch counts,
  // and the quantity asked is cut to it.
  co.folder.sys().AUTOBATCHSEL = true;
  auto again = STOCKTRANSFERWIN::open(form, params("B1", "01"));
  again->TRNQTY = 50;
  host.answer_modal([&](gui::Window& shown) -> Usual {
    static_cast<STOCKTRANSFERWIN&>(shown).PBOK();  // nothing typed: nothing written
    return {};
  });
  again->SHOW();
  EXPECT_EQ(again->MPDCURQTY, 11);  // B1 8 + B2 3 at 01
  EXPECT_EQ(again->TRNQTY, 11);
  EXPECT_EQ(data::OpenedTable<STTFHDR>()->LASTREC(), 1);
}

TEST_F(StockTransfer, WithoutImmediateTransferTheRowsGoToTheEntryForm) {
  TransferParameters p = params("B1", "03");
  p.transfer_now = false;
  auto w = STOCKTRANSFERWIN::open(form, p);
  host.answer_modal([&](gui::Window& shown) -> Usual {
    auto& t = static_cast<STOCKTRANSFERWIN&>(shown);
    EXPECT_TRUE(type_transfer(t, 1, "2"));
    EXPECT_TRUE(type_transfer(t, 2, "1"));
    t.PBOK();
    return {};
  });
  w->SHOW();
  EXPECT_EQ(data::OpenedTable<STTFHDR>()->LASTREC(), 0);
  EXPECT_EQ(held("B1"), (std::map<std::string, double>{{"01", 8}, {"02", 5}, {"03", 0}}));
  ASSERT_TRUE(form->rows.is_array());
  const rt::Array rows = form->rows.as_array();
  ASSERT_EQ(rows.size(), 2u);
  const rt::Array first = rows[1].as_array();
  ASSERT_EQ(first.size(), 10u);
  EXPECT_EQ(first[1].str(), "S");
  EXPECT_EQ(first[2].as_long(), 7);
  EXPECT_EQ(first[3].as_date(), test::ymd(2024, 6, 1));
  EXPECT_EQ(util::trim(first[4].str()), "02");  // Godown sorts before Shop
  EXPECT_EQ(util::trim(first[5].str()), "A1");
  EXPECT_EQ(util::trim(first[6].str()), "B1");
  EXPECT_EQ(first[7].as_double(), 2);
  EXPECT_EQ(first[8].as_double(), 11.5);
  EXPECT_EQ(first[9].as_double(), 10);
  EXPECT_EQ(first[10].as_double(), 2.5);
  EXPECT_EQ(util::trim(rows[2].as_array()[4].str()), "01");

  // An owner that keeps no such rows is told so; nothing is lost in silence.
  auto plain = rt::make_ref<gui::Window>();
  gui::Window::construct(*plain, {});
  p.owner = plain;
  auto other = STOCKTRANSFERWIN::open(form, p);
  host.answer_modal([&](gui::Window& shown) -> Usual {
    auto& t = static_cast<STOCKTRANSFERWIN&>(shown);
    EXPECT_TRUE(type_transfer(t, 1, "2"));
    t.PBOK();
    return {};
  });
  other->SHOW();
  EXPECT_NE(other->transfer_failure().find("AUTOLCBHARRAY"), std::string::npos);
  ASSERT_FALSE(co.folder.boxes().empty());
  EXPECT_NE(co.folder.boxes().back().text.find("AUTOLCBHARRAY"), std::string::npos);
  plain->DESTROY();
}

TEST_F(StockTransfer, OnlyShowingListsTheMrpAndCancelWritesNothing) {
  TransferParameters p = params("B1", "");
  p.only_show = true;
  auto w = STOCKTRANSFERWIN::open(form, p);
  std::vector<std::string> captions;
  host.answer_modal([&](gui::Window& shown) -> Usual {
    auto& t = static_cast<STOCKTRANSFERWIN&>(shown);
    captions.push_back(t.caption());
    captions.push_back(t.OCCPBCANCEL->caption());
    EXPECT_FALSE(t.OCCPBOK->visible());
    EXPECT_FALSE(t.OCCPBCHANGEONE->visible());
    EXPECT_FALSE(t.PBCHANGEONE());
    ui::TBBROWSER* g = t.browser();
    std::vector<std::string> shown_columns;
    for (ui::TBDATACOLUMN* c : g->COLUMNOPENLIST()) shown_columns.push_back(c->CAPTION());
    EXPECT_EQ(shown_columns, (std::vector<std::string>{"Location", "Batch", "CurQty", "MRP"}));
    t.PBCANCEL();
    return {};
  });
  w->SHOW();
  EXPECT_EQ(captions, (std::vector<std::string>{"Stock Location Detail of Product A1-ALPHA", "E&xit"}));
  EXPECT_TRUE(w->LCANCEL);
  EXPECT_EQ(data::OpenedTable<STTFHDR>()->LASTREC(), 0);
}

TEST_F(StockTransfer, OtherPrincipalsStockIsListedButNeverMoved) {
  co.folder.sys().MULTIPCOMP = true;
  co.rows<data::inventory::PCOMPANY>({{{"PCCODE", Usual("2")}, {"PCNAME", Usual("Second")}},
                                      {{"PCCODE", Usual("3")}, {"PCNAME", Usual("Third")}}});
  ASSERT_TRUE(data::check_tables({{"STKLOC", "3"}}, false));
  place("01", "B1", 30, "3");  // held under principal 3
  auto w = STOCKTRANSFERWIN::open(form, params("B1", "03"));
  ASSERT_EQ(w->listed().size(), 3u);
  int foreign = 0;
  for (const LocationStockRow& r : w->listed()) foreign += r.other_principal;
  EXPECT_EQ(foreign, 1);
  host.answer_modal([&](gui::Window& shown) -> Usual {
    auto& t = static_cast<STOCKTRANSFERWIN&>(shown);
    for (int row = 1; row <= 3; ++row) {
      const bool other = t.listed()[std::size_t(row - 1)].other_principal;
      EXPECT_EQ(type_transfer(t, row, "1"), !other) << row;
    }
    t.PBOK();
    return {};
  });
  w->SHOW();
  EXPECT_EQ(held("B1"), (std::map<std::string, double>{{"01", 7}, {"02", 4}, {"03", 2}}));
  data::InitArgs first;
  first.principal = Usual("3");
  data::OpenedTable<STKLOC> theirs({}, first);
  theirs->GOTOP();
  EXPECT_EQ(number(*theirs, "CURQTY"), 30);
}

TEST_F(StockTransfer, AMoveWhoseRowIsInUseIsNotMadeAndTheOthersAre) {
  data::OpenedTable<STKLOC> other;
  std::int64_t godown = 0;
  for (other->GOTOP(); !other->EOF_(); other->SKIP())
    if (trimmed(*other, "LCLOCCODE") == "02" && trimmed(*other, "LCBHNO") == "B1") godown = other->RECNO();
  ASSERT_TRUE(other->RLOCK(godown));
  const TransferWritten w = GENAUTOTFR(
      {{"A1", true, "02", "B1", 11.5, 10, 2}, {"A1", true, "01", "B1", 11.5, 10, 3}}, "03", "Generate From Transaction");
  other->UNLOCK(godown);
  EXPECT_EQ(w.number, 1);
  ASSERT_EQ(w.not_moved.size(), 1u);
  EXPECT_NE(w.not_moved[0].find("in use"), std::string::npos) << w.not_moved[0];
  EXPECT_EQ(held("B1"), (std::map<std::string, double>{{"01", 5}, {"02", 5}, {"03", 3}}));
  EXPECT_EQ(data::OpenedTable<STTFDTL>()->LASTREC(), 1);

  // More than the giving row holds by now (another station took from it):
  // not moved, and said so.
  const TransferWritten over = GENAUTOTFR({{"A1", true, "01", "B1", 11.5, 10, 6}}, "03", "x");
  ASSERT_EQ(over.not_moved.size(), 1u);
  EXPECT_NE(over.not_moved[0].find("holds only 5"), std::string::npos) << over.not_moved[0];
  EXPECT_EQ(held("B1"), (std::map<std::string, double>{{"01", 5}, {"02", 5}, {"03", 3}}));

  // Nothing moved at all: no empty document is left behind.
  ASSERT_TRUE(other->RLOCK(godown));
  const TransferWritten none = GENAUTOTFR({{"A1", true, "02", "B1", 11.5, 10, 2}}, "03", "x");
  other->UNLOCK(godown);
  EXPECT_EQ(none.number, 0);
  data::OpenedTable<STTFHDR> h;
  int live = 0;
  for (h->GOTOP(); !h->EOF_(); h->SKIP()) live += !h->DELETED();
  EXPECT_EQ(live, 1);
  EXPECT_EQ(data::OpenedTable<STTFDTL>()->LASTREC(), 1);
}

TEST_F(StockTransfer, TwoStationsTransferringAtOnceNeitherShareANumberNorOverdrawARow) {
  // Each station moves 1 unit from Shop's B1 (8) to 03, ten times over: 8
  // moves can be made in all, and every one made has its own document.
  // A move refused because the row is locked by the other station this
  // moment is tried again; the run ends when the row holds no more.
  auto station = [] {
    int made = 0;
    for (int tries = 0; tries < 2000; ++tries) {
      const TransferWritten w = GENAUTOTFR({{"A1", true, "01", "B1", 11.5, 10, 1}}, "03", "Generate From Transaction");
      if (w.ok()) {
        ++made;
        continue;
      }
      if (!w.not_moved.empty() && w.not_moved[0].find("holds only") != std::string::npos) break;
    }
    return made;
  };
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    const char made = static_cast<char>(station());
    const bool sent = ::write(fds[1], &made, 1) == 1;
    ::_exit(sent ? 0 : 1);
  }
  ::close(fds[1]);
  const int mine = station();
  char theirs = 0;
  ASSERT_EQ(::read(fds[0], &theirs, 1), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(mine + theirs, 8);
  const auto b = held("B1");
  EXPECT_EQ(b.at("01"), 0);
  EXPECT_EQ(b.at("03"), 8);
  std::multiset<double> numbers;
  data::OpenedTable<STTFHDR> h;
  for (h->GOTOP(); !h->EOF_(); h->SKIP())
    if (!h->DELETED()) numbers.insert(number(*h, "TOSEQNO"));
  EXPECT_EQ(numbers.size(), 8u);
  EXPECT_EQ(std::set<double>(numbers.begin(), numbers.end()).size(), 8u);
  double moved = 0;
  data::OpenedTable<STTFDTL> d;
  for (d->GOTOP(); !d->EOF_(); d->SKIP()) moved += number(*d, "STKTRNQTY");
  EXPECT_EQ(moved, 8);
}

TEST_F(StockTransfer, TheStockCheckOffersTheWindowThroughItsService) {
  auto offer = [](const std::string& product, const std::string& batch, const std::string& location, double wanted,
                  rt::Object* window) { return offer_stock_transfer(product, batch, location, wanted, window); };
  host.answer_modal([&](gui::Window& shown) -> Usual {
    auto& t = static_cast<STOCKTRANSFERWIN&>(shown);
    EXPECT_EQ(t.TRNQTY, 10);
    EXPECT_TRUE(type_transfer(t, 1, "4"));
    t.PBOK();
    return {};
  });
  const inventory::TransferOffer o = offer("A1", "B1", "03", 10, form.get());
  EXPECT_TRUE(o.shown);
  EXPECT_FALSE(o.cancelled);
  EXPECT_EQ(o.quantity_now, 4);
  // Nothing elsewhere: no window.
  const inventory::TransferOffer none = offer("A1", "B2", "02", 10, form.get());
  EXPECT_FALSE(none.shown);
  // One location only: never offered.
  co.folder.sys().MULTIGODOWN = false;
  EXPECT_FALSE(offer("A1", "B1", "03", 10, form.get()).shown);
}

}  // namespace
