#include "accounting/pdc/chequeprint.h"

#include <algorithm>
#include <optional>

#include "accounting/inquiry/schedulepick.h"
#include "accounting/pdc/pdcconvert.h"
#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "inventory/lookupfields.h"
#include "platform/runtime/symbol.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramcontrol.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::pdc {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Symbol;
using rt::Array;
using rt::Usual;

namespace {

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }

std::string left(std::string_view t, std::size_t w) { return padded(t, w); }
std::string right(std::string_view t, std::size_t w) {
  std::string s = util::trim(t);
  return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}
std::string money(double v) { return util::trim(util::TRANS(Usual(v), "9999999.99")); }

bool ticked(const Usual& v) { return v.is_logic() && v.as_logic(); }

}  // namespace

std::string printed_bill_number(std::string_view series, long number) {
  return padded(series, 3) + util::pad_left(std::to_string(number), 6, '0');
}

bool PDCPRINT::expose_list(std::string_view series) {
  MPDCSR = padded(series, 3);
  LSHOWPARAM = true;
  BANKNAME.clear();
  LGETDATERANGE = true;
  LWIN = true;
  return EXPOSE(Usual("Post Dated Cheques List"), Usual(rt::Array{Usual(0L), Usual(0L)}));
}

bool PDCPRINT::expose_slip(std::string_view series, const std::vector<long>& entries, rt::Date date,
                           std::string_view bank_name) {
  MPDCSR = padded(series, 3);
  PDCARRAY = entries;
  LSHOWPARAM = false;
  DATEFROM = DATEUPTO = date;
  BANKNAME = std::string(bank_name);
  LGETDATERANGE = false;
  LPRINTDTL = false;
  LWIN = false;
  return EXPOSE(Usual("Post Dated Cheques List"), Usual(rt::Array{Usual(0L), Usual(0L)}));
}

bool PDCPRINT::DRAWWINDOW(const Usual& row, const Usual& col) {
  if (LWIN) {
    const Usual logic = spec(rt::make_ref<data::LOGICALFS>()), box(Symbol("TBCHECKBOX"));
    ADDPARAM(2, 2, "Consider Entry Date", 20, Symbol("CONSENTDT"), 1, Usual(CONSENTDT), logic, box);
    ADDPARAM(3, 2, "Account Wise", 20, Symbol("ACCWISE"), 1, Usual(ACCWISE), logic, box);
    ADDPARAM(4, 2, "Schedule Name : ", 20, Symbol("MSCNAME"), 40, Usual(MSCNAME), spec(rt::make_ref<data::CHARACTER40>()),
             Usual(Symbol("TBSINGLELINEEDIT")), {}, {}, {}, Usual(Symbol("ESCHEDULENAMESLE")),
             Usual("Report Parameters, Schedule Name"));
    ADDPARAM(5, 2, "&Account List...", 20, Symbol("PBACLIST"), 0, {}, {}, Usual(Symbol("TBPUSHBUTTON")), {}, {}, {}, {},
             Usual("Report Parameters, Account List"));
    ADDPARAM(6, 2, "Print Detail", 20, Symbol("LPRINTDTL"), 1, Usual(LPRINTDTL), logic, box);
  }
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool PDCPRINT::POSTINIT(ui::ParamWindowBase*) {
  if (!LWIN) return true;
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(Symbol("MSCNAME")))) {
    f->CREATETABLE();
    if (MSCISNO != 0) f->RETURNVALUE(Usual(MSCISNO));
  }
  if (gui::Control* box = GETCONTROL(Symbol("ACCWISE"))) box->set_value(Usual(false));
  inquiry::enable_account_list(*this, false);
  return true;
}

bool PDCPRINT::BUTTONCLICK(gui::Control* control, ui::ParamWindowBase* window) {
  if (LWIN) {
    inquiry::enable_account_list(*this, ticked(GETPARAMVALUE(Symbol("ACCWISE"))));
  }
  return report::TBWINREPORT::BUTTONCLICK(control, window);
}

bool PDCPRINT::TBSLEVALID_MSCNAME() {
  if (const std::optional<long> n = inquiry::chosen_schedule(*this)) MSCISNO = *n;
  return true;
}

