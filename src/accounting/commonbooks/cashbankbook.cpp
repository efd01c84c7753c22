#include "accounting/commonbooks/cashbankbook.h"

#include <algorithm>
#include <cmath>

#include "accounting/commonbooks/booktext.h"
#include "accounting/lookups.h"
#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "platform/runtime/error.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramwindow.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/savedparams.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::commonbooks {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

const char* const kCodeFields[kMostMasters] = {"MACISNO1", "MACISNO2", "MACISNO3", "MACISNO4"};
const char* const kFlagFields[] = {"LPRINTVN", "LPAGESKIP", "LPRINTRCSUM", "LPRINTSBSUM"};

using money::round2;
bool blank(const std::string& s) { return util::trim(s).empty(); }
bool logic(const Usual& v) { return v.is_logic() && v.as_logic(); }
std::string text(const Usual& v) { return v.is_string() ? v.str() : std::string(); }

using LineData = LedgerLineFields;

LineData current_line(data::accounting::GRLEDGER& l) {
  return {date_at(l, "GLDATE"),          padded(text_at(l, "GLVTSERIES"), 3), padded(text_at(l, "GLVHNO"), 6),
          text_at(l, "GLREFVNO"),        padded(text_at(l, "GLISNO"), 2),     padded(text_at(l, "GLACISNO"), 7),
          number_at(l, "GLAMOUNT")};
}

DayLine day_line(int position, const LineData& from, const std::string& series, const std::string& number,
                 const std::string& particulars, double amount, const std::string& narration) {
  DayLine d;
  d.position = position;
  d.date = from.date;
  d.series = series;
  d.number = number;
  d.reference = from.reference;
  d.item = from.item;
  d.particulars = particulars;
  d.amount = amount;
  d.narration = util::rtrim(narration);
  return d;
}

// A balance or a summary: the date being printed, no voucher.
DayLine book_line(int position, Date day, const std::string& series, const std::string& particulars, double amount) {
  DayLine d;
  d.position = position;
  d.date = day;
  d.series = series;
  d.number = std::string(6, ' ');
  d.reference = std::string(10, ' ');
  d.item = std::string(2, ' ');
  d.particulars = particulars;
  d.amount = amount;
  return d;
}

}  // namespace

// ---------------------------------------------------------------- rules

std::optional<MasterRefusal> master_accounts_refusal(const std::array<std::string, kMostMasters>& codes) {
  if (blank(codes[0])) return MasterRefusal{1, "Blank Master A/c 1"};
  if (blank(codes[1]) && (!blank(codes[2]) || !blank(codes[3]))) return MasterRefusal{2, "Blank Master A/c 2"};
  if (blank(codes[2]) && !blank(codes[3])) return MasterRefusal{3, "Blank Master A/c 3"};
  for (int n = 1; n < kMostMasters; ++n) {
    if (blank(codes[n])) continue;
    for (int m = 0; m < n; ++m)
      if (util::trim(codes[m]) == util::trim(codes[n]))
        return MasterRefusal{n + 1, "Master A/c " + std::to_string(n + 1) + " Repeated"};
  }
  return std::nullopt;
}

long particulars_width(int filled, long printer_columns) { return filled == 1 && printer_columns > 80 ? 47 : 36; }

std::string DayLine::sort_key() const { return series + number + item + std::to_string(position); }

// ---------------------------------------------------------------- the reader

CashBankReader::CashBankReader(data::accounting::ACCOUNT& accounts, data::accounting::GRLEDGER& ledger,
                               data::accounting::VHEADER& headers, CashBankOptions options,
                               const std::vector<std::string>& codes, Date from, Date upto)
    : accounts_(accounts), ledger_(ledger), headers_(headers), options_(std::move(options)), upto_(upto),
      current_(from - 1) {
  options_.cash = padded(options_.cash, 7);
  ledger_.SETORDER(Usual("GL_AC"));
  for (const std::string& c : codes) {
    MasterAccount m;
    m.code = padded(util::trim(c), 7);
    double opening = 0;
    {
      util::PreservedServer keep(accounts_);
      accounts_.SETORDER(Usual("AC_SR"));
      if (accounts_.SEEK(Usual(m.code))) opening = number_at(accounts_, "ACOPBAL");
    }
    m.balance = round2(ledger_.GETREPBAL(m.code, from - 1) + opening);
    masters_.push_back(m);
  }
}

