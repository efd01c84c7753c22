#include "accounting/ledgerpost.h"

#include <cmath>
#include <functional>
#include <set>

#include "accounting/accountrows.h"
#include "accounting/billlinks.h"
#include "accounting/engine/journal.h"
#include "accounting/postingtools.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/glpart.h"
#include "data/accounting/grledger.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/opened_table.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/symbol.h"
#include "util/money.h"
#include "util/seqno.h"
#include "util/strings.h"

namespace quim::accounting {

using data::accounting::ACCOUNT;
using data::accounting::date_at;
using data::accounting::GRLEDGER;
using data::accounting::line_key;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

// The largest amount the ledger's N13.2 amount holds.
constexpr double kLargestAmount = 9999999999.99;

enum class Kind { Post, Sir };

struct Line {
  std::int64_t recno;
  std::string number;
};

std::string voucher_key(const std::string& series, const std::string& number) { return padded(series, 3) + number; }

// The voucher's lines in GL_SR order, ordinary ones and adjustment lines.
void lines_of(GRLEDGER& g, const std::string& key, std::vector<Line>& ordinary, std::vector<Line>& adjustments) {
  g.SEEK(Usual(key), Usual(true));
  while (!g.EOF_() && padded(text_at(g, "GLVTSERIES"), 3) + padded(text_at(g, "GLVHNO"), 6) == key) {
    const std::string n = padded(text_at(g, "GLISNO"), 2);
    (n[0] == kAdjustmentMark ? adjustments : ordinary).push_back({g.RECNO(), n});
    g.SKIP(1);
  }
}

// One kind of them.
std::vector<Line> lines_of(GRLEDGER& g, const std::string& key, bool adjustments) {
  std::vector<Line> ordinary, adjusting;
  lines_of(g, key, ordinary, adjusting);
  return adjustments ? adjusting : ordinary;
}

bool same_text(std::string_view a, std::string_view b) {
  std::string x = util::trim(a), y = util::trim(b);
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(x[i])) != std::toupper(static_cast<unsigned char>(y[i]))) return false;
  return true;
}

class Posting {
 public:
  Posting(const Voucher& v, Kind kind, ACCOUNT& a, GRLEDGER& g)
      : v_(v), kind_(kind), a_(a), g_(g), series_(padded(v.series, 3)), number_(voucher_number(v.number)) {}

  Posted run() {
    if (number_.empty()) return fail("The voucher number \"" + v_.number + "\" is longer than six characters.");
    if (util::trim(series_).empty()) return fail("The voucher has no series.");
    const std::size_t n = v_.accounts.size();
    if (v_.amounts.size() < n) return fail("The voucher has fewer amounts than accounts.");
    if (v_.line_numbers && v_.line_numbers->size() < n) return fail("The voucher has fewer line numbers than accounts.");
    for (std::size_t i = 0; i < n; ++i)
      if (std::fabs(v_.amounts[i]) > kLargestAmount)
        return fail("The amount of line " + std::to_string(i + 1) + " is too large for the ledger.");

    const std::string key = voucher_key(series_, number_);
    std::vector<Line> old, adjustments;
    lines_of(g_, key, old, adjustments);
    for (const Line& l : old) used_.insert(l.number);
    for (const Line& l : adjustments) used_.insert(l.number);

    std::string last = util::NEXTISNO("  ");
    std::size_t j = 0;
    const double tolerance = money::kTolerance;
    for (std::size_t i = 0; i < n; ++i) {
      if (std::fabs(v_.amounts[i]) < tolerance) continue;
      if (v_.line_numbers && kind_ == Kind::Post) {
        const std::string given = padded((*v_.line_numbers)[i], 2);
        while (j < old.size() && old[j].number < given) {
          if (Posted p = drop(old[j], false); !p) return p;
          ++j;
        }
        if (written_.count(given)) return fail("The line number of line " + std::to_string(i + 1) + " is given twice.");
        if (j < old.size() && old[j].number == given) {
          if (Posted p = write(i, &old[j], given); !p) return p;
          ++j;
        } else if (Posted p = write(i, nullptr, given); !p) {
          return p;
        }
        last = given;
        continue;
      }
      if (j < old.size()) {
        if (Posted p = write(i, &old[j], old[j].number); !p) return p;
        last = old[j].number;
        if (kind_ == Kind::Post && i == 0 && old[j].number != kMainLine) last = kMainLine;
        ++j;
        continue;
      }
      std::string number = util::NEXTISNO(last);
      while (used_.count(number)) number = util::NEXTISNO(number);
      if (Posted p = write(i, nullptr, number); !p) return p;
      last = number;
    }
    // The lines just written, before the voucher is read back.
    if (Posted p = flush(); !p) return p;
    // Lines no longer needed go, with their links; the voucher's narration stays.
    for (; j < old.size(); ++j)
      if (Posted p = drop(old[j], false); !p) return p;

    // Adjustment lines keep their amounts and take the voucher's date.
    double total = 0;
    for (const Line& l : lines_of(g_, key, true)) {
      g_.GOTO(l.recno);
      if (date_at(g_, "GLDATE") != v_.date) {
        const bool ok = data::inventory::write_row(
            g_, [&] { g_.FIELDPUT(Usual("GLDATE"), Usual(v_.date)); },
            "Dating adjustment line " + line_key(series_, number_, l.number));
        if (!ok) return fail("The adjustment line " + show(l.number) + " is in use at another station.");
      }
      total += number_at(g_, "GLAMOUNT");
    }
    total = money::round(total, 2);
    if (std::fabs(total) > 0) {
      if (Posted p = absorb(key, total); !p) return p;
    }

    // The voucher's narration; a voucher left without lines keeps none.
    const bool empty = written_.empty() && lines_of(g_, key, false).empty() && lines_of(g_, key, true).empty();
    if (!g_.PUTNARRATION(series_, number_, "  ", empty ? std::string_view() : std::string_view(v_.narration)))
      return fail("The narration of voucher " + series_ + "-" + number_ + " could not be written.");
    return {};
  }

