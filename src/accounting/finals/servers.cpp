#include "accounting/finals/servers.h"

#include <cmath>
#include <cstdio>

#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::finals {

using rt::Array;
using rt::Usual;

const char* const kRule = " ____________";

std::string amount_text(double amount) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%13.2f", money::round2(amount));
  std::string s(buf);
  if (s.size() > 13) return std::string(13, '*');
  return s;
}

namespace {

Usual column(const char* name, const char* type, long width, long decimals) {
  return Usual(Array{Usual(name), Usual(type), Usual(width), Usual(decimals)});
}

// The number columns carried beside the amount texts.
constexpr const char* kNumberOf[][2] = {
    {"AMT", "AMTNUM"}, {"TOTAMT", "TOTNUM"}, {"LAMT", "LAMTNUM"}, {"LTOTAMT", "LTOTNUM"}};

const char* number_column(std::string_view text_column) {
  for (const auto& p : kNumberOf)
    if (text_column == p[0]) return p[1];
  return nullptr;
}

Usual cell(const ui::BARRAYSERVER& s, const Array& row, std::string_view name) {
  const int pos = s.FIELDPOS(Usual(std::string(name)));
  if (pos <= 0 || pos > static_cast<int>(row.size())) return {};
  return row[static_cast<std::size_t>(pos)];
}

std::string text_of(const Usual& v) { return v.is_string() ? std::string(v.as_string()) : std::string(); }

Amount amount_of(const ui::BARRAYSERVER& s, const Array& row, std::string_view name) {
  Amount a;
  a.text = text_of(cell(s, row, name));
  const Usual n = cell(s, row, number_column(name));
  if (n.is_number()) a.value = n.as_double();
  return a;
}

void put_text(ui::BARRAYSERVER& s, const char* name, const std::string& text) {
  if (!text.empty()) s.FIELDPUT(Usual(name), Usual(text));
}

void put_amount(ui::BARRAYSERVER& s, const char* name, const Amount& a) {
  if (!a.text.empty()) s.FIELDPUT(Usual(name), Usual(a.text));
  if (a.value) s.FIELDPUT(Usual(number_column(name)), Usual(*a.value));
}

std::string zero_padded(const std::string& schedule) {
  const std::string t = util::trim(schedule);
  return t.size() >= 3 ? t : std::string(3 - t.size(), '0') + t;
}

}  // namespace

// ---- SCACARRAYSERVER ---------------------------------------------------------

SCACARRAYSERVER::SCACARRAYSERVER()
    : ui::BARRAYSERVER(Array{column("SCHNO", "C", 4, 0), column("PART", "C", 48, 0), column("AMT", "C", 16, 2),
                             column("TOTAMT", "C", 16, 2), column("ACISNO", "C", 7, 0), column("SIGN", "N", 2, 0),
                             column("AMTNUM", "", 16, 2), column("TOTNUM", "", 16, 2)}) {}

const rt::ClassInfo& SCACARRAYSERVER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("SCACARRAYSERVER", &ui::BARRAYSERVER::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<SCACARRAYSERVER>());
  });
  return c;
}

void SCACARRAYSERVER::add(const StatementLine& line) {
  APPEND();
  put_text(*this, "SCHNO", util::trim(line.schedule));
  put_text(*this, "PART", line.text);
  put_amount(*this, "AMT", line.amount);
  put_amount(*this, "TOTAMT", line.total);
  put_text(*this, "ACISNO", line.account);
  if (line.sign != 0) FIELDPUT(Usual("SIGN"), Usual(static_cast<long>(line.sign)));
  COMMITANDUNLOCK();
}

StatementLine SCACARRAYSERVER::line() const {
  const Array row = current_row();
  StatementLine l;
  l.schedule = text_of(cell(*this, row, "SCHNO"));
  l.text = text_of(cell(*this, row, "PART"));
  l.amount = amount_of(*this, row, "AMT");
  l.total = amount_of(*this, row, "TOTAMT");
  l.account = text_of(cell(*this, row, "ACISNO"));
  const Usual sign = cell(*this, row, "SIGN");
  l.sign = sign.is_number() ? static_cast<int>(sign.as_long()) : 0;
  return l;
}

// ---- BALANCESHEETSERVER ------------------------------------------------------

BALANCESHEETSERVER::BALANCESHEETSERVER()
    : ui::BARRAYSERVER(Array{column("LSCHNO", "C", 4, 0), column("LPART", "C", 34, 0), column("LAMT", "C", 13, 2),
                             column("LTOTAMT", "C", 13, 2), column("LACISNO", "C", 7, 0), column("SCHNO", "C", 4, 0),
                             column("PART", "C", 34, 0), column("AMT", "C", 13, 2), column("TOTAMT", "C", 13, 2),
                             column("ACISNO", "C", 7, 0), column("LAMTNUM", "", 16, 2),
                             column("LTOTNUM", "", 16, 2), column("AMTNUM", "", 16, 2),
                             column("TOTNUM", "", 16, 2)}) {}

const rt::ClassInfo& BALANCESHEETSERVER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("BALANCESHEETSERVER", &ui::BARRAYSERVER::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<BALANCESHEETSERVER>());
  });
  return c;
}

void BALANCESHEETSERVER::add(const ComparisonLine& line) {
  APPEND();
  put_amount(*this, "LAMT", line.last_amount);
  put_amount(*this, "LTOTAMT", line.last_total);
  FIELDPUT(Usual("LACISNO"), Usual(util::pad_left(line.last_account, 7)));
  FIELDPUT(Usual("LSCHNO"), Usual(zero_padded(line.last_schedule)));
  FIELDPUT(Usual("LPART"), Usual(line.text));
  FIELDPUT(Usual("PART"), Usual(line.text));
  put_amount(*this, "AMT", line.amount);
  put_amount(*this, "TOTAMT", line.total);
  FIELDPUT(Usual("ACISNO"), Usual(util::pad_left(line.account, 7)));
  FIELDPUT(Usual("SCHNO"), Usual(zero_padded(line.schedule)));
  COMMITANDUNLOCK();
}

ComparisonLine BALANCESHEETSERVER::line() const {
  const Array row = current_row();
  ComparisonLine l;
  l.last_amount = amount_of(*this, row, "LAMT");
  l.last_total = amount_of(*this, row, "LTOTAMT");
  l.last_account = text_of(cell(*this, row, "LACISNO"));
  l.last_schedule = text_of(cell(*this, row, "LSCHNO"));
  l.text = text_of(cell(*this, row, "PART"));
  l.amount = amount_of(*this, row, "AMT");
  l.total = amount_of(*this, row, "TOTAMT");
  l.account = text_of(cell(*this, row, "ACISNO"));
  l.schedule = text_of(cell(*this, row, "SCHNO"));
  return l;
}

double amount_in(const ui::BARRAYSERVER& server, std::string_view column) {
  const Array row = server.current_row();
  const Amount a = amount_of(server, row, column);
  if (a.value) return *a.value;
  return util::read_number(a.text);
}

void register_statement_server_classes() {
  rt::register_class(SCACARRAYSERVER::klass());
  rt::register_class(BALANCESHEETSERVER::klass());
}

}  // namespace quim::accounting::finals
