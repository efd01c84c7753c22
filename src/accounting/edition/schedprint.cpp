#include "accounting/edition/schedprint.h"

#include <cmath>
#include <map>
#include <set>

#include "accounting/postingtools.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/schedule.h"
#include "data/inventory/common.h"
#include "data/opened_table.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/functions.h"
#include "settings/globalvalues.h"
#include "util/strings.h"

namespace quim::accounting::edition {

using data::DBFSERVER;
using rt::Symbol;
using rt::Usual;

namespace {

std::string blanks(std::size_t n) { return std::string(n, ' '); }
std::string dashes() { return std::string(12, '-'); }
std::string pad(std::string_view t, std::size_t n) { return data::accounting::padded(t, n); }
std::string amount_text(double v) { return util::TRAN(Usual(std::fabs(v)), kAmountPicture); }
std::string dr_cr(double v) { return util::ACTTRANS(v, kAmountPicture); }

std::string centred(std::string_view text, std::size_t width) {
  std::string t(text.substr(0, width));
  const std::size_t left = (width - t.size()) / 2;
  return blanks(left) + t + blanks(width - t.size() - left);
}

// STR(n, 3): right-aligned in three characters.
std::string right3(std::string s) { return s.size() >= 3 ? s : blanks(3 - s.size()) + s; }

std::string three_digits(long n) {
  std::string s = std::to_string(n);
  return s.size() >= 3 ? s : std::string(3 - s.size(), '0') + s;
}

double number_of(const Usual& v) { return v.is_number() ? v.as_double() : 0.0; }

ScheduleLine line_here(DBFSERVER& s) {
  ScheduleLine l;
  l.number = static_cast<long>(number_of(s.FIELDGET(Usual("SCISNO"))));
  l.name = rt::text_or_empty(s.FIELDGET(Usual("SCNAME")));
  l.code = util::trim(rt::text_or_empty(s.get(Symbol("SCCODE"))));
  l.master = static_cast<long>(number_of(s.FIELDGET(Usual("SCMISNO"))));
  const Usual d = s.FIELDGET(Usual("SCSDFLAG"));
  l.detail = d.is_logic() && d.as_logic();
  l.current = number_of(s.get(Symbol("SCCURBAL")));
  l.report = number_of(s.get(Symbol("SCREPBAL")));
  return l;
}

// The schedules of a server: by number in SC_SR order, and each master's
// schedules in SC_SC order.
struct Tree {
  std::vector<ScheduleLine> by_number;
  std::map<long, std::vector<long>> children;
  std::map<long, std::size_t> at;  // first row of each number
  const ScheduleLine* find(long n) const {
    auto it = at.find(n);
    return it == at.end() ? nullptr : &by_number[it->second];
  }
};

Tree read_tree(DBFSERVER& s) {
  Tree t;
  s.SETORDER(Usual("SC_SR"));
  for (s.GOTOP(); !s.EOF_(); s.SKIP(1)) {
    t.at.try_emplace(static_cast<long>(number_of(s.FIELDGET(Usual("SCISNO")))), t.by_number.size());
    t.by_number.push_back(line_here(s));
  }
  s.SETORDER(Usual("SC_SC"));
  for (s.GOTOP(); !s.EOF_(); s.SKIP(1)) {
    const long master = static_cast<long>(number_of(s.FIELDGET(Usual("SCMISNO"))));
    if (master != 0) t.children[master].push_back(static_cast<long>(number_of(s.FIELDGET(Usual("SCISNO")))));
  }
  return t;
}

long schedule_of_account(DBFSERVER& a) { return static_cast<long>(number_of(a.FIELDGET(Usual("ACSCISNO")))); }

std::string account_text(DBFSERVER& a) {
  std::string t = util::trim(rt::text_or_empty(a.FIELDGET(Usual("ACPNAME"))));
  const std::string station = util::trim(rt::text_or_empty(a.FIELDGET(Usual("ACSTATION"))));
  if (!station.empty()) t += ", " + station;
  return t;
}

// Walks the accounts of a schedule while the print goes on.
template <class F>
void each_account(DBFSERVER& accounts, TextReport& r, long number, F&& f) {
  accounts.SEEK(Usual(three_digits(number)), Usual(true));
  while (!accounts.EOF_() && schedule_of_account(accounts) == number && r.CONTINUED()) {
    f();
    accounts.SKIP(1);
  }
}

void note_cycle(SchedulePrint& p, long number) {
  const std::string why = "The schedule master cycle at " + std::to_string(number) + " is printed once.";
  data::inventory::log_line(why);
  if (p.cycle.empty()) p.cycle = why;
}

void print_tree(SchedulePrint& p, const Tree& t, long number, std::string_view type, std::optional<long> forced,
                std::set<long>& on_path) {
  const ScheduleLine* s = t.find(number);
  if (!s) return;
  auto kids = t.children.find(number);
  const bool has_subs = kids != t.children.end() && !kids->second.empty();
  const bool top = s->master == 0;
  const bool detail = s->detail || (forced && *forced == number);
  SCPRINT(p, *s, top, top && !has_subs, top ? true : detail, detail, type);
  if (detail && has_subs) {
    for (long child : kids->second) {
      if (!p.report.CONTINUED()) break;
      const ScheduleLine* c = t.find(child);
      if (!c || c->current == 0) continue;
      if (!on_path.insert(child).second) {
        note_cycle(p, child);
        continue;
      }
      print_tree(p, t, child, "", std::nullopt, on_path);
      on_path.erase(child);
    }
    if (top) {
      p.report.QOUT(blanks(55) + dashes() + amount_text(s->current));
    } else {
      p.report.QOUT(blanks(55) + dashes());
      p.report.QOUT(blanks(55) + dr_cr(s->current));
    }
    p.report.QOUT("");
  } else if (!detail && top) {
    p.report.QQOUT(blanks(12) + amount_text(s->current));
  }
}

void scrprint(SchedulePrint& p, DBFSERVER& schedules, long number, std::string_view type,
              std::optional<long> forced) {
  const Tree t = read_tree(schedules);
  std::set<long> on_path{number};
  print_tree(p, t, number, type, forced, on_path);
  schedules.SETORDER(Usual("SC_SC"));
}

struct Opened {
  data::OpenedTable<data::accounting::SCHEDULE> schedules;
  data::OpenedTable<data::accounting::ACCOUNT> accounts;
  Opened()
      : schedules(open_in("SC_SR", data::Access::ReadOnly, true)),
        accounts(open_in("AC_SC", data::Access::ReadOnly, true)) {}
  bool ok(std::string* why) const {
    if (schedules && accounts) return true;
    if (why) *why = "The schedules or the accounts of the company could not be opened.";
    return false;
  }
};

}  // namespace

// ---------------------------------------------------------------- the report by name

std::string ObjectReport::text(const char* name) { return rt::text_or_empty(r_->get(Symbol(name))); }
void ObjectReport::QOUT(const std::string& t) { r_->send(Symbol("QOUT"), {Usual(t)}); }
void ObjectReport::QQOUT(const std::string& t) { r_->send(Symbol("QQOUT"), {Usual(t)}); }
std::string ObjectReport::UNDERLINE() { return rt::text_or_empty(r_->send(Symbol("UNDERLINE"))); }
void ObjectReport::PRINTHEADING() { r_->send(Symbol("PRINTHEADING")); }
void ObjectReport::PRINTGROUPHEADING(bool first, bool second) {
  r_->send(Symbol("PRINTGROUPHEADING"), {Usual(first), Usual(second)});
}
void ObjectReport::PAGEBREAK() { r_->send(Symbol("PAGEBREAK")); }
void ObjectReport::PRINTOFF(std::optional<bool> third) {
  if (third)
    r_->send(Symbol("PRINTOFF"), {Usual(), Usual(true), Usual(*third)});
  else
    r_->send(Symbol("PRINTOFF"), {Usual(), Usual(true)});
}
bool ObjectReport::CONTINUED() {
  const Usual v = r_->get(Symbol("CONTINUED"));
  return !v.is_logic() || v.as_logic();
}
void ObjectReport::CONTINUED(bool on) { r_->set(Symbol("CONTINUED"), Usual(on)); }
void ObjectReport::HEADLINE(const std::vector<std::string>& lines) {
  rt::Array a;
  for (const std::string& l : lines) a.add(Usual(l));
  r_->set(Symbol("HEADLINE"), Usual(a));
}
void ObjectReport::LINECOUNT(long n) { r_->set(Symbol("LINECOUNT"), Usual(n)); }
void ObjectReport::PAGECOUNT(long n) { r_->set(Symbol("PAGECOUNT"), Usual(n)); }
std::string ObjectReport::REPONAME() { return text("REPONAME"); }
std::string ObjectReport::PRINTMODE() { return text("PRINTMODE"); }
std::string ObjectReport::HEAD1() { return text("HEAD1"); }
std::string ObjectReport::HEAD2() { return text("HEAD2"); }
std::string ObjectReport::font(std::string_view code) {
  const Usual f = r_->get(Symbol("FONT"));
  if (!f.is_object()) return {};
  return rt::text_or_empty(f.as_object()->get(Symbol(code)));
}

// ---------------------------------------------------------------- the prints

void SCPRINT(SchedulePrint& p, const ScheduleLine& s, bool top, bool top_without_subs, bool heading_amount_off,
             bool detail, std::string_view statement_type) {
  TextReport& r = p.report;
  r.QOUT(right3(top ? std::to_string(s.number) + "." : std::string()) + " " + r.font("EMPH_DS") +
         pad(s.name, 51) + r.font("EM_DS_OFF"));
  if (!heading_amount_off) r.QQOUT(top_without_subs ? blanks(12) + amount_text(s.current) : dr_cr(s.current));
  if (!detail) return;
  const long stock = static_cast<long>(number_of(settings::global_value("CLSTKSNO")));
  const double sign =
      util::trim(statement_type) == "B" && (s.number == stock || s.master == stock) ? -1.0 : 1.0;
  const std::size_t width = top_without_subs ? 55 : 43;
  each_account(p.accounts, r, s.number, [&] {
    const double amount = p.amount(p.accounts);
    if (amount != 0) r.QOUT(pad("    " + account_text(p.accounts), width) + dr_cr(amount * sign));
  });
  if (s.report != 0) {
    if (top_without_subs) {
      r.QOUT(blanks(55) + dashes());
      r.QOUT(blanks(67) + amount_text(s.report));
    } else {
      r.QOUT(blanks(43) + dashes());
      r.QOUT(blanks(55) + dr_cr(s.report));
    }
  }
  r.QOUT("");
}

void SCRPRINT(SchedulePrint& p, DBFSERVER& schedules, long number, std::string_view statement_type,
              std::optional<long> shown_in_detail) {
  scrprint(p, schedules, number, statement_type, shown_in_detail);
}

bool PRSCHEDULE(TextReport& r, long number, const AccountAmount& amount, std::string* why) {
  Opened o;
  if (!o.ok(why)) return false;
  r.LINECOUNT(0);
  r.PAGECOUNT(1);
  r.CONTINUED(true);
  const std::string columns = r.font("NLQ_ON") +
                              "Account Name                                             Amount                " +
                              r.font("NLQ_OFF");
  const std::string rule = r.UNDERLINE();
  r.HEADLINE({"", "", columns, rule});
  SchedulePrint p{r, amount, *o.accounts, {}};
  const Tree t = read_tree(*o.schedules);
  if (number != 0) {
    if (t.find(number)) {
      r.HEADLINE({});
      r.PRINTHEADING();
      std::set<long> on_path{number};
      print_tree(p, t, number, "", number, on_path);
      r.CONTINUED(false);
      r.QOUT(r.UNDERLINE());
    }
  } else {
    for (const ScheduleLine& s : t.by_number) {
      if (!r.CONTINUED()) break;
      const std::string title = util::trim(r.REPONAME()).empty()
                                    ? "Schedule No. " + right3(std::to_string(s.number)) + " : " + util::trim(s.name)
                                    : util::trim(s.name);
      r.HEADLINE({r.font("DS_EMPH_UL") + centred(title, 79) + r.font("D_E_U_OFF"), r.UNDERLINE(), columns, rule});
      r.PRINTGROUPHEADING(true, true);
      each_account(*o.accounts, r, s.number, [&] {
        if (util::trim(r.PRINTMODE()) == "S") r.QOUT("");
        r.QOUT(pad(account_text(*o.accounts), 50) + " " + dr_cr(amount(*o.accounts)));
      });
      r.QOUT(blanks(50) + " " + dashes());
      r.QOUT(blanks(20) + " " + pad("Total", 29) + " " + dr_cr(s.report));
      r.QOUT(blanks(50) + " " + dashes());
      r.QOUT("");
      r.PAGEBREAK();
    }
  }
  if (why && !p.cycle.empty()) *why = p.cycle;
  r.PRINTOFF(false);
  return true;
}

bool PRSCRPRINT(TextReport& r, std::string_view code, const AccountAmount& amount, std::string* why) {
  Opened o;
  if (!o.ok(why)) return false;
  r.LINECOUNT(0);
  r.CONTINUED(true);
  r.PAGECOUNT(1);
  r.HEADLINE({"", "", ""});
  SchedulePrint p{r, amount, *o.accounts, {}};
  const Tree t = read_tree(*o.schedules);
  bool headed = false;
  for (const ScheduleLine& s : t.by_number) {
    if (!r.CONTINUED()) break;
    if (s.current == 0 || s.detail || s.code != util::trim(code) || s.master != 0) continue;
    if (!headed) {
      r.HEADLINE({r.font("EMPH_DS") + centred(r.HEAD1(), 79) + r.font("EM_DS_OFF"),
                  r.font("DS") + centred(r.HEAD2(), 79) + r.font("DS_OFF"), r.UNDERLINE()});
      r.PRINTHEADING();
      headed = true;
    }
    std::set<long> on_path{s.number};
    print_tree(p, t, s.number, "", s.number, on_path);
  }
  if (why && !p.cycle.empty()) *why = p.cycle;
  r.PRINTOFF(std::nullopt);
  return true;
}

// ---------------------------------------------------------------- by name

namespace {

AccountAmount amount_block(const Usual& v) {
  if (!v.is_block()) return [](DBFSERVER&) { return 0.0; };
  rt::Ref<rt::CodeBlock> block = v.as_block();
  return [block](DBFSERVER& a) {
    const Usual server{rt::Ref<rt::Object>(&a)};
    return number_of(block->eval(std::span<const Usual>(&server, 1)));
  };
}

rt::Ref<rt::Object> report_of(const Usual& v) { return v.is_object() ? v.as_object() : rt::Ref<rt::Object>(); }

long long_of(const Usual& v) { return static_cast<long>(number_of(v)); }

Usual fn_prschedule(std::span<Usual> a) {
  rt::Ref<rt::Object> r = report_of(rt::arg(a, 0));
  if (!r) return Usual(false);
  ObjectReport report(r);
  std::string why;
  PRSCHEDULE(report, long_of(rt::arg(a, 1)), amount_block(rt::arg(a, 3)), &why);
  return Usual(true);
}

Usual fn_prscrprint(std::span<Usual> a) {
  rt::Ref<rt::Object> r = report_of(rt::arg(a, 0));
  if (!r) return Usual(false);
  ObjectReport report(r);
  PRSCRPRINT(report, rt::text_or_empty(rt::arg(a, 1)), amount_block(rt::arg(a, 2)));
  return Usual(true);
}

Usual fn_scrprint(std::span<Usual> a) {
  rt::Ref<rt::Object> r = report_of(rt::arg(a, 0));
  auto* schedules = object_of<DBFSERVER>(rt::arg(a, 1));
  if (!r || !schedules) return Usual(false);
  ObjectReport report(r);
  data::OpenedTable<data::accounting::ACCOUNT> accounts(open_in("AC_SC", data::Access::ReadOnly, true));
  if (!accounts) return Usual(false);
  SchedulePrint p{report, amount_block(rt::arg(a, 4)), *accounts, {}};
  SCRPRINT(p, *schedules, long_of(rt::arg(a, 2)), rt::text_or_empty(rt::arg(a, 3)));
  return Usual(true);
}

Usual fn_scprint(std::span<Usual> a) {
  rt::Ref<rt::Object> r = report_of(rt::arg(a, 0));
  auto* schedules = object_of<DBFSERVER>(rt::arg(a, 1));
  if (!r || !schedules || schedules->EOF_()) return Usual(false);
  ObjectReport report(r);
  data::OpenedTable<data::accounting::ACCOUNT> accounts(open_in("AC_SC", data::Access::ReadOnly, true));
  if (!accounts) return Usual(false);
  auto logic = [&](std::size_t i) { return rt::arg(a, i).is_logic() && rt::arg(a, i).as_logic(); };
  SchedulePrint p{report, amount_block(rt::arg(a, 7)), *accounts, {}};
  SCPRINT(p, line_here(*schedules), logic(2), logic(3), logic(4), logic(5), rt::text_or_empty(rt::arg(a, 6)));
  return Usual(true);
}

}  // namespace

void register_schedule_print_functions() {
  rt::register_function("PRSCHEDULE", 0, 4, fn_prschedule);
  rt::register_function("PRSCRPRINT", 0, 3, fn_prscrprint);
  rt::register_function("SCRPRINT", 0, 5, fn_scrprint);
  rt::register_function("SCPRINT", 0, 8, fn_scprint);
}

}  // namespace quim::accounting::edition