 private:
  Posted fail(std::string why) const { return Posted::failed(std::move(why)); }
  // A line as the user reads it: the voucher and the line's place in it.
  std::string show(const std::string& line) const {
    const long place = (static_cast<unsigned char>(line[0]) - 128L) * 127 + (static_cast<unsigned char>(line[1]) - 128L);
    return series_ + "-" + number_ + " line " + std::to_string(place);
  }

  std::string line_narration(std::size_t i) const {
    const std::string given = v_.line_narrations && i < v_.line_narrations->size() ? (*v_.line_narrations)[i] : "";
    if (kind_ == Kind::Sir) return util::trim(given).empty() ? v_.narration : given;
    if (util::trim(given).empty() || same_text(given, v_.narration)) return {};
    return given;
  }

  // Rewrites an existing line, or appends one with the number, for input line i.
  Posted write(std::size_t i, const Line* existing, const std::string& number) {
    const std::string account = padded(v_.accounts[i], 7);
    const double amount = round2(v_.amounts[i]);
    std::string old_account;
    double old_amount = 0;
    if (existing) {
      g_.GOTO(existing->recno);
      if (!g_.RECLOCK()) return fail("The ledger line " + show(number) + " is in use at another station.");
      old_account = padded(text_at(g_, "GLACISNO"), 7);
      old_amount = number_at(g_, "GLAMOUNT");
    }
    AccountRows rows(a_);
    if (existing && old_account != account) {
      if (std::string why = rows.hold(old_account, false); !why.empty()) return unlocked(why);
    }
    if (std::string why = rows.hold(account, true); !why.empty())
      return unlocked(why + " Line " + std::to_string(i + 1) + " of voucher " + series_ + "-" + number_ +
                      " is not posted.");
    if (!existing && !g_.APPEND()) return fail("A line of voucher " + series_ + "-" + number_ + " could not be added.");

    std::string reference = v_.reference;
    if (kind_ == Kind::Post && v_.references && i < v_.references->size() && !util::trim((*v_.references)[i]).empty())
      reference = (*v_.references)[i];
    const bool main = number == kMainLine;
    const bool due_array = kind_ == Kind::Post && v_.dues.has_value();
    Date due = v_.due;
    if (due_array && i < v_.dues->size() && !(*v_.dues)[i].empty()) due = (*v_.dues)[i];
    const auto fill = [&] {
      if (!existing) {
        g_.FIELDPUT(Usual("GLVTSERIES"), Usual(series_));
        g_.FIELDPUT(Usual("GLVHNO"), Usual(number_));
        g_.FIELDPUT(Usual("GLISNO"), Usual(number));
      }
      g_.FIELDPUT(Usual("GLDATE"), Usual(v_.date));
      g_.FIELDPUT(Usual("GLACISNO"), Usual(account));
      g_.FIELDPUT(Usual("GLAMOUNT"), Usual(amount));
      g_.FIELDPUT(Usual("GLREFVNO"), Usual(reference));
      if (main || due_array) g_.FIELDPUT(Usual("GLDUEDATE"), Usual(due));
    };
    const std::string what = "Posting line " + line_key(series_, number_, number);
    const bool ok = existing || g_.SHARED() ? data::inventory::write_row(g_, fill, what, false) : held_write(fill, what);
    if (!ok) {
      // The blank row appended goes again (unless the table took it back).
      if (!existing && !g_.EOF_() && g_.RECLOCK()) {
        g_.DELETE_();
        g_.COMMITANDUNLOCK();
      }
      return fail("The ledger line " + show(number) + " could not be written.");
    }
    used_.insert(number);
    written_.insert(number);
    // The balances follow the line: only the difference when the account
    // stays. Every line in the ledger stands in its account's balance, so a
    // balance that could not take the line takes the line back: the moves
    // already made go back and the line returns to what it was (a new line
    // goes again). Whoever takes the voucher out then reverses only lines
    // whose balances were moved.
    std::vector<std::pair<std::string, double>> moved;
    auto move = [&](const std::string& code, double by) {
      std::string why = rows.move(code, by);
      if (why.empty()) moved.emplace_back(code, by);
      return why;
    };
    std::string why;
    if (existing && old_account == account) {
      why = move(account, money::round(amount - old_amount, 2));
    } else {
      if (existing) why = move(old_account, -old_amount);
      if (why.empty()) why = move(account, amount);
    }
    if (!why.empty()) {
      take_back(moved, rows, existing, old_account, old_amount, number);
      return fail(why);
    }
    if (!g_.set_narration(line_narration(i)))
      return fail("The narration of line " + show(number) + " could not be written.");
    return {};
  }

