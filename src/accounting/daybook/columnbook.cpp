#include "accounting/daybook/columnbook.h"

#include <cmath>
#include <stdexcept>

#include "accounting/books/amountcolumn.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/error_context.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/record.h"
#include "settings/globalvalues.h"
#include "ui/dialogs/paramwindow.h"
#include "util/dates.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::daybook {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using report::TBREPORTCOL;
using rt::Array;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {


std::string text_of(const Usual& v) { return v.is_string() ? v.str() : std::string(); }
bool logic_of(const Usual& v) { return v.is_logic() && v.as_logic(); }
long long_of(const Usual& v) { return v.is_number() ? static_cast<long>(v.as_long()) : 0; }
double number_of(const Usual& v) { return v.is_number() ? v.as_double() : 0.0; }

bool same_month(Date a, Date b) { return a.month() == b.month() && a.year() == b.year(); }

// A value is "listed" by the per-voucher block unless it is false or blank.
bool lists_voucher(const Usual& v) {
  if (v.is_logic()) return v.as_logic();
  if (v.is_nil()) return false;
  if (v.is_string()) return !util::trim(v.str()).empty();
  return true;
}

Usual date_cell() {
  return Usual(rt::make_block(
      [](std::span<const Usual> a) {
        const Usual v = rt::arg(a, 0);
        if (v.is_date()) return Usual(day_text(v.as_date()));
        return v.is_string() ? v : Usual(std::string());
      },
      "the date as Mmm dd"));
}

}  // namespace

// ============================================================ the engine

bool BK_PRINTCOLLINK::UPDATEVARS(const Usual& code, const Usual& name, const Usual& type, const Usual& series,
                                 const Usual& debit, const Usual& credit, const Usual& include_others,
                                 const Usual& ask, report::TBWINREPORT* r) {
  if (!r) {
    rt::ErrorInfo e = rt::fault(0, "BK_PRINTCOLLINK:UPDATEVARS: the report is not a TBWINREPORT", "UPDATEVARS");
    throw rt::RuntimeError(std::move(e));
  }
  MBKISNO = text_of(code);
  MBKNAME = centred_book_name(text_of(name));
  MBKTYPE = text_of(type);
  MBKLINK = book_series_list(util::trim(text_of(series)));
  MBKDRAMT = text_of(debit);
  MBKCRAMT = text_of(credit);
  LINCLUDEOTHERS = logic_of(include_others);
  LASKQUESTION = logic_of(ask);
  OREPORT = r;
  return true;
}

Array BK_PRINTCOLLINK::CAPTIONSTRARR(const std::string& heading, long width) const {
  const auto [first, second] = caption_lines(heading, width);
  return Array{Usual(first), Usual(second)};
}

std::string BK_PRINTCOLLINK::book_title() const {
  return "Day Book " + util::trim(MBKISNO) + " (" + util::trim(MBKNAME) + ")";
}

void BK_PRINTCOLLINK::block_failed(const std::string& what, const std::string& text, const std::string& why) const {
  rt::ErrorInfo e = rt::fault(0, book_title() + ": the " + what + " \"" + util::trim(text) + "\" " + why, "BK_PRINT");
  e.SUBSYSTEM = "QUIM";
  throw rt::RuntimeError(std::move(e));
}

Usual BK_PRINTCOLLINK::run_block(const std::string& what, const std::string& text,
                                 std::initializer_list<Usual> args) {
  const Usual v = compile_text(what, text);
  try {
    return v.is_block() ? v.eval(args) : v;
  } catch (const std::exception& ex) {
    block_failed(what, text, std::string("failed: ") + ex.what());
  }
}

Usual BK_PRINTCOLLINK::compile_text(const std::string& what, const std::string& text) {
  std::string why;
  std::optional<rt::Expression> e = rt::Expression::try_compile(util::trim(text), rt::Trust::User, &why);
  if (!e) block_failed(what, text, "could not be compiled: " + why);
  try {
    return e->eval();
  } catch (const std::exception& ex) {
    block_failed(what, text, std::string("failed: ") + ex.what());
  }
}

Usual BK_PRINTCOLLINK::block_value(DesignRow& row) {
  try {
    if (row.per_line) return row.per_line->eval();
    return row.condition.is_block() ? row.condition.eval({}) : row.condition;
  } catch (const std::exception& ex) {
    block_failed("column block of \"" + util::trim(row.heading) + "\"", row.text, std::string("failed: ") + ex.what());
  }
}

