#include "accounting/finals/merge.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "accounting/finals/statement.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::finals {

namespace {

using Lines = std::vector<StatementLine>;

// The rule under a block and around a half's total.
const char* const kLongRule = "________________";

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// The number an amount stands for: the number carried with it, else its
// text read as a number (a blank, a rule or stars read as 0).
double number_of(const Amount& a) { return a.value ? *a.value : util::read_number(a.text); }

bool rounds_to_zero(double v) { return money::round2(v) == 0.0; }

// One of a block's accounts, and whether the pairing has placed it.
struct BlockAccount {
  StatementLine line;
  bool taken = false;
};

ComparisonLine paired(const StatementLine& last, const StatementLine& now) {
  return {last.amount, last.total, last.account, last.schedule, now.text,
          now.amount,  now.total,  now.account,  now.schedule};
}

ComparisonLine this_year_only(const StatementLine& now) {
  return {{}, {}, {}, {}, now.text, now.amount, now.total, now.account, now.schedule};
}

ComparisonLine last_year_only(const StatementLine& last) {
  return {last.amount, last.total, last.account, last.schedule, last.text, {}, {}, {}, {}};
}

class HalfMerge {
 public:
  HalfMerge(const Lines& now, const Lines& last, const HalfRows& rows, const MergeOptions& o)
      : now_(now), last_(last), rows_(rows), o_(o) {
    rows_.this_end = std::min(rows_.this_end, now_.size());
    rows_.last_end = std::min(rows_.last_end, last_.size());
    if (o_.half == StatementHalf::kFirst)
      results_ = {"GROSS PROFIT", "NET PROFIT"};
    else
      results_ = {"GROSS LOSS", "NET LOSS"};
  }

  std::vector<ComparisonLine> run() {
    main_pass();
    leftover_pass();
    return std::move(out_);
  }

 private:
  // This year's row at a position; a blank row outside the half.
  const StatementLine& now_at(std::size_t i) const {
    return i >= rows_.this_begin && i < rows_.this_end ? now_[i] : blank_;
  }
  const StatementLine& last_at(std::size_t i) const { return i < last_.size() ? last_[i] : blank_; }
  bool in_last_half(std::size_t i) const { return i >= rows_.last_begin && i < rows_.last_end; }

  bool is_result(const StatementLine& l) const {
    const std::string t = util::trim(l.text);
    return t == results_[0] || t == results_[1];
  }
  static bool is_schedule(const StatementLine& l) { return !util::trim(l.schedule).empty(); }
  static bool is_account(const StatementLine& l) {
    const std::string t = util::trim(l.text);
    return util::trim(l.schedule).empty() && !t.empty() && upper(t) != "LESS" && !util::trim(l.account).empty();
  }

  // The first of last year's rows, over all of them, that satisfies the
  // test; past the last row when none does.
  template <class Test>
  std::size_t locate(Test test) const {
    for (std::size_t i = 0; i < last_.size(); ++i)
      if (test(last_[i])) return i;
    return last_.size();
  }
  // The same over last year's rows of the half.
  template <class Test>
  std::size_t locate_in_half(Test test) const {
    for (std::size_t i = rows_.last_begin; i < rows_.last_end; ++i)
      if (test(last_[i])) return i;
    return last_.size();
  }
  std::size_t locate_result() const {
    return locate([this](const StatementLine& l) { return is_result(l); });
  }

  void emit(ComparisonLine line) { out_.push_back(std::move(line)); }

