#include "accounting/vouchers/voucherprint.h"

#include <algorithm>
#include <cmath>

#include "accounting/lookups.h"
#include "accounting/postingtools.h"
#include "accounting/vouchers/numbering.h"
#include "data/accounting/fields.h"
#include "data/accounting/glpart.h"
#include "data/fieldspecs.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/expr.h"
#include "settings/globalvalues.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/savedparams.h"
#include "util/strings.h"
#include "util/words.h"

namespace quim::accounting::vouchers {

using data::DBFSERVER;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Symbol;
using rt::Usual;

namespace {

const Symbol kAccountField("MACNAME");
const std::string kMasterLine = "\x80\x80";

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }
Usual font(const char* name) { return Usual(Symbol(name)); }
Usual cell(const std::string& text, long width, long alignment, const char* f) {
  return Usual(rt::Array{Usual(text), Usual(width), Usual(alignment), font(f)});
}

std::string pad_right(std::string s, std::size_t w) {
  s.resize(w, ' ');
  return s;
}
std::string pad_left(const std::string& s, std::size_t w) {
  return s.size() >= w ? s.substr(0, w) : std::string(w - s.size(), ' ') + s;
}

// Memo lines of a text: pieces of `width`, broken at line ends.
std::vector<std::string> memo_lines(const std::string& text, std::size_t width) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (std::size_t at = 0; at < line.size() || (at == 0 && line.empty()); at += width) {
      out.push_back(line.substr(at, width));
      if (line.empty()) break;
    }
    if (end == std::string::npos) break;
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return out;
}

bool logic(const Usual& v) { return v.is_logic() && v.as_logic(); }
long whole(const Usual& v) {
  if (v.is_number()) return static_cast<long>(std::lround(v.as_double()));
  if (v.is_string()) {
    const std::string t = util::trim(v.str());
    return t.empty() || t.find_first_not_of("0123456789") != std::string::npos ? 0 : std::stol(t.substr(0, 9));
  }
  return 0;
}

}  // namespace

VOUCHERPRINT::VOUCHERPRINT() = default;
VOUCHERPRINT::~VOUCHERPRINT() = default;

bool VOUCHERPRINT::EXPOSE(const Usual& series, const Usual& number, const Usual& help, const Usual& width,
                          const Usual& length, const Usual& f) {
  MVSR = series_key(series.is_string() ? series.str() : std::string());
  MFROMNO = MTONO = whole(number);
  // The fonts and margins this user printed with last.
  Usual saved[5];
  if (util::RESTPARAMSUSER(kVoucherPrintKey, saved)) {
    if (saved[0].is_string()) FONTFACE = saved[0].str();
    if (saved[1].is_string()) FONTFAMILY = saved[1].str();
    if (saved[2].is_number()) FONTSIZE = saved[2].as_long();
    if (saved[3].is_number()) LEFTMARGIN = saved[3].as_long();
    if (saved[4].is_number()) PGMARGIN = saved[4].as_long();
  }
  return report::TBWINREPORT::EXPOSE(Usual("Voucher Printing"), {}, help, width, length, f);
}

void VOUCHERPRINT::read_voucher_type() {
  {
    data::OpenedTable<DBFSERVER> t(data::create_table(Symbol("VNTYPE"), data::unopened()),
                                   open_in("VT_SR", data::Access::ReadOnly, true));
    if (t && t->SEEK(Usual(MVSR)) && !t->EOF_()) {
      MVTNAME = util::trim(text_at(*t, "VTNAME"));
      MVTACISNO = padded(text_at(*t, "VTACISNO"), 7);
      MPRNPART = logic(t->FIELDGET(Usual("VTPRNPART")));
      MPRNEPART = logic(t->FIELDGET(Usual("VTPRNEPART")));
      MRVPROMPT = text_at(*t, "VTRVPROMPT");
    } else {
      MVTNAME.clear();
      MVTACISNO = std::string(7, ' ');
      MPRNPART = MPRNEPART = false;
      MRVPROMPT.clear();
    }
  }
}