Date CashBankReader::date_after(Date after) {
  Date best;
  ledger_.SETORDER(Usual("GL_AC"));
  for (const MasterAccount& m : masters_) {
    ledger_.SEEK(Usual(m.code + (after + 1).dtos()), Usual(true));
    if (ledger_.EOF_() || padded(text_at(ledger_, "GLACISNO"), 7) != m.code) continue;
    const Date d = date_at(ledger_, "GLDATE");
    if (!d.empty() && (best.empty() || d < best)) best = d;
  }
  if (!best.empty() && best > upto_) best = Date();
  return best;
}

void CashBankReader::place(const DayLine& line, CashBankDay& out) {
  (line.amount < 0 ? out.left : out.right).push_back(line);
}

bool CashBankReader::next(CashBankDay& out) {
  const Date day = date_after(current_);
  if (day.empty()) return false;
  current_ = day;
  out.day = day;
  out.left.clear();
  out.right.clear();
  const double eps = options_.epsilon;
  for (std::size_t i = 0; i < masters_.size(); ++i)
    if (std::fabs(masters_[i].balance) >= eps)
      place(book_line(static_cast<int>(i) + 1, day, "  ", padded("Balance b/f", 30), masters_[i].balance), out);
  for (std::size_t i = 0; i < masters_.size(); ++i) master_lines(static_cast<int>(i) + 1, day, out);
  auto by_key = [](const DayLine& a, const DayLine& b) { return a.sort_key() < b.sort_key(); };
  std::stable_sort(out.left.begin(), out.left.end(), by_key);
  std::stable_sort(out.right.begin(), out.right.end(), by_key);
  for (std::size_t i = 0; i < masters_.size(); ++i) {
    const double b = masters_[i].balance;
    if (std::fabs(b) < eps) continue;
    const DayLine c = book_line(static_cast<int>(i) + 1, day, " .", padded("Balance c/f", 30), std::fabs(b));
    (b < 0 ? out.right : out.left).push_back(c);
  }
  return true;
}

std::string CashBankReader::particulars_of(const std::string& code) {
  auto it = particulars_.find(code);
  if (it != particulars_.end()) return it->second;
  std::string name = " ";
  {
    util::PreservedServer keep(accounts_);
    accounts_.SETORDER(Usual("AC_SR"));
    if (accounts_.SEEK(Usual(padded(code, 7))))
      name = util::trim(text_at(accounts_, "ACPNAME")) + " " + util::trim(text_at(accounts_, "ACSTATION"));
  }
  name = padded(name, static_cast<std::size_t>(options_.desc_width));
  particulars_[code] = name;
  return name;
}

std::string CashBankReader::voucher_type_text(const std::string& series, const std::string& reference) {
  auto it = type_names_.find(series);
  if (it == type_names_.end()) it = type_names_.emplace(series, util::trim(VNTYPENAME(series))).first;
  return padded(it->second + " " + util::trim(reference), 30);
}

bool CashBankReader::has_header(const std::string& series) {
  auto it = headers_seen_.find(series);
  if (it != headers_seen_.end()) return it->second;
  bool found = false;
  {
    util::PreservedServer keep(headers_);
    headers_.SETORDER(Usual("VH_SR"));
    found = headers_.SEEK(Usual(series)) && padded(text_at(headers_, "VHVTSERIES"), 3) == series;
  }
  headers_seen_[series] = found;
  return found;
}

