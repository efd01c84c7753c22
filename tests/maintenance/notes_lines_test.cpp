// The voucher lines of a stored note and the posting-amount edit, as plain
// functions: kinds, tax, discounts, round-off, the return's difference, and
// what OK and Cancel hand back.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <functional>

#include "accounting/ledgerpost.h"
#include "platform/gui/event.h"
#include "platform/gui/host.h"
#include "ui/browse/table.h"
#include "ui/grid/grid.h"
#include "maintenance/reposting/notelines.h"
#include "maintenance/reposting/postamount.h"

namespace quim::maintenance::reposting {
namespace {

using rt::Date;

NoteLineEntry goods(double amount, double disc, double tax, bool separate = false) {
  NoteLineEntry e;
  e.CDTYPE = "R";
  e.CDTXMETHOD = separate ? "T" : "";
  e.TXPOSTAC = "SALES";
  e.TXTAXAC = "OUTVAT";
  e.return_account = "SALRET";
  e.TXBEFOREDS = true;
  e.amounts.MAMT = amount;
  e.amounts.MDISC = disc;
  e.amounts.MTAXAMT = tax;
  return e;
}

NoteLineEntry plain(const char* account, double amount, const char* remarks = "") {
  NoteLineEntry e;
  e.CDTYPE = "C";
  e.CDPOSTAC = account;
  e.CDREMARKS = remarks;
  e.amounts.MAMT = amount;
  return e;
}

NoteHead head(int kind = 1, double stored = 945) {
  NoteHead h;
  h.kind = kind;
  h.letter = kind == 1 ? "o" : kind == 3 ? "m" : "t";
  h.series = "A";
  h.number = 12;
  h.date = Date::from_ymd(2025, 10, 10);
  h.party = "C00001";
  h.stored_net = stored;
  return h;
}

std::map<std::string, double> by_account(const NoteVoucher& v) {
  std::map<std::string, double> out;
  for (std::size_t i = 0; i < v.accounts.size(); ++i) out[v.accounts[i]] = std::round(v.amounts[i] * 100) / 100;
  return out;
}

TEST(NoteVoucherLines, KindsTaxDiscountsAndRoundOff) {
  NoteVoucherSettings plain_settings;
  plain_settings.ROUND_AC = "ROUNDOF";
  NoteVoucherSettings discount_apart = plain_settings;
  discount_apart.DISC_AC = "DISCOUN";
  NoteVoucherSettings rounding = plain_settings;
  rounding.ROUNDIT = true;
  rounding.ROUNDDT = Date::from_ymd(2025, 10, 1);
  NoteVoucherSettings rounding_later = rounding;
  rounding_later.ROUNDDT = Date::from_ymd(2025, 11, 1);
  NoteVoucherSettings rounding_into_entry = rounding;
  rounding_into_entry.ROUND_AC = "";
  NoteVoucherSettings with_mrp = plain_settings;
  with_mrp.REPLADJSR = "CL";

  NoteLineEntry mrp = goods(500, 0, 0);
  mrp.amounts.MRPTOMRPFLAG = true;
  NoteLineEntry same_tax_account = goods(1000, 100, 45, true);
  same_tax_account.TXTAXAC = "SALES";

  struct Case {
    const char* what;
    NoteHead h;
    std::vector<NoteLineEntry> lines;
    NoteVoucherSettings s;
    std::map<std::string, double> expected;
    double net;
  } cases[] = {
      {"tax in the item", head(), {goods(1000, 100, 45)}, plain_settings, {{"C00001", 945}, {"SALRET", -945}}, 945},
      {"tax apart",
       head(),
       {goods(1000, 100, 45, true)},
       plain_settings,
       {{"C00001", 945}, {"SALES", -900}, {"OUTVAT", -45}},
       945},
      {"discount apart",
       head(),
       {goods(1000, 100, 45)},
       discount_apart,
       {{"C00001", 945}, {"SALRET", -1045}, {"DISCOUN", 100}},
       945},
      {"a replacement note is signed as a credit note", head(3), {goods(1000, 100, 45)}, plain_settings,
       {{"C00001", 945}, {"SALRET", -945}}, 945},
      {"two lines of one account add up", head(), {plain("RENT", 100, "first"), plain("RENT", 50, "second")},
       plain_settings, {{"C00001", 150}, {"RENT", -150}}, 150},
      {"a line of zeros adds nothing", head(), {goods(0, 0, 0), plain("RENT", 10)}, plain_settings,
       {{"C00001", 10}, {"RENT", -10}}, 10},
      {"tax account equal to the item account", head(), {same_tax_account}, plain_settings,
       {{"C00001", 945}, {"SALES", -945}}, 945},
      {"an MRP line left out without L", head(), {mrp, plain("RENT", 10)}, plain_settings,
       {{"C00001", 10}, {"RENT", -10}}, 10},
      {"an MRP line posted at its net with L", head(), {mrp}, with_mrp, {{"C00001", 500}, {"SALRET", -500}}, 500},
      {"round-off down", head(), {plain("RENT", 945.40)}, rounding,
       {{"C00001", 945}, {"RENT", -945.40}, {"ROUNDOF", 0.40}}, 945},
      {"round-off up", head(), {plain("RENT", 945.60)}, rounding,
       {{"C00001", 946}, {"RENT", -945.60}, {"ROUNDOF", -0.40}}, 946},
      {"no round-off before its date", head(), {plain("RENT", 945.40)}, rounding_later,
       {{"C00001", 945.40}, {"RENT", -945.40}}, 945.40},
      {"round-off into the first non-zero entry", head(), {plain("RENT", 945.40)}, rounding_into_entry,
       {{"C00001", 945}, {"RENT", -945}}, 945},
      {"a return short of its stored amount",
       head(4, 1000),
       {plain("PURRET", 999.70)},
       plain_settings,
       {{"C00001", -1000}, {"PURRET", 1000}},
       -1000},
      {"a return over its stored amount, spread",
       head(4, 1000),
       {plain("PURRET", 0.20), plain("RENT", 1000.10)},
       plain_settings,
       {{"C00001", -1000}, {"PURRET", 0}, {"RENT", 1000}},
       -1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NoteVoucher v = note_voucher(c.h, c.lines, c.s);
    EXPECT_EQ(by_account(v), c.expected);
    EXPECT_NEAR(v.net, c.net, 0.001);
    EXPECT_EQ(v.accounts.front(), "C00001");
    EXPECT_FALSE(v.unbalanced());
  }
}

TEST(NoteVoucherLines, NarrationsAndTheReturnsDifferenceAccount) {
  NoteVoucherSettings s;
  const NoteVoucher v = note_voucher(head(), {plain("RENT", 10, "rent for May"), goods(100, 0, 0)}, s);
  EXPECT_EQ(v.narrations[0], "Cr. Note No. A000012");
  EXPECT_EQ(v.narrations[1], "rent for May");
  EXPECT_EQ(v.narrations[2], "Cr. Note No. A000012");

  NoteHead debit = head(1, -5);
  debit.reference = "INV/77";
  debit.reference.resize(20, ' ');
  debit.reference_date = Date::from_ymd(2025, 9, 30);
  s.MULTIPCOMP = true;
  s.PCOMP = "2";
  EXPECT_EQ(note_narration(debit, s),
            "Dr. Note No. 2A000012 REF.No.INV/77               dt." + debit.reference_date.dtoc());
  EXPECT_EQ(note_narration(head(4), s).rfind("Ret.to Sup. Note No. ", 0), 0u);

  // With the method's difference account the return carries its stored amount.
  NoteHead ret = head(4, 1000);
  ret.difference_account = "DIFF";
  const NoteVoucher d = note_voucher(ret, {plain("PURRET", 999.70)}, {});
  EXPECT_EQ(by_account(d), (std::map<std::string, double>{{"C00001", -1000}, {"PURRET", 999.70}, {"DIFF", 0.30}}));
  EXPECT_FALSE(d.unbalanced());

  // A return whose entries cannot take the difference stays unbalanced.
  const NoteVoucher empty = note_voucher(head(4, 1000), {}, {});
  EXPECT_TRUE(empty.unbalanced());
  EXPECT_NEAR(empty.imbalance(), -1000, 0.001);
  EXPECT_EQ(note_voucher_series("1", "o", "A"), "1oA");
}

// ---------------------------------------------------------------- the posting-amount edit

TEST(PostingAmountEdit, CancelHandsBackTheLoadedAmountsAndAccountsMetTwiceAddUp) {
  const std::vector<std::string> accounts{"S00001", "PURCH", "INPVAT", "PURCH"};
  const std::vector<double> computed{1120, -1000, -100, -20};
  // The ledger holds the voucher with other amounts, a line of an account
  // the computation no longer gives, and an adjustment line.
  const std::vector<PostedLine> ledger{{accounting::kMainLine, "S00001", 1100},
                                       {"02", "PURCH", -500},
                                       {"03", "PURCH", -450},
                                       {"04", "FREIGHT", -50},
                                       {std::string(1, accounting::kAdjustmentMark) + "1", "OTHER", 5}};
  PostingAmounts p = PostingAmounts::load(accounts, computed, &ledger);
  ASSERT_EQ(p.rows().size(), 4u);
  EXPECT_EQ(p.rows()[1].ACISNO, "PURCH");
  EXPECT_DOUBLE_EQ(p.rows()[1].CAMOUNT, 1020);
  EXPECT_DOUBLE_EQ(p.rows()[1].PAMOUNT, 950);
  EXPECT_EQ(p.rows()[1].PCDPRMPT, "Dr");
  EXPECT_EQ(p.rows()[3].ACISNO, "FREIGHT");
  EXPECT_DOUBLE_EQ(p.rows()[3].CAMOUNT, 0);
  EXPECT_DOUBLE_EQ(p.rows()[0].PAMOUNT, 1105);  // the adjustment line goes to the party

  EXPECT_FALSE(p.set_posting(1, 10));  // the party stays
  EXPECT_TRUE(p.set_posting(2, 900));
  EXPECT_EQ(p.rows()[1].PCDPRMPT, "Dr");  // an edited amount keeps its side
  std::vector<std::string> a;
  std::vector<double> m;
  p.take_loaded(a, m);
  EXPECT_EQ(a, (std::vector<std::string>{"S00001", "PURCH", "INPVAT", "FREIGHT"}));
  EXPECT_EQ(m, (std::vector<double>{1105, -950, 0, -50}));

  p.copy_computed();
  EXPECT_TRUE(p.balanced());
  p.take(a, m);
  EXPECT_EQ(m, (std::vector<double>{1120, -1020, -100, 0}));
}

TEST(PostingAmountEdit, OnlyABalancedVoucherIsConfirmed) {
  PostingAmounts fresh = PostingAmounts::load({"S1", "PURCH"}, {100, -100}, nullptr);
  EXPECT_DOUBLE_EQ(fresh.rows()[0].PAMOUNT, 100);  // no ledger: posting = computed
  EXPECT_TRUE(fresh.balanced());
  EXPECT_TRUE(fresh.set_posting(2, 99.99));
  EXPECT_FALSE(fresh.balanced());
  EXPECT_EQ(fresh.unbalanced_text(), "Voucher Is unbalanced By 0.01 CR");
  EXPECT_TRUE(PostingAmounts::editable(2, 3));
  EXPECT_FALSE(PostingAmounts::editable(1, 3));
  EXPECT_FALSE(PostingAmounts::editable(2, 5));
}

}  // namespace
}  // namespace quim::maintenance::reposting

namespace quim::maintenance::reposting {
namespace {

// The dialog as a user works it: an edit that unbalances the voucher is
// refused at OK, F10 puts the computed amounts back, OK hands them over;
// Cancel after an edit hands back the amounts as loaded.
class PostingAmountDialog : public ::testing::Test {
 protected:
  void SetUp() override { register_posting_amount_dialog(); }
  // Shows the voucher and works the dialog while it is up.
  bool run(std::vector<std::string>& accounts, std::vector<double>& amounts,
           const std::function<void(EDITCODEAMTARRAY&)>& work) {
    rt::Ref<EDITCODEAMTARRAY> w = rt::make_ref<EDITCODEAMTARRAY>();
    gui::Window::construct(*w, {});
    host_.answer_modal([&](gui::Window& win) {
      work(*w);
      if (!win.destroyed()) win.end_dialog();
      return rt::Usual();
    });
    PostingAmounts model = PostingAmounts::load(accounts, amounts, nullptr);
    const bool ok = w->show_amounts(model);
    if (ok) w->amounts().take(accounts, amounts);
    else w->amounts().take_loaded(accounts, amounts);
    return ok;
  }
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
};

TEST_F(PostingAmountDialog, UnbalancedEditsAreRefusedAndF10RestoresTheComputedVoucher) {
  std::vector<std::string> a{"S00001", "PURCH", "INPVAT"};
  std::vector<double> m{1120, -1000, -120};
  const bool ok = run(a, m, [&](EDITCODEAMTARRAY& d) {
    EXPECT_TRUE(rt::is_true(d.CELLEDIT(ui::kCellEditAsk, 0, 3)) == false);  // the party row
    d.browser()->SETCURRENTROWWITHFOCUS(2);
    ASSERT_NE(d.browser(), nullptr);
    EXPECT_TRUE(d.CELLEDIT(ui::kCellEditAccepted, 2, 3, rt::Usual(990.0)).is_logic());
    host_.answer_box(gui::id::OK);
    EXPECT_FALSE(d.TBOK());
    ASSERT_FALSE(host_.boxes().empty());
    EXPECT_EQ(host_.boxes().back().text, "Voucher Is unbalanced By 10.00 CR");
    d.KEYDOWN(gui::vk::F10, 0);
    EXPECT_TRUE(d.TBOK());
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(m, (std::vector<double>{1120, -1000, -120}));
}

TEST_F(PostingAmountDialog, CancelDiscardsTheEdits) {
  std::vector<std::string> a{"S00001", "PURCH"};
  std::vector<double> m{100, -100};
  const bool ok = run(a, m, [&](EDITCODEAMTARRAY& d) {
    d.amounts();
    d.browser()->SETCURRENTROWWITHFOCUS(2);
    d.CELLEDIT(ui::kCellEditAccepted, 2, 3, rt::Usual(40.0));
    EXPECT_DOUBLE_EQ(d.amounts().rows()[1].PAMOUNT, 40);
    d.DESTROY();
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(m, (std::vector<double>{100, -100}));
}

}  // namespace
}  // namespace quim::maintenance::reposting
