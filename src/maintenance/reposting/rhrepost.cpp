#include "maintenance/reposting/rhrepost.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "accounting/billlinks.h"
#include "accounting/ledgerpost.h"
#include "accounting/postingtools.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "platform/gui/window.h"
#include "platform/runtime/symbol.h"
#include "settings/globalvalues.h"
#include "ui/dialogs/progresswin.h"
#include "util/dates.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::maintenance::reposting {

using accounting::open_in;
using accounting::round2;
using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

const char kSeries[] = "Rc ";
const std::string kPartyLine = accounting::kMainLine;

std::string zero_filled(long n, std::size_t width) {
  std::string t = std::to_string(n);
  return t.size() >= width ? t : std::string(width - t.size(), '0') + t;
}

std::string two_decimals(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.2f", money::round(v, 2));
  return util::trim(std::string(b));
}

bool blank(std::string_view s) { return util::trim(std::string(s)).empty(); }

bool write_held(data::DBFSERVER& s, const std::function<void()>& fill) {
  data::RefusalWatch watch(s);
  fill();
  if (watch.refusal() || !s.COMMIT()) {
    s.REFRESH();
    return false;
  }
  return true;
}

// One bill row as read under its lock, with what the run makes of it.
struct BillRow {
  std::int64_t recno = 0;
  double received = 0, rebate = 0, interest = 0, due = 0;
  bool signs_change = false;
  std::string bill_series, bill_voucher, bill_line;  // the settled ledger line
  std::int64_t bill_recno = 0;                        // 0: not in the ledger
  std::int64_t link_recno = 0;                        // 0: no link yet
  double link_amount = 0;                             // the link's stored amount
  double settles() const { return received + rebate - interest; }
};

class ReceiptRun {
 public:
  ReceiptRun(Date from, Date to, RepairLog& log, const std::function<void(const std::string&)>& text,
             rt::Ref<gui::Window> window)
      : from_(from), to_(to), log_(log), text_(text), window_(std::move(window)) {
    const Usual cash = settings::global_value("CASH");
    cash_ = cash.is_string() ? std::string(cash.as_string()) : std::string("CASH");
  }