void CashBankReader::master_lines(int position, Date day, CashBankDay& out) {
  MasterAccount& master = masters_[static_cast<std::size_t>(position - 1)];
  const bool is_cash = master.code == options_.cash;
  double receipts = 0, wholesale = 0;
  std::string last_series;
  ledger_.SETORDER(Usual("GL_AC"));
  ledger_.SEEK(Usual(master.code + day.dtos()), Usual(true));
  while (!ledger_.EOF_() && padded(text_at(ledger_, "GLACISNO"), 7) == master.code &&
         date_at(ledger_, "GLDATE") == day) {
    const LineData line = current_line(ledger_);
    const bool cash_book = line.series == kCashBookSeries;
    if (line.amount == 0 || (line.number[0] == ' ' && !cash_book)) {
      ledger_.SKIP(1);
      continue;
    }
    master.balance = round2(master.balance + line.amount);
    last_series = line.series;
    const std::int64_t recno = ledger_.RECNO();
    const std::string narration = ledger_.GLNARRATION();
    const std::string trimmed = util::trim(line.series);
    if (cash_book) {
      // The other line of the pair, within the voucher: before the cash
      // account's line, after the other account's.
      ledger_.SETORDER(Usual("GL_SR"));
      bool found = false;
      if (ledger_.SEEK(Usual(line.series + line.number + line.item))) {
        ledger_.SKIP(is_cash ? -1 : 1);
        found = !ledger_.EOF_() && !ledger_.BOF() && padded(text_at(ledger_, "GLVTSERIES"), 3) == line.series &&
                padded(text_at(ledger_, "GLVHNO"), 6) == line.number;
      }
      if (found) {
        const LineData contra = current_line(ledger_);
        place(day_line(position, contra, line.series, line.number, particulars_of(contra.account), line.amount,
                       narration),
              out);
      } else {
        place(day_line(position, line, line.series, line.number,
                       std::string(static_cast<std::size_t>(options_.desc_width), ' '), line.amount, narration),
              out);
      }
    } else if (options_.receipts_summary && trimmed == "Rc") {
      receipts += line.amount;
    } else if (options_.wholesale_summary && line.series[1] == 'C' && trimmed != "RC") {
      wholesale += line.amount;
    } else {
      split_voucher(position, line, narration, out);
    }
    ledger_.SETORDER(Usual("GL_AC"));
    ledger_.GOTO(recno);
    ledger_.SKIP(1);
  }
  if (std::fabs(receipts) >= options_.epsilon)
    place(book_line(position, day, last_series, is_cash ? "Cash Receipts" : "Cheques/DD Received", round2(receipts)),
          out);
  if (std::fabs(wholesale) >= options_.epsilon)
    place(book_line(position, day, last_series, is_cash ? "WholeSale Invoice" : "Sale", round2(wholesale)), out);
}

void CashBankReader::split_voucher(int position, const LineData& master_line, const std::string& narration,
                                   CashBankDay& out) {
  const std::string& code = masters_[static_cast<std::size_t>(position - 1)].code;
  const std::string& series = master_line.series;
  const std::string& number = master_line.number;
  const double amount = master_line.amount;
  ledger_.SETORDER(Usual("GL_SR"));
  auto in_voucher = [&] {
    return !ledger_.EOF_() && padded(text_at(ledger_, "GLVTSERIES"), 3) == series &&
           padded(text_at(ledger_, "GLVHNO"), 6) == number;
  };
  bool other_on_side = !has_header(series);
  int contras = 0;
  bool small = false;
  ledger_.SEEK(Usual(series + number), Usual(true));
  for (; in_voucher(); ledger_.SKIP(1)) {
    const LineData l = current_line(ledger_);
    if (l.amount * amount >= 0) {
      if (l.account != code) other_on_side = true;
    } else {
      ++contras;
    }
    if (std::fabs(l.amount) < 1.00) small = true;
    if ((other_on_side && contras > 1) || small) {
      place(day_line(position, l, series, number, voucher_type_text(series, l.reference), amount, std::string()), out);
      return;
    }
  }
  double remaining = amount;
  if (!other_on_side || contras == 1) {
    ledger_.SEEK(Usual(series + number), Usual(true));
    for (; money::significant(remaining) && in_voucher(); ledger_.SKIP(1)) {
      const LineData l = current_line(ledger_);
      if (l.amount * amount >= 0) continue;
      const double part = std::copysign(std::min(std::fabs(remaining), std::fabs(l.amount)), amount);
      const std::string note = std::fabs(l.amount) <= std::fabs(amount) ? ledger_.GLNARRATION() : narration;
      place(day_line(position, l, series, number, particulars_of(l.account), part, note), out);
      remaining = round2(remaining - part);
    }
  }
  // What no contra line covers still moved the balance: it prints as the
  // voucher's own line, so that the book's columns add up to its balances.
  if (money::significant(remaining))
    place(day_line(position, master_line, series, number, voucher_type_text(series, master_line.reference), remaining,
                   std::string()),
          out);
}