  void main_pass() {
    std::size_t s = rows_.this_begin;
    std::size_t a = rows_.last_begin;
    bool matched = false;
    std::string previous;
    while (s < rows_.this_end) {
      // The half's result line, placed once.
      if (!result_done_) {
        const StatementLine& row = now_at(s);
        const std::size_t g = locate_result();
        a = g;
        if (is_result(row)) {
          if (g < last_.size()) result_done_ = true;
          if (g < last_.size() && in_last_half(g))
            emit({last_[g].amount, last_[g].total, {}, {}, row.text, row.amount, row.total, {}, {}});
          else
            emit({{}, {}, {}, {}, row.text, row.amount, row.total, {}, {}});
          ++s;
        } else if (g < last_.size() && in_last_half(g)) {
          result_done_ = true;
          const StatementLine& next = now_at(s + 1);
          if (s + 1 < rows_.this_end && is_result(next)) {
            emit({last_[g].amount, last_[g].total, {}, {}, last_[g].text, next.amount, next.total, {}, {}});
            ++s;  // the row first examined (the half's heading) has no line of its own
          } else {
            emit({last_[g].amount, last_[g].total, {}, {}, last_[g].text, {}, {}, {}, {}});
          }
        }
      }

      // A schedule line (in the detailed type an account line, which
      // carries its schedule's number), matched with last year's.
      const StatementLine& row = now_at(s);
      if (is_schedule(row)) {
        const std::string sch = util::trim(row.schedule);
        const std::string acc = util::trim(row.account);
        // Counterparts are looked for in last year's same half: a schedule
        // can show on both sides (the detailed type lists its accounts by
        // the sign of each), and a stock account has an opening and a
        // closing line.
        const std::size_t found = locate_in_half([&](const StatementLine& l) { return util::trim(l.schedule) == sch; });
        a = found;
        matched = found < last_.size();
        if (matched) {
          if (o_.type == 2) {
            a = acc.empty() ? last_.size()
                            : locate_in_half([&](const StatementLine& l) { return util::trim(l.account) == acc; });
            if (a < last_.size()) matched_accounts_.push_back(acc);
          } else {
            matched_schedules_.push_back(sch);
          }
        }
        if (matched) {
          const StatementLine& l = last_at(a);
          emit({l.amount, l.total, l.account, sch, util::trim(row.text), row.amount, row.total, row.account, sch});
        } else {
          emit({{}, {}, {}, {}, row.text, row.amount, row.total, row.account, sch});
        }
        previous = sch;
        ++s;
        if (matched && a < last_.size()) ++a;
      }

      if (matched) {
        if (is_schedule(now_at(s))) continue;
        std::vector<BlockAccount> now_accounts = gather_now(s);
        std::vector<BlockAccount> last_accounts = gather_last(a);
        emit_block(pair(now_accounts, last_accounts));
        continue;
      }

      const StatementLine& here = now_at(s);
      if (is_schedule(here) && util::trim(here.schedule) != previous) continue;
      if (util::trim(here.account).empty()) {
        ++s;
        continue;
      }
      Groups groups;
      for (const BlockAccount& b : gather_now(s))
        (b.line.sign > 0 ? groups.added : groups.deducted).push_back(this_year_only(b.line));
      emit_block(groups);
    }
  }

  void leftover_pass() {
    std::size_t a = rows_.last_begin;
    while (a < rows_.last_end) {
      if (!result_done_ && is_result(last_[a])) {
        const StatementLine& l = last_[a];
        emit({l.amount, l.total, {}, l.text, l.text, {}, {}, {}, {}});
        result_done_ = true;
        ++a;
        if (a >= rows_.last_end) break;
      }
      const StatementLine& row = last_[a];
      if (is_schedule(row) && !counterpart_found(row)) {
        emit({row.amount, row.total, row.account, util::trim(row.schedule), row.text, {}, {}, {}, {}});
        ++a;
        if (util::trim(last_at(a).account).empty() || a >= rows_.last_end) continue;
        Groups groups;
        for (const BlockAccount& b : gather_last(a))
          (b.line.sign > 0 ? groups.added : groups.deducted).push_back(last_year_only(b.line));
        emit_block(groups);
        continue;
      }
      ++a;
    }
  }

  // Whether the main pass has placed this line of last year's beside one
  // of this year's: by its schedule in the summary, by its account in the
  // detailed type.
  bool counterpart_found(const StatementLine& l) const {
    const auto has = [](const std::vector<std::string>& v, const std::string& x) {
      return std::find(v.begin(), v.end(), x) != v.end();
    };
    if (o_.type == 2) {
      const std::string acc = util::trim(l.account);
      return !acc.empty() && has(matched_accounts_, acc);
    }
    return has(matched_schedules_, util::trim(l.schedule));
  }

  // The account lines up to the next schedule line or the end of the half.
  std::vector<BlockAccount> gather_now(std::size_t& s) const {
    std::vector<BlockAccount> v;
    while (s < rows_.this_end && !is_schedule(now_[s])) {
      if (is_account(now_[s])) v.push_back({now_[s]});
      ++s;
    }
    return v;
  }
  std::vector<BlockAccount> gather_last(std::size_t& a) const {
    std::vector<BlockAccount> v;
    a = std::max(a, rows_.last_begin);
    while (a < rows_.last_end && !is_schedule(last_[a])) {
      if (is_account(last_[a])) v.push_back({last_[a]});
      ++a;
    }
    return v;
  }

  struct Groups {
    std::vector<ComparisonLine> added, deducted;
  };

