#include "accounting/cashbook/cashentry.h"

#include <cmath>

#include "accounting/engine/journal.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/opened_table.h"
#include "platform/runtime/error.h"
#include "platform/runtime/error_context.h"
#include "settings/globalvalues.h"
#include "util/money.h"
#include "util/seqno.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::cashbook {

using data::accounting::ACCOUNT;
using data::accounting::GRLEDGER;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Usual;

namespace {

// The first serial a cash-book day counts from: its entries start after it.
const std::string kBase = "\x80\x81";

// The largest amount the ledger's N13.2 amount holds.
constexpr double kLargestAmount = 9999999999.99;

[[noreturn]] void fail(const std::string& what) {
  rt::ErrorInfo e = rt::fault(0, what, "CASHBOOK");
  e.SUBSYSTEM = "CASHBOOK";
  rt::raise_fatal(std::move(e));
}

bool account_exists(ACCOUNT& a, std::string_view code) {
  util::PreservedServer keep(a);
  a.SETORDER(Usual("AC_SR"));
  return a.SEEK(Usual(padded(code, 7)));
}

// Moves a balance; a refusal here (the account row held elsewhere past its
// retries) is a fault: the lines are written already.
void move_balance(ACCOUNT& a, std::string_view code, double amount, std::string* notice = nullptr) {
  if (money::is_zero(amount)) return;
  if (!a.post_to_balance(code, amount, notice != nullptr, notice))
    fail("The balance of account " + util::trim(code) + " could not be updated by " +
         util::trim(util::TRANS(Usual(amount), "9999999999.99")) + ".");
}

std::string line_name(std::string_view day, std::string_view serial) {
  std::string s = std::string(kSeries) + std::string(day) + "/";
  for (unsigned char c : serial) s += std::to_string(static_cast<int>(c)) + " ";
  return util::trim(s);
}

}  // namespace

std::string cash_code() {
  std::string c = settings::global_text("CASH");
  if (util::trim(c).empty()) c = "CASH";
  return padded(c, 7);
}

std::string day_number(rt::Date day) {
  const std::string s = day.dtos();
  return s.size() == 8 ? s.substr(2) : std::string(6, ' ');
}

bool receipt_side(std::string_view account, double amount, std::string_view cash) {
  const bool is_cash = padded(account, 7) == padded(cash, 7);
  return is_cash ? amount < 0 : amount > 0;
}

std::optional<Serials> next_serials(std::string_view highest) {
  std::string from = highest.size() == 2 && std::string(highest) > kBase ? std::string(highest) : kBase;
  Serials s;
  s.other = util::NEXTISNO(from);
  s.cash = util::NEXTISNO(s.other);
  // A serial that wrapped round lies at or below the one before it.
  if (!(s.other > from) || !(s.cash > s.other)) return std::nullopt;
  return s;
}

std::string entry_refusal(const EntryInput& e, std::string_view cash, const data::PeriodLock& lock) {
  if (util::trim(e.account).empty()) return "Empty Account Code";
  if (money::is_zero(e.amount)) return "Nil Amount";
  if (padded(e.account, 7) == padded(cash, 7)) return "Please Change Account";
  if (e.day.empty()) return "Empty Date Not Allowed.";
  if (data::check_entry_date(e.day, lock) == data::EntryDate::OnOrBeforeLockDate)
    return "Invalid Date.  Date <= Data Lock Date.";
  if (std::fabs(e.amount) > kLargestAmount) return "The amount is too large for the ledger.";
  if (util::trim(e.reference).size() > 12) return "The reference number holds at most 12 characters.";
  return {};
}

// ---------------------------------------------------------------- the day's hold

// The hold of a day is its slot on the ledger file: the day's number.
DayHold::DayHold(data::DBFSERVER& ledger, rt::Date day, int tries)
    : day_(day), hold_(ledger, static_cast<std::uint32_t>(day.julian()), day.empty() ? 1 : tries) {}

std::string DayHold::refusal() const {
  if (held()) return {};
  if (!hold_.error().empty()) return "The cash book of " + day_.dtoc() + " cannot be held for saving.\r\n" + hold_.error();
  return day_held_text(day_);
}

std::string day_held_text(rt::Date day) {
  return "The cash book of " + day.dtoc() + " is being saved at another station. Please try again.";
}

// ---------------------------------------------------------------- writing an entry

EntryWriter::EntryWriter(ACCOUNT& accounts, GRLEDGER& own) : accounts_(accounts), own_(own) {}

EntryWriter::~EntryWriter() { give_up(); }

void EntryWriter::give_up() noexcept {
  if (!prepared_) return;
  prepared_ = false;
  try {
    if (cash_recno_ > 0 && own_.USED()) {
      own_.GOTO(cash_recno_);
      own_.REFRESH();
      // A cash record appended for the entry goes again.
      if (cash_appended_) {
        own_.DELETE_();
        own_.COMMIT();
      }
      own_.UNLOCK();
    }
  } catch (...) {
  }
  cash_recno_ = 0;
  cash_appended_ = false;
}