  ReceiptRepostResult go() {
    {
      data::OpenedTable<data::DBFSERVER> headers(data::create_table(Symbol("RCHDR"), data::unopened()),
                                                 open_in("RH_DT", data::Access::Shared, true));
      if (headers.missing()) return done();
      if (!headers) return stop("The table RCHDR could not be opened. " + headers.failure());
      data::OpenedTable<data::DBFSERVER> lines(data::create_table(Symbol("RCDTL1"), data::unopened()),
                                               open_in("RD1_NO", data::Access::Shared, true));
      if (!lines && !lines.missing()) return stop("The table RCDTL1 could not be opened. " + lines.failure());
      data::OpenedTable<data::DBFSERVER> bills(data::create_table(Symbol("RCDTL2"), data::unopened()),
                                               open_in("RD2_SR", data::Access::Shared, true));
      if (!bills && !bills.missing()) return stop("The table RCDTL2 could not be opened. " + bills.failure());
      data::OpenedTable<data::DBFSERVER> links(data::create_table(Symbol("LINK"), data::unopened()),
                                               open_in("LINK_SR", data::Access::Shared, true));
      if (!links && !links.missing()) return stop("The table LINK could not be opened. " + links.failure());
      data::OpenedTable<data::accounting::GRLEDGER> ledger(open_in("GL_SR"));
      if (!ledger) return stop("The ledger could not be opened. " + ledger.failure());
      data::OpenedTable<data::accounting::ACCOUNT> accounts(open_in("AC_SR", data::Access::ReadOnly));
      if (!accounts) return stop("The account table could not be opened. " + accounts.failure());
      data::OpenedTable<data::DBFSERVER> customers(data::create_table(Symbol("CUSTOMER"), data::unopened()),
                                                   open_in("CU_CD", data::Access::ReadOnly, true));
      h_ = headers.get();
      l_ = lines ? lines.get() : nullptr;
      b_ = bills ? bills.get() : nullptr;
      k_ = links ? links.get() : nullptr;
      g_ = ledger.get();
      a_ = accounts.get();
      c_ = customers ? customers.get() : nullptr;

      rt::Ref<ui::SCROLLBARPROCESS> progress;
      if (window_ && gui::has_host()) {
        progress = rt::make_ref<ui::SCROLLBARPROCESS>();
        gui::Window::construct(*progress, window_);
        progress->SHOW(Usual(), Usual(), {}, {}, {}, {}, Usual(true));
        if (progress->destroyed()) progress = nullptr;
        else progress->CAPTION("Update receipt Please Wait..");
      }
      progress_ = progress.get();
      count_ = static_cast<long>(h_->LASTREC());

      data::DBFSERVER& h = *h_;
      for (h.SEEK(Usual(from_.dtos()), Usual(true)); !h.EOF_() && !(to_ < date_at(h, "RHDATE")); h.SKIP(1)) {
        if (h.DELETED()) continue;
        ++counter_;
        ++out_.receipts;
        if (!l_) continue;
        const std::int64_t header_rec = h.RECNO();
        const long entry = static_cast<long>(number_at(h, "RHSEQNO"));
        std::vector<std::int64_t> own;
        for (l_->SEEK(Usual(double(entry))); !l_->EOF_() && static_cast<long>(number_at(*l_, "RD1SEQNO")) == entry;
             l_->SKIP(1))
          if (!l_->DELETED()) own.push_back(l_->RECNO());
        for (std::int64_t line : own) {
          h.GOTO(header_rec);
          l_->GOTO(line);
          try {
            receipt_line(header_rec, line);
          } catch (const rt::RuntimeError& e) {
            ++out_.skipped;
            log_.skipped(line_name(), std::string("stopped by an error: ") + e.what());
            out_.stopped = "The reposting stopped at " + line_name() + ": " + e.what();
            if (progress) progress->DESTROY();
            return out_;
          }
        }
        h.GOTO(header_rec);
      }
      if (progress && !progress->destroyed()) progress->DESTROY();
    }
    clean_up();
    if (!out_.stopped.empty()) return out_;
    return done();
  }

 private:
  ReceiptRepostResult done() {
    out_.ok = true;
    return out_;
  }
  ReceiptRepostResult stop(std::string why) {
    out_.stopped = std::move(why);
    log_.refused("", out_.stopped);
    return out_;
  }

  std::string voucher_no() const {
    return padded(text_at(*l_, "RD1SR"), 1) + zero_filled(static_cast<long>(number_at(*l_, "RD1RCPTNO")), 5);
  }
  std::string line_name() const { return std::string("Receipt ") + kSeries + voucher_no(); }

  void show(const std::string& t) {
    if (text_) text_(t);
    if (progress_ && !progress_->destroyed()) {
      progress_->CAPTION("Posting Receipt , Please Wait.....");
      progress_->UPDATEVALUE(Usual(counter_), Usual(count_ > 0 ? count_ : 1L), Usual(t), Usual(count_ == 1));
    }
  }

  // The account's name, empty when it is not in the table.
  std::string account_name(const std::string& code) {
    if (!blank(code) && a_->SEEK(Usual(padded(code, 7)))) return util::trim(text_at(*a_, "ACNAME"));
    return {};
  }
  bool account_exists(const std::string& code) { return !blank(code) && a_->SEEK(Usual(padded(code, 7))); }