bool VOUCHERPRINT::DRAWWINDOW(const Usual& row, const Usual& col) {
  read_voucher_type();
  ADDPARAM(1L, 2L, "Enter No. -> From ", 12L, Symbol("INO"), 7L, Usual(MFROMNO), spec(rt::make_ref<data::NUMERIC6>()),
           Symbol("TBSINGLELINEEDIT"));
  ADDPARAM(1L, 23L, "To ", 4L, Symbol("LNO"), 7L, Usual(MTONO), spec(rt::make_ref<data::NUMERIC6>()),
           Symbol("TBSINGLELINEEDIT"));
  ADDPARAM(2L, 2L, "Print vouchers for ", 12L, kAccountField, 20L, Usual(std::string(30, ' ')),
           spec(rt::make_ref<data::CHARACTER40>()), Symbol("TBSINGLELINEEDIT"), {}, {}, {},
           Usual(Symbol("EACCOUNTNAMESLE")));
  ADDPARAM(3L, 2L, "Print " + util::trim(MRVPROMPT), 15L, Symbol("PRINTRVNO"), 1L, Usual(false),
           spec(rt::make_ref<data::LOGICALFS>()), Symbol("TBCHECKBOX"));
  ADDPARAM(4L, 2L, "Print Adjustment Detail [F2]", 25L, Symbol("MPRINTADJ"), 1L, Usual(MPRINTADJ),
           spec(rt::make_ref<data::LOGICALFS>()), Symbol("TBCHECKBOX"));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool VOUCHERPRINT::SETDEFAULTVALUES(bool first_time) {
  if (gui::Control* c = GETCONTROL(kAccountField)) {
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(c))
      f->VALUE(Usual(std::string(30, ' ')));
    else
      c->set_value(Usual(std::string(30, ' ')));
  }
  MPRNACISNO = std::string(7, ' ');
  if (gui::Control* c = GETCONTROL(Symbol("PRINTRVNO"))) c->set_value(Usual(false));
  PAGELENGTH = 72;
  return report::TBWINREPORT::SETDEFAULTVALUES(first_time);
}

bool VOUCHERPRINT::POSTINIT(ui::ParamWindowBase* window) {
  auto open = [](const char* name, const char* order) {
    auto t = std::make_unique<Table>(data::create_table(Symbol(name), data::unopened()), [order] {
      data::OpenAs how = open_in(order, data::Access::ReadOnly, true);
      how.quiet = true;
      return how;
    }());
    if (*t) (*t)->SUSPENDNOTIFICATION();
    return t;
  };
  ledger_ = open("GRLEDGER", "GL_SR");
  headers_ = open("VHEADER", "VH_SR");
  types_ = open("VNTYPE", "VT_SR");
  accounts_ = open("ACCOUNT", "AC_SR");
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kAccountField))) f->CREATETABLE();
  return report::TBWINREPORT::POSTINIT(window);
}