bool BK_PRINTCOLLINK::DEFINECOLUMNS() {
  report::TBWINREPORT& r = *OREPORT;
  r.CLEARCOLUMNLIST();
  ADESIGNROWS.clear();
  LSCHEDULEBOOK = false;
  OFIRSTCOL = nullptr;
  DATECOL = VHNOCOL = REFVHNOCOL = REFDTCOL = PARTCOL = DREFNOCOL = ACNAMECOL = STATIONCOL = NETAMTCOL = {};
  const bool bars = r.UNDERCHAR == "\xC4";
  if (bars) {
    VBARSYM = Symbol("VBAR");
    PLUSBARSYM = Symbol("PLUSBAR");
    TBARSYM = Symbol("TBAR");
    INVTBARSYM = Symbol("INVTBAR");
  } else {
    VBARSYM = PLUSBARSYM = TBARSYM = INVTBARSYM = Symbol("NONE");
  }

  Array info;
  {
    data::OpenedTable<data::accounting::BKTYPE> books(
        {.access = data::Access::ReadOnly, .order = Usual("BK_SR"), .optional = true});
    const Usual v = books ? books->BKTYPECOLINFO(MBKISNO) : Usual();
    if (!v.is_array() || v.as_array().size() < 25) {
      rt::ErrorInfo e = rt::fault(0, book_title() + ": the book's design is not in the day-book table", "BKTYPE");
      throw rt::RuntimeError(std::move(e));
    }
    info = v.as_array();
  }
  auto flag = [&](int i) { return logic_of(info[i]); };
  auto text = [&](int i) { return text_of(info[i]); };
  const bool prn_date = flag(1), prn_vno = flag(2), prn_refno = flag(3), prn_dref = flag(4);
  const std::string dref_heading = text(5);
  LPRINTACNAME = flag(6);
  LPRINTSTATION = flag(7);
  LPRINTNARR = flag(8);
  LPRINTNET = flag(9);
  LNETCRBRACKET = flag(10);
  const long net_width = std::max(3L, long_of(info[11]));
  const std::string net_heading = text(12), date_heading = text(13), vno_heading = text(14);
  const long station_width = std::max(1L, long_of(info[15]));
  const std::string ref_heading = text(16), ac_heading = text(17), st_heading = text(18), part_heading = text(19),
                    refdt_heading = text(20);
  const bool prn_refdt = flag(21);
  LNARRSEPARATE = flag(22);
  CPREBLOCK = text(23);
  CENDBLOCK = text(24);
  CRECBLOCK = text(25);

  const bool own_narration = LPRINTNARR && LNARRSEPARATE;
  const long account_width = (!LPRINTSTATION && LPRINTNARR && !LNARRSEPARATE) ? 40 : 30;
  NNARRWIDTH = own_narration ? 40 : account_width;

  auto column = [&](const char* name, const Usual& caption, rt::Ref<data::FIELDSPEC> spec, bool printable,
                    long alignment = 1, Symbol klass = {}) {
    TBREPORTCOL::Options o;
    o.alignment = alignment;
    o.font = Usual(Symbol("FONTNORMAL"));
    o.printable = Usual(printable);
    o.draw_bar = Usual(bars);
    return r.ADDCOLUMN(Symbol(name), caption, std::move(spec), o, klass);
  };
  auto two_lines = [](const std::string& h) { return Usual(Array{Usual(h), Usual(std::string())}); };
  const bool d = detail();
  {
    TBREPORTCOL::Options o;
    o.alignment = 1L;
    o.font = Usual(Symbol("FONTNORMAL"));
    o.printable = Usual(prn_date);
    o.draw_bar = Usual(bars);
    o.picture = date_cell();
    DATECOL = r.ADDCOLUMN(Symbol("DATECOL"), two_lines(d ? date_heading : std::string("Period")),
                          rt::make_ref<data::CHARACTERFS>(7), o);
  }
  VHNOCOL = column("VHNOCOL", two_lines(vno_heading), rt::make_ref<data::CHARACTERFS>(6), d && prn_vno);
  REFVHNOCOL = column("REFVHNOCOL", two_lines(ref_heading), rt::make_ref<data::CHARACTERFS>(10), d && prn_refno);
  {
    TBREPORTCOL::Options o;
    o.alignment = 1L;
    o.font = Usual(Symbol("FONTNORMAL"));
    o.printable = Usual(d && prn_refdt);
    o.draw_bar = Usual(bars);
    o.picture = date_cell();
    REFDTCOL = r.ADDCOLUMN(Symbol("REFDTCOL"), two_lines(refdt_heading), rt::make_ref<data::CHARACTERFS>(7), o);
  }
  if (own_narration)
    PARTCOL = column("PARTCOL", two_lines(part_heading), rt::make_ref<data::CHARACTERFS>(40), d);
  DREFNOCOL = column("DREFNOCOL", two_lines(dref_heading), rt::make_ref<data::CHARACTERFS>(10), d && prn_dref);
  ACNAMECOL =
      column("ACNAMECOL", two_lines(ac_heading), rt::make_ref<data::CHARACTERFS>(account_width), d && LPRINTACNAME);
  STATIONCOL = column("STATIONCOL", two_lines(st_heading), rt::make_ref<data::CHARACTERFS>(station_width),
                      d && LPRINTSTATION);
  if (!own_narration)
    PARTCOL = column("PARTCOL", two_lines(part_heading), rt::make_ref<data::CHARACTERFS>(40),
                     d && !LPRINTACNAME && LPRINTNARR);
  NETAMTCOL = column("NETAMTCOL", Usual(CAPTIONSTRARR(net_heading, net_width)),
                     rt::make_ref<data::NUMERICFS>(net_width, 2), LPRINTNET, 2, Symbol("BKAMTCOL"));
  if (auto* net = dynamic_cast<books::BKAMTCOL*>(NETAMTCOL.get())) {
    net->DRAMTFLAG = LNETCRBRACKET ? "Y" : "B";
    net->CRAMTFLAG = LNETCRBRACKET ? "B" : "Y";
  }

  {
    data::OpenedTable<data::accounting::BKDETAIL> rows(
        {.access = data::Access::ReadOnly, .order = Usual("BD_SR"), .optional = true});
    if (rows) {
      const std::string code = padded(MBKISNO, 2);
      for (rows->SEEK(Usual(code)); !rows->EOF_() && text_at(*rows, "BDBKISNO") == code; rows->SKIP(1)) {
        DesignRow row;
        row.column.type = util::trim(text_at(*rows, "BDTYPE"));
        row.column.account = util::trim(text_at(*rows, "BDACISNO"));
        row.column.schedule = static_cast<long>(number_at(*rows, "BDSCISNO"));
        row.column.debit_flag = util::trim(text_at(*rows, "BDDRFLAG"));
        row.column.credit_flag = util::trim(text_at(*rows, "BDCRFLAG"));
        const std::string condition = util::trim(text_at(*rows, "BDWCOND"));
        if (row.column.account.empty() && row.column.schedule == 0 && condition.empty()) continue;
        row.heading = text_at(*rows, "BDCOLDESC");
        row.width = std::max(1L, static_cast<long>(number_at(*rows, "BDCOLWIDTH")));
        row.column.block = row.column.type == "C";
        row.text = condition;
        if (!condition.empty()) {
          if (row.column.type == "C" && condition.front() != '{') {
            // A column expression without the block's braces is worked out
            // on each line, as its block would be.
            std::string why;
            row.per_line = rt::Expression::try_compile(condition, rt::Trust::User, &why);
            if (!row.per_line)
              block_failed("column block of \"" + util::trim(row.heading) + "\"", condition,
                           "could not be compiled: " + why);
          } else {
            row.condition = compile_text("column condition of \"" + util::trim(row.heading) + "\"", condition);
            if (row.column.type == "C" && !row.condition.is_block() && condition.front() == '{')
              block_failed("column block of \"" + util::trim(row.heading) + "\"", condition, "is not a code block");
          }
        }
        const std::string name = "Col" + std::to_string(r.column_count() + 1);
        const Usual caption(CAPTIONSTRARR(row.heading, row.width));
        if (condition.empty()) {
          row.col = column(name.c_str(), caption, rt::make_ref<data::NUMERICFS>(row.width, 2), true, 2,
                           Symbol("BKAMTCOL"));
          if (auto* a = dynamic_cast<books::BKAMTCOL*>(row.col.get())) {
            a->DRAMTFLAG = row.column.debit_flag;
            a->CRAMTFLAG = row.column.credit_flag;
            a->ZEROASDESH = true;
          }
        } else {
          row.col = column(name.c_str(), caption, rt::make_ref<data::CHARACTERFS>(row.width), true);
        }
        ADESIGNROWS.push_back(std::move(row));
      }
    }
  }
  std::vector<DesignColumn> design;
  for (const DesignRow& row : ADESIGNROWS) design.push_back(row.column);
  LSCHEDULEBOOK = takes_by_schedule(design);

  Symbol font("FONTNORMAL");
  if (r.COLSPRNWIDTH() > 80) {
    r.COLCOMPRESS(true);
    font = Symbol("FONTSMALL");
  }
  // The column list opens with the report's special-row column, then the
  // date column; the walk starts after the date.
  long after_date = 2;
  for (long i = 1; i <= r.column_count(); ++i)
    if (&r.column(i) == DATECOL.get()) after_date = i + 1;
  TBREPORTCOL* last = nullptr;
  for (long i = after_date; i <= r.column_count(); ++i) {
    TBREPORTCOL& c = r.column(i);
    c.FONTNAME = font;
    if (!c.LPRINTABLE) continue;
    if (!OFIRSTCOL) OFIRSTCOL = &c;
    last = &c;
  }
  if (last) last->LDRAWBAR = false;
  r.COLSPRNWIDTHRESET();
  r.RESETCAPTIONS();
  return true;
}