  // After a balance refused a line just written: the balances moved for it
  // go back and the line returns to what it was. The record stands where
  // write() left it (the current record, unlocked).
  void take_back(const std::vector<std::pair<std::string, double>>& moved, AccountRows& rows, const Line* existing,
                 const std::string& old_account, double old_amount, const std::string& number) {
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) (void)rows.move(it->first, -it->second);
    try {
      if (g_.EOF_() || !g_.RECLOCK()) return;
      if (existing) {
        g_.FIELDPUT(Usual("GLACISNO"), Usual(old_account));
        g_.FIELDPUT(Usual("GLAMOUNT"), Usual(old_amount));
      } else {
        g_.DELETE_();
        used_.erase(number);
      }
      if (g_.COMMITANDUNLOCK() || !existing) written_.erase(number);
    } catch (const rt::RuntimeError&) {
    }
  }

  // A new line of a ledger held alone goes into the table's run of changes
  // without a write of its own: the voucher's lines reach the file together
  // (flush()). Written whole or not at all, as write_row writes.
  bool held_write(const std::function<void()>& fill, const std::string& what) {
    data::RefusalWatch watch(g_);
    fill();
    bool ok = !watch.refusal();
    if (ok) {
      try {
        g_.UNLOCK(g_.RECNO());
        pending_ = true;
      } catch (const rt::RuntimeError&) {
        ok = false;
      }
    }
    if (!ok) {
      g_.REFRESH();
      g_.UNLOCK(g_.RECNO());
      data::inventory::log_line(what + ": record " + std::to_string(g_.RECNO()) + " of " + g_.full_name() +
                                " not written");
    }
    return ok;
  }

 public:
  // Writes the lines held back by held_write().
  Posted flush() {
    if (!pending_) return {};
    pending_ = false;
    if (!g_.COMMIT()) return fail("The lines of voucher " + series_ + "-" + number_ + " could not be written.");
    return {};
  }

 private:
  Posted unlocked(const std::string& why) {
    g_.UNLOCK(g_.RECNO());
    return fail(why);
  }

  // Removes a line no longer needed: its links first, then the line and its amount.
  Posted drop(const Line& l, bool voucher_narration_too) {
    LedgerBooks books{g_, a_};
    if (Posted p = remove_links(books, series_, number_, l.number); !p) return p;
    g_.GOTO(l.recno);
    if (g_.EOF_() || g_.DELETED()) return {};
    if (!g_.RECLOCK()) return fail("The ledger line " + show(l.number) + " is in use at another station.");
    const std::string account = padded(text_at(g_, "GLACISNO"), 7);
    const double amount = number_at(g_, "GLAMOUNT");
    AccountRows rows(a_);
    if (std::string why = rows.hold(account, false); !why.empty()) return unlocked(why);
    // The balance first: a line stays in the ledger until its balance has
    // let it go, and a line that cannot be removed takes its amount back.
    if (std::string why = rows.move(account, -amount); !why.empty()) return unlocked(why);
    g_.DELETEPART(voucher_narration_too);
    g_.DELETE_();
    if (!g_.COMMITANDUNLOCK()) {
      (void)rows.move(account, amount);
      return fail("The ledger line " + show(l.number) + " could not be removed.");
    }
    used_.erase(l.number);
    return {};
  }

  // The main line takes the adjustment lines' total, so that the voucher
  // sums to zero again; without a main line its first ordinary line does.
  Posted absorb(const std::string& key, double total) {
    std::int64_t recno = 0;
    if (g_.SEEK(Usual(key + kMainLine))) {
      recno = g_.RECNO();
    } else {
      std::vector<Line> ordinary = lines_of(g_, key, false);
      if (ordinary.empty()) {
        data::inventory::log_line("Voucher " + series_ + "-" + number_ +
                                  " keeps adjustment lines without a line to balance them");
        return {};
      }
      recno = ordinary.front().recno;
    }
    g_.GOTO(recno);
    if (!g_.RECLOCK()) return fail("The main line of voucher " + series_ + "-" + number_ + " is in use at another station.");
    const std::string account = padded(text_at(g_, "GLACISNO"), 7);
    AccountRows rows(a_);
    if (std::string why = rows.hold(account, false); !why.empty()) return unlocked(why);
    const double before = number_at(g_, "GLAMOUNT");
    const double amount = money::round(before - total, 2);
    if (!data::inventory::write_row(g_, [&] { g_.FIELDPUT(Usual("GLAMOUNT"), Usual(amount)); },
                                    "Balancing voucher " + series_ + "-" + number_, false))
      return fail("The main line of voucher " + series_ + "-" + number_ + " could not be written.");
    if (std::string why = rows.move(account, -total); !why.empty()) {
      // The balance did not follow: the line keeps its amount as it was.
      g_.GOTO(recno);
      if (g_.RECLOCK())
        (void)data::inventory::write_row(g_, [&] { g_.FIELDPUT(Usual("GLAMOUNT"), Usual(before)); },
                                         "Balancing voucher " + series_ + "-" + number_, false);
      return fail(why);
    }
    return {};
  }

  const Voucher& v_;
  Kind kind_;
  ACCOUNT& a_;
  GRLEDGER& g_;
  std::string series_, number_;
  std::set<std::string> used_;     // line numbers the voucher has
  std::set<std::string> written_;  // line numbers posted in this run
  bool pending_ = false;           // lines held back for one write (held_write)
};