bool PDCPRINT::PBACLIST() {
  rt::Ref<PDCPRINT> keep(this);
  Array display, rows;
  if (inquiry::pick_schedule_accounts(*this, MSCISNO, nullptr, display, rows)) {
    ACARRAY = display;
    ACFLGARRAY = rows;
    REPACSC = MSCISNO;
  }
  return true;
}

Usual PDCPRINT::UPDATEPARAM(ui::ParamWindowBase* window) {
  if (LWIN) {
    ACCWISE = ticked(GETPARAMVALUE(Symbol("ACCWISE")));
    if (ACCWISE) {
      if (!inquiry::any_account_ticked(ACFLGARRAY)) {
        util::error_box("Select Account Name From Account List");
        return Usual(false);
      }
      if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(Symbol("MSCNAME")))) {
        const Usual shown = f->VALUE(), n = f->RETURNVALUE();
        MSCNAME = shown.is_string() ? util::rtrim(shown.str()) : std::string();
        MSCISNO = n.is_number() ? static_cast<long>(n.as_double()) : 0;
      }
    }
    const Usual entry = GETPARAMVALUE(Symbol("CONSENTDT")), detail = GETPARAMVALUE(Symbol("LPRINTDTL"));
    CONSENTDT = entry.is_logic() && entry.as_logic();
    LPRINTDTL = detail.is_logic() && detail.as_logic();
  }
  LKEEPPARAMWINDOW = !LSHOWPARAM;
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool PDCPRINT::DEFINECOLUMNS() {
  PRINTDT = DATEFROM != DATEUPTO;
  COLCOMPRESS(true);
  SRNOCOL = ADDCOLUMN(Symbol("SRNOCOL"), "SrNo", rt::make_ref<data::NUMERICFS>(6),
                      report::column_options(2, "FONTSMALL", LWIN));
  SNOCOL = ADDCOLUMN(Symbol("SNOCOL"), "EntNo.", rt::make_ref<data::NUMERICFS>(6),
                     report::column_options(2, "FONTSMALL"));
  ENTDTCOL = ADDCOLUMN(Symbol("ENTDTCOL"), "Ent.Date", rt::make_ref<data::DATEFSYY>(),
                       report::column_options(1, "FONTCONTINUE", LWIN));
  CHQNOCOL = ADDCOLUMN(Symbol("CHQNOCOL"), "Cheque No.", rt::make_ref<data::CHARACTERFS>(10),
                       report::column_options(1, "FONTCONTINUE"));
  CHQDTCOL = ADDCOLUMN(Symbol("CHQDTCOL"), "Date", rt::make_ref<data::DATEFSYY>(),
                       report::column_options(1, "FONTCONTINUE", PRINTDT));
  BANKCOL = ADDCOLUMN(Symbol("BANKCOL"), "Bank Name & Branch", rt::make_ref<data::CHARACTERFS>(22),
                      report::column_options(1, "FONTCONTINUE"));
  ACNAMECOL = ADDCOLUMN(Symbol("ACNAMECOL"), "Account Name", rt::make_ref<data::CHARACTERFS>(30),
                        report::column_options(1, "FONTCONTINUE", !(LWIN && ACCWISE)));
  CHQAMTCOL = ADDCOLUMN(Symbol("CHQAMTCOL"), "Amount", rt::make_ref<data::NUMERICFS>(13, 2),
                        report::column_options(2, "FONTCONTINUE", true, true));
  VHNOCOL = ADDCOLUMN(Symbol("VHNOCOL"), "Voucher No.", rt::make_ref<data::CHARACTERFS>(12),
                      report::column_options(1, "FONTCONTINUE"));
  return true;
}

void PDCPRINT::cheque_row(data::DBFSERVER& h, data::DBFSERVER* accounts, long serial) {
  std::string name;
  if (accounts && accounts->SEEK(Usual(padded(text_at(h, "PDCACISNO"), 7)))) name = text_at(*accounts, "ACNAME");
  if (LWIN) {
    SRNOCOL->VALUE(Usual(serial));
    SNOCOL->VALUE(Usual(static_cast<long>(number_at(h, "PDCSEQNO"))));
  } else {
    SNOCOL->VALUE(Usual(serial));
  }
  ENTDTCOL->VALUE(Usual(date_at(h, "PDCDATE")));
  CHQNOCOL->VALUE(h.FIELDGET(Usual("PDCCHQNO")));
  CHQDTCOL->VALUE(Usual(date_at(h, "PDCCHQDT")));
  BANKCOL->VALUE(h.FIELDGET(Usual("PDCBANK")));
  ACNAMECOL->VALUE(Usual(name));
  CHQAMTCOL->VALUE(Usual(number_at(h, "PDCAMTRECD")));
  VHNOCOL->VALUE(Usual(text_at(h, "PDCGLVTSR") + "-" + util::pad_left(util::trim(text_at(h, "PDCGLVHNO")), 6, '0')));
  QOUTCOLS(Symbol("DATA"));
}