TBREPORTCOL* BK_PRINTCOLLINK::label_column() const {
  if (!detail() && DATECOL && DATECOL->LPRINTABLE) return DATECOL.get();
  return OFIRSTCOL;
}

void BK_PRINTCOLLINK::hz(Symbol kind) {
  OREPORT->QOUTHZLINE({}, {}, {}, {}, {}, Usual(kind));
}

// A total line: the label, the net amount and each design column's total
// at the level (day, month or run; "C" columns are never totalled and show
// their zero).
void BK_PRINTCOLLINK::print_line(const Usual& label, double net, double DesignRow::*level, bool label_in_date) {
  report::TBWINREPORT& r = *OREPORT;
  r.EMPTYALLCOLS();
  if (DATECOL) DATECOL->VALUE(Usual());
  TBREPORTCOL* at = label_in_date ? label_column() : OFIRSTCOL;
  if (at && !label.is_nil()) at->VALUE(label);
  NETAMTCOL->VALUE(Usual(net));
  if (level)
    for (DesignRow& row : ADESIGNROWS) row.col->VALUE(Usual(row.column.type == "C" ? 0.0 : row.*level));
  r.QOUTCOLS(Symbol("DATA"));
}

bool BK_PRINTCOLLINK::START() {
  report::TBWINREPORT& r = *OREPORT;
  DATEFROM = r.DATEFROM;
  DATEUPTO = r.DATEUPTO;
  if (!OFIRSTCOL) return r.STOPREPORT();
  MBKNAME = centred_book_name(MBKNAME);
  r.LPRINTLINE = false;
  r.REPONAME = util::trim(MBKNAME) + " (From " + DATEFROM.dtoc() + " Upto " + DATEUPTO.dtoc() + ")";
  if (!LASKQUESTION && r.LINECOUNT > 54) r.SKIPPAGE();

  data::OpenedTable<data::accounting::VHEADER> vouchers(
      {.access = data::Access::ReadOnly, .order = Usual("VH_SR"), .optional = true});
  data::OpenedTable<data::accounting::ACCOUNT> accounts(
      {.access = data::Access::ReadOnly, .order = Usual("AC_SR"), .optional = true});
  data::OpenedTable<data::accounting::GRLEDGER> ledger(
      {.access = data::Access::ReadOnly, .order = Usual("GL_DT"), .optional = true});
  rt::memvar::PrivateFrame privates;
  for (int i = 1; i <= 10; ++i) {
    const Symbol cargo("CARGO" + std::to_string(i));
    if (!rt::memvar::exists(cargo)) rt::memvar::declare_private(cargo);
  }
  auto object_of = [](rt::Object* o) { return o ? Usual(rt::Ref<rt::Object>(o)) : Usual(); };
  rt::memvar::declare_private(Symbol("VHTBL"), object_of(vouchers.get()));
  rt::memvar::declare_private(Symbol("ACCTBL"), object_of(accounts.get()));
  rt::memvar::declare_private(Symbol("GRTBL"), object_of(ledger.get()));

  const std::vector<std::string> units = series_units(MBKLINK);
  const bool one_series = MBKLINK.size() == 2 && units.size() == 1;
  if (ledger) {
    if (one_series) {
      ledger->SETORDER(Usual("GL_DT"));
      ledger->SEEK(Usual(series_key(units.front()) + DATEFROM.dtos()), Usual(true));
    } else {
      ledger->SETORDER(Usual("GL_DV"));
      ledger->SEEK(Usual(DATEFROM.dtos()), Usual(true));
    }
  }
  auto& gl = *ledger;
  auto settle = [&] {
    if (one_series) return;
    while (!gl.EOF_() && date_at(gl, "GLDATE") <= DATEUPTO && !book_takes_series(text_at(gl, "GLVTSERIES"), MBKLINK))
      gl.SKIP(1);
  };
  auto reading = [&] {
    if (!ledger || gl.EOF_() || !r.CONTINUED) return false;
    if (one_series && util::trim(text_at(gl, "GLVTSERIES")) != units.front()) return false;
    return date_at(gl, "GLDATE") <= DATEUPTO;
  };
  if (ledger) settle();

  if (r.LINECOUNT != 0) {
    const bool date = r.PRINTDATE, page = r.PRINTPAGE;
    r.PRINTDATE = r.PRINTPAGE = false;
    r.PRINTREPONAME();
    r.PRINTDATE = date;
    r.PRINTPAGE = page;
    r.PRINTHEADLINE_();
  } else {
    r.PRINTHEADING();
  }
  if (!util::trim(CPREBLOCK).empty()) run_block("block before the book", CPREBLOCK, {Usual(MBKNAME), Usual(MBKISNO)});

  std::vector<DesignColumn> design;
  for (const DesignRow& row : ADESIGNROWS) design.push_back(row.column);
  Totals day_net, month_net, run_net;
  const bool months_differ = !same_month(DATEFROM, DATEUPTO);
  std::string current_account;
  auto seek_account = [&](const std::string& code) {
    if (!accounts || code == current_account) return;
    accounts->SEEK(Usual(padded(code, 7)));
    current_account = code;
  };
  auto account_text = [&](const char* field) {
    return accounts && !accounts->EOF_() ? text_at(*accounts, field) : std::string();
  };
  rt::RecordScope on_ledger(ledger ? gl.record_source() : rt::current_record());

  while (reading()) {
    const Date month_date = date_at(gl, "GLDATE");
    month_net = {};
    for (DesignRow& row : ADESIGNROWS) row.month = 0;
    while (reading() && same_month(date_at(gl, "GLDATE"), month_date)) {
      const Date day = date_at(gl, "GLDATE");
      day_net = {};
      for (DesignRow& row : ADESIGNROWS) row.day = 0;
      while (reading() && date_at(gl, "GLDATE") == day) {
        if (MPAGEBREAK && r.LINECOUNT == 0) r.PRINTHEADING();
        const Date vdate = day;
        const std::string vno = text_at(gl, "GLVHNO");
        const std::string series = text_at(gl, "GLVTSERIES");
        std::string refvno;
        Date refdate;
        if (vouchers && vouchers->SEEK(Usual(series + vno)) && text_at(*vouchers, "VHVTSERIES") == series &&
            text_at(*vouchers, "VHNO") == vno) {
          refvno = text_at(*vouchers, "VHREFVNO");
          refdate = date_at(*vouchers, "VHREFDATE");
        }
        bool listed = true;
        if (!util::trim(CRECBLOCK).empty())
          listed = lists_voucher(run_block("block of each voucher", CRECBLOCK, {Usual(series), Usual(vno)}));
        std::vector<BookLine> lines;
        while (!gl.EOF_() && text_at(gl, "GLVHNO") == vno && text_at(gl, "GLVTSERIES") == series) {
          const std::string code = util::trim(text_at(gl, "GLACISNO"));
          seek_account(code);
          BookLine line;
          line.account = code;
          line.schedule = accounts && !accounts->EOF_() ? static_cast<long>(number_at(*accounts, "ACSCISNO")) : 0;
          line.amount = number_at(gl, "GLAMOUNT");
          line.narration = gl.GLNARRATION();
          line.reference = text_at(gl, "GLREFVNO");
          line.block_values.resize(ADESIGNROWS.size());
          for (std::size_t i = 0; i < ADESIGNROWS.size(); ++i)
            if (ADESIGNROWS[i].column.type == "C") line.block_values[i] = block_value(ADESIGNROWS[i]);
          lines.push_back(std::move(line));
          gl.SKIP(1);
        }
        settle();
        if (!listed) continue;
        const VoucherSums sums = sum_voucher(design, lines, LSCHEDULEBOOK, LPRINTACNAME, LINCLUDEOTHERS);
        if (!sums.matched) continue;
        NETAMTCOL->VALUE(Usual(0.0));
        for (std::size_t n = 0; n < sums.rows.size(); ++n) {
          const RowEntry& row = sums.rows[n];
          const bool last = n + 1 == sums.rows.size();
          if (detail()) {
            if (n == 0) {
              DATECOL->VALUE(Usual(vdate));
              VHNOCOL->VALUE(Usual(shown_voucher_number(MBKLINK, series, vno)));
              REFVHNOCOL->VALUE(Usual(refvno));
              REFDTCOL->VALUE(refdate.empty() ? Usual(std::string()) : Usual(refdate));
            }
            PARTCOL->VALUE(Usual(util::NMEMOLINE(row.narration, static_cast<int>(NNARRWIDTH), 1)));
            DREFNOCOL->VALUE(Usual(row.reference));
            if (LPRINTACNAME) {
              seek_account(util::trim(row.account));
              ACNAMECOL->VALUE(Usual(account_text("ACPNAME")));
              STATIONCOL->VALUE(Usual(account_text("ACSTATION")));
            }
            NETAMTCOL->VALUE(Usual(number_of(NETAMTCOL->VALUE()) + row.amount));
          }
          Totals* parts[] = {&day_net, &month_net, &run_net};
          for (Totals* t : parts) {
            if (bracketed_net(row.amount, LNETCRBRACKET, sums.rows.size()))
              t->bracketed += row.amount;
            else
              t->normal += row.amount;
          }
          for (std::size_t i = 0; i < ADESIGNROWS.size(); ++i) {
            DesignRow& d = ADESIGNROWS[i];
            if (last) {
              if (detail())
                d.col->VALUE(d.column.type == "C" ? sums.block_values[i] : Usual(sums.amounts[i]));
              if (d.column.type != "C") {
                d.run += sums.amounts[i];
                d.month += sums.amounts[i];
                d.day += sums.amounts[i];
              }
            } else if (detail()) {
              d.col->VALUE(Usual());
            }
          }
          if (!detail()) continue;
          r.CHECKINGPAGESTOP();
          r.QOUTCOLS(Symbol("DATA"));
          r.EMPTYALLCOLS();
          if (LPRINTNARR) {
            const int w = static_cast<int>(NNARRWIDTH);
            const bool own = LNARRSEPARATE;
            for (int line = own || !LPRINTACNAME ? 2 : 1;; ++line) {
              const std::string l = util::NMEMOLINE(row.narration, w, line);
              if (l.empty()) break;
              if (util::trim(l).empty()) continue;
              (own || !LPRINTACNAME ? PARTCOL : ACNAMECOL)->VALUE(Usual(l));
              r.QOUTCOLS(Symbol("DATA"));
            }
          }
          if (util::trim(r.PRINTMODE) != "S") r.EMPTYALLCOLS();
          r.CHECKINGPAGESTART();
          r.CHECKPAGE();
        }
      }
      if (MBKMODE == 2) {
        if (std::fabs(day_net.normal + day_net.bracketed) > money::kTolerance) {
          r.EMPTYALLCOLS();
          DATECOL->VALUE(Usual(util::DTWORDS(day).substr(0, 6)));
          NETAMTCOL->VALUE(Usual(day_net.normal + day_net.bracketed));
          for (DesignRow& d : ADESIGNROWS) d.col->VALUE(Usual(d.column.type == "C" ? 0.0 : d.day));
          r.QOUTCOLS(Symbol("DATA"));
        }
      } else if (detail() && MPAGEBREAK) {
        report::PageChecksOff one_page(r);
        hz(PLUSBARSYM);
        if (run_net.bracketed != 0 && LPRINTNET) print_line(Usual("Total"), day_net.bracketed, nullptr, false);
        if (day_net.normal != 0) {
          print_line(Usual(), day_net.normal, &DesignRow::day, false);
          if (months_differ) hz(PLUSBARSYM);
          r.PAGEBREAK();
        }
      }
    }
    r.EMPTYALLCOLS();
    const Usual label(month_label(month_date));
    if (detail() && !MPAGEBREAK) {
      report::PageChecksOff one_page(r);
      hz(PLUSBARSYM);
      if (run_net.bracketed != 0 && LPRINTNET) print_line(Usual("Total"), month_net.bracketed, nullptr, false);
      print_line(label, month_net.normal, &DesignRow::month, false);
      if (months_differ) hz(PLUSBARSYM);
    } else if (!detail()) {
      report::PageChecksOff one_page(r);
      if (MBKMODE == 2) hz(PLUSBARSYM);
      print_line(label, month_net.normal + month_net.bracketed, &DesignRow::month, true);
      if (MBKMODE == 2 && months_differ) hz(PLUSBARSYM);
    }
  }
  {
    report::PageChecksOff one_page(r);
    if (!MPAGEBREAK && months_differ) {
      if (MBKMODE == 3) hz(PLUSBARSYM);
      if (detail() && run_net.bracketed != 0 && LPRINTNET)
        print_line(Usual("Grand"), run_net.bracketed, nullptr, false);
      print_line(Usual("Total"), detail() ? run_net.normal : run_net.normal + run_net.bracketed, &DesignRow::run,
                 !detail());
    }
    hz(Symbol("INVTBAR"));
  }
  if (MPAGEBREAK && r.LINECOUNT == 0) r.CLEARCOLUMNLIST();
  if (!util::trim(CENDBLOCK).empty()) run_block("block after the book", CENDBLOCK, {Usual(MBKNAME), Usual(MBKISNO)});
  if (MPRINTBILLNO) bill_list();
  r.PRINTOFF(false, {}, false);
  return true;
}

