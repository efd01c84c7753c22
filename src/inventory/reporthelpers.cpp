#include "inventory/reporthelpers.h"

#include <vector>

#include "data/inventory/stock/stockrules.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/transform.h"
#include "settings/constants.h"
#include "util/dates.h"
#include "util/strings.h"

namespace quim::inventory {

using data::DBFSERVER;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

// A standard function of the run time, with its own rules for padding,
// memo lines and date texts.
Usual standard(const char* name, std::initializer_list<Usual> args) {
  std::vector<Usual> a(args);
  const rt::FunctionInfo* f = rt::find_function(Symbol(name), rt::Trust::Program);
  return f->fn(std::span<Usual>(a.data(), a.size()));
}
std::string padl(const Usual& v, int width, const char* fill = " ") {
  return standard("PADL", {v, Usual(width), Usual(fill)}).str();
}
std::string padr(const Usual& v, int width) { return standard("PADR", {v, Usual(width)}).str(); }

double number(const Usual& v) { return v.is_number() ? v.as_double() : 0.0; }
std::string fmt(double v, std::string_view picture) { return rt::transform(Usual(v), picture); }

// A printer code of the printer-code object.
std::string code(rt::Object& font, const char* name) { return rt::text_or_empty(font.get(Symbol(name))); }

void qout(rt::Object& report, const std::string& line) { report.send(Symbol("QOUT"), {Usual(line)}); }
void qqout(rt::Object& report, const std::string& piece) { report.send(Symbol("QQOUT"), {Usual(piece)}); }

bool option(rt::Object& report, const char* name) {
  const Usual v = report.get(Symbol(name));
  return v.is_logic() && v.as_logic();
}
int width_of(rt::Object& report, const char* name) {
  return static_cast<int>(number(report.get(Symbol(name))));
}

constexpr const char* kRowPictures[9] = {
    "|9999999999",   "|999999999999", "|99999999999999", "|99999999999999", "|     9999999.99          ",
    "|999999999999", "|999999999999", "|999999999999",   "|999999999999"};

// A summary row: the label under its mark, then the nine numbers.
std::string summary_row(const std::string& mark, const Array& row) {
  std::string line = padr(Usual(mark + rt::text_or_empty(row.size() >= 1 ? row[1] : Usual())), 13);
  for (std::size_t i = 0; i < 9; ++i)
    line += fmt(row.size() >= i + 2 ? number(row[i + 2]) : 0.0, kRowPictures[i]);
  return line;
}

Array row_at(const Array& rows, std::size_t n) {
  return n >= 1 && n <= rows.size() && rows[n].is_array() ? rows[n].as_array() : Array{};
}

bool exactly_equal(const Usual& a, const Usual& b) {
  if (a.is_string() && b.is_string()) return a.str() == b.str();
  if (a.is_number() && b.is_number()) return a.as_double() == b.as_double();
  if (a.is_date() && b.is_date()) return a.as_date() == b.as_date();
  if (a.is_logic() && b.is_logic()) return a.as_logic() == b.as_logic();
  return a.is_nil() && b.is_nil();
}

}  // namespace