bool PDCPRINT::passes(data::DBFSERVER& h) const {
  if (util::trim(text_at(h, "PDCSR")) != util::trim(MPDCSR)) return false;
  if (DATEUPTO.empty()) return true;
  const rt::Date d = date_at(h, CONSENTDT ? "PDCDATE" : "PDCCHQDT");
  return !(d < DATEFROM || DATEUPTO < d);
}

// The ticked accounts in list order, each with its cheques of the period
// under an account line and its total; a grand total after the last.
void PDCPRINT::account_wise(data::DBFSERVER& h, data::DBFSERVER* accounts, data::DBFSERVER* details) {
  PRINTHEADING();
  FIRSTTIME = false;
  h.SETORDER(Usual("PDC_AC"));
  long serial = 1;
  auto totals = [this](int level, const char* caption) {
    BANKCOL->FOOTER = Usual(caption);
    if (!COLTOTALAREZERO(level))
      PRINTTOTALS(level);
    else
      PRINTTOTALS(level, false);
  };
  for (const Usual& r : ACFLGARRAY.items()) {
    if (!CONTINUED) break;
    if (!r.is_array() || !ticked(r.as_array()[2])) continue;
    const std::string code = padded(r.as_array()[1].is_string() ? r.as_array()[1].str() : std::string(), 7);
    // An account the account table does not hold lists nothing.
    if (!accounts || !accounts->SEEK(Usual(code))) continue;
    bool shown = false;
    if (h.SEEK(Usual(code)))
      for (; !h.EOF_() && CONTINUED && padded(text_at(h, "PDCACISNO"), 7) == code; h.SKIP(1)) {
        if (!passes(h)) continue;
        if (!shown) {
          QOUTROW(Usual("Account Name : " + util::trim(text_at(*accounts, "ACNAME"))), Usual(79L), {},
                  Usual(Symbol("FONTNORMAL")));
          shown = true;
        }
        cheque_row(h, accounts, serial);
        if (LPRINTDTL && details) bill_detail(h, *details);
        ++serial;
      }
    totals(1, "TOTAL");
  }
  totals(2, "GRAND TOTAL");
}

void PDCPRINT::bill_detail(data::DBFSERVER& h, data::DBFSERVER& details) {
  const std::string key = cheque_key(text_at(h, "PDCSR"), static_cast<long>(number_at(h, "PDCSEQNO")));
  if (!details.SEEK(Usual(key), Usual(true))) {
    if (details.EOF_() || (padded(text_at(details, "PD2SR"), 3) +
                           util::pad_left(std::to_string(static_cast<long>(number_at(details, "PD2SEQNO"))), 6, '0')) != key)
      return;
  }
  QOUTROW(Usual(left("Bill No.", 9) + " " + left("Bill Dt.", 10) + right("Amount", 10) + right("Due Amt.", 10) +
                right("Amt.Rcd", 10) + right("Rebate", 7) + right("Interest", 8)));
  double t[5] = {0, 0, 0, 0, 0};
  for (; !details.EOF_(); details.SKIP(1)) {
    if (util::trim(text_at(details, "PD2SR")) != util::trim(text_at(h, "PDCSR")) ||
        number_at(details, "PD2SEQNO") != number_at(h, "PDCSEQNO"))
      break;
    const double v[5] = {number_at(details, "PD2BILLAMT"), number_at(details, "PD2DUEAMT"),
                         number_at(details, "PD2AMTRECD"), number_at(details, "PD2REBATE"), number_at(details, "PD2INTR")};
    for (int i = 0; i < 5; ++i) t[i] += v[i];
    QOUTROW(Usual(printed_bill_number(text_at(details, "PD2BILLSR"), static_cast<long>(number_at(details, "PD2BILLNO"))) +
                  " " + left(date_at(details, "PD2BILLDT").dtoc(), 10) + right(money(v[0]), 10) +
                  right(money(v[1]), 10) + right(money(v[2]), 10) + right(money(v[3]), 7) + right(money(v[4]), 8)));
  }
  QOUTHZLINE();
  QOUTROW(Usual(left("Total", 9) + " " + std::string(10, ' ') + right(money(t[0]), 10) + right(money(t[1]), 10) +
                right(money(t[2]), 10) + right(money(t[3]), 7) + right(money(t[4]), 8)));
  QOUTHZLINE();
}