Usual VOUCHERPRINT::UPDATEPARAM(ui::ParamWindowBase* window) {
  MFROMNO = whole(GETPARAMVALUE(Symbol("INO")));
  MTONO = whole(GETPARAMVALUE(Symbol("LNO")));
  MPRNACNAME.clear();
  MPRNACISNO = std::string(7, ' ');
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kAccountField))) {
    MPRNACNAME = rt::text_or_empty(f->DISPLAYVALUE());
    if (!util::trim(MPRNACNAME).empty()) MPRNACISNO = padded(util::trim(rt::text_or_empty(f->RETURNVALUE())), 7);
  }
  PRINTRVNO = logic(GETPARAMVALUE(Symbol("PRINTRVNO")));
  MPRINTADJ = logic(GETPARAMVALUE(Symbol("MPRINTADJ")));
  const Usual values[] = {Usual(FONTFACE), Usual(FONTFAMILY), Usual(FONTSIZE), Usual(LEFTMARGIN), Usual(PGMARGIN)};
  util::SAVEPARAMSUSER(kVoucherPrintKey, values);
  // Shown over the list, the window still closes once the print has run.
  LKEEPPARAMWINDOW = false;
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool VOUCHERPRINT::DEFINECOLUMNS() {
  CLEARCOLUMNLIST();
  const bool master = !util::trim(MVTACISNO).empty();
  auto options = [](long alignment, const char* f, bool printed, bool totals, const char* picture) {
    report::TBREPORTCOL::Options o;
    o.alignment = alignment;
    o.font = font(f);
    o.printable = Usual(printed);
    o.totals = Usual(totals);
    if (picture) o.picture = Usual(picture);
    o.extra_space = Usual(0L);
    return o;
  };
  DESCCOL = ADDCOLUMN(Symbol("DESCCOL"), "Particulars",
                      rt::make_ref<data::CHARACTERFS>(!master && PRINTRVNO ? 40 : 50),
                      options(1, "FONTNORMAL", true, false, nullptr));
  AMTCOL = ADDACAMTCOLUMN(Symbol("AMTCOL"), "Amount", rt::make_ref<data::NUMERICFS>(19, 2),
                          options(2, "FONTCONTINUE", master, true, "@Z ##########.##"));
  VHNOCOL = ADDCOLUMN(Symbol("VHNOCOL"), Usual(MRVPROMPT), rt::make_ref<data::CHARACTERFS>(10),
                      options(1, "FONTCONTINUE", PRINTRVNO, false, nullptr));
  DRAMTCOL = ADDCOLUMN(Symbol("DRAMTCOL"), "Dr.Amount", rt::make_ref<data::NUMERICFS>(13, 2),
                       options(2, "FONTCONTINUE", !master, true, "@Z ##########.##"));
  CRAMTCOL = ADDCOLUMN(Symbol("CRAMTCOL"), "Cr.Amount", rt::make_ref<data::NUMERICFS>(13, 2),
                       options(2, "FONTCONTINUE", !master, true, "@Z ##########.##"));
  return true;
}

bool VOUCHERPRINT::DETAILLINE(const std::string& particulars, double amount, double debit, double credit,
                              const std::string& reference) {
  DESCCOL->VALUE(Usual(particulars));
  AMTCOL->VALUE(Usual(amount));
  DRAMTCOL->VALUE(Usual(debit));
  CRAMTCOL->VALUE(Usual(credit));
  VHNOCOL->VALUE(Usual(reference));
  QOUTCOLS(Symbol("DATA"));
  return true;
}

std::vector<VOUCHERPRINT::LinkInfo> VOUCHERPRINT::GETLINKINFO(const std::string& series, const std::string& number) {
  std::vector<LinkInfo> out;
  data::OpenedTable<DBFSERVER> l(data::create_table(Symbol("LINK"), data::unopened()),
                                 open_in("LINK_SR", data::Access::ReadOnly, true));
  if (!l) return out;
  const std::string sr = padded(series, 3), no = padded(number, 6);
  for (l->SEEK(Usual(sr + no), Usual(true));
       !l->EOF_() && padded(text_at(*l, "LINKGLSR"), 3) == sr && padded(text_at(*l, "LINKGLVN"), 6) == no; l->SKIP(1))
    out.push_back({text_at(*l, "LINKEDGLSR"), text_at(*l, "LINKEDGLVN"), number_at(*l, "LINKAMOUNT"),
                   text_at(*l, "LINKREMARK")});
  return out;
}

bool VOUCHERPRINT::touches_account(const std::string& series, const std::string& number) {
  DBFSERVER& g = **ledger_;
  for (g.SEEK(Usual(series + number), Usual(true));
       !g.EOF_() && CONTINUED && padded(text_at(g, "GLVTSERIES"), 3) == series &&
       padded(text_at(g, "GLVHNO"), 6) == number;
       g.SKIP(1))
    if (padded(text_at(g, "GLACISNO"), 7) == MPRNACISNO) return true;
  return false;
}