  void receipt_line(std::int64_t header_rec, std::int64_t line_rec) {
    data::DBFSERVER& h = *h_;
    data::DBFSERVER& l = *l_;
    const std::string vno = voucher_no();
    const std::string name = line_name();
    const long entry = static_cast<long>(number_at(h, "RHSEQNO"));
    const std::string type = padded(text_at(l, "RD1TYPE"), 1);
    const bool against_bills = type == "B" || type == "S";

    show("Posting Receipt No. " + zero_filled(entry, 6) + "/" + padded(text_at(l, "RD1SR"), 1) +
         zero_filled(static_cast<long>(number_at(l, "RD1RCPTNO")), 6));

    // Every record the line changes is held first.
    DocumentLock lock;
    lock.hold(h, header_rec);
    lock.hold(l, line_rec);
    std::vector<BillRow> rows;
    if (against_bills && b_) {
      const std::string sr = padded(text_at(l, "RD1SR"), 1);
      const long no = static_cast<long>(number_at(l, "RD1RCPTNO"));
      for (b_->SEEK(Usual(sr + zero_filled(no, 5))); !b_->EOF_() && padded(text_at(*b_, "RD2SR"), 1) == sr &&
                                                      static_cast<long>(number_at(*b_, "RD2RCPTNO")) == no;
           b_->SKIP(1)) {
        if (b_->DELETED()) continue;
        BillRow r;
        r.recno = b_->RECNO();
        rows.push_back(r);
      }
      for (BillRow& r : rows) lock.hold(*b_, r.recno);
    }
    if (!lock.held()) return skip(name, lock.refusal(), lock);

    // Read back under the locks: the amounts made positive.
    h.GOTO(header_rec);
    const double head_total = number_at(h, "RHTOTAMT"), head_rebate = number_at(h, "RHREBATAMT");
    const bool head_signs = head_total < 0 || head_rebate < 0;
    l.GOTO(line_rec);
    const double line_received = number_at(l, "RD1AMTRECD"), line_rebate = number_at(l, "RD1REBATE");
    const bool line_signs = line_received < 0 || line_rebate < 0;
    const double received = std::fabs(line_received), rebate = std::fabs(line_rebate);
    const double interest = number_at(l, "RD1INTR");
    const std::string cash_ac = text_at(h, "RHCASHAC");
    const std::string rebate_ac = text_at(h, "RHREBATEAC"), interest_ac = text_at(h, "RHINTRAC");
    const Date date = date_at(h, "RHDATE");

    // The party.
    const std::string code = text_at(l, "RD1CUCODE");
    std::string party;
    if (type == "O") party = code;
    else if (c_ && c_->SEEK(Usual(padded(code, 7)))) party = text_at(*c_, "CUACISNO");
    const std::string party_name = account_name(party);

    // The bills settled, their links and their texts.
    double sum_received = 0, sum_rebate = 0, sum_interest = 0;
    std::string bills_text;
    Date earliest, latest;
    bool first_date = true;
    const std::string settling = std::string(kSeries) + vno + kPartyLine;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      BillRow& r = rows[i];
      b_->GOTO(r.recno);
      const double stored_received = number_at(*b_, "RD2AMTRECD"), stored_rebate = number_at(*b_, "RD2REBATE");
      r.due = number_at(*b_, "RD2DUEAMT");
      r.received = std::fabs(stored_received);
      r.rebate = std::fabs(stored_rebate);
      r.interest = number_at(*b_, "RD2INTR");
      if (type == "S" && r.received == 0) r.received = r.due;
      r.signs_change = r.received != stored_received || r.rebate != stored_rebate;
      sum_received += r.received;
      sum_rebate += r.rebate;
      sum_interest += r.interest;
      r.bill_series = padded(text_at(*b_, "RD2BILLSR"), 3);
      r.bill_voucher = padded(text_at(*b_, "RD2GLVHNO"), 6);
      r.bill_line = padded(text_at(*b_, "RD2GLISNO"), 2);
      const long row_bill_no = static_cast<long>(number_at(*b_, "RD2BILLNO"));

      Date bill_date;
      double number = row_bill_no;
      if (g_->SEEK(Usual(r.bill_series + r.bill_voucher + r.bill_line))) {
        r.bill_recno = g_->RECNO();
        bill_date = date_at(*g_, "GLDATE");
        if (number == 0) {
          const std::string ref = util::trim(text_at(*g_, "GLREFVNO"));
          const std::string vh = text_at(*g_, "GLVHNO");
          if (!ref.empty()) number = util::RVAL(ref);
          else if (!vh.empty() && vh[0] == ' ' && !util::trim(g_->GLNARRATION()).empty())
            number = util::RVAL(util::trim(g_->GLNARRATION()));
          if (number == 0) number = util::RVAL(util::trim(vh));
        }
      } else if (number == 0) {
        number = util::RVAL(util::trim(r.bill_voucher));
      }
      if (first_date) {
        earliest = latest = bill_date;
        first_date = false;
      } else {
        if (bill_date.empty() || bill_date < earliest) earliest = bill_date;
        if (latest < bill_date) latest = bill_date;
      }
      if (number != 0) {
        bills_text += r.bill_series + "-" + zero_filled(static_cast<long>(number), 6);
        if (r.rebate > 0) bills_text += "(Re. " + two_decimals(r.rebate) + ")";
        if (r.interest > 0) bills_text += "(Int. " + two_decimals(r.interest) + ")";
        bills_text += " Dt. " + util::DTOC2(bill_date);
      } else if (bills_text.empty()) {
        bills_text = "Op. Balance";
      }
      if (i + 1 < rows.size() && !bills_text.empty()) bills_text += ", ";

      if (k_) {
        for (k_->SEEK(Usual(settling)); !k_->EOF_() && text_at(*k_, "LINKGLSR") + text_at(*k_, "LINKGLVN") +
                                                              padded(text_at(*k_, "LINKGLIS"), 2) ==
                                                          settling;
             k_->SKIP(1)) {
          if (k_->DELETED()) continue;
          if (padded(text_at(*k_, "LINKEDGLSR"), 3) == r.bill_series &&
              padded(text_at(*k_, "LINKEDGLVN"), 6) == r.bill_voucher &&
              padded(text_at(*k_, "LINKEDGLIS"), 2) == r.bill_line) {
            r.link_recno = k_->RECNO();
            break;
          }
        }
        if (r.link_recno) lock.hold(*k_, r.link_recno);
      }
      if (r.bill_recno) lock.hold(*g_, r.bill_recno);
    }
    if (!lock.held()) return skip(name, lock.refusal(), lock);