// Runs a posting; the lines it held back reach the file however it ends.
Posted run_posting(Posting&& p) {
  Posted done;
  try {
    done = p.run();
  } catch (...) {
    try {
      p.flush();
    } catch (...) {
    }
    throw;
  }
  if (Posted f = p.flush(); !f && done) return f;
  return done;
}

}  // namespace

// The session's tables, and its postings journaled in groups
// (engine/journal.h); the batch ends first, with the tables still open.
struct PostingSession::Books {
  explicit Books(bool exclusive)
      : batch(std::make_unique<engine::PostingBatch>("a run of postings")),
        accounts(open_in("AC_SR", exclusive ? data::Access::Exclusive : data::Access::Shared)),
        ledger(open_in("GL_SR", exclusive ? data::Access::Exclusive : data::Access::Shared)) {}
  std::unique_ptr<engine::PostingBatch> batch;
  data::OpenedTable<ACCOUNT> accounts;
  data::OpenedTable<GRLEDGER> ledger;
  ~Books() { batch.reset(); }
};

namespace {
PostingSession::Books*& serving() {
  static thread_local PostingSession::Books* books = nullptr;
  return books;
}
}  // namespace

PostingSession::PostingSession(bool exclusive) {
  if (serving()) return;
  books_ = std::make_unique<Books>(exclusive);
  if (!books_->accounts)
    failure_ = "The account table could not be opened. " + books_->accounts.failure();
  else if (!books_->ledger)
    failure_ = "The ledger could not be opened. " + books_->ledger.failure();
  else
    serving() = books_.get();
}