void VOUCHERPRINT::adjustment_block(const std::vector<LinkInfo>& links) {
  QOUTROW(Usual(""));
  QOUTROW(Usual(pad_left("Adjustment Details ", 20)), Usual(20L), Usual(1L));
  QOUTHZLINE();
  QOUTROW(Usual(pad_right("SrNo ", 5) + pad_right("Voucher No ", 11) + pad_left("Voucher Amount ", 15) +
                pad_right("Remark", 40)));
  long n = 0;
  for (const LinkInfo& l : links) {
    // The linked number filled with "0" to six places.
    std::string filled = pad_left(util::trim(l.number), 6);
    std::replace(filled.begin(), filled.end(), ' ', '0');
    const std::string voucher = padded(l.series, 2) + "-" + filled;
    const std::string amount =
        util::trim(util::TRANS(Usual(std::fabs(l.amount)), "999999999.99")) + (l.amount < 0 ? "Dr." : "Cr.");
    QOUTROW(Usual(pad_right(std::to_string(++n), 5) + pad_right(voucher, 11) + pad_left(amount, 15) +
                  pad_right(l.remark, 40)));
  }
  QOUTROW(Usual(""));
}

void VOUCHERPRINT::print_voucher() {
  DBFSERVER& h = **headers_;
  DBFSERVER& g = **ledger_;
  const std::string number = padded(text_at(h, "VHNO"), 6);
  const std::string master_account = padded(text_at(h, "VHACISNO"), 7);
  const bool with_master = !util::trim(MVTACISNO).empty();
  const bool with_codes = settings::global_logic("WITHCODES");
  double debit = 0, credit = 0;
  bool adjustments_pending = true;

  g.SEEK(Usual(MVSR + number), Usual(true));
  PRINTGROUPHEADING(true, true);
  for (; !g.EOF_() && CONTINUED && padded(text_at(g, "GLVTSERIES"), 3) == MVSR &&
         padded(text_at(g, "GLVHNO"), 6) == number;
       g.SKIP(1)) {
    const std::string item = padded(text_at(g, "GLISNO"), 2);
    const std::string code = padded(text_at(g, "GLACISNO"), 7);
    const double amount = number_at(g, "GLAMOUNT");
    // The master line counts in the totals but is not printed.
    if (!(with_master && item == kMasterLine)) {
      std::string particulars, name, station;
      if (accounts_ && *accounts_ && (*accounts_)->SEEK(Usual(code)) && !(*accounts_)->EOF_()) {
        name = util::trim(text_at(**accounts_, "ACPNAME"));
        station = util::trim(text_at(**accounts_, "ACSTATION"));
      }
      if (with_codes) particulars = "(" + code + ")";
      particulars += name;
      if (!station.empty() && !PRINTRVNO) particulars += "," + station;
      DETAILLINE(particulars, amount, util::ABSIFNEGATIVE(amount), util::ABSIFPOSITIVE(amount),
                 text_at(g, "GLREFVNO"));
      if (MPRNEPART) {
        data::OpenedTable<data::accounting::GLPART> parts(
            [] {
              data::OpenAs how = open_in("GP_SR", data::Access::ReadOnly, true);
              how.quiet = true;
              return how;
            }());
        const std::string text = parts ? parts->GETPART(MVSR, number, item, false, false) : std::string();
        for (const std::string& line : memo_lines(text, 132))
          if (!util::trim(line).empty())
            QOUTROW(Usual(FONT.COMPRESS + pad_right(line, 132) + FONT.COMP_OFF), Usual(79L), Usual(1L),
                    font("FONTSMALL"));
      }
      if (MPRINTADJ && adjustments_pending) {
        const std::vector<LinkInfo> links = GETLINKINFO(MVSR, number);
        if (!links.empty()) adjustment_block(links);
        adjustments_pending = false;
      }
    }
    if (amount < 0)
      debit += -amount;
    else
      credit += amount;
  }

  if (MPRNPART) {
    data::OpenedTable<data::accounting::GLPART> parts([] {
      data::OpenAs how = open_in("GP_SR", data::Access::ReadOnly, true);
      how.quiet = true;
      return how;
    }());
    const std::string text = parts ? parts->GETPART(MVSR, number, "  ", false, false) : std::string();
    const std::vector<std::string> lines = memo_lines(text, 112);
    QOUTROW(Usual(""));
    QOUTROW(Usual("Narration : "), Usual(12L), Usual(1L), font("FONTNORMAL"));
    QQOUTROW(Usual(FONT.COMPRESS + pad_right(lines.empty() ? std::string() : lines[0], 112) + FONT.COMP_OFF),
             Usual(67L), Usual(1L), font("FONTSMALL"));
    for (std::size_t i = 1; i < lines.size(); ++i) {
      if (util::trim(lines[i]).empty()) continue;
      QOUTROW(Usual(std::string(9, ' ')), Usual(9L), Usual(1L), font("FONTNORMAL"));
      QQOUTROW(Usual(" : "), Usual(3L), Usual(1L), font("FONTNORMAL"));
      QQOUTROW(Usual(FONT.COMPRESS + pad_right(lines[i], 112) + FONT.COMP_OFF), Usual(67L), Usual(1L),
               font("FONTSMALL"));
    }
    QOUTROW(Usual(""));
  }

  QOUTROW(Usual(""));
  std::string words = "[RUPEES " + rt::upper_ascii(util::trim(util::AMTW(std::max(debit, credit)))) + " ONLY]";
  if (money::significant(debit - credit)) words = "** Unbalanced Voucher ** " + words;
  if (words.size() > 79)
    QOUTROW(Usual(FONT.COMPRESS + words + FONT.COMP_OFF), Usual(79L), Usual(1L), font("FONTSMALL"));
  else
    QOUTROW(Usual(words), Usual(79L), Usual(1L), font("FONTNORMAL"));
  QOUTHZLINE();

  if (with_master) {
    DESCCOL->FOOTER = Usual("Total");
    PRINTTOTALS(1);
  }
  QOUTROW(Usual(pad_left("For " + util::trim(COMPANY), 79)), Usual(79L), Usual(2L));
  QOUTROW(Usual(""));
  QOUTROW(Usual(""));

  const long w = static_cast<long>(std::ceil(static_cast<double>(PAGEWIDTH) / 3.0 - 1.0));
  const std::string cash = util::trim(settings::global_text("CASH"));
  const bool cash_voucher = !cash.empty() && util::trim(master_account) == cash;
  QOUTROW(Usual(pad_right(cash_voucher ? "Recd. By" : "Prepared By", static_cast<std::size_t>(w))),
          Usual(w), Usual(1L));
  QQOUTROW(Usual(util::NPADC(Usual("Checked By"), static_cast<int>(w))), Usual(w), Usual(3L));
  QQOUTROW(Usual(pad_left("Passed By", static_cast<std::size_t>(w))), Usual(w), Usual(2L));

  FOOTLINE = rt::Array();
  PAGELENGTH = LINECOUNT < 36 ? 36 : 72;
  PAGEBREAK();
}