// ---------------------------------------------------------------- rows

std::vector<BookRow> book_rows(const CashBankDay& day, bool print_vno, std::size_t desc_width) {
  std::vector<BookRow> rows;
  std::size_t l = 0, r = 0;
  auto fill = [print_vno](HalfRow& half, const std::vector<DayLine>& list, std::size_t& at, bool left) {
    if (at >= list.size()) return;
    const DayLine& first = list[at];
    half.used = true;
    half.date = short_day(first.date);
    half.number = print_vno ? first.series + (blank(first.number) ? " " : "-") + first.number + " " : first.reference;
    half.particulars = (left ? " To " : "By ") + first.particulars;
    auto amount = [left](const DayLine& d) { return left ? std::fabs(d.amount) : d.amount; };
    half.amounts[static_cast<std::size_t>(first.position - 1)] = amount(first);
    half.narration = first.narration;
    for (++at; at < list.size(); ++at) {
      const DayLine& d = list[at];
      auto& slot = half.amounts[static_cast<std::size_t>(d.position - 1)];
      if (d.series != first.series || d.number != first.number || slot) break;
      slot = amount(d);
    }
  };
  while (l < day.left.size() || r < day.right.size()) {
    BookRow row;
    fill(row.left, day.left, l, true);
    fill(row.right, day.right, r, false);
    const std::vector<std::string> a = wrap_words(row.left.narration, desc_width);
    const std::vector<std::string> b = wrap_words(row.right.narration, desc_width);
    for (std::size_t n = 0; n < std::max(a.size(), b.size()); ++n)
      row.notes.emplace_back(n < a.size() ? a[n] : std::string(), n < b.size() ? b[n] : std::string());
    rows.push_back(std::move(row));
  }
  return rows;
}

// ---------------------------------------------------------------- the report

std::array<std::string, kMostMasters> CBPRINT::codes() const { return {MACISNO1, MACISNO2, MACISNO3, MACISNO4}; }

std::vector<std::string> CBPRINT::filled_codes() const {
  std::vector<std::string> out;
  for (const std::string& c : codes())
    if (!blank(c)) out.push_back(padded(util::trim(c), 7));
  return out;
}

bool CBPRINT::EXPOSE(const Usual&, const Usual&, const Usual&, const Usual&, const Usual&, const Usual&) {
  PARAMFILENAME = kCashBankParams;
  MACISNO1 = MACISNO2 = MACISNO3 = MACISNO4 = std::string(7, ' ');
  LPRINTVN = true;
  LPAGESKIP = LPRINTRCSUM = false;
  std::vector<Usual> names;
  for (const char* n : kCodeFields) names.emplace_back(Symbol(n));
  for (const char* n : kFlagFields) names.emplace_back(Symbol(n));
  util::RESTPARAMSOFCLASSUSER(*this, PARAMFILENAME, names);
  return report::TBWINREPORT::EXPOSE(Usual("CASH BOOK"), {}, Usual("Cash & Bank Book"));
}