void BK_PRINTCOLLINK::bill_list() {
  data::OpenedTable<data::accounting::GRLEDGER> bills(
      {.access = data::Access::ReadOnly, .order = Usual("GL_SR"), .optional = true});
  if (!bills) return;
  std::string version;
  const Usual app = settings::global_value("APPID");
  if (app.is_object() && app.as_object()->has_access(Symbol("CVERSION")))
    version = util::trim(text_of(app.as_object()->get(Symbol("CVERSION"))));
  const std::string kinds = !version.empty() && version.front() == 'C' ? "SI" : "CSAO";
  std::vector<BillLine> lines;
  for (bills->GOTOP(); !bills->EOF_(); bills->SKIP(1)) {
    const std::string reference = text_at(*bills, "GLREFVNO");
    const Date d = date_at(*bills, "GLDATE");
    const std::string series = text_at(*bills, "GLVTSERIES");
    if (util::trim(reference).empty() || d < DATEFROM || d > DATEUPTO) continue;
    if (series.size() < 2 || kinds.find(series[1]) == std::string::npos) continue;
    lines.push_back({series, reference});
  }
  for (const std::string& row : bill_list_rows(lines)) OREPORT->QOUTROW(Usual(row));
}

const rt::ClassInfo& BK_PRINTCOLLINK::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> BK_PRINTCOLLINK& { return static_cast<BK_PRINTCOLLINK&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("BK_PRINTCOLLINK")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<BK_PRINTCOLLINK>()); })
          .method("UPDATEVARS",
                  [self](rt::Object& o, Args a) {
                    const Usual rep = rt::arg(a, 8);
                    auto* r = rep.is_object() ? dynamic_cast<report::TBWINREPORT*>(rep.as_object().get()) : nullptr;
                    return Usual(self(o).UPDATEVARS(rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2), rt::arg(a, 3),
                                                    rt::arg(a, 4), rt::arg(a, 5), rt::arg(a, 6), rt::arg(a, 7), r));
                  })
          .method("CAPTIONSTRARR",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).CAPTIONSTRARR(text_of(rt::arg(a, 0)), long_of(rt::arg(a, 1))));
                  })
          .method("DEFINECOLUMNS", [self](rt::Object& o, Args) { return Usual(self(o).DEFINECOLUMNS()); })
          .method("START", [self](rt::Object& o, Args) { return Usual(self(o).START()); })
          .ivar("MBKMODE", [self](rt::Object& o) { return Usual(self(o).MBKMODE); },
                [self](rt::Object& o, const Usual& v) { self(o).MBKMODE = v.is_number() ? v.as_long() : 1; })
          .ivar("DATEFROM", [self](rt::Object& o) { return Usual(self(o).DATEFROM); },
                [self](rt::Object& o, const Usual& v) { self(o).DATEFROM = v.is_date() ? v.as_date() : Date(); })
          .ivar("DATEUPTO", [self](rt::Object& o) { return Usual(self(o).DATEUPTO); },
                [self](rt::Object& o, const Usual& v) { self(o).DATEUPTO = v.is_date() ? v.as_date() : Date(); })
          .ivar("MPAGEBREAK", [self](rt::Object& o) { return Usual(self(o).MPAGEBREAK); },
                [self](rt::Object& o, const Usual& v) { self(o).MPAGEBREAK = logic_of(v); })
          .ivar("MPRINTBILLNO", [self](rt::Object& o) { return Usual(self(o).MPRINTBILLNO); },
                [self](rt::Object& o, const Usual& v) { self(o).MPRINTBILLNO = logic_of(v); })
          .ivar("CARGO1", [self](rt::Object& o) { return self(o).CARGO1; },
                [self](rt::Object& o, const Usual& v) { self(o).CARGO1 = v; })
          .ivar("CARGO2", [self](rt::Object& o) { return self(o).CARGO2; },
                [self](rt::Object& o, const Usual& v) { self(o).CARGO2 = v; })
          .ivar("CARGO3", [self](rt::Object& o) { return self(o).CARGO3; },
                [self](rt::Object& o, const Usual& v) { self(o).CARGO3 = v; });
  return c;
}