  // Pairs a block's accounts by account code; an account whose group
  // differs between the years is listed once in each group.
  static Groups pair(std::vector<BlockAccount>& now, std::vector<BlockAccount>& last) {
    Groups g;
    for (BlockAccount& c : now) {
      const std::string acc = util::trim(c.line.account);
      auto l = std::find_if(last.begin(), last.end(),
                            [&](const BlockAccount& x) { return util::trim(x.line.account) == acc; });
      if (l == last.end()) {
        (c.line.sign > 0 ? g.added : g.deducted).push_back(this_year_only(c.line));
        c.taken = true;
        continue;
      }
      const int ls = l->line.sign, cs = c.line.sign;
      if (ls > 0 && cs > 0) {
        g.added.push_back(paired(l->line, c.line));
        c.taken = l->taken = true;
      } else if (cs > 0) {
        g.added.push_back(this_year_only(c.line));
        c.taken = true;
      } else if (ls > 0) {
        g.added.push_back(last_year_only(l->line));
        l->taken = true;
      } else if (ls < 0 && cs < 0) {
        g.deducted.push_back(paired(l->line, c.line));
        c.taken = l->taken = true;
      } else if (cs < 0) {
        g.deducted.push_back(this_year_only(c.line));
        c.taken = true;
      } else if (ls < 0) {
        g.deducted.push_back(last_year_only(l->line));
        l->taken = true;
      }
    }
    for (const BlockAccount& c : now)
      if (!c.taken) (c.line.sign > 0 ? g.added : g.deducted).push_back(this_year_only(c.line));
    for (const BlockAccount& l : last)
      if (!l.taken) (l.line.sign > 0 ? g.added : g.deducted).push_back(last_year_only(l.line));
    return g;
  }

  // The added accounts, "Less" and the deducted ones, then, on paper and
  // when last year's net is not zero, a rule and both years' nets.
  void emit_block(const Groups& g) {
    double last_added = 0, now_added = 0, last_deducted = 0, now_deducted = 0;
    for (const ComparisonLine& e : g.added) {
      emit(e);
      last_added += number_of(e.last_amount);
      now_added += number_of(e.amount);
    }
    if (!g.added.empty() && !g.deducted.empty()) {
      ComparisonLine less;
      less.text = "Less";
      emit(less);
    }
    for (const ComparisonLine& e : g.deducted) {
      emit(e);
      last_deducted += number_of(e.last_amount);
      now_deducted += number_of(e.amount);
    }
    if (o_.screen) return;
    double last_net = last_added - last_deducted;
    double now_net = now_added - now_deducted;
    if (rounds_to_zero(last_net)) return;
    if (o_.half == StatementHalf::kSecond) {
      last_net = std::abs(last_net);
      now_net = std::abs(now_net);
    }
    const Amount rule{kLongRule, std::nullopt};
    emit({rule, {}, {}, {}, {}, rule, {}, {}, {}});
    emit({{}, Amount::of(last_net), {}, {}, {}, {}, Amount::of(now_net), {}, {}});
  }

  const Lines& now_;
  const Lines& last_;
  HalfRows rows_;
  MergeOptions o_;
  std::array<std::string, 2> results_;
  const StatementLine blank_{};
  bool result_done_ = false;
  std::vector<std::string> matched_schedules_, matched_accounts_;
  std::vector<ComparisonLine> out_;
};

// A 1-based row position as a 0-based index (0 and below give 0).
std::size_t index_of(long position) { return position > 1 ? static_cast<std::size_t>(position - 1) : 0; }

}  // namespace

std::vector<ComparisonLine> merge_half(const Lines& this_year, const Lines& last_year, const HalfRows& rows,
                                       const MergeOptions& options) {
  return HalfMerge(this_year, last_year, rows, options).run();
}

Lines lines_of(SCACARRAYSERVER& server) {
  Lines v;
  v.reserve(static_cast<std::size_t>(std::max(0L, static_cast<long>(server.RECCOUNT()))));
  for (server.GOTOP(); !server.EOF_(); server.SKIP(1)) v.push_back(server.line());
  return v;
}

namespace {

Lines lines_or_none(const rt::Ref<SCACARRAYSERVER>& server) { return server ? lines_of(*server) : Lines{}; }

MergeOptions merge_options(const STATEMENT& st, StatementHalf half) {
  return {half, st.MSELECT, util::trim(st.OPRINT) == "D"};
}

}  // namespace

bool STATEMENT::SOURCEOFFUNDS(long head_this, long head_last) {
  const Lines now = lines_or_none(OSSERVER), last = lines_or_none(OASERVER);
  const HalfRows rows{0, index_of(head_this), 0, index_of(head_last)};
  for (const ComparisonLine& l : merge_half(now, last, rows, merge_options(*this, StatementHalf::kFirst)))
    PRINTBALDETAILLINE(l);
  return true;
}

bool STATEMENT::APPLICATIONOFFUNDS(long last_this, long last_last, long start_this, long start_last) {
  const Lines now = lines_or_none(OSSERVER), last = lines_or_none(OASERVER);
  const HalfRows rows{index_of(start_this), static_cast<std::size_t>(std::max(0L, last_this)), index_of(start_last),
                      static_cast<std::size_t>(std::max(0L, last_last))};
  for (const ComparisonLine& l : merge_half(now, last, rows, merge_options(*this, StatementHalf::kSecond)))
    PRINTBALDETAILLINE1(l);
  return true;
}

}  // namespace quim::accounting::finals