bool CBPRINT::DRAWWINDOW(const Usual& row, const Usual& col) {
  LGETDATERANGE = true;
  const char* const captions[kMostMasters] = {"Enter Master A/c 1 : ", "Enter Master A/c 2 : ",
                                              "Enter Master A/c 3 : ", "Enter Master A/c 4 :"};
  const std::array<std::string, kMostMasters> now = codes();
  for (int i = 0; i < kMostMasters; ++i)
    ADDPARAM(i + 1, 2, captions[i], 13, Symbol(kCodeFields[i]), 12, Usual(now[static_cast<std::size_t>(i)]),
             Usual(rt::Ref<rt::Object>(rt::make_ref<data::CHARACTER7>())), Symbol("TBSINGLELINEEDIT"), {}, {}, {},
             Usual(Symbol("EACCOUNTCODESLE")), Usual("Report Parameters, Master A/c"));
  struct Flag {
    const char* caption;
    bool value;
    const char* help;
  };
  const Flag flags[] = {
      {"Print Voucher No. ", LPRINTVN, "Report Parameters, Print Voucher No"},
      {"Skip Page for each Date ", LPAGESKIP, "Report Parameters, Page Skip on each Date"},
      {"Print Summary for Receipts", LPRINTRCSUM, "Report Parameters, Print Summary of Receipts"},
      {"Summary for Wholesale", LPRINTSBSUM, "Report Parameters, Print Whole Sale Summary of Receipts"},
  };
  for (int i = 0; i < 4; ++i)
    ADDPARAM(i + 5, 2, flags[i].caption, 20, Symbol(kFlagFields[i]), 1, Usual(flags[i].value),
             Usual(rt::Ref<rt::Object>(rt::make_ref<data::LOGICALFS>())), Symbol("TBCHECKBOX"), {}, {}, {}, {},
             Usual(flags[i].help));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool CBPRINT::POSTINIT(ui::ParamWindowBase* window) {
  headers_.open(open_in("VH_SR", data::Access::ReadOnly));
  accounts_.open(open_in("AC_SR", data::Access::ReadOnly));
  ledger_.open(open_in("GL_DT", data::Access::ReadOnly));
  for (data::DBFSERVER* s : {static_cast<data::DBFSERVER*>(headers_.get()),
                             static_cast<data::DBFSERVER*>(accounts_.get()),
                             static_cast<data::DBFSERVER*>(ledger_.get())})
    if (s && s->USED()) s->SUSPENDNOTIFICATION();
  // The four fields share the first one's list.
  ui::TBTABLESLE* first = nullptr;
  const std::array<std::string, kMostMasters> now = codes();
  for (int i = 0; i < kMostMasters; ++i) {
    auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(Symbol(kCodeFields[i])));
    if (!f) continue;
    if (!first) {
      f->CREATETABLE();
      first = f;
    } else {
      f->CREATETABLE(first->TBTABLE);
    }
    f->set_value(Usual(now[static_cast<std::size_t>(i)]));
    f->TABONENTER = false;
  }
  return report::TBWINREPORT::POSTINIT(window);
}