// ============================================================ the report

namespace {
const Symbol kMode("MBKMODE");
const Symbol kDetail("MDETAIL");
const Symbol kDaily("MDSUMMARY");
const Symbol kMonthly("MMSUMMARY");
const Symbol kPageBreak("MPAGEBREAK");
const Symbol kBills("MPRINTBILLNO");
Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }
}  // namespace

bool BK_PRINTCOL::EXPOSE_BOOK(const Usual& code, const Usual& name, const Usual& type, const Usual& series,
                              const Usual& debit, const Usual& credit, const Usual& include_others,
                              const Usual& ask) {
  BK_PRINTCOLLINK_ = rt::make_ref<BK_PRINTCOLLINK>();
  BK_PRINTCOLLINK_->UPDATEVARS(code, name, type, series, debit, credit, include_others, ask, this);
  return report::TBWINREPORT::EXPOSE(Usual(centred_book_name(text_of(name))), {}, Usual("Day Books (Report)"));
}

bool BK_PRINTCOL::DRAWWINDOW(const Usual& row, const Usual& col) {
  LGETDATERANGE = true;
  const long mode = BK_PRINTCOLLINK_ ? BK_PRINTCOLLINK_->MBKMODE : 1;
  const bool page_break = BK_PRINTCOLLINK_ && BK_PRINTCOLLINK_->MPAGEBREAK;
  const bool bills = BK_PRINTCOLLINK_ && BK_PRINTCOLLINK_->MPRINTBILLNO;
  const Usual logic = spec(rt::make_ref<data::LOGICALFS>());
  const double r = 1;
  ADDPARAM(r + 1, 2, "Detail", 6, kDetail, 2, Usual(mode == 1), logic, Symbol("TBRADIOBUTTON"), {}, {}, {}, {},
           Usual("Report Parameters, Report Type"));
  ADDPARAM(r + 1, 9, "Daily Summary", 13, kDaily, 2, Usual(mode == 2), logic, Symbol("TBRADIOBUTTON"), {}, {}, {}, {},
           Usual("Report Parameters, Report Type"));
  ADDPARAM(r + 1, 23, "Monthly Summary", 14, kMonthly, 2, Usual(mode == 3), logic, Symbol("TBRADIOBUTTON"), {}, {},
           {}, {}, Usual("Report Parameters, Report Type"));
  ADDPARAM(r, 2, "Print", 5, kMode, 32, Usual(mode), spec(rt::make_ref<data::NUMERIC1>()),
           Symbol("TBRADIOBUTTONGROUP"), Usual(Array{1L, 2L, 3L}), Usual(1L));
  // The captions take their whole text: the page-skip box is wider than
  // the room a shorter caption would leave before the bill-number box.
  ADDPARAM(r + 2, 2, "Page Skip After Each Date", 25, kPageBreak, 1, Usual(page_break), logic, Symbol("TBCHECKBOX"),
           {}, {}, {}, {}, Usual("Report Parameters, Page Skip on Each Date"));
  ADDPARAM(r + 2, 31, "Print Bill No.", 14, kBills, 1, Usual(bills), logic, Symbol("TBCHECKBOX"));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool BK_PRINTCOL::BUTTONCLICK(gui::Control* control, ui::ParamWindowBase* window) {
  if (control) {
    const Symbol name = control->name();
    gui::Control* skip = GETCONTROL(kPageBreak);
    if (name == kDetail && skip) {
      skip->set_enabled(true);
    } else if ((name == kDaily || name == kMonthly) && skip) {
      skip->set_value(Usual(false));
      skip->set_enabled(false);
    }
  }
  return report::TBWINREPORT::BUTTONCLICK(control, window);
}

Usual BK_PRINTCOL::UPDATEPARAM(ui::ParamWindowBase* window) {
  if (BK_PRINTCOLLINK_) {
    const Usual mode = GETPARAMVALUE(kMode);
    long m = mode.is_number() ? mode.as_long() : 1;
    if (logic_of(GETPARAMVALUE(kDaily))) m = 2;
    if (logic_of(GETPARAMVALUE(kMonthly))) m = 3;
    if (logic_of(GETPARAMVALUE(kDetail))) m = 1;
    BK_PRINTCOLLINK_->MBKMODE = m >= 1 && m <= 3 ? m : 1;
    BK_PRINTCOLLINK_->MPAGEBREAK = BK_PRINTCOLLINK_->MBKMODE == 1 && logic_of(GETPARAMVALUE(kPageBreak));
    BK_PRINTCOLLINK_->MPRINTBILLNO = logic_of(GETPARAMVALUE(kBills));
  }
  const Usual ok = report::TBWINREPORT::UPDATEPARAM(window);
  if (BK_PRINTCOLLINK_ && rt::Usual(ok).is_logic() && ok.as_logic()) {
    BK_PRINTCOLLINK_->DATEFROM = DATEFROM;
    BK_PRINTCOLLINK_->DATEUPTO = DATEUPTO;
  }
  return ok;
}

bool BK_PRINTCOL::DEFINECOLUMNS() {
  if (BK_PRINTCOLLINK_) BK_PRINTCOLLINK_->DEFINECOLUMNS();
  return report::TBWINREPORT::DEFINECOLUMNS();
}

bool BK_PRINTCOL::START() {
  if (!BK_PRINTCOLLINK_) return STOPREPORT();
  rt::memvar::PrivateFrame privates;
  for (int i = 1; i <= 10; ++i) rt::memvar::declare_private(Symbol("CARGO" + std::to_string(i)));
  for (const char* n : {"VHTBL", "ACCTBL", "GRTBL"}) rt::memvar::declare_private(Symbol(n));
  return BK_PRINTCOLLINK_->START();
}

const rt::ClassInfo& BK_PRINTCOL::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> BK_PRINTCOL& { return static_cast<BK_PRINTCOL&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("BK_PRINTCOL", &report::TBWINREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<BK_PRINTCOL>()); })
          .method("EXPOSE",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).EXPOSE_BOOK(rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2), rt::arg(a, 3),
                                                     rt::arg(a, 4), rt::arg(a, 5), rt::arg(a, 6), rt::arg(a, 7)));
                  })
          .access("BK_PRINTCOLLINK", [self](rt::Object& o) {
            return self(o).BK_PRINTCOLLINK_ ? Usual(rt::Ref<rt::Object>(self(o).BK_PRINTCOLLINK_.get())) : Usual();
          });
  return c;
}

void register_column_book_classes() {
  rt::register_class(BK_PRINTCOLLINK::klass());
  rt::register_class(BK_PRINTCOL::klass());
}

}  // namespace quim::accounting::daybook