PostingSession::~PostingSession() {
  if (books_ && serving() == books_.get()) serving() = nullptr;
}

ACCOUNT* session_accounts() { return serving() ? &*serving()->accounts : nullptr; }

std::string voucher_number(std::string_view number) {
  std::string n = util::rtrim(number);
  if (n.size() > 6) return {};
  return std::string(6 - n.size(), '0') + n;
}

// The posting of one voucher and its removal, each inside the unit its
// caller made.
static Posted post_voucher(const Voucher& v);
static Posted delete_voucher(std::string_view series, std::string_view number);

// The name of a voucher's posting as the user reads it ("JV 000123").
static std::string unit_label(std::string_view series, std::string_view number) {
  const std::string n = voucher_number(number);
  return util::trim(series) + " " + (n.empty() ? util::trim(number) : n);
}

// Runs a posting as one unit: written whole, or undone with its reason.
static Posted as_unit(const std::string& label, const std::function<Posted()>& post) {
  engine::PostingUnit unit(label);
  if (!unit) return Posted::failed(unit.failure());
  Posted done;
  try {
    done = post();
  } catch (const std::exception& e) {
    done = Posted::failed("The posting of " + label + " stopped: " + e.what());
  } catch (const engine::testing::FaultThrown&) {
    done = Posted::failed("The posting of " + label + " stopped at a test's fault.");
  }
  if (!done) {
    unit.rollback(done.reason);
    return done;
  }
  if (std::string why = unit.commit(); !why.empty()) return Posted::failed(why);
  return done;
}

Posted LEDGERPOST(const Voucher& v) {
  return as_unit(unit_label(v.series, v.number), [&] { return post_voucher(v); });
}

static Posted post_voucher(const Voucher& v) {
  if (PostingSession::Books* b = serving()) return run_posting(Posting(v, Kind::Post, *b->accounts, *b->ledger));
  data::OpenedTable<ACCOUNT> a(open_in("AC_SR"));
  if (!a) return Posted::failed("The account table could not be opened. " + a.failure());
  data::OpenedTable<GRLEDGER> g(open_in("GL_SR"));
  if (!g) return Posted::failed("The ledger could not be opened. " + g.failure());
  return run_posting(Posting(v, Kind::Post, *a, *g));
}

Posted LEDGERPOSTSIR(const Voucher& v, ACCOUNT& accounts, GRLEDGER& ledger) {
  auto order_name = [](data::DBFSERVER& s) { return util::trim(s.ORDERINFO(5 /* name */).str()); };
  if (!rt::iequals(order_name(accounts), "AC_SR") || !rt::iequals(order_name(ledger), "GL_SR"))
    return Posted::failed("The account table and the ledger must stand in their orders AC_SR and GL_SR.");
  Voucher own = v;
  own.references.reset();
  own.dues.reset();
  own.line_numbers.reset();
  return as_unit(unit_label(v.series, v.number), [&] { return run_posting(Posting(own, Kind::Sir, accounts, ledger)); });
}

namespace {
Posted delete_voucher(const std::string& s, const std::string& n, ACCOUNT& accounts, GRLEDGER& ledger);
}

Posted LEDGERDEL(std::string_view series, std::string_view number) {
  return as_unit(unit_label(series, number), [&] { return delete_voucher(series, number); });
}