    // The voucher, checked before anything is written.
    const std::string opening =
        receipt_opening(padded(cash_ac, 7) == padded(cash_, 7), text_at(l, "RD1CHQNO"), date_at(l, "RD1CHQDT"),
                        text_at(l, "RD1BANK"));
    std::string narration;
    if (type == "B") narration = opening + " Bill Nos. " + bills_text;
    else if (type == "O") narration = opening + " on A/c.";
    else narration = opening + " Statement Dated " + earliest.dtoc() + " to " + latest.dtoc();
    const std::string rebate_note = rebate != 0 ? "(Rebate Allowed " + two_decimals(rebate) + ")" : "";
    const std::string interest_note = interest != 0 ? "(Interest Charged " + two_decimals(interest) + ")" : "";

    accounting::Voucher v;
    v.series = kSeries;
    v.number = vno;
    v.date = date;
    v.reference = zero_filled(entry, 6);
    std::vector<std::string> narrations;
    auto line = [&](const std::string& account, double amount, const std::string& text) {
      v.accounts.push_back(account);
      v.amounts.push_back(round2(amount));
      narrations.push_back(text);
    };
    line(party, received + rebate - interest, narration + rebate_note + interest_note);
    if (rebate != 0) line(rebate_ac, -rebate, "Rebate allowed to " + party_name);
    if (interest != 0) line(interest_ac, interest, "Interest charged from " + party_name);
    line(cash_ac, -received, narration);
    v.line_narrations = narrations;
    for (std::size_t i = 0; i < v.accounts.size(); ++i)
      if (accounting::significant(v.amounts[i]) && !account_exists(v.accounts[i]))
        return skip(name, "there is no account \"" + util::trim(v.accounts[i]) + "\" for " +
                              two_decimals(std::fabs(v.amounts[i])) + "; the old voucher stays",
                    lock);

