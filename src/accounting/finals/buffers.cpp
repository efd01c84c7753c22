// The statement's line buffers: this year's and last year's lines as the
// computation writes them, this year's two halves for the screen, the
// comparison of both years and its printing.
#include <cmath>
#include <cstdio>

#include "accounting/finals/merge.h"
#include "accounting/finals/statement.h"
#include "util/strings.h"

namespace quim::accounting::finals {

using rt::Usual;

namespace {

const char* const kHalfRule = "________________";
const char* const kTotalText = "T  O  T  A  L";

// A value given for a text column: a text as it is, a number without its
// decimals when it has none, nil as nothing.
std::string text_of(const Usual& v) {
  if (v.is_string()) return std::string(v.as_string());
  if (v.is_number()) {
    const double d = v.as_double();
    char buf[64];
    if (d == std::floor(d) && std::abs(d) < 1e15)
      std::snprintf(buf, sizeof buf, "%.0f", d);
    else
      std::snprintf(buf, sizeof buf, "%.2f", d);
    return buf;
  }
  return {};
}

// An amount given to a detail line: a number shows as its text and is
// carried beside it; a text (a rule) is right-aligned in 13 characters and
// carries no number; nil stays blank.
Amount amount_of(const Usual& v) {
  if (v.is_number()) return Amount::of(v.as_double());
  if (v.is_string()) return {util::pad_left(v.as_string(), 13), std::nullopt};
  return {};
}

StatementLine detail_line(const Usual& schedule, const Usual& text, const Usual& amount, const Usual& total,
                          const Usual& account) {
  StatementLine l;
  l.schedule = util::trim(text_of(schedule));
  l.text = text_of(text);
  l.amount = amount_of(amount);
  l.total = amount_of(total);
  l.account = text_of(account);
  return l;
}

ComparisonLine text_line(const std::string& text) {
  ComparisonLine l;
  l.text = text;
  return l;
}

template <class Server>
rt::Ref<Server> ensure(rt::Ref<Server>& server) {
  if (!server) server = rt::make_ref<Server>();
  return server;
}

// The 1-based position of the line opening the second half, or one past
// the last line when there is none.
long second_half_position(const std::vector<StatementLine>& lines, const std::string& head2) {
  const std::string h = util::trim(head2);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (util::trim(lines[i].text) == h) return static_cast<long>(i) + 1;
  return static_cast<long>(lines.size()) + 1;
}

std::string field_text(ui::BARRAYSERVER& s, const char* name) {
  const Usual v = s.FIELDGET(Usual(name));
  return v.is_string() ? std::string(v.as_string()) : std::string();
}

void put_text(const rt::Ref<report::TBREPORTCOL>& column, const std::string& text) {
  if (column) column->VALUE(Usual(text));
}

// An amount whose number is zero prints as its own text (blank, a rule, or
// the zero total as written); any other prints as a number through the
// column's picture.
void put_amount(const rt::Ref<report::TBREPORTCOL>& column, ui::BARRAYSERVER& s, const char* name) {
  if (!column) return;
  const double n = amount_in(s, name);
  if (n == 0.0) {
    column->VALUE(Usual());
    column->TEXTVALUE(field_text(s, name));
  } else {
    column->VALUE(Usual(n));
  }
}

}  // namespace

bool STATEMENT::PRINTDETAILLINE(const Usual& schedule, const Usual& text, const Usual& amount, const Usual& total,
                                const Usual& account) {
  ensure(OSSERVER)->add(detail_line(schedule, text, amount, total, account));
  return true;
}

bool STATEMENT::PRINTDETAILLLINE(const Usual& schedule, const Usual& text, const Usual& amount, const Usual& total,
                                 const Usual& account) {
  ensure(OASERVER)->add(detail_line(schedule, text, amount, total, account));
  return true;
}

bool STATEMENT::SEPSSERVER() {
  // The run makes the halves afresh; they are made here when it has not.
  ensure(OS1SERVER);
  ensure(OS2SERVER);
  if (!OSSERVER) return true;
  const std::string head1 = util::trim(HEAD1), head2 = util::trim(HEAD2);
  SCACARRAYSERVER* target = OS1SERVER.get();
  for (StatementLine l : lines_of(*OSSERVER)) {
    const std::string t = util::trim(l.text);
    if (t == head2) target = OS2SERVER.get();
    if (t == head2 || t == head1) continue;
    l.sign = 0;  // the halves carry the line, not its group
    target->add(l);
  }
  return true;
}

bool STATEMENT::FILLBALDATA() {
  ensure(OBALSERVER);
  ensure(OBALSERVER1);
  const std::vector<StatementLine> now = OSSERVER ? lines_of(*OSSERVER) : std::vector<StatementLine>{};
  const std::vector<StatementLine> last = OASERVER ? lines_of(*OASERVER) : std::vector<StatementLine>{};
  const long head_this = second_half_position(now, HEAD2);
  const long head_last = second_half_position(last, HEAD2);
  const bool screen = util::trim(OPRINT) == "D";

  // Each half: its heading on paper, the merged lines, then the total
  // between blank lines on screen and between rules on paper.
  auto close_half = [&](bool (STATEMENT::*put)(const ComparisonLine&), double last_total, double total) {
    const Amount rule{kHalfRule, std::nullopt};
    ComparisonLine edge;
    if (!screen) edge.last_total = edge.total = rule;
    ComparisonLine sum;
    sum.last_total = Amount::of(last_total);
    sum.text = screen ? kTotalText : "";
    sum.total = Amount::of(total);
    (this->*put)(edge);
    (this->*put)(sum);
    (this->*put)(edge);
  };

  if (!screen) PRINTBALDETAILLINE(text_line(HEAD1));
  SOURCEOFFUNDS(head_this, head_last);
  close_half(&STATEMENT::PRINTBALDETAILLINE, MLCTOTAL, MCTOTAL);

  if (!screen) PRINTBALDETAILLINE1(text_line(HEAD2));
  APPLICATIONOFFUNDS(static_cast<long>(now.size()), static_cast<long>(last.size()), head_this + 1, head_last + 1);
  close_half(&STATEMENT::PRINTBALDETAILLINE1, MLDTOTAL, MDTOTAL);
  return true;
}

bool STATEMENT::PRINTBALDETAILLINE(const ComparisonLine& line) {
  ensure(OBALSERVER)->add(line);
  return true;
}

bool STATEMENT::PRINTBALDETAILLINE1(const ComparisonLine& line) {
  ensure(OBALSERVER1)->add(line);
  return true;
}

bool STATEMENT::PRINTBALSERVER() {
  for (BALANCESHEETSERVER* s : {OBALSERVER.get(), OBALSERVER1.get()}) {
    if (!s) continue;
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1)) {
      if (!CONTINUED) return true;
      put_text(LNAMECOL, field_text(*s, "LPART"));
      put_amount(LAMTCOL, *s, "LAMT");
      put_amount(LTOTAMTCOL, *s, "LTOTAMT");
      put_text(LACISNOCOL, field_text(*s, "LACISNO"));
      put_text(LSCHNOCOL, field_text(*s, "LSCHNO"));
      put_text(NAMECOL, field_text(*s, "PART"));
      put_amount(AMTCOL, *s, "AMT");
      put_amount(TOTAMTCOL, *s, "TOTAMT");
      put_text(ACISNOCOL, field_text(*s, "ACISNO"));
      put_text(SCHNOCOL, field_text(*s, "SCHNO"));
      QOUTCOLS(rt::Symbol("DATA"));
    }
  }
  return true;
}

}  // namespace quim::accounting::finals