static Posted delete_voucher(std::string_view series, std::string_view number) {
  const std::string s = padded(series, 3);
  const std::string n = voucher_number(number);
  if (n.empty()) return Posted::failed("The voucher number \"" + std::string(number) + "\" is longer than six characters.");
  if (PostingSession::Books* b = serving()) return delete_voucher(s, n, *b->accounts, *b->ledger);
  data::OpenedTable<ACCOUNT> a(open_in("AC_SR"));
  if (!a) return Posted::failed("The account table could not be opened. " + a.failure());
  data::OpenedTable<GRLEDGER> g(open_in("GL_SR"));
  if (!g) return Posted::failed("The ledger could not be opened. " + g.failure());
  return delete_voucher(s, n, *a, *g);
}

namespace {

Posted delete_voucher(const std::string& s, const std::string& n, ACCOUNT& accounts, GRLEDGER& ledger) {
  ACCOUNT* a = &accounts;
  GRLEDGER* g = &ledger;
  // Every line of the voucher, adjustment lines too: their links first.
  for (;;) {
    g->SEEK(Usual(s + n), Usual(true));
    if (g->EOF_() || padded(text_at(*g, "GLVTSERIES"), 3) + padded(text_at(*g, "GLVHNO"), 6) != s + n) break;
    const std::string line = padded(text_at(*g, "GLISNO"), 2);
    const std::int64_t recno = g->RECNO();
    LedgerBooks books{*g, *a};
    if (Posted p = remove_links(books, s, n, line); !p) return p;
    g->GOTO(recno);
    if (g->EOF_() || g->DELETED()) continue;  // an adjustment line its link took away
    if (!g->RECLOCK()) return Posted::failed("A line of voucher " + s + "-" + n + " is in use at another station.");
    const std::string account = padded(text_at(*g, "GLACISNO"), 7);
    const double amount = number_at(*g, "GLAMOUNT");
    AccountRows rows(*a);
    if (std::string why = rows.hold(account, false); !why.empty()) {
      g->UNLOCK(recno);
      return Posted::failed(why);
    }
    g->DELETEPART(true);
    g->DELETE_();
    if (!g->COMMITANDUNLOCK()) return Posted::failed("A line of voucher " + s + "-" + n + " could not be removed.");
    if (std::string why = rows.move(account, -amount); !why.empty()) return Posted::failed(why);
  }
  if (!g->PUTNARRATION(s, n, "  ", ""))
    return Posted::failed("The narration of voucher " + s + "-" + n + " could not be removed.");
  return {};
}

}  // namespace

Posted ACNAMEPOST(ACCOUNT* table, std::string_view code, std::string_view name, int schedule, std::string_view station,
                  int credit_days, std::string_view print_name) {
  data::OpenedTable<ACCOUNT> own{data::closed_table};
  if (!table) {
    if (!own.open(open_in("AC_SR"))) return Posted::failed("The account table could not be opened. " + own.failure());
    table = own.get();
  }
  ACCOUNT& a = *table;
  data::accounting::OrderKept keep(a);
  a.SETORDER(Usual("AC_SR"));
  const std::string key = padded(code, 7);
  if (util::trim(key).empty()) return Posted::failed("An account needs a code.");
  const bool found = a.SEEK(Usual(key));
  const std::string old_name = found ? text_at(a, "ACNAME") : std::string();
  auto fill = [&] {
    if (!found) a.FIELDPUT(Usual("ACISNO"), Usual(key));
    if (!util::trim(print_name).empty())
      a.FIELDPUT(Usual("ACPNAME"), Usual(std::string(print_name)));
    else if (util::rtrim(old_name) != util::rtrim(name))
      a.FIELDPUT(Usual("ACPNAME"), Usual(std::string(name)));
    a.FIELDPUT(Usual("ACNAME"), Usual(std::string(name)));
    if (schedule != 0) a.FIELDPUT(Usual("ACSCISNO"), Usual(static_cast<long>(schedule)));
    if (!util::trim(station).empty()) a.FIELDPUT(Usual("ACSTATION"), Usual(std::string(station)));
    if (credit_days != 0) a.FIELDPUT(Usual("ACCREDITDY"), Usual(static_cast<long>(credit_days)));
  };
  const std::string what = "Writing account " + util::trim(key);
  const bool ok = found ? data::inventory::write_row(a, fill, what)
                        : data::accounting::append_row(a, what + ": the row could not be added", fill, what);
  if (!ok) return Posted::failed("The account \"" + util::trim(key) + "\" could not be written.");
  return {};
}