Usual CBPRINT::UPDATEPARAM(ui::ParamWindowBase* window) {
  std::array<std::string, kMostMasters> typed;
  for (int i = 0; i < kMostMasters; ++i)
    typed[static_cast<std::size_t>(i)] = padded(util::trim(text(GETPARAMVALUE(Symbol(kCodeFields[i])))), 7);
  if (const std::optional<MasterRefusal> no = master_accounts_refusal(typed)) {
    util::error_box(no->message);
    if (gui::Control* c = GETCONTROL(Symbol(kCodeFields[no->field - 1])))
      if (gui::Window* w = param_window_as_window()) w->set_focus(c);
    return Usual(false);
  }
  if (!(headers_ && accounts_ && ledger_)) {
    std::string why;
    for (const std::string* f : {&headers_.failure(), &accounts_.failure(), &ledger_.failure()})
      if (!f->empty()) why += "\r\n" + *f;
    util::error_box("Cash and Bank Book: the voucher headers, accounts or ledger of the company could not be opened." +
                    why);
    return Usual(false);
  }
  MACISNO1 = typed[0];
  MACISNO2 = typed[1];
  MACISNO3 = typed[2];
  MACISNO4 = typed[3];
  LPRINTVN = logic(GETPARAMVALUE(Symbol("LPRINTVN")));
  LPAGESKIP = logic(GETPARAMVALUE(Symbol("LPAGESKIP")));
  LPRINTRCSUM = logic(GETPARAMVALUE(Symbol("LPRINTRCSUM")));
  LPRINTSBSUM = logic(GETPARAMVALUE(Symbol("LPRINTSBSUM")));
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool CBPRINT::DEFINECOLUMNS() {
  CLEARCOLUMNLIST();
  const std::vector<std::string> filled = filled_codes();
  NDESCWIDTH = particulars_width(static_cast<int>(filled.size()), book_printer_columns());
  AACCOUNTS = rt::Array();
  COLCOMPRESS(true);
  auto text_column = [this](const char* name, const char* caption, long width) {
    report::TBREPORTCOL::Options o;
    o.alignment = 1L;
    o.font = Usual(Symbol("FONTVERYSMALL"));
    ADDCOLUMN(Symbol(name), Usual(rt::Array{Usual(caption), Usual("")}), rt::make_ref<data::CHARACTERFS>(width), o);
  };
  auto amount_columns = [&](const char* prefix, const char* first_caption, const char* other_caption, bool bar) {
    for (std::size_t i = 0; i < filled.size(); ++i) {
      report::TBREPORTCOL::Options o;
      o.alignment = 2L;
      o.font = Usual(Symbol("FONTVERYSMALL"));
      o.picture = Usual("@Z #########.##");
      o.totals = Usual(true);
      if (bar && i + 1 == filled.size()) o.draw_bar = Usual(true);
      ADDCOLUMN(Symbol(std::string(prefix) + std::to_string(i + 1)),
                Usual(rt::Array{Usual(util::trim(filled[i])), Usual(i == 0 ? first_caption : other_caption)}),
                rt::make_ref<data::NUMERICFS>(12, 2), o);
    }
  };
  text_column("RDATECOL", "Date", 6);
  if (LPRINTVN) text_column("RVHNOCOL", "V.No.", 9);
  text_column("RDESCCOL", "Particulars", NDESCWIDTH);
  amount_columns("RACISNO", "Receipts", "Deposits", true);
  for (const std::string& c : filled) AACCOUNTS.add(Usual(rt::Array{Usual(c), Usual(0.0)}));
  text_column("DATECOL", "Date", 6);
  if (LPRINTVN) text_column("VHNOCOL", "V.No.", 9);
  text_column("DESCCOL", "Particulars", NDESCWIDTH);
  amount_columns("PACISNO", "Payments", "Withdrawls", false);
  PAGEWIDTH = COLSPRNWIDTH();
  return true;
}

std::string CBPRINT::title_start() const {
  const std::string cash = book_cash_code();
  const bool cash_first = padded(util::trim(MACISNO1), 7) == cash;
  std::string t = cash_first ? "CASH " : "BANK ";
  if (!blank(MACISNO2) && cash_first) t += "& BANK ";
  return t;
}

void CBPRINT::print_row(const BookRow& row) {
  for (long i = 1; i <= column_count(); ++i) column(i).VALUE(Usual());
  auto put = [this](const char* name, const Usual& v) {
    if (report::TBREPORTCOL* c = GETCOLUMN(Usual(Symbol(name)))) c->VALUE(v);
  };
  auto half = [&](const HalfRow& h, const char* date, const char* number, const char* desc, const char* amounts) {
    if (!h.used) return;
    put(date, Usual(h.date));
    if (LPRINTVN) put(number, Usual(h.number));
    put(desc, Usual(h.particulars));
    for (std::size_t i = 0; i < h.amounts.size(); ++i)
      if (h.amounts[i]) put((std::string(amounts) + std::to_string(i + 1)).c_str(), Usual(*h.amounts[i]));
  };
  half(row.left, "RDATECOL", "RVHNOCOL", "RDESCCOL", "RACISNO");
  half(row.right, "DATECOL", "VHNOCOL", "DESCCOL", "PACISNO");
  QOUTCOLS(Symbol("DATA"));
  for (const auto& [left, right] : row.notes) {
    for (long i = 1; i <= column_count(); ++i) column(i).VALUE(Usual());
    put("RDESCCOL", Usual(left));
    put("DESCCOL", Usual(right));
    QOUTCOLS(Symbol("DATA"));
  }
}

bool CBPRINT::START() {
  std::vector<Usual> values;
  for (const std::string& c : codes()) values.emplace_back(c);
  for (bool b : {LPRINTVN, LPAGESKIP, LPRINTRCSUM, LPRINTSBSUM}) values.emplace_back(b);
  util::SAVEPARAMSUSER(PARAMFILENAME.empty() ? std::string(kCashBankParams) : PARAMFILENAME, values);

  const std::string start = title_start();
  REPONAME = start + "BOOK (From " + DATEFROM.dtoc() + " Upto " + DATEUPTO.dtoc() + ")";
  if (!(headers_ && accounts_ && ledger_)) {
    PRINTOFF(false, Usual(true), false);
    return true;
  }
  CashBankOptions o;
  o.receipts_summary = LPRINTRCSUM;
  o.wholesale_summary = LPRINTSBSUM;
  o.cash = book_cash_code();
  o.epsilon = money::kTolerance;
  o.desc_width = NDESCWIDTH;
  const bool print_vno = book_print_vno();
  CashBankReader reader(*accounts_, *ledger_, *headers_, o, filled_codes(), DATEFROM, DATEUPTO);
  bool fresh = true, printed = false, pending_break = false;
  CashBankDay day;
  while (CONTINUED && reader.next(day)) {
    // "Skip Page for each Date": the page breaks before the next date, so
    // the book never ends on an empty page.
    if (pending_break) {
      PAGEBREAK();
      fresh = true;
    }
    if (fresh) {
      if (LPAGESKIP || DATEFROM == DATEUPTO)
        REPONAME = start + "BOOK for " + weekday_name(day.day) + ", " + util::DTWORDS(day.day);
      PRINTHEADING();
      fresh = false;
    }
    for (const BookRow& row : book_rows(day, print_vno, static_cast<std::size_t>(NDESCWIDTH))) print_row(row);
    if (report::TBREPORTCOL* c = GETCOLUMN(Usual(Symbol("RDESCCOL")))) c->FOOTER = Usual("Total");
    PRINTTOTALS(1);
    printed = true;
    pending_break = LPAGESKIP;
  }
  // Nothing printed: no heading and no page skip.
  PRINTOFF(printed, Usual(true), false);
  for (std::size_t i = 0; i < reader.masters().size() && i < AACCOUNTS.size(); ++i)
    AACCOUNTS[i + 1] = Usual(rt::Array{Usual(reader.masters()[i].code), Usual(reader.masters()[i].balance)});
  return true;
}

bool CBPRINT::DESTROY(ui::ParamWindowBase* window) {
  for (const char* n : kCodeFields)
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(Symbol(n)))) f->DESTROY();
  headers_.reset();
  accounts_.reset();
  ledger_.reset();
  return report::TBWINREPORT::DESTROY(window);
}