bool PRINTBOTTOM(rt::Object& report, rt::Object& font, const Array& rows, const Array& lines,
                 const ExpiredReturned& x) {
  const std::string compress = code(font, "COMPRESS");
  const std::string comp_off = code(font, "COMP_OFF");
  const std::size_t count = rows.size();
  std::size_t at = 1;
  if (count > at) {
    qout(report, compress + summary_row("(1) ", row_at(rows, 1)));
    ++at;
  }
  if (count > at) {
    qout(report, summary_row("(2) ", row_at(rows, at)));
    ++at;
  }
  if (count > at) {
    const Array one = row_at(rows, 1);
    const Array two = row_at(rows, 2);
    auto sum = [&](std::size_t i) {
      return (one.size() >= i ? number(one[i]) : 0.0) + (two.size() >= i ? number(two[i]) : 0.0);
    };
    Array total{Usual("TOTAL (1)+(2)")};
    for (std::size_t i = 2; i <= 10; ++i) total.add(Usual(sum(i)));
    total[6] = Usual(sum(4) == 0 ? 0.0 : sum(5) / sum(4) * 100);
    qout(report, summary_row("", total));
  }
  if (count > at) {
    qout(report, summary_row("(3) ", row_at(rows, at)));
    ++at;
  }
  if (count > at) {
    qout(report, summary_row("(4) ", row_at(rows, at)) + comp_off);
    ++at;
  }
  qout(report, compress + "EXP/RTD      |" + std::string(10, ' ') + fmt(-x.a1, "|999999999999") + "|" +
                   std::string(14, ' ') + fmt(-(x.a1 + x.a2), "|99999999999999") + "|" +
                   std::string(25, ' ') + "|" + std::string(12, ' ') + fmt(-x.a3, "|999999999999") + "|" +
                   std::string(12, ' ') + fmt(-(x.a3 + x.a4), "|999999999999") + comp_off);
  if (count >= at && at >= 1) {
    const Usual& closing = rows[at];
    const Usual first = closing.is_array() && !closing.as_array().empty() ? closing.as_array()[1] : closing;
    qout(report, rt::text_or_empty(first));
  }
  const std::string ul = code(font, "UL");
  const std::string ul_off = code(font, "UL_OFF");
  Array heading{
      Usual(compress + std::string(145, '_')),
      Usual(
          "|                    |        |         |              Current Month's Units                |    "
          "Current Cumm Units     | %    | Cumm.  | Trade |"),
      Usual("|     Product        | Packing|   QZV   "
            "|___________________________________________________|_______"
            "____________________|      |  LY    | Price |"),
      Usual(
          ul +
          "|                    |        |  Price  |    Target   |    Sales    | EXP/RTD |    Actual   |    "
          "Target   |    Sales    |Achi. | Units  |       |"),
      Usual("|        1           |    2   |    3    |      4      |      5      |    6    |      7      |   "
            "   8   "
            "   |      9      |  10  |   11   |   12  |" +
            ul_off + comp_off)};
  report.set(Symbol("HEADLINE"), Usual(heading));
  report.send(Symbol("PRINTHEADLINE"), {});
  for (std::size_t i = 1; i <= lines.size(); ++i) {
    if (!option(report, "CONTINUED")) break;
    qout(report, compress + rt::text_or_empty(lines[i]) + comp_off);
    data::inventory::process_pending_events();
  }
  return true;
}

bool PRINTDESC(rt::Object& report, std::string_view body, bool compress) {
  std::string on, off;
  if (compress) {
    const Usual font = report.get(Symbol("FONT"));
    if (font.is_object()) {
      on = code(*font.as_object(), "COMPRESS");
      off = code(*font.as_object(), "COMP_OFF");
    }
  }
  const Usual whole{std::string(body)};
  const auto count = static_cast<int>(number(standard("MLCOUNT", {whole, Usual(50)})));
  for (int n = 1; n <= count; ++n) {
    const std::string line = standard("MEMOLINE", {whole, Usual(50), Usual(n)}).str();
    if (util::trim(line).empty()) continue;
    qout(report, std::string(13, ' ') + on + line + off);
  }
  return true;
}