std::string EntryWriter::prepare(const EntryInput& e, GRLEDGER* changed_line) {
  give_up();
  input_ = e;
  input_.amount = std::fabs(e.amount);
  cash_ = cash_code();
  change_ = changed_line != nullptr;
  cash_appended_ = false;
  cash_recno_ = 0;
  if (!account_exists(accounts_, e.account))
    return "The account " + util::trim(e.account) + " is not in the account list.";
  if (!account_exists(accounts_, cash_))
    return "The cash account " + util::trim(cash_) + " is not in the account list.";

  const std::string day = day_number(e.day);
  util::PreservedServer keep(own_);
  own_.SETORDER(Usual("GL_SR"));
  if (change_) {
    old_account_ = padded(text_at(*changed_line, "GLACISNO"), 7);
    old_amount_ = number_at(*changed_line, "GLAMOUNT");
    const std::string serial = padded(text_at(*changed_line, "GLISNO"), 2);
    const std::string old_day = padded(text_at(*changed_line, "GLVHNO"), 6);
    serials_ = {serial, util::NEXTISNO(serial)};
    // The entry stays on its day: the line form never moves it.
    if (old_day != day) return "The entry belongs to another day.";
    if (own_.SEEK(Usual(std::string(kSeries) + day + serials_.cash))) {
      if (!own_.RECLOCK()) return "The cash line " + line_name(day, serials_.cash) + " is in use at another station.";
      cash_recno_ = own_.RECNO();
    }
  } else {
    old_account_.clear();
    old_amount_ = 0;
    // Fresh reads: another station's entries of the day, saved while it
    // held the day, are seen.
    own_.GOTOP();
    own_.SEEK(Usual(std::string(kSeries) + day + "\xfe\xfe"), Usual(true));
    if (own_.EOF_())
      own_.GOBOTTOM();
    else
      own_.SKIP(-1);
    std::string highest;
    if (!own_.EOF_() && !own_.BOF() && padded(text_at(own_, "GLVTSERIES"), 3) == kSeries &&
        padded(text_at(own_, "GLVHNO"), 6) == day)
      highest = padded(text_at(own_, "GLISNO"), 2);
    std::optional<Serials> next = next_serials(highest);
    if (!next) return "The cash book of " + e.day.dtoc() + " is full: no more entries can be added to that day.";
    serials_ = *next;
  }
  prepared_ = true;
  return {};
}

double EntryWriter::write(GRLEDGER& line, std::string* cash_notice) {
  if (!prepared_) fail("A cash book entry was written without being prepared.");
  // The entry's two lines and the balances they move are one posting: a
  // balance that cannot move takes both lines back with it.
  accounting::engine::PostingUnit unit(std::string(kSeries) + day_number(input_.day));
  if (!unit) {
    give_up();
    fail(unit.failure());
  }
  try {
    const double moved = store(line, cash_notice);
    if (std::string why = unit.commit(); !why.empty()) fail(why);
    return moved;
  } catch (...) {
    unit.rollback("the cash book entry stopped");
    give_up();
    throw;
  }
}

double EntryWriter::store(GRLEDGER& line, std::string* cash_notice) {
  const std::string day = day_number(input_.day);
  const double cash_amount = input_.receipt ? -input_.amount : input_.amount;
  const double old_cash = -old_amount_;
  util::PreservedServer keep(own_);
  own_.SETORDER(Usual("GL_SR"));

  // Both lines are locked before any balance moves.
  if (cash_recno_ > 0) {
    own_.GOTO(cash_recno_);
  } else {
    if (!own_.APPEND()) fail("The cash line " + line_name(day, serials_.cash) + " could not be added.");
    cash_appended_ = true;
    cash_recno_ = own_.RECNO();
  }

  // The other account's line; its narration is filed under its key.
  line.FIELDPUT(Usual("GLVTSERIES"), Usual(kSeries));
  line.FIELDPUT(Usual("GLVHNO"), Usual(day));
  line.FIELDPUT(Usual("GLISNO"), Usual(serials_.other));
  line.FIELDPUT(Usual("GLDATE"), Usual(input_.day));
  line.FIELDPUT(Usual("GLACISNO"), Usual(padded(input_.account, 7)));
  line.FIELDPUT(Usual("GLAMOUNT"), Usual(-cash_amount));
  line.FIELDPUT(Usual("GLREFVNO"), Usual(input_.reference));
  if (!line.COMMIT()) fail("The ledger line " + line_name(day, serials_.other) + " could not be written.");
  line.set_narration(input_.narration);

  if (change_) {
    move_balance(accounts_, old_account_, -old_amount_);
    move_balance(accounts_, cash_, -old_cash);
  }
  move_balance(accounts_, input_.account, -cash_amount);

  own_.GOTO(cash_recno_);
  own_.FIELDPUT(Usual("GLVTSERIES"), Usual(kSeries));
  own_.FIELDPUT(Usual("GLVHNO"), Usual(day));
  own_.FIELDPUT(Usual("GLISNO"), Usual(serials_.cash));
  own_.FIELDPUT(Usual("GLDATE"), Usual(input_.day));
  own_.FIELDPUT(Usual("GLACISNO"), Usual(cash_));
  own_.FIELDPUT(Usual("GLAMOUNT"), Usual(cash_amount));
  own_.FIELDPUT(Usual("GLREFVNO"), Usual(input_.reference));
  if (!own_.COMMITANDUNLOCK()) fail("The cash line " + line_name(day, serials_.cash) + " could not be written.");
  own_.set_narration(input_.narration);
  prepared_ = false;
  cash_recno_ = 0;

  std::string notice;
  move_balance(accounts_, cash_, cash_amount, &notice);
  if (cash_notice) *cash_notice = notice;
  return cash_amount - old_cash;
}