    // Signs, bill rows and links, all under the locks held.
    bool written = true;
    if (head_signs) {
      h.GOTO(header_rec);
      written = write_held(h, [&] {
                  h.FIELDPUT(Usual("RHREBATAMT"), Usual(std::fabs(head_rebate)));
                  h.FIELDPUT(Usual("RHTOTAMT"), Usual(std::fabs(head_total)));
                }) && written;
    }
    if (line_signs) {
      l.GOTO(line_rec);
      written = write_held(l, [&] {
                  l.FIELDPUT(Usual("RD1REBATE"), Usual(rebate));
                  l.FIELDPUT(Usual("RD1AMTRECD"), Usual(received));
                }) && written;
    }
    for (const BillRow& r : rows) {
      if (r.signs_change) {
        b_->GOTO(r.recno);
        written = write_held(*b_, [&] {
                    b_->FIELDPUT(Usual("RD2REBATE"), Usual(r.rebate));
                    b_->FIELDPUT(Usual("RD2AMTRECD"), Usual(r.received));
                  }) && written;
      }
      if (!k_) continue;
      const double amount = round2(-r.settles());
      double change = 0;
      if (r.link_recno) {
        k_->GOTO(r.link_recno);
        const double stored = number_at(*k_, "LINKAMOUNT");
        change = round2(amount - stored);
        if (change != 0) {
          if (write_held(*k_, [&] { k_->FIELDPUT(Usual("LINKAMOUNT"), Usual(amount)); })) ++out_.links_changed;
          else written = false, change = 0;
        }
      } else {
        if (!k_->APPEND()) {
          written = false;
          continue;
        }
        const std::int64_t rec = k_->RECNO();
        const bool ok = write_held(*k_, [&] {
          k_->FIELDPUT(Usual("LINKGLSR"), Usual(std::string(kSeries)));
          k_->FIELDPUT(Usual("LINKGLVN"), Usual(vno));
          k_->FIELDPUT(Usual("LINKGLIS"), Usual(kPartyLine));
          k_->FIELDPUT(Usual("LINKEDGLSR"), Usual(r.bill_series));
          k_->FIELDPUT(Usual("LINKEDGLVN"), Usual(r.bill_voucher));
          k_->FIELDPUT(Usual("LINKEDGLIS"), Usual(r.bill_line));
          k_->FIELDPUT(Usual("LINKAMOUNT"), Usual(amount));
        });
        k_->UNLOCK(rec);
        if (ok) {
          ++out_.links_made;
          change = amount;
        } else {
          written = false;
        }
      }
      // The settled bill's total moves with its link.
      if (change != 0 && r.bill_recno) {
        g_->GOTO(r.bill_recno);
        const double linked = round2(number_at(*g_, "GLLINKED") - change);
        written = write_held(*g_, [&] { g_->FIELDPUT(Usual("GLLINKED"), Usual(linked)); }) && written;
      }
    }
    lock.release();