bool PRINTPFDTL(rt::Object& report, const ProfitLine& p) {
  report.send(Symbol("QOUT"), {});
  Array labels;
  Array values;
  if (p.total) {
    const int width = width_of(report, "BLWIDTH") + width_of(report, "DTWIDTH") +
                      width_of(report, "CUWIDTH") + width_of(report, "SNWIDTH");
    qqout(report, padl(p.series, width));
  } else {
    if (option(report, "PRINTBLNO")) {
      const std::string number_text = p.entry_no.is_number()
                                          ? std::to_string(static_cast<long long>(p.entry_no.as_double()))
                                          : rt::text_or_empty(p.entry_no);
      qqout(report, rt::text_or_empty(p.series) + "-" + padl(Usual(util::trim(number_text)), 6, "0") + " ");
    }
    if (option(report, "PRINTDT")) qqout(report, util::DTOC2(p.date) + " ");
    if (option(report, "PRINTCU")) {
      qqout(report, padr(Usual(p.customer), width_of(report, "CUWIDTH") - 1) + " ");
      labels.add(Usual(p.customer));
    }
    if (option(report, "PRINTSN")) {
      qqout(report, padr(Usual(p.salesman), width_of(report, "SNWIDTH") - 1) + " ");
      const std::string customer = option(report, "PRINTCU") ? util::trim(p.customer) : std::string();
      labels = Array{Usual(customer + "(" + util::trim(p.salesman) + ")")};
    }
  }
  auto amount = [&](const char* name, double v) {
    if (!option(report, name)) return;
    qqout(report, fmt(v, "99999999.99 "));
    values.add(Usual(v));
  };
  amount("PRINTBLVAL", p.bill);
  amount("PRINTSLVAL", p.sale);
  amount("PRINTCSVAL", p.cost);
  amount("PRINTMARGIN", p.sale - p.cost);
  if (option(report, "PRINTPERMARGIN")) {
    if (p.cost < 0.01)
      qqout(report, "NetRt.=0");
    else
      qqout(report, fmt(p.sale == 0 ? 0.0 : (p.sale - p.cost) * 100 / p.sale, "999.99 %"));
  }
  if (!labels.empty()) report.send(Symbol("GRAPHQOUT"), {Usual(labels), Usual(values)});
  return true;
}

std::string EPADL(const Usual& value, int width, const Usual& empty) {
  Usual v = value;
  if (v.empty()) v = empty.is_nil() ? Usual("-") : empty;
  return padl(v, width);
}

bool ZEROVAL(std::string_view t) {
  for (const char ch : t)
    if (ch >= '1' && ch <= '9') return false;
  return true;
}

int CHKMONTH(rt::Date date, std::optional<rt::Date> start) {
  const rt::Date from = start ? *start : util::working_dates().SDATE;
  return date.year() == from.year() ? date.month() : date.month() + 12;
}

Usual RATIOSCAN(const Array& pairs, const Usual& key) {
  for (std::size_t i = 1; i <= pairs.size(); ++i) {
    if (pairs[i].is_array()) {
      const Array& pair = pairs[i].as_array();
      if (!pair.empty() && exactly_equal(pair[1], key)) return pair.size() >= 2 ? pair[2] : Usual();
    }
    data::inventory::process_pending_events();
  }
  return Usual(0);
}

std::string GETPDDESC(DBFSERVER& descriptions, std::string_view code) {
  std::string description;
  const std::string wanted = util::trim(code);
  descriptions.SEEK(Usual(std::string(code)), Usual(true));
  while (!descriptions.EOF_() && util::trim(data::inventory::txt(descriptions, "PLPDCODE")) == wanted) {
    description += data::inventory::txt(descriptions, "PLPDDESC");
    descriptions.SKIP(1);
    data::inventory::process_pending_events();
  }
  return description;
}

double GETFQTY(DBFSERVER& free, std::string_view code, rt::Date date) {
  double total = 0;
  const std::string wanted = util::trim(code);
  free.SEEK(Usual(std::string(code)), Usual(true));
  while (!free.EOF_() && util::trim(data::inventory::txt(free, "FRPDCODE")) == wanted &&
         data::inventory::day(free, "FRDATE") <= date) {
    total += data::inventory::num(free, "FRQTY");
    free.SKIP(1);
    data::inventory::process_pending_events();
  }
  return total;
}

std::string EXPIRYPRINT(rt::Date date, int style) {
  const bool keeps_expiry = !settings::has_sysconst() || settings::sysconst().USEEXPIRY;
  if (date.empty() || !keeps_expiry) return std::string(style == 1 ? 6 : 5, ' ');
  const std::string shown = date.dtoc();
  if (style == 1) {
    const std::string month = standard("CMONTH", {Usual(date)}).str().substr(0, 3);
    return month + " " + shown.substr(shown.size() >= 2 ? shown.size() - 2 : 0);
  }
  return shown.size() > 3 ? shown.substr(3) : std::string();
}

}  // namespace quim::inventory