bool PDCPRINT::START() {
  data::OpenedTable<data::DBFSERVER> h(data::create_table(Symbol("PDCHDR"), data::unopened()),
                                       open_in("PDC_CHDT", data::Access::ReadOnly, true));
  data::OpenedTable<data::DBFSERVER> accounts(data::create_table(Symbol("ACCOUNT"), data::unopened()),
                                              open_in("AC_SR", data::Access::ReadOnly, true));
  data::OpenedTable<data::DBFSERVER> details(data::create_table(Symbol("PDCDTL"), data::unopened()),
                                             open_in("PD2_NO", data::Access::ReadOnly, true));
  LPRINTLINE = false;
  REPONAME = BANKNAME.empty() ? "List of Post Dated Cheques" : "Cheque Deposit Slip of " + util::trim(BANKNAME);
  if (LWIN)
    REPONAME += " For " + DATEFROM.dtoc() + " Upto " + DATEUPTO.dtoc();
  else if (!PRINTDT)
    REPONAME += " For " + DATEFROM.dtoc();
  if (!h) {
    if (!h.missing()) util::error_box("The cheque register (PDCHDR) could not be read: " + h.failure());
    PRINTOFF(false, Usual(true), true);
    return true;
  }
  util::NotificationPause pause(*h);
  if (LWIN && ACCWISE) {
    account_wise(*h, accounts ? &*accounts : nullptr, details ? &*details : nullptr);
    PRINTOFF(false, Usual(true), true);
    return true;
  }
  long serial = 1;
  for (h->GOTOP(); !h->EOF_() && CONTINUED; h->SKIP(1)) {
    if (LWIN) {
      if (!passes(*h)) continue;
    } else {
      const long entry = static_cast<long>(number_at(*h, "PDCSEQNO"));
      if (util::trim(text_at(*h, "PDCSR")) != util::trim(MPDCSR) ||
          std::find(PDCARRAY.begin(), PDCARRAY.end(), entry) == PDCARRAY.end())
        continue;
    }
    if (FIRSTTIME) {
      PRINTHEADING();
      FIRSTTIME = false;
    }
    cheque_row(*h, accounts ? &*accounts : nullptr, serial);
    if (LWIN && LPRINTDTL && details) bill_detail(*h, *details);
    ++serial;
  }
  if (!COLTOTALAREZERO(1))
    PRINTTOTALS(1);
  else
    PRINTTOTALS(1, false);
  PRINTOFF(false, Usual(true), true);
  return true;
}

const rt::ClassInfo& PDCPRINT::klass() {
  auto self = [](rt::Object& o) -> PDCPRINT& { return static_cast<PDCPRINT&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("PDCPRINT", &report::TBWINREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<PDCPRINT>()); })
          .method("PBACLIST", [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).PBACLIST()); })
          .method("TBSLEVALID_MSCNAME",
                  [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).TBSLEVALID_MSCNAME()); });
  return c;
}

bool open_cheque_list_print(ui::TBTABLE& register_window, std::string_view series) {
  auto r = rt::make_ref<PDCPRINT>();
  r->INIT(&register_window, false, false);
  r->expose_list(series);
  return true;
}

bool open_deposit_slip(const rt::Ref<gui::Window>& owner, std::string_view series, const std::vector<long>& entries,
                       rt::Date date, std::string_view bank_name) {
  auto r = rt::make_ref<PDCPRINT>();
  r->INIT(owner.get(), false, false);
  r->expose_slip(series, entries, date, bank_name);
  return true;
}

void register_cheque_print_classes() { rt::register_class(PDCPRINT::klass()); }

}  // namespace quim::accounting::pdc
