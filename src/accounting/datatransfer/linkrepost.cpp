#include "accounting/datatransfer/linkrepost.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <unordered_map>

#include "accounting/billlinks.h"
#include "accounting/postingtools.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/opened_table.h"
#include "data/fieldspecs.h"
#include "platform/runtime/symbol.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::datatransfer {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Usual;

namespace {

struct Line {
  std::int64_t recno = 0;
  std::string account;
  rt::Date date;
  double amount = 0;
  double link = 0, linked = 0;          // as stored
  double new_link = 0, new_linked = 0;  // as counted
};


std::string six(long n) {
  char b[16];
  std::snprintf(b, sizeof b, "%6ld", n);
  return b;
}

}  // namespace

LinkRepostResult repost_links(
    const std::function<void(int position, const std::string& title, const std::string& message)>& progress) {
  LinkRepostResult out;
  auto show = [&](int pos, const std::string& title, const std::string& message) {
    if (progress) progress(pos, title, message);
  };
  show(1, kLinkRepostTitle, std::string());

  data::OpenedTable<data::accounting::GRLEDGER> ledger(open_in("GL_SR"));
  if (!ledger) {
    out.problems.push_back("The ledger (GRLEDGER) could not be opened: " + ledger.failure());
    return out;
  }
  data::OpenedTable<data::accounting::LINK> links(open_in("LINK_SR", data::Access::Shared, true));
  if (!links && !links.missing()) {
    out.problems.push_back("The bill links (LINK) could not be opened: " + links.failure());
    return out;
  }
  data::OpenedTable<data::accounting::ACCOUNT> accounts(open_in("AC_SR"));

  // The ledger, read once: each line by its key, each voucher's sum.
  std::unordered_map<std::string, Line> lines;
  std::unordered_map<std::string, double> voucher_sum;
  data::accounting::GRLEDGER& g = *ledger;
  g.SETORDER(Usual(0L));
  for (g.GOTOP(); !g.EOF_(); g.SKIP(1)) {
    const std::string series = padded(text_at(g, "GLVTSERIES"), 3), number = padded(text_at(g, "GLVHNO"), 6);
    Line l;
    l.recno = g.RECNO();
    l.account = padded(text_at(g, "GLACISNO"), 7);
    l.date = date_at(g, "GLDATE");
    l.amount = number_at(g, "GLAMOUNT");
    l.link = number_at(g, "GLLINK");
    l.linked = number_at(g, "GLLINKED");
    voucher_sum[series + number] += l.amount;
    lines.emplace(series + number + padded(text_at(g, "GLISNO"), 2), std::move(l));
  }
  g.SETORDER(Usual("GL_SR"));
  show(2, std::string(), "Deleted old links, Now Reposting starts");

  auto find = [&](const std::string& key) -> Line* {
    auto it = lines.find(key);
    return it == lines.end() ? nullptr : &it->second;
  };
  std::set<std::string> touched;  // settling lines whose links were deleted
  auto drop = [&](data::accounting::LINK& t, const std::string& own) {
    if (t.RECLOCK() && t.DELETE_() && t.COMMITANDUNLOCK()) {
      ++out.deleted;
      touched.insert(own);
    } else {
      out.problems.push_back("A bill link of " + own + " is in use at another station and was kept.");
    }
  };

  if (links) {
    data::accounting::LINK& t = *links;
    // Bill links, in record order.
    t.SETORDER(Usual(0L));
    const std::int64_t count = t.LASTREC();
    std::int64_t shown = 0;
    for (t.GOTOP(); !t.EOF_(); t.SKIP(1)) {
      ++out.links;
      const std::string linked_series = padded(text_at(t, "LINKEDGLSR"), 3);
      if (util::trim(linked_series).empty()) continue;
      const std::string own_series = padded(text_at(t, "LINKGLSR"), 3);
      const std::string own = own_series + padded(text_at(t, "LINKGLVN"), 6) + padded(text_at(t, "LINKGLIS"), 2);
      const std::string bill = linked_series + padded(text_at(t, "LINKEDGLVN"), 6) + padded(text_at(t, "LINKEDGLIS"), 2);
      const double amount = number_at(t, "LINKAMOUNT");
      const std::string trimmed = util::trim(own_series);
      if (trimmed == "Rp" || trimmed == "Ip") {
        if (Line* b = find(bill)) b->new_linked -= amount;
      } else {
        Line* o = find(own);
        Line* b = o ? find(bill) : nullptr;
        if (o && b && b->account == o->account) {
          b->new_linked -= amount;
          o->new_link += amount;
        } else {
          drop(t, own);
        }
      }
      // Told now and then, and at the last link, so that a long table does
      // not spend its time on the screen.
      const std::int64_t at = t.RECNO();
      if (at - shown >= 200 || at >= count) {
        shown = at;
        show(2, std::string(), "Posted " + six(static_cast<long>(at - 1)) + " Out of " + six(static_cast<long>(count)));
      }
    }

    // Adjustment links whose adjustment line is gone.
    t.SETORDER(Usual("LINKD_SR"));
    std::vector<std::int64_t> adjustments;
    for (t.GOTOP(); !t.EOF_(); t.SKIP(1)) {
      if (!util::trim(text_at(t, "LINKEDGLSR")).empty()) break;  // blank series sort first
      adjustments.push_back(t.RECNO());
    }
    for (std::int64_t r : adjustments) {
      t.GOTO(r);
      const std::string series = padded(text_at(t, "LINKGLSR"), 3), number = padded(text_at(t, "LINKGLVN"), 6);
      const std::string own = series + number + padded(text_at(t, "LINKGLIS"), 2);
      const std::string item = padded(text_at(t, "LINKEDGLIS"), 2);
      if (find(series + number + item)) continue;  // the adjustment line is there
      Line* o = find(own);
      if (!o) {
        drop(t, own);
        continue;
      }
      const std::string account = padded(text_at(t, "LINKEDGLVN"), 7);
      const double amount = round2(number_at(t, "LINKAMOUNT"));
      if (!g.UPDATERECORD(true, series, number, item, o->date, account, amount, "", util::trim(number), {})) {
        out.problems.push_back("The adjustment line " + series + number + item + " could not be made again.");
        continue;
      }
      ++out.recreated;
      Line made;
      made.recno = g.RECNO();
      made.account = account;
      made.date = o->date;
      made.amount = amount;
      lines.emplace(series + number + item, made);
      o = find(own);  // the map may have moved it
      double& sum = voucher_sum[series + number];
      sum += amount;
      if (accounts && !accounts->post_to_balance(account, amount))
        out.problems.push_back("The balance of account " + util::trim(account) + " could not take the adjustment.");
      if (money::is_zero(round2(sum))) continue;
      // The settling line lost the adjustment when its line went: it grows back.
      const double grow = std::fabs(amount);
      if (!g.GOTO(o->recno) || !g.RECLOCK()) {
        out.problems.push_back("Ledger line " + own + " is in use at another station and did not take the adjustment.");
        continue;
      }
      o->amount = round2(o->amount + grow);
      g.FIELDPUT(Usual("GLAMOUNT"), Usual(o->amount));
      g.COMMITANDUNLOCK();
      sum += grow;
      ++out.grown;
      if (accounts && !accounts->post_to_balance(o->account, grow))
        out.problems.push_back("The balance of account " + util::trim(o->account) + " could not take the adjustment.");
    }
  }

  // The totals, written where they changed.
  int left = 0;
  for (auto& [key, l] : lines) {
    const double link = round2(l.new_link), linked = round2(l.new_linked);
    if (!money::differ(l.link, link) && !money::differ(l.linked, linked)) continue;
    if (!g.GOTO(l.recno) || g.EOF_() || !g.RECLOCK()) {
      ++left;
      continue;
    }
    g.FIELDPUT(Usual("GLLINK"), Usual(link));
    g.FIELDPUT(Usual("GLLINKED"), Usual(linked));
    g.COMMITANDUNLOCK();
    ++out.totals_written;
  }
  if (left > 0)
    out.problems.push_back("The link totals of " + std::to_string(left) +
                           " ledger line(s) in use at another station were not counted again.");
  links.close();
  for (const std::string& k : touched)
    if (find(k)) GLLINKUPD(false, k.substr(0, 3), k.substr(3, 6), k.substr(9, 2));
  show(3, "Completed...", std::string());
  return out;
}

}  // namespace quim::accounting::datatransfer