    // The voucher, by the posting functions under their own locks.
    if (accounting::Posted p = accounting::post_document(v, name); !p) {
      ++out_.skipped;
      log_.skipped(name, p.reason);
      return;
    }
    if (against_bills) {
      const double total = type == "S" ? received + rebate - interest : sum_received + sum_rebate - sum_interest;
      const std::string key = std::string(kSeries) + vno + kPartyLine;
      if (g_->SEEK(Usual(key)) && g_->RECLOCK()) {
        const std::int64_t rec = g_->RECNO();
        written = write_held(*g_, [&] { g_->FIELDPUT(Usual("GLLINK"), Usual(round2(-total))); }) && written;
        g_->UNLOCK(rec);
      }
      if (k_) accounting::GLLINKUPD(false, kSeries, vno, kPartyLine);
    }
    if (!written) {
      ++out_.skipped;
      log_.skipped(name, "its voucher was posted but a value of the receipt could not be written");
      return;
    }
    ++out_.reposted;
    log_.changed(name, two_decimals(received) + " received");
  }

  void skip(const std::string& name, const std::string& why, DocumentLock& lock) {
    lock.release();
    ++out_.skipped;
    log_.skipped(name, why);
  }

  // Receipt vouchers of the range whose receipt line is gone lose their
  // lines: each line's links go, its amount leaves its account's balance.
  void clean_up() {
    struct Orphan {
      std::string voucher, line, account;
    };
    std::vector<Orphan> orphans;
    {
      data::OpenedTable<data::accounting::GRLEDGER> byd(open_in("GL_DT", data::Access::ReadOnly));
      if (!byd) {
        out_.stopped = "The ledger could not be opened for the clean-up. " + byd.failure();
        log_.refused("clean-up", out_.stopped);
        return;
      }
      data::OpenedTable<data::DBFSERVER> lines(data::create_table(Symbol("RCDTL1"), data::unopened()),
                                               open_in("RD1_SR", data::Access::ReadOnly, true));
      data::accounting::GRLEDGER& g = *byd;
      for (g.SEEK(Usual(std::string(kSeries) + from_.dtos()), Usual(true));
           !g.EOF_() && util::trim(text_at(g, "GLVTSERIES")) == "Rc" && !(to_ < date_at(g, "GLDATE")); g.SKIP(1)) {
        if (g.DELETED()) continue;
        const std::string vh = padded(text_at(g, "GLVHNO"), 6);
        bool found = false;
        if (lines)
          for (lines->SEEK(Usual(vh)); !lines->EOF_() && !found; lines->SKIP(1)) {
            if (lines->DELETED()) continue;
            const std::string key = padded(text_at(*lines, "RD1SR"), 1) +
                                    zero_filled(static_cast<long>(number_at(*lines, "RD1RCPTNO")), 5);
            if (key != vh) break;
            found = true;
          }
        if (!found) orphans.push_back({vh, padded(text_at(g, "GLISNO"), 2), text_at(g, "GLACISNO")});
      }
    }
    if (orphans.empty()) return;
    data::OpenedTable<data::accounting::GRLEDGER> g(open_in("GL_SR"));
    data::OpenedTable<data::accounting::ACCOUNT> a(open_in("AC_SR"));
    if (!g || !a) {
      out_.stopped = "The ledger could not be opened for the clean-up. " + (g ? a.failure() : g.failure());
      log_.refused("clean-up", out_.stopped);
      return;
    }
    accounting::LedgerBooks books{*g, *a};
    std::string last_voucher;
    for (const Orphan& o : orphans) {
      const std::string name = std::string("Receipt voucher ") + kSeries + o.voucher;
      if (util::trim(o.account).empty() || !a->SEEK(Usual(padded(o.account, 7)))) {
        ++out_.skipped;
        log_.refused(name + " line " + util::trim(o.line), "its account \"" + util::trim(o.account) +
                                                              "\" is not in the account table; the line stays");
        continue;
      }
      if (accounting::Posted p = accounting::remove_links(books, kSeries, o.voucher, o.line); !p) {
        ++out_.skipped;
        log_.skipped(name, p.reason);
        continue;
      }
      if (!g->SEEK(Usual(std::string(kSeries) + o.voucher + o.line))) continue;
      const double amount = number_at(*g, "GLAMOUNT");
      if (accounting::Posted p = accounting::take_off_lines(books, kSeries, o.voucher, {o.line}, {amount}); !p) {
        ++out_.skipped;
        log_.skipped(name, p.reason);
        continue;
      }
      if (g->SEEK(Usual(std::string(kSeries) + o.voucher + o.line))) {
        // A line whose amount rounds to nothing is not taken by the above.
        if (g->RECLOCK()) {
          g->DELETEWITHPART(false);
          g->COMMITANDUNLOCK();
        }
      }
      ++out_.removed_lines;
      log_.changed(name + " line " + util::trim(o.line), "removed: its receipt line is gone");
      if (o.voucher != last_voucher) {
        last_voucher = o.voucher;
        if (!g->SEEK(Usual(std::string(kSeries) + o.voucher), Usual(true)) ||
            padded(text_at(*g, "GLVTSERIES"), 3) + padded(text_at(*g, "GLVHNO"), 6) != std::string(kSeries) + o.voucher)
          g->PUTNARRATION(kSeries, o.voucher, "  ", "");
      }
    }
  }

  Date from_, to_;
  RepairLog& log_;
  std::function<void(const std::string&)> text_;
  rt::Ref<gui::Window> window_;
  std::string cash_;
  ReceiptRepostResult out_;
  data::DBFSERVER *h_ = nullptr, *l_ = nullptr, *b_ = nullptr, *k_ = nullptr, *c_ = nullptr;
  data::accounting::GRLEDGER* g_ = nullptr;
  data::accounting::ACCOUNT* a_ = nullptr;
  ui::SCROLLBARPROCESS* progress_ = nullptr;
  long count_ = 0, counter_ = 0;
};

}  // namespace