bool VOUCHERPRINT::START() {
  const std::string from = MVSR + number_text(std::max(0L, MFROMNO));
  const std::string to = MVSR + number_text(std::max(0L, MTONO));
  if (!headers_ || !*headers_ || !ledger_ || !*ledger_) {
    PRINTOFF(false, Usual(true), false);
    return true;
  }
  DBFSERVER& h = **headers_;
  h.SEEK(Usual(from), Usual(true));

  // A type's own print block replaces the layout for the whole run.
  std::string block_text;
  if (!h.EOF_() && types_ && *types_ && (*types_)->SEEK(Usual(padded(text_at(h, "VHVTSERIES"), 3))) &&
      !(*types_)->EOF_())
    block_text = util::trim(text_at(**types_, "VTWPRNBLOC"));
  if (!block_text.empty()) {
    const Usual block = rt::try_macro_eval(block_text, rt::Trust::User);
    if (!block.is_block()) {
      util::error_box("The print code block of voucher type " + util::trim(MVSR) + " could not be compiled.");
    } else {
      const Usual args[] = {h.FIELDGET(Usual("VHVTSERIES")), Usual(from), h.FIELDGET(Usual("VHDATE")),
                            h.FIELDGET(Usual("VHACISNO")), Usual(to)};
      block.as_block()->eval(args);
    }
    PRINTOFF(false, Usual(true), false);
    return true;
  }

  const bool with_master = !util::trim(MVTACISNO).empty();
  const bool print_vno = settings::global_logic("PRINTVNO");
  for (; !h.EOF_() && CONTINUED; h.SKIP(1)) {
    const std::string series = padded(text_at(h, "VHVTSERIES"), 3), number = padded(text_at(h, "VHNO"), 6);
    if (series + number > to) break;
    LPRINTCOMP = true;
    HEADLINE = rt::Array();
    HEADLINE.add(cell(FONT.DS_EXP + util::NPADC(Usual(MVTNAME.substr(0, std::min<std::size_t>(39, MVTNAME.size()))), 39) +
                          FONT.DS_EXP_OFF,
                      79, 3, "FONTLARGE"));
    HEADLINE.add(cell("", 79, 1, "FONTNORMAL"));
    const std::string reference = util::rtrim(text_at(h, "VHREFVNO"));
    const bool by_reference = !print_vno && !util::trim(reference).empty();
    const rt::Date date = data::accounting::date_at(h, "VHDATE");
    HEADLINE.add(Usual(rt::Array{
        cell(pad_right("V.No. : " + (by_reference ? util::trim(reference) : number), 30), 30, 1, "FONTNORMAL"),
        cell(by_reference ? std::string(25, ' ') : pad_right("REF. V. No. : " + reference, 25), 25, 1, "FONTNORMAL"),
        cell(pad_left("Date : " + date.dtoc(), 23), 23, 2, "FONTNORMAL")}));
    if (with_master) {
      const bool debit = [&] {
        if (!types_ || !*types_ || !(*types_)->SEEK(Usual(MVSR))) return false;
        return logic((*types_)->FIELDGET(Usual("VTACDRCRFL")));
      }();
      HEADLINE.add(Usual(std::string(debit ? "Debit : " : "Credit : ") + ACCOUNTNAME(text_at(h, "VHACISNO"))));
    }
    if (!util::trim(MPRNACISNO).empty() && !touches_account(series, number)) continue;
    print_voucher();
  }
  PRINTOFF(false, Usual(true), false);
  return true;
}

bool VOUCHERPRINT::DESTROY(ui::ParamWindowBase* window) {
  ledger_.reset();
  headers_.reset();
  types_.reset();
  accounts_.reset();
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kAccountField))) f->DESTROY();
  return report::TBWINREPORT::DESTROY(window);
}

bool open_voucher_print(ui::TBTABLE& list, std::string_view series, long number) {
  auto r = rt::make_ref<VOUCHERPRINT>();
  r->INIT(&list, false, false);
  r->EXPOSE(Usual(std::string(series)), Usual(number));
  return true;
}

const rt::ClassInfo& VOUCHERPRINT::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("VOUCHERPRINT", &report::TBWINREPORT::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<VOUCHERPRINT>());
  });
  return c;
}

void register_voucher_print_classes() {
  static const bool once = [] {
    rt::register_class(VOUCHERPRINT::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::accounting::vouchers