double GETCURBAL(std::string_view code, ACCOUNT* table) {
  if (table) return table->SEEK(Usual(padded(code, 7))) ? number_at(*table, "ACCURBAL") : 0.0;
  data::OpenedTable<ACCOUNT> a(open_in("AC_SR"));
  if (!a) return 0;
  return a->SEEK(Usual(padded(code, 7))) ? number_at(*a, "ACCURBAL") : 0.0;
}

// ---- by name ------------------------------------------------------------------------

namespace {

using data::inventory::logic_of;
using data::inventory::number_of;
using data::inventory::text_of;

std::vector<Date> dates(const Usual& v) {
  std::vector<Date> out;
  for (const Usual& e : v.as_array().items()) out.push_back(data::accounting::date_of(e));
  return out;
}

Voucher voucher_of(std::span<Usual> a) {
  Voucher v;
  v.series = text_of(rt::arg(a, 0));
  const Usual& n = rt::arg(a, 1);
  v.number = n.is_number() ? std::to_string(n.as_long()) : text_of(n);
  v.date = data::accounting::date_of(rt::arg(a, 2));
  v.accounts = texts_of(rt::arg(a, 3));
  v.amounts = numbers_of(rt::arg(a, 4));
  v.narration = text_of(rt::arg(a, 5));
  v.reference = text_of(rt::arg(a, 6));
  v.due = data::accounting::date_of(rt::arg(a, 7));
  if (rt::arg(a, 8).is_array()) v.line_narrations = texts_of(rt::arg(a, 8));
  return v;
}

Usual fn_ledgerpost(std::span<Usual> a) {
  Voucher v = voucher_of(a);
  if (rt::arg(a, 9).is_array()) v.references = texts_of(rt::arg(a, 9));
  if (rt::arg(a, 10).is_array()) v.dues = dates(rt::arg(a, 10));
  if (rt::arg(a, 11).is_array()) v.line_numbers = texts_of(rt::arg(a, 11));
  return reported(LEDGERPOST(v));
}

Usual fn_ledgerpostsir(std::span<Usual> a) {
  ACCOUNT* accounts = object_of<ACCOUNT>(rt::arg(a, 9));
  GRLEDGER* ledger = object_of<GRLEDGER>(rt::arg(a, 10));
  if (!accounts || !ledger) return reported(Posted::failed("LEDGERPOSTSIR needs an open account table and ledger."));
  return reported(LEDGERPOSTSIR(voucher_of(a), *accounts, *ledger));
}

Usual fn_ledgerdel(std::span<Usual> a) {
  const Usual& n = rt::arg(a, 1);
  return reported(LEDGERDEL(text_of(rt::arg(a, 0)), n.is_number() ? std::to_string(n.as_long()) : text_of(n)));
}

Usual fn_acnamepost(std::span<Usual> a) {
  const Usual& s = rt::arg(a, 3);
  const Usual& d = rt::arg(a, 5);
  return reported(ACNAMEPOST(object_of<ACCOUNT>(rt::arg(a, 0)), text_of(rt::arg(a, 1)), text_of(rt::arg(a, 2)),
                             s.is_number() ? static_cast<int>(s.as_long()) : 0, text_of(rt::arg(a, 4)),
                             d.is_number() ? static_cast<int>(d.as_long()) : 0, text_of(rt::arg(a, 6))));
}

Usual fn_getcurbal(std::span<Usual> a) { return Usual(GETCURBAL(text_of(rt::arg(a, 0)), object_of<ACCOUNT>(rt::arg(a, 1)))); }

}  // namespace

void register_posting_functions() {
  rt::register_function("LEDGERPOST", 5, 12, fn_ledgerpost);
  rt::register_function("LEDGERPOSTSIR", 11, 11, fn_ledgerpostsir);
  rt::register_function("LEDGERDEL", 2, 2, fn_ledgerdel);
  rt::register_function("ACNAMEPOST", 3, 7, fn_acnamepost);
  rt::register_function("GETCURBAL", 1, 2, fn_getcurbal);
}

}  // namespace quim::accounting