std::string receipt_opening(bool cash, std::string_view cheque_no, Date cheque_date, std::string_view bank) {
  if (cash) return "Cash received against ";
  std::string part;
  if (!blank(cheque_no)) part = "Cheque No. " + util::trim(std::string(cheque_no)) + " Dt." + cheque_date.dtoc() + " of ";
  else if (!blank(bank)) part = "Bank ";
  return part + util::trim(std::string(bank)) + " recd against ";
}

ReceiptRepostResult repost_receipts(Date from, Date to, RepairLog& log,
                                    const std::function<void(const std::string&)>& progress_text,
                                    rt::Ref<gui::Window> window) {
  return ReceiptRun(from, to, log, progress_text, std::move(window)).go();
}

// ---------------------------------------------------------------- the task

RHREPOST::RHREPOST() = default;

bool RHREPOST::SHOW(const Usual& owner) {
  rt::Ref<rt::Object> keep(this);
  begin_year_window(owner);
  begin_window(1, 23);
  add_fixed_text("REPOST", std::string(10, ' '), 2, 2, 30);
  return show_window("Repost Receipt Posting");
}

bool RHREPOST::run(std::string& why) {
  set_row_text("REPOST", "Please Wait ...");
  RepairLog log(run_name());
  log.note("from " + IDATE.dtoc() + " to " + LDATE.dtoc());
  auto text = [this](const std::string& t) { set_row_text("REPOST", t); };
  result_ = repost_receipts(IDATE, LDATE, log, text, LDIRECTFLAG ? rt::Ref<gui::Window>() : owner());
  log.close(class_info().name().name(), nullptr, IDATE.dtos() + "-" + LDATE.dtos());
  set_row_text("REPOST", std::string(10, ' '));
  if (!result_) {
    why = result_.stopped;
    return false;
  }
  std::string t = "Completed";
  // A range without receipts changes nothing: the box says so, rather than
  // leaving the user to think the receipts were reposted.
  if (result_.receipts == 0 && result_.removed_lines == 0)
    t += "\r\nNo receipt is dated from " + IDATE.dtoc() + " to " + LDATE.dtoc() + ".";
  if (result_.skipped > 0 || !log.failure().empty()) {
    t += "\r\n" + log.counts_text() + "\r\nSee " + log.path();
    if (!log.failure().empty()) t += "\r\n" + log.failure();
  }
  tell("Information", t);
  return true;
}

const rt::ClassInfo& RHREPOST::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> RHREPOST& { return static_cast<RHREPOST&>(o); };
  static const rt::ClassInfo c =
      with_task_members(rt::ClassInfo("RHREPOST")
                            .factory([] { return rt::Ref<rt::Object>(rt::make_ref<RHREPOST>()); })
                            .method("SHOW", [self](rt::Object& o, Args a) { return Usual(self(o).SHOW(rt::arg(a, 0))); }));
  return c;
}

void register_receipt_reposting() { rt::register_class(RHREPOST::klass()); }

}  // namespace quim::maintenance::reposting