const rt::ClassInfo& CBPRINT::klass() {
  auto self = [](rt::Object& o) -> CBPRINT& { return static_cast<CBPRINT&>(o); };
  static const rt::ClassInfo c = [self] {
    auto k = std::make_unique<rt::ClassInfo>(rt::ClassInfo("CBPRINT", &report::TBWINREPORT::klass()).factory([] {
      return rt::Ref<rt::Object>(rt::make_ref<CBPRINT>());
    }));
    std::string CBPRINT::*const code_fields[] = {&CBPRINT::MACISNO1, &CBPRINT::MACISNO2, &CBPRINT::MACISNO3,
                                                 &CBPRINT::MACISNO4};
    for (int i = 0; i < kMostMasters; ++i) {
      std::string CBPRINT::*f = code_fields[i];
      k = std::make_unique<rt::ClassInfo>(std::move(*k).ivar(
          kCodeFields[i], [self, f](rt::Object& o) { return Usual(self(o).*f); },
          [self, f](rt::Object& o, const Usual& v) {
            if (v.is_string()) self(o).*f = v.str();
          }));
    }
    bool CBPRINT::*const flag_fields[] = {&CBPRINT::LPRINTVN, &CBPRINT::LPAGESKIP, &CBPRINT::LPRINTRCSUM,
                                          &CBPRINT::LPRINTSBSUM};
    for (int i = 0; i < 4; ++i) {
      bool CBPRINT::*f = flag_fields[i];
      k = std::make_unique<rt::ClassInfo>(std::move(*k).ivar(
          kFlagFields[i], [self, f](rt::Object& o) { return Usual(self(o).*f); },
          [self, f](rt::Object& o, const Usual& v) {
            if (v.is_logic()) self(o).*f = v.as_logic();
          }));
    }
    k = std::make_unique<rt::ClassInfo>(
        std::move(*k)
            .access("NDESCWIDTH", [self](rt::Object& o) { return Usual(self(o).NDESCWIDTH); })
            .access("AACCOUNTS", [self](rt::Object& o) { return Usual(self(o).AACCOUNTS); }));
    return std::move(*k);
  }();
  return c;
}

void register_cash_bank_book() { rt::register_class(CBPRINT::klass()); }

}  // namespace quim::accounting::commonbooks