std::string delete_entry(ACCOUNT& accounts, GRLEDGER& own, GRLEDGER& line, const data::PeriodLock& lock,
                         const std::function<void()>& remove_line, double* cash_change) {
  if (cash_change) *cash_change = 0;
  if (line.EOF_()) return {};
  const rt::Date date = data::accounting::date_at(line, "GLDATE");
  if (!data::after_lock_date(date, lock)) return "Security Check Failed, Can't Delete";
  const std::string cash = cash_code();
  const std::string day = padded(text_at(line, "GLVHNO"), 6);
  // The entry's removal is one posting: both lines and both balances, or
  // nothing (a balance that cannot move takes the lines back).
  accounting::engine::PostingUnit unit(std::string(kSeries) + day);
  if (!unit) return unit.failure();
  const std::string serial = padded(text_at(line, "GLISNO"), 2);
  const std::string account = padded(text_at(line, "GLACISNO"), 7);
  const double amount = number_at(line, "GLAMOUNT");  // -R of the entry

  util::PreservedServer keep(own);
  own.SETORDER(Usual("GL_SR"));
  std::int64_t cash_recno = 0;
  if (own.SEEK(Usual(std::string(kSeries) + day + util::NEXTISNO(serial)))) {
    if (!own.RECLOCK())
      return "The cash line " + line_name(day, util::NEXTISNO(serial)) + " is in use at another station.";
    cash_recno = own.RECNO();
  }
  double cash_amount = 0;
  if (cash_recno > 0) cash_amount = number_at(own, "GLAMOUNT");

  move_balance(accounts, account, -amount);
  // The cash account gives back what its own line added; a cash line that
  // is gone added nothing.
  move_balance(accounts, cash, -cash_amount);
  line.DELETEPART(false);
  remove_line();
  if (cash_recno > 0) {
    own.GOTO(cash_recno);
    own.DELETEWITHPART(false);
    own.COMMITANDUNLOCK();
  }
  if (std::string why = unit.commit(); !why.empty()) return why;
  if (cash_change) *cash_change = -cash_amount;
  return {};
}

std::string add_entry(const EntryInput& e, const data::PeriodLock& lock) {
  const std::string cash = cash_code();
  if (std::string why = entry_refusal(e, cash, lock); !why.empty()) return why;
  data::OpenedTable<ACCOUNT> accounts({.order = Usual("AC_SR")});
  data::OpenedTable<GRLEDGER> own({.order = Usual("GL_SR")});
  data::OpenedTable<GRLEDGER> line({.order = Usual("GL_SR")});
  if (!accounts || !own || !line) return "The accounts or the ledger of the company could not be opened.";
  // The posting is taken before the day: stations entering the same day
  // wait their turn for the books, not for the day's hold.
  accounting::engine::PostingUnit unit(std::string(kSeries) + day_number(e.day));
  if (!unit) return unit.failure();
  DayHold hold(*own, e.day);
  if (!hold.held()) return hold.refusal();
  EntryWriter writer(*accounts, *own);
  if (std::string why = writer.prepare(e, nullptr); !why.empty()) return why;
  if (!line->APPEND()) return "A ledger line could not be added.";
  writer.write(*line);
  if (!line->COMMITANDUNLOCK()) return "A ledger line could not be written.";
  return unit.commit();
}

DayBalances day_balances(ACCOUNT& accounts, GRLEDGER& ledger, std::string_view cash, rt::Date day) {
  DayBalances b;
  double sum = 0;
  {
    util::PreservedServer keep(accounts);
    accounts.SETORDER(Usual("AC_SR"));
    if (accounts.SEEK(Usual(padded(cash, 7)))) {
      sum = number_at(accounts, "ACOPBAL");
      b.current = number_at(accounts, "ACCURBAL");
    }
  }
  util::PreservedServer keep(ledger);
  ledger.SETORDER(Usual("GL_AC"));
  ledger.SEEK(Usual(padded(cash, 7)), Usual(true));
  auto on_cash = [&] { return !ledger.EOF_() && padded(text_at(ledger, "GLACISNO"), 7) == padded(cash, 7); };
  while (on_cash() && data::accounting::date_at(ledger, "GLDATE") < day) {
    sum += number_at(ledger, "GLAMOUNT");
    ledger.SKIP(1);
  }
  b.opening = -sum;
  while (on_cash() && !(data::accounting::date_at(ledger, "GLDATE") > day)) {
    sum += number_at(ledger, "GLAMOUNT");
    ledger.SKIP(1);
  }
  b.closing = -sum;
  return b;
}

}  // namespace quim::accounting::cashbook
